// Texts wrapped anew for the narrow landscape column: lines break at spaces within the length where
// the words allow it, a word longer than a line stays whole, and a sum such as "1 + 1" is never split.
#include <gtest/gtest.h>

#include "gui/LandscapeLayout.h"

using hr::LandscapeLayout;

TEST(LandscapeLayout, RewrapBreaksAtSpacesAndKeepsSumsTogether) {
    const struct {
        const char* text;
        int length;
        const char* wrapped;
    } cases[] = {
        {"Build the red block next to the red one.", 16, "Build the red\nblock next to\nthe red one."},
        {"joined\nlines flow on", 20, "joined lines flow on"},
        {"a extraordinarily b", 8, "a\nextraordinarily\nb"},
        {"single red block: 1 + 1 makes 2", 19, "single red block:\n1 + 1 makes 2"},
        {"", 10, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LandscapeLayout::Rewrap(c.text, c.length), c.wrapped) << c.text;
}
