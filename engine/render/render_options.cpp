/*
 * Turns command-line arguments into RenderOptions and builds a render system from them, on the
 * null renderer or on a GL window. Parsing stops at the first bad value. Vsync and the screenshot
 * are set once the system exists, because both go through it.
 */
#include "engine/render/render_options.hpp"

#include "engine/render/gl_renderer.hpp"
#include "engine/render/null_renderer.hpp"

#include <charconv>

namespace eng::render {

namespace {
// Reads the argument after the flag at `i` and leaves `i` on it, so the caller's loop steps past
// the number. The whole text must be a number: "12px" stops early and fails, and "0" or "-3" parse
// but are refused. `out` may already be overwritten when an error returns.
Status readInt(const std::vector<std::string>& args, size_t& i, int& out) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) return Status::Error(flag + " needs a number");
    const std::string& v = args[++i];
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || end != v.data() + v.size() || out <= 0)
        return Status::Error(flag + " needs a positive number, not '" + v + "'");
    return Status::Ok();
}
} // namespace

Result<RenderOptions> parseRenderOptions(const std::vector<std::string>& args) {
    RenderOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        Status st;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.window.fullscreen = true;
        else if (a == "--gles")
            o.window.api = GlApi::Es;
        else if (a == "--vsync")
            o.window.vsync = true;
        else if (a == "--width")
            st = readInt(args, i, o.window.width);
        else if (a == "--height")
            st = readInt(args, i, o.window.height);
        else if (a == "--frames")
            st = readInt(args, i, o.frames);
        else if (a == "--screenshot") {
            if (i + 1 >= args.size()) return Status::Error("--screenshot needs a file name");
            // Takes the next argument as it stands, so a file name is not read as a flag.
            o.screenshot = args[++i];
        }
        if (!st) return st;
    }
    return o;
}

Result<std::unique_ptr<RenderSystem>> createRenderSystem(const RenderOptions& o) {
    std::unique_ptr<RenderBackend> backend;
    if (o.headless) {
        backend = std::make_unique<NullRenderer>(o.window, 60, false);
    } else {
        auto gl = GlRenderer::create(o.window);
        if (!gl) return gl.status();
        backend = std::move(gl.value());
    }
    auto rs = std::make_unique<RenderSystem>(std::move(backend));
    rs->setVsync(o.window.vsync);
    // An empty path means no screenshot was asked for, and then `frames` has no effect here.
    if (!o.screenshot.empty()) rs->scheduleScreenshot(o.screenshot, uint64_t(o.frames));
    return rs;
}

} // namespace eng::render
