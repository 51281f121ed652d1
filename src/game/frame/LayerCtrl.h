// The physics layers by name and the masks that collision and ray tests use.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/LayerMask.h"

class LayerCtrl : public core::Behaviour {
public:
    static inline LayerCtrl* instance = nullptr;  ///< the one whose creation hook ran last

    // Makes one on a new object "LayerCtrl" when none exists.
    static void init();

    void OnCreate() override;
    void OnDestroy() override;

    // Layer numbers, resolved by name when created; -1 when the layer table lacks the name.
    int TankLayer = -1, ShellLayer = -1, SceneLayer = -1, PropLayer = -1, DefaultLayer = -1, IgnoreRaycastLayer = -1,
        MagnetLayer = -1, PhysicsMoveLayer = -1, GrassLayer = -1, SpikeweedLayer = -1, WoodLayer = -1,
        PropModleLayer = -1, MineLayer = -1, AirDropLayer = -1, ZombieLayer = -1, MCameraRaycastLayer = -1;

    // Masks (bit sets of layers) set on the scene object.
    int TankMask = 0, ShellMask = 0, SceneMask = 0, PropMask = 0, DefaultMask = 0, IgnoreRaycastLayerMask = 0,
        MagnetMask = 0, PhysicsMoveMask = 0, GrassMask = 0, SpikeweedMask = 0, WoodMask = 0, PropModle = 0, Mine = 0,
        AirDrop = 0;

    // A scene mask, or the bit of its layer when the scene left the mask unset (0).
    [[nodiscard]] static constexpr physics::LayerMask MaskOr(int mask, int layer) {
        if (mask != 0) return static_cast<physics::LayerMask>(mask);
        return layer >= 0 ? physics::MaskOf(layer) : 0u;
    }
};

void RegisterLayerCtrlType();
