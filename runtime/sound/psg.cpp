/*
 * Emulates a three-tone-plus-noise sound generator. psg_write decodes command bytes into the
 * shared PsgRegisters block. psg_clock turns master clocks into filtered 16-bit samples appended
 * to one linear buffer, and psg_drain hands them out. All state lives in the file-level g_psg,
 * reset lazily by any function that calls psg_ensure. The registers and the sub-sample clock
 * remainder can be saved to a file or to a section buffer, which also carries the undrained
 * samples. parse_block checks either before it replaces the live state.
 */
#include "psg.h"

#include <cstring>

#include "sound_digest.h"

namespace {

// Output amplitude per attenuation value; index 15 is silence, and every lookup masks the index
// with 15.
constexpr int32_t LEVELS[16] = {8191, 6506, 5168, 4105, 3261, 2590, 2057, 1634,
                                1298, 1031, 819,  650,  516,  410,  326,  0};

struct PsgState {
  PsgRegisters regs{};
  // Samples in [read_pos, count) wait to be drained; both rewind to 0 once everything is read.
  uint64_t read_pos = 0;
  uint64_t count = 0;
  int16_t buffer[PSG_BUFFER_SAMPLES]{};
  // Master clocks left over below one sample period, carried into the next psg_clock call.
  uint32_t accumulator = 0;
  // g_psg is zero-initialised, so functions that skip psg_ensure still see an empty buffer.
  uint32_t initialised = 0;
};

PsgState g_psg;

void psg_ensure() {
  if (!g_psg.initialised) psg_reset();
}

void store_block(uint8_t* p, const PsgRegisters& r) {
  // Zeroing the whole image first means the reserved bytes 6-7 and 37-39 are always written as
  // zero.
  std::memset(p, 0, 48);
  for (int i = 0; i < 3; ++i) sound_put_u16(p + 2 * i, r.tone_period[i]);
  for (int i = 0; i < 3; ++i) sound_put_u32(p + 8 + 4 * i, uint32_t(r.tone_counter[i]));
  for (int i = 0; i < 3; ++i) p[20 + i] = r.tone_output[i];
  for (int i = 0; i < 4; ++i) p[23 + i] = r.attenuation[i];
  p[27] = r.noise_control;
  sound_put_u32(p + 28, uint32_t(r.noise_counter));
  sound_put_u16(p + 32, r.noise_shift);
  p[34] = r.noise_phase;
  p[35] = r.noise_output;
  p[36] = r.latched;
  sound_put_u32(p + 40, uint32_t(r.filter_prev_out));
  sound_put_u32(p + 44, uint32_t(r.filter_prev_in));
}

// A block from a file or section is refused when an attenuation would index
// past the level table; nothing else in it can lead the model astray.
bool parse_block(const uint8_t* p, PsgRegisters& r) {
  for (int i = 0; i < 4; ++i) {
    if (p[23 + i] > 15) return false;
  }
  r = PsgRegisters{};
  for (int i = 0; i < 3; ++i) r.tone_period[i] = sound_get_u16(p + 2 * i);
  r.reserved0 = sound_get_u16(p + 6);
  for (int i = 0; i < 3; ++i) r.tone_counter[i] = int32_t(sound_get_u32(p + 8 + 4 * i));
  for (int i = 0; i < 3; ++i) r.tone_output[i] = p[20 + i];
  for (int i = 0; i < 4; ++i) r.attenuation[i] = p[23 + i];
  r.noise_control = p[27];
  r.noise_counter = int32_t(sound_get_u32(p + 28));
  r.noise_shift = sound_get_u16(p + 32);
  r.noise_phase = p[34];
  r.noise_output = p[35];
  r.latched = p[36];
  std::memcpy(r.reserved1, p + 37, 3);
  r.filter_prev_out = int32_t(sound_get_u32(p + 40));
  r.filter_prev_in = int32_t(sound_get_u32(p + 44));
  return true;
}

void psg_set_register(unsigned channel, bool attenuation, uint8_t data, bool latch_byte) {
  PsgRegisters& r = g_psg.regs;
  if (attenuation) {
    // channel is 3 for the noise attenuation; only the low four bits are kept.
    r.attenuation[channel] = data & 15;
  } else if (channel < 3) {
    // A latch byte replaces the low four bits of the 10-bit period, a data byte the upper six. For
    // example, period 0x123 with latch nibble 5 becomes 0x125, and a following data byte 0x3F
    // makes it 0x3F5.
    if (latch_byte)
      r.tone_period[channel] = uint16_t((r.tone_period[channel] & 0x3F0) | (data & 15));
    else
      r.tone_period[channel] = uint16_t(((data << 4) & 0x3F0) | (r.tone_period[channel] & 15));
  } else {
    r.noise_control = data & 7;
    // Any noise-control write restarts the shift register from 0x8000.
    r.noise_shift = 0x8000;
  }
}

}  // namespace

