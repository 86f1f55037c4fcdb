// Screen-space GUI data: anchored rectangles laid out against their parent (the screen at the root),
// text and images. The renderer draws them; the GUI layer builds buttons and screens on top.
// Layout units are reference pixels of a 1080 x 1920 portrait screen, scaled to the real screen by
// the smaller of the two axis ratios so the layout keeps its proportions on any aspect.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Renderers.h"

namespace hr {

struct ScreenRect {
    glm::vec2 min{0.0f};  // top-left, pixels
    glm::vec2 max{0.0f};  // bottom-right, pixels
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
};

class UiRect : public Component {
public:
    // Anchors in the parent rectangle, 0..1 from its top-left corner.
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    // Edges relative to the anchors, in reference pixels (min = top-left, max = bottom-right).
    glm::vec2 offsetMin{-100.0f};
    glm::vec2 offsetMax{100.0f};
    // Slide and fade set by screen transitions: offset in reference pixels and opacity 0..1.
    glm::vec2 shift{0.0f};
    float alpha = 1.0f;
    int order = 0;  // draw order among siblings, then creation order

    ScreenRect Resolve() const;    // on the current screen
    float EffectiveAlpha() const;  // own alpha times the parents'
    static float Scale();          // reference pixels to screen pixels
};

class UiImage : public Component {
public:
    glm::vec4 color{1.0f};
    TexturePtr texture;         // none: a flat colour
    float cornerRadius = 0.0f;  // reference pixels; rounded panels and buttons
    bool visible = true;
};

// Text laid out in its rectangle: lines split at '\n', aligned horizontally, centred vertically, and
// shrunk to fit when a line is wider than the rectangle.
class UiText : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 48.0f;  // reference pixels per line
    TextAlign align = TextAlign::Center;
    bool visible = true;
    // Optional shared material (a theme's GUI text material): its colour multiplies `color` and its
    // main texture is a gradient laid over the text from top to bottom.
    MaterialPtr material;
    // Drop shadow drawn under the text; none while its alpha is 0. A shadow material's colour wins.
    glm::vec4 shadowColor{0.0f};
    MaterialPtr shadowMaterial;
    glm::vec2 shadowOffset{0.0f, 5.0f};  // reference pixels
    // The options check boxes: ';' draws a ticked box and '/' an empty one.
    bool checkBoxGlyphs = true;
};

}  // namespace hr
