// Falling debris and the falling block.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The piece and the block share slot 20; each test uses only one of them.
constexpr int PIECE = 20, BLOCK = 20;
// With frame 300 + n per entry, a piece's frame tells which entry it came from.
constexpr uint16_t X_TABLE[12] = {40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 340, 370};

class DebrisTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    for (uint32_t n = 0; n < 12; ++n) {
      image().word(rom::DEBRIS_X_TABLE + 2 * n, X_TABLE[n]);
      image().word(rom::DEBRIS_FRAME_TABLE + 2 * n, 300 + n);
    }
    use(SVC_SOUND | SVC_TERRAIN);
  }
  // Entry n means: x from X_TABLE[n], y 40, frame 300 + n, harmful flags 0x13 and contact damage
  // 16.
  static void expect_piece(int s, int n) {
    SCOPED_TRACE(testing::Message() << "slot " << s << " entry " << n);
    EXPECT_EQ(slot_get(s, obj::type), 175u);
    EXPECT_EQ(slot_get(s, obj::frame), 300u + n);
    EXPECT_EQ(slot_get(s, obj::x), uint32_t(X_TABLE[n]) << 16);
    EXPECT_EQ(slot_get(s, obj::y), 40u << 16);
    EXPECT_EQ(slot_get(s, obj::flags), 0x13u);
    EXPECT_EQ(slot_get(s, obj::events), 0u);
    EXPECT_EQ(slot_get(s, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(s, obj::timer), 3u);
    EXPECT_EQ(slot_get(s, obj::box_w), 14u);
    EXPECT_EQ(slot_get(s, obj::box_h), 11u);
    EXPECT_EQ(slot_get(s, obj::contact_damage), 16u);
    EXPECT_EQ(slot_get(s, obj::y_vel), 0u);
  }
};

TEST_F(DebrisTest, ThreePiecesTakeNeighbouringEntriesFromTheTopSlotsDown) {
  // Each random value picks a first entry; the pieces take it and the two entries below it, in
  // slots 63, 62 and 61.
  struct Case {
    uint16_t random;
    int first;
  } cases[] = {{0xFFF7, 9}, {0x1230, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    // Slot 60 is left empty too, to check that exactly three pieces are made.
    for (int s = 60; s < 64; ++s) fill_slot(s, 0);
    ram_w16(ram::random_value, c.random);
    // A1 holds the figure's slot; it is checked again after the call, low 24 bits unchanged.
    tr_a(1) = 0xFF000000u | slot::address(PIECE);
    call(at::actor_figure_drop_debris_02936c);
    expect_piece(63, c.first);
    expect_piece(62, c.first - 1);
    expect_piece(61, c.first - 2);
    for (int s = 61; s < 64; ++s) EXPECT_EQ(slot_get(s, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(60, obj::type), 0u);
    EXPECT_EQ(cpu().d[6] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(PIECE));
  }
}

TEST_F(DebrisTest, DriftingPieceMovesLeftAPixelPerFrame) {
  // With slot 63 taken, the piece goes to 62, the highest free slot.
  SlotBuilder(63).type(1);
  ram_w16(ram::random_value, 0x0003);
  cpu().d[6] = 0x12345678;
  call(at::actor_figure_debris_drift_02935e);
  expect_piece(62, 3);
  // 0xFFFF0000 is -1.0 in 16.16: one pixel left per frame.
  EXPECT_EQ(slot_get(62, obj::x_vel), 0xFFFF0000u);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(62));
  EXPECT_EQ(cpu().d[6], 0u);
}

TEST_F(DebrisTest, FullTableMakesNoPieceAndWritesNothing) {
  for (uint32_t entry : {at::actor_figure_drop_debris_02936c, at::actor_figure_debris_drift_02935e}) {
    SCOPED_TRACE(entry);
    // Every slot is taken, so neither entry finds room.
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder(s).type(1);
    RamSnapshot before = ram_snapshot();
    call(entry);
    EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{})
        << "the search's count of 275 stops at the table's edge";
  }
}

