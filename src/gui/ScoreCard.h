// SHARE on the game-over screen: a card of the city with the score, the best, the date and the theme,
// rendered as a PNG into the pictures folder, and a one-line result on the clipboard. The card is a
// layout of its own over the city, shown for the one frame that is captured.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class GameObject;
class UiPanel;
class UiText;

class ScoreCard : public Component {
public:
    static ScoreCard* Instance;

    Ref<GameObject> cardLayout;  // hidden except while captured
    Ref<UiPanel> failScreen;     // leaves the city free for the capture
    Ref<UiText> scoreText, bestText, dateText, themeText, titleText;
    // Groups whose shown children the picture leaves out: the birds circle over the board and
    // covered its fields on the card.
    std::vector<Ref<GameObject>> leftOffCard;

    void Awake() override;
    void OnDestroy() override;

    // Makes the card; returns what to tell the player (the status updates again once the picture is
    // written).
    std::string Share();
    // "Highrise 2026-12-24: 340 points, best 500, BRIGHT DAY" (daily cities say so).
    static std::string ResultLine(int points, int best, const std::string& date, const std::string& theme,
                                  bool daily);

private:
    void ShowLayout(bool shown);
    std::string _status;
    std::vector<Ref<GameObject>> _hiddenForCard;
};

}  // namespace hr
