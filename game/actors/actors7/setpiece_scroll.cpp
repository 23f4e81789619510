// The contest's scroll sequence: the pending shifts of the scene side and of
// the player's side are applied once per frame, kept inside the screen, and
// the two sides are pushed apart when the rival comes within 128 pixels of
// the player. Also the placing of the fixed parts and the wrapping parts.
#include "game/actors/actors7/setpiece.h"

namespace {

constexpr uint16_t RIGHT_LIMIT = 320;
constexpr uint16_t MIN_GAP = 128;
constexpr uint16_t SCREEN_GEOMETRY = 1;   // parts are placed in screen coordinates
constexpr uint16_t PART_X_MASK = 0x0FFF;
constexpr uint16_t WRAP_MASK = 0x01FF;    // wrapping parts stay in 0-511
constexpr int PLAYER_SIDE_LAST = 19;      // twenty player-side objects

constexpr uint32_t SCENE_SHIFT = ram::setpiece_scene_shift;
constexpr uint32_t PLAYER_SHIFT = ram::setpiece_player_shift;
constexpr uint32_t RIVAL_X = setpiece::rival + obj::x;

}  // namespace

VXM_ROUTINE(0x02BF6C, setpiece_scroll_sequence) {
  TR_BSR_W(0x02BF6C, at::setpiece_apply_player_shift);              // 02BF6C bsr.w setpiece_apply_player_shift
  TR_BSR_W(0x02BF70, at::setpiece_apply_scene_shift);               // 02BF70 bsr.w setpiece_apply_scene_shift
  // The rival no further right than 320.
  op_move_w(AbsL(SCENE_SHIFT), Dn(0));                              // 02BF74 move.w $FF280E,d0
  op_add_w(AbsL(RIVAL_X), Dn(0));                                   // 02BF7A add.w $FFCF06,d0
  op_cmpi_w(RIGHT_LIMIT, Dn(0));                                    // 02BF80 cmpi.w #320,d0
  if (!br(CC_LT)) {                                                 // 02BF84 blt.s $02BF98
    op_move_w(Imm(RIGHT_LIMIT), Dn(1));                             // 02BF86 move.w #320,d1
    op_sub_w(Dn(0), Dn(1));                                         // 02BF8A sub.w d0,d1
    op_add_w(Dn(1), AbsL(SCENE_SHIFT));                             // 02BF8C add.w d1,$FF280E
    op_add_w(Dn(1), AbsL(PLAYER_SHIFT));                            // 02BF92 add.w d1,$FF2810
  }
  // The player no further left than 0: both sides move by the player's x.
  op_move_w(AbsL(ram::player_x), Dn(0));                            // 02BF98 move.w $FFC006,d0
  op_add_w(AbsL(PLAYER_SHIFT), Dn(0));                              // 02BF9E add.w $FF2810,d0
  op_neg_w(Dn(0));                                                  // 02BFA4 neg.w d0
  op_btst(Imm(15), Dn(0));                                          // 02BFA6 btst #15,d0
  if (!br(CC_NE)) {                                                 // 02BFAA bne.s $02BFBE
    op_move_w(AbsL(ram::player_x), Dn(1));                          // 02BFAC move.w $FFC006,d1
    op_sub_w(Dn(1), AbsL(SCENE_SHIFT));                             // 02BFB2 sub.w d1,$FF280E
    op_sub_w(Dn(1), AbsL(PLAYER_SHIFT));                            // 02BFB8 sub.w d1,$FF2810
  }
  // Half of a gap below 128 to each side; an odd pixel is dropped.
  op_move_w(AbsL(RIVAL_X), Dn(0));                                  // 02BFBE move.w $FFCF06,d0
  op_add_w(AbsL(SCENE_SHIFT), Dn(0));                               // 02BFC4 add.w $FF280E,d0
  if (!br(CC_PL)) op_neg_w(Dn(0));                                  // 02BFCA bpl.s $02BFCE / 02BFCC neg.w d0
  op_move_w(AbsL(ram::player_x), Dn(1));                            // 02BFCE move.w $FFC006,d1
  op_add_w(AbsL(PLAYER_SHIFT), Dn(1));                              // 02BFD4 add.w $FF2810,d1
  if (!br(CC_PL)) op_neg_w(Dn(1));                                  // 02BFDA bpl.s $02BFDE / 02BFDC neg.w d1
  op_sub_w(Dn(1), Dn(0));                                           // 02BFDE sub.w d1,d0
  op_move_w(Dn(0), Dn(1));                                          // 02BFE0 move.w d0,d1
  op_subi_w(MIN_GAP, Dn(1));                                        // 02BFE2 subi.w #128,d1
  op_btst(Imm(15), Dn(1));                                          // 02BFE6 btst #15,d1
  if (!br(CC_EQ)) {                                                 // 02BFEA beq.s $02C000
    op_move_w(Imm(MIN_GAP), Dn(1));                                 // 02BFEC move.w #128,d1
    op_sub_w(Dn(0), Dn(1));                                         // 02BFF0 sub.w d0,d1
    op_lsr_w(1, 1);                                                 // 02BFF2 lsr.w #1,d1
    op_add_w(Dn(1), AbsL(SCENE_SHIFT));                             // 02BFF4 add.w d1,$FF280E
    op_sub_w(Dn(1), AbsL(PLAYER_SHIFT));                            // 02BFFA sub.w d1,$FF2810
  }
  // The limits again, now for one side each.
  op_move_w(AbsL(RIVAL_X), Dn(0));                                  // 02C000 move.w $FFCF06,d0
  op_add_w(AbsL(SCENE_SHIFT), Dn(0));                               // 02C006 add.w $FF280E,d0
  op_subi_w(RIGHT_LIMIT, Dn(0));                                    // 02C00C subi.w #320,d0
  op_btst(Imm(15), Dn(0));                                          // 02C010 btst #15,d0
  if (!br(CC_NE))                                                   // 02C014 bne.s $02C01C
    op_sub_w(Dn(0), AbsL(SCENE_SHIFT));                             // 02C016 sub.w d0,$FF280E
  op_move_w(AbsL(ram::player_x), Dn(0));                            // 02C01C move.w $FFC006,d0
  op_add_w(AbsL(PLAYER_SHIFT), Dn(0));                              // 02C022 add.w $FF2810,d0
  op_btst(Imm(15), Dn(0));                                          // 02C028 btst #15,d0
  if (!br(CC_EQ)) {                                                 // 02C02C beq.s $02C036
    op_neg_w(Dn(0));                                                // 02C02E neg.w d0
    op_add_w(Dn(0), AbsL(PLAYER_SHIFT));                            // 02C030 add.w d0,$FF2810
  }
  // Both sides moving one way: the wrapping parts go with the player's side.
  bool same_way = false;
  op_tst_w(AbsL(SCENE_SHIFT));                                      // 02C036 tst.w $FF280E
  if (!br(CC_EQ)) {                                                 // 02C03C beq.s $02C074
    op_tst_w(AbsL(PLAYER_SHIFT));                                   // 02C03E tst.w $FF2810
    if (!br(CC_EQ)) {                                               // 02C044 beq.s $02C074
      op_tst_w(AbsL(SCENE_SHIFT));                                  // 02C046 tst.w $FF280E
      if (!br(CC_MI)) {                                             // 02C04C bmi.s $02C058
        op_tst_w(AbsL(PLAYER_SHIFT));                               // 02C04E tst.w $FF2810
        same_way = !br(CC_MI);                                      // 02C054 bmi.s $02C074
        if (same_way) bra();                                        // 02C056 bra.s $02C060
      } else {
        op_tst_w(AbsL(PLAYER_SHIFT));                               // 02C058 tst.w $FF2810
        same_way = !br(CC_PL);                                      // 02C05E bpl.s $02C074
      }
    }
  }
  if (same_way) {
    op_move_w(AbsL(PLAYER_SHIFT), AbsL(ram::setpiece_wrap_shift));  // 02C060 move.w $FF2810,$FF282E
    op_move_w(AbsL(PLAYER_SHIFT), AbsL(ram::setpiece_same_way_shift));  // 02C06A move.w $FF2810,$FF2838
  }
  TR_BSR_W(0x02C074, at::setpiece_apply_scene_shift);               // 02C074 bsr.w setpiece_apply_scene_shift
  // The player's side: the player, its twenty objects and, opposite, the camera.
  op_move_w(AbsL(PLAYER_SHIFT), Dn(0));                             // 02C078 move.w $FF2810,d0
  op_clr_w(AbsL(PLAYER_SHIFT));                                     // 02C07E clr.w $FF2810
  op_add_w(Dn(0), AbsL(ram::player_x));                             // 02C084 add.w d0,$FFC006
  op_move_w(Imm(PLAYER_SIDE_LAST), Dn(1));                          // 02C08A move.w #19,d1
  op_lea(AbsL(rom::STEPGROUP_C_MEMBERS), 3);                        // 02C08E lea $02BA50,a3
  do {
    op_move_w(Dn(1), Dn(2));                                        // 02C094 move.w d1,d2
    op_lsl_w(2, 2);                                                 // 02C096 lsl.w #2,d2
    op_movea_l(Idx(3, tr_ext(2, false, 0)), 2);                     // 02C098 movea.l 0(a3,d2.w),a2
    op_add_w(Dn(0), Fld(2, obj::x));                                // 02C09C add.w d0,6(a2)
  } while (op_dbf(1));                                              // 02C0A0 dbf d1,$02C094
  op_neg_w(Dn(0));                                                  // 02C0A4 neg.w d0
  op_add_w(Dn(0), AbsL(ram::camera_x));                             // 02C0A6 add.w d0,$FFB1D2
  TR_BSR_W(0x02C0AC, at::setpiece_shift_parts_x);                   // 02C0AC bsr.w setpiece_shift_parts_x
  TR_RTS();                                                         // 02C0B0 rts
}

