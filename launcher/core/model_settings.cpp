// Settings-page operations: each sets, toggles, steps or names one setting.
#include <cstdio>
#include <cstring>

#include "launcher_files.h"
#include "launcher_model.h"

namespace {

// Implements the settings page as small operations on one LauncherModel: setters clamp or check
// their input, cycles step through a fixed order, and name or text functions turn a stored value
// into a label, falling back to a default when it is out of range. Many operations act only when
// the matching offered flag is set, so a platform without the feature keeps its stored value.
// Several text functions return a static buffer that the next call to the same function
// overwrites. Renderer and aspect choices use lists supplied in the model and fall back to
// built-in lists when those are absent.
int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Next value of a fixed cycle; a value outside it goes to `other`.
int cycle(int v, const int* order, int n, int other) {
    // Example: with order {1,2,3}, 3 wraps to 1 and 7 goes to other.
    for (int i = 0; i < n; ++i)
        if (order[i] == v) return order[(i + 1) % n];
    return other;
}

bool in_order(int v, const int* order, int n) {
    for (int i = 0; i < n; ++i)
        if (order[i] == v) return true;
    return false;
}

// Allowed rewind buffer sizes; restore and the text fall back to 50 for any other value.
const int kRewindBuffers[] = {50, 100, 150, 200};
const int kRewindIntervals[] = {1, 4, 8, 12, 15, 30};
// A restored default must be in this shorter list, so a default of 30 becomes 15 on restore, while
// the cycle above can still reach 30.
const int kRewindIntervalsInit[] = {1, 4, 8, 12, 15};

}  // namespace

extern bool g_launcher_quit_sdl_on_close;

// Leaving screen 3 clears lobby_connect_started; moving to 3 or staying on it keeps the flag.
void model_set_screen(LauncherModel* m, int n) {
    if (!m || n < 0 || n > 9) return;
    if (m->current_screen == 3 && n != 3) m->lobby_connect_started = false;
    m->current_screen = n;
}

// Jumps straight to screen 2 with the player clamped to 0..7.
void model_open_controller_config(LauncherModel* m, int player) {
    if (!m) return;
    m->current_screen = 2;
    m->selected_player = clampi(player, 0, 7);
}

bool model_has_defaults(const LauncherModel* m) { return m && m->has_defaults; }

void model_request_restore_defaults(LauncherModel* m) {
    if (m && m->has_defaults) m->restore_defaults_prompt = true;
}

// Copies default_settings whole, then repairs values outside the page's ranges: a rewind buffer
// not in its list becomes 50, an interval not in the first five becomes 15, and run-ahead is
// clamped to 0..4. Also closes the prompt.
void model_restore_defaults(LauncherModel* m) {
    if (!m || !m->has_defaults) return;
    m->settings = m->default_settings;
    LauncherSettings& s = m->settings;
    if (!in_order(s.rewind_buffer, kRewindBuffers, 4)) s.rewind_buffer = 50;
    if (!in_order(s.rewind_interval, kRewindIntervalsInit, 5)) s.rewind_interval = 15;
    s.run_ahead = clampi(s.run_ahead, 0, 4);
    m->restore_defaults_prompt = false;
}

void model_cancel_restore_defaults(LauncherModel* m) {
    if (m) m->restore_defaults_prompt = false;
}

// Turning skip on takes two steps: this only raises skip_launcher_prompt, and
// model_confirm_skip_launcher sets the flag. Turning it off is immediate.
void model_toggle_skip_launcher(LauncherModel* m) {
    if (!m) return;
    if (m->settings.skip_launcher)
        m->settings.skip_launcher = 0;
    else
        m->skip_launcher_prompt = true;
}

void model_confirm_skip_launcher(LauncherModel* m) {
    if (!m) return;
    m->settings.skip_launcher = 1;
    m->skip_launcher_prompt = false;
}

void model_close_skip_launcher(LauncherModel* m) {
    if (m) m->skip_launcher_prompt = false;
}

const char* model_screen_name(int n) {
    static const char* const names[] = {"Dashboard", "Settings", "Controller", "Netplay",
                                        "Mods",      "Assist Tools", "Credits", "Lobby"};
    // Screen numbers outside 0..7 are named "?".
    return (n >= 0 && n < 8) ? names[n] : "?";
}

