// The localised text lookup: the language's column, exact ids, first row wins.
#include <gtest/gtest.h>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/TankGameData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"
#include "support/TempDir.h"

namespace {

// The row is value-initialised first, so the columns not set here start out empty or zero instead
// of undefined.
TextConfig Row(std::string id, std::string zh, std::string en, std::string vi) {
    TextConfig row{};
    row.ID = std::move(id);
    row.CNSimple = std::move(zh);
    row.English = std::move(en);
    row.Vietnamese = std::move(vi);
    return row;
}

struct LanguageCase {
    Language language;
    const char* expected;
};

class TextForTest : public ::testing::TestWithParam<LanguageCase> {};

// The row has a different text in each of its three columns, so reading the wrong one can't pass.
TEST_P(TextForTest, PicksTheLanguagesColumn) {
    TextConfig row = Row("197", "视频未加载", "No video yet", "Chưa có video");
    EXPECT_EQ(MainMenuUICtrl::TextFor(row, GetParam().language), GetParam().expected);
}

// Language::none and a number with no language behind it, 40, both give an empty text rather than
// falling back to another column.
INSTANTIATE_TEST_SUITE_P(Cases, TextForTest,
                         ::testing::Values(LanguageCase{Language::CNSimple, "视频未加载"},
                                           LanguageCase{Language::English, "No video yet"},
                                           LanguageCase{Language::Vietnames, "Chưa có video"},
                                           LanguageCase{Language::none, ""},
                                           LanguageCase{static_cast<Language>(40), ""}));

class ContentTxtTest : public ::testing::Test {
protected:
    ContentTxtTest() {
        save::SetDataFolder(dir.path());  // the language choice is saved
        auto data = std::make_shared<TankGameData>();
        // Two rows share the id 197 so that the test can tell which one the lookup takes.
        data->_TextConfig = {Row("197", "甲", "first", ""), Row("197", "乙", "second", ""),
                             Row("5", "{0} 金币", "{0} coins", "")};
        MyInfoData::SetGameData(data);
        // The sink captures this fixture and writes to its lines, so it must be taken out before
        // the fixture dies.
        core::Logger::SetSink([this](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // The body runs before the members are destroyed: the sink is gone before lines, and the data
    // folder is reset while the temporary directory still exists.
    ~ContentTxtTest() override {
        core::Logger::ResetSink();
        MyInfoData::SetGameData(nullptr);
        save::ResetDataFolder();
    }
    testing_support::TempDir dir;
    std::vector<std::string> lines;
};

TEST_F(ContentTxtTest, FirstRowWinsIdsMatchExactlyAndPlaceholdersStay) {
    GlobalPersistanceData::SetCurrentLanguage(Language::English);
    EXPECT_EQ(MainMenuUICtrl::getContentTxt("197"), "first");
    EXPECT_EQ(MainMenuUICtrl::getContentTxt("5"), "{0} coins");
    // Lookups that find their row must log nothing; the count of one line below relies on this.
    EXPECT_TRUE(lines.empty());
    // Ids are compared as text: "0197" and "197" are equal as numbers, yet there is no match, so
    // the result is empty and one line is logged.
    EXPECT_EQ(MainMenuUICtrl::getContentTxt("0197"), "");
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 returns 0 just when the line starts with this text, so whatever
    // follows the id is left open.
    EXPECT_EQ(lines[0].rfind("contentID:0197", 0), 0u);
}

}  // namespace
