// The fixed-destination exits, the controller-2 marker and the surface row
// group, each on its own.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot numbers the exit and the marker are placed in for these tests.
constexpr int EXIT = 9, MARKER = 12;
constexpr int ROW_FIRST = 42;  // $FFD500: the row's six fixed slots
// X offsets from the row's 32-pixel grid base on even and odd frames; the odd set is the even one
// moved 16 pixels left, so the row shifts by half a step each frame. SetUp writes both into the
// image, and the placement test reads them back to compute the expected x.
constexpr int16_t EVEN_OFFSETS[6] = {0, 32, 64, 96, 128, 160};
constexpr int16_t ODD_OFFSETS[6] = {-16, 16, 48, 80, 112, 144};

class ExitsTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    use(SVC_SOUND);
  }
  void stub_extra() override {
    // The touch stub reports contact with carry clear and no contact with carry set, reading
    // `touching` on every call.
    stub(at::obj_touch_player_box, [this] {
      g_machine.cpu.sr = static_cast<uint16_t>((g_machine.cpu.sr & ~SR_C) | (touching ? 0 : SR_C));
    });
  }
  bool touching = false;
};

TEST_F(ExitsTest, EachExitSendsTheGameToItsOwnStageWhateverItWasPlacedWith) {
  struct Case {
    uint32_t entry;
    uint16_t stage;
  } cases[] = {{at::actor_exit_to_stage_12_02883a, 12}, {at::actor_exit_to_stage_13_02884c, 13},
               {at::actor_exit_to_stage_14_028854, 14}, {at::actor_exit_to_stage_15_02885c, 15},
               {at::actor_exit_to_stage_43_028864, 43}};
  for (const Case& c : cases) {
    for (bool touch : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.stage << (touch ? " touched" : " untouched"));
      touching = touch;
      // Stage 3 is none of the five destinations, so a 3 left in stage_id shows the untouched run
      // wrote no stage.
      ram_w16(ram::stage_id, 3);
      ram_w16(ram::stage_end_status, 0);
      // Type 77 and timer 99 are placement values the entry replaces: the slot ends as type 240
      // whichever entry ran.
      SlotBuilder(EXIT).type(77).pos(400, 200).timer(99);
      HandlerRun r = run_handler(c.entry, EXIT);
      if (!touch) {
        // Converted and, its state still 0, set up by the trigger in the same frame.
        EXPECT_EQ(slot_get(EXIT, obj::type), 240u);
        EXPECT_EQ(slot_get(EXIT, exit_trigger::destination), c.stage);
        EXPECT_EQ(slot_get(EXIT, obj::state), 1u);
        EXPECT_EQ(slot_get(EXIT, obj::hidden), 1u);
        EXPECT_EQ(slot_get(EXIT, obj::box_w), 8u);
        EXPECT_EQ(slot_get(EXIT, obj::box_h), 24u);
        EXPECT_EQ(ram16(ram::stage_end_status), 0u);
        EXPECT_EQ(ram16(ram::stage_id), 3u);
      } else {
        // On contact, conversion, trigger setup and the freeing all happen within the one frame
        // run.
        EXPECT_TRUE(r.freed) << "the trigger frees the slot on contact";
        EXPECT_EQ(ram16(ram::stage_id), c.stage);
        EXPECT_EQ(ram16(ram::stage_end_status), 1u);
        EXPECT_EQ(ram16(ram::player_state), 30u);
      }
    }
  }
}

class MarkerTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    use(SVC_SOUND);
  }
  // The sound queue is stubbed so its calls are recorded; the other marker tests check that none
  // were made.
  void stub_extra() override { stub(at::snd_queue_slot0); }
  // The slot already starts in state 1, so the handler skips its setup and goes straight to
  // steering.
  void placed(int16_t x, int16_t y) {
    SlotBuilder(MARKER).type(127).state(1).pos(x, y).frame(57);
  }
};

TEST_F(MarkerTest, PlacesItselfAtThePlayerAsAType127Sprite) {
  // Filling with 0x5A makes any byte the setup leaves unwritten show up in the whole-slot
  // comparison below.
  fill_slot(MARKER, 0x5A);
  slot_put(MARKER, obj::state, 0);
  // 16.16 fixed point: 0x012C is 300 and 0x8000 a half; the expected slot has 300 and a zero
  // fraction.
  ram_w32(ram::player_x, 0x012C8000);  // 300.5
  ram_w32(ram::player_y, 0x0096C000);  // 150.75
  // The manager's move step is off, so the compared bytes are only what the handler wrote.
  run_handler(at::actor_pad2_marker_0287b8, MARKER, 1, ManagerRegs{.move = false});
  SlotImage expect;
  expect.field(obj::type, 127).field(obj::state, 1).pos(300, 150).field(obj::frame, 57).field(obj::priority, 0xFF)
      .field(obj::flags, 0x01).field(obj::timer, 3);
  EXPECT_EQ(slot_bytes(MARKER), expect.bytes) << "the old contents are gone; fractions and velocities 0";
  EXPECT_TRUE(calls().empty());
}

