// Long host operations run one at a time on a detached worker thread.
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "launcher_files.h"
#include "launcher_model.h"

namespace {

// Guards every field of g_job. The worker thread (launcher_job_thread, job_report_progress) and
// the main thread (start_job, poll_launcher_job) both touch them, so each access to g_job takes
// this lock.
std::mutex g_job_mutex;
// The single job slot. owner stays non-null from start_job until poll_launcher_job collects the
// result. A null owner means there is nothing to report, so poll ignores the slot.
LauncherJob g_job;

const char* kFailedThread = "Failed to start prepare thread.";
const char* kDownloadUnverified =
    "Automatic download is unavailable: this build cannot verify the integrity of downloaded build tools. "
    "Choose a toolchain zip instead.";

// Runs on the detached thread. It copies the request under the lock and picks the host callback by
// kind (0 disc prepare, 1 build, 2 toolchain ensure, 3 FMV playback optimize, any other value FMV
// timing). It drops the lock for the long call, then retakes it to publish success, output and
// message and set done.
void launcher_job_thread(LauncherJob* job) {
    std::unique_lock<std::mutex> lock(g_job_mutex);
    LauncherModel* owner = job->owner;
    uint32_t kind = job->kind;
    char input[512], zip[512];
    // Local copies let the callback read its inputs while the lock is released.
    copy_text_bounded(input, sizeof input, job->input_path);
    copy_text_bounded(zip, sizeof zip, job->zip_path);
    uint32_t mode = job->mode;
    job->output[0] = '\0';
    job->message[0] = '\0';
    job->success = 0;
    // The host operations are read while the model cannot change them: the
    // main thread only touches them when no job runs.
    JobSimpleFn prepare = owner ? owner->prepare_disc : nullptr;
    JobOperationFn op = nullptr;
    ToolchainEnsureFn ensure = owner ? owner->toolchain_ensure : nullptr;
    const char* missing = nullptr;
    switch (kind) {
        case 0:
            op = owner ? owner->prepare_disc_progress : nullptr;
            // Disc prepare accepts either the progress-reporting callback or the plain one; op,
            // when present, is preferred below.
            if (!op && !prepare) missing = "No prepare callback.";
            break;
        case 1:
            op = owner ? owner->build_game : nullptr;
            if (!op) missing = "No rebuild callback.";
            break;
        case 2:
            if (!ensure) missing = "No toolchain ensure callback.";
            break;
        case 3:
            op = owner ? owner->optimize_fmv_playback : nullptr;
            if (!op) missing = "No PGO optimize callback.";
            break;
        default:
            op = owner ? owner->optimize_fmv_timing : nullptr;
            if (!op) missing = "No FMV timing optimize callback.";
            break;
    }
    // A missing callback ends the job at once with success still 0. poll_launcher_job then reports
    // it as a failure with this message. The unique_lock releases on return.
    if (!owner || missing) {
        copy_text_bounded(job->message, sizeof job->message, missing ? missing : "No prepare callback.");
        job->done = 1;
        return;
    }
    // Released before the callback so that job_report_progress, which the callback may call and
    // which takes this lock, cannot deadlock. It also lets poll_launcher_job read progress
    // meanwhile.
    lock.unlock();
    char output[512] = {0};
    char message[256] = {0};
    int ok;
    if (kind == 2)
        ok = ensure(mode, zip[0] ? zip : nullptr, message, sizeof message, job_report_progress, job);
    else if (kind == 0 && !op)
        ok = prepare(input, output, sizeof output, message, sizeof message);
    else
        ok = op(input, output, sizeof output, message, sizeof message, job_report_progress, job);
    // Forces termination in case the callback filled a buffer to its end without a NUL.
    output[sizeof output - 1] = '\0';
    message[sizeof message - 1] = '\0';
    lock.lock();
    job->success = ok != 0;
    // The toolchain callback writes no output, so a success is given a non-empty output text.
    if (kind == 2 && ok) copy_text_bounded(output, sizeof output, "ok");
    copy_text_bounded(job->output, sizeof job->output, output);
    copy_text_bounded(job->message, sizeof job->message, message);
    job->done = 1;
}

// Host-supplied texts win unless null or empty: pick("", "Build complete.") gives the fallback.
const char* pick(const char* host, const char* fallback) { return (host && host[0]) ? host : fallback; }

// Callers check job_running first; the chained build in poll_launcher_job runs after owner was
// cleared. The slot is reset before the thread starts, so a stale done or output from the last job
// cannot leak into this one.
void start_job(LauncherModel* m, uint32_t kind, const char* input, const char* title, const char* label,
               uint32_t mode = 0, const char* zip = nullptr) {
    {
        std::lock_guard<std::mutex> lock(g_job_mutex);
        std::memset(&g_job, 0, sizeof g_job);
        g_job.owner = m;
        g_job.kind = kind;
        // A negative progress means indeterminate; poll_launcher_job only copies fractions of zero
        // or more to the model.
        g_job.progress = -1.0f;
        copy_text_bounded(g_job.input_path, sizeof g_job.input_path, input);
        g_job.mode = mode;
        copy_text_bounded(g_job.zip_path, sizeof g_job.zip_path, zip);
    }
    // The model's own fields are written here without the lock; the worker reads only the model's
    // callbacks and the g_job copy.
    m->job_running = true;
    m->job_spinner = 0;
    m->job_progress = -1.0f;
    copy_text_bounded(m->job_title, sizeof m->job_title, title);
    m->setup_status_text[0] = '\0';
    copy_text_bounded(m->job_label, sizeof m->job_label, label);
    try {
        // Detached, so the thread works on the global slot, not on anything of this call's frame.
        // If the thread cannot be created, the exception lands in the catch below.
        std::thread(launcher_job_thread, &g_job).detach();
    } catch (...) {
        m->job_running = false;
        m->job_label[0] = '\0';
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text, kFailedThread);
        std::lock_guard<std::mutex> lock(g_job_mutex);
        // With owner cleared, poll_launcher_job returns without reading the slot, and the model
        // already shows the failure text.
        g_job.owner = nullptr;
    }
}

