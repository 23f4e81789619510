// Fixture of the segmented set piece tests: the controller's routines by
// address, recording stand-ins for the interpreted subroutines and the
// services, the state table and a camera placed well inside the world.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

// Fixture for the segmented set piece tests. SetUp registers the state tables, the routines and
// the stubs, then places the camera. controller() seeds the controller slot and the ring. frame()
// runs the controller's handler for the requested number of frames.
class SegmentedTest : public GameTest {
 protected:
  static constexpr int CONTROLLER = 8;  // $FFC400
  static constexpr int HEAD = 9;        // $FFC480
  // TAIL is HEAD + 11, so part(11) and slot_at(TAIL) address the same slot.
  static constexpr int TAIL = 20;       // segment 11, $FFCA00
  static constexpr int FIRST_COMPANION = 48;
  static constexpr uint32_t PREPARE_PARTS = 0x0339A4;
  static constexpr uint32_t HEAD_STEER = 0x034430;
  static constexpr uint32_t PLACE_PARTS = 0x034320;
  static constexpr uint32_t PLACE_HEAD = 0x03446E;
  static constexpr uint32_t TOGGLE_LAYER = 0x0343B2;
  static constexpr uint32_t LAYER_EFFECT = 0x03439C;
  static constexpr uint32_t PLAYER_PROBE = 0x03440A;
  static constexpr uint32_t LAST_FRAME_EFFECT = 0x03438A;
  static constexpr uint32_t BURST_FRAME = 0x0344A8;
  static constexpr uint32_t RING = ram::chain_position_ring;
  static constexpr uint32_t START_DX = 0x00081234;  // the start point's offsets in the image
  static constexpr uint32_t START_DY = 0x0004C000;
  // Given in pixels; SetUp stores both through fx() into camera_x and camera_y.
  static constexpr int32_t CAM_X = 4800, CAM_Y = 600;

  static uint32_t slot_at(int n) { return slot::address(n); }
  // part(k) is simply slot HEAD + k, so the body parts sit in consecutive slots after the head.
  static uint32_t part(int k) { return slot_at(HEAD + k); }  // 0 = head, k = segment k
  static uint32_t companion(int i) { return slot_at(FIRST_COMPANION + i); }
  // Each ring entry is 16 bytes: x long at +0, y long at +4 and a flag byte at +8. For example,
  // entry(2) is RING + 32.
  static uint32_t entry(int i) { return RING + 16u * static_cast<uint32_t>(i); }

