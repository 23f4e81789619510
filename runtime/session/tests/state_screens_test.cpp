// The save-slot and rewind screens: overlays, selection rules and the modal loop's keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/session/presentation.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/session/state_screens.h"
#include "state_machine_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace state_test;

namespace {

uint64_t overlay_hash() {
  uint32_t* px = nullptr;
  int w = 0, h = 0;
  if (!state_screen_render(&px, &w, &h)) return 0;
  return rb_fnv(RB_DIGEST_SEED, px, static_cast<size_t>(w) * h * 4);
}

uint32_t overlay_pixel(int x, int y) {
  uint32_t* px = nullptr;
  int w = 0, h = 0;
  state_screen_render(&px, &w, &h);
  return px[y * w + x];
}

void clear_slots() {
  for (int n = 1; n <= 9; ++n) {
    std::string base = exe_dir() + "native_save_" + std::to_string(n) + ".bin";
    std::filesystem::remove(base);
    std::filesystem::remove(base + ".thumb");
  }
}

class ScreenTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    clear_slots();
  }
  void TearDown() override { clear_slots(); }
};

}  // namespace

// A character without a glyph is drawn as '?': every fixed text of the screens
// must consist of characters the font has, and so must what their numbers print.
TEST(StateScreenText, EveryFixedTextHasItsGlyphs) {
  ASSERT_GT(STATE_SCREEN_TEXT_COUNT, 0);
  for (int i = 0; i < STATE_SCREEN_TEXT_COUNT; ++i) {
    const std::string text = STATE_SCREEN_TEXTS[i];
    for (size_t k = 0; k < text.size(); ++k) {
      if (text[k] == '%') {
        k = text.find_first_of("dF", k + 1);  // a number: its characters are checked below
        ASSERT_NE(k, std::string::npos) << text;
        continue;
      }
      EXPECT_TRUE(fb_font_has_glyph(text[k])) << "'" << text[k] << "' in \"" << text << '"';
    }
  }
  for (char c : std::string("0123456789.-")) EXPECT_TRUE(fb_font_has_glyph(c)) << c;

  // The footers' separator is a glyph of its own; an unknown character is the '?'.
  auto draw = [](const char* text) {
    std::vector<uint32_t> px(8 * 8, 0);
    fb_draw_text(px.data(), 8, 8, 0, 0, text, 1, 1);
    return px;
  };
  EXPECT_NE(draw("|"), draw("?"));
  EXPECT_NE(draw("|"), draw(" "));
  EXPECT_FALSE(fb_font_has_glyph('~'));
  EXPECT_EQ(draw("~"), draw("?"));
}

TEST_F(ScreenTest, SlotScreenOverlayAndSelectionRules) {
  EXPECT_EQ(state_screen_render(nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(slot_screen_open(), 1);
  EXPECT_EQ(slot_screen_open(), 0);  // already open
  EXPECT_EQ(rewind_screen_open(), 0);
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_SLOTS);
  // Empty slots everywhere, slot 1 selected. A change here means the screen's look changed.
  EXPECT_EQ(overlay_hash(), 0xd340f9d0543cf82full);
  EXPECT_EQ(overlay_pixel(0, 0), 0xFFB66937u);     // title bar
  EXPECT_EQ(overlay_pixel(0, 9), 0xFF101A31u);     // panel
  EXPECT_EQ(overlay_pixel(20, 68), 0xFFF6C66Bu);   // selected cell's outline
  EXPECT_EQ(overlay_pixel(227, 68), 0xFF556481u);  // the next cell's outline
  EXPECT_EQ(overlay_pixel(27, 74), 0xFF17243Cu);   // empty preview

  struct Step {
    int delta, want;
  } steps[] = {{1, 1}, {-3, 0}, {8, 8}, {1, 8}, {3, 8}, {-3, 5}, {-1, 4}, {-3, 1}, {-3, 0}, {-1, 0}};
  for (const Step& s : steps) {
    state_screen_move(s.delta);
    EXPECT_EQ(state_screen_selection_number(), s.want + 1) << s.delta;
  }
  EXPECT_EQ(state_screen_accept(), 0);  // an empty slot: nothing happens
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_SLOTS);
  state_screen_close();
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_CLOSED);
  state_screen_move(1);
  EXPECT_EQ(state_screen_selection_number(), 1);
}

