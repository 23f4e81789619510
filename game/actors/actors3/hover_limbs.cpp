// The hovering body's two limbs: chains of six segments hanging from the
// body that lean with its vertical motion, bend, sweep back and forth, and
// finally turn into debris. The limb state word of the body picks what
// they do; the chain follower routines place the segments.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t LIMB_A_FIRST = slot::address(6);   // $FFC300-$FFC580
constexpr uint32_t LIMB_B_FIRST = slot::address(12);  // $FFC600-$FFC880
constexpr uint16_t LIMB_SEGMENTS = 5;                 // six, counted down to -1
constexpr uint16_t SEGMENT_TYPE = 0x0158;
constexpr uint16_t SEGMENT_FLAGS = 0x0010;            // hurts the player
constexpr uint32_t SEGMENT_BOX = 0x00030006;
constexpr uint16_t DEBRIS_TYPE = 0x0138;
constexpr uint32_t DEBRIS_RISE = 0xFFF80000;          // -8.0

constexpr uint16_t LIMB_A_REST = 208;  // base angle with no bend
constexpr uint16_t LIMB_B_REST = 48;
constexpr int16_t LIMB_A_LOW = -12, LIMB_A_HIGH = 8;
constexpr int16_t LIMB_B_LOW = -8, LIMB_B_HIGH = 12;

constexpr uint16_t SND_SWEEP = 0x0223;
constexpr uint16_t SWEEP_FRAMES = 64;  // 65 frames, down to -1
constexpr uint16_t LIMBS_IDLE = 6;
constexpr uint16_t ANCHOR_RAISE = 16;
constexpr uint16_t BEND_LAG = 4;
constexpr uint16_t PLACE_LAG = 2;

// The code of each limb state, at the table's targets.
constexpr uint32_t BUILD = 0x020480;
constexpr uint32_t LEAN = 0x0204C4;
constexpr uint32_t BEND = 0x0204CC;
constexpr uint32_t SWEEP_START = 0x0204D4;
constexpr uint32_t SWEEP = 0x0204EE;
constexpr uint32_t SHED = 0x020512;
constexpr uint32_t IDLE = 0x02052E;

void lean() {
  TR_BSR_W(0x0204C4, at::actor_limbs_lean);                           // 0204C4 bsr.w actor_limbs_lean
  TR_BRA(at::actor_limbs_place);                                      // 0204C8 bra.w actor_limbs_place
}

void build() {
  op_lea(AbsW(LIMB_A_FIRST), 2);                                      // 020480 lea ($FFC300).w,a2
  op_move_w(Imm(LIMB_SEGMENTS), Dn(0));                               // 020484 move.w #5,d0
  TR_BSR_W(0x020488, at::actor_spawn_limb_segments);                  // 020488 bsr.w actor_spawn_limb_segments
  op_lea(AbsW(LIMB_B_FIRST), 2);                                      // 02048C lea ($FFC600).w,a2
  op_move_w(Imm(LIMB_SEGMENTS), Dn(0));                               // 020490 move.w #5,d0
  TR_BSR_W(0x020494, at::actor_spawn_limb_segments);                  // 020494 bsr.w actor_spawn_limb_segments
  TR_BSR_W(0x020498, at::actor_limbs_init_angles);                    // 020498 bsr.w actor_limbs_init_angles
  op_move_w(Fld(1, hover::limb_a_angle), Dn(0));                      // 02049C move.w 86(a1),d0
  op_move_w(Fld(1, hover::limb_a_bend), Dn(1));                       // 0204A0 move.w 90(a1),d1
  op_lea(AbsL(rom::LIMB_A_SETUP_LIST), 0);                            // 0204A4 lea ($000206D6).l,a0
  TR_BSR_W(0x0204AA, at::actor_limb_chain_init);                      // 0204AA bsr.w actor_limb_chain_init
  op_move_w(Fld(1, hover::limb_b_angle), Dn(0));                      // 0204AE move.w 88(a1),d0
  op_move_w(Fld(1, hover::limb_b_bend), Dn(1));                       // 0204B2 move.w 92(a1),d1
  op_lea(AbsL(rom::LIMB_B_SETUP_LIST), 0);                            // 0204B6 lea ($0002071E).l,a0
  TR_BSR_W(0x0204BC, at::actor_limb_chain_init);                      // 0204BC bsr.w actor_limb_chain_init
  op_addq_w(1, Fld(1, hover::limb_state));                            // 0204C0 addq.w #1,82(a1)
  lean();                                                             // runs on into $0204C4
}

