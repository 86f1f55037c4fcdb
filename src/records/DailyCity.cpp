// Daily dates, seeds, bests and the streak.
#include "records/DailyCity.h"

#include <cstdio>

#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace hr {

// Keeps the best points of each day played and derives a day's seed, the streak and the title's
// status text from dates written as YYYY-MM-DD. Awake loads the stored table into memory; lookups
// use that copy, and OnFinished writes a new best to both the copy and the store before it
// refreshes the title. Today is the UTC day unless the launch options name a date.
DailyCity* DailyCity::Instance = nullptr;

namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table directly.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The shape is checked first, so stoi only sees digits. A wrong shape leaves the outputs
// untouched, but a failed range check does not: 2023-02-29 returns false with all three already
// set.
bool Split(const std::string& date, int& y, int& m, int& d) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    y = std::stoi(date.substr(0, 4));
    m = std::stoi(date.substr(5, 2));
    d = std::stoi(date.substr(8, 2));
    return y >= 1970 && m >= 1 && m <= 12 && d >= 1 && d <= DaysIn(y, m);
}

std::string Join(int y, int m, int d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

}  // namespace

void DailyCity::Awake() {
    Instance = this;
    _best = StoreTable(TableName).Load();
}

void DailyCity::Start() {
    RefreshTitleStatus();
}

void DailyCity::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string DailyCity::DateOf(std::time_t moment) {
    std::tm utc{};
    gmtime_r(&moment, &utc);
    return Join(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

std::string DailyCity::Today() {
    const std::string& chosen = LaunchOptions::Get().date;
    return chosen.empty() ? DateOf(std::time(nullptr)) : chosen;
}

bool DailyCity::IsValidDate(const std::string& date) {
    int y, m, d;
    return Split(date, y, m, d);
}

std::uint64_t DailyCity::SeedOf(const std::string& date) {
    // These values stay when the text has the wrong shape, giving seed 19700101; 2024-03-05 gives
    // 20240305.
    int y = 1970, m = 1, d = 1;
    Split(date, y, m, d);
    return static_cast<std::uint64_t>(y) * 10000u + static_cast<std::uint64_t>(m) * 100u +
           static_cast<std::uint64_t>(d);
}

std::string DailyCity::DayBefore(const std::string& date) {
    int y, m, d;
    if (!Split(date, y, m, d)) return {};
    // Borrows from the month, then the year, before the day is looked up: 2024-03-01 becomes
    // 2024-02-29, and 2024-01-01 becomes 2023-12-31.
    if (--d == 0) {
        if (--m == 0) {
            m = 12;
            --y;
        }
        d = DaysIn(y, m);
    }
    return Join(y, m, d);
}

void DailyCity::BeginSession(const std::string& date) {
    _sessionDate = date.empty() ? Today() : date;
}

bool DailyCity::HasResult(const std::string& date) const {
    return _best.count(date) > 0;
}

long long DailyCity::BestOf(const std::string& date) const {
    auto it = _best.find(date);
    return it == _best.end() ? 0 : it->second;
}

bool DailyCity::OnFinished(int points) {
    std::string date = Date();
    // A day's first result counts even with 0 points, which BestOf alone could not tell from no
    // result; an equal score later is no new best.
    bool best = !HasResult(date) || points > BestOf(date);
    if (best) {
        _best[date] = points;
        StoreTable(TableName).Put(date, points);
    }
    Debug::Log("Daily city " + date + ": " + std::to_string(points) + " points" +
               (best ? ", the day's best" : ""));
    RefreshTitleStatus();
    return best;
}

int DailyCity::Streak() const {
    std::string day = Today();
    // A day not played yet does not break the streak; counting then starts from yesterday.
    if (!HasResult(day)) day = DayBefore(day);
    int streak = 0;
    // Ends at the first day without a result, or at the empty text DayBefore returns for a date it
    // cannot read.
    for (; !day.empty() && HasResult(day); day = DayBefore(day)) ++streak;
    return streak;
}

std::string DailyCity::TitleStatus() const {
    std::string today = Today();
    if (!HasResult(today)) return "TODAY'S CITY: NOT PLAYED YET";
    return "TODAY'S CITY: DONE, " + std::to_string(BestOf(today));
}

void DailyCity::RefreshTitleStatus() {
    if (UiText* text = titleStatusText.Get()) text->text = TitleStatus();
}

}  // namespace hr
