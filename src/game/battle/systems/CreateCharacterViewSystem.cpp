// The character views of the tanks: one movement body per character entity.
#include "game/battle/systems/CreateCharacterViewSystem.h"

#include "game/battle/views/TankCharacterCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

CreateCharacterViewSystem::CreateCharacterViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::Character()),
      character_(core::Resources::Load<core::TemplateAsset>(kTemplate)) {
    if (!character_)
        core::ErrorChannel::Report(
            core::Str("CreateCharacterViewSystem: no template \"", kTemplate, "\"; tanks get no movement body"));
}

bool CreateCharacterViewSystem::Filter(GameEntity* entity) {
    return entity->isCharacter();
}

void CreateCharacterViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    if (!character_) return;  // reported when the system was made
    for (GameEntity* character : entities) {
        // A second body for the same entity would be an orphan nobody cleans up.
        if (character->hasViewObject()) {
            core::ErrorChannel::Report(core::Str("CreateCharacterViewSystem: character of tank ",
                                                 character->hasID() ? character->iD().ID : 0,
                                                 " already has a body; no second one"));
            continue;
        }
        const core::Vector3 at = character->hasPosition() ? character->position().position : core::Vector3::Zero();
        core::GameObject* body = core::Instantiate(*character_, at, core::Quaternion::Identity());
        if (body == nullptr) continue;
        const core::Ref<core::GameObject> view(body);
        EntityLinkExtension::LinkEntity(view, character);
        // Listeners of ViewObject hear the body once more, now that it is linked.
        character->ReplaceViewObject(view);
        auto* ctrl = body->GetComponent<TankCharacterCtrl>();
        if (ctrl == nullptr) {
            core::ErrorChannel::Report(
                core::Str("CreateCharacterViewSystem: \"", kTemplate, "\" has no TankCharacterCtrl"));
            continue;
        }
        if (character->hasID()) ctrl->ID = character->iD().ID;
    }
}
