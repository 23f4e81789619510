/*
 * Captures the mixed stereo 16-bit stream into a WAV file, and dumps the mixer's FM and PSG
 * buffers as raw files. audio_wav_start writes a header declaring zero data bytes.
 * audio_wav_append then adds frames and counts them, halting at the first failed write or at the
 * header's size limit. audio_wav_stop rewrites the header with the final count; if that fails, it
 * trims the file to the whole frames on disk or removes it. The dumps open once from
 * GENESIS_AUDIO_PREDRC and write, after each frame, the counts behind the pointers set by
 * audio_set_frame_buffers.
 */
#include "wav_capture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "audio_output.h"
#include "runtime/files/atomic_file.h"
#include "sound_digest.h"
#include "sound_internal.h"

namespace {

struct WavCapture {
  std::FILE* file = nullptr;
  std::string path;
  // Counts only frames fwrite accepted, so it is always a multiple of 4.
  uint32_t data_bytes = 0;
  int error = 0;       // errno of the first failed write, 0 when none; nothing is written after it
  bool full = false;   // the header's size limit was reached
};

struct PreMixDump {
  // Set on the first dump call so the environment is read once, until audio_predrc_test_reset
  // clears it.
  bool checked = false;
  StreamedFile fm;
  StreamedFile psg;
  const StereoFrame16* fm_buffer = nullptr;
  const uint64_t* fm_produced = nullptr;
  const int16_t* psg_buffer = nullptr;
  const uint64_t* psg_produced = nullptr;
};

WavCapture g_wav;
PreMixDump g_dump;

void put_tag(uint8_t* p, const char* tag) { std::memcpy(p, tag, 4); }

// Stores 1 in a uint16 and reads its first byte, which is 1 only on a little-endian host.
bool host_is_little_endian() {
  const uint16_t one = 1;
  uint8_t b;
  std::memcpy(&b, &one, 1);
  return b == 1;
}

// Writes int16 values little-endian; returns the number of values written.
size_t write_s16le(std::FILE* f, const int16_t* v, size_t n) {
  // A little-endian host already holds WAV byte order, so one fwrite suffices. Otherwise each
  // value is swapped and written alone, stopping at the first short write.
  if (host_is_little_endian()) return std::fwrite(v, sizeof(int16_t), n, f);
  size_t done = 0;
  for (; done < n; ++done) {
    uint8_t b[2];
    sound_put_u16(b, uint16_t(v[done]));
    if (std::fwrite(b, 1, 2, f) != 2) break;
  }
  return done;
}

}  // namespace

namespace {

constexpr size_t WAV_HEADER_BYTES = 44;

// RIFF size is data plus 36, the header's 44 bytes less the 8 of "RIFF" and the size field; 1000
// stereo frames give 4000 data bytes and 4036. Block align 4 and byte rate rate*4 follow from 2
// channels of 16 bits.
void wav_header(uint8_t* h, uint32_t data_bytes) {
  put_tag(h, "RIFF");
  sound_put_u32(h + 4, data_bytes + 36);
  put_tag(h + 8, "WAVE");
  put_tag(h + 12, "fmt ");
  sound_put_u32(h + 16, 16);
  sound_put_u16(h + 20, 1);
  sound_put_u16(h + 22, 2);
  sound_put_u32(h + 24, SOUND_INTERNAL_RATE);
  sound_put_u32(h + 28, SOUND_INTERNAL_RATE * 4);
  sound_put_u16(h + 32, 4);
  sound_put_u16(h + 34, 16);
  put_tag(h + 36, "data");
  sound_put_u32(h + 40, data_bytes);
}

// A failed stdio call may leave errno at 0, so EIO keeps the result nonzero.
int errno_or_eio() { return errno ? errno : EIO; }

// After a failed write (a full disk, the file-size limit): the whole frames
// that reached the file become a WAV of their own, its header saying so and
// a partial frame cut off. 0, or why that failed too.
int wav_keep_what_fits(int fd, uint32_t* kept) {
  struct stat st;
  if (fstat(fd, &st) != 0) return errno_or_eio();
  // A file shorter than the header cannot be made a valid WAV.
  if (st.st_size < off_t(WAV_HEADER_BYTES)) return EIO;
  uint64_t data = uint64_t(st.st_size) - WAV_HEADER_BYTES;
  if (data > WAV_MAX_DATA_BYTES) data = WAV_MAX_DATA_BYTES;
  // Clearing the low two bits drops a partial frame: 4003 data bytes become 4000, 1000 frames.
  data &= ~uint64_t{3};
  uint8_t h[WAV_HEADER_BYTES];
  wav_header(h, uint32_t(data));
  // Truncating before the header rewrite makes the file length match what the header declares.
  if (ftruncate(fd, off_t(WAV_HEADER_BYTES + data)) != 0) return errno_or_eio();
  if (pwrite(fd, h, sizeof h, 0) != ssize_t(sizeof h)) return errno_or_eio();
  if (fsync(fd) != 0) return errno_or_eio();
  *kept = uint32_t(data);
  return 0;
}

}  // namespace

int audio_wav_write_header(std::FILE* file, uint32_t data_bytes) {
  uint8_t h[WAV_HEADER_BYTES];
  wav_header(h, data_bytes);
  return std::fwrite(h, 1, sizeof h, file) == sizeof h ? 1 : 0;
}

