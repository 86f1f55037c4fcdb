// The levels in playing order. Levels that reset the board bring their own presets and fields; the
// camera levels keep the board of the level before, so the player has something to look around.
#include "content/TutorialLevels.h"

namespace hr {

const std::vector<TutorialLevel>& TutorialLevels() {
    using C = TutorialLevel::Condition;
    static const std::vector<TutorialLevel> levels = {
        {"Place", "BUILD",
         "Tap an empty field to place the next piece.\nThe line below shows what comes after it.",
         "tutorial/01_place.txt", "", C::Height, 1.0f, 1.0f, true, false, false},
        {"Merge", "MERGE",
         "Put a red piece next to the red one:\nequal brackets side by side merge into a taller one.",
         "tutorial/02_merge.txt", "", C::Height, 2.0f, 1.0f, true, false, false},
        {"Windows", "WINDOWS AND ROOFS",
         "From the third floor up blocks get windows,\nworth double points, and roofs grow.\nMerge the "
         "two-block pieces!",
         "tutorial/03_windows.txt", "", C::Height, 3.0f, 1.5f, true, false, false},
        {"Turn", "TURN", "Drag sideways across the screen\nto turn the camera around the board.",
         "tutorial/03_windows.txt", "", C::CamYaw, 60.0f, 0.0f, false, false, false},
        {"Tilt", "TILT", "Drag up and down to tilt the camera\nand look at the board from above.",
         "tutorial/03_windows.txt", "", C::CamPitch, 20.0f, 0.0f, false, false, false},
        {"Fields", "FEWER FIELDS",
         "Some boards have fields switched off.\nMerge the blue pieces on the fields that are left.",
         "tutorial/06_fields.txt", "tutorial/06_fields_grid.txt", C::Height, 2.0f, 1.0f, true, false, false},
        {"Chain", "CHAIN MERGE",
         "A grown bracket can merge again at once.\nPlace red beside the single red block\nand watch "
         "the chain.",
         "tutorial/07_chain.txt", "", C::Height, 3.0f, 1.5f, true, false, false},
        {"Bomb", "SMART BOMB",
         "Tall buildings and high scores earn smart bombs.\nTap a building to blow it away,\nthen press "
         "NEXT to start your first game.",
         "tutorial/08_bomb.txt", "", C::None, 0.0f, 0.0f, true, false, false},
    };
    return levels;
}

}  // namespace hr
