// Seeded random streams: a small deterministic generator and the game's two named streams.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace core {

// PCG32 (64-bit state, 32-bit output). Only integer arithmetic and exact float
// conversions are used, so a seed gives the same sequence on every machine and
// standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0, std::uint64_t stream = 0);

    void Seed(std::uint64_t seed);  ///< restarts the sequence; keeps the stream
    [[nodiscard]] std::uint64_t CurrentSeed() const { return seed_; }

    [[nodiscard]] std::uint32_t NextUInt();

    // Whole number in [min, maxExclusive); min >= maxExclusive returns min.
    [[nodiscard]] int Range(int min, int maxExclusive);
    // Real number in [min, maxInclusive] (either order of bounds).
    [[nodiscard]] float Range(float min, float maxInclusive);
    // Real number in [0, 1], both ends reachable.
    [[nodiscard]] float Value();
    // Point uniformly inside (or on) the unit circle.
    [[nodiscard]] Vector2 InsideUnitCircle();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;  ///< odd; selects the stream
    std::uint64_t seed_ = 0;
};

// The simulation's stream: everything that can change a match draws here.
[[nodiscard]] Random& SimulationRandom();
// The cosmetic stream: looks only (particles, shakes); never feeds the match.
[[nodiscard]] Random& CosmeticRandom();
// Reseeds both streams from one seed (the --seed flag); they stay independent.
void SeedRandomStreams(std::uint64_t seed);
// A seed from the system's entropy, for a run without --seed: every launch
// differs, and the run prints the seed so it can be repeated.
[[nodiscard]] std::uint64_t EntropySeed();

}  // namespace core
