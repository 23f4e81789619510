// Two rows of hidden hazards (type 163) that follow a column-deformed
// stage: one hangs from plane A's column offsets, one from plane B's. The
// stage's deformation routine creates them once and places them again every
// frame; the same per-frame step sends the game to stage 6 while the player
// has no hit points left.
#include "attack_common.h"

namespace {

constexpr uint32_t HAZARD_FIRST = slot::address(5);   // $FFC280
constexpr uint32_t HAZARD_GAP_START = slot::address(27);  // $FFCD80: skips to $FFD100
constexpr uint32_t HAZARD_GAP_RESUME = slot::address(34);  // $FFD100
constexpr uint32_t HAZARD_GAP2_START = slot::address(42);  // $FFD500: skips to $FFD800
constexpr uint32_t HAZARD_GAP2_RESUME = slot::address(48);  // $FFD800
constexpr uint32_t HAZARD_COUNT = 34;
constexpr uint32_t ROW_LENGTH = 16;
constexpr uint16_t ROW_A_BASE_Y = 144;
constexpr uint16_t ROW_B_BASE_Y = 0xFD78;  // -648
constexpr uint16_t GAME_OVER_STAGE = 6;

// The hazards' slots in order: three runs of the table, A2 moved on by one.
void next_hazard_slot() {
  op_adda_w(Imm(slot::BYTES), 2);                   // +0 adda.w #128,a2
  op_cmpa_l(Imm(HAZARD_GAP_START), 2);              // +4 cmpa.l #$FFCD80,a2
  if (!br(CC_NE)) op_lea(AbsL(HAZARD_GAP_RESUME), 2);   // +10 bne.s +18 / +12 lea ($FFD100).l,a2
  op_cmpa_l(Imm(HAZARD_GAP2_START), 2);             // +18 cmpa.l #$FFD500,a2
  if (!br(CC_NE)) op_lea(AbsL(HAZARD_GAP2_RESUME), 2);  // +24 bne.s +32 / +26 lea ($FFD800).l,a2
}

}  // namespace

VXM_ROUTINE(0x0299AC, actor_scroll_hazard_setup_0299ac) {
  uint32_t state_routine = state_table_target(rom::SCROLL_HAZARD_STATE_TABLE);  // 0299AC-0299B2
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));                          // 0299B6 jmp $0299BA(pc,d0.w)
}

VXM_ROUTINE(0x0299BE, actor_scroll_hazard_host_0299be) {
  op_lea(AbsW(slot::address(attack::HAZARD_HOST_SLOT)), 2);  // 0299BE lea ($C200).w,a2
  op_move_l(Imm(0x00A20039), Dn(0));                          // 0299C2 move.l #$00A20039,d0
  op_move_l(Imm(0x03090001), Dn(1));                          // 0299C8 move.l #$03090001,d1
  TR_JSR_L(0x0299CE, at::obj_init_from_registers);            // 0299CE jsr obj_init_from_registers
  op_addq_w(1, Fld(2, obj::state));                           // 0299D4 addq.w #1,2(a2)
  op_cmpa_w(Imm(slot::address(attack::HAZARD_HOST_SLOT)), 1);  // 0299D8 cmpa.w #$C200,a1
  if (!br(CC_EQ)) {                                           // 0299DC beq.s $0299E4
    TR_JSR_L(0x0299DE, at::obj_clear_slot_a1);                // 0299DE jsr obj_clear_slot_a1
  }
  TR_TAIL(at::actor_create_scroll_hazards, 0);                // falls into actor_create_scroll_hazards
}

