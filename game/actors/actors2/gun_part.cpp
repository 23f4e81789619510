// An attackable part of the set piece that turns toward the player within
// one quarter of the directions and fires now and then while the body lets
// it hurt. Destroyed, it awards its points, patches two bytes named by its
// record and draws one block area from its record through a one-entry block
// script held in its own slot, then throws debris and frees its slot.
// Listing addresses are counted from the entries and the state routines by
// instruction lengths.
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

constexpr uint32_t ANIMATION = 0x0001BBFA;

// Offsets into the part's record from where +82 points after the first
// frame (record byte 8).
constexpr int BLOCKS_FACING_0 = 0;    // record byte 8
constexpr int PATCH_BYTE_A = 4;       // record byte 12
constexpr int PATCH_BYTE_B = 10;      // record byte 18
constexpr int BLOCKS_FACING_1 = 6;    // record byte 14
constexpr int FACING_MASK = 12;       // record word 20
constexpr int PATCH_ADDRESS_A = 14;   // record long 22
constexpr int PATCH_ADDRESS_B = 18;   // record long 26

// The aim reads the facing and mirror bytes before this frame rewrites them.
void aim_and_face() {
  op_btst(Imm(4), Fld(1, obj::flags));                                   // 01BB28 btst #4,39(a1)
  if (!br(CC_EQ)) {                                                      // 01BB2E beq.s $01BB34
    TR_BSR_W(0x01BB30, at::act_planebody_gun_aim);                       // 01BB30 bsr.w act_planebody_gun_aim
  }
  op_movea_l(Fld(1, obj::part_record), 0);                               // 01BB34 movea.l 82(a1),a0
  op_move_w(Disp(0, FACING_MASK), Dn(0));                                // 01BB38 move.w 12(a0),d0
  op_move_w(AbsW(BODY_FACING), Dn(1));                                   // 01BB3C move.w ($C19A).w,d1
  op_eor_w(Dn(1), Dn(0));                                                // 01BB40 eor.w d1,d0
  op_move_w(Dn(0), Fld(1, obj::facing));                                 // 01BB42 move.w d0,26(a1)
  TR_RTS();                                                              // 01BB46 rts
}

// The block step draws the chosen area once, in this frame's block step,
// from the one-entry script in +86.
void show_damage() {
  TR_JSR_L(0x01BB62, at::obj_set_flash_phase);                           // 01BB62 jsr obj_set_flash_phase
  op_tst_l(AbsL(ram::anim_b_script));                                    // 01BB68 tst.l ($FFB184).l
  if (!br(CC_EQ)) {                                                      // 01BB6E beq.s $01BB78
    op_move_w(Imm(0xFFFF), Fld(1, obj::timer));                          // 01BB70 move.w #$FFFF,80(a1)
    TR_RTS();                                                            // 01BB76 rts
  }
  op_movea_l(Fld(1, obj::part_record), 0);                               // 01BB78 movea.l 82(a1),a0
  op_movea_l(Disp(0, PATCH_ADDRESS_A), 2);                               // 01BB7C movea.l 14(a0),a2
  op_move_b(Disp(0, PATCH_BYTE_A), Ind(2));                              // 01BB80 move.b 4(a0),(a2)
  op_movea_l(Disp(0, PATCH_ADDRESS_B), 2);                               // 01BB84 movea.l 18(a0),a2
  op_move_b(Disp(0, PATCH_BYTE_B), Ind(2));                              // 01BB88 move.b 10(a0),(a2)
  op_tst_b(AbsL(BODY_FACING));                                           // 01BB8C tst.b ($FFC19A).l
  if (!br(CC_EQ)) op_addq_l(BLOCKS_FACING_1 - BLOCKS_FACING_0, An(0));   // 01BB92 beq.s $01BB96 / 01BB94 addq.l #6,a0
  op_clr_w(Fld(1, obj::block_script));                                   // 01BB96 clr.w 86(a1)
  op_move_l(An(0), Disp(1, obj::block_script.offset + 2));               // 01BB9A move.l a0,88(a1)
  op_lea(Fld(1, obj::block_script), 0);                                  // 01BB9E lea 86(a1),a0
  op_move_l(An(0), AbsL(ram::anim_b_script));                            // 01BBA2 move.l a0,($FFB184).l
  op_clr_w(AbsL(ram::anim_b_timer));                                     // 01BBA8 clr.w ($FFB182).l
  op_clr_w(Fld(1, obj::part_mask));                                      // 01BBAE clr.w 96(a1)
  op_clr_w(Fld(1, obj::events));                                         // 01BBB2 clr.w 38(a1)
  op_move_w(Imm(32), Fld(1, obj::timer));                                // 01BBB6 move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01BBBC addq.w #1,2(a1)
  TR_RTS();                                                              // 01BBC0 rts
}

