// PCG32 generator and the game's two streams.
#include "platform/core/Random.h"

#include <sys/random.h>

#include <random>

namespace core {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kSimulationStream = 0x5EEDULL;
constexpr std::uint64_t kCosmeticStream = 0xC05ULL;

}  // namespace

Random::Random(std::uint64_t seed, std::uint64_t stream) : increment_((stream << 1u) | 1u) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    (void)NextUInt();
    state_ += seed;
    (void)NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (min >= maxExclusive) return min;
    // Width fits 32 bits even for INT_MIN..INT_MAX; rejection keeps it unbiased.
    auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uint32_t limit = static_cast<std::uint32_t>(-width) % width;  // 2^32 mod width
    std::uint32_t draw;
    do {
        draw = NextUInt();
    } while (draw < limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + draw % width);
}

float Random::Value() {
    // 24 bits is exactly representable; dividing by the largest value makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

float Random::Range(float min, float maxInclusive) {
    float t = Value();
    float v = min + (maxInclusive - min) * t;
    // Rounding of the last step may leave the interval by one ulp; pull it back.
    float lo = min < maxInclusive ? min : maxInclusive;
    float hi = min < maxInclusive ? maxInclusive : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

Vector2 Random::InsideUnitCircle() {
    // Rejection from the square needs no trigonometry, so it is bit-exact everywhere.
    for (;;) {
        float x = Value() * 2.0f - 1.0f;
        float y = Value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Random& SimulationRandom() {
    static Random stream(0, kSimulationStream);
    return stream;
}

Random& CosmeticRandom() {
    static Random stream(0, kCosmeticStream);
    return stream;
}

void SeedRandomStreams(std::uint64_t seed) {
    SimulationRandom().Seed(seed);
    CosmeticRandom().Seed(seed);
}

std::uint64_t EntropySeed() {
    std::uint64_t seed = 0;
    if (getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
    // Kernels without getrandom: the library's own device.
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace core
