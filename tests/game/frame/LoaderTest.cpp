// Bundle loaders: keys, dependencies, the cache, retries, head paths, the
// download folder, and the bundles the build ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/frame/AssetbundleLoader.h"
#include "game/frame/SimpleLoader.h"
#include "game/frame/VersionMgr.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Template.h"
#include "platform/crypto/TextFile.h"
#include "platform/render/Image.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Builds small bundles in a temporary folder and loads them through SimpleLoader and
// AssetbundleLoader, checking which file was used, what was cached and how often the disk was
// read. A request goes through the manifest to the dependencies and then to the bundle itself, and
// the version file decides between the shipped and the download folder. The loader's paths,
// manifest and cache are static, so the fixture resets them before and after each test and then
// points them at its own folder.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real picture from the generated assets, so the sprite bundles hold bytes that decode to an
// image with a size.
const fs::path kHeadPng = fs::path(TANK_GENERATED_DIR) / "resources/UI/head/10001.png";

class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        AssetbundleLoader::ResetForTests();
        AssetbundleLoader::ROOT_PATH = (dir.path() / "Android").string();
        AssetbundleLoader::Download_Path = (dir.path() / "download").string();
        VersionMgr::instance()._lastVersionFile.reset();
        core::ErrorChannel::SetSink([this](std::string_view l) { errors.emplace_back(l); });
    }
    // The error sink captures this fixture, so it is taken off before the error list it writes to
    // is destroyed.
    ~LoaderTest() override {
        core::ErrorChannel::ResetSink();
        VersionMgr::instance()._lastVersionFile.reset();
        AssetbundleLoader::ResetForTests();
    }

    // Writes a one-asset bundle in the shipped format under `folder`.
    void WriteBundle(const std::string& folder, const std::string& name, const std::string& asset,
                     const std::string& type, const std::string& bytes) const {
        nlohmann::json header = {{"format", "tank-bundle/1"},
                                 {"name", name},
                                 {"assets", {{{"name", asset}, {"type", type}, {"size", bytes.size()}}}}};
        // A bundle is one line of JSON, a newline, then the raw bytes; the size in the header
        // counts only what follows the newline.
        crypto::WriteBinaryFile(dir.path() / folder / name, header.dump() + "\n" + bytes);
    }
    // The manifest is a bundle too, with a single asset holding the dependency lists as JSON. An
    // empty object gives a manifest that exists but names no bundles, which is different from
    // having none.
    void WriteManifest(const nlohmann::json& bundles, const std::string& folder = "Android") const {
        WriteBundle(folder, "StreamingAssets", "AssetBundleManifest", "manifest",
                    nlohmann::json{{"bundles", bundles}}.dump());
    }
    void ListInVersionFile(const std::string& path) const {
        auto& file = VersionMgr::instance()._lastVersionFile;
        // Made on the first call and kept for later ones, so several paths can be listed in one
        // test.
        if (!file) file = std::make_shared<VersionFileModel>();
        file->Set(path, VersionFileInfo("", "1"));
    }

    testing_support::TempDir dir;
    std::vector<std::string> errors;
};

TEST_F(LoaderTest, BundlesAreKeyedByLowerCasePathAndLoadedOnce) {
    WriteManifest({{"ui/resources/tankicon/2005.png", {{"dependencies", nlohmann::json::array()}}}});
    // The bundle's file name is in lower case, while the asset named inside it keeps its capitals.
    WriteBundle("Android", "ui/resources/tankicon/2005.png", "Assets/UI/Resources/TankICON/2005.png", "sprite",
                ReadBytes(kHeadPng));
    auto icon = SimpleLoader::LoadTankIcon("2005");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->width(), 0);
    EXPECT_TRUE(AssetbundleLoader::_assetbundleDic.contains("ui/resources/tankicon/2005.png"));

    const long long opens = AssetbundleLoader::FileOpens();
    EXPECT_NE(SimpleLoader::LoadTankIcon("2005"), nullptr);
    EXPECT_EQ(AssetbundleLoader::FileOpens(), opens);  // neither the manifest nor the bundle is read again
}

