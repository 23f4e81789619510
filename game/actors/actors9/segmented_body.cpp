// The segmented set piece's body: the shared end of its moving routines moves
// the head under a speed clamp, records its path in the ring, replays that
// path for the eleven segments, picks for each part whether its own slot or
// its effect-pool companion is drawn, and every eighth frame marks the
// places along the path where the layer flag changes.
#include "segmented_common.h"

using namespace segpiece;

namespace {

constexpr uint32_t SPEED_LIMIT = 0x38000;  // 3.5 pixels per frame on each axis
constexpr uint32_t NEG_SPEED_LIMIT = 0u - SPEED_LIMIT;
constexpr uint32_t PLACE_PARTS = 0x034320;  // interpreted, every frame
constexpr uint32_t RING_END_SX = RING_SX + RING_BYTES;
constexpr uint16_t ENTRY_BYTES = 16;
constexpr uint16_t SEGMENT_LAG = 120;  // 7 entries back, less the 8 bytes the copy advances
constexpr uint16_t SCANNED_ENTRIES = 96;
constexpr uint32_t FLAG_EFFECT_FALL = 0x15000;  // 1.3125 pixels per frame downward

}  // namespace

namespace segpiece {

void body_update_drift() {
  op_move_l(Fld(1, segmented::drift_x), Dn(0));                 // 033FDE move.l 102(a1),d0
  op_move_l(Fld(1, segmented::drift_y), Dn(1));                 // 033FE2 move.l 106(a1),d1
  op_lea(AbsL(RING), 2);                                        // 033FE6 lea ($FF4000).l,a2
  op_moveq(RING_BYTES / ENTRY_BYTES / 4 - 1, 7);                // 033FEC moveq #27,d7
  do {
    op_add_l(Dn(0), PostInc(2));                              // 033FEE add.l d0,(a2)+
    op_add_l(Dn(1), PostInc(2));                              // 033FF0 add.l d1,(a2)+
    op_addq_w(8, An(2));                                      // 033FF2 addq.w #8,a2
    op_add_l(Dn(0), PostInc(2));                              // 033FF4 add.l d0,(a2)+
    op_add_l(Dn(1), PostInc(2));                              // 033FF6 add.l d1,(a2)+
    op_addq_w(8, An(2));                                      // 033FF8 addq.w #8,a2
    op_add_l(Dn(0), PostInc(2));                              // 033FFA add.l d0,(a2)+
    op_add_l(Dn(1), PostInc(2));                              // 033FFC add.l d1,(a2)+
    op_addq_w(8, An(2));                                      // 033FFE addq.w #8,a2
    op_add_l(Dn(0), PostInc(2));                              // 034000 add.l d0,(a2)+
    op_add_l(Dn(1), PostInc(2));                              // 034002 add.l d1,(a2)+
    op_addq_w(8, An(2));                                      // 034004 addq.w #8,a2
  } while (op_dbf(7));                                          // 034006 dbf d7,$033FEE
  body_update_plain();
}

void body_update_plain() {
  // Each axis: the velocity limited to +-3.5, added to the position, kept.
  op_move_l(AbsW(HEAD_X_VEL), Dn(0));                                  // 03400A move.l ($C48E).w,d0
  if (!br(CC_PL)) {                                             // 03400E bpl.s $034020
    op_cmpi_l(NEG_SPEED_LIMIT, Dn(0));                          // 034010 cmpi.l #-$38000,d0
    if (!br(CC_GE)) {                                           // 034016 bge.s $03402E
      op_move_l(Imm(NEG_SPEED_LIMIT), Dn(0));                   // 034018 move.l #-$38000,d0
      bra();                                                    // 03401E bra.s $03402E
    }
  } else {
    op_cmpi_l(SPEED_LIMIT, Dn(0));                              // 034020 cmpi.l #$38000,d0
    if (!br(CC_LE)) op_move_l(Imm(SPEED_LIMIT), Dn(0));         // 034026 ble.s $03402E / 034028 move.l #$38000,d0
  }
  op_add_l(Dn(0), AbsW(HEAD_X));                                   // 03402E add.l d0,($C486).w
  op_move_l(Dn(0), AbsW(HEAD_X_VEL));                                  // 034032 move.l d0,($C48E).w
  op_move_l(AbsW(HEAD_Y_VEL), Dn(0));                                  // 034036 move.l ($C492).w,d0
  if (!br(CC_PL)) {                                             // 03403A bpl.s $03404C
    op_cmpi_l(NEG_SPEED_LIMIT, Dn(0));                          // 03403C cmpi.l #-$38000,d0
    if (!br(CC_GE)) {                                           // 034042 bge.s $03405A
      op_move_l(Imm(NEG_SPEED_LIMIT), Dn(0));                   // 034044 move.l #-$38000,d0
      bra();                                                    // 03404A bra.s $03405A
    }
  } else {
    op_cmpi_l(SPEED_LIMIT, Dn(0));                              // 03404C cmpi.l #$38000,d0
    if (!br(CC_LE)) op_move_l(Imm(SPEED_LIMIT), Dn(0));         // 034052 ble.s $03405A / 034054 move.l #$38000,d0
  }
  op_add_l(Dn(0), AbsW(HEAD_Y));                                   // 03405A add.l d0,($C48A).w
  op_move_l(Dn(0), AbsW(HEAD_Y_VEL));                                  // 03405E move.l d0,($C492).w
  op_movea_l(Fld(1, segmented::ring_ptr), 2);                   // 034062 movea.l 90(a1),a2
  op_lea(Disp(2, ENTRY_BYTES), 2);                              // 034066 lea 16(a2),a2
  op_cmpa_l(Imm(RING_END_SX), 2);                               // 03406A cmpa.l #$FFFF4700,a2
  if (!br(CC_CS)) op_suba_w(Imm(RING_BYTES), 2);                // 034070 bcs.s $034076 / 034072 suba.w #$700,a2
  op_move_l(An(2), Fld(1, segmented::ring_ptr));                // 034076 move.l a2,90(a1)
  op_move_l(AbsW(HEAD_X), PostInc(2));                          // 03407A move.l ($C486).w,(a2)+
  op_move_l(AbsW(HEAD_Y), PostInc(2));                          // 03407E move.l ($C48A).w,(a2)+
  op_move_b(AbsW(HEAD_FLAG), Ind(2));                           // 034082 move.b ($C4F8).w,(a2)

  // Segment k stands where the head was 7 k frames ago.
  op_movea_l(An(2), 3);                                         // 034086 movea.l a2,a3
  op_lea(AbsW(HEAD_X_VEL), 4);                                  // 034088 lea ($C48E).w,a4
  op_move_l(Imm(RING_SX), Dn(6));                               // 03408C move.l #$FFFF4000,d6
  op_moveq(10, 7);                                              // 034092 moveq #10,d7
  do {
    op_lea(Disp(3, -SEGMENT_LAG), 3);                           // 034094 lea -120(a3),a3
    op_lea(Disp(4, SEGMENT_LAG), 4);                            // 034098 lea 120(a4),a4
    op_cmpa_l(Dn(6), 3);                                        // 03409C cmpa.l d6,a3
    if (!br(CC_CC)) op_adda_w(Imm(RING_BYTES), 3);              // 03409E bcc.s $0340A4 / 0340A0 adda.w #$700,a3
    op_move_b(Disp(3, 8), Disp(4, segmented_part::layer_flag.offset - obj::x.offset));  // 0340A4 move.b 8(a3),114(a4)
    op_move_l(PostInc(3), PostInc(4));                          // 0340AA move.l (a3)+,(a4)+
    op_move_l(PostInc(3), PostInc(4));                          // 0340AC move.l (a3)+,(a4)+
  } while (op_dbf(7));                                          // 0340AE dbf d7,$034094

  // Exactly one slot of each part/companion pair carries the part's type.
  op_lea(AbsW(HEAD_X), 2);                                      // 0340B2 lea ($C486).w,a2
  op_lea(AbsW(COMPANIONS + obj::x.offset), 3);                  // 0340B6 lea ($D806).w,a3
  op_move_b(Fld(1, obj::palette_override), Dn(1));              // 0340BA move.b 25(a1),d1
  op_moveq(PART_TYPE, 2);                                       // 0340BE moveq #87,d2
  op_moveq(11, 7);                                              // 0340C0 moveq #11,d7
  constexpr int32_t TO_TYPE = -static_cast<int32_t>(obj::x.offset);
  constexpr int32_t TO_PALETTE = obj::palette_override.offset - obj::x.offset;
  do {
    op_move_b(Disp(2, segmented_part::layer_flag.offset - obj::x.offset), Dn(0));  // 0340C2 move.b 114(a2),d0
    op_scc(CC_EQ, Dn(0));                                       // 0340C6 seq d0
    op_and_w(Dn(2), Dn(0));                                     // 0340C8 and.w d2,d0
    op_move_w(Dn(0), Disp(2, TO_TYPE));                         // 0340CA move.w d0,-6(a2)
    op_not_w(Dn(0));                                            // 0340CE not.w d0
    op_and_w(Dn(2), Dn(0));                                     // 0340D0 and.w d2,d0
    op_move_w(Dn(0), Disp(3, TO_TYPE));                         // 0340D2 move.w d0,-6(a3)
    op_move_b(Dn(1), Disp(2, TO_PALETTE));                      // 0340D6 move.b d1,19(a2)
    op_move_b(Dn(1), Disp(3, TO_PALETTE));                      // 0340DA move.b d1,19(a3)
    op_move_l(PostInc(2), PostInc(3));                          // 0340DE move.l (a2)+,(a3)+
    op_move_l(Ind(2), Ind(3));                                  // 0340E0 move.l (a2),(a3)
    op_lea(Disp(2, 124), 2);                                    // 0340E2 lea 124(a2),a2
    op_lea(Disp(3, 124), 3);                                    // 0340E6 lea 124(a3),a3
  } while (op_dbf(7));                                          // 0340EA dbf d7,$0340C2
  TR_JSR_PC(0x0340EE, PLACE_PARTS);                             // 0340EE jsr $034320(pc)
  op_move_l(AbsW(TAIL_X), Fld(1, obj::x));                      // 0340F2 move.l ($CA06).w,6(a1)
  op_move_l(AbsW(TAIL_Y), Fld(1, obj::y));                      // 0340F8 move.l ($CA0A).w,10(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                   // 0340FE move.w ($B000).w,d0
  op_andi_w(7, Dn(0));                                          // 034102 andi.w #7,d0
  if (br(CC_NE)) TR_TAIL(at::segmented_return, 0);              // 034106 bne.w segmented_return
  op_movea_l(Fld(1, segmented::ring_ptr), 3);                   // 03410A movea.l 90(a1),a3
  op_addq_l(8, An(3));                                          // 03410E addq.l #8,a3
  op_move_l(Imm(RING_SX + 8), Dn(6));                           // 034110 move.l #$FFFF4008,d6
  op_moveq(SCANNED_ENTRIES - 1, 7);                             // 034116 moveq #95,d7
  op_move_b(Ind(3), Dn(3));                                     // 034118 move.b (a3),d3
  TR_BRA(at::segmented_flag_scan);                              // 03411A bra.s segmented_flag_scan
}

}  // namespace segpiece

