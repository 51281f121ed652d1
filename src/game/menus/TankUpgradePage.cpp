// The tank upgrade page: the owned models, their stats and timed upgrades, the two
// videos (speed-up and free coins) and the success effect.
#include "game/menus/TankUpgradePage.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <memory>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/TankUpgradeManager.h"
#include "game/data/TaskMgr.h"
#include "game/frame/MonoCtl.h"
#include "game/frame/ParticalManger.h"
#include "game/frame/QvTools.h"
#include "game/frame/TextFormat.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/TokenNotEnoghUICtrl.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

// An unreadable number counts as 0, so a bad table cell yields a zero stat or a zero reduction
// instead of stopping the page.
float Cell(const std::string& text) {
    return configparse::ParseFloat(text).value_or(0.0f);
}

// One decimal, "0" for zero; never the process locale.
std::string F1(float value) {
    // Only an exact zero gets the short form; 0.04 still prints as "0.0".
    if (value == 0.0f) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// The shortest plain form ("5", "2.5").
std::string Plain(float value) {
    char buf[64];
    // Without a format or precision, to_chars writes the fewest digits that read back as the same
    // float, so 7.5 - 5 gives "2.5".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string Text(int id) {
    return MainMenuUICtrl::getContentTxt(std::to_string(id));
}

std::string Format(std::string_view pattern, std::string_view arg) {
    return textformat::Fill(pattern, {arg});
}

void SetText(const core::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

// Switches the whole game object that carries the widget, so its children appear and vanish with
// it. An empty reference is skipped.
template <typename W>
void SetShown(const core::Ref<W>& widget, bool on) {
    if (W* w = widget.Get()) w->gameObject()->SetActive(on);
}

template <typename W>
core::Ref<W> FindWidget(core::GameObject* root, std::string_view name) {
    // A missing element is reported once here and leaves an empty reference. The page still opens,
    // because later uses test the reference before touching the widget.
    core::GameObject* go = TTUIPage::Find(root, name);
    if (!go) {
        core::ErrorChannel::Report(core::Str("tank upgrade page: no element \"", name, "\""));
        return {};
    }
    return core::Ref<W>(go->GetComponent<W>());
}

// Both video buttons send this same event with the same position, so the record does not tell a
// speed-up from free coins. It is sent right after the video is requested, not when it ends.
void SendAdShow() {
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "坦克升级"}});
}

// The row of `model` at `index`, or none.
std::optional<TankUpgradeConfig> RowAt(int model, int index) {
    // The row index is the model's level index. Asking for level + 1 at the last row gives none,
    // which is how ShowDescrib learns that there is no next level.
    const std::vector<TankUpgradeConfig>& rows = MyInfoData::getTankUpgradeConfig(model);
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return std::nullopt;
    return rows[static_cast<std::size_t>(index)];
}

// For callbacks that arrive later, after a video or a countdown: the page may have been closed by
// then, and null tells them to leave the view alone.
TankUpgradePage* OpenPage() {
    TankUpgradePage* page = TTUIPage::GetPage<TankUpgradePage>();
    return page && page->isActive() ? page : nullptr;
}

}  // namespace

// ---- data

void TankUpgradePageDate::Reflesh() {
    // The lists are created on the first call and kept afterwards. Entries already in them stay,
    // so a refresh without ClearDate only adds newly owned models at the end, while the selection
    // returns to the first entry.
    if (!ownerTankIdLis) ownerTankIdLis.emplace();
    if (!modleIdLst) modleIdLst.emplace();
    seleteIndex = 0;
    for (const auto& [id, tank] : GlobalPersistanceData::Instance().AllTanks) {
        if (!tank->Owned.Value()) continue;
        // The thousands of a tank identifier are its model: 5003 belongs to model 5. With 5001 and
        // 5003 both owned, only the first one met gets an entry.
        const int model = id / 1000;
        if (std::find(ownerTankIdLis->begin(), ownerTankIdLis->end(), id) != ownerTankIdLis->end()) continue;
        if (std::find(modleIdLst->begin(), modleIdLst->end(), model) != modleIdLst->end()) continue;
        // Both lists grow together, so one index serves for the tank and for its model.
        ownerTankIdLis->push_back(id);
        modleIdLst->push_back(model);
    }
}

// Empties the lists but keeps seleteIndex; seleteTankId copes with that by answering 0 for an
// empty list.
void TankUpgradePageDate::ClearDate() {
    if (ownerTankIdLis) ownerTankIdLis->clear();
    if (modleIdLst) modleIdLst->clear();
}

