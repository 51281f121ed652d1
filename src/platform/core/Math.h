// Vectors, quaternions, colours and scalar helpers in the engine's convention:
// left-handed, Y up, Euler angles in degrees applied Z, then X, then Y; positive
// yaw turns clockwise seen from above. float32 throughout.
#pragma once

#include <cmath>
#include <ostream>

namespace core {

namespace Mathf {
// Provides small value types, passed by copy, and the scalar helpers they rest on; short
// operations are inline here and longer ones are defined out of line. Rotations are built from
// angles, axes or directions, combined by multiplication, and applied with quaternion * vector,
// the right-hand operand acting first. Equality differs by type: Vector2, Vector3 and Quaternion
// compare within a tolerance, while Vector4 and Color compare exactly.
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the rounding step near 1, so adding it to an ordinary value
// changes nothing.
inline constexpr float Epsilon = 1.17549435e-38f;

// A NaN fails both comparisons and comes back unchanged.
[[nodiscard]] inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Interpolation with the factor clamped to [0, 1].
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Factors outside [0, 1] extrapolate: from 0 to 10 with t = 1.5 gives 15.
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The position of v between a and b, also for falling ranges: 15 between 20 and 10 gives 0.5. An
// empty range returns 0 instead of dividing by zero.
[[nodiscard]] inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Lands on the target without passing it: from 0 towards 10 in steps of 3 the values are 3, 6, 9,
// 10.
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Angle difference in (-180, 180].
[[nodiscard]] float DeltaAngle(float current, float target);
// Follows the shorter arc and does not wrap the result: halfway from 350 to 10 is 360, not 0.
[[nodiscard]] float LerpAngle(float a, float b, float t);
// Unlike fmod it folds negatives upwards: -30 with length 360 gives 330. The length must not be
// zero, as it divides.
[[nodiscard]] float Repeat(float t, float length);
// Rises from 0 to length and falls back, over and over, as t grows.
[[nodiscard]] float PingPong(float t, float length);
[[nodiscard]] float SmoothStep(float from, float to, float t);
// Zero counts as positive, so the result is never 0.
[[nodiscard]] inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
[[nodiscard]] inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand: near 1000 a gap of 0.0005 passes, since the
    // limit is about 0.001. The fixed floor lets values at or next to zero match, where a relative
    // limit would vanish.
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}
// Whole-number rounding the engine's way: halves go to the even neighbour.
[[nodiscard]] inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Rounds towards negative infinity, so -0.5 gives -1 where a plain cast would give 0.
[[nodiscard]] inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
[[nodiscard]] inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

// Two floats used as a point, direction or size; nothing here keeps it at unit length.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing lengths, without the square root; the limit must be squared too.
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] Vector2 Normalized() const;
    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b);
    [[nodiscard]] static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // Unsigned angle in degrees.
    [[nodiscard]] static float Angle(Vector2 from, Vector2 to);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Equality within a small tolerance, as the engine compares vectors.
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// The three-component counterpart of Vector2, with the same cutoffs and tolerance.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can be passed wherever a Vector3 is taken, with z = 0.
    // The way back drops z and so has to be written out as a cast.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vector3 Normalized() const;
    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and the order sets its sign: Right with Up gives Forward, Up
    // with Right gives Back. Parallel inputs give zero.
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b);
    [[nodiscard]] static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    [[nodiscard]] static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    [[nodiscard]] static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Unsigned angle in degrees.
    [[nodiscard]] static float Angle(Vector3 from, Vector3 to);
    // Shortens a vector that is too long and keeps its direction; shorter ones are returned
    // unchanged.
    [[nodiscard]] static Vector3 ClampMagnitude(Vector3 v, float maxLength);

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // The limit is on the squared length, so vectors less than 1e-5 apart are equal. Such equality
    // does not chain: a may equal b and b equal c while a differs from c.
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    explicit operator Vector2() const { return {x, y}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares component by component with no tolerance, unlike the smaller vectors.
    bool operator==(const Vector4&) const = default;
};

// A rotation, identity by default because w starts at 1. Rotating vectors, Inverse and equality
// all expect unit length, which the constructor does not enforce. Equality accepts rotations up to
// roughly 0.16 degrees apart, since the dot product is the cosine of half the angle between them.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Degrees, applied Z, then X, then Y (so yaw is outermost).
    [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    [[nodiscard]] static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // The axis may have any length, as it is normalised first; a near-zero axis gives identity.
    [[nodiscard]] static Quaternion AngleAxis(float deg, Vector3 axis);
    // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The smallest turn that takes one direction onto the other; the lengths of the inputs do not
    // matter.
    [[nodiscard]] static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Turns at an even rate as t grows, along the shorter arc.
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Cheaper than Slerp and along the same arc, but the turning rate varies with t, more so for
    // wide angles.
    [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    // Negating the vector part undoes the rotation only at unit length; other lengths would also
    // need a division by the squared length.
    [[nodiscard]] static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    [[nodiscard]] static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Degrees between two rotations.
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);

    // Euler angles in degrees, each in [0, 360).
    [[nodiscard]] Vector3 EulerAngles() const;
    [[nodiscard]] Quaternion Normalized() const;

    // Combines two rotations so that (a * b) * v equals a * (b * v) for unit quaternions: the
    // right one acts first. Swapping the operands generally changes the result.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Same rotation (q and -q included).
    bool operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }
};

// Float channels with 1 as full intensity, opaque black by default. Nothing clamps them, so
// arithmetic can leave the 0 to 1 range.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Black as well as transparent, so a blend halfway to White gives grey at half alpha, not
    // white at half alpha.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Not pure red plus green: the channels correspond to bytes 255, 235 and 4.
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // From 8-bit channels.
    [[nodiscard]] static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by 255, not 256, makes a full byte exactly 1. Inputs outside 0 to 255 are not
        // clamped.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false on anything else.
    [[nodiscard]] static bool ParseHtml(const char* text, Color& out);
    [[nodiscard]] static Color Lerp(Color a, Color b, float t);

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the rest, so White * 0.5f is both darker and half transparent.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Color&) const = default;
};

// These printers let Str join vectors, rotations and colours into text; the digits shown follow
// the stream's own precision.
std::ostream& operator<<(std::ostream& out, Vector2 v);
std::ostream& operator<<(std::ostream& out, Vector3 v);
std::ostream& operator<<(std::ostream& out, Quaternion q);
std::ostream& operator<<(std::ostream& out, Color c);

}  // namespace core
