// Resource bundles and their manifest.
#include "game/frame/AssetbundleLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "game/frame/VersionMgr.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Device.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Image.h"

std::string AssetbundleLoader::ROOT_PATH;
std::string AssetbundleLoader::Download_Path;
std::shared_ptr<AssetBundleManifest> AssetbundleLoader::_manifest;
std::unordered_map<std::string, std::shared_ptr<AssetBundle>> AssetbundleLoader::_assetbundleDic;

namespace {

constexpr const char* kFormat = "tank-bundle/1";
long long fileOpens = 0;

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 can be as plain char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The search resumes behind the inserted text, so a replacement is never scanned again. The text
// to replace must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::shared_ptr<render::Sprite> DecodeSprite(const std::string& name, const std::string& bytes) {
    // SDL reads straight from this memory without copying it, so the bytes must stay alive until
    // the decode below is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream itself, on failure too, so it is not freed here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        core::ErrorChannel::Report(core::Str("cannot decode the picture \"", name, "\": ", IMG_GetError()));
        return nullptr;
    }
    // Brings every picture format to one layout, bytes in the order R, G, B, A, whatever the file
    // held.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    auto sprite = std::make_shared<render::Sprite>();
    sprite->path = name;
    sprite->image = std::make_shared<render::Image>(rgba);
    return sprite;
}

}  // namespace

// A bundle is one line of JSON, a newline, then the assets' bytes back to back in header order
// without separators. With the newline at offset 99 and sizes 10 and 5, the first asset takes
// bytes 100 to 109 and the second 110 to 114. Failure returns null with the reason in the error
// text and reports nothing itself.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = core::Str("no bundle at ", file.string());
        return nullptr;
    }
    ++fileOpens;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t newline = content.find('\n');
    if (newline == std::string::npos) {
        error = core::Str("not a bundle: ", file.string());
        return nullptr;
    }
    // Unparsable text becomes a null value, which the object test below turns into the ordinary
    // "not a bundle" error.
    nlohmann::json header =
        core::ParseJson(std::string_view(content).substr(0, newline)).tree.value_or(nlohmann::json());
    if (!header.is_object() || header.value("format", "") != kFormat || !header["assets"].is_array()) {
        error = core::Str("not a bundle: ", file.string());
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name = header.value("name", "");
    size_t at = newline + 1;
    for (const auto& a : header["assets"]) {
        if (!a.is_object() || !a["name"].is_string() || !a["type"].is_string() || !a["size"].is_number_unsigned()) {
            error = core::Str("damaged bundle header: ", file.string());
            return nullptr;
        }
        const size_t size = a["size"].get<size_t>();
        // The offset never passes the end of the content, so the subtraction cannot wrap; adding
        // the size to the offset instead could overflow on a huge size.
        if (size > content.size() - at) {
            error = core::Str("truncated bundle: ", file.string());
            return nullptr;
        }
        bundle->assets.push_back(
            {a["name"].get<std::string>(), a["type"].get<std::string>(), content.substr(at, size)});
        at += size;
    }
    return bundle;
}

// The first asset of that name wins. The pointer leads into the bundle's own list and is good only
// while the bundle lives and the list is unchanged.
const AssetBundle::Asset* AssetBundle::Find(std::string_view assetName) const {
    for (const Asset& a : assets)
        if (a.name == assetName) return &a;
    return nullptr;
}

template <>
std::shared_ptr<render::Sprite> AssetBundle::LoadAsset<render::Sprite>(std::string_view assetName) {
    // A missing name or another type gives null quietly, while a picture that fails to decode is
    // reported. Each call decodes again and returns a new sprite.
    const Asset* a = Find(assetName);
    if (!a || a->type != "sprite") return nullptr;
    return DecodeSprite(a->name, a->bytes);
}

template <>
std::shared_ptr<core::TemplateAsset> AssetBundle::LoadAsset<core::TemplateAsset>(std::string_view assetName) {
    const Asset* a = Find(assetName);
    if (!a || a->type != "template") return nullptr;
    std::string error;
    auto asset = core::TemplateAsset::Parse(a->name, a->bytes, error);
    if (!asset) core::ErrorChannel::Report(error);
    return asset;
}

