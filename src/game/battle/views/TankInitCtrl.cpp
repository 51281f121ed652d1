// The arena's match set-up: frame 0 the runner, map and camera; frame 2 the player's tank;
// from frame 6 one computer tank every 0.5 s; the restart, the tutorial's tank steps, and the
// composition of every tank entity.
#include "game/battle/views/TankInitCtrl.h"

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/battle/systems/MatchPool.h"
#include "game/battle/systems/RandomPosition.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/AIBrainConfig.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/SaveKeys.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/FPSCtrl.h"
#include "game/menus/GuidanceSettingDate.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/save/Storage.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Slots count from 1, so slot 1 is AI_1 at index 0 and slot 35 is AI_35 at index 34. The index is
// not checked; callers keep to 1..kSlots. The pointer leads into the row, so it lasts only as long
// as the row does.
const std::string* SlotCell(const AIConfigure& row, int slot) {
    const std::array<const std::string*, TankInitCtrl::kSlots> cells = {
        &row.AI_1,  &row.AI_2,  &row.AI_3,  &row.AI_4,  &row.AI_5,  &row.AI_6,  &row.AI_7,  &row.AI_8,  &row.AI_9,
        &row.AI_10, &row.AI_11, &row.AI_12, &row.AI_13, &row.AI_14, &row.AI_15, &row.AI_16, &row.AI_17, &row.AI_18,
        &row.AI_19, &row.AI_20, &row.AI_21, &row.AI_22, &row.AI_23, &row.AI_24, &row.AI_25, &row.AI_26, &row.AI_27,
        &row.AI_28, &row.AI_29, &row.AI_30, &row.AI_31, &row.AI_32, &row.AI_33, &row.AI_34, &row.AI_35};
    return cells[static_cast<std::size_t>(slot - 1)];
}

// A table cell as a real; 0, with a report naming it, when it is missing or no number.
float Real(const char* what, const std::string* cell) {
    if (cell) {
        if (std::optional<float> value = configparse::ParseFloat(*cell)) return *value;
        core::ErrorChannel::Report(core::Str("TankInitCtrl: ", what, " \"", *cell, "\" is not a number; 0 used"));
    } else {
        core::ErrorChannel::Report(core::Str("TankInitCtrl: no row for ", what, "; 0 used"));
    }
    return 0.0f;
}

// A missing row is handed on as a null cell, so Real reports it and the time becomes 0. The other
// table lookups below use the same pattern.
float InvincibleSeconds() {
    const InvincibleConfigure* row = MyInfoData::getInvincibleConfigure();
    return Real("the invincibility time", row ? &row->time : nullptr);
}

}  // namespace

// Indexed by layout - 1. The tables differ in length (eight points in the first three, four in the
// last), so a row must be drawn from the chosen table's own size.
const std::array<std::vector<core::Vector3>, 4> TankInitCtrl::kTankScenesPos{{
    {{-38, 0, 36}, {38, 0, 36}, {0, 0, -34}, {0, 0, 34}, {35, 0, 0}, {-35, 0, 0}, {38, 0, -36}, {-38, 0, 36}},
    {{-41.5f, 0, 41.5f},
     {-41.5f, 0, -41.5f},
     {41.5f, 0, 41.5f},
     {41.5f, 0, -41.5f},
     {20, 0, 20},
     {20, 0, -20},
     {-20, 0, -20},
     {-20, 0, 20}},
    {{-10, 0, 10}, {-10, 0, -10}, {10, 0, 10}, {10, 0, -10}, {45, 0, 0}, {-45, 0, 0}, {0, 0, -45}, {0, 0, 45}},
    {{-41.57f, 0, -34.34f}, {41.57f, 0, -34.34f}, {-41.57f, 0, 34.34f}, {41.57f, 0, 34.34f}},
}};

// An unknown layout gives the fixed point (0, 0, 20), whatever the row. Otherwise the row wraps
// around the table: layout 4 with row 5 takes 5 % 4 = 1, the point (41.57, 0, -34.34). The row
// must not be negative.
core::Vector3 TankInitCtrl::PlayerSpawnPoint(int layout, int row) {
    if (layout < 1 || layout > 4) return {0, 0, 20};
    const std::vector<core::Vector3>& table = kTankScenesPos[static_cast<std::size_t>(layout - 1)];
    return table[static_cast<std::size_t>(row) % table.size()];
}

