// Production line: presets, random pieces, bombs, the starting board and the restored saved game.
#include "production/BuildingGenerator.h"

#include <algorithm>
#include <stdexcept>

#include "board/BoardGrowHandler.h"
#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BracketLogic.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/TextAssets.h"
#include "production/BlockGenerator.h"
#include "production/LineSlide.h"
#include "records/HighScoreManager.h"
#include "records/PersistenceManager.h"
#include "records/ReplayRecorder.h"
#include "rules/Production.h"
#include "rules/Random.h"
#include "solver/SolverServer.h"
#include "tutorial/TutorialManager.h"

namespace hr {

BuildingGenerator* BuildingGenerator::Instance = nullptr;
float BuildingGenerator::_timeSinceLoad = 0.0f;

HR_EDITOR_VALUES(BuildingGenerator) {
    v.Field("CyclePresets", &BuildingGenerator::CyclePresets,
            "after the last preset, start again at the first");
    v.Field("RandomizePresets", &BuildingGenerator::RandomizePresets,
            "shuffle the presets at start and at every wrap");
    v.Field("UseRandomPresetFile", &BuildingGenerator::UseRandomPresetFile,
            "in a standard game, pick the preset file at random");
    v.Field("PresetFileIndex", &BuildingGenerator::PresetFileIndex,
            "index of the preset file of standard games");
    v.Field("Roof1At", &BuildingGenerator::Roof1At, "building height at which a roof reaches stage 1");
    v.Field("Roof2At", &BuildingGenerator::Roof2At, "building height at which a roof reaches stage 2");
    v.Field("Roof3At", &BuildingGenerator::Roof3At, "building height at which a roof reaches stage 3");
    v.Field("Roof4At", &BuildingGenerator::Roof4At, "building height at which a roof reaches stage 4");
    v.Field("Roof5At", &BuildingGenerator::Roof5At, "building height at which a roof reaches stage 5");
    v.Field("Roof6At", &BuildingGenerator::Roof6At, "building height at which a roof reaches stage 6");
}

namespace {
constexpr float kInitialGrowDelay = 1.2f;
constexpr float kShowDelay = 0.5f;
}  // namespace

void BuildingGenerator::Awake() {
    Instance = this;
}

void BuildingGenerator::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BuildingGenerator::Start() {
    Hide();
    Init();
    BoardGrowHandler::Instance->CollapseBoard();
    StartRoutine(InitialGrowDelay());
}

Routine BuildingGenerator::InitialGrowDelay() {
    float elapsed = 0.0f;
    while (true) {
        elapsed += scene().DeltaTime();
        if (elapsed >= kInitialGrowDelay) break;
        co_await NextFrame();
    }
    BoardGrowHandler::Instance->GrowBoard();
}

std::string BuildingGenerator::TutorialPresetText() const {
    return TutorialManager::Instance->GetBuildingPresetFile();
}

GameMode BuildingGenerator::CurrentGameMode() const {
    return GameState::Instance->GameMode;
}

void BuildingGenerator::Init() {
    _setUpSeed = Random::CurrentSeed();
    _setUpDraws = Random::Draws();
    PersistenceManager* persistence = PersistenceManager::Instance;
    bool mayRestore = CurrentGameMode() != GameMode::Tutorial && persistence->HasValidSavedGame();

    bool recorded = CurrentGameMode() != GameMode::Tutorial;
    if (recorded) ReplayRecorder::Instance->BeforeSetUp();
    _presetCursor = 0;
    DoCreateBomb = false;
    _productionBuildings.clear();
    _buildingPresets = ReadProductionPresetFile();

    bool restore = false;
    std::vector<BuildingPreset> savedBoard;
    std::vector<BuildingPreset> savedProduction;
    if (mayRestore) {
        try {
            std::string boardString = persistence->GetSavedGameBoardString();
            bool boardValid = PersistenceManager::IsValidPresetsString(boardString);
            if (boardValid) {
                Debug::Log("Persistence board string was validated.");
                savedBoard = StringToPresets(boardString);
            } else {
                Debug::Log("Persistence board string was invalid.");
                Debug::Log(Printable(boardString));
            }
            std::string productionString = persistence->GetSavedProductionString();
            bool productionValid = PersistenceManager::IsValidPresetsString(productionString);
            if (productionValid) {
                Debug::Log("Persistence production string was validated.");
                savedProduction = StringToPresets(productionString);
            } else {
                Debug::Log("Persistence production string was invalid.");
                Debug::Log(Printable(productionString));
            }
            restore = boardValid && productionValid;
        } catch (...) {
            Debug::Log("Generator exception: Persistence failed.");
            restore = false;
        }
    }
    _savedGameDropped = mayRestore && !restore;
    if (_savedGameDropped) HighScoreManager::Instance->ResetYourCurrentPoints();
    // The scoring takes a standard game's points back at start; a daily city opens later, on its own keys.
    if (restore && GameState::Instance->Daily)
        HighScoreManager::Instance->SetSavedPoints(persistence->GetSavedCurrentPoints(),
                                                   persistence->GetSavedIntervalPoints());

    // The leading placed lines are the opening board; a line naming no field joins the sequence instead.
    std::vector<BuildingPreset> sequence;
    size_t first = 0;
    for (; first < _buildingPresets.size() && _buildingPresets[first].DoPlace; ++first) {
        BuildingPreset& preset = _buildingPresets[first];
        bool onBoard = hr::GridManager::IsOnBoard(preset.GridX - 1, preset.GridY - 1);
        if (!onBoard || preset.isSmartBomb) {
            // A bomb cannot stand on a field: an empty building would block it for the whole game.
            Debug::LogWarning("Preset " + std::to_string(first + 1) + " (row " +
                              std::to_string(preset.GridX) + ", column " + std::to_string(preset.GridY) +
                              ") " +
                              (preset.isSmartBomb ? "is a smart bomb" : "names no field of the board") +
                              "; it is produced on the line instead");
            preset.DoPlace = false;
            sequence.push_back(std::move(preset));
        } else if (!restore) {
            PlaceBuildingPresetOnBoard(preset);
        }
    }
    for (size_t i = first; i < _buildingPresets.size(); ++i)
        sequence.push_back(std::move(_buildingPresets[i]));
    _buildingPresets = std::move(sequence);

    if (restore)
        for (BuildingPreset& preset : savedBoard) PlaceBuildingPresetOnBoard(preset);

    if (CurrentGameMode() != GameMode::Tutorial && RandomizePresets) RandomResortPresets();

    FillSockets(restore ? &savedProduction : nullptr);
    SetDoSmartBomb();
    if (recorded) ReplayRecorder::Instance->AfterSetUp(restore);
}

void BuildingGenerator::FillSockets(std::vector<BuildingPreset>* savedProduction) {
    for (size_t i = 0; i < ProductionSockets.size(); ++i) {
        GameObject* piece = nullptr;
        if (savedProduction && i < savedProduction->size()) {
            piece = CreatePresetItem((*savedProduction)[i]);
        } else {
            // A saved line shorter than the line gets new pieces for the missing sockets.
            if (savedProduction && i == savedProduction->size())
                Debug::LogWarning("Saved production line has " + std::to_string(savedProduction->size()) +
                                  " pieces for " + std::to_string(ProductionSockets.size()) +
                                  " sockets; the rest are new");
            piece = CreateNextBuilding();
        }
        _productionBuildings.emplace_back(piece);
        PutOnSocket(piece, static_cast<int>(i), true);
    }
}

void BuildingGenerator::PutOnSocket(GameObject* piece, int socketIndex, bool takeSocketRotation) {
    GameObject* socket = ProductionSockets[static_cast<size_t>(socketIndex)].Get();
    if (!piece || !socket) return;
    piece->SetParent(socket, true);
    piece->localPosition = glm::vec3(0.0f);
    piece->localScale = glm::vec3(1.0f);
    if (takeSocketRotation) piece->SetRotation(socket->GetRotation());
}

void BuildingGenerator::SetDoSmartBomb() {
    SolverServer::Instance->DoSmartBomb = NextItemIsBomb();
}

void BuildingGenerator::ClearLine() {
    for (const Ref<GameObject>& piece : _productionBuildings)
        if (GameObject* object = piece.Get()) scene().Destroy(object);
    _productionBuildings.clear();
}

void BuildingGenerator::RestoreLine(const std::vector<BuildingPreset>& line,
                                    std::vector<BuildingPreset> sequence, int cursor, bool doCreateBomb) {
    ClearLine();
    RestoreSequence(std::move(sequence), cursor, doCreateBomb);
    std::vector<BuildingPreset> pieces = line;
    FillSockets(&pieces);
    SetDoSmartBomb();
}

void BuildingGenerator::RestoreSequence(std::vector<BuildingPreset> sequence, int cursor, bool doCreateBomb) {
    _buildingPresets = std::move(sequence);
    _presetCursor = cursor;
    DoCreateBomb = doCreateBomb;
}

void BuildingGenerator::Reset(bool samePieces) {
    for (const Ref<GameObject>& piece : _productionBuildings)
        if (GameObject* object = piece.Get()) scene().Destroy(object);
    _productionBuildings.clear();
    if (!samePieces) {
        Init();
        return;
    }
    const std::uint64_t seed = Random::CurrentSeed(), draws = Random::Draws();
    Random::Restore(_setUpSeed, _setUpDraws);
    Init();
    Random::Restore(seed, draws);
}

std::string BuildingGenerator::ReadPresetFileText(int index) const {
    const std::string& overrideFile = LaunchOptions::Get().presetFile;
    if (!overrideFile.empty()) return TextAssets::ReadFile(overrideFile).value_or("");
    if (index < 0 || index >= static_cast<int>(PresetFiles.size())) return {};
    return TextAssets::Read(PresetFiles[static_cast<size_t>(index)]).value_or("");
}

std::vector<BuildingPreset> BuildingGenerator::ReadProductionPresetFile() {
    const std::string& overrideFile = LaunchOptions::Get().presetFile;
    int fileCount = overrideFile.empty() ? static_cast<int>(PresetFiles.size()) : 1;

    if (PersistenceManager::Instance->validateResourceFiles) {
        bool allValid = true;
        for (int i = 0; i < fileCount; ++i) {
            if (!PersistenceManager::IsValidPresetsString(ReadPresetFileText(i))) {
                Debug::Log("Resource Error: Preset file invalid: " +
                           (overrideFile.empty() ? PresetFiles[static_cast<size_t>(i)] : overrideFile));
                allValid = false;
            }
        }
        if (allValid) Debug::Log("All preset files are valid");
    }

    if (CurrentGameMode() == GameMode::Tutorial) return StringToPresets(TutorialPresetText());

    auto used = [this](std::string name, std::string text) {
        _usedPresetName = std::move(name);
        _usedPresetText = std::move(text);
        return StringToPresets(_usedPresetText);
    };
    if (!ForcedPresetAsset.empty())
        return used(ForcedPresetAsset, TextAssets::Read(ForcedPresetAsset).value_or(""));
    if (!overrideFile.empty()) return used(overrideFile, ReadPresetFileText(0));
    if (UseRandomPresetFile && fileCount > 0) PresetFileIndex = Random::Range(0, fileCount - 1);
    if (fileCount == 0) {
        Debug::LogWarning("BuildingGenerator: no preset files, every piece is random");
        return used("-", "");
    }
    if (PresetFileIndex < 0 || PresetFileIndex >= fileCount) {
        Debug::LogWarning("BuildingGenerator: PresetFileIndex " + std::to_string(PresetFileIndex) +
                          " is outside the " + std::to_string(fileCount) + " preset files; using the first");
        PresetFileIndex = 0;
    }
    return used(PresetFiles[static_cast<size_t>(PresetFileIndex)], ReadPresetFileText(PresetFileIndex));
}

std::vector<BuildingPreset> BuildingGenerator::StringToPresets(const std::string& presetsString) {
    return BuildingPreset::ReadDocument(presetsString);
}

void BuildingGenerator::RandomResortPresets() {
    // The rules' shuffle decides the order; the presets follow it.
    std::vector<int> order(_buildingPresets.size()), scratch;
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    rules::ShuffleOrder(order, scratch, Random::Shared());
    std::vector<BuildingPreset> shuffled;
    shuffled.reserve(_buildingPresets.size());
    for (int index : order) shuffled.push_back(std::move(_buildingPresets[static_cast<size_t>(index)]));
    _buildingPresets = std::move(shuffled);
}

GameObject* BuildingGenerator::CreateNextBuilding() {
    if (_presetCursor < static_cast<int>(_buildingPresets.size())) {
        GameObject* piece = CreatePresetItem(_buildingPresets[static_cast<size_t>(_presetCursor)]);
        ++_presetCursor;
        if (_presetCursor >= static_cast<int>(_buildingPresets.size()) && CyclePresets) {
            _presetCursor = 0;
            if (RandomizePresets) RandomResortPresets();
        }
        return piece;
    }
    return CreateRandomBuilding(1, 3, 1, 2);
}

GameObject* BuildingGenerator::CreatePresetItem(BuildingPreset& preset) {
    if (preset.isSmartBomb) return CreateBomb();
    BaseLogic* base = CreatePresetBuilding(preset);
    return base ? base->gameObject() : nullptr;
}

BaseLogic* BuildingGenerator::CreatePresetBuilding(BuildingPreset& preset) {
    BaseLogic* base = CreateBuildingBase();
    if (!base) return nullptr;
    // The rules colour the "?" brackets; the line's other colours stay as written.
    rules::Piece piece;
    rules::MakePresetPiece(preset.ToLine(), Random::Shared(), piece);
    for (const rules::PresetBracket& bracket : piece.brackets)
        if (BracketLogic* created = CreateBuildingBracket(bracket.color, bracket.blockCount))
            base->AddBracket(created);
    return base;
}

GameObject* BuildingGenerator::CreateRandomBuilding(int minBrackets, int maxBrackets, int minBlocks,
                                                    int maxBlocks) {
    BaseLogic* base = CreateBuildingBase();
    if (!base) return nullptr;
    rules::Piece piece;
    rules::MakeRandomPiece(minBrackets, maxBrackets, minBlocks, maxBlocks, Random::Shared(), piece);
    for (const rules::PresetBracket& bracket : piece.brackets)
        if (BracketLogic* created = CreateBuildingBracket(bracket.color, bracket.blockCount))
            base->AddBracket(created);
    return base->gameObject();
}

BracketLogic* BuildingGenerator::CreateRandomBracket(const std::vector<BlockColor>& possibleColors,
                                                     int minBlocks, int maxBlocks) {
    if (possibleColors.empty()) return nullptr;
    const rules::PresetBracket bracket =
        rules::MakeRandomBracket(possibleColors.data(), static_cast<int>(possibleColors.size()), minBlocks,
                                 maxBlocks, Random::Shared());
    return CreateBuildingBracket(bracket.color, bracket.blockCount);
}

BaseLogic* BuildingGenerator::CreateBuildingBase() {
    if (!BaseTemplate) {
        Debug::LogError("BuildingGenerator: no base template");
        return nullptr;
    }
    GameObject* object = scene().Instantiate(BaseTemplate, gameObject()->GetPosition());
    if (!object) return nullptr;
    object->SetName("BuildingBase");
    BaseLogic* base = object->GetComponent<BaseLogic>();
    if (!base) {
        Debug::LogError("BuildingGenerator: the base template carries no BaseLogic");
        scene().Destroy(object);
    }
    return base;
}

BracketLogic* BuildingGenerator::CreateBuildingBracket(BlockColor color, int blocksCount) {
    if (!BracketTemplate) {
        Debug::LogError("BuildingGenerator: no bracket template");
        return nullptr;
    }
    GameObject* object = scene().Instantiate(BracketTemplate, gameObject()->GetPosition());
    if (!object) return nullptr;
    object->SetName(std::string("Bracket_") + ToString(color));
    BracketLogic* bracket = object->GetComponent<BracketLogic>();
    if (!bracket) {
        Debug::LogError("BuildingGenerator: the bracket template carries no BracketLogic");
        scene().Destroy(object);
        return nullptr;
    }
    bracket->OnCreationSetup(color, blocksCount);
    return bracket;
}

GameObject* BuildingGenerator::CreateBomb() {
    return BlockGenerator::Instance->CreateBomb();
}

bool BuildingGenerator::NextItemIsBomb() const {
    if (_productionBuildings.empty()) return false;
    GameObject* front = _productionBuildings.front().Get();
    return front && front->GetName() == "SmartBomb";
}

GameObject* BuildingGenerator::GetNextItem() {
    if (_productionBuildings.empty()) {
        // A line without sockets still hands out pieces, straight from production.
        Debug::LogWarning("BuildingGenerator: the production line has no sockets");
        if (DoCreateBomb) {
            DoCreateBomb = false;
            return CreateBomb();
        }
        return CreateNextBuilding();
    }
    GameObject* kept = _productionBuildings.front().Get();
    size_t last = _productionBuildings.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        _productionBuildings[i] = _productionBuildings[i + 1];
        GameObject* moving = _productionBuildings[i].Get();
        GameObject* from = ProductionSockets[i + 1].Get();
        GameObject* to = ProductionSockets[i].Get();
        glm::vec3 was = moving ? moving->GetPosition() : glm::vec3(0.0f);
        PutOnSocket(moving, static_cast<int>(i), false);
        if (from && to) LineSlide::Glide(moving, was, from->localScale.Get() / to->localScale.Get());
    }
    GameObject* piece = nullptr;
    if (DoCreateBomb) {
        piece = CreateBomb();
        DoCreateBomb = false;
    } else {
        piece = CreateNextBuilding();
    }
    _productionBuildings[last].Reset(piece);
    PutOnSocket(piece, static_cast<int>(last), true);
    LineSlide::GrowIn(piece);
    SetDoSmartBomb();
    if (kept) kept->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return kept;
}

