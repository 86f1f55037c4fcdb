// Table of script hooks.
#include "platform/ScriptHooks.h"

namespace hr {
namespace {
// Keeps one process-wide table of callbacks that other code registers under string keys, or in a
// single slot for placing and for the camera, and that a script later reads or triggers by key.
// The setters store a callback, and the query methods look it up and run it at that moment, so
// answers reflect current state. A missing or empty callback yields a fallback, an empty list,
// false or NoField instead of a call.
struct Table {
    std::map<std::string, std::function<std::string()>> lines;
    std::map<std::string, std::function<std::vector<std::string>()>> sections;
    std::map<std::string, std::function<bool()>> buttons;
    std::function<ScriptHooks::PlaceAim(int, int, glm::vec2&)> place;
    std::function<void(float, float)> camera;
    std::vector<std::pair<std::string, std::function<bool()>>> settled;
};
Table& T() {
    // Built on first use, so hooks can be registered even during static initialization.
    static Table t;
    return t;
}
}  // namespace

void ScriptHooks::SetLine(const std::string& key, std::function<std::string()> value) {
    T().lines[key] = std::move(value);
}
void ScriptHooks::SetSection(const std::string& key, std::function<std::vector<std::string>()> lines) {
    T().sections[key] = std::move(lines);
}
void ScriptHooks::SetButton(const std::string& name, std::function<bool()> press) {
    T().buttons[name] = std::move(press);
}
void ScriptHooks::SetPlaceTarget(std::function<bool(int, int, glm::vec2&)> target) {
    // An empty target must clear the slot: wrapped in the lambda below, it would look set to
    // AimPlace and throw when called.
    if (!target) {
        T().place = nullptr;
        return;
    }
    T().place = [target = std::move(target)](int row, int column, glm::vec2& screen) {
        return target(row, column, screen) ? PlaceAim::Reaches : PlaceAim::NoField;
    };
}
void ScriptHooks::SetPlaceAim(std::function<PlaceAim(int, int, glm::vec2&)> aim) {
    // Shares its slot with SetPlaceTarget, so whichever was set last wins.
    T().place = std::move(aim);
}
void ScriptHooks::SetCameraAngles(std::function<void(float, float)> set) {
    T().camera = std::move(set);
}
void ScriptHooks::AddSettledCheck(const std::string& name, std::function<bool()> check) {
    for (auto& [n, c] : T().settled)
        if (n == name) {
            // A repeated name replaces its check in place, so Unsettled lists it once, at its
            // original position.
            c = std::move(check);
            return;
        }
    T().settled.emplace_back(name, std::move(check));
}
void ScriptHooks::Clear() {
    T() = Table{};
}

std::string ScriptHooks::Line(const std::string& key, const std::string& fallback) {
    auto it = T().lines.find(key);
    return it != T().lines.end() && it->second ? it->second() : fallback;
}
std::vector<std::string> ScriptHooks::Section(const std::string& key) {
    auto it = T().sections.find(key);
    return it != T().sections.end() && it->second ? it->second() : std::vector<std::string>{};
}
bool ScriptHooks::HasButton(const std::string& name) {
    // Counts the key alone: a button registered with an empty function exists here, yet
    // PressButton returns false for it.
    return T().buttons.count(name) > 0;
}
bool ScriptHooks::PressButton(const std::string& name) {
    auto it = T().buttons.find(name);
    return it != T().buttons.end() && it->second && it->second();
}
bool ScriptHooks::PlaceTarget(int row, int column, glm::vec2& screen) {
    // Any result but NoField counts as true, including ones other than Reaches.
    return AimPlace(row, column, screen) != PlaceAim::NoField;
}
ScriptHooks::PlaceAim ScriptHooks::AimPlace(int row, int column, glm::vec2& screen) {
    return T().place ? T().place(row, column, screen) : PlaceAim::NoField;
}
bool ScriptHooks::TurnCamera(float yaw, float pitch) {
    if (!T().camera) return false;
    T().camera(yaw, pitch);
    return true;
}
std::vector<std::string> ScriptHooks::Unsettled() {
    std::vector<std::string> out;
    for (auto& [name, check] : T().settled)
        if (check && !check()) out.push_back(name);
    return out;
}

}  // namespace hr
