// The battle's system list: one line a place, in execution order. A place whose system is not
// built yet is a comment naming it, so its slot stays where it belongs; each system family fills
// its own places with Emplace<...>(contexts).
#include "game/battle/systems/LogicSystem.h"

#include "game/battle/systems/AICharacterMoveSystem.h"
#include "game/battle/systems/AISystem.h"
#include "game/battle/systems/AIUpLevelSystem.h"
#include "game/battle/systems/AIUpdateSystem.h"
#include "game/battle/systems/AddSpeedSystem.h"
#include "game/battle/systems/AttackSpeedSystem.h"
#include "game/battle/systems/AutoAddAIExpSystem.h"
#include "game/battle/systems/BagCountSystem.h"
#include "game/battle/systems/BattleSystem.h"
#include "game/battle/systems/ChargingSystem.h"
#include "game/battle/systems/CleanViewObjectSystem.h"
#include "game/battle/systems/CreatBrokenEffectEntitySystem.h"
#include "game/battle/systems/CreatFireEffectEntitySystem.h"
#include "game/battle/systems/CreatFireEffectSystem.h"
#include "game/battle/systems/CreatHitEntitySystem.h"
#include "game/battle/systems/CreatShellEntitySystem.h"
#include "game/battle/systems/CreatShellExplosionEntitySystem.h"
#include "game/battle/systems/CreateBattleAirDropPropViewSystem.h"
#include "game/battle/systems/CreateBloodEntitySystem.h"
#include "game/battle/systems/CreateBloodViewSystem.h"
#include "game/battle/systems/CreateCharacterViewSystem.h"
#include "game/battle/systems/CreateMapEntitySystem.h"
#include "game/battle/systems/CreateMapViewSystem.h"
#include "game/battle/systems/CreateShellSystem.h"
#include "game/battle/systems/CreateTankViewSystem.h"
#include "game/battle/systems/DoubleKillSystem.h"
#include "game/battle/systems/DoubleKillViewSysytem.h"
#include "game/battle/systems/EatPropSystem.h"
#include "game/battle/systems/ElasticSystem.h"
#include "game/battle/systems/ExplosExpSystem.h"
#include "game/battle/systems/FireSystem.h"
#include "game/battle/systems/ForceShootInputSystem.h"
#include "game/battle/systems/GameOverSystem.h"
#include "game/battle/systems/GrassPropSkillSystem.h"
#include "game/battle/systems/GrassSystem.h"
#include "game/battle/systems/HealthPropSkillSystem.h"
#include "game/battle/systems/HealthSystem.h"
#include "game/battle/systems/HitColliderBetterSystem.h"
#include "game/battle/systems/InputSystem.h"
#include "game/battle/systems/InvincibleTimeCoolDownSystem.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/systems/JoystickMoveSystem.h"
#include "game/battle/systems/LockTargetSystem.h"
#include "game/battle/systems/MagnetPropCDSystem.h"
#include "game/battle/systems/ManualLockSystem.h"
#include "game/battle/systems/MineSkillSystem.h"
#include "game/battle/systems/MoreAttackSkillSystem.h"
#include "game/battle/systems/MoveCameraSystem.h"
#include "game/battle/systems/MyViewRendererSystem.h"
#include "game/battle/systems/NoHealthSystem.h"
#include "game/battle/systems/PropInputSystem.h"
#include "game/battle/systems/PropSkillSystem.h"
#include "game/battle/systems/RendererTimeSystem.h"
#include "game/battle/systems/ReviveSystem.h"
#include "game/battle/systems/RotateSystem.h"
#include "game/battle/systems/SelectSkillSystem.h"
#include "game/battle/systems/SkillInputSystem.h"
#include "game/battle/systems/SpikeweedSystem.h"
#include "game/battle/systems/TankLockCastSystem.h"
#include "game/battle/systems/UpLevelSystem.h"
#include "game/battle/systems/UpSkillSystem.h"
#include "game/battle/systems/UpdateHealthSystem.h"
#include "game/battle/systems/VelocitySystem.h"

