// An attackable part of the set piece that, once another object sets its
// state to 2, releases an object every 65 frames. Destroyed, it waits for
// the block step to be free, patches the plane B picture's block buffer of
// the body's facing and draws the damage, then throws debris for 33 frames
// and frees its slot.
// Listing addresses are counted from the entry and the state routines by
// instruction lengths.
#include "bodies_common.h"
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

constexpr uint32_t WAITING_ANIMATION = 0x0001B9CA;
constexpr uint32_t ACTIVE_ANIMATION = 0x0001B9CE;
constexpr uint16_t RELEASED_TYPE = 0x00E4;      // 228
constexpr uint16_t EVERY_FOURTH_TYPE = 0x00E6;  // 230
constexpr uint16_t RELEASE_COUNT = 64;
constexpr uint32_t PATCH = 0x31;  // the two damaged block bytes in each buffer

void init() {
  op_bclr(Imm(6), Fld(1, obj::flags));                                   // 01B84E bclr #6,39(a1)
  op_move_w(Fld(1, obj::events), Fld(1, obj::part_mask));                // 01B854 move.w 38(a1),96(a1)
  start_animation(WAITING_ANIMATION);                                 // 01B85A-01B866
  op_addq_w(1, Fld(1, obj::state));                                      // 01B86A addq.w #1,2(a1)
  TR_RTS();                                                              // 01B86E rts (state 1's)
}

void activate() {
  start_animation(ACTIVE_ANIMATION);                                  // 01B870-01B87C
  op_bset(Imm(6), Fld(1, obj::flags));                                   // 01B880 bset #6,39(a1)
  op_move_w(Fld(1, obj::events), Fld(1, obj::part_mask));                // 01B886 move.w 38(a1),96(a1)
  op_move_w(Imm(128), AbsW(ram::scaled_hit_points));                     // 01B88C move.w #128,($B178).w
  TR_JSR_L(0x01B892, at::util_scale_hit_points);                         // 01B892 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));              // 01B898 move.w ($B178).w,64(a1)
  op_move_w(Imm(RELEASE_COUNT), Fld(1, obj::spawn_count));               // 01B89E move.w #64,86(a1)
  op_clr_w(Fld(1, obj::timer));                                          // 01B8A4 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B8A8 addq.w #1,2(a1)
  TR_RTS();                                                              // 01B8AC rts
}

// The released object's slot is not cleared: apart from type, state,
// position and velocity it keeps what its last occupant left.
void active() {
  op_tst_w(Fld(1, obj::hp));                                             // 01B8AE tst.w 64(a1)
  if (!br(CC_PL)) {                                                      // 01B8B2 bpl.w $01B8D6
    op_clr_w(Fld(1, obj::damage));                                       // 01B8B6 clr.w 62(a1)
    op_clr_w(Fld(1, obj::hp));                                           // 01B8BA clr.w 64(a1)
    op_bclr(Imm(6), Fld(1, obj::flags));                                 // 01B8BE bclr #6,39(a1)
    op_move_w(Fld(1, obj::events), Dn(0));                               // 01B8C4 move.w 38(a1),d0
    op_move_w(Dn(0), Fld(1, obj::part_mask));                            // 01B8C8 move.w d0,96(a1)
    op_move_w(Imm(6), Fld(1, obj::state));                               // 01B8CC move.w #6,2(a1)
    bra();                                                               // 01B8D2 bra.w $01B92A
    TR_RTS();                                                            // 01B92A rts
  }
  op_subq_w(1, Fld(1, obj::timer));                                      // 01B8D6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01B8DA bpl.w $01B92A
  op_move_w(Imm(64), Fld(1, obj::timer));                                // 01B8DE move.w #64,80(a1)
  TR_JSR_L(0x01B8E4, at::obj_find_free_general_slot);                    // 01B8E4 jsr obj_find_free_general_slot
  if (!br(CC_CS)) {                                                      // 01B8EA bcs.w $01B91C
    op_move_w(Imm(RELEASED_TYPE), Dn(1));                                // 01B8EE move.w #$00E4,d1
    op_move_w(Fld(1, obj::spawn_count), Dn(0));                          // 01B8F2 move.w 86(a1),d0
    op_andi_w(3, Dn(0));                                                 // 01B8F6 andi.w #3,d0
    if (!br(CC_NE)) op_move_w(Imm(EVERY_FOURTH_TYPE), Dn(1));           // 01B8FA bne.s $01B900 / 01B8FC move.w #$00E6,d1
    op_move_w(Dn(1), Ind(2));                                            // 01B900 move.w d1,(a2)
    op_moveq(0, 0);                                                      // 01B902 moveq #0,d0
    op_move_l(Dn(0), Fld(2, obj::state));                                // 01B904 move.l d0,2(a2)
    op_move_l(Fld(1, obj::x), Fld(2, obj::x));                           // 01B908 move.l 6(a1),6(a2)
    op_move_l(Fld(1, obj::y), Fld(2, obj::y));                           // 01B90E move.l 10(a1),10(a2)
    op_move_l(Dn(0), Fld(2, obj::x_vel));                                // 01B914 move.l d0,14(a2)
    op_move_l(Dn(0), Fld(2, obj::y_vel));                                // 01B918 move.l d0,18(a2)
  }
  op_subq_w(1, Fld(1, obj::spawn_count));                                // 01B91C subq.w #1,86(a1)
  if (!br(CC_PL)) op_move_w(Imm(RELEASE_COUNT), Fld(1, obj::spawn_count));  // 01B920 bpl.w $01B92A / 01B924 move.w #64,86(a1)
  TR_RTS();                                                              // 01B92A rts
}