int TankUpgradePageDate::seleteTankId() const {
    if (!ownerTankIdLis || ownerTankIdLis->empty()) return 0;
    // A selection outside the list is pulled to its nearest end: index 5 among three tanks picks
    // the last. The 0 returned for an empty list also makes seleteModel 0, which callers treat as
    // nothing selected.
    const auto i = static_cast<std::size_t>(std::clamp(seleteIndex, 0, static_cast<int>(ownerTankIdLis->size()) - 1));
    return (*ownerTankIdLis)[i];
}

int TankUpgradePageDate::FreeCoinCoolDownLeft() {
    save::SaveFile& file = profile::Values();
    // No saved payout, or one that cannot be read, means no cooldown, so the free coins are on
    // offer.
    if (!file.Exists(lastWatchTime_Key)) return 0;
    std::optional<save::DateTime> at = file.TryLoad<save::DateTime>(lastWatchTime_Key);
    if (!at) return 0;
    // One reading of the clock serves both the log line and the result, so the two cannot
    // disagree.
    const save::DateTime now = profile::LocalNow();
    core::Logger::Info(core::Str("CheckTimming:", static_cast<long long>(QvTools::Instance().GetSeconds(*at, now))));
    return QvTools::Instance().CoolDownLeft(*at, now, static_cast<int>(adTimming));
}

// ---- rules

int TankUpgradePage::ReduceSeconds(const TankUpgradeConfig& row) {
    // The cast drops the fraction: 0.25 of 90 seconds is 22.5, which becomes 22. SpeedUp and the
    // countdown both take their reduction from here.
    return static_cast<int>(Cell(row.reducePercent) * Cell(row.consumeTime));
}

int TankUpgradePage::ReduceMinutes(const TankUpgradeConfig& row) {
    // For the button's label only. 0.5 of 300 seconds is 150, shown as 2 minutes; 0.25 of 90
    // seconds would come to 0 and is shown as 1, while SpeedUp still takes off the 22 seconds of
    // ReduceSeconds.
    return std::max(1, static_cast<int>(Cell(row.reducePercent) * Cell(row.consumeTime) / 60.0f));
}

std::vector<TankUpgradePage::PropertyRow> TankUpgradePage::PropertyRows(const LogicData& base,
                                                                        const TankSkinConfigure& skin,
                                                                        const TankUpgradeConfig& row,
                                                                        const TankUpgradeConfig* next) {
    // Names the three columns that make up one stat as member pointers, so a single loop can work
    // out all six stats.
    struct Stat {
        const std::string LogicData::*base;
        const std::string TankSkinConfigure::*skin;
        const std::string TankUpgradeConfig::*percent;
        int nameId;
    };
    // The order matters: ShowDescrib puts row i into the i-th child of gridBar. Moving an entry
    // here moves the stat to another place on the page.
    static const Stat kStats[] = {
        {&LogicData::Attack, &TankSkinConfigure::Attack, &TankUpgradeConfig::attack, 216},
        {&LogicData::Health, &TankSkinConfigure::Health, &TankUpgradeConfig::hp, 215},
        {&LogicData::AttackSpeed, &TankSkinConfigure::AttackSpeed, &TankUpgradeConfig::attackSpeed, 218},
        {&LogicData::Crit, &TankSkinConfigure::Crit, &TankUpgradeConfig::crit, 221},
        {&LogicData::ShootRange, &TankSkinConfigure::ShootRange, &TankUpgradeConfig::shootRange, 219},
        {&LogicData::MoveSpeed, &TankSkinConfigure::MoveSpeed, &TankUpgradeConfig::moveSpeed, 217},
    };
    std::vector<PropertyRow> rows;
    for (const Stat& s : kStats) {
        // The upgrade columns are percentages added on top of the base. Level-0 stat 100 with skin
        // factor 2 gives b = 200; at 10 percent the value is 200 × 1.1 = "220.0".
        const float b = Cell(base.*s.base) * Cell(skin.*s.skin);
        const float percent = Cell(row.*s.percent);
        PropertyRow out{s.nameId, F1(b * (percent / 100.0f + 1.0f)), std::nullopt};
        // The increase is taken from the base, not from the value already raised: going from 10 to
        // 15 percent on a base of 200 adds "10.0".
        if (next) out.increase = F1(b * (Cell(next->*s.percent) - percent) / 100.0f);
        rows.push_back(std::move(out));
    }
    // The offline earning is not a percentage of a stat: the table's text is shown as it stands
    // and the increase is the plain difference of the two rows, so "5" followed by "7.5" gives
    // "2.5".
    PropertyRow offline{251, row.offLineReward, std::nullopt};
    if (next) offline.increase = Plain(Cell(next->offLineReward) - Cell(row.offLineReward));
    rows.push_back(std::move(offline));
    return rows;
}

