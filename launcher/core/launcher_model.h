// Operations on the LauncherModel: initialisation, media selection, settings
// pages, players and capture, saves, readiness gates, BIOS choice and jobs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher_types.h"

struct FileReadError;

// --- profiles and themes ---------------------------------------------------
const PlatformProfile* launcher_profile_by_id(const char* platform_id);
const PlatformProfile* launcher_profile_for_console(const char* console_name);
int launcher_profile_count();
const PlatformProfile* launcher_profile_at(int i);
LauncherTheme launcher_default_theme();
LauncherTheme launcher_theme_for_platform(const char* platform_id);

// --- model initialisation --------------------------------------------------
void init_launcher_model(LauncherModel* model, const LauncherSettings* settings, const LauncherConfig* config,
                         const char* media_path);
void model_refresh_tpak_info(LauncherModel* model, int port);

// --- media -------------------------------------------------------------------
void select_media_file(LauncherModel* model, const char* path);
// Why a path that is there cannot be a medium ("<name>: it is a FIFO, not a
// regular file; not read"): the game panel and the file browser say it alike.
void model_media_refusal_text(const char* name, const FileReadError& error, char* out, size_t cap);
int model_disc_count(const LauncherModel* model);
int model_current_disc(const LauncherModel* model);
int model_disc_number(const LauncherModel* model, int i);
const char* model_disc_label(LauncherModel* model, int i);
const char* model_disc_path(const LauncherModel* model, int i);
const char* model_disc_file_name(const LauncherModel* model, int i);
bool model_disc_file_exists(const LauncherModel* model, int i);
int model_discs_found(const LauncherModel* model);
void model_select_disc(LauncherModel* model, int i);
void model_set_disc_path(LauncherModel* model, int i, const char* path);
int model_find_other_discs(LauncherModel* model);
const char* model_media_path(const LauncherModel* model);
const char* model_launch_path(const LauncherModel* model);
bool model_media_verified(const LauncherModel* model);
// True when the host gave any identity value (CRC-32, SHA-256 or SHA-1 list).
bool model_media_identity_configured(const LauncherModel* model);
// What can be said about the selected medium. Unchecked: the host gave no
// identity value and the file reads, so any image may be the right one.
enum MediaVerdict : int {
    MEDIA_VERDICT_NONE,
    MEDIA_VERDICT_MISSING,
    MEDIA_VERDICT_VERIFIED,
    MEDIA_VERDICT_UNCHECKED,
    MEDIA_VERDICT_NOT_RECOGNIZED,
    MEDIA_VERDICT_REFUSED,  // the host's checks refuse the file: media_refusal says why
};
MediaVerdict model_media_verdict(const LauncherModel* model);

// --- screens, prompts and defaults -----------------------------------------
void model_set_screen(LauncherModel* model, int n);
void model_open_controller_config(LauncherModel* model, int player);
bool model_has_defaults(const LauncherModel* model);
void model_request_restore_defaults(LauncherModel* model);
void model_restore_defaults(LauncherModel* model);
void model_cancel_restore_defaults(LauncherModel* model);
void model_toggle_skip_launcher(LauncherModel* model);
void model_confirm_skip_launcher(LauncherModel* model);
void model_close_skip_launcher(LauncherModel* model);
const char* model_screen_name(int n);
void set_quit_sdl_on_close(bool quit);

// --- window and display ------------------------------------------------------
void model_set_window_scale(LauncherModel* model, int n);
void model_step_window_scale(LauncherModel* model);
const char* model_window_scale_text(const LauncherModel* model);
void model_set_fullscreen_mode(LauncherModel* model, int n);
void model_cycle_fullscreen_mode(LauncherModel* model);
void model_toggle_fullscreen(LauncherModel* model);
const char* model_fullscreen_mode_name(const LauncherModel* model);
void model_cycle_window_width(LauncherModel* model);
const char* model_window_size_text(const LauncherModel* model);
void model_toggle_linear_filter(LauncherModel* model);
void model_cycle_scaling_filter(LauncherModel* model);
const char* model_scaling_filter_name(const LauncherModel* model);
void model_toggle_fixed_16_9(LauncherModel* model);
void model_toggle_adaptive_aspect(LauncherModel* model);
void model_cycle_widescreen_mode(LauncherModel* model);
const char* model_widescreen_mode_name(const LauncherModel* model);
void model_cycle_aspect_ratio(LauncherModel* model);
const char* model_aspect_ratio_name(const LauncherModel* model);
bool model_aspect_choice_allowed(const LauncherModel* model, int choice);
void model_adjust_widescreen_cells(LauncherModel* model, int step);
const char* model_widescreen_cells_text(const LauncherModel* model);
void model_cycle_screen_layout(LauncherModel* model);
const char* model_screen_layout_name(const LauncherModel* model);

