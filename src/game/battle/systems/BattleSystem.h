// Place 89: BattleSystem, the wilderness brawl's shrinking safe zone, its once-a-second bite and
// the air-drop refreshes.
#pragma once

#include <array>
#include <vector>

#include "game/ecs/ComponentTypes.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"
#include "platform/ecs/Systems.h"

namespace physics {
class Collider;
}

// Only in the wilderness brawl. The zone entity (Battle) holds the stage and both circles; the
// air-drop controller (BattleAirDropctrl) paces the crates (BattleAirdrop). A stage holds
// (type 1: the warning at callTime, the next circle at buildSafeAreaTimep), shrinks (type 2) and
// ends (type 3); past the last stage the final circle stays and keeps biting.
class BattleSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    static constexpr float kStartLength = 282.8f;  ///< radius of the zone at match start
    static constexpr float kCrateTankRadius = 2.0f;
    static constexpr float kCrateAreaRadius = 7.0f;

    // The shrink in progress: radius lost per pass, both centres and both radii.
    struct Shrink {
        float speed = 0;
        core::Vector3 point;
        core::Vector3 willPoint;
        float length = 0;
        float willLength = 0;
    };

    explicit BattleSystem(Contexts& contexts);
    ~BattleSystem() override;
    BattleSystem(const BattleSystem&) = delete;
    BattleSystem& operator=(const BattleSystem&) = delete;

    void Initialize() override;
    void Execute() override;

    // Rebuild after a restart: true makes a fresh zone and a fresh air-drop controller, after
    // taking away the old controllers and the crates they dropped.
    void resetBattle(bool istrue);
    // The zone entity and the air-drop controller of a new match (wilderness only).
    void resetgas();

    // One shrink step of the working copy (the three rules).
    static void ShrinkStep(Shrink& s);
    // Radius lost per pass over a shrink of moveTime passes; a stage that does not move has 0.
    [[nodiscard]] static float ShrinkSpeed(float length, float willLength, float moveTime);

    [[nodiscard]] int time() const { return time_; }  ///< passes since the zone last bit
    [[nodiscard]] const Shrink& shrink() const { return shrink_; }

private:
    void AirDrops(GameEntity& ctrl);
    void CreateCrate();
    void Bite(GameEntity& zone);
    void Phase(GameEntity& zone);
    void setNextLength(GameEntity& zone);
    // Loads stage `index` into the zone; false when its row is missing (reported once a match).
    bool setData(GameEntity& zone, int index, bool add);
    [[nodiscard]] int LiveCrates();

    GameContext& game_;
    ecs::Group* battle_ = nullptr;  ///< Battle
    ecs::Group* tanks_ = nullptr;   ///< Tank, ID
    ecs::Group* ctrls_ = nullptr;   ///< BattleAirDropctrl
    ecs::Group* crates_ = nullptr;  ///< BattleAirdrop
    Shrink shrink_;
    int time_ = 0;  ///< runs on across matches and restarts
    std::vector<physics::Collider*> found_;
    std::vector<int> inside_;
    bool reportedStage_ = false;
};
