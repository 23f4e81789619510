// The set piece's body, drawn in plane A: its position becomes plane A's
// camera every frame, so the plane's picture moves with it. Its states place
// it at fixed points and fly it along straight legs, harmful and attackable
// while it flies; the parts in their fixed slots follow it.
// Listing addresses are counted from each entry by instruction lengths.
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

constexpr int SINKING_SLOT = 8;  // $FFC400: its freed slot ends the hover
constexpr int HATCH_SLOT = 9;    // $FFC480
constexpr uint16_t FLYING = 0x00D0;
constexpr uint32_t CONTROLLER_FLASH = slot_field(slot::POOL_FIRST, planebody::flash_count);

void end_state() {
  op_clr_w(Fld(1, obj::timer));                                          // +0 clr.w 80(a1)
  op_clr_w(Fld(1, obj::substate));                                       // +4 clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // +8 addq.w #1,2(a1)
}

// Place at (x, y) with a velocity; the facing only where given.
void place(uint32_t x, uint32_t y, uint32_t x_vel, uint32_t y_vel) {
  op_move_l(Imm(x), Fld(1, obj::x));                                     // +00 move.l #x,6(a1)
  op_move_l(Imm(y), Fld(1, obj::y));                                     // +08 move.l #y,10(a1)
  op_move_l(Imm(x_vel), Fld(1, obj::x_vel));                             // +10 move.l #vx,14(a1)
  op_move_l(Imm(y_vel), Fld(1, obj::y_vel));                             // +18 move.l #vy,18(a1)
}

// A loop leg's end: the position snapped to the bound, the next velocity,
// the next leg.
void end_leg(SlotField axis, uint32_t bound, uint32_t x_vel, uint32_t y_vel, int next) {
  op_move_l(Imm(bound), Fld(1, axis));                                   // +00 move.l #bound,axis(a1)
  op_move_l(Imm(x_vel), Fld(1, obj::x_vel));                             // +08 move.l #vx,14(a1)
  op_move_l(Imm(y_vel), Fld(1, obj::y_vel));                             // +10 move.l #vy,18(a1)
  op_move_w(Imm(next), Fld(1, obj::substate));                           // +18 move.w #next,4(a1)
}

// A loop leg: its test on the position the previous frame reached (the
// routine returns while `waiting` holds); at the bound, the leg's end.
void leg(SlotField axis, uint32_t bound, Cond waiting, uint32_t x_vel, uint32_t y_vel, int next) {
  op_cmpi_l(bound, Fld(1, axis));                                        // +00 cmpi.l #bound,axis(a1)
  if (br(waiting)) return;                                               // +08 bgt.s / blt.s rts
  end_leg(axis, bound, x_vel, y_vel, next);                              // +0A
}

// A flight's first call: harmful and attackable, substate 1.
void start_flight() {
  op_move_w(Imm(FLYING), Fld(1, obj::events));                           // +0 move.w #$00D0,38(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                              // +6 move.w #1,4(a1)
}

}  // namespace

VXM_ROUTINE(0x01A7EE, act_planebody_body) {
  op_lea(AbsL(slot::address(FLASH_RELAY)), 0);                           // 01A7EE lea ($FFC500).l,a0
  TR_JSR_L(0x01A7F4, at::obj_hit_sound);                                 // 01A7F4 jsr obj_hit_sound
  op_move_w(AbsL(RELAYED_FLASH), AbsL(CONTROLLER_FLASH));                // 01A7FA move.w ($FFC542).l,($FFC17E).l
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 01A804 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 01A808 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                                // 01A80A add.w d0,d0
  op_movea_l(PcTable(rom::PLANEBODY_BODY_STATES, 0), 0);                 // 01A80C movea.l $01A852(pc,d0.w),a0
  TR_JSR_COMPUTED(0x01A810, tr_a(0), 0x01A812, tr_cyc_jsr(EA_IND));      // 01A810 jsr (a0)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                  // 01A812 move.l 14(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x));                                       // 01A816 add.l d0,6(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                  // 01A81A move.l 18(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y));                                       // 01A81E add.l d0,10(a1)
  // Plane A's camera from the body: 140 pixels (116 when mirrored) to its left.
  op_move_l(Imm(0x008C0000), Dn(0));                                     // 01A822 move.l #$008C0000,d0
  op_tst_b(Fld(1, obj::facing));                                         // 01A828 tst.b 26(a1)
  if (!br(CC_EQ)) op_move_l(Imm(0x00740000), Dn(0));                     // 01A82C beq.s $01A834 / 01A82E move.l #$00740000,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                       // 01A834 sub.l 6(a1),d0
  op_move_l(Dn(0), AbsW(ram::camera_x));                                 // 01A838 move.l d0,($B1D2).w
  op_move_l(Imm(0x00900000), Dn(0));                                     // 01A83C move.l #$00900000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                       // 01A842 sub.l 10(a1),d0
  op_move_l(Dn(0), AbsW(ram::camera_y));                                 // 01A846 move.l d0,($B1D6).w
  TR_JSR_L(0x01A84A, at::cam_scroll_plane_a);                            // 01A84A jsr cam_scroll_plane_a
  TR_RTS();                                                              // 01A850 rts
}

