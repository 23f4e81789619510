// The dashing head: waits, dashes in a straight line at the player's
// position of that moment, stops at the end of its dash time or at the edge
// of a fixed rectangle, and after its third stop vanishes. Its six tail
// segments in fixed slots replay the head's display record two frames apart
// through the shared follower-trail rings.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t HEAD_EVENTS_FLAGS = 0x0011;  // flags: move by velocity, hurts
constexpr uint32_t HEAD_BOX = 0x00080010;
constexpr uint16_t HEAD_DAMAGE = 12;
constexpr uint16_t HEAD_FRAME = 48;
constexpr uint16_t STEP_FRAMES = 32;  // each wait, dash and vanish lasts 33 frames
constexpr uint16_t DASHES = 2;        // stops left before the vanish, signed
constexpr uint16_t TRAIL_LAG = 2;
constexpr uint16_t AIM_BIAS = 0x0400;  // keeps the four coordinates positive for the direction
constexpr uint16_t DASH_SPEED = 0x00C0;
constexpr uint16_t TYPE_SEGMENT = 0x0142;
constexpr uint16_t STATE_WAIT = 1;
constexpr uint16_t STATE_VANISH = 3;

// The dash rectangle, pixel words.
constexpr uint16_t LEFT = 0;
constexpr uint16_t RIGHT = 320;
constexpr uint16_t TOP = 32;
constexpr uint16_t BOTTOM = 232;

}  // namespace