void set_quit_sdl_on_close(bool quit) { g_launcher_quit_sdl_on_close = quit; }

// --- window and display ------------------------------------------------------

void model_set_window_scale(LauncherModel* m, int n) {
    if (m) m->settings.window_scale = clampi(n, 1, 6);
}

void model_step_window_scale(LauncherModel* m) {
    if (!m) return;
    int& v = m->settings.window_scale;
    // Wraps 6 back to 1; a negative value also ends at 1 through the guard below, e.g. -3 becomes
    // -2 and then 1.
    v = (v >= 6) ? 1 : v + 1;
    if (v < 1) v = 1;
}

const char* model_window_scale_text(const LauncherModel* m) {
    // Shared static buffer; zero or negative scales show as 1x.
    static char buf[16];
    int v = m ? m->settings.window_scale : 1;
    std::snprintf(buf, sizeof buf, "%dx", v <= 0 ? 1 : v);
    return buf;
}

void model_set_fullscreen_mode(LauncherModel* m, int n) {
    if (m) m->settings.fullscreen_mode = clampi(n, 0, 2);
}

void model_cycle_fullscreen_mode(LauncherModel* m) {
    if (!m) return;
    int& v = m->settings.fullscreen_mode;
    // Off, Borderless, Exclusive, then back to Off; a negative value goes to 1 and anything above
    // 2 goes to 0.
    v = v < 0 ? 1 : (v >= 2 ? 0 : v + 1);
}

void model_toggle_fullscreen(LauncherModel* m) {
    // Any non-zero mode counts as fullscreen and toggles to 0; from 0 it goes to 1.
    if (m) m->settings.fullscreen_mode = m->settings.fullscreen_mode == 0 ? 1 : 0;
}

const char* model_fullscreen_mode_name(const LauncherModel* m) {
    static const char* const names[] = {"Off", "Borderless", "Exclusive"};
    return names[clampi(m ? m->settings.fullscreen_mode : 0, 0, 2)];
}

void model_cycle_window_width(LauncherModel* m) {
    static const int order[] = {960, 1280, 1600, 1920};
    // Widths outside the list, including 0, jump to 1280.
    if (m) m->settings.window_width = cycle(m->settings.window_width, order, 4, 1280);
}

const char* model_window_size_text(const LauncherModel* m) {
    static char buf[32];
    int w = m ? m->settings.window_width : 960;
    if (w <= 0) w = 960;
    int a = m ? m->settings.aspect_index : 0;
    // aspect_index 0 or below means 4:3, 1 means 16:9 and anything else 21:9, using integer
    // division: 1280 wide at index 2 gives a height of 548.
    int h = a <= 0 ? w * 3 / 4 : (a == 1 ? w * 9 / 16 : w * 9 / 21);
    std::snprintf(buf, sizeof buf, "%d \xC3\x97 %d", w, h);
    return buf;
}

void model_toggle_linear_filter(LauncherModel* m) {
    if (!m) return;
    m->settings.linear_filter = !m->settings.linear_filter;
    // Turning linear on clears sharp_fractional where that mode exists, because
    // model_scaling_filter_name tests sharp_fractional first and would otherwise hide Linear.
    if (m->settings.linear_filter && m->sharp_fractional_offered) m->settings.sharp_fractional = 0;
}

void model_cycle_scaling_filter(LauncherModel* m) {
    // Goes Nearest, Linear, Sharp fractional, Nearest; it does nothing unless sharp fractional is
    // offered, so other platforms use model_toggle_linear_filter.
    if (!m || !m->sharp_fractional_offered) return;
    LauncherSettings& s = m->settings;
    if (s.sharp_fractional) {
        s.sharp_fractional = 0;
        s.linear_filter = 0;
    } else if (s.linear_filter) {
        s.linear_filter = 0;
        s.sharp_fractional = 1;
    } else {
        s.linear_filter = 1;
    }
}

const char* model_scaling_filter_name(const LauncherModel* m) {
    if (!m) return "Nearest";
    if (m->settings.sharp_fractional) return "Sharp fractional";
    if (m->settings.linear_filter) return "Linear";
    return "Nearest";
}

