// The prop timers.
#include "game/battle/systems/PropSkillSystem.h"

#include "game/battle/views/MineCtrl.h"
#include "platform/core/GameObject.h"

// Counts down the timers of grass patches, mines and tank buffs by one unit per Execute.
// Initialize fetches five entity groups, and Execute walks them in a fixed order, acting on a
// timer once it reaches zero. The brambles, rapid fire and petrification times are in ticks as
// PropUse writes them, so the loops here settle how many passes those effects last.
PropSkillSystem::PropSkillSystem(Contexts& contexts) : game_(contexts.game()) {}

void PropSkillSystem::Initialize() {
    grass_ = &game_.GetGroup(
        GameMatcher::AllOf({GameMatcher::GrassP(), GameMatcher::ViewObject(), GameMatcher::HoldOnTime()}));
    mines_ = &game_.GetGroup(
        GameMatcher::AllOf({GameMatcher::Mine(), GameMatcher::ViewObject(), GameMatcher::HoldOnTime()}));
    brambles_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::BramblesPropSkill()}));
    moreAttack_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::MoreAttackPropSkill()}));
    petrified_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::BattlePetrifaction()}));
}

void PropSkillSystem::Execute() {
    // One pointer stands for all five groups because Initialize sets them together, so an Execute
    // that runs first fetches them itself.
    if (!grass_) Initialize();
    for (GameEntity* patch : grass_->GetEntities<GameEntity>()) {
        // A patch at 3 goes to 2, 1, 0 and is flagged on the third pass; a fractional 2.5 also
        // ends on the third, at -0.5.
        const float left = patch->holdOnTime().value - 1.0f;
        patch->ReplaceHoldOnTime(left);
        if (left <= 0.0f) patch->isDestroy(true);
    }
    for (GameEntity* mine : mines_->GetEntities<GameEntity>()) {
        float& left = mine->mutableHoldOnTime().value;
        left -= 1.0f;
        if (left > 0.0f) continue;
        core::GameObject* view = mine->viewObject().viewObject.Get();
        MineCtrl* ctrl = view ? view->GetComponent<MineCtrl>() : nullptr;
        if (ctrl) {
            ctrl->Bomb();
        } else {
            // A mine without its behaviour still goes, quietly, rather than lying there forever.
            mine->isDestroy(true);
        }
    }
    for (GameEntity* tank : brambles_->GetEntities<GameEntity>()) {
        BramblesPropSkillComponent& skill = tank->mutableBramblesPropSkill();
        // A buff that is present but switched off keeps its remaining time.
        if (!skill.isOn) continue;
        skill.holdOnTime -= 1.0f;
        if (skill.holdOnTime <= 0.0f) tank->RemoveBramblesPropSkill();
    }
    for (GameEntity* tank : moreAttack_->GetEntities<GameEntity>()) {
        MoreAttackPropSkillComponent& skill = tank->mutableMoreAttackPropSkill();
        if (!skill.isOn) continue;
        skill.holdOnTime -= 1.0f;
        if (skill.holdOnTime > 0.0f) continue;
        // The base interval comes from the MoreAttackSpeed component if there is one, else from
        // the tank's AttackSpeed, and is 0 with neither.
        const float base = tank->hasMoreAttackSpeed() ? tank->moreAttackSpeed().AttackSpeed
                           : tank->hasAttackSpeed()   ? tank->attackSpeed().attackSpeed
                                                      : 0.0f;
        tank->ReplaceMoreAttackSpeed(base, 0.0f);
        tank->RemoveMoreAttackPropSkill();
    }
    for (GameEntity* tank : petrified_->GetEntities<GameEntity>()) {
        // Petrification has no on switch and counts in whole passes, so a time of 0 is removed the
        // first time it is visited.
        int& left = tank->mutableBattlePetrifaction().holdOnTime;
        left -= 1;
        if (left <= 0) tank->RemoveBattlePetrifaction();
    }
}
