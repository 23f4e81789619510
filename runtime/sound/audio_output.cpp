/*
 * Plays the emulator's sound through an SDL device fed by a KabBridge that resamples from the
 * internal rate to the device's rate. The game side calls audio_deliver_frame once per frame to
 * mix FM and PSG, record the mix, scale it by volume and push it into the bridge; SDL's callback
 * thread pulls from the same bridge. Every bridge access from the game side is taken under
 * SDL_LockAudioDevice, and bridge_ready gates the callback. audio_open must come before delivery
 * reaches the device; audio_close tears both down.
 */
#include "audio_output.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "bridge.h"
#include "sound_internal.h"
#include "wav_capture.h"

namespace {

// psg_divisor scales PSG down before it is added to FM; volume_gain is fixed point with 256 as
// full volume; mix keeps the last delivered frame for audio_mix_buffer; perf_freq starts at 1 so
// ticks_to_us never divides by zero.
struct AudioOutput {
  SDL_AudioDeviceID device_id = 0;
  KabBridge bridge;
  int32_t bridge_ready = 0;
  int32_t running = 0;
  int32_t psg_divisor = 8;
  int32_t volume_gain = 256;
  StereoFrame16 mix[AUDIO_MIX_CAPACITY]{};
  size_t mix_count = 0;
  uint64_t perf_freq = 1;
  uint64_t underrun_snapshot = 0;
  uint64_t last_delivery = 0;
  uint32_t callback_max_us = 0;
  AudioTimingSnapshot timing{};
  AudioDeliveryStats stats{};
};

AudioOutput g_audio;

inline int16_t clamp16(int32_t v) { return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

// Example: with perf_freq 1,000,000, 2,500 ticks give 2,500 µs; the result is cut to 32 bits.
uint32_t ticks_to_us(uint64_t ticks) {
  return uint32_t(ticks * 1000000ull / (g_audio.perf_freq ? g_audio.perf_freq : 1));
}

// Taken under the device lock because the callback pulls from the bridge concurrently; zeroing
// last_delivery makes the next delivery report dt 0.
void bridge_reset_locked() {
  SDL_LockAudioDevice(g_audio.device_id);
  kab_reset(&g_audio.bridge);
  g_audio.underrun_snapshot = 0;
  g_audio.last_delivery = 0;
  SDL_UnlockAudioDevice(g_audio.device_id);
}

}  // namespace

// len / 4 turns bytes into stereo frames of two 16-bit samples; the longest pull is kept until the
// next realtime push copies and clears it.
void audio_callback(void* /*userdata*/, uint8_t* stream, int len) {
  if (!g_audio.bridge_ready) {
    SDL_memset(stream, 0, size_t(len));
    return;
  }
  const uint64_t t0 = SDL_GetPerformanceCounter();
  kab_pull(&g_audio.bridge, reinterpret_cast<int16_t*>(stream), len / 4);
  const uint32_t us = ticks_to_us(SDL_GetPerformanceCounter() - t0);
  if (us > g_audio.callback_max_us) g_audio.callback_max_us = us;
}

int audio_open(int internal_rate) {
  if (g_audio.device_id) audio_close();
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void* u, Uint8* s, int l) { audio_callback(u, s, l); };
  want.userdata = nullptr;
  // The device may pick another rate; have.freq, not 48000, becomes the bridge's out_rate.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    std::fprintf(stderr, "audio: SDL_OpenAudioDevice failed: %s\n", SDL_GetError());
    return -1;
  }
  KabConfig cfg;
  kab_config_default(&cfg);
  cfg.in_rate = internal_rate;
  cfg.out_rate = have.freq;
  cfg.preroll_ms = 200;
  cfg.conceal = 1;
  if (kab_init(&g_audio.bridge, &cfg) != 0) {
    std::fprintf(stderr, "audio: kab_init (DRC bridge) failed\n");
    SDL_CloseAudioDevice(id);
    g_audio.device_id = 0;
    return -1;
  }
  g_audio.device_id = id;
  // Set before unpausing so the first callback already pulls from the bridge.
  g_audio.bridge_ready = 1;
  g_audio.running = 1;
  g_audio.underrun_snapshot = 0;
  g_audio.last_delivery = 0;
  g_audio.perf_freq = SDL_GetPerformanceFrequency();
  g_audio.timing = AudioTimingSnapshot{};
  g_audio.callback_max_us = 0;
  SDL_PauseAudioDevice(id, 0);
  std::fprintf(stderr, "[audio] DRC bridge: %d Hz internal -> %d Hz device (preroll %.0f ms, conceal %s)\n",
               internal_rate, have.freq, 200.0, "on");
  return 0;
}

