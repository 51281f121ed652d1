// The main menu on its template in the menu scene: mode starts with their flags,
// scenes and named events, the wilderness unlock, a purchase after a trial tap,
// the free-gem cooldown, the gem card, the red points and the run-wide counter.
#include <gtest/gtest.h>

#include <map>

#include "MenuScreenTest.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerBufferCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/GemPartical.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/SettingsCtrl.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Each test prepares the profile, opens the menu scene, presses buttons or calls their handlers,
// and reads what changed: global mode flags, the analytics lines in events, and the scene number
// held by the loading page. That number tells whether a match was started, with -1 for none.
// Profile values that the menu reads while it is being made have to be set before OpenMenu. Much
// of the state is static and outlives a menu, so the destructor destroys the objects first and
// then puts these values back.
class MainMenuPanelTest : public MenuScreenTest {
protected:
    // The count of menus opened decides whether the sign-in screen appears, so each test begins as
    // the first menu of a run.
    MainMenuPanelTest() : MenuScreenTest() { MainMenuUICtrl::InitMainUICount = 0; }
    ~MainMenuPanelTest() override {
        engine->DestroyAllObjects();
        MainMenuUICtrl::isThirdModle = false;
        MainMenuUICtrl::isChristmasModle = false;
        MainMenuUICtrl::InitMainUICount = 0;
        // The registered openers capture counters local to a test by reference, so they must be
        // gone before another menu can call them.
        MainMenuUICtrl::sideScreens.clear();
        GlobalPersistanceData::CurrentGameMode = Mode::Endless;
        GlobalPersistanceData::mapResQueest.reset();
        OfflineRewardMgr::isGetNewTank.SetValue(true);
        AdMgr::isShowTajoy = 0;
        // The layout tests change the screen size, which is global and would otherwise carry over.
        render::Screen::SetSize(1280, 720);
    }

    // Loads the menu scene, lets it run for two frames and clears the recorded events, so that a
    // test sees just the lines its own actions cause. Calling it again gives a second menu of the
    // same run.
    MainMenuUICtrl* OpenMenu() {
        engine->LoadScene(0);
        Frames(2);
        events.clear();
        return PanelMgr::GetPage<MainMenuUICtrl>();
    }
    ui::Button* ModeButton(MainMenuUICtrl* menu, const char* child) {
        core::Transform* t = menu->transform()->Find(std::string("modes/") + child);
        return t ? t->gameObject()->GetComponent<ui::Button>() : nullptr;
    }
    [[nodiscard]] int StartPlays() const {
        int n = 0;
        // rfind with position 0 can match only at the start, so this is a prefix test; its true or
        // false adds 1 or 0.
        for (const std::string& e : events) n += e.rfind("gt_start_play", 0) == 0;
        return n;
    }
    // Returns -1 when there is no loading page, which the tests read as "no match was started".
    static int LoadingScene() {
        LoadingScenesCtrl* page = PanelMgr::GetPage<LoadingScenesCtrl>();
        return page ? page->scenesIndex : -1;
    }
    // Every mode open: wilderness unlocked, level at the third mode's lock level.
    static void OpenEveryMode() {
        GlobalPersistanceData::Instance().MidModleUnLock(true);
        PlayerInfoSystem::playerLevel.SetValue(AdMgr::lockLevel);
    }
};

// One row of the mode table. The button name is both the child looked up under "modes/" and the
// name of the generated test, so it must be unique and made of letters, digits or underscores.
// thirdMode is the value expected of two flags, isThirdModle and isChristmasModle.
struct StartCase {
    const char* button;
    int scene;
    Mode mode;
    bool thirdMode;
    const char* startPlay;  ///< the named event's line; null: none
    bool firstStartKey;     ///< "Joinendlesstime" is written
};

