// The component index tables, in full, and the names and classes the contexts are built from.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

#include "game/ecs/GameEcs.h"

namespace {

// Component indices, names and classes are checked against lists written by hand, for the game
// context with 196 components and the input context with 36. Two tests sample rows and compare
// them with literal numbers; two more walk the whole tables, where a row's place in the list is
// the index it must have. Game rows in the full list carry no class and have it worked out from
// the name, while input rows give it directly. The last test makes a Contexts and checks that it
// was built from the same tables.
struct IndexCase {
    int index;
    const char* name;
    // A type_index, as a type_info cannot be copied into an array; it compares equal exactly when
    // the classes are the same.
    std::type_index type;
};

// The rows are taken from all over the table and include the first, index 0, and the last, index
// 195. A component added or removed ahead of a sampled row shifts that row, so the literal numbers
// fail even when the constants and the tables still agree with each other.
TEST(ComponentsLookupTest, GameIndicesNamesAndClasses) {
    const IndexCase cases[] = {
        {GameComponentsLookup::AI, "AI", typeid(AI)},
        {GameComponentsLookup::aixuliFireRandomTime, "aixuliFireRandomTime", typeid(aixuliFireRandomTimeComponent)},
        {GameComponentsLookup::CoolDown, "CoolDown", typeid(CoolDownComponent)},
        {GameComponentsLookup::DaoDan_AttackRangeComponet, "DaoDan_AttackRangeComponet",
         typeid(DaoDan_AttackRangeComponet)},
        {GameComponentsLookup::Destroy, "Destroy", typeid(Destroy)},
        {GameComponentsLookup::ViewObject, "ViewObject", typeid(ViewObjectComponent)},
        {GameComponentsLookup::ID, "ID", typeid(IDComponent)},
        {GameComponentsLookup::Level, "Level", typeid(LevelComponent)},
        {GameComponentsLookup::NavAgent, "NavAgent", typeid(NavAgentComponent)},
        {GameComponentsLookup::Pooled, "Pooled", typeid(PooledComponent)},
        {GameComponentsLookup::Position, "Position", typeid(PositionComponent)},
        {GameComponentsLookup::ViewAsset, "ViewAsset", typeid(ViewAssetComponent)},
        {GameComponentsLookup::Shell_DaoDanLevel, "Shell_DaoDanLevel", typeid(Shell_DaoDanLevelComponent)},
        {GameComponentsLookup::Shell, "Shell", typeid(ShellComponent)},
        {GameComponentsLookup::TankCanFire, "TankCanFire", typeid(TankCanFireComponent)},
        {GameComponentsLookup::Tank, "Tank", typeid(TankComponent)},
        {GameComponentsLookup::ZombieTD, "ZombieTD", typeid(ZombieTDComponent)},
    };
    // Runs in step with cases: the fourth row, DaoDan_AttackRangeComponet, belongs to 60 and the
    // sixth, ViewObject, to 78. The loop is bounded by cases alone, so a row added there needs its
    // number at the same place here, or expected is read past its end.
    const int expected[] = {0, 6, 47, 60, 63, 78, 92, 107, 121, 128, 129, 130, 150, 153, 170, 171, 195};
    const auto& names = GameComponentsLookup::componentNames();
    const auto& types = GameComponentsLookup::componentTypes();
    // Asserted and not merely expected, because the loop subscripts both tables with indices up to
    // 195 and the size has to be known to be large enough first.
    ASSERT_EQ(GameComponentsLookup::TotalComponents, 196);
    ASSERT_EQ(names.size(), 196u);
    ASSERT_EQ(types.size(), 196u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const IndexCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The constant is compared with the literal first, then used to look up the name and the
        // class. With ID, 92 must be the constant, and entry 92 must hold both the text ID and
        // IDComponent.
        EXPECT_EQ(c.index, expected[i]);
        EXPECT_EQ(names[static_cast<std::size_t>(c.index)], c.name);
        EXPECT_EQ(types[static_cast<std::size_t>(c.index)].type, c.type);
    }
}

// CoolDown and Level exist in both contexts under the same names but at other indices and with
// other classes: CoolDown is 2 here with class CoolDown, and 47 in the game table with
// CoolDownComponent. An index from one lookup must therefore not be used with an entity of the
// other context.
TEST(ComponentsLookupTest, InputIndicesNamesAndClasses) {
    const IndexCase cases[] = {
        {InputComponentsLookup::BloodInput, "BloodInput", typeid(BloodInputComponent)},
        {InputComponentsLookup::CoolDown, "CoolDown", typeid(CoolDown)},
        {InputComponentsLookup::FireButton, "FireButton", typeid(FireButtonComponent)},
        {InputComponentsLookup::InputA, "InputA", typeid(InputA)},
        {InputComponentsLookup::Level, "Level", typeid(Level)},
        {InputComponentsLookup::PutDownOn, "PutDownOn", typeid(PutDownOn)},
        {InputComponentsLookup::Skill, "Skill", typeid(SkillComponent)},
        {InputComponentsLookup::xuliTime, "xuliTime", typeid(xuliTime)},
    };
    const int expected[] = {0, 2, 4, 7, 25, 31, 33, 35};
    const auto& names = InputComponentsLookup::componentNames();
    const auto& types = InputComponentsLookup::componentTypes();
    // These stop the test on a wrong size, so that the code below neither reads past the tables
    // nor calls back on an empty vector.
    ASSERT_EQ(InputComponentsLookup::TotalComponents, 36);
    ASSERT_EQ(names.size(), 36u);
    ASSERT_EQ(types.size(), 36u);
    EXPECT_EQ(names.back(), "xuliTime");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const IndexCase& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.index, expected[i]);
        EXPECT_EQ(names[static_cast<std::size_t>(c.index)], c.name);
        EXPECT_EQ(types[static_cast<std::size_t>(c.index)].type, c.type);
    }
}