std::vector<GameObject*> BuildingGenerator::GetAllItemsOnProductionLine() const {
    std::vector<GameObject*> items;
    for (const Ref<GameObject>& piece : _productionBuildings) items.push_back(piece.Get());
    return items;
}

bool BuildingGenerator::PlaceBuildingPresetOnBoard(BuildingPreset& buildingPreset) {
    hr::GridManager* grid = GridManager.Get() ? GridManager.Get() : hr::GridManager::Instance;
    int row = buildingPreset.GridX - 1;
    int column = buildingPreset.GridY - 1;
    if (!buildingPreset.DoPlace || buildingPreset.isSmartBomb || !hr::GridManager::IsOnBoard(row, column)) {
        Debug::LogWarning("BuildingGenerator: a board line that is a bomb or names no field (row " +
                          std::to_string(buildingPreset.GridX) + ", column " +
                          std::to_string(buildingPreset.GridY) + "); it is not placed");
        return false;
    }
    GroundField* field = grid ? grid->GetGroundField(row, column) : nullptr;
    if (!field) {
        Debug::LogWarning("BuildingGenerator: no board to place a starting building on");
        return false;
    }
    BaseLogic* base = CreatePresetBuilding(buildingPreset);
    if (!base) return false;
    field->PlaceBuilding(base, true);
    base->PositionBuildingOnGround(true);
    return true;
}

