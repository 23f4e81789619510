// Battery-save import and clear, the password record, memory cards, the
// Transfer Pak and the small extras of other consoles' pages.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "binds.h"
#include "binds_io.h"
#include "launcher_files.h"
#include "psx_keybinds.h"
#include "launcher_model.h"
#include "runtime/files/atomic_file.h"


namespace {

// Backs the save, memory-card, Transfer Pak and console-extras rows of the launcher by reading and
// writing fields of one LauncherModel. Save import and clear both move the existing battery save
// aside before anything else, and import moves that backup back if writing the new save fails. The
// password is either one text line in its own file or a 22-byte record at a set offset inside the
// battery save. The record is checked with a checksum over twelve digits when read, and patched
// into a whole-file image when written, after which it is read back. Transfer Pak setters are
// bounded by model_pak_ports, which follows model_player_seats and so the multitap setting.
int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Eight-byte marker at the start of each password record; read_password_record drops any record
// whose first 8 bytes differ.
const char kMagic[8] = {'Q', 'R', 'V', 'P', 'A', 'S', 'S', '\0'};

// One-byte checksum over the 12 digits: seeded from the first digit, then each later digit is
// folded in by a multiply and an XOR, keeping only the low 8 bits. Reader and writer both use it,
// so any change here makes records already saved fail to read.
uint8_t password_check(const uint8_t digits[12]) {
    uint32_t c = 0x9Au ^ digits[0];
    for (int i = 1; i < 12; ++i) c = (c * 33u) ^ digits[i];
    return uint8_t(c & 0xFF);
}

// True only when a platform profile is loaded and its id is exactly "psx"; the multitap and seat
// rules below depend on it.
bool is_psx(const LauncherModel* m) {
    return m->platform_profile && std::strcmp(m->platform_profile->platform_id, "psx") == 0;
}

// Copies text without its leading and trailing spaces and tabs, cut to cap-1 bytes and always
// terminated; null text gives an empty string. Example: "  12345\t" with cap 8 gives "12345".
void trim_copy(char* out, size_t cap, const char* text) {
    if (!text) {
        out[0] = '\0';
        return;
    }
    while (*text == ' ' || *text == '\t') ++text;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    if (n > cap - 1) n = cap - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Refreshes one slot's cached block state through the inspect_memcard callback; with no callback,
// an empty path or a failed inspection nothing is changed, so memcard_inspected keeps whatever the
// caller left.
void inspect_card(LauncherModel* m, int slot) {
    const char* path = m->settings.memcard_paths[slot];
    if (!m->inspect_memcard || !path[0]) return;
    MemcardReport report{};
    if (!m->inspect_memcard(path, &report)) return;
    // Packs the 15 per-block used flags into bits 0..14, e.g. blocks 0 and 2 in use give mask 5.
    uint16_t mask = 0;
    for (int b = 0; b < 15; ++b)
        if (report.used[b]) mask |= uint16_t(1u << b);
    m->memcard_blocks[slot] = mask;
    m->memcard_inspected[slot] = true;
    m->memcard_valid[slot] = report.valid != 0;
}

// The old save is never written over: it is moved aside by the program's own
// rules (beside the file a link leads to, the link staying, under the first
// free ".bak", ".bak1", ... shortened where the folder takes no longer name),
// so a save its owner cannot read is kept too. True when nothing is at the
// save's name or it was moved; backup then names where it went ("" when
// nothing was there).
bool move_save_aside(const char* save, std::string* backup) {
    FileWriteError error;
    if (file_move_aside(save, backup, &error)) {
        std::fprintf(stderr, "launcher: moved the save %s to %s\n", save, backup->c_str());
        return true;
    }
    // Clearing the name on failure leaves model_import_save nothing to move back.
    backup->clear();
    // A save that does not exist is not an error: there is nothing to protect, so import may go on
    // and clear has nothing to do.
    if (error.missing()) return true;
    std::fprintf(stderr, "launcher: could not move the save %s aside: %s; leaving it as it is\n", save, error.reason());
    return false;
}

}  // namespace

// The order is: read the source, move the old save aside, write the new save. If the move fails
// the write is skipped. If the write fails after a backup was made, the backup is moved back. When
// no old save existed, backup stays empty and a failed write has nothing to restore.
void model_import_save(LauncherModel* m, const char* path) {
    if (!m || !m->save_file_path || !m->save_file_path[0] || !path || !path[0]) return;
    const char* save = m->save_file_path;
    uint8_t* data = nullptr;
    size_t size = 0;
    // Read whole before the save is touched; the reader says why it could not.
    if (!read_whole_file(path, &data, &size)) return;
    // Stays empty unless move_save_aside really moved a file; that emptiness is what gates the
    // rollback below.
    std::string backup;
    // The imported save is a new file: it does not take the old one's
    // permission bits, which may have shut its owner out.
    if (move_save_aside(save, &backup) && !launcher_write_file(save, data, size) && !backup.empty()) {
        // The writer has said why; the old save goes back where it was.
        FileWriteError error;
        if (file_move(backup.c_str(), save, &error))
            std::fprintf(stderr, "launcher: moved %s back to %s\n", backup.c_str(), save);
        else
            std::fprintf(stderr, "launcher: could not move %s back to %s: %s; the old save stays there\n",
                         backup.c_str(), save, error.reason());
    }
    // The buffer came from read_whole_file and is released on every path past the read, whether or
    // not the write ran.
    std::free(data);
}

// Clearing never deletes anything: the save is only moved aside, and the backup name is dropped
// here, so the old data stays under its backup name.
void model_clear_save(LauncherModel* m) {
    if (!m || !m->save_file_path || !m->save_file_path[0]) return;
    std::string backup;
    move_save_aside(m->save_file_path, &backup);
}

// Without a password_save_path, the first line of password_text_path is shown as it is. Otherwise
// the 22-byte record must carry the marker, version byte 1, twelve digits each 1..8 and a matching
// checksum, or password_text stays empty. Example: digits 1,2,3,4,5,6,7,8,1,2,3,4 show as
// "1234-5678-1234".
void read_password_record(LauncherModel* m) {
    if (!m) return;
    // Cleared first so that each early return below shows no password rather than a stale one.
    m->password_text[0] = '\0';
    if (!m->password_save_path || !m->password_save_path[0]) {
        char line[1024];
        if (m->password_text_path && read_first_line(m->password_text_path, line))
            copy_text_bounded(m->password_text, sizeof m->password_text, line);
        return;
    }
    FILE* f = launcher_open_read(m->password_save_path);
    if (!f) return;
    // An offset of zero or less reads from the start of the file without seeking.
    if (m->password_record_offset > 0 && std::fseek(f, m->password_record_offset, SEEK_SET) != 0) {
        std::fclose(f);
        return;
    }
    uint8_t rec[22];
    size_t n = std::fread(rec, 1, sizeof rec, f);
    std::fclose(f);
    // A save that ends before offset+22 bytes gives a short read and is treated like a bad record.
    if (n != sizeof rec || std::memcmp(rec, kMagic, 8) != 0 || rec[8] != 1) return;
    for (int i = 0; i < 12; ++i)
        if (rec[9 + i] < 1 || rec[9 + i] > 8) return;
    if (password_check(rec + 9) != rec[21]) return;
    const uint8_t* d = rec + 9;
    std::snprintf(m->password_text, sizeof m->password_text, "%u%u%u%u-%u%u%u%u-%u%u%u%u", d[0], d[1], d[2], d[3],
                  d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11]);
}

