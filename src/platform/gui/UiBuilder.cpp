// Screen element builders.
#include "platform/gui/UiBuilder.h"

#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gui/UiButton.h"

namespace hr {

// Creates screen elements as scene objects with a UiRect and puts images, texts and buttons on
// them. Place and Fill only work out anchors and offsets for Stretch, which makes the object and
// sets its rectangle. Image and Text add to an object the caller passes in, while Label and Button
// make their own.
GameObject* UiBuilder::Stretch(const std::string& name, GameObject* parent, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax, int order) {
    GameObject* o = _scene.CreateObject(name, parent);
    auto* r = o->AddComponent<UiRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->offsetMin = offsetMin;
    r->offsetMax = offsetMax;
    r->order = order;
    return o;
}

GameObject* UiBuilder::Place(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 center,
                             glm::vec2 size, int order) {
    // Both anchors are the same point, so the offsets alone give the size. A center of (0, 100)
    // with size (200, 80) gives offsets (-100, 60) and (100, 140).
    return Stretch(name, parent, anchor, anchor, center - size * 0.5f, center + size * 0.5f, order);
}

GameObject* UiBuilder::Fill(const std::string& name, GameObject* parent, int order) {
    // Anchors from 0 to 1 with zero offsets put each edge on the parent's edge.
    return Stretch(name, parent, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(0.0f), order);
}

UiImage* UiBuilder::Image(GameObject* object, glm::vec4 color, float cornerRadius) {
    auto* image = object->AddComponent<UiImage>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

UiText* UiBuilder::Text(GameObject* object, const std::string& text, float fontSize, glm::vec4 color,
                        TextAlign align) {
    auto* t = object->AddComponent<UiText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->align = align;
    return t;
}

UiText* UiBuilder::Label(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                         glm::vec4 color, TextAlign align) {
    return Text(Fill(name, parent), text, fontSize, color, align);
}

UiButton* UiBuilder::Button(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 center,
                            glm::vec2 size, const std::string& label, std::function<void()> onClick,
                            const std::string& scriptName, float fontSize) {
    GameObject* o = Place(name, parent, anchor, center, size);
    // Half the height as radius makes the short ends round: a button 120 high gets a radius of 60.
    Image(o, glm::vec4(1.0f), size.y * 0.5f);
    auto* b = o->AddComponent<UiButton>();
    b->onClick = std::move(onClick);
    b->scriptName = scriptName;
    // The label is a child object named after the button, so "Play" gets "PlayLabel", and it fills
    // the button's rectangle.
    Label(name + "Label", o, label, fontSize, glm::vec4(1.0f));
    return b;
}

}  // namespace hr
