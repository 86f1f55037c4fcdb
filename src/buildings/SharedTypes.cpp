// Names of the shared enumerators.
#include "buildings/SharedTypes.h"

namespace hr {

// Maps shared enumerators to their own spelling as string literals, so callers may keep the
// pointer and must not free it. The overload is chosen by the argument's type alone. A value
// outside the enumerators, such as one cast from a number, gets a fixed name instead of a null
// pointer, so the result can be joined into a string without a check.
const char* ToString(BlockColor c) {
    switch (c) {
        case BlockColor::R:
            return "R";
        case BlockColor::B:
            return "B";
        case BlockColor::G:
            return "G";
        case BlockColor::Y:
            return "Y";
        case BlockColor::Any:
            return "Any";
        case BlockColor::None:
            return "None";
    }
    // The switch has no default label, so compilers that check switches can warn about an
    // enumerator without a case.
    return "None";
}

const char* ToString(BlockType t) {
    switch (t) {
        case BlockType::V00_Static:
            return "V00_Static";
        case BlockType::V00_Simple:
            return "V00_Simple";
        case BlockType::V01_Static:
            return "V01_Static";
        case BlockType::V01_Morph:
            return "V01_Morph";
    }
    // This fallback is also a real type's name, so the text alone does not tell an out-of-range
    // value from V00_Static.
    return "V00_Static";
}

const char* ToString(BracketAnimMode m) {
    switch (m) {
        case BracketAnimMode::SimplePlacement:
            return "SimplePlacement";
        case BracketAnimMode::MergeToNeighbour:
            return "MergeToNeighbour";
        case BracketAnimMode::MergeToSelf:
            return "MergeToSelf";
        case BracketAnimMode::MergeToGround:
            return "MergeToGround";
        case BracketAnimMode::JoinedBounce:
            return "JoinedBounce";
        case BracketAnimMode::None:
            return "None";
    }
    return "None";
}

const char* ToString(GridDirection d) {
    switch (d) {
        case GridDirection::XPos:
            return "XPos";
        case GridDirection::XNeg:
            return "XNeg";
        case GridDirection::ZPos:
            return "ZPos";
        case GridDirection::ZNeg:
            return "ZNeg";
        case GridDirection::None:
            return "None";
    }
    return "None";
}

const char* ToString(GameMode m) {
    // Only one value is tested, so anything but Tutorial reads as Standard.
    return m == GameMode::Tutorial ? "Tutorial" : "Standard";
}

const char* ToString(ThemeName t) {
    switch (t) {
        case ThemeName::Standard:
            return "Standard";
        case ThemeName::PaleNight:
            return "PaleNight";
        case ThemeName::ColorFriendly:
            return "ColorFriendly";
        case ThemeName::ColorBlind:
            return "ColorBlind";
        case ThemeName::Neon:
            return "Neon";
    }
    return "Standard";
}

}  // namespace hr
