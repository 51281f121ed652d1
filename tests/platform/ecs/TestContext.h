// A small context for the framework tests: a few value components and two flags.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ecs/Ecs.h"

namespace ecs::test {

// Builds a five-component ECS context for the framework tests: three components that hold values
// and two empty ones used as flags. TestContext hands its base the component count, the names and
// types, and a factory for TestEntity, whose accessors turn typed calls into index-based calls on
// Entity. Value setters get a component from CreateComponent, fill it and only then add or replace
// it, while flags go through SetFlag with one shared static object per flag. ErrorCapture stands
// apart and collects error lines for as long as it lives.
struct PositionComponent : IComponent {
    float x = 0, y = 0, z = 0;
};
struct HealthComponent : IComponent {
    int value = 0;
};
struct NameComponent : IComponent {
    std::string name;
};
struct TankComponent : IComponent {};
struct DestroyComponent : IComponent {};

namespace C {
// These numbers index both Names() and the type list in TestInfo(), so all three must keep one
// order. Health is 1, which picks "Health" and HealthComponent. Total is the count passed to
// Context and must grow with the lists.
constexpr int Position = 0, Health = 1, Name = 2, Tank = 3, Destroy = 4, Total = 5;
}  // namespace C

inline const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"Position", "Health", "Name", "Tank", "Destroy"};
    return names;
}

inline ContextInfo TestInfo() {
    return ContextInfo{"Game",
                       Names(),
                       {ComponentType::Of<PositionComponent>(), ComponentType::Of<HealthComponent>(),
                        ComponentType::Of<NameComponent>(), ComponentType::Of<TankComponent>(),
                        ComponentType::Of<DestroyComponent>()}};
}

// What generated accessors look like on top of the framework.
class TestEntity : public Entity {
public:
    static TankComponent tankComponent;
    static DestroyComponent destroyComponent;

    const PositionComponent& position() const { return Get<PositionComponent>(C::Position); }
    bool hasPosition() const { return HasComponent(C::Position); }
    void AddPosition(float x, float y, float z) { AddComponent(C::Position, MakePosition(x, y, z)); }
    void ReplacePosition(float x, float y, float z) { ReplaceComponent(C::Position, MakePosition(x, y, z)); }
    void RemovePosition() { RemoveComponent(C::Position); }
    void AddHealth(int v) {
        auto* c = CreateComponent<HealthComponent>(C::Health);
        c->value = v;
        AddComponent(C::Health, c);
    }
    void ReplaceHealth(int v) {
        auto* c = CreateComponent<HealthComponent>(C::Health);
        c->value = v;
        ReplaceComponent(C::Health, c);
    }
    bool hasHealth() const { return HasComponent(C::Health); }
    bool isTank() const { return HasComponent(C::Tank); }
    void isTank(bool value) { SetFlag(C::Tank, &tankComponent, value); }
    bool isDestroy() const { return HasComponent(C::Destroy); }
    void isDestroy(bool value) { SetFlag(C::Destroy, &destroyComponent, value); }

private:
    PositionComponent* MakePosition(float x, float y, float z) {
        auto* c = CreateComponent<PositionComponent>(C::Position);
        c->x = x;
        c->y = y;
        c->z = z;
        return c;
    }
};

inline TankComponent TestEntity::tankComponent;
inline DestroyComponent TestEntity::destroyComponent;

// The matcher is built once, on the first call. Its pointer to Names() stays good because that
// vector is a function static too, and is complete before the matcher is.
inline const Matcher& PositionMatcher() {
    static const Matcher m = Matcher::AllOf({C::Position}).WithComponentNames(&Names());
    return m;
}
inline const Matcher& TankMatcher() {
    static const Matcher m = Matcher::AllOf({C::Tank}).WithComponentNames(&Names());
    return m;
}
inline const Matcher& HealthMatcher() {
    static const Matcher m = Matcher::AllOf({C::Health}).WithComponentNames(&Names());
    return m;
}

class TestContext : public Context {
public:
    explicit TestContext(int firstCreationIndex = 0)
        : Context(C::Total, firstCreationIndex, TestInfo(), [] { return std::make_unique<TestEntity>(); }) {}
    TestEntity* CreateEntity() { return CreateEntityAs<TestEntity>(); }
};

// Captures the error channel for one test.
class ErrorCapture {
public:
    ErrorCapture() {
        // The sink keeps a pointer to this object, so a capture has to stay at one address until
        // its destructor resets the sink.
        core::ErrorChannel::SetSink([this](std::string_view text) { lines.emplace_back(text); });
    }
    ~ErrorCapture() { core::ErrorChannel::ResetSink(); }
    [[nodiscard]] bool Contains(std::string_view part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace ecs::test
