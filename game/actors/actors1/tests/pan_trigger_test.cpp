// The camera pan trigger through its states over several frames: set-up,
// the touch, the two pans with the objects they create, and the end.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index the handler runs in; the final check compares the cleared slot against this slot's
// address.
constexpr int TRIGGER = 20;

class PanTriggerTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    stub(at::cam_set_follow_player, [] {
      ram_w16(ram::camera_mode, 1);
      tr_a(1) = 0x00FF0000u | (tr_a(1) & 0xFFFF);  // the routine changes A1
    });
    use(SVC_SLOT_CLEARS);
    // layout_ptr aims at extra_layout so the layout patch written at the end lands where the test
    // can prefill it and read it back.
    ram_w32(ram::layout_ptr, ram::extra_layout);
    // Flags start at 0x03; after set-up only bit 0 is left, as the first test checks.
    SlotBuilder(TRIGGER).type(88).flags(0x03).pos(500, 1000);
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_pan_trigger, TRIGGER, frames); }
  // A pan state of 2 counts as arrived on that axis and 1 as still moving; the trigger leaves
  // state 2 only when both words read 2.
  static void arrive(bool x, bool y) {
    ram_w16(ram::pan_state_x, x ? 2 : 1);
    ram_w16(ram::pan_state_y, y ? 2 : 1);
  }
  static void expect_object(int slot, uint32_t type, int x, int y) {
    EXPECT_EQ(slot_get(slot, obj::type), type) << "slot " << slot;
    EXPECT_EQ(slot_x(slot), x) << "slot " << slot;
    EXPECT_EQ(slot_y(slot), y) << "slot " << slot;
  }
};

TEST_F(PanTriggerTest, HidesItselfAndWaitsForThePlayersBox) {
  // Set-up runs on into the touch test in the same frame, so three untouched frames give three
  // calls to the box test.
  run(3);
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 1u);
  EXPECT_EQ(slot_get(TRIGGER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(TRIGGER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(TRIGGER, obj::box_h), 192u);
  EXPECT_EQ(slot_get(TRIGGER, obj::flags), 0x01u);
  EXPECT_EQ(calls_to(at::obj_touch_player_box), 3);
  touching = true;
  // Timer and substate are seeded with 9 so the next check shows that the touch zeroes both on
  // entering state 2.
  slot_put(TRIGGER, obj::timer, 9);
  slot_put(TRIGGER, obj::substate, 9);
  run();
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 2u);
  EXPECT_EQ(slot_get(TRIGGER, obj::substate), 0u);
  EXPECT_EQ(slot_get(TRIGGER, obj::timer), 0u);
}

