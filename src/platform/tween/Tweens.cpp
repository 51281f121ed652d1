// Transform tweens, punches and shakes.
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace tween {

namespace detail {

// Builds tweens that move, turn, scale, punch and shake transforms, and holds the maths for offset
// motions. The public functions check the transform, then bundle a getter, a setter and a `Target`
// into a tween. Plain moves, scales and rotations go through `To`. Punches, shakes and jumps
// instead fill an `OffsetCore` and hand it to the current engine through `AddToEngine`. For those,
// `Startup` must run before `Offset` is useful, because it captures the start value, the jump's
// travel and the shake's points. `Mix` blends rotations, including progress outside 0..1.
core::Quaternion Mix(core::Quaternion a, core::Quaternion b, float t) {
    // Overshooting curves (back, elastic) go past the ends; the clamped slerp would flatten them.
    if (t >= 0.0f && t <= 1.0f) return core::Quaternion::Slerp(a, b, t);
    // q and -q are the same rotation, so flipping `b` when the dot product is negative makes the
    // blend below follow the shorter arc.
    if (core::Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // A component blend leaves unit length, so the result is normalized before it is used as a
    // rotation.
    core::Quaternion q{Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t), Mix(a.w, b.w, t)};
    return q.Normalized();
}

// Captures what depends on the value at start time. It is read here and not at creation, so a
// tween that waits behind others in a sequence begins from where they left the transform.
void OffsetCore::Startup() {
    start = get();
    if (kind == Kind::Jump) {
        // For a jump `amount` is the destination, not an offset. Starting at x = 2 with a
        // destination of x = 5 gives a travel of 3.
        travel_ = amount - start;
    } else if (kind == Kind::Shake) {
        core::Random& rnd = core::CosmeticRandom();
        points_.clear();
        // The path has `segments` + 1 points: a zero at each end and `segments` - 1 random ones
        // between, so the shake leaves from the start value and comes back to it.
        points_.reserve(static_cast<size_t>(segments) + 1);
        points_.push_back(core::Vector3::Zero());
        float angle = rnd.Range(0.0f, 360.0f);
        for (int i = 1; i < segments; ++i) {
            // Half a turn plus a random deviation puts each point roughly across from the one
            // before. A `randomness` of 0 gives exact opposites in the XY plane, while 180 allows
            // any direction.
            angle += 180.0f + rnd.Range(-randomness, randomness);
            const float a = angle * core::Mathf::Deg2Rad;
            const float b = rnd.Range(0.0f, 360.0f) * core::Mathf::Deg2Rad;
            // With fade-out the reach shrinks linearly: for 10 segments, point 1 gets 0.9 of the
            // strength and point 9 gets 0.1.
            const float size = fadeOut ? static_cast<float>(segments - i) / segments : 1.0f;
            // X and Y share one angle while Z has its own, and `amount` scales each axis
            // separately, so a zero component in the strength keeps that axis still.
            points_.push_back(core::Vector3::Scale({std::cos(a), std::sin(a), std::sin(b)}, amount) * size);
        }
        points_.push_back(core::Vector3::Zero());
    }
}

// Returns the displacement from the start value at progress `t`. It only reads what `Startup` and
// the Make functions stored, so the same `t` gives the same result when a loop replays.
core::Vector3 OffsetCore::Offset(float t) const {
    switch (kind) {
        case Kind::Punch: {
            float wave = std::sin(2.0f * core::Mathf::PI * cycles * t);
            // Only the swing away from the punch direction is scaled, so a `back` of 0 leaves
            // pushes towards +punch and no recoil.
            if (wave < 0) wave *= back;
            // The factor 1 - t damps the wave to zero at the end even if `cycles` is not whole.
            // With one cycle, t = 0.25 gives 0.75 of the punch and t = 0.75 gives -0.25 of it
            // times `back`.
            return amount * (wave * (1.0f - t));
        }
        case Kind::Shake: {
            // Before `Startup` has drawn the points there is nothing to blend, and the size - 2
            // below would wrap around.
            if (points_.size() < 2) return core::Vector3::Zero();
            // Clamping keeps overshooting easing from indexing outside the points. With 11 points,
            // t = 0.25 gives f = 2.5, halfway between points 2 and 3.
            const float f = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points_.size() - 1);
            // At t = 1 `f` equals the last index, so the segment is capped one lower and the blend
            // reaches its end point with a fraction of 1.
            const size_t i = std::min(static_cast<size_t>(f), points_.size() - 2);
            return core::Vector3::LerpUnclamped(points_[i], points_[i + 1], f - static_cast<float>(i));
        }
        case Kind::Jump:
            // The absolute sine gives one arch per hop. With two hops the height peaks at t = 0.25
            // and 0.75 and is back to zero at 0.5 and 1, while the travel stays linear in `t`.
            return travel_ * t + core::Vector3::Up() * (power * std::fabs(std::sin(core::Mathf::PI * hops * t)));
    }
    return core::Vector3::Zero();
}

// Without an engine the core is dropped and the caller gets an empty handle, on which later option
// calls do nothing.
Tween AddToEngine(std::shared_ptr<TweenCore> core) {
    if (!TweenEngine::HasCurrent()) {
        core::ErrorChannel::Report("tween: a tween was made with no tween engine running");
        return {};
    }
    return TweenEngine::Current().Add(std::move(core));
}

}  // namespace detail

