// The strider's master object (type 32): it moves itself into a fixed slot,
// builds its two legs, crosses the screen once in the background, then paces
// in the foreground dropping type-44 objects until its hit points run out or
// it walks into kind-1 terrain; then it breaks into pieces that fly apart,
// and it comes back for as many bouts as it has left.
#include "game/actors/actors4/strider_group.h"

namespace {

using namespace strider;

constexpr uint16_t STATE_BREAK = 4;
constexpr uint16_t STATE_SETUP = 1;
constexpr uint16_t STATE_LAUNCHED = 6;
constexpr uint16_t BROKEN_STATE = 5;
constexpr uint16_t FIRST_BOUTS = 1;           // fought twice
constexpr uint16_t SPAWN_X_MAX = 3136;        // entering further right wraps to the player's left
constexpr uint16_t SPAWN_X_MIN = 1388;
constexpr uint16_t ENTRY_OFFSET = 368;        // pixels from the player
constexpr uint16_t ENTRY_WRAP = 832;
constexpr uint16_t ENTRY_Y = 80;
constexpr uint16_t WHOLE_FRAME = 116;
constexpr uint16_t BROKEN_FRAME = 120;
constexpr uint16_t BASE_HIT_POINTS = 32;
constexpr uint16_t BOX_W = 8;
constexpr uint16_t BOX_H = 48;
constexpr uint16_t CONTACT_DAMAGE = 16;
constexpr uint16_t STEP_SOUND = 0x0418;
constexpr uint16_t BREAK_SOUND = 0x0470;
constexpr uint16_t SHOWN_BELOW_X = 511;       // screen x 0-510 draws the group
constexpr uint16_t RIGHT_EXIT_X = 544;
constexpr uint32_t PROBE_UP = 0x00200000;     // 32 pixels above the master
constexpr uint32_t PROBE_AHEAD = 0x00400000;  // 64 pixels to its right
constexpr uint8_t KIND_WALL = 1;
constexpr uint16_t UNBOUNDED = 0x7FFF;
constexpr uint16_t LAST_SLOT_TYPE99 = 3;
constexpr uint16_t COPY_LONGS = 160;          // legs and the three slots after them, twice over
constexpr uint16_t LAUNCHED_SLOTS = 8;        // both legs, five pieces, the master

// The type-44 drops: every eight frames, 72 pixels above the master.
constexpr uint16_t DROP_FRAME_MASK = 7;
constexpr int16_t DROP_Y_SPEED = -2;
constexpr int16_t DROP_DY = -72;
constexpr uint16_t DROP_LIFE = 8;

}  // namespace

VXM_ROUTINE(0x022A0A, actor_strider_main) {
  op_tst_w(Fld(1, obj::hp));                                         // 022A0A tst.w 64(a1)
  if (!br(CC_PL)) {                                                  // 022A0E bpl.s $022A2A
    op_move_w(Imm(STATE_BREAK), Fld(1, obj::state));                 // 022A10 move.w #4,2(a1)
    op_bclr(Imm(6), Fld(1, obj::flags));                             // 022A16 bclr #6,39(a1)
    op_bclr(Imm(4), Fld(1, obj::flags));                             // 022A1C bclr #4,39(a1)
    op_clr_w(Fld(1, obj::hp));                                       // 022A22 clr.w 64(a1)
    op_clr_w(Fld(1, obj::damage));                                   // 022A26 clr.w 62(a1)
  }
  op_move_w(Fld(1, obj::state), Dn(0));                              // 022A2A move.w 2(a1),d0
  op_lsl_w(2, 0);                                                    // 022A2E lsl.w #2,d0
  op_movea_l(PcTable(rom::STRIDER_STATE_TABLE, 0), 0);               // 022A30 movea.l $022A38(pc,d0.w),a0
  TR_JSR_COMPUTED(0x022A34, tr_a(0), 0x022A36, tr_cyc_jsr(EA_IND));  // 022A34 jsr (a0)
  TR_RTS();                                                          // 022A36 rts
}

