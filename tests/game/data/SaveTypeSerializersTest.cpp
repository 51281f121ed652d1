/*
 * Checks how award, task and dictionary records are written to the save store and read back. Three
 * of the tests save through Values() and compare what TryLoad returns. The malformed-record test
 * instead puts raw text straight into the Values table, so only the reading side is exercised.
 */
#include <gtest/gtest.h>

#include "game/data/ProfileFixture.h"
#include "game/data/SaveTypeSerializers.h"

namespace {

using profile_test::ProfileTest;

class SaveTypeSerializersTest : public ProfileTest {
protected:
    // gtest builds a new fixture for each test, so registration runs before every test body and is
    // repeated within one process.
    SaveTypeSerializersTest() { RegisterSaveTypes(); }
};

TEST_F(SaveTypeSerializersTest, SignAwardsRoundTripInOrder) {
    const auto day = [](unsigned d) { return save::MakeDateTime(2000, 1, d); };
    const std::vector<SignAward> week = {
        {day(1), AwardTypeEnum::Coin, 50, ReciveStatuType::DontFinish},
        {day(2), AwardTypeEnum::Diamond, 30, ReciveStatuType::Finished},
        {day(3), AwardTypeEnum::TankSkin, 2001, ReciveStatuType::Recieved},
        {day(4), AwardTypeEnum::none, 0, ReciveStatuType::none},
        {day(5), AwardTypeEnum::Coin, -1, ReciveStatuType::DontFinish},
        {save::MakeDateTime(9999, 12, 31, 23, 59, 59), AwardTypeEnum::Coin, INT32_MAX, ReciveStatuType::Finished},
        {save::MakeDateTime(1, 1, 1), AwardTypeEnum::Diamond, INT32_MIN, ReciveStatuType::Recieved},
    };
    ASSERT_TRUE(Values().Save("SignAwardList", week));
    EXPECT_EQ(Values().TryLoad<std::vector<SignAward>>("SignAwardList"), week);
    ASSERT_TRUE(Values().Save("one", week[0]));
    EXPECT_EQ(Values().TryLoad<SignAward>("one"), week[0]);
}

TEST_F(SaveTypeSerializersTest, TaskRowsKeepEveryFieldInPlaceEmptyOnesIncluded) {
    TaskConfig row;
    row.id = "7";
    row.level2 = "10";
    row.reward3 = "coin:50";
    // Gaps inside a row and a wholly blank row both matter: if empty fields were dropped on
    // saving, "10" would move from level2 to level1.
    const std::vector<TaskConfig> rows = {row, TaskConfig{}};
    ASSERT_TRUE(Values().Save("taskInfoKey", rows));
    const auto back = Values().TryLoad<std::vector<TaskConfig>>("taskInfoKey");
    // Stops the test here on a failed load or wrong count, since the lines below dereference back
    // and index two rows.
    ASSERT_TRUE(back && back->size() == 2);
    const TaskConfig& r = (*back)[0];
    EXPECT_EQ(std::vector<std::string>({r.id, r.level1, r.level2, r.level3, r.reward1, r.reward2, r.reward3}),
              std::vector<std::string>({"7", "", "10", "", "", "", "coin:50"}));
    EXPECT_EQ((*back)[1].id, "");
}

TEST_F(SaveTypeSerializersTest, ARecordOfAnotherShapeReadsAsNothing) {
    struct Case {
        const char* name;
        const char* stored;
    };
    // The stored forms are the save file's: an array of the fields in order.
    const Case cases[] = {
        {"a field missing", R"(["2000-01-01T00:00:00.0000000",1,50])"},
        {"a field too many", R"(["2000-01-01T00:00:00.0000000",1,50,1,9])"},
        {"a date that is not one", R"(["yesterday",1,50,1])"},
        {"a number too large", R"(["2000-01-01T00:00:00.0000000",1,4294967296,1])"},
        {"not a record", R"("SignAward")"},
    };
    // A bad record must give no value at all, not a partly filled one. 4294967296 is 2^32, which
    // would become 0 if cut to 32 bits.
    for (const Case& c : cases) {
        ASSERT_TRUE(save::Shared().Db().Put(save::Table::Values, "one", c.stored));
        EXPECT_FALSE(Values().TryLoad<SignAward>("one").has_value()) << c.name;
    }
}

TEST_F(SaveTypeSerializersTest, DictionaryEntriesHaveAnEmptyForm) {
    ASSERT_TRUE(Values().Save("pair", DictionaryEntry{"k", "v"}));
    // The key and value are not stored: {"k", "v"} is written as an empty array, which still loads
    // as an entry, with both strings empty.
    EXPECT_EQ(save::Shared().Db().Get(save::Table::Values, "pair"), "[]");
    const auto back = Values().TryLoad<DictionaryEntry>("pair");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->key.empty() && back->value.empty());
}

}  // namespace
