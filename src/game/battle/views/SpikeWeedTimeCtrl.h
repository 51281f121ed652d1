// The map's one spike clock, which raises and lowers every trap of the map together.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/render/Drawable.h"

// The spike clock; the rhythm and its shared up/down event come with the trap logic.
class SpikeWeedTimeCtrl : public core::Behaviour {
public:
    core::Ref<render::Drawable> rend;  ///< the spike look it fades through "_value"
};

void RegisterSpikeWeedTimeCtrlType();