void open_wizard(LauncherModel* m, int step) {
    m->setup_wizard_open = true;
    m->setup_wizard_step = step;
}

}  // namespace

// Called from host callbacks on the worker thread. An empty or null text keeps the previous label.
// progress_changed tells poll_launcher_job there is something new, and it clears the flag once
// copied.
void job_report_progress(LauncherJob* job, const char* text, float fraction) {
    if (!job) return;
    std::lock_guard<std::mutex> lock(g_job_mutex);
    job->progress = fraction;
    if (text && text[0]) copy_text_bounded(job->progress_text, sizeof job->progress_text, text);
    job->progress_changed = 1;
}

void model_start_disc_prepare(LauncherModel* m, const char* path) {
    if (!m || m->job_running) return;
    if (!m->prepare_disc_progress && !m->prepare_disc) return;
    if (!path || !path[0]) return;
    // Selecting the path again only when it differs from the current media avoids redoing the
    // selection for the same file.
    if (!m->media_path[0] || std::strcmp(m->media_path, path) != 0) select_media_file(m, path);
    save_launcher_selections(m);
    // An empty title; the label alone describes the work.
    start_job(m, 0, path, "", pick(m->preparing_text, "Preparing disc image\xE2\x80\xA6"));
}

void model_start_build(LauncherModel* m) {
    if (!m || m->job_running || !m->build_game) return;
    if (!m->media_selected) {
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text, "Select a ROM before rebuilding.");
        return;
    }
    start_job(m, 1, m->media_path, "", pick(m->building_text, "Building game\xE2\x80\xA6"));
}

