// The spiral orbiter (polar offset, spiral, blink and release), the radial
// burst and the ring controller.
#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ORBITER = 10;
constexpr uint16_t ORBITER_TYPE = 233;
constexpr uint16_t PART_TYPE = 235;

// A wave table with a few known bytes: index 0x50 = 100, 0x10 = -10,
// 0x40 = 127, 0x00 = 0; the rest 1.
uint8_t test_wave(uint8_t index) {
  // 0xF6 is the signed byte -10; the cases below read it as negative.
  switch (index) {
    case 0x50: return 100;
    case 0x10: return 0xF6;
    case 0x40: return 127;
    case 0x00: return 0;
    default: return 1;
  }
}

class OrbiterTest : public FlyerTest {
 protected:
  void SetUp() override {
    FlyerTest::SetUp();
    // Polar offsets and set-up positions then come from these known bytes.
    services().wave = test_wave;
  }
  // The dying code with the orbiter in the given substate.
  void dying(int slot_index) { call_on(SPIRAL_DYING, slot_index); }
  // State 2 with substate 1 is the releasing step of the dying code; wave 0 releases type 297
  // items, wave 1 type 224 objects.
  void releasing(int slot_index, uint16_t wave) {
    SlotBuilder(slot_index).type(ORBITER_TYPE).state(2).substate(1).field(spiral::wave, wave);
  }
};

TEST_F(OrbiterTest, PolarOffsetScalesTheWaveBytesByTheRadius) {
  // D0's low byte is the angle and D1's low word a signed radius: D6 = wave(angle + 0x40) * 16 *
  // radius and D7 = wave(angle) * 16 * radius, so angle 0x10 at radius 2048 gives 100 and -10
  // times 32768, and radius 0xFFFF flips them to -1600 and 160. D0 keeps its upper word and only
  // the low byte of its lower word: 0x12340110 becomes 0x12340010.
  struct Case {
    uint32_t d0;
    uint16_t d1;
    uint32_t d0_after, d6, d7;
  } cases[] = {
      {0x12340110, 2048, 0x12340010, 100 * 16 * 2048, static_cast<uint32_t>(-10 * 16 * 2048)},
      {0x00000010, 0xFFFF, 0x00000010, static_cast<uint32_t>(-1600), 160},
      {0x00000000, 10016, 0x00000000, 127 * 16 * 10016, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d0);
    tr_d(0) = c.d0;
    // 0xABCD in D1's upper half must survive; only the low word is the radius.
    tr_d(1) = 0xABCD0000u | c.d1;
    tr_d(2) = 2;
    tr_d(5) = 5;
    tr_a(1) = 0xFFFFC500;
    call(at::actor_polar_offset_03ce90);
    EXPECT_EQ(tr_d(0), c.d0_after);
    EXPECT_EQ(tr_d(6), c.d6);
    EXPECT_EQ(tr_d(7), c.d7);
    EXPECT_EQ(tr_d(1), 0xABCD0000u | c.d1);
    EXPECT_EQ(tr_d(2), 2u);
    EXPECT_EQ(tr_d(5), 5u);
    EXPECT_EQ(tr_a(1), 0xFFFFC500u);
  }
}

