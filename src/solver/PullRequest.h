// The record of one merge request, shared between the client that issues it and every client that
// accepts it: clearing Valid withdraws the request for all of them at once.
#pragma once
#include <memory>

namespace hr {

class PullRequest {
public:
    PullRequest(int id, int row, int column) : Id(id), Row(row), Column(column) {}

    int Priority = 0;  // the issuer's block count when it issued
    bool Valid = false;
    bool WasJustPlaced = false;
    bool DidJustFall = false;
    bool DidJustGrow = false;  // the issuer grew by pulling in the last merge pass
    int superCharge = 0;       // matches beyond the exact sum
    int Id = 0;
    int Row = 0;
    int Column = 0;
};

using PullRequestPtr = std::shared_ptr<PullRequest>;

}  // namespace hr
