// The shared ground movers: the player's zone at the edges of each box, the
// capped walking step, the probe points and the kinds that block, the
// ground wait, and the leap's start (puff or none) and its per-frame step
// (bounce, rising frames, the landings it accepts).
#include "walker_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using MoversTest = WalkerTest;

// Each case puts the player at (dx, dy) from the walker and expects the zone of the first box that
// holds it. The boxes are asymmetric: dx -85 is zone 0 but 85 is zone 1, and dy -24 is zone 0 but
// 24 is zone 1. {47,-96} falls outside box 1's dy range yet inside box 2's, so it is zone 2. Any
// offset outside every box gives 3.
TEST_F(MoversTest, PlayerZoneTakesTheFirstBoxThatHolds) {
  struct Case {
    int dx, dy;
    uint32_t zone;
  } cases[] = {
      {0, 0, 0},     {84, 23, 0},   {-85, -24, 0}, {85, 0, 1},   {0, 24, 1},   {-85, 0, 0},
      {127, 63, 1},  {-128, -56, 1}, {128, 0, 3},  {0, 64, 2},   {40, 80, 2},  {47, -96, 2},
      {48, 80, 3},   {-48, 95, 2},  {0, 96, 3},    {-49, 70, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    walker(W_STROLL).pos(1000, 500);
    player_at(1000 + c.dx, 500 + c.dy);
    // The high words are primed with markers, so the checks below prove that only the low words
    // receive dx and dy.
    cpu().d[6] = 0xAAAA0000;
    cpu().d[7] = 0xBBBB0000;
    step(at::actor_player_zone);
    EXPECT_EQ(cpu().d[0], c.zone);
    EXPECT_EQ(cpu().d[6], 0xAAAA0000u | static_cast<uint16_t>(c.dx)) << "high word kept";
    EXPECT_EQ(cpu().d[7], 0xBBBB0000u | static_cast<uint16_t>(c.dy));
    // Z reports zone 0 to the caller, while N, V and C always come back clear.
    EXPECT_EQ((cpu().sr & SR_Z) != 0, c.zone == 0);
    EXPECT_EQ(cpu().sr & (SR_N | SR_V | SR_C), 0);
  }
}

// The new speed is x_vel + accel + push, limited only toward the cap's sign. For example, 0x26000
// + 0x6000 + 0x1000 = 0x2D000 is cut to 0x29000. Against the cap, -0x40000 + 0x6000 stays
// -0x3A000. A zero cap holds 0x8000 at 0.
TEST_F(MoversTest, WalkStepAcceleratesRidesTheSlopeAndOnlyLimits) {
  struct Case {
    int32_t cap, accel, x_vel, push, after;
  } cases[] = {
      {-0x12000, -0x5000, -0xB000, 0, -0x10000},    // below the cap: kept
      {-0x12000, -0x5000, -0x13000, 0, -0x12000},   // past it: the cap
      {0x29000, 0x6000, 0x26000, 0x1000, 0x29000},  // the push counts before the cap
      {0x29000, 0x6000, -0x40000, 0, -0x3A000},     // the other way: never raised
      {0, 0, 0x8000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_vel);
    walker(W_STROLL, 1).pos(300, 200).x_vel(c.x_vel).field(walker::speed_cap, c.cap).field(walker::accel, c.accel);
    // The answer's third value is the push added to the speed. Its y is where the walker is set
    // down.
    services().terrain.push_back(answer(GROUND, fx(196), c.push));
    step(at::actor_walk_step);
    EXPECT_EQ(sget(obj::x_vel), c.after);
    EXPECT_EQ(uget(obj::y), fx(196)) << "onto the surface";
    EXPECT_EQ(cpu().d[2], GROUND) << "the probe's answer stays for the caller";
    EXPECT_EQ(services().probes.back().y, fx(208)) << "8 pixels below";
  }
}

// The probe's x offset is D6, negated when the cap is negative, plus x_vel, and its y offset is
// D7. Case 3 works out as -0xB1000 + 0x20000 = -0x91000. The offset entry uses D6/D7 as given, and
// the here entry uses no offset at all.
TEST_F(MoversTest, ProbesLookAheadByTheCapsSignAndReportBlockedInCarry) {
  struct Case {
    uint32_t entry;
    int32_t cap, x_vel, d6, d7;
    int32_t px, py;  // expected probe point, 16.16 offset from the walker
  } cases[] = {
      {at::actor_probe_ahead, 0x29000, 0x10000, 0x332000, -0x40000, 0x342000, -0x40000},
      {at::actor_probe_ahead, -0x29000, -0x10000, 0x332000, -0x40000, -0x342000, -0x40000},
      {at::actor_probe_ahead, -0x8000, 0x20000, 0xB1000, -0x20000, -0x91000, -0x20000},
      {at::actor_probe_next_x, 0x29000, 0x28000, 0, 0, 0x28018, -0x40000},
      {at::actor_probe_offset, 0, 0x55555, 0x30000, 0x50000, 0x30000, 0x50000},
      {at::actor_probe_here, 0, 0x55555, 0x30000, 0x50000, 0, 0},
  };
  // Kinds with a high word set show that only the low byte decides blocking. D2 still receives the
  // whole value.
  const uint32_t kinds[] = {0, 1, 2, 3, 4, 0x00010001, 0x00020003, 0x00010005, 0x1F};
  for (const Case& c : cases) {
    for (uint32_t kind : kinds) {
      SCOPED_TRACE(testing::Message() << std::hex << c.entry << " kind " << kind);
      walker(W_CHARGE, 1).pos(400, 300).x_vel(c.x_vel).field(walker::speed_cap, static_cast<uint32_t>(c.cap));
      cpu().d[6] = static_cast<uint32_t>(c.d6);
      cpu().d[7] = static_cast<uint32_t>(c.d7);
      cpu().d[0] = 0;
      terrain({kind});
      step(c.entry);
      ASSERT_FALSE(services().probes.empty());
      EXPECT_EQ(services().probes.back().x, fx(400) + static_cast<uint32_t>(c.px));
      EXPECT_EQ(services().probes.back().y, fx(300) + static_cast<uint32_t>(c.py));
      const uint8_t k = kind & 0xFF;
      EXPECT_EQ((cpu().sr & SR_C) != 0, k >= 1 && k <= 3);
      EXPECT_EQ(cpu().d[2], kind);
      services().probes.clear();
    }
  }
}

TEST_F(MoversTest, ProbeExitsSetTheirFlags) {
  // X is set going in to show that the clear exit keeps it. N comes from D0's sign, and C is
  // cleared.
  cpu().sr = SR_X;
  cpu().d[0] = 0x80000000;
  call(at::actor_probe_clear);
  EXPECT_EQ(cpu().sr & 0x1F, SR_X | SR_N) << "X kept, N from D0";
  // This starts without X, so the blocked exit must set both X and C and drop N, Z and V.
  cpu().sr = SR_Z | SR_N | SR_V;
  call(at::actor_probe_blocked);
  EXPECT_EQ(cpu().sr & 0x1F, SR_X | SR_C);
}

// Each frame lowers the wait by one and snaps y to the ground. Substate 3 follows only when the
// wait reaches 0, and with 2 or 30 it stays 2.
TEST_F(MoversTest, FallCountdownKeepsTheGroundAndEndsOnZero) {
  for (uint16_t wait : {1, 2, 30}) {
    SCOPED_TRACE(wait);
    walker(W_COAST, 2).pos(50, 80).field(walker::wait, wait);
    services().terrain.push_back(answer(GROUND, fx(90)));
    step(at::actor_fall_countdown);
    EXPECT_EQ(uget(walker::wait), wait - 1u);
    EXPECT_EQ(uget(obj::substate), wait == 1 ? 3u : 2u);
    EXPECT_EQ(uget(obj::y), fx(90));
  }
}

// The speed is 0x29000 in the cap's sign, whatever the cap's size or the facing. For example, cap
// -0x10000 with facing 0 still gives -0x29000. The puff sits 16 px on that side and 8 px lower.
TEST_F(MoversTest, LeapStartsAwayFromTheCapsSignWithAPuffBehind) {
  struct Case {
    int32_t cap;
    uint8_t facing;
    bool pool_full;
    int32_t x_vel, puff_dx;
  } cases[] = {
      {0x29000, 0, false, 0x29000, 16},
      {-0x29000, 1, false, -0x29000, -16},
      {-0x10000, 0, true, -0x29000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    fill_effect_pool(c.pool_full ? 1 : 0);
    walker(W_CHARGE, 2).pos(200, 100).x_vel(0x12345).field(walker::speed_cap, static_cast<uint32_t>(c.cap))
        .facing(c.facing);
    step(at::actor_leap_start);
    EXPECT_EQ(sget(obj::x_vel), c.x_vel);
    EXPECT_EQ(uget(obj::y_vel), 0xFFFAE000u);
    EXPECT_EQ(uget(obj::anim_script), rom::ACTOR_LEAP_ANIM);
    EXPECT_EQ(uget(obj::anim_timer), 0u);
    EXPECT_EQ(uget(obj::substate), 3u);
    const int puff = slot::EFFECT_POOL_FIRST;
    // With the pool full no type-21 slot appears, yet the leap itself starts unchanged.
    if (c.pool_full) {
      EXPECT_EQ(slots_of_type(21).size(), 0u);
      continue;
    }
    EXPECT_EQ(uget(obj::type, puff), 21u);
    EXPECT_EQ(uget(obj::timer, puff), 25u) << "the puff's word +80";
    EXPECT_EQ(slot_x(puff), 200 + c.puff_dx);
    EXPECT_EQ(slot_y(puff), 108);
    EXPECT_EQ(slot_get(puff, walker::accel), 0u) << "its long +88 cleared";
  }
}

// Gravity adds 0x6000 before anything else. While y_vel stays negative only the ahead probe runs.
// Once falling, a wall ahead negates the speed, cap and accel and flips facing. Ground below lands
// the walker only for GROUND and 0x0001000B.
TEST_F(MoversTest, LeapStepBouncesAndLandsOnlyOnFlatKindsWhileFalling) {
  struct Case {
    int32_t y_vel;
    uint32_t ahead, below;
    bool bounced, probed_below, landed;
  } cases[] = {
      {-0x10000, GROUND, GROUND, false, false, false},   // y_vel -0.625 after gravity: still rising
      {-0x6000, GROUND, GROUND, false, true, true},      // reaches 0 this frame
      {0x10000, WALL, GROUND, true, true, true},
      {0x10000, 0, 0, false, true, false},               // nothing below
      {0x10000, 0, 0x0001000B, false, true, true},
      {0x10000, 0, HIGH_KIND, false, true, false},
      {0x10000, 0, 0x0001000D, false, true, false},
      {0x10000, 0, CLASS_2, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y_vel << " below " << c.below);
    walker(W_CHARGE, 3).pos(200, 100).vel(0x29000, c.y_vel).facing(1)
        .field(walker::speed_cap, 0x29000).field(walker::accel, 0x6000);
    services().terrain.push_back(answer(c.ahead));
    services().terrain.push_back(answer(c.below, fx(120)));
    step(at::actor_leap_step);
    ASSERT_GE(services().probes.size(), 1u);
    // The bounce case expects the same probe x, so the probe uses the speed before it is negated.
    EXPECT_EQ(services().probes[0].x, fx(200) + 0xB1000 + 0x29000) << "ahead by the cap's sign plus one frame";
    EXPECT_EQ(sget(obj::x_vel), c.bounced ? -0x29000 : 0x29000);
    EXPECT_EQ(services().probes[0].y, fx(98));
    EXPECT_EQ(services().probes.size(), c.probed_below ? 2u : 1u);
    EXPECT_EQ(sget(walker::speed_cap), c.bounced ? -0x29000 : 0x29000);
    EXPECT_EQ(sget(walker::accel), c.bounced ? -0x6000 : 0x6000);
    EXPECT_EQ(uget(obj::facing), c.bounced ? 0u : 1u);
    EXPECT_EQ(uget(obj::substate), c.landed ? 4u : 3u);
    // y_vel is checked only when the walker has not landed.
    if (!c.landed) {
      EXPECT_EQ(sget(obj::y_vel), c.y_vel + 0x6000);
    }
    // The rising case leaves its below answer unused, so the queue is emptied so that it cannot
    // answer the next case's probe.
    services().probes.clear();
    services().terrain.clear();
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
