// The match runner: start, the pass each frame, restart, revive and leaving a match.
#include "game/battle/systems/GameCtrl.h"

#include <algorithm>
#include <cmath>

#include "game/battle/systems/LogicSystem.h"
#include "game/battle/systems/MatchPool.h"
#include "game/battle/systems/RandomPosition.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/SaveKeys.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/AudioController.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/OwnedEvents.h"
#include "game/frame/PanelMgr.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/pool/Pool.h"
#include "platform/save/Storage.h"
#include "platform/ui/Canvas.h"

// Owns the running match: it builds the system tree, runs it once per frame, and carries out what
// the player chooses when the match ends. init makes a single runner object that outlives scene
// changes and starts the systems; OnUpdate then executes them while the running flag is set.
// Game-over events lead to a restart in place, a revive of the player's tank, or the teardown of
// all entities and a scene change. Work that must wait for a later frame is done in routines, and
// delayed calls go by name through the type registry.
int GameCtrl::freeUp = 0;

namespace {

using Mode = GlobalPersistanceData::GameMode;

// A configured duration in seconds as passes; nothing (with a report) when the cell is no number.
std::optional<float> Ticks(std::string_view what, const std::string& seconds) {
    // The cell holds text, so "2.5" at 30 passes a second becomes 75. The result stays a float,
    // and callers that need whole passes cut it themselves.
    std::optional<float> value = configparse::ParseFloat(seconds);
    if (!value) core::ErrorChannel::Report(core::Str("GameCtrl: ", what, " \"", seconds, "\" is not a number"));
    if (!value) return std::nullopt;
    return *value * static_cast<float>(FPSCtrl::FPS);
}

// The map pick-ups' pacers that exist.
std::vector<InputEntity*> MapPacers(InputContext& input) {
    std::vector<InputEntity*> pacers;
    for (InputEntity* pacer :
         {input.bloodInputEntity(), input.expInputEntity(), input.mExpInputEntity(), input.magnetInputEntity()})
        if (pacer) pacers.push_back(pacer);
    return pacers;
}

}  // namespace

// ---------------------------------------------------------------- start

void GameCtrl::init() {
    // May be called for each match: the runner is created only when none is alive, and afterwards
    // its existing systems are just initialized again. The running flag is set after Initialize,
    // so no pass runs on systems that are not set up.
    if (GlobalPersistanceData::isGuidance) GameEvent::evtGameGuidance.Raise(GuidanceState::Start);
    if (!instance) {
        core::GameObject* go = core::GameObject::Create("GameCtrl");
        GameCtrl* made = go->AddComponent<GameCtrl>();
        instance = made;
        go->SetName("GameCtrl");
        made->canRevice(true);
        core::DontDestroyOnLoad(go);
    }
    GameCtrl* runner = instance.Get();
    if (runner && runner->system) {
        runner->system->Initialize();
        runner->running = true;
        runner->canRevice(true);
        runner->tanks = &runner->ctx->game().GetGroup(GameMatcher::Tank());
    }
    // Added once: a second copy would only replace the first copy's countdown.
    GameEvent::eventTimming.RemoveListener(&GameCtrl::Timming);
    GameEvent::eventTimming.AddListener(&GameCtrl::Timming);
    // The tutorial gets no countdown. The listener has to be in place before this raise, or the
    // countdown would not appear.
    if (!GlobalPersistanceData::isGuidance) GameEvent::eventTimming.Raise(TimingState::Start);
    if (runner) runner->playBkMusic();
    Fit();
    GameAnalysticCtrl& analytics = GameAnalysticCtrl::Instance();
    analytics.AddPlayTimes();
    if (analytics.isFirstEnterGame) analytics.GA_EnterGame();
    analytics.UpdateStartGameTime();
    save::PlayerPrefs& prefs = save::Shared().Prefs();
    // Written only when the key is absent, so the time of the very first start is kept.
    if (!prefs.HasKey(savekeys::kJx_firstOpenGame))
        prefs.SetString(savekeys::kJx_firstOpenGame, configparse::FormatInt(AdMgr::GetSecondsByCurrentTime()));
    // InterChangeToVedio::Instace().isFirst ... -- the first match's interstitial pacing, with the ad pacing
}

