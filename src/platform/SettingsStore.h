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

struct sqlite3;

namespace hr {

class SettingsStore {
public:
    // Opens (or creates) the store at path; an unreadable or corrupt file is moved aside with a log line
    // and a fresh store starts. An empty path keeps the store in memory only.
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
    const std::string& Path() const { return _path; }

    static constexpr double FlushDelay = 0.5;

private:
    using Value = std::variant<long long, std::string>;
    bool OpenFile();
    bool Load();
    void Close();
    void MoveAside();
    void MarkDirty(const std::string& key);

    std::string _path;
    sqlite3* _db = nullptr;
    std::map<std::string, Value> _values;
    std::set<std::string> _dirty;
    bool _deleteAll = false;
    double _sinceChange = 0.0;
};

}  // namespace hr