void bend() {
  TR_BSR_W(0x0204CC, at::actor_limbs_bend_a_dec_b_inc);               // 0204CC bsr.w actor_limbs_bend_a_dec_b_inc
  TR_BRA(at::actor_limbs_place);                                      // 0204D0 bra.w actor_limbs_place
}

void sweep() {
  op_tst_w(Fld(1, hover::sweep_phase));                               // 0204EE tst.w 104(a1)
  if (!br(CC_NE)) {                                                   // 0204F2 bne.s $0204FA
    TR_BSR_W(0x0204F4, at::actor_limbs_bend_both_inc);                // 0204F4 bsr.w actor_limbs_bend_both_inc
    bra();                                                            // 0204F8 bra.s $0204FE
  } else {
    TR_BSR_W(0x0204FA, at::actor_limbs_bend_both_dec);                // 0204FA bsr.w actor_limbs_bend_both_dec
  }
  TR_BSR_W(0x0204FE, at::actor_limbs_place);                          // 0204FE bsr.w actor_limbs_place
  op_subq_w(1, Fld(1, hover::sweep_count));                           // 020502 subq.w #1,84(a1)
  if (br(CC_PL)) TR_RTS();                                            // 020506 bpl.s $020510
  op_addq_w(1, Fld(1, hover::sweep_phase));                           // 020508 addq.w #1,104(a1)
  op_subq_w(1, Fld(1, hover::limb_state));                            // 02050C subq.w #1,82(a1)
  TR_RTS();                                                           // 020510 rts
}

void sweep_start() {
  op_move_w(Imm(SND_SWEEP), Dn(7));                                   // 0204D4 move.w #$0223,d7
  TR_JSR_L(0x0204D8, at::snd_request);                                // 0204D8 jsr snd_request
  op_andi_w(1, Fld(1, hover::sweep_phase));                           // 0204DE andi.w #1,104(a1)
  op_move_w(Imm(SWEEP_FRAMES), Fld(1, hover::sweep_count));           // 0204E4 move.w #64,84(a1)
  op_addq_w(1, Fld(1, hover::limb_state));                            // 0204EA addq.w #1,82(a1)
  sweep();                                                            // runs on into $0204EE
}

void shed() {
  op_lea(AbsW(LIMB_A_FIRST), 2);                                      // 020512 lea ($FFC300).w,a2
  op_moveq(LIMB_SEGMENTS, 0);                                         // 020516 moveq #5,d0
  TR_BSR_W(0x020518, at::actor_limb_segments_to_debris);              // 020518 bsr.w actor_limb_segments_to_debris
  op_lea(AbsW(LIMB_B_FIRST), 2);                                      // 02051C lea ($FFC600).w,a2
  op_moveq(LIMB_SEGMENTS, 0);                                         // 020520 moveq #5,d0
  TR_BSR_W(0x020522, at::actor_limb_segments_to_debris);              // 020522 bsr.w actor_limb_segments_to_debris
  op_move_w(Imm(LIMBS_IDLE), Fld(1, hover::limb_state));              // 020526 move.w #6,82(a1)
  TR_RTS();                                                           // 02052C rts
}

}  // namespace

VXM_ROUTINE(0x020464, actor_limbs_update) {
  op_move_w(Fld(1, hover::limb_state), Dn(0));                        // 020464 move.w 82(a1),d0
  op_add_w(Dn(0), Dn(0));                                             // 020468 add.w d0,d0
  switch (table_jump(rom::LIMB_STATE_TABLE,                           // 02046A move.w $020472(pc,d0.w),d0
                     {BUILD, LEAN, BEND, SWEEP_START, SWEEP, SHED, IDLE})) {  // 02046E jmp $020472(pc,d0.w)
    case BUILD: return build();
    case LEAN: return lean();
    case BEND: return bend();
    case SWEEP_START: return sweep_start();
    case SWEEP: return sweep();
    case SHED: return shed();
    case IDLE: TR_RTS();                                              // 02052E rts
    default: return;
  }
}

VXM_ROUTINE(0x020530, actor_limbs_init_angles) {
  op_clr_w(Fld(1, hover::limb_b_bend));                               // 020530 clr.w 92(a1)
  op_clr_w(Fld(1, hover::limb_a_bend));                               // 020534 clr.w 90(a1)
  op_move_w(Imm(LIMB_B_REST), Fld(1, hover::limb_b_angle));           // 020538 move.w #48,88(a1)
  op_move_w(Imm(LIMB_A_REST), Fld(1, hover::limb_a_angle));           // 02053E move.w #208,86(a1)
  TR_RTS();                                                           // 020544 rts
}

