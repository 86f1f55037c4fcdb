// A table of named whole numbers beside the settings in the settings store's SQLite file, for records
// that outgrow single keys (statistics, the best of every daily city). A store without a file keeps
// the tables in memory for the run.
#pragma once
#include <map>
#include <string>

namespace hr {

class StoreTable {
public:
    using Rows = std::map<std::string, long long>;

    // `table` is one of the game's own names (letters and underscores).
    explicit StoreTable(std::string table) : _table(std::move(table)) {}

    Rows Load() const;
    // Writes the rows in one transaction; false (with a log line) when the disk refuses.
    bool Save(const Rows& rows) const;
    bool Put(const std::string& name, long long value) const;

private:
    std::string _table;
};

}  // namespace hr
