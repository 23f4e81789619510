// The set piece's emitter pair: two sprites riding above the anchor, 54 px
// to either side of it. While either end of the chains ($FFC400, $FFC800) is
// in use they only follow the anchor; once both are gone each releases a
// type-287 object into the effect pool every 71 frames with a random
// velocity, half a beat apart.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t EMITTER_LEFT_TYPE = 335;
constexpr uint16_t EMITTER_RIGHT_TYPE = 339;
constexpr uint16_t RELEASED_TYPE = 287;
constexpr uint32_t LEFT_PART_SLOT = ram::thrower_slot;

// The two handlers differ only in type, first delay and placing routine;
// `pc` is the handler's entry, 58 bytes long. Answers the tail jump to take,
// RTS_HERE for its own RTS, or UNWINDING when a call asks it to return at once.
constexpr uint32_t RTS_HERE = 0;
constexpr uint32_t UNWINDING = 1;
inline uint32_t emitter_handler(uint32_t pc, uint16_t type, uint16_t first_delay, uint32_t place) {
  op_cmpi_w(1, Fld(1, obj::state));                               // +00 cmpi.w #1,2(a1)
  if (br(CC_GT)) return place;                                    // +06 bgt.s place (follow only)
  if (!br(CC_EQ)) {                                               // +08 beq.s +$26
    static CallSite site;
    if (tr_jsr(site, pc + 0x0A, at::obj_delete, pc + 0x10, tr_cyc_jsr(EA_ABSL))) return UNWINDING;  // +0A jsr obj_delete
    op_move_w(Imm(type), Ind(1));                                 // +10 move.w #type,(a1)
    op_move_l(Imm(rom::CHAIN_LINK_ANIM), Fld(1, obj::anim_script));  // +14 move.l #$03E878,34(a1)
    op_move_w(Imm(first_delay), Fld(1, obj::timer));              // +1C move.w #delay,80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // +22 addq.w #1,2(a1)
  }
  static CallSite place_site;
  if (tr_jsr(place_site, pc + 0x26, place, pc + 0x28, CYC_BSR)) return UNWINDING;  // +26 bsr.s place
  op_tst_w(AbsW(LEFT_PART_SLOT));                                 // +28 tst.w ($FFC400).w
  if (br(CC_NE)) return RTS_HERE;                                        // +2C bne.s +$38 (rts)
  op_tst_w(AbsW(ram::right_part_slot));                           // +2E tst.w ($FFC800).w
  if (br(CC_NE)) return RTS_HERE;                                        // +32 bne.s +$38 (rts)
  return at::actor_emitter_release;                               // +34 bra.w actor_emitter_release
}

// obj.x = anchor x + dx, obj.y = anchor y - 69 px, whole longs.
inline void emitter_place(bool right) {
  op_lea(AbsW(ram::set_piece_slot_4), 2);                              // +00 lea ($FFC200).w,a2
  op_move_l(Fld(2, obj::x), Dn(0));                               // +04 move.l 6(a2),d0
  if (right)
    op_addi_l(0x00360000, Dn(0));                                 // +08 addi.l #$00360000,d0
  else
    op_subi_l(0x00360000, Dn(0));                                 // +08 subi.l #$00360000,d0
  op_move_l(Dn(0), Fld(1, obj::x));                               // +0E move.l d0,6(a1)
  op_move_l(Fld(2, obj::y), Dn(0));                               // +12 move.l 10(a2),d0
  op_subi_l(0x00450000, Dn(0));                                   // +16 subi.l #$00450000,d0
  op_move_l(Dn(0), Fld(1, obj::y));                               // +1C move.l d0,10(a1)
}

}  // namespace

VXM_ROUTINE(0x03E29E, actor_emitter_3e29e) {
  const uint32_t next = emitter_handler(0x03E29E, EMITTER_LEFT_TYPE, 70, at::actor_emitter_place_left);
  if (next == at::actor_emitter_place_left) TR_TAIL(next, 0);     // 03E2A4 bgt.s actor_emitter_place_left
  if (next == UNWINDING) return;
  if (next != RTS_HERE) TR_BRA(next);                                    // 03E2D2 bra.w actor_emitter_release
  TR_RTS();                                                       // 03E2D6 rts
}

VXM_ROUTINE(0x03E2D8, actor_emitter_place_left) {
  emitter_place(false);                                           // 03E2D8-03E2F4
  TR_RTS();                                                       // 03E2F8 rts
}

VXM_ROUTINE(0x03E2FA, actor_emitter_release) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03E2FA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03E2FE bpl.s $03E350 (rts)
  op_move_w(Imm(70), Fld(1, obj::timer));                         // 03E300 move.w #70,80(a1)
  TR_JSR_L(0x03E306, at::obj_find_free_effect_slot);              // 03E306 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                        // 03E30C bcs.s $03E350 (rts)
  op_move_w(Imm(RELEASED_TYPE), Ind(2));                          // 03E30E move.w #287,(a2)
  op_clr_l(Fld(2, obj::state));                                   // 03E312 clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                      // 03E316 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                      // 03E31C move.l 10(a1),10(a2)
  // x_vel from bits 0-8 of the random word: -0.996 to +1.0 px per frame.
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03E322 move.w ($FFB05E).w,d0
  op_andi_w(0x01FF, Dn(0));                                       // 03E326 andi.w #$01FF,d0
  op_subi_w(255, Dn(0));                                          // 03E32A subi.w #255,d0
  op_ext_l(0);                                                    // 03E32E ext.l d0
  op_asl_l(8, 0);                                                 // 03E330 asl.l #8,d0
  op_move_l(Dn(0), Fld(2, obj::x_vel));                           // 03E332 move.l d0,14(a2)
  // y_vel from bits 8-12: 0 to 1.94 px per frame downward.
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03E336 move.w ($FFB05E).w,d0
  op_andi_l(0x1F00, Dn(0));                                       // 03E33A andi.l #$00001F00,d0
  op_lsl_l(4, 0);                                                 // 03E340 lsl.l #4,d0
  op_move_l(Dn(0), Fld(2, obj::y_vel));                           // 03E342 move.l d0,18(a2)
  op_move_w(Imm(0x0220), Dn(7));                                  // 03E346 move.w #$0220,d7
  TR_JSR_L(0x03E34A, at::snd_request);                            // 03E34A jsr snd_request
  TR_RTS();                                                       // 03E350 rts
}

VXM_ROUTINE(0x03E352, actor_emitter_3e352) {
  const uint32_t next = emitter_handler(0x03E352, EMITTER_RIGHT_TYPE, 35, at::actor_emitter_place_right);
  if (next == at::actor_emitter_place_right) TR_TAIL(next, 0);    // 03E358 bgt.s actor_emitter_place_right
  if (next == UNWINDING) return;
  if (next != RTS_HERE) TR_BRA(next);                                    // 03E386 bra.w actor_emitter_release
  TR_RTS();                                                       // 03E38A rts
}

VXM_ROUTINE(0x03E38C, actor_emitter_place_right) {
  emitter_place(true);                                            // 03E38C-03E3A8
  TR_RTS();                                                       // 03E3AC rts
}