// The copy in the fixed slot starts in the set-up; the spawning slot is freed.
VXM_ROUTINE(0x022A58, actor_strider_relocate) {
  op_bclr(Imm(1), Fld(1, obj::flags));                       // 022A58 bclr #1,39(a1)
  op_move_w(Imm(STATE_SETUP), Fld(1, obj::state));           // 022A5E move.w #1,2(a1)
  op_move_w(Imm(1), Fld(1, obj::timer));                     // 022A64 move.w #1,80(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                  // 022A6A move.w #1,4(a1)
  op_move_b(Imm(FIRST_BOUTS), Fld(1, obj::bouts_left));      // 022A70 move.b #1,96(a1)
  op_move_w(Imm(SPAWN_X_MAX), Fld(1, obj::spawn_x_max));     // 022A76 move.w #$0C40,98(a1)
  op_move_w(Imm(SPAWN_X_MIN), Fld(1, obj::spawn_x_min));     // 022A7C move.w #$056C,100(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                       // 022A82 bclr #6,39(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                       // 022A88 bclr #4,39(a1)
  op_movea_l(An(1), 0);                                      // 022A8E movea.l a1,a0
  op_lea(AbsL(MASTER), 2);                                   // 022A90 lea ($FFC500).l,a2
  op_move_w(Imm(slot::BYTES / 4 - 1), Dn(0));                // 022A96 move.w #31,d0
  do {
    op_move_l(PostInc(0), PostInc(2));                       // 022A9A move.l (a0)+,(a2)+
  } while (op_dbf(0));                                       // 022A9C dbf d0,$022A9A
  TR_JMP_L(at::obj_clear_slot_a1);                           // 022AA0 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x022AA6, actor_strider_setup) {
  op_move_w(Imm(WHOLE_FRAME), Fld(1, obj::frame));                    // 022AA6 move.w #116,22(a1)
  op_addq_w(1, Fld(1, obj::state));                                   // 022AAC addq.w #1,2(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                             // 022AB0 move.b #1,28(a1)
  TR_JSR_L(0x022AB6, at::actor_strider_place_near_player);            // 022AB6 jsr actor_strider_place_near_player
  op_move_w(Imm(BASE_HIT_POINTS), AbsW(ram::scaled_hit_points));      // 022ABC move.w #32,($FFB178).w
  TR_JSR_L(0x022AC2, at::util_scale_hit_points);                      // 022AC2 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));           // 022AC8 move.w ($FFB178).w,64(a1)
  op_move_w(Imm(BOX_W), Fld(1, obj::box_w));                          // 022ACE move.w #8,54(a1)
  op_move_w(Imm(BOX_H), Fld(1, obj::box_h));                          // 022AD4 move.w #48,56(a1)
  op_move_w(Imm(CONTACT_DAMAGE), Fld(1, obj::contact_damage));        // 022ADA move.w #16,68(a1)
  op_lea(AbsL(LEG_A), 2);                                             // 022AE0 lea ($FFC180).l,a2
  op_move_w(Imm(TYPE_LEG_A), Ind(2));                                 // 022AE6 move.w #33,(a2)
  op_clr_w(Fld(2, obj::state));                                       // 022AEA clr.w 2(a2)
  op_lea(AbsL(LEG_B), 2);                                             // 022AEE lea ($FFC200).l,a2
  op_move_w(Imm(TYPE_LEG_B), Ind(2));                                 // 022AF4 move.w #34,(a2)
  op_clr_w(Fld(2, obj::state));                                       // 022AF8 clr.w 2(a2)
  TR_JMP_L(at::actor_strider_turn_at_left);                           // 022AFC jmp actor_strider_turn_at_left
}

// Enters beside the player on the side its bout count picks, wrapping to the
// other side near the ends of its range.
VXM_ROUTINE(0x022B02, actor_strider_place_near_player) {
  op_move_w(AbsW(ram::player_x), Dn(0));                    // 022B02 move.w ($FFC006).w,d0
  op_move_b(Fld(1, obj::bouts_left), Dn(1));                // 022B06 move.b 96(a1),d1
  op_btst(Imm(0), Dn(1));                                   // 022B0A btst #0,d1
  if (!br(CC_EQ)) {                                         // 022B0E beq.s $022B32
    op_move_b(Imm(0), Fld(1, obj::facing));                 // 022B10 move.b #0,26(a1)
    op_addi_w(ENTRY_OFFSET, Dn(0));                         // 022B16 addi.w #368,d0
    op_move_w(Fld(1, obj::spawn_x_max), Dn(1));             // 022B1A move.w 98(a1),d1
    op_cmp_w(Dn(1), Dn(0));                                 // 022B1E cmp.w d1,d0
    if (!br(CC_LT)) op_subi_w(ENTRY_WRAP, Dn(0));           // 022B20 blt.s $022B26 / 022B22 subi.w #832,d0
    op_move_w(Dn(0), Fld(1, obj::x));                       // 022B26 move.w d0,6(a1)
    op_move_w(Imm(ENTRY_Y), Fld(1, obj::y));                // 022B2A move.w #80,10(a1)
    TR_RTS();                                               // 022B30 rts
  }
  op_move_b(Imm(1), Fld(1, obj::facing));                   // 022B32 move.b #1,26(a1)
  op_subi_w(ENTRY_OFFSET, Dn(0));                           // 022B38 subi.w #368,d0
  op_move_w(Fld(1, obj::spawn_x_min), Dn(1));               // 022B3C move.w 100(a1),d1
  op_cmp_w(Dn(1), Dn(0));                                   // 022B40 cmp.w d1,d0
  if (!br(CC_GT)) op_addi_w(ENTRY_WRAP, Dn(0));             // 022B42 bgt.s $022B48 / 022B44 addi.w #832,d0
  op_move_w(Dn(0), Fld(1, obj::x));                         // 022B48 move.w d0,6(a1)
  op_move_w(Imm(ENTRY_Y), Fld(1, obj::y));                  // 022B4C move.w #80,10(a1)
  TR_RTS();                                                 // 022B52 rts
}