std::string TankInitCtrl::ComputerSkinID(const std::string& asset, int variant) {
    // Has to come before the general pattern, which "tank7" also matches: it has one skin here,
    // whatever the variant.
    if (asset == "tank7") return "7001";
    // Exactly one digit from 1 to 9 may follow "tank", so "tank0" and "tank10" fall through to the
    // empty ID. "tank3" with variant 5 gives "3005".
    if (asset.size() == 5 && asset.starts_with("tank") && asset[4] >= '1' && asset[4] <= '9')
        return core::Str(asset[4], "00", variant);
    return {};
}

// Sums the computer tanks for the current mode and player level straight from the tables, without
// using the counts Config parsed. The player's own tank is not in the sum. Any missing row or bad
// cell makes the whole result -1, whereas ParseSlotCounts drops only the bad slot.
int TankInitCtrl::GetTankNum() {
    const int mode = static_cast<int>(GlobalPersistanceData::CurrentGameMode);
    const std::string modeName = MyInfoData::GameModeName(mode);
    const int level = PlayerInfoSystem::playerLevel.Value();
    const AIInitConfigure* init = MyInfoData::getAIInitConfigure(modeName, level);
    if (!init) {
        core::ErrorChannel::Report(
            core::Str("TankInitCtrl: no AI-initialisation row for mode ", modeName, " at player level ", level));
        return -1;
    }
    const AIConfigure* ai = MyInfoData::getAIConfigure(init->aiConfig);
    if (!ai) {
        core::ErrorChannel::Report(core::Str("TankInitCtrl: no AI row \"", init->aiConfig, "\" (named by mode ",
                                             modeName, " at player level ", level, ")"));
        return -1;
    }
    int total = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string& cell = *SlotCell(*ai, slot);
        const std::optional<int> count = configparse::ParseInt(cell);
        if (!count || *count < 0) {
            core::ErrorChannel::Report(core::Str("TankInitCtrl: AI row \"", ai->config, "\" AI_", slot, " \"", cell,
                                                 "\" is not a tank count"));
            return -1;
        }
        total += *count;
    }
    return total;
}

// ---------------------------------------------------------------- the scene's life

void TankInitCtrl::OnCreate() {
    // A missing template is reported and skipped; the rest of the list is still instantiated.
    for (const std::string& path : initGames) {
        if (auto asset = core::Resources::Load<core::TemplateAsset>(path)) {
            core::Instantiate(*asset);
        } else {
            core::ErrorChannel::Report(core::Str("TankInitCtrl: no template \"", path, "\""));
        }
    }
    // Both events now hold a pointer to this object, so OnDestroy has to remove the same two
    // pairs, or a later raise would call into a destroyed object.
    GameEvent::evtGameRebuildTank.AddListener(this, &TankInitCtrl::rebuildTank);
    GameEvent::evtGameGuidance.AddListener(this, &TankInitCtrl::GuidanceTank);
}

void TankInitCtrl::OnStart() {
    TestCtrl::SwitchBoth(true);
    GameCtrl::init();
    // Must run before the prewarm sum below and before init: it fills slotCounts_ and looks up the
    // lock and reload rows that every tank is composed from.
    Config();
    // While the match loads, what it will need: the pool's views for every tank the tables field,
    // and the result screen (after the screen fit, which it has never been part of).
    int computerTanks = GlobalPersistanceData::isGuidance ? 1 : 0;  // the tutorial's own one
    // A slot whose cell could not be read holds no value and adds 0, just as InitAi spawns nothing
    // for it.
    for (const std::optional<int>& count : slotCounts_) computerTanks += count.value_or(0);
    // The 1 is the player's tank. With counts of 2 and 3 in two slots and no tutorial, the pool is
    // warmed for 1 + 5 = 6 tanks.
    MatchPool::Prewarm(1 + computerTanks);
    GameOverUIController::Build();
    init();
    if (!TestCtrl::instance) TestCtrl::init();
}

void TankInitCtrl::OnDestroy() {
    GameEvent::evtGameRebuildTank.RemoveListener(this, &TankInitCtrl::rebuildTank);
    GameEvent::evtGameGuidance.RemoveListener(this, &TankInitCtrl::GuidanceTank);
}

