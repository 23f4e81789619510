// The room warp through its state table: waiting for the touch, the warp's
// start, the wait on the palette script, the move into the room, the art
// and the hand-over.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index of the warp.
constexpr int WARP = 20;
// Address the palette-script stub returns in A0; byte 1 of this record is the running flag the
// warp waits on.
constexpr uint32_t RECORD0 = ram::palette_scripts;

class RoomWarpTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    // Five word offsets from the table base; the first test checks each one reaches its state
    // routine.
    image().words(rom::ROOM_WARP_STATES, {0x000A, 0x00B8, 0x013A, 0x0140, 0x0178});
    stub(at::snd_queue_slot3);
    // Records the script address from A1, returns RECORD0 with the top byte set in A0, and marks
    // byte 1 as 5 if it is 0.
    stub(at::pal_start_script, [this] {
      scripts.push_back(tr_a(1));
      tr_a(0) = 0xFF000000u | RECORD0;
      if (ram8(RECORD0 + 1) == 0) ram_w8(RECORD0 + 1, 5);
    });
    // Records (A4, A5) for each decode, checked as VRAM address and ROM source.
    stub(at::decomp_to_vram, [this] { art.push_back({tr_a(4), tr_a(5)}); });
    stub(at::actor_setup_group_c400, [] {
      SlotBuilder(7).type(75);
      SlotBuilder(8).type(74);
    });
    use(SVC_SOUND | SVC_SLOT_CLEARS);
    ram_w32(ram::layout_ptr, ram::extra_layout);
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_room_warp, WARP, frames); }

  std::vector<uint32_t> scripts;
  std::vector<std::pair<uint32_t, uint32_t>> art;
};

TEST_F(RoomWarpTest, StateTableReachesTheFiveStates) {
  // Base + 0x000A is the touch state, and so on through 0x0178 for the finish.
  EXPECT_EQ(rom::ROOM_WARP_STATES + 0x000A, at::actor_room_warp_touch);
  EXPECT_EQ(rom::ROOM_WARP_STATES + 0x00B8, at::actor_room_warp_enter);
  EXPECT_EQ(rom::ROOM_WARP_STATES + 0x013A, at::actor_room_warp_wait);
  EXPECT_EQ(rom::ROOM_WARP_STATES + 0x0140, at::actor_room_warp_load_art);
  EXPECT_EQ(rom::ROOM_WARP_STATES + 0x0178, at::actor_room_warp_finish);
}

TEST_F(RoomWarpTest, WithoutATouchOnlyTheCullBitIsCleared) {
  SlotBuilder(WARP).type(66).flags(0x03).pos(100, 100);
  ram_w16(ram::player_state, 4);
  RamSnapshot before = ram_snapshot();
  run(3);
  // Three untouched frames change only the warp's flags byte: 0x03 → 0x01.
  EXPECT_EQ(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}),
            (std::vector<uint32_t>{slot::address(WARP) + obj::flags.offset}))
      << "nothing but the flags byte (the stack aside)";
  EXPECT_EQ(slot_get(WARP, obj::flags), 0x01u);
}

TEST_F(RoomWarpTest, TouchStartsTheWarp) {
  // The first 0x200 layout bytes are filled with 0x11 so both the carved room and what it leaves
  // alone show.
  for (uint32_t i = 0; i < 0x200; ++i) ram_w8(ram::extra_layout + i, 0x11);
  SlotBuilder(WARP).type(66).flags(0x02);
  ram_w16(ram::player_state, 4);
  ram_w32(ram::player_x_vel, 0x20000);
  ram_w32(ram::player_y_vel, 0x20000);
  touching = true;
  run();
  EXPECT_EQ(slot_get(WARP, obj::state), 1u);
  EXPECT_EQ(calls_to(at::snd_queue_slot3), 1);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(ram8(ram::terrain_kind_bounds + 1), 0x66u);
  EXPECT_EQ(ram8(ram::terrain_kind_bounds + 2), 0x66u);
  EXPECT_EQ(ram8(ram::terrain_kind_midpoints + 2), 0x66u);
  EXPECT_EQ(ram8(ram::terrain_kind_midpoints + 3), 0x67u);
  // The first 64 target colours become 0x0EEE and the other 64 become 0.
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), i < 64 ? 0x0EEEu : 0u) << i;
  EXPECT_EQ(scripts, (std::vector<uint32_t>{rom::PALETTE_FADE_SCRIPT}));
  // The record address from the palette stub is kept in the warp's slot; only its low 24 bits are
  // compared.
  EXPECT_EQ(slot_get(WARP, warp::script_record) & 0xFFFFFF, RECORD0);
  // The room: rows 1 and 6 walls, rows 2-5 side walls around empty blocks.
  for (uint32_t row = 0; row < 8; ++row)
    for (uint32_t col = 0; col < 12; ++col) {
      // Rows are 64 bytes apart. Rows 1 and 6 get 0x52 in columns 0-9; rows 2-5 get 0x67 at column
      // 0, 0x66 at column 9, 0 between, and columns 10-11 keep 0x11.
      uint8_t want = 0x11;
      if (col <= 9 && (row == 1 || row == 6)) want = 0x52;
      if (row >= 2 && row <= 5) want = col == 0 ? 0x67 : col == 9 ? 0x66 : col < 9 ? 0 : 0x11;
      EXPECT_EQ(ram8(ram::extra_layout + 64 * row + col), want) << "row " << row << " col " << col;
    }
  EXPECT_EQ(ram32(ram::layout_ptr), ram::extra_layout);
}