// Behind the scenery: no priority bit, harmless, not attackable.
VXM_ROUTINE(0x022B54, actor_strider_to_background) {
  TR_BSR_W(0x022B54, at::actor_strider_group_regs);  // 022B54 bsr.w actor_strider_group_regs
  op_bclr(Imm(6), Fld(1, obj::flags));               // 022B58 bclr #6,39(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));               // 022B5E bclr #4,39(a1)
  op_clr_b(Fld(2, obj::priority));                   // 022B64 clr.b 24(a2)
  op_clr_b(Fld(3, obj::priority));                   // 022B68 clr.b 24(a3)
  op_clr_b(Fld(4, obj::priority));                   // 022B6C clr.b 24(a4)
  op_clr_b(AbsL(EXIT_SIDE));                         // 022B70 clr.b ($FF2800).l
  op_move_w(Imm(STEP_SOUND), Dn(7));                 // 022B76 move.w #$0418,d7
  TR_JSR_L(0x022B7A, at::snd_request);               // 022B7A jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                  // 022B80 addq.w #1,2(a1)
  TR_RTS();                                          // 022B84 rts
}

VXM_ROUTINE(0x022B86, actor_strider_roam) {
  op_clr_b(Fld(1, obj::hidden));                            // 022B86 clr.b 28(a1)
  TR_JSR_L(0x022B8A, at::actor_strider_probe_ahead);        // 022B8A jsr actor_strider_probe_ahead
  TR_JSR_L(0x022B90, at::actor_strider_spawn_type44);       // 022B90 jsr actor_strider_spawn_type44
  op_move_w(Fld(1, obj::screen_x), Dn(0));                  // 022B96 move.w 40(a1),d0
  op_moveq(0, 1);                                           // 022B9A moveq #0,d1
  op_cmpi_w(SHOWN_BELOW_X, Dn(0));                          // 022B9C cmpi.w #511,d0
  if (!br(CC_CS)) op_moveq(1, 1);                           // 022BA0 bcs.s $022BA4 / 022BA2 moveq #1,d1
  TR_JSR_L(0x022BA4, at::actor_strider_set_hidden);         // 022BA4 jsr actor_strider_set_hidden
  op_tst_w(Dn(0));                                          // 022BAA tst.w d0
  if (!br(CC_PL)) TR_JMP_L(at::actor_strider_turn_at_left); // 022BAC bpl.s $022BB4 / 022BAE jmp actor_strider_turn_at_left
  op_cmpi_w(RIGHT_EXIT_X, Dn(0));                           // 022BB4 cmpi.w #544,d0
  if (!br(CC_LT)) TR_JMP_L(at::actor_strider_turn_at_right);// 022BB8 blt.s $022BC0 / 022BBA jmp actor_strider_turn_at_right
  TR_RTS();                                                 // 022BC0 rts
}

