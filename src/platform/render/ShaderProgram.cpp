// Shader compilation with readable failure messages.
#include "platform/render/ShaderProgram.h"

#include <cstring>
#include <vector>

#include "platform/Log.h"

namespace hr {
namespace {
GLuint Compile(const char* name, GLenum kind, const char* source, const char* defines) {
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
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Debug::LogError(std::string("Shader ") + name +
                        (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " failed to compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          const char* defines) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(_program, len, nullptr, log.data());
        Debug::LogError(std::string("Shader ") + name + " failed to link: " + log.data());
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
