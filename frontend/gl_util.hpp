#pragma once
// Small OpenGL helpers shared by the renderers. Shaders are written once in
// the common subset of OpenGL 3.3 core and OpenGL ES 3.0; only the version
// line (and ES's default precision) differs, chosen by the context the window got.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "frontend/image_file.hpp"

namespace frontend::gl {

// "#version 330 core" on the desktop, "#version 300 es" with default
// precisions on ES.
[[nodiscard]] std::string shader_prelude(bool es);

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; false (and `error`, with the shader log) on failure.
    bool build(bool es, const std::string& vertex_body, const std::string& fragment_body, std::string& error);
    void use() const { glUseProgram(id_); }
    [[nodiscard]] GLuint id() const { return id_; }
    // -1 for a uniform the compiler dropped; setting that is harmless.
    GLint loc(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// A 2D RGBA texture from pixels with the top row first (flipped so texture
// coordinate v = 0 is the image's bottom, as meshes expect), with mipmaps.
GLuint upload_rgba(const Pixels& pixels);
// A one-channel coverage texture, rows as given.
GLuint upload_alpha(const std::uint8_t* data, int width, int height);

}  // namespace frontend::gl
