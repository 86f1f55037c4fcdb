// A rectangle of pixels or texels, for redrawing part of a frame.
#pragma once
#include <cstddef>
#include <vector>

namespace hr {

// Pixels [x0, x1) x [y0, y1) in GL's window coordinates (origin bottom left).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
    PixelRect Grown(int by, int width, int height) const;
    void Include(const PixelRect& r);
    bool Overlaps(const PixelRect& r) const { return x0 < r.x1 && r.x0 < x1 && y0 < r.y1 && r.y0 < y1; }
};

// Drops empty rectangles and merges the rest where the union is no larger than both, then until at
// most `most` are left, cheapest union first. The result may overlap: a partial frame marks its
// rectangles in the stencil and draws everything once under that mark.
void MergeRects(std::vector<PixelRect>& rects, size_t most);

}  // namespace hr
