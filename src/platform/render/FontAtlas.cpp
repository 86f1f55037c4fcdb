// Font packing. The packed size is large enough that GUI titles stay crisp on a 1080 x 1920 screen;
// oversampling keeps small text smooth when it is scaled down.
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/TextAssets.h"
#include "platform/render/GpuCache.h"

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
constexpr int kIconSize = 64;
}  // namespace

std::vector<unsigned> DecodeUtf8(const std::string& text) {
    std::vector<unsigned> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        unsigned cp = extra == 0 ? c : (c & (0x3Fu >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string FontAtlas::DefaultPath() {
    if (const char* env = std::getenv("HIGHRISE_FONT"); env && *env) return env;
    return (std::filesystem::path(TextAssets::Folder()) / "fonts" / "DejaVuSans-Bold.ttf").string();
}

FontAtlas::~FontAtlas() {
    Unload();
}

void FontAtlas::Unload() {
    if (_texture) glDeleteTextures(1, &_texture);
    if (_iconTexture) glDeleteTextures(1, &_iconTexture);
    _texture = _iconTexture = 0;
    _glyphs.clear();
    _hasGlyph.clear();
    _fallback = false;
}

bool FontAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Font file not found: " + path +
                        " (set HIGHRISE_FONT to a TrueType file); using the built-in capitals");
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || stbtt_GetNumberOfFonts(data.data()) <= 0 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Debug::LogError("Font file is not a TrueType font: " + path + "; using the built-in capitals");
        return false;
    }
    std::vector<stbtt_packedchar> packed(kCountA + kCountB);
    std::vector<unsigned char> pixels;
    // The smallest atlas that holds every glyph: the bundled font fits 1024 x 1024 a little below the
    // full size; a wider font takes a larger atlas rather than losing glyphs.
    const struct {
        int size;
        float pixels;
    } tries[] = {{1024, kPackedSize}, {1024, kPackedSize * 0.875f}, {2048, kPackedSize}, {4096, kPackedSize}};
    float packedSize = kPackedSize;
    int size = 0;
    bool ok = false;
    for (const auto& t : tries) {
        size = t.size;
        pixels.assign(static_cast<size_t>(size * size), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, pixels.data(), size, size, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, 2, 2);
        packedSize = t.pixels;
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = packedSize;
        ranges[0].first_unicode_codepoint_in_range = kFirstA;
        ranges[0].num_chars = kCountA;
        ranges[0].chardata_for_range = packed.data();
        ranges[1].font_size = packedSize;
        ranges[1].first_unicode_codepoint_in_range = kFirstB;
        ranges[1].num_chars = kCountB;
        ranges[1].chardata_for_range = packed.data() + kCountA;
        ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges, 2) != 0;
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    if (!ok) {
        Debug::LogError("Font could not be packed: " + path + "; using the built-in capitals");
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, packedSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = ascent * scale;
    _lineHeight = (ascent - descent + gap) * scale;

    _glyphs.assign(packed.size(), Glyph{});
    _hasGlyph.assign(packed.size(), false);
    for (size_t i = 0; i < packed.size(); ++i) {
        int cp = i < static_cast<size_t>(kCountA) ? kFirstA + static_cast<int>(i)
                                                  : kFirstB + static_cast<int>(i) - kCountA;
        stbtt_aligned_quad q;
        float x = 0.0f, y = 0.0f;
        stbtt_GetPackedQuad(packed.data(), size, size, static_cast<int>(i), &x, &y, &q, 0);
        Glyph& g = _glyphs[i];
        g.offset0 = {q.x0, q.y0};
        g.offset1 = {q.x1, q.y1};
        g.uv0 = {q.s0, q.t0};
        g.uv1 = {q.s1, q.t1};
        g.advance = x;
        _hasGlyph[i] = cp == ' ' || stbtt_FindGlyphIndex(&info, cp) != 0;
    }

    Upload(pixels, size);
    return true;
}

void FontAtlas::Upload(const std::vector<unsigned char>& pixels, int size) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    UploadMipmapped(size, size, 1, pixels.data());
    MakeIcons();
}

// Two boxes side by side: a rounded outline, the first with a check mark. Drawn from distances so
// the edges are smooth at any scale.
void FontAtlas::MakeIcons() {
    const int w = kIconSize * 2, h = kIconSize;
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 0);
    auto segment = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        glm::vec2 pa = p - a, ba = b - a;
        float t = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * t);
    };
    for (int icon = 0; icon < 2; ++icon)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                glm::vec2 p(x + 0.5f, y + 0.5f);
                glm::vec2 c(kIconSize * 0.5f);
                float half = kIconSize * 0.36f, r = kIconSize * 0.12f;
                glm::vec2 q = glm::abs(p - c) - glm::vec2(half - r);
                float box =
                    glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
                float cover = glm::clamp(kIconSize * 0.045f - std::abs(box) + 0.5f, 0.0f, 1.0f);
                if (icon == kIconTicked) {
                    float s = kIconSize / 64.0f;
                    float d = std::min(segment(p, {18 * s, 33 * s}, {28 * s, 43 * s}),
                                       segment(p, {28 * s, 43 * s}, {47 * s, 20 * s}));
                    cover = std::max(cover, glm::clamp(kIconSize * 0.06f - d + 0.5f, 0.0f, 1.0f));
                }
                unsigned char* px = &rgba[static_cast<size_t>((y * w + icon * kIconSize + x) * 4)];
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<unsigned char>(cover * 255.0f);
            }
    glGenTextures(1, &_iconTexture);
    glBindTexture(GL_TEXTURE_2D, _iconTexture);
    UploadMipmapped(w, h, 4, rgba.data());
}

void FontAtlas::IconUv(Icon icon, glm::vec2& uv0, glm::vec2& uv1) const {
    float u = icon == kIconTicked ? 0.0f : 0.5f;
    uv0 = {u, 0.0f};
    uv1 = {u + 0.5f, 1.0f};
}

const FontAtlas::Glyph* FontAtlas::Find(unsigned cp) const {
    auto index = [](unsigned c) -> int {
        if (c >= static_cast<unsigned>(kFirstA) && c < static_cast<unsigned>(kFirstA + kCountA))
            return static_cast<int>(c) - kFirstA;
        if (c >= static_cast<unsigned>(kFirstB) && c < static_cast<unsigned>(kFirstB + kCountB))
            return kCountA + static_cast<int>(c) - kFirstB;
        return -1;
    };
    // The built-in font has capitals only.
    if (_fallback && cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
    int i = index(cp);
    if (i < 0 || static_cast<size_t>(i) >= _glyphs.size() || !_hasGlyph[static_cast<size_t>(i)])
        i = index('?');
    if (i < 0 || static_cast<size_t>(i) >= _glyphs.size()) return nullptr;
    return &_glyphs[static_cast<size_t>(i)];
}

}  // namespace hr
