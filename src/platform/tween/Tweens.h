// The tweens the game makes: values of any target through getter and setter,
// transforms (move, scale, rotate, punch, shake), and fade, fill and colour of
// whatever type another module opens up through the access traits below.
//
// Opening a type (in that module's own header):
//   template <> struct tween::AlphaAccess<ui::CanvasGroup> {
//       static float Get(const ui::CanvasGroup& g) { return g.alpha(); }
//       static void Set(ui::CanvasGroup& g, float a) { g.SetAlpha(a); }
//   };
//   tween::Fade(group, 1.0f, 0.5f);
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/BlockStore.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace tween {

namespace detail {

// Arithmetic per value kind.
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline core::Vector2 Mix(core::Vector2 a, core::Vector2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
inline core::Vector3 Mix(core::Vector3 a, core::Vector3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline core::Color Mix(core::Color a, core::Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
core::Quaternion Mix(core::Quaternion a, core::Quaternion b, float t);

inline float Plus(float a, float b) {
    return a + b;
}
inline core::Vector2 Plus(core::Vector2 a, core::Vector2 b) {
    return a + b;
}
inline core::Vector3 Plus(core::Vector3 a, core::Vector3 b) {
    return a + b;
}
inline core::Color Plus(core::Color a, core::Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float Minus(float a, float b) {
    return a - b;
}
inline core::Vector2 Minus(core::Vector2 a, core::Vector2 b) {
    return a - b;
}
inline core::Vector3 Minus(core::Vector3 a, core::Vector3 b) {
    return a - b;
}
inline core::Color Minus(core::Color a, core::Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float Times(float a, float k) {
    return a * k;
}
inline core::Vector2 Times(core::Vector2 a, float k) {
    return a * k;
}
inline core::Vector3 Times(core::Vector3 a, float k) {
    return a * k;
}
inline core::Color Times(core::Color a, float k) {
    return a * k;
}

inline float Snap(float v) {
    return std::round(v);
}
inline core::Vector2 Snap(core::Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
inline core::Vector3 Snap(core::Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

template <typename T>
concept Additive = requires(T a, T b) {
    {Plus(a, b)};
    {Minus(a, b)};
    {Times(a, 1.0f)};
};
template <typename T>
concept Snappable = requires(T a) {
    {Snap(a)};
};

// A tween of one value from its start (read when it starts) to an end.
template <typename T>
class ValueCore final : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(const T&)> set;
    T endValue{};  ///< as given; relative tweens add it to the start
    T start{}, end{};
    Target target;
    bool snapping = false;

    [[nodiscard]] bool TargetAlive() const override { return target.Alive(); }
    [[nodiscard]] bool HasTarget(const void* id) const override { return id && target.id == id; }

protected:
    void Startup() override {
        start = get();
        end = endValue;
        if constexpr (Additive<T>) {
            if (relative) end = Plus(start, endValue);
        }
    }
    void Apply(int loop, float t) override {
        T a = start, b = end;
        if constexpr (Additive<T>) {
            if (loopType == LoopType::Incremental && loop > 0) {
                T shift = Times(Minus(end, start), static_cast<float>(loop));
                a = Plus(a, shift);
                b = Plus(b, shift);
            }
        }
        T v = Mix(a, b, Evaluate(ease, t));
        if constexpr (Snappable<T>) {
            if (snapping) v = Snap(v);
        }
        set(v);
    }
};

// A tween that moves a vector away from its start and back: punches, shakes and jumps. The
// curve is chosen by `kind` from plain parameters, so making one needs no captured closures.
class OffsetCore final : public TweenCore {
public:
    enum class Kind : uint8_t {
        Punch,  ///< a damped swing towards `amount`, `cycles` swings, `back` (0..1) of each swing past the start
        Shake,  ///< jumps between `segments` random points of `amount`'s size, drawn at start-up
        Jump,   ///< to `amount` in `hops` hops of height `power` (along Y)
    };
    std::function<core::Vector3()> get;
    std::function<void(const core::Vector3&)> set;
    Kind kind = Kind::Punch;
    core::Vector3 amount;
    float cycles = 1, back = 1;
    int segments = 2;
    float randomness = 0;
    bool fadeOut = true;
    float power = 0, hops = 1;
    core::Vector3 start;
    Target target;
    bool snapping = false;

    [[nodiscard]] bool TargetAlive() const override { return target.Alive(); }
    [[nodiscard]] bool HasTarget(const void* id) const override { return id && target.id == id; }

protected:
    void Startup() override;
    void Apply(int, float t) override {
        core::Vector3 v = start + Offset(Evaluate(ease, t));
        if (snapping) v = Snap(v);
        set(v);
    }

private:
    // Progress 0..1 to the offset from the start; 0 at both ends.
    [[nodiscard]] core::Vector3 Offset(float t) const;

    core::Vector3 travel_;                                                    ///< jumps: from the start to the end
    std::vector<core::Vector3, core::BlockAllocator<core::Vector3>> points_;  ///< shakes
};

Tween AddToEngine(std::shared_ptr<TweenCore> core);

}  // namespace detail

// A tween of any value of any target: the engine reads `get` when the tween
// starts and calls `set` every frame it plays.
template <typename T>
Tween To(Target target, std::function<T()> get, std::function<void(const T&)> set, T end, float duration) {
    // Records are reused blocks: tweens are made all the time.
    auto core = std::allocate_shared<detail::ValueCore<T>>(core::BlockAllocator<detail::ValueCore<T>>{});
    core->get = std::move(get);
    core->set = std::move(set);
    core->endValue = end;
    core->duration = std::max(0.0f, duration);
    core->target = std::move(target);
    return detail::AddToEngine(std::move(core));
}

// Rounds every value to whole numbers (value and shake tweens of float and vectors).
void SetSnapping(Tween& t, bool snapping = true);

// ---- transforms ----
Tween Move(core::Transform* t, core::Vector3 to, float duration);
Tween MoveX(core::Transform* t, float to, float duration);
Tween MoveY(core::Transform* t, float to, float duration);
Tween MoveZ(core::Transform* t, float to, float duration);
Tween LocalMove(core::Transform* t, core::Vector3 to, float duration);
Tween LocalMoveX(core::Transform* t, float to, float duration);
Tween LocalMoveY(core::Transform* t, float to, float duration);
Tween LocalMoveZ(core::Transform* t, float to, float duration);
Tween Scale(core::Transform* t, core::Vector3 to, float duration);
Tween Scale(core::Transform* t, float uniform, float duration);
Tween ScaleX(core::Transform* t, float to, float duration);
Tween ScaleY(core::Transform* t, float to, float duration);
Tween ScaleZ(core::Transform* t, float to, float duration);

enum class RotateMode {
    Fast,           ///< the shortest way to the end rotation
    FastBeyond360,  ///< the Euler angles themselves, so (0, 720, 0) spins twice
};
Tween Rotate(core::Transform* t, core::Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(core::Transform* t, core::Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);

// Moves to `to` in `jumps` hops of height `power` (world units, along Y).
Tween Jump(core::Transform* t, core::Vector3 to, float power, int jumps, float duration);
Tween LocalJump(core::Transform* t, core::Vector3 to, float power, int jumps, float duration);

// Punches swing away by up to `punch` and settle back; `vibrato` is swings per
// second, `elasticity` (0..1) how far they swing past the start.
Tween PunchPosition(core::Transform* t, core::Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(core::Transform* t, core::Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Local Euler angles, in degrees.
Tween PunchRotation(core::Transform* t, core::Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

struct ShakeOptions {
    int vibrato = 10;       ///< direction changes per second
    float randomness = 90;  ///< degrees of random turn at each change (0..180)
    bool snapping = false;
    bool fadeOut = true;  ///< shrinks towards the end
};
Tween ShakePosition(core::Transform* t, float duration, core::Vector3 strength, ShakeOptions options = {});
Tween LocalShakePosition(core::Transform* t, float duration, core::Vector3 strength, ShakeOptions options = {});
Tween ShakeRotation(core::Transform* t, float duration, core::Vector3 strength, ShakeOptions options = {});
Tween ShakeScale(core::Transform* t, float duration, core::Vector3 strength, ShakeOptions options = {});

// Punch and shake of any vector property (an anchored position, a size).
Tween Punch(Target target, std::function<core::Vector3()> get, std::function<void(const core::Vector3&)> set,
            core::Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween Shake(Target target, std::function<core::Vector3()> get, std::function<void(const core::Vector3&)> set,
            float duration, core::Vector3 strength, ShakeOptions options = {});

// ---- properties other modules open up ----
// Specialise with static float Get(const T&) and static void Set(T&, float).
template <typename T>
struct AlphaAccess;
template <typename T>
struct FillAccess;
// Specialise with static core::Color Get(const T&) and static void Set(T&, const core::Color&).
template <typename T>
struct ColorAccess;

namespace detail {
template <typename T>
Target TargetOf(T* object) {
    static_assert(std::is_base_of_v<core::Object, T>,
                  "tween targets are engine objects, so that their tweens die with them");
    return Target::Of(object);
}
}  // namespace detail

template <typename T>
Tween Fade(T* target, float to, float duration) {
    return To<float>(
        detail::TargetOf(target), [target] { return AlphaAccess<T>::Get(*target); },
        [target](const float& a) { AlphaAccess<T>::Set(*target, a); }, to, duration);
}

template <typename T>
Tween Fill(T* target, float to, float duration) {
    return To<float>(
        detail::TargetOf(target), [target] { return FillAccess<T>::Get(*target); },
        [target](const float& f) { FillAccess<T>::Set(*target, f); }, to, duration);
}

template <typename T>
Tween ColorTo(T* target, core::Color to, float duration) {
    return To<core::Color>(
        detail::TargetOf(target), [target] { return ColorAccess<T>::Get(*target); },
        [target](const core::Color& c) { ColorAccess<T>::Set(*target, c); }, to, duration);
}

}  // namespace tween
