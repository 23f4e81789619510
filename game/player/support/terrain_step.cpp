// The player's terrain step of a frame: the step back after very fast
// movement, the two axes' sensors in an order chosen by the corner the
// player moves toward, the class-2 sensor's override, and the ground's class
// for the state handler; then the tile action of the ground's kind.
#include "game/common/game_common.h"
#include "support_common.h"

namespace {
using support::sensor_record;
constexpr uint32_t CLASS_SOLID = 1;
constexpr uint32_t CLASS_HURTING = 6;    // solid and hurting
constexpr uint32_t CLASS_SECOND = 2;     // reported by sensor 4 only
constexpr uint32_t GUARD_X = 21;         // pixels per frame that may carry a point into a wall
constexpr uint32_t GUARD_Y = 28;
constexpr uint32_t SENSOR3_CLASS = sensor_record(3) + terrain_probe::class_;
constexpr uint32_t SENSOR4_CLASS = sensor_record(4) + terrain_probe::class_;

// D4/D5 = the player's position plus the table's offset for the corner it
// moves toward: entry 2 x (x_vel < 0) + (y_vel < 0) (40 bytes).
void corner_point(uint32_t table) {
  op_moveq(0, 0);                                     // +00 moveq #0,d0
  op_tst_b(Fld(1, obj::x_vel));                       // +02 tst.b 14(a1)
  if (!br(CC_PL)) {                                   // +06 bpl.s +0A
    op_addq_w(2, Dn(0));                              // +08 addq.w #2,d0
  }
  op_tst_b(Fld(1, obj::y_vel));                       // +0A tst.b 18(a1)
  if (!br(CC_PL)) {                                   // +0E bpl.s +12
    op_addq_w(1, Dn(0));                              // +10 addq.w #1,d0
  }
  op_lsl_w(3, 0);                                     // +12 lsl.w #3,d0
  op_lea(PcRel(table), 0);                            // +14 lea table(pc),a0
  op_move_l(Fld(1, obj::x), Dn(4));                   // +18 move.l 6(a1),d4
  op_add_l(Idx(0, tr_ext(0, false, 0)), Dn(4));       // +1C add.l 0(a0,d0.w),d4
  op_move_l(Fld(1, obj::y), Dn(5));                   // +20 move.l 10(a1),d5
  op_add_l(Idx(0, tr_ext(0, false, 4)), Dn(5));       // +24 add.l 4(a0,d0.w),d5
}

// Whether the class in D2's high word is solid, hurting or not (14 bytes).
bool solid_class() {
  op_swap(2);                                         // +00 swap d2
  op_cmpi_w(CLASS_SOLID, Dn(2));                      // +02 cmpi.w #1,d2
  if (br(CC_EQ)) return true;                         // +06 beq.s +0E
  op_cmpi_w(CLASS_HURTING, Dn(2));                    // +08 cmpi.w #6,d2
  return !br(CC_NE);                                  // +0C bne.s
}

// Whether the velocity's pixel word, made positive, reaches `limit`
// (14 bytes); -32768 stays negative and never does.
bool too_fast(SlotField vel, uint32_t limit) {
  op_move_w(Fld(1, vel), Dn(0));                      // +00 move.w vel(a1),d0
  if (!br(CC_PL)) {                                   // +04 bpl.s +08
    op_neg_w(Dn(0));                                  // +06 neg.w d0
  }
  op_cmpi_w(limit, Dn(0));                            // +08 cmpi.w #limit,d0
  return !br(CC_LT);                                  // +0C blt.s
}

// The position's pixel word moved `pixels` against the velocity (20 bytes).
void step_back(SlotField vel, SlotField pos, uint32_t pixels) {
  op_tst_w(Fld(1, vel));                              // +00 tst.w vel(a1)
  if (!br(CC_MI)) {                                   // +04 bmi.s +0A
    op_subi_w(pixels, Fld(1, pos));                   // +06 subi.w #pixels,pos(a1)
    bra();                                            // +0C bra.s +14
  } else {
    op_addi_w(pixels, Fld(1, pos));                   // +0E addi.w #pixels,pos(a1)
  }
}
}  // namespace

VXM_ROUTINE(0x0106C6, player_terrain_step_full) {
  TR_BSR_W(0x0106C6, at::player_terrain_step);        // 0106C6 bsr.w $010700
  TR_JSR_L(0x0106CA, at::player_probe_4);             // 0106CA jsr ($0109AA).l
  op_cmpi_w(CLASS_SECOND, AbsL(SENSOR4_CLASS));       // 0106D0 cmpi.w #2,($FF38C4).l
  if (br(CC_NE)) TR_RTS();                            // 0106D8 bne.s $0106FE
  op_lea(PcRel(rom::STEP_PRIORITY), 0);               // 0106DA lea $0106BE(pc),a0
  op_move_w(AbsL(SENSOR3_CLASS), Dn(0));              // 0106DE move.w ($FF3894).l,d0
  op_move_b(Disp(0, CLASS_SECOND), Dn(1));            // 0106E4 move.b 2(a0),d1
  op_cmp_b(Idx(0, tr_ext(0, false, 0)), Dn(1));       // 0106E8 cmp.b 0(a0,d0.w),d1
  if (br(CC_LT)) TR_RTS();                            // 0106EC blt.s $0106FE: ties go to sensor 4
  TR_JSR_L(0x0106EE, at::player_probe_4_resolve);     // 0106EE jsr ($0109E4).l
  op_move_w(AbsL(SENSOR4_CLASS), AbsL(ram::terrain_result));  // 0106F4 move.w ($FF38C4).l,($FF38F4).l
  TR_RTS();                                           // 0106FE rts
}