// Walking right into kind-1 terrain breaks the strider apart.
VXM_ROUTINE(0x022BC2, actor_strider_probe_ahead) {
  op_move_l(Fld(1, obj::x), Dn(4));                  // 022BC2 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                  // 022BC6 move.l 10(a1),d5
  op_subi_l(PROBE_UP, Dn(5));                        // 022BCA subi.l #$00200000,d5
  op_tst_b(Fld(1, obj::facing));                     // 022BD0 tst.b 26(a1)
  if (br(CC_EQ)) TR_RTS();                           // 022BD4 beq.s $022BEE / 022BEE rts
  op_addi_l(PROBE_AHEAD, Dn(4));                     // 022BD6 addi.l #$00400000,d4
  TR_JSR_L(0x022BDC, at::terrain_probe_d4d5);        // 022BDC jsr terrain_probe_d4d5
  op_cmpi_b(KIND_WALL, Dn(2));                       // 022BE2 cmpi.b #1,d2
  if (br(CC_NE)) TR_RTS();                           // 022BE6 bne.s $022BEE / 022BEE rts
  op_move_w(Imm(STATE_BREAK), Fld(1, obj::state));   // 022BE8 move.w #4,2(a1)
  TR_RTS();                                          // 022BEE rts
}

VXM_ROUTINE(0x022BF0, actor_strider_set_hidden) {
  TR_BSR_W(0x022BF0, at::actor_strider_group_regs);  // 022BF0 bsr.w actor_strider_group_regs
  op_move_b(Dn(1), Fld(2, obj::hidden));             // 022BF4 move.b d1,28(a2)
  op_move_b(Dn(1), Fld(3, obj::hidden));             // 022BF8 move.b d1,28(a3)
  op_move_b(Dn(1), Fld(4, obj::hidden));             // 022BFC move.b d1,28(a4)
  TR_RTS();                                          // 022C00 rts
}

VXM_ROUTINE(0x022C02, actor_strider_set_facing) {
  TR_BSR_W(0x022C02, at::actor_strider_group_regs);  // 022C02 bsr.w actor_strider_group_regs
  op_move_b(Dn(1), Fld(2, obj::facing));             // 022C06 move.b d1,26(a2)
  op_move_b(Dn(1), Fld(3, obj::facing));             // 022C0A move.b d1,26(a3)
  op_move_b(Dn(1), Fld(4, obj::facing));             // 022C0E move.b d1,26(a4)
  TR_RTS();                                          // 022C12 rts
}

// Having left at the left edge the group walks right; the second edge in
// turn brings it to the foreground.
VXM_ROUTINE(0x022C14, actor_strider_turn_at_left) {
  op_tst_b(Fld(1, obj::facing));                                 // 022C14 tst.b 26(a1)
  if (!br(CC_NE)) {                                              // 022C18 bne.s $022C24
    op_move_w(Imm(STEP_SOUND), Dn(7));                           // 022C1A move.w #$0418,d7
    TR_JSR_L(0x022C1E, at::snd_request);                         // 022C1E jsr snd_request
  }
  op_moveq(1, 1);                                                // 022C24 moveq #1,d1
  TR_BSR_W(0x022C26, at::actor_strider_set_facing);              // 022C26 bsr.w actor_strider_set_facing
  op_cmpi_b(EXIT_RIGHT, AbsL(EXIT_SIDE));                        // 022C2A cmpi.b #1,($FF2800).l
  if (br(CC_EQ)) TR_TAIL(at::actor_strider_to_foreground, 0);    // 022C32 beq.s actor_strider_to_foreground
  op_move_b(Imm(EXIT_LEFT), AbsL(EXIT_SIDE));                    // 022C34 move.b #2,($FF2800).l
  TR_RTS();                                                      // 022C3C rts
}

VXM_ROUTINE(0x022C3E, actor_strider_turn_at_right) {
  op_tst_b(Fld(1, obj::facing));                                 // 022C3E tst.b 26(a1)
  if (!br(CC_EQ)) {                                              // 022C42 beq.s $022C4E
    op_move_w(Imm(STEP_SOUND), Dn(7));                           // 022C44 move.w #$0418,d7
    TR_JSR_L(0x022C48, at::snd_request);                         // 022C48 jsr snd_request
  }
  op_moveq(0, 1);                                                // 022C4E moveq #0,d1
  TR_BSR_W(0x022C50, at::actor_strider_set_facing);              // 022C50 bsr.w actor_strider_set_facing
  op_cmpi_b(EXIT_LEFT, AbsL(EXIT_SIDE));                         // 022C54 cmpi.b #2,($FF2800).l
  if (br(CC_EQ)) TR_TAIL(at::actor_strider_to_foreground, 0);    // 022C5C beq.s actor_strider_to_foreground
  op_move_b(Imm(EXIT_RIGHT), AbsL(EXIT_SIDE));                   // 022C5E move.b #1,($FF2800).l
  TR_RTS();                                                      // 022C66 rts
}

