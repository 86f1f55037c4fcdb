// Scene data of the feedback effects: the juice hub and the props around the board
// that the triggers switch on as points and heights grow. Every prop starts hidden and hides again
// when the board is reset.
#include <cmath>
#include <string>
#include <vector>

#include "content/JuiceModels.h"
#include "content/SceneParts.h"
#include "content/Themes.h"
#include "feedback/JuiceEffects.h"
#include "feedback/JuiceHeightTrigger.h"
#include "feedback/JuiceLineClearance.h"
#include "feedback/JuiceManager.h"
#include "feedback/JuiceMotion.h"
#include "feedback/JuiceScoreTrigger.h"
#include "feedback/JuiceSkyline.h"
#include "gui/ScoreCard.h"
#include "input/InputCommon.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/render/SceneLight.h"
#include "production/BuildingGenerator.h"
#include "production/ThemeSelector.h"

namespace hr {
namespace {

// The plinth spans -6 to 46 on both axes and its foot lies at y = -2.6, on the island's grass. A kerb
// and a street run round it from -8 to -14 (and 48 to 54): lamps stand on the kerb, cars drive on
// the street and trees grow on the grass beyond.
constexpr float Foot = -2.6f;
constexpr float Near = -7.5f;
constexpr float Far = 47.5f;
constexpr float StreetNear = -9.5f;
constexpr float StreetFar = 49.5f;
constexpr float GrassNear = -21.0f;
constexpr float GrassFar = 61.0f;
const glm::vec3 BoardCentre{20.0f, 0.0f, 20.0f};

// A bomb's blast: a hot burst of sparks round a building that goes; a soft grey puff that rises
// where a bomb is thrown away. It destroys itself once it has faded.
void SpawnBlast(Scene& scene, glm::vec3 where, bool hitBuilding) {
    static unsigned blasts = 0;
    scene.Instantiate(
        [hitBuilding](Scene& s) {
            GameObject* blast = s.CreateObject(hitBuilding ? "JuiceBombBurst" : "JuiceBombPuff");
            auto* show = blast->AddComponent<JuiceFireworkShow>();
            show->once = true;
            show->seed = ++blasts;
            show->riseTime = 0.01f;
            show->burstTime = hitBuilding ? 0.9f : 1.1f;
            show->sparkSpeed = hitBuilding ? 26.0f : 7.0f;
            show->gravity = hitBuilding ? 10.0f : -5.0f;  // smoke drifts up
            show->sparkSize = hitBuilding ? 2.2f : 3.2f;
            const int count = hitBuilding ? 30 : 12;
            for (int k = 0; k < count; ++k) {
                auto* spark = s.CreateObject("Spark", blast)->AddComponent<MeshRenderer>();
                spark->mesh = JuiceSpark();
                spark->material = hitBuilding ? JuiceSparkMaterial(k % 2) : JuicePuffMaterial();
                spark->castShadows = false;
                show->sparks.emplace_back(spark);
            }
            return blast;
        },
        where + glm::vec3(0.0f, hitBuilding ? 6.0f : 2.0f, 0.0f));
}

void InstallLinks() {
    InputCommon::OnBombEffect = [](glm::vec3 where, bool hitBuilding) {
        if (Scene* scene = Scene::Current()) SpawnBlast(*scene, where, hitBuilding);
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
            float z = side == 0 ? GrassNear : GrassFar;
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
    const glm::vec3 spots[] = {{StreetNear, Foot, 8.0f},
                               {StreetFar, Foot, 32.0f},
                               {StreetNear, Foot, 32.0f},
                               {StreetFar, Foot, 8.0f}};
    std::vector<GameObject*> cars;
    for (int i = 0; i < 4; ++i)
        cars.push_back(Prop(scene, group, "JuiceCar_" + std::to_string(i), JuiceCar(), spots[i],
                            90.0f + 180.0f * (i % 2)));
    AddTrigger<JuiceScoreTrigger>(group, JuiceStepping::OneByOne, cars)->triggerAtScoreGainOf = 1000;
}

// A gull: a body and two wings that beat, facing along its flight.
GameObject* Bird(Scene& scene, GameObject* flock, glm::vec3 at, float headingDegrees, float flapPhase) {
    GameObject* bird = scene.CreateObject("JuiceBird", flock);
    bird->localPosition = at;
    bird->localRotation = glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0));
    bird->localScale = glm::vec3(1.6f);
    auto* body = bird->AddComponent<MeshRenderer>();
    body->mesh = JuiceBirdBody();
    body->material = JuiceMaterial();
    for (float side : {1.0f, -1.0f}) {
        GameObject* wing = scene.CreateObject(side > 0 ? "WingLeft" : "WingRight", bird);
        wing->localPosition = {0.0f, 0.12f, 0.15f * side};
        wing->localScale = {1.0f, 1.0f, side};
        auto* renderer = wing->AddComponent<MeshRenderer>();
        renderer->mesh = JuiceBirdWing();
        renderer->material = JuiceMaterial();
        auto* flap = wing->AddComponent<JuiceWingFlap>();
        flap->side = side;
        flap->phase = flapPhase;
        flap->period = 0.55f + 0.1f * flapPhase;
    }
    return bird;
}

// Flocks circle the board's centre high above it, one more for each tall bracket; each bird faces
// the way its flock turns.
void AddBirds(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceBirds", root);
    std::vector<GameObject*> flocks;
    for (int f = 0; f < 4; ++f) {
        GameObject* flock = scene.CreateObject("JuiceFlock_" + std::to_string(f), group);
        flock->localPosition = BoardCentre;
        flock->localRotation = glm::angleAxis(glm::radians(90.0f * f), glm::vec3(0, 1, 0));
        auto* motion = flock->AddComponent<JuiceMotion>();
        motion->spinDegreesPerSecond = f % 2 == 0 ? 14.0f : -11.0f;
        float heading = motion->spinDegreesPerSecond > 0.0f ? 90.0f : -90.0f;
        // A loose V: a leader and two followers a little behind and out to the sides.
        const glm::vec3 offsets[] = {{0.0f, 0.0f, 0.0f}, {2.2f, -0.6f, 2.6f}, {-2.0f, -0.9f, 2.8f}};
        for (int b = 0; b < 3; ++b) {
            glm::vec3 along = offsets[b];
            if (heading < 0.0f) along.z = -along.z;
            Bird(scene, flock, glm::vec3(24.0f + along.x, 32.0f + 4.0f * f + along.y, along.z), heading,
                 0.17f * static_cast<float>(b + f));
        }
        flock->SetActive(false);
        flocks.push_back(flock);
    }
    AddTrigger<JuiceHeightTrigger>(group, JuiceStepping::OneByOne, flocks)->triggerAtHeightOf = 5;
}

// Shows of rockets that rise over the city and burst into sparks above its towers, in the sky the
// start view shows between the board and the HUD.
void AddFireworks(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceFireworks", root);
    const glm::vec3 spots[] = {{8.0f, 46.0f, 30.0f}, {30.0f, 52.0f, 10.0f}, {26.0f, 40.0f, 34.0f}};
    std::vector<GameObject*> shows;
    for (int i = 0; i < 3; ++i) {
        GameObject* show = scene.CreateObject("JuiceFirework_" + std::to_string(i), group);
        show->localPosition = spots[i];
        auto* fireworks = show->AddComponent<JuiceFireworkShow>();
        fireworks->seed = static_cast<unsigned>(i + 1);
        fireworks->restTime = 0.5f + 0.45f * i;
        fireworks->sparkSpeed = 22.0f;
        auto* shell = scene.CreateObject("Shell", show)->AddComponent<MeshRenderer>();
        shell->mesh = JuiceShell();
        shell->material = JuiceMaterial();
        shell->castShadows = false;
        fireworks->shell = shell;
        for (int k = 0; k < 28; ++k) {
            GameObject* sparkObject = scene.CreateObject("Spark", show);
            auto* spark = sparkObject->AddComponent<MeshRenderer>();
            spark->mesh = JuiceSpark();
            spark->material = JuiceSparkMaterial(i + (k % 2) * 2);
            spark->castShadows = false;
            fireworks->sparks.emplace_back(spark);
        }
        show->SetActive(false);
        shows.push_back(show);
    }
    AddTrigger<JuiceHeightTrigger>(group, JuiceStepping::AllAtOnce, shows)->triggerAtHeightOf = 8;
}

// A skyline on the island's outer ring that grows with the points, a tower at a time, spread round
// the ring so it fills from every side; the towers on the camera's side fade away. Its three
// materials take hazy shades of the theme's block colours.
void AddSkyline(Scene& scene, GameObject* root) {
    GameObject* group = scene.CreateObject("JuiceSkyline", root);
    std::vector<MaterialPtr> materials;
    for (int k = 0; k < 3; ++k) {
        auto material = std::make_shared<Material>();
        material->name = "JuiceSkyline" + std::to_string(k);
        materials.push_back(material);
    }
    auto tint = [materials](ThemeName theme) {
        const ThemeLook& look = GetThemeLook(theme);
        const int families[3] = {1, 3, 0};  // blue, yellow, red: the families' shades, far away
        for (int k = 0; k < 3; ++k) {
            glm::vec3 base(look.families[static_cast<size_t>(families[k])].color);
            glm::vec3 haze = glm::mix(base, glm::vec3(look.clearColor), 0.45f);
            materials[static_cast<size_t>(k)]->color = glm::vec4(glm::mix(haze, glm::vec3(1.0f), 0.2f), 1.0f);
        }
    };
    tint(ThemeName::Standard);
    if (auto* selector = scene.FindComponent<ThemeSelector>()) selector->themeFollowers.emplace_back(tint);
    std::vector<GameObject*> towers;
    auto* skyline = group->AddComponent<JuiceSkyline>();
    skyline->centre = BoardCentre;
    constexpr int kTowers = 28;
    for (int i = 0; i < kTowers; ++i) {
        auto frac = [](float v) { return v - std::floor(v); };
        float angle = glm::radians(137.508f * static_cast<float>(i));
        float radius = 60.0f + 16.0f * frac(0.618f * static_cast<float>(i) + 0.2f);
        float height = 6.0f + 9.0f * frac(0.382f * static_cast<float>(i) + 0.55f);
        float width = 6.0f + 3.0f * frac(0.77f * static_cast<float>(i));
        glm::vec3 at = BoardCentre + glm::vec3(std::cos(angle) * radius, Foot, std::sin(angle) * radius);
        GameObject* tower = Prop(scene, group, "JuiceTower_" + std::to_string(i), JuiceSkylineTower(), at,
                                 glm::degrees(-angle));
        tower->localScale = {width, height, width * 0.8f};
        auto* renderer = tower->GetComponent<MeshRenderer>();
        renderer->material = materials[static_cast<size_t>(i % 3)];
        renderer->castShadows = false;
        skyline->towers.emplace_back(renderer);
        towers.push_back(tower);
    }
    AddTrigger<JuiceScoreTrigger>(group, JuiceStepping::OneByOne, towers)->triggerAtScoreGainOf = 40;
}

// The island under the board: always there, so the props never stand in the sky. It reaches far
// past the shadows' frame, so it is drawn unlit, in the colour the theme's light gives a lit face
// that looks up.
void AddGround(Scene& scene, GameObject* root) {
    GameObject* ground = scene.CreateObject("JuiceGround", root);
    ground->localPosition = {BoardCentre.x, Foot, BoardCentre.z};
    auto* renderer = ground->AddComponent<MeshRenderer>();
    renderer->mesh = JuiceGround();
    auto material = std::make_shared<Material>();
    material->name = "JuiceGround";
    material->unlit = true;
    renderer->material = material;
    renderer->castShadows = false;
    auto lightUp = [material](ThemeName theme) {
        Scene* current = Scene::Current();
        SceneLight* light = current ? current->FindComponent<SceneLight>() : nullptr;
        if (!light) return;
        glm::vec3 toLight = glm::length(light->direction) > 1e-4f ? -glm::normalize(light->direction)
                                                                  : glm::vec3(0.0f, 1.0f, 0.0f);
        float diffuse = glm::clamp(toLight.y * 0.85f + 0.15f, 0.0f, 1.0f);
        // Under a night sky the grass takes the sky's dusk, as the lit board does by its own colours.
        glm::vec3 dusk = glm::min(glm::vec3(GetThemeLook(theme).clearColor) * 1.5f, glm::vec3(1.0f));
        material->color =
            glm::vec4(glm::min(light->skyColor + light->color * diffuse, glm::vec3(1.0f)) * dusk, 1.0f);
    };
    lightUp(ThemeName::Standard);
    if (auto* selector = scene.FindComponent<ThemeSelector>()) selector->themeFollowers.emplace_back(lightUp);
}

// Trees and lamps that come between the camera and a waiting piece of the line fade out.
void KeepLineInView(Scene& scene, GameObject* root) {
    auto* clearance = root->AddComponent<JuiceLineClearance>();
    if (auto* production = scene.FindComponent<BuildingGenerator>())
        clearance->sockets = production->ProductionSockets;
    for (const char* group : {"JuiceTrees", "JuiceLamps"})
        if (GameObject* props = root->Find(group))
            for (MeshRenderer* r : props->GetComponentsInChildren<MeshRenderer>(true))
                clearance->props.emplace_back(r);
}

}  // namespace

void AddFeedbackObjects(Scene& scene) {
    InstallLinks();
    scene.BeginBuild();
    GameObject* root = scene.CreateObject("Juice");
    root->AddComponent<JuiceManager>();
    AddGround(scene, root);
    AddTrees(scene, root);
    AddLamps(scene, root);
    KeepLineInView(scene, root);
    AddCars(scene, root);
    AddBirds(scene, root);
    if (auto* card = scene.FindComponent<ScoreCard>())
        card->leftOffCard.emplace_back(root->Find("JuiceBirds"));
    AddFireworks(scene, root);
    AddSkyline(scene, root);
    scene.EndBuild();
}

}  // namespace hr
