// The drop-and-cross shooters and their smoking wreck: the drop, the turn
// toward the player, the shot and volley rhythms, the hit, and the puffs.
#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SHOOTER = 11;
constexpr uint16_t SINGLE_TYPE = 210;
constexpr uint16_t VOLLEY_TYPE = 211;
// The effect pool runs from this slot up to 63, the range the full-pool case fills.
constexpr int EFFECT_FIRST = 48;

class DropShootersTest : public FlyerTest {
 protected:
  // Frames (1 = the first run) on which `count` saw a call, over `frames`
  // direct runs of the handler.
  template <typename Count>
  std::vector<int> firing_frames(uint32_t handler, int frames, Count count) {
    // Each run clears the recorded calls first, so count() sees only that run; a run is listed
    // only when it made exactly one call.
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
      clear_calls();
      call_on(handler, SHOOTER);
      if (count() == 1) out.push_back(f);
    }
    return out;
  }
};

// Each wreck step takes 0x5000 from the x velocity and adds 0x1800 to the y velocity: 0x40000 - 13
// * 0x5000 = -0x1000 and -0x30000 + 32 * 0x1800 = 0. Frame counter 1 is not a multiple of 4, so no
// puff lands in the effect pool, and the state stays 4.
TEST_F(DropShootersTest, WreckBendsLeftAndDownFromTheHitVelocities) {
  ram_w16(ram::frame_counter, 1);  // no puff
  SlotBuilder(SHOOTER).type(SINGLE_TYPE).state(4).vel(0x40000, -0x30000);
  call_on(at::actor_wreck_fall_step, SHOOTER);
  EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0x3B000u);
  EXPECT_EQ(slot_get_signed(SHOOTER, obj::y_vel), -0x2E800);
  for (int step = 2; step <= 13; ++step) call_on(at::actor_wreck_fall_step, SHOOTER);
  EXPECT_EQ(slot_get_signed(SHOOTER, obj::x_vel), -0x1000) << "left of zero at the 13th step";
  for (int step = 14; step <= 32; ++step) call_on(at::actor_wreck_fall_step, SHOOTER);
  EXPECT_EQ(slot_get(SHOOTER, obj::y_vel), 0u) << "level at the 32nd step";
  EXPECT_EQ(slot_get(SHOOTER, obj::state), 4u);
  EXPECT_EQ(slot_get(EFFECT_FIRST, obj::type), 0u);
}

