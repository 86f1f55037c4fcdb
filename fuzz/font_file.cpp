// Fuzz target for the font reader: any bytes as a font file are either refused with a reason or
// packed into an atlas, never read out of bounds. Packed small, so a run is quick.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> file(data, data + size);
    hr::FontAtlas::Packed packed;
    std::string why = hr::FontAtlas::Pack(file, 8.0f, 128, packed);
    if (why.empty() &&
        (packed.size < 128 || packed.pixels.size() != static_cast<size_t>(packed.size) * packed.size))
        __builtin_trap();
    return 0;
}
