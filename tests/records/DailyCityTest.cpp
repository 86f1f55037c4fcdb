// The daily city's day: UTC whatever the local time zone, the calendar edges, the day's seed, and
// the bests and streak kept in the store's table across runs.
#include "records/DailyCity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/LaunchOptions.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"

namespace hr {
namespace {

// Sets TZ for the scope, so local time is far from UTC.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

TEST(DailyCity, TheDayTurnsAtMidnightUtcInEveryTimeZone) {
    // 2026-12-24 23:59:59 UTC and one second later.
    const std::time_t beforeMidnight = 1798156799;
    for (const char* zone : {"UTC0", "LINT-14", "HST10", "NPT-5:45"}) {
        SCOPED_TRACE(zone);
        TimeZone tz(zone);
        EXPECT_EQ(DailyCity::DateOf(beforeMidnight), "2026-12-24");
        EXPECT_EQ(DailyCity::DateOf(beforeMidnight + 1), "2026-12-25");
        EXPECT_EQ(DailyCity::DateOf(beforeMidnight + 7 * 86400 + 1), "2027-01-01");
    }
    EXPECT_EQ(DailyCity::SeedOf(DailyCity::DateOf(beforeMidnight)), 20261224u);
    EXPECT_EQ(DailyCity::SeedOf(DailyCity::DateOf(beforeMidnight + 1)), 20261225u);
}

TEST(DailyCity, DatesAreRealCalendarDays) {
    for (const char* good : {"2026-12-24", "2028-02-29", "2000-02-29", "1970-01-01", "9999-12-31"})
        EXPECT_TRUE(DailyCity::IsValidDate(good)) << good;
    for (const char* bad :
         {"2026-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "1969-12-31", "2026-1-01",
          "2026/01/01", "20261224", "", "2026-12-24x", "+026-12-24"})
        EXPECT_FALSE(DailyCity::IsValidDate(bad)) << bad;
    EXPECT_EQ(DailyCity::DayBefore("2028-03-01"), "2028-02-29");
    EXPECT_EQ(DailyCity::DayBefore("2027-01-01"), "2026-12-31");
    EXPECT_EQ(DailyCity::DayBefore("2026-12-24"), "2026-12-23");
}

TEST(DailyCity, BestsAndStreakLastAcrossRuns) {
    std::string file = (std::filesystem::path(::testing::TempDir()) / "daily-bests.db").string();
    std::filesystem::remove(file);
    SettingsStore::OpenInstance(file);
    LaunchOptions::Get().date = "2026-12-24";
    {
        Scene scene;
        auto* daily = scene.CreateObject("Daily")->AddComponent<DailyCity>();
        EXPECT_EQ(daily->TitleStatus(), "TODAY'S CITY: NOT PLAYED YET");
        EXPECT_EQ(daily->Streak(), 0);
        for (const char* day : {"2026-12-21", "2026-12-22", "2026-12-23"}) {
            daily->BeginSession(day);
            EXPECT_TRUE(daily->OnFinished(100));
        }
        // Today still open: the streak runs up to yesterday.
        EXPECT_EQ(daily->Streak(), 3);
        daily->BeginSession();
        EXPECT_EQ(daily->Date(), "2026-12-24");
        EXPECT_TRUE(daily->OnFinished(340));
        EXPECT_FALSE(daily->OnFinished(200));  // the day's best stays
        EXPECT_EQ(daily->BestOf("2026-12-24"), 340);
    }
    SettingsStore::OpenInstance(file);
    {
        Scene scene;
        auto* daily = scene.CreateObject("Daily")->AddComponent<DailyCity>();
        EXPECT_EQ(daily->TitleStatus(), "TODAY'S CITY: DONE, 340");
        EXPECT_EQ(daily->Streak(), 4);
        // A missed day ends the streak.
        LaunchOptions::Get().date = "2026-12-26";
        EXPECT_EQ(daily->Streak(), 0);
    }
    LaunchOptions::Get().date.clear();
    SettingsStore::CloseInstance();
}

}  // namespace
}  // namespace hr
