// The board grid: creation of the board and its fields, board-wide queries and the active-field switch.
#include "board/GridManager.h"

#include <algorithm>
#include <string>

#include "board/GroundField.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Log.h"
#include "production/ThemeSelector.h"
#include "records/PersistenceManager.h"
#include "tutorial/TutorialManager.h"

namespace hr {

GridManager* GridManager::Instance = nullptr;

void GridManager::Awake() {
    Instance = this;
    CreateBoard();
    std::vector<GroundField*> grounds = CreateGridGrounds();
    // The theme selector is usually created after the board and then fetches the fields itself.
    if (ThemeSelector* selector = themeSelector ? themeSelector.Get() : ThemeSelector::Instance)
        selector->Init(grounds);
    PersistenceManager::Instance->SetGrounds(grounds);
}

void GridManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GridManager::CreateBoard() {
    GameObject* board = nullptr;
    if (BoardTemplate) board = scene().Instantiate(BoardTemplate, glm::vec3(0.0f));
    if (!board) {
        Debug::LogWarning("GridManager: no board template, using an empty board object");
        board = scene().CreateObject("GameBoard");
    }
    board->SetParent(gameObject(), true);
    board->SetName("GameBoard");
    board->SetActive(true);
    _boardObject.Reset(board);
}

std::vector<GroundField*> GridManager::CreateGridGrounds() {
    std::vector<GroundField*> list;
    std::vector<Ref<GroundField>> refs;
    for (int r = 0; r < GridLength; ++r) {
        for (int c = 0; c < GridWidth; ++c) {
            GameObject* object =
                GroundTemplate
                    ? scene().Instantiate(GroundTemplate, glm::vec3(GroundSize * r, 0.0f, GroundSize * c))
                    : nullptr;
            if (!object) object = scene().CreateObject("Ground");
            object->SetName("Ground_" + std::to_string(GridWidth * r + c + 1));
            object->SetParent(_boardObject.Get(), true);
            object->SetPosition(glm::vec3(GroundSize * r, 0.0f, GroundSize * c));
            GroundField* field = object->GetComponent<GroundField>();
            if (!field) {
                Debug::LogError("GridManager: the ground template carries no GroundField");
                field = object->AddComponent<GroundField>();
            }
            _groundComps[r][c].Reset(field);
            list.push_back(field);
            refs.emplace_back(field);
        }
    }
    for (int r = 0; r < GridLength; ++r) {
        for (int c = 0; c < GridWidth; ++c) {
            std::array<Ref<GroundField>, 4> neighbours;
            if (r > 0) neighbours[0] = _groundComps[r - 1][c];
            if (r < GridLength - 1) neighbours[1] = _groundComps[r + 1][c];
            if (c > 0) neighbours[2] = _groundComps[r][c - 1];
            if (c < GridWidth - 1) neighbours[3] = _groundComps[r][c + 1];
            if (GroundField* field = _groundComps[r][c].Get())
                field->Setup(GridWidth * r + c + 1, r, c, neighbours, refs);
        }
    }
    return list;
}

void GridManager::Reset() {
    for (int r = 0; r < GridLength; ++r)
        for (int c = 0; c < GridWidth; ++c)
            if (GroundField* field = _groundComps[r][c].Get()) field->RemoveBuilding(false);
    // A tutorial level switches on only its own fields; a standard game uses every field.
    if (GameState::Instance->GameMode == GameMode::Tutorial) {
        SetActiveFields(TutorialManager::Instance->GetActiveGridFields());
    } else {
        SetActiveFields(std::nullopt);
    }
}

void GridManager::SetActiveFields(const std::optional<std::vector<GridPosition>>& activeGridFields) {
    if (!activeGridFields) {
        for (GroundField* field : GetGroundFields()) field->SetActive(true);
        return;
    }
    for (GroundField* field : GetGroundFields()) field->SetActive(false);
    for (const GridPosition& position : *activeGridFields) {
        if (!IsOnBoard(position.Row, position.Column)) {
            Debug::LogWarning("GridManager: active field (" + std::to_string(position.Row) + ", " +
                              std::to_string(position.Column) + ") lies off the board, skipped");
            continue;
        }
        if (GroundField* field = _groundComps[position.Row][position.Column].Get()) field->SetActive(true);
    }
}

bool GridManager::DoAllGridsHaveBuildings() const {
    for (int r = 0; r < GridLength; ++r)
        for (int c = 0; c < GridWidth; ++c) {
            GroundField* field = _groundComps[r][c].Get();
            if (!field || !field->HasBuilding()) return false;
        }
    return true;
}

int GridManager::GetMaxBuildingHeight() const {
    int maxHeight = 0;
    for (GroundField* field : GetGroundFields()) maxHeight = std::max(maxHeight, field->GetBuildingHeight());
    return maxHeight;
}

GroundField* GridManager::GetGroundField(int row, int column) const {
    if (!IsOnBoard(row, column)) {
        Debug::LogWarning("GridManager: no ground field at (" + std::to_string(row) + ", " +
                          std::to_string(column) + "), off the board");
        return nullptr;
    }
    return _groundComps[row][column].Get();
}

std::vector<GroundField*> GridManager::GetGroundFields() const {
    std::vector<GroundField*> out;
    out.reserve(GridLength * GridWidth);
    for (int r = 0; r < GridLength; ++r)
        for (int c = 0; c < GridWidth; ++c)
            if (GroundField* field = _groundComps[r][c].Get()) out.push_back(field);
    return out;
}

GridDirection GridManager::FindDirection(int fromRow, int fromColumn, int toRow, int toColumn) {
    if (toRow > fromRow && toColumn == fromColumn) return GridDirection::XPos;
    if (toRow < fromRow && toColumn == fromColumn) return GridDirection::XNeg;
    if (toRow != fromRow) return GridDirection::None;
    if (toColumn > fromColumn) return GridDirection::ZPos;
    if (toColumn < fromColumn) return GridDirection::ZNeg;
    return GridDirection::None;
}

float GridManager::FindGridAngle(int fromRow, int fromColumn, int toRow, int toColumn) {
    if (toRow > fromRow && toColumn == fromColumn) return 90.0f;
    if (toRow < fromRow && toColumn == fromColumn) return 270.0f;
    if (toRow == fromRow && toColumn < fromColumn) return 180.0f;
    return 0.0f;
}

}  // namespace hr
