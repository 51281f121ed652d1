// A marker behaviour of the test scenes; it does nothing.
#pragma once

#include "platform/core/Behaviour.h"

class TimeUp : public core::Behaviour {};