void model_start_fmv_optimize(LauncherModel* m) {
    if (!m || m->job_running || !m->optimize_fmv_playback) return;
    // The prompt closes even when the job is refused for lack of media, so the refusal text shows
    // in its place.
    m->fmv_optimize_prompt = false;
    if (!m->media_selected) {
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text,
                          "Select a disc image before optimizing FMV.");
        return;
    }
    start_job(m, 3, m->media_path, "Optimize FMV Playback",
              pick(m->fmv_optimizing_text, "Optimizing FMV (instrument \xE2\x86\x92 train \xE2\x86\x92 rebuild)\xE2\x80\xA6"));
}

void model_start_rebuild(LauncherModel* m) {
    if (!m || m->job_running || !m->optimize_fmv_timing) return;
    m->fmv_timing_prompt = false;
    if (!m->media_selected) {
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text,
                          "Select a disc image before applying FMV timing.");
        return;
    }
    start_job(m, 4, m->media_path, "Apply FMV Timing Opt",
              pick(m->fmv_timing_text, "Regenerating sources and rebuilding\xE2\x80\xA6"));
}

// Trace: with no toolchain step the wizard moves to step 1 at once. An update counts only when
// available and not skipped. An existing toolchain is used when it is ready, or present by the
// host's check, and no update is pending. Otherwise an install or update is started with the
// ensure callback.
void model_start_toolchain_job(LauncherModel* m) {
    if (!m || m->job_running) return;
    if (!m->toolchain_step) {
        m->toolchain_ready = true;
        m->setup_wizard_step = 1;
        return;
    }
    bool updating = m->toolchain_update_available && !m->toolchain_update_skipped;
    bool use_existing = (m->toolchain_ready && !updating) ||
                        (!m->toolchain_ready && m->toolchain_present && m->toolchain_present(m) && !updating);
    if (use_existing) {
        m->toolchain_ready = true;
        m->setup_wizard_step = 1;
        copy_text_bounded(m->job_label, sizeof m->job_label, "Using existing portable toolchain.");
        m->setup_status_text[0] = '\0';
        return;
    }
    if (!m->toolchain_ensure) {
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text,
                          "Toolchain install is not available in this build.");
        return;
    }
    bool download = m->toolchain_auto_download;
    bool zip = m->toolchain_zip_path[0] != '\0';
    // A ready toolchain that is being updated may go on with neither download nor zip. It then
    // runs with mode 0 and a null zip.
    if (!(m->toolchain_ready && updating) && !download && !zip) {
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text,
                          "Choose the toolchain zip or enable automatic download.");
        return;
    }
    if (download && !m->toolchain_download_verified) {
        // Downloaded build tools would run unchecked; refuse rather than trust them.
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text, kDownloadUnverified);
        return;
    }
    // Mode 0 installs from the zip, 1 downloads a fresh toolchain, 2 downloads an update; for
    // example download on with an update pending gives 2.
    uint32_t mode = download ? (updating ? 2u : 1u) : 0u;
    const char* title = updating ? "Updating build tools\xE2\x80\xA6" : "Installing build tools\xE2\x80\xA6";
    const char* label = download ? (updating ? "Downloading toolchain update\xE2\x80\xA6"
                                             : "Downloading portable cmake/clang\xE2\x80\xA6")
                                 : "Installing toolchain from zip\xE2\x80\xA6";
    start_job(m, 2, m->media_path, title, label, mode, download ? "" : m->toolchain_zip_path);
}