// In text-file mode the text is written verbatim plus a newline, so null or empty text writes a
// lone newline. In record mode the text must hold exactly twelve digits 1..8; spaces, tabs,
// newlines and hyphens are skipped, and any other character drops the write silently. Both paths
// end in read_password_record, so password_text shows what was stored.
void write_password_record(LauncherModel* m, const char* text) {
    if (!m) return;
    if (!m->password_save_path || !m->password_save_path[0]) {
        if (!m->password_text_path || !m->password_text_path[0]) return;
        launcher_write_file(m->password_text_path, std::string(text ? text : "") + "\n");
        read_password_record(m);
        return;
    }
    if (!text || !text[0]) return;
    uint8_t digits[12];
    int count = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c >= '1' && c <= '8') {
            // A thirteenth digit rejects the whole input rather than cutting it short, so
            // "1234-5678-1234-5" writes nothing.
            if (count == 12) return;
            digits[count++] = uint8_t(c - '0');
        } else if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '-') {
            continue;
        } else {
            return;
        }
    }
    if (count != 12) return;
    // The record goes into the battery save, which is replaced whole: a
    // failed write must not leave the player's save cut short or half padded.
    uint8_t* old_data = nullptr;
    size_t old_size = 0;
    FileReadError error;
    // A missing save, or a path running through a non-directory, starts from an empty image. Any
    // other read error returns before the write, so an unreadable save is not replaced with
    // padding.
    if (!read_whole_file(m->password_save_path, &old_data, &old_size, &error)) {
        // The reader has said why.
        if (!error.missing() && error.code != ENOTDIR) return;
        old_size = 0;
    }
    size_t offset = m->password_record_offset < 0 ? 0 : size_t(m->password_record_offset);
    // The image is at least the configured minimum (2048 when unset or non-positive) and large
    // enough to hold the record. Example: offset 4090 with minimum 2048 raises the minimum to
    // 4112, so a 3000-byte save is zero-padded to 4112 bytes.
    size_t minimum = m->password_min_save_size <= 0 ? 2048 : size_t(m->password_min_save_size);
    if (minimum < offset + 22) minimum = offset + 22;
    std::string image(std::max(old_size, minimum), '\0');
    // Existing bytes, including any past the record, are kept; only the 22 record bytes at offset
    // are overwritten.
    if (old_size) std::memcpy(image.data(), old_data, old_size);
    std::free(old_data);
    uint8_t rec[22];
    std::memcpy(rec, kMagic, 8);
    rec[8] = 1;
    std::memcpy(rec + 9, digits, 12);
    rec[21] = password_check(digits);
    std::memcpy(image.data() + offset, rec, sizeof rec);
    launcher_write_file(m->password_save_path, image);
    read_password_record(m);
}

