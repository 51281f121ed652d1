// Place 4: UpLevelSystem, what a new level gives a tank: size, level speed, threshold, a refill.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// On every add or replace of a tank's Level (spawn, level gained, revive, rebuild):
//   Scale      = 1 + L x VolumeConfigure.a on each axis,
//   levelSpeed = SpeedConfigure.a - SpeedConfigure.b x L (bonus and multiplier kept),
//   Exp        = the Exp of LogicData rows 0 to L,
// and a refill of the tank's maximum health on its damage queue, applied at place 87 of the
// same pass. A missing or unreadable row is reported once and only its step is skipped.
class UpLevelSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit UpLevelSystem(Contexts& contexts);

    // The size factor of a level; empty without a readable VolumeConfigure.
    [[nodiscard]] std::optional<float> getLevelScale(int level);
    // The experience needed to leave a level: rows 0 to `level` added up, rows that do not exist
    // skipped; empty without a readable row 0.
    [[nodiscard]] std::optional<int> getLevelExp(int level);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void UpdateTankScale(GameEntity& tank, int level);
    void UpdateTankMoveSpeed(GameEntity& tank, int level);
    void UpExp(GameEntity& tank, int level);
    static void upHealth(GameEntity& tank);
    // Reports a data problem the first time this list meets it.
    void ReportOnce(const std::string& problem);

    std::set<std::string> reported_;
};
