// The overhead overlay: one bar per unit ID (and one label per tank ID outside tower defence),
// reused when a unit comes back with its ID, hidden while the unit is dead and after a restart,
// and placed over the unit as the main camera sees it.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/TankUICtrl.h"
#include "game/battle/views/HealthCtrl.h"
#include "game/battle/views/TankNameCtrl.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

class TankUICtrlTest : public BattleTest {
protected:
    TankUICtrlTest() {
        screenW_ = render::Screen::width();
        screenH_ = render::Screen::height();
        render::Screen::SetSize(1280, 720);
        // Straight down from 30 units over the origin.
        core::GameObject* cam = core::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 30, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<render::Camera>();
    }
    ~TankUICtrlTest() override { render::Screen::SetSize(screenW_, screenH_); }

    void MakeOverlay() {
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/TankUI");
        ASSERT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        overlay = core::Instantiate(*asset)->GetComponent<TankUICtrl>();
        ASSERT_NE(overlay, nullptr);
    }
    GameEntity* MakeUnit(int id, core::Vector3 at, bool zombie = false) {
        GameEntity* e = game().CreateEntity();
        if (zombie) {
            e->isZombie(true);
        } else {
            e->isTank(true);
            e->AddName("T" + std::to_string(id));
            e->AddFlag("法国");
            e->AddLevel(2);
        }
        e->AddNoHealth(false);
        e->AddHealth(1000);
        e->AddCurrentHealth(1000);
        e->AddID(id);
        e->AddPosition(at);
        return e;
    }
    static ui::RectTransform* Bar(int id) {
        auto it = TankUICtrl::HealthDic.find(id);
        return it == TankUICtrl::HealthDic.end() ? nullptr : it->second.Get();
    }
    static ui::RectTransform* Label(int id) {
        auto it = TankUICtrl::NameDic.find(id);
        return it == TankUICtrl::NameDic.end() ? nullptr : it->second.Get();
    }

    render::Camera* camera = nullptr;
    TankUICtrl* overlay = nullptr;

private:
    int screenW_ = 0;
    int screenH_ = 0;
};

TEST_F(TankUICtrlTest, OneBarAndLabelPerIdReusedWhenTheUnitComesBack) {
    MakeOverlay();
    GameEntity* first = MakeUnit(101, {});
    MakeUnit(MyInfoData::ID, {});
    ui::RectTransform* bar = Bar(101);
    ui::RectTransform* label = Label(101);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(bar->GetComponent<HealthCtrl>()->id, 101);
    EXPECT_EQ(label->GetComponent<TankNameCtrl>()->id, 101);
    EXPECT_EQ(label->GetComponent<TankNameCtrl>()->tank.Get(), first);
    EXPECT_EQ(bar->transform()->parent(), overlay->HealthRect.Get());
    EXPECT_FLOAT_EQ(bar->localScale().x, TankUICtrl::kBarScale);
    EXPECT_FLOAT_EQ(label->localScale().x, TankUICtrl::kNameScale);
    EXPECT_NE(Bar(MyInfoData::ID), bar);

    // Moves announce the unit again: still its one bar.
    first->ReplacePosition({3, 0, 3});
    EXPECT_EQ(Bar(101), bar);

    // Dead: hidden; rebuilt with the same ID: the same views shown again.
    first->ReplaceNoHealth(true);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(label->gameObject()->activeSelf());
    first->Destroy();
    MakeUnit(101, {});
    EXPECT_EQ(Bar(101), bar);
    EXPECT_EQ(Label(101), label);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(overlay->HealthRect.Get()->childCount(), 2);
    EXPECT_EQ(overlay->NameRect.Get()->childCount(), 2);
}

TEST_F(TankUICtrlTest, ZombiesAndTowerDefenceGetBarsOnly) {
    struct Case {
        Mode mode;
        bool zombie;
        bool label;
    };
    const Case cases[] = {{Mode::Endless, false, true}, {Mode::Endless, true, false}, {Mode::TD, false, false}};
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        GlobalPersistanceData::CurrentGameMode = c.mode;
        MakeOverlay();
        MakeUnit(++id, {}, c.zombie);
        EXPECT_NE(Bar(id), nullptr);
        EXPECT_EQ(Label(id) != nullptr, c.label);
    }
}

TEST_F(TankUICtrlTest, ViewsStayOverTheirUnitOnTheScreen) {
    MakeOverlay();
    GameEntity* tank = MakeUnit(101, {0, 0, 0});
    Frames(1);
    const core::Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640, 0.01f);
    EXPECT_NEAR(Bar(101)->anchoredPosition().x, 640, 0.01f);
    EXPECT_NEAR(Bar(101)->anchoredPosition().y, 360 + TankUICtrl::kBarLift, 0.01f);
    EXPECT_NEAR(Label(101)->anchoredPosition().y, 360 + TankUICtrl::kNameLift, 0.01f);

    // The unit moves without announcing it and the camera moves: the next frame has them over it.
    tank->mutablePosition().position = {5, 0, 2};
    camera->transform()->SetPosition({1, 30, 0});
    Frames(1);
    const core::Vector3 seen = camera->WorldToScreenPoint({5, 0, 2});
    EXPECT_NEAR(Bar(101)->anchoredPosition().x, seen.x, 0.01f);
    EXPECT_NEAR(Bar(101)->anchoredPosition().y, seen.y + TankUICtrl::kBarLift, 0.01f);
    EXPECT_NEAR(Label(101)->anchoredPosition().x, seen.x, 0.01f);
}

TEST_F(TankUICtrlTest, ARestartHidesEveryViewUntilItsUnitIsBack) {
    MakeOverlay();
    GameEntity* tank = MakeUnit(101, {});
    Frames(1);
    GameEvent::evtGameHealthUI.Raise(false);
    Frames(5);
    EXPECT_FALSE(Bar(101)->gameObject()->activeSelf());
    EXPECT_FALSE(Label(101)->gameObject()->activeSelf());
    tank->ReplacePosition({1, 0, 1});
    EXPECT_TRUE(Bar(101)->gameObject()->activeSelf());
    EXPECT_TRUE(Label(101)->gameObject()->activeSelf());
}

TEST_F(TankUICtrlTest, TheCountdownHidesTheOverlay) {
    MakeOverlay();
    ui::CanvasGroup* group = overlay->canvasGroup.Get();
    GameEvent::eventTimming.Raise(TimingState::Start);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f);
    GameEvent::evtGameHealthUI.Raise(true);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f) << "the countdown still runs";
    GameEvent::eventTimming.Raise(TimingState::End);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
}

}  // namespace
