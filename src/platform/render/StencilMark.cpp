// Stencil marks of a partial frame.
#include "platform/render/StencilMark.h"

namespace hr {
namespace {
// Passes over a frame's rectangles: each is a scissored draw of everything, so a few; together they
// shade little more than the rectangles.
constexpr size_t kMostPasses = 4;
}  // namespace

void Scissor(const PixelRect& r) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

void MarkStencil(const std::vector<PixelRect>& rects, GLuint bit) {
    glStencilMask(bit);
    glClearStencil(static_cast<GLint>(bit));
    for (const PixelRect& r : rects) {
        Scissor(r);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
}

namespace stencil_detail {
std::vector<PixelRect> Passes(const std::vector<PixelRect>& rects) {
    std::vector<PixelRect> passes = rects;
    MergeRects(passes, kMostPasses);
    return passes;
}

void Begin(const PixelRect& area, GLuint bit) {
    Scissor(area);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bit), bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void End(GLuint bit) {
    // What this pass drew is done: a later pass whose area overlaps it leaves it alone.
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilMask(0);
}
}  // namespace stencil_detail

}  // namespace hr
