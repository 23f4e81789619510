// Three small hazards: a hurting box that flashes with the object in slot
// 4, a piece that shows one of 16 rotation frames until it is thrown and
// tumbles away, and a puff that rises faster and faster for 34 frames.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t FLIGHT_FRAMES = 180;
constexpr uint16_t PUFF_FRAMES = 33;
constexpr uint32_t LINKED_PALETTE = ram::set_piece_slot_4 + obj::palette_override.offset;

// The tumbling piece's flight from $019EAC: spin, run the horizontal speed
// down, fall, and free itself after 180 frames.
void tumble() {
  op_addq_w(1, Fld(1, obj::timer));                                // 019EAC addq.w #1,80(a1)
  op_cmpi_w(FLIGHT_FRAMES, Fld(1, obj::timer));                    // 019EB0 cmpi.w #180,80(a1)
  if (!br(CC_LT)) TR_JMP_L(at::obj_clear_slot_a1);                 // 019EB6 blt.s $019EBE / 019EB8 jmp obj_clear_slot_a1
  op_addq_w(8, Fld(1, obj::angle));                                // 019EBE addq.w #8,82(a1)
  TR_JSR_L(0x019EC2, at::act_tumbling_piece_frame);                // 019EC2 jsr act_tumbling_piece_frame
  op_subi_l(0x00006000, Fld(1, obj::x_vel));                       // 019EC8 subi.l #$6000,14(a1)
  op_addi_l(0x00001800, Fld(1, obj::y_vel));                       // 019ED0 addi.l #$1800,18(a1)
  TR_RTS();                                                        // 019ED8 rts
}

}  // namespace

VXM_ROUTINE(0x019DF6, act_palette_linked_hazard) {
  op_tst_w(Fld(1, obj::state));                                    // 019DF6 tst.w 2(a1)
  if (!br(CC_NE)) {                                                // 019DFA bne.w $019E16
    op_move_w(Imm(0x0010), Fld(1, obj::events));                   // 019DFE move.w #$0010,38(a1)
    op_move_l(Imm(0x00200030), Fld(1, obj::box_w));                // 019E04 move.l #$00200030,54(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                   // 019E0C move.b #$FF,24(a1)
    op_addq_w(1, Fld(1, obj::state));                              // 019E12 addq.w #1,2(a1)
  }
  op_move_b(AbsW(LINKED_PALETTE), Fld(1, obj::palette_override));  // 019E16 move.b ($C219).w,25(a1)
  TR_RTS();                                                        // 019E1C rts
}

VXM_ROUTINE(0x019E1E, act_tumbling_piece) {
  op_move_w(Fld(1, obj::state), Dn(0));                            // 019E1E move.w 2(a1),d0
  if (!br(CC_EQ)) {                                                // 019E22 beq.s $019E32
    op_subq_w(1, Dn(0));                                           // 019E24 subq.w #1,d0
    if (br(CC_EQ)) TR_BRA(at::act_tumbling_piece_frame);           // 019E26 beq.s $019E42
    op_subq_w(1, Dn(0));                                           // 019E28 subq.w #1,d0
    if (br(CC_EQ)) {                                               // 019E2A beq.w $019E62
      op_move_w(Imm(0x0001), Fld(1, obj::events));                 // 019E62 move.w #$0001,38(a1)
      op_move_l(Imm(0x00040000), Fld(1, obj::x_vel));              // 019E68 move.l #$00040000,14(a1)
      op_move_l(Imm(0xFFFE0000), Fld(1, obj::y_vel));              // 019E70 move.l #$FFFE0000,18(a1)
      TR_JSR_L(0x019E78, at::util_next_random);                    // 019E78 jsr util_next_random
      op_move_w(AbsW(ram::random_value), Dn(0));                   // 019E7E move.w ($B05E).w,d0
      op_lsr_w(8, 0);                                              // 019E82 lsr.w #8,d0
      op_andi_l(0x0000007F, Dn(0));                                // 019E84 andi.l #$7F,d0
      op_lsl_l(8, 0);                                              // 019E8A lsl.l #8,d0
      op_lsl_l(4, 0);                                              // 019E8C lsl.l #4,d0
      op_add_l(Dn(0), Fld(1, obj::x_vel));                         // 019E8E add.l d0,14(a1)
      op_move_w(AbsW(ram::random_value), Dn(0));                   // 019E92 move.w ($B05E).w,d0
      op_andi_l(0x0000003F, Dn(0));                                // 019E96 andi.l #$3F,d0
      op_lsl_l(8, 0);                                              // 019E9C lsl.l #8,d0
      op_lsl_l(4, 0);                                              // 019E9E lsl.l #4,d0
      op_sub_l(Dn(0), Fld(1, obj::y_vel));                         // 019EA0 sub.l d0,18(a1)
      op_clr_w(Fld(1, obj::timer));                                // 019EA4 clr.w 80(a1)
      op_addq_w(1, Fld(1, obj::state));                            // 019EA8 addq.w #1,2(a1)
      tumble();
      return;
    }
    bra();                                                         // 019E2E bra.w $019EAC
    tumble();
    return;
  }
  op_move_w(Imm(0x0010), Fld(1, obj::events));                     // 019E32 move.w #$0010,38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                     // 019E38 move.b #$FF,24(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 019E3E addq.w #1,2(a1)
  TR_TAIL(at::act_tumbling_piece_frame, 0);                        // falls into act_tumbling_piece_frame
}

