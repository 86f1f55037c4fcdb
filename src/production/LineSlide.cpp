// Eases the piece's local offset and size on its socket back to rest.
#include "production/LineSlide.h"

namespace hr {

void LineSlide::Glide(GameObject* piece, glm::vec3 from, glm::vec3 fromScale) {
    if (!piece) return;
    glm::vec3 rest = piece->GetPosition();
    piece->SetPosition(from);
    glm::vec3 fromLocal = piece->localPosition;
    piece->SetPosition(rest);
    Begin(piece, fromLocal, fromScale);
}

void LineSlide::GrowIn(GameObject* piece) {
    if (piece) Begin(piece, glm::vec3(0.0f), glm::vec3(0.0f));
}

void LineSlide::Begin(GameObject* piece, glm::vec3 fromLocal, glm::vec3 fromScale) {
    // A piece handed on twice in quick succession starts again from where it is now.
    LineSlide* slide = piece->GetComponent<LineSlide>();
    if (!slide) slide = piece->AddComponent<LineSlide>();
    slide->_socket.Reset(piece->GetParent());
    slide->_fromLocal = fromLocal;
    slide->_fromScale = fromScale;
    slide->_time = 0.0f;
    slide->SetEnabled(true);
    slide->Update(0.0f);
}

void LineSlide::Update(float dt) {
    GameObject* piece = gameObject();
    // At rest, or taken from the line (built, thrown): the piece is someone else's to move, and the
    // slide needs no more frames until it is handed on again.
    if (!_socket || piece->GetParent() != _socket.Get()) {
        _socket.Reset();
        SetEnabled(false);
        return;
    }
    _time += dt;
    float t = glm::clamp(_time / Duration, 0.0f, 1.0f);
    float ease = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    piece->localPosition = _fromLocal * (1.0f - ease);
    piece->localScale = glm::mix(_fromScale, glm::vec3(1.0f), ease);
    if (t >= 1.0f) {
        _socket.Reset();
        SetEnabled(false);
    }
}

}  // namespace hr
