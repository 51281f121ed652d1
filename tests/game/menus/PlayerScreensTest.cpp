// The sign-in calendar, the player information with its heads, and the level
// rewards, opened on their shipped templates over a profile with a pinned clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/ProfileStore.h"
#include "game/data/RewardFixture.h"
#include "game/data/SaveKeys.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/HeadCtrl.h"
#include "game/menus/LevelRewardCtrl.h"
#include "game/menus/SignAwardCtrl.h"
#include "game/menus/SignAwardItemCtrl.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Extends the small tables with the rows these screens look up. The tests below compare against
// these texts and amounts, so a change here has to be followed there.
TankGameData Tables() {
    TankGameData d = profile_test::SmallTables();
    for (auto [id, english] : std::vector<std::pair<const char*, const char*>>{{"148", "Daily sign-in"},
                                                                               {"150", "Day X"},
                                                                               {"170", "Unlocks at level {0}"},
                                                                               {"172", "Opens at level {0}"},
                                                                               {"175", "Level {0}"},
                                                                               {"176", "Tank"},
                                                                               {"177", "Avatar"},
                                                                               {"214", "Weekly chest"},
                                                                               {"51", "Coins"},
                                                                               {"44", "Gems"},
                                                                               {"174", "Level up"},
                                                                               {"300", "Extra"}})
        d._TextConfig.push_back(reward_test::TitleRow(id, english));
    // Box 3 is the bonus box of the sign-in: 400 coins, 5 gems and 80 experience.
    d._BoxConfigs = profile_test::Rows<BoxConfig>({{"3", "400", "5", "80"}});
    // A 1 in the second column means the head starts locked, so 10003 to 10005 are locked and the
    // first two are free.
    d._LevelSkinConfigure = profile_test::Rows<LevelSkinConfigure>(
        {{"10001", "0"}, {"10002", "0"}, {"10003", "1"}, {"10004", "1"}, {"10005", "1"}});
    // The first column is the level, and a 1 in the second hides the row from the panel. The
    // fourth is the kind of reward and the last its value: 0 coins, 1 gems, 2 a tank by id, 3 a
    // head by id. So level 2 gives 600 coins and level 5 gives head 10003.
    d._LevelRewardConfig = profile_test::Rows<LevelRewardConfig>({{"2", "0", "1", "0", "600"},
                                                                  {"3", "1", "1", "1", "9"},  // not shown
                                                                  {"4", "0", "1", "1", "14"},
                                                                  {"5", "0", "1", "3", "10003"},
                                                                  {"9", "0", "1", "2", "2002"}});
    return d;
}

class PlayerScreensTest : public reward_test::RewardTest {
protected:
    PlayerScreensTest() {
        core::RegisterAnimationTypes();
        RegisterTextViewTypes();
        // The tables have to be in place before the systems started further down read them.
        UseTables(Tables());
        auto* canvas = core::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        core::GameObject::CreateWith<ui::RectTransform>("Panel", canvas->transform());
        core::GameObject::CreateWith<ui::RectTransform>("Tips", canvas->transform());
        Back();
        // The pinned date lies before June, so the dates set by NewMenuOn move the clock forward.
        At(2026, 5, 28, 9);
        // Called for its side effect: the first call creates the instance.
        MyAchievementData::Instance();
        PlayerInfoSystem::Instance().Init();
    }

    // Opens a panel by its resource path and runs one frame, so that work left for the first
    // update is done before a test looks. The result can be null, which is why tests assert on it
    // and print the first logged error.
    template <class T>
    T* Open(const char* path) {
        T* panel = PanelMgr::Instance().OpenPanel<T>(path);
        Frames(1);
        return panel;
    }
    static std::vector<ReciveStatuType> SignStates() {
        std::vector<ReciveStatuType> out;
        for (int d = 0; d < MyAchievementData::kSignDays; ++d) out.push_back(MyAchievementData::GetSignRecieveStatu(d));
        return out;
    }
    // A new menu scene on the given day: the panels are built again.
    void NewMenuOn(int day) {
        // The panels are destroyed at once rather than at the end of the frame, and before the
        // dictionary is cleared, since it is the way to find them. An entry whose panel is already
        // gone yields null and is skipped.
        for (auto& [name, panel] : PanelMgr::Instance().dict)
            if (PanelBase* p = panel.Get()) core::DestroyImmediate(p->gameObject());
        // With no entry left, the next Open has to build a new panel instead of showing the old
        // one again.
        PanelMgr::Instance().dict.clear();
        At(2026, 6, static_cast<unsigned>(day), 9);
    }
    // Goes through the button and not the handler, so the test takes the same path as a player's
    // tap.
    static void TapDay(SignAwardCtrl* panel, int d) { panel->signAwardItems[d]->button()->Press(); }

