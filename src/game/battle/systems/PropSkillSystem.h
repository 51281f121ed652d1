// Place 88: PropSkillSystem, the prop timers of grass patches, mines and tank buffs.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Every pass, in order: grass patches count down by a replace (their bush listens) and are
// flagged at 0; laid mines count down in place and go off at 0 (MineCtrl::Bomb on the view);
// brambles, rapid fire and petrification count down in place and end at 0 (rapid fire also
// takes its buff back, so the next pass restores the base interval).
class PropSkillSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    explicit PropSkillSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

private:
    GameContext& game_;
    ecs::Group* grass_ = nullptr;       ///< GrassP + ViewObject + HoldOnTime
    ecs::Group* mines_ = nullptr;       ///< Mine + ViewObject + HoldOnTime
    ecs::Group* brambles_ = nullptr;    ///< Tank + BramblesPropSkill
    ecs::Group* moreAttack_ = nullptr;  ///< Tank + MoreAttackPropSkill
    ecs::Group* petrified_ = nullptr;   ///< Tank + BattlePetrifaction
};
