// The plane-B set piece from its anchor to its core target's end, run by the
// real object manager (and the real block-area drawing, DMA queue requests,
// slot clears, searches and hit-point scaling) on a synthetic stage with a
// scripted player: the anchor draws the figure into plane B, rises into view,
// the side groups swing beside it, and the side parts, chain links,
// emitters and aimers ride on it; the player
// destroys the left side part (its chain comes down link by link, the right
// part turns to its hard cycle, the core's hits are halved), then the right
// one (its chain follows, the hits are quartered, the emitters release),
// then wears the core down hit by hit; the end lets the figure fall below
// the screen and leaves the type-358 object. The frames of each event are
// worked out from the handlers' rules; two frames are rendered by the VDP
// model.
//
// The slots are the creator's: aimers in $FFC280/$FFC300, the core in
// $FFC380 (its hit count is the word the side parts shift), the left part
// in $FFC400 with its chain and emitter after it, the right part in $FFC800
// likewise. The anchor's later states are the cartridge's; here a test
// state raises the anchor into view, sets up the side groups, starts the
// fight (state 7) and keeps plane B on the anchor.
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <algorithm>
#include <map>
#include <string>

#include "tests/support/shot_dir.h"
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"
#include "game/testing/vdp_frame.h"
#include "runtime/hardware/vdp.h"
#include "anchor_core_fixture.h"
#include "set_piece_parts.h"

using vdp_frame::argb;

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

constexpr int CORE = 7;  // $FFC380
constexpr int CHAIN_A_FIRST = LEFT_PART + 1, CHAIN_A_LAST = LEFT_LINK_END - 1;
constexpr int CHAIN_B_FIRST = RIGHT_PART + 1, CHAIN_B_LAST = RIGHT_LINK_END - 1;
constexpr uint16_t TRIO_TYPE = 73, EFFECT_TYPE = 85;
constexpr uint16_t LEFT_EXPLODING = 12, RIGHT_EXPLODING = 10;
// Frames of explosions of each piece handed to the chain explosion step.
constexpr int LEFT_FRAMES = 16, RIGHT_FRAMES = 13, LINK_A_FRAMES = 12, LINK_B_FRAMES = 11;

// Handlers, states and data of the synthetic image.
constexpr uint32_t ANCHOR_LATER_STATE = 0x03D6A0;  // the cartridge's states, a test routine here
constexpr uint32_t ANIM_MAIN_FRAME = rom::SIDE_GROUP_ANIM_MAIN, ANIM_PIECE1_FRAME = rom::SIDE_GROUP_ANIM_PIECE1;
constexpr uint32_t POSE_SCRIPT = 0x040500;
constexpr uint32_t AIM_SCRIPTS_L = 0x040600, AIM_SCRIPTS_R = 0x040680;
constexpr uint16_t FRAME_MAIN = 1, FRAME_PIECE1 = 2, FRAME_PIECE2 = 3, FRAME_PART = 4, FRAME_LINK = 5, FRAME_AIMER = 6;
constexpr uint16_t TILE_EFFECT = 1, TILE_FIGURE = 2, TILE_MAIN = 16, TILE_PIECE1 = 20, TILE_PIECE2 = 21,
                   TILE_PART = 24, TILE_LINK = 28, TILE_AIMER = 29;
constexpr int EFFECT_LIFE = 6;

// The stage and the script.
constexpr int32_t RISE_SPEED = 4, RISE_TOP = 120;  // the anchor rises 4 px a frame to 120 px
constexpr int DIFFICULTY = 0;                        // factor 0: 40 / 4 = 10 hits left
constexpr int32_t PLAYER_Y = -200;                   // far above the anchor: the right part never chases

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

