// The board, ground, building, bracket, block and roof templates and their clips and events.
#include "content/BuildingTemplates.h"

#include <memory>
#include <string>

#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "buildings/RoofLogic.h"
#include "buildings/animation/BlockAnimManager.h"
#include "buildings/animation/BlockMorphEventHandler.h"
#include "buildings/animation/BracketAnimManager.h"
#include "buildings/animation/ConstraintFollower.h"
#include "content/Meshes.h"
#include "content/Themes.h"
#include "content/Tuning.h"
#include "platform/Physics.h"
#include "solver/SolverClient.h"

namespace hr {

namespace {
using namespace tuning;

// Builds the object trees of the board and of everything on it, and the keyframed clips that move
// them. Each template returns a function that creates the nodes in a given scene, wires the logic
// components to them and fills the animation players. Clips reach their nodes by path, so the
// names given to child objects must match the path strings in the clips. A clip reports its
// progress by named events, mostly placed at its end. Bracket clips are built anew for each
// bracket, while the other clips are built once on first use and shared.
constexpr float BlockHeight = 3.2f;  // height of meshes::Block
const glm::vec3 One(1.0f);
// The board before it grows and after it shrinks: flat, but not of height 0, where its surfaces lost
// their facing and the board drew as a black diamond for a frame.
const glm::vec3 FlatBoard(1.0f, 0.01f, 1.0f);

// The templates call this inside the function they return, so the theme is looked up when an
// object is built, not when its template is made.
const ThemeLook& DefaultLook() {
    return GetThemeLook(ThemeName::Standard);
}

MeshRenderer* AddRenderer(GameObject* object, MeshPtr mesh, MaterialPtr material) {
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    return renderer;
}

// The ease shapes the way to this key from the one before it, which is why the clips below set it
// on the later key of a pair.
Keyframe Key(float time, glm::vec3 value, Ease ease = Ease::InOut) {
    return Keyframe{time, value, ease};
}
// An active flag travels as 1 or 0 in a vector, like any other track value; the step ease keeps it
// from passing through values in between.
Keyframe On(float time, bool active) {
    return Keyframe{time, glm::vec3(active ? 1.0f : 0.0f), Ease::Step};
}

// Turns a finished clip into a shared constant, so many players can hold it and none can change
// it. Tracks and events must therefore be added before this call.
ClipPtr Share(AnimationClip clip) {
    return std::make_shared<const AnimationClip>(std::move(clip));
}

// The length is set here and not derived from the keys, so keys and events have to lie between 0
// and that length.
AnimationClip Clip(const char* name, float length, bool loop = false) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    return clip;
}

// Bracket nodes, as paths below the bracket object.
const char* const VisualsPath = "Visuals";
// Must match the nodes BracketTemplate creates. No clip here has a track for AnimRotation itself,
// so a turn set on that node is not overwritten by the bracket's animations.
const char* const AnimatedPath = "Visuals/AnimRotation/Animated";

// Merge, Dissolve and Rest are three ways to end the same step: each raises OnMergeAnimDone, so
// the receiver need not know which one was played.
std::vector<ClipPtr> BracketClips() {
    const glm::vec3 standard(0.8f, 1.0f, 0.8f);
    const glm::vec3 placement(0.5f, 0.1f, 0.5f);
    std::vector<ClipPtr> clips;

    AnimationClip appear = Clip("Appear", BracketAppear);
    // Appear is the only clip that scales Visuals. The others scale Animated below it, so the two
    // multiply: Merge's final width of 0.55 under the standard 0.8 comes to 0.44.
    appear.Track(VisualsPath, TrackProperty::Scale,
                 {Key(0, placement), Key(BracketAppear, standard, Ease::OutBack)});
    appear.Track(AnimatedPath, TrackProperty::Position,
                 {Key(0, {0, BracketAppearDrop, 0}), Key(BracketAppear, glm::vec3(0.0f), Ease::In)});
    // Two equal keys look idle but reset the node: without them a scale left by another clip, such
    // as Merge's 0.55 or Dissolve's height of 0, would show through while the bracket appears.
    appear.Track(AnimatedPath, TrackProperty::Scale, {Key(0, One), Key(BracketAppear, One)});
    // Landing and anticipation are the same moment, in this order.
    appear.Event(BracketAppear, "OnPlacementAnimDone");
    appear.Event(BracketAppear, "OnAnticipationAnimDone");
    clips.push_back(Share(std::move(appear)));

    AnimationClip bounce = Clip("Bounce", BracketBounce);
    // Squashes and recovers. At the middle key 1.12 x 0.82 x 1.12 is about 1.03, so the bracket
    // seems to keep its volume.
    bounce.Track(
        AnimatedPath, TrackProperty::Scale,
        {Key(0, One), Key(BracketBounce * 0.5f, {1.12f, 0.82f, 1.12f}, Ease::Out), Key(BracketBounce, One)});
    // Holds the position at zero for the same reason Appear holds its scale: it clears an offset
    // left by another clip.
    bounce.Track(AnimatedPath, TrackProperty::Position,
                 {Key(0, glm::vec3(0.0f)), Key(BracketBounce, glm::vec3(0.0f))});
    // The same event as Appear's second one, so what follows anticipation runs either way; the
    // placement event is not raised again.
    bounce.Event(BracketBounce, "OnAnticipationAnimDone");
    clips.push_back(Share(std::move(bounce)));

    AnimationClip merge = Clip("Merge", BracketMerge);
    // The end pose of this clip, raised by 0.6, moved by MergeSlide along z and scaled to 0.55 x
    // 0.9, is written out again as the first keys of Shrink. Change both together, or the node
    // jumps when Shrink follows.
    merge.Track(AnimatedPath, TrackProperty::Position,
                {Key(0, glm::vec3(0.0f)), Key(BracketMerge, {0, 0.6f, MergeSlide}, Ease::InBack)});
    merge.Track(AnimatedPath, TrackProperty::Scale,
                {Key(0, One), Key(BracketMerge, {0.55f, 0.9f, 0.55f}, Ease::In)});
    merge.Event(BracketMerge, "OnMergeAnimDone");
    clips.push_back(Share(std::move(merge)));

    AnimationClip dissolve = Clip("Dissolve", BracketDissolve);
    dissolve.Track(AnimatedPath, TrackProperty::Scale,
                   {Key(0, One), Key(BracketDissolve, {1.1f, 0.0f, 1.1f}, Ease::In)});
    dissolve.Event(BracketDissolve, "OnMergeAnimDone");
    clips.push_back(Share(std::move(dissolve)));

    AnimationClip rest = Clip("Rest", BracketRest);
    // Stretches to 1.07 of its height at 40 percent of the time and returns to the pose it began
    // with, so only the event tells that it has run.
    rest.Track(
        AnimatedPath, TrackProperty::Scale,
        {Key(0, One), Key(BracketRest * 0.4f, {0.95f, 1.07f, 0.95f}, Ease::Out), Key(BracketRest, One)});
    rest.Track(AnimatedPath, TrackProperty::Position,
               {Key(0, glm::vec3(0.0f)), Key(BracketRest, glm::vec3(0.0f))});
    rest.Event(BracketRest, "OnMergeAnimDone");
    clips.push_back(Share(std::move(rest)));

    // The bracket is already hidden; collapsing it lets the pivot, and the brackets above, fall.
    AnimationClip shrink = Clip("Shrink", BracketShrink);
    shrink.Track(AnimatedPath, TrackProperty::Scale,
                 {Key(0, {0.55f, 0.9f, 0.55f}), Key(BracketShrink, {0.55f, 0.0f, 0.55f}, Ease::In)});
    shrink.Track(AnimatedPath, TrackProperty::Position,
                 {Key(0, {0, 0.6f, MergeSlide}), Key(BracketShrink, {0, 0, MergeSlide}, Ease::In)});
    shrink.Event(BracketShrink, "OnFallAnimDone");
    clips.push_back(Share(std::move(shrink)));
    return clips;
}

// Both kinds of block play this clip, so OnStartMorphAnim is raised on a plain block too, where
// BlockTemplate leaves MorphAnimation unset.
ClipPtr BlockGrowClip() {
    static const ClipPtr clip = [] {
        AnimationClip grow = Clip("Block_Grow", BlockGrow);
        grow.Track("Visuals", TrackProperty::Active, {On(0, true)});
        // OutBack overshoots full height before settling. The socket hangs below Visuals, so
        // whatever stands on the block makes the same small hop.
        grow.Track("Visuals", TrackProperty::Scale, {Key(0, {1, 0, 1}), Key(BlockGrow, One, Ease::OutBack)});
        // BlockMorphStartAt is a fraction of the growth, not a time: 0.5 would start the morph
        // halfway up. It has to stay between 0 and 1 to fall inside the clip.
        grow.Event(BlockGrow * BlockMorphStartAt, "OnStartMorphAnim");
        grow.Event(BlockGrow, "OnGrowAnimDone");
        return Share(std::move(grow));
    }();
    return clip;
}

// Played by the Morph child's own player and not by the root's, so it can overlap the rest of
// Block_Grow. The blend weight runs from 100 down to 0, which leaves the mesh in its unblended
// shape.
ClipPtr BlockMorphClip() {
    static const ClipPtr clip = [] {
        AnimationClip morph = Clip("Block_Morph", BlockMorph);
        morph.Track("", TrackProperty::BlendShape,
                    {Key(0, glm::vec3(100.0f)), Key(BlockMorph, glm::vec3(0.0f))});
        morph.Event(BlockMorph, "OnMorphAnimDone");
        return Share(std::move(morph));
    }();
    return clip;
}

// Stages count from 1, so stage 3 gives "Visuals/Stage3"; RoofTemplate names its models the same
// way.
std::string StagePath(int stage) {
    return "Visuals/Stage" + std::to_string(stage);
}

// The order of the list is a contract with RoofClipName: grow clips for stages 1 to 6 at indices 0
// to 5, then the idle clips for stages 3 to 6. The idle clip of stage 5, for example, lands at
// index 8, which only agrees with its name if FirstIdleClip is 6.
const std::vector<ClipPtr>& RoofClips() {
    static const std::vector<ClipPtr> clips = [] {
        std::vector<ClipPtr> out;
        for (int stage = 1; stage <= 6; ++stage) {
            AnimationClip grow = Clip(RoofClipName(stage - 1), RoofGrow);
            // Each grow clip sets the active flag of all six stages. The clip for stage 4 shows
            // Stage4 and hides the other five, so a roof can go from any stage to any other
            // without an old model staying visible.
            for (int other = 1; other <= 6; ++other)
                grow.Track(StagePath(other), TrackProperty::Active, {On(0, other == stage)});
            grow.Track(StagePath(stage), TrackProperty::Scale,
                       {Key(0, {0.7f, 0.0f, 0.7f}), Key(RoofGrow, One, Ease::OutBack)});
            grow.Event(RoofGrow, "OnMorphAnimDone");
            out.push_back(Share(std::move(grow)));
        }
        // Stages 1 and 2 have no idle clip, hence the offset of 3 when the stage is turned into a
        // clip index.
        for (int stage = 3; stage <= 6; ++stage) {
            AnimationClip idle = Clip(RoofClipName(RoofLogic::FirstIdleClip + stage - 3), RoofIdle, true);
            // Shows its own stage but hides no other, so it relies on the grow clip of the same
            // stage having run before.
            idle.Track(StagePath(stage), TrackProperty::Active, {On(0, true)});
            // First and last keys are equal, so the loop has no visible seam. A looping clip has
            // no end to report and carries no event.
            idle.Track(StagePath(stage), TrackProperty::Scale,
                       {Key(0, One), Key(RoofIdle * 0.5f, {1.03f, 1.06f, 1.03f}), Key(RoofIdle, One)});
            out.push_back(Share(std::move(idle)));
        }
        return out;
    }();
    return clips;
}

// Lifts the rocket by 90 while it makes two full turns (720 degrees) about its upright axis. The
// scale has no track, so the size given in BaseTemplate stays. No key hides the rocket again: it
// is still active when the event is raised.
ClipPtr SmartRocketClip() {
    static const ClipPtr clip = [] {
        AnimationClip rocket = Clip("SmartRocket", SmartRocket);
        rocket.Track("Rocket", TrackProperty::Active, {On(0, true)});
        rocket.Track("Rocket", TrackProperty::Position,
                     {Key(0, glm::vec3(0.0f)), Key(SmartRocket, {0, 90, 0}, Ease::In)});
        rocket.Track("Rocket", TrackProperty::Rotation,
                     {Key(0, glm::vec3(0.0f)), Key(SmartRocket, {0, 720, 0}, Ease::Linear)});
        rocket.Event(SmartRocket, "OnSmartRocketAnimDone");
        return Share(std::move(rocket));
    }();
    return clip;
}
}  // namespace

