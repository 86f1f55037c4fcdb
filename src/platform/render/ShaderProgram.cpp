// Shader compilation with readable failure messages.
#include "platform/render/ShaderProgram.h"

#include <cstring>
#include <vector>

#include "platform/Log.h"

namespace hr {
namespace {
GLuint Compile(GLenum kind, const char* source, const char* defines) {
    GLuint s = glCreateShader(kind);
    // The defines go after the #version line, which must come first.
    const char* rest = defines ? std::strchr(source, '\n') : nullptr;
    if (rest) {
        ++rest;
        const char* parts[] = {source, defines, rest};
        const GLint lengths[] = {static_cast<GLint>(rest - source), -1, -1};
        glShaderSource(s, 3, parts, lengths);
    } else {
        glShaderSource(s, 1, &source, nullptr);
    }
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
    if (_vertex) glDeleteShader(_vertex);
    if (_fragment) glDeleteShader(_fragment);
    if (_program) glDeleteProgram(_program);
}

void ShaderProgram::Start(const char* name, const char* vertexSource, const char* fragmentSource,
                          const char* defines) {
    _name = name;
    _vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines);
    _fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines);
    _program = glCreateProgram();
    glAttachShader(_program, _vertex);
    glAttachShader(_program, _fragment);
    glLinkProgram(_program);
    _checked = false;
}

bool ShaderProgram::Check() {
    if (_checked) return _ok;
    _checked = true;
    // One status query, after the link: each query waits for the driver (in a browser, for its GPU
    // process), and a shader that did not compile fails the link too.
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    _ok = ok != 0;
    if (!_ok) {
        std::string vsError = CompileError(_vertex), fsError = CompileError(_fragment);
        if (!vsError.empty()) Debug::LogError("Shader " + _name + " (vertex) failed to compile: " + vsError);
        if (!fsError.empty())
            Debug::LogError("Shader " + _name + " (fragment) failed to compile: " + fsError);
        if (vsError.empty() && fsError.empty()) {
            GLint len = 0;
            glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &len);
            std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
            glGetProgramInfoLog(_program, len, nullptr, log.data());
            Debug::LogError("Shader " + _name + " failed to link: " + log.data());
        }
    }
    glDeleteShader(_vertex);
    glDeleteShader(_fragment);
    _vertex = _fragment = 0;
    if (!_ok) {
        glDeleteProgram(_program);
        _program = 0;
    }
    return _ok;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, loc);
    return loc;
}

}  // namespace hr