VXM_ROUTINE(0x019E42, act_tumbling_piece_frame) {
  op_move_w(Fld(1, obj::angle), Dn(0));                            // 019E42 move.w 82(a1),d0
  op_subq_w(8, Dn(0));                                             // 019E46 subq.w #8,d0
  op_andi_w(0x00F0, Dn(0));                                        // 019E48 andi.w #$00F0,d0
  op_lsr_w(2, 0);                                                  // 019E4C lsr.w #2,d0
  op_lea(PcRel(rom::TUMBLING_PIECE_FRAMES), 0);                    // 019E4E lea $019EE0(pc),a0
  op_move_l(Idx(0, tr_ext(0, false, 0)), Dn(0));                   // 019E52 move.l 0(a0,d0.w),d0
  op_move_w(Dn(0), Fld(1, obj::facing));                           // 019E56 move.w d0,26(a1)
  op_swap(0);                                                      // 019E5A swap d0
  op_move_w(Dn(0), Fld(1, obj::frame));                            // 019E5C move.w d0,22(a1)
  TR_RTS();                                                        // 019E60 rts
}

VXM_ROUTINE(0x01A152, act_rising_puff) {
  op_tst_w(Fld(1, obj::state));                                    // 01A152 tst.w 2(a1)
  if (!br(CC_NE)) {                                                // 01A156 bne.s $01A194
    op_move_w(Imm(0x0003), Fld(1, obj::events));                   // 01A158 move.w #$0003,38(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                   // 01A15E move.b #$FF,24(a1)
    op_move_l(Imm(rom::RISING_PUFF_ANIM), Fld(1, obj::anim_script));  // 01A164 move.l #$1A1B2,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                             // 01A16C clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                             // 01A170 clr.w 32(a1)
    op_clr_l(Fld(1, obj::x_vel));                                  // 01A174 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                  // 01A178 clr.l 18(a1)
    op_move_w(Imm(16), Fld(1, obj::box_w));                        // 01A17C move.w #16,54(a1)
    op_move_w(Imm(32), Fld(1, obj::box_h));                        // 01A182 move.w #32,56(a1)
    op_move_w(Imm(PUFF_FRAMES), Fld(1, obj::timer));               // 01A188 move.w #33,80(a1)
    op_addq_w(1, Fld(1, obj::state));                              // 01A18E addq.w #1,2(a1)
    TR_RTS();                                                      // 01A192 rts
  }
  op_subq_w(1, Fld(1, obj::timer));                                // 01A194 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                // 01A198 bpl.s $01A1A2
    TR_JSR_L(0x01A19A, at::obj_clear_slot_a1);                     // 01A19A jsr obj_clear_slot_a1
    TR_RTS();                                                      // 01A1A0 rts
  }
  op_subi_l(0x00008000, Fld(1, obj::y_vel));                       // 01A1A2 subi.l #$8000,18(a1)
  TR_RTS();                                                        // 01A1AA rts
}
