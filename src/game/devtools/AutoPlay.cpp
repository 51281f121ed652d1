// The match driver: reads the match as a player sees it and answers with keys and clicks.
#include "game/devtools/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/hud/UpSkillCtrl.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/battle/systems/WorldDirection.h"
#include "game/battle/views/SpikeweedCtrl.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/Contexts.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/AndroidBack.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

using input::KeyCode;

constexpr int kReadFrames = 30;   ///< a person takes a second to read a screen before pressing on
constexpr int kLoadFrames = 150;  ///< after a mode button, the loading page's time to come up
// A screen that has not moved on for this long (three minutes) means the run went astray.
constexpr std::int64_t kStuckFrames = 30 * 180;
constexpr int kAloneFrames = 30 * 10;  ///< alone in the arena this long, the driver ends the match
constexpr int kLifeFrames = 30 * 180;  ///< a life this long, the driver stops fighting and ends it

struct SteeringKey {
    KeyCode key;
    core::Vector2 stick;
};
constexpr SteeringKey kKeys[] = {
    {KeyCode::W, {0, 1}}, {KeyCode::S, {0, -1}}, {KeyCode::A, {-1, 0}}, {KeyCode::D, {1, 0}}};

constexpr const char* kModeButtonNames[] = {"", "Endless", "MidLevel", "HighLevel", "ThirdMode"};

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * 4;
}

core::Vector3 Flat(core::Vector3 v) {
    return {v.x, 0, v.z};
}

bool Alive(const GameEntity& tank) {
    if (tank.hasNoHealth() && tank.noHealth().noHealth) return false;
    return !tank.isDestroy();
}

GameEntity* PlayerTank(GameContext& game) {
    for (GameEntity* e : game.GetEntities<GameEntity>())
        if (e->isTank() && e->hasID() && e->iD().ID == MyInfoData::ID && e->hasPosition() && !e->isDestroy()) return e;
    return nullptr;
}

bool IsPickUp(const GameEntity& e) {
    return e.isPropBlood() || e.isPropExp() || e.isPropMExp() || e.isPropMaxExp() || e.isPropMagnet();
}

int ActiveArenaScene() {
    core::Scene* scene = core::SceneManager::GetActiveScene();
    const int index = scene ? scene->buildIndex() : -1;
    return index >= 1 && index <= 4 ? index : 0;
}

}  // namespace

// ---------------------------------------------------------------- flags

