// Mouse buttons reach Input one change per frame, so a click that comes in a single poll is still seen
// pressed, then released, and never both at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MouseButtonQueue.h"
#include "platform/Input.h"

using namespace hr;

namespace {
struct Event {
    int button;
    bool down;
    float x;
};
// What Input reports for the left and right buttons after one frame: 'D' pressed this frame, 'U'
// released this frame, 'H' held, '-' up.
std::string Frame(MouseButtonQueue& queue, const std::vector<Event>& events) {
    Input::BeginFrame();
    queue.BeginFrame();
    for (const Event& e : events) queue.Add(e.button, e.down, {e.x, 0.0f});
    std::string s;
    for (int b : {0, 1}) {
        char c = Input::GetMouseButtonDown(b) ? 'D'
                 : Input::GetMouseButtonUp(b) ? 'U'
                 : Input::GetMouseButton(b)   ? 'H'
                                              : '-';
        s += c;
    }
    return s;
}
}  // namespace

TEST(MouseButtonQueue, SpreadsChangesOfOneButtonOverFrames) {
    struct Case {
        const char* name;
        std::vector<std::vector<Event>> frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a click in one poll", {{{0, true, 1}, {0, false, 2}}, {}, {}}, {"D-", "U-", "--"}},
        {"a slow click is not delayed", {{{0, true, 1}}, {}, {{0, false, 2}}}, {"D-", "H-", "U-"}},
        {"a double click in one poll",
         {{{0, true, 1}, {0, false, 2}, {0, true, 3}, {0, false, 4}}, {}, {}, {}, {}},
         {"D-", "U-", "D-", "U-", "--"}},
        {"a new event waits behind the held-back ones",
         {{{0, true, 1}, {0, false, 2}}, {{0, true, 3}}, {}, {}},
         {"D-", "U-", "D-", "H-"}},
        {"buttons do not hold each other back",
         {{{0, true, 1}, {1, true, 2}, {1, false, 3}}, {{0, false, 4}}, {}},
         {"DD", "UU", "--"}},
        {"unknown buttons are dropped", {{{-1, true, 1}, {7, true, 1}}}, {"--"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        MouseButtonQueue queue;
        ASSERT_EQ(c.frames.size(), c.expected.size());
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(Frame(queue, c.frames[i]), c.expected[i]) << "frame " << i;
        EXPECT_FALSE(queue.HasWaiting());
    }
    Input::Reset();
}

TEST(MouseButtonQueue, HeldBackReleaseLandsWhereTheButtonWentUp) {
    // The board acts on the field under the pointer in the release frame.
    Input::Reset();
    MouseButtonQueue queue;
    Frame(queue, {{0, true, 10.0f}, {0, false, 30.0f}});
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 10.0f);
    Frame(queue, {});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 30.0f);
    Input::Reset();
}
