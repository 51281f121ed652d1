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
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// Runs the overlay from the "Scene/TankUI" template against units made in the game context, and
// checks the views it keeps by ID in the static HealthDic and NameDic. The constructor fixes the
// screen and the main camera, so that expected positions are plain numbers. A test calls
// MakeOverlay, then MakeUnit, whose components make the overlay show a view; Bar and Label look
// that view up. Changes to a unit and raised events mostly act at once, while placement, delays
// and countdowns need Frames, at 30 to the second.
class TankUICtrlTest : public BattleTest {
protected:
    TankUICtrlTest() {
        // The screen size is static and outlives the test, so the old one is kept here for the
        // destructor to put back.
        screenW_ = render::Screen::width();
        screenH_ = render::Screen::height();
        render::Screen::SetSize(1280, 720);
        // Straight down from 30 units over the origin.
        core::GameObject* cam = core::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 30, 0});
        // From this pose the origin lands in the middle of the 1280x720 screen, at (640, 360),
        // which the placement checks build on.
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<render::Camera>();
    }
    ~TankUICtrlTest() override { render::Screen::SetSize(screenW_, screenH_); }

    // Returns void because ASSERT_* needs that. A failed assertion leaves this method only: the
    // calling test runs on, with overlay null or still the earlier one.
    void MakeOverlay() {
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/TankUI");
        ASSERT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        overlay = core::Instantiate(*asset)->GetComponent<TankUICtrl>();
        ASSERT_NE(overlay, nullptr);
    }
    // A zombie gets no name, flag or level. The position is added last, so the ID and health are
    // already there when it announces the unit.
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
    // Uses find because operator[] would add an empty entry for an unknown ID and upset the
    // dictionary sizes that tests compare. An ID with no bar gives null.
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
    // No frame has run since the move, so a second bar would have to show up here already.
    EXPECT_EQ(Bar(101), bar);

    // Dead: hidden; rebuilt with the same ID: the same views shown again.
    first->ReplaceNoHealth(true);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(label->gameObject()->activeSelf());
    // The entity goes but the dictionary entries stay, which is how the next unit with ID 101
    // finds the same views.
    first->Destroy();
    MakeUnit(101, {});
    EXPECT_EQ(Bar(101), bar);
    EXPECT_EQ(Label(101), label);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(label->gameObject()->activeSelf());
    // Two units, two children: 101 and the player. A bar built anew for the returning unit would
    // make three.
    EXPECT_EQ(overlay->HealthRect.Get()->childCount(), 2);
    EXPECT_EQ(overlay->NameRect.Get()->childCount(), 2);
}

TEST_F(TankUICtrlTest, ZombiesAndTowerDefenceGetBarsOnly) {
    struct Case {
        Mode mode;
        bool zombie;
        bool label;
    };
    // A tank outside tower defence is the one case with a label; a zombie loses it by its kind,
    // and the tower defence tank by the mode.
    const Case cases[] = {{Mode::Endless, false, true}, {Mode::Endless, true, false}, {Mode::TD, false, false}};
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        GlobalPersistanceData::CurrentGameMode = c.mode;
        MakeOverlay();
        // Each case takes a fresh ID (201, 202, 203), so a view left in the static dictionaries by
        // an earlier case can't answer for this one.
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
    // The expected point is asked of the moved camera, so the check covers both the unit's move
    // and the camera's.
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
    // 0.1 s is 3 frames. The checks stand at 2 and 4 frames, one on either side of the moment the
    // views hide.
    Frames(2);
    EXPECT_TRUE(Bar(101)->gameObject()->activeSelf()) << "not before 0.1 s";
    Frames(2);
    EXPECT_FALSE(Bar(101)->gameObject()->activeSelf());
    EXPECT_FALSE(Label(101)->gameObject()->activeSelf());
    // The unit never died, so its next move is enough to show both views again, without a frame in
    // between.
    tank->ReplacePosition({1, 0, 1});
    EXPECT_TRUE(Bar(101)->gameObject()->activeSelf());
    EXPECT_TRUE(Label(101)->gameObject()->activeSelf());
}

