// Helpers that build anchored screen rectangles, texts, images and buttons, so screen layouts read as
// a list of elements with their anchors and sizes in reference pixels (1080 x 1920 portrait).
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/Renderers.h"

namespace hr {

class GameObject;
class Scene;
class UiButton;
class UiImage;
class UiRect;
class UiText;

class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : _scene(scene) {}

    // A rectangle stretched between two anchors with edge offsets.
    GameObject* Stretch(const std::string& name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 offsetMin = glm::vec2(0.0f), glm::vec2 offsetMax = glm::vec2(0.0f),
                        int order = 0);
    // A rectangle of a fixed size centred at an offset from one anchor point.
    GameObject* Place(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 center,
                      glm::vec2 size, int order = 0);
    // The whole parent.
    GameObject* Fill(const std::string& name, GameObject* parent, int order = 0);

    UiImage* Image(GameObject* object, glm::vec4 color, float cornerRadius = 0.0f);
    UiText* Text(GameObject* object, const std::string& text, float fontSize, glm::vec4 color,
                 TextAlign align = TextAlign::Center);
    // A text on its own rectangle filling the parent.
    UiText* Label(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                  glm::vec4 color, TextAlign align = TextAlign::Center);
    // A rounded button with a centred label; `scriptName` lets scripts press it.
    UiButton* Button(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 center,
                     glm::vec2 size, const std::string& label, std::function<void()> onClick,
                     const std::string& scriptName = "", float fontSize = 56.0f);

private:
    Scene& _scene;
};

}  // namespace hr
