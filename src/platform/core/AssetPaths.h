// Where assets live on disk, and the guard that keeps resource paths inside them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// True for a relative path that stays inside its root: not empty, no NUL, no
// backslash, not absolute, and no "." or ".." segment.
[[nodiscard]] bool IsSafeRelativePath(std::string_view path);

// Roots searched in order: the shipped assets, then what the build generated.
// TANK_ASSETS_DIR and TANK_GENERATED_DIR in the environment override them.
[[nodiscard]] const std::vector<std::filesystem::path>& AssetRoots();
// The two folders this build was configured with.
[[nodiscard]] const char* BuiltAssetsDir();
[[nodiscard]] const char* BuiltGeneratedDir();
void SetAssetRoots(std::vector<std::filesystem::path> roots);  // tests

// The first existing file for relPath under the roots. Refused paths are
// reported on the error channel and yield nothing.
[[nodiscard]] std::optional<std::filesystem::path> FindAsset(std::string_view relPath);
[[nodiscard]] std::optional<std::string> ReadAssetText(std::string_view relPath);

[[nodiscard]] std::optional<std::string> ReadFileText(const std::filesystem::path& file);

// The file of a resource: "resources/<path><suffix>" under the roots. On failure sets
// `error` ("refused resource path ..." or "<what> not found: ...").
struct ResourceFile {
    std::string relative;  ///< "resources/<path><suffix>", for error texts
    std::filesystem::path file;
};
[[nodiscard]] std::optional<ResourceFile> FindResourceFile(std::string_view path, std::string_view suffix,
                                                           std::string_view what, std::string& error);

}  // namespace core

// The build's folders by their old names, for tests and tools. The paths are compiled into one
// file only, so no other compile line depends on where the checkout lies (and a compiler cache
// serves every checkout alike).
#define TANK_ASSETS_DIR (::core::BuiltAssetsDir())
#define TANK_GENERATED_DIR (::core::BuiltGeneratedDir())