void model_toggle_fixed_16_9(LauncherModel* m) {
    if (m && m->fixed_16_9_offered) m->settings.fixed_16_9 = !m->settings.fixed_16_9;
}

void model_toggle_adaptive_aspect(LauncherModel* m) {
    if (m && m->adaptive_aspect_offered) m->settings.adaptive_aspect = !m->settings.adaptive_aspect;
}

bool model_aspect_choice_allowed(const LauncherModel* m, int choice) {
    // Choice 0 is always allowed; 1 and 2 need bits 2 and 4 of aspect_choices, so aspect_choices 4
    // allows only 0 and 2.
    if (!m) return choice == 0;
    if (choice == 0) return true;
    if (choice == 1) return (m->aspect_choices & 2) != 0;
    if (choice == 2) return (m->aspect_choices & 4) != 0;
    return false;
}

static const char* const kBuiltinAspects[] = {"4:3 (Native)", "16:9 (Widescreen)", "21:9 (Ultrawide)"};

void model_cycle_widescreen_mode(LauncherModel* m) {
    // Uses one of three schemes. With named aspects it walks aspect_index, then goes to adaptive
    // if offered or back to 0. With no aspect_choices it moves among native, fixed 16:9 and
    // adaptive, skipping any not offered. Otherwise it walks the built-in 4:3, 16:9, 21:9 list,
    // skipping disallowed entries, then adaptive. Leaving adaptive resets the index to 0 in the
    // first and third schemes.
    if (!m) return;
    LauncherSettings& s = m->settings;
    if (m->aspect_name_count > 0) {
        if (s.adaptive_aspect && m->adaptive_aspect_offered) {
            s.adaptive_aspect = 0;
            s.aspect_index = 0;
        } else if (s.aspect_index + 1 >= m->aspect_name_count) {
            // Example with three names and adaptive offered: 0, 1, 2, adaptive, 0; the index stays
            // 2 while adaptive is on.
            if (m->adaptive_aspect_offered)
                s.adaptive_aspect = 1;
            else
                s.aspect_index = 0;
        } else {
            s.aspect_index = s.aspect_index < 0 ? 0 : s.aspect_index + 1;
        }
        return;
    }
    if (!m->aspect_choices) {
        if (s.adaptive_aspect) {
            s.adaptive_aspect = 0;
            // Coming out of adaptive lands on fixed 16:9 only when adaptive is not offered but
            // 16:9 is; otherwise it returns to native.
            s.fixed_16_9 = (!m->adaptive_aspect_offered && m->fixed_16_9_offered) ? 1 : 0;
        } else if (s.fixed_16_9) {
            if (m->adaptive_aspect_offered) {
                s.adaptive_aspect = 1;
                s.fixed_16_9 = 0;
            } else {
                s.fixed_16_9 = 0;
            }
        } else if (m->fixed_16_9_offered) {
            s.fixed_16_9 = 1;
        } else if (m->adaptive_aspect_offered) {
            s.adaptive_aspect = 1;
        }
        return;
    }
    if (s.adaptive_aspect && m->adaptive_aspect_offered) {
        s.adaptive_aspect = 0;
        s.aspect_index = 0;
        return;
    }
    int idx = s.aspect_index;
    if (idx < 0) {
        s.aspect_index = 0;
        return;
    }
    if (idx == 0 && model_aspect_choice_allowed(m, 1)) {
        s.aspect_index = 1;
        return;
    }
    // idx <= 1 lets both 4:3 with 16:9 disallowed and 16:9 itself move on to 21:9.
    if (idx <= 1 && model_aspect_choice_allowed(m, 2)) {
        s.aspect_index = 2;
        return;
    }
    // End of the built-in list.
    if (m->adaptive_aspect_offered)
        s.adaptive_aspect = 1;
    else
        s.aspect_index = 0;
}

