// The tower-defence scene controller: lanes and boxes from the scene, the level and wave steps
// with their saves, the wave counter and the tank base at the end of the countdown.
#include "game/modes/idletd/IdleTDCtrl.h"

#include <memory>

#include "game/battle/systems/GameCtrl.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/SceneCtrl.h"
#include "game/frame/TipPanel.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace {

// The first child of `parent` called `name`, or null.
core::GameObject* Child(core::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        core::Transform* child = parent->GetChild(i);
        if (child && child->gameObject()->name() == name) return child->gameObject();
    }
    return nullptr;
}

void SetLabel(core::GameObject* go, const std::string& text) {
    if (!go) return;
    if (auto* label = go->GetComponent<ui::Text>()) label->SetText(text);
    if (auto* world = go->GetComponent<render::TextRenderer>()) world->text = text;
}

}  // namespace

// ---------------------------------------------------------------- wave lookups

bool IdleTDCtrl::WaveExists(int level, int wave) {
    for (int point = 1; point <= kLanes; ++point)
        if (MyInfoData::GetZombieSpawnConfig(level, wave, point)) return true;
    return false;
}

std::optional<std::pair<int, int>> IdleTDCtrl::NextLevelOrWave(int level, int wave) {
    if (WaveExists(level, wave + 1)) return std::pair{level, wave + 1};
    if (WaveExists(level + 1, 1)) return std::pair{level + 1, 1};
    return std::nullopt;
}

bool IdleTDCtrl::BoxUnlocked(int box, int playerLevel) const {
    const auto it = spawnBoxUnlockMap.find(box);
    return it != spawnBoxUnlockMap.end() && playerLevel >= it->second;
}

bool IdleTDCtrl::TankBaseFallen() {
    for (GameEntity* base :
         Contexts::sharedInstance().game().GetGroup(GameMatcher::TankBase()).GetEntities<GameEntity>())
        if (base->hasCurrentHealth() && base->currentHealth().currentHealth <= 0.0f) return true;
    return false;
}

// ---------------------------------------------------------------- the scene's life

void IdleTDCtrl::OnCreate() {
    Instance = this;
    ctx_ = &Contexts::sharedInstance();
    // The scene is the mode: a run started straight into it plays tower defence too.
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::TD;
    GameContext& game = ctx_->game();
    levelEntitys = &game.GetGroup(GameMatcher::IdleTDLevel());
    tankEntitys = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece()}));
    pieceHpEntitys = &game.GetGroup(GameMatcher::AllOf({GameMatcher::ID(), GameMatcher::PieceCurHp()}));

    lockCDconfig = MyInfoData::getLockCDConfigure(1);
    tankBaseConfig = MyInfoData::GetTankBaseConfig(1);
    if (!lockCDconfig) core::ErrorChannel::Report("IdleTDCtrl: no lock row 1");
    if (!tankBaseConfig) core::ErrorChannel::Report("IdleTDCtrl: no tank base row 1");

    GameEvent::eventTimming.AddListener(this, &IdleTDCtrl::OnTimming);
    GameEvent::toNextLevelOrWave.AddListener(this, &IdleTDCtrl::ToNextLevelOrWave);
    GameEvent::onDragOnSpawnBox.AddListener(this, &IdleTDCtrl::OnDragOnSpawnBox);
    GameEvent::onCreatePiece.AddListener(this, &IdleTDCtrl::OnCreatePiece);
    GameEvent::onDragTankPiece.AddListener(this, &IdleTDCtrl::OnDragTankPiece);
    GameEvent::showTankPieceLight.AddListener(this, &IdleTDCtrl::ShowTankPieceLight);
    GameEvent::hideTankPieceLight.AddListener(this, &IdleTDCtrl::HideTankPieceLight);
    GameEvent::onTryPlayOver.AddListener(this, &IdleTDCtrl::OnTryPlayOver);
    ecs::Group& dead =
        game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece(), GameMatcher::NoHealth()}));
    for (const auto on : {ecs::GroupListeners::On::Added, ecs::GroupListeners::On::Updated})
        towerListeners_.Listen(game, dead, on,
                               [this](ecs::Entity* e) { OnTankPieceNoHealth(static_cast<GameEntity*>(e)); });

    CreateZombieSpawnPoints();
    CreateSpawnBoxes();
    StartBoxAnimations();
}

