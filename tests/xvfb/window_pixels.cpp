/*
 * Finds the X11 handles behind an SDL window, fetches its contents through Xlib as one XImage, and
 * repacks them as 8-bit RGBA with the row order reversed.
 */
#include "tests/xvfb/window_pixels.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>

namespace eng::test {

render::Image2D windowPixels(SDL_Window* window) {
    SDL_SysWMinfo wm;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "window pixels: not an X11 window (video driver %s: %s)\n",
                     SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none",
                     SDL_GetError());
        return {};
    }
    Display* d = wm.info.x11.display;
    // Waits until the server has handled the requests already sent on this connection.
    XSync(d, False);
    XWindowAttributes a;
    XGetWindowAttributes(d, wm.info.x11.window, &a);
    XImage* x = XGetImage(d, wm.info.x11.window, 0, 0, unsigned(a.width), unsigned(a.height),
                          AllPlanes, ZPixmap);
    if (!x) {
        std::fprintf(stderr, "window pixels: the server gave no image (map state %d)\n",
                     a.map_state);
        return {};
    }
    render::Image2D img{a.width, a.height,
                        std::vector<uint8_t>(size_t(a.width) * size_t(a.height) * 4)};
    // Shifts the mask down to bit 0, then scales to 0-255: with a 5-bit mask (31), 16 gives 131
    // and 31 gives 255. A zero mask yields 0, max avoiding the division by zero.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return uint8_t(((pixel >> shift) & mask) * 255 / std::max(mask, 1ul));
    };
    for (int y = 0; y < a.height; ++y)
        for (int xx = 0; xx < a.width; ++xx) {
            // X counts rows from the top: at height 720, y = 0 reads row 719.
            unsigned long p = XGetPixel(x, xx, a.height - 1 - y);
            uint8_t* out = &img.rgba[(size_t(y) * size_t(a.width) + size_t(xx)) * 4];
            out[0] = channel(p, x->red_mask);
            out[1] = channel(p, x->green_mask);
            out[2] = channel(p, x->blue_mask);
            out[3] = 255;
        }
    XDestroyImage(x);
    return img;
}

} // namespace eng::test