bool TankUpgradePage::SpeedUp(int model) {
    TankUpgradeManager& manager = TankUpgradeManager::Instance();
    auto running = manager.dicTankUpgradeInfo.find(model);
    if (running == manager.dicTankUpgradeInfo.end()) return false;
    const TankUpgradeConfig* row = manager.GetTankUpgradeConfig(model);
    if (!row) return false;
    // Only the start time is stored, so moving it back makes more time count as elapsed: an
    // upgrade begun 100 seconds ago with a reduction of 60 now counts as 160. The level is not
    // touched here; the caller runs RefleshTankUpgrade afterwards.
    running->second -= std::chrono::seconds(ReduceSeconds(*row));
    manager.Save();
    return true;
}

bool TankUpgradePage::StartUpgrade(int model) {
    TankUpgradeManager& manager = TankUpgradeManager::Instance();
    // Every refusal comes before the payment. A second start for the same model would otherwise
    // charge again and overwrite the running timer.
    if (manager.dicTankUpgradeInfo.count(model)) return false;
    auto level = manager.dicTankLevel.find(model);
    if (level != manager.dicTankLevel.end() && level->second >= TankUpgradeManager::kMaxLevelIndex) return false;
    // A model without a level entry counts as level 0 and pays the price of the first row.
    const std::optional<TankUpgradeConfig> row = RowAt(model, level == manager.dicTankLevel.end() ? 0 : level->second);
    const std::optional<int> price = row ? configparse::ParseInt(row->consumeCoin) : std::nullopt;
    // A missing row, an unreadable price and a negative one are all refused here, before CostCoin
    // sees the number.
    if (!price || *price < 0) {
        core::ErrorChannel::Report(core::Str("tank upgrade of type ", model, ": no readable price"));
        return false;
    }
    // The coins and the timer they bought land in one commit: a crash keeps both or neither.
    save::Database::Batch together(profile::Values().Db());
    // With too few coins the method leaves before the level and timer maps are changed, so there
    // is nothing to undo.
    if (!GlobalPersistanceData::CostCoin(*price)) return false;
    // Adds a level-0 entry only where none exists; a level already reached is kept.
    manager.dicTankLevel.try_emplace(model, 0);
    manager.dicTankUpgradeInfo[model] = profile::LocalNow();
    manager.Save();
    return true;
}

// ---- page

TankUpgradePage::TankUpgradePage() : TTUIPage(UIType::Normal, UIMode::DoNothing, UICollider::None) {
    uiPath = "坦克升级系统";
    // The data object is created with the page because date() casts uiDate to this type without
    // checking it.
    uiDate = std::make_unique<TankUpgradePageDate>();
}

