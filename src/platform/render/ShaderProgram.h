// A linked GLSL ES 3.00 program with its uniform locations looked up once by name.
#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace hr {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the driver's log written to the debug log. `defines` (lines of
    // #define) go into both sources right after their #version line.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               const char* defines = nullptr);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name);
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace hr