class ModeStartTest : public MainMenuPanelTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ModeStartTest, SetsTheModeFlagsAndEventsAndOpensTheLoadingPage) {
    const StartCase& c = GetParam();
    OpenEveryMode();
    // The flag starts as the opposite of what the row expects, so a handler that forgot to write
    // it would fail in both directions.
    MainMenuUICtrl::isThirdModle = !c.thirdMode;  // stale from an earlier match
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ui::Button* button = ModeButton(menu, c.button);
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(GlobalPersistanceData::CurrentGameMode, c.mode);
    EXPECT_EQ(MainMenuUICtrl::isThirdModle, c.thirdMode);
    EXPECT_EQ(MainMenuUICtrl::isChristmasModle, c.thirdMode);
    EXPECT_EQ(LoadingScene(), c.scene);
    std::vector<std::string> expected;
    if (c.startPlay) expected.push_back(c.startPlay);
    // The whole list is compared, so an extra or repeated line fails too, and a row with a null
    // line requires that nothing was sent.
    EXPECT_EQ(events, expected);
    EXPECT_EQ(profile::Values().Exists(savekeys::kJoinendlesstime), c.firstStartKey);
}

// ThirdMode has the same game mode as Endless and differs by its flags and scene. MidLevel is the
// row without a start line, and TD the one that leaves the first-start key unwritten.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeStartTest,
    ::testing::Values(
        StartCase{"Endless", 1, Mode::Endless, false, "gt_start_play lev=2 ectype_type=大乱斗 ectype_id=0", true},
        StartCase{"MidLevel", 2, Mode::MidLevel, false, nullptr, true},
        StartCase{"HighLevel", 3, Mode::HighLevel, false, "gt_start_play lev=2 ectype_type=限时战场 ectype_id=0", true},
        StartCase{"ThirdMode", 4, Mode::Endless, true, "gt_start_play lev=2 ectype_type=荒野乱斗 ectype_id=0", true},
        StartCase{"TD", 6, Mode::TD, false, "gt_start_play lev=2 ectype_type=塔防 ectype_id=1", false}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(MainMenuPanelTest, StartPlayGoesOutOnEveryTapWhateverTheButtonDoes) {
    // A trial tank shown and no video ready: the trial taps start nothing, yet the
    // free-for-all and timed handlers send the event each time; the third mode below
    // its level sends nothing.
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // The two arguments select the state of the mode buttons: false with 1 offers a trial, false
    // with 0 locks them, and true with 0 is an owned tank.
    menu->updateBtnState(false, 1);
    ModeButton(menu, "Endless")->Press();
    ModeButton(menu, "Endless")->Press();
    ModeButton(menu, "HighLevel")->Press();
    menu->christmasModleBtnListener();  // level 1 < lock level
    // Two taps on Endless and one on HighLevel make three; the call below the lock level adds
    // none. It also leaves the remembered button alone, which is why that is still the timed one.
    EXPECT_EQ(StartPlays(), 3);
    EXPECT_EQ(LoadingScene(), -1);
    EXPECT_EQ(menu->whichBtnType, WhichButtonType::hight);
    EXPECT_FALSE(profile::Values().Exists(savekeys::kJoinendlesstime));
}

TEST_F(MainMenuPanelTest, ALockedButtonTakesNoTap) {
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->updateBtnState(false, 0);
    ModeButton(menu, "Endless")->Press();
    ModeButton(menu, "HighLevel")->Press();
    EXPECT_EQ(StartPlays(), 0);
    EXPECT_EQ(LoadingScene(), -1);
    // This press also shows that the zero counts above come from the lock, not from a menu that
    // reacts to nothing.
    ModeButton(menu, "TD")->Press();  // tower defence has no lock
    EXPECT_EQ(LoadingScene(), 6);
}

TEST_F(MainMenuPanelTest, TheWildernessUnlocksAtAHundredKillsWithoutStarting) {
    MyAchievementData::Instance().MyKillCount().SetValue(99);
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ui::Button* mid = ModeButton(menu, "MidLevel");
    ASSERT_NE(mid, nullptr);
    EXPECT_FALSE(mid->interactable);
    EXPECT_EQ(menu->midKillNumText.Get()->text, "99/100");
    EXPECT_TRUE(menu->midLockTrans.Get()->activeSelf());

    MyAchievementData::Instance().MyKillCount().SetValue(100);
    // At 100 kills the button becomes pressable but is still in its Unlock state. The first press
    // then spends itself on unlocking, and the second one starts scene 2.
    menu->updateBtnState(true, 0);
    EXPECT_TRUE(mid->interactable);
    EXPECT_EQ(menu->midType, ButtonType::Unlock);
    mid->Press();
    EXPECT_TRUE(GlobalPersistanceData::Instance().MidModleUnLock());
    EXPECT_FALSE(menu->midLockTrans.Get()->activeSelf());
    EXPECT_EQ(LoadingScene(), -1);
    mid->Press();
    EXPECT_EQ(LoadingScene(), 2);
}

TEST_F(MainMenuPanelTest, APurchaseAfterATrialTapOnlyBuys) {
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->updateBtnState(false, 1);
    menu->limitBtnListener();  // no video ready: the trial tap only remembers the button
    EXPECT_EQ(menu->whichBtnType, WhichButtonType::limit);
    // The routine is run with false, as for a purchase, while a tapped mode is still remembered
    // from the trial. That memory must not start a match.
    menu->StartRoutine(menu->FreeCallBackRotine(false));
    // Sixty frames are two seconds at the tests' 30 frames a second, long enough for a delayed
    // start to show itself.
    Frames(60);
    EXPECT_EQ(LoadingScene(), -1);
    // A trial that pays off does start the tapped mode.
    menu->FreeCallBack();
    Frames(60);
    // Scene 1 belongs to Endless, the button that the trial tap remembered as limit.
    EXPECT_EQ(LoadingScene(), 1);
}

// Through the carousel as a player does it: the tank shown drives the mode buttons, a
// coin purchase after a trial tap buys the tank and starts nothing.
TEST_F(MainMenuPanelTest, BuyingTheShownTankAfterATrialTapOnlyBuysIt) {
    GlobalPersistanceData::AddCoin(1000);
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->TankCanvases.size(), 9u) << "the carousel is part of the menu";
    ASSERT_NE(menu->UnlockThisTankBTN.Get(), nullptr);
    EXPECT_EQ(menu->limitType, ButtonType::playGame) << "the starting tank is owned";
    // The trial is set before the tank is selected, because selecting it is what puts the mode
    // buttons and their badges into the trial state.
    GlobalPersistanceData::getTankFree(1001).free.SetValue(1);  // a trial is offered
    MainMenuUICtrl::SelectTankIDView(1001, false, CostType::Coin, 400);
    EXPECT_EQ(menu->limitType, ButtonType::free);
    EXPECT_TRUE(menu->trialBadges[MainMenuUICtrl::kLimit].Get()->activeSelf());
    ASSERT_TRUE(IAP_Ad::hooks.shownTankID);
    EXPECT_EQ(IAP_Ad::hooks.shownTankID(), 1001);
    ModeButton(menu, "Endless")->Press();  // no video ready: the tap only remembers the button
    EXPECT_EQ(menu->whichBtnType, WhichButtonType::limit);

    // The balance is read just before the purchase, so the check is on the 400 coins spent and
    // does not depend on what the profile held at the start.
    const int coins = GlobalPersistanceData::GetCoinCount();
    menu->UnlockThisTankBTN.Get()->Press();
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), coins - 400);
    EXPECT_EQ(menu->limitType, ButtonType::playGame) << "shown as bought at once";
    EXPECT_FALSE(menu->trialBadges[MainMenuUICtrl::kLimit].Get()->activeSelf());
    Frames(60);
    EXPECT_EQ(LoadingScene(), -1) << "a purchase never starts a match";
    EXPECT_EQ(GlobalPersistanceData::MyCurrentTankID.Value(), 1001);
    EXPECT_FALSE(menu->UnlockThisTankBTN.Get()->gameObject()->activeSelf());
    // A pop-up still showing is closed first, so the ownership check holds whether the tank is
    // granted with the pop-up or on continuing from it.
    if (RewardManager::Instance().IsShowing()) RewardManager::Instance().Hide();  // continue
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(1001).Owned.Value());
}