// In front: hurts the player, can be attacked, flashes when hit.
VXM_ROUTINE(0x022C68, actor_strider_to_foreground) {
  op_bset(Imm(6), Fld(2, obj::flags));         // 022C68 bset #6,39(a2)
  op_bset(Imm(4), Fld(2, obj::flags));         // 022C6E bset #4,39(a2)
  op_bset(Imm(7), Fld(2, obj::flags));         // 022C74 bset #7,39(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority)); // 022C7A move.b #$FF,24(a2)
  op_move_b(Imm(0xFF), Fld(3, obj::priority)); // 022C80 move.b #$FF,24(a3)
  op_move_b(Imm(0xFF), Fld(4, obj::priority)); // 022C86 move.b #$FF,24(a4)
  TR_RTS();                                    // 022C8C rts
}

VXM_ROUTINE(0x022C8E, actor_strider_group_regs) {
  op_lea(AbsL(MASTER), 2);                           // 022C8E lea ($FFC500).l,a2
  op_lea(AbsL(LEG_A), 3);                            // 022C94 lea ($FFC180).l,a3
  op_lea(AbsL(LEG_B), 4);                            // 022C9A lea ($FFC200).l,a4
  op_lea(AbsL(PIECES), 5);                           // 022CA0 lea ($FFC280).l,a5
  op_lea(AbsL(PIECES + slot::BYTES), 6);             // 022CA6 lea ($FFC300).l,a6
  TR_RTS();                                          // 022CAC rts
}

VXM_ROUTINE(0x022CAE, actor_strider_set_part_states) {
  op_lea(AbsW(LEG_A + obj::state), 0);               // 022CAE lea ($FFC182).w,a0
  op_move_w(Dn(1), Ind(0));                          // 022CB2 move.w d1,(a0)
  op_move_w(Dn(1), Disp(0, slot::BYTES));            // 022CB4 move.w d1,128(a0)
  op_move_w(Dn(1), Disp(0, 2 * slot::BYTES));        // 022CB8 move.w d1,256(a0)
  op_move_w(Dn(1), Disp(0, 3 * slot::BYTES));        // 022CBC move.w d1,384(a0)
  TR_RTS();                                          // 022CC0 rts
}

// The pieces start as copies of the legs (the copy runs ahead of its source,
// so the two legs repeat across the five slots), then take their own frames.
VXM_ROUTINE(0x022CC2, actor_strider_break_apart) {
  op_move_w(Imm(BREAK_SOUND), Dn(7));                        // 022CC2 move.w #$0470,d7
  TR_JSR_L(0x022CC6, at::snd_request);                       // 022CC6 jsr snd_request
  TR_JSR_L(0x022CCC, at::actor_strider_group_regs);          // 022CCC jsr actor_strider_group_regs
  op_lea(AbsW(LEG_A), 0);                                    // 022CD2 lea ($FFC180).w,a0
  op_lea(AbsW(PIECES), 6);                                   // 022CD6 lea ($FFC280).w,a6
  op_move_w(Imm(COPY_LONGS - 1), Dn(0));                     // 022CDA move.w #159,d0
  do {
    op_move_l(PostInc(0), PostInc(6));                       // 022CDE move.l (a0)+,(a6)+
  } while (op_dbf(0));                                       // 022CE0 dbf d0,$022CDE
  op_movea_l(An(5), 0);                                      // 022CE4 movea.l a5,a0
  op_lea(AbsL(rom::STRIDER_PIECE_FRAMES), 6);                // 022CE6 lea ($022D28).l,a6
  op_move_w(Imm(PIECE_COUNT - 1), Dn(0));                    // 022CEC move.w #4,d0
  do {
    op_move_w(Imm(TYPE_PIECE), Ind(0));                      // 022CF0 move.w #46,(a0)
    op_move_b(Imm(0xFF), Fld(0, obj::priority));             // 022CF4 move.b #$FF,24(a0)
    op_move_w(PostInc(6), Fld(0, obj::frame));               // 022CFA move.w (a6)+,22(a0)
    op_move_w(Imm(BROKEN_STATE), Fld(0, obj::state));        // 022CFE move.w #5,2(a0)
    op_clr_w(Fld(0, obj::anim_timer));                       // 022D04 clr.w 30(a0)
    op_clr_l(Fld(0, obj::anim_script));                      // 022D08 clr.l 34(a0)
    op_lea(Disp(0, slot::BYTES), 0);                         // 022D0C lea 128(a0),a0
  } while (op_dbf(0));                                       // 022D10 dbf d0,$022CF0
  op_move_w(Imm(BROKEN_FRAME), Fld(1, obj::frame));          // 022D14 move.w #120,22(a1)
  op_move_w(Imm(BROKEN_STATE), Fld(1, obj::state));          // 022D1A move.w #5,2(a1)
  op_moveq(BROKEN_STATE, 1);                                 // 022D20 moveq #5,d1
  TR_JMP_L(at::actor_strider_set_part_states);               // 022D22 jmp actor_strider_set_part_states
}

