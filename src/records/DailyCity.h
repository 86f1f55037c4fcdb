// The daily city: one game a day that is the same for everyone and in every build, set up from the
// standard preset file with the pieces drawn from the day's seed YYYYMMDD (UTC). Keeps the best of
// every day in its own table, the streak of days played, and the title's line about today.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/StoreTable.h"

namespace hr {

class UiText;

class DailyCity : public Component {
public:
    static DailyCity* Instance;
    static constexpr const char* PresetAsset = "presets/standard.txt";
    static constexpr const char* TableName = "daily_best";

    Ref<UiText> titleStatusText;  // the title's line about today's city

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A daily game begins: its day (today when empty) is fixed for the session, even past midnight.
    void BeginSession(const std::string& date = "");
    // The day of the running or last daily game, else today.
    std::string Date() const { return _sessionDate.empty() ? Today() : _sessionDate; }
    // A finished daily game: keeps the day's best; true when it is a new best for the day.
    bool OnFinished(int points);

    bool HasResult(const std::string& date) const;
    long long BestOf(const std::string& date) const;
    // Days in a row with a finished daily city, up to today (or yesterday, while today is open).
    int Streak() const;
    void RefreshTitleStatus();
    std::string TitleStatus() const;

    // The UTC day of a moment, as YYYY-MM-DD.
    static std::string DateOf(std::time_t moment);
    // --date, or the UTC day now.
    static std::string Today();
    // True for a real calendar day YYYY-MM-DD from 1970-01-01 to 9999-12-31.
    static bool IsValidDate(const std::string& date);
    static std::uint64_t SeedOf(const std::string& date);
    // The day before, for the streak.
    static std::string DayBefore(const std::string& date);

private:
    StoreTable::Rows _best;
    std::string _sessionDate;
};

}  // namespace hr