void IdleTDCtrl::OnStart() {
    GameCtrl::init();
    if (!TestCtrl::instance) TestCtrl::init();
    if (TestCtrl* test = TestCtrl::instance.Get()) {
        test->ai攻击(true);
        test->ai移动(false);
    }
    if (render::Camera* camera = render::Camera::main())
        camera->fieldOfView = SceneCtrl::instance().ipad() ? kFovTablet : kFovPhone;
}

void IdleTDCtrl::OnDestroy() {
    GameEvent::eventTimming.RemoveListener(this, &IdleTDCtrl::OnTimming);
    GameEvent::toNextLevelOrWave.RemoveListener(this, &IdleTDCtrl::ToNextLevelOrWave);
    GameEvent::onDragOnSpawnBox.RemoveListener(this, &IdleTDCtrl::OnDragOnSpawnBox);
    GameEvent::onCreatePiece.RemoveListener(this, &IdleTDCtrl::OnCreatePiece);
    GameEvent::onDragTankPiece.RemoveListener(this, &IdleTDCtrl::OnDragTankPiece);
    GameEvent::showTankPieceLight.RemoveListener(this, &IdleTDCtrl::ShowTankPieceLight);
    GameEvent::hideTankPieceLight.RemoveListener(this, &IdleTDCtrl::HideTankPieceLight);
    GameEvent::onTryPlayOver.RemoveListener(this, &IdleTDCtrl::OnTryPlayOver);
    towerListeners_.Clear();
    for (tween::Tween& t : tweens_) t.Kill();
    tweens_.clear();
    if (Instance == this) Instance = nullptr;
}

void IdleTDCtrl::CreateZombieSpawnPoints() {
    core::GameObject* content = core::GameObject::Find("ZombieContent");
    if (!content) return;
    core::Transform* parent = content->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        GameEntity* point = ctx_->game().CreateEntity();
        point->isZombieSpawnPoint(true);
        point->AddPosition(parent->GetChild(i)->position());
        point->AddID(i + 1);
        point->AddSpawnRange(2.0f, 2.0f);
    }
}

void IdleTDCtrl::CreateSpawnBoxes() {
    core::GameObject* content = core::GameObject::Find("TankContent");
    if (!content) return;
    core::Transform* parent = content->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        const int k = i + 1;
        core::Transform* box = parent->GetChild(i);
        GameEntity* entity = ctx_->game().CreateEntity();
        entity->isTankSpawnPoint(true);
        entity->AddPosition(box->position());
        entity->AddID(k);
        GameEntity* encase = ctx_->game().CreateEntity();
        encase->AddChannelId(k);
        encase->AddEncase(std::make_shared<std::map<int, int>>());

        spawnPointIdxDic[box->gameObject()->name()] = k;
        spawnPointGoDic[k] = box->gameObject();
        spawnLightDic[k] = Child(box, "lightSprite");
        lockDic[k] = Child(box, "lockUI");
    }
}

void IdleTDCtrl::StartBoxAnimations() {
    const bool tweening = tween::TweenEngine::HasCurrent();
    for (auto& [k, light] : spawnLightDic) {
        core::GameObject* go = light.Get();
        if (!go) continue;
        if (tweening)
            tweens_.push_back(
                tween::Scale(go->transform(), kLightScale, kPulseSeconds).SetLoops(-1, tween::LoopType::Yoyo));
        go->SetActive(false);
    }
    const int playerLevel = PlayerInfoSystem::playerLevel.Value();
    for (auto& [k, lock] : lockDic) {
        core::GameObject* go = lock.Get();
        if (!go) continue;
        const bool locked = !BoxUnlocked(k, playerLevel);
        go->SetActive(locked);
        if (!locked) continue;
        if (tweening)
            tweens_.push_back(
                tween::LocalMoveY(go->transform(), kLockHeight, kPulseSeconds).SetLoops(-1, tween::LoopType::Yoyo));
        const auto it = spawnBoxUnlockMap.find(k);
        const int needed = it == spawnBoxUnlockMap.end() ? 0 : it->second;
        SetLabel(Child(go->transform(), "unlockDesTxt"),
                 TipPanel::FillPlaceholder(MainMenuUICtrl::getContentTxt("345"), std::to_string(needed)));
    }
}

