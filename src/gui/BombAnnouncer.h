// Announces an earned smart bomb with a short ribbon under the score, so the player knows why a
// bomb stands on the line and that the next piece but a few will be one.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class GameObject;

class BombAnnouncer : public Component {
public:
    static constexpr const char* BannerText = "SMART BOMB!";
    Ref<GameObject> banner;
    float showSeconds = 2.2f;
    float fadeSeconds = 0.4f;

    void Start() override;
    void Update(float dt) override;

private:
    void Show();
    bool _known = false;
    bool _bombPending = false;
    float _left = 0.0f;
};

}  // namespace hr
