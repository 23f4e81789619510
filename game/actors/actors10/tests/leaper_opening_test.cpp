// The leaper's handler, dispatch and opening states, each run as the object
// manager would: A1 = the leaper's slot.
#include <algorithm>
#include <iterator>

#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class LeaperOpeningTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    install();
  }
  // The state is written before the step, so every case starts from a known value and state()
  // afterwards shows whether the routine moved the leaper on.
  void run_leaper(uint32_t address, uint16_t state) {
    slot_put(LEAPER, obj::state, state);
    step(address, LEAPER);
  }
  uint16_t state() const { return static_cast<uint16_t>(uget(obj::state, LEAPER)); }
};

// A word hp of 0xFFFF is negative and goes to the hit routine. Hp 0 and 0x7FFF both dispatch by
// state, and the attack index is the state minus 15: state 15 runs LEAPER_ATTACKS[0] and state 22
// runs LEAPER_ATTACKS[7]. Each case must run exactly one of the tracked stubs.
TEST_F(LeaperOpeningTest, HandlerSendsANegativeHpToTheHitAndOtherwiseDispatchesByState) {
  struct Case { uint16_t hp; uint16_t state; uint32_t want; };
  for (const Case& c : {Case{0xFFFF, 15, at::leaper_hit}, Case{0, 15, LEAPER_ATTACKS[0]},
                        Case{0x7FFF, 22, LEAPER_ATTACKS[7]}}) {
    // Clearing the call record keeps each case's list to the calls of its own step.
    clear_calls();
    SlotBuilder(LEAPER).type(280).hp(c.hp).state(c.state);
    step(at::actor_leaper_setpiece, LEAPER);
    std::vector<uint32_t> stubs;
    for (const StubCall& call : calls())
      if (call.address == at::leaper_hit ||
          std::find(std::begin(LEAPER_ATTACKS), std::end(LEAPER_ATTACKS), call.address) != std::end(LEAPER_ATTACKS))
        stubs.push_back(call.address);
    EXPECT_EQ(stubs, std::vector<uint32_t>{c.want}) << c.hp;
  }
}

// The rebuild runs in the stage's slot, frees that slot and writes the leaper into slot LEAPER in
// state 1, hidden. Its position is 16.16 fixed point: 0x0658 = 1624 and 0x02C0 = 704 pixels.
TEST_F(LeaperOpeningTest, RebuildFreesItsSlotAndPlacesTheLeaperInItsOwnSlot) {
  SlotBuilder(LEAPER_START).type(280).pos(100, 100).timer(5);
  // Velocity, timer, shots left, vertical flip and damage start nonzero, so the test can tell
  // which fields the rebuild overwrites and which it keeps.
  SlotBuilder(LEAPER).vel(0x1234, 0x5678).timer(77).field(leaper::shots_left, 3).field(obj::flip_v, 1)
      .field(obj::damage, 0xFFF0);
  step(at::leaper_rebuild_in_slot, LEAPER_START);
  EXPECT_EQ(uget(obj::type, LEAPER_START), 0u) << "the slot it ran in is freed";
  EXPECT_EQ(uget(obj::type, LEAPER), 280u);
  EXPECT_EQ(uget(obj::state, LEAPER), 1u);
  EXPECT_EQ(uget(obj::substate, LEAPER), 0u);
  EXPECT_EQ(uget(obj::x, LEAPER), 0x06580000u);
  EXPECT_EQ(uget(obj::y, LEAPER), 0x02C00000u);
  EXPECT_EQ(uget(obj::x_vel, LEAPER) | uget(obj::y_vel, LEAPER), 0u);
  EXPECT_EQ(uget(obj::priority, LEAPER), 0xFFu);
  EXPECT_EQ(uget(obj::facing, LEAPER), 1u);
  EXPECT_EQ(uget(obj::flip_v, LEAPER), 0u);
  EXPECT_EQ(uget(obj::hidden, LEAPER), 1u);
  EXPECT_EQ(uget(obj::anim_timer, LEAPER), 0u);
  EXPECT_EQ(uget(obj::anim_script, LEAPER), rom::LEAPER_ANIM_DROP);
  EXPECT_EQ(ram16(slot::address(LEAPER) + 38), 0x00D1u);
  EXPECT_EQ(uget(obj::box_w, LEAPER), 14u);
  EXPECT_EQ(uget(obj::box_h, LEAPER), 40u);
  EXPECT_EQ(uget(obj::contact_damage, LEAPER), 8u);
  EXPECT_EQ(uget(obj::damage, LEAPER), 0u);
  EXPECT_EQ(uget(obj::hp, LEAPER), 0x7FFFu);
  EXPECT_EQ(uget(leaper::hits_left, LEAPER), 16u);
  EXPECT_EQ(uget(obj::timer, LEAPER), 77u) << "fields the rebuild does not name are kept";
  EXPECT_EQ(uget(leaper::shots_left, LEAPER), 3u);
  EXPECT_EQ(ram16(ram::camera_limits + 4), 767u);
  EXPECT_EQ(ram16(ram::camera_limits + 6), 767u);
  // The plane B steps read as 16.16 values of -2.0 and -0.5.
  EXPECT_EQ(ram32(ram::plane_b_x_step), 0xFFFE0000u);
  EXPECT_EQ(ram32(ram::plane_b_y_step), 0xFFFF8000u);
  EXPECT_EQ(ram16(ram::player_special_flag), 1u);
}