TEST_F(TankUICtrlTest, ARebuildTakesTheOldUnitsViewsAwaySoReplaysDoNotPileThemUp) {
    MakeOverlay();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The rounds use 101 and 102, then 201 and 202, then 301 and 302, so no view can be reused
        // by ID and leftovers would add up.
        const int first = 100 * (round + 1);  // every replay brings other IDs
        GameEntity* a = MakeUnit(first + 1, {});
        GameEntity* b = MakeUnit(first + 2, {2, 0, 2});
        Frames(1);
        ASSERT_NE(Bar(first + 1), nullptr);
        // A Ref turns false when its object is destroyed, where a raw pointer would dangle. The
        // bar is taken from one unit and the label from the other, so both units' clean-up is
        // seen.
        core::Ref<core::GameObject> oldBar(Bar(first + 1)->gameObject());
        core::Ref<core::GameObject> oldLabel(Label(first + 2)->gameObject());
        EXPECT_EQ(TankUICtrl::HealthDic.size(), 2u);
        EXPECT_EQ(TankUICtrl::NameDic.size(), 2u);
        // Raised with false while the old units still exist; they are destroyed next, and the
        // frame after that sees their views gone.
        GameEvent::evtGameRebuildTank.Raise(false);
        a->Destroy();
        b->Destroy();
        Frames(1);
        EXPECT_FALSE(oldBar) << "the old unit's bar is gone";
        EXPECT_FALSE(oldLabel);
        EXPECT_TRUE(TankUICtrl::HealthDic.empty());
        EXPECT_TRUE(TankUICtrl::NameDic.empty());
        // Closes the rebuild opened with false above, before the next round makes its units.
        GameEvent::evtGameRebuildTank.Raise(true);
    }
}

TEST_F(TankUICtrlTest, TheCountdownHidesTheOverlay) {
    MakeOverlay();
    ui::CanvasGroup* group = overlay->canvasGroup.Get();
    GameEvent::eventTimming.Raise(TimingState::Start);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f);
    // Asking for the health display does not undo the countdown's hiding; the alpha returns with
    // TimingState::End.
    GameEvent::evtGameHealthUI.Raise(true);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f) << "the countdown still runs";
    GameEvent::eventTimming.Raise(TimingState::End);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
}

