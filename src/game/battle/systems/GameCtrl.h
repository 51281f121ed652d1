// The match runner: the persistent object that owns the system list, runs it once a frame while
// the match runs, and carries out restart, revive and the ways out of a match.
#pragma once

#include <memory>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Systems.h"

class Contexts;
class GameEntity;
namespace ecs {
class Group;
}

class GameCtrl : public core::Behaviour {
public:
    // The runner of this run: empty until the first init, cleared when its object goes.
    static inline core::Ref<GameCtrl> instance;
    // The bonus the player's next tank starts with: 0 none, 1 health × 1.5, 2 attack × 1.5.
    // MyInfoData::addTankEntityBasicData reads it and puts it back to 0 once a tank has taken it.
    static int freeUp;
    // The countdown on show, if any; one at a time.
    static inline core::Ref<core::GameObject> timmingGo;

    // Starts a match: called once per scene start by the arena set-up and the tower-defence
    // scene, after which the caller creates its entities.
    static void init();

    void OnCreate() override;   ///< listeners, the system list, the groups
    void OnUpdate() override;   ///< one pass: execute, then cleanup, while running
    void OnDestroy() override;  ///< listeners off, tear-down

    void setGameStatus(bool start);
    void noHealth(bool state);
    void GameOver(GameOverOperationType operation);
    void resetFunc();
    // The restart's sweep: everything of the ended match but the map and the camera, the pick-up
    // pacers back to a new map's start, the pool back to what the loading made.
    void ClearLeftovers();
    core::Routine waitResetPool();  ///< MatchPool::Restart at the end of the restart's frame
    void revive(GameEntity* tank);
    core::Routine waitSetTankInfo(ecs::EntityHandle<GameEntity> tank, int level, int exp);
    core::Routine waitDestoryEntities(int index);
    static void Timming(TimingState state);
    void playBkMusic();
    void _playBkMusic();
    void _GuidanceCreatDestination();  ///< the tutorial's "make the destination" step
    static void Fit();
    // Fit's rule: the match of a width-or-height scaler on a screen of that size.
    [[nodiscard]] static float FitMatch(int screenWidth, int screenHeight);

    [[nodiscard]] bool canRevice() const { return _canRevive; }
    void canRevice(bool value) { _canRevive = value; }

    bool running = true;                   ///< while set the list runs each frame
    std::unique_ptr<ecs::Feature> system;  ///< "system": one LogicSystem over ctx
    Contexts* ctx = nullptr;
    // All-of groups of one component each; `tanks` and `tanksGroup` are the same group.
    ecs::Group* tanks = nullptr;
    ecs::Group* tanksGroup = nullptr;
    ecs::Group* tanksCharacter = nullptr;
    ecs::Group* shellGroup = nullptr;
    ecs::Group* gasCtrlGroup = nullptr;
    ecs::Group* propCtrlGroup = nullptr;
    ecs::Group* expCtrlGroup = nullptr;
    ecs::Group* mexpCtrlGroup = nullptr;
    ecs::Group* maxExpCtrlGroup = nullptr;

private:
    bool _canRevive = true;
};

void RegisterGameCtrlType();
