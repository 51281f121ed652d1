// Registered component and behaviour types: names for templates, typed fields,
// and the methods and routines callable by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace core {

// Finds the object a reference path names, relative to the object holding the field:
// "." itself, "a/b" a descendant, "../a" via the parent, "/" the root of the built tree,
// "/a/b" below that root. Returns null when nothing matches.
using RefResolver = std::function<GameObject*(GameObject& self, std::string_view path)>;
// Original object to its clone, for references inside a cloned tree.
using CloneMap = std::unordered_map<const Object*, Object*>;

// How a field type reads from a template.
template <typename T, typename = void>
struct FieldTraits;

// The primary template has no body, so registering a field whose type has no specialisation fails
// to compile. In these traits, Parse returns false with a reason in err when the value has the
// wrong form.
template <>
struct FieldTraits<bool> {
    static bool Parse(const Json& j, bool& out, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false", false;
        out = j.get<bool>();
        return true;
    }
};

// Covers the integer types except bool, which has its own rule above, so true is not read as 1. A
// fraction such as 2.5 is refused rather than rounded.
template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Parse(const Json& j, T& out, std::string& err) {
        if (!j.is_number_integer()) return err = "expected a whole number", false;
        out = j.get<T>();
        return true;
    }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Parse(const Json& j, T& out, std::string& err) {
        if (!j.is_number_integer()) return err = "expected the enumeration's number", false;
        // Going through long long keeps the reading independent of the enumeration's underlying
        // type.
        out = static_cast<T>(j.get<long long>());
        return true;
    }
};

template <>
struct FieldTraits<float> {
    static bool Parse(const Json& j, float& out, std::string& err) {
        if (!j.is_number()) return err = "expected a number", false;
        out = j.get<float>();
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static bool Parse(const Json& j, std::string& out, std::string& err) {
        if (!j.is_string()) return err = "expected a text", false;
        out = j.get<std::string>();
        return true;
    }
};

// Shared by the vector types below. They pass the address of x, so the remaining components must
// follow it in memory as floats, in order.
bool ParseFloats(const Json& j, float* out, size_t n, std::string& err);

template <>
struct FieldTraits<Vector2> {
    static bool Parse(const Json& j, Vector2& out, std::string& err) { return ParseFloats(j, &out.x, 2, err); }
};
template <>
struct FieldTraits<Vector3> {
    static bool Parse(const Json& j, Vector3& out, std::string& err) { return ParseFloats(j, &out.x, 3, err); }
};
template <>
struct FieldTraits<Vector4> {
    static bool Parse(const Json& j, Vector4& out, std::string& err) { return ParseFloats(j, &out.x, 4, err); }
};
// Colours as [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB[AA]".
template <>
struct FieldTraits<Color> {
    static bool Parse(const Json& j, Color& out, std::string& err);
};

// Reference fields: a path text resolved after the whole tree is built.
template <typename T>
struct RefField : std::false_type {};
template <typename T>
struct RefField<Ref<T>> : std::true_type {
    using Target = T;
};

bool IsValidRefPath(std::string_view path);

// References are handled in two steps, because the object named may not exist yet when the
// template is checked. Parse looks at the text alone and leaves the Ref untouched; Resolve does
// the search later.
template <typename T>
struct FieldTraits<Ref<T>> {
    static bool Parse(const Json& j, Ref<T>&, std::string& err) {
        if (!j.is_string() || !IsValidRefPath(j.get<std::string>()))
            return err = "expected a reference path such as \"child/grandchild\", \".\" or \"../sibling\"", false;
        return true;
    }
    // Fails both when the path names no object and when the object lacks a T component. In either
    // case out keeps its former value. The JSON must have passed Parse, since it is read as text
    // without another check.
    static bool Resolve(const Json& j, Ref<T>& out, GameObject& self, const RefResolver& resolve) {
        GameObject* target = resolve(self, j.get<std::string>());
        if (!target) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            out = target;
        } else {
            T* c = target->GetComponent<T>();
            if (!c) return false;
            out = c;
        }
        return true;
    }
    static void Remap(Ref<T>& ref, const CloneMap& map) {
        // An empty reference stays empty. A target absent from the map lies outside the cloned
        // tree, so the clone goes on pointing at the same object as the original.
        if (T* t = ref.Get()) {
            // The map is keyed by Object address, which can differ from the T address under
            // multiple inheritance; hence the cast before the search.
            auto it = map.find(static_cast<const Object*>(t));
            if (it != map.end()) ref = static_cast<T*>(it->second);
        }
    }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    // Replaces the former contents instead of adding to them. A failure leaves the items read so
    // far in out.
    static bool Parse(const Json& j, std::vector<T>& out, std::string& err) {
        if (!j.is_array()) return err = "expected an array", false;
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            // Puts the index in front of the inner message, so a bad third element reads "item 2:
            // expected a number". Nested arrays build up a chain of such prefixes.
            if (!FieldTraits<T>::Parse(j[i], item, err)) return err = "item " + std::to_string(i) + ": " + err, false;
            out.push_back(std::move(item));
        }
        return true;
    }
};

