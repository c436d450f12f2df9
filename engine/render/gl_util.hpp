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

/// A framebuffer that passes draw into; framebuffer 0 is the window's.
struct Surface {
    GLuint fbo = 0;
    int width = 0, height = 0;
    void bind() const;
    bool sameSize(const Surface& o) const { return width == o.width && height == o.height; }
    bool operator==(const Surface&) const = default;
};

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
    void bind() const { surface().bind(); }
    void release();
    Surface surface() const { return {fbo_, w_, h_}; }
    GLuint framebuffer() const { return fbo_; }
    GLuint color() const { return color_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
};

/// Copies one surface's colour into another (scaling linearly when the sizes differ) and
/// leaves `to` bound.
void blit(const Surface& from, const Surface& to);

/// Uploads `bytes` to a stream buffer, growing it as needed.
void streamData(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes);

} // namespace eng::render::gl
