// The tower-defence currency corner and the coins' destination.
#include "game/modes/idletd/DropItemPanel.h"

#include "game/frame/GameEvent.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

void DropItemPanel::OnCreate() {
    coinEntitys = &Contexts::sharedInstance().game().GetGroup(
        GameMatcher::AllOf({GameMatcher::Coin(), GameMatcher::ViewObject()}));
    if (!dropItemClone)
        if (core::Transform* t = transform()->Find("dropItem"))
            dropItemClone = core::Ref<core::GameObject>(t->gameObject());
    if (!dropItemContent)
        if (core::Transform* t = transform()->Find("dropItemContent"))
            dropItemContent = core::Ref<core::GameObject>(t->gameObject());
    flyTargetPos = core::Vector3();
    GameEvent::doFlyCoin.AddListener(this, &DropItemPanel::DoFlyCoin);
    GameEvent::onFlyCoinArrive.AddListener(this, &DropItemPanel::OnFlyCoinArrive);
}

void DropItemPanel::OnDestroy() {
    GameEvent::doFlyCoin.RemoveListener(this, &DropItemPanel::DoFlyCoin);
    GameEvent::onFlyCoinArrive.RemoveListener(this, &DropItemPanel::OnFlyCoinArrive);
}

void DropItemPanel::OnStart() {
    core::GameObject* clone = dropItemClone.Get();
    if (clone == nullptr) return;
    clone->SetActive(false);
    core::Transform* parent = dropItemContent ? dropItemContent.Get()->transform() : transform();
    for (int dropId : {DropItem::kCoins, DropItem::kGems}) {
        core::GameObject* copy = core::Instantiate(*clone, parent);
        copy->SetActive(true);
        DropItem* item = copy->GetComponent<DropItem>();
        if (item == nullptr) item = copy->AddComponent<DropItem>();
        item->SetDropItemIcon(dropId);
        dropItemDic[dropId] = core::Ref<DropItem>(item);
    }
    StartRoutine(FindFlyTargetLater());
}

core::Routine DropItemPanel::FindFlyTargetLater() {
    co_await core::WaitSeconds(kFindTargetSeconds);
    FindFlyTarget();
}

DropItem* DropItemPanel::Counter(int dropId) const {
    const auto it = dropItemDic.find(dropId);
    return it == dropItemDic.end() ? nullptr : it->second.Get();
}

void DropItemPanel::FindFlyTarget() {
    DropItem* coins = Counter(DropItem::kCoins);
    render::Camera* main = render::Camera::main();
    const LayerCtrl* layers = LayerCtrl::instance;
    if (coins == nullptr || main == nullptr || layers == nullptr || layers->MCameraRaycastLayer < 0) return;
    // The counter's screen point: an overlay canvas draws in screen pixels; a camera canvas is
    // seen through its camera, the scene's "UICamera" when it names none.
    core::Vector3 at = coins->transform()->position();
    const ui::Canvas* canvas = coins->gameObject()->GetComponentInParent<ui::Canvas>();
    if (canvas != nullptr) canvas = canvas->rootCanvas();
    if (canvas != nullptr && canvas->mode() != ui::RenderMode::ScreenSpaceOverlay) {
        render::Camera* camera = canvas->worldCamera.Get();
        if (camera == nullptr)
            if (core::GameObject* ui = core::GameObject::Find("UICamera")) camera = ui->GetComponent<render::Camera>();
        if (camera != nullptr) at = camera->WorldToScreenPoint(at);
    }
    const render::Ray ray = main->ScreenPointToRay(core::Vector2(at.x, at.y));
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength,
                                   physics::MaskOf(layers->MCameraRaycastLayer)))
        return;
    flyTargetPos = hit.point;
    if (core::GameObject* plane = core::GameObject::Find("mCameraRayCast")) plane->SetActive(false);
}

void DropItemPanel::DoFlyCoin() {
    if (coinEntitys == nullptr) return;
    for (GameEntity* coin : coinEntitys->GetEntities<GameEntity>()) {
        if (coin->isDestroy()) continue;
        const core::Vector3 from = coin->hasPosition() ? coin->position().position : core::Vector3();
        coin->ReplaceTargetPos(from, flyTargetPos);
    }
}

void DropItemPanel::OnFlyCoinArrive(int coinCount) {
    if (DropItem* coins = Counter(DropItem::kCoins)) coins->SetDropItemCount(coinCount);
}

void RegisterDropItemPanelTypes() {
    core::RegisterType<DropItem>("DropItem");
    core::RegisterType<DropItemPanel>("DropItemPanel")
        .Field("dropItemClone", &DropItemPanel::dropItemClone)
        .Field("dropItemContent", &DropItemPanel::dropItemContent);
}
