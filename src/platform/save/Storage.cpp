// Data folder resolution and the run's shared store.
#include "platform/save/Storage.h"

#include <optional>

#include "platform/core/Device.h"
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

}  // namespace

std::unique_ptr<Storage> Storage::Open(const std::filesystem::path& file) {
    return std::unique_ptr<Storage>(new Storage(Database::Open(file)));
}

std::unique_ptr<Storage> Storage::OpenInMemory() {
    return std::unique_ptr<Storage>(new Storage(Database::OpenInMemory()));
}

std::filesystem::path DataFolder() {
    if (FolderOverride()) return *FolderOverride();
    // One rule for the whole program: the device owns it, and the host sets
    // --data-dir there.
    return core::CurrentDevice().PersistentDataPath();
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