// The whole order of both tables, written out here from the component list the
// game is built to, not from the catalogue: a component renamed, dropped, added
// or moved, or two indices swapped, fails.
struct OrderRow {
    // Filled from the constant, so a renamed or dropped component stops this from compiling, while
    // a moved one compiles and fails when compared with its position.
    int index;
    const char* name;
};

// The position of a row is the expected index, and the numbers at the right only mark every tenth
// row. The order cannot be rebuilt by sorting the names: BagCountCD stands before BagCount, and
// ViewObject sits at 78 between ForceShootSkill and GameOver. A row put in or taken out moves each
// one after it, so the marks, the asserted 196 and the literal numbers of the sampled test have to
// follow.
const OrderRow kGameOrder[] = {
    {GameComponentsLookup::AI, "AI"},  // 0
    {GameComponentsLookup::AIActionType, "AIActionType"},
    {GameComponentsLookup::AIBattleType, "AIBattleType"},
    {GameComponentsLookup::AIConfigure, "AIConfigure"},
    {GameComponentsLookup::AIStatusInBattle, "AIStatusInBattle"},
    {GameComponentsLookup::AITarget, "AITarget"},
    {GameComponentsLookup::aixuliFireRandomTime, "aixuliFireRandomTime"},
    {GameComponentsLookup::Animator, "Animator"},
    {GameComponentsLookup::Attack, "Attack"},
    {GameComponentsLookup::AttackFrequency, "AttackFrequency"},
    {GameComponentsLookup::Attacking, "Attacking"},  // 10
    {GameComponentsLookup::AttackRange, "AttackRange"},
    {GameComponentsLookup::AttackSpeed, "AttackSpeed"},
    {GameComponentsLookup::AttackTarget, "AttackTarget"},
    {GameComponentsLookup::AttenuationCoefficient, "AttenuationCoefficient"},
    {GameComponentsLookup::AutoAddExp, "AutoAddExp"},
    {GameComponentsLookup::BagCountCD, "BagCountCD"},
    {GameComponentsLookup::BagCount, "BagCount"},
    {GameComponentsLookup::BattleActiveSkill, "BattleActiveSkill"},
    {GameComponentsLookup::BattleAirdrop, "BattleAirdrop"},
    {GameComponentsLookup::BattleAirDropctrl, "BattleAirDropctrl"},  // 20
    {GameComponentsLookup::BattleAirDropDistance, "BattleAirDropDistance"},
    {GameComponentsLookup::BattleAllTime, "BattleAllTime"},
    {GameComponentsLookup::BattleCallTime, "BattleCallTime"},
    {GameComponentsLookup::BattleComfigure, "BattleComfigure"},
    {GameComponentsLookup::Battle, "Battle"},
    {GameComponentsLookup::BattleIndex, "BattleIndex"},
    {GameComponentsLookup::BattlePetrifaction, "BattlePetrifaction"},
    {GameComponentsLookup::BattlePropType, "BattlePropType"},
    {GameComponentsLookup::BattleShowAirDrop, "BattleShowAirDrop"},
    {GameComponentsLookup::BattleValue, "BattleValue"},  // 30
    {GameComponentsLookup::BattleView, "BattleView"},
    {GameComponentsLookup::BramblesPropSkill, "BramblesPropSkill"},
    {GameComponentsLookup::Camera, "Camera"},
    {GameComponentsLookup::CameraDistance, "CameraDistance"},
    {GameComponentsLookup::CameraPositionChangeValue, "CameraPositionChangeValue"},
    {GameComponentsLookup::CanMove, "CanMove"},
    {GameComponentsLookup::CanRotate, "CanRotate"},
    {GameComponentsLookup::CanSpawn, "CanSpawn"},
    {GameComponentsLookup::ChannelId, "ChannelId"},
    {GameComponentsLookup::Character, "Character"},  // 40
    {GameComponentsLookup::CharacterMove, "CharacterMove"},
    {GameComponentsLookup::ChargeEffect, "ChargeEffect"},
    {GameComponentsLookup::Charging, "Charging"},
    {GameComponentsLookup::ChargingSkill, "ChargingSkill"},
    {GameComponentsLookup::Coin, "Coin"},
    {GameComponentsLookup::Collision, "Collision"},
    {GameComponentsLookup::CoolDown, "CoolDown"},
    {GameComponentsLookup::CreateCount, "CreateCount"},
    {GameComponentsLookup::CreatHit, "CreatHit"},
    {GameComponentsLookup::Crit, "Crit"},  // 50
    {GameComponentsLookup::CrownState, "CrownState"},
    {GameComponentsLookup::CurrentBagCount, "CurrentBagCount"},
    {GameComponentsLookup::CurrentCoolDown, "CurrentCoolDown"},
    {GameComponentsLookup::CurrentExp, "CurrentExp"},
    {GameComponentsLookup::CurrentHealth, "CurrentHealth"},
    {GameComponentsLookup::CurrentHealthToFull, "CurrentHealthToFull"},
    {GameComponentsLookup::CurrentSpeed, "CurrentSpeed"},
    {GameComponentsLookup::DamageType, "DamageType"},
    {GameComponentsLookup::DamDown, "DamDown"},
    {GameComponentsLookup::DaoDan_AttackRangeComponet, "DaoDan_AttackRangeComponet"},  // 60
    {GameComponentsLookup::DaoDanAttack, "DaoDanAttack"},
    {GameComponentsLookup::DaoDanCrit, "DaoDanCrit"},
    {GameComponentsLookup::Destroy, "Destroy"},
    {GameComponentsLookup::DoubleKill, "DoubleKill"},
    {GameComponentsLookup::DropCount, "DropCount"},
    {GameComponentsLookup::DropPoolId, "DropPoolId"},
    {GameComponentsLookup::Elastic, "Elastic"},
    {GameComponentsLookup::Encase, "Encase"},
    {GameComponentsLookup::Exp, "Exp"},
    {GameComponentsLookup::ExtraSpeed, "ExtraSpeed"},  // 70
    {GameComponentsLookup::Fire, "Fire"},
    {GameComponentsLookup::FireEffect, "FireEffect"},
    {GameComponentsLookup::FirePutDown, "FirePutDown"},
    {GameComponentsLookup::FireSpeed, "FireSpeed"},
    {GameComponentsLookup::FireTime, "FireTime"},
    {GameComponentsLookup::Flag, "Flag"},
    {GameComponentsLookup::ForceShootSkill, "ForceShootSkill"},
    {GameComponentsLookup::ViewObject, "ViewObject"},
    {GameComponentsLookup::GameOver, "GameOver"},
    {GameComponentsLookup::GrassP, "GrassP"},  // 80
    {GameComponentsLookup::GrassPropSkill, "GrassPropSkill"},
    {GameComponentsLookup::HaveWhichPropType, "HaveWhichPropType"},
    {GameComponentsLookup::Health, "Health"},
    {GameComponentsLookup::HealthPropSkill, "HealthPropSkill"},
    {GameComponentsLookup::HitCollider, "HitCollider"},
    {GameComponentsLookup::Hit, "Hit"},
    {GameComponentsLookup::HitElastic, "HitElastic"},
    {GameComponentsLookup::HoldOnTime, "HoldOnTime"},
    {GameComponentsLookup::HurtByWho, "HurtByWho"},
    {GameComponentsLookup::HurtRange, "HurtRange"},  // 90
    {GameComponentsLookup::HurtValue, "HurtValue"},
    {GameComponentsLookup::ID, "ID"},
    {GameComponentsLookup::IdleTDLevel, "IdleTDLevel"},
    {GameComponentsLookup::IdleTDSkill, "IdleTDSkill"},
    {GameComponentsLookup::InGrass, "InGrass"},
    {GameComponentsLookup::Invincible, "Invincible"},
    {GameComponentsLookup::InvincibleTime, "InvincibleTime"},
    {GameComponentsLookup::IsArrive, "IsArrive"},
    {GameComponentsLookup::IsBramblesPropSkill, "IsBramblesPropSkill"},
    {GameComponentsLookup::IsExplosedExp, "IsExplosedExp"},  // 100
    {GameComponentsLookup::IsFirstKill, "IsFirstKill"},
    {GameComponentsLookup::IsGrassPropSkill, "IsGrassPropSkill"},
    {GameComponentsLookup::IsHealthPropSkill, "IsHealthPropSkill"},
    {GameComponentsLookup::IsMinePropSkill, "IsMinePropSkill"},
    {GameComponentsLookup::IsMoreAttackPropSkill, "IsMoreAttackPropSkill"},
    {GameComponentsLookup::IsPlayEffect, "IsPlayEffect"},
    {GameComponentsLookup::Level, "Level"},
    {GameComponentsLookup::LockFire, "LockFire"},
    {GameComponentsLookup::LockTarget, "LockTarget"},
    {GameComponentsLookup::MagnetGo, "MagnetGo"},  // 110
    {GameComponentsLookup::Map, "Map"},
    {GameComponentsLookup::MineBomb, "MineBomb"},
    {GameComponentsLookup::Mine, "Mine"},
    {GameComponentsLookup::MinePropSkill, "MinePropSkill"},
    {GameComponentsLookup::MineValue, "MineValue"},
    {GameComponentsLookup::MMaxCount, "MMaxCount"},
    {GameComponentsLookup::MoreAttackPropSkill, "MoreAttackPropSkill"},
    {GameComponentsLookup::MoreAttackSpeed, "MoreAttackSpeed"},
    {GameComponentsLookup::MoveSpeed, "MoveSpeed"},
    {GameComponentsLookup::Name, "Name"},  // 120
    {GameComponentsLookup::NavAgent, "NavAgent"},
    {GameComponentsLookup::NextMap, "NextMap"},
    {GameComponentsLookup::NoHealth, "NoHealth"},
    {GameComponentsLookup::Num, "Num"},
    {GameComponentsLookup::OutputCount, "OutputCount"},
    {GameComponentsLookup::Piece, "Piece"},
    {GameComponentsLookup::PieceCurHp, "PieceCurHp"},
    {GameComponentsLookup::Pooled, "Pooled"},
    {GameComponentsLookup::Position, "Position"},
    {GameComponentsLookup::ViewAsset, "ViewAsset"},  // 130
    {GameComponentsLookup::PropBlood, "PropBlood"},
    {GameComponentsLookup::PropCtrl, "PropCtrl"},
    {GameComponentsLookup::PropCtrlCurrentTime, "PropCtrlCurrentTime"},
    {GameComponentsLookup::PropCtrlTime, "PropCtrlTime"},
    {GameComponentsLookup::PropExp, "PropExp"},
    {GameComponentsLookup::PropMagnet, "PropMagnet"},
    {GameComponentsLookup::PropMaxExp, "PropMaxExp"},
    {GameComponentsLookup::PropMExp, "PropMExp"},
    {GameComponentsLookup::PropValue, "PropValue"},
    {GameComponentsLookup::QueueIdx, "QueueIdx"},  // 140
    {GameComponentsLookup::Render, "Render"},
    {GameComponentsLookup::RenderTime, "RenderTime"},
    {GameComponentsLookup::Revive, "Revive"},
    {GameComponentsLookup::ReviveInProp, "ReviveInProp"},
    {GameComponentsLookup::ReviveStatusInProp, "ReviveStatusInProp"},
    {GameComponentsLookup::RotateSpeed, "RotateSpeed"},
    {GameComponentsLookup::Rotation, "Rotation"},
    {GameComponentsLookup::Scale, "Scale"},
    {GameComponentsLookup::Score, "Score"},
    {GameComponentsLookup::Shell_DaoDanLevel, "Shell_DaoDanLevel"},  // 150
    {GameComponentsLookup::Shell_PaoDanLevel, "Shell_PaoDanLevel"},
    {GameComponentsLookup::Shell_SanDanLevel, "Shell_SanDanLevel"},
    {GameComponentsLookup::Shell, "Shell"},
    {GameComponentsLookup::ShellExplosion, "ShellExplosion"},
    {GameComponentsLookup::ShellMaxDist, "ShellMaxDist"},
    {GameComponentsLookup::ShellSpeed, "ShellSpeed"},
    {GameComponentsLookup::ShellType, "ShellType"},
    {GameComponentsLookup::ShellUpShootRange, "ShellUpShootRange"},
    {GameComponentsLookup::ShielEffect, "ShielEffect"},
    {GameComponentsLookup::ShootRange, "ShootRange"},  // 160
    {GameComponentsLookup::SkillPutDown, "SkillPutDown"},
    {GameComponentsLookup::SkillType, "SkillType"},
    {GameComponentsLookup::SpawnBoxIdx, "SpawnBoxIdx"},
    {GameComponentsLookup::SpawnConfig, "SpawnConfig"},
    {GameComponentsLookup::SpawnRange, "SpawnRange"},
    {GameComponentsLookup::SpeedUpEffect, "SpeedUpEffect"},
    {GameComponentsLookup::Spikeweed, "Spikeweed"},
    {GameComponentsLookup::TankBase, "TankBase"},
    {GameComponentsLookup::TankBrokenEffect, "TankBrokenEffect"},
    {GameComponentsLookup::TankCanFire, "TankCanFire"},  // 170
    {GameComponentsLookup::Tank, "Tank"},
    {GameComponentsLookup::TankDontMove, "TankDontMove"},
    {GameComponentsLookup::TankLockArea, "TankLockArea"},
    {GameComponentsLookup::TankLock, "TankLock"},
    {GameComponentsLookup::TankLockDist, "TankLockDist"},
    {GameComponentsLookup::TankLocked, "TankLocked"},
    {GameComponentsLookup::TankLockTimer, "TankLockTimer"},
    {GameComponentsLookup::TankManualLock, "TankManualLock"},
    {GameComponentsLookup::TankPower, "TankPower"},
    {GameComponentsLookup::TankSkinID, "TankSkinID"},  // 180
    {GameComponentsLookup::TankSpawnPoint, "TankSpawnPoint"},
    {GameComponentsLookup::TargetPos, "TargetPos"},
    {GameComponentsLookup::TDTankFireRange, "TDTankFireRange"},
    {GameComponentsLookup::Through, "Through"},
    {GameComponentsLookup::UpdateHealth, "UpdateHealth"},
    {GameComponentsLookup::Velocity, "Velocity"},
    {GameComponentsLookup::XuliFireEffect, "XuliFireEffect"},
    {GameComponentsLookup::xuliFireShell, "xuliFireShell"},
    {GameComponentsLookup::ZombieAnimState, "ZombieAnimState"},
    {GameComponentsLookup::ZombieCollision, "ZombieCollision"},  // 190
    {GameComponentsLookup::Zombie, "Zombie"},
    {GameComponentsLookup::ZombieCount, "ZombieCount"},
    {GameComponentsLookup::ZombieSpawnPoint, "ZombieSpawnPoint"},
    {GameComponentsLookup::ZombieState, "ZombieState"},
    {GameComponentsLookup::ZombieTD, "ZombieTD"},
};

