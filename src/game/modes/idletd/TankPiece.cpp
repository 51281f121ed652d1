// Dragging a placed tower to another box, and the drag ghost the tank cards use too.
#include "game/modes/idletd/TankPiece.h"

#include <algorithm>
#include <string>

#include "game/ecs/EntityLink.h"
#include "game/frame/GameEvent.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/ui/EventSystem.h"

namespace {

// Lets a placed tower be dragged by mouse to another box, and supplies the static ray and ghost
// helpers that TankPieceItem uses too. OnUpdate turns the mouse state into OnPress, OnHold and
// OnRelease. A press just arms the drag; the ghost appears once the pointer has gone past
// dragThreshold, and a release over a box raises onDragTankPiece with the tower's entity and that
// box. The tower itself is not moved here. isDrage holds from press to release, isCreate from
// passing the threshold to release.
constexpr int kDefaultLayer = 0;
constexpr int kTankLayer = 8;  ///< the layer table's "Tank" when no LayerCtrl is there to say

// The boxes and the ground lie on the default layer; the towers' bodies on the tank layer.
physics::LayerMask FieldMask() {
    const int layer = LayerCtrl::instance && LayerCtrl::instance->DefaultLayer >= 0 ? LayerCtrl::instance->DefaultLayer
                                                                                    : kDefaultLayer;
    return physics::MaskOf(layer);
}
physics::LayerMask TankMask() {
    const int layer =
        LayerCtrl::instance && LayerCtrl::instance->TankLayer >= 0 ? LayerCtrl::instance->TankLayer : kTankLayer;
    return physics::MaskOf(layer);
}

std::optional<physics::RaycastHit> Cast(core::Vector2 screen, physics::LayerMask mask) {
    const render::Camera* camera = render::Camera::main();
    if (!camera) return std::nullopt;
    const render::Ray ray = camera->ScreenPointToRay(screen);
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(ray.origin, ray.direction, hit, TankPiece::kRayLength, mask)) return std::nullopt;
    return hit;
}

