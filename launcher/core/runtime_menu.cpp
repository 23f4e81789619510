/*
 * Runs a settings menu whose data lives with the host: every value is read and written through the
 * callbacks in a copied RuntimeMenuConfig. kui_menu_create groups items into sections in the order
 * each section first appears, and the menu keeps its place in a few fields: open, in_section,
 * section_cursor, item_cursor, editing_text and the toast. kui_menu_input turns press codes into
 * cursor moves. Inside a section it calls kui_menu_adjust, which reads the value through get,
 * computes the next one, writes it through set and shows a toast with the result.
 * kui_menu_build_catalogue fills items from a fixed row table filtered by a feature bit mask, adds
 * the app's own items, and gives its arrays to the menu for kui_menu_destroy to free.
 */
#include "runtime_menu.h"

#include <cstdlib>
#include <cstring>

namespace {

// An item with a null or empty section goes into "Settings"; grouping, counting and lookup all use
// this same rule, so they agree.
const char* section_of(const RuntimeMenuItem& item) {
    return (item.section && item.section[0]) ? item.section : "Settings";
}

// Text that is too long is cut to fit the field, and the last byte is always set to the
// terminator.
void set_toast(RuntimeMenu* m, const char* text, int frames) {
    std::strncpy(m->toast_text, text, sizeof m->toast_text - 1);
    m->toast_text[sizeof m->toast_text - 1] = '\0';
    m->toast_frames = frames;
}

// A change was made: the host keeps it, and the toast says whether it could.
void report_change(RuntimeMenu* m) {
    // With no changed callback the change counts as kept; otherwise the callback's return picks
    // "Saved" or "Save failed".
    const bool kept = !m->config.changed || m->config.changed(m->config.user);
    set_toast(m, kept ? "Saved" : "Save failed", 90);
}

const RuntimeMenuItem* selected_item(const RuntimeMenu* m) {
    return kui_menu_section_item(m, m->section_cursor, m->item_cursor);
}

// Moves with wraparound: with count 3, up from 0 gives 2 and down from 2 gives 0. A cursor past
// the end snaps to the last entry when moving up. An empty list always yields 0.
uint64_t move_cursor(uint64_t cursor, uint64_t count, int delta) {
    if (count == 0) return 0;
    if (delta < 0) return cursor == 0 ? count - 1 : (cursor > count ? count - 1 : cursor - 1);
    return cursor + 1 >= count ? 0 : cursor + 1;
}

}  // namespace

RuntimeMenu* kui_menu_create(const RuntimeMenuConfig* config) {
    // A null config, a null item array or a zero item count gives no menu.
    if (!config || !config->items || config->item_count == 0) return nullptr;
    RuntimeMenu* m = static_cast<RuntimeMenu*>(std::calloc(1, sizeof(RuntimeMenu)));
    if (!m) return nullptr;
    // The config is copied by value, but its items array is not copied, so the caller's items must
    // stay valid for the menu's whole life.
    m->config = *config;
    // Sized by item count, because each item can add at most one new section.
    m->sections = static_cast<const char**>(std::calloc(config->item_count, sizeof(const char*)));
    if (!m->sections) {
        std::free(m);
        return nullptr;
    }
    for (uint64_t i = 0; i < config->item_count; ++i) {
        const char* name = section_of(config->items[i]);
        bool seen = false;
        // A linear search keeps sections in first-appearance order: items in Display, Audio,
        // Display give the sections Display, Audio.
        for (uint64_t s = 0; s < m->section_count && !seen; ++s) seen = std::strcmp(m->sections[s], name) == 0;
        if (!seen) m->sections[m->section_count++] = name;
    }
    // The default backdrop is 150/255, about 0.59 opacity.
    m->backdrop_opacity = 150.0f / 255.0f;
    m->panel_opacity = 1.0f;
    return m;
}

void kui_menu_destroy(RuntimeMenu* m) {
    if (!m) return;
    // If the menu is destroyed while open, the host still gets its close notification.
    if (m->open && m->config.open_changed) m->config.open_changed(m->config.user, 0);
    std::free(m->sections);
    // These are null unless the catalogue builder set them, and free of null does nothing.
    std::free(m->owned_items);
    std::free(m->owned_choice_labels);
    std::free(m->owned_choice_values);
    std::free(m);
}

