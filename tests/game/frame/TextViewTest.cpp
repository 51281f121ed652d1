// Localised labels: id parsing, the rows fetched once, relabelling on a language change.
#include <gtest/gtest.h>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/TankGameData.h"
#include "game/frame/TextView.h"
#include "game/frame/TextViewTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/save/Storage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// Drives TextView labels against a small text table held in memory. The fixture installs the table
// and the language as shared state and collects log lines, and its Label helper instantiates a
// template so that the component goes through its normal creation. A label parses its ids and
// fetches their rows at that point; later index and language changes work from those rows. The
// table and language must therefore be set before a label is made, and the destructor puts the
// shared state back.
TextConfig Row(std::string id, std::string zh, std::string en, std::string th = "") {
    TextConfig row{};
    row.ID = std::move(id);
    row.CNSimple = std::move(zh);
    row.English = std::move(en);
    row.Thai = std::move(th);
    return row;
}

std::shared_ptr<TankGameData> Texts(std::vector<TextConfig> rows) {
    auto data = std::make_shared<TankGameData>();
    data->_TextConfig = std::move(rows);
    return data;
}

class TextViewTest : public testing_support::EngineTest {
protected:
    TextViewTest() {
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        RegisterTextViewTypes();
        save::SetDataFolder(assets.path() / "data");
        // "097" and "97" are separate rows, so a test can tell which of them an integer id finds.
        MyInfoData::SetGameData(Texts({Row("12", "十二", "twelve", "สิบสอง"), Row("7", "七", "seven"),
                                       Row("097", "零九七", "zero ninety-seven"), Row("97", "九七", "ninety-seven")}));
        GlobalPersistanceData::SetCurrentLanguage(Language::English);
        core::Logger::SetSink([this](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
        engine->CreateScene("labels", 0);
    }
    ~TextViewTest() override {
        // The sink writes into this fixture's lines, so it has to go before the members are
        // destroyed.
        core::Logger::ResetSink();
        MyInfoData::SetGameData(nullptr);
        GlobalPersistanceData::ResetForTests();
        save::ResetDataFolder();
    }

    // A label as a scene gives it: a text element already holding `shown`, and its ids.
    TextView* Label(const std::string& ids, const std::string& shown = "") {
        std::string error;
        // Both strings go into the JSON unescaped, so they must not contain quotes or backslashes.
        const std::string json = R"({"name":"label","rect":{},"components":[{"type":"Text","text":")" + shown +
                                 R"("},{"type":"TextView","String2Ids":")" + ids + R"("}]})";
        auto asset = core::TemplateAsset::Parse("label.json", json, error);
        EXPECT_TRUE(asset) << error;
        if (!asset) return nullptr;
        core::GameObject* go = core::Instantiate(*asset);
        return go ? go->GetComponent<TextView>() : nullptr;
    }
    static std::string Shown(const TextView& view) { return view.GetComponent<ui::Text>()->GetText(); }
    [[nodiscard]] bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<std::string> lines;
};

TEST_F(TextViewTest, IdsAreThePiecesThatReadAsIntegers) {
    struct Case {
        const char* string2Ids;
        std::vector<std::int32_t> ids;
    };
    // A piece counts only if all of it is an integer that fits 32 bits: "9a" is dropped rather
    // than read as 9, and 2147483648 is dropped while 2147483647 stays. Extra spaces add no ids,
    // and repeats keep their places.
    const Case cases[] = {
        {"12  x 7", {12, 7}},
        {"", {}},
        {"   ", {}},
        {"7", {7}},
        {" 7 ", {7}},
        {"-3 +4", {-3, 4}},
        {"2147483647 2147483648 -2147483648", {2147483647, -2147483648}},
        {"1.5 0x10 9a 9", {9}},
        {"12 7 12", {12, 7, 12}},
    };
    core::GameObject* go = core::GameObject::Create("parser");
    go->SetActive(false);  // no creation hook: only the parse runs
    auto* view = go->AddComponent<TextView>();
    for (const Case& c : cases) {
        // The same view parses every case, so each call must replace the ids of the one before;
        // otherwise the empty string would still show 12 and 7.
        view->String2Ids = c.string2Ids;
        view->WriteString2Ids();
        EXPECT_EQ(view->Ids, c.ids) << '"' << c.string2Ids << '"';
    }
}

TEST_F(TextViewTest, ShowsTheFirstIdAndRelabelsTheOneOnDisplay) {
    TextView* view = Label("12  x 7");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isInit);
    EXPECT_EQ(view->Ids, (std::vector<std::int32_t>{12, 7}));
    EXPECT_EQ(view->ID, 12);
    EXPECT_EQ(Shown(*view), "twelve");

    // The argument is a position in Ids, not an id: position 1 holds id 7.
    view->SetCurrentID(1);
    EXPECT_EQ(Shown(*view), "seven");
    GlobalPersistanceData::SetCurrentLanguage(Language::CNSimple);
    EXPECT_EQ(view->ID, 7);
    EXPECT_EQ(Shown(*view), "七");

    // Row 7 has no Thai text, so the label goes back to id 12 before the switch.
    view->SetCurrentID(0);
    GlobalPersistanceData::SetCurrentLanguage(Language::Thai);
    EXPECT_EQ(Shown(*view), "สิบสอง");
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(TextViewTest, NoLanguageKeepsTheLabelWhereTheLookupGivesNothing) {
    TextView* view = Label("12");
    ASSERT_NE(view, nullptr);
    // Row 12 was fetched, but this language selects no text from it, so the old text stays.
    view->Show(12, Language::none);
    EXPECT_EQ(Shown(*view), "twelve");
    view->Show(7, Language::English);  // shown directly, but never fetched for this label
    EXPECT_EQ(Shown(*view), "twelve");
    // The game data does have a row 7, but a label looks only among the rows fetched for its own
    // ids.
    EXPECT_TRUE(Logged("我没有这个Id对应的文字7"));
}

