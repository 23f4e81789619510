// The set-piece controller: its stages frame by frame through the real state
// and art-step dispatch, and its palette line 3 flash.
#include <vector>

#include "game/testing/game_kit.h"

// One list of the controller's real routines, expanded twice: once to declare each as a function
// and once to register it at its at:: address, so adding a name here does both.
#define CONTROLLER_ROUTINES(X)                                                               \
  X(act_planebody_controller) X(act_planebody_flash_palette) X(act_planebody_ctl_init)       \
  X(act_planebody_ctl_target_red) X(act_planebody_ctl_clear_planes)                          \
  X(act_planebody_ctl_load_art) X(act_planebody_art_begin_a) X(act_planebody_art_begin_b)    \
  X(act_planebody_art_begin_c) X(act_planebody_art_begin_d) X(act_planebody_art_wait)        \
  X(act_planebody_art_ram_begin) X(act_planebody_art_ram_wait)                               \
  X(act_planebody_ctl_load_blocks) X(act_planebody_ctl_spawn)                                \
  X(act_planebody_ctl_target_white) X(act_planebody_ctl_flash_table)                         \
  X(act_planebody_ctl_script) X(act_planebody_ctl_idle) X(actor_fill_15_words)

#define CONTROLLER_DECLARE(name) void name();
CONTROLLER_ROUTINES(CONTROLLER_DECLARE)
#undef CONTROLLER_DECLARE

