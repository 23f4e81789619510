// Records shared by the launcher core, its screens, the binding store and the
// session host: the host's editable settings and fixed description, the
// launcher's central model, the platform window record, profiles, themes,
// the mods service table and the runtime settings menu.
//
// Field names follow the operations that own them; screens read and write
// the model only through the operations in launcher_model.h.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Window;

// One binding value (key side: SDL scancode, 513-517 mouse buttons; pad side:
// 1-99 button + 1, 100-999 axis, 1000+ chord). 0 is unbound.
using BindingCode = int32_t;

constexpr int LAUNCHER_MAX_PLAYERS = 8;
constexpr int LAUNCHER_BINDING_SLOTS = 24;
constexpr int LAUNCHER_PATH_CAP = 512;
constexpr int LAUNCHER_MAX_SHORTCUTS = 8;
constexpr int LAUNCHER_MAX_DISCS = 8;
constexpr int LAUNCHER_HOTKEY_COUNT = 18;
constexpr int LAUNCHER_CAMERA_KEYS = 12;
constexpr int LAUNCHER_NETPLAY_REQUEST_BYTES = 240;

// ---------------------------------------------------------------------------
// Settings the launcher edits and hands back to the host whole.
struct LauncherSettings {
    int32_t video_backend;
    int32_t window_scale;        // 1..6
    int32_t fullscreen_mode;     // 0 off, 1 borderless, 2 exclusive
    int32_t ignore_aspect_ratio;
    int32_t linear_filter;
    int32_t sharp_fractional;
    int32_t fixed_16_9;
    int32_t adaptive_aspect;
    int32_t aspect_index;
    int32_t widescreen_cells;    // 0 (= 8) or 1..16
    int32_t window_width;
    int32_t screen_layout;
    int32_t renderer_index;
    char renderer_id[64];
    int32_t supersampling;
    int32_t antialiasing;
    int32_t texture_filter;
    int32_t fmv_filter;
    char shader_preset[512];
    int32_t perspective_textures;
    int32_t affine_smoothing;
    int32_t frame_blend;
    int32_t frame_interpolation;
    int32_t spu_high_quality;
    int32_t skip_fmv;
    int32_t extra_video_flag;
    int32_t extra_option_flag;
    int32_t run_ahead;
    int32_t screen_model;
    int32_t scanlines;
    int32_t scanline_strength;
    int32_t presentation_target;
    int32_t vsync_mode;
    int32_t rewind_enabled;
    int32_t rewind_buffer;
    int32_t rewind_interval;
    int32_t audio_enabled;
    int32_t sample_rate;
    int32_t volume;
    int32_t language;
    int32_t skip_launcher;
    int32_t disc_number;
    int32_t fast_forward_speed;
    int32_t assist_tools_enabled;   // the host's assist-tools mode
    // Per player.
    int32_t device[LAUNCHER_MAX_PLAYERS];          // 0 none, 1 keyboard, 2 gamepad
    int32_t pad_type[LAUNCHER_MAX_PLAYERS];
    int32_t stick_deadzone[LAUNCHER_MAX_PLAYERS];  // 0..100
    char pad_guid[LAUNCHER_MAX_PLAYERS][40];
    int32_t pad_number[LAUNCHER_MAX_PLAYERS];      // pad index + 1, 0 none
    BindingCode key_bindings[LAUNCHER_MAX_PLAYERS][LAUNCHER_BINDING_SLOTS];
    BindingCode pad_bindings[LAUNCHER_MAX_PLAYERS][LAUNCHER_BINDING_SLOTS];
    char player_name[64];
    char online_name[64];   // name shown online on consoles that have one; "" = console default
    int32_t mouse_enabled;
    float mouse_sensitivity;
    int32_t mouse_invert_x;
    int32_t mouse_invert_y;
    int32_t mouse_buttons[3];
    float gyro_sensitivity;
    BindingCode shortcut_keys[LAUNCHER_MAX_SHORTCUTS];
    BindingCode shortcut_pads[LAUNCHER_MAX_SHORTCUTS];
    char memcard_paths[2][512];
    int32_t memcard_enabled[2];
    int32_t multitap;
    int32_t multitap_analog;
    int32_t virtual_stylus;
    char tpak_rom_paths[4][512];
    char tpak_save_paths[4][512];
    int32_t tpak_state[4];                         // 1 pak, 0 automatic, -1 none
    char audio_device[128];
    int32_t msu1_music;
    char msu1_folder[512];
    char solar_postal_code[16];
    char solar_country[8];
    int32_t solar_fixed;
    int32_t solar_level;
    int32_t solar_full_sun;
    int32_t integer_scale;
    int32_t hd_textures;
    char hd_pack_folder[512];
    char bios_path[512];
    int32_t patch_enabled;
    char patch_path[512];
    char patched_source_path[512];
    char patched_sha1[41];
    char patched_crc32[9];
    uint8_t netplay_request[LAUNCHER_NETPLAY_REQUEST_BYTES];
    int32_t netplay_view;
};