TEST_F(MainMenuPanelTest, TheSidePiecesFollowTheirSwitches) {
    profile::Values().Save(savekeys::kIsGuidance, true);
    OfflineRewardMgr::isGetNewTank.SetValue(true);
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // The tower-defence dot follows the new-tank flag.
    ASSERT_NE(menu->idleTDPoint.Get(), nullptr);
    EXPECT_TRUE(menu->idleTDPoint.Get()->activeSelf());
    // No frame runs between this change and the check, so the dot has to react to the value itself
    // rather than be polled.
    OfflineRewardMgr::isGetNewTank.SetValue(false);
    EXPECT_FALSE(menu->idleTDPoint.Get()->activeSelf());
    // The offer wall takes the free-gem button's place only while the configuration says so.
    ASSERT_NE(menu->offerWallBt.Get(), nullptr);
    // Going 0, 1, 0 checks the swap in both directions. A frame runs after each change because the
    // menu picks this switch up while it updates.
    for (int tajoy : {0, 1, 0}) {
        AdMgr::isShowTajoy = tajoy;
        Frames(1);
        EXPECT_EQ(menu->watchAdBt.Get()->gameObject()->activeSelf(), tajoy == 0) << tajoy;
        EXPECT_EQ(menu->offerWallBt.Get()->gameObject()->activeSelf(), tajoy == 1) << tajoy;
    }
    // The name is edited in place and saved; the head opens the player information.
    ASSERT_NE(menu->InputFieldUI.Get(), nullptr);
    EXPECT_EQ(menu->InputFieldUI.Get()->text(), PlayerInfoSystem::MyName.Value());
    menu->InputFieldUI.Get()->onEndEdit.Invoke("Tanker");
    EXPECT_EQ(PlayerInfoSystem::MyName.Value(), "Tanker");
    EXPECT_EQ(profile::Values().Load<std::string>(savekeys::kMyName, std::string()), "Tanker");
    int opened = 0;
    // The opener is registered after the menu exists, so the press has to look it up by its path
    // at that moment.
    MainMenuUICtrl::sideScreens["UIPrefab/玩家信息"] = [&opened] { ++opened; };
    menu->playerInfoOpenBt.Get()->Press();
    EXPECT_EQ(opened, 1);
    // The menu's tweens end with it.
    std::vector<tween::Tween> tweens = menu->tweenerLst;
    // The handles were copied before the menu is switched off, so they can still be asked
    // afterwards. With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(tweens.empty());
    menu->gameObject()->SetActive(false);
    for (const tween::Tween& t : tweens) EXPECT_FALSE(t.IsActive());
}

