// The registry of component types, their fields and named methods.
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <map>

#include "platform/core/Log.h"

namespace core {
namespace {

// Keeps one shared table of component types that can be searched by name or by C++ type. The name
// map owns the entries and the type map points at the same objects. Entries live on the heap and
// are overwritten in place, so references from Add and the base pointers held by derived types
// stay usable. Lookups of fields, methods and routines start at the type itself and follow base,
// so a nearer entry hides an inherited one. Nothing here locks, so registration must not overlap
// with lookups.
struct Registry {
    // The transparent comparator lets Find search with a string_view without building a string.
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, ComponentTypeInfo*> byType;
};

Registry& Reg() {
    // Built on first use, so types registered during static initialisation find it ready.
    static Registry r;
    return r;
}

}  // namespace

ComponentTypeInfo& TypeRegistry::Add(ComponentTypeInfo info) {
    Registry& r = Reg();
    auto it = r.byName.find(info.name);
    if (it != r.byName.end()) {
        // Registering again (tests, repeated module set-up) replaces the entry in place.
        *it->second = std::move(info);
        r.byType[it->second->type] = it->second.get();
        return *it->second;
    }
    auto owned = std::make_unique<ComponentTypeInfo>(std::move(info));
    // Taken before ownership moves into the map below; the object itself does not move.
    ComponentTypeInfo* raw = owned.get();
    r.byType[raw->type] = raw;
    r.byName.emplace(raw->name, std::move(owned));
    return *raw;
}

const ComponentTypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, info] : Reg().byName) out.push_back(name);
    return out;
}

// The result points into a vector, so adding another field to that type can invalidate it.
const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
    for (const ComponentTypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const std::function<void(Behaviour&, const Value&)>* ComponentTypeInfo::FindMethod(std::string_view method) const {
    for (const ComponentTypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

const std::function<Routine(Behaviour&, const Value&)>* ComponentTypeInfo::FindRoutine(std::string_view routine) const {
    for (const ComponentTypeInfo* t = this; t; t = t->base) {
        auto it = t->routines.find(routine);
        if (it != t->routines.end()) return &it->second;
    }
    return nullptr;
}

void ReportArgMismatch(std::string_view type, std::string_view method) {
    ErrorChannel::Report(Str(type, ".", method, ": the argument has the wrong type; call skipped"));
}

// The caller must provide room for n floats. Elements are written as they are read, so a bad one
// leaves the earlier ones stored: [1, "x", 3] sets out[0] to 1 and then fails.
bool ParseFloats(const Json& j, float* out, size_t n, std::string& err) {
    if (!j.is_array() || j.size() != n) {
        err = Str("expected an array of ", n, " numbers");
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            err = Str("expected an array of ", n, " numbers");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldTraits<Color>::Parse(const Json& j, Color& out, std::string& err) {
    if (j.is_string()) {
        if (Color::ParseHtml(j.get<std::string>().c_str(), out)) return true;
        err = "expected a colour such as \"#ff8800\"";
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] becomes opaque. Channels gather here first, which
        // leaves out untouched if a later one is not a number.
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return err = "expected colour channels as numbers", false;
            v[i] = j[i].get<float>();
        }
        out = Color(v[0], v[1], v[2], v[3]);
        return true;
    }
    err = "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    return false;
}

// Checks the form of a path, not whether it leads anywhere; ".." passes as an ordinary segment.
bool IsValidRefPath(std::string_view path) {
    if (path.empty()) return false;
    if (path == "." || path == "/") return true;
    std::string_view rest = path;
    if (rest.front() == '/') rest.remove_prefix(1);
    size_t start = 0;
    // The bound includes rest.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds end 2 and refuses the empty segment. For "a" the start moves to 2, past
    // the size of 1, and the loop ends.
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        if (end == start) return false;  // empty segment
        start = end + 1;
    }
    return path.find('\0') == std::string_view::npos;
}

}  // namespace core
