// The library's objects from one spawn to their end, their per-frame
// routines run as the object manager runs a handler (A1 = the slot, moved
// by its velocity first while flags bit 0 is set).
#include "library_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Adds only an actor helper; everything else comes from LibraryTest.
class LifecycleTest : public LibraryTest {
 protected:
  // A type-40 object at whole pixel (x, y). The spawners read its position and velocity through A1
  // = reg(n).
  void actor(int n, int x, int y) { SlotBuilder(n).type(40).pos(x, y); }
};

TEST_F(LifecycleTest, Type88AnimationLivesItsLifetimePlusOneUpdates) {
  occupy(48, 63, {50});
  // Slot 50 is the only free slot in 48-63, so the search must succeed with carry clear before the
  // spawn.
  call(at::obj_find_free_effect_slot);
  ASSERT_FALSE(carry());
  cpu().d[0] = 0x0140;
  cpu().d[1] = 0x0020;
  // D2 = 2 is the lifetime, and it gives 2 + 1 = 3 updates before the slot is freed.
  cpu().d[2] = 2;
  cpu().a[3] = 0x040000;
  call(at::obj_spawn_type88);
  EXPECT_EQ(slot_get(50, obj::type), 88u);
  // D0.w = 0x0140 lands in the whole-pixel half of the 16.16 x: 0x0140 << 16 = 0x01400000.
  EXPECT_EQ(slot_get(50, obj::x), 0x01400000u);
  // 10 is only a cap on the number of frames; run.frames counts the updates that ran before the
  // slot was freed.
  HandlerRun run = run_handler(at::obj_type88_update, 50, 10);
  EXPECT_EQ(run.frames, 3);
  EXPECT_TRUE(run.freed);
}

TEST_F(LifecycleTest, ThrownType21FliesBlinksAndEnds) {
  occupy(48, 63, {60});
  actor(5, 100, 100);
  // Presets fields of the slot that will be found. Flags bit 4 is set here to show that the
  // spawner keeps it while it sets bits 0 and 1 (0x10 | 0x03 = 0x13).
  SlotBuilder(60, SlotBuilder::keep).field(obj::hidden, 0).field(obj::flags, 0x10);
  cpu().a[1] = reg(5);
  // D5 = 20 becomes the timer, which yields 21 updates; D6 = 4.0 in 16.16 is added to the actor's
  // x, giving 100 + 4 = 104.
  cpu().d[5] = 20;
  cpu().d[6] = 0x00040000;
  cpu().d[7] = 0;
  call(at::obj_spawn_type21_thrown);
  ASSERT_EQ(slot_get(60, obj::type), 21u);
  EXPECT_EQ(slot_get(60, obj::flags), 0x13u) << "bits 0 and 1 set, bit 4 kept";
  EXPECT_EQ(slot_x(60), 104);

  std::vector<int> hidden;
  int frames = 0;
  int32_t last_x = 0;
  // The cap of 40 keeps the loop finite if the object never frees itself.
  while (slot_get(60, obj::type) != 0 && frames < 40) {
    run_handler(at::obj_type21_update, 60);
    hidden.push_back(static_cast<int>(slot_get(60, obj::hidden)));
    // last_x is taken only while the slot is live, because deletion zeroes x.
    if (slot_get(60, obj::type) != 0) last_x = slot_x(60);
    ++frames;
  }
  EXPECT_EQ(frames, 21) << "timer 20 gives 21 updates";
  for (int f = 0; f < 16; ++f) EXPECT_EQ(hidden[static_cast<size_t>(f)], 0) << "steady for 16 updates, frame " << f;
  EXPECT_EQ(hidden[16], 1) << "then blinks";
  EXPECT_EQ(hidden[17], 0);
  EXPECT_GT(last_x, 104 + 100) << "moved by about 6.5 pixels a frame";
  EXPECT_EQ(slot_x(60), 0) << "deleted: bytes 0-79 cleared";
}