// The flag lives in the concrete core types, so the handle's core is probed for each type that has
// one. Other kinds, such as quaternion tweens, are left unchanged, and an expired handle is
// ignored.
void SetSnapping(Tween& t, bool snapping) {
    auto c = t.core();
    if (!c) return;
    if (auto* f = dynamic_cast<detail::ValueCore<float>*>(c.get())) f->snapping = snapping;
    if (auto* v2 = dynamic_cast<detail::ValueCore<core::Vector2>*>(c.get())) v2->snapping = snapping;
    if (auto* v3 = dynamic_cast<detail::ValueCore<core::Vector3>*>(c.get())) v3->snapping = snapping;
    if (auto* o = dynamic_cast<detail::OffsetCore*>(c.get())) o->snapping = snapping;
}

namespace {

using core::Quaternion;
using core::Transform;
using core::Vector3;

// A tween of a null transform: an error line and an inert handle.
bool Missing(const Transform* t, const char* what) {
    if (t) return false;
    core::ErrorChannel::Report(core::Str("tween: ", what, " of a missing transform"));
    return true;
}

// The closures hold a raw pointer to the transform. `Target::Of` is what links the tween to the
// object's lifetime and lets it be found by kill-by-target.
Tween Vector(Transform* t, const char* what, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
             Vector3 to, float duration) {
    if (Missing(t, what)) return {};
    return To<Vector3>(Target::Of(t), std::move(get), std::move(set), to, duration);
}

// One axis of a vector property; the other axes are read fresh each frame, so
// tweens of different axes of the same transform combine.
struct AxisOf {
    Transform* t;
    int8_t axis;
    bool world;  // small enough for the closures to be held in place