const char* model_widescreen_mode_name(const LauncherModel* m) {
    // Adaptive wins whenever it is offered and on; otherwise the label comes from the active
    // scheme, with the index clamped into that scheme's list.
    if (!m) return "Native";
    const LauncherSettings& s = m->settings;
    if (m->adaptive_aspect_offered && s.adaptive_aspect) return "Adaptive";
    if (m->aspect_name_count > 0) return m->aspect_names[clampi(s.aspect_index, 0, m->aspect_name_count - 1)];
    if (!m->aspect_choices) return s.fixed_16_9 ? "16:9 fixed" : "Native";
    return kBuiltinAspects[clampi(s.aspect_index, 0, 2)];
}

void model_cycle_aspect_ratio(LauncherModel* m) {
    // Unlike the widescreen cycle, this never enters or leaves adaptive, and it is frozen while
    // adaptive is on in fullscreen. Named lists wrap after clamping; the built-in list skips
    // disallowed ratios, e.g. aspect_choices 4 gives 0, 2, 0.
    if (!m) return;
    LauncherSettings& s = m->settings;
    if (m->adaptive_aspect_offered && s.adaptive_aspect && s.fullscreen_mode != 0) return;
    if (m->aspect_name_count > 0) {
        int idx = s.aspect_index < 0 ? 0 : (s.aspect_index >= m->aspect_name_count ? m->aspect_name_count - 1 : s.aspect_index);
        s.aspect_index = (idx + 1) % m->aspect_name_count;
        return;
    }
    if (!m->aspect_choices) return;
    int idx = s.aspect_index;
    if (idx <= 0)
        s.aspect_index = model_aspect_choice_allowed(m, 1) ? 1 : (model_aspect_choice_allowed(m, 2) ? 2 : 0);
    else if (idx == 1)
        s.aspect_index = model_aspect_choice_allowed(m, 2) ? 2 : 0;
    else
        s.aspect_index = 0;
}

const char* model_aspect_ratio_name(const LauncherModel* m) {
    if (!m) return kBuiltinAspects[0];
    if (m->aspect_name_count > 0)
        return m->aspect_names[clampi(m->settings.aspect_index, 0, m->aspect_name_count - 1)];
    return kBuiltinAspects[clampi(m->settings.aspect_index, 0, 2)];
}

void model_adjust_widescreen_cells(LauncherModel* m, int step) {
    // Only for profiles with cells_offered. A stored 0 stands for the default 8, so a step of +1
    // from 0 gives 9, and the result is kept in 1..16.
    if (!m || !m->platform_profile || !m->platform_profile->cells_offered) return;
    int v = m->settings.widescreen_cells == 0 ? 8 : m->settings.widescreen_cells;
    m->settings.widescreen_cells = clampi(v + step, 1, 16);
}

const char* model_widescreen_cells_text(const LauncherModel* m) {
    static char buf[16];
    int v = m ? m->settings.widescreen_cells : 8;
    if (v == 0) v = 8;
    std::snprintf(buf, sizeof buf, "%d cells", clampi(v, 1, 16));
    return buf;
}

void model_cycle_screen_layout(LauncherModel* m) {
    // An out-of-range index is clamped before advancing, so a stored 7 with three layouts is
    // clamped to 2 and then wraps to 0.
    if (!m || m->screen_layout_count <= 0) return;
    int idx = m->settings.screen_layout;
    if (idx < 0) idx = 0;
    if (idx >= m->screen_layout_count) idx = m->screen_layout_count - 1;
    m->settings.screen_layout = (idx + 1) % m->screen_layout_count;
}

const char* model_screen_layout_name(const LauncherModel* m) {
    if (!m || m->screen_layout_count <= 0) return "Default";
    return m->screen_layouts[clampi(m->settings.screen_layout, 0, m->screen_layout_count - 1)];
}

// --- renderer and video quality ---------------------------------------------

int model_renderer_count(const LauncherModel* m) {
    // Counts the id list when it is present, even if empty (a negative count reads as 0);
    // otherwise the name list; otherwise two built-in renderers.
    if (!m) return 2;
    if (m->renderer_ids) return m->renderer_id_count < 0 ? 0 : m->renderer_id_count;
    if (m->renderer_name_count > 0) return m->renderer_name_count;
    return 2;
}

