// The reward pop-up: what a slot shows, nothing granted before continue, grants in
// slot order after it, the queue's order, requests while one shows or from inside
// a caller's action, and rewards that cannot be shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/RewardFixture.h"
#include "game/frame/PathManager.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Engine.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/render/Backend.h"
#include "platform/render/DrawList.h"

namespace {

using reward_test::RewardTest;

// Coins are read while the pop-up shows, after the share button and after continue, so a grant
// made too early is told apart from one made twice.
TEST_F(RewardTest, ASingleCoinRewardIsGrantedOnceOnContinue) {
    int actions = 0;
    Rewards().ShowReward(RewardType::WatchAd, RewardGood::coin, 100, [&] {
        ++actions;
        EXPECT_EQ(Coins(), 0) << "the caller's action runs before the grant";
    });
    ASSERT_TRUE(OnScreen());
    EXPECT_EQ(Title(), "Video");
    EXPECT_EQ(Picture(0), PathManager::coinPath);
    EXPECT_EQ(Slot(0)->rewardCountTxt->text, "100");
    EXPECT_TRUE(Slot(0)->rewardCountTxt->gameObject()->activeSelf());
    EXPECT_EQ(Slot(0)->rewardIconImg->sprite, PathManager::coinPath1);
    EXPECT_EQ(Slot(0)->transform()->localPosition(), core::Vector3(0, -45, 0));
    EXPECT_FALSE(SlotActive(1));
    EXPECT_FALSE(SlotActive(2));

    Frames(3);
    Rewards().shareBt->Press();
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(OnScreen()) << "sharing leaves the pop-up open";

    Continue();
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(Rewards().IsShowing());
    EXPECT_EQ(Rewards().rewardGroup->alpha, 0.0f);
    EXPECT_FALSE(SlotActive(0));

    Continue();  // the closed panel takes no clicks
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"coin=100"}));
}

TEST_F(RewardTest, TheTitleFollowsTheSource) {
    // WatchAd and OfflineAdmond share the title Video, so ten sources use nine title rows.
    const std::pair<RewardType, const char*> cases[] = {
        {RewardType::LevelUp, "Level up"}, {RewardType::SignIn, "Sign-in"},
        {RewardType::Gift, "Gift"},        {RewardType::Achievement, "Achievement"},
        {RewardType::UnLock, "Unlocked"},  {RewardType::WatchAd, "Video"},
        {RewardType::Shop, "Shop"},        {RewardType::Task, "Task"},
        {RewardType::Extra, "Extra"},      {RewardType::OfflineAdmond, "Video"},
    };
    for (const auto& [type, title] : cases) {
        // Each pop-up is continued before the next request; otherwise the new reward would wait in
        // the queue and Title would still read the earlier one. Ten continues at one gem each give
        // the 10 at the end.
        Rewards().ShowReward(type, RewardGood::gem, 1, nullptr);
        EXPECT_EQ(Title(), title) << RewardTypeName(type);
        Continue();
    }
    EXPECT_EQ(Gems(), 10);
}

TEST_F(RewardTest, EachGoodHasItsPictureAndCount) {
    struct Case {
        RewardGood good;
        // For tankSkin and headSkin this holds an id, not an amount: 2001 picks the picture
        // UI/Resources/TankICON/2001, and the count text is hidden.
        int count;
        std::string picture;
        bool countShown;
        std::string icon;  ///< empty: left as the previous slot had it
    };
    const Case cases[] = {
        {RewardGood::coin, 100, PathManager::coinPath, true, PathManager::coinPath1},
        {RewardGood::gem, 25, PathManager::gemPath, true, PathManager::gemPath1},
        {RewardGood::tankSkin, 2001, "UI/Resources/TankICON/2001", false, ""},
        {RewardGood::headSkin, 10002, "UI/head/10002", false, ""},
        {RewardGood::coinBufferDouble, 1, PathManager::coinBufferImg, false, ""},
        {RewardGood::gemBufferDouble, 1, PathManager::gemBufferImg, false, ""},
        {RewardGood::expBufferDouble, 1, PathManager::expBufferImg, false, ""},
        {RewardGood::coinBufferfive, 1, "UI/shop/coinCard5", false, ""},
        {RewardGood::gemBufferfive, 1, "UI/shop/gemCard5", false, ""},
        {RewardGood::expBufferfive, 1, "UI/shop/expCard5", false, ""},
        {RewardGood::exp, 40, "gameover/EXPImg", true, "gameover/EXPImg"},
    };
    // The order of the cases counts, because slot 0 is reused. The gem case leaves gemPath1 in the
    // icon, and the skin and card cases after it must leave it there until exp sets its own.
    for (const Case& c : cases) {
        // The panel may not exist yet on the first pass, so its slot cannot be read then. An empty
        // string takes its place, and the first case brings its own icon anyway.
        const std::string before = Panel() ? Slot(0)->rewardIconImg->sprite : "";
        Rewards().ShowReward(RewardType::Gift, c.good, c.count, nullptr);
        const std::string name = RewardGoodName(c.good);
        EXPECT_EQ(Picture(0), c.picture) << name;
        EXPECT_EQ(Slot(0)->rewardCountTxt->gameObject()->activeSelf(), c.countShown) << name;
        if (c.countShown) {
            EXPECT_EQ(Slot(0)->rewardCountTxt->text, std::to_string(c.count)) << name;
        }
        EXPECT_EQ(Slot(0)->rewardIconImg->sprite, c.icon.empty() ? before : c.icon) << name;
        Continue();
    }
}