TEST_F(ScreenTest, SavingToASlotWritesTheStateAndThumbnailAndShowsThem) {
  rewind_init(exe_dir().c_str(), 0, 4, 1);
  present_bands(1);
  ASSERT_EQ(slot_screen_open(), 1);
  state_screen_move(3);
  testing::internal::CaptureStderr();
  ASSERT_EQ(slot_screen_save(), 1);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(state_screen_status(), "SLOT 4 SAVED");
  EXPECT_TRUE(std::filesystem::exists(exe_dir() + "native_save_4.bin")) << log;
  EXPECT_EQ(std::filesystem::file_size(exe_dir() + "native_save_4.bin.thumb"), THUMB_FILE_SIZE);
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_SLOTS);
  // Slot 4 is the first cell of the second row: its preview shows the bands.
  EXPECT_EQ(overlay_pixel(26, 189), 0xFF000000u | 0x1F2F3Fu);
  EXPECT_EQ(overlay_hash(), 0x2038cb6b99360f93ull);

  // Loading it back from the screen: the machine returns to the saved state.
  const uint64_t saved = machine_state_hash(nullptr);
  run_frames(6);
  ASSERT_NE(machine_state_hash(nullptr), saved);
  testing::internal::CaptureStderr();
  ASSERT_EQ(state_screen_accept(), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_CLOSED);
  EXPECT_EQ(machine_state_hash(nullptr), saved);

  // A slot whose file is damaged: LOAD FAILED, the screen stays open.
  write_bytes(exe_dir() + "native_save_4.bin", "GKOWNS2");
  ASSERT_EQ(slot_screen_open(), 1);
  state_screen_move(3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(state_screen_accept(), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(state_screen_status(), "LOAD FAILED");
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_SLOTS);
  state_screen_close();
}

TEST_F(ScreenTest, RewindScreenOverlayAndSelection) {
  testing::internal::CaptureStderr();
  rewind_init(exe_dir().c_str(), 1, 6, 2);
  run_frames(1);
  present_bands(0);
  present_bands(0);  // one capture: the screen refuses to open
  EXPECT_EQ(rewind_screen_open(), 0);
  for (uint32_t k = 1; k <= 5; ++k) {
    run_frames(1);
    present_bands(k);
    present_bands(k);
  }
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(g_rewind.retained, 6);
  ASSERT_EQ(rewind_screen_open(), 1);
  EXPECT_EQ(slot_screen_open(), 0);
  EXPECT_EQ(overlay_hash(), 0x84b95185297c0d58ull);
  EXPECT_EQ(overlay_pixel(0, 0), 0u);             // the game shows through above the panel
  EXPECT_EQ(overlay_pixel(0, 277), 0xFFF6C66Bu);  // accent line
  EXPECT_EQ(overlay_pixel(0, 300), 0xEC101A31u);  // translucent panel
  // The newest capture is the rightmost of the four cells and is selected.
  EXPECT_EQ(overlay_pixel(20 + 153 * 3, 334), 0xFFF6C66Bu);
  EXPECT_EQ(overlay_pixel(20, 334), 0xFF7483A0u);
  state_screen_move(-1);  // left: older
  EXPECT_EQ(state_screen_selection_number(), 2);
  state_screen_move(-10);
  EXPECT_EQ(state_screen_selection_number(), 6);
  state_screen_move(1);
  EXPECT_EQ(state_screen_selection_number(), 5);
  // Near the oldest end the leftmost cells repeat the oldest capture.
  EXPECT_EQ(overlay_pixel(21, 335), overlay_pixel(21 + 153, 335));
  state_screen_close();
}

