// The rules' scene data and the mapping from the managers' fields to the rules' settings.
#include "content/RulesSettings.h"

#include <cmath>

#include "platform/EditorValues.h"
#include "platform/LaunchOptions.h"
#include "production/BlockGenerator.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "solver/SolverClient.h"
#include "solver/SolverServer.h"

namespace hr {

const std::vector<std::string>& StandardPresetFiles() {
    static const std::vector<std::string> files = {"presets/gentle_start.txt", "presets/standard.txt"};
    return files;
}

// A merge only makes a building taller by spending the neighbours it swallows, so a tall tower costs
// the player board space and risk; the curve rises faster than the height (10 * h^1.5, rounded to
// tens) so that one tower earns more than the same blocks spread over short buildings, and the
// windows' doubling from the third floor comes on top. Heights past the end of the list fall back to
// 10 points a block, so the list runs to a height no game comes near, where a record tower would
// otherwise stop paying.
std::vector<int> HeightPointCurve() {
    constexpr int kHighestListedHeight = 200;
    std::vector<int> points(kHighestListedHeight + 1, 0);  // entry 0 is never used
    for (int height = 1; height <= kHighestListedHeight; ++height)
        points[height] = 10 * static_cast<int>(std::lround(std::pow(static_cast<double>(height), 1.5)));
    return points;
}

rules::Settings RulesSettingsFrom(const SolverServer& server, const HighScoreManager& scoring,
                                  const BuildingGenerator& production, const BlockGenerator& generator,
                                  const SolverClient& client, int socketCount) {
    rules::Settings s;
    s.heightPriorityMode = server.HeightPriorityMode;
    s.smartBombMode = server.smartBombMode;
    s.smartBombAtHeight = server.smartBombAtHeight;
    s.smartBombAtPoints = server.smartBombAtPoints;
    s.heightPointMode = scoring.heightPointMode;
    s.heightPoints = scoring.heightPoints;
    s.windowsStartAtFloor = generator.WindowsStartAtFloor;
    s.windowMode = generator.WindowMode;
    s.noWindowsInMulticolor = generator.NoWindowsInMulticolor;
    s.joinedBounceAbove = client.JoinedBounceAbove;
    s.joinedBounceBelow = client.JoinedBounceBelow;
    s.cyclePresets = production.CyclePresets;
    s.randomizePresets = production.RandomizePresets;
    s.socketCount = socketCount;
    return s;
}

rules::Settings SceneRulesSettings() {
    const EditorValues& values = EditorValues::Instance();
    SolverServer server;
    values.ApplyOverrides(&server);
    HighScoreManager scoring;
    scoring.heightPoints = HeightPointCurve();
    values.ApplyOverrides(&scoring);
    BuildingGenerator production;
    values.ApplyOverrides(&production);
    // Every theme's generator keeps the class's window rule; the overrides reach all of them alike.
    BlockGenerator generator;
    values.ApplyOverrides(&generator);
    SolverClient client;
    values.ApplyOverrides(&client);
    return RulesSettingsFrom(server, scoring, production, generator, client, kProductionSocketCount);
}

PresetSource ScenePresetSource() {
    BuildingGenerator production;
    production.PresetFiles = StandardPresetFiles();
    EditorValues::Instance().ApplyOverrides(&production);
    PresetSource source;
    const std::string& overrideFile = LaunchOptions::Get().presetFile;
    if (!overrideFile.empty()) {
        source.files = {overrideFile};
        source.fromDisk = true;
        return source;
    }
    source.files = production.PresetFiles;
    source.index = production.PresetFileIndex;
    source.useRandomFile = production.UseRandomPresetFile;
    return source;
}

}  // namespace hr