// One step of the scan, newest entry first: a flag that differs from the
// newer neighbour's gets a sound and, while the effect pool has room, a
// falling effect at the older entry's point.
VXM_ROUTINE(0x034132, segmented_flag_scan) {
  op_move_b(Dn(3), Dn(4));                                      // 034132 move.b d3,d4
  op_lea(Disp(3, -ENTRY_BYTES), 3);                             // 034134 lea -16(a3),a3
  op_cmpa_l(Dn(6), 3);                                          // 034138 cmpa.l d6,a3
  if (!br(CC_CC)) op_adda_w(Imm(RING_BYTES), 3);                // 03413A bcc.s $034140 / 03413C adda.w #$700,a3
  op_move_b(Ind(3), Dn(3));                                     // 034140 move.b (a3),d3
  op_cmp_b(Dn(4), Dn(3));                                       // 034142 cmp.b d4,d3
  if (br(CC_EQ)) TR_TAIL(at::segmented_flag_scan_next, 0);      // 034144 beq.s segmented_flag_scan_next
  op_move_w(Dn(7), PreDec(7));                                  // 034146 move.w d7,-(sp)
  op_move_w(Imm(0x0241), Dn(7));                                // 034148 move.w #$0241,d7
  TR_JSR_L(0x03414C, at::snd_request);                          // 03414C jsr snd_request
  op_move_w(PostInc(7), Dn(7));                                 // 034152 move.w (sp)+,d7
  TR_JSR_L(0x034154, at::obj_find_free_effect_slot_down);       // 034154 jsr obj_find_free_effect_slot_down
  if (br(CC_CS)) TR_TAIL(at::segmented_flag_scan_next, 0);      // 03415A bcs.w segmented_flag_scan_next
  op_move_l(An(3), PreDec(7));                                  // 03415E move.l a3,-(sp)
  TR_JMP_L(at::segmented_flag_effect);                          // 034160 jmp segmented_flag_effect
}

