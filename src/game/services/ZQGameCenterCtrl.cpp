/*
 * Connects a game service's callbacks to methods that write each result to the log.
 * RegisterForGameCenter installs the handlers and GCAuthenticate drives the sign-in; neither
 * starts the other, so registration must have finished for a sign-in result to be heard. The
 * static service pointer is shared by both routines and is not owned here. OnDestroy takes the
 * handlers off again.
 */
#include "game/services/ZQGameCenterCtrl.h"

#include "platform/core/Log.h"

namespace {

void LogPlayer(const char* before, const GameCenterService& s) {
    core::Logger::Info(core::Str(before, "alias= ", s.alias(), " name= ", s.name(), " id= ", s.id()));
}

}  // namespace

core::Routine ZQGameCenterCtrl::RegisterForGameCenter() {
    co_await core::WaitSeconds{0.5f};
    // The pointer is read after the wait, so a service handed in during that half second is still
    // found.
    GameCenterService* s = service;
    if (!s) co_return;
    // The handlers capture this as a raw pointer, and each assignment replaces the handler another
    // listener had set.
    s->playerAuthenticated = [this](const std::string& status) { GCAuthentication(status); };
    s->scoreSubmitted = [this](const std::string& id, const std::string& e) { ScoreSubmitted(id, e); };
    s->achievementSubmitted = [this](const std::string& id, const std::string& e) { AchievementSubmitted(id, e); };
    s->achievementsReset = [this](const std::string& e) { AchivementsReset(e); };
    s->scoreFetched = [this](const std::string& id, long long score, const std::string& e) {
        MyScoreFetched(id, score, e);
    };
    registered_ = true;
}

core::Routine ZQGameCenterCtrl::GCAuthenticate() {
    co_await core::WaitSeconds{1.0f};
    // The service is fetched anew on each pass, so clearing it ends the loop. Authenticate is
    // called once per frame until the player is signed in or status() turns false.
    while (GameCenterService* s = service) {
        if (s->IsAuthenticated()) co_return;
        s->Authenticate();
        if (!s->status()) co_return;
        co_await core::NextFrame{};
    }
}

void ZQGameCenterCtrl::GCAuthentication(const std::string& status) {
    core::Logger::Info(core::Str("delegate call back status= ", status));
    if (service) LogPlayer("Before ", *service);
    // The player is logged now with "Before " and again a second later, which shows whether alias,
    // name or id changed after the callback.
    StartRoutine(CheckAttributes());
}

core::Routine ZQGameCenterCtrl::CheckAttributes() {
    co_await core::WaitSeconds{1.0f};
    if (service) LogPlayer("", *service);
}

void ZQGameCenterCtrl::ScoreSubmitted(const std::string& leaderboardId, const std::string& error) {
    core::Logger::Info(core::Str("score submitted with id ", leaderboardId, " and error= ", error));
}

void ZQGameCenterCtrl::AchievementSubmitted(const std::string& achId, const std::string& error) {
    core::Logger::Info(core::Str("achievement submitted with id ", achId, " and error= ", error));
}

void ZQGameCenterCtrl::AchivementsReset(const std::string& error) {
    core::Logger::Info(core::Str("Achievment reset with error= ", error));
}

void ZQGameCenterCtrl::MyScoreFetched(const std::string& leaderboardId, long long score, const std::string& error) {
    core::Logger::Info(core::Str("My score for leaderboardId= ", leaderboardId, " is ", score, " with error= ", error));
}

void ZQGameCenterCtrl::OnDestroy() {
    // The service outlives this listener: its events must not call into a destroyed one.
    if (!registered_ || !service) return;
    // The registered_ test above keeps a listener that installed nothing from removing handlers
    // set by another.
    service->playerAuthenticated = nullptr;
    service->scoreSubmitted = nullptr;
    service->achievementSubmitted = nullptr;
    service->achievementsReset = nullptr;
    service->scoreFetched = nullptr;
}
