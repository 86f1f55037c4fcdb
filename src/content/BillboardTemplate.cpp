// Score billboard template. Every part that a clip reveals starts at zero scale with its visuals
// switched off, so a billboard shows nothing until its sequence reaches that part.
#include "content/BillboardTemplate.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/Meshes.h"
#include "gui/ScoreAnimController.h"
#include "gui/ScoreAnimEventHandler.h"
#include "gui/ScoreBillboard.h"
#include "platform/Animation.h"
#include "platform/Scene.h"

namespace hr {
namespace {

constexpr float kLineLength = 0.25f;
constexpr float kScoreLength = 0.25f;
constexpr float kBonusLength = 0.3f;
constexpr float kSumLength = 0.35f;
// The sum stays readable for a moment before the billboard rises away.
constexpr float kFlyUpHold = 0.6f;
constexpr float kFlyUpLength = kFlyUpHold + 0.7f;
constexpr float kFlyUpHeight = 9.0f;
// The layout below is drawn on a 10-unit width; this makes it readable from the game camera.
constexpr float kLayoutScale = 2.0f;
// Numbers at least 18 px high on a 540 x 960 phone from the start view.
constexpr float kScoreTextSize = 2.4f;
constexpr float kSumTextSize = 3.0f;
constexpr float kScoreSpacing = 5.2f;

MaterialPtr MakeMaterial(const char* name, glm::vec4 color) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    material->unlit = true;
    return material;
}

const MaterialPtr& FrameMaterial() {
    static MaterialPtr m = MakeMaterial("BillboardSumFrame", {0.12f, 0.2f, 0.36f, 1.0f});
    return m;
}

// Pops a part in: its visuals switch on and it swells past full size before settling.
ClipPtr ExpandClip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->Track("", TrackProperty::Scale,
                {{0.0f, glm::vec3(0.0f), Ease::Linear},
                 {length * 0.7f, glm::vec3(1.15f), Ease::Out},
                 {length, glm::vec3(1.0f), Ease::InOut}});
    clip->Track("Visual", TrackProperty::Active, {{0.0f, glm::vec3(1.0f), Ease::Step}});
    clip->Event(length, ScoreAnimEventHandler::DoneEventName);
    return clip;
}

ClipPtr LineClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ScoreLineScale";
    clip->length = kLineLength;
    clip->Track(
        "", TrackProperty::Scale,
        {{0.0f, glm::vec3(0.0f, 1.0f, 1.0f), Ease::Linear}, {kLineLength, glm::vec3(1.0f), Ease::Out}});
    clip->Track("Visual", TrackProperty::Active, {{0.0f, glm::vec3(1.0f), Ease::Step}});
    clip->Event(kLineLength, ScoreAnimEventHandler::DoneEventName);
    return clip;
}

ClipPtr FlyUpClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "FlyUp";
    clip->length = kFlyUpLength;
    clip->Track("Billboard", TrackProperty::Position,
                {{0.0f, glm::vec3(0.0f), Ease::Linear},
                 {kFlyUpHold, glm::vec3(0.0f), Ease::Step},
                 {kFlyUpLength, glm::vec3(0.0f, kFlyUpHeight, 0.0f), Ease::In}});
    clip->Track("Billboard", TrackProperty::Scale,
                {{0.0f, glm::vec3(1.0f), Ease::Linear},
                 {kFlyUpHold, glm::vec3(1.0f), Ease::Step},
                 {kFlyUpLength, glm::vec3(0.2f), Ease::In}});
    clip->Event(kFlyUpLength, ScoreAnimEventHandler::DoneEventName);
    return clip;
}

// A part revealed by one clip: a player and its end-event handler on the part's object, and the
// visuals on a "Visual" child that the clip switches on.
struct Part {
    GameObject* object;
    GameObject* visual;
    AnimationPlayer* player;
};

Part MakePart(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 position, ClipPtr clip,
              ScoreAnimController* controller, ScoreAnimEvent event) {
    GameObject* object = scene.CreateObject(name, parent);
    object->localPosition = position;
    object->localScale = glm::vec3(0.0f);
    GameObject* visual = scene.CreateObject("Visual", object);
    visual->SetActive(false);
    auto* player = object->AddComponent<AnimationPlayer>();
    player->clips = {std::move(clip)};
    auto* handler = object->AddComponent<ScoreAnimEventHandler>();
    handler->ScoreAnimController = controller;
    handler->ScoreAnimEvent = event;
    return {object, visual, player};
}

WorldText* AddText(GameObject* visual, float size, glm::vec4 color) {
    auto* text = visual->AddComponent<WorldText>();
    text->size = size;
    text->color = color;
    text->text = "0";
    return text;
}

