// Checking and packing a TrueType file into a coverage atlas, and the pre-packed atlas file the build
// makes of the shipped font. No GL here: the build's packing tool links this file alone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/FontAtlas.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace hr {

namespace {
// Font files are big-endian: bytes 00 01 00 00 read as 0x00010000. Each byte is widened before its
// shift, so a first byte of 0x80 or more never lands in a signed int's sign bit. There is no
// bounds test; the caller must have proved that four bytes are there.
std::uint32_t U32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
// Returns the unsigned value; fields that are signed in the font are cast to int16_t at the call,
// so FF FE is 65534 here and -2 after the cast.
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// The packer reads a glyph's outline and, for composite glyphs, its parts recursively; a part that
// leads back to its glyph would recurse for ever and one past the glyph's data reads beyond it.
struct GlyphWalk {
    // These pointers borrow from the file's bytes and last only as long as that vector does.
    const unsigned char* glyf = nullptr;
    std::uint32_t glyfLength = 0;
    const unsigned char* loca = nullptr;
    bool longLoca = false;
    int numGlyphs = 0;
    // Glyphs entered during one top-level check, added up over the whole recursion; the caller
    // sets it back to zero before each glyph.
    int visited = 0;

    // A glyph's data runs from its own entry to the next one's, so the table needs numGlyphs + 1
    // entries; FontAtlas::Check proves that before it walks. The short form stores half offsets:
    // an entry of 50 means byte 100. Part numbers from composite glyphs come through here too,
    // hence the test of g.
    bool Range(int g, std::uint32_t& start, std::uint32_t& end) const {
        if (g < 0 || g >= numGlyphs) return false;
        if (longLoca) {
            start = U32(loca + 4 * g);
            end = U32(loca + 4 * g + 4);
        } else {
            start = 2u * U16(loca + 2 * g);
            end = 2u * U16(loca + 2 * g + 2);
        }
        return start <= end && end <= glyfLength;
    }

    // The largest coordinate of the outline the packer makes of glyph g goes to bound.
    std::string Check(int g, int depth, double& bound) {
        bound = 0.0;
        // This is what ends a loop: a glyph that names itself as a part is refused on reaching
        // depth 9.
        if (depth > 8) return "has composite glyphs nested too deep or in a loop";
        // Depth alone does not bound the work, as ten parts per glyph over eight levels would make
        // a hundred million visits.
        if (++visited > 4096) return "has composite glyphs with too many parts";
        std::uint32_t start = 0, end = 0;
        if (!Range(g, start, end)) return "has a glyph outside its glyph table";
        // An empty range is legal, as for a space, and has no header to read.
        if (start == end) return "";
        const std::uint32_t length = end - start;
        if (length < 10) return "has a glyph shorter than its header";
        const unsigned char* p = glyf + start;
        auto s16 = [p](std::uint32_t offset) { return static_cast<std::int16_t>(U16(p + offset)); };
        // An inverted box gives the packer a rectangle of negative size.
        if (s16(2) > s16(6) || s16(4) > s16(8)) return "has a glyph with an inverted box";
        int contours = s16(0);
        // A negative contour count marks a composite glyph; zero or more is a simple one.
        if (contours >= 0) return Simple(p, length, contours, bound);
        std::uint32_t at = 10;
        // One part per pass. Each pass moves at forward by six bytes or more and tests it against
        // length, so the loop ends even if the flag for a further part is always set.
        for (bool more = true; more;) {
            if (at + 4 > length) return "has a composite glyph cut short";
            std::uint16_t flags = U16(p + at);
            int part = U16(p + at + 2);
            at += 4;
            // Parts placed by matching points are not supported by the packer (it stops the program).
            if (!(flags & 2)) return "has a composite glyph placed by points";
            // Bytes that follow the part number: two offsets as words or bytes, then one, two or
            // four scale words. Flags 0x43 give 4 + 4 = 8. The scale bits are tried in the same
            // order as in the reading below, so both agree when several are set.
            std::uint32_t need = ((flags & 1) ? 4 : 2) + ((flags & 8)      ? 2
                                                          : (flags & 0x40) ? 4
                                                          : (flags & 0x80) ? 8
                                                                           : 0);
            if (at + need > length) return "has a composite glyph cut short";
            // Offsets are signed in either width: a single byte 0xFF is -1.
            double e = (flags & 1) ? s16(at) : static_cast<std::int8_t>(p[at]);
            double f = (flags & 1) ? s16(at + 2) : static_cast<std::int8_t>(p[at + 1]);
            at += (flags & 1) ? 4 : 2;
            // Starts as the identity, for parts without a scale. Scale words are fixed point with
            // 14 fraction bits: 0x4000 is 16384 and reads as 1.0.
            double m[4] = {1, 0, 0, 1};
            if (flags & 8) {
                m[0] = m[3] = s16(at) / 16384.0;
            } else if (flags & 0x40) {
                m[0] = s16(at) / 16384.0;
                m[3] = s16(at + 2) / 16384.0;
            } else if (flags & 0x80) {
                for (int k = 0; k < 4; ++k) m[k] = s16(at + 2 * k) / 16384.0;
            }
            // The offsets were stepped over above, so only the scale's bytes remain to be skipped.
            at += need - ((flags & 1) ? 4 : 2);
            double inner = 0.0;
            if (std::string why = Check(part, depth + 1, inner); !why.empty()) return why;
            // The packer keeps transformed points in 16 bits.
            double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
            // The worst case of the packer's transform: absolute values stop terms of opposite
            // sign from cancelling, and inner stands for both of the part's coordinates. With
            // inner 1000, a plain scale of 0.5 and an offset of 200, x is 0.5 * (500 + 200) = 350.
            double x = sx * ((std::abs(m[0]) + std::abs(m[2])) * inner + std::abs(e));
            double y = sy * ((std::abs(m[1]) + std::abs(m[3])) * inner + std::abs(f));
            bound = std::max({bound, x, y});
            // Tested after every part and at every level of nesting, so an oversized part is
            // refused before an outer scale could shrink it again.
            if (bound > 32000.0) return "has a composite glyph too large";
            more = (flags & 0x20) != 0;
        }
        return "";
    }

