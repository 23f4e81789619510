// The clinger (creation in slot 49, waits, burst, circling, shake-off) and
// the debris trigger (distance test, spray into the free slots 2-10,
// removal), with the one-test priority handler beside it.
#include "enemies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int PLACED = 10;
constexpr int CLINGER = 49;
constexpr uint16_t CLINGER_TYPE = 126;
constexpr uint16_t BURST_TYPE = 73;
constexpr uint16_t SPRAY_TYPE = 270;
constexpr uint8_t PAD_LEFT = 1 << 2, PAD_RIGHT = 1 << 3;

class ClingerDebrisTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    for (uint32_t i = 0; i < 10; ++i) {
      image().byte(rom::BURST_SPEED_X_TABLE + i, 0x10 + i);
      image().byte(rom::BURST_SPEED_Y_TABLE + i, 0x20 + i);
    }
    SlotBuilder(slot::PLAYER).pos(100, 80);
  }
  HandlerRun clinger(int frames = 1) { return handler(at::actor_clinger_027b56, CLINGER, frames); }
  void clinging() {
    SlotBuilder(CLINGER).type(CLINGER_TYPE).state(1).substate(2).pos(500, 500).flags(0x01);
  }
  void press(uint8_t buttons) {
    ram_w8(ram::pad_pressed, buttons);
    clinger();
  }
};

// The placed object in slot 10 is freed and its data rebuilt in slot 49, wiping the type 77, hp 9
// and velocities planted there first; wave_phase is expected to be the low byte of random_value,
// 0x37 from 0x1237.
TEST_F(ClingerDebrisTest, PlacedObjectBecomesTheClingerInSlot49) {
  ram_w16(ram::random_value, 0x1237);
  SlotBuilder(CLINGER).type(77).state(3).hp(9).vel(0x5000, 0x5000);
  SlotBuilder(PLACED).type(200).pos(100, 80);
  HandlerRun r = handler(at::actor_clinger_027b56, PLACED);
  EXPECT_TRUE(r.freed);
  struct Want {
    SlotField field;
    uint32_t value;
  };
  const Want want[] = {
      {obj::type, 126},     {obj::state, 1},          {obj::substate, 0},  {obj::frame, 0xD1},
      {obj::events, 0},     {obj::flags, 0x01},       {obj::facing, 1},    {obj::priority, 0},
      {obj::x, 868u << 16}, {obj::y, 80u << 16},      {obj::timer, 3},     {clinger::wave_phase, 0x37},
      {obj::hp, 0},         {obj::x_vel, 0},          {clinger::left_presses, 0},
  };
  // The failure message prints the field's offset so the row that differs can be found in the
  // table.
  for (const Want& w : want) EXPECT_EQ(slot_get(CLINGER, w.field), w.value) << "+" << int(w.field.offset);
}

// The clinger sits at x 868, so the player is moved rather than it; substate 0 holds at player x
// 100 and turns to 1 at x 101, playing sound 0x0278 once.
TEST_F(ClingerDebrisTest, WaitsForThePlayerToPassThenForTheTouch) {
  SlotBuilder(CLINGER).type(CLINGER_TYPE).state(1).pos(868, 80).flags(0x01);
  clinger();
  EXPECT_EQ(slot_get(CLINGER, obj::substate), 0u) << "the player at the placed x";
  SlotBuilder(slot::PLAYER).pos(101, 80);
  clinger();
  EXPECT_EQ(slot_get(CLINGER, obj::substate), 1u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0278}));

  // Three more frames without contact keep substate 1 and spawn nothing; only setting the
  // fixture's touching flag moves it to substate 2.
  clinger(3);
  EXPECT_EQ(slot_get(CLINGER, obj::substate), 1u);
  EXPECT_EQ(calls_to(at::obj_spawn_from_registers), 0);
  touching = true;
  clinger();
  EXPECT_EQ(slot_get(CLINGER, obj::substate), 2u);
  EXPECT_EQ(slot_get(CLINGER, obj::anim_script), rom::CLINGER_ANIM);
  // Slot 63 is the first burst slot filled, because the spawner searches down from the top.
  EXPECT_EQ(slot_get(63, obj::type), BURST_TYPE) << "the burst came at once";
}

