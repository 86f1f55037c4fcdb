// The fade of buildings in front of the highlighted field.
#include "input/BuildingSeeThrough.h"

#include <algorithm>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "input/InputCommon.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"

namespace hr {
namespace {
void SetOpacity(BaseLogic* building, float opacity) {
    for (MeshRenderer* renderer : building->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        renderer->opacity = opacity;
}
}  // namespace

std::vector<BaseLogic*> BuildingSeeThrough::BuildingsInFront(const Camera& camera, int row, int column) {
    std::vector<BaseLogic*> out;
    GridManager* grid = GridManager::Instance;
    GroundField* target = grid->GetGroundField(row, column);
    BoxCollider* targetCollider = target ? target->GetCollider() : nullptr;
    if (!targetCollider) return out;
    // Rays to the field's centre and its four corners: whatever hides a part of it fades.
    const glm::mat4 world = targetCollider->gameObject()->WorldMatrix();
    const glm::vec3 half = targetCollider->size * 0.5f;
    const glm::vec3 eye = camera.gameObject()->GetPosition();
    std::vector<std::pair<Ray, float>> rays;
    for (glm::vec2 uv : {glm::vec2(0, 0), glm::vec2(0.7f, 0.7f), glm::vec2(-0.7f, 0.7f),
                         glm::vec2(0.7f, -0.7f), glm::vec2(-0.7f, -0.7f)}) {
        glm::vec3 local = targetCollider->center + glm::vec3(uv.x * half.x, half.y, uv.y * half.z);
        glm::vec3 point = glm::vec3(world * glm::vec4(local, 1.0f));
        glm::vec3 toPoint = point - eye;
        float distance = glm::length(toPoint);
        if (distance < 1e-3f) continue;
        rays.push_back({Ray{eye, toPoint / distance}, distance});
    }
    for (GroundField* field : grid->GetGroundFields()) {
        BaseLogic* building = field ? field->GetBase() : nullptr;
        if (!building || field == target) continue;
        bool inFront = false;
        for (BoxCollider* box : building->gameObject()->GetComponentsInChildren<BoxCollider>()) {
            for (const auto& [ray, limit] : rays) {
                float distance = 0.0f;
                glm::vec3 point;
                if (Physics::Intersect(ray, *box, distance, point) && distance < limit) {
                    inFront = true;
                    break;
                }
            }
            if (inFront) break;
        }
        if (inFront) out.push_back(building);
    }
    return out;
}

void BuildingSeeThrough::Update(float dt) {
    // A field the pointer sees itself needs no glass, even if a building hides a corner of it: only
    // what the pointer looks through, or what hides the keyboard's cursor, fades.
    GroundField* selected = nullptr;
    for (const Ref<InputCommon>& input : Inputs)
        if (InputCommon* i = input.Get();
            i && i->IsEnabled() && i->SelectedGround() && (i->KeyboardActive() || i->PointerLooksThrough()))
            selected = i->SelectedGround();
    std::vector<BaseLogic*> inFront;
    if (Camera* camera = SceneCamera.Get(); camera && selected)
        inFront = BuildingsInFront(*camera, selected->Row, selected->Column);
    for (BaseLogic* building : inFront) {
        bool known = std::any_of(_faded.begin(), _faded.end(),
                                 [building](const Faded& f) { return f.building.Get() == building; });
        if (!known) _faded.push_back({Ref<BaseLogic>(building), 1.0f});
    }
    float step = FadeSpeed * dt;
    for (Faded& f : _faded) {
        BaseLogic* building = f.building.Get();
        if (!building) continue;
        bool wanted = std::find(inFront.begin(), inFront.end(), building) != inFront.end();
        float goal = wanted ? SeeThroughOpacity : 1.0f;
        f.opacity = StepToward(f.opacity, goal, step);
        SetOpacity(building, f.opacity);
    }
    _faded.erase(std::remove_if(_faded.begin(), _faded.end(),
                                [](const Faded& f) { return !f.building.Get() || f.opacity >= 1.0f; }),
                 _faded.end());
}

}  // namespace hr
