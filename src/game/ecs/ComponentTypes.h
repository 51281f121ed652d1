// The enumerations, records and field types that the battle's components carry.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ecs/Entity.h"
#include "platform/nav/NavMeshAgent.h"

class GameEntity;

// State of a tank's fire button.
enum class FirePutDownEnum { none = 0, Down = 1, Up = 2 };

// Shell kind of a tank, a shell or a hit; `none` fires cannon shells at bare attack.
enum class ShellTypeEnum { DaoDan = 1, PaoDan = 2, SanDan = 3, none = 4 };

enum class DaoDanLevel { level1 = 0, level2 = 1 };
enum class PaoDanLevel { level1 = 0, level2 = 1 };
enum class SanDanLevel { level1 = 0, level2 = 1 };

// Cause of one pending health change.
enum class UpdateHealthType {
    none = 0,
    spikeWeed = 1,
    attackByOther = 2,
    attackByOtherEnd = 3,
    healthNormalProp = 4,
    healthPropModle = 5,
    attackByBrambles = 6,
    upLevelAddHealth = 7,
    upLeveltoFull = 8,
    attackByBattleGas = 9,
    mine = 10,
};

// A tank's active skill.
enum class SkillTypeEnum { none = 0, xuliFire = 1, SpeedUp = 2, Shield = 3, Charge = 4 };

// State of a tank's skill button.
enum class SkillPutDownType { None = 0, Up = 1, Down = 2 };

enum class AIActionType {
    none = 0,
    gotoRandomPosition = 1,
    findBlood = 2,
    findExp = 3,
    followAttack = 4,
    escape = 5,
    useSkill = 6,
    findAirDrop = 7,
};

enum class AIBattleType { gotoSafeArea = 0, inArea = 1, outArea = 2, none = 3 };

enum class AIStatusInBattle { outSafeArea = 0, inSafeArea = 1, inNextSafeArea = 2, none = 3 };

// Kind of prop model a tank holds.
enum class PropsModleType { none = 0, Health = 1, Grass = 2, Mine = 3, Brambles = 4, MoreAttack = 5 };

// Kind of an air-drop crate: 1 to 5 act on touch, 6 to 9 go into the prop slot.
enum class BattlePropType {
    none = 0,
    throungh = 1,
    rebound = 2,
    view = 3,
    shootRange = 4,
    bulletSpeed = 5,
    grass = 6,
    blood = 7,
    moreAttack = 8,
    petrifaction = 9,
};

enum class ZombieAnimState { Idle = 0, Run = 1, Attack = 2, Dead = 3, None = 4 };

enum class ZombieState {
    CloseToTank = 0,
    PouncOnTank = 1,
    AttackTank = 2,
    CloseToBase = 3,
    PouncOnBase = 4,
    AttackBase = 5,
    IntoTankBase = 6,
    None = 7,
};

enum class DamageType { Directivity = 0 };

// The in-match upgrades a level-up offers.
enum class SkillType {
    Health = 0,
    Attack = 1,
    MoveSpeed = 2,
    AttackSpeed = 3,
    ShootRange = 4,
    ShellSpeed = 5,
    BagCount = 6,
    Crit = 7,
    AttenuationCoefficient = 8,
    AttackRange = 9,
    Through = 10,
    Elastic = 11,
    Missile = 12,
    Shell = 13,
    Shotgun = 14,
    speedUp = 15,
    Shield = 16,
    Charge = 17,
    xuliFire = 18,
};

// The upgrade chooser hands its pick over by name; an unknown name has no upgrade.
[[nodiscard]] std::optional<SkillType> SkillTypeFromName(std::string_view name);
[[nodiscard]] const char* SkillTypeName(SkillType type);

// One queued health change of a tank, a zombie or the tank base.
struct UpdateHealthObject {
    float health = 0;  ///< signed: negative damages, positive heals
    UpdateHealthType updateType = UpdateHealthType::none;
    int attackID = 0;  ///< the attacker's ID on attackByOther entries
};

// The temporary reveal of an attacker hidden in a bush. Shared by reference and changed in
// place by the reveal countdown.
struct RendererObject {
    bool isRenderer = false;
    int id = 0;
    float tick = 0;
};

// Fields the battle shares by reference: a replace that passes the same object keeps it, and
// changes through it reach every holder.
using UpdateHealthList = std::shared_ptr<std::vector<UpdateHealthObject>>;
using RendererObjectRef = std::shared_ptr<RendererObject>;
using IntIntMap = std::shared_ptr<std::map<int, int>>;
using StringArray = std::shared_ptr<std::vector<std::string>>;

// Local wall-clock time of a kill streak step.
using DateTime = std::chrono::system_clock::time_point;