VXM_ROUTINE(0x020546, actor_limbs_lean) {
  op_tst_l(Fld(1, obj::y_vel));                                       // 020546 tst.l 18(a1)
  if (br(CC_EQ)) TR_TAIL(at::actor_limbs_relax, 0);                   // 02054A beq.s actor_limbs_relax
  if (br(CC_MI)) TR_TAIL(at::actor_limbs_bend_a_inc_b_dec, 0);        // 02054C bmi.s actor_limbs_bend_a_inc_b_dec
  TR_TAIL(at::actor_limbs_bend_a_dec_b_inc, 0);                       // runs on into $02054E
}

VXM_ROUTINE(0x02054E, actor_limbs_bend_a_dec_b_inc) {
  TR_BSR_W(0x02054E, at::actor_limb_a_bend_dec);                      // 02054E bsr.w actor_limb_a_bend_dec
  TR_BSR_W(0x020552, at::actor_limb_b_bend_inc);                      // 020552 bsr.w actor_limb_b_bend_inc
  TR_BRA(at::actor_limbs_base_angles);                                // 020556 bra.w actor_limbs_base_angles
}

VXM_ROUTINE(0x02055A, actor_limbs_bend_a_inc_b_dec) {
  TR_BSR_W(0x02055A, at::actor_limb_a_bend_inc);                      // 02055A bsr.w actor_limb_a_bend_inc
  TR_BSR_W(0x02055E, at::actor_limb_b_bend_dec);                      // 02055E bsr.w actor_limb_b_bend_dec
  TR_BRA(at::actor_limbs_base_angles);                                // 020562 bra.s actor_limbs_base_angles
}

VXM_ROUTINE(0x020564, actor_limbs_relax) {
  op_tst_w(Fld(1, hover::limb_a_bend));                               // 020564 tst.w 90(a1)
  if (!br(CC_MI)) {                                                   // 020568 bmi.s $02057A
    op_subq_w(1, Fld(1, hover::limb_a_bend));                         // 02056A subq.w #1,90(a1)
    op_tst_w(Fld(1, hover::limb_a_bend));                             // 02056E tst.w 90(a1)
    if (!br(CC_PL)) {                                                 // 020572 bpl.s $020588
      op_clr_w(Fld(1, hover::limb_a_bend));                           // 020574 clr.w 90(a1)
      bra();                                                          // 020578 bra.s $020588
    }
  } else {
    op_addq_w(1, Fld(1, hover::limb_a_bend));                         // 02057A addq.w #1,90(a1)
    op_tst_w(Fld(1, hover::limb_a_bend));                             // 02057E tst.w 90(a1)
    if (!br(CC_LE)) {                                                 // 020582 ble.s $020588
      op_clr_w(Fld(1, hover::limb_a_bend));                           // 020584 clr.w 90(a1)
    }
  }
  op_tst_w(Fld(1, hover::limb_b_bend));                               // 020588 tst.w 92(a1)
  if (!br(CC_MI)) {                                                   // 02058C bmi.s $02059E
    op_subq_w(1, Fld(1, hover::limb_b_bend));                         // 02058E subq.w #1,92(a1)
    op_tst_w(Fld(1, hover::limb_b_bend));                             // 020592 tst.w 92(a1)
    if (!br(CC_PL)) {                                                 // 020596 bpl.s $0205AC
      op_clr_w(Fld(1, hover::limb_b_bend));                           // 020598 clr.w 92(a1)
      bra();                                                          // 02059C bra.s $0205AC
    }
  } else {
    op_addq_w(1, Fld(1, hover::limb_b_bend));                         // 02059E addq.w #1,92(a1)
    op_tst_w(Fld(1, hover::limb_b_bend));                             // 0205A2 tst.w 92(a1)
    if (!br(CC_LE)) {                                                 // 0205A6 ble.s $0205AC
      op_clr_w(Fld(1, hover::limb_b_bend));                           // 0205A8 clr.w 92(a1)
    }
  }
  TR_TAIL(at::actor_limbs_base_angles, 0);                            // runs on into $0205AC
}

VXM_ROUTINE(0x0205AC, actor_limbs_base_angles) {
  op_move_w(Fld(1, hover::limb_b_bend), Dn(0));                       // 0205AC move.w 92(a1),d0
  op_addi_w(LIMB_B_REST, Dn(0));                                      // 0205B0 addi.w #48,d0
  op_move_w(Dn(0), Fld(1, hover::limb_b_angle));                      // 0205B4 move.w d0,88(a1)
  op_move_w(Fld(1, hover::limb_a_bend), Dn(0));                       // 0205B8 move.w 90(a1),d0
  op_addi_w(LIMB_A_REST, Dn(0));                                      // 0205BC addi.w #208,d0
  op_move_w(Dn(0), Fld(1, hover::limb_a_angle));                      // 0205C0 move.w d0,86(a1)
  TR_RTS();                                                           // 0205C4 rts
}