// Slot 3's x velocity is added to each piece's x speed; for i = 0 that gives 0x10 << 12 + 0x8000 =
// 0x18000, while y speed is the byte << 12 with the top bits set, 0xFFF20000.
TEST_F(ClingerDebrisTest, BurstThrowsTenPiecesFromBesideThePlayer) {
  ram_w32(slot_field(3, obj::x_vel), 0x00008000);
  call_on(at::actor_clinger_burst_027cb6, CLINGER);
  // Piece i goes to slot 54 + i (searched from the top, i from 9 down).
  for (uint32_t i = 0; i < 10; ++i) {
    const int n = 54 + static_cast<int>(i);
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_get(n, obj::type), BURST_TYPE);
    EXPECT_EQ(slot_get(n, obj::frame), 0xD1u);
    EXPECT_EQ(ram16(slot::address(n) + obj::events), 0x0003u);
    // Pieces start at x 148, 48 px right of the player at 100, on the player's y of 80.
    EXPECT_EQ(slot_get(n, obj::x), 148u << 16);
    EXPECT_EQ(slot_get(n, obj::y), 80u << 16);
    EXPECT_EQ(slot_get(n, obj::x_vel), ((0x10 + i) << 12) + 0x8000);
    EXPECT_EQ(slot_get(n, obj::y_vel), ((0x20 + i) << 12) | 0xFFF00000u);
    EXPECT_EQ(slot_get(n, obj::timer), 10u);
    EXPECT_EQ(slot_get(n, obj::substate), 0x0300u);
    EXPECT_EQ(slot_get(n, obj::anim_script), rom::CLINGER_ANIM);
  }
}

TEST_F(ClingerDebrisTest, BurstWithFewFreeSlotsMakesOnlyThoseAndWritesNothingElse) {
  // The spawner searches as many slots as the frame word says (209): down
  // through the whole table, never past it.
  SlotBuilder(slot::PLAYER).type(1).pos(100, 80);
  // With slots 1 to 63 taken and only 40 to 42 freed, just three pieces fit; the first piece,
  // entry 9, lands in the highest free slot 42, hence x speed 0x19 << 12.
  occupy(1, 63);
  for (int n : {40, 41, 42}) SlotBuilder(n).type(0);
  RamSnapshot before = ram_snapshot();
  call_on(at::actor_clinger_burst_027cb6, CLINGER);
  for (int n : {40, 41, 42}) EXPECT_EQ(slot_get(n, obj::type), BURST_TYPE) << n;
  EXPECT_EQ(slot_get(42, obj::x_vel), (0x19u << 12));
  // Writes are allowed only in the three new slots and in the excluded top range from 0xFFFC00.
  EXPECT_TRUE(ram_changes_outside(before, {{slot::address(40), slot::address(42) + 127}, {0xFFFC00, 0xFFFFFF}})
                  .empty());
}

// X offset is the signed byte at phase + $40 divided by 4 and floored, y offset the signed byte at
// phase divided by 8 and floored, both added to the player's position 24 px up: for phase 0x20, x
// = 100 + (-128 / 4) = 68 and y = 56 + floor(-7 / 8) = 55.
TEST_F(ClingerDebrisTest, ClingingCirclesOverThePlayerFromTheWave) {
  struct Case {
    uint8_t phase;
    uint8_t wave_x, wave_y;  // the bytes at phase + $40 and at phase
    int32_t want_x, want_y;
    uint8_t facing;
  };
  // Facing becomes 1 when the x byte is 0 or positive and 0 when it is negative; phase 0xFF reads
  // the x byte at 0x3F and wraps to 0x01 after the step of 2.
  const Case cases[] = {
      {0x00, 0x00, 0x00, 100, 56, 1},   // at the player's x, 24 px above
      {0x10, 0x7F, 0x3F, 131, 63, 1},   // a quarter and an eighth, floored
      {0x20, 0x80, 0xF9, 68, 55, 0},    // negative values floor downward
      {0xFF, 0xFC, 0x08, 99, 57, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.phase));
    image().byte(rom::WAVE_TABLE + ((c.phase + 0x40) & 0xFF), c.wave_x).byte(rom::WAVE_TABLE + c.phase, c.wave_y);
    clinging();
    // Facing is preset to 7 so each case shows the handler overwriting it; keep leaves the other
    // clinging fields as set.
    SlotBuilder(CLINGER, SlotBuilder::keep).field(clinger::wave_phase, c.phase).facing(7);
    clinger();
    EXPECT_EQ(slot_x(CLINGER), c.want_x);
    EXPECT_EQ(slot_y(CLINGER), c.want_y);
    EXPECT_EQ(slot_get(CLINGER, obj::facing), c.facing);
    EXPECT_EQ(slot_get(CLINGER, clinger::wave_phase), static_cast<uint8_t>(c.phase + 2));
  }
  // The position follows the player exactly.
  SlotBuilder(slot::PLAYER).pos(300, 200);
  // Entries 0x00 and 0x40 still hold the zeros from the first case, so the offset is exactly 0 and
  // -24.
  SlotBuilder(CLINGER, SlotBuilder::keep).field(clinger::wave_phase, 0x00);
  clinger();
  EXPECT_EQ(slot_x(CLINGER), 300);
  EXPECT_EQ(slot_y(CLINGER), 176);
}

