/*
 * Times one frame of mixer_run_frame. Each iteration queues a busy frame of timed FM and PSG chip
 * writes with evq_push while the clock is paused. It then runs the mixer, which fills the FM
 * stereo and PSG buffers and reports their counts through fm_n and psg_n.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "chip_write_queue.h"
#include "mixer.h"

namespace {

// One frame of a busy sound program: all six FM channels keyed with a
// hundred register writes spread over the frame, and PSG tone changes.
void queue_frame_writes() {
  uint32_t t = 0;
  for (int ch = 0; ch < 3; ++ch) {
    for (int part = 0; part < 2; ++part) {
      const uint8_t a = uint8_t(part * 2);
      for (uint8_t slot : {0x00, 0x04, 0x08, 0x0C}) {
        const uint8_t regs[][2] = {{0x30, 0x01}, {0x40, 0x10}, {0x50, 0x1F}, {0x60, 0x05},
                                   {0x70, 0x02}, {0x80, 0x27}};
        for (const auto& r : regs) {
          // Address on port a (0 or 2), data on a+1 thirty ticks later; each pair advances t by
          // 1200, so the 144 operator pairs end at t = 172800, and the key writes use whatever t
          // has reached.
          evq_push(t, a, uint8_t(r[0] + slot + ch));
          evq_push(t + 30, uint8_t(a + 1), r[1]);
          t += 1200;
        }
      }
      evq_push(t, a, uint8_t(0xB0 + ch));
      evq_push(t, uint8_t(a + 1), 0x32);
      evq_push(t, a, uint8_t(0xB4 + ch));
      evq_push(t, uint8_t(a + 1), 0xC0);
      evq_push(t, a, uint8_t(0xA4 + ch));
      evq_push(t, uint8_t(a + 1), 0x22);
      evq_push(t, a, uint8_t(0xA0 + ch));
      evq_push(t, uint8_t(a + 1), uint8_t(0x40 + ch * 9));
      evq_push(t, 0, 0x28);
      evq_push(t, 1, uint8_t(0xF0 | (part * 4 + ch)));
    }
  }
  for (int i = 0; i < 60; ++i) {
    // Port 4 takes 60 groups of three writes 14000 ticks apart; the last lands at 826020, under
    // the 895780 passed to the mixer.
    evq_push(uint32_t(i) * 14000, 4, uint8_t(0x80 | (i & 15)));
    evq_push(uint32_t(i) * 14000 + 10, 4, uint8_t(i & 0x3F));
    evq_push(uint32_t(i) * 14000 + 20, 4, 0x92);
  }
}

void BM_MixerFrame(benchmark::State& state) {
  mixer_init_chips();
  std::vector<StereoFrame16> fm(4096);
  std::vector<int16_t> psg(16384);
  uint64_t fm_n = 0, psg_n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    queue_frame_writes();
    state.ResumeTiming();
    mixer_run_frame(895780, fm.data(), fm.size(), &fm_n, psg.data(), psg.size(), &psg_n);
    benchmark::DoNotOptimize(fm.data());
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixerFrame);

}  // namespace