TEST_F(RewardTest, GroupsLayOutOneToThreeSlots) {
    struct Case {
        int count;
        std::vector<core::Vector3> positions;
    };
    // Going from three back to two catches a slot left active by the larger group. The groups add
    // up to 1 + 2 + 3 + 2 = 8 coins, which the last check expects.
    const Case cases[] = {
        {1, {{0, -45, 0}}},
        {2, {{-250, -47, 0}, {250, -47, 0}}},
        {3, {{-400, -47, 0}, {0, -47, 0}, {400, -47, 0}}},
        {2, {{-250, -47, 0}, {250, -47, 0}}},  // after three, the layout shrinks again
    };
    for (const Case& c : cases) {
        std::vector<RewardInfo> group(static_cast<size_t>(c.count),
                                      RewardInfo(RewardType::SignIn, RewardGood::coin, 1));
        Rewards().ShowReward(group, nullptr);
        ASSERT_TRUE(OnScreen());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SlotActive(i), i < c.count) << c.count << " rewards, slot " << i;
            if (i < c.count) {
                EXPECT_EQ(Slot(i)->transform()->localPosition(), c.positions[static_cast<size_t>(i)])
                    << c.count << " rewards, slot " << i;
            }
        }
        Continue();
    }
    EXPECT_EQ(Coins(), 8);
}

TEST_F(RewardTest, AGroupGrantsEverySlotInOrderAfterTheCallersAction) {
    std::vector<std::string> seen;
    // The action copies the record as it stands when continue calls it. The copy is expected to be
    // empty, as the action comes ahead of the grants, which then follow slot by slot: gem, tank,
    // coin.
    Rewards().ShowReward({RewardInfo(RewardType::SignIn, RewardGood::gem, 30),
                          RewardInfo(RewardType::SignIn, RewardGood::tankSkin, 2001),
                          RewardInfo(RewardType::SignIn, RewardGood::coin, 50)},
                         [&] { seen = changes; });
    EXPECT_EQ(Title(), "Sign-in");
    EXPECT_EQ(Picture(0), PathManager::gemPath);
    EXPECT_EQ(Picture(1), "UI/Resources/TankICON/2001");
    EXPECT_EQ(Picture(2), PathManager::coinPath);
    EXPECT_TRUE(changes.empty()) << "nothing is granted while the pop-up shows";

    Continue();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(changes, (std::vector<std::string>{"gem=30", "tank=2001", "coin=50"}));
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value());
}

TEST_F(RewardTest, ATankRewardIsOwnedSelectedAndTheTrialsFallback) {
    // Asking for the tank leaves initTankId at 1003. Continue then does three things: it marks
    // tank 3001 as owned, selects it, and makes it the new initTankId.
    Rewards().ShowReward(RewardType::UnLock, RewardGood::tankSkin, 3001, nullptr);
    EXPECT_EQ(TankFreeManager::Instance().initTankId, 1003);
    Continue();
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(3001).Owned.Value());
    EXPECT_EQ(GlobalPersistanceData::MyCurrentTankID.Value(), 3001);
    EXPECT_EQ(TankFreeManager::Instance().initTankId, 3001);
}

