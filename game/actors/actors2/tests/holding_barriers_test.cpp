// The barriers that hold the player back and the floor switch: set-ups,
// the exact push boundaries, the breakable barrier's destruction and burst,
// the opening barrier's table-driven states and vanish, and the switch's
// press condition with what it writes.
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

// Slot the barrier or switch is built in for every test here.
constexpr int BARRIER = 12;
// Burst pieces land here first, then one slot lower on each following frame.
constexpr int BURST_TOP = 63;  // $FFDF80
constexpr uint32_t LAYOUT = ram::stage_block_defs;  // the test's layout sits in the block-definition area
// The four bytes starting at HOLE are what a pressed switch clears; the test guards one byte on
// either side.
constexpr uint32_t HOLE = LAYOUT + 2981;

class HoldingBarriersTest : public GameTest {
 protected:
  // The opening barrier's four state routines go in table order: state 1 blocks, 2 opens and 3
  // vanishes, as the tests below drive them.
  void SetUp() override {
    GameTest::SetUp();
    image().state_table(rom::OPENING_BARRIER_STATES,
                        {at::act_opening_barrier_init, at::act_opening_barrier_block, at::act_opening_barrier_open,
                         at::act_opening_barrier_vanish});
    // Each game address is bound to its routine, so run() executes these implementations.
    routines({{at::act_breakable_barrier, act_breakable_barrier},
              {at::act_opening_barrier, act_opening_barrier},
              {at::act_opening_barrier_init, act_opening_barrier_init},
              {at::act_opening_barrier_block, act_opening_barrier_block},
              {at::act_opening_barrier_open, act_opening_barrier_open},
              {at::act_opening_barrier_vanish, act_opening_barrier_vanish},
              {at::act_floor_switch, act_floor_switch}});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    // Stubbed so count() can tally the flash calls.
    stub(at::obj_set_flash_phase);
    // The touch test answers `touching` (carry clear = overlap).
    stub(at::obj_touch_player_box, [this] {
      CpuBlock& c = g_machine.cpu;
      c.sr = static_cast<uint16_t>(touching ? c.sr & ~SR_C : c.sr | SR_C);
    });
    install();
    // The player's velocities are nonzero, so a push shows as x velocity cleared while y velocity
    // stays.
    SlotBuilder(slot::PLAYER).type(1).pos(100, 2400).vel(0x30000, 0x10000);
  }
  // Runs n frames on BARRIER with the manager's move step off, so positions change only through
  // the handlers' own writes.
  HandlerRun run(uint32_t handler, int n = 1) { return run_handler(handler, BARRIER, n, ManagerRegs{.move = false}); }
  int count(uint32_t address) const {
    int n = 0;
    for (const StubCall& c : calls()) n += c.address == address;
    return n;
  }
  // Answer the touch stub gives; tests set it before running.
  bool touching = false;
};

TEST_F(HoldingBarriersTest, BreakableBarrierSetsUpAtItsFixedPlaceAndHoldsThePlayerLeft) {
  // The set-up keeps only the fractions of these positions and places the barrier at x 224, y
  // 2496.
  SlotBuilder(BARRIER).type(40).field(obj::x, 0x00101234).field(obj::y, 0x00205678).hp(3);
  SlotBuilder(slot::PLAYER, SlotBuilder::keep).x(400);
  run(at::act_breakable_barrier);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 1u);
  EXPECT_EQ(slot_get(BARRIER, obj::events), 0u);
  EXPECT_EQ(slot_get(BARRIER, obj::flags), 0x40u);
  EXPECT_EQ(slot_get(BARRIER, obj::box_w), 16u);
  EXPECT_EQ(slot_get(BARRIER, obj::box_h), 64u);
  EXPECT_EQ(slot_get(BARRIER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(BARRIER, obj::anim_script), rom::BREAKABLE_BARRIER_ANIM);
  EXPECT_EQ(slot_get(BARRIER, obj::x), 224u << 16 | 0x1234);
  EXPECT_EQ(slot_get(BARRIER, obj::y), 2496u << 16 | 0x5678);
  // The player is moved to the barrier's x less 32 pixels, fraction included, and loses x
  // velocity.
  EXPECT_EQ(ram32(ram::player_x), (224u - 32) << 16 | 0x1234) << "held back in the set-up frame";
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
}

