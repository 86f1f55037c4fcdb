// Hover, release and selection logic shared by the mouse and touch input: highlights the empty field
// (or, with a smart bomb on offer, the building) under the pointer, places or bombs on release, and
// turns the camera pivots. Keyboard play on desktop goes through the same selection and release.
#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

namespace hr {

class BlockLogic;
class GroundField;

enum class DragDirection { none = 0, any = 1, horizontal = 2, vertical = 3 };

class InputCommon : public Component {
public:
    Ref<Camera> SceneCamera;
    Ref<GameObject> CameraDollyYaw;
    Ref<GameObject> CameraDollyPitch;
    hr::DragDirection DragDirection = hr::DragDirection::none;

    // Keyboard orbit: a press turns one eased step; a key held past the step goes on turning at
    // the speed in degrees per second.
    float KeyboardYawSpeed = 90.0f;
    float KeyboardPitchSpeed = 45.0f;
    float KeyboardYawStep = 30.0f;
    float KeyboardPitchStep = 15.0f;
    float KeyboardStepSeconds = 0.25f;

    void CheckHover();
    void CheckClick();
    void SelectGround(GroundField* groundComp);
    void DeselectGround();
    void SelectBlock(BlockLogic* blockComp);
    void DeselectBlock();

    GroundField* SelectedGround() const { return _selectedGroundComp.Get(); }
    BlockLogic* SelectedBlock() const { return _selectedBlockComp.Get(); }
    bool KeyboardActive() const { return _keyboardActive; }
    // The pointer's highlighted field is one it reaches through a building in front of it.
    bool PointerLooksThrough() const { return !_keyboardActive && _lookedThrough && _selectedGroundComp; }
    int KeyboardRow() const { return _keyRow; }
    int KeyboardColumn() const { return _keyColumn; }

    // The collider a pointer has to hit to pick field (row, column), counted from 0: the field's own
    // while it is empty, the top pickable block of its building otherwise. None off the board.
    static BoxCollider* PickCollider(int row, int column);
    // What a press at a screen point picks: the nearest collider (a building or a field), except
    // that without a smart bomb on offer the ray looks through buildings to an empty field whose
    // middle they hide from the camera.
    // `lookThrough` false picks only what the ray meets first; `lookedThrough` tells whether the
    // pick went through a building.
    static BoxCollider* PickAt(const Camera& camera, glm::vec2 screenPoint, bool lookThrough = true,
                               bool* lookedThrough = nullptr);
    static bool IsFieldHidden(const Camera& camera, const GroundField& field);
    static glm::vec3 ColliderCentre(const BoxCollider* collider);

    // Feedback of a smart bomb, set by the scene data: a burst where a building is blown away
    // (`hitBuilding`), a puff where a bomb is thrown away on an empty field.
    static std::function<void(glm::vec3 where, bool hitBuilding)> OnBombEffect;

protected:
    virtual glm::vec2 GetCursorPosition() = 0;
    virtual bool GetCursorUp() = 0;
    // A press began this frame.
    virtual bool GetCursorDown() = 0;

    // Hover and release run only while the game is not paused and no replay plays it; the orbit
    // runs in any case.
    static bool GameAcceptsInput();
    // A replay plays the game: the watcher's pointer highlights nothing.
    static bool ReplayPlays();
    // Arrow keys, Enter/Space and the orbit keys, and a pad's d-pad, A and right stick; `pointerMoved`
    // hands control back to the pointer.
    void CheckKeyboard(float dt, bool pointerMoved);
    // Clears this frame's keyboard release; called at the end of the variant's frame.
    void EndKeyboardFrame() { _keyConfirm = false; }

    void RotateYaw(float degrees);
    void TiltPitch(float degrees);
    // A press that began on a GUI button belongs to that button: sliding off it cancels the button
    // and must not orbit the camera either. Blockers alone (the pause dim) still let the orbit through.
    bool IsOnButton(glm::vec2 screenPoint);

private:
    GameObject* KeyboardTarget() const;
    bool KeyboardEligible(int row, int column) const;
    void MoveKeyboardCursor(glm::vec2 screenDirection);
    // Moves the cursor to the nearest field it may pick; stays when there is none.
    void SnapKeyboardCursor();
    // PickAt under the pointer, cast again only when the ray, the colliders or the board changed.
    BoxCollider* PickUnderPointer(const Camera& camera);
    struct PickKey {
        Ray ray;
        unsigned long long colliders = 0;
        unsigned long long board = 0;
        bool smartBomb = false;
        bool restingSinceBoardChange = false;
        bool operator==(const PickKey& o) const {
            return ray.origin == o.ray.origin && ray.direction == o.ray.direction &&
                   colliders == o.colliders && board == o.board && smartBomb == o.smartBomb &&
                   restingSinceBoardChange == o.restingSinceBoardChange;
        }
    };
    PickKey _pickKey;
    bool _pickValid = false;
    bool _lookedThrough = false;
    // The board changed under a resting pointer: until it moves or presses, it picks only what it
    // is over, so a building that grew in front of it does not turn to glass unasked.
    bool _restingSinceBoardChange = false;
    Ref<BoxCollider> _picked;

    Ref<GroundField> _selectedGroundComp;
    Ref<BlockLogic> _selectedBlockComp;
    // The keyboard orbit still to turn, eased out over the next frames, and how long the orbit keys
    // have been held.
    void StepKeyboardOrbit(float dt);
    float _yawToTurn = 0.0f;
    float _pitchToTurn = 0.0f;
    float _yawHeld = 0.0f;
    float _pitchHeld = 0.0f;
    // The screen line a run of arrow presses keeps to: where it started and the camera it was seen from.
    bool _keyLineValid = false;
    bool _keyLineHorizontal = true;
    glm::vec3 _keyLineEye{0.0f};
    int _keyLineRow = 2;
    int _keyLineColumn = 2;
    bool _keyboardActive = false;
    bool _keyConfirm = false;
    int _keyRow = 2;
    int _keyColumn = 2;
};

}  // namespace hr
