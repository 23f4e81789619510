// The split palette loader and the deadly surface that bobs under the
// player: the surface keeps its box below the player, springs about y 728,
// moves the split line 42 pixels above itself, refreshes the 32 colours
// shown below that line and kills the player on touch.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SURFACE_EVENTS_FLAGS = 0x0031;  // flags: move, hurts, solid
constexpr uint32_t SURFACE_BOX = 0x00100020;       // half-width 16, half-height 32
constexpr uint32_t START_Y = 0x02D7FFF0;           // just above 728.0
constexpr uint32_t START_Y_VEL = 0x0000E000;       // 0.875 down
constexpr uint16_t SPLIT_LIFT = 42;
constexpr int FLAG_TOUCHED = 4;
constexpr int FLAG_HURTS = 4;
constexpr uint16_t STATE_PASSIVE = 2;

}  // namespace

VXM_ROUTINE(0x01D734, actor_bobbing_surface) {
  op_move_w(Fld(1, obj::state), Dn(0));                          // 01D734 move.w 2(a1),d0
  if (!br(CC_NE)) {                                              // 01D738 bne.s $01D768
    op_move_w(Imm(SURFACE_EVENTS_FLAGS), Fld(1, obj::events));   // 01D73A move.w #$0031,38(a1)
    op_move_l(Imm(SURFACE_BOX), Fld(1, obj::box_w));             // 01D740 move.l #$00100020,54(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::hidden));                   // 01D748 move.b #$FF,28(a1)
    op_move_l(Imm(START_Y), Fld(1, obj::y));                     // 01D74E move.l #$02D7FFF0,10(a1)
    op_move_l(Imm(START_Y_VEL), Fld(1, obj::y_vel));             // 01D756 move.l #$0000E000,18(a1)
    op_clr_w(AbsW(ram::raster_step));                            // 01D75E clr.w ($FFE500).w
    op_moveq(1, 0);                                              // 01D762 moveq #1,d0
    op_move_w(Dn(0), Fld(1, obj::state));                        // 01D764 move.w d0,2(a1)
  }
  op_subq_w(1, Dn(0));                                           // 01D768 subq.w #1,d0
  if (!br(CC_NE)) {                                              // 01D76A bne.s $01D7B4
    TR_BSR_W(0x01D76C, at::act_splitline_pick_palette);          // 01D76C bsr.w act_splitline_pick_palette
    op_btst(Imm(FLAG_TOUCHED), Fld(1, obj::events));             // 01D770 btst #4,38(a1)
    bool passive;
    if (!br(CC_EQ)) {                                            // 01D776 beq.s $01D7A8
      op_bclr(Imm(FLAG_TOUCHED), Fld(1, obj::events));           // 01D778 bclr #4,38(a1)
      op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));              // 01D77E bclr #4,39(a1)
      op_move_w(Imm(0xFFFF), AbsW(ram::player_hp));              // 01D784 move.w #$FFFF,($FFC040).w
      op_move_l(An(1), PreDec(7));                               // 01D78A move.l a1,-(sp)
      op_lea(AbsW(ram::object_table), 1);                        // 01D78C lea ($FFC000).w,a1
      TR_JSR_L(0x01D790, at::player_set_state_35);               // 01D790 jsr player_set_state_35
      op_movea_l(PostInc(7), 1);                                 // 01D796 movea.l (sp)+,a1
      op_clr_w(AbsW(ram::partner_slot));                         // 01D798 clr.w ($FFC080).w
      op_move_b(Imm(0xFF), AbsW(ram::player_priority));          // 01D79C move.b #$FF,($FFC018).w
      TR_BSR_W(0x01D7A2, at::act_splitline_alt_palette);         // 01D7A2 bsr.w act_splitline_alt_palette
      bra();                                                     // 01D7A6 bra.s $01D7AE
      passive = true;
    } else {
      op_tst_w(AbsW(ram::stage_end_status));                     // 01D7A8 tst.w ($FFB02C).w
      passive = !br(CC_EQ);                                      // 01D7AC beq.s $01D7B4
    }
    if (passive) op_move_w(Imm(STATE_PASSIVE), Fld(1, obj::state));  // 01D7AE move.w #2,2(a1)
  }
  TR_BSR_W(0x01D7B4, at::act_splitline_bob);                     // 01D7B4 bsr.w act_splitline_bob
  op_move_l(AbsW(ram::player_x), Fld(1, obj::x));                // 01D7B8 move.l ($FFC006).w,6(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                              // 01D7BE move.w 10(a1),d0
  op_subi_w(SPLIT_LIFT, Dn(0));                                  // 01D7C2 subi.w #42,d0
  op_move_w(Dn(0), AbsW(ram::mirror_line_y));                    // 01D7C6 move.w d0,($FFB17C).w
  op_move_l(AbsW(ram::camera_x), Dn(0));                         // 01D7CA move.l ($FFB1D2).w,d0
  op_neg_l(Dn(0));                                               // 01D7CE neg.l d0
  op_move_l(Dn(0), AbsW(ram::plane_b_x));                        // 01D7D0 move.l d0,($FFB1B8).w
  TR_JMP_L(at::raster_split_update);                             // 01D7D4 jmp raster_split_update
}

VXM_ROUTINE(0x01D83E, actor_load_split_palette) {
  op_lea(AbsW(ram::palette_split_buffer), 2);                    // 01D83E lea ($FFF700).w,a2
  op_movea_l(PostInc(0), 3);                                     // 01D842 movea.l (a0)+,a3
  op_moveq(15, 0);                                               // 01D844 moveq #15,d0
  do {
    op_move_w(PostInc(3), PostInc(2));                           // 01D846 move.w (a3)+,(a2)+
  } while (op_dbf(0));                                           // 01D848 dbf d0,$01D846
  op_movea_l(PostInc(0), 3);                                     // 01D84C movea.l (a0)+,a3
  op_moveq(15, 0);                                               // 01D84E moveq #15,d0
  do {
    op_move_w(PostInc(3), PostInc(2));                           // 01D850 move.w (a3)+,(a2)+
  } while (op_dbf(0));                                           // 01D852 dbf d0,$01D850
  TR_TAIL(at::actor_split_palette_skip, 0);                      // runs on into $01D856
}

VXM_ROUTINE(0x01D856, actor_split_palette_skip) {
  TR_RTS();                                                      // 01D856 rts
}
