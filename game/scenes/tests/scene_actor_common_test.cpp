// The scene actors' shared routines: the Start test's Z flag, the two scene
// ends, the fades, plane B's pull with the drifting part, the type-87 group
// with the address hook, the random type-382 object, the palette copies,
// the uploads and the periodic sound.
#include <vector>

#include "scenes_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ACTOR = 40;
constexpr uint16_t ACTOR_TYPE = 300;  // any type: routines are run by address
constexpr int DRIFT_SLOT = 4;
constexpr int BIG_SLOT = 6;
constexpr int LEFT_SLOT = 34;
constexpr int RIGHT_SLOT = 35;
constexpr uint32_t RECORD_0 = 0xFFFFF0C0;
constexpr uint32_t FADE_SCRIPT_OPCODE = 0x07;

class SceneCommonTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    image().bytes(rom::PALETTE_FADE_SCRIPT, {FADE_SCRIPT_OPCODE, 0x00});
    install();
  }
  // Bytes 80-127 of the slot a recognisable value, the rest cleared.
  static void fill_high_bytes(int s, uint8_t v) {
    for (uint32_t i = 80; i < slot::BYTES; ++i) ram_w8(slot::address(s) + i, v);
  }
  static bool high_bytes_are(int s, uint8_t v, std::initializer_list<uint32_t> except = {}) {
    for (uint32_t i = 80; i < slot::BYTES; ++i) {
      bool skip = false;
      for (uint32_t e : except) skip |= (i == e || i == e + 1);
      if (!skip && ram8(slot::address(s) + i) != v) return false;
    }
    return true;
  }
};

TEST_F(SceneCommonTest, PlaneBPullSettlesAtItsLimit) {
  struct Row {
    int32_t step, after;
  };
  const Row rows[] = {
      {0, -0x2000}, {0x10000, -0x2000}, {-0x4000, -0x2000}, {-0x4001, -0x2001}, {-0x10000, -0xE000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.step);
    ram_w32(ram::plane_b_y_step, static_cast<uint32_t>(r.step));
    call(at::scene_accel_plane_b_y);
    EXPECT_EQ(static_cast<int32_t>(ram32(ram::plane_b_y_step)), r.after);
  }
}

// The slot-4 part drifts right by $2000 and down by twice plane B's pull.
TEST_F(SceneCommonTest, DriftPartFollowsPlaneB) {
  SlotBuilder(DRIFT_SLOT).type(1).pos(100, 50);
  ram_w32(ram::plane_b_y_step, static_cast<uint32_t>(-0x2000));
  call(at::scene_drift_part_c200);
  EXPECT_EQ(slot_get(DRIFT_SLOT, obj::x), (100u << 16) + 0x2000);
  EXPECT_EQ(slot_get(DRIFT_SLOT, obj::y), (50u << 16) + 0x4000);
}

// The group: the big part at x -64 (the hook called with its slot just
// after), the two small ones; bytes 80-127 kept but for the words written.
TEST_F(SceneCommonTest, SpawnType87PartsBuildsTheGroup) {
  for (int s : {BIG_SLOT, LEFT_SLOT, RIGHT_SLOT}) {
    SlotBuilder(s).type(5).state(3).pos(9, 9);
    fill_high_bytes(s, 0xA5);
  }
  call(at::scene_spawn_type87_parts);
  ASSERT_EQ(hooks().size(), 1u);
  EXPECT_EQ(hooks()[0].address, 0x036C74u);
  EXPECT_EQ(hooks()[0].cpu.a[2], 0xFF000000u | slot::address(BIG_SLOT));
  EXPECT_EQ(static_cast<int16_t>(hooks()[0].x >> 16), -64);
  for (int s : {BIG_SLOT, LEFT_SLOT, RIGHT_SLOT}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(slot_get(s, obj::type), 87u);
    EXPECT_EQ(slot_get(s, obj::state), 0u);
  }
  EXPECT_EQ(slot_get_signed(BIG_SLOT, obj::x) >> 16, -64);
  EXPECT_EQ(slot_y(BIG_SLOT), 32);
  EXPECT_EQ(slot_get(BIG_SLOT, obj::anim_script), rom::SCENE_PART_ANIM_BIG);
  EXPECT_EQ(ram16(slot_field(BIG_SLOT, scene_group::target_x)), 128u);
  EXPECT_EQ(ram16(slot_field(BIG_SLOT, scene_group::target_y)), 192u);
  EXPECT_TRUE(high_bytes_are(BIG_SLOT, 0xA5, {84, 88}));
  for (int s : {LEFT_SLOT, RIGHT_SLOT}) {
    EXPECT_EQ(slot_get(s, obj::anim_script), rom::SCENE_PART_ANIM_SMALL);
    EXPECT_EQ(slot_get(s, obj::x), 0u);
    EXPECT_TRUE(high_bytes_are(s, 0xA5));
  }
  EXPECT_EQ(cpu().a[2], 0xFF000000u | slot::address(RIGHT_SLOT));
  for (int d = 0; d < 8; ++d) EXPECT_EQ(cpu().d[d], 0u) << "d" << d;
}

