// Pins the rally set piece's other slots to its body once a frame: the
// satellite on a circle of 64 pixels and its counterpart opposite at half
// the distance, two three-piece limbs hanging from the satellite, and two
// chains strung from the counterpart to their anchors. Offsets come from the
// wave table: x from the view a quarter period on, y from the sine.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t SATELLITE = ram::aimer_right_slot;          // $FFC300 in this set piece
constexpr uint32_t COUNTERPART = ram::counterpart_slot;        // $FFC680
constexpr uint32_t CHAIN_A_ANCHOR = ram::rally_arm_right;      // $FFD300
constexpr uint32_t CHAIN_B_ANCHOR = ram::rally_arm_left;       // $FFC900
constexpr uint32_t SATELLITE_X = SATELLITE + obj::x.offset;
constexpr uint32_t SATELLITE_Y = SATELLITE + obj::y.offset;
constexpr uint32_t COUNTERPART_X = COUNTERPART + obj::x.offset;
constexpr uint32_t COUNTERPART_Y = COUNTERPART + obj::y.offset;
constexpr uint32_t WAVE_QUARTER = rom::WAVE_TABLE + 64;        // the wave a quarter period on

constexpr uint32_t COUNTERPART_DROP = 0x00100000;  // 16.0 below the mirrored point
constexpr uint16_t SATELLITE_RADIUS = 64;
constexpr uint16_t UPPER_LIMB = 40;
constexpr uint16_t LOWER_LIMB = 56;
constexpr uint16_t BEND_PIVOT = 16;   // the lower limb bends about this angle ...
constexpr uint16_t BEND_SCALE = 178;  // ... by 178/256 of the upper limb's deviation

}  // namespace

VXM_ROUTINE(0x01D3FE, actor_place_satellite_pair) {
  op_moveq(0, 0);                                                  // 01D3FE moveq #0,d0
  op_move_w(Fld(1, rally::satellite_angle), Dn(0));               // 01D400 move.w 96(a1),d0
  op_moveq(0, 2);                                                  // 01D404 moveq #0,d2
  op_move_w(Fld(1, obj::x), Dn(2));                                // 01D406 move.w 6(a1),d2
  op_moveq(0, 3);                                                  // 01D40A moveq #0,d3
  op_move_w(Fld(1, obj::y), Dn(3));                                // 01D40C move.w 10(a1),d3
  op_lea(AbsL(SATELLITE), 2);                                      // 01D410 lea ($FFC300).l,a2
  TR_BSR_W(0x01D416, at::actor_place_part_r64);                    // 01D416 bsr.w actor_place_part_r64
  // The satellite's fractions stay as they were, so the longs read here
  // carry them into the counterpart.
  op_lea(AbsL(COUNTERPART), 2);                                    // 01D41A lea ($FFC680).l,a2
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                       // 01D420 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::x), Dn(0));                                // 01D426 move.l 6(a1),d0
  op_sub_l(AbsW(SATELLITE_X), Dn(0));                              // 01D42A sub.l ($FFC306).w,d0
  op_asr_l(1, 0);                                                  // 01D42E asr.l #1,d0
  op_add_l(Dn(0), Fld(2, obj::x));                                 // 01D430 add.l d0,6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                       // 01D434 move.l 10(a1),10(a2)
  op_move_l(Fld(1, obj::y), Dn(0));                                // 01D43A move.l 10(a1),d0
  op_sub_l(AbsW(SATELLITE_Y), Dn(0));                              // 01D43E sub.l ($FFC30A).w,d0
  op_asr_l(1, 0);                                                  // 01D442 asr.l #1,d0
  op_addi_l(COUNTERPART_DROP, Dn(0));                              // 01D444 addi.l #$00100000,d0
  op_add_l(Dn(0), Fld(2, obj::y));                                 // 01D44A add.l d0,10(a2)
  TR_RTS();                                                        // 01D44E rts
}

