// The frame loop's event routing apart from the window: what a capture does
// with keys, mouse buttons and pad input, when gamepad navigation may drive
// the interface, which drivers get the global mouse position, and what the
// loop returns once the window closes. Pads are SDL's virtual controllers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "binding_text.h"
#include "binds.h"
#include "binds_io.h"
#include "gamepads.h"
#include "launcher_screens.h"
#include "s2_fixture.h"
#include "screens2.h"
#include "tests/support/virtual_pad.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

using vxm_test::VirtualPad;

// Substring test used by every text check below: true when piece occurs anywhere in text, so a
// check passes whatever else the drawn frame or the captured stderr holds.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Builds a key press with only the fields routing reads; the rest stays zeroed by the value
// initialiser. A true repeat marks the press as an auto-repeat, which is how the tests model a key
// that was already held when a capture began.
SDL_Event key_down(SDL_Scancode sc, SDL_Keycode sym = SDLK_UNKNOWN, uint16_t mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Left-button press at window coordinates; routing scales these by platform_.window_to_logical
// before anything else sees them.
SDL_Event mouse_down(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Pad button press from the pad whose SDL instance id is which; the button index is narrowed to
// the event's 8-bit field.
SDL_Event pad_button(int which, int button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = which;
    e.cbutton.button = uint8_t(button);
    return e;
}

// Pad axis motion; value is narrowed to int16_t, so callers stay within -32768..32767 (the tests
// use at most ±32767).
SDL_Event pad_axis(int which, int axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = uint8_t(axis);
    e.caxis.value = int16_t(value);
    return e;
}

}  // namespace

// Each test gets a fresh temporary folder, a model whose settings.ini lives there, and bindings
// loaded from that folder's config.ini and settings.ini. The pad globals and Auto Map are reset on
// both ends so state set by one test cannot steer routing in the next.
class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = s2_temp_dir();
        m_ = std::make_unique<S2Model>((dir_ + "/settings.ini").c_str());
        binds_load(m_->get(), (dir_ + "/config.ini").c_str(), (dir_ + "/settings.ini").c_str());
        platform_ = LauncherPlatform{};
        // A factor of 1 leaves mouse coordinates as they are; only the scaling test changes it.
        platform_.window_to_logical = 1.0f;
        gamepad_count = 0;
        gamepad_used = false;
        auto_map_stop();
    }
    void TearDown() override {
        // Ends any key, pad or hotkey capture a test left open, before the globals are reset.
        model_cancel_capture(model());
        model_end_hotkey_capture(model());
        gamepad_count = 0;
        gamepad_used = false;
        auto_map_stop();
    }
    LauncherModel* model() { return m_->get(); }
    // The event is passed by value, so any change routing makes to it is lost here; the scaling
    // test calls launcher_route_event directly to read the changed event back.
    void route(SDL_Event e) { launcher_route_event(&platform_, model(), e); }
    // Reads the settings file as text so a test can tell whether a capture rewrote it.
    std::string ini() { return s2_read_file(dir_ + "/settings.ini"); }

    std::string dir_;
    std::unique_ptr<S2Model> m_;
    LauncherPlatform platform_{};
};

// A key capture on slot 2 of player 1 ignores mouse clicks and pad buttons and stays waiting.
// Escape ends it and leaves the binding alone, Backspace ends it and clears the slot, and any
// other key becomes the binding.
TEST_F(Routing, KeyCaptureOnGenesisTakesKeysOnlyAndEscapeOrBackspaceEndIt) {
    LauncherModel* m = model();
    std::string before = m->key_text[0][2];
    // The loaded bindings already give slot 2 a text, which shows binds_load filled the defaults.
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* what;
        SDL_Event event;
        bool still_waiting;
        std::string key_text;   // "" : unchanged
    } cases[] = {
        {"mouse click", mouse_down(10, 10), true, ""},
        {"pad button", pad_button(0, SDL_CONTROLLER_BUTTON_A), true, ""},
        {"escape", key_down(SDL_SCANCODE_ESCAPE), false, ""},
        {"backspace", key_down(SDL_SCANCODE_BACKSPACE), false, "(unbound)"},
        {"a key", key_down(SDL_SCANCODE_J), false, "J"},
    };
    for (const Case& c : cases) {
        // Each case first binds K, so the slot's text before the capture is known and an unchanged
        // slot can be told apart from one that Escape or a stray event rewrote.
        binds_store_key(m, 1, 2, SDL_SCANCODE_K);
        std::string held = m->key_text[0][2];
        model_begin_key_capture(m, 2);
        route(c.event);
        EXPECT_EQ(m->capture_active, c.still_waiting) << c.what;
        // An empty expected text means the slot must still read as the K bound just before;
        // Backspace must read "(unbound)" and J must read "J".
        EXPECT_EQ(std::string(m->key_text[0][2]), c.key_text.empty() ? held : c.key_text) << c.what;
        // Clears the capture whether or not the event ended it, so the next case starts from idle.
        model_cancel_capture(m);
    }
}

