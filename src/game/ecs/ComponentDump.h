// How a component field reads in a state dump: numbers, texts, vectors as arrays, enumerations by
// number, entity handles by creation index (null once gone), scene objects by name (null once gone).
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "game/ecs/ComponentTypes.h"
#include "game/ecs/generated/GameEntity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ecs/Entity.h"

namespace ecsdump {

using Json = nlohmann::ordered_json;

// The fallback for types without an overload of their own. Enumerations become ints; the rest rely
// on the JSON library's own conversion, so a type it cannot convert fails to compile and needs an
// overload here.
template <typename T>
Json Field(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else {
        return value;
    }
}
// Widened without rounding, so 0.1f reads 0.10000000149011612.
inline Json Field(float value) {
    return static_cast<double>(value);
}
inline Json Field(const core::Vector2& v) {
    return Json::array({v.x, v.y});
}
inline Json Field(const core::Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}
// The scalar part w comes last.
inline Json Field(const core::Quaternion& q) {
    return Json::array({q.x, q.y, q.z, q.w});
}
// Whole seconds since the clock's epoch; the fraction is cut off.
inline Json Field(const DateTime& t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
// Written as an object and not a bare number, so a reference to an entity can be told from a plain
// integer.
template <typename E>
Json Field(const ecs::EntityHandle<E>& handle) {
    if (!handle) return nullptr;
    return Json{{"entity", handle.CreationIndex()}};
}
template <typename T>
Json Field(const core::Ref<T>& ref) {
    T* object = ref.Get();
    if (!object) return nullptr;
    // Decided at compile time: a game object has its own name, while a component is named after
    // the object it sits on.
    if constexpr (std::is_base_of_v<core::GameObject, T>) {
        return object->name();
    } else {
        // Both arms are wrapped in Json because the conditional needs one common type.
        return object->gameObject() ? Json(object->gameObject()->name()) : Json(nullptr);
    }
}
// A missing list and an empty one both read [].
inline Json Field(const UpdateHealthList& list) {
    Json out = Json::array();
    if (list) {
        for (const UpdateHealthObject& item : *list)
            out.push_back(Json{{"health", item.health},
                               {"updateType", static_cast<int>(item.updateType)},
                               {"attackID", item.attackID}});
    }
    return out;
}
// Reads the object behind the reference, or null when there is none.
inline Json Field(const RendererObjectRef& r) {
    if (!r) return nullptr;
    return Json{{"isRenderer", r->isRenderer}, {"id", r->id}, {"tick", r->tick}};
}
// Pairs are written as [key, value] arrays, which keeps integer keys as numbers; JSON object keys
// would have to be text. {1: 5} reads [[1, 5]], in the map's own iteration order.
inline Json Field(const IntIntMap& map) {
    Json out = Json::array();
    if (map) {
        for (const auto& [k, v] : *map) out.push_back(Json::array({k, v}));
    }
    return out;
}
inline Json Field(const StringArray& list) {
    // Starts as an array, so a null list reads [] and not null.
    Json out = Json::array();
    if (list) {
        for (const std::string& s : *list) out.push_back(s);
    }
    return out;
}

}  // namespace ecsdump
