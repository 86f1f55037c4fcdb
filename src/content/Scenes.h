// Assembly of the start scene and the "Game" scene.
#pragma once

namespace hr {
class Scene;
// Registers the scenes by name; the start scene is "Start".
void RegisterScenes(Scene& scene);
}  // namespace hr