    [[nodiscard]] Vector3 Read() const { return world ? t->position() : t->localPosition(); }
};

Tween Axis(Transform* t, const char* what, bool world, int axis, float to, float duration) {
    if (Missing(t, what)) return {};
    const AxisOf a{t, static_cast<int8_t>(axis), world};
    auto get = [a] {
        Vector3 v = a.Read();
        return a.axis == 0 ? v.x : a.axis == 1 ? v.y : v.z;
    };
    // Reads the whole vector, replaces one component and writes it back, so a simultaneous MoveX
    // and MoveY each keep the other's latest result.
    auto set = [a](const float& x) {
        Vector3 v = a.Read();
        (a.axis == 0 ? v.x : a.axis == 1 ? v.y : v.z) = x;
        a.world ? a.t->SetPosition(v) : a.t->SetLocalPosition(v);
    };
    return To<float>(Target::Of(t), get, set, to, duration);
}

Tween ScaleAxis(Transform* t, int axis, float to, float duration) {
    if (Missing(t, "a scale")) return {};
    auto get = [t, axis] {
        Vector3 v = t->localScale();
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    // Same read-modify-write as in `Axis`, but on the local scale, so there is no choice of space.
    auto set = [t, axis](const float& x) {
        Vector3 v = t->localScale();
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
        t->SetLocalScale(v);
    };
    return To<float>(Target::Of(t), get, set, to, duration);
}

Tween RotateImpl(Transform* t, bool world, Vector3 euler, float duration, RotateMode mode) {
    if (Missing(t, "a rotation")) return {};
    // Fast mode blends orientations, so whole turns are lost: a target of 360 degrees is the same
    // orientation as 0.
    if (mode == RotateMode::Fast) {
        auto get = [t, world] { return world ? t->rotation() : t->localRotation(); };
        auto set = [t, world](const Quaternion& q) { world ? t->SetRotation(q) : t->SetLocalRotation(q); };
        return To<Quaternion>(Target::Of(t), get, set, Quaternion::Euler(euler), duration);
    }
    // Other modes tween the three angles as plain numbers, so going from 0 to 720 about one axis
    // makes two full turns.
    auto get = [t, world] { return world ? t->eulerAngles() : t->localEulerAngles(); };
    auto set = [t, world](const Vector3& e) { world ? t->SetEulerAngles(e) : t->SetLocalEulerAngles(e); };
    return To<Vector3>(Target::Of(t), get, set, euler, duration);
}

// Fills in what the offset motions share. The caller must still set `kind` and its parameters
// before passing the core to `AddToEngine`. A negative duration becomes 0.
std::shared_ptr<detail::OffsetCore> NewOffset(Target target, std::function<Vector3()> get,
                                              std::function<void(const Vector3&)> set, float duration) {
    auto core = std::allocate_shared<detail::OffsetCore>(core::BlockAllocator<detail::OffsetCore>{});
    core->get = std::move(get);
    core->set = std::move(set);
    core->duration = std::max(0.0f, duration);
    core->target = std::move(target);
    return core;
}

// A damped swing: zero at both ends, first out towards +punch.
Tween MakePunch(Target target, std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 punch,
                float duration, int vibrato, float elasticity) {
    auto core = NewOffset(std::move(target), std::move(get), std::move(set), duration);
    core->kind = detail::OffsetCore::Kind::Punch;
    core->amount = punch;
    // `vibrato` counts half waves per second, hence the 0.5: 10 over one second gives 5 cycles.
    // The minimum of 1 keeps a short punch swinging both ways.
    core->cycles = std::max(1.0f, static_cast<float>(vibrato) * duration * 0.5f);
    core->back = std::clamp(elasticity, 0.0f, 1.0f);
    return detail::AddToEngine(std::move(core));
}

// A shake jumps between random points around the start, each roughly opposite
// the last; the points are drawn from the cosmetic stream when the shake starts.
Tween MakeShake(Target target, std::function<Vector3()> get, std::function<void(const Vector3&)> set, float duration,
                Vector3 strength, ShakeOptions options) {
    auto core = NewOffset(std::move(target), std::move(get), std::move(set), duration);
    core->kind = detail::OffsetCore::Kind::Shake;
    core->snapping = options.snapping;
    core->amount = strength;
    // `vibrato` is segments per second here: 10 over 0.5 seconds gives 5. At least 2 are needed,
    // since a single segment would join the two zero end points and show no movement.
    core->segments = std::max(2, static_cast<int>(std::lround(std::max(1, options.vibrato) * duration)));
    core->randomness = std::clamp(options.randomness, 0.0f, 180.0f);
    core->fadeOut = options.fadeOut;
    return detail::AddToEngine(std::move(core));
}

Tween MakeJump(Transform* t, bool world, Vector3 to, float power, int jumps, float duration) {
    if (Missing(t, "a jump")) return {};
    auto core = NewOffset(
        Target::Of(t), [t, world] { return world ? t->position() : t->localPosition(); },
        [t, world](const Vector3& p) { world ? t->SetPosition(p) : t->SetLocalPosition(p); }, duration);
    core->kind = detail::OffsetCore::Kind::Jump;
    core->amount = to;
    core->power = power;
    // At least one hop, because zero would make the sine term vanish and flatten the jump into a
    // slide.
    core->hops = static_cast<float>(std::max(1, jumps));
    return detail::AddToEngine(std::move(core));
}

}  // namespace

Tween Jump(Transform* t, Vector3 to, float power, int jumps, float duration) {
    return MakeJump(t, true, to, power, jumps, duration);
}
Tween LocalJump(Transform* t, Vector3 to, float power, int jumps, float duration) {
    return MakeJump(t, false, to, power, jumps, duration);
}

Tween Move(Transform* t, Vector3 to, float duration) {
    return Vector(
        t, "a move", [t] { return t->position(); }, [t](const Vector3& p) { t->SetPosition(p); }, to, duration);
}
Tween MoveX(Transform* t, float to, float duration) {
    return Axis(t, "a move", true, 0, to, duration);
}
Tween MoveY(Transform* t, float to, float duration) {
    return Axis(t, "a move", true, 1, to, duration);
}
Tween MoveZ(Transform* t, float to, float duration) {
    return Axis(t, "a move", true, 2, to, duration);
}
Tween LocalMove(Transform* t, Vector3 to, float duration) {
    return Vector(
        t, "a move", [t] { return t->localPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); }, to,
        duration);
}
Tween LocalMoveX(Transform* t, float to, float duration) {
    return Axis(t, "a move", false, 0, to, duration);
}
Tween LocalMoveY(Transform* t, float to, float duration) {
    return Axis(t, "a move", false, 1, to, duration);
}
Tween LocalMoveZ(Transform* t, float to, float duration) {
    return Axis(t, "a move", false, 2, to, duration);
}

