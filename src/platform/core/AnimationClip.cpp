// Curve evaluation, the animatable-property registry and strict clip parsing.
#include "platform/core/AnimationClip.h"

#include <algorithm>
#include <map>

#include "platform/core/AssetPaths.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace core {

// ---------------------------------------------------------------- wrap modes

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default:
            return "default";
        case WrapMode::Once:
            return "once";
        case WrapMode::Loop:
            return "loop";
        case WrapMode::PingPong:
            return "pingpong";
        case WrapMode::ClampForever:
            return "clamp";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

// Compares against WrapModeName, so the spellings live in that one switch. A new mode has to be
// added both there and to this list, or it can be named but not parsed. `out` keeps its old value
// when nothing matches.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever}) {
        if (text == WrapModeName(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

// "default" is accepted here because a player's field may defer to its clip; AnimationClip::Parse
// turns it down for the clip itself.
bool FieldTraits<WrapMode>::Parse(const Json& j, WrapMode& out, std::string& err) {
    if (j.is_string() && ParseWrapMode(j.get<std::string>(), out)) return true;
    err = "expected \"default\", \"once\", \"loop\", \"pingpong\" or \"clamp\"";
    return false;
}

// ---------------------------------------------------------------- curves

void AnimationCurve::AddKey(Keyframe key) {
    // Finds the first key that is not earlier than the new one, so an equal time lands exactly on
    // the key to replace. With keys at 0, 1 and 2, a key at 1 overwrites the second and a key at
    // 1.5 goes in before the third.
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time)
        *it = key;
    else
        keys_.insert(it, key);
}

// Relies on keys_ rising in time. AddKey keeps that order, but the constructor takes its keys as
// given, so whoever passes a vector has to sort it first.
float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two clamps above leave a time strictly between the first and last key, so `next` is
    // neither the first key nor the end and `next - 1` exists. A time exactly on an inner key
    // makes that key `a`, with s at 0.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Above zero, since a.time <= time < b.time; the division below depends on it.
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    // The earlier key decides the shape of the segment. For linear keys (0, 0) and (0.6, 45), time
    // 0.3 gives s = 0.5 and a value of 22.5.
    switch (a.interpolation) {
        case KeyInterpolation::Step:
            return a.value;
        case KeyInterpolation::Linear:
            return a.value + (b.value - a.value) * s;
        case KeyInterpolation::Smooth: {
            // Cubic Hermite; tangents are slopes per second, so they scale with the span.
            const float s2 = s * s, s3 = s2 * s;
            const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            // At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125. From 0 to 10 over 2 seconds
            // with an outTangent of 4 and an inTangent of 0, that is 5 + 0.125 * 2 * 4 = 6.
            return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
        }
    }
    return a.value;
}

// ---------------------------------------------------------------- properties

namespace {

struct PropertyRegistry {
    // Entries never move once made: clips hold pointers to them.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<AnimatableProperty>, std::less<>> entries;
};

// Built on the first call, so the registry is ready however early a module registers its
// properties.
PropertyRegistry& Properties() {
    static PropertyRegistry r;
    return r;
}

// Returns the entry for this component and name, creating it when absent and otherwise resetting
// it to defaults. The caller fills in the accessors afterwards.
AnimatableProperty& Slot(std::string component, std::string name) {
    auto& entries = Properties().entries;
    // Copies both strings, because they are moved into the entry itself further down.
    auto key = std::make_pair(component, name);
    auto it = entries.find(key);
    if (it == entries.end()) it = entries.emplace(std::move(key), std::make_unique<AnimatableProperty>()).first;
    AnimatableProperty& p = *it->second;
    // Assigns into the existing object rather than replacing the pointer, so curves already bound
    // to it see the new accessors. The reset also drops leftovers, such as a get3 when a channel
    // is registered again as a plain number.
    p = AnimatableProperty{};
    p.component = std::move(component);
    p.name = std::move(name);
    return p;
}

}  // namespace

const AnimatableProperty& AnimatableProperties::Register(std::string component, std::string name,
                                                         AnimationTargetFinder find,
                                                         std::function<void(Object&, float)> set) {
    AnimatableProperty& p = Slot(std::move(component), std::move(name));
    p.find = std::move(find);
    p.set = std::move(set);
    return p;
}