// Neither the new table nor the new String2Ids is read after creation: the label shows 十二 rather
// than 新, and position 1 is still id 7.
TEST_F(TextViewTest, RowsAreFetchedOnceAtCreation) {
    TextView* view = Label("12 7");
    ASSERT_NE(view, nullptr);
    MyInfoData::SetGameData(Texts({Row("12", "新", "new")}));
    view->String2Ids = "7";
    GlobalPersistanceData::SetCurrentLanguage(Language::CNSimple);
    EXPECT_EQ(Shown(*view), "十二");
    view->SetCurrentID(1);
    EXPECT_EQ(Shown(*view), "七");
}

// "097" parses to 97, and the lookup for that number finds row "97", not row "097".
TEST_F(TextViewTest, IntegerIdsFindThePlainDecimalRow) {
    TextView* plain = Label("97");
    TextView* padded = Label("097");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(Shown(*plain), "ninety-seven");
    EXPECT_EQ(padded->Ids, (std::vector<std::int32_t>{97}));
    EXPECT_EQ(Shown(*padded), "ninety-seven");
}

TEST_F(TextViewTest, IdWithoutARowIsLoggedAndLeftOut) {
    TextView* view = Label("99 12", "placeholder");
    ASSERT_NE(view, nullptr);
    // The id, then the object's name at creation.
    ASSERT_FALSE(lines.empty());
    // A backward search from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(lines.front().rfind("99label", 0), 0u) << lines.front();
    EXPECT_FALSE(view->TextConfigDict.contains(99));
    // An id without a row keeps its position, so index 1 still means 12.
    EXPECT_EQ(view->Ids, (std::vector<std::int32_t>{99, 12}));
    EXPECT_EQ(view->ID, 99);
    EXPECT_EQ(Shown(*view), "placeholder");
    EXPECT_TRUE(Logged("我没有这个Id对应的文字99"));
    view->SetCurrentID(1);
    EXPECT_EQ(Shown(*view), "twelve");
}

TEST_F(TextViewTest, EmptyListShowsNothingAndRelabelMissesIdZero) {
    TextView* view = Label("");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isInit);
    EXPECT_EQ(view->ID, 0);
    EXPECT_EQ(Shown(*view), "");
    EXPECT_TRUE(lines.empty());
    // ID is still 0 here, so relabelling looks up id 0 and logs one line, which creation did not.
    GlobalPersistanceData::SetCurrentLanguage(Language::CNSimple);
    EXPECT_EQ(Shown(*view), "");
    EXPECT_EQ(lines, (std::vector<std::string>{"我没有这个Id对应的文字0"}));
}

TEST_F(TextViewTest, RepeatedIdIsFetchedOnceAndKeepsItsPositions) {
    TextView* view = Label("12 7 12");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isInit);
    EXPECT_TRUE(lines.empty()) << lines.front();
    // Rows are keyed by id, so three positions share two entries.
    EXPECT_EQ(view->TextConfigDict.size(), 2u);
    EXPECT_EQ(view->Ids, (std::vector<std::int32_t>{12, 7, 12}));
    EXPECT_EQ(Shown(*view), "twelve");
    view->SetCurrentID(1);
    EXPECT_EQ(Shown(*view), "seven");
    view->SetCurrentID(2);
    EXPECT_EQ(view->ID, 12);
    EXPECT_EQ(Shown(*view), "twelve");
}

TEST_F(TextViewTest, IndexOutsideTheListChangesNothing) {
    TextView* view = Label("12 7");
    ASSERT_NE(view, nullptr);
    for (int index : {2, -1}) {
        view->SetCurrentID(index);
        EXPECT_EQ(view->ID, 12);
        EXPECT_EQ(Shown(*view), "twelve");
        EXPECT_TRUE(Logged("SetCurrentID out of range:" + std::to_string(index))) << index;
    }
}

TEST_F(TextViewTest, InitRunsOnce) {
    TextView* view = Label("12");
    ASSERT_NE(view, nullptr);
    view->String2Ids = "7";
    view->SetCurrentID(0);
    view->GetComponent<ui::Text>()->SetText("changed");
    // A second run would parse "7" and put "seven" over the text set by hand.
    view->Init();
    EXPECT_EQ(view->Ids, (std::vector<std::int32_t>{12}));
    EXPECT_EQ(Shown(*view), "changed");
}

}  // namespace