// --- renderer and video quality ---------------------------------------------
int model_renderer_count(const LauncherModel* model);
bool model_renderer_choice_enabled(const LauncherModel* model);
const char* model_renderer_name(const LauncherModel* model, int i);
const char* model_current_renderer_name(const LauncherModel* model);
void model_select_renderer(LauncherModel* model, int i);
void model_select_renderer_by_id(LauncherModel* model, const char* id);
void model_cycle_renderer(LauncherModel* model);
void model_resolve_renderer(LauncherModel* model);
const char* model_renderer_id(const LauncherModel* model);
const char* model_renderer_note(const LauncherModel* model);
void model_set_vsync_mode(LauncherModel* model, int mode);
void model_toggle_vsync(LauncherModel* model);
void model_cycle_vsync_mode(LauncherModel* model);
const char* model_vsync_mode_name(const LauncherModel* model);
void model_cycle_supersampling(LauncherModel* model);
const char* model_supersampling_text(const LauncherModel* model);
void model_cycle_antialiasing(LauncherModel* model);
const char* model_antialiasing_name(const LauncherModel* model);
void model_toggle_texture_filter(LauncherModel* model);
const char* model_texture_filter_name(const LauncherModel* model);
void model_cycle_fmv_filter(LauncherModel* model);
const char* model_fmv_filter_name(const LauncherModel* model);
void model_set_shader_preset(LauncherModel* model, const char* path);
void model_clear_shader_preset(LauncherModel* model);
void model_toggle_perspective_textures(LauncherModel* model);
void model_toggle_extra_video_flag(LauncherModel* model);
bool model_extra_video_flag_effective(const LauncherModel* model);
void model_toggle_affine_smoothing(LauncherModel* model);
void model_toggle_frame_blend(LauncherModel* model);
void model_set_run_ahead(LauncherModel* model, int n);
void model_cycle_screen_model(LauncherModel* model);
const char* model_screen_model_name(const LauncherModel* model);
void model_toggle_scanlines(LauncherModel* model);
void model_set_scanline_strength(LauncherModel* model, int n);
int model_scanline_strength(const LauncherModel* model);
void model_toggle_frame_interpolation(LauncherModel* model);
void model_cycle_presentation_target(LauncherModel* model);
const char* model_presentation_target_text(const LauncherModel* model);
void model_toggle_skip_fmv(LauncherModel* model);
void model_toggle_extra_option_flag(LauncherModel* model);

// --- rewind, audio and language ----------------------------------------------
void model_toggle_rewind(LauncherModel* model);
void model_cycle_rewind_buffer(LauncherModel* model);
const char* model_rewind_buffer_text(const LauncherModel* model);
void model_cycle_rewind_interval(LauncherModel* model);
const char* model_rewind_interval_text(const LauncherModel* model);
void model_cycle_sample_rate(LauncherModel* model);
const char* model_sample_rate_text(const LauncherModel* model);
void model_adjust_volume(LauncherModel* model, int step);
void model_toggle_spu_high_quality(LauncherModel* model);
void model_cycle_language(LauncherModel* model);
const char* model_language_name(const LauncherModel* model);
void model_cycle_deadzone_pair(LauncherModel* model);
const char* model_deadzone_pair_text(const LauncherModel* model);

// --- players, capture and shortcuts -------------------------------------------
void model_set_pad_type(LauncherModel* model, int player, int type);
int model_binding_slots(const LauncherModel* model, int player);
// pad_index is the pad's SDL instance id, LAUNCHER_PAD_NONE for a gamepad
// that is not connected; devices other than a gamepad ignore it.
void model_set_player_device(LauncherModel* model, int player, int device, int pad_index, const char* name,
                             const char* guid);