TEST_F(DropShootersTest, PuffOnEveryFourthFrameBehindTheObject) {
  // frame_counter & 3 = 0 with a free effect slot: one puff, registers as
  // the routine leaves them.
  SlotBuilder(SHOOTER).type(SINGLE_TYPE).pos(200, 120);
  // Slots 48 and 49 are taken, so the puff must land in 50, the first free slot counting up from
  // the pool's start.
  fill_slots(EFFECT_FIRST, EFFECT_FIRST + 1);
  ram_w16(ram::frame_counter, 4);
  ram_w16(ram::random_value, 0x1F0A);  // x: 10 - 7 = +3 px; y: 31 - 15 = +16 px
  // D4, D5, A4 and the high words of D6 and D7 are preset to show they survive; the low words of
  // D6 and D7 come back holding 7 and 15.
  tr_d(4) = 0x44444444;
  tr_d(5) = 0x55555555;
  tr_d(6) = 0x66660000;
  tr_d(7) = 0x77770000;
  tr_a(4) = 0x00AAAAAA;
  call_on(at::actor_emit_effects_35e10, SHOOTER);
  const int puff = EFFECT_FIRST + 2;
  EXPECT_EQ(slot_get(puff, obj::type), 85u);
  EXPECT_EQ(slot_get(puff, obj::x), 203u << 16);
  EXPECT_EQ(slot_get(puff, obj::y), 136u << 16);
  EXPECT_EQ(slot_get(puff, obj::x_vel), 0xFFFA0000u);
  EXPECT_EQ(slot_get(puff, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(puff, obj::anim_script), PUFF_SCRIPT);
  EXPECT_EQ(slot_get(puff, obj::timer), PUFF_TIMER);
  EXPECT_EQ(ram32(slot::address(puff) + 84), PUFF_P84);
  EXPECT_EQ(ram32(slot::address(puff) + 88), PUFF_P88);
  // Afterwards D0/D1 hold the puff's position, D2/D3 its velocity, A1 the emitter, A2 the puff's
  // slot and A3 the effect record.
  EXPECT_EQ(tr_d(0), 203u << 16);
  EXPECT_EQ(tr_d(1), 136u << 16);
  EXPECT_EQ(tr_d(2), 0xFFFA0000u);
  EXPECT_EQ(tr_d(3), 0u);
  EXPECT_EQ(tr_d(4), 0x44444444u);
  EXPECT_EQ(tr_d(5), 0x55555555u);
  EXPECT_EQ(tr_d(6), 0x66660007u);
  EXPECT_EQ(tr_d(7), 0x7777000Fu);
  EXPECT_EQ(tr_a(1), 0xFF000000u | slot::address(SHOOTER));
  EXPECT_EQ(tr_a(2), 0xFF000000u | slot::address(puff));
  EXPECT_EQ(tr_a(3), rom::PUFF_EFFECT_RECORD);
  EXPECT_EQ(tr_a(4), 0x00AAAAAAu);

  // Other frames: nothing, D0.w = frame_counter & 3.
  for (uint16_t fc : {5, 6, 7}) {
    SCOPED_TRACE(fc);
    slot_put(puff, obj::type, 0);
    ram_w16(ram::frame_counter, fc);
    tr_d(0) = 0x12340000;
    call_on(at::actor_emit_effects_35e10, SHOOTER);
    EXPECT_EQ(slot_get(puff, obj::type), 0u);
    EXPECT_EQ(tr_d(0), 0x12340000u | (fc & 3u));
  }

  // A full pool: no puff, carry set, D0 = A2 = the pool's end.
  fill_slots(EFFECT_FIRST, 63);
  ram_w16(ram::frame_counter, 8);
  call_on(at::actor_emit_effects_35e10, SHOOTER);
  EXPECT_TRUE(carry());
  EXPECT_EQ(tr_d(0), 0xFFFFE000u);
  EXPECT_EQ(tr_a(2), 0xFFFFE000u);
  for (int n = EFFECT_FIRST; n <= 63; ++n) EXPECT_EQ(slot_get(n, obj::type), 1u);
}

// Set-up faces right only when the player's x is strictly greater than its own, and sets the drop
// mark to y + 64 + (random & 63): 0x0000 gives 114, 0x003F gives 177, 0xFFC1 gives 115. It also
// clears hp and replaces the preset facing 9.
TEST_F(DropShootersTest, SingleSetUpAimsItsDropAndFacesThePlayer) {
  struct Case {
    int32_t player_x;
    uint16_t random;
    uint8_t facing;
    uint16_t target_y;
  } cases[] = {
      {201, 0x0000, 1, 50 + 64},        // player right: faces and later moves right
      {200, 0x003F, 0, 50 + 127},       // exactly at the player's x: left
      {100, 0xFFC1, 0, 50 + 64 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    SlotBuilder(slot::PLAYER).pos(c.player_x, 150);
    ram_w16(ram::random_value, c.random);
    SlotBuilder(SHOOTER).type(SINGLE_TYPE).pos(200, 50).facing(9).hp(5);
    call_on(at::actor_drop_shooter_single, SHOOTER);
    EXPECT_EQ(slot_get(SHOOTER, obj::state), 1u);
    EXPECT_EQ(slot_get(SHOOTER, obj::facing), c.facing);
    EXPECT_EQ(slot_get(SHOOTER, dropper::target_y) >> 16, c.target_y);
    EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::y_vel), 0x24000u);
    EXPECT_EQ(ram32(field_addr(SHOOTER, obj::box_w)), 0x00100010u);
    EXPECT_EQ(slot_get(SHOOTER, obj::contact_damage), 8u);
    EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::DROP_SINGLE_ANIM);
    EXPECT_EQ(ram16(field_addr(SHOOTER, obj::events)), 0x0053u);
    EXPECT_EQ(slot_get(SHOOTER, obj::hp), 0u);
  }
}

