/*
 * Opens the launcher's SDL window with an OpenGL 3.3 core context, fits its first size to the
 * usable desktop area, and derives a UI scale and a logical size from the window, its drawable and
 * the desktop DPI. platform_open zeroes the record, starts SDL, creates the window and then the
 * context, and calls launcher_update_desktop_scale. It then uses the resulting window_to_logical
 * for a second resize-and-centre pass. The desktop scale is queried once and cached;
 * g_launcher_quit_sdl_on_close decides whether failure and close paths shut SDL down. Images are
 * decoded to RGBA, optionally colour-keyed, and uploaded as textures.
 */
#include "platform.h"

#include <SDL.h>
#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <stb/stb_image.h>

#include "image_header.h"
#include "launcher.h"
#include "runtime/files/number_text.h"

// True by default, so the failure paths after SDL_Init and platform_close call SDL_Quit.
// platform_set_keep_sdl with a nonzero keep turns this off, so a host that still needs SDL keeps
// it running.
bool g_launcher_quit_sdl_on_close = true;

namespace {

// Zero until the first query. After that the stored value is reused, so the X resource lookup and
// its log line happen once per process.
float g_desktop_scale = 0.0f;
// Reset at the start of each platform_open and set only when SDL came up on a no-display driver.
// launcher_no_display reports it.
bool g_no_display = false;

// WxH, each a whole number from 1 to 65535; anything else is said and ignored.
bool env_bounds(int* w, int* h) {
    const char* v = std::getenv("ZEP_FORCE_USABLE_BOUNDS");
    if (!v || !*v) return false;
    const char* x = std::strchr(v, 'x');
    long long a = 0, b = 0;
    // The width is copied up to the 'x' so each parse sees a single number: "1280x720" gives 1280
    // and 720. Text with no 'x' goes straight to the note and leaves *w and *h untouched.
    if (!x || !parse_whole_number(std::string(v, x).c_str(), 1, 65535, &a) ||
        !parse_whole_number(x + 1, 1, 65535, &b)) {
        number_note_once(std::string("[env] ZEP_FORCE_USABLE_BOUNDS=") + v +
                         " is not WxH of two whole numbers from 1 to 65535; ignored");
        return false;
    }
    *w = int(a);
    *h = int(b);
    return true;
}

// 1 is the desktop's own scale: only a larger one is forced.
bool env_force_scale(float* out) {
    double f = 0;
    if (!env_decimal_number("ZEP_FORCE_SCALE", 1, 4, OutOfRange::ignore, &f) || f == 1) return false;
    *out = float(f);
    return true;
}

// Only the x11 driver is examined further: Xft.dpi is divided by 96, so 144 gives 1.5. Any other
// driver, or none, reports 1 and names itself in *source. Without a positive dpi, GDK_SCALE is
// tried, then 1. The result is clamped to 1..4, so a dpi of 72 (0.75) still yields 1.
float query_desktop_scale(const char** source) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        *source = "no video driver";
        return 1.0f;
    }
    if (std::strcmp(driver, "x11") != 0) {
        *source = driver;
        return 1.0f;
    }
    float scale = 0.0f;
    // libX11 is loaded at run time rather than linked. If the library or any of the three
    // functions is missing, scale stays 0 and the fallback below takes over.
    void* lib = SDL_LoadObject("libX11.so.6");
    if (lib) {
        using OpenFn = void* (*)(const char*);
        using GetFn = char* (*)(void*, const char*, const char*);
        using CloseFn = int (*)(void*);
        auto open = reinterpret_cast<OpenFn>(SDL_LoadFunction(lib, "XOpenDisplay"));
        auto get = reinterpret_cast<GetFn>(SDL_LoadFunction(lib, "XGetDefault"));
        auto close = reinterpret_cast<CloseFn>(SDL_LoadFunction(lib, "XCloseDisplay"));
        if (open && get && close) {
            if (void* dpy = open(nullptr)) {
                if (const char* dpi = get(dpy, "Xft", "dpi")) {
                    double d = std::strtod(dpi, nullptr);
                    if (d > 0) {
                        scale = float(d / 96.0);
                        *source = "Xft.dpi";
                    }
                }
                // The display is closed before the library is unloaded, because the close function
                // lives in that library.
                close(dpy);
            }
        }
        SDL_UnloadObject(lib);
    }
    if (scale <= 0.0f) {
        scale = 1.0f;
        *source = "default";
        if (long long v = 0; env_whole_number("GDK_SCALE", 1, 4, OutOfRange::hold, &v)) {
            scale = float(v);
            *source = "GDK_SCALE";
        }
    }
    if (scale < 1.0f) scale = 1.0f;
    if (scale > 4.0f) scale = 4.0f;
    return scale;
}

