// Moving parts of the juice props that a plain spin or pulse cannot give: a firework shell that rises
// from the city and bursts into sparks that fly out, fall and fade, again and again; and a wing that
// flaps. Both run only while their prop is shown and draw on no random source of the game.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class MeshRenderer;

class JuiceFireworkShow : public Component {
public:
    // The shell, and the sparks that fly out of it (children made by the scene data).
    Ref<MeshRenderer> shell;
    std::vector<Ref<MeshRenderer>> sparks;
    float riseHeight = 24.0f;  // the shell climbs this far to the burst point (the object's position)
    float riseTime = 0.9f;
    float burstTime = 1.6f;
    float restTime = 0.7f;
    float sparkSpeed = 9.0f;
    float gravity = 6.0f;
    float sparkSize = 2.0f;
    unsigned seed = 1;  // varies the spark directions from show to show
    bool once = false;  // one burst, then the show destroys its object (a bomb's blast)

    void OnEnable() override;
    void Update(float dt) override;

private:
    void NewBurst();
    float _time = 0.0f;
    unsigned _state = 1;
    std::vector<glm::vec3> _directions;
};

class JuiceWingFlap : public Component {
public:
    float amplitudeDegrees = 35.0f;
    float period = 0.6f;
    float phase = 0.0f;  // seconds
    float side = 1.0f;   // +1 for the left wing, -1 for the right: the two beat as mirror images

    void Awake() override;
    void Update(float dt) override;

private:
    glm::quat _rest{1.0f, 0.0f, 0.0f, 0.0f};
    float _time = 0.0f;
};

}  // namespace hr
