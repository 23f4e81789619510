// The contest's strike exchange: a side in its striking phase strikes when
// its striker is within 72 pixels of the struck object; the struck side then
// takes its toll (the player's hit points by difficulty, or one of the
// rival's hits) and recoils and flashes until its timer runs out. Also the
// pad gate that passes the pad to the player's side only while it is free.
#include "game/actors/actors7/setpiece.h"

namespace {

constexpr uint16_t STRIKING_PHASE = 2;
constexpr uint16_t REACH = 72;
constexpr uint16_t FLASH_FRAMES = 21;
constexpr uint16_t LAST_HIT_FLASH_FRAMES = 48;
constexpr uint16_t HIT_STOP = 16;
constexpr uint32_t PLAYER_RECOIL = 0xFFF20000;  // -14.0
constexpr uint32_t RIVAL_RECOIL = 0x000E0000;   // +14.0
constexpr uint32_t RECOIL_EASE = 0x8000;        // 0.5 per frame toward 0

}  // namespace

VXM_ROUTINE(0x02BDD8, setpiece_strike_test_player) {
  op_lea(AbsW(ram::object_table), 2);                              // 02BDD8 lea ($C000).w,a2
  op_lea(AbsW(setpiece::player_striker), 3);                       // 02BDDC lea ($C300).w,a3
  op_lea(AbsL(ram::setpiece_player_struck_count), 4);              // 02BDE0 lea $FF2820,a4
  op_lea(AbsL(ram::setpiece_player_flash_timer), 5);               // 02BDE6 lea $FF2824,a5
  op_lea(AbsL(at::setpiece_impact_spawn), 6);                      // 02BDEC lea $02C2F4,a6
  op_move_l(Imm(PLAYER_RECOIL), AbsL(ram::setpiece_player_recoil_speed));  // 02BDF2 move.l #$FFF20000,$FF282A
  op_move_w(Fld(1, setpiece::group_b_state), Dn(0));               // 02BDFC move.w 90(a1),d0
  TR_BRA(at::setpiece_strike_test);                                // 02BE00 bra.s setpiece_strike_test
}

VXM_ROUTINE(0x02BE02, setpiece_strike_test_rival) {
  op_lea(AbsW(setpiece::rival), 2);                                // 02BE02 lea ($CF00).w,a2
  op_lea(AbsW(setpiece::rival_striker), 3);                        // 02BE06 lea ($D480).w,a3
  op_lea(AbsL(ram::setpiece_rival_struck_count), 4);               // 02BE0A lea $FF281E,a4
  op_lea(AbsL(ram::setpiece_rival_flash_timer), 5);                // 02BE10 lea $FF2822,a5
  op_lea(AbsL(at::setpiece_rival_strike_effect), 6);               // 02BE16 lea $02C2E2,a6
  op_move_l(Imm(RIVAL_RECOIL), AbsL(ram::setpiece_rival_recoil_speed));  // 02BE1C move.l #$000E0000,$FF2826
  op_move_w(Fld(1, setpiece::group_d_state), Dn(0));               // 02BE26 move.w 94(a1),d0
  TR_TAIL(at::setpiece_strike_test, 0);                            // falls into setpiece_strike_test
}

// D0.w = the striking side's phase, A2 = struck, A3 = striker, A4 = struck
// count, A5 = flash timer, A6 = the routine that marks the strike (called
// with D5/D6 = the striker's position).
VXM_ROUTINE(0x02BE2A, setpiece_strike_test) {
  op_cmpi_w(STRIKING_PHASE, Dn(0));                                // 02BE2A cmpi.w #2,d0
  if (br(CC_NE)) TR_RTS();                                         // 02BE2E bne.s $02BE66
  op_move_w(Fld(2, obj::x), Dn(1));                                // 02BE30 move.w 6(a2),d1
  op_sub_w(Fld(3, obj::x), Dn(1));                                 // 02BE34 sub.w 6(a3),d1
  op_tst_w(Dn(1));                                                 // 02BE38 tst.w d1
  if (!br(CC_PL)) op_neg_w(Dn(1));                                 // 02BE3A bpl.s $02BE3E / 02BE3C neg.w d1
  op_cmpi_w(REACH, Dn(1));                                         // 02BE3E cmpi.w #72,d1
  if (br(CC_GE)) TR_RTS();                                         // 02BE42 bge.s $02BE66
  op_move_w(Imm(FLASH_FRAMES), Ind(5));                            // 02BE44 move.w #21,(a5)
  op_addq_w(1, Ind(4));                                            // 02BE48 addq.w #1,(a4)
  op_move_w(Imm(HIT_STOP), AbsL(ram::attack_hit_stop));            // 02BE4A move.w #16,$FFB05C
  op_move_w(Fld(3, obj::x), Dn(5));                                // 02BE52 move.w 6(a3),d5
  op_move_w(Fld(3, obj::y), Dn(6));                                // 02BE56 move.w 10(a3),d6
  TR_JSR_COMPUTED(0x02BE5A, tr_a(6), 0x02BE5C, tr_cyc_jsr(EA_IND));  // 02BE5A jsr (a6)
  op_move_w(Imm(0x047F), Dn(7));                                   // 02BE5C move.w #$047F,d7
  TR_JSR_L(0x02BE60, at::snd_request);                             // 02BE60 jsr snd_request
  TR_RTS();                                                        // 02BE66 rts
}

