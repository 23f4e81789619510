// The figure's eruption: plane B shakes, pieces are sprayed every eighth
// frame and a rock carrying the figure's hit points is thrown. The watch
// state follows the rock, flashing palette line 1 with it; the two piece
// handlers let hurting pieces fall or burst and healing pieces heal on touch.
#include "game/actors/actors7/figure_scene.h"

using namespace bgfigure_scene;

namespace {
constexpr uint16_t RUMBLE_SOUND = 0x0016;
constexpr uint16_t THROW_SOUND = 0x008D;
constexpr uint16_t HEAL_SOUND = 0x0490;
constexpr uint16_t SPRAY_X = 0x0DF0, SPRAY_Y = 0x01C0;
constexpr uint16_t FLOOR_Y = 0x01D0;
constexpr uint32_t GRAVITY = 0x00002000;
constexpr uint16_t SPARED_FRAMES = 0x07FF;
constexpr uint16_t DEFEATED_STATE = 26;
constexpr uint16_t ROCK_FLAGS = 0x00D3;
constexpr uint16_t PIECE_FLAGS = 0x0013, HEAL_FLAGS = 0x0003;
constexpr int HEAL_PIECE_LEFT = 3;  // the third piece placed heals
}  // namespace

VXM_ROUTINE(0x02E334, bgfigure_state_eruption) {
  op_cmpi_w(8, Fld(1, obj::substate));                     // 02E334 cmpi.w #8,4(a1)
  if (!br(CC_LT)) {                                        // 02E33A blt.s $02E350
    op_move_w(AbsW(ram::frame_counter), Dn(0));            // 02E33C move.w ($FFB000).w,d0
    op_andi_w(7, Dn(0));                                   // 02E340 andi.w #7,d0
    if (!br(CC_NE)) {                                      // 02E344 bne.s $02E350
      op_move_w(Imm(RUMBLE_SOUND), Dn(7));                 // 02E346 move.w #$0016,d7
      TR_JSR_L(0x02E34A, at::snd_request);                 // 02E34A jsr snd_request
    }
  }
  op_move_w(Imm(2), AbsW(ram::shake_b_amplitude));         // 02E350 move.w #2,($FFB3B0).w
  op_subq_w(1, Fld(1, obj::substate));                     // 02E356 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                        // 02E35A bne.s $02E3B8
    op_addq_w(1, Fld(1, obj::state));                      // 02E35C addq.w #1,2(a1)
    op_lea(AbsW(ROCK), 2);                                 // 02E360 lea ($C280).w,a2
    TR_JSR_L(0x02E364, at::obj_clear_slot_a2);             // 02E364 jsr obj_clear_slot_a2
    op_move_w(Imm(ROCK_TYPE), Ind(2));                     // 02E36A move.w #$0108,(a2)
    op_move_w(Imm(86), Fld(2, obj::frame));                // 02E36E move.w #86,22(a2)
    op_ori_w(ROCK_FLAGS, Fld(2, obj::events));             // 02E374 ori.w #$00D3,38(a2)
    op_move_w(Imm(32), Fld(2, obj::box_w));                // 02E37A move.w #32,54(a2)
    op_move_w(Imm(48), Fld(2, obj::box_h));                // 02E380 move.w #48,56(a2)
    op_move_w(Imm(0x0E00), Fld(2, obj::x));                // 02E386 move.w #$0E00,6(a2)
    op_move_w(Imm(0x01B0), Fld(2, obj::y));                // 02E38C move.w #$01B0,10(a2)
    op_move_l(Imm(0xFFFB0000), Fld(2, obj::y_vel));        // 02E392 move.l #$FFFB0000,18(a2)
    op_clr_l(Fld(2, obj::x_vel));                          // 02E39A clr.l 14(a2)
    op_move_w(Fld(1, bgfigure::hit_points), Fld(2, obj::hp));  // 02E39E move.w 86(a1),64(a2)
    op_clr_w(Fld(2, obj::damage));                         // 02E3A4 clr.w 62(a2)
    op_move_w(Imm(16), Fld(2, obj::contact_damage));       // 02E3A8 move.w #16,68(a2)
    op_move_w(Imm(THROW_SOUND), Dn(7));                    // 02E3AE move.w #$008D,d7
    TR_JMP_L(at::snd_request);                             // 02E3B2 jmp snd_request
  }
  op_cmpi_w(64, Fld(1, obj::substate));                    // 02E3B8 cmpi.w #64,4(a1)
  if (br(CC_LT)) TR_RTS();                                 // 02E3BE blt.s $02E3D0 / 02E3D0 rts
  op_move_w(Imm(SPRAY_X), AbsW(HAZARD + obj::x));          // 02E3C0 move.w #$0DF0,($FFC186).w
  op_move_w(Imm(SPRAY_Y), AbsW(HAZARD + obj::y));          // 02E3C6 move.w #$01C0,($FFC18A).w
  TR_BRA(at::bgfigure_spray_pieces);                       // 02E3CC bra.w $02E46A
}

