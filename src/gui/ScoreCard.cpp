// The score card's text, picture and where they went.
#include "gui/ScoreCard.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "gui/GameState.h"
#include "gui/GuiHandlerFail.h"
#include "gui/ThemeSwapper.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ShareTarget.h"
#include "platform/Ui.h"
#include "platform/gui/UiPanel.h"
#include "records/DailyCity.h"
#include "records/HighScoreManager.h"

namespace hr {

ScoreCard* ScoreCard::Instance = nullptr;

namespace {
// The home folder as ~, so the path fits under the buttons.
std::string Shortened(const std::string& path) {
    const char* home = std::getenv("HOME");
    std::string h = home ? home : "";
    if (!h.empty() && path.rfind(h + "/", 0) == 0) return "~" + path.substr(h.size());
    return path;
}
}  // namespace

void ScoreCard::Awake() {
    Instance = this;
}

void ScoreCard::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string ScoreCard::ResultLine(int points, int best, const std::string& date, const std::string& theme,
                                  bool daily) {
    return std::string(daily ? "Highrise daily city " : "Highrise ") + date + ": " + std::to_string(points) +
           " points, best " + std::to_string(best) + ", " + theme;
}

void ScoreCard::ShowLayout(bool shown) {
    if (GameObject* layout = cardLayout.Get()) layout->SetActive(shown);
    if (shown) {
        for (const Ref<GameObject>& group : leftOffCard)
            if (GameObject* g = group.Get())
                for (GameObject* child : g->GetChildren())
                    if (child->ActiveSelf()) {
                        child->SetActive(false);
                        _hiddenForCard.emplace_back(child);
                    }
    } else {
        for (const Ref<GameObject>& child : _hiddenForCard)
            if (GameObject* c = child.Get()) c->SetActive(true);
        _hiddenForCard.clear();
    }
    if (UiPanel* fail = failScreen.Get()) fail->SetShownInstantly(!shown);
}

std::string ScoreCard::Share() {
    bool daily = GameState::Instance->Daily;
    int points = HighScoreManager::Instance->GetCurrentPoints();
    std::string date = daily ? DailyCity::Instance->Date() : DailyCity::Today();
    int best = HighScoreManager::Instance->ShownBest();
    std::string theme = ThemeSwapper::GetThemeNameString(ThemeSwapper::Instance->AppliedTheme());
    std::string line = ResultLine(points, best, date, theme, daily);
    Debug::Log("Score card: " + line);

    // The picture's place; none without a renderer.
    std::string picture;
    if (ShareTarget::captureNextFrame) {
        std::string folder = ShareTarget::PicturesFolder();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
            std::string stem = folder + "/highrise-" + date + "-" + std::to_string(points);
            picture = stem + ".png";
            for (int i = 2; std::filesystem::exists(picture, ec); ++i)
                picture = stem + "-" + std::to_string(i) + ".png";
        } else {
            Debug::LogWarning("Score card: no pictures folder ('" + folder + "')");
        }
    }

    if (UiText* t = titleText.Get()) t->text = daily ? "DAILY CITY" : "HIGHRISE";
    if (UiText* t = scoreText.Get()) t->text = std::to_string(points);
    if (UiText* t = bestText.Get()) t->text = "BEST " + std::to_string(best);
    if (UiText* t = dateText.Get()) t->text = date;
    if (UiText* t = themeText.Get()) t->text = theme;

    bool copied = false;
    if (!ShareTarget::sharePage) copied = ShareTarget::copyText && ShareTarget::copyText(line);
    std::string said = copied ? "RESULT COPIED" : "RESULT: " + line;
    if (picture.empty()) {
        if (ShareTarget::sharePage) said = ShareTarget::sharePage(line, "");
        return said;
    }
    ShowLayout(true);
    Ref<ScoreCard> self(this);
    ShareTarget::captureNextFrame(picture, [self, picture, line, said](bool ok) {
        if (!self) return;
        self->ShowLayout(false);
        std::string status = said;
        if (ShareTarget::sharePage)
            status = ShareTarget::sharePage(line, ok ? picture : "");
        else if (ok)
            status =
                "CARD SAVED TO " + Shortened(picture) + (said == "RESULT COPIED" ? ", RESULT COPIED" : "");
        else
            status = "THE CARD COULD NOT BE SAVED. " + said;
        Debug::Log("Score card: " + status);
        if (UiText* text = GuiHandlerFail::Instance->shareStatusText.Get()) text->text = status;
    });
    return "MAKING THE CARD ...";
}

}  // namespace hr
