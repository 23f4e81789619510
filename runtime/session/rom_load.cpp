/*
 * Reads the player's cartridge image with checks before and after reading it. open_rom is shared
 * by rom_file_check and rom_load_checked: it refuses, by open error or by size, before any byte is
 * read, and both callers report the same words. rom_load_checked then reads the whole file into a
 * malloc'd buffer and compares its size and CRC-32 against the expected values. It hands the
 * buffer to the RomFile only when every check passes, and rom_file_free releases it.
 */
#include "runtime/session/rom_load.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/core/hashes.h"
#include "runtime/files/read_file.h"

namespace {

// Opens the file for the checks without waiting on a pipe or a device. A
// file larger than any cartridge is refused by its size, before it is read.
// The reason is built whole, however long the path.
FILE* open_rom(const char* path, std::string* why, long* size) {
  FileReadError error;
  // The size limit passed here lets the open itself refuse a file larger than ROM_FILE_MAX.
  int fd = file_open_read_fd(path, &error, ROM_FILE_MAX);
  if (fd < 0) {
    *why = (error.refused() ? "ROM path " : "fopen: ") + std::string(path) + ": " + error.reason();
    return nullptr;
  }
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    *why = "cannot read ROM " + std::string(path) + ": " + strerror(errno);
    // fdopen failed, so no FILE owns the descriptor and it must be closed directly.
    close(fd);
    return nullptr;
  }
  *size = -1;
  // Finding the size leaves the position at the end of the file; the caller must rewind before
  // reading.
  if (fseek(f, 0, SEEK_END) == 0) *size = ftell(f);
  if (*size < 0) {
    *why = "cannot read ROM " + std::string(path) + ": " + strerror(errno);
    fclose(f);
    return nullptr;
  }
  if (*size == 0) {
    *why = "ROM path " + std::string(path) + ": it is empty; not read";
    fclose(f);
    return nullptr;
  }
  if (*size > static_cast<long>(ROM_FILE_MAX)) {
    // Grown since it was opened: the same words as the refusal at the open.
    error.code = EFBIG;
    error.size = static_cast<uint64_t>(*size);
    error.limit = ROM_FILE_MAX;
    *why = "ROM path " + std::string(path) + ": " + error.reason();
    fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace

int rom_file_check(const char* path, char* why, size_t cap) {
  if (why && cap) why[0] = '\0';
  if (!path) path = "";
  std::string reason;
  long size = 0;
  FILE* f = open_rom(path, &reason, &size);
  if (!f) {
    // snprintf cuts the reason to fit cap bytes, always with a terminating NUL.
    if (why && cap) snprintf(why, cap, "%s", reason.c_str());
    return 1;
  }
  fclose(f);
  return 0;
}

int rom_load_checked(const char* path, const char* title, uint32_t expected_size, uint32_t expected_crc,
                     RomFile* out) {
  out->data = nullptr;
  out->size = 0;
  if (!title) title = "game";
  if (!path) path = "";
  std::string why;
  long size = 0;
  FILE* f = open_rom(path, &why, &size);
  if (!f) {
    fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  // This is the stdio rewind, going back to the start after open_rom's seek to the end.
  rewind(f);
  // size is at least 1 here, because open_rom refuses an empty file.
  uint8_t* data = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
  if (!data) {
    fclose(f);
    return 1;
  }
  size_t got = fread(data, 1, static_cast<size_t>(size), f);
  fclose(f);
  if (got != static_cast<size_t>(size)) {
    fprintf(stderr, "ROM read error\n");
    free(data);
    return 1;
  }
  // open_rom keeps size within ROM_FILE_MAX (8388608), so the value fits in 32 bits.
  uint32_t usize = static_cast<uint32_t>(size);
  // An expected value of 0 skips that check, for the size here and for the CRC below.
  if (expected_size != 0 && usize != expected_size) {
    fprintf(stderr,
            "ROM identity mismatch for %s: size=%u, expected=%u. Refusing to execute address-specific recompiled "
            "code.\n",
            title, usize, expected_size);
    free(data);
    return 1;
  }
  if (expected_crc != 0) {
    uint32_t crc = crc32(data, usize);
    if (crc != expected_crc) {
      fprintf(stderr,
              "ROM identity mismatch for %s: CRC32=%08X, expected=%08X. Refusing to execute address-specific "
              "recompiled code.\n",
              title, crc, expected_crc);
      free(data);
      return 1;
    }
  }
  // Ownership of data passes to out only here; every earlier failure frees it and leaves out
  // empty.
  out->data = data;
  out->size = usize;
  return 0;
}

void rom_file_free(RomFile* rom) {
  free(rom->data);
  rom->data = nullptr;
  rom->size = 0;
}

std::string rom_symbol_table_path(const char* rom_path) {
  // Only '/' separates folders: a backslash is part of the ROM's name.
  const char* last = strrchr(rom_path, '/');
  const std::string name = "annotations_from_disasm.csv";
  // The slash is kept with the folder, so "dir/game.bin" gives "dir/annotations_from_disasm.csv".
  return last ? std::string(rom_path, static_cast<size_t>(last - rom_path + 1)) + name : name;
}