int audio_wav_start(const char* path, FileWriteError* error) {
  FileWriteError failure;
  if (!error) error = &failure;
  *error = FileWriteError{};
  // A running capture is finished before a new one starts.
  if (g_wav.file) audio_wav_stop();
  if (!path) {
    *error = FileWriteError{EINVAL, FileWriteStep::Create};
    return -1;
  }
  std::FILE* f = file_open_stream(path, false, error);
  if (!f) return -1;
  if (!audio_wav_write_header(f, 0)) {
    *error = FileWriteError{errno ? errno : EIO, FileWriteStep::Write};
    std::fclose(f);
    return -1;
  }
  // g_wav is filled only once the file and its header exist, so a failed start leaves it empty.
  g_wav = WavCapture{};
  g_wav.file = f;
  g_wav.path = path;
  std::fprintf(stderr, "[audio] WAV capture started: %s\n", path);
  if (!audio_device_open()) {
    std::fprintf(stderr, "[audio] WAV capture: no audio device is open, so no frames will be captured\n");
  }
  return 0;
}

int audio_wav_active() { return g_wav.file ? 1 : 0; }
uint32_t audio_wav_data_bytes() { return g_wav.data_bytes; }

void audio_wav_append(const StereoFrame16* frames, size_t n) {
  if (!g_wav.file || n == 0 || g_wav.full || g_wav.error) return;
  // The sum is taken in 64 bits so it cannot wrap, and a batch that would pass the limit is
  // refused whole.
  if (uint64_t(g_wav.data_bytes) + uint64_t(n) * 4 > WAV_MAX_DATA_BYTES) {
    g_wav.full = true;
    std::fprintf(stderr, "[audio] WAV capture reached the size limit of the format; later frames are not captured\n");
    return;
  }
  // Frames go out as two values each; halving the written count drops a half-written frame, so 5
  // of 8 values count as 2 frames, 8 bytes.
  const size_t done = write_s16le(g_wav.file, &frames[0].left, n * 2) / 2;
  g_wav.data_bytes += uint32_t(done * 4);
  // A stored error makes every later append return at once.
  if (done != n && !g_wav.error) g_wav.error = errno ? errno : EIO;
}

int audio_wav_stop() {
  if (!g_wav.file) return 0;
  // The state is copied and cleared first, so g_wav is empty however stop ends.
  const WavCapture wav = g_wav;
  g_wav = WavCapture{};
  std::FILE* f = wav.file;
  int error = wav.error;
  if (!error && std::fflush(f) != 0) error = errno_or_eio();
  if (!error && std::fseek(f, 0, SEEK_SET) != 0) error = errno_or_eio();
  if (!error && !audio_wav_write_header(f, wav.data_bytes)) error = errno_or_eio();
  // Kept past the close, which may still write buffered frames.
  const int fd = error ? dup(fileno(f)) : -1;
  if (std::fclose(f) != 0 && !error) error = errno_or_eio();
  if (!error) {
    std::fprintf(stderr, "[audio] WAV capture stopped: %u bytes\n", wav.data_bytes);
    return 0;
  }
  uint32_t kept = 0;
  // Without a duplicated descriptor the file cannot be trimmed, and the branch below removes it.
  int cut = fd < 0 ? errno_or_eio() : wav_keep_what_fits(fd, &kept);
  if (fd >= 0 && close(fd) != 0 && !cut) cut = errno_or_eio();
  if (!cut) {
    std::fprintf(stderr, "[audio] WAV capture failed: %s: %s; it holds the %u bytes of sound captured before that\n",
                 std::strerror(error), wav.path.c_str(), kept);
  } else {
    // A capture that cannot be made whole is not left half-written.
    FileWriteError removed;
    file_remove(wav.path.c_str(), &removed);
    std::fprintf(stderr, "[audio] WAV capture failed: %s: %s; %s\n", std::strerror(error), wav.path.c_str(),
                 removed.code ? "it could not be made whole or removed" : "removed it, as it could not be made whole");
  }
  return -1;
}

void audio_set_frame_buffers(const StereoFrame16* fm, const uint64_t* fm_produced, const int16_t* psg,
                             const uint64_t* psg_produced) {
  g_dump.fm_buffer = fm;
  g_dump.fm_produced = fm_produced;
  g_dump.psg_buffer = psg;
  g_dump.psg_produced = psg_produced;
}

void audio_predrc_dump(size_t fm_frames, size_t psg_samples) {
  if (!g_dump.checked) {
    g_dump.checked = true;
    const char* base = std::getenv("GENESIS_AUDIO_PREDRC");
    if (base && *base) {
      const bool fm = g_dump.fm.open("[PREDRC]", (std::string(base) + ".fm.s16").c_str(), false);
      const bool psg = g_dump.psg.open("[PREDRC]", (std::string(base) + ".psg.s16").c_str(), false);
      // The exit close is registered only when at least one dump opened.
      if (fm || psg) sound_register_exit_close();
      std::fprintf(stderr, "[PREDRC] dumping pre-resample mixer output to %s.{fm,psg}.s16\n", base);
    }
  }
  if (fm_frames > 0 && g_dump.fm && g_dump.fm_buffer)
    g_dump.fm.wrote(write_s16le(g_dump.fm.get(), &g_dump.fm_buffer[0].left, 2 * fm_frames) == 2 * fm_frames);
  if (psg_samples > 0 && g_dump.psg && g_dump.psg_buffer)
    g_dump.psg.wrote(write_s16le(g_dump.psg.get(), g_dump.psg_buffer, psg_samples) == psg_samples);
}

int audio_post_frame_hook(void* /*user*/) {
  // A counter that was never set counts as 0, so nothing is dumped.
  const size_t fm = g_dump.fm_produced ? size_t(*g_dump.fm_produced) : 0;
  const size_t psg = g_dump.psg_produced ? size_t(*g_dump.psg_produced) : 0;
  audio_predrc_dump(fm, psg);
  return 1;
}

void audio_predrc_close() {
  g_dump.fm.close();
  g_dump.psg.close();
}

void audio_predrc_test_reset() {
  audio_predrc_close();
  // The next dump call reads the environment again.
  g_dump.checked = false;
}