#include "game/ecs/Contexts.h"
#include "game/modes/idletd/IdleTDLevelChangeSystem.h"
#include "game/modes/idletd/ZombieCountSystem.h"
#include "game/modes/idletd/ZombieSpawnSystem.h"
#include "game/modes/idletd/systems/CoinFlySystem.h"
#include "game/modes/idletd/systems/CreateTankBaseViewSystem.h"
#include "game/modes/idletd/systems/CreateZombieViewSystem.h"
#include "game/modes/idletd/systems/IdleTDTankHpSystem.h"
#include "game/modes/idletd/systems/TankBaseHealthSystem.h"
#include "game/modes/idletd/systems/TankPieceSystem.h"
#include "game/modes/idletd/systems/ZombieAnimatorSystem.h"
#include "game/modes/idletd/systems/ZombieHealthSystem.h"
#include "game/modes/idletd/systems/ZombieMoveSystem.h"

// Builds the battle's systems one after another, each from the same contexts, and adds them to the
// feature in the order they run. The systems shown here don't call each other: they pass work on
// through components, so the order decides whether a change is seen in the same pass or only in
// the next. Constructors run here too, and LockTargetSystem reads its cooldown row in its own, so
// the configuration has to be loaded before this list is built. A new line in the middle shifts
// the numbers after it, the places named in the headers and kPlaces.
LogicSystem::LogicSystem(Contexts& contexts) : ecs::Feature("tankContext") {
    Emplace<ExplosExpSystem>(contexts);  //   1
    Emplace<InvincibleTimeCoolDownSystem>(contexts);  //   2
    Emplace<UpSkillSystem>(contexts);  //   3
    Emplace<UpLevelSystem>(contexts);  //   4
    Emplace<AddSpeedSystem>(contexts);  //   5
    Emplace<CreateMapEntitySystem>(contexts);  //   6
    Emplace<CreateMapViewSystem>(contexts);  //   7
    Emplace<CreateBloodEntitySystem>(contexts);  //   8
    Emplace<CreateBloodViewSystem>(contexts);  //   9
    // Some classes in this list, such as this one, have no include of their own name and come in
    // through another system's header. ManualLockSystem.h alone serves places 42 to 45, so
    // dropping an include can take away more than one place.
    Emplace<CreateExpEntitySystem>(contexts);  //  10
    Emplace<CreateExpViewSystem>(contexts);  //  11
    Emplace<CreateMExpEntitySystem>(contexts);  //  12
    Emplace<CreateMExpViewSystem>(contexts);  //  13
    Emplace<CreateMaxExpViewSystem>(contexts);  //  14
    Emplace<CreateMagnetEntitySystem>(contexts);  //  15
    Emplace<CreateMagnetViewSystem>(contexts);  //  16
    Emplace<CreateMagnetGoViewSystem>(contexts);  //  17
    // Only flags a spent magnet Destroy and leaves the entity standing, so later places in the
    // same pass can still meet it. A magnet that gets MagnetGo and HoldOnTime before this place
    // loses its first tick in that same pass.
    Emplace<MagnetPropCDSystem>(contexts);  //  18
    Emplace<ReviveSystem>(contexts);  //  19
    Emplace<ReviveCoolDownSystem>(contexts);  //  20
    Emplace<EatPropSystem>(contexts);  //  21
    Emplace<CreateTankViewSystem>(contexts);  //  22
    Emplace<VelocitySystem>(contexts);  //  23
    Emplace<ShellDistitySystem>(contexts);  //  24
    Emplace<InputSystem>(contexts);  //  25
    Emplace<PropInputSystem>(contexts);  //  26
    Emplace<JoystickInputSystem>(contexts);  //  27
    // Reacts to PutDownOn, so a press written before this place steers in the same pass and one
    // written after it waits for the next. It stores Position before moving the body: at speed 6
    // and 60 FPS, places after it read a Position 0.1 units behind the body.
    Emplace<JoystickMoveSystem>(contexts);  //  28
    Emplace<FireSystem>(contexts);  //  29
    // MatchPool asks this class's EffectName which effect to pre-warm, so the name it gives must
    // stay the one that is really spawned, or the warmed copies go unused.
    Emplace<CreatFireEffectEntitySystem>(contexts);  //  30
    Emplace<SkillInputSystem>(contexts);  //  31
    Emplace<ForceShootInputSystem>(contexts);  //  32
    Emplace<AixuliFireSystem>(contexts);  //  33
    Emplace<ChargingSystem>(contexts);  //  34
    Emplace<ChargingDistSystem>(contexts);  //  35
    // Not to be confused with CreatShellEntitySystem at 65: the two spellings are separate classes
    // with separate headers, and each has its own place.
    Emplace<CreateShellSystem>(contexts);  //  36
    Emplace<CreatHitEntitySystem>(contexts);  //  37
    Emplace<BagCountSystem>(contexts);  //  38
    Emplace<BagCountUpdateSystem>(contexts);  //  39
    // When a countdown runs out, the new LockTarget is in place before 41 and the places after it
    // run, so they work with the new target in that pass. A later target set by one of them starts
    // counting down only in the next pass.
    Emplace<LockTargetSystem>(contexts);  //  40
    Emplace<TankLockCastSystem>(contexts);  //  41
    // Stands before the ray that feeds it: 43 writes IsLock, so a tapped tank is taken up here one
    // pass after the tap. The shot is aimed at the Position the tapped tank has by then, not at
    // the point the ray hit.
    Emplace<ManualLockCastSystem>(contexts);  //  42
    // Its result goes two ways: IsLock back to 42 for the next pass, IsLockNull on to 45 within
    // this one.
    Emplace<ManualLockSystem>(contexts);  //  43
    // Has only an Initialize, so it does nothing during passes. It makes the ManualLock entity
    // that 43 works on, with PutDownOn false, which the filter of 43 rejects; no ray is cast until
    // a real tap.
    Emplace<ManualLockInitSystem>(contexts);  //  44
    // Must follow 43 for a ground tap to ask for its shot in the same pass. It also follows 42: if
    // that has just set LockFire for a tank tapped in pass 1, a ground tap in pass 2 finds the
    // shot pending and is skipped.
    Emplace<ManualLockNullSystem>(contexts);  //  45
    Emplace<SelectSkillSystem>(contexts);  //  46
    Emplace<SkillCDViewSystem>(contexts);  //  47
    Emplace<SpikeweedSystem>(contexts);  //  48
    Emplace<GrassSystem>(contexts);  //  49
    Emplace<CreateCharacterViewSystem>(contexts);  //  50
    Emplace<MoreAttackSkillSystem>(contexts);  //  51
    Emplace<AttackSpeedSystem>(contexts);  //  52
    Emplace<AIUpdateSystem>(contexts);  //  53
    Emplace<AISystem>(contexts);  //  54
    Emplace<AICharacterMoveSystem>(contexts);  //  55
    Emplace<AIUpLevelSystem>(contexts);  //  56
    Emplace<RendererTimeSystem>(contexts);  //  57
    Emplace<RendererTimeCoolDownSystem>(contexts);  //  58
    Emplace<MyViewRendererSystem>(contexts);  //  59
    Emplace<ElasticSystem>(contexts);  //  60
    Emplace<ThroughSystem>(contexts);  //  61
    Emplace<HitColliderBetterSystem>(contexts);  //  62
    Emplace<UpdateHealthSystem>(contexts);  //  63
    Emplace<GameOverSystem>(contexts);  //  64
    Emplace<CreatShellEntitySystem>(contexts);  //  65
    // MatchPool also takes its effect names from this class, by shell type, quality and mode, so a
    // change to EffectName changes what is pre-warmed.
    Emplace<CreatShellExplosionEntitySystem>(contexts);  //  66
    Emplace<CreatShellExplosionPrefabSystem>(contexts);  //  67
    Emplace<HealthSystem>(contexts);  //  68
    Emplace<CreatBrokenEffectEntitySystem>(contexts);  //  69
    Emplace<MoveCameraSystem>(contexts);  //  70
    Emplace<MoveYCameraSystem>(contexts);  //  71
    Emplace<CreateHealthPropModleSystem>(contexts);  //  72
    Emplace<CreateHealthPropModleViewSystem>(contexts);  //  73
    Emplace<CreateGrassPropModleEntitySkillSystem>(contexts);  //  74
    Emplace<CreateGrassPropModleViewSkillSystem>(contexts);  //  75
    Emplace<CreateMinePropModleEntitySkillSystem>(contexts);  //  76
    Emplace<CreateMinePropModleViewSkillSystem>(contexts);  //  77
    Emplace<CreateMoreAttackPropModleEntitySkillSystem>(contexts);  //  78
    Emplace<CreateMoreAttackPropModleViewSkillSystem>(contexts);  //  79
    Emplace<CreateBramblesPropModleEntitySkillSystem>(contexts);  //  80
    Emplace<CreateBramblesPropModleViewSkillSystem>(contexts);  //  81
    Emplace<CreateGrassPViewSystem>(contexts);  //  82
    Emplace<CreateMineViewSystem>(contexts);  //  83
    Emplace<GrassPropSkillSystem>(contexts);  //  84
    Emplace<HealthPropSkillSystem>(contexts);  //  85
    Emplace<BramblesPropSkillSystem>(contexts);  //  86
    Emplace<UpdateCurrentHealthSystem>(contexts);  //  87
    Emplace<PropSkillSystem>(contexts);  //  88
    Emplace<BattleSystem>(contexts);  //  89
    // Built in every mode, though MatchPool warms the crates in this class's kAssets only for
    // MidLevel.
    Emplace<CreateBattleAirDropPropViewSystem>(contexts);  //  90
    Emplace<MineSkillSystem>(contexts);  //  91
    Emplace<NoHealthSystem>(contexts);  //  92
    Emplace<CleanViewObjectSystem>(contexts);  //  93
    Emplace<CleanGameEntitySystem>(contexts);  //  94
    Emplace<CleanInputEntitySystem>(contexts);  //  95
    Emplace<DoubleKillSystem>(contexts);  //  96
    Emplace<DoubleKillViewSysytem>(contexts);  //  97
    Emplace<AutoAddAIExpSystem>(contexts);  //  98
    // From here on most systems come from the idletd mode's folder. No mode check guards them, so
    // they are built and run in the other modes too, and a change to one of them reaches every
    // battle.
    Emplace<TankPieceSystem>(contexts);  //  99
    Emplace<IdleTDLevelChangeSystem>(contexts);  // 100
    Emplace<ZombieSpawnSystem>(contexts);  // 101
    Emplace<CreateTankBaseViewSystem>(contexts);  // 102
    Emplace<CreateZombieViewSystem>(contexts);  // 103
    Emplace<ZombieMoveSystem>(contexts);  // 104
    Emplace<ZombieMoveUpdateSystem>(contexts);  // 105
    Emplace<ZombieUpdateHealthSystem>(contexts);  // 106
    Emplace<ZombieHealthSystem>(contexts);  // 107
    Emplace<ZombieAnimatorSystem>(contexts);  // 108
    Emplace<UpdateTankBaseHealthSystem>(contexts);  // 109
    Emplace<ZombieCountSystem>(contexts);  // 110
    // This one and RotateSystem at 116 belong to the general battle systems although they stand
    // among the idletd ones. It is a different class from CreatFireEffectEntitySystem at 30.
    Emplace<CreatFireEffectSystem>(contexts);  // 111
    Emplace<IdleTDTankHpSystem>(contexts);  // 112
    Emplace<TankBaseHealthSystem>(contexts);  // 113
    Emplace<ZombieViewScaleSystem>(contexts);  // 114
    Emplace<CreateCoinViewSystem>(contexts);  // 115
    Emplace<RotateSystem>(contexts);  // 116
    Emplace<CoinFlySystem>(contexts);  // 117
    // The last number has to equal LogicSystem::kPlaces.
    Emplace<CoinFlyUpdateSystem>(contexts);  // 118
}