Tween Scale(Transform* t, Vector3 to, float duration) {
    return Vector(
        t, "a scale", [t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); }, to, duration);
}
Tween Scale(Transform* t, float uniform, float duration) {
    return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}
Tween ScaleX(Transform* t, float to, float duration) {
    return ScaleAxis(t, 0, to, duration);
}
Tween ScaleY(Transform* t, float to, float duration) {
    return ScaleAxis(t, 1, to, duration);
}
Tween ScaleZ(Transform* t, float to, float duration) {
    return ScaleAxis(t, 2, to, duration);
}

Tween Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    return RotateImpl(t, true, euler, duration, mode);
}
Tween LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    return RotateImpl(t, false, euler, duration, mode);
}

// The null check comes first because `MakePunch` takes any target and does not test it. The punch
// acts on the local position, so a moving parent still carries the transform along.
Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(t, "a punch")) return {};
    return MakePunch(
        Target::Of(t), [t] { return t->localPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); }, punch,
        duration, vibrato, elasticity);
}
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(t, "a punch")) return {};
    return MakePunch(
        Target::Of(t), [t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); }, punch, duration,
        vibrato, elasticity);
}
// The punch is in degrees, added to local Euler angles and not composed as a quaternion.
Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(t, "a punch")) return {};
    return MakePunch(
        Target::Of(t), [t] { return t->localEulerAngles(); }, [t](const Vector3& e) { t->SetLocalEulerAngles(e); },
        punch, duration, vibrato, elasticity);
}

// Shakes the world position, unlike `PunchPosition`; `LocalShakePosition` is the variant relative
// to the parent.
Tween ShakePosition(Transform* t, float duration, Vector3 strength, ShakeOptions options) {
    if (Missing(t, "a shake")) return {};
    return MakeShake(
        Target::Of(t), [t] { return t->position(); }, [t](const Vector3& p) { t->SetPosition(p); }, duration, strength,
        options);
}
Tween LocalShakePosition(Transform* t, float duration, Vector3 strength, ShakeOptions options) {
    if (Missing(t, "a shake")) return {};
    return MakeShake(
        Target::Of(t), [t] { return t->localPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); }, duration,
        strength, options);
}
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, ShakeOptions options) {
    if (Missing(t, "a shake")) return {};
    return MakeShake(
        Target::Of(t), [t] { return t->localEulerAngles(); }, [t](const Vector3& e) { t->SetLocalEulerAngles(e); },
        duration, strength, options);
}
Tween ShakeScale(Transform* t, float duration, Vector3 strength, ShakeOptions options) {
    if (Missing(t, "a shake")) return {};
    return MakeShake(
        Target::Of(t), [t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); }, duration,
        strength, options);
}

// For values other than a transform's. With a target made by `Target::Id` no object's destruction
// ends the tween, so whatever `get` and `set` refer to must outlive it or the tween must be killed
// first.
Tween Punch(Target target, std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 punch,
            float duration, int vibrato, float elasticity) {
    return MakePunch(std::move(target), std::move(get), std::move(set), punch, duration, vibrato, elasticity);
}
Tween Shake(Target target, std::function<Vector3()> get, std::function<void(const Vector3&)> set, float duration,
            Vector3 strength, ShakeOptions options) {
    return MakeShake(std::move(target), std::move(get), std::move(set), duration, strength, options);
}

}  // namespace tween