// The anchor's later states: rise into view, then set up the side groups
// and start the fight (state 3 to 7); keep plane B on the anchor every frame.
void anchor_later_states() {
  const uint32_t a1 = tr_a(1) & 0xFFFFFF;
  if (ram16(a1 + obj::state.offset) == 3) {
    if (static_cast<int32_t>(ram32(a1 + obj::y.offset)) > static_cast<int32_t>(fx16(RISE_TOP))) {
      ram_w32(a1 + obj::y_vel.offset, static_cast<uint32_t>(-RISE_SPEED * 0x10000));
    } else {
      ram_w32(a1 + obj::y_vel.offset, 0);
      if (tr_jsr_computed(0x03D6A0, at::actor_side_group_setup_left, 0x03D6A6, 0)) return;
      if (tr_jsr_computed(0x03D6A6, at::actor_side_group_setup_right, 0x03D6AC, 0)) return;
      ram_w16(a1 + obj::state.offset, 7);
    }
  }
  if (tr_jsr_computed(0x03D6AC, at::actor_place_plane_b, 0x03D6B0, 0)) return;
  TR_RTS();
}

// What the handlers' rules predict, worked out from the stage's numbers.
struct Plan {
  int groups;         // the anchor at the top of its rise: the side groups set up, the fight starts
  int left_hit, left_exploding, left_freed;
  int chain_a_freed[CHAIN_A_LAST - CHAIN_A_FIRST + 1];
  int right_hit, right_exploding, right_freed;
  int chain_b_freed[CHAIN_B_LAST - CHAIN_B_FIRST + 1];
  std::vector<int> releases;  // the emitters' releases before the death step stops them
  int hits_left;      // the core's count once both side parts are gone
  int attacks_from;   // the player attacks the core every frame from here
  std::vector<int> hits;  // frames of the hits (core state 1 -> 2)
  int death;          // the death step (last frame of the last recovery)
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
  // The left part is hit while it glides in; its hp shows the damage after
  // its handler ran, so it turns to its exploding state the frame after and
  // explodes 16 frames. Each link then explodes 12 frames, the next one
  // starting in the frame it is handed on.
  p.left_hit = p.groups + 10;
  p.left_exploding = p.left_hit + 1;
  p.left_freed = p.left_exploding + LEFT_FRAMES - 1;
  for (int k = 0; k <= CHAIN_A_LAST - CHAIN_A_FIRST; ++k) p.chain_a_freed[k] = p.left_freed + (LINK_A_FRAMES - 1) * (k + 1);
  // The right part sees $FFC400 free in its slow circle in that frame: 90
  // frames of hard circling, then the pause before the lunge, where it is hit.
  p.right_hit = p.left_freed + 94;
  p.right_exploding = p.right_hit + 1;
  p.right_freed = p.right_exploding + RIGHT_FRAMES - 1;
  for (int k = 0; k <= CHAIN_B_LAST - CHAIN_B_FIRST; ++k) p.chain_b_freed[k] = p.right_freed + (LINK_B_FRAMES - 1) * (k + 1);
  // Both slots free: the right emitter (after the right part) counts from
  // that frame and releases in its 36th, the left one from the next, in its 71st.
  const int due[2] = {p.right_freed + 35, p.right_freed + 1 + 70};
  // 10 hits left, halved by the left part's end and quartered by the right one's.
  p.hits_left = (10 >> 1) >> 2;
  // The player's damage shows in hp after the core's handler ran, so each
  // hit is taken the frame after; a cycle is 1 + 21 + 11 frames, and the
  // recovery's last frame lets the next attack land at once.
  p.attacks_from = p.right_freed + 5;
  for (int k = 0; k <= p.hits_left; ++k) p.hits.push_back(p.attacks_from + 1 + 33 * k);
  p.death = p.hits.back() + 32;
  // The death step moves both emitters on to the state that never releases;
  // it runs before them in the pass, so a release due in its frame is lost.
  for (int r : due)
    if (r < p.death) p.releases.push_back(r);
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
    // The pieces' list repeats some of the object library's routines.
    for (const DispatchEntry& e : set_piece_parts_routine_entries()) {
      const auto& given = set_piece_routine_entries();
      if (std::none_of(given.begin(), given.end(), [&e](const DispatchEntry& g) { return g.address == e.address; }))
        routines({e});
    }
    routines({{at::plane_draw_blocks_ff8000, plane_draw_blocks_ff8000},
              {at::plane_draw_blocks, plane_draw_blocks},
              {at::plane_draw_blocks_body, plane_draw_blocks_body},
              {at::dma_queue_transfer, dma_queue_transfer},
              {ANCHOR_LATER_STATE, anchor_later_states}});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS);
    services().wave = [](uint8_t i) { return static_cast<uint8_t>(i * 3); };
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
    handler_stub(PIECE_TYPE);  // also the right aimer's type
    handler_stub(RELEASED_TYPE);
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
        .lng(rom::object_type_table + 4 * LEFT_PART_TYPE, at::actor_orbit_part_left)
        .lng(rom::object_type_table + 4 * RIGHT_PART_TYPE, at::actor_orbit_part_right)
        .lng(rom::object_type_table + 4 * LINK_A_TYPE, at::actor_chain_link_3e18c)
        .lng(rom::object_type_table + 4 * LINK_B_TYPE, at::actor_chain_link_3e234)
        .lng(rom::object_type_table + 4 * EMITTER_LEFT_TYPE, at::actor_emitter_3e29e)
        .lng(rom::object_type_table + 4 * EMITTER_RIGHT_TYPE, at::actor_emitter_3e352)
        .lng(rom::object_type_table + 4 * AIMER_LEFT_TYPE, at::actor_aimer_pair)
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
        .words(POSE_SCRIPT, {0, FRAME_PIECE2})
        .words(rom::SIDE_PART_CIRCLE_TIMES, {40, 40, 40})
        .words(rom::SIDE_PART_CHASE_TIMES, {20, 20})
        .words(rom::SIDE_PART_CHASE_SHIFTS, {5, 5});
    put_side_part_state_tables(image());
    put_aim_tables(image(), AIM_SCRIPTS_L, AIM_SCRIPTS_R);
    for (uint32_t script : {rom::SIDE_PART_ANIM_CIRCLE, rom::SIDE_PART_ANIM_GLIDE, rom::SIDE_PART_ANIM_WINDUP,
                            rom::SIDE_PART_ANIM_SPRAY})
      image().words(script, {0, FRAME_PART});
    image().words(rom::CHAIN_LINK_ANIM, {0, FRAME_LINK}).words(rom::AIMER_ANIM, {0, FRAME_AIMER});
    for (uint32_t k = 0; k < 16; ++k) image().words(AIM_SCRIPTS_L + 4 * k, {0, FRAME_AIMER}).words(AIM_SCRIPTS_R + 4 * k, {0, FRAME_AIMER});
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
                    {{-4, -4, 0x00, TILE_PIECE2}},
                    {{-8, -8, 0x05, TILE_PART}},
                    {{-4, -4, 0x00, TILE_LINK}},
                    {{-4, -4, 0x00, TILE_AIMER}}});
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
    SlotBuilder(slot::PLAYER).pos(160, PLAYER_Y);
    // The set piece as its creator leaves it: every slot typed, state 0.
    SlotBuilder(ANCHOR).type(ANCHOR_TYPE);
    SlotBuilder(AIMER_LEFT).type(AIMER_LEFT_TYPE);
    SlotBuilder(CORE).type(CORE_TYPE);
    SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE);
    for (int s = CHAIN_A_FIRST; s <= CHAIN_A_LAST; ++s) SlotBuilder(s).type(LINK_A_TYPE);
    SlotBuilder(LEFT_LINK_END).type(EMITTER_LEFT_TYPE);
    SlotBuilder(RIGHT_PART).type(RIGHT_PART_TYPE);
    for (int s = CHAIN_B_FIRST; s <= CHAIN_B_LAST; ++s) SlotBuilder(s).type(LINK_B_TYPE);
    SlotBuilder(RIGHT_LINK_END).type(EMITTER_RIGHT_TYPE);
    vdp_setup();
  }

  int stub_calls(uint32_t address) const {
    return static_cast<int>(std::count_if(calls().begin(), calls().end(),
                                          [address](const StubCall& c) { return c.address == address; }));
  }


  // One frame: the script, the object pass, then the vertical blank's DMA.
  void frame(int f, const Plan& plan) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == plan.left_hit) ram_w16(slot_field(LEFT_PART, obj::damage), 0xFED4);    // -300
    if (f == plan.right_hit) ram_w16(slot_field(RIGHT_PART, obj::damage), 0xFED4);
    if (f >= plan.attacks_from) ram_w16(slot_field(CORE, obj::damage), 0xFFFF);
    call(at::obj_run_all);
    flush_dma();
  }

  // ---- The VDP model -------------------------------------------------------------
  VdpState vdp_{};
  int transfers_ = 0;
  void vdp_setup() {
    vdp_frame::start(&vdp_, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001});
    vdp_frame::outlined_tile(&vdp_, TILE_EFFECT, 15, 0);
    vdp_frame::outlined_tile(&vdp_, TILE_FIGURE, 3, 4);
    vdp_frame::outlined_tile(&vdp_, TILE_FIGURE + 1, 5, 4);
    vdp_frame::outlined_tile(&vdp_, TILE_FIGURE + 2, 10, 4);
    vdp_frame::outlined_tile(&vdp_, TILE_FIGURE + 3, 9, 9);
    for (uint32_t t = 0; t < 4; ++t) vdp_frame::outlined_tile(&vdp_, TILE_MAIN + t, 6, 7);
    vdp_frame::outlined_tile(&vdp_, TILE_PIECE1, 11, 12);
    vdp_frame::outlined_tile(&vdp_, TILE_PIECE2, 14, 13);
    for (uint32_t t = 0; t < 4; ++t) vdp_frame::outlined_tile(&vdp_, TILE_PART + t, 2, 8);
    vdp_frame::outlined_tile(&vdp_, TILE_LINK, 1, 0);
    vdp_frame::outlined_tile(&vdp_, TILE_AIMER, 8, 1);
  }
  // The vertical blank's DMA of the queued requests: rows (kind 2) advance
  // by a word, columns (kind 1) by a plane row.
  void flush_dma() {
    for (uint32_t e = ram::dma_queue; e < ram::dma_queue + ram::size::dma_queue; e += 12) {
      const uint16_t kind = ram16(e + dma_queue_entry::kind.offset);
      if (kind == 0) continue;
      EXPECT_TRUE(kind == 1 || kind == 2) << kind;
      vdp_write_control(&vdp_, kind == 1 ? 0x8F80 : 0x8F02);
      vdp_frame::address(&vdp_, 0x4000, ram16(e + dma_queue_entry::destination.offset + 2));
      const uint32_t source = ram32(e + dma_queue_entry::source.offset) & 0xFFFFFF;
      for (uint32_t i = 0; i < ram16(e + dma_queue_entry::length.offset); ++i)
        vdp_write_data(&vdp_, ram16(source + 2 * i));
      vdp_write_control(&vdp_, 0x8F02);
      for (uint32_t i = 0; i < 12; i += 2) ram_w16(e + i, 0);
      ++transfers_;
    }
  }

  // Sprite table, palette and scroll values as the vertical blank sends
  // them, drawn by the line renderer (320 x 224, widescreen off). The
  // player's entries (2-9) are not drawn in this test: entry 1 links
  // straight to the objects' first entry.
  std::string render_png(const std::string& name, std::vector<uint32_t>* rgb) {
    VdpState* v = &vdp_;
    vdp_frame::address(&vdp_, 0x4000, 0xD800);
    for (uint32_t i = 0; i < 640; i += 2) {
      const uint16_t w = ram16(ram::sprite_table_buffer + i);
      vdp_write_data(v, i == 8 + 2 ? static_cast<uint16_t>((w & 0xFF00) | 10) : w);
    }
    vdp_frame::address(&vdp_, 0x4000, 0xFC00);
    vdp_write_data(v, 0);
    vdp_write_data(v, ram16(ram::plane_b_x));
    vdp_write_control(v, 0x4000);
    vdp_write_control(v, 0x0010);
    vdp_write_data(v, 0);
    vdp_write_data(v, ram16(ram::plane_b_y));
    vdp_frame::address(v, 0xC000, 0);
    for (uint32_t i = 0; i < 64; ++i) vdp_write_data(v, ram16(ram::palette_buffer + 2 * i));
    const vdp_frame::Picture picture = vdp_frame::draw(v);
    *rgb = picture.argb;
    const std::string path = vxm_test::shot_dir() + "/" + name;
    EXPECT_TRUE(vdp_frame::write_png(path, picture));
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 224);
    return path;
  }
};

