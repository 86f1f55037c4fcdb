// A program is checked once, after its link, and only when asked: a shader that does not compile, or
// two that do not link, still fail the build with the driver's log, naming the part at fault.
#include <gtest/gtest.h>

#include <string>

#include "GlContext.h"
#include "platform/Log.h"
#include "platform/render/ShaderProgram.h"

namespace hr {
namespace {
const char* kVertex = R"(#version 300 es
in vec3 a_position;
out vec3 v_color;
void main() { v_color = a_position; gl_Position = vec4(a_position, 1.0); }
)";
// Reads the varying `input`: v_other is one the vertex shader does not write, so each compiles and
// the link fails.
std::string Fragment(const char* input) {
    return std::string("#version 300 es\nprecision mediump float;\nin vec3 ") + input +
           ";\nout vec4 o_color;\nvoid main() { o_color = vec4(" + input + ", 1.0); }\n";
}
const std::string kFragment = Fragment("v_color");
const std::string kFragmentUnmatched = Fragment("v_other");
const char* kBroken = R"(#version 300 es
void main() { this is not GLSL }
)";

TEST(ShaderProgram, ReportsWhichPartFailed) {
    test::GlContext gl(64, 64);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    struct Case {
        const char* vertex;
        std::string fragment;
        bool builds;
        const char* logged;  // a fragment of the error line, or nullptr for none
    };
    const Case cases[] = {
        {kVertex, kFragment, true, nullptr},
        {kBroken, kFragment, false, "Shader probe (vertex) failed to compile: "},
        {kVertex, kBroken, false, "Shader probe (fragment) failed to compile: "},
        {kVertex, kFragmentUnmatched, false, "Shader probe failed to link: "},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ShaderProgram program;
        EXPECT_EQ(program.Build("probe", c.vertex, c.fragment.c_str()), c.builds) << c.vertex << c.fragment;
        // Asked again, it answers the same without a second wait or a second report.
        EXPECT_EQ(program.Check(), c.builds);
        EXPECT_EQ(program.Id() != 0, c.builds);
        if (c.logged) {
            EXPECT_EQ(log.Count("Shader probe"), 1) << c.logged;
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        } else {
            EXPECT_EQ(log.Count("Shader probe"), 0);
        }
    }
}

}  // namespace
}  // namespace hr