// Collects the widgets by element name, then connects the buttons. The names must match the view's
// elements; renaming one there leaves its reference empty here.
void TankUpgradePage::Awake(core::GameObject* go) {
    closeBt = FindWidget<ui::Button>(go, "closeBt");
    closeBg = FindWidget<ui::Button>(go, "closeBg");
    leftBt = FindWidget<ui::Button>(go, "leftBt");
    rightBt = FindWidget<ui::Button>(go, "rightBt");
    reduceTime = FindWidget<ui::Button>(go, "reduceTime");
    getBt = FindWidget<ui::Button>(go, "getBt");
    upgradeBt = FindWidget<ui::Button>(go, "upgradeBt");
    tankImg = FindWidget<ui::Image>(go, "tankImg");
    timingImg = FindWidget<ui::Image>(go, "timingImg");
    timingAdImg = FindWidget<ui::Image>(go, "timingAdImg");
    skillIcon = FindWidget<ui::Image>(go, "skillIcon");
    timeProgressImg = FindWidget<ui::Image>(go, "timeProgressImg");
    timmingTxt = FindWidget<ui::Text>(go, "timmingTxt");
    adRewardCoinTxt = FindWidget<ui::Text>(go, "adRewardCoinTxt");
    adTimingTxt = FindWidget<ui::Text>(go, "adTimingTxt");
    levelTxt = FindWidget<ui::Text>(go, "levelTxt");
    reduceTimeBtText = FindWidget<ui::Text>(go, "reduceTimeBtText");
    updateBtText = FindWidget<ui::Text>(go, "updateBtText");
    successTip = FindWidget<ui::Text>(go, "successTip");
    skillTipText = FindWidget<ui::Text>(go, "skillTipText");
    upgradeTxt = FindWidget<ui::Text>(go, "upgradeTxt");
    upgradingTxt = FindWidget<ui::Text>(go, "upgradingTxt");
    gridBar = Find(go, "gridBar");
    adTimingBg = Find(go, "adTimingBg");

    SetText(adRewardCoinTxt, Format("{0}", std::to_string(adRewardCoinCount)));
    // The listener holds only the method and looks the page up on each click, so no pointer to the
    // page is kept inside a button. A click without a page does nothing.
    auto bind = [](const core::Ref<ui::Button>& button, void (TankUpgradePage::*method)()) {
        if (ui::Button* b = button.Get())
            b->onClick.AddListener([method] {
                if (TankUpgradePage* page = TTUIPage::GetPage<TankUpgradePage>()) (page->*method)();
            });
    };
    bind(closeBt, &TankUpgradePage::OnCloseClick);
    bind(closeBg, &TankUpgradePage::OnCloseClick);
    bind(leftBt, &TankUpgradePage::OnTurnLeftClick);
    bind(rightBt, &TankUpgradePage::OnTurnRightClick);
    bind(upgradeBt, &TankUpgradePage::OnUpgradeBtClick);
    bind(reduceTime, &TankUpgradePage::OnResumeBtClick);
    bind(getBt, &TankUpgradePage::OnFreeGetBtClick);
    isHide = false;
}

void TankUpgradePage::Active() {
    TTUIPage::Active();
    isHide = false;
    core::GameObject* view = gameObject.Get();
    if (view) {
        if (auto* backdrop = view->GetComponent<ui::Image>()) {
            // OnCloseClick starts a fade of this same backdrop. If the page reopens before it
            // ends, the fade has to be stopped first, or it would go on darkening down to alpha 0
            // over the value set here.
            tween::Kill(backdrop);
            backdrop->color = core::Color{0, 0, 0, 0.7f};
        }
        if (view->transform()->childCount() > 0)
            UITweenTool::Instance().UIShow(view->transform()->GetChild(0), nullptr, true);
    }
    FlowAnalytics::Record("o");
    // The flag keeps a second Active without a Hide between from registering the listeners twice.
    // They must be in place before ShowDescrib below, since its RefleshTankUpgrade starts the
    // countdown through the event that Timming hears.
    if (!listening_) {
        GameEvent::eventTankUpgradeSuccess.AddListener(this, &TankUpgradePage::TankUpgradeSuccess);
        GameEvent::eventTankUpgradeSuccess.AddListener(this, &TankUpgradePage::Timming);
        listening_ = true;
    }
    TankUpgradePageDate& d = date();
    // The opener may pass a tank identifier as an int or as text. The pointer form of any_cast
    // gives null for another type, so other data leaves the selection as it was.
    std::optional<int> wanted;
    if (const int* id = std::any_cast<int>(&m_data)) wanted = *id;
    if (const std::string* text = std::any_cast<std::string>(&m_data)) wanted = configparse::ParseInt(*text);
    if (wanted && d.ownerTankIdLis) {
        // The identifier must be in the list itself, which holds one tank per model; when it is
        // not found, the current selection stays.
        auto at = std::find(d.ownerTankIdLis->begin(), d.ownerTankIdLis->end(), *wanted);
        if (at != d.ownerTankIdLis->end()) d.seleteIndex = static_cast<int>(at - d.ownerTankIdLis->begin());
    }
    ShowTank();
    ShowDescrib();
    CheckTimming();
}

void TankUpgradePage::Hide() {
    TTUIPage::Hide();
    StopListening();
}

void TankUpgradePage::UIOnDestroy() {
    StopListening();
    TTUIPage::UIOnDestroy();
}