// An index outside the table gives an empty name instead of reading past the end. The table must
// keep exactly ClipCount entries: with a larger count the missing names would be null pointers,
// with a smaller one it would not compile.
const char* RoofClipName(int index) {
    static const char* const names[RoofLogic::ClipCount] = {
        "Roof_Grow1", "Roof_Grow2", "Roof_Grow3", "Roof_Grow4", "Roof_Grow5",
        "Roof_Grow6", "Roof_Idle3", "Roof_Idle4", "Roof_Idle5", "Roof_Idle6"};
    return index >= 0 && index < RoofLogic::ClipCount ? names[index] : "";
}

ClipPtr BoardGrowClip() {
    static const ClipPtr clip = [] {
        AnimationClip grow = Clip("BoardGrowAnim", BoardGrow);
        // Starts from the same flat pose BoardShrinkClip ends on, so a grow can follow a shrink
        // without a jump.
        grow.Track("", TrackProperty::Scale, {Key(0, FlatBoard), Key(BoardGrow, One, Ease::OutBack)});
        grow.Event(BoardGrow, "OnGrowDone");
        return Share(std::move(grow));
    }();
    return clip;
}

ClipPtr BoardShrinkClip() {
    static const ClipPtr clip = [] {
        AnimationClip shrink = Clip("BoardShrinkAnim", BoardShrink);
        // InBack swells the board slightly beyond full size before it flattens.
        shrink.Track("", TrackProperty::Scale, {Key(0, One), Key(BoardShrink, FlatBoard, Ease::InBack)});
        // Cleared before the end: the production reset at the end places buildings a later clear would
        // destroy.
        shrink.Event(BoardClearAt, "OnClearBoard");
        // BoardClearAt is a time within the clip, unlike the fraction used for the block morph,
        // and must be smaller than BoardShrink to keep the two events in this order.
        shrink.Event(BoardShrink, "OnShrinkDone");
        return Share(std::move(shrink));
    }();
    return clip;
}

