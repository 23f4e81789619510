// The bobbing shooter: drifts left at 1.5 px per frame while swinging about
// the height it was set up at, fires at the player every 121 frames and dies
// in one hit. Type 189 then simply goes; the other types served here leave
// the reward item where they died.
#include "actors11_common.h"

namespace {

constexpr uint16_t PLAIN_BOBBER_TYPE = 189;
constexpr uint16_t REWARD_ITEM_TYPE = 297;
constexpr uint32_t BOBBER_SETUP = 0x03C45E;
constexpr uint32_t BOBBER_FLY = 0x03C4A4;
constexpr uint32_t BOBBER_DYING = 0x03C4F6;

}  // namespace

VXM_ROUTINE(0x03C442, actor_bobbing_shooter) {
  op_tst_w(Fld(1, obj::hp));                                      // 03C442 tst.w 64(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03C446 bmi.w $03C4D4
  {
    op_move_w(Fld(1, obj::state), Dn(0));                         // 03C44A move.w 2(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03C44E add.w d0,d0
    const uint32_t state = table_jump(rom::BOBBER_STATE_TABLE,     // 03C450 move.w $03C458(pc,d0.w),d0
                                      {BOBBER_SETUP, BOBBER_FLY, BOBBER_DYING});  // 03C454 jmp $03C458(pc,d0.w)
    if (state == 0) return;
    if (state == BOBBER_FLY) goto fly;
    if (state == BOBBER_DYING) goto dying;
  }

  op_move_l(Imm(0xFFFE8000), Fld(1, obj::x_vel));                 // 03C45E move.l #-$18000,14(a1)
  op_move_l(Imm(0xFFFCB000), Fld(1, obj::y_vel));                 // 03C466 move.l #-$35000,18(a1)
  op_move_l(Imm(0x00040008), Fld(1, obj::box_w));                 // 03C46E move.l #$00040008,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                 // 03C476 move.w #8,68(a1)
  op_move_l(Imm(rom::SHOOTER_ANIM_FLY), Fld(1, obj::anim_script));  // 03C47C move.l #$03C682,34(a1)
  op_move_l(Fld(1, obj::y), Fld(1, bobber::home_y));              // 03C484 move.l 10(a1),94(a1)
  TR_JSR_L(0x03C48A, at::actor_init_shootable);                   // 03C48A jsr actor_init_shootable
  op_cmpi_w(PLAIN_BOBBER_TYPE, Ind(1));                           // 03C490 cmpi.w #189,(a1)
  if (!br(CC_EQ))                                                 // 03C494 beq.s $03C49E
    op_move_l(Imm(rom::SHOOTER_ANIM_FLY_B), Fld(1, obj::anim_script));  // 03C496 move.l #$03C674,34(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C49E addq.w #1,2(a1)
  TR_RTS();                                                       // 03C4A2 rts

fly:
  // Pulled down at or above the home line, up below it.
  op_move_l(Fld(1, obj::y), Dn(0));                               // 03C4A4 move.l 10(a1),d0
  op_cmp_l(Fld(1, bobber::home_y), Dn(0));                        // 03C4A8 cmp.l 94(a1),d0
  if (br(CC_GT)) {                                                // 03C4AC bgt.s $03C4B8
    op_subi_l(0x2800, Fld(1, obj::y_vel));                        // 03C4B8 subi.l #$2800,18(a1)
  } else {
    op_addi_l(0x2800, Fld(1, obj::y_vel));                        // 03C4AE addi.l #$2800,18(a1)
    bra();                                                        // 03C4B6 bra.s $03C4C0
  }
  op_subq_w(1, Fld(1, bobber::shot_delay));                       // 03C4C0 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C4C4 bpl.s $03C4D2 / 03C4D2 rts
  op_move_w(Imm(120), Fld(1, bobber::shot_delay));                // 03C4C6 move.w #120,82(a1)
  TR_JSR_L(0x03C4CC, at::obj_fire_at_player);                     // 03C4CC jsr obj_fire_at_player
  TR_RTS();                                                       // 03C4D2 rts

destroyed:
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03C4D4 move.w #2,2(a1)
  op_move_l(Imm(rom::SHOOTER_ANIM_WRECK), Fld(1, obj::anim_script));  // 03C4DA move.l #$03C6A0,34(a1)
  TR_BSR_W(0x03C4E2, at::obj_reset_motion);                       // 03C4E2 bsr.w obj_reset_motion
  op_move_w(Imm(0x0439), Dn(7));                                  // 03C4E6 move.w #$0439,d7
  TR_JSR_L(0x03C4EA, at::snd_request);                            // 03C4EA jsr snd_request
  TR_JSR_L(0x03C4F0, at::hud_award_points_for_object);            // 03C4F0 jsr hud_award_points_for_object

dying:
  op_subq_w(1, Fld(1, obj::timer));                               // 03C4F6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C4FA bpl.s $03C53C / 03C53C rts
  op_cmpi_w(PLAIN_BOBBER_TYPE, Ind(1));                           // 03C4FC cmpi.w #189,(a1)
  if (!br(CC_NE)) TR_JMP_L(at::obj_delete);                       // 03C500 bne.s $03C508 / 03C502 jmp obj_delete
  // The reward item where the shooter died; its handler starts next frame.
  op_move_w(Imm(REWARD_ITEM_TYPE), Ind(1));                       // 03C508 move.w #297,(a1)
  op_clr_l(Fld(1, obj::state));                                   // 03C50C clr.l 2(a1)
  op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));                 // 03C510 move.l #$FFFF0000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03C518 clr.l 18(a1)
  op_move_w(Imm(3), Fld(1, obj::events));                         // 03C51C move.w #3,38(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03C522 clr.l 62(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03C526 clr.b 28(a1)
  op_clr_w(Fld(1, obj::facing));                                  // 03C52A clr.w 26(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03C52E move.b #$FF,24(a1)
  op_move_l(Imm(0x00080008), Fld(1, obj::box_w));                 // 03C534 move.l #$00080008,54(a1)
  TR_RTS();                                                       // 03C53C rts
}