// The cached inspection is used first. A freshly created card, or any uninspected card while an
// inspector callback exists, reports 0. Only without an inspector does it ask the profile's
// memcard_blocks_fn, and with neither it returns a fixed value per slot.
uint32_t model_memcard_blocks(LauncherModel* m, int slot) {
    if (!m || slot < 0 || slot > 1) return 0;
    if (m->memcard_inspected[slot]) return m->memcard_blocks[slot];
    if (m->memcard_created[slot] || m->inspect_memcard) return 0;
    if (m->platform_profile && m->platform_profile->memcard_blocks_fn)
        return m->platform_profile->memcard_blocks_fn(m->settings.memcard_paths[slot]);
    return slot == 0 ? 37u : 9u;
}

// Every cached fact about the slot is reset before the new card is inspected, so block data from
// the previous card cannot carry over; an empty path leaves the slot uninspected. When path_fits
// fails nothing changes.
void model_set_memcard_path(LauncherModel* m, int slot, const char* path) {
    if (!m || slot < 0 || slot > 1 || !path_fits(path, 512, "memory card")) return;
    copy_text_bounded(m->settings.memcard_paths[slot], 512, path ? path : "");
    m->memcard_created[slot] = m->memcard_inspected[slot] = m->memcard_valid[slot] = false;
    m->memcard_blocks[slot] = 0;
    inspect_card(m, slot);
}

void model_create_memcard(LauncherModel* m, int slot, const char* path) {
    if (!m || slot < 0 || slot > 1 || !path || !path[0]) return;
    if (launcher_write_blank_memcard(path) != 0) return;
    model_set_memcard_path(m, slot, path);
    // Set after model_set_memcard_path because that call clears memcard_created; a failed
    // blank-card write returned earlier and left the slot's old path in place.
    m->memcard_created[slot] = true;
}

void model_toggle_memcard_slot(LauncherModel* m, int slot) {
    if (m && slot >= 0 && slot <= 1) m->settings.memcard_enabled[slot] = m->settings.memcard_enabled[slot] ? 0 : 1;
}