// Resolves the table rows once and keeps the pointers. A missing row is reported here and stays
// null, so the users check for null and carry on with 0.
void TankInitCtrl::Config() {
    lockCDconfig = MyInfoData::getLockCDConfigure(num);
    bagCountCD = MyInfoData::getReLoadConfigure(num);
    if (!lockCDconfig) core::ErrorChannel::Report(core::Str("TankInitCtrl: no lock row \"", num, "\""));
    if (!bagCountCD) core::ErrorChannel::Report(core::Str("TankInitCtrl: no reload row \"", num, "\""));
    const std::string modeName = MyInfoData::GameModeName(gameModle);
    aIInitConfigure = MyInfoData::getAIInitConfigure(modeName, PlayerInfoSystem::playerLevel.Value());
    aiConfig = aIInitConfigure ? MyInfoData::getAIConfigure(aIInitConfigure->aiConfig) : nullptr;
    if (!aIInitConfigure)
        core::ErrorChannel::Report(core::Str("TankInitCtrl: no AI-initialisation row for ", modeName));
    // Asks for the first row too, so that a missing initialisation row is reported once and not a
    // second time as a missing AI row.
    if (aIInitConfigure && !aiConfig)
        core::ErrorChannel::Report(core::Str("TankInitCtrl: no AI row \"", aIInitConfigure->aiConfig, "\""));
    ParseSlotCounts();
}

void TankInitCtrl::ParseSlotCounts() {
    // Clears the counts first, so a slot skipped below stays empty and does not keep an earlier
    // value.
    slotCounts_.fill(std::nullopt);
    // Tracks whether the whole row could be read, apart from the single counts. One bad cell among
    // good ones still lets the good slots spawn, but the flag stops InitAi from storing a partial
    // sum in aiCount.
    countsReadable_ = aiConfig != nullptr;
    if (!aiConfig) return;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string& cell = *SlotCell(*aiConfig, slot);
        std::optional<int> count = configparse::ParseInt(cell);
        if (!count || *count < 0) {
            core::ErrorChannel::Report(core::Str("TankInitCtrl: AI row \"", aiConfig->config, "\" AI_", slot, " \"",
                                                 cell, "\" is not a tank count; that slot spawns none"));
            countsReadable_ = false;
            continue;
        }
        slotCounts_[static_cast<std::size_t>(slot - 1)] = count;
    }
}

void TankInitCtrl::init() {
    // Set before the routine starts, because waitInitAi and setEntityComponent create their
    // entities through it.
    Ctx = &Contexts::sharedInstance();
    // The routine begins by waiting two frames, so the map and camera entities below exist before
    // the player's tank does.
    StartRoutine(waitInitAi());
    GameEntity* map = Ctx->game().CreateEntity();
    map->isNextMap(true);
    map->AddNum(GlobalPersistanceData::currentMapIndex);
    GameEntity* camera = Ctx->game().CreateEntity();
    camera->isCamera(true);
    const CameraConfigure* row = MyInfoData::getCameraConfigure();
    camera->AddCameraDistance(Real("the camera's minValue", row ? &row->minValue : nullptr), 0.0f);
    camera->AddCameraPositionChangeValue(0.0f);
}

// ---------------------------------------------------------------- spawning

core::Routine TankInitCtrl::waitInitAi() {
    // This sequence serves both the first start and a restart from rebuildTank; the frame counts
    // run from whichever call started it.
    co_await core::WaitFrames{2};
    core::Vector3 at;
    // Tested first, so in this mode a random point is used even while the tutorial flag is set.
    if (GlobalPersistanceData::CurrentGameMode == Mode::MidLevel) {
        at = RandomPosition::getRandomPosition(battleValue, battleValue, 2.5f, 5.0f, 0.0f, 0.0f);
    } else if (GlobalPersistanceData::isGuidance) {
        at = GuidanceSettingDate::tankPos;
    } else {
        const int layout = GlobalPersistanceData::Instance().tankScenes;
        // The upper bound of the draw is exclusive: eight points give rows 0 to 7. An unknown
        // layout counts as one row, which keeps the range non-empty; PlayerSpawnPoint then ignores
        // the row.
        const int rows = layout >= 1 && layout <= 4
                             ? static_cast<int>(kTankScenesPos[static_cast<std::size_t>(layout - 1)].size())
                             : 1;
        at = PlayerSpawnPoint(layout, core::SimulationRandom().Range(0, rows));
    }
    // Integer division keeps the thousands: tank ID 3005 gives "tank3". The full ID is stored
    // separately as the skin in setEntityComponent.
    const std::string asset = core::Str("tank", GlobalPersistanceData::MyCurrentTankID.Value() / 1000);
    setEntityComponent(Ctx->game().CreateEntity(), MyInfoData::ID, asset, at.x, at.y, at.z, false, "");
    co_await core::WaitFrames{4};
    // In the tutorial the table's tanks wait; GuidanceTank starts InitAi when the tutorial
    // finishes.
    if (!GlobalPersistanceData::isGuidance) StartRoutine(InitAi());
    GameEvent::evtGameHealthUI.Raise(true);
}