VXM_ROUTINE(0x02E3E0, bgfigure_state_watch_rock) {
  TR_BSR_S(0x02E3E0, at::bgfigure_flash_palette);          // 02E3E0 bsr.s $02E42E
  op_lea(AbsW(ROCK), 2);                                   // 02E3E2 lea ($C280).w,a2
  op_tst_w(Fld(2, obj::hp));                               // 02E3E6 tst.w 64(a2)
  if (!br(CC_PL)) {                                        // 02E3EA bpl.s $02E400
    op_move_w(Imm(256), Fld(2, obj::hp));                  // 02E3EC move.w #256,64(a2)
    op_move_w(Imm(DEFEATED_STATE), Fld(1, obj::state));    // 02E3F2 move.w #26,2(a1)
    op_move_w(Imm(SPARED_FRAMES), AbsW(player_field(obj::blink_timer)));  // 02E3F8 move.w #$07FF,($FFC068).w
    TR_RTS();                                              // 02E3FE rts
  }
  op_tst_w(Ind(2));                                        // 02E400 tst.w (a2)
  if (!br(CC_NE)) {                                        // 02E402 bne.s $02E41E
    op_bset(Imm(0), AbsW(ram::palette_dirty));             // 02E404 bset #0,($FFB075).w
    op_lea(AbsL(rom::BGFIGURE_PALETTE), 3);                // 02E40A lea ($00086B76).l,a3
    op_lea(AbsW(ram::palette_line_1), 2);                  // 02E410 lea ($F6A0).w,a2
    TR_JSR_W(0x02E414, at::pal_copy_16);                   // 02E414 jsr ($4452).w
    op_addq_w(1, Fld(1, obj::state));                      // 02E418 addq.w #1,2(a1)
    TR_RTS();                                              // 02E41C rts
  }
  op_move_w(Fld(2, obj::hp), Fld(1, bgfigure::hit_points));  // 02E41E move.w 64(a2),86(a1)
  TR_RTS();                                                // 02E424 rts
}

VXM_ROUTINE(0x02E42E, bgfigure_flash_palette) {
  op_tst_b(AbsW(ROCK + obj::palette_override));            // 02E42E tst.b ($FFC299).w
  if (!br(CC_EQ)) {                                        // 02E432 beq.s $02E442
    op_lea(AbsL(rom::FIGURE_FLASH_PALETTE), 3);            // 02E434 lea ($0006123A).l,a3
    op_move_w(Imm(255), Fld(1, bgfigure::flash_flag));     // 02E43A move.w #255,90(a1)
    bra();                                                 // 02E440 bra.s $02E452
  } else {
    op_tst_w(Fld(1, bgfigure::flash_flag));                // 02E442 tst.w 90(a1)
    if (br(CC_EQ)) TR_RTS();                               // 02E446 beq.s $02E460 / 02E460 rts
    op_lea(AbsL(rom::BGFIGURE_PALETTE), 3);                // 02E448 lea ($00086B76).l,a3
    op_clr_w(Fld(1, bgfigure::flash_flag));                // 02E44E clr.w 90(a1)
  }
  op_bset(Imm(0), AbsW(ram::palette_dirty));               // 02E452 bset #0,($FFB075).w
  op_lea(AbsW(ram::palette_line_1), 2);                    // 02E458 lea ($F6A0).w,a2
  TR_JMP_W(at::pal_copy_16);                               // 02E45C jmp ($4452).w
}