TEST_F(ClingerDebrisTest, ShakenOffByFiveLeftAndFiveRightPresses) {
  clinging();
  // With both buttons in one frame only Left is counted.
  press(PAD_LEFT | PAD_RIGHT);
  EXPECT_EQ(slot_get(CLINGER, clinger::left_presses), 1u) << "Left counts first";
  EXPECT_EQ(slot_get(CLINGER, clinger::right_presses), 0u);
  for (int i = 0; i < 4; ++i) press(PAD_LEFT);
  press(0);
  for (int i = 0; i < 4; ++i) press(PAD_RIGHT);
  EXPECT_EQ(slot_get(CLINGER, obj::substate), 2u) << "five Left, four Right";
  // The fifth Right completes five of each, giving substate 3 and velocities of -0.5 and -1 in
  // 16.16.
  press(PAD_RIGHT);
  EXPECT_EQ(slot_get(CLINGER, obj::substate), 3u);
  EXPECT_EQ(slot_get(CLINGER, obj::flags), 0x03u) << "removed outside the camera window";
  EXPECT_EQ(slot_get(CLINGER, obj::x_vel), 0xFFFF8000u);
  EXPECT_EQ(slot_get(CLINGER, obj::y_vel), 0xFFFF0000u);

  // Gone: nothing changes in phase 3, nor in the table's other idle entries
  // (phase 4, state 2).
  RamSnapshot before = ram_snapshot();
  press(PAD_LEFT);
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFB000, 0xFFBFFF}, {0xFFFC00, 0xFFFFFF}}).empty());
  // Substate 4 under state 1 and under state 2 are checked to be just as inert.
  for (uint16_t state : {1, 2}) {
    SCOPED_TRACE(state);
    SlotBuilder(CLINGER, SlotBuilder::keep).state(state).substate(4);
    before = ram_snapshot();
    press(PAD_LEFT);
    EXPECT_TRUE(ram_changes_outside(before, {{0xFFB000, 0xFFBFFF}, {0xFFFC00, 0xFFFFFF}}).empty());
  }

  // The counts are signed bytes: 127 + 1 is below 5 again.
  clinging();
  // Left at 127 wraps to 0x80, -128, so even with nine Right presses the clinger stays on.
  SlotBuilder(CLINGER, SlotBuilder::keep).field(clinger::left_presses, 127).field(clinger::right_presses, 9);
  press(PAD_LEFT);
  EXPECT_EQ(slot_get(CLINGER, clinger::left_presses), 0x80u);
  EXPECT_EQ(slot_get(CLINGER, obj::substate), 2u);
}