namespace {
namespace VXM_TEST_FILE {

// The controller's slot; SetUp gives it type 298 in state 0.
constexpr int CTL = 2;  // $FFC100
// Slot where the spawn state writes the body, type 299.
constexpr int BODY = 3;  // $FFC180
constexpr int COMPANION = 31;  // $FFCF80
constexpr uint32_t PIECES_LEFT = ram::art_queue + art_queue_state::pieces_left;
constexpr uint32_t ART_BUSY = ram::art_queue + art_queue_state::started;
constexpr int SCRIPT_FRAMES = 2;  // a started palette script keeps record 0 busy this long
// Marker put into palette words so a test can tell words a routine wrote from words it left alone.
constexpr uint16_t UNTOUCHED = 0x0ABC;

// Counts of the five art sets: 2 pieces, 1 piece, already done, 3 pieces;
// the work-RAM set 2 pieces.
constexpr int16_t ART_COUNTS[] = {1, 0, -1, 2, 1};
// Same order as ART_COUNTS; art_count finds a descriptor's count by its index here.
constexpr uint32_t ART_DESCRIPTORS[] = {rom::PLANEBODY_ART_A, rom::PLANEBODY_ART_B,
                                        rom::PLANEBODY_ART_C, rom::PLANEBODY_ART_D,
                                        rom::PLANEBODY_ART_RAM};
// Addresses stored in the flash palette pointer table; palette_colour makes each one's colours
// distinct, for example palette 2, colour 5 reads 0x0605.
constexpr uint32_t FLASH_PALETTES[] = {0x030000, 0x030020, 0x030040, 0x030060};

// What the stand-ins read of the image: a descriptor's count word, a flash
// palette's colours.
uint16_t art_count(uint32_t descriptor) {
  // An unknown descriptor fails the test and yields 0xFFFF, which the art wait reads as an already
  // finished set.
  for (int i = 0; i < 5; ++i)
    if (ART_DESCRIPTORS[i] == descriptor) return uint16_t(ART_COUNTS[i]);
  ADD_FAILURE() << "art set begun from " << std::hex << descriptor;
  return 0xFFFF;
}
uint16_t palette_colour(uint32_t palette, int i) {
  // Colour i of palette p is 0x0200 × (p + 1) + i, so colour 0 divided by 0x0200, minus 1, gives
  // back p.
  for (int p = 0; p < 4; ++p)
    if (FLASH_PALETTES[p] == palette) return uint16_t(0x0200 * (p + 1) + i);
  ADD_FAILURE() << "palette copied from " << std::hex << palette;
  return 0;
}

class SetPieceControllerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
#define CONTROLLER_ENTRY(name) {at::name, name},
    // Registers every routine of CONTROLLER_ROUTINES at its address.
    routines({CONTROLLER_ROUTINES(CONTROLLER_ENTRY)});
#undef CONTROLLER_ENTRY
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS);
    // pal_start_script: starts only in an idle record 0; callers keep A1.
    stub(at::pal_start_script, [] {
      // A busy record is left as it is, so a call made while another script runs starts nothing.
      if (ram16(ram::palette_scripts) == 0) ram_w16(ram::palette_scripts, SCRIPT_FRAMES);
      tr_a(1) = CLOBBER;
    });
    stub(at::pal_copy_16, [] {
      // Fills 16 words at A2 from the palette at A3, then moves both on by 32 bytes, so successive
      // calls fill successive lines.
      for (int i = 0; i < 16; ++i) ram_w16(tr_a(2) + 2 * i, palette_colour(tr_a(3), i));
      tr_a(2) += 32;
      tr_a(3) += 32;
    });
    stub(at::decomp_art_begin, [] { ram_w16(PIECES_LEFT, art_count(tr_a(0))); });
    stub(at::decomp_art_step, [] {
      // Steps only while the count is not negative; set A's count 1 therefore takes two steps, 1
      // to 0 to -1, and then stays at 0xFFFF.
      if (int16_t(ram16(PIECES_LEFT)) >= 0) ram_w16(PIECES_LEFT, ram16(PIECES_LEFT) - 1);
    });
    stub(at::decomp_art_to_ram_step, [] {
      // The RAM set's count 1 makes exactly two calls finish it: 1 to 0, then 0 to -1.
      if (ram16(ART_BUSY) == 0) {
        ram_w16(PIECES_LEFT, art_count(tr_a(0)));
        ram_w16(ART_BUSY, 1);
      }
      if (int16_t(ram16(PIECES_LEFT)) >= 0) ram_w16(PIECES_LEFT, ram16(PIECES_LEFT) - 1);
    });
    // The plane fills and block buffer loads are only recorded, so the tests can count their
    // calls.
    for (uint32_t a : {at::gfx_fill_plane_a_top, at::gfx_fill_plane_b_top,
                       at::gfx_fill_plane_a_bottom, at::gfx_fill_plane_b_bottom,
                       at::actor_blockbuf_load_a, at::actor_blockbuf_load_b})
      stub(a);
    // Ten states in order, indexed by the controller's state field (0 = init to 9 = idle).
    image().state_table(rom::PLANEBODY_CTL_STATES,
                        {at::act_planebody_ctl_init, at::act_planebody_ctl_target_red,
                         at::act_planebody_ctl_clear_planes, at::act_planebody_ctl_load_art,
                         at::act_planebody_ctl_load_blocks, at::act_planebody_ctl_spawn,
                         at::act_planebody_ctl_target_white, at::act_planebody_ctl_flash_table,
                         at::act_planebody_ctl_script, at::act_planebody_ctl_idle});
    // Begin and wait steps in pairs, indexed by the substate while the art is loading.
    image().state_table(rom::PLANEBODY_ART_STEPS,
                        {at::act_planebody_art_begin_a, at::act_planebody_art_wait,
                         at::act_planebody_art_begin_b, at::act_planebody_art_wait,
                         at::act_planebody_art_begin_c, at::act_planebody_art_wait,
                         at::act_planebody_art_begin_d, at::act_planebody_art_wait,
                         at::act_planebody_art_ram_begin, at::act_planebody_art_ram_wait});
    // Flash colour entry i is 0x0100 + i; flash_colour(timer) rebuilds entry timer & 31 from the
    // same rule.
    for (int i = 0; i < 32; ++i) image().word(rom::PLANEBODY_FLASH_COLOURS + 2 * i, 0x0100 + i);
    for (int p = 0; p < 4; ++p) {
      image().lng(rom::PLANEBODY_FLASH_PALETTES + 4 * p, FLASH_PALETTES[p]);
    }
    install();
    // Marks 128 target words and the buffer's first four lines with UNTOUCHED.
    for (uint32_t a = ram::palette_target; a < ram::palette_target + 0x100; a += 2) ram_w16(a, UNTOUCHED);
    for (uint32_t a = ram::palette_buffer; a < ram::palette_buffer + 0x80; a += 2) ram_w16(a, UNTOUCHED);
    SlotBuilder(CTL).type(298);
  }

  // One object-manager pass over the controller, then the palette scripts'
  // own step (record 0 runs down).
  void frame() {
    run_handler(at::act_planebody_controller, CTL);
    // Stands in for the palette script runner: a script started in frame 1 is set to 2 and lowered
    // to 1, frame 2 still sees it busy and lowers it to 0, and frame 3 sees it idle.
    if (uint16_t w = ram16(ram::palette_scripts)) ram_w16(ram::palette_scripts, w - 1);
  }
  static uint16_t flash_colour(int timer) { return 0x0100 + (timer & 31); }
};

