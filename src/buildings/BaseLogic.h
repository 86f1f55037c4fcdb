// A building: the stack of brackets standing on one field. Keeps the bracket list, answers height
// questions, attaches the building to its field, forwards selection and bombing, books grown blocks'
// points and runs the building's removal.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "buildings/SharedTypes.h"
#include "platform/Animation.h"
#include "platform/Component.h"

namespace hr {

class BracketLogic;
class GroundField;

class BaseLogic : public Component {
public:
    Ref<AnimationPlayer> SmartRocketAnim;

    void Awake() override;
    void OnAnimationEvent(const std::string& name) override;

    void OnPlacementSetup(GroundField* ground, bool wasPreset);
    void PositionBuildingOnGround(bool wasPreset);
    void Select();
    void Deselect();
    void Bomb();
    void PrintStack() const;
    int GetChangedBuildingHeight();
    int GetBuildingHeight() const;
    int GetPoints();
    void AddHeightPoints(int blockCount);
    // Recounts the cached height from the brackets (pulled ones included).
    void CachedHeight();
    BracketLogic* GetBracket(BlockColor color) const;
    const std::vector<Ref<BracketLogic>>& GetBrackets() const { return _brackets; }
    void AddBracket(BracketLogic* newBracket);
    bool IsMulticolor() const;
    void RemoveBracket(BracketLogic* bracket, bool wasBombed);
    void Remove(bool wasBombed);
    void StartSmartFlyAnim();
    void OnSmartRocketAnimDone();
    void ParentToBuildingBase(BracketLogic* bracket);
    std::string ToString() const;

    GroundField* GetGround() const { return _ground.Get(); }
    int GetCachedHeight() const { return _cachedHeight; }
    int GetGrowCounts() const { return _growCounts; }
    const std::array<int, 4>& GetBookedPoints() const { return _points; }
    // The bracket with none above it, or none without brackets.
    BracketLogic* GetTopBracket() const;

private:
    Ref<GroundField> _ground;
    std::vector<Ref<BracketLogic>> _brackets;
    int _cachedHeight = 0;
    int _growCounts = 0;
    std::array<int, 4> _points{};
    bool _didJustGrow = false;
};

}  // namespace hr
