// Fonts found through fontconfig by coverage, and the packaged files when it finds none.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/FontLocator.h"
#include "platform/render/Text.h"

namespace {

namespace fs = std::filesystem;
using render::Script;

// A folder of its own under the test's temporary directory.
fs::path Folder(const char* name) {
    fs::path dir = fs::path(testing::TempDir()) / "font-locator" / name;
    // Clearing the folder first removes what an earlier run left, so a test sees only the files it
    // puts there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(FontLocatorTest, EveryScriptFindsAFaceThatDrawsIt) {
    struct Case {
        Script script;
        char32_t sample;
    };
    // Han has two samples, an ideograph and a Hangul syllable, because one face has to serve both.
    const Case cases[] = {
        {Script::Latin, U'A'},     {Script::Han, U'\u5766'},    {Script::Han, U'\uD0F1'},
        {Script::Thai, U'\u0E01'}, {Script::Arabic, U'\u0628'},
    };
    ASSERT_EQ(TTF_Init(), 0);
    for (const Case& c : cases) {
        std::optional<render::FontFace> face = render::FindFont(c.script);
        ASSERT_TRUE(face) << static_cast<int>(c.script);
        // The index goes along with the path because one font file can hold several faces.
        TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), 16, face->index);
        ASSERT_NE(font, nullptr) << face->file;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c.sample)) << face->file;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TEST(FontLocatorTest, AFaceWithoutTheScriptIsNotTaken) {
    fs::path dir = Folder("latin-only");
    // This copy is the only font in the folder, so both searches below have one candidate.
    fs::copy_file(render::FallbackFont(Script::Latin).file, dir / "Latin.ttf");
    std::optional<render::FontFace> latin = render::FindFont(Script::Latin, {dir.string()});
    ASSERT_TRUE(latin);
    EXPECT_EQ(fs::path(latin->file).filename(), "Latin.ttf");
    // Fontconfig ranks the Latin face best for Arabic too, having nothing else.
    EXPECT_FALSE(render::FindFont(Script::Arabic, {dir.string()}));
}

TEST(FontLocatorTest, WithNothingFoundTheFontsFallBackToThePackagedFiles) {
    auto& fonts = render::Fonts::Instance();
    // Fonts is one shared instance, so these folders would stay in force for later tests if the
    // end of this one did not set an empty list.
    fonts.SetFontSearchDirs({Folder("empty").string()});
    for (Script s : {Script::Latin, Script::Han, Script::Thai, Script::Arabic})
        EXPECT_EQ(fonts.FontFile(s), render::FallbackFont(s).file);
    // The mixed line needs an Arabic and a Latin face at once, both from the packaged files.
    EXPECT_TRUE(fonts.Rasterize("دبابة Tank", 24));
    fonts.SetFontSearchDirs({});
}

}  // namespace
