/*
 * Writes the presented frame as an 8-bit RGB PNG without compression. Each row gets a filter byte
 * of 0, and the rows are wrapped in stored deflate blocks inside a zlib stream with an Adler-32
 * trailer. Each PNG chunk carries a CRC-32. The file is built in an AtomicFile, so the path
 * receives only a whole picture, on commit. screenshot_png resolves the path and takes the frame
 * from g_present.
 */
#include "runtime/session/screenshot.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/session/presentation.h"
#include "launcher/core/hashes.h"
#include "runtime/files/atomic_file.h"
#include "runtime/session/session_paths.h"

namespace {

// PNG stores every length and checksum most significant byte first.
void put_be32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// 65521 is the largest prime below 65536. Reducing after each byte keeps both sums in range. A
// single byte 0x01 gives a = 2, b = 2, that is 0x00020002.
uint32_t adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

}  // namespace

// The CRC covers the type and data but not the length field.
void png_write_chunk(FILE* file, const char type[4], const uint8_t* data, uint32_t length) {
  uint8_t head[8];
  put_be32(head, length);
  memcpy(head + 4, type, 4);
  fwrite(head, 1, 8, file);
  if (length) fwrite(data, 1, length, file);
  std::vector<uint8_t> crc_input(4 + length);
  memcpy(crc_input.data(), type, 4);
  if (length) memcpy(crc_input.data() + 4, data, length);
  uint8_t crc[4];
  put_be32(crc, crc32(crc_input.data(), crc_input.size()));
  fwrite(crc, 1, 4, file);
}

// pitch counts pixels per row, not bytes, since it steps a uint32_t pointer.
int png_write_rgb(const char* path, const uint32_t* pixels, int width, int height, int pitch, FileWriteError* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = FileWriteError{EINVAL, FileWriteStep::Create};
    return 0;
  }
  // Built whole, then put in place: a failed write leaves no partial picture.
  AtomicFile file(path);
  FILE* f = file.stream();
  if (!f) {
    // Failing to get a stream is reported as ENOMEM at the write step.
    if (error) *error = FileWriteError{ENOMEM, FileWriteStep::Write};
    return 0;
  }
  static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  fwrite(SIGNATURE, 1, 8, f);
  uint8_t ihdr[13];
  put_be32(ihdr, static_cast<uint32_t>(width));
  put_be32(ihdr + 4, static_cast<uint32_t>(height));
  // Bit depth 8 with colour type 2 (truecolour RGB); compression, filter and interlace methods are
  // all 0.
  ihdr[8] = 8;
  ihdr[9] = 2;
  ihdr[10] = ihdr[11] = ihdr[12] = 0;
  png_write_chunk(f, "IHDR", ihdr, 13);

  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      // Bits 16..23 are red, 8..15 green and 0..7 blue; the top byte is dropped.
      raw.push_back(static_cast<uint8_t>(row[x] >> 16));
      raw.push_back(static_cast<uint8_t>(row[x] >> 8));
      raw.push_back(static_cast<uint8_t>(row[x]));
    }
  }
  // zlib stream of stored (uncompressed) deflate blocks.
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  do {
    // A stored block holds at most 65535 bytes. A 256 x 224 frame has 224 * 769 = 172256 raw
    // bytes, so it gives blocks of 65535, 65535 and 41186.
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    bool last = pos + n == raw.size();
    // This first byte sets BFINAL only on the last block, with block type 00 (stored).
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // LEN is followed by NLEN, its ones' complement, both little-endian.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint8_t adler[4];
  put_be32(adler, adler32(raw.data(), raw.size()));
  z.insert(z.end(), adler, adler + 4);
  png_write_chunk(f, "IDAT", z.data(), static_cast<uint32_t>(z.size()));
  png_write_chunk(f, "IEND", nullptr, 0);
  // Only commit puts the file at the path; error then carries its outcome.
  bool ok = file.commit();
  if (error) *error = file.error();
  return ok ? 1 : 0;
}

int screenshot_png(const char* path) {
  const std::string whole = session_resolve_path(path);
  const char* resolved = whole.c_str();
  const Presentation& p = g_present;
  // A write error is a failure, not a screenshot.
  FileWriteError error;
  if (!png_write_rgb(resolved, p.frame_pixels, p.frame_width, p.frame_height, p.frame_pitch, &error)) {
    fprintf(stderr, "[SCREENSHOT] failed to write %s: %s\n", resolved, error.reason());
    return 0;
  }
  fprintf(stderr, "[SCREENSHOT] wrote %s\n", resolved);
  return 1;
}
