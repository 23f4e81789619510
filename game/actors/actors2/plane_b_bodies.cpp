// The two controllers of large bodies drawn on plane B: each frame the hit
// sounds of the body's parts, the cartridge's shared step, the state routine
// from the controller's table, then plane B placed at the controller's
// position with a horizontal shake of 0-3 pixels. The state routines and the
// shared step are cartridge code that runs in the interpreter.
// Listing addresses are counted from each entry by instruction lengths.
#include "bodies_common.h"

VXM_ROUTINE(0x017590, actor_plane_b_body_a) {
  op_lea(AbsW(slot::address(11)), 0);                                    // 017590 lea ($C580).w,a0
  TR_JSR_L(0x017594, at::obj_hit_sound);                                 // 017594 jsr obj_hit_sound
  TR_JSR_L(0x01759A, at::plane_b_body_parts_017464);                     // 01759A jsr $017464
  op_addq_w(1, Fld(1, obj::timer));                                      // 0175A0 addq.w #1,80(a1)
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 0175A4 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 0175A8 add.w d0,d0
  op_move_w(PcTable(rom::PLANE_B_BODY_A_STATE_TABLE, 0), Dn(0));         // 0175AA move.w $0175E2(pc,d0.w),d0
  TR_JSR_COMPUTED(0x0175AE, tr_address(PcTable(rom::PLANE_B_BODY_A_STATE_TABLE, 0)), 0x0175B2,
                  tr_cyc_jsr(EA_PCD8X));                                 // 0175AE jsr $0175E2(pc,d0.w)
  TR_JSR_L(0x0175B2, at::plane_b_body_a_after_0176e6);                   // 0175B2 jsr $0176E6
  place_plane_b_shaken();                                                // 0175B8 plane B from x and y
  TR_RTS();                                                              // 0175E0 rts
}

// Its two parts make one target: their hit points are summed, and a negative
// sum destroys both and sends the controller to state 8 in the same frame.
VXM_ROUTINE(0x01797A, actor_plane_b_body_b) {
  op_lea(AbsW(slot::address(33)), 0);                                    // 01797A lea ($D080).w,a0
  TR_JSR_L(0x01797E, at::obj_hit_sound);                                 // 01797E jsr obj_hit_sound
  op_lea(AbsW(slot::address(14)), 0);                                    // 017984 lea ($C700).w,a0
  TR_JSR_L(0x017988, at::obj_hit_sound);                                 // 017988 jsr obj_hit_sound
  TR_JSR_L(0x01798E, at::plane_b_body_parts_017464);                     // 01798E jsr $017464
  op_move_w(AbsW(ram::random_value), Dn(0));                             // 017994 move.w ($B05E).w,d0
  op_andi_w(3, Dn(0));                                                   // 017998 andi.w #3,d0
  op_move_w(Dn(0), Fld(1, plane_b_body::jitter));                        // 01799C move.w d0,82(a1)
  op_move_w(AbsW(slot_field(33, obj::hit_flash)), Dn(0));          // 0179A0 move.w ($D0C2).w,d0
  op_cmp_w(AbsW(slot_field(14, obj::hit_flash)), Dn(0));           // 0179A4 cmp.w ($C742).w,d0
  if (!br(CC_GE)) {                                                      // 0179A8 bge.s $0179AE
    op_move_w(AbsW(slot_field(14, obj::hit_flash)), Dn(0));        // 0179AA move.w ($C742).w,d0
  }
  op_move_w(Dn(0), AbsW(slot_field(slot::BODY_PEER, peer::body_flash)));                        // 0179AE move.w d0,($C372).w
  op_move_w(AbsW(slot_field(33, obj::hp)), Dn(0));                 // 0179B2 move.w ($D0C0).w,d0
  op_add_w(AbsW(slot_field(14, obj::hp)), Dn(0));                  // 0179B6 add.w ($C740).w,d0
  if (!br(CC_PL)) {                                                      // 0179BA bpl.s $0179D8
    op_move_w(Imm(8), Fld(1, obj::state));                               // 0179BC move.w #8,2(a1)
    op_clr_w(AbsW(slot_field(33, obj::damage)));                   // 0179C2 clr.w ($D0BE).w
    op_clr_w(AbsW(slot_field(14, obj::damage)));                   // 0179C6 clr.w ($C73E).w
    op_clr_w(AbsW(slot_field(33, obj::hp)));                       // 0179CA clr.w ($D0C0).w
    op_clr_w(AbsW(slot_field(14, obj::hp)));                       // 0179CE clr.w ($C740).w
    TR_JSR_L(0x0179D2, at::hud_award_points_for_object);                 // 0179D2 jsr hud_award_points_for_object
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 0179D8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 0179DC add.w d0,d0
  op_move_w(PcTable(rom::PLANE_B_BODY_B_STATE_TABLE, 0), Dn(0));         // 0179DE move.w $017A12(pc,d0.w),d0
  TR_JSR_COMPUTED(0x0179E2, tr_address(PcTable(rom::PLANE_B_BODY_B_STATE_TABLE, 0)), 0x0179E6,
                  tr_cyc_jsr(EA_PCD8X));                                 // 0179E2 jsr $017A12(pc,d0.w)
  plane_b_x_from_object();                                               // 0179E6 plane B's x from x
  op_move_w(Fld(1, plane_b_body::jitter), Dn(0));                        // 0179F2 move.w 82(a1),d0
  op_add_w(Dn(0), AbsW(ram::plane_b_x));                                 // 0179F6 add.w d0,($B1B8).w
  plane_b_y_from_object();                                               // 0179FA plane B's y from y
  TR_RTS();                                                              // 017A0A rts
}
