// A compiled and linked OpenGL ES 3 program, with uniform locations looked up once.
#pragma once

#include <string>

namespace ah::render {

class GlShader {
  public:
    /// Compiles both stages; on failure logs the driver's message and IsValid() is false.
    GlShader(const char* vertexSource, const char* fragmentSource, const char* name);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    bool IsValid() const { return program_ != 0; }
    unsigned Program() const { return program_; }
    int Uniform(const char* name) const;

  private:
    unsigned program_ = 0;
};

}  // namespace ah::render
