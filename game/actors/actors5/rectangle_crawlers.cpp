// Crawlers of the cue set piece: they enter a fixed screen rectangle from
// above (slow kind) or below (fast kind), then run round its edges, each
// edge's snap choosing the way on by an exact corner test. The slow kind
// leaves on the set piece's signal; the fast kind raises that signal when
// it is destroyed.
#include "game/actors/actors5/cue_set_piece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr int16_t LEFT = 20, RIGHT = 298, TOP = 71, BOTTOM = 185;
constexpr uint32_t SLOW = 0x00010000, FAST = 0x00030000;
constexpr uint32_t FALL_ACCEL = 0x00003000, RISE_ACCEL = 0x00001000;
constexpr uint16_t BOX_W = 4, BOX_H = 3;
constexpr uint16_t CRAWL_SOUND = 0x041B;
constexpr uint16_t SOUND_MASK = 0x1F;
// The facing word: obj.facing in the high byte, obj.flip_v in the low.
constexpr uint16_t FACE_NONE = 0x0000, FACE_FLIP = 0x0001, FACE_MIRROR = 0x0100, FACE_BOTH = 0x0101;

// The tail of a crawl step: the first side the next position leaves by, in
// the order top, bottom, left, right, picks the edge entry.
void crawl_sides(uint32_t pc, uint32_t top, uint32_t bottom, uint32_t left, uint32_t right) {
  TR_JSR_L(pc, at::actor_crawler_rect_test);                               // +0 jsr actor_crawler_rect_test
  op_tst_w(Dn(6));                                                         // +6 tst.w d6
  if (br(CC_NE)) TR_BRA(top);                                              // +8 bne.w top entry
  op_tst_w(Dn(7));                                                         // +12 tst.w d7
  if (br(CC_NE)) TR_BRA(bottom);                                           // +14 bne.w bottom entry
  op_tst_w(Dn(4));                                                         // +18 tst.w d4
  if (br(CC_NE)) TR_BRA(left);                                             // +20 bne.w left entry
  op_tst_w(Dn(5));                                                         // +24 tst.w d5
  if (br(CC_NE)) TR_BRA(right);                                            // +26 bne.w right entry
  TR_RTS();                                                                // +30 rts
}

// Snap onto an edge: the corner test chooses D0 or -D0 along the edge.
void snap_along(SlotField along, SlotField corner, int16_t corner_value, uint16_t face_equal, uint16_t face_other) {
  op_cmpi_w(static_cast<uint16_t>(corner_value), Fld(1, corner));          // +10 cmpi.w #corner,field(a1)
  if (!br(CC_NE)) {                                                        // +16 bne.s +30
    op_move_l(Dn(0), Fld(1, along));                                       // +18 move.l d0,along(a1)
    op_move_w(Imm(face_equal), Fld(1, obj::facing));                       // +22 move.w #face,26(a1)
    TR_RTS();                                                              // +28 rts
  }
  op_neg_l(Dn(0));                                                         // +30 neg.l d0
  op_move_l(Dn(0), Fld(1, along));                                         // +32 move.l d0,along(a1)
  op_move_w(Imm(face_other), Fld(1, obj::facing));                         // +36 move.w #face,26(a1)
  TR_RTS();                                                                // +42 rts
}


// An edge entry: the edge's animation for the kind, then its crawl speed.
void edge_start(uint32_t anim, uint32_t speed) {
  op_move_l(Imm(anim), Fld(1, obj::anim_script));                          // +0 move.l #anim,34(a1)
  op_move_l(Imm(speed), Dn(0));                                            // +8 move.l #speed,d0
}

}  // namespace

VXM_ROUTINE(0x025992, actor_crawler_dispatch) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 025992 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 025996 add.w d0,d0
  table_jump(rom::CRAWLER_STATE_TABLE, {});                                // 025998 move.w $0259A0(pc,d0.w),d0 / 02599C jmp
}

