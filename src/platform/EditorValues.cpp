// Editor value registry and --set overrides.
#include "platform/EditorValues.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Component.h"

namespace hr {

// Holds the tunable fields of component classes and the overrides given for them as text. The
// declaration macro fills the registry during static initialisation, and Instance creates it on
// first use, so the order in which source files initialise doesn't matter. AddOverride resolves
// and checks an assignment, and ApplyOverrides later writes the stored texts into a component.
// Fields are not removed, so the indices in _byType and the pointers in _overrides stay valid.
EditorValues& EditorValues::Instance() {
    static EditorValues registry;
    return registry;
}

void EditorValues::Add(std::type_index type, Field field) {
    _fields.push_back(std::move(field));
    _byType.emplace(type, _fields.size() - 1);
}

void EditorValues::SetFactory(std::type_index type, std::function<Component*()> make) {
    _factories[type] = std::move(make);
}

const EditorValues::Field* EditorValues::Find(const std::string& qualifiedName) const {
    for (const auto& f : _fields)
        if (f.className + "." + f.name == qualifiedName) return &f;
    return nullptr;
}

std::vector<std::string> EditorValues::KnownNames() const {
    std::vector<std::string> names;
    for (const auto& f : _fields) names.push_back(f.className + "." + f.name);
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring repeats, so it relies on the sort above.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string EditorValues::DefaultText(const Field& field) const {
    // The field is matched by address, so it must be the registry's own entry; a copy yields an
    // empty text.
    for (const auto& [type, index] : _byType)
        if (&_fields[index] == &field) {
            auto it = _factories.find(type);
            if (it == _factories.end()) return "";
            // This temporary instance is never attached or awakened, so the text shows what the
            // constructor set.
            std::unique_ptr<Component> sample(it->second());
            return field.read(sample.get());
        }
    return "";
}

bool EditorValues::AddOverride(const std::string& assignment, std::string& error) {
    // Only the first '=' splits, so a text value may contain more of them: A.b=x=y gives the value
    // x=y.
    auto eq = assignment.find('=');
    if (eq == std::string::npos) {
        error = "--set needs NAME.FIELD=VALUE, got '" + assignment + "'";
        return false;
    }
    std::string name = assignment.substr(0, eq);
    std::string value = assignment.substr(eq + 1);
    const Field* f = Find(name);
    if (!f) {
        error = "unknown editor value '" + name + "'; known names:";
        for (const auto& n : KnownNames()) error += "\n  " + n;
        return false;
    }
    if (!f->check(value)) {
        error = "bad value '" + value + "' for " + name + " (" + f->type + ")";
        return false;
    }
    // Repeats are kept and applied in order, so the last override of a field wins.
    _overrides.emplace_back(f, value);
    return true;
}

void EditorValues::ApplyOverrides(Component* component) const {
    if (_overrides.empty()) return;
    // typeid gives the most derived class, so only fields declared for exactly that class are
    // considered.
    std::type_index type(typeid(*component));
    auto [lo, hi] = _byType.equal_range(type);
    for (auto it = lo; it != hi; ++it) {
        const Field* f = &_fields[it->second];
        for (const auto& [target, value] : _overrides)
            if (target == f) f->apply(component, value);
    }
}

bool EditorValues::ParseBool(const std::string& t, bool& out) {
    if (t == "true" || t == "1" || t == "on" || t == "yes") {
        out = true;
        return true;
    }
    if (t == "false" || t == "0" || t == "off" || t == "no") {
        out = false;
        return true;
    }
    return false;
}

bool EditorValues::ParseInt(const std::string& t, long long& out) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // Overflow shows in errno, a text without digits leaves end at the start, and trailing text
    // stops it early, so 12x fails. out is written only on success.
    if (errno != 0 || end == t.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

bool EditorValues::ParseFloat(const std::string& t, double& out) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod also accepts inf and nan, which the isfinite test turns away.
    if (errno != 0 || end == t.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

int EditorValues::ParseEnum(const std::string& t, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == t) return static_cast<int>(i);
    // Names are tried first, then an index: with Standard and Tutorial, 1 gives Tutorial and 2
    // gives -1.
    long long v;
    if (ParseInt(t, v) && v >= 0 && v < static_cast<long long>(names.size())) return static_cast<int>(v);
    return -1;
}

}  // namespace hr
