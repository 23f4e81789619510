// Gates for Play, Generate and the set-up wizard, and the BIOS choice.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "launcher_files.h"
#include "launcher_model.h"

namespace {

// A selected file whose size text is still "--" counts as unreadable, so every gate built on this
// helper treats it the same as having no media.
bool media_readable(const LauncherModel* m) {
    return m->media_selected && std::strcmp(m->media_size_text, "--") != 0;
}

// A model without a platform profile is treated as a non-disc platform.
bool disc_platform(const LauncherModel* m) { return m->platform_profile && m->platform_profile->is_disc_platform; }

// Non-disc platforms always pass; on disc platforms the game-id state must be neither 0 nor 3 for
// the image to be accepted.
bool disc_accepted(const LauncherModel* m) {
    if (!disc_platform(m)) return true;
    return m->game_id.state != 0 && m->game_id.state != 3;
}

// Generation is possible when either of the two prepare-disc members is set.
bool has_prepare(const LauncherModel* m) { return m->prepare_disc_progress || m->prepare_disc; }

// False (and one line) when the path, resolved, is longer than the field.
bool real_or_same(const char* path, char out[512]) {
    // The output is cleared first, so a null or empty path yields an empty string and true; that
    // empty result is how the OpenBIOS choice travels through the setters.
    out[0] = '\0';
    if (!path || !path[0]) return true;
    // realpath with a null buffer allocates its result, which is freed below; when resolution
    // fails the path is used exactly as given.
    char* real = realpath(path, nullptr);
    const char* chosen = real ? real : path;
    bool fits = path_fits(chosen, 512, "BIOS");
    // On a too-long path out stays empty, so callers must test the return value before using out.
    if (fits) copy_text_bounded(out, 512, chosen);
    std::free(real);
    return fits;
}

// Used by model_set_bios_path when the check ran, flagged a rebuild, and gave no message of its
// own.
const char* kRebuildNeeded =
    "This retail BIOS is not compiled into the current build. Generate & rebuild to add it (or Use OpenBIOS).";

}  // namespace

// Checks run in order: readable and unrefused media, a file for an enabled patch,
// platform-specific media checks, a usable BIOS, and no running job.
bool model_ready_to_play(const LauncherModel* m) {
    if (!m || !media_readable(m) || m->media_refusal[0]) return false;
    if (m->rom_patch_offered && m->settings.patch_enabled && !m->settings.patch_path[0]) return false;
    if (disc_platform(m)) {
        if (!disc_accepted(m)) return false;
    } else {
        // A hash is enforced only when one is expected: the CRC flag, or a nonzero count of
        // SHA-256 or SHA-1 entries. A cartridge with none of these passes on readability alone.
        if (m->has_expected_crc32 && !m->media_crc_ok) return false;
        if (m->sha256_count > 0 && !m->media_sha256_ok) return false;
        if (m->sha1_count > 0 && !m->media_sha1_ok) return false;
    }
    // Without a BIOS step this never blocks, since model_evaluate_bios sets bios_usable true in
    // that case.
    if (m->bios_step && !m->bios_usable) return false;
    return !m->job_running;
}

// True only when everything else could proceed and a non-empty BIOS path either needs a rebuild or
// is unusable. The empty path (OpenBIOS) never produces this state, and it stays false while a job
// runs.
bool model_bios_blocks_play(const LauncherModel* m) {
    if (!m || !m->bios_step || m->job_running || !media_readable(m) || !disc_accepted(m)) return false;
    if (!m->settings.bios_path[0]) return false;
    return m->bios_needs_rebuild || !m->bios_usable;
}

bool model_can_generate(const LauncherModel* m) {
    return m && m->generator_offered && !m->build_required && has_prepare(m);
}

// Returns bios_needs_rebuild once generation applies; model_evaluate_bios sets that flag only for
// a non-empty path that the check accepted.
bool model_bios_verified(const LauncherModel* m) {
    if (!m || !m->generator_offered || !m->bios_step || !m->settings.bios_path[0]) return false;
    return m->bios_needs_rebuild;
}

// A null result means either that generation does not apply or that nothing blocks it;
// model_generate_allowed repeats the first guard to tell the two apart. Messages follow priority
// order. For example, a two-disc set with one disc found gets the "Locate every disc" text.
const char* model_generate_blocker(const LauncherModel* m) {
    if (!m || !m->generator_offered || !m->bios_step || !m->settings.bios_path[0] || !m->bios_needs_rebuild)
        return nullptr;
    if (m->job_running) return "Wait for the current job to finish";
    if (!has_prepare(m)) return "Generate is unavailable (project/SDK not found)";
    if (!media_readable(m) || !m->media_path[0]) return "Select a disc image first";
    if (m->disc_count > 1 && count_present_discs(m) < m->disc_count) return "Locate every disc of the set first";
    if (disc_platform(m) && !disc_accepted(m)) return "Disc image not accepted";
    return nullptr;
}

