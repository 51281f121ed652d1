// Scratch lists: a nested lease never shares its list with the lease around it.
#include <gtest/gtest.h>

#include "platform/core/ScratchList.h"

namespace {

TEST(ScratchList, NestedLeasesKeepTheirOwnListsAndReuseThem) {
    core::ScratchList<int> lists;
    const std::vector<int>* outerList = nullptr;
    {
        core::ScratchList<int>::Lease outer(lists);
        outer->assign({1, 2, 3});
        outerList = &*outer;
        // A hook in the middle of a walk leases again, more than once deep.
        for (int depth = 0; depth < 4; ++depth) {
            core::ScratchList<int>::Lease inner(lists);
            EXPECT_NE(&*inner, &*outer);
            EXPECT_TRUE(inner->empty());
            inner->assign(100, depth);
        }
        core::ScratchList<int>::Lease a(lists);
        core::ScratchList<int>::Lease b(lists);
        a->assign(50, 7);
        b->assign(50, 8);
        EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(a->front(), 7);
        EXPECT_EQ(b->front(), 8);
    }
    // The next lease at the same depth gets the same list back, emptied, its room kept.
    core::ScratchList<int>::Lease again(lists);
    EXPECT_EQ(&*again, outerList);
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 3u);
}

}  // namespace