bool model_renderer_choice_enabled(const LauncherModel* m) {
    if (!m || !m->renderer_offered) return false;
    if (m->renderer_ids) return m->renderer_id_count > 0;
    return true;
}

const char* model_renderer_name(const LauncherModel* m, int i) {
    // With an id list, an out-of-range i gives an empty string and a missing or empty display name
    // falls back to the id. Without ids, the model's names are clamped; otherwise the profile's
    // two names or the built-in pair are used, where any non-zero i maps to the second entry.
    if (m && m->renderer_ids) {
        if (i < 0 || i >= m->renderer_id_count) return "";
        if (m->renderer_names && i < m->renderer_name_count && m->renderer_names[i] && m->renderer_names[i][0])
            return m->renderer_names[i];
        return m->renderer_ids[i] ? m->renderer_ids[i] : "";
    }
    if (m && m->renderer_name_count > 0) return m->renderer_names[clampi(i, 0, m->renderer_name_count - 1)];
    if (m && m->platform_profile && m->platform_profile->renderer_names)
        return m->platform_profile->renderer_names[i == 0 ? 0 : 1];
    return i == 0 ? "Software" : "OpenGL";
}

const char* model_current_renderer_name(const LauncherModel* m) {
    return model_renderer_name(m, m ? m->settings.renderer_index : 0);
}

void model_select_renderer(LauncherModel* m, int i) {
    // Keeps renderer_index and renderer_id in step: with ids, the id is copied for the clamped
    // index; without ids, the id is cleared and the index is clamped to the names or to 0..1.
    if (!m || !m->renderer_offered) return;
    if (m->renderer_ids) {
        if (m->renderer_id_count <= 0) return;
        int idx = clampi(i, 0, m->renderer_id_count - 1);
        m->settings.renderer_index = idx;
        copy_text_bounded(m->settings.renderer_id, 64, m->renderer_ids[idx]);
    } else {
        int hi = m->renderer_name_count > 0 ? m->renderer_name_count - 1 : 1;
        m->settings.renderer_index = clampi(i, 0, hi);
        m->settings.renderer_id[0] = '\0';
    }
}

void model_select_renderer_by_id(LauncherModel* m, const char* id) {
    // An unknown id leaves the selection unchanged.
    if (!m || !m->renderer_offered || !m->renderer_ids || m->renderer_id_count <= 0 || !id || !*id) return;
    for (int i = 0; i < m->renderer_id_count; ++i)
        if (m->renderer_ids[i] && std::strcmp(m->renderer_ids[i], id) == 0) {
            model_select_renderer(m, i);
            return;
        }
}

void model_cycle_renderer(LauncherModel* m) {
    // Advances with wrap after clamping, updating renderer_id only in id mode; e.g. three ids with
    // a stored index of 5 clamp to 2 and wrap to 0.
    if (!m) return;
    LauncherSettings& s = m->settings;
    if (m->renderer_ids && m->renderer_id_count > 0) {
        s.renderer_index = (clampi(s.renderer_index, 0, m->renderer_id_count - 1) + 1) % m->renderer_id_count;
        copy_text_bounded(s.renderer_id, 64, m->renderer_ids[s.renderer_index]);
    } else if (m->renderer_name_count > 0) {
        s.renderer_index = (clampi(s.renderer_index, 0, m->renderer_name_count - 1) + 1) % m->renderer_name_count;
    } else {
        s.renderer_index = s.renderer_index == 0 ? 1 : 0;
    }
}