// bridge_ready is cleared under the lock, so the callback is never mid-pull when the device is
// closed and the bridge destroyed after it.
void audio_close() {
  if (!g_audio.device_id) return;
  SDL_LockAudioDevice(g_audio.device_id);
  g_audio.bridge_ready = 0;
  SDL_UnlockAudioDevice(g_audio.device_id);
  SDL_CloseAudioDevice(g_audio.device_id);
  g_audio.device_id = 0;
  kab_destroy(&g_audio.bridge);
  g_audio.running = 0;
}

// No-op without a device or when already in that state; the device is paused before the reset, and
// on resume it is reset before unpausing, so playback restarts from an emptied bridge.
void audio_set_running(int run) {
  const int32_t want = run != 0;
  if (!g_audio.device_id || g_audio.running == want) return;
  if (!want) SDL_PauseAudioDevice(g_audio.device_id, 1);
  bridge_reset_locked();
  g_audio.running = want;
  if (want) SDL_PauseAudioDevice(g_audio.device_id, 0);
}

void audio_flush() {
  if (!g_audio.device_id) return;
  bridge_reset_locked();
}

// Percent clamped to 0-100 becomes the gain: 50 gives 128 and 33 gives 84.
void audio_set_volume(int percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  g_audio.volume_gain = percent * 256 / 100;
}

// Values outside 1 to 64 are ignored and the old divisor stays.
void audio_set_psg_divisor(int divisor) {
  if (divisor >= 1 && divisor <= 64) g_audio.psg_divisor = divisor;
}