    tween::TweenEngine tweens;
};

using R = ReciveStatuType;

// ---- sign-in

TEST_F(PlayerScreensTest, EachCalendarDayOffersTheNextUnclaimedDayOnceAndSkipsNone) {
    // The first unclaimed day moves onto each date played, whatever the gap between
    // them; a day left unclaimed comes back on the next date.
    const struct {
        int date;     ///< of June 2026
        bool claim;   ///< tap the day and take it
        // Counted from 0, like the index into signAwardItems: the offer of calendar day 2 is 1.
        int offered;  ///< the day offered that date
        int coins;    ///< after the date
    } steps[] = {
        {1, true, 0, 50},   {2, false, 1, 50},  // day 2 (a tank) left for later
        {9, true, 1, 50},   {10, true, 2, 50},  // after a week away: still day 2, not day 9
        {11, true, 3, 130},
    };
    // Coins through the steps: 50 after day 1, unchanged while day 2 waits and when its tank is
    // taken, unchanged again on the 10th, whose day pays no coins, then 50 + 80 = 130 on the 11th.
    for (const auto& s : steps) {
        NewMenuOn(s.date);
        SignAwardCtrl* panel = Open<SignAwardCtrl>(SignAwardCtrl::kResource);
        ASSERT_NE(panel, nullptr) << (errors().empty() ? "" : errors().front());
        EXPECT_EQ(SignAwardCtrl::ClaimableDay(profile::LocalToday()), s.offered) << s.date;
        EXPECT_EQ(SignStates()[s.offered], R::Finished) << s.date;
        EXPECT_TRUE(panel->signAwardItems[s.offered]->Bg->gameObject()->activeSelf()) << s.date;
        if (s.claim) {
            TapDay(panel, s.offered);
            // The tap just opens the dialog; the day is claimed when the dialog closes.
            ASSERT_TRUE(panel->checkInGift->activeSelf());
            panel->closeBtn->Press();
            // Some rewards come through the pop-up and some are paid directly, so it is dismissed
            // only if it is up.
            if (Rewards().IsShowing()) Continue();
            EXPECT_FALSE(panel->checkInGift->activeSelf());
            EXPECT_EQ(SignStates()[s.offered], R::Recieved) << s.date;
            EXPECT_TRUE(panel->signAwardItems[s.offered]->Guo->gameObject()->activeSelf());
        }
        // Checked on the skipped date too, where opening the calendar alone must not pay.
        EXPECT_EQ(Coins(), s.coins) << s.date;
    }
    // Five dates were played but four days claimed, so four are received. The other three stay
    // DontFinish, because a day turns Finished only when it is offered.
    EXPECT_EQ(SignStates(), (std::vector<R>{R::Recieved, R::Recieved, R::Recieved, R::Recieved, R::DontFinish,
                                            R::DontFinish, R::DontFinish}));
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value()) << "day 2's tank";
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), 30);
    EXPECT_TRUE(Values().Load<bool>(savekeys::kIsShowSigned, false));
}