// Game component classes are the name and "Component", except these.
const std::set<std::string> kGameClassesWithoutSuffix = {"AI",
                                                         "AutoAddExp",
                                                         "CameraDistance",
                                                         "CameraPositionChangeValue",
                                                         "CrownState",
                                                         "CurrentCoolDown",
                                                         "DaoDan_AttackRangeComponet",
                                                         "Destroy",
                                                         "FireSpeed",
                                                         "FireTime",
                                                         "HoldOnTime",
                                                         "HurtByWho",
                                                         "HurtRange",
                                                         "HurtValue",
                                                         "IsExplosedExp",
                                                         "Map",
                                                         "MineValue",
                                                         "NextMap",
                                                         "TDTankFireRange"};

// Gives the class name as it is written in the source. For a global class type.name() holds a
// length and the name, such as 13TankComponent, and the demangler turns that into TankComponent.
// This relies on the Itanium C++ ABI, whose support header is cxxabi.h.
std::string ClassName(const std::type_index& type) {
    // Set by the demangler: 0 means success; with other values no buffer is returned.
    int status = 0;
    // Passing null for the buffer and its length makes the demangler allocate the result with
    // malloc, and the caller has to release it. Hence the unique_ptr with std::free, since delete
    // would not match malloc; the string returned is a copy made before the buffer goes.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    // On failure plain is null and must not be turned into a string, so the raw name is returned.
    // The comparison in the test then fails and shows that raw text.
    return status == 0 ? std::string(plain.get()) : std::string(type.name());
}

