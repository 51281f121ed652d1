/*
 * Ties a scene object to a game entity and answers which entity an object shows. LinkEntity writes
 * both directions, the EntityLink on the object and ViewObject on the entity, while the three
 * lookups read only the object's side. The lookups differ in what a missing object or link means:
 * false, an exception or null.
 */
#include "game/ecs/EntityLink.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

bool EntityLinkExtension::HasEntity(const core::Ref<core::GameObject>& viewObject) {
    core::GameObject* object = viewObject.Get();
    return object != nullptr && object->GetComponent<EntityLink>() != nullptr;
}

GameEntity* EntityLinkExtension::GetEntity(const core::Ref<core::GameObject>& viewObject) {
    core::GameObject* object = viewObject.Get();
    EntityLink* link = object != nullptr ? object->GetComponent<EntityLink>() : nullptr;
    if (link == nullptr) {
        throw std::logic_error(object != nullptr ? core::Str("EntityLink: \"", object->name(), "\" is not linked")
                                                 : std::string("EntityLink: the view object is missing"));
    }
    return link->entity.Get();
}

GameEntity* EntityLinkExtension::FindEntity(const core::Ref<core::GameObject>& viewObject) {
    core::GameObject* object = viewObject.Get();
    EntityLink* link = object != nullptr ? object->GetComponent<EntityLink>() : nullptr;
    return link != nullptr ? link->entity.Get() : nullptr;
}

void EntityLinkExtension::LinkEntity(const core::Ref<core::GameObject>& viewObject, GameEntity* entity) {
    core::GameObject* object = viewObject.Get();
    if (object == nullptr) {
        core::Logger::Error("ViewObject NULL:");
        return;
    }
    if (entity == nullptr)
        throw std::invalid_argument(core::Str("EntityLink: no entity to link to \"", object->name(), "\""));
    // An object that was linked before keeps its one component and only the entity named in it
    // changes; the entity it named earlier is not touched here.
    auto* link = object->GetComponent<EntityLink>();
    if (link == nullptr) link = object->AddComponent<EntityLink>();
    link->entity = entity;
    entity->AddViewObject(object);
}

void RegisterEcsTypes() {
    core::RegisterType<EntityLink>("EntityLink");
}
