// Developer outputs of the sound path: WAV capture of the mixed stream
// (before volume) and raw dumps of the mixer's FM and PSG buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sound_types.h"

// Largest data size a WAV header can describe (RIFF size = data + 36).
constexpr uint64_t WAV_MAX_DATA_BYTES = 0xFFFFFFFFull - 36;

struct FileWriteError;

// Starts capturing into path; -1 when it cannot be opened (error, when given,
// says why). A path that exists and is not a regular file is refused.
int audio_wav_start(const char* path, FileWriteError* error = nullptr);
// Finishes an open capture; 0 when the file is complete, -1 when a write,
// seek or close failed (reported on stderr). Nothing to finish gives 0.
int audio_wav_stop();
int audio_wav_active();
// Writes the 44-byte header at the current position; 1 on success, else 0.
int audio_wav_write_header(std::FILE* file, uint32_t data_bytes);
// Appends mixed frames to an open capture (called by audio_deliver_frame).
void audio_wav_append(const StereoFrame16* frames, size_t n);
uint32_t audio_wav_data_bytes();

// The session tick's audio buffers that the post-frame hook reads; the
// session host points these at its frame's buffers once at start-up.
void audio_set_frame_buffers(const StereoFrame16* fm, const uint64_t* fm_produced, const int16_t* psg,
                             const uint64_t* psg_produced);
void audio_predrc_dump(size_t fm_frames, size_t psg_samples);
int audio_post_frame_hook(void* user);
void audio_predrc_close();
// Closes every developer dump file of the sound path (write dump, applied
// dump, pre-mix dumps); also runs at exit once one of them was opened.
void sound_dumps_close();
