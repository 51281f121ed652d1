// The buy-tank panel of the tower-defence scene as shipped, opened by raising the tank
// card's event: the gem price and its default, buying with gems, short gems, the trial
// by video, and the backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MenuScreenTest.h"
#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/RewardRegistration.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameEvent.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/BuyTankPanel.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/PlatformFactory.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace {

// The tests load the battle scene, find the panel in it and open it by raising an event with a
// tank id, since the panel reads its price and target from that id. They then press its buttons
// and compare three kinds of result: the stored profile (gems, ownership, trial time), the panel's
// own visibility, and the events it sent, which the fixture's listeners collect in vectors. Gem
// count, game mode and prompt hook are global, so each test sets the gems it depends on and the
// destructor puts the mode and hook back.
constexpr int kNoRowTank = 8001;  ///< a tank the gem price table has no row for

class BuyTankPanelTest : public MenuScreenTest {
protected:
    BuyTankPanelTest() : MenuScreenTest(true) {
        // scene 6 is the whole tower-defence field, so it needs the battle's types too
        physics::RegisterTypes();
        nav::RegisterTypes();
        RegisterBattleSystemTypes();
        GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::TD;
        GameEvent::onBuyTankPiece.AddListener(this, [this](int id) { bought.push_back(id); });
        GameEvent::onTryPlayTank.AddListener(this, [this](int id) { tried.push_back(id); });
        // A tip is stored as its id, a bar and its argument, so one string comparison checks both
        // parts.
        GameEvent::showTip.AddListener(
            this, [this](const std::string& id, const std::string& arg) { tips.push_back(id + "|" + arg); });
        // The game mode and the listeners are in place before the load, so objects that start up
        // with the scene already see tower defence and nothing they raise is missed.
        engine->LoadScene(6);
        Frames(1);
        panel = core::FindObjectOfType<BuyTankPanel>(true);
    }
    ~BuyTankPanelTest() override {
        // The events are global and outlive the fixture, while the listeners capture this and
        // write to its vectors. Left registered, the next raise would write into destroyed memory.
        GameEvent::onBuyTankPiece.RemoveListener(this);
        GameEvent::onTryPlayTank.RemoveListener(this);
        GameEvent::showTip.RemoveListener(this);
        // The scene's objects go while the tween engine member still exists, because members are
        // destroyed after this body has run.
        engine->DestroyAllObjects();
        NetWork::isShowShadow = false;
        // A test may leave a prompt here that refers to one of its local vectors, so it must not
        // survive into the next test.
        MainMenuUICtrl::notEnoughPrompt = nullptr;
        GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::Endless;
    }

    [[nodiscard]] bool Open() const { return panel && panel->gameObject()->activeSelf() && panel->isShow; }
    // Sets an exact balance in two steps: the whole current count is spent, then the wanted amount
    // is added. With 40 gems held, SetGems(99) spends 40 and adds 99.
    static void SetGems(int gems) {
        GlobalPersistanceData::CostGem(GlobalPersistanceData::GetGemCount());
        GlobalPersistanceData::AddGem(gems);
    }
    static bool Owned(int id) { return GlobalPersistanceData::GetTankCommodity(id).Owned.Value(); }

    tween::TweenEngine tweens;
    std::vector<std::string> tips;
    std::vector<int> bought, tried;
    BuyTankPanel* panel = nullptr;
};

TEST_F(BuyTankPanelTest, PriceComesFromTheTableOrIs300) {
    const std::pair<int, int> cases[] = {{1001, 100}, {3005, 300}, {7007, 580}, {kNoRowTank, 300}, {0, 300}};
    for (const auto& [tank, price] : cases) EXPECT_EQ(BuyTankPanel::PriceOf(tank), price) << tank;
    // The price is spoiled in a copy of the tables, so the object the game data pointed to before
    // stays as it was. "12x" must give the default 300, not the 12 that a lenient number parser
    // would read from its start.
    auto tables = std::make_shared<TankGameData>(*MyInfoData::gameData());
    tables->_tankGemPriceConfigs.front().price = "12x";  // tank 1001
    MyInfoData::SetGameData(tables);
    EXPECT_EQ(BuyTankPanel::PriceOf(1001), 300);
}

