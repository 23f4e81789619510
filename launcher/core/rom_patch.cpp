/*
 * Applies IPS, IPS32 and BPS patches to ROM images held in memory, and keeps the launcher model's
 * patched-ROM state in step with the settings. apply_patch picks BPS by its "BPS1" magic and hands
 * everything else to the IPS reader, and each patcher returns a malloc'd buffer that the caller
 * frees. build_patched_rom_cache reads the verified source and the patch, applies it, compares the
 * result with an expected SHA-1, and writes it under a name built from the source and patch
 * hashes. It then records the path and hashes in the model. write_msu1_patched_rom writes an IPS
 * result beside the source and selects it. The setters clear the derived cache fields, so the next
 * build starts fresh.
 */
#include "rom_patch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "binds_io.h"
#include "hashes.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "launcher_types.h"
#include "runtime/files/atomic_file.h"

namespace {

// len counts bytes of valid output; cap is the allocated size.
struct Growable {
    uint8_t* data = nullptr;
    size_t len = 0;
    size_t cap = 0;
};

// Extends len to at least end and zero-fills the gap. Capacity doubles from the current value (or
// 4096), capped at PATCH_MAX_OUTPUT: for example, cap 4096 and end 10000 give 8192, then 16384.
// len never shrinks, and on a failed realloc g.data stays valid for the caller to free.
bool grow_to(Growable& g, size_t end) {
    if (end > PATCH_MAX_OUTPUT) return false;
    if (end > g.cap) {
        size_t cap = g.cap ? g.cap : 4096;
        while (cap < end) cap *= 2;
        if (cap > PATCH_MAX_OUTPUT) cap = PATCH_MAX_OUTPUT;
        uint8_t* p = static_cast<uint8_t*>(std::realloc(g.data, cap));
        if (!p) return false;
        g.data = p;
        g.cap = cap;
    }
    if (end > g.len) {
        std::memset(g.data + g.len, 0, end - g.len);
        g.len = end;
    }
    return true;
}

}  // namespace

// Output starts as a copy of the source. Each record is a big-endian offset of width bytes and a
// two-byte size followed by that many data bytes; a zero size means a run instead: two-byte length
// plus fill byte. Writes past the end grow the image with zeros.
bool apply_ips(const uint8_t* src, size_t src_size, const uint8_t* patch, size_t patch_size,
               uint8_t** out, size_t* out_size) {
    if (!out || !out_size) return false;
    *out = nullptr;
    *out_size = 0;
    // A null source is allowed only with zero size.
    if (!patch || patch_size <= 4 || (!src && src_size)) return false;
    if (src_size > PATCH_MAX_OUTPUT) return false;
    size_t width;
    const char* trailer;
    if (patch_size >= 5 && std::memcmp(patch, "PATCH", 5) == 0) {
        width = 3;
        trailer = "EOF";
        // The minimum sizes are the five-byte header plus the three- or four-byte trailer.
        if (patch_size < 8) return false;
    } else if (patch_size >= 5 && std::memcmp(patch, "IPS32", 5) == 0) {
        width = 4;
        trailer = "EEOF";
        if (patch_size < 9) return false;
    } else {
        return false;
    }
    Growable g;
    // A zero-size source still gets a 4096-byte buffer, so malloc never sees zero.
    g.cap = src_size ? src_size : 4096;
    g.data = static_cast<uint8_t*>(std::malloc(g.cap));
    if (!g.data) return false;
    if (src_size) std::memcpy(g.data, src, src_size);
    g.len = src_size;
    size_t pos = 5;
    bool ok = true;
    while (patch_size - pos >= width) {
        // A record whose offset bytes equal the trailer ends the patch, and anything after it is
        // ignored. The loop also ends without error when fewer than width bytes remain.
        if (std::memcmp(patch + pos, trailer, width) == 0) break;
        uint64_t offset = 0;
        // Big-endian: bytes 01 02 03 give offset 0x010203.
        for (size_t i = 0; i < width; ++i) offset = (offset << 8) | patch[pos + i];
        pos += width;
        if (patch_size - pos < 2) { ok = false; break; }
        size_t size = size_t(patch[pos]) << 8 | patch[pos + 1];
        pos += 2;
        if (size) {
            if (patch_size - pos < size) { ok = false; break; }
            // The sum is bounded in 64 bits before narrowing to size_t; grow_to zero-fills any gap
            // between the old end and the offset.
            if (offset + size > PATCH_MAX_OUTPUT || !grow_to(g, size_t(offset) + size)) { ok = false; break; }
            std::memcpy(g.data + offset, patch + pos, size);
            pos += size;
        } else {
            if (patch_size - pos < 3) { ok = false; break; }
            size_t run = size_t(patch[pos]) << 8 | patch[pos + 1];
            uint8_t fill = patch[pos + 2];
            pos += 3;
            // A zero-length run passes through and writes nothing.
            if (offset + run > PATCH_MAX_OUTPUT || !grow_to(g, size_t(offset) + run)) { ok = false; break; }
            std::memset(g.data + offset, fill, run);
        }
    }
    if (!ok) {
        std::free(g.data);
        return false;
    }
    *out = g.data;
    *out_size = g.len;
    return true;
}

