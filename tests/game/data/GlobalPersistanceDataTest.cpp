/*
 * Checks how the player's profile is read from the saved values, which defaults replace absent or
 * damaged ones, and which changes are written back. Most tests follow one order: Restart, write
 * raw values under their keys, then touch GlobalPersistanceData, which loads them. Values written
 * after that load are not what these tests are about, so the order matters when adding cases.
 * Saved values survive a Restart, which lets a test check that a change lasts, but also means that
 * leftovers must be deleted or overwritten between cases.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/ProfileFixture.h"
#include "game/data/ProfileStore.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "platform/core/Device.h"

namespace {

using profile_test::ProfileTest;
using GPD = GlobalPersistanceData;

// Adds nothing to the shared fixture; it gives these tests their own suite name. Values(), Keys(),
// Restart(), the clock and the log helpers come from the base.
class GlobalPersistanceDataTest : public ProfileTest {};

// Compares whole key sets, so a key that is written too early fails just as a missing one does. A
// new value that is saved during loading has to be added to the list.
TEST_F(GlobalPersistanceDataTest, FreshInstallWritesExactlyTheLoadTimeKeys) {
    // The first access loads the profile and writes the keys expected below.
    GPD& p = GPD::Instance();
    std::set<std::string> expected = {
        "reviveVideo",          "gameCount",          "VideoGemTime",       "VideoCoinTime",
        "healthPropsModle",     "grassPropsModle",    "bramblesPropsModle", "minePropsModle",
        "MoreAttackPropsModle", "MidModleUnLock",     "HightModleUnLock",   "SFXVolume",
        "UseLeftHanded",        "JoinHomeScreentime", "TankMeshShow",       "VFXType"};
    EXPECT_EQ(Keys(), expected);

    // The defaults behind those keys, and those still absent.
    EXPECT_EQ(GPD::GetCoinCount(), 0);
    EXPECT_EQ(GPD::GetGemCount(), 0);
    EXPECT_EQ(GPD::MyCurrentTankID.Value(), 1003);
    ASSERT_EQ(p.AllTanks.size(), 3u);
    // Of the three tanks, 1003 must be owned and the other two must not.
    for (const auto& [id, tank] : p.AllTanks) EXPECT_EQ(tank->Owned.Value(), id == 1003) << id;
    EXPECT_EQ(GPD::GetSkillLevel(SkillTypeEnum::Charge), 1);
    EXPECT_FLOAT_EQ(p.SFXVolume(), 1.0f);
    EXPECT_TRUE(p.HightModleUnLock());
    EXPECT_FALSE(p.MidModleUnLock());
    EXPECT_EQ(p.healthPropsModle(), "num1");
    EXPECT_EQ(GPD::idleTDLevel(), 1);
    EXPECT_EQ(GPD::idleTDWave(), 1);
    EXPECT_EQ(p.getTankMeshShow(), TankMeshShadowEnum::low);  // from the quality defaults
    EXPECT_EQ(p.getVFXType(), VFXEnum::medium);
    EXPECT_EQ(p.getTankFree(2001).free.Value(), 3);

    // The achievement data and the player information add their own.
    MyAchievementData::Instance();
    // The second group of keys appears only after these two have started. The final comparison
    // also proves that the reads of defaults in between saved nothing.
    PlayerInfoSystem::Instance().Init();
    for (const auto& keys : MyAchievementData::kKeys) {
        expected.insert(keys.buttonStatus);
        expected.insert(keys.tip);
    }
    expected.insert({"SignAwardList", "MyName"});
    EXPECT_EQ(Keys(), expected);
}

// A cost equal to the balance succeeds and leaves 0, while 49 against 50 is refused and stays 49.
// A cost of 0 succeeds without changing anything.
TEST_F(GlobalPersistanceDataTest, SpendingIsAllOrNothing) {
    struct Case {
        int balance, cost;
        bool ok;
        int left;
    };
    const Case cases[] = {{50, 50, true, 0}, {49, 50, false, 49}, {0, 1, false, 0}, {10, 0, true, 10}};
    for (const Case& c : cases) {
        Restart();
        // Sets the balances before the profile is used again, so that the load picks them up.
        Values().Save("MyCoin", c.balance);
        Values().Save("MyGem", c.balance);
        EXPECT_EQ(GPD::CostCoin(c.cost), c.ok) << c.balance << " - " << c.cost;
        EXPECT_EQ(GPD::GetCoinCount(), c.left);
        // Checks the saved number as well as the one in memory. The fallback -1 tells an absent
        // key from a balance of 0.
        EXPECT_EQ(Values().Load<int>("MyCoin", -1), c.left);
        EXPECT_EQ(GPD::CostGem(c.cost), c.ok);
        EXPECT_EQ(GPD::GetGemCount(), c.left);
    }
}

TEST_F(GlobalPersistanceDataTest, CoinIncomeFeedsTheAchievementCounterAndTheTip) {
    std::vector<std::string> tips;
    // Replaces the hook that shows a tip with one that records the names.
    GPD::showAchievementTip = [&](std::string_view name) { tips.emplace_back(name); };
    GPD::AddCoin(120);
    GPD::AddCoin(30);
    EXPECT_EQ(GPD::GetCoinCount(), 150);
    // The counter adds up income, 120 + 30 = 150, and is saved under its own key.
    EXPECT_EQ(MyAchievementData::Instance().MyReciveCoinCount().Value(), 150);
    EXPECT_EQ(Values().Load<int>("MyReciveCoinCount", 0), 150);
    // One tip is raised per income, so two calls give the same name twice; the name means
    // "accumulate coins".
    EXPECT_EQ(tips, (std::vector<std::string>{"积累金币", "积累金币"}));
    GPD::AddGem(7);
    EXPECT_EQ(Values().Load<int>("MyGem", 0), 7);
    // Gems have no part in the coin counter, which stays at 150.
    EXPECT_EQ(MyAchievementData::Instance().MyReciveCoinCount().Value(), 150);
}

TEST_F(GlobalPersistanceDataTest, SelectedTankMustBeAKnownTank) {
    struct Case {
        const char* name;
        std::function<void()> store;
        int selected;
    };
    // The text "2001" is refused although its digits name a known tank: the saved type has to be a
    // number. Each unusable value falls back to tank 1003.
    const Case cases[] = {
        {"a table tank", [] { Values().Save("SelectedTank", 2001); }, 2001},
        {"no such tank", [] { Values().Save("SelectedTank", 9999); }, 1003},
        {"not a number", [] { Values().Save("SelectedTank", "2001"); }, 1003},
        {"absent", [] {}, 1003},
    };
    for (const Case& c : cases) {
        Restart();
        // Removes what the previous case saved, without which the absent case would still find a
        // value.
        Values().Delete("SelectedTank");
        c.store();
        // MyCurrentTankID is static, so the instance is requested first to make sure that the
        // saved value has been loaded.
        GPD::Instance();
        EXPECT_EQ(GPD::MyCurrentTankID.Value(), c.selected) << c.name;
    }
    // Selecting a tank that is not listed changes and saves nothing.
    GPD::SetMyCurrentTankID(2001);
    // Removes the key after a valid selection, so that its absence below proves that the refused
    // selection did not save.
    Values().Delete("SelectedTank");
    GPD::SetMyCurrentTankID(4242);
    EXPECT_EQ(GPD::MyCurrentTankID.Value(), 2001);
    EXPECT_FALSE(Values().Exists("SelectedTank"));
}

TEST_F(GlobalPersistanceDataTest, OwnershipMergesTheSavedMapWithTheTable) {
    // Saved: the start tank, and an owned tank the table has since dropped.
    Values().Save("AllTanks", std::vector<std::pair<int, bool>>{{1003, true}, {7001, true}});
    GPD& p = GPD::Instance();
    std::vector<std::pair<int, bool>> seen;
    for (const auto& [id, tank] : p.AllTanks) seen.emplace_back(id, tank->Owned.Value());
    // Saved tanks come first and in their saved order, then the table's remaining tanks as not
    // owned. Tank 7001 stays owned although the table does not list it, so a player does not lose
    // a tank that was dropped.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1003, true}, {7001, true}, {2001, false}, {3001, false}}));
    EXPECT_EQ(GPD::Instance().AllTanks.size(), 4u);

    // Each unlock is news for the offline earnings, also after the offline scene took the last.
    for (int id : {2001, 8001}) {  // 8001: not listed anywhere, added as owned
        // Clears the flag before each unlock; otherwise the first unlock would make the check pass
        // for the second as well.
        OfflineRewardMgr::isGetNewTank.SetValue(false);
        GPD::UnlockTank(id);
        EXPECT_TRUE(OfflineRewardMgr::isGetNewTank.Value()) << id;
    }
    EXPECT_TRUE(p.AllTanks.Find(8001)->Owned.Value());
    EXPECT_TRUE(TankUpgradeManager::isShowPoint.Value());

    Restart();
    GPD& again = GPD::Instance();
    // Tank 8001 is in no table, so finding it here shows that unlocking saved it.
    for (int id : {1003, 7001, 2001, 8001}) EXPECT_TRUE(again.AllTanks.Find(id)->Owned.Value()) << id;
    EXPECT_FALSE(again.AllTanks.Find(3001)->Owned.Value());
}

TEST_F(GlobalPersistanceDataTest, LanguageComesFromTheSystemUntilThePlayerPicks) {
    struct Case {
        core::SystemLanguage system;
        Language expected;
    };
    const Case cases[] = {{core::SystemLanguage::French, Language::French},
                          {core::SystemLanguage::Chinese, Language::CNSimple},
                          {core::SystemLanguage::ChineseTraditional, Language::CNTrad},
                          {core::SystemLanguage::Vietnamese, Language::English},
                          {core::SystemLanguage::Turkish, Language::English},
                          {core::SystemLanguage::Unknown, Language::English}};
    // The device is shared beyond this test, so its language is kept here and put back at the end.
    const core::LanguageInfo original{core::CurrentDevice().Language(), core::CurrentDevice().LanguageTag()};
    for (const Case& c : cases) {
        Restart();
        core::CurrentDevice().SetLanguage({c.system, "xx"});
        EXPECT_EQ(GPD::CurrentLanguage(), c.expected) << static_cast<int>(c.system);
        // Reading the language must not save it. A saved value would count as the player's choice,
        // and later changes of the system language would no longer take effect.
        EXPECT_FALSE(Values().Exists("Language"));
    }

    std::vector<Language> raised;
    struct Listener {
    } listener;
    // The address of the listener object serves as the key for removal. The callback refers to a
    // local list, so it has to be removed before the test ends.
    GPD::CurrentLanguageChangeEvent.AddListener(&listener, [&](Language l) { raised.push_back(l); });
    // The system language differs from the language picked next, so the check after the restart
    // can tell the two sources apart.
    core::CurrentDevice().SetLanguage({core::SystemLanguage::French, "fr"});
    GPD::SetCurrentLanguage(Language::English);
    EXPECT_EQ(raised, std::vector<Language>{Language::English});
    Restart();
    EXPECT_EQ(GPD::CurrentLanguage(), Language::English);  // the saved pick wins over French
    GPD::CurrentLanguageChangeEvent.RemoveListener(&listener);
    core::CurrentDevice().SetLanguage(original);
}

// Covers values of the wrong type, such as a text for coins, and values of a plausible type but
// out of range, such as a skill level of 11 or -5 gems. In both cases the default is used and the
// error log has to name the key.
TEST_F(GlobalPersistanceDataTest, ADamagedValueReadsAsItsDefault) {
    struct Case {
        const char* key;
        std::function<void()> store;
        std::function<bool()> isDefault;
    };
    // Asks for the instance on each call instead of keeping a reference, because Restart runs
    // between the cases.
    const auto p = []() -> GPD& { return GPD::Instance(); };
    const Case cases[] = {
        {"MyCoin", [] { Values().Save("MyCoin", "many"); }, [] { return GPD::GetCoinCount() == 0; }},
        {"MyGem", [] { Values().Save("MyGem", -5); }, [] { return GPD::GetGemCount() == 0; }},
        {"Charge", [] { Values().Save("Charge", 11); }, [] { return GPD::GetSkillLevel(SkillTypeEnum::Charge) == 1; }},
        {"reviveVideo", [] { Values().Save("reviveVideo", 42); },
         [&] { return p().reviveVideo() == ReviveType::normal; }},
        {"SFXVolume", [] { Values().Save("SFXVolume", 7.5f); }, [&] { return p().SFXVolume() == 1.0f; }},
        {"TankMeshShow", [] { Values().Save("TankMeshShow", 9); },
         [&] { return p().getTankMeshShow() == TankMeshShadowEnum::low; }},
        {"VFXType", [] { Values().Save("VFXType", true); }, [&] { return p().getVFXType() == VFXEnum::medium; }},
        {"healthPropsModle", [] { Values().Save("healthPropsModle", "num99"); },
         [&] { return p().healthPropsModle() == "num1"; }},
        {"VideoCoinTime", [] { Values().Save("VideoCoinTime", "soon"); }, [&] { return p().videoCoinTime() == 0.0; }},
        {"idleTDLevel", [] { Values().Save("idleTDLevel", 0); }, [] { return GPD::idleTDLevel() == 1; }},
        {"idleTDWave", [] { Values().Save("idleTDWave", -2); }, [] { return GPD::idleTDWave() == 1; }},
        {"AllTanks", [] { Values().Save("AllTanks", "all of them"); },
         [&] { return p().AllTanks.size() == 3 && p().AllTanks.Find(1003)->Owned.Value(); }},
        {"Language", [] { Values().Save("Language", 99); },
         [] { return GPD::CurrentLanguage() == LanguageFromSystem(core::CurrentDevice().Language()); }},
        {"TotalWatchedAdTimes", [] { Values().Save("TotalWatchedAdTimes", 1.5); },
         [] { return GPD::totalWatchedAdTimes() == 0; }},
    };
    for (const Case& c : cases) {
        Restart();
        // Clears the damaged value of the previous case, so that one faulty key is loaded at a
        // time.
        Values().DeleteAll();
        c.store();
        GPD::Instance();
        EXPECT_TRUE(c.isDefault()) << c.key;
        EXPECT_TRUE(ErrorContains(c.key)) << c.key << " was not reported";
    }
    // A usable prop key is kept.
    Restart();
    // Guards against a check that is too strict: a valid key other than the default must be kept.
    Values().Save("healthPropsModle", "num2");
    EXPECT_EQ(GPD::Instance().healthPropsModle(), "num2");
}

TEST_F(GlobalPersistanceDataTest, AnInterruptedReviveVideoLoadsAsNotCompleted) {
    struct Case {
        ReviveType stored, loaded;
    };
    // Whatever stage was saved, apart from normal, loads as clickNotDone; this includes clickDone.
    const Case cases[] = {{ReviveType::normal, ReviveType::normal},
                          {ReviveType::click, ReviveType::clickNotDone},
                          {ReviveType::videoFront, ReviveType::clickNotDone},
                          {ReviveType::clickDone, ReviveType::clickNotDone}};
    for (const Case& c : cases) {
        Restart();
        Values().Save("reviveVideo", c.stored);
        EXPECT_EQ(GPD::Instance().reviveVideo(), c.loaded);
        // The corrected state is also written back, so the old stage is no longer in the save. The
        // fallback none would reveal an absent key.
        EXPECT_EQ(Values().Load<ReviveType>("reviveVideo", ReviveType::none), c.loaded);
    }
}

TEST_F(GlobalPersistanceDataTest, BoostsCountVideosFromTheFirstOne) {
    // Never started: no boost, and no time used (not a span from the smallest time).
    EXPECT_EQ(GPD::watchDoubleDamageSkillCount(), 0);
    EXPECT_EQ(GPD::doubleDamageSkillStartTime(), GPD::kNoBoostStart);
    EXPECT_EQ(GPD::GetDoubleDamageUseTime(), 0);

    // The first video sets the start time and counts as 1.
    GPD::SetDoubleDamageSkillStartTime();
    const std::int64_t start = GPD::doubleDamageSkillStartTime();
    clock.Advance(90.0);
    // A second video 90 seconds later raises the count to 2 but leaves the start alone, so the
    // used time is 90 and not 0.
    GPD::SetDoubleDamageSkillStartTime();
    EXPECT_EQ(GPD::watchDoubleDamageSkillCount(), 2);
    EXPECT_EQ(GPD::doubleDamageSkillStartTime(), start);
    EXPECT_EQ(GPD::GetDoubleDamageUseTime(), 90);

    // Switching the boost off ends the series. The next video, 10 seconds later, sets a new start,
    // so the used time is 0 again.
    GPD::OnDoubleDamageSkillOff();
    clock.Advance(10.0);
    GPD::SetDoubleDamageSkillStartTime();
    EXPECT_EQ(GPD::GetDoubleDamageUseTime(), 0);
    EXPECT_GT(GPD::doubleDamageSkillStartTime(), start);
    // The coin twin is untouched.
    EXPECT_EQ(GPD::watchDoubleCoinSkillCount(), 0);

    Restart();
    // The count is 1 and not 3, which shows that switching off reset it and that the new count was
    // saved.
    EXPECT_EQ(GPD::watchDoubleDamageSkillCount(), 1);
}

TEST_F(GlobalPersistanceDataTest, TrialStartsKeepStoredEntries) {
    // Puts an entry into the save before the first access. The calls below must add to this map
    // and not replace it.
    Values().Save("idleTDTankTryPlayRemainTime", std::map<int, std::int64_t>{{2001, 5}});
    GPD::SetIdleTDTankTryPlayRemainTime(3001);
    GPD::RemoveTryPlayRemainTime(4444);  // nothing there: still saved
    const auto stored = Values().Load<std::map<int, std::int64_t>>("idleTDTankTryPlayRemainTime", {});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at(2001), 5);
    // Compares for equality, so the clock must not move between the start of the trial and this
    // check.
    EXPECT_EQ(stored.at(3001), profile::NowTicks());
}

TEST_F(GlobalPersistanceDataTest, SkillsStopAtLevelTen) {
    // Starts one step below the limit: the first upgrade reaches 10, and the second must change
    // nothing.
    Values().Save("Shield", 9);
    auto& shield = *GPD::Instance().SkillDataDict.at(SkillTypeEnum::Shield);
    shield.UpGradeLevel();
    EXPECT_EQ(Values().Load<int>("Shield", 0), 10);
    shield.UpGradeLevel();
    EXPECT_EQ(shield.SkillLevel.Value(), 10);
    // The log line says that skills cannot go beyond level 10.
    EXPECT_TRUE(Logged("技能不可以超过10级"));
}

// These two values are kept in the preferences and not among the profile's saved values. Calling
// with an argument writes, and calling without one reads.
TEST_F(GlobalPersistanceDataTest, RatingValuesLiveInThePreferences) {
    EXPECT_FALSE(GPD::IsRate());
    EXPECT_EQ(GPD::LastShowRateTime(), 0);
    GPD::IsRate(true);
    GPD::LastShowRateTime(1'780'000'000);
    EXPECT_TRUE(GPD::IsRate());
    EXPECT_EQ(GPD::LastShowRateTime(), 1'780'000'000);
    EXPECT_FALSE(Values().Exists("IsRate"));
    // Writes a text that is not a number; reading it has to give 0, the same as for a time that
    // was never set.
    save::Shared().Prefs().SetString("LastShowRateTime", "yesterday");
    EXPECT_EQ(GPD::LastShowRateTime(), 0);
}

}  // namespace