VXM_ROUTINE(0x01D450, actor_place_twin_limbs) {
  op_move_w(Fld(1, rally::limb_angle_a), Dn(0));                   // 01D450 move.w 92(a1),d0
  op_move_w(AbsW(SATELLITE_X), Dn(2));                             // 01D454 move.w ($FFC306).w,d2
  op_addi_w(12, Dn(2));                                            // 01D458 addi.w #12,d2
  op_move_w(AbsW(SATELLITE_Y), Dn(3));                             // 01D45C move.w ($FFC30A).w,d3
  op_addq_w(4, Dn(3));                                             // 01D460 addq.w #4,d3
  op_lea(AbsL(rom::RALLY_LIMB_PIECES_A), 0);                       // 01D462 lea ($01CBD2).l,a0
  TR_BSR_W(0x01D468, at::actor_place_limb3);                       // 01D468 bsr.w actor_place_limb3
  op_move_w(Fld(1, rally::limb_angle_b), Dn(0));                   // 01D46C move.w 94(a1),d0
  op_move_w(AbsW(SATELLITE_X), Dn(2));                             // 01D470 move.w ($FFC306).w,d2
  op_subi_w(16, Dn(2));                                            // 01D474 subi.w #16,d2
  op_move_w(AbsW(SATELLITE_Y), Dn(3));                             // 01D478 move.w ($FFC30A).w,d3
  op_addq_w(4, Dn(3));                                             // 01D47C addq.w #4,d3
  op_lea(AbsL(rom::RALLY_LIMB_PIECES_B), 0);                       // 01D47E lea ($01CBDE).l,a0
  TR_BSR_W(0x01D484, at::actor_place_limb3);                       // 01D484 bsr.w actor_place_limb3
  TR_RTS();                                                        // 01D488 rts
}

namespace {

// D0/D1 = the counterpart's point moved by (dx, -16), D2/D3 = the anchor's
// moved by (16, -8), A0 = the chain's list for the frame's parity: the two
// lists of a chain take turns. Offsets from the first instruction; the
// caller's jsr follows at +3A.
void chain_registers(int16_t dx, uint32_t anchor, uint32_t even_list, uint32_t odd_list) {
  op_move_w(AbsL(COUNTERPART_X), Dn(0));                           // +00 move.w ($FFC686).l,d0
  if (dx >= 0) {
    op_addi_w(static_cast<uint16_t>(dx), Dn(0));                   // +06 addi.w #36,d0
  } else {
    op_subi_w(static_cast<uint16_t>(-dx), Dn(0));                  // +06 subi.w #24,d0
  }
  op_move_w(AbsL(COUNTERPART_Y), Dn(1));                           // +0A move.w ($FFC68A).l,d1
  op_subi_w(16, Dn(1));                                            // +10 subi.w #16,d1
  op_move_w(AbsL(anchor + obj::x.offset), Dn(2));                  // +14 move.w (anchor+6).l,d2
  op_addi_w(16, Dn(2));                                            // +1A addi.w #16,d2
  op_move_w(AbsL(anchor + obj::y.offset), Dn(3));                  // +1E move.w (anchor+10).l,d3
  op_subq_w(8, Dn(3));                                             // +24 subq.w #8,d3
  op_btst(Imm(0), AbsL(ram::frame_counter_low));                   // +26 btst #0,($FFB001).l
  if (!br(CC_NE)) {                                                // +2E bne.s +36
    op_lea(PcRel(even_list), 0);                                   // +30 lea even_list(pc),a0
    bra();                                                         // +34 bra.s +3A
  } else {
    op_lea(PcRel(odd_list), 0);                                    // +36 lea odd_list(pc),a0
  }
}

}  // namespace

VXM_ROUTINE(0x01D48A, actor_place_twin_chains) {
  chain_registers(36, CHAIN_A_ANCHOR, rom::RALLY_CHAIN_A_EVEN, rom::RALLY_CHAIN_A_ODD);   // 01D48A-01D4C3
  TR_JSR_L(0x01D4C4, at::actor_trail_entry_a);                                           // 01D4C4 jsr actor_trail_entry_a
  chain_registers(-24, CHAIN_B_ANCHOR, rom::RALLY_CHAIN_B_EVEN, rom::RALLY_CHAIN_B_ODD);  // 01D4CA-01D503
  TR_JSR_L(0x01D504, at::actor_trail_entry_a);                                           // 01D504 jsr actor_trail_entry_a
  TR_RTS();                                                                              // 01D50A rts
}

VXM_ROUTINE(0x01D55C, actor_place_part_r64) {
  op_move_w(Imm(SATELLITE_RADIUS), Dn(5));                         // 01D55C move.w #64,d5
  TR_TAIL(at::actor_place_part_polar, 0);                          // runs on into $01D560
}

VXM_ROUTINE(0x01D560, actor_place_part_polar) {
  TR_BSR_W(0x01D560, at::actor_polar_offset_01d5bc);               // 01D560 bsr.w actor_polar_offset
  op_move_w(Dn(0), Fld(2, obj::angle));                            // 01D564 move.w d0,82(a2)
  op_move_w(Dn(2), Fld(2, obj::x));                                // 01D568 move.w d2,6(a2)
  op_move_w(Dn(3), Fld(2, obj::y));                                // 01D56C move.w d3,10(a2)
  TR_RTS();                                                        // 01D570 rts
}

