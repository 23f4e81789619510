/*
 * Replays one frame's queued chip writes in time order and collects the resulting FM and PSG
 * output. mixer_run_frame pops the queue into g_sort, optionally moves each address write onto its
 * data write's clock, and sorts by clock and pop order. It pushes events beyond the frame back to
 * the queue, rebased to the next frame, then clocks each chip up to every event before applying
 * it; the canon and shadow FM chips always receive identical clocks and writes. After clocking
 * everything to the frame end it drains up to the callers' capacities and lets the shadow compare
 * or replace the FM frames.
 */
#include "mixer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fm_chip.h"
#include "fm_shadow.h"
#include "psg.h"
#include "sound_digest.h"
#include "sound_internal.h"
#include "runtime/files/atomic_file.h"

namespace {

// Each flag is read from the environment on the first frame; read records that this happened.
struct MixerSwitches {
  uint32_t read = 0;
  uint32_t no_spread = 0;
  uint32_t no_pair_guard = 0;
  uint32_t no_leftover = 0;
  uint32_t no_clamp = 0;
};

struct MixerDump {
  uint32_t read = 0;
  StreamedFile file;
};

// Reused every frame so that no frame allocates.
MixerEvent g_sort[EVQ_SLOTS];
ChipWriteEvent g_carry[EVQ_SLOTS];
MixerSwitches g_switches;
MixerDump g_applied;

void mixer_read_switches() {
  g_switches.read = 1;
  g_switches.no_spread = sound_env_on("GENESIS_MIXER_NO_SPREAD");
  g_switches.no_pair_guard = sound_env_on("GENESIS_MIXER_NO_PAIRGUARD");
  g_switches.no_leftover = sound_env_on("GENESIS_MIXER_NO_LEFTOVER");
  g_switches.no_clamp = sound_env_on("GENESIS_MIXER_NO_CLAMP");
  if (g_switches.no_spread || g_switches.no_pair_guard || g_switches.no_leftover || g_switches.no_clamp) {
    std::fprintf(stderr, "[MIXER-TOGGLE] no_spread=%d no_pairguard=%d no_leftover=%d no_clamp=%d\n",
                 int(g_switches.no_spread), int(g_switches.no_pair_guard), int(g_switches.no_leftover),
                 int(g_switches.no_clamp));
  }
}

void mixer_open_dump() {
  g_applied.read = 1;
  const char* path = std::getenv("GENESIS_AUDIO_APPLIEDDUMP");
  if (path && *path) {
    if (g_applied.file.open("[audio]", path, false)) sound_register_exit_close();
  }
}

// An address write takes the clock of its data write so the pair stays together.
void pair_guard(uint32_t count) {
  // Example: an address at clock 100 whose data write is at 140 moves to 140; popped first, it
  // keeps the lower sequence, so sorting still places it before its data.
  for (uint32_t j = 0; j < count; ++j) {
    const uint8_t port = g_sort[j].event.port;
    if (port != 0 && port != 2) continue;
    for (uint32_t k = j + 1; k < count; ++k) {
      const uint8_t p = g_sort[k].event.port;
      if (p == port + 1) {
        g_sort[j].event.clock = g_sort[k].event.clock;
        break;
      }
      if (p == port) break;
    }
  }
}

// Moves the events after the frame into the queue for the next frame; returns
// how many stay in this frame.
uint32_t carry_late(uint32_t count, uint32_t length) {
  // If the last event inside the frame is an address write and the pair guard is on, it is held
  // back too, so it travels with its data write; with no event inside the frame, cut stays 0 and
  // every event is carried.
  uint32_t cut = 0;
  for (uint32_t i = count; i > 0; --i) {
    if (g_sort[i - 1].event.clock <= length) {
      cut = i;
      const uint8_t port = g_sort[i - 1].event.port;
      if (!g_switches.no_pair_guard && (port == 0 || port == 2)) cut = i - 1;
      break;
    }
  }
  const uint32_t late = count - cut;
  for (uint32_t i = 0; i < late; ++i) {
    ChipWriteEvent e = g_sort[cut + i].event;
    // Rebased to the next frame: clock 1,200 with a length of 1,000 becomes 200, and a held-back
    // address inside the frame becomes 0.
    e.clock = e.clock > length ? e.clock - length : 0;
    g_carry[i] = e;
  }
  evq_push_many(g_carry, late);
  return cut;
}

}  // namespace

