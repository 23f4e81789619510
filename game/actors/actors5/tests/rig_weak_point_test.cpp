// The rig's weak point (set-up, hits, flash, the collapsing sixth hit, the
// last puff) and the part handler's states, the break-up into debris above all.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
// Slot indexes. MIDDLE and LOWER follow RIG directly. The debris test needs slots 18 to 20 right
// after LOWER, so that MIDDLE to MIDDLE+4 are five neighbouring slots.
constexpr int RIG = 15, MIDDLE = 16, LOWER = 17, WEAK = 25;

// Every test starts from a rig of three slots that the handlers reach through RAM longs. weak()
// builds the weak point in slot WEAK for each case.
class RigTest : public FlyerFamilyTest {
 protected:
  void SetUp() override {
    FlyerFamilyTest::SetUp();
    // A slot's state indexes these tables from 0. Weak-point state 3 therefore runs the last puff
    // and state 4 the delete, and the part table serves part states 0 to 4.
    image().state_table(rom::WEAK_POINT_STATE_TABLE, {0x02490E, 0x02494C, 0x0249D6, at::actor_weak_point_last_puff,
                                                      at::actor_weak_point_delete});
    image().state_table(rom::PART_STATE_TABLE, {0x0245BE, 0x0245DC, 0x0245DE, 0x02460C, 0x0246CE});
    // Each debris table has five entries, one per piece. The frames run 31 to 35 and the x
    // velocities -2.0 to +2.0, with whole pixels in the high word. The y words become the high
    // words -6 to -2.
    image().words(rom::PART_DEBRIS_FRAMES, {31, 32, 33, 34, 35});
    image().longs(rom::PART_DEBRIS_X_VELS, {0xFFFE0000, 0xFFFF0000, 0, 0x10000, 0x20000});
    image().words(rom::PART_DEBRIS_Y_VELS, {0xFFFA, 0xFFFB, 0xFFFC, 0xFFFD, 0xFFFE});
    ram_w32(ram::power_on_timer, 0xFF000000u | slot::address(RIG));           // the rig's slot list
    // The collapse rewrites MIDDLE and LOWER, which are named by these two longs in the same
    // $FF-topped form as the rig's.
    ram_w32(ram::set_piece_draw_index, 0xFF000000u | slot::address(MIDDLE));
    ram_w32(ram::set_piece_phase_marks, 0xFF000000u | slot::address(LOWER));
    reset_rig();
  }
  // These idle values (rig state 4, parts in state 1, middle frame 122) are what the hit cases
  // expect when nothing collapses. Each case rebuilds them, because the collapse case changes
  // them.
  void reset_rig() {
    SlotBuilder(RIG).type(60).state(4);
    SlotBuilder(MIDDLE).type(68).state(1).frame(122);
    SlotBuilder(LOWER).type(69).state(1).pos(300, 200);
  }
  // A negative hp stands for a hit waiting to be taken, so the damage word gets $FFF0 with it. The
  // timer holds the hits left, so 5 lets the sixth hit collapse the rig.
  void weak(uint16_t state, int16_t hp, uint16_t lives) {
    SlotBuilder(WEAK).type(70).state(state).hp(hp).field(obj::damage, hp < 0 ? 0xFFF0 : 0).timer(lives).flags(0xD0);
  }
};

TEST_F(RigTest, WeakPointSetUp) {
  // Set-up from state 0 must clear the leftover hp 40 and damage $FFFF. The flags keep bit 0 and
  // gain $D0, giving $D1.
  SlotBuilder(WEAK).type(70).hp(40).field(obj::damage, 0xFFFF).flags(0x01);
  run_handler(at::actor_weak_point_handler, WEAK);
  EXPECT_EQ(flags(WEAK), 0xD1);
  EXPECT_EQ(slot_get(WEAK, obj::hp), 0u);
  EXPECT_EQ(slot_get(WEAK, obj::damage), 0u);
  EXPECT_EQ(slot_get(WEAK, obj::box_w), 16u);
  EXPECT_EQ(slot_get(WEAK, obj::box_h), 24u);
  EXPECT_EQ(slot_get(WEAK, obj::contact_damage), 16u);
  EXPECT_EQ(slot_get(WEAK, obj::timer), 5u);
  EXPECT_EQ(slot_get(WEAK, obj::hidden), 1u);
  EXPECT_EQ(slot_get(WEAK, obj::state), 1u);
}

