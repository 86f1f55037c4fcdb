// Text form of a preset bracket.
#include "production/BracketPreset.h"

#include "rules/Preset.h"

namespace hr {

std::string BracketPreset::BracketDataToString(BlockColor blockColor, int blockCount) {
    return rules::BracketText(blockColor, blockCount);
}

std::string BracketPreset::ColorToString(BlockColor blockColor) {
    return std::string(1, rules::ColorSymbol(blockColor));
}

}  // namespace hr
