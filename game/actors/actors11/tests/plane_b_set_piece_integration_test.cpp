// The plane-B set piece from its anchor to its core target's end, run by the
// real object manager (and the real block-area drawing, DMA queue requests,
// slot clears, searches and hit-point scaling) on a synthetic stage with a
// scripted player: the anchor draws the figure into plane B, rises into view,
// the side groups swing beside it, the player's attack wears the core down
// hit by hit, the end destroys two pieces that blow up one after the other,
// lets the figure fall below the screen and leaves the type-358 object. The
// frames of each event are worked out from the handlers' rules; one frame is
// rendered by the VDP model.
//
// The side parts, chain links, emitters and aimers of the set piece are not
// in the spawned set: in their place two test pieces in $FFC400 and $FFC480
// take the destroyed idiom and end their frames in the real chain explosion
// step. The anchor's later states are the cartridge's; here a test state
// raises the anchor into view, sets up the side groups and keeps plane B on
// the anchor.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"
#include "runtime/hardware/vdp.h"
#include "anchor_core_fixture.h"

namespace {

using namespace set_piece;

constexpr int CORE = 12;
constexpr int PIECE_A = LEFT_PART, PIECE_B = LEFT_PART + 1;  // $FFC400 and $FFC480
constexpr uint16_t TEST_PIECE_TYPE = 400, TRIO_TYPE = 73, EFFECT_TYPE = 85;
constexpr uint16_t PIECE_EXPLODING = 12;
constexpr int16_t PIECE_COUNT = 15;

// Handlers, states and data of the synthetic image.
constexpr uint32_t ANCHOR_LATER_STATE = 0x03D6A0;  // the cartridge's states, a test routine here
constexpr uint32_t TEST_PIECE_HANDLER = 0x040400;
constexpr uint32_t ANIM_MAIN_FRAME = rom::SIDE_GROUP_ANIM_MAIN, ANIM_PIECE1_FRAME = rom::SIDE_GROUP_ANIM_PIECE1;
constexpr uint32_t POSE_SCRIPT = 0x040500;
constexpr uint16_t FRAME_MAIN = 1, FRAME_PIECE1 = 2, FRAME_PIECE2 = 3;
constexpr uint16_t TILE_EFFECT = 1, TILE_FIGURE = 2, TILE_MAIN = 16, TILE_PIECE1 = 20, TILE_PIECE2 = 21;
constexpr int EFFECT_LIFE = 6;

// The stage and the script.
constexpr int32_t RISE_SPEED = 4, RISE_TOP = 120;  // the anchor rises 4 px a frame to 120 px
constexpr int ATTACKS_FROM = 70;                     // the player attacks the core every frame from here
constexpr int DIFFICULTY = 0;                        // factor 0: 40 / 4 = 10 hits left, 11 hits in all
constexpr int SHOT_FRAME = 78;

// The figure: three strips of blocks across plane B at $E000 (64 x 32 cells).
constexpr uint16_t plane_b_cell(int column, int row) { return static_cast<uint16_t>(0xE000 + 128 * row + 2 * column); }
struct Area {
  uint32_t descriptor;
  int column, row, blocks;
};
constexpr Area AREAS[] = {{rom::ANCHOR_BLOCKS_FIRST, 0, 4, 6},
                          {rom::ANCHOR_BLOCKS_SECOND, 4, 8, 4},
                          {rom::ANCHOR_BLOCKS_THIRD, 4, 12, 4}};
// The core's block areas: one block each, at the figure's top row.
constexpr uint32_t CORE_AREAS[] = {rom::CORE_BLOCKS_RECOVER, rom::CORE_BLOCKS_HIT, rom::CORE_BLOCKS_POINTS,
                                   rom::CORE_BLOCKS_STATE9, rom::CORE_BLOCKS_STATE10, rom::CORE_BLOCKS_EXPLODED,
                                   rom::CORE_BLOCKS_STATE6};

constexpr uint16_t PALETTE[16] = {0x0200, 0x0EEE, 0x00E0, 0x0A40, 0x0422, 0x00EE, 0x0E0E, 0x0EE0,
                                  0x000E, 0x0E00, 0x0088, 0x0808, 0x0880, 0x0444, 0x0AAA, 0x0ECA};

// A piece of the set piece as its handler treats a destroyed one: harmless,
// parked in its exploding state and handed to the chain explosion step
// every frame from then on.
void test_piece_handler() {
  op_cmpi_w(PIECE_EXPLODING, Fld(1, obj::state));
  if (br(CC_EQ)) TR_JMP_L(at::actor_chain_explode_step);
  op_tst_w(Fld(1, obj::hp));
  if (!br(CC_MI)) TR_RTS();
  op_clr_w(Fld(1, obj::events));
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));
  op_move_w(Imm(PIECE_EXPLODING), Fld(1, obj::state));
  op_move_w(Imm(static_cast<uint16_t>(PIECE_COUNT)), Fld(1, exploding::frames_left));
  TR_JMP_L(at::actor_chain_explode_step);
}