template <>
std::shared_ptr<std::string> AssetBundle::LoadAsset<std::string>(std::string_view assetName) {
    const Asset* a = Find(assetName);
    // The manifest type is accepted as text because LoadManifest reads the manifest through this
    // function.
    if (!a || (a->type != "text" && a->type != "manifest")) return nullptr;
    return std::make_shared<std::string>(a->bytes);
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text, std::string& error) {
    nlohmann::json j = core::ParseJson(text).tree.value_or(nlohmann::json());
    if (!j.is_object() || !j["bundles"].is_object()) {
        error = "not a bundle manifest";
        return nullptr;
    }
    auto manifest = std::make_shared<AssetBundleManifest>();
    for (const auto& [name, info] : j["bundles"].items()) {
        // Creates the entry even when the bundle turns out to have no dependencies, so every
        // listed bundle is a key.
        std::vector<std::string>& deps = manifest->dependencies[name];
        if (!info.is_object() || !info.contains("dependencies")) continue;
        for (const auto& d : info["dependencies"])
            if (d.is_string()) deps.push_back(d.get<std::string>());
    }
    return manifest;
}

// If A needs B and C, and B needs C, the result for A is C, B: C is listed once and before B,
// which needs it. The bundle asked for is marked as seen from the start, so it never appears in
// its own list, even in a cycle.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> out;
    std::set<std::string> seen{bundle};
    // Depth first, a dependency after its own dependencies; cycles end at a bundle already seen.
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        auto it = dependencies.find(name);
        if (it == dependencies.end()) return;
        for (const std::string& dep : it->second) {
            if (!seen.insert(dep).second) continue;
            visit(dep);
            out.push_back(dep);
        }
    };
    visit(bundle);
    return out;
}

// Fills in only empty paths, so a value set earlier is kept.
void AssetbundleLoader::EnsurePaths() {
    if (ROOT_PATH.empty()) ROOT_PATH = (core::CurrentDevice().StreamingAssetsPath() / "Android").string();
    if (Download_Path.empty()) Download_Path = DownloadConfig::downLoadPath().string();
}

std::filesystem::path AssetbundleLoader::BundleFile(const std::string& key) {
    EnsurePaths();
    // Asked with the key as given, before the rename below. A key such as "ui/main_prefab" is
    // looked up under that name but read from the file "ui/mainprefab".
    const bool downloaded = VersionMgr::instance().CheckFileIsInVersionFile(key);
    std::string relative = key;
    ReplaceAll(relative, "_prefab", "prefab");
    return std::filesystem::path(downloaded ? Download_Path : ROOT_PATH) / relative;
}

void AssetbundleLoader::LoadManifest() {
    std::filesystem::path file = BundleFile("StreamingAssets");
    std::string error;
    // Dropped before loading, so a failed reload leaves no old manifest in use and the next
    // dependency load tries again.
    _manifest.reset();
    if (auto bundle = AssetBundle::LoadFromFile(file, error)) {
        if (auto text = bundle->LoadAsset<std::string>("AssetBundleManifest")) {
            _manifest = AssetBundleManifest::Parse(*text, error);
        } else {
            error = "the manifest bundle holds no AssetBundleManifest";
        }
    }
    if (!_manifest) core::ErrorChannel::Report(core::Str("bundle manifest not loaded: ", error));
    core::Logger::Info("Load Manifest Finished");
}

// Loads the dependencies first, then the bundle itself. A dependency that fails is reported but
// does not stop the rest; without a manifest nothing is loaded and the result is null.
std::shared_ptr<AssetBundle> AssetbundleLoader::LoadAssetBundleDependcy(const std::string& path) {
    if (!_manifest) LoadManifest();
    if (!_manifest) return nullptr;
    // Bundles are named in lower case, so the question is asked in lower case too:
    // asked as written, a path with capitals would find no dependencies at all.
    for (const std::string& dep : _manifest->GetAllDependencies(Lower(path))) LoadAssetBundle(dep);
    return LoadAssetBundle(path);
}

std::shared_ptr<AssetBundle> AssetbundleLoader::LoadAssetBundle(const std::string& path) {
    const std::string key = Lower(path);
    auto it = _assetbundleDic.find(key);
    // Only a loaded bundle counts as a hit. A failed load leaves a null entry, so the next request
    // goes back to the file.
    if (it != _assetbundleDic.end() && it->second) return it->second;
    // Checked before the key becomes part of a file path; a refused path leaves no entry in the
    // dictionary.
    if (!core::IsSafeRelativePath(key)) {
        core::ErrorChannel::Report(core::Str("refused bundle path \"", path, "\""));
        return nullptr;
    }
    std::string error;
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(BundleFile(key), error);
    if (!bundle) core::ErrorChannel::Report(error);
    // The dictionary shares ownership, so a loaded bundle stays in memory after its callers let go
    // of it.
    _assetbundleDic[key] = bundle;
    return bundle;
}

long long AssetbundleLoader::FileOpens() {
    return fileOpens;
}

// The paths are worked out again on next use. The count of file opens is not reset, so it has to
// be compared as a difference.
void AssetbundleLoader::ResetForTests() {
    ROOT_PATH.clear();
    Download_Path.clear();
    _manifest.reset();
    _assetbundleDic.clear();
}
