// Hands the running score to the feedback hub whenever it has grown. The scoring raises no event of
// its own, so the feed reads the score once per frame; a lower score (a reset) is only noted.
#pragma once
#include "platform/Component.h"

namespace hr {

class JuiceScoreFeed : public Component {
public:
    void Update(float dt) override;

private:
    int _lastPoints = 0;
};

}  // namespace hr
