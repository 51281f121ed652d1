// Choosing a skill: the tank's skill input made afresh.
#include "game/battle/systems/SelectSkillSystem.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"

// Turns a tank's choice of skill into an input entity for the skill systems. Execute flags the
// tank's earlier skill inputs, lifts the saved level to at least 1, then builds a new input with
// level, kind, cooldown and ID. The inputs live in another context than the tanks, so the ID is
// what ties the two together. The second class stores two groups and has empty Initialize and
// Execute.
SelectSkillSystem::SelectSkillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::SkillType(), GameMatcher::Tank()})),
      input_(contexts.input()),
      inputs_(&contexts.input().GetGroup(InputMatcher::InputSkill())) {}

bool SelectSkillSystem::Filter(GameEntity* entity) {
    return entity->hasSkillType();
}

void SelectSkillSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        const SkillTypeEnum skill = tank->skillType().skill;
        if (skill == SkillTypeEnum::none || !tank->hasID()) continue;
        const int id = tank->iD().ID;
        // Done before CreateEntity, so the new input is not among those flagged.
        for (InputEntity* old : inputs_->GetEntities<InputEntity>())
            if (old->hasInputID() && old->inputID().id == id) old->isInputDestroy(true);

        GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
        if (auto saved = profile.SkillDataDict.find(skill); saved != profile.SkillDataDict.end()) {
            GlobalPersistanceData::SkillData& data = *saved->second;
            // Raised before GetSkillLevel is asked below, so the raise is in place by then.
            if (data.SkillLevel.Value() < 1) data.SkillLevel.SetValue(1);
        }

        InputEntity* made = input_.CreateEntity();
        made->AddLevel(id == MyInfoData::ID ? GlobalPersistanceData::GetSkillLevel(skill) : 1);
        made->isInputSkill(true);
        switch (skill) {
            case SkillTypeEnum::xuliFire:
                made->isInputxuliFire(true);
                break;
            case SkillTypeEnum::SpeedUp:
                made->isInputSpeedUpSkill(true);
                break;
            case SkillTypeEnum::Shield:
                made->isInputShieldSkill(true);
                break;
            // A kind not named above becomes a charge input as well.
            default:
                made->isInputChargeSkill(true);
                break;
        }
        // Zero means ready: SkillInputSystem starts a skill on release when the tick is 0 or less.
        made->AddCoolDown(0);
        made->AddInputID(id);
        if (skill == SkillTypeEnum::xuliFire) {
            made->AddInputCount(0);
            made->AddxuliTime(0, 0);
        }
    }
}

SkillCDViewSystem::SkillCDViewSystem(Contexts& contexts)
    : tanks_(&contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType()}))),
      button_(&contexts.input().GetGroup(InputMatcher::SkillButton())) {}
