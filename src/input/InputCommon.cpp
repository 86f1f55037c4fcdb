// Selection and release shared by the pointer variants, the keyboard cursor and the camera pivots.
#include "input/InputCommon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "gui/GameState.h"
#include "input/BoardMoves.h"
#include "input/CameraSettings.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/gui/UiEventSystem.h"
#include "records/ReplayPlayer.h"
#include "solver/SolverServer.h"
#include "tutorial/TutorialManager.h"

namespace hr {

std::function<void(glm::vec3, bool)> InputCommon::OnBombEffect;

namespace {
bool IsSolverSolving() {
    return SolverServer::Instance->IsSolving();
}
bool IsSmartBombOnOffer() {
    return SolverServer::Instance->DoSmartBomb;
}
bool IsTransitioning() {
    return TutorialManager::IsTransitioning;
}
// A press that belongs to a button must never also reach the board behind it.
bool IsPointerOnGui() {
    return UiEventSystem::IsPointerOverGui();
}

// Pick colliders of blocks sit two levels below the object carrying the BlockLogic.
BlockLogic* BlockTwoLevelsUp(const GameObject* hitObject) {
    GameObject* parent = hitObject->GetParent();
    GameObject* grandParent = parent ? parent->GetParent() : nullptr;
    return grandParent ? grandParent->GetComponent<BlockLogic>() : nullptr;
}

// A field's pick collider sits on the field's object or on a child of it; a block's collider is two
// levels below its block, which never carries a field, so the two cannot be confused.
GroundField* FieldOfCollider(const GameObject* hitObject) {
    if (GroundField* field = hitObject->GetComponent<GroundField>()) return field;
    GameObject* parent = hitObject->GetParent();
    return parent ? parent->GetComponent<GroundField>() : nullptr;
}

bool IsPickable(const BoxCollider* collider) {
    return collider && collider->colliderEnabled && collider->IsEnabled() &&
           collider->gameObject()->ActiveInHierarchy() && !collider->IsDestroyRequested();
}
}  // namespace

bool InputCommon::ReplayPlays() {
    return ReplayPlayer::Instance->IsActive();
}

bool InputCommon::GameAcceptsInput() {
    // A replay makes the moves: a press of the watcher's would change the game it plays back.
    return !ReplayPlays() && !GameState::Instance->Pause;
}

void InputCommon::CheckHover() {
    if (IsSolverSolving() || DragDirection != hr::DragDirection::none ||
        (!_keyboardActive && IsPointerOnGui())) {
        DeselectGround();
        DeselectBlock();
        return;
    }
    GameObject* hitObject = nullptr;
    if (_keyboardActive) {
        hitObject = KeyboardTarget();
    } else if (Camera* camera = SceneCamera.Get()) {
        if (BoxCollider* hit = PickUnderPointer(*camera)) hitObject = hit->gameObject();
    }
    if (!hitObject) {
        DeselectGround();
        DeselectBlock();
        return;
    }
    GroundField* field = FieldOfCollider(hitObject);
    if (!field)
        DeselectGround();
    else
        SelectGround(field);
    if (IsSmartBombOnOffer() && !field) {
        if (BlockLogic* block = BlockTwoLevelsUp(hitObject)) {
            SelectBlock(block);
            return;
        }
    }
    DeselectBlock();
}

BoxCollider* InputCommon::PickUnderPointer(const Camera& camera) {
    PickKey key;
    key.ray = camera.ScreenPointToRay(GetCursorPosition());
    key.colliders = Physics::CollidersFingerprint();
    key.smartBomb = IsSmartBombOnOffer();
    // Which fields hold a building decides whether a ray looks through to the ground; a scene without
    // a board (the camera alone) has no such key.
    if (GridManager::Instance) {
        for (int row = 0; row < GridManager::GridLength; ++row)
            for (int column = 0; column < GridManager::GridWidth; ++column) {
                GroundField* field = GridManager::Instance->GetGroundField(row, column);
                key.board =
                    key.board * 31 + reinterpret_cast<std::uintptr_t>(field ? field->GetBase() : nullptr);
            }
    }
    bool rayMoved = !_pickValid ||
                    !(key.ray.origin == _pickKey.ray.origin && key.ray.direction == _pickKey.ray.direction);
    if (rayMoved || GetCursorDown())
        _restingSinceBoardChange = false;
    else if (key.board != _pickKey.board)
        _restingSinceBoardChange = true;
    key.restingSinceBoardChange = _restingSinceBoardChange;
    if (!_pickValid || !(key == _pickKey)) {
        BoxCollider* hit = PickAt(camera, GetCursorPosition(), !_restingSinceBoardChange, &_lookedThrough);
        _picked = hit;
        _pickKey = key;
        _pickValid = true;
    }
    return _picked.Get();
}

void InputCommon::SelectGround(GroundField* groundComp) {
    GroundField* selected = _selectedGroundComp.Get();
    if (selected && selected->Id == groundComp->Id) {
        // A field can gain a building while highlighted (a board reset places the preset's buildings);
        // it must not keep a highlight that a release would build on.
        if (selected->HasBuilding()) DeselectGround();
        return;
    }
    if (selected) DeselectGround();
    if (!groundComp->HasBuilding()) {
        _selectedGroundComp = groundComp;
        groundComp->Select();
    }
}

void InputCommon::DeselectGround() {
    if (GroundField* selected = _selectedGroundComp.Get()) selected->Deselect();
    _selectedGroundComp.Reset();
}

void InputCommon::SelectBlock(BlockLogic* blockComp) {
    if (_selectedBlockComp.Get() == blockComp) return;
    if (_selectedBlockComp) DeselectBlock();
    if (blockComp->Select()) _selectedBlockComp = blockComp;
}

void InputCommon::DeselectBlock() {
    if (BlockLogic* selected = _selectedBlockComp.Get()) selected->Deselect();
    _selectedBlockComp.Reset();
}

void InputCommon::CheckClick() {
    bool released = GetCursorUp() || _keyConfirm;
    if (DragDirection != hr::DragDirection::none || !released || IsSolverSolving() || IsTransitioning())
        return;
    if (!_keyConfirm && IsPointerOnGui()) return;
    if (GroundField* field = _selectedGroundComp.Get()) {
        if (IsSmartBombOnOffer()) {
            if (OnBombEffect) OnBombEffect(field->gameObject()->GetPosition(), false);
            BoardMoves::ThrowBombAway(field);
        } else {
            BoardMoves::Place(field);
        }
        DeselectGround();
    }
    if (BlockLogic* block = _selectedBlockComp.Get(); block && IsSmartBombOnOffer()) {
        glm::vec3 where = block->gameObject()->GetPosition();
        BoardMoves::Bomb(block);
        if (OnBombEffect) OnBombEffect({where.x, 0.0f, where.z}, true);
        DeselectBlock();
    }
}

void InputCommon::StepKeyboardOrbit(float dt) {
    auto direction = [](bool less, bool more) { return (more ? 1.0f : 0.0f) - (less ? 1.0f : 0.0f); };
    float yaw = direction(Input::GetKey(Key::A) || Input::GetKey(Key::Q),
                          Input::GetKey(Key::D) || Input::GetKey(Key::E));
    float pitch = direction(Input::GetKey(Key::S), Input::GetKey(Key::W));
    float yawPressed = direction(Input::GetKeyDown(Key::A) || Input::GetKeyDown(Key::Q),
                                 Input::GetKeyDown(Key::D) || Input::GetKeyDown(Key::E));
    float pitchPressed = direction(Input::GetKeyDown(Key::S), Input::GetKeyDown(Key::W));
    // A press adds a step; held past the time the step takes, the key feeds the turn at its speed,
    // so a short tap and a long hold both read as one smooth movement.
    _yawToTurn += yawPressed * KeyboardYawStep;
    _pitchToTurn += pitchPressed * KeyboardPitchStep;
    _yawHeld = yaw != 0.0f ? _yawHeld + dt : 0.0f;
    _pitchHeld = pitch != 0.0f ? _pitchHeld + dt : 0.0f;
    if (_yawHeld > KeyboardStepSeconds) _yawToTurn += yaw * KeyboardYawSpeed * dt;
    if (_pitchHeld > KeyboardStepSeconds) _pitchToTurn += pitch * KeyboardPitchSpeed * dt;

    // Ease out: each frame turns a share of what is left, the last hundredth of a degree at once.
    float share = std::min(1.0f, dt * 12.0f);
    auto take = [share](float& left) {
        float part = std::fabs(left) < 0.01f ? left : left * share;
        left -= part;
        return part;
    };
    if (_yawToTurn != 0.0f) RotateYaw(take(_yawToTurn));
    if (_pitchToTurn != 0.0f) {
        GameObject* pivot = CameraDollyPitch.Get();
        float before = pivot ? pivot->GetLocalEulerAngles().x : 0.0f;
        float part = take(_pitchToTurn);
        TiltPitch(part);
        // At a limit the rest of the step is dropped, or it would hold the camera there.
        if (pivot && std::fabs(pivot->GetLocalEulerAngles().x - before) < std::fabs(part) * 0.5f)
            _pitchToTurn = 0.0f;
    }
}

bool InputCommon::IsOnButton(glm::vec2 screenPoint) {
    // No event system means no GUI, so no button to be on.
    return UiEventSystem::Instance && UiEventSystem::ButtonAt(scene(), screenPoint);
}

void InputCommon::RotateYaw(float degrees) {
    GameObject* yaw = CameraDollyYaw.Get();
    if (!yaw) return;
    glm::vec3 euler = yaw->GetEulerAngles();
    euler.y = std::fmod(euler.y + degrees, 360.0f);
    yaw->SetEulerAngles(euler);
}

void InputCommon::TiltPitch(float degrees) {
    GameObject* pitch = CameraDollyPitch.Get();
    if (!pitch) return;
    glm::vec3 euler = pitch->GetLocalEulerAngles();
    // Angles read back in [0, 360); the limits are signed, so a slightly negative pitch is -1, not 359.
    float p = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    p += degrees;
    float down = CameraSettings::Instance->CameraDownLimit;
    float up = CameraSettings::Instance->CameraUpLimit;
    if (p > down)
        p = down;
    else if (p < up)
        p = up;
    euler.x = p;
    pitch->SetLocalEulerAngles(euler);
}

BoxCollider* InputCommon::PickCollider(int row, int column) {
    // The page and the scripts ask for a field from any scene; only the "Game" scene has a board.
    if (!GridManager::Instance || !GridManager::IsOnBoard(row, column)) return nullptr;
    GroundField* field = GridManager::Instance->GetGroundField(row, column);
    if (!field) return nullptr;
    BaseLogic* building = field->GetBase();
    if (!building) return field->GetCollider();
    // The top block is the one the camera sees first; neighbours of equal height cannot hide it.
    BoxCollider* best = nullptr;
    float bestHeight = 0.0f;
    for (BoxCollider* collider : building->gameObject()->GetComponentsInChildren<BoxCollider>()) {
        if (!IsPickable(collider) || !BlockTwoLevelsUp(collider->gameObject())) continue;
        float height = ColliderCentre(collider).y;
        if (!best || height > bestHeight) {
            best = collider;
            bestHeight = height;
        }
    }
    return best;
}

BoxCollider* InputCommon::PickAt(const Camera& camera, glm::vec2 screenPoint, bool lookThrough,
                                 bool* lookedThrough) {
    if (lookedThrough) *lookedThrough = false;
    Ray ray = camera.ScreenPointToRay(screenPoint);
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit)) return nullptr;
    if (!lookThrough || IsSmartBombOnOffer() || FieldOfCollider(hit.collider->gameObject()))
        return hit.collider;
    // A building is in the way. The ray goes on to the field it reaches on the ground, but only to
    // an empty field whose middle no one can see: fields in plain view are picked directly, so a
    // press on a building never builds behind it by surprise.
    RaycastHit ground;
    auto isField = [](const BoxCollider& c) { return FieldOfCollider(c.gameObject()) != nullptr; };
    if (!Physics::Raycast(ray, ground, isField)) return hit.collider;
    GroundField* field = FieldOfCollider(ground.collider->gameObject());
    if (field->HasBuilding() || !IsFieldHidden(camera, *field)) return hit.collider;
    if (lookedThrough) *lookedThrough = true;
    return ground.collider;
}