TEST_F(RigTest, WeakPointHitsFlashUntilTheSixthCollapses) {
  // state_after is 1 for idle, 2 for flashing and 3 for the collapse. lives_after is the timer
  // afterwards: a hit with the timer at 0 takes it to $FFFF.
  struct Case {
    const char* name;
    int16_t hp;
    uint16_t lives;
    uint16_t state_after, lives_after;
    S sounds;
  } cases[] = {
      {"no hit", 0, 5, 1, 5, {}},
      {"first hit", -1, 5, 2, 4, {0x0217}},
      {"the fifth leaves 0 and still flashes", -16, 1, 2, 0, {0x0217}},
      {"the sixth collapses", -1, 0, 3, 0xFFFF, {0x0217, 0x0470}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_rig();
    services().sounds.clear();
    weak(1, c.hp, c.lives);
    call_on(at::actor_weak_point_handler, WEAK);
    EXPECT_EQ(slot_get(WEAK, obj::state), c.state_after);
    EXPECT_EQ(slot_get(WEAK, obj::timer), c.lives_after);
    EXPECT_EQ(services().sounds, c.sounds);
    const bool flash = c.state_after == 2, collapse = c.state_after == 3;
    EXPECT_EQ(slot_get(WEAK, weak_point::flash), flash ? 64u : 0u);
    EXPECT_EQ(slot_get(RIG, obj::state), collapse ? 10u : 4u);
    // On the collapse the rig and middle part get piece counts of 160, the lower part and the weak
    // point 288, and the weak point's flags drop to 0.
    EXPECT_EQ(slot_get(RIG, blast::piece_count), collapse ? 160u : 0u);
    EXPECT_EQ(slot_get(MIDDLE, obj::state), collapse ? 2u : 1u);
    EXPECT_EQ(slot_get(MIDDLE, obj::frame), collapse ? 123u : 122u);
    EXPECT_EQ(slot_get(MIDDLE, blast::piece_count), collapse ? 160u : 0u);
    EXPECT_EQ(slot_get(LOWER, obj::state), collapse ? 2u : 1u);
    EXPECT_EQ(slot_get(LOWER, blast::piece_count), collapse ? 288u : 0u);
    EXPECT_EQ(slot_get(WEAK, blast::piece_count), collapse ? 288u : 0u);
    EXPECT_EQ(flags(WEAK), collapse ? 0x00 : 0xD0);
    // A1 is left on the rig after a collapse and on the weak point otherwise.
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(collapse ? RIG : WEAK));
  }
}

