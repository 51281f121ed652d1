// Every saved type read back after the file is closed and opened again, the
// caller's default for missing, damaged and wrongly typed values, and keys
// that are arbitrary text.
#include <cmath>
#include <limits>

#include "SaveFixture.h"
#include "platform/save/SaveFile.h"

namespace {

// Saves values of many types through SaveFile, mostly reopening the database before loading them,
// and checks what comes back. Plain records go through serializers that SetUp registers and
// TearDown clears, while Trial supplies its own field functions. The failure tests store values of
// another type, or put raw text straight into the table, and expect the caller's default with one
// reported error. The last tests cover odd keys, replacement, deletion and how writes in a batch
// are committed.
enum class Quality { none = 0, high = 1, low = 2 };
// The value is 1,099,511,627,776, which does not fit in 32 bits, so an enum has to be stored at
// the width of its underlying type.
enum class Wide : long long { big = 1LL << 40 };

// Record types shaped like the game's: mixed field types, and all texts.
struct Award {
    save::DateTime date = save::MakeDateTime(2000, 1, 1);
    Quality kind = Quality::none;
    int amount = 0;
    bool claimed = false;
    // The defaulted comparison covers all fields, so one equality check on a record notices a
    // single field that was lost or swapped.
    bool operator==(const Award&) const = default;
};

struct TaskRow {
    std::string id, level1, level2, level3, reward1, reward2, reward3;
    bool operator==(const TaskRow&) const = default;
};

// The stored form carries no field names, so Write and ReadInto must handle the fields in the same
// order. Swapping kind and amount in one of them would exchange their numbers without a type
// error.
class AwardSerializer : public save::RecordSerializer<Award> {
public:
    std::string Name() const override { return "Award"; }
    void Write(const Award& r, save::RecordWriter& w) const override {
        w.Write(r.date);
        w.Write(r.kind);
        w.Write(r.amount);
        w.Write(r.claimed);
    }
    void ReadInto(save::RecordReader& rd, Award& r) const override {
        r.date = rd.Read<save::DateTime>();
        r.kind = rd.Read<Quality>();
        r.amount = rd.Read<int>();
        r.claimed = rd.Read<bool>();
    }
};

class TaskRowSerializer : public save::RecordSerializer<TaskRow> {
public:
    std::string Name() const override { return "TaskRow"; }
    void Write(const TaskRow& r, save::RecordWriter& w) const override {
        // The list holds pointers, so the seven texts are not copied on the way to the writer.
        // ReadInto walks the same fields in the same order.
        for (const std::string* f : {&r.id, &r.level1, &r.level2, &r.level3, &r.reward1, &r.reward2, &r.reward3})
            w.Write(*f);
    }
    void ReadInto(save::RecordReader& rd, TaskRow& r) const override {
        // Pointers let Read fill the record itself; a list of strings would hold copies and leave
        // the record unchanged.
        for (std::string* f : {&r.id, &r.level1, &r.level2, &r.level3, &r.reward1, &r.reward2, &r.reward3}) rd.Read(*f);
    }
};

// Has neither a registered serializer nor field functions of its own, so saving it compiles but is
// refused at run time. One test below registers a serializer for it.
struct Unregistered {
    int x = 0;
};

// A record that writes its own fields, needing no registration.
struct Trial {
    int tankId = 0;
    long long startTicks = 0;
    std::vector<int> pieces;
    bool operator==(const Trial&) const = default;
    // ReadFields must take the fields in this same order, because they are told apart by position.
    void WriteFields(save::RecordWriter& w) const {
        w.Write(tankId);
        w.Write(startTicks);
        w.Write(pieces);
    }
    void ReadFields(save::RecordReader& r) {
        r.Read(tankId);
        r.Read(startTicks);
        r.Read(pieces);
    }
};

class SaveFileTest : public test::SaveFixture {
protected:
    // The registry is reached through static calls and is not part of the storage, so the
    // registrations stay valid across each Reopen.
    void SetUp() override {
        SaveFixture::SetUp();
        save::RecordRegistry::Register<Award>(std::make_shared<AwardSerializer>());
        save::RecordRegistry::Register<TaskRow>(std::make_shared<TaskRowSerializer>());
    }
    void TearDown() override {
        // Without this, the serializer that one test registers for Unregistered would remain for
        // the tests after it, and the one expecting that type to be refused could fail depending
        // on run order.
        save::RecordRegistry::Clear();
        SaveFixture::TearDown();
    }

