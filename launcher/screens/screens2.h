// Settings pages and screens of the launcher's second half: the binding
// editor, the display, audio, hotkeys, input, identity and solar pages, the
// assist tools screen, the mods screens with their option widgets, and the
// network-play chat with the text rules for whatever a peer sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher_types.h"

// Registers screens 4 (mods) and 5 (assist tools) with the launcher frame.
void launcher_install_screens2();

// ---------------------------------------------------------------------------
// Binding editor.
void draw_controller_config(LauncherModel* model, const LauncherTheme& theme);
// Display text of a pad-side binding code into out (size bytes).
void input_code_text(BindingCode code, char* out, size_t size);
// The same, with the PlayStation "select + " chord prefix; out holds 112 bytes.
void shortcut_pad_text(const LauncherModel* model, BindingCode code, char* out);
bool controller_shortcuts_enabled(const LauncherModel* model);
// The SDL instance of a player's pad: its own id while that is connected,
// else the connected pad with its GUID when it uses a gamepad (a pad plugged
// back in comes back under a new id); its own id, or LAUNCHER_PAD_NONE when
// it has none, when neither is found.
int binding_player_pad(const LauncherModel* model, int player);
// Whether the pads a capture for the player listens to are idle: its own pad,
// or every connected pad when it has none.
bool binding_pads_idle(const LauncherModel* model, int player);
// Whether those pads hold nothing pressed since the last capture began
// (launcher_gamepad_settled): what that capture's answer left held is let go.
bool binding_pads_settled(const LauncherModel* model, int player);

// A wait for held pad input to be let go before a capture listens (Auto Map
// between slots, the PlayStation cell's "release button") never lasts for
// good: after this long the capture listens all the same, and what is still
// held is ignored until it is let go, as every capture ignores what was held
// when it began.
constexpr double PAD_RELEASE_WAIT_SECONDS = 2.0;
// Keeps such a wait's clock: *since is when it began, below 0 while none
// runs; a wait begins at now (again, should the clock have gone back). True
// once it has lasted PAD_RELEASE_WAIT_SECONDS.
bool pad_release_wait_over(double* since, double now);

// Auto map of the binding editor: -1 when idle. While auto_map_next is 0 or
// more, gamepad navigation of the interface stays off.
extern int32_t auto_map_next;
extern int32_t auto_map_player;

// One frame's decision of a running auto map, apart from drawing.
struct AutoMapInput {
    int32_t count;        // slots of the player
    bool escape;          // Escape pressed this frame
    bool capture_active;  // a capture still waits
    bool pad_side;        // the pad side is shown
    bool pad_connected;   // the player has a connected pad
    bool pad_idle;        // nothing pressed since the last capture began is held
    double now;           // the interface's clock, in seconds
};
enum AutoMapStep : int32_t { AUTO_MAP_WAIT = 0, AUTO_MAP_CAPTURE = 1, AUTO_MAP_STOP = 2 };
// Returns what to do; with AUTO_MAP_CAPTURE, *position is the capture-order
// position to capture and auto_map_next has moved past it.
AutoMapStep auto_map_advance(const AutoMapInput& in, int32_t* position);
void auto_map_stop();

// Dead-zone slider range: 50 until a value above 50 is held, then 100.
int deadzone_slider_max(int value);

// ---------------------------------------------------------------------------
// Display and audio pages.
void draw_display_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_audio_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_setting_label(const char* label, const LauncherTheme& theme, float control_width);
void draw_window_scale_row(LauncherModel* model, const LauncherTheme& theme);
void draw_fullscreen_row(LauncherModel* model, const LauncherTheme& theme);
void draw_run_ahead_row(LauncherModel* model, const LauncherTheme& theme);
void draw_aspect_ratio_row(LauncherModel* model, const LauncherTheme& theme);
void request_folder_picker(LauncherModel* model, const char* title, std::function<void(const char*)>&& on_result);
// Label of a window scale in the combo preview: "1x" below 2, "" above 6.
const char* window_scale_label(int value);
const char* fullscreen_mode_label(int value);

// ---------------------------------------------------------------------------
// Assist tools screen (screen 5).
void draw_assist_tools(LauncherModel* model, const LauncherTheme& theme);
// The offered hotkeys of the hotkeys page, as a bit mask of indexes 0..17.
uint32_t hotkeys_offered_mask(const LauncherModel* model);

// ---------------------------------------------------------------------------
// Runtime overlay: the runtime settings menu as a Dear ImGui window, for
// hosts that draw their frames with Dear ImGui. Draws nothing while closed.
void draw_runtime_overlay(RuntimeMenu* menu);
void draw_runtime_overlay_items(RuntimeMenu* menu, float row_h, float step_w, float step_gap, float step_h,
                                float editor_w, int palette, bool touch = false);
// The value text of a row ("On", a choice label, "Unavailable", ...).
void runtime_overlay_value_text(const RuntimeMenu* menu, const RuntimeMenuItem* item, char* out, size_t size);
// Palette of a platform id: 0 default, 1 ps*, 2 gba, 3 gbc, 4 gb*, 5 ge*, 6 nds, 7 n64, 8 nes.
int runtime_overlay_palette_index(const char* platform_id);

