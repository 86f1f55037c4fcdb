// The built-in font used when no TrueType file can be read: 5 x 7 pixel capitals, digits and the
// punctuation the HUD and menus use, so scores and buttons stay readable on a system without the font.
#include <array>
#include <cstring>

#include "platform/render/FontAtlas.h"

namespace hr {
namespace {

// Builds a font texture from a table of character drawings and fills the same glyph tables that a
// loaded TrueType font fills. LoadFallback drops what was there, enlarges each drawing into its
// own slot of a square one-channel image, records its offsets, texture coordinates and advance,
// and hands the image to Upload. Raising the fallback flag makes FontAtlas::Find map small letters
// to capitals; characters without a drawing come out as the question mark.
struct Bitmap {
    char c;
    // Rows run from top to bottom and each needs five characters: the drawing loop reads five
    // without looking for the end of the string.
    const char* rows[7];
};

// '#' is ink. Lower-case letters are drawn with these capitals.
constexpr Bitmap kBitmaps[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"###  ", "#  # ", "#   #", "#   #", "#   #", "#  # ", "###  "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'"', {" # # ", " # # ", "     ", "     ", "     ", "     ", "     "}},
    {'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'#', {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}},
    {'&', {" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"}},
    {'*', {"     ", "  #  ", "# # #", " ### ", "# # #", "  #  ", "     "}},
    {'<', {"   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "}},
    {'>', {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}},
    {'=', {"     ", "     ", "#####", "     ", "#####", "     ", "     "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};
// An enlarged glyph is 5 * 8 = 40 pixels wide and 7 * 8 = 56 high.
constexpr int kCell = 8;  // atlas pixels per font pixel
constexpr int kColumns = 5, kRows = 7;
// The glyph starts one cell in from the left and top. That leaves two empty cells on its right and
// none below, where the top margin of the next line of slots keeps them apart.
constexpr int kSlot = 8;     // cells per atlas slot, with a margin so filtering never bleeds
// The image is square, so this is also the number of slot lines.
constexpr int kPerLine = 8;  // slots per atlas row

}  // namespace

bool FontAtlas::LoadFallback() {
    // Has to come first: Upload writes new texture names over the old ones, and Unload also resets
    // the fallback flag that is set below.
    Unload();
    constexpr int count = static_cast<int>(std::size(kBitmaps));
    const int size = kPerLine * kSlot * kCell;  // 512: room for 64 slots
    // A 65th drawing stops the build here instead of writing past the image.
    static_assert(count <= kPerLine * kPerLine);
    std::vector<unsigned char> pixels(static_cast<size_t>(size * size), 0);
    // Sized for both character ranges though the drawings fill only the first, so Find can use the
    // same indexing for either font. Slots left false lead to the question mark.
    _glyphs.assign(kCountA + kCountB, Glyph{});
    _hasGlyph.assign(kCountA + kCountB, false);
    // Capitals as tall as the TrueType font's, on the same baseline.
    const float pixel = PackedPixels * 0.09f;
    for (int i = 0; i < count; ++i) {
        const Bitmap& b = kBitmaps[i];
        int sx = (i % kPerLine) * kSlot * kCell + kCell, sy = (i / kPerLine) * kSlot * kCell + kCell;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // Each ink cell becomes an 8 x 8 block of 255. The first ink of 'A' is at r = 0, c
                // = 1, so it fills x 144 to 151 and y 72 to 79.
                if (b.rows[r][c] != '#') continue;
                for (int y = 0; y < kCell; ++y)
                    std::memset(&pixels[static_cast<size_t>((sy + r * kCell + y) * size + sx + c * kCell)],
                                255, kCell);
            }
        Glyph g;
        // Offsets are measured from the pen position on the baseline with y growing downwards: the
        // top is seven font pixels above, the bottom on the line itself. Half a font pixel stays
        // free on the left.
        g.offset0 = {pixel * 0.5f, -pixel * kRows};
        g.offset1 = {pixel * (0.5f + kColumns), 0.0f};
        // The coordinates enclose the drawing without its margin. For 'A' they run from 136/512 to
        // 176/512 across and from 72/512 to 128/512 down.
        g.uv0 = glm::vec2(sx, sy) / static_cast<float>(size);
        g.uv1 = glm::vec2(sx + kColumns * kCell, sy + kRows * kCell) / static_cast<float>(size);
        // Every character advances 6.5 font pixels, the space included: 0.5 before the drawing, 5
        // for it and 1 after.
        g.advance = pixel * (kColumns + 1.5f);
        // Must agree with the index in FontAtlas::Find. Only characters of the first range may
        // stand in the table, because nothing checks the slot here.
        int slot = static_cast<unsigned char>(b.c) - kFirstA;
        _glyphs[static_cast<size_t>(slot)] = g;
        _hasGlyph[static_cast<size_t>(slot)] = true;
    }
    _fallback = true;
    // Nine font pixels of ascent leave two above the capitals, and a line height of eleven leaves
    // two more below the baseline.
    _ascent = pixel * (kRows + 2);
    _lineHeight = pixel * (kRows + 4);
    Upload(pixels, size);
    return true;
}

}  // namespace hr
