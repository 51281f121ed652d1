// buglysdk: where the crash-report SDK would sit; the game carries none.
#pragma once

#include "platform/core/Behaviour.h"

class buglysdk : public core::Behaviour {};
