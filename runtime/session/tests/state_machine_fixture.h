// The smoke cartridge running in this process through the real machine (the
// interpreter drives it), shared by the state tests. Booted once per process;
// every test starts from the same snapshot taken after boot.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/session/tick.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace state_test {

struct BootFacts {
  int save_before_start;  // native_state_save result before the first tick
  std::string save_before_start_log;
};

// Boots the machine on first use; returns what was seen before the first tick.
const BootFacts& boot_smoke();
// Puts the machine back to the snapshot taken after boot (and clears rewind,
// the state screens and the environment switches the tests use).
void reset_to_cold();
// Runs n ticks with pad 1 holding `pad`; returns the frame hash after each.
std::vector<uint64_t> run_frames(int n, uint16_t pad = 0);
// The executable directory of the tests (a fresh temp directory, with separator).
const std::string& exe_dir();

// A known picture as the last presented frame: vertical colour bands.
void present_bands(uint32_t shift);

// One window and renderer for the process, on SDL's dummy video driver, with
// game controllers. SDL is never shut down: the video driver's own
// allocations would otherwise show up as leaks once its library is unloaded.
struct Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};
const Sdl& sdl_once();

// A key-down event (SDL key code, modifier state) in SDL's queue.
void push_key(int32_t key, bool repeat = false, uint16_t mod = 0);

std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_smoke();
    reset_to_cold();
  }
};

}  // namespace state_test
