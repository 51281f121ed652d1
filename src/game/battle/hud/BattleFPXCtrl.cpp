// The top-rank overlay: created from its template, shown for its hold time, then removed.
#include "game/battle/hud/BattleFPXCtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

// Creates a self-removing overlay for a good final rank. A caller takes the object from show,
// which can be null, and passes the rank to init, which picks visibility, text and picture.
// Separately, OnCreate ties the canvas to the main camera and OnStart begins the countdown that
// destroys the object, so its lifetime does not depend on init.
BattleFPXCtrl* BattleFPXCtrl::show() {
    auto asset = core::Resources::Load<core::TemplateAsset>(kResource);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("BattleFPXCtrl: no template \"", kResource, "\""));
        return nullptr;
    }
    core::GameObject* go = core::Instantiate(*asset);
    return go ? go->GetComponent<BattleFPXCtrl>() : nullptr;
}

void BattleFPXCtrl::OnCreate() {
    if (ui::Canvas* surface = canvas.Get()) {
        surface->renderMode = static_cast<int>(ui::RenderMode::ScreenSpaceCamera);
        // Taken once, at creation: a main camera that changes later is not picked up here.
        surface->worldCamera = render::Camera::main();
        surface->planeDistance = kPlaneDistance;
    }
}

void BattleFPXCtrl::OnStart() {
    StartRoutine(HoldThenGo());
}

core::Routine BattleFPXCtrl::HoldThenGo() {
    co_await core::WaitSeconds{holdOnTime};
    // Removes the whole object, not just this component, so a pointer got from show must not be
    // kept beyond the hold time.
    core::Destroy(gameObject());
}

void BattleFPXCtrl::init(int rank) {
    using Mode = GlobalPersistanceData::GameMode;
    const Mode mode = GlobalPersistanceData::CurrentGameMode;
    // The number of ranks worth showing; 0 marks the modes in which init changes nothing.
    const int top = mode == Mode::MidLevel ? 1 : mode == Mode::HighLevel ? 3 : 0;
    if (top == 0) return;
    ui::CanvasGroup* group = canvasGroup.Get();
    if (rank < 1 || rank > top) {
        // Hidden by alpha only, so the object stays active and its countdown still removes it.
        // Rank 2 ends here in MidLevel, where top is 1, but is shown in HighLevel.
        if (group) group->SetAlpha(0);
        return;
    }
    if (group) group->SetAlpha(1);
    // "Rank " and the place, in the player's language.
    if (ui::Text* text = rankText.Get()) text->SetText(MainMenuUICtrl::getContentTxt("311") + std::to_string(rank));
    // Only HighLevel tells its ranks apart by picture; MidLevel keeps the template's sprite. The
    // range check above leaves 1 to 3, so the last choice can only be rank 3.
    if (mode == Mode::HighLevel)
        if (ui::Image* picture = image.Get()) picture->SetSprite(rank == 1 ? rank1 : rank == 2 ? rank2 : rank3);
}

void RegisterBattleFPXCtrlType() {
    RegisterTextViewTypes();  // its template labels itself through text views
    core::RegisterType<BattleFPXCtrl>("BattleFPXCtrl")
        .Field("canvas", &BattleFPXCtrl::canvas)
        .Field("holdOnTime", &BattleFPXCtrl::holdOnTime)
        .Field("canvasGroup", &BattleFPXCtrl::canvasGroup)
        .Field("image", &BattleFPXCtrl::image)
        .Field("rankText", &BattleFPXCtrl::rankText)
        .Field("title", &BattleFPXCtrl::title)
        .Field("rank1", &BattleFPXCtrl::rank1)
        .Field("rank2", &BattleFPXCtrl::rank2)
        .Field("rank3", &BattleFPXCtrl::rank3);
}