TEST_F(RigTest, FlashAlternatesThePaletteAndForgetsHitsWhenItEnds) {
  // While flashing, the middle part's palette override is $80 on even frame counters and 0 on odd
  // ones in these cases. Flash 1 still flashes; only a flash already at 0 ends it. The end
  // restores middle frame 122, clears hp and damage, and sets bit $40 again (0x90 to 0xD0).
  struct Case {
    uint8_t flash;
    uint16_t counter;
    uint8_t palette;
    uint16_t frame, state;
  } cases[] = {{64, 0, 0x80, 123, 2}, {64, 1, 0x00, 123, 2}, {1, 2, 0x80, 123, 2}, {0, 2, 0x00, 122, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.flash) << " on " << c.counter);
    weak(2, -30, 3);
    slot_put(WEAK, weak_point::flash, c.flash);
    slot_put(WEAK, obj::flags, 0x90);
    slot_put(MIDDLE, obj::palette_override, 0x80);
    frame(c.counter);
    run_handler(at::actor_weak_point_handler, WEAK);
    EXPECT_EQ(slot_get(MIDDLE, obj::palette_override), c.palette);
    EXPECT_EQ(slot_get(MIDDLE, obj::frame), c.frame);
    EXPECT_EQ(slot_get(WEAK, obj::state), c.state);
    const bool ended = c.state == 1;
    EXPECT_EQ(slot_get_signed(WEAK, obj::hp), ended ? 0 : -30);
    EXPECT_EQ(slot_get(WEAK, obj::damage), ended ? 0u : 0xFFF0u);
    EXPECT_EQ(flags(WEAK), ended ? 0xD0 : 0x90);
  }
  // From a hit, the weak point is vulnerable again on the 65th frame.
  weak(2, -30, 3);
  slot_put(WEAK, weak_point::flash, 64);
  int frames = 0;
  // The 100-frame cap ends the loop if the state never leaves 2.
  while (slot_get(WEAK, obj::state) == 2 && frames < 100) {
    run_handler(at::actor_weak_point_handler, WEAK);
    ++frames;
  }
  EXPECT_EQ(frames, 65);
}

TEST_F(RigTest, LastPuffOnlyWhenTheCountLandsOnZero) {
  // A count of 1 emits one puff and keeps the slot. The puff's D0 is the frame counter's low two
  // bits, so counter 2 gives 2. Counts 5 and 0 free the slot with no puff.
  struct Case {
    uint16_t count, counter;
    bool emit, freed;
  } cases[] = {{1, 0, true, false}, {1, 2, true, false}, {5, 0, false, true}, {0, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " on " << c.counter);
    puff_d0.clear();
    SlotBuilder(WEAK).type(70).state(3).substate(c.count);
    frame(c.counter);
    const HandlerRun r = run_handler(at::actor_weak_point_handler, WEAK);
    EXPECT_EQ(r.freed, c.freed);
    EXPECT_EQ(puff_d0, c.emit ? S{static_cast<uint16_t>(c.counter & 3)} : S{});
  }
  // The table's last state frees the slot at once, whatever the count.
  puff_d0.clear();
  // cleared_slots records addresses without the $FF top byte.
  services().cleared_slots.clear();
  SlotBuilder(WEAK).type(70).state(4).substate(1);
  const HandlerRun r = run_handler(at::actor_weak_point_handler, WEAK);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(WEAK)});
  EXPECT_TRUE(puff_d0.empty());
}

TEST_F(RigTest, PartSetUpIdleCountdownAndHide) {
  // Part set-up from state 0 adds $10 to the flags (0x01 to 0x11) and moves to state 1.
  SlotBuilder(LOWER).type(69).state(0).flags(0x01);
  run_handler(at::actor_part_handler, LOWER);
  EXPECT_EQ(flags(LOWER), 0x11);
  EXPECT_EQ(slot_get(LOWER, obj::box_w), 32u);
  EXPECT_EQ(slot_get(LOWER, obj::box_h), 64u);
  EXPECT_EQ(slot_get(LOWER, obj::contact_damage), 16u);
  EXPECT_EQ(slot_get(LOWER, obj::state), 1u);
  const RamSnapshot before = ram_snapshot();
  // With the manager's movement off, five frames in state 1 change nothing but stack bytes.
  run_handler(at::actor_part_handler, LOWER, 5, ManagerRegs{.move = false});
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty()) << "idle";

  // In state 2 only type 67 changes its frame, and the frame counter picks it: 4 gives 123, 3
  // gives 122. Type 68 keeps frame 50. Every case clears flag bit $10 and y_vel and makes one
  // call, to the countdown emitter.
  struct Case {
    uint16_t type, counter, frame;
  } cases[] = {{67, 4, 123}, {67, 3, 122}, {68, 4, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " on " << c.counter);
    clear_calls();
    SlotBuilder(MIDDLE).type(c.type).state(2).frame(50).flags(0x11).y_vel(0x12345);
    frame(c.counter);
    run_handler(at::actor_part_handler, MIDDLE, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(MIDDLE, obj::frame), c.frame);
    EXPECT_EQ(flags(MIDDLE), 0x01);
    EXPECT_EQ(slot_get(MIDDLE, obj::y_vel), 0u);
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::actor_countdown_emit});
  }
  // State 4, run on the middle part, sets the lower part's hidden byte, not its own.
  SlotBuilder(MIDDLE).type(68).state(4);
  run_handler(at::actor_part_handler, MIDDLE);
  EXPECT_EQ(slot_get(LOWER, obj::hidden), 1u);
}