void init() {
  op_move_l(Imm(ANIMATION), Fld(1, obj::anim_script));                   // 01BB0A move.l #$0001BBFA,34(a1)
  op_move_w(Imm(96), AbsW(ram::scaled_hit_points));                      // 01BB12 move.w #96,($B178).w
  TR_JSR_L(0x01BB18, at::util_scale_hit_points);                         // 01BB18 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));              // 01BB1E move.w ($B178).w,64(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01BB24 addq.w #1,2(a1)
  aim_and_face();                                                        // runs on into $01BB28
}

void destroyed() {
  op_move_w(Imm(0x0022), Dn(7));                                         // 01BB48 move.w #$0022,d7
  TR_JSR_L(0x01BB4C, at::snd_request);                                   // 01BB4C jsr snd_request
  op_clr_w(Fld(1, obj::part_mask));                                      // 01BB52 clr.w 96(a1)
  op_clr_w(Fld(1, obj::events));                                         // 01BB56 clr.w 38(a1)
  op_clr_w(Fld(1, obj::timer));                                          // 01BB5A clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01BB5E addq.w #1,2(a1)
  show_damage();                                                         // runs on into $01BB62
}

void debris() {
  part_debris_registers(3, 31, 31, true);                                // 01BBC2-01BBD2 d0, d4, d5, d6, d7
  TR_JSR_L(0x01BBD6, at::obj_spawn_debris312_at_origin);                 // 01BBD6 jsr obj_spawn_debris312_at_origin
  TR_JSR_L(0x01BBDC, at::obj_set_flash_phase);                           // 01BBDC jsr obj_set_flash_phase
  op_subq_w(1, Fld(1, obj::timer));                                      // 01BBE2 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01BBE6 bpl.s $01BBF0 / 01BBF0 rts
  op_clr_b(Fld(1, obj::hidden));                                         // 01BBE8 clr.b 28(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01BBEC addq.w #1,2(a1)
  TR_RTS();                                                              // 01BBF0 rts
}

// D4 = 15 - D4.
void reverse_aim_index() {
  op_moveq(15, 0);                                                       // +0 moveq #15,d0
  op_sub_w(Dn(4), Dn(0));                                                // +2 sub.w d4,d0
  op_move_w(Dn(0), Dn(4));                                               // +4 move.w d0,d4
}

constexpr uint32_t INIT = 0x01BB0A, AIM = 0x01BB28, DESTROYED = 0x01BB48, SHOW_DAMAGE = 0x01BB62,
                   DEBRIS = 0x01BBC2, FREE = 0x01BBF2;

}  // namespace

VXM_ROUTINE(0x01BAD4, act_planebody_gun_part) {
  TR_BSR_S(0x01BAD4, at::act_planebody_part_follow_guarded);             // 01BAD4 bsr.s act_planebody_part_follow_guarded
  op_tst_w(Fld(1, obj::hp));                                             // 01BAD6 tst.w 64(a1)
  if (!br(CC_PL)) {                                                      // 01BADA bpl.s $01BAF0
    op_clr_w(Fld(1, obj::damage));                                       // 01BADC clr.w 62(a1)
    op_clr_w(Fld(1, obj::hp));                                           // 01BAE0 clr.w 64(a1)
    op_move_w(Imm(2), Fld(1, obj::state));                               // 01BAE4 move.w #2,2(a1)
    TR_JSR_L(0x01BAEA, at::hud_award_points_for_object);                 // 01BAEA jsr hud_award_points_for_object
  }
  switch (part_state_target(rom::PLANEBODY_GUN_STATES,                   // 01BAF0-01BAFA dispatch
                            {INIT, AIM, DESTROYED, SHOW_DAMAGE, DEBRIS, FREE})) {
    case INIT: return init();
    case AIM: return aim_and_face();
    case DESTROYED: return destroyed();
    case SHOW_DAMAGE: return show_damage();
    case DEBRIS: return debris();
    case FREE:
      TR_JSR_L(0x01BBF2, at::obj_clear_slot_a1);                         // 01BBF2 jsr obj_clear_slot_a1
      TR_RTS();                                                          // 01BBF8 rts
    default: return;
  }
}