  void SetUp() override {
    GameTest::SetUp();
    // States 0-4 lead to the opening; 5-7 and 9-11 to an address no test reaches.
    image()
        .state_table(rom::SEGMENTED_STATE_TABLE,
                     {at::segmented_init, at::segmented_start_camera_pan, at::segmented_close_arena,
                      at::segmented_count_down, at::segmented_sink, at::segmented_rise_pattern,
                      at::segmented_drop_pattern, at::segmented_arc_pattern, at::segmented_destroyed,
                      at::segmented_destroyed, at::segmented_destroyed, at::segmented_destroyed})
        .state_table(rom::SEGMENTED_RISE_TABLE, {at::segmented_rise_enter, at::segmented_rise_weave,
                                                 at::segmented_rise_exit, at::segmented_rise_clear})
        .state_table(rom::SEGMENTED_DROP_TABLE,
                     {at::segmented_drop_enter, at::segmented_drop_fall, at::segmented_drop_hover,
                      at::segmented_drop_chase, at::segmented_drop_wait, at::segmented_drop_settle,
                      at::segmented_drop_clear})
        .state_table(rom::SEGMENTED_ARC_TABLE, {at::segmented_arc_enter, at::segmented_arc_climb,
                                                at::segmented_arc_dive, at::segmented_arc_clear})
        .longs(rom::SEGMENTED_START_OFFSETS, {START_DX, START_DY});
    // Maps each routine address to its C++ routine, so a dispatch through the state tables above
    // lands on these functions.
    routines({{at::actor_segmented_setpiece, actor_segmented_setpiece},
              {at::segmented_init, segmented_init},
              {at::segmented_start_camera_pan, segmented_start_camera_pan},
              {at::segmented_close_arena, segmented_close_arena},
              {at::segmented_count_down, segmented_count_down},
              {at::segmented_sink, segmented_sink},
              {at::segmented_rise_pattern, segmented_rise_pattern},
              {at::segmented_rise_enter, segmented_rise_enter},
              {at::segmented_rise_weave, segmented_rise_weave},
              {at::segmented_rise_exit, segmented_rise_exit},
              {at::segmented_rise_clear, segmented_rise_clear},
              {at::segmented_drop_pattern, segmented_drop_pattern},
              {at::segmented_drop_enter, segmented_drop_enter},
              {at::segmented_drop_fall, segmented_drop_fall},
              {at::segmented_drop_hover, segmented_drop_hover},
              {at::segmented_drop_chase, segmented_drop_chase},
              {at::segmented_drop_wait, segmented_drop_wait},
              {at::segmented_drop_settle, segmented_drop_settle},
              {at::segmented_drop_clear, segmented_drop_clear},
              {at::segmented_arc_pattern, segmented_arc_pattern},
              {at::segmented_arc_enter, segmented_arc_enter},
              {at::segmented_arc_climb, segmented_arc_climb},
              {at::segmented_arc_dive, segmented_arc_dive},
              {at::segmented_arc_clear, segmented_arc_clear},
              {at::segmented_destroyed, segmented_destroyed},
              {at::segmented_destroyed_return, segmented_destroyed_return},
              {at::segmented_flag_scan, segmented_flag_scan},
              {at::segmented_flag_effect, segmented_flag_effect},
              {at::segmented_flag_scan_next, segmented_flag_scan_next},
              {at::segmented_return, segmented_return}});
    // Stubs without a body do nothing except record the call, which the tests read back through
    // calls_at and call_addresses.
    for (uint32_t a : {PREPARE_PARTS, HEAD_STEER, PLACE_PARTS, at::obj_hit_sound_once,
                       at::plane_anim_a_stop, at::raster_off, at::actor_delete_group_d500})
      stub(a);
    // Zeroes 40 words starting at A1, so a freed slot reads back as 80 zero bytes.
    stub(at::obj_delete, [] {  // the running slot's first 80 bytes cleared
      for (uint32_t i = 0; i < 80; i += 2) ram_w16(g_machine.cpu.a[1] + i, 0);
    });
    // The layer toggle and the player probe answer carry from the queues
    // (set while empty); the head placer answers D1.w.
    stub(TOGGLE_LAYER, [this] { carry_from(toggle_carry); });
    stub(PLAYER_PROBE, [this] { carry_from(probe_carry); });
    // Only D1's low word is replaced and the high word is kept. For example, place_head_d1 = -45
    // leaves D1.w = $FFD3.
    stub(PLACE_HEAD, [this] { g_machine.cpu.d[1] = (g_machine.cpu.d[1] & 0xFFFF0000u) | place_head_d1; });
    stub(LAYER_EFFECT);
    // Writes the word 85 at A2, the record address the caller passed.
    stub(at::obj_spawn_effect_from_record, [] { ram_w16(g_machine.cpu.a[2], 85); });
    // The bursts' maths: a fixed direction, and a velocity that shows the
    // direction's low six bits in D4 and the speed, negated, in D5.
    stub(at::math_direction, [] { tr_set_w(g_machine.cpu.d[4], 10); });
    stub(at::math_velocity_from_direction, [] {
      // With the direction 10, D4 becomes (10 & 63) << 8 = $0A00.
      g_machine.cpu.d[4] = (g_machine.cpu.d[4] & 63) << 8;
      // Negates D5's low word as a 32-bit value, so a speed of $0100 comes back as $FFFFFF00.
      g_machine.cpu.d[5] = 0u - (g_machine.cpu.d[5] & 0xFFFF);
    });
    for (uint32_t a : {LAST_FRAME_EFFECT, BURST_FRAME}) stub(a);
    // Only these services are replaced; the tests read the requested sounds from
    // services().sounds.
    stand_in_services(SVC_SOUND | SVC_FREE_SLOTS | SVC_POINTS);
    install();
    ram_w32(ram::camera_x, fx(CAM_X));
    ram_w32(ram::camera_y, fx(CAM_Y));
  }

  // The controller as the set-up leaves it, with no drift; the ring filled
  // with (x, y) = (1000, 500), flags 0.
  void controller(uint16_t state) {
    // Keeps hp at 160 and targets at (1000, 500), so a test can change single fields afterwards
    // with SlotBuilder::keep.
    SlotBuilder(CONTROLLER).type(91).state(state).field(obj::hp, 160)
        .field(segmented::ring_ptr, 0xFFFF4000u).field(segmented::target_x, fx(1000)).field(segmented::target_y, fx(500));
    // 112 entries of 16 bytes cover $700 bytes, the same span the set-up test checks ends at RING
    // + $700. Bytes 9-15 of each entry are not written.
    for (int i = 0; i < 112; ++i) {
      ram_w32(entry(i), fx(1000));
      ram_w32(entry(i) + 4, fx(500));
      ram_w8(entry(i) + 8, 0);
    }
  }
  // Each probe stub pops one answer per call. Tests load them with a single value, such as
  // toggle_carry = {false}.
  std::deque<bool> toggle_carry, probe_carry;
  // The head placer hands this back in D1.w; it starts at 0 and is reset for each test.
  uint16_t place_head_d1 = 0;
  static void carry_from(std::deque<bool>& q) {
    // An empty queue answers carry set, so extra calls beyond the queued answers all succeed.
    bool c = true;
    if (!q.empty()) {
      c = q.front();
      q.pop_front();
    }
    // C and X are set or cleared together, and the other status bits are kept.
    g_machine.cpu.sr = static_cast<uint16_t>((g_machine.cpu.sr & ~(SR_C | SR_X)) | (c ? SR_C | SR_X : 0));
  }
  // Runs the handler with the controller's slot as the running object for the given number of
  // frames, returning the run's outcome.
  HandlerRun frame(int frames = 1) { return run_handler(at::actor_segmented_setpiece, CONTROLLER, frames); }
};
