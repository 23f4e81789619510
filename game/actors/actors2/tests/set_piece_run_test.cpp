// The set piece from its controller to the end of the body's hover, run by
// the real object manager (with the real slot searches, slot clears, debris,
// flash phase, block-script step, block drawing and plane scrolling) on a
// synthetic stage with a scripted player: the controller runs its stages and
// creates the body; the body builds its parts, draws its opening block
// script, pauses, flies its five-leg loop (which starts the hatch), rises,
// sinks and hovers (which starts the sinking part); the player destroys the
// sinking part, and its freed slot ends the hover. The frames of each event
// are worked out from the routines' rules; one frame is rendered by the VDP
// model.
//
// The palette fades, plane fills and art decompression are stand-ins that
// finish at once (their owners' routines are not what this run is about);
// the body's state order, the spawn tables, the scripts and block areas are
// the synthetic image's.
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <algorithm>
#include <map>
#include <string>

#include "tests/support/shot_dir.h"
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"
#include "game/testing/vdp_frame.h"
#include "runtime/hardware/vdp.h"

using vdp_frame::argb;

namespace {
namespace VXM_TEST_FILE {

constexpr int CTL = 2, BODY = 3, SINKING = 8, HATCH = 9, PLANE_B = 10, LOOSE = 11, HIDDEN = 12, BURST = 13,
              INERT = 14, GUN_FIRST = 19;
constexpr uint16_t CTL_TYPE = 298, BODY_TYPE = 299, COMPANION_TYPE = 328, SINKING_TYPE = 301, HATCH_TYPE = 302,
                   PLANE_B_TYPE = 303, LOOSE_TYPE = 304, HIDDEN_TYPE = 305, BURST_TYPE = 306, INERT_TYPE = 311,
                   GUN_TYPE = 313;
constexpr uint16_t STUB_TYPES[] = {307, 308, 309, 312, 228, 230, COMPANION_TYPE};
constexpr uint32_t IDLE_STATE = 0x03F000;  // the body's table ends in a routine that only returns
constexpr int32_t SINK_DX = -40, SINK_DY = 24, HATCH_DX = 40, HATCH_DY = 24;

// The body's states in the synthetic table.
const uint32_t BODY_STATES[] = {at::act_planebody_build,   at::act_planebody_block_script,
                                at::act_planebody_wait16,  at::act_planebody_place_a,
                                at::act_planebody_loop_path, at::act_planebody_place_b,
                                at::act_planebody_rise_to_144, at::act_planebody_place_c,
                                at::act_planebody_sink_to_224, at::act_planebody_place_d,
                                at::act_planebody_hover,   IDLE_STATE};

// Graphics: frames, tiles and the palette of the picture.
constexpr uint16_t FRAME_SINKING = 1, FRAME_HATCH = 2, FRAME_GUN = 3, FRAME_LOOSE = 4;
constexpr uint16_t TILE_SINKING = 16, TILE_HATCH = 20, TILE_GUN = 24, TILE_LOOSE = 28, TILE_BODY = 40,
                   TILE_BLOCK = 44;
constexpr uint16_t PALETTE[16] = {0x0200, 0x0EEE, 0x00E0, 0x0A40, 0x0422, 0x00EE, 0x0E0E, 0x0EE0,
                                  0x000E, 0x0E00, 0x0088, 0x0808, 0x0880, 0x0444, 0x0AAA, 0x0ECA};
constexpr uint32_t ANIMATIONS[][2] = {{0x0001B6FE, FRAME_SINKING}, {0x0001B9CA, FRAME_HATCH}, {0x0001B9CE, FRAME_HATCH},
                                      {0x0001BBFA, FRAME_GUN},     {0x0001CE44, FRAME_LOOSE}, {0x0001B80C, 0}};
// The opening script: two block areas of plane B, the second one frame later.
constexpr uint32_t OPEN_AREA_1 = 0x038000, OPEN_AREA_2 = 0x038010;
constexpr uint16_t plane_b_cell(int column, int row) { return static_cast<uint16_t>(0xE000 + 128 * row + 2 * column); }

// ---- What the routines' rules predict ----------------------------------------------
// The body's flight, frame by frame from the frame after place_a, as the
// loop, rise, sink and hover rules describe it: each test on the position the
// previous frame reached, a leg's snap moved once more in the same frame.
struct Plan {
  int spawn;                // the controller creates the body; it builds its parts in the same pass
  int script_done;          // the opening script's state ends
  int place_a;              // after the 16-frame pause
  int legs[5];              // loop legs end (the fifth starts the hatch and ends the state)
  int rise_end, sink_end;   // the place states take the frame after each
  int hover_low;            // the hover reaches y 96 and starts the sinking part
  int hit;                  // the scripted player's blow on the sinking part
  int sinking_freed;        // its slot is freed (33rd frame from the blow)
  int hover_end;            // the first frame after that with a non-zero new y velocity
  std::vector<int> releases;  // the hatch's releases up to the hover's end
};

Plan predict() {
  Plan p{};
  // Controller: red target (3 frames with the fade's 2 busy frames), 4 plane
  // fills, 5 art sets already decoded (one frame each), the block buffers,
  // then the spawn.
  p.spawn = 3 + 4 + 5 + 1 + 1;
  // Build in the spawn frame; the script starts the next frame, the block
  // step ends it one frame later, the state sees that the frame after.
  p.script_done = p.spawn + 3;
  p.place_a = p.script_done + 16 + 1;
  int64_t x = -156 * 0x10000 + 0x8000, y = 416 * 0x10000 - 0x8000;  // after place_a's frame
  int64_t vx = 0x8000, vy = -0x8000;
  int f = p.place_a;
  struct Leg { bool on_y; bool down; int32_t bound; int32_t nvx, nvy; };
  const Leg legs[5] = {{true, true, 72, 0, 0x8000},
                       {true, false, 249, -0x8000, 0},
                       {false, true, 92, 0, -0x8000},
                       {true, true, 148, 0x8000, 0},
                       {false, false, 192, 0, 0}};
  for (int leg = 0; leg < 5; ++leg) {
    for (;;) {
      ++f;
      const int64_t v = legs[leg].on_y ? y : x;
      const int64_t b = int64_t(legs[leg].bound) << 16;
      if (legs[leg].down ? v <= b : v >= b) break;
      x += vx;
      y += vy;
    }
    p.legs[leg] = f;
    if (leg < 4) {
      (legs[leg].on_y ? y : x) = int64_t(legs[leg].bound) << 16;
      vx = legs[leg].nvx;
      vy = legs[leg].nvy;
    }
    x += vx;
    y += vy;
  }
  // place_b (138, 208) at -0.5 a frame; the rise ends at y <= 144.
  f += 1;
  y = (208 << 16) - 0x8000;
  for (;;) {
    ++f;
    if (y <= (144 << 16)) break;
    y -= 0x8000;
  }
  p.rise_end = f;
  f += 1;
  y = (112 << 16) + 0x8000;  // place_c at +0.5 a frame
  for (;;) {
    ++f;
    if (y >= (224 << 16)) break;
    y += 0x8000;
  }
  p.sink_end = f;
  f += 1;
  y = (56 << 16) + 0x4000;  // place_d at +0.25 a frame
  for (;;) {
    ++f;
    if (y >= (96 << 16)) break;
    y += 0x4000;
  }
  p.hover_low = f;
  // The sinking part: activated in that pass; the player strikes while it
  // sinks; it is freed in the 33rd frame counted from the blow.
  p.hit = p.hover_low + 20;
  p.sinking_freed = p.hit + 32;
  // The hover bobs toward y 92 by 1/64 px a frame per frame from rest at 96.
  y = 96 << 16;
  int64_t yv = 0;
  for (f = p.hover_low + 1;; ++f) {
    yv += y < (92 << 16) ? 0x400 : -0x400;
    if (yv != 0 && f > p.sinking_freed) break;
    y += yv;
  }
  p.hover_end = f;
  // The hatch, started at the loop's end, releases in its next frame and
  // every 65 frames after.
  for (int r = p.legs[4] + 1; r <= p.hover_end; r += 65) p.releases.push_back(r);
  return p;
}

class SetPieceRunTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    routines({
        {at::act_planebody_controller, act_planebody_controller},
        {at::act_planebody_flash_palette, act_planebody_flash_palette},
        {at::act_planebody_ctl_init, act_planebody_ctl_init},
        {at::act_planebody_ctl_target_red, act_planebody_ctl_target_red},
        {at::act_planebody_ctl_clear_planes, act_planebody_ctl_clear_planes},
        {at::act_planebody_ctl_load_art, act_planebody_ctl_load_art},
        {at::act_planebody_art_begin_a, act_planebody_art_begin_a},
        {at::act_planebody_art_begin_b, act_planebody_art_begin_b},
        {at::act_planebody_art_begin_c, act_planebody_art_begin_c},
        {at::act_planebody_art_begin_d, act_planebody_art_begin_d},
        {at::act_planebody_art_wait, act_planebody_art_wait},
        {at::act_planebody_art_ram_begin, act_planebody_art_ram_begin},
        {at::act_planebody_art_ram_wait, act_planebody_art_ram_wait},
        {at::act_planebody_ctl_load_blocks, act_planebody_ctl_load_blocks},
        {at::act_planebody_ctl_spawn, act_planebody_ctl_spawn},
        {at::act_planebody_ctl_target_white, act_planebody_ctl_target_white},
        {at::act_planebody_ctl_flash_table, act_planebody_ctl_flash_table},
        {at::act_planebody_ctl_script, act_planebody_ctl_script},
        {at::act_planebody_ctl_idle, act_planebody_ctl_idle},
        {at::actor_fill_15_words, actor_fill_15_words},
        {at::act_planebody_body, act_planebody_body},
        {at::act_planebody_wait16, act_planebody_wait16},
        {at::act_planebody_place_a, act_planebody_place_a},
        {at::act_planebody_loop_path, act_planebody_loop_path},
        {at::act_planebody_place_b, act_planebody_place_b},
        {at::act_planebody_rise_to_144, act_planebody_rise_to_144},
        {at::act_planebody_place_c, act_planebody_place_c},
        {at::act_planebody_sink_to_224, act_planebody_sink_to_224},
        {at::act_planebody_place_d, act_planebody_place_d},
        {at::act_planebody_hover, act_planebody_hover},
        {at::snd_request_0486, snd_request_0486},
        {at::act_planebody_build, act_planebody_build},
        {at::act_planebody_spawn_parts, act_planebody_spawn_parts},
        {at::act_planebody_part_follow, act_planebody_part_follow},
        {at::act_planebody_part_init, act_planebody_part_init},
        {at::act_planebody_part_track, act_planebody_part_track},
        {at::act_planebody_part_follow_s4, act_planebody_part_follow_s4},
        {at::act_planebody_part_follow_guarded, act_planebody_part_follow_guarded},
        {at::act_planebody_plane_b_part, act_planebody_plane_b_part},
        {at::actor_blockbuf_load_a, actor_blockbuf_load_a},
        {at::actor_blockbuf_load_b, actor_blockbuf_load_b},
        {at::act_planebody_block_script, act_planebody_block_script},
        {at::act_planebody_sinking_part, act_planebody_sinking_part},
        {at::act_planebody_hatch_part, act_planebody_hatch_part},
        {at::act_planebody_gun_part, act_planebody_gun_part},
        {at::act_planebody_gun_aim, act_planebody_gun_aim},
        {at::act_planebody_hidden_part, act_planebody_hidden_part},
        {at::act_planebody_burst_part, act_planebody_burst_part},
        {at::act_planebody_loose_part, act_planebody_loose_part},
        {at::act_planebody_inert_part, act_planebody_inert_part},
        {at::obj_hit_sound, obj_hit_sound},
        {at::obj_find_free_slot_down, obj_find_free_slot_down},
        {at::obj_find_free_general_slot, obj_find_free_general_slot},
        {at::obj_set_flash_phase, obj_set_flash_phase},
        {at::obj_spawn_debris312_at_origin, obj_spawn_debris312_at_origin},
        {at::obj_spawn_debris312, obj_spawn_debris312},
        {at::obj_spawn_debris_at_origin, obj_spawn_debris_at_origin},
        {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
        {at::obj_spawn_debris347_at_origin, obj_spawn_debris347_at_origin},
        {at::obj_spawn_debris347, obj_spawn_debris347},
        {at::obj_spawn_debris, obj_spawn_debris},
        {at::obj_place_debris, obj_place_debris},
        {at::obj_debris_return, obj_debris_return},
        {at::obj_find_free_slot_top, obj_find_free_slot_top},
        {at::obj_find_free_slot_low, obj_find_free_slot_low},
        {at::obj_find_free_slot_high, obj_find_free_slot_high},
        {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
        {at::obj_return_carry_set, obj_return_carry_set},
        {at::obj_return_carry_clear, obj_return_carry_clear},
        {at::obj_find_free_effect_slot_down, obj_find_free_effect_slot_down},
        {at::obj_find_free_slot_down_to, obj_find_free_slot_down_to},
        {at::obj_collect_free_slots, obj_collect_free_slots},
        {at::plane_anim_b_step, plane_anim_b_step},
        {at::plane_draw_blocks_ff8000, plane_draw_blocks_ff8000},
        {at::plane_draw_blocks, plane_draw_blocks},
        {at::plane_draw_blocks_body, plane_draw_blocks_body},
        {at::dma_queue_transfer, dma_queue_transfer},
        {at::cam_scroll_plane_a, cam_scroll_plane_a},
        {at::cam_scroll_plane_b, cam_scroll_plane_b},
    });
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS | SVC_RANDOM);
    services().random = {0x0005};  // the guns never draw a 1-in-32 shot here
    stub(at::util_scale_hit_points, [] {
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 3 / 4);
    });
    stub(at::obj_fire_at_player);
    // The owners' palette, plane and art services, finished at once.
    stub(at::pal_start_script, [] {
      if (ram16(ram::palette_scripts) == 0) ram_w16(ram::palette_scripts, 2);
      tr_a(1) = CLOBBER;
    });
    stub(at::pal_copy_16);
    stub(at::decomp_art_begin, [] { ram_w16(ram::art_queue + art_queue_state::pieces_left, 0xFFFF); });
    stub(at::decomp_art_step);
    stub(at::decomp_art_to_ram_step, [] { ram_w16(ram::art_queue + art_queue_state::pieces_left, 0xFFFF); });
    for (uint32_t a : {at::gfx_fill_plane_a_top, at::gfx_fill_plane_b_top, at::gfx_fill_plane_a_bottom,
                       at::gfx_fill_plane_b_bottom})
      stub(a);
    stub(IDLE_STATE);
    for (uint16_t t : STUB_TYPES) handler_stub(t, [t] {
      if (t == 312) ram_w16(tr_a(1) & 0xFFFFFF, 0);  // debris lives one frame here
    });
    image()
        .lng(rom::object_type_table + 4 * CTL_TYPE, at::act_planebody_controller)
        .lng(rom::object_type_table + 4 * BODY_TYPE, at::act_planebody_body)
        .lng(rom::object_type_table + 4 * SINKING_TYPE, at::act_planebody_sinking_part)
        .lng(rom::object_type_table + 4 * HATCH_TYPE, at::act_planebody_hatch_part)
        .lng(rom::object_type_table + 4 * PLANE_B_TYPE, at::act_planebody_plane_b_part)
        .lng(rom::object_type_table + 4 * LOOSE_TYPE, at::act_planebody_loose_part)
        .lng(rom::object_type_table + 4 * HIDDEN_TYPE, at::act_planebody_hidden_part)
        .lng(rom::object_type_table + 4 * BURST_TYPE, at::act_planebody_burst_part)
        .lng(rom::object_type_table + 4 * INERT_TYPE, at::act_planebody_inert_part)
        .lng(rom::object_type_table + 4 * GUN_TYPE, at::act_planebody_gun_part)
        .state_table(rom::PLANEBODY_CTL_STATES,
                     {at::act_planebody_ctl_init, at::act_planebody_ctl_target_red,
                      at::act_planebody_ctl_clear_planes, at::act_planebody_ctl_load_art,
                      at::act_planebody_ctl_load_blocks, at::act_planebody_ctl_spawn,
                      at::act_planebody_ctl_target_white, at::act_planebody_ctl_flash_table,
                      at::act_planebody_ctl_script, at::act_planebody_ctl_idle})
        .state_table(rom::PLANEBODY_ART_STEPS,
                     {at::act_planebody_art_begin_a, at::act_planebody_art_wait,
                      at::act_planebody_art_begin_b, at::act_planebody_art_wait,
                      at::act_planebody_art_begin_c, at::act_planebody_art_wait,
                      at::act_planebody_art_begin_d, at::act_planebody_art_wait,
                      at::act_planebody_art_ram_begin, at::act_planebody_art_ram_wait})
        .words(rom::HIT_POINT_FACTOR_TABLE, {0, 1, 2, 3})
        .word(rom::PLANEBODY_BLOCKS_A, 0x1234);
    for (size_t i = 0; i < std::size(BODY_STATES); ++i) image().lng(rom::PLANEBODY_BODY_STATES + 4 * i, BODY_STATES[i]);
    auto table = [this](uint32_t base, std::initializer_list<uint32_t> states) {
      uint32_t i = 0;
      for (uint32_t s : states) image().word(base + 2 * i++, (s - base) & 0xFFFF);
    };
    table(rom::PLANEBODY_SINK_STATES, {0x01B5C2, 0x01B5EC, 0x01B5EE, 0x01B600, 0x01B620, 0x01B646, 0x01B694,
                                       0x01B6B6, 0x01B6D2});
    table(rom::PLANEBODY_HATCH_STATES, {0x01B84E, 0x01B86E, 0x01B870, 0x01B8AE, 0x01B92C, 0x01B92E, 0x01B930,
                                        0x01B98C});
    table(rom::PLANEBODY_GUN_STATES, {0x01BB0A, 0x01BB28, 0x01BB48, 0x01BB62, 0x01BBC2, 0x01BBF2});
    // The spawn tables: seven parts, four guns, records in the entries.
    struct Small { int slot; uint16_t type; int16_t dx, dy; uint16_t w, h; };
    const Small small[7] = {{SINKING, SINKING_TYPE, SINK_DX, SINK_DY, 8, 8}, {HATCH, HATCH_TYPE, HATCH_DX, HATCH_DY, 8, 8},
                            {PLANE_B, PLANE_B_TYPE, 0, 0, 0, 0},             {LOOSE, LOOSE_TYPE, 0, 0, 0, 0},
                            {HIDDEN, HIDDEN_TYPE, 0, -16, 24, 8},            {BURST, BURST_TYPE, 0, 16, 16, 8},
                            {INERT, INERT_TYPE, 0, 0, 32, 16}};
    for (int i = 0; i < 7; ++i) {
      const uint32_t e = rom::PLANEBODY_PARTS + 14 * i;
      image().lng(e, slot::address(small[i].slot)).word(e + 4, small[i].type)
          .words(e + 6, {uint16_t(small[i].dx), uint16_t(small[i].dy), small[i].w, small[i].h});
    }
    for (int i = 0; i < 4; ++i) {
      const uint32_t e = rom::PLANEBODY_GUN_PARTS + 36 * i;
      image().lng(e, slot::address(GUN_FIRST + i)).word(e + 4, GUN_TYPE)
          .words(e + 6, {uint16_t(-24 + 16 * i), uint16_t(-24), 8, 8})
          .lng(e + 6 + 22, ram::blockbuf_a + i).lng(e + 6 + 26, ram::blockbuf_b + i);
    }
    for (int i = 0; i < 32; ++i) {
      image().word(rom::PLANEBODY_GUN_FRAMES_A + i * 2, FRAME_GUN);
    }
    // The opening script and its two areas: a strip of three blocks, then one.
    image().words(rom::PLANEBODY_OPEN_SCRIPT_A, {1}).lng(rom::PLANEBODY_OPEN_SCRIPT_A + 2, OPEN_AREA_1)
        .words(rom::PLANEBODY_OPEN_SCRIPT_A + 6, {0}).lng(rom::PLANEBODY_OPEN_SCRIPT_A + 8, OPEN_AREA_2);
    image().word(OPEN_AREA_1, plane_b_cell(4, 8)).bytes(OPEN_AREA_1 + 2, {3, 0, 1, 2, 1});
    image().word(OPEN_AREA_2, plane_b_cell(8, 12)).bytes(OPEN_AREA_2 + 2, {1, 0, 2});
    for (const auto& a : ANIMATIONS) image().words(a[0], {0, uint16_t(a[1])});
    mapping_frames({{{0, 0, 0x00, 1}},
                    {{-8, -8, 0x05, TILE_SINKING}},
                    {{-8, -8, 0x05, TILE_HATCH}},
                    {{-4, -4, 0x00, TILE_GUN}},
                    {{-8, -8, 0x05, TILE_LOOSE}}});
    install();