// ---------------------------------------------------------------------------
// Mods service: a host table; every slot may be null, user_data goes first.
// Records an operation fills are zero-filled by the caller first.
struct ModAuthorLink {
    char name[64];    // a text that occurs inside the author text
    char url[256];
};

struct ModChoiceInfo {
    char value[128];
    char label[128];
};

struct ModOptionInfo {
    char id[96];
    char label[128];
    char description[512];   // the option's tooltip
    char section[96];
    char value[128];         // current value as text
    char default_value[128];
    int32_t type;            // 0 on/off ("true"/"false"), 1 choice, 2 integer, 3 free text
    int64_t min, max, step;  // integer options
    int32_t choice_count;
    int32_t read_only;
};

struct ModVersionInfo {
    char version[32];
    int32_t current;   // the version in use
};

// One file or folder a feature asks for.
struct ModFileSlot {
    char id[96];
    char label[128];
    char description[512];
    char path[1024];          // empty when nothing is chosen
    char display[256];        // describes the slot's state
    char extensions[128];     // comma-separated file-name patterns
    char filter_label[128];
    int32_t required;
    int32_t valid;
    char kind[64];            // "folder" or "directory" asks for a folder
};

struct ModValidationIssue {
    int32_t severity;         // 2 = warning
    char resource[192];
    char message[512];
    char related[2][96];
};

// A package that was found but could not be loaded.
struct ModLoadFailure {
    char name[128];
    char error[512];
};

struct ModPackageInfo {
    char id[96];
    char version[32];
    char name[128];
    char author[96];
    ModAuthorLink author_links[8];
    int32_t author_link_count;
    char description[512];
    char license[64];
    char link_label[128];     // empty stands for "Project page"
    char link_url[256];       // empty: no link
    char status[256];
    int32_t enabled;
    int32_t option_count;
    int32_t removable;
    int32_t warning;          // show status under the list row
};

// The record starts with its id, so a pointer to it also reads as the id text.
struct ModFeatureInfo {
    char id[96];
    char package_id[96];
    char package_version[32];
    char package_name[128];
    char name[128];
    char author[96];
    ModAuthorLink author_links[8];
    int32_t author_link_count;
    char description[512];
    char link_label[128];
    char link_url[256];
    char group[96];           // empty is listed under "General"
    char status[256];
    int32_t enabled;
    int32_t option_count;
    int32_t warning;
    int32_t camera_controls;  // the feature adds 3D camera input
    int32_t optional;         // held off while the service's lock is set
    int32_t stability;        // 0 stable, 1 experimental, 2 developer
};

struct ModsService {
    void* user_data;
    int (*package_count)(void* user);
    int (*get_package)(void* user, int index, ModPackageInfo* out);
    int (*get_package_option)(void* user, const char* package_id, int index, ModOptionInfo* out);
    int (*get_package_option_choice)(void* user, const char* package_id, const ModOptionInfo* option, int index,
                                     ModChoiceInfo* out);
    int (*package_version_count)(void* user, const char* package_id);
    int (*get_package_version)(void* user, const char* package_id, int index, ModVersionInfo* out);
    int (*install_package)(void* user, const char* path);
    int (*remove_package)(void* user, const char* package_id, const char* version);
    int (*set_package_enabled)(void* user, const char* package_id, int enabled);
    int (*select_package_version)(void* user, const char* package_id, const char* version);
    int (*set_package_option)(void* user, const char* package_id, const ModOptionInfo* option, const char* value);
    int (*apply)(void* user, const char* launch_path);   // non-zero: go on with Play
    const char* (*last_error)(void* user);
    int (*feature_count)(void* user);
    int (*get_feature)(void* user, int index, ModFeatureInfo* out);
    int (*get_feature_option)(void* user, const char* package_id, const ModFeatureInfo* feature, int index,
                              ModOptionInfo* out);
    int (*get_feature_option_choice)(void* user, const char* package_id, const ModFeatureInfo* feature,
                                     const ModOptionInfo* option, int index, ModChoiceInfo* out);
    int (*set_feature_enabled)(void* user, const char* package_id, const char* feature_id, int enabled);
    int (*set_feature_option)(void* user, const char* package_id, const ModFeatureInfo* feature,
                              const ModOptionInfo* option, const char* value);
    int (*validation_issue_count)(void* user, const char* package_id, const ModFeatureInfo* feature);
    int (*get_validation_issue)(void* user, const char* package_id, const ModFeatureInfo* feature, int index,
                                ModValidationIssue* out);
    const char* package_extension;
    const char* package_filter_label;
    int (*apply_lobby_mods)(void* user, const char* media_path);
    int (*file_slot_count)(void* user, const char* package_id, const ModFeatureInfo* feature);
    int (*get_file_slot)(void* user, const char* package_id, const ModFeatureInfo* feature, int index,
                         ModFileSlot* out);
    int (*set_file_slot)(void* user, const char* package_id, const char* feature_id, const char* slot_id,
                         const char* path);
    int (*load_failure_count)(void* user);
    int (*get_load_failure)(void* user, int index, ModLoadFailure* out);
    uint32_t lock;   // non-zero holds every optional feature off
};

