// The kill chart: ranking, the five rows, the crowns and the ranking figures.
#include "game/battle/hud/ChartCtrl.h"

#include <algorithm>
#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/GameEvent.h"
#include "game/frame/SceneCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Ranks the tanks by kills and draws the result as rows and crowns. Listeners attached in OnCreate
// hand arriving and changed tanks to AddScore and UpdateScore, which write the static tables and
// call Draw; Draw takes the order from Sorted, fills the rows and passes the first three places to
// ShowCrown. The tables and the player's figures are static and outlive the component, so
// ResetStatics empties them at creation and at a restart. Crowns stay off until WaitCrown has run
// out.
bool IsPlayer(int id) {
    return id == MyInfoData::ID;
}

// Gives null when the row, the named child or its text is missing; FillRow then skips just that
// cell.
ui::Text* RowText(core::GameObject* row, const char* name) {
    if (!row) return nullptr;
    core::Transform* child = row->transform()->Find(name);
    return child ? child->gameObject()->GetComponent<ui::Text>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the figures

void ChartCtrl::ResetStatics() {
    TankScore.clear();
    TankName.clear();
    tankDic.clear();
    MyRanking = 0;
    MyKillCount = 0;
    // Without game data the coin figure is 0, and CoinFor is not asked at all.
    MyCoinCount = MyInfoData::gameData() ? CoinFor(0, 1) : 0;
}

// Adds the coin of the row for this kill count to level times a. With a coin of 30, an a of 5 and
// level 2 the result is 30 + 2 * 5 = 40.
int ChartCtrl::CoinFor(int kills, int level) {
    int coin = 0;
    if (const GameOverKillBonusConfigure* row = MyInfoData::getGameOverKillBonusConfigure(kills))
        coin = configparse::ParseInt(row->coin).value_or(0);
    int a = 0;
    if (const GameOverLevelBonusConfigure* row = MyInfoData::getGameOverLevelBonusConfigure())
        a = configparse::ParseInt(row->a).value_or(0);
    return coin + level * a;
}

// The pointer leads into TankScore itself, so adding an entry or clearing the list can leave it
// dangling. Draw only compares it with null.
const float* ChartCtrl::ScoreOf(int id) {
    for (const auto& [key, value] : TankScore)
        if (key == id) return &value;
    return nullptr;
}

const std::vector<std::pair<int, float>>& ChartCtrl::Sorted() {
    // Redrawn on every score change: the list is refilled in place, and an insertion sort (stable,
    // and quick for a few dozen nearly ordered rows) needs no buffer of its own.
    static std::vector<std::pair<int, float>> sorted;
    sorted.assign(TankScore.begin(), TankScore.end());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // Copied out first, because the shifting below overwrites this slot.
        const std::pair<int, float> row = sorted[i];
        std::size_t at = i;
        // The strict comparison stops at an equal value, which keeps ties in arrival order. For
        // 3.4, 3, 4 the last row moves both others one slot down and lands in front: 4, 3.4, 3.
        for (; at > 0 && sorted[at - 1].second < row.second; --at) sorted[at] = sorted[at - 1];
        sorted[at] = row;
    }
    return sorted;
}

// ---------------------------------------------------------------- life

