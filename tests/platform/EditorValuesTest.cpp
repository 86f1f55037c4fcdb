// The editor value registry behind --set: parsing by type, enumerations by name or number, and errors.
#include <gtest/gtest.h>

#include "platform/EditorValues.h"
#include "platform/Scene.h"

using namespace hr;

namespace {
// Registers a probe component with a switch, numbers, an enumeration and a text, then checks how
// assignment strings reach its fields. AddOverride parses and stores an assignment in a registry
// shared by the whole process, and components created afterwards get the value before their Awake.
// Since the registry outlives a test, the fixture clears the overrides after each one.
enum class TestMode { Height, Points, Off };

class TunableProbe : public Component {
public:
    bool Enabled = true;
    int Count = 3;
    unsigned char Small = 1;
    float Speed = 0.5f;
    TestMode Mode = TestMode::Height;
    std::string Label = "x";
    // What Awake saw: overrides must already be in place.
    int countAtAwake = -1;
    // The initial -1 is neither the default nor a value used by the tests, so it also shows when
    // Awake has not run.
    void Awake() override { countAtAwake = Count; }
};

HR_EDITOR_VALUES(TunableProbe) {
    v.Field("Enabled", &TunableProbe::Enabled, "a switch");
    v.Field("Count", &TunableProbe::Count, "a whole number");
    v.Field("Small", &TunableProbe::Small, "a byte");
    v.Field("Speed", &TunableProbe::Speed, "a fraction");
    // Names are matched to enumerators by position, so this list must keep the order of TestMode:
    // "Points" stands for 1 and the number 2 selects Off.
    v.Enum("Mode", &TunableProbe::Mode, {"Height", "Points", "Off"}, "a choice");
    v.Field("Label", &TunableProbe::Label, "a text");
}

struct EditorValuesTest : ::testing::Test {
    void TearDown() override { EditorValues::Instance().ClearOverrides(); }
    // The component is added outside a build and therefore awakens at once, so the returned probe
    // already carries its overrides.
    TunableProbe* Make(Scene& scene) { return scene.CreateObject("probe")->AddComponent<TunableProbe>(); }
};
}  // namespace

TEST_F(EditorValuesTest, OverridesApplyBeforeAwakeByType) {
    struct Case {
        const char* assignment;
        std::function<bool(const TunableProbe&)> holds;
    };
    const Case cases[] = {
        {"TunableProbe.Enabled=false", [](auto& p) { return !p.Enabled; }},
        {"TunableProbe.Enabled=0", [](auto& p) { return !p.Enabled; }},
        {"TunableProbe.Count=-12", [](auto& p) { return p.Count == -12 && p.countAtAwake == -12; }},
        {"TunableProbe.Small=255", [](auto& p) { return p.Small == 255; }},
        {"TunableProbe.Speed=2.25", [](auto& p) { return p.Speed == 2.25f; }},
        {"TunableProbe.Mode=Points", [](auto& p) { return p.Mode == TestMode::Points; }},
        {"TunableProbe.Mode=2", [](auto& p) { return p.Mode == TestMode::Off; }},
        {"TunableProbe.Label=hello world", [](auto& p) { return p.Label == "hello world"; }},
    };
    for (const Case& c : cases) {
        // Without this, the value of the previous case could make the next one pass: Enabled=0
        // would hold merely because Enabled=false came before it.
        EditorValues::Instance().ClearOverrides();
        std::string error;
        ASSERT_TRUE(EditorValues::Instance().AddOverride(c.assignment, error))
            << c.assignment << ": " << error;
        Scene scene;
        EXPECT_TRUE(c.holds(*Make(scene))) << c.assignment;
    }
}

TEST_F(EditorValuesTest, BadNamesAndValuesAreRefusedWithAClearMessage) {
    struct Case {
        const char* assignment;
        // A piece of text that the error message must contain, not the whole message.
        const char* mentions;
    };
    // Numbers outside a field's range are refused, not wrapped or clamped: 256 and -1 for a byte,
    // 99999999999 for an int that ends at 2147483647, 1e300 for a float that ends near 3.4e38, and
    // 3 and -1 for an enumeration that runs from 0 to 2.
    const Case cases[] = {
        {"TunableProbe.Missing=1", "TunableProbe.Count"},  // lists the known names
        {"Nobody.Count=1", "known names"},
        {"TunableProbe.Count", "NAME.FIELD=VALUE"},
        {"TunableProbe.Count=abc", "bad value"},
        {"TunableProbe.Count=99999999999", "bad value"},
        {"TunableProbe.Count=", "bad value"},
        {"TunableProbe.Small=256", "bad value"},
        {"TunableProbe.Small=-1", "bad value"},
        {"TunableProbe.Enabled=maybe", "bad value"},
        {"TunableProbe.Speed=1e300", "bad value"},
        {"TunableProbe.Speed=nan", "bad value"},
        {"TunableProbe.Mode=Sideways", "bad value"},
        {"TunableProbe.Mode=3", "bad value"},
        {"TunableProbe.Mode=-1", "bad value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(EditorValues::Instance().AddOverride(c.assignment, error)) << c.assignment;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.assignment << " gave: " << error;
    }
    // Nothing refused leaks into new instances.
    Scene scene;
    // Count and Mode were both targets of refused assignments, so a value stored before the
    // refusal would show here in place of the default.
    TunableProbe* p = Make(scene);
    EXPECT_EQ(p->Count, 3);
    EXPECT_EQ(p->Mode, TestMode::Height);
}

TEST_F(EditorValuesTest, LaterOverrideWinsAndDefaultsReadFromAFreshInstance) {
    std::string error;
    ASSERT_TRUE(EditorValues::Instance().AddOverride("TunableProbe.Count=5", error));
    // Setting the same field twice is no error; the second value replaces the first.
    ASSERT_TRUE(EditorValues::Instance().AddOverride("TunableProbe.Count=7", error));
    Scene scene;
    EXPECT_EQ(Make(scene)->Count, 7);
    const auto* field = EditorValues::Instance().Find("TunableProbe.Mode");
    ASSERT_NE(field, nullptr);
    // Defaults come back as text in the form a person would write: the enumerator's name, not its
    // number, and a word for a bool.
    EXPECT_EQ(EditorValues::Instance().DefaultText(*field), "Height");
    EXPECT_EQ(EditorValues::Instance().DefaultText(*EditorValues::Instance().Find("TunableProbe.Enabled")),
              "true");
}
