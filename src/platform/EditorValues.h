// The registry of editor values: each component class declares its tunable fields once, with a
// one-line description, and `--set Class.Field=value` overrides them for every instance created
// afterwards (applied after the scene data set the field and before Awake).
//
//   HR_EDITOR_VALUES(BuildingGenerator) {
//       v.Field("RandomizePresets", &BuildingGenerator::RandomizePresets, "shuffle the preset lines");
//       v.Enum("Mode", &BuildingGenerator::Mode, {"Standard", "Tutorial"}, "...");
//   }
#pragma once
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace hr {

class Component;

class EditorValues {
public:
    struct Field {
        std::string className;
        std::string name;
        std::string description;
        std::string type;
        std::function<std::string(const Component*)> read;  // current value as text
        std::function<bool(const std::string&)> check;      // value is readable
        std::function<void(Component*, const std::string&)> apply;
    };

    static EditorValues& Instance();

    void Add(std::type_index type, Field field);
    const Field* Find(const std::string& qualifiedName) const;
    std::vector<std::string> KnownNames() const;
    const std::deque<Field>& Fields() const { return _fields; }
    // Text of the default: the value on a freshly constructed instance.
    std::string DefaultText(const Field& field) const;

    // Parses "Class.Field=value"; false with a message naming the problem (and the known names).
    bool AddOverride(const std::string& assignment, std::string& error);
    void ClearOverrides() { _overrides.clear(); }
    // The overrides in force, each as "Class.Field=value" (what a replay must set again).
    std::vector<std::string> OverrideTexts() const {
        std::vector<std::string> out;
        for (const auto& [field, value] : _overrides)
            out.push_back(field->className + "." + field->name + "=" + value);
        return out;
    }
    void ApplyOverrides(Component* component) const;

    void SetFactory(std::type_index type, std::function<Component*()> make);

    // Value parsing shared by the declarations.
    static bool ParseBool(const std::string& text, bool& out);
    static bool ParseInt(const std::string& text, long long& out);
    static bool ParseFloat(const std::string& text, double& out);
    static int ParseEnum(const std::string& text, const std::vector<std::string>& names);  // -1 if bad

private:
    std::deque<Field> _fields;  // stable addresses for _overrides
    std::multimap<std::type_index, size_t> _byType;
    std::map<std::type_index, std::function<Component*()>> _factories;
    std::vector<std::pair<const Field*, std::string>> _overrides;
};

// Helper handed to a class's declaration block.
template <class C>
class EditorValueDeclarer {
public:
    explicit EditorValueDeclarer(const char* className) : _className(className) {
        EditorValues::Instance().SetFactory(typeid(C), [] { return static_cast<Component*>(new C()); });
    }

    template <class T>
    void Field(const char* name, T C::*member, const char* description);

    template <class E>
    void Enum(const char* name, E C::*member, std::vector<std::string> names, const char* description) {
        EditorValues::Field f;
        f.className = _className;
        f.name = name;
        f.description = description;
        f.type = "enum";
        f.read = [member, names](const Component* c) {
            int v = static_cast<int>(static_cast<const C*>(c)->*member);
            return v >= 0 && v < static_cast<int>(names.size()) ? names[v] : std::to_string(v);
        };
        f.check = [names](const std::string& t) { return EditorValues::ParseEnum(t, names) >= 0; };
        f.apply = [member, names](Component* c, const std::string& t) {
            static_cast<C*>(c)->*member = static_cast<E>(EditorValues::ParseEnum(t, names));
        };
        EditorValues::Instance().Add(typeid(C), std::move(f));
    }

private:
    const char* _className;
};

template <class C>
template <class T>
void EditorValueDeclarer<C>::Field(const char* name, T C::*member, const char* description) {
    EditorValues::Field f;
    f.className = _className;
    f.name = name;
    f.description = description;
    if constexpr (std::is_same_v<T, bool>) {
        f.type = "bool";
        f.read = [member](const Component* c) {
            return std::string(static_cast<const C*>(c)->*member ? "true" : "false");
        };
        f.check = [](const std::string& t) {
            bool b;
            return EditorValues::ParseBool(t, b);
        };
        f.apply = [member](Component* c, const std::string& t) {
            bool b = false;
            EditorValues::ParseBool(t, b);
            static_cast<C*>(c)->*member = b;
        };
    } else if constexpr (std::is_integral_v<T>) {
        f.type = "int";
        f.read = [member](const Component* c) { return std::to_string(static_cast<const C*>(c)->*member); };
        f.check = [](const std::string& t) {
            long long v;
            if (!EditorValues::ParseInt(t, v)) return false;
            if constexpr (std::is_unsigned_v<T>)
                return v >= 0 && static_cast<unsigned long long>(v) <= std::numeric_limits<T>::max();
            else
                return v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                       v <= static_cast<long long>(std::numeric_limits<T>::max());
        };
        f.apply = [member](Component* c, const std::string& t) {
            long long v = 0;
            EditorValues::ParseInt(t, v);
            static_cast<C*>(c)->*member = static_cast<T>(v);
        };
    } else if constexpr (std::is_floating_point_v<T>) {
        f.type = "float";
        f.read = [member](const Component* c) { return std::to_string(static_cast<const C*>(c)->*member); };
        // A value the field cannot hold (1e300 in a float) would turn into infinity.
        f.check = [](const std::string& t) {
            double v;
            return EditorValues::ParseFloat(t, v) &&
                   std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
        };
        f.apply = [member](Component* c, const std::string& t) {
            double v = 0;
            EditorValues::ParseFloat(t, v);
            static_cast<C*>(c)->*member = static_cast<T>(v);
        };
    } else if constexpr (std::is_same_v<T, std::string>) {
        f.type = "text";
        f.read = [member](const Component* c) { return static_cast<const C*>(c)->*member; };
        f.check = [](const std::string&) { return true; };
        f.apply = [member](Component* c, const std::string& t) { static_cast<C*>(c)->*member = t; };
    } else {
        static_assert(sizeof(T) == 0, "unsupported editor value type");
    }
    EditorValues::Instance().Add(typeid(C), std::move(f));
}

}  // namespace hr

// Declares a class's editor values in its .cpp; `v` is the declarer inside the block.
#define HR_EDITOR_VALUES(Class)                                                     \
    static void HrDeclareEditorValues_##Class(::hr::EditorValueDeclarer<Class>& v); \
    static const bool hrEditorValuesRegistered_##Class = [] {                       \
        ::hr::EditorValueDeclarer<Class> declarer(#Class);                          \
        HrDeclareEditorValues_##Class(declarer);                                    \
        return true;                                                                \
    }();                                                                            \
    static void HrDeclareEditorValues_##Class(::hr::EditorValueDeclarer<Class>& v)
