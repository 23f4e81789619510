// Building the LauncherModel from the host's records.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher_files.h"
#include "launcher_model.h"

namespace {

// Pins v into lo..hi. For example, clampi(7, 0, 4) gives 4 and clampi(-2, 0, 4) gives 0. Most of
// the repairs below use it to pull a stored setting back into the range the model offers.
int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A linear search of a short literal list. It checks that a stored setting is one of a few allowed
// values, such as the rewind buffer sizes.
bool in_set(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Moves the host's description into a model that init_launcher_model has already zeroed. Anything
// copy_host skips, such as the generator fields when none is offered, stays zero. Absent texts get
// defaults: the title becomes "Unknown Game", the media noun becomes "ROM", and the header note
// falls back to the console name.
void copy_host(LauncherModel* m, const LauncherConfig* c) {
    m->title = c->title ? c->title : "Unknown Game";
    m->region_text = c->region_text ? c->region_text : "";
    m->console_name = c->console_name;
    m->remembered_media_file = c->remembered_media_file;
    m->media_noun = c->media_noun ? c->media_noun : "ROM";
    m->header_note = c->header_note ? c->header_note : c->console_name;
    m->credits_text = c->credits_text;
    m->boxart_path = c->boxart_path;
    m->shortcut_names = c->shortcut_names;

    m->fixed_16_9_offered = c->fixed_16_9_offered != 0;
    m->msu1_offered = c->msu1_offered != 0;
    m->solar_offered = c->solar_offered != 0;
    m->in_game = c->in_game != 0;
    // A model built while a game runs starts in resume mode; it takes the same host flag as
    // in_game.
    m->resume_mode = c->in_game != 0;
    m->open_launcher_hotkey_offered = c->open_launcher_hotkey_offered != 0;
    m->integer_scale_offered = c->integer_scale_offered != 0;
    m->hd_textures_offered = c->hd_textures_offered != 0;
    m->zapper_offered = c->zapper_offered != 0;
    m->save_file_path = c->save_file_path;
    m->password_text_path = c->password_text_path;
    m->password_save_path = c->password_save_path;
    m->password_min_save_size = c->password_min_save_size;
    m->password_record_offset = c->password_record_offset;
    m->password_label = c->password_label;
    m->password_label_alt = c->password_label_alt;
    m->inspect_memcard = c->inspect_memcard;

    // The generator callbacks, texts and flags are taken only when the host offers a generator.
    // Otherwise generator_offered and every field below stay false or null.
    if (c->generator_offered) {
        m->prepare_disc = c->prepare_disc;
        m->prepare_disc_progress = c->prepare_disc_progress;
        m->build_game = c->build_game;
        m->optimize_fmv_playback = c->optimize_fmv_playback;
        m->optimize_fmv_timing = c->optimize_fmv_timing;
        m->toolchain_ensure = c->toolchain_ensure;
        m->toolchain_present = c->toolchain_present;
        m->toolchain_versions = c->toolchain_versions;
        m->preparing_text = c->preparing_text;
        m->prepared_text = c->prepared_text;
        m->building_text = c->building_text;
        m->built_text = c->built_text;
        m->fmv_optimizing_text = c->fmv_optimizing_text;
        m->fmv_optimized_text = c->fmv_optimized_text;
        m->fmv_timing_text = c->fmv_timing_text;
        m->fmv_timing_done_text = c->fmv_timing_done_text;
        m->generator_offered = true;
        m->build_after_prepare = c->build_after_prepare != 0;
        m->restart_after_build = c->restart_after_build != 0;
        m->build_required = c->build_required != 0;
        m->toolchain_step = c->toolchain_step != 0;
        m->toolchain_download_verified = c->toolchain_download_verified != 0;
        m->wizard_auto_confirm = c->wizard_auto_confirm != 0;
        m->prepare_uses_media = c->prepare_uses_media != 0;
        m->generate_title = c->generate_title;
        m->generate_text = c->generate_text;
        m->generate_label = c->generate_label;
        m->toolchain_source_url = c->toolchain_source_url;
        m->toolchain_releases_url = c->toolchain_releases_url;
        m->disc_dump_tool_url = c->disc_dump_tool_url;
    }

    // The pak port count is pinned to 0..4. This agrees with model_refresh_tpak_info, which
    // accepts ports 0..3 only.
    m->pak_port_count = clampi(c->pak_port_count, 0, 4);
    m->tpak_cartridge_info = c->tpak_cartridge_info;

    m->keyboard_mouse_offered = c->keyboard_mouse_offered != 0;
    m->motion_offered = c->motion_offered != 0;
    m->sharp_fractional_offered = c->sharp_fractional_offered != 0;
    m->affine_smoothing_offered = c->affine_smoothing_offered != 0;
    m->frame_blend_offered = c->frame_blend_offered != 0;
    m->run_ahead_offered = c->run_ahead_offered != 0;
    m->shader_offered = c->shader_offered != 0;
    m->controller_config_flag = c->controller_config_flag != 0;
    m->controller_page_hidden = c->controller_page_hidden != 0;
    m->identity_offered = c->identity_offered != 0;
    m->settings_saved_note = c->settings_saved_note != 0;

    // Network play needs both the host's enabled flag and a service. Code that reads
    // netplay_available can therefore rely on netplay_service being non-null.
    m->netplay_available = c->netplay_enabled && c->netplay_service;
    m->netplay_service = c->netplay_service;
    // The view list is taken only when network play is available, with its count pinned to 0..16.
    // Without it the count stays 0, and repair_settings then resets the chosen view to 0.
    if (m->netplay_available && c->netplay_views) {
        m->netplay_views = c->netplay_views;
        m->netplay_view_count = clampi(c->netplay_view_count, 0, 16);
    }
    m->mods_service = c->mods_service;

    m->rom_patch_offered = c->rom_patch_offered != 0;
    m->patch_cache_dir = c->patch_cache_dir;
    m->expected_patched_sha1 = c->expected_patched_sha1;
    m->msu1_patch_path = c->msu1_patch_path;
    m->msu1_prompt_text = c->msu1_prompt_text;
    m->rom_patch_note = c->rom_patch_note;

    m->aspect_names = c->aspect_names;
    // Each list count is 0 when its list is null. A negative count also becomes 0, so loops over
    // these lists never start from a bogus length.
    m->aspect_name_count = c->aspect_names ? std::max(0, c->aspect_name_count) : 0;
    m->aspect_experimental = c->aspect_experimental != 0;
    m->aspect_label = c->aspect_label;
    m->aspect_tooltip = c->aspect_tooltip;
    m->bindings_hidden = c->bindings_hidden != 0;
    m->adaptive_aspect_offered = c->adaptive_aspect_offered != 0;
    m->screen_layouts = c->screen_layouts;
    m->screen_layout_count = c->screen_layouts ? std::max(0, c->screen_layout_count) : 0;
    m->renderer_ids = c->renderer_ids;
    m->renderer_id_count = c->renderer_ids ? c->renderer_id_count : 0;
    m->renderer_names = c->renderer_names;
    m->renderer_name_count = c->renderer_names ? c->renderer_name_count : 0;
    m->renderer_note = c->renderer_note;
    m->assist_tools_offered = c->assist_tools_offered != 0;
    m->assist_tools_note = c->assist_tools_note;
    m->identity_note = c->identity_note;
    m->audio_devices = c->audio_devices;
    m->audio_device_count = c->audio_devices ? std::max(0, c->audio_device_count) : 0;
    m->stylus_offered = c->stylus_offered != 0;
    m->host_bindings = c->host_bindings != 0;
    m->shortcut_count = clampi(c->shortcut_count, 0, LAUNCHER_MAX_SHORTCUTS);
    // A minimum fast-forward speed below 1 becomes 2, and the maximum is raised to at least the
    // minimum. For example, host values of min 0 and max 1 give min 2 and max 2.
    m->fast_forward_min = c->fast_forward_min < 1 ? 2 : c->fast_forward_min;
    m->fast_forward_max = std::max(c->fast_forward_max, m->fast_forward_min);

    // A player count of 0 means the host left it unset and gives 2. Any other value is pinned to
    // 1..8, so 12 becomes 8 and -3 becomes 1.
    m->player_count = c->player_count == 0 ? 2 : clampi(c->player_count, 1, 8);
    m->expected_crc32 = c->expected_crc32;
    m->has_expected_crc32 = c->has_expected_crc32 != 0;
    m->sha256_list = c->sha256_list;
    m->sha256_count = c->sha256_list ? std::max(0, c->sha256_count) : 0;
    m->sha1_list = c->sha1_list;
    m->sha1_count = c->sha1_list ? std::max(0, c->sha1_count) : 0;
    m->controller_types_offered = c->controller_types_offered != 0;
    m->pad_type_choice_offered = c->pad_type_choice_offered != 0;
    m->analog_mode = clampi(c->analog_mode, 0, 2);
    m->aspect_choices = c->aspect_choices;
    m->window_size_offered = c->window_size_offered != 0;
    m->renderer_offered = c->renderer_offered != 0;
    m->supersampling_offered = c->supersampling_offered != 0;
    m->antialiasing_offered = c->antialiasing_offered != 0;
    m->texture_filter_offered = c->texture_filter_offered != 0;
    m->fmv_filter_offered = c->fmv_filter_offered != 0;
    m->screen_model_offered = c->screen_model_offered != 0;
    m->scanlines_offered = c->scanlines_offered != 0;
    m->frame_interpolation_offered = c->frame_interpolation_offered != 0;
    m->spu_high_quality_offered = c->spu_high_quality_offered != 0;
    m->rewind_offered = c->rewind_offered != 0;
    m->vsync_offered = c->vsync_offered != 0;
    m->skip_fmv_offered = c->skip_fmv_offered != 0;
    m->perspective_textures_offered = c->perspective_textures_offered != 0;
    m->bios_step = c->bios_step != 0;
    m->display_aspect_offered = c->display_aspect_offered != 0;
    m->deadzone_pair_offered = c->deadzone_pair_offered != 0;
    m->languages = c->languages;
    m->language_count = c->languages ? std::max(0, c->language_count) : 0;

    // Leading disc entries with a default path, at most eight.
    int discs = 0;
    // Counts the leading entries that have a non-empty default path and stops at the first one
    // that lacks it. For example, a set of 5 whose third entry has an empty path gives 2 discs.
    if (c->disc_set)
        while (discs < c->disc_set_count && discs < LAUNCHER_MAX_DISCS && c->disc_set[discs].default_path &&
               c->disc_set[discs].default_path[0])
            ++discs;
    m->disc_count = discs;
    // With no usable entry, the list pointer is left null, so disc_entries is non-null exactly
    // when disc_count is above 0.
    m->disc_entries = discs ? c->disc_set : nullptr;
    m->detect_game_id = c->detect_game_id;
    m->resolve_sbi = c->resolve_sbi;
    m->selection_user = c->selection_user;
    m->selection_changed = c->selection_changed;
    m->multi_selection_changed = c->multi_selection_changed;
    m->check_bios = c->check_bios;
    m->check_media = c->check_media;
}

// Brings the copied settings back within what copy_host found the host offers. It also fills in
// netplay texts and resets the lobby fields. It must run after copy_host, because it reads the
// counts, ranges and flags that copy_host set.
void repair_settings(LauncherModel* m, const LauncherConfig* c) {
    LauncherSettings& s = m->settings;
    if (s.netplay_view < 0 || s.netplay_view >= m->netplay_view_count) s.netplay_view = 0;
    // disc_number is 1-based and current_disc is a 0-based index. With 3 discs, disc_number 0
    // gives clampi(-1, 0, 2), which is 0, and disc_number 9 gives 2. With no discs, current_disc
    // is -1.
    m->current_disc = m->disc_count ? clampi(s.disc_number - 1, 0, m->disc_count - 1) : -1;
    if (!in_set(s.rewind_buffer, {50, 100, 150, 200})) s.rewind_buffer = 50;
    if (!in_set(s.rewind_interval, {1, 4, 8, 12, 15})) s.rewind_interval = 15;
    // A patch stays enabled only when the host offers patching and a patch path is stored. Without
    // the offer, both the flag and the path are wiped.
    if (m->rom_patch_offered) {
        if (!s.patch_path[0]) s.patch_enabled = 0;
    } else {
        s.patch_enabled = 0;
        s.patch_path[0] = '\0';
    }
    // The patched-result fields are always cleared here, so stored values never carry over into a
    // new model.
    s.patched_source_path[0] = '\0';
    s.patched_sha1[0] = '\0';
    s.patched_crc32[0] = '\0';
    // A speed below 1 counts as unset and takes the minimum. Any other speed is pinned between the
    // minimum and the maximum; for example, 9 with a range of 2..4 gives 4.
    if (s.fast_forward_speed < 1)
        s.fast_forward_speed = m->fast_forward_min;
    else
        s.fast_forward_speed = clampi(s.fast_forward_speed, m->fast_forward_min, m->fast_forward_max);
    // When the host supplies both default tables, each is read for the full size of the model's
    // tables. Any shortcut left at 0 in the settings then takes its default. Without the host's
    // tables, the stored shortcuts themselves become the defaults.
    if (c && c->default_shortcut_keys && c->default_shortcut_pads) {
        std::memcpy(m->default_shortcut_keys, c->default_shortcut_keys, sizeof m->default_shortcut_keys);
        std::memcpy(m->default_shortcut_pads, c->default_shortcut_pads, sizeof m->default_shortcut_pads);
        for (int i = 0; i < m->shortcut_count; ++i) {
            if (s.shortcut_keys[i] == 0) s.shortcut_keys[i] = m->default_shortcut_keys[i];
            if (s.shortcut_pads[i] == 0) s.shortcut_pads[i] = m->default_shortcut_pads[i];
        }
    } else {
        std::memcpy(m->default_shortcut_keys, s.shortcut_keys, sizeof m->default_shortcut_keys);
        std::memcpy(m->default_shortcut_pads, s.shortcut_pads, sizeof m->default_shortcut_pads);
    }
    // When the offer exists, both flags become 0 or 1, and linear filtering wins. With both set,
    // sharp_fractional ends up 0.
    if (m->sharp_fractional_offered) {
        s.linear_filter = s.linear_filter ? 1 : 0;
        s.sharp_fractional = s.linear_filter ? 0 : (s.sharp_fractional ? 1 : 0);
    }
    if (m->frame_blend_offered) s.frame_blend = s.frame_blend ? 1 : 0;
    if (m->run_ahead_offered) s.run_ahead = clampi(s.run_ahead, 0, 4);
    // Any pending network-play request in the stored settings is dropped.
    std::memset(s.netplay_request, 0, sizeof s.netplay_request);
    // What the network-play service remembers fills in for what the host's
    // settings lack; its texts come from a server and are cleaned.
    NetplayService* np = m->netplay_service;
    // A player name that came from the server passes through peer_text_clean, with a limit of 63,
    // before it is stored. It is used only when the settings hold no name of their own.
    if (!s.player_name[0] && np && np->saved_player_name)
        peer_text_clean(np->saved_player_name(np->user_data), s.player_name, sizeof s.player_name, 63);
    copy_text_bounded(m->netplay_name, sizeof m->netplay_name, s.player_name);
    if (np && np->server_address)
        peer_text_clean(np->server_address(np->user_data), m->netplay_service_text, sizeof m->netplay_service_text,
                        255);
    // A lobby name is made only when a player name exists. For example, "Ann" gives "Ann's Lobby";
    // otherwise lobby_name stays empty from the zeroing.
    if (m->netplay_name[0]) std::snprintf(m->lobby_name, sizeof m->lobby_name, "%s's Lobby", m->netplay_name);
    // The network-play form fields always start from these fixed values. They are not taken from
    // the stored settings.
    copy_text_bounded(m->host_port_text, sizeof m->host_port_text, "7777");
    copy_text_bounded(m->join_port_text, sizeof m->join_port_text, "7777");
    copy_text_bounded(m->join_address_text, sizeof m->join_address_text, "127.0.0.1");
    copy_text_bounded(m->public_address_text, sizeof m->public_address_text, "Detecting...");
    m->lobby_index = -1;
    m->lobby_size = 6;
    m->lobby_count_b = 10;
    m->lobby_flag = true;
}

// Picks a platform profile. Without a config it uses "snes". Next it tries the profile matching
// the console name. Failing that, any of the listed offers picks "psx", and everything else falls
// back to "snes".
const PlatformProfile* choose_profile(const LauncherConfig* c) {
    if (!c) return launcher_profile_by_id("snes");
    if (const PlatformProfile* p = launcher_profile_for_console(c->console_name)) return p;
    if (c->controller_types_offered || c->window_size_offered || c->renderer_offered || c->bios_step ||
        c->supersampling_offered)
        return launcher_profile_by_id("psx");
    return launcher_profile_by_id("snes");
}

// Applies the repairs that depend on the platform profile. Because it reads m->platform_profile,
// choose_profile must be stored in the model before this runs.
void repair_by_profile(LauncherModel* m, const LauncherConfig* c) {
    LauncherSettings& s = m->settings;
    const PlatformProfile* p = m->platform_profile;
    // The player count is capped by the profile's maximum. The lobby always has at least 2 seats,
    // even for a one-player game.
    if (p) m->player_count = std::min(m->player_count, p->max_players);
    m->lobby_seats = m->player_count == 1 ? 2 : m->player_count;
    // This sets each player's pad type. Without a type choice, every player gets analog_mode.
    // Next, a type that the profile lists is kept, and an unknown type becomes the profile's first
    // type. With no profile list, device 1 forces type 2, and type 0 becomes 1.
    if (m->controller_types_offered) {
        for (int i = 0; i < LAUNCHER_MAX_PLAYERS; ++i) {
            if (!m->pad_type_choice_offered) {
                s.pad_type[i] = m->analog_mode;
            } else if (p && p->controller_type_count > 0) {
                bool known = false;
                for (int t = 0; t < p->controller_type_count; ++t)
                    if (p->controller_types[t].id == s.pad_type[i]) known = true;
                if (!known) s.pad_type[i] = p->controller_types[0].id;
            } else if (s.device[i] == 1) {
                s.pad_type[i] = 2;
            } else if (s.pad_type[i] == 0) {
                s.pad_type[i] = 1;
            }
        }
    }
    // Re-reads the cartridge info for each pak port, because the settings that name the ROM and
    // save files were just copied in.
    for (int port = 0; port < model_pak_ports(m); ++port) model_refresh_tpak_info(m, port);
    if (m->aspect_name_count > 0) {
        s.aspect_index = clampi(s.aspect_index, 0, m->aspect_name_count - 1);
    } else if (m->aspect_choices) {
        // Folds the index into 0, 1 or 2. An index that is not allowed falls back to 1 when bit
        // value 2 of aspect_choices is set and the index was not already 1; otherwise it falls
        // back to 0. For example, index 5 gives 2, and if 2 is disallowed while that bit is set,
        // the result is 1.
        int idx = s.aspect_index < 1 ? 0 : (s.aspect_index >= 2 ? 2 : 1);
        if (idx && !model_aspect_choice_allowed(m, idx))
            idx = ((m->aspect_choices & 2) && idx != 1) ? 1 : 0;
        s.aspect_index = idx;
    }
    s.screen_layout = m->screen_layout_count > 0 ? clampi(s.screen_layout, 0, m->screen_layout_count - 1) : 0;
    if (m->window_size_offered && !in_set(s.window_width, {960, 1280, 1600, 1920})) s.window_width = 960;
    if (m->supersampling_offered) s.supersampling = s.supersampling == 0 ? 1 : clampi(s.supersampling, 1, 4);
    if (m->screen_model_offered) {
        // Without a profile that lists screen models, 4 models are assumed, so the setting is
        // pinned to 0..3.
        int count = (p && p->screen_model_count > 0) ? p->screen_model_count : 4;
        s.screen_model = clampi(s.screen_model, 0, count - 1);
    }
    if (m->texture_filter_offered) s.texture_filter = s.texture_filter ? 1 : 0;
    // An FMV filter outside 1..4 becomes 4.
    if (m->fmv_filter_offered && (s.fmv_filter < 1 || s.fmv_filter > 4)) s.fmv_filter = 4;
    model_resolve_renderer(m);
    if (m->frame_interpolation_offered && !in_set(s.presentation_target, {0, 90, 120, 144, 165, 240}))
        s.presentation_target = 0;
    if (m->vsync_offered && (s.vsync_mode < 1 || s.vsync_mode > 3)) s.vsync_mode = 1;
    if (m->language_count > 0) s.language = clampi(s.language, 0, m->language_count - 1);
    if (m->deadzone_pair_offered) {
        // Rounds the first stick's deadzone toward zero to a multiple of 5, pins it to 0..50 and
        // copies it to both sticks. For example, 23 gives 20, 67 gives 50, and -7 gives -5 and
        // then 0.
        int dz = clampi((s.stick_deadzone[0] / 5) * 5, 0, 50);
        s.stick_deadzone[0] = s.stick_deadzone[1] = dz;
    }
    if (m->keyboard_mouse_offered) {
        // A sensitivity of 0 or less counts as never set. It installs the full keyboard-and-mouse
        // default: device 1 for the first player, mouse on, y inverted and fixed button mappings.
        // A set value is only pinned to 0.01..0.5.
        if (s.mouse_sensitivity <= 0.0f) {
            s.device[0] = 1;
            s.mouse_enabled = 1;
            s.mouse_sensitivity = 0.06f;
            s.mouse_invert_x = 0;
            s.mouse_invert_y = 1;
            s.mouse_buttons[0] = 0;
            s.mouse_buttons[1] = 2;
            s.mouse_buttons[2] = -1;
        } else {
            s.mouse_sensitivity = std::clamp(s.mouse_sensitivity, 0.01f, 0.5f);
        }
    }
    if (m->motion_offered)
        s.gyro_sensitivity = s.gyro_sensitivity <= 0.0f ? 1.0f : std::clamp(s.gyro_sensitivity, 0.25f, 4.0f);
    // Applies only when the profile offers cells. An unset count of 0 becomes 8, and any other
    // count is pinned to 1..16.
    if (p && p->cells_offered) s.widescreen_cells = s.widescreen_cells == 0 ? 8 : clampi(s.widescreen_cells, 1, 16);
    (void)c;
}

}  // namespace

// Always clears the port's info and its valid flag first. The info is filled, and marked valid,
// only when the host gives a reader, a ROM path is stored and the reader reports success. An empty
// save path is passed as null.
void model_refresh_tpak_info(LauncherModel* m, int port) {
    if (!m || port < 0 || port > 3) return;
    std::memset(&m->tpak_info[port], 0, sizeof m->tpak_info[port]);
    m->tpak_info_valid[port] = false;
    if (m->tpak_cartridge_info && m->settings.tpak_rom_paths[port][0]) {
        TpakCartridgeInfo info{};
        const char* save = m->settings.tpak_save_paths[port][0] ? m->settings.tpak_save_paths[port] : nullptr;
        if (m->tpak_cartridge_info(m->settings.tpak_rom_paths[port], save, &info, 0)) {
            m->tpak_info[port] = info;
            m->tpak_info_valid[port] = true;
        }
    }
}

// Builds a complete model from nothing. The steps run in this order: zero the model, take the
// host's description, copy and repair the settings, pick the profile and apply its repairs, choose
// the media file, inspect the memory cards, evaluate the BIOS, set up network play, open the setup
// wizard when needed, and reset the binding texts. Later steps read fields that earlier steps set.
void init_launcher_model(LauncherModel* m, const LauncherSettings* settings, const LauncherConfig* c,
                         const char* media_path) {
    if (!m) return;
    // Zeroing comes first because copy_host relies on untouched fields reading as zero or null.
    std::memset(m, 0, sizeof *m);
    // After the zeroing every index is 0, which is a real pad id, so each slot is set to
    // LAUNCHER_PAD_NONE instead.
    for (int32_t& pad : m->pad_index) pad = LAUNCHER_PAD_NONE;   // 0 is a pad's id
    if (c) {
        copy_host(m, c);
    } else {
        m->title = "Unknown Game";
        m->region_text = "";
        m->media_noun = "ROM";
        m->player_count = 2;
        m->fast_forward_min = 2;
        m->fast_forward_max = 2;
    }
    // The settings are copied in after copy_host, so that repair_settings checks them against the
    // host's offers and ranges.
    if (settings) m->settings = *settings;
    repair_settings(m, c);
    // The host's default settings are taken as given. They do not pass through the repairs above.
    if (c && c->default_settings && c->has_defaults) {
        m->default_settings = *c->default_settings;
        m->has_defaults = true;
    }
    if (m->adaptive_aspect_offered)
        m->settings.adaptive_aspect = m->settings.adaptive_aspect ? 1 : 0;
    else
        m->settings.adaptive_aspect = 0;
    // A negative value disables a memory card, and any other value enables it. For example, -1
    // gives 0, while both 0 and 5 give 1.
    for (int i = 0; i < 2; ++i) m->settings.memcard_enabled[i] = m->settings.memcard_enabled[i] >= 0 ? 1 : 0;

    m->platform_profile = choose_profile(c);
    repair_by_profile(m, c);

    // Media path: the offered one, else the remembered files beside the
    // executable, the first whose path still opens. When none does, the first
    // remembered path is selected all the same, so the panel says why it is
    // not offered (missing, a folder, a FIFO...) instead of "No ROM loaded".
    char chosen[1024];
    // An offered path too long for the buffer is dropped rather than cut. That leaves chosen
    // empty, so the remembered files are tried next.
    if (path_fits(media_path, sizeof chosen, "game file")) copy_text_bounded(chosen, sizeof chosen, media_path ? media_path : "");
    else chosen[0] = '\0';
    if (!chosen[0] || !file_opens(chosen)) {
        // The file list is built in order: the host's remembered-file name, or "rom.cfg" when none
        // is given, then "rom.cfg" and "disc.cfg". Either of the last two is skipped when the
        // first name already has that base name, so no file is read twice. For example, "disc.cfg"
        // gives the list {disc.cfg, rom.cfg}.
        const char* name = (m->remembered_media_file && *m->remembered_media_file) ? m->remembered_media_file : "rom.cfg";
        const char* names[3] = {name, nullptr, nullptr};
        if (!path_basename_equal_nocase(name, "rom.cfg")) names[1] = "rom.cfg";
        if (!path_basename_equal_nocase(name, "disc.cfg")) names[2] = "disc.cfg";
        char found[1024], unusable[1024] = "";
        bool ok = false;
        for (const char* n : names) {
            if (!n || !read_remembered_line(n, found)) continue;
            if (file_opens(found)) {
                ok = true;
                break;
            }
            // Only the first remembered path that fails to open is kept for use later.
            if (!unusable[0]) copy_text_bounded(unusable, sizeof unusable, found);
        }
        if (ok) copy_text_bounded(chosen, sizeof chosen, found);
        else if (!chosen[0] && unusable[0]) copy_text_bounded(chosen, sizeof chosen, unusable);
    }
    // The media file is selected before the password record is read, and both read the settings as
    // already repaired.
    select_media_file(m, chosen);
    read_password_record(m);

    if (m->inspect_memcard) {
        for (int i = 0; i < 2; ++i) {
            if (!m->settings.memcard_paths[i][0]) continue;
            MemcardReport report{};
            if (m->inspect_memcard(m->settings.memcard_paths[i], &report)) {
                uint16_t mask = 0;
                // Each of the 15 blocks becomes one bit of the mask. For example, blocks 0 and 3
                // in use give 0x0009. When an inspection fails, the card's mask and flags stay
                // zero.
                for (int b = 0; b < 15; ++b)
                    if (report.used[b]) mask |= uint16_t(1u << b);
                m->memcard_blocks[i] = mask;
                m->memcard_inspected[i] = true;
                m->memcard_valid[i] = report.valid != 0;
            }
        }
    }

    m->current_screen = 0;
    m->action_request = 0;
    m->selected_player = 0;
    m->setup_wizard_step = 1;
    m->toolchain_auto_download = true;
    m->job_progress = -1.0f;
    // Without a toolchain step, both toolchain callbacks are dropped. Later code therefore sees
    // them as null even if the host supplied them.
    if (!m->toolchain_step) {
        m->toolchain_present = nullptr;
        m->toolchain_versions = nullptr;
    }
    // The BIOS is evaluated here because the wizard decision below reads bios_usable and
    // bios_needs_rebuild.
    model_evaluate_bios(m);

    if (c && c->start_in_netplay && m->netplay_available) {
        m->netplay_active = true;
        m->current_screen = 3;
        // Back from a match while still in the room: take the room's values.
        NetplayService* np = m->netplay_service;
        // The service pointer is known to be non-null here, because netplay_available already
        // required it.
        if (np->in_lobby && np->in_lobby(np->user_data)) {
            if (c->netplay_lobby_text && c->netplay_lobby_text[0])
                peer_text_clean(c->netplay_lobby_text, m->lobby_name, sizeof m->lobby_name, 95);
            if (np->rollback_enabled) m->lobby_flag = np->rollback_enabled(np->user_data) != 0;
            if (np->input_delay) {
                int delay = np->input_delay(np->user_data);
                // An input delay below 2 gives 6, and larger delays are capped at 20. For example,
                // 1 gives 6, 8 gives 8 and 30 gives 20.
                m->lobby_size = delay < 2 ? 6 : std::min(delay, 20);
            }
        }
    }
    if (m->generator_offered) {
        bool bios_bad = m->bios_step && !m->bios_usable && !m->bios_needs_rebuild;
        // The wizard opens when no media is selected, when the size reads "--", when the BIOS step
        // finds an unusable BIOS that cannot be rebuilt, or when the host asks for it.
        if (!m->media_selected || std::strcmp(m->media_size_text, "--") == 0 || bios_bad ||
            (c && c->wizard_requested))
            m->setup_wizard_open = true;
    }
    if (!m->toolchain_step) {
        m->toolchain_ready = true;
        m->setup_wizard_step = 1;
    } else {
        if (!m->toolchain_present || !m->toolchain_present(m)) {
            m->toolchain_ready = false;
            if (c && c->toolchain_note) copy_text_bounded(m->toolchain_note, sizeof m->toolchain_note, c->toolchain_note);
        } else {
            m->toolchain_ready = true;
            if (m->toolchain_versions) {
                char a[64] = {0}, b[64] = {0};
                // A true result marks an update as available. On false, any version text the
                // callback still wrote is kept.
                if (m->toolchain_versions(a, sizeof a, b, sizeof b)) {
                    m->toolchain_update_available = true;
                    copy_text_bounded(m->toolchain_installed_version, 64, a);
                    copy_text_bounded(m->toolchain_latest_version, 64, b);
                } else {
                    if (a[0]) copy_text_bounded(m->toolchain_installed_version, 64, a);
                    if (b[0]) copy_text_bounded(m->toolchain_latest_version, 64, b);
                }
            }
        }
        // The wizard starts at step 0 only while it is open and the toolchain is either missing or
        // has an update that was not skipped. Otherwise it starts at step 1.
        if (!m->setup_wizard_open)
            m->setup_wizard_step = 1;
        else if (!m->toolchain_ready)
            m->setup_wizard_step = 0;
        else
            m->setup_wizard_step = (m->toolchain_update_available && !m->toolchain_update_skipped) ? 0 : 1;
    }

    // Binding labels and texts start unbound; the binding store fills them.
    static const char* const kDefaultLabels[12] = {"Up", "Down", "Left", "Right", "X",     "Z",
                                                  "S",  "A",    "D",    "C",     "Enter", "RShift"};
    // The number of slots is the profile's button count, capped at LAUNCHER_BINDING_SLOTS, or 12
    // when there is no profile. Slots past the 12 built-in labels are labelled "(unbound)".
    int slots = m->platform_profile ? std::min(m->platform_profile->button_count, LAUNCHER_BINDING_SLOTS) : 12;
    for (int slot = 0; slot < slots; ++slot) {
        copy_text_bounded(m->binding_labels[slot], 32, slot < 12 ? kDefaultLabels[slot] : "(unbound)");
        for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p) {
            copy_text_bounded(m->key_text[p][slot], 32, "(unbound)");
            copy_text_bounded(m->key2_text[p][slot], 32, "(unbound)");
            copy_text_bounded(m->pad_text[p][slot], 32, "(unbound)");
        }
    }
    // The hotkey texts and the automap step start empty and at 0, ready for the binding store to
    // fill them in.
    for (auto& t : m->hotkey_text) t[0] = '\0';
    m->automap_step = 0;
}