// Network play: the host's service table and its records (none supplied by
// this program).
#include "netplay_types.h"

// ---------------------------------------------------------------------------
// Host records for other consoles' features (kept so the library stays generic).
struct DiscSetEntry {
    int32_t number;
    const char* label;
    const char* default_path;
};

struct GameIdInfo {
    char product_code[16];
    char region[8];
    int32_t detected;
    int32_t state;            // verification state (0 none, 3 failed)
    int32_t value2;
    int32_t value3;           // non-zero: known to network play
    char title[65];
    char note[160];
    int32_t last_value;
};

struct MemcardReport {
    int32_t valid;
    uint8_t used[15];
    uint8_t pad_;
};

struct TpakCartridgeInfo {
    char title[32];
    int32_t kind;       // the cartridge colour: 1 red, 2 blue, 3 yellow, 4 green
    int32_t has_save;
    char label[64];     // the name shown for the cartridge (empty: its file name)
    char id[16];        // the game id from the header (may be empty)
};

struct BiosCheck {
    int32_t usable;
    int32_t second_verdict;
    char message[160];
    int32_t needs_rebuild;
};

struct LauncherModel;
struct PlatformProfile;
struct LauncherJob;

typedef void (*JobProgressFn)(LauncherJob* job, const char* text, float fraction);
typedef int (*JobOperationFn)(const char* input, char* output, size_t output_cap,
                              char* message, size_t message_cap, JobProgressFn progress, LauncherJob* job);
typedef int (*JobSimpleFn)(const char* input, char* output, size_t output_cap, char* message, size_t message_cap);
typedef int (*ToolchainEnsureFn)(uint32_t mode, const char* zip_path, char* message, size_t message_cap,
                                 JobProgressFn progress, LauncherJob* job);

// ---------------------------------------------------------------------------
// The host's fixed description.
struct LauncherConfig {
    const char* title;
    const char* region_text;
    const char* console_name;
    const char* platform_id;
    const char* media_noun;
    const char* window_icon_path;
    const char* remembered_media_file;
    const char* config_ini_path;
    const char* bindings_path;
    const char* header_note;
    const char* credits_text;
    const char* boxart_path;

    uint32_t expected_crc32;
    int32_t has_expected_crc32;
    const uint8_t (*sha256_list)[32];
    int32_t sha256_count;
    const char* const* sha1_list;
    int32_t sha1_count;

    const DiscSetEntry* disc_set;
    int32_t disc_set_count;
    int (*detect_game_id)(const char* media_path, GameIdInfo* out, const PlatformProfile* profile, int flags);
    int (*resolve_sbi)(const char* disc_path, const char* sbi_path, char* out, size_t out_cap,
                       char* message, size_t message_cap);
    void* selection_user;
    void (*selection_changed)(void* user, const char* media_path, const char* bios_path);
    void (*multi_selection_changed)(void* user, const char* const* paths, int count, const char* bios_path);

    int32_t rom_patch_offered;
    const char* patch_cache_dir;
    const char* expected_patched_sha1;
    int32_t msu1_offered;
    const char* msu1_patch_path;
    const char* msu1_prompt_text;   // the MSU-1 prompt's question; null: the built-in one
    const char* rom_patch_note;     // note under the ROM patch path (null: none)

