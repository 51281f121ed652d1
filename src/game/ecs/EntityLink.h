// The two-way link between a game entity and its view object in the scene.
#pragma once

#include "game/ecs/generated/GameEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

// Sits on a view object and names the entity it shows. Stays on the object for its whole life,
// also while a pooled object waits in the pool; linking again replaces the entity.
class EntityLink : public core::Behaviour {
public:
    EntityLink() = default;
    // A copy of a view starts unlinked: it shows no entity until it is linked itself.
    EntityLink(const EntityLink& other) : core::Behaviour(other) {}

    // The entity the view shows. A handle, so a view that outlives its entity reads it as gone
    // rather than as whichever entity reuses the slot.
    ecs::EntityHandle<GameEntity> entity;
};

class EntityLinkExtension {
public:
    // True when the object exists and carries a link, whether or not its entity still lives.
    [[nodiscard]] static bool HasEntity(const core::Ref<core::GameObject>& viewObject);
    // The linked entity; null once it has been destroyed. An object without a link is an error
    // (test HasEntity first).
    [[nodiscard]] static GameEntity* GetEntity(const core::Ref<core::GameObject>& viewObject);
    // The linked entity, or null when the object is missing, carries no link or its entity is gone.
    [[nodiscard]] static GameEntity* FindEntity(const core::Ref<core::GameObject>& viewObject);
    // Links both ways: the object gets a link when it has none, the link names the entity, and
    // the entity gets ViewObject (an error when it already has one). A missing object is logged
    // and links nothing.
    static void LinkEntity(const core::Ref<core::GameObject>& viewObject, GameEntity* entity);
};

// Registers the behaviours of the battle data model with the engine.
void RegisterEcsTypes();
