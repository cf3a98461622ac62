#include "frontend/notice_banner.hpp"

#include <gtest/gtest.h>

#include "engine/services/services.hpp"

namespace {

// The overlay pass asks before it draws anything, so a notice must count as
// showing from the frame it arrives in without a draw having seen it first:
// otherwise "Progress is not being saved" never appears in plain play.
TEST(NoticeBanner, ANewNoticeShowsForItsSecondsWithoutADrawFirst) {
    frontend::NoticeBanner banner;
    const double start = 100;
    EXPECT_FALSE(banner.showing(start));
    engine::notices().show("Progress is not being saved (a test)");
    EXPECT_TRUE(banner.showing(start + 1));
    EXPECT_TRUE(banner.showing(start + 1 + frontend::NoticeBanner::kSeconds - 0.01));
    EXPECT_FALSE(banner.showing(start + 1 + frontend::NoticeBanner::kSeconds));
    // A later notice shows again for its own time.
    engine::notices().show("Progress is not being saved (again)");
    EXPECT_TRUE(banner.showing(start + 20));
}

}  // namespace
