// Selecting and identifying the game medium; the disc set of disc consoles.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "binds_io.h"
#include "hashes.h"
#include "launcher_files.h"
#include "launcher_model.h"

namespace {

const char* kSbiRule = "Select a supported disc first, then select its matching SBI file.";

// True when the path ends in ".sbi" in any letter case, so "game.SBI" matches; a null path counts
// as length zero, and a bare "sbi" is too short to match.
bool ends_with_sbi(const char* path) {
    size_t n = path ? std::strlen(path) : 0;
    return n >= 4 && path[n - 4] == '.' && text_equal_nocase(path + n - 3, "sbi");
}

// Only a 40-character first string can match, which is the length of a SHA-1 in hex; a listed
// digest of any other length never matches, whatever b holds.
bool hex_equal_nocase(const char* a, const char* b) {
    if (std::strlen(a) != 40) return false;
    return text_equal_nocase(a, b);
}

// The host's own checks of the file (what it is, its size: nothing is read)
// before the launcher reads a byte of it. True when the host refuses it:
// media_refusal then holds the host's reason; when say is set stderr names it
// too, once for that path and reason.
bool host_refuses(LauncherModel* m, bool say) {
    // With no check_media callback, or when it returns 0, the host accepts the file and
    // media_refusal is left untouched.
    if (!m->check_media || m->check_media(m->media_path, m->media_refusal, sizeof m->media_refusal) == 0)
        return false;
    // A refusal without a reason still gets a text, because a non-empty media_refusal is what
    // model_media_verdict reads as REFUSED.
    if (!m->media_refusal[0])
        copy_text_bounded(m->media_refusal, sizeof m->media_refusal, "The game cannot load this file.");
    if (say) {
        // The host's reason may name the file itself ("ROM path X: ..."):
        // the line names it once.
        const char* why = m->media_refusal;
        // Example: for path "/g/a.sfc" and reason "ROM path /g/a.sfc: too large", only "too large"
        // is passed on, since the path goes in separately.
        const std::string named = std::string("ROM path ") + m->media_path + ": ";
        if (std::strncmp(why, named.c_str(), named.size()) == 0) why += named.size();
        file_say_once("launcher: not using", m->media_path, why);
    }
    return true;
}

// Opens the medium, fills the size text and asks the host. Then, for non-disc media only, it reads
// the whole file and compares CRC-32, SHA-256 and SHA-1 against the model's expected values. This
// sets the match flags that select_media_file cleared just before.
void identify(LauncherModel* m) {
    FileReadError error;
    // Through the launcher's reader, so that stderr names a refused medium
    // too (once), not only the panel.
    FILE* f = launcher_open_read(m->media_path, &error);
    if (!f) {
        // ENOTDIR counts as missing: a path that runs through a non-folder cannot exist.
        m->media_missing = error.missing() || error.code == ENOTDIR;
        // A folder, FIFO or device is no medium: say what it is, as the
        // file browser does, rather than leaving the panel to guess.
        if (error.refused()) model_media_refusal_text(m->media_file_name, error, m->media_refusal, sizeof m->media_refusal);
        // The reader has said why on stderr; the panel takes the host's words.
        else if (!m->media_missing) host_refuses(m, false);
        return;
    }
    // size stays -1 when the seek fails, and ftell itself gives -1 on error. A size of zero or
    // less leaves media_size_text empty, so select_media_file shows "--".
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // Example: 1048576 bytes gives "1.00 MB (8 Mbit)", since shifting right by 17 divides by the
    // 131072 bytes in a megabit.
    if (size > 0)
        std::snprintf(m->media_size_text, sizeof m->media_size_text, "%.2f MB (%ld Mbit)", double(size) / 1048576.0,
                      size >> 17);
    // Asked before the read, not after: a file of gigabytes the host refuses
    // by its size alone would otherwise be read and hashed whole first,
    // keeping the launcher's window away for a minute or more.
    if (host_refuses(m, true)) {
        std::fclose(f);
        return;
    }
    // Disc images get the size text and host check above but are never hashed; update_game_id
    // handles them instead.
    bool disc = m->platform_profile && m->platform_profile->is_disc_platform;
    // The rewind is needed because measuring the size left the position at end of file.
    if (size <= 0 || disc || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return;
    }
    uint8_t* buf = static_cast<uint8_t*>(std::malloc(size_t(size)));
    if (!buf) {
        std::fclose(f);
        return;
    }
    size_t got = std::fread(buf, 1, size_t(size), f);
    std::fclose(f);
    // A short read leaves every match flag false rather than hashing part of the image.
    if (got != size_t(size)) {
        std::free(buf);
        return;
    }
    const uint8_t* data = buf;
    size_t len = size_t(size);
    // An iNES file ("NES" then 0x1A) of at least 17 bytes has its 16-byte header dropped. Any
    // other file whose size is 512 past a multiple of 1024 loses a 512-byte header, so 524800
    // bytes hashes as 524288. The hashes then cover the ROM data alone.
    if (len >= 4 && std::memcmp(buf, "NES\x1A", 4) == 0 && (len >= 17 || len % 1024 == 512)) {
        data += 16;
        len -= 16;
    } else if (len % 1024 == 512) {
        data += 512;
        len -= 512;
    }
    // A CRC match counts only when an expected CRC is configured.
    m->media_crc_ok = m->has_expected_crc32 && crc32(data, len) == m->expected_crc32;
    uint8_t d256[32];
    sha256(data, len, d256);
    // Any one listed SHA-256 is enough. The flag is only ever set here, so this relies on
    // select_media_file having cleared it.
    for (int i = 0; i < m->sha256_count; ++i)
        if (std::memcmp(m->sha256_list[i], d256, 32) == 0) m->media_sha256_ok = true;
    // SHA-1 is computed only when some are listed. media_sha1_text keeps the hex digest, and null
    // entries in the list are skipped.
    if (m->sha1_count > 0) {
        uint8_t d1[20];
        sha1(data, len, d1);
        sha1_hex(d1, m->media_sha1_text);
        for (int i = 0; i < m->sha1_count; ++i)
            if (m->sha1_list[i] && hex_equal_nocase(m->sha1_list[i], m->media_sha1_text)) m->media_sha1_ok = true;
    }
    std::free(buf);
}

// Keeps current_disc inside the disc set and moves it to the first entry whose path equals the
// medium or shares its lowercase stem. settings.disc_number follows the result, and is 0 with no
// discs.
void update_disc_state(LauncherModel* m) {
    if (m->disc_count <= 0) {
        m->current_disc = -1;
        m->settings.disc_number = 0;
        return;
    }
    // An index out of range falls back to the first disc before matching.
    if (m->current_disc < 0 || m->current_disc >= m->disc_count) m->current_disc = 0;
    if (m->media_path[0]) {
        char stem[128], other[128];
        path_stem_lower(m->media_path, stem);
        int found = -1;
        for (int i = 0; i < m->disc_count && found < 0; ++i) {
            const char* p = model_disc_path(m, i);
            if (std::strcmp(p, m->media_path) == 0) found = i;
            else if (stem[0] && path_stem_lower(p, other) && std::strcmp(stem, other) == 0) found = i;
        }
        // When no entry matches a selected medium, the medium's path is written into the current
        // disc's slot, so an unlisted image fills that slot.
        if (found >= 0)
            m->current_disc = found;
        else if (m->media_selected)
            copy_text_bounded(m->disc_paths[m->current_disc], 512, m->media_path);
    }
    // disc_number takes the entry's own number, or position plus one.
    m->settings.disc_number = m->current_disc >= 0 ? model_disc_number(m, m->current_disc) : 0;
}

// Zeroes game_id, then tries in order the host's detector, the profile's built-in identifier and a
// placeholder; non-disc platforms keep it zeroed.
void update_game_id(LauncherModel* m) {
    std::memset(&m->game_id, 0, sizeof m->game_id);
    const PlatformProfile* p = m->platform_profile;
    if (!p || !p->is_disc_platform) return;
    if (m->detect_game_id && m->media_selected) {
        GameIdInfo info{};
        if (m->detect_game_id(m->media_path, &info, p, 0)) {
            m->game_id = info;
            // Each text field is cut at a fixed index so it stays terminated even when the
            // detector filled it completely.
            m->game_id.product_code[15] = '\0';
            m->game_id.region[7] = '\0';
            m->game_id.title[64] = '\0';
            m->game_id.note[159] = '\0';
            return;
        }
    }
    if (p->builtin_game_id && p->builtin_game_id(m, &m->game_id, p)) return;
    // A selected disc that neither detector names gets a placeholder code and the model's region
    // text, or "NTSC-U" when that is empty, marked detected with state 1.
    if (m->media_selected) {
        copy_text_bounded(m->game_id.product_code, 16, "SLUS-00000");
        copy_text_bounded(m->game_id.region, 8, (m->region_text && m->region_text[0]) ? m->region_text : "NTSC-U");
        m->game_id.detected = 1;
        m->game_id.state = 1;
    }
}

// The disc panel and the set-up gates read the track layout by name.
void publish_track_layout(LauncherModel* m) {
    // When no detector filled game_id it is still zeroed, giving a track count of 0, tracks_ok
    // false and an empty message.
    m->track_count = m->game_id.last_value;
    m->tracks_ok = m->game_id.value3 != 0;
    copy_text_bounded(m->track_message, sizeof m->track_message, m->game_id.note);
}

}  // namespace