void AnimatableProperties::RegisterVector3(std::string component, const std::string& name, AnimationTargetFinder find,
                                           std::function<Vector3(Object&)> get,
                                           std::function<void(Object&, Vector3)> set) {
    static const char* suffixes[] = {".x", ".y", ".z"};
    // The address of the ".x" entry serves as the identity of the whole value. It differs for each
    // value and survives a repeated registration, because Slot reuses the object.
    const void* group = nullptr;
    for (int c = 0; c < 3; ++c) {
        AnimatableProperty& p = Slot(component, name + suffixes[c]);
        if (c == 0) group = &p;
        // Copied, not moved: the same three functions are needed for the next channels.
        p.find = find;
        p.get3 = get;
        p.set3 = set;
        p.channel = c;
        p.group = group;
    }
}

const AnimatableProperty* AnimatableProperties::Find(std::string_view component, std::string_view name) {
    const auto& entries = Properties().entries;
    // A plain scan that compares views and builds no key strings. It runs when a curve is added or
    // parsed; sampling uses the stored pointer instead.
    for (const auto& [key, p] : entries)
        if (key.first == component && key.second == name) return p.get();
    return nullptr;
}

// ---------------------------------------------------------------- clips

bool AnimationClip::AddCurve(std::string path, std::string_view component, std::string_view property,
                             AnimationCurve curve) {
    // The property is resolved now and kept as a pointer, while the child path is stored as text
    // and looked up when playback binds to an object.
    const AnimatableProperty* p = AnimatableProperties::Find(component, property);
    if (!p) {
        ErrorChannel::Report(Str("clip \"", name, "\": ", component, ".", property, " is not an animatable property"));
        return false;
    }
    curves_.push_back({std::move(path), p, std::move(curve)});
    return true;
}

void AnimationClip::AddEvent(float time, std::string function, Value argument) {
    // Inserts behind events of the same time, which keeps their order of arrival.
    // ClipPlayback::Sweep stops at the first event beyond its range, so this list has to stay
    // sorted.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, AnimationEvent{time, std::move(function), std::move(argument)});
}

namespace {

// Collects the first error as "<file>: <field>: <what>".
struct ClipParser {
    // A view of the caller's text, and `error` refers to the caller's string, so the parser must
    // not outlive either.
    std::string_view file;
    std::string& error;

    // Returns false so a check can end with `return Fail(...)`; callers that return a pointer add
    // `, nullptr` after it.
    bool Fail(const std::string& field, const std::string& what) {
        error = Str(file, ": ", field, ": ", what);
        return false;
    }