TEST_F(RewardTest, CardsHeadsAndExperienceReachTheirOwners) {
    Rewards().ShowReward({RewardInfo(RewardType::Shop, RewardGood::coinBufferDouble, 2),
                          RewardInfo(RewardType::Shop, RewardGood::gemBufferfive, 3),
                          RewardInfo(RewardType::Shop, RewardGood::expBufferDouble, 1)},
                         nullptr);
    // The first group is still on screen, so this one and the next wait. Three continues are
    // therefore needed, one for each group.
    Rewards().ShowReward({RewardInfo(RewardType::Shop, RewardGood::coinBufferfive, 4),
                          RewardInfo(RewardType::Shop, RewardGood::gemBufferDouble, 5),
                          RewardInfo(RewardType::Shop, RewardGood::expBufferfive, 6)},
                         nullptr);
    Rewards().ShowReward({RewardInfo(RewardType::LevelUp, RewardGood::headSkin, 10003),
                          RewardInfo(RewardType::LevelUp, RewardGood::exp, 120)},
                         nullptr);
    for (int i = 0; i < 3; ++i) Continue();
    EXPECT_FALSE(Rewards().IsShowing());
    const PlayerBufferCtrl& cards = PlayerBufferCtrl::Instance();
    // Cards are counted per kind and multiplier, so the double and fivefold coin cards keep
    // separate counts. The amounts 1 to 6 are all different, so a count that landed under the
    // wrong kind or multiplier would fail.
    const struct {
        BufferType kind;
        int times, uses;
    } cases[] = {
        {BufferType::coin, 2, 2}, {BufferType::coin, 5, 4}, {BufferType::gem, 2, 5},
        {BufferType::gem, 5, 3},  {BufferType::exp, 2, 1},  {BufferType::exp, 5, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cards.Uses(c.kind, c.times), c.uses) << static_cast<int>(c.kind) << " x" << c.times;
    EXPECT_FALSE(PlayerInfoSystem::Instance().headSkinState.at(10003));
    EXPECT_EQ(PlayerInfoSystem::playerExp.Value(), 120);
    EXPECT_EQ(PlayerInfoSystem::playerLevel.Value(), 2);
}

TEST_F(RewardTest, TheBackKeyActsExactlyLikeContinue) {
    AndroidBack& back = Back();
    std::vector<std::string> actions;
    Rewards().ShowReward(
        {RewardInfo(RewardType::Task, RewardGood::coin, 5), RewardInfo(RewardType::Task, RewardGood::gem, 6)},
        [&] { actions.push_back("group"); });
    Rewards().ShowReward(RewardType::Task, RewardGood::coin, 1, [&] { actions.push_back("single"); });

    // One press stands for one continue: it grants both slots of the group, runs the group's
    // action once and brings up the single that was waiting.
    back.OnClickAndroidBakc();
    EXPECT_EQ(changes, (std::vector<std::string>{"coin=5", "gem=6"})) << "every slot, once";
    EXPECT_EQ(actions, std::vector<std::string>{"group"});
    ASSERT_TRUE(OnScreen()) << "the waiting reward shows next";

    back.OnClickAndroidBakc();
    EXPECT_EQ(actions, (std::vector<std::string>{"group", "single"}));
    EXPECT_FALSE(Rewards().IsShowing());

    back.OnClickAndroidBakc();  // only the closed panel's old entries are left
    Continue();
    EXPECT_EQ(changes, (std::vector<std::string>{"coin=5", "gem=6", "coin=6"}));
    EXPECT_EQ(actions.size(), 2u);
}

TEST_F(RewardTest, QueuedGroupsComeBeforeSinglesLastQueuedFirst) {
    // PushRewards queues without showing. With A, G and B pushed in that order, the group G comes
    // out first, then the singles from the newest back, B and then A. The recorded totals follow
    // from it: gems 2 and 2 + 3 = 5, coins 4 and 4 + 1 = 5.
    Rewards().PushRewards(RewardType::Task, RewardGood::coin, 1);  // A
    Rewards().PushRewards(
        {RewardInfo(RewardType::Task, RewardGood::gem, 2), RewardInfo(RewardType::Task, RewardGood::gem, 3)});  // G
    Rewards().PushRewards(RewardType::Task, RewardGood::coin, 4);                                               // B
    EXPECT_FALSE(Rewards().IsShowing());

    Rewards().ShowReward();
    ASSERT_TRUE(OnScreen());
    EXPECT_TRUE(SlotActive(1)) << "the group shows first";
    Continue();
    ASSERT_TRUE(OnScreen());
    EXPECT_EQ(Slot(0)->rewardCountTxt->text, "4");
    Continue();
    ASSERT_TRUE(OnScreen());
    EXPECT_EQ(Slot(0)->rewardCountTxt->text, "1");
    Continue();
    EXPECT_FALSE(Rewards().IsShowing());
    EXPECT_EQ(changes, (std::vector<std::string>{"gem=2", "gem=5", "coin=4", "coin=5"}));
}

TEST_F(RewardTest, ASecondRequestWaitsWithItsOwnAction) {
    std::vector<std::string> actions;
    Rewards().ShowReward(RewardType::WatchAd, RewardGood::coin, 100, [&] { actions.push_back("first"); });
    // A request made while a reward shows must not touch the title, count or action of the one on
    // screen. Each action belongs to its own reward, so the second runs on the second continue.
    Rewards().ShowReward(RewardType::Shop, RewardGood::gem, 7, [&] { actions.push_back("second"); });
    EXPECT_EQ(Title(), "Video") << "the first stays on screen as it was";
    EXPECT_EQ(Slot(0)->rewardCountTxt->text, "100");

    Continue();
    EXPECT_EQ(actions, std::vector<std::string>{"first"});
    EXPECT_EQ(changes, std::vector<std::string>{"coin=100"});
    ASSERT_TRUE(OnScreen());
    EXPECT_EQ(Title(), "Shop");
    EXPECT_EQ(Slot(0)->rewardCountTxt->text, "7");

    Continue();
    EXPECT_EQ(actions, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"coin=100", "gem=7"}));
    EXPECT_FALSE(Rewards().IsShowing());
}