void ChartCtrl::OnCreate() {
    core::Logger::Info("paihangban  awake");
    // Only the display depends on the mode: the listeners are attached either way, so the figures
    // are kept while the chart is hidden.
    ui::SetShown(cg.Get(), GlobalPersistanceData::CurrentGameMode != GlobalPersistanceData::GameMode::MidLevel);
    // Comes before the listeners are attached, so that no entry they add is wiped.
    ResetStatics();
    Place();
    GameContext& game = Contexts::sharedInstance().game();
    ecs::Group& tanks =
        game.GetGroup(GameMatcher::AllOf({GameMatcher::Score(), GameMatcher::Name(), GameMatcher::Tank()}));
    using On = ecs::GroupListeners::On;
    listeners_.Listen(game, tanks, On::Added, [this](ecs::Entity* e) { AddScore(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, tanks, On::Updated, [this](ecs::Entity* e) { UpdateScore(static_cast<GameEntity*>(e)); });
    GameEvent::evtGameRebuildTank.AddListener(this, &ChartCtrl::Restart);
    listening_ = true;
    colorOther = core::Color::White();
    colorMyself = core::Color{0, 1, 1, 1};
    SetIsShowCrown(true);
}

void ChartCtrl::OnDestroy() {
    listeners_.Clear();
    // The flag limits the removal to a chart whose OnCreate had added the listener.
    if (listening_) GameEvent::evtGameRebuildTank.RemoveListener(this, &ChartCtrl::Restart);
    listening_ = false;
}

void ChartCtrl::Restart(bool rebuilt) {
    if (rebuilt) return;
    // The old tanks are on their way out; the rebuilt ones arrive as new entries.
    ResetStatics();
    // The crowns are switched off, not destroyed; the next Draw that finds a holder for a place
    // switches its crown on again.
    for (int place = 1; place <= 3; ++place)
        if (core::GameObject* crown = Crown(place).Get()) crown->SetActive(false);
}

void ChartCtrl::Place() {
    auto* rect = dynamic_cast<ui::RectTransform*>(transform());
    if (!rect) return;
    SceneCtrl& device = SceneCtrl::instance();
    const bool iphoneX = device.ihponeX();
    const bool ipad = device.ipad();
    // Top right is the usual corner; the two device kinds use the top left unless the left-handed
    // setting is on. Anchor and pivot share the corner, so the offset is the gap between the
    // chart's corner and the parent's.
    if ((!iphoneX && !ipad) || GlobalPersistanceData::Instance().UseLeftHanded()) {
        rect->SetAnchorMin({1, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({1, 1});
        rect->SetAnchoredPosition({-50, -50});
    } else {
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({iphoneX ? 150.0f : 50.0f, -50});
    }
}

// ---------------------------------------------------------------- scores

void ChartCtrl::AddScore(GameEntity* entity) {
    if (!entity->hasID() || !entity->hasScore() || !entity->hasName()) return;
    const int id = entity->iD().ID;
    const float kills = static_cast<float>(entity->score().score);
    // The bonus is below one kill, so it only decides ties: at 3 kills each the other tank has 3.4
    // against the player's 3, while a player with 4 kills passes it.
    const float value = IsPlayer(id) ? kills : kills + kOtherBonus;
    // An ID that arrives again overwrites its value in place. It gets no second row and keeps its
    // position among ties.
    auto at = std::find_if(TankScore.begin(), TankScore.end(), [id](const auto& e) { return e.first == id; });
    if (at == TankScore.end())
        TankScore.emplace_back(id, value);
    else
        at->second = value;
    TankName[id] = entity->name().name;
    // Points the ID at the newest entity, since ShowCrown finds the tank to crown through this
    // table.
    tankDic[id] = entity;
    Draw();
}

void ChartCtrl::UpdateScore(GameEntity* entity) {
    if (!entity->hasID()) return;
    const int id = entity->iD().ID;
    const int kills = entity->hasScore() ? entity->score().score : 0;
    auto at = std::find_if(TankScore.begin(), TankScore.end(), [id](const auto& e) { return e.first == id; });
    float value = 0;
    if (at != TankScore.end() && IsPlayer(id)) {
        MyKillCount = kills;
        // Both figures change only here, for the player's own tank, and use the level held at this
        // moment.
        MyCoinCount = CoinFor(kills, entity->hasLevel() ? entity->level().Level : 0);
        value = static_cast<float>(kills);
    } else if (at != TankScore.end()) {
        // The value is rebuilt from the kill count each time, so the bonus never adds up over
        // several updates.
        value = static_cast<float>(kills) + kOtherBonus;
    }
    if (at == TankScore.end()) {
        TankScore.emplace_back(id, value);
        if (entity->hasName()) TankName[id] = entity->name().name;
        tankDic[id] = entity;
    } else {
        at->second = value;
    }
    Draw();
}

// ---------------------------------------------------------------- drawing

void ChartCtrl::FillRow(int row, int id, float value, bool mine, const char* num) {
    // A template with fewer rows than kRows simply shows fewer places.
    if (row < 0 || row >= static_cast<int>(scoreItem.size())) return;
    core::GameObject* item = scoreItem[row].Get();
    const core::Color color = mine ? colorMyself : colorOther;
    if (ui::Text* name = RowText(item, "Name")) {
        auto found = TankName.find(id);
        // A player-typed name is shown as typed, never read as colour tags.
        name->SetText(ui::EscapeRichText(found != TankName.end() ? found->second : std::string{}));
        name->color = color;
    }
    if (ui::Text* score = RowText(item, "Score")) {
        // The cast drops the tie bonus, so 3.4 is shown as 3 kills.
        score->SetText(std::to_string(static_cast<int>(value)));
        score->color = color;
    }
    if (ui::Text* place = RowText(item, "num")) {
        // Null leaves the number already in the row, which suits the first four rows because their
        // places are fixed.
        if (num) place->SetText(num);
        place->color = color;
    }
}

void ChartCtrl::Draw() {
    const std::vector<std::pair<int, float>>& sorted = Sorted();
    // Looked up before the loop, because the fifth row has to know whether the player is still to
    // come further down.
    const bool playerInChart = ScoreOf(MyInfoData::ID) != nullptr;
    bool playerShown = false;
    int place = 0;
    for (const auto& [id, value] : sorted) {
        ++place;
        const bool mine = IsPlayer(id);
        if (place <= kRows - 1) {
            FillRow(place - 1, id, value, mine, nullptr);
            if (mine) {
                MyRanking = place;
                playerShown = true;
            }
        } else if (playerShown || !playerInChart) {
            // Fifth place goes to its real holder when the player is already drawn above or is not
            // in the chart. The "5" is written each time because an earlier draw may have left the
            // player's place there.
            FillRow(kRows - 1, id, value, false, "5");
            break;
        } else if (mine) {
            // With the player in eighth place, places 5 to 7 match no branch and the loop walks
            // on; the eighth entry then fills the last row with "8".
            const std::string num = std::to_string(place);
            FillRow(kRows - 1, id, value, true, num.c_str());
            MyRanking = place;
            break;
        }
        if (place <= 3) ShowCrown(place, id);
    }
}

core::Ref<core::GameObject>& ChartCtrl::Crown(int place) {
    // Any place other than 1 and 2 gives the third crown, so callers must keep to 1 to 3.
    return place == 1 ? oneCrown : place == 2 ? twoCrown : threeCrown;
}

void ChartCtrl::ShowCrown(int place, int id) {
    if (!isShowCrown) return;
    auto found = tankDic.find(id);
    GameEntity* tank = found != tankDic.end() ? found->second.Get() : nullptr;
    if (!tank || !tank->hasViewObject()) return;
    core::GameObject* view = tank->viewObject().viewObject.Get();
    if (!view) return;
    // A reference to the member, so the crown made below is stored for its place. Later draws move
    // that crown to the new holder instead of making another.
    core::Ref<core::GameObject>& crown = Crown(place);
    if (!crown) {
        // Places count from 1, the path array from 0.
        const char* path = kCrownPaths[place - 1];
        std::shared_ptr<core::TemplateAsset> asset = core::Resources::Load<core::TemplateAsset>(path);
        if (!asset) {
            core::ErrorChannel::Report(core::Str("ChartCtrl: the crown \"", path, "\" cannot be loaded"));
            return;
        }
        core::GameObject* made = core::Instantiate(*asset);
        made->transform()->SetLocalScale(core::Vector3::One() * kCrownScale);
        crown = made;
    }
    core::GameObject* go = crown.Get();
    go->SetActive(true);
    go->transform()->SetParent(view->transform(), true);
    go->transform()->SetLocalPosition({0, kCrownHeight, 0});
}

void ChartCtrl::OnLateUpdate() {
    // A crown rides on its tank but never turns with the hull.
    for (int place = 1; place <= 3; ++place)
        if (core::GameObject* crown = Crown(place).Get())
            if (crown->activeSelf()) crown->transform()->SetRotation(core::Quaternion::Identity());
}

// ---------------------------------------------------------------- crowns

void ChartCtrl::SetIsShowCrown(bool isShow) {
    if (isShow) {
        StartRoutine(WaitCrown());
        return;
    }
    isShowCrown = false;
    for (int place = 1; place <= 3; ++place)
        if (core::GameObject* crown = Crown(place).Get()) crown->SetActive(false);
}

core::Routine ChartCtrl::WaitCrown() {
    co_await core::WaitSeconds{kCrownDelay};
    isShowCrown = true;
    // Redraws at once; otherwise the crowns would not appear until the next score change.
    Draw();
}

void RegisterChartCtrlType() {
    core::RegisterType<ChartCtrl>("ChartCtrl")
        .Field("scoreItem", &ChartCtrl::scoreItem)
        .Field("cg", &ChartCtrl::cg)
        .Field("colorOther", &ChartCtrl::colorOther)
        .Field("colorMyself", &ChartCtrl::colorMyself);
}