// The PSG count, capped at AUDIO_MIX_CAPACITY, sets the output length. An underrun event is
// counted when the bridge's underrun total changed since the last realtime delivery, but only
// after the first 30 flushes; events 1 to 20 and every 100th are logged.
void audio_deliver_frame(uint32_t frame, int realtime, const StereoFrame16* fm, size_t fm_count,
                         const int16_t* psg, size_t psg_count) {
  if (!g_audio.device_id || !psg || psg_count == 0) return;
  const size_t n = psg_count < AUDIO_MIX_CAPACITY ? psg_count : AUDIO_MIX_CAPACITY;

  if (realtime == 1) {
    const uint64_t now = SDL_GetPerformanceCounter();
    uint32_t dt_us = 0;
    if (g_audio.last_delivery) dt_us = ticks_to_us(now - g_audio.last_delivery);
    g_audio.last_delivery = now;
    SDL_LockAudioDevice(g_audio.device_id);
    const uint64_t underruns = g_audio.bridge.underrun_frames;
    SDL_UnlockAudioDevice(g_audio.device_id);
    if (g_audio.stats.flushes > 29 && underruns != g_audio.underrun_snapshot) {
      const uint32_t count = ++g_audio.stats.underruns;
      if (count <= 20 || count % 100 == 0) {
        std::fprintf(stderr, "[AUDIO-DELIVERY] %s frame=%u flush=%u %s=%u (event %u)\n", "UNDERRUN", frame,
                     g_audio.stats.flushes, "dt_us", dt_us, count);
      }
    }
    g_audio.underrun_snapshot = underruns;
  }

  const int32_t div = g_audio.psg_divisor;
  const bool have_fm = fm && fm_count > 0;
  for (size_t j = 0; j < n; ++j) {
    // Integer division truncates toward zero.
    const int32_t p = psg[j] / div;
    if (have_fm) {
      // FM frames are picked by nearest index j * fm_count / n; with 800 FM frames and n 1600,
      // each FM frame is used twice.
      const StereoFrame16& f = fm[(uint64_t(j) * fm_count) / n];
      g_audio.mix[j].left = clamp16(f.left + p);
      g_audio.mix[j].right = clamp16(f.right + p);
    } else {
      // Without FM the scaled PSG goes to both channels; with a divisor of at least 1 it stays in
      // range.
      g_audio.mix[j].left = g_audio.mix[j].right = int16_t(p);
    }
  }
  g_audio.mix_count = n;

  // The recording gets the mix before the volume scaling.
  audio_wav_append(g_audio.mix, n);

  if (g_audio.volume_gain != 256) {
    const int32_t g = g_audio.volume_gain;
    for (size_t j = 0; j < n; ++j) {
      g_audio.mix[j].left = int16_t(g_audio.mix[j].left * g / 256);
      g_audio.mix[j].right = int16_t(g_audio.mix[j].right * g / 256);
    }
  }

  // Only realtime deliveries to a running device reach the bridge; the others still fill mix and
  // the stats.
  if (realtime == 1 && g_audio.running && g_audio.bridge_ready) {
    const uint64_t t0 = SDL_GetPerformanceCounter();
    SDL_LockAudioDevice(g_audio.device_id);
    const uint64_t t1 = SDL_GetPerformanceCounter();
    g_audio.timing.callback_us = g_audio.callback_max_us;
    g_audio.callback_max_us = 0;
    g_audio.timing.lock_us = ticks_to_us(t1 - t0);
    g_audio.timing.conceals = g_audio.bridge.conceal_events;
    g_audio.timing.repeated = g_audio.bridge.concealed_frames;
    const double fill = std::fmax(double(g_audio.bridge.write_pos) - g_audio.bridge.read_pos, 0.0);
    // Buffered frames at the internal rate turned to µs: 4,800 frames at 48,000 Hz give 100,000
    // µs.
    g_audio.timing.fill_us = uint32_t(std::trunc(fill * 1000.0 / g_audio.bridge.config.in_rate * 1000.0));
    // The mix is passed as interleaved left and right samples, n frames long.
    kab_push(&g_audio.bridge, &g_audio.mix[0].left, int(n));
    SDL_UnlockAudioDevice(g_audio.device_id);
  }

  // FM adds the full count given, PSG only the capped n.
  g_audio.stats.total_fm_frames += fm_count;
  g_audio.stats.total_psg_frames += n;
  g_audio.stats.flushes += 1;
}

void audio_delivery_stats(AudioDeliveryStats* out) {
  if (out) *out = g_audio.stats;
}

void audio_bridge_counters(uint64_t* pushed, uint64_t* overflow_drops) {
  uint64_t p = 0, d = 0;
  // Both counters read 0 when no device or bridge is open.
  if (g_audio.device_id && g_audio.bridge_ready) {
    SDL_LockAudioDevice(g_audio.device_id);
    p = g_audio.bridge.pushed;
    d = g_audio.bridge.overflow_drops;
    SDL_UnlockAudioDevice(g_audio.device_id);
  }
  if (pushed) *pushed = p;
  if (overflow_drops) *overflow_drops = d;
}

void audio_stats_snapshot(AudioTimingSnapshot* out) {
  if (out) *out = g_audio.timing;
}

uint32_t audio_queued_bytes() { return g_audio.device_id ? SDL_GetQueuedAudioSize(g_audio.device_id) : 0; }

int audio_device_open() { return g_audio.device_id != 0; }
int audio_volume_gain() { return g_audio.volume_gain; }
int audio_psg_divisor() { return g_audio.psg_divisor; }

const StereoFrame16* audio_mix_buffer(size_t* count) {
  if (count) *count = g_audio.mix_count;
  return g_audio.mix;
}

// Closes the device and restores the divisor, gain, stats, timing and mix count to their starting
// values.
void audio_test_reset_run_state() {
  audio_close();
  audio_predrc_test_reset();
  g_audio.psg_divisor = 8;
  g_audio.volume_gain = 256;
  g_audio.stats = AudioDeliveryStats{};
  g_audio.timing = AudioTimingSnapshot{};
  g_audio.mix_count = 0;
}