// Centres the whole frame (window plus borders) inside the bounds, then adds the top and left
// borders back, since the position set is the inner area's. Example: bounds 0,0 1920x1080, window
// 1000x700, a 30-pixel title bar and no other border. Then x = (1920-1000)/2 = 460 and y = 30 +
// (1080-730)/2 = 205. The clamps keep the title bar on screen for oversized frames.
void place_centred(SDL_Window* win, int bx, int by, int bw, int bh, int top, int left, int bottom, int right) {
    int w = 0, h = 0;
    SDL_GetWindowSize(win, &w, &h);
    int x = bx + left + (bw - (w + left + right)) / 2;
    int y = by + top + (bh - (h + top + bottom)) / 2;
    if (x < bx + left) x = bx + left;
    if (y < by + top) y = by + top;
    SDL_SetWindowPosition(win, x, y);
}

}  // namespace

// Keeps a 64-pixel margin in each direction and shrinks an oversized request by a single factor.
// It then lifts each side to at least 820x600 where the room allows, so the aspect ratio is not
// always kept. Example: 2000x1000 in 1064x964 bounds gives room 1000x900 and factor 0.5, hence
// 1000x500; the height is then raised to 600, giving 1000x600. A request that fits, or any
// non-positive input, comes back unchanged.
PlatformFit platform_first_size(int w, int h, int bw, int bh) {
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0) return {w, h};
    int aw = bw - 64, ah = bh - 64;
    if (aw <= 0 || ah <= 0) return {w, h};
    if (h <= ah && w <= aw) return {w, h};
    float scale = std::fmin(float(aw) / float(w), float(ah) / float(h));
    if (!(scale > 0.0f && scale < 1.0f)) return {w, h};
    int fw = int(float(w) * scale), fh = int(float(h) * scale);
    int ow = (fw < 820 && aw >= 820) ? 820 : (fw < aw ? fw : aw);
    if (ow <= 0) ow = w;
    int oh = (fh < 600 && ah >= 600) ? 600 : (fh < ah ? fh : ah);
    if (oh <= 0) oh = h;
    return {ow, oh};
}

// With no display reachable SDL quietly falls back to a driver without one: a
// window nobody can see, waiting for input nobody can give. A driver asked for
// by name (SDL_VIDEODRIVER, as tests and scripted runs do) is taken as it is.
bool platform_video_fell_back_to_no_display() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    // SDL's drivers that draw into memory only, or into nothing.
    static const char* const NO_DISPLAY[] = {"offscreen", "dummy", "evdev"};
    for (const char* name : NO_DISPLAY)
        if (SDL_strcasecmp(driver, name) == 0) return true;
    return false;
}

bool launcher_no_display() { return g_no_display; }

void platform_set_keep_sdl(int keep) { g_launcher_quit_sdl_on_close = keep == 0; }

namespace {
bool (*g_quit_asked)() = nullptr;
}

void platform_set_quit_check(bool (*quit_asked)()) { g_quit_asked = quit_asked; }

bool platform_quit_asked() { return g_quit_asked && g_quit_asked(); }