bool model_generate_allowed(const LauncherModel* m) {
    if (!m || !m->generator_offered || !m->bios_step || !m->settings.bios_path[0] || !m->bios_needs_rebuild)
        return false;
    // Repeating the guard above matters, because a null blocker alone would also mean "not
    // applicable".
    return model_generate_blocker(m) == nullptr;
}

// The wizard's confirm gate. Unlike model_ready_to_play, it skips hash checks but requires a media
// path, a complete disc set and a ready build when one is required.
bool model_can_confirm_media(const LauncherModel* m) {
    if (!m || m->job_running || !m->media_selected || !m->media_path[0]) return false;
    if (m->bios_step && !m->bios_usable) return false;
    if (m->disc_count > 1 && count_present_discs(m) < m->disc_count) return false;
    if (m->build_required && !m->build_ready) return false;
    if (disc_platform(m)) {
        if (!disc_accepted(m)) return false;
        // On disc platforms with netplay, a zero value3 in the game id holds back confirmation.
        if (m->netplay_available && m->game_id.value3 == 0) return false;
    }
    return true;
}

// Non-disc platforms are join-ready as soon as netplay exists, even with no media selected; disc
// platforms need state exactly 1, a nonzero value3 and a product code.
bool model_netplay_join_ready(const LauncherModel* m) {
    if (!m || !m->netplay_available) return false;
    if (!disc_platform(m)) return true;
    return m->media_selected && m->game_id.state == 1 && m->game_id.value3 != 0 && m->game_id.product_code[0];
}

void model_confirm_media(LauncherModel* m) {
    // The gate is checked again here, so callers may invoke this unconditionally; selections are
    // saved before the wizard closes.
    if (!model_can_confirm_media(m)) return;
    save_launcher_selections(m);
    m->setup_wizard_open = false;
    m->job_label[0] = '\0';
    m->setup_status_text[0] = '\0';
}

void model_evaluate_bios(LauncherModel* m) {
    if (!m) return;
    // Everything is reset first, so each return path below leaves the flags and message consistent
    // with that path alone.
    m->bios_usable = m->bios_second_verdict = m->bios_needs_rebuild = false;
    m->bios_message[0] = '\0';
    if (!m->bios_step) {
        m->bios_usable = true;
        return;
    }
    const char* path = m->settings.bios_path;
    // Without a check hook, a named file only has to open, while an empty path means OpenBIOS and
    // is always usable.
    if (!m->check_bios) {
        if (path[0]) {
            m->bios_usable = file_opens(path);
            if (!m->bios_usable) copy_text_bounded(m->bios_message, sizeof m->bios_message, "BIOS file not found.");
        } else {
            m->bios_usable = true;
            copy_text_bounded(m->bios_message, sizeof m->bios_message, "Using OpenBIOS.");
        }
        return;
    }
    BiosCheck check{};
    // When the hook itself fails, all three verdicts stay false.
    if (!m->check_bios(path, &check)) {
        copy_text_bounded(m->bios_message, sizeof m->bios_message, "BIOS verification failed.");
        return;
    }
    m->bios_usable = check.usable != 0;
    m->bios_second_verdict = check.second_verdict != 0;
    // An empty path never needs a rebuild, whatever the check reports.
    if (path[0]) m->bios_needs_rebuild = check.needs_rebuild != 0;
    // The hook fills this buffer, so it is terminated here before being copied.
    check.message[sizeof check.message - 1] = '\0';
    if (check.message[0])
        copy_text_bounded(m->bios_message, sizeof m->bios_message, check.message);
    else if (!path[0] && m->bios_usable)
        copy_text_bounded(m->bios_message, sizeof m->bios_message, "Using OpenBIOS.");
}

void model_apply_bios_path(LauncherModel* m, const char* path) {
    if (!m) return;
    char real[512];
    // A path that cannot be stored leaves every field untouched.
    if (!real_or_same(path, real)) return;
    copy_text_bounded(m->settings.bios_path, sizeof m->settings.bios_path, real);
    // Clearing the pending and restore state means a later revert or settle has nothing to act on.
    m->pending_bios_path[0] = '\0';
    m->bios_restore_saved = false;
    m->bios_restore_path[0] = '\0';
    model_evaluate_bios(m);
    save_launcher_selections(m);
}

