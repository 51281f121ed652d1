// Place 53: AIUpdateSystem, the computer tanks' brain: staggered thinking, the delayed lock,
// escape and follow, lock upkeep and the trigger.
#pragma once

#include <functional>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"
#include "platform/ecs/Systems.h"

namespace core {
class GameObject;
}
namespace physics {
class Collider;
}

// Every pass, for each living, vulnerable computer tank (tower-defence pieces in that mode):
// while `TestCtrl::ai移动` is on it counts down to its next think and thinks (sense, score,
// choose an action and a target point, run the lock, escape and follow delays), then checks its
// lock every fourth count; while `TestCtrl::ai攻击` is on it presses or releases the trigger every
// third count while it holds a lock. A tank thinks once every `tick` + 1 passes. All brain state
// lives in the tank's components; the candidate lists here are scratch, refilled on each think.
class AIUpdateSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    // The brain's uses of held props, the active skill and the wilderness zone (AIPropSkillUse
    // fills them). Each runs inside a think, for the thinking tank; an empty one does nothing.
    struct Hooks {
        std::function<void(GameEntity& tank)> aiUseSkillEscape;  ///< after choosing to flee
        std::function<void(GameEntity& tank)> aiUseSkillFollow;  ///< after choosing to follow
        std::function<void(GameEntity& tank)> aiUseSkillAttack;  ///< after choosing a tank in range
        std::function<void(GameEntity& tank)> useHealthProp;     ///< heading for a health pick-up holding one
        std::function<void(GameEntity& tank, GameEntity& target)> followSkill;  ///< inside the follow window
        std::function<void(GameEntity& tank)> shield;                           ///< after the tank decision
        std::function<void(GameEntity& tank)> setBattleAIStatus;                ///< wilderness only, last
        std::function<void(GameEntity& tank)> AIInBattle;                       ///< wilderness only, after it
    };

    // One sensed candidate: the entity, its think value or distance, and the object the query
    // found it by (the entity's view).
    struct Candidate {
        GameEntity* entity = nullptr;
        float value = 0;
        core::GameObject* view = nullptr;
    };

    // The score bands: below kEscapeBelow a tank is a threat, above kFollowAbove a prey.
    static constexpr float kEscapeBelow = -0.1f;
    static constexpr float kFollowAbove = 1.0f;
    // Without a health emergency, a pick-up is wanted up to this share of full health.
    static constexpr float kTopUpShare = 0.8f;
    // The wander point lies this far from the player's tank.
    static constexpr float kWanderMin = 12.0f;
    static constexpr float kWanderMax = 35.0f;

    explicit AIUpdateSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

    // A point straight away from the threat, farther the closer it is.
    [[nodiscard]] static core::Vector3 getEscapePosition(core::Vector3 threat, core::Vector3 me);
    // The think value of `other` for `tank`: high for a near, weaker, lower-level tank.
    [[nodiscard]] static float ThinkAttack(const GameEntity& tank, const GameEntity& other);
    // Whether a wall (the scene mask) stands between the two points, seen 0.1 above the ground.
    [[nodiscard]] static bool hasObstacle(core::Vector3 from, core::Vector3 to);
    // Whether `tank` sees `other` past the bushes.
    [[nodiscard]] static bool Visible(const GameEntity& tank, const GameEntity& other);

    Hooks hooks;

    // The sorted candidates of the last think (tests read them).
    [[nodiscard]] const std::vector<Candidate>& tank1() const { return tank1_; }
    [[nodiscard]] const std::vector<Candidate>& blood1() const { return blood1_; }
    [[nodiscard]] const std::vector<Candidate>& exp1() const { return exp1_; }
    [[nodiscard]] const std::vector<Candidate>& airDrop1() const { return airDrop1_; }

private:
    void executeEntity(GameEntity& tank);
    void Sense(GameEntity& tank);
    void SenseTank(GameEntity& tank, GameEntity& other, core::GameObject* view);
    void SenseProp(GameEntity& tank, GameEntity& prop, core::GameObject* view);
    void Decide(GameEntity& tank);
    void EscapeAIAreaExecute(GameEntity& tank);
    void tankFireExecute(GameEntity& tank);
    [[nodiscard]] GameEntity* PlayerTank() const;
    [[nodiscard]] core::Vector3 getRandomPosition(const GameEntity& player) const;
    void delayedLockTargetTime(GameEntity& tank, GameEntity& target);
    void delayedEscapeTime(GameEntity& tank, const Candidate& threat);
    void delayedFollowTime(GameEntity& tank, GameEntity& target);
    static void resetDelayedLockTarget(GameEntity& tank);
    static void SetTargetPoint(GameEntity& tank, core::Vector3 point);
    void ClearCandidates();
    [[nodiscard]] bool Seen(const GameEntity* entity) const;

    Contexts& contexts_;
    ecs::Group* ais_ = nullptr;
    ecs::Group* tdAIs_ = nullptr;
    ecs::Group* tanksGroup_ = nullptr;
    ecs::Group* battleGroup_ = nullptr;

    std::vector<Candidate> tankEscape_, tankAttack_, tankFollow_, bloodDic_, expDic_, airDrop_;
    std::vector<Candidate> tank1_, blood1_, exp1_, airDrop1_;
    std::vector<physics::Collider*> colliders_;
    std::vector<GameEntity*> snapshot_;
    float distance_ = 0;
    float thinkValue_ = 0;
};
