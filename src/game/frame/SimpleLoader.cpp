// Bundle-packed pictures, templates and texts.
#include "game/frame/SimpleLoader.h"

#include "game/frame/VersionMgr.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Template.h"
#include "platform/crypto/TextFile.h"
#include "platform/render/Image.h"

namespace {

// The full path serves both as the load key and as the reported text. A failed load still returns
// null, so callers must check the result.
template <typename T>
std::shared_ptr<T> LoadOrReport(const std::string& full) {
    std::shared_ptr<T> asset = AssetbundleLoader::LoadRes<T>(full);
    if (!asset) core::ErrorChannel::Report(full);
    return asset;
}

}  // namespace

std::shared_ptr<render::Sprite> SimpleLoader::LoadTankIcon(const std::string& path) {
    return LoadOrReport<render::Sprite>("UI/Resources/TankICON/" + path + ".png");
}

std::shared_ptr<render::Sprite> SimpleLoader::LoadFlag(const std::string& path) {
    return LoadOrReport<render::Sprite>("UI/Resources/flag/" + path + ".png");
}

std::shared_ptr<render::Sprite> SimpleLoader::LoadHead(const std::string& path) {
    std::string id = path;
    const std::string prefix = "UI/head/";
    // Searching again from the erased position also removes repeats: "UI/head/UI/head/7" becomes
    // "7". The match is case-sensitive, so "ui/head/7" keeps its folder.
    for (size_t at = id.find(prefix); at != std::string::npos; at = id.find(prefix, at)) id.erase(at, prefix.size());
    return LoadOrReport<render::Sprite>("ui/resources/ui/head/" + id + ".png");
}

std::shared_ptr<core::TemplateAsset> SimpleLoader::LoadTemplate(const std::string& path) {
    return LoadOrReport<core::TemplateAsset>("prefab/" + path + ".prefab");
}

core::GameObject* SimpleLoader::InstantiateTemplate(const std::string& path, const std::string& suffix) {
    // The suffix lands before the extension: "tip" with "_a" loads "prefab/tip_a.prefab". A
    // failure has already been reported by the time null is returned.
    std::shared_ptr<core::TemplateAsset> asset = LoadTemplate(path + suffix);
    return asset ? core::Instantiate(*asset) : nullptr;
}

std::optional<std::string> SimpleLoader::LoadText(const std::string& path) {
    AssetbundleLoader::EnsurePaths();
    const bool downloaded = VersionMgr::instance().CheckFileIsInVersionFile(path);
    const std::string root = downloaded ? AssetbundleLoader::Download_Path : AssetbundleLoader::ROOT_PATH;
    const std::string full = root + "/" + path;
    std::optional<std::string> text;
    // A path that fails this check is never read and ends like a missing file, with the same log
    // line and an empty result.
    if (core::IsSafeRelativePath(path)) text = crypto::ReadTextFile(full);
    if (!text) core::Logger::Error(full + " not exist");
    return text;
}
