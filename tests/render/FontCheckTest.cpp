// The font reader refuses a damaged font with a reason before stb_truetype reads it, and packs every
// sound one; no damage reads out of bounds (the sanitizer build runs these).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/render/FontAtlas.h"

namespace hr {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t U32(const Bytes& d, size_t at) {
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
           d[at + 3];
}
std::uint16_t U16(const Bytes& d, size_t at) {
    return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}

// Offset of a table, and the end of the last table.
size_t TableAt(const Bytes& font, const char* tag, size_t* lastEnd = nullptr) {
    size_t found = 0, end = 0;
    for (size_t i = 0; i < U16(font, 4); ++i) {
        size_t entry = 12 + 16 * i;
        end = std::max<size_t>(end, U32(font, entry + 8) + U32(font, entry + 12));
        if (std::string(font.begin() + entry, font.begin() + entry + 4) == tag) found = U32(font, entry + 8);
    }
    if (lastEnd) *lastEnd = end;
    return found;
}

const std::filesystem::path ShippedFont =
    std::filesystem::path(HIGHRISE_SOURCE_ASSETS) / "fonts" / "DejaVuSans-Bold.ttf";

const Bytes& DefaultFont() {
    static const Bytes font = ReadAll(ShippedFont);
    return font;
}

// The shipped font, and the system's fonts of its family where they are installed.
TEST(FontCheck, SoundFontsPass) {
    int checked = 0;
    for (const std::filesystem::path& folder :
         {ShippedFont.parent_path(), std::filesystem::path("/usr/share/fonts/truetype/dejavu")}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".ttf") continue;
            EXPECT_EQ(FontAtlas::Check(ReadAll(entry.path())), "") << entry.path();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    FontAtlas::Packed packed;
    EXPECT_EQ(FontAtlas::Pack(DefaultFont(), 16.0f, 256, packed), "");
    EXPECT_GT(packed.lineHeight, 0.0f);
}

TEST(FontCheck, DamagedFontsAreRefusedWithAReason) {
    const Bytes& good = DefaultFont();
    ASSERT_GT(good.size(), 10000u);
    size_t lastEnd = 0;
    TableAt(good, "glyf", &lastEnd);
    struct Case {
        const char* name;
        Bytes font;
        const char* reason;
    };
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + static_cast<long>(n)); };
    Bytes manyTables = good;
    manyTables[4] = manyTables[5] = 0xFF;
    Bytes farTable = good;
    farTable[12 + 8] = 0x7F;  // the first table's offset, far past the end
    // A composite glyph whose first part is itself: the packer would recurse until the stack ends.
    Bytes loop = good;
    {
        size_t loca = TableAt(loop, "loca"), glyf = TableAt(loop, "glyf"), head = TableAt(loop, "head");
        bool longLoca = U16(loop, head + 50) != 0;
        int glyphs = U16(loop, TableAt(loop, "maxp") + 4);
        for (int g = 0; g < glyphs; ++g) {
            size_t start = longLoca ? U32(loop, loca + 4 * g) : 2u * U16(loop, loca + 2 * g);
            size_t end = longLoca ? U32(loop, loca + 4 * g + 4) : 2u * U16(loop, loca + 2 * g + 2);
            if (end - start >= 14 && static_cast<std::int16_t>(U16(loop, glyf + start)) < 0) {
                loop[glyf + start + 12] = static_cast<unsigned char>(g >> 8);
                loop[glyf + start + 13] = static_cast<unsigned char>(g & 0xFF);
                break;
            }
        }
    }
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"header only", cut(11), "too short"},
        {"half a directory", cut(100), "table directory longer than the file"},
        {"half the file", cut(good.size() / 2), "table outside the file"},
        {"last byte missing", cut(lastEnd - 1), "table outside the file"},
        {"directory of 65535 tables", manyTables, "table directory longer than the file"},
        {"table far outside", farTable, "table outside the file"},
        {"composite glyph in a loop", loop, "composite glyphs nested too deep or in a loop"},
        {"not a font", Bytes(4000, 'x'), "not a TrueType font"},
    };
    for (const Case& c : cases) {
        std::string why = FontAtlas::Check(c.font);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": '" << why << "'";
        FontAtlas::Packed packed;
        EXPECT_EQ(FontAtlas::Pack(c.font, 8.0f, 128, packed), why) << c.name;
    }
}

