// The spawn and slot routines other handlers call by address: their register
// contracts, the slot searches' bounds and the effect spawner's placement.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// Where both slot scans stop: a failed type search leaves A3 here, and the count leaves A3 and A4
// here whether or not it finds anything.
constexpr uint32_t SCAN_END = slot::TABLE_END;
constexpr uint32_t X_TABLE = 0x040100, Y_TABLE = 0x040200;  // any velocity tables
// The type the effect spawners write into the slot they take.
constexpr uint16_t EFFECT = 45;

// Address registers can carry a high byte, so comparisons use the low 24 bits only.
uint32_t low24(uint32_t v) { return v & 0xFFFFFF; }

class SlotRoutinesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_find_type, actor_find_type},
              {at::actor_count_type, actor_count_type},
              {at::actor_bob_a2_y, actor_bob_a2_y},
              {at::actor_launch_slot_run, actor_launch_slot_run},
              {at::actor_debris_fall_step, actor_debris_fall_step},
              {at::actor_spawn_child_periodic, actor_spawn_child_periodic},
              {at::actor_lifetime_countdown, actor_lifetime_countdown},
              {at::actor_lifetime_countdown_b, actor_lifetime_countdown_b},
              {at::actor_emit_type45_every_16, actor_emit_type45_every_16},
              {at::actor_emit_type45, actor_emit_type45},
              {at::actor_emit_type45_now, actor_emit_type45_now}});
    stand_in_services(SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_TERRAIN);
    image();
    install();
    // Every slot the scans see is used unless a test frees it.
    for (int n = 0; n < slot::COUNT; ++n) SlotBuilder(n).type(999);
  }
  // The carry flag is how the search and effect routines report that no slot was found.
  bool carry() { return cpu().sr & SR_C; }
};

// The type in D0's low word is looked for in slots 2 to 63 in order. A match leaves A3 at that
// slot with carry clear; no match leaves A3 at SCAN_END with carry set. D0 and D1 come back
// unchanged.
TEST_F(SlotRoutinesTest, FindTypeAnswersTheFirstSlotFromTwoOnOrNoneWithCarry) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint16_t>> types;
    uint16_t wanted;
    uint32_t a3;
    bool carry;
  } cases[] = {
      {"first match in slot order", {{5, 7}, {9, 7}}, 7, slot::address(5), false},
      {"the last slot is scanned", {{63, 7}}, 7, slot::address(63), false},
      {"the player's and partner's slots are not", {{0, 7}, {1, 7}}, 7, SCAN_END, true},
      {"type 0 finds the first free slot", {{2, 0}, {40, 0}}, 0, slot::address(2), false},
      {"none", {}, 7, SCAN_END, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a table where every slot is used, so only the slots listed in the case
    // can match.
    for (int n = 0; n < slot::COUNT; ++n) slot_put(n, obj::type, 999);
    for (auto [n, t] : c.types) slot_put(n, obj::type, t);
    // The high word of D0 is junk, and type 7 is still found, so only the low word is compared.
    cpu().d[0] = 0xABCD0000u | c.wanted;
    cpu().d[1] = 0x11111111;
    call(at::actor_find_type);
    EXPECT_EQ(low24(cpu().a[3]), c.a3);
    EXPECT_EQ(carry(), c.carry);
    EXPECT_EQ(cpu().d[0], 0xABCD0000u | c.wanted);
    EXPECT_EQ(cpu().d[1], 0x11111111u);
  }
}

// Slots 2 to 63 whose type equals D0 are counted into D1; slots 0 and 1 are skipped.
TEST_F(SlotRoutinesTest, CountTypeCountsSlotsTwoToSixtyThreeIntoAWholeLong) {
  struct Case {
    const char* name;
    std::vector<int> slots;
    uint16_t type;
    uint32_t count;
  } cases[] = {
      {"none", {}, 12, 0},
      {"three, the last slot among them", {2, 30, 63}, 12, 3},
      {"the player's slot is not counted", {0, 1, 4}, 12, 1},
      {"free slots with type 0", {3, 33}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < slot::COUNT; ++n) slot_put(n, obj::type, 999);
    for (int n : c.slots) slot_put(n, obj::type, c.type);
    cpu().d[0] = c.type;
    // D1 starts all ones, so the exact counts prove the routine writes the whole long and not just
    // its low word.
    cpu().d[1] = 0xFFFFFFFF;
    call(at::actor_count_type);
    EXPECT_EQ(cpu().d[1], c.count);
    EXPECT_EQ(low24(cpu().a[3]), SCAN_END);
    EXPECT_EQ(low24(cpu().a[4]), SCAN_END);
  }
}