// Every line of the table is checked after that frame (counted from 1).
struct Step {
  // Frame number counted from 1; frames not listed in the table run without checks.
  int frame;
  // Expected controller state, substate and timer right after that frame.
  int state, substate, timer;
  uint32_t called;  // a stand-in first called in this frame, or 0
};

TEST_F(SetPieceControllerTest, RunsItsStagesInOrderOneStepPerFrame) {
  const std::vector<Step> table = {
      {1, 1, 1, 0, at::pal_start_script},        // init runs on into the red target
      {2, 1, 1, 0, 0},                           // the script still runs
      {3, 2, 0, 0, 0},                           // record 0 idle: next state
      {4, 2, 1, 0, at::gfx_fill_plane_a_top},
      {5, 2, 2, 0, at::gfx_fill_plane_b_top},
      {6, 2, 3, 0, at::gfx_fill_plane_a_bottom},
      {7, 3, 0, 0, at::gfx_fill_plane_b_bottom},
      {8, 3, 1, 0, at::decomp_art_begin},        // set A: first of two pieces
      {9, 3, 2, 0, 0},                           // its last piece and the advance together
      {10, 3, 4, 0, 0},                          // set B: one piece, begun and done
      {11, 3, 6, 0, 0},                          // set C: already done, no decoding
      {12, 3, 7, 0, 0},
      {13, 3, 7, 0, 0},
      {14, 3, 8, 0, 0},                          // set D after three pieces
      {15, 3, 9, 0, at::decomp_art_to_ram_step},
      {16, 4, 0, 0, 0},                          // the RAM set ends the state
      {17, 5, 0, 0, at::actor_blockbuf_load_a},
      {18, 6, 0, 0, at::obj_clear_slot_a2},
      {19, 6, 1, 0, 0},
      {21, 7, 0, 0, 0},
      {22, 7, 1, 63, 0},                         // flash table: 64 on its first frame
      {85, 7, 1, 0, 0},
      {86, 8, 0, 0, 0},                          // the 65th frame ends it
      {87, 8, 1, 0, 0},
      {89, 9, 0, 0, 0},
      {120, 9, 0, 0, 0},                         // idle stays idle
  };
  // Number of frames run so far.
  int f = 0;
  for (const Step& s : table) {
    while (f < s.frame) {
      if (s.called && f + 1 == s.frame) {
        ASSERT_EQ(calls_to(s.called), 0) << "before frame " << s.frame;
      }
      frame();
      ++f;
    }
    SCOPED_TRACE(testing::Message() << "frame " << s.frame);
    EXPECT_EQ(slot_get(CTL, obj::state), uint32_t(s.state));
    EXPECT_EQ(slot_get(CTL, obj::substate), uint32_t(s.substate));
    EXPECT_EQ(slot_get(CTL, obj::timer), uint32_t(s.timer));
    if (s.called) {
      EXPECT_GE(calls_to(s.called), 1);
    }
  }
  EXPECT_EQ(ram16(ram::stage_id), 26u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0285}));
  EXPECT_EQ(calls_to(at::decomp_art_step), 7) << "frames 8 to 14";
  EXPECT_EQ(calls_to(at::decomp_art_to_ram_step), 2);
  // Collects A0 (the descriptor) of each art begin and A1 (the script) of each script start, in
  // call order.
  std::vector<uint32_t> begun, scripts;
  for (const StubCall& c : calls()) {
    if (c.address == at::decomp_art_begin) begun.push_back(c.cpu.a[0]);
    if (c.address == at::pal_start_script) scripts.push_back(c.cpu.a[1]);
    if (c.address == at::decomp_art_to_ram_step) {
      EXPECT_EQ(c.cpu.a[0], rom::PLANEBODY_ART_RAM);
    }
  }
  EXPECT_EQ(begun, (std::vector<uint32_t>{rom::PLANEBODY_ART_A, rom::PLANEBODY_ART_B,
                                          rom::PLANEBODY_ART_C, rom::PLANEBODY_ART_D}));
  EXPECT_EQ(scripts, (std::vector<uint32_t>{rom::PALETTE_FADE_SCRIPT, rom::PALETTE_FADE_SCRIPT,
                                            rom::PLANEBODY_FLASH_SCRIPT}));
  EXPECT_EQ(calls_to(at::actor_blockbuf_load_b), 1);
}

