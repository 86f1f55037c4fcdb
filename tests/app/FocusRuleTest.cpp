// Which focus losses pause a game: those after a gain, in runs a player plays.
#include <gtest/gtest.h>

#include <vector>

#include "app/FocusRule.h"

using hr::AppEvent;

// Each case feeds its events in order to one fresh rule, because the answer to a loss depends on
// what came before it. In gain, loss, loss the first loss uses up the gain and answers true, so
// the second answers false.
TEST(FocusRule, OnlyALossAfterAGainPausesAndNeverInScripts) {
    struct Case {
        const char* name;
        bool scripted;
        std::vector<AppEvent> events;
        std::vector<bool> pauses;
    };
    const AppEvent gain = AppEvent::FocusGained, loss = AppEvent::FocusLost;
    const Case cases[] = {
        {"loss after gain", false, {gain, loss}, {false, true}},
        {"loss before any gain", false, {loss, gain, loss}, {false, false, true}},
        {"two losses after one gain", false, {gain, loss, loss}, {false, true, false}},
        {"other events between",
         false,
         {gain, AppEvent::Pause, AppEvent::Resume, loss},
         {false, false, false, true}},
        {"scripted", true, {gain, loss, gain, loss}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hr::FocusRule rule(c.scripted);
        std::vector<bool> got;
        // Gains are asked about too, so got holds one answer per event and must match pauses in
        // length as well as in values.
        for (AppEvent e : c.events) got.push_back(rule.PausesOn(e));
        EXPECT_EQ(got, c.pauses);
    }
}
