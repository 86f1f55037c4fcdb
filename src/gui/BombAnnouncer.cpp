// The bomb ribbon: shown when the production line is told to make a bomb during play.
#include "gui/BombAnnouncer.h"

#include <algorithm>

#include "gui/GameState.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "production/BuildingGenerator.h"

namespace hr {

namespace {
bool BombPending() {
    return BuildingGenerator::Instance && BuildingGenerator::Instance->DoCreateBomb;
}
}  // namespace

void BombAnnouncer::Start() {
    if (GameObject* b = banner.Get()) b->SetActive(false);
}

void BombAnnouncer::Update(float dt) {
    bool pending = BombPending();
    const GameState* state = GameState::Instance;
    bool inPlay = state && state->GameMode == GameMode::Standard && !state->Pause;
    // A bomb already owed when play opens (a saved game) was announced in its own game.
    if (_known && inPlay && pending && !_bombPending) Show();
    _known = true;
    _bombPending = pending;

    GameObject* b = banner.Get();
    if (!b || _left <= 0.0f) return;
    _left = std::max(0.0f, _left - dt);
    if (auto* rect = b->GetComponent<UiRect>()) {
        rect->alpha = std::clamp(_left / fadeSeconds, 0.0f, 1.0f);
        // It drops in from under the score and rises away as it fades.
        float age = showSeconds - _left;
        rect->shift.y = -40.0f * std::max(0.0f, 1.0f - age / 0.15f) - 30.0f * (1.0f - rect->alpha);
    }
    if (_left <= 0.0f) b->SetActive(false);
}

void BombAnnouncer::Show() {
    GameObject* b = banner.Get();
    if (!b) return;
    b->SetActive(true);
    _left = showSeconds;
}

}  // namespace hr