VXM_ROUTINE(0x0299E4, actor_create_scroll_hazards) {
  op_lea(AbsL(HAZARD_FIRST), 2);                              // 0299E4 lea ($FFC280).l,a2
  op_move_w(Imm(HAZARD_COUNT - 1), Dn(7));                    // 0299EA move.w #33,d7
  do {
    op_move_l(Imm(0x00A30039), Dn(0));                        // 0299EE move.l #$00A30039,d0
    op_move_l(Imm(0x030900D1), Dn(1));                        // 0299F4 move.l #$030900D1,d1
    TR_JSR_L(0x0299FA, at::obj_init_from_registers);          // 0299FA jsr obj_init_from_registers
    op_move_w(Imm(0x0FFF), Fld(2, obj::hp));                  // 029A00 move.w #$0FFF,64(a2)
    op_move_w(Imm(8), Fld(2, obj::box_w));                    // 029A06 move.w #8,54(a2)
    op_move_w(Imm(8), Fld(2, obj::box_h));                    // 029A0C move.w #8,56(a2)
    op_move_w(Imm(24), Fld(2, obj::contact_damage));          // 029A12 move.w #24,68(a2)
    next_hazard_slot();                                       // 029A18-029A32
  } while (op_dbf(7));                                        // 029A38 dbf d7,$0299EE
  TR_RTS();                                                   // 029A3C rts
}

VXM_ROUTINE(0x029A3E, actor_track_scroll_hazards) {
  op_cmpi_w(1, AbsW(ram::player_hp));                         // 029A3E cmpi.w #1,($C040).w
  if (!br(CC_PL)) op_move_w(Imm(GAME_OVER_STAGE), AbsW(ram::stage_id));  // 029A44 bpl.s $029A4C / 029A46 move.w #6,($FB12).w
  op_lea(AbsL(HAZARD_FIRST), 2);                              // 029A4C lea ($FFC280).l,a2
  op_lea(AbsW(ram::vscroll_values), 3);                       // 029A52 lea ($F600).w,a3
  op_move_w(Imm(ROW_A_BASE_Y), Dn(0));                        // 029A56 move.w #144,d0
  TR_BSR_W(0x029A5A, at::actor_place_row_by_vscroll);         // 029A5A bsr.w actor_place_row_by_vscroll
  op_lea(AbsW(ram::vscroll_values + 2), 3);                   // 029A5E lea ($F602).w,a3
  op_move_w(Imm(ROW_B_BASE_Y), Dn(0));                        // 029A62 move.w #$FD78,d0
  TR_BSR_W(0x029A66, at::actor_place_row_by_vscroll);         // 029A66 bsr.w actor_place_row_by_vscroll
  TR_RTS();                                                   // 029A6A rts
}

VXM_ROUTINE(0x029A6C, actor_place_row_by_vscroll) {
  op_move_w(AbsW(ram::camera_x), Dn(1));                      // 029A6C move.w ($B1D2).w,d1
  op_andi_w(0xFFF8, Dn(1));                                   // 029A70 andi.w #$FFF8,d1
  op_addi_w(16, Dn(1));                                       // 029A74 addi.w #16,d1
  op_moveq(ROW_LENGTH - 1, 4);                                // 029A78 moveq #15,d4
  do {
    op_move_w(Dn(1), Fld(2, obj::x));                         // 029A7A move.w d1,6(a2)
    op_move_w(Dn(0), Dn(3));                                  // 029A7E move.w d0,d3
    op_move_w(Ind(3), Dn(2));                                 // 029A80 move.w (a3),d2
    op_sub_w(Dn(2), Dn(3));                                   // 029A82 sub.w d2,d3
    op_move_w(Dn(3), Fld(2, obj::y));                         // 029A84 move.w d3,10(a2)
    op_addi_w(16, Dn(1));                                     // 029A88 addi.w #16,d1
    op_addq_l(4, An(3));                                      // 029A8C addq.l #4,a3
    next_hazard_slot();                                       // 029A8E-029AA8
  } while (op_dbf(4));                                        // 029AAE dbf d4,$029A7A
  TR_RTS();                                                   // 029AB2 rts
}

VXM_ROUTINE(0x029ABE, actor_return_029abe) {
  TR_RTS();  // 029ABE rts
}
