#include "step_fixture.h"

namespace steps {

// A function-local static, built on the first call and returned by reference. Each entry pairs a
// routine's address with its implementation.
const std::vector<DispatchEntry>& step_routine_entries() {
  static const std::vector<DispatchEntry> list = {{at::actor_dispatch_byte98, actor_dispatch_byte98},
      {at::actor_clear_work_2870, actor_clear_work_2870},
      {at::actor_load_step_commands, actor_load_step_commands},
      {at::actor_next_step_command, actor_next_step_command},
      {at::actor_arm_controller, actor_arm_controller},
      {at::actor_arm_step_base, actor_arm_step_base},
      {at::actor_arm_step_links, actor_arm_step_links},
      {at::actor_arm_step_end, actor_arm_step_end},
      {at::actor_rod_drive_c280, actor_rod_drive_c280},
      {at::actor_rod_drive_c780, actor_rod_drive_c780},
      {at::actor_rod_drive_d500, actor_rod_drive_d500},
      {at::actor_rod_pieces, actor_rod_pieces},
      {at::actor_rod_tip, actor_rod_tip},
      {at::actor_clear_eight_slots, actor_clear_eight_slots},
      {at::actor_group_reset, actor_group_reset},
      {at::actor_group_state_a, actor_group_state_a},
      {at::actor_group_state_b, actor_group_state_b},
      {at::actor_build_rod_d500, actor_build_rod_d500},
      {at::actor_step_add_phase0, actor_step_add_phase0},
      {at::actor_step_add_phase, actor_step_add_phase},
      {at::actor_step_pick_step, actor_step_pick_step},
      {at::actor_step_frame_from_table, actor_step_frame_from_table},
      {at::actor_step_mirror_from_table, actor_step_mirror_from_table},
      {at::actor_step_advance, actor_step_advance},
      {at::actor_step_advance_0268fc, actor_step_advance_0268fc},
      {at::actor_step_advance_phase0, actor_step_advance_phase0},
      {at::actor_step_pick_and_advance, actor_step_pick_and_advance},
      {at::actor_step_copy_counter, actor_step_copy_counter},
      {at::actor_step_log_record, actor_step_log_record},
      {at::actor_step_log_fetch, actor_step_log_fetch},
      {at::actor_step_log_fetch_delayed, actor_step_log_fetch_delayed},
      {at::actor_step_log_fetch_last, actor_step_log_fetch_last},
      {at::actor_step_log_replay, actor_step_log_replay},
      {at::actor_step_log_replay_delayed, actor_step_log_replay_delayed},
      {at::actor_step_log_replay_last, actor_step_log_replay_last},
      {at::actor_step_log_follow_last, actor_step_log_follow_last},
      {at::actor_step_log_follow_delayed, actor_step_log_follow_delayed},
      {at::actor_step_lead_pick, actor_step_lead_pick},
      {at::actor_step_lead, actor_step_lead},
      {at::actor_step_handoff_low, actor_step_handoff_low},
      {at::actor_step_handoff_high, actor_step_handoff_high},
      {at::actor_step_hold_window_80, actor_step_hold_window_80},
      {at::actor_step_release_80, actor_step_release_80},
      {at::actor_step_hold_window_f8, actor_step_hold_window_f8},
      {at::actor_step_release_f8, actor_step_release_f8},
      {at::actor_step_hold_after_80, actor_step_hold_after_80},
      {at::actor_step_hold_after_f8, actor_step_hold_after_f8},
      {at::actor_step_chain_80, actor_step_chain_80},
      {at::actor_step_chain_f8, actor_step_chain_f8},
      {at::actor_step_handoff_low_advance, actor_step_handoff_low_advance},
      {at::actor_step_handoff_low_advance_phase0, actor_step_handoff_low_advance_phase0},
      {at::actor_step_handoff_high_advance, actor_step_handoff_high_advance},
      {at::actor_step_handoff_high_advance_phase0, actor_step_handoff_high_advance_phase0},
      {at::actor_step_hold_80_lead, actor_step_hold_80_lead},
      {at::actor_step_hold_f8_lead, actor_step_hold_f8_lead},
      {at::actor_step_chain_80_replay, actor_step_chain_80_replay},
      {at::actor_step_chain_f8_replay, actor_step_chain_f8_replay},
      {at::actor_step_chain_80_follow, actor_step_chain_80_follow},
      {at::actor_step_chain_f8_follow, actor_step_chain_f8_follow}};
  return list;
}

void StepTest::SetUp() {
  GameTest::SetUp();
  for (const DispatchEntry& e : step_routine_entries()) routines({e});
  // Shared by both recording step routines. It stores the low 24 bits of A1 (the step object) and
  // A2 (its parent); tests tell the two stubs apart through call_addresses().
  auto record = [this] { steps_seen.push_back({low24(cpu().a[1]), low24(cpu().a[2])}); };
  stub(STEP_STUB, record);
  stub(STEP_STUB_B, record);
  // The arm placement keeps A1 and A2 (another subsystem's contract).
  stub(at::actor_place_on_arm_shifted);
  stub(at::actor_place_on_arm, [this] {
    if (on_place) on_place();
  });
  // obj_init_from_registers: clears the slot at A2 and fills type, frame,
  // flags word, x, y and timer from D0-D3 as the owner's contract gives.
  stub(at::obj_init_from_registers, [this] {
    // slot_of removes 0xFFC000 from A2's low 24 bits and divides by 0x80; for example, 0xFFCA00
    // gives 0xA00 / 0x80 = slot 20.
    const int s = slot_of(cpu().a[2]);
    // Zeroes all 128 bytes of the slot as 32 long words before any field is written.
    for (int i = 0; i < 128; i += 4) ram_w32(slot::address(s) + i, 0);
    // D0's high word gives the type and its low word the frame.
    slot_put(s, obj::type, cpu().d[0] >> 16);
    slot_put(s, obj::frame, cpu().d[0] & 0xFFFF);
    ram_w16(slot::address(s) + 38, cpu().d[1] & 0xFFFF);
    // Bits 20 and 21 of D1 each gate one position write, from D2 and D3 respectively. A position
    // whose bit is clear stays zero from the clear above.
    if (cpu().d[1] & 0x100000) ram_w16(slot::address(s) + 6, cpu().d[2] & 0xFFFF);
    if (cpu().d[1] & 0x200000) ram_w16(slot::address(s) + 10, cpu().d[3] & 0xFFFF);
    // The top byte of D1 becomes the timer.
    slot_put(s, obj::timer, cpu().d[1] >> 24);
  });
  stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS);
  auto& img = image();
  // Example values: FRAME_LIST byte 5 is 0x15, and byte 0xF5 wraps to (0x10 + 0xF5) & 0xFF = 0x05.
  // MIRROR_LIST byte 6 is 6 & 3 = 2.
  for (int i = 0; i < 256; ++i) {
    img.byte(FRAME_LIST + i, (0x10 + i) & 0xFF).byte(ZERO_FRAMES + i, 0);
    img.byte(MIRROR_LIST + i, i & 3).byte(MIRROR_FOUR + i, 4);
  }
  // Each table holds long pointers; entry 0 points at the varying list and entry 1 at the constant
  // one.
  img.longs(rom::STEP_FRAME_TABLE, {FRAME_LIST, ZERO_FRAMES});
  img.longs(rom::STEP_MIRROR_TABLE, {MIRROR_LIST, MIRROR_FOUR});
  install();
  // Rows ROW_STUB (0) and ROW_STUB_B (1) lead to the two recording step routines.
  step_row(ROW_STUB, STEP_STUB);
  step_row(ROW_STUB_B, STEP_STUB_B);
}

void StepTest::step_row(uint8_t row, uint32_t target) {
  // Each row is a 16-bit offset from the table start, two bytes per row. Masking keeps only the
  // low word, so a target below the table is stored as a two's-complement negative offset.
  rom_w16(rom::STEP_ROUTINE_TABLE + 2 * row, (target - rom::STEP_ROUTINE_TABLE) & 0xFFFF);
}

}  // namespace steps