VXM_ROUTINE(0x0205C6, actor_limbs_bend_both_dec) {
  TR_BSR_W(0x0205C6, at::actor_limb_a_bend_dec);                      // 0205C6 bsr.w actor_limb_a_bend_dec
  TR_BSR_W(0x0205CA, at::actor_limb_b_bend_dec);                      // 0205CA bsr.w actor_limb_b_bend_dec
  TR_BRA(at::actor_limbs_base_angles);                                // 0205CE bra.s actor_limbs_base_angles
}

VXM_ROUTINE(0x0205D0, actor_limbs_bend_both_inc) {
  TR_BSR_W(0x0205D0, at::actor_limb_a_bend_inc);                      // 0205D0 bsr.w actor_limb_a_bend_inc
  TR_BSR_W(0x0205D4, at::actor_limb_b_bend_inc);                      // 0205D4 bsr.w actor_limb_b_bend_inc
  TR_BRA(at::actor_limbs_base_angles);                                // 0205D8 bra.s actor_limbs_base_angles
}

VXM_ROUTINE(0x0205DA, actor_limb_a_bend_dec) {
  op_subq_w(1, Fld(1, hover::limb_a_bend));                           // 0205DA subq.w #1,90(a1)
  op_cmpi_w(static_cast<uint16_t>(LIMB_A_LOW), Fld(1, hover::limb_a_bend));  // 0205DE cmpi.w #-12,90(a1)
  if (br(CC_GE)) TR_RTS();                                            // 0205E4 bge.s $0205EC / 0205EC rts
  op_move_w(Imm(static_cast<uint16_t>(LIMB_A_LOW)), Fld(1, hover::limb_a_bend));  // 0205E6 move.w #-12,90(a1)
  TR_RTS();                                                           // 0205EC rts
}

VXM_ROUTINE(0x0205EE, actor_limb_b_bend_inc) {
  op_addq_w(1, Fld(1, hover::limb_b_bend));                           // 0205EE addq.w #1,92(a1)
  op_cmpi_w(static_cast<uint16_t>(LIMB_B_HIGH), Fld(1, hover::limb_b_bend));  // 0205F2 cmpi.w #12,92(a1)
  if (br(CC_LE)) TR_RTS();                                            // 0205F8 ble.s $020600 / 020600 rts
  op_move_w(Imm(static_cast<uint16_t>(LIMB_B_HIGH)), Fld(1, hover::limb_b_bend));  // 0205FA move.w #12,92(a1)
  TR_RTS();                                                           // 020600 rts
}

VXM_ROUTINE(0x020602, actor_limb_a_bend_inc) {
  op_addq_w(1, Fld(1, hover::limb_a_bend));                           // 020602 addq.w #1,90(a1)
  op_cmpi_w(static_cast<uint16_t>(LIMB_A_HIGH), Fld(1, hover::limb_a_bend));  // 020606 cmpi.w #8,90(a1)
  if (br(CC_LE)) TR_RTS();                                            // 02060C ble.s $020614 / 020614 rts
  op_move_w(Imm(static_cast<uint16_t>(LIMB_A_HIGH)), Fld(1, hover::limb_a_bend));  // 02060E move.w #8,90(a1)
  TR_RTS();                                                           // 020614 rts
}

VXM_ROUTINE(0x020616, actor_limb_b_bend_dec) {
  op_subq_w(1, Fld(1, hover::limb_b_bend));                           // 020616 subq.w #1,92(a1)
  op_cmpi_w(static_cast<uint16_t>(LIMB_B_LOW), Fld(1, hover::limb_b_bend));  // 02061A cmpi.w #-8,92(a1)
  if (br(CC_GE)) TR_RTS();                                            // 020620 bge.s $020628 / 020628 rts
  op_move_w(Imm(static_cast<uint16_t>(LIMB_B_LOW)), Fld(1, hover::limb_b_bend));  // 020622 move.w #-8,92(a1)
  TR_RTS();                                                           // 020628 rts
}

