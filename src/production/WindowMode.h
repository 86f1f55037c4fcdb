// How the first windowed floor is counted: in the whole building or within the bracket.
#pragma once

namespace hr {

enum class WindowMode { CountInHouse = 0, CountInBracket = 1 };

}  // namespace hr
