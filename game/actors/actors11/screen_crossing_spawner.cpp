// The screen-crossing spawner: an invisible object that releases 61 objects
// across the screen at fixed x (336 or -16) and random heights, one every 6
// to 37 frames, into the free slots after its own; every eighth is a type-239
// object moving straight left and every eighth (another phase) enters from
// the left. Then it waits for the later slots to empty and frees itself.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t CROSSER_TYPE = 237;
constexpr uint16_t STRAIGHT_CROSSER_TYPE = 239;

}  // namespace

VXM_ROUTINE(0x03D1B4, actor_screen_crossing_spawner) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03D1B4 move.w 2(a1),d0
  op_cmpi_w(1, Dn(0));                                            // 03D1B8 cmpi.w #1,d0
  if (br(CC_EQ)) goto release;                                    // 03D1BC beq.s $03D1DC
  if (br(CC_GT)) goto closing;                                    // 03D1BE bgt.w $03D2B2

  op_clr_w(Fld(1, obj::events));                                  // 03D1C2 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03D1C6 move.b #1,28(a1)
  op_move_w(Imm(60), Fld(1, crosser::releases_left));             // 03D1CC move.w #60,82(a1)
  op_clr_w(Fld(1, obj::timer));                                   // 03D1D2 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03D1D6 addq.w #1,2(a1)
  TR_RTS();                                                       // 03D1DA rts

release:
  op_subq_w(1, Fld(1, obj::timer));                               // 03D1DC subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03D1E0 bmi.s $03D1E4 / 03D1E2 rts
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03D1E4 move.w ($B05E).w,d0
  op_andi_w(31, Dn(0));                                           // 03D1E8 andi.w #31,d0
  op_addq_w(5, Dn(0));                                            // 03D1EC addq.w #5,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                           // 03D1EE move.w d0,80(a1)
  TR_JSR_L(0x03D1F2, at::util_next_random);                       // 03D1F2 jsr util_next_random
  // A slot that is not free costs this release a whole interval, uncounted.
  op_lea(Disp(1, 128), 2);                                        // 03D1F8 lea 128(a1),a2
  op_move_l(Imm(0xFFFFD000), Dn(0));                              // 03D1FC move.l #$FFFFD000,d0
  TR_JSR_L(0x03D202, at::obj_find_free_slot_in_range);           // 03D202 jsr obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                                        // 03D208 bcs.s $03D1E2 / 03D1E2 rts
  op_clr_l(Fld(2, obj::state));                                   // 03D20A clr.l 2(a2)
  op_move_l(Imm(0x01500000), Fld(2, obj::x));                     // 03D20E move.l #$01500000,6(a2)
  TR_HOOK(0x03D216);
  // y from 32 to 223, the values 33-96 twice as likely.
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03D216 move.w ($B05E).w,d0
  op_andi_w(0xFF, Dn(0));                                         // 03D21A andi.w #$FF,d0
  op_cmpi_w(191, Dn(0));                                          // 03D21E cmpi.w #191,d0
  if (!br(CC_LS))                                                 // 03D222 bls.s $03D228
    op_subi_w(191, Dn(0));                                        // 03D224 subi.w #191,d0
  op_addi_w(32, Dn(0));                                           // 03D228 addi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::y));                               // 03D22C move.w d0,10(a2)
  TR_JSR_L(0x03D230, at::util_next_random);                       // 03D230 jsr util_next_random
  // Leftward at 2.25 to 4.1875 px per frame.
  op_moveq(0, 0);                                                 // 03D236 moveq #0,d0
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03D238 move.w ($B05E).w,d0
  op_andi_w(31, Dn(0));                                           // 03D23C andi.w #31,d0
  op_lsl_l(8, 0);                                                 // 03D240 lsl.l #8,d0
  op_lsl_l(4, 0);                                                 // 03D242 lsl.l #4,d0
  op_addi_l(0x00024000, Dn(0));                                   // 03D244 addi.l #$24000,d0
  op_neg_l(Dn(0));                                                // 03D24A neg.l d0
  op_move_l(Dn(0), Fld(2, obj::x_vel));                           // 03D24C move.l d0,14(a2)
  // Up or down at 1/16 to 1.0 px per frame.
  op_moveq(0, 1);                                                 // 03D250 moveq #0,d1
  op_move_w(AbsW(ram::random_value), Dn(1));                      // 03D252 move.w ($B05E).w,d1
  op_lsr_w(8, 1);                                                 // 03D256 lsr.w #8,d1
  op_andi_w(15, Dn(1));                                           // 03D258 andi.w #15,d1
  op_lsl_l(8, 1);                                                 // 03D25C lsl.l #8,d1
  op_lsl_l(4, 1);                                                 // 03D25E lsl.l #4,d1
  op_addi_l(0x00001000, Dn(1));                                   // 03D260 addi.l #$1000,d1
  op_btst(Imm(6), AbsW(ram::random_value));                       // 03D266 btst #6,($B05E).w
  if (!br(CC_NE))                                                 // 03D26C bne.s $03D270
    op_neg_l(Dn(1));                                              // 03D26E neg.l d1
  op_move_l(Dn(1), Fld(2, obj::y_vel));                           // 03D270 move.l d1,18(a2)
  op_move_w(Imm(CROSSER_TYPE), Ind(2));                           // 03D274 move.w #237,(a2)
  op_move_w(Fld(1, crosser::releases_left), Dn(0));               // 03D278 move.w 82(a1),d0
  op_andi_w(7, Dn(0));                                            // 03D27C andi.w #7,d0
  if (!br(CC_NE)) {                                               // 03D280 bne.s $03D294
    op_move_w(Imm(STRAIGHT_CROSSER_TYPE), Ind(2));                // 03D282 move.w #239,(a2)
    op_move_l(Imm(0xFFFE0000), Fld(2, obj::x_vel));               // 03D286 move.l #-$20000,14(a2)
    op_clr_l(Fld(2, obj::y_vel));                                 // 03D28E clr.l 18(a2)
    bra();                                                        // 03D292 bra.s $03D2A6
  } else {
    op_cmpi_w(2, Dn(0));                                          // 03D294 cmpi.w #2,d0
    if (!br(CC_NE)) {                                             // 03D298 bne.s $03D2A6
      // From the left edge, moving right.
      op_move_l(Imm(0xFFF00000), Fld(2, obj::x));                 // 03D29A move.l #$FFF00000,6(a2)
      TR_HOOK(0x03D2A2);
      op_neg_l(Fld(2, obj::x_vel));                               // 03D2A2 neg.l 14(a2)
    }
  }
  op_subq_w(1, Fld(1, crosser::releases_left));                   // 03D2A6 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03D2AA bpl.s $03D2B0 / 03D2B0 rts
  op_addq_w(1, Fld(1, obj::state));                               // 03D2AC addq.w #1,2(a1)
  TR_RTS();                                                       // 03D2B0 rts

closing:
  TR_JSR_L(0x03D2B2, at::actor_find_used_slot_after);             // 03D2B2 jsr actor_find_used_slot_after
  if (br(CC_CS)) TR_RTS();                                        // 03D2B8 bcs.s $03D2C0 / 03D2C0 rts
  TR_JMP_L(at::obj_delete);                                       // 03D2BA jmp obj_delete
}
