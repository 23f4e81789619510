// Fixture of the twin-arm entity tests: every routine of the entity by
// address, the owners' object routines for freeing slots and the hit sound,
// recording stand-ins for the services and for the interpreted burst code,
// and the entity's ROM tables in the synthetic image.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game_routines.h"
#include "game/actors/actors9/twinarm_common.h"
#include "game/testing/game_kit.h"

namespace twin_test {

constexpr uint32_t slot_at(int n) { return slot::address(n); }

// Slots of the entity.
constexpr int TIP1 = 6, TOP1 = 10, BASE1 = 11, TIP2 = 12, TOP2 = 16, BASE2 = 17, ANCHOR = 18, BODY = 19;

// The burst code the destroyed sequence runs in the interpreter.
constexpr uint32_t BURST_EDGE = twin::BURST_EDGE, BURST_DRAW_A = twin::BURST_DRAW_A, BURST_DRAW_B = twin::BURST_DRAW_B;

// Where the state and substate tables lead, in the order the routines were
// written; the destroyed sequence's words are its inline substates.
inline const std::vector<DispatchEntry>& twin_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::twinarm_body_update, twinarm_body_update},
      {at::twinarm_phase_a, twinarm_phase_a},
      {at::twinarm_a_rise, twinarm_a_rise},
      {at::twinarm_a_open_arms, twinarm_a_open_arms},
      {at::twinarm_a_wait_open, twinarm_a_wait_open},
      {at::twinarm_a_arm_tips, twinarm_a_arm_tips},
      {at::twinarm_a_swing_close, twinarm_a_swing_close},
      {at::twinarm_a_brake, twinarm_a_brake},
      {at::twinarm_phase_b, twinarm_phase_b},
      {at::twinarm_b_start, twinarm_b_start},
      {at::twinarm_b_pose_step, twinarm_b_pose_step},
      {at::twinarm_b_end, twinarm_b_end},
      {at::twinarm_phase_c, twinarm_phase_c},
      {at::twinarm_c_start, twinarm_c_start},
      {at::twinarm_c_wait_arm1, twinarm_c_wait_arm1},
      {at::twinarm_c_spin_arm1, twinarm_c_spin_arm1},
      {at::twinarm_c_settle_start, twinarm_c_settle_start},
      {at::twinarm_c_settle_arm1, twinarm_c_settle_arm1},
      {at::twinarm_c_wait_arm2, twinarm_c_wait_arm2},
      {at::twinarm_c_spin_arm2, twinarm_c_spin_arm2},
      {at::twinarm_c_settle_arm2, twinarm_c_settle_arm2},
      {at::twinarm_phase_d, twinarm_phase_d},
      {at::twinarm_d_start, twinarm_d_start},
      {at::twinarm_d_windup1, twinarm_d_windup1},
      {at::twinarm_d_draw_tip1, twinarm_d_draw_tip1},
      {at::twinarm_d_draw_tip1_interior, twinarm_d_draw_tip1_interior},
      {at::twinarm_d_return_1, twinarm_d_return_1},
      {at::twinarm_d_fly_tip1, twinarm_d_fly_tip1},
      {at::twinarm_d_brake_tip1, twinarm_d_brake_tip1},
      {at::twinarm_d_stop_tip1, twinarm_d_stop_tip1},
      {at::twinarm_d_return_2, twinarm_d_return_2},
      {at::twinarm_d_rejoin_arm1, twinarm_d_rejoin_arm1},
      {at::twinarm_d_windup2, twinarm_d_windup2},
      {at::twinarm_d_return_3, twinarm_d_return_3},
      {at::twinarm_d_draw_tip2, twinarm_d_draw_tip2},
      {at::twinarm_d_fly_tip2, twinarm_d_fly_tip2},
      {at::twinarm_d_brake_tip2, twinarm_d_brake_tip2},
      {at::twinarm_d_rejoin_arm2, twinarm_d_rejoin_arm2},
      {at::twinarm_destroyed, twinarm_destroyed},
      {at::twinarm_clear_parts_loop, twinarm_clear_parts_loop},
      {at::twinarm_clear_parts_step, twinarm_clear_parts_step},
      {at::twinarm_return, twinarm_return},
      {at::twinarm_fling_arm, twinarm_fling_arm},
      {at::twinarm_ease_angles_both, twinarm_ease_angles_both},
      {at::twinarm_ease_bends_both, twinarm_ease_bends_both},
      {at::twinarm_update_pose, twinarm_update_pose},
      {at::twinarm_body_motion, twinarm_body_motion},
      {at::twinarm_spread_angles, twinarm_spread_angles},
      {at::twinarm_build_arm, twinarm_build_arm},
      {at::twinarm_ease_angle, twinarm_ease_angle},
      {at::twinarm_brake_angle, twinarm_brake_angle},
      {at::twinarm_ease_bend, twinarm_ease_bend},
      {at::twinarm_fill_between, twinarm_fill_between},
      {at::twinarm_fill_between_axes, twinarm_fill_between_axes},
      {at::twinarm_arm_tips_attackable, twinarm_arm_tips_attackable},
      {at::twinarm_parts_harmless, twinarm_parts_harmless},
      {at::obj_hit_sound_once, obj_hit_sound_once},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
  };
  return list;
}