// The take needs the player exactly on y 960, and 959 does not count. The walk-in wait moves on at
// x 1840, not at 1841. Both routines advance state 1 to 2.
TEST_F(LeaperOpeningTest, ThePlayerIsTakenOnTheGroundLineAndWalksInToX1840) {
  SlotBuilder(LEAPER).type(280);
  struct Case { uint32_t entry; int32_t px, py; bool advances; };
  const Case cases[] = {
      {at::leaper_take_player, 1900, 959, false},
      {at::leaper_take_player, 1900, 960, true},
      {at::leaper_wait_player_walk, 1841, 960, false},
      {at::leaper_wait_player_walk, 1840, 960, true},
  };
  for (const Case& c : cases) {
    // Player state 4 and a nonzero animation are set again for each case, so only a successful
    // take can be seen changing them.
    ram_w16(ram::player_state, 4);
    ram_w32(ram::player_anim, 0x11112222);
    player_at(c.px, c.py);
    run_leaper(c.entry, 1);
    EXPECT_EQ(state(), c.advances ? 2u : 1u) << c.px << "," << c.py;
    bool taken = c.entry == at::leaper_take_player && c.advances;
    EXPECT_EQ(ram16(ram::player_state), taken ? 30u : 4u);
    if (taken) {
      // 0xFFFDD000 is -0x23000, a walk to the left of 2.1875 pixels per frame.
      EXPECT_EQ(ram32(ram::player_x_vel), 0xFFFDD000u);
      EXPECT_EQ(ram32(ram::player_y_vel), 0u);
      EXPECT_EQ(ram16(ram::player_facing) >> 8, 1u);
      EXPECT_EQ(ram32(ram::player_anim), 0u);
      EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_WALK_IN);
    }
  }
}

