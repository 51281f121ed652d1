// Shared helpers: time differences, saved defaults, fitting, underline rounding,
// JSON texts and encrypted files, the serializer, particle links.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/ecs/generated/GameContext.h"
#include "game/frame/IJson.h"
#include "game/frame/JsonSerializerAPI.h"
#include "game/frame/ParticalManger.h"
#include "game/frame/QvTools.h"
#include "game/frame/ToolsUtil.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Resources.h"
#include "platform/pool/Pool.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace {

using save::MakeDateTime;

// Covers value helpers by direct calls and tables of cases, and helpers that work on scene objects
// through fixtures built on EngineTest. Several helpers are reached through Instance(), so links,
// sizes and particle systems stay in the shared object between calls, and the tests read them back
// from there. Scene tests create objects or entities first, hand them to the helper, then check
// parents, children or links. The tests that redirect the data folder or the log sink put it back
// before they end.
TEST(QvToolsTest, GetSecondsTruncatesEachPartTowardZero) {
    struct Case {
        save::DateTime start, end;
        float seconds;
    };
    // The last argument counts 100 ns ticks. The first pair is 2.1 s minus 0.9 s, or 1.2 s, cut to
    // 1. The third is 0.5 s minus 2 s, or -1.5 s, cut to -1, where rounding down would give -2.
    // The second pair adds up across the day boundary to 93784 s.
    const Case cases[] = {
        {MakeDateTime(2024, 3, 1, 10, 0, 0, 9'000'000), MakeDateTime(2024, 3, 1, 10, 0, 2, 1'000'000), 1.0f},
        {MakeDateTime(2024, 3, 1), MakeDateTime(2024, 3, 2, 2, 3, 4), 86400.0f + 2 * 3600 + 3 * 60 + 4},
        {MakeDateTime(2024, 3, 1, 0, 0, 2), MakeDateTime(2024, 3, 1, 0, 0, 0, 5'000'000), -1.0f},
        {MakeDateTime(2024, 2, 28), MakeDateTime(2024, 3, 1), 2 * 86400.0f},  // a leap day
    };
    for (const Case& c : cases) EXPECT_EQ(QvTools::Instance().GetSeconds(c.start, c.end), c.seconds);
}

TEST(QvToolsTest, LoadSavedGivesTheDefaultAndCreatesNoKey) {
    testing_support::TempDir dir;
    // The folder is switched before the store is first used here, so the keys are looked up in the
    // temporary directory.
    save::SetDataFolder(dir.path());
    EXPECT_EQ(QvTools::LoadSaved<int>("neverSaved", 7), 7);
    EXPECT_FALSE(save::Shared().Values().Exists("neverSaved"));
    save::Shared().Values().Save("saved", 3);
    EXPECT_EQ(QvTools::LoadSaved<int>("saved", 7), 3);
    // The folder setting is global, so it is undone while the temporary directory still exists;
    // dir is removed only at the end of the scope.
    save::ResetDataFolder();
}

TEST(QvToolsTest, FittingKeepsProportions) {
    QvTools& tools = QvTools::Instance();
    // The tighter side decides the scale: 100 / 2 is 50 and 100 / 1 is 100, so 50 wins and 2 × 1
    // becomes 100 × 50.
    core::Vector2 size = tools.FitBounds({{-1.0f, -0.5f}, {1.0f, 0.5f}}, {100, 100});  // 2 × 1 units
    EXPECT_FLOAT_EQ(size.x, 100);
    EXPECT_FLOAT_EQ(size.y, 50);
    // The call also leaves the size before fitting in the shared object, at 100 per unit: 2 gives
    // 200 and 1 gives 100. The factor is then 100 / 200 = 0.5.
    EXPECT_FLOAT_EQ(tools.length, 200);
    EXPECT_FLOAT_EQ(tools.wight, 100);
    EXPECT_FLOAT_EQ(tools.scal, 0.5f);
}

