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

    // Compiles and links without waiting for the driver, which meanwhile works on its own.
    // `defines` (lines of #define) go into both sources right after their #version line.
    void Start(const char* name, const char* vertexSource, const char* fragmentSource,
               const char* defines = nullptr);
    // Waits for the program once; false, with the driver's log written to the debug log, when it
    // did not build.
    bool Check();
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               const char* defines = nullptr) {
        Start(name, vertexSource, fragmentSource, defines);
        return Check();
    }
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name);
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
    std::string _name;
    GLuint _vertex = 0, _fragment = 0;  // until checked
    bool _checked = false, _ok = false;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace hr