// Multitap is offered only on psx with more than two players, and counts as on only while offered.
bool model_multitap_offered(const LauncherModel* m) { return m && m->player_count > 2 && is_psx(m); }
bool model_multitap_on(const LauncherModel* m) { return model_multitap_offered(m) && m->settings.multitap; }

// Turning multitap off caps the seats at two; turning it on allows player_count clamped to 1..8.
// The selected player is pulled back into range, e.g. four players with player 3 selected and
// multitap turned off leaves player 1 selected.
void model_toggle_multitap(LauncherModel* m) {
    if (!model_multitap_offered(m)) return;
    bool was_on = m->settings.multitap != 0;
    m->settings.multitap = !was_on;
    int seats = was_on ? 2 : clampi(m->player_count, 1, 8);
    if (m->selected_player >= seats) m->selected_player = seats - 1;
}

// Examples: psx with 4 players and no multitap gives 2, with multitap 4; another platform with 10
// players gives 8.
int model_player_seats(const LauncherModel* m) {
    if (!m) return 1;
    int seats = clampi(m->player_count, 1, 8);
    if (is_psx(m) && m->player_count > 2 && !m->settings.multitap) return 2;
    return seats;
}

bool model_multitap_analog_offered(const LauncherModel* m) {
    // Offered on psx with more than two players, unless no pad-type choice is offered and
    // analog_mode is 2.
    return m && is_psx(m) && m->player_count > 2 && !(!m->pad_type_choice_offered && m->analog_mode == 2);
}

bool model_multitap_analog_on(const LauncherModel* m) {
    return model_multitap_analog_offered(m) && m->settings.multitap_analog;
}

void model_toggle_multitap_analog(LauncherModel* m) {
    if (model_multitap_analog_offered(m)) m->settings.multitap_analog = !m->settings.multitap_analog;
}

bool model_stylus_offered(const LauncherModel* m) { return m && m->stylus_offered; }
// The virtual stylus counts as on when its value is non-negative; the toggle switches between 1
// and -1.
bool model_virtual_stylus_on(const LauncherModel* m) { return model_stylus_offered(m) && m->settings.virtual_stylus >= 0; }

void model_toggle_virtual_stylus(LauncherModel* m) {
    if (m && m->stylus_offered) m->settings.virtual_stylus = m->settings.virtual_stylus < 0 ? 1 : -1;
}

int model_pak_ports(const LauncherModel* m) {
    // Ports follow the seat count. A profile pak_ports above 1 lifts the pak_port_count cap, and
    // the result is always 0..4. Example: 4 seats, pak_port_count 1 and no such profile gives 1
    // port.
    if (!m) return 0;
    int seats = model_player_seats(m);
    bool unlimited = m->platform_profile && m->platform_profile->pak_ports > 1;
    if (!unlimited) seats = std::min(seats, m->pak_port_count);
    return clampi(seats, 0, 4);
}

void model_set_tpak_rom(LauncherModel* m, int port, const char* path) {
    if (!m || port < 0 || port >= model_pak_ports(m) || !path_fits(path, 512, "transfer pak ROM")) return;
    copy_text_bounded(m->settings.tpak_rom_paths[port], 512, path ? path : "");
    // A non-empty ROM forces the state to 1 (pak present); clearing the ROM leaves the state as it
    // was.
    if (m->settings.tpak_rom_paths[port][0]) m->settings.tpak_state[port] = 1;
    model_refresh_tpak_info(m, port);
}

void model_set_tpak_save(LauncherModel* m, int port, const char* path) {
    if (!m || port < 0 || port >= model_pak_ports(m) || !path_fits(path, 512, "transfer pak save")) return;
    copy_text_bounded(m->settings.tpak_save_paths[port], 512, path ? path : "");
    model_refresh_tpak_info(m, port);
}

void model_remove_tpak(LauncherModel* m, int port) {
    if (!m || port < 0 || port >= model_pak_ports(m)) return;
    m->settings.tpak_rom_paths[port][0] = '\0';
    m->settings.tpak_save_paths[port][0] = '\0';
    m->settings.tpak_state[port] = 0;
    model_refresh_tpak_info(m, port);
}