// A binding captured while settings.ini cannot be read is shown and the user
// is told where it went. A file too large to read (a sparse one) is kept
// aside beside the file it is, never written over, and the binding starts a
// new settings.ini; a FIFO or a folder is left as it is, and stderr names it
// once while it stays so, the screen note every time, until a save works.
TEST_F(Routing, ABindingCapturedWhileSettingsCannotBeReadIsKeptOrSaid) {
    // Two captures, a key and a pad button, are run against each of four unreadable kinds of
    // settings.ini, eight cases in all, each in its own folder.
    LauncherModel* m = model();
    const std::string head = "[input.p1]\nkey.Up = 1\n";
    // 17 << 20 is 17 MiB. The file is made that large by truncate, so it is sparse and costs no
    // disk space.
    const off_t huge = off_t(17) << 20;   // over the 16 MiB any reader takes
    struct Kind {
        const char* what;
        const char* folder_kept;   // where the old file is, beside the link's end
        bool kept_aside;
        const char* refusal;       // when not kept aside
    } kinds[] = {
        {"too large", "", true, nullptr},
        {"too large, through a link", "real/", true, nullptr},
        {"a FIFO", "", false, "it is a FIFO, not a regular file; left untouched"},
        {"a folder", "", false, "it is a directory, not a regular file; left untouched"},
    };
    // The expected slot text for a pad's X button comes from the same formatter the launcher uses,
    // so the check does not hard-code its wording.
    char pad_x[BINDS_TEXT_BYTES];
    binds_pad_text(1, SDL_CONTROLLER_BUTTON_X, 0, pad_x);
    struct Capture {
        const char* what;
        bool pad;
        SDL_Event answer;
        const char* shown;   // the slot's text after it
        const char* line;    // what the new settings.ini holds
    } captures[] = {
        {"key", false, key_down(SDL_SCANCODE_J), "J", "key.Left = 13"},
        {"pad", true, pad_button(0, SDL_CONTROLLER_BUTTON_X), pad_x, "pad.Left = button:2"},
    };
    char note[512];
    int n = 0;
    for (const Kind& k : kinds) {
        for (const Capture& c : captures) {
            const std::string what = std::string(k.what) + " x " + c.what;
            // Each case gets its own caseN folder, so a file kept aside or left behind by one case
            // cannot affect the next.
            const std::string folder = dir_ + "/case" + std::to_string(n++);
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            const std::string path = folder + "/settings.ini";
            // end is where the real file lies: the same as path, or real/settings.ini when path is
            // a symbolic link to it.
            const std::string end = folder + "/" + k.folder_kept + "settings.ini";
            // Only the link case has a non-empty folder_kept; it creates the inner folder and
            // points path at end through a symlink.
            if (*k.folder_kept) {
                ASSERT_EQ(mkdir((folder + "/" + k.folder_kept).c_str(), 0700), 0);
                ASSERT_EQ(symlink(end.c_str(), path.c_str()), 0);
            }
            if (k.kept_aside) {
                // Writes the head section and then extends the file to the huge size, so the .bak
                // can later be checked for both its size and its first bytes.
                std::ofstream(end) << head;
                ASSERT_EQ(truncate(end.c_str(), huge), 0);
            } else if (k.refusal[8] == 'F') {
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            } else {
                ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            }
            // Loads bindings against the unreadable file; the later captures then try to save to
            // it.
            binds_load(m, (dir_ + "/config.ini").c_str(), path.c_str());
            // Drains any write-failure notes already queued, such as one raised by the load, so
            // each check below sees only the note of the capture it follows.
            while (launcher_take_write_failure(note, sizeof note)) {
            }
            // One capture on slot 2: both slot texts are first set to "before", so the shown text
            // proves the answer was written into the slot even when saving fails. The answer must
            // end the capture, and stderr printed during it is returned.
            const auto capture = [&] {
                std::snprintf(m->key_text[0][2], sizeof m->key_text[0][2], "before");
                std::snprintf(m->pad_text[0][2], sizeof m->pad_text[0][2], "before");
                ::testing::internal::CaptureStderr();
                if (c.pad) model_begin_pad_capture(m, 2);
                else model_begin_key_capture(m, 2);
                route(c.answer);
                const std::string err = ::testing::internal::GetCapturedStderr();
                EXPECT_FALSE(m->capture_active) << what;
                EXPECT_STREQ(c.pad ? m->pad_text[0][2] : m->key_text[0][2], c.shown) << what;
                return err;
            };
            // The prefix every write-failure line on stderr starts with for this path.
            const std::string said_once = "launcher: could not write " + path + ": ";
            // For a file too large to read, the launcher prints a note naming the .bak beside the
            // real file and prints no write failure.
            if (k.kept_aside) {
                const std::string err = capture();
                EXPECT_TRUE(has(err, "launcher: " + path + " could not be read; kept it as " + end + ".bak\n"))
                    << what << "\n" << err;
                EXPECT_FALSE(has(err, said_once)) << what << "\n" << err;
                struct stat st;
                ASSERT_EQ(stat((end + ".bak").c_str(), &st), 0) << what;
                // The kept .bak has the full 17 MiB size and starts with the head section, so the
                // old file was moved aside rather than rewritten.
                EXPECT_EQ(st.st_size, huge) << what;
                EXPECT_EQ(s2_read_file(end + ".bak").substr(0, head.size()), head) << what;
                // The new settings.ini at path holds a fresh [input.p1] section with the captured
                // binding.
                EXPECT_TRUE(has(s2_read_file(path), std::string("[input.p1]\n")) && has(s2_read_file(path), c.line))
                    << what << "\n" << s2_read_file(path);
                // In the link case path must still be a symlink, so the new file was written at
                // the link's end and the link itself was not replaced.
                if (*k.folder_kept) {
                    ASSERT_EQ(lstat(path.c_str(), &st), 0);
                    EXPECT_TRUE(S_ISLNK(st.st_mode)) << what;
                }
                // A kept-aside file counts as a save that worked, so no failure note waits for the
                // screen.
                EXPECT_FALSE(launcher_take_write_failure(note, sizeof note)) << what << ": " << note;
                continue;
            }
            // Said once while it stays so; the note every time.
            const std::string line = said_once + k.refusal + "\n";
            // Two captures in a row while the FIFO or folder stays. Stderr must carry the refusal
            // line on the first only, while a failure note for the screen must be queued both
            // times, naming the path and the refusal.
            for (int attempt = 0; attempt < 2; ++attempt) {
                const std::string err = capture();
                EXPECT_EQ(has(err, line), attempt == 0) << what << " " << attempt << "\n" << err;
                // Any other "could not write" line besides the expected refusal fails the case.
                EXPECT_FALSE(has(err, "could not write") && !has(err, line)) << what << "\n" << err;
                ASSERT_TRUE(launcher_take_write_failure(note, sizeof note)) << what << " " << attempt;
                EXPECT_EQ(std::string(note), "Could not write " + path + ": " + k.refusal) << what;
                struct stat st;
                ASSERT_EQ(lstat(path.c_str(), &st), 0) << what;
                // The FIFO or folder is still there after the attempt, so the launcher did not
                // remove or replace it.
                EXPECT_EQ(k.refusal[8] == 'F' ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true) << what;
            }
            // Gone: the next capture is saved, and a later failure is said again.
            ASSERT_EQ(remove(path.c_str()), 0) << what;
            EXPECT_EQ(capture(), "") << what;
            EXPECT_TRUE(has(s2_read_file(path), c.line)) << what;
            ASSERT_EQ(remove(path.c_str()), 0) << what;
            // A folder put at path again starts a new streak of failures, which is printed to
            // stderr again and queues a note.
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << what;
            EXPECT_TRUE(has(capture(), said_once)) << what;
            EXPECT_TRUE(launcher_take_write_failure(note, sizeof note)) << what;
            ASSERT_EQ(rmdir(path.c_str()), 0) << what;
            // After rmdir the capture saves again and prints nothing, ending the streak.
            EXPECT_EQ(capture(), "") << what;   // the streak ends with a save
        }
    }
}

// The window-to-interface factor is applied to mouse events in place, before they go anywhere
// else. Divisions truncate toward zero: with a factor of 2, x 201 becomes 100, y 99 becomes 49,
// and xrel -7 becomes -3 rather than -4.
TEST_F(Routing, MouseCoordinatesAreScaledToTheInterfaceFirst) {
    platform_.window_to_logical = 2.0f;
    model_begin_key_capture(model(), 0);   // keeps the event away from the back end
    SDL_Event e = mouse_down(200, 100);
    // Called directly rather than through route() because the event is checked afterwards for the
    // changes made to it.
    launcher_route_event(&platform_, model(), e);
    EXPECT_EQ(e.button.x, 100);
    EXPECT_EQ(e.button.y, 50);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 201;
    motion.motion.y = 99;
    motion.motion.xrel = -7;
    motion.motion.yrel = 3;
    launcher_route_event(&platform_, model(), motion);
    EXPECT_EQ(motion.motion.x, 100);
    EXPECT_EQ(motion.motion.y, 49);
    EXPECT_EQ(motion.motion.xrel, -3);
    EXPECT_EQ(motion.motion.yrel, 1);
    // Neither mouse event ends the key capture begun above.
    EXPECT_TRUE(model()->capture_active);

    // Closing the window only raises quit_requested to 1; the loop result is decided elsewhere, in
    // launcher_backend_result.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    route(quit);
    EXPECT_EQ(platform_.quit_requested, 1);
}