void SetTile(core::Transform* t, float tile) {
    if (!t) return;
    for (const auto& c : t->gameObject()->components())
        if (auto* d = dynamic_cast<render::Drawable*>(c.get())) d->properties.SetFloat("_Tile", tile);
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

std::optional<TankPiece::Hit> TankPiece::PointerRay(core::Vector2 screen) {
    const std::optional<physics::RaycastHit> hit = Cast(screen, FieldMask());
    if (!hit) return std::nullopt;
    return Hit{hit->point, hit->gameObject()};
}

core::GameObject* TankPiece::SpawnBoxUnder(core::Vector2 screen) {
    const std::optional<Hit> hit = PointerRay(screen);
    // The first thing hit decides, so ground in front of a box gives null. Tower bodies lie
    // outside FieldMask and do not block the ray, which is how a box with a tower on it can still
    // be the target of a swap.
    if (!hit || !hit->object || hit->object->tag() != "tankSpawnPoint") return nullptr;
    return hit->object;
}

core::GameObject* TankPiece::CreateGhost(int tankId, core::Vector3 position) {
    const std::string name = "Tank_" + std::to_string(tankId / 1000);
    const auto asset = core::Resources::Load<core::TemplateAsset>(name);
    if (!asset) {
        core::ErrorChannel::Report("TankPiece: no drag ghost template \"" + name + "\"");
        return nullptr;
    }
    core::GameObject* ghost = core::Instantiate(*asset);
    // The thousands of the id are the model and the last digit, counted from 1, is the skin: 12003
    // loads "Tank_12" and gets tile 2.
    const float tile = static_cast<float>(tankId % 10 - 1);
    core::Transform* first = ghost->transform()->childCount() > 0 ? ghost->transform()->GetChild(0) : nullptr;
    SetTile(first, tile);
    core::Transform* deep = first;
    // Follows first children three levels below `first` to reach the second part that carries the
    // tile. A shorter chain ends in null, which SetTile ignores, so the ghost depends on the child
    // order of its template.
    for (int level = 1; level < 4 && deep; ++level) deep = deep->childCount() > 0 ? deep->GetChild(0) : nullptr;
    if (deep != first) SetTile(deep, tile);
    if (core::Transform* bar = ghost->transform()->Find("bar")) bar->gameObject()->SetActive(false);
    ghost->transform()->SetRotation(core::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    ghost->transform()->SetPosition(position);
    return ghost;
}

void TankPiece::MoveGhost(core::GameObject* ghost, core::Vector3 target, float lerpSpeed, float deltaTime) {
    if (!ghost) return;
    core::Transform* t = ghost->transform();
    const core::Vector3 at = t->position();
    // Moves by a share of the gap: at speed 14 and a 0.02 s frame k is 0.28, so a gap of 10
    // shrinks to 7.2. The clamp stops a long frame from overshooting, and the snap below ends a
    // glide that would otherwise keep closing in without arriving.
    const float k = std::clamp(deltaTime * lerpSpeed, 0.0f, 1.0f);
    core::Vector3 next = at + (target - at) * k;
    if ((target - next).SqrMagnitude() < kSnapSqr) next = target;
    t->SetPosition(next);
}

// ---------------------------------------------------------------- the tower's drag

void TankPiece::OnCreate() {
    // Looked up once, so the entity link has to exist by now; without an entity OnRelease raises
    // no move.
    entity = EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(gameObject()));
    originMousePos = core::Vector2{0, 0};
    isCreate = false;
    isDrage = false;
    lerpSpeed = 14.0f;
    dragThreshold = 8000.0f;
}

void TankPiece::OnDestroy() {
    // The ghost is an object of its own, not a child of the tower, so it would stay behind if the
    // tower went in mid-drag.
    DestroyGhost();
}

bool TankPiece::PressedOnMe(core::Vector2 screen) const {
    if (ui::EventSystem* events = ui::EventSystem::current(); events && events->RaycastTop(screen)) return false;
    const std::optional<physics::RaycastHit> hit = Cast(screen, TankMask());
    if (!hit || !hit->transform()) return false;
    // The body that was hit may sit on a child, so the climb through the parents finds the tower
    // it belongs to.
    for (core::Transform* t = hit->transform(); t; t = t->parent())
        if (t == transform()) return true;
    return false;
}

void TankPiece::OnUpdate() {
    const core::Vector3 mouse = input::Input::mousePosition();
    const core::Vector2 screen{mouse.x, mouse.y};
    if (input::Input::GetMouseButtonDown(0) && PressedOnMe(screen)) OnPress(screen);
    if (isDrage && input::Input::GetMouseButton(0)) OnHold(screen, core::Time::deltaTime());
    if (isDrage && input::Input::GetMouseButtonUp(0)) OnRelease(screen);
}

void TankPiece::OnPress(core::Vector2 screen) {
    isDrage = true;
    originMousePos = screen;
    originPos = transform()->position();
    GameEvent::showTankPieceLight.Raise();
}

void TankPiece::OnHold(core::Vector2 screen, float deltaTime) {
    if (!isDrage) return;
    // The limit is a squared distance: a move of 60 by 70 pixels gives 8500 and starts the ghost,
    // 60 by 60 gives 7200 and does not. A shorter press and release thus stays a plain click.
    if (!dragTank.Get() && (screen - originMousePos).SqrMagnitude() > dragThreshold) {
        isCreate = true;
        dragTank = CreateGhost(tankId, originPos);
        targetPos = originPos;
    }
    if (!dragTank.Get()) return;
    // When the ray hits nothing, the ghost keeps gliding to the last point found.
    if (const std::optional<Hit> hit = PointerRay(screen)) targetPos = hit->point;
    MoveGhost(dragTank.Get(), targetPos, lerpSpeed, deltaTime);
}

void TankPiece::OnRelease(core::Vector2 screen) {
    if (isCreate) {
        DestroyGhost();
        isCreate = false;
        if (core::GameObject* box = SpawnBoxUnder(screen))
            if (GameEntity* tower = entity.Get()) GameEvent::onDragTankPiece.Raise(tower, box);
    }
    isDrage = false;
    GameEvent::hideTankPieceLight.Raise();
}

void TankPiece::DestroyGhost() {
    if (core::GameObject* ghost = dragTank.Get()) core::Destroy(ghost);
    // Emptied at once, because OnHold makes a new ghost only while this Ref yields none.
    dragTank = core::Ref<core::GameObject>();
}

void RegisterTankPieceType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<TankPiece>("TankPiece").Field("tankId", &TankPiece::tankId);
}