// Moves the player and, opposite, the camera by the pending player shift;
// the player's twenty objects follow only at the end of the sequence.
VXM_ROUTINE(0x02B2CC, setpiece_apply_player_shift) {
  op_move_w(AbsL(PLAYER_SHIFT), Dn(0));                             // 02B2CC move.w $FF2810,d0
  op_clr_w(AbsL(PLAYER_SHIFT));                                     // 02B2D2 clr.w $FF2810
  op_add_w(Dn(0), AbsL(ram::player_x));                             // 02B2D8 add.w d0,$FFC006
  op_neg_w(Dn(0));                                                  // 02B2DE neg.w d0
  op_add_w(Dn(0), AbsL(ram::camera_x));                             // 02B2E0 add.w d0,$FFB1D2
  TR_BSR_W(0x02B2E6, at::setpiece_parts_set_1);                     // 02B2E6 bsr.w setpiece_parts_set_1
  TR_BSR_W(0x02B2EA, at::setpiece_parts_set_0);                     // 02B2EA bsr.w setpiece_parts_set_0
  op_move_w(Imm(10), Dn(7));                                        // 02B2EE move.w #10,d7
  TR_BSR_W(0x02B2F2, at::stepgroup_run_c);                          // 02B2F2 bsr.w stepgroup_run_c
  op_move_w(Imm(5), Dn(7));                                         // 02B2F6 move.w #5,d7
  TR_BRA(at::stepgroup_run_d);                                      // 02B2FA bra.w stepgroup_run_d
}

