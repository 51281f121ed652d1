// The tower-defence scene: lanes, spawn boxes and their locks, the level and wave
// progression, the wave counter and the tank base.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/tween/Tween.h"

class Contexts;
class GameEntity;
struct LockCDConfigure;
struct TankBaseConfig;
namespace core {
class GameObject;
}
namespace ecs {
class Group;
}

class IdleTDCtrl : public core::Behaviour {
public:
    static constexpr int kLanes = 4;                   ///< spawn points 1..4 are asked whether a wave exists
    static constexpr int kTankBaseIdOffset = 1000000;  ///< the base's ID is its row id plus this
    static constexpr float kFovTablet = 68.0f;
    static constexpr float kFovPhone = 60.0f;
    static constexpr float kLightScale = 1.6f;
    static constexpr float kLockHeight = 0.23f;
    static constexpr float kPulseSeconds = 1.0f;

    // The controller of the running tower-defence scene; null elsewhere.
    static inline IdleTDCtrl* Instance = nullptr;

    // Box number -> player level needed to use it.
    std::map<int, int> spawnBoxUnlockMap{{1, 8}, {2, 0}, {3, 2}, {4, 15}};
    std::map<std::string, int> spawnPointIdxDic;                 ///< box object name -> box number
    std::map<int, core::Ref<core::GameObject>> spawnPointGoDic;  ///< box number -> box
    std::map<int, core::Ref<core::GameObject>> spawnLightDic;    ///< box number -> its "lightSprite"
    std::map<int, core::Ref<core::GameObject>> lockDic;          ///< box number -> its "lockUI"
    ecs::Group* levelEntitys = nullptr;
    ecs::Group* tankEntitys = nullptr;
    ecs::Group* pieceHpEntitys = nullptr;
    // Box number -> tank id of the tower standing on it; a box not in the map is free.
    std::map<int, int> tankPieceMap;
    const LockCDConfigure* lockCDconfig = nullptr;
    const TankBaseConfig* tankBaseConfig = nullptr;

    // Whether any spawn point 1..4 has a row for (level, wave).
    [[nodiscard]] static bool WaveExists(int level, int wave);
    // The step after (level, wave): wave + 1 when it exists, else level + 1 wave 1 when that
    // exists, else nothing. Only wave + 1 is asked, so a gap in the numbering ends the level.
    [[nodiscard]] static std::optional<std::pair<int, int>> NextLevelOrWave(int level, int wave);
    // Whether a player at `playerLevel` may use box `box` (a box with no entry is locked).
    [[nodiscard]] bool BoxUnlocked(int box, int playerLevel) const;
    // Whether a tank base has fallen (health at or below 0): the wave cycle stops then.
    [[nodiscard]] static bool TankBaseFallen();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void ChangeLevelOrWave(int level, int wave);
    // The wave just running is its level's last and a next level exists.
    [[nodiscard]] bool GetIsChangeLevel();
    void ToNextLevelOrWave();
    void InitLevel();
    void InitTankBasePoint();
    void OnTimming(TimingState state);

    // ---- towers on the boxes
    // The box number of a box object; -1 for an object that is no box of this scene.
    [[nodiscard]] int BoxNumberOf(const core::GameObject* box) const;
    // The box holding tank `tankId`'s tower, or 0 when none does.
    [[nodiscard]] int BoxOfTank(int tankId) const;
    // The living (not destroyed) tower entity of a tank id, or null.
    [[nodiscard]] GameEntity* TowerOf(int tankId) const;
    // A card dropped on a box: replaces its tower, or places on a free usable box.
    void OnDragOnSpawnBox(int tankId, core::GameObject* box);
    // The start-up placement on box `boxIdx`; skipped quietly on a locked or missing box.
    void OnCreatePiece(int tankId, int boxIdx);
    // A placed tower dropped on a box: moves it there, or swaps it with the tower there.
    void OnDragTankPiece(GameEntity* tower, core::GameObject* box);
    void ShowTankPieceLight();
    void HideTankPieceLight();
    // A trial ran out: the tower of that tank leaves its box.
    void OnTryPlayOver(int tankId);
    // A tower entity whose NoHealth became true: its box is free again.
    void OnTankPieceNoHealth(GameEntity* tower);
    // Makes the tower entity of `tankId` on `box` and enters it in the map.
    GameEntity* CreateTank(int tankId, core::GameObject* box);

private:
    // Takes the tower off its box: flagged for the cleanup, NoHealth, out of the map, card back.
    void RecallTower(int box, GameEntity* tower);
    [[nodiscard]] int UnlockLevelOf(int box) const;
    void CreateZombieSpawnPoints();
    void CreateSpawnBoxes();
    void StartBoxAnimations();
    [[nodiscard]] GameEntity* LevelEntity();

    Contexts* ctx_ = nullptr;
    std::vector<tween::Tween> tweens_;
    ecs::GroupListeners towerListeners_;  ///< Tank + Piece + NoHealth, added and updated
};

void RegisterIdleTDCtrlType();
