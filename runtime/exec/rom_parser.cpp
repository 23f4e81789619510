// Cartridge header reader.
#include "rom_parser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/files/read_file.h"

namespace {

// Largest accepted image, 4194304 bytes; this equals ROM_IMAGE_SIZE, the span $000000-$3FFFFF that
// the machine block holds.
constexpr long MAX_ROM = 4194304;

// Header values are stored most significant byte first, so bytes 00 FF 80 00 decode to $00FF8000
// whatever the host byte order.
uint32_t be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Header names are 48 bytes padded with spaces. The copy is terminated in the 49th byte and
// trailing spaces are cut back to the first non-space, so an all-space name becomes the empty
// string.
void copy_name(char* dst, const uint8_t* src) {
  std::memcpy(dst, src, 48);
  dst[48] = 0;
  for (int i = 47; i >= 0 && dst[i] == ' '; --i) dst[i] = 0;
}

// Leaves the RomInfo holding nothing (null image, size 0), so calling it a second time only frees
// null.
void drop_image(RomInfo* out) {
  std::free(out->image);
  out->image = nullptr;
  out->size = 0;
}

}  // namespace

int rom_parser(const char* path, RomInfo* out) {
  if (!out) return 0;
  // Cleared before any early return, so every failure leaves image null and size 0, which
  // rom_parser_free accepts.
  std::memset(out, 0, sizeof *out);
  FileReadError error;
  FILE* f = path ? file_open_read(path, &error) : nullptr;
  if (!f) {
    if (error.refused())
      file_read_say("rom_parser:", path, error);
    else
      std::fprintf(stderr, "rom_parser: cannot open %s\n", path ? path : "(null)");
    return 0;
  }
  // size stays -1 when the seek fails; the size test below then rejects it and reports 0 bytes.
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  // 512 bytes reaches past $1F2, the last header byte read below, so every fixed header offset
  // lies inside the image.
  if (size < 512) {
    std::fprintf(stderr, "rom_parser: file too small (%ld bytes)\n", size < 0 ? 0L : size);
    std::fclose(f);
    return 0;
  }
  if (size > MAX_ROM) {
    std::fprintf(stderr, "rom_parser: ROM too large (%ld bytes, max %d)\n", size, 4194304);
    std::fclose(f);
    return 0;
  }
  std::rewind(f);
  out->size = static_cast<uint32_t>(size);
  out->image = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  if (!out->image) {
    out->size = 0;
    std::fclose(f);
    return 0;
  }
  // On a short read the buffer is released, so a failed call never leaves memory for the caller to
  // free.
  if (std::fread(out->image, 1, static_cast<size_t>(size), f) != static_cast<size_t>(size)) {
    std::fprintf(stderr, "rom_parser: read failed\n");
    drop_image(out);
    std::fclose(f);
    return 0;
  }
  std::fclose(f);
  const uint8_t* img = out->image;
  if (std::memcmp(img + 0x100, "SEGA", 4) != 0) {
    std::fprintf(stderr, "rom_parser: no SEGA magic at $100 - not a Genesis ROM\n");
    std::fprintf(stderr,
                 "rom_parser: refusing to generate code from '%s' (%ld bytes). If this file was downloaded, verify it "
                 "is the raw ROM and not an HTML/error page saved as a .bin file.\n",
                 path, size);
    drop_image(out);
    return 0;
  }
  // The first two longs of the image are the reset vectors: the initial supervisor stack pointer,
  // then the initial program counter.
  out->initial_ssp = be32(img);
  out->initial_pc = be32(img + 4);
  out->header_checksum = static_cast<uint16_t>((img[0x18E] << 8) | img[0x18F]);
  uint16_t sum = 0;
  // Sums big-endian words from $200 to the end with 16-bit wraparound; an odd last byte is left
  // out because a + 1 must lie inside the image. Example: words $FFFF and $0002 sum to $0001.
  for (uint32_t a = 0x200; a + 1 < out->size; a += 2) sum = static_cast<uint16_t>(sum + ((img[a] << 8) | img[a + 1]));
  out->computed_checksum = sum;
  copy_name(out->domestic_name, img + 0x120);
  copy_name(out->overseas_name, img + 0x150);
  // Region code is three bytes at $1F0, terminated by hand.
  std::memcpy(out->region, img + 0x1F0, 3);
  out->region[3] = 0;
  return 1;
}

// Accepts null and a RomInfo whose image was already released.
void rom_parser_free(RomInfo* info) {
  if (info) drop_image(info);
}