TEST_F(PanTriggerTest, TwoPansThenTheEnd) {
  SlotBuilder(4).type(9).hp(7);
  SlotBuilder(5).type(9).hp(7);
  SlotBuilder(6).type(9).hp(7);
  // 16.16 fixed point: high word 0x03E8 is 1000 and fraction 0x8000 is one half.
  ram_w32(ram::camera_x, 0x03E88000);  // 1000.5
  ram_w32(ram::camera_y, 0x01F44000);  // 500.25
  touching = true;
  run(2);  // set-up and touch, then the first pan starts
  EXPECT_EQ(ram32(ram::camera_x), 0x03E80000u) << "fractions cleared";
  EXPECT_EQ(ram32(ram::camera_y), 0x01F40000u);
  EXPECT_EQ(ram16(ram::camera_mode), 3u);
  EXPECT_EQ(ram16(ram::pan_state_x), 0u);
  EXPECT_EQ(ram32(ram::pan_speed_x), 0x10000u);
  EXPECT_EQ(ram32(ram::pan_speed_y), 0x10000u);
  EXPECT_EQ(ram32(ram::pan_target_x), 0x03E80000u);
  // 0x05FF is 1535; target x equals camera x (1000).
  EXPECT_EQ(ram32(ram::pan_target_y), 0x05FF0000u);
  // The two object_table words get camera x and camera x + 320: 1000 and 1320.
  EXPECT_EQ(ram16(ram::object_table + 110), 1000u);
  EXPECT_EQ(ram16(ram::object_table + 112), 1320u);
  // Type 62 lands at camera plus (304, 240): 1000 + 304 = 1304 and 500 + 240 = 740.
  expect_object(4, 62, 1304, 740);
  EXPECT_EQ(slot_get(4, obj::hp), 0u) << "cleared first";
  EXPECT_EQ(slot_get(TRIGGER, obj::substate), 1u);

  // The camera moves (its mode 3 is not run here); the trigger waits.
  arrive(true, false);
  // With only x arrived, three frames leave the trigger in state 2.
  run(3);
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 2u);
  arrive(false, true);  // both axes must have arrived
  run();
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 2u);
  EXPECT_EQ(ram32(ram::pan_target_y), 0x05FF0000u);
  // Camera y is put on the pan target before both axes report arrival.
  ram_w32(ram::camera_y, 0x05FF0000);
  arrive(true, true);
  run();
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 3u);
  EXPECT_EQ(ram16(ram::pan_state_x), 0u);
  EXPECT_EQ(ram16(ram::pan_state_y), 0u);
  // On entering state 3 target x is zeroed while target y keeps 1535.
  EXPECT_EQ(ram32(ram::pan_target_x), 0u);
  EXPECT_EQ(ram32(ram::pan_target_y), 0x05FF0000u);

  // Second pan: limits follow the camera; type 63 on random & 7 = 0.
  arrive(false, true);
  ram_w32(ram::camera_x, 0x01000000);
  ram_w16(ram::random_value, 0x0009);
  run();
  // hp still 7 shows slot 5 was not even cleared.
  EXPECT_EQ(slot_get(5, obj::hp), 7u) << "no object: random & 7 is 1";
  // The limits follow the new camera x: 0x0100 is 256, and 256 + 320 = 576.
  EXPECT_EQ(ram16(ram::object_table + 110), 256u);
  EXPECT_EQ(ram16(ram::object_table + 112), 576u);
  ram_w16(ram::random_value, 0x0008);
  run();
  // Camera y is still 1535, so y is 1535 + 240 = 1775; x is 256 + 304 = 560.
  expect_object(5, 63, 256 + 304, 1535 + 240);

  // The end.
  for (uint32_t i = 0; i < 0x1000; ++i) ram_w8(ram::extra_layout + i, 0xEE);
  ram_w32(ram::camera_x, 0x00000000);
  // A nonzero x step that the end must zero.
  ram_w32(ram::camera_x_step, 0x12345678);
  ram_w16(ram::random_value, 1);
  arrive(true, true);
  HandlerRun end = run();
  EXPECT_TRUE(end.freed);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram16(ram::camera_limits + 4), 1535u);
  EXPECT_EQ(ram16(ram::camera_limits + 6), 1535u);
  EXPECT_EQ(ram16(ram::object_table + 110), 0u);
  EXPECT_EQ(ram16(ram::object_table + 112), 2048u);
  EXPECT_EQ(ram16(ram::camera_mode), 1u);
  // With the camera at (0, 1535), slots 4 and 5 sit at camera plus (304, 240), the same offsets as
  // the earlier objects.
  expect_object(4, 105, 304, 1775);
  EXPECT_EQ(slot_get(4, obj::box_h), 192u);
  expect_object(5, 63, 304, 1775);
  expect_object(6, 106, 384, 1719);
  EXPECT_EQ(services().cleared_slots.back(), slot::address(TRIGGER)) << "its own slot, with A1 restored";
  // The layout patch, and nothing between its runs.
  struct Run { uint32_t at; std::vector<uint8_t> bytes; } runs[] = {
      {0xC4A, {0x68, 0x69, 0x68, 0x69, 0x68, 0x69, 0x68, 0x69}},
      {0xC8A, {0x08, 0x09, 0x08, 0x09, 0x08, 0x09, 0x08, 0x09}},
      {0xCCE, {0x03, 0x02}}, {0xD0B, {0x0A, 0x0B}}, {0xD0E, {0x02, 0x03}},
      {0xD4B, {0x6A, 0x6B, 0x0A, 0x0B, 0x0A, 0x6B}}, {0xD8D, {0x6A, 0x6B, 0x6A}}};
  // Expected image: all 0xEE with each run copied over it at its offset.
  std::vector<uint8_t> want(0x1000, 0xEE);
  for (const Run& r : runs)
    for (size_t i = 0; i < r.bytes.size(); ++i) want[r.at + i] = r.bytes[i];
  // ASSERT stops at the first wrong byte and prints its offset in hex.
  for (uint32_t i = 0; i < 0x1000; ++i) ASSERT_EQ(ram8(ram::extra_layout + i), want[i]) << "layout byte $" << std::hex << i;
}

}  // namespace VXM_TEST_FILE
}  // namespace