Template BoardTemplate() {
    return [](Scene& scene) {
        GameObject* board = scene.CreateObject("GameBoard");
        AddRenderer(board, meshes::BoardPlinth(), DefaultLook().plinth);
        return board;
    };
}

Template GroundTemplate() {
    return [](Scene& scene) {
        const ThemeLook& look = DefaultLook();
        GameObject* root = scene.CreateObject("Ground");
        auto* field = root->AddComponent<GroundField>();
        GameObject* surface = scene.CreateObject("Surface", root);
        field->VisualsRenderer.Reset(AddRenderer(surface, meshes::GroundTile(), look.ground));
        GameObject* marker = scene.CreateObject("Preselector", root);
        // Lifted a little above the surface's node, since two flat meshes drawn at the same depth
        // would flicker.
        marker->localPosition = glm::vec3(0.0f, 0.02f, 0.0f);
        field->preselectorRenderer.Reset(
            AddRenderer(marker, meshes::GroundHighlight(), look.groundPreselected));
        GameObject* pick = scene.CreateObject("Collider", root);
        auto* collider = pick->AddComponent<BoxCollider>();
        // Half the height as centre puts the bottom of the box at 0: it spans 0 to 0.4 upwards and
        // -5 to 5 on both other axes.
        collider->center = glm::vec3(0.0f, 0.2f, 0.0f);
        collider->size = glm::vec3(10.0f, 0.4f, 10.0f);
        // Until a theme is applied the field shows the standard theme.
        field->SetTheme(look.ground, look.groundSelected, look.groundPreselected);
        return root;
    };
}

