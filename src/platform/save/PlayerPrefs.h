// The engine's player preferences: ints, floats and texts by key, in the
// preferences table of the save file.
#pragma once

#include <string>
#include <string_view>

#include "platform/save/SaveFile.h"

namespace save {

// Every Set is committed at once, so Save() has nothing left to write; it is
// kept for the callers that flush after setting and only trims the log.
// A key read as another type than it holds gives the default, with a report.
class PlayerPrefs {
public:
    explicit PlayerPrefs(Database& db) : store_(db, Table::Preferences) {}

    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const { return store_.Load<int>(key, fallback); }
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const {
        return store_.Load<float>(key, fallback);
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const {
        return store_.Load<std::string>(key, std::string(fallback));
    }
    void SetInt(std::string_view key, int value) { store_.Save(key, value); }
    void SetFloat(std::string_view key, float value) { store_.Save(key, value); }
    void SetString(std::string_view key, std::string_view value) { store_.Save(key, value); }

    [[nodiscard]] bool HasKey(std::string_view key) const { return store_.Exists(key); }
    void DeleteKey(std::string_view key) { store_.Delete(key); }
    void DeleteAll() { store_.DeleteAll(); }
    void Save() { store_.Db().Checkpoint(); }

private:
    SaveFile store_;
};

}  // namespace save