VXM_ROUTINE(0x02B248, setpiece_apply_scene_shift) {
  op_move_w(AbsL(SCENE_SHIFT), Dn(4));                              // 02B248 move.w $FF280E,d4
  op_clr_w(AbsL(SCENE_SHIFT));                                      // 02B24E clr.w $FF280E
  op_moveq(0, 6);                                                   // 02B254 moveq #0,d6
  op_add_w(Dn(4), Fld(1, setpiece::scene_x));                       // 02B256 add.w d4,80(a1)
  op_move_w(Fld(1, setpiece::scene_x), AbsW(ram::plane_b_x));       // 02B25A move.w 80(a1),($B1B8).w
  TR_BSR_S(0x02B260, at::setpiece_place_parts);                     // 02B260 bsr.s setpiece_place_parts
  TR_RTS();                                                         // 02B262 rts
}

// The shown fixed part.
VXM_ROUTINE(0x02B6CA, setpiece_parts_set_0) {
  op_moveq(0, 0);                                                   // 02B6CA moveq #0,d0
  op_lea(AbsL(rom::SETPIECE_FIXED_PARTS_0), 3);                     // 02B6CC lea $02B760,a3
  op_lea(AbsL(rom::SETPIECE_FIXED_PARTS_0_X), 4);                   // 02B6D2 lea $02B76C,a4
  op_lea(AbsL(rom::SETPIECE_FIXED_PARTS_0_Y), 5);                   // 02B6D8 lea $02B776,a5
  TR_BSR_S(0x02B6DE, at::setpiece_parts_apply);                     // 02B6DE bsr.s setpiece_parts_apply
  op_move_b(Imm(0), Fld(2, obj::hidden));                           // 02B6E0 move.b #0,28(a2)
  TR_RTS();                                                         // 02B6E6 rts
}

