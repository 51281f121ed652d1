// The brain values of one computer level from its eight AI tables.
#include "game/data/AIBrainConfig.h"

#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Log.h"

namespace {

// Reads table cells for one Read call and keeps only the first failure. It holds a reference to
// the caller's string, so that string must outlive it.
class Cells {
public:
    explicit Cells(std::string& failure) : failure_(failure) {}

    // A null cell means that the table had no row. Both that and text that does not parse fall
    // through to Fail and read as 0, so the caller can go on with the next value.
    float Real(std::string_view what, const std::string* cell) {
        if (cell)
            if (std::optional<float> v = configparse::ParseFloat(*cell)) return *v;
        Fail(what, cell);
        return 0.0f;
    }
    bool Flag(std::string_view what, const std::string* cell) {
        if (cell)
            if (std::optional<bool> v = configparse::ParseBool(*cell)) return *v;
        Fail(what, cell);
        return false;
    }

private:
    // A failure already noted is kept, so later ones are dropped. An area Radius cell holding abc
    // gives: the area Radius "abc" is no value.
    void Fail(std::string_view what, const std::string* cell) {
        if (!failure_.empty()) return;
        failure_ = cell ? core::Str(what, " \"", *cell, "\" is no value") : core::Str("no row for ", what);
    }
    std::string& failure_;
};

}  // namespace

// The clear must come first: Fail takes a non-empty string for an earlier failure, so text left
// from a previous call would hide a new one.
AIBrainConfig AIBrainConfig::Read(std::string_view level, std::string& failure) {
    failure.clear();
    const AIInfoConfigure* info = MyInfoData::getAIInfoConfigure(level);
    const AIAreaConfigure* area = MyInfoData::getAIAreaConfigure(level);
    const AIFollowAttackConfigure* follow = MyInfoData::getAIFollowAttackConfigure(level);
    const AIFindBlood* blood = MyInfoData::getAIFindBlood(level);
    const AIEscapeConfigure* escape = MyInfoData::getAIEscapeConfigure(level);
    const AIDelayedLockTimeConfigure* delays = MyInfoData::getAIDelayedLockTimeConfigure(level);
    const AIHurtConfigure* hurt = MyInfoData::getAIHurtConfigure(level);
    const AIBattleConfigure* battle = MyInfoData::getAIBattleConfigure(level);
    // Times are multiplied by this to become passes. At 30 passes a second, a cell of "1.5" would
    // give 45.
    const float fps = static_cast<float>(FPSCtrl::FPS);
    Cells c(failure);
    AIBrainConfig v;
    // Each row pointer is tested before a member's address is taken, since a missing row is null.
    // The order of these reads decides which failure is named: with no area row and a bad hurt
    // cell, the area Radius is reported.
    v.area = c.Real("the area Radius", area ? &area->Radius : nullptr);
    v.followTime = c.Real("the follow time", follow ? &follow->time : nullptr) * fps;
    v.bloodValue = c.Real("the find-blood health", blood ? &blood->health : nullptr);
    v.escapeDistance = c.Real("the escape distance", escape ? &escape->distance : nullptr);
    v.findExp = c.Flag("findExp", info ? &info->findExp : nullptr);
    v.useSkill = c.Flag("useSkill", info ? &info->useSkill : nullptr);
    v.delayedLockTime = c.Real("dLockTime", delays ? &delays->dLockTime : nullptr) * fps;
    v.dEscapeTime = c.Real("dEscapeTime", delays ? &delays->dEscapeTime : nullptr) * fps;
    v.dFollowTime = c.Real("dFollowTime", delays ? &delays->dFollowTime : nullptr) * fps;
    v.hurt = c.Real("the hurt value", hurt ? &hurt->value : nullptr);
    v.Y = c.Real("the battle Y", battle ? &battle->Y : nullptr);
    v.X = c.Real("the battle X", battle ? &battle->X : nullptr);
    return v;
}