TEST_F(RewardTest, ARequestFromTheCallersActionShowsAtFullSizeAfterIt) {
    // The sign-in day whose reward is a tank: its action asks for the tank pop-up.
    Rewards().ShowReward(RewardType::SignIn, RewardGood::coin, 50,
                         [&] { Rewards().ShowReward(RewardType::UnLock, RewardGood::tankSkin, 2001, nullptr); });
    // The inner request arrives while continue is still working through the first reward. It must
    // neither replace the 50 coins being granted nor be hidden by the closing of the first pop-up.
    Continue();
    EXPECT_EQ(Coins(), 50);
    ASSERT_TRUE(OnScreen());
    EXPECT_EQ(Title(), "Unlocked");
    EXPECT_EQ(Picture(0), "UI/Resources/TankICON/2001");
    Frames(2);
    EXPECT_TRUE(OnScreen()) << "nothing shrinks it a frame later";
    EXPECT_FALSE(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value());

    Continue();
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value());
    EXPECT_EQ(GlobalPersistanceData::MyCurrentTankID.Value(), 2001);
}

TEST_F(RewardTest, ACallersActionThatThrowsStillLetsTheRewardsThrough) {
    // An exception from the action is caught inside continue and its text reaches the error log.
    // Both slots are still granted, 5 coins and 6 gems, and the queue goes on, so the waiting coin
    // brings the total to 6.
    Rewards().ShowReward(
        {RewardInfo(RewardType::Task, RewardGood::coin, 5), RewardInfo(RewardType::Task, RewardGood::gem, 6)},
        [] { throw std::runtime_error("screen gone"); });
    Rewards().ShowReward(RewardType::Task, RewardGood::coin, 1, nullptr);
    Continue();
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(Gems(), 6);
    EXPECT_TRUE(ErrorContains("screen gone"));
    ASSERT_TRUE(OnScreen());
    Continue();
    EXPECT_EQ(Coins(), 6);
}