TEST(QvToolsTest, UnderlineRoundsHalvesToEven) {
    struct Case {
        float ratio;
        int count;
    };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0.5f, 0}};
    // The text width is built from the ratio: 25 over an underscore width of 10 is 2.5 and rounds
    // to 2, while 35 over 10 is 3.5 and rounds to 4.
    for (const Case& c : cases) EXPECT_EQ(QvTools::UnderlineCount(10.0f * c.ratio, 10.0f), c.count) << c.ratio;
    EXPECT_EQ(QvTools::UnderlineCount(30, 0), 1);  // no underscore width: one underscore, no division
}

TEST(ToolsUtilTest, TimeHelpers) {
    EXPECT_DOUBLE_EQ(JX::Tool::Data::TotalSeconds(MakeDateTime(1970, 1, 2, 0, 0, 1, 5'000'000)), 86401.5);
    // Halves go away from zero here, unlike in UnderlineCount: 2.5 gives 3 here but 2 there.
    EXPECT_EQ(ToolsUtil::float2Int(2.5f), 3);
    EXPECT_EQ(ToolsUtil::float2Int(-2.5f), -3);
    EXPECT_EQ(ToolsUtil::float2Int(2.4f), 2);
}

TEST(IJsonTest, MapsAreWrittenByTheLibraryWithEscaping) {
    // The pairs come out in the order given, not sorted by key: "name" stays ahead of "a\\b".
    const std::string text = IJson::StringToJson(
        std::vector<std::pair<std::string, IJson::Value>>{{"name", "say \"hi\"\n"}, {"a\\b", true}, {"n", 3}});
    EXPECT_EQ(text, R"({"name":"say \"hi\"\n","a\\b":true,"n":3})");
    EXPECT_EQ(IJson::StringToJson(std::vector<std::pair<std::string, IJson::Value>>{}), "{}");
    // The flat list is read as alternating keys and values. Braces inside strings are plain data
    // and must not disturb the structure.
    EXPECT_EQ(IJson::StringToJson(std::vector<IJson::Value>{"k", 1, "}", "{"}), R"({"k":1,"}":"{"})");
    // With an odd count the last key has no partner and is written with null, so the result is
    // still valid JSON.
    EXPECT_EQ(IJson::StringToJson(std::vector<IJson::Value>{"k", 1, "last"}), R"({"k":1,"last":null})");
}

TEST(IJsonTest, TripleDesKnownAnswerAndRoundTrip) {
    // A fixed ciphertext pins the key handling, mode and padding. A round trip alone would still
    // pass if both directions changed together, and data encrypted earlier would no longer open.
    EXPECT_EQ(IJson::EncryptString("hello", "k"), "iQPqThWsFy0=");
    EXPECT_EQ(IJson::DecryptString("iQPqThWsFy0=", "k"), "hello");
    const std::string text = "{\"坦克\":1}";
    EXPECT_EQ(IJson::DecryptString(IJson::EncryptString(text, "pass"), "pass"), text);
}

TEST(IJsonTest, DecryptFailureGivesEmptyTextAndALogLine) {
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it must be reset before this function returns.
    core::Logger::SetSink([&](core::LogLevel, std::string_view l) { lines.emplace_back(l); });
    const bool wasEnabled = core::Logger::Enabled();
    core::Logger::SetEnabled(true);
    EXPECT_EQ(IJson::DecryptString("not base64!", "k"), "");
    // A wrong key must end like malformed input, with an empty string and one log line, not with
    // garbage or an exception.
    EXPECT_EQ(IJson::DecryptString(IJson::EncryptString("hello", "k"), "wrong"), "");
    core::Logger::SetEnabled(wasEnabled);
    core::Logger::ResetSink();
    // Stops the test here if a line is absent, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("DecryptString failed. return empty string.", 0), 0u);
}

