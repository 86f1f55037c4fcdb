// Every clip duration and motion setting of the board and the buildings, in one place for tuning.
#pragma once

namespace hr::tuning {

// Board
inline constexpr float BoardGrow = 0.9f;      // "BoardGrowAnim"
inline constexpr float BoardShrink = 0.7f;    // "BoardShrinkAnim"
inline constexpr float BoardClearAt = 0.55f;  // the shrink clears the board here, before its end

// Brackets
inline constexpr float BracketAppear = 0.32f;     // "Appear": drop-in of a placed piece, landing at its end
inline constexpr float BracketAppearDrop = 6.0f;  // height the piece drops from
inline constexpr float BracketBounce = 0.22f;     // "Bounce": anticipation of a bracket already standing
inline constexpr float BracketMerge = 0.36f;      // "Merge": slide into the neighbour
inline constexpr float BracketDissolve = 0.4f;    // "Dissolve": sink into the ground
inline constexpr float BracketRest = 0.28f;       // "Rest": settle after the anticipation
inline constexpr float BracketShrink = 0.18f;     // "Shrink": collapse so the brackets above fall
inline constexpr float MergeSlide = 8.0f;         // how far "Merge" slides towards the neighbour

// Blocks
inline constexpr float BlockGrow = 0.3f;          // "Block_Grow"
inline constexpr float BlockMorphStartAt = 0.6f;  // share of "Block_Grow" after which the windows morph in
inline constexpr float BlockMorph = 0.35f;        // the window morph clip

// Roofs
inline constexpr float RoofGrow = 0.22f;  // each grow clip, one per stage
inline constexpr float RoofIdle = 2.4f;   // one lap of an idle loop

// Bombing
inline constexpr float SmartRocket = 2.6f;  // "SmartRocket"; ends the bombed building
inline constexpr float SmartFlyInitialDelay = 0.05f;
inline constexpr float SmartFlyDelayStep = 0.09f;
inline constexpr float SmartFlyDelayExponent = 1.4f;
inline constexpr float SmartFlyAcceleration = 0.015f;

}  // namespace hr::tuning
