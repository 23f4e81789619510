// The rising, slanted and scattered blasts.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int BLAST = 40;

class HurtingBlastsTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    // The cartridge's code at $015E64 (inside the rising blast): upward
    // speed 16, then on into the set-up.
    stub(at::actor_rising_blast_launch, [] {
      // 0xFFF00000 is -16.0 in 16.16 fixed point, written into the slot at A1.
      ram_w32(g_machine.cpu.a[1] + obj::y_vel, 0xFFF00000);
      dispatch_tail_call(at::actor_blast_init);
    });
    // Needed for a blast's last frame to free its slot.
    use(SVC_SLOT_CLEARS);
  }
  // The set-up's fields, common to all three.
  static void expect_set_up(uint32_t script) {
    EXPECT_EQ(slot_get(BLAST, obj::state), 1u);
    EXPECT_EQ(slot_get(BLAST, obj::events), 0u);
    EXPECT_EQ(slot_get(BLAST, obj::flags), 0x11u) << "moves and hurts, never culled";
    EXPECT_EQ(slot_get(BLAST, obj::box_w), 16u);
    EXPECT_EQ(slot_get(BLAST, obj::box_h), 32u);
    EXPECT_EQ(slot_get(BLAST, obj::timer), 0u);
    EXPECT_EQ(slot_get(BLAST, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(BLAST, obj::anim_script), script);
    EXPECT_EQ(slot_get(BLAST, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(BLAST, obj::anim_delay), 0u);
  }
  // The next frame is the blast's last: it frees its own slot.
  void expect_freed_on_next_frame(uint32_t handler) {
    // Five frames are asked for; a count of 1 shows the run stops once the slot is freed.
    HandlerRun last = run_handler(handler, BLAST, 5);
    EXPECT_EQ(last.frames, 1);
    EXPECT_TRUE(last.freed);
  }
  static void blast_slot() {
    // Every field the set-up writes starts nonzero, so each one the set-up skips shows up. The
    // skipped-set-up test relies on these values.
    SlotBuilder(BLAST).type(90).pos(300, 400).vel(0x12345, 0x6789).flags(0xE6).field(obj::events, 0x30)
        .timer(55).field(obj::anim_timer, 4).field(obj::anim_delay, 2);
  }
};

// y_vel starts at -16.0 and drops by 0.5 each frame: -0x100000 - 13 * 0x8000 = -0x168000, which is
// -22.5.
TEST_F(HurtingBlastsTest, RisingBlastSpeedsUpFor13FramesAndEndsOnThe14th) {
  blast_slot();
  run_handler(at::actor_rising_blast, BLAST);
  expect_set_up(rom::BLAST_ANIMATION);
  EXPECT_EQ(slot_get(BLAST, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(BLAST, obj::y_vel), 0xFFF00000u);
  EXPECT_EQ(run_handler(at::actor_rising_blast, BLAST, 13).freed, false);
  EXPECT_EQ(slot_get(BLAST, obj::timer), 13u);
  EXPECT_EQ(slot_get(BLAST, obj::y_vel), static_cast<uint32_t>(-0x168000)) << "-22.5";
  expect_freed_on_next_frame(at::actor_rising_blast);
}

TEST_F(HurtingBlastsTest, SlantedBlastStopsHurtingAfterSevenFramesAndEndsOnThe14th) {
  blast_slot();
  run_handler(at::actor_slanted_blast, BLAST);
  expect_set_up(rom::BLAST_ANIMATION);
  EXPECT_EQ(slot_get(BLAST, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(BLAST, obj::y_vel), 0u);
  // Timer after the frame -> state and whether it still hurts.
  struct Step { uint16_t timer, state; bool hurts; } steps[] = {
      {1, 1, true}, {6, 1, true}, {7, 2, false}, {8, 2, false}, {13, 2, false}};
  uint16_t timer = 0;
  for (const Step& s : steps) {
    // Runs only the frames between the previous step and this one.
    run_handler(at::actor_slanted_blast, BLAST, s.timer - timer);
    timer = s.timer;
    EXPECT_EQ(slot_get(BLAST, obj::timer), s.timer);
    EXPECT_EQ(slot_get(BLAST, obj::state), s.state) << s.timer;
    EXPECT_EQ((slot_get(BLAST, obj::flags) & 0x10) != 0, s.hurts) << s.timer;
    // Both speeds grow linearly with the timer, x by -1.0 and y by -0.5 per frame, from the zero
    // the set-up leaves.
    EXPECT_EQ(slot_get_signed(BLAST, obj::x_vel), -0x10000 * s.timer);
    EXPECT_EQ(slot_get_signed(BLAST, obj::y_vel), -0x8000 * s.timer);
  }
  EXPECT_EQ(slot_get_signed(BLAST, obj::x_vel), -0xD0000) << "-13.0";
  EXPECT_EQ(slot_get_signed(BLAST, obj::y_vel), -0x68000) << "-6.5";
  expect_freed_on_next_frame(at::actor_slanted_blast);
}

TEST_F(HurtingBlastsTest, ScatterBlastTakesBothVelocitiesFromOneRandomValue) {
  struct Case { uint16_t random; int32_t x_vel, y_vel; } cases[] = {
      {0x8000, -0x40000, 0}, {0x7C00, 0x38000, -0x78000}, {0x0000, 0, 0},
      {0xF000, -0x8000, -0x60000}, {0x0400, 0, -0x8000}, {0x03FF, 0, 0}};
  for (const Case& c : cases) {
    clear_calls();
    blast_slot();
    ram_w16(ram::random_value, c.random);
    run_handler(at::actor_scatter_blast, BLAST);
    // The scatter blast goes through the rising blast's launch once. The expected speeds show that
    // its own values then replace the -16.0.
    EXPECT_EQ(calls_to(at::actor_rising_blast_launch), 1);
    expect_set_up(rom::SCATTER_BLAST_ANIMATION);
    EXPECT_EQ(slot_get_signed(BLAST, obj::x_vel), c.x_vel) << std::hex << c.random;
    EXPECT_EQ(slot_get_signed(BLAST, obj::y_vel), c.y_vel) << std::hex << c.random;
  }
}

TEST_F(HurtingBlastsTest, ScatterBlastFallsFor31FramesAndEndsOnThe32nd) {
  blast_slot();
  ram_w16(ram::random_value, 0x7C00);
  run_handler(at::actor_scatter_blast, BLAST);
  EXPECT_FALSE(run_handler(at::actor_scatter_blast, BLAST, 31).freed);
  EXPECT_EQ(slot_get(BLAST, obj::timer), 31u);
  // Each frame adds 0.25: -0x78000 + 31 * 0x4000 = 0x4000.
  EXPECT_EQ(slot_get_signed(BLAST, obj::y_vel), -0x78000 + 31 * 0x4000);
  expect_freed_on_next_frame(at::actor_scatter_blast);
}

TEST_F(HurtingBlastsTest, EnteredPastStateZeroTheSetUpIsSkipped) {
  struct Case { uint32_t handler; int32_t y_vel_after; } cases[] = {
      {at::actor_rising_blast, 0x6789 - 0x8000}, {at::actor_scatter_blast, 0x6789 + 0x4000}};
  for (const Case& c : cases) {
    blast_slot();
    // State 3 keeps every other field from `blast_slot`, so the set-up has to be skipped for them
    // to survive.
    SlotBuilder(BLAST, SlotBuilder::keep).state(3).timer(0);
    run_handler(c.handler, BLAST, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(BLAST, obj::flags), 0xE6u);
    EXPECT_EQ(slot_get(BLAST, obj::x_vel), 0x12345u);
    // One frame's change only: -0.5 for the rising blast, +0.25 for the scatter blast.
    EXPECT_EQ(slot_get_signed(BLAST, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get(BLAST, obj::timer), 1u);
  }
  // Past state 0 the launch is never reached.
  EXPECT_EQ(calls_to(at::actor_rising_blast_launch), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
