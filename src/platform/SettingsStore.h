// The persistent key-value store of player options and the saved game, kept in SQLite.
// Reads come from memory; writes are cached and committed in one transaction on Flush, so a crash
// loses at most the changes since the last flush and never leaves half of one on disk.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace hr {

class SettingsStore {
public:
    // Opens (or creates) the store at path. A file SQLite reports as damaged is moved aside under a new
    // name after what still reads was copied into a fresh store. A file that cannot be written (full
    // storage, no permission, busy, or held by another running game) is left alone and read only: the
    // game plays on what it read and writes nothing. An empty path keeps the store in memory only.
    explicit SettingsStore(const std::string& path = "");
    ~SettingsStore();  // flushes
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The game's store. Until the app opens the real one it is an in-memory store, so game code and
    // unit tests never see none.
    static SettingsStore* Instance();
    // Replaces the game's store by one on path (the app does this at start-up); returns it.
    static SettingsStore* OpenInstance(const std::string& path);
    // Flushes and closes the game's store, leaving a fresh in-memory one.
    static void CloseInstance();
    // The file of the store in a data folder.
    static std::string FileIn(const std::string& dataDir);

    bool HasKey(const std::string& key) const;
    // A missing key (or one that holds the other kind) reads as 0 or as empty text.
    int GetInt(const std::string& key) const;
    std::string GetString(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits the cached changes in one transaction; false (with a log line) when the disk refuses,
    // in which case the changes stay cached for the next try.
    bool Flush();
    // Called every frame: flushes once changes have waited for FlushDelay seconds.
    void Tick(double dt);
    bool HasUnflushedChanges() const { return _deleteAll || !_dirty.empty(); }
    // Frame time until Tick flushes; infinity with nothing to flush (a loop may sleep that long).
    double SecondsUntilFlush() const;
    bool IsPersistent() const { return _db != nullptr; }
    // False while the store only reads its file (or has none): changes then stay in memory.
    bool IsWritable() const { return _db != nullptr && _writable; }
    const std::string& Path() const { return _path; }

    // The one-line message the player should read about the store, once: why saving is off, that a
    // save failed, that a damaged file was mended. Empty when there is nothing new to say.
    std::string TakeNotice();
    // Opens another connection to a store's file, read only when writable is false (also on read-only
    // media, where the journal's side files cannot be made). Null when it cannot be opened.
    static sqlite3* OpenConnection(const std::string& path, bool writable);

    static constexpr double FlushDelay = 0.5;
    // After a failed write the next try waits longer, up to this many seconds.
    static constexpr double MaxRetryDelay = 60.0;

private:
    using Value = std::variant<long long, std::string>;
    struct Salvage;
    int OpenFile();
    bool OpenReadOnly();
    int Load();
    void Close();
    std::string MoveAside();
    void Recover(int rc);
    void Notice(const std::string& text);
    void ReportFlushFailure(const char* what);
    void MarkDirty(const std::string& key);

    std::string _path;
    sqlite3* _db = nullptr;
    std::map<std::string, Value> _values;
    std::set<std::string> _dirty;
    bool _deleteAll = false;
    double _sinceChange = 0.0;
    bool _writable = false;
    double _retryDelay = FlushDelay;
    int _lastFailure = 0;  // SQLite's code of the last failed flush, 0 after a success
    bool _toldSaveFailed = false;
    std::vector<std::string> _notices;
    std::string _damage;  // SQLite's own words on what is wrong with the file
    int _lockFd = -1;
};

}  // namespace hr