Template BaseTemplate() {
    return [](Scene& scene) {
        GameObject* root = scene.CreateObject("BuildingBase");
        auto* base = root->AddComponent<BaseLogic>();
        auto* player = root->AddComponent<AnimationPlayer>();
        player->clips = {SmartRocketClip()};
        base->SmartRocketAnim.Reset(player);
        GameObject* rocket = scene.CreateObject("Rocket", root);
        rocket->localScale = glm::vec3(0.6f);
        AddRenderer(rocket, meshes::SmartBomb(), DefaultLook().bomb);
        // Hidden until the first key of SmartRocketClip turns it on; that clip finds it by the
        // name "Rocket".
        rocket->SetActive(false);
        return root;
    };
}

// The colour is captured by value, because the returned function runs later and possibly many
// times. It creates nodes and logic but no renderer.
Template BracketTemplate(BlockColor color) {
    return [color](Scene& scene) {
        GameObject* root = scene.CreateObject(std::string("Bracket_") + hr::ToString(color));
        auto* bracket = root->AddComponent<BracketLogic>();
        root->AddComponent<SolverClient>();
        auto* anim = root->AddComponent<BracketAnimManager>();
        auto* player = root->AddComponent<AnimationPlayer>();
        player->clips = BracketClips();

        GameObject* visuals = scene.CreateObject("Visuals", root);
        GameObject* rotation = scene.CreateObject("AnimRotation", visuals);
        GameObject* animated = scene.CreateObject("Animated", rotation);
        // A child of the animated node, so every squash, slide and collapse in the bracket clips
        // carries the pivot along.
        GameObject* pivot = scene.CreateObject("ConstraintPivot", animated);
        GameObject* socket = scene.CreateObject("Socket", root);
        // The socket hangs on the root and only follows the pivot. Were it a child of the animated
        // node, whatever is attached to it would inherit the bracket's squash.
        socket->AddComponent<ConstraintFollower>()->target.Reset(pivot);

        bracket->Color = color;
        bracket->AnimatedTransform.Reset(animated);
        bracket->Socket.Reset(socket);
        bracket->AnimRotationTransform.Reset(rotation);
        bracket->ConstraintPivot.Reset(pivot);
        anim->Visuals.Reset(visuals);
        return root;
    };
}

