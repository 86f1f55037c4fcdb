// The numbering of component classes and the remembered answers of which derives from which.
#include "platform/ComponentType.h"

#include <cstddef>
#include <unordered_map>

namespace hr::component_type {
namespace {
// Numbers component classes and remembers which derives from which. The ids from IdOf index the
// shared table, which Derives grows as needed, running the given cast only for a pair whose entry
// is still 0.
struct Registry {
    std::unordered_map<const std::type_info*, int> ids;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

int IdOf(const std::type_info& type) {
    Registry& r = R();
    // The map's size before insertion is the next number: with three classes known a new one gets
    // 3, while a known one keeps its own.
    auto [it, added] = r.ids.try_emplace(&type, static_cast<int>(r.ids.size()));
    return it->second;
}

bool Derives(int dynamicId, int queryId, const Component* probe, bool (*cast)(const Component*)) {
    auto& table = derives;
    if (dynamicId >= static_cast<int>(table.size())) table.resize(static_cast<size_t>(dynamicId) + 1);
    auto& row = table[static_cast<size_t>(dynamicId)];
    if (queryId >= static_cast<int>(row.size())) row.resize(static_cast<size_t>(queryId) + 1, 0);
    std::int8_t& known = row[static_cast<size_t>(queryId)];
    if (known == 0) known = cast(probe) ? 1 : -1;
    return known > 0;
}

}  // namespace hr::component_type