void model_set_bios_path(LauncherModel* m, const char* path) {
    if (!m) return;
    char real[512];
    if (!real_or_same(path, real)) return;
    // Picking the already-stored resolved path does nothing.
    if (std::strcmp(real, m->settings.bios_path) == 0) return;
    if (!m->check_bios) {
        model_apply_bios_path(m, real);
        return;
    }
    BiosCheck check{};
    // The candidate is checked before any settings change.
    bool ran = m->check_bios(real, &check) != 0;
    check.message[sizeof check.message - 1] = '\0';
    bool usable = ran && check.usable;
    // If the check could not run, every non-empty path counts as needing a rebuild, while the
    // empty path falls into the unusable branch. For example, a failed check on "/x/bios.bin"
    // becomes pending with "BIOS verification failed.".
    bool needs_rebuild = ran ? (real[0] && check.needs_rebuild) : real[0] != '\0';
    if (!needs_rebuild) {
        // Only a BIOS the check accepts is applied, OpenBIOS included.
        if (usable) {
            model_apply_bios_path(m, real);
            return;
        }
        // A rejected candidate changes only the message. If the check ran with no text, the old
        // message stays.
        if (!ran)
            copy_text_bounded(m->bios_message, sizeof m->bios_message, "BIOS verification failed.");
        else if (check.message[0])
            copy_text_bounded(m->bios_message, sizeof m->bios_message, check.message);
        return;
    }
    copy_text_bounded(m->pending_bios_path, sizeof m->pending_bios_path, real);
    const char* msg = (ran && check.message[0]) ? check.message : (ran ? kRebuildNeeded : "BIOS verification failed.");
    copy_text_bounded(m->bios_message, sizeof m->bios_message, msg);
    // Outside the wizard only the pending path and a prompt are set, and settings stay as they
    // were.
    if (!m->setup_wizard_open) {
        m->bios_switch_prompt = true;
        return;
    }
    char saved_msg[256];
    copy_text_bounded(saved_msg, sizeof saved_msg, m->bios_message);
    // Only the first tentative switch records the path to restore, so several picks in a row still
    // revert to the original.
    if (!m->bios_restore_saved) {
        copy_text_bounded(m->bios_restore_path, sizeof m->bios_restore_path, m->settings.bios_path);
    }
    copy_text_bounded(m->settings.bios_path, sizeof m->settings.bios_path, real);
    m->bios_restore_saved = true;
    model_evaluate_bios(m);
    // model_evaluate_bios clears the message, so the candidate's text is restored when evaluation
    // leaves none.
    if (!m->bios_message[0]) copy_text_bounded(m->bios_message, sizeof m->bios_message, saved_msg);
}

void model_confirm_bios_switch(LauncherModel* m) {
    if (!m) return;
    // The prompt is closed and the pending path dropped, without copying it into settings; the
    // current path is then re-evaluated.
    m->bios_switch_prompt = false;
    m->pending_bios_path[0] = '\0';
    if (m->return_to_wizard) {
        m->return_to_wizard = false;
        m->setup_wizard_open = true;
    }
    model_evaluate_bios(m);
}

void model_open_bios_not_ready(LauncherModel* m) {
    if (m) m->bios_not_ready_prompt = true;
}

void model_close_bios_not_ready(LauncherModel* m) {
    if (m) m->bios_not_ready_prompt = false;
}

void model_use_openbios_and_close(LauncherModel* m) {
    if (!m) return;
    m->bios_not_ready_prompt = false;
    // OpenBIOS goes through the normal setter, so the check must accept the empty path, and
    // nothing happens if it is already current.
    model_set_bios_path(m, "");
}

void model_settle_bios_switch(LauncherModel* m) {
    // Keeps a tentative wizard switch by forgetting its restore data and saving.
    if (!m || !m->bios_restore_saved) return;
    m->pending_bios_path[0] = '\0';
    m->bios_restore_path[0] = '\0';
    m->bios_restore_saved = false;
    save_launcher_selections(m);
}

void model_revert_bios_switch(LauncherModel* m) {
    if (!m || !m->bios_restore_saved) return;
    // Restores the path recorded at the first tentative switch, then re-evaluates and saves.
    copy_text_bounded(m->settings.bios_path, sizeof m->settings.bios_path, m->bios_restore_path);
    m->pending_bios_path[0] = '\0';
    m->bios_restore_path[0] = '\0';
    m->bios_restore_saved = false;
    model_evaluate_bios(m);
    save_launcher_selections(m);
}