TEST_F(LoaderTest, DependenciesLoadFirstAndOnce) {
    // A needs B and C, and B needs C too, so C can be reached by two ways.
    WriteManifest({{"prefab/a.prefab", {{"dependencies", {"dep/b", "dep/c"}}}},
                   {"dep/b", {{"dependencies", {"dep/c"}}}},
                   {"dep/c", {{"dependencies", nlohmann::json::array()}}}});
    WriteBundle("Android", "prefab/a.prefab", "Assets/prefab/A.prefab", "template", R"({"name": "skillTip"})");
    WriteBundle("Android", "dep/b", "Assets/dep/b", "text", "b");
    WriteBundle("Android", "dep/c", "Assets/dep/c", "text", "c");

    AssetbundleLoader::LoadManifest();
    ASSERT_NE(AssetbundleLoader::_manifest, nullptr);
    // C stands before B because B needs it, and it is listed once although both A and B name it.
    EXPECT_EQ(AssetbundleLoader::_manifest->GetAllDependencies("prefab/a.prefab"),
              (std::vector<std::string>{"dep/c", "dep/b"}));

    // The manifest has been read by now, so the count that follows covers bundles only.
    const long long opens = AssetbundleLoader::FileOpens();
    auto tpl = SimpleLoader::LoadTemplate("A");  // capitals in the request: the manifest is asked in lower case
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->root().name, "skillTip");
    // Three opens are A, B and C; a fourth would mean that C was read once for A and again for B.
    EXPECT_EQ(AssetbundleLoader::FileOpens(), opens + 3);
    EXPECT_TRUE(AssetbundleLoader::_assetbundleDic.at("dep/c"));
    EXPECT_TRUE(AssetbundleLoader::_assetbundleDic.at("dep/b"));
}

TEST_F(LoaderTest, AFailedLoadIsKeptAndTriedAgain) {
    WriteManifest(nlohmann::json::object());
    EXPECT_EQ(SimpleLoader::LoadFlag("cn"), nullptr);
    EXPECT_TRUE(AssetbundleLoader::_assetbundleDic.contains("ui/resources/flag/cn.png"));
    // The key is present with a null value: the cache remembers the attempt, but a null entry does
    // not stop the next request from trying the disk.
    EXPECT_EQ(AssetbundleLoader::_assetbundleDic.at("ui/resources/flag/cn.png"), nullptr);
    ASSERT_FALSE(errors.empty());
    // The error line is the path as it was asked for, with its capitals, not the lower-case key.
    EXPECT_EQ(errors.back(), "UI/Resources/flag/cn.png");

    WriteBundle("Android", "ui/resources/flag/cn.png", "Assets/UI/Resources/flag/cn.png", "sprite",
                ReadBytes(kHeadPng));
    // The same request now succeeds, with no reset of the cache in between.
    EXPECT_NE(SimpleLoader::LoadFlag("cn"), nullptr);
}

TEST_F(LoaderTest, NoManifestMeansNoBundles) {
    // The bundle is in place, so the null result below can only come from the missing manifest.
    WriteBundle("Android", "ui/resources/flag/cn.png", "Assets/UI/Resources/flag/cn.png", "sprite",
                ReadBytes(kHeadPng));
    EXPECT_EQ(SimpleLoader::LoadFlag("cn"), nullptr);
    EXPECT_EQ(AssetbundleLoader::_manifest, nullptr);
}

