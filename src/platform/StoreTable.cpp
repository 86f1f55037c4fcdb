// Name/value tables in the store's file, one short connection per operation (as the leaderboard's).
#include "platform/StoreTable.h"

#include <sqlite3.h>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace hr {
namespace {

// Keeps rows of named numbers in one of two places, chosen on each call by the settings store's
// IsPersistent: a SQLite table in the store's file, or this map, which all StoreTable objects of
// the run share. A Connection lives for one Load or Save and closes its handle when it goes out of
// scope. After a failure its Db() is null, so callers test that before they run SQL. Put is a Save
// of a single row.
std::map<std::string, StoreTable::Rows>& Memory() {
    static std::map<std::string, StoreTable::Rows> tables;
    return tables;
}

class Connection {
public:
    // A reader does not create the table: that would be a write, with its journal, at start-up.
    Connection(const std::string& table, bool create) {
        SettingsStore* store = SettingsStore::Instance();
        if (!store->IsPersistent()) return;
        // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. SQLite
        // usually hands back a handle even when opening fails, so Fail can read its message and
        // must close it.
        if (sqlite3_open_v2(store->Path().c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Fail(table, "open");
            return;
        }
        sqlite3_busy_timeout(_db, 2000);
        // As the store's own connection syncs: a commit in WAL waits for no disk flush.
        sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (!create) return;
        std::string sql = "CREATE TABLE IF NOT EXISTS " + table +
                          " (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(table, "create");
    }
    ~Connection() {
        if (_db) sqlite3_close_v2(_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* Db() const { return _db; }
    // The message belongs to the handle, so it is logged before closing. Clearing _db then keeps
    // the destructor from closing it again and tells callers the connection is gone.
    void Fail(const std::string& table, const char* what) {
        Debug::LogError("Table " + table + ": " + what +
                        " failed: " + (_db ? sqlite3_errmsg(_db) : "no database"));
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

}  // namespace

// An empty result can mean no table, no rows or a failed read; the return value does not tell them
// apart.
StoreTable::Rows StoreTable::Load() const {
    if (!SettingsStore::Instance()->IsPersistent()) return Memory()[_table];
    Rows rows;
    Connection c(_table, false);
    if (!c.Db()) return rows;
    sqlite3_stmt* s = nullptr;
    // A table never written yet has no rows.
    if (sqlite3_prepare_v2(c.Db(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &s,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        c.Fail(_table, "read");
        return rows;
    }
    sqlite3_bind_text(s, 1, _table.data(), static_cast<int>(_table.size()), SQLITE_TRANSIENT);
    const bool exists = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    s = nullptr;
    if (!exists) return rows;
    // SQL parameters cannot stand for a table name, so it is joined into the text and must be a
    // plain identifier.
    std::string sql = "SELECT name, value FROM " + _table;
    if (sqlite3_prepare_v2(c.Db(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        c.Fail(_table, "read");
        return rows;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(s, 0);
        if (name) rows[reinterpret_cast<const char*>(name)] = sqlite3_column_int64(s, 1);
    }
    sqlite3_finalize(s);
    return rows;
}

bool StoreTable::Save(const Rows& rows) const {
    if (!SettingsStore::Instance()->IsPersistent()) {
        // Merges by name as the SQL path does: rows already stored but not passed in stay as they
        // are.
        for (const auto& [name, value] : rows) Memory()[_table][name] = value;
        return true;
    }
    Connection c(_table, true);
    if (!c.Db()) return false;
    // IMMEDIATE takes the write lock now, so a wait for another writer happens here and not
    // halfway through the rows.
    if (sqlite3_exec(c.Db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        c.Fail(_table, "begin");
        return false;
    }
    sqlite3_stmt* s = nullptr;
    std::string sql = "INSERT OR REPLACE INTO " + _table + " (name, value) VALUES (?1, ?2)";
    bool ok = sqlite3_prepare_v2(c.Db(), sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
    for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, it->second);
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    sqlite3_finalize(s);
    // COMMIT is tried only when every row went in; otherwise the rollback drops them all. Empty
    // input commits nothing and counts as success.
    if (!ok || sqlite3_exec(c.Db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(c.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
        c.Fail(_table, "write");
        return false;
    }
    return true;
}

bool StoreTable::Put(const std::string& name, long long value) const {
    return Save({{name, value}});
}

}  // namespace hr
