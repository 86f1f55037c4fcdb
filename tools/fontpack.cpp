// Packs a TrueType font into the atlas file the game reads at start-up, so the game neither reads,
// checks nor packs the font itself:  highrise_fontpack FONT.ttf OUT.atlas
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/FontAtlas.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: highrise_fontpack FONT.ttf OUT.atlas\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> font;
    if (in) font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        std::fprintf(stderr, "highrise_fontpack: cannot read %s\n", argv[1]);
        return 1;
    }
    hr::FontAtlas::Packed packed;
    std::string why =
        hr::FontAtlas::Pack(font, hr::FontAtlas::PackedPixels, hr::FontAtlas::FirstAtlasSize, packed);
    if (!why.empty()) {
        std::fprintf(stderr, "highrise_fontpack: the font %s: %s\n", why.c_str(), argv[1]);
        return 1;
    }
    std::vector<unsigned char> atlas = hr::FontAtlas::SavePacked(packed, font.size());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(atlas.data()), static_cast<std::streamsize>(atlas.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "highrise_fontpack: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
