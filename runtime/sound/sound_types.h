// Sample frame shared by the mixer, the audio output and the session tick.
#pragma once
#include <cstdint>

// One stereo frame of signed 16-bit samples, left then right.
struct StereoFrame16 {
  int16_t left;
  int16_t right;
};
static_assert(sizeof(StereoFrame16) == 4);

constexpr uint32_t SOUND_INTERNAL_RATE = 223721;  // PSG rate, master clock / 240
constexpr uint32_t SOUND_FM_RATE = 53267;         // master clock / 1,008
constexpr uint32_t SOUND_MIXER_FRAME_CLOCKS = 895780;