    const char* save_file_path;
    const char* password_text_path;
    const char* password_save_path;
    int32_t password_min_save_size;
    int32_t password_record_offset;
    const char* password_label;       // the password row's label (null or empty: "Password")
    const char* password_label_alt;   // preferred over password_label when not empty
    int (*inspect_memcard)(const char* path, MemcardReport* report);
    int (*tpak_cartridge_info)(const char* rom_path, const char* save_path, TpakCartridgeInfo* out, int flags);

    int32_t window_size_offered;
    int32_t renderer_offered;
    int32_t supersampling_offered;
    int32_t antialiasing_offered;
    int32_t texture_filter_offered;
    int32_t fmv_filter_offered;
    int32_t screen_model_offered;
    int32_t scanlines_offered;
    int32_t frame_interpolation_offered;
    int32_t spu_high_quality_offered;
    int32_t rewind_offered;
    int32_t vsync_offered;
    int32_t skip_fmv_offered;
    int32_t perspective_textures_offered;
    int32_t sharp_fractional_offered;
    int32_t affine_smoothing_offered;
    int32_t frame_blend_offered;
    int32_t run_ahead_offered;
    int32_t shader_offered;
    int32_t fixed_16_9_offered;
    int32_t display_aspect_offered;
    int32_t adaptive_aspect_offered;
    int32_t stylus_offered;
    int32_t solar_offered;
    int32_t integer_scale_offered;
    int32_t hd_textures_offered;
    int32_t zapper_offered;
    int32_t keyboard_mouse_offered;
    int32_t motion_offered;
    int32_t host_bindings;
    int32_t controller_types_offered;
    int32_t pad_type_choice_offered;
    int32_t deadzone_pair_offered;
    int32_t assist_tools_offered;
    const char* assist_tools_note;   // description on the assist tools screen (null: the default)
    const char* const* audio_devices;   // output device names for the audio page (null: no device row)
    int32_t audio_device_count;
    const char* identity_note;       // note under the online name
    int32_t open_launcher_hotkey_offered;
    int32_t controller_config_flag;
    int32_t in_game;
    // Page switches: the home tab's controller cards, the identity page and
    // the settings tab's note that changes are kept on Play or close.
    int32_t controller_page_hidden;
    int32_t identity_offered;
    int32_t settings_saved_note;

    int32_t player_count;
    int32_t pak_port_count;
    int32_t analog_mode;
    int32_t fast_forward_min;
    int32_t fast_forward_max;
    int32_t shortcut_count;
    const char* const* shortcut_names;
    const BindingCode* default_shortcut_keys;   // 8 entries or null
    const BindingCode* default_shortcut_pads;   // 8 entries or null
    int32_t aspect_choices;
    const char* const* aspect_names;
    int32_t aspect_name_count;
    int32_t aspect_experimental;
    const char* aspect_label;     // the aspect row's label; null: "Aspect ratio"
    const char* aspect_tooltip;   // the aspect button's tooltip; null: none
    int32_t bindings_hidden;      // the binding editor leaves out its binding grid
    const char* const* screen_layouts;
    int32_t screen_layout_count;
    const char* const* renderer_ids;
    int32_t renderer_id_count;
    const char* const* renderer_names;
    int32_t renderer_name_count;
    const char* renderer_note;
    const char* const* languages;
    int32_t language_count;
    const char* const* netplay_views;
    int32_t netplay_view_count;
    const LauncherSettings* default_settings;
    int32_t has_defaults;

