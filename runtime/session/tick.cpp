/*
 * Runs one emulated frame per session_tick call and keeps the input record and tick count between
 * calls. A call stores the given input (or keeps the previous one), resets and begins the tick in
 * the glue, loads ports 1 and 2 from the kept record, then runs pre_frame, the frame driver with
 * optional per-line forwarding, and the mixer into the caller's buffers or private scratch.
 * post_frame may end the tick early; otherwise the frame and tick are closed and counted. The
 * accessors at the end read or overwrite the same kept record and count.
 */
#include "runtime/session/tick.h"

#include <cstring>

#include "runtime/exec/glue.h"
#include "runtime/hardware/frame_driver.h"
#include "runtime/sound/mixer.h"

namespace {

// The mixer is told this frame length; the frame driver itself steps 262 x 3,420.
constexpr uint32_t MIXER_FRAME_CLOCKS = 895780;
// Sizes of the scratch buffers used when the caller passes no audio buffers, so the mixer runs on
// every tick either way and its output is dropped.
constexpr uint64_t SCRATCH_FM_FRAMES = 4096;
constexpr uint64_t SCRATCH_PSG_SAMPLES = 16384;

// last_input outlives each call, so a tick given no input replays the last one; tick_count grows
// only on ticks that reach the end.
struct TickState {
  TickInput last_input;
  uint32_t tick_count;
  int16_t scratch_fm[SCRATCH_FM_FRAMES * 2];
  int16_t scratch_psg[SCRATCH_PSG_SAMPLES];
};
TickState g_tick;

// Carries the hooks through machine_run_frame's void* user; forward_line unpacks it and passes
// line_user, not user, to line_consumer.
struct LineBridge {
  const TickHooks* hooks;
};

void forward_line(void* user, uint32_t line, const uint32_t* argb, int width) {
  const TickHooks* hooks = static_cast<LineBridge*>(user)->hooks;
  hooks->line_consumer(hooks->line_user, static_cast<int>(line), argb, width);
}

}  // namespace

int session_tick(const TickInput* input, const TickAudioOut* audio, const TickHooks* hooks) {
  // All members null, so a call with no hooks runs the frame with no callbacks.
  static const TickHooks NO_HOOKS{};
  if (!hooks) hooks = &NO_HOOKS;
  // A null input keeps the previous record, as the test with two input-less ticks relies on.
  if (input) memcpy(&g_tick.last_input, input, sizeof g_tick.last_input);

  glue_reset_bus_cycles();
  glue_begin_tick();

  // Only ports 1 and 2 reach the bus; pads 3 to 6 and active_players are stored but not used here.
  io_set_pad_type(0, g_tick.last_input.six_button[0]);
  io_set_pad_buttons(0, g_tick.last_input.pads[0]);
  io_set_pad_type(1, g_tick.last_input.six_button[1]);
  io_set_pad_buttons(1, g_tick.last_input.pads[1]);

  // Runs after the ports are loaded, so the hook already sees this tick's buttons.
  if (hooks->pre_frame) hooks->pre_frame(hooks->user);
  glue_reset_spin_counters();

  // The bridge lives on this stack frame and is valid only during machine_run_frame.
  LineBridge bridge{hooks};
  machine_run_frame(hooks->line_consumer ? forward_line : nullptr, &bridge);

  // Both buffers are needed; with either one null the scratch is used and the produced counts are
  // left unwritten.
  if (audio && audio->fm_buffer && audio->psg_buffer) {
    uint64_t fm = 0, psg = 0;
    mixer_run_frame(MIXER_FRAME_CLOCKS, reinterpret_cast<StereoFrame16*>(audio->fm_buffer), audio->fm_capacity, &fm,
                    audio->psg_buffer, audio->psg_capacity, &psg);
    if (audio->fm_produced) *audio->fm_produced = fm;
    if (audio->psg_produced) *audio->psg_produced = psg;
  } else {
    uint64_t fm = 0, psg = 0;
    mixer_run_frame(MIXER_FRAME_CLOCKS, reinterpret_cast<StereoFrame16*>(g_tick.scratch_fm), SCRATCH_FM_FRAMES, &fm,
                    g_tick.scratch_psg, SCRATCH_PSG_SAMPLES, &psg);
  }

  // Only 0 stops: it returns before glue_end_frame, glue_end_tick and the count, so the tick is
  // not counted; any other value, including -1, continues.
  if (hooks->post_frame && hooks->post_frame(hooks->user) == 0) return 0;

  glue_end_frame();
  glue_end_tick();
  ++g_tick.tick_count;
  return 1;
}

TickInput* session_input_block() { return &g_tick.last_input; }
void session_set_input_block(const TickInput* input) {
  if (input) memcpy(&g_tick.last_input, input, sizeof g_tick.last_input);
}
uint32_t session_tick_count() { return g_tick.tick_count; }
void session_set_tick_count(uint32_t count) { g_tick.tick_count = count; }
