// A board built straight from the models and a theme's materials, with no game logic: the render
// test, the screenshots of every theme and the render benchmark draw it.
#pragma once
#include <glm/glm.hpp>

namespace hr {

class Camera;
class Scene;

struct RenderTestSceneOptions {
    int theme = 0;           // theme index 0..4
    bool fullBoard = false;  // every field holds a building of `floors` floors with a crown roof
    int floors = 12;
    bool gui = true;  // a title, a score panel and the option check boxes
};

// Builds the scene and returns its camera (the main camera). Fields (0, 0), (0, 1) and (1, 0) stay
// empty on the showcase board so their ground tiles can be seen.
Camera* BuildRenderTestScene(Scene& scene, const RenderTestSceneOptions& options);

// World position of the top centre of field (row, column)'s ground tile.
glm::vec3 RenderTestTileTop(int row, int column);

}  // namespace hr