bool platform_open(LauncherPlatform* p, const char* title, int w, int h) {
    if (!p) return false;
    // Zeroing first means a failed open leaves a null window and context, which platform_close
    // skips.
    std::memset(p, 0, sizeof *p);
    launcher_boot_mark("kui:platform_open:begin");
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI_PS5, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI_PS5_RUMBLE, "1");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    g_no_display = false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        std::fprintf(stderr, "[launcher] SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    // Checked right after SDL_Init and before any window exists, so a run with no display fails
    // early and the caller can learn why through launcher_no_display.
    if (platform_video_fell_back_to_no_display()) {
        std::fprintf(stderr, "[launcher] no display to show the launcher on (set DISPLAY or WAYLAND_DISPLAY, or give "
                             "the ROM path on the command line)\n");
        g_no_display = true;
        if (g_launcher_quit_sdl_on_close) SDL_Quit();
        return false;
    }
    SDL_version v;
    SDL_GetVersion(&v);
    std::fprintf(stderr, "[launcher] SDL runtime %u.%u.%u (%s)\n", v.major, v.minor, v.patch, SDL_GetRevision());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // The first size is the request fitted to ZEP_FORCE_USABLE_BOUNDS or to display 0's usable
    // area. With neither available, bw and bh stay 0 and platform_first_size returns the request
    // as it is.
    int fw = w, fh = h;
    if (w > 0 && h > 0) {
        int bw = 0, bh = 0;
        SDL_Rect r;
        if (!env_bounds(&bw, &bh) && SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0) {
            bw = r.w;
            bh = r.h;
        }
        PlatformFit fit = platform_first_size(w, h, bw, bh);
        fw = fit.width;
        fh = fit.height;
    }
    float forced = 0;
    // A forced scale multiplies the original request, not the fitted size: 800x600 at scale 2
    // opens at 1600x1200.
    if (env_force_scale(&forced)) {
        fw = int(float(w) * forced);
        fh = int(float(h) * forced);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The window is hidden only when both variables are set, and a hidden window is not raised
    // below.
    bool hidden = std::getenv("ZEP_SCRIPT") && std::getenv("ZEP_TEST_HIDDEN");
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    p->window = SDL_CreateWindow(title ? title : "Launcher", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fw, fh,
                                 flags);
    if (!p->window) {
        std::fprintf(stderr, "[launcher] SDL_CreateWindow failed: %s\n", SDL_GetError());
        if (g_launcher_quit_sdl_on_close) SDL_Quit();
        return false;
    }
    p->gl_context = SDL_GL_CreateContext(p->window);
    if (!p->gl_context) {
        std::fprintf(stderr, "[launcher] SDL_GL_CreateContext failed: %s\n", SDL_GetError());
        SDL_DestroyWindow(p->window);
        p->window = nullptr;
        if (g_launcher_quit_sdl_on_close) SDL_Quit();
        return false;
    }
    SDL_GL_MakeCurrent(p->window, p->gl_context);
    SDL_GL_SetSwapInterval(1);
    if (!hidden) SDL_RaiseWindow(p->window);
    launcher_update_desktop_scale(p);

    // In the second pass the window is resized so that its logical size equals the request.
    // Example: with window_to_logical 1.5, an 800x600 request targets 1200x900, and the margin is
    // 2*int(1.5*16) = 48 pixels.
    if (w > 0 && h > 0) {
        float r = p->window_to_logical > 0 ? p->window_to_logical : 1.0f;
        int tw = int(float(w) * r), th = int(float(h) * r);
        int bx = 0, by = 0, bw = 0, bh = 0;
        bool have = env_bounds(&bw, &bh);
        if (!have) {
            SDL_Rect rect;
            int display = SDL_GetWindowDisplayIndex(p->window);
            // Bounds come from the display the window landed on; an error index falls back to
            // display 0. Env bounds keep their origin at 0,0.
            if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &rect) == 0 && rect.w > 0 && rect.h > 0) {
                bx = rect.x;
                by = rect.y;
                bw = rect.w;
                bh = rect.h;
                have = true;
            }
        }
        if (!have) {
            if (r != 1.0f) {
                SDL_SetWindowSize(p->window, tw, th);
                SDL_SetWindowPosition(p->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                launcher_update_desktop_scale(p);
            }
        } else {
            int top = 0, left = 0, bottom = 0, right = 0;
            SDL_GetWindowBordersSize(p->window, &top, &left, &bottom, &right);
            int margin = 2 * int(r * 16.0f);
            int rw = bw - left - right - margin, rh = bh - top - bottom - margin;
            // When borders and margin use up the whole area, the target size is applied anyway and
            // place_centred's clamps keep the frame's corner on screen.
            if (rw <= 0 || rh <= 0) {
                SDL_SetWindowSize(p->window, tw, th);
                place_centred(p->window, bx, by, bw, bh, top, left, bottom, right);
            } else if (tw > rw || th > rh) {
                SDL_SetWindowSize(p->window, tw < rw ? tw : rw, th < rh ? th : rh);
                place_centred(p->window, bx, by, bw, bh, top, left, bottom, right);
                SDL_MaximizeWindow(p->window);
            } else {
                SDL_SetWindowSize(p->window, tw, th);
                place_centred(p->window, bx, by, bw, bh, top, left, bottom, right);
            }
            launcher_update_desktop_scale(p);
        }
    }
    launcher_boot_mark("kui:platform_open:window+gl_ready");
    return true;
}

// ui_scale comes from ZEP_FORCE_SCALE if set, else from a drawable larger than the window, else
// from the larger of the cached desktop scale and that ratio. The logical size is the drawable
// divided by the scale only when the drawable equals the window or the scale is forced. Example: a
// 1600x1200 window and drawable at scale 2 give logical 800x600 and window_to_logical 2. A
// 1280x800 window with a 2560x1600 drawable gives ui_scale 2 but stays logical 1280x800.
void launcher_update_desktop_scale(LauncherPlatform* p) {
    if (!p || !p->window) return;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(p->window, &w, &h);
    SDL_GL_GetDrawableSize(p->window, &dw, &dh);
    p->drawable_width = dw;
    p->drawable_height = dh;
    float ratio = (dw > 0 && w > 0) ? float(dw) / float(w) : 1.0f;
    float candidate;
    // The 0.001 slack keeps float noise in an unscaled window from counting as high DPI.
    if (ratio > 1.001f) {
        candidate = ratio;
    } else if (g_desktop_scale > 0) {
        candidate = g_desktop_scale > ratio ? g_desktop_scale : ratio;
    } else {
        const char* source = "default";
        float scale = query_desktop_scale(&source);
        std::fprintf(stderr, "[launcher] desktop scale %.2f (%s)\n", scale, source);
        g_desktop_scale = scale;
        candidate = scale > ratio ? scale : ratio;
    }
    float forced = 0;
    bool is_forced = env_force_scale(&forced);
    if (is_forced) candidate = forced;
    p->ui_scale = candidate;
    p->logical_width = w;
    p->logical_height = h;
    p->window_to_logical = 1.0f;
    if (candidate > 1.0f && w > 0 && (w == dw || is_forced)) {
        p->logical_width = int(float(dw) / candidate);
        p->logical_height = int(float(dh) / candidate);
        if (p->logical_width > 0) p->window_to_logical = float(w) / float(p->logical_width);
    }
}

