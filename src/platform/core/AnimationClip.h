// Animation clips: keyframed property curves and timed events, and the registry
// of the properties a clip may animate.
//
// Clip asset, "resources/<path>.anim.json":
//   { "name": "Attack",                 optional; the path's last segment otherwise
//     "length": 1.2,                    seconds, above 0
//     "wrapMode": "loop",               "once" (default), "loop", "pingpong", "clamp"
//     "curves": [ { "path": "Body/Arm", optional child path; absent or "" is the animated object
//                   "component": "Transform", "property": "localEulerAngles.z",
//                   "interpolation": "linear",   default of the keys: "linear", "step", "smooth"
//                   "keys": [ [0, 0], [0.6, 45],
//                             { "time": 1.2, "value": 0, "interpolation": "smooth",
//                               "inTangent": 0, "outTangent": 0 } ] } ],
//     "events": [ { "time": 0.6, "function": "CreateDamagePackage", "argument": 2 } ] }
// Key times rise strictly and lie within the length; a key's interpolation governs the
// segment that starts at it. "argument" is optional: a number, true/false or a text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace core {

// What a clip does at its end. Default defers to the clip (for players that override it).
enum class WrapMode {
    Default,
    Once,  ///< plays to the end, holds the last pose and stops
    Loop,
    PingPong,      ///< forwards, then backwards, repeating
    ClampForever,  ///< plays to the end and holds the last pose, still playing
};
[[nodiscard]] const char* WrapModeName(WrapMode mode);  ///< the asset spelling
[[nodiscard]] bool ParseWrapMode(std::string_view text, WrapMode& out);

// Template fields spell wrap modes as the assets do.
template <>
struct FieldTraits<WrapMode> {
    static bool Parse(const Json& j, WrapMode& out, std::string& err);
};

enum class KeyInterpolation {
    Linear,
    Step,    ///< holds the key's value up to the next key
    Smooth,  ///< cubic through the keys, using their tangents
};

struct Keyframe {
    float time = 0;  ///< seconds from the clip start
    float value = 0;
    KeyInterpolation interpolation = KeyInterpolation::Linear;  ///< of the segment starting here
    float inTangent = 0;   ///< slope arriving at the key, units per second (smooth segments)
    float outTangent = 0;  ///< slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

    // Inserts keeping time order; a key at an existing time replaces it.
    void AddKey(Keyframe key);
    void AddKey(float time, float value, KeyInterpolation interpolation = KeyInterpolation::Linear) {
        AddKey(Keyframe{time, value, interpolation});
    }
    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
    // Before the first key: its value; after the last: the last value.
    [[nodiscard]] float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

// Where a property lives on an animated object: the object itself, its transform or a
// component. Null when the object has none.
using AnimationTargetFinder = std::function<Object*(GameObject&)>;

struct AnimatableProperty {
    std::string component;  ///< "Transform", "GameObject" or a registered component type
    std::string name;       ///< "localPosition.x", "active", "color.a"
    AnimationTargetFinder find;
    std::function<void(Object&, float)> set;  ///< for plain numbers
    // For one channel of a three-number value (a position, Euler angles): the animated
    // channels of one value are read once and written once per sample, so Euler angles
    // are never written one channel at a time through a rotation.
    std::function<Vector3(Object&)> get3;
    std::function<void(Object&, Vector3)> set3;
    int channel = -1;             ///< 0 x, 1 y, 2 z; -1 for plain numbers
    const void* group = nullptr;  ///< shared by the channels of one value
};

// Modules register what their components let clips animate. Registering a name again
// replaces its setter in place.
class AnimatableProperties {
public:
    static const AnimatableProperty& Register(std::string component, std::string name, AnimationTargetFinder find,
                                              std::function<void(Object&, float)> set);
    // Registers "<name>.x", "<name>.y" and "<name>.z".
    static void RegisterVector3(std::string component, const std::string& name, AnimationTargetFinder find,
                                std::function<Vector3(Object&)> get, std::function<void(Object&, Vector3)> set);
    // A number on component C found on the animated object.
    template <typename C>
    static const AnimatableProperty& Register(std::string component, std::string name,
                                              std::function<void(C&, float)> set) {
        return Register(
            std::move(component), std::move(name), [](GameObject& go) -> Object* { return go.GetComponent<C>(); },
            [set = std::move(set)](Object& o, float v) { set(static_cast<C&>(o), v); });
    }
    [[nodiscard]] static const AnimatableProperty* Find(std::string_view component, std::string_view name);
};

// A curve bound to one property of the animated object or of a child.
struct CurveBinding {
    std::string path;  ///< slash path from the animated object; empty for the object itself
    const AnimatableProperty* property = nullptr;
    AnimationCurve curve;
};

// Calls `function` with `argument` on the behaviours of the animated object.
struct AnimationEvent {
    float time = 0;  ///< seconds from the clip start
    std::string function;
    Value argument;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;  ///< seconds
    WrapMode wrapMode = WrapMode::Once;

    [[nodiscard]] const std::vector<CurveBinding>& curves() const { return curves_; }
    [[nodiscard]] const std::vector<AnimationEvent>& events() const { return events_; }  ///< by time

    // For clips built in code. False (and reported) when the property is not registered.
    bool AddCurve(std::string path, std::string_view component, std::string_view property, AnimationCurve curve);
    // Events at the same time fire in the order they were added.
    void AddEvent(float time, std::string function, Value argument = {});

    // Parses a clip asset; null with `error` naming the file and field on failure.
    static std::shared_ptr<AnimationClip> Parse(std::string_view file, std::string_view text, std::string& error);
    // Loads "resources/<path>.anim.json"; loaded clips are shared.
    static std::shared_ptr<const AnimationClip> Load(std::string_view path, std::string& error);
    static void ClearCache();

private:
    std::vector<CurveBinding> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace core