VXM_ROUTINE(0x01A92E, act_planebody_wait16) {
  op_addq_w(1, Fld(1, obj::timer));                                      // 01A92E addq.w #1,80(a1)
  op_cmpi_w(16, Fld(1, obj::timer));                                     // 01A932 cmpi.w #16,80(a1)
  if (br(CC_LT)) TR_RTS();                                               // 01A938 blt.s $01A946
  end_state();                                                           // 01A93A-01A942
  TR_RTS();                                                              // 01A946 rts
}

VXM_ROUTINE(0x01A948, act_planebody_place_a) {
  place(0xFF640000, 0x01A00000, 0x00008000, 0xFFFF8000);                 // 01A948-01A960
  op_move_b(Imm(0), Fld(1, obj::facing));                                // 01A968 move.b #0,26(a1)
  end_state();                                                           // 01A96E-01A976
  TR_RTS();                                                              // 01A97A rts
}

// Five legs; each test is made on the position the previous frame reached.
VXM_ROUTINE(0x01A97C, act_planebody_loop_path) {
  op_move_w(Fld(1, obj::substate), Dn(0));                               // 01A97C move.w 4(a1),d0
  if (!br(CC_NE)) {                                                      // 01A980 bne.s $01A99A
    op_move_w(Imm(0x043C), Dn(7));                                       // 01A982 move.w #$043C,d7
    TR_JSR_L(0x01A986, at::snd_request);                                 // 01A986 jsr snd_request
    start_flight();                                                      // 01A98C-01A992
    op_moveq(1, 0);                                                      // 01A998 moveq #1,d0
  }
  op_subq_w(1, Dn(0));                                                   // 01A99A subq.w #1,d0
  if (!br(CC_NE)) {                                                      // 01A99C bne.s $01A9C8
    leg(obj::y, 0x00480000, CC_GT, 0, 0x00008000, 2);               // 01A99E-01A9C0
    TR_RTS();                                                            // 01A9C6 rts
  }
  op_subq_w(1, Dn(0));                                                   // 01A9C8 subq.w #1,d0
  if (!br(CC_NE)) {                                                      // 01A9CA bne.s $01A9F6
    leg(obj::y, 0x00F90000, CC_LT, 0xFFFF8000, 0, 3);               // 01A9CC-01A9EE
    TR_RTS();                                                            // 01A9F4 rts
  }
  op_subq_w(1, Dn(0));                                                   // 01A9F6 subq.w #1,d0
  if (!br(CC_NE)) {                                                      // 01A9F8 bne.s $01AA24
    leg(obj::x, 0x005C0000, CC_GT, 0, 0xFFFF8000, 4);               // 01A9FA-01AA1C
    TR_RTS();                                                            // 01AA22 rts
  }
  op_subq_w(1, Dn(0));                                                   // 01AA24 subq.w #1,d0
  if (!br(CC_NE)) {                                                      // 01AA26 bne.s $01AA52
    leg(obj::y, 0x00940000, CC_GT, 0x00008000, 0, 5);               // 01AA28-01AA4A
    TR_RTS();                                                            // 01AA50 rts
  }
  op_cmpi_l(0x00C00000, Fld(1, obj::x));                                 // 01AA52 cmpi.l #$00C00000,6(a1)
  if (br(CC_LT)) TR_RTS();                                               // 01AA5A blt.s $01AA78
  op_move_w(Imm(2), AbsW(slot_field(HATCH_SLOT, obj::state)));           // 01AA5C move.w #2,($C482).w
  op_clr_w(Fld(1, obj::events));                                         // 01AA62 clr.w 38(a1)
  TR_JSR_L(0x01AA66, at::snd_request_0486);                              // 01AA66 jsr snd_request_0486
  end_state();                                                           // 01AA6C-01AA74
  TR_RTS();                                                              // 01AA78 rts
}

VXM_ROUTINE(0x01AA8A, act_planebody_place_b) {
  place(0x008A0000, 0x00D00000, 0, 0xFFFF8000);                          // 01AA8A-01AAA2
  end_state();                                                           // 01AAAA-01AAB2
  TR_RTS();                                                              // 01AAB6 rts
}

// No snap: the body keeps the velocity set before.
VXM_ROUTINE(0x01AAB8, act_planebody_rise_to_144) {
  op_tst_w(Fld(1, obj::substate));                                       // 01AAB8 tst.w 4(a1)
  if (!br(CC_NE)) start_flight();                                        // 01AABC bne.s $01AACA / 01AABE-01AAC4
  op_cmpi_l(0x00900000, Fld(1, obj::y));                                 // 01AACA cmpi.l #$00900000,10(a1)
  if (br(CC_GT)) TR_RTS();                                               // 01AAD2 bgt.s $01AAEA
  op_clr_w(Fld(1, obj::events));                                         // 01AAD4 clr.w 38(a1)
  TR_JSR_L(0x01AAD8, at::snd_request_0486);                              // 01AAD8 jsr snd_request_0486
  end_state();                                                           // 01AADE-01AAE6
  TR_RTS();                                                              // 01AAEA rts
}