TEST_F(LifecycleTest, AimedShotTurnsEveryEightFramesAndIsSentBackWhenStruck) {
  image().words(rom::AIMED_SHOT_SPEED_TABLE, {0x0140});
  // Each word packs facing in its high byte and flip_v in its low byte. This is the same packing
  // the loop below builds, so the recorded values can be compared straight with the table.
  image().words(rom::SHOT_MIRROR_TABLE, {0x0000, 0x0100, 0x0101, 0x0001});
  occupy(48, 63, {55});
  SlotBuilder(slot::PLAYER).pos(200, 100);
  actor(5, 100, 100);
  call_on(at::obj_fire_at_player, 5);
  ASSERT_EQ(slot_get(55, obj::type), 19u);
  EXPECT_EQ(slot_get(55, obj::flags), 0x13u) << "not attackable: fired with D2 = 1";
  EXPECT_GT(slot_get_signed(55, obj::x_vel), 0) << "toward the player";

  std::vector<uint32_t> mirror;
  for (int f = 0; f < 24; ++f) {
    run_handler(at::obj_shot_update, 55);
    mirror.push_back(slot_get(55, obj::facing) << 8 | slot_get(55, obj::flip_v));
  }
  EXPECT_EQ(mirror[0], 0x0000u);
  // The turn lands on the 8th update (index 7), and every 8 updates after that the next word of
  // the table is taken: 0x0101 at index 15 and 0x0001 at index 23.
  EXPECT_EQ(mirror[7], 0x0100u) << "timer 8 takes the second word";
  EXPECT_EQ(mirror[15], 0x0101u);
  EXPECT_EQ(mirror[23], 0x0001u);

  // An hp of -1 (0xFFFF) marks the shot as struck. On the next update, hp and damage are reset to
  // 0x7FFF, flags drop to 0x03 and the x velocity turns around.
  SlotBuilder(55, SlotBuilder::keep).hp(-1);
  int32_t x_before = slot_x(55);
  run_handler(at::obj_shot_update, 55, 5);
  EXPECT_EQ(slot_get(55, obj::hp), 0x7FFFu);
  EXPECT_EQ(slot_get(55, obj::damage), 0x7FFFu);
  EXPECT_EQ(slot_get(55, obj::flags), 0x03u);
  EXPECT_LT(slot_get_signed(55, obj::x_vel), 0) << "away from the player";
  EXPECT_LT(slot_x(55), x_before);
}

TEST_F(LifecycleTest, Type23ChildDriftsFromItsParentAndEndsAfterTwelveUpdates) {
  occupy(48, 63, {48});
  actor(5, 100, 100);
  cpu().a[1] = reg(5);
  cpu().d[5] = 0;
  cpu().d[6] = 2;
  cpu().d[7] = 0xFFFF;
  call(at::obj_spawn_type23_child);
  ASSERT_EQ(slot_get(48, obj::type), 23u);
  EXPECT_EQ(slot_get(48, obj::x_vel), 0x00020000u);
  HandlerRun run = run_handler(at::obj_type23_child_update, 48, 20);
  // The spawn sets substate 12, and each update takes one from it (12 becomes 11 in the next
  // test), so the child gets twelve updates.
  EXPECT_EQ(run.frames, 12);
  EXPECT_TRUE(run.freed);
  // With x_vel at 2.0 pixels, twelve updates carry the offset at least 12 pixels past the parent's
  // x of 100.
  EXPECT_GE(slot_x(48), 100 + 12) << "the last update still wrote the offset position";

  // A parent whose slot is freed ends the child in its next update.
  occupy(48, 63, {48});
  call_on(at::obj_spawn_type23_child, 5);
  // Changing the parent's type word is enough to end the child on its first update.
  ram_w16(slot::address(5), 1);
  EXPECT_EQ(run_handler(at::obj_type23_child_update, 48, 5).frames, 1);
}

