// A behaviour some scene objects carry; it has no duties.
#pragma once

#include "platform/core/Behaviour.h"

class AudioCtrl : public core::Behaviour {};
