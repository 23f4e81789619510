// The canon FM chip: our YM2612 model clocked in master clocks (one stereo
// frame per 1,008), a fixed first-order low-pass, and a 8,192-frame buffer
// that the frame mixer drains once per tick.
#pragma once
#include <cstdint>
#include <cstdio>

#include "opn2/opn2.h"
#include "sound_types.h"

// Host interfaces of the two FM chips; one global instance of each. Neither
// overrides a hook, so timers, busy time and interrupts have no effect.
class YmfmIface : public opn2::Interface {
 public:
  ~YmfmIface() override;
};
class ShadowIface : public opn2::Interface {
 public:
  ~ShadowIface() override;
};
extern YmfmIface g_ymfm_iface;
extern ShadowIface g_shadow_iface;

constexpr uint32_t FM_CLOCKS_PER_FRAME = 1008;
constexpr uint64_t FM_BUFFER_FRAMES = 8192;
constexpr uint32_t FM_MAX_STATE_BYTES = 1048576;

void fm_reset();
void fm_write(uint32_t port, uint8_t data);
void fm_clock(uint32_t n);
uint64_t fm_pending();
uint64_t fm_drain(StereoFrame16* out, uint64_t n);
int fm_save_file(std::FILE* file);
int fm_load_file(std::FILE* file);
uint64_t fm_section_save(uint8_t* buf, uint64_t capacity);
int fm_section_load(const uint8_t* buf, uint64_t size);
uint64_t fm_hash();

// Diagnostics and tests: the clock remainder and the filter words.
struct FmFilterState {
  uint32_t remainder;
  int32_t prev_in_l, prev_in_r;
  int32_t prev_out_l, prev_out_r;
};
FmFilterState fm_filter_state();
// The chip itself (created on first use), for tests and diagnostics.
opn2::Chip& fm_chip();
// One output-filter step of the canon chip for a raw chip value (exposed so
// the filter's arithmetic can be checked on its own).
int32_t fm_filter_step(int32_t v, int32_t& x_prev, int32_t& y_prev);
