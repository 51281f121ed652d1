// Asset roots and the resource-path guard.
#include "platform/core/AssetPaths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace core {
namespace {

// Turns relative resource names into files on disk by trying a list of root folders in order. The
// list is built once, on first use, so environment changes after that have no effect;
// SetAssetRoots replaces it whole, and AssetRoots refers to the same list. ReadAssetText and
// FindResourceFile both go through FindAsset, which checks a name before joining it to a root.
std::vector<std::filesystem::path> DefaultRoots() {
    std::vector<std::filesystem::path> roots;
    const char* assets = std::getenv("TANK_ASSETS_DIR");
    const char* generated = std::getenv("TANK_GENERATED_DIR");
    roots.emplace_back(assets && *assets ? assets : BuiltAssetsDir());
    roots.emplace_back(generated && *generated ? generated : BuiltGeneratedDir());
    return roots;
}

std::vector<std::filesystem::path>& Roots() {
    static std::vector<std::filesystem::path> roots = DefaultRoots();
    return roots;
}

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty()) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    if (path.find('\\') != std::string_view::npos) return false;
    if (path.front() == '/') return false;
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash yields one last empty segment and is
    // refused: for "a/", start reaches 2, the size, and the segment there is empty.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

const std::vector<std::filesystem::path>& AssetRoots() {
    return Roots();
}

const char* BuiltAssetsDir() {
    return TANK_BUILT_ASSETS_DIR;
}
const char* BuiltGeneratedDir() {
    return TANK_BUILT_GENERATED_DIR;
}

void SetAssetRoots(std::vector<std::filesystem::path> roots) {
    Roots() = std::move(roots);
}

std::optional<std::filesystem::path> FindAsset(std::string_view relPath) {
    if (!IsSafeRelativePath(relPath)) {
        ErrorChannel::Report(Str("refused resource path outside the asset roots: \"", relPath, "\""));
        return std::nullopt;
    }
    // The order decides: a file in an earlier root hides one of the same relative name in a later
    // root.
    for (const auto& root : Roots()) {
        std::filesystem::path candidate = root / std::filesystem::path(std::string(relPath));
        std::error_code ec;
        // With the error code, a root that is missing or can't be read counts as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file gives an empty string, not nullopt; only a failed open gives nullopt.
    out << in.rdbuf();
    return out.str();
}

std::optional<ResourceFile> FindResourceFile(std::string_view path, std::string_view suffix, std::string_view what,
                                             std::string& error) {
    // The bare path is checked before it is joined, since the joined name can hide a bad one: an
    // empty path with suffix ".x" would become "resources/.x", which FindAsset accepts.
    if (!IsSafeRelativePath(path)) {
        error = Str("refused resource path \"", path, "\"");
        return std::nullopt;
    }
    ResourceFile found;
    found.relative = Str("resources/", path, suffix);
    auto file = FindAsset(found.relative);
    if (!file) {
        error = Str(what, " not found: \"", path, "\"");
        return std::nullopt;
    }
    found.file = std::move(*file);
    return found;
}

std::optional<std::string> ReadAssetText(std::string_view relPath) {
    auto file = FindAsset(relPath);
    if (!file) return std::nullopt;
    return ReadFileText(*file);
}

}  // namespace core