    // Background jobs, toolchain and BIOS (none supplied by this program).
    JobSimpleFn prepare_disc;
    JobOperationFn prepare_disc_progress;
    JobOperationFn build_game;
    JobOperationFn optimize_fmv_playback;
    JobOperationFn optimize_fmv_timing;
    ToolchainEnsureFn toolchain_ensure;
    int (*toolchain_present)(LauncherModel* model);
    int (*toolchain_versions)(char* installed, size_t installed_cap, char* latest, size_t latest_cap);
    const char* toolchain_note;
    int (*check_bios)(const char* path, BiosCheck* out);
    // The host's own checks of a game file before it would load it (size,
    // kind of file): 0 when it would take the file; else non-zero with the
    // reason in why (cap bytes). Optional.
    int (*check_media)(const char* path, char* why, size_t cap);
    const char* preparing_text;
    const char* prepared_text;
    const char* building_text;
    const char* built_text;
    const char* fmv_optimizing_text;
    const char* fmv_optimized_text;
    const char* fmv_timing_text;
    const char* fmv_timing_done_text;
    int32_t generator_offered;
    int32_t build_after_prepare;
    int32_t restart_after_build;
    int32_t build_required;
    int32_t toolchain_step;
    // Non-zero only when toolchain_ensure checks a pinned digest or signature
    // of what it downloads before anything of it runs; without it the
    // launcher refuses the download modes.
    int32_t toolchain_download_verified;
    int32_t bios_step;
    int32_t wizard_requested;
    // The set-up wizard's prepare step and links (read with generator_offered).
    int32_t wizard_auto_confirm;        // confirm the media as soon as it can be
    int32_t prepare_uses_media;         // prepare the selected media, no file dialog
    const char* generate_title;
    const char* generate_text;
    const char* generate_label;
    const char* toolchain_source_url;   // http(s) only; null: no link
    const char* toolchain_releases_url;
    const char* disc_dump_tool_url;     // the disc-dumping tool's page; null: no link

    // Network play (not supplied here).
    NetplayService* netplay_service;
    int32_t netplay_enabled;
    int32_t start_in_netplay;
    const char* netplay_lobby_text;

    ModsService* mods_service;
};

// ---------------------------------------------------------------------------
// Built-in per-console record.
struct PlatformButton {
    const char* label;
    int32_t slot;
};

struct ControllerType {
    int32_t id;
    int32_t reserved;
    const char* label;
    const void* extra;
    int32_t slot_count;   // binding slots of this type
};

struct PlatformProfile {
    const char* platform_id;
    const char* console_name;
    const char* media_noun;
    const PlatformButton* buttons;
    int32_t button_count;
    const char* pad_image;
    const char* pad_image_analog;
    const char* pad_image_digital;
    int32_t max_players;
    int32_t capture_mode;
    const ControllerType* controller_types;
    int32_t controller_type_count;
    int32_t pak_ports;
    int32_t save_kind;
    int32_t save_slot_count;
    uint32_t (*memcard_blocks_fn)(const char* path);
    bool cells_offered;
    bool is_disc_platform;
    int (*builtin_game_id)(LauncherModel* model, GameIdInfo* out, const PlatformProfile* profile);
    uint32_t hotkey_mask;
    const char* const* home_pages;        // null-terminated
    const char* const* settings_pages;    // null-terminated
    const char* const* controller_pages;  // null-terminated
    const char* const* screen_models;
    int32_t screen_model_count;
    const char* const* file_patterns;
    int32_t file_pattern_count;
    const char* file_description;
    const char* const* renderer_names;
    bool hide_sample_rate;
    const char* brand_image;
    const char* wordmark_image;
    int32_t keys_per_slot;                // 2 for the two-key formats
    int32_t has_pad_bindings;             // 0: the binding editor shows keys only
    // Optional grid of the binding editor: slot numbers listed column after
    // column, rows x columns entries.
    const int32_t* slot_layout;
    int32_t slot_layout_columns, slot_layout_rows;
};

// ---------------------------------------------------------------------------
// Theme: colours (RGBA 0..1) and sizes every draw function receives.
struct ThemeColor {
    float r, g, b, a;
};

struct LauncherTheme {
    ThemeColor bg, bg_alt, panel, panel_alt, control, control_hover, border, accent, accent_dim,
        on_accent, link, text, text_dim, success, warning, focus, shadow;
    float space_xs, space_s, space_m, space_l, radius_s, radius_l, row_height, font_size,
        reserved_size_a, reserved_size_b, focus_width;
    int32_t scanline_header;
};

// ---------------------------------------------------------------------------
// The launcher window (one per run_window call).
struct LauncherPlatform {
    SDL_Window* window;
    void* gl_context;
    int32_t logical_width, logical_height;     // layout size in points
    int32_t drawable_width, drawable_height;   // GL drawable in pixels
    float ui_scale;                            // 1..4
    float window_to_logical;                   // window width / logical width
    uint8_t quit_requested;
};

struct TextureInfo {
    uint32_t name;
    int32_t width, height;
};
using LauncherTexture = TextureInfo;

// A pad is named by its SDL instance id, and SDL gives the first pad it opens
// id 0, so "no pad" is a value SDL never hands out.
constexpr int32_t LAUNCHER_PAD_NONE = -1;