TEST_F(LifecycleTest, Type23ChildFieldsPlainOrMirroredAndNothingWithoutASlot) {
  // Mirrored by D5.b alone: $0100 is not mirrored. D6.w is negated in the
  // register (its high word kept) and the offset words sit in the integer
  // halves of the velocities; the first update adds the drift once.
  struct Case {
    // d6_after is D6 after the call. accel_x and x_vel are the expected child fields; facing is
    // the expected child facing.
    uint32_t d5, d6_after;
    uint32_t accel_x, x_vel;
    uint8_t facing;
  } cases[] = {
      {0x0000, 0x77770003, 0x0000E800, 0x00030000, 0},
      {0x0100, 0x77770003, 0x0000E800, 0x00030000, 0},
      {0x0001, 0x7777FFFD, 0xFFFF1800, 0xFFFD0000, 1},
      {0x12FF, 0x7777FFFD, 0xFFFF1800, 0xFFFD0000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d5);
    occupy(48, 63, {52});
    // Slot 52 is filled with nonzero values, so every field the spawner writes can be told apart
    // from leftovers.
    SlotBuilder(52).field(obj::events, 0xF0).field(obj::flags, 0xF5).field(obj::anim_timer, 7).state(4).substate(9);
    // The parent faces 1 in every case, yet only D5 decides the mirror, so the parent's facing has
    // no effect on it.
    SlotBuilder(5).type(40).x_fx(0x00641234).y_fx(0x00C85678).facing(1);
    cpu().a[1] = reg(5);
    cpu().d[5] = c.d5;
    cpu().d[6] = 0x77770003;
    cpu().d[7] = 0x8888FFFE;
    call(at::obj_spawn_type23_child);
    EXPECT_FALSE(carry());
    EXPECT_EQ(a(2), reg(52));
    EXPECT_EQ(d(0), 0xFFFFE000u) << "from the search";
    EXPECT_EQ(d(6), c.d6_after);
    EXPECT_EQ(slot_get(52, obj::type), 23u);
    EXPECT_EQ(slot_get(52, obj::state), 0u);
    EXPECT_EQ(slot_get(52, obj::substate), 12u);
    EXPECT_EQ(slot_get(52, obj::x), 0x00641234u);
    EXPECT_EQ(slot_get(52, obj::y), 0x00C85678u);
    // 0xF0F6 means the events byte 0xF0 is kept, and the flags go from 0xF5 to 0xF6: bit 0
    // cleared, bit 1 set, bits 2-7 unchanged.
    EXPECT_EQ(ram16(slot_field(52, obj::events)), 0xF0F6u) << "move-by-velocity cleared, cull set, the rest kept";
    EXPECT_EQ(slot_get(52, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(52, obj::anim_script), rom::TYPE23_CHILD_ANIMATION);
    EXPECT_EQ(slot_get(52, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(52, child23::parent), reg(5));
    EXPECT_EQ(slot_get(52, child23::accel_x), c.accel_x);
    EXPECT_EQ(slot_get(52, child23::accel_y), 0xFFFF2C00u);
    EXPECT_EQ(slot_get(52, obj::facing), c.facing);
    EXPECT_EQ(slot_get(52, obj::x_vel), c.x_vel);
    // D7.w = 0xFFFE becomes the whole-pixel half of y_vel; the high word 0x8888 is dropped.
    EXPECT_EQ(slot_get(52, obj::y_vel), 0xFFFE0000u);

    call_on(at::obj_type23_child_update, 52);
    EXPECT_EQ(slot_get(52, obj::substate), 11u);
    EXPECT_EQ(slot_get(52, obj::x_vel), c.x_vel + c.accel_x);
    EXPECT_EQ(slot_get(52, obj::y_vel), 0xFFFE0000u + 0xFFFF2C00u);
    // Plain case: x_vel is 0x00030000 + 0x0000E800 = 0x0003E800, so x is 0x00641234 + 0x0003E800 =
    // 0x0067FA34. Mirrored case: x_vel is 0xFFFD0000 + 0xFFFF1800 = 0xFFFC1800, and the sum wraps
    // to 0x00602A34.
    EXPECT_EQ(slot_get(52, obj::x), 0x00641234u + c.x_vel + c.accel_x) << "the parent's x plus the grown offset";
  }
  // With no free list, every slot in 48-63 is taken, so the search fails.
  occupy(48, 63);
  RamSnapshot before = ram_snapshot();
  cpu().a[1] = reg(5);
  cpu().d[5] = 1;
  cpu().d[6] = 3;
  call(at::obj_spawn_type23_child);
  EXPECT_TRUE(carry());
  EXPECT_EQ(d(6), 3u) << "no slot: D6 not negated";
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty()) << "no free slot: nothing written";
}

TEST_F(LifecycleTest, Type21SpawnersWriteTheirFieldsFacingEitherWayAndNothingWithoutASlot) {
  // From the actor: half the actor's x velocity with 1/32 of it as drag, a
  // 24-frame steady show and hidden cleared. Thrown: fixed 6.5 pixels, no
  // x drag, 16 frames, hidden as found. Facing left negates D6 (and the
  // thrown velocity).
  struct Case {
    uint32_t entry;
    uint8_t facing;
    uint32_t actor_x_vel;
    uint32_t x_vel, drag_x, y_vel, blink, anim, d0;
    uint8_t hidden;
    uint32_t d6_after, x;
  } cases[] = {
      {at::obj_spawn_type21_from_actor, 0, 0x00030000, 0x00018000, 0x00000C00, 0xFFFF8000, 24,
       rom::TYPE21_ANIMATION, 0x00000C00, 0, 0x00048000, 0x00689234},
      {at::obj_spawn_type21_from_actor, 1, 0xFFFD0000, 0xFFFE8000, 0xFFFFF400, 0xFFFF8000, 24,
       rom::TYPE21_ANIMATION, 0xFFFFF400, 0, 0xFFFB8000, 0x005F9234},
      {at::obj_spawn_type21_from_actor, 0, 0x00000041, 0x00000020, 0x00000001, 0xFFFF8000, 24,
       rom::TYPE21_ANIMATION, 0x00000001, 0, 0x00048000, 0x00689234},
      {at::obj_spawn_type21_from_actor, 0x80, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF8000, 24,
       rom::TYPE21_ANIMATION, 0xFFFFFFFF, 0, 0xFFFB8000, 0x005F9234},
      {at::obj_spawn_type21_thrown, 0, 0x00030000, 0x00068000, 0, 0xFFFEE000, 16, rom::TYPE21_THROWN_ANIMATION,
       0xFFFFE000, 0x80, 0x00048000, 0x00689234},
      {at::obj_spawn_type21_thrown, 1, 0x00030000, 0xFFF98000, 0, 0xFFFEE000, 16, rom::TYPE21_THROWN_ANIMATION,
       0xFFFFE000, 0x80, 0xFFFB8000, 0x005F9234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.entry << " facing " << int{c.facing} << " x_vel "
                                      << c.actor_x_vel);
    occupy(48, 63, {57});
    SlotBuilder(57).field(obj::events, 0xF0).field(obj::flags, 0xF4).field(obj::anim_timer, 7).state(4)
        .substate(9).field(obj::hidden, 0x80);
    SlotBuilder(5).type(40).x_fx(0x00641234).y_fx(0x00C85678).x_vel(c.actor_x_vel).facing(c.facing);
    cpu().a[1] = reg(5);
    cpu().d[5] = 0x5555002A;
    cpu().d[6] = 0x00048000;
    cpu().d[7] = 0xFFFF0000;
    call(c.entry);
    EXPECT_EQ(a(2), reg(57));
    EXPECT_EQ(d(0), c.d0);
    EXPECT_EQ(d(6), c.d6_after);
    EXPECT_EQ(slot_get(57, obj::type), 21u);
    EXPECT_EQ(slot_get(57, obj::state), 0u);
    EXPECT_EQ(slot_get(57, obj::substate), 0u);
    // x is the actor's x plus D6 after any negation: 0x00641234 + 0x00048000 = 0x00689234, and
    // 0x00641234 + 0xFFFB8000 = 0x005F9234.
    EXPECT_EQ(slot_get(57, obj::x), c.x);
    // The whole of D7 is added to y: 0x00C85678 + 0xFFFF0000 = 0x00C75678.
    EXPECT_EQ(slot_get(57, obj::y), 0x00C75678u);
    EXPECT_EQ(ram16(slot_field(57, obj::events)), 0xF0F7u) << "move and cull set, the rest kept";
    EXPECT_EQ(slot_get(57, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(57, obj::anim_script), c.anim);
    EXPECT_EQ(slot_get(57, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(57, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(57, debris21::drag_x), c.drag_x);
    EXPECT_EQ(slot_get(57, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(57, debris21::drag_y), 0x00001000u);
    // Only D5.w becomes the timer; the 0x5555 in the high word is dropped.
    EXPECT_EQ(slot_get(57, obj::timer), 0x002Au);
    EXPECT_EQ(slot_get(57, debris21::blink_delay), c.blink);
    EXPECT_EQ(slot_get(57, obj::hidden), c.hidden);
  }
  for (uint32_t entry : {at::obj_spawn_type21_from_actor, at::obj_spawn_type21_thrown}) {
    SCOPED_TRACE(::testing::Message() << std::hex << entry);
    occupy(48, 63);
    SlotBuilder(5).type(40).pos(100, 100).facing(1);
    RamSnapshot before = ram_snapshot();
    cpu().a[1] = reg(5);
    cpu().d[6] = 0x00048000;
    call(entry);
    EXPECT_TRUE(carry());
    EXPECT_EQ(d(6), 0x00048000u) << "no slot: D6 not negated";
    EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty()) << "no free slot: nothing written";
  }
}

TEST_F(LifecycleTest, DebrisStreamAtTheMaskedRateUntilThePoolIsFull) {
  // Slots 0-63 are all taken except 62, 61 and 20: two free slots high up and one in the lower
  // range.
  occupy(0, 63, {62, 61, 20});
  actor(5, 100, 100);
  int made = 0;
  for (uint16_t frame = 0; frame < 16; ++frame) {
    ram_w16(ram::frame_counter, frame);
    cpu().a[1] = reg(5);
    // D0 = 3 is the rate mask, and it is reloaded before every call because the routine returns
    // its own value in D0.
    cpu().d[0] = 3;
    cpu().d[2] = 0;
    cpu().d[3] = 0;
    cpu().d[4] = 0x10000;
    cpu().d[5] = 0;
    cpu().d[6] = 0;
    cpu().d[7] = 0;
    call(at::obj_spawn_debris312);
    if ((frame & 3) == 0 && d(0) != 0xFFFF && (d(0) & 0xFFFF) != (frame & 3)) ++made;
  }
  EXPECT_EQ(slot_get(62, obj::type), 312u);
  EXPECT_EQ(slot_get(61, obj::type), 312u);
  EXPECT_EQ(slot_get(20, obj::type), 312u) << "then the lower range";
  // Only three objects are made in sixteen frames, one per free slot, so a try that finds the pool
  // full draws no random number.
  EXPECT_EQ(services().random_calls, 3u) << "one random number per object made";
}

TEST_F(LifecycleTest, Type24PieceTakesItsSideFromD7AndNothingWithoutASlot) {
  image().lng(rom::TYPE24_ANIMATION_TABLE, 0x00036600).lng(rom::TYPE24_ANIMATION_TABLE + 4, 0x00036610);
  struct Case {
    uint32_t d7, anim, x_vel;
  } cases[] = {{0, 0x00036600, 0xFFFE8000}, {1, 0x00036610, 0x00018000}, {0xFFFE, 0x00036600, 0xFFFE8000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d7);
    occupy(48, 63, {55});
    SlotBuilder(55).field(obj::events, 0xF0).field(obj::flags, 0xF4).field(obj::anim_timer, 7).substate(9);
    SlotBuilder(5).type(40).x_fx(0x00641234).y_fx(0x00C85678);
    cpu().a[1] = reg(5);
    cpu().d[7] = c.d7;
    call(at::obj_spawn_type24);
    EXPECT_EQ(slot_get(55, obj::type), 24u);
    EXPECT_EQ(slot_get(55, obj::state), 0u);
    EXPECT_EQ(slot_get(55, obj::substate), 0u);
    EXPECT_EQ(slot_get(55, obj::x), 0x00641234u);
    EXPECT_EQ(slot_get(55, obj::y), 0x00C85678u);
    // Unlike the type-21 and type-23 spawners, this one zeroes the events byte (0xF0 becomes 0x00)
    // rather than keeping it.
    EXPECT_EQ(ram16(slot_field(55, obj::events)), 0x0003u) << "events 0, flags move and cull";
    EXPECT_EQ(slot_get(55, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(55, obj::anim_script), c.anim);
    EXPECT_EQ(slot_get(55, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(55, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(55, obj::y_vel), 0xFFF8E000u);
    EXPECT_EQ(a(2), reg(55));
    // The animation, the x velocity and the y velocity are left in D1, D4 and D5 after the call.
    EXPECT_EQ(d(1), c.anim);
    EXPECT_EQ(d(4), c.x_vel);
    EXPECT_EQ(d(5), 0xFFF8E000u);
  }
  occupy(48, 63);
  RamSnapshot before = ram_snapshot();
  cpu().a[1] = reg(5);
  call(at::obj_spawn_type24);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty()) << "no free slot: nothing written";
}

TEST_F(LifecycleTest, FallingBlinkAndTheTwoEntriesInTheDataBeforeIt) {
  // obj_fall_and_blink: y_vel + 0.1875, hidden on even frames, D0.w = NOT
  // frame_counter with its low byte cut to bit 0. The two entries before it
  // OR their constants into D0.b and run on into it, which overwrites D0.w.
  struct Case {
    uint32_t entry;
    uint16_t frame;
    uint32_t y_vel, y_vel_after;
    uint8_t hidden;
  } cases[] = {
      {at::obj_fall_and_blink, 4, 0x0000F000, 0x00012000, 1},
      {at::obj_fall_and_blink, 0x1207, 0xFFFFE000, 0x00001000, 0},
      {at::obj_stray_0365aa, 2, 0x00010000, 0x00013000, 1},
      {at::obj_stray_0365ae, 9, 0, 0x00003000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.entry << " frame " << c.frame);
    ram_w16(ram::frame_counter, c.frame);
    SlotBuilder(50).type(24).field(obj::y_vel, c.y_vel).field(obj::hidden, 0x80);
    cpu().d[0] = 0x12345680;
    call_on(c.entry, 50);
    EXPECT_EQ(slot_get(50, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get(50, obj::hidden), c.hidden);
    // Worked case: frame 0x1207 gives ~0x1207 = 0xEDF8, and 0xEDF8 & 0xFF00 = 0xED00. The frame is
    // odd, so hidden is 0, and D0 becomes 0x1234ED00; the high word of D0 is kept.
    EXPECT_EQ(d(0), 0x12340000u | (~c.frame & 0xFF00u) | c.hidden);
  }
}

TEST_F(LifecycleTest, SplashAgesOutOnItsFourthUpdate) {
  struct Case {
    uint16_t substate;
    int frames;
  } cases[] = {{0, 4}, {3, 1}, {0xFFFE, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate);
    SlotBuilder(40).type(30).substate(c.substate).pos(100, 100);
    HandlerRun run = run_handler(at::obj_age_and_expire, 40, 10);
    EXPECT_EQ(run.frames, c.frames);
    EXPECT_TRUE(run.freed);
    EXPECT_EQ(slot_get(40, obj::type), 0u);
  }
}

// A bubble starts only below the line, on one random draw in four, in the
// first free slot among 33-47, sixteen pixels under the point.
TEST_F(LifecycleTest, BubbleSpawnsBelowTheLineOnOneDrawInFour) {
  // The surface is 100 pixels, in 16.16.
  ram_w32(ram::surface_level, 100u << 16);
  struct Case {
    const char* what;
    uint32_t y;
    uint16_t random;
    bool full;
    int slot;  // where the bubble goes; 0 = none
    size_t draws;
  } cases[] = {
      {"on the line", 100u << 16, 0, false, 0, 0},
      {"below, draw 1", (100u << 16) + 1, 1, false, 0, 1},
      {"below, draw 4", (100u << 16) + 1, 4, false, 35, 1},
      {"below, no free slot", 150u << 16, 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Slots 33-48 are rebuilt afresh before each case, so no bubble or type from the previous case
    // is carried over.
    for (int s = 33; s <= 48; ++s) SlotBuilder{s};
    SlotBuilder(33).type(50);
    SlotBuilder(34).type(50);
    // Slot 48 is free but lies past the range, and its timer 7 must survive, which shows the
    // search stops at 47.
    SlotBuilder(48).type(0).timer(7);  // just past the range
    if (c.full)
      for (int s = 35; s <= 47; ++s) SlotBuilder(s).type(50);
    services().random = {c.random};
    services().random_calls = 0;
    cpu().d[4] = 0x00801234;
    cpu().d[5] = c.y;
    call(at::obj_spawn_bubble);
    EXPECT_EQ(services().random_calls, c.draws);
    for (int s = 35; s <= 47; ++s) {
      if (s == c.slot) continue;
      EXPECT_EQ(slot_get(s, obj::type), c.full ? 50u : 0u) << s;
    }
    EXPECT_EQ(slot_get(48, obj::type), 0u);
    EXPECT_EQ(slot_get(48, obj::timer), 7u);
    if (c.slot == 0) continue;
    int b = c.slot;
    EXPECT_EQ(slot_get(b, obj::type), 31u);
    EXPECT_EQ(slot_get(b, obj::x), 0x00801234u);
    // The bubble starts sixteen pixels under the given point.
    EXPECT_EQ(slot_get(b, obj::y), c.y + (16u << 16));
    EXPECT_EQ(slot_get(b, obj::x_vel), 0xFFFBB000u);
    EXPECT_EQ(slot_get(b, obj::y_vel), 0xFFFFE000u);
    EXPECT_EQ(ram16(slot::address(b) + 38), 3u) << "events 0, flags move and cull";
    EXPECT_EQ(slot_get(b, obj::anim_script), rom::BUBBLE_ANIMATION);
    EXPECT_EQ(slot_get(b, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(b, obj::hidden), 0u);
    EXPECT_EQ(slot_get(b, obj::substate), 0u);
    EXPECT_EQ(cpu().a[2], reg(b));
  }
}

TEST_F(LifecycleTest, BubbleWobblesByTheWaveAndEndsSixteenPixelsBelowTheLine) {
  std::vector<uint8_t> asked;
  uint8_t answer = 0;
  services().wave = [&](uint8_t index) {
    asked.push_back(index);
    return answer;
  };
  ram_w32(ram::surface_level, 100u << 16);
  struct Case {
    uint16_t substate;
    uint8_t wave;
    uint32_t y, y_after;
    bool freed;
  } cases[] = {
      {0x0000, 0x10, 200u << 16, (200u << 16) + 0x8000, false},  // +16 << 11: half a pixel down
      {0x00F0, 0x80, 200u << 16, (196u << 16), false},           // -128 << 11: four pixels up
      {0x0100, 0x7F, 150u << 16, (150u << 16) + 0x3F800, false},
      {0x0000, 0x00, 116u << 16, 116u << 16, false},  // exactly 16 pixels below stays
      {0x0000, 0xFF, 116u << 16, (116u << 16) - 0x800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.substate << " " << int(c.wave));
    asked.clear();
    answer = c.wave;
    SlotBuilder(40).type(31).substate(c.substate).y_fx(c.y);
    cpu().a[1] = reg(40);
    call(at::obj_wobble_to_surface);
    // Each update asks the wave service once, with the substate plus 0x42 cut to a byte. For
    // example, 0x0100 + 0x42 = 0x0142 asks for index 0x42, while the substate word keeps 0x0142.
    EXPECT_EQ(asked, (std::vector<uint8_t>{static_cast<uint8_t>(c.substate + 0x42)}));
    if (c.freed) {
      EXPECT_EQ(slot_get(40, obj::type), 0u);
    } else {
      EXPECT_EQ(slot_get(40, obj::type), 31u);
      EXPECT_EQ(slot_get(40, obj::substate), static_cast<uint16_t>(c.substate + 0x42));
      // y moves by the signed wave byte << 11. 0x10 gives 16 << 11 = 0x8000 (half a pixel), and
      // 0x80 gives -128 << 11 = -0x40000 (four pixels up). 0xFF at 116 pixels drops y 0x800 under
      // 116, less than sixteen pixels below the surface, so the bubble is freed.
      EXPECT_EQ(slot_get(40, obj::y), c.y_after);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
