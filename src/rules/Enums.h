// Enumerations every layer above the engine shares: colours and types of blocks, bracket roles in a
// solve, the rule switches of the solver, the scoring and the block generator. Values are the
// stored integers.
#pragma once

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

enum class SmartBombMode { PointThresh = 0, BuildingHeight = 1, Both = 2 };
enum class HeightPriorityMode { ServerHigherBuildingOnly = 0, ServeAnyMatch = 1 };
enum class VerticalDirection { Up = 0, Down = 1 };
enum class HeightPointMode { Linear = 0, List = 1 };
enum class WindowMode { CountInHouse = 0, CountInBracket = 1 };

}  // namespace hr