struct GamepadInfo {
    int32_t instance_id;
    char name[64];
    char guid[40];
    int32_t has_gyro;
    float gyro_z;
};
using LauncherGamepad = GamepadInfo;

// ---------------------------------------------------------------------------
// The launcher's central model. One lives on run_window's stack; it owns no
// heap memory. Host pointers must outlive the launcher run.
struct LauncherModel {
    // Host identity.
    const char* title;
    const char* region_text;
    const char* console_name;
    const char* remembered_media_file;
    const char* media_noun;
    const char* header_note;
    const char* credits_text;
    const char* boxart_path;
    const char* const* shortcut_names;

    // Host feature flags and host values of other consoles' pages.
    bool fixed_16_9_offered, msu1_offered, solar_offered, in_game, open_launcher_hotkey_offered,
        integer_scale_offered, hd_textures_offered, zapper_offered;
    const char* save_file_path;
    const char* password_text_path;
    const char* password_save_path;
    int32_t password_min_save_size;
    int32_t password_record_offset;
    char password_text[128];
    const char* password_label;
    const char* password_label_alt;

    // Memory cards.
    uint16_t memcard_blocks[2];
    bool memcard_valid[2], memcard_inspected[2], memcard_created[2];
    int (*inspect_memcard)(const char* path, MemcardReport* report);

    // Host job operations and texts (copied only with generator_offered).
    JobSimpleFn prepare_disc;
    JobOperationFn prepare_disc_progress;
    JobOperationFn build_game;
    JobOperationFn optimize_fmv_playback;
    JobOperationFn optimize_fmv_timing;
    ToolchainEnsureFn toolchain_ensure;
    int (*toolchain_present)(LauncherModel* model);
    int (*toolchain_versions)(char* installed, size_t installed_cap, char* latest, size_t latest_cap);
    const char *preparing_text, *prepared_text, *building_text, *built_text, *fmv_optimizing_text,
        *fmv_optimized_text, *fmv_timing_text, *fmv_timing_done_text;
    bool generator_offered, build_after_prepare, restart_after_build, build_required, toolchain_step;
    bool toolchain_download_verified;
    char job_result_text[512];

    // Transfer Pak.
    int32_t pak_port_count;
    int (*tpak_cartridge_info)(const char* rom_path, const char* save_path, TpakCartridgeInfo* out, int flags);
    TpakCartridgeInfo tpak_info[4];
    bool tpak_info_valid[4];

    // Input and video flags.
    bool keyboard_mouse_offered, motion_offered, sharp_fractional_offered, affine_smoothing_offered,
        frame_blend_offered, run_ahead_offered, shader_offered, controller_config_flag;
    bool controller_page_hidden, identity_offered, settings_saved_note;

    // Network play and mods.
    bool netplay_available;
    const char* const* netplay_views;
    int32_t netplay_view_count;
    NetplayService* netplay_service;
    ModsService* mods_service;

    // ROM patching.
    bool rom_patch_offered;
    const char* patch_cache_dir;
    const char* expected_patched_sha1;
    const char* msu1_patch_path;
    char patch_status_text[256];
    char patched_rom_path[512];
    char patched_rom_sha1[41];
    bool msu1_prompt;
    bool msu1_applied;
    const char* msu1_prompt_text;
    const char* rom_patch_note;

    // Display lists and shortcuts.
    const char* const* aspect_names;
    int32_t aspect_name_count;
    bool aspect_experimental, adaptive_aspect_offered, assist_tools_offered, stylus_offered, host_bindings;
    const char* aspect_label;
    const char* aspect_tooltip;
    bool bindings_hidden;
    const char* assist_tools_note;
    const char* identity_note;
    const char* const* audio_devices;
    int32_t audio_device_count;
    const char* const* screen_layouts;
    int32_t screen_layout_count;
    const char* const* renderer_ids;
    int32_t renderer_id_count;
    const char* const* renderer_names;
    int32_t renderer_name_count;
    const char* renderer_note;
    int32_t shortcut_count;
    int32_t fast_forward_min, fast_forward_max;
    BindingCode default_shortcut_keys[LAUNCHER_MAX_SHORTCUTS];
    BindingCode default_shortcut_pads[LAUNCHER_MAX_SHORTCUTS];