TEST_F(MarkerTest, SteersByControllerTwoUpAndLeftWinning) {
  // Up beats down and left beats right when both are held; the high nibble (0xF0) moves nothing.
  enum { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8 };
  struct Case {
    uint8_t bits;
    int dx, dy;
  } cases[] = {{0, 0, 0},          {UP, 0, -1},          {DOWN, 0, 1},          {UP | DOWN, 0, -1},
               {LEFT, -1, 0},      {RIGHT, 1, 0},        {LEFT | RIGHT, -1, 0}, {UP | RIGHT, 1, -1},
               {DOWN | LEFT, -1, 1}, {0xF0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bits));
    placed(200, 100);
    ram_w8(ram::pad2_state, c.bits);
    ram_w8(ram::pad2_state + 1, 0xBF);  // every bit but the sound's
    // Three frames of one pixel per held direction, so the expected offset is 3 times dx or dy.
    run_handler(at::actor_pad2_marker_0287b8, MARKER, 3);
    EXPECT_EQ(slot_x(MARKER), 200 + 3 * c.dx);
    EXPECT_EQ(slot_y(MARKER), 100 + 3 * c.dy);
    EXPECT_EQ(slot_get(MARKER, obj::state), 1u);
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(MarkerTest, SoundBitQueuesItsSoundThroughTheManagersRegistersAndEndsTheFrame) {
  placed(200, 100);
  ram_w8(ram::pad2_state, 0x05);       // up and left too: not applied
  ram_w8(ram::pad2_state + 1, 0x40);
  ManagerRegs regs;
  // D6 gets a recognisable value so the recorded call can show it was passed on unchanged.
  g_machine.cpu.d[6] = 0x12345678;
  run_handler(at::actor_pad2_marker_0287b8, MARKER, 1, regs);
  std::vector<StubCall> q = calls_at(at::snd_queue_slot0);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].cpu.d[7] & 0xFFFF, 0x0202u);
  EXPECT_EQ(q[0].cpu.a[2], regs.sprite_cursor) << "A2 is the manager's sprite cursor, not the priority table";
  EXPECT_EQ(q[0].cpu.d[6], 0x12345678u) << "D6 as it stood";
  // The position is unchanged although up and left are held: the frame ends once the sound is
  // queued.
  EXPECT_EQ(slot_x(MARKER), 200);
  EXPECT_EQ(slot_y(MARKER), 100);
}

class SurfaceRowTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    // Colour i is 0x0E00 + i, so each palette word shows which table entry it was copied from.
    for (uint32_t i = 0; i < 64; ++i) image().word(rom::SURFACE_ROW_COLOURS + 2 * i, 0x0E00 + i);
    for (int i = 0; i < 6; ++i) {
      image().word(rom::SURFACE_ROW_OFFSETS_EVEN + 2 * i, static_cast<uint16_t>(EVEN_OFFSETS[i]));
      image().word(rom::SURFACE_ROW_OFFSETS_ODD + 2 * i, static_cast<uint16_t>(ODD_OFFSETS[i]));
    }
  }
};

