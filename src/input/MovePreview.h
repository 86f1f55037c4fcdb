// The move preview: while the pointer rests on an empty field (or a field is preselected for double
// tap), the brackets the front piece would merge with glow and the points the move would earn float
// above the field. The move is worked out on a copy of the board in the rules core, which draws from
// a random source of its own, so the game's pieces stay as they are. Off in the daily city.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Renderers.h"
#include "rules/Board.h"

namespace hr {

class BlockLogic;
class GroundField;
class InputCommon;
class WorldText;

class MovePreview : public Component {
public:
    static MovePreview* Instance;

    std::vector<Ref<InputCommon>> inputs;  // the pointer variants; the enabled one is asked
    Ref<WorldText> pointsText;             // floats over the previewed field
    rules::Settings settings;              // the rules as the scene plays them
    float textHeight = 9.0f;               // above the field, in world units
    static constexpr float GlowStrength = 0.55f;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The previewed move's points, or none ("-" in the state block).
    bool HasPreview() const { return _field >= 0; }
    int Points() const { return _points; }
    // Works out a placement of the front piece on field (row, column from 0) as the board stands;
    // false when the move is not possible. `glowing` gets the blocks of the brackets it would merge with.
    bool Compute(int row, int column, int& points, std::vector<BlockLogic*>* glowing) const;

private:
    GroundField* Target() const;
    void Clear();
    void SetGlow(bool on);

    int _field = -1;
    int _points = 0;
    std::string _boardKey;
    std::vector<Ref<BlockLogic>> _glowing;
    // Renderers lit for the preview with the material each had, and the lit copies by original.
    std::vector<std::pair<Ref<MeshRenderer>, MaterialPtr>> _lit;
    std::map<const Material*, MaterialPtr> _litMaterials;
};

}  // namespace hr
