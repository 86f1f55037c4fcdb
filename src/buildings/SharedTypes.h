// Enumerations, small records and callback types shared across the game's subsystems.
#pragma once
#include <functional>
#include <string>

#include "rules/Enums.h"

namespace hr {

// Enumerator names, as used in object names ("Block_R") and editor values.
const char* ToString(BlockColor color);
const char* ToString(BlockType type);
const char* ToString(BracketAnimMode mode);
const char* ToString(GridDirection direction);
const char* ToString(GameMode mode);
const char* ToString(ThemeName theme);

// A board position counted from 0.
struct GridPosition {
    int Row = 0;
    int Column = 0;
    bool operator==(const GridPosition&) const = default;
};

// Completion callbacks: the holder calls one at most once per start and then drops it.
using GrowDoneCallback = std::function<void()>;
using BlockAnimDoneCallback = std::function<void()>;
using BracketAnimDoneCallback = std::function<void()>;
using OnClearBoardCallback = std::function<void()>;
using OnGrowDoneCallback = std::function<void(bool delay)>;

// Calls a stored callback once and drops it (safe if the callback stores a new one).
template <class F, class... Args>
void CallAndDrop(F& callback, Args&&... args) {
    if (!callback) return;
    F local = std::move(callback);
    callback = nullptr;
    local(std::forward<Args>(args)...);
}

}  // namespace hr