    // Players and identity.
    int32_t player_count;
    uint32_t expected_crc32;
    bool has_expected_crc32;
    const uint8_t (*sha256_list)[32];
    int32_t sha256_count;
    const char* const* sha1_list;
    int32_t sha1_count;
    bool controller_types_offered, pad_type_choice_offered;
    int32_t analog_mode;
    int32_t aspect_choices;
    bool window_size_offered, renderer_offered, supersampling_offered, antialiasing_offered,
        texture_filter_offered, fmv_filter_offered, screen_model_offered, scanlines_offered,
        frame_interpolation_offered, spu_high_quality_offered, rewind_offered, vsync_offered,
        skip_fmv_offered, perspective_textures_offered, bios_step, display_aspect_offered;
    bool deadzone_pair_offered;
    const char* const* languages;
    int32_t language_count;
    const PlatformProfile* platform_profile;

    // Media selection and identification.
    bool media_selected;
    char media_path[512];
    char media_sha1_text[41];
    char media_file_name[128];
    char media_size_text[48];
    bool media_crc_ok, media_sha256_ok, media_sha1_ok;
    bool media_missing;   // the selected path names no file (gone since it was remembered)
    int (*check_media)(const char* path, char* why, size_t cap);
    char media_refusal[256];  // why the host would not load the selected file; empty when it would
    const DiscSetEntry* disc_entries;
    int32_t disc_count;
    int32_t current_disc;
    char disc_paths[LAUNCHER_MAX_DISCS][512];
    char disc_labels[LAUNCHER_MAX_DISCS][32];
    GameIdInfo game_id;
    // The disc's track layout as the game-ID check found it (from game_id:
    // tracks_ok = value3, track_message = note, track_count = last_value).
    int32_t track_count;
    int32_t tracks_ok;
    char track_message[160];
    char setup_status_text[256];
    int (*detect_game_id)(const char* media_path, GameIdInfo* out, const PlatformProfile* profile, int flags);
    int (*resolve_sbi)(const char* disc_path, const char* sbi_path, char* out, size_t out_cap,
                       char* message, size_t message_cap);
    void* selection_user;
    void (*selection_changed)(void* user, const char* media_path, const char* bios_path);
    void (*multi_selection_changed)(void* user, const char* const* paths, int count, const char* bios_path);

    // Live settings and the host's defaults.
    LauncherSettings settings;
    LauncherSettings default_settings;
    bool has_defaults;
    bool console_is_snes;

    // Screen state and prompts.
    int32_t current_screen;   // 0 home .. 9
    int32_t action_request;   // 0 none, 1 play, 2 quit, 3 play with a text
    int32_t selected_player;  // 0..7
    bool restore_defaults_prompt, skip_launcher_prompt;
    bool fmv_optimize_prompt, fmv_timing_prompt;
    bool network_settings_open, join_lobby_open, moderation_list_open;
    char status_message[256];
    bool resume_mode;

    // Set-up wizard and toolchain.
    bool setup_wizard_open;
    int32_t setup_wizard_step;
    bool toolchain_auto_download, toolchain_ready, toolchain_update_available, toolchain_update_skipped;
    char toolchain_installed_version[64];
    char toolchain_latest_version[64];
    char toolchain_note[256];
    char toolchain_zip_path[512];
    bool return_to_wizard;
    bool wizard_auto_confirm, prepare_uses_media;
    const char *generate_title, *generate_text, *generate_label;
    const char *toolchain_source_url, *toolchain_releases_url, *disc_dump_tool_url;

    // BIOS.
    int (*check_bios)(const char* path, BiosCheck* out);
    bool bios_usable, bios_second_verdict, bios_needs_rebuild;
    char bios_message[256];
    char pending_bios_path[512];
    bool bios_restore_saved;
    char bios_restore_path[512];
    bool bios_not_ready_prompt, bios_switch_prompt;

    // Capture state.
    char pad_names[LAUNCHER_MAX_PLAYERS][64];
    int32_t pad_index[LAUNCHER_MAX_PLAYERS];   // SDL instance id, LAUNCHER_PAD_NONE for none
    bool capture_active;
    int32_t capture_slot;
    bool capture_alternate, capture_pad_side, capture_mouse_ok, shortcut_capture;
    bool hotkey_capture;
    int32_t hotkey_index;
    bool camera_capture;
    int32_t camera_key;
    bool automap_active, automap_pad_side, automap_wait_release;
    int32_t automap_step;
    bool keyboard_mouse;
    bool zapper_mouse, zapper_crosshair;

    // Background job state.
    bool job_running;
    float job_spinner;
    float job_progress;
    char job_title[128];
    char job_label[256];
    bool build_ready;

