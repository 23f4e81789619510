// The rig's substate steps: moving its parts to a height, spawn pairs,
// volleys and sweeps of shots, and the end of the phase.
#include <vector>

#include "rig_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot numbers of the rig's upper and middle parts, placed by rig() and checked by the tests.
constexpr int UPPER = 16, MIDDLE = 17;
constexpr int SHOT = 40;  // the free slot the searches find

// Runs the rig's substate routines from their addresses, and replaces the routines they call with
// recorders whose results the tests check.
class RigStepsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_parts_step_wait, actor_parts_step_wait},
              {at::actor_parts_raise, actor_parts_raise},
              {at::actor_parts_move_until, actor_parts_move_until},
              {at::actor_parts_arm_pairs, actor_parts_arm_pairs},
              {at::actor_parts_spawn_pairs, actor_parts_spawn_pairs},
              {at::actor_spawn_from_record, actor_spawn_from_record},
              {at::actor_parts_lower, actor_parts_lower},
              {at::actor_parts_restart, actor_parts_restart},
              {at::actor_parts_arm_volley, actor_parts_arm_volley},
              {at::actor_parts_volley, actor_parts_volley},
              {at::actor_parts_arm_sweep, actor_parts_arm_sweep},
              {at::actor_parts_sweep, actor_parts_sweep},
              {at::actor_parts_fire_type44, actor_parts_fire_type44},
              {at::actor_parts_next_phase, actor_parts_next_phase}});
    stand_in_services(SVC_SOUND | SVC_FREE_SLOTS | SVC_SLOT_CLEARS);
    // Each call records A2, the slot being bobbed, and requires D2 = 2 and D3 = 3. The volley test
    // expects one call per frame, on the middle part.
    stub(at::actor_bob_a2_y, [this] {
      jiggles.push_back(cpu().a[2]);
      EXPECT_EQ(cpu().d[2], 2u);
      EXPECT_EQ(cpu().d[3], 3u);
    });
    // From (D6, D7) to (D4, D5): records the points, answers direction 40.
    stub(at::math_direction, [this] {
      // Only the low words count, so a point compares equal whatever the high words hold.
      aims.push_back({cpu().d[6] & 0xFFFF, cpu().d[7] & 0xFFFF, cpu().d[4] & 0xFFFF, cpu().d[5] & 0xFFFF});
      cpu().d[4] = 40;
    });
    // Products of the speed with a cosine of -128 and a sine of 96.
    stub(at::math_velocity_from_direction, [this] {
      EXPECT_EQ(cpu().d[4], 40u);
      // Only the low byte of D5 is the speed, so it reads 0 to 255.
      const int32_t speed = static_cast<int16_t>(cpu().d[5] & 0xFF);
      speeds.push_back(static_cast<uint16_t>(speed));
      // Fixed products let the shot's velocity be traced: a speed of 14 gives -1792 and 1344,
      // which are 0xFFF9 and 5 after the shift right by 8.
      cpu().d[4] = static_cast<uint32_t>(-128 * speed);
      cpu().d[5] = static_cast<uint32_t>(96 * speed);
    });
    // Records the rig's substate at the moment its step routine is entered.
    stub(at::actor_rig_step, [this] { rig_steps.push_back(slot_get(rig::RIG_SLOT, obj::substate)); });
    // Each record holds an x offset and a y offset as 16.16 longs, then at +8 a frame word and a
    // type word. Record A on the rig at (0x01904000, 0x00C80000) gives (0x01704000, 0x00B88000).
    image()
        .longs(rom::RIG_SPAWN_RECORD_A, {0xFFE00000, 0xFFF08000})
        .words(rom::RIG_SPAWN_RECORD_A + 8, {7, 90})
        .longs(rom::RIG_SPAWN_RECORD_B, {0x00200000, 0xFFF00000})
        .words(rom::RIG_SPAWN_RECORD_B + 8, {8, 91});
    install();
    // Must run after install(), as the routines under test read the slots it records.
    rig_test::record_rig_slots();
    // A1 points at set_piece_slot_15, with its top byte set.
    cpu().a[1] = 0xFF000000u | ram::set_piece_slot_15;
  }
  // The rig at (400, 200) in substate `substate`, its middle part at
  // (400, 172) and its upper part above it; every other slot free.
  void rig(uint16_t substate) {
    // Clears every slot from 2 to 63 before the rig and its parts are placed.
    for (int s = 2; s < 64; ++s) SlotBuilder(s).type(0);
    // 0x01904000 is x = 400 with a fraction of 0x4000.
    SlotBuilder(rig::RIG_SLOT).type(120).state(3).substate(substate).x_fx(0x01904000).y(200);
    // These y_vel values have only a fraction word, so a test can tell a cleared integer word from
    // a velocity that was overwritten.
    SlotBuilder(UPPER).type(66).x(396).y(136).field(obj::y_vel, 0x00001234);
    SlotBuilder(MIDDLE).type(67).x(400).y(172).field(obj::y_vel, 0x00005678);
  }
  // Holds one call to the direction routine: the start point (D6, D7) and the end point (D4, D5).
  struct Aim {
    uint32_t from_x, from_y, to_x, to_y;
    bool operator==(const Aim&) const = default;
  };
  std::vector<uint32_t> jiggles;
  std::vector<Aim> aims;
  std::vector<uint16_t> speeds;
  std::vector<uint32_t> rig_steps;
};