VXM_ROUTINE(0x01D200, actor_dasher_update) {
  op_move_w(Fld(1, obj::state), Dn(0));                       // 01D200 move.w 2(a1),d0
  if (br(CC_EQ)) {                                             // 01D204 beq.w $01D218
    op_move_w(Imm(HEAD_EVENTS_FLAGS), Fld(1, obj::events));   // 01D218 move.w #$0011,38(a1)
    op_move_l(Imm(HEAD_BOX), Fld(1, obj::box_w));              // 01D21E move.l #$00080010,54(a1)
    op_move_w(Imm(HEAD_DAMAGE), Fld(1, obj::contact_damage));  // 01D226 move.w #12,68(a1)
    op_move_w(Imm(HEAD_FRAME), Fld(1, obj::frame));            // 01D22C move.w #48,22(a1)
    op_clr_l(Fld(1, obj::anim_script));                        // 01D232 clr.l 34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                         // 01D236 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                         // 01D23A clr.w 32(a1)
    TR_BSR_W(0x01D23E, at::actor_dasher_trail_record);         // 01D23E bsr.w actor_dasher_trail_record
    // The ring set-up keeps A0 as a word between its three passes, and the
    // word comes back sign-extended: $01D368 becomes $FFFFD368. Only the
    // first pass (entry 14) reads the tail list; the other two (entries 15
    // and 0) follow whatever list the work RAM at $FFD368 holds and write
    // through the ring address at $FFD36C. The tail's rings keep their old
    // entry 15: every segment shows its own ring's on the second frame, and
    // segment k an earlier ring's on the even frames up to 2k. Kept as the
    // game does it.
    TR_JSR_L(0x01D242, at::actor_trail_update_b);              // 01D242 jsr actor_trail_update_b
    TR_BSR_W(0x01D248, at::actor_dasher_create_tail);          // 01D248 bsr.w actor_dasher_create_tail
    op_move_w(Imm(STEP_FRAMES), Fld(1, obj::timer));           // 01D24C move.w #32,80(a1)
    op_move_w(Imm(DASHES), Fld(1, dash_head::dashes_left));    // 01D252 move.w #2,82(a1)
    op_addq_w(1, Fld(1, obj::state));                          // 01D258 addq.w #1,2(a1)
  } else {
    op_subq_w(1, Dn(0));                                       // 01D208 subq.w #1,d0
    if (!br(CC_EQ)) {                                          // 01D20A beq.w $01D25C
      op_subq_w(1, Dn(0));                                     // 01D20E subq.w #1,d0
      if (br(CC_EQ)) {                                         // 01D210 beq.w $01D2BC
        op_not_b(Fld(1, obj::facing));                         // 01D2BC not.b 26(a1)
        TR_BSR_W(0x01D2C0, at::actor_dasher_trail_record);     // 01D2C0 bsr.w actor_dasher_trail_record
        TR_JSR_L(0x01D2C4, at::actor_trail_place_b);           // 01D2C4 jsr actor_trail_place_b
        op_subq_w(1, Fld(1, obj::timer));                      // 01D2CA subq.w #1,80(a1)
        if (!br(CC_MI)) {                                      // 01D2CE bmi.s $01D310
          op_cmpi_w(LEFT, Fld(1, obj::x));                     // 01D2D0 cmpi.w #0,6(a1)
          if (!br(CC_GT)) {                                    // 01D2D6 bgt.s $01D2E0
            op_move_w(Imm(LEFT), Fld(1, obj::x));              // 01D2D8 move.w #0,6(a1)
            bra();                                             // 01D2DE bra.s $01D310
          } else {
            op_cmpi_w(RIGHT, Fld(1, obj::x));                  // 01D2E0 cmpi.w #320,6(a1)
            if (!br(CC_LT)) {                                  // 01D2E6 blt.s $01D2F0
              op_move_w(Imm(RIGHT), Fld(1, obj::x));           // 01D2E8 move.w #320,6(a1)
              bra();                                           // 01D2EE bra.s $01D310
            } else {
              op_cmpi_w(TOP, Fld(1, obj::y));                  // 01D2F0 cmpi.w #32,10(a1)
              if (!br(CC_GT)) {                                // 01D2F6 bgt.s $01D300
                op_move_w(Imm(TOP), Fld(1, obj::y));           // 01D2F8 move.w #32,10(a1)
                bra();                                         // 01D2FE bra.s $01D310
              } else {
                op_cmpi_w(BOTTOM, Fld(1, obj::y));             // 01D300 cmpi.w #232,10(a1)
                if (!br(CC_GE)) TR_RTS();                      // 01D306 bge.s $01D30A / 01D308 rts
                op_move_w(Imm(BOTTOM), Fld(1, obj::y));        // 01D30A move.w #232,10(a1)
              }
            }
          }
        }
        op_subq_w(1, Fld(1, dash_head::dashes_left));          // 01D310 subq.w #1,82(a1)
        if (!br(CC_MI)) {                                      // 01D314 bmi.s $01D32C
          op_clr_l(Fld(1, obj::x_vel));                        // 01D316 clr.l 14(a1)
          op_clr_l(Fld(1, obj::y_vel));                        // 01D31A clr.l 18(a1)
          op_move_w(Imm(STEP_FRAMES), Fld(1, obj::timer));     // 01D31E move.w #32,80(a1)
          op_move_w(Imm(STATE_WAIT), Fld(1, obj::state));      // 01D324 move.w #1,2(a1)
          TR_RTS();                                            // 01D32A rts
        }
        op_clr_w(Fld(1, obj::frame));                          // 01D32C clr.w 22(a1)
        op_move_b(Imm(1), Fld(1, obj::hidden));                // 01D330 move.b #1,28(a1)
        op_clr_l(Fld(1, obj::x_vel));                          // 01D336 clr.l 14(a1)
        op_clr_l(Fld(1, obj::y_vel));                          // 01D33A clr.l 18(a1)
        op_move_w(Imm(STEP_FRAMES), Fld(1, obj::timer));       // 01D33E move.w #32,80(a1)
        op_move_w(Imm(STATE_VANISH), Fld(1, obj::state));      // 01D344 move.w #3,2(a1)
        TR_RTS();                                              // 01D34A rts
      }
      bra();                                                   // 01D214 bra.w $01D34C
      TR_BSR_W(0x01D34C, at::actor_dasher_trail_record);       // 01D34C bsr.w actor_dasher_trail_record
      TR_JSR_L(0x01D350, at::actor_trail_place_b);             // 01D350 jsr actor_trail_place_b
      op_subq_w(1, Fld(1, obj::timer));                        // 01D356 subq.w #1,80(a1)
      if (!br(CC_MI)) TR_RTS();                                // 01D35A bmi.s $01D35E / 01D35C rts
      TR_BSR_W(0x01D35E, at::actor_dasher_delete_tail);        // 01D35E bsr.w actor_dasher_delete_tail
      TR_JMP_L(at::obj_clear_slot_a1);                         // 01D362 jmp obj_clear_slot_a1
    }
  }
  op_not_b(Fld(1, obj::facing));                               // 01D25C not.b 26(a1)
  TR_BSR_W(0x01D260, at::actor_dasher_trail_record);           // 01D260 bsr.w actor_dasher_trail_record
  TR_JSR_L(0x01D264, at::actor_trail_place_b);                 // 01D264 jsr actor_trail_place_b
  op_subq_w(1, Fld(1, obj::timer));                            // 01D26A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                     // 01D26E bpl.s $01D2BA / 01D2BA rts
  op_move_w(AbsW(ram::player_x), Dn(4));                       // 01D270 move.w ($FFC006).w,d4
  op_addi_w(AIM_BIAS, Dn(4));                                  // 01D274 addi.w #$0400,d4
  op_move_w(AbsW(ram::player_y), Dn(5));                       // 01D278 move.w ($FFC00A).w,d5
  op_addi_w(AIM_BIAS, Dn(5));                                  // 01D27C addi.w #$0400,d5
  op_move_w(Fld(1, obj::x), Dn(6));                            // 01D280 move.w 6(a1),d6
  op_addi_w(AIM_BIAS, Dn(6));                                  // 01D284 addi.w #$0400,d6
  op_move_w(Fld(1, obj::y), Dn(7));                            // 01D288 move.w 10(a1),d7
  op_addi_w(AIM_BIAS, Dn(7));                                  // 01D28C addi.w #$0400,d7
  op_move_l(An(1), PreDec(7));                                 // 01D290 move.l a1,-(a7)
  TR_JSR_L(0x01D292, at::math_direction);                      // 01D292 jsr math_direction
  op_move_w(Imm(DASH_SPEED), Dn(5));                           // 01D298 move.w #$00C0,d5
  TR_JSR_L(0x01D29C, at::math_velocity_from_direction);        // 01D29C jsr math_velocity_from_direction
  op_movea_l(PostInc(7), 1);                                   // 01D2A2 movea.l (a7)+,a1
  op_asl_l(3, 4);                                              // 01D2A4 asl.l #3,d4
  op_asl_l(3, 5);                                              // 01D2A6 asl.l #3,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                        // 01D2A8 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                        // 01D2AC move.l d5,18(a1)
  op_move_w(Imm(STEP_FRAMES), Fld(1, obj::timer));             // 01D2B0 move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                            // 01D2B6 addq.w #1,2(a1)
  TR_RTS();                                                    // 01D2BA rts
}