    // Turns a misspelt field such as "wrapmode" into an error instead of a silently used default.
    // The caller has to make sure `obj` is an object first.
    bool CheckKeys(const Json& obj, const std::string& field, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) return Fail(field, Str("unknown field \"", it.key(), "\""));
        }
        return true;
    }

    // An absent optional field counts as success and leaves `out` alone, so whatever default the
    // caller put there stands.
    bool Number(const Json& obj, const char* key, const std::string& field, float& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(field + "." + key, "missing") : true;
        if (!it->is_number()) return Fail(field + "." + key, "must be a number");
        out = it->get<float>();
        return true;
    }

    bool Text(const Json& obj, const char* key, const std::string& field, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(field + "." + key, "missing") : true;
        if (!it->is_string()) return Fail(field + "." + key, "must be a text");
        out = it->get<std::string>();
        return true;
    }

    bool Interpolation(const Json& j, const std::string& field, KeyInterpolation& out) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s == "linear") return out = KeyInterpolation::Linear, true;
            if (s == "step") return out = KeyInterpolation::Step, true;
            if (s == "smooth") return out = KeyInterpolation::Smooth, true;
        }
        return Fail(field, "must be \"linear\", \"step\" or \"smooth\"");
    }

    // Reads either form of a key. The short form [0.6, 45] takes the curve's interpolation and
    // flat tangents, while the object form may override both.
    bool Key(const Json& j, const std::string& field, KeyInterpolation fallback, Keyframe& key) {
        key.interpolation = fallback;
        if (j.is_array()) {
            // The size test comes first, so j[0] and j[1] are read only when both exist.
            if (j.size() != 2 || !j[0].is_number() || !j[1].is_number())
                return Fail(field, "a key must be [time, value] or an object");
            key.time = j[0].get<float>();
            key.value = j[1].get<float>();
            return true;
        }
        if (!j.is_object()) return Fail(field, "a key must be [time, value] or an object");
        if (!CheckKeys(j, field, {"time", "value", "interpolation", "inTangent", "outTangent"})) return false;
        if (!Number(j, "time", field, key.time, true) || !Number(j, "value", field, key.value, true)) return false;
        if (!Number(j, "inTangent", field, key.inTangent, false) ||
            !Number(j, "outTangent", field, key.outTangent, false))
            return false;
        if (auto it = j.find("interpolation"); it != j.end())
            return Interpolation(*it, field + ".interpolation", key.interpolation);
        return true;
    }

    bool Curve(const Json& j, const std::string& field, float length, CurveBinding& out) {
        if (!j.is_object()) return Fail(field, "must be an object");
        if (!CheckKeys(j, field, {"path", "component", "property", "interpolation", "keys"})) return false;
        std::string component, property;
        if (!Text(j, "path", field, out.path, false)) return false;
        if (!Text(j, "component", field, component, true) || !Text(j, "property", field, property, true)) return false;
        if (!out.path.empty() && !IsSafeRelativePath(out.path))
            return Fail(field + ".path", "must be a child path such as \"Body/Arm\"");
        out.property = AnimatableProperties::Find(component, property);
        if (!out.property)
            return Fail(field + ".property", Str(component, ".", property, " is not an animatable property"));
        // The default for keys that name no interpolation, so it has to be settled before the keys
        // are read.
        KeyInterpolation fallback = KeyInterpolation::Linear;
        if (auto it = j.find("interpolation"); it != j.end())
            if (!Interpolation(*it, field + ".interpolation", fallback)) return false;
        auto keys = j.find("keys");
        if (keys == j.end()) return Fail(field + ".keys", "missing");
        if (!keys->is_array() || keys->empty()) return Fail(field + ".keys", "must be an array of at least one key");
        std::vector<Keyframe> parsed;
        for (size_t i = 0; i < keys->size(); ++i) {
            const std::string where = Str(field, ".keys[", i, "]");
            Keyframe k;
            if (!Key((*keys)[i], where, fallback, k)) return false;
            if (k.time < 0 || k.time > length)
                return Fail(where, Str("time ", k.time, " is outside the clip (0 to ", length, ")"));
            // Equal times are refused as well: AnimationCurve::Evaluate searches by time and
            // divides by the gap between neighbours. As the constructor below does not sort, this
            // loop is what guarantees the order.
            if (!parsed.empty() && k.time <= parsed.back().time) return Fail(where, "key times must rise");
            parsed.push_back(k);
        }
        out.curve = AnimationCurve(std::move(parsed));
        return true;
    }

    bool Event(const Json& j, const std::string& field, float length, AnimationEvent& out) {
        if (!j.is_object()) return Fail(field, "must be an object");
        if (!CheckKeys(j, field, {"time", "function", "argument"})) return false;
        if (!Number(j, "time", field, out.time, true) || !Text(j, "function", field, out.function, true)) return false;
        // Both ends are allowed: an event at 0 fires in the first step and one at the full length
        // fires as the pass ends.
        if (out.time < 0 || out.time > length)
            return Fail(field + ".time", Str(out.time, " is outside the clip (0 to ", length, ")"));
        if (out.function.empty()) return Fail(field + ".function", "must not be empty");
        if (auto it = j.find("argument"); it != j.end()) {
            // The whole-number test comes before the general number test, so 2 arrives as an int
            // and 2.5 as a float.
            if (it->is_boolean())
                out.argument = it->get<bool>();
            else if (it->is_number_integer())
                out.argument = it->get<int>();
            else if (it->is_number())
                out.argument = it->get<float>();
            else if (it->is_string())
                out.argument = it->get<std::string>();
            else
                return Fail(field + ".argument", "must be a number, true/false or a text");
        }
        return true;
    }
};

