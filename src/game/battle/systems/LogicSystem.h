// The battle's system list "tankContext": 118 places in one fixed order, the same for every mode.
#pragma once

#include "platform/ecs/Systems.h"

class Contexts;

class LogicSystem : public ecs::Feature {
public:
    static constexpr int kPlaces = 118;

    explicit LogicSystem(Contexts& contexts);
};