// A .sbi path is never taken as the medium. It is resolved against the current medium into another
// path, which is then selected by recursion. Any other path resets all medium state, then runs
// identify, the disc state, the game id, the track layout and the MSU-1 prompt in that order,
// since each reads what the step before it set.
void select_media_file(LauncherModel* m, const char* path) {
    if (!m || !path_fits(path, sizeof m->media_path, "game file")) return;
    if (ends_with_sbi(path)) {
        m->setup_status_text[0] = '\0';
        if (m->media_selected && m->resolve_sbi) {
            char out[512] = {0};
            if (m->resolve_sbi(m->media_path, path, out, sizeof out, m->setup_status_text,
                               sizeof m->setup_status_text))
                select_media_file(m, out);
            return;
        }
        // With no medium selected, or no resolver, the .sbi is refused with the rule text and the
        // current medium is kept.
        copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text, kSbiRule);
        return;
    }
    m->setup_status_text[0] = '\0';
    // An empty path deselects, leaving the name "(none)" and the size "--".
    m->media_selected = path && path[0];
    copy_text_bounded(m->media_path, sizeof m->media_path, path ? path : "");
    m->media_sha1_text[0] = '\0';
    m->patched_rom_path[0] = '\0';
    m->patched_rom_sha1[0] = '\0';
    copy_text_bounded(m->media_file_name, sizeof m->media_file_name,
                      m->media_selected ? path_file_name(m->media_path) : "(none)");
    m->media_size_text[0] = '\0';
    m->media_crc_ok = m->media_sha256_ok = m->media_sha1_ok = false;
    m->media_missing = false;
    m->media_refusal[0] = '\0';
    // A file the host would refuse at start-up is not offered for Play.
    if (m->media_selected) identify(m);
    // "--" marks a medium whose size was never read; model_media_verdict tests for exactly this
    // text.
    if (!m->media_size_text[0]) copy_text_bounded(m->media_size_text, sizeof m->media_size_text, "--");
    update_disc_state(m);
    update_game_id(m);
    publish_track_layout(m);
    // The MSU-1 prompt needs an offered, non-empty patch, a CRC match and no patch applied yet.
    m->msu1_prompt = m->msu1_offered && m->msu1_patch_path && m->msu1_patch_path[0] && m->media_selected &&
                     m->media_crc_ok && !m->msu1_applied;
}

