// The icon compiled into the binary is the rendered game icon, not an empty placeholder.
#include <gtest/gtest.h>

#include "app/WindowIcon.h"

TEST(WindowIcon, TheEmbeddedIconDecodesToTheRenderedPicture) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(hr::WindowIcon::Decode(rgba, w, h)) << "the build renders data/highrise.svg (librsvg2-bin)";
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    // Opaque in the middle, transparent in the rounded-off corner.
    EXPECT_EQ(rgba[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(rgba[3], 0);
}