bool InputCommon::IsFieldHidden(const Camera& camera, const GroundField& field) {
    BoxCollider* collider = field.GetCollider();
    if (!collider) return false;
    glm::vec3 top =
        glm::vec3(collider->gameObject()->WorldMatrix() *
                  glm::vec4(collider->center + glm::vec3(0.0f, collider->size.y * 0.5f, 0.0f), 1.0f));
    glm::vec3 eye = camera.gameObject()->GetPosition();
    RaycastHit hit;
    return Physics::Raycast(Ray{eye, glm::normalize(top - eye)}, hit) && hit.collider != collider;
}

glm::vec3 InputCommon::ColliderCentre(const BoxCollider* collider) {
    return glm::vec3(collider->gameObject()->WorldMatrix() * glm::vec4(collider->center, 1.0f));
}

bool InputCommon::KeyboardEligible(int row, int column) const {
    if (!GridManager::Instance || !GridManager::IsOnBoard(row, column)) return false;
    GroundField* field = GridManager::Instance->GetGroundField(row, column);
    if (!field || !field->IsFieldActive()) return false;
    return !field->HasBuilding() || IsSmartBombOnOffer();
}

GameObject* InputCommon::KeyboardTarget() const {
    GroundField* field =
        GridManager::Instance ? GridManager::Instance->GetGroundField(_keyRow, _keyColumn) : nullptr;
    if (!field || !field->IsFieldActive()) return nullptr;
    BoxCollider* collider = PickCollider(_keyRow, _keyColumn);
    return collider ? collider->gameObject() : nullptr;
}