TEST_F(BuyTankPanelTest, HiddenUntilACardRaisesItsEventAndASecondRaiseIsIgnored) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Open());
    EXPECT_EQ(panel->tryTxt.Get()->text, MainMenuUICtrl::getContentTxt("111"));
    EXPECT_EQ(panel->des.Get()->text, MainMenuUICtrl::getContentTxt("336"));
    GameEvent::showBuyTankPiecePanel.Raise(kNoRowTank);
    EXPECT_TRUE(Open());
    EXPECT_EQ(panel->buyTxt.Get()->text, "300");
    // Tank 1001 costs 100, so a panel that took the second raise would show 100. Finding the first
    // tank and 300 still there proves the open panel kept its target.
    GameEvent::showBuyTankPiecePanel.Raise(1001);
    EXPECT_EQ(panel->selectTankId, kNoRowTank);
    EXPECT_EQ(panel->costValue, 300);
    panel->bgBtn.Get()->Press();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Owned(kNoRowTank));
    EXPECT_TRUE(bought.empty());
}

TEST_F(BuyTankPanelTest, ExactlyThePriceInGemsBuysTheTankForGood) {
    ASSERT_NE(panel, nullptr);
    SetGems(100);
    GameEvent::showBuyTankPiecePanel.Raise(1001);
    ASSERT_EQ(panel->buyTxt.Get()->text, "100");
    // Lines logged while the panel was opening are dropped, so the cost line searched for below
    // can only come from the purchase.
    events.clear();
    panel->buyBtn.Get()->Press();
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), 0);
    EXPECT_TRUE(Owned(1001));
    EXPECT_FALSE(Open());
    EXPECT_EQ(bought, std::vector<int>{1001});
    EXPECT_TRUE(RewardManager::Instance().IsShowing());  // the unlock is shown
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "gt_cost_coins lev=1 coin_type=钻石 method=购买坦克 coin_num=100 coin_left=0"),
              events.end());
}

TEST_F(BuyTankPanelTest, ShortGemsChangeNothingAndSayWhy) {
    struct Case {
        const char* what;
        bool prompt;  ///< the not-enough prompt is there
    };
    // Both passes hold 99 gems against a price of 100. With the prompt hook set, the refusal goes
    // there and no tip is raised; without it, tip 41 is raised instead.
    for (const Case c : {Case{"prompt", true}, Case{"toast", false}}) {
        SCOPED_TRACE(c.what);
        std::vector<CostType> prompts;
        tips.clear();
        MainMenuUICtrl::notEnoughPrompt = nullptr;
        if (c.prompt) MainMenuUICtrl::notEnoughPrompt = [&prompts](CostType t) { prompts.push_back(t); };
        SetGems(99);
        GameEvent::showBuyTankPiecePanel.Raise(1001);
        panel->OnBuyBtnClick();
        EXPECT_EQ(GlobalPersistanceData::GetGemCount(), 99);
        EXPECT_FALSE(Owned(1001));
        EXPECT_TRUE(Open());
        EXPECT_TRUE(bought.empty());
        EXPECT_EQ(prompts, c.prompt ? std::vector<CostType>{CostType::Gem} : std::vector<CostType>{});
        EXPECT_EQ(tips, c.prompt ? std::vector<std::string>{} : std::vector<std::string>{"41|"});
        // An open panel ignores a new raise, so it is closed here to let the next pass open it
        // afresh.
        panel->Hide();
    }
}

TEST_F(BuyTankPanelTest, TheTrialLendsTheTankOnlyAfterAWatchedVideo) {
    ASSERT_NE(panel, nullptr);
    core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
    struct Case {
        const char* what;
        bool watched;
    };
    // The skipped video comes first because a granted trial stays in the profile and would spoil
    // the checks for "not lent". That pass leaves the panel open, so the second raise is ignored,
    // which is harmless as it names the same tank.
    for (const Case c : {Case{"skipped", false}, Case{"watched", true}}) {
        SCOPED_TRACE(c.what);
        GameEvent::showBuyTankPiecePanel.Raise(kNoRowTank);
        panel->tryBtn.Get()->Press();
        EXPECT_EQ(GameAnalysticCtrl::Instance().videoId, 18);
        // The token exists once the button has asked for a video, and the outcome is reported with
        // it. Zero means no video is pending, hence the assertion before it is used.
        const std::uint64_t token = IAP_Ad::PendingToken();
        ASSERT_NE(token, 0u);
        if (c.watched)
            IAP_Ad::ADPlaySuccess(token);
        else
            IAP_Ad::ADPlayFailed(token);
        const bool lent = GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic().count(kNoRowTank) > 0;
        EXPECT_EQ(lent, c.watched);
        EXPECT_EQ(profile::Values().Exists(savekeys::kIdleTDTankTryPlayRemainTime), c.watched);
        EXPECT_EQ(GlobalPersistanceData::GetTankCommodity(kNoRowTank).isTryPlay, c.watched);
        EXPECT_EQ(tried, c.watched ? std::vector<int>{kNoRowTank} : std::vector<int>{});
        EXPECT_EQ(Open(), !c.watched);
        EXPECT_FALSE(Owned(kNoRowTank));
    }
}

}  // namespace
