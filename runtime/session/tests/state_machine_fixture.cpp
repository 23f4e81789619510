/*
 * Boots the smoke cartridge once per process in a scratch directory and records what a native save
 * attempted before the first tick returned and logged. After 20 ticks it snapshots the machine as
 * a cold blob. reset_to_cold clears the test switches, rewind and the state screens, then reloads
 * that blob. The helpers run ticks and collect frame hashes, draw a known frame into rewind,
 * create one hidden SDL renderer, queue key events, and read and write whole files.
 */
#include "state_machine_fixture.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/evidence.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/native_state.h"
#include "runtime/session/presentation.h"
#include "runtime/session/rb_probe.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_paths.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/session/state_screens.h"
#include "runtime/sound/mixer.h"
#include "tests/support/scratch_dir.h"

namespace state_test {

namespace {
namespace VXM_TEST_FILE {

std::vector<uint8_t> g_rom;
std::vector<uint8_t> g_cold;
BootFacts g_facts;
std::string g_dir;

// Environment switches that tests may set; reset_to_cold unsets each of them before reloading the
// cold state.
const char* const SWITCHES[] = {"GENESIS_RB_NEGCTL_SKIP",  "GENESIS_RB_PROBE",       "GENESIS_RB_SELFTEST",
                                "GENESIS_RB_PROBE_STATICS", "GENESIS_RB_PROBE_STACKSCAN", "TESSARY_REWIND",
                                "TESSARY_REWIND_DEPTH",     "TESSARY_REWIND_INTERVAL"};

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

// A missing or unreadable file yields an empty string.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

const std::string& exe_dir() { return g_dir; }

const BootFacts& boot_smoke() {
  static bool done = false;
  if (done) return g_facts;
  // The flag is set before any work, so a failed boot is not retried and later calls return the
  // same, possibly incomplete, facts.
  done = true;
  // One directory for the process, removed when it exits.
  static const vxm_test::ScratchDir dir("vxm_state");
  g_dir = dir.path() + "/";
  session_set_exe_dir(g_dir.c_str());
  exec_set_exe_dir(g_dir.c_str());  // evidence files too
  std::string rom = read_bytes(VXM_STATE_SMOKE_CART);
  if (rom.empty()) {
    ADD_FAILURE() << "smoke cartridge missing: " << VXM_STATE_SMOKE_CART;
    return g_facts;
  }
  g_rom.assign(rom.begin(), rom.end());
  setenv("GENESIS_FORCE_INTERP", "1", 1);
  exec_set_game_descriptor(&GAME_DESCRIPTOR);
  presentation_reset();
  // Stderr is captured from machine_init through the early save so the save's log can be kept; the
  // capture is also ended on the glue failure path.
  testing::internal::CaptureStderr();
  machine_init();
  if (!glue_init(g_rom.data(), g_rom.size())) {
    testing::internal::GetCapturedStderr();
    ADD_FAILURE() << "the smoke cartridge's game could not start";
    return g_facts;
  }
  mixer_init_chips();
  bus_sram_from_header(&g_chip.bus);
  // This save is attempted before any tick; its result and log are kept for tests that check
  // saving before the game has started.
  g_facts.save_before_start = native_state_save("native_save_9.bin");
  g_facts.save_before_start_log = testing::internal::GetCapturedStderr();
  // The cold snapshot is taken after these 20 ticks, so every test starts from the same frame.
  run_frames(20);
  size_t cap = rb_blob_size();
  g_cold.resize(cap);
  g_cold.resize(rb_blob_save(g_cold.data(), cap));
  return g_facts;
}

void reset_to_cold() {
  // The switches are cleared before rb_state_reread_negctl so that it rereads the cleared setting.
  for (const char* name : SWITCHES) unsetenv(name);
  rb_state_reread_negctl();
  rb_probe_reset();
  testing::internal::CaptureStderr();
  rewind_shutdown();
  state_screen_close();
  ASSERT_FALSE(g_cold.empty());
  // Restoring the cold blob must report 1; otherwise the test stops here.
  ASSERT_EQ(rb_state(g_cold.data(), g_cold.size()), 1);
  testing::internal::GetCapturedStderr();
}

std::vector<uint64_t> run_frames(int n, uint16_t pad) {
  // The video hooks are passed on every tick so that frame_hash reflects a frame produced by that
  // tick.
  static const TickHooks HOOKS{video_pre_frame, host_store_line, nullptr, nullptr, nullptr};
  std::vector<uint64_t> hashes;
  TickInput in{};
  // Only player 1's pad is set and only one player is active, and the same pad value is held for
  // all n ticks.
  in.pads[0] = pad;
  in.active_players = 1;
  for (int i = 0; i < n; ++i) {
    session_tick(&in, nullptr, &HOOKS);
    hashes.push_back(frame_hash());
  }
  return hashes;
}

void present_bands(uint32_t shift) {
  static uint32_t frame[320 * 224];
  for (int y = 0; y < 224; ++y)
    for (int x = 0; x < 320; ++x) frame[y * 320 + x] = 0xFF000000u | ((static_cast<uint32_t>(x / 40) + shift) * 0x1F2F3Fu);
  rewind_frame(frame, 320, 320, 224);
}

const Sdl& sdl_once() {
  // Created on the first call only; each step runs only if the previous one succeeded, so a
  // failure leaves the later members null.
  static Sdl sdl = [] {
    Sdl s;
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    s.window = SDL_CreateWindow("state", 0, 0, 320, 224, SDL_WINDOW_HIDDEN);
    s.renderer = s.window ? SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    s.texture = s.renderer ? SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                               320, 224)
                           : nullptr;
    if (s.renderer) SDL_RenderSetLogicalSize(s.renderer, 320, 224);
    return s;
  }();
  return sdl;
}

void push_key(int32_t key, bool repeat, uint16_t mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  // The scancode is derived from the key code so handlers that read either field see a matching
  // key.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
}

}  // namespace state_test