TEST(TankUICtrlFov, FitsScreensThatAreNot16By9) {
    struct Case {
        int w, h;
        float factor;
    };
    // At 1080 high, a 16:9 screen is 1920 wide, so 2340 gives 2340 / 1920 = 1.21875. At 1024x768
    // the screen is too narrow instead, and 16/9 over 4/3 gives 4/3. Both directions give a factor
    // above 1, so the view widens and never shrinks in these cases. A width of 0 gives 1.
    const Case cases[] = {{1280, 720, 1},
                          {1920, 1080, 1},
                          {2340, 1080, 1.21875f},
                          {1024, 768, 4.0f / 3.0f},
                          {720, 1280, 2276.0f / 720.0f},
                          {0, 720, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(TankUICtrl::FovFactor(c.w, c.h), c.factor);
    }
}

TEST_F(TankUICtrlTest, TheCameraIsWidenedOutsideTowerDefenceOnly) {
    struct Case {
        Mode mode;
        int w, h;
        float fov;
        float adjust;
    };
    // The field of view is 60 times the factor, so 4/3 makes 80, but tower defence keeps 60 on the
    // same screen. The last column is the height over 720, 1080 / 720 = 1.5, and does follow the
    // screen in tower defence too.
    const Case cases[] = {{Mode::Endless, 2340, 1080, 60 * 1.21875f, 1.5f},
                          {Mode::Endless, 1280, 720, 60, 1},
                          {Mode::MidLevel, 1024, 768, 80, 768.0f / 720.0f},
                          {Mode::TD, 1024, 768, 60, 768.0f / 720.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        GlobalPersistanceData::CurrentGameMode = c.mode;
        render::Screen::SetSize(c.w, c.h);
        // The cases share one camera, and the first leaves it at 73.125, so it goes back to 60
        // each time. Mode, screen and camera must all be set before MakeOverlay, since the result
        // is read without a frame.
        camera->fieldOfView = 60;
        MakeOverlay();
        EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-4f);
        EXPECT_FLOAT_EQ(overlay->adjustFloat, c.adjust);
        // Takes this case's overlay away, so the next case has just its own.
        core::DestroyImmediate(overlay->gameObject());
    }
}

TEST_F(TankUICtrlTest, TheMagazineFollowsThePlayerAndABaseBarIsTurned) {
    MakeOverlay();
    GameEntity* mine = MakeUnit(MyInfoData::ID, {0, 0, 0});
    // The base has no health values, name or tank flag: the base flag, an ID, a position and
    // NoHealth are enough for a bar.
    GameEntity* base = game().CreateEntity();
    base->isTankBase(true);
    base->AddNoHealth(false);
    base->AddID(1000001);
    base->AddPosition({0, 0, 0});
    GameEvent::evtGameHealthUI.Raise(true);
    Frames(1);
    ui::RectTransform* bag = overlay->BagPanel.Get();
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bag->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bag->localScale().x, TankUICtrl::kBagScale);
    EXPECT_NEAR(bag->anchoredPosition().x, 640, 0.01f);
    EXPECT_NEAR(bag->anchoredPosition().y, 360 + TankUICtrl::kBagLift, 0.01f);
    EXPECT_NEAR(Bar(1000001)->localEulerAngles().z, TankUICtrl::kBaseBarTurn, 0.01f);
    // The player's bar stays upright, which shows that the turn belongs to the base and not to
    // every bar.
    EXPECT_NEAR(Bar(MyInfoData::ID)->localEulerAngles().z, 0, 0.01f);

    // The magazine follows the player's NoHealth at once in both directions, with no frame between
    // the change and the check.
    mine->ReplaceNoHealth(true);
    EXPECT_FALSE(bag->gameObject()->activeSelf());
    mine->ReplaceNoHealth(false);
    EXPECT_TRUE(bag->gameObject()->activeSelf());
}

TEST_F(TankUICtrlTest, AnInvincibleTankCountsDownOnItsLabelButThePlayersNever) {
    MakeOverlay();
    auto makeInvincible = [this](int id) {
        GameEntity* e = game().CreateEntity();
        e->isTank(true);
        e->AddNoHealth(false);
        e->isInvincible(true);
        // 60 counts at 30 a second are two seconds. Shared by the digits 3, 2 and 1, that is 20
        // frames each.
        e->AddInvincibleTime(60);  // two seconds: a step of 2/3 s
        e->AddID(id);
        e->AddPosition({});
        return e;
    };
    GameEntity* other = makeInvincible(101);
    makeInvincible(MyInfoData::ID);
    // Gives "hidden" for an inactive text, whatever digit it still holds, so one comparison covers
    // both visibility and content.
    auto shown = [](int id) -> std::string {
        core::Transform* t = Label(id)->transform()->Find(TankUICtrl::kTimeText);
        if (!t->gameObject()->activeSelf()) return "hidden";
        return t->gameObject()->GetComponent<ui::Text>()->text;
    };
    EXPECT_EQ(shown(MyInfoData::ID), "hidden");
    EXPECT_EQ(shown(101), "3");
    // The checks at 10, 30, 50 and 70 frames lie in the middle of a step or 10 frames after the
    // end, well away from the changes at 20, 40 and 60. A countdown restarted by the move at frame
    // 10 would lag behind them.
    Frames(10);
    other->ReplacePosition({1, 0, 1});  // a move announces it again: the countdown runs on
    EXPECT_EQ(shown(101), "3");
    Frames(20);
    EXPECT_EQ(shown(101), "2");
    Frames(20);
    EXPECT_EQ(shown(101), "1");
    Frames(20);
    EXPECT_EQ(shown(101), "hidden");
    EXPECT_EQ(shown(MyInfoData::ID), "hidden");

    // Still invincible at its next move: a new countdown; no longer: hidden at once.
    other->ReplacePosition({2, 0, 2});
    EXPECT_EQ(shown(101), "3");
    Frames(5);
    other->isInvincible(false);
    other->ReplacePosition({3, 0, 3});
    EXPECT_EQ(shown(101), "hidden");
    // 25 frames after the new countdown began, past its first change at 20, when one still running
    // would write "2".
    Frames(20);
    EXPECT_EQ(shown(101), "hidden") << "the stopped countdown never shows again";
}