// Each listener added here is taken off again in OnDestroy, so a new one needs its counterpart
// there. The groups are fetched once and kept for resetFunc.
void GameCtrl::OnCreate() {
    LoadingUICtrlEvents::startGameEvt.AddListener(this, &GameCtrl::setGameStatus);
    GameEvent::evtGameOver.AddListener(this, &GameCtrl::GameOver);
    GameEvent::evtNoHealth.AddListener(this, &GameCtrl::noHealth);
    ctx = &Contexts::sharedInstance();
    system = std::make_unique<ecs::Feature>("system");
    system->Emplace<LogicSystem>(*ctx);
    GameContext& game = ctx->game();
    tanksGroup = &game.GetGroup(GameMatcher::Tank());
    tanksCharacter = &game.GetGroup(GameMatcher::Character());
    shellGroup = &game.GetGroup(GameMatcher::Shell());
    gasCtrlGroup = &game.GetGroup(GameMatcher::Battle());
    propCtrlGroup = &game.GetGroup(GameMatcher::PropCtrl());
    expCtrlGroup = &game.GetGroup(GameMatcher::PropExp());
    mexpCtrlGroup = &game.GetGroup(GameMatcher::PropMExp());
    maxExpCtrlGroup = &game.GetGroup(GameMatcher::PropMaxExp());
    // The call is found by name, so the method must be registered in RegisterGameCtrlType.
    if (GlobalPersistanceData::isGuidance) Invoke("_GuidanceCreatDestination", 0.2f);
}

void GameCtrl::_GuidanceCreatDestination() {
    GameEvent::evtGameGuidance.Raise(GuidanceState::CreatDestination);
}

void GameCtrl::OnUpdate() {
    // While running is false neither Execute nor Cleanup happens, so entities flagged Destroy stay
    // until passes resume. Cleanup comes second so that the systems of a pass still see what was
    // flagged in it.
    if (!running || !system) return;
    system->Execute();
    system->Cleanup();
}

void GameCtrl::OnDestroy() {
    LoadingUICtrlEvents::startGameEvt.RemoveListener(this, &GameCtrl::setGameStatus);
    GameEvent::evtGameOver.RemoveListener(this, &GameCtrl::GameOver);
    GameEvent::evtNoHealth.RemoveListener(this, &GameCtrl::noHealth);
    if (system) system->TearDown();
    // Only the registered runner clears the pointer; destroying another copy must not detach the
    // live one.
    if (instance == this) instance.Reset();
}

void GameCtrl::setGameStatus(bool start) {
    if (GameCtrl* runner = instance.Get()) runner->running = start;
}

void GameCtrl::noHealth(bool state) {
    // The event's value is taken over directly: false halts the passes, and the revive branch of
    // GameOver sets the flag back to true.
    running = state;
}

// ---------------------------------------------------------------- the operations

void GameCtrl::GameOver(GameOverOperationType operation) {
    switch (operation) {
        case GameOverOperationType::restart:
            TestCtrl::SwitchBoth(true);
            canRevice(true);
            resetFunc();
            break;
        case GameOverOperationType::revive: {
            GameEvent::evtShowGameOverUIState.Raise(false);
            if (tanks) {
                for (GameEntity* tank : tanks->GetEntities<GameEntity>()) {
                    // Only the tank with the player's own ID is revived; the other tanks stay as
                    // they are.
                    if (tank->hasID() && tank->iD().ID == MyInfoData::ID) revive(tank);
                }
            }
            running = true;
            break;
        }
        case GameOverOperationType::gotoMainUI:
        case GameOverOperationType::gotoOffline:
        case GameOverOperationType::restartIdleTD: {
            running = false;
            // Drops the changes collected so far. waitDestoryEntities does it again, since more
            // can be collected before it resumes in the next frame.
            if (system) system->ClearReactiveSystems();
            canRevice(true);
            int scene = 0;
            if (operation == GameOverOperationType::gotoOffline) scene = 5;
            if (operation == GameOverOperationType::restartIdleTD) {
                scene = 6;
                // One level back, never below 1 (a damaged save may hold 0 or less).
                const int level = std::max(1, GlobalPersistanceData::idleTDLevel() - 1);
                // A save at level 7 restarts at level 6, wave 1; one at level 1 stays there.
                GlobalPersistanceData::SetIdleTDLevelAndWave(level, 1);
            }
            StartRoutine(waitDestoryEntities(scene));
            break;
        }
        default:
            break;
    }
}

// Restarts inside the loaded scene. Entities are only flagged here and go in the cleanup of a
// later pass, so systems holding them are not cut off midway. ClearLeftovers spares the map, the
// map request and the camera, but an entity in one of the groups below is flagged regardless.
void GameCtrl::resetFunc() {
    for (ecs::Group* group : {tanksGroup, tanksCharacter, shellGroup, gasCtrlGroup, propCtrlGroup, expCtrlGroup,
                              mexpCtrlGroup, maxExpCtrlGroup}) {
        if (!group) continue;
        for (GameEntity* entity : group->GetEntities<GameEntity>()) entity->isDestroy(true);
    }
    ClearLeftovers();
    GameEvent::evtGameHealthUI.Raise(false);
    GameEvent::evtGameRebuildTank.Raise(false);
    GameEvent::evtGameRebuildTank.Raise(true);
}

