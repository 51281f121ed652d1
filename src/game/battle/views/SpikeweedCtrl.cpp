// Spike-trap contacts, the trap's rise and fall, and its stab effects.
#include "game/battle/views/SpikeweedCtrl.h"

#include <optional>
#include <vector>

#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/views/SpikeWeedTimeCtrl.h"
#include "game/battle/views/StabEffect.h"
#include "game/battle/views/UpdateParticalPosition.h"
#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/PathManager.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"
#include "platform/pool/Pool.h"
#include "platform/render/Drawable.h"
#include "platform/tween/Tweens.h"

namespace {

// Without a LayerCtrl instance the layer is looked up by its name.
int TankLayer() {
    return LayerCtrl::instance ? LayerCtrl::instance->TankLayer : core::Layers::NameToLayer("Tank");
}

bool OnTankLayerAndLinked(core::GameObject* go) {
    // The null test comes first, so callers may pass a missing object and get false.
    return go && go->layer() == TankLayer() && EntityLinkExtension::HasEntity(go);
}

// Damage per spike hit; 0, with an error line, when the spike row is missing or unreadable.
float Hurt() {
    const SpikeConfigure* row = MyInfoData::getSpikeConfigure();
    if (!row) {
        core::ErrorChannel::Report("SpikeweedCtrl: no spike row; spike hits do 0 damage");
        return 0.0f;
    }
    if (std::optional<float> hurt = configparse::ParseFloat(row->hurt)) return *hurt;
    core::ErrorChannel::Report(
        core::Str("SpikeweedCtrl: the spike row's hurt \"", row->hurt, "\" is not a number; spike hits do 0 damage"));
    return 0.0f;
}

}  // namespace

void SpikeweedCtrl::OnCreate() {
    changeTime = 0.5f;
    coll = GetComponent<physics::BoxCollider>();
    if (physics::BoxCollider* c = coll.Get()) {
        // Remembered before any lowering moves the collider, because every rise puts it back to
        // this centre.
        center = c->center();
        if (c->transform()->childCount() > 0) spikepartical = c->transform()->GetChild(0);
    }
    SpikeWeedTimeCtrl::spikeStatusEvt.AddListener(this, &SpikeweedCtrl::OnSpikeStatus);
}

void SpikeweedCtrl::OnDestroy() {
    // The event is static and outlives the trap, so a listener left behind would point at a
    // destroyed object.
    SpikeWeedTimeCtrl::spikeStatusEvt.RemoveListener(this, &SpikeweedCtrl::OnSpikeStatus);
}

void SpikeweedCtrl::OnSpikeStatus(bool up) {
    if (physics::BoxCollider* c = coll.Get()) {
        if (up) {
            // Assigns the remembered centre rather than adding the drop back, so the rise cannot
            // drift: a centre at y = 0.5 sinks to -9.5 and returns to 0.5.
            c->SetCenter(center);
            c->SetEnabled(true);
        } else {
            // Out from under every tank on it, which thereby leaves the trap.
            c->SetCenter(c->center() - core::Vector3{0.0f, kColliderDrop, 0.0f});
        }
    }
    if (core::Transform* spike = spikepartical.Get()) {
        // A move still running would compete with the new one for the same height, so it is
        // stopped first.
        tween::Kill(spike);
        // Each move starts from the opposite end, wherever the last one stopped: a rise is set to
        // -1.6 and then travels to -0.2 within changeTime.
        spike->SetLocalPosition({0.0f, up ? kSpikeDown : kSpikeUp, 0.0f});
        tween::LocalMoveY(spike, up ? kSpikeUp : kSpikeDown, changeTime);
    }
}

void SpikeweedCtrl::OnTriggerEnter(physics::Collider& other) {
    // While noMove is set, entering the trap brings neither Spikeweed nor a stab effect.
    if (JoystickInputSystem::noMove) return;
    core::GameObject* go = other.gameObject();
    if (!OnTankLayerAndLinked(go)) return;
    if (GameEntity* tank = EntityLinkExtension::GetEntity(go)) {
        const float hurt = Hurt();
        // A tank that still carries Spikeweed gets its values replaced, as the component is added
        // only where it is absent.
        if (tank->hasSpikeweed())
            tank->ReplaceSpikeweed(hurt, 1.0f);
        else
            tank->AddSpikeweed(hurt, 1.0f);
    }
    SpawnStab(go->transform());
}

void SpikeweedCtrl::SpawnStab(core::Transform* tank) {
    if (!pool::PoolManager::HasCurrent()) return;
    core::Transform* spawned =
        pool::Pools("p").Spawn(PathManager::stabbed, tank->position(), core::Quaternion::Identity());
    StabEffect* stab = spawned ? spawned->gameObject()->GetComponent<StabEffect>() : nullptr;
    // Without a StabEffect nothing would time the copy's end, so it is destroyed at once and not
    // recorded.
    if (!stab) {
        if (spawned) core::Destroy(spawned->gameObject());
        return;
    }
    UpdateParticalPosition::SetParent(stab->gameObject(), tank);
    // Has to follow the spawn, because StabEffect's OnSpawned clears the end time and changes the
    // spawn count stored below.
    stab->EndAfter(kStabSeconds);
    // Clears out entries whose copy is gone or has moved on, so the list does not grow with
    // finished effects. An entry stored at spawn 3 stops matching once the despawn raises the
    // count to 4.
    std::erase_if(spikeparticalTank, [](const Stab& s) { return !s.effect || s.effect->spawn() != s.spawn; });
    spikeparticalTank.push_back(Stab{stab, stab->spawn()});
}

// The tank's model switched off (it is hidden): the effects go too.
void SpikeweedCtrl::OnTriggerStay(physics::Collider& other) {
    core::Transform* t = other.transform();
    if (!t || t->childCount() == 0) return;
    const render::Drawable* model = t->GetChild(0)->gameObject()->GetComponent<render::Drawable>();
    // A tank without a drawable on its first child is not taken for hidden.
    if (model && !model->enabled()) RemoveStabs();
}

void SpikeweedCtrl::OnTriggerExit(physics::Collider& other) {
    core::GameObject* go = other.gameObject();
    if (!OnTankLayerAndLinked(go)) return;
    if (GameEntity* tank = EntityLinkExtension::GetEntity(go)) {
        if (tank->hasSpikeweed()) tank->RemoveSpikeweed();
        // Writing false releases a held tank; TankCharacterCtrl listens for this update and gives
        // a computer tank's agent its speed back.
        if (tank->hasTankDontMove()) tank->ReplaceTankDontMove(false);
    }
    RemoveStabs();
}

void SpikeweedCtrl::RemoveStabs() {
    for (const Stab& s : spikeparticalTank) {
        StabEffect* effect = s.effect.Get();
        // A copy that has since been despawned or spawned anew has another count and is left to
        // its present user.
        if (effect && effect->spawn() == s.spawn) effect->End();
    }
    spikeparticalTank.clear();
}

void RegisterSpikeweedCtrlType() {
    core::RegisterType<SpikeweedCtrl>("SpikeweedCtrl");
}