void model_media_refusal_text(const char* name, const FileReadError& error, char* out, size_t cap) {
    if (!out || cap == 0) return;
    std::snprintf(out, cap, "%s: %s", name ? name : "", error.reason());
}

int model_disc_count(const LauncherModel* m) { return m ? m->disc_count : 0; }

int model_current_disc(const LauncherModel* m) {
    if (!m || m->disc_count <= 0) return -1;
    int c = m->current_disc;
    // Clamps into range, so a current_disc of 5 with 3 discs reports 2.
    return c < 0 ? 0 : (c >= m->disc_count ? m->disc_count - 1 : c);
}

int model_disc_number(const LauncherModel* m, int i) {
    if (!m || !m->disc_entries || i < 0 || i >= m->disc_count) return 0;
    int n = m->disc_entries[i].number;
    // An entry numbered 0 or less takes its position plus one, so entry 0 is disc 1.
    return n > 0 ? n : i + 1;
}

const char* model_disc_label(LauncherModel* m, int i) {
    if (!m || i < 0 || i >= m->disc_count) return "";
    const char* label = m->disc_entries ? m->disc_entries[i].label : nullptr;
    if (label && label[0]) return label;
    // The made-up label lives in disc_labels[i], so the pointer stays valid until the next call
    // for the same i.
    std::snprintf(m->disc_labels[i], sizeof m->disc_labels[i], "Disc %d", model_disc_number(m, i));
    return m->disc_labels[i];
}