void GameCtrl::ClearLeftovers() {
    if (!ctx) return;
    // A replay starts from the world a fresh start has: the map, its request and the camera, with
    // no pick-up, magnet or effect of the match before lying about and every view back in the pool.
    const bool pooling = pool::PoolManager::HasCurrent();
    for (GameEntity* entity : ctx->game().GetEntities<GameEntity>()) {
        // These three are what the replay keeps; a new kind of entity that has to survive a
        // restart must be added here.
        if (entity->isMap() || entity->isNextMap() || entity->isCamera()) continue;
        // Flagged pooled but made outside the pool (the timed battlefield's prop models): the
        // cleanup destroys such a view instead of handing the pool what it never gave out.
        core::GameObject* view = entity->hasViewObject() ? entity->viewObject().viewObject.Get() : nullptr;
        if (entity->isPooled() && view && pooling && !pool::Pools("p").IsSpawned(view)) entity->isPooled(false);
        entity->isDestroy(true);
    }
    // The pick-up pacers start over as at a scene's start, told of the map in this pass as a
    // scene loaded from the menu tells them: the map's opening batch again.
    for (InputEntity* pacer : MapPacers(ctx->input())) {
        pacer->ReplacePutDownOn(false);
        pacer->ReplaceCoolDown(0);
        pacer->ReplaceInputCount(0);
        pacer->ReplaceInputEnterNewMap(true);
    }
    StartRoutine(waitResetPool());
}

core::Routine GameCtrl::waitResetPool() {
    // After the pass that cleans the old match up, whose last shells leave their hit effects.
    co_await core::EndOfFrame{};
    MatchPool::Restart();
}

// Works in two stages. The death flags, invincibility, new place and buff are set at once, while
// level, experience and health are left to waitSetTankInfo. A missing or unreadable configuration
// row is reported and costs only its own bonus, not the revive.
void GameCtrl::revive(GameEntity* tank) {
    tank->ReplaceHaveWhichPropType(PropsModleType::none, true, BattlePropType::none);
    tank->ReplaceFirePutDown(FirePutDownEnum::none);
    tank->ReplaceTankCanFire(true);
    tank->ReplaceNoHealth(false);
    tank->ReplaceTankDontMove(false);

    if (const InvincibleConfigure* row = MyInfoData::getInvincibleConfigure(); !row) {
        core::ErrorChannel::Report("GameCtrl: revive: no invincibility row; the tank revives without it");
    } else if (std::optional<float> ticks = Ticks("invincibility time", row->time)) {
        // A time of "3" at 30 passes a second is stored as 90.
        tank->ReplaceInvincibleTime(*ticks);
        tank->isInvincible(true);
    }

    const core::Vector3 at = RandomPosition::getRandomPosition(GlobalPersistanceData::xlength,
                                                               GlobalPersistanceData::ylength, 2.5f, 15.0f, 0.0f, 0.0f);
    // The character's body and the tank entity each hold a place, so both get the same point;
    // moving one alone would leave them apart.
    if (tank->hasCharacterMove()) {
        if (GameEntity* character = tank->characterMove().value.Get(); character && character->hasViewObject()) {
            if (core::GameObject* body = character->viewObject().viewObject.Get()) body->transform()->SetPosition(at);
        }
    }
    tank->ReplacePosition(at);

    const ReviveBuffConfigure* buff = MyInfoData::getReviveBuffConfigure("num1");
    // All three cells must parse, or no buff is given at all, rather than one with a zero in it.
    std::optional<float> hold = buff ? Ticks("revive buff holdOnTime", buff->holdOnTime) : std::nullopt;
    std::optional<float> attackBuff = buff ? configparse::ParseFloat(buff->attackBuff) : std::nullopt;
    std::optional<float> critBuff = buff ? configparse::ParseFloat(buff->critBuff) : std::nullopt;
    if (!buff || !hold || !attackBuff || !critBuff) {
        core::ErrorChannel::Report("GameCtrl: revive: no usable revive buff row \"num1\"; the tank revives without it");
    } else {
        // Cut to whole passes: 76.5 becomes 76.
        const int ticks = static_cast<int>(*hold);
        // A buff still running is only refreshed, in place: nobody is told.
        if (tank->hasRevive()) {
            // Only the remaining time is renewed; the running buff keeps its attack and crit
            // values.
            tank->mutableRevive().cdTick = ticks;
        } else {
            tank->AddRevive(ticks, *attackBuff, *critBuff);
        }
    }

    // Both values are read before the routine replaces the level, so the experience put back later
    // is the one held at the revive.
    const int level = tank->hasLevel() ? tank->level().Level : 1;
    const int exp = tank->hasCurrentExp() ? tank->currentExp().value : 0;
    StartRoutine(waitSetTankInfo(ecs::EntityHandle<GameEntity>(tank), level, exp));
}