// tpak_state has three meanings: 1 forces a pak, 0 defers to whether a ROM path is set, and -1 or
// any other value means none.
bool model_port_has_tpak(const LauncherModel* m, int port) {
    if (!m || port < 0 || port >= model_pak_ports(m)) return false;
    int st = m->settings.tpak_state[port];
    if (st == 1) return true;
    if (st == 0) return m->settings.tpak_rom_paths[port][0] != '\0';
    return false;
}

// Flips the answer of model_port_has_tpak: state 0 with a ROM (pak shown) becomes -1, state 0
// without a ROM becomes 1.
void model_toggle_pak_kind(LauncherModel* m, int port) {
    if (!m || port < 0 || port >= model_pak_ports(m)) return;
    int& st = m->settings.tpak_state[port];
    if (st == 1) st = -1;
    else if (st == 0) st = m->settings.tpak_rom_paths[port][0] ? -1 : 1;
    else st = 1;
}

void model_set_audio_device(LauncherModel* m, const char* name) {
    if (m) copy_text_bounded(m->settings.audio_device, sizeof m->settings.audio_device, name ? name : "");
}

const char* model_audio_device_name(const LauncherModel* m) {
    // An empty setting means the system default, and this label is returned in its place.
    if (!m || !m->settings.audio_device[0]) return "(system default)";
    return m->settings.audio_device;
}

void model_toggle_msu1_music(LauncherModel* m) {
    if (m && m->msu1_offered) m->settings.msu1_music = !m->settings.msu1_music;
}

void model_set_msu1_folder(LauncherModel* m, const char* path) {
    if (m && path_fits(path, 512, "MSU-1 folder")) copy_text_bounded(m->settings.msu1_folder, 512, path ? path : "");
}

// Solar settings change only while solar_offered is set; postal code and country are stored
// without surrounding spaces and tabs.
void model_set_solar_postal_code(LauncherModel* m, const char* text) {
    if (m && m->solar_offered) trim_copy(m->settings.solar_postal_code, sizeof m->settings.solar_postal_code, text);
}

void model_set_solar_country(LauncherModel* m, const char* text) {
    if (m && m->solar_offered) trim_copy(m->settings.solar_country, sizeof m->settings.solar_country, text);
}

void model_set_solar_fixed(LauncherModel* m, int fixed) {
    if (m && m->solar_offered) m->settings.solar_fixed = fixed != 0;
}

void model_set_solar_level(LauncherModel* m, int level) {
    // The level is kept in 0..8 and the full-sun value in 300..1200, e.g. 1500 is stored as 1200.
    if (m && m->solar_offered) m->settings.solar_level = clampi(level, 0, 8);
}

void model_set_solar_full_sun(LauncherModel* m, int value) {
    if (m && m->solar_offered) m->settings.solar_full_sun = clampi(value, 300, 1200);
}

void model_toggle_integer_scale(LauncherModel* m) {
    if (m && m->integer_scale_offered) m->settings.integer_scale = !m->settings.integer_scale;
}

void model_toggle_hd_textures(LauncherModel* m) {
    if (m && m->hd_textures_offered) m->settings.hd_textures = !m->settings.hd_textures;
}

void model_set_hd_pack_folder(LauncherModel* m, const char* path) {
    if (m && path_fits(path, 512, "HD pack folder")) copy_text_bounded(m->settings.hd_pack_folder, 512, path ? path : "");
}

void model_toggle_zapper_mouse(LauncherModel* m) {
    // The zapper flags live on the model rather than in settings, and each toggle writes both of
    // them out through binds_write_zapper.
    if (!m || !m->zapper_offered) return;
    m->zapper_mouse = !m->zapper_mouse;
    binds_write_zapper(m->zapper_mouse, m->zapper_crosshair);
}

void model_toggle_zapper_crosshair(LauncherModel* m) {
    if (!m || !m->zapper_offered) return;
    m->zapper_crosshair = !m->zapper_crosshair;
    binds_write_zapper(m->zapper_mouse, m->zapper_crosshair);
}
