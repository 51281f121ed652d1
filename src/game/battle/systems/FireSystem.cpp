// The fire flag of the tanks.
#include "game/battle/systems/FireSystem.h"

// Sets or clears the Fire flag of tanks from changed fire inputs, matching input to tank by ID.
// The filter needs a CoolDown component on the input, but its value is not read here.
FireSystem::FireSystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(), InputMatcher::AllOf({InputMatcher::InputFire(), InputMatcher::PutDownOn()})),
      tanks_(contexts.game().GetGroup(
          GameMatcher::AllOf({GameMatcher::ID(), GameMatcher::Tank(), GameMatcher::TankCanFire()}))) {}

bool FireSystem::Filter(InputEntity* entity) {
    return entity->hasPutDownOn() && entity->hasCoolDown();
}

void FireSystem::Execute(const std::vector<InputEntity*>& entities) {
    for (InputEntity* input : entities) {
        if (!input->hasInputID()) continue;
        const int id = input->inputID().id;
        for (GameEntity* tank : tanks_.GetEntities<GameEntity>()) {
            if (tank->iD().ID != id) continue;
            if (input->putDownOn().isTrue && tank->tankCanFire().canFire) {
                // A held charge must not also fire ordinary shots. Fire is left untouched rather
                // than cleared, because ForceShootInputSystem's salvo switches the same flag.
                const bool charging = tank->hasSkillType() && tank->skillType().skill == SkillTypeEnum::xuliFire &&
                                      tank->hasSkillPutDown() &&
                                      tank->skillPutDown().skillPutDowntype == SkillPutDownType::Down;
                if (!charging) tank->isFire(true);
            } else {
                tank->isFire(false);
            }
        }
    }
}
