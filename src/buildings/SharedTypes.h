// Enumerations, small records and callback types shared across the game's subsystems.
#pragma once
#include <functional>
#include <string>

namespace hr {

enum class BlockColor { R = 0, B = 1, G = 2, Y = 3, Any = 4, None = 5 };
enum class BlockType { V00_Static = 0, V00_Simple = 1, V01_Static = 2, V01_Morph = 3 };
enum class BracketAnimMode {
    SimplePlacement = 0,
    MergeToNeighbour = 1,
    MergeToSelf = 2,
    MergeToGround = 3,
    JoinedBounce = 4,
    None = 5
};
enum class GridDirection { XPos = 0, XNeg = 1, ZPos = 2, ZNeg = 3, None = 4 };
enum class GameMode { Standard = 0, Tutorial = 1 };
enum class ThemeName { Standard = 0, PaleNight = 1, ColorFriendly = 2, ColorBlind = 3, Neon = 4 };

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