TEST_F(RigTest, FlyingPartBreaksUpUpward) {
  // State 3 replaces only y_vel's high word with -4, so $00001234 becomes $FFFC1234.
  SlotBuilder(MIDDLE).type(67).state(3).frame(122).y_vel(0x00001234);
  run_handler(at::actor_part_handler, MIDDLE, 1, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(MIDDLE, obj::y_vel), 0xFFFC1234u);
  EXPECT_EQ(slot_get(MIDDLE, obj::frame), 123u);
  EXPECT_EQ(slot_get(MIDDLE, obj::state), 4u);
}

// The lower part runs the break-up: the middle part, already showing the hit
// frame, is reused in place; the lower part itself and the three slots after
// it are cleared and placed where the lower part stood.
TEST_F(RigTest, OtherPartsBreakUpIntoFiveDebris) {
  SlotBuilder(MIDDLE).type(67).state(5).frame(123).x(500).y(90).y_vel(0x00001234).hp(77);
  SlotBuilder(LOWER).type(69).state(3).frame(5).pos(300, 200).hp(9);
  // Slots 18 to 20 start with other values, so the checks below show that the break-up cleared
  // them.
  for (int n = 18; n <= 20; ++n) SlotBuilder(n).type(12).state(2).frame(7).hp(3).field(obj::hidden, 1);
  call_on(at::actor_part_handler, LOWER);
  EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(LOWER));
  EXPECT_EQ(services().cleared_slots,
            (std::vector<uint32_t>{slot::address(17), slot::address(18), slot::address(19), slot::address(20)}));
  // These are the debris table's x velocities, one per slot from MIDDLE on.
  const int32_t x_vels[] = {-0x20000, -0x10000, 0, 0x10000, 0x20000};
  for (int i = 0; i < 5; ++i) {
    const int n = MIDDLE + i;
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_get(n, obj::type), 71u);
    EXPECT_EQ(slot_get(n, obj::substate), 48u);
    EXPECT_EQ(slot_get(n, obj::state), 0u);
    EXPECT_EQ(slot_get(n, obj::frame), 31u + i);
    EXPECT_EQ(slot_get_signed(n, obj::x_vel), x_vels[i]);
    EXPECT_EQ(slot_get(n, obj::y_vel) >> 16, 0xFFFAu + i);
    EXPECT_EQ(slot_get(n, obj::hidden), 0u);
    EXPECT_EQ(slot_get(n, obj::priority), 0xFFu);
    EXPECT_EQ(flags(n), 0x04);
    // Slot 16 keeps its place (500, 90) and hp 77. The four cleared slots take the lower part's
    // position (300, 200) and hp 0.
    EXPECT_EQ(slot_x(n), i == 0 ? 500 : 300);
    EXPECT_EQ(slot_y(n), i == 0 ? 90 : 200);
    EXPECT_EQ(slot_get(n, obj::hp), i == 0 ? 77u : 0u);
  }
  EXPECT_EQ(slot_get(MIDDLE, obj::y_vel) & 0xFFFF, 0x1234u) << "the reused slot keeps its fraction";
}

}  // namespace VXM_TEST_FILE
}  // namespace
