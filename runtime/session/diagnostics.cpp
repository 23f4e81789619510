/*
 * Collects host timing and diagnostic output for a run. Each frame's timing goes to
 * host_timing_record, which keeps a 128-entry ring of hitches and the worst frame time.
 * host_timing_dump prints that ring from oldest to newest. FNV-1a hashes fingerprint work RAM and
 * other state. frame_log_line and benchmark_line_print write one flushed line each and report
 * write failures to their caller.
 */
#include "runtime/session/diagnostics.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

int host_timing_dump_enabled() {
  const char* v = getenv("GENESIS_HOST_TIMING_DUMP");
  // Any value that is set, non-empty and does not start with '0' turns the dump on.
  return v && v[0] && v[0] != '0';
}

void host_timing_dump(const HostTimingRecords& r, FILE* out) {
  // Only the last HITCH_RING events survive: with 200 events, i runs from 72 to 199, which is
  // slots 72..127 and then 0..71.
  uint32_t retained = r.events < HITCH_RING ? r.events : HITCH_RING;
  fprintf(out,
          "[HOST-TIMING] events=%u retained=%u max_frame_us=%u "
          "phases=input,simulation,reserved,post,audio,persistence,present,layout,pacer\n",
          r.events, retained, r.max_frame_us);
  for (uint32_t i = r.events - retained; i < r.events; ++i) {
    const HitchEntry& e = r.ring[i % HITCH_RING];
    fprintf(out, "[HOST-HITCH] frame=%u total_us=%u phase_us=", e.frame, e.total_us);
    for (int p = 0; p < HOST_PHASES; ++p) fprintf(out, p ? ",%u" : "%u", e.phase_us[p]);
    fprintf(out, " lock_us=%u callback_us=%u fill_us=%u conceals=%llu repeated=%llu\n", e.lock_us, e.callback_us,
            e.fill_us, static_cast<unsigned long long>(e.conceals), static_cast<unsigned long long>(e.repeated));
  }
}

void host_timing_record(HostTimingRecords* r, uint32_t frame, uint32_t total_us, const uint32_t phase_us[HOST_PHASES],
                        uint64_t conceals, uint64_t repeated, uint32_t lock_us, uint32_t callback_us,
                        uint32_t fill_us) {
  if (total_us > r->max_frame_us) r->max_frame_us = total_us;
  // The first call counts as a change whenever conceals is nonzero, because last_conceals starts
  // at zero.
  if (total_us > 49999 || conceals != r->last_conceals) {
    HitchEntry& e = r->ring[r->events % HITCH_RING];
    e.frame = frame;
    e.total_us = total_us;
    memcpy(e.phase_us, phase_us, sizeof e.phase_us);
    e.conceals = conceals;
    e.repeated = repeated;
    e.lock_us = lock_us;
    e.callback_us = callback_us;
    e.fill_us = fill_us;
    e.reserved = 0;
    ++r->events;
  }
  // Updated on every call, so only a change since the previous frame records a hitch.
  r->last_conceals = conceals;
}

double process_cpu_seconds() {
  timespec ts;
  // A failed clock read returns 0.0, which makes the benchmark's cpu_fps 0.
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Folds the value's eight bytes low byte first into a running hash the caller seeds. This lets
// several values chain into one hash.
uint64_t fnv1a64_u64(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001B3ull;
  }
  return h;
}

uint64_t fnv1a64_bytes(const uint8_t* data, size_t size) {
  // An empty buffer returns the FNV-1a 64-bit offset basis unchanged.
  uint64_t h = 0xCBF29CE484222325ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 0x100000001B3ull;
  }
  return h;
}

