// The blinking prompt: set-up, the blink and its sounds, and the camera
// checks that end it.
#include "game/testing/game_kit.h"

void actor_blinking_prompt();

namespace {
namespace VXM_TEST_FILE {

constexpr int OBJ = 30;

class BlinkingPromptTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_blinking_prompt, actor_blinking_prompt}});
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS);
    image()
        .longs(rom::PROMPT_POSITION_TABLE, {0x00100020, 0x00300040, 0x00500060, 0x00700080})
        .longs(rom::PROMPT_ANIM_TABLE, {0x020000, 0x020010, 0x020020, 0x020030});
    install();
  }
};

TEST_F(BlinkingPromptTest, SetUpTakesPositionAndScriptByVariantMaskedToThree) {
  struct Case {
    uint16_t variant, stored;
    int x, y;
    uint32_t script;
  } cases[] = {{0, 0, 0x10, 0x20, 0x020000}, {3, 3, 0x70, 0x80, 0x020030}, {5, 1, 0x30, 0x40, 0x020010}};
  for (const Case& c : cases) {
    SlotBuilder(OBJ).type(70).field(prompt::variant, c.variant).field(obj::events, 0xFF).flags(0xFF).hp(3);
    ram_w32(ram::camera_x, 0x012F8000);
    run_handler(at::actor_blinking_prompt, OBJ);
    EXPECT_EQ(slot_get(OBJ, prompt::variant), c.stored);
    EXPECT_EQ(slot_x(OBJ), c.x);
    EXPECT_EQ(slot_y(OBJ), c.y);
    EXPECT_EQ(slot_get(OBJ, obj::anim_script), c.script);
    EXPECT_EQ(slot_get(OBJ, obj::events), 0u);
    EXPECT_EQ(slot_get(OBJ, obj::flags), 4u) << "screen coordinates only";
    EXPECT_EQ(slot_get(OBJ, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(OBJ, obj::timer), 128u);
    EXPECT_EQ(slot_get(OBJ, prompt::camera_mark), 0x0120u);
    EXPECT_EQ(slot_get(OBJ, prompt::blink_count), 0xFFFFu);
    EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  }
}

TEST_F(BlinkingPromptTest, BlinksEverySixteenFramesAndSkipsTheToggleOfTheFirstCameraCheck) {
  SlotBuilder(OBJ).type(70);
  ram_w32(ram::camera_x, 0x01000000);
  run_handler(at::actor_blinking_prompt, OBJ);  // set-up frame: visible
  std::vector<int> toggles;  // frame (1 = first frame after set-up) at which the hidden byte changed
  std::vector<int> sound_frames;
  uint32_t hidden = slot_get(OBJ, obj::hidden);
  for (int f = 1; f <= 200; ++f) {
    size_t sounds = services().sounds.size();
    run_handler(at::actor_blinking_prompt, OBJ);
    if (services().sounds.size() != sounds) sound_frames.push_back(f);
    if (slot_get(OBJ, obj::hidden) != hidden) toggles.push_back(f);
    hidden = slot_get(OBJ, obj::hidden);
  }
  // Count 0 on frame 1 hides, 16 shows ... frame 129 (count 128) is the
  // first camera check, whose toggle is skipped: the next comes at 145.
  EXPECT_EQ(toggles, (std::vector<int>{1, 17, 33, 49, 65, 81, 97, 113, 145, 161, 177, 193}));
  EXPECT_EQ(sound_frames, (std::vector<int>{17, 49, 81, 113, 161, 193}));
  EXPECT_EQ(services().sounds, std::vector<uint16_t>(6, 0x0068));
  EXPECT_EQ(slot_get(OBJ, obj::type), 70u) << "the camera never moved";
}

TEST_F(BlinkingPromptTest, TheOtherSoundChoiceRequestsItsOwnSound) {
  SlotBuilder(OBJ).type(70).field(prompt::sound_select, 1).field(obj::hidden, 1);
  run_handler(at::actor_blinking_prompt, OBJ);
  SlotBuilder(OBJ, SlotBuilder::keep).field(obj::hidden, 1);
  run_handler(at::actor_blinking_prompt, OBJ);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0427}));
  EXPECT_EQ(slot_get(OBJ, obj::hidden), 0u);
}

TEST_F(BlinkingPromptTest, EndsAtTheFirstCameraCheckThatFindsAnotherColumn) {
  // camera x at set-up -> camera x at the checks, frame at which the slot is
  // freed (0: still there after 300 frames). Checks fall on frames 129, 162, 195 ...
  struct Case {
    uint32_t at_setup, later;
    int freed_at;
  } cases[] = {
      {0x01000000, 0x010F0000, 0},    // inside the column
      {0x010F0000, 0x01100000, 129},  // one pixel across the boundary
      {0x01050000, 0x00FF0000, 129},  // one column to the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    services().cleared_slots.clear();
    SlotBuilder(OBJ).type(70);
    ram_w32(ram::camera_x, c.at_setup);
    run_handler(at::actor_blinking_prompt, OBJ);
    ram_w32(ram::camera_x, c.later);
    HandlerRun r = run_handler(at::actor_blinking_prompt, OBJ, 300);
    EXPECT_EQ(r.freed, c.freed_at != 0);
    if (c.freed_at) {
      EXPECT_EQ(r.frames, c.freed_at);
    }
  }
  // A move away and back between two checks goes unseen; the next check after
  // a move ends it, 33 frames after the last.
  SlotBuilder(OBJ).type(70);
  ram_w32(ram::camera_x, 0x01000000);
  run_handler(at::actor_blinking_prompt, OBJ);
  run_handler(at::actor_blinking_prompt, OBJ, 140);
  ram_w32(ram::camera_x, 0x02000000);
  run_handler(at::actor_blinking_prompt, OBJ, 5);
  ram_w32(ram::camera_x, 0x01000000);
  HandlerRun r = run_handler(at::actor_blinking_prompt, OBJ, 17);  // frames 146-162: the check at 162 passes
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(OBJ, obj::timer), 32u);
  ram_w32(ram::camera_x, 0x01100000);
  r = run_handler(at::actor_blinking_prompt, OBJ, 40);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(r.frames, 33);
}

}  // namespace VXM_TEST_FILE
}  // namespace
