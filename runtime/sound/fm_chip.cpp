/*
 * Drives one lazily created opn2::Chip. fm_write forwards writes on ports 0–3. fm_clock collects
 * master clocks and, for each FM_CLOCKS_PER_FRAME, generates one stereo sample, low-pass filters
 * each channel in fixed point and appends it. fm_drain hands buffered frames out in order. Save,
 * load and hash cover the chip state plus a 20-byte tail of clock remainder and filter history.
 * The section form also carries undrained frames, while the file form drops them.
 */
#include "fm_chip.h"

#include <cstring>
#include <vector>

#include "sound_digest.h"

YmfmIface::~YmfmIface() = default;
ShadowIface::~ShadowIface() = default;
YmfmIface g_ymfm_iface;
ShadowIface g_shadow_iface;

namespace {

// created marks the first fm_reset. remainder holds clocks short of a frame, and
// buffer[read_pos..count) holds frames not yet drained.
struct FmChipState {
  opn2::Chip* chip = nullptr;  // created on first use, kept for the run
  uint32_t created = 0;
  uint32_t remainder = 0;
  int32_t prev_in[2] = {0, 0};
  int32_t prev_out[2] = {0, 0};
  StereoFrame16 buffer[FM_BUFFER_FRAMES]{};
  uint64_t count = 0;
  uint64_t read_pos = 0;
};

FmChipState g_fm;

void fm_ensure() {
  if (!g_fm.created) fm_reset();
}

constexpr size_t FM_TAIL_BYTES = 4 + 8 + 8;  // remainder, previous input, previous output

void put_tail(uint8_t* p) {
  sound_put_u32(p, g_fm.remainder);
  sound_put_u32(p + 4, uint32_t(g_fm.prev_in[0]));
  sound_put_u32(p + 8, uint32_t(g_fm.prev_in[1]));
  sound_put_u32(p + 12, uint32_t(g_fm.prev_out[0]));
  sound_put_u32(p + 16, uint32_t(g_fm.prev_out[1]));
}

void get_tail(const uint8_t* p) {
  g_fm.remainder = sound_get_u32(p);
  g_fm.prev_in[0] = int32_t(sound_get_u32(p + 4));
  g_fm.prev_in[1] = int32_t(sound_get_u32(p + 8));
  g_fm.prev_out[0] = int32_t(sound_get_u32(p + 12));
  g_fm.prev_out[1] = int32_t(sound_get_u32(p + 16));
}

}  // namespace

// The input is scaled by 195/256, then y = (46568*y_prev + 9484*(x+x_prev))/65536, a first-order
// low-pass with unity DC gain because 2*9484 = 65536-46568. A constant input of 256 settles at
// 195. The division truncates toward zero and the result saturates to int16.
int32_t fm_filter_step(int32_t v, int32_t& x_prev, int32_t& y_prev) {
  const int32_t x = (v * 195) / 256;
  const int64_t acc = 46568ll * y_prev + 9484ll * (int64_t(x) + x_prev);
  int64_t y = acc / 65536;
  if (y > 32767) y = 32767;
  if (y < -32768) y = -32768;
  x_prev = x;
  y_prev = int32_t(y);
  return y_prev;
}

// The chip is created once. A reset also empties the buffer and clears the remainder and filter
// history.
void fm_reset() {
  if (!g_fm.chip) g_fm.chip = new opn2::Chip(g_ymfm_iface, opn2::Variant::YM2612);
  g_fm.chip->reset();
  g_fm.read_pos = g_fm.count = 0;
  g_fm.remainder = 0;
  g_fm.prev_in[0] = g_fm.prev_in[1] = 0;
  g_fm.prev_out[0] = g_fm.prev_out[1] = 0;
  g_fm.created = 1;
}

opn2::Chip& fm_chip() {
  fm_ensure();
  return *g_fm.chip;
}

void fm_write(uint32_t port, uint8_t data) {
  fm_ensure();
  const uint8_t p = uint8_t(port);
  // Ports above 3 are ignored.
  if (p <= 3) g_fm.chip->write(p, data);
}

void fm_clock(uint32_t n) {
  fm_ensure();
  if (n == 0) return;
  g_fm.remainder += n;
  // Clocks carry over between calls, so several small n add up until a frame is due.
  while (g_fm.remainder >= FM_CLOCKS_PER_FRAME) {
    g_fm.remainder -= FM_CLOCKS_PER_FRAME;
    // With the buffer full, the whole frames that were due are discarded and only the partial
    // clocks are kept.
    if (g_fm.count >= FM_BUFFER_FRAMES) {
      // Nobody drains: the time passes without frames.
      g_fm.remainder %= FM_CLOCKS_PER_FRAME;
      return;
    }
    int32_t l = 0, r = 0;
    g_fm.chip->generate(&l, &r);
    StereoFrame16& f = g_fm.buffer[g_fm.count++];
    f.left = int16_t(fm_filter_step(l, g_fm.prev_in[0], g_fm.prev_out[0]));
    f.right = int16_t(fm_filter_step(r, g_fm.prev_in[1], g_fm.prev_out[1]));
  }
}

uint64_t fm_pending() { return g_fm.count - g_fm.read_pos; }