VXM_ROUTINE(0x034166, segmented_flag_effect) {
  op_move_l(Dn(3), PreDec(7));                                  // 034166 move.l d3,-(sp)
  op_move_l(Disp(3, -8), Dn(0));                                // 034168 move.l -8(a3),d0
  op_move_l(Disp(3, -4), Dn(1));                                // 03416C move.l -4(a3),d1
  op_moveq(0, 2);                                               // 034170 moveq #0,d2
  op_move_l(Imm(FLAG_EFFECT_FALL), Dn(3));                      // 034172 move.l #$15000,d3
  op_lea(AbsL(rom::SEGMENTED_FLAG_EFFECT_RECORD), 3);           // 034178 lea ($034194).l,a3
  TR_JSR_L(0x03417E, at::obj_spawn_effect_from_record);         // 03417E jsr obj_spawn_effect_from_record
  op_move_b(Imm(1), Fld(2, obj::flip_v));                       // 034184 move.b #1,27(a2)
  op_move_l(PostInc(7), Dn(3));                                 // 03418A move.l (sp)+,d3
  op_movea_l(PostInc(7), 3);                                    // 03418C movea.l (sp)+,a3
  TR_TAIL(at::segmented_flag_scan_next, 0);                     // falls into segmented_flag_scan_next
}

VXM_ROUTINE(0x03418E, segmented_flag_scan_next) {
  if (op_dbf(7)) TR_TAIL(at::segmented_flag_scan, 0);           // 03418E dbf d7,segmented_flag_scan
  TR_RTS();                                                     // 034192 rts
}

VXM_ROUTINE(0x0341A2, segmented_return) {
  TR_RTS();                                                     // 0341A2 rts
}