namespace {

uint32_t read_le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// BPS variable-length number; limit is where the checksums begin.
bool bps_number(const uint8_t* p, size_t limit, size_t& pos, uint64_t& value) {
    // Each byte adds 7 bits, and a set high bit marks the last byte. After each earlier byte the
    // shift is added as well, so each value has a single encoding. Example: 05 81 gives 5, then
    // 5+128=133, then 133+1*128=261. Anything over 10 bytes or overflowing 64 bits fails.
    value = 0;
    uint64_t shift = 1;
    for (int i = 0; i < 10; ++i) {
        if (pos >= limit) return false;
        uint8_t b = p[pos++];
        uint64_t part = uint64_t(b & 0x7F) * shift;
        if (shift && part / shift != uint64_t(b & 0x7F)) return false;
        if (value > UINT64_MAX - part) return false;
        value += part;
        if (b & 0x80) return true;
        if (shift > (UINT64_MAX >> 7)) return false;
        shift <<= 7;
        if (value > UINT64_MAX - shift) return false;
        value += shift;
    }
    return false;
}

}  // namespace

// Layout: "BPS1", source size, target size, metadata length, metadata, actions, then little-endian
// CRC32s of source, target and patch. The patch and source CRCs are checked before decoding, and
// the target CRC after.
bool apply_bps(const uint8_t* src, size_t src_size, const uint8_t* patch, size_t patch_size,
               uint8_t** out, size_t* out_size) {
    if (!out || !out_size) return false;
    *out = nullptr;
    *out_size = 0;
    // 19 bytes is the smallest layout: magic, three one-byte numbers and the 12 checksum bytes.
    if (!patch || patch_size < 19 || std::memcmp(patch, "BPS1", 4) != 0 || (!src && src_size)) return false;
    size_t limit = patch_size - 12;
    uint32_t src_crc = read_le32(patch + limit);
    uint32_t tgt_crc = read_le32(patch + limit + 4);
    uint32_t patch_crc = read_le32(patch + limit + 8);
    if (crc32(patch, patch_size - 4) != patch_crc) return false;
    if (crc32(src, src_size) != src_crc) return false;
    size_t pos = 4;
    uint64_t declared_src, declared_tgt, meta;
    if (!bps_number(patch, limit, pos, declared_src) || !bps_number(patch, limit, pos, declared_tgt) ||
        !bps_number(patch, limit, pos, meta))
        return false;
    if (declared_src != src_size) return false;
    if (declared_tgt > PATCH_MAX_OUTPUT) return false;
    // Metadata is skipped unread but must lie before the checksums.
    if (meta > limit - pos) return false;
    pos += size_t(meta);
    size_t tgt_size = size_t(declared_tgt);
    // An empty target still allocates one byte, so success returns a non-null buffer.
    uint8_t* tgt = static_cast<uint8_t*>(std::malloc(tgt_size ? tgt_size : 1));
    if (!tgt) return false;
    size_t out_pos = 0;
    uint64_t src_rel = 0, tgt_rel = 0;
    bool ok = true;
    while (out_pos < tgt_size) {
        uint64_t n;
        if (!bps_number(patch, limit, pos, n)) { ok = false; break; }
        // The low two bits select the action and the rest hold length minus one: n=9 means kind 1,
        // length 3.
        uint64_t len = (n >> 2) + 1;
        int kind = int(n & 3);
        if (len > tgt_size - out_pos) { ok = false; break; }
        if (kind == 0) {
            // Kind 0 copies source bytes at the same position as the output cursor.
            if (out_pos + len > src_size) { ok = false; break; }
            std::memcpy(tgt + out_pos, src + out_pos, size_t(len));
            out_pos += size_t(len);
        } else if (kind == 1) {
            if (len > limit - pos) { ok = false; break; }
            std::memcpy(tgt + out_pos, patch + pos, size_t(len));
            pos += size_t(len);
            out_pos += size_t(len);
        } else {
            uint64_t d;
            if (!bps_number(patch, limit, pos, d)) { ok = false; break; }
            // The low bit is the sign: d=5 moves the cursor back by 2. Source and target copies
            // keep separate cursors that persist across actions.
            uint64_t mag = d >> 1;
            uint64_t& rel = (kind == 2) ? src_rel : tgt_rel;
            if (d & 1) {
                if (mag > rel) { ok = false; break; }
                rel -= mag;
            } else {
                if (rel > UINT64_MAX - mag) { ok = false; break; }
                rel += mag;
            }
            for (uint64_t i = 0; i < len; ++i) {
                if (kind == 2) {
                    if (rel >= src_size) { ok = false; break; }
                    tgt[out_pos++] = src[rel++];
                } else {
                    // Only bytes already written may be read, and copying one byte at a time lets
                    // an overlapping copy such as rel = out_pos - 1 repeat a byte.
                    if (rel >= out_pos) { ok = false; break; }
                    tgt[out_pos++] = tgt[rel++];
                }
            }
            if (!ok) break;
        }
    }
    // Actions must end exactly at the checksums.
    if (ok && (pos != limit || crc32(tgt, tgt_size) != tgt_crc)) ok = false;
    if (!ok) {
        std::free(tgt);
        return false;
    }
    *out = tgt;
    *out_size = tgt_size;
    return true;
}

