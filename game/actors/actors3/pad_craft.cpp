// The craft that carries the player: the pad steers the craft itself, the
// player is hidden and kept just above it, and the craft blinks while the
// player is invulnerable. The player's death ends the ride on a fixed stage.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t DEATH_STAGE = 32;
constexpr uint16_t FULL_HP = 63;
constexpr uint16_t START_XY = 160;
constexpr uint32_t BOX = 0x00080020;       // half-width 8, half-height 32
constexpr int KNOCKED_BIT = 1;
constexpr uint32_t KNOCKED_FALL = 0x00080000;  // 8.0
constexpr uint16_t FORCED_TIMER = 0xFF00;  // -256
constexpr int16_t PLAYER_ABOVE = 8;
constexpr uint32_t PLAYER = slot::address(slot::PLAYER);

}  // namespace

VXM_ROUTINE(0x01FCE0, actor_pad_craft) {
  op_tst_w(AbsW(ram::player_hp));                                      // 01FCE0 tst.w ($FFC040).w
  if (br(CC_MI)) {                                                     // 01FCE4 bpl.s $01FCF6
    op_move_w(Imm(DEATH_STAGE), AbsW(ram::stage_id));                  // 01FCE6 move.w #32,($FFFB12).w
    op_clr_b(AbsW(ram::player_hidden));                                // 01FCEC clr.b ($FFC01C).w
    TR_JMP_L(at::obj_clear_slot_a1);                                   // 01FCF0 jmp obj_clear_slot_a1
  }
  op_cmpi_w(1, Fld(1, obj::state));                                    // 01FCF6 cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto ride;                                            // 01FCFC beq.s $01FD50
  if (br(CC_HI)) goto other;                                           // 01FCFE bhi.w $01FD88
  op_move_w(Imm(FULL_HP), AbsW(ram::player_hp));                       // 01FD02 move.w #63,($FFC040).w
  op_move_w(Imm(1), Fld(1, obj::events));                              // 01FD08 move.w #1,38(a1)
  op_move_w(Imm(START_XY), Fld(1, obj::x));                            // 01FD0E move.w #160,6(a1)
  op_move_w(Imm(START_XY), Fld(1, obj::y));                            // 01FD14 move.w #160,10(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                         // 01FD1A move.b #$FF,24(a1)
  op_move_l(Imm(BOX), Fld(1, obj::box_w));                             // 01FD20 move.l #$00080020,54(a1)
  op_move_w(An(1), PreDec(7));                                         // 01FD28 move.w a1,-(a7)
  op_lea(AbsW(PLAYER), 1);                                             // 01FD2A lea ($FFC000).w,a1
  TR_JSR_L(0x01FD2E, at::player_set_state_43);                         // 01FD2E jsr player_set_state_43
  op_movea_w(PostInc(7), 1);                                           // 01FD34 movea.w (a7)+,a1
  op_clr_w(Disp(1, 96));                                               // 01FD36 clr.w 96(a1)
  op_move_l(Imm(rom::DESCENT_CARRIER_RIDE_ANIM), Fld(1, obj::anim_script));  // 01FD3A move.l #$0001FCCA,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 01FD42 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                   // 01FD46 clr.w 32(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                               // 01FD4A move.w #1,2(a1)
ride:
  op_btst(Imm(KNOCKED_BIT), AbsW(PLAYER + obj::stand_flags));          // 01FD50 btst #1,($FFC066).w
  if (!br(CC_EQ)) {                                                    // 01FD56 beq.s $01FD64
    op_clr_l(Fld(1, obj::x_vel));                                      // 01FD58 clr.l 14(a1)
    op_move_l(Imm(KNOCKED_FALL), Fld(1, obj::y_vel));                  // 01FD5C move.l #$00080000,18(a1)
  }
  op_tst_w(AbsW(ram::player_timer));                                   // 01FD64 tst.w ($FFC050).w
  if (!br(CC_PL)) {                                                    // 01FD68 bpl.s $01FD70
    op_not_b(Fld(1, obj::hidden));                                     // 01FD6A not.b 28(a1)
    bra();                                                             // 01FD6E bra.s $01FD74
  } else {
    op_clr_b(Fld(1, obj::hidden));                                     // 01FD70 clr.b 28(a1)
  }
  TR_JSR_L(0x01FD74, at::player_decay_velocity);                       // 01FD74 jsr player_decay_velocity
  TR_JSR_L(0x01FD7A, at::player_accel_x_from_pad_fast);                // 01FD7A jsr player_accel_x_from_pad_fast
  TR_JSR_L(0x01FD80, at::player_accel_y_from_pad_fast);                // 01FD80 jsr player_accel_y_from_pad_fast
  bra();                                                               // 01FD86 bra.s $01FDA8
  goto tail;
other:
  TR_BSR_W(0x01FD88, at::act_exitseq_emit312_narrow);                  // 01FD88 bsr.w act_exitseq_emit312_narrow
  op_move_w(Imm(FORCED_TIMER), AbsW(ram::player_timer));               // 01FD8C move.w #$FF00,($FFC050).w
  op_clr_b(Fld(1, obj::hidden));                                       // 01FD92 clr.b 28(a1)
  TR_JSR_L(0x01FD96, at::player_decay_velocity);                       // 01FD96 jsr player_decay_velocity
  TR_JSR_L(0x01FD9C, at::player_accel_x_from_pad);                     // 01FD9C jsr player_accel_x_from_pad
  TR_JSR_L(0x01FDA2, at::player_accel_y_from_pad);                     // 01FDA2 jsr player_accel_y_from_pad
tail:
  TR_BSR_W(0x01FDA8, at::act_exitseq_clamp_box);                       // 01FDA8 bsr.w act_exitseq_clamp_box
  op_move_w(Fld(1, obj::x), AbsW(ram::player_x));                      // 01FDAC move.w 6(a1),($FFC006).w
  op_move_w(Fld(1, obj::y), AbsW(ram::player_y));                      // 01FDB2 move.w 10(a1),($FFC00A).w
  op_subq_w(PLAYER_ABOVE, AbsW(ram::player_y));                        // 01FDB8 subq.w #8,($FFC00A).w
  TR_RTS();                                                            // 01FDBC rts
}
