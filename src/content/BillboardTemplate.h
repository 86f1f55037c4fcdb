// The score billboard raised over a building that grew: its parts, texts, frames and the eight
// clips of its sequence, each ending in the event that moves the sequence on.
#pragma once

namespace hr {

class GameObject;
class Scene;

// Builds one billboard; the root carries ScoreBillboard and ScoreAnimController.
GameObject* BuildScoreBillboard(Scene& scene);

}  // namespace hr
