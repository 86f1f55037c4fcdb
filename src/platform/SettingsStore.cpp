// SQLite-backed settings store: load everything at open, write back the changed keys on flush.
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hr {
namespace {
// Keeps the settings in a map in memory and mirrors them to one SQLite table. The constructor
// takes a lock file, opens and checks the database and loads its rows into _values, which is where
// the getters read. Setters change the map and note the key in _dirty; Flush writes the noted keys
// in one transaction, called by Tick after a delay and by the destructor. When the open fails,
// Recover falls back to reading only, to a fresh file with the salvaged rows, or to memory. A null
// _db means memory only, and a set _db without _writable means the changes stay in memory.
std::unique_ptr<SettingsStore>& Global() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// One prepared statement, finalized on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    // Finalizing a null statement does nothing, so a failed prepare needs no case of its own.
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Both halves count: SQL that holds only blanks or a comment prepares with SQLITE_OK and still
    // leaves no statement.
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
// WAL keeps "-wal" and "-shm" files next to the store, which MoveAside has to take along.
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

// What one call of sqlite3 said went wrong, in words a player reads (after "Saving is off: " or
// "Saving failed: "). The system's own error decides where SQLite's code is vague.
std::string Reason(int rc, int systemErrno, const std::string& path) {
    // SQLite reports a full disk as full only for some of its writes; the free space says it for all.
    struct statvfs space {};
    // A bare file name has no parent folder, so the current folder is asked instead.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // The limit is 262144 bytes open to ordinary users. With 4096-byte blocks, 63 free blocks
    // (258048 bytes) count as full and 64 do not. The cast keeps the product from overflowing
    // where the fields are 32 bits wide.
    bool nearlyFull = ::statvfs(folder.empty() ? "." : folder.c_str(), &space) == 0 &&
                      static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < 256 * 1024;
    if (nearlyFull || systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG)
        return "the storage is full.";
    if (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS)
        return "the game may not write its save file.";
    // The low byte of an extended code is the primary one: 526 (SQLITE_CANTOPEN_ISDIR) is 2 * 256
    // + 14, and 14 is SQLITE_CANTOPEN.
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the storage is full.";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the game may not write its save file.";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the save file is in use.";
        case SQLITE_CANTOPEN:
            return "the save file cannot be opened.";
        default:
            return "the storage reported an error.";
    }
}

// One game per data folder writes: a lock file held for the store's lifetime. Stores of one process
// on the same file share the lock.
constexpr int kLockedElsewhere = -2;
// One open lock file and the number of stores in this process that rely on it.
struct HeldLock {
    int fd = -1;
    int users = 0;
};
std::map<std::string, HeldLock>& Locks() {
    static std::map<std::string, HeldLock> locks;
    return locks;
}

// Returns the descriptor, -1 when no lock can be made, or kLockedElsewhere when another holder has
// it. A flock belongs to one open of the file, so a second open in this process would be refused
// by the first; the user count avoids that.
int AcquireLock(const std::string& path) {
    HeldLock& held = Locks()[path];
    if (held.users > 0) {
        ++held.users;
        return held.fd;
    }
    int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // The lookup above has already inserted an entry, so each failure erases it again and no entry
    // with zero users stays behind.
    if (fd < 0) {
        // No lock where nothing can be created: the store finds out for itself that it cannot write.
        Locks().erase(path);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        bool elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        Locks().erase(path);
        return elsewhere ? kLockedElsewhere : -1;
    }
    held.fd = fd;
    held.users = 1;
    return fd;
}

// Only the last user closes the descriptor, and closing it drops the flock. The lock file itself
// stays on disk.
void ReleaseLock(const std::string& path) {
    auto it = Locks().find(path);
    if (it == Locks().end() || --it->second.users > 0) return;
    ::close(it->second.fd);
    Locks().erase(it);
}

// Escapes the characters that have a meaning in a file URI, so that "a?b.db" becomes
// "file:a%3Fb.db" and the query added by OpenConnection stays separate from the name.
std::string UriPath(const std::string& path) {
    std::string out = "file:";
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            // Room for the percent sign, two hex digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// SQLite opens a file without reading it, so only a query shows whether the header and the schema
// can be read.
bool Readable(sqlite3* db) {
    return Exec(db, "SELECT count(*) FROM sqlite_master");
}
}  // namespace

// The rows of a damaged file that still read, table by table, to be written into a fresh one.
struct SettingsStore::Salvage {
    using Cell = std::variant<std::monostate, long long, double, std::string, std::vector<unsigned char>>;
    // columns starts with the rowid but a row's cells do not, so cells[c] belongs to columns[c +
    // 1]. The map keeps rows unique and in rowid order.
    struct Table {
        std::string name, sql;
        std::vector<std::string> columns;  // "rowid" first
        std::map<long long, std::vector<Cell>> rows;
    };
    std::vector<Table> tables;

    size_t RowCount() const {
        size_t n = 0;
        for (const Table& t : tables) n += t.rows.size();
        return n;
    }

    // Makes an SQL identifier of any table or column name by doubling inner quotes: a"b becomes
    // "a""b".
    static std::string Quoted(const std::string& name) {
        std::string out = "\"";
        for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    }

    // Reads each table from both ends: a damaged page in the middle stops a scan, not the other one.
    void ReadFrom(sqlite3* db) {
        {
            Statement list(db,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL");
            // With an unreadable schema no table is known, RowCount stays 0 and Recover starts an
            // empty store.
            if (!list.Ok()) return;
            while (sqlite3_step(list.Get()) == SQLITE_ROW) {
                const unsigned char* name = sqlite3_column_text(list.Get(), 0);
                const unsigned char* sql = sqlite3_column_text(list.Get(), 1);
                // Names that begin with "sqlite_" are reserved for SQLite's own tables, and CREATE
                // TABLE refuses them.
                if (!name || !sql || std::strncmp(reinterpret_cast<const char*>(name), "sqlite_", 7) == 0)
                    continue;
                tables.push_back(
                    {reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(sql), {}, {}});
            }
        }
        for (Table& table : tables)
            for (const char* order : {" ORDER BY rowid", " ORDER BY rowid DESC"}) {
                Statement rows(db, ("SELECT rowid, * FROM " + Quoted(table.name) + order).c_str());
                // A table without a rowid cannot be prepared here. Its columns stay empty, and
                // WriteTo passes over it.
                if (!rows.Ok()) break;
                sqlite3_stmt* s = rows.Get();
                int n = sqlite3_column_count(s);
                if (table.columns.empty())
                    for (int c = 0; c < n; ++c)
                        table.columns.push_back(c == 0 ? "rowid" : sqlite3_column_name(s, c));
                // The loop ends on an error just as on the last row. With rows 1 to 10 and row 5
                // unreadable, the first scan keeps 1 to 4 and the second 10 down to 6. In a sound
                // table the second scan stops at its first row.
                while (sqlite3_step(s) == SQLITE_ROW) {
                    long long rowid = sqlite3_column_int64(s, 0);
                    if (table.rows.count(rowid)) break;  // the two scans met
                    std::vector<Cell> cells;
                    for (int c = 1; c < n; ++c) {
                        // SQLite types each value, not each column, so the type is asked per cell
                        // and the value is written back as the same kind.
                        switch (sqlite3_column_type(s, c)) {
                            case SQLITE_INTEGER:
                                cells.emplace_back(static_cast<long long>(sqlite3_column_int64(s, c)));
                                break;
                            case SQLITE_FLOAT:
                                cells.emplace_back(sqlite3_column_double(s, c));
                                break;
                            case SQLITE_TEXT: {
                                const unsigned char* t = sqlite3_column_text(s, c);
                                // The byte count keeps text whole even when it holds a zero byte.
                                cells.emplace_back(
                                    std::string(reinterpret_cast<const char*>(t),
                                                static_cast<size_t>(sqlite3_column_bytes(s, c))));
                                break;
                            }
                            case SQLITE_BLOB: {
                                auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(s, c));
                                cells.emplace_back(
                                    std::vector<unsigned char>(b, b + sqlite3_column_bytes(s, c)));
                                break;
                            }
                            default:
                                cells.emplace_back(std::monostate{});
                        }
                    }
                    table.rows.emplace(rowid, std::move(cells));
                }
            }
    }

    // Into a fresh file; false when the fresh file refuses.
    bool WriteTo(sqlite3* db) const {
        // IMMEDIATE takes the write lock at once, so a refusal shows before any row is tried.
        if (!Exec(db, "BEGIN IMMEDIATE")) return false;
        for (const Table& table : tables) {
            if (table.columns.empty()) continue;
            // OpenFile has already made the settings table in the fresh file. Other tables are
            // created from the SQL saved with them.
            Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
            if (!exists.Ok()) break;
            sqlite3_bind_text(exists.Get(), 1, table.name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(exists.Get()) != SQLITE_ROW && !Exec(db, table.sql.c_str())) continue;
            // OR IGNORE leaves out a row that breaks a constraint and goes on. If rowids 3 and 8
            // both hold the same unique key, 3 comes first in the map and stays.
            std::string sql = "INSERT OR IGNORE INTO " + Quoted(table.name) + " (";
            std::string marks;
            // For the settings table this gives ("rowid", "key", "value") and three marks.
            for (size_t c = 0; c < table.columns.size(); ++c) {
                sql += (c ? ", " : "") + Quoted(table.columns[c]);
                marks += c ? ", ?" : "?";
            }
            Statement put(db, (sql + ") VALUES (" + marks + ")").c_str());
            if (!put.Ok()) continue;
            for (const auto& [rowid, cells] : table.rows) {
                sqlite3_stmt* s = put.Get();
                // A statement that has been stepped takes new bindings only after a reset.
                sqlite3_reset(s);
                sqlite3_bind_int64(s, 1, rowid);
                for (size_t c = 0; c < cells.size(); ++c) {
                    // Parameters count from 1 and the rowid is the first, so cell 0 goes to
                    // parameter 2.
                    int at = static_cast<int>(c) + 2;
                    const Cell& cell = cells[c];
                    if (auto* i = std::get_if<long long>(&cell))
                        sqlite3_bind_int64(s, at, *i);
                    else if (auto* d = std::get_if<double>(&cell))
                        sqlite3_bind_double(s, at, *d);
                    else if (auto* t = std::get_if<std::string>(&cell))
                        sqlite3_bind_text(s, at, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
                    else if (auto* b = std::get_if<std::vector<unsigned char>>(&cell))
                        sqlite3_bind_blob(s, at, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
                    else
                        sqlite3_bind_null(s, at);
                }
                sqlite3_step(s);
            }
        }
        if (Exec(db, "COMMIT")) return true;
        // Ends the transaction that the failed commit may have left open on this connection.
        Exec(db, "ROLLBACK");
        return false;
    }
};

SettingsStore::SettingsStore(const std::string& path) : _path(path) {
    if (_path.empty()) return;
    std::error_code ec;
    auto parent = std::filesystem::path(_path).parent_path();
    // The folder must exist before the lock file can be created in it. A failure here is not
    // reported, because the open that follows meets the same obstacle.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    int lock = AcquireLock(_path);
    // This branch returns before _lockFd is set, as the lock belongs to the other holder.
    if (lock == kLockedElsewhere) {
        Debug::LogWarning("Settings store '" + _path +
                          "' is in use by another running game; this one reads it and saves nothing");
        Notice("Saving is off: Highrise is already running.");
        if (!OpenReadOnly()) _values.clear();
        return;
    }
    // Without a lock (-1) the open still goes ahead, and its result decides whether the store can
    // write.
    if (lock >= 0) _lockFd = lock;
    int rc = OpenFile();
    if (rc == SQLITE_OK) {
        // Set only after OpenFile has passed each of its steps, since Flush and Tick rely on it.
        _writable = true;
        return;
    }
    Recover(rc);
}

// The order matters: the flush needs the connection, and the lock goes last so that no other game
// starts writing while this one still has the file open.
SettingsStore::~SettingsStore() {
    Flush();
    Close();
    if (_lockFd >= 0) ReleaseLock(_path);
}

void SettingsStore::Notice(const std::string& text) {
    Debug::LogWarning("Notice: " + text);
    _notices.push_back(text);
}

// Hands out the oldest notice and removes it; an empty string means that none is left.
std::string SettingsStore::TakeNotice() {
    if (_notices.empty()) return {};
    std::string text = _notices.front();
    _notices.erase(_notices.begin());
    return text;
}

// Opens an existing file and never creates one. The caller owns the connection it gets; null means
// that no way of opening worked.
sqlite3* SettingsStore::OpenConnection(const std::string& path, bool writable) {
    sqlite3* db = nullptr;
    int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        if (writable || Readable(db)) return db;
    }
    // A failed open usually still leaves a handle that has to be closed, and closing null does
    // nothing.
    sqlite3_close_v2(db);
    db = nullptr;
    // The second way below can only read, so it is no use to a writer.
    if (writable) return nullptr;
    // On read-only media the journal's side files cannot be made; the file alone still reads.
    if (sqlite3_open_v2((UriPath(path) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK &&
        Readable(db))
        return db;
    sqlite3_close_v2(db);
    return nullptr;
}

// SQLite's code for the open: SQLITE_OK, a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB, with the
// check's words in _damage), or why it cannot be written.
int SettingsStore::OpenFile() {
    // Recover calls this a second time for the fresh file, which must not inherit the words about
    // the damaged one.
    _damage.clear();
    // On failure _db stays set, so that Recover can ask it for the message and the system's error
    // before closing it.
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Waits up to 1000 milliseconds for another connection's lock before giving SQLITE_BUSY.
    sqlite3_busy_timeout(_db, 1000);
    // A write-protected file opens, read only, without a word.
    if (sqlite3_db_readonly(_db, "main") == 1) return SQLITE_READONLY;
    auto step = [this](const char* sql) {
        return Exec(_db, sql) ? SQLITE_OK : sqlite3_extended_errcode(_db);
    };
    // The journal mode is where SQLite notices a file that is not a database. Syncing as the store
    // will first: a new store's switch to WAL then waits for fewer disk flushes.
    for (const char* sql : {"PRAGMA synchronous=NORMAL", kJournalMode,
                            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)"})
        if ((rc = step(sql)) != SQLITE_OK) return rc;
    {
        // The check answers with the single row "ok" or with one row per problem, so damage can
        // show up without any error code.
        Statement check(_db, "PRAGMA quick_check");
        if (!check.Ok()) return sqlite3_extended_errcode(_db);
        while ((rc = sqlite3_step(check.Get())) == SQLITE_ROW) {
            const unsigned char* line = sqlite3_column_text(check.Get(), 0);
            std::string text = line ? reinterpret_cast<const char*>(line) : "";
            if (text == "ok") continue;
            // The length is tested before adding, so the last line goes in whole: 290 characters
            // and a line of 100 give 392 with the separator.
            if (_damage.size() < 300) _damage += (_damage.empty() ? "" : "; ") + text;
        }
        if (rc != SQLITE_DONE) return sqlite3_extended_errcode(_db);
        // Reported as SQLITE_CORRUPT so that Recover salvages the rows instead of taking the file
        // for a sound one.
        if (!_damage.empty()) return SQLITE_CORRUPT;
    }
    return Load();
}

// Closes first because Recover calls this while the failed writable connection is still open.
// Returns true even when Load stops early, and the rows read until then stay in _values.
bool SettingsStore::OpenReadOnly() {
    Close();
    _values.clear();
    _db = OpenConnection(_path, false);
    if (!_db) return false;
    _writable = false;
    if (Load() != SQLITE_OK)
        Debug::LogWarning("Settings store '" + _path + "' read only in part: " + sqlite3_errmsg(_db));
    return true;
}

void SettingsStore::Recover(int rc) {
    // Reduces an extended code to its primary one: 267 (SQLITE_CORRUPT_VTAB) is 256 + 11 and so
    // counts as SQLITE_CORRUPT.
    int primary = rc & 0xff;
    // The words of the check come first, because finding damage that way leaves no matching error
    // on the connection. Both this and the system's error are read now, since the calls below
    // close _db.
    std::string why = _damage.empty() ? std::string(_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)) : _damage;
    int systemErrno = _db ? sqlite3_system_errno(_db) : errno;
    if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) {
        // Full, forbidden, busy or failing storage: the file is sound and stays where it is.
        std::error_code ec;
        // Only a file that is there can be read instead; the answer also picks the word for the
        // log.
        bool existed = std::filesystem::exists(_path, ec);
        if (existed && OpenReadOnly()) {
            Debug::LogWarning("Settings store '" + _path + "' cannot be written (" + why +
                              "); it is read and nothing is saved");
            Notice("Saving is off: " + Reason(rc, systemErrno, _path));
            return;
        }
        // With _db null the store works in memory, and Flush just drops its list of changes.
        Close();
        _values.clear();
        Debug::LogError("Settings store '" + _path + "' cannot be " + (existed ? "opened" : "created") +
                        " (" + why + "); settings are kept for this run only");
        Notice("Saving is off: " + Reason(rc, systemErrno, _path));
        return;
    }
    Salvage salvage;
    // Has to happen while the damaged file is still open and in its place, before Close and
    // MoveAside.
    if (_db) salvage.ReadFrom(_db);
    Close();
    _values.clear();
    std::string aside = MoveAside();
    if (aside.empty()) {
        Debug::LogError("Settings store '" + _path + "' is damaged (" + why +
                        ") and cannot be moved aside; settings are kept for this run only");
        Notice("The save file is damaged: nothing is saved this time.");
        return;
    }
    // The path is free now, so this creates a new file with an empty settings table.
    int again = OpenFile();
    if (again == SQLITE_OK && salvage.RowCount() > 0 && salvage.WriteTo(_db)) {
        // The salvaged rows went into the file only, so they are loaded from there by the same
        // conversion as in any other open.
        _values.clear();
        Load();
    }
    if (again != SQLITE_OK) {
        Close();
        Debug::LogError("Settings store '" + _path +
                        "' cannot be created; settings are kept for this run only");
        Notice("Saving is off: " + Reason(again, errno, _path));
        return;
    }
    _writable = true;
    Debug::LogWarning("Settings store '" + _path + "' is damaged (" + why + "); moved it to '" + aside +
                      "' and kept " + std::to_string(salvage.RowCount()) + " rows that still read");
    Notice(salvage.RowCount() > 0
               ? "The save file was damaged; what could be read was kept."
               : "The save file was damaged and could not be read; a new one was started.");
}

// Adds to _values without clearing it, which is left to the callers. Integers stay integers and
// everything else is read as text: a stored 1.5 becomes "1.5" and a NULL becomes empty text.
int SettingsStore::Load() {
    Statement s(_db, "SELECT key, value FROM settings");
    if (!s.Ok()) return sqlite3_extended_errcode(_db);
    int rc;
    while ((rc = sqlite3_step(s.Get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(s.Get(), 0);
        if (!key) continue;
        std::string k(reinterpret_cast<const char*>(key));
        if (sqlite3_column_type(s.Get(), 1) == SQLITE_INTEGER) {
            _values[k] = static_cast<long long>(sqlite3_column_int64(s.Get(), 1));
        } else {
            const unsigned char* text = sqlite3_column_text(s.Get(), 1);
            // Asked after the text, because turning a value into text can change its length.
            int bytes = sqlite3_column_bytes(s.Get(), 1);
            _values[k] = text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                              : std::string();
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(_db);
}

// Can be called again at no cost, and leaves the cached values alone.
void SettingsStore::Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Renames the damaged file to a name no other file has; empty when it cannot be moved.
std::string SettingsStore::MoveAside() {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // With a stamp of 1700000000 the first name tried ends in ".corrupt-1700000000", the next in
    // ".corrupt-1700000000-1".
    std::string base = _path + ".corrupt-" + std::to_string(stamp);
    std::string aside;
    for (int n = 0; n < 1000 && aside.empty(); ++n) {
        std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        // A hard link fails where the name is taken, so no earlier copy is ever overwritten.
        if (::link(_path.c_str(), name.c_str()) == 0) {
            ::unlink(_path.c_str());
            // After the link both names meant the same file; the unlink took the old one away.
            aside = name;
        } else if (errno != EEXIST) {
            // The link failed for another reason, such as a file system without hard links. A
            // rename would replace a file of that name, so a taken name moves on to the next
            // number.
            std::error_code ec;
            if (std::filesystem::exists(name, ec)) continue;
            std::filesystem::rename(_path, name, ec);
            if (ec) {
                Debug::LogError("Could not move the settings store aside: " + ec.message());
                return {};
            }
            aside = name;
        }
    }
    if (aside.empty()) return {};
    // The journal files belong to the broken database; a fresh one must not replay them.
    std::error_code ec;
    // The suffix goes after the new name, so the moved database and its journals still belong
    // together and can be opened as a pair.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side(_path + suffix);
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, aside + suffix, ec);
    }
    return aside;
}

// Makes an in-memory store on first use, so the result is never null. The pointer is good only
// until OpenInstance or CloseInstance replaces the store.
SettingsStore* SettingsStore::Instance() {
    auto& g = Global();
    if (!g) g = std::make_unique<SettingsStore>();
    return g.get();
}

SettingsStore* SettingsStore::OpenInstance(const std::string& path) {
    auto& g = Global();
    // The old store goes first: it may hold the lock of the same file.
    g.reset();
    g = std::make_unique<SettingsStore>(path);
    return g.get();
}

// Just empties the slot; the next Instance call puts the in-memory store there.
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
    // The file can hold 64-bit numbers, so a value outside int is clamped: 3000000000 reads as
    // 2147483647.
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
    // The clock starts with the first waiting change and later ones do not restart it, so steady
    // writing cannot put the flush off. At a delay of 0.5, changes at 0 and 0.4 seconds go out
    // together at about 0.5. The test has to come before the insert.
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
    // The key is then in _dirty but not in _values, which Flush reads as a deletion. A key that
    // was not there causes no write.
    if (_values.erase(key) > 0) MarkDirty(key);
}

void SettingsStore::DeleteAll() {
    if (!HasUnflushedChanges()) _sinceChange = 0.0;
    _values.clear();
    // Emptying the table covers the earlier changes. Keys set afterwards are noted anew, and Flush
    // writes them after the delete.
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
    // A store that only reads keeps its changes in memory for this run.
    if (!_writable) return false;
    // The error is reported before the rollback, which would replace it on the connection. The
    // changes stay marked, and the clock restarts so that the longer delay counts from this
    // failure.
    auto fail = [this](const char* what) {
        ReportFlushFailure(what);
        Exec(_db, "ROLLBACK");
        _sinceChange = 0.0;
        return false;
    };
    // Takes the write lock up front, so a busy file is noticed before anything has changed.
    if (!Exec(_db, "BEGIN IMMEDIATE")) return fail("begin");
    if (_deleteAll && !Exec(_db, "DELETE FROM settings")) return fail("delete all");
    {
        // The inner block finalizes both statements before the commit.
        Statement put(_db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
        Statement del(_db, "DELETE FROM settings WHERE key = ?1");
        if (!put.Ok() || !del.Ok()) return fail("prepare");
        for (const auto& key : _dirty) {
            // The current value is looked up now, so a key set several times since the last flush
            // is written once, with its latest value.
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
    // Forgotten only after the commit has succeeded; until then a failure must find the changes
    // still marked.
    _dirty.clear();
    _deleteAll = false;
    // Zero stands for no failure since the last good flush, so this line is logged once per
    // recovery.
    if (_lastFailure != 0) Debug::Log("Settings store: saving works again");
    _lastFailure = 0;
    _retryDelay = FlushDelay;
#ifdef __EMSCRIPTEN__
    // The file lives in memory until the page copies it to IndexedDB.
    EM_ASM({
        if (Module.highrisePersist) Module.highrisePersist();
    });
#endif
    return true;
}

// Logged when the reason changes, told to the player once; the next try waits twice as long.
void SettingsStore::ReportFlushFailure(const char* what) {
    int rc = sqlite3_extended_errcode(_db);
    if (rc != _lastFailure)
        Debug::LogError(std::string("Settings store: ") + what + " failed: " + sqlite3_errmsg(_db) + " (" +
                        std::to_string(rc) + ", " + std::strerror(sqlite3_system_errno(_db)) + ")");
    if (!_toldSaveFailed) {
        _toldSaveFailed = true;
        Notice("Saving failed: " + Reason(rc, sqlite3_system_errno(_db), _path));
    }
    _lastFailure = rc;
    // From 0.5 the delay goes to 1.0 after one failure and 2.0 after the next, as far as
    // MaxRetryDelay allows. A good flush sets it back.
    _retryDelay = std::min(_retryDelay * 2.0, MaxRetryDelay);
}

double SettingsStore::SecondsUntilFlush() const {
    // A store that only reads never flushes; after a failure the next try waits longer.
    if (!HasUnflushedChanges() || !IsWritable()) return std::numeric_limits<double>::infinity();
    // An overdue flush gives 0 and not a negative time.
    return std::max(0.0, _retryDelay - _sinceChange);
}

void SettingsStore::Tick(double dt) {
    if (!HasUnflushedChanges() || !IsWritable()) return;
    _sinceChange += dt;
    // A failed flush sets _sinceChange to zero, so the next frames wait again instead of retrying
    // each time.
    if (_sinceChange >= _retryDelay) Flush();
}

}  // namespace hr