bool apply_patch(const uint8_t* src, size_t src_size, const uint8_t* patch, size_t patch_size,
                 uint8_t** out, size_t* out_size) {
    if (patch && patch_size >= 4 && std::memcmp(patch, "BPS1", 4) == 0)
        return apply_bps(src, src_size, patch, patch_size, out, out_size);
    // Any other header goes to the IPS reader, which rejects unknown magic.
    return apply_ips(src, src_size, patch, patch_size, out, out_size);
}

namespace {

// Sets the status line; it also carries the success message at the end.
void patch_fail(LauncherModel* m, const char* text) {
    copy_text_bounded(m->patch_status_text, sizeof m->patch_status_text, text);
}

// The extension comes from the file name only, so dots in folder names do not count: "game.sfc"
// gives ".sfc". A missing extension, or one longer than 12 characters including the dot, falls
// back to ".rom".
std::string rom_extension(const char* media_path) {
    const char* name = path_file_name(media_path);
    const char* dot = std::strrchr(name, '.');
    if (!dot || std::strlen(dot) > 12) return ".rom";
    return dot;
}

}  // namespace

bool build_patched_rom_cache(LauncherModel* m) {
    if (!m) return false;
    // With patching off, the media path is recorded as the source and the patched hashes are
    // cleared, so Play uses the unpatched file.
    if (!m->rom_patch_offered || !m->settings.patch_enabled) {
        m->patched_rom_path[0] = '\0';
        m->patched_rom_sha1[0] = '\0';
        copy_text_bounded(m->settings.patched_source_path, sizeof m->settings.patched_source_path, m->media_path);
        m->settings.patched_sha1[0] = '\0';
        m->settings.patched_crc32[0] = '\0';
        return true;
    }
    // The source SHA-1 text must exist because it forms part of the cache file name.
    if (!model_media_verified(m) || !m->media_sha1_text[0]) {
        patch_fail(m, "The source ROM must verify before applying a patch.");
        return false;
    }
    if (!m->settings.patch_path[0] || !m->patch_cache_dir || !m->patch_cache_dir[0]) {
        patch_fail(m, "Patch file or cache directory is unavailable.");
        return false;
    }
    uint8_t *rom = nullptr, *patch = nullptr, *out = nullptr;
    size_t rom_size = 0, patch_size = 0, out_size = 0;
    FileReadError rom_error, patch_error;
    if (!read_whole_file(m->media_path, &rom, &rom_size, &rom_error) ||
        !read_whole_file(m->settings.patch_path, &patch, &patch_size, &patch_error)) {
        std::free(rom);
        std::free(patch);
        // A patch path that names a folder or a FIFO says so.
        if (patch_error.refused())
            model_media_refusal_text(path_file_name(m->settings.patch_path), patch_error, m->patch_status_text,
                                     sizeof m->patch_status_text);
        else
            patch_fail(m, "Could not read the source ROM or patch file.");
        return false;
    }
    // The ROM is freed at once, while the patch is kept for hashing.
    bool applied = apply_patch(rom, rom_size, patch, patch_size, &out, &out_size);
    std::free(rom);
    if (!applied) {
        std::free(patch);
        patch_fail(m, "Patch rejected: wrong source, invalid data, or checksum failure.");
        return false;
    }
    uint8_t digest[20];
    char patch_hex[41], out_hex[41];
    sha1(patch, patch_size, digest);
    sha1_hex(digest, patch_hex);
    std::free(patch);
    sha1(out, out_size, digest);
    sha1_hex(digest, out_hex);
    if (m->expected_patched_sha1 && m->expected_patched_sha1[0] &&
        std::strcmp(m->expected_patched_sha1, out_hex) != 0) {
        std::free(out);
        patch_fail(m, "This executable was built for a different patch release.");
        return false;
    }
    char crc_text[9];
    // Stored as eight lowercase hex digits.
    std::snprintf(crc_text, sizeof crc_text, "%08x", crc32(out, out_size));
    copy_text_bounded(m->settings.patched_crc32, sizeof m->settings.patched_crc32, crc_text);
    const char* dir = m->patch_cache_dir;
    size_t dl = std::strlen(dir);
    // A folder whose name ends in a backslash still needs its '/'.
    const char* sep = dir[dl - 1] == '/' ? "" : "/";
    // Named "<source sha1>-<patch sha1><ext>", so a different source or patch gives a different
    // file, while the same pair rewrites the same name.
    std::string cache = std::string(dir) + sep + m->media_sha1_text + "-" + patch_hex + rom_extension(m->media_path);
    if (cache.size() >= 512) {
        std::free(out);
        patch_fail(m, "The patched-ROM cache path is too long.");
        return false;
    }
    FileWriteError error;
    bool wrote = launcher_write_file(cache.c_str(), out, out_size, &error);
    std::free(out);
    if (!wrote) {
        // A failure at the rename step is reported separately from other write failures.
        patch_fail(m, error.step == FileWriteStep::Rename ? "Could not publish the patched-ROM cache."
                                                          : "Could not write the patched-ROM cache.");
        return false;
    }
    // Path and hashes are recorded only after the write succeeds.
    copy_text_bounded(m->patched_rom_path, sizeof m->patched_rom_path, cache.c_str());
    copy_text_bounded(m->patched_rom_sha1, sizeof m->patched_rom_sha1, out_hex);
    copy_text_bounded(m->settings.patched_source_path, sizeof m->settings.patched_source_path, m->media_path);
    copy_text_bounded(m->settings.patched_sha1, sizeof m->settings.patched_sha1, out_hex);
    patch_fail(m, "Patch prepared and checksum-verified.");
    return true;
}