bool frame_log_line(FILE* out, uint32_t frame, const uint8_t* ram) {
  // Words and longs are read big-endian, as the 68000 stores them. Addresses keep only their low
  // 16 bits, so $FFF628 reads ram[$F628] and a word at $FFFF wraps to ram[0].
  auto b = [ram](uint32_t a) -> unsigned { return ram[a & 0xFFFF]; };
  auto w = [ram](uint32_t a) -> unsigned { return ram[a & 0xFFFF] << 8 | ram[(a + 1) & 0xFFFF]; };
  auto l = [&w](uint32_t a) -> unsigned { return w(a) << 16 | w(a + 2); };
  // The game has no generated watch addresses, so they all read $FF0000 onward.
  const uint32_t mode = 0xFF0000, lock = 0xFF0000, fcnt = 0xFF0000, obj = 0xFF0000;
  const int written = fprintf(out,
          "F%03u wh=%016llX mode=%02X vbl=%02X cnt=%04X scrl=%04X plc=%04X fcnt=%08X obj0=%02X/%02X xpos=%04X "
          "ypos=%04X xvel=%04X yvel=%04X inrt=%04X rtn=%02X log=%02X/%02X phys=%02X/%02X st=%02X lk=%02X pc=%06X "
          "tc=%02X/%02X x=%04X tgt=%04X dur=%02X bg=%02X/%02X left=%02X/%02X bottom=%02X/%02X tf=%02X\n",
          frame, static_cast<unsigned long long>(fnv1a64_bytes(ram, 0x10000)), b(mode), b(lock), w(0xFFF628),
          w(0xFFF700), w(0xFFF680), l(fcnt), b(obj), b(obj + 1), w(obj + 8), w(obj + 12), w(obj + 16), w(obj + 18),
          w(obj + 20), b(obj + 36), b(0xFFF602), b(0xFFF603), b(0xFFF604), b(0xFFF605), b(obj + 34), b(lock), 0u,
          b(0xFFB080), b(0xFFB0A4), w(0xFFB088), w(0xFFB0B0), b(0xFFB09E), b(0xFFB140), b(0xFFB164), b(0xFFB1C0),
          b(0xFFB1E4), b(0xFFB180), b(0xFFB1A4), b(0xFFF623));
  // A negative fprintf result or a failed flush both count as failure, leaving errno to the
  // library calls.
  return written >= 0 && fflush(out) == 0;
}

int benchmark_line_print(FILE* out, const BenchmarkLine& b) {
  // A zero time or zero frame count prints 0 for the derived rates instead of dividing by zero.
  // cpu_cycles and cycles_per_frame are always printed as 0.
  double fps = b.seconds > 0 ? b.frames / b.seconds : 0.0;
  double ms = b.frames ? b.seconds * 1000.0 / b.frames : 0.0;
  double cpu_fps = b.cpu_seconds > 0 ? b.frames / b.cpu_seconds : 0.0;
  // An error left by an earlier write is not this line's.
  clearerr(out);
  errno = 0;
  const int printed = fprintf(out,
          "TESSARY_BENCHMARK {\"game\":\"%s\",\"frames\":%u,\"seconds\":%.9f,\"fps\":%.3f,\"ms_per_frame\":%.6f,"
          "\"cpu_seconds\":%.9f,\"cpu_fps\":%.3f,\"cpu_cycles\":%llu,\"cycles_per_frame\":%.3f,"
          "\"state_fnv1a64\":\"%016llX\",\"audio_state_fnv1a64\":\"%016llX\",\"vdp_plane_impl\":\"%s\","
          "\"workload_scope\":\"%s\",\"requested_frames\":%u,\"complete\":%s,\"audio_flushes\":%u,"
          "\"mixed_fm_frames\":%llu,\"mixed_psg_frames\":%llu,\"audio_pushed_frames\":%llu,"
          "\"audio_overflow_drops\":%llu}\n",
          b.game, b.frames, b.seconds, fps, ms, b.cpu_seconds, cpu_fps, 0ull, 0.0,
          static_cast<unsigned long long>(b.state_hash), static_cast<unsigned long long>(b.audio_state_hash),
          b.vdp_plane_impl, b.workload_scope, b.requested_frames, b.frames == b.requested_frames ? "true" : "false",
          b.audio_flushes, static_cast<unsigned long long>(b.mixed_fm_frames),
          static_cast<unsigned long long>(b.mixed_psg_frames), static_cast<unsigned long long>(b.audio_pushed_frames),
          static_cast<unsigned long long>(b.audio_overflow_drops));
  if (fflush(out) == 0 && printed >= 0 && !ferror(out)) return 0;
  // A failure that set no errno still returns nonzero, as EIO.
  return errno ? errno : EIO;
}

// The published text is dropped, and the frame stamp is always 0.
void session_publish_json(const char*) {}
uint32_t session_frame_stamp() { return 0; }