// The anchor's later states: rise into view, then set up the side groups
// (state 3); keep plane B on the anchor every frame.
void anchor_later_states() {
  const uint32_t a1 = tr_a(1) & 0xFFFFFF;
  if (ram16(a1 + obj::state.offset) == 3) {
    if (static_cast<int32_t>(ram32(a1 + obj::y.offset)) > static_cast<int32_t>(fx16(RISE_TOP))) {
      ram_w32(a1 + obj::y_vel.offset, static_cast<uint32_t>(-RISE_SPEED * 0x10000));
    } else {
      ram_w32(a1 + obj::y_vel.offset, 0);
      if (tr_jsr_computed(0x03D6A0, at::actor_side_group_setup_left, 0x03D6A6, 0)) return;
      if (tr_jsr_computed(0x03D6A6, at::actor_side_group_setup_right, 0x03D6AC, 0)) return;
      ram_w16(a1 + obj::state.offset, 4);
    }
  }
  if (tr_jsr_computed(0x03D6AC, at::actor_place_plane_b, 0x03D6B0, 0)) return;
  TR_RTS();
}

// What the handlers' rules predict, worked out from the stage's numbers.
struct Plan {
  int groups;         // the anchor at the top of its rise: the side groups set up
  int hits[11];       // frames of the 11 hits (core state 1 -> 2)
  int death;          // the death step (last frame of the last recovery)
  int piece_a_freed, piece_b_freed;
  int explode;        // core state 5 runs
  int fallen;         // core state 7 ends
  int successor;      // the core's slot becomes type 358
  int swing_sounds;   // side-group swings ended before the set piece was cleared (two mains each)
};
Plan predict() {
  Plan p{};
  // Set-up, two more areas, then the rise from 352 at 4 px a frame; the
  // manager moves the anchor before its handler looks.
  p.groups = 4 + (352 - RISE_TOP + RISE_SPEED - 1) / RISE_SPEED;
  // The player's damage shows in hp after the core's handler ran, so each
  // hit is taken the frame after; a cycle is 1 + 21 + 11 frames, and the
  // recovery's last frame lets the next attack land at once.
  for (int k = 0; k < 11; ++k) p.hits[k] = ATTACKS_FROM + 1 + 33 * k;
  p.death = p.hits[10] + 32;
  // The piece in $FFC400 ran before the core in the death frame: it starts
  // in the next one, explodes 16 frames, and the piece after it starts in
  // the frame it is handed on.
  p.piece_a_freed = p.death + 1 + PIECE_COUNT;
  p.piece_b_freed = p.piece_a_freed + PIECE_COUNT;
  p.explode = p.death + 81 + 1;  // state 4 for 81 frames
  // The anchor's y velocity: the side groups write it at fixed points of
  // their 85-frame cycle (both the same), the death step sets 0.375, and
  // state 7 adds 1/32 px every frame; the anchor moves by it before the
  // core and the groups run.
  auto group_write = [&p](int f, int32_t* vel) {
    const int offset = (f - p.groups) % 85;
    if (offset == 0) *vel = 0x2000;
    if (offset == 31) *vel = 0;
    if (offset == 49) *vel = -0xC000;
    if (offset == 73) *vel = 0;
  };
  int64_t y = fx16(RISE_TOP);
  int32_t vel = 0;
  for (int f = p.groups;; ++f) {
    if (f > p.groups) y += vel;
    if (f == p.death) vel = 0x6000;
    if (f > p.explode + 1) {
      vel += 0x800;
      if (y >= fx16(352)) {
        p.fallen = f;
        break;
      }
    }
    group_write(f, &vel);
    if (f > 100000) break;
  }
  p.successor = p.fallen + 4;  // states 8, 9, 10 and 11, one frame each
  for (int f = p.groups + 31; f < p.successor; f += 85) p.swing_sounds += 2;
  return p;
}

class SetPieceIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : set_piece_routine_entries()) routines({e});
    routines({{at::plane_draw_blocks_ff8000, plane_draw_blocks_ff8000},
              {at::plane_draw_blocks, plane_draw_blocks},
              {at::plane_draw_blocks_body, plane_draw_blocks_body},
              {at::dma_queue_transfer, dma_queue_transfer},
              {TEST_PIECE_HANDLER, test_piece_handler},
              {ANCHOR_LATER_STATE, anchor_later_states}});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS);
    services().wave = [](uint8_t i) { return i; };
    // The interpreted explosion start: a short-lived effect where the piece is.
    stub(at::actor_chain_effect_03deae, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF, a2 = g_machine.cpu.a[2] & 0xFFFFFF;
      ram_w16(a2, EFFECT_TYPE);
      ram_w32(a2 + obj::x.offset, ram32(a1 + obj::x.offset));
      ram_w32(a2 + obj::y.offset, ram32(a1 + obj::y.offset));
      ram_w16(a2 + obj::events.offset, 0);
      ram_w16(a2 + obj::timer.offset, EFFECT_LIFE);
    });
    stub(at::actor_boss_core_end_03e754);
    stub(at::actor_load_palette_to_a2);
    // actor_spawn_three_from_tables: three hidden type-73 objects from $FFCE00.
    stub(at::actor_spawn_three_from_tables, [] {
      for (int k = 0; k < 3; ++k) SlotBuilder(TRIO_FIRST + k).type(TRIO_TYPE).pos(64 + 96 * k, 100).field(obj::hidden, 1);
    });
    handler_stub(PIECE_TYPE);
    handler_stub(TRIO_TYPE);
    handler_stub(SUCCESSOR_TYPE);
    handler_stub(EFFECT_TYPE, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      const uint16_t left = static_cast<uint16_t>(ram16(a1 + obj::timer.offset) - 1);
      ram_w16(a1 + obj::timer.offset, left);
      if (left & 0x8000) ram_w16(a1, 0);
    });
    image()
        .lng(rom::object_type_table + 4 * ANCHOR_TYPE, at::actor_plane_b_anchor)
        .lng(rom::object_type_table + 4 * LEFT_MAIN_TYPE, at::actor_side_group_main)
        .lng(rom::object_type_table + 4 * RIGHT_MAIN_TYPE, at::actor_side_group_main)
        .lng(rom::object_type_table + 4 * CORE_TYPE, at::actor_boss_core)
        .lng(rom::object_type_table + 4 * TEST_PIECE_TYPE, TEST_PIECE_HANDLER)
        .state_table(rom::ANCHOR_STATE_TABLE, {0x03D5FA, 0x03D66A, 0x03D67C, ANCHOR_LATER_STATE, ANCHOR_LATER_STATE,
                                               ANCHOR_LATER_STATE, ANCHOR_LATER_STATE, ANCHOR_LATER_STATE})
        .state_table(rom::SIDE_GROUP_STATE_TABLE,
                     {0x03D8F8, 0x03D91A, 0x03D964, 0x03D9A0, 0x03D9C0, 0x03D9F8, 0x03D8F4, 0x03D8F4})
        .state_table(rom::CORE_STATE_TABLE, {0x03E4D2, 0x03E518, 0x03E54A, 0x03E598, 0x03E652, 0x03E696, 0x03E6B8,
                                             0x03E6C0, 0x03E6DA, 0x03E732, 0x03E744, 0x03E76C})
        .words(rom::HIT_POINT_FACTOR_TABLE, {0, 1, 2, 3})
        .words(rom::SIDE_GROUP_PARTS_LEFT, {0xCB00, 0xCC00})
        .words(rom::SIDE_GROUP_PARTS_RIGHT, {0xCC80, 0xCD80})
        .words(ANIM_MAIN_FRAME, {0, FRAME_MAIN})
        .words(ANIM_PIECE1_FRAME, {0, FRAME_PIECE1})
        .words(rom::SIDE_GROUP_ANIM_PIECE2, {0, FRAME_PIECE2})
        .words(POSE_SCRIPT, {0, FRAME_PIECE2});
    // Poses: the same frame, the piece hanging 40 px out and 16 px down.
    for (int k = 0; k < 16; ++k)
      image().lng(rom::SIDE_GROUP_POSE_TABLE + 6 * k, POSE_SCRIPT).bytes(rom::SIDE_GROUP_POSE_TABLE + 6 * k + 4, {40, 16});
    for (const Area& a : AREAS) {
      image().word(a.descriptor, plane_b_cell(a.column, a.row)).bytes(a.descriptor + 2, {uint8_t(a.blocks), 0});
      for (int b = 0; b < a.blocks; ++b) image().byte(a.descriptor + 4 + b, 1 + (b % 3));
    }
    for (uint32_t d : CORE_AREAS) image().word(d, plane_b_cell(10, 0)).bytes(d + 2, {1, 0, 4});
    mapping_frames({{{0, 0, 0x00, TILE_EFFECT}},
                    {{-8, -8, 0x05, TILE_MAIN}},
                    {{-4, -4, 0x00, TILE_PIECE1}},
                    {{-4, -4, 0x00, TILE_PIECE2}}});
    install();

    // Block definitions: blocks 1-3 a pattern of the figure's four tiles,
    // block 4 (the core's redraws) a solid one.
    for (int b = 1; b <= 4; ++b)
      for (int cell = 0; cell < 16; ++cell)
        ram_w16(ram::stage_block_defs + 32 * b + 2 * cell, TILE_FIGURE + (b == 4 ? 3 : (cell + b) % 3));
    for (int i = 0; i < 16; ++i) ram_w16(ram::palette_buffer + 2 * i, PALETTE[i]);
    ram_w16(ram::screen_origin, 0xFF80);  // camera (0, 0): world pixel x shows at x
    ram_w16(ram::screen_origin + 4, 0xFF80);
    ram_w16(ram::difficulty, DIFFICULTY);
    SlotBuilder(slot::PLAYER).pos(100, 150);
    // The anchor as its creator leaves it; the core and the two test pieces.
    SlotBuilder(ANCHOR).type(ANCHOR_TYPE);
    SlotBuilder(CORE).type(CORE_TYPE);
    SlotBuilder(PIECE_A).type(TEST_PIECE_TYPE).pos(100, 200).hp(1);
    SlotBuilder(PIECE_B).type(TEST_PIECE_TYPE).pos(130, 200).hp(1);
    vdp_setup();
  }

  int stub_calls(uint32_t address) const {
    return static_cast<int>(std::count_if(calls().begin(), calls().end(),
                                          [address](const StubCall& c) { return c.address == address; }));
  }

  // One frame: the script, the object pass, then the vertical blank's DMA.
  void frame(int f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f >= ATTACKS_FROM) ram_w16(slot_field(CORE, obj::damage), 0xFFFF);
    call(at::obj_run_all);
    flush_dma();
  }

  // ---- The VDP model -------------------------------------------------------------
  VdpState vdp_{};
  int transfers_ = 0;
  void vram_address(uint32_t code_bits, uint32_t a) {
    vdp_write_control(&vdp_, static_cast<uint16_t>(code_bits | (a & 0x3FFF)));
    vdp_write_control(&vdp_, static_cast<uint16_t>((a >> 14) & 3));
  }
  void put_tile(uint32_t tile, uint8_t fill, uint8_t edge) {
    vram_address(0x4000, tile * 32);
    for (int y = 0; y < 8; ++y)
      for (int half = 0; half < 2; ++half) {
        uint16_t w = 0;
        for (int i = 0; i < 4; ++i) {
          const int x = half * 4 + i;
          const bool rim = edge && (x == 0 || x == 7 || y == 0 || y == 7);
          w = static_cast<uint16_t>(w << 4 | (rim ? edge : fill));
        }
        vdp_write_data(&vdp_, w);
      }
  }
  void vdp_setup() {
    vdp_init(&vdp_);
    vdp_reset_state(&vdp_);
    vdp_set_wide_columns(0);
    vdp_set_min_line_width(0);
    vdp_set_black_bars(0);
    for (uint16_t reg : {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001})
      vdp_write_control(&vdp_, reg);
    put_tile(TILE_EFFECT, 15, 0);
    put_tile(TILE_FIGURE, 3, 4);
    put_tile(TILE_FIGURE + 1, 5, 4);
    put_tile(TILE_FIGURE + 2, 10, 4);
    put_tile(TILE_FIGURE + 3, 9, 9);
    for (uint32_t t = 0; t < 4; ++t) put_tile(TILE_MAIN + t, 6, 7);
    put_tile(TILE_PIECE1, 11, 12);
    put_tile(TILE_PIECE2, 14, 13);
  }
  // The vertical blank's DMA of the queued requests: rows (kind 2) advance
  // by a word, columns (kind 1) by a plane row.
  void flush_dma() {
    for (uint32_t e = ram::dma_queue; e < ram::dma_queue + ram::size::dma_queue; e += 12) {
      const uint16_t kind = ram16(e + dma_queue_entry::kind.offset);
      if (kind == 0) continue;
      EXPECT_TRUE(kind == 1 || kind == 2) << kind;
      vdp_write_control(&vdp_, kind == 1 ? 0x8F80 : 0x8F02);
      vram_address(0x4000, ram16(e + dma_queue_entry::destination.offset + 2));
      const uint32_t source = ram32(e + dma_queue_entry::source.offset) & 0xFFFFFF;
      for (uint32_t i = 0; i < ram16(e + dma_queue_entry::length.offset); ++i)
        vdp_write_data(&vdp_, ram16(source + 2 * i));
      vdp_write_control(&vdp_, 0x8F02);
      for (uint32_t i = 0; i < 12; i += 2) ram_w16(e + i, 0);
      ++transfers_;
    }
  }
  static uint32_t argb(uint16_t colour) {
    auto level = [](uint32_t v) { return (v & 0xE) * 255 / 14; };
    return 0xFF000000u | level(colour) << 16 | level(colour >> 4) << 8 | level(colour >> 8);
  }
  // Sprite table, palette and scroll values as the vertical blank sends
  // them, drawn by the line renderer (320 x 224, widescreen off). The
  // player's entries (2-9) are not drawn in this test: entry 1 links
  // straight to the objects' first entry.
  std::string render_png(const std::string& name, std::vector<uint32_t>* rgb) {
    VdpState* v = &vdp_;
    vram_address(0x4000, 0xD800);
    for (uint32_t i = 0; i < 640; i += 2) {
      const uint16_t w = ram16(ram::sprite_table_buffer + i);
      vdp_write_data(v, i == 8 + 2 ? static_cast<uint16_t>((w & 0xFF00) | 10) : w);
    }
    vram_address(0x4000, 0xFC00);
    vdp_write_data(v, 0);
    vdp_write_data(v, ram16(ram::plane_b_x));
    vdp_write_control(v, 0x4000);
    vdp_write_control(v, 0x0010);
    vdp_write_data(v, 0);
    vdp_write_data(v, ram16(ram::plane_b_y));
    vram_address(0xC000, 0);
    for (uint32_t i = 0; i < 64; ++i) vdp_write_data(v, ram16(ram::palette_buffer + 2 * i));
    const int width = vdp_line_width(v), height = static_cast<int>(vdp_frame_height(v));
    rgb->assign(static_cast<size_t>(width) * height, 0);
    uint8_t line[VDP_MAX_LINE_WIDTH];
    for (int y = 0; y < height; ++y) {
      const int w = render_plane_line(v, static_cast<uint32_t>(y), line);
      for (int x = 0; x < w && x < width; ++x)
        (*rgb)[static_cast<size_t>(y) * width + x] = line[x] < 64 ? argb(v->cram[line[x]]) : 0xFF000000u;
    }
    std::vector<uint8_t> bytes;
    for (uint32_t p : *rgb) bytes.insert(bytes.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    const std::string path = std::string(VXM_TEST_SHOT_DIR) + "/" + name;
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 3, bytes.data(), width * 3), 0);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 224);
    return path;
  }
};

