// The 5 x 5 board: creates the board object and its ground fields, links neighbours, and answers
// board-wide questions (full board, tallest building, field at a position).
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Scene.h"

namespace hr {

class GroundField;
class ThemeSelector;

class GridManager : public Component {
public:
    static GridManager* Instance;

    static constexpr int GroundSize = 10;
    static constexpr int GridLength = 5;
    static constexpr int GridWidth = 5;

    Template BoardTemplate;
    Template GroundTemplate;
    Ref<ThemeSelector> themeSelector;

    void Awake() override;
    void OnDestroy() override;

    void Reset();
    // None switches every field on; a list switches exactly the listed fields on.
    void SetActiveFields(const std::optional<std::vector<GridPosition>>& activeGridFields);
    bool DoAllGridsHaveBuildings() const;
    int GetMaxBuildingHeight() const;
    // None (with a log line) for a position off the board.
    GroundField* GetGroundField(int row, int column) const;
    void CreateBoard();
    std::vector<GroundField*> CreateGridGrounds();

    static GridDirection FindDirection(int fromRow, int fromColumn, int toRow, int toColumn);
    static float FindGridAngle(int fromRow, int fromColumn, int toRow, int toColumn);

    // All fields in id order (none before creation).
    std::vector<GroundField*> GetGroundFields() const;
    GameObject* GetBoardObject() const { return _boardObject.Get(); }
    static bool IsOnBoard(int row, int column) {
        return row >= 0 && row < GridLength && column >= 0 && column < GridWidth;
    }

private:
    std::array<std::array<Ref<GroundField>, GridWidth>, GridLength> _groundComps;
    Ref<GameObject> _boardObject;
};

}  // namespace hr
