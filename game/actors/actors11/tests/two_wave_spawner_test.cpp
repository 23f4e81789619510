// The two-wave spawner and its four-slot fill.
#include "spawner_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot of the spawner under test; fill_slots fills the ten slots after it (11 to 20), so both the
// placed slots and the skipped ones show.
constexpr int SPAWNER = 10;
constexpr uint16_t SPAWNER_TYPE = 200;
// The fourth word of the state table is this address minus the table's base, so state 3 dispatches
// here; the stub counts the calls.
constexpr uint32_t STATE3 = 0x03C700;

class TwoWaveSpawnerTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    // Each table holds four records of four words (type, x, y, param), 8 bytes a record; table B's
    // x of 0xFFF0 checks that the x word is stored unchanged.
    image()
        .words(rom::TWO_WAVE_STATE_TABLE, {8, 28, 60, static_cast<uint16_t>(STATE3 - rom::TWO_WAVE_STATE_TABLE)})
        .words(rom::TWO_WAVE_TABLE_A, {101, 336, 40, 11, 102, 352, 80, 12, 103, 368, 120, 13, 104, 384, 160, 14})
        .words(rom::TWO_WAVE_TABLE_B, {201, 336, 60, 21, 202, 0xFFF0, 100, 22, 203, 400, 140, 23, 204, 416, 180, 24});
    stub(STATE3);
    use();
  }
  HandlerRun run(int frames) { return run_handler(at::actor_two_wave_spawner, SPAWNER, frames, ManagerRegs{.move = false}); }
  // Every field gets a recognisable value, so expect_placed can tell the fields the fill writes
  // from the ones it keeps.
  static void fill_slots() {
    for (int s = SPAWNER + 1; s <= SPAWNER + 10; ++s)
      SlotBuilder(s).type(7).state(3).substate(4).x_fx(0x11112222).y_fx(0x33334444).vel(0x5000, 0x6000)
          .flags(0x53).field(obj::timer, 77).field(obj::anim_script, 0x040000).field(wave::param, 0xEEEE);
  }
  static void expect_placed(int slot, uint16_t type, uint16_t x, uint16_t y, uint16_t param) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(slot_get(slot, obj::type), type);
    EXPECT_EQ(ram32(slot::address(slot) + 2), 0u);
    // The record's x word becomes the high word of the 16.16 position: 336 gives 0x01500000, and
    // 0xFFF0 gives 0xFFF00000.
    EXPECT_EQ(slot_get(slot, obj::x), static_cast<uint32_t>(x) << 16);
    EXPECT_EQ(slot_get(slot, obj::y), static_cast<uint32_t>(y) << 16);
    EXPECT_EQ(slot_get(slot, wave::param), param);
    // Everything else as the slot held it.
    EXPECT_EQ(slot_get(slot, obj::x_vel), 0x5000u);
    EXPECT_EQ(slot_get(slot, obj::flags), 0x53u);
    EXPECT_EQ(slot_get(slot, obj::timer), 77u);
    EXPECT_EQ(slot_get(slot, obj::anim_script), 0x040000u);
  }
  // Type 7 and state 3 are what fill_slots left, so a slot the fill wrote fails this check.
  static bool untouched(int slot) { return slot_get(slot, obj::type) == 7 && slot_get(slot, obj::state) == 3; }
};

TEST_F(TwoWaveSpawnerTest, WavesOnFrames61And112IntoSlotsOneToFourAndSixToNine) {
  fill_slots();
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE).field(obj::flags, 0x43);
  run(1);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  // 59 after the set-up frame, so wave A comes 1 + 59 + 1 = 61 frames in.
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 59u) << "the set-up frame counts";
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  EXPECT_EQ(ram16(slot::address(SPAWNER) + 38), 0u);
  run(59);
  EXPECT_TRUE(untouched(SPAWNER + 1)) << "frame 60: not yet";
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 0u);
  run(1);
  expect_placed(SPAWNER + 1, 101, 336, 40, 11);
  expect_placed(SPAWNER + 4, 104, 384, 160, 14);
  EXPECT_TRUE(untouched(SPAWNER + 5));
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 2u);
  // A timer of 50 puts wave B 51 frames after wave A, on frame 112.
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 50u);
  run(50);
  EXPECT_TRUE(untouched(SPAWNER + 6)) << "frame 111: not yet";
  run(1);
  expect_placed(SPAWNER + 6, 201, 336, 60, 21);
  expect_placed(SPAWNER + 7, 202, 0xFFF0, 100, 22);
  expect_placed(SPAWNER + 9, 204, 416, 180, 24);
  EXPECT_TRUE(untouched(SPAWNER + 5)) << "the fifth slot after it is skipped";
  EXPECT_TRUE(untouched(SPAWNER + 10));
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 3u);
  // The frame that enters state 3 does not run it; each later frame calls it once.
  EXPECT_EQ(calls_to(STATE3), 0);
  run(2);
  EXPECT_EQ(calls_to(STATE3), 2) << "state 3 goes where its table word says";
}

TEST_F(TwoWaveSpawnerTest, FillLeavesItsRegistersAsCallersSeeThem) {
  fill_slots();
  tr_a(3) = rom::TWO_WAVE_TABLE_A;
  tr_a(2) = 0xFF000000u | slot::address(SPAWNER + 1);
  tr_a(1) = 0x00123456;
  tr_d(7) = 0xABCD0000;
  tr_d(0) = 0x01020304;
  call(at::actor_fill_four_slots);
  // A3 moves past four 8-byte records, 32 bytes.
  EXPECT_EQ(tr_a(3), rom::TWO_WAVE_TABLE_A + 32);
  // A2 ends one slot past the fourth filled slot, and its high byte is kept.
  EXPECT_EQ(tr_a(2), 0xFF000000u | slot::address(SPAWNER + 5));
  // D7's entry value does not matter; it always ends as 0x0000FFFF.
  EXPECT_EQ(tr_d(7), 0x0000FFFFu);
  EXPECT_EQ(tr_d(0), 0x01020304u);
  EXPECT_EQ(tr_a(1), 0x00123456u);
  EXPECT_EQ(cpu().sr & (SR_N | SR_Z | SR_V | SR_C), 0) << "flags of the last parameter moved (14)";
  expect_placed(SPAWNER + 3, 103, 368, 120, 13);
}

}  // namespace VXM_TEST_FILE
}  // namespace
