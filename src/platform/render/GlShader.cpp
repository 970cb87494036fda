/*
 * Builds a GL program from two shader sources and owns it until destruction. Program id 0 stands
 * for failure throughout: Compile returns it, and the constructor leaves program_ at it after
 * logging. Construction, lookup and destruction need the GL context to be current.
 */
#include "platform/render/GlShader.h"

#include <GLES3/gl3.h>

#include <vector>

#include "platform/engine/Log.h"

namespace ah::render {
namespace {

unsigned Compile(GLenum stage, const char* source, const char* name) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so data() is a valid empty string even when the driver reports
        // no log.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error(std::string("Shader ") + name + " failed to compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShader::GlShader(const char* vs, const char* fs, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        // One stage may have compiled although the other failed; it has to be freed here.
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only flagged for deletion, and go away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name + " failed to link: " + log);
        glDeleteProgram(p);
        return;
    }
    program_ = p;
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

int GlShader::Uniform(const char* name) const {
    // GL ignores uniform writes to location -1, so callers need not test for it.
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace ah::render