// A hook that handles the address ends the routine there.
TEST_F(SceneCommonTest, SpawnType87PartsStopsWhenTheHookHandlesIt) {
  hook_handles = true;
  SlotBuilder(LEFT_SLOT).type(5);
  call(at::scene_spawn_type87_parts);
  EXPECT_EQ(slot_get(BIG_SLOT, obj::type), 87u);
  EXPECT_EQ(slot_y(BIG_SLOT), 0);
  EXPECT_EQ(slot_get(BIG_SLOT, obj::anim_script), 0u);
  EXPECT_EQ(slot_get(LEFT_SLOT, obj::type), 5u);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

// The small parts 20 left of and 7 right of the big part's x, 18 above it,
// drawn on alternate frames.
TEST_F(SceneCommonTest, PlaceType87PartsBlinkOnAlternateFrames) {
  struct Row {
    uint16_t frame;
    int16_t x;
    uint8_t left_hidden, right_hidden;
  };
  const Row rows[] = {{0, 10, 0, 1}, {1, 10, 1, 0}, {0x00FF, -300, 1, 0}, {0x0100, 200, 0, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    SlotBuilder(BIG_SLOT).type(87).pos(r.x, 40);
    ram_w16(ram::frame_counter, r.frame);
    call(at::scene_place_type87_parts);
    EXPECT_EQ(slot_x(LEFT_SLOT), r.x - 20);
    EXPECT_EQ(slot_x(RIGHT_SLOT), r.x + 7);
    EXPECT_EQ(slot_y(LEFT_SLOT), 22);
    EXPECT_EQ(slot_y(RIGHT_SLOT), 22);
    EXPECT_EQ(slot_get(LEFT_SLOT, obj::hidden), r.left_hidden);
    EXPECT_EQ(slot_get(RIGHT_SLOT, obj::hidden), r.right_hidden);
  }
}

// Next stage at once: stage_advance, the stage-end status, the slot freed
// (its state word with it) and bytes 80-127 kept.
TEST_F(SceneCommonTest, FinishAdvancesTheStageAndFreesTheSlot) {
  for (uint32_t entry : {at::scene_finish, at::scene_finish_state4}) {
    SCOPED_TRACE(entry);
    clear_calls();
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(7);
    fill_high_bytes(ACTOR, 0x5A);
    ram_w16(ram::stage_id, 3);
    ram_w16(ram::stage_end_status, 0);
    call_on(entry, ACTOR);
    EXPECT_EQ(calls_at(at::stage_advance).size(), 1u);
    EXPECT_EQ(ram16(ram::stage_id), 13u);
    EXPECT_EQ(ram16(ram::stage_end_status), 1u);
    EXPECT_EQ(slot_get(ACTOR, obj::type), 0u);
    EXPECT_EQ(slot_get(ACTOR, obj::state), 0u);
    EXPECT_TRUE(high_bytes_are(ACTOR, 0x5A));
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

// The closing fade: the 64 target colours one colour, palette script
// record 0 started with the fade script and its address left in +100; a
// busy record keeps its script and +100 still names it.
TEST_F(SceneCommonTest, FadeToColourFillsTargetAndStartsTheFade) {
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy);
    for (uint32_t i = 0; i < 128; ++i) ram_w16(ram::palette_target + 2 * i, 0x0123);
    for (uint32_t i = 0; i < 12; ++i) ram_w8(ram::palette_scripts + i, 0);
    if (busy) ram_w16(ram::palette_scripts, 0x0009);
    SlotBuilder(ACTOR).type(ACTOR_TYPE);
    cpu().d[1] = 0x0EEE;
    call_on(at::scene_fade_to_colour, ACTOR);
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(ram16(ram::palette_target + 2 * i), 0x0EEEu) << i;
    EXPECT_EQ(ram16(ram::palette_target + 128), 0x0123u);
    EXPECT_EQ(ram8(ram::palette_scripts + 1), busy ? 0x09u : FADE_SCRIPT_OPCODE);
    EXPECT_EQ(ram32(slot_field(ACTOR, scene_actor::fade_record)), RECORD_0);
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(ACTOR));
  }
}

// The chosen-stage end waits while the record's opcode byte is set, then
// installs +124 (0 too), restarts the in-game sequence and frees the slot;
// the stage-end status is left alone.
TEST_F(SceneCommonTest, EndWithCodeWaitsForTheFade) {
  struct Row {
    uint8_t opcode;
    uint16_t code;
    bool ends;
  };
  const Row rows[] = {{0x05, 12, false}, {0x00, 12, true}, {0x00, 0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << int(r.opcode) << " " << r.code);
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(2);
    ram_w32(slot_field(ACTOR, scene_actor::fade_record), RECORD_0);
    ram_w16(slot_field(ACTOR, scene_actor::end_stage), r.code);
    ram_w16(ram::palette_scripts, r.opcode);
    ram_w16(ram::stage_id, 7);
    ram_w16(ram::mode_step, 4);
    ram_w16(ram::mode_substate, 2);
    ram_w16(ram::stage_end_status, 9);
    call_on(at::scene_end_with_code, ACTOR);
    EXPECT_EQ(ram16(ram::stage_id), r.ends ? r.code : 7u);
    EXPECT_EQ(ram16(ram::mode_step), r.ends ? 0u : 4u);
    EXPECT_EQ(ram16(ram::mode_substate), r.ends ? 0u : 2u);
    EXPECT_EQ(slot_get(ACTOR, obj::type), r.ends ? 0u : ACTOR_TYPE);
    EXPECT_EQ(ram16(ram::stage_end_status), 9u);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

// Z clear only when Start is newly pressed; no register changes.
TEST_F(SceneCommonTest, StartPressedReportsInZ) {
  struct Row {
    uint8_t pressed;
    bool start;
  };
  const Row rows[] = {{0x80, true}, {0xFF, true}, {0x7F, false}, {0x00, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.pressed));
    ram_w8(ram::pad_pressed, r.pressed);
    for (int i = 0; i < 8; ++i) cpu().d[i] = 0x1111u * (i + 1);
    const CpuBlock before = cpu();
    call(at::scene_start_pressed);
    EXPECT_EQ(zero_flag(), !r.start);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu().d[i], before.d[i]);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cpu().a[i], before.a[i]);
  }
}

