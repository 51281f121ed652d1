// Shell views: following the shell entity, and the contact rules that end or turn a flight.
#include "game/battle/views/ShellCtrl.h"

#include <cmath>

#include "game/data/GlobalPersistanceData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

// Keeps a shell view in step with its linked entity and turns physics contacts into component
// changes on that entity. Enabling stamps the spawn time, subscribes to updates of the moving
// shells and restarts the trail; disabling undoes the subscription and the trail. Group updates
// carry position and rotation from entity to transform, while contacts write position, rotation or
// CreatHit back to the entity. OnCreate has to run before the first enable, because Subscribe does
// nothing without the context stored there.
void ShellCtrl::OnCreate() {
    ctx_ = &Contexts::sharedInstance().game();
    ctxLife_ = ctx_->LifeToken();
}

void ShellCtrl::OnEnable() {
    spawnedAt_ = core::Time::time();
    Subscribe();
    // A reused view must not draw the previous shell's path.
    if (render::TrailRenderer* trail = trailRenderer.Get(); trail && !trail->emitting) {
        trail->Clear();
        trail->emitting = true;
    }
}

void ShellCtrl::OnDisable() {
    Unsubscribe();
    if (render::TrailRenderer* trail = trailRenderer.Get(); trail && trail->emitting) {
        trail->emitting = false;
        trail->Clear();
    }
}

void ShellCtrl::OnDestroy() {
    Unsubscribe();
}

void ShellCtrl::Subscribe() {
    if (ctx_ == nullptr || ctxLife_.expired()) return;
    // Drops an earlier handler first, so a view holds at most one however often it is enabled.
    Unsubscribe();
    // Built once: pooled shell views subscribe again on every reuse.
    static const ecs::Matcher kMoving =
        GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::Position(), GameMatcher::Rotation()});
    shells_ = &ctx_->GetGroup(kMoving);
    moveId_ = shells_->OnEntityUpdated().Subscribe([this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*,
                                                          ecs::IComponent*) { move(static_cast<GameEntity*>(e)); });
}

void ShellCtrl::Unsubscribe() {
    // The group is reached only while the context's life token holds; after that the pointer is
    // just forgotten.
    if (shells_ != nullptr && moveId_ != 0 && !ctxLife_.expired()) shells_->OnEntityUpdated().Unsubscribe(moveId_);
    shells_ = nullptr;
    moveId_ = 0;
}

bool ShellCtrl::outOfTime() const {
    // The small tolerance absorbs float rounding: 1.99995 seconds after the spawn already counts
    // as the full 2.
    return core::Time::time() - spawnedAt_ >= kViewSeconds - 1e-4f;
}

void ShellCtrl::move(GameEntity* entity) {
    // The group reports every moving shell, so each view lets through only the entity it is linked
    // to.
    if (entity == nullptr || !EntityLinkExtension::HasEntity(gameObject()) ||
        entity != EntityLinkExtension::GetEntity(gameObject()))
        return;
    core::Transform* t = transform();
    t->SetPosition(entity->position().position);
    t->SetRotation(entity->rotation().rotation);
}

void ShellCtrl::OnCollisionEnter(const physics::Collision& collision) {
    if (!EntityLinkExtension::HasEntity(gameObject()) || collision.contacts.empty()) return;
    GameEntity* entity = EntityLinkExtension::GetEntity(gameObject());
    if (entity == nullptr) return;
    core::GameObject* other = collision.gameObject();
    if (other == nullptr) return;
    const physics::ContactPoint& contact = collision.contacts.front();
    const LayerCtrl* layers = LayerCtrl::instance;
    const int layer = other->layer();
    if (layers != nullptr && layer == layers->TankLayer) {
        if (EntityLinkExtension::HasEntity(other) && entity->hasID()) {
            GameEntity* owner = EntityLinkExtension::GetEntity(other);
            if (owner != nullptr && owner->hasID() && owner->iD().ID == entity->iD().ID) return;  // the firing tank
        }
        // Steps back against the flight direction: a contact at z = 10 on a shell flying along +z
        // puts the entity at z = 9.9.
        if (entity->hasPosition()) entity->ReplacePosition(contact.point - transform()->forward() * kSetBack);
    }
    if (layers != nullptr && layer == layers->SceneLayer && entity->hasElastic() && entity->elastic().elastic) {
        const core::Vector3 f = transform()->forward();
        const core::Vector3 n = contact.normal;
        // Mirrors the flight direction at the surface: f = (1, 0, 0) on n = (-1, 0, 0) has dot -1
        // and gives r = (-1, 0, 0). Clearing y afterwards keeps the new course level.
        core::Vector3 r = f - n * (2.0f * core::Vector3::Dot(f, n));
        r.y = 0;
        // A purely vertical bounce leaves no horizontal direction to look along, so the rotation
        // then stays as it was.
        if (r.Magnitude() > 1e-6f) entity->ReplaceRotation(core::Quaternion::LookRotation(r.Normalized()));
    }
    // In TD mode the position and rotation changes above still apply, but no CreatHit is recorded.
    if (GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD) return;
    // A bounce arrives here too, and a later contact overwrites the object recorded by an earlier
    // one.
    if (entity->hasCreatHit())
        entity->ReplaceCreatHit(other);
    else
        entity->AddCreatHit(other);
}

void RegisterShellCtrlType() {
    core::RegisterType<ShellCtrl>("ShellCtrl").Field("trailRenderer", &ShellCtrl::trailRenderer);
}