TEST_F(OrbiterTest, SetUpPlacesItFarOutOnItsStartingAngle) {
  // The angle 0x0310 uses only its low byte 0x10; velocity, hit points and animation script are
  // preset to show which ones set-up keeps.
  SlotBuilder(ORBITER).type(ORBITER_TYPE).field(spiral::angle, 0x0310).hp(2).vel(0x10000, 0x10000)
      .field(obj::anim_script, 0x03D000);
  call_on(at::actor_spiral_orbiter, ORBITER);
  EXPECT_EQ(slot_get(ORBITER, obj::state), 1u);
  // 0x27200000 holds 10016 in its upper word, the start radius, so the position lies 100 and -10
  // times 16 * 10016 from the centre at x 0xA0, y 0x80 in the upper words.
  EXPECT_EQ(slot_get(ORBITER, spiral::radius), 0x27200000u);
  EXPECT_EQ(slot_get(ORBITER, obj::x), 0x00A00000u + 100u * 16 * 10016);
  EXPECT_EQ(slot_get(ORBITER, obj::y), 0x00800000u - 10u * 16 * 10016);
  EXPECT_EQ(slot_get(ORBITER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(ORBITER, obj::y_vel), 0u);
  EXPECT_EQ(ram16(field_addr(ORBITER, obj::events)), 0x0051u) << "no cull bit";
  EXPECT_EQ(ram32(field_addr(ORBITER, obj::box_w)), 0x0009000Cu);
  EXPECT_EQ(slot_get(ORBITER, obj::contact_damage), 12u);
  EXPECT_EQ(slot_get(ORBITER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(ORBITER, obj::hp), 2u) << "the creator's hit points";
  EXPECT_EQ(slot_get(ORBITER, obj::anim_script), 0x03D000u);
}

TEST_F(OrbiterTest, SpiralsInOntoRadius2048AndStaysThere) {
  SlotBuilder(ORBITER).type(ORBITER_TYPE).state(1).field(spiral::angle, 0x10).field(spiral::radius, 0x27200000);
  call_on(at::actor_spiral_orbiter, ORBITER);
  // 3.5 is 0x38000 in 16.16, added to the angle long whose upper word was 0x10.
  EXPECT_EQ(ram32(field_addr(ORBITER, spiral::angle)), 0x00138000u) << "+3.5 a frame";
  // The gap to 0x08000000 is 0x1F200000; 1/64 of it is 0x7C8000, and 0x27200000 - 0x7C8000 =
  // 0x26A38000.
  EXPECT_EQ(slot_get(ORBITER, spiral::radius), 0x26A38000u) << "1/64 of the gap, floored";
  int frames = 1;
  // The loop needs the radius to land exactly on 0x08000000, upper word 2048; the 100 further
  // frames then show it stays.
  while (slot_get(ORBITER, spiral::radius) != 0x08000000u && frames < 5000) {
    call_on(at::actor_spiral_orbiter, ORBITER);
    ++frames;
  }
  EXPECT_LT(frames, 5000) << "reaches the final radius exactly";
  for (int f = 0; f < 100; ++f) call_on(at::actor_spiral_orbiter, ORBITER);
  EXPECT_EQ(slot_get(ORBITER, spiral::radius), 0x08000000u);
  // On the circle of radius word 2048: angle low byte 0x10 again after
  // 512 frames of 3.5 (7 turns).
  ram_w32(field_addr(ORBITER, spiral::angle), 0x000C8000);
  call_on(at::actor_spiral_orbiter, ORBITER);
  EXPECT_EQ(slot_get(ORBITER, obj::x), 0x00A00000u + 100u * 16 * 2048);
  EXPECT_EQ(slot_get(ORBITER, obj::y), 0x00800000u - 10u * 16 * 2048);
}

TEST_F(OrbiterTest, ShotDownItBlinksTenTimesThenFreesItselfAndReleasesItsWave) {
  // Hit points of -1 count as shot down on the first frame.
  SlotBuilder(ORBITER).type(ORBITER_TYPE).state(1).field(spiral::radius, 0x08000000).flags(0x51).hp(-1)
      .field(obj::hidden, 0).field(spiral::wave, 0);
  EXPECT_FALSE(run_handler(at::actor_spiral_orbiter, ORBITER).freed);
  EXPECT_EQ(slot_get(ORBITER, obj::state), 2u);
  EXPECT_EQ(slot_get(ORBITER, obj::substate), 0u);
  EXPECT_EQ(slot_get(ORBITER, obj::flags), 0x01u);
  EXPECT_EQ(ram32(field_addr(ORBITER, obj::damage)), 0x7FFF7FFFu);
  EXPECT_EQ(slot_get(ORBITER, obj::hidden), 1u) << "the first toggle in the frame of the hit";
  // Timer 3 counts down the frames to the next toggle, which falls on frame 4.
  EXPECT_EQ(slot_get(ORBITER, obj::timer), 3u);
  EXPECT_EQ(slot_get(ORBITER, spiral::blinks_left), 8u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0470}));

  std::vector<int> toggles;
  uint8_t hidden = 1;
  int freed_at = -1;
  // Each later frame runs one handler pass; a change in hidden records the frame, and the pass
  // that frees the slot ends the loop.
  for (int f = 1; f <= 40 && freed_at < 0; ++f) {
    if (run_handler(at::actor_spiral_orbiter, ORBITER).freed) freed_at = f;
    else if (slot_get(ORBITER, obj::hidden) != hidden) {
      hidden = static_cast<uint8_t>(slot_get(ORBITER, obj::hidden));
      toggles.push_back(f);
    }
  }
  EXPECT_EQ(toggles, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36}));
  EXPECT_EQ(hidden, 0u) << "ten toggles in all";
  // After the ninth later toggle at frame 36 the next frame frees the slot and releases wave A
  // into the following free slots.
  EXPECT_EQ(freed_at, 37);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(slot_get(ORBITER + k, obj::type), 297u);
  EXPECT_EQ(services().sounds.size(), 1u);
}

