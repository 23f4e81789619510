// The driver of a large body drawn on plane B: the cartridge's part step
// while the body hurts the player, its own step and state routine, then
// plane B placed at the body's position with a shake of 0-3 pixels and,
// while the flash countdown runs, lifted 256 lines on its odd values.
// Listing addresses are counted from the entry by instruction lengths.
#include "bodies_common.h"

VXM_ROUTINE(0x0189C2, actor_plane_b_body) {
  op_lea(AbsW(slot::address(11)), 0);                                    // 0189C2 lea ($C580).w,a0
  TR_JSR_L(0x0189C6, at::obj_hit_sound);                                 // 0189C6 jsr obj_hit_sound
  op_btst(Imm(4), Fld(1, obj::flags));                                   // 0189CC btst #4,39(a1)
  if (!br(CC_EQ)) {                                                      // 0189D2 beq.s $0189DA
    TR_JSR_L(0x0189D4, at::plane_b_body_parts_017464);                   // 0189D4 jsr $017464
  }
  op_addq_w(1, Fld(1, obj::timer));                                      // 0189DA addq.w #1,80(a1)
  TR_JSR_L(0x0189DE, at::plane_b_body_step_018c18);                      // 0189DE jsr $018C18
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 0189E4 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 0189E8 add.w d0,d0
  op_move_w(PcTable(rom::PLANE_B_BODY_STATE_TABLE, 0), Dn(0));           // 0189EA move.w $018A36(pc,d0.w),d0
  TR_JSR_COMPUTED(0x0189EE, tr_address(PcTable(rom::PLANE_B_BODY_STATE_TABLE, 0)), 0x0189F2,
                  tr_cyc_jsr(EA_PCD8X));                                 // 0189EE jsr $018A36(pc,d0.w)
  place_plane_b_shaken();                                                // 0189F2 plane B from x and y
  op_tst_w(Fld(1, plane_b_body::flash));                                 // 018A1A tst.w 84(a1)
  if (br(CC_EQ)) TR_RTS();                                               // 018A1E beq.s $018A32
  op_subq_w(1, Fld(1, plane_b_body::flash));                             // 018A20 subq.w #1,84(a1)
  op_btst(Imm(0), Disp(1, plane_b_body::flash.offset + 1));            // 018A24 btst #0,85(a1)
  if (br(CC_EQ)) TR_RTS();                                               // 018A2A beq.s $018A32
  op_addi_w(0x100, AbsW(ram::plane_b_y));                                // 018A2C addi.w #$100,($B1BC).w
  TR_RTS();                                                              // 018A32 rts
}