// The player's toll by difficulty; below 0 hit points the player is
// defeated and the set piece moves on a state.
VXM_ROUTINE(0x02BE68, setpiece_player_struck) {
  op_move_w(AbsL(ram::difficulty), Dn(0));                         // 02BE68 move.w $FFFB16,d0
  bool low = br(CC_EQ);                                            // 02BE6E beq.s $02BE90
  if (!low) {
    op_cmpi_w(1, Dn(0));                                           // 02BE70 cmpi.w #1,d0
    low = br(CC_EQ);                                               // 02BE74 beq.s $02BE90
  }
  if (!low) {
    op_cmpi_w(2, Dn(0));                                           // 02BE76 cmpi.w #2,d0
    if (br(CC_EQ)) {                                               // 02BE7A beq.s $02BE86
      op_subi_w(24, AbsL(ram::player_hp));                         // 02BE86 subi.w #24,$FFC040
    } else {
      op_subi_w(64, AbsL(ram::player_hp));                         // 02BE7C subi.w #64,$FFC040
    }
    bra();                                                         // 02BE84/02BE8E bra.s $02BE98
  } else {
    op_subi_w(16, AbsL(ram::player_hp));                           // 02BE90 subi.w #16,$FFC040
  }
  op_tst_w(AbsL(ram::player_hp));                                  // 02BE98 tst.w $FFC040
  if (!br(CC_PL)) {                                                // 02BE9E bpl.s $02BEC0
    op_move_w(An(1), PreDec(7));                                   // 02BEA0 move.w a1,-(a7)
    op_lea(AbsW(ram::object_table), 1);                            // 02BEA2 lea ($C000).w,a1
    TR_JSR_L(0x02BEA6, at::player_set_state_35);                   // 02BEA6 jsr player_set_state_35
    op_movea_w(PostInc(7), 1);                                     // 02BEAC movea.w (a7)+,a1
    op_clr_w(AbsL(setpiece::command_source));                      // 02BEAE clr.w $FF2804
    op_move_w(Imm(0xFFFF), AbsL(setpiece::caught_latch));          // 02BEB4 move.w #$FFFF,$FF2836
    op_addq_w(1, Fld(1, obj::state));                              // 02BEBC addq.w #1,2(a1)
  }
  op_addq_w(1, AbsL(ram::setpiece_player_struck_count));           // 02BEC0 addq.w #1,$FF2820
  TR_RTS();                                                        // 02BEC6 rts
}

// The rival's last hit makes its flash last 48 frames.
VXM_ROUTINE(0x02BEC8, setpiece_rival_struck) {
  op_subq_w(1, AbsL(ram::setpiece_rival_hits_left));               // 02BEC8 subq.w #1,$FF2832
  if (!br(CC_NE))                                                  // 02BECE bne.s $02BED8
    op_move_w(Imm(LAST_HIT_FLASH_FRAMES), AbsL(ram::setpiece_rival_flash_timer));  // 02BED0 move.w #48,$FF2822
  op_addq_w(1, AbsL(ram::setpiece_rival_struck_count));            // 02BED8 addq.w #1,$FF281E
  TR_RTS();                                                        // 02BEDE rts
}