void write_msu1_patched_rom(LauncherModel* m) {
    // Reading and patching failures leave the model unchanged; only IPS patches are accepted here.
    if (!m || !m->msu1_prompt || !m->media_selected || !m->msu1_patch_path || !m->msu1_patch_path[0]) return;
    uint8_t *rom = nullptr, *patch = nullptr, *out = nullptr;
    size_t rom_size = 0, patch_size = 0, out_size = 0;
    if (!read_whole_file(m->media_path, &rom, &rom_size) || !read_whole_file(m->msu1_patch_path, &patch, &patch_size)) {
        std::free(rom);
        std::free(patch);
        return;
    }
    bool ok = apply_ips(rom, rom_size, patch, patch_size, &out, &out_size);
    std::free(rom);
    std::free(patch);
    if (!ok) {
        std::fprintf(stderr, "launcher: IPS patch failed (%s)\n", m->msu1_patch_path);
        return;
    }
    const char* name = path_file_name(m->media_path);
    const char* dot = std::strrchr(name, '.');
    // The ".msu1" tag goes before the extension: "/roms/game.sfc" becomes "/roms/game.msu1.sfc",
    // and a name without a dot becomes "/roms/game.msu1".
    std::string base(m->media_path, size_t((dot ? dot : name + std::strlen(name)) - m->media_path));
    std::string target = base + ".msu1" + (dot ? dot : "");
    FileWriteError error;
    bool wrote = atomic_file_write(target.c_str(), out, out_size, &error);
    std::free(out);
    if (!wrote) {
        std::fprintf(stderr, error.at_create() ? "launcher: cannot write %s: %s\n" : "launcher: short write to %s: %s\n",
                     target.c_str(), error.reason());
        return;
    }
    std::fprintf(stderr, "launcher: wrote MSU-1 patched ROM: %s\n", target.c_str());
    // On success the new file becomes the selected media.
    m->msu1_applied = true;
    select_media_file(m, target.c_str());
}

