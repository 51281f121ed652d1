// The save store of a run: one file holding the saved values and the player
// preferences, and where that file lives.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/save/Database.h"
#include "platform/save/PlayerPrefs.h"
#include "platform/save/SaveFile.h"

namespace save {

inline constexpr const char* kSaveFileName = "save.db";

class Storage {
public:
    [[nodiscard]] static std::unique_ptr<Storage> Open(const std::filesystem::path& file);
    [[nodiscard]] static std::unique_ptr<Storage> OpenInMemory();

    [[nodiscard]] SaveFile& Values() { return values_; }
    [[nodiscard]] PlayerPrefs& Prefs() { return prefs_; }
    [[nodiscard]] Database& Db() { return *db_; }

private:
    explicit Storage(std::unique_ptr<Database> db) : db_(std::move(db)), values_(*db_), prefs_(*db_) {}

    std::unique_ptr<Database> db_;
    SaveFile values_;
    PlayerPrefs prefs_;
};

// The device's persistent data folder ($XDG_DATA_HOME/tank-arena, else
// ~/.local/share/tank-arena, or --data-dir: core::CurrentDevice()); SetDataFolder
// overrides it for this module alone.
[[nodiscard]] std::filesystem::path DataFolder();
// Also closes the shared store, so its next use opens the file in the new folder.
void SetDataFolder(std::filesystem::path folder);
void ResetDataFolder();

// The run's store, <data folder>/save.db, opened on first use.
[[nodiscard]] Storage& Shared();
void CloseShared();

}  // namespace save