    for (int b = 1; b <= 2; ++b)
      for (int cell = 0; cell < 16; ++cell)
        ram_w16(ram::stage_block_defs + 32 * b + 2 * cell, TILE_BLOCK + (b == 2 ? 2 : (cell & 1)));
    for (int i = 0; i < 16; ++i) ram_w16(ram::palette_buffer + 2 * i, PALETTE[i]);
    ram_w32(ram::block_defs_ptr, 0xFF000000u | ram::stage_block_defs);  // the stage's blocks for set B
    ram_w16(ram::screen_origin, 0xFF80);
    ram_w16(ram::screen_origin + 4, 0xFF80);
    SlotBuilder(slot::PLAYER).pos(200, 60);
    SlotBuilder(CTL).type(CTL_TYPE);
    vdp_setup();
  }

  void frame(int f, const Plan& plan) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == plan.hit) slot_put(SINKING, obj::hp, 0xFFFF);  // the player's blow, applied
    call(at::obj_run_all);
    call(at::plane_anim_b_step);
    flush_dma();
    if (uint16_t w = ram16(ram::palette_scripts)) ram_w16(ram::palette_scripts, w - 1);
  }
  int count(uint32_t address) const {
    return static_cast<int>(std::count_if(calls().begin(), calls().end(),
                                          [address](const StubCall& c) { return c.address == address; }));
  }
  static int32_t px(int n, SlotField f) { return int16_t(slot_get(n, f) >> 16); }

  // ---- The VDP model ---------------------------------------------------------------
  VdpState vdp_{};
  void vdp_setup() {
    vdp_frame::start(&vdp_, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001});
    for (uint32_t t = 0; t < 4; ++t) {
      vdp_frame::outlined_tile(&vdp_, TILE_SINKING + t, 2, 8);
      vdp_frame::outlined_tile(&vdp_, TILE_HATCH + t, 9, 7);
      vdp_frame::outlined_tile(&vdp_, TILE_LOOSE + t, 11, 1);
    }
    vdp_frame::outlined_tile(&vdp_, TILE_GUN, 12, 1);
    vdp_frame::outlined_tile(&vdp_, TILE_BODY, 13, 14);
    vdp_frame::outlined_tile(&vdp_, TILE_BLOCK, 3, 4);
    vdp_frame::outlined_tile(&vdp_, TILE_BLOCK + 1, 5, 4);
    vdp_frame::outlined_tile(&vdp_, TILE_BLOCK + 2, 10, 4);
    // The body's picture in plane A: 12 x 6 cells around plane pixel (140, 144).
    for (int row = 0; row < 6; ++row) {
      vdp_frame::address(&vdp_, 0x4000, 0xC000 + 128 * (15 + row) + 2 * 12);
      for (int col = 0; col < 12; ++col) vdp_write_data(&vdp_, TILE_BODY);
    }
  }
  void flush_dma() {
    for (uint32_t e = ram::dma_queue; e < ram::dma_queue + ram::size::dma_queue; e += 12) {
      const uint16_t kind = ram16(e + dma_queue_entry::kind.offset);
      if (kind == 0) continue;
      vdp_write_control(&vdp_, kind == 1 ? 0x8F80 : 0x8F02);
      vdp_frame::address(&vdp_, 0x4000, ram16(e + dma_queue_entry::destination.offset + 2));
      const uint32_t source = ram32(e + dma_queue_entry::source.offset) & 0xFFFFFF;
      for (uint32_t i = 0; i < ram16(e + dma_queue_entry::length.offset); ++i) vdp_write_data(&vdp_, ram16(source + 2 * i));
      vdp_write_control(&vdp_, 0x8F02);
      for (uint32_t i = 0; i < 12; i += 2) ram_w16(e + i, 0);
    }
  }
  std::vector<uint32_t> render_png(const std::string& name, std::string* path) {
    VdpState* v = &vdp_;
    vdp_frame::address(v, 0x4000, 0xD800);
    for (uint32_t i = 0; i < 640; i += 2) {
      const uint16_t w = ram16(ram::sprite_table_buffer + i);
      vdp_write_data(v, i == 8 + 2 ? static_cast<uint16_t>((w & 0xFF00) | 10) : w);
    }
    vdp_frame::address(v, 0x4000, 0xFC00);
    vdp_write_data(v, ram16(ram::hscroll_table));
    vdp_write_data(v, ram16(ram::hscroll_table + 2));
    vdp_write_control(v, 0x4000);
    vdp_write_control(v, 0x0010);
    vdp_write_data(v, ram16(ram::vscroll_values));
    vdp_write_data(v, ram16(ram::vscroll_values + 2));
    vdp_frame::address(v, 0xC000, 0);
    for (uint32_t i = 0; i < 64; ++i) vdp_write_data(v, ram16(ram::palette_buffer + 2 * i));
    const vdp_frame::Picture picture = vdp_frame::draw(v);
    *path = vxm_test::shot_dir() + "/" + name;
    EXPECT_TRUE(vdp_frame::write_png(*path, picture));
    return picture.argb;
  }
};