VXM_ROUTINE(0x0259AA, actor_crawler_dispatch_sound) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 0259AA move.w ($FFB000).w,d0
  op_andi_w(SOUND_MASK, Dn(0));                                            // 0259AE andi.w #$001F,d0
  if (!br(CC_NE)) {                                                        // 0259B2 bne.s $0259BE
    op_move_w(Imm(CRAWL_SOUND), Dn(7));                                    // 0259B4 move.w #$041B,d7
    TR_JSR_L(0x0259B8, at::snd_request);                                   // 0259B8 jsr snd_request
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 0259BE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0259C2 add.w d0,d0
  table_jump(rom::CRAWLER_FAST_STATE_TABLE, {});                           // 0259C4 move.w $0259CC(pc,d0.w),d0 / 0259C8 jmp
}

VXM_ROUTINE(0x0259D6, actor_crawler_init) {
  op_move_l(Imm(rom::CRAWLER_SLOW_FLAT_ANIM), Fld(1, obj::anim_script));   // 0259D6 move.l #$00025C66,34(a1)
  op_move_w(Imm(BOX_W), Fld(1, obj::box_w));                               // 0259DE move.w #4,54(a1)
  op_move_w(Imm(BOX_H), Fld(1, obj::box_h));                               // 0259E4 move.w #3,56(a1)
  op_bset(Imm(4), Fld(1, obj::flags));                                     // 0259EA bset #4,39(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 0259F0 addq.w #1,2(a1)
  TR_RTS();                                                                // 0259F4 rts
}

