// The local leaderboard screen: the player's best scores with the day each was set, over the title
// screen, closed by its back button. Built on first use under the GUI root, so the start scene's
// layout does not change.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameServices.h"

namespace hr {

class Scene;
class UiButton;
class UiPanel;
class UiText;

class LeaderboardScreen : public Component {
public:
    static constexpr int RowCount = 10;

    Ref<UiPanel> panel;
    Ref<UiButton> backButton;
    std::vector<Ref<UiText>> rows;
    Ref<UiText> emptyText;

    // Shows the screen with these entries (best first), building it first when the scene has none.
    static LeaderboardScreen* Open(Scene& scene, const std::vector<LocalGameServices::Entry>& entries);
    // The screen of a scene, or none before the first Open.
    static LeaderboardScreen* Find(Scene& scene);

    void SetEntries(const std::vector<LocalGameServices::Entry>& entries);
    void Show();
    void Close();
    bool IsShown() const;
    bool IsTransitioning() const;
    // The row text of one entry, with its rank from 1.
    static std::string RowText(int rank, const LocalGameServices::Entry& entry);

private:
    static LeaderboardScreen* Build(Scene& scene);
};

}  // namespace hr
