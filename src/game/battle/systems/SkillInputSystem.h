// Place 31: SkillInputSystem, the speed-up, shield and dash skills started on release and timed by
// their cooldown.
#pragma once

#include <memory>
#include <vector>

#include "game/battle/systems/SkillRows.h"
#include "game/ecs/GameEcs.h"
#include "platform/ecs/Collector.h"
#include "platform/ecs/Systems.h"

// For each tank and each skill input with its ID, the input's kind picks the skill. A release
// (SkillPutDown Up) with the cooldown run out starts the skill and a cooldown of FPS x whole
// seconds; every pass counts it down, and the effect ends inside that count: the speed bonus at
// FPS x trunc(cd - time) exactly, the shield from there on, the dash once cd x FPS - time x FPS
// reaches the count (or earlier by its length, places 34 and 35).
//
// What a skill applied is kept per input, so it is taken back exactly once and only what was
// given: when its time is up, when the input goes (the tank chose another skill, or the match
// left), and when the tank is rebuilt (its skill goes back to none; the rebuild has reset its
// speed already, so only the shield and the dash are left to end).
class SkillInputSystem : public ecs::IExecuteSystem {
public:
    explicit SkillInputSystem(Contexts& contexts);

    void Execute() override;

private:
    struct Applied {
        ecs::EntityHandle<InputEntity> input;
        ecs::EntityHandle<GameEntity> tank;
        float addSpeed = 0;  ///< the speed bonus given and not yet taken back
        bool speedUp = false;
        bool shield = false;
        bool dash = false;
    };

    void Handle(GameEntity& tank, InputEntity& input, const SkillRow& row);
    Applied& Record(GameEntity& tank, InputEntity& input);
    void EndRebuilt();
    void EndOrphaned();
    static void TakeBack(GameEntity& tank, Applied& applied, bool speedWasReset);

    ecs::Group* tanks_;
    ecs::Group* inputs_;
    std::unique_ptr<ecs::Collector> skillChanges_;  ///< SkillType added or replaced on a tank
    std::vector<Applied> applied_;
};