void model_resolve_renderer(LauncherModel* m) {
    // Repairs the stored choice. In id mode the stored renderer_id decides the index and the first
    // id is used when it is unknown, so the id outranks a stale index. In name mode an
    // out-of-range index moves to the first name containing "OpenGL", else 0; with neither list
    // the index becomes 0 or 1.
    if (!m || !m->renderer_offered) return;
    LauncherSettings& s = m->settings;
    if (!m->renderer_ids) {
        if (m->renderer_name_count > 0) {
            if (s.renderer_index < 0 || s.renderer_index >= m->renderer_name_count) {
                s.renderer_index = 0;
                for (int i = 0; i < m->renderer_name_count; ++i)
                    if (m->renderer_names[i] && std::strstr(m->renderer_names[i], "OpenGL")) {
                        s.renderer_index = i;
                        break;
                    }
            }
        } else {
            s.renderer_index = s.renderer_index ? 1 : 0;
        }
        return;
    }
    if (m->renderer_id_count <= 0) {
        s.renderer_index = 0;
        s.renderer_id[0] = '\0';
        return;
    }
    for (int i = 0; i < m->renderer_id_count; ++i)
        if (m->renderer_ids[i] && std::strcmp(m->renderer_ids[i], s.renderer_id) == 0) {
            s.renderer_index = i;
            copy_text_bounded(s.renderer_id, 64, m->renderer_ids[i]);
            return;
        }
    s.renderer_index = 0;
    copy_text_bounded(s.renderer_id, 64, m->renderer_ids[0]);
}

const char* model_renderer_id(const LauncherModel* m) { return m ? m->settings.renderer_id : ""; }
const char* model_renderer_note(const LauncherModel* m) { return m ? m->renderer_note : nullptr; }

void model_set_vsync_mode(LauncherModel* m, int mode) {
    // Per model_vsync_mode_name, 1 is On, 2 Off and 3 Adaptive; other values are ignored.
    if (m && m->vsync_offered && mode >= 1 && mode <= 3) m->settings.vsync_mode = mode;
}

void model_toggle_vsync(LauncherModel* m) {
    // Toggling from Adaptive goes to Off, since only 2 counts as off here.
    if (m && m->vsync_offered) m->settings.vsync_mode = m->settings.vsync_mode == 2 ? 1 : 2;
}

void model_cycle_vsync_mode(LauncherModel* m) {
    static const int order[] = {1, 2, 3};
    // An unknown value goes to 2.
    if (m && m->vsync_offered) m->settings.vsync_mode = cycle(m->settings.vsync_mode, order, 3, 2);
}

const char* model_vsync_mode_name(const LauncherModel* m) {
    int v = m ? m->settings.vsync_mode : 1;
    return v == 2 ? "Off" : (v == 3 ? "Adaptive" : "On");
}

void model_cycle_supersampling(LauncherModel* m) {
    if (!m) return;
    int& v = m->settings.supersampling;
    // Steps 1, 2, 3, 4, then back to 1; zero or negative goes to 2.
    v = v <= 0 ? 2 : (v >= 4 ? 1 : v + 1);
}

const char* model_supersampling_text(const LauncherModel* m) {
    // Static buffer; values above 4 show as 4x and values of 1 or less as 1x.
    static char buf[8];
    int v = m ? m->settings.supersampling : 1;
    if (v <= 1) return "1x";
    std::snprintf(buf, sizeof buf, "%dx", v > 4 ? 4 : v);
    return buf;
}

void model_cycle_antialiasing(LauncherModel* m) {
    static const int order[] = {0, 2, 4, 8};
    // A value outside {0,2,4,8} cycles to 0, and until then it is named On.
    if (m) m->settings.antialiasing = cycle(m->settings.antialiasing, order, 4, 0);
}

const char* model_antialiasing_name(const LauncherModel* m) {
    switch (m ? m->settings.antialiasing : 0) {
        case 0: return "Off";
        case 2: return "2x";
        case 4: return "4x";
        case 8: return "8x";
        default: return "On";
    }
}

void model_toggle_texture_filter(LauncherModel* m) {
    if (m) m->settings.texture_filter = !m->settings.texture_filter;
}

const char* model_texture_filter_name(const LauncherModel* m) {
    return (m && m->settings.texture_filter) ? "Bilinear" : "Nearest";
}

void model_cycle_fmv_filter(LauncherModel* m) {
    static const int order[] = {1, 2, 3, 4};
    // Values outside 1..4 go to 1; the name reads Bicubic for 4 and for any unknown value.
    if (m && m->fmv_filter_offered) m->settings.fmv_filter = cycle(m->settings.fmv_filter, order, 4, 1);
}

const char* model_fmv_filter_name(const LauncherModel* m) {
    switch (m ? m->settings.fmv_filter : 4) {
        case 1: return "Nearest";
        case 2: return "Bilinear";
        case 3: return "Sharp";
        default: return "Bicubic";
    }
}