void psg_reset() {
  PsgRegisters& r = g_psg.regs;
  r = PsgRegisters{};
  for (int i = 0; i < 3; ++i) {
    // Counters start at 1, so the first clocked sample already toggles each tone.
    r.tone_period[i] = 1;
    r.tone_counter[i] = 1;
  }
  for (int i = 0; i < 4; ++i) r.attenuation[i] = 15;
  r.noise_counter = 16;
  r.noise_shift = 0x8000;
  g_psg.read_pos = g_psg.count = 0;
  g_psg.accumulator = 0;
  g_psg.initialised = 1;
}

void psg_write(uint8_t data) {
  psg_ensure();
  // Bit 7 marks a latch byte: bits 5-6 pick the channel, and bit 4 picks attenuation. Bits 4-6 are
  // kept in latched, so a later data byte reaches the same register through latched>>1 and
  // latched&1.
  if (data & 0x80) {
    g_psg.regs.latched = (data >> 4) & 7;
    psg_set_register((data >> 5) & 3, (data & 0x10) != 0, data, true);
  } else {
    const uint8_t l = g_psg.regs.latched;
    psg_set_register((l >> 1) & 3, (l & 1) != 0, data, false);
  }
}

void psg_clock(uint32_t n) {
  psg_ensure();
  if (n == 0) return;
  // Example: accumulator 100 and n = 500 give total 600, so two samples are made and 120 clocks
  // carry over.
  const uint64_t total = uint64_t(g_psg.accumulator) + n;
  uint64_t steps = total / PSG_CLOCKS_PER_SAMPLE;
  g_psg.accumulator = uint32_t(total % PSG_CLOCKS_PER_SAMPLE);
  // Samples that do not fit are dropped, while their clocks are still consumed by the accumulator
  // update above.
  const uint64_t room = PSG_BUFFER_SAMPLES - (g_psg.count < PSG_BUFFER_SAMPLES ? g_psg.count : PSG_BUFFER_SAMPLES);
  if (steps > room) steps = room;
  if (steps == 0) return;

  // Work on locals; the state is written back once.
  PsgRegisters r = g_psg.regs;
  int32_t counter[3] = {r.tone_counter[0], r.tone_counter[1], r.tone_counter[2]};
  uint8_t out[3] = {r.tone_output[0], r.tone_output[1], r.tone_output[2]};
  int32_t period[3];
  int32_t amp[4];
  for (int i = 0; i < 3; ++i) period[i] = r.tone_period[i] ? r.tone_period[i] : 1;
  for (int i = 0; i < 4; ++i) amp[i] = LEVELS[r.attenuation[i] & 15];
  const unsigned rate = r.noise_control & 3;
  const bool white = (r.noise_control & 4) != 0;
  // Rates 0-2 give noise periods of 16, 32 or 64 samples; rate 3 follows tone 2's period.
  const int32_t noise_period = rate == 0 ? 16 : rate == 1 ? 32 : rate == 2 ? 64 : period[2];
  int32_t ncounter = r.noise_counter;
  uint16_t shift = r.noise_shift;
  uint8_t nphase = r.noise_phase;
  uint8_t nout = r.noise_output;
  int32_t y_prev = r.filter_prev_out;
  int32_t x_prev = r.filter_prev_in;
  int16_t* buf = g_psg.buffer + g_psg.count;

  for (uint64_t s = 0; s < steps; ++s) {
    int32_t x = 0;
    for (int i = 0; i < 3; ++i) {
      // A period of p samples gives a full square-wave cycle of 2p samples.
      if (--counter[i] <= 0) {
        counter[i] = period[i];
        out[i] ^= 1;
      }
      x += out[i] ? amp[i] : -amp[i];
    }
    if (--ncounter <= 0) {
      ncounter = noise_period;
      // Because nphase alternates, the shift register advances only on every second expiry of the
      // noise counter.
      if (nphase) {
        nphase = 0;
      } else {
        // White noise feeds back bit 0 XOR bit 3, periodic noise bit 0 alone; the new bit enters
        // at bit 15 and the new bottom bit is the output.
        const unsigned fb = white ? ((shift ^ (shift >> 3)) & 1) : (shift & 1);
        shift = uint16_t((fb << 15) | (shift >> 1));
        nout = shift & 1;
        nphase = 1;
      }
    }
    x += nout ? amp[3] : -amp[3];
    // Fixed-point low-pass step clamped to int16; its history lives in the registers, so it
    // survives save and load.
    const int64_t acc = 60504ll * y_prev + 2517ll * (int64_t(x) + x_prev);
    int64_t y = acc / 65536;
    if (y > 32767) y = 32767;
    if (y < -32768) y = -32768;
    y_prev = int32_t(y);
    x_prev = x;
    buf[s] = int16_t(y);
  }

  for (int i = 0; i < 3; ++i) {
    r.tone_counter[i] = counter[i];
    r.tone_output[i] = out[i];
  }
  r.noise_counter = ncounter;
  r.noise_shift = shift;
  r.noise_phase = nphase;
  r.noise_output = nout;
  r.filter_prev_out = y_prev;
  r.filter_prev_in = x_prev;
  g_psg.regs = r;
  g_psg.count += steps;
}

