// The analytics object's event operations: the texts each one sends and the
// counters and markers some of them keep.
#include <chrono>

#include "game/services/GameAnalysticCtrl.h"

namespace {
// Builds the texts of the analytics events and passes them to Send, which turns the category into
// its name and hands three texts to the attached service, if there is one. Match durations are
// measured from the times set by UpdateStartGameTime and SetRevive, so those must run before the
// end-of-match events. Rewarded-video requests raise the day's counters first and then report the
// new values; the counters outlive the run only once OnCloseGame has saved them. Two of the match
// events also record a usage step through RecordFlow, which does not depend on the service.
const char* Flag(bool value) {
    return value ? "True" : "False";
}
}  // namespace

using L = GameAnalysticCtrl::Layer1;

// The cast cuts the fraction towards zero: 95.8 seconds gives 95, and -1.5 gives -1. A clock set
// back during a match can therefore produce a negative duration.
long long GameAnalysticCtrl::WholeSeconds(const save::DateTime& start, const save::DateTime& end) {
    return std::chrono::duration_cast<std::chrono::seconds>(end - start).count();
}

// The mark is passed on as given. Nothing here measures the time or stops a mark from being sent
// twice, so the caller has to do both.
void GameAnalysticCtrl::GA_GameTime(const std::string& time) {
    Send(L::GameTime, time);
}

// The home-screen events share one category and are told apart by the second text; the third stays
// empty unless there is a choice to report.
void GameAnalysticCtrl::GA_EditName() {
    Send(L::HomeScreen, "EditName");
}
void GameAnalysticCtrl::GA_Level() {
    Send(L::HomeScreen, "Level");
}
// The chosen setting travels unchanged as the third text, so its spelling is up to the caller.
void GameAnalysticCtrl::GA_SetBt(const std::string& choese) {
    Send(L::HomeScreen, "SetBtn", choese);
}
void GameAnalysticCtrl::GA_Task() {
    Send(L::HomeScreen, "Task");
}
void GameAnalysticCtrl::GA_Rank() {
    Send(L::HomeScreen, "RankBtn");
}
void GameAnalysticCtrl::GA_Achievement() {
    Send(L::HomeScreen, "AchievementBtn");
}
void GameAnalysticCtrl::GA_Skill() {
    Send(L::HomeScreen, "SkillBtn");
}
void GameAnalysticCtrl::GA_Turn() {
    Send(L::HomeScreen, "TurnBtn");
}
void GameAnalysticCtrl::GA_Upgrade() {
    Send(L::HomeScreen, "Upgrade");
}
void GameAnalysticCtrl::GA_IdleTDEnter() {
    Send(L::HomeScreen, "IdleZombie");
}

// Tank 7 bought is sent as "SkinBuy", "7", "True"; a purchase that did not go through ends in
// "False".
void GameAnalysticCtrl::GA_SkinBuys(int tankId, bool bought) {
    Send(L::SkinBuy, std::to_string(tankId), Flag(bought));
}
void GameAnalysticCtrl::GA_PlaychristmasModle() {
    Send(L::christmasModle, "Play");
}
// The level comes second and the skill third. GA_EndlessTimeSkill keeps the same layout and
// differs only in its category.
void GameAnalysticCtrl::GA_TimeLimitSkill(int level, const std::string& skill) {
    Send(L::TimeLimitSkill, std::to_string(level), skill);
}
void GameAnalysticCtrl::GA_EndlessTimeSkill(int level, const std::string& skill) {
    Send(L::EndlessTimeSkill, std::to_string(level), skill);
}

