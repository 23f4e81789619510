// ZEP_SCRIPT: one scripted command per drawn frame, for automation and tests.
#include <SDL.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <stb/stb_image_write.h>
#include <vector>

#include "launcher.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "platform.h"
#include "runtime/files/number_text.h"

namespace {

// The longest wait a command asks: about half an hour of frames.
constexpr long long SCRIPT_WAIT_MAX = 100000;

// Each entry of commands points into script, which holds the bounded copy of ZEP_SCRIPT with every
// ';' overwritten by a terminator, so the commands stay valid only as long as script is not
// rewritten; text holds the last text: argument.
struct DebugScriptState {
    bool active;
    int wait_frames;
    int next_index;
    int command_count;
    char* commands[64];
    char script[2048];
    char text[256];
} g_script;

// A command's number, read as every number of the program is: out of range it
// is held to the range, anything else skips the command (one line each).
bool script_number(const char* cmd, const char* text, long long min, long long max, long long* out) {
    // On out_of_range the printed and used value is what the reader left in out; e.g. "player:9"
    // logs "held to 7" and selects player 7, while "player:x" is skipped.
    const NumberRead r = read_whole_number(text, min, max, out);
    if (r == NumberRead::ok) return true;
    std::string outcome = r == NumberRead::out_of_range ? "held to " + std::to_string(*out) : "skipped";
    std::fprintf(stderr, "[dbg] %s is not a whole number from %lld to %lld; %s\n", cmd, min, max, outcome.c_str());
    return r == NumberRead::out_of_range;
}

// Two numbers joined by sep ("WxH", "X,Y"), each in [min, max], the same way.
bool script_pair(const char* cmd, const char* text, char sep, long long min, long long max, long long* a,
                 long long* b) {
    // Splits at the first sep only, so any further separator stays in the second half for the
    // reader to refuse; with no separator both results stay not_a_number and the command is
    // skipped.
    const char* at = std::strchr(text, sep);
    NumberRead ra = NumberRead::not_a_number, rb = NumberRead::not_a_number;
    if (at) {
        ra = read_whole_number(std::string(text, at).c_str(), min, max, a);
        rb = read_whole_number(at + 1, min, max, b);
    }
    if (ra == NumberRead::ok && rb == NumberRead::ok) return true;
    // Held when both halves are numbers, even if only one was out of range; e.g. "size:0x100" with
    // min 1 is held to 1x100, while "size:ax100" is skipped.
    const bool held = ra != NumberRead::not_a_number && rb != NumberRead::not_a_number;
    std::string outcome = held ? "held to " + std::to_string(*a) + sep + std::to_string(*b) : "skipped";
    std::fprintf(stderr, "[dbg] %s is not two whole numbers from %lld to %lld joined by '%c'; %s\n", cmd, min, max, sep,
                 outcome.c_str());
    return held;
}

// On a match rest points just past the prefix, inside the same string; on no match rest is left
// untouched, which is why each caller tests the result first.
bool starts(const char* s, const char* prefix, const char** rest) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(s, prefix, n) != 0) return false;
    *rest = s + n;
    return true;
}

// One script step yields a whole keystroke: a press and its release are queued back to back, and
// the zeroed event leaves modifiers and repeat at zero.
void push_key(SDL_Keycode key) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace

// Every field is reset first, so an absent or empty variable leaves the script inactive. Commands
// are split on ';', leading spaces are dropped and empty pieces skipped; e.g. "view:settings;
// ;quit" gives two commands. Splitting stops once 64 commands are stored, and the rest of the text
// is ignored.
void launcher_load_debug_script() {
    std::memset(&g_script, 0, sizeof g_script);
    const char* v = SDL_getenv("ZEP_SCRIPT");
    if (!v || !*v) return;
    copy_text_bounded(g_script.script, sizeof g_script.script, v);
    char* p = g_script.script;
    while (p && g_script.command_count < 64) {
        char* sep = std::strchr(p, ';');
        if (sep) *sep = '\0';
        while (*p == ' ') ++p;
        if (*p) g_script.commands[g_script.command_count++] = p;
        p = sep ? sep + 1 : nullptr;
    }
    g_script.active = g_script.command_count > 0;
    if (g_script.active) std::fprintf(stderr, "[dbg] script: %d commands\n", g_script.command_count);
}

bool debug_script_active() { return g_script.active; }

// glReadPixels returns the bottom row first, so rows are flipped while alpha is dropped; a pack
// alignment of 1 keeps rows tightly packed for any width. Returns 1 once the PNG is written, 0 on
// a bad size, a null path or a failed write.
int debug_screenshot(const char* path, int width, int height) {
    if (width <= 0 || height <= 0 || !path) return 0;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba.data() + size_t(height - 1 - y) * size_t(width) * 4;
        uint8_t* dst = rgb.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    if (!stbi_write_png(path, width, height, 3, rgb.data(), width * 3)) {
        std::fprintf(stderr, "[dbg] shot FAILED -> %s\n", path);
        return 0;
    }
    std::fprintf(stderr, "[dbg] shot -> %s (%dx%d)\n", path, width, height);
    return 1;
}