VXM_ROUTINE(0x02E46A, bgfigure_spray_pieces) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));              // 02E46A move.w ($FFB000).w,d0
  op_andi_w(7, Dn(0));                                     // 02E46E andi.w #7,d0
  if (br(CC_NE)) TR_RTS();                                 // 02E472 bne.s $02E4EE
  op_lea(AbsW(PIECES), 2);                                 // 02E474 lea ($D100).w,a2
  op_lea(PcRel(rom::BGFIGURE_PIECE_X_VELS), 3);            // 02E478 lea $02E514(pc),a3
  op_lea(PcRel(rom::BGFIGURE_PIECE_Y_VELS), 4);            // 02E47C lea $02E544(pc),a4
  op_moveq(5, 1);                                          // 02E480 moveq #5,d1
  op_moveq(PIECE_SLOTS - 1, 0);                            // 02E482 moveq #11,d0
  do {
    op_tst_w(Ind(2));                                      // 02E484 tst.w (a2)
    if (!br(CC_NE)) {                                      // 02E486 bne.s $02E4E6
      op_move_w(Dn(0), Dn(3));                             // 02E488 move.w d0,d3
      op_add_w(Dn(3), Dn(3));                              // 02E48A add.w d3,d3
      op_add_w(Dn(3), Dn(3));                              // 02E48C add.w d3,d3
      op_cmpi_w(HEAL_PIECE_LEFT, Dn(1));                   // 02E48E cmpi.w #3,d1
      if (!br(CC_EQ)) {                                    // 02E492 beq.s $02E4AE
        op_move_w(Imm(ROCK_TYPE), Ind(2));                 // 02E494 move.w #$0108,(a2)
        op_move_l(Imm(rom::BGFIGURE_PIECE_ANIM), Fld(2, obj::anim_script));  // 02E498 move.l #$0002E506,34(a2)
        op_ori_w(PIECE_FLAGS, Fld(2, obj::events));        // 02E4A0 ori.w #$0013,38(a2)
        op_move_w(Imm(16), Fld(2, obj::contact_damage));   // 02E4A6 move.w #16,68(a2)
        bra();                                             // 02E4AC bra.s $02E4BE
      } else {
        op_move_w(Imm(HEAL_TYPE), Ind(2));                 // 02E4AE move.w #$0109,(a2)
        op_move_w(Imm(56), Fld(2, obj::frame));            // 02E4B2 move.w #56,22(a2)
        op_ori_w(HEAL_FLAGS, Fld(2, obj::events));         // 02E4B8 ori.w #$0003,38(a2)
      }
      op_move_w(Imm(SPRAY_X), Fld(2, obj::x));             // 02E4BE move.w #$0DF0,6(a2)
      op_move_w(Imm(SPRAY_Y), Fld(2, obj::y));             // 02E4C4 move.w #$01C0,10(a2)
      op_move_l(Idx(3, tr_ext(3, false, 0)), Fld(2, obj::x_vel));  // 02E4CA move.l 0(a3,d3.w),14(a2)
      op_move_l(Idx(4, tr_ext(3, false, 0)), Fld(2, obj::y_vel));  // 02E4D0 move.l 0(a4,d3.w),18(a2)
      op_move_w(Imm(4), Fld(2, obj::box_w));               // 02E4D6 move.w #4,54(a2)
      op_move_w(Imm(4), Fld(2, obj::box_h));               // 02E4DC move.w #4,56(a2)
      op_subq_w(1, Dn(1));                                 // 02E4E2 subq.w #1,d1
      if (br(CC_MI)) TR_RTS();                             // 02E4E4 bmi.s $02E4EE
    }
    op_lea(Disp(2, 128), 2);                               // 02E4E6 lea 128(a2),a2
  } while (op_dbf(0));                                     // 02E4EA dbf d0,$02E484
  TR_RTS();                                                // 02E4EE rts
}

VXM_ROUTINE(0x02E574, bgfigure_piece_handler) {
  op_tst_w(Fld(1, obj::hp));                               // 02E574 tst.w 64(a1)
  if (br(CC_PL)) {                                         // 02E578 bpl.s $02E588
    op_cmpi_w(FLOOR_Y, Fld(1, obj::y));                    // 02E588 cmpi.w #$01D0,10(a1)
    if (br(CC_GE)) TR_JMP_L(at::obj_clear_slot_a1);        // 02E58E bge.s $02E582 / 02E582 jmp obj_clear_slot_a1
    op_addi_l(GRAVITY, Fld(1, obj::y_vel));                // 02E590 addi.l #$00002000,18(a1)
    TR_RTS();                                              // 02E598 rts
  }
  op_moveq(0, 0);                                          // 02E57A moveq #0,d0
  TR_JSR_L(0x02E57C, at::actor_emit_type45);               // 02E57C jsr actor_emit_type45
  TR_JMP_L(at::obj_clear_slot_a1);                         // 02E582 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x02E59A, bgfigure_heal_piece_handler) {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                  // 02E59A addi.l #$00002000,18(a1)
  op_cmpi_w(FLOOR_Y, Fld(1, obj::y));                      // 02E5A2 cmpi.w #$01D0,10(a1)
  if (br(CC_GE)) TR_JMP_L(at::obj_clear_slot_a1);          // 02E5A8 bge.s $02E5D4 / 02E5D4 jmp obj_clear_slot_a1
  TR_JSR_L(0x02E5AA, at::obj_touch_player);                // 02E5AA jsr obj_touch_player
  if (br(CC_CS)) TR_RTS();                                 // 02E5B0 bcs.s $02E5DA / 02E5DA rts
  op_move_w(Imm(HEAL_SOUND), Dn(7));                       // 02E5B2 move.w #$0490,d7
  TR_JSR_L(0x02E5B6, at::snd_request);                     // 02E5B6 jsr snd_request
  op_move_w(AbsW(ram::player_hp), Dn(0));                  // 02E5BC move.w ($FFC040).w,d0
  op_addi_w(16, Dn(0));                                    // 02E5C0 addi.w #16,d0
  op_cmpi_w(40, Dn(0));                                    // 02E5C4 cmpi.w #40,d0
  if (!br(CC_LT)) {                                        // 02E5C8 blt.s $02E5CC
    op_moveq(63, 0);                                       // 02E5CA moveq #63,d0
  }
  op_andi_w(0x003F, Dn(0));                                // 02E5CC andi.w #$003F,d0
  op_move_w(Dn(0), AbsW(ram::player_hp));                  // 02E5D0 move.w d0,($FFC040).w
  TR_JMP_L(at::obj_clear_slot_a1);                         // 02E5D4 jmp obj_clear_slot_a1
}
