// Hands the wandering agents random points around a set of outposts, and draws the
// outposts on the debug layer.
#pragma once

#include <vector>

#include "game/devtools/TestAI.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class TestController : public core::Behaviour {
public:
    struct Outpost {
        core::Ref<core::Transform> transform;
        float radius = 0;
    };

    std::vector<Outpost> outposts;
    std::vector<core::Ref<TestAI>> ais;
    // Templates give the outposts as two lists, the places and their radii, paired by index.
    std::vector<core::Ref<core::Transform>> outpostPoints;
    std::vector<float> outpostRadii;

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

    // A random outpost, then a random point within its radius on the ground plane. With no
    // outpost left, the controller's own position.
    core::Vector3 GetRandomPosition();

    static inline const core::Color kOutpostColor{0.2f, 0.45f, 1.0f, 1.0f};
};