TEST_F(ScreenTest, ModalLoopKeysOnTheSlotScreen) {
  const Sdl& sdl = sdl_once();
  ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
  rewind_init(exe_dir().c_str(), 0, 4, 1);
  present_bands(2);
  ASSERT_EQ(slot_screen_open(), 1);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  push_key(SDLK_RIGHT);
  push_key(SDLK_RIGHT, true);  // a held key repeats the move
  push_key(SDLK_DOWN);
  push_key(SDLK_s);
  push_key(SDLK_s, true);  // repeats never save again
  push_key(SDLK_ESCAPE);
  int running = 1;
  testing::internal::CaptureStderr();
  state_screen_run(sdl.renderer, sdl.texture, &running, 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(running, 1);
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_CLOSED);
  EXPECT_TRUE(std::filesystem::exists(exe_dir() + "native_save_6.bin")) << log;
  EXPECT_TRUE(std::filesystem::exists(exe_dir() + "native_save_6.bin.thumb"));
  size_t saves = 0;
  for (size_t p = 0; (p = log.find("[SAVE] saved", p)) != std::string::npos; ++p) ++saves;
  EXPECT_EQ(saves, 1u);

  // Enter loads the selected slot and closes; a quit event clears the run flag.
  run_frames(5);
  ASSERT_EQ(slot_screen_open(), 1);
  push_key(SDLK_RIGHT);
  push_key(SDLK_RIGHT);
  push_key(SDLK_DOWN);
  push_key(SDLK_RETURN);
  testing::internal::CaptureStderr();
  state_screen_run(sdl.renderer, sdl.texture, &running, 0);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[LOAD] loaded " + exe_dir() + "native_save_6.bin"), std::string::npos) << log;
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_CLOSED);

  ASSERT_EQ(slot_screen_open(), 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  state_screen_run(sdl.renderer, sdl.texture, &running, 0);
  EXPECT_EQ(running, 0);
  state_screen_close();
}

TEST_F(ScreenTest, ModalLoopKeysOnTheRewindScreen) {
  const Sdl& sdl = sdl_once();
  ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
  testing::internal::CaptureStderr();
  rewind_init(exe_dir().c_str(), 1, 8, 1);
  std::vector<RbDigest> at(6);
  for (int k = 0; k < 6; ++k) {
    run_frames(1);
    rb_digest(&at[k]);
    present_bands(static_cast<uint32_t>(k));
  }
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(rewind_screen_open(), 1);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  push_key(SDLK_LEFT);
  push_key(SDLK_LEFT);
  push_key(SDLK_UP);  // up and down do nothing here
  push_key(SDLK_RIGHT);
  push_key(SDLK_LEFT);
  push_key(SDLK_LEFT);
  push_key(SDLK_RETURN);
  int running = 1;
  testing::internal::CaptureStderr();
  state_screen_run(sdl.renderer, sdl.texture, &running, 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_CLOSED);
  RbDigest now;
  rb_digest(&now);
  EXPECT_EQ(now.total, at[5 - 3].total);  // three captures back from the newest
  EXPECT_EQ(g_rewind.retained, 3);

  ASSERT_EQ(rewind_screen_open(), 1);
  push_key(SDLK_LEFT);
  push_key(SDLK_F8);
  state_screen_run(sdl.renderer, sdl.texture, &running, 0);
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_CLOSED);
  rb_digest(&now);
  EXPECT_EQ(now.total, at[2].total);  // cancelled: nothing restored
}

TEST_F(ScreenTest, ControllerButtonsActOnceAndTheDpadRepeats) {
  constexpr uint16_t UP = 8, DOWN = 16, LEFT = 32, RIGHT = 64, A = 128, B = 256;
  ASSERT_EQ(slot_screen_open(), 1);
  state_screen_pad_reset(0, 1000);
  struct Step {
    uint16_t held;
    uint32_t ms;
    int slot;
  } steps[] = {
      {RIGHT, 1000, 2},  // pressed: one step at once
      {RIGHT, 1200, 2},     {RIGHT, 1349, 2},
      {RIGHT, 1350, 3},  // 350 ms later
      {RIGHT, 1439, 3},     {RIGHT, 1440, 4},  // then every 90 ms
      {RIGHT, 1530, 5},     {0, 1600, 5},      {DOWN, 1610, 8},
      {DOWN, 1700, 8},      {DOWN | LEFT, 1710, 7},  // left wins over down; the held set changed
      {DOWN | LEFT, 2059, 7}, {DOWN | LEFT, 2060, 6}, {UP, 2070, 3},
      {A, 2080, 3},  // accepting an empty slot does nothing
  };
  for (const Step& s : steps) {
    state_screen_pad(s.held, s.ms);
    EXPECT_EQ(state_screen_selection_number(), s.slot) << "at " << s.ms;
  }
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_SLOTS);
  state_screen_pad(B, 2100);
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_CLOSED);
  // A button held when the screen opens does not act.
  ASSERT_EQ(slot_screen_open(), 1);
  state_screen_pad_reset(B, 3000);
  state_screen_pad(B, 3016);
  EXPECT_EQ(state_screen_mode(), STATE_SCREEN_SLOTS);
  state_screen_close();
}

}  // namespace VXM_TEST_FILE
}  // namespace