TEST_F(HoldingBarriersTest, BarrierPushesStartAtTheirExactDistances) {
  struct Case {
    const char* what;
    uint32_t handler;
    uint16_t state;
    int player_x;
    bool pushed;
    uint32_t player_x_after;
  } cases[] = {
      {"breakable: 32 left", at::act_breakable_barrier, 1, 968, false, 0},
      {"breakable: 31 left", at::act_breakable_barrier, 1, 969, true, 968u << 16 | 0x8000},
      {"breakable: far right", at::act_breakable_barrier, 1, 3000, true, 968u << 16 | 0x8000},
      {"opening: 16 right", at::act_opening_barrier, 1, 1016, false, 0},
      {"opening: 15 right", at::act_opening_barrier, 1, 1015, true, 1032u << 16 | 0x8000},
      {"opening: far left", at::act_opening_barrier, 1, 10, true, 1032u << 16 | 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Barrier at x 1000.5 with player fractions of .25: for the breakable barrier, 968.25 is left
    // alone while 969.25 is pulled back to 968.5, exactly 32 left of the barrier.
    SlotBuilder(BARRIER).type(40).state(c.state).x_fx(1000u << 16 | 0x8000).y(2496).hp(3).timer(50);
    SlotBuilder(slot::PLAYER, SlotBuilder::keep).x_fx(static_cast<uint32_t>(c.player_x) << 16 | 0x4000)
        .vel(0x30000, 0x10000);
    run(c.handler);
    // Opening barrier: 1016.25 is left alone, while 1015.25 and anything further left go to
    // 1032.5, 32 right of the barrier.
    EXPECT_EQ(ram32(ram::player_x), c.pushed ? c.player_x_after : static_cast<uint32_t>(c.player_x) << 16 | 0x4000);
    EXPECT_EQ(ram32(ram::player_x_vel), c.pushed ? 0u : 0x30000u);
    EXPECT_EQ(ram32(ram::player_y_vel), 0x10000u);
    // Pushing never changes the state.
    EXPECT_EQ(slot_get(BARRIER, obj::state), c.state);
  }
}

TEST_F(HoldingBarriersTest, BreakableBarrierStruckDownBurstsFor16FramesAndGoes) {
  // Hit points of -1 mean struck down. This frame zeroes them and the flags, sets state 3 with 16
  // burst frames and plays $0473.
  SlotBuilder(BARRIER).type(40).state(1).pos(224, 2496).hp(-1).flags(0x40);
  SlotBuilder(slot::PLAYER, SlotBuilder::keep).x(500);
  run(at::act_breakable_barrier);
  EXPECT_EQ(slot_get(BARRIER, obj::hp), 0u);
  EXPECT_EQ(slot_get(BARRIER, obj::flags), 0u);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 3u);
  EXPECT_EQ(slot_get(BARRIER, obj::timer), 16u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
  EXPECT_EQ(slot_x(slot::PLAYER), 500) << "no hold in the frame of destruction";
  // Each burst frame blinks and throws one type 288 up and right of it.
  services().random = {0xFFFF, 0x0000, 0x0B21};
  // Clears the log so calls()[0] is this frame's first stub call.
  clear_calls();
  run(at::act_breakable_barrier);
  // The hidden byte alternates between $FF and 0 on successive burst frames.
  EXPECT_EQ(slot_get(BARRIER, obj::hidden), 0xFFu);
  EXPECT_EQ(slot_get(BURST_TOP, obj::type), 288u);
  EXPECT_EQ(slot_x(BURST_TOP), 224 + 31);
  EXPECT_EQ(slot_y(BURST_TOP), 2496 - 127);
  EXPECT_EQ(slot_get(BURST_TOP, obj::state), 0u);
  // Each search runs downward from BURST_TOP, which is why successive pieces fill 63, 62, 61 and
  // on.
  const StubCall& search = calls()[0];
  EXPECT_EQ(search.address, at::obj_find_free_slot_down);
  EXPECT_EQ(search.cpu.d[0] & 0xFFFF, 30u);
  EXPECT_EQ(search.cpu.a[2] & 0xFFFFFF, slot::address(BURST_TOP));
  run(at::act_breakable_barrier);
  EXPECT_EQ(slot_get(BARRIER, obj::hidden), 0u);
  EXPECT_EQ(slot_x(BURST_TOP - 1), 224);
  EXPECT_EQ(slot_y(BURST_TOP - 1), 2496);
  run(at::act_breakable_barrier);
  EXPECT_EQ(slot_x(BURST_TOP - 2), 224 + 1);
  EXPECT_EQ(slot_y(BURST_TOP - 2), 2496 - 0x59);  // ($0B21 >> 5) & $7F
  // Three of the 16 burst frames are used; the 13 left plus the freeing frame make 14.
  HandlerRun r = run(at::act_breakable_barrier, 20);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(r.frames, 14) << "16 burst frames, freed in the 17th";
  // Sixteen pieces fill slots 63 down to 48, and 47 stays empty.
  EXPECT_EQ(slot_get(BURST_TOP - 15, obj::type), 288u);
  EXPECT_EQ(slot_get(BURST_TOP - 16, obj::type), 0u);
}

TEST_F(HoldingBarriersTest, BurstEndsAtOnceWhenNoSlotIsFree) {
  SlotBuilder(BARRIER).type(40).state(3).pos(224, 2496).timer(10);
  services().free_slots = {NO_SLOT};
  // A failed search ends the burst on that frame: the slot is cleared and no random number is
  // drawn.
  HandlerRun r = run(at::act_breakable_barrier);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(BARRIER)});
  EXPECT_EQ(services().random_calls, 0u);
}