core::Routine TankInitCtrl::InitAi() {
    // The sum stays as it was when a count cannot be read (Config has reported the cell).
    if (countsReadable_) {
        int total = 0;
        for (const std::optional<int>& count : slotCounts_) total += count.value_or(0);
        // Stored before the first spawn, because setEntityComponent copies aiCount into each
        // computer tank's AI component.
        aiCount = total;
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        const int count = slotCounts_[static_cast<std::size_t>(slot - 1)].value_or(0);
        for (int i = 0; i < count; ++i) {
            // The wait comes before each tank, the first included, so ten tanks take five seconds.
            // Slots run in order: two in slot 1 and one in slot 2 arrive as IDs 100, 101 and 200.
            co_await core::WaitSeconds{0.5f};
            SpawnComputerTank(slot, i);
        }
    }
}

void TankInitCtrl::SpawnComputerTank(int slot, int i) {
    const std::string level = core::Str("AI_", slot);
    const AIInfoConfigure* info = MyInfoData::getAIInfoConfigure(level);
    // Checked before the entity is created, so a missing profile leaves no half-composed tank
    // behind.
    if (!info) {
        core::ErrorChannel::Report(
            core::Str("TankInitCtrl: no AI profile \"", level, "\"; tank ", 100 * slot + i, " is not set up"));
        return;
    }
    // In MidLevel a positive battleValue serves as both side lengths; in other modes, or when it
    // is not positive, the global lengths apply, with ylength used along z.
    const float side = GlobalPersistanceData::CurrentGameMode == Mode::MidLevel ? battleValue : 0.0f;
    const float xLength = side > 0 ? side : GlobalPersistanceData::xlength;
    const float zLength = side > 0 ? side : GlobalPersistanceData::ylength;
    const core::Vector3 at = RandomPosition::getRandomPosition(xLength, zLength, 2.5f, 5.0f, 0.0f, 0.0f);
    // The ID packs slot and position: slot 3, i = 4 gives 304. IDs stay distinct between slots
    // while a slot holds at most 100 tanks.
    setEntityComponent(Ctx->game().CreateEntity(), 100 * slot + i, info->tankAsset, at.x, at.y, at.z, true, level);
}

void TankInitCtrl::rebuildTank(bool istrue) {
    // Only a raise with true restarts. Map, camera and parsed counts are kept, since neither init
    // nor Config runs again; the player's tank and, outside the tutorial, the computer tanks are
    // spawned anew.
    if (!istrue) return;
    if (MainMenuUICtrl::isChristmasModle) GameAnalysticCtrl::Instance().GA_PlaychristmasModle();
    StartRoutine(waitInitAi());
}