int kui_menu_is_open(const RuntimeMenu* m) { return m && m->open ? 1 : 0; }

void kui_menu_open(RuntimeMenu* m) {
    if (!m) return;
    // Opening resets the item cursor and returns to the section list but keeps section_cursor.
    // open_changed fires only when the menu goes from closed to open.
    m->item_cursor = 0;
    m->in_section = 0;
    if (!m->open) {
        m->open = 1;
        if (m->config.open_changed) m->config.open_changed(m->config.user, 1);
    }
}

void kui_menu_close(RuntimeMenu* m) {
    if (!m) return;
    // Text editing ends even when the menu is already closed.
    m->editing_text = 0;
    if (m->open) {
        m->open = 0;
        m->in_section = 0;
        if (m->config.open_changed) m->config.open_changed(m->config.user, 0);
    }
}

int kui_menu_item_visible(const RuntimeMenu* m, const RuntimeMenuItem* item) {
    if (!m || !item) return 0;
    // With no visible callback, every item is shown.
    if (!m->config.visible) return 1;
    return m->config.visible(m->config.user, item) ? 1 : 0;
}

int kui_menu_item_value(const RuntimeMenu* m, const RuntimeMenuItem* item, int32_t* out) {
    if (!m || !item || !out || !m->config.get) return 0;
    return m->config.get(m->config.user, item, out) ? 1 : 0;
}

void kui_menu_item_text(const RuntimeMenu* m, const RuntimeMenuItem* item, char* buf, size_t cap) {
    if (!buf || cap == 0) return;
    buf[0] = '\0';
    if (m && item && m->config.get_text) {
        // If the callback fails, the buffer is emptied. In every case the last byte is forced to
        // the terminator.
        if (!m->config.get_text(m->config.user, item, buf, cap)) buf[0] = '\0';
    }
    buf[cap - 1] = '\0';
}

int kui_menu_set_item_text(RuntimeMenu* m, const RuntimeMenuItem* item, const char* text) {
    if (!m || !item || !text || !m->config.set_text) return 0;
    // The toast appears only after set_text accepts the text.
    if (!m->config.set_text(m->config.user, item, text)) return 0;
    report_change(m);
    return 1;
}

// An edit counts only while the menu is open.
int kui_menu_is_editing_text(const RuntimeMenu* m) { return m && m->open && m->editing_text ? 1 : 0; }

uint64_t kui_menu_section_size(const RuntimeMenu* m, uint64_t section) {
    if (!m || section >= m->section_count) return 0;
    uint64_t n = 0;
    // Counts by scanning all items again, so each call costs one pass over the item list.
    for (uint64_t i = 0; i < m->config.item_count; ++i)
        if (std::strcmp(section_of(m->config.items[i]), m->sections[section]) == 0) ++n;
    return n;
}

const RuntimeMenuItem* kui_menu_section_item(const RuntimeMenu* m, uint64_t section, uint64_t n) {
    if (!m || section >= m->section_count) return nullptr;
    for (uint64_t i = 0; i < m->config.item_count; ++i)
        if (std::strcmp(section_of(m->config.items[i]), m->sections[section]) == 0) {
            // Returns the nth item of the section in original item order, or null when n runs past
            // the section's end.
            if (n == 0) return &m->config.items[i];
            --n;
        }
    return nullptr;
}

void kui_menu_enter_section(RuntimeMenu* m, uint64_t section) {
    // A section index out of range is ignored.
    if (!m || section >= m->section_count) return;
    m->section_cursor = section;
    m->item_cursor = 0;
    m->in_section = 1;
}

void kui_menu_leave_section(RuntimeMenu* m) {
    if (!m) return;
    m->in_section = 0;
    m->item_cursor = 0;
}

void kui_menu_show_toast(RuntimeMenu* m, const char* text) {
    if (!m) return;
    std::strncpy(m->toast_text, text ? text : "", sizeof m->toast_text - 1);
    m->toast_text[sizeof m->toast_text - 1] = '\0';
    // Host toasts last 180 frames; empty text gives 0 frames, so no toast shows.
    m->toast_frames = m->toast_text[0] ? 180 : 0;
}

void kui_menu_set_opacity(RuntimeMenu* m, float backdrop, float panel) {
    if (!m) return;
    // Clamps to 0..1, so 1.4 becomes 1 and -0.2 becomes 0.
    auto clamp01 = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    m->backdrop_opacity = clamp01(backdrop);
    m->panel_opacity = clamp01(panel);
}