// Legs, pieces and the master (last) fly off with the launch tables.
VXM_ROUTINE(0x022D32, actor_strider_fling_parts) {
  op_bclr(Imm(4), Fld(1, obj::flags));                      // 022D32 bclr #4,39(a1)
  TR_JSR_L(0x022D38, at::actor_emit_type45_now);            // 022D38 jsr actor_emit_type45_now
  TR_JSR_L(0x022D3E, at::actor_strider_group_regs);         // 022D3E jsr actor_strider_group_regs
  op_moveq(LAUNCHED_SLOTS - 1, 0);                          // 022D44 moveq #7,d0
  op_moveq(STATE_LAUNCHED, 1);                              // 022D46 moveq #6,d1
  op_lea(AbsL(rom::LAUNCH_X_VELOCITIES), 4);                // 022D48 lea ($022D70).l,a4
  op_lea(AbsL(rom::LAUNCH_Y_VELOCITIES), 5);                // 022D4E lea ($022D94).l,a5
  TR_TAIL(at::actor_launch_slot_run, 0);                    // falls into actor_launch_slot_run
}

// Another bout from the set-up while bouts are left; after the last the
// right bounds open and a type-99 object is left in the last slot.
VXM_ROUTINE(0x022E2C, actor_strider_defeated) {
  TR_JSR_L(0x022E2C, at::hud_award_points_for_object);                     // 022E2C jsr hud_award_points_for_object
  op_tst_b(Fld(1, obj::bouts_left));                                        // 022E32 tst.b 96(a1)
  if (!br(CC_EQ)) {                                                         // 022E36 beq.s $022E44
    op_subq_b(1, Fld(1, obj::bouts_left));                                  // 022E38 subq.b #1,96(a1)
    op_move_w(Imm(STATE_SETUP), Fld(1, obj::state));                        // 022E3C move.w #1,2(a1)
    TR_RTS();                                                               // 022E42 rts
  }
  op_move_w(Imm(UNBOUNDED), AbsW(ram::camera_limits + 2));                  // 022E44 move.w #$7FFF,($FFB39E).w
  op_move_w(Imm(UNBOUNDED), AbsW(slot_field(slot::PLAYER, obj::x_max)));    // 022E4A move.w #$7FFF,($FFC070).w
  op_moveq(LAST_SLOT_TYPE99, 0);                                            // 022E50 moveq #3,d0
  TR_JSR_L(0x022E52, at::obj_spawn_type99);                                 // 022E52 jsr obj_spawn_type99
  TR_TAIL(at::actor_strider_remove, 0);                                     // falls into actor_strider_remove
}

VXM_ROUTINE(0x022E58, actor_strider_remove) {
  TR_JMP_L(at::obj_clear_slot_a1);  // 022E58 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x022FFC, actor_strider_spawn_type44) {
  op_lea(AbsW(MASTER), 3);                                   // 022FFC lea ($FFC500).w,a3
  op_lea(AbsL(rom::STRIDER_DROP_X_OFFSETS), 4);              // 023000 lea ($023080).l,a4
  op_lea(AbsL(rom::STRIDER_DROP_X_SPEEDS), 5);               // 023006 lea ($023084).l,a5
  op_move_w(Imm(DROP_FRAME_MASK), Dn(2));                    // 02300C move.w #7,d2
  op_move_w(Imm(static_cast<uint16_t>(DROP_Y_SPEED)), Dn(3));// 023010 move.w #-2,d3
  op_move_w(Imm(TYPE_DROP), Dn(4));                          // 023014 move.w #44,d4
  op_move_w(Imm(static_cast<uint16_t>(DROP_DY)), Dn(5));     // 023018 move.w #-72,d5
  op_move_w(Imm(DROP_LIFE), Dn(6));                          // 02301C move.w #8,d6
  op_move_l(Imm(rom::WALKER_CHILD_ANIMATION), Dn(7));         // 023020 move.l #$023088,d7
  TR_TAIL(at::actor_spawn_child_periodic, 0);                // falls into actor_spawn_child_periodic
}
