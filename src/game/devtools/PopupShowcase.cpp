/*
 * Runs a demonstration of the pop-ups on top of the scene that start-up leaves. OnStart makes sure
 * the back-key handler exists, wires the language button, moves the pop-ups beside the scene's
 * backdrop and starts OpenAll, which passes them to OpenPopup at intervals. The registration
 * function has to run before the command line is read, since the switch decides whether
 * OpenPopupShowcaseIfAsked instantiates the template.
 */
#include "game/devtools/PopupShowcase.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/UITweenTool.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {
bool g_showcaseAsked = false;
constexpr const char* kAndroidBackTemplate = "UIPrefab/AndroidBack";
}  // namespace

void PopupShowcase::OnStart() {
    // Created only when the scene has no handler yet, so that one back stack serves all pop-ups.
    if (!AndroidBack::instance)
        if (auto asset = core::Resources::Load<core::TemplateAsset>(kAndroidBackTemplate)) core::Instantiate(*asset);
    // The backdrop is managed only where the main menu is.
    UITweenTool::Instance().isMain = true;
    // The listener holds a checked reference and not a bare `this`, so a click after the showcase
    // is gone does nothing.
    if (ui::Button* bt = languageBt.Get())
        bt->onClick.AddListener([self = core::Ref<PopupShowcase>(this)] {
            if (self) self->NextLanguage();
        });
    // Comes before the opening routine, so that OpenPopup orders the pop-ups among their final
    // siblings.
    JoinShadowBar();
    StartRoutine(OpenAll());
}

void PopupShowcase::JoinShadowBar() {
    core::Transform* own = transform()->Find("shadowBar");
    core::GameObject* bar = core::GameObject::Find("shadowBar");
    // The search by name may return the showcase's own bar; then there is nothing to join. A bar
    // without a parent is also left alone, before any pop-up has moved.
    if (!bar || bar->transform() == own) return;
    core::Transform* parent = bar->transform()->parent();
    if (!parent) return;
    for (const auto& p : popups)
        if (ui::CanvasGroup* g = p.Get()) g->transform()->SetParent(parent, false);
    // The scene's bar takes over, and keeping both would leave two objects under one name.
    if (own) core::Destroy(own->gameObject());
}

core::Routine PopupShowcase::OpenAll() {
    for (const auto& p : popups) {
        // The wait comes before the first pop-up too: with 0.6 they open about 0.6 s and 1.2 s
        // after the start.
        co_await core::WaitSeconds{openInterval};
        OpenPopup(p.Get());
    }
}

void PopupShowcase::OpenPopup(ui::CanvasGroup* popup) {
    if (!popup) return;
    popup->gameObject()->SetActive(true);
    // The last sibling draws over the others, so the newest pop-up is on top.
    popup->transform()->SetAsLastSibling();
    UITweenTool::Instance().UIShow(popup->transform(), nullptr, true);
    tween::Fade(popup, 1.0f, 0.5f);
    // Input is accepted as soon as the half-second fade begins, not when it ends.
    popup->interactable = true;
    popup->blocksRaycasts = true;
    // Puts the pop-up on the back stack, so the last one opened is the first to close.
    if (AndroidBack* back = AndroidBack::instance.Get()) back->PushBackStack(popup, nullptr);
}

void PopupShowcase::NextLanguage() {
    // The shipped texts differ between these two; the other columns repeat the English.
    bool chinese = GlobalPersistanceData::GetCurrentLanguage() == Language::CNSimple;
    // Any language other than simplified Chinese switches to Chinese first, and the two alternate
    // from there.
    GlobalPersistanceData::SetCurrentLanguage(chinese ? Language::English : Language::CNSimple);
}

void PopupShowcase::OnUpdate() {
    if (input::Input::GetKeyDown(input::KeyCode::L)) NextLanguage();
}

void RegisterPopupShowcase() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<PopupShowcase>("PopupShowcase")
        .Field("popups", &PopupShowcase::popups)
        .Field("languageBt", &PopupShowcase::languageBt)
        .Field("openInterval", &PopupShowcase::openInterval);
    core::CommandLineFlags().AddSwitch(
        "--popup-showcase",
        "after start-up, open two placeholder pop-ups over the backdrop (Escape closes the top one, L "
        "switches between Chinese and English)",
        &g_showcaseAsked);
}

void OpenPopupShowcaseIfAsked() {
    if (!g_showcaseAsked) return;
    if (auto asset = core::Resources::Load<core::TemplateAsset>(PopupShowcase::kTemplate)) core::Instantiate(*asset);
}