// Needs UpdateStartGameTime at the start of the match. A match begun at 12:00:00 and ended at
// 12:01:35 with 12 kills is sent as "TimeLimitTime", "95", "12".
void GameAnalysticCtrl::GA_TimeLimitTime(int killCount) {
    Send(L::TimeLimitTime, std::to_string(WholeSeconds(startGameTime, Now())), std::to_string(killCount));
}
void GameAnalysticCtrl::GA_EndlseeTime(int killCount) {
    Send(L::EndlessTime, std::to_string(WholeSeconds(startGameTime, Now())), std::to_string(killCount));
}
// Goes out under the category ChristmasTime, despite the different method name.
void GameAnalysticCtrl::GA_ThirdModleTime(int killCount) {
    Send(L::ChristmasTime, std::to_string(WholeSeconds(startGameTime, Now())), std::to_string(killCount));
}
// Counts from the last SetRevive, so play before the revive is left out. isRevive is not checked
// here: the caller picks between this and GA_TimeLimitTime.
void GameAnalysticCtrl::GA_TimelimitTimeRevive(int killCount) {
    Send(L::TimeLimitTimeRevive, std::to_string(WholeSeconds(startGameTimeRevive, Now())), std::to_string(killCount));
}
void GameAnalysticCtrl::GA_EndlessTimeRevive(int killCount) {
    Send(L::EndlessTimeRevive, std::to_string(WholeSeconds(startGameTimeRevive, Now())), std::to_string(killCount));
}
void GameAnalysticCtrl::GA_ChristmasRevive(int killCount) {
    Send(L::ChristmasRevive, std::to_string(WholeSeconds(startGameTimeRevive, Now())), std::to_string(killCount));
}

void GameAnalysticCtrl::GA_ReviveShow() {
    Send(L::ReviveScreen, "Show");
}
void GameAnalysticCtrl::GA_NoReviveWatchVedio(int killCount) {
    Send(L::ReviveScreen, "NoReviveWatchVideo", std::to_string(killCount));
}
void GameAnalysticCtrl::GA_ReviveWatchVedio(int killCount) {
    // Recorded ahead of the event and whether or not a service is attached.
    RecordFlow("g");
    Send(L::ReviveScreen, "ReviveWatchVideo", std::to_string(killCount));
}
void GameAnalysticCtrl::GA_SettlementScreen(const std::string& mode) {
    // The step is recorded for each settlement screen, whatever the mode; the mode appears only in
    // the event.
    RecordFlow("j");
    Send(L::SettlementScreen, "Show", mode);
}
void GameAnalysticCtrl::GA_HomeBtn() {
    Send(L::SettlementScreen, "HomeBtn");
}
void GameAnalysticCtrl::GA_RestartBtn() {
    Send(L::SettlementScreen, "RestartBtn");
}
void GameAnalysticCtrl::GA_SettlementUpgrade() {
    Send(L::SettlementScreen, "Upgrade");
}
void GameAnalysticCtrl::GA_ShareSettlement(int bestScore) {
    Send(L::ShareScene, "Settlement", std::to_string(bestScore));
}
void GameAnalysticCtrl::GA_ShareSkin(int bestScore) {
    Send(L::ShareScene, "Skin", std::to_string(bestScore));
}
// Shares the category of the video requests but raises no counter, so it can be sent without
// changing the day's totals.
void GameAnalysticCtrl::GA_UpFreeDetailAdVedioWatch(const std::string& kind) {
    Send(L::VideoWatchtime, "UpFreeDetailAdVedioWatch", kind);
}

// The argument count picks the overload: without arguments GA_Task reports the home-screen button,
// with two it reports a task and its level.
void GameAnalysticCtrl::GA_Task(int taskId, int taskLevel) {
    Send(L::Task, std::to_string(taskId), std::to_string(taskLevel));
}
// The number is joined to a fixed word, so level 5 is sent as "level5" and not as a bare number.
void GameAnalysticCtrl::GA_UpLevel(int level) {
    Send(L::UpLevel, "level" + std::to_string(level));
}
// The index is sent as passed, with no shift to a level counted from one.
void GameAnalysticCtrl::GA_TankUpgrade(int model, int levelIndex) {
    Send(L::TankUpgrade, std::to_string(model), std::to_string(levelIndex));
}
void GameAnalysticCtrl::GA_UpgradeSkill(const std::string& skill, int level) {
    Send(L::SkillUpgrade, skill, std::to_string(level));
}
void GameAnalysticCtrl::GA_IdleTDLevel(int level, bool isSuccess) {
    Send(L::IdleZombieLevel, std::to_string(level), Flag(isSuccess));
}