VXM_ROUTINE(0x010700, player_terrain_step) {
  TR_JSR_L(0x010700, at::player_speed_guard);         // 010700 jsr ($0107F6).l
  corner_point(rom::STEP_CORNER_OFFSETS);             // 010706-01072D
  TR_JSR_L(0x01072E, at::terrain_probe_d4d5);         // 01072E jsr ($011CE4).l
  if (solid_class()) {                                // 010734-010741 (not solid: bne.s $010750)
    TR_JSR_L(0x010742, at::player_terrain_x);         // 010742 jsr ($01078E).l: out of the wall first
    TR_JSR_L(0x010748, at::player_terrain_y);         // 010748 jsr ($0107B6).l
    bra();                                            // 01074E bra.s $01075C
  } else {
    TR_JSR_L(0x010750, at::player_terrain_y);         // 010750 jsr ($0107B6).l
    TR_JSR_L(0x010756, at::player_terrain_x);         // 010756 jsr ($01078E).l
  }
  op_move_w(AbsL(SENSOR3_CLASS), AbsL(ram::terrain_result));  // 01075C move.w ($FF3894).l,($FF38F4).l
  TR_RTS();                                           // 010766 rts
}

VXM_ROUTINE(0x01078E, player_terrain_x) {
  op_tst_w(Fld(1, obj::x_vel));                       // 01078E tst.w 14(a1)
  if (!br(CC_MI)) {                                   // 010792 bmi.s $0107A4
    TR_BSR_W(0x010794, at::player_probe_2);           // 010794 bsr.w $01093A
    TR_BSR_W(0x010798, at::player_probe_2_resolve);   // 010798 bsr.w $010982
    TR_BSR_W(0x01079C, at::player_probe_1);           // 01079C bsr.w $01091A
    TR_BRA(at::player_probe_1_resolve);               // 0107A0 bra.w $01095A: the side moved toward last
  }
  TR_BSR_W(0x0107A4, at::player_probe_1);             // 0107A4 bsr.w $01091A
  TR_BSR_W(0x0107A8, at::player_probe_1_resolve);     // 0107A8 bsr.w $01095A
  TR_BSR_W(0x0107AC, at::player_probe_2);             // 0107AC bsr.w $01093A
  TR_BRA(at::player_probe_2_resolve);                 // 0107B0 bra.w $010982
}

VXM_ROUTINE(0x0107B6, player_terrain_y) {
  op_tst_w(Fld(1, obj::y_vel));                       // 0107B6 tst.w 18(a1)
  if (!br(CC_MI)) {                                   // 0107BA bmi.s $0107CC
    TR_BSR_W(0x0107BC, at::player_probe_0);           // 0107BC bsr.w $0108C0
    TR_BSR_W(0x0107C0, at::player_probe_0_resolve);   // 0107C0 bsr.w $0108E8
    TR_BSR_W(0x0107C4, at::player_probe_3);           // 0107C4 bsr.w $010A2C
    TR_BRA(at::player_probe_3_resolve);               // 0107C8 bra.w $010A7E: the feet last
  }
  TR_BSR_W(0x0107CC, at::player_probe_3);             // 0107CC bsr.w $010A2C
  TR_BSR_W(0x0107D0, at::player_probe_3_resolve);     // 0107D0 bsr.w $010A7E
  TR_BSR_W(0x0107D4, at::player_probe_0);             // 0107D4 bsr.w $0108C0
  TR_BRA(at::player_probe_0_resolve);                 // 0107D8 bra.w $0108E8: the head last
}

VXM_ROUTINE(0x0107DE, player_sensor3_tile_action) {
  op_move_l(AbsL(SENSOR3_CLASS), Dn(2));              // 0107DE move.l ($FF3894).l,d2
  TR_JMP_L(at::terrain_second_by_kind);               // 0107E4 jmp ($0124D8).l
}

VXM_ROUTINE(0x0107EA, player_sensor4_tile_action) {
  op_move_l(AbsL(SENSOR4_CLASS), Dn(2));              // 0107EA move.l ($FF38C4).l,d2
  TR_JMP_L(at::terrain_second_by_kind);               // 0107F0 jmp ($0124D8).l
}

VXM_ROUTINE(0x0107F6, player_speed_guard) {
  if (too_fast(obj::x_vel, GUARD_X)) {                // 0107F6-010803 (blt.s $01082C)
    TR_JSR_L(0x010804, at::player_probe_far_corner);  // 010804 jsr ($010870).l
    if (solid_class()) {                              // 01080A-010817 (bne.s $01082C)
      step_back(obj::x_vel, obj::x, GUARD_X);         // 010818-01082B
    }
  }
  if (too_fast(obj::y_vel, GUARD_Y)) {                // 01082C-010839 (blt.s $010862)
    TR_JSR_L(0x01083A, at::player_probe_far_corner);  // 01083A jsr ($010870).l: sees the new x
    if (solid_class()) {                              // 010840-01084D (bne.s $010862)
      step_back(obj::y_vel, obj::y, GUARD_Y);         // 01084E-010861
    }
  }
  TR_RTS();                                           // 010862 rts
}

VXM_ROUTINE(0x010870, player_probe_far_corner) {
  corner_point(rom::SPEED_GUARD_OFFSETS);             // 010870-010897
  TR_JMP_L(at::terrain_probe_d4d5);                   // 010898 jmp ($011CE4).l
}