// Unlike the sampled test, this one never uses the row's constant as a subscript: it walks i from
// 0 to 195 and asks that constant, name table and class table all agree on row i. Two swapped
// components therefore fail at both of their places, each reported under its own name.
TEST(ComponentsOrderTest, GameTableInFull) {
    const auto& names = GameComponentsLookup::componentNames();
    const auto& types = GameComponentsLookup::componentTypes();
    // The list itself is counted first. A row forgotten both here and in the tables would leave
    // them equal in size, and the literal 196 catches that.
    ASSERT_EQ(std::size(kGameOrder), 196u);
    // The loop is bounded by the list and reads both tables with the same i, so these sizes have
    // to match before it starts.
    ASSERT_EQ(names.size(), std::size(kGameOrder));
    ASSERT_EQ(types.size(), std::size(kGameOrder));
    for (std::size_t i = 0; i < std::size(kGameOrder); ++i) {
        const OrderRow& row = kGameOrder[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.index, static_cast<int>(i));
        EXPECT_EQ(names[i], row.name);
        // Fire is not in the exception set and becomes FireComponent; Map is in it and stays Map.
        // DaoDan_AttackRangeComponet is also an exception, because its ending is spelled
        // differently from the suffix and nothing is to be appended. The std::string on one side
        // of the choice is needed, as a char pointer cannot be added to a literal.
        const std::string cls =
            kGameClassesWithoutSuffix.count(row.name) ? row.name : std::string(row.name) + "Component";
        // Compared as text, as the row holds no type. A class put in a namespace would come out
        // with its qualified name and fail here, even if its own name were unchanged.
        EXPECT_EQ(ClassName(types[i].type), cls);
    }
}

