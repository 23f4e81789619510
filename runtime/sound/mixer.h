// Frame mixer: replays a frame's queued chip writes in time order into the
// FM chip, the FM shadow chip and the PSG, and hands out both chips' output.
#pragma once
#include <cstdint>

#include "chip_write_queue.h"
#include "sound_types.h"

struct MixerEvent {
  ChipWriteEvent event;
  uint32_t sequence;  // position in this frame's pop order
};
static_assert(sizeof(MixerEvent) == 12);

void mixer_init_chips();
int mixer_run_frame(uint32_t frame_length, StereoFrame16* fm_out, uint64_t fm_capacity, uint64_t* fm_produced,
                    int16_t* psg_out, uint64_t psg_capacity, uint64_t* psg_produced);
bool mixer_event_compare(const MixerEvent& a, const MixerEvent& b);
// Closes the applied-write dump when one is open (also done at exit).
void mixer_dump_close();
