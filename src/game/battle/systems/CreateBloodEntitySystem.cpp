// Pick-up and prop-model entities: caps, sampled points and the values each kind carries.
#include "game/battle/systems/CreateBloodEntitySystem.h"

#include <string>

#include "game/battle/systems/RandomPosition.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "game/menus/GuidanceSettingDate.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Log.h"

namespace {

// The sampler's tank radius and clearance for pick-ups.
constexpr float kTankRadius = 2.0f;
constexpr float kClearance = 7.0f;
// Side of the sampling box on both axes in MidLevel, used in place of xlength and ylength.
constexpr float kWildernessBox = 300.0f;

// A cell that does not parse counts as 0. As a cap that places nothing; as a value the pick-up is
// placed but carries zero.
int Int(const std::string& cell) {
    return configparse::ParseInt(cell).value_or(0);
}
// Like Int, with 0 for a cell that does not parse.
float Real(const std::string& cell) {
    return configparse::ParseFloat(cell).value_or(0.0f);
}
// The current map number as text, the row key of the four map pick-up tables.
std::string MapNum() {
    return configparse::FormatInt(MyInfoData::num);
}
// Reads the cap column chosen by the member pointer. A missing row gives nullopt, which Execute
// reports, while an unreadable cell in an existing row gives 0, which stops placement without a
// report.
template <typename Row>
std::optional<int> CapOf(const Row* row, const std::string Row::*field) {
    if (!row) return std::nullopt;
    return Int(row->*field);
}
// Source of the row keys for the prop models, which go by the player's settings here and not by
// the map number.
const GlobalPersistanceData& Profile() {
    return GlobalPersistanceData::Instance();
}

}  // namespace

// The trigger listens in the input context, while the counted group and the new entities belong to
// the game context. The name is kept as a bare pointer, so pass a string literal or something that
// outlives the system.
PropEntitySystem::PropEntitySystem(Contexts& contexts, const ecs::Matcher& pacerFlag, const ecs::Matcher& kindFlag,
                                   const char* name)
    : ReactiveSystem(contexts.input(), InputMatcher::AllOf({pacerFlag, InputMatcher::PutDownOn()})),
      game_(contexts.game()),
      kind_(&contexts.game().GetGroup(kindFlag)),
      name_(name) {}

// The mode is read at each call, so one system serves both box sizes. The box's z side comes from
// ylength.
core::Vector3 PropEntitySystem::MapPoint() {
    const bool wilderness = GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::MidLevel;
    const float x = wilderness ? kWildernessBox : GlobalPersistanceData::xlength;
    const float z = wilderness ? kWildernessBox : GlobalPersistanceData::ylength;
    return RandomPosition::getRandomPosition(x, z, kTankRadius, kClearance, 0.0f, 0.0f);
}

// Same sampling as MapPoint, but the box stays xlength by ylength in MidLevel too.
core::Vector3 PropEntitySystem::ModlePoint() {
    return RandomPosition::getRandomPosition(GlobalPersistanceData::xlength, GlobalPersistanceData::ylength,
                                             kTankRadius, kClearance, 0.0f, 0.0f);
}

// PutDownOn being present is not enough: a pacer set to false also reaches the trigger and is
// dropped here.
bool PropEntitySystem::Filter(InputEntity* entity) {
    return entity->hasPutDownOn() && entity->putDownOn().isTrue;
}

// The collected entities are ignored: being called at all means a press, and one run places at
// most one prop. Cap is asked on every run, so a change of map, profile or season counts from the
// next press.
void PropEntitySystem::Execute(const std::vector<InputEntity*>&) {
    const std::optional<int> cap = Cap();
    if (!cap) {
        // Reported once in the system's life, since a missing row would otherwise be reported at
        // every press. Placement starts normally if a later run finds a row.
        if (!reported_) core::ErrorChannel::Report(core::Str(name_, ": no configuration row; nothing is placed"));
        reported_ = true;
        return;
    }
    // With a cap of 5, four live props let a fifth be made and five stop it. A cap of 0 stops even
    // the first.
    if (kind_->Count() >= *cap) return;  // lost, not deferred
    GameEntity* prop = game_.CreateEntity();
    // The flag puts the prop into the group behind kind_, so it already counts at the next press.
    Flag(prop);
    prop->isPooled(true);
    core::Vector3 at = Point();
    // Applied to whatever Point returns, so an override cannot lift a prop off the ground.
    at.y = 0.0f;
    prop->ReplacePosition(at);
    Values(prop);
}

// ---- map pick-ups

CreateBloodEntitySystem::CreateBloodEntitySystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::BloodInput(), GameMatcher::PropBlood(), "CreateBloodEntitySystem") {}

