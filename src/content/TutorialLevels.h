// The tutorial's levels as scene data: what each slide says, which files it plays with, how it ends
// and how the board changes when it begins. About two minutes for a new player.
#pragma once
#include <string>
#include <vector>

namespace hr {

struct TutorialLevel {
    enum class Condition { None, Height, CamYaw, CamPitch, BombUsed };

    std::string name;   // object name suffix
    std::string title;  // slide heading
    std::string text;   // slide body, up to three lines
    std::string presetFile;
    std::string gridFile;  // empty: every field active
    Condition condition = Condition::None;
    float conditionValue = 0.0f;  // required height, or degrees of camera rotation
    float delayOnDone = 0.0f;
    bool resetBoard = false;
    bool changeGrid = false;
    bool changeProduction = false;
};

const std::vector<TutorialLevel>& TutorialLevels();

// A slide's text in the words of the pointer the player has: "tap" on a touch screen, "click" with a
// mouse.
std::string TextForPointer(const std::string& text, bool touch);

}  // namespace hr
