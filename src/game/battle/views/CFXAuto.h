// Sits on an effect template: plays its particles on every spawn and retires the effect
// once they have died out.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class CFXAuto : public core::Behaviour {
public:
    static constexpr float kCheckSeconds = 0.5f;  ///< between looks at the particles

    void OnEnable() override;

    // Waits while any particle system of the object or below it is alive, then retires it.
    core::Routine CheckIfAlive();

private:
    [[nodiscard]] bool ParticlesAlive() const;
    void Retire();
};
