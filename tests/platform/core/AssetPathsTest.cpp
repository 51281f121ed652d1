// The resource-path guard keeps every load inside the asset roots.
#include "platform/core/AssetPaths.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of paths through core::IsSafeRelativePath and compares each verdict, with a
// separate test for a NUL byte.
struct PathCase {
    const char* path;
    bool safe;
};

class SafePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SafePathTest, Classifies) {
    const PathCase& c = GetParam();
    EXPECT_EQ(core::IsSafeRelativePath(c.path), c.safe) << c.path;
}

// "a//b" and "a/./b" do not climb out, yet they are refused like the ".." rows.
INSTANTIATE_TEST_SUITE_P(Cases, SafePathTest,
                         ::testing::Values(PathCase{"UIPrefab/主界面", true}, PathCase{"a/b/c.json", true},
                                           PathCase{"", false}, PathCase{"../etc/passwd", false},
                                           PathCase{"a/../../b", false}, PathCase{"/etc/passwd", false},
                                           PathCase{"a//b", false}, PathCase{"a/./b", false},
                                           PathCase{"a\\..\\b", false}));

TEST(SafePathTest, NulInsideIsRefused) {
    // The length 3 keeps the bytes from the NUL on; the literal alone would end at "a".
    std::string withNul("a\0b", 3);
    EXPECT_FALSE(core::IsSafeRelativePath(withNul));
}

}  // namespace
