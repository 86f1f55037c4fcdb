// Preview of the next placement on the rules core.
#include "input/MovePreview.h"

#include "board/GridManager.h"
#include "board/GroundField.h"
#include "buildings/BaseLogic.h"
#include "buildings/BlockLogic.h"
#include "buildings/BracketLogic.h"
#include "gui/GameState.h"
#include "input/InputCommon.h"
#include "platform/GameObject.h"
#include "platform/Renderers.h"
#include "production/BuildingGenerator.h"
#include "records/HighScoreManager.h"
#include "rules/Game.h"
#include "solver/SolverServer.h"

namespace hr {

MovePreview* MovePreview::Instance = nullptr;

namespace {
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}
}  // namespace

void MovePreview::Awake() {
    Instance = this;
}

void MovePreview::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

GroundField* MovePreview::Target() const {
    GameState* state = GameState::Instance;
    if (state->Pause || state->Daily || !state->IsPreviewOptionOn() ||
        state->GameMode != GameMode::Standard || !state->HasGameStateToPersist())
        return nullptr;
    SolverServer* server = SolverServer::Instance;
    if (server->IsSolving() || server->DoSmartBomb || server->IsGameOver()) return nullptr;
    for (const Ref<InputCommon>& ref : inputs)
        if (InputCommon* input = ref.Get(); input && input->IsEnabled())
            if (GroundField* field = input->SelectedGround(); field && !field->HasBuilding()) return field;
    // A field preselected for double tap keeps its preview while the pointer is elsewhere.
    for (GroundField* field : GridManager::Instance->GetGroundFields())
        if (field && field->IsSelected() && !field->HasBuilding()) return field;
    return nullptr;
}

bool MovePreview::Compute(int row, int column, int& points, std::vector<BlockLogic*>* glowing) const {
    BuildingGenerator* production = BuildingGenerator::Instance;
    HighScoreManager* scoring = HighScoreManager::Instance;
    std::vector<std::string> boardLines = BuildingGenerator::BoardLines();
    // A game of its own with its own random source: nothing here draws from the game's.
    rules::Game copy;
    copy.Configure(settings);
    copy.RestoreGame({}, rules::ReadPresetDocument(Joined(boardLines)),
                     rules::ReadPresetDocument(Joined(production->ProductionLinesAsText())),
                     scoring->GetCurrentPoints(), scoring->GetIntervalPoints());
    const rules::MoveResult& result = copy.Preview(rules::FieldIndex(row, column));
    if (!result.valid) return false;
    points = result.pointsGained;
    if (!glowing || result.roundCount == 0) return true;
    // The first round's merges are the ones the front piece takes part in.
    for (const rules::BracketEvent& e : result.rounds[0].merges) {
        if (e.field == result.placedField || e.field < 0) continue;
        GroundField* field =
            GridManager::Instance->GetGroundField(e.field / rules::kColumns, e.field % rules::kColumns);
        BaseLogic* base = field ? field->GetBase() : nullptr;
        if (!base || e.level < 0 || e.level >= static_cast<int>(base->GetBrackets().size())) continue;
        if (BracketLogic* bracket = base->GetBrackets()[static_cast<size_t>(e.level)].Get())
            for (const Ref<BlockLogic>& block : bracket->GetBlocks())
                if (block) glowing->push_back(block.Get());
    }
    return true;
}

void MovePreview::SetGlow(bool on) {
    if (!on) {
        for (auto& [renderer, material] : _lit)
            if (MeshRenderer* r = renderer.Get()) r->material = material;
        _lit.clear();
        return;
    }
    // The block keeps its colour and gains a glow of it; the lit copy of a material is made once.
    for (const Ref<BlockLogic>& block : _glowing) {
        BlockLogic* b = block.Get();
        if (!b) continue;
        for (MeshRenderer* r : b->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
            if (!r->material) continue;
            MaterialPtr& lit = _litMaterials[r->material.get()];
            if (!lit) {
                lit = std::make_shared<Material>(*r->material);
                lit->emissive += glm::vec3(r->material->color) * GlowStrength;
            }
            _lit.emplace_back(Ref<MeshRenderer>(r), r->material);
            r->material = lit;
        }
    }
}

void MovePreview::Clear() {
    SetGlow(false);
    _glowing.clear();
    _field = -1;
    _points = 0;
    _boardKey.clear();
    if (WorldText* text = pointsText.Get()) text->visible = false;
}

void MovePreview::Update(float /*dt*/) {
    GroundField* field = Target();
    if (!field) {
        if (_field >= 0) Clear();
        return;
    }
    // Worked out again only when the field, the board or the line changed.
    std::string key = std::to_string(field->Id) + "|";
    key += Joined(BuildingGenerator::Instance->ProductionLinesAsText());
    key += Joined(BuildingGenerator::BoardLines());
    if (key == _boardKey) return;
    Clear();
    std::vector<BlockLogic*> glowing;
    int points = 0;
    if (!Compute(field->Row, field->Column, points, &glowing)) return;
    _boardKey = key;
    _field = field->Id;
    _points = points;
    for (BlockLogic* b : glowing) _glowing.emplace_back(b);
    SetGlow(true);
    if (WorldText* text = pointsText.Get()) {
        // A move that gains nothing says nothing: "+0" over the field read like a fault.
        text->text = "+" + std::to_string(points);
        text->visible = points > 0;
        text->gameObject()->SetPosition(field->gameObject()->GetPosition() +
                                        glm::vec3(0.0f, textHeight, 0.0f));
    }
}

}  // namespace hr