TEST_F(SetPieceControllerTest, PaletteTargetsRedThenWhiteAndTheFlashTableWritesLinesOneToThree) {
  // Any events value is cleared by the controller's init.
  SlotBuilder(CTL).type(298).field(obj::events, 0x1234);
  frame();
  EXPECT_EQ(slot_get(CTL, obj::events), 0u);
  EXPECT_EQ(ram16(ram::palette_target), 0x000Eu);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), UNTOUCHED) << i;
  for (int i = 16; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), 0x000Eu) << i;
  EXPECT_EQ(ram16(ram::palette_target + 0x80), UNTOUCHED) << "line 4 is not the red target's";

  slot_put(CTL, obj::state, 6);
  slot_put(CTL, obj::substate, 0);
  frame();
  EXPECT_EQ(ram16(ram::palette_target), 0x0100u);
  for (int line = 1; line < 4; ++line) {
    EXPECT_EQ(ram16(ram::palette_target + 32 * line), 0x000Eu) << "colour 0 kept, line " << line;
    for (int i = 1; i < 16; ++i) EXPECT_EQ(ram16(ram::palette_target + 32 * line + 2 * i), 0x0EEEu);
  }

  // The flash table: timer 64 down to 0 picks entries 0, 31, 30, ... 1, 0.
  slot_put(CTL, obj::state, 7);
  slot_put(CTL, obj::substate, 0);
  for (int timer = 64; timer >= 0; --timer) {
    // Cleared every frame, so bit 0 shows this frame marked the palette.
    ram_w8(ram::palette_dirty, 0);
    frame();
    SCOPED_TRACE(testing::Message() << "timer " << timer);
    ASSERT_EQ(ram8(ram::palette_dirty) & 1, 1);
    for (int line = 0; line < 4; ++line) {
      EXPECT_EQ(ram16(ram::palette_buffer + 32 * line), UNTOUCHED);
      for (int i = 1; i < 16; ++i)
        ASSERT_EQ(ram16(ram::palette_buffer + 32 * line + 2 * i), line ? flash_colour(timer) : UNTOUCHED);
    }
  }
  // After the 65 frames (timer 64 down to 0), the controller has moved on to state 8.
  EXPECT_EQ(slot_get(CTL, obj::state), 8u);
}

