/*
 * Compiles and links shader programs, keeps off-screen framebuffers and uploads streamed buffer
 * data through direct GL calls. A shader, program or framebuffer that fails comes back as an error
 * Status, after the GL objects made for it are deleted. Target owns its framebuffer, texture and
 * depth buffer and frees them on resize, move assignment and destruction, while Surface merely
 * carries a framebuffer name and a size. The helpers leave GL bindings changed, so callers bind
 * what they need afterwards.
 */
#include "engine/render/gl_util.hpp"

#include <utility>
#include <vector>

namespace eng::render::gl {

namespace {
// GL joins the two strings in order, so the version line in `header` comes before any of `source`.
// On failure the shader is deleted here and the caller has nothing to free.
Result<GLuint> compile(GLenum kind, const char* header, const char* source,
                       const std::string& name) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {header, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra byte keeps the log terminated even when the driver reports length 0.
    std::vector<char> log(size_t(len) + 1, '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    return Status::Error("shader '" + name + "' does not compile: " + log.data());
}
} // namespace

Result<GLuint> buildProgram(const char* header, const char* vertex, const char* fragment,
                            const std::string& name) {
    auto vs = compile(GL_VERTEX_SHADER, header, vertex, name + ".vert");
    if (!vs) return vs.status();
    auto fs = compile(GL_FRAGMENT_SHADER, header, fragment, name + ".frag");
    if (!fs) {
        // Not attached to a program yet, so nothing else would free it.
        glDeleteShader(vs.value());
        return fs.status();
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs.value());
    glAttachShader(p, fs.value());
    glLinkProgram(p);
    // Attached shaders are merely flagged by this; GL frees them together with the program.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    return Status::Error("program '" + name + "' does not link: " + log);
}

// Frees its own objects first, then swaps, so `o` is left with zeros and its destructor deletes
// nothing. The move constructor relies on this too, starting from zeroed members.
Target& Target::operator=(Target&& o) noexcept {
    if (this != &o) {
        release();
        std::swap(fbo_, o.fbo_);
        std::swap(color_, o.color_);
        std::swap(depth_, o.depth_);
        std::swap(w_, o.w_);
        std::swap(h_, o.h_);
    }
    return *this;
}

Status Target::ensure(int width, int height) {
    if (fbo_ && width == w_ && height == h_) return Status::Ok();
    // Must run before the size is stored, because release() zeroes w_ and h_.
    release();
    w_ = width;
    h_ = height;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum state = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves the window's framebuffer bound, so call bind() before drawing into the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (state != GL_FRAMEBUFFER_COMPLETE) {
        release();
        return Status::Error("off-screen target " + std::to_string(width) + "x" +
                             std::to_string(height) + " is incomplete");
    }
    return Status::Ok();
}

void Surface::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
}

void Target::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    w_ = h_ = 0;
}

void blit(const Surface& from, const Surface& to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, to.width, to.height, GL_COLOR_BUFFER_BIT,
                      from.sameSize(to) ? GL_NEAREST : GL_LINEAR);
    // Binding GL_FRAMEBUFFER sets both the read and the draw binding again, and the viewport
    // follows the size of `to`.
    to.bind();
}

void streamData(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    // `capacity` belongs to the caller, one per buffer. Doubling spares regrowth: 1000 bytes into
    // a capacity of 600 makes it 2000.
    if (bytes > capacity) capacity = bytes * 2;
    // Re-specifying the store every time lets the driver hand out fresh memory.
    glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

} // namespace eng::render::gl
