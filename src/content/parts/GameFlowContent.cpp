// Scene data of this subsystem: its objects in the "Game" scene.
#include "content/SceneParts.h"
#include "platform/Scene.h"

namespace hr {

void AddGameFlowObjects(Scene& scene) {
    (void)scene;
}

}  // namespace hr
