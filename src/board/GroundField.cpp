// A ground field: highlights, preselection, the build action and the building standing on it.
#include "board/GroundField.h"

#include "buildings/BaseLogic.h"
#include "debug/DebugManager.h"
#include "gui/GameState.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/BuildingGenerator.h"

namespace hr {

void GroundField::Awake() {
    if (preselectorRenderer) preselectorRenderer->visible = false;
    _collider.Reset(gameObject()->GetComponentInChildren<BoxCollider>(true));
}

void GroundField::Setup(int id, int row, int column, const std::array<Ref<GroundField>, 4>& neighbourGrounds,
                        const std::vector<Ref<GroundField>>& allGrounds) {
    Id = id;
    Row = row;
    Column = column;
    NeighbourGrounds = neighbourGrounds;
    _allGrounds = allGrounds;
}

void GroundField::SetTheme(MaterialPtr visualsMaterial, MaterialPtr selectedMaterial,
                           MaterialPtr preselectMaterial) {
    if (preselectorRenderer) preselectorRenderer->material = preselectMaterial;
    if (VisualsRenderer) VisualsRenderer->material = visualsMaterial;
    _visualsMaterial = std::move(visualsMaterial);
    _selectedMaterial = std::move(selectedMaterial);
}

void GroundField::Reset() {
    RemoveBuilding(false);
}

void GroundField::SetActive(bool active) {
    _fieldActive = active;
    if (_collider) _collider->colliderEnabled = active;
    if (VisualsRenderer) VisualsRenderer->visible = active;
}

BracketLogic* GroundField::GetBracket(BlockColor color) const {
    BaseLogic* building = _buildingBase.Get();
    return building ? building->GetBracket(color) : nullptr;
}

void GroundField::Select() {
    if (VisualsRenderer) VisualsRenderer->material = _selectedMaterial;
}

void GroundField::Deselect() {
    if (VisualsRenderer) VisualsRenderer->material = _visualsMaterial;
}

void GroundField::PreDeselect(int ignoreId) {
    if (ignoreId == Id) return;
    if (preselectorRenderer) preselectorRenderer->visible = false;
    _isSelected = false;
}

bool GroundField::Build() {
    if (GameState::Instance->IsDoubleTapInputOn()) {
        if (!_isSelected) {
            _isSelected = true;
            if (preselectorRenderer) preselectorRenderer->visible = true;
            for (const Ref<GroundField>& field : _allGrounds)
                if (field) field->PreDeselect(Id);
            return false;
        }
        _isSelected = false;
        if (preselectorRenderer) preselectorRenderer->visible = false;
    }
    return BuildNow();
}

bool GroundField::BuildNow() {
    // With the production line gone no piece is offered: the tap builds nothing and says so.
    GameObject* item = BuildingGenerator::Instance ? BuildingGenerator::Instance->GetNextItem() : nullptr;
    BaseLogic* building = item ? item->GetComponent<BaseLogic>() : nullptr;
    if (!building) {
        // Reporting a build here would start the solver on a move that never happened.
        Debug::LogWarning("GroundField " + std::to_string(Id) + ": the production line offered no building");
        if (item) scene().Destroy(item);
        return false;
    }

    if (DebugManager::GhostBlockDebug()) {
        BuildingDescriptor = building->ToString();
        Debug::Log("BUILD \t" + BuildingDescriptor);
    }
    PlaceBuilding(building, false);
    return true;
}

void GroundField::PlaceBuilding(BaseLogic* buildingBase, bool wasPreset) {
    if (!buildingBase) return;
    // Placing the building that already stands here must not destroy it.
    if (_buildingBase.Get() != buildingBase) RemoveBuilding(false);
    _buildingBase.Reset(buildingBase);
    GameObject* object = buildingBase->gameObject();
    object->SetName(object->GetName() + "_" + std::to_string(Id));
    buildingBase->OnPlacementSetup(this, wasPreset);
}

void GroundField::RemoveBuilding(bool wasBombed) {
    if (BaseLogic* building = _buildingBase.Get(); building && !wasBombed)
        scene().Destroy(building->gameObject());
    _buildingBase.Reset();
}

int GroundField::GetBuildingHeight() const {
    BaseLogic* building = _buildingBase.Get();
    return building ? building->GetBuildingHeight() : 0;
}

}  // namespace hr
