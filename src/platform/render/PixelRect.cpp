// Growing and merging the rectangles of a partial frame.
#include "platform/render/PixelRect.h"

#include <algorithm>

namespace hr {

PixelRect PixelRect::Grown(int by, int width, int height) const {
    return {std::max(x0 - by, 0), std::max(y0 - by, 0), std::min(x1 + by, width), std::min(y1 + by, height)};
}

void PixelRect::Include(const PixelRect& r) {
    if (r.Empty()) return;
    if (Empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

namespace {
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    PixelRect u = a;
    u.Include(b);
    return u;
}
}  // namespace

void MergeRects(std::vector<PixelRect>& rects, size_t most) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.Empty(); }),
                rects.end());
    // Rectangles whose union is no larger than both go together at once: a bird and its wings, a mesh
    // where it was and is.
    auto cheap = [](const PixelRect& a, const PixelRect& b) {
        return Union(a, b).Area() <= static_cast<long long>(a.Area()) + b.Area();
    };
    std::vector<PixelRect> merged;
    for (PixelRect r : rects) {
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < merged.size(); ++i)
                if (cheap(merged[i], r)) {
                    r.Include(merged[i]);
                    merged[i] = merged.back();
                    merged.pop_back();
                    grew = true;
                    break;
                }
        }
        merged.push_back(r);
    }
    rects.swap(merged);
    // While more than `most` are left, the cheapest unions go on.
    while (rects.size() > std::max<size_t>(most, 1)) {
        size_t bestA = 0, bestB = 1;
        long long bestCost = 0;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                long long cost = static_cast<long long>(Union(rects[a], rects[b]).Area()) - rects[a].Area() -
                                 rects[b].Area();
                if ((a == 0 && b == 1) || cost < bestCost) bestA = a, bestB = b, bestCost = cost;
            }
        rects[bestA] = Union(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

}  // namespace hr