// Random damage anywhere in the file: refused or packed, never read out of bounds.
TEST(FontCheck, RandomDamageIsRefusedOrPacked) {
    std::mt19937 random(18);
    const Bytes& good = DefaultFont();
    size_t lastEnd = 0;
    TableAt(good, "glyf", &lastEnd);
    int refused = 0;
    for (int trial = 0; trial < 60; ++trial) {
        Bytes font = good;
        if (trial % 2 == 0) {
            font.resize(std::uniform_int_distribution<size_t>(0, lastEnd - 1)(random));
        } else {
            for (int k = 0; k < 20; ++k)
                font[std::uniform_int_distribution<size_t>(0, font.size() - 1)(random)] =
                    static_cast<unsigned char>(random());
        }
        FontAtlas::Packed packed;
        std::string why = FontAtlas::Pack(font, 8.0f, 128, packed);
        if (!why.empty()) ++refused;
        // Every cut below the last table's end loses part of a table.
        if (trial % 2 == 0) {
            EXPECT_FALSE(why.empty()) << "cut at " << font.size();
        }
    }
    EXPECT_GE(refused, 30);
}

// Text drawn small samples coarse mip levels of the atlas; every level it samples must hold only the
// glyph's own coverage inside the footprint of its quad, or a faint line of a neighbour shows at the
// quad's edge.
TEST(FontAtlasPacking, NoMipLevelTextSamplesBlendsANeighbourIntoAGlyph) {
    FontAtlas::Packed packed;
    ASSERT_EQ(FontAtlas::Pack(DefaultFont(), FontAtlas::PackedPixels, FontAtlas::FirstAtlasSize, packed), "");
    const int size = packed.size;
    EXPECT_EQ(size, FontAtlas::FirstAtlasSize) << "the shipped font no longer fits the first atlas size";
    int checked = 0;
    for (const FontAtlas::Glyph& g : packed.glyphs) {
        if (!(g.offset1.x > g.offset0.x)) continue;  // no ink
        // The glyph's own texels at level 0.
        int gx0 = static_cast<int>(std::lround(g.uv0.x * size)),
            gx1 = static_cast<int>(std::lround(g.uv1.x * size));
        int gy0 = static_cast<int>(std::lround(g.uv0.y * size)),
            gy1 = static_cast<int>(std::lround(g.uv1.y * size));
        for (int level = 0; level <= FontAtlas::MaxSampledLevel; ++level) {
            const int step = 1 << level, texels = size / step;
            // Bilinear filtering anywhere in the quad reads the level's texels around it.
            auto first = [&](int from) {
                return std::clamp(static_cast<int>(std::floor(from / double(step) - 0.5)), 0, texels - 1);
            };
            auto last = [&](int to) {
                return std::clamp(static_cast<int>(std::floor(to / double(step) - 0.5)) + 1, 0, texels - 1);
            };
            int bad = 0;
            for (int ty = first(gy0); ty <= last(gy1); ++ty)
                for (int tx = first(gx0); tx <= last(gx1); ++tx)
                    for (int y = ty * step; y < (ty + 1) * step; ++y)
                        for (int x = tx * step; x < (tx + 1) * step; ++x) {
                            bool own = x >= gx0 && x < gx1 && y >= gy0 && y < gy1;
                            if (!own && packed.pixels[static_cast<size_t>(y) * size + x] != 0) ++bad;
                        }
            EXPECT_EQ(bad, 0) << "glyph at " << gx0 << "," << gy0 << " level " << level;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ExpectSamePacking(const FontAtlas::Packed& a, const FontAtlas::Packed& b) {
    EXPECT_EQ(a.size, b.size);
    EXPECT_TRUE(a.pixels == b.pixels) << "atlas image";
    EXPECT_EQ(a.hasGlyph, b.hasGlyph);
    EXPECT_EQ(a.lineHeight, b.lineHeight);
    EXPECT_EQ(a.ascent, b.ascent);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (size_t i = 0; i < a.glyphs.size(); ++i) {
        const FontAtlas::Glyph &x = a.glyphs[i], &y = b.glyphs[i];
        EXPECT_TRUE(x.offset0 == y.offset0 && x.offset1 == y.offset1 && x.uv0 == y.uv0 && x.uv1 == y.uv1 &&
                    x.advance == y.advance)
            << "glyph " << i;
    }
}

// The atlas the build packed is what packing the shipped font gives now, so start-up reads it in
// place of the font and draws the same text.
TEST(FontPackedAtlas, TheBuiltAtlasIsTheShippedFontPacked) {
    FontAtlas::Packed fresh, built;
    ASSERT_EQ(FontAtlas::Pack(DefaultFont(), FontAtlas::PackedPixels, FontAtlas::FirstAtlasSize, fresh), "");
    const FontAtlas::Prepared prepared = FontAtlas::Prepare(ShippedFont.string());
    EXPECT_EQ(prepared.why, "");
    EXPECT_EQ(prepared.atlasNote, "") << "the built atlas is found and used";
    ExpectSamePacking(prepared.packed, fresh);
    // Saved and read back whole.
    ASSERT_EQ(FontAtlas::LoadPacked(FontAtlas::SavePacked(fresh, 1234), 1234, built), "");
    ExpectSamePacking(built, fresh);
}

// A damaged or stale atlas is refused with its reason and the font packed instead; with no font
// beside it (the page ships the atlas alone) a damaged atlas leaves the font unusable.
TEST(FontPackedAtlas, ADamagedAtlasIsRefusedAndTheFontPacked) {
    FontAtlas::Packed fresh;
    ASSERT_EQ(FontAtlas::Pack(DefaultFont(), FontAtlas::PackedPixels, FontAtlas::FirstAtlasSize, fresh), "");
    const Bytes good = FontAtlas::SavePacked(fresh, DefaultFont().size());
    auto with = [&](size_t at, std::vector<unsigned char> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    const size_t header = 40, glyph0 = header + 40 * 33;  // the glyph of 'A'
    const struct {
        const char* name;
        Bytes atlas;
        const char* reason;
    } cases[] = {
        {"empty", {}, "is not a packed font atlas"},
        {"a font, not an atlas", DefaultFont(), "is not a packed font atlas"},
        {"cut short", Bytes(good.begin(), good.end() - 1), "is cut short or too long"},
        {"one byte more",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }(),
         "is cut short or too long"},
        {"made from another font", with(8, {1, 0, 0, 0}), "was made from another font file"},
        {"other padding", with(20, {9, 0, 0, 0}), "was packed with other settings"},
        {"size not a power of two", with(16, {0, 3, 0, 0}), "has a bad size"},
        {"huge size", with(16, {0, 0, 0, 1}), "has a bad size"},
        {"line height not a number", with(32, {0, 0, 0xC0, 0x7F}), "has bad line metrics"},
        {"glyph outside the atlas", with(glyph0 + 16, {0, 0, 0x40, 0x40}), "has a bad glyph"},
        {"glyph offset infinite", with(glyph0, {0, 0, 0x80, 0x7F}), "has a bad glyph"},
        {"glyph flag", with(glyph0 + 36, {2, 0, 0, 0}), "has a bad glyph"},
    };
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "packed-atlas";
    std::filesystem::create_directories(dir);
    const std::filesystem::path font = dir / "Shipped.ttf", atlas = dir / "Shipped.atlas";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontAtlas::Packed packed;
        std::string why = FontAtlas::LoadPacked(c.atlas, DefaultFont().size(), packed);
        EXPECT_EQ(why, c.reason);

        WriteAll(font, DefaultFont());
        WriteAll(atlas, c.atlas);
        FontAtlas::Prepared r = FontAtlas::Prepare(font.string());
        EXPECT_EQ(r.why, "") << "the font is packed instead";
        EXPECT_TRUE(r.atlasDamaged);
        EXPECT_EQ(r.atlasNote, "Packed font atlas " + why + ": " + atlas.string() + "; packing the font");
        ExpectSamePacking(r.packed, fresh);

        std::filesystem::remove(font);
        r = FontAtlas::Prepare(font.string());
        if (why == "was made from another font file") {
            EXPECT_EQ(r.why, "") << "no font at hand to compare with";
        } else {
            EXPECT_EQ(r.why, "has no usable packed atlas either");
            EXPECT_TRUE(r.atlasDamaged);
        }
    }
    // No atlas at all: a plain note, and the font packed.
    std::filesystem::remove(atlas);
    WriteAll(font, DefaultFont());
    FontAtlas::Prepared r = FontAtlas::Prepare(font.string());
    EXPECT_EQ(r.why, "");
    EXPECT_FALSE(r.atlasDamaged);
    EXPECT_EQ(r.atlasNote, "No packed atlas of the font " + font.string() + "; packing it");
    ExpectSamePacking(r.packed, fresh);
    // The atlas alone, beside no font: used as it is.
    WriteAll(atlas, good);
    std::filesystem::remove(font);
    r = FontAtlas::Prepare(font.string());
    EXPECT_EQ(r.why, "");
    EXPECT_EQ(r.atlasNote, "");
    ExpectSamePacking(r.packed, fresh);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hr
