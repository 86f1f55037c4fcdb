// Turns SDL's mouse, touch and game controller events into Input state. Mouse and touch stay apart:
// the mouse side drops the mouse events SDL makes from touches and the touch side drops the touches
// SDL makes from the mouse, so a touch laptop acts once per press whichever it is pressed with.
// Game controllers come and go at any time; all connected pads act as one.
#pragma once
#include <SDL.h>

#include <array>
#include <glm/glm.hpp>
#include <map>
#include <set>

#include "app/MouseButtonQueue.h"
#include "platform/Input.h"

namespace hr {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens SDL's controller subsystem once; the pads already plugged in arrive as events.
    void StartControllers();
    // Mouse events come in window units and touches in 0..1; the game works in drawable pixels.
    void SetSizes(glm::ivec2 drawable, glm::ivec2 window);
    // Before the frame's events: held-back mouse changes apply, a requested rumble plays.
    void BeginFrame();
    // Feeds one event into Input; false when it is none of the pointer or controller events.
    bool Handle(const SDL_Event& e);

    int OpenPads() const { return static_cast<int>(_pads.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, static_cast<int>(PadButton::Count)> buttons{};
        std::array<glm::vec2, 2> sticks{};
    };
    void HandleTouch(const SDL_Event& e);
    void AddPad(int deviceIndex);
    void RemovePad(SDL_JoystickID id);
    void PublishPads();
    // The left stick pushed into a direction steps like the d-pad, repeating while it is held.
    void StepStick(Uint64 nowMs);
    glm::vec2 ToDrawable(float x, float y) const;

    glm::vec2 _drawable{1.0f}, _window{1.0f};
    MouseButtonQueue _buttons;
    // Touch 0 is the first finger down; the others only count.
    std::set<long long> _fingers;
    long long _primaryFinger = -1;
    bool _controllersStarted = false;
    std::map<SDL_JoystickID, Pad> _pads;
    int _stickDirection = -1;  // index into the d-pad buttons, -1 at rest
    Uint64 _stickNextStep = 0;
};

}  // namespace hr
