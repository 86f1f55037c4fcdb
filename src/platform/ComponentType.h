// Component type checks without dynamic_cast: every component class gets a dense number on first
// use, and whether a component's class derives from a queried one is worked out once (by the one
// dynamic_cast of that pair) and remembered. Looking components up by type then costs two indexings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace hr {

class Component;

namespace component_type {
// The number of a component's own (most derived) class, given its type_info.
int IdOf(const std::type_info& type);
// Whether class `dynamicId` derives from (or is) class `queryId`; `probe` is a component of class
// `dynamicId` that a dynamic_cast answers on when the pair is new.
bool Derives(int dynamicId, int queryId, const Component* probe, bool (*cast)(const Component*));
// The remembered answers, [dynamic][query]: 0 not asked yet, 1 derives, -1 does not. Read inline so
// that a known pair costs no call.
inline std::vector<std::vector<std::int8_t>> derives;
// The class number of an attached component; -1 for one that was never attached (Component.h).
inline int TypeIdOf(const Component* component);
}  // namespace component_type

template <class T>
int ComponentTypeId() {
    static const int id = component_type::IdOf(typeid(T));
    return id;
}

// The component as a T, or none: dynamic_cast's answer without its cost.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        const int id = component_type::TypeIdOf(c), query = ComponentTypeId<T>();
        if (id == query) return static_cast<T*>(c);
        if (id < 0) return dynamic_cast<T*>(c);
        const auto& table = component_type::derives;
        if (static_cast<size_t>(id) < table.size()) {
            const auto& row = table[static_cast<size_t>(id)];
            if (static_cast<size_t>(query) < row.size() && row[static_cast<size_t>(query)] != 0)
                return row[static_cast<size_t>(query)] > 0 ? static_cast<T*>(c) : nullptr;
        }
        auto cast = [](const Component* p) { return dynamic_cast<const T*>(p) != nullptr; };
        return component_type::Derives(id, query, c, cast) ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace hr