void platform_swap(LauncherPlatform* p) {
    if (p && p->window) SDL_GL_SwapWindow(p->window);
}

// Null members are skipped and then cleared, so a second call, or one after a failed open, finds
// nothing to free. The context is deleted before its window.
void platform_close(LauncherPlatform* p) {
    if (!p) return;
    if (p->gl_context) {
        SDL_GL_DeleteContext(p->gl_context);
        p->gl_context = nullptr;
    }
    if (p->window) {
        SDL_DestroyWindow(p->window);
        p->window = nullptr;
    }
    SDL_GL_ResetAttributes();
    if (g_launcher_quit_sdl_on_close) SDL_Quit();
}

uint8_t* load_image_rgba(const char* path, int* width, int* height) {
    int w = 0, h = 0;
    // Both callers shown free the returned buffer with stbi_image_free. width and height may be
    // null.
    uint8_t* px = launcher_image_load(path, LAUNCHER_IMAGE_MAX_SIDE, &w, &h);
    if (!px) return nullptr;
    if (width) *width = w;
    if (height) *height = h;
    return px;
}

void set_window_icon(LauncherPlatform* p, const char* path) {
    if (!p || !p->window || !path || !*path) return;
    int w = 0, h = 0;
    uint8_t* px = load_image_rgba(path, &w, &h);
    if (!px) return;
    // The surface wraps px without copying, and the masks put red in the low byte of each 32-bit
    // pixel. The surface is freed before the pixels it points at.
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(px, w, h, 32, w * 4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (s) {
        SDL_SetWindowIcon(p->window, s);
        SDL_FreeSurface(s);
    }
    stbi_image_free(px);
}

// The key is pixel 0's RGB, and the distance is the largest of the three channel differences;
// alpha is not compared. Example: key (255,0,255) and pixel (250,3,255) differ by 5, so that pixel
// turns transparent when t is 5 or more. The key pixel itself always turns transparent, and t = 0
// clears only exact matches.
void apply_colour_key(uint8_t* rgba, int w, int h, int t) {
    if (!rgba || w < 1 || h < 1 || t < 0) return;
    int kr = rgba[0], kg = rgba[1], kb = rgba[2];
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
        uint8_t* p = rgba + i * 4;
        int d = std::abs(p[0] - kr);
        if (std::abs(p[1] - kg) > d) d = std::abs(p[1] - kg);
        if (std::abs(p[2] - kb) > d) d = std::abs(p[2] - kb);
        if (d <= t) p[3] = 0;
    }
}

// A negative tolerance skips keying, and a failed load returns name 0 with zero size. Edges are
// clamped so that linear filtering does not blend a border with the opposite one.
TextureInfo load_texture_file(const char* path, int tolerance) {
    TextureInfo info{0, 0, 0};
    int w = 0, h = 0;
    uint8_t* px = load_image_rgba(path, &w, &h);
    if (!px) return info;
    if (tolerance >= 0) apply_colour_key(px, w, h, tolerance);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 0x812F /* GL_CLAMP_TO_EDGE */);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 0x812F);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(px);
    info.name = tex;
    info.width = w;
    info.height = h;
    return info;
}

TextureInfo load_texture(const char* path) { return load_texture_file(path, -1); }
TextureInfo load_texture_keyed(const char* path, int tolerance) {
    // A negative tolerance becomes 0 here, which is an exact-match key, whereas load_texture_file
    // would skip keying.
    return load_texture_file(path, tolerance < 0 ? 0 : tolerance);
}

void delete_texture(uint32_t* name) {
    // A zero name is skipped, and the name is zeroed after deletion, so repeated calls delete only
    // once.
    if (!name || !*name) return;
    GLuint n = *name;
    glDeleteTextures(1, &n);
    *name = 0;
}

void delete_texture(TextureInfo* t) {
    if (t) delete_texture(&t->name);
}
