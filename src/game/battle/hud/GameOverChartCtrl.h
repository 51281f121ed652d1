// GameOverChartCtrl: the four-row results chart of a match, opened by its key or its button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/input/Input.h"

namespace ui {
class Button;
class CanvasGroup;
}  // namespace ui

// The three best tanks and, in the fourth row, the player (when outside the top three) or the
// fourth tank; the player's row is highlighted and shows the coins it earned.
//
// The chart keeps its own record of every tank's name, kills and level from the group events,
// and a copy of those records from the moment the match ends, so it never reads an entity that
// may be gone (a tank removed in the wilderness brawl, a match left) and shows the match as it
// ended while the tanks behind the result screen play on. A revive drops the copy, a restart
// forgets everything.
class GameOverChartCtrl : public core::Behaviour {
public:
    static constexpr int kRows = 4;
    static constexpr const char* kResource = "Scene/GameOverChart";
    // Not one of the steering keys (W, A, S, D) nor fire, skill or prop keys.
    static constexpr input::KeyCode kKey = input::KeyCode::Tab;

    // One tank as the chart knows it.
    struct Row {
        int id = 0;
        std::string name;
        int kills = 0;  ///< its Score
        int level = 0;
    };
    // What one row of the layout shows: `entry` indexes the sorted list; `rank` 0 keeps the
    // layout's rank text.
    struct Slot {
        int row = 0;
        int entry = 0;
        bool mine = false;
        int rank = 0;
        bool operator==(const Slot&) const = default;
    };

    // Which entries go to which rows, for entries already sorted best first.
    [[nodiscard]] static std::vector<Slot> Layout(const std::vector<int>& sortedIds, int playerId);
    // Best first: kills, a computer tank ahead of the player on equal kills, then arrival.
    [[nodiscard]] static std::vector<Row> SortDic(const std::vector<Row>& rows, int playerId);
    // The coins a row earned: the same sum the match end pays.
    [[nodiscard]] static int RowCoins(int kills, int level);

    // Listener of GameEvent::evtGameOverChart: true shows the chart, false hides it.
    void InitGameOverChart(bool show);
    void ShowUI(const std::vector<Row>& sorted);
    void SetColor(int row, float r, float g, float b, float a);

    // The rows the chart shows now: the copy kept at the match end, else the live records.
    [[nodiscard]] const std::vector<Row>& Rows() const { return kept_ ? *kept_ : records_; }
    [[nodiscard]] bool Kept() const { return kept_.has_value(); }
    [[nodiscard]] bool Shown() const { return shown_; }
    // Takes the copy of the match as it ended; a second call keeps the first copy.
    void KeepRows();

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    // Set in the template.
    std::vector<core::Ref<core::GameObject>>
        items;  ///< rows top to bottom: "Name", "Kill", "Lv", "Rank", "Bg", "Award"
    core::Ref<ui::CanvasGroup> cg;
    std::string Bg_mychart;         ///< background sprite of the player's row
    core::Ref<ui::Button> openBtn;  ///< shown while the result screen is up
    core::Ref<ui::Button> closeBtn;
    core::Color mycolor{1, 1, 1, 1};
    core::Color othercolor{0.26f, 0.6f, 0.76f, 1};

private:
    void Record(GameEntity* entity);
    void Redraw();
    void FillRow(int row, const Row& data, bool mine, int rank);
    void Restart(bool rebuilt);
    void Revived(bool shown);
    void Toggle();

    std::vector<Row> records_;  ///< in the order the tanks first came
    std::optional<std::vector<Row>> kept_;
    ecs::GroupListeners listeners_;
    bool listening_ = false;
    bool shown_ = false;
    bool resultUp_ = false;  ///< the result screen's state seen last frame
    std::uint64_t openListener_ = 0, closeListener_ = 0;
};

void RegisterGameOverChartCtrlType();