void poll_launcher_job(LauncherModel* m) {
    if (!m || !m->job_running) return;
    // Advances 0.02 each call and wraps past 1.0, so one spinner cycle takes about 50 calls.
    m->job_spinner += 0.02f;
    if (m->job_spinner > 1.0f) m->job_spinner = 0;
    uint32_t kind, success;
    char output[512], message[256];
    {
        std::lock_guard<std::mutex> lock(g_job_mutex);
        // Returns when no job is pending or the slot belongs to another model.
        if (g_job.owner != m) return;
        if (g_job.progress_changed) {
            if (g_job.progress >= 0) m->job_progress = g_job.progress;
            if (g_job.progress_text[0]) copy_text_bounded(m->job_label, sizeof m->job_label, g_job.progress_text);
            g_job.progress_changed = 0;
        }
        if (!g_job.done) return;
        kind = g_job.kind;
        success = g_job.success;
        copy_text_bounded(output, sizeof output, g_job.output);
        copy_text_bounded(message, sizeof message, g_job.message);
        // Clearing owner frees the slot, so the result is collected once and a new job may start.
        g_job.owner = nullptr;
    }
    m->job_running = false;
    m->job_progress = -1.0f;
    if (kind == 2) {
        m->job_title[0] = '\0';
        if (success) {
            m->toolchain_ready = true;
            m->toolchain_update_available = false;
            m->toolchain_update_skipped = false;
            m->setup_wizard_step = 1;
            copy_text_bounded(m->job_label, sizeof m->job_label,
                              "Build tools ready \xE2\x80\x94 continue with BIOS and disc.");
            m->setup_status_text[0] = '\0';
        } else {
            m->job_label[0] = '\0';
            copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text,
                              message[0] ? message : "Toolchain install failed.");
        }
        return;
    }
    // A success with an empty output is treated as a failure and falls through to the revert path
    // below.
    if (success && output[0]) {
        if (kind == 0) {
            select_media_file(m, output);
            m->setup_status_text[0] = '\0';
            if (m->build_after_prepare && m->build_game) {
                // The prepared disc goes straight on to a build; start_job marks the model running
                // again, so the prepare's ready state is left to the build's completion.
                start_job(m, 1, m->media_path, "", pick(m->building_text, "Building game\xE2\x80\xA6"));
                return;
            }
            model_settle_bios_switch(m);
            m->return_to_wizard = false;
            m->build_ready = true;
            copy_text_bounded(m->job_label, sizeof m->job_label, pick(m->prepared_text, "Disc ready."));
            return;
        }
        // Kept for save_launcher_selections, which writes the cfg files again in the folder of
        // this output path.
        copy_text_bounded(m->job_result_text, sizeof m->job_result_text, output);
        model_settle_bios_switch(m);
        m->return_to_wizard = false;
        save_launcher_selections(m);
        m->build_ready = true;
        const char* done = kind == 1 ? pick(m->built_text, "Build complete.")
                         : kind == 3 ? pick(m->fmv_optimized_text, "FMV optimize complete.")
                                     : pick(m->fmv_timing_done_text, "FMV timing applied.");
        copy_text_bounded(m->job_label, sizeof m->job_label, done);
        m->setup_status_text[0] = '\0';
        if (m->restart_after_build) {
            const char* restart = kind == 1 ? "Build complete \xE2\x80\x94 restarting\xE2\x80\xA6"
                                : kind == 3 ? "FMV optimize complete \xE2\x80\x94 restarting\xE2\x80\xA6"
                                            : "FMV timing applied \xE2\x80\x94 restarting\xE2\x80\xA6";
            copy_text_bounded(m->job_label, sizeof m->job_label, restart);
            m->action_request = 3;
        }
        return;
    }
    // Any failure undoes a pending BIOS switch. The host's message is shown, or the fallback for
    // the kind, and the wizard reopens at step 1 when the request came from it or a build is
    // required.
    model_revert_bios_switch(m);
    m->job_label[0] = '\0';
    const char* fallback = kind == 0 ? "Disc prepare failed."
                         : kind == 1 ? "Rebuild failed."
                         : kind == 3 ? "FMV optimize failed."
                                     : "FMV timing apply failed.";
    copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text, message[0] ? message : fallback);
    if (m->return_to_wizard || m->build_required) open_wizard(m, 1);
    m->return_to_wizard = false;
}

void model_open_fmv_optimize(LauncherModel* m) {
    if (m && !m->job_running && m->optimize_fmv_playback) m->fmv_optimize_prompt = true;
}

void model_close_fmv_optimize(LauncherModel* m) {
    if (m) m->fmv_optimize_prompt = false;
}