// ---------------------------------------------------------------- levels and waves

GameEntity* IdleTDCtrl::LevelEntity() {
    if (!levelEntitys || levelEntitys->Count() == 0) return nullptr;
    for (GameEntity* e : levelEntitys->GetEntities<GameEntity>()) return e;
    return nullptr;
}

void IdleTDCtrl::ChangeLevelOrWave(int level, int wave) {
    if (GameEntity* current = LevelEntity()) {
        current->ReplaceIdleTDLevel(level, wave);
    } else {
        ctx_->game().CreateEntity()->AddIdleTDLevel(level, wave);
    }
    GlobalPersistanceData::SetIdleTDLevelAndWave(level, wave);
    GameEvent::onLevelChange.Raise(level, wave);
}

bool IdleTDCtrl::GetIsChangeLevel() {
    GameEntity* current = LevelEntity();
    if (!current) return false;
    const int level = current->idleTDLevel().level;
    const int wave = current->idleTDLevel().wave;
    return !WaveExists(level, wave + 1) && WaveExists(level + 1, 1);
}

void IdleTDCtrl::ToNextLevelOrWave() {
    GameEntity* current = LevelEntity();
    if (!current) return;
    const int level = current->idleTDLevel().level;
    const int wave = current->idleTDLevel().wave;
    if (const auto next = NextLevelOrWave(level, wave)) {
        ChangeLevelOrWave(next->first, next->second);
        return;
    }
    core::Logger::Error(
        core::Str("没有找到下一关/下一波怪的数据！！！当前关卡为: ", level, "    当前波数为：  ", wave));
}

void IdleTDCtrl::OnTimming(TimingState state) {
    if (state != TimingState::End) return;
    InitLevel();
    InitTankBasePoint();
}

void IdleTDCtrl::InitLevel() {
    ChangeLevelOrWave(GlobalPersistanceData::idleTDLevel(), GlobalPersistanceData::idleTDWave());
    GameEntity* counter = ctx_->game().CreateEntity();
    counter->AddZombieCount(0);
    counter->isCanSpawn(true);
}

void IdleTDCtrl::InitTankBasePoint() {
    core::GameObject* point = core::GameObject::Find("TankBasePoint");
    if (!tankBaseConfig || !point) {
        core::ErrorChannel::Report(!point ? "IdleTDCtrl: no \"TankBasePoint\" in the scene; no tank base"
                                          : "IdleTDCtrl: no tank base row 1; no tank base");
        return;
    }
    const std::optional<int> id = configparse::ParseInt(tankBaseConfig->id);
    const std::optional<float> hp = configparse::ParseFloat(tankBaseConfig->hp);
    if (!id || !hp) {
        core::ErrorChannel::Report(core::Str("IdleTDCtrl: tank base row id \"", tankBaseConfig->id, "\" hp \"",
                                             tankBaseConfig->hp, "\" is no value; no tank base"));
        return;
    }
    GameEntity* base = ctx_->game().CreateEntity();
    base->AddID(*id + kTankBaseIdOffset);
    base->AddName("TankBase");
    base->isTankBase(true);
    base->AddNoHealth(false);
    base->AddPosition(point->transform()->position());
    base->AddRotation(core::Quaternion::Identity());
    base->AddViewAsset(tankBaseConfig->modelName);
    base->AddCurrentHealth(0.0f);
    base->AddHealth(*hp);
    base->ReplaceCurrentHealth(*hp);
    base->AddRender(true);
}

// ---------------------------------------------------------------- towers on the boxes

int IdleTDCtrl::BoxNumberOf(const core::GameObject* box) const {
    if (!box) return -1;
    const auto it = spawnPointIdxDic.find(box->name());
    return it == spawnPointIdxDic.end() ? -1 : it->second;
}

int IdleTDCtrl::BoxOfTank(int tankId) const {
    for (const auto& [box, id] : tankPieceMap)
        if (id == tankId) return box;
    return 0;
}