// A2 holds the slot, D2 the rise and D3 the reload. A call that finds the timer at 0 reloads it to
// 3 and lifts y by 2 (50 to 48). When the countdown later reaches 0, y drops back to 50. D2 and D3
// are left untouched.
TEST_F(SlotRoutinesTest, BobRaisesTheSlotOnTheTimersWrapAndPutsItBackWhenTheTimerReachesZero) {
  constexpr int PART = 9;
  SlotBuilder(PART).type(3).pos(100, 50).timer(0);
  cpu().a[2] = 0xFF000000u | slot::address(PART);
  cpu().d[2] = 2;
  cpu().d[3] = 3;
  std::vector<int> ys, timers;
  for (int i = 0; i < 8; ++i) {
    call(at::actor_bob_a2_y);
    ys.push_back(slot_y(PART));
    timers.push_back(slot_get_signed(PART, obj::timer));
  }
  EXPECT_EQ(ys, (std::vector<int>{48, 48, 48, 50, 48, 48, 48, 50}));
  EXPECT_EQ(timers, (std::vector<int>{3, 2, 1, 0, 3, 2, 1, 0}));
  EXPECT_EQ(cpu().d[2], 2u);
  EXPECT_EQ(cpu().d[3], 3u);

  // Only the reload's low two bits count: 4 climbs every call.
  SlotBuilder(PART).type(3).pos(100, 50).timer(0);
  // Since 4 & 3 = 0, the reload is 0, so every call finds the timer at 0 again and lifts once
  // more: three calls take y from 50 to 44.
  cpu().d[3] = 4;
  for (int i = 0; i < 3; ++i) call(at::actor_bob_a2_y);
  EXPECT_EQ(slot_y(PART), 44);
}

// Starting at A3, D0 + 1 slots (here 3) each take one long from A4 as x speed, one from A5 as y
// speed, and D1 as state, and get flag bit 0 set ($40 becomes $41). Slot 13 keeping state 9 shows
// the run stops after three. A3 is left at the next slot, A4 and A5 advance 12 bytes, and D0 ends
// at $FFFF.
TEST_F(SlotRoutinesTest, LaunchGivesEachSlotOfTheRunItsVelocitiesAndState) {
  image().longs(X_TABLE, {0x10000, 0xFFFF0000, 0x8000}).longs(Y_TABLE, {0xFFFE0000, 0x20000, 0});
  for (int n = 10; n <= 12; ++n) SlotBuilder(n).type(50).flags(0x40);
  SlotBuilder(13).type(50).state(9);
  cpu().a[3] = 0xFF000000u | slot::address(10);
  cpu().a[4] = X_TABLE;
  cpu().a[5] = Y_TABLE;
  cpu().d[0] = 2;
  cpu().d[1] = 6;
  call(at::actor_launch_slot_run);
  const uint32_t xs[] = {0x10000, 0xFFFF0000, 0x8000}, ys[] = {0xFFFE0000, 0x20000, 0};
  for (int n = 10; n <= 12; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_get(n, obj::x_vel), xs[n - 10]);
    EXPECT_EQ(slot_get(n, obj::y_vel), ys[n - 10]);
    EXPECT_EQ(slot_get(n, obj::state), 6u);
    EXPECT_EQ(slot_get(n, obj::flags), 0x41u);
  }
  EXPECT_EQ(slot_get(13, obj::state), 9u);
  EXPECT_EQ(low24(cpu().a[3]), slot::address(13));
  EXPECT_EQ(cpu().a[4], X_TABLE + 12);
  EXPECT_EQ(cpu().a[5], Y_TABLE + 12);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
}