// Starting the pan sets camera mode 3, speeds of 8 and 4 pixels, and targets of 0x0600 = 1536 and
// 0x02FF = 767, then moves to state 4. From then on, each close step pins the player's bounds to
// [camera x, camera x + 320] and the camera's left bound to camera x. The arena closes only when
// both pan states are 2.
TEST_F(LeaperOpeningTest, ThePanClosesTheArenaOnlyOnceBothAxesHaveArrived) {
  // A row of 10 bytes and a column of 8 bytes, 128 apart, get distinct values so the order in
  // which the close saves them can be checked.
  for (int i = 0; i < 10; ++i) ram_w8(ram::arena_closed_bytes + i, 0x10 + i);
  for (int k = 0; k < 8; ++k) ram_w8(ram::arena_closed_bytes + 10 + 128 * k, 0x40 + k);
  ram_w16(ram::camera_x, 1500);
  SlotBuilder(LEAPER).type(280).substate(6);
  run_leaper(at::leaper_start_camera_pan, 3);
  EXPECT_EQ(ram16(ram::camera_mode), 3u);
  EXPECT_EQ(ram32(ram::pan_speed_x), 0x80000u);
  EXPECT_EQ(ram32(ram::pan_speed_y), 0x40000u);
  EXPECT_EQ(ram32(ram::pan_target_x), 0x06000000u);
  EXPECT_EQ(ram32(ram::pan_target_y), 0x02FF0000u);
  EXPECT_EQ(state(), 4u);
  EXPECT_EQ(uget(obj::substate, LEAPER), 0u);
  EXPECT_EQ(ram16(ram::player_limits), 1500u) << "bounds follow the camera from the pan's first frame";
  EXPECT_EQ(ram16(ram::player_limits + 2), 1820u);
  EXPECT_EQ(ram16(ram::camera_limits), 1500u);

  struct Frame { uint16_t cam, phase_x, phase_y; bool closes; };
  for (const Frame& f : {Frame{1520, 2, 1, false}, Frame{1536, 1, 2, false}, Frame{1536, 2, 2, true}}) {
    ram_w16(ram::camera_x, f.cam);
    ram_w16(ram::pan_state_x, f.phase_x);
    ram_w16(ram::pan_state_y, f.phase_y);
    // A nonzero player velocity is set before each step, so the stop on the closing frame is
    // visible.
    ram_w32(ram::player_x_vel, 0x10000);
    step(at::leaper_close_arena, LEAPER);
    EXPECT_EQ(ram16(ram::player_limits), f.cam);
    EXPECT_EQ(ram16(ram::player_limits + 2), f.cam + 320u);
    EXPECT_EQ(ram16(ram::camera_limits), f.cam);
    EXPECT_EQ(state(), f.closes ? 5u : 4u) << f.phase_x << f.phase_y;
    EXPECT_EQ(ram16(ram::camera_mode), f.closes ? 0u : 3u);
    EXPECT_EQ(ram32(ram::player_x_vel), f.closes ? 0u : 0x10000u);
  }
  EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_STAND_HELD);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ram8(ram::arena_closed_bytes + i), 0x5Cu);
    EXPECT_EQ(ram8(ram::picture_timer + i), 0x10u + i) << "row saved in order";
  }
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(ram8(ram::arena_closed_bytes + 10 + 128 * k), 0x5Cu);
    EXPECT_EQ(ram8(ram::picture_timer + 10 + k), 0x40u + k) << "column saved after the row";
  }
  // Byte +11 was never seeded. Finding it still 0 shows that the close wrote only the column bytes
  // at a stride of 128.
  EXPECT_EQ(ram8(ram::arena_closed_bytes + 11), 0u) << "only the column's first byte of its row";
}

// The count-down decrements the timer and advances only when it wraps below zero. A timer of 1
// goes to 0 on the first frame and to 0xFFFF, advancing, on the second, so N takes N+1 frames.
TEST_F(LeaperOpeningTest, CountDownTakesNPlusOneFrames) {
  struct Case { uint16_t timer, want_timer; bool advances; };
  for (const Case& c : {Case{0, 0xFFFF, true}, Case{1, 0, false}, Case{60, 59, false}}) {
    SlotBuilder(LEAPER).type(280).timer(c.timer);
    run_leaper(at::leaper_count_down, 7);
    EXPECT_EQ(uget(obj::timer, LEAPER), c.want_timer);
    EXPECT_EQ(state(), c.advances ? 8u : 7u) << c.timer;
  }
}