    // A simple glyph's points, read as the packer reads them.
    static std::string Simple(const unsigned char* p, std::uint32_t length, int contours, double& bound) {
        if (contours == 0) return "";
        // Ten bytes of header, two for each contour's last point and two for the instruction
        // length: three contours need 18.
        if (12u + 2u * static_cast<std::uint32_t>(contours) > length) return "has a glyph cut short";
        int previous = -1;
        for (int c = 0; c < contours; ++c) {
            int last = U16(p + 10 + 2 * c);
            if (last <= previous) return "has a glyph whose contours are out of order";
            // The last contour is left out, so after the loop previous is the end of the contour
            // before it, or -1 when there is only one. With ends 3 and 7, previous stays 3 and
            // points becomes 8; a last contour of a single point gives points - previous = 2.
            if (c < contours - 1) previous = last;
        }
        const int points = U16(p + 10 + 2 * (contours - 1)) + 1;
        // The flags begin after the instructions: two contours and 30 instruction bytes put them
        // at 12 + 4 + 30 = 46. This may already lie beyond the glyph, so every read below tests at
        // first.
        std::uint32_t at = 12u + 2u * static_cast<std::uint32_t>(contours) + U16(p + 10 + 2 * contours);
        std::vector<unsigned char> flags;
        flags.reserve(static_cast<size_t>(points));
        while (static_cast<int>(flags.size()) < points) {
            if (at >= length) return "has a glyph cut short";
            unsigned char flag = p[at++];
            int repeat = 1;
            // Bit 8 says that the next byte counts further points with the same flag: a count of 3
            // makes four points in all. Repeats beyond the last point are dropped.
            if (flag & 8) {
                if (at >= length) return "has a glyph cut short";
                repeat += p[at++];
            }
            for (int r = 0; r < repeat && static_cast<int>(flags.size()) < points; ++r) flags.push_back(flag);
        }
        // The outline walk looks one point past a contour that starts off the curve, so a last
        // contour of one point off the curve reads past the points.
        if (points - previous <= 2 && !(flags.back() & 1))
            return "has a glyph ending in a contour of one point off the curve";
        // All x steps are stored before all y steps, and both passes go through the same flags
        // with different bits.
        for (int axis = 0; axis < 2; ++axis) {
            const int shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            std::int32_t value = 0;
            for (unsigned char flag : flags) {
                if (flag & shortBit) {
                    if (at >= length) return "has a glyph cut short";
                    // For a one-byte step the second bit is the sign, set for plus. Without the
                    // short bit it means instead that the coordinate repeats and takes no bytes;
                    // with neither bit set, a signed 16-bit step follows.
                    value += (flag & sameBit) ? p[at] : -p[at];
                    ++at;
                } else if (!(flag & sameBit)) {
                    if (at + 2 > length) return "has a glyph cut short";
                    value += static_cast<std::int16_t>(U16(p + at));
                    at += 2;
                }
                // Cut to 16 bits because the packer stores points that way; the bound must
                // describe the wrapped value, not the running sum.
                bound = std::max(bound, static_cast<double>(std::abs(static_cast<std::int16_t>(value))));
            }
        }
        return "";
    }
};

// stb_truetype reads a bounded distance past the starts it is given (16-bit counts of points and
// segments); the tables themselves are checked, and zeros behind the file catch those reads.
constexpr size_t kReadGuard = 1u << 20;
}  // namespace

