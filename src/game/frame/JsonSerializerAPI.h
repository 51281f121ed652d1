// The program's JSON serializer entry: values to JSON text and back.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Json.h"

// Conversions come from the JSON library (to_json / from_json next to the type).
// Texts: UTF-8 as it is, control characters and quotes escaped. Enumerations,
// flag sets included, are written as their numbers. std::map writes its keys
// sorted; a property list keeps its order. Every failure throws
// nlohmann::json::exception (the library reports no warnings).
class JsonSerializerAPI {
public:
    JsonSerializerAPI() = delete;

    // `isEncryption` has no effect.
    template <typename T>
    [[nodiscard]] static std::string Serialize(const T& value, bool isPretty = false, bool isEncryption = false) {
        (void)isEncryption;
        return nlohmann::json(value).dump(isPretty ? 4 : -1);
    }
    // A property map in its order, as one object of text members.
    [[nodiscard]] static std::string Serialize(const std::vector<std::pair<std::string, std::string>>& properties,
                                               bool isPretty = false, bool isEncryption = false) {
        (void)isEncryption;
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, value] : properties) object[key] = value;
        return object.dump(isPretty ? 4 : -1);
    }

    template <typename T>
    [[nodiscard]] static T Deserialize(const std::string& serializedState) {
        return core::ParseJsonOrThrow(serializedState).get<T>();
    }
};
