// The results chart: its records of the tanks, the copy kept at the match end, the four rows.
#include "game/battle/hud/GameOverChartCtrl.h"

#include <algorithm>

#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameOverReward.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/GameOverSystem.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TextViewTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Null when the row or the named child is missing, so a template without one of the elements just
// goes without it.
core::GameObject* Child(core::GameObject* row, const char* name) {
    if (!row) return nullptr;
    core::Transform* child = row->transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

// Callers test the result before writing: a missing row, child or text ends here as null.
ui::Text* ChildText(core::GameObject* row, const char* name) {
    core::GameObject* child = Child(row, name);
    return child ? child->GetComponentInChildren<ui::Text>(true) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the rules

std::vector<GameOverChartCtrl::Slot> GameOverChartCtrl::Layout(const std::vector<int>& sortedIds, int playerId) {
    std::vector<Slot> slots;
    // A player without a record must not be waited for: without this check the loop would run to
    // its end and leave the fourth row empty.
    const bool playerInChart = std::find(sortedIds.begin(), sortedIds.end(), playerId) != sortedIds.end();
    bool playerOnTop = false;
    // p is the place from 1, entry the index from 0. With ids 7, 4, 9, 2, 5 and player 5, places 1
    // to 3 fill rows 0 to 2, place 4 matches no branch because the player is still to come, and
    // place 5 gives row 3, entry 4, rank 5. With player 4 the fourth row goes to entry 3, rank 4.
    for (int p = 1; p <= static_cast<int>(sortedIds.size()); ++p) {
        const int entry = p - 1;
        const bool mine = sortedIds[entry] == playerId;
        if (p <= 3) {
            slots.push_back(Slot{entry, entry, mine, 0});
            playerOnTop = playerOnTop || mine;
        } else if (playerOnTop || !playerInChart) {
            slots.push_back(Slot{kRows - 1, entry, false, 4});
            break;
        } else if (mine) {
            // A player in fourth place comes through here too, with rank 4 and the highlight.
            slots.push_back(Slot{kRows - 1, entry, true, p});
            break;
        }
    }
    return slots;
}

std::vector<GameOverChartCtrl::Row> GameOverChartCtrl::SortDic(const std::vector<Row>& rows, int playerId) {
    // Kills are whole numbers, so a bonus between 0 and 1 decides ties only and cannot lift a tank
    // over one with more kills.
    auto key = [playerId](const Row& row) {
        return static_cast<float>(row.kills) + (row.id == playerId ? 0.0f : ChartCtrl::kOtherBonus);
    };
    std::vector<Row> sorted = rows;
    // Computer tanks with equal kills have equal keys, and the stable sort keeps them in the order
    // of the records. The comparison has to stay strict, as the sort requires.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) { return key(a) > key(b); });
    return sorted;
}

// The mode is read at the call, not kept with the rows. Only the amount is returned: a coin sum of
// 120 gives 120, or 120 / 50 + 1 = 3 in the HighLevel mode.
int GameOverChartCtrl::RowCoins(int kills, int level) {
    // The match end's own sum through the results step's payout (gems in the timed battlefield),
    // so the figure is what the row is paid before any buffer card.
    return GameOverReward::MatchPayout(GlobalPersistanceData::CurrentGameMode, GameOverSystem::getCoin(kills, level), 1)
        .amount;
}

// ---------------------------------------------------------------- records

void GameOverChartCtrl::Record(GameEntity* entity) {
    if (!entity->hasID()) return;
    const int id = entity->iD().ID;
    auto at = std::find_if(records_.begin(), records_.end(), [id](const Row& r) { return r.id == id; });
    // A level event can come before the tank is named and scored. It is dropped here, and the
    // later scored event reads the level along with the rest.
    if (at == records_.end()) {
        // Only tanks that are on the chart: named and scored.
        if (!entity->hasName() || !entity->hasScore()) return;
        records_.push_back(Row{id, {}, 0, 0});
        // Adding a row may move the whole list, so the iterator is taken again.
        at = records_.end() - 1;
    }
    // A component the entity lacks leaves the last known figure in place.
    if (entity->hasName()) at->name = entity->name().name;
    if (entity->hasScore()) at->kills = entity->score().score;
    if (entity->hasLevel()) at->level = entity->level().Level;
    // While a copy is kept the records still follow the tanks, but the chart does not show them,
    // so a redraw would change nothing.
    if (!kept_) Redraw();
}

void GameOverChartCtrl::KeepRows() {
    // Both the game-over entity and OnUpdate call this for the same match end. The later call must
    // not replace the copy, or kills made in between would show. An empty list counts as a copy
    // too.
    if (!kept_) kept_ = records_;
}

void GameOverChartCtrl::Restart(bool rebuilt) {
    if (rebuilt) return;
    // The old tanks are on their way out; the rebuilt ones arrive as new records.
    records_.clear();
    // Has to come before the redraw, since Rows() prefers the copy to the live records.
    kept_.reset();
    Redraw();
}

// Only the false value drops the copy. The records were kept up to date behind it, so the redraw
// shows the current figures, and the next match end can take a new copy.
void GameOverChartCtrl::Revived(bool shown) {
    if (shown) return;
    // The match goes on: the chart follows the tanks again.
    kept_.reset();
    Redraw();
}

// ---------------------------------------------------------------- showing

void GameOverChartCtrl::InitGameOverChart(bool show) {
    ui::CanvasGroup* group = cg.Get();
    if (!show) {
        shown_ = false;
        ui::SetShown(group, false);
        return;
    }
    // Read before the flag is set: a second show event redraws the chart but must not push a
    // second entry for the back key.
    const bool wasShown = shown_;
    // Set before Redraw, which does nothing while the chart is hidden.
    shown_ = true;
    ui::SetShown(group, true);
    Redraw();
    if (wasShown) return;
    // Back closes the chart and nothing under it.
    if (AndroidBack* back = AndroidBack::instance.Get(); back && group)
        back->PushBackStack(group, [chart = core::Ref<GameOverChartCtrl>(this)] {
            // The entry may outlive the chart, so it holds a Ref and tests it. Closing through the
            // event takes the same path as the close button and clears shown_.
            if (chart) GameEvent::evtGameOverChart.Raise(false);
        });
}

void GameOverChartCtrl::Toggle() {
    // Raises the event instead of changing shown_ here; InitGameOverChart is the one place that
    // sets the flag.
    GameEvent::evtGameOverChart.Raise(!shown_);
}

void GameOverChartCtrl::Redraw() {
    // Record can call this on every group event, because a hidden chart skips the sort and the
    // filling. Nothing is lost: showing the chart redraws it.
    if (shown_) ShowUI(SortDic(Rows(), MyInfoData::ID));
}

void GameOverChartCtrl::ShowUI(const std::vector<Row>& sorted) {
    std::vector<int> ids;
    ids.reserve(sorted.size());
    // The ids keep the sorted order, so a slot's entry indexes both lists.
    for (const Row& row : sorted) ids.push_back(row.id);
    std::vector<bool> filled(items.size(), false);
    for (const Slot& slot : Layout(ids, MyInfoData::ID)) {
        // A template with fewer rows than the layout drops the slots it has no place for.
        if (slot.row >= static_cast<int>(items.size())) continue;
        FillRow(slot.row, sorted[slot.entry], slot.mine, slot.rank);
        filled[slot.row] = true;
    }
    // A match of fewer tanks leaves the rest of the rows empty rather than stale.
    for (std::size_t row = 0; row < items.size(); ++row)
        if (core::GameObject* item = items[row].Get()) item->SetActive(filled[row]);
}

void GameOverChartCtrl::FillRow(int row, const Row& data, bool mine, int rank) {
    core::GameObject* item = items[row].Get();
    if (!item) return;
    // A player-typed name is shown as typed, never read as colour tags.
    if (ui::Text* text = ChildText(item, "Name")) text->SetText(ui::EscapeRichText(data.name));
    if (ui::Text* text = ChildText(item, "Kill")) text->SetText(std::to_string(data.kills));
    if (ui::Text* text = ChildText(item, "Lv")) text->SetText(std::to_string(data.level));
    // The top three rows have fixed places and come with rank 0. The fourth row needs its number
    // written, as it may be 4 or the player's own place.
    if (rank > 0)
        if (ui::Text* text = ChildText(item, "Rank")) text->SetText(std::to_string(rank));
    // Colour, highlight and award are set for both cases, because a row can pass from the player
    // to another tank between two redraws.
    const core::Color color = mine ? mycolor : othercolor;
    SetColor(row, color.r, color.g, color.b, color.a);
    if (core::GameObject* bg = Child(item, "Bg"))
        if (ui::Image* picture = bg->GetComponent<ui::Image>()) {
            // Without its sprite the highlight draws nothing (a bare image would be a flat box).
            picture->SetSprite(mine ? Bg_mychart : std::string{});
            picture->SetEnabled(mine);
        }
    if (core::GameObject* award = Child(item, "Award")) {
        award->SetActive(mine);
        if (mine)
            if (ui::Text* text = award->GetComponentInChildren<ui::Text>(true))
                text->SetText(std::to_string(RowCoins(data.kills, data.level)));
    }
}

void GameOverChartCtrl::SetColor(int row, float r, float g, float b, float a) {
    // Callable from outside with any row number, so the range is checked here as well as in
    // ShowUI.
    if (row < 0 || row >= static_cast<int>(items.size())) return;
    core::GameObject* item = items[row].Get();
    for (const char* name : {"Name", "Kill", "Lv"})
        if (ui::Text* text = ChildText(item, name)) text->color = core::Color{r, g, b, a};
}

// ---------------------------------------------------------------- life

void GameOverChartCtrl::OnCreate() {
    ui::SetShown(cg.Get(), false);
    GameContext& game = Contexts::sharedInstance().game();
    ecs::Group& scored =
        game.GetGroup(GameMatcher::AllOf({GameMatcher::Score(), GameMatcher::Name(), GameMatcher::Tank()}));
    // The level has a group of its own, so a tank without one still gets its row, with level 0.
    ecs::Group& levelled = game.GetGroup(GameMatcher::AllOf({GameMatcher::Level(), GameMatcher::Tank()}));
    ecs::Group& over = game.GetGroup(GameMatcher::GameOver());
    using On = ecs::GroupListeners::On;
    auto record = [this](ecs::Entity* e) { Record(static_cast<GameEntity*>(e)); };
    // Removal is not listened to: a tank that leaves the match keeps its row.
    listeners_.Listen(game, scored, On::Added, record);
    listeners_.Listen(game, scored, On::Updated, record);
    listeners_.Listen(game, levelled, On::Added, record);
    listeners_.Listen(game, levelled, On::Updated, record);
    // The game-over entity is made in the pass the player falls: the match as it ended.
    listeners_.Listen(game, over, On::Added, [this](ecs::Entity*) { KeepRows(); });
    // Tanks already in the group raise no Added event for this listener, so they are taken by
    // hand. One reported again later finds its row by id.
    for (GameEntity* tank : scored.GetEntities<GameEntity>()) Record(tank);
    GameEvent::evtGameOverChart.AddListener(this, &GameOverChartCtrl::InitGameOverChart);
    GameEvent::evtGameRebuildTank.AddListener(this, &GameOverChartCtrl::Restart);
    GameEvent::evtShowGameOverUIState.AddListener(this, &GameOverChartCtrl::Revived);
    listening_ = true;
    if (ui::Button* button = openBtn.Get()) {
        openListener_ = button->onClick.AddListener([this] { Toggle(); });
        // Hidden to match resultUp_, which starts false; OnUpdate switches the button only when
        // that state changes.
        button->gameObject()->SetActive(false);
    }
    if (ui::Button* button = closeBtn.Get())
        closeListener_ = button->onClick.AddListener([] { GameEvent::evtGameOverChart.Raise(false); });
}

void GameOverChartCtrl::OnDestroy() {
    // The listeners hold a bare this, so they must be gone before the object is.
    listeners_.Clear();
    if (listening_) {
        GameEvent::evtGameOverChart.RemoveListener(this, &GameOverChartCtrl::InitGameOverChart);
        GameEvent::evtGameRebuildTank.RemoveListener(this, &GameOverChartCtrl::Restart);
        GameEvent::evtShowGameOverUIState.RemoveListener(this, &GameOverChartCtrl::Revived);
    }
    listening_ = false;
    if (ui::Button* button = openBtn.Get()) button->onClick.RemoveListener(openListener_);
    if (ui::Button* button = closeBtn.Get()) button->onClick.RemoveListener(closeListener_);
}

void GameOverChartCtrl::OnUpdate() {
    // Works during the match too, when the chart shows the live records.
    if (input::Input::GetKeyDown(kKey)) Toggle();
    // The result screen's entry without a game-over entity (the wilderness brawl's last tank)
    // ends the match too; the button is there only while the results are.
    const GameOverUIController* screen = GameOverUIController::instance.Get();
    const bool resultUp = screen && screen->inGameOver;
    // Everything below runs only in the frame the state changes, so a chart opened by key during
    // the match is not closed by the last step.
    if (resultUp == resultUp_) return;
    resultUp_ = resultUp;
    if (resultUp) KeepRows();
    if (ui::Button* button = openBtn.Get()) button->gameObject()->SetActive(resultUp);
    if (!resultUp && shown_) GameEvent::evtGameOverChart.Raise(false);
}

void RegisterGameOverChartCtrlType() {
    RegisterTextViewTypes();  // its template labels itself through text views
    // Only what the template sets is registered; records, copy and listener handles are run-time
    // state.
    core::RegisterType<GameOverChartCtrl>("GameOverChartCtrl")
        .Field("items", &GameOverChartCtrl::items)
        .Field("cg", &GameOverChartCtrl::cg)
        .Field("Bg_mychart", &GameOverChartCtrl::Bg_mychart)
        .Field("openBtn", &GameOverChartCtrl::openBtn)
        .Field("closeBtn", &GameOverChartCtrl::closeBtn)
        .Field("mycolor", &GameOverChartCtrl::mycolor)
        .Field("othercolor", &GameOverChartCtrl::othercolor);
}
