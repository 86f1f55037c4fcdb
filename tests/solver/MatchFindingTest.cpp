// Match finding: the combination search with its extras, the neighbour candidates a bracket sees
// (slot order, colour, touching floors, board edges) and the order of the matching list.
#include <gtest/gtest.h>

#include <optional>

#include "SolverBoard.h"

using namespace hr;
using namespace hr::test;

namespace {

struct CombinationCase {
    int own;
    std::vector<int> candidates;
    std::optional<std::vector<int>> match;  // candidate indices, extras last; none: no match
};

const CombinationCase kCombinations[] = {
    {2, {2}, std::vector<int>{0}},
    {2, {1, 1}, std::vector<int>{0, 1}},
    {3, {1, 2, 2}, std::vector<int>{0, 1, 2}},        // pair (0, 1), the second 2 an extra
    {3, {1, 1, 1, 1}, std::vector<int>{0, 1, 2, 3}},  // triple (0, 1, 2), the fourth an extra
    {2, {2, 1, 1}, std::vector<int>{1, 2, 0}},        // pair (1, 2), the 2 equal to own an extra
    {1, {1, 1, 1, 1}, std::vector<int>{0, 1, 2, 3}},  // one of four, the rest extras
    {4, {1, 3, 2, 2}, std::vector<int>{0, 1}},        // no triple adds up; pair (0, 1)
    {3, {2, 2, 1}, std::vector<int>{0, 2, 1}},        // pair (0, 2), the other 2 an extra
    {5, {2, 3, 4}, std::vector<int>{0, 1}},
    {4, {2, 3}, std::nullopt},
    {1, {3}, std::nullopt},
    {2, {1}, std::nullopt},  // a single candidate matches only by the sum
    {6, {1, 1, 1}, std::nullopt},
};

}  // namespace

TEST(MatchFinding, CombinationsAndExtras) {
    SolverBoard board;
    SolverClient* finder = board.scene.CreateObject("Finder")->AddComponent<SolverClient>();
    for (const CombinationCase& c : kCombinations) {
        std::vector<BracketLogic*> candidates;
        for (int count : c.candidates) {
            BracketLogic* bracket = board.scene.CreateObject("Bracket")->AddComponent<BracketLogic>();
            bracket->BlockCount = count;
            candidates.push_back(bracket);
        }
        std::optional<std::vector<BracketLogic*>> match = finder->FindMatchAfterPlacement(c.own, candidates);
        std::string label = "own " + std::to_string(c.own) + " of " + std::to_string(c.candidates.size());
        ASSERT_EQ(match.has_value(), c.match.has_value()) << label;
        if (!match) continue;
        std::vector<int> indices;
        for (BracketLogic* m : *match)
            indices.push_back(
                static_cast<int>(std::find(candidates.begin(), candidates.end(), m) - candidates.begin()));
        EXPECT_EQ(indices, *c.match) << label;
    }
}

namespace {
std::vector<int> MatchingIds(SolverClient* client) {
    std::vector<int> ids;
    for (SolverClient* m : client->MatchingClients()) ids.push_back(m->Id);
    return ids;
}
}  // namespace

TEST(MatchFinding, MatchingListRunsMostBlocksFirst) {
    SolverBoard board;
    // Slot order of 2 2: 1 2, 3 2, 2 1, 2 3. Candidates 1, 2, 2: pair plus extra, listed 2, 2, 1.
    board.Preset(1, 2, "R");
    board.Preset(3, 2, "RR");
    board.Preset(2, 1, "RR");
    BaseLogic* own = board.Preset(2, 2, "RRR");
    SolverClient* client = own->GetBrackets()[0]->SolverClient.Get();
    client->FindMatchingNeighbourBrackets();
    EXPECT_EQ(MatchingIds(client), (std::vector<int>{12, 6, 2}));
}

TEST(MatchFinding, CandidatesNeedTheColourTouchingFloorsAndABoardField) {
    struct Case {
        const char* name;
        std::string neighbour;  // the building on 1 2, beside an own RRR on the corner 1 1
        bool matches;
    };
    const Case cases[] = {
        {"RedOverlapsTopFloor", "BB|RRR", true},  // floors 3-5 touch 1-3
        {"RedAboveOwnFloors", "BBB|RRR", false},  // floors 4-6
        {"OtherColourOnly", "BBB", false},
        {"FirstRedBracketCounts", "RRR|B|R", true},  // the lowest red bracket is the candidate
        {"LowerRedHidesUpperOne", "R|B|RR", false},  // lowest red has 1 block: no sum of 3
    };
    for (const Case& c : cases) {
        SolverBoard board;
        BaseLogic* own = board.Preset(1, 1, "RRR");
        board.Preset(1, 2, c.neighbour);
        board.Preset(2, 1, "G");
        SolverClient* client = own->GetBrackets()[0]->SolverClient.Get();
        client->FindMatchingNeighbourBrackets();
        EXPECT_EQ(MatchingIds(client), c.matches ? std::vector<int>{2} : std::vector<int>{}) << c.name;
    }
}

TEST(MatchFinding, EmptyNeighbourFieldsAndEdgesGiveNoCandidates) {
    SolverBoard board;
    BaseLogic* corner = board.Preset(5, 5, "R");
    SolverClient* client = corner->GetBrackets()[0]->SolverClient.Get();
    client->FindMatchingNeighbourBrackets();
    EXPECT_TRUE(client->MatchingClients().empty());
    board.Preset(4, 5, "R");
    client->FindMatchingNeighbourBrackets();
    EXPECT_EQ(MatchingIds(client), std::vector<int>{20});
}