TEST_F(DebrisTest, FallsUntilKindOneTerrainThenLandsFor14FramesAndFreesItself) {
  // Of these answers, only 0x0101 and 0x0301 land the piece; 0x0100, kind 2 and 0 do not.
  struct Case {
    uint32_t d2;
    bool lands;
  } answers[] = {{0x0000, false}, {0x0002, false}, {0x0100, false}, {0x0101, true}, {0x0301, true}};
  for (const Case& a : answers) {
    SCOPED_TRACE(a.d2);
    services().sounds.clear();
    services().probes.clear();
    SlotBuilder(PIECE).type(175).pos(100, 40).vel(-0x10000, 0).flags(0x13).field(obj::contact_damage, 16);
    TerrainAnswer hit;
    hit.d2 = a.d2;
    // Only the third probe gets the chosen answer, so the piece falls for two frames first.
    services().terrain = {TerrainAnswer{}, TerrainAnswer{}, hit};
    run_handler(at::actor_debris_0293fe, PIECE, 3);
    // The manager moves the piece before its handler: each probe sees the
    // velocity of the frame before.
    ASSERT_EQ(services().probes.size(), 3u);
    // y_vel grows by 0x3000 per frame and the manager moves before each handler, so the probes see
    // 0, then 0x3000, then 0x3000 + 0x6000 = 0x9000 below 40. At -1 pixel per frame in x, the
    // third probe is at 100 - 3 = 97.
    EXPECT_EQ(services().probes[0].y, 40u << 16);
    EXPECT_EQ(services().probes[1].y, (40u << 16) + 0x3000);
    EXPECT_EQ(services().probes[2].y, (40u << 16) + 0x9000);
    EXPECT_EQ(services().probes[2].x, 97u << 16);
    EXPECT_EQ(slot_get(PIECE, obj::state), a.lands ? 1u : 0u);
    if (a.lands) {
      EXPECT_EQ(slot_get(PIECE, obj::anim_script), rom::BURST_ANIMATION);
      EXPECT_EQ(slot_get(PIECE, obj::substate), 14u);
      EXPECT_EQ(slot_get(PIECE, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(PIECE, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(PIECE, obj::flags), 0x03u) << "no longer hurts";
      EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0022});
    } else {
      // Three frames of 0x3000 each give 0x9000.
      EXPECT_EQ(slot_get(PIECE, obj::y_vel), 0x9000u);
      EXPECT_EQ(slot_get(PIECE, obj::flags), 0x13u);
      EXPECT_TRUE(services().sounds.empty());
    }
  }
  // Landed: it stays put, and the 14th frame after landing frees it.
  const uint32_t x = slot_get(PIECE, obj::x), y = slot_get(PIECE, obj::y);
  // The last case landed it with a count of 14; each frame lowers the count by one, so 13 frames
  // leave 1 and the 14th frees the slot.
  HandlerRun r = run_handler(at::actor_debris_0293fe, PIECE, 13);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(PIECE, obj::substate), 1u);
  EXPECT_EQ(slot_get(PIECE, obj::x), x);
  EXPECT_EQ(slot_get(PIECE, obj::y), y);
  EXPECT_TRUE(run_handler(at::actor_debris_0293fe, PIECE, 1).freed);
  EXPECT_EQ(services().probes.size(), 3u) << "no probes once landed";
}

class FallingBlockTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    image().state_table(rom::FALLING_BLOCK_STATES, {0x029E6A, 0x029EB4, 0x029ED0});
    use(0);
  }
};