void TankInitCtrl::GuidanceTank(GuidanceState state) {
    switch (state) {
        case GuidanceState::OnUpSkill: {
            // Switched before the profile lookup, so it is off even when the computer tank cannot
            // be made; OnKillAi switches it on again.
            TestCtrl::SwitchBoth(false);
            const AIInfoConfigure* info = MyInfoData::getAIInfoConfigure("AI_2");
            if (!info) {
                core::ErrorChannel::Report("TankInitCtrl: no AI profile \"AI_2\"; the tutorial has no computer tank");
                return;
            }
            // The listener is attached in OnCreate but Ctx is set only in init, so the event may
            // arrive while it is still null.
            if (!Ctx) Ctx = &Contexts::sharedInstance();
            const core::Vector3 at = GuidanceSettingDate::tankAIPos;
            // The fixed ID follows the 100 * slot + i scheme: slot 2, i = 1. The level string
            // matches that slot.
            setEntityComponent(Ctx->game().CreateEntity(), 201, info->tankAsset, at.x, at.y, at.z, true, "AI_2");
            break;
        }
        case GuidanceState::OnKillAi:
            TestCtrl::SwitchBoth(true);
            break;
        case GuidanceState::OnGuidFinish: {
            if (!Ctx) Ctx = &Contexts::sharedInstance();
            // Invincibility is stored in ticks, not seconds: 3 seconds at 30 ticks per second
            // would be 90.
            const float ticks = InvincibleSeconds() * static_cast<float>(FPSCtrl::FPS);
            for (GameEntity* tank : Ctx->game().GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>()) {
                if (!tank->hasID() || tank->iD().ID != MyInfoData::ID) continue;
                // setEntityComponent gave the tank a time but not this flag during the tutorial,
                // so the protection starts here, with its full time written again.
                tank->isInvincible(true);
                tank->ReplaceInvincibleTime(ticks);
            }
            // Must be off by the time InitAi's tanks are composed: setEntityComponent sets the
            // invincible flag only outside the tutorial.
            GlobalPersistanceData::isGuidance = false;
            StartRoutine(InitAi());
            if (core::GameObject* scenes = core::GameObject::FindWithTag("scenes1")) {
                if (core::Transform* stop = scenes->transform()->Find("P_stop")) stop->gameObject()->SetActive(false);
            }
            // True is saved at the very point where the in-memory flag turns false, so the two
            // have opposite senses here.
            save::Shared().Values().Save(savekeys::kIsGuidance, true);
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- one tank

void TankInitCtrl::setEntityComponent(GameEntity* entity, int id, const std::string& tankName, float x, float y,
                                      float z, bool isAI, const std::string& aiLevel) {
    std::string asset = tankName;
    // The name may be a list of tank numbers joined by this separator; one is drawn and prefixed,
    // so "1、3" becomes "tank1" or "tank3". A name without the separator is used as it stands and
    // must already be a full asset name.
    if (const std::string sep = "、"; tankName.find(sep) != std::string::npos) {
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
            const std::size_t at = tankName.find(sep, start);
            parts.push_back(tankName.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) break;
            // Skips the separator's full byte length, since it takes more than one byte; stepping
            // by one would leave stray bytes at the front of the next part.
            start = at + sep.size();
        }
        asset =
            "tank" + parts[static_cast<std::size_t>(core::SimulationRandom().Range(0, static_cast<int>(parts.size())))];
    }
    const float fps = static_cast<float>(FPSCtrl::FPS);

    entity->AddID(id);
    if (isAI) {
        // Gives 1 to 7: a draw of 13 leaves 13 % 7 = 6 and so variant 7. It is drawn even for
        // "tank7", which ignores it, so this step uses one random number whatever the asset.
        const int variant = core::SimulationRandom().Range(0, 1000) % 7 + 1;
        entity->AddTankSkinID(ComputerSkinID(asset, variant));
    } else {
        entity->AddTankSkinID(configparse::FormatInt(GlobalPersistanceData::MyCurrentTankID.Value()));
        entity->AddDoubleKill(0, DateTime{std::chrono::seconds(core::Time::UnixSeconds())});
        entity->isIsFirstKill(true);
    }
    // The time is stored in every case, in ticks: two seconds for a computer tank, the table's
    // value for the player. Only the flag below depends on the tutorial.
    entity->AddInvincibleTime(isAI ? 2.0f * fps : InvincibleSeconds() * fps);
    if (!GlobalPersistanceData::isGuidance) entity->isInvincible(true);

    entity->AddNoHealth(false);
    entity->AddViewAsset(asset);
    entity->isTank(true);
    entity->AddRotation(core::Quaternion::Identity());
    entity->AddPosition({x, y, z});
    entity->ReplaceIsExplosedExp(false);
    entity->AddShellType(ShellTypeEnum::none);
    entity->AddBagCountCD(Real("the reload time", bagCountCD ? &bagCountCD->time : nullptr));
    entity->AddScale(core::Vector3::One());
    entity->AddTankLockTimer(Real("the lock cooldown", lockCDconfig ? &lockCDconfig->lockCD : nullptr));
    entity->AddSkillType(SkillTypeEnum::none);
    entity->AddSkillPutDown(SkillPutDownType::None);
    entity->AddFirePutDown(FirePutDownEnum::none);
    entity->AddTankCanFire(true);

    // Must come before the current health is set, which reads the health this call may have added.
    MyInfoData::addTankEntityBasicData(entity, 0, aiLevel);

    // The tank starts at its full health, or at 0 when no health component is there.
    entity->AddCurrentHealth(entity->hasHealth() ? entity->health().Health : 0.0f);
    entity->AddCurrentHealthToFull(false);
    entity->AddCurrentExp(0);
    entity->ReplaceCurrentExp(0);
    entity->AddScore(0);
    entity->AddRender(true);
    entity->AddInGrass(0);
    entity->AddShell_DaoDanLevel(DaoDanLevel::level1);
    entity->AddShell_PaoDanLevel(PaoDanLevel::level1);
    entity->AddShell_SanDanLevel(SanDanLevel::level1);
    entity->AddLockFire(false, core::Vector3::Zero());
    entity->AddOutputCount(0.0f);

    if (isAI) {
        entity->isAI(true);
        std::string failure;
        const AIBrainConfig b = AIBrainConfig::Read(aiLevel, failure);
        if (!failure.empty())
            core::ErrorChannel::Report(
                core::Str("TankInitCtrl: computer level \"", aiLevel, "\": ", failure, "; 0 used"));
        // Takes aiCount as it stands now and this tank's running number. When the brain could not
        // be read in full, the failure is reported above and the tank is still composed.
        entity->AddAIConfigure(aiCount, index, aiLevel, b.area, 0.0f, b.followTime, b.bloodValue, b.escapeDistance,
                               b.findExp, b.useSkill, b.delayedLockTime, b.delayedLockTime, -1, b.dEscapeTime,
                               b.dEscapeTime, -1, b.dFollowTime, b.dFollowTime, -1, b.hurt, b.Y, b.X);
        // Runs on across slots and restarts; rebuildTank does not set it back.
        ++index;
        const AIInfoConfigure* info = MyInfoData::getAIInfoConfigure(aiLevel);
        entity->AddAutoAddExp(Real("addExp", info ? &info->addExp : nullptr));
        entity->AddAIBattleType(AIBattleType::none);
        entity->AddAIStatusInBattle(AIStatusInBattle::none);
        // A separate scene object, named for example "304target", placed at the tank's own spawn
        // point. The AI target component therefore has a transform to refer to from the start.
        core::GameObject* target = core::GameObject::Create(core::Str(id, "target"));
        target->transform()->SetPosition({x, y, z});
        entity->AddAITarget(core::Ref<core::Transform>(target->transform()));
        // Looked up for each computer tank. Without a row the name is empty and the flag is
        // "none", the same flag the player's tank gets.
        nameComfig = MyInfoData::getNameConfigure();
        entity->AddName(nameComfig ? nameComfig->RangeName : std::string());
        entity->AddFlag(nameComfig ? nameComfig->Country : std::string("none"));
    } else {
        const std::string& name = PlayerInfoSystem::MyName.Value();
        entity->AddName(name.empty() ? std::string("MyName") : name);
        entity->AddFlag("none");
    }

    // Each tank has a second entity with the same ID and start position, linked through
    // CharacterMove below. A search by ID alone can therefore meet both; GuidanceTank goes through
    // the Tank group, which leaves this one out.
    GameEntity* character = Ctx->game().CreateEntity();
    character->AddPosition({x, y, z});
    character->AddID(id);
    character->isCharacter(true);
    // The AI mark is on both entities of a computer tank, so counting entities by that mark alone
    // counts the tank twice.
    if (isAI) character->isAI(true);

    entity->AddCharacterMove(ecs::EntityHandle<GameEntity>(character));
    entity->AddTankDontMove(false);
    entity->AddHurtByWho("", 0);
    const BattleDistance* distance = MyInfoData::getBattleDistance();
    entity->AddBattleAirDropDistance(Real("the air-drop distance", distance ? &distance->Distance : nullptr));
}

void RegisterTankInitCtrlType() {
    // Makes repeated calls harmless: only the first one registers the type.
    static bool done = false;
    if (done) return;
    done = true;
    // These three fields feed the set-up: OnCreate reads initGames, and Config reads num for the
    // lock and reload rows and gameModle for the mode.
    core::RegisterType<TankInitCtrl>("TankInitCtrl")
        .Field("initGames", &TankInitCtrl::initGames)
        .Field("num", &TankInitCtrl::num)
        .Field("gameModle", &TankInitCtrl::gameModle);
}