// The volley's set-up: slower, its own animation, and no drop mark (it
// stops at the player's height instead).
TEST_F(DropShootersTest, VolleySetUpFacesThePlayerWithoutADropMark) {
  struct Case { int32_t player_x; uint8_t facing; } cases[] = {{201, 1}, {200, 0}, {100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    SlotBuilder(slot::PLAYER).pos(c.player_x, 150);
    ram_w16(ram::random_value, 0x003F);
    // The planted target_y and velocities show that set-up leaves the mark alone but replaces both
    // velocities.
    SlotBuilder(SHOOTER).type(VOLLEY_TYPE).pos(200, 50).facing(9).hp(5).vel(0x11111, 0x22222)
        .field(dropper::target_y, 0x12345678);
    call_on(at::actor_drop_shooter_volley, SHOOTER);
    EXPECT_EQ(slot_get(SHOOTER, obj::state), 1u);
    EXPECT_EQ(slot_get(SHOOTER, obj::facing), c.facing);
    EXPECT_EQ(slot_get(SHOOTER, dropper::target_y), 0x12345678u);
    EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::y_vel), 0x18000u);
    EXPECT_EQ(ram32(field_addr(SHOOTER, obj::box_w)), 0x00100010u);
    EXPECT_EQ(slot_get(SHOOTER, obj::contact_damage), 8u);
    EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::DROP_VOLLEY_ANIM);
    EXPECT_EQ(ram16(field_addr(SHOOTER, obj::events)), 0x0053u);
  }
}

// Every case uses a slot whose mark word is 120 and a player at y 140: the single switches to
// state 2 from y 116 (120 - 4), the volley only from 136 (140 - 4), which shows the volley ignores
// the mark word.
TEST_F(DropShootersTest, DropEndsFourPixelsAboveItsMark) {
  // Single: the word at +88; volley: the player's y.
  SlotBuilder(slot::PLAYER).pos(100, 140);
  struct Case {
    uint32_t handler;
    int32_t y;
    uint16_t state_after;
  } cases[] = {
      {at::actor_drop_shooter_single, 115, 1}, {at::actor_drop_shooter_single, 116, 2},
      {at::actor_drop_shooter_single, 300, 2}, {at::actor_drop_shooter_volley, 135, 1},
      {at::actor_drop_shooter_volley, 136, 2}, {at::actor_drop_shooter_volley, 200, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(SHOOTER).type(SINGLE_TYPE).state(1).pos(100, c.y).field(dropper::target_y, 120u << 16);
    call_on(c.handler, SHOOTER);
    EXPECT_EQ(slot_get(SHOOTER, obj::state), c.state_after);
  }
}

// Leaving the drop, both stop falling and cross at a fixed speed, right only when the player's x
// is greater than 200. Random 0x0007 gives a shot countdown of 10 + 7; the single counts it once
// in this frame, while the volley, not at the player's x, holds 17 and loads two further volleys.
TEST_F(DropShootersTest, TurnsTowardThePlayerAndCrosses) {
  struct Case {
    uint32_t handler;
    int32_t player_x;
    uint32_t x_vel;
    uint8_t facing;
  } cases[] = {
      {at::actor_drop_shooter_single, 250, 0x3C000, 1},  {at::actor_drop_shooter_single, 150, 0xFFFC4000, 0},
      {at::actor_drop_shooter_single, 200, 0xFFFC4000, 0}, {at::actor_drop_shooter_volley, 250, 0x28000, 1},
      {at::actor_drop_shooter_volley, 150, 0xFFFD8000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    SlotBuilder(slot::PLAYER).pos(c.player_x, 100);
    ram_w16(ram::random_value, 0x0007);
    SlotBuilder(SHOOTER).type(SINGLE_TYPE).state(2).pos(200, 100).vel(0, 0x24000).facing(1 - c.facing);
    call_on(c.handler, SHOOTER);
    EXPECT_EQ(slot_get(SHOOTER, obj::state), 3u);
    EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(SHOOTER, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::facing), c.facing);
    if (c.handler == at::actor_drop_shooter_volley) {
      EXPECT_EQ(slot_get(SHOOTER, dropper::volleys_left), 2u);
      // Not yet level with the player: the countdown waits.
      EXPECT_EQ(slot_get(SHOOTER, dropper::shot_timer), 17u);
    } else {
      EXPECT_EQ(slot_get(SHOOTER, dropper::shot_timer), 16u) << "10 + 7, counted once in the turn frame";
    }
  }
}

// The turn comes in run 1 and the first shot in run 11, then one every 68 runs (79, 147); the
// animation switches to the shot script.
TEST_F(DropShootersTest, SingleFiresOnTheTenthFrameAfterTheTurnThenEvery68) {
  SlotBuilder(slot::PLAYER).pos(50, 100);
  ram_w16(ram::random_value, 0x0010);  // & 15 = 0: countdown 10
  SlotBuilder(SHOOTER).type(SINGLE_TYPE).state(2).pos(200, 100);
  const std::vector<int> frames = firing_frames(at::actor_drop_shooter_single, 150, [this] { return shots(); });
  EXPECT_EQ(frames, (std::vector<int>{11, 79, 147}));
  EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::DROP_SINGLE_ANIM_SHOT);
}

