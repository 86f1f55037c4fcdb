// Firework shows and flapping wings.
#include "feedback/JuiceEffects.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/GameObject.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"

namespace hr {
namespace {
// Animates a firework and a wing from accumulated frame time. OnEnable and each new cycle call
// NewBurst to fill the spark directions, which Update combines with the elapsed time and hands to
// Place. Positions are computed from the time within the cycle instead of being moved step by
// step, so the frame rate does not bend the path.
constexpr float kPi = 3.14159265f;

// A small generator of its own, so a show never moves the game's random draws.
float NextUnit(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

void Place(MeshRenderer* renderer, glm::vec3 position, float scale, float opacity) {
    if (!renderer) return;
    GameObject* o = renderer->gameObject();
    o->localPosition = position;
    o->localScale = glm::vec3(scale);
    renderer->opacity = opacity;
    // Callers hide a part by passing zero scale and opacity.
    renderer->visible = opacity > 0.01f && scale > 0.01f;
}
}  // namespace

void JuiceFireworkShow::OnEnable() {
    _time = 0.0f;
    // Restarting from the seed makes each enable replay the same series of bursts.
    _state = seed * 2654435761u + 1u;
    NewBurst();
}

void JuiceFireworkShow::NewBurst() {
    _directions.clear();
    for (size_t i = 0; i < sparks.size(); ++i) {
        // Evenly over a sphere (a golden-angle spiral), turned by a random angle for each burst.
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(sparks.size());
        float y = 1.0f - 2.0f * t;
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        float a = static_cast<float>(i) * 2.39996f + NextUnit(_state) * 2.0f * kPi;
        // Squeezes the vertical part from -1..1 to -0.6..1, so the burst leans upward.
        _directions.emplace_back(r * std::cos(a), y * 0.8f + 0.2f, r * std::sin(a));
    }
}

void JuiceFireworkShow::Update(float dt) {
    _time += dt;
    const float cycle = riseTime + burstTime + restTime;
    // Tested before the wrap below, so a single show ends without its rest time.
    if (once && _time >= riseTime + burstTime) {
        scene().Destroy(gameObject());
        return;
    }
    if (_time >= cycle) {
        // Keeps the overshoot: with a cycle of 3.2 s, 3.25 becomes 0.05.
        _time = std::fmod(_time, cycle);
        NewBurst();
    }
    if (_time < riseTime) {
        float u = _time / riseTime;
        // Fast off the ground, slowing as it reaches the top.
        float lift = 1.0f - (1.0f - u) * (1.0f - u);
        // Halfway through the rise lift is 0.75, so a 24-unit climb has 6 units left.
        Place(shell.Get(), {0.0f, -riseHeight * (1.0f - lift), 0.0f}, sparkSize, 1.0f);
        for (const auto& spark : sparks) Place(spark.Get(), glm::vec3(0.0f), 0.0f, 0.0f);
        return;
    }
    Place(shell.Get(), glm::vec3(0.0f), 0.0f, 0.0f);
    float s = _time - riseTime;
    bool bursting = s < burstTime;
    // Sparks start at sparkSpeed and slow down; the defaults carry them about 4.6 units by u = 1.
    float u = bursting ? s / burstTime : 1.0f;
    // Out fast, then drifting down while they fade.
    float travel = sparkSpeed * burstTime * (1.0f - std::exp(-3.0f * u)) / 3.0f;
    float fall = 0.5f * gravity * s * s;
    float fade = bursting ? 1.0f - u * u * u * u : 0.0f;
    for (size_t i = 0; i < sparks.size() && i < _directions.size(); ++i)
        Place(sparks[i].Get(), _directions[i] * travel - glm::vec3(0.0f, fall, 0.0f),
              sparkSize * (1.0f - 0.5f * u), fade);
}

void JuiceWingFlap::Awake() {
    _rest = gameObject()->localRotation;
}

void JuiceWingFlap::Update(float dt) {
    _time += dt;
    float angle = amplitudeDegrees * std::sin(2.0f * kPi * (_time + phase) / period);
    // Multiplying on the right swings the wing about its own x axis, starting from the rest pose.
    gameObject()->localRotation = _rest * glm::angleAxis(glm::radians(angle * side), glm::vec3(1, 0, 0));
}

}  // namespace hr