TEST_F(RoomWarpTest, WholeSequenceOverSeveralFrames) {
  // Every slot gets hp s + 1 so the finish check shows which slots survive.
  for (int s = 0; s <= 63; ++s) SlotBuilder(s).type(s == WARP ? 66 : 100 + s).hp(s + 1);
  ram_w32(ram::camera_x, 0x12340000);
  ram_w32(ram::plane_b_y_step, 0x10000);
  ram_w16(ram::camera_mode, 1);
  touching = true;
  run();
  // The stub set the record's flag to 5, so four more frames stay in state 1.
  run(4);
  EXPECT_EQ(slot_get(WARP, obj::state), 1u) << "waits while the script runs";
  // Clearing the flag lets the next frame move into the room.
  ram_w8(RECORD0 + 1, 0);
  run();
  EXPECT_EQ(slot_get(WARP, obj::state), 2u);
  EXPECT_EQ(ram32(ram::camera_x), 0u);
  EXPECT_EQ(ram32(ram::plane_b_y_step), 0u);
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 9u);
  EXPECT_EQ(ram16(ram::scroll_geometry_applied), 9u);
  EXPECT_EQ(ram16(ram::stage_id), 11u);
  // 0x00500000 is 80 pixels with no fraction, for x, y and both follow words.
  EXPECT_EQ(ram32(ram::player_x), 0x00500000u);
  EXPECT_EQ(ram32(ram::player_y), 0x00500000u);
  EXPECT_EQ(ram32(ram::follow_prev_x), 0x00500000u);
  EXPECT_EQ(ram32(ram::follow_prev_x + 4), 0x00500000u);
  EXPECT_EQ(ram16(ram::player_state), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 0u);
  EXPECT_EQ(ram16(ram::object_table + 110), 0u);
  // The object_table words become 0 and 320.
  EXPECT_EQ(ram16(ram::object_table + 112), 320u);
  run();
  EXPECT_EQ(slot_get(WARP, obj::state), 3u);
  // Entering state 3 decodes nothing; the art comes on the next frame.
  EXPECT_TRUE(art.empty());
  run();
  // Two decodes in order: VRAM 0x4000 then 0xC000.
  EXPECT_EQ(art, (std::vector<std::pair<uint32_t, uint32_t>>{{0x4000, rom::ROOM_WARP_ART_A},
                                                           {0xC000, rom::ROOM_WARP_ART_B}}));
  HandlerRun last = run();
  EXPECT_TRUE(last.freed);
  EXPECT_EQ(scripts.back(), rom::ROOM_WARP_FINISH_SCRIPT);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06A6}));
  for (int s = 0; s <= 63; ++s) {
    bool kept = s <= 2 || s == 63;
    if (s == 7 || s == 8) continue;
    EXPECT_EQ(slot_get(s, obj::hp), kept ? static_cast<uint32_t>(s + 1) : 0u) << s;
  }
  EXPECT_EQ(slot_get(7, obj::type), 75u);
  EXPECT_EQ(slot_get(8, obj::type), 74u);
}

TEST_F(RoomWarpTest, AStateBeyondTheTableFailsWithTheAddress) {
  // State 5 is one past the five-entry table.
  SlotBuilder(WARP).type(66).state(5);
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    run();
  }
  // The dispatcher reports exactly one failure, intercepted here so the test itself passes.
  ASSERT_EQ(failures.size(), 1);
  // $0134F4 + $4AFC: the word after the table is still ILLEGAL.
  EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("dispatch miss at $017FF0"));
}

}  // namespace VXM_TEST_FILE
}  // namespace
