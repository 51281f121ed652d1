// Data folder resolution and the run's shared store.
#include "platform/save/Storage.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace save {
namespace {

std::optional<std::filesystem::path>& FolderOverride() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::unique_ptr<Storage>& SharedSlot() {
    static std::unique_ptr<Storage> storage;
    return storage;
}

std::filesystem::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::unique_ptr<Storage> Storage::Open(const std::filesystem::path& file) {
    return std::unique_ptr<Storage>(new Storage(Database::Open(file)));
}

std::unique_ptr<Storage> Storage::OpenInMemory() {
    return std::unique_ptr<Storage>(new Storage(Database::OpenInMemory()));
}

std::filesystem::path DataFolder() {
    if (FolderOverride()) return *FolderOverride();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base = xdg;
        if (base.is_absolute()) return base / kGameFolderName;
    }
    return Home() / ".local" / "share" / kGameFolderName;
}

void SetDataFolder(std::filesystem::path folder) {
    FolderOverride() = std::move(folder);
    CloseShared();
}

void ResetDataFolder() {
    FolderOverride().reset();
    CloseShared();
}

Storage& Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = Storage::Open(DataFolder() / kSaveFileName);
    return *slot;
}

void CloseShared() {
    SharedSlot().reset();
}

}  // namespace save