TEST_F(LoaderTest, HeadPathsWithAndWithoutTheFolderLoadTheSamePicture) {
    WriteManifest(nlohmann::json::object());
    WriteBundle("Android", "ui/resources/ui/head/10001.png", "Assets/ui/resources/ui/head/10001.png", "sprite",
                ReadBytes(kHeadPng));
    // Both spellings must lead to the one bundle written above, since there is no other head in
    // the folder.
    auto withFolder = SimpleLoader::LoadHead("UI/head/10001");
    auto bare = SimpleLoader::LoadHead("10001");
    ASSERT_NE(withFolder, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(withFolder->width(), bare->width());
}

TEST_F(LoaderTest, DownloadFolderOnlyForWhatTheVersionFileLists) {
    WriteManifest(nlohmann::json::object());
    WriteBundle("Android", "texts/a", "Assets/texts/a", "text", "shipped");
    WriteBundle("download", "texts/a", "Assets/texts/a", "text", "downloaded");
    WriteBundle("Android", "texts/b", "Assets/texts/b", "text", "shipped");
    WriteBundle("download", "texts/b", "Assets/texts/b", "text", "downloaded");
    // Both texts have a copy in the download folder, but only the first is listed; the second must
    // still come from the shipped folder.
    ListInVersionFile("texts/a");
    EXPECT_EQ(*AssetbundleLoader::LoadRes<std::string>("texts/a"), "downloaded");
    EXPECT_EQ(*AssetbundleLoader::LoadRes<std::string>("texts/b"), "shipped");
}

TEST_F(LoaderTest, PrefabSuffixIsRewrittenInTheFileName) {
    WriteManifest(nlohmann::json::object());
    // The file is written without the underscore while the request keeps it. The rewrite touches
    // only the file name: the cache key stays as it was asked for.
    WriteBundle("Android", "ui/tipprefab", "Assets/ui/tip_prefab", "text", "tip");
    auto text = AssetbundleLoader::LoadRes<std::string>("ui/tip_prefab");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "tip");
    EXPECT_TRUE(AssetbundleLoader::_assetbundleDic.contains("ui/tip_prefab"));
}

TEST_F(LoaderTest, DamagedBundlesAndUnsafePathsGiveNothing) {
    WriteManifest(nlohmann::json::object());
    crypto::WriteBinaryFile(
        dir.path() / "Android/texts/short",
        R"({"format":"tank-bundle/1","assets":[{"name":"Assets/texts/short","type":"text","size":99}]})"
        "\nab");
    // The header promises 99 bytes and only the two of "ab" follow, so the asset is refused and
    // not returned cut short.
    EXPECT_EQ(AssetbundleLoader::LoadRes<std::string>("texts/short"), nullptr);
    EXPECT_EQ(AssetbundleLoader::LoadRes<std::string>("../outside"), nullptr);
    EXPECT_EQ(AssetbundleLoader::LoadRes<std::string>("/etc/passwd"), nullptr);
}

TEST_F(LoaderTest, TextsComeFromTheShippedFolderUnlessListed) {
    // Texts are plain files: no bundle header is written here, and no manifest either.
    crypto::WriteTextFile(dir.path() / "Android/notes.txt", "shipped");
    crypto::WriteTextFile(dir.path() / "download/notes.txt", "downloaded");
    EXPECT_EQ(SimpleLoader::LoadText("notes.txt"), "shipped");
    ListInVersionFile("notes.txt");
    EXPECT_EQ(SimpleLoader::LoadText("notes.txt"), "downloaded");
    // A missing text gives an empty optional, which a caller can tell from a text of no length.
    EXPECT_EQ(SimpleLoader::LoadText("missing.txt"), std::nullopt);
}

TEST_F(LoaderTest, TheBuildShipsHeadBundlesWithAManifest) {
    // The path must change before the first load, because a manifest once read is kept.
    AssetbundleLoader::ROOT_PATH = (fs::path(TANK_GENERATED_DIR) / "StreamingAssets/Android").string();
    auto head = SimpleLoader::LoadHead("UI/head/10001");
    ASSERT_NE(head, nullptr);
    EXPECT_GT(head->width(), 0);
    ASSERT_NE(AssetbundleLoader::_manifest, nullptr);
    EXPECT_TRUE(AssetbundleLoader::_manifest->dependencies.contains("ui/resources/ui/head/10001.png"));
}

}  // namespace
