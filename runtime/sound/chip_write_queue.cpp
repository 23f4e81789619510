/*
 * Holds one process-wide ring of timed chip writes. evq_push adds at head and evq_pop takes from
 * tail, while save, load and hash walk tail to head in order. Indices wrap by masking with
 * EVQ_SLOTS-1, so EVQ_SLOTS must stay a power of two, and one slot is kept empty so that head ==
 * tail means empty. A full ring drops new writes and counts them. When GENESIS_AUDIO_WRITEDUMP
 * names a file, it is opened on the first push and every evq_push write is logged to it as text.
 */
#include "chip_write_queue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sound_digest.h"
#include "sound_internal.h"
#include "runtime/files/atomic_file.h"

namespace {

struct ChipWriteQueue {
  ChipWriteEvent slots[EVQ_SLOTS];
  uint64_t head = 0;  // write index
  uint64_t tail = 0;  // read index
  uint64_t overflows = 0;
  uint32_t dump_checked = 0;
  StreamedFile dump;
};

ChipWriteQueue g_evq;

// The masked unsigned difference survives head wrapping below tail; for example, head 3 with tail
// 262142 gives 5.
uint64_t evq_used() { return (g_evq.head - g_evq.tail) & (EVQ_SLOTS - 1); }
bool evq_full() { return ((g_evq.head + 1) & (EVQ_SLOTS - 1)) == g_evq.tail; }

// The check is marked done first, so an unset or unopenable path is looked up only once until
// evq_test_reset_run_state. The exit close is registered only after a successful open.
void evq_open_dump() {
  g_evq.dump_checked = 1;
  const char* path = std::getenv("GENESIS_AUDIO_WRITEDUMP");
  if (path && *path) {
    if (g_evq.dump.open("[audio]", path, false)) sound_register_exit_close();
  }
}

}  // namespace

// A variable is on when it is set, not empty and does not begin with '0', so "0" and "00" are off.
bool sound_env_on(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && *v != '0';
}

void evq_push(uint32_t clock, uint8_t port, uint8_t data) {
  // The line is derived as clock/3420 (clock 6840 gives 2), which is the same value the dump
  // prints as sl.
  chip_current_line = clock / 3420;
  if (!g_evq.dump_checked) evq_open_dump();
  if (std::FILE* dump = g_evq.dump.get()) {
    const unsigned long f = static_cast<unsigned long>(chip_frame_count);
    // Port 4 is the PSG and ports 0–3 are FM, matching ChipWriteEvent.
    if (port == 4) {
      g_evq.dump.wrote(std::fprintf(dump, "f=%lu sl=%u PSG $%02X mc=%lu wf=%lu pcz=$%04X\n", f, clock / 3420, data,
                                    static_cast<unsigned long>(clock), f, chip_write_pc) >= 0);
    } else {
      g_evq.dump.wrote(std::fprintf(dump, "f=%lu sl=%u FM  p%u $%02X mc=%lu wf=%lu pcz=$%04X\n", f, clock / 3420,
                                    unsigned(port), data, static_cast<unsigned long>(clock), f, chip_write_pc) >= 0);
    }
  }
  // A dropped write has still been logged to the dump. Only the first 9 overflows print a warning,
  // while all of them are counted.
  if (evq_full()) {
    ++g_evq.overflows;
    if (g_evq.overflows <= 9) {
      std::fprintf(stderr, "[audio-queue] OVERFLOW cap=%d head=%zu tail=%zu\n", int(EVQ_SLOTS),
                   size_t(g_evq.head), size_t(g_evq.tail));
    }
    return;
  }
  g_evq.slots[g_evq.head] = ChipWriteEvent{clock, port, data, {0, 0}};
  g_evq.head = (g_evq.head + 1) & (EVQ_SLOTS - 1);
}

int evq_pop(ChipWriteEvent* out) {
  if (g_evq.head == g_evq.tail) return 0;
  *out = g_evq.slots[g_evq.tail];
  g_evq.tail = (g_evq.tail + 1) & (EVQ_SLOTS - 1);
  return 1;
}

// Events are copied as they are, with no dump and no line update. When the ring fills, the rest is
// dropped and counted once.
void evq_push_many(const ChipWriteEvent* events, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) {
    if (evq_full()) {
      ++g_evq.overflows;  // one count for the whole dropped rest
      return;
    }
    g_evq.slots[g_evq.head] = events[i];
    g_evq.head = (g_evq.head + 1) & (EVQ_SLOTS - 1);
  }
}

// Queued events are discarded, while the overflow count and the dump stay.
void evq_clear() { g_evq.head = g_evq.tail = 0; }

uint64_t evq_count() { return evq_used(); }
uint64_t evq_overflow_count() { return g_evq.overflows; }

// The layout is a u32 count followed by 8 bytes per event in tail-to-head order. A null buf
// returns the needed size, and too small a capacity returns 0 with nothing written.
uint64_t evq_section_save(uint8_t* buf, uint64_t capacity) {
  const uint64_t n = evq_used();
  const uint64_t size = 4 + 8 * n;
  if (!buf) return size;
  if (capacity < size) return 0;
  sound_put_u32(buf, uint32_t(n));
  uint8_t* p = buf + 4;
  for (uint64_t i = 0; i < n; ++i) {
    const ChipWriteEvent& e = g_evq.slots[(g_evq.tail + i) & (EVQ_SLOTS - 1)];
    sound_put_u32(p, e.clock);
    p[4] = e.port;
    p[5] = e.data;
    p[6] = e.reserved[0];
    p[7] = e.reserved[1];
    p += 8;
  }
  return size;
}

// Count, exact size and every port (at most 4) are checked before anything changes. Events are
// then placed from slot 0, giving head = n and tail = 0.
int evq_section_load(const uint8_t* buf, uint64_t size) {
  if (!buf || size < 4) return 0;
  const uint64_t n = sound_get_u32(buf);
  if (n > EVQ_CAPACITY || size != 4 + 8 * n) return 0;
  for (uint64_t i = 0; i < n; ++i) {
    if (buf[4 + 8 * i + 4] > 4) return 0;
  }
  for (uint64_t i = 0; i < n; ++i) {
    const uint8_t* p = buf + 4 + 8 * i;
    ChipWriteEvent& e = g_evq.slots[i];
    e.clock = sound_get_u32(p);
    e.port = p[4];
    e.data = p[5];
    e.reserved[0] = p[6];
    e.reserved[1] = p[7];
  }
  g_evq.head = n;
  g_evq.tail = 0;
  return 1;
}

// The hash covers count, clock, port and data; reserved bytes are left out, so queues that differ
// only in them hash equal.
uint64_t evq_hash() {
  SoundDigest d;
  const uint64_t n = evq_used();
  d.u64(n);
  for (uint64_t i = 0; i < n; ++i) {
    const ChipWriteEvent& e = g_evq.slots[(g_evq.tail + i) & (EVQ_SLOTS - 1)];
    d.u32(e.clock);
    d.u8(e.port);
    d.u8(e.data);
  }
  return d.value;
}

void evq_chip_trace_stub(const char* /*path*/) {
  std::fprintf(stderr, "[CHIP] trace not compiled in (build with GEN_DEV_TRACE=ON)\n");
}

void evq_dump_close() { g_evq.dump.close(); }

// Also forgets that the dump was checked, so the next push reads the environment again.
void evq_test_reset_run_state() {
  evq_dump_close();
  g_evq.head = g_evq.tail = 0;
  g_evq.overflows = 0;
  g_evq.dump_checked = 0;
}
