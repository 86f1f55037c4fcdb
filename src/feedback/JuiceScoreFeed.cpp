// Polls the scoring's running score for the juice score triggers.
#include "feedback/JuiceScoreFeed.h"

#include "feedback/JuiceManager.h"
#include "records/HighScoreManager.h"

namespace hr {

void JuiceScoreFeed::Update(float /*dt*/) {
    HighScoreManager* scoring = HighScoreManager::Instance;
    if (!scoring) return;
    const int points = scoring->GetCurrentPoints();
    if (points > _lastPoints && JuiceManager::Instance) JuiceManager::Instance->OnScoreGain(points);
    _lastPoints = points;
}

}  // namespace hr
