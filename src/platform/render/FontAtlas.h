// The GUI font: a TrueType file packed into a coverage atlas with stb_truetype's pack API and
// oversampling, plus a small icon texture with the ticked and empty check boxes of the options screen.
// The build packs the shipped font ahead (highrise_fontpack), so start-up only reads that atlas.
#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace hr {

class FontAtlas {
public:
    struct Glyph {
        glm::vec2 offset0{0.0f}, offset1{0.0f};  // quad corners from the pen, packed pixels, y down
        glm::vec2 uv0{0.0f}, uv1{0.0f};
        float advance = 0.0f;
    };
    enum Icon { kIconTicked = 0, kIconEmpty = 1 };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The font file to use: $HIGHRISE_FONT when set, else the one shipped in the assets folder.
    static std::string DefaultPath();
    // Reads the font's pre-packed atlas, or else reads, checks and packs the font; false with an
    // error in the log.
    bool Load(const std::string& path);
    // Starts reading and packing the font file at path on another thread, so that a later Load of
    // the same path only uploads (start-up opens the window meanwhile).
    static void PackAhead(const std::string& path);

    // The packed coverage atlas of a font file, made without GL.
    struct Packed {
        int size = 0;  // the atlas is size x size
        std::vector<unsigned char> pixels;
        std::vector<Glyph> glyphs;
        std::vector<bool> hasGlyph;
        float lineHeight = 0.0f, ascent = 0.0f;
    };
    // Why a font file cannot be used (its table directory, the tables the packer reads, outlines the
    // packer would read past or recurse through for ever), or empty when it can.
    static std::string Check(const std::vector<unsigned char>& file);
    // What Load packs: glyphs this high (before oversampling), in an atlas of this size first.
    static constexpr float PackedPixels = 64.0f;
    static constexpr int FirstAtlasSize = 1024;
    // Texels between packed glyphs, and the coarsest mip level text samples: each level halves the
    // gap, and where it falls below a texel a neighbour's edge bleeds into the glyph's quad.
    static constexpr int GlyphPadding = 4;
    static constexpr int MaxSampledLevel = 2;
    static_assert(GlyphPadding >= 1 << MaxSampledLevel);
    // Checks and packs at pixelHeight, starting with an atlas of firstSize; empty or the reason.
    static std::string Pack(const std::vector<unsigned char>& file, float pixelHeight, int firstSize,
                            Packed& out);
    static constexpr size_t MaxFileBytes = 32u << 20;
    // A packed atlas as a file, with the byte size of the font it was packed from: a changed font,
    // other packing settings or a damaged file are refused with the reason (empty when usable).
    // fontBytes 0: the font is not at hand to compare with.
    static std::vector<unsigned char> SavePacked(const Packed& packed, std::uint64_t fontBytes);
    static std::string LoadPacked(const std::vector<unsigned char>& file, std::uint64_t fontBytes,
                                  Packed& out);
    // Where the pre-packed atlas of a font file is looked for: beside it, then in the build's folder.
    static std::vector<std::string> PackedPaths(const std::string& fontPath);
    // A font file made ready for upload: why it cannot be used (empty when it can), and why its
    // pre-packed atlas was not used when it had to be packed here.
    struct Prepared {
        std::string why, atlasNote;
        bool atlasDamaged = false;  // else it was missing
        Packed packed;
    };
    static Prepared Prepare(const std::string& path);
    // The built-in capitals, digits and punctuation, for when no font file can be read.
    bool LoadFallback();
    bool IsFallback() const { return _fallback; }
    bool Loaded() const { return _texture != 0; }
    void Unload();

    GLuint Texture() const { return _texture; }
    GLuint IconTexture() const { return _iconTexture; }
    // uv rectangle of an icon in the icon texture.
    void IconUv(Icon icon, glm::vec2& uv0, glm::vec2& uv1) const;
    // The glyph of a code point; a missing one falls back to '?'.
    const Glyph* Find(unsigned codepoint) const;
    float LineHeight() const { return _lineHeight; }  // packed pixels
    float Ascent() const { return _ascent; }

private:
    static constexpr int kFirstA = 32, kCountA = 95;   // printable ASCII
    static constexpr int kFirstB = 160, kCountB = 96;  // Latin-1 supplement
    // Makes the glyph texture from a square coverage image, then the icons.
    void Upload(const std::vector<unsigned char>& pixels, int size);
    void MakeIcons();
    GLuint _texture = 0;
    GLuint _iconTexture = 0;
    std::vector<Glyph> _glyphs;  // first range then second range
    std::vector<bool> _hasGlyph;
    float _lineHeight = 0.0f;
    float _ascent = 0.0f;
    bool _fallback = false;
};

// Decodes UTF-8; malformed bytes read as '?'.
std::vector<unsigned> DecodeUtf8(const std::string& text);

}  // namespace hr
