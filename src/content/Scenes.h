// Assembly of the start scene and the "Game" scene.
#pragma once
#include <string>

namespace hr {
class Scene;
// Registers the scenes by name; the start scene is "Start". Building "Game" throws (the game fails,
// exit 1) when a manager is missing from it.
void RegisterScenes(Scene& scene);
// The managers the "Game" scene must hold that `scene` lacks, comma-separated; empty when none is.
std::string MissingGameManagers(const Scene& scene);
// Throws, naming them, when the "Game" scene lacks managers; the game then fails with exit 1.
void RequireGameManagers(const Scene& scene);
}  // namespace hr
