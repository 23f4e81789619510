// The library's objects from one spawn to their end, their per-frame
// routines run as the object manager runs a handler (A1 = the slot, moved
// by its velocity first while flags bit 0 is set).
#include "library_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class LifecycleTest : public LibraryTest {
 protected:
  void actor(int n, int x, int y) { SlotBuilder(n).type(40).pos(x, y); }
};

TEST_F(LifecycleTest, Type88AnimationLivesItsLifetimePlusOneUpdates) {
  occupy(48, 63, {50});
  call(at::obj_find_free_effect_slot);
  ASSERT_FALSE(carry());
  cpu().d[0] = 0x0140;
  cpu().d[1] = 0x0020;
  cpu().d[2] = 2;
  cpu().a[3] = 0x040000;
  call(at::obj_spawn_type88);
  EXPECT_EQ(slot_get(50, obj::type), 88u);
  EXPECT_EQ(slot_get(50, obj::x), 0x01400000u);
  HandlerRun run = run_handler(at::obj_type88_update, 50, 10);
  EXPECT_EQ(run.frames, 3);
  EXPECT_TRUE(run.freed);
}

TEST_F(LifecycleTest, ThrownType21FliesBlinksAndEnds) {
  occupy(48, 63, {60});
  actor(5, 100, 100);
  SlotBuilder(60, SlotBuilder::keep).field(obj::hidden, 0).field(obj::flags, 0x10);
  cpu().a[1] = reg(5);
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
  while (slot_get(60, obj::type) != 0 && frames < 40) {
    run_handler(at::obj_type21_update, 60);
    hidden.push_back(static_cast<int>(slot_get(60, obj::hidden)));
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
  EXPECT_EQ(mirror[7], 0x0100u) << "timer 8 takes the second word";
  EXPECT_EQ(mirror[15], 0x0101u);
  EXPECT_EQ(mirror[23], 0x0001u);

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
  EXPECT_EQ(run.frames, 12);
  EXPECT_TRUE(run.freed);
  EXPECT_GE(slot_x(48), 100 + 12) << "the last update still wrote the offset position";

  // A parent whose slot is freed ends the child in its next update.
  occupy(48, 63, {48});
  call_on(at::obj_spawn_type23_child, 5);
  ram_w16(slot::address(5), 1);
  EXPECT_EQ(run_handler(at::obj_type23_child_update, 48, 5).frames, 1);
}

TEST_F(LifecycleTest, DebrisStreamAtTheMaskedRateUntilThePoolIsFull) {
  occupy(0, 63, {62, 61, 20});
  actor(5, 100, 100);
  int made = 0;
  for (uint16_t frame = 0; frame < 16; ++frame) {
    ram_w16(ram::frame_counter, frame);
    cpu().a[1] = reg(5);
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
  EXPECT_EQ(services().random_calls, 3u) << "one random number per object made";
}

}  // namespace VXM_TEST_FILE
}  // namespace