VXM_ROUTINE(0x01D572, actor_place_limb3) {
  op_movea_l(PostInc(0), 2);                                       // 01D572 movea.l (a0)+,a2
  op_move_w(Imm(UPPER_LIMB), Dn(5));                               // 01D574 move.w #40,d5
  TR_BSR_W(0x01D578, at::actor_polar_offset_01d5bc);               // 01D578 bsr.w actor_polar_offset
  op_move_w(Dn(0), Fld(2, obj::angle));                            // 01D57C move.w d0,82(a2)
  op_move_w(Dn(2), Fld(2, obj::x));                                // 01D580 move.w d2,6(a2)
  op_move_w(Dn(3), Fld(2, obj::y));                                // 01D584 move.w d3,10(a2)
  op_movea_l(PostInc(0), 2);                                       // 01D588 movea.l (a0)+,a2
  // 16-bit arithmetic throughout: an angle below the pivot wraps before
  // the multiply, and the high word of D0 keeps the product's.
  op_subi_w(BEND_PIVOT, Dn(0));                                    // 01D58A subi.w #16,d0
  op_mulu(Imm(BEND_SCALE), 0);                                     // 01D58E mulu.w #178,d0
  op_lsr_w(8, 0);                                                  // 01D592 lsr.w #8,d0
  op_addi_w(BEND_PIVOT, Dn(0));                                    // 01D594 addi.w #16,d0
  op_move_w(Imm(LOWER_LIMB), Dn(5));                               // 01D598 move.w #56,d5
  TR_BSR_W(0x01D59C, at::actor_polar_offset_01d5bc);               // 01D59C bsr.w actor_polar_offset
  op_move_w(Dn(0), Fld(2, obj::angle));                            // 01D5A0 move.w d0,82(a2)
  op_move_w(Dn(2), Fld(2, obj::x));                                // 01D5A4 move.w d2,6(a2)
  op_move_w(Dn(3), Fld(2, obj::y));                                // 01D5A8 move.w d3,10(a2)
  op_movea_l(PostInc(0), 2);                                       // 01D5AC movea.l (a0)+,a2
  op_move_w(Dn(0), Fld(2, obj::angle));                            // 01D5AE move.w d0,82(a2)
  op_move_w(Dn(2), Fld(2, obj::x));                                // 01D5B2 move.w d2,6(a2)
  op_move_w(Dn(3), Fld(2, obj::y));                                // 01D5B6 move.w d3,10(a2)
  TR_RTS();                                                        // 01D5BA rts
}

VXM_ROUTINE(0x01D5BC, actor_polar_offset_01d5bc) {
  op_move_w(Dn(0), Dn(6));                                         // 01D5BC move.w d0,d6
  op_andi_w(0x00FF, Dn(6));                                        // 01D5BE andi.w #$00FF,d6
  op_lea(AbsW(WAVE_QUARTER), 5);                                   // 01D5C2 lea ($0F68).w,a5
  op_move_b(Idx(5, tr_ext(6, false, 0)), Dn(6));                   // 01D5C6 move.b 0(a5,d6.w),d6
  op_ext_w(6);                                                     // 01D5CA ext.w d6
  op_muls(Dn(5), 6);                                               // 01D5CC muls.w d5,d6
  op_asr_w(8, 6);                                                  // 01D5CE asr.w #8,d6
  op_add_w(Dn(6), Dn(2));                                          // 01D5D0 add.w d6,d2
  op_move_w(Dn(0), Dn(6));                                         // 01D5D2 move.w d0,d6
  op_andi_w(0x00FF, Dn(6));                                        // 01D5D4 andi.w #$00FF,d6
  op_lea(AbsW(rom::WAVE_TABLE), 5);                                // 01D5D8 lea ($0F28).w,a5
  op_move_b(Idx(5, tr_ext(6, false, 0)), Dn(6));                   // 01D5DC move.b 0(a5,d6.w),d6
  op_ext_w(6);                                                     // 01D5E0 ext.w d6
  op_muls(Dn(5), 6);                                               // 01D5E2 muls.w d5,d6
  op_asr_w(8, 6);                                                  // 01D5E4 asr.w #8,d6
  op_add_w(Dn(6), Dn(3));                                          // 01D5E6 add.w d6,d3
  TR_RTS();                                                        // 01D5E8 rts
}