TEST_F(PlayerScreensTest, ASecondClaimOnTheSameDayIsRefusedAndTheNextDayIsClaimable) {
    NewMenuOn(1);
    SignAwardCtrl* panel = Open<SignAwardCtrl>(SignAwardCtrl::kResource);
    TapDay(panel, 0);
    panel->closeBtn->Press();
    EXPECT_EQ(Coins(), 50);

    // The same panel: a tap is ignored; a stray claim (the dialog's other close) pays nothing.
    TapDay(panel, 0);
    // The day is already received, so its tap must not open the dialog again.
    EXPECT_FALSE(panel->checkInGift->activeSelf());
    // The second close button leads to a claim as well. The panel still remembers day 0 from the
    // first tap, so the claim itself has to refuse a day that was already paid.
    panel->giftCloseBtn->Press();
    EXPECT_EQ(Coins(), 50);

    // A later menu the same day, after a restart: nothing is claimable.
    Restart();
    NewMenuOn(1);
    // Restart drops what was held in memory, so the player information is started again before a
    // panel reads it.
    PlayerInfoSystem::Instance().Init();
    panel = Open<SignAwardCtrl>(SignAwardCtrl::kResource);
    // -1 means that no day can be claimed today.
    EXPECT_EQ(SignAwardCtrl::ClaimableDay(profile::LocalToday()), -1);
    for (int d = 0; d < 7; ++d) EXPECT_FALSE(panel->signAwardItems[d]->Bg->gameObject()->activeSelf()) << d;
    // Sets the chosen day by hand and calls the close handler directly, which skips the tap and
    // its check. Day index 1 is not yet offered, so the claim has to be refused by the day's
    // state: no tank, and the state stays DontFinish.
    panel->_dayId = 1;
    panel->OnGiftCloseClick();
    EXPECT_EQ(SignStates()[1], R::DontFinish);
    EXPECT_EQ(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value(), false);

    NewMenuOn(2);
    panel = Open<SignAwardCtrl>(SignAwardCtrl::kResource);
    EXPECT_EQ(SignAwardCtrl::ClaimableDay(profile::LocalToday()), 1);
}

TEST_F(PlayerScreensTest, AFinishedCalendarDatesNoDayAgain) {
    for (int d = 0; d < 7; ++d) MyAchievementData::SetSignRecieveStatu(d, R::Recieved);
    // Day index 6 is the last one. Its whole record is compared, so a new date written into it
    // would show up even if the state stayed the same.
    const SignAward before = MyAchievementData::GetSignAward(6);
    SignAwardCtrl::SetDateTime(profile::LocalToday());
    EXPECT_EQ(MyAchievementData::GetSignAward(6), before);
    EXPECT_EQ(SignAwardCtrl::ClaimableDay(profile::LocalToday()), -1);
}

TEST_F(PlayerScreensTest, TheBonusBoxPaysThenClaimsTheDayAndAnEmptyBoxStillClaimsIt) {
    NewMenuOn(1);
    SignAwardCtrl* panel = Open<SignAwardCtrl>(SignAwardCtrl::kResource);
    TapDay(panel, 0);
    // Stands in for a video watched to the end by calling the success handler directly.
    panel->OnVideoBtClickSuccess();
    ASSERT_TRUE(Rewards().IsShowing());
    // The day is marked received after the box's pop-up is dismissed, so in between it still reads
    // Finished.
    EXPECT_EQ(SignStates()[0], R::Finished) << "the day waits for the pop-up";
    Continue();
    // The box's 400 coins come on top of the day's own 50; the bonus does not replace the daily
    // reward.
    EXPECT_EQ(Coins(), 400 + 50);
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), 5);
    EXPECT_EQ(PlayerInfoSystem::playerExp.Value(), 80);
    EXPECT_EQ(SignStates()[0], R::Recieved);

    TankGameData empty = Tables();
    // Amounts of 0 are left out of the bonus, so a box of zeros gives an empty list and there is
    // no pop-up to wait for.
    empty._BoxConfigs = profile_test::Rows<BoxConfig>({{"3", "0", "0", "0"}});
    UseTables(empty);
    EXPECT_TRUE(SignAwardCtrl::BonusBox().empty());
    NewMenuOn(2);
    panel = Open<SignAwardCtrl>(SignAwardCtrl::kResource);
    TapDay(panel, 1);
    panel->OnVideoBtClickSuccess();
    // Since no box pop-up will be dismissed, the claim has to happen right inside the success
    // handler. Otherwise the day would stay Finished.
    EXPECT_EQ(SignStates()[1], R::Recieved) << "claimed without a pop-up of nothing";
    EXPECT_FALSE(panel->checkInGift->activeSelf());
    ASSERT_TRUE(Rewards().IsShowing()) << "the day's tank comes through the pop-up";
    Continue();
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value());
}