TEST_F(OrbiterTest, WaveAFillsTheNextFreeSlotsWithRewardItems) {
  releasing(ORBITER, 0);
  // Used slots at +2 and +4 are stepped over; slot +5 holds leftovers the release must overwrite.
  fill_slots(ORBITER + 2, ORBITER + 2, 77);
  fill_slots(ORBITER + 4, ORBITER + 4, 77);
  SlotBuilder(ORBITER + 5).field(obj::anim_script, 0x03C682).field(obj::damage, 0xFFFF);
  dying(ORBITER);
  EXPECT_EQ(slot_get(ORBITER, obj::type), 0u);
  // The five free slots after the orbiter, in order.
  const int filled[] = {ORBITER + 1, ORBITER + 3, ORBITER + 5, ORBITER + 6, ORBITER + 7};
  for (int k = 0; k < 5; ++k) {
    const int n = filled[k];
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_get(n, obj::type), 297u);
    EXPECT_EQ(ram32(field_addr(n, obj::state)), 0u);
    EXPECT_EQ(slot_get(n, obj::x), 336u << 16);
    // Each item sits at x 336, 36 px below the one before from y 64, moving left at 4 px a frame
    // (0xFFFC0000).
    EXPECT_EQ(slot_get(n, obj::y), static_cast<uint32_t>(64 + 36 * k) << 16);
    EXPECT_EQ(slot_get(n, obj::x_vel), 0xFFFC0000u);
    EXPECT_EQ(slot_get(n, obj::y_vel), 0u);
    EXPECT_EQ(ram16(field_addr(n, obj::events)), 3u);
    EXPECT_EQ(ram32(field_addr(n, obj::damage)), 0u);
    EXPECT_EQ(ram16(field_addr(n, obj::facing)), 0u);
    EXPECT_EQ(slot_get(n, obj::priority), 0xFFu);
    EXPECT_EQ(ram32(field_addr(n, obj::box_w)), 0x00080008u);
  }
  EXPECT_EQ(slot_get(ORBITER + 2, obj::type), 77u) << "used slots are skipped, not counted";
  EXPECT_EQ(slot_get(ORBITER + 4, obj::type), 77u);
  EXPECT_EQ(slot_get(ORBITER + 8, obj::type), 0u);
  ASSERT_EQ(hooks().size(), 5u);
  for (int k = 0; k < 5; ++k) {
    // One hook call per item at 0x03CF86, with A2 on the new object, made after x is written and
    // before y.
    EXPECT_EQ(hooks()[k].address, 0x03CF86u);
    EXPECT_EQ(hooks()[k].cpu.a[2], 0xFF000000u | slot::address(filled[k]));
    EXPECT_EQ(hooks()[k].x, 336u << 16) << "hooked right after the x";
    EXPECT_EQ(hooks()[k].y, 0u);
  }
}

TEST_F(OrbiterTest, WaveBPlacesType224ObjectsAndLeavesTheirFieldsToThem) {
  releasing(ORBITER, 1);
  // Leftover events and x speed in the first slot show that wave B writes only type and position.
  SlotBuilder(ORBITER + 1).field(obj::events, 0x77).field(obj::x_vel, 0x1234);
  dying(ORBITER);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(slot_get(ORBITER + 1 + k, obj::type), 224u);
    EXPECT_EQ(slot_get(ORBITER + 1 + k, obj::x), 336u << 16);
    // Wave B spaces its objects 38 px apart, from y 64.
    EXPECT_EQ(slot_get(ORBITER + 1 + k, obj::y), static_cast<uint32_t>(64 + 38 * k) << 16);
    EXPECT_EQ(hooks()[k].address, 0x03CFF2u);
  }
  EXPECT_EQ(slot_get(ORBITER + 1, obj::events), 0x77u);
  EXPECT_EQ(slot_get(ORBITER + 1, obj::x_vel), 0x1234u);
}

