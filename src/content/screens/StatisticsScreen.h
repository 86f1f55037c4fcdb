// The statistics screen over the title, closed by its back button; built on first use, as the
// leaderboard screen is.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class Scene;
class UiButton;
class UiPanel;
class UiText;

class StatisticsScreen : public Component {
public:
    Ref<UiPanel> panel;
    Ref<UiButton> backButton;
    std::vector<Ref<UiText>> labels, values;

    static constexpr int RowCount = 8;

    static StatisticsScreen* Open(Scene& scene,
                                  const std::vector<std::pair<std::string, std::string>>& lines);
    static StatisticsScreen* Find(Scene& scene);

    void SetLines(const std::vector<std::pair<std::string, std::string>>& lines);
    void Close();
    bool IsShown() const;
    bool IsTransitioning() const;

private:
    static StatisticsScreen* Build(Scene& scene);
};

}  // namespace hr