// Palette copies: one line from A2 to A3, and the four fixed lines in order.
TEST_F(SceneCommonTest, PaletteCopies) {
  const uint32_t lines[] = {rom::FIGURE_FLASH_PALETTE, rom::LEAPER_PALETTE_LINE1, rom::SCENE_PALETTE_LINE_C,
                            rom::SCENE_PALETTE_LINE_D};
  for (uint32_t k = 0; k < 4; ++k)
    for (uint32_t i = 0; i < 16; ++i) rom_w16(lines[k] + 2 * i, 0x100 * (k + 1) + i);
  cpu().a[2] = lines[2];
  cpu().a[3] = 0xFFFF0000u | ram::palette_target;
  call(at::scene_copy_palette_line);
  for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(ram16(ram::palette_target + 2 * i), 0x300 + i);
  EXPECT_EQ(cpu().a[2], lines[2] + 32);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);

  cpu().a[3] = 0xFFFF0000u | ram::palette_buffer;
  call(at::scene_copy_four_palette_lines);
  for (uint32_t k = 0; k < 4; ++k)
    for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(ram16(ram::palette_buffer + 32 * k + 2 * i), 0x100 * (k + 1) + i);
  EXPECT_EQ(cpu().a[3] & 0xFFFFFF, ram::palette_buffer + 128);
}