// The rows carry the class, as the names follow no single rule: InputA and InputFire are classes
// without a suffix, while InputCountComponent and InputEnterNewMapComponent have one. A typeid
// names the class itself, so a renamed class is caught by the compiler and neither ClassName nor
// the exception set is needed.
TEST(ComponentsOrderTest, InputTableInFull) {
    // IndexCase is used again, but index is not tested against a separate list of numbers: the
    // place of the row is the expected value. BloodInput is row 0 and xuliTime row 35, so a new
    // component goes in at the place its index gives it.
    const IndexCase rows[] = {
        {InputComponentsLookup::BloodInput, "BloodInput", typeid(BloodInputComponent)},
        {InputComponentsLookup::BramblesPropModleInput, "BramblesPropModleInput",
         typeid(BramblesPropModleInputComponent)},
        {InputComponentsLookup::CoolDown, "CoolDown", typeid(CoolDown)},
        {InputComponentsLookup::ExpInput, "ExpInput", typeid(ExpInputComponent)},
        {InputComponentsLookup::FireButton, "FireButton", typeid(FireButtonComponent)},
        {InputComponentsLookup::GrassPropModleInput, "GrassPropModleInput", typeid(GrassPropModleInputComponent)},
        {InputComponentsLookup::HealthPropModleInput, "HealthPropModleInput", typeid(HealthPropModleInputComponent)},
        {InputComponentsLookup::InputA, "InputA", typeid(InputA)},
        {InputComponentsLookup::InputChargeSkill, "InputChargeSkill", typeid(InputChargeSkill)},
        {InputComponentsLookup::InputCount, "InputCount", typeid(InputCountComponent)},
        {InputComponentsLookup::InputD, "InputD", typeid(InputD)},
        {InputComponentsLookup::InputDestroy, "InputDestroy", typeid(InputDestroy)},
        {InputComponentsLookup::InputEnterNewMap, "InputEnterNewMap", typeid(InputEnterNewMapComponent)},
        {InputComponentsLookup::InputFire, "InputFire", typeid(InputFire)},
        {InputComponentsLookup::InputID, "InputID", typeid(InputID)},
        {InputComponentsLookup::InputS, "InputS", typeid(InputS)},
        {InputComponentsLookup::InputShieldSkill, "InputShieldSkill", typeid(InputShieldSkill)},
        {InputComponentsLookup::InputSkill, "InputSkill", typeid(InputSkill)},
        {InputComponentsLookup::InputSpeedUpSkill, "InputSpeedUpSkill", typeid(InputSpeedUpSkill)},
        {InputComponentsLookup::InputW, "InputW", typeid(InputW)},
        {InputComponentsLookup::InputxuliFire, "InputxuliFire", typeid(InputxuliFire)},
        {InputComponentsLookup::IsLock, "IsLock", typeid(IsLockComponent)},
        {InputComponentsLookup::IsLockNull, "IsLockNull", typeid(IsLockNullComponent)},
        {InputComponentsLookup::JoyStickDirection, "JoyStickDirection", typeid(JoyStickDirection)},
        {InputComponentsLookup::JoystickInputMove, "JoystickInputMove", typeid(JoystickInputMoveComponent)},
        {InputComponentsLookup::Level, "Level", typeid(Level)},
        {InputComponentsLookup::MagnetInput, "MagnetInput", typeid(MagnetInputComponent)},
        {InputComponentsLookup::ManualLock, "ManualLock", typeid(ManualLockComponent)},
        {InputComponentsLookup::MExpInput, "MExpInput", typeid(MExpInputComponent)},
        {InputComponentsLookup::MinePropModleInput, "MinePropModleInput", typeid(MinePropModleInputComponent)},
        {InputComponentsLookup::MoreAttackPropModleInput, "MoreAttackPropModleInput",
         typeid(MoreAttackPropModleInputComponent)},
        {InputComponentsLookup::PutDownOn, "PutDownOn", typeid(PutDownOn)},
        {InputComponentsLookup::SkillButton, "SkillButton", typeid(SkillButtonComponent)},
        {InputComponentsLookup::Skill, "Skill", typeid(SkillComponent)},
        {InputComponentsLookup::UpSkill, "UpSkill", typeid(UpSkillComponent)},
        {InputComponentsLookup::xuliTime, "xuliTime", typeid(xuliTime)},
    };
    const auto& names = InputComponentsLookup::componentNames();
    const auto& types = InputComponentsLookup::componentTypes();
    ASSERT_EQ(std::size(rows), 36u);
    ASSERT_EQ(names.size(), std::size(rows));
    ASSERT_EQ(types.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].index, static_cast<int>(i));
        EXPECT_EQ(names[i], rows[i].name);
        EXPECT_EQ(types[i].type, rows[i].type);
    }
}

