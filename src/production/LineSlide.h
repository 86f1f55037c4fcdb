// A piece that moves up the production line glides to its new socket instead of jumping there, and a
// new piece grows in at the back: the line reads as moving on, and no piece seems to vanish from it.
#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace hr {

class LineSlide : public Component {
public:
    static constexpr float Duration = 0.3f;

    // `piece` has just been put on its socket; it glides there from the world position `from`, its size
    // from `fromScale` times its own.
    static void Glide(GameObject* piece, glm::vec3 from, glm::vec3 fromScale);
    static void GrowIn(GameObject* piece);

    void Update(float dt) override;

private:
    static void Begin(GameObject* piece, glm::vec3 fromLocal, glm::vec3 fromScale);

    Ref<GameObject> _socket;
    glm::vec3 _fromLocal{0.0f};
    glm::vec3 _fromScale{1.0f};
    float _time = 0.0f;
};

}  // namespace hr
