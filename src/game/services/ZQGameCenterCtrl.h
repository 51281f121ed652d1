// ZQGameCenterCtrl: the listener for the platform's game service (leaderboards and
// achievements). Nothing starts its routines; without a service they do nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

// The game-service package as the listener reaches it. The desktop carries none;
// a phone build or a test hands one in through ZQGameCenterCtrl::service.
class GameCenterService {
public:
    virtual ~GameCenterService() = default;
    virtual std::string alias() const = 0;
    virtual std::string name() const = 0;
    virtual std::string id() const = 0;
    virtual bool status() const = 0;  ///< still trying
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate() = 0;

    std::function<void(const std::string& status)> playerAuthenticated;
    std::function<void(const std::string& leaderboardId, const std::string& error)> scoreSubmitted;
    std::function<void(const std::string& achievementId, const std::string& error)> achievementSubmitted;
    std::function<void(const std::string& error)> achievementsReset;
    std::function<void(const std::string& leaderboardId, long long score, const std::string& error)> scoreFetched;
};

class ZQGameCenterCtrl : public core::Behaviour {
public:
    static inline GameCenterService* service = nullptr;

    core::Routine GCAuthenticate();
    core::Routine RegisterForGameCenter();
    core::Routine CheckAttributes();

    void GCAuthentication(const std::string& status);
    void ScoreSubmitted(const std::string& leaderboardId, const std::string& error);
    void AchievementSubmitted(const std::string& achId, const std::string& error);
    void AchivementsReset(const std::string& error);
    void MyScoreFetched(const std::string& leaderboardId, long long score, const std::string& error);

    void OnDestroy() override;

private:
    bool registered_ = false;
};
