// Small routines that the neighbouring handlers share: spawners of types
// 243/244 and 247 near the calling object, the set-up and acceleration of an
// object that runs to the left, and a 15-word fill for palette rows.
// Listing addresses are counted from each entry by instruction lengths.
#include "bodies_common.h"

// Far callers (512 or more right of the camera) get the new object beyond
// the right edge of the view, 640-767 right of the camera; near ones at
// their own x.
VXM_ROUTINE(0x0191C0, actor_spawn_type243_or_244) {
  op_moveq(15, 0);                                                       // 0191C0 moveq #15,d0
  TR_JSR_L(0x0191C2, at::obj_find_free_slot_top);                        // 0191C2 jsr obj_find_free_slot_top
  if (br(CC_CS)) TR_RTS();                                               // 0191C8 bcs.s $019204
  TR_JSR_L(0x0191CA, at::obj_clear_slot_a2);                             // 0191CA jsr obj_clear_slot_a2
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                             // 0191D0 move.w 10(a1),10(a2)
  op_move_w(AbsW(ram::camera_x), Dn(0));                                 // 0191D6 move.w ($B1D2).w,d0
  op_addi_w(512, Dn(0));                                                 // 0191DA addi.w #512,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                       // 0191DE cmp.w 6(a1),d0
  if (!br(CC_GT)) {                                                      // 0191E2 bgt.s $0191FA
    op_moveq(16, 1);                                                     // 0191E4 moveq #16,d1
    TR_BSR_S(0x0191E6, at::actor_set_type243_or_244);                    // 0191E6 bsr.s actor_set_type243_or_244
    op_andi_w(0x7F, Dn(0));                                              // 0191E8 andi.w #$7F,d0
    op_addi_w(640, Dn(0));                                               // 0191EC addi.w #640,d0
    op_add_w(AbsW(ram::camera_x), Dn(0));                                // 0191F0 add.w ($B1D2).w,d0
    op_move_w(Dn(0), Fld(2, obj::x));                                    // 0191F4 move.w d0,6(a2)
    TR_RTS();                                                            // 0191F8 rts
  }
  op_moveq(32, 1);                                                       // 0191FA moveq #32,d1
  TR_BSR_S(0x0191FC, at::actor_set_type243_or_244);                      // 0191FC bsr.s actor_set_type243_or_244
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                             // 0191FE move.w 6(a1),6(a2)
  TR_RTS();                                                              // 019204 rts
}

// Type 243 lifted by D1 when random_value's bit 15 is clear, else 244.
VXM_ROUTINE(0x01921A, actor_set_type243_or_244) {
  op_move_w(AbsW(ram::random_value), Dn(0));                             // 01921A move.w ($B05E).w,d0
  if (!br(CC_MI)) {                                                      // 01921E bmi.s $01922A
    op_move_w(Imm(243), Ind(2));                                         // 019220 move.w #243,(a2)
    op_sub_w(Dn(1), Fld(2, obj::y));                                     // 019224 sub.w d1,10(a2)
    TR_RTS();                                                            // 019228 rts
  }
  op_move_w(Imm(244), Ind(2));                                           // 01922A move.w #244,(a2)
  TR_RTS();                                                              // 01922E rts
}

VXM_ROUTINE(0x0192E6, actor_init_left_runner) {
  op_move_w(Imm(0x00D1), Fld(1, obj::events));                           // 0192E6 move.w #$00D1,38(a1)
  op_move_w(Imm(0xFFFF), Fld(1, obj::hp));                               // 0192EC move.w #$FFFF,64(a1)
  op_move_l(Imm(0x000C0018), Fld(1, obj::box_w));                        // 0192F2 move.l #$000C0018,54(a1)
  op_move_w(Imm(4), Fld(1, obj::contact_damage));                        // 0192FA move.w #4,68(a1)
  op_move_l(Imm(rom::LEFT_RUNNER_ANIMATION), Fld(1, obj::anim_script));  // 019300 move.l #$019340,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                     // 019308 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                     // 01930C clr.w 32(a1)
  op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));                        // 019310 move.l #$FFFF0000,14(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 019318 addq.w #1,2(a1)
  TR_RTS();                                                              // 01931C rts
}

// Faster to the left by 0.1875 per call, up to 4.0 pixels per frame.
VXM_ROUTINE(0x019322, actor_accel_left_runner) {
  op_subi_l(0x3000, Fld(1, obj::x_vel));                                 // 019322 subi.l #$3000,14(a1)
  op_cmpi_l(0xFFFC0000, Fld(1, obj::x_vel));                             // 01932A cmpi.l #$FFFC0000,14(a1)
  if (br(CC_GE)) TR_RTS();                                               // 019332 bge.s $01933C
  op_move_l(Imm(0xFFFC0000), Fld(1, obj::x_vel));                        // 019334 move.l #$FFFC0000,14(a1)
  TR_RTS();                                                              // 01933C rts
}

// Carry (and X) clear: a type-247 object 24 pixels above the caller, A2 =
// its slot; set: no free slot, and no sound.
VXM_ROUTINE(0x0196DC, actor_spawn_type247) {
  TR_JSR_L(0x0196DC, at::obj_find_free_slot_high);                       // 0196DC jsr obj_find_free_slot_high
  if (!br(CC_CC)) {                                                      // 0196E2 bcc.s $0196EA
    op_ori_ccr(0x11);                                                    // 0196E4 ori.b #$11,ccr
    TR_RTS();                                                            // 0196E8 rts
  }
  op_move_w(Imm(0x0016), Dn(7));                                         // 0196EA move.w #$0016,d7
  TR_JSR_L(0x0196EE, at::snd_request);                                   // 0196EE jsr snd_request
  TR_JSR_L(0x0196F4, at::obj_clear_slot_a2);                             // 0196F4 jsr obj_clear_slot_a2
  op_move_w(Imm(247), Ind(2));                                           // 0196FA move.w #247,(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                             // 0196FE move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Dn(0));                                      // 019704 move.w 10(a1),d0
  op_subi_w(24, Dn(0));                                                  // 019708 subi.w #24,d0
  op_move_w(Dn(0), Fld(2, obj::y));                                      // 01970C move.w d0,10(a2)
  op_andi_ccr(0xEE);                                                     // 019710 andi.b #$EE,ccr
  TR_RTS();                                                              // 019714 rts
}

VXM_ROUTINE(0x01A55C, actor_fill_15_words) {
  op_moveq(14, 0);                                                       // 01A55C moveq #14,d0
  do {
    op_move_w(Dn(1), PostInc(0));                                        // 01A55E move.w d1,(a0)+
  } while (op_dbf(0));                                                   // 01A560 dbf d0,$01A55E
  TR_RTS();                                                              // 01A564 rts
}