GameEntity* IdleTDCtrl::TowerOf(int tankId) const {
    if (!tankEntitys) return nullptr;
    for (GameEntity* tower : tankEntitys->GetEntities<GameEntity>())
        if (tower->hasID() && tower->iD().ID == tankId && !tower->isDestroy()) return tower;
    return nullptr;
}

int IdleTDCtrl::UnlockLevelOf(int box) const {
    const auto it = spawnBoxUnlockMap.find(box);
    return it == spawnBoxUnlockMap.end() ? 0 : it->second;
}

void IdleTDCtrl::RecallTower(int box, GameEntity* tower) {
    const int tankId = tower->iD().ID;
    tower->isDestroy(true);
    tower->ReplaceNoHealth(true);
    tankPieceMap.erase(box);
    GameEvent::onRecallTankPiece.Raise(tankId);
}

void IdleTDCtrl::OnDragOnSpawnBox(int tankId, core::GameObject* box) {
    const int k = BoxNumberOf(box);
    if (k < 0) return;
    if (const auto held = tankPieceMap.find(k); held != tankPieceMap.end()) {
        GameEntity* old = TowerOf(held->second);
        if (!old) return;
        RecallTower(k, old);
    } else if (!BoxUnlocked(k, PlayerInfoSystem::playerLevel.Value())) {
        GameEvent::showJumpPanel.Raise("342", std::to_string(UnlockLevelOf(k)));
        return;
    }
    if (CreateTank(tankId, box)) GameEvent::onCreatePieceSuccess.Raise(tankId);
}

void IdleTDCtrl::OnCreatePiece(int tankId, int boxIdx) {
    const auto it = spawnPointGoDic.find(boxIdx);
    if (it == spawnPointGoDic.end() || !it->second.Get()) return;
    if (!BoxUnlocked(boxIdx, PlayerInfoSystem::playerLevel.Value())) return;
    // A box already taken keeps its tower; so does a tank already standing elsewhere.
    if (tankPieceMap.contains(boxIdx) || BoxOfTank(tankId) != 0) return;
    if (CreateTank(tankId, it->second.Get())) GameEvent::onCreatePieceSuccess.Raise(tankId);
}

void IdleTDCtrl::OnDragTankPiece(GameEntity* tower, core::GameObject* box) {
    if (!tower || !tower->hasID()) return;
    const int target = BoxNumberOf(box);
    const int source = BoxOfTank(tower->iD().ID);
    if (target < 0 || source == 0) return;  // a tower that died meanwhile has left the map
    if (target == source) return;
    const auto held = tankPieceMap.find(target);
    if (held == tankPieceMap.end()) {
        if (!BoxUnlocked(target, PlayerInfoSystem::playerLevel.Value())) {
            GameEvent::showJumpPanel.Raise("342", std::to_string(UnlockLevelOf(target)));
            return;
        }
        tower->ReplacePosition(box->transform()->position());
        tower->ReplaceSpawnBoxIdx(target);
        tankPieceMap.erase(source);
        tankPieceMap[target] = tower->iD().ID;
        return;
    }
    GameEntity* other = TowerOf(held->second);
    if (!other) return;
    const core::Vector3 sourcePos = tower->position().position;
    tower->ReplacePosition(other->position().position);
    tower->ReplaceSpawnBoxIdx(target);
    other->ReplacePosition(sourcePos);
    other->ReplaceSpawnBoxIdx(source);
    tankPieceMap[source] = other->iD().ID;
    tankPieceMap[target] = tower->iD().ID;
}

void IdleTDCtrl::ShowTankPieceLight() {
    const int playerLevel = PlayerInfoSystem::playerLevel.Value();
    for (auto& [k, light] : spawnLightDic) {
        if (tankPieceMap.contains(k)) continue;
        if (core::GameObject* go = light.Get()) go->SetActive(BoxUnlocked(k, playerLevel));
    }
}

void IdleTDCtrl::HideTankPieceLight() {
    for (auto& [k, light] : spawnLightDic)
        if (core::GameObject* go = light.Get()) go->SetActive(false);
}