void InputCommon::MoveKeyboardCursor(glm::vec2 screenDirection) {
    static constexpr std::array<std::array<int, 2>, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    Camera* camera = SceneCamera.Get();
    float size = static_cast<float>(GridManager::GroundSize);
    auto screenOf = [camera, size](int row, int column) {
        return glm::vec2(camera->WorldToScreenPoint({size * row, 0.0f, size * column}));
    };
    bool horizontal = screenDirection.x != 0.0f;
    glm::vec3 eye = camera ? camera->gameObject()->GetPosition() : glm::vec3(0.0f);
    // A run of presses on one axis keeps to the screen line it started on; a turn of the axis or of
    // the camera starts a new line.
    if (!_keyLineValid || _keyLineHorizontal != horizontal || _keyLineEye != eye) {
        _keyLineValid = true;
        _keyLineHorizontal = horizontal;
        _keyLineEye = eye;
        _keyLineRow = _keyRow;
        _keyLineColumn = _keyColumn;
    }
    int row = _keyRow, column = _keyColumn;
    // Fields that cannot be picked right now are stepped over; where no step keeps near the line
    // (off the board, or along its edge) the cursor stays.
    for (int guard = 0; guard < GridManager::GridLength * GridManager::GridWidth; ++guard) {
        int bestStep = -1;
        if (camera) {
            // On a turned board one grid step runs slantwise on screen; of the steps that go the
            // arrow's way, the one that stays nearest the line wins, so a run zigzags along it and
            // still reaches every field.
            glm::vec2 line = screenOf(_keyLineRow, _keyLineColumn);
            glm::vec2 from = screenOf(row, column);
            float bestOff = 0.0f, bestAlong = 0.0f;
            for (int i = 0; i < 4; ++i) {
                int r = row + kSteps[i][0], c = column + kSteps[i][1];
                if (!GridManager::IsOnBoard(r, c)) continue;
                glm::vec2 to = screenOf(r, c);
                float length = glm::length(to - from);
                if (length < 1e-3f) continue;
                float along = glm::dot(to - from, screenDirection) / length;
                glm::vec2 d = to - line;
                float off = std::fabs(screenDirection.x * d.y - screenDirection.y * d.x);
                if (along < 0.3f || off > 0.95f * length) continue;
                if (bestStep < 0 || off < bestOff - 1e-3f ||
                    (std::fabs(off - bestOff) <= 1e-3f && along > bestAlong)) {
                    bestStep = i;
                    bestOff = off;
                    bestAlong = along;
                }
            }
        } else {
            bestStep = screenDirection.y < 0.0f   ? 0
                       : screenDirection.y > 0.0f ? 1
                       : screenDirection.x > 0.0f ? 2
                                                  : 3;
            if (!GridManager::IsOnBoard(row + kSteps[bestStep][0], column + kSteps[bestStep][1]))
                bestStep = -1;
        }
        if (bestStep < 0) return;
        row += kSteps[bestStep][0];
        column += kSteps[bestStep][1];
        if (KeyboardEligible(row, column)) break;
    }
    if (!KeyboardEligible(row, column)) return;
    _keyRow = row;
    _keyColumn = column;
}

