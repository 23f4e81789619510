// One emulated frame: input in, frame driver, sound mixed, hooks around it.
#pragma once
#include <cstddef>
#include <cstdint>

// 20 bytes, copied byte for byte (the "input" state section stores this image).
struct TickInput {
  uint16_t pads[6];        // players 1-6, host byte order, 1 = pressed
  uint8_t six_button[2];   // ports 1 and 2 carry a six-button pad
  uint8_t reserved[2];
  uint32_t active_players; // bit i: player i + 1 is active
};
static_assert(sizeof(TickInput) == 20);
static_assert(offsetof(TickInput, six_button) == 12);
static_assert(offsetof(TickInput, active_players) == 16);

struct TickAudioOut {
  int16_t* fm_buffer;  // stereo frames
  uint64_t fm_capacity;
  uint64_t* fm_produced;
  int16_t* psg_buffer;
  uint64_t psg_capacity;
  uint64_t* psg_produced;
};

struct TickHooks {
  void (*pre_frame)(void* user);
  void (*line_consumer)(void* line_user, int line, const uint32_t* argb, int width);
  void* line_user;
  int (*post_frame)(void* user);  // 0 stops the session
  void* user;
};

int session_tick(const TickInput* input, const TickAudioOut* audio, const TickHooks* hooks);
TickInput* session_input_block();
void session_set_input_block(const TickInput* input);
uint32_t session_tick_count();
void session_set_tick_count(uint32_t count);
