// Short-lived effects: the init routines' writes, the eight-run life of
// types 8 and 11, and the falling sparkle's set-up and fall.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// With slot clears recorded, a freed slot's address appears in services().cleared_slots.
class EffectsTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    use(SVC_SLOT_CLEARS);
  }
};

// Every field of slot 50 is set beforehand, so the checks below can tell the fields the init
// writes from the ones it leaves. Flags are zeroed and then get only bit 0, and the priority is
// copied from the player's byte (0x80).
TEST_F(EffectsTest, InitRoutinesWriteTheirFieldsAndLeaveTheRest) {
  struct Case { uint32_t entry; uint16_t type; uint32_t script; } cases[] = {
      {at::actor_init_type8, 8, rom::EFFECT_TYPE8_ANIMATION},
      {at::actor_init_type11, 11, rom::EFFECT_TYPE11_ANIMATION},
  };
  for (const Case& c : cases) {
    SlotBuilder s(50);
    s.type(99).state(4).substate(7).pos(12, 34).vel(0x10000, -0x10000).frame(5).flags(0xF2).timer(9)
        .box(6, 7).anim_script(0x123456).field(obj::anim_timer, 3).field(obj::anim_delay, 4)
        .field(obj::events, 0x30).field(obj::hidden, 1);
    ram_w8(ram::player_priority, 0x80);
    // A2 names the slot to initialise; A2 and D0 must come back unchanged.
    tr_a(2) = s.reg();
    tr_d(0) = 0x11112222;
    call(c.entry);
    EXPECT_EQ(s.get(obj::type), c.type);
    EXPECT_EQ(s.get(obj::state), 0u);
    EXPECT_EQ(s.get(obj::events), 0u);
    EXPECT_EQ(s.get(obj::flags), 1u) << "flags cleared, then bit 0 alone";
    EXPECT_EQ(s.get(obj::timer), 0u);
    EXPECT_EQ(s.get(obj::priority), 0x80u);
    EXPECT_EQ(s.get(obj::anim_script), c.script);
    EXPECT_EQ(s.get(obj::anim_timer), 0u);
    EXPECT_EQ(s.get(obj::anim_delay), 0u);
    EXPECT_EQ(s.get(obj::x_vel), 0u);
    EXPECT_EQ(s.get(obj::y_vel), 0u);
    // Untouched: position, substate, frame, box, hidden; and the registers.
    EXPECT_EQ(slot_x(50), 12);
    EXPECT_EQ(slot_y(50), 34);
    EXPECT_EQ(s.get(obj::substate), 7u);
    EXPECT_EQ(s.get(obj::frame), 5u);
    EXPECT_EQ(s.get(obj::box_w), 6u);
    EXPECT_EQ(s.get(obj::hidden), 1u);
    EXPECT_EQ(tr_a(2), s.reg());
    EXPECT_EQ(tr_d(0), 0x11112222u);
  }
}

TEST_F(EffectsTest, ExpiryFreesTheSlotOnTheRunThatReachesEight) {
  // Timer at creation -> runs until the slot is freed (signed compare).
  struct Case { int16_t timer; int runs; } cases[] = {{0, 8}, {6, 2}, {7, 1}, {100, 1}, {-3, 11}};
  for (uint32_t handler : {at::actor_effect_expire_a, at::actor_effect_expire_b}) {
    for (const Case& c : cases) {
      SlotBuilder(50).type(8).flags(1).vel(0x30000, -0x8000).timer(static_cast<uint16_t>(c.timer));
      // Forty is only a cap on the runs; every case is freed well before it.
      HandlerRun r = run_handler(handler, 50, 40);
      EXPECT_TRUE(r.freed);
      EXPECT_EQ(r.frames, c.runs) << "timer " << c.timer;
    }
  }
}

// Seven runs leave the timer at 7, with the slot kept. Flags bit 0 lets the manager move it 3
// pixels a run (100 + 21 = 121), and y drops 7 * 0x8000.
TEST_F(EffectsTest, ExpiryBeforeTheEighthRunKeepsTheObjectMoving) {
  SlotBuilder(50).type(8).flags(1).pos(100, 50).vel(0x30000, -0x8000);
  HandlerRun r = run_handler(at::actor_effect_expire_a, 50, 7);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(50, obj::timer), 7u);
  EXPECT_EQ(slot_x(50), 121) << "moved by the manager only";
  EXPECT_EQ(slot_get(50, obj::y), static_cast<uint32_t>((50 << 16) - 7 * 0x8000));
}

// The first run sets state 1, flags 1, priority 0xFF and the animation. Each of the 16 runs lowers
// the timer and adds 0x4000 to y_vel; run 3, for example, grows y by 0x8000 + 0xC000. The 17th run
// frees the slot through the clear service.
TEST_F(EffectsTest, FallingSparkleSetsUpFallsSixteenRunsAndFreesOnTheSeventeenth) {
  SlotBuilder s(55);
  s.type(10).pos(40, 100).field(obj::events, 0x55).flags(0xF0);
  // Run n (1..16): timer 16 - n, y_vel 0.25 n, y grown by 0.25 (n - 1) + 0.25 n.
  int32_t y = 100 << 16;
  for (int n = 1; n <= 16; ++n) {
    HandlerRun r = run_handler(at::actor_falling_sparkle, 55);
    ASSERT_FALSE(r.freed) << n;
    y += 0x4000 * (n - 1) + 0x4000 * n;
    EXPECT_EQ(s.get(obj::timer), static_cast<uint32_t>(16 - n)) << n;
    EXPECT_EQ(s.get(obj::y_vel), static_cast<uint32_t>(0x4000 * n)) << n;
    EXPECT_EQ(s.get(obj::y), static_cast<uint32_t>(y)) << n;
    EXPECT_EQ(tr_d(0), static_cast<uint32_t>(0x4000 * n)) << "D0 keeps the new y velocity";
  }
  EXPECT_EQ(s.get(obj::state), 1u);
  EXPECT_EQ(s.get(obj::flags), 1u);
  EXPECT_EQ(s.get(obj::priority), 0xFFu);
  EXPECT_EQ(s.get(obj::anim_script), rom::FALLING_SPARKLE_ANIMATION);
  EXPECT_EQ(slot_x(55), 40);
  HandlerRun last = run_handler(at::actor_falling_sparkle, 55);
  EXPECT_TRUE(last.freed);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(55)}));
}

// A nonzero state skips the set-up. Timer 0 frees the slot in the first run. Timer 5 ends at 4,
// y_vel grows by 0x4000 and y moves by the new velocity alone, since flags 0 keep the manager from
// moving it; the priority is left at 0.
TEST_F(EffectsTest, FallingSparkleInARunningStateSkipsItsSetUp) {
  SlotBuilder s(55);
  s.type(10).state(1).pos(40, 100).timer(0).y_vel(0x20000).flags(0);
  HandlerRun r = run_handler(at::actor_falling_sparkle, 55);
  EXPECT_TRUE(r.freed) << "timer 0 goes negative at once";
  SlotBuilder t(56);
  t.type(10).state(3).pos(40, 100).timer(5).y_vel(0x20000).flags(0);
  run_handler(at::actor_falling_sparkle, 56);
  EXPECT_EQ(t.get(obj::timer), 4u);
  EXPECT_EQ(t.get(obj::y_vel), 0x24000u);
  EXPECT_EQ(t.get(obj::y), static_cast<uint32_t>((100 << 16) + 0x24000)) << "not moved by the manager: flags 0";
  EXPECT_EQ(t.get(obj::priority), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