// Both parts get the same velocity each call. The move stops only when the middle part's y equals
// the target exactly, so 140 keeps raising.
TEST_F(RigStepsTest, PartsMoveTogetherUntilTheMiddlePartIsAtItsHeight) {
  struct Case {
    const char* name;
    uint32_t entry;
    int16_t middle_y;
    bool stops;
    uint32_t speed;
    // D1 holds the target as an offset from the rig's y of 200: 0xFFCA is -54, giving 146 for the
    // raise, and 0xFFE4 is -28, giving 172 for the lower.
    uint16_t d1;
  } cases[] = {
      {"raise from rest", at::actor_parts_raise, 172, false, 0xFFFF0000, 0xFFCA},
      {"raise one short", at::actor_parts_raise, 147, false, 0xFFFF0000, 0xFFCA},
      {"raise arrived", at::actor_parts_raise, 146, true, 0, 0xFFCA},
      {"raise past the height keeps going", at::actor_parts_raise, 140, false, 0xFFFF0000, 0xFFCA},
      {"lower arrived at once", at::actor_parts_lower, 172, true, 0, 0xFFE4},
      {"lower from high", at::actor_parts_lower, 146, false, 0x00010000, 0xFFE4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig(2);
    SlotBuilder(MIDDLE, SlotBuilder::keep).y(c.middle_y);
    call(c.entry);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::substate), c.stops ? 3u : 2u);
    // On arrival only the integer words are cleared.
    EXPECT_EQ(slot_get(MIDDLE, obj::y_vel), c.stops ? 0x00005678u : c.speed);
    EXPECT_EQ(slot_get(UPPER, obj::y_vel), c.stops ? 0x00001234u : c.speed);
    EXPECT_EQ(cpu().d[1] & 0xFFFF, c.d1);
    // After the call A3 and A4 point at the middle part's slot and at right_part_slot.
    EXPECT_EQ(cpu().a[3] & 0xFFFFFF, ram::set_piece_slot_17);
    EXPECT_EQ(cpu().a[4] & 0xFFFFFF, ram::right_part_slot);
  }
}