// "enemies/Attack.anim.json" becomes "Attack". The longer ending is tried first, since removing
// just ".json" would leave "Attack.anim". A file named only by its ending keeps its name.
std::string StemOf(std::string_view file) {
    size_t slash = file.rfind('/');
    std::string_view stem = slash == std::string_view::npos ? file : file.substr(slash + 1);
    for (std::string_view ext : {".anim.json", ".json"}) {
        if (stem.size() > ext.size() && stem.substr(stem.size() - ext.size()) == ext) {
            stem.remove_suffix(ext.size());
            break;
        }
    }
    return std::string(stem);
}

std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& ClipCache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view file, std::string_view text, std::string& error) {
    JsonParse<Json> parsed = ParseJson(text);
    if (!parsed.Ok()) {
        error = Str(file, ": ", parsed.error);
        return nullptr;
    }
    Json json = std::move(*parsed.tree);
    ClipParser p{file, error};
    if (!json.is_object()) {
        error = Str(file, ": a clip must be an object");
        return nullptr;
    }
    if (!p.CheckKeys(json, "clip", {"name", "length", "wrapMode", "curves", "events"})) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    // Set before the optional "name" is read, so a name in the asset replaces it.
    clip->name = StemOf(file);
    if (!p.Text(json, "name", "clip", clip->name, false)) return nullptr;
    auto length = json.find("length");
    if (length == json.end()) return p.Fail("length", "missing"), nullptr;
    // Tests the value after narrowing to float, so a number too small for a float counts as 0 and
    // is refused. ClipPlayback::normalizedTime divides by the length.
    if (!length->is_number() || !(length->get<float>() > 0.0f))
        return p.Fail("length", "must be a number above 0"), nullptr;
    clip->length = length->get<float>();
    if (auto it = json.find("wrapMode"); it != json.end()) {
        std::string why;
        if (!FieldTraits<WrapMode>::Parse(*it, clip->wrapMode, why)) return p.Fail("wrapMode", why), nullptr;
        // A player set to Default takes the clip's mode, so the clip must supply a real one.
        if (clip->wrapMode == WrapMode::Default) return p.Fail("wrapMode", "a clip needs its own wrap mode"), nullptr;
    }
    if (auto it = json.find("curves"); it != json.end()) {
        if (!it->is_array()) return p.Fail("curves", "must be an array"), nullptr;
        for (size_t i = 0; i < it->size(); ++i) {
            CurveBinding binding;
            // Key and event times are checked against the length, so it has to be parsed before
            // both lists.
            if (!p.Curve((*it)[i], Str("curves[", i, "]"), clip->length, binding)) return nullptr;
            clip->curves_.push_back(std::move(binding));
        }
    }
    if (auto it = json.find("events"); it != json.end()) {
        if (!it->is_array()) return p.Fail("events", "must be an array"), nullptr;
        for (size_t i = 0; i < it->size(); ++i) {
            AnimationEvent e;
            if (!p.Event((*it)[i], Str("events[", i, "]"), clip->length, e)) return nullptr;
            // Goes through AddEvent, so the asset may list its events in any order.
            clip->AddEvent(e.time, std::move(e.function), std::move(e.argument));
        }
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view path, std::string& error) {
    auto found = FindResourceFile(path, ".anim.json", "animation clip", error);
    if (!found) return nullptr;
    const std::string& rel = found->relative;
    const std::filesystem::path* file = &found->file;
    // Keyed by the file found, so changing the asset roots never serves a stale clip.
    const std::string key = file->string();
    auto& cache = ClipCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = ReadFileText(*file);
    if (!text) {
        error = Str(rel, ": cannot be read");
        return nullptr;
    }
    // Only successes reach the cache; after a failure the next Load reads the file again.
    std::shared_ptr<AnimationClip> clip = Parse(rel, *text, error);
    if (!clip) return nullptr;
    // Happens when the asset gives "name" as an empty text, which overwrote the stem set by Parse.
    if (clip->name.empty()) clip->name = StemOf(path);
    cache[key] = clip;
    return clip;
}

void AnimationClip::ClearCache() {
    // Clips still held by players or controllers live on through their shared pointers; the next
    // Load of the same path makes a new object.
    ClipCache().clear();
}

}  // namespace core
