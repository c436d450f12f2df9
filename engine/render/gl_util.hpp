#pragma once
// Small OpenGL helpers for the window backend: programs, off-screen targets, buffers.
#include "engine/core/status.hpp"

#include <epoxy/gl.h>
#include <string>

namespace eng::render::gl {

/// A linked program from sources that `header` (version line, precisions) starts; fails
/// with the compiler's log.
Result<GLuint> buildProgram(const char* header, const char* vertex, const char* fragment,
                            const std::string& name);

/// A colour texture with a depth buffer, drawn into through its framebuffer.
class Target {
public:
    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    Target(Target&& o) noexcept { *this = std::move(o); }
    Target& operator=(Target&& o) noexcept;
    ~Target() { release(); }

    /// Allocates (or re-allocates when the size changed).
    Status ensure(int width, int height);
    void bind() const;
    void release();
    GLuint framebuffer() const { return fbo_; }
    GLuint color() const { return color_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
};

/// Copies one target's colour into another (scaling linearly when the sizes differ).
void blit(GLuint fromFbo, int fromW, int fromH, GLuint toFbo, int toW, int toH);

/// Uploads `bytes` to a stream buffer, growing it as needed.
void streamData(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes);

} // namespace eng::render::gl