    // Pass a fallback that differs from the value, or a load that fell back to it would look like
    // a success. A fallback written as {} takes its type from the value. The ASSERT leaves just
    // this helper, so the calling test goes on with its next value.
    template <typename T>
    void ExpectRoundTrip(const std::string& key, const T& value, const T& fallback) {
        ASSERT_TRUE(Values().Save(key, value)) << key;
        Reopen();
        EXPECT_TRUE(Values().Exists(key)) << key;
        EXPECT_EQ(Values().Load(key, fallback), value) << key;
    }
};

TEST_F(SaveFileTest, ScalarsRoundTripAcrossReopen) {
    ExpectRoundTrip<bool>("MidModleUnLock", true, false);
    ExpectRoundTrip<bool>("off", false, true);
    ExpectRoundTrip<int>("MyCoin", 1234, 0);
    ExpectRoundTrip<int>("min", std::numeric_limits<int>::min(), 0);
    ExpectRoundTrip<int>("max", std::numeric_limits<int>::max(), 0);
    ExpectRoundTrip<long long>("ticks", std::numeric_limits<long long>::min(), 0);
    ExpectRoundTrip<long long>("ticksMax", std::numeric_limits<long long>::max(), 0);
    ExpectRoundTrip<float>("SFXVolume", 0.1f, 1.0f);
    // The smallest positive float, about 1.4e-45, must not come back as zero.
    ExpectRoundTrip<float>("tiny", std::numeric_limits<float>::denorm_min(), 1.0f);
    ExpectRoundTrip<float>("huge", std::numeric_limits<float>::max(), 1.0f);
    ExpectRoundTrip<float>("negZero", -0.0f, 1.0f);
    // The sum is 0.30000000000000004 as a double, so it needs 17 significant digits to return
    // unchanged.
    ExpectRoundTrip<double>("d", 0.1 + 0.2, 0.0);
    ExpectRoundTrip<std::string>("MyName", "Vexor_123", "");
    ExpectRoundTrip<std::string>("empty", "", "x");
    ExpectRoundTrip<std::string>("MyHeadSp", "UI/head/10001 \"quoted\" 坦克 عربى", "");
    ExpectRoundTrip("lastPlayTime", save::MakeDateTime(2026, 12, 27, 13, 24, 36, 1234567), save::DateTime{});
    // The weekday is part of the comparison. The last 0 is right because 27 December 2026 is a
    // Sunday; another number would not come back.
    ExpectRoundTrip("MyLoginTime", core::LocalDateTime{2026, 12, 27, 0, 0, 0, 0, 0}, core::LocalDateTime{});
    ExpectRoundTrip("VFXType", Quality::low, Quality::none);
    ExpectRoundTrip("wide", Wide::big, Wide{});
}

// NaN is unequal even to itself, so the equality check in ExpectRoundTrip cannot be used for it.
// JSON has no number form for NaN or infinity, which makes these a separate case from ordinary
// floats.
TEST_F(SaveFileTest, NonFiniteFloatsRoundTrip) {
    ASSERT_TRUE(Values().Save("nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(Values().Save("inf", -std::numeric_limits<double>::infinity()));
    Reopen();
    EXPECT_TRUE(std::isnan(Values().Load("nan", 1.0f)));
    EXPECT_EQ(Values().Load("inf", 0.0), -std::numeric_limits<double>::infinity());
}

TEST_F(SaveFileTest, FloatsAreStoredInTheirShortFormAndStayFloats) {
    ASSERT_TRUE(Values().Save("v", 0.1f));
    ASSERT_TRUE(Values().Save("one", 1.0f));
    // Widened to double, 0.1f would print as 0.10000000149011612. The short form is the fewest
    // digits that still read back as the same float.
    EXPECT_EQ(Db().Get(save::Table::Values, "v"), "0.1");
    // The decimal point is what keeps a whole float apart from the int 1 in the stored text.
    EXPECT_EQ(Db().Get(save::Table::Values, "one"), "1.0");
    EXPECT_EQ(Values().Load("one", 7), 7) << "a float is not read as an int";
}

TEST_F(SaveFileTest, ListsMapsAndPairsRoundTrip) {
    // 1003 appears twice and out of numeric order, so a list must neither drop duplicates nor
    // sort.
    ExpectRoundTrip("MyUsedSkinList", std::vector<int>{1003, 2001, 1003}, {});
    // The elements of std::vector<bool> are proxies and not real bool references, so this type
    // takes a path that other lists may not need.
    ExpectRoundTrip("tips", std::vector<bool>{true, false, true}, {});
    ExpectRoundTrip("states", std::vector<Quality>{Quality::high, Quality::low}, {});
    // The fallback is not empty, which separates a stored empty list from a missing one.
    ExpectRoundTrip("emptyList", std::vector<int>{}, {1});
    ExpectRoundTrip("names", std::vector<std::string>{"a", "", "c"}, {});
    ExpectRoundTrip("AllTanks", std::map<int, bool>{{1003, true}, {1001, false}, {-5, true}}, {});
    ExpectRoundTrip("dicTankLevel", std::map<int, int>{{1, 0}, {2, 7}}, {});
    // The number is far above 2^53, so passing it through a double would change its last digits.
    ExpectRoundTrip("tryPlay", std::map<int, long long>{{3001, 638712345678901234LL}}, {});
    ExpectRoundTrip("upgradeInfo", std::map<int, save::DateTime>{{4, save::MakeDateTime(2026, 1, 2, 3, 4, 5, 6)}}, {});
    // Keys such as "-1" and "0" look like numbers but have to stay texts.
    ExpectRoundTrip("getRewardState", std::map<std::string, int>{{"-1", 0}, {"0", 2}, {"坦克", 3}}, {});
    // Insertion order is the caller's to keep: a list of pairs keeps it.
    using Ordered = std::vector<std::pair<int, bool>>;
    ExpectRoundTrip("ordered", Ordered{{1005, false}, {1003, true}, {1001, false}}, {});
    ExpectRoundTrip("nested", std::vector<std::vector<int>>{{1, 2}, {}, {3}}, {});
}

TEST_F(SaveFileTest, RecordsRoundTripFieldByFieldInOrder) {
    std::vector<Award> week;
    // Kind, amount and claimed vary with d, so swapped rows are noticed: day 3 is {high, 150,
    // true} and day 4 is {low, 200, false}.
    for (int d = 0; d < 7; ++d)
        week.push_back({save::MakeDateTime(2000, 1, 1 + d), d % 2 ? Quality::high : Quality::low, 50 * d, d == 3});
    ExpectRoundTrip("SignAwardList", week, {});
    ExpectRoundTrip("one", Award{save::MakeDateTime(2000, 1, 1), Quality::none, 50, false}, Award{});
    // Empty texts sit between filled ones, so a field that was skipped would shift its neighbours
    // and break the comparison.
    ExpectRoundTrip("taskInfoKey",
                    std::vector<TaskRow>{{"7", "", "10", "", "r1", "", ""}, {"8", "a", "b", "c", "d", "e", "f"}}, {});
    ExpectRoundTrip("trials", std::vector<Trial>{{3001, -5, {1, 2}}, {3002, 638712345678901234LL, {}}}, {});
    // The stored form is the fields in order, nothing else.
    EXPECT_EQ(Db().Get(save::Table::Values, "one"), R"(["2000-01-01T00:00:00.0000000",0,50,false])");
}

TEST_F(SaveFileTest, MissingKeyGivesTheDefaultAndCreatesNothing) {
    EXPECT_EQ(Values().Load("MyGem", 5), 5);
    EXPECT_EQ(Values().Load("MyName", "Vexor_"), "Vexor_");
    EXPECT_EQ(Values().Load("list", std::vector<int>{9}), std::vector<int>{9});
    EXPECT_FALSE(Values().TryLoad<int>("MyGem").has_value());
    EXPECT_FALSE(Values().Exists("MyGem"));
    // The loads above must not have written their defaults into the file.
    EXPECT_TRUE(Values().Keys().empty());
    EXPECT_TRUE(TakeErrors().empty()) << "a missing key is not an error";
}

TEST_F(SaveFileTest, WronglyTypedValuesGiveTheDefaultAndAReport) {
    ASSERT_TRUE(Values().Save("text", std::string("12")));
    // 5,000,000,000 is above the int maximum of 2,147,483,647. Cut to 32 bits it would turn into
    // 705,032,704, a plausible but wrong number.
    ASSERT_TRUE(Values().Save("big", 5'000'000'000LL));
    ASSERT_TRUE(Values().Save("mixed", std::vector<int>{1, 2}));
    ASSERT_TRUE(Values().Save("flag", true));
    ASSERT_TRUE(Values().Save("rec", Award{}));
    struct Case {
        const char* key;
        std::function<bool()> readsDefault;
    };
    const Case cases[] = {
        {"text", [&] { return Values().Load("text", 7) == 7; }},
        {"big", [&] { return Values().Load("big", 7) == 7; }},  // does not fit an int: not wrapped
        {"big", [&] { return Values().Load("big", Quality::high) == Quality::high; }},
        {"mixed",
         [&] { return Values().Load("mixed", std::vector<std::string>{"d"}) == std::vector<std::string>{"d"}; }},
        {"mixed",
         [&] {
             // The fallback has one entry and the stored list has two elements, so the size tells
             // which of them was returned.
             return Values().Load("mixed", std::map<int, int>{{0, 0}}).size() == 1;
         }},
        {"flag", [&] { return Values().Load("flag", 3) == 3; }},
        {"text",
         [&] { return Values().Load("text", save::MakeDateTime(2016, 8, 8)) == save::MakeDateTime(2016, 8, 8); }},
        {"rec",
         [&] {
             // The stored Award has four fields, most of them not texts, while TaskRow expects
             // seven texts.
             return Values().Load("rec", TaskRow{"d", "", "", "", "", "", ""}) == TaskRow{"d", "", "", "", "", "", ""};
         }},
        {"text", [&] { return Values().Load("text", Award{.amount = 4}).amount == 4; }},
    };
    for (const Case& c : cases) {
        // Drops errors left from earlier work, so that the count below belongs to this one load.
        TakeErrors();
        EXPECT_TRUE(c.readsDefault()) << c.key;
        std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.key;
        EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
    }
    EXPECT_EQ(Values().Load("text", std::string()), "12") << "the stored value is left as it was";
}

TEST_F(SaveFileTest, DamagedValuesGiveTheDefault) {
    // The first five texts are not valid JSON. The last three are, but they hold three fields,
    // five fields and a thirteenth month where an Award needs four good ones. Extra fields are as
    // unacceptable as missing ones.
    const char* damaged[] = {"",
                             "{",
                             "not json",
                             "[1,2",
                             "\"unterminated",
                             "[\"2000-01-01T00:00:00.0000000\",0,50]",
                             "[\"2000-01-01T00:00:00.0000000\",0,50,false,1]",
                             "[\"2000-13-01T00:00:00.0000000\",0,50,false]"};
    for (const char* raw : damaged) {
        // Put stores the text as it is, bypassing the encoding that SaveFile would apply.
        ASSERT_TRUE(Db().Put(save::Table::Values, "k", raw));
        TakeErrors();
        // The damaged records carry 50 as their amount, so -1 proves that the fallback came back
        // whole and not a half-read record.
        EXPECT_EQ(Values().Load("k", Award{.amount = -1}).amount, -1) << raw;
        EXPECT_EQ(TakeErrors().size(), 1u) << raw;
    }
}

TEST_F(SaveFileTest, UnsaveableValuesAreRefusedAndTheOldValueKept) {
    ASSERT_TRUE(Values().Save("MyName", std::string("good")));
    // The byte 0xff never occurs in valid UTF-8. The refusal must come before the old text is
    // replaced, as the load below confirms.
    EXPECT_FALSE(Values().Save("MyName", std::string("bad\xff")));
    EXPECT_FALSE(Values().Save("when", save::MakeDateTime(10000, 1, 1)));
    EXPECT_FALSE(Values().Save("u", Unregistered{}));
    EXPECT_FALSE(Values().Save("when", core::LocalDateTime{2026, 2, 30, 0, 0, 0, 0, 0}));
    // One report for each of the four refused saves; the first save succeeded without any.
    EXPECT_EQ(TakeErrors().size(), 4u);
    EXPECT_EQ(Values().Load("MyName", std::string()), "good");
    EXPECT_FALSE(Values().Exists("when"));
    EXPECT_FALSE(Values().Exists("u"));
}

TEST_F(SaveFileTest, RecordSerializerThatThrowsOnlyCostsThatValue) {
    class Throwing : public save::RecordSerializer<Unregistered> {
    public:
        std::string Name() const override { return "Throwing"; }
        void Write(const Unregistered& r, save::RecordWriter& w) const override { w.Write(r.x); }
        // Writing works and reading throws, so the value is truly in the file when the load fails.
        // The exception must not leave Load: the caller gets 9 instead of the stored 3, plus one
        // report.
        void ReadInto(save::RecordReader&, Unregistered&) const override { throw std::runtime_error("boom"); }
    };
    save::RecordRegistry::Register<Unregistered>(std::make_shared<Throwing>());
    ASSERT_TRUE(Values().Save("u", Unregistered{3}));
    EXPECT_EQ(Values().Load("u", Unregistered{9}).x, 9);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(SaveFileTest, KeysAreArbitraryText) {
    // Quotes would break a statement built by joining strings, and % and _ would match other keys
    // in a LIKE pattern. The length 10 is needed for the NUL key, since a string built from the
    // bare literal would end after "nul".
    const std::string keys[] = {"'; DROP TABLE save_values; --", "a\"b", "%",   "_",           "坦克/键",
                                std::string("nul\0inside", 10),  "",     "   ", "a' OR '1'='1"};
    int n = 0;
    for (const std::string& key : keys) ASSERT_TRUE(Values().Save(key, n++)) << key;
    Reopen();
    n = 0;
    for (const std::string& key : keys) EXPECT_EQ(Values().Load(key, -1), n++) << key;
    // Nine different keys must give nine entries; two keys treated as the same would lower the
    // count.
    EXPECT_EQ(Values().Keys().size(), std::size(keys));
    EXPECT_FALSE(Values().Exists("nul")) << "a key is not cut at a NUL";
    EXPECT_EQ(Values().Load(std::string_view{}, -1), 6) << "an empty view is the empty key";
    EXPECT_FALSE(Values().Exists("a")) << "no pattern matching";
}

TEST_F(SaveFileTest, SaveReplacesAndDeleteRemoves) {
    ASSERT_TRUE(Values().Save("gameCount", 1));
    ASSERT_TRUE(Values().Save("gameCount", 2));
    ASSERT_TRUE(Values().Save("other", 3));
    EXPECT_EQ(Values().Load("gameCount", 0), 2);
    ASSERT_TRUE(Values().Delete("gameCount"));
    EXPECT_TRUE(Values().Delete("gameCount")) << "deleting a missing key is fine";
    Reopen();
    EXPECT_FALSE(Values().Exists("gameCount"));
    EXPECT_EQ(Values().Keys(), std::vector<std::string>{"other"});
}

TEST_F(SaveFileTest, ABatchCommitsAllItsWritesInOneTransaction) {
    // Counted from here because opening the file may already have committed something.
    const std::uint64_t before = Db().Commits();
    ASSERT_TRUE(Values().Save("single", 1));
    EXPECT_EQ(Db().Commits(), before + 1);
    {
        save::Database::Batch batch(Db());
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(Values().Save("k" + std::to_string(i), i));
        // Ends before the outer batch, as locals are destroyed in reverse order. Its end must not
        // commit on its own, so leaving the block raises the count by one for all 51 writes.
        save::Database::Batch nested(Db());
        ASSERT_TRUE(Values().Save("inner", true));
        EXPECT_EQ(Db().Commits(), before + 1) << "nothing is committed before the batch ends";
    }
    EXPECT_EQ(Db().Commits(), before + 2);
    EXPECT_EQ(Values().Load("single", 0), 1) << "reads do not commit";
    EXPECT_EQ(Db().Commits(), before + 2);
    Reopen();
    // One single value, fifty numbered ones and the one from the nested batch.
    EXPECT_EQ(Values().Keys().size(), 52u);
    EXPECT_EQ(Values().Load("k49", 0), 49);
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