TEST_F(RewardTest, AQuitWithThePopUpOpenGrantsOnce) {
    // On screen: a card group; waiting: a single and a group; one more asked for by an action.
    std::vector<std::string> actions;
    Rewards().ShowReward({RewardInfo(RewardType::Shop, RewardGood::coin, 10),
                          RewardInfo(RewardType::Shop, RewardGood::gemBufferfive, 2)},
                         [&] {
                             actions.push_back("shown");
                             EXPECT_EQ(Coins(), 0) << "the caller's action runs before the grants";
                             Rewards().ShowReward(RewardType::UnLock, RewardGood::tankSkin, 2001,
                                                  [&] { actions.push_back("from the action"); });
                         });
    Rewards().ShowReward(RewardType::SignIn, RewardGood::gem, 7, [&] { actions.push_back("queued single"); });
    Rewards().PushRewards({RewardInfo(RewardType::Task, RewardGood::coin, 5)});
    ASSERT_TRUE(OnScreen());

    // CompleteAll grants the shown reward and then drains the queue without opening anything,
    // including the tank that the shown reward's action adds on the way. Groups go before singles
    // and the newest single first, so the order is: shown group, pushed group, tank, 7 gems.
    Rewards().CompleteAll();
    EXPECT_EQ(actions, (std::vector<std::string>{"shown", "from the action", "queued single"}))
        << "the shown one first, then the queue in the order continue would show it";
    // coin=15 is the pushed group's 5 on top of the shown 10; that group has no action, so it
    // appears here but not in actions. The gem cards are not watched and are checked through Uses.
    EXPECT_EQ(changes, (std::vector<std::string>{"coin=10", "coin=15", "tank=2001", "gem=7"}));
    EXPECT_EQ(PlayerBufferCtrl::Instance().Uses(BufferType::gem, 5), 2);
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value());
    EXPECT_FALSE(Rewards().IsShowing()) << "nothing shows while quitting";
    EXPECT_TRUE(Rewards().queuedSingles().empty());
    EXPECT_TRUE(Rewards().queuedGroups().empty());

    // Whatever still reaches the pop-up afterwards grants nothing a second time.
    Continue();
    Rewards().CompleteAll();
    Frames(30);
    EXPECT_EQ(actions.size(), 3u);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(PlayerBufferCtrl::Instance().Uses(BufferType::gem, 5), 2);
}

TEST_F(RewardTest, AQuitAfterThePanelWentWithItsSceneStillGrantsItsReward) {
    int actions = 0;
    Rewards().ShowReward(RewardType::Achievement, RewardGood::gem, 9, [&] { ++actions; });
    ASSERT_TRUE(OnScreen());
    assets.Write("scenes/1.json", R"({"name":"other","objects":[]})");
    // The frame that follows lets the load take effect. The panel goes, but the reward must stay
    // pending in the manager: CompleteAll still runs its action and grants 9 gems, and a second
    // call finds nothing left.
    engine->LoadScene(1);
    Frames(1);
    ASSERT_FALSE(Rewards().IsShowing());
    Rewards().CompleteAll();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"gem=9"}));
    Rewards().CompleteAll();
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(RewardTest, ARewardOnAPanelLostWithItsSceneShowsAgainFirst) {
    int firstActions = 0;
    Rewards().ShowReward(RewardType::Achievement, RewardGood::gem, 9, [&] { ++firstActions; });
    core::Ref<core::GameObject> first = Panel();
    assets.Write("scenes/1.json", R"({"name":"other","objects":[]})");
    engine->LoadScene(1);
    Frames(1);
    ASSERT_FALSE(first) << "the panel belongs to its scene";
    EXPECT_FALSE(Rewards().IsShowing());
    // The camera belonged to the old scene as well, and the new panel needs one with the same tag.
    MakeCamera();

    // This request gets a new panel on screen. The interrupted reward takes it first with its
    // action intact, and the shop coins wait for their turn.
    Rewards().ShowReward(RewardType::Shop, RewardGood::coin, 3, nullptr);
    ASSERT_TRUE(OnScreen());
    EXPECT_EQ(Title(), "Achievement");
    Continue();
    EXPECT_EQ(firstActions, 1);
    EXPECT_EQ(Gems(), 9);
    EXPECT_EQ(Title(), "Shop");
    Continue();
    EXPECT_EQ(Coins(), 3);
}

TEST_F(RewardTest, WithoutItsCameraThePanelStillShowsAndGrants) {
    // Destroyed at once, so the tag finds nothing when the panel is made. The lack of a camera is
    // logged as an error and must not stop the pop-up or its grant.
    core::DestroyImmediate(core::GameObject::FindWithTag("rewardcamera"));
    int actions = 0;
    Rewards().ShowReward(RewardType::WatchAd, RewardGood::gem, 4, [&] { ++actions; });
    EXPECT_TRUE(ErrorContains("rewardcamera"));
    ASSERT_TRUE(OnScreen());
    Continue();
    EXPECT_EQ(Gems(), 4);
    EXPECT_EQ(actions, 1);
}

