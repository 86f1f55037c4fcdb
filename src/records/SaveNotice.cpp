// Shows each notice of the settings store for a few seconds, one after the other.
#include "records/SaveNotice.h"

#include "platform/GameObject.h"
#include "platform/SettingsStore.h"

namespace hr {

void SaveNotice::Start() {
    if (GameObject* s = strip.Get()) s->SetActive(false);
}

void SaveNotice::Update(float dt) {
    if (_left > 0.0f) {
        _left -= dt;
        if (_left > 0.0f) return;
        if (GameObject* s = strip.Get()) s->SetActive(false);
    }
    std::string line = SettingsStore::Instance()->TakeNotice();
    if (line.empty()) return;
    if (UiText* t = text.Get()) t->text = line;
    if (GameObject* s = strip.Get()) s->SetActive(true);
    _left = ShowSeconds;
}

std::string SaveNotice::Shown() const {
    GameObject* s = strip.Get();
    UiText* t = text.Get();
    return s && t && s->ActiveSelf() ? t->text : std::string();
}

}  // namespace hr