TEST_F(HoldingBarriersTest, OpeningBarrierSetsUpBlocksOpensAndFlashesAwayIn33Frames) {
  // Flags, hidden and timer are given values so the set-up can be seen to overwrite or count them.
  SlotBuilder(BARRIER).type(41).pos(1000, 2400).flags(0x10).field(obj::hidden, 1).timer(5);
  SlotBuilder(slot::PLAYER, SlotBuilder::keep).x(2000);
  run(at::act_opening_barrier);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 1u);
  EXPECT_EQ(slot_get(BARRIER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(BARRIER, obj::box_h), 64u);
  EXPECT_EQ(slot_get(BARRIER, obj::hidden), 0u);
  EXPECT_EQ(slot_get(BARRIER, obj::anim_script), rom::OPENING_BARRIER_ANIM);
  EXPECT_EQ(slot_get(BARRIER, obj::timer), 4u) << "counted down in every state";
  // State 1 holds for any number of frames.
  run(at::act_opening_barrier, 40);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 1u) << "only an outside write opens it";
  SlotBuilder(BARRIER, SlotBuilder::keep).state(2);
  run(at::act_opening_barrier);
  // The open frame moves straight to the vanish state with a 32-frame timer.
  EXPECT_EQ(slot_get(BARRIER, obj::flags), 0u) << "no longer hurts";
  EXPECT_EQ(slot_get(BARRIER, obj::timer), 32u);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 3u);
  // The timer counts 32 down to 0 while the barrier survives.
  HandlerRun r = run(at::act_opening_barrier, 32);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(BARRIER, obj::timer), 0u);
  r = run(at::act_opening_barrier);
  EXPECT_TRUE(r.freed) << "the 33rd vanish frame";
  // count() sees every call since SetUp, and the total over all frames is 33.
  EXPECT_EQ(count(at::obj_set_flash_phase), 33);
}

TEST_F(HoldingBarriersTest, FloorSwitchIsPressedOnlyByAPlayerLandingOnIt) {
  struct Case {
    bool touching;
    int32_t y_vel;
    bool pressed;
  } cases[] = {{false, 0x10000, false}, {true, 0xC000, false}, {true, 0x10000, true},
               {true, -0x10000, false}, {true, 0x7FFF0000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y_vel);
    touching = c.touching;
    SlotBuilder(BARRIER).type(42).pos(300, 400);
    // A press moves slot 3 from state 1 to 2.
    SlotBuilder(3).type(60).state(1);
    // Points the layout at the test area so HOLE is where the switch writes.
    ram_w32(ram::layout_ptr, LAYOUT);
    // HOLE-1 and HOLE+4 are guard bytes; only the four between them are written.
    for (uint32_t a = HOLE - 1; a <= HOLE + 4; ++a) ram_w8(a, 0x11);
    // Script 0 and timer 9 show that a press installs the block script and restarts the timer at
    // 0.
    ram_w32(ram::anim_b_script, 0);
    ram_w16(ram::anim_b_timer, 9);
    ram_w32(ram::player_y_vel, static_cast<uint32_t>(c.y_vel));
    clear_calls();
    run(at::act_floor_switch);
    EXPECT_EQ(count(at::obj_touch_player_box), 1) << "the set-up frame already tests";
    EXPECT_EQ(slot_get(BARRIER, obj::box_w), 4u);
    EXPECT_EQ(slot_get(BARRIER, obj::box_h), 16u);
    EXPECT_EQ(slot_get(BARRIER, obj::frame), c.pressed ? 375u : 374u);
    EXPECT_EQ(slot_get(BARRIER, obj::state), c.pressed ? 2u : 1u);
    EXPECT_EQ(slot_get(3, obj::state), c.pressed ? 2u : 1u);
    EXPECT_EQ(ram8(HOLE - 1), 0x11u);
    for (uint32_t a = HOLE; a < HOLE + 4; ++a) EXPECT_EQ(ram8(a), c.pressed ? 0u : 0x11u);
    EXPECT_EQ(ram8(HOLE + 4), 0x11u);
    EXPECT_EQ(ram32(ram::anim_b_script), c.pressed ? rom::FLOOR_SWITCH_BLOCK_SCRIPT : 0u);
    EXPECT_EQ(ram16(ram::anim_b_timer), c.pressed ? 0u : 9u);
  }
  // Pressed, it stays so and tests nothing more.
  clear_calls();
  run(at::act_floor_switch, 3);
  EXPECT_EQ(count(at::obj_touch_player_box), 0);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 2u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