TEST_F(SetPieceIntegrationTest, FromTheAnchorToTheCoresEndFrameByFrame) {
  const Plan plan = predict();
  std::map<std::string, int> seen;
  auto note = [&seen](const std::string& event, int f) {
    if (!seen.count(event)) seen[event] = f;
  };
  std::vector<int> hits;
  std::vector<uint32_t> shot;
  std::string shot_path;
  uint16_t core_state = 0;
  int f = 0;
  while (f < plan.successor + 5) {
    ++f;
    frame(f);
    SCOPED_TRACE(f);
    const uint16_t state = static_cast<uint16_t>(slot_get(CORE, obj::state));
    const uint16_t ran = core_state;  // the state the core ran this frame
    if (ran == 1 && state == 2) hits.push_back(f);
    core_state = state;
    if (state == 4 && slot_get(CORE, obj::type) == CORE_TYPE) note("death", f);
    if (state == 6) note("exploded", f);
    if (state == 8) note("fallen", f);
    if (slot_get(CORE, obj::type) == SUCCESSOR_TYPE) note("successor", f);
    if (slot_get(PIECE_A, obj::state) == PIECE_EXPLODING) note("piece a explodes", f);
    if (slot_get(PIECE_B, obj::state) == PIECE_EXPLODING) note("piece b explodes", f);
    if (seen.count("piece a explodes") && slot_get(PIECE_A, obj::type) == 0) note("piece a freed", f);
    if (seen.count("piece b explodes") && slot_get(PIECE_B, obj::type) == 0) note("piece b freed", f);
    if (slot_get(LEFT_MAIN, obj::type) == LEFT_MAIN_TYPE) note("groups", f);

    if (f == 1) {
      EXPECT_EQ(slot_get(ANCHOR, obj::state), 1u);
      EXPECT_EQ(slot_get(ANCHOR, obj::y), fx16(352));
      EXPECT_EQ(ram32(ram::plane_b_x), 0x00500000u);
      EXPECT_EQ(ram32(ram::plane_b_y), 0xFF000000u);
      EXPECT_EQ(slot_get(CORE, obj::state), 1u);
      EXPECT_EQ(slot_get(CORE, boss_core::hits_left), 10u);
      EXPECT_EQ(slot_get(CORE, obj::y), fx16(352 - 72)) << "set up after the anchor in the same pass";
    }
    if (f == 3) {
      EXPECT_EQ(transfers_, 12) << "three areas, four cell rows each";
    }
    if (f == plan.groups) {
      EXPECT_EQ(slot_get(ANCHOR, obj::y), fx16(RISE_TOP));
      EXPECT_EQ(ram32(ram::plane_b_y), static_cast<uint32_t>(fx16(96 - RISE_TOP)));
      EXPECT_EQ(ram32(ANCHOR_Y_VEL), 0x2000u) << "the swing starts at once";
    }
    if (f == plan.groups + 31) {
      EXPECT_EQ(ram16(ram::shake_a_amplitude), 3u);
      EXPECT_EQ(ram32(ANCHOR_Y_VEL), 0u);
      EXPECT_EQ(slot_get(ANCHOR, obj::y), fx16(RISE_TOP) + 31 * 0x2000);
    }
    if (f == SHOT_FRAME) shot_path = render_png("set_piece.png", &shot);
    if (f == plan.death) {
      EXPECT_EQ(slot_get_signed(PIECE_A, obj::hp), -1);
      EXPECT_EQ(slot_get(PIECE_A, obj::state), 0u) << "it ran before the core";
      EXPECT_EQ(ram16(ANCHOR_EVENTS), 1u);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(slot_get(TRIO_FIRST + k, obj::type), TRIO_TYPE);
    }
    if (f > 1 && f < plan.death && ran != 3) {
      EXPECT_EQ(slot_get(CORE, obj::y), slot_get(ANCHOR, obj::y) - fx16(72)) << "rides on the anchor";
    }
  }
  EXPECT_EQ(seen["groups"], plan.groups);
  EXPECT_EQ(hits, std::vector<int>(std::begin(plan.hits), std::end(plan.hits)));
  EXPECT_EQ(seen["death"], plan.death);
  EXPECT_EQ(seen["piece a explodes"], plan.death + 1);
  EXPECT_EQ(seen["piece a freed"], plan.piece_a_freed);
  EXPECT_EQ(seen["piece b explodes"], plan.piece_a_freed) << "handed on within the same pass";
  EXPECT_EQ(seen["piece b freed"], plan.piece_b_freed);
  EXPECT_EQ(seen["exploded"], plan.explode);
  EXPECT_EQ(seen["fallen"], plan.fallen);
  EXPECT_EQ(seen["successor"], plan.successor);

  // The end: the set piece's slots are free, the three objects of the end
  // live on, the core's slot carries on as type 358 and has run once.
  for (int s = ANCHOR; s <= LAST; ++s) {
    if (s == CORE) continue;
    EXPECT_EQ(slot_get(s, obj::type), 0u) << "slot " << s;
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(slot_get(TRIO_FIRST + k, obj::type), TRIO_TYPE);
  EXPECT_EQ(slot_get(CORE, obj::type), SUCCESSOR_TYPE);
  EXPECT_EQ(slot_get(CORE, obj::timer), 60u);
  EXPECT_EQ(stub_calls(handler(SUCCESSOR_TYPE)), f - plan.successor);

  // Sounds: the anchor's, the swings' ends, one per hit, the end's.
  const std::vector<uint16_t>& sounds = services().sounds;
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x06FF), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0217), 11);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x026F), plan.swing_sounds);
  EXPECT_EQ(sounds.front(), 0x06FFu);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{CORE_TYPE}));
  // One explosion a frame: 16 for each piece, one for the core's state 5.
  EXPECT_EQ(stub_calls(at::actor_chain_effect_03deae), 2 * (PIECE_COUNT + 1) + 1);

  // The rendered frame (looked at): plane B's figure of three strips where
  // the anchor places it, the core's hit redraw at its top, the two side
  // groups swinging in beside it (mains, first and second pieces) and the
  // two test pieces below.
  ASSERT_FALSE(shot.empty());
  auto at_px = [&shot](int x, int y) { return shot[static_cast<size_t>(y) * 320 + x]; };
  // The anchor at y 122 (2 px of the swing's sinking): plane B 26 lines down, 80 across.
  const int plane_dy = 26, plane_dx = 80;
  EXPECT_EQ(at_px(0, 0), argb(PALETTE[0])) << "the backdrop";
  EXPECT_EQ(at_px(plane_dx + 0, plane_dy + 32), argb(PALETTE[4])) << "the first strip's top left corner";
  EXPECT_EQ(at_px(plane_dx + 32 + 3, plane_dy + 64 + 3), argb(PALETTE[5])) << "inside the second strip";
  EXPECT_EQ(at_px(plane_dx + 32 - 1, plane_dy + 64 + 6), argb(PALETTE[0])) << "left of the second strip";
  EXPECT_EQ(at_px(plane_dx + 80 + 3, plane_dy + 3), argb(PALETTE[9])) << "the core's redraw of the hit";
  EXPECT_EQ(at_px(plane_dx + 6 * 32, plane_dy + 40), argb(PALETTE[0])) << "right of the first strip";
  std::map<uint32_t, int> counts;
  for (uint32_t p : shot) counts[p]++;
  EXPECT_EQ(counts[argb(PALETTE[6])], 2 * 4 * 6 * 6) << "two mains of four tiles, each with a rim";
  EXPECT_EQ(counts[argb(PALETTE[11])], 2 * 6 * 6) << "two first pieces";
  EXPECT_EQ(counts[argb(PALETTE[14])], 2 * 6 * 6) << "two second pieces";
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t p : shot) hash = (hash ^ p) * 1099511628211ull;
  EXPECT_EQ(hash, 13931045662709419783ull) << "the picture's hash; the picture is " << shot_path;
}

}  // namespace
