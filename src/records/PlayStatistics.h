// The player's statistics: games played, best and mean score, the tallest building, merges, bombs used,
// the daily streak and the time played, kept in a table of the settings store's database. Games played
// back do not count.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/StoreTable.h"

namespace hr {

class PlayStatistics : public Component {
public:
    static PlayStatistics* Instance;
    static constexpr const char* TableName = "statistics";
    // The longest gap between two frames that counts as play: a longer one is a suspend.
    static constexpr double MaxCountedGap = 10.0;

    // Seconds on a monotonic clock; none: steady_clock. The time played is real time, not the
    // game's clamped frame times, which fall far behind it on a slow machine.
    std::function<double()> clock;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

    // A building grew in a solver round.
    void OnMerge();
    void OnBombUsed();
    // The board as a move finds it: its tallest building counts.
    void OnBoardHeight(int height);
    void OnGameFinished(int points);

    long long Get(const std::string& name) const;
    // Label and value of every line of the statistics screen, in order.
    std::vector<std::pair<std::string, std::string>> Lines() const;
    void Save();

    static std::string TimeText(long long seconds);

private:
    bool Counts() const;
    void Add(const std::string& name, long long amount);

    StoreTable::Rows _rows;
    double _unsavedSeconds = 0.0;
    double _lastFrame = -1.0;  // the clock at the last frame; negative after a suspend
};

}  // namespace hr