TEST_F(PlayerScreensTest, TheCalendarShowsItsTitleAndDayLabels) {
    SignAwardCtrl* panel = Open<SignAwardCtrl>(SignAwardCtrl::kResource);
    EXPECT_EQ(panel->signinTxt->text, "Daily sign-in");
    ASSERT_EQ(panel->dayTxts.size(), 7u);
    // The label comes from the text "Day X", with the X replaced by the index plus one.
    EXPECT_EQ(panel->dayTxts[0]->text, "Day 1");
    EXPECT_EQ(panel->dayTxts[6]->text, "Day 7");
    EXPECT_EQ(panel->signAwardItems[0]->awardText->text, "50");
    // A coin day shows its amount, a tank day shows the tank's name.
    EXPECT_EQ(panel->signAwardItems[1]->awardText->text, "Vexor");
    EXPECT_FALSE(panel->GetBtn->interactable);
}

// ---- player information and heads

TEST(HeadLockTest, LockedHeadsNameTheirUnlockLevel) {
    // Needs no profile, so it runs without the fixture. Head 10005 is locked but no level opens
    // it, hence kNoLevel; the panel names the weekly chest for it instead of a level.
    EXPECT_EQ(HeadCtrl::LockLevels(), (std::map<int, int>{{10003, 5}, {10004, 15}, {10005, HeadCtrl::kNoLevel}}));
}

TEST_F(PlayerScreensTest, SelectingAHeadShowsItsLockOrAppliesIt) {
    HeadCtrl* panel = Open<HeadCtrl>(HeadCtrl::kResource);
    ASSERT_NE(panel, nullptr) << (errors().empty() ? "" : errors().front());
    core::Transform* bar = panel->headBar->transform();
    const struct {
        int child;
        bool useShown;
        const char* hint;
    } cases[] = {
        {2, false, "Unlocks at level 5"},
        {3, false, "Unlocks at level 15"},
        {4, false, "Weekly chest"},
        {1, true, ""},
    };
    for (const auto& c : cases) {
        // Switching the toggle on is what selects the head, so no separate call is made.
        bar->GetChild(c.child)->gameObject()->GetComponent<ui::Toggle>()->SetIsOn(true);
        // The heads stand in the bar in id order from 10001, so child 2 is head 10003.
        EXPECT_EQ(panel->selectID, 10001 + c.child);
        EXPECT_EQ(panel->useBt->gameObject()->activeSelf(), c.useShown) << c.child;
        EXPECT_EQ(panel->lockTxt->text, c.hint) << c.child;
        // The shade and the use button exclude each other: a shaded head can't be applied.
        EXPECT_EQ(bar->GetChild(c.child)->Find("bk/shadow")->gameObject()->activeSelf(), !c.useShown) << c.child;
    }
    // Applies the head chosen last in the loop, child 1 or 10002. The free head therefore has to
    // stay the last case.
    panel->useBt->Press();
    EXPECT_EQ(PlayerInfoSystem::MyHeadSp.Value(), "UI/head/10002");
    EXPECT_EQ(panel->headImg->sprite, "UI/head/10002");
    EXPECT_EQ(Values().Load<std::string>(savekeys::kMyHeadSp, ""), "UI/head/10002");

    // A head unlocked while the panel is hidden loses its shade at the next showing.
    panel->Hide();
    PlayerInfoSystem::Instance().UnLockHeadSkin(10003);
    // The hidden panel is shown again rather than rebuilt, so the pointer to its bar stays valid
    // and the shades have to be refreshed on showing.
    Open<HeadCtrl>(HeadCtrl::kResource);
    EXPECT_FALSE(bar->GetChild(2)->Find("bk/shadow")->gameObject()->activeSelf());
}