// Takes a handle, not a pointer, because the tank can be destroyed during the wait; it is looked
// up again afterwards. Health is read after the two frames, so current health is filled to the
// maximum that holds by then, not the one at the revive.
core::Routine GameCtrl::waitSetTankInfo(ecs::EntityHandle<GameEntity> tank, int level, int exp) {
    if (GameEntity* t = tank.Get()) t->ReplaceLevel(level);
    co_await core::WaitFrames{2};
    GameEntity* t = tank.Get();
    if (!t) co_return;
    t->ReplaceCurrentExp(exp);
    if (t->hasHealth()) t->ReplaceCurrentHealth(t->health().Health);
}

core::Routine GameCtrl::waitDestoryEntities(int index) {
    // Waiting a frame lets the game-over event and the pass around it finish before their entities
    // vanish.
    co_await core::NextFrame{};
    // Collectors first: a context refuses to destroy entities a collector still holds.
    if (system) system->ClearReactiveSystems();
    ctx->game().DestroyAllEntities();
    ctx->input().DestroyAllEntities();
    co_await core::NextFrame{};
    // Scenes 0 and 5 are loaded directly; other indices, here 6, go through the loading panel,
    // which receives the index.
    if (index == 0 || index == 5) {
        core::SceneManager::LoadSceneAsync(index);
    } else {
        PanelMgr::Instance().OpenPanel<LoadingScenesCtrl>("UIPrefab/加载页面", {index});
    }
}

// ---------------------------------------------------------------- countdown, music, screen fit

void GameCtrl::Timming(TimingState state) {
    if (state != TimingState::Start) return;
    if (GlobalPersistanceData::CurrentGameMode == Mode::TD && GlobalPersistanceData::isFristPlayIdleTD()) return;
    if (core::GameObject* old = timmingGo.Get()) core::DestroyImmediate(old);
    auto asset = core::Resources::Load<core::TemplateAsset>("Timming");
    if (!asset) {
        core::ErrorChannel::Report("GameCtrl: no countdown template \"Timming\"");
        return;
    }
    core::GameObject* go = core::Instantiate(*asset);
    timmingGo = go;
    go->transform()->SetLocalPosition(core::Vector3::Zero());
    go->transform()->SetLocalScale(core::Vector3::One());
}

void GameCtrl::playBkMusic() {
    Invoke("_playBkMusic", 0.5f);
}

void GameCtrl::_playBkMusic() {
    const AudioName track =
        GlobalPersistanceData::CurrentGameMode == Mode::TD ? AudioName::ZombieModegameplay : AudioName::game;
    AudioController::Instance().BGMPlay(track, GlobalPersistanceData::Instance().SFXVolume());
}

// Both ratios are rounded to two decimals so that near-16:9 screens count as 16:9: 1366 x 768 is
// 1.7786, rounds to 1.78 and gives 0. A wider 2400 x 1080 is 2.22 and gives 1, which scales by
// height; 0 scales by width. The height must not be zero, which Fit checks first.
float GameCtrl::FitMatch(int screenWidth, int screenHeight) {
    auto round2 = [](double value) { return std::nearbyint(value * 100.0) / 100.0; };
    const double ratio = round2(static_cast<double>(screenWidth) / static_cast<double>(screenHeight));
    const double reference = round2(static_cast<double>(16.0f / 9.0f));
    return ratio > reference ? 1.0f : 0.0f;
}

void GameCtrl::Fit() {
    const core::ScreenSize screen = core::CurrentDevice().LogicalScreen();
    if (screen.height <= 0) return;
    const float match = FitMatch(screen.width, screen.height);
    // Only scalers present at this moment are set, so a canvas created later keeps its own value.
    // Scalers in another mode are left alone.
    for (ui::CanvasScaler* scaler : core::FindObjectsOfType<ui::CanvasScaler>()) {
        if (scaler->uiScaleMode == static_cast<int>(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize))
            scaler->matchWidthOrHeight = match;
    }
}

// Makes the two delayed methods reachable by the names passed to Invoke. The strings must match
// those calls exactly, and the static flag turns repeated calls into no-ops.
void RegisterGameCtrlType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<GameCtrl>("GameCtrl")
        .Method("_playBkMusic", &GameCtrl::_playBkMusic)
        .Method("_GuidanceCreatDestination", &GameCtrl::_GuidanceCreatDestination);
}
