// Drawing a partial frame once over rectangles that may overlap: the rectangles are marked with a
// stencil bit, then drawn in a few scissored passes of nearby ones, each pass clearing its mark
// behind it, so that every marked pixel is drawn exactly once and a software driver shades little
// outside the marks.
#pragma once
#include <GLES3/gl3.h>

#include <vector>

#include "platform/render/PixelRect.h"

namespace hr {

// The stencil bits of a partial frame: the damage that the world redraws, and how far the frame's
// pass (and the GUI on it) reaches beyond the damage.
constexpr GLuint kDamageStencil = 1, kPassStencil = 2;

// Turns the scissor test on, to `r`.
void Scissor(const PixelRect& r);

// Sets `bit` in the bound target's stencil over `rects`.
void MarkStencil(const std::vector<PixelRect>& rects, GLuint bit);

// Runs `draw(area)` over groups of `rects` where the bound target's stencil has `bit`, the scissor
// set to `area`, then clears `bit` there; returns the sum of what `draw` returned.
template <typename Draw>
int DrawOnceUnderMark(const std::vector<PixelRect>& rects, GLuint bit, Draw draw);

namespace stencil_detail {
std::vector<PixelRect> Passes(const std::vector<PixelRect>& rects);
void Begin(const PixelRect& area, GLuint bit);
void End(GLuint bit);
}  // namespace stencil_detail

template <typename Draw>
int DrawOnceUnderMark(const std::vector<PixelRect>& rects, GLuint bit, Draw draw) {
    int calls = 0;
    for (const PixelRect& area : stencil_detail::Passes(rects)) {
        stencil_detail::Begin(area, bit);
        calls += draw(area);
        stencil_detail::End(bit);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    return calls;
}

}  // namespace hr
