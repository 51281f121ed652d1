// Places 8, 10, 12, 15 and 72, 74, 76, 78, 80: the pick-up entity systems, one pick-up (or prop
// model) per pass in which the kind's pacer is pressed, unless the kind is at its cap.
#pragma once

#include <optional>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"
#include "platform/ecs/Systems.h"

// The shape every member shares: trigger the pacer's flag + PutDownOn, filter PutDownOn true; one
// pick-up per run however many were collected; the live entities of the kind (those still flying
// to a tank included) counted against the cap; a free point of the sampler, (0, 0, 0) when it
// finds none; the kind's flags, Pooled and its values.
class PropEntitySystem : public ecs::ReactiveSystem<InputEntity> {
public:
    // The sampler's box for the map kinds: 300 by 300 in the wilderness, 80 by 80 elsewhere.
    [[nodiscard]] static core::Vector3 MapPoint();
    // The 80 by 80 box of the prop models.
    [[nodiscard]] static core::Vector3 ModlePoint();

protected:
    PropEntitySystem(Contexts& contexts, const ecs::Matcher& pacerFlag, const ecs::Matcher& kindFlag, const char* name);

    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

    // The kind's cap, or nothing when its row is missing (nothing is placed then).
    [[nodiscard]] virtual std::optional<int> Cap() = 0;
    [[nodiscard]] virtual core::Vector3 Point() { return MapPoint(); }
    // The kind's flag, set first; then Pooled and the Position.
    virtual void Flag(GameEntity* prop) = 0;
    // The kind's values, last.
    virtual void Values(GameEntity* prop) = 0;

    GameContext& game_;

private:
    ecs::Group* kind_;
    const char* name_;
    bool reported_ = false;
};

class CreateBloodEntitySystem : public PropEntitySystem {
public:
    explicit CreateBloodEntitySystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

// In the tutorial its one pick-up lies exactly at GuidanceSettingDate::expPos.
class CreateExpEntitySystem : public PropEntitySystem {
public:
    explicit CreateExpEntitySystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    core::Vector3 Point() override;
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

class CreateMExpEntitySystem : public PropEntitySystem {
public:
    explicit CreateMExpEntitySystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

// PropValue the pull radius, HoldOnTime the magnet's time in passes (not rounded).
class CreateMagnetEntitySystem : public PropEntitySystem {
public:
    explicit CreateMagnetEntitySystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

// The prop models carry their row as it was when placed; nothing reads it back from them.
class CreateHealthPropModleSystem : public PropEntitySystem {
public:
    explicit CreateHealthPropModleSystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    core::Vector3 Point() override { return ModlePoint(); }
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

// Cap 0 while the seasonal mode runs: no grass model then.
class CreateGrassPropModleEntitySkillSystem : public PropEntitySystem {
public:
    explicit CreateGrassPropModleEntitySkillSystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    core::Vector3 Point() override { return ModlePoint(); }
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

class CreateMinePropModleEntitySkillSystem : public PropEntitySystem {
public:
    explicit CreateMinePropModleEntitySkillSystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    core::Vector3 Point() override { return ModlePoint(); }
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

class CreateMoreAttackPropModleEntitySkillSystem : public PropEntitySystem {
public:
    explicit CreateMoreAttackPropModleEntitySkillSystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    core::Vector3 Point() override { return ModlePoint(); }
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};

class CreateBramblesPropModleEntitySkillSystem : public PropEntitySystem {
public:
    explicit CreateBramblesPropModleEntitySkillSystem(Contexts& contexts);

protected:
    std::optional<int> Cap() override;
    core::Vector3 Point() override { return ModlePoint(); }
    void Flag(GameEntity* prop) override;
    void Values(GameEntity* prop) override;
};
