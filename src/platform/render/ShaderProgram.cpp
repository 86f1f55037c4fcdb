// Shader compilation with readable failure messages.
#include "platform/render/ShaderProgram.h"

#include <vector>

#include "platform/Log.h"

namespace hr {
namespace {
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// The shader's error log, or empty when it compiled.
std::string CompileError(GLuint s) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    return log.data();
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // One status query, after the link: each query waits for the driver (in a browser, for its GPU
    // process), and a shader that did not compile fails the link too.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string vsError = CompileError(vs), fsError = CompileError(fs);
        if (!vsError.empty())
            Debug::LogError(std::string("Shader ") + name + " (vertex) failed to compile: " + vsError);
        if (!fsError.empty())
            Debug::LogError(std::string("Shader ") + name + " (fragment) failed to compile: " + fsError);
        if (vsError.empty() && fsError.empty()) {
            GLint len = 0;
            glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &len);
            std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
            glGetProgramInfoLog(_program, len, nullptr, log.data());
            Debug::LogError(std::string("Shader ") + name + " failed to link: " + log.data());
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!ok) {
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, loc);
    return loc;
}

}  // namespace hr