VXM_ROUTINE(0x01D37E, actor_dasher_trail_record) {
  op_move_w(Fld(1, obj::facing), Dn(0));             // 01D37E move.w 26(a1),d0
  op_move_w(Fld(1, obj::frame), Dn(1));              // 01D382 move.w 22(a1),d1
  op_move_w(Fld(1, obj::x), Dn(2));                  // 01D386 move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                  // 01D38A move.w 10(a1),d3
  op_move_w(Imm(TRAIL_LAG), Dn(4));                  // 01D38E move.w #2,d4
  op_lea(AbsL(rom::DASHER_TAIL_LIST), 0);            // 01D392 lea ($01D368).l,a0
  TR_RTS();                                          // 01D398 rts
}

VXM_ROUTINE(0x01D39A, actor_dasher_create_tail) {
  op_lea(AbsL(ram::dasher_tail_slots), 2);           // 01D39A lea ($FFD400).l,a2
  op_moveq(5, 0);                                    // 01D3A0 moveq #5,d0
  do {
    op_move_w(Imm(TYPE_SEGMENT), Ind(2));            // 01D3A2 move.w #$0142,(a2)
    op_clr_w(Fld(2, obj::events));                   // 01D3A6 clr.w 38(a2)
    op_clr_b(Fld(2, obj::hidden));                   // 01D3AA clr.b 28(a2)
    op_clr_b(Fld(2, obj::palette_override));         // 01D3AE clr.b 25(a2)
    op_clr_l(Fld(2, obj::anim_script));              // 01D3B2 clr.l 34(a2)
    op_lea(Disp(2, slot::BYTES), 2);                 // 01D3B6 lea 128(a2),a2
  } while (op_dbf(0));                               // 01D3BA dbf d0,$01D3A2
  TR_RTS();                                          // 01D3BE rts
}

VXM_ROUTINE(0x01D3C0, actor_dasher_delete_tail) {
  op_lea(AbsL(ram::dasher_tail_slots), 2);           // 01D3C0 lea ($FFD400).l,a2
  op_moveq(5, 0);                                    // 01D3C6 moveq #5,d0
  do {
    op_clr_w(Ind(2));                                // 01D3C8 clr.w (a2)
    op_clr_w(Fld(2, obj::facing));                   // 01D3CA clr.w 26(a2)
    op_clr_w(Fld(2, obj::frame));                    // 01D3CE clr.w 22(a2)
    op_clr_w(Fld(2, obj::x));                        // 01D3D2 clr.w 6(a2)
    op_clr_w(Fld(2, obj::y));                        // 01D3D6 clr.w 10(a2)
    op_lea(Disp(2, slot::BYTES), 2);                 // 01D3DA lea 128(a2),a2
  } while (op_dbf(0));                               // 01D3DE dbf d0,$01D3C8
  TR_RTS();                                          // 01D3E2 rts
}

VXM_ROUTINE(0x01D3E4, actor_dasher_tail_segment) {
  op_cmpi_w(0, Fld(1, obj::frame));                  // 01D3E4 cmpi.w #0,22(a1)
  if (!br(CC_NE)) {                                  // 01D3EA bne.s $01D3F4
    op_move_b(Imm(1), Fld(1, obj::hidden));          // 01D3EC move.b #1,28(a1)
    TR_RTS();                                        // 01D3F2 rts
  }
  op_move_b(Imm(0), Fld(1, obj::hidden));            // 01D3F4 move.b #0,28(a1)
  TR_RTS();                                          // 01D3FA rts
}
