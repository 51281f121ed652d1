// Place 36: CreateShellSystem, the pooled view of every new shell.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Template.h"
#include "platform/ecs/Systems.h"

// Spawns each new shell's view from the pool "p" at the shell's Position and Rotation and
// links the two. A shell whose asset is not one of the shell templates is reported once
// ("找不到对应的子弹:" and the name) and ends at once, without a hit or an explosion.
class CreateShellSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    // The shell templates, loaded when the system is made.
    static const std::vector<std::string>& ShellNames();
    // Spare seconds on top of the view's time limit before the pool takes a view back by
    // itself; the flight ends the shell at the limit, so cleanup normally returns it first.
    static constexpr float kPoolSpareSeconds = 0.5f;

    explicit CreateShellSystem(Contexts& contexts);

    // The loaded template of that name, or null for a name outside the list.
    [[nodiscard]] std::shared_ptr<const core::TemplateAsset> FindShell(const std::string& name) const;

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    std::map<std::string, std::shared_ptr<const core::TemplateAsset>, std::less<>> shells_;
};
