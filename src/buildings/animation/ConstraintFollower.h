// Keeps a bracket's top socket at the height of its ConstraintPivot, so the brackets above ride on the
// blocks below as they appear, grow, shrink and fall. The follower is a child of the bracket object.
#pragma once
#include "platform/Component.h"

namespace hr {

class ConstraintFollower : public Component {
public:
    Ref<GameObject> target;  // the pivot followed, somewhere below the follower's parent

    void Update(float dt) override;
    // Moves the follower at once (after a restack, so the brackets above need not wait a frame).
    void Follow();
};

}  // namespace hr