// ---- rewarded videos ----

void GameAnalysticCtrl::VideoRequest(const char* word, int GameAnalysticCtrl::*kindCounter) {
    // Raised before anything is sent, so the count reported below includes this request.
    ++rewardAd;
    // Placements without a counter of their own pass a null pointer and raise just the day's
    // total.
    if (kindCounter) ++(this->*kindCounter);
    Send(L::VideoWatchtime, word);
    GA_VideoWatchCount(rewardAd);
}

// VideoRequest has to come first, because it raises the counter sent next. With 4 requests today
// and 1 of them for a revive, this sends the request, then "5" for the total and "2" for revives.
void GameAnalysticCtrl::GA_ReviveVideoWatch() {
    VideoRequest("ReviveVideoWatch", &GameAnalysticCtrl::reviveRewardAd);
    GA_ReviveVideoWatch(reviveRewardAd);
}
// No counter of its own, so only the request and the day's total are reported.
void GameAnalysticCtrl::GA_InterVideoWatch() {
    VideoRequest("InterVideoWatch", nullptr);
}
void GameAnalysticCtrl::GA_GiftVideoWatch() {
    VideoRequest("GiftVideoWatch", &GameAnalysticCtrl::giftRewardAd);
    GA_GiftVideoWatch(giftRewardAd);
}
// Repeats the steps of VideoRequest because the tank number has to travel as the third text, which
// that helper does not take. The order is the same: raise both counters, then send.
void GameAnalysticCtrl::GA_DemoVideoWatch(int tankId) {
    ++rewardAd;
    ++demoRewardAd;
    Send(L::VideoWatchtime, "DemoVideoWatch", std::to_string(tankId));
    GA_VideoWatchCount(rewardAd);
    GA_DemoVideoWatchTotal(demoRewardAd);
}
void GameAnalysticCtrl::GA_GemVideoWatch() {
    VideoRequest("GemVideoWatch", &GameAnalysticCtrl::gemRewardAd);
    GA_GemVideoWatch(gemRewardAd);
}
// This and the other buffer, offline and upgrade requests differ only in their text; they add to
// the day's total alone.
void GameAnalysticCtrl::GA_CoinBufferVedioWatch() {
    VideoRequest("CoinBufferVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_GemBufferVedioWatch() {
    VideoRequest("GemBufferVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_ExpBufferVedioWatch() {
    VideoRequest("ExpBufferVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_OfflineVedioWatch() {
    VideoRequest("OfflineVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_UpdateRewardCoinVedioWatch() {
    VideoRequest("UpdateRewardCoinVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_UpdateSkillRewardCoinVedioWatch() {
    VideoRequest("UpdateSkillRewardCoinVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_UpdateReduceTimeVedioWatch() {
    VideoRequest("UpdateReduceTimeVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_MainWatchGemAdVedioWatch() {
    VideoRequest("MainWatchGemAdVedioWatch", nullptr);
}
void GameAnalysticCtrl::GA_UpFreeAdVedioWatch() {
    VideoRequest("UpFreeAdVedioWatch", nullptr);
}

// Only reports the number it is given. Calling it directly does not raise rewardAd, and the same
// holds for the other count senders below.
void GameAnalysticCtrl::GA_VideoWatchCount(int number) {
    Send(L::VideoWatchCount, std::to_string(number));
}
void GameAnalysticCtrl::GA_ReviveVideoWatch(int number) {
    Send(L::ReviveVideoWatch, std::to_string(number));
}
void GameAnalysticCtrl::GA_GiftVideoWatch(int number) {
    Send(L::GiftVideoWatch, std::to_string(number));
}
// Has its own name because GA_DemoVideoWatch with one int already takes a tank number.
void GameAnalysticCtrl::GA_DemoVideoWatchTotal(int number) {
    Send(L::DemoVideoWatch, std::to_string(number));
}
void GameAnalysticCtrl::GA_GemVideoWatch(int number) {
    Send(L::GemVideoWatch, std::to_string(number));
}

// Changes no counter. The word names the placement and the flag says whether a video was ready, so
// a gift video not yet ready is sent as "Videoloaded", "GiftVideoloaded", "False".
void GameAnalysticCtrl::VideoLoaded(const char* word, bool isload) {
    Send(L::Videoloaded, word, Flag(isload));
}

// Called when a screen asks whether this placement can play, so the number of events follows the
// number of questions, not of videos.
void GameAnalysticCtrl::GA_ReviveVideoloaded(bool isload) {
    VideoLoaded("ReviveVideoloaded", isload);
}
void GameAnalysticCtrl::GA_GiftVideoloaded(bool isload) {
    VideoLoaded("GiftVideoloaded", isload);
}
void GameAnalysticCtrl::GA_SettlementReviveVideoloaded(bool isload) {
    VideoLoaded("SettlementReviveVideoloaded", isload);
}
void GameAnalysticCtrl::GA_DemoVideoloaded(bool isload) {
    VideoLoaded("DemoVideoloaded", isload);
}
void GameAnalysticCtrl::GA_GemVideoloaded(bool isload) {
    VideoLoaded("GemVideoloaded", isload);
}
void GameAnalysticCtrl::GA_CoinBufferVideoloaded(bool isload) {
    VideoLoaded("CoinBufferVideoloaded", isload);
}
void GameAnalysticCtrl::GA_GemBufferVideoloaded(bool isload) {
    VideoLoaded("GemBufferVideoloaded", isload);
}
void GameAnalysticCtrl::GA_ExpBufferVideoloaded(bool isload) {
    VideoLoaded("ExpBufferVideoloaded", isload);
}
void GameAnalysticCtrl::GA_OfflineVideoloaded(bool isload) {
    VideoLoaded("OfflineVideoloaded", isload);
}
void GameAnalysticCtrl::GA_TankUpgradeVideoloaded(bool isload) {
    VideoLoaded("TankUpgradeVideoloaded", isload);
}
void GameAnalysticCtrl::GA_TankUpgradeReudceTimeVideoloaded(bool isload) {
    VideoLoaded("TankUpgradeReudceTimeVideoloaded", isload);
}
void GameAnalysticCtrl::GA_MainGemWatchAdVideoloaded(bool isload) {
    VideoLoaded("MainGemWatchAdVideoloaded", isload);
}
void GameAnalysticCtrl::GA_SkillUpgradeVideoloaded(bool isload) {
    VideoLoaded("SkillUpgradeVideoloaded", isload);
}
void GameAnalysticCtrl::GA_CheckInVideoloaded(bool isload) {
    VideoLoaded("CheckInVideoloaded", isload);
}
void GameAnalysticCtrl::GA_IdleTDSkill1Videoloaded(bool isload) {
    VideoLoaded("IdleTDSkill1Videoloaded", isload);
}
void GameAnalysticCtrl::GA_IdleTDSkill2Videoloaded(bool isload) {
    VideoLoaded("IdleTDSkill2Videoloaded", isload);
}
void GameAnalysticCtrl::GA_IdleTDTryTankPieceVideoloaded(bool isload) {
    VideoLoaded("IdleTDTryTankPieceVideoloaded", isload);
}

// ---- the advertising configuration ----

void GameAnalysticCtrl::GA_NetOk() {
    // The three configuration events share their first two texts, and the third tells the outcome.
    Send(L::Jx_AD, "Begin", "once_Internet_ok");
}
void GameAnalysticCtrl::GA_GetServersDateSuccess() {
    Send(L::Jx_AD, "Begin", "once_Server_success");
}
// Nothing here limits the event to one per run, whatever the text says; the caller decides how
// often it is sent.
void GameAnalysticCtrl::GA_GetServersDateFailed() {
    Send(L::Jx_AD, "Begin", "once_Server_failed");
}
