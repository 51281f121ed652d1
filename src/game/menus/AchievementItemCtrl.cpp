// The achievement row's own reset; the screen fills it.
#include "game/menus/AchievementItemCtrl.h"

#include "platform/ui/RectTransform.h"

void AchievementItemCtrl::OnEnable() {
    if (ui::RectTransform* fill = FillRct.Get()) {
        fill->SetAnchoredPosition({0, 0});
        fill->SetSizeDelta({0, 0});
    }
}