// ---------------------------------------------------------------------------
// Mods screens (screen 4).
void draw_mods_screen(LauncherModel* model, const LauncherTheme& theme);
void draw_mod_features(LauncherModel* model, const LauncherTheme& theme);
void draw_mod_packages(LauncherModel* model, const LauncherTheme& theme);
bool mod_feature_matches(const char* query, const ModFeatureInfo& feature);
bool mod_package_matches(const char* query, const ModPackageInfo& package);
void mods_set_all_features(LauncherModel* model, bool enabled);
// Feature list entry: the index in service order and the record.
struct ModFeatureEntry {
    int32_t index;
    ModFeatureInfo info;
};
// List order: group, then name, package id and id (byte order).
bool mod_feature_less(const ModFeatureEntry& a, const ModFeatureEntry& b);
// The features screen's list of one frame: the features in effect that match
// the search, sorted; `listed` counts the features in effect (matching or
// not) and `selected` is repaired to a listed feature.
struct ModFeatureList {
    std::vector<ModFeatureEntry> entries;
    int listed = 0;
    int first_listed = -1;
};
ModFeatureList mod_feature_list(const ModsService* service, const char* search, int32_t* selected);

// Result callbacks of the file dialogs; each does nothing for a null path.
void mods_install_picked_package(LauncherModel* model, ModsService* service, const char* path);
void mods_install_picked_feature_package(LauncherModel* model, ModsService* service, const char* path);
void mods_store_picked_file(LauncherModel* model, ModsService* service, const char* package_id,
                            const char* feature_id, const char* slot_id, const char* label, const char* path);
// The file-slot callback keeps its own copies of the ids and the label.
std::function<void(const char*)> bind_file_slot_result(LauncherModel* model, ModsService* service,
                                                       const char* package_id, const char* feature_id,
                                                       const char* slot_id, const char* label);
// The patterns of a slot's comma-separated extensions, empty pieces dropped.
std::vector<std::string> mod_slot_patterns(const char* extensions);
// The packages the service found but could not load (drawn above the views).
void draw_mod_load_failures(LauncherModel* model, const LauncherTheme& theme);

// Links of mod pages open only as http or https URLs, in the desktop's
// browser started without a shell. Returns true when a browser was started.
bool mod_link_allowed(const char* url);
bool mods_open_link(const char* url);
// Tests replace the program that opens links (null restores xdg-open).
void mods_link_opener_override(const char* program);

// The "by: " author line: plain pieces and links, in text order. A link
// piece is drawn as a link that opens its URL (http and https only).
struct ModAuthorPiece {
    const char* text;   // into the author text
    size_t length;
    int link;           // index into the links, -1 for plain text
};
// Splits author into pieces: each link name is found at its earliest place
// from the current position (the earlier link wins a tie). Returns the count.
int mod_author_pieces(const char* author, const ModAuthorLink* links, int link_count, ModAuthorPiece* out,
                      int capacity);
void draw_mod_author_line(const char* author, const ModAuthorLink* links, int link_count, const LauncherTheme& theme);
// A link label that opens its URL (http and https only) when clicked.
void draw_mod_link(const char* label, const char* url, const LauncherTheme& theme);

// Option editors shared by the mods screens, over plain records.
using ModChoiceFn = std::function<bool(int index, ModChoiceInfo* out)>;
bool draw_mod_bool_option(const ModOptionInfo& option, char* value, size_t size);
bool draw_mod_choice_option(const ModOptionInfo& option, const ModChoiceFn& choice, char* value, size_t size);
bool draw_mod_text_option(const ModOptionInfo& option, char* value, size_t size);
bool draw_mod_integer_option(const ModOptionInfo& option, char* value, size_t size);
// The editor of an option's type (0 on/off, 1 choice, 3 free text, else integer).
bool draw_mod_option_editor(const ModOptionInfo& option, const ModChoiceFn& choice, char* value, size_t size);
// A feature's option row: stores a committed value through set_feature_option.
void draw_mod_feature_option(LauncherModel* model, const ModFeatureInfo& feature, const ModOptionInfo& option);
// Ends every text of a record the mods service filled within its array.
void terminate_mod_record(ModFeatureInfo& feature);
void terminate_mod_record(ModOptionInfo& option);
// What the integer editor stores for a number: clamped to min..max, then
// moved down onto the step grid that starts at min.
int64_t mod_integer_commit_value(const ModOptionInfo& option, int64_t number);
// The number an option's text stands for (min when it is not a number).
int64_t mod_integer_parse(const ModOptionInfo& option);
// The choice preview: the label (or value) of the matching choice, else the value.
void mod_choice_preview(const ModOptionInfo& option, const ModChoiceFn& choice, const char* value, char* out,
                        size_t size);

// ---------------------------------------------------------------------------
// Text from peers (names, chat, lobby names, notes): bounded, control
// characters removed, never used as a format. Returns the bytes written.
size_t peer_text_clean(const char* in, char* out, size_t size, size_t max_bytes);
constexpr size_t PEER_NAME_MAX = 63;
constexpr size_t PEER_CHAT_MAX = 255;