// Aim index and firing quarter by the facing and mirror bytes: the index
// runs the other way when exactly one of them is set.
VXM_ROUTINE(0x01BECA, act_planebody_gun_aim) {
  op_move_w(Fld(1, obj::x), Dn(6));                                      // 01BECA move.w 6(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                                      // 01BECE move.w 10(a1),d7
  op_move_w(AbsW(ram::player_x), Dn(4));                                 // 01BED2 move.w ($C006).w,d4
  op_move_w(AbsW(ram::player_y), Dn(5));                                 // 01BED6 move.w ($C00A).w,d5
  op_move_l(An(1), PreDec(7));                                           // 01BEDA move.l a1,-(a7)
  TR_JSR_L(0x01BEDC, at::math_direction);                                // 01BEDC jsr math_direction
  op_movea_l(PostInc(7), 1);                                             // 01BEE2 movea.l (a7)+,a1
  op_moveq(0x30, 1);                                                     // 01BEE4 moveq #$30,d1
  op_and_b(Dn(4), Dn(1));                                                // 01BEE6 and.b d4,d1
  op_lsr_b(4, 1);                                                        // 01BEE8 lsr.b #4,d1
  op_andi_w(15, Dn(4));                                                  // 01BEEA andi.w #15,d4
  op_tst_b(Fld(1, obj::facing));                                         // 01BEEE tst.b 26(a1)
  if (!br(CC_NE)) {                                                      // 01BEF2 bne.s $01BF08
    op_tst_b(Fld(1, obj::flip_v));                                       // 01BEF4 tst.b 27(a1)
    if (!br(CC_NE)) {                                                    // 01BEF8 bne.s $01BEFE
      op_moveq(2, 2);                                                    // 01BEFA moveq #2,d2
      bra();                                                             // 01BEFC bra.s $01BF1A
    } else {
      reverse_aim_index();                                               // 01BEFE-01BF02
      op_moveq(1, 2);                                                    // 01BF04 moveq #1,d2
      bra();                                                             // 01BF06 bra.s $01BF1A
    }
  } else {
    op_tst_b(Fld(1, obj::flip_v));                                       // 01BF08 tst.b 27(a1)
    if (!br(CC_EQ)) {                                                    // 01BF0C beq.s $01BF12
      op_moveq(0, 2);                                                    // 01BF0E moveq #0,d2
      bra();                                                             // 01BF10 bra.s $01BF1A
    } else {
      reverse_aim_index();                                               // 01BF12-01BF16
      op_moveq(3, 2);                                                    // 01BF18 moveq #3,d2
    }
  }
  op_move_w(Dn(4), Fld(1, obj::aim_index));                              // 01BF1A move.w d4,92(a1)
  op_cmp_b(Dn(2), Dn(1));                                                // 01BF1E cmp.b d2,d1
  if (!br(CC_NE)) {                                                      // 01BF20 bne.s $01BF3A
    TR_JSR_L(0x01BF22, at::util_next_random);                            // 01BF22 jsr util_next_random
    op_move_w(AbsW(ram::random_value), Dn(0));                           // 01BF28 move.w ($B05E).w,d0
    op_andi_w(0x1F, Dn(0));                                              // 01BF2C andi.w #$1F,d0
    if (!br(CC_NE)) {                                                    // 01BF30 bne.s $01BF3E
      TR_JSR_L(0x01BF32, at::obj_fire_at_player);                        // 01BF32 jsr obj_fire_at_player
    }
    bra();                                                               // 01BF38 bra.s $01BF3E
  } else {
    op_clr_w(Fld(1, obj::aim_index));                                    // 01BF3A clr.w 92(a1)
  }
  op_move_w(Fld(1, obj::aim_index), Dn(0));                              // 01BF3E move.w 92(a1),d0
  op_andi_w(15, Dn(0));                                                  // 01BF42 andi.w #15,d0
  op_add_w(Dn(0), Dn(0));                                                // 01BF46 add.w d0,d0
  op_tst_b(Fld(1, obj::flip_v));                                         // 01BF48 tst.b 27(a1)
  if (!br(CC_NE)) {                                                      // 01BF4C bne.s $01BF56
    op_move_w(PcTable(rom::PLANEBODY_GUN_FRAMES_A, 0), Fld(1, obj::frame));  // 01BF4E move.w $01BFA4(pc,d0.w),22(a1)
    TR_RTS();                                                            // 01BF54 rts
  }
  op_move_w(PcTable(rom::PLANEBODY_GUN_FRAMES_B, 0), Fld(1, obj::frame));    // 01BF56 move.w $01BFC4(pc,d0.w),22(a1)
  TR_RTS();                                                              // 01BF5C rts
}