void IdleTDCtrl::OnTryPlayOver(int tankId) {
    const int box = BoxOfTank(tankId);
    GameEntity* tower = TowerOf(tankId);
    if (box == 0 || !tower) return;
    RecallTower(box, tower);
}

void IdleTDCtrl::OnTankPieceNoHealth(GameEntity* tower) {
    if (!tower->hasNoHealth() || !tower->noHealth().noHealth || !tower->hasID()) return;
    // Only the box that still holds this tower: a tower taken off has left the map already.
    const int box = BoxOfTank(tower->iD().ID);
    if (box == 0) return;
    if (tower->hasSpawnBoxIdx() && tower->spawnBoxIdx().spawnBoxIdx != box) return;
    tankPieceMap.erase(box);
}

GameEntity* IdleTDCtrl::CreateTank(int tankId, core::GameObject* box) {
    if (!box) return nullptr;
    const int model = tankId / 1000;
    const std::string m = std::to_string(model);
    const float fps = static_cast<float>(FPSCtrl::FPS);
    GameEntity* e = ctx_->game().CreateEntity();
    e->AddSpawnBoxIdx(BoxNumberOf(box));
    e->AddID(tankId);
    e->AddViewAsset("tank" + m);
    e->AddTankSkinID(std::to_string(tankId));
    e->AddInvincibleTime(2.0f * fps);
    e->AddNoHealth(false);
    e->AddName("tank_" + m);
    e->AddFlag("none");
    e->isTank(true);
    e->AddRotation(core::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    e->AddPosition(box->transform()->position());
    e->AddIsExplosedExp(false);
    e->AddShellType(ShellTypeEnum::none);
    const TDTankConfig* td = MyInfoData::GetTDTankConfig(model);
    if (td)
        if (const std::optional<int> shell = configparse::ParseInt(td->shellType))
            e->ReplaceShellType(static_cast<ShellTypeEnum>(*shell));
    e->AddBagCountCD(0.0f);
    e->AddScale(core::Vector3::One());
    const std::optional<float> lockCD =
        lockCDconfig ? configparse::ParseFloat(lockCDconfig->lockCD) : std::optional<float>{};
    e->AddTankLockTimer(lockCD.value_or(0.0f));
    e->AddSkillType(SkillTypeEnum::none);
    e->AddSkillPutDown(SkillPutDownType::None);
    e->AddFirePutDown(FirePutDownEnum::none);
    e->AddTankCanFire(true);
    MyInfoData::addTankEntityBasicData(e, 0);
    const float full = e->hasHealth() ? e->health().Health : 0.0f;
    float current = full;
    if (pieceHpEntitys)
        for (GameEntity* record : pieceHpEntitys->GetEntities<GameEntity>())
            if (record->iD().ID == tankId && !record->isDestroy()) current = record->pieceCurHp().hp;
    e->AddCurrentHealth(current);
    e->AddCurrentExp(0);
    e->AddRender(true);
    e->AddShell_DaoDanLevel(DaoDanLevel::level1);
    e->AddShell_PaoDanLevel(PaoDanLevel::level1);
    e->AddShell_SanDanLevel(SanDanLevel::level1);
    e->AddLockFire(false, core::Vector3::Zero());
    if (td) {
        if (const std::optional<float> range = configparse::ParseFloat(td->fireRange)) e->ReplaceShootRange(*range);
        const std::optional<int> frequency = configparse::ParseInt(td->frequency);
        if (frequency)
            e->AddAttackFrequency(*frequency, 0);
        else
            core::ErrorChannel::Report(core::Str("IdleTDCtrl: tower-defence tank ", model, " frequency \"",
                                                 td->frequency, "\" is no whole number of passes"));
    }
    e->AddTankDontMove(true);
    const BattleDistance* distance = MyInfoData::getBattleDistance();
    const std::optional<float> d = distance ? configparse::ParseFloat(distance->Distance) : std::optional<float>{};
    e->AddBattleAirDropDistance(d.value_or(0.0f));
    e->isPiece(true);
    e->AddOutputCount(0.0f);
    tankPieceMap[BoxNumberOf(box)] = tankId;
    return e;
}

void RegisterIdleTDCtrlType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<IdleTDCtrl>("IdleTDCtrl");
}
