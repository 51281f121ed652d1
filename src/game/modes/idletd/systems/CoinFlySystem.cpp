// Dropped coins: their views, their flight and their credit.
#include "game/modes/idletd/systems/CoinFlySystem.h"

#include "game/battle/systems/RandomPosition.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/CoinCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tweens.h"

namespace {

// Three systems take a coin entity from drop to credit, and its components hand it from one to the
// next. ViewAsset brings a pooled view that jumps to a nearby spot, TargetPos starts a staggered
// flight tween, and a check on each pass measures the view against TargetPos. The systems share no
// state of their own; what joins them is the live view found through ViewOf, so a coin without one
// is neither flown nor credited.
core::GameObject* ViewOf(const GameEntity& e) {
    return e.hasViewObject() ? e.viewObject().viewObject.Get() : nullptr;
}

}  // namespace

CreateCoinViewSystem::CreateCoinViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Coin(), GameMatcher::ViewAsset()})) {}

bool CreateCoinViewSystem::Filter(GameEntity* entity) {
    return entity->hasViewAsset();
}

void CreateCoinViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* coin : entities) {
        // A coin that already shows a live view keeps it, so a repeated ViewAsset cannot spawn a
        // second one.
        if (ViewOf(*coin) != nullptr || !pool::PoolManager::HasCurrent()) continue;
        const std::string& asset = coin->viewAsset().assetName;
        auto source = core::Resources::Load<core::TemplateAsset>(asset);
        if (!source) {
            core::ErrorChannel::Report(core::Str("CreateCoinViewSystem: no template \"", asset, "\""));
            continue;
        }
        // The view starts one unit above Position. ZombieHealthSystem has already put Position one
        // unit above the body, so a body at height 0 gives a coin view at height 2.
        const core::Vector3 at =
            (coin->hasPosition() ? coin->position().position : core::Vector3()) + core::Vector3(0, 1, 0);
        const core::Quaternion turn = coin->hasRotation() ? coin->rotation().rotation : core::Quaternion::Identity();
        core::Transform* view = pool::Pools("p").Spawn(source, at, turn);
        if (view == nullptr) continue;
        view->SetPosition(at);
        view->SetRotation(turn);
        const core::Ref<core::GameObject> go(view->gameObject());
        // A ViewObject still present here holds an empty handle, since live views were skipped
        // above.
        if (coin->hasViewObject()) coin->RemoveViewObject();
        EntityLinkExtension::LinkEntity(go, coin);
        coin->ReplaceViewObject(go);
        // A view back from the pool may still carry its CoinCtrl, so one is added only when
        // missing.
        if (view->gameObject()->GetComponent<CoinCtrl>() == nullptr) view->gameObject()->AddComponent<CoinCtrl>();

        if (!tween::TweenEngine::HasCurrent()) continue;
        const core::Vector3 spot = RandomPosition::getRandomZombiePosition(2, 2, 0.08f, 0.08f, at);
        core::Random& looks = core::CosmeticRandom();
        const int hops = looks.Range(1, 4);
        const float height = static_cast<float>(looks.Range(1, 3));
        // A pooled transform may still have a tween running, which would fight the jump over the
        // position.
        tween::Kill(view);
        // Only x and z come from the random spot; the jump ends at height 1 whatever the coin's
        // own height.
        tween::Jump(view, core::Vector3(spot.x, 1, spot.z), height, hops, kJumpSeconds).SetEase(tween::Ease::OutSine);
    }
}

CoinFlySystem::CoinFlySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Coin(), GameMatcher::TargetPos()})) {}

bool CoinFlySystem::Filter(GameEntity* entity) {
    return entity->isCoin();
}

void CoinFlySystem::Execute(const std::vector<GameEntity*>& entities) {
    if (!rx::TimerScheduler::HasCurrent()) return;
    // The divisor counts the whole run, coins without a view included. With 4 coins the waits are
    // 0, 0.2, 0.4 and 0.6 s, so the last one leaves before kStaggerSeconds is over.
    const float n = static_cast<float>(entities.size());
    for (std::size_t k = 0; k < entities.size(); ++k) {
        GameEntity* coin = entities[k];
        core::GameObject* view = ViewOf(*coin);
        if (view == nullptr) continue;
        // The timer fires later, when the entity or its view may be gone, so it holds handles and
        // not raw pointers.
        const ecs::EntityHandle<GameEntity> self(coin);
        const core::Ref<core::Transform> moved(view->transform());
        rx::Timer(
            static_cast<float>(k) * kStaggerSeconds / n,
            [self, moved] {
                GameEntity* c = self.Get();
                core::Transform* t = moved.Get();
                // The target is read when the wait ends: a TargetPos replaced meanwhile is the one
                // used, and a removed one cancels the flight.
                if (c == nullptr || t == nullptr || !c->hasTargetPos() || !tween::TweenEngine::HasCurrent()) return;
                // This ends a jump or an earlier flight still running, so the move is the only
                // tween on the position.
                tween::Kill(t);
                tween::Move(t, c->targetPos().targetPos, kFlightSeconds);
            },
            rx::Owner(view));
    }
}

CoinFlyUpdateSystem::CoinFlyUpdateSystem(Contexts& contexts) : coins_(contexts.game().GetGroup(GameMatcher::Coin())) {}

void CoinFlyUpdateSystem::Execute() {
    for (GameEntity* coin : coins_.GetEntities<GameEntity>()) {
        // Having IsArrive at all marks a coin as credited; its value is not looked at.
        if (!coin->hasTargetPos() || coin->hasIsArrive() || coin->isDestroy()) continue;
        core::GameObject* view = ViewOf(*coin);
        if (view == nullptr) continue;
        // Squared lengths spare the root: 0.2 squared is about 0.45 units, so a coin is credited
        // shortly before its view reaches the exact target.
        if ((view->transform()->position() - coin->targetPos().targetPos).SqrMagnitude() > kArriveSqrDistance) continue;
        // The marks are set before the event, so its handlers already find the coin arrived and a
        // later pass skips it.
        coin->AddIsArrive(true);
        coin->isPooled(true);
        coin->isDestroy(true);
        // The cast drops fractions, so 12.9 credits 12; a coin without DropCount credits 0.
        GameEvent::onFlyCoinArrive.Raise(static_cast<int>(coin->hasDropCount() ? coin->dropCount().dropCount : 0.0f));
    }
}
