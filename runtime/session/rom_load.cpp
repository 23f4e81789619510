#include "runtime/session/rom_load.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/core/hashes.h"
#include "runtime/files/read_file.h"

namespace {

// Opens the file for the checks without waiting on a pipe or a device.
FILE* open_rom(const char* path, char* why, size_t cap, long* size) {
  FileReadError error;
  int fd = file_open_read_fd(path, &error);
  if (fd < 0) {
    if (error.refused())
      snprintf(why, cap, "ROM path %s: %s", path, error.reason());
    else
      snprintf(why, cap, "fopen: %s: %s", path, error.reason());
    return nullptr;
  }
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    snprintf(why, cap, "cannot read ROM %s: %s", path, strerror(errno));
    close(fd);
    return nullptr;
  }
  *size = -1;
  if (fseek(f, 0, SEEK_END) == 0) *size = ftell(f);
  if (*size < 0) {
    snprintf(why, cap, "cannot read ROM %s: %s", path, strerror(errno));
    fclose(f);
    return nullptr;
  }
  if (*size == 0 || *size > static_cast<long>(ROM_FILE_MAX)) {
    snprintf(why, cap, "ROM size out of range: %ld bytes", *size);
    fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace

int rom_file_check(const char* path, char* why, size_t cap) {
  char scratch[1];
  if (!why || cap == 0) {
    why = scratch;
    cap = sizeof scratch;
  }
  why[0] = '\0';
  if (!path) path = "";
  long size = 0;
  FILE* f = open_rom(path, why, cap, &size);
  if (!f) return 1;
  fclose(f);
  return 0;
}

int rom_load_checked(const char* path, const char* title, uint32_t expected_size, uint32_t expected_crc,
                     RomFile* out) {
  out->data = nullptr;
  out->size = 0;
  if (!title) title = "game";
  char why[1200];
  long size = 0;
  FILE* f = open_rom(path, why, sizeof why, &size);
  if (!f) {
    fprintf(stderr, "%s\n", why);
    return 1;
  }
  rewind(f);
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
  uint32_t usize = static_cast<uint32_t>(size);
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
  const char* slash = strrchr(rom_path, '/');
  const char* backslash = strrchr(rom_path, '\\');
  const char* last = slash > backslash ? slash : backslash;
  const std::string name = "annotations_from_disasm.csv";
  return last ? std::string(rom_path, static_cast<size_t>(last - rom_path + 1)) + name : name;
}