void TankUpgradePage::StopListening() {
    // May run twice, from Hide and then from UIOnDestroy: the flag and the cleared handle make the
    // second pass harmless to the listeners and the bar.
    if (listening_) {
        GameEvent::eventTankUpgradeSuccess.RemoveListener(this, &TankUpgradePage::TankUpgradeSuccess);
        GameEvent::eventTankUpgradeSuccess.RemoveListener(this, &TankUpgradePage::Timming);
        listening_ = false;
    }
    // During teardown the routine host may already be gone, so it is asked for only after Exists
    // confirms it. The handle is cleared either way.
    if (MonoCtl::Exists()) {
        MonoCtl& host = MonoCtl::Instance();
        host.TankUpgradePage_Stop_Timming();
        host.StopTimming();
        if (barUpdate_) host.StopRoutine(barUpdate_);
    }
    barUpdate_ = {};
}

void TankUpgradePage::ShowTank() {
    const int id = date().seleteTankId();
    ui::Image* image = tankImg.Get();
    if (!image || id == 0) return;
    image->SetSprite("UI/Resources/TankICON/" + std::to_string(id));
    // Identifiers 5001 to 5999 are fitted into a larger box: 5003 gets 225 a side, 4003 gets 200.
    const float side = id >= 5001 && id <= 5999 ? 225.0f : 200.0f;
    QvTools::Instance().SetTextureFit(image, {side, side});
}

