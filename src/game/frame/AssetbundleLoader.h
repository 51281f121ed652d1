// Resource bundles: one resource per bundle, named after its path in lower case,
// shipped under the streaming-assets folder "Android" or downloaded newer copies.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {
class TemplateAsset;
}
namespace render {
class Sprite;
}

// A loaded bundle file: a one-line JSON header naming its assets, then their bytes.
class AssetBundle {
public:
    struct Asset {
        std::string name;  ///< "Assets/<path as requested>"
        std::string type;  ///< sprite, template, text or manifest
        std::string bytes;
    };
    // Null, with `error` set, when the file cannot be read or is not a bundle.
    [[nodiscard]] static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file,
                                                                   std::string& error);

    // The named asset as T (render::Sprite, core::TemplateAsset, std::string); null
    // when there is none of that name and type or it does not decode.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> LoadAsset(std::string_view name);
    [[nodiscard]] const Asset* Find(std::string_view name) const;

    std::string name;
    std::vector<Asset> assets;
};

template <>
std::shared_ptr<render::Sprite> AssetBundle::LoadAsset<render::Sprite>(std::string_view name);
template <>
std::shared_ptr<core::TemplateAsset> AssetBundle::LoadAsset<core::TemplateAsset>(std::string_view name);
template <>
std::shared_ptr<std::string> AssetBundle::LoadAsset<std::string>(std::string_view name);

// Which bundles each bundle needs loaded first.
class AssetBundleManifest {
public:
    // Null, with `error` set, when the text is not a manifest.
    [[nodiscard]] static std::shared_ptr<AssetBundleManifest> Parse(std::string_view text, std::string& error);
    // Every bundle `bundle` needs, directly or through others: each once, a dependency
    // before whatever needs it.
    [[nodiscard]] std::vector<std::string> GetAllDependencies(const std::string& bundle) const;

    std::map<std::string, std::vector<std::string>> dependencies;  ///< direct ones, by bundle name
};

class AssetbundleLoader {
public:
    AssetbundleLoader() = delete;

    static constexpr const char* MANIFEST_SUFFIX = ".manifest";  ///< not used

    // The shipped bundles (streaming assets + "/Android") and the download folder;
    // set on first use, tests may point them elsewhere.
    static std::string ROOT_PATH;
    static std::string Download_Path;

    static std::shared_ptr<AssetBundleManifest> _manifest;
    // Loaded bundles by lower-case name; a failed load stays as an empty entry and is
    // tried again at the next request.
    static std::unordered_map<std::string, std::shared_ptr<AssetBundle>> _assetbundleDic;

    // The bundle of `path` with its dependencies, then its asset "Assets/" + path.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> LoadRes(const std::string& path) {
        std::shared_ptr<AssetBundle> bundle = LoadAssetBundleDependcy(path);
        return bundle ? bundle->LoadAsset<T>("Assets/" + path) : nullptr;
    }
    static std::shared_ptr<AssetBundle> LoadAssetBundleDependcy(const std::string& path);
    static void LoadManifest();
    static std::shared_ptr<AssetBundle> LoadAssetBundle(const std::string& path);

    // Where the bundle of `key` (lower case) is read from.
    [[nodiscard]] static std::filesystem::path BundleFile(const std::string& key);
    // Bundle files opened so far, for tests.
    [[nodiscard]] static long long FileOpens();
    // Forgets the manifest, the loaded bundles and the folders.
    static void ResetForTests();
    // Sets the folders that are still unset.
    static void EnsurePaths();
};
