// BattlePositionItemUICtrl: one dot on the wilderness minimap that follows one tank.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class RectTransform;
}

class BattlePositionItemUICtrl : public core::Behaviour {
public:
    static constexpr float kMapSize = 565.6f;  ///< world units the arena spans in x and in z, centred on 0

    int id = 0;                          ///< the tank followed
    core::Ref<ui::RectTransform> rectT;  ///< the dot (set in the template)
    float width = 0, height = 0;         ///< the minimap's size

    // Follows tank `id` on the map drawn by `t`.
    void init(int id, ui::RectTransform* t);

    void OnEnable() override;
    void OnDisable() override;

    // The dot's local position for a world position on a map of this size.
    [[nodiscard]] static core::Vector3 MapPoint(core::Vector3 world, float width, float height);

private:
    void Moved(GameEntity* tank);
    void Died(GameEntity* tank);

    ecs::GroupListeners listeners_;
};

void RegisterBattlePositionItemUICtrlType();