TEST_F(PlayerScreensTest, ANameEditIsCleanedBoundedAndSavedAtOnce) {
    HeadCtrl* panel = Open<HeadCtrl>(HeadCtrl::kResource);
    ui::InputField* field = panel->nameInputFile.Get();
    ASSERT_NE(field, nullptr);
    // Tabs and line breaks are dropped. The long name has 18 characters and is cut to 16, counted
    // as characters and not as bytes, so none is split. The bytes ff and fe can't occur in UTF-8
    // and are removed. That literal is written in two parts because the b of "byte" would
    // otherwise be read as one more hex digit of the escape.
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"Ace", "Ace"},
        {"Tab\tand\nline", "Tabandline"},
        {"坦克王者之战坦克王者之战坦克王者之战", "坦克王者之战坦克王者之战坦克王者"},
        {std::string("bad\xff\xfe") + "byte", "badbyte"},
    };
    for (const auto& c : cases) {
        // Raising the event directly passes the raw text on, so the cleaning tested is the panel's
        // and not the field's.
        field->onValueChanged.Invoke(c.typed);  // what the field hands over, raw
        EXPECT_EQ(PlayerInfoSystem::MyName.Value(), c.kept) << c.typed;
        // Read back from the store with no closing or saving step in between, so each edit has to
        // be written at once.
        EXPECT_EQ(Values().Load<std::string>(savekeys::kMyName, ""), c.kept) << c.typed;
        EXPECT_EQ(field->text(), c.kept) << "the field shows what was kept";
    }
}

// A need of 0 would divide by zero; here it counts as a full bar, even with 0 experience. Above
// the need the fill stops at 1, while the text keeps the real numbers, as in "150/100".
TEST_F(PlayerScreensTest, LevelAndExperienceFollowTheProfileAndAZeroNeedShowsFull) {
    HeadCtrl* panel = Open<HeadCtrl>(HeadCtrl::kResource);
    const struct {
        int exp, need;
        float fill;
    } cases[] = {{0, 0, 1.0f}, {30, 0, 1.0f}, {50, 100, 0.5f}, {150, 100, 1.0f}, {0, 100, 0.0f}};
    for (const auto& c : cases) {
        // UpdateExp receives the experience alone and reads the need from this static, so the need
        // has to be set first.
        PlayerInfoSystem::playerCurrentFillExp = c.need;
        panel->UpdateExp(c.exp);
        EXPECT_FLOAT_EQ(panel->expFillImg->GetFillAmount(), c.fill) << c.exp << "/" << c.need;
        EXPECT_EQ(panel->expTxt->text, std::to_string(c.exp) + "/" + std::to_string(c.need));
    }
    // No panel method is called here: the label follows the value by itself.
    PlayerInfoSystem::playerLevel.SetValue(7);
    EXPECT_EQ(panel->levelTxt->text, "7");
}

// ---- level rewards

