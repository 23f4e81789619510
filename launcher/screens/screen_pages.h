// The launcher's pages and the pieces they share: the settings-page registry
// and the home and settings tab layouts, small widgets and text helpers,
// paths beside the executable, the file dialog front end and the built-in
// file browser, media and BIOS pickers, shader presets, the game panel and
// disc verification, the set-up wizard with its job window, the save and
// Transfer Pak pages and the controller page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher_types.h"

// ---------------------------------------------------------------------------
// Settings-page registry.
using PageVisibleFn = bool (*)(LauncherModel* model);
using PageDrawFn = void (*)(LauncherModel* model, const LauncherTheme& theme);

struct SettingsPage {
    const char* id;
    int32_t tab;
    int32_t column;
    PageVisibleFn visible;   // null: always shown
    PageDrawFn draw;         // null while the page's module is not linked in
};

const SettingsPage* settings_page_table();
const SettingsPage* find_settings_page(const char* id);
bool settings_page_visible(const SettingsPage* row, LauncherModel* model);
const SettingsPage* find_page(const char* const* page_ids, const char* id, LauncherModel* model);
const char* launcher_backend_name();

bool save_page_visible(LauncherModel* model);
bool system_page_visible(LauncherModel* model);
bool solar_page_visible(LauncherModel* model);
bool identity_page_visible(LauncherModel* model);
bool tpak_page_visible(LauncherModel* model);

void draw_home_tab(LauncherModel* model, const LauncherTheme& theme, int ui_width);
void draw_settings_tab(LauncherModel* model, const LauncherTheme& theme);
// Screen 2: the controller-configuration page of the platform.
void draw_controller_config_screen(LauncherModel* model, const LauncherTheme& theme);

// Layout statics shared with the pages.
extern bool home_game_full_height;
extern bool home_save_in_column;
extern bool settings_two_columns;

// Pages of the second half of the screens (display, audio, hotkeys, input,
// solar, identity, binding editor). The registry refers to them weakly, so a
// build without them shows the other pages only.
void draw_video_page(LauncherModel* model, const LauncherTheme& theme);
void draw_audio_page(LauncherModel* model, const LauncherTheme& theme);
void draw_input_page(LauncherModel* model, const LauncherTheme& theme);
void draw_solar_page(LauncherModel* model, const LauncherTheme& theme);
void draw_hotkeys_page(LauncherModel* model, const LauncherTheme& theme);
void draw_identity_page(LauncherModel* model, const LauncherTheme& theme);
void draw_controller_config_page(LauncherModel* model, const LauncherTheme& theme);
bool input_page_visible(LauncherModel* model);
// Optional: extra modal windows of the other screens, drawn after ours.
void draw_screens_extra_modals(LauncherModel* model, const LauncherTheme& theme);
// Optional: whether the display or audio page has rows beyond the basic ones.
bool display_page_is_long(LauncherModel* model);
bool audio_page_is_long(LauncherModel* model);

// ---------------------------------------------------------------------------
// Widgets and text helpers.
void draw_section_heading(const char* text);
void ellipsize_text(const char* text, char* out, size_t out_size, float max_width);
void draw_shortcut_hint(LauncherModel* model, const LauncherTheme& theme);
const char* button_short_name(int button);
const char* player_display_name(LauncherModel* model);
void draw_verdict_badge(bool ok, const LauncherTheme& theme);
bool text_contains_nocase(const char* text, const char* needle);

// Emoji and flag text.
void prepare_emoji_text(const char* src, char* dst, size_t dst_size);
// The same for text going into a 16-bit text input: every cluster gets its
// code point, drawn or not, so the input keeps it.
void prepare_emoji_input_text(const char* src, char* dst, size_t dst_size);
void country_flag_text(const LauncherTheme& theme, const char* code);

// Paths beside the executable.
std::string exe_relative_path(const char* path);
// Tests replace SDL's base path; null restores it.
void exe_relative_base_override(const char* base);

// ---------------------------------------------------------------------------
// File dialogs.
enum FileDialogKind : int32_t { FILE_DIALOG_OPEN_FILE = 0, FILE_DIALOG_SAVE_FILE = 1, FILE_DIALOG_CHOOSE_FOLDER = 2 };

using FileResultFn = std::function<void(const char* path)>;

struct FileDialogRequest {
    int32_t kind = FILE_DIALOG_OPEN_FILE;
    std::string title;
    std::vector<std::string> patterns;
    std::string filter_label;
    std::string start_path;
    bool embedded = false;
    FileResultFn on_result;
};

void open_file_dialog(LauncherModel* model, FileDialogRequest&& request);
bool builtin_picker_forced();
extern bool desktop_picker_failed;
void request_file_picker(LauncherModel* model, const char* title, std::vector<std::string>&& patterns,
                         const char* filter_label, FileResultFn&& on_result);

// Desktop picker seam: tests put a fake in place of the launcher core's
// picker functions. Null restores them.
struct DesktopPickerOps {
    bool (*available)();
    int (*open_file)(const char* title, const char* const* patterns, int count, const char* filter_label, char* out,
                     size_t capacity);
    int (*save_file)(const char* title, const char* const* patterns, int count, const char* filter_label, char* out,
                     size_t capacity);
    int (*open_folder)(const char* title, char* out, size_t capacity);
};
void file_dialog_set_desktop_ops(const DesktopPickerOps* ops);