// A hotkey capture on slot 4 waits through a lone modifier press and writes nothing to config.ini.
// The next non-modifier key is stored together with the modifiers held, so Shift plus F5 shows
// both names.
TEST_F(Routing, HotkeyCaptureIgnoresModifiersAloneAndStoresTheChord) {
    LauncherModel* m = model();
    model_begin_hotkey_capture(m, 4);
    ASSERT_TRUE(m->hotkey_capture);
    route(key_down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT));
    EXPECT_TRUE(m->hotkey_capture);
    EXPECT_EQ(s2_read_file(dir_ + "/config.ini"), "");
    route(key_down(SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT));
    EXPECT_FALSE(m->hotkey_capture);
    std::string chord = m->hotkey_text[4];
    EXPECT_TRUE(has(chord, "Shift") && has(chord, "F5")) << chord;

    model_begin_hotkey_capture(m, 4);
    // Backspace clears the hotkey, and Escape ends the next capture leaving that cleared text as
    // it is.
    route(key_down(SDL_SCANCODE_BACKSPACE));
    EXPECT_FALSE(m->hotkey_capture);
    EXPECT_STREQ(m->hotkey_text[4], "(unbound)");
    model_begin_hotkey_capture(m, 4);
    route(key_down(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(m->hotkey_capture);
    EXPECT_STREQ(m->hotkey_text[4], "(unbound)");
}

// Gamepad navigation of the interface needs gamepad_used set and no key, hotkey or camera capture
// running. It also needs auto_map_next at -1; both 0 and 5 block it, so any slot of a running Auto
// Map counts.
TEST(Navigation, GamepadDrivesTheInterfaceOnlyWithoutCaptureOrAutoMap) {
    S2Model m;
    struct Case {
        bool capture, hotkey, camera;
        int auto_map;
        bool used, want;
    } cases[] = {
        {false, false, false, -1, true, true},  {false, false, false, -1, false, false},
        {true, false, false, -1, true, false},  {false, true, false, -1, true, false},
        {false, false, true, -1, true, false},  {false, false, false, 0, true, false},
        {false, false, false, 5, true, false},
    };
    for (const Case& c : cases) {
        m->capture_active = c.capture;
        m->hotkey_capture = c.hotkey;
        m->camera_capture = c.camera;
        auto_map_next = c.auto_map;
        gamepad_used = c.used;
        EXPECT_EQ(launcher_gamepad_nav_allowed(m.get()), c.want)
            << c.capture << c.hotkey << c.camera << " " << c.auto_map << " " << c.used;
    }
    // auto_map_next was set directly in the cases, so Auto Map is stopped and gamepad_used cleared
    // before other tests run.
    auto_map_stop();
    gamepad_used = false;
}

// Only the driver names listed as true get the global mouse position. The match is case sensitive,
// since "X11" is refused while "x11" is taken, and a null name is refused.
TEST(Navigation, GlobalMousePositionOnlyOnDesktopDrivers) {
    struct Case {
        const char* driver;
        bool want;
    } cases[] = {{"x11", true},  {"windows", true},   {"cocoa", true}, {"DIVE", true},     {"VMAN", true},
                 {"wayland", false}, {"dummy", false}, {"X11", false}, {"offscreen", false}, {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(launcher_mouse_override_driver(c.driver), c.want) << (c.driver ? c.driver : "(null)");
}

// Stands in for the mods service. apply counts its calls, keeps the path it was given and returns
// result, which the tests set per case.
struct ApplyRecorder {
    int result = 1;
    int calls = 0;
    std::string path;
};

// With quit requested, the result is 2 (quit) unless an action was already requested, in which
// case that action is returned unchanged and apply is not called. In resume mode with no action,
// apply runs once and the result is 1 even when apply fails; a failure copies last_error into
// mod_status.
TEST(LoopResult, ClosingQuitsOrInResumeModeHandsOverToTheMods) {
    ApplyRecorder rec;
    ModsService service{};
    service.user_data = &rec;
    service.apply = [](void* u, const char* path) {
        auto* r = static_cast<ApplyRecorder*>(u);
        ++r->calls;
        // A null path is recorded as empty so the std::string assignment never sees a null
        // pointer.
        r->path = path ? path : "";
        return r->result;
    };
    service.last_error = [](void*) { return "mods could not be written"; };
    struct Case {
        bool resume;
        int apply_result;
        int action_before;
        int want;
        int apply_calls;
        bool failure_reported;
    } cases[] = {
        {false, 1, 0, 2, 0, false},   // plain close: quit
        {true, 1, 0, 1, 1, false},    // resume mode: mods applied, play on
        {true, 0, 0, 1, 1, true},     // a failing apply is reported, play goes on
        {false, 1, 1, 1, 0, false},   // PLAY chosen before the close
        {true, 1, 3, 3, 0, false},
    };
    for (const Case& c : cases) {
        S2Model m;
        m->mods_service = &service;
        m->resume_mode = c.resume;
        m->action_request = c.action_before;
        // The recorder is reset per case so call counts do not add up across cases.
        rec = ApplyRecorder{};
        rec.result = c.apply_result;
        LauncherPlatform platform{};
        platform.quit_requested = 1;
        EXPECT_EQ(launcher_backend_result(&platform, m.get()), c.want) << c.resume << c.apply_result;
        // Whatever the result, it is also written back into action_request.
        EXPECT_EQ(m->action_request, c.want);
        EXPECT_EQ(rec.calls, c.apply_calls);
        EXPECT_EQ(std::string(m->mod_status) == "mods could not be written", c.failure_reported);
    }
}

// ---------------------------------------------------------------------------
// PLAY in the footer: why it is disabled, and the mods hand-over on a click.

TEST(Footer, DisabledPlayExplainsWhyAndOnlyASuccessfulModsApplyPlays) {
    // The big button reads the running theme, as under the frame loop.
    const LauncherTheme theme = launcher_theme_for_platform("genesis");
    // current_theme points at a local value, so it is cleared at the end of the test before the
    // value goes away.
    current_theme = &theme;
    // Each case leaves PLAY disabled for a different reason and names the tooltip shown while the
    // mouse rests on it.
    struct Case {
        const char* what;
        void (*setup)(LauncherModel*);
        const char* tip;
    } cases[] = {
        {"no media", [](LauncherModel*) {}, "Select a valid ROM first"},
        {"unreadable media", [](LauncherModel* m) {
             m->media_selected = true;
             std::snprintf(m->media_size_text, sizeof m->media_size_text, "--");
         }, "Select a valid ROM first"},
        {"BIOS missing", [](LauncherModel* m) {
             m->bios_step = true;
             m->bios_usable = false;
         }, "Select a valid BIOS first (or Use OpenBIOS when this build allows it)."},
        {"job running", [](LauncherModel* m) {
             m->media_selected = true;
             std::snprintf(m->media_size_text, sizeof m->media_size_text, "4 MB");
             m->job_running = true;
         }, "Wait for the current setup job to finish"},
        {"disc not recognised", [](LauncherModel* m) {
             // Static because the lambda captures nothing and is called through a function
             // pointer; the copied profile must outlive the call, since the model keeps pointing
             // at it.
             static PlatformProfile disc;
             disc = *m->platform_profile;
             disc.is_disc_platform = true;
             m->platform_profile = &disc;
             m->media_noun = "Disc";
             m->media_selected = true;
             std::snprintf(m->media_size_text, sizeof m->media_size_text, "600 MB");
             // With a selected disc whose game_id.state is 3, the expected tooltip asks for a
             // verified disc.
             m->game_id.state = 3;
         }, "Select a verified Disc first"},
    };
    for (const Case& c : cases) {
        S2Model m;
        c.setup(m.get());
        ASSERT_FALSE(model_ready_to_play(m.get())) << c.what;
        S2ClickGui ui;
        ui.body = [&] { draw_footer(m.get(), m.theme); };
        // Two frames let the footer lay out before the PLAY label is looked up by its drawn
        // position.
        ui.frames(2);
        ImVec2 play;
        ASSERT_TRUE(s2_find_label("PLAY", &play)) << c.what;
        // Hovering without pressing, the tooltip is expected in the next frames.
        ui.mouse(play, false);
        EXPECT_TRUE(has(ui.frames(2), c.tip)) << c.what << "\n" << ui.last;
        // A click on the disabled button opens the wizard only where it exists.
        ui.click_at(play);
        EXPECT_FALSE(m->setup_wizard_open) << c.what;
        m->generator_offered = true;
        ui.click_at(play);
        EXPECT_TRUE(m->setup_wizard_open) << c.what;
        EXPECT_EQ(m->action_request, 0) << c.what;
    }

    ApplyRecorder rec;
    ModsService service{};
    service.user_data = &rec;
    service.apply = [](void* u, const char*) {
        auto* r = static_cast<ApplyRecorder*>(u);
        ++r->calls;
        return r->result;
    };
    service.last_error = [](void*) { return "mods could not be written"; };
    struct Play {
        ModsService* service;
        int apply_result;
        int want_action;
        const char* status;
    } plays[] = {{&service, 0, 0, "mods could not be written"}, {&service, 1, 1, ""}, {nullptr, 0, 1, ""}};
    for (const Play& p : plays) {
        S2Model m;
        m->media_selected = true;
        std::snprintf(m->media_size_text, sizeof m->media_size_text, "4 MB");
        // A selected ROM with a readable size is enough for the default model to be ready to play.
        ASSERT_TRUE(model_ready_to_play(m.get()));
        m->mods_service = p.service;
        rec = ApplyRecorder{};
        rec.result = p.apply_result;
        S2ClickGui ui;
        ui.body = [&] { draw_footer(m.get(), m.theme); };
        ui.frames(2);
        ImVec2 play;
        ASSERT_TRUE(s2_find_label("PLAY", &play));
        ui.click_at(play);
        EXPECT_EQ(m->action_request, p.want_action) << p.apply_result;
        // apply is called exactly once per click when a service exists.
        EXPECT_EQ(rec.calls, p.service ? 1 : 0);
        EXPECT_STREQ(m->mod_status, p.status);
    }
    current_theme = nullptr;
}

// Virtual pads: SDL's own controllers whose buttons and sticks the test sets.
class PadRouting : public Routing {
protected:
    void SetUp() override {
        Routing::SetUp();
        // Game controller support is started per test and shut down in TearDown. A real joystick
        // would change instance ids and pad counts, so the test is skipped then.
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
    }
    void TearDown() override {
        Routing::TearDown();
        // Closing the launcher's pads before the virtual pads are destroyed and SDL is shut down.
        launcher_close_gamepads();
        pads_.clear();
        gamepad_count = 0;
        SDL_Quit();
    }
    // Attaches a pad and lists it as the frame loop does.
    VirtualPad& attach(const char* name) {
        // Each pad is kept on the heap, so the reference returned stays valid while pads_ grows.
        pads_.push_back(std::make_unique<VirtualPad>(name));
        poll();
        return *pads_.back();
    }
    // The player's pad first, so that it is instance 0 (SDL's first pad), and
    // another one, instance 1. False when this process gave instance 0 out
    // before: the test then ran again alone and the caller returns.
    bool own_pad_at_zero() {
        own_ = &attach("Own Pad");
        other_ = &attach("Other Pad");
        if (!own_->ok() || !other_->ok()) {
            ADD_FAILURE() << SDL_GetError();
            return false;
        }
        // Succeeds only when the two pads got instance ids 0 and 1 in that order.
        if (own_->id() == 0) return other_->id() == 1;
        // SDL does not reuse instance ids within a process, so once 0 was handed out the test
        // cannot get it again here; everything is released and the test is asked to run again in a
        // process of its own.
        launcher_close_gamepads();
        pads_.clear();
        gamepad_count = 0;
        vxm_test::run_test_again_alone();
        return false;
    }
    // Lists up to eight connected pads into gamepad_slots, as the frame loop does each frame.
    void poll() { gamepad_count = launcher_poll_gamepads(gamepad_slots, 8, 0); }
    std::vector<std::unique_ptr<VirtualPad>> pads_;
    VirtualPad* own_ = nullptr;
    VirtualPad* other_ = nullptr;
};

// With player 1 set to a gamepad (device 2) and to the own pad, a capture takes input only from
// that pad. An axis must reach a magnitude of 20000: 19999 is ignored and -20000 is stored.
TEST_F(PadRouting, PadCaptureTakesItsOwnPadAndAxesFromTheThreshold) {
    if (!own_pad_at_zero()) return;
    int own = own_->id(), other = other_->id();
    LauncherModel* m = model();
    m->settings.device[0] = 2;
    m->pad_index[0] = own;
    struct Case {
        const char* what;
        SDL_Event event;
        bool stored;
    } cases[] = {
        {"the other pad's button", pad_button(other, SDL_CONTROLLER_BUTTON_X), false},
        {"the other pad's stick", pad_axis(other, SDL_CONTROLLER_AXIS_LEFTY, -32000), false},
        {"an axis short of the threshold", pad_axis(own, SDL_CONTROLLER_AXIS_LEFTY, 19999), false},
        {"an axis at the threshold", pad_axis(own, SDL_CONTROLLER_AXIS_LEFTY, -20000), true},
        {"its own button", pad_button(own, SDL_CONTROLLER_BUTTON_X), true},
    };
    for (const Case& c : cases) {
        // Puts a known binding in slot 0 first, so any change of its text shows that the capture
        // stored something.
        binds_store_pad(m, 1, 0, 0, 0, 0);
        std::string unbound = m->pad_text[0][0];
        model_begin_pad_capture(m, 0);
        route(c.event);
        // A stored answer ends the capture, and an ignored one leaves it listening.
        EXPECT_EQ(!m->capture_active, c.stored) << c.what;
        EXPECT_EQ(std::string(m->pad_text[0][0]) != unbound, c.stored) << c.what << ": " << m->pad_text[0][0];
        model_cancel_capture(m);
    }
    // The axis went in with its direction; the button as itself.
    model_begin_pad_capture(m, 1);
    route(pad_axis(own, SDL_CONTROLLER_AXIS_LEFTY, -20000));
    std::string up = m->pad_text[0][1];
    model_begin_pad_capture(m, 1);
    route(pad_axis(own, SDL_CONTROLLER_AXIS_LEFTY, 20000));
    EXPECT_NE(std::string(m->pad_text[0][1]), up);

    // With no pad chosen, any pad's input is taken.
    m->pad_index[0] = LAUNCHER_PAD_NONE;
    m->settings.pad_guid[0][0] = '\0';
    model_begin_pad_capture(m, 2);
    route(pad_button(other, SDL_CONTROLLER_BUTTON_Y));
    EXPECT_FALSE(m->capture_active);
}

// The player's pad is instance 0, known by that id or (with no id) by its
// GUID; the other pad's presses never reach the player's file.
TEST_F(PadRouting, ThePlayersPadAtInstanceZeroIsListenedToAndNoOtherPad) {
    if (!own_pad_at_zero()) return;
    LauncherModel* m = model();
    // Distinct GUIDs are needed for the case that finds the player's pad by GUID alone.
    ASSERT_STRNE(gamepad_slots[0].guid, gamepad_slots[1].guid);
    // Player 1 is set to the own pad's id, name and GUID through the model, as the interface does.
    model_set_player_device(m, 0, 2, own_->id(), "Own Pad", gamepad_slots[0].guid);
    struct Way {
        const char* what;
        int32_t pad_index;
    } ways[] = {{"by its id", 0}, {"by its GUID", LAUNCHER_PAD_NONE}};
    for (const Way& w : ways) {
        m->pad_index[0] = w.pad_index;
        // Either way binding_player_pad resolves to instance 0, either from the stored id or by
        // matching the GUID against the listed pads.
        ASSERT_EQ(binding_player_pad(m, 0), 0) << w.what;
        binds_store_pad(m, 1, 0, 0, 0, 0);
        const std::string unbound = m->pad_text[0][0], file = ini();
        model_begin_pad_capture(m, 0);
        // The virtual pad's state is held as well as the event routed, so the launcher's own
        // reading of the pad agrees with the event.
        other_->set(SDL_CONTROLLER_BUTTON_Y, true);
        route(pad_button(other_->id(), SDL_CONTROLLER_BUTTON_Y));
        other_->set(SDL_CONTROLLER_BUTTON_Y, false);
        // Once a capture ends, events go to the interface, which has no context here.
        ASSERT_TRUE(m->capture_active) << w.what << " took " << m->pad_text[0][0];
        route(pad_axis(other_->id(), SDL_CONTROLLER_AXIS_LEFTX, 32000));
        ASSERT_TRUE(m->capture_active) << w.what << " took " << m->pad_text[0][0];
        EXPECT_EQ(std::string(m->pad_text[0][0]), unbound) << w.what;
        // The other pad's inputs leave both the slot text and settings.ini untouched.
        EXPECT_EQ(ini(), file) << w.what;
        // The own pad's Y press ends the capture, changes the slot and rewrites the file.
        route(pad_button(own_->id(), SDL_CONTROLLER_BUTTON_Y));
        EXPECT_FALSE(m->capture_active) << w.what;
        EXPECT_NE(std::string(m->pad_text[0][0]), unbound) << w.what;
        EXPECT_NE(ini(), file) << w.what;
    }
}

// Auto Map on the player's pad at instance 0: a held button holds the first
// capture back, and a stick still held after a capture holds back the next,
// whatever the other pad holds.
TEST_F(PadRouting, AutoMapWaitsForThePlayersPadAtInstanceZeroToBeReleased) {
    if (!own_pad_at_zero()) return;
    LauncherModel* m = model();
    model_set_player_device(m, 0, 2, own_->id(), "Own Pad", gamepad_slots[0].guid);
    S2ClickGui ui;
    ui.body = [&] { draw_controller_config(m, m_->theme); };
    ui.frames(2);
    // Slot 1's text before Auto Map runs, compared later to show Down was not taken from the held
    // stick.
    const std::string down = m->pad_text[0][1];
    const char* release = "Auto Map - release the controller to continue";

    other_->set(SDL_CONTROLLER_BUTTON_B, true);
    own_->set(SDL_CONTROLLER_BUTTON_A, true);
    // Setting auto_map_next to 0 for player 0 starts Auto Map at its first slot. The frames that
    // follow show the release prompt and open no capture while the own pad's A is held; the other
    // pad's held B plays no part.
    auto_map_next = 0;
    auto_map_player = 0;
    EXPECT_TRUE(has(ui.frames(2), release)) << ui.last;
    EXPECT_FALSE(m->capture_active);
    own_->set(SDL_CONTROLLER_BUTTON_A, false);
    // Releasing A lets the next frame open the first capture, a pad-side capture on slot 0.
    EXPECT_TRUE(has(ui.frame(), "Auto Map 1/8 - press Up on the controller")) << ui.last;
    ASSERT_TRUE(m->capture_active && m->capture_pad_side);
    EXPECT_EQ(m->capture_slot, 0);

    // Up from the stick, which stays held: Down waits, and the stick's
    // further motion is not taken for it.
    own_->tilt(SDL_CONTROLLER_AXIS_LEFTY, -32000);
    // The stick pushed to -32000 answers Up and ends that capture. Because it stays held, the next
    // slot waits for it, and its further motion to -32767 is not taken for Down.
    route(pad_axis(own_->id(), SDL_CONTROLLER_AXIS_LEFTY, -32000));
    EXPECT_FALSE(m->capture_active);
    const std::string up = m->pad_text[0][0];
    EXPECT_TRUE(has(ui.frames(2), release)) << ui.last;
    EXPECT_FALSE(m->capture_active);
    route(pad_axis(own_->id(), SDL_CONTROLLER_AXIS_LEFTY, -32767));
    EXPECT_TRUE(has(ui.frame(), release)) << ui.last;
    EXPECT_EQ(std::string(m->pad_text[0][1]), down);

    // Back at rest, the stick no longer holds Auto Map, and the Down capture opens on slot 1 with
    // both slots as expected.
    own_->tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_TRUE(has(ui.frame(), "Auto Map 2/8 - press Down on the controller")) << ui.last;
    EXPECT_TRUE(m->capture_active);
    EXPECT_EQ(m->capture_slot, 1);
    EXPECT_EQ(std::string(m->pad_text[0][1]), down);
    EXPECT_EQ(std::string(m->pad_text[0][0]), up);
    other_->set(SDL_CONTROLLER_BUTTON_B, false);
}

// Built from pad_button with only the event type changed to a release.
SDL_Event pad_button_up(int which, int button) {
    SDL_Event e = pad_button(which, button);
    e.type = SDL_CONTROLLERBUTTONUP;
    return e;
}

// With no pad chosen (this game's host passes none, so every start is so),
// Auto Map waits for every connected pad to be released: a stick held as it
// starts, and still held after it took Up, is taken for neither Up nor Down.
TEST_F(PadRouting, WithNoPadChosenAutoMapWaitsForEveryPadToBeReleased) {
    // Neither pad is chosen for player 1 here, so Auto Map has to wait for both pads.
    VirtualPad& first = attach("First Pad");
    VirtualPad& second = attach("Second Pad");
    ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
    LauncherModel* m = model();
    m->settings.device[0] = 2;   // a gamepad, none chosen: as the host starts it
    ASSERT_EQ(binding_player_pad(m, 0), LAUNCHER_PAD_NONE);
    S2ClickGui ui;
    ui.body = [&] { draw_controller_config(m, m_->theme); };
    ui.frames(2);
    const std::string up_before = m->pad_text[0][0], down_before = m->pad_text[0][1];
    const char* release = "Auto Map - release the controller to continue";

    // The second pad's stick is held before Auto Map starts, so the first capture waits. Its
    // further motion is no answer and leaves Up as it was.
    second.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32000);
    auto_map_next = 0;
    auto_map_player = 0;
    EXPECT_TRUE(has(ui.frames(2), release)) << ui.last;
    EXPECT_FALSE(m->capture_active);
    route(pad_axis(second.id(), SDL_CONTROLLER_AXIS_LEFTY, -32767));   // the held stick moves on
    EXPECT_TRUE(has(ui.frame(), release)) << ui.last;
    EXPECT_EQ(std::string(m->pad_text[0][0]), up_before);
    second.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_TRUE(has(ui.frame(), "Auto Map 1/8 - press Up on the controller")) << ui.last;
    ASSERT_TRUE(m->capture_active && m->capture_pad_side);

    // Up from the first pad's stick, which stays held; a button of the
    // second pad meanwhile: Down waits for both.
    first.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32000);
    // The first pad's stick answers Up and stays held. While it is, the second pad's X press keeps
    // the Down capture waiting, and Down opens only after both are released.
    route(pad_axis(first.id(), SDL_CONTROLLER_AXIS_LEFTY, -32000));
    const std::string up = m->pad_text[0][0];
    EXPECT_NE(up, up_before);
    second.set(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(has(ui.frames(2), release)) << ui.last;
    EXPECT_FALSE(m->capture_active);
    first.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_TRUE(has(ui.frame(), release)) << ui.last;
    EXPECT_FALSE(m->capture_active);
    second.set(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_TRUE(has(ui.frame(), "Auto Map 2/8 - press Down on the controller")) << ui.last;
    ASSERT_TRUE(m->capture_active);
    EXPECT_EQ(m->capture_slot, 1);
    EXPECT_EQ(std::string(m->pad_text[0][1]), down_before);

    // Down from either pad; it is not the stick that gave Up.
    first.tilt(SDL_CONTROLLER_AXIS_LEFTY, 32000);
    route(pad_axis(first.id(), SDL_CONTROLLER_AXIS_LEFTY, 32000));
    EXPECT_NE(std::string(m->pad_text[0][1]), down_before);
    EXPECT_NE(std::string(m->pad_text[0][1]), up);
    EXPECT_EQ(std::string(m->pad_text[0][0]), up);
    first.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    auto_map_stop();
}

// With no pad chosen, a second pad whose axis rests far from idle (a pedal at
// the end of its travel) holds Auto Map up no longer than the wait's limit,
// and only before its first slot: each capture takes it in as held, so later
// waits are for the answer alone. An answer held past the limit is no answer
// to the next slot until it was let go.
TEST_F(PadRouting, AutoMapWaitsNoLongerThanItsLimitAndWhatIsStillHeldIsNoAnswer) {
    // The second pad's stick rests at -26000, past the capture threshold. It holds Auto Map back
    // only until the wait's limit passes; after that it is treated as held, so later waits watch
    // only the pad that answered.
    VirtualPad& first = attach("First Pad");
    VirtualPad& second = attach("Second Pad");
    ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
    LauncherModel* m = model();
    m->settings.device[0] = 2;
    ASSERT_EQ(binding_player_pad(m, 0), LAUNCHER_PAD_NONE);
    S2ClickGui ui;
    ui.body = [&] { draw_controller_config(m, m_->theme); };
    ui.frames(2);
    const char* release = "Auto Map - release the controller to continue";
    // One frame that moves the interface's clock on by the wait's limit.
    auto past_the_wait = [&] {
        ImGui::GetIO().DeltaTime = float(PAD_RELEASE_WAIT_SECONDS);
        ui.frame();
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        return ui.frame();
    };
    const int a = first.id(), b = second.id();
    std::string texts[3];
    // The texts of the first three slots before Auto Map, to tell later which slots a capture
    // changed.
    for (int s = 0; s < 3; ++s) texts[s] = m->pad_text[0][s];

    second.tilt(SDL_CONTROLLER_AXIS_LEFTY, -26000);
    auto_map_next = 0;
    auto_map_player = 0;
    EXPECT_TRUE(has(ui.frames(3), release)) << ui.last;
    EXPECT_FALSE(m->capture_active);
    EXPECT_TRUE(has(past_the_wait(), "Auto Map 1/8 - press Up on the controller")) << ui.last;
    ASSERT_TRUE(m->capture_active);
    // The pedal moving on to -27000 is still held from before the capture, so it is no answer.
    route(pad_axis(b, SDL_CONTROLLER_AXIS_LEFTY, -27000));   // the pedal, past the capture threshold
    EXPECT_TRUE(m->capture_active);
    EXPECT_EQ(std::string(m->pad_text[0][0]), texts[0]);

    // Up: the first pad's A. The wait is for A alone.
    first.set(SDL_CONTROLLER_BUTTON_A, true);
    // The first pad's A answers Up. The next wait is for A alone, since the pedal was taken in as
    // held.
    route(pad_button(a, SDL_CONTROLLER_BUTTON_A));
    EXPECT_NE(std::string(m->pad_text[0][0]), texts[0]);
    EXPECT_TRUE(has(ui.frame(), release)) << ui.last;
    first.set(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(has(ui.frame(), "Auto Map 2/8 - press Down on the controller")) << ui.last;
    ASSERT_TRUE(m->capture_active);

    // Down: B, held on past the limit; Left then begins with B still held.
    first.set(SDL_CONTROLLER_BUTTON_B, true);
    // B answers Down and is kept held past the limit. The Left capture then opens with B still
    // held, so B's next press event is ignored.
    route(pad_button(a, SDL_CONTROLLER_BUTTON_B));
    const std::string down = m->pad_text[0][1];
    EXPECT_NE(down, texts[1]);
    EXPECT_TRUE(has(ui.frames(2), release)) << ui.last;
    EXPECT_TRUE(has(past_the_wait(), "Auto Map 3/8 - press Left on the controller")) << ui.last;
    ASSERT_TRUE(m->capture_active);
    route(pad_button(a, SDL_CONTROLLER_BUTTON_B));
    EXPECT_TRUE(m->capture_active);
    EXPECT_EQ(std::string(m->pad_text[0][2]), texts[2]);
    first.set(SDL_CONTROLLER_BUTTON_B, false);
    // Once B is released and pressed again it is a new answer, stored for Left with the same text
    // Down got.
    route(pad_button_up(a, SDL_CONTROLLER_BUTTON_B));
    first.set(SDL_CONTROLLER_BUTTON_B, true);
    route(pad_button(a, SDL_CONTROLLER_BUTTON_B));
    EXPECT_EQ(std::string(m->pad_text[0][2]), down);
    // Releases every button of the first pad and rests the pedal, so no held input outlives the
    // test.
    first.hold({});
    second.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    auto_map_stop();
}

// A capture ignores what a pad already held when it began: the held input
// counts again only once it was let go. With no pad chosen every pad is
// listened to, so each pad's holds are set apart.
TEST_F(PadRouting, ACaptureIgnoresInputHeldWhenItBegan) {
    VirtualPad& first = attach("First Pad");
    VirtualPad& second = attach("Second Pad");
    ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
    LauncherModel* m = model();
    m->settings.device[0] = 2;
    const int a = first.id(), b = second.id();
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        bool stored;
    } cases[] = {
        {"the held button's press", {pad_button(a, SDL_CONTROLLER_BUTTON_X)}, false},
        {"the held stick moving on", {pad_axis(a, SDL_CONTROLLER_AXIS_LEFTY, -32767)}, false},
        {"the held button let go, then pressed",
         {pad_button_up(a, SDL_CONTROLLER_BUTTON_X), pad_button(a, SDL_CONTROLLER_BUTTON_X)}, true},
        {"the held stick back at rest, then tilted",
         {pad_axis(a, SDL_CONTROLLER_AXIS_LEFTY, 0), pad_axis(a, SDL_CONTROLLER_AXIS_LEFTY, -32000)}, true},
        {"the stick barely eased, then pushed again",
         {pad_axis(a, SDL_CONTROLLER_AXIS_LEFTY, -9000), pad_axis(a, SDL_CONTROLLER_AXIS_LEFTY, -32000)}, false},
        {"another button of the same pad", {pad_button(a, SDL_CONTROLLER_BUTTON_Y)}, true},
        {"the same button of another pad", {pad_button(b, SDL_CONTROLLER_BUTTON_X)}, true},
    };
    // Each case holds X and tilts the stick to -32000 on the first pad before the capture begins,
    // then routes its events. Easing the stick to -9000 does not count as letting it go, while 0
    // does.
    for (const Case& c : cases) {
        first.set(SDL_CONTROLLER_BUTTON_X, true);
        first.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32000);
        // Puts a known binding in slot 2, so its text shows whether anything was stored.
        binds_store_pad(m, 1, 2, 0, 0, 0);
        const std::string unbound = m->pad_text[0][2];
        model_begin_pad_capture(m, 2);
        for (const SDL_Event& e : c.events) {
            // Events after the capture ended would go to the interface, so routing stops there.
            if (!m->capture_active) break;
            route(e);
        }
        EXPECT_EQ(!m->capture_active, c.stored) << c.what;
        EXPECT_EQ(std::string(m->pad_text[0][2]) != unbound, c.stored) << c.what << ": " << m->pad_text[0][2];
        model_cancel_capture(m);
    }
    first.hold({});
    first.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
}

// A chosen pad unplugged and plugged back comes back under a new instance id;
// its GUID finds it again, and the other pad stays ignored meanwhile.
TEST_F(PadRouting, AChosenPadPluggedBackInIsFoundByItsGuid) {
    // The first attached pad is the player's and is matched against slot 0 by name, and the GUIDs
    // of the two pads must differ.
    attach("Own Pad");
    VirtualPad& other = attach("Other Pad");
    VirtualPad* own = pads_[0].get();
    ASSERT_TRUE(own->ok() && other.ok()) << SDL_GetError();
    LauncherModel* m = model();
    ASSERT_STREQ(gamepad_slots[0].name, "Own Pad");
    const std::string guid = gamepad_slots[0].guid;
    ASSERT_STRNE(guid.c_str(), gamepad_slots[1].guid);
    const int first_id = own->id();
    model_set_player_device(m, 0, 2, first_id, "Own Pad", guid.c_str());
    ASSERT_EQ(binding_player_pad(m, 0), first_id);

    struct Step {
        const char* what;
        bool plugged;
    } steps[] = {{"unplugged", false}, {"plugged back", true}};
    for (const Step& s : steps) {
        if (s.plugged) {
            pads_.push_back(std::make_unique<VirtualPad>("Own Pad"));
            own = pads_.back().get();
            ASSERT_TRUE(own->ok()) << SDL_GetError();
            ASSERT_NE(own->id(), first_id);
        } else {
            // Unplugging keeps the stored id, and binding_player_pad still answers the old id
            // while no pad matches the GUID.
            own->detach();
        }
        // After relisting, a pad plugged back gets a new instance id, found by its GUID, while
        // pad_index keeps the id it had when it was chosen.
        poll();
        EXPECT_EQ(m->pad_index[0], first_id) << s.what;   // the stored id is the old one
        EXPECT_EQ(binding_player_pad(m, 0), s.plugged ? own->id() : first_id) << s.what;
        binds_store_pad(m, 1, 0, 0, 0, 0);
        const std::string unbound = m->pad_text[0][0];
        model_begin_pad_capture(m, 0);
        // In both steps the other pad's button leaves the capture listening.
        route(pad_button(other.id(), SDL_CONTROLLER_BUTTON_Y));
        EXPECT_TRUE(m->capture_active) << s.what << ": the other pad's button was taken";
        if (s.plugged) {
            route(pad_button(own->id(), SDL_CONTROLLER_BUTTON_Y));
            EXPECT_FALSE(m->capture_active) << s.what;
            EXPECT_NE(std::string(m->pad_text[0][0]), unbound) << s.what;
        }
        model_cancel_capture(m);
    }
}

// Host shortcut captures need host_bindings and a names list. Select alone is not stored and the
// capture goes on listening; with Select held, Y completes a chord, stored as 1000 plus a bit per
// button: BACK is 4 and Y is 3 in SDL, so 1000 + 16 + 8 = 1024.
TEST_F(PadRouting, HostShortcutChordsAndALoneSelectWaitsForItsPartner) {
    VirtualPad& first = attach("Pad");
    ASSERT_TRUE(first.ok()) << SDL_GetError();
    int pad = first.id();
    static const char* const names[] = {"Rewind", "Fast-forward"};
    LauncherModel* m = model();
    m->host_bindings = true;
    m->shortcut_names = names;
    m->shortcut_count = 2;

    model_begin_shortcut_capture(m, 0, 1);
    ASSERT_TRUE(m->capture_active);
    route(pad_button(pad, SDL_CONTROLLER_BUTTON_BACK));   // Select alone: no store, still listening
    EXPECT_TRUE(m->capture_active);
    first.set(SDL_CONTROLLER_BUTTON_BACK, true);          // Select held, then a face button: a chord
    route(pad_button(pad, SDL_CONTROLLER_BUTTON_Y));
    EXPECT_FALSE(m->capture_active);
    EXPECT_EQ(m->settings.shortcut_pads[0], 1000 + (1 << SDL_CONTROLLER_BUTTON_BACK) + (1 << SDL_CONTROLLER_BUTTON_Y));
    first.set(SDL_CONTROLLER_BUTTON_BACK, false);

    model_begin_shortcut_capture(m, 1, 1);
    route(pad_button(pad, SDL_CONTROLLER_BUTTON_B));
    EXPECT_FALSE(m->capture_active);
    // A lone button is stored as its index plus one: B is 1, so 2.
    EXPECT_EQ(m->settings.shortcut_pads[1], SDL_CONTROLLER_BUTTON_B + 1);
    model_begin_shortcut_capture(m, 1, 1);
    // The right trigger is SDL axis 5, so the expected value is 100 + 2 * 5 + 1 = 111.
    route(pad_axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32000));
    EXPECT_EQ(m->settings.shortcut_pads[1], 100 + 2 * SDL_CONTROLLER_AXIS_TRIGGERRIGHT + 1);
}

// Built from key_down with only the type changed to a release.
SDL_Event key_up(SDL_Scancode sc) {
    SDL_Event e = key_down(sc);
    e.type = SDL_KEYUP;
    return e;
}

// One rule for every capture: a key or pad input held when it began is no
// answer (a key held that long repeats) until it was let go and pressed again.
TEST_F(PadRouting, EveryCaptureIgnoresWhatWasHeldWhenItBeganUntilItIsLetGo) {
    VirtualPad& pad = attach("Pad");
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    const int id = pad.id();
    static const char* const names[] = {"Rewind", "Fast-forward"};
    LauncherModel* m = model();
    m->settings.device[0] = 2;
    m->shortcut_names = names;
    m->shortcut_count = 2;
    // Six kinds of capture, each with how to begin it, whether it still listens, and what it
    // stores as text. The camera capture stores nothing readable here, so its stored text is empty
    // and only its listening state is checked.
    struct Capture {
        const char* what;
        bool pad;
        std::function<void()> begin;
        std::function<bool()> listening;
        std::function<std::string()> stored;
    } captures[] = {
        {"key binding", false, [&] { model_begin_key_capture(m, 2); }, [&] { return m->capture_active; },
         [&] { return std::string(m->key_text[0][2]); }},
        {"pad binding", true, [&] { model_begin_pad_capture(m, 2); }, [&] { return m->capture_active; },
         [&] { return std::string(m->pad_text[0][2]); }},
        {"host shortcut key", false, [&] { model_begin_shortcut_capture(m, 0, 0); },
         [&] { return m->capture_active; }, [&] { return std::to_string(m->settings.shortcut_keys[0]); }},
        {"host shortcut pad", true, [&] { model_begin_shortcut_capture(m, 0, 1); },
         [&] { return m->capture_active; }, [&] { return std::to_string(m->settings.shortcut_pads[0]); }},
        {"hotkey", false, [&] { model_begin_hotkey_capture(m, 4); }, [&] { return m->hotkey_capture; },
         [&] { return std::string(m->hotkey_text[4]); }},
        {"camera key", false, [&] { model_begin_camera_capture(m, 0); }, [&] { return m->camera_capture; },
         [] { return std::string(); }},
    };
    // A key held from before the capture is modelled by the repeat flag. A pad input is modelled
    // by holding the virtual pad's state before the capture begins and routing events after.
    struct Input {
        const char* what;
        bool pad;
        std::function<void()> hold;   // before the capture begins
        // While it listens; send routes an event only while it does (what comes
        // after its answer is not its own).
        std::function<void(const std::function<void(SDL_Event)>& send)> then;
        bool taken;
    } inputs[] = {
        {"a key held at the start repeats", false, [] {},
         [&](const auto& send) { send(key_down(SDL_SCANCODE_J, SDLK_j, KMOD_NONE, true)); }, false},
        {"a key held at the start, let go, pressed", false, [] {},
         [&](const auto& send) {
             send(key_down(SDL_SCANCODE_J, SDLK_j, KMOD_NONE, true));
             send(key_up(SDL_SCANCODE_J));
             send(key_down(SDL_SCANCODE_J, SDLK_j));
         },
         true},
        {"a button held at the start", true, [&] { pad.set(SDL_CONTROLLER_BUTTON_X, true); },
         [&](const auto& send) { send(pad_button(id, SDL_CONTROLLER_BUTTON_X)); }, false},
        {"a stick held at the start moves on", true, [&] { pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32000); },
         [&](const auto& send) { send(pad_axis(id, SDL_CONTROLLER_AXIS_LEFTY, -32767)); }, false},
        {"a button held at the start, let go, pressed", true, [&] { pad.set(SDL_CONTROLLER_BUTTON_X, true); },
         [&](const auto& send) {
             pad.set(SDL_CONTROLLER_BUTTON_X, false);
             send(pad_button_up(id, SDL_CONTROLLER_BUTTON_X));
             pad.set(SDL_CONTROLLER_BUTTON_X, true);
             send(pad_button(id, SDL_CONTROLLER_BUTTON_X));
         },
         true},
        {"a stick held at the start, back at rest, tilted", true,
         [&] { pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32000); },
         [&](const auto& send) {
             pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
             send(pad_axis(id, SDL_CONTROLLER_AXIS_LEFTY, 0));
             pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32000);
             send(pad_axis(id, SDL_CONTROLLER_AXIS_LEFTY, -32000));
         },
         true},
    };
    for (const Capture& c : captures) {
        for (const Input& in : inputs) {
            // Only key inputs are tried against key captures, and pad inputs against pad captures.
            if (in.pad != c.pad) continue;
            // Host shortcuts exist only where the host passes bindings.
            m->host_bindings = std::strstr(c.what, "shortcut") != nullptr;
            in.hold();
            c.begin();
            ASSERT_TRUE(c.listening()) << c.what;
            const std::string before = c.stored();
            // Each send routes only while the capture still listens, so events after an answer do
            // not reach the interface.
            in.then([&](SDL_Event e) {
                if (c.listening()) route(e);
            });
            EXPECT_EQ(!c.listening(), in.taken) << c.what << ": " << in.what;
            // An empty text means the capture's result is not readable, so only the listening
            // state is checked for it.
            if (!before.empty()) {
                EXPECT_EQ(c.stored() != before, in.taken) << c.what << ": " << in.what;
            }
            // Ends every kind of capture and releases the pad, so the next pairing starts with
            // nothing held.
            model_cancel_capture(m);
            model_end_hotkey_capture(m);
            model_end_camera_capture(m);
            pad.hold({});
            pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
        }
    }
}