// The recoil shift is the speed's whole pixels; the speed eases by 0.5 per
// frame and stays once its high word is 0.
VXM_ROUTINE(0x02BEE0, setpiece_player_recoil) {
  op_lea(AbsL(ram::palette_line_3), 2);                            // 02BEE0 lea $FFF6E0,a2
  op_lea(AbsL(rom::SETPIECE_PLAYER_SIDE_PALETTE), 3);              // 02BEE6 lea $09EE12,a3
  op_lea(AbsL(ram::setpiece_player_flash_timer), 4);               // 02BEEC lea $FF2824,a4
  op_lea(AbsL(ram::setpiece_player_struck_count), 5);              // 02BEF2 lea $FF2820,a5
  op_move_w(AbsL(ram::setpiece_player_recoil_speed), AbsL(ram::setpiece_player_shift));  // 02BEF8 move.w $FF282A,$FF2810
  op_tst_w(AbsL(ram::setpiece_player_recoil_speed));               // 02BF02 tst.w $FF282A
  if (!br(CC_EQ))                                                  // 02BF08 beq.s $02BF14
    op_addi_l(RECOIL_EASE, AbsL(ram::setpiece_player_recoil_speed));  // 02BF0A addi.l #$8000,$FF282A
  TR_BRA(at::setpiece_recoil_flash);                               // 02BF14 bra.s setpiece_recoil_flash
}

VXM_ROUTINE(0x02BF16, setpiece_rival_recoil) {
  op_lea(AbsL(ram::palette_line_1), 2);                            // 02BF16 lea $FFF6A0,a2
  op_lea(AbsL(rom::SCENE_PALETTE_LINE_C), 3);                      // 02BF1C lea $09EDD2,a3
  op_lea(AbsL(ram::setpiece_rival_flash_timer), 4);                // 02BF22 lea $FF2822,a4
  op_lea(AbsL(ram::setpiece_rival_struck_count), 5);               // 02BF28 lea $FF281E,a5
  op_move_w(AbsL(ram::setpiece_rival_recoil_speed), AbsL(ram::setpiece_scene_shift));  // 02BF2E move.w $FF2826,$FF280E
  op_tst_w(AbsL(ram::setpiece_rival_recoil_speed));                // 02BF38 tst.w $FF2826
  if (!br(CC_EQ))                                                  // 02BF3E beq.s $02BF4A
    op_subi_l(RECOIL_EASE, AbsL(ram::setpiece_rival_recoil_speed));  // 02BF40 subi.l #$8000,$FF2826
  TR_TAIL(at::setpiece_recoil_flash, 0);                           // falls into setpiece_recoil_flash
}

// A2 = palette line, A3 = own colours, A4 = timer, A5 = struck count. The
// flash colours show on odd frames, never on the last one.
VXM_ROUTINE(0x02BF4A, setpiece_recoil_flash) {
  op_subq_w(1, Ind(4));                                            // 02BF4A subq.w #1,(a4)
  if (!br(CC_NE)) {                                                // 02BF4C bne.s $02BF52
    op_clr_w(Ind(5));                                              // 02BF4E clr.w (a5)
    bra();                                                         // 02BF50 bra.s $02BF60
  } else {
    op_btst(Imm(0), AbsW(ram::frame_counter_low));                 // 02BF52 btst #0,($B001).w
    if (!br(CC_EQ))                                                // 02BF58 beq.s $02BF60
      op_lea(AbsL(rom::FIGURE_FLASH_PALETTE), 3);                  // 02BF5A lea $06123A,a3
  }
  op_bset(Imm(0), AbsW(ram::palette_dirty));                       // 02BF60 bset #0,($B075).w
  TR_JMP_L(at::pal_copy_16);                                       // 02BF66 jmp pal_copy_16
}

VXM_ROUTINE(0x02B482, setpiece_pad_gate) {
  bool free = false;
  op_tst_b(AbsW(ram::player_priority));                            // 02B482 tst.b ($C018).w
  if (!br(CC_NE)) {                                                // 02B486 bne.s $02B4A0
    op_tst_w(AbsL(ram::setpiece_player_struck_count));             // 02B488 tst.w $FF2820
    if (!br(CC_NE)) {                                              // 02B48E bne.s $02B4A0
      op_cmpi_w(1, Fld(1, setpiece::group_d_state));               // 02B490 cmpi.w #1,94(a1)
      free = !br(CC_GE);                                           // 02B496 bge.s $02B4A0
    }
  }
  if (free) {
    op_move_b(AbsW(ram::pad_held), Fld(1, setpiece::commands_d));  // 02B498 move.b ($B070).w,99(a1)
    TR_RTS();                                                      // 02B49E rts
  }
  op_clr_b(Fld(1, setpiece::commands_d));                          // 02B4A0 clr.b 99(a1)
  TR_RTS();                                                        // 02B4A4 rts
}