// The tests go from the outside in, and the order matters: directory, table lengths, header
// fields, character maps, then glyphs. Each stage reads only what an earlier one has proved to be
// present. The reasons are phrases without a subject, to follow the file's name in a message.
std::string FontAtlas::Check(const std::vector<unsigned char>& file) {
    const size_t size = file.size();
    const unsigned char* d = file.data();
    // Also keeps size - 12 below from wrapping round.
    if (size < 12) return "is too short to be a font";
    if (size > MaxFileBytes) return "is larger than 32 MiB";
    size_t start = 0;
    if (std::memcmp(d, "ttcf", 4) == 0) {
        if (size < 16 || U32(d + 8) == 0) return "is a font collection without fonts";
        // Only the first font of a collection is examined, matching the index 0 that Pack asks
        // for.
        start = U32(d + 12);
        if (start > size - 12) return "is a font collection whose first font lies outside the file";
    }
    std::uint32_t version = U32(d + start);
    if (version != 0x00010000u && std::memcmp(d + start, "true", 4) != 0)
        return std::memcmp(d + start, "OTTO", 4) == 0 ? "has PostScript outlines, not TrueType ones"
                                                      : "is not a TrueType font";
    size_t tables = U16(d + start + 4);
    // A 12-byte header and 16 bytes per entry: ten tables need 172 bytes from start.
    if (start + 12 + 16 * tables > size) return "has a table directory longer than the file";
    struct Table {
        const unsigned char* data = nullptr;
        std::uint32_t length = 0;
    };
    std::map<std::string, Table> found;
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* entry = d + start + 12 + 16 * i;
        // Held in 64 bits, since the sum of two 32-bit fields could wrap and pass the test.
        // Offsets count from the beginning of the file, even for a font inside a collection.
        std::uint64_t offset = U32(entry + 8), length = U32(entry + 12);
        if (offset + length > size) return "has a table outside the file";
        found[std::string(reinterpret_cast<const char*>(entry), 4)] = {d + offset,
                                                                       static_cast<std::uint32_t>(length)};
    }
    // The least lengths the packer reads of each table.
    const std::pair<const char*, std::uint32_t> needed[] = {
        {"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 4}, {"maxp", 6}, {"loca", 2}, {"glyf", 0}};
    // Once this loop is through, the lookups with found[...] below hit existing entries; a missing
    // tag would otherwise insert an empty one with a null pointer.
    for (const auto& [tag, least] : needed) {
        auto it = found.find(tag);
        if (it == found.end()) return std::string("has no '") + tag + "' table";
        if (it->second.length < least) return std::string("has a '") + tag + "' table cut short";
    }
    // Scales divide by these.
    int height = static_cast<std::int16_t>(U16(found["hhea"].data + 4)) -
                 static_cast<std::int16_t>(U16(found["hhea"].data + 6));
    // The descender is normally negative, so 1900 and -500 give a height of 2400.
    if (height <= 0 || U16(found["head"].data + 18) < 16) return "has no usable size in its header";
    // Advances are read from the last long metric backwards when a glyph has none of its own.
    std::uint32_t longMetrics = U16(found["hhea"].data + 34);
    if (longMetrics == 0 || 4ull * longMetrics > found["hmtx"].length) return "has a 'hmtx' table cut short";
    const Table cmap = found["cmap"];
    std::uint32_t subtables = U16(cmap.data + 2);
    if (4 + 8ull * subtables > cmap.length) return "has a character map directory cut short";
    for (std::uint32_t i = 0; i < subtables; ++i) {
        std::uint32_t offset = U32(cmap.data + 4 + 8 * i + 4);
        // The first test keeps the subtraction in the second from wrapping. Eight bytes are enough
        // to read the format and, for format 4, the segment field at byte 6.
        if (offset > cmap.length || cmap.length - offset < 8) return "has a character map outside its table";
        const unsigned char* sub = cmap.data + offset;
        std::uint32_t left = cmap.length - offset;
        std::uint16_t format = U16(sub);
        // Format 4 stores twice its segment count and keeps four 16-bit arrays, eight bytes a
        // segment, beside 16 fixed bytes: a field of 78 is 39 segments and needs 328 bytes.
        if (format == 4 && (left < 14 || 16ull + 8ull * (U16(sub + 6) / 2) > left))
            return "has a character map cut short";
        // The group count may be any 32-bit number, so its product with 12 is taken in 64 bits.
        // The test for 16 bytes comes first because the count itself sits at byte 12.
        if ((format == 12 || format == 13) && (left < 16 || 16ull + 12ull * U32(sub + 12) > left))
            return "has a character map cut short";
    }
    GlyphWalk walk;
    walk.glyf = found["glyf"].data;
    walk.glyfLength = found["glyf"].length;
    walk.loca = found["loca"].data;
    walk.longLoca = U16(found["head"].data + 50) != 0;
    walk.numGlyphs = U16(found["maxp"].data + 4);
    // One entry more than there are glyphs: 300 glyphs with short offsets need 602 bytes.
    // GlyphWalk::Range relies on this.
    if ((static_cast<std::uint64_t>(walk.numGlyphs) + 1) * (walk.longLoca ? 4 : 2) > found["loca"].length)
        return "has a glyph index shorter than its glyph count";
    for (int g = 0; g < walk.numGlyphs; ++g) {
        walk.visited = 0;
        double bound = 0.0;
        if (std::string why = walk.Check(g, 0, bound); !why.empty()) return why;
    }
    return "";
}

// Packs with each size in turn until every glyph fits, then derives the metrics and quads from the
// try that worked. The result in out is meaningful only when the returned reason is empty, as a
// failed try has already overwritten its pixels.
std::string FontAtlas::Pack(const std::vector<unsigned char>& file, float pixelHeight, int firstSize,
                            Packed& out) {
    if (std::string why = Check(file); !why.empty()) return why;
    // The font info keeps pointing into this copy, so it must outlive every stbtt call below.
    std::vector<unsigned char> data(file.size() + kReadGuard, 0);
    std::copy(file.begin(), file.end(), data.begin());
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return "is not a TrueType font";
    // Both ranges share one array, the second starting at index kCountA: code point 233 sits at 95
    // + 233 - 160 = 168.
    std::vector<stbtt_packedchar> packed(kCountA + kCountB);
    // The smallest atlas that holds every glyph: the bundled font fits the first size a little below
    // the full height; a wider font takes a larger atlas rather than losing glyphs.
    const struct {
        int size;
        float pixels;
    } tries[] = {{firstSize, pixelHeight},
                 {firstSize, pixelHeight * 0.875f},
                 {firstSize * 2, pixelHeight},
                 {firstSize * 4, pixelHeight}};
    float packedSize = pixelHeight;
    int size = 0;
    bool ok = false;
    // With the header's 64 pixels and 1024 texels the tries are 1024 at 64, 1024 at 56, 2048 at 64
    // and 4096 at 64. LoadPacked accepts sizes up to that last one, so a larger try needs its
    // limit raised too.
    for (const auto& t : tries) {
        size = t.size;
        packedSize = t.pixels;
        out.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
        stbtt_pack_context pc;
        // Fails when the packer cannot get its working memory; a larger atlas would not help, so
        // the tries end here.
        if (!stbtt_PackBegin(&pc, out.pixels.data(), size, size, 0, GlyphPadding, nullptr)) break;
        stbtt_PackSetOversampling(&pc, 2, 2);
        // Zeroed so that the list of code points stays null, which makes the packer count up from
        // the first code point.
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = packedSize;
        ranges[0].first_unicode_codepoint_in_range = kFirstA;
        ranges[0].num_chars = kCountA;
        ranges[0].chardata_for_range = packed.data();
        ranges[1].font_size = packedSize;
        ranges[1].first_unicode_codepoint_in_range = kFirstB;
        ranges[1].num_chars = kCountB;
        ranges[1].chardata_for_range = packed.data() + kCountA;
        // Clears the boxes of an earlier try, as stbtt_PackFontRanges would. Its steps are called
        // one by one here so that the rectangles can be rounded between gathering and packing.
        for (stbtt_packedchar& c : packed) c.x0 = c.y0 = c.x1 = c.y1 = 0;
        std::vector<stbrp_rect> rects(packed.size());
        int n = stbtt_PackFontRangesGatherRects(&pc, &info, ranges, 2, rects.data());
        // Sizes in whole texels of the coarsest level text samples keep every glyph and its padding
        // on that level's grid, so none of its texels mixes two glyphs.
        constexpr int block = 1 << MaxSampledLevel;
        // Rounds up to multiples of 4: a width of 45 becomes 48, while 48 and 0 stay as they are.
        for (int i = 0; i < n; ++i) {
            rects[i].w = (rects[i].w + block - 1) / block * block;
            rects[i].h = (rects[i].h + block - 1) / block * block;
        }
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        // Zero when a glyph found no room, which leads to the next try. The context is closed
        // either way before leaving the loop, since each try opens its own.
        ok = stbtt_PackFontRangesRenderIntoRects(&pc, &info, ranges, 2, rects.data()) != 0;
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    if (!ok) return "could not be packed";
    out.size = size;
    // Uses the height that was packed, not the one asked for; after the reduced try 64 would make
    // lines too tall for their glyphs.
    float scale = stbtt_ScaleForPixelHeight(&info, packedSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out.ascent = ascent * scale;
    // Descent is negative below the baseline, so subtracting it adds to the height: 1900, -500 and
    // a gap of 0 make 2400 font units, or 56 pixels at a packed height of 56.
    out.lineHeight = (ascent - descent + gap) * scale;
    out.glyphs.assign(packed.size(), Glyph{});
    out.hasGlyph.assign(packed.size(), false);
    for (size_t i = 0; i < packed.size(); ++i) {
        int cp = i < static_cast<size_t>(kCountA) ? kFirstA + static_cast<int>(i)
                                                  : kFirstB + static_cast<int>(i) - kCountA;
        stbtt_aligned_quad q;
        float x = 0.0f, y = 0.0f;
        // The pen starts at zero and the call moves it, so x afterwards is the advance. The final
        // 0 turns off snapping to whole pixels, which would lose the fractions of the offsets.
        stbtt_GetPackedQuad(packed.data(), size, size, static_cast<int>(i), &x, &y, &q, 0);
        Glyph& g = out.glyphs[i];
        g.offset0 = {q.x0, q.y0};
        g.offset1 = {q.x1, q.y1};
        g.uv0 = {q.s0, q.t0};
        g.uv1 = {q.s1, q.t1};
        g.advance = x;
        // Glyph index 0 is the font's missing glyph. A space counts as present regardless, so it
        // is not replaced by a visible '?'.
        out.hasGlyph[i] = cp == ' ' || stbtt_FindGlyphIndex(&info, cp) != 0;
    }
    return "";
}
namespace {
// Little-endian words; floats by their bits.
constexpr char kPackedMagic[8] = {'H', 'R', 'F', 'A', 'T', 'L', 'S', '1'};
// The magic and eight words, 40 bytes. This and the glyph size below must follow any change to
// what SavePacked writes, because LoadPacked compares the file's exact length with them.
constexpr size_t kPackedHeader = 8 + 4 * 8;
// Nine floats and the word that tells whether the font has the glyph.
constexpr size_t kPackedGlyph = 4 * 10;

// Written by shifts, so the byte order does not depend on the machine: 0x01020304 goes out as 04
// 03 02 01.
void Put(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}
// Copies the bits instead of converting the number, so LoadPacked gets back exactly the same
// float.
void PutF(std::vector<unsigned char>& out, float f) {
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Put(out, v);
}
// Steps through the words without a bounds test; LoadPacked checks the header's length before the
// first read and the whole length before the glyphs.
struct Reader {
    const unsigned char* p;
    std::uint32_t Get() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= std::uint32_t(p[k]) << (8 * k);
        p += 4;
        return v;
    }
    float GetF() {
        std::uint32_t v = Get();
        float f = 0.0f;
        std::memcpy(&f, &v, 4);
        return f;
    }
};
// Pen offsets and advances in packed pixels: far beyond any glyph of the packed height is damage.
bool Sane(float v, float lo, float hi) {
    // Both ends are allowed, so a texture coordinate of exactly 1 passes; NaN and infinities do
    // not.
    return std::isfinite(v) && v >= lo && v <= hi;
}
}  // namespace

// The order of the words is the format, and LoadPacked reads them in the same sequence. The
// padding and mip level are stored so that an atlas built with other values of these constants is
// refused.
std::vector<unsigned char> FontAtlas::SavePacked(const Packed& packed, std::uint64_t fontBytes) {
    std::vector<unsigned char> out(std::begin(kPackedMagic), std::end(kPackedMagic));
    Put(out, static_cast<std::uint32_t>(fontBytes));
    Put(out, static_cast<std::uint32_t>(fontBytes >> 32));
    Put(out, static_cast<std::uint32_t>(packed.size));
    Put(out, GlyphPadding);
    Put(out, MaxSampledLevel);
    Put(out, static_cast<std::uint32_t>(packed.glyphs.size()));
    PutF(out, packed.lineHeight);
    PutF(out, packed.ascent);
    for (size_t i = 0; i < packed.glyphs.size(); ++i) {
        const Glyph& g = packed.glyphs[i];
        for (float f : {g.offset0.x, g.offset0.y, g.offset1.x, g.offset1.y, g.uv0.x, g.uv0.y, g.uv1.x,
                        g.uv1.y, g.advance})
            PutF(out, f);
        Put(out, i < packed.hasGlyph.size() && packed.hasGlyph[i] ? 1u : 0u);
    }
    // The pixels come last and without a count; the reader derives it from the atlas size, so
    // there must be exactly size * size of them.
    out.insert(out.end(), packed.pixels.begin(), packed.pixels.end());
    return out;
}

// The header is judged before any glyph is stored. A bad glyph is found only after out has been
// partly filled, so the caller must not use out when a reason comes back.
std::string FontAtlas::LoadPacked(const std::vector<unsigned char>& file, std::uint64_t fontBytes,
                                  Packed& out) {
    if (file.size() < kPackedHeader || std::memcmp(file.data(), kPackedMagic, sizeof kPackedMagic) != 0)
        return "is not a packed font atlas";
    Reader r{file.data() + sizeof kPackedMagic};
    std::uint64_t madeFrom = r.Get();
    madeFrom |= std::uint64_t(r.Get()) << 32;
    // The reads run from left to right, as declarators in one declaration are evaluated in order;
    // swapping names here would swap the fields.
    const std::uint32_t size = r.Get(), padding = r.Get(), level = r.Get(), count = r.Get();
    const float lineHeight = r.GetF(), ascent = r.GetF();
    if (fontBytes != 0 && madeFrom != fontBytes) return "was made from another font file";
    if (padding != GlyphPadding || level != MaxSampledLevel || count != kCountA + kCountB)
        return "was packed with other settings";
    // A power of two has a single bit set, so 1024 & 1023 is 0 while 1000 & 999 is not. The upper
    // limit also keeps the pixel count at 16 MiB or less.
    if (size < 64 || size > FirstAtlasSize * 4 || (size & (size - 1)) != 0) return "has a bad size";
    // A 1024 atlas with 191 glyphs is 40 + 7640 + 1048576 = 1056256 bytes. This exact match is
    // what keeps the glyph reads and the final pixel copy within the file.
    if (file.size() != kPackedHeader + kPackedGlyph * count + std::uint64_t(size) * size)
        return "is cut short or too long";
    // Eight times the packed height, 512 pixels.
    const float limit = PackedPixels * 8.0f;
    if (!Sane(lineHeight, 1.0f, limit) || !Sane(ascent, 0.0f, limit)) return "has bad line metrics";
    out.glyphs.assign(count, Glyph{});
    out.hasGlyph.assign(count, false);
    for (std::uint32_t i = 0; i < count; ++i) {
        Glyph& g = out.glyphs[i];
        float v[9];
        for (float& f : v) f = r.GetF();
        std::uint32_t has = r.Get();
        for (int k = 0; k < 4; ++k)
            if (!Sane(v[k], -limit, limit)) return "has a bad glyph";
        for (int k = 4; k < 8; ++k)
            if (!Sane(v[k], 0.0f, 1.0f)) return "has a bad glyph";
        // Equal corners are allowed, since a glyph without an outline may have an empty rectangle;
        // only reversed ones are refused.
        if (!Sane(v[8], 0.0f, limit) || has > 1 || v[6] < v[4] || v[7] < v[5]) return "has a bad glyph";
        g.offset0 = {v[0], v[1]};
        g.offset1 = {v[2], v[3]};
        g.uv0 = {v[4], v[5]};
        g.uv1 = {v[6], v[7]};
        g.advance = v[8];
        out.hasGlyph[i] = has == 1;
    }
    out.size = static_cast<int>(size);
    out.lineHeight = lineHeight;
    out.ascent = ascent;
    // After the last glyph the reader stands on the first pixel, and the length test above makes
    // the rest exactly size * size bytes.
    out.pixels.assign(r.p, file.data() + file.size());
    return "";
}

}  // namespace hr
