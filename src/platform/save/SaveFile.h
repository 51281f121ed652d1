// The game's key-value save file: typed exists / load / save / delete by key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/Codec.h"
#include "platform/save/Database.h"

namespace save {

// Supported types: bool, the integer types, float, double, std::string,
// DateTime, enumerations (by value), std::vector, std::pair and std::map of
// those, and record types (a registered RecordSerializer, or their own
// WriteFields/ReadFields; Codec.h). Main thread only, like the game's saves.
class SaveFile {
public:
    explicit SaveFile(Database& db, Table table = Table::Values) : db_(db), table_(table) {}

    [[nodiscard]] bool Exists(std::string_view key) const { return db_.Has(table_, key); }

    // The stored value, or nothing when the key is missing. A value that is
    // damaged or of another type also gives nothing, with a line on the error
    // channel. Reading never creates a key.
    template <typename T>
    [[nodiscard]] std::optional<T> TryLoad(std::string_view key) const {
        std::optional<Json> stored = ReadJson(key);
        if (!stored) return std::nullopt;
        T value{};
        bool ok = false;
        try {
            ok = Codec<T>::Decode(*stored, value);
        } catch (const std::exception& e) {  // a record serialiser of the game may throw
            ReportUnreadable(key, e.what());
            return std::nullopt;
        }
        if (!ok) {
            ReportUnreadable(key, "holds another type or a damaged value");
            return std::nullopt;
        }
        return value;
    }

    template <typename T>
    [[nodiscard]] T Load(std::string_view key, const T& fallback) const {
        std::optional<T> value = TryLoad<T>(key);
        return value ? std::move(*value) : fallback;
    }
    [[nodiscard]] std::string Load(std::string_view key, const char* fallback) const {
        return Load<std::string>(key, std::string(fallback));
    }

    // Replaces what the key held, in one committed transaction. A value with
    // no stored form is refused with a report, leaving the old value.
    template <typename T>
    bool Save(std::string_view key, const T& value) {
        Json encoded;
        try {
            encoded = Codec<T>::Encode(value);
        } catch (const std::exception& e) {
            ReportUnsaveable(key, e.what());
            return false;
        }
        return WriteJson(key, encoded);
    }
    bool Save(std::string_view key, const char* value) { return Save(key, std::string(value)); }
    bool Save(std::string_view key, std::string_view value) { return Save(key, std::string(value)); }

    bool Delete(std::string_view key) { return db_.Remove(table_, key); }
    bool DeleteAll() { return db_.RemoveAll(table_); }
    [[nodiscard]] std::vector<std::string> Keys() const { return db_.Keys(table_); }

    [[nodiscard]] Database& Db() const { return db_; }

private:
    [[nodiscard]] std::optional<Json> ReadJson(std::string_view key) const;
    bool WriteJson(std::string_view key, const Json& value);
    void ReportUnreadable(std::string_view key, std::string_view why) const;
    void ReportUnsaveable(std::string_view key, std::string_view why) const;

    Database& db_;
    Table table_;
};

}  // namespace save