void model_set_shader_preset(LauncherModel* m, const char* path) {
    // A non-empty preset forces video_backend 2 and renderer index 1, taking the second id when
    // there is more than one and clearing the id otherwise. An empty path clears the preset and
    // leaves the renderer alone.
    if (!m || !m->shader_offered || !path_fits(path, sizeof m->settings.shader_preset, "shader preset")) return;
    copy_text_bounded(m->settings.shader_preset, sizeof m->settings.shader_preset, path ? path : "");
    if (m->settings.shader_preset[0]) {
        m->settings.video_backend = 2;
        m->settings.renderer_index = 1;
        if (m->renderer_ids && m->renderer_id_count > 1)
            copy_text_bounded(m->settings.renderer_id, 64, m->renderer_ids[1]);
        else
            m->settings.renderer_id[0] = '\0';
    }
}

void model_clear_shader_preset(LauncherModel* m) {
    if (m && m->shader_offered) m->settings.shader_preset[0] = '\0';
}

void model_toggle_perspective_textures(LauncherModel* m) {
    if (m) m->settings.perspective_textures = !m->settings.perspective_textures;
}

void model_toggle_extra_video_flag(LauncherModel* m) {
    if (m) m->settings.extra_video_flag = !m->settings.extra_video_flag;
}

bool model_extra_video_flag_effective(const LauncherModel* m) {
    // The flag counts only while supersampling is below 2, e.g. the flag on with 2x supersampling
    // reads false.
    return m && m->settings.extra_video_flag && m->settings.supersampling < 2;
}

void model_toggle_affine_smoothing(LauncherModel* m) {
    if (m && m->affine_smoothing_offered) m->settings.affine_smoothing = !m->settings.affine_smoothing;
}

void model_toggle_frame_blend(LauncherModel* m) {
    if (m && m->frame_blend_offered) m->settings.frame_blend = !m->settings.frame_blend;
}

void model_set_run_ahead(LauncherModel* m, int n) {
    if (m && m->run_ahead_offered) m->settings.run_ahead = clampi(n, 0, 4);
}

void model_cycle_screen_model(LauncherModel* m) {
    if (!m) return;
    // The count comes from the profile, else 4; the last entry and any negative or oversized value
    // wrap to 0.
    int count = (m->platform_profile && m->platform_profile->screen_model_count > 0)
                    ? m->platform_profile->screen_model_count
                    : 4;
    int v = m->settings.screen_model;
    m->settings.screen_model = (v < 0 || v >= count - 1) ? 0 : v + 1;
}

const char* model_screen_model_name(const LauncherModel* m) {
    static const char* const names[] = {"Raw", "CRT", "Composite", "Trinitron"};
    int v = m ? m->settings.screen_model : 0;
    if (m && m->platform_profile && m->platform_profile->screen_model_count > 0)
        return m->platform_profile->screen_models[clampi(v, 0, m->platform_profile->screen_model_count - 1)];
    return names[clampi(v, 0, 3)];
}

void model_toggle_scanlines(LauncherModel* m) {
    if (!m || !m->scanlines_offered) return;
    m->settings.scanlines = !m->settings.scanlines;
    // Turning scanlines on with strength 0 seeds 50, since the setter keeps strength in 1..100.
    if (m->settings.scanlines && m->settings.scanline_strength == 0) m->settings.scanline_strength = 50;
}

void model_set_scanline_strength(LauncherModel* m, int n) {
    if (m && m->scanlines_offered) m->settings.scanline_strength = clampi(n, 1, 100);
}

int model_scanline_strength(const LauncherModel* m) {
    int v = m ? m->settings.scanline_strength : 50;
    // Any stored value outside 1..100 reads as 50.
    return (v >= 1 && v <= 100) ? v : 50;
}

void model_toggle_frame_interpolation(LauncherModel* m) {
    if (m) m->settings.frame_interpolation = !m->settings.frame_interpolation;
}

void model_cycle_presentation_target(LauncherModel* m) {
    static const int order[] = {0, 90, 120, 144, 165, 240};
    // Unknown targets go to 90; 0 means follow the display refresh.
    if (m) m->settings.presentation_target = cycle(m->settings.presentation_target, order, 6, 90);
}