TEST_F(SetPieceIntegrationTest, FromTheAnchorToTheCoresEndFrameByFrame) {
  const Plan plan = predict();
  const int shot_frame = plan.groups + 8;  // everything alive, the side parts gliding in
  std::map<std::string, int> seen;
  auto note = [&seen](const std::string& event, int f) {
    if (!seen.count(event)) seen[event] = f;
  };
  auto freed = [&seen, &note](const std::string& name, int s, int f) {
    if (slot_get(s, obj::type) != 0) seen.erase(name + " freed");
    else note(name + " freed", f);
  };
  std::vector<int> hits, releases;
  std::vector<uint32_t> shot, hit_shot;
  std::string shot_path;
  int hit_dx = 0, hit_dy = 0;
  uint16_t core_state = 0;
  int f = 0;
  while (f < plan.successor + 5) {
    ++f;
    const int before = released_objects();
    frame(f, plan);
    SCOPED_TRACE(f);
    for (int n = released_objects(); n > before; --n) releases.push_back(f);
    const uint16_t state = static_cast<uint16_t>(slot_get(CORE, obj::state));
    const uint16_t ran = core_state;  // the state the core ran this frame
    if (ran == 1 && state == 2) hits.push_back(f);
    core_state = state;
    if (state == 4 && slot_get(CORE, obj::type) == CORE_TYPE) note("death", f);
    if (state == 6) note("exploded", f);
    if (state == 8) note("fallen", f);
    if (slot_get(CORE, obj::type) == SUCCESSOR_TYPE) note("successor", f);
    if (slot_get(LEFT_PART, obj::state) == LEFT_EXPLODING) note("left part explodes", f);
    if (slot_get(RIGHT_PART, obj::state) == RIGHT_EXPLODING) note("right part explodes", f);
    if (f > 1 && f < plan.successor) {
      freed("left part", LEFT_PART, f);
      freed("right part", RIGHT_PART, f);
      for (int s = CHAIN_A_FIRST; s <= CHAIN_B_LAST; ++s) freed("link " + std::to_string(s), s, f);
    }
    if (slot_get(LEFT_MAIN, obj::type) == LEFT_MAIN_TYPE) note("groups", f);
    if (slot_get(RIGHT_PART, obj::state) == 6) note("right hard cycle", f);

    if (f == 1) {
      EXPECT_EQ(slot_get(ANCHOR, obj::state), 1u);
      EXPECT_EQ(slot_get(ANCHOR, obj::y), fx16(352));
      EXPECT_EQ(ram32(ram::plane_b_x), 0x00500000u);
      EXPECT_EQ(ram32(ram::plane_b_y), 0xFF000000u);
      EXPECT_EQ(slot_get(CORE, obj::state), 1u);
      EXPECT_EQ(slot_get(CORE, boss_core::hits_left), 10u);
      EXPECT_EQ(slot_get(CORE, obj::y), fx16(352 - 72)) << "set up after the anchor in the same pass";
      EXPECT_EQ(slot_x(LEFT_PART), 160 - 104);
      EXPECT_EQ(slot_x(RIGHT_PART), 160 + 104);
      EXPECT_EQ(slot_get(AIMER_RIGHT, obj::type), AIMER_RIGHT_TYPE);
    }
    if (f == 3) {
      EXPECT_EQ(transfers_, 12) << "three areas, four cell rows each";
    }
    if (f == plan.groups - 1) {
      EXPECT_EQ(slot_get(LEFT_PART, obj::state), 1u) << "holding while the anchor rises";
      EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 1u);
      EXPECT_EQ(slot_get_signed(LEFT_PART, obj::y), static_cast<int32_t>(slot_get(ANCHOR, obj::y)) - 0x00580000);
    }
    if (f == plan.groups) {
      EXPECT_EQ(slot_get(ANCHOR, obj::y), fx16(RISE_TOP));
      EXPECT_EQ(ram32(ram::plane_b_y), static_cast<uint32_t>(fx16(96 - RISE_TOP)));
      EXPECT_EQ(ram32(ANCHOR_Y_VEL), 0x2000u) << "the swing starts at once";
      EXPECT_EQ(slot_get(LEFT_PART, obj::state), 2u) << "the fight starts in the same pass";
      EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 2u);
    }
    if (f == plan.groups + 31) {
      EXPECT_EQ(ram16(ram::shake_a_amplitude), 3u);
      EXPECT_EQ(ram32(ANCHOR_Y_VEL), 0u);
      EXPECT_EQ(slot_get(ANCHOR, obj::y), fx16(RISE_TOP) + 31 * 0x2000);
    }
    if (f == shot_frame) shot_path = render_png("set_piece.png", &shot);
    if (f == plan.left_exploding) {
      EXPECT_EQ(slot_get(CORE, boss_core::hits_left), 5u) << "halved";
    }
    if (f == plan.right_exploding) {
      EXPECT_EQ(slot_get(CORE, boss_core::hits_left), unsigned(plan.hits_left)) << "quartered";
    }
    if (!plan.hits.empty() && f == plan.hits.front()) {
      render_png("set_piece_hit.png", &hit_shot);
      hit_dx = static_cast<int16_t>(ram32(ram::plane_b_x) >> 16);
      hit_dy = -static_cast<int16_t>(ram32(ram::plane_b_y) >> 16);
    }
    if (f == plan.death) {
      EXPECT_EQ(slot_get(LEFT_PART, obj::type), 0u) << "nothing left for the death step to destroy";
      EXPECT_EQ(slot_get(RIGHT_PART, obj::type), 0u);
      EXPECT_EQ(ram16(ANCHOR_EVENTS), 1u);
      EXPECT_EQ(slot_get(LEFT_LINK_END, obj::state), 2u) << "the emitters moved on: no more releases";
      EXPECT_EQ(slot_get(RIGHT_LINK_END, obj::state), 2u);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(slot_get(TRIO_FIRST + k, obj::type), TRIO_TYPE);
    }
    if (f > 1 && f < plan.death && ran != 3) {
      EXPECT_EQ(slot_get(CORE, obj::y), slot_get(ANCHOR, obj::y) - fx16(72)) << "rides on the anchor";
    }
  }
  EXPECT_EQ(seen["groups"], plan.groups);
  EXPECT_EQ(seen["left part explodes"], plan.left_exploding);
  EXPECT_EQ(seen["left part freed"], plan.left_freed);
  EXPECT_EQ(seen["right hard cycle"], plan.left_freed) << "in the pass the left part goes";
  for (int s = CHAIN_A_FIRST; s <= CHAIN_A_LAST; ++s)
    EXPECT_EQ(seen["link " + std::to_string(s) + " freed"], plan.chain_a_freed[s - CHAIN_A_FIRST]) << "slot " << s;
  EXPECT_EQ(seen["right part explodes"], plan.right_exploding);
  EXPECT_EQ(seen["right part freed"], plan.right_freed);
  for (int s = CHAIN_B_FIRST; s <= CHAIN_B_LAST; ++s)
    EXPECT_EQ(seen["link " + std::to_string(s) + " freed"], plan.chain_b_freed[s - CHAIN_B_FIRST]) << "slot " << s;
  EXPECT_EQ(releases, plan.releases);
  EXPECT_EQ(hits, plan.hits);
  EXPECT_EQ(seen["death"], plan.death);
  EXPECT_EQ(seen["exploded"], plan.explode);
  EXPECT_EQ(seen["fallen"], plan.fallen);
  EXPECT_EQ(seen["successor"], plan.successor);

  // The end: the set piece's slots are free, the three objects of the end
  // and the released ones live on, the core's slot carries on as type
  // 358 and has run once a frame.
  for (int s = ANCHOR; s <= LAST; ++s) {
    if (s == CORE) continue;
    EXPECT_EQ(slot_get(s, obj::type), 0u) << "slot " << s;
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(slot_get(TRIO_FIRST + k, obj::type), TRIO_TYPE);
  EXPECT_EQ(released_objects(), static_cast<int>(plan.releases.size()));
  EXPECT_EQ(slot_get(CORE, obj::type), SUCCESSOR_TYPE);
  EXPECT_EQ(slot_get(CORE, obj::timer), 60u);
  EXPECT_EQ(stub_calls(handler(SUCCESSOR_TYPE)), f - plan.successor);

  // Sounds: the anchor's, the swings' ends, the side parts' ends, the releases,
  // one per core hit, the end's; points for both parts and the core.
  const std::vector<uint16_t>& sounds = services().sounds;
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x06FF), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0217), static_cast<long>(plan.hits.size()));
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x026F), plan.swing_sounds);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0022), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0220), static_cast<long>(plan.releases.size()));
  EXPECT_EQ(sounds.front(), 0x06FFu);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{LEFT_PART_TYPE, RIGHT_PART_TYPE, CORE_TYPE}));
  // One explosion a frame of each explosion step, one for the core's state 5.
  EXPECT_EQ(stub_calls(at::actor_chain_effect_03deae),
            LEFT_FRAMES + RIGHT_FRAMES + (CHAIN_A_LAST - CHAIN_A_FIRST + 1) * LINK_A_FRAMES +
                (CHAIN_B_LAST - CHAIN_B_FIRST + 1) * LINK_B_FRAMES + 1);

  // The rendered frame (looked at): plane B's figure of three strips where
  // the anchor places it, the two side groups swinging in beside it (mains,
  // first and second pieces), the side parts gliding in high at its sides,
  // their chains still trailing below them from the rise, the emitters and
  // the aimers above the figure.
  ASSERT_FALSE(shot.empty());
  auto at_px = [](const std::vector<uint32_t>& pic, int x, int y) { return pic[static_cast<size_t>(y) * 320 + x]; };
  // The anchor at y 121 (1 px of the swing's sinking): plane B 25 lines down, 80 across.
  const int plane_dy = 25, plane_dx = 80;
  EXPECT_EQ(at_px(shot, 0, 0), argb(PALETTE[0])) << "the backdrop";
  EXPECT_EQ(at_px(shot, plane_dx + 0, plane_dy + 32), argb(PALETTE[4])) << "the first strip's top left corner";
  EXPECT_EQ(at_px(shot, plane_dx + 32 + 3, plane_dy + 64 + 3), argb(PALETTE[5])) << "inside the second strip";
  EXPECT_EQ(at_px(shot, plane_dx + 32 - 1, plane_dy + 64 + 6), argb(PALETTE[0])) << "left of the second strip";
  EXPECT_EQ(at_px(shot, plane_dx + 6 * 32, plane_dy + 40), argb(PALETTE[0])) << "right of the first strip";
  std::map<uint32_t, int> counts;
  for (uint32_t p : shot) counts[p]++;
  EXPECT_EQ(counts[argb(PALETTE[6])], 2 * 4 * 6 * 6) << "two mains of four tiles, each with a rim";
  EXPECT_EQ(counts[argb(PALETTE[11])], 2 * 6 * 6) << "two first pieces";
  EXPECT_EQ(counts[argb(PALETTE[14])], 2 * 6 * 6) << "two second pieces";
  EXPECT_EQ(counts[argb(PALETTE[2])], 2 * 4 * 6 * 6) << "two side parts of four tiles";
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t p : shot) hash = (hash ^ p) * 1099511628211ull;
  EXPECT_EQ(hash, 12137463207058886356ull) << "the picture's hash; the picture is " << shot_path;
  // The first hit's frame: the core's redraw at the figure's top.
  ASSERT_FALSE(hit_shot.empty());
  EXPECT_EQ(at_px(hit_shot, hit_dx + 80 + 3, hit_dy + 3), argb(PALETTE[9])) << "the core's redraw of the hit";
}

}  // namespace VXM_TEST_FILE
}  // namespace
