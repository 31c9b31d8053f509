// The menu path: codes pushed, trimmed and read back as the menus and the
// dispatcher use them.
#include "menu/MenuPath.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuPath, PushTrimAndTheLastCode) {
    rvx::MenuPath path(63);
    EXPECT_EQ(path, "63");
    path.push(0);
    path.push(10);
    EXPECT_EQ(path, "630010");
    EXPECT_EQ(path.depth(), 3u);
    EXPECT_EQ(path.lastCode(), 10);
    EXPECT_EQ(path.code(0), 63);
    EXPECT_EQ(path.code(3), -1);
    EXPECT_TRUE(path.holds(0));
    EXPECT_FALSE(path.holds(61));
    path.trim();
    EXPECT_EQ(path, "6300");
    path.keepFirst();
    EXPECT_EQ(path, "63");
    path.keepFirst();
    EXPECT_EQ(path, "63");
    path.trim();
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(path.lastCode(), -1);
    EXPECT_FALSE(path.valid());
    path.trim();  // an empty path stays empty
    EXPECT_TRUE(path.empty());
    path.reset(61);
    EXPECT_TRUE(path.valid());
    EXPECT_EQ(path, "61");
}

}  // namespace