TEST_F(MainMenuPanelTest, AWideScreenMovesTheColumnsInOnce) {
    MainMenuUICtrl* menu = OpenMenu();  // 16:9, nothing moved
    ASSERT_NE(menu, nullptr);
    core::Transform* list1 = menu->list1.Get()->transform();
    core::Transform* list3 = menu->list3.Get()->transform();
    const core::Vector3 left = list1->localPosition();
    const core::Vector3 right = list3->localPosition();
    struct Case {
        float aspect;
        bool moved;
    };
    // The limit is 1.9: 1.89 moves nothing and 1.9 moves both columns. The call with 2.17 must
    // leave them there, since targets are counted from the first positions; a second shift would
    // put the left column at +100, -47 instead of +50, -23.5.
    for (const Case& c : {Case{1.89f, false}, Case{1.9f, true}, Case{2.17f, true}}) {
        menu->ShiftForWideScreen(c.aspect);
        const core::Vector3 leftMoved = left + core::Vector3{50, -23.5f, 0};
        const core::Vector3 rightMoved = right + core::Vector3{-70, 0, 0};
        EXPECT_EQ(list1->localPosition(), c.moved ? leftMoved : left) << c.aspect;
        EXPECT_EQ(list3->localPosition(), c.moved ? rightMoved : right) << c.aspect;
    }
}

TEST_F(MainMenuPanelTest, TheGemBurstFollowsTheClaimedFreeGems) {
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    GemPartical* burst = menu->gemAni.Get();
    ASSERT_NE(burst, nullptr);
    menu->FreeGemPaid(1);
    if (RewardManager::Instance().IsShowing()) RewardManager::Instance().Hide();  // continue
    // The burst has to begin between 17 and 19 frames after the claim, that is between about 0.57
    // and 0.63 seconds, so this pair of checks brackets its delay from both sides.
    Frames(17);                                                                   // 0.57 s
    EXPECT_EQ(burst->transform()->childCount(), 0);
    Frames(2);
    EXPECT_EQ(burst->transform()->childCount(), GemPartical::kGems);
}