void InputCommon::SnapKeyboardCursor() {
    int bestRow = _keyRow, bestColumn = _keyColumn, bestDistance = -1;
    for (int row = 0; row < GridManager::GridLength; ++row)
        for (int column = 0; column < GridManager::GridWidth; ++column) {
            if (!KeyboardEligible(row, column)) continue;
            int distance = std::abs(row - _keyRow) + std::abs(column - _keyColumn);
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                bestRow = row;
                bestColumn = column;
            }
        }
    _keyRow = bestRow;
    _keyColumn = bestColumn;
}

void InputCommon::CheckKeyboard(float dt, bool pointerMoved) {
    if (pointerMoved) _keyboardActive = false;

    glm::vec2 arrow(0.0f);
    if (Input::GetKeyDown(Key::Left)) arrow = {-1.0f, 0.0f};
    if (Input::GetKeyDown(Key::Right)) arrow = {1.0f, 0.0f};
    if (Input::GetKeyDown(Key::Up)) arrow = {0.0f, -1.0f};
    if (Input::GetKeyDown(Key::Down)) arrow = {0.0f, 1.0f};
    // The pad's d-pad (its left stick steps it too) walks the same cursor.
    if (Input::GetPadButtonDown(PadButton::DpadLeft)) arrow = {-1.0f, 0.0f};
    if (Input::GetPadButtonDown(PadButton::DpadRight)) arrow = {1.0f, 0.0f};
    if (Input::GetPadButtonDown(PadButton::DpadUp)) arrow = {0.0f, -1.0f};
    if (Input::GetPadButtonDown(PadButton::DpadDown)) arrow = {0.0f, 1.0f};
    if (arrow != glm::vec2(0.0f)) {
        if (!_keyboardActive) {
            // The first arrow shows the cursor where the pointer's highlight was, or mid-board.
            _keyboardActive = true;
            _keyLineValid = false;
            if (GroundField* field = _selectedGroundComp.Get()) {
                _keyRow = field->Row;
                _keyColumn = field->Column;
            }
            // Mid-board usually holds a building already; a cursor there would show nothing at all.
            if (!KeyboardEligible(_keyRow, _keyColumn)) SnapKeyboardCursor();
        } else {
            MoveKeyboardCursor(arrow);
        }
    }
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
        Input::GetPadButtonDown(PadButton::A))
        _keyConfirm = true;

    // The right stick orbits like A/D and tilts like W/S, as far as it is pushed.
    glm::vec2 stick = Input::PadStickPosition(PadStick::Right);
    if (stick.x != 0.0f) RotateYaw(stick.x * KeyboardYawSpeed * dt);
    if (stick.y != 0.0f) TiltPitch(-stick.y * KeyboardPitchSpeed * dt);
    StepKeyboardOrbit(dt);
}

}  // namespace hr
