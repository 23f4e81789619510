// Timed chip writes: the bus object appends every YM2612 and PSG write here;
// the frame mixer replays them in time order after the frame.
#pragma once
#include <cstddef>
#include <cstdint>

struct ChipWriteEvent {
  uint32_t clock;  // master clock within the frame (little-endian when serialised)
  uint8_t port;    // 0-3 YM2612 address/data of part I and II, 4 PSG
  uint8_t data;
  uint8_t reserved[2];
};
static_assert(sizeof(ChipWriteEvent) == 8);

constexpr uint64_t EVQ_SLOTS = 262144;          // one slot always stays free
constexpr uint64_t EVQ_CAPACITY = EVQ_SLOTS - 1;

void evq_push(uint32_t clock, uint8_t port, uint8_t data);
int evq_pop(ChipWriteEvent* out);
void evq_push_many(const ChipWriteEvent* events, uint64_t n);
void evq_clear();
uint64_t evq_section_save(uint8_t* buf, uint64_t capacity);
int evq_section_load(const uint8_t* buf, uint64_t size);
uint64_t evq_hash();
void evq_chip_trace_stub(const char* path);

// Number of queued events and drops over the run (diagnostics and tests).
uint64_t evq_count();
uint64_t evq_overflow_count();
// Closes the write dump when one is open (also done at exit).
void evq_dump_close();

// Console-hardware variables the queue reads (defined by the hardware).
extern uint64_t chip_frame_count;
extern uint32_t chip_write_pc;
extern uint32_t chip_current_line;