void kui_menu_adjust(RuntimeMenu* m, int direction, int accept, int repeat) {
    if (!m) return;
    const RuntimeMenuItem* item = selected_item(m);
    if (!item) return;
    // A hidden item cannot be changed, even if the cursor rests on it.
    if (m->config.visible && !m->config.visible(m->config.user, item)) return;
    if (item->type == KUI_ITEM_ACTION) {
        // An action runs only on a fresh accept, not on a held repeat. "Done" appears only when
        // the callback returns true.
        if (accept && !repeat && m->config.action && m->config.action(m->config.user, item)) set_toast(m, "Done", 90);
        return;
    }
    if (item->type == KUI_ITEM_TEXT) {
        // A text item reacts only to a fresh accept: it loads the current text into edit_buffer
        // and starts editing. Left and right do nothing.
        if (!accept || repeat) return;
        m->edit_buffer[0] = '\0';
        if (m->config.get_text && !m->config.get_text(m->config.user, item, m->edit_buffer, sizeof m->edit_buffer))
            m->edit_buffer[0] = '\0';
        m->edit_buffer[sizeof m->edit_buffer - 1] = '\0';
        m->editing_text = 1;
        return;
    }
    // Every other item type needs both get and set; if get fails, nothing changes.
    if (!m->config.set || !m->config.get) return;
    int32_t current = 0;
    if (!m->config.get(m->config.user, item, &current)) return;
    int32_t next;
    // A direction of 0 counts as +1.
    int dir = direction < 0 ? -1 : 1;
    if (item->type == KUI_ITEM_BOOL) {
        // A bool flips on any fresh press in either direction, and any nonzero value becomes 0.
        if (repeat) return;
        next = current == 0 ? 1 : 0;
    } else if (item->type == KUI_ITEM_CHOICE) {
        // The choice count comes from choice_count, or else from the range: min 0 and max 2 give
        // 3.
        int64_t count = item->choice_count ? int64_t(item->choice_count) : int64_t(item->max) - item->min + 1;
        if (count < 1) return;
        if (item->choice_values) {
            int64_t idx = 0;
            for (int64_t i = 0; i < count; ++i)
                if (item->choice_values[i] == current) {
                    idx = i;
                    break;
                }
            // The double modulo keeps negative steps in range: idx 0, dir -1, count 3 gives ((-1 %
            // 3) + 3) % 3 = 2. If current is not among the values, the step starts from index 0.
            idx = ((idx + dir) % count + count) % count;
            next = item->choice_values[idx];
        } else {
            int64_t pos = int64_t(current) - item->min;
            // Wraps within min..max: current 2, min 0, count 3, dir +1 gives (2 + 3 + 1) % 3 = 0.
            next = int32_t(item->min + ((pos + count + dir) % count));
        }
    } else {
        // A step below 1 is treated as 1. Ranges clamp and do not wrap: volume 97 with step 5
        // gives 102, which is held at 100.
        int64_t step = item->step < 1 ? 1 : item->step;
        int64_t v = int64_t(current) + dir * step;
        if (v < item->min) v = item->min;
        if (v > item->max) v = item->max;
        next = int32_t(v);
    }
    // An unchanged value, such as pressing right at max, calls no set and shows no toast.
    if (next == current) return;
    if (m->config.set(m->config.user, item, next, current)) report_change(m);
}

