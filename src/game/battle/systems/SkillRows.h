// The active skills' configuration rows as numbers, and the tick arithmetic they share.
#pragma once

#include <optional>

class InputEntity;

// One skill input's row, read by the input's kind and Level. `amount` is the speed bonus, the
// shield factor or the dash length; `slowSpeed` belongs to the charged shot only.
struct SkillRow {
    float time = 0;
    float cd = 0;
    float amount = 0;
    float slowSpeed = 0;
};

class SkillRows {
public:
    // The row of this input, or none (with one report per kind and level) when the table has no
    // such level or a cell is not a number: the skill then does nothing.
    static std::optional<SkillRow> For(const InputEntity& input);

    // FPS x trunc(seconds): a cooldown of 2.5 s is 60 passes, not 75.
    static int WholeSecondsPasses(float seconds);

    // The charged shot's sound goes faster as a charge step gets shorter; a step of no time (or an
    // unreadable one) plays at the normal pitch instead of dividing by zero.
    static float ChargeSoundPitch(float chargeStepSeconds);

    // Tests: report missing rows again.
    static void ResetReports();
};