// Takes at most one command per call and returns 1 only when it took one. Nothing happens while
// the model has an action pending; during a wait each call only counts one frame down. When the
// commands run out it requests action 2, the same request that quit makes.
int launcher_step_debug_script(LauncherPlatform* platform, LauncherModel* model) {
    if (!g_script.active || !model || model->action_request != 0) return 0;
    if (g_script.wait_frames > 0) {
        g_script.wait_frames -= 1;
        return 0;
    }
    if (g_script.next_index >= g_script.command_count) {
        model->action_request = 2;
        return 0;
    }
    const char* cmd = g_script.commands[g_script.next_index++];
    const char* arg;
    SDL_Window* win = platform ? platform->window : nullptr;
    if (starts(cmd, "view:", &arg)) {
        struct View { const char* name; int screen; };
        // A name not in this table matches nothing and the command is silently ignored; choosing
        // netplay also clears netplay_active before the screen changes.
        static const View views[] = {{"dashboard", 0}, {"settings", 1},     {"controller", 2}, {"netplay", 3},
                                     {"assist_tools", 5}, {"credits", 6},   {"lobby", 7},      {"netplay_mode", 8}};
        for (const View& v : views)
            if (std::strcmp(arg, v.name) == 0) {
                if (v.screen == 3) model->netplay_active = false;
                model_set_screen(model, v.screen);
            }
    } else if (starts(cmd, "player:", &arg)) {
        long long n = 0;
        if (script_number(cmd, arg, 0, 7, &n)) model->selected_player = int(n);
    } else if (starts(cmd, "capbtn:", &arg)) {
        long long n = 0;
        if (script_number(cmd, arg, 0, 255, &n)) model_begin_key_capture(model, int(n));
    } else if (starts(cmd, "caphk:", &arg)) {
        long long n = 0;
        if (script_number(cmd, arg, 0, 255, &n)) model_begin_hotkey_capture(model, int(n));
    } else if (starts(cmd, "size:", &arg)) {
        long long w = 0, h = 0;
        // The size is applied only when there is a window, and the desktop scale is recomputed
        // after the resize.
        if (script_pair(cmd, arg, 'x', 1, 65535, &w, &h) && win) {
            SDL_SetWindowSize(win, int(w), int(h));
            launcher_update_desktop_scale(platform);
        }
    } else if (starts(cmd, "click:", &arg)) {
        long long fx = 0, fy = 0;
        // The pointer is warped and a motion event is queued before the press and release at the
        // same point, so hover state is current when the click arrives; with no window the events
        // carry window ID 0.
        if (script_pair(cmd, arg, ',', 0, 65535, &fx, &fy)) {
            int x = int(fx), y = int(fy);
            Uint32 id = win ? SDL_GetWindowID(win) : 0;
            if (win) SDL_WarpMouseInWindow(win, x, y);
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
            SDL_PushEvent(&e);
            std::memset(&e, 0, sizeof e);
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_PRESSED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            e.type = SDL_MOUSEBUTTONUP;
            e.button.state = SDL_RELEASED;
            SDL_PushEvent(&e);
        }
    } else if (starts(cmd, "key:", &arg)) {
        // "escape" is matched here before SDL's name lookup; any other name goes to
        // SDL_GetKeyFromName, and one it does not know is only logged.
        SDL_Keycode key = std::strcmp(arg, "escape") == 0 ? SDLK_ESCAPE : SDL_GetKeyFromName(arg);
        if (key == SDLK_UNKNOWN)
            std::fprintf(stderr, "[dbg] unknown key: %s\n", arg);
        else
            push_key(key);
    } else if (starts(cmd, "text:", &arg)) {
        // The argument goes through g_script.text and then into the event's fixed text field, each
        // copy bounded by its buffer.
        copy_text_bounded(g_script.text, sizeof g_script.text, arg);
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        copy_text_bounded(e.text.text, sizeof e.text.text, g_script.text);
        SDL_PushEvent(&e);
    } else if (starts(cmd, "wait:", &arg)) {
        long long n = 0;
        // wait:N makes the next N calls do nothing; e.g. wait:3 followed by shot: takes the shot
        // on the fourth call after the wait.
        if (script_number(cmd, arg, 0, SCRIPT_WAIT_MAX, &n)) g_script.wait_frames = int(n);
    } else if (starts(cmd, "shot:", &arg)) {
        // Without a platform both sizes are 0, and debug_screenshot then writes nothing.
        debug_screenshot(arg, platform ? platform->drawable_width : 0, platform ? platform->drawable_height : 0);
    } else if (std::strcmp(cmd, "quit") == 0) {
        model->action_request = 2;
    } else {
        std::fprintf(stderr, "[dbg] unknown command: %s\n", cmd);
    }
    // Every command taken, known or not, counts as a step.
    return 1;
}
