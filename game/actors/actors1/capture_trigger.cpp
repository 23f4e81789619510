// The player capture: once the player reaches the trigger's x it removes the
// player from play, puts a type-53 object in its place, shakes the screen
// for 48 runs with type-54 objects every fourth frame, then hands on to the
// object in slot 3.
#include "actors1_common.h"

VXM_ROUTINE(0x013BA0, actor_player_capture) {
  op_tst_w(Fld(1, obj::state));                                   // 013BA0 tst.w 2(a1)
  if (br(CC_EQ)) goto setup;                                      // 013BA4 beq.s $013BB8
  op_cmpi_w(1, Fld(1, obj::state));                               // 013BA6 cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto waiting;                                    // 013BAC beq.s $013BDA
  op_cmpi_w(2, Fld(1, obj::state));                               // 013BAE cmpi.w #2,2(a1)
  if (br(CC_EQ)) goto shaking;                                    // 013BB4 beq.s $013C26
  TR_RTS();                                                       // 013BB6 rts
setup:
  op_clr_w(Fld(1, obj::events));                                  // 013BB8 clr.w 38(a1)
  op_clr_l(Fld(1, obj::anim_script));                             // 013BBC clr.l 34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 013BC0 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                              // 013BC4 clr.w 32(a1)
  op_move_w(Imm(138), Fld(1, obj::frame));                        // 013BC8 move.w #138,22(a1)
  op_move_b(Imm(1), Fld(1, obj::priority));                       // 013BCE move.b #1,24(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                          // 013BD4 move.w #1,2(a1)
waiting:
  op_move_w(Fld(1, obj::x), Dn(0));                               // 013BDA move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                           // 013BDE cmp.w ($C006).w,d0
  if (!br(CC_LE)) TR_RTS();                                       // 013BE2 ble.s $013BE6 / 013BE4 rts
  op_move_w(Imm(7), AbsW(ram::flash_timer));                      // 013BE6 move.w #7,($B1B6).w
  op_lea(AbsW(slot::address(4)), 2);                              // 013BEC lea ($C200).w,a2
  TR_JSR_L(0x013BF0, at::obj_clear_slot_a2);                      // 013BF0 jsr obj_clear_slot_a2
  op_move_w(Imm(53), Ind(2));                                     // 013BF6 move.w #53,(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                      // 013BFA move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                      // 013C00 move.w 10(a1),10(a2)
  op_move_w(Imm(0x0470), Dn(7));                                  // 013C06 move.w #$0470,d7
  TR_JSR_L(0x013C0A, at::snd_request);                            // 013C0A jsr snd_request
  op_move_w(Imm(48), Fld(1, obj::timer));                         // 013C10 move.w #48,80(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                          // 013C16 move.w #2,2(a1)
  op_clr_w(AbsW(ram::object_table));                              // 013C1C clr.w ($C000).w
  op_clr_b(AbsW(ram::player_hidden));                             // 013C20 clr.b ($C01C).w
  TR_RTS();                                                       // 013C24 rts
shaking:
  op_subq_w(1, Fld(1, obj::timer));                               // 013C26 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                               // 013C2A bpl.s $013C3A
    op_move_w(Imm(3), Fld(1, obj::state));                        // 013C2C move.w #3,2(a1)
    op_move_w(Imm(11), AbsW(slot_field(3, obj::state)));          // 013C32 move.w #11,($C182).w
    TR_RTS();                                                     // 013C38 rts
  }
  op_move_w(Imm(8), AbsW(ram::shake_a_amplitude));                // 013C3A move.w #8,($B3A6).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 013C40 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                            // 013C44 andi.w #3,d0
  op_cmpi_w(2, Dn(0));                                            // 013C48 cmpi.w #2,d0
  if (br(CC_NE)) TR_RTS();                                        // 013C4C bne.s $013C7A / 013C7A rts
  op_moveq(14, 0);                                                // 013C4E moveq #14,d0
  op_lea(AbsW(slot::address(47)), 2);                             // 013C50 lea ($D780).w,a2
  TR_JSR_L(0x013C54, at::obj_find_free_slot_down);                // 013C54 jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_RTS();                                        // 013C5A bcs.s $013C7A
  TR_JSR_L(0x013C5C, at::obj_clear_slot_a2);                      // 013C5C jsr obj_clear_slot_a2
  op_move_w(Imm(54), Ind(2));                                     // 013C62 move.w #54,(a2)
  op_move_w(Fld(1, obj::x), Dn(0));                               // 013C66 move.w 6(a1),d0
  op_addi_w(32, Dn(0));                                           // 013C6A addi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::x));                               // 013C6E move.w d0,6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                      // 013C72 move.w 10(a1),10(a2)
  TR_RTS();                                                       // 013C78 rts
}