// Waits for the block step to be free, then shows the damage in the block
// buffer of the body's facing.
void destroyed() {
  op_tst_l(AbsL(ram::anim_b_script));                                    // 01B930 tst.l ($FFB184).l
  if (br(CC_NE)) TR_RTS();                                               // 01B936 bne.s $01B98A
  op_move_w(Imm(0x0022), Dn(7));                                         // 01B938 move.w #$0022,d7
  TR_JSR_L(0x01B93C, at::snd_request);                                   // 01B93C jsr snd_request
  op_tst_b(AbsW(BODY_FACING));                                           // 01B942 tst.b ($C19A).w
  if (!br(CC_NE)) {                                                      // 01B946 bne.s $01B962
    op_move_b(Imm(0x44), AbsL(ram::blockbuf_a + PATCH));                 // 01B948 move.b #$44,($FF1031).l
    op_move_b(Imm(0x43), AbsL(ram::blockbuf_a + PATCH + 1));             // 01B950 move.b #$43,($FF1032).l
    op_move_l(Imm(rom::PLANEBODY_HATCH_SCRIPT_A), AbsW(ram::anim_b_script));  // 01B958 move.l #$0001B9B2,($B184).w
    bra();                                                               // 01B960 bra.s $01B97A
  } else {
    op_move_b(Imm(0x44), AbsL(ram::blockbuf_b + PATCH));                 // 01B962 move.b #$44,($FF1131).l
    op_move_b(Imm(0x43), AbsL(ram::blockbuf_b + PATCH + 1));             // 01B96A move.b #$43,($FF1132).l
    op_move_l(Imm(rom::PLANEBODY_HATCH_SCRIPT_B), AbsW(ram::anim_b_script));  // 01B972 move.l #$0001B9B8,($B184).w
  }
  op_clr_w(AbsL(ram::anim_b_timer));                                     // 01B97A clr.w ($FFB182).l
  op_move_w(Imm(32), Fld(1, obj::timer));                                // 01B980 move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B986 addq.w #1,2(a1)
  TR_RTS();                                                              // 01B98A rts
}

void debris() {
  part_debris_registers(1, 63, 31, false);                               // 01B98C-01B99A d0, d4, d5, d6, d7
  TR_JSR_L(0x01B99E, at::obj_spawn_debris312_at_origin);                 // 01B99E jsr obj_spawn_debris312_at_origin
  op_subq_w(1, Fld(1, obj::timer));                                      // 01B9A4 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01B9A8 bpl.s $01B9B0 / 01B9B0 rts
  TR_JMP_L(at::obj_clear_slot_a1);                                       // 01B9AA jmp obj_clear_slot_a1
}

constexpr uint32_t INIT = 0x01B84E, WAIT = 0x01B86E, ACTIVATE = 0x01B870, ACTIVE = 0x01B8AE,
                   IDLE_4 = 0x01B92C, IDLE_5 = 0x01B92E, DESTROYED = 0x01B930, DEBRIS = 0x01B98C;

}  // namespace

VXM_ROUTINE(0x01B810, act_planebody_hatch_part) {
  op_move_w(Fld(1, obj::hit_flash), AbsL(RELAYED_FLASH));                // 01B810 move.w 66(a1),($FFC542).l
  TR_JSR_L(0x01B818, at::act_planebody_part_follow);                     // 01B818 jsr act_planebody_part_follow
  op_move_b(Imm(1), Fld(1, obj::facing));                                // 01B81E move.b #1,26(a1)
  op_tst_b(AbsL(BODY_FACING));                                           // 01B824 tst.b ($FFC19A).l
  if (!br(CC_EQ)) op_clr_b(Fld(1, obj::facing));                         // 01B82A beq.s $01B830 / 01B82C clr.b 26(a1)
  switch (part_state_target(rom::PLANEBODY_HATCH_STATES,                 // 01B830-01B83A dispatch
                            {INIT, WAIT, ACTIVATE, ACTIVE, IDLE_4, IDLE_5, DESTROYED, DEBRIS})) {
    case INIT: return init();
    case WAIT: TR_RTS();                                                 // 01B86E rts
    case ACTIVATE: return activate();
    case ACTIVE: return active();
    case IDLE_4: TR_RTS();                                               // 01B92C rts
    case IDLE_5: TR_RTS();                                               // 01B92E rts
    case DESTROYED: return destroyed();
    case DEBRIS: return debris();
    default: return;
  }
}