// Built-in browser.
struct BuiltinPickerState {
    bool open = false;
    bool embedded = false;
    bool focus_name = false;
    int32_t kind = FILE_DIALOG_OPEN_FILE;
    char title[96] = "Select file";
    char folder[1024] = {};
    char name[1024] = {};
    char message[256] = {};
    bool overwrite_armed = false;
    std::vector<std::string> patterns;
    std::string filter_label;
    FileResultFn on_result;
};

struct PickerEntry {
    std::string path;
    bool is_folder = false;
};

BuiltinPickerState& builtin_picker_state();
void open_builtin_picker(LauncherModel* model, FileDialogRequest&& request);
void draw_builtin_picker(const LauncherTheme& theme, bool in_popup);
void finish_builtin_picker(const char* path);
bool picker_matches_patterns(const std::string& entry_path);
bool picker_entry_less(const PickerEntry& a, const PickerEntry& b);
// The listing the browser shows for its current folder, kind and patterns;
// false when the folder cannot be opened.
bool picker_list_folder(std::vector<PickerEntry>* out);
// What the primary button does, as a pure step: fills `accepted` and returns
// true when the browser would accept; otherwise sets the state's message.
bool picker_try_accept(std::string* accepted);
// The modal host of the launcher frame for a browser that is not embedded.
void draw_builtin_picker_modal(const LauncherTheme& theme);

// ---------------------------------------------------------------------------
// Media and BIOS pickers, the system page.
FileDialogRequest make_media_request(LauncherModel* model, const char* title, const char* const* patterns, int count,
                                     const char* filter_label, bool embedded);
void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns, int count,
                        const char* filter_label, bool embedded);
void request_bios_picker(LauncherModel* model, const char* title, bool embedded);
FileResultFn on_media_chosen(LauncherModel* model);
FileResultFn on_bios_chosen(LauncherModel* model);
FileResultFn on_rom_patch_chosen(LauncherModel* model);
void draw_system_page(LauncherModel* model, const LauncherTheme& theme);
void draw_system_section(LauncherModel* model, const LauncherTheme& theme);

// Shader presets.
struct ShaderPreset {
    std::string label;
    std::string path;
};
const std::vector<ShaderPreset>& scan_shader_presets();
bool same_shader_file(const char* preset_path, const char* stored_path);
void draw_shader_row(LauncherModel* model, const LauncherTheme& theme);
// Tests point the preset folder elsewhere; null goes back to assets/shaders.
void shader_root_override(const char* path);
std::string shader_preset_label(const std::string& relative_path);
std::string shader_preset_value(const char* preset_path, const char* console_name);

// ---------------------------------------------------------------------------
// Game panel and disc verification.
void draw_game_page(LauncherModel* model, const LauncherTheme& theme);
void draw_game_panel(LauncherModel* model, const LauncherTheme& theme, bool fill);
float game_panel_art_height(LauncherModel* model, float available_height);
void draw_disc_verification(LauncherModel* model, const LauncherTheme& theme, float width);

// Set-up wizard and job window.
void draw_setup_wizard_modal(LauncherModel* model, const LauncherTheme& theme);
void open_job_progress_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_job_progress(LauncherModel* model, const LauncherTheme& theme);
// The job status cut to two wrapped lines at the given width.
std::string job_status_fit(const char* text, float wrap_width);
bool job_status_is_warning(const char* text);
// The progress bar's value: the reported fraction, else the spinner phase.
float job_bar_fraction(const LauncherModel* model);
// Why the wizard's confirm button is disabled ("" when no reason is shown).
const char* wizard_confirm_reason(const LauncherModel* model);

// Save pages, Transfer Pak page.
void draw_save_page(LauncherModel* model, const LauncherTheme& theme);
void draw_save_row(LauncherModel* model, const LauncherTheme& theme);
void draw_memcard_slot(LauncherModel* model, const LauncherTheme& theme, int slot);
void draw_tpak_page(LauncherModel* model, const LauncherTheme& theme);
void pak_body_transfer(LauncherModel* model, const LauncherTheme& theme, int port);
// "name…" cut by whole bytes to fit a width; "…" alone when nothing fits.
std::string fit_name_tail_cut(const char* name, float max_width);

// Controller page.
void draw_controller_page(LauncherModel* model, const LauncherTheme& theme);
void draw_player_card(LauncherModel* model, const LauncherTheme& theme, int player, float width);
// "PLAYER n"; on the first card with network play "PLAYER n / NETPLAY" with
// the local player's seat (static buffer, valid until the next call).
const char* player_card_heading(const LauncherModel* model, int player);
void draw_input_source_items(LauncherModel* model, int player);
void draw_pak_kind_combo(LauncherModel* model, int port, float width);

struct InputSourceEntry {
    char guid[40];
    char name[64];
    int32_t instance;   // LAUNCHER_PAD_NONE when not connected
    bool connected;
};
// The gamepad part of the input-source list of a player (non-"nes").
int input_source_gamepads(LauncherModel* model, int player, InputSourceEntry* out, int capacity);

// Creates the screens' process-wide records (browser state, preset list).
void init_screen_statics();
// Installs the pages into the launcher frame (screens 0-2 and the modal hook).
void launcher_install_pages();