const char* model_disc_path(const LauncherModel* m, int i) {
    if (!m || i < 0 || i >= m->disc_count || i >= LAUNCHER_MAX_DISCS) return "";
    // A path set by the user overrides the entry's default path.
    if (m->disc_paths[i][0]) return m->disc_paths[i];
    if (m->disc_entries && m->disc_entries[i].default_path) return m->disc_entries[i].default_path;
    return "";
}

const char* model_disc_file_name(const LauncherModel* m, int i) {
    if (!m || !m->disc_entries || i < 0 || i >= m->disc_count || !m->disc_entries[i].default_path) return "";
    return path_file_name(m->disc_entries[i].default_path);
}

bool model_disc_file_exists(const LauncherModel* m, int i) { return file_opens(model_disc_path(m, i)); }

int model_discs_found(const LauncherModel* m) { return count_present_discs(m); }

void model_select_disc(LauncherModel* m, int i) {
    // Choosing the disc already current does nothing. Otherwise current_disc is set first so
    // update_disc_state finds i as the current slot.
    if (!m || i < 0 || i >= m->disc_count || i == m->current_disc) return;
    m->current_disc = i;
    select_media_file(m, model_disc_path(m, i));
}

void model_set_disc_path(LauncherModel* m, int i, const char* path) {
    if (!m || i < 0 || i >= m->disc_count || !path_fits(path, sizeof m->disc_paths[i], "disc")) return;
    char resolved[512];
    // A .sbi is resolved against the disc's present path; with no entries, no path or no resolver
    // it is refused with the rule text.
    if (ends_with_sbi(path)) {
        const char* disc = model_disc_path(m, i);
        if (m->disc_entries && disc[0]) {
            m->setup_status_text[0] = '\0';
            if (m->resolve_sbi) {
                resolved[0] = '\0';
                if (!m->resolve_sbi(disc, path, resolved, sizeof resolved, m->setup_status_text,
                                    sizeof m->setup_status_text))
                    return;
                path = resolved;
            } else {
                copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text, kSbiRule);
                return;
            }
        } else {
            copy_text_bounded(m->setup_status_text, sizeof m->setup_status_text, kSbiRule);
            return;
        }
    }
    copy_text_bounded(m->disc_paths[i], 512, path ? path : "");
    // Only the current disc is selected again; other slots just store the path.
    if (i == m->current_disc) select_media_file(m, model_disc_path(m, i));
}