TEST_F(FallingBlockTest, PlacedBlockMovesIntoAFreeTopSlot) {
  struct Case {
    int taken;  // top slots taken, from slot 63 down
    int slot;
  } cases[] = {{0, 63}, {3, 60}, {6, 57}, {7, 56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    for (int s = 55; s < 64; ++s) fill_slot(s, 0);
    for (int s = 63; s > 63 - c.taken; --s) SlotBuilder(s).type(1).hp(9);
    fill_slot(56, c.taken == 7 ? 0x55 : 0);  // with the seven taken, $FFDC00 is reused whatever it holds
    // 0x012C8000 is 300.5 and 0x00784000 is 120.25; the moved copy keeps only 300 and 120, and its
    // hp and timer are not carried over.
    SlotBuilder(BLOCK).type(150).x_fx(0x012C8000).y_fx(0x00784000).hp(3).timer(77);
    HandlerRun r = run_handler(at::actor_falling_block_029e56, BLOCK);
    EXPECT_TRUE(r.freed);
    SlotImage expect;
    expect.field(obj::type, 211).field(obj::state, 1).pos(300, 120).field(obj::frame, 0x0187)
        .field(obj::priority, 0xFF).field(obj::flags, 0x20).field(obj::box_w, 8).field(obj::box_h, 16);
    EXPECT_EQ(slot_bytes(c.slot), expect.bytes);
    // Slots that were already taken keep hp 9; slot 56 is left out because the seven-taken case
    // puts the block there.
    for (int s = 63; s > 63 - c.taken && s > 56; --s) EXPECT_EQ(slot_get(s, obj::hp), 9u) << s;
    EXPECT_EQ(slot_get(55, obj::type), 0u);
  }
}

TEST_F(FallingBlockTest, WaitsForThePlayerOrTheStageTrigger) {
  // The block falls when the trigger word is nonzero (1 or 0x8000) or events bit 0x20 is set; bit
  // 0x10 alone does nothing.
  struct Case {
    uint16_t trigger;
    uint8_t events;
    bool falls;
  } cases[] = {{0, 0x00, false}, {0, 0x10, false}, {0, 0x20, true}, {1, 0x00, true}, {0x8000, 0x00, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trigger << " " << int(c.events));
    ram_w16(ram::falling_block_trigger, c.trigger);
    SlotBuilder(BLOCK).type(211).state(1).pos(300, 120).flags(0x20).field(obj::events, c.events);
    run_handler(at::actor_falling_block_029e56, BLOCK, 1);
    EXPECT_EQ(slot_get(BLOCK, obj::state), c.falls ? 2u : 1u);
    // Starting to fall adds bit 0x01 to the flags.
    EXPECT_EQ(slot_get(BLOCK, obj::flags), c.falls ? 0x21u : 0x20u);
    EXPECT_EQ(slot_y(BLOCK), 120) << "it moves from the next frame";
  }
}

TEST_F(FallingBlockTest, FallsFasterEveryFrameUntil255PixelsBelowTheCamera) {
  ram_w32(ram::camera_y, 100u << 16);
  SlotBuilder(BLOCK).type(211).state(2).pos(300, 120).flags(0x21);
  run_handler(at::actor_falling_block_029e56, BLOCK, 3, ManagerRegs{.move = false});
  // Each frame adds 0x800 to y_vel: three frames give 0x1800.
  EXPECT_EQ(slot_get(BLOCK, obj::y_vel), 0x1800u);
  // One step below 0x80000000, so the next add runs into the sign bit unchecked.
  slot_put(BLOCK, obj::y_vel, 0x7FFFF800);
  run_handler(at::actor_falling_block_029e56, BLOCK, 1, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(BLOCK, obj::y_vel), 0x80000000u) << "no cap";
  // With the camera at 100, the block is freed only once y passes 355 (100 + 255); 355 and -200
  // stay.
  for (int16_t y : {355, 356, -200}) {
    SCOPED_TRACE(y);
    SlotBuilder(BLOCK).type(211).state(2).pos(300, y).flags(0x21);
    HandlerRun r = run_handler(at::actor_falling_block_029e56, BLOCK, 1, ManagerRegs{.move = false});
    EXPECT_EQ(r.freed, y == 356);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