// Each one-shot step sets its fields and substate and returns, with one sound at most.
TEST_F(RigStepsTest, SmallStepsSetTheirCountersAndSubstate) {
  struct Case {
    const char* name;
    uint32_t entry;
    uint16_t substate_after;
    std::vector<std::pair<SlotField, uint32_t>> fields;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {"wait", at::actor_parts_step_wait, 5, {}, {}},
      {"restart", at::actor_parts_restart, 0, {}, {}},
      {"arm pairs", at::actor_parts_arm_pairs, 6, {{rig::pair_delay, 4}, {rig::pair_frames, 64}}, {}},
      {"arm volley", at::actor_parts_arm_volley, 6, {{obj::timer, 1}, {rig::fire_frames, 64}}, {}},
      {"arm sweep", at::actor_parts_arm_sweep, 6, {{rig::aim_y, 172}, {rig::fire_frames, 48}, {rig::shot_speed, 0}},
       {0x0010}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig(5);
    // shot_speed starts at 9 so that the sweep's reset to 0 can be seen.
    SlotBuilder(rig::RIG_SLOT, SlotBuilder::keep).field(rig::shot_speed, 9);
    services().sounds.clear();
    call(c.entry);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::substate), c.substate_after);
    for (const auto& [f, v] : c.fields) EXPECT_EQ(slot_get(rig::RIG_SLOT, f), v) << int(f.offset);
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

// Arming waits 4 frames, then runs 64 frames of pairs. A pair spawns every 17 frames, on frames 5,
// 22, 39 and 56, and substate 5 is reached on frame 65.
TEST_F(RigStepsTest, SpawnPhaseGivesFourPairsFromTheRecords) {
  rig(3);
  call(at::actor_parts_arm_pairs);
  std::vector<int> pair_frames;
  int ended = 0;
  for (int frame = 1; frame <= 65; ++frame) {
    services().sounds.clear();
    call(at::actor_parts_spawn_pairs);
    if (!services().sounds.empty()) {
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0016, 0x0016}));
      pair_frames.push_back(frame);
    }
    // Keeps the first frame on which substate 5 is seen, not a later one.
    if (slot_get(rig::RIG_SLOT, obj::substate) == 5 && !ended) ended = frame;
  }
  EXPECT_EQ(pair_frames, (std::vector<int>{5, 22, 39, 56}));
  EXPECT_EQ(ended, 65);
  // The first pair went to the first free slots: 2 and 3 (slot 2 being free
  // again for none of the later pairs, they follow on).
  struct Spawned {
    int slot;
    uint16_t type, frame;
    uint32_t x, y;
  } spawned[] = {
      {2, 90, 7, 0x01704000, 0x00B88000},
      {3, 91, 8, 0x01B04000, 0x00B80000},
  };
  for (const Spawned& s : spawned) {
    SCOPED_TRACE(s.slot);
    EXPECT_EQ(slot_get(s.slot, obj::type), s.type);
    EXPECT_EQ(slot_get(s.slot, obj::frame), s.frame);
    EXPECT_EQ(slot_get(s.slot, obj::x), s.x);
    EXPECT_EQ(slot_get(s.slot, obj::y), s.y);
  }
  EXPECT_EQ(slot_get(9, obj::type), 91u);  // the fourth pair's second object
}

// With no free slot the spawn still makes its sound, then returns with A3 still on the record.
// Nothing outside the stack is written.
TEST_F(RigStepsTest, SpawnWithoutAFreeSlotStillSoundsAndWritesNothing) {
  rig(3);
  services().free_slots = {NO_SLOT};
  const RamSnapshot before = ram_snapshot();
  cpu().a[3] = rom::RIG_SPAWN_RECORD_A;
  call(at::actor_spawn_from_record);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0016}));
  EXPECT_EQ(cpu().a[3], rom::RIG_SPAWN_RECORD_A);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
}

// The frame counter starts odd at 0x0101. Of the 64 volley frames, 32 are even and fire. The 65th
// call leaves substate 8.
TEST_F(RigStepsTest, VolleyFiresOnEvenFramesAndJigglesTheMiddlePart) {
  rig(7);
  call(at::actor_parts_arm_volley);
  int shots = 0, frames = 0;
  for (uint16_t fc = 0x0101; slot_get(rig::RIG_SLOT, obj::substate) == 8; ++fc) {
    ram_w16(ram::frame_counter, fc);
    // SHOT is cleared and offered as the only free slot each frame, so a new type of 44 means a
    // shot was fired this frame.
    SlotBuilder(SHOT).type(0);
    services().free_slots = {SHOT};
    call(at::actor_parts_volley);
    if (slot_get(SHOT, obj::type) == 44) ++shots;
    ++frames;
    // Stops the loop if substate 8 is never left.
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 65);
  EXPECT_EQ(shots, 32);
  EXPECT_EQ(jiggles, std::vector<uint32_t>(64, 0xFF000000u | ram::set_piece_slot_17));
}