class RewardAnalyticsTest : public RewardTest {
protected:
    // The base constructor has finished by now, so the engine passed to the wrapper exists. The
    // wrapper is made current before the old platform is dropped and Instance is called, so that
    // the platform started by initSDK reports to this wrapper.
    RewardAnalyticsTest() : wrapper(native::AdvertSettings{}, *engine) {
        native::SetCurrentWrapper(&wrapper);
        PlatformFactory::SetInstance(nullptr);
        PlatformFactory::Instance().initSDK();
    }
    ~RewardAnalyticsTest() override {
        // Both globals are cleared in the body because the wrapper member is destroyed right after
        // it. The platform goes first, while the wrapper it reports to is still current.
        PlatformFactory::SetInstance(nullptr);
        native::SetCurrentWrapper(nullptr);
    }
    native::DesktopWrapper wrapper;
};

TEST_F(RewardAnalyticsTest, ASingleRewardReportsTheCoinsBeforeItsGrant) {
    GlobalPersistanceData::AddCoin(40);
    Rewards().ShowReward({RewardInfo(RewardType::Extra, RewardGood::coin, 7)}, nullptr);
    Rewards().ShowReward(RewardType::WatchAd, RewardGood::coin, 100, nullptr);
    EXPECT_TRUE(wrapper.Events().empty()) << "a group reports nothing, and a waiting reward not yet";
    Continue();
    ASSERT_EQ(wrapper.Events().size(), 1u);
    EXPECT_EQ(wrapper.Events()[0].name, "gt_get_coins");
    // The event is sent when the waiting single comes on screen during the first continue.
    // coin_left is 40 since the group's 7 coins are not yet added at that point; the final balance
    // is 40 + 7 + 100 = 147.
    EXPECT_EQ(wrapper.Events()[0].properties,
              R"({"lev":"1","coin_type":"coin","method":"WatchAd","coin_num":"100","coin_left":"40"})");
    Continue();
    EXPECT_EQ(Coins(), 147);
    EXPECT_EQ(wrapper.Events().size(), 1u);
}

// What a person sees: the panel painted with the software back end.
class RewardScreenTest : public RewardTest {
protected:
    RewardScreenTest() {
        // The screen gets the same 1280 by 720 as the back end, so that positions in the panel can
        // be worked out as pixels.
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(*engine);
    }
    ~RewardScreenTest() override { render::RenderSystem::Instance().Detach(); }

    // Each call builds a new draw list and paints the whole picture again, so a reading reflects
    // the scene as it is now and not a picture from before a continue.
    core::Color At(int x, int y) {
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_REWARD_PNG=prefix keeps each picture (prefix1.png, ...) for a person to look at.
        if (const char* keep = std::getenv("TANK_REWARD_PNG"))
            backend.SavePng(std::string(keep) + std::to_string(++paints) + ".png");
        return backend.PixelAt(x, y);
    }
    static bool Gold(core::Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }
    static bool Blue(core::Color c) { return c.b > 0.8f && c.r < 0.6f; }

    render::SoftwareBackend backend{1280, 720};
    int paints = 0;
};

TEST_F(RewardScreenTest, EveryPopUpIsSeenWholeAndGoneAfterContinue) {
    // Slots sit at x = -400, 0, 400 around the screen's middle; pictures 30 above their slot.
    Rewards().ShowReward(
        {RewardInfo(RewardType::SignIn, RewardGood::coin, 10), RewardInfo(RewardType::SignIn, RewardGood::gem, 2),
         RewardInfo(RewardType::SignIn, RewardGood::coin, 10)},
        [] { Rewards().ShowReward(RewardType::UnLock, RewardGood::coin, 5, nullptr); });
    Frames(2);
    // The screen's middle is (640, 360) and y grows upwards. Slot 0 is centred at 640 - 400 = 240,
    // and the row is 360 - 47 + 30 = 343. A lone reward sits 2 higher, hence 345 further down.
    // Coins are read 60 to the right of the picture's centre.
    EXPECT_TRUE(Gold(At(240 + 60, 343)));
    EXPECT_TRUE(Blue(At(640, 343)));
    EXPECT_TRUE(Gold(At(1040 + 60, 343)));

    Continue();  // the action's reward comes next, in the middle
    Frames(2);
    EXPECT_TRUE(Gold(At(640 + 60, 345)));
    EXPECT_FALSE(Gold(At(240 + 60, 343)));

    Continue();
    Frames(2);
    EXPECT_FALSE(Gold(At(640 + 60, 345)));
    EXPECT_EQ(Coins(), 25);
}