// Body states 0-10: set-up, camera lock, settle, phase A entry, B, C, D, then
// phase A again, the destroyed sequence twice and the set-up (never reached).
constexpr uint32_t BODY_TABLE = rom::TWINARM_BODY_STATES;
constexpr uint32_t SET_UP = BODY_TABLE + 22, LOCK = BODY_TABLE + 376, SETTLE = BODY_TABLE + 422,
                   PHASE_A_ENTRY = BODY_TABLE + 508;
constexpr int STATE_PHASE_A = 3, STATE_B = 4, STATE_C = 5, STATE_D = 6, STATE_DESTROYED = 8;
constexpr int16_t SETUP_DX = 100, SETUP_DY = 40;
// Segment records: top 3w pixels, three middles w pixels, tip none (s1 32).
constexpr uint16_t SEGMENT_SHIFTS[10] = {16, 0, 14, 1, 14, 1, 14, 1, 32, 0};
// Bases: arm 1's 40 pixels right of the anchor, arm 2's 40 left, both 8
// below, bobbing 3w pixels.
constexpr int16_t BASE_DX = 40, BASE_DY = 8;
constexpr uint32_t DESTROYED_TABLE = rom::TWINARM_DESTROYED_STEPS;
constexpr uint32_t AFTER_BURST = 0x033300;  // where substate 5 leads (a stand-in)

inline int8_t test_wave(uint8_t i) {
  return static_cast<int8_t>(std::lround(127.0 * std::sin(i * 2.0 * M_PI / 256.0)));
}

class TwinArmTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    for (const DispatchEntry& e : twin_entries()) routines({e});
    image()
        .state_table(BODY_TABLE, {SET_UP, LOCK, SETTLE, PHASE_A_ENTRY, at::twinarm_phase_b, at::twinarm_phase_c,
                                  at::twinarm_phase_d, at::twinarm_phase_a, at::twinarm_destroyed,
                                  at::twinarm_destroyed, SET_UP})
        .state_table(rom::TWINARM_PHASE_A_STEPS,
                     {at::twinarm_a_rise, at::twinarm_a_open_arms, at::twinarm_a_wait_open, at::twinarm_a_arm_tips,
                      at::twinarm_a_swing_close, at::twinarm_a_brake})
        .state_table(rom::TWINARM_PHASE_B_STEPS,
                     {at::twinarm_b_start, at::twinarm_b_pose_step, at::twinarm_b_pose_step, at::twinarm_b_pose_step,
                      at::twinarm_b_pose_step, at::twinarm_b_pose_step, at::twinarm_b_end})
        // Phase C: eight steps, the last repeated to fill the twelve words.
        .state_table(rom::TWINARM_PHASE_C_STEPS,
                     {at::twinarm_c_start, at::twinarm_c_wait_arm1, at::twinarm_c_spin_arm1, at::twinarm_c_settle_start,
                      at::twinarm_c_settle_arm1, at::twinarm_c_wait_arm2, at::twinarm_c_spin_arm2,
                      at::twinarm_c_settle_arm2, at::twinarm_c_settle_arm2, at::twinarm_c_settle_arm2,
                      at::twinarm_c_settle_arm2, at::twinarm_c_settle_arm2})
        .state_table(rom::TWINARM_PHASE_D_STEPS,
                     {at::twinarm_d_start, at::twinarm_d_windup1, at::twinarm_d_draw_tip1, at::twinarm_d_fly_tip1,
                      at::twinarm_d_brake_tip1, at::twinarm_d_rejoin_arm1, at::twinarm_d_windup2,
                      at::twinarm_d_draw_tip2, at::twinarm_d_fly_tip2, at::twinarm_d_brake_tip2,
                      at::twinarm_d_rejoin_arm2})
        .state_table(DESTROYED_TABLE, {DESTROYED_TABLE + 14, DESTROYED_TABLE + 86, DESTROYED_TABLE + 178,
                                       DESTROYED_TABLE + 242, DESTROYED_TABLE + 296, AFTER_BURST, AFTER_BURST})
        .longs(rom::twinarm_base_table, {slot_at(ANCHOR) + obj::x, slot_at(BASE1) + obj::x})
        .words(rom::twinarm_base_table + 8, {BASE_DX, BASE_DY, 16, 0})
        .longs(rom::twinarm_base_table + 16, {slot_at(ANCHOR) + obj::x, slot_at(BASE2) + obj::x})
        .words(rom::twinarm_base_table + 24, {static_cast<uint16_t>(-BASE_DX), BASE_DY, 16, 0});
    for (int i = 0; i < 10; ++i) rom_w16(rom::TWINARM_SEGMENT_SCALE + 2 * i, SEGMENT_SHIFTS[i]);
    rom_w16(rom::twinarm_setup_table, static_cast<uint16_t>(SETUP_DX));
    rom_w16(rom::twinarm_setup_table + 2, static_cast<uint16_t>(SETUP_DY));
    for (int i = 0; i < 14; ++i) {
      const uint16_t word = i == TOP1 - TIP1 ? 16 : i == TOP2 - TIP1 ? 112 : static_cast<uint16_t>(0x100 + i);
      rom_w32(rom::twinarm_setup_table + 4 + 6 * i, 0x040000 + 16u * static_cast<uint32_t>(i));
      rom_w16(rom::twinarm_setup_table + 8 + 6 * i, word);
    }
    // Phase B poses: record i gives goals 10 (i + 1) + {1, 2, 3, 4}.
    for (int i = 0; i < 5; ++i)
      for (int k = 0; k < 4; ++k)
        rom_w16(rom::twinarm_pose_table + 8 * i + 2 * k, static_cast<uint16_t>(10 * (i + 1) + k + 1));
    stub(at::util_scale_hit_points, [] {  // doubles, as a harder difficulty would
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 2);
    });
    stub(at::pal_load_line);
    // The burst code leaves registers changed; only A1 is relied on.
    for (uint32_t a : {BURST_EDGE, BURST_DRAW_A, BURST_DRAW_B})
      stub(a, [] {
        for (int r = 0; r < 8; ++r) g_machine.cpu.d[r] = CLOBBER;
        g_machine.cpu.a[2] = g_machine.cpu.a[3] = CLOBBER;
      });
    stub(AFTER_BURST);
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS);
    services().wave = [](uint8_t i) { return static_cast<uint8_t>(test_wave(i)); };
    install();
  }

  static uint32_t field(int n, SlotField f) { return slot_at(n) + f.offset; }
  static int32_t get32(int n, SlotField f) { return static_cast<int32_t>(ram32(field(n, f))); }
  static int16_t get16(int n, SlotField f) { return static_cast<int16_t>(ram16(field(n, f))); }
  static void put32(int n, SlotField f, uint32_t v) { ram_w32(field(n, f), v); }
  static void put16(int n, SlotField f, uint32_t v) { ram_w16(field(n, f), v); }

  // A body as the set-up leaves it (no slot contents around it).
  void body(uint16_t state, uint16_t substate = 0, uint16_t timer = 0) {
    SlotBuilder(BODY).type(90).state(state).field(obj::substate, substate).field(obj::hp, 100)
        .field(twinarm::body_timer, timer).field(twinarm::sway_step, 4).field(twinarm::blink_mask, 16);
  }
  // Runs the body's handler as a JSR with A1 = the body.
  void frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      cpu().a[1] = slot_at(BODY);
      call(at::twinarm_body_update);
    }
  }
  // Runs one routine with A1 = the body.
  void run(uint32_t entry) {
    cpu().a[1] = slot_at(BODY);
    call(entry);
  }
  // Every segment sits on the slot it hangs from (the tips on their bases).
  static void no_segment_offsets() {
    for (int k = 0; k < 5; ++k) rom_w16(rom::TWINARM_SEGMENT_SCALE + 4 * k, 32);
  }
};

}  // namespace twin_test