// Redraws everything that depends on the selected model: it loads the rows into the page data,
// fills the texts, then has the manager announce running upgrades so that Timming restarts the
// countdown. Call it after any change of selection, level or timer.
void TankUpgradePage::ShowDescrib() {
    TankUpgradePageDate& d = date();
    const int model = d.seleteModel();
    if (model == 0) return;  // nothing owned: nothing to show
    TankUpgradeManager& manager = TankUpgradeManager::Instance();
    // A model never upgraded before gets its level-0 entry here.
    auto level = manager.dicTankLevel.try_emplace(model, 0).first;
    d.seleteTankLevel = level->second;
    d.tankUpgradeConfig = RowAt(model, d.seleteTankLevel);
    // At the last row this is none, and the increase column is hidden further down.
    d.nextTankUpgradeConfig = RowAt(model, d.seleteTankLevel + 1);
    if (const LogicData* base = MyInfoData::getLevelData(0)) d.logicData = *base;
    d.skinConfig = MyInfoData::getTankSkinConfigure(std::to_string(GlobalPersistanceData::MyCurrentTankID.Value()));
    // Without the current row or the base stats the method stops before touching a widget. A
    // missing next row is normal and no reason to stop.
    if (!d.tankUpgradeConfig || !d.logicData) {
        core::ErrorChannel::Report(core::Str("tank upgrade page: no upgrade row ", d.seleteTankLevel, " of type ",
                                             model, " or no level-0 stats"));
        return;
    }
    const TankUpgradeConfig& row = *d.tankUpgradeConfig;
    const bool running = manager.dicTankUpgradeInfo.count(model) > 0;

    // The table counts levels from 0 and the player from 1: a cell of "0" is shown as "Lv.1".
    SetText(levelTxt, "Lv." + std::to_string(configparse::ParseInt(row.level).value_or(0) + 1));
    SetText(reduceTimeBtText, "-" + Format(Text(241), std::to_string(ReduceMinutes(row))));
    SetText(updateBtText, row.consumeCoin);
    SetText(skillTipText, Format(Text(172), "?"));
    if (ui::Image* icon = skillIcon.Get()) icon->SetSprite("UI/skill/skill" + std::to_string(model));

    const std::vector<PropertyRow> rows =
        PropertyRows(*d.logicData, d.skinConfig, row, d.nextTankUpgradeConfig ? &*d.nextTankUpgradeConfig : nullptr);
    if (core::GameObject* grid = gridBar.Get()) {
        core::Transform* t = grid->transform();
        // Stops at whichever runs out first, the view's children or the rows, so a grid of another
        // size is only filled in part.
        for (int i = 0; i < t->childCount() && i < static_cast<int>(rows.size()); ++i) {
            core::Transform* item = t->GetChild(i);
            const PropertyRow& r = rows[static_cast<std::size_t>(i)];
            auto text = [item](const char* name) -> ui::Text* {
                core::GameObject* go = TTUIPage::Find(item->gameObject(), name);
                return go ? go->GetComponent<ui::Text>() : nullptr;
            };
            if (ui::Text* name = text("propertyTxt")) name->SetText(Text(r.nameId));
            if (ui::Text* value = text("percentTxt")) value->SetText(Format("{0}", r.value));
            if (ui::Text* next = text("nextPercentTxt")) {
                next->gameObject()->SetActive(r.increase.has_value());
                if (r.increase) next->SetText("+" + *r.increase);
            }
            // The new texts may have other widths, so the layout is rebuilt at once rather than
            // left with the old sizes until the next layout pass.
            if (core::GameObject* content = TTUIPage::Find(item->gameObject(), "proContent"))
                if (auto* rect = dynamic_cast<ui::RectTransform*>(content->transform()))
                    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
    // No countdown will write to these widgets for an idle model, so what the previously shown
    // model left behind is reset here.
    if (!running) {
        SetText(timmingTxt, "");
        if (ui::Image* img = timingImg.Get()) img->SetFillAmount(1.0f);
        if (ui::Image* img = timingAdImg.Get()) img->SetFillAmount(1.0f);
    }
    ShowTank();

    // The countdown of the model shown before draws into the same images and text, so it is
    // stopped first. The speed-up button stays hidden unless Timming brings it back for the
    // selected model.
    MonoCtl::Instance().TankUpgradePage_Stop_Timming();
    SetShown(reduceTime, false);
    manager.RefleshTankUpgrade();  // a running upgrade restarts its countdown through Timming

    PlayUpgradeAni();

    // A finished upgrade may have changed the state while re-announcing.
    const bool stillRunning = manager.dicTankUpgradeInfo.count(model) > 0;
    // The button is locked while the upgrade runs and disappears at the last level, the same two
    // conditions under which StartUpgrade refuses.
    if (ui::Button* b = upgradeBt.Get()) {
        b->SetInteractable(!stillRunning);
        b->gameObject()->SetActive(manager.dicTankLevel[model] < TankUpgradeManager::kMaxLevelIndex);
    }
    SetShown(upgradeTxt, !stillRunning);
    SetShown(updateBtText, !stillRunning);
    SetShown(upgradingTxt, stillRunning);
}

void TankUpgradePage::PlayUpgradeAni() {
    TankUpgradeManager& manager = TankUpgradeManager::Instance();
    if (core::GameObject* old = Find("p_tank_upgrade_1(Clone)")) core::Destroy(old);
    const int model = date().seleteModel();
    auto queued = std::find(manager.tankUpgradeAniLis.begin(), manager.tankUpgradeAniLis.end(), model);
    // The queue holds models whose success has not been shown yet. The entry is removed and saved
    // before the effect plays, so reopening the page does not repeat it.
    if (queued != manager.tankUpgradeAniLis.end()) {
        manager.tankUpgradeAniLis.erase(queued);
        manager.Save();
        // The delayed call gets its own references instead of the page and tests them when it
        // runs, as the view may be gone 0.2 seconds later.
        core::Ref<ui::Text> tip = successTip;
        core::Ref<ui::Image> image = tankImg;
        MonoCtl::Instance().InvokeEvent(
            [tip, image] {
                if (ui::Text* t = tip.Get()) {
                    t->SetText(Text(249));
                    t->color = core::Color{1, 0.92f, 0.016f, 1};
                    t->gameObject()->SetActive(true);
                    core::Transform* tf = t->transform();
                    // The move runs on the transform and the fade on the text, so each needs its
                    // own Kill. Colour and position are set anew because an earlier run leaves the
                    // text transparent and higher up.
                    tween::Kill(tf);
                    tween::Kill(t);
                    tf->SetLocalPosition({5, 85, 0});
                    tween::LocalMoveY(tf, 240, 2.0f);
                    tween::Fade(t, 0.0f, 2.0f);
                }
                if (ui::Image* img = image.Get())
                    ParticalManger::Instance().PlayParticalNoPool(3, img->transform(), {{0, -60, 0}});
            },
            0.2f);
    }
    // Runs whether or not an effect was played, after the queue has been shortened.
    manager.SetIsShowPoint();
}

void TankUpgradePage::CheckTimming() {
    TankUpgradePageDate& d = date();
    const int left = TankUpgradePageDate::FreeCoinCoolDownLeft();
    d.isTimming = left > 0;
    MonoCtl& host = MonoCtl::Instance();
    // Both the countdown and the bar are stopped before new ones start, so repeated calls never
    // leave two running. With no cooldown left, the method ends with them stopped and the button
    // enabled.
    host.StopTimming();
    StopBarUpdate();
    SetShown(adTimingTxt, d.isTimming);
    if (core::GameObject* bg = adTimingBg.Get()) bg->SetActive(d.isTimming);
    if (ui::Button* b = getBt.Get()) b->SetInteractable(!d.isTimming);
    if (!d.isTimming) return;
    // The text counts down by the second, while BarUpdate moves the bar each frame. When the
    // countdown ends, this method runs again to work the state out from the saved time.
    host.StartTimming(static_cast<float>(left), adTimingTxt.Get(), core::WaitSeconds{1.0f}, [] {
        if (TankUpgradePage* page = OpenPage()) page->CheckTimming();
    });
    barUpdate_ = host.StartCortine(BarUpdate());
}

core::Routine TankUpgradePage::BarUpdate() {
    for (;;) {
        // Worked out anew from the saved payout time in each frame, not counted down, so the bar
        // stays right after a pause: 30 of 120 seconds left fills a quarter.
        const int left = TankUpgradePageDate::FreeCoinCoolDownLeft();
        if (ui::Image* bar = timeProgressImg.Get())
            bar->SetFillAmount(static_cast<float>(left) / TankUpgradePageDate::adTimming);
        // The wall clock may pass the end before the countdown does (a stretch in the background).
        if (left <= 0) {
            barUpdate_ = {};  // CheckTimming must not stop the routine it is called from
            CheckTimming();
            co_return;
        }
        co_await core::NextFrame{};
    }
}

void TankUpgradePage::StopBarUpdate() {
    if (barUpdate_) MonoCtl::Instance().StopRoutine(barUpdate_);
    barUpdate_ = {};
}

void TankUpgradePage::Timming(int model, TankUpgradeState state) {
    // Upgrades of different models can run side by side, but the page has one countdown, so
    // announcements for models other than the selected one are ignored.
    if (state != TankUpgradeState::Upgrading || model != date().seleteModel()) return;
    TankUpgradeManager& manager = TankUpgradeManager::Instance();
    auto start = manager.dicTankUpgradeInfo.find(model);
    const TankUpgradeConfig* row = manager.GetTankUpgradeConfig(model);
    if (start == manager.dicTankUpgradeInfo.end() || !row) return;
    const int total = configparse::ParseInt(row->consumeTime).value_or(0);
    // The time left follows from the stored start: of 600 seconds with 150 elapsed, 450 remain.
    // After SpeedUp has moved the start back by 60, the same sum gives 390.
    const auto elapsed = static_cast<int>(QvTools::Instance().GetSeconds(start->second, profile::LocalNow()));
    MonoCtl::Instance().TankUpgradePage_StartTimming(model, timingImg.Get(), timingAdImg.Get(), timmingTxt.Get(),
                                                     total - elapsed, total, ReduceSeconds(*row));
    SetShown(reduceTime, true);
}

void TankUpgradePage::TankUpgradeSuccess(int model, TankUpgradeState state) {
    if (state != TankUpgradeState::UpgradeSuccess || !isActive()) return;
    // Accepts a model or a full tank identifier: 5 stays 5, and 5003 is cut down to 5 before the
    // comparison.
    if ((model > 1000 ? model / 1000 : model) != date().seleteModel()) return;
    // ShowDescrib calls RefleshTankUpgrade, so this listener can run inside an outer ShowDescrib;
    // that is why the outer one reads the running state again afterwards.
    ShowDescrib();
    SetShown(reduceTime, false);
}

void TankUpgradePage::OnUpgradeBtClick() {
    TankUpgradePageDate& d = date();
    const int model = d.seleteModel();
    if (model == 0 || !d.tankUpgradeConfig) return;
    // Copied before the upgrade starts, because the redraw below writes seleteTankLevel again and
    // the records need the level the player paid from.
    const int levelIndex = d.seleteTankLevel;
    const std::optional<int> price = configparse::ParseInt(d.tankUpgradeConfig->consumeCoin);
    // Checked ahead of StartUpgrade, whose plain false could not tell a lack of coins from its
    // other refusals; only this case opens the coin panel.
    if (price && !GlobalPersistanceData::CheckCoinIsEnough(*price)) {
        PanelMgr::Instance().OpenPanel<TokenNotEnoghUICtrl>(TokenNotEnoghUICtrl::kResource, {CostType::Coin});
        return;
    }
    if (!StartUpgrade(model)) return;
    // Sent after the payment, so coin_left is the balance that remains.
    TeaAnalystic::Analystic("gt_cost_coins", {{"lev", TeaAnalystic::PlayerLevel()},
                                              {"coin_type", "金币"},
                                              {"method", "坦克升级"},
                                              {"coin_num", std::to_string(*price)},
                                              {"coin_left", std::to_string(GlobalPersistanceData::GetCoinCount())}});
    // Announces the new timer, and the redraw that follows locks the upgrade button.
    TankUpgradeManager::Instance().RefleshTankUpgrade();
    GameAnalysticCtrl::Instance().GA_TankUpgrade(model, levelIndex);
    ShowDescrib();
    // The letter follows the model: 1 records "oa" and 6 records "of". The level record below
    // works alike from 0, with "pa" for index 0 and "pi" for 8.
    if (model >= 1 && model <= 6) FlowAnalytics::Record(std::string("o") + static_cast<char>('a' + model - 1));
    TaskMgr::Instance().SetupgradeTimes(1);
    if (levelIndex >= 0 && levelIndex <= 8)
        FlowAnalytics::Record(std::string("p") + static_cast<char>('a' + levelIndex));
}

void TankUpgradePage::OnResumeBtClick() {
    if (!IAP_Ad::GetIsVideoADPlayable(kSpeedUpPlacement)) return;
    GameAnalysticCtrl::Instance().videoId = kSpeedUpPlacement;
    if (!IAP_Ad::IsVideoADPlayable.Value()) NetWork::isShowShadow = true;
    // The model is fixed at the click, so the reduction goes to it even if another tank is
    // selected when the video's callback runs.
    const int model = date().seleteModel();
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallBackCommon>(
        [model] {
            // If the upgrade has finished in the meantime, SpeedUp returns false and nothing is
            // announced.
            if (SpeedUp(model)) TankUpgradeManager::Instance().RefleshTankUpgrade();
        },
        nullptr));
    SendAdShow();
}

void TankUpgradePage::OnFreeGetBtClick() {
    if (!IAP_Ad::GetIsVideoADPlayable(kFreeCoinPlacement)) return;
    GameAnalysticCtrl::Instance().videoId = kFreeCoinPlacement;
    if (!IAP_Ad::IsVideoADPlayable.Value()) NetWork::isShowShadow = true;
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(0, [] {
        // The steps are nested: the video's callback shows the reward, and the reward's callback
        // starts the cooldown. The click itself starts none.
        RewardManager::Instance().ShowReward(RewardType::WatchAd, RewardGood::coin, adRewardCoinCount, [] {
            // Saved before the page is looked up, so the cooldown holds even when the page was
            // closed during the video.
            profile::Values().Save(TankUpgradePageDate::lastWatchTime_Key, profile::LocalNow());
            TankUpgradePage* page = OpenPage();
            if (!page) return;
            page->date().lastWatchTime = profile::LocalNow();
            page->CheckTimming();
            // The redraw waits half a second and looks the page up again, since it may close
            // within that time.
            MonoCtl::Instance().InvokeEvent(
                [] {
                    if (TankUpgradePage* again = OpenPage()) again->ShowDescrib();
                },
                0.5f);
        });
    }));
    SendAdShow();
}