TEST_F(ClingerDebrisTest, DebrisTriggerWaitsForThePlayerNearby) {
  struct Case {
    int32_t dx, dy;  // player minus trigger
    bool fires;
  };
  // It fires when |dx| is below 32 and dy lies within -127 to 127; hidden is set whether or not it
  // fires.
  const Case cases[] = {
      {31, 0, true}, {32, 0, false}, {-31, 127, true}, {-32, 0, false}, {0, 128, false}, {0, -127, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    SlotBuilder(20).type(150).pos(200, 300);
    SlotBuilder(slot::PLAYER).pos(200 + c.dx, 300 + c.dy);
    handler(at::actor_debris_trigger_027d2c, 20);
    EXPECT_EQ(slot_get(20, obj::hidden), 1u);
    EXPECT_EQ(slot_get(20, obj::state), c.fires ? 1u : 0u);
  }
}

TEST_F(ClingerDebrisTest, DebrisSprayFillsTheFreeSlotsAmong2To10) {
  // Each piece stores the camera_x high word, 0x0123.
  ram_w32(ram::camera_x, 0x01234000);
  // Only the low 6 bits of the y byte are used, so 65 gives 1.
  image().byte(rom::BURST_SPEED_Y_TABLE + 9, 65);  // acts as 1
  occupy(3, 3);
  occupy(5, 5);
  SlotBuilder(20).type(150).state(1).pos(200, 300);
  handler(at::actor_debris_trigger_027d2c, 20);
  EXPECT_EQ(slot_get(20, obj::state), 2u);
  // Slot n's piece uses entry 11 - n.
  const std::vector<int> pieces = {2, 4, 6, 7, 8, 9, 10};
  std::vector<uint32_t> cleared;
  for (int n : pieces) cleared.push_back(slot::address(n));
  EXPECT_EQ(services().cleared_slots, cleared);
  for (int n : pieces) {
    SCOPED_TRACE(n);
    const uint32_t i = static_cast<uint32_t>(11 - n);
    const uint32_t b = i == 9 ? 65u : 0x20 + i;
    EXPECT_EQ(slot_get(n, obj::type), SPRAY_TYPE);
    EXPECT_EQ(slot_get(n, obj::x), 200u << 16);
    EXPECT_EQ(slot_get(n, obj::y), 300u << 16);
    EXPECT_EQ(slot_get(n, obj::anim_script), rom::DEBRIS_TRIGGER_PIECE_ANIM);
    EXPECT_EQ(slot_get(n, spray_piece::camera_x), 0x0123u);
    EXPECT_EQ(ram16(slot::address(n) + obj::events), 0x0003u);
    // Spray x speed is the byte << 11, half the burst's scale, with nothing added.
    EXPECT_EQ(slot_get(n, obj::x_vel), (0x10 + i) << 11);
    EXPECT_EQ(slot_get(n, obj::y_vel), 0xFFFE0000u | ((b & 63) << 11));
  }
  EXPECT_EQ(slot_get(3, obj::type), 99u);
  EXPECT_EQ(slot_get(11, obj::type), 0u);
  // Slot 9 uses entry 2, so its y speed carries 0x22.
  EXPECT_EQ(slot_get(9, obj::y_vel), 0xFFFE0000u | (0x22u << 11));

  // The second run, in state 2, frees the trigger.
  HandlerRun r = handler(at::actor_debris_trigger_027d2c, 20);
  EXPECT_TRUE(r.freed);
}

TEST_F(ClingerDebrisTest, DebrisTriggerWithNoFreeSlotThrowsNothingAndStillGoes) {
  occupy(2, 10);
  SlotBuilder(20).type(150).state(1).pos(200, 300);
  handler(at::actor_debris_trigger_027d2c, 20);
  EXPECT_TRUE(services().cleared_slots.empty());
  EXPECT_EQ(slot_get(20, obj::state), 2u);
  // State 2 is reached and freed even when no piece was made.
  EXPECT_TRUE(handler(at::actor_debris_trigger_027d2c, 20).freed);
}

TEST_F(ClingerDebrisTest, PriorityOnlyAboveY72) {
  for (int32_t y : {71, 72, 300}) {
    SlotBuilder(12).type(5).pos(10, y).field(obj::priority, 0x12);
    call_on(at::actor_priority_above_72_027e18, 12);
    // Priority becomes 0xFF only for y below 72; at 72 and 300 the planted 0x12 stays.
    EXPECT_EQ(slot_get(12, obj::priority), y < 72 ? 0xFFu : 0x12u) << y;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
