// A live engine with a collision world, named layers and helpers that place colliders.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace physics_test {

// Gives each physics test a world of its own and a text log of the callbacks its listeners hear.
// Box and Sphere place an object first and then add its collider, Listen hangs a Recorder on that
// object, and Step runs frames, after which a test compares the log with the lines it expects. The
// layer numbers are indexes into the name list set by the PhysicsTest constructor, so Shell = 9 is
// its tenth name and the two must change together.
enum Layer { Default = 0, IgnoreRaycast = 2, Tank = 6, Scene = 7, Prop = 8, Shell = 9 };

// Writes every callback it hears into a shared log as "<object> <event> <other>".
class Recorder : public core::Behaviour, public physics::ContactListener {
public:
    std::vector<std::string>* log = nullptr;
    // Runs after the event is logged and, for a contact enter, after the collision is stored, so a
    // handler can already read both.
    std::function<void(const std::string& event, physics::Collider& other)> onEvent;
    std::vector<physics::Collision> collisions;  ///< enters, as heard

    void OnTriggerEnter(physics::Collider& o) override { Note("trigger-enter", o); }
    void OnTriggerStay(physics::Collider& o) override { Note("trigger-stay", o); }
    void OnTriggerExit(physics::Collider& o) override { Note("trigger-exit", o); }
    void OnCollisionEnter(const physics::Collision& c) override {
        collisions.push_back(c);
        Note("contact-enter", *c.collider);
    }
    void OnCollisionStay(const physics::Collision& c) override { Note("contact-stay", *c.collider); }
    void OnCollisionExit(const physics::Collision& c) override { Note("contact-exit", *c.collider); }

private:
    void Note(const std::string& event, physics::Collider& other) {
        if (log) log->push_back(gameObject()->name() + " " + event + " " + other.gameObject()->name());
        if (onEvent) onEvent(event, other);
    }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    PhysicsTest() {
        core::Layers::SetNames(
            {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Tank", "Scene", "Prop", "Shell"});
        world = std::make_unique<physics::World>();
    }
    // Members die in reverse order of declaration, which would take the log before the world.
    // Ending the world here keeps the log alive for any callback made while it shuts down.
    ~PhysicsTest() override { world.reset(); }

    core::GameObject* Object(const std::string& name, core::Vector3 position, int layer = Default) {
        core::GameObject* go = core::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        return go;
    }
    physics::BoxCollider* Box(const std::string& name, core::Vector3 position, core::Vector3 size, int layer = Default,
                              bool trigger = false) {
        auto* box = Object(name, position, layer)->AddComponent<physics::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    physics::SphereCollider* Sphere(const std::string& name, core::Vector3 position, float radius, int layer = Default,
                                    bool trigger = false) {
        auto* sphere = Object(name, position, layer)->AddComponent<physics::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return sphere;
    }
    Recorder* Listen(physics::Collider* c) {
        // Each call adds another Recorder, so listening twice to one object writes its events
        // twice.
        auto* r = c->gameObject()->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    void Step(int n = 1) { Frames(n); }

    std::unique_ptr<physics::World> world;
    std::vector<std::string> log;
};

// Compares each axis on its own, so with a tolerance of 0.01 two points may lie about 0.017 apart.
// A failed axis does not stop the others from being checked.
inline void ExpectNear(core::Vector3 actual, core::Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual;
}

}  // namespace physics_test