// A context is described by a name, a count and an Info with the component names; these must be
// the ones of the lookup it belongs to, else entities would index tables of another shape. The
// game context has its names compared in full, the input context only its own name and count.
TEST(ComponentsLookupTest, ContextsAreDescribedByTheirTables) {
    Contexts contexts;
    EXPECT_EQ(contexts.game().Name(), "Game");
    EXPECT_EQ(contexts.game().TotalComponents(), 196);
    EXPECT_EQ(contexts.game().Info().componentNames, GameComponentsLookup::componentNames());
    EXPECT_EQ(contexts.input().Name(), "Input");
    EXPECT_EQ(contexts.input().TotalComponents(), 36);
    // Has to be read before the entity is created below, as creation is what uses up an index.
    EXPECT_EQ(contexts.game().NextCreationIndex(), 0);
    // Pools make the registered class of each index.
    GameEntity* e = contexts.game().CreateEntity();
    // Makes the component without adding it to the entity: Position is only the index that picks
    // the pool. The test holds it alone until it is given back.
    ecs::IComponent* made = e->CreateComponent(GameComponentsLookup::Position);
    // dynamic_cast gives null if the pool made another class, which a static_cast would hide.
    EXPECT_NE(dynamic_cast<PositionComponent*>(made), nullptr);
    // The component was never added, so destroying the entity would not return it; it has to go
    // back by hand.
    ecs::ComponentPool::GiveBack(made);
}

}  // namespace