TEST_F(SetPieceRunTest, ControllerBodyAndPartsThroughTheWholeSequence) {
  const Plan plan = predict();
  const int shot_frame = plan.rise_end - 1;
  std::vector<int> releases;
  std::vector<uint32_t> shot;
  std::string shot_path;
  int last_substate = -1;
  std::vector<int> legs_seen;
  int body_state_seen = -1;
  std::vector<std::pair<int, int>> state_frames;  // (frame, body state) at each change
  for (int f = 1; f <= plan.hover_end + 2; ++f) {
    int before = 0;
    for (int s = 2; s < 32; ++s) before += slot_get(s, obj::type) == 228 || slot_get(s, obj::type) == 230;
    frame(f, plan);
    SCOPED_TRACE(testing::Message() << "frame " << f);
    int after = 0;
    for (int s = 2; s < 32; ++s) after += slot_get(s, obj::type) == 228 || slot_get(s, obj::type) == 230;
    for (int n = before; n < after; ++n) releases.push_back(f);
    const int state = int(slot_get(BODY, obj::state));
    if (slot_get(BODY, obj::type) == BODY_TYPE && state != body_state_seen) {
      state_frames.push_back({f, state});
      body_state_seen = state;
    }
    const int sub = int(slot_get(BODY, obj::substate));
    if (state == 4 && sub != last_substate && last_substate >= 1) legs_seen.push_back(f);
    last_substate = state == 4 ? sub : -1;
    if (state == 5 && legs_seen.size() == 4) legs_seen.push_back(f);

    if (f == plan.spawn - 1) {
      EXPECT_EQ(slot_get(BODY, obj::type), 0u);
    }
    if (f == plan.spawn) {
      EXPECT_EQ(slot_get(BODY, obj::type), BODY_TYPE);
      EXPECT_EQ(slot_get(31, obj::type), COMPANION_TYPE);
      EXPECT_EQ(state, 1) << "built in its first frame";
      EXPECT_EQ(slot_get(BODY, obj::x), fx(176));
      EXPECT_EQ(slot_get(BODY, obj::y), fx(432));
      EXPECT_EQ(ram32(ram::camera_x), fx(140 - 176));
      EXPECT_EQ(ram32(ram::camera_y), fx(144 - 432));
      // The parts ran their first frame in the same pass.
      for (int s : {SINKING, HATCH, PLANE_B, LOOSE, HIDDEN, BURST, INERT}) EXPECT_EQ(slot_get(s, obj::state), 1u) << s;
      for (int i = 0; i < 4; ++i) EXPECT_EQ(slot_get(GUN_FIRST + i, obj::state), 1u);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(slot_get(15 + i, obj::type), 307u);
      EXPECT_EQ(px(SINKING, obj::x), 176 + SINK_DX);
      EXPECT_EQ(px(SINKING, obj::y), 432 + SINK_DY);
      EXPECT_EQ(ram32(ram::plane_b_x), fx(176 - 64));
      EXPECT_EQ(ram32(ram::plane_b_y), fx(64 - 432));
      EXPECT_EQ(ram32(ram::anim_a_script), 0x00003564u);
      EXPECT_EQ(ram16(ram::blockbuf_a), 0x1234u) << "the block buffers were loaded";
    }
    if (f == plan.spawn + 1) {
      EXPECT_EQ(ram32(ram::anim_b_script), rom::PLANEBODY_OPEN_SCRIPT_A + 6) << "its first area drawn";
    }
    if (f == plan.place_a) {
      EXPECT_EQ(slot_get(BODY, obj::x), 0xFF648000u) << "placed and moved in the same frame";
      EXPECT_EQ(slot_get(BODY, obj::y), 0x019F8000u);
    }
    if (f > plan.place_a && f < plan.legs[4]) {
      EXPECT_EQ(slot_get(BODY, obj::events) << 8 | slot_get(BODY, obj::flags), 0x00D0u) << "flying";
      EXPECT_EQ(slot_get(SINKING, obj::flags), 0x90u) << "hurts, not attackable before its activation";
      EXPECT_EQ(slot_get(GUN_FIRST, obj::flags), 0xD0u);
    }
    if (f == plan.legs[0]) {
      EXPECT_EQ(slot_get(BODY, obj::y), 0x00488000u) << "snapped to 72, moved once";
    }
    if (f == plan.legs[4]) {
      EXPECT_EQ(slot_get(HATCH, obj::state), 3u) << "started and active in the same pass";
      EXPECT_EQ(slot_get(BODY, obj::flags), 0u);
      EXPECT_EQ(slot_get(GUN_FIRST, obj::flags), 0u) << "between flights";
    }
    if (f == plan.sink_end - 1) {
      EXPECT_EQ(slot_get(BODY, obj::facing), 1u);
      EXPECT_EQ(px(SINKING, obj::x), px(BODY, obj::x) - SINK_DX) << "mirrored with the body";
      EXPECT_EQ(slot_get(HATCH, obj::facing), 0u) << "the hatch faces the other way";
    }
    if (f == plan.hover_low) {
      EXPECT_EQ(slot_get(BODY, obj::y), fx(96));
      EXPECT_EQ(slot_get(SINKING, obj::state), 3u) << "started in the same pass";
    }
    if (f == plan.hit) {
      EXPECT_EQ(slot_get(SINKING, obj::state), 8u);
    }
    if (f == plan.sinking_freed - 1) {
      EXPECT_EQ(slot_get(SINKING, obj::type), SINKING_TYPE);
    }
    if (f == plan.sinking_freed) {
      EXPECT_EQ(slot_get(SINKING, obj::type), 0u);
    }
    if (f == shot_frame) shot = render_png("set_piece_parts.png", &shot_path);
    // Every frame the controller takes the hit flash that slot 10 holds.
    EXPECT_EQ(ram16(slot::address(CTL) + 126), ram16(slot::address(PLANE_B) + 66));
  }
  const std::vector<std::pair<int, int>> expected_states = {
      {plan.spawn, 1},          {plan.script_done, 2},    {plan.place_a - 1, 3},   {plan.place_a, 4},
      {plan.legs[4], 5},        {plan.legs[4] + 1, 6},    {plan.rise_end, 7},      {plan.rise_end + 1, 8},
      {plan.sink_end, 9},       {plan.sink_end + 1, 10},  {plan.hover_end, 11}};
  EXPECT_EQ(state_frames, expected_states);
  EXPECT_EQ(legs_seen, std::vector<int>(plan.legs, plan.legs + 5));
  EXPECT_EQ(releases, plan.releases);
  const std::vector<uint16_t>& sounds = services().sounds;
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x043C), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0486), 4) << "loop, rise, sink and hover ends";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0022), 1) << "the sinking part's end";
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{SINKING_TYPE}));
  EXPECT_EQ(slot_get(CTL, obj::state), 9u) << "the controller idles";

  // The rendered frame (looked at), the body at (138, 144) a frame before
  // its rise ends: plane A's picture (cells 12-23 x 15-20) scrolled 2 px left
  // by camera_x = 140 - 138; plane B scrolled by the plane-B part to 74 right
  // and 80 down, showing the opening script's strip of three blocks (mostly
  // behind plane A: its lowest row and right column show) and the single
  // block below it; the sprites of the sinking part (left), the hatch
  // (right), the loose part (left of the body) and the four guns along the
  // top, over both planes.
  ASSERT_FALSE(shot.empty());
  auto at_px = [&shot](int x, int y) { return shot[static_cast<size_t>(y) * 320 + x]; };
  EXPECT_EQ(at_px(0, 0), argb(PALETTE[0])) << "the backdrop";
  EXPECT_EQ(at_px(96 + 3 - 2, 120 + 3), argb(PALETTE[13])) << "plane A: the body's first cell";
  EXPECT_EQ(at_px(96 + 95 - 2, 120 + 47), argb(PALETTE[14])) << "plane A: the body's last cell's rim";
  EXPECT_EQ(at_px(96 + 96 - 2, 130), argb(PALETTE[0])) << "right of the body: plane B is empty there";
  EXPECT_EQ(at_px(64 + 74 + 3, 96 + 80 + 3), argb(PALETTE[10])) << "plane B: the second area's block";
  EXPECT_EQ(at_px(32 + 74 + 3, 64 + 80 + 27), argb(PALETTE[3])) << "plane B: the strip below plane A";
  std::map<uint32_t, int> counts;
  for (uint32_t p : shot) counts[p]++;
  EXPECT_EQ(counts[argb(PALETTE[2])], 4 * 36) << "the sinking part: four tiles' fill";
  EXPECT_EQ(counts[argb(PALETTE[9])], 4 * 36) << "the hatch";
  EXPECT_EQ(counts[argb(PALETTE[11])], 4 * 36) << "the loose part, shown since its blink ended";
  EXPECT_EQ(counts[argb(PALETTE[12])], 4 * 36) << "four guns of one tile";
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t p : shot) hash = (hash ^ p) * 1099511628211ull;
  EXPECT_EQ(hash, 16869732917673786755ull) << "the picture's hash; the picture is " << shot_path;
}

}  // namespace VXM_TEST_FILE
}  // namespace