// Copies up to n frames. Only a full drain rewinds both indices to 0, so space freed by a partial
// drain is not reused until the buffer empties.
uint64_t fm_drain(StereoFrame16* out, uint64_t n) {
  if (!out || n == 0) return 0;
  const uint64_t pending = fm_pending();
  const uint64_t k = n < pending ? n : pending;
  std::memcpy(out, g_fm.buffer + g_fm.read_pos, k * sizeof(StereoFrame16));
  g_fm.read_pos += k;
  if (g_fm.read_pos == g_fm.count) g_fm.read_pos = g_fm.count = 0;
  return k;
}

// Writes a u32 size, the chip state and the tail. The call fails if the state exceeds
// FM_MAX_STATE_BYTES or any write is short.
int fm_save_file(std::FILE* file) {
  fm_ensure();
  std::vector<uint8_t> state;
  g_fm.chip->save_state(state);
  if (state.size() > FM_MAX_STATE_BYTES) return 0;
  uint8_t size[4];
  sound_put_u32(size, uint32_t(state.size()));
  uint8_t tail[FM_TAIL_BYTES];
  put_tail(tail);
  if (std::fwrite(size, 1, 4, file) != 4) return 0;
  if (!state.empty() && std::fwrite(state.data(), 1, state.size(), file) != state.size()) return 0;
  return std::fwrite(tail, 1, sizeof tail, file) == sizeof tail ? 1 : 0;
}

// Everything is read and checked before anything changes, so a short or
// malformed part leaves the chip as it was.
int fm_load_file(std::FILE* file) {
  fm_ensure();
  uint8_t size_bytes[4];
  if (std::fread(size_bytes, 1, 4, file) != 4) return 0;
  const uint32_t s = sound_get_u32(size_bytes);
  if (s > FM_MAX_STATE_BYTES) return 0;
  std::vector<uint8_t> state(s);
  if (s && std::fread(state.data(), 1, s, file) != s) return 0;
  uint8_t tail[FM_TAIL_BYTES];
  if (std::fread(tail, 1, sizeof tail, file) != sizeof tail) return 0;
  if (!g_fm.chip->restore_state(state.data(), state.size())) return 0;
  get_tail(tail);
  g_fm.read_pos = g_fm.count = 0;
  return 1;
}

// The layout is a u32 s, s state bytes, the 20-byte tail, a u32 pending count p, then 4 bytes per
// frame (left, right), for 28+s+4p bytes in total.
uint64_t fm_section_save(uint8_t* buf, uint64_t capacity) {
  fm_ensure();
  std::vector<uint8_t> state;
  g_fm.chip->save_state(state);
  const uint64_t s = state.size();
  const uint64_t p = fm_pending();
  const uint64_t size = 28 + s + 4 * p;
  if (!buf) return size;
  if (capacity < size) return 0;
  sound_put_u32(buf, uint32_t(s));
  if (s) std::memcpy(buf + 4, state.data(), s);
  put_tail(buf + 4 + s);
  sound_put_u32(buf + 24 + s, uint32_t(p));
  uint8_t* out = buf + 28 + s;
  for (uint64_t i = 0; i < p; ++i) {
    const StereoFrame16& f = g_fm.buffer[g_fm.read_pos + i];
    sound_put_u16(out + 4 * i, uint16_t(f.left));
    sound_put_u16(out + 4 * i + 2, uint16_t(f.right));
  }
  return size;
}

int fm_section_load(const uint8_t* buf, uint64_t size) {
  fm_ensure();
  if (!buf || size <= 3) return 0;
  const uint64_t s = sound_get_u32(buf);
  // size <= 3 is rejected first so that size-4 cannot underflow, and this test then makes sure the
  // tail and the count at 24+s fit.
  if (s > FM_MAX_STATE_BYTES || size - 4 < s + 24) return 0;
  const uint64_t p = sound_get_u32(buf + 24 + s);
  // Restored frames are placed from index 0.
  if (p > FM_BUFFER_FRAMES || size != 28 + s + 4 * p) return 0;
  if (!g_fm.chip->restore_state(buf + 4, s)) return 0;
  get_tail(buf + 4 + s);
  const uint8_t* in = buf + 28 + s;
  for (uint64_t i = 0; i < p; ++i) {
    g_fm.buffer[i].left = int16_t(sound_get_u16(in + 4 * i));
    g_fm.buffer[i].right = int16_t(sound_get_u16(in + 4 * i + 2));
  }
  g_fm.read_pos = 0;
  g_fm.count = p;
  return 1;
}

// Buffered frames are not part of the hash.
uint64_t fm_hash() {
  fm_ensure();
  std::vector<uint8_t> state;
  g_fm.chip->save_state(state);
  SoundDigest d;
  d.bytes(state.data(), state.size());
  uint8_t tail[FM_TAIL_BYTES];
  put_tail(tail);
  d.bytes(tail, sizeof tail);
  return d.value;
}

FmFilterState fm_filter_state() {
  return FmFilterState{g_fm.remainder, g_fm.prev_in[0], g_fm.prev_in[1], g_fm.prev_out[0], g_fm.prev_out[1]};
}
