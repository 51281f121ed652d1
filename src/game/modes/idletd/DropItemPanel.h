// DropItemPanel, the currency corner of the tower-defence scene: the coin and gem counters, and
// the destination of the coins that fly in at the end of each wave.
#pragma once

#include <map>

#include "game/ecs/GameEcs.h"
#include "game/modes/idletd/DropItem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class DropItemPanel : public core::Behaviour {
public:
    static constexpr float kFindTargetSeconds = 1.0f;
    static constexpr float kRayLength = 100.0f;

    core::Ref<core::GameObject> dropItemClone;    ///< the counter template, child "dropItem"
    core::Ref<core::GameObject> dropItemContent;  ///< the counters' parent, child "dropItemContent"
    std::map<int, core::Ref<DropItem>> dropItemDic;
    ecs::Group* coinEntitys = nullptr;  ///< coins that have a view
    core::Vector3 flyTargetPos;         ///< zero until found

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Every lying coin flies from where it lies to the target; a coin that already has a target
    // gets the new one instead of a second.
    void DoFlyCoin();
    // An arrived coin's worth, credited through the coin counter.
    void OnFlyCoinArrive(int coinCount);
    // The world point under the coin counter, by a ray from the main camera through the counter's
    // screen point (through "UICamera" on a camera canvas) against the layer "MCameraRayCast"
    // only; the plane that caught it ("mCameraRayCast") is switched off. No hit: it stays.
    void FindFlyTarget();

    [[nodiscard]] DropItem* Counter(int dropId) const;

private:
    core::Routine FindFlyTargetLater();
};

void RegisterDropItemPanelTypes();
