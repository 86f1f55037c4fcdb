// Theme data: names, the index check, complete materials, and the colour-blind palette staying
// apart under simulated colour-vision deficiencies.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/Themes.h"
#include "platform/Log.h"

namespace hr {
namespace {

// Checks the theme table as plain data: the tests fetch looks through GetThemeLook, by enum value
// or by integer, and measure colours and compare pointers without a renderer. They share no state,
// so their order does not matter. Pieces are judged against the empty field by hue angle or
// brightness ratio, while the colour-blind families are compared pair by pair as RGB distances
// after Simulate has transformed them.
TEST(Themes, EachIndexHasItsNameAndEveryMaterial) {
    const struct {
        ThemeName theme;
        const char* name;
    } cases[] = {{ThemeName::Standard, "BRIGHT DAY"},
                 {ThemeName::PaleNight, "PALE NIGHT"},
                 {ThemeName::ColorFriendly, "CONTRAST"},
                 {ThemeName::ColorBlind, "COLOR BLIND"},
                 {ThemeName::Neon, "NEON LIGHTS"}};
    // Two themes that shared one ground material would collapse into a single entry here and leave
    // the final size below five.
    std::set<const Material*> grounds;
    for (const auto& c : cases) {
        const ThemeLook& look = GetThemeLook(c.theme);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(look.theme, c.theme);
        EXPECT_STREQ(look.displayName, c.name);
        for (const auto& f : look.families) {
            ASSERT_TRUE(f.plain && f.windowed && f.roof);
        }
        for (const MaterialPtr& m : {look.ground, look.groundSelected, look.groundPreselected, look.plinth,
                                     look.bomb, look.socket, look.socketFront, look.bridge, look.billboard})
            ASSERT_TRUE(m);
        // The assertion ends the test on a null sprite, because the size check below dereferences
        // it.
        ASSERT_TRUE(look.backgroundSprite);
        ASSERT_TRUE(look.guiTextTextureTitle);
        EXPECT_EQ(look.backgroundSprite->rgba.size(),
                  static_cast<size_t>(look.backgroundSprite->width * look.backgroundSprite->height * 4));
        // Hover and preselection must read apart from the plain tile.
        EXPECT_NE(glm::vec3(look.groundSelected->color), glm::vec3(look.ground->color));
        EXPECT_NE(glm::vec3(look.groundPreselected->color), glm::vec3(look.groundSelected->color));
        grounds.insert(look.ground.get());
    }
    EXPECT_EQ(grounds.size(), 5u) << "each theme owns its ground material";
}

// Seen from above, a piece must stand out from the empty fields around it: by its hue (the angle
// between the two colours) or by its brightness. PALE NIGHT once had blue fields under blue pieces.
TEST(Themes, EveryFamilyStandsApartFromTheEmptyField) {
    const ThemeName themes[] = {ThemeName::Standard, ThemeName::PaleNight, ThemeName::ColorFriendly,
                                ThemeName::ColorBlind, ThemeName::Neon};
    // The weights add up to 1, so a grey keeps its own value, and green counts about ten times as
    // much as blue.
    auto luminance = [](glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    for (ThemeName theme : themes) {
        const ThemeLook& look = GetThemeLook(theme);
        glm::vec3 field(look.ground->color);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(look.displayName) + " family " + std::to_string(i));
            glm::vec3 piece(look.families[i].color);
            // Dividing by both lengths cancels brightness, so light and dark shades of one hue
            // give an angle near 0.
            float cosine = glm::dot(piece, field) / (glm::length(piece) * glm::length(field));
            // Rounding can lift the cosine of parallel colours just above 1, where acos returns
            // NaN; fmin holds it at 1.
            float hueDegrees = glm::degrees(std::acos(std::fmin(1.0f, cosine)));
            float lighter = std::fmax(luminance(piece), luminance(field));
            // The floor keeps the ratio finite when one of the colours is black.
            float darker = std::fmax(1e-4f, std::fmin(luminance(piece), luminance(field)));
            // Either test is enough: greys of 0.9 and 0.3 have no hue difference but a ratio of 3,
            // so they pass.
            EXPECT_TRUE(hueDegrees >= 10.0f || lighter / darker >= 2.0f)
                << "hue apart " << hueDegrees << " degrees, brightness ratio " << lighter / darker;
        }
    }
}

TEST(Themes, AnIndexOutOfRangeWarnsAndFallsBackToBrightDay) {
    for (int index : {-1, 5, 1000}) {
        // A fresh capture for each index keeps one pass's warning from satisfying the next.
        LogCapture log;
        const ThemeLook& look = GetThemeLook(index);
        EXPECT_EQ(look.theme, ThemeName::Standard);
        EXPECT_TRUE(log.Contains("Unknown theme index " + std::to_string(index)));
    }
    // Addresses are compared, so GetFamilyLook must return the theme's own entry, not a copy: None
    // gives the first family and Y the last.
    EXPECT_EQ(&GetFamilyLook(GetThemeLook(0), BlockColor::None), &GetThemeLook(0).families[0]);
    EXPECT_EQ(&GetFamilyLook(GetThemeLook(0), BlockColor::Y), &GetThemeLook(0).families[3]);
}

// Dichromat simulation matrices (Machado, Oliveira and Fernandes 2009, severity 1), applied to the
// display values as an approximation.
glm::vec3 Simulate(const glm::mat3& m, glm::vec3 c) {
    // The matrices have negative entries and some above 1, so results can leave the display range:
    // pure green under protan gives red 1.053 and blue -0.048, clamped to 1 and 0.
    return glm::clamp(m * c, 0.0f, 1.0f);
}

TEST(Themes, ColorBlindFamiliesStayDistinctUnderEachDeficiency) {
    // glm matrices are column-major: the rows of the published matrices are written as columns here.
    const glm::mat3 protan = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                                      0.099216f, -0.003882f, -0.048116f, 1.051998f));
    // Each row adds up to about 1, as in the other two matrices, so greys pass through unchanged.
    const glm::mat3 deutan = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                                      0.047413f, -0.011820f, 0.042940f, 0.968881f));
    const glm::mat3 tritan = glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f,
                                                      0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f));
    const struct {
        const char* name;
        glm::mat3 m;
    } deficiencies[] = {{"protanopia", protan}, {"deuteranopia", deutan}, {"tritanopia", tritan}};
    const ThemeLook& look = GetThemeLook(ThemeName::ColorBlind);
    for (const auto& d : deficiencies)
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                glm::vec3 ca = Simulate(d.m, glm::vec3(look.families[a].color));
                glm::vec3 cb = Simulate(d.m, glm::vec3(look.families[b].color));
                // Brightness counts here as well as hue: greys of 0.5 and 0.65 are 0.26 apart and
                // pass, while 0.5 and 0.6 are 0.17 apart and fail.
                EXPECT_GT(glm::length(ca - cb), 0.2f) << d.name << ": families " << a << " and " << b;
            }
}

TEST(Themes, ColorBlindBlocksCarryADifferentPatternPerFamily) {
    const ThemeLook& look = GetThemeLook(ThemeName::ColorBlind);
    std::set<std::vector<unsigned char>> patterns;
    for (const auto& f : look.families) {
        ASSERT_TRUE(f.plain->mainTexture);
        // Pointer equality: a family's plain and windowed materials must share one texture object.
        EXPECT_EQ(f.plain->mainTexture, f.windowed->mainTexture);
        // The set compares pixel bytes, so separate textures with identical content count once.
        patterns.insert(f.plain->mainTexture->rgba);
    }
    EXPECT_EQ(patterns.size(), 4u);
    EXPECT_FALSE(GetThemeLook(ThemeName::Standard).families[0].plain->mainTexture)
        << "other themes stay plain";
}

}  // namespace
}  // namespace hr
