// Vector, quaternion and colour operations.
#include "platform/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace core {

// Computes the longer scalar, vector, quaternion and colour operations on plain values, with no
// state shared between calls. Repeat folds a number into one period and carries PingPong and the
// angle helpers; its clamp catches rounding at the ends. Normalising a near-zero vector gives the
// zero vector, and AngleAxis and LookRotation test for that to fall back to identity. Euler
// composes three AngleAxis turns, and EulerAngles goes back through rotation matrix entries.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    // One full bounce spans twice the length. With length 3, t = 4 stays 4 and gives 3 - |4 - 3| =
    // 2, on the way back down.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Takes the shorter way round: from 10 to 350 Repeat gives 340, which becomes -20. Exactly 180
    // stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ has zero slope at both ends, so motion starts and stops gently; t = 0.25
    // becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    // The cutoff avoids dividing by a tiny length, which would turn rounding noise into a
    // direction.
    return m > 1e-5f ? *this / m : Zero();
}
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // Returning the target itself prevents overshoot and lets repeated calls arrive exactly. The
    // zero test matters when maxDelta is negative, since the division below would otherwise be by
    // zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.SqrMagnitude();
    // Comparing squares spares the square root for vectors already short enough.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    // A quaternion holds half the angle: 90 degrees about Up gives roughly (0, 0.7071, 0, 0.7071).
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Z first, then X, then Y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    return qy * qx * qz;
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v + 2w(q×v) + 2q×(q×v)
    Vector3 q{x, y, z};
    // Two cross products replace the full product q * v * inverse(q). The shortcut holds for a
    // unit quaternion only.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion with almost no length has no usable rotation, so it becomes identity instead of
    // being divided by near zero.
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {

// fmod keeps the sign, so -90 needs the added 360 to become 270. A tiny negative plus 360 can
// round to 360 itself, which the second test brings back to 0, keeping the result below 360.
float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Rotation matrix (columns right, up, forward) to quaternion.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the square root for a component that is large in its case and divides the
    // others by it, so s stays well away from zero. The three axes must be perpendicular and of
    // unit length.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // Sine of the pitch; the clamp keeps rounding from sending asin out of its domain.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Close to a pitch of 90 degrees either way, m02 and m22 both shrink to nearly zero, and atan2
    // would read mostly noise.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: roll folds into yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Forward along up: any right will do; keep it stable.
        r = Vector3::Cross(std::fabs(f.z) < 0.9f ? Vector3::Forward() : Vector3::Right(), f);
    }
    // The cross product's length is the sine of the angle between its inputs, so it needs
    // normalising. The up axis below does not, being the product of two perpendicular unit
    // vectors.
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return Identity();
    // For opposite directions the cross product vanishes and 1 + d is nearly zero, so a half turn
    // about some perpendicular axis is built instead. Up replaces Right when the input itself lies
    // along Right.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + cosine form the half-angle quaternion up to scale, so normalising
    // finishes it without trigonometry. A zero input vector gives d = 0 and no axis, which ends as
    // identity.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b makes the blend follow the shorter arc.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations the sine below approaches zero, and the straight blend is
    // practically the same.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, so the result stays within 0 to 180
    // degrees.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(Mathf::Clamp(d, -1.0f, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Turns the step into a fraction of the arc: 30 of 90 degrees gives a third. The cap at 1
    // prevents overshoot, and equal rotations have already returned, so the division is never by
    // zero.
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

bool Color::ParseHtml(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t len = std::strlen(text);
    if (len != 6 && len != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < len; i += 2) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = text[i + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            // The high digit comes first: "8F" gives 8 * 16 + 15 = 143.
            byte = byte * 16 + d;
        }
        v[i / 2] = byte;
    }
    // Written only after every digit has parsed, so a failed call leaves the caller's colour
    // untouched.
    out = FromBytes(v[0], v[1], v[2], v[3]);
    return true;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace core