int kui_menu_input(RuntimeMenu* m, int code, int pressed, int repeat) {
    if (!m) return 0;
    if (!m->open) {
        // A closed menu takes only a fresh Menu press; it returns 0 for everything else so the
        // host can handle that input.
        if (code == KUI_INPUT_MENU && pressed && !repeat) {
            kui_menu_open(m);
            return 1;
        }
        return 0;
    }
    // While open, every input is reported as consumed, even releases and codes outside 0..6, so
    // none reaches the game.
    if (!pressed || code < 0 || code > 6) return 1;
    if (!m->in_section) {
        switch (code) {
            case KUI_INPUT_MENU:
            case KUI_INPUT_BACK:
                if (!repeat) kui_menu_close(m);
                break;
            case KUI_INPUT_UP:
                m->section_cursor = move_cursor(m->section_cursor, m->section_count, -1);
                break;
            case KUI_INPUT_DOWN:
                m->section_cursor = move_cursor(m->section_cursor, m->section_count, +1);
                break;
            case KUI_INPUT_ACCEPT:
                // The bounds check stops entry into a section when no valid section is selected.
                if (!repeat && m->section_cursor < m->section_count) {
                    m->item_cursor = 0;
                    m->in_section = 1;
                }
                break;
            default:
                break;
        }
        return 1;
    }
    // The section size is found once per input and bounds the item cursor's wraparound.
    uint64_t count = kui_menu_section_size(m, m->section_cursor);
    switch (code) {
        case KUI_INPUT_MENU:
            if (!repeat) kui_menu_close(m);
            break;
        case KUI_INPUT_BACK:
            // Back goes from a section to the section list, while Menu closes the whole menu.
            if (!repeat) {
                m->in_section = 0;
                m->item_cursor = 0;
            }
            break;
        case KUI_INPUT_UP:
            m->item_cursor = move_cursor(m->item_cursor, count, -1);
            break;
        case KUI_INPUT_DOWN:
            m->item_cursor = move_cursor(m->item_cursor, count, +1);
            break;
        case KUI_INPUT_LEFT:
            // Left and right pass accept as 0, so action and text items ignore them.
            kui_menu_adjust(m, -1, 0, repeat);
            break;
        case KUI_INPUT_RIGHT:
            kui_menu_adjust(m, +1, 0, repeat);
            break;
        case KUI_INPUT_ACCEPT:
            kui_menu_adjust(m, +1, 1, repeat);
            break;
    }
    return 1;
}

// --- catalogue ----------------------------------------------------------------

namespace {

// bit is the item's position in the request's feature mask. A max of -1 or -2 is a sentinel that
// kui_menu_build_catalogue replaces with a limit from the request.
struct CatalogueRow {
    int bit;
    const char* id;
    const char* section;
    const char* label;
    const char* help;
    uint32_t type;
    int32_t min, max, step;
    const char* const* choices;
    uint64_t choice_count;
};

// Each label table's length matches the choice_count given in the rows that use it.
const char* const kFullscreen[] = {"Windowed", "Borderless", "Exclusive"};
const char* const kTexture[] = {"Nearest", "Linear"};
const char* const kFmv[] = {"Nearest", "Bilinear", "Sharp", "Bicubic"};

// Row order sets item order, and so section order, not bit order: bit 16 sits among the Graphics
// rows. The view-mode row (bit 2) has no labels here; the builder supplies them.
const CatalogueRow kRows[] = {
    {0, "display.fullscreen", "Display", "Fullscreen", "Choose windowed or fullscreen output.", KUI_ITEM_CHOICE, 0, 2, 1, kFullscreen, 3},
    {1, "display.window_scale", "Display", "Window scale", "Resize the window in native-size steps.", KUI_ITEM_RANGE, 1, -1, 1, nullptr, 0},
    {2, "display.view_mode", "Display", "View mode", "Native, fixed widescreen, or live window aspect.", KUI_ITEM_CHOICE, 0, 2, 1, nullptr, 0},
    {3, "display.widescreen_hud", "Display", "Edge HUD", "Anchor status groups to widescreen edges.", KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0},
    {4, "graphics.integer_scale", "Graphics", "Integer scaling", "Snap output to whole native-pixel multiples.", KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0},
    {5, "graphics.linear_filter", "Graphics", "Linear filter", "Smooth the final game image.", KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0},
    {6, "graphics.texture_filter", "Graphics", "Texture filtering", "Choose nearest or linear sampling.", KUI_ITEM_CHOICE, 0, 1, 1, kTexture, 2},
    {16, "graphics.fmv_filter", "Graphics", "FMV filtering", "Choose how full-motion video is scaled up.", KUI_ITEM_CHOICE, 0, 3, 1, kFmv, 4},
    {7, "graphics.resolution_scale", "Graphics", "Resolution scale", "Set the internal rendering resolution.", KUI_ITEM_RANGE, 1, -2, 1, nullptr, 0},
    {8, "graphics.color_correction", "Graphics", "Color correction", "Use display-aware handheld color correction.", KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0},
    {9, "graphics.lcd_ghosting", "Graphics", "LCD ghosting", "Simulate the original LCD response.", KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0},
    {10, "audio.enabled", "Audio", "Audio", "Enable or mute game audio output.", KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0},
    {11, "audio.volume", "Audio", "Volume", "Set the in-game mixer volume.", KUI_ITEM_RANGE, 0, 100, 5, nullptr, 0},
    {12, "system.resume", "System", "Resume game", "Close settings and return to the game.", KUI_ITEM_ACTION, 0, 0, 0, nullptr, 0},
    {13, "system.save_state", "System", "Save state", "Save the current state.", KUI_ITEM_ACTION, 0, 0, 0, nullptr, 0},
    {14, "system.load_state", "System", "Load state", "Load the current state slot.", KUI_ITEM_ACTION, 0, 0, 0, nullptr, 0},
    {15, "system.reset", "System", "Reset game", "Reset the emulated machine.", KUI_ITEM_ACTION, 0, 0, 0, nullptr, 0},
};

}  // namespace