void TankUpgradePage::OnTurnLeftClick() {
    TankUpgradePageDate& d = date();
    const int n = d.ownerTankIdLis ? static_cast<int>(d.ownerTankIdLis->size()) : 0;
    if (n == 0) return;
    // Adding n before the remainder keeps the index from going negative: from 0 of three tanks, (0
    // - 1 + 3) % 3 gives 2, the last one.
    d.seleteIndex = (d.seleteIndex - 1 + n) % n;
    ShowTank();
    ShowDescrib();
}

void TankUpgradePage::OnTurnRightClick() {
    TankUpgradePageDate& d = date();
    const int n = d.ownerTankIdLis ? static_cast<int>(d.ownerTankIdLis->size()) : 0;
    if (n == 0) return;
    // Wraps at the end: from index 2 of three tanks the next is 0.
    d.seleteIndex = (d.seleteIndex + 1) % n;
    ShowTank();
    ShowDescrib();
}

void TankUpgradePage::OnCloseClick() {
    // Both close buttons lead here and stay clickable during the animation; the flag lets only the
    // first click through until Active clears it.
    if (isHide) return;
    isHide = true;
    core::GameObject* view = gameObject.Get();
    if (!view) return;
    if (auto* backdrop = view->GetComponent<ui::Image>()) tween::Fade(backdrop, 0.0f, 0.5f);
    // The page is closed from the callback handed to UIHide, so that the panel can animate first.
    // A view without a child has nothing to animate and closes at once.
    auto close = [] { TTUIPage::ClosePage<TankUpgradePage>(); };
    if (view->transform()->childCount() > 0)
        UITweenTool::Instance().UIHide(view->transform()->GetChild(0), close, true);
    else
        close();
}
