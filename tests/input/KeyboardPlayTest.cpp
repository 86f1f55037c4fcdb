// Keyboard play: arrows move the highlight in screen directions, Enter or Space releases through the
// same path as the pointer, held keys orbit the camera, and the pointer takes over when it moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <glm/gtx/string_cast.hpp>

#include "BoardInputRig.h"
#include "platform/Log.h"

using namespace hr;
using hr::testing::BoardInputRig;

namespace {

void PressKey(BoardInputRig& rig, Key key) {
    rig.Frame([key] { Input::SetKey(key, true); });
    rig.Frame([key] { Input::SetKey(key, false); });
}

glm::vec2 ScreenOf(const BoardInputRig& rig, int row, int column) {
    return glm::vec2(rig.camera->WorldToScreenPoint({10.0f * row, 0.0f, 10.0f * column}));
}

// The grid step from (2, 2) that looks most like `direction` on screen.
std::pair<int, int> StepTowards(const BoardInputRig& rig, glm::vec2 direction) {
    const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::pair<int, int> best = steps[0];
    float bestDot = -1e9f;
    for (auto step : steps) {
        glm::vec2 d = glm::normalize(ScreenOf(rig, 2 + step.first, 2 + step.second) - ScreenOf(rig, 2, 2));
        if (glm::dot(d, direction) > bestDot) {
            bestDot = glm::dot(d, direction);
            best = step;
        }
    }
    return best;
}

TEST(KeyboardPlay, ArrowsFollowTheViewAndEnterBuilds) {
    BoardInputRig rig;
    rig.yaw->SetEulerAngles({0.0f, 160.0f, 0.0f});  // a turned view: the arrows follow it
    LogCapture log;
    PressKey(rig, Key::Right);  // the first arrow only shows the cursor, mid-board
    ASSERT_EQ(rig.mouse->SelectedGround(), rig.Field(2, 2));
    EXPECT_TRUE(rig.mouse->KeyboardActive());

    const std::pair<Key, glm::vec2> moves[] = {
        {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Down, {0, 1}}};
    for (auto [key, direction] : moves) {
        GroundField* before = rig.mouse->SelectedGround();
        ASSERT_NE(before, nullptr);
        PressKey(rig, key);
        GroundField* after = rig.mouse->SelectedGround();
        ASSERT_NE(after, nullptr);
        glm::vec2 delta =
            ScreenOf(rig, after->Row, after->Column) - ScreenOf(rig, before->Row, before->Column);
        EXPECT_GT(glm::dot(glm::normalize(delta), direction), 0.8f);
        EXPECT_EQ(std::abs(after->Row - before->Row) + std::abs(after->Column - before->Column), 1);
    }
    GroundField* target = rig.mouse->SelectedGround();
    PressKey(rig, Key::Space);
    EXPECT_TRUE(target->HasBuilding());
    EXPECT_EQ(log.Count("SolverServer: Start solving."), 1);
}

// On the board turned by 45 degrees every grid step runs slantwise: a run of one arrow zigzags along
// the screen's axis, one field at a time so every field stays reachable, until the board ends.
TEST(KeyboardPlay, ARunOfOneArrowKeepsToTheScreensAxisOnATurnedBoard) {
    const std::pair<Key, glm::vec2> arrows[] = {
        {Key::Right, {1, 0}}, {Key::Left, {-1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
    for (auto [key, direction] : arrows) {
        SCOPED_TRACE(glm::to_string(direction));
        BoardInputRig rig;
        rig.yaw->SetEulerAngles({0.0f, 45.0f, 0.0f});
        PressKey(rig, key);  // shows the cursor mid-board
        ASSERT_EQ(rig.mouse->SelectedGround(), rig.Field(2, 2));
        glm::vec2 start = ScreenOf(rig, 2, 2);
        float step = glm::length(ScreenOf(rig, 2, 3) - start);
        glm::vec2 across(-direction.y, direction.x);
        int moves = 0;
        for (int i = 0; i < 6; ++i) {
            GroundField* before = rig.mouse->SelectedGround();
            PressKey(rig, key);
            GroundField* after = rig.mouse->SelectedGround();
            ASSERT_NE(after, nullptr);
            if (after == before) continue;
            ++moves;
            EXPECT_EQ(std::abs(after->Row - before->Row) + std::abs(after->Column - before->Column), 1);
            glm::vec2 a = ScreenOf(rig, before->Row, before->Column);
            glm::vec2 b = ScreenOf(rig, after->Row, after->Column);
            EXPECT_GT(glm::dot(b - a, direction), 0.5f * step);
            EXPECT_LT(std::fabs(glm::dot(b - start, across)), glm::length(b - a)) << "it keeps to the line";
        }
        // Mid-board to the corner on the line: two fields of each grid direction.
        EXPECT_EQ(moves, 4);
        GroundField* end = rig.mouse->SelectedGround();
        EXPECT_LT(std::fabs(glm::dot(ScreenOf(rig, end->Row, end->Column) - start, across)), 0.1f * step);
    }
}

TEST(KeyboardPlay, BuildingsAreSteppedOverUnlessABombIsOnOffer) {
    for (bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb" : "no bomb");
        BoardInputRig rig;
        auto [dr, dc] = StepTowards(rig, {1, 0});
        BaseLogic* building = rig.PlaceBuilding(2 + dr, 2 + dc, 2);
        BracketLogic* bracket = building->GetBrackets().front().Get();
        rig.solver->DoSmartBomb = bomb;
        PressKey(rig, Key::Up);  // shows the cursor at (2, 2)
        PressKey(rig, Key::Right);
        if (bomb) {
            ASSERT_NE(rig.mouse->SelectedBlock(), nullptr);
            EXPECT_EQ(rig.mouse->SelectedBlock()->GetBracket(), bracket);
            PressKey(rig, Key::Enter);
            EXPECT_TRUE(bracket->WasBombed);
            EXPECT_FALSE(rig.Field(2 + dr, 2 + dc)->HasBuilding());
            EXPECT_FALSE(rig.solver->DoSmartBomb);
        } else {
            EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(2 + 2 * dr, 2 + 2 * dc));
            EXPECT_EQ(rig.mouse->SelectedBlock(), nullptr);
        }
    }
}

TEST(KeyboardPlay, TheFirstArrowShowsTheCursorOnTheNearestEmptyField) {
    // Mid-board holds a building in every standard game; the cursor must not start hidden there.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> built;
        int distance;  // from (2, 2) to where the cursor shows
    };
    std::vector<std::pair<int, int>> allButCorner;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (r != 4 || c != 0) allButCorner.push_back({r, c});
    const Case cases[] = {
        {"the middle taken", {{2, 2}}, 1},
        {"the middle and its neighbours taken", {{2, 2}, {1, 2}, {3, 2}, {2, 1}, {2, 3}}, 2},
        {"one corner left", allButCorner, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardInputRig rig;
        for (auto [row, column] : c.built) rig.PlaceBuilding(row, column, 1);
        PressKey(rig, Key::Left);
        GroundField* shown = rig.mouse->SelectedGround();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->HasBuilding());
        EXPECT_EQ(std::abs(shown->Row - 2) + std::abs(shown->Column - 2), c.distance);
        PressKey(rig, Key::Enter);
        EXPECT_TRUE(shown->HasBuilding());
    }
}

TEST(KeyboardPlay, ThePointerTakesOverWhenItMoves) {
    BoardInputRig rig;
    PressKey(rig, Key::Down);
    ASSERT_EQ(rig.mouse->SelectedGround(), rig.Field(2, 2));
    rig.MouseMove(rig.Aim(4, 0));
    EXPECT_FALSE(rig.mouse->KeyboardActive());
    EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(4, 0));
    // The next arrow starts from where the pointer's highlight is.
    PressKey(rig, Key::Down);
    EXPECT_EQ(rig.mouse->SelectedGround(), rig.Field(4, 0));
}

float TurnedSince(float yaw0, float yaw) {
    float d = std::fmod(yaw - yaw0 + 720.0f, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

TEST(KeyboardPlay, APressTurnsOneEasedStepAndAHeldKeyTurnsOnSmoothly) {
    BoardInputRig rig;
    float yaw0 = rig.Yaw();
    PressKey(rig, Key::D);
    float afterPress = TurnedSince(yaw0, rig.Yaw());
    EXPECT_GT(afterPress, 0.0f);
    EXPECT_LT(afterPress, 20.0f) << "eased, not a jump";
    for (int i = 0; i < 60; ++i) rig.Frame();
    EXPECT_NEAR(TurnedSince(yaw0, rig.Yaw()), 30.0f, 0.05f);
    PressKey(rig, Key::A);
    PressKey(rig, Key::Q);
    for (int i = 0; i < 60; ++i) rig.Frame();
    EXPECT_NEAR(TurnedSince(yaw0, rig.Yaw()), -30.0f, 0.05f);

    // Held for two seconds: the step and then the speed, with no frame turning much more than the
    // speed allows.
    float last = rig.Yaw(), turned = 0.0f, biggest = 0.0f;
    auto measure = [&] {
        float step = TurnedSince(last, rig.Yaw());
        turned += step;
        biggest = std::max(biggest, std::fabs(step));
        last = rig.Yaw();
    };
    rig.Frame([] { Input::SetKey(Key::E, true); });
    measure();
    for (int i = 1; i < 120; ++i) {
        rig.Frame();
        measure();
    }
    rig.Frame([] { Input::SetKey(Key::E, false); });
    for (int i = 0; i < 60; ++i) {
        rig.Frame();
        measure();
    }
    EXPECT_NEAR(turned, 30.0f + (2.0f - 0.25f) * 90.0f, 3.0f);
    EXPECT_LT(biggest, 7.0f);

    // Pitch steps of 15 degrees; held keys stop at the limits and a step there is dropped.
    float pitch0 = rig.Pitch();
    PressKey(rig, Key::W);
    for (int i = 0; i < 60; ++i) rig.Frame();
    EXPECT_NEAR(rig.Pitch(), std::min(pitch0 + 15.0f, 90.0f), 0.05f);
    rig.Frame([] { Input::SetKey(Key::W, true); });
    for (int i = 0; i < 180; ++i) rig.Frame();
    EXPECT_NEAR(rig.Pitch(), 90.0f, 1e-2f);
    rig.Frame([] {
        Input::SetKey(Key::W, false);
        Input::SetKey(Key::S, true);
    });
    for (int i = 0; i < 240; ++i) rig.Frame();
    EXPECT_NEAR(rig.Pitch(), 15.0f, 1e-2f);
    rig.Frame([] { Input::SetKey(Key::S, false); });
    PressKey(rig, Key::W);
    for (int i = 0; i < 60; ++i) rig.Frame();
    EXPECT_NEAR(rig.Pitch(), 30.0f, 0.05f) << "the held key left no turn owed at the limit";
}

}  // namespace
