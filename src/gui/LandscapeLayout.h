// A second placement for some screen parts on wide landscape screens: the title's buttons, the
// tutorial's card and the game-over card move beside the board instead of over it. Each part keeps
// its portrait placement for narrower screens.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace hr {

class UiRect;
class UiText;

class LandscapeLayout : public Component {
public:
    // Wider than this (width / height) the landscape placements apply: the board, fitted to the
    // height, leaves a band on each side wide enough for two columns of buttons.
    static constexpr float MinWideRatio = 1.6f;

    struct Placement {
        glm::vec2 anchor{0.5f};
        glm::vec2 center{0.0f};
        glm::vec2 size{0.0f};  // zero keeps the portrait size
        // A text part's font size in reference pixels (zero keeps it), and the characters a line
        // holds when its text is wrapped anew for a narrow column (zero keeps the lines).
        float fontSize = 0.0f;
        int lineLength = 0;
    };
    // Joins the lines of `text` and breaks them again at spaces, at most `lineLength` characters to a
    // line where the words allow it.
    static std::string Rewrap(const std::string& text, int lineLength);
    // Takes the part's current placement as its portrait one.
    void Add(UiRect* part, Placement landscape);

    void Start() override;
    void Update(float dt) override;

    static bool IsWide();

private:
    void Apply(bool wide);
    struct Entry {
        Ref<UiRect> part;
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, offsetMin{0.0f}, offsetMax{0.0f};
        Placement landscape;
        Ref<UiText> text;
        float fontSize = 0.0f;
        std::string lines;
    };
    std::vector<Entry> _entries;
    bool _wide = false;
    bool _applied = false;
};

}  // namespace hr
