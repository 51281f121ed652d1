// The zone ground's material: reset two frames after creation and on a replay, then the circles.
#include "game/battle/views/BattleMonoCtrl.h"

#include "platform/core/TypeRegistry.h"

// Copies the safe zone's circles from the battle entity into the ground drawable's material
// properties. Creation subscribes to the group of zone entities and schedules a reset; the group's
// added and updated events then write the circles, and a restart schedules the reset again. The
// group belongs to the game context, so it may be touched only while the context's life token is
// valid.
void BattleMonoCtrl::OnCreate() {
    instance = this;
    mRenderer = GetComponent<render::Drawable>();
    mMat = mRenderer ? &mRenderer->properties : nullptr;
    GameContext& game = Contexts::sharedInstance().game();
    contextLife_ = game.LifeToken();
    battleGroup = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Battle(), GameMatcher::BattleValue()}));
    addListener_ = battleGroup->OnEntityAdded().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*) { addSafeArea(static_cast<GameEntity*>(e)); });
    updateListener_ = battleGroup->OnEntityUpdated().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*, ecs::IComponent*) {
            updateSafeArea(static_cast<GameEntity*>(e));
        });
    // A replay starts the zone again from its start circle.
    GameEvent::evtGameOver.AddListener(this, &BattleMonoCtrl::OnGameOver);
    resetMat();
}

void BattleMonoCtrl::OnDestroy() {
    GameEvent::evtGameOver.RemoveListener(this, &BattleMonoCtrl::OnGameOver);
    // With the context gone battleGroup points to nothing, so its events are left alone.
    if (!contextLife_.expired() && battleGroup) {
        if (addListener_) battleGroup->OnEntityAdded().Unsubscribe(addListener_);
        battleGroup->OnEntityUpdated().Unsubscribe(updateListener_);
    }
    addListener_ = updateListener_ = 0;
    battleGroup = nullptr;
    // A newer ground may have taken the instance already; only its own entry is cleared.
    if (instance == this) instance = nullptr;
}

void BattleMonoCtrl::OnGameOver(GameOverOperationType type) {
    if (type == GameOverOperationType::restart) resetMat();
}

void BattleMonoCtrl::resetMat() {
    StartRoutine(waitReset());
}

core::Routine BattleMonoCtrl::waitReset() {
    co_await core::WaitFrames{2};
    // Without a drawable on the object there are no properties to write.
    if (!mMat) co_return;
    mMat->SetVector("_SafeCenter", {0, 0, 0, 0});
    mMat->SetVector("_KillCenter", {0, 0, 0, 0});
    mMat->SetFloat("_SafeRange", kResetRange);
    mMat->SetFloat("_KillRange", kResetRange);
    // The wilderness HUD's minimap circles would be hidden here; that HUD is not built yet.
}

void BattleMonoCtrl::addSafeArea(GameEntity* entity) {
    // A zone without its next circle is passed over and the subscription stays for a later one.
    if (!entity->battleValue().already) return;
    const core::Vector3 p = entity->battleValue().willPoint;
    if (mMat) mMat->SetVector("_SafeCenter", {p.x, p.y, p.z, 0});
    // Only the first zone to join with its next circle chosen counts.
    if (!contextLife_.expired() && battleGroup && addListener_) battleGroup->OnEntityAdded().Unsubscribe(addListener_);
    // Zero tells OnDestroy that this handler is already removed.
    addListener_ = 0;
}

void BattleMonoCtrl::updateSafeArea(GameEntity* entity) {
    // The next circle goes to the safe values and the present one to the kill values: length 100
    // with willLength 60 gives _KillRange 100 and _SafeRange 60.
    if (!entity->hasBattleValue() || !entity->battleValue().already || !mMat) return;
    const BattleValueComponent& v = entity->battleValue();
    mMat->SetVector("_SafeCenter", {v.willPoint.x, v.willPoint.y, v.willPoint.z, 0});
    mMat->SetFloat("_SafeRange", v.willLength);
    mMat->SetVector("_KillCenter", {v.point.x, v.point.y, v.point.z, 0});
    mMat->SetFloat("_KillRange", v.length);
}

void RegisterBattleMonoCtrlType() {
    core::RegisterType<BattleMonoCtrl>("BattleMonoCtrl");
}