TEST_F(TankUICtrlTest, APlayersNameReadsAsItselfOnTheLabel) {
    MakeOverlay();
    GameEntity* tank = MakeUnit(101, {}, false);
    const std::string typed = "<color=#ff0000>Boss</color>";
    // The label starts on its first frame and reads the name then.
    tank->ReplaceName(typed);
    Frames(1);
    ui::Text* text = Label(101)->GetComponent<TankNameCtrl>()->nameText.Get();
    ASSERT_NE(text, nullptr);
    std::string read;
    // Reads the label as rich text with white as the default colour. If the typed tags took
    // effect, they would vanish from the joined runs, leaving "Boss", and the run would be red;
    // both signs are checked.
    for (const ui::RichRun& run : ui::ParseRichText(text->text, core::Color::White())) {
        read += run.text;
        EXPECT_EQ(run.color, core::Color::White()) << "no tag took effect";
    }
    EXPECT_EQ(read, typed);
}

TEST_F(TankUICtrlTest, TheTutorialForgetsDestroyedTanks) {
    struct Case {
        bool guidance;
        bool newViews;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.guidance);
        GlobalPersistanceData::isGuidance = c.guidance;
        MakeOverlay();
        GameEntity* tank = MakeUnit(101, {});
        ui::RectTransform* bar = Bar(101);
        ui::RectTransform* label = Label(101);
        // The destroy mark is set while the entity still exists, so the overlay can react to it
        // before the entity is gone.
        tank->isDestroy(true);
        tank->Destroy();
        MakeUnit(101, {});
        EXPECT_EQ(Bar(101) != bar, c.newViews);
        EXPECT_EQ(Label(101) != label, c.newViews);
        if (c.newViews) {
            // The old bar is let go of and hidden but not destroyed, which is why this pointer can
            // still be used.
            EXPECT_FALSE(bar->gameObject()->activeSelf()) << "nothing places the old one any more";
        }
        core::DestroyImmediate(overlay->gameObject());
        // Clears the second unit 101 as well, so the next case starts with no unit that its new
        // overlay could pick up.
        Contexts::sharedInstance().Reset();
    }
}

TEST_F(TankUICtrlTest, TheSpaceKeyPutsTheTimeScaleBackToOne) {
    // Input is static, so it is emptied and tied to this test's engine here, and emptied again at
    // the end to keep keys from reaching the next test.
    input::Input::Reset();
    input::Input::Attach(*engine);
    MakeOverlay();
    Frames(1);
    core::Time::SetTimeScale(0);
    // Two frames at scale 0 show that the overlay leaves a stopped clock alone until the key
    // arrives. A queued key counts from the next frame.
    Frames(2);
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 0.0f);
    input::Input::QueueKey(input::KeyCode::Space, true);
    Frames(1);
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
    input::Input::QueueKey(input::KeyCode::Space, false);
    Frames(1);
    input::Input::Reset();
}

}  // namespace
