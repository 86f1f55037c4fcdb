// Buildings that stand between the camera and the highlighted empty field fade to glass, so a field
// hidden behind taller buildings can be seen while the pointer picks it through them.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class BaseLogic;
class Camera;
class InputCommon;

class BuildingSeeThrough : public Component {
public:
    Ref<Camera> SceneCamera;
    std::vector<Ref<InputCommon>> Inputs;
    // Opacity of a building in the way, and how fast it fades in either direction (per second).
    float SeeThroughOpacity = 0.28f;
    float FadeSpeed = 6.0f;

    void Update(float dt) override;

    // The buildings whose blocks a straight line from the camera to the field's top crosses, or that
    // the pointer ray crosses before it reaches the field.
    static std::vector<BaseLogic*> BuildingsInFront(const Camera& camera, int row, int column);

private:
    struct Faded {
        Ref<BaseLogic> building;
        float opacity;
    };
    std::vector<Faded> _faded;
};

}  // namespace hr