// Keyboard players get pad type 2, gamepad players 1, where the host pairs
// the two and the profile has no controller-type list.
void model_link_pad_type(LauncherModel* model, int player);
void model_cycle_player_device(LauncherModel* model, int player);
void model_select_keyboard_mouse(LauncherModel* model, int on);
void model_set_deadzone(LauncherModel* model, int player, int value);
void model_adjust_deadzone(LauncherModel* model, int player, int step);
void model_set_mouse_sensitivity(LauncherModel* model, float value);
void model_toggle_mouse_invert_x(LauncherModel* model);
void model_toggle_mouse_invert_y(LauncherModel* model);
void model_set_mouse_button(LauncherModel* model, int button, int pad_button);
void model_set_gyro_sensitivity(LauncherModel* model, float value);
const char* model_player_device_name(const LauncherModel* model, int player);
int model_begin_key_capture(LauncherModel* model, int slot);
void model_begin_capture(LauncherModel* model, int slot, int alternate);
void model_begin_pad_capture(LauncherModel* model, int slot);
void model_begin_auto_map(LauncherModel* model);
void model_step_auto_map(LauncherModel* model);
void model_begin_shortcut_capture(LauncherModel* model, int shortcut, int pad_side);
void model_store_captured_key(LauncherModel* model, BindingCode code);
void model_store_captured_pad(LauncherModel* model, BindingCode code);
void model_cancel_capture(LauncherModel* model);
void model_begin_hotkey_capture(LauncherModel* model, int hotkey);
void model_end_hotkey_capture(LauncherModel* model);
void model_begin_camera_capture(LauncherModel* model, int key);
void model_end_camera_capture(LauncherModel* model);
void model_reset_player_bindings(LauncherModel* model, int player);
void model_reset_shortcuts(LauncherModel* model);
const char* model_hotkey_name(int index);
const char* model_pad_button_name(int button);

// --- saves, memory cards, password record and other consoles' extras --------
void model_import_save(LauncherModel* model, const char* path);
void model_clear_save(LauncherModel* model);
void read_password_record(LauncherModel* model);
void write_password_record(LauncherModel* model, const char* text);
uint32_t model_memcard_blocks(LauncherModel* model, int slot);
void model_set_memcard_path(LauncherModel* model, int slot, const char* path);
void model_create_memcard(LauncherModel* model, int slot, const char* path);
void model_toggle_memcard_slot(LauncherModel* model, int slot);
bool model_multitap_offered(const LauncherModel* model);
bool model_multitap_on(const LauncherModel* model);
void model_toggle_multitap(LauncherModel* model);
int model_player_seats(const LauncherModel* model);
bool model_multitap_analog_offered(const LauncherModel* model);
bool model_multitap_analog_on(const LauncherModel* model);
void model_toggle_multitap_analog(LauncherModel* model);
bool model_stylus_offered(const LauncherModel* model);
bool model_virtual_stylus_on(const LauncherModel* model);
void model_toggle_virtual_stylus(LauncherModel* model);
int model_pak_ports(const LauncherModel* model);
void model_set_tpak_rom(LauncherModel* model, int port, const char* path);
void model_set_tpak_save(LauncherModel* model, int port, const char* path);
void model_remove_tpak(LauncherModel* model, int port);
bool model_port_has_tpak(const LauncherModel* model, int port);
void model_toggle_pak_kind(LauncherModel* model, int port);
void model_set_audio_device(LauncherModel* model, const char* name);
const char* model_audio_device_name(const LauncherModel* model);
void model_toggle_msu1_music(LauncherModel* model);
void model_set_msu1_folder(LauncherModel* model, const char* path);
void model_set_solar_postal_code(LauncherModel* model, const char* text);
void model_set_solar_country(LauncherModel* model, const char* text);
void model_set_solar_fixed(LauncherModel* model, int fixed);
void model_set_solar_level(LauncherModel* model, int level);
void model_set_solar_full_sun(LauncherModel* model, int value);
void model_toggle_integer_scale(LauncherModel* model);
void model_toggle_hd_textures(LauncherModel* model);
void model_set_hd_pack_folder(LauncherModel* model, const char* path);
void model_toggle_zapper_mouse(LauncherModel* model);
void model_toggle_zapper_crosshair(LauncherModel* model);

