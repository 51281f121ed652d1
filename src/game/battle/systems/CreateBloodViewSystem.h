// Places 9, 11, 13, 14, 16, 17 and 73, 75, 77, 79, 81, 82, 83: the pick-up view systems, one pooled
// template copy per pick-up, prop model, active magnet, grass patch and laid mine, linked to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ecs/Systems.h"

// The shape every member shares: the template loaded once by name when the system is made; each
// collected entity without a view gets a copy from the pool "p" at its Position with the identity
// rotation, linked both ways. An entity keeps the view it has: a second link would fail.
class PropViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    [[nodiscard]] const std::string& templateName() const { return name_; }

protected:
    PropViewSystem(Contexts& contexts, const ecs::Matcher& trigger, std::string templateName);

    void Execute(const std::vector<GameEntity*>& entities) override;
    // What the member sets on the spawned view before it is linked.
    virtual void Prepare(core::GameObject& /*view*/, GameEntity* /*entity*/) {}

private:
    std::string name_;
    std::shared_ptr<const core::TemplateAsset> asset_;
    bool reported_ = false;
};

// The map pick-ups: filter has Position and no ViewObject yet.
class PropPickUpViewSystem : public PropViewSystem {
protected:
    using PropViewSystem::PropViewSystem;
    bool Filter(GameEntity* entity) override;
};

class CreateBloodViewSystem : public PropPickUpViewSystem {
public:
    explicit CreateBloodViewSystem(Contexts& contexts);
};
class CreateExpViewSystem : public PropPickUpViewSystem {
public:
    explicit CreateExpViewSystem(Contexts& contexts);
};
class CreateMExpViewSystem : public PropPickUpViewSystem {
public:
    explicit CreateMExpViewSystem(Contexts& contexts);
};
// Experience burst from a dead tank.
class CreateMaxExpViewSystem : public PropPickUpViewSystem {
public:
    explicit CreateMaxExpViewSystem(Contexts& contexts);
};
class CreateMagnetViewSystem : public PropPickUpViewSystem {
public:
    explicit CreateMagnetViewSystem(Contexts& contexts);
};

// A tank's active magnet: its MagnetCtrl learns the owner's ID and the pull radius first.
class CreateMagnetGoViewSystem : public PropViewSystem {
public:
    explicit CreateMagnetGoViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Prepare(core::GameObject& view, GameEntity* entity) override;
};

// The prop models and what the props leave behind: filter the kind's flag.
class CreateHealthPropModleViewSystem : public PropViewSystem {
public:
    explicit CreateHealthPropModleViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
};
class CreateGrassPropModleViewSkillSystem : public PropViewSystem {
public:
    explicit CreateGrassPropModleViewSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
};
class CreateMinePropModleViewSkillSystem : public PropViewSystem {
public:
    explicit CreateMinePropModleViewSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
};
class CreateMoreAttackPropModleViewSkillSystem : public PropViewSystem {
public:
    explicit CreateMoreAttackPropModleViewSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
};
class CreateBramblesPropModleViewSkillSystem : public PropViewSystem {
public:
    explicit CreateBramblesPropModleViewSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
};
// A grass patch: its GrassCtrl takes the patch's bush id first.
class CreateGrassPViewSystem : public PropViewSystem {
public:
    explicit CreateGrassPViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Prepare(core::GameObject& view, GameEntity* entity) override;
};
class CreateMineViewSystem : public PropViewSystem {
public:
    explicit CreateMineViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
};
