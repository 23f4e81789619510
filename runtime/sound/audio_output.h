// The SDL audio device and the per-frame delivery of the mixed sound into the
// resampling bridge, which the device callback drains at the device rate.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sound_types.h"

struct AudioTimingSnapshot {
  uint64_t conceals;     // the bridge's concealment loops started
  uint64_t repeated;     // the bridge's concealed frames
  uint32_t lock_us;      // wait for the device lock at the last push
  uint32_t callback_us;  // longest callback since the push before
  uint32_t fill_us;      // bridge depth just before the last push
  uint32_t reserved;
};
static_assert(sizeof(AudioTimingSnapshot) == 32);

struct AudioDeliveryStats {
  uint64_t total_fm_frames;
  uint64_t total_psg_frames;
  uint32_t flushes;
  uint32_t underruns;
};

constexpr size_t AUDIO_MIX_CAPACITY = 16384;

int audio_open(int internal_rate);
void audio_close();
void audio_set_running(int run);
void audio_flush();
void audio_set_volume(int percent);
void audio_set_psg_divisor(int divisor);
void audio_deliver_frame(uint32_t frame, int realtime, const StereoFrame16* fm, size_t fm_count,
                         const int16_t* psg, size_t psg_count);
void audio_callback(void* userdata, uint8_t* stream, int len);
void audio_delivery_stats(AudioDeliveryStats* out);
void audio_bridge_counters(uint64_t* pushed, uint64_t* overflow_drops);
void audio_stats_snapshot(AudioTimingSnapshot* out);
uint32_t audio_queued_bytes();

// 1 while a device is open (the WAV capture warns when there is none).
int audio_device_open();
int audio_volume_gain();
int audio_psg_divisor();
// The last delivery's mixed frames as pushed (after volume), and their number.
const StereoFrame16* audio_mix_buffer(size_t* count);
