// The console's square-wave and noise generator, one mono sample per 240
// master clocks (223,721 Hz), low-pass filtered into a 8,192-sample buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PsgRegisters {
  uint16_t tone_period[3];
  uint16_t reserved0;
  int32_t tone_counter[3];
  uint8_t tone_output[3];
  uint8_t attenuation[4];  // tones 0-2, noise
  uint8_t noise_control;   // bits 0-1 shift rate, bit 2 white noise
  int32_t noise_counter;
  uint16_t noise_shift;
  uint8_t noise_phase;
  uint8_t noise_output;
  uint8_t latched;
  uint8_t reserved1[3];
  int32_t filter_prev_out;
  int32_t filter_prev_in;
};
static_assert(sizeof(PsgRegisters) == 48);

constexpr uint32_t PSG_CLOCKS_PER_SAMPLE = 240;
constexpr uint64_t PSG_BUFFER_SAMPLES = 8192;
constexpr size_t PSG_FILE_PART_SIZE = 52;

void psg_reset();
void psg_write(uint8_t data);
void psg_clock(uint32_t n);
uint64_t psg_pending();
uint64_t psg_drain(int16_t* out, uint64_t n);
void psg_clear_phase();
int psg_save_file(std::FILE* file);
int psg_load_file(std::FILE* file);
uint64_t psg_section_save(uint8_t* buf, uint64_t capacity);
int psg_section_load(const uint8_t* buf, uint64_t size);
uint64_t psg_hash();

// Read-only view of the live registers and the sub-sample accumulator.
const PsgRegisters& psg_registers();
uint32_t psg_accumulator();
