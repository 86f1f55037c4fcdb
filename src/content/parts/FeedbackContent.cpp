// Scene data of the feedback effects: the juice hub and the props around the board
// that the triggers switch on as points and heights grow. Every prop starts hidden and hides again
// when the board is reset.
#include <string>
#include <vector>

#include "board/BoardGrowHandler.h"
#include "buildings/BracketLogic.h"
#include "content/JuiceModels.h"
#include "content/SceneParts.h"
#include "feedback/JuiceHeightTrigger.h"
#include "feedback/JuiceManager.h"
#include "feedback/JuiceMotion.h"
#include "feedback/JuiceScoreTrigger.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"

namespace hr {
namespace {

// The plinth spans -6 to 46 on both axes and its foot lies at y = -2.6; props stand just outside it.
constexpr float Foot = -2.6f;
constexpr float Near = -10.0f;
constexpr float Far = 50.0f;
const glm::vec3 BoardCentre{20.0f, 0.0f, 20.0f};

void InstallLinks() {
    BracketLogic::Fx.onHeightGain = [](int blockCount) {
        if (JuiceManager::Instance) JuiceManager::Instance->OnHeightGain(blockCount);
    };
    BoardGrowHandler::Steps.resetFeedback = [] {
        if (JuiceManager::Instance) JuiceManager::Instance->Reset();
    };
}

GameObject* Prop(Scene& scene, GameObject* parent, const std::string& name, MeshPtr mesh, glm::vec3 position,
                 float yawDegrees = 0.0f, float scale = 1.0f) {
    GameObject* o = scene.CreateObject(name, parent);
    o->localPosition = position;
    o->localRotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    o->localScale = glm::vec3(scale);
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = JuiceMaterial();
    o->SetActive(false);
    return o;
}

template <class T>
T* AddTrigger(GameObject* group, JuiceStepping stepping, std::vector<GameObject*> assets) {
    auto* trigger = group->AddComponent<T>();
    trigger->stepping = stepping;
    for (GameObject* asset : assets) trigger->juiceAssets.emplace_back(asset);
    return trigger;
}

void AddTrees(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceTrees", root);
    std::vector<GameObject*> trees;
    // Alternating sides, so the rows fill evenly from the middle out.
    const float xs[] = {20.0f, 10.0f, 30.0f, 0.0f, 40.0f};
    for (int i = 0; i < 5; ++i)
        for (int side = 0; side < 2; ++side) {
            bool pine = (i + side) % 2 == 1;
            float z = side == 0 ? Near : Far;
            trees.push_back(Prop(scene, group, "JuiceTree_" + std::to_string(trees.size()),
                                 pine ? JuicePine() : JuiceTree(), {xs[i], Foot, z}, 37.0f * i,
                                 0.9f + 0.05f * i));
        }
    AddTrigger<JuiceScoreTrigger>(group, JuiceStepping::OneByOne, trees)->triggerAtScoreGainOf = 200;
}

void AddLamps(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceLamps", root);
    const glm::vec2 spots[] = {{Near, Near}, {Far, Far},    {Near, Far},
                               {Far, Near},  {Near, 20.0f}, {Far, 20.0f}};
    std::vector<GameObject*> lamps;
    for (const glm::vec2& spot : spots)
        lamps.push_back(Prop(scene, group, "JuiceLamp_" + std::to_string(lamps.size()), JuiceLamp(),
                             {spot.x, Foot, spot.y}));
    AddTrigger<JuiceScoreTrigger>(group, JuiceStepping::OneByOne, lamps)->triggerAtScoreGainOf = 500;
}

void AddCars(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceCars", root);
    const glm::vec3 spots[] = {
        {Near, Foot, 8.0f}, {Far, Foot, 32.0f}, {Near, Foot, 32.0f}, {Far, Foot, 8.0f}};
    std::vector<GameObject*> cars;
    for (int i = 0; i < 4; ++i)
        cars.push_back(Prop(scene, group, "JuiceCar_" + std::to_string(i), JuiceCar(), spots[i],
                            90.0f + 180.0f * (i % 2)));
    AddTrigger<JuiceScoreTrigger>(group, JuiceStepping::OneByOne, cars)->triggerAtScoreGainOf = 1000;
}

// Flocks circle the board's centre high above it, one more for each tall bracket.
void AddBirds(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceBirds", root);
    std::vector<GameObject*> flocks;
    for (int f = 0; f < 4; ++f) {
        GameObject* flock = scene.CreateObject("JuiceFlock_" + std::to_string(f), group);
        flock->localPosition = BoardCentre;
        flock->localRotation = glm::angleAxis(glm::radians(90.0f * f), glm::vec3(0, 1, 0));
        auto* motion = flock->AddComponent<JuiceMotion>();
        motion->spinDegreesPerSecond = f % 2 == 0 ? 14.0f : -11.0f;
        for (int b = 0; b < 3; ++b) {
            glm::vec3 at{18.0f + 2.5f * b, 30.0f + 4.0f * f + 1.5f * b, 1.8f * b};
            Prop(scene, flock, "JuiceBird", JuiceBird(), at, 0.0f, 1.4f)->SetActive(true);
        }
        flock->SetActive(false);
        flocks.push_back(flock);
    }
    AddTrigger<JuiceHeightTrigger>(group, JuiceStepping::OneByOne, flocks)->triggerAtHeightOf = 5;
}

void AddFireworks(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceFireworks", root);
    const glm::vec3 spots[] = {{6.0f, 55.0f, 8.0f}, {34.0f, 62.0f, 14.0f}, {20.0f, 58.0f, 36.0f}};
    std::vector<GameObject*> bursts;
    for (int i = 0; i < 3; ++i) {
        GameObject* burst =
            Prop(scene, group, "JuiceFirework_" + std::to_string(i), JuiceFirework(), spots[i]);
        burst->GetComponent<MeshRenderer>()->castShadows = false;
        auto* motion = burst->AddComponent<JuiceMotion>();
        motion->pulsePeriod = 1.6f + 0.3f * i;
        motion->spinDegreesPerSecond = 20.0f;
        bursts.push_back(burst);
    }
    AddTrigger<JuiceHeightTrigger>(group, JuiceStepping::AllAtOnce, bursts)->triggerAtHeightOf = 8;
}

}  // namespace

void AddFeedbackObjects(Scene& scene) {
    InstallLinks();
    scene.BeginBuild();
    GameObject* root = scene.CreateObject("Juice");
    root->AddComponent<JuiceManager>();
    AddTrees(scene, root);
    AddLamps(scene, root);
    AddCars(scene, root);
    AddBirds(scene, root);
    AddFireworks(scene, root);
    scene.EndBuild();
}

}  // namespace hr
