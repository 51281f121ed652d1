// ChartCtrl: the in-match kill chart (five rows, the three leaders' crowns) and the match-wide
// ranking figures that other screens read.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class CanvasGroup;
}

// Follows the tanks that have Score, Name and Tank and never writes to them. Every score or
// name change sorts all entries (highest first, ties in the order the tanks first came) and
// redraws the rows; the player's row takes its own colour, and when the player is below the
// fourth place the fifth row shows the player with its place.
class ChartCtrl : public core::Behaviour {
public:
    static constexpr int kRows = 5;
    static constexpr float kCrownDelay = 15;    ///< seconds before the crowns may show
    static constexpr float kOtherBonus = 0.4f;  ///< ranks a computer tank above the player on equal kills
    static constexpr float kCrownHeight = 5;    ///< world units over the tank's view
    static constexpr float kCrownScale = 0.35f;
    static constexpr const char* kCrownPaths[3] = {"huangguan_jin", "huangguan_yin", "huangguan_tong"};

    // Entity ID → chart value, in the order the IDs were first added.
    static inline std::vector<std::pair<int, float>> TankScore;
    static inline std::map<int, std::string> TankName;                   ///< entity ID → Name.name
    static inline std::map<int, ecs::EntityHandle<GameEntity>> tankDic;  ///< entity ID → last entity seen
    static inline int MyRanking = 0;    ///< the player's 1-based place in the last drawn chart; 0 before it
    static inline int MyKillCount = 0;  ///< the player's kills at its last score change
    static inline int MyCoinCount = 0;  ///< kill-bonus coin for those kills + level × level-bonus a

    // Back to what a match without kills gives: empty dictionaries, no place, no kills, and the
    // coins of no kill at level 1. Run when a chart is made and at a restart.
    static void ResetStatics();
    // The coin figure for a kill count and a level (rows missing or unreadable count 0).
    [[nodiscard]] static int CoinFor(int kills, int level);
    // The value of TankScore for an ID, or null.
    [[nodiscard]] static const float* ScoreOf(int id);

    // True: the crowns may show once 15 s have passed (a wait already running carries on).
    // False: the crowns hide at once; a running wait still allows them when it ends.
    void SetIsShowCrown(bool isShow);

    void AddScore(GameEntity* entity);
    void UpdateScore(GameEntity* entity);
    // Sorted copy of TankScore: highest first, equal values in insertion order. Valid until the
    // next call.
    [[nodiscard]] static const std::vector<std::pair<int, float>>& Sorted();

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    // Set in the template.
    std::vector<core::Ref<core::GameObject>> scoreItem;  ///< row k is place k + 1; texts "Name", "Score", "num"
    core::Ref<ui::CanvasGroup> cg;

    core::Ref<core::GameObject> oneCrown, twoCrown, threeCrown;
    bool isShowCrown = false;
    core::Color colorOther = core::Color::White();
    core::Color colorMyself{0, 1, 1, 1};

private:
    void Place();
    void Draw();
    void FillRow(int row, int id, float value, bool mine, const char* num);
    void ShowCrown(int place, int id);
    core::Ref<core::GameObject>& Crown(int place);
    core::Routine WaitCrown();
    void Restart(bool rebuilt);

    ecs::GroupListeners listeners_;
    bool listening_ = false;
};

void RegisterChartCtrlType();