    // Mods screens.
    int32_t mod_feature_selected, mod_package_selected, mods_view;
    char mod_search[96];
    char mod_status[256];

    // Network-play lobby state (unused in this program; kept for the screens).
    // The screens start from these: netplay_service_text is the lobby server
    // URL, the port and address texts those of hosting and of Join Direct,
    // lobby_index the selected lobby, lobby_size and lobby_count_b the input
    // delay and prediction frames and lobby_flag rollback.
    char netplay_name[64];
    char netplay_service_text[256];
    char lobby_name[96];
    char host_port_text[16];
    char join_port_text[16];
    char join_address_text[64];
    char public_address_text[64];
    bool netplay_active;
    bool lobby_connect_started;
    int32_t lobby_seats;
    int32_t lobby_index;
    int32_t lobby_size;
    int32_t lobby_count_b;
    bool lobby_flag;

    // Binding display texts (written by the binding store only).
    char binding_labels[LAUNCHER_BINDING_SLOTS][32];
    char key_text[LAUNCHER_MAX_PLAYERS][LAUNCHER_BINDING_SLOTS][32];
    char key2_text[LAUNCHER_MAX_PLAYERS][LAUNCHER_BINDING_SLOTS][32];
    char pad_text[LAUNCHER_MAX_PLAYERS][LAUNCHER_BINDING_SLOTS][32];
    char camera_key_text[LAUNCHER_CAMERA_KEYS][32];
    char hotkey_text[LAUNCHER_HOTKEY_COUNT][32];
};

// ---------------------------------------------------------------------------
// Runtime settings menu (drawn in software over the game frame).
enum RuntimeMenuItemType : uint32_t {
    KUI_ITEM_BOOL = 0,
    KUI_ITEM_RANGE = 1,
    KUI_ITEM_CHOICE = 2,
    KUI_ITEM_ACTION = 3,
    KUI_ITEM_TEXT = 4,
};

struct RuntimeMenuItem {
    const char* id;
    const char* section;
    const char* label;
    const char* help;
    uint32_t type;
    int32_t min;
    int32_t max;
    int32_t step;
    const char* const* choice_labels;
    uint64_t choice_count;
    const int32_t* choice_values;
};

struct RuntimeMenuConfig {
    const char* title;
    const char* subtitle;
    const RuntimeMenuItem* items;
    uint64_t item_count;
    void* user;
    int (*get)(void* user, const RuntimeMenuItem* item, int32_t* out_value);
    int (*set)(void* user, const RuntimeMenuItem* item, int32_t new_value, int32_t old_value);
    int (*action)(void* user, const RuntimeMenuItem* item);
    int (*visible)(void* user, const RuntimeMenuItem* item);
    // After a change: non-zero when it was kept (written), 0 when it could not be.
    int (*changed)(void* user);
    void (*open_changed)(void* user, int open);
    int (*get_text)(void* user, const RuntimeMenuItem* item, char* buffer, size_t capacity);
    int (*set_text)(void* user, const RuntimeMenuItem* item, const char* text);
    const char* platform_id;
    const char* accept_label;
    const char* back_label;
    uint32_t layout_flags;
};

struct RuntimeMenu {
    RuntimeMenuConfig config;
    const char** sections;
    uint64_t section_count;
    uint64_t section_cursor;
    uint64_t item_cursor;
    int32_t open;
    int32_t in_section;
    int32_t toast_frames;
    char toast_text[48];
    RuntimeMenuItem* owned_items;
    const char** owned_choice_labels;
    int32_t* owned_choice_values;
    int32_t editing_text;
    char edit_buffer[128];
    float backdrop_opacity;
    float panel_opacity;
};

// Input codes of kui_menu_input.
enum RuntimeMenuInput : int {
    KUI_INPUT_MENU = 0,
    KUI_INPUT_BACK = 1,
    KUI_INPUT_UP = 2,
    KUI_INPUT_DOWN = 3,
    KUI_INPUT_LEFT = 4,
    KUI_INPUT_RIGHT = 5,
    KUI_INPUT_ACCEPT = 6,
};

struct RuntimeMenuCatalogue {
    RuntimeMenuConfig base;
    uint64_t features;
    uint32_t view_modes;
    const char* native_label;
    const char* fixed_label;
    const char* adaptive_label;
    int32_t window_scale_max;
    int32_t resolution_scale_max;
    const RuntimeMenuItem* app_items;
    uint64_t app_item_count;
};