TEST_F(LeaperOpeningTest, DimKeepsBitsTenAndElevenMovedDownAndBlanksLineTwo) {
  const uint16_t before[4] = {0x0EEE, 0x0ACE, 0x0123, 0x0C00};
  const uint16_t after[4] = {0x0600, 0x0400, 0x0000, 0x0600};
  for (int i = 0; i < 16; ++i) {
    ram_w16(ram::palette_target + 0x20 + 2 * i, before[i % 4]);
    ram_w16(ram::palette_target + 0x40 + 2 * i, 0x0EEE);
  }
  ram_w16(ram::palette_target + 0x60, 0x0EEE);
  SlotBuilder(LEAPER).type(280);
  run_leaper(at::leaper_dim_palette, 5);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ram16(ram::palette_target + 0x20 + 2 * i), after[i % 4]) << i;
    EXPECT_EQ(ram16(ram::palette_target + 0x40 + 2 * i), 0u) << i;
  }
  EXPECT_EQ(ram16(ram::palette_target + 0x60), 0x0EEEu) << "line 3 untouched";
  EXPECT_EQ(palette_starts, std::vector<uint32_t>{rom::PALETTE_FADE_SCRIPT});
  EXPECT_EQ(uget(leaper::palette_script, LEAPER) & 0xFFFFFF, ram::palette_scripts);
  EXPECT_EQ(state(), 6u);
}

// A script word of 3 holds either wait, and 0 lets it advance. The appear wait then sets the timer
// to 60 and shows the leaper. The release wait sets the timer to 100 and puts the player back in
// state 0.
TEST_F(LeaperOpeningTest, PaletteWaitsHoldUntilTheScriptEnds) {
  struct Case { uint32_t entry; uint8_t opcode; bool advances; };
  const Case cases[] = {
      {at::leaper_wait_palette_appear, 3, false}, {at::leaper_wait_palette_appear, 0, true},
      {at::leaper_wait_palette_release, 3, false}, {at::leaper_wait_palette_release, 0, true},
  };
  for (const Case& c : cases) {
    ram_w16(ram::palette_scripts, c.opcode);
    ram_w16(ram::player_state, 30);
    SlotBuilder(LEAPER).type(280).field(obj::hidden, 1).timer(9).field(leaper::palette_script, ram::palette_scripts);
    run_leaper(c.entry, 6);
    EXPECT_EQ(state(), c.advances ? 7u : 6u);
    bool appear = c.entry == at::leaper_wait_palette_appear;
    EXPECT_EQ(uget(obj::timer, LEAPER), !c.advances ? 9u : appear ? 60u : 100u);
    EXPECT_EQ(uget(obj::hidden, LEAPER), appear && c.advances ? 0u : 1u);
    EXPECT_EQ(ram16(ram::player_state), !appear && c.advances ? 0u : 30u) << "the pad drives the player again";
  }
}

// Until it lands, the drop only adds 0x4000 of gravity to y velocity and leaves y alone. Landing
// is decided by y at or past 0x03C00000: 0x03BFFFFF falls on and 0x03C08000 lands. A landing snaps
// y to the ground line at 960, stops the fall, switches to the stand animation and sets the timer
// to 120.
TEST_F(LeaperOpeningTest, DropInFallsUnderGravityAndLandsOnTheGroundLine) {
  struct Case { uint32_t y; int32_t y_vel; bool lands; };
  for (const Case& c : {Case{0x03BFFFFF, 0x20000, false}, Case{0x03C08000, 0x20000, true}, Case{0x03D00000, 0, true}}) {
    SlotBuilder(LEAPER).type(280).y_fx(c.y).y_vel(c.y_vel).anim_script(rom::LEAPER_ANIM_DROP)
        .field(obj::anim_timer, 3).timer(9);
    run_leaper(at::leaper_drop_in, 8);
    EXPECT_EQ(state(), c.lands ? 9u : 8u) << std::hex << c.y;
    EXPECT_EQ(uget(obj::y, LEAPER), c.lands ? 0x03C00000u : c.y);
    EXPECT_EQ(sget(obj::y_vel, LEAPER), c.lands ? 0 : c.y_vel + 0x4000);
    EXPECT_EQ(uget(obj::anim_script, LEAPER), c.lands ? rom::LEAPER_ANIM_STAND : rom::LEAPER_ANIM_DROP);
    EXPECT_EQ(uget(obj::anim_timer, LEAPER), c.lands ? 0u : 3u);
    EXPECT_EQ(uget(obj::timer, LEAPER), c.lands ? 120u : 9u);
  }
}

