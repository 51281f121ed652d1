/*
 * Converts upgrades to and from their names through one table that both functions index by the
 * enumerator's value.
 */
#include "game/ecs/ComponentTypes.h"

#include <array>

namespace {

// Entry i must name the enumerator with value i, from "Health" at 0 to "xuliFire" at 18;
// reordering one side alone would swap upgrades.
constexpr std::array<const char*, 19> kSkillTypeNames = {
    "Health",      "Attack",     "MoveSpeed",
    "AttackSpeed", "ShootRange", "ShellSpeed",
    "BagCount",    "Crit",       "AttenuationCoefficient",
    "AttackRange", "Through",    "Elastic",
    "Missile",     "Shell",      "Shotgun",
    "speedUp",     "Shield",     "Charge",
    "xuliFire",
};

}  // namespace

std::optional<SkillType> SkillTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kSkillTypeNames.size(); ++i) {
        if (name == kSkillTypeNames[i]) return static_cast<SkillType>(i);
    }
    return std::nullopt;
}

const char* SkillTypeName(SkillType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kSkillTypeNames.size() ? kSkillTypeNames[i] : "";
}
