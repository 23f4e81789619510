// Set-up routines for groups of slots: freeing eight slots, resetting a group
// through its state tables, and building and starting the rod of seven
// type-73 objects at $FFD500.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t GROUP_SIDE = ram::colwave_phase_a;      // word $FF2802
constexpr uint32_t GROUP_WORK_A = ram::power_on_timer;     // long $FF2800
constexpr uint32_t GROUP_WORK_B = ram::set_piece_clock;    // long $FF2804
constexpr uint32_t STATE_TABLE_A = 0x026136;
constexpr uint32_t STATE_TABLE_B = 0x02614A;
constexpr uint32_t BUILD_TABLE = 0x02615E;
constexpr uint32_t BUILD = 0x0261CA, START = 0x0262C6;
constexpr uint32_t ROD_TIP = ram::rod_tip_slot;
constexpr uint32_t ROD_PIECE = ram::rod_second_slot;
constexpr uint32_t ROD_FRAME_SETUP = 0x0261F8, ROD_TIP_SETUP = 0x02620A;  // cartridge code
constexpr uint32_t ROD_PIECE_SETUP = 0x026306;                           // cartridge code
constexpr uint16_t ROD_OBJECTS = 6;                        // seven
constexpr uint32_t ROD_TYPE_FRAME = 0x0049012D;            // type 73, frame 301
constexpr uint32_t ROD_INIT_BITS = 0x0B300000;             // x and y given, timer 11
constexpr uint16_t ROD_X = 880, ROD_Y = 656;


// The state tables' targets are routines of their own, reached by address.
void jump_by_state(uint32_t table) {
  op_move_w(Fld(1, obj::state), Dn(0));                    // +00 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                  // +04 add.w d0,d0
  table_jump(table, {});                                   // +06 move.w/jmp table(pc,d0.w)
}

}  // namespace

// The slot at A1 and the seven after it end up free.
VXM_ROUTINE(0x0260F0, actor_clear_eight_slots) {
  op_clr_w(AbsL(GROUP_SIDE));                              // 0260F0 clr.w ($FF2802).l
  op_move_w(Imm(7), Dn(0));                                // 0260F6 move.w #7,d0
  do {
    TR_JSR_L(0x0260FA, at::obj_clear_slot_a1);             // 0260FA jsr obj_clear_slot_a1
    op_lea(Disp(1, 0x80), 1);                              // 026100 lea 128(a1),a1
  } while (op_dbf(0));                                     // 026104 dbf d0,$0260FA
  TR_RTS();                                                // 026108 rts
}

VXM_ROUTINE(0x02610A, actor_group_reset) {
  op_clr_l(AbsL(GROUP_WORK_A));                            // 02610A clr.l ($FF2800).l
  op_clr_l(AbsL(GROUP_WORK_B));                            // 026110 clr.l ($FF2804).l
  TR_JSR_L(0x026116, at::obj_clear_slot_a1);               // 026116 jsr obj_clear_slot_a1
  TR_BSR_W(0x02611C, at::actor_group_state_a);             // 02611C bsr.w actor_group_state_a
  TR_BSR_W(0x026120, at::actor_group_state_b);             // 026120 bsr.w actor_group_state_b
  TR_BRA(at::actor_build_rod_d500);                        // 026124 bra.w actor_build_rod_d500
}

VXM_ROUTINE(0x026128, actor_group_state_a) { jump_by_state(STATE_TABLE_A); }
VXM_ROUTINE(0x02613C, actor_group_state_b) { jump_by_state(STATE_TABLE_B); }

VXM_ROUTINE(0x026150, actor_build_rod_d500) {
  op_move_w(Fld(1, obj::state), Dn(0));                    // 026150 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                  // 026154 add.w d0,d0
  switch (table_jump(BUILD_TABLE, {BUILD, START})) {       // 026156 move.w/jmp $02615E(pc,d0.w)
    case BUILD:
      op_lea(AbsW(ram::dasher_tail_slots), 2);             // 0261CA lea ($FFD400).w,a2
      op_move_l(Imm(0x00A80024), Dn(0));                   // 0261CE move.l #$00A80024,d0
      TR_BSR_S(0x0261D4, ROD_FRAME_SETUP);                 // 0261D4 bsr.s $0261F8
      op_lea(AbsW(ROD_TIP), 2);                            // 0261D6 lea ($FFD480).w,a2
      TR_BSR_S(0x0261DA, ROD_TIP_SETUP);                   // 0261DA bsr.s $02620A
      // The local routines leave no room here: the rod's objects are made
      // after the build table.
      bra();                                               // 0261DC bra.w $026162
      op_lea(AbsW(ram::surface_row_slots), 2);             // 026162 lea ($FFD500).w,a2
      op_moveq(ROD_OBJECTS, 7);                            // 026166 moveq #6,d7
      op_move_w(Imm(ROD_X), Dn(2));                        // 026168 move.w #880,d2
      op_move_w(Imm(ROD_Y), Dn(3));                        // 02616C move.w #656,d3
      do {
        op_move_l(Imm(ROD_TYPE_FRAME), Dn(0));             // 026170 move.l #$0049012D,d0
        op_move_l(Imm(ROD_INIT_BITS), Dn(1));              // 026176 move.l #$0B300000,d1
        TR_JSR_L(0x02617C, at::obj_init_from_registers);   // 02617C jsr obj_init_from_registers
        op_lea(Disp(2, 0x80), 2);                          // 026182 lea 128(a2),a2
      } while (op_dbf(7));                                 // 026186 dbf d7,$026170
      TR_RTS();                                            // 02618A rts
    case START:
      op_move_b(Imm(26), AbsW(ram::surface_row_slots + obj::step_routine.offset));  // 0262C6 move.b #26,($FFD562).w
      op_clr_b(AbsW(ram::surface_row_slots + obj::counter.offset));  // 0262CC clr.b ($FFD560).w
      op_move_b(Imm(40), AbsW(ram::surface_row_slots + obj::step_delay.offset));  // 0262D0 move.b #40,($FFD563).w
      op_move_w(Imm(4), AbsW(ram::surface_row_slots + obj::substate.offset));  // 0262D6 move.w #4,($FFD504).w
      op_move_b(Imm(24), AbsW(ROD_TIP + obj::step_routine.offset));  // 0262DC move.b #24,($FFD4E2).w
      op_lea(AbsW(ROD_PIECE), 2);                          // 0262E2 lea ($FFD580).w,a2
      op_moveq(21, 1);                                     // 0262E6 moveq #21,d1
      op_moveq(5, 0);                                      // 0262E8 moveq #5,d0
      TR_BSR_S(0x0262EA, ROD_PIECE_SETUP);                 // 0262EA bsr.s $026306
      op_addq_w(1, Fld(1, obj::state));                    // 0262EC addq.w #1,2(a1)
      TR_RTS();                                            // 0262F0 rts
    default:
      return;
  }
}
