// The levels in playing order. Levels that reset the board bring their own presets and fields; the
// camera levels keep the board of the level before, so the player has something to look around.
#include "content/TutorialLevels.h"

namespace hr {

// Holds the tutorial as a fixed table of slides and rewords slide text for players who use a
// mouse. The table is built on the first call and handed out by const reference, so callers share
// one list whose order is the playing order. The rewording is separate: it works on a copy of
// whatever text it is given and leaves the table in its touch-screen wording, so the choice of
// pointer can be made for each display.
const std::vector<TutorialLevel>& TutorialLevels() {
    using C = TutorialLevel::Condition;
    // Entries are filled by position, so a field added or moved in TutorialLevel shifts the values
    // here. The three closing flags are resetBoard, changeGrid and changeProduction.
    static const std::vector<TutorialLevel> levels = {
        {"Place", "BUILD",
         "Tap an empty field to build the next piece there.\nThe pieces in front of the board come next,\n"
         "the big one first.",
         "tutorial/01_place.txt", "", C::Height, 1.0f, 1.0f, true, false, false},
        {"Merge", "MERGE",
         "Build the red block next to the red one.\nSame colour, same height, side by side:\n"
         "1 + 1 becomes one piece 2 blocks tall.",
         "tutorial/02_merge.txt", "", C::Height, 2.0f, 1.0f, true, false, false},
        {"Windows", "GROW TALL",
         "2 + 2 becomes 3; a 1 beside a 2 does nothing.\nFrom 3 floors up a one-colour building gets\n"
         "windows, a roof and double points. Try it!",
         "tutorial/03_windows.txt", "", C::Height, 3.0f, 1.5f, true, false, false},
        {"Turn", "TURN", "Drag sideways across the screen\nto turn the camera around the board.",
         "tutorial/03_windows.txt", "", C::CamYaw, 60.0f, 0.0f, false, false, false},
        {"Tilt", "TILT",
         "Drag up or down to tilt the camera.\nA field hidden behind tall buildings can be\n"
         "tapped through them: they turn to glass.",
         // 12 degrees: a mouse drag of 120 pixels, a finger's of 60 (20 took a fifth of a small window).
         "tutorial/03_windows.txt", "", C::CamPitch, 12.0f, 0.0f, false, false, false},
        {"Fields", "FEWER FIELDS",
         "Some boards have fields switched off.\nJoin the blue pieces on the fields that are left.",
         "tutorial/06_fields.txt", "tutorial/06_fields_grid.txt", C::Height, 2.0f, 1.0f, true, false, false},
        {"Chain", "CHAIN",
         "A piece that grew can join again at once.\nBuild red beside the single red block:\n"
         "1 + 1 makes 2, then 2 + 2 makes 3.",
         "tutorial/07_chain.txt", "", C::Height, 3.0f, 1.5f, true, false, false},
        {"Stacked", "STACKED COLOURS",
         "Each part of a stacked piece touches only what stands\n"
         "beside it on its own floor; only touching parts of one\n"
         "colour merge. Put a green top beside the green top.",
         "tutorial/08_stacked.txt", "", C::Height, 3.0f, 1.5f, true, false, false},
        {"Bomb", "SMART BOMB",
         "Tall buildings and high scores earn smart bombs.\nTap a building to blow it away;\n"
         "a tap on an empty field throws the bomb away.",
         "tutorial/09_bomb.txt", "", C::BombUsed, 0.0f, 0.0f, true, false, false},
        {"Goal", "THE GOAL",
         "The game ends when every field holds a building.\nJoin pieces to keep fields free, build tall\n"
         "for points. NEXT starts your first game!",
         "tutorial/09_bomb.txt", "", C::None, 0.0f, 0.0f, false, false, false},
    };
    return levels;
}

// Scans once from left to right, copying characters and swapping whole words. Positions refer to
// the input, because the output grows: "Tap" has three letters, "Click" five.
std::string TextForPointer(const std::string& text, bool touch) {
    if (touch) return text;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The test for 0 comes first so that text[i - 1] is never read before the start. Newlines,
        // digits and punctuation also end a word.
        bool wordStart = i == 0 || !letter(text[i - 1]);
        if (wordStart && i + 3 <= text.size() &&
            (text.compare(i, 3, "tap") == 0 || text.compare(i, 3, "Tap") == 0)) {
            size_t end = i + 3;
            std::string rest;
            // The end is at most text.size() here, which compare accepts as a position. "ped"
            // takes the doubled p with it, so "tapped" becomes "clicked".
            if (text.compare(end, 3, "ped") == 0) {
                rest = "ed";
                end += 3;
            } else if (text.compare(end, 1, "s") == 0) {
                rest = "s";
                end += 1;
            }
            // A further letter means another word: "tape" and "tapping" stay as they are.
            if (end >= text.size() || !letter(text[end])) {
                out += (text[i] == 'T' ? "Click" : "click") + rest;
                i = end;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace hr
