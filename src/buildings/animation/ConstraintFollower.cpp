// Follows a pivot's height in its parent's space; x and z stay on the parent's axis.
#include "buildings/animation/ConstraintFollower.h"

#include "platform/GameObject.h"

namespace hr {

void ConstraintFollower::Update(float) {
    Follow();
}

void ConstraintFollower::Follow() {
    GameObject* pivot = target.Get();
    GameObject* reference = gameObject()->GetParent();
    if (!pivot || !reference) return;
    // Composed upwards from local transforms: the board is flat (scale 0) while collapsed, and an
    // inverted world matrix would not be a number then.
    glm::mat4 toReference(1.0f);
    const GameObject* node = pivot;
    while (node && node != reference) {
        toReference = node->LocalMatrix() * toReference;
        node = node->GetParent();
    }
    if (node != reference) return;  // the pivot has left this bracket
    gameObject()->localPosition = glm::vec3(0.0f, toReference[3].y, 0.0f);
}

}  // namespace hr
