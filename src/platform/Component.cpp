// Component base: enable switch, activity and routine ownership.
#include "platform/Component.h"

#include "platform/Scene.h"

namespace hr {

// Gives components their enable switch and passes their routine requests to the scene with the
// component as owner. Both scene() and the routine calls need a component that is attached to an
// object.
Scene& Component::scene() const {
    return _gameObject->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) ++_gameObject->GetScene()._enabledChanges;
    // Before Awake only the flag is stored, since the first OnEnable must come after Awake.
    if (!_awoken || _destroyRequested) return;
    bool nowActive = IsActiveAndEnabled();
    // _activeNotified keeps the two calls alternating; enabling a component on an inactive object
    // calls neither.
    if (nowActive && !_activeNotified) {
        scene().NoteActive(this, true);
        OnEnable();
    } else if (!nowActive && _activeNotified) {
        scene().NoteActive(this, false);
        OnDisable();
    }
}

bool Component::IsDestroyRequested() const {
    return _destroyRequested || (_gameObject && _gameObject->IsDestroyRequested());
}

RoutineId Component::StartRoutine(Routine routine) {
    return scene().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    scene().StopRoutine(id);
}
void Component::StopAllRoutines() {
    scene().StopRoutines(this);
}

}  // namespace hr
