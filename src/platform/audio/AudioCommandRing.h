// A single-producer single-consumer ring of plain commands. The producer publishes whole batches at
// once (Publish), so the consumer never sees half of a frame's commands; neither side blocks or allocates.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace hr {

template <class T, size_t Capacity>
class AudioCommandRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer: room for n more commands beyond those written but not yet published.
    bool HasRoom(size_t n) const {
        size_t used = _written - _read.load(std::memory_order_acquire);
        return used + n <= Capacity;
    }
    void Write(const T& item) { _items[_written++ & (Capacity - 1)] = item; }
    void Publish() { _published.store(_written, std::memory_order_release); }

    // Consumer: takes every published command in order.
    template <class F>
    void Drain(F&& handle) {
        size_t end = _published.load(std::memory_order_acquire);
        size_t read = _read.load(std::memory_order_relaxed);
        for (; read != end; ++read) handle(_items[read & (Capacity - 1)]);
        _read.store(read, std::memory_order_release);
    }

private:
    std::array<T, Capacity> _items{};
    size_t _written = 0;  // producer only
    std::atomic<size_t> _published{0};
    std::atomic<size_t> _read{0};
};

}  // namespace hr