TEST_F(MainMenuPanelTest, TheSplashIsLetGoOncePerProcess) {
    native::DesktopWrapper wrapper(native::AdvertSettings{}, *engine);
    native::SetCurrentWrapper(&wrapper);
    MainMenuUICtrl::HideSplash();
    MainMenuUICtrl::HideSplash();
    // The wrapper is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    native::SetCurrentWrapper(nullptr);
    EXPECT_EQ(wrapper.CountRequests("HideSplash"), 1);
}

// Every control a player can press is on the screen and clear of the others, and no
// two labels of one mode button cover each other, on a 16:9 and a wide phone screen.
class MenuLayoutTest : public MainMenuPanelTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuLayoutTest, EveryControlIsOnScreenAndClearOfTheOthers) {
    const auto [width, height] = GetParam();
    // The size is set before the menu is opened, so that the menu is laid out for this screen from
    // the start.
    render::Screen::SetSize(width, height);
    profile::Values().Save(savekeys::kIsGuidance, true);  // the side columns show
    PlayerInfoSystem::playerLevel.SetValue(1);            // the third mode's level lock shows
    // Any count below 100 keeps the wilderness locked, so its lock and kill count take part in the
    // layout check.
    MyAchievementData::Instance().MyKillCount().SetValue(37);
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    MainMenuUICtrl::SelectTankIDView(1001, false, CostType::Coin, 400);  // the unlock and gem video show
    Frames(2);
    ASSERT_TRUE(menu->christmasModleTrans.Get()->activeInHierarchy());
    ASSERT_TRUE(menu->midLockTrans.Get()->activeInHierarchy());