std::optional<std::vector<AutoPlay::AfterMatch>> AutoPlay::ParsePlan(const std::string& text) {
    std::vector<AfterMatch> plan;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string word = text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (word == "replay") {
            plan.push_back(AfterMatch::Replay);
        } else if (word == "menu") {
            plan.push_back(AfterMatch::Menu);
        } else {
            return std::nullopt;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return plan;
}

void AutoPlay::RegisterFlags(core::FlagRegistry& registry, Flags* flags) {
    registry.AddSwitch("--autoplay",
                       "play the player's tank with keys and clicks, match after match: seek enemies and pick-ups, "
                       "fire, use skill and props, pick level-up upgrades, and leave each result screen as "
                       "--autoplay-next says (without --data-dir: on a throwaway profile past the tutorial)",
                       &flags->on);
    core::FlagSpec spec;
    spec.name = "--autoplay-next";
    spec.kind = core::FlagKind::String;
    spec.valueName = "PLAN";
    spec.help =
        "with --autoplay: what each result screen leads to, \"replay\", \"menu\" (the menu then starts the next "
        "match) or a comma list of them taken in turn (default: replay,menu)";
    spec.check = [](const core::FlagValue& v) -> std::optional<std::string> {
        const std::string& text = std::get<std::string>(v);
        if (ParsePlan(text)) return std::nullopt;
        return "expected replay, menu or a comma list of them, got \"" + text + "\"";
    };
    spec.apply = [flags](const core::FlagValue& v) { flags->next = std::get<std::string>(v); };
    registry.Add(std::move(spec));
    registry.AddInt("--autoplay-matches", "N",
                    "with --autoplay: end the run once N matches have reached their result screen", 1,
                    std::numeric_limits<std::int32_t>::max(), &flags->matches);
}

const char* AutoPlay::ModeName(int scene) {
    switch (scene) {
        case 1:
            return "free-for-all";
        case 2:
            return "wilderness brawl";
        case 3:
            return "timed battlefield";
        case 4:
            return "seasonal mode";
        default:
            return "none";
    }
}

// ---------------------------------------------------------------- life

AutoPlay::AutoPlay(Options options) : options_(std::move(options)) {
    if (options_.plan.empty()) options_.plan = {AfterMatch::Replay, AfterMatch::Menu};
    if (options_.scene) nextScene_ = *options_.scene;
}

AutoPlay::~AutoPlay() {
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
}

void AutoPlay::Attach(core::Engine& engine) {
    if (engine_) return;
    engine_ = &engine;
    // The messages phase comes just before input, so what the driver presses lands in this frame.
    handler_ = engine.AddPhaseHandler(core::Phase::Messages, "autoplay", [this] { Run(engine_->frameCount()); });
}

int AutoPlay::kills() const {
    int total = 0;
    for (const MatchRecord& m : matches_) total += m.kills;
    return total;
}

void AutoPlay::PrintSummary(std::ostream& out, std::int64_t passes, double wallSeconds) const {
    int finished = 0, place = 0, scene = options_.scene.value_or(0);
    for (const MatchRecord& m : matches_) {
        if (!m.finished) continue;
        ++finished;
        place = m.place;
    }
    if (!matches_.empty() && !options_.scene) scene = matches_.back().scene;
    out << "autoplay: mode " << (options_.scene || matches_.size() <= 1 ? ModeName(scene) : "all arena modes")
        << ", matches " << matches_.size() << " (" << finished << " to the result screen), passes " << passes
        << ", kills " << kills() << ", place " << place << ", passes per second "
        << static_cast<long long>(wallSeconds > 0 ? passes / wallSeconds : 0) << '\n';
}

// ---------------------------------------------------------------- each frame

void AutoPlay::Run(std::int64_t frame) {
    const Stage before = stage_;
    GameContext& game = Contexts::sharedInstance().game();
    const GameOverUIController* result = GameOverUIController::instance.Get();
    const MainMenuUICtrl* menu = MainMenuUICtrl::Instance.Get();
    GameEntity* me = ActiveArenaScene() ? PlayerTank(game) : nullptr;
    const GameCtrl* runner = GameCtrl::instance.Get();

    if (result && result->inGameOver && ActiveArenaScene()) {
        stage_ = Stage::Result;
    } else if (me && runner && runner->running) {
        stage_ = Stage::Fight;
    } else if (menu && menu->gameObject()->activeInHierarchy() && !ActiveArenaScene()) {
        stage_ = Stage::Menu;
    } else {
        stage_ = Stage::Waiting;  // loading, the countdown's set-up, a death's passes, an advert
    }
    if (stage_ != before) {
        stageSince_ = frame;
        stuckReported_ = false;
        if (before == Stage::Fight || stage_ != Stage::Fight) ReleaseAll();
        if (stage_ == Stage::Menu) lastMenuClick_ = -1, failedMenuClicks_ = 0;
        if (stage_ == Stage::Fight && (matches_.empty() || matches_.back().finished)) BeginMatch(frame);
    }

    switch (stage_) {
        case Stage::Menu:
            InMenu(frame);
            break;
        case Stage::Fight:
            InFight(frame, *me);
            break;
        case Stage::Result:
            AtResult(frame);
            break;
        case Stage::Waiting:
            NoteStuck(frame, "between screens");
            break;
    }
}

void AutoPlay::BeginMatch(std::int64_t frame) {
    MatchRecord m;
    m.scene = ActiveArenaScene();
    m.startFrame = frame;
    m.via = nextVia_;
    m.entities = static_cast<std::size_t>(Contexts::sharedInstance().game().Count());
    m.objects = engine_->objectCount();
    m.activeObjects = engine_->FindObjectsOfType<core::Transform>().size();
    if (pool::PoolManager::HasCurrent() && pool::PoolManager::Current().Has("p")) {
        const pool::Pool& views = pool::Pools("p");
        m.pooled = views.spawnedCount() + views.parkedCount();
    }
    m.residentKiB = ResidentKiB();
    matches_.push_back(m);
    chooserSeen_ = 0;
    aloneFrames_ = 0;
    lifeFrames_ = 0;
    pickAt_ = -1;
    detourUntil_ = 0;
    lastPositionFrame_ = frame;
    if (options_.log)
        *options_.log << "autoplay: match " << matches_.size() << " (" << ModeName(m.scene) << ", via " << m.via
                      << ") at frame " << frame << ": entities " << m.entities << ", scene objects " << m.objects
                      << " (" << m.activeObjects << " active), pooled " << m.pooled << ", resident " << m.residentKiB
                      << " KiB" << std::endl;
}

void AutoPlay::NoteStuck(std::int64_t frame, const char* where) {
    if (stuckReported_ || frame - stageSince_ < kStuckFrames) return;
    stuckReported_ = true;
    core::ErrorChannel::Report(core::Str("autoplay: nothing moved on for ", kStuckFrames, " frames ", where));
}

// ---------------------------------------------------------------- the menu and the result screen

void AutoPlay::InMenu(std::int64_t frame) {
    NoteStuck(frame, "in the menu");
    Hold(KeyCode::Escape, false);
    const std::int64_t waited = frame - stageSince_;
    if (waited < kReadFrames || waited % kReadFrames != 0) return;
    // The loading page is on its way after a click that took.
    const bool clickedLately = lastMenuClick_ >= 0 && frame - lastMenuClick_ < kLoadFrames;
    // A pop-up over the menu (the sign-in, a reward) is closed with the back key, as a person
    // closes it; never with nothing open, where the back key asks to quit.
    const AndroidBack* back = AndroidBack::instance.Get();
    if (back && !back->isOnlyMainShow()) {
        if (!clickedLately) Hold(KeyCode::Escape, true);
        return;
    }
    if (clickedLately) return;
    if (lastMenuClick_ >= 0 && ++failedMenuClicks_ >= 3) {
        failedMenuClicks_ = 0;
        // The button did not start its mode: locked for this profile, as the menu shows it.
        if (options_.scene) {
            if (!lockedReported_)
                core::ErrorChannel::Report(
                    core::Str("autoplay: the menu does not start the ", ModeName(nextScene_), " for this profile"));
            lockedReported_ = true;
        } else {
            if (options_.log)
                *options_.log << "autoplay: the menu does not start the " << ModeName(nextScene_)
                              << " for this profile; on to the next mode\n";
            nextScene_ = nextScene_ % 4 + 1;
        }
    }
    MainMenuUICtrl* menu = MainMenuUICtrl::Instance.Get();
    core::Transform* button =
        menu ? menu->transform()->Find(std::string("modes/") + kModeButtonNames[nextScene_]) : nullptr;
    if (!button) {
        core::ErrorChannel::Report(core::Str("autoplay: the menu has no button modes/", kModeButtonNames[nextScene_]));
        return;
    }
    lastMenuClick_ = frame;
    Click(button->gameObject());
}

void AutoPlay::AtResult(std::int64_t frame) {
    NoteStuck(frame, "on the result screen");
    GameOverUIController* screen = GameOverUIController::instance.Get();
    if (!screen) return;
    if (!matches_.empty() && !matches_.back().finished && frame - stageSince_ == 1) {
        MatchRecord& m = matches_.back();
        m.finished = true;
        m.kills = screen->_killCount;
        m.place = screen->_rank;
        m.residentKiBAtEnd = ResidentKiB();
        if (options_.log)
            *options_.log << "autoplay: match " << matches_.size() << " ended at frame " << frame << ": kills "
                          << m.kills << ", place " << m.place << ", resident " << m.residentKiBAtEnd << " KiB"
                          << std::endl;
        const auto ended =
            std::count_if(matches_.begin(), matches_.end(), [](const MatchRecord& r) { return r.finished; });
        if (options_.stopAfter && ended >= *options_.stopAfter) core::CurrentDevice().RequestQuit();
    }
    // The offers before the results are declined: no revive, the chest left shut.
    if (screen->step() != GameOverUIController::Step::Results) {
        resultsSince_ = -1;
        const std::int64_t waited = frame - stageSince_;
        if (waited < kReadFrames || waited % kReadFrames != 0) return;
        ui::Button* skip = nullptr;
        if (screen->step() == GameOverUIController::Step::Revive) skip = screen->contineBtn.Get();
        if (screen->step() == GameOverUIController::Step::Chest) skip = screen->continueBt.Get();
        if (skip && skip->gameObject()->activeInHierarchy()) Click(skip->gameObject());
        return;
    }
    if (resultsSince_ < 0) resultsSince_ = frame;
    const std::int64_t waited = frame - resultsSince_;
    if (waited < kReadFrames || waited % kReadFrames != 0) return;
    // One pick per result screen; a later try (a pop-up was in the way) repeats the same pick.
    const bool first = waited == kReadFrames;
    const AfterMatch next = options_.plan[(first ? planStep_ : planStep_ - 1) % options_.plan.size()];
    ui::Button* button = next == AfterMatch::Replay ? screen->replayBtn.Get() : screen->backtoMainUIBtn.Get();
    if (!button) return;
    if (first) {
        ++planStep_;
        nextVia_ = next == AfterMatch::Replay ? "replay" : "menu";
        if (next == AfterMatch::Menu && !options_.scene) nextScene_ = nextScene_ % 4 + 1;
    }
    Click(button->gameObject());
}

void AutoPlay::Click(core::GameObject* target) {
    auto* rect = target ? dynamic_cast<ui::RectTransform*>(target->transform()) : nullptr;
    if (!rect) return;
    const core::Vector2 at = rect->WorldRect().center();
    input::Input::QueueMouseButton(0, true, at);
    input::Input::QueueMouseButton(0, false, at);
}

// ---------------------------------------------------------------- the fight

void AutoPlay::InFight(std::int64_t frame, GameEntity& me) {
    GameContext& game = Contexts::sharedInstance().game();
    if (!Alive(me)) {
        ReleaseAll();
        lifeFrames_ = 0;
        return;
    }
    ++lifeFrames_;
    const core::Vector3 at = Flat(me.position().position);
    const float range = me.hasShootRange() && me.shootRange().shootRange > 0 ? me.shootRange().shootRange : 15.0f;
    const float healthShare = me.hasHealth() && me.health().Health > 0 && me.hasCurrentHealth()
                                  ? me.currentHealth().currentHealth / me.health().Health
                                  : 1.0f;

    GameEntity* enemy = nullptr;
    GameEntity* pickUp = nullptr;
    GameEntity* healer = nullptr;
    float enemyDistance = std::numeric_limits<float>::max(), pickUpDistance = enemyDistance,
          healerDistance = enemyDistance;
    const GameEntity* zone = nullptr;
    for (GameEntity* e : game.GetEntities<GameEntity>()) {
        if (e->isDestroy() || !e->hasPosition()) {
            if (e->hasBattleValue() && !e->isDestroy()) zone = e;
            continue;
        }
        if (e->hasBattleValue()) zone = e;
        const float d = core::Vector3::Distance(at, Flat(e->position().position));
        if (e->isTank() && e->hasID() && e->iD().ID != MyInfoData::ID && Alive(*e)) {
            if (d < enemyDistance) enemy = e, enemyDistance = d;
        } else if (IsPickUp(*e)) {
            if (d < pickUpDistance) pickUp = e, pickUpDistance = d;
            if (e->isPropBlood() && d < healerDistance) healer = e, healerDistance = d;
        }
    }

    // Where to go: back into the safe circle first, then health when hurt, the nearest enemy,
    // or a pick-up on the way.
    std::optional<core::Vector3> goal;
    bool toward = true;
    if (zone && zone->battleValue().length > 0) {
        const core::Vector3 centre = Flat(zone->battleValue().point);
        if (core::Vector3::Distance(at, centre) > zone->battleValue().length * 0.8f) goal = centre;
    }
    if (!goal && healer && healthShare < 0.5f && healerDistance < 3 * range) goal = Flat(healer->position().position);
    if (!goal && pickUp && pickUpDistance < 0.5f * std::min(enemyDistance, 3 * range))
        goal = Flat(pickUp->position().position);
    if (!goal && enemy) {
        goal = Flat(enemy->position().position);
        // In range: circle the enemy rather than stand still, switching sides now and then.
        if (enemyDistance < 0.75f * range) toward = false;
    }
    if (!goal && pickUp) goal = Flat(pickUp->position().position);
    // Outlived every computer tank where the dead are not rebuilt: the match ends only with the
    // player's death, so after a while alone the tank drives onto a spike trap, as a player with
    // nothing left to fight would end it. A life that lasts for minutes ends the same way, so
    // every match reaches its result screen.
    aloneFrames_ = enemy ? 0 : aloneFrames_ + 1;
    const bool givingUp = aloneFrames_ > kAloneFrames || lifeFrames_ > kLifeFrames;
    if (givingUp) {
        float nearest = std::numeric_limits<float>::max();
        for (SpikeweedCtrl* trap : core::FindObjectsOfType<SpikeweedCtrl>()) {
            const core::Vector3 p = Flat(trap->transform()->position());
            const float d = core::Vector3::Distance(at, p);
            if (d < nearest) nearest = d, goal = p, toward = true;
        }
    }
    if (goal) {
        Steer(frame, me, *goal, toward);
    } else {
        for (const SteeringKey& k : kKeys) Hold(k.key, false);
    }

    // Fire at anything in range: a tap of the fire key every other frame.
    const bool inRange = enemy && enemyDistance <= range && !givingUp;
    if (inRange) {
        Tap(KeyCode::Space, frame, 2);
    } else {
        Hold(KeyCode::Space, false);
    }
    // The skill key: held for half a second and let go, every five seconds in a fight.
    const std::int64_t skillPhase = frame % 150;
    Hold(KeyCode::J, inRange && skillPhase < 15);
    // A held prop is used at once (the mine and the shield are worth most near enemies).
    const bool holdsProp = me.hasHaveWhichPropType() && (me.haveWhichPropType().propsType != PropsModleType::none ||
                                                         me.haveWhichPropType().battlePropType != BattlePropType::none);
    if (holdsProp && (enemyDistance < 2 * range || frame % 300 == 0)) {
        Tap(KeyCode::E, frame, 30);
    } else {
        Hold(KeyCode::E, false);
    }
    // A chooser on screen: a moment later one of its cards by its number, in turn; the first
    // card when that number was not there.
    int shown = 0;
    for (UpSkillCtrl* chooser : core::FindObjectsOfType<UpSkillCtrl>()) shown = std::max(shown, chooser->shownLevel());
    if (shown != chooserSeen_) pickAt_ = shown != 0 ? frame + 15 : -1;
    chooserSeen_ = shown;
    static constexpr KeyCode kPicks[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
    for (KeyCode k : kPicks) Hold(k, false);
    if (pickAt_ == frame) {
        Hold(kPicks[picks_ % 4], true);
        ++picks_;
    } else if (shown != 0 && pickAt_ >= 0 && frame == pickAt_ + 45) {
        Hold(KeyCode::Alpha1, true);
    }
}

void AutoPlay::Steer(std::int64_t frame, const GameEntity& me, core::Vector3 goal, bool toward) {
    const core::Vector3 at = Flat(me.position().position);
    core::Vector3 want = goal - at;
    if (want.SqrMagnitude() < 1.0f) {
        for (const SteeringKey& k : kKeys) Hold(k.key, false);
        return;
    }
    want = want.Normalized();
    if (!toward) {
        const int side = (frame / 120) % 2 == 0 ? 1 : -1;
        want = core::Vector3(-want.z * side, 0, want.x * side);
    }
    // Stuck against a wall or a crate: turn aside for a second and a half.
    if (frame - lastPositionFrame_ >= 30) {
        if (core::Vector3::Distance(at, lastPosition_) < 1.0f && frame >= detourUntil_) {
            detourUntil_ = frame + 45;
            detourSide_ = -detourSide_;
        }
        lastPosition_ = at;
        lastPositionFrame_ = frame;
    }
    if (frame < detourUntil_) want = core::Vector3(-want.z * detourSide_, 0, want.x * detourSide_);

    // The four keys steer along four ground directions (through the camera); a diagonal takes
    // the two nearest in the share of each.
    float best = -2, second = -2;
    int bestKey = 0, secondKey = 0;
    for (int i = 0; i < 4; ++i) {
        const float d = core::Vector3::Dot(WorldDirection::getWorldDirection(kKeys[i].stick), want);
        if (d > best) {
            second = best, secondKey = bestKey;
            best = d, bestKey = i;
        } else if (d > second) {
            second = d, secondKey = i;
        }
    }
    int chosen = bestKey;
    if (second > 0) {
        diagonal_ += second / (best + second);
        if (diagonal_ >= 1.0f) {
            diagonal_ -= 1.0f;
            chosen = secondKey;
        }
    }
    // The first steering key held wins, so only the chosen one is down.
    for (int i = 0; i < 4; ++i) Hold(kKeys[i].key, i == chosen);
}

// ---------------------------------------------------------------- keys

void AutoPlay::Hold(KeyCode key, bool down) {
    const auto it = std::find(held_.begin(), held_.end(), key);
    const bool isDown = it != held_.end();
    if (down == isDown) return;
    input::Input::QueueKey(key, down);
    if (down) {
        held_.push_back(key);
    } else {
        held_.erase(it);
    }
}

void AutoPlay::Tap(KeyCode key, std::int64_t frame, int every) {
    // Down in one frame, up in the next: a fresh press each time.
    const bool isDown = std::find(held_.begin(), held_.end(), key) != held_.end();
    if (isDown) {
        Hold(key, false);
    } else if (frame % every == 0 || every == 1) {
        Hold(key, true);
    }
}

void AutoPlay::ReleaseAll() {
    for (KeyCode key : held_) input::Input::QueueKey(key, false);
    held_.clear();
}
