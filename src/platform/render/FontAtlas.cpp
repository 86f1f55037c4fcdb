// The GUI font's textures. The packed size is large enough that GUI titles stay crisp on a
// 1080 x 1920 screen; oversampling keeps small text smooth when it is scaled down.
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/TextAssets.h"
#include "platform/render/GpuCache.h"

namespace hr {
namespace {
// Obtains glyph pixels and metrics for a font path, puts them into textures and answers character
// lookups. Prepare does the file work: it prefers an atlas packed beforehand and packs the font
// itself if none is usable. It touches no member, so PackAhead can run it on another thread while
// Load takes the result and makes the textures on its own. Failures travel as text, an empty
// reason meaning success; when Load returns false it has changed no member, and the built-in font
// is left to the caller.
constexpr int kIconSize = 64;
// Load compares the reason with this text to choose the message that mentions HIGHRISE_FONT, so
// both places must use the constant.
constexpr char kNotFound[] = "not found";

struct PackedAhead {
    std::string path;
    std::future<FontAtlas::Prepared> result;
};
// One slot for all atlases. A result that is never collected makes program exit wait for the work,
// because a future from std::async blocks when destroyed.
PackedAhead& Ahead() {
    static PackedAhead ahead;
    return ahead;
}

// In one read: a byte at a time costs milliseconds for the megabyte of an atlas.
bool ReadBytes(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    // Opening at the end makes tellg return the file's length.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast, and the limit before
    // memory is taken.
    if (size < 0 || static_cast<std::uintmax_t>(size) > FontAtlas::MaxFileBytes) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}
}  // namespace

// Turns UTF-8 into code points. A byte that cannot start or complete a sequence yields one '?' and
// reading resumes at the next byte, so bad text never stops the loop.
std::vector<unsigned> DecodeUtf8(const std::string& text) {
    std::vector<unsigned> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The leading bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one follows;
        // the lead keeps 3, and (3 << 6) | 0x29 gives 0xE9.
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
            // Skips the lead byte alone, so E2 followed by 'A' gives '?' and then 'A' instead of
            // swallowing the letter.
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

// Zeroed names make a second call harmless, as when the destructor follows an explicit Unload.
// Deleting textures needs the GL context to be current, which therefore holds for destruction too.
void FontAtlas::Unload() {
    if (_texture) glDeleteTextures(1, &_texture);
    if (_iconTexture) glDeleteTextures(1, &_iconTexture);
    _texture = _iconTexture = 0;
    _glyphs.clear();
    _hasGlyph.clear();
    _fallback = false;
}

// Candidates in order of preference: next to the font first, so fonts/X.ttf looks for
// fonts/X.atlas, then the build's asset folder if one is defined.
std::vector<std::string> FontAtlas::PackedPaths(const std::string& fontPath) {
    std::filesystem::path font(fontPath);
    std::vector<std::string> out{std::filesystem::path(font).replace_extension(".atlas").string()};
#ifdef HIGHRISE_PACKED_ASSETS
    out.push_back((std::filesystem::path(HIGHRISE_PACKED_ASSETS) / "fonts" / font.stem()).string() +
                  ".atlas");
#endif
    return out;
}

FontAtlas::Prepared FontAtlas::Prepare(const std::string& path) {
    Prepared r;
    std::error_code ec;
    std::vector<unsigned char> bytes;
    if (!std::filesystem::exists(path, ec)) {
        // The page ships the atlas alone: its font would be a third of the first visit.
        const std::string atlas = PackedPaths(path).front();
        if (ReadBytes(atlas, bytes)) {
            // There is no font to measure, so 0 is passed where the loop below gives the font's
            // size in bytes.
            if (std::string why = LoadPacked(bytes, 0, r.packed); !why.empty()) {
                r.atlasNote = "Packed font atlas " + why + ": " + atlas;
                r.atlasDamaged = true;
                r.why = "has no usable packed atlas either";
            }
            return r;
        }
        r.why = kNotFound;
        return r;
    }
    const std::uintmax_t fontBytes = std::filesystem::file_size(path, ec);
    // Tested before the size: a failed file_size returns the largest possible value, which would
    // otherwise be reported as a font that is too large.
    if (!std::filesystem::is_regular_file(path, ec) || ec) {
        r.why = "is not a file";
        return r;
    }
    if (fontBytes > MaxFileBytes) {
        r.why = "is larger than 32 MiB";
        return r;
    }
    // The atlas the build packed: no font read, check or pack at start-up.
    for (const std::string& atlas : PackedPaths(path)) {
        // An absent candidate is passed over silently; only one that exists and is refused leaves
        // a warning.
        if (!std::filesystem::is_regular_file(atlas, ec)) continue;
        std::string why = ReadBytes(atlas, bytes) ? LoadPacked(bytes, fontBytes, r.packed) : "cannot be read";
        if (why.empty()) {
            // A usable second atlas withdraws the complaint about the first.
            r.atlasNote.clear();
            r.atlasDamaged = false;
            return r;
        }
        if (r.atlasNote.empty()) {
            r.atlasNote = "Packed font atlas " + why + ": " + atlas + "; packing the font";
            r.atlasDamaged = true;
        }
    }
    if (r.atlasNote.empty()) r.atlasNote = "No packed atlas of the font " + path + "; packing it";
    // Packing starts from an empty result, so nothing a refused atlas may have written is mixed
    // in.
    r.packed = Packed{};
    if (!ReadBytes(path, bytes)) {
        r.why = "cannot be read";
        return r;
    }
    r.why = Pack(bytes, PackedPixels, FirstAtlasSize, r.packed);
    return r;
}

void FontAtlas::PackAhead(const std::string& path) {
#ifndef __EMSCRIPTEN__  // no threads in the page
    PackedAhead& ahead = Ahead();
    // While a result waits to be collected, further calls are ignored, even for another path.
    if (ahead.result.valid()) return;
    ahead.path = path;
    ahead.result = std::async(std::launch::async, [path] { return Prepare(path); });
#else
    (void)path;
#endif
}

bool FontAtlas::Load(const std::string& path) {
    PackedAhead& ahead = Ahead();
    // Waits if the work is still running. Taking the result empties the slot, so a later Load
    // prepares afresh; a different path leaves the slot alone and prepares here.
    Prepared r = ahead.result.valid() && ahead.path == path ? ahead.result.get() : Prepare(path);
    if (r.why == kNotFound) {
        Debug::LogError("Font file not found: " + path +
                        " (set HIGHRISE_FONT to a TrueType file); using the built-in capitals");
        return false;
    }
    if (!r.atlasNote.empty()) {
        Debug::Write(r.atlasDamaged ? LogLevel::Warning : LogLevel::Info, r.atlasNote);
    }
    if (r.why.empty()) {
        _ascent = r.packed.ascent;
        _lineHeight = r.packed.lineHeight;
        _glyphs = std::move(r.packed.glyphs);
        _hasGlyph = std::move(r.packed.hasGlyph);
        Upload(r.packed.pixels, r.packed.size);
        return true;
    }
    Debug::LogError("Font file " + r.why + ": " + path + "; using the built-in capitals");
    return false;
}

// Shared by Load and LoadFallback, so the icons exist with either font. The image is square with
// one byte per pixel.
void FontAtlas::Upload(const std::vector<unsigned char>& pixels, int size) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    UploadMipmapped(size, size, 1, pixels.data(), MaxSampledLevel);
    MakeIcons();
}

// Two boxes side by side: a rounded outline, the first with a check mark. Drawn from distances so
// the edges are smooth at any scale.
void FontAtlas::MakeIcons() {
    const int w = kIconSize * 2, h = kIconSize;
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 0);
    // Distance from p to the nearest point of the line a to b; clamping t keeps that point between
    // the ends. The ends must differ, or the division is by zero.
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
                // Folds the four corners into one by symmetry. The distance below is negative
                // inside the rounded box, 0 on its edge and positive outside.
                glm::vec2 q = glm::abs(p - c) - glm::vec2(half - r);
                float box =
                    glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
                // With 64-pixel icons the outline is solid up to 2.38 pixels from the edge and
                // gone at 3.38, so it fades over one pixel.
                float cover = glm::clamp(kIconSize * 0.045f - std::abs(box) + 0.5f, 0.0f, 1.0f);
                if (icon == kIconTicked) {
                    // The check mark's points are given for a 64-pixel icon and scale with
                    // kIconSize. Taking the smaller of two distances joins its strokes.
                    float s = kIconSize / 64.0f;
                    float d = std::min(segment(p, {18 * s, 33 * s}, {28 * s, 43 * s}),
                                       segment(p, {28 * s, 43 * s}, {47 * s, 20 * s}));
                    cover = std::max(cover, glm::clamp(kIconSize * 0.06f - d + 0.5f, 0.0f, 1.0f));
                }
                unsigned char* px = &rgba[static_cast<size_t>((y * w + icon * kIconSize + x) * 4)];
                // Colour stays white even where nothing is drawn and only alpha carries the shape,
                // so filtering brings no dark fringe to the edges.
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<unsigned char>(cover * 255.0f);
            }
    glGenTextures(1, &_iconTexture);
    glBindTexture(GL_TEXTURE_2D, _iconTexture);
    UploadMipmapped(w, h, 4, rgba.data());
}

void FontAtlas::IconUv(Icon icon, glm::vec2& uv0, glm::vec2& uv1) const {
    // The halves must match the layout of MakeIcons, with the ticked box on the left.
    float u = icon == kIconTicked ? 0.0f : 0.5f;
    uv0 = {u, 0.0f};
    uv1 = {u + 0.5f, 1.0f};
}

// Both character ranges lie one after the other in a single table. An unknown character gets the
// glyph of '?', and null comes back only if the table does not reach that far, as after Unload, so
// callers need to allow for it.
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
    // The size test comes before _hasGlyph is read, which keeps the lookup within bounds when the
    // tables are empty.
    if (i < 0 || static_cast<size_t>(i) >= _glyphs.size() || !_hasGlyph[static_cast<size_t>(i)])
        i = index('?');
    if (i < 0 || static_cast<size_t>(i) >= _glyphs.size()) return nullptr;
    return &_glyphs[static_cast<size_t>(i)];
}

}  // namespace hr