VXM_ROUTINE(0x025A00, actor_crawler_fall_in) {
  TR_JSR_L(0x025A00, at::actor_crawler_rect_test);                         // 025A00 jsr actor_crawler_rect_test
  op_tst_w(Dn(7));                                                         // 025A06 tst.w d7
  if (!br(CC_NE)) {                                                        // 025A08 bne.s $025A14
    op_addi_l(FALL_ACCEL, Fld(1, obj::y_vel));                             // 025A0A addi.l #$00003000,18(a1)
    TR_RTS();                                                              // 025A12 rts
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 025A14 addq.w #1,2(a1)
  TR_JSR_L(0x025A18, at::actor_crawler_step_slow);                         // 025A18 jsr actor_crawler_step_slow
  op_move_w(Fld(1, obj::x), Dn(0));                                        // 025A1E move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                    // 025A22 cmp.w ($FFC006).w,d0
  if (!br(CC_HI)) {                                                        // 025A26 bhi.s $025A38
    op_move_l(Imm(SLOW), Fld(1, obj::x_vel));                              // 025A28 move.l #$00010000,14(a1)
    op_move_w(Imm(FACE_MIRROR), Fld(1, obj::facing));                      // 025A30 move.w #$0100,26(a1)
    TR_RTS();                                                              // 025A36 rts
  }
  op_move_l(Imm(static_cast<uint32_t>(-static_cast<int32_t>(SLOW))), Fld(1, obj::x_vel));  // 025A38 move.l #$FFFF0000,14(a1)
  op_move_w(Imm(FACE_NONE), Fld(1, obj::facing));                          // 025A40 move.w #$0000,26(a1)
  TR_RTS();                                                                // 025A46 rts
}

VXM_ROUTINE(0x025A48, actor_crawler_rise_in) {
  op_tst_b(Fld(1, obj::y_vel));                                            // 025A48 tst.b 18(a1)
  if (!br(CC_PL)) {                                                        // 025A4C bpl.s $025A54
    op_move_w(Imm(FACE_BOTH), Fld(1, obj::facing));                        // 025A4E move.w #$0101,26(a1)
  }
  TR_JSR_L(0x025A54, at::actor_crawler_rect_test);                         // 025A54 jsr actor_crawler_rect_test
  op_tst_w(Dn(6));                                                         // 025A5A tst.w d6
  if (!br(CC_NE)) {                                                        // 025A5C bne.s $025A68
    op_subi_l(RISE_ACCEL, Fld(1, obj::y_vel));                             // 025A5E subi.l #$00001000,18(a1)
    TR_RTS();                                                              // 025A66 rts
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 025A68 addq.w #1,2(a1)
  TR_JSR_L(0x025A6C, at::actor_crawler_step_fast);                         // 025A6C jsr actor_crawler_step_fast
  op_move_l(Imm(FAST), Fld(1, obj::x_vel));                                // 025A72 move.l #$00030000,14(a1)
  op_move_w(Imm(FACE_BOTH), Fld(1, obj::facing));                          // 025A7A move.w #$0101,26(a1)
  op_bset(Imm(6), Fld(1, obj::flags));                                     // 025A80 bset #6,39(a1)
  op_clr_w(Fld(1, obj::hp));                                               // 025A86 clr.w 64(a1)
  op_clr_w(Fld(1, obj::damage));                                           // 025A8A clr.w 62(a1)
  TR_RTS();                                                                // 025A8E rts
}

VXM_ROUTINE(0x025A92, actor_crawler_rect_test) {
  op_move_w(Imm(LEFT), Dn(0));                                             // 025A92 move.w #20,d0
  op_move_w(Imm(RIGHT), Dn(1));                                            // 025A96 move.w #298,d1
  op_move_w(Imm(TOP), Dn(2));                                              // 025A9A move.w #71,d2
  op_move_w(Imm(BOTTOM), Dn(3));                                           // 025A9E move.w #185,d3
  op_movea_w(Fld(1, obj::x), 5);                                           // 025AA2 movea.w 6(a1),a5
  op_adda_w(Fld(1, obj::x_vel), 5);                                        // 025AA6 adda.w 14(a1),a5
  op_movea_w(Fld(1, obj::y), 6);                                           // 025AAA movea.w 10(a1),a6
  op_adda_w(Fld(1, obj::y_vel), 6);                                        // 025AAE adda.w 18(a1),a6
  TR_JMP_L(at::actor_box_test);                                            // 025AB2 jmp actor_box_test
}

VXM_ROUTINE(0x025AB8, actor_crawler_step_slow) {
  op_lea(AbsW(ram::rally_arm_left), 2);                                    // 025AB8 lea ($FFC900).w,a2
  op_tst_w(AbsL(cue_work::signal));                                        // 025ABC tst.w ($FF2820).l
  if (!br(CC_EQ)) {                                                        // 025AC2 beq.s $025ACA
    op_addq_w(1, Fld(1, obj::state));                                      // 025AC4 addq.w #1,2(a1)
    TR_RTS();                                                              // 025AC8 rts
  }
  crawl_sides(0x025ACA, at::actor_crawler_edge_entry_025b16, at::actor_crawler_edge_entry_025b60,  // 025ACA-025AE8
              at::actor_crawler_edge_entry_025baa, at::actor_crawler_edge_entry_025bf4);
}

VXM_ROUTINE(0x025AEA, actor_crawler_step_fast) {
  op_tst_w(Fld(1, obj::hp));                                               // 025AEA tst.w 64(a1)
  if (!br(CC_PL)) {                                                        // 025AEE bpl.s $025AF6
    op_addq_w(1, Fld(1, obj::state));                                      // 025AF0 addq.w #1,2(a1)
    TR_RTS();                                                              // 025AF4 rts
  }
  crawl_sides(0x025AF6, at::actor_crawler_edge_entry_025b26, at::actor_crawler_edge_entry_025b70,  // 025AF6-025B14
              at::actor_crawler_edge_entry_025bba, at::actor_crawler_edge_entry_025c04);
}

VXM_ROUTINE(0x025B16, actor_crawler_edge_entry_025b16) {
  edge_start(rom::CRAWLER_SLOW_FLAT_ANIM, SLOW);                             // 025B16-025B1E
  TR_BRA(at::actor_crawler_snap_top);                                      // 025B24 bra.s $025B34
}

VXM_ROUTINE(0x025B26, actor_crawler_edge_entry_025b26) {
  edge_start(rom::CRAWLER_FAST_FLAT_ANIM, FAST);                             // 025B26-025B2E
  TR_TAIL(at::actor_crawler_snap_top, 0);                                  // falls into $025B34
}

VXM_ROUTINE(0x025B34, actor_crawler_snap_top) {
  op_move_w(Imm(TOP), Fld(1, obj::y));                                     // 025B34 move.w #71,10(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 025B3A clr.l 18(a1)
  snap_along(obj::x_vel, obj::x, LEFT, FACE_BOTH, FACE_FLIP);              // 025B3E-025B5E
}

VXM_ROUTINE(0x025B60, actor_crawler_edge_entry_025b60) {
  edge_start(rom::CRAWLER_SLOW_FLAT_ANIM, SLOW);                             // 025B60-025B68
  TR_BRA(at::actor_crawler_snap_bottom);                                   // 025B6E bra.s $025B7E
}

VXM_ROUTINE(0x025B70, actor_crawler_edge_entry_025b70) {
  edge_start(rom::CRAWLER_FAST_FLAT_ANIM, FAST);                             // 025B70-025B78
  TR_TAIL(at::actor_crawler_snap_bottom, 0);                               // falls into $025B7E
}

VXM_ROUTINE(0x025B7E, actor_crawler_snap_bottom) {
  op_clr_l(Fld(1, obj::y_vel));                                            // 025B7E clr.l 18(a1)
  op_move_w(Imm(BOTTOM), Fld(1, obj::y));                                  // 025B82 move.w #185,10(a1)
  snap_along(obj::x_vel, obj::x, LEFT, FACE_MIRROR, FACE_NONE);            // 025B88-025BA8
}

VXM_ROUTINE(0x025BAA, actor_crawler_edge_entry_025baa) {
  edge_start(rom::CRAWLER_SLOW_SIDE_ANIM, SLOW);                             // 025BAA-025BB2
  TR_BRA(at::actor_crawler_snap_left);                                     // 025BB8 bra.s $025BC8
}

VXM_ROUTINE(0x025BBA, actor_crawler_edge_entry_025bba) {
  edge_start(rom::CRAWLER_FAST_SIDE_ANIM, FAST);                             // 025BBA-025BC2
  TR_TAIL(at::actor_crawler_snap_left, 0);                                 // falls into $025BC8
}

VXM_ROUTINE(0x025BC8, actor_crawler_snap_left) {
  op_clr_l(Fld(1, obj::x_vel));                                            // 025BC8 clr.l 14(a1)
  op_move_w(Imm(LEFT), Fld(1, obj::x));                                    // 025BCC move.w #20,6(a1)
  snap_along(obj::y_vel, obj::y, TOP, FACE_FLIP, FACE_NONE);               // 025BD2-025BF2
}

VXM_ROUTINE(0x025BF4, actor_crawler_edge_entry_025bf4) {
  edge_start(rom::CRAWLER_SLOW_SIDE_ANIM, SLOW);                             // 025BF4-025BFC
  TR_BRA(at::actor_crawler_snap_right);                                    // 025C02 bra.s $025C12
}

VXM_ROUTINE(0x025C04, actor_crawler_edge_entry_025c04) {
  edge_start(rom::CRAWLER_FAST_SIDE_ANIM, FAST);                             // 025C04-025C0C
  TR_TAIL(at::actor_crawler_snap_right, 0);                                // falls into $025C12
}

VXM_ROUTINE(0x025C12, actor_crawler_snap_right) {
  op_clr_l(Fld(1, obj::x_vel));                                            // 025C12 clr.l 14(a1)
  op_move_w(Imm(RIGHT), Fld(1, obj::x));                                   // 025C16 move.w #298,6(a1)
  snap_along(obj::y_vel, obj::y, TOP, FACE_BOTH, FACE_MIRROR);             // 025C1C-025C3C
}

VXM_ROUTINE(0x025C3E, actor_crawler_destroyed) {
  op_addq_w(1, Fld(1, obj::state));                                        // 025C3E addq.w #1,2(a1)
  op_clr_l(Fld(1, obj::x_vel));                                            // 025C42 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 025C46 clr.l 18(a1)
  op_move_w(Imm(1), AbsL(cue_work::signal));                               // 025C4A move.w #1,($FF2820).l
  op_bclr(Imm(4), Fld(1, obj::flags));                                     // 025C52 bclr #4,39(a1)
  op_moveq(0, 0);                                                          // 025C58 moveq #0,d0
  TR_JMP_L(at::actor_emit_type45);                                         // 025C5A jmp actor_emit_type45
}

VXM_ROUTINE(0x025C60, actor_crawler_free) {
  TR_JMP_L(at::obj_clear_slot_a1);                                         // 025C60 jmp obj_clear_slot_a1
}