// --- readiness gates and BIOS choice -------------------------------------------
bool model_ready_to_play(const LauncherModel* model);
bool model_bios_blocks_play(const LauncherModel* model);
bool model_can_generate(const LauncherModel* model);
bool model_bios_verified(const LauncherModel* model);
const char* model_generate_blocker(const LauncherModel* model);
bool model_generate_allowed(const LauncherModel* model);
bool model_can_confirm_media(const LauncherModel* model);
bool model_netplay_join_ready(const LauncherModel* model);
void model_confirm_media(LauncherModel* model);
void model_evaluate_bios(LauncherModel* model);
void model_apply_bios_path(LauncherModel* model, const char* path);
void model_set_bios_path(LauncherModel* model, const char* path);
void model_confirm_bios_switch(LauncherModel* model);
void model_open_bios_not_ready(LauncherModel* model);
void model_close_bios_not_ready(LauncherModel* model);
void model_use_openbios_and_close(LauncherModel* model);
void model_settle_bios_switch(LauncherModel* model);
void model_revert_bios_switch(LauncherModel* model);

// --- background jobs -----------------------------------------------------------
struct LauncherJob {
    LauncherModel* owner;
    char input_path[512];
    char output[512];
    char message[256];
    char progress_text[256];
    char zip_path[512];
    float progress;
    uint32_t kind;     // 0 prepare, 1 build, 2 toolchain, 3 FMV playback, 4 FMV timing
    uint32_t mode;     // toolchain: 0 zip, 1 download and install, 2 download update
    uint32_t success;
    uint32_t done;
    uint32_t progress_changed;
};

void model_start_disc_prepare(LauncherModel* model, const char* path);
void model_start_build(LauncherModel* model);
void model_start_fmv_optimize(LauncherModel* model);
void model_start_rebuild(LauncherModel* model);
void model_start_toolchain_job(LauncherModel* model);
void poll_launcher_job(LauncherModel* model);
void job_report_progress(LauncherJob* job, const char* text, float fraction);
void model_open_fmv_optimize(LauncherModel* model);
void model_close_fmv_optimize(LauncherModel* model);
void model_open_fmv_timing(LauncherModel* model);
void model_close_generate_prompt(LauncherModel* model);
bool model_toolchain_next_enabled(const LauncherModel* model);
void model_skip_toolchain(LauncherModel* model);
void model_generate_sources(LauncherModel* model);
void model_generate_rebuild(LauncherModel* model);
void model_switch_bios_and_rebuild(LauncherModel* model);
void model_wizard_rebuild(LauncherModel* model);

// --- text hook and mod-feature queries ----------------------------------------
const char* launcher_text(const char* text);
// Text as a screen shows it, for names that need not be UTF-8 (file names):
// each byte that is no part of a well-formed UTF-8 character (a Latin-1
// letter, a sequence cut short, an overlong form, a surrogate) becomes one
// U+FFFD, and everything else is kept. Unchanged, the text drawer would take
// the bytes after a bad lead byte into one mark, dropping letters.
std::string launcher_shown_text(const char* text);
// The shown text in out (cap bytes with the NUL), cut only between
// characters; returns its length.
size_t launcher_shown_copy(const char* text, char* out, size_t cap);
// A field that edits a name which need not be UTF-8 edits its shown text;
// each edit is carried back onto the real bytes piece by piece, so what the
// user did not touch keeps its bytes and the name still opens.
struct ShownPiece {
    std::string shown;   // one character as the screen shows it
    std::string real;    // the byte(s) it stands for
};
std::vector<ShownPiece> launcher_shown_pieces(const char* text);
// The pieces once the field that read `before` reads `edited`: the pieces
// left alone at either end keep their real bytes, what lies between is taken
// as typed.
std::vector<ShownPiece> launcher_shown_edit(const std::vector<ShownPiece>& before, const std::string& edited);
// The pieces spelled out: what the field shows, or the real bytes.
std::string launcher_pieces_text(const std::vector<ShownPiece>& pieces, bool real);
bool launcher_mod_feature_locked(const ModsService* service, const ModFeatureInfo* feature);
bool launcher_mod_feature_active(const ModsService* service, const ModFeatureInfo* feature);
bool launcher_mod_package_free(const ModsService* service, const char* package);
int launcher_mod_active_count(const ModsService* service);
