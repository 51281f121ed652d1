/*
 * Loads a small settings document, reads one named section into a record and checks that the
 * fields come through, empty ones included. The field listed under secretKeys gives up its full
 * text only through Reveal; writing it to a stream must not show it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/data/PlatformRecord.h"

TEST(PlatformRecord, ReadsItsSectionAndKeepsTheKeyMasked) {
    core::Settings settings;
    ASSERT_TRUE(settings.LoadShipped(R"({
        "secretKeys": ["Config_IOS.APP_KEY"],
        "Config_IOS": {"SERVER_URL": "", "UPLTV_INTER_ID": "vexor_inter", "UPLTV_REWARD_ID": "vexor_reward",
                       "APP_ID": "10517", "APP_KEY": "0123456789abcdef0123456789abcdef",
                       "SHARE_TEXT": "Enjoy Tank Arena with your friend", "BUGLY_ID": "8d04e6a2c1",
                       "BANNER_ID_MOPUB": "", "INTER_ID_MOPUB": "", "REWARD_ID_MOPUB": "", "FB_NATIVE_ID": ""}
    })",
                                     "test"));
    const PlatformRecord record = ReadPlatformRecord(settings, "Config_IOS");
    EXPECT_EQ(record.UPLTV_INTER_ID, "vexor_inter");
    EXPECT_EQ(record.UPLTV_REWARD_ID, "vexor_reward");
    EXPECT_EQ(record.APP_ID, "10517");
    EXPECT_EQ(record.SERVER_URL, "");
    EXPECT_EQ(record.APP_KEY.Reveal(), "0123456789abcdef0123456789abcdef");
    std::ostringstream printed;
    printed << record.APP_KEY;
    // Searching for just the first ten characters makes a printout that cuts the value short fail
    // as well, not only one that shows it whole.
    EXPECT_EQ(printed.str().find("0123456789"), std::string::npos);
}
