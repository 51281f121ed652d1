// JSON texts and JSON files, plain or encrypted with a caller's passphrase.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "platform/crypto/TextFile.h"

class IJson {
public:
    IJson() = delete;
    using Value = nlohmann::ordered_json;

    // An object of the entries in their order. The JSON library writes it, so keys and
    // texts are escaped and true/false stay JSON's own.
    [[nodiscard]] static std::string StringToJson(const std::vector<std::pair<std::string, Value>>& map);
    // Keys at the even positions, values after them; a key without a value gets null.
    [[nodiscard]] static std::string StringToJson(const std::vector<Value>& array);

    // Plain data through the JSON library's conversions (to_json / from_json). Throws
    // nlohmann::json::exception on text that is not JSON or does not fit T.
    template <typename T>
    [[nodiscard]] static T JsonToT(const std::string& text) {
        return core::ParseJsonOrThrow(text).get<T>();
    }
    template <typename T>
    [[nodiscard]] static std::string TToJson(const T& t) {
        return nlohmann::json(t).dump();
    }

    // Reads the whole file; with a non-empty `key` the file is decrypted first.
    // Throws std::runtime_error when the file cannot be read.
    template <typename T>
    [[nodiscard]] static T Read(const std::filesystem::path& path, const std::string& key) {
        std::optional<std::string> text = crypto::ReadTextFile(path);
        if (!text) throw std::runtime_error("cannot read " + path.string());
        return JsonToT<T>(key.empty() ? *text : DecryptString(*text, key));
    }
    // Creates or replaces the file; with a non-empty `key` the text is encrypted first.
    // Throws std::runtime_error when the file cannot be written.
    template <typename T>
    static void Write(const std::filesystem::path& path, const T& t, const std::string& key) {
        std::string text = TToJson(t);
        if (!key.empty()) text = EncryptString(text, key);
        if (!crypto::WriteTextFile(path, text)) throw std::runtime_error("cannot write " + path.string());
    }

    // Base64 of the Triple-DES (ECB, PKCS7) ciphertext under the MD5 of `key`.
    // Throws std::runtime_error on failure.
    [[nodiscard]] static std::string EncryptString(const std::string& str, const std::string& key);
    // The inverse; "" on any failure, with a log line.
    [[nodiscard]] static std::string DecryptString(const std::string& str, const std::string& key);
};