// Ties on clock keep pop order, which std::sort alone would not guarantee.
bool mixer_event_compare(const MixerEvent& a, const MixerEvent& b) {
  if (a.event.clock != b.event.clock) return a.event.clock < b.event.clock;
  return a.sequence < b.sequence;
}

void mixer_init_chips() {
  fm_reset();
  psg_reset();
  fm_shadow_init();
}

int mixer_run_frame(uint32_t frame_length, StereoFrame16* fm_out, uint64_t fm_capacity, uint64_t* fm_produced,
                    int16_t* psg_out, uint64_t psg_capacity, uint64_t* psg_produced) {
  if (!g_switches.read) mixer_read_switches();
  if (!g_applied.read) mixer_open_dump();

  uint32_t count = 0;
  // At most EVQ_SLOTS events are taken; any others stay queued.
  while (count < EVQ_SLOTS && evq_pop(&g_sort[count].event)) {
    g_sort[count].sequence = count;
    ++count;
  }
  if (!g_switches.no_pair_guard) pair_guard(count);
  std::sort(g_sort, g_sort + count, mixer_event_compare);
  // With no_spread set, every popped event is replayed in this frame, even those past its end.
  const uint32_t replay = g_switches.no_spread ? count : carry_late(count, frame_length);

  uint32_t fm_time = 0;
  uint32_t psg_time = 0;
  const unsigned long frame_no = static_cast<unsigned long>(chip_frame_count);
  for (uint32_t i = 0; i < replay; ++i) {
    const ChipWriteEvent& e = g_sort[i].event;
    if (e.port == 4) {
      // Each chip keeps its own time and never moves back: an event earlier than the last one
      // applied is applied at that later time.
      const uint32_t t = std::max(e.clock, psg_time);
      if (t > psg_time) psg_clock(t - psg_time);
      psg_write(e.data);
      psg_time = t;
      if (std::FILE* dump = g_applied.file.get())
        g_applied.file.wrote(
            std::fprintf(dump, "f=%lu APP PSG $%02X cyc=%u pi=%u\n", frame_no, e.data, t, g_sort[i].sequence) >= 0);
    } else {
      const uint32_t t = std::max(e.clock, fm_time);
      // Canon and shadow receive the same clock deltas and writes in the same order, so both
      // models see identical input.
      if (t > fm_time) {
        fm_clock(t - fm_time);
        fm_shadow_clock(t - fm_time);
      }
      fm_write(e.port, e.data);
      fm_shadow_write(e.port, e.data);
      fm_time = t;
      if (std::FILE* dump = g_applied.file.get())
        g_applied.file.wrote(std::fprintf(dump, "f=%lu APP FM  p%u $%02X cyc=%u pi=%u\n", frame_no, unsigned(e.port),
                                          e.data, t, g_sort[i].sequence) >= 0);
    }
  }

  // When replayed events ran past frame_length, no further clocks are added.
  if (fm_time < frame_length) {
    fm_clock(frame_length - fm_time);
    fm_shadow_clock(frame_length - fm_time);
  }
  if (psg_time < frame_length) psg_clock(frame_length - psg_time);
  if (!g_switches.no_leftover) psg_clear_phase();

  const uint64_t fm_avail = fm_pending();
  const uint64_t psg_avail = psg_pending();
  const uint64_t e = std::min(fm_avail, fm_capacity);
  const uint64_t p = std::min(psg_avail, psg_capacity);
  // fm_shadow_frame runs only after canon frames are drained into fm_out, because it compares
  // against them and may overwrite them.
  if (fm_out && e > 0) {
    fm_drain(fm_out, e);
    if (psg_out && p > 0) psg_drain(psg_out, p);
    fm_shadow_frame(fm_out, e);
  } else if (psg_out && p > 0) {
    psg_drain(psg_out, p);
  }
  // What was not handed out stays pending, so the counts report what was written.
  const uint64_t fm_written = (fm_out && e > 0) ? e : 0;
  const uint64_t psg_written = (psg_out && p > 0) ? p : 0;
  if (fm_produced) *fm_produced = fm_written;
  if (psg_produced) *psg_produced = psg_written;
  // Always returns 0.
  return 0;
}

void mixer_dump_close() { g_applied.file.close(); }

// Closes the dump and forgets both lazy reads, so the next frame rereads the environment.
void mixer_test_reset_run_state() {
  mixer_dump_close();
  g_switches = MixerSwitches{};
  g_applied.read = 0;
}