TEST_F(OrbiterTest, ReleaseStaysBelowSlotCE00AndStopsOnTheHooksWord) {
  struct Case {
    const char* what;
    uint16_t wave;
    int orbiter;
    std::vector<int> used;
    int hook_stop;  // the hook call that answers non-zero, -1 none
    std::vector<int> released;
  } cases[] = {
      {"last slot before the bound", 0, 27, {}, -1, {28}},
      {"the last general slot tests the next one", 0, 31, {}, -1, {32}},
      {"cut short by used slots", 0, 24, {26}, -1, {25, 27}},
      {"hook answers on the second object", 0, 10, {}, 1, {11, 12}},
      {"wave B: last slot before the bound", 1, 27, {}, -1, {28}},
      {"wave B: cut short by used slots", 1, 24, {26}, -1, {25, 27}},
      {"wave B: hook answers on the third object", 1, 10, {}, 2, {11, 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All of RAM is zeroed per case so no earlier release is counted in this one.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    clear_hooks();
    // The hook call with this index answers non-zero; -1 leaves every call at zero.
    hook_answer_at_call = c.hook_stop;
    releasing(c.orbiter, c.wave);
    for (int n : c.used) fill_slots(n, n, 77);
    dying(c.orbiter);
    const uint32_t type = c.wave ? 224u : 297u;
    std::vector<int> released;
    // Released slots are those after the orbiter holding the wave's type.
    for (int n = c.orbiter + 1; n < 64; ++n)
      if (slot_get(n, obj::type) == type) released.push_back(n);
    EXPECT_EQ(released, c.released);
    for (int n : c.used) EXPECT_EQ(slot_get(n, obj::type), 77u);
    if (c.hook_stop >= 0) {
      const int last = c.released.back();
      // The last object has its x but no y or speed, so the hook's answer ends the release right
      // after x.
      EXPECT_EQ(slot_get(last, obj::x), 336u << 16);
      EXPECT_EQ(slot_get(last, obj::y), 0u) << "nothing after the hook";
      EXPECT_EQ(slot_get(last, obj::x_vel), 0u);
    }
  }
}

TEST_F(OrbiterTest, RadialBurstFliesStraightAwayFromTheCentreOnce) {
  // Velocities are 255 * 255 * 8 along the line from the centre at 160, 128; a part exactly on the
  // centre gets whatever math_direction answers there, which here points right.
  struct Case {
    int32_t x, y;
    uint32_t x_vel, y_vel;
  } cases[] = {
      {260, 128, 255 * 255 * 8, 0},
      {60, 128, static_cast<uint32_t>(-255 * 255 * 8), 0},
      {160, 300, 0, 255 * 255 * 8},
      {160, 128, 255 * 255 * 8, 0},  // no vector: math_direction's answer for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SlotBuilder(ORBITER).type(PART_TYPE).state(3).pos(c.x, c.y).flags(0x51);
    clear_calls();
    call_on(at::actor_radial_burst, ORBITER);
    EXPECT_EQ(slot_get(ORBITER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(ORBITER, obj::y_vel), c.y_vel);
    EXPECT_EQ(ram16(field_addr(ORBITER, obj::events)), 3u);
    EXPECT_EQ(slot_get(ORBITER, obj::substate), 1u);
    EXPECT_EQ(slot_get(ORBITER, obj::state), 3u);
    ASSERT_EQ(calls_to(at::math_direction), 1);
    const CpuBlock& in = calls()[0].cpu;
    // math_direction gets the part's position and the centre, each with 0x4000 added: 0x40A0 and
    // 0x4080 are 160 and 128.
    EXPECT_EQ(in.d[4] & 0xFFFF, static_cast<uint32_t>(c.x + 0x4000));
    EXPECT_EQ(in.d[5] & 0xFFFF, static_cast<uint32_t>(c.y + 0x4000));
    EXPECT_EQ(in.d[6] & 0xFFFF, 0x40A0u);
    EXPECT_EQ(in.d[7] & 0xFFFF, 0x4080u);
  }
  // Launched already: nothing more.
  SlotBuilder(ORBITER).type(PART_TYPE).substate(1).pos(260, 128).vel(0x123, 0x456).flags(0x51);
  clear_calls();
  call_on(at::actor_radial_burst, ORBITER);
  EXPECT_EQ(slot_get(ORBITER, obj::x_vel), 0x123u);
  EXPECT_EQ(slot_get(ORBITER, obj::y_vel), 0x456u);
  EXPECT_EQ(ram16(field_addr(ORBITER, obj::events)), 0x51u);
  EXPECT_TRUE(calls().empty());
}

class RingTest : public FlyerTest {
 protected:
  static constexpr int RING = 5;
  // The third argument to run_handler is the frame count.
  HandlerRun run(int frames = 1) { return run_handler(at::actor_ring_controller, RING, frames); }
  // A ring in state 1 with all eight parts after it, each of type 235 in state 1, substate 4.
  void whole_ring() {
    SlotBuilder(RING).type(236).state(1).field(obj::hidden, 1);
    for (int k = 1; k <= 8; ++k) SlotBuilder(RING + k).type(PART_TYPE).state(1).substate(4);
  }
};

TEST_F(RingTest, MakesEightPartsInTheSlotsAfterItsOwn) {
  SlotBuilder(RING).type(236).field(obj::events, 0x53);
  // Slots RING+1 to RING+9 hold leftovers; eight are replaced and the ninth must stay.
  for (int k = 1; k <= 9; ++k)
    SlotBuilder(RING + k).type(99).state(5).pos(10, 10).field(obj::anim_delay, 7).field(spiral::wave, 9)
        .field(drone::start_x, 0x5555);
  call_on(at::actor_ring_controller, RING);
  EXPECT_EQ(tr_a(7), 0xFFFFFE00u) << "the counter is off the stack";
  EXPECT_EQ(slot_get(RING, obj::state), 1u);
  EXPECT_EQ(slot_get(RING, obj::hidden), 1u);
  EXPECT_EQ(ram16(field_addr(RING, obj::events)), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0044}));
  for (int k = 0; k < 8; ++k) {
    const int n = RING + 1 + k;
    SCOPED_TRACE(k);
    EXPECT_EQ(slot_get(n, obj::type), PART_TYPE);
    EXPECT_EQ(slot_get(n, obj::state), 0u);
    EXPECT_EQ(slot_get(n, obj::x), 0u);
    // Eight parts spread 32 angle steps apart: 0, 32, ... 224.
    EXPECT_EQ(slot_get(n, spiral::angle), static_cast<uint32_t>(32 * k));
    EXPECT_EQ(slot_get(n, spiral::angle_frac), 0u);
    EXPECT_EQ(slot_get(n, obj::anim_delay), 0u);
    // Even parts take their own script at RING_PART_ANIMS + 4k and wave 0; odd parts share
    // SHOOTER_ANIM_FLY and wave 1.
    EXPECT_EQ(slot_get(n, obj::anim_script), k % 2 == 0 ? rom::RING_PART_ANIMS + 4 * k : rom::SHOOTER_ANIM_FLY);
    EXPECT_EQ(slot_get(n, spiral::wave), static_cast<uint32_t>(k % 2));
    EXPECT_EQ(slot_get(n, drone::start_x), 0x5555u) << "bytes past 79 kept";
  }
  EXPECT_EQ(slot_get(RING + 9, obj::type), 99u);
}

TEST_F(RingTest, ALostOrDyingPartSendsTheOthersOff) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, uint16_t>> types;   // part k (1-8) becomes this type
    std::vector<std::pair<int, uint16_t>> states;  // part k gets this state
    int skipped;                                   // 0: the ring holds
  } cases[] = {
      {"whole", {}, {{3, 3}}, 0},
      {"part freed", {{3, 0}}, {}, 3},
      {"part dying", {}, {{5, 2}}, 5},
      {"slot reused by another type", {{8, 99}}, {}, 8},
      {"two fail: only the first is skipped", {{2, 0}}, {{6, 2}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rebuilds the whole ring before spoiling some parts.
    whole_ring();
    for (auto [k, t] : c.types) slot_put(RING + k, obj::type, t);
    for (auto [k, s] : c.states) slot_put(RING + k, obj::state, s);
    run();
    // A part in state 3, as in the first row, does not break the ring.
    if (c.skipped == 0) {
      EXPECT_EQ(slot_get(RING, obj::state), 1u);
      for (int k = 1; k <= 8; ++k) EXPECT_EQ(slot_get(RING + k, obj::substate), 4u);
      continue;
    }
    // The ring goes to state 2 and every part but the first failed one is set to state 3, substate
    // 0, where the radial burst launches it.
    EXPECT_EQ(slot_get(RING, obj::state), 2u);
    for (int k = 1; k <= 8; ++k) {
      SCOPED_TRACE(k);
      if (k == c.skipped) {
        EXPECT_EQ(slot_get(RING + k, obj::substate), 4u);
        EXPECT_NE(slot_get(RING + k, obj::state), 3u);
      } else {
        EXPECT_EQ(slot_get(RING + k, obj::state), 3u);
        EXPECT_EQ(slot_get(RING + k, obj::substate), 0u);
      }
    }
    EXPECT_EQ(slot_get(RING + 9, obj::state), 0u) << "nothing past the ring";
  }
}

TEST_F(RingTest, FreesItselfOnceEveryLaterGeneralSlotIsEmpty) {
  SlotBuilder(RING).type(236).state(2);
  // Slot 31, the last general slot, is kept used for three frames.
  fill_slots(31, 31);
  EXPECT_FALSE(run(3).freed);
  slot_put(31, obj::type, 0);
  fill_slots(40, 40);  // past the general slots: not waited for
  EXPECT_TRUE(run().freed);
}

}  // namespace VXM_TEST_FILE
}  // namespace
