// The rules' settings as the "Game" scene gives them: the scene data of the rules (height points,
// socket count, preset files) and the managers' editor values with their --set overrides, read off the
// components so the scene and a run without a scene (--simulate) play by the same values.
#pragma once
#include <string>
#include <vector>

#include "rules/Board.h"

namespace hr {

class BlockGenerator;
class BuildingGenerator;
class HighScoreManager;
class SolverClient;
class SolverServer;

inline constexpr int kProductionSocketCount = 3;
// Draws the scene takes from the shared stream before the production line's first (the audio set).
inline constexpr int kAudioSetCount = 2;
const std::vector<std::string>& StandardPresetFiles();
// Points per block by the building height it reaches.
std::vector<int> HeightPointCurve();

rules::Settings RulesSettingsFrom(const SolverServer& server, const HighScoreManager& scoring,
                                  const BuildingGenerator& production, const BlockGenerator& generator,
                                  const SolverClient& client, int socketCount);
// The same from components made for the purpose: class defaults, scene data, then the overrides.
rules::Settings SceneRulesSettings();
// The production line's preset-file choice without a scene: its files (or --preset-file) and index.
struct PresetSource {
    std::vector<std::string> files;  // asset names, or the one --preset-file path
    bool fromDisk = false;           // files[0] is a path given on the command line
    int index = 0;
    bool useRandomFile = false;
};
PresetSource ScenePresetSource();

}  // namespace hr
