// Place 97: DoubleKillViewSysytem, the kill and streak announcements on the HUD banner.
#pragma once

#include <optional>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Looks at the first tank of the pass whose DoubleKill or Score changed (only the player's tank
// carries DoubleKill) and pushes onto SkillTip: the streak count for a streak of 2 or more, -1
// for a later kill that continued none, 1 for the first kill of the match. No banner, no call.
class DoubleKillViewSysytem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit DoubleKillViewSysytem(Contexts& contexts);

    // The tip for a score and streak count, if they call for one.
    [[nodiscard]] static std::optional<int> TipFor(int score, int count);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