void model_skip_msu1_patch(LauncherModel* m) {
    // Skipping marks the patch as applied and closes the prompt.
    if (!m || !m->msu1_prompt) return;
    m->msu1_prompt = false;
    m->msu1_applied = true;
}

void model_set_rom_patch(LauncherModel* m, const char* path) {
    // An over-long path is refused and the previous patch stays set.
    if (!m || !m->rom_patch_offered || !path_fits(path, sizeof m->settings.patch_path, "patch")) return;
    copy_text_bounded(m->settings.patch_path, sizeof m->settings.patch_path, path ? path : "");
    // A non-empty path turns patching on; clearing the cached result makes build_patched_rom_cache
    // run again.
    m->settings.patch_enabled = m->settings.patch_path[0] != '\0';
    m->patched_rom_path[0] = '\0';
    m->patched_rom_sha1[0] = '\0';
    m->patch_status_text[0] = '\0';
}

// Clears the saved patch records in settings as well as the runtime cache fields.
void model_clear_rom_patch(LauncherModel* m) {
    if (!m) return;
    m->settings.patch_enabled = 0;
    m->settings.patch_path[0] = '\0';
    m->settings.patched_source_path[0] = '\0';
    m->settings.patched_sha1[0] = '\0';
    m->settings.patched_crc32[0] = '\0';
    m->patch_status_text[0] = '\0';
    m->patched_rom_path[0] = '\0';
    m->patched_rom_sha1[0] = '\0';
}

void model_toggle_rom_patch(LauncherModel* m) {
    if (!m || !m->rom_patch_offered) return;
    // Any toggle discards the cached output; with no file chosen, patching stays off and a hint is
    // shown.
    if (m->settings.patch_path[0]) {
        m->patched_rom_path[0] = '\0';
        m->patched_rom_sha1[0] = '\0';
        m->settings.patch_enabled = !m->settings.patch_enabled;
    } else {
        m->settings.patch_enabled = 0;
        copy_text_bounded(m->patch_status_text, sizeof m->patch_status_text, "Select a patch file first.");
    }
}
