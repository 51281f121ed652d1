// Font switching: the font of each language for every text below, tagged texts kept.
#include <gtest/gtest.h>

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/FontFiit.h"
#include "game/frame/FontMgr.h"
#include "game/frame/TextViewTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/save/Storage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// A panel with a font switcher, a text of its own, a nested text, one under an
// inactive object and one tagged to keep its font.
constexpr const char* kPanel = R"({
  "name": "panel", "rect": {},
  "components": [{"type": "FontFiit"}, {"type": "Text", "font": "authored"}],
  "children": [
    {"name": "row", "rect": {}, "children": [
      {"name": "title", "rect": {}, "components": [{"type": "Text", "font": "authored"}]}]},
    {"name": "hidden", "rect": {}, "active": false,
     "components": [{"type": "Text", "font": "authored"}]},
    {"name": "logo", "rect": {}, "tag": "noChangeFont",
     "components": [{"type": "Text", "font": "authored"}]}
  ]})";

// Sets three fonts. Simplified Chinese, Arabic and Turkish have no key of their own here and are
// expected to get the "common" one.
constexpr const char* kFontHolder = R"({
  "name": "FontMgr",
  "components": [{"type": "FontMgr", "cnTrade": "traditional", "en": "common", "th": "thai"}]})";

// Builds panels and the font holder from JSON templates, with the save data in the test's own
// folder. The language is class-level state of GlobalPersistanceData, so it is reset after each
// test.
class FontFiitTest : public testing_support::EngineTest {
protected:
    FontFiitTest() {
        // Registered before any Build, because the JSON names its components by type.
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        RegisterTextViewTypes();
        save::SetDataFolder(assets.path() / "data");
        engine->CreateScene("menu", 0);
    }
    ~FontFiitTest() override {
        GlobalPersistanceData::ResetForTests();
        save::ResetDataFolder();
    }
    // Parses the text and instantiates it. On a parse error it records a failure and returns null,
    // so callers check the result before using it.
    static core::GameObject* Build(const char* json) {
        std::string error;
        auto asset = core::TemplateAsset::Parse("node.json", json, error);
        EXPECT_TRUE(asset) << error;
        return asset ? core::Instantiate(*asset) : nullptr;
    }
    // Fonts of the panel's texts: own, nested, inactive, tagged.
    static std::vector<std::string> Fonts(const core::GameObject& panel) {
        std::vector<std::string> fonts;
        // The true takes in inactive objects, without which the text of "hidden" would be missing.
        for (ui::Text* text : panel.GetComponentsInChildren<ui::Text>(true)) fonts.push_back(text->font);
        return fonts;
    }
};

TEST_F(FontFiitTest, EachLanguageGetsItsFontAndTaggedTextsKeepTheirs) {
    ASSERT_NE(Build(kFontHolder), nullptr);
    // Set before the panel exists, so the panel cannot hear the change and has to read the
    // language itself on its first frame.
    GlobalPersistanceData::SetCurrentLanguage(Language::Thai);
    core::GameObject* panel = Build(kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Fonts(*panel), (std::vector<std::string>{"authored", "authored", "authored", "authored"}));
    Frames(1);  // the first frame fits the current language
    EXPECT_EQ(Fonts(*panel), (std::vector<std::string>{"thai", "thai", "thai", "authored"}));

    struct Case {
        Language language;
        const char* font;
    };
    // Thai stands between two languages that use "common", so the step after it has to replace the
    // font again.
    const Case cases[] = {{Language::CNTrad, "traditional"}, {Language::English, "common"},
                          {Language::Thai, "thai"},          {Language::CNSimple, "common"},
                          {Language::Arabic, "common"},      {Language::Turkish, "common"}};
    for (const Case& c : cases) {
        // No frame runs between the change and the check, so the fonts are replaced within this
        // call.
        GlobalPersistanceData::SetCurrentLanguage(c.language);
        EXPECT_EQ(Fonts(*panel), (std::vector<std::string>{c.font, c.font, c.font, "authored"}))
            << static_cast<int>(c.language);
    }
}

}  // namespace