// A dark plate behind a number: pale numbers on it read on every theme's board and sky.
GameObject* AddFrame(Scene& scene, GameObject* parent, const char* name, float widthScale,
                     float heightScale) {
    GameObject* frame = scene.CreateObject(name, parent);
    frame->localPosition = {0.0f, 0.0f, -0.3f};  // just behind the text, seen from the camera
    frame->localScale = {widthScale, heightScale, 1.0f};
    auto* renderer = frame->AddComponent<MeshRenderer>();
    renderer->mesh = meshes::BillboardFrame();
    renderer->material = FrameMaterial();
    renderer->castShadows = false;
    return frame;
}

}  // namespace

GameObject* BuildScoreBillboard(Scene& scene) {
    GameObject* root = scene.CreateObject("ScoreBillboard");
    auto* billboard = root->AddComponent<ScoreBillboard>();
    auto* controller = root->AddComponent<ScoreAnimController>();
    billboard->AnimControllerComp = controller;
    controller->billboard = billboard;

    // Only this node turns toward the camera; the fly-up lifts it off the root.
    GameObject* face = scene.CreateObject("Billboard", root);
    billboard->Billboard = face;
    // The facing turns the node's back to the camera, so the layout is turned round to read left to
    // right from the camera.
    GameObject* layout = scene.CreateObject("Layout", face);
    layout->localScale = glm::vec3(kLayoutScale);
    billboard->Layout = layout;
    billboard->LineWorldHeight = kScoreTextSize * kLayoutScale;
    layout->localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));

    const glm::vec4 scoreColor{1.0f, 0.93f, 0.55f, 1.0f};
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};

    Part line =
        MakePart(scene, layout, "Line", {0.0f, 0.0f, 0.0f}, LineClip(), controller, ScoreAnimEvent::LineDone);
    // The line is a beat in the sequence with nothing to draw: a thin bar under the plates read as a
    // stray white line against the board.
    controller->LineAnim = line.player;

    const ScoreAnimEvent scoreEvents[4] = {ScoreAnimEvent::Score1Done, ScoreAnimEvent::Score2Done,
                                           ScoreAnimEvent::Score3Done, ScoreAnimEvent::Score4Done};
    Ref<AnimationPlayer>* scoreAnims[4] = {&controller->Score1Anim, &controller->Score2Anim,
                                           &controller->Score3Anim, &controller->Score4Anim};
    Ref<WorldText>* scoreTexts[4] = {&controller->Score1Text, &controller->Score2Text,
                                     &controller->Score3Text, &controller->Score4Text};
    for (int i = 0; i < 4; ++i) {
        Part score =
            MakePart(scene, layout, "Score" + std::to_string(i + 1), {kScoreSpacing * (i - 1.5f), 1.8f, 0.0f},
                     ExpandClip("ExpandBase", kScoreLength), controller, scoreEvents[i]);
        *scoreAnims[i] = score.player;
        *scoreTexts[i] = AddText(score.visual, kScoreTextSize, scoreColor);
        AddFrame(scene, score.visual, "Plate", 0.48f, 0.78f);
    }

    Part bonus = MakePart(scene, layout, "Bonus", {6.4f, 5.2f, 0.0f}, ExpandClip("ExpandBonus", kBonusLength),
                          controller, ScoreAnimEvent::BonusDone);
    controller->BonusAnim = bonus.player;
    controller->BonusText = AddText(bonus.visual, kScoreTextSize, {1.0f, 0.62f, 0.3f, 1.0f});
    AddFrame(scene, bonus.visual, "Plate", 0.42f, 0.78f);

    Part sum = MakePart(scene, layout, "Sum", {0.0f, 5.2f, 0.0f}, ExpandClip("ExpandSum", kSumLength),
                        controller, ScoreAnimEvent::ScoreSumDone);
    controller->ScoreSumAnim = sum.player;
    controller->ScoreSumText = AddText(sum.visual, kSumTextSize, white);
    billboard->SumFrame00 = AddFrame(scene, sum.visual, "SumFrame00", 0.5f, 0.95f);
    billboard->SumFrame000 = AddFrame(scene, sum.visual, "SumFrame000", 0.7f, 0.95f);

    auto* flyUp = root->AddComponent<AnimationPlayer>();
    flyUp->clips = {FlyUpClip()};
    controller->FlyUpAnim = flyUp;
    auto* flyUpHandler = root->AddComponent<ScoreAnimEventHandler>();
    flyUpHandler->ScoreAnimController = controller;
    flyUpHandler->ScoreAnimEvent = ScoreAnimEvent::FlyUpDone;
    return root;
}

}  // namespace hr