TEST_F(SceneCommonTest, PeriodicSoundEvery32Frames) {
  struct Row {
    uint16_t frame;
    bool sound;
  };
  const Row rows[] = {{0, true}, {1, false}, {31, false}, {32, true}, {0x1FE0, true}, {0x1FE1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    services().sounds.clear();
    ram_w16(ram::frame_counter, r.frame);
    call(at::scene_periodic_sound);
    EXPECT_EQ(services().sounds, r.sound ? std::vector<uint16_t>{0x0295} : std::vector<uint16_t>{});
  }
}

// The uploads queue their DMA with kind 2: the generated tile, and a row of
// 40 cells filled first.
TEST_F(SceneCommonTest, UploadsQueueTheirTransfers) {
  call(at::scene_upload_generated_tile);
  cpu().d[0] = 0x8123;
  cpu().a[5] = 0xFFFF0000u | 0xF000;  // a RAM buffer
  cpu().a[6] = 0xC080;
  ram_w16(0xFFF000 + 80, 0x7777);
  call(at::scene_fill_row_upload);
  const auto dma = calls_at(at::dma_queue_transfer);
  ASSERT_EQ(dma.size(), 2u);
  EXPECT_EQ(dma[0].cpu.d[6] & 0xFFFF, 2u);
  EXPECT_EQ(dma[0].cpu.d[7] & 0xFFFF, 16u);
  EXPECT_EQ(dma[0].cpu.a[5], ram::picture_timer);
  EXPECT_EQ(dma[0].cpu.a[6], 0x4000u);
  EXPECT_EQ(dma[1].cpu.d[6] & 0xFFFF, 2u);
  EXPECT_EQ(dma[1].cpu.d[7] & 0xFFFF, 40u);
  EXPECT_EQ(dma[1].cpu.a[5], 0xFFFFF000u);
  EXPECT_EQ(dma[1].cpu.a[6], 0xC080u);
  for (uint32_t i = 0; i < 40; ++i) ASSERT_EQ(ram16(0xFFF000 + 2 * i), 0x8123u) << i;
  EXPECT_EQ(ram16(0xFFF000 + 80), 0x7777u);
}

// The type-382 object: the first free slot from slot 8, placed at random on
// screen (x and y from two different random values); with no free slot,
// nothing is written.
TEST_F(SceneCommonTest, SpawnType382) {
  for (int s = slot::POOL_FIRST; s <= slot::LAST; ++s) SlotBuilder(s).type(1);
  SlotBuilder(5).type(0);  // below the search's first slot
  SlotBuilder(20).type(0);
  fill_high_bytes(20, 0x3C);
  ram_w16(ram::random_value, 0x0105);
  services().random = {0x0010};
  ram_w32(ram::camera_x, 1000u << 16);
  ram_w32(ram::camera_y, 500u << 16);
  call(at::scene_spawn_type382);
  EXPECT_EQ(slot_get(20, obj::type), 382u);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(20));
  EXPECT_EQ(slot_x(20), 1000 + 0x105);
  EXPECT_EQ(slot_y(20), 500 + 32 + 0x10);
  EXPECT_EQ(ram16(slot::address(20) + 84), 216u);
  EXPECT_EQ(ram16(slot::address(20) + 88), 112u);
  EXPECT_EQ(ram16(slot::address(20) + 82), 4u);
  EXPECT_EQ(slot_get(20, obj::palette_override), 0x80u);
  EXPECT_TRUE(high_bytes_are(20, 0x3C, {82, 84, 88}));
  EXPECT_EQ(slot_get(5, obj::type), 0u);

  // Table full: nothing created, nothing written.
  const RamSnapshot before = ram_snapshot();
  call(at::scene_spawn_type382);
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFE00 - 64, 0xFFFFFF}}).empty());
  EXPECT_TRUE(carry());
}

}  // namespace VXM_TEST_FILE
}  // namespace