TEST_F(PlayerScreensTest, ClaimingOneRewardKeepsTheRedPointWhileAnotherIsUntaken) {
    // At level 5 the rewards of levels 2, 4 and 5 are reached and that of level 9 is not.
    PlayerInfoSystem::playerLevel.SetValue(5);
    // The states are set through the game's event: unGet is reached but untaken, Get is already
    // taken.
    GameEvent::eventUpdateLevelRewardItemState.Raise(2, ItemState::unGet);
    GameEvent::eventUpdateLevelRewardItemState.Raise(4, ItemState::Get);
    GameEvent::eventUpdateLevelRewardItemState.Raise(5, ItemState::unGet);
    LevelRewardCtrl* panel = Open<LevelRewardCtrl>(LevelRewardCtrl::kResource);
    ASSERT_NE(panel, nullptr) << (errors().empty() ? "" : errors().front());
    // The table has five rows, and the one for level 3 is marked as not shown. A wrong count must
    // end the test, because fixed indexes are used below.
    ASSERT_EQ(panel->items.size(), 4u) << "levels 2, 4, 5 and 9";
    // Counts the reached levels, not the taken ones: 2, 4 and 5 out of four shown.
    EXPECT_EQ(panel->downLableTxt->text, "3/4");
    EXPECT_TRUE(panel->tipImg->gameObject()->activeSelf());

    // Finds a part of an item by its path. Find's result is used unchecked, so a path missing from
    // the template would crash the test instead of failing it.
    auto part = [&](int i, const char* path) { return panel->items[i]->transform()->Find(path)->gameObject(); };
    const struct {
        int item;
        bool shade, taken, claimable;
        const char* label;
        const char* value;
    } looks[] = {
        {0, false, false, true, "Level 2", "Coins x600"},
        {1, false, true, false, "Level 4", "Gems x14"},
        {2, false, false, true, "Level 5", "Avatar"},
        {3, true, false, false, "Opens at level 9", "Tank"},
    };
    for (const auto& l : looks) {
        EXPECT_EQ(part(l.item, "shadow")->activeSelf(), l.shade) << l.item;
        EXPECT_EQ(part(l.item, "getImg")->activeSelf(), l.taken) << l.item;
        EXPECT_EQ(panel->items[l.item]->GetComponent<ui::Button>()->interactable, l.claimable) << l.item;
        // The item has two label objects, one for reached levels and one for those still ahead, so
        // the one to read depends on the shade.
        const char* label = l.shade ? "levelLable/notArriveTxt" : "levelLable/arriveTxt";
        EXPECT_EQ(part(l.item, label)->GetComponent<ui::Text>()->text, l.label) << l.item;
        EXPECT_EQ(part(l.item, "value/Text")->GetComponent<ui::Text>()->text, l.value) << l.item;
    }
    for (std::size_t i = 1; i < panel->items.size(); ++i) {
        // The cast gives null if the transform is not a RectTransform; the assert below stops the
        // test before such a pointer is used.
        auto* here = dynamic_cast<ui::RectTransform*>(panel->items[i]->transform());
        auto* before = dynamic_cast<ui::RectTransform*>(panel->items[i - 1]->transform());
        ASSERT_TRUE(here && before);
        EXPECT_EQ(here->parent(), before->parent());
        // Items are laid out by code at a fixed step of 230 along x, and the same parent makes
        // their positions comparable.
        EXPECT_FLOAT_EQ(here->anchoredPosition().x - before->anchoredPosition().x, 230.0f) << i;
        EXPECT_TRUE(panel->items[i]->activeInHierarchy()) << i;
    }
    // The arrow points on to the next item, so the last one has none.
    EXPECT_FALSE(part(3, "arrow")->activeSelf());
    EXPECT_TRUE(part(2, "arrow")->activeSelf());

    panel->items[0]->GetComponent<ui::Button>()->Press();
    ASSERT_TRUE(Rewards().IsShowing());
    // The reward is marked as taken while the pop-up is still open, not after it is dismissed.
    // That is what makes the second claim below fail.
    EXPECT_EQ(LevelRewardCtrl::StateOf(2), ItemState::Get);
    EXPECT_TRUE(panel->tipImg->gameObject()->activeSelf()) << "level 5 is still untaken";
    panel->items[0]->GetComponent<ui::Button>()->Press();  // disabled now; and a forced claim is refused
    // Row 0 of the configuration is level 2, the reward just taken. Calling the handler directly
    // gets past the disabled button, so the state check has to hold on its own.
    panel->OnItemClick(panel->items[0].Get(), MyInfoData::getLevelRewardConfigure()[0]);
    Continue();
    // 600 and not 1200: the reward was paid once, and no second pop-up is waiting behind the
    // first.
    EXPECT_EQ(Coins(), 600);
    EXPECT_FALSE(Rewards().IsShowing());

    panel->items[2]->GetComponent<ui::Button>()->Press();
    Continue();
    // The map holds true for a locked head, so false means that 10003 is now open.
    EXPECT_FALSE(PlayerInfoSystem::Instance().headSkinState.at(10003)) << "the head reward unlocks the head";
    // Levels 2, 4 and 5 are taken and level 9 is not reached, so nothing is left to claim and the
    // red point goes out.
    EXPECT_FALSE(panel->tipImg->gameObject()->activeSelf());
    EXPECT_TRUE(part(2, "getImg")->activeSelf());

    // The states must come from the store now, so this shows that both claims were saved when they
    // were made.
    Restart();
    PlayerInfoSystem::Instance().Init();
    EXPECT_EQ(LevelRewardCtrl::StateOf(2), ItemState::Get);
    EXPECT_EQ(LevelRewardCtrl::StateOf(5), ItemState::Get);
    EXPECT_FALSE(LevelRewardCtrl::AnyClaimable());
}

TEST_F(PlayerScreensTest, TheInformationPanelOpensTheLevelRewards) {
    HeadCtrl* panel = Open<HeadCtrl>(HeadCtrl::kResource);
    panel->openLevelRewardBt->Press();
    // Gives the panel opened by the button one frame before it is looked up.
    Frames(1);
    EXPECT_NE(PanelMgr::GetPage<LevelRewardCtrl>(), nullptr);
}

}  // namespace