// Takes the first disc whose file opens as a template. For each other disc with a different number
// whose file does not open, it replaces "disc" or "cd" plus the source number in that path with
// the disc's own number. The first candidate that opens is stored, so "Game (Disc 1).cue" yields
// "Game (Disc 2).cue" for disc 2.
int model_find_other_discs(LauncherModel* m) {
    if (!m || m->disc_count < 2) return 0;
    int source = -1;
    for (int i = 0; i < m->disc_count && source < 0; ++i)
        if (file_opens(model_disc_path(m, i))) source = i;
    if (source < 0) return 0;
    std::string src = model_disc_path(m, source);
    int src_num = model_disc_number(m, source);
    int stored = 0;
    for (int j = 0; j < m->disc_count; ++j) {
        if (j == source || model_disc_number(m, j) == src_num) continue;
        if (file_opens(model_disc_path(m, j))) continue;
        bool done = false;
        // Tried in order "disc ", "disc", "cd ", "cd"; done skips the rest once one candidate
        // opens.
        for (const char* word : {"disc", "cd"}) {
            for (const char* sep : {" ", ""}) {
                if (done) break;
                char digits[16];
                std::snprintf(digits, sizeof digits, "%d", src_num);
                size_t wl = std::strlen(word), sl = std::strlen(sep), dl = std::strlen(digits);
                std::string cand;
                int replaced = 0;
                size_t k = 0;
                while (k < src.size()) {
                    bool match = k + wl + sl + dl <= src.size();
                    if (match)
                        for (size_t q = 0; q < wl; ++q)
                            if (std::tolower((unsigned char)src[k + q]) != word[q]) { match = false; break; }
                    if (match && src.compare(k + wl, sl, sep) != 0) match = false;
                    if (match && src.compare(k + wl + sl, dl, digits) != 0) match = false;
                    size_t after = k + wl + sl + dl;
                    // A digit right after stops "disc 1" from matching inside "disc 12".
                    if (match && after < src.size() && std::isdigit((unsigned char)src[after])) match = false;
                    if (match) {
                        cand.append(src, k, wl + sl);
                        cand += std::to_string(model_disc_number(m, j));
                        k = after;
                        ++replaced;
                    } else {
                        cand += src[k++];
                    }
                }
                // Every occurrence has already been replaced. The candidate must have at least one
                // replacement, be under 512 characters and open.
                if (replaced && cand.size() < 512 && file_opens(cand.c_str())) {
                    model_set_disc_path(m, j, cand.c_str());
                    ++stored;
                    done = true;
                }
            }
        }
    }
    return stored;
}

const char* model_media_path(const LauncherModel* m) { return m ? m->media_path : ""; }

const char* model_launch_path(const LauncherModel* m) {
    if (!m) return "";
    // A patched ROM, when present, is launched in place of the selected file.
    return m->patched_rom_path[0] ? m->patched_rom_path : m->media_path;
}

bool model_media_identity_configured(const LauncherModel* m) {
    return m && (m->has_expected_crc32 || m->sha256_count > 0 || m->sha1_count > 0);
}

// Every configured kind of check must have matched; with none configured the medium is never
// verified.
bool model_media_verified(const LauncherModel* m) {
    if (!m || !m->media_selected) return false;
    if (!model_media_identity_configured(m)) return false;
    if (m->has_expected_crc32 && !m->media_crc_ok) return false;
    if (m->sha256_count > 0 && !m->media_sha256_ok) return false;
    if (m->sha1_count > 0 && !m->media_sha1_ok) return false;
    return true;
}

MediaVerdict model_media_verdict(const LauncherModel* m) {
    // Checked in order: nothing selected, missing, refused by host, verified, unchecked, then not
    // recognized.
    if (!m || !m->media_selected) return MEDIA_VERDICT_NONE;
    if (m->media_missing) return MEDIA_VERDICT_MISSING;
    if (m->media_refusal[0]) return MEDIA_VERDICT_REFUSED;
    if (model_media_verified(m)) return MEDIA_VERDICT_VERIFIED;
    // A build that pins no identity cannot tell the right image from another;
    // a readable file is all it can say anything about.
    if (!model_media_identity_configured(m) && std::strcmp(m->media_size_text, "--") != 0)
        return MEDIA_VERDICT_UNCHECKED;
    return MEDIA_VERDICT_NOT_RECOGNIZED;
}
