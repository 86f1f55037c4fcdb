// Pull requests: the receive table row by row, a refusal that withdraws a whole request, and the
// order in which the server lets clients issue.
#include <gtest/gtest.h>

#include "SolverBoard.h"
#include "debug/DebugManager.h"
#include "platform/Log.h"

using namespace hr;
using namespace hr::test;

namespace {

// State written into the receiver's own issued request before the call. The defaults describe a
// receiver that has no request of its own out. Rows fill it by position, so {true, 2, true} sets
// didJustGrow; inserting or reordering a field silently changes the rows.
struct Own {
    bool valid = false;
    int priority = 2;
    bool didJustGrow = false;
    bool didJustFall = false;
    int superCharge = 0;
};
// A request the receiver has accepted earlier. With present false it is never handed over, and
// valid then stays false as well.
struct Held {
    bool present = false;
    bool valid = false;
    int priority = 0;
};
// The fall flag comes before the grow flag here, the reverse of Own: {2, 0, false, true} is a
// request that just fell, while {true, 2, false, true} in Own reaches its fall flag by a different
// order.
struct Incoming {
    int priority = 2;
    int superCharge = 0;
    bool wasJustPlaced = false;
    bool didJustFall = false;
    bool didJustGrow = false;
};
// Replace puts the incoming request in place of the held one, which turns invalid. Addition keeps
// both valid and makes the receiver a split merge. Refuse invalidates the incoming request and
// leaves the receiver as it was.
enum class Outcome { Replace, Addition, Refuse };

struct ReceiveCase {
    const char* name;
    Own own;
    Held held;
    Incoming incoming;
    HeightPriorityMode mode;
    Outcome outcome;
    std::vector<std::string> logs;  // after "Incoming: ...", in order
};

constexpr auto SHBO = HeightPriorityMode::ServerHigherBuildingOnly;
constexpr auto Any = HeightPriorityMode::ServeAnyMatch;

// An omitted incoming priority is 2, so the held priority picks the outcome: 1 is replaced, 2 is
// shared, and 3 is refused under SHBO but shared under Any. S13 carries the id of field 3 3,
// counted row by row on the five-wide board: 2 x 5 + 3.
const ReceiveCase kReceive[] = {
    {"FreeReceiverAccepts", {}, {}, {}, SHBO, Outcome::Replace, {"S13 R: Accept Incoming 7 - No Issue"}},
    {"WithdrawnHeldRequestIsReplaced",
     {},
     {true, false, 3},
     {},
     SHBO,
     Outcome::Replace,
     {"S13 R: Accept Incoming 7 - No Issue"}},
    {"TallerPullerReplacesShorter",
     {},
     {true, true, 1},
     {},
     SHBO,
     Outcome::Replace,
     {"S13 R: Accept Incoming 7 - No Issue"}},
    {"EqualPullersShareTheReceiver",
     {},
     {true, true, 2},
     {},
     SHBO,
     Outcome::Addition,
     {"S13 R: Accept Incoming 7 - Multiple"}},
    {"ServeAnyMatchSharesWithShorter",
     {},
     {true, true, 3},
     {},
     Any,
     Outcome::Addition,
     {"S13 R: Accept Incoming 7 - Multiple"}},
    {"ShorterPullerIsRefused", {}, {true, true, 3}, {}, SHBO, Outcome::Refuse, {}},
    {"IssuerRefusesOtherHeights", {true, 2}, {}, {3}, SHBO, Outcome::Refuse, {}},
    {"SuperchargedWinsParity",
     {true, 2},
     {},
     {2, 1},
     SHBO,
     Outcome::Replace,
     {"S13 R: Accepted Incoming 7 - Placed New Supercharged"}},
    {"JustPlacedLosesParity",
     {true, 2},
     {},
     {2, 0, true},
     SHBO,
     Outcome::Refuse,
     {"S13 R: Refused Incoming 7 - Placed New"}},
    {"JustFallenLosesParity",
     {true, 2},
     {},
     {2, 0, false, true},
     SHBO,
     Outcome::Refuse,
     {"S13 R: Refused Incoming 7 - Placed New"}},
    {"JustGrownLosesParity",
     {true, 2, true},
     {},
     {2, 0, false, false, true},
     SHBO,
     Outcome::Refuse,
     {"S13 R: Parity Chain Solution", "S13 R: Refused Incoming 7 - Just Grown LP"}},
    {"OwnJustGrownYields",
     {true, 2, true},
     {},
     {},
     SHBO,
     Outcome::Replace,
     {"S13 R: Parity Chain Solution", "S13 R: Accepted Incoming 7 - Just Grown LP"}},
    {"OwnJustFallenYields",
     {true, 2, false, true},
     {},
     {},
     SHBO,
     Outcome::Replace,
     {"S13 R: Parity Chain Solution", "S13 R: Accepted Incoming 7 - Just Grown LP"}},
    {"FirstIssuerKeepsParity", {true, 2}, {}, {}, SHBO, Outcome::Refuse, {"S13 R: Parity Chain Solution"}},
    {"SuperchargedIssuerKeepsParity",
     {true, 2, true, false, 1},
     {},
     {},
     SHBO,
     Outcome::Refuse,
     {"S13 R: Parity Chain Solution", "S13 R: Refused Incoming 7 - I am supercharged."}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReceiveCase; without it a failing row is printed as raw bytes.
void PrintTo(const ReceiveCase& c, std::ostream* os) {
    *os << c.name;
}

class ReceiveTable : public ::testing::TestWithParam<ReceiveCase> {};

}  // namespace

TEST_P(ReceiveTable, DecidesByTheFirstRowThatHolds) {
    const ReceiveCase& c = GetParam();
    SolverBoard board;
    DebugManager* debug = board.scene.CreateObject("DebugManager")->AddComponent<DebugManager>();
    debug->debugSolver = true;
    board.server->HeightPriorityMode = c.mode;
    board.Preset(3, 3, "RR");
    SolverClient* receiver = board.ClientAt(3, 3);
    ASSERT_NE(receiver, nullptr);

    // A reference to the live request object, not a copy: the writes below change what the
    // receiver decides on, and the checks after the call read the result through it.
    PullRequest& own = *receiver->IssuedRequest();
    own.Valid = c.own.valid;
    own.Priority = c.own.priority;
    own.DidJustGrow = c.own.didJustGrow;
    own.DidJustFall = c.own.didJustFall;
    own.superCharge = c.own.superCharge;
    // Built in every row, even one without a held request, so that the checks on held->Valid below
    // need no special case.
    auto held = std::make_shared<PullRequest>(1, 0, 0);
    held->Valid = c.held.valid;
    held->Priority = c.held.priority;
    if (c.held.present) receiver->AcceptRequest(held, false);
    own.Valid = c.own.valid;  // accepting cleared it

    auto incoming = std::make_shared<PullRequest>(7, 1, 1);
    incoming->Valid = true;
    incoming->Priority = c.incoming.priority;
    incoming->superCharge = c.incoming.superCharge;
    incoming->WasJustPlaced = c.incoming.wasJustPlaced;
    incoming->DidJustFall = c.incoming.didJustFall;
    incoming->DidJustGrow = c.incoming.didJustGrow;

    // Starts after the setup, so that only lines from ReceiveRequest enter the exact comparison at
    // the end.
    LogCapture log;
    bool accepted = receiver->ReceiveRequest(incoming);

    EXPECT_EQ(accepted, c.outcome != Outcome::Refuse);
    EXPECT_EQ(incoming->Valid, c.outcome != Outcome::Refuse) << "a refusal withdraws the request";
    if (c.outcome == Outcome::Refuse) {
        // A refusal must not cost the receiver anything: its own request and the one it held keep
        // their validity.
        EXPECT_EQ(own.Valid, c.own.valid);
        if (c.held.present) {
            EXPECT_EQ(receiver->ReceivedRequest(), held);
        }
        EXPECT_EQ(held->Valid, c.held.valid);
    } else {
        EXPECT_FALSE(own.Valid) << "an accepting client gives up its own request";
        EXPECT_EQ(receiver->ReceivedRequest(), incoming);
        // Only sharing keeps the earlier request alive. In a Replace row it must be invalid,
        // whether it was withdrawn before, as with priority 3, or is displaced now, as with
        // priority 1.
        EXPECT_EQ(held->Valid, c.outcome == Outcome::Addition && c.held.valid);
    }
    EXPECT_EQ(receiver->IsSplitMerge(), c.outcome == Outcome::Addition);
    std::vector<std::string> expected = {std::string("Incoming: ") +
                                         (c.incoming.didJustFall ? "True" : "False")};
    // The whole list is compared, so an additional, lost or reordered log line fails the row too.
    expected.insert(expected.end(), c.logs.begin(), c.logs.end());
    EXPECT_EQ(log.Lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Solver, ReceiveTable, ::testing::ValuesIn(kReceive),
                         [](const ::testing::TestParamInfo<ReceiveCase>& info) {
                             // GoogleTest needs unique, non-empty test names made of letters and
                             // digits, which binds the name of each new row.
                             return std::string(info.param.name);
                         });

// No priority mode is set, so this rests on the server's default: under ServeAnyMatch the last
// receiver would share itself instead of refusing.
TEST(Negotiation, RefusalByTheLastReceiverWithdrawsTheWholeRequest) {
    SolverBoard board;
    // 2 2 pulls 1 2, 3 2 and 2 1 (slot order); 2 1 is already promised to a taller puller.
    board.Preset(1, 2, "R");
    board.Preset(3, 2, "R");
    board.Preset(2, 1, "R");
    board.Preset(2, 2, "RRR");
    auto taller = std::make_shared<PullRequest>(1, 0, 0);
    // It has to be valid, since a withdrawn held request would simply be replaced. Its priority 5
    // beats the 3 blocks of the issuer.
    taller->Valid = true;
    taller->Priority = 5;
    board.ClientAt(2, 1)->AcceptRequest(taller, false);

    SolverClient* issuer = board.ClientAt(2, 2);
    issuer->FindMatchingNeighbourBrackets();
    issuer->IssueRequests();

    const PullRequestPtr& request = issuer->IssuedRequest();
    EXPECT_FALSE(request->Valid);
    EXPECT_FALSE(issuer->HasValidRequest());
    // The first two receivers accepted before the refusal and are not rolled back. They hold the
    // same shared object as the issuer, so its cleared Valid is enough to keep all three from
    // merging.
    EXPECT_EQ(board.ClientAt(1, 2)->ReceivedRequest(), request);
    EXPECT_EQ(board.ClientAt(3, 2)->ReceivedRequest(), request);
    EXPECT_EQ(board.ClientAt(2, 1)->ReceivedRequest(), taller);
    for (SolverClient* client : {issuer, board.ClientAt(1, 2), board.ClientAt(3, 2)}) {
        client->EvaluateMerge();
        EXPECT_EQ(client->MergeMode(), BracketAnimMode::None);
    }
    board.ClientAt(2, 1)->EvaluateMerge();
    EXPECT_EQ(board.ClientAt(2, 1)->MergeMode(), BracketAnimMode::MergeToNeighbour);
}

// Own 2 meets 2, 1, 1 in slot order. The pair 1 + 1 is the exact sum and the 2-block bracket is
// the extra, so superCharge is 2: it counts blocks, not brackets.
TEST(Negotiation, SuperchargeCountsTheMatchesBeyondTheExactSum) {
    SolverBoard board;
    board.Preset(1, 2, "RR");
    board.Preset(3, 2, "R");
    board.Preset(2, 1, "R");
    board.Preset(2, 2, "RR");
    SolverClient* issuer = board.ClientAt(2, 2);
    issuer->FindMatchingNeighbourBrackets();
    issuer->IssueRequests();
    EXPECT_EQ(issuer->IssuedRequest()->superCharge, 2);
    EXPECT_EQ(issuer->IssuedRequest()->Priority, 2);
    EXPECT_TRUE(issuer->HasValidRequest());
    issuer->EvaluateMerge();
    EXPECT_EQ(issuer->MergeMode(), BracketAnimMode::MergeToSelf);
    // One floor for the exact match plus the two supercharged blocks, which takes the bracket from
    // 2 to 5.
    EXPECT_EQ(issuer->GainedBlocksCount(), 3);
}

TEST(Negotiation, ServerIssuesTallestFirstAndOldBeforeNewAmongEquals) {
    SolverBoard board;
    board.Preset(1, 1, "R");
    board.Preset(3, 3, "RR");
    board.Preset(5, 5, "R");
    board.Preset(1, 5, "B");
    board.Preset(5, 1, "A");
    board.Place(2, 4, "R", false);
    board.server->SortClientsByHeightAndColor();
    std::vector<int> reds;
    for (const Ref<SolverClient>& c : board.server->SortedClients(BlockColor::R)) reds.push_back(c->Id);
    // Ascending by blocks, just placed first among equals; issuing walks it from the back.
    EXPECT_EQ(reds, (std::vector<int>{9, 1, 25, 13}));
    EXPECT_EQ(board.server->SortedClients(BlockColor::B).size(), 1u);
    EXPECT_TRUE(board.server->SortedClients(BlockColor::G).empty());
}

TEST(Negotiation, JoinedBounceStopsAtAClearedFlag) {
    SolverBoard board;
    board.Preset(1, 1, "R|B|G|Y");
    SolverClient* red = board.ClientAt(1, 1, 0);
    SolverClient* blue = board.ClientAt(1, 1, 1);
    SolverClient* green = board.ClientAt(1, 1, 2);
    SolverClient* yellow = board.ClientAt(1, 1, 3);
    // The flag guards what lies above green, not green itself: green still bounces with blue, but
    // passes nothing on to yellow.
    green->JoinedBounceAbove = false;
    // Blue pulls: it merges itself, every other bracket of the building bounces unless a flag stops it.
    auto request = blue->IssuedRequest();
    // Set by hand without a search or an issue; a valid own request is all that EvaluateMerge
    // needs here to choose MergeToSelf.
    request->Valid = true;
    // The passes stay separate loops because red comes before blue: in one combined loop red would
    // look for its bounce before blue has a merge mode.
    for (SolverClient* c : {red, blue, green, yellow}) c->EvaluateMerge();
    for (SolverClient* c : {red, blue, green, yellow}) c->EvaluateJoinedBounce(VerticalDirection::Up);
    for (SolverClient* c : {red, blue, green, yellow}) c->EvaluateJoinedBounce(VerticalDirection::Down);
    EXPECT_EQ(blue->MergeMode(), BracketAnimMode::MergeToSelf);
    EXPECT_EQ(red->MergeMode(), BracketAnimMode::JoinedBounce);
    EXPECT_EQ(green->MergeMode(), BracketAnimMode::JoinedBounce);
    EXPECT_EQ(yellow->MergeMode(), BracketAnimMode::None);
}