TEST_F(SetPieceControllerTest, BusyScriptRecordIsWaitedOutWithoutStartingAScript) {
  ram_w16(ram::palette_scripts, 2);  // another object's script
  slot_put(CTL, obj::state, 8);
  frame();
  frame();
  EXPECT_EQ(slot_get(CTL, obj::state), 8u);
  frame();
  EXPECT_EQ(slot_get(CTL, obj::state), 9u);
  // The one call met the busy record in frame 1 or 2; a call in frame 3 would have left the record
  // at 1 after frame() lowered it.
  EXPECT_EQ(calls_to(at::pal_start_script), 1);
  EXPECT_EQ(ram16(ram::palette_scripts), 0u) << "the busy call started nothing";
}

TEST_F(SetPieceControllerTest, SpawnReplacesWhateverTheFixedSlotsHeld) {
  SlotBuilder(BODY).type(77).pos(1234, 88);
  SlotBuilder(COMPANION).type(12).field(obj::state, 3);
  slot_put(CTL, obj::state, 5);
  frame();
  // The old object's x of 1234 is gone, so the slot is cleared before the new object is written,
  // not just retyped.
  EXPECT_EQ(slot_get(BODY, obj::type), 299u);
  EXPECT_EQ(slot_get(BODY, obj::x), 0u);
  EXPECT_EQ(slot_get(COMPANION, obj::type), 328u);
  EXPECT_EQ(slot_get(COMPANION, obj::state), 0u);
  EXPECT_EQ(slot_get(CTL, obj::state), 6u);
}

// Flash count in → palette copied to line 3 (index into the four palettes)
// or none, count out. The flash runs whatever the state (idle here).
TEST_F(SetPieceControllerTest, FlashStepCopiesThePaletteOfTheCountDownIndex) {
  struct Case { uint16_t count; int palette; uint16_t after; };
  // When non-zero, the count is lowered by one, and the palette taken is (count - 1) & 3: 5 gives
  // palette 0 and leaves 4, and 0x8001 gives palette 0 and leaves 0x8000; a count of 0 copies
  // nothing.
  const Case cases[] = {{0, -1, 0}, {1, 0, 0}, {2, 1, 1}, {4, 3, 3}, {5, 0, 4}, {0x8001, 0, 0x8000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count);
    // State 9 is the idle state, yet the flash still runs.
    SlotBuilder(CTL).type(298).field(obj::state, 9).field(planebody::flash_count, c.count);
    ram_w8(ram::palette_dirty, 0);
    ram_w16(ram::palette_line_3, UNTOUCHED);
    frame();
    EXPECT_EQ(slot_get(CTL, planebody::flash_count), c.after);
    if (c.palette < 0) {
      EXPECT_EQ(ram8(ram::palette_dirty), 0);
      EXPECT_EQ(ram16(ram::palette_line_3), UNTOUCHED);
      continue;
    }
    EXPECT_EQ(ram8(ram::palette_dirty), 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ram16(ram::palette_line_3 + 2 * i), 0x0200 * (c.palette + 1) + i);
    EXPECT_EQ(ram16(ram::palette_line_3 - 2), UNTOUCHED) << "line 2 untouched";
  }
  // Undisturbed, the index steps down by one a frame and ends on palette 0.
  SlotBuilder(CTL).type(298).field(obj::state, 9).field(planebody::flash_count, 6);
  std::vector<int> seen;
  for (int f = 0; f < 8; ++f) {
    ram_w16(ram::palette_line_3, UNTOUCHED);
    frame();
    // A frame with no copy leaves the marker in place and adds nothing to the list.
    if (ram16(ram::palette_line_3) != UNTOUCHED) seen.push_back(ram16(ram::palette_line_3) / 0x0200 - 1);
  }
  // A count of 6 gives six copies, palettes 1, 0, 3, 2, 1, 0; after that the count is 0 and frames
  // 7 and 8 copy nothing.
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 3, 2, 1, 0}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