VXM_ROUTINE(0x02062A, actor_spawn_limb_segments) {
  do {
    TR_JSR_L(0x02062A, at::obj_clear_slot_a2);                        // 02062A jsr obj_clear_slot_a2
    op_move_w(Imm(SEGMENT_TYPE), Fld(2, obj::type));                  // 020630 move.w #$0158,0(a2)
    op_move_w(Imm(SEGMENT_FLAGS), Fld(2, obj::events));               // 020636 move.w #$0010,38(a2)
    op_move_l(Imm(SEGMENT_BOX), Fld(2, obj::box_w));                  // 02063C move.l #$00030006,54(a2)
    op_lea(Disp(2, 128), 2);                                          // 020644 lea 128(a2),a2
  } while (op_dbf(0));                                                // 020648 dbf d0,$02062A
  TR_RTS();                                                           // 02064C rts
}

VXM_ROUTINE(0x02064E, actor_limb_segments_to_debris) {
  do {
    op_move_w(Imm(DEBRIS_TYPE), Fld(2, obj::type));                   // 02064E move.w #$0138,0(a2)
    op_clr_l(Fld(2, obj::x_vel));                                     // 020654 clr.l 14(a2)
    op_move_l(Imm(DEBRIS_RISE), Fld(2, obj::y_vel));                  // 020658 move.l #$FFF80000,18(a2)
    op_lea(Disp(2, 128), 2);                                          // 020660 lea 128(a2),a2
  } while (op_dbf(0));                                                // 020664 dbf d0,$02064E
  TR_RTS();                                                           // 020668 rts
}

VXM_ROUTINE(0x02066A, actor_limbs_place) {
  op_move_w(Fld(1, hover::limb_a_angle), Dn(0));                      // 02066A move.w 86(a1),d0
  op_move_w(Fld(1, hover::limb_a_bend), Dn(1));                       // 02066E move.w 90(a1),d1
  op_lea(AbsL(rom::LIMB_A_LISTS), 0);                                 // 020672 lea ($000206CE).l,a0
  TR_BSR_W(0x020678, at::actor_limb_chain_place);                     // 020678 bsr.w actor_limb_chain_place
  op_move_w(Fld(1, hover::limb_b_angle), Dn(0));                      // 02067C move.w 88(a1),d0
  op_move_w(Fld(1, hover::limb_b_bend), Dn(1));                       // 020680 move.w 92(a1),d1
  op_lea(AbsL(rom::LIMB_B_LISTS), 0);                                 // 020684 lea ($00020716).l,a0
  TR_TAIL(at::actor_limb_chain_place, 0);                             // runs on into $02068A
}

VXM_ROUTINE(0x02068A, actor_limb_chain_place) {
  op_move_w(AbsW(ram::frame_counter), Dn(2));                         // 02068A move.w ($FFB000).w,d2
  op_andi_w(1, Dn(2));                                                // 02068E andi.w #1,d2
  op_add_w(Dn(2), Dn(2));                                             // 020692 add.w d2,d2
  op_add_w(Dn(2), Dn(2));                                             // 020694 add.w d2,d2
  op_movea_l(Idx(0, tr_ext(2, false, 0)), 0);                         // 020696 movea.l 0(a0,d2.w),a0
  op_move_w(Fld(1, obj::x), Dn(2));                                   // 02069A move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                   // 02069E move.w 10(a1),d3
  op_subi_w(ANCHOR_RAISE, Dn(3));                                     // 0206A2 subi.w #16,d3
  op_move_w(Imm(BEND_LAG), Dn(4));                                    // 0206A6 move.w #4,d4
  op_move_w(Imm(PLACE_LAG), Dn(5));                                   // 0206AA move.w #2,d5
  TR_JSR_L(0x0206AE, at::actor_trail_place_a);                        // 0206AE jsr actor_trail_place_a
  TR_RTS();                                                           // 0206B4 rts
}

// The ring set-up keeps A0 as a word between its four passes, and the word
// comes back sign-extended: $0206D6 and $02071E become $0006D6 and $00071E.
// Only the first pass (bend entry 12, position entry 0) reaches the limb's
// rings; the other three read the cartridge's code at those addresses as a
// list whose ring address lies in the cartridge, so they write nothing. The
// rings keep their old bend entries 13-15, which the first placements show;
// kept as the game does it.
VXM_ROUTINE(0x0206B6, actor_limb_chain_init) {
  op_move_w(Fld(1, obj::x), Dn(2));                                   // 0206B6 move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                   // 0206BA move.w 10(a1),d3
  op_move_w(Imm(BEND_LAG), Dn(4));                                    // 0206BE move.w #4,d4
  op_move_w(Imm(0), Dn(5));                                           // 0206C2 move.w #0,d5
  TR_JSR_L(0x0206C6, at::actor_trail_update_a);                       // 0206C6 jsr actor_trail_update_a
  TR_RTS();                                                           // 0206CC rts
}