TEST(IJsonTest, FilesPlainAndEncrypted) {
    testing_support::TempDir dir;
    const std::map<std::string, int> data{{"coins", 5}, {"gems", 2}};
    IJson::Write(dir.path() / "plain.json", data, "");
    // The folder sub does not exist yet, so Write has to create it.
    IJson::Write(dir.path() / "sub/secret.json", data, "key");
    // The extra parentheses keep the comma in the map's template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((IJson::Read<std::map<std::string, int>>(dir.path() / "plain.json", "")), data);
    EXPECT_EQ((IJson::Read<std::map<std::string, int>>(dir.path() / "sub/secret.json", "key")), data);
    // Looks at the raw bytes on disk: a key name found there would mean the text was stored
    // readable.
    EXPECT_EQ(crypto::ReadTextFile(dir.path() / "sub/secret.json")->find("coins"), std::string::npos);
    EXPECT_THROW((void)IJson::Read<int>(dir.path() / "missing.json", ""), std::runtime_error);
}

TEST(JsonSerializerAPITest, PropertyMapsAndFailures) {
    EXPECT_EQ(JsonSerializerAPI::Serialize({{"level", "3"}, {"name", "a\"b\\c\t"}, {"中文", "是"}}),
              R"({"level":"3","name":"a\"b\\c\t","中文":"是"})");
    EXPECT_EQ(JsonSerializerAPI::Serialize(std::vector<int>{1, 2}, true), "[\n    1,\n    2\n]");
    EXPECT_EQ(JsonSerializerAPI::Deserialize<std::vector<int>>("[1,2]"), (std::vector<int>{1, 2}));
    // Broken syntax here and a wrong type on the next line raise different nlohmann exceptions;
    // callers can catch both through the common base.
    EXPECT_THROW((void)JsonSerializerAPI::Deserialize<std::vector<int>>("[1,"), nlohmann::json::exception);
    EXPECT_THROW((void)JsonSerializerAPI::Deserialize<int>("\"x\""), nlohmann::json::exception);
    // The byte 0xFF never occurs in UTF-8, so the library refuses to write the string.
    EXPECT_THROW((void)JsonSerializerAPI::Serialize(std::string("\xff")), nlohmann::json::exception);
}

// The pools are built on the base fixture's engine. Members are destroyed before the base class,
// so the pools go first.
class ParticalMangerTest : public testing_support::EngineTest {
protected:
    GameContext context;
    pool::PoolManager pools{*engine};
};

TEST_F(ParticalMangerTest, LinksReplaceAndAreDroppedWithTheirEntityOrObject) {
    ParticalManger& m = ParticalManger::Instance();
    GameEntity* tank = context.CreateEntity();
    auto* a = core::GameObject::Create("a");
    auto* b = core::GameObject::Create("b");
    m.SetLink(tank, a);
    m.SetLink(tank, b);
    EXPECT_EQ(m.GetPartical(tank), b);
    // The entity is still alive here; only the linked object is gone, and the lookup must give
    // null instead of a stale pointer.
    core::DestroyImmediate(b);
    EXPECT_EQ(m.GetPartical(tank), nullptr);

    m.SetLink(tank, a);
    tank->Destroy();
    GameEntity* reused = context.CreateEntity();  // may take the same slot
    // The old pointer serves only as a lookup key. If the slot was reused, both pointers are
    // equal, and the new entity must not inherit the link.
    EXPECT_EQ(m.GetPartical(tank), nullptr);
    EXPECT_EQ(m.GetPartical(reused), nullptr);
    // Dead links must be removed from the table, not just hidden from lookups, or it would grow
    // during play.
    EXPECT_EQ(m.LinkCount(), 0u);
}

TEST_F(ParticalMangerTest, AViewBackInThePoolNoLongerServesItsFormerOwner) {
    ParticalManger& m = ParticalManger::Instance();
    pool::Pool& p = pools.Get("p");
    auto* prefab = core::GameObject::Create("Stab");
    core::Transform* view = p.Spawn(*prefab, {}, core::Quaternion::Identity());
    ASSERT_NE(view, nullptr);
    GameEntity* former = context.CreateEntity();
    m.SetLink(former, view->gameObject());
    EXPECT_EQ(m.GetPartical(former), view->gameObject());
    p.Despawn(view);
    core::Transform* again = p.Spawn(*prefab, {}, core::Quaternion::Identity());
    ASSERT_EQ(again, view);  // the same object, recycled
    // Both the entity and the object are alive, and the address is unchanged, so a liveness check
    // alone would still return the view. The trip through the pool has to end the link.
    EXPECT_EQ(m.GetPartical(former), nullptr);
    GameEntity* next = context.CreateEntity();
    m.SetLink(next, again->gameObject());
    EXPECT_EQ(m.GetPartical(next), again->gameObject());
}

}  // namespace

