// The reward pop-up over a small menu scene: the shipped panel template, a camera
// tagged "rewardcamera", title texts in English, and a record of the profile's
// changes in the order they happen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/PlayerBufferCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/ProfileFixture.h"
#include "game/data/RewardItem.h"
#include "game/data/RewardManager.h"
#include "game/data/RewardRegistration.h"
#include "game/data/TankFreeManager.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/GameFrameTypes.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace reward_test {

// Value-initialising the row leaves columns other than the ID and the English text at their
// defaults. That is enough for a title because the fixture selects English; a test in another
// language would need that language's column filled as well.
inline TextConfig TitleRow(std::string id, std::string english) {
    TextConfig row{};
    row.ID = std::move(id);
    row.English = std::move(english);
    return row;
}

class RewardTest : public profile_test::ProfileTest {
protected:
    // The order matters: types are registered before anything is built from them, the tables are
    // in place before the profile singletons start, and the scene exists before the camera is put
    // in it. Watch comes last so that what the set-up itself does to the profile stays out of the
    // record.
    RewardTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterRewardTypes();
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        TankGameData tables = profile_test::SmallTables();
        tables._TextConfig = {TitleRow("174", "Level up"), TitleRow("148", "Sign-in"), TitleRow("112", "Achievement"),
                              TitleRow("169", "Unlocked"), TitleRow("191", "Video"),   TitleRow("192", "Shop"),
                              TitleRow("271", "Task"),     TitleRow("300", "Extra"),   TitleRow("149", "Gift")};
        UseTables(tables);
        engine->CreateScene("menu", 0);
        MakeCamera();
        GlobalPersistanceData::Instance();
        GlobalPersistanceData::SetCurrentLanguage(Language::English);
        PlayerInfoSystem::Instance().Init();
        // Dropped before Init so that cards counted in an earlier test do not carry over into this
        // one.
        PlayerBufferCtrl::ResetForTests();
        PlayerBufferCtrl::Instance().Init();
        TankFreeManager::ResetForTests();
        Watch();
    }
    ~RewardTest() override {
        PlayerBufferCtrl::ResetForTests();
        TankFreeManager::ResetForTests();
    }
    static RewardManager& Rewards() { return RewardManager::Instance(); }

    static core::GameObject* MakeCamera() {
        core::GameObject* cam = core::GameObject::Create("RewardCamera");
        cam->SetTag("rewardcamera");
        cam->AddComponent<render::Camera>();
        return cam;
    }

    // The scene's back navigation, as the menu scene places it.
    static AndroidBack& Back() {
        if (AndroidBack* back = AndroidBack::instance.Get()) return *back;
        return *core::GameObject::Create("AndroidBack")->AddComponent<AndroidBack>();
    }

    // The continue area's click, as the player makes it.
    static void Continue() {
        // The button is pressed even when the pop-up is closed, because tests use that to check
        // that a late click does nothing. The assertion returns from this helper alone, so the
        // test body carries on after a missing button.
        ui::Button* area = Rewards().continueBt.Get();
        ASSERT_NE(area, nullptr);
        area->Press();
    }

    [[nodiscard]] static core::GameObject* Panel() { return Rewards().rewardObj(); }
    // The index is not checked, so i must name an existing slot, 0 to 2 in the shipped panel.
    [[nodiscard]] static RewardItem* Slot(int i) { return Rewards().rewardItems[static_cast<size_t>(i)].Get(); }
    [[nodiscard]] static bool SlotActive(int i) { return Slot(i) && Slot(i)->gameObject()->activeSelf(); }
    [[nodiscard]] static std::string Title() { return Rewards().rewardTypeTxt->text; }
    [[nodiscard]] static std::string Picture(int i) { return Slot(i)->rewardImg->sprite; }
    // The panel as a person sees it: full size and opaque.
    [[nodiscard]] static bool OnScreen() {
        // IsShowing alone is not enough: scale and alpha are compared exactly, so a panel that is
        // not yet at full size or is partly faded counts as not on screen.
        core::GameObject* panel = Panel();
        return panel && Rewards().IsShowing() && panel->transform()->localScale() == core::Vector3::One() &&
               Rewards().rewardGroup->alpha == 1.0f && Rewards().rewardGroup->interactable;
    }
    [[nodiscard]] static int Coins() { return GlobalPersistanceData::GetCoinCount(); }
    [[nodiscard]] static int Gems() { return GlobalPersistanceData::GetGemCount(); }

    // Every coin, gem, selected-tank and experience change, in order.
    void Watch() {
        // The recorded values are new totals, not amounts: gifts of 2 and then 3 gems give gem=2
        // and gem=5. The callbacks capture this, so the subscriptions are kept in watches, with
        // the fixture. The final clear drops anything noted while subscribing, so a test starts
        // from an empty list.
        auto& profile = GlobalPersistanceData::Instance();
        profile.MyCoin.Subscribe([this](int v) { Note("coin", v); }).AddTo(watches);
        profile.MyGem.Subscribe([this](int v) { Note("gem", v); }).AddTo(watches);
        GlobalPersistanceData::MyCurrentTankID.Subscribe([this](int v) { Note("tank", v); }).AddTo(watches);
        PlayerInfoSystem::playerExp.Subscribe([this](int v) { Note("exp", v); }).AddTo(watches);
        changes.clear();
    }
    void Note(const std::string& what, int value) { changes.push_back(what + "=" + std::to_string(value)); }

    std::vector<std::string> changes;
    rx::CompositeDisposable watches;
};

}  // namespace reward_test