// The row is found by map number, so each map has its own limit.
std::optional<int> CreateBloodEntitySystem::Cap() {
    return CapOf(MyInfoData::getBloodConfigure(MapNum()), &BloodConfigure::maxCount);
}
void CreateBloodEntitySystem::Flag(GameEntity* prop) {
    prop->isPropBlood(true);
}
// Execute gets here only after Cap found the same row, so the test just guards the pointer.
// AddBlood is read as a whole number and then stored as a float.
void CreateBloodEntitySystem::Values(GameEntity* prop) {
    if (const BloodConfigure* row = MyInfoData::getBloodConfigure(MapNum()))
        prop->ReplacePropValue(static_cast<float>(Int(row->AddBlood)));
}

CreateExpEntitySystem::CreateExpEntitySystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::ExpInput(), GameMatcher::PropExp(), "CreateExpEntitySystem") {}

std::optional<int> CreateExpEntitySystem::Cap() {
    return CapOf(MyInfoData::getExpConfigure(MapNum()), &ExpConfigure::maxCount);
}
// The tutorial skips the sampler, so nothing here checks that expPos is free; at most the usual
// cap limits how many lie there.
core::Vector3 CreateExpEntitySystem::Point() {
    return GlobalPersistanceData::isGuidance ? GuidanceSettingDate::expPos : MapPoint();
}
void CreateExpEntitySystem::Flag(GameEntity* prop) {
    prop->isPropExp(true);
}
void CreateExpEntitySystem::Values(GameEntity* prop) {
    if (const ExpConfigure* row = MyInfoData::getExpConfigure(MapNum()))
        prop->ReplacePropValue(static_cast<float>(Int(row->AddExp)));
}

CreateMExpEntitySystem::CreateMExpEntitySystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::MExpInput(), GameMatcher::PropMExp(), "CreateMExpEntitySystem") {}

std::optional<int> CreateMExpEntitySystem::Cap() {
    return CapOf(MyInfoData::getMExpConfigure(MapNum()), &MExpConfigure::maxCount);
}
void CreateMExpEntitySystem::Flag(GameEntity* prop) {
    prop->isPropMExp(true);
}
// The column is called AddExp as in the Exp table, but it is read from the map's MExpConfigure
// row.
void CreateMExpEntitySystem::Values(GameEntity* prop) {
    if (const MExpConfigure* row = MyInfoData::getMExpConfigure(MapNum()))
        prop->ReplacePropValue(static_cast<float>(Int(row->AddExp)));
}

CreateMagnetEntitySystem::CreateMagnetEntitySystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::MagnetInput(), GameMatcher::PropMagnet(), "CreateMagnetEntitySystem") {}

std::optional<int> CreateMagnetEntitySystem::Cap() {
    return CapOf(MyInfoData::getMagnetConfigure(MapNum()), &Magnet::maxCount);
}
void CreateMagnetEntitySystem::Flag(GameEntity* prop) {
    prop->isPropMagnet(true);
}
// The time cell is multiplied by FPS to give passes, and the fraction stays: at 30 FPS, 1.25 would
// become 37.5.
void CreateMagnetEntitySystem::Values(GameEntity* prop) {
    if (const Magnet* row = MyInfoData::getMagnetConfigure(MapNum())) {
        prop->ReplacePropValue(static_cast<float>(Int(row->range)));
        prop->ReplaceHoldOnTime(Real(row->time) * static_cast<float>(FPSCtrl::FPS));
    }
}

// ---- prop models of the timed battlefield

CreateHealthPropModleSystem::CreateHealthPropModleSystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::HealthPropModleInput(), GameMatcher::IsHealthPropSkill(),
                       "CreateHealthPropModleSystem") {}

// The key is the profile's healthPropsModle, so the limit can differ between players on the same
// map.
std::optional<int> CreateHealthPropModleSystem::Cap() {
    return CapOf(MyInfoData::getPropsModleHealth(Profile().healthPropsModle()), &PropsModleHealth::MaxCount);
}
void CreateHealthPropModleSystem::Flag(GameEntity* prop) {
    prop->isIsHealthPropSkill(true);
}
// AddHealth is read as a real number, unlike AddBlood of the map pick-up, so fractions survive.
void CreateHealthPropModleSystem::Values(GameEntity* prop) {
    if (const PropsModleHealth* row = MyInfoData::getPropsModleHealth(Profile().healthPropsModle()))
        prop->ReplaceHealthPropSkill(false, Real(row->AddHealth));
}