// Volleys start only once the shooter is at or past the player's x in its facing direction: facing
// left, 101 never fires while 100 and 99 do; facing right, 101 fires at once and 99 does not. Each
// group is three volleys 11 runs apart, and groups start 133 runs apart (1, 134).
TEST_F(DropShootersTest, VolleysComeInThreesOnceThePlayerIsReached) {
  // Moving left toward a player at x 100: no countdown until it gets there.
  SlotBuilder(slot::PLAYER).pos(100, 100);
  SlotBuilder(SHOOTER).type(VOLLEY_TYPE).state(3).pos(101, 100).facing(0).field(dropper::shot_timer, 0)
      .field(dropper::volleys_left, 2);
  EXPECT_TRUE(firing_frames(at::actor_drop_shooter_volley, 20, [this] { return volleys(); }).empty());
  EXPECT_EQ(slot_get(SHOOTER, dropper::shot_timer), 0u);
  // Level with the player, and past it on either side of its course.
  for (int32_t x : {100, 99}) {
    SlotBuilder(SHOOTER).type(VOLLEY_TYPE).state(3).pos(x, 100).facing(0).field(dropper::shot_timer, 0)
        .field(dropper::volleys_left, 2);
    EXPECT_EQ(firing_frames(at::actor_drop_shooter_volley, 160, [this] { return volleys(); }),
              (std::vector<int>{1, 12, 23, 134, 145, 156}));
  }
  SlotBuilder(SHOOTER).type(VOLLEY_TYPE).state(3).pos(101, 100).facing(1).field(dropper::shot_timer, 0)
      .field(dropper::volleys_left, 2);
  EXPECT_EQ(firing_frames(at::actor_drop_shooter_volley, 1, [this] { return volleys(); }), (std::vector<int>{1}));
  EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::DROP_VOLLEY_ANIM_SHOT);
  SlotBuilder(SHOOTER).type(VOLLEY_TYPE).state(3).pos(99, 100).facing(1).field(dropper::shot_timer, 0);
  EXPECT_TRUE(firing_frames(at::actor_drop_shooter_volley, 5, [this] { return volleys(); }).empty());
}

// For both handlers in states 1 and 3, hp -1 gives one 0x0022 sound and an award of the slot's
// type (SINGLE_TYPE even under the volley handler), no shot, state 4, that handler's wreck
// animation, hp 0x7FFF and flags 0x03. The velocity is reset and stepped once in the same frame,
// so -0x3C000 ends as 0x3B000.
TEST_F(DropShootersTest, AHitScoresAndStartsTheWreckInTheSameFrame) {
  const std::pair<uint32_t, uint32_t> cases[] = {{at::actor_drop_shooter_single, rom::DROP_SINGLE_ANIM_WRECK},
                                                 {at::actor_drop_shooter_volley, rom::DROP_VOLLEY_ANIM_WRECK}};
  for (const auto& [handler, wreck] : cases) {
    for (uint16_t state : {1, 3}) {
      SCOPED_TRACE(testing::Message() << std::hex << handler << " in state " << state);
      ram_w16(ram::frame_counter, 1);
      SlotBuilder(SHOOTER).type(SINGLE_TYPE).state(state).pos(200, 100).vel(-0x3C000, 0).flags(0x53).hp(-1)
          .field(dropper::shot_timer, 0);
      services().sounds.clear();
      services().awards.clear();
      clear_calls();
      EXPECT_FALSE(run_handler(handler, SHOOTER).freed);
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0022}));
      EXPECT_EQ(services().awards, (std::vector<uint16_t>{SINGLE_TYPE}));
      EXPECT_EQ(shots() + volleys(), 0);
      EXPECT_EQ(slot_get(SHOOTER, obj::state), 4u);
      EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), wreck);
      EXPECT_EQ(slot_get(SHOOTER, obj::hp), 0x7FFFu);
      EXPECT_EQ(slot_get(SHOOTER, obj::flags), 0x03u);
      EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0x3B000u) << "4.0, already stepped once";
      EXPECT_EQ(slot_get_signed(SHOOTER, obj::y_vel), -0x2E800);
      // Later frames run the wreck step through the state table.
      ram_w16(ram::frame_counter, 2);
      // Frame counters 1 and 2 keep the puff out; the second run steps 0x3B000 - 0x5000 = 0x36000
      // and makes no further sound.
      EXPECT_FALSE(run_handler(handler, SHOOTER).freed);
      EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0x36000u);
      EXPECT_EQ(services().sounds.size(), 1u);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
