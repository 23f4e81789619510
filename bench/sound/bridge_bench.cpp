/*
 * Times the kab_* audio bridge between emulated sample frames at one rate and device frames at
 * another: kab_push adds interleaved stereo input and kab_pull takes output. One benchmark keeps
 * input and output in balance; the other pulls only after the input has stopped and concealment
 * has begun.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bridge.h"

namespace {

KabConfig device_config() {
  KabConfig c;
  kab_config_default(&c);
  // 3732 input frames at this rate and 801 output frames at 48000 both last about 16.68 ms, so
  // each steady iteration adds and removes the same span.
  c.in_rate = 223721;
  c.out_rate = 48000;
  c.preroll_ms = 200;
  return c;
}

std::vector<int16_t> sine_frame(int frames) {
  std::vector<int16_t> v(2 * size_t(frames));
  for (int i = 0; i < frames; ++i) v[2 * i] = v[2 * i + 1] = int16_t(12000 * std::sin(i * 0.0281));
  return v;
}

// Steady state: one emulated frame pushed, the matching device frames pulled.
void BM_BridgeSteadyState(benchmark::State& state) {
  KabBridge b;
  KabConfig cfg = device_config();
  kab_init(&b, &cfg);
  const std::vector<int16_t> in = sine_frame(3732);
  std::vector<int16_t> out(2 * 1024);
  // 13 × 3732 = 48516 input frames, about 217 ms, just over the 200 ms preroll.
  for (int i = 0; i < 13; ++i) kab_push(&b, in.data(), 3732);
  int64_t frames = 0;
  for (auto _ : state) {
    kab_push(&b, in.data(), 3732);
    kab_pull(&b, out.data(), 801);
    frames += 801;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(frames);
  state.counters["out_frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  kab_destroy(&b);
}
BENCHMARK(BM_BridgeSteadyState);

// Output while the input is missing: every frame is concealed.
void BM_BridgeConcealing(benchmark::State& state) {
  KabBridge b;
  KabConfig cfg = device_config();
  kab_init(&b, &cfg);
  const std::vector<int16_t> in = sine_frame(3732);
  std::vector<int16_t> out(2 * 1024);
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kab_reset(&b);
    for (int i = 0; i < 13; ++i) kab_push(&b, in.data(), 3732);
    while (b.conceal_events == 0) kab_pull(&b, out.data(), 64);
    state.ResumeTiming();
    for (int i = 0; i < 10; ++i) kab_pull(&b, out.data(), 1024);  // well inside the concealment limit
    frames += 10 * 1024;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(frames);
  state.counters["out_frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  kab_destroy(&b);
}
BENCHMARK(BM_BridgeConcealing);

}  // namespace
