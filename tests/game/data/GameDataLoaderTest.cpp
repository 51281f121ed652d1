/*
 * Tests how the game tables, their manifest and the quality defaults are turned from JSON text
 * into data, and what the caller gets when a file is damaged or absent. Most tests feed the
 * loaders through a reader function, so a single file can be replaced while the rest comes from
 * the shipped assets. Three outcomes are kept apart: data, an error text that names the place, and
 * a flag for an asset that is not there. A damaged table refuses everything, whereas an absent
 * table file is logged and loaded as an empty table.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/data/GameData.h"
#include "game/data/GameDataLoader.h"
#include "platform/core/Log.h"

namespace {

// Serves the shipped files, with some replaced or removed.
struct PatchedAssets {
    // Keyed by the full asset path, such as "gamedata/manifest.json". A text replaces the file,
    // and nullopt makes it look absent; a path without an entry falls through to the shipped file.
    std::map<std::string, std::optional<std::string>> patches;

    // The returned function keeps a pointer to this object, so the object must outlive it. Patches
    // are looked up on each read, not copied here.
    AssetTextReader Reader() const {
        return [this](std::string_view path) -> std::optional<std::string> {
            auto it = patches.find(std::string(path));
            if (it != patches.end()) return it->second;
            return ReadGameAssetText(path);
        };
    }
};

// Collects the lines sent to the error channel while it is alive. It has to be created before the
// load under test, or earlier lines are lost. The sink is shared, so use one capture at a time.
class ErrorCapture {
public:
    ErrorCapture() {
        core::ErrorChannel::SetSink([this](std::string_view text) { lines.emplace_back(text); });
    }
    // The sink holds a pointer to this object and must be gone before the object is.
    ~ErrorCapture() { core::ErrorChannel::ResetSink(); }
    std::vector<std::string> lines;
};

}  // namespace

TEST(GameDataLoader, ShippedDataLoadsEveryTable) {
    ErrorCapture errors;
    const GameDataLoadResult result = LoadTankGameData();
    ASSERT_TRUE(result.data) << result.error;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    std::size_t tables = 0;
    std::size_t empty = 0;
    // The lambda takes the table as auto because the tables have different row types.
    result.data->ForEachTable([&](std::size_t, std::string_view, const auto& table) {
        ++tables;
        if (table.empty()) ++empty;
    });
    EXPECT_EQ(tables, TankGameData::kTableCount);
    EXPECT_EQ(empty, 0u);
    EXPECT_EQ(result.data->_LogicData.front().level, "0");
    EXPECT_EQ(result.data->_TextConfig.empty(), false);
}

// The number is padded to two digits and joined to the field name with an underscore. The name
// starts with one itself, which explains the double underscore: 1 and "_LogicData" give
// "01__LogicData.json".
TEST(GameDataLoader, FileNamesFollowTheTableOrder) {
    EXPECT_EQ(GameDataTableFile(1, "_LogicData"), "01__LogicData.json");
    EXPECT_EQ(GameDataTableFile(94, "_tankGemPriceConfigs"), "94__tankGemPriceConfigs.json");
}

// Parses one broken table text per case. Rows, columns and list entries are counted from 1 in the
// messages: the number 200 in the second row and second cell is reported as row 2, column 2.
TEST(GameDataLoader, MalformedTablesNameFileRowAndColumn) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"bad json", "_BoxConfigs", R"({"fields": ["id"], "rows": [)", "t.json: not valid JSON"},
        {"not an object", "_BoxConfigs", R"([1, 2])", "expected an object"},
        {"missing field", "_BoxConfigs", R"({"fields": ["id", "coin", "gem"], "rows": []})", "missing field \"exp\""},
        {"extra field", "_BoxConfigs", R"({"fields": ["id", "coin", "gem", "exp", "bonus"], "rows": []})",
         "unknown field \"bonus\""},
        {"field twice", "_BoxConfigs", R"({"fields": ["id", "coin", "gem", "exp", "gem"], "rows": []})",
         "field \"gem\" appears twice"},
        {"number cell", "_BoxConfigs",
         R"({"fields": ["id", "coin", "gem", "exp"], "rows": [["1", "2", "3", "4"], ["2", 200, "3", "4"]]})",
         "row 2, column 2 \"coin\": cell is number, expected a text"},
        {"null cell", "_BoxConfigs", R"({"fields": ["id", "coin", "gem", "exp"], "rows": [["1", "2", null, "4"]]})",
         "row 1, column 3 \"gem\": cell is null"},
        {"short row", "_BoxConfigs", R"({"fields": ["id", "coin", "gem", "exp"], "rows": [["1", "2", "3"]]})",
         "row 1 has 3 cells, expected 4"},
        {"row not a list", "_BoxConfigs", R"({"fields": ["id", "coin", "gem", "exp"], "rows": [{"id": "1"}]})",
         "row 1 is not a list"},
        {"skills not a list", "_UpSkill", R"({"fields": ["level", "skills"], "rows": [["1", "Health"]]})",
         "row 1, column 2 \"skills\": cell is string, expected a list of texts"},
        {"skill not a text", "_UpSkill", R"({"fields": ["level", "skills"], "rows": [["1", ["Health", 3]]]})",
         "entry 2 is number"},
        {"list in a text column", "_UpSkill", R"({"fields": ["level", "skills"], "rows": [[["1"], []]]})",
         "column 1 \"level\": cell is array"},
    };
    for (const Case& c : cases) {
        TankGameData data;
        // The last argument serves as the name shown in the message; the table text itself is
        // passed in, and no file of that name is needed.
        const std::string error = ParseGameDataTable(data, c.field, c.text, "t.json");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

// Cells are matched to members through the "fields" list and not by position: "exp" comes first in
// this text, yet "80" must land in exp. Both rows have id "3" and both are kept, as the parser
// does not look for duplicate keys.
TEST(GameDataLoader, ColumnsMayComeInAnyOrderAndCellsStayText) {
    TankGameData data;
    const std::string error = ParseGameDataTable(
        data, "_BoxConfigs",
        R"({"fields": ["exp", "id", "gem", "coin"], "rows": [["80", "3", "5", "400"], ["1", "3", "", " 7"]]})",
        "boxes.json");
    ASSERT_EQ(error, "");
    ASSERT_EQ(data._BoxConfigs.size(), 2u);
    EXPECT_EQ(data._BoxConfigs[0].id, "3");
    EXPECT_EQ(data._BoxConfigs[0].coin, "400");
    EXPECT_EQ(data._BoxConfigs[0].exp, "80");
    EXPECT_EQ(data._BoxConfigs[1].gem, "");
    EXPECT_EQ(data._BoxConfigs[1].coin, " 7");  // kept as written; readers parse
}

// The cell 5 is a number where a text is required. One such cell leaves the result without data,
// even though the other tables are intact.
TEST(GameDataLoader, ADamagedTableRefusesTheWholeAsset) {
    PatchedAssets assets;
    assets.patches["gamedata/88__BoxConfigs.json"] =
        R"({"fields": ["id", "coin", "gem", "exp"], "rows": [["1", 5, "0", "0"]]})";
    const GameDataLoadResult result = LoadTankGameData(assets.Reader());
    EXPECT_FALSE(result.data);
    // The file exists but is damaged, which must not be mistaken for an absent asset.
    EXPECT_FALSE(result.missing);
    EXPECT_NE(result.error.find("gamedata/88__BoxConfigs.json: row 1, column 2 \"coin\""), std::string::npos)
        << result.error;
}

TEST(GameDataLoader, AMissingTableFileIsAnEmptyTableAndOneErrorLine) {
    ErrorCapture errors;
    PatchedAssets assets;
    assets.patches["gamedata/54__SpikeConfigure.json"] = std::nullopt;
    const GameDataLoadResult result = LoadTankGameData(assets.Reader());
    ASSERT_TRUE(result.data) << result.error;
    EXPECT_TRUE(result.data->_SpikeConfigure.empty());
    // A neighbouring table still has its rows, so the gap stays limited to the absent file.
    EXPECT_FALSE(result.data->_BattleDistance.empty());
    // Has to be an ASSERT, because the next line reads the first entry.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("gamedata/54__SpikeConfigure.json"), std::string::npos);
}

// The manifest is checked for its form, its length and its order. When it is absent altogether,
// the result is flagged as missing, unlike an absent table file, which still gives data.
TEST(GameDataLoader, Manifest) {
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        bool missing;
        const char* expected;
    };
    const Case cases[] = {
        {"absent", std::nullopt, true, ""},
        {"bad json", std::string("{"), false, "manifest.json: not valid JSON"},
        {"no list", std::string(R"({"files": []})"), false, "\"tables\" list"},
        {"too short", std::string(R"({"tables": ["01__LogicData.json"]})"), false, "lists 1 tables, expected 94"},
    };
    for (const Case& c : cases) {
        PatchedAssets assets;
        assets.patches["gamedata/manifest.json"] = c.manifest;
        const GameDataLoadResult result = LoadTankGameData(assets.Reader());
        EXPECT_FALSE(result.data) << c.name;
        EXPECT_EQ(result.missing, c.missing) << c.name;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.name << ": " << result.error;
    }

    // Two tables swapped in the manifest: the order is fixed.
    std::string text = *ReadGameAssetText("gamedata/manifest.json");
    // The quotes belong to the search text, so whole list entries are matched.
    const std::string a = "\"01__LogicData.json\"";
    const std::string b = "\"02__MapConfigure.json\"";
    // Swaps through a temporary entry. Writing the second name straight over the first would leave
    // two equal entries, and the next search would find the wrong one.
    text.replace(text.find(a), a.size(), "\"TMP\"");
    text.replace(text.find(b), b.size(), a);
    // The length 5 is the three letters of TMP plus the two quotes.
    text.replace(text.find("\"TMP\""), 5, b);
    PatchedAssets swapped;
    swapped.patches["gamedata/manifest.json"] = text;
    const GameDataLoadResult result = LoadTankGameData(swapped.Reader());
    EXPECT_FALSE(result.data);
    EXPECT_NE(result.error.find("entry 1 is \"02__MapConfigure.json\", expected \"01__LogicData.json\""),
              std::string::npos)
        << result.error;
}

TEST(GameDataSet, LoadsTheQualityDefaults) {
    const GameDataSetLoadResult shipped = LoadGameDataSet();
    ASSERT_TRUE(shipped.data) << shipped.error;
    EXPECT_TRUE(shipped.data->useTankMeshShadow);
    EXPECT_EQ(shipped.data->vfxEnum, VFXEnum::high);
    // Pins the numbers behind the names, so that reordering or renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(VFXEnum::none), 0);
    EXPECT_EQ(static_cast<int>(VFXEnum::low), 3);

    struct Case {
        const char* text;
        const char* expected;  // empty: loads
    };
    const Case cases[] = {
        {R"({"useTankMeshShadow": false, "vfxEnum": "low"})", ""},
        {R"({"useTankMeshShadow": "yes", "vfxEnum": "low"})", "\"useTankMeshShadow\" must be true or false"},
        {R"({"useTankMeshShadow": true, "vfxEnum": "ultra"})", "\"vfxEnum\" must be"},
        {R"({"useTankMeshShadow": true})", "\"vfxEnum\" must be"},
        {R"({"useTankMeshShadow": true, "vfxEnum": "none", "bloom": 1})", "unknown field \"bloom\""},
        {R"(nope)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // The reader ignores the path and answers with the case's text, so no asset file takes
        // part.
        const GameDataSetLoadResult result = LoadGameDataSet([&](std::string_view) { return std::string(c.text); });
        if (*c.expected == '\0') {
            ASSERT_TRUE(result.data) << c.text << ": " << result.error;
            // These values belong to the single case that loads. They differ from the shipped true
            // and high, which shows that they were read from the text; another loading case would
            // need the same two values.
            EXPECT_FALSE(result.data->useTankMeshShadow);
            EXPECT_EQ(result.data->vfxEnum, VFXEnum::low);
        } else {
            EXPECT_FALSE(result.data) << c.text;
            EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.text << ": " << result.error;
        }
    }
    EXPECT_TRUE(LoadGameDataSet([](std::string_view) { return std::nullopt; }).missing);
}