TEST_F(SurfaceRowTest, CreatesSixObjectsAtTheCameraAndLoadsTheSecondFadeHalf) {
  use(0);
  // One slot on each side of the group is filled with 0x33 to show only the six group slots are
  // written.
  for (int s = ROW_FIRST - 1; s <= ROW_FIRST + 6; ++s) fill_slot(s, 0x33);
  // All 128 target words start at 0x0111; afterwards only the second 64 hold table colours.
  for (uint32_t i = 0; i < 128; ++i) ram_w16(ram::palette_target + 2 * i, 0x0111);
  ram_w16(ram::palette_blend_start, 0x0222);
  ram_w32(ram::camera_x, 0x03E88000);  // 1000.5
  ram_w32(ram::camera_y, 0x012C4000);  // 300.25
  // Surface level 429 is set, yet the objects land at the camera's 300.
  ram_w32(ram::surface_level, 429u << 16);
  call(at::actor_create_group_d500);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    SlotImage expect;
    expect.field(obj::type, i == 0 ? 122 : 123).field(obj::frame, 187).pos(1000, 300).field(obj::priority, 0xFF)
        .field(obj::flip_v, 1).field(obj::flags, 0x01).field(obj::timer, 3);
    EXPECT_EQ(slot_bytes(ROW_FIRST + i), expect.bytes) << "at the camera, not on the surface line";
  }
  EXPECT_EQ(slot_bytes(ROW_FIRST - 1), std::vector<uint8_t>(slot::BYTES, 0x33));
  EXPECT_EQ(slot_bytes(ROW_FIRST + 6), std::vector<uint8_t>(slot::BYTES, 0x33));
  for (uint32_t i = 0; i < 128; ++i)
    EXPECT_EQ(ram16(ram::palette_target + 2 * i), i < 64 ? 0x0111u : 0x0E00u + (i - 64)) << i;
  EXPECT_EQ(ram16(ram::palette_blend_start), 0x0222u);
  EXPECT_EQ(ram8(ram::palette_dirty), 0u);
  // The registers are checked as the routine leaves them: A2 ends 128 bytes (64 words) past the
  // colour table.
  EXPECT_EQ(cpu().a[3] & 0xFFFFFF, ram::palette_blend_start) << "A3 just past the copy";
  EXPECT_EQ(cpu().a[2], rom::SURFACE_ROW_COLOURS + 128);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
}

TEST_F(SurfaceRowTest, DeletesExactlyTheSixSlots) {
  use(SVC_SLOT_CLEARS);
  for (int s = ROW_FIRST - 1; s <= ROW_FIRST + 6; ++s) fill_slot(s, 0x33);
  call(at::actor_delete_group_d500);
  std::vector<uint32_t> expect;
  for (int i = 0; i < 6; ++i) expect.push_back(slot::address(ROW_FIRST + i));
  EXPECT_EQ(services().cleared_slots, expect);
  EXPECT_EQ(slot_bytes(ROW_FIRST - 1), std::vector<uint8_t>(slot::BYTES, 0x33));
  EXPECT_EQ(slot_bytes(ROW_FIRST + 6), std::vector<uint8_t>(slot::BYTES, 0x33));
}

TEST_F(SurfaceRowTest, PlacementFollowsTheCameraOnA32PixelGridAlternatingTablesAndFlips) {
  use(0);
  // The base is the camera x rounded down to a multiple of 32 (1000 and 1023 give 992, -5 gives
  // -32, 31 gives 0). Bit 0 of the frame picks the offset table and bit 1 gives the flip: frames
  // 2, 3, 0x7FFF and 0xFFFE flip, while 0, 1 and 4 do not.
  struct Case {
    uint16_t frame;
    int16_t camera_x;
    int16_t base;
    uint8_t flip;
  } cases[] = {{0, 1000, 992, 0},  {1, 1000, 992, 0},  {2, 1023, 992, 1}, {3, 1024, 1024, 1},
               {4, 1024, 1024, 0}, {0x7FFF, -5, -32, 1}, {0xFFFE, 31, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " camera " << c.camera_x);
    for (int i = 0; i < 6; ++i)
      SlotBuilder(ROW_FIRST + i).type(i ? 123 : 122).x_fx(0x00011234).y_fx(0x00025678).field(obj::flip_v, 7);
    ram_w16(ram::frame_counter, c.frame);
    // The camera's fraction is 0xFFFF, yet the base comes from its integer word alone.
    ram_w32(ram::camera_x, static_cast<uint32_t>(static_cast<uint16_t>(c.camera_x)) << 16 | 0xFFFF);
    ram_w32(ram::surface_level, 400u << 16 | 0x8000);
    call(at::actor_surface_row_place_027726);
    const int16_t* offsets = c.frame & 1 ? ODD_OFFSETS : EVEN_OFFSETS;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(static_cast<int16_t>(slot_x(ROW_FIRST + i)), c.base + offsets[i]) << i;
      EXPECT_EQ(slot_y(ROW_FIRST + i), 400) << i;
      EXPECT_EQ(slot_get(ROW_FIRST + i, obj::x) & 0xFFFF, 0x1234u) << "fractions kept";
      EXPECT_EQ(slot_get(ROW_FIRST + i, obj::y) & 0xFFFF, 0x5678u);
      EXPECT_EQ(slot_get(ROW_FIRST + i, obj::flip_v), c.flip) << i;
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