// Gravity adds $2000 a frame, and the terrain is probed only while falling. On ground ($10001 in
// D2), the whole part of the speed is halved with the fraction kept, and the result is negated:
// both $2.4000 and $3.4000 become -$1.4000. At $1.4000 the debris stops instead, with state 3 and
// $0.4000 left. A camera past x frees the slot, while an equal camera does not. Type 32 skips all
// this and advances. Priority goes to $FF and visibility follows the frame's low bit.
TEST_F(SlotRoutinesTest, DebrisFallsBouncesStopsAndLeavesBehindTheCamera) {
  constexpr int DEBRIS = 40;
  struct Case {
    const char* name;
    uint16_t type;
    int camera_x, x;
    uint32_t y_vel;
    uint32_t ground;  // the probe's D2
    uint16_t frame;
    bool probed, freed;
    uint16_t state;
    uint32_t y_vel_after;
  } cases[] = {
      {"falling in the air gains 1/8", 7, 100, 100, 0x00010000, 0, 1, true, false, 2, 0x00012000},
      {"rising does not probe", 7, 100, 120, 0xFFFF0000, 0x10001, 2, false, false, 2, 0xFFFF2000},
      {"landing at 2 bounces at half speed", 7, 0, 120, 0x00024000, 0x10001, 3, true, false, 2, 0xFFFEC000},
      {"landing at 3 keeps the fraction", 7, 0, 120, 0x00034000, 0x10001, 3, true, false, 2, 0xFFFEC000},
      {"landing at 1 stops and advances", 7, 0, 120, 0x00014000, 0x10001, 4, true, false, 3, 0x00004000},
      {"camera one pixel past frees it", 7, 121, 120, 0x00010000, 0, 4, false, true, 0, 0},
      {"type 32 advances instead", 32, 121, 120, 0x00010000, 0, 4, false, false, 3, 0x00010000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().probes.clear();
    services().cleared_slots.clear();
    TerrainAnswer answer;
    answer.d2 = c.ground;
    services().terrain = {answer};
    ram_w16(ram::camera_x, c.camera_x);
    ram_w16(ram::frame_counter, c.frame);
    SlotBuilder(DEBRIS).type(c.type).state(2).pos(c.x, 80).y_vel(static_cast<int32_t>(c.y_vel));
    call_on(at::actor_debris_fall_step, DEBRIS);
    EXPECT_EQ(services().probes.size(), c.probed ? 1u : 0u);
    EXPECT_EQ(!services().cleared_slots.empty(), c.freed);
    if (c.freed) continue;
    EXPECT_EQ(slot_get(DEBRIS, obj::state), c.state);
    EXPECT_EQ(slot_get(DEBRIS, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get(DEBRIS, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(DEBRIS, obj::hidden), c.frame & 1u);
  }
}

// The debris is on screen and rising, so no probe is made. Slot 50 is the only free slot, and it
// receives the effect on frame 16 but not on frame 17.
TEST_F(SlotRoutinesTest, DebrisOnScreenSendsAnEffectEverySixteenFrames) {
  constexpr int DEBRIS = 40;
  for (uint16_t frame : {16, 17}) {
    SCOPED_TRACE(frame);
    for (int n = 0; n < slot::COUNT; ++n) slot_put(n, obj::type, 999);
    slot_put(50, obj::type, 0);
    ram_w16(ram::camera_x, 0);
    ram_w16(ram::frame_counter, frame);
    SlotBuilder(DEBRIS).type(7).state(2).pos(100, 80).y_vel(-0x10000);
    call_on(at::actor_debris_fall_step, DEBRIS);
    EXPECT_EQ(slot_get(50, obj::type), frame == 16 ? EFFECT : 0u);
  }
}

// A spawn happens when frame & D2 is 0. The facing selects the word from A4 (x offset) and A5 (x
// speed): 100 + 24 = 124 facing right, 100 - 24 = 76 facing left. The child gets y = 60 + D5 = 50,
// D3 as y speed, D4 as type, D6 as hp and D7 as script. It keeps its old x fraction and state and
// gets flag bit 0 set. A2, D0, D1 and D2 return the child, its x, its y and 2 × facing. With no
// spawn, none of these registers change.
TEST_F(SlotRoutinesTest, PeriodicChildTakesTheFirstFreeSlotOnMaskedFrames) {
  constexpr int PARENT = 5, CHILD = 20;
  constexpr uint32_t OFFSETS = 0x040000, SPEEDS = 0x040010;
  image().words(OFFSETS, {24, static_cast<uint16_t>(-24)}).words(SPEEDS, {0x0002, 0xFFFE});
  struct Case {
    const char* name;
    uint16_t frame, mask;
    uint8_t facing;
    bool free_slot, spawned;
    int16_t x, x_speed;
  } cases[] = {
      {"mask 0 spawns every frame, facing right", 13, 0, 0, true, true, 124, 2},
      {"facing left takes the second words", 8, 7, 1, true, true, 76, -2},
      {"masked frame does nothing", 9, 7, 0, true, false, 0, 0},
      {"no free slot does nothing", 8, 7, 0, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < slot::COUNT; ++n) slot_put(n, obj::type, 999);
    if (c.free_slot) {
      SlotBuilder(CHILD).state(4).x_fx(0x00001234).flags(0x40);
    }
    SlotBuilder(PARENT).type(60).pos(100, 60).facing(c.facing);
    ram_w16(ram::frame_counter, c.frame);
    CpuBlock& r = cpu();
    r.a[3] = 0xFF000000u | slot::address(PARENT);
    r.a[4] = OFFSETS;
    r.a[5] = SPEEDS;
    r.d[1] = 0x11111111;
    r.d[2] = c.mask;
    r.d[3] = 0xFFFD;
    r.d[4] = 77;
    r.d[5] = static_cast<uint16_t>(-10);
    r.d[6] = 30;
    r.d[7] = 0x00050000;
    const CpuBlock before = r;
    call(at::actor_spawn_child_periodic);
    if (!c.spawned) {
      EXPECT_EQ(slot_get(CHILD, obj::type), c.free_slot ? 0u : 999u);
      for (int reg : {1, 2, 3, 4, 5, 6, 7}) EXPECT_EQ(r.d[reg], before.d[reg]) << "D" << reg;
      for (int reg : {1, 3, 4, 5}) EXPECT_EQ(r.a[reg], before.a[reg]) << "A" << reg;
      continue;
    }
    EXPECT_EQ(slot_get(CHILD, obj::type), 77u);
    EXPECT_EQ(slot_x(CHILD), c.x);
    EXPECT_EQ(slot_get(CHILD, obj::x) & 0xFFFF, 0x1234u);  // fraction kept
    EXPECT_EQ(slot_y(CHILD), 50);
    EXPECT_EQ(static_cast<int16_t>(slot_get(CHILD, obj::x_vel) >> 16), c.x_speed);
    EXPECT_EQ(slot_get(CHILD, obj::y_vel) >> 16, 0xFFFDu);
    EXPECT_EQ(slot_get(CHILD, obj::anim_script), 0x00050000u);
    EXPECT_EQ(slot_get(CHILD, obj::hp), 30u);
    EXPECT_EQ(slot_get(CHILD, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(CHILD, obj::flags), 0x41u);
    EXPECT_EQ(slot_get(CHILD, obj::state), 4u);
    EXPECT_EQ(low24(r.a[2]), slot::address(CHILD));
    EXPECT_EQ(r.d[0] & 0xFFFF, static_cast<uint16_t>(c.x));
    EXPECT_EQ(r.d[1] & 0xFFFF, 50u);
    EXPECT_EQ(r.d[2] & 0xFFFF, 2u * c.facing);
  }
}

// HP counts down by one per call, and reaching 0 frees the slot. An HP of 0 wraps to $FFFF and is
// not freed. Both entry points behave the same.
TEST_F(SlotRoutinesTest, LifetimeCountdownFreesTheSlotWhenItReachesZeroAtBothAddresses) {
  constexpr int OBJ = 12;
  struct Case {
    int32_t life;
    bool freed;
    uint16_t left;
  } cases[] = {{2, false, 1}, {1, true, 0}, {0, false, 0xFFFF}};
  for (uint32_t entry : {at::actor_lifetime_countdown, at::actor_lifetime_countdown_b}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << entry << " life " << c.life);
      services().cleared_slots.clear();
      SlotBuilder(OBJ).type(44).hp(c.life);
      call_on(entry, OBJ);
      EXPECT_EQ(!services().cleared_slots.empty(), c.freed);
      if (!c.freed) {
        EXPECT_EQ(slot_get(OBJ, obj::hp), c.left);
      }
    }
  }
}

// Random $0123 gives dx +3; $8005 gives 5 - 32 = -27. An odd frame moves the offset 32 up, so +3
// becomes -29. The effect gets the emitter's whole-pixel x speed ($3.1234 becomes $3.0000), a
// fixed rise of -$1.8000, hp 14 and flags 3. The emitter's 128 bytes must stay unchanged.
TEST_F(SlotRoutinesTest, EffectLandsWithinThirtyTwoPixelsOfTheEmitterAndRises) {
  constexpr int EMITTER = 6, FREE = 45;
  struct Case {
    const char* name;
    uint16_t random, frame;
    int dx, dy;
  } cases[] = {
      {"positive random, even frame", 0x0123, 0x0046, 0x03, 0x03},
      {"negative random keeps -32..-1", 0x8005, 0x0046, -27, 0x03},
      {"odd frame puts it above", 0x0123, 0x0047, 0x03, -29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < slot::COUNT; ++n) slot_put(n, obj::type, 999);
    SlotBuilder(FREE).type(0);
    SlotBuilder(EMITTER).type(60).pos(200, 100).vel(0x00031234, 0x7000);
    ram_w16(ram::random_value, c.random);
    ram_w16(ram::frame_counter, c.frame);
    const std::vector<uint8_t> emitter(g_machine.m68k_ram + (slot::address(EMITTER) & 0xFFFF),
                                       g_machine.m68k_ram + (slot::address(EMITTER) & 0xFFFF) + 128);
    call_on(at::actor_emit_type45_now, EMITTER);
    EXPECT_FALSE(carry());
    EXPECT_EQ(low24(cpu().a[2]), slot::address(FREE));
    EXPECT_EQ(slot_get(FREE, obj::type), EFFECT);
    EXPECT_EQ(slot_x(FREE), 200 + c.dx);
    EXPECT_EQ(slot_y(FREE), 100 + c.dy);
    EXPECT_EQ(slot_get(FREE, obj::x_vel), 0x00030000u);  // the emitter's pixel speed only
    EXPECT_EQ(slot_get(FREE, obj::y_vel), 0xFFFE8000u);
    EXPECT_EQ(slot_get(FREE, obj::hp), 14u);
    EXPECT_EQ(slot_get(FREE, obj::flags), 3u);
    EXPECT_EQ(slot_get(FREE, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(FREE, obj::anim_script), rom::BURST_ANIMATION);
    EXPECT_EQ(std::vector<uint8_t>(g_machine.m68k_ram + (slot::address(EMITTER) & 0xFFFF),
                                   g_machine.m68k_ram + (slot::address(EMITTER) & 0xFFFF) + 128),
              emitter);
  }
}

// The search reaches slot 31 but not slot 30. On failure, carry is set, A2 is left at slot 30 and
// D0 at $FFFF.
TEST_F(SlotRoutinesTest, EffectSearchCoversThirtyThreeSlotsDownToSlotThirtyOne) {
  constexpr int EMITTER = 6;
  struct Case {
    const char* name;
    int free_slot;
    bool found;
  } cases[] = {{"slot 32 is searched", 32, true}, {"slot 31 is", 31, true}, {"slot 30 is not", 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < slot::COUNT; ++n) slot_put(n, obj::type, 999);
    SlotBuilder(c.free_slot).type(0);
    SlotBuilder(EMITTER).type(60).pos(200, 100);
    call_on(at::actor_emit_type45_now, EMITTER);
    EXPECT_EQ(carry(), !c.found);
    EXPECT_EQ(slot_get(c.free_slot, obj::type), c.found ? EFFECT : 0u);
    if (!c.found) {
      EXPECT_EQ(low24(cpu().a[2]), slot::address(30));  // below the last slot tested
      EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
    }
  }
}

// The plain emitter spawns only when D0 is 0, whatever the frame. The every-16 emitter spawns on
// frame 32 even with D0 = 9, and not on frame 33 even with D0 = 0.
TEST_F(SlotRoutinesTest, TriggeredEmittersSpawnOnlyOnATriggerOfZero) {
  constexpr int EMITTER = 6, FREE = 45;
  struct Case {
    const char* name;
    uint32_t entry;
    uint16_t d0, frame;
    bool spawned;
  } cases[] = {
      {"trigger 0", at::actor_emit_type45, 0, 3, true},
      {"trigger 5", at::actor_emit_type45, 5, 0, false},
      {"every 16: frame 32", at::actor_emit_type45_every_16, 9, 32, true},
      {"every 16: frame 33", at::actor_emit_type45_every_16, 0, 33, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < slot::COUNT; ++n) slot_put(n, obj::type, 999);
    SlotBuilder(FREE).type(0);
    SlotBuilder(EMITTER).type(60).pos(200, 100);
    ram_w16(ram::frame_counter, c.frame);
    cpu().d[0] = c.d0;
    call_on(c.entry, EMITTER);
    EXPECT_EQ(slot_get(FREE, obj::type), c.spawned ? EFFECT : 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
