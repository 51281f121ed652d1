// The computer tanks' use of a held prop, of their active skill and of the wilderness zone: the
// steps the brain calls from its thinking.
#pragma once

#include <vector>

#include "game/battle/systems/AIUpdateSystem.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"

namespace physics {
class Collider;
}

// The brain spends what a tank holds as the player's buttons would: it writes the prop-skill
// components (the prop systems time and apply them) and releases the skill by SkillPutDown Up.
// Each step acts on the thinking tank only and keeps nothing between thinks.
class AIPropSkillUse {
public:
    enum class Situation { escape, follow, attack };

    // A shell flying within this many degrees of the tank's direction is coming at it.
    static constexpr float kShieldAngle = 10.0f;

    explicit AIPropSkillUse(Contexts& contexts);

    // Fills the brain's hooks with the steps of one instance that the hooks share.
    static void Fill(AIUpdateSystem::Hooks& hooks, Contexts& contexts);

    // After a decision: the held prop by situation (see UseProp), then the slot emptied unless it
    // holds a mine model that stays.
    void aiUseSkillEscape(GameEntity& tank) { UseProp(tank, Situation::escape); }
    void aiUseSkillFollow(GameEntity& tank) { UseProp(tank, Situation::follow); }
    void aiUseSkillAttack(GameEntity& tank) { UseProp(tank, Situation::attack); }
    // Heading for a health pick-up with a health model in the slot: heal now, empty the slot.
    void useHealthProp(GameEntity& tank);
    // Inside the follow window: speed-up at once, the dash with a clear line, the charged shot at
    // a target that stands or crawls.
    void followSkill(GameEntity& tank, GameEntity& target);
    // The shield against the nearest foreign shell on its way to the tank, unless it arrives
    // before the next think.
    void shield(GameEntity& tank);
    // Wilderness only: the tank against the zone, then the run for the next zone while the hold
    // phase ends.
    void setBattleAIStatus(GameEntity& tank);
    void AIInBattle(GameEntity& tank);

    // A random point within AIConfigure.Y of p (on the ground plane).
    [[nodiscard]] static core::Vector3 getNextBattlePosition(const GameEntity& tank, core::Vector3 p);

private:
    struct Shell {
        GameEntity* entity = nullptr;
        float distance = 0;
        core::Vector3 at;
    };

    void UseProp(GameEntity& tank, Situation situation);

    ecs::Group* battle_;
    std::vector<physics::Collider*> colliders_;
    std::vector<Shell> shellDic_;
};