VXM_ROUTINE(0x01AAEC, act_planebody_place_c) {
  place(0x00AC0000, 0x00700000, 0x00008000, 0x00008000);                 // 01AAEC-01AB04
  op_move_b(Imm(1), Fld(1, obj::facing));                                // 01AB0C move.b #1,26(a1)
  end_state();                                                           // 01AB12-01AB1A
  TR_RTS();                                                              // 01AB1E rts
}

VXM_ROUTINE(0x01AB20, act_planebody_sink_to_224) {
  op_tst_w(Fld(1, obj::substate));                                       // 01AB20 tst.w 4(a1)
  if (!br(CC_NE)) start_flight();                                        // 01AB24 bne.s $01AB32 / 01AB26-01AB2C
  op_cmpi_l(0x00E00000, Fld(1, obj::y));                                 // 01AB32 cmpi.l #$00E00000,10(a1)
  if (br(CC_LT)) TR_RTS();                                               // 01AB3A blt.s $01AB52
  op_clr_w(Fld(1, obj::events));                                         // 01AB3C clr.w 38(a1)
  TR_JSR_L(0x01AB40, at::snd_request_0486);                              // 01AB40 jsr snd_request_0486
  end_state();                                                           // 01AB46-01AB4E
  TR_RTS();                                                              // 01AB52 rts
}

VXM_ROUTINE(0x01AB54, act_planebody_place_d) {
  place(0x01180000, 0x00380000, 0xFFFFC000, 0x00004000);                 // 01AB54-01AB6C
  end_state();                                                           // 01AB74-01AB7C
  TR_RTS();                                                              // 01AB80 rts
}

// Descends to y 96, then bobs toward y 92 until the part in slot 8 has freed
// its slot; a frame on which the new y velocity is exactly 0 waits.
VXM_ROUTINE(0x01AB82, act_planebody_hover) {
  op_move_w(Fld(1, obj::substate), Dn(0));                               // 01AB82 move.w 4(a1),d0
  if (!br(CC_NE)) {                                                      // 01AB86 bne.s $01AB96
    start_flight();                                                      // 01AB88-01AB8E
    op_moveq(1, 0);                                                      // 01AB94 moveq #1,d0
  }
  op_subq_w(1, Dn(0));                                                   // 01AB96 subq.w #1,d0
  if (!br(CC_NE)) {                                                      // 01AB98 bne.s $01ABC2
    op_cmpi_l(0x00600000, Fld(1, obj::y));                               // 01AB9A cmpi.l #$00600000,10(a1)
    if (br(CC_LT)) TR_RTS();                                             // 01ABA2 blt.s $01ABC0
    op_clr_l(Fld(1, obj::x_vel));                                        // 01ABA4 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                        // 01ABA8 clr.l 18(a1)
    op_move_l(Imm(0x00600000), Fld(1, obj::y));                          // 01ABAC move.l #$00600000,10(a1)
    op_move_w(Imm(2), AbsW(slot_field(SINKING_SLOT, obj::state)));       // 01ABB4 move.w #2,($C402).w
    op_move_w(Imm(2), Fld(1, obj::substate));                            // 01ABBA move.w #2,4(a1)
    TR_RTS();                                                            // 01ABC0 rts
  }
  op_cmpi_l(0x005C0000, Fld(1, obj::y));                                 // 01ABC2 cmpi.l #$005C0000,10(a1)
  if (!br(CC_GE)) {                                                      // 01ABCA bge.s $01ABD6
    op_addi_l(0x400, Fld(1, obj::y_vel));                                // 01ABCC addi.l #$00000400,18(a1)
    bra();                                                               // 01ABD4 bra.s $01ABDE
  } else {
    op_subi_l(0x400, Fld(1, obj::y_vel));                                // 01ABD6 subi.l #$00000400,18(a1)
  }
  if (br(CC_EQ)) TR_RTS();                                               // 01ABDE beq.s $01ABFC
  op_tst_w(AbsW(slot::address(SINKING_SLOT)));                           // 01ABE0 tst.w ($C400).w
  if (br(CC_NE)) TR_RTS();                                               // 01ABE4 bne.s $01ABFC
  op_clr_w(Fld(1, obj::events));                                         // 01ABE6 clr.w 38(a1)
  TR_JSR_L(0x01ABEA, at::snd_request_0486);                              // 01ABEA jsr snd_request_0486
  end_state();                                                           // 01ABF0-01ABF8
  TR_RTS();                                                              // 01ABFC rts
}