    struct Control {
        std::string name;
        core::Transform* t;
        ui::Rect r;
    };
    std::vector<Control> controls;
    // Collects a control with its rectangle in screen space, leaving out those hidden by
    // themselves or by a parent, as they cannot be pressed.
    auto add = [&](core::Component* c) {
        if (!c->gameObject()->activeInHierarchy()) return;
        auto* rect = dynamic_cast<ui::RectTransform*>(c->transform());
        controls.push_back({c->gameObject()->name(), rect, rect->WorldRect()});
    };
    for (ui::Button* b : menu->gameObject()->GetComponentsInChildren<ui::Button>()) add(b);
    for (ui::InputField* f : menu->gameObject()->GetComponentsInChildren<ui::InputField>()) add(f);
    // Buttons and input fields are taken from the whole menu, but toggles just from the carousel
    // page now shown.
    ui::CanvasGroup* page = menu->TankCanvases[static_cast<size_t>(menu->CurrentShowTankCanvasIndex)].Get();
    for (ui::Toggle* t : page->gameObject()->GetComponentsInChildren<ui::Toggle>()) add(t);
    // A lower bound on the number found, so the test cannot pass because the search returned next
    // to nothing.
    ASSERT_GE(controls.size(), 20u);
    // Walks up from inner through its parents, so an object counts as within itself. A null outer
    // is never met on the way and gives false.
    auto within = [](core::Transform* inner, core::Transform* outer) {
        for (core::Transform* t = inner; t; t = t->parent())
            if (t == outer) return true;
        return false;
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        const ui::Rect& a = controls[i].r;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height)
            << controls[i].name << " leaves the screen";
        // Starting at i + 1 compares each pair once. Pairs where one control sits inside the other
        // are skipped, because a child is expected to lie over its parent.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (within(controls[i].t, controls[j].t) || within(controls[j].t, controls[i].t)) continue;
            EXPECT_FALSE(a.Overlaps(controls[j].r)) << controls[i].name << " covers " << controls[j].name;
        }
    }
    for (const MainMenuUICtrl::ModeButton& mode : MainMenuUICtrl::kModeButtons) {
        core::Transform* button = menu->transform()->Find(std::string("modes/") + mode.child);
        ASSERT_NE(button, nullptr);
        auto* label = dynamic_cast<ui::RectTransform*>(button->Find("Text"));
        ASSERT_NE(label, nullptr);
        for (ui::Text* text : button->gameObject()->GetComponentsInChildren<ui::Text>()) {
            // Left out are the main label itself, hidden texts and whatever lies under the child
            // "T". A button without that child skips nothing on its account, since within gives
            // false for null.
            if (text->transform() == label || !text->gameObject()->activeInHierarchy() ||
                within(text->transform(), button->Find("T")))
                continue;
            const ui::Rect other = dynamic_cast<ui::RectTransform*>(text->transform())->WorldRect();
            EXPECT_FALSE(label->WorldRect().Overlaps(other)) << mode.child << ": " << text->text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest, ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// After a switch to English no label of the menu still reads in Chinese.
TEST_F(MainMenuPanelTest, ALanguageSwitchReachesEveryMenuLabel) {
    profile::Values().Save(savekeys::kIsGuidance, true);
    GlobalPersistanceData::SetCurrentLanguage(Language::CNSimple);
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    MainMenuUICtrl::SelectTankIDView(1001, false, CostType::Coin, 400);  // with the trial badges
    Frames(1);
    auto chinese = [](const std::string& text) {
        // The bytes must be unsigned, as a signed char would hold these values as negative numbers
        // and never match. UTF-8 continuation bytes end at 0xBF, so they cannot be mistaken for a
        // lead byte: 钻 is E9 92 BB and matches on its first byte.
        for (unsigned char c : text)
            if (c >= 0xE3 && c <= 0xE9) return true;  // lead bytes of the CJK blocks
        return false;
    };
    auto labels = [&] {
        std::map<std::string, std::string> out;
        // Empty labels are left out, and so is the player's name, which is the player's own text
        // and is not translated.
        for (ui::Text* t : menu->gameObject()->GetComponentsInChildren<ui::Text>())
            if (!t->text.empty() && t != menu->nameTxt.Get())
                out[t->transform()->parent()->gameObject()->name() + "/" + t->gameObject()->name()] = t->text;
        return out;
    };
    int before = 0;
    for (const auto& [path, text] : labels()) before += chinese(text);
    // Proves that the menu really was in Chinese before the switch; otherwise the loop after it
    // would pass without showing anything.
    EXPECT_GE(before, 15);
    GlobalPersistanceData::SetCurrentLanguage(Language::English);
    Frames(1);
    for (const auto& [path, text] : labels()) EXPECT_FALSE(chinese(text)) << path << ": " << text;
}

TEST_F(MainMenuPanelTest, FreeGemCooldownOf299SecondsCountsDownToAvailable) {
    // With 299 seconds gone, one second of the 300-second cooldown is left.
    GlobalPersistanceData::Instance().videoCoinTime(1'780'000'000.0 - 299);
    engine->LoadScene(0);  // the check runs when the menu is made
    // A single frame is run here, where OpenMenu would run two, so the text is read right after
    // the countdown's first step.
    Frames(1);
    MainMenuUICtrl* menu = PanelMgr::GetPage<MainMenuUICtrl>();
    ASSERT_NE(menu, nullptr);
    ui::Button* watch = menu->watchAdBt.Get();
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->interactable);
    // The check wrote 0:1; the routine's first step at once shows 0:0.
    EXPECT_EQ(menu->watchAdTxt.Get()->text, "0:0");
    EXPECT_FALSE(menu->watchWarning.Get()->activeSelf());
    // At 30 frames a second, 32 frames are a little over one second, enough to use up what was
    // left of the cooldown.
    Frames(32);
    EXPECT_TRUE(watch->interactable);
    EXPECT_EQ(menu->watchAdTxt.Get()->text, "");
    EXPECT_TRUE(menu->watchWarning.Get()->activeSelf());
}

TEST_F(MainMenuPanelTest, AFreeGemCooldownStartedInTheFutureIsOver) {
    // The elapsed time comes out as -3600 seconds. Counted as it stands, it would keep the button
    // shut for more than an hour, so a negative time has to be treated as a finished cooldown.
    GlobalPersistanceData::Instance().videoCoinTime(1'780'000'000.0 + 3600);  // the clock was set back
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->watchAdBt.Get()->interactable);
    EXPECT_TRUE(menu->watchWarning.Get()->activeSelf());
}

TEST_F(MainMenuPanelTest, TwoFiveTimesCardsPay125GemsAndLeaveOne) {
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    PlayerBufferCtrl::Instance().AddGemBufffer(PlayerBufferCtrl::fivetimes, 2);
    const int gems = GlobalPersistanceData::GetGemCount();
    // The multiplier is worked out from the cards held and then passed to the payment: 25 gems
    // times 5 make 125. The payment uses up one of the two cards, so one is left under key 5.
    const int times = MainMenuUICtrl::GemCardMultiplier(PlayerBufferCtrl::Instance().gemBuffer.Value());
    ASSERT_EQ(times, 5);
    menu->FreeGemPaid(times);
    // Continue on the pop-up (without its template the reward is granted at once).
    if (RewardManager::Instance().IsShowing()) RewardManager::Instance().Hide();
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), gems + 125);
    EXPECT_EQ(PlayerBufferCtrl::Instance().gemBuffer.Value().at(5), 1);
}

