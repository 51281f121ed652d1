// OfflineSceneMono, the offline idle scene's showroom: one tank of every owned model on its
// spot, the earning rate of each, and a tap on a tank opening its upgrade page.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class OfflineSceneMono : public core::Behaviour {
public:
    std::map<int, core::Vector3> tankPosDic;                              ///< model → its spot
    std::map<int, int> tankOfflineRewardDic;                              ///< model → earning rate
    std::map<int, int> tankNumDic;                                        ///< model → owned variants beyond the first
    std::map<int, int> tankIdDic;                                         ///< model → the first owned identifier met
    std::vector<std::pair<core::Ref<core::GameObject>, int>> tankObjDic;  ///< shown tank → its identifier

    // The scene's one showroom while it lives.
    static inline core::Ref<OfflineSceneMono> instance;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void ReflshData();
    void ShowTank();
    // The model's spot, the origin when it has none.
    [[nodiscard]] core::Vector3 GetTankPos(int model) const;
    void OnTankUpdateSuccess(int tankId, TankUpgradeState state);
    // The tank at a screen point: the upgrade page for a tank tagged "Player", nothing otherwise.
    void TapAt(core::Vector2 screen);
};

void RegisterOfflineSceneTypes();
