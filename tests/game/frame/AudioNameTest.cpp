// Every sound name has its own generated clip (names that differ only in case
// are different files and different sounds); the shipped package names only clips that load.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/frame/AudioName.h"
#include "game/frame/AudioTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"

namespace {

// Walks the AudioName values from 0 up to kAudioNameCount and checks that each text is unique, has
// a wav file of that exact name and loads as a clip. The shipped-package test then goes the other
// way: it instantiates the SoundManager template and loads the clip paths its groups and playlists
// list. Both point the asset roots at the real asset folders and empty the resource cache at the
// end.
TEST(AudioNameTest, EveryValueHasADistinctNameAndAGeneratedClip) {
    core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
    audio::RegisterClipLoader();
    std::set<std::string> seen;
    for (int i = 0; i < kAudioNameCount; ++i) {
        const std::string name(AudioNameText(static_cast<AudioName>(i)));
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_TRUE(seen.insert(name).second) << name;
        const auto file = core::FindAsset("resources/Audio/" + name + ".wav");
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->filename().string(), name + ".wav");  // the exact case, not a look-alike
        auto clip = core::Resources::Load<audio::AudioClip>("Audio/" + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.05f) << name;
    }
    EXPECT_EQ(AudioNameText(AudioName::ZombieModegameplay), "ZombieModegameplay");
    // One past the last value has no name, and the lookup answers with an empty text.
    EXPECT_EQ(AudioNameText(static_cast<AudioName>(kAudioNameCount)), "");

    auto lower = core::Resources::Load<audio::AudioClip>("Audio/current");
    auto upper = core::Resources::Load<audio::AudioClip>("Audio/Current");
    ASSERT_TRUE(lower && upper);
    EXPECT_NE(lower, upper);
    // Different objects could still hold the same sound, so the samples are compared as well.
    EXPECT_NE(lower->samples, upper->samples);
    core::Resources::ClearCache();
}

class AudioShippedPackageTest : public testing_support::EngineTest {
protected:
    AudioShippedPackageTest() {
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        audio::RegisterTypes();
        // The template names its components by type, so the types are registered before it is
        // loaded.
        RegisterAudioTypes();
    }
    ~AudioShippedPackageTest() override { core::Resources::ClearCache(); }
};

TEST_F(AudioShippedPackageTest, ThePackageIsTaggedAndNamesOnlyClipsThatLoad) {
    std::string error;
    auto asset = core::TemplateAsset::Load("AudioManager/SoundManager", error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* main = core::Instantiate(*asset);
    // The expected main object is the one just instantiated, which shows that the tag in the
    // template was applied.
    EXPECT_EQ(audio::SoundManager::MainObject(), main);
    audio::SoundManager* sm = audio::SoundManager::Instance();
    ASSERT_TRUE(sm);
    // The groups the battle views play by name.
    for (const char* group : {"ShotgunShot", "Charge", "xuliFire", "move", "speedUp", "Shield"})
        EXPECT_TRUE(std::any_of(sm->groups.begin(), sm->groups.end(), [&](const audio::SoundGroup& g) {
            return g.name == group;
        })) << group;
    // A path in the shipped data that does not load fails here with the path as the message.
    for (const audio::SoundGroup& g : sm->groups)
        for (const std::string& clip : g.clips) EXPECT_TRUE(core::Resources::Load<audio::AudioClip>(clip)) << clip;
    EXPECT_FALSE(sm->playlists.empty());
    for (const audio::Playlist& p : sm->playlists)
        for (const std::string& clip : p.clips) EXPECT_TRUE(core::Resources::Load<audio::AudioClip>(clip)) << clip;

    auto controller = core::TemplateAsset::Load("AudioManager/PlaylistController", error);
    ASSERT_TRUE(controller) << error;
    EXPECT_TRUE(core::Instantiate(*controller)->GetComponent<audio::PlaylistController>());
    // Catches problems that were logged without failing a load.
    EXPECT_TRUE(errors().empty());
}

}  // namespace
