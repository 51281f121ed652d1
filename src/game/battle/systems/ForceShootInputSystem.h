// Places 32 and 33: ForceShootInputSystem, the charged shot's charge, release and salvo, and
// AixuliFireSystem, the computer tanks' release after a drawn hold.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/battle/systems/SkillRows.h"
#include "game/ecs/GameEcs.h"
#include "platform/ecs/Collector.h"
#include "platform/ecs/Systems.h"

// The charged shot of every tank with a charged-shot input. With a magazine (BagCount at least 1)
// and the cooldown run out, a pass in which the skill is held (SkillPutDown Down, or the J key
// on the player's tank) and a shot is left counts one pass of charge; the first one slows the
// tank to slowSpeed percent, and four charge steps release by themselves. A release (Up, or J
// let go) picks the level by whole charge steps held (none below one step), gives back the speed
// taken, starts the cooldown of FPS x whole seconds and sets the skill back to None. Level n then
// fires n shots, one every second pass from the release pass on; level 3 alone costs one shot of
// the magazine, and never takes it below empty.
//
// The slow-down is kept per input: when the input goes while charging, or the tank is rebuilt
// (its skill back to none: the rebuild has reset the speed already), the charge and any salvo in
// flight end there.
class ForceShootInputSystem : public ecs::IExecuteSystem {
public:
    struct ChargeKey {
        bool held = false;  ///< J is down this frame
        bool up = false;    ///< J went up this frame
    };
    using ChargeKeyReader = std::function<ChargeKey()>;

    static constexpr int kMaxLevel = 3;

    // Reads the J key of the platform's input.
    explicit ForceShootInputSystem(Contexts& contexts);
    ForceShootInputSystem(Contexts& contexts, ChargeKeyReader reader);

    void Execute() override;

    // The charge level of `time` passes held with a step of `stepPasses`: 0 to 3.
    static int LevelOf(int time, float stepPasses);

private:
    struct Slowed {
        ecs::EntityHandle<InputEntity> input;
        ecs::EntityHandle<GameEntity> tank;
        float percent = 1;  ///< the speed factor before the charge
    };

    void Handle(GameEntity& tank, InputEntity& input, const SkillRow& row);
    void Salvo(GameEntity& tank, InputEntity& input);
    static void EndSalvo(GameEntity& tank, InputEntity& input);
    void Restore(GameEntity& tank, InputEntity& input);
    void EndRebuilt();
    void EndOrphaned();

    ecs::Group* tanks_;
    ecs::Group* inputs_;
    ChargeKeyReader readKey_;
    ChargeKey key_;
    std::unique_ptr<ecs::Collector> skillChanges_;  ///< SkillType added or replaced on a tank
    std::vector<Slowed> slowed_;
};

// A computer tank holding its charged shot draws how long to hold (2 to 4 charge steps, whole
// passes, at least one pass) once per hold and lets go when the charge reaches it; the release
// itself comes at place 32 of the next pass.
class AixuliFireSystem : public ecs::ReactiveSystem<InputEntity> {
public:
    explicit AixuliFireSystem(Contexts& contexts);

    // The hold range [first, second) for a charge step of `stepPasses`; never empty.
    static std::pair<int, int> HoldRange(float stepPasses);

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

private:
    ecs::Group* tanks_;
};