void model_open_fmv_timing(LauncherModel* m) {
    if (m && !m->job_running && m->optimize_fmv_timing) m->fmv_timing_prompt = true;
}

void model_close_generate_prompt(LauncherModel* m) {
    if (m) m->fmv_timing_prompt = false;
}

bool model_toolchain_next_enabled(const LauncherModel* m) {
    if (!m || !m->toolchain_step) return true;
    if (m->job_running) return false;
    bool pending = m->toolchain_update_available && !m->toolchain_update_skipped;
    // Next is possible without a job running when the toolchain is ready with no pending update,
    // or when a download or zip is chosen to install from.
    return (m->toolchain_ready && !pending) || m->toolchain_auto_download || m->toolchain_zip_path[0];
}

void model_skip_toolchain(LauncherModel* m) {
    // Skipping only applies to an offered update over a toolchain already ready.
    if (!m || !m->toolchain_step || !m->toolchain_ready || !m->toolchain_update_available) return;
    m->toolchain_update_skipped = true;
    m->setup_wizard_step = 1;
    copy_text_bounded(m->job_label, sizeof m->job_label,
                      "Keeping current toolchain \xE2\x80\x94 continue with BIOS and disc.");
    m->setup_status_text[0] = '\0';
}

// Closes the wizard and prompts first. If a required toolchain is missing, it either reopens the
// wizard at step 0 or undoes the BIOS switch. Otherwise it starts a disc prepare, which chains to
// a build when build_after_prepare is set, or returns to wizard step 1 when there is nothing to
// prepare.
void model_generate_sources(LauncherModel* m) {
    if (!m) return;
    m->setup_wizard_open = false;
    m->bios_switch_prompt = false;
    m->bios_not_ready_prompt = false;
    if (m->toolchain_step) {
        if (m->toolchain_present && m->toolchain_present(m)) m->toolchain_ready = true;
        if (!m->toolchain_ready) {
            if (m->return_to_wizard || m->build_required) {
                open_wizard(m, 0);
                m->return_to_wizard = false;
            } else {
                model_revert_bios_switch(m);
            }
            return;
        }
    }
    if (m->media_selected && (m->prepare_disc_progress || m->prepare_disc)) {
        save_launcher_selections(m);
        model_start_disc_prepare(m, m->media_path);
        return;
    }
    model_revert_bios_switch(m);
    open_wizard(m, 1);
    if (m->return_to_wizard || m->build_required) m->return_to_wizard = false;
}

void model_generate_rebuild(LauncherModel* m) {
    if (!m || !model_generate_allowed(m)) return;
    // Remembering that the wizard was open lets a later failure reopen it.
    if (m->setup_wizard_open) m->return_to_wizard = true;
    if (!m->job_running) model_generate_sources(m);
}

void model_switch_bios_and_rebuild(LauncherModel* m) {
    if (!m || m->job_running) return;
    m->bios_switch_prompt = false;
    // The current BIOS path is saved so model_revert_bios_switch can restore it if generation is
    // not offered or the job fails.
    copy_text_bounded(m->bios_restore_path, sizeof m->bios_restore_path, m->settings.bios_path);
    m->bios_restore_saved = true;
    copy_text_bounded(m->settings.bios_path, sizeof m->settings.bios_path, m->pending_bios_path);
    model_evaluate_bios(m);
    if (m->generator_offered) {
        model_generate_sources(m);
    } else {
        model_revert_bios_switch(m);
        m->return_to_wizard = false;
    }
}

void model_wizard_rebuild(LauncherModel* m) {
    if (!m || m->job_running) return;
    // Same outcome as the switch above without changing the BIOS: proceed when the generator is
    // offered, else undo any pending switch.
    if (m->generator_offered) {
        m->bios_not_ready_prompt = false;
        model_generate_sources(m);
    } else {
        model_revert_bios_switch(m);
        m->return_to_wizard = false;
    }
}