// Describes one field through type-erased functions, so code holding just a Component and JSON can
// fill it. Plain fields have apply set, while reference fields have resolve and remap set. Check
// isReference before calling, since calling an empty std::function throws.
struct FieldInfo {
    std::string name;
    bool isReference = false;
    // Checks a template value; empty text when fine.
    std::function<std::string(const Json&)> validate;
    // Writes a value (not references).
    std::function<void(Component&, const Json&)> apply;
    // Resolves references; returns the paths that named nothing.
    std::function<std::vector<std::string>(Component&, const Json&, const RefResolver&)> resolve;
    // Points references into a cloned tree at the clones.
    std::function<void(Component&, const CloneMap&)> remap;
};

// Lets method tables be searched by string_view without making a string.
struct TextHash {
    using is_transparent = void;
    // Stored strings convert to string_view here, so a key and a searched text with the same
    // characters hash alike. The lookup also needs the transparent std::equal_to<> in the tables.
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Holds what one type adds itself. Inherited fields, methods and routines are not copied in; the
// Find functions reach them through base.
struct ComponentTypeInfo {
    std::string name;
    // std::type_index has no default constructor, so void stands in until RegisterType sets the
    // real type.
    std::type_index type = typeid(void);
    // Not owned; null ends the search chain.
    const ComponentTypeInfo* base = nullptr;
    bool isBehaviour = false;
    // Empty when the type has no default constructor, so test it before calling.
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;  ///< empty when not copyable
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, std::function<void(Behaviour&, const Value&)>, TextHash, std::equal_to<>> methods;
    std::unordered_map<std::string, std::function<Routine(Behaviour&, const Value&)>, TextHash, std::equal_to<>> routines;

    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
    [[nodiscard]] const std::function<void(Behaviour&, const Value&)>* FindMethod(std::string_view method) const;
    [[nodiscard]] const std::function<Routine(Behaviour&, const Value&)>* FindRoutine(std::string_view routine) const;
};

// Converts a call argument to a method's parameter type; false when it cannot.
template <typename A>
bool ConvertArg(const Value& v, A& out) {
    using D = std::decay_t<A>;
    // bool comes first because it also counts as arithmetic; otherwise an int argument would be
    // accepted for a bool parameter. The match is exact for bool and text, while numbers convert
    // between int and float: 3 becomes 3.0 for a float parameter, and 2.9 becomes 2 for an int. A
    // bool is not taken as a number. On false, out is unchanged.
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
    } else if constexpr (std::is_arithmetic_v<D>) {
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<D>(*i), true;
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<D>(*f), true;
    }
    return false;
}

class TypeRegistry {
public:
    static ComponentTypeInfo& Add(ComponentTypeInfo info);
    [[nodiscard]] static const ComponentTypeInfo* Find(std::string_view name);
    [[nodiscard]] static const ComponentTypeInfo* Find(std::type_index type);
    // typeid of a reference to a polymorphic object gives its actual class. The lookup is exact,
    // so a class derived from a registered one but not registered itself yields null.
    [[nodiscard]] static const ComponentTypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
    // Every registered name, sorted; for error texts and tooling.
    [[nodiscard]] static std::vector<std::string> Names();
};

void ReportArgMismatch(std::string_view type, std::string_view method);

