// The production line: the sockets of waiting pieces, where pieces come from (preset file, random
// buildings, granted smart bombs), the board's starting buildings or the restored saved game, and the
// show and hide of the line's visuals.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Scene.h"
#include "production/BuildingPreset.h"

namespace hr {

class BaseLogic;
class BracketLogic;
class GridManager;

class BuildingGenerator : public Component {
public:
    static BuildingGenerator* Instance;
    // The show delay's clock.
    static float _timeSinceLoad;

    bool CyclePresets = true;
    bool RandomizePresets = true;
    bool UseRandomPresetFile = false;
    int PresetFileIndex = 1;
    // Asset names of the standard preset files ("presets/…"); --preset-file replaces them all.
    std::vector<std::string> PresetFiles;
    // Index 0 is the front (next piece), the last index the back.
    std::vector<Ref<GameObject>> ProductionSockets;
    std::vector<Ref<GameObject>> ProductionLines;
    Ref<hr::GridManager> GridManager;
    Template BaseTemplate;
    Template BracketTemplate;
    // Building heights at which a roof reaches stages 1..6; a roof with no production line beside it
    // takes these.
    static constexpr int DefaultRoofAt[6] = {3, 4, 5, 7, 9, 11};
    int Roof1At = DefaultRoofAt[0], Roof2At = DefaultRoofAt[1], Roof3At = DefaultRoofAt[2],
        Roof4At = DefaultRoofAt[3], Roof5At = DefaultRoofAt[4], Roof6At = DefaultRoofAt[5];
    bool DoCreateBomb = false;
    // Set by the daily city and the replays: this asset is the preset file of standard games, whatever
    // --preset-file and PresetFileIndex say.
    std::string ForcedPresetAsset;
    // Undo: the line's pieces go, then come back as they were with the preset order and position.
    void ClearLine();
    void RestoreLine(const std::vector<BuildingPreset>& line, std::vector<BuildingPreset> sequence,
                     int cursor, bool doCreateBomb);
    // The preset order and position and a pending bomb, as a saved game's continuation gives them.
    void RestoreSequence(std::vector<BuildingPreset> sequence, int cursor, bool doCreateBomb);
    // The preset file of the last standard set-up, by name, and its text.
    const std::string& UsedPresetName() const { return _usedPresetName; }
    const std::string& UsedPresetText() const { return _usedPresetText; }
    // A saved game was marked valid but its strings failed the check, so the board came from the
    // preset file; its points must not be carried over either.
    bool SavedGameDropped() const { return _savedGameDropped; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    // samePieces: the board and line come back as the last set-up made them (the title's theme
    // preview), and the game's random stream is left where it was.
    void Reset(bool samePieces = false);
    // The front piece; the caller owns it from now on. The line shifts and a new back piece is made.
    GameObject* GetNextItem();
    std::vector<GameObject*> GetAllItemsOnProductionLine() const;
    void Show(bool doDelay);
    void Hide();
    // False (with a log line) when the preset names no field of the board.
    bool PlaceBuildingPresetOnBoard(BuildingPreset& buildingPreset);
    std::vector<BuildingPreset> ReadProductionPresetFile();
    static std::vector<BuildingPreset> StringToPresets(const std::string& presetsString);
    bool NextItemIsBomb() const;

    GameObject* CreateNextBuilding();
    GameObject* CreatePresetItem(BuildingPreset& preset);
    void RandomResortPresets();
    BaseLogic* CreatePresetBuilding(BuildingPreset& preset);
    GameObject* CreateRandomBuilding(int minBrackets, int maxBrackets, int minBlocks, int maxBlocks);
    BaseLogic* CreateBuildingBase();
    BracketLogic* CreateRandomBracket(const std::vector<BlockColor>& possibleColors, int minBlocks,
                                      int maxBlocks);
    BracketLogic* CreateBuildingBracket(BlockColor color, int blocksCount);
    GameObject* CreateBomb();

    // The roof stage heights as one array (stage 1 first), for the roof logic.
    std::vector<int> RoofStageHeights() const;
    const std::vector<BuildingPreset>& BuildingPresets() const { return _buildingPresets; }
    int PresetCursor() const { return _presetCursor; }

    // One line of the preset format per piece, front first: a bomb is "X;", a building its brackets.
    std::vector<std::string> ProductionLinesAsText() const;
    // A building's brackets bottom first, with its field's row and column (from 1) when it has one.
    static std::string BuildingLine(const BaseLogic* building, bool withField);
    // Every building on the board with its field, fields in id order: the saved board string's lines,
    // as the rules core holds them.
    static std::vector<std::string> BoardLines();
    // The same read from the scene's buildings, to check the two agree.
    static std::vector<std::string> SceneBoardLines();

private:
    void PutOnSocket(GameObject* piece, int socketIndex, bool takeSocketRotation);
    void FillSockets(std::vector<BuildingPreset>* savedProduction);
    void SetDoSmartBomb();
    GameMode CurrentGameMode() const;
    std::string TutorialPresetText() const;
    std::string ReadPresetFileText(int index) const;
    Routine InitialGrowDelay();
    Routine ShowDelayed();

    int _presetCursor = 0;
    // Where the random stream stood when the last set-up began.
    std::uint64_t _setUpSeed = 0;
    std::uint64_t _setUpDraws = 0;
    std::vector<Ref<GameObject>> _productionBuildings;
    std::vector<BuildingPreset> _buildingPresets;
    bool _savedGameDropped = false;
    std::string _usedPresetName;
    std::string _usedPresetText;
};

}  // namespace hr