// The speed rises by 2 each frame until it reaches 14, for 48 calls. Only the 24 even frames fire,
// and the 49th call ends substate 10.
TEST_F(RigStepsTest, SweepSpeedsUpAndAimsBelowTheArmedHeight) {
  rig(9);
  call(at::actor_parts_arm_sweep);
  // The aim is taken from the middle part's y now (180) toward the height saved when armed (172).
  // The aim's x is 64 short of the rig's 400, giving 336.
  SlotBuilder(MIDDLE, SlotBuilder::keep).y(180);  // it jiggled since
  std::vector<uint16_t> shot_x_vel;
  std::vector<uint8_t> last_shot;
  int frames = 0;
  for (uint16_t fc = 0x0200; slot_get(rig::RIG_SLOT, obj::substate) == 10; ++fc) {
    ram_w16(ram::frame_counter, fc);
    // A used slot: the shot keeps its fraction words.
    SlotBuilder(SHOT).type(0).x_fx(0x0000AAAA).y_fx(0x0000BBBB).field(obj::x_vel, 0x0000CCCC).flags(0x80);
    services().free_slots = {SHOT};
    call(at::actor_parts_sweep);
    if (slot_get(SHOT, obj::type) == 44) {
      shot_x_vel.push_back(static_cast<uint16_t>(slot_get(SHOT, obj::x_vel) >> 16));
      last_shot.clear();
      // The whole slot is saved, because the next frame clears SHOT again.
      for (uint32_t i = 0; i < 128; ++i) last_shot.push_back(ram8(slot::address(SHOT) + i));
    }
    ++frames;
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 49);
  EXPECT_EQ(shot_x_vel.size(), 24u);
  std::vector<uint16_t> expected_speeds = {2, 4, 6, 8, 10, 12};
  expected_speeds.resize(48, 14);
  EXPECT_EQ(speeds, expected_speeds);
  EXPECT_EQ(aims.front(), (Aim{400, 180, 336, 172}));
  // The products shifted right 8 bits as longs: -128 × 2 gives $FFFF.
  EXPECT_EQ(shot_x_vel.front(), 0xFFFFu);
  EXPECT_EQ(shot_x_vel.back(), 0xFFF9u);
  // The last shot, put back into its slot: fired with speed 14.
  ASSERT_EQ(last_shot.size(), 128u);
  for (uint32_t i = 0; i < 128; ++i) ram_w8(slot::address(SHOT) + i, last_shot[i]);
  // The firing writes only the integer words: x is 361 and y is 184, 4 below the middle part,
  // while the fractions stay as set.
  EXPECT_EQ(slot_get(SHOT, obj::x), (361u << 16) | 0xAAAA);
  EXPECT_EQ(slot_get(SHOT, obj::y), (184u << 16) | 0xBBBB);
  EXPECT_EQ(slot_get(SHOT, obj::x_vel), 0xFFF9CCCCu);
  // 96 × 14 = 1344, and 1344 >> 8 = 5.
  EXPECT_EQ(slot_get(SHOT, obj::y_vel) >> 16, (96u * 14) >> 8);
  EXPECT_EQ(slot_get(SHOT, obj::hp), 8u);
  EXPECT_EQ(slot_get(SHOT, obj::flags), 0x91u);
  EXPECT_EQ(slot_get(SHOT, obj::anim_script), rom::RIG_SHOT_ANIM);
  EXPECT_EQ(slot_get(SHOT, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(SHOT, obj::box_w), 5u);
  EXPECT_EQ(slot_get(SHOT, obj::box_h), 5u);
}

// D4 gives the x_vel high word, D5 the y_vel high word and D6 the hp.
TEST_F(RigStepsTest, ShotIsSkippedOnOddFramesAndWithoutAFreeSlot) {
  struct Case {
    const char* name;
    uint16_t frame;
    int free_slot;
    bool fired;
  } cases[] = {{"even frame", 0x10, SHOT, true}, {"odd frame", 0x11, SHOT, false}, {"no slot", 0x10, NO_SLOT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig(8);
    ram_w16(ram::frame_counter, c.frame);
    services().free_slots = {c.free_slot};
    const RamSnapshot before = ram_snapshot();
    cpu().d[4] = 0xFFFF;
    cpu().d[5] = 0;
    cpu().d[6] = 2;
    call(at::actor_parts_fire_type44);
    if (c.fired) {
      EXPECT_EQ(slot_get(SHOT, obj::type), 44u);
      EXPECT_EQ(slot_get(SHOT, obj::x), 361u << 16);
      EXPECT_EQ(slot_get(SHOT, obj::x_vel), 0xFFFF0000u);
      EXPECT_EQ(slot_get(SHOT, obj::hp), 2u);
      // A2 is left on the new shot's slot.
      EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(SHOT));
    } else {
      // An odd frame or no free slot makes the routine write nothing outside the stack.
      EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
    }
  }
}

// Ending the phase plays sound 0x0470, sets state 4 and clears rig_input. It then calls the rig's
// step at once, with substate already 0.
TEST_F(RigStepsTest, NextPhaseEndsTheStateAndRunsTheStepAtOnce) {
  rig(11);
  SlotBuilder(rig::RIG_SLOT, SlotBuilder::keep).field(obj::rig_input, 0x48);
  call(at::actor_parts_next_phase);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0470}));
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::state), 4u);
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::rig_input), 0u);
  EXPECT_EQ(rig_steps, (std::vector<uint32_t>{0}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
