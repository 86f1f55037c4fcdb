// What the script runner asks of the game, registered by the scene data: the lines of the state
// block, the named GUI buttons, where to aim a `place`, and the checks that make up `settle`.
// The engine keeps the table; it never includes a game header.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace hr {

class ScriptHooks {
public:
    // Single-value lines of the state block ("mode", "screen", "theme", "options", "paused", "solving",
    // "bomb", "points", "highscore"): the text after the key.
    static void SetLine(const std::string& key, std::function<std::string()> value);
    // Multi-line sections ("board", "production"): the lines below the key.
    static void SetSection(const std::string& key, std::function<std::vector<std::string>()> lines);
    // A GUI button press through the GUI's own path; returns false when the button is not shown.
    static void SetButton(const std::string& name, std::function<bool()> press);
    // Screen point for `place R C` (rows and columns 1 to 5); false when the field does not exist.
    static void SetPlaceTarget(std::function<bool(int row, int column, glm::vec2& screen)> target);
    // The same with a third answer: the field is empty but no point of it can be pressed.
    enum class PlaceAim { NoField, Reaches, Unreachable };
    static void SetPlaceAim(std::function<PlaceAim(int row, int column, glm::vec2& screen)> aim);
    // `camera YAW PITCH`: turns the camera rig, degrees; the rig keeps its own limits.
    static void SetCameraAngles(std::function<void(float yaw, float pitch)> set);
    // Every check must hold for `settle` to finish; the name shows in the time-out message.
    static void AddSettledCheck(const std::string& name, std::function<bool()> check);
    static void Clear();

    static std::string Line(const std::string& key, const std::string& fallback);
    static std::vector<std::string> Section(const std::string& key);
    static bool HasButton(const std::string& name);
    static bool PressButton(const std::string& name);
    static bool PlaceTarget(int row, int column, glm::vec2& screen);
    static PlaceAim AimPlace(int row, int column, glm::vec2& screen);
    // False when no camera rig is registered.
    static bool TurnCamera(float yaw, float pitch);
    // Names of the checks that do not hold yet; empty when settled.
    static std::vector<std::string> Unsettled();
};

}  // namespace hr
