// JSON texts and files.
#include "game/frame/IJson.h"

#include "platform/core/Log.h"
#include "platform/crypto/TripleDes.h"

// Builds JSON objects from pairs or from a flat list, and wraps the text encryption that the
// header's Read and Write use.
std::string IJson::StringToJson(const std::vector<std::pair<std::string, Value>>& map) {
    Value object = Value::object();
    // A repeated key keeps its first position and takes the last value.
    for (const auto& [key, value] : map) object[key] = value;
    return object.dump();
}

std::string IJson::StringToJson(const std::vector<Value>& array) {
    Value object = Value::object();
    for (size_t i = 0; i < array.size(); i += 2) {
        const Value& k = array[i];
        // A key that is not a string is used as its JSON text, so the list 7, "a", "b" gives
        // {"7":"a","b":null}.
        const std::string key = k.is_string() ? k.get<std::string>() : k.dump();
        object[key] = i + 1 < array.size() ? array[i + 1] : Value();
    }
    return object.dump();
}

std::string IJson::EncryptString(const std::string& str, const std::string& key) {
    crypto::Result r = crypto::EncryptToBase64(str, key);
    // Throwing here stops Write before it touches the file.
    if (!r) throw std::runtime_error("EncryptString failed: " + r.Error());
    return r.TakeValue();
}

std::string IJson::DecryptString(const std::string& str, const std::string& key) {
    crypto::Result r = crypto::DecryptFromBase64(str, key);
    if (!r) {
        core::Logger::Error(core::Str("DecryptString failed. return empty string.", r.Error()));
        // In Read this empty text then fails as invalid JSON, so the caller still gets an
        // exception.
        return "";
    }
    return r.TakeValue();
}
