// The language list panel: shown at full size with a fade, hidden at once.
#include "game/menus/SelectLanguage.h"

#include "game/frame/AndroidBack.h"
#include "game/frame/UITweenTool.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

// Closes the panel from the button and, through the entry Show adds to the back stack, from the
// back key as well; both listeners end in Hide. They hold a Ref and test it, since they can
// outlive the panel. Show and Hide both need the canvas group.
void SelectLanguage::OnStart() {
    core::Ref<SelectLanguage> self(this);
    if (ui::Button* b = closeBtn.Get())
        b->onClick.AddListener([self] {
            if (SelectLanguage* me = self.Get()) me->Hide();
        });
}

void SelectLanguage::Show() {
    transform()->SetLocalScale(core::Vector3::One());
    ui::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    UITweenTool::FadeInGroup(group, kFadeSeconds);
    core::Ref<SelectLanguage> self(this);
    if (AndroidBack* back = AndroidBack::instance.Get())
        back->PushBackStack(group, [self] {
            if (SelectLanguage* me = self.Get()) me->Hide();
        });
}

void SelectLanguage::Hide() {
    ui::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // Stops a running fade first, or it would keep raising the alpha set below.
    tween::Kill(group);
    group->SetAlpha(0.0f);
    group->interactable = false;
    group->blocksRaycasts = false;
}