class RewardWithoutPanelTest : public RewardTest {};

TEST_F(RewardWithoutPanelTest, RewardsAreGrantedAtOnceWhenTheTemplateCannotBeBuilt) {
    struct Case {
        const char* name;
        const char* file;  ///< null: no template at all
        const char* reported;
    };
    // The missing case has to come first, because the later cases leave their file in the folder.
    // One template then lacks the bar object, and the last has a bar with two RewardItem slots
    // instead of three.
    const Case cases[] = {
        {"missing", nullptr, "RewardPanel"},
        {"no bar", R"({"name":"RewardPanel","rect":{},"components":[{"type":"CanvasGroup"}],
                       "children":[{"name":"bk","rect":{},"components":[{"type":"Image"},{"type":"Button"}],
                         "children":[{"name":"rewardTxt","rect":{},"components":[{"type":"Text"}]},
                                     {"name":"Share","rect":{},"components":[{"type":"Button"}]}]}]})",
         "bar"},
        {"two slots", R"({"name":"RewardPanel","rect":{},"components":[{"type":"CanvasGroup"}],
                       "children":[{"name":"bk","rect":{},"components":[{"type":"Image"},{"type":"Button"}],
                         "children":[{"name":"rewardTxt","rect":{},"components":[{"type":"Text"}]},
                                     {"name":"Share","rect":{},"components":[{"type":"Button"}]}]},
                                   {"name":"bar","rect":{},"children":[
                                     {"name":"a","rect":{},"components":[{"type":"RewardItem"}]},
                                     {"name":"b","rect":{},"components":[{"type":"RewardItem"}]}]}]})",
         "three slots"},
    };
    // Replaces the fixture's roots with the temporary folder alone, so the shipped template cannot
    // be found in place of the broken one.
    core::SetAssetRoots({assets.path()});
    for (const Case& c : cases) {
        if (c.file) assets.Write("resources/RewardPanel.json", c.file);
        // A template loaded for an earlier case could otherwise be reused instead of the file just
        // written.
        core::Resources::ClearCache();
        const int coins = Coins();
        std::vector<std::string> order;
        Rewards().ShowReward(
            {RewardInfo(RewardType::Extra, RewardGood::coin, 10), RewardInfo(RewardType::Extra, RewardGood::gem, 1)},
            [&] { order.push_back("action"); });
        // The coins are there when ShowReward returns, with no continue. The balance carries over
        // between cases, so it is compared with the value taken just before; the gems are left to
        // add up to 3 x 1 = 3.
        EXPECT_EQ(Coins(), coins + 10) << c.name;
        EXPECT_EQ(order, std::vector<std::string>{"action"}) << c.name;
        EXPECT_TRUE(ErrorContains(c.reported)) << c.name;
        EXPECT_FALSE(Rewards().IsShowing()) << c.name;
        Frames(1);
    }
    EXPECT_EQ(Gems(), 3);
}

// The ratio is rounded to two decimals before it is compared with 1.78, which keeps 16:9 itself at
// 0: 1280 / 720 = 1.777... becomes 1.78. A width of 0 gives a ratio of 0 and therefore a match of
// 0.
TEST(RewardPanelMatchTest, WiderThanSixteenByNineMatchesHeight) {
    struct Case {
        int w, h;
        float match;
    };
    const Case cases[] = {
        {1280, 720, 0},  {1920, 1080, 0}, {1600, 900, 0},   // 16:9 rounds to 1.78, not above it
        {2340, 1080, 1}, {2000, 1000, 1}, {1785, 1000, 1},  // 1.785 rounds up to 1.79
        {1024, 768, 0},  {0, 720, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RewardPanelMatch(c.w, c.h), c.match) << c.w << "x" << c.h;
}

}  // namespace
