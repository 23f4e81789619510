// The held spinner: a piece pinned to its type-20 holder at a mirrored
// offset; once the holder is gone or enters state 6 it flies off round a
// centre thrown in an arc.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t HOLDER_TYPE = 20, HOLDER_LETS_GO = 6;
constexpr uint16_t CENTRE_BELOW = 12;
constexpr uint32_t SIDEWAYS = 0x18000;      // 1.5 px per frame
constexpr uint32_t THROW = 0xFFF90000;      // -7.0 px per frame
constexpr uint32_t GRAVITY = 0x3800;        // 0.21875 px per frame per frame
constexpr uint16_t TURN_STEP = 21;
constexpr uint16_t CULLED_ONLY = 2;

// D7 = the wave byte as a signed 16.16 offset of up to 16 pixels, added to
// the centre long.
void offset_from_wave(SlotField centre) {
  op_ext_w(7);                                                             // +0 ext.w d7
  op_swap(7);                                                              // +2 swap d7
  op_clr_w(Dn(7));                                                         // +4 clr.w d7
  op_asr_l(3, 7);                                                          // +6 asr.l #3,d7
  op_add_l(Fld(1, centre), Dn(7));                                         // +8 add.l centre(a1),d7
}

}  // namespace

VXM_ROUTINE(0x02FFAC, actor_held_spinner) {
  op_tst_w(Fld(1, obj::state));                                            // 02FFAC tst.w 2(a1)
  if (!br(CC_NE)) {                                                        // 02FFB0 bne.w $030048
    op_movea_l(Fld(1, held_spinner::holder), 2);                           // 02FFB4 movea.l 80(a1),a2
    op_cmpi_w(HOLDER_TYPE, Ind(2));                                        // 02FFB8 cmpi.w #20,(a2)
    bool held = !br(CC_NE);                                                // 02FFBC bne.s $02FFFA
    if (held) {
      op_cmpi_w(HOLDER_LETS_GO, Fld(2, obj::state));                       // 02FFBE cmpi.w #6,2(a2)
      held = !br(CC_EQ);                                                   // 02FFC4 beq.s $02FFFA
    }
    if (held) {
      op_move_w(Fld(2, obj::y), Dn(0));                                    // 02FFC6 move.w 10(a2),d0
      op_add_w(Fld(1, obj::y_vel), Dn(0));                                 // 02FFCA add.w 18(a1),d0
      op_move_w(Dn(0), Fld(1, obj::y));                                    // 02FFCE move.w d0,10(a1)
      op_move_w(Fld(2, obj::x), Dn(0));                                    // 02FFD2 move.w 6(a2),d0
      op_tst_b(Fld(2, obj::facing));                                       // 02FFD6 tst.b 26(a2)
      if (!br(CC_NE)) {                                                    // 02FFDA bne.s $02FFEA
        op_add_w(Fld(1, obj::x_vel), Dn(0));                               // 02FFDC add.w 14(a1),d0
        op_move_w(Dn(0), Fld(1, obj::x));                                  // 02FFE0 move.w d0,6(a1)
        op_clr_b(Fld(1, obj::facing));                                     // 02FFE4 clr.b 26(a1)
        TR_RTS();                                                          // 02FFE8 rts
      }
      op_sub_w(Fld(1, obj::x_vel), Dn(0));                                 // 02FFEA sub.w 14(a1),d0
      op_move_w(Dn(0), Fld(1, obj::x));                                    // 02FFEE move.w d0,6(a1)
      op_move_b(Imm(1), Fld(1, obj::facing));                              // 02FFF2 move.b #1,26(a1)
      TR_RTS();                                                            // 02FFF8 rts
    }
    // Released: the centre starts at the piece, 12 pixels lower; it flies
    // and turns one way or the other by the frame counter's low bit.
    op_move_w(Fld(1, obj::x), Fld(1, held_spinner::centre_x));             // 02FFFA move.w 6(a1),84(a1)
    op_move_w(Fld(1, obj::y), Dn(0));                                      // 030000 move.w 10(a1),d0
    op_addi_w(CENTRE_BELOW, Dn(0));                                        // 030004 addi.w #12,d0
    op_move_w(Dn(0), Fld(1, held_spinner::centre_y));                      // 030008 move.w d0,88(a1)
    op_move_l(Imm(SIDEWAYS), Fld(1, held_spinner::centre_x_vel));          // 03000C move.l #$18000,92(a1)
    op_move_l(Imm(THROW), Fld(1, held_spinner::centre_y_vel));             // 030014 move.l #$FFF90000,96(a1)
    op_clr_w(Fld(1, held_spinner::angle));                                 // 03001C clr.w 100(a1)
    op_move_w(Imm(TURN_STEP), Fld(1, held_spinner::angle_step));           // 030020 move.w #21,102(a1)
    op_move_w(Imm(CULLED_ONLY), Fld(1, obj::events));                      // 030026 move.w #2,38(a1)
    op_btst(Imm(0), AbsW(ram::frame_counter_low));                         // 03002C btst #0,($B001).w
    if (!br(CC_EQ)) {                                                      // 030032 beq.s $030042
      op_move_l(Imm(0u - SIDEWAYS), Fld(1, held_spinner::centre_x_vel));   // 030034 move.l #$FFFE8000,92(a1)
      op_move_w(Imm(0x10000u - TURN_STEP), Fld(1, held_spinner::angle_step));  // 03003C move.w #-21,102(a1)
    }
    op_addq_w(1, Fld(1, obj::state));                                      // 030042 addq.w #1,2(a1)
    TR_RTS();                                                              // 030046 rts
  }
  op_addi_l(GRAVITY, Fld(1, held_spinner::centre_y_vel));                  // 030048 addi.l #$3800,96(a1)
  op_move_b(Disp(1, held_spinner::angle_step.offset + 1), Dn(0));          // 030050 move.b 103(a1),d0
  op_add_b(Dn(0), Disp(1, held_spinner::angle.offset + 1));                // 030054 add.b d0,101(a1)
  op_move_l(Fld(1, held_spinner::centre_x_vel), Dn(0));                    // 030058 move.l 92(a1),d0
  op_add_l(Dn(0), Fld(1, held_spinner::centre_x));                         // 03005C add.l d0,84(a1)
  op_move_w(Fld(1, held_spinner::angle), Dn(7));                           // 030060 move.w 100(a1),d7
  TR_JSR_L(0x030064, at::math_wave_cos);                                   // 030064 jsr math_wave_cos
  offset_from_wave(held_spinner::centre_x);                                // 03006A-030072
  op_move_l(Dn(7), Fld(1, obj::x));                                        // 030076 move.l d7,6(a1)
  op_move_l(Fld(1, held_spinner::centre_y_vel), Dn(0));                    // 03007A move.l 96(a1),d0
  op_add_l(Dn(0), Fld(1, held_spinner::centre_y));                         // 03007E add.l d0,88(a1)
  op_move_w(Fld(1, held_spinner::angle), Dn(7));                           // 030082 move.w 100(a1),d7
  TR_JSR_L(0x030086, at::math_wave);                                       // 030086 jsr math_wave
  offset_from_wave(held_spinner::centre_y);                                // 03008C-030094
  op_move_l(Dn(7), Fld(1, obj::y));                                        // 030098 move.l d7,10(a1)
  TR_RTS();                                                                // 03009C rts
}