// A plain block draws straight from Visuals. A windowed one puts a skinned mesh on a child with
// its own player, so that growing and morphing can run at the same time.
Template BlockTemplate(BlockColor color, bool windowed) {
    return [color, windowed](Scene& scene) {
        const ThemeFamilyLook& family = GetFamilyLook(DefaultLook(), color);
        GameObject* root = scene.CreateObject(std::string("Block_") + hr::ToString(color));
        auto* block = root->AddComponent<BlockLogic>();
        block->BlockType = windowed ? BlockType::V01_Morph : BlockType::V00_Simple;
        auto* anim = root->AddComponent<BlockAnimManager>();
        root->AddComponent<AnimationPlayer>()->clips = {BlockGrowClip()};

        GameObject* visuals = scene.CreateObject("Visuals", root);
        if (windowed) {
            GameObject* morph = scene.CreateObject("Morph", visuals);
            auto* mesh = morph->AddComponent<SkinnedMeshRenderer>();
            mesh->mesh = meshes::Block(true);
            mesh->material = family.windowed;
            auto* morphPlayer = morph->AddComponent<AnimationPlayer>();
            morphPlayer->clips = {BlockMorphClip()};
            // The morph clip plays on this child, so its event is handled here and needs a
            // reference back to the manager on the root.
            morph->AddComponent<BlockMorphEventHandler>()->BlockAnimManager.Reset(anim);
            anim->MorphAnimation.Reset(morphPlayer);
            anim->MorphMesh.Reset(mesh);
        } else {
            AddRenderer(visuals, meshes::Block(false), family.plain);
        }
        GameObject* pick = scene.CreateObject("Collider", visuals);
        auto* collider = pick->AddComponent<BoxCollider>();
        // Centred at half the block's height, so the box reaches from the foot at 0 to the top at
        // 3.2. Being below Visuals, it grows together with the block.
        collider->center = glm::vec3(0.0f, BlockHeight * 0.5f, 0.0f);
        collider->size = glm::vec3(8.0f, BlockHeight, 8.0f);
        // On the visuals, so what stands on the block rises with it as it grows in.
        GameObject* socket = scene.CreateObject("Socket", visuals);
        socket->localPosition = glm::vec3(0.0f, BlockHeight, 0.0f);

        block->Socket.Reset(socket);
        block->Visuals.Reset(visuals);
        return root;
    };
}

Template RoofTemplate(BlockColor color) {
    return [color](Scene& scene) {
        const ThemeFamilyLook& family = GetFamilyLook(DefaultLook(), color);
        GameObject* root = scene.CreateObject(std::string("Roof_") + hr::ToString(color));
        auto* roof = root->AddComponent<RoofLogic>();
        auto* player = root->AddComponent<AnimationPlayer>();
        // Copies only the list of pointers; all roofs share the clips themselves.
        player->clips = RoofClips();
        GameObject* visuals = scene.CreateObject("Visuals", root);
        for (int stage = 1; stage <= 6; ++stage) {
            GameObject* model = scene.CreateObject("Stage" + std::to_string(stage), visuals);
            AddRenderer(model, meshes::Roof(stage), family.roof);
            // Every stage starts hidden; the first grow clip shows the one it belongs to.
            model->SetActive(false);
        }
        GameObject* indicator = scene.CreateObject("HeightIndicator", visuals);
        indicator->localPosition = glm::vec3(0.0f, 4.5f, 0.0f);
        auto* text = indicator->AddComponent<WorldText>();
        text->size = 1.6f;
        // The count stays for tools and tests; on screen the floors themselves tell the height.
        text->visible = false;
        roof->Visuals.Reset(visuals);
        roof->HeightIndicators = {Ref<WorldText>(text)};
        return root;
    };
}

}  // namespace hr
