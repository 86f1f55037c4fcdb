// SQLite-backed settings store: load everything at open, write back the changed keys on flush.
#include "platform/SettingsStore.h"

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hr {
namespace {
std::unique_ptr<SettingsStore>& Global() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// One prepared statement, finalized on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return _rc == SQLITE_OK && _stmt; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_ERROR;
};

// WAL needs shared memory, which the browser's file system (IDBFS) lacks. A rollback journal lives in
// a file beside the store, and the page persists both in one IndexedDB transaction, so a page closed in
// the middle of a save leaves the old store or the new one, never a mix.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

bool Exec(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    if (!s.Ok()) return false;
    int rc;
    while ((rc = sqlite3_step(s.Get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}
}  // namespace

SettingsStore::SettingsStore(const std::string& path) : _path(path) {
    if (_path.empty()) return;
    if (OpenFile()) return;
    Debug::LogWarning("Settings store '" + _path + "' could not be read (" +
                      std::string(_db ? sqlite3_errmsg(_db) : "cannot open") + ")");
    Close();
    MoveAside();
    _values.clear();
    if (!OpenFile()) {
        Debug::LogError("Settings store '" + _path +
                        "' cannot be created; settings are kept for this run only");
        Close();
        _values.clear();
    }
}

SettingsStore::~SettingsStore() {
    Flush();
    Close();
}

bool SettingsStore::OpenFile() {
    std::error_code ec;
    auto parent = std::filesystem::path(_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_busy_timeout(_db, 1000);
    // The first statement is where SQLite notices a file that is not a database.
    if (!Exec(_db, kJournalMode)) return false;
    if (!Exec(_db, "PRAGMA synchronous=NORMAL")) return false;
    if (!Exec(_db, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)"))
        return false;
    {
        Statement check(_db, "PRAGMA quick_check");
        if (!check.Ok() || sqlite3_step(check.Get()) != SQLITE_ROW) return false;
        const unsigned char* result = sqlite3_column_text(check.Get(), 0);
        if (!result || std::string(reinterpret_cast<const char*>(result)) != "ok") return false;
    }
    return Load();
}

bool SettingsStore::Load() {
    Statement s(_db, "SELECT key, value FROM settings");
    if (!s.Ok()) return false;
    int rc;
    while ((rc = sqlite3_step(s.Get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(s.Get(), 0);
        if (!key) continue;
        std::string k(reinterpret_cast<const char*>(key));
        if (sqlite3_column_type(s.Get(), 1) == SQLITE_INTEGER) {
            _values[k] = static_cast<long long>(sqlite3_column_int64(s.Get(), 1));
        } else {
            const unsigned char* text = sqlite3_column_text(s.Get(), 1);
            int bytes = sqlite3_column_bytes(s.Get(), 1);
            _values[k] = text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                              : std::string();
        }
    }
    return rc == SQLITE_DONE;
}

void SettingsStore::Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void SettingsStore::MoveAside() {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string aside = _path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(_path, aside, ec);
    if (ec) {
        Debug::LogError("Could not move the settings store aside: " + ec.message());
        std::filesystem::remove(_path, ec);
    } else {
        Debug::LogWarning("Moved the unreadable settings store to '" + aside +
                          "'; starting with empty settings");
    }
    // The journal files belong to the broken database; a fresh one must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side(_path + suffix);
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, aside + suffix, ec);
    }
}

SettingsStore* SettingsStore::Instance() {
    auto& g = Global();
    if (!g) g = std::make_unique<SettingsStore>();
    return g.get();
}

SettingsStore* SettingsStore::OpenInstance(const std::string& path) {
    auto& g = Global();
    if (g) g->Flush();
    g = std::make_unique<SettingsStore>(path);
    return g.get();
}

void SettingsStore::CloseInstance() {
    auto& g = Global();
    if (g) g->Flush();
    g.reset();
}

std::string SettingsStore::FileIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "settings.db").string();
}

bool SettingsStore::HasKey(const std::string& key) const {
    return _values.count(key) > 0;
}

int SettingsStore::GetInt(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return 0;
    const long long* v = std::get_if<long long>(&it->second);
    if (!v) return 0;
    if (*v > INT_MAX) return INT_MAX;
    if (*v < INT_MIN) return INT_MIN;
    return static_cast<int>(*v);
}

std::string SettingsStore::GetString(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void SettingsStore::MarkDirty(const std::string& key) {
    if (!HasUnflushedChanges()) _sinceChange = 0.0;
    _dirty.insert(key);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    _values[key] = static_cast<long long>(value);
    MarkDirty(key);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    MarkDirty(key);
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) > 0) MarkDirty(key);
}

void SettingsStore::DeleteAll() {
    if (!HasUnflushedChanges()) _sinceChange = 0.0;
    _values.clear();
    _dirty.clear();
    _deleteAll = true;
}

bool SettingsStore::Flush() {
    if (!HasUnflushedChanges()) return true;
    if (!_db) {
        // Memory-only store: nothing to write.
        _dirty.clear();
        _deleteAll = false;
        return true;
    }
    auto fail = [this](const char* what) {
        Debug::LogError(std::string("Settings store: ") + what + " failed: " + sqlite3_errmsg(_db));
        Exec(_db, "ROLLBACK");
        _sinceChange = 0.0;  // retry after another delay, not every frame
        return false;
    };
    if (!Exec(_db, "BEGIN IMMEDIATE")) return fail("begin");
    if (_deleteAll && !Exec(_db, "DELETE FROM settings")) return fail("delete all");
    {
        Statement put(_db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
        Statement del(_db, "DELETE FROM settings WHERE key = ?1");
        if (!put.Ok() || !del.Ok()) return fail("prepare");
        for (const auto& key : _dirty) {
            auto it = _values.find(key);
            sqlite3_stmt* s = it == _values.end() ? del.Get() : put.Get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (it != _values.end()) {
                if (const long long* i = std::get_if<long long>(&it->second))
                    sqlite3_bind_int64(s, 2, *i);
                else {
                    const std::string& t = std::get<std::string>(it->second);
                    sqlite3_bind_text(s, 2, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE) return fail("write");
        }
    }
    if (!Exec(_db, "COMMIT")) return fail("commit");
    _dirty.clear();
    _deleteAll = false;
#ifdef __EMSCRIPTEN__
    // The file lives in memory until the page copies it to IndexedDB.
    EM_ASM({
        if (Module.highrisePersist) Module.highrisePersist();
    });
#endif
    return true;
}

double SettingsStore::SecondsUntilFlush() const {
    if (!HasUnflushedChanges()) return std::numeric_limits<double>::infinity();
    return std::max(0.0, FlushDelay - _sinceChange);
}

void SettingsStore::Tick(double dt) {
    if (!HasUnflushedChanges()) return;
    _sinceChange += dt;
    if (_sinceChange >= FlushDelay) Flush();
}

}  // namespace hr