void BuildingGenerator::Hide() {
    for (const Ref<GameObject>& line : ProductionLines)
        if (GameObject* object = line.Get()) object->SetActive(false);
}

void BuildingGenerator::Show(bool doDelay) {
    if (!doDelay) {
        for (const Ref<GameObject>& line : ProductionLines)
            if (GameObject* object = line.Get()) object->SetActive(true);
        return;
    }
    _timeSinceLoad = 0.0f;
    StartRoutine(ShowDelayed());
}

Routine BuildingGenerator::ShowDelayed() {
    while (_timeSinceLoad < kShowDelay) {
        _timeSinceLoad += scene().DeltaTime();
        co_await NextFrame();
    }
    for (const Ref<GameObject>& line : ProductionLines)
        if (GameObject* object = line.Get()) object->SetActive(true);
}

std::vector<int> BuildingGenerator::RoofStageHeights() const {
    return {Roof1At, Roof2At, Roof3At, Roof4At, Roof5At, Roof6At};
}

std::string BuildingGenerator::BuildingLine(const BaseLogic* building, bool withField) {
    std::string line;
    for (const Ref<BracketLogic>& ref : building->GetBrackets()) {
        const BracketLogic* bracket = ref.Get();
        if (!bracket) continue;
        if (!line.empty()) line += ",";
        line += BracketPreset::BracketDataToString(bracket->Color, bracket->BlockCount);
    }
    GroundField* field = building->GetGround();
    if (withField && field)
        line += "," + std::to_string(field->Row + 1) + "," + std::to_string(field->Column + 1);
    return line + ";";
}

std::vector<std::string> BuildingGenerator::BoardLines() {
    // Printed from any scene; only the "Game" scene has a board.
    if (!SolverServer::Instance) return {};
    return SolverServer::Instance->DecidedBoard().Lines();
}

std::vector<std::string> BuildingGenerator::SceneBoardLines() {
    std::vector<std::string> lines;
    if (!hr::GridManager::Instance) return lines;  // as above: asked from any scene
    for (GroundField* field : hr::GridManager::Instance->GetGroundFields())
        if (BaseLogic* base = field ? field->GetBase() : nullptr) lines.push_back(BuildingLine(base, true));
    return lines;
}

std::vector<std::string> BuildingGenerator::ProductionLinesAsText() const {
    std::vector<std::string> lines;
    for (const Ref<GameObject>& ref : _productionBuildings) {
        GameObject* piece = ref.Get();
        if (!piece) continue;
        BaseLogic* base = piece->GetComponent<BaseLogic>();
        lines.push_back(base ? BuildingLine(base, false) : "X;");
    }
    return lines;
}

}  // namespace hr