TEST_F(MainMenuPanelTest, MenuTogglePointFollowsItsEntries) {
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->SetPointDic(0, true);
    EXPECT_TRUE(menu->menuPoint.Get()->activeSelf());
    menu->SetPointDic(0, false);
    EXPECT_FALSE(menu->menuPoint.Get()->activeSelf());
}

TEST_F(MainMenuPanelTest, TheRankButtonCountsOnceInTenSeconds) {
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->GCBtnClick();
    menu->GCBtnClick();
    EXPECT_EQ(menu->rankEvents, 1);
    // 301 frames are just over ten seconds, so the third click falls outside the interval that
    // swallowed the second.
    Frames(301);
    menu->GCBtnClick();
    EXPECT_EQ(menu->rankEvents, 2);
}

TEST_F(MainMenuPanelTest, SignInOpensFromTheSecondMenuOfARunOnly) {
    int opened = 0;
    // The opener is registered before any menu is opened, because the menu calls it while opening
    // and not on a press.
    MainMenuUICtrl::sideScreens["UIPrefab/签到界面"] = [&opened] { ++opened; };
    std::vector<SignAward>& days = MyAchievementData::Instance().SignAwardList;
    ASSERT_FALSE(days.empty());
    // Dates far in the past make each day count as earlier than today. With the first day still
    // unfinished, the second menu has something to offer and marks that day as finished.
    for (SignAward& day : days) day.datetime = save::MakeDateTime(2000, 1, 1);
    days[0].recieveType = ReciveStatuType::DontFinish;
    OpenMenu();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(MainMenuUICtrl::InitMainUICount, 1);
    OpenMenu();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(days[0].recieveType, ReciveStatuType::Finished);
}

TEST_F(MainMenuPanelTest, TheStripShowsTheProfile) {
    GlobalPersistanceData::AddCoin(1234);
    // A need of zero would make the fill a division by zero. The bar must show 0, and a NaN would
    // fail the comparison below.
    PlayerInfoSystem::playerCurrentFillExp = 0;  // a level that needs nothing
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // The expected text is read back from the profile, as the 1234 coins are added to whatever was
    // already there.
    EXPECT_EQ(menu->CoinCountText.Get()->text, std::to_string(GlobalPersistanceData::GetCoinCount()));
    EXPECT_EQ(menu->levelTxt.Get()->text, std::to_string(PlayerInfoSystem::playerLevel.Value()));
    EXPECT_FLOAT_EQ(menu->expFillImg.Get()->GetFillAmount(), 0.0f);
}

TEST_F(MainMenuPanelTest, TheSettingsButtonOpensTheSettings) {
    profile::Values().Save(savekeys::kIsGuidance, true);  // the side buttons show after the tutorial
    MainMenuUICtrl* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->setttingBt.Get(), nullptr);
    // The page must be absent before the press, or finding it afterwards would prove nothing.
    EXPECT_EQ(PanelMgr::GetPage<SettingsCtrl>(), nullptr);
    menu->setttingBt.Get()->Press();
    EXPECT_NE(PanelMgr::GetPage<SettingsCtrl>(), nullptr);
}

}  // namespace