TEST_F(PadRouting, PlayStationPadCellWaitsForAHeldPadToBeReleased) {
    if (!own_pad_at_zero()) return;
    LauncherModel* m = model();
    // A copy of the default profile is turned into a 24-button profile; the button table is static
    // so the pointer the model keeps stays valid.
    PlatformProfile psx = *m->platform_profile;
    psx.platform_id = "psx";
    psx.button_count = 24;
    static const PlatformButton buttons[24] = {
        {"Up", 0},       {"Down", 1},      {"Left", 2},    {"Right", 3},   {"Triangle", 4}, {"Circle", 5},
        {"Cross", 6},    {"Square", 7},    {"L1", 8},      {"L2", 9},      {"R1", 10},      {"R2", 11},
        {"L3", 12},      {"R3", 13},       {"Start", 14},  {"Select", 15}, {"LU", 16},      {"LD", 17},
        {"LL", 18},      {"LR", 19},       {"RU", 20},     {"RD", 21},     {"RL", 22},      {"RR", 23}};
    psx.buttons = buttons;
    m->platform_profile = &psx;
    m->settings.device[0] = 2;
    // Player 1 is set to a gamepad, with the own pad's GUID and instance id.
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", gamepad_slots[0].guid);
    m->pad_index[0] = own_->id();
    // Slot 6 (Cross) gets a text of its own, so its cell can be found and clicked by that label.
    std::snprintf(m->pad_text[0][6], sizeof m->pad_text[0][6], "cross-bind");

    S2ClickGui ui;
    ui.body = [&] { draw_controller_config(m, m_->theme); };
    ui.frames(2);
    struct Case {
        const char* what;
        bool held;
        bool map_all;
        bool past_the_wait;   // held on past the wait's limit
    } cases[] = {{"a cell, pad idle", false, false, false},
                 {"a cell, pad held", true, false, false},
                 {"Map All Bindings, pad held", true, true, false},
                 {"a cell, pad held past the wait", true, false, true}};
    for (const Case& c : cases) {
        own_->set(SDL_CONTROLLER_BUTTON_A, c.held);
        ASSERT_TRUE(c.map_all ? ui.click("Map All Bindings") : ui.click("cross-bind")) << c.what << "\n" << ui.last;
        EXPECT_TRUE(m->capture_active && m->capture_pad_side) << c.what;
        // A click opens a pad capture either way, and it waits for a release exactly when A is
        // held, for a single cell and for Map All Bindings alike.
        EXPECT_EQ(m->automap_wait_release, c.held) << c.what;
        if (c.past_the_wait) {
            // The wait ends all the same; the held A is still no answer, a new press is.
            ImGui::GetIO().DeltaTime = float(PAD_RELEASE_WAIT_SECONDS);
            ui.frame();
            ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
            EXPECT_FALSE(m->automap_wait_release) << c.what;
            EXPECT_FALSE(has(ui.frame(), "Release Button")) << c.what << ui.last;
            route(pad_button(own_->id(), SDL_CONTROLLER_BUTTON_A));
            EXPECT_TRUE(m->capture_active) << c.what;
            own_->set(SDL_CONTROLLER_BUTTON_B, true);
            route(pad_button(own_->id(), SDL_CONTROLLER_BUTTON_B));
            EXPECT_FALSE(m->capture_active) << c.what;
            EXPECT_STRNE(m->pad_text[0][6], "cross-bind") << c.what;
            own_->hold({});
            // The label is restored so the next case can click the cell again.
            std::snprintf(m->pad_text[0][6], sizeof m->pad_text[0][6], "cross-bind");
        } else if (c.held) {
            // While waiting, the frame shows the release prompt. After A is let go, one poll of
            // the pad capture ends the wait without a frame.
            EXPECT_TRUE(has(ui.frame(), "Release Button (Esc cancels, Backspace unbinds)")) << c.what << ui.last;
            own_->set(SDL_CONTROLLER_BUTTON_A, false);
            launcher_pad_capture_poll(m);
            EXPECT_FALSE(m->automap_wait_release) << c.what;
        }
        model_cancel_capture(m);
        // Clears the Map All state as well, so the next case begins with no capture running.
        m->automap_active = false;
        ui.frames(2);
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