TEST_F(LeaperOpeningTest, RestoreCopiesBothPaletteLinesAndStartsTheScript) {
  for (int i = 0; i < 16; ++i) {
    rom_w16(rom::LEAPER_PALETTE_LINE1 + 2 * i, 0x0100 + i);
    rom_w16(rom::LEAPER_PALETTE_LINE2 + 2 * i, 0x0200 + i);
  }
  SlotBuilder(LEAPER).type(280);
  run_leaper(at::leaper_restore_palette, 10);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ram16(ram::palette_target + 0x20 + 2 * i), 0x0100u + i);
    EXPECT_EQ(ram16(ram::palette_target + 0x40 + 2 * i), 0x0200u + i);
  }
  EXPECT_EQ(palette_starts.size(), 1u);
  EXPECT_EQ(state(), 11u);
}

// Opening the fight fires one shot whose value is the leaper's facing. It sets hp to 0, which
// makes the leaper hittable, refills hits_left to 16, sets a 40-frame timer and the fight
// animation, and moves to state 14.
TEST_F(LeaperOpeningTest, OpenFightMakesTheLeaperHittableAndShootsTowardItsFacing) {
  for (uint8_t facing : {0, 1}) {
    shots.clear();
    SlotBuilder(LEAPER).type(280).hp(0x7FFF).facing(facing).field(leaper::hits_left, 3)
        .field(obj::anim_timer, 5).timer(0);
    run_leaper(at::leaper_open_fight, 13);
    EXPECT_EQ(shots, std::vector<uint16_t>{facing ? uint16_t{1} : uint16_t{0}});
    EXPECT_EQ(uget(obj::hp, LEAPER), 0u);
    EXPECT_EQ(uget(leaper::hits_left, LEAPER), 16u);
    EXPECT_EQ(uget(obj::timer, LEAPER), 40u);
    EXPECT_EQ(uget(obj::anim_timer, LEAPER), 0u);
    EXPECT_EQ(uget(obj::anim_script, LEAPER), rom::LEAPER_ANIM_FIGHT);
    EXPECT_EQ(state(), 14u);
  }
}

// With the player at 1700, the four cases map (facing, player facing, side) to attacks 5, 2, 3 and
// 4. The chosen attack's state is 15 plus its index.
TEST_F(LeaperOpeningTest, ChooseAttackByFacingAndSideAndRunsItAtOnce) {
  struct Case { uint8_t facing, player_facing; int32_t x; int index; };
  const Case cases[] = {
      {1, 0, 1600, 5},  // left of the player
      {0, 1, 1700, 2},  // level counts as not left
      {1, 1, 1800, 3},
      {0, 0, 1600, 4},
  };
  for (const Case& c : cases) {
    clear_calls();
    // The leaper starts half a pixel above the ground and moving, so the test shows that choosing
    // snaps it to 0x03C00000 and stops it.
    SlotBuilder(LEAPER).type(280).x(c.x).y_fx(0x03BF8000).vel(0x30000, -0x20000).facing(c.facing).substate(3);
    player_at(1700, 960);
    ram_w8(ram::player_facing, c.player_facing);
    run_leaper(at::leaper_choose_attack, 14);
    EXPECT_EQ(state(), 15u + c.index) << c.index;
    EXPECT_EQ(uget(obj::substate, LEAPER), 0u);
    EXPECT_EQ(uget(obj::y, LEAPER), 0x03C00000u);
    EXPECT_EQ(uget(obj::x_vel, LEAPER) | uget(obj::y_vel, LEAPER), 0u);
    int ran = 0;
    for (const StubCall& call : calls()) ran += call.address == LEAPER_ATTACKS[c.index];
    EXPECT_EQ(ran, 1) << "the chosen attack's first step runs in the same frame";
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