CreateGrassPropModleEntitySkillSystem::CreateGrassPropModleEntitySkillSystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::GrassPropModleInput(), GameMatcher::IsGrassPropSkill(),
                       "CreateGrassPropModleEntitySkillSystem") {}

// The row is looked up before the season is tested, so a missing row is still reported in the
// seasonal mode. The 0 then makes the count test in Execute true even with no grass prop alive.
std::optional<int> CreateGrassPropModleEntitySkillSystem::Cap() {
    std::optional<int> cap =
        CapOf(MyInfoData::getPropsModleGrass(Profile().grassPropsModle()), &PropsModleGrass::MaxCount);
    if (cap && MainMenuUICtrl::isChristmasModle) return 0;
    return cap;
}
void CreateGrassPropModleEntitySkillSystem::Flag(GameEntity* prop) {
    prop->isIsGrassPropSkill(true);
}
// HoldOnTime is stored as configured, not multiplied by FPS as the magnet's time is.
void CreateGrassPropModleEntitySkillSystem::Values(GameEntity* prop) {
    if (const PropsModleGrass* row = MyInfoData::getPropsModleGrass(Profile().grassPropsModle()))
        prop->ReplaceGrassPropSkill(false, Real(row->HoldOnTime));
}

CreateMinePropModleEntitySkillSystem::CreateMinePropModleEntitySkillSystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::MinePropModleInput(), GameMatcher::IsMinePropSkill(),
                       "CreateMinePropModleEntitySkillSystem") {}

std::optional<int> CreateMinePropModleEntitySkillSystem::Cap() {
    return CapOf(MyInfoData::getPropsModleMine(Profile().minePropsModle()), &PropsModleMine::MaxCount);
}
void CreateMinePropModleEntitySkillSystem::Flag(GameEntity* prop) {
    prop->isIsMinePropSkill(true);
}
// The arguments are Count, HoldOnTime, r and hurt in that order. They are all plain numbers, so a
// swapped pair would compile unnoticed. Only Count is read as a whole number.
void CreateMinePropModleEntitySkillSystem::Values(GameEntity* prop) {
    if (const PropsModleMine* row = MyInfoData::getPropsModleMine(Profile().minePropsModle()))
        prop->ReplaceMinePropSkill(false, Int(row->Count), Real(row->HoldOnTime), Real(row->r), Real(row->hurt));
}

CreateMoreAttackPropModleEntitySkillSystem::CreateMoreAttackPropModleEntitySkillSystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::MoreAttackPropModleInput(), GameMatcher::IsMoreAttackPropSkill(),
                       "CreateMoreAttackPropModleEntitySkillSystem") {}

std::optional<int> CreateMoreAttackPropModleEntitySkillSystem::Cap() {
    return CapOf(MyInfoData::getPropsModleMoreAttack(Profile().MoreAttackPropsModle()),
                 &PropsModleMoreAttack::MaxCount);
}
void CreateMoreAttackPropModleEntitySkillSystem::Flag(GameEntity* prop) {
    prop->isIsMoreAttackPropSkill(true);
}
// HoldOnTime comes before AttackSpeed; both are floats, so the compiler would not catch them
// reversed.
void CreateMoreAttackPropModleEntitySkillSystem::Values(GameEntity* prop) {
    if (const PropsModleMoreAttack* row = MyInfoData::getPropsModleMoreAttack(Profile().MoreAttackPropsModle()))
        prop->ReplaceMoreAttackPropSkill(false, Real(row->HoldOnTime), Real(row->AttackSpeed));
}

CreateBramblesPropModleEntitySkillSystem::CreateBramblesPropModleEntitySkillSystem(Contexts& contexts)
    : PropEntitySystem(contexts, InputMatcher::BramblesPropModleInput(), GameMatcher::IsBramblesPropSkill(),
                       "CreateBramblesPropModleEntitySkillSystem") {}

// Limit from the row named by the profile's bramblesPropsModle.
std::optional<int> CreateBramblesPropModleEntitySkillSystem::Cap() {
    return CapOf(MyInfoData::getPropsModleBrambles(Profile().bramblesPropsModle()), &PropsModleBrambles::MaxCount);
}
void CreateBramblesPropModleEntitySkillSystem::Flag(GameEntity* prop) {
    prop->isIsBramblesPropSkill(true);
}
// HoldOnTime, X and Z are passed as configured, with no conversion to passes.
void CreateBramblesPropModleEntitySkillSystem::Values(GameEntity* prop) {
    if (const PropsModleBrambles* row = MyInfoData::getPropsModleBrambles(Profile().bramblesPropsModle()))
        prop->ReplaceBramblesPropSkill(false, Real(row->HoldOnTime), Real(row->X), Real(row->Z));
}