// The two hidden fixed parts. The four bytes the branch skips are an entry
// of their own that the cartridge serves.
VXM_ROUTINE(0x02B6E8, setpiece_parts_set_1) {
  op_moveq(1, 0);                                                   // 02B6E8 moveq #1,d0
  bra();                                                            // 02B6EA bra.s $02B6F0
  op_lea(AbsL(rom::SETPIECE_FIXED_PARTS_1), 3);                     // 02B6F0 lea $02B750,a3
  op_lea(AbsL(rom::SETPIECE_FIXED_PARTS_1_X), 4);                   // 02B6F6 lea $02B764,a4
  op_lea(AbsL(rom::SETPIECE_FIXED_PARTS_1_Y), 5);                   // 02B6FC lea $02B76E,a5
  TR_TAIL(at::setpiece_parts_apply, 0);                             // falls into setpiece_parts_apply
}

// D0.w = last index, A3/A4/A5 = slots, x words, y words. With the screen
// geometry the positions become screen coordinates.
VXM_ROUTINE(0x02B702, setpiece_parts_apply) {
  do {
    op_move_w(Dn(0), Dn(1));                                        // 02B702 move.w d0,d1
    op_lsl_w(2, 1);                                                 // 02B704 lsl.w #2,d1
    op_movea_l(Idx(3, tr_ext(1, false, 0)), 2);                     // 02B706 movea.l 0(a3,d1.w),a2
    op_move_b(Imm(1), Fld(2, obj::hidden));                         // 02B70A move.b #1,28(a2)
    op_move_w(Dn(0), Dn(1));                                        // 02B710 move.w d0,d1
    op_add_w(Dn(1), Dn(1));                                         // 02B712 add.w d1,d1
    op_move_w(Idx(4, tr_ext(1, false, 0)), Dn(2));                  // 02B714 move.w 0(a4,d1.w),d2
    op_cmpi_w(SCREEN_GEOMETRY, AbsW(ram::scroll_geometry));         // 02B718 cmpi.w #1,($B1D0).w
    if (!br(CC_NE)) {                                               // 02B71E bne.s $02B728
      op_andi_w(PART_X_MASK, Dn(2));                                // 02B720 andi.w #$0FFF,d2
      op_sub_w(AbsW(ram::camera_x), Dn(2));                         // 02B724 sub.w ($B1D2).w,d2
    }
    op_move_w(Dn(2), Fld(2, obj::x));                               // 02B728 move.w d2,6(a2)
    op_move_w(Idx(5, tr_ext(1, false, 0)), Dn(2));                  // 02B72C move.w 0(a5,d1.w),d2
    op_cmpi_w(SCREEN_GEOMETRY, AbsW(ram::scroll_geometry));         // 02B730 cmpi.w #1,($B1D0).w
    if (!br(CC_NE))                                                 // 02B736 bne.s $02B73C
      op_sub_w(AbsW(ram::camera_y), Dn(2));                         // 02B738 sub.w ($B1D6).w,d2
    op_move_w(Dn(2), Fld(2, obj::y));                               // 02B73C move.w d2,10(a2)
  } while (op_dbf(0));                                              // 02B740 dbf d0,$02B702
  TR_RTS();                                                         // 02B744 rts
}

// The mask applies even when there is no shift.
VXM_ROUTINE(0x02C130, setpiece_shift_parts_x) {
  op_move_w(AbsL(ram::setpiece_wrap_shift), Dn(0));                 // 02C130 move.w $FF282E,d0
  op_move_w(Imm(3), Dn(1));                                         // 02C136 move.w #3,d1
  op_lea(AbsL(rom::SETPIECE_WRAP_PART_SLOTS), 3);                        // 02C13A lea $02C15E,a3
  do {
    op_move_w(Dn(1), Dn(2));                                        // 02C140 move.w d1,d2
    op_lsl_w(2, 2);                                                 // 02C142 lsl.w #2,d2
    op_movea_l(Idx(3, tr_ext(2, false, 0)), 2);                     // 02C144 movea.l 0(a3,d2.w),a2
    op_add_w(Dn(0), Fld(2, obj::x));                                // 02C148 add.w d0,6(a2)
    op_andi_w(WRAP_MASK, Fld(2, obj::x));                           // 02C14C andi.w #$01FF,6(a2)
  } while (op_dbf(1));                                              // 02C152 dbf d1,$02C140
  op_clr_w(AbsL(ram::setpiece_wrap_shift));                         // 02C156 clr.w $FF282E
  TR_RTS();                                                         // 02C15C rts
}