// Fills in a registry entry through chained calls. It holds a reference to the entry, not a copy,
// so each call takes effect at once. The stored functions capture what they need by value because
// they outlive the builder.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentTypeInfo& info) : info_(info) {}

    // `member` may belong to a base class of T.
    template <typename F, typename B>
    TypeBuilder& Field(std::string name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or a base of it");
        FieldInfo f;
        f.name = std::move(name);
        f.validate = [](const Json& j) {
            // Parses into a throwaway value, so checking a template needs no component and changes
            // none.
            F probe{};
            std::string err;
            return FieldTraits<F>::Parse(j, probe, err) ? std::string() : err;
        };
        if constexpr (RefField<F>::value) {
            f.isReference = true;
            f.resolve = [member](Component& c, const Json& j, const RefResolver& r) {
                std::vector<std::string> missing;
                // The cast is unchecked, so the component must be a T or derive from it. It must
                // also already be attached to an object, since relative paths start from there.
                if (!FieldTraits<F>::Resolve(j, static_cast<T&>(c).*member, *c.gameObject(), r))
                    missing.push_back(j.get<std::string>());
                return missing;
            };
            f.remap = [member](Component& c, const CloneMap& m) { FieldTraits<F>::Remap(static_cast<T&>(c).*member, m); };
        } else if constexpr (IsRefVector<F>::value) {
            using R = typename F::value_type;
            f.isReference = true;
            f.resolve = [member](Component& c, const Json& j, const RefResolver& r) {
                std::vector<std::string> missing;
                F& list = static_cast<T&>(c).*member;
                // Makes one empty slot per array element first, so positions match the template
                // even when a path fails. With ["a", "gone", "b"] the list has three slots, the
                // middle one empty, and "gone" is returned as missing.
                list.assign(j.size(), R{});
                for (size_t i = 0; i < j.size(); ++i)
                    if (!FieldTraits<R>::Resolve(j[i], list[i], *c.gameObject(), r)) missing.push_back(j[i].get<std::string>());
                return missing;
            };
            f.remap = [member](Component& c, const CloneMap& m) {
                for (auto& ref : static_cast<T&>(c).*member) FieldTraits<R>::Remap(ref, m);
            };
        } else {
            // The error text is dropped here, so values should go through validate first.
            f.apply = [member](Component& c, const Json& j) {
                std::string err;
                FieldTraits<F>::Parse(j, static_cast<T&>(c).*member, err);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <typename B>
    TypeBuilder& Method(std::string name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        // The argument passed by the caller is ignored. Registering the same name again on this
        // type replaces the earlier entry.
        info_.methods[std::move(name)] = [fn](Behaviour& b, const Value&) { (static_cast<T&>(b).*fn)(); };
        return *this;
    }
    template <typename B, typename A>
    TypeBuilder& Method(std::string name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        // The name is copied before it is moved into the table key below, as the mismatch report
        // still needs it.
        std::string typeName = info_.name, methodName = name;
        info_.methods[std::move(name)] = [fn, typeName, methodName](Behaviour& b, const Value& v) {
            // Decay turns a parameter such as const std::string& into a plain std::string that can
            // be default-built and filled, and that lives until the call returns.
            std::decay_t<A> arg{};
            if (!ConvertArg(v, arg)) return ReportArgMismatch(typeName, methodName);
            (static_cast<T&>(b).*fn)(arg);
        };
        return *this;
    }
    template <typename B>
    TypeBuilder& Routine(std::string name, core::Routine (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        info_.routines[std::move(name)] = [fn](Behaviour& b, const Value&) { return (static_cast<T&>(b).*fn)(); };
        return *this;
    }
    template <typename B, typename A>
    TypeBuilder& Routine(std::string name, core::Routine (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>);
        std::string typeName = info_.name, methodName = name;
        info_.routines[std::move(name)] = [fn, typeName, methodName](Behaviour& b, const Value& v) -> core::Routine {
            std::decay_t<A> arg{};
            if (!ConvertArg(v, arg)) {
                ReportArgMismatch(typeName, methodName);
                // The routine's body never starts on a mismatch; the caller receives a
                // default-constructed Routine.
                return {};
            }
            return (static_cast<T&>(b).*fn)(arg);
        };
        return *this;
    }

private:
    template <typename X>
    struct IsRefVector : std::false_type {};
    // Inherits the answer for the element type, so std::vector<Ref<X>> counts as a list of
    // references and std::vector<float> does not.
    template <typename X>
    struct IsRefVector<std::vector<X>> : RefField<X> {};

    ComponentTypeInfo& info_;
};

// Registers T under `name`; Base (a registered type) lends its fields and methods.
template <typename T, typename Base = void>
TypeBuilder<T> RegisterType(std::string name) {
    // Base has to be a real base class of T, because inherited entries cast the object to the type
    // that registered them.
    static_assert(std::is_base_of_v<Component, T>);
    ComponentTypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    info.isBehaviour = std::is_base_of_v<Behaviour, T>;
    // The lookup happens right now, so Base must be registered before T. Otherwise base is null
    // and nothing is inherited.
    if constexpr (!std::is_void_v<Base>) info.base = TypeRegistry::Find(std::type_index(typeid(Base)));
    if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>)
        info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    // Add runs before any field is attached. Registering a type again therefore starts from empty
    // tables, and its fields do not pile up twice.
    return TypeBuilder<T>(TypeRegistry::Add(std::move(info)));
}

}  // namespace core
