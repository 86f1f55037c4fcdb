// One board cell: holds at most one building, shows hover and preselection highlights and performs
// the player's build action.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"

namespace hr {

class BaseLogic;
class BracketLogic;

class GroundField : public Component {
public:
    Ref<MeshRenderer> preselectorRenderer;
    Ref<MeshRenderer> VisualsRenderer;
    int Id = 0;
    int Row = 0;
    int Column = 0;
    // Slots: row - 1, row + 1, column - 1, column + 1; none off the board. The solver relies on this order.
    std::array<Ref<GroundField>, 4> NeighbourGrounds;
    std::string BuildingDescriptor;

    void Awake() override;

    bool HasBuilding() const { return static_cast<bool>(_buildingBase); }
    void Setup(int id, int row, int column, const std::array<Ref<GroundField>, 4>& neighbourGrounds,
               const std::vector<Ref<GroundField>>& allGrounds);
    void SetTheme(MaterialPtr visualsMaterial, MaterialPtr selectedMaterial, MaterialPtr preselectMaterial);
    void Reset();
    void SetActive(bool active);
    BracketLogic* GetBracket(BlockColor color) const;
    BaseLogic* GetBase() const { return _buildingBase.Get(); }
    void Select();
    void Deselect();
    void PreDeselect(int ignoreId);
    bool Build();
    // Places the front piece here at once, whatever the double-tap option says (replays).
    bool BuildNow();
    void PlaceBuilding(BaseLogic* buildingBase, bool wasPreset);
    void RemoveBuilding(bool wasBombed);
    int GetBuildingHeight() const;

    bool IsSelected() const { return _isSelected; }
    bool IsFieldActive() const { return _fieldActive; }
    BoxCollider* GetCollider() const { return _collider.Get(); }

private:
    MaterialPtr _visualsMaterial;
    MaterialPtr _selectedMaterial;
    std::vector<Ref<GroundField>> _allGrounds;
    Ref<BaseLogic> _buildingBase;
    Ref<BoxCollider> _collider;
    bool _isSelected = false;
    bool _fieldActive = true;
};

}  // namespace hr
