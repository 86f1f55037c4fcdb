// A running 64-bit hash of everything a frame draws, so an unchanged frame can be skipped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace hr {

class FrameHash {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Whole words first: the instance and vertex arrays are tens of kilobytes.
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof(T));
    }
    void Add(const std::string& text) { Bytes(text.data(), text.size()); }
    std::uint64_t Value() const { return _h; }

private:
    void Mix(std::uint64_t w) {
        _h = (_h ^ w) * 0x100000001b3ull;
        _h ^= _h >> 29;
    }
    std::uint64_t _h = 0xcbf29ce484222325ull;
};

}  // namespace hr