RuntimeMenu* kui_menu_build_catalogue(const RuntimeMenuCatalogue* req) {
    if (!req) return nullptr;
    // The number of set feature bits plus the app items is an upper bound on the items placed.
    uint64_t total = uint64_t(__builtin_popcountll(req->features)) + req->app_item_count;
    if (total == 0) return nullptr;
    RuntimeMenuItem* items = static_cast<RuntimeMenuItem*>(std::calloc(total, sizeof(RuntimeMenuItem)));
    if (!items) return nullptr;
    const char** labels = nullptr;
    int32_t* values = nullptr;
    uint64_t view_count = 0;
    // Native is always offered; view_modes bit 2 adds fixed (value 1) and bit 4 adds adaptive
    // (value 2). For example, view_modes 6 gives three entries with values 0, 1, 2, and view_modes
    // 0 gives Native alone.
    if (req->features & (1ull << 2)) {
        labels = static_cast<const char**>(std::calloc(3, sizeof(const char*)));
        values = static_cast<int32_t*>(std::calloc(3, sizeof(int32_t)));
        if (!labels || !values) {
            std::free(items);
            std::free(labels);
            std::free(values);
            return nullptr;
        }
        labels[view_count] = req->native_label ? req->native_label : "Native";
        values[view_count++] = 0;
        if (req->view_modes & 2) {
            labels[view_count] = req->fixed_label ? req->fixed_label : "16:9 fixed";
            values[view_count++] = 1;
        }
        if (req->view_modes & 4) {
            labels[view_count] = req->adaptive_label ? req->adaptive_label : "Adaptive";
            values[view_count++] = 2;
        }
    }
    uint64_t placed = 0;
    // placed counts only the rows whose feature bit is set, in table order.
    for (const CatalogueRow& row : kRows) {
        if (!(req->features & (1ull << row.bit))) continue;
        RuntimeMenuItem& it = items[placed++];
        it.id = row.id;
        it.section = row.section;
        it.label = row.label;
        it.help = row.help;
        it.type = row.type;
        it.min = row.min;
        it.max = row.max;
        it.step = row.step;
        it.choice_labels = row.choices;
        it.choice_count = row.choice_count;
        // Sentinel maxima fall back to 8 when the request gives no positive limit.
        if (row.max == -1) it.max = req->window_scale_max > 0 ? req->window_scale_max : 8;
        if (row.max == -2) it.max = req->resolution_scale_max > 0 ? req->resolution_scale_max : 8;
        if (row.bit == 2) {
            it.choice_labels = labels;
            it.choice_values = values;
            it.choice_count = view_count;
        }
    }
    if (req->app_item_count && req->app_items)
        for (uint64_t i = 0; i < req->app_item_count; ++i) items[placed++] = req->app_items[i];
    // base supplies the callbacks and the user pointer; only the item list is replaced.
    RuntimeMenuConfig cfg = req->base;
    cfg.items = items;
    cfg.item_count = placed;
    RuntimeMenu* m = kui_menu_create(&cfg);
    // Creation also fails when no item was placed, for example when no set feature bit matches a
    // row and there are no app items; the arrays are freed here in that case.
    if (!m) {
        std::free(items);
        std::free(labels);
        std::free(values);
        return nullptr;
    }
    // Ownership passes only after creation succeeds; from here on kui_menu_destroy frees these
    // arrays.
    m->owned_items = items;
    m->owned_choice_labels = labels;
    m->owned_choice_values = values;
    return m;
}