uint64_t psg_pending() { return g_psg.count - g_psg.read_pos; }

uint64_t psg_drain(int16_t* out, uint64_t n) {
  if (!out || n == 0) return 0;
  const uint64_t pending = psg_pending();
  const uint64_t k = n < pending ? n : pending;
  std::memcpy(out, g_psg.buffer + g_psg.read_pos, k * sizeof(int16_t));
  g_psg.read_pos += k;
  // A partial drain leaves count in place, so room in psg_clock shrinks until the reader catches
  // up.
  if (g_psg.read_pos == g_psg.count) g_psg.read_pos = g_psg.count = 0;
  return k;
}

void psg_clear_phase() { g_psg.accumulator = 0; }

int psg_save_file(std::FILE* file) {
  psg_ensure();
  uint8_t part[PSG_FILE_PART_SIZE];
  store_block(part, g_psg.regs);
  // 48-byte register image then the 4-byte accumulator; buffered samples are not saved.
  sound_put_u32(part + 48, g_psg.accumulator);
  return std::fwrite(part, 1, sizeof part, file) == sizeof part ? 1 : 0;
}

// The block is read whole and checked before it replaces the live state,
// so a short or refused read leaves the PSG as it was.
int psg_load_file(std::FILE* file) {
  psg_ensure();
  uint8_t part[PSG_FILE_PART_SIZE];
  if (std::fread(part, 1, sizeof part, file) != sizeof part) return 0;
  PsgRegisters r;
  if (!parse_block(part, r)) return 0;
  g_psg.regs = r;
  g_psg.accumulator = sound_get_u32(part + 48);
  // Loading drops any undrained samples.
  g_psg.read_pos = g_psg.count = 0;
  return 1;
}

uint64_t psg_section_save(uint8_t* buf, uint64_t capacity) {
  psg_ensure();
  const uint64_t p = psg_pending();
  // The accumulator sits at byte 48, the pending count at 52, then one 16-bit sample each; 10
  // pending samples make 76 bytes. A null buf only asks for the size.
  const uint64_t size = 56 + 2 * p;
  if (!buf) return size;
  if (capacity < size) return 0;
  store_block(buf, g_psg.regs);
  sound_put_u32(buf + 48, g_psg.accumulator);
  sound_put_u32(buf + 52, uint32_t(p));
  for (uint64_t i = 0; i < p; ++i) sound_put_u16(buf + 56 + 2 * i, uint16_t(g_psg.buffer[g_psg.read_pos + i]));
  return size;
}

int psg_section_load(const uint8_t* buf, uint64_t size) {
  psg_ensure();
  if (!buf || size <= 55) return 0;
  const uint64_t p = sound_get_u32(buf + 52);
  // The count must fit the buffer and match the size exactly; restored samples start at index 0.
  if (p > PSG_BUFFER_SAMPLES || size != 56 + 2 * p) return 0;
  PsgRegisters r;
  if (!parse_block(buf, r)) return 0;
  g_psg.regs = r;
  g_psg.accumulator = sound_get_u32(buf + 48);
  for (uint64_t i = 0; i < p; ++i) g_psg.buffer[i] = int16_t(sound_get_u16(buf + 56 + 2 * i));
  g_psg.read_pos = 0;
  g_psg.count = p;
  return 1;
}

// Covers all non-reserved register fields plus the accumulator, but not the sample buffer.
uint64_t psg_hash() {
  psg_ensure();
  const PsgRegisters& r = g_psg.regs;
  SoundDigest d;
  for (int i = 0; i < 3; ++i) d.u16(r.tone_period[i]);
  for (int i = 0; i < 3; ++i) d.u32(uint32_t(r.tone_counter[i]));
  for (int i = 0; i < 3; ++i) d.u8(r.tone_output[i]);
  for (int i = 0; i < 4; ++i) d.u8(r.attenuation[i]);
  d.u8(r.noise_control);
  d.u32(uint32_t(r.noise_counter));
  d.u16(r.noise_shift);
  d.u8(r.noise_phase);
  d.u8(r.noise_output);
  d.u8(r.latched);
  d.u32(uint32_t(r.filter_prev_out));
  d.u32(uint32_t(r.filter_prev_in));
  d.u32(g_psg.accumulator);
  return d.value;
}

const PsgRegisters& psg_registers() { return g_psg.regs; }
uint32_t psg_accumulator() { return g_psg.accumulator; }