const char* model_presentation_target_text(const LauncherModel* m) {
    static char buf[16];
    int v = m ? m->settings.presentation_target : 0;
    if (v == 0) return "Display refresh";
    std::snprintf(buf, sizeof buf, "%d fps", v);
    return buf;
}

void model_toggle_skip_fmv(LauncherModel* m) {
    if (m) m->settings.skip_fmv = !m->settings.skip_fmv;
}

void model_toggle_extra_option_flag(LauncherModel* m) {
    if (m) m->settings.extra_option_flag = !m->settings.extra_option_flag;
}

// --- rewind, audio and language ----------------------------------------------

void model_toggle_rewind(LauncherModel* m) {
    if (m && m->rewind_offered) m->settings.rewind_enabled = !m->settings.rewind_enabled;
}

void model_cycle_rewind_buffer(LauncherModel* m) {
    // Unknown buffers jump to 100, while the text shows them as 50.
    if (m && m->rewind_offered) m->settings.rewind_buffer = cycle(m->settings.rewind_buffer, kRewindBuffers, 4, 100);
}

const char* model_rewind_buffer_text(const LauncherModel* m) {
    static char buf[16];
    int v = m ? m->settings.rewind_buffer : 50;
    if (!in_order(v, kRewindBuffers, 4)) v = 50;
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

void model_cycle_rewind_interval(LauncherModel* m) {
    // Unknown intervals jump to 30, while the text shows them as 15.
    if (m && m->rewind_offered)
        m->settings.rewind_interval = cycle(m->settings.rewind_interval, kRewindIntervals, 6, 30);
}

const char* model_rewind_interval_text(const LauncherModel* m) {
    static char buf[16];
    int v = m ? m->settings.rewind_interval : 15;
    if (!in_order(v, kRewindIntervals, 6)) v = 15;
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}

void model_cycle_sample_rate(LauncherModel* m) {
    static const int order[] = {32000, 44100, 48000, 32040};
    // Unknown rates go to 32000; the text prints the raw value even when it is not in the list.
    if (m) m->settings.sample_rate = cycle(m->settings.sample_rate, order, 4, 32000);
}

const char* model_sample_rate_text(const LauncherModel* m) {
    static char buf[24];
    std::snprintf(buf, sizeof buf, "%d Hz", m ? m->settings.sample_rate : 0);
    return buf;
}

void model_adjust_volume(LauncherModel* m, int step) {
    // Volume is kept in 0..100 whatever the step size.
    if (m) m->settings.volume = clampi(m->settings.volume + step, 0, 100);
}

void model_toggle_spu_high_quality(LauncherModel* m) {
    if (m) m->settings.spu_high_quality = !m->settings.spu_high_quality;
}

void model_cycle_language(LauncherModel* m) {
    if (!m || m->language_count <= 0) return;
    // A negative index counts as 0 before stepping, and the step wraps with the list length.
    int v = m->settings.language < 0 ? 0 : m->settings.language;
    m->settings.language = (v + 1) % m->language_count;
}

const char* model_language_name(const LauncherModel* m) {
    if (!m || m->language_count <= 0) return "";
    const char* s = m->languages[clampi(m->settings.language, 0, m->language_count - 1)];
    return s ? s : "";
}

void model_cycle_deadzone_pair(LauncherModel* m) {
    if (!m) return;
    // Steps both sticks together in 5% stages from the first stick's value, rounded down first: 23
    // becomes 25 and 50 wraps to 0, and the second stick is overwritten with the same value.
    int v = (clampi(m->settings.stick_deadzone[0], 0, 50) / 5) * 5 + 5;
    if (v >= 55) v = 0;
    m->settings.stick_deadzone[0] = m->settings.stick_deadzone[1] = v;
}

const char* model_deadzone_pair_text(const LauncherModel* m) {
    static char buf[16];
    // Shows only the first stick's value, clamped to 0..50.
    std::snprintf(buf, sizeof buf, "%d%%", clampi(m ? m->settings.stick_deadzone[0] : 0, 0, 50));
    return buf;
}
