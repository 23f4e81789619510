// Steps that keep a moving object inside the visible screen and let it fall
// and bounce on the ground. The two tests leave their turn decision in D2's
// low byte for the bounce to carry out.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t BAND_BOTTOM = 352;          // sprite y of the first line below the screen
constexpr uint16_t BAND_TOP = 192;             // rising to here or above turns back
constexpr uint16_t RIGHT_TURN_LINE = 336;      // 16 pixels past the right edge
constexpr uint32_t RISE = 0xFFFE0000;          // -2.0, when a turn leaves the object still
constexpr uint32_t GRAVITY = 0x3000;
constexpr uint16_t BOUNCING_TYPE = 65;         // the only type with a bounce sound
constexpr uint16_t SND_BOUNCE = 0x0254;

}  // namespace

VXM_ROUTINE(0x024782, actor_enter_moving) {
  op_bset(Imm(0), Fld(1, obj::flags));                         // 024782 bset #0,39(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                 // 024788 move.b #$FF,24(a1)
  op_addq_w(1, Fld(1, obj::state));                            // 02478E addq.w #1,2(a1)
  TR_RTS();                                                    // 024792 rts
}

VXM_ROUTINE(0x0247A8, actor_bounce_in_view) {
  op_tst_b(Dn(2));                                             // 0247A8 tst.b d2
  if (!br(CC_EQ)) {                                            // 0247AA beq.s $0247B2
    op_neg_l(Fld(1, obj::y_vel));                              // 0247AC neg.l 18(a1)
    TR_BSR_S(0x0247B0, at::actor_bounce_sound);                // 0247B0 bsr.s actor_bounce_sound
  }
  op_move_w(AbsW(ram::camera_x), Dn(0));                       // 0247B2 move.w ($FFB1D2).w,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                             // 0247B6 cmp.w 6(a1),d0
  if (!br(CC_GE)) {                                            // 0247BA bge.s $0247C6
    op_addi_w(RIGHT_TURN_LINE, Dn(0));                         // 0247BC addi.w #336,d0
    op_cmp_w(Fld(1, obj::x), Dn(0));                           // 0247C0 cmp.w 6(a1),d0
    if (br(CC_GT)) TR_RTS();                                   // 0247C4 bgt.s $0247DA
  }
  op_neg_l(Fld(1, obj::x_vel));                                // 0247C6 neg.l 14(a1)
  TR_BSR_S(0x0247CA, at::actor_bounce_sound);                  // 0247CA bsr.s actor_bounce_sound
  op_tst_l(Fld(1, obj::y_vel));                                // 0247CC tst.l 18(a1)
  if (br(CC_NE)) TR_RTS();                                     // 0247D0 bne.s $0247DA
  op_move_l(Imm(RISE), Fld(1, obj::y_vel));                    // 0247D2 move.l #$FFFE0000,18(a1)
  TR_RTS();                                                    // 0247DA rts
}

VXM_ROUTINE(0x0247E4, actor_bounce_sound) {
  op_cmpi_w(BOUNCING_TYPE, Ind(1));                            // 0247E4 cmpi.w #65,(a1)
  if (br(CC_NE)) TR_RTS();                                     // 0247E8 bne.s $0247F8
  op_move_l(Dn(7), PreDec(7));                                 // 0247EA move.l d7,-(a7)
  op_move_w(Imm(SND_BOUNCE), Dn(7));                           // 0247EC move.w #$0254,d7
  TR_JSR_L(0x0247F0, at::snd_request);                         // 0247F0 jsr snd_request
  op_move_l(PostInc(7), Dn(7));                                // 0247F6 move.l (a7)+,d7
  TR_RTS();                                                    // 0247F8 rts
}

VXM_ROUTINE(0x024802, actor_fall_step) {
  op_subq_w(1, Fld(1, obj::substate));                         // 024802 subq.w #1,4(a1)
  if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::state));            // 024806 bpl.s $02480C / 024808 addq.w #1,2(a1)
  op_move_l(Fld(1, obj::x), Dn(4));                            // 02480C move.l 6(a1),d4
  op_add_l(Fld(1, obj::x_vel), Dn(4));                         // 024810 add.l 14(a1),d4
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                      // 024814 addi.l #$3000,18(a1)
  op_move_l(Fld(1, obj::y), Dn(5));                            // 02481C move.l 10(a1),d5
  op_add_l(Fld(1, obj::y_vel), Dn(5));                         // 024820 add.l 18(a1),d5
  TR_JMP_L(at::terrain_probe_d4d5);                            // 024824 jmp terrain_probe_d4d5
}

VXM_ROUTINE(0x02482E, actor_band_bounce) {
  TR_BSR_S(0x02482E, at::actor_band_test);                     // 02482E bsr.s actor_band_test
  TR_BSR_W(0x024830, at::actor_bounce_in_view);                // 024830 bsr.w actor_bounce_in_view
  TR_RTS();                                                    // 024834 rts
}

VXM_ROUTINE(0x024836, actor_band_test) {
  op_subq_w(1, Fld(1, obj::substate));                         // 024836 subq.w #1,4(a1)
  op_moveq(0, 2);                                              // 02483A moveq #0,d2
  op_move_w(Fld(1, obj::screen_y), Dn(0));                     // 02483C move.w 44(a1),d0
  op_move_w(Imm(BAND_BOTTOM), Dn(1));                          // 024840 move.w #352,d1
  op_cmp_w(Dn(1), Dn(0));                                      // 024844 cmp.w d1,d0
  if (br(CC_GE)) {                                             // 024846 bge.s $02485A
    op_tst_w(Fld(1, obj::y_vel));                              // 02485A tst.w 18(a1)
    if (!br(CC_MI)) op_moveq(1, 2);                            // 02485E bmi.s $024862 / 024860 moveq #1,d2
    TR_RTS();                                                  // 024862 rts
  }
  op_move_w(Imm(BAND_TOP), Dn(1));                             // 024848 move.w #192,d1
  op_cmp_w(Dn(1), Dn(0));                                      // 02484C cmp.w d1,d0
  if (br(CC_GT)) TR_RTS();                                     // 02484E bgt.s $024858
  op_tst_w(Fld(1, obj::y_vel));                                // 024850 tst.w 18(a1)
  if (br(CC_PL)) TR_RTS();                                     // 024854 bpl.s $024858
  op_moveq(1, 2);                                              // 024856 moveq #1,d2
  TR_RTS();                                                    // 024858 rts
}