namespace {

// Component types are registered and the asset roots set in the constructor, before a test asks
// for a burst to be loaded.
class ScreenBurstTest : public testing_support::EngineTest {
protected:
    ScreenBurstTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
    }
};

TEST_F(ScreenBurstTest, EveryBurstLoadsAndPlays) {
    ParticalManger& m = ParticalManger::Instance();
    auto* root = core::GameObject::Create("Canvas");
    // Each of the kinds 0 to 3 fills its own field, which the next loop reads.
    for (int typeId = 0; typeId < 4; ++typeId) m.PlayParticalNoPool(typeId, root->transform(), {{1, 2, 0}});
    for (auto* sys : {m.coinSys.Get(), m.gemSys.Get(), m.upSkillSys.Get(), m.upSkillSys1.Get()}) {
        ASSERT_NE(sys, nullptr);
        EXPECT_TRUE(sys->isPlaying());
        EXPECT_EQ(sys->transform()->parent(), root->transform());
        // The given position is relative to the parent, not to the world.
        EXPECT_EQ(sys->transform()->localPosition(), core::Vector3(1, 2, 0));
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ScreenBurstTest, TheSmallUpgradeBurstIsReusedAtHalfSize) {
    ParticalManger& m = ParticalManger::Instance();
    auto* first = core::GameObject::Create("first");
    auto* second = core::GameObject::Create("second");
    m.PlayParticalNoPool(3, first->transform());
    render::ParticleSystem* sys = m.upSkillSys1.Get();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->transform()->localScale(), core::Vector3(0.5f, 0.5f, 0.5f));
    m.PlayParticalNoPool(3, second->transform());
    EXPECT_EQ(m.upSkillSys1.Get(), sys);
    EXPECT_EQ(sys->transform()->parent(), second->transform());
    // The scale is set, not multiplied, on each play; halving again would give 0.25.
    EXPECT_EQ(sys->transform()->localScale(), core::Vector3(0.5f, 0.5f, 0.5f));
    m.PlayParticalNoPool(7, second->transform());  // unknown kinds do nothing
    // The single child is the reused burst from kind 3, so kind 7 added nothing.
    EXPECT_EQ(second->transform()->childCount(), 1);
}

}  // namespace

namespace {

using QvToolsSceneTest = testing_support::EngineTest;

TEST_F(QvToolsSceneTest, TriggersAndLastActiveChild) {
    QvTools& tools = QvTools::Instance();
    auto* button = core::GameObject::Create("button");
    int calls = 0;
    tools.AddEventTrigger(button->transform(), ui::EventTrigger::Type::PointerDown,
                          [&](ui::PointerEventData&) { ++calls; });
    tools.AddEventTrigger(button->transform(), ui::EventTrigger::Type::PointerDown,
                          [&](ui::PointerEventData&) { ++calls; });
    EXPECT_EQ(button->GetComponents<ui::EventTrigger>().size(), 1u);  // one trigger, two entries
    ui::PointerEventData data;
    // One event must reach both entries, so the second registration may not replace the first.
    button->GetComponent<ui::EventTrigger>()->OnPointerDown(data);
    EXPECT_EQ(calls, 2);

    auto* parent = core::GameObject::Create("list");
    EXPECT_EQ(tools.GetLastChildInScenes(parent->transform()), nullptr);
    auto* a = core::GameObject::Create("a", parent->transform());
    auto* b = core::GameObject::Create("b", parent->transform());
    // b is the last child but inactive, so the search has to fall back to a.
    b->SetActive(false);
    EXPECT_EQ(tools.GetLastChildInScenes(parent->transform()), a->transform());
    EXPECT_EQ(tools.CreateLink(nullptr), nullptr);
}

}  // namespace
