// Sign-in events of the game-services client, and the local provider: a signed-in local player whose
// records live in a table of the settings store's SQLite file (or in memory when the store has none).
#include "platform/GameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"

namespace hr {
namespace {

std::unique_ptr<GameServices>& Global() {
    static std::unique_ptr<GameServices> services;
    return services;
}

long long CurrentFrame() {
    Scene* scene = Scene::Current();
    return scene ? scene->FrameCount() : -1;
}

std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// One connection to the store's file for one operation. The store itself keeps its own connection;
// WAL mode and the busy timeout let both write without tripping over each other.
class ScoreTable {
public:
    ScoreTable() {
        SettingsStore* store = SettingsStore::Instance();
        if (!store->IsPersistent()) return;
        // A store that only reads (full storage, another running game) has its scores read, not written.
        _writable = store->IsWritable();
        _db = SettingsStore::OpenConnection(store->Path(), _writable);
        if (!_db) {
            Fail("open");
            return;
        }
        sqlite3_busy_timeout(_db, 2000);
        if (!_writable && sqlite3_exec(_db, "SELECT 1 FROM leaderboard_scores LIMIT 1", nullptr, nullptr,
                                       nullptr) != SQLITE_OK) {
            // A store that only reads and has no scores yet: the scores of this run stay in memory.
            sqlite3_close_v2(_db);
            _db = nullptr;
            return;
        }
        if (_writable &&
            sqlite3_exec(_db,
                         "CREATE TABLE IF NOT EXISTS leaderboard_scores (leaderboard TEXT NOT NULL, "
                         "player TEXT NOT NULL, score INTEGER NOT NULL, date TEXT NOT NULL)",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("create");
    }
    ~ScoreTable() {
        if (_db) sqlite3_close_v2(_db);
    }
    ScoreTable(const ScoreTable&) = delete;
    ScoreTable& operator=(const ScoreTable&) = delete;

    // False when the store has no file (or it cannot be used): the caller keeps scores in memory.
    bool Ok() const { return _db != nullptr; }
    bool Writable() const { return _writable; }
    sqlite3* Db() const { return _db; }

    void Fail(const char* what) {
        Debug::LogError(std::string("Game services: leaderboard table ") + what +
                        " failed: " + (_db ? sqlite3_errmsg(_db) : "no database"));
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
    bool _writable = false;
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

GameServices* GameServices::Instance() {
    auto& g = Global();
    if (!g) g = std::make_unique<LocalGameServices>();
    return g.get();
}

GameServices* GameServices::SetInstance(std::unique_ptr<GameServices> services) {
    Global() = services ? std::move(services) : std::make_unique<LocalGameServices>();
    return Global().get();
}

int GameServices::SubscribeSignInSucceeded(Handler handler) {
    _succeeded[_nextId] = std::move(handler);
    return _nextId++;
}

int GameServices::SubscribeSignInFailed(Handler handler) {
    _failed[_nextId] = std::move(handler);
    return _nextId++;
}

void GameServices::Unsubscribe(int id) {
    _succeeded.erase(id);
    _failed.erase(id);
}

void GameServices::RaiseSignInSucceeded() {
    Raise(_succeeded);
}

void GameServices::RaiseSignInFailed() {
    Raise(_failed);
}

void GameServices::Raise(const std::map<int, Handler>& handlers) {
    // A handler may subscribe or unsubscribe while it runs.
    std::vector<Handler> copy;
    for (const auto& [id, handler] : handlers) copy.push_back(handler);
    for (const Handler& handler : copy)
        if (handler) handler();
}

bool LocalGameServices::IsDue() const {
    // Results come on a later frame than the request, as a real client's callbacks would.
    return _requestFrame < 0 || CurrentFrame() != _requestFrame;
}

void LocalGameServices::Request() {
    _requestFrame = CurrentFrame();
}

void LocalGameServices::Initialize() {
    _signInPending = true;
    Request();
}

void LocalGameServices::Poll() {
    if (!HasPendingWork() || !IsDue()) return;
    if (_signInPending) {
        _signInPending = false;
        bool fails = signInFails || SettingsStore::Instance()->GetInt(SignInFailsKey) == 1;
        _signedIn = _runtimeReady && !fails;
        if (_signedIn)
            RaiseSignInSucceeded();
        else
            RaiseSignInFailed();
    }
    std::vector<PendingLoad> loads;
    loads.swap(_pendingLoads);
    for (PendingLoad& load : loads) {
        long long value = 0;
        LeaderboardScore score;
        bool found = _signedIn && BestScore(load.leaderboardName, value);
        score.value = value;
        if (load.handler) load.handler(load.leaderboardName, found ? &score : nullptr);
    }
}

void LocalGameServices::ReportScore(long long score, const std::string& leaderboardName) {
    if (!IsInitialized()) return;
    Entry entry{score, Today()};
    ScoreTable table;
    if (!table.Ok() || !table.Writable()) {
        std::vector<Entry>& list = _memory[leaderboardName];
        bool notABest =
            std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.value >= score; });
        if (!notABest) list.push_back(entry);
        return;
    }
    // A report that does not beat the player's best leaves the board as it is, in one statement.
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "INSERT INTO leaderboard_scores (leaderboard, player, score, date) SELECT ?1, ?2, ?3, ?4 "
        "WHERE NOT EXISTS (SELECT 1 FROM leaderboard_scores WHERE leaderboard = ?1 AND player = ?2 "
        "AND score >= ?3)";
    if (sqlite3_prepare_v2(table.Db(), sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        table.Fail("report");
        return;
    }
    BindText(s, 1, leaderboardName);
    BindText(s, 2, PlayerName);
    sqlite3_bind_int64(s, 3, score);
    BindText(s, 4, entry.date);
    int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) table.Fail("report");
}

void LocalGameServices::LoadLocalUserScore(const std::string& leaderboardName, ScoreLoadedHandler handler) {
    _pendingLoads.push_back({leaderboardName, std::move(handler)});
    Request();
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardName) {
    if (showScreen)
        showScreen(leaderboardName);
    else
        Debug::Log("Game services: no leaderboard screen for '" + leaderboardName + "'");
}

std::vector<LocalGameServices::Entry> LocalGameServices::TopScores(const std::string& leaderboardName,
                                                                   int count) const {
    std::vector<Entry> out;
    if (count <= 0) return out;
    ScoreTable table;
    if (!table.Ok()) {
        auto it = _memory.find(leaderboardName);
        if (it != _memory.end()) out = it->second;
        std::stable_sort(out.begin(), out.end(),
                         [](const Entry& a, const Entry& b) { return a.value > b.value; });
        if (static_cast<int>(out.size()) > count) out.resize(static_cast<size_t>(count));
        return out;
    }
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "SELECT score, date FROM leaderboard_scores WHERE leaderboard = ?1 AND player = ?2 "
        "ORDER BY score DESC, rowid ASC LIMIT ?3";
    if (sqlite3_prepare_v2(table.Db(), sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        table.Fail("read");
        return out;
    }
    BindText(s, 1, leaderboardName);
    BindText(s, 2, PlayerName);
    sqlite3_bind_int(s, 3, count);
    while (sqlite3_step(s) == SQLITE_ROW) {
        Entry e;
        e.value = sqlite3_column_int64(s, 0);
        const unsigned char* date = sqlite3_column_text(s, 1);
        e.date = date ? reinterpret_cast<const char*>(date) : "";
        out.push_back(std::move(e));
    }
    sqlite3_finalize(s);
    // Scores of this run that a read-only store could not take.
    if (auto it = _memory.find(leaderboardName); it != _memory.end()) {
        out.insert(out.end(), it->second.begin(), it->second.end());
        std::stable_sort(out.begin(), out.end(),
                         [](const Entry& a, const Entry& b) { return a.value > b.value; });
        if (static_cast<int>(out.size()) > count) out.resize(static_cast<size_t>(count));
    }
    return out;
}

bool LocalGameServices::BestScore(const std::string& leaderboardName, long long& value) const {
    std::vector<Entry> best = TopScores(leaderboardName, 1);
    if (best.empty()) return false;
    value = best.front().value;
    return true;
}

}  // namespace hr
