// A spike trap of the map: an object on the "Spikeweed" layer with a box trigger and the spike
// model as its first child.
#pragma once

#include "platform/core/Behaviour.h"

// A spike trap; the contact handling (Spikeweed on tanks, the spikes' rise and fall) comes with
// the trap logic.
class SpikeweedCtrl : public core::Behaviour {};

void RegisterSpikeweedCtrlType();
