// Small spawn and slot routines that the actor handlers of this and later
// subsystems reach by address: slot scans by type, a one-pixel bob of another
// slot, a run of slots launched from velocity tables, the falling-debris
// state, the periodic child spawner, the lifetime countdown and the spawners
// of the small type-45 effect.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SCAN_END_W = 0xE000;       // $FFE000 as a sign-extended word
constexpr uint16_t TYPE_BOUNCER = 0x0020;     // debris of this type advances its state off screen
constexpr uint16_t TYPE_EFFECT = 45;
constexpr uint16_t EFFECT_SEARCH = 32;        // 33 slots downward from the last
constexpr uint16_t EFFECT_LIFETIME = 14;
constexpr uint32_t EFFECT_RISE = 0xFFFE8000;  // -1.5 pixels per frame
constexpr uint32_t FALL_GRAVITY = 0x2000;

// +64 counts the object's remaining frames; it frees itself at 0. The same
// 18 bytes stand at two addresses.
void lifetime_countdown() {
  op_subq_w(1, Fld(1, obj::hp));                   // +00 subq.w #1,64(a1)
  op_tst_w(Fld(1, obj::hp));                       // +04 tst.w 64(a1)
  if (br(CC_NE)) TR_RTS();                         // +08 bne.s +10 / +10 rts
  TR_JMP_L(at::obj_clear_slot_a1);                 // +0A jmp obj_clear_slot_a1
}

}  // namespace

// A3 = the first slot whose type is D0.w. None: A3 = $FFE000 and carry set,
// so that a caller can tell "none" without comparing addresses.
VXM_ROUTINE(0x02295C, actor_find_type) {
  op_lea(AbsW(ram::general_pool), 3);              // 02295C lea ($FFC100).w,a3
  do {
    op_cmp_w(Ind(3), Dn(0));                       // 022960 cmp.w (a3),d0
    if (br(CC_EQ)) TR_RTS();                       // 022962 beq.s $022972
    op_lea(Disp(3, 128), 3);                       // 022964 lea 128(a3),a3
    op_cmpa_w(Imm(SCAN_END_W), 3);                 // 022968 cmpa.w #$E000,a3
  } while (br(CC_CS));                             // 02296C bcs.s $022960
  op_ori_ccr(0x01);                                // 02296E ori #1,ccr
  TR_RTS();                                        // 022972 rts
}

// The slot at A2 sits D2.w pixels lower on one call in four: the timer runs
// (D3.w & 3) .. 0 and each wrap lifts it again.
VXM_ROUTINE(0x022994, actor_bob_a2_y) {
  op_andi_w(3, Fld(2, obj::timer));                // 022994 andi.w #3,80(a2)
  op_subq_w(1, Fld(2, obj::timer));                // 02299A subq.w #1,80(a2)
  if (br(CC_MI)) {                                 // 02299E bmi.s $0229A4
    op_sub_w(Dn(2), Fld(2, obj::y));               // 0229A4 sub.w d2,10(a2)
    op_move_w(Dn(3), Fld(2, obj::timer));          // 0229A8 move.w d3,80(a2)
    TR_RTS();                                      // 0229AC rts
  }
  if (br(CC_EQ)) {                                 // 0229A0 beq.s $0229AE
    op_add_w(Dn(2), Fld(2, obj::y));               // 0229AE add.w d2,10(a2)
    TR_RTS();                                      // 0229B2 rts
  }
  TR_RTS();                                        // 0229A2 rts
}

// D1 = the number of slots of type D0.w (free slots for 0); A3 = A4 = $FFE000.
VXM_ROUTINE(0x0229D2, actor_count_type) {
  op_lea(AbsW(ram::general_pool), 3);              // 0229D2 lea ($FFC100).w,a3
  op_lea(AbsW(slot::TABLE_END), 4);                // 0229D6 lea ($FFE000).w,a4
  op_moveq(0, 1);                                  // 0229DA moveq #0,d1
  do {
    op_cmp_w(Ind(3), Dn(0));                       // 0229DC cmp.w (a3),d0
    if (!br(CC_NE)) {                              // 0229DE bne.s $0229E2
      op_addq_w(1, Dn(1));                         // 0229E0 addq.w #1,d1
    }
    op_lea(Disp(3, 128), 3);                       // 0229E2 lea 128(a3),a3
    op_cmpa_l(An(4), 3);                           // 0229E6 cmpa.l a4,a3
  } while (br(CC_CS));                             // 0229E8 bcs.s $0229DC
  TR_RTS();                                        // 0229EA rts
}

// D0.w + 1 slots from A3: velocities from the tables at A4 and A5, state
// D1.w, moved by velocity.
VXM_ROUTINE(0x022D54, actor_launch_slot_run) {
  do {
    op_move_l(PostInc(4), Fld(3, obj::x_vel));     // 022D54 move.l (a4)+,14(a3)
    op_move_l(PostInc(5), Fld(3, obj::y_vel));     // 022D58 move.l (a5)+,18(a3)
    op_move_w(Dn(1), Fld(3, obj::state));          // 022D5C move.w d1,2(a3)
    op_bset(Imm(0), Fld(3, obj::flags));           // 022D60 bset #0,39(a3)
    op_lea(Disp(3, 128), 3);                       // 022D66 lea 128(a3),a3
  } while (op_dbf(0));                             // 022D6A dbf d0,$022D54
  TR_RTS();                                        // 022D6E rts
}

// A blinking piece of debris that falls, bounces with half its speed and
// stops; it leaves when the camera passes it.
VXM_ROUTINE(0x022DB8, actor_debris_fall_step) {
  op_move_b(Imm(0xFF), Fld(1, obj::priority));     // 022DB8 move.b #$FF,24(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));      // 022DBE move.w ($FFB000).w,d0
  op_andi_w(1, Dn(0));                             // 022DC2 andi.w #1,d0
  op_move_b(Dn(0), Fld(1, obj::hidden));           // 022DC6 move.b d0,28(a1)
  op_move_w(AbsW(ram::camera_x), Dn(0));           // 022DCA move.w ($FFB1D2).w,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                 // 022DCE cmp.w 6(a1),d0
  if (!br(CC_LS)) {                                // 022DD2 bls.s $022DE6
    op_cmpi_w(TYPE_BOUNCER, Ind(1));               // 022DD4 cmpi.w #$20,(a1)
    if (br(CC_NE)) TR_JMP_L(at::obj_clear_slot_a1);  // 022DD8 bne.s $022DE0 / 022DE0 jmp obj_clear_slot_a1
    op_addq_w(1, Fld(1, obj::state));              // 022DDA addq.w #1,2(a1)
    TR_RTS();                                      // 022DDE rts
  }
  TR_BSR_W(0x022DE6, at::actor_emit_type45_every_16);  // 022DE6 bsr.w actor_emit_type45_every_16
  op_tst_w(Fld(1, obj::y_vel));                    // 022DEA tst.w 18(a1)
  if (!br(CC_MI)) {                                // 022DEE bmi.s $022E0C
    TR_JSR_L(0x022DF0, at::terrain_probe_object);  // 022DF0 jsr terrain_probe_object
    op_tst_w(Dn(2));                               // 022DF6 tst.w d2
    if (!br(CC_EQ)) {                              // 022DF8 beq.s $022E0C
      op_lsr_m(Fld(1, obj::y_vel));                // 022DFA lsr.w 18(a1)
      if (!br(CC_NE)) {                            // 022DFE bne.s $022E06
        op_addq_w(1, Fld(1, obj::state));          // 022E00 addq.w #1,2(a1)
        TR_RTS();                                  // 022E04 rts
      }
      op_neg_l(Fld(1, obj::y_vel));                // 022E06 neg.l 18(a1)
      TR_RTS();                                    // 022E0A rts
    }
  }
  op_addi_l(FALL_GRAVITY, Fld(1, obj::y_vel));     // 022E0C addi.l #$2000,18(a1)
  TR_RTS();                                        // 022E14 rts
}

VXM_ROUTINE(0x022FEA, actor_lifetime_countdown) {
  lifetime_countdown();                            // 022FEA-022FFB
}

// A child of type D4.w beside the parent at A3 on frames where
// (frame_counter & D2.w) = 0, offset and speed picked by the parent's facing.
VXM_ROUTINE(0x023026, actor_spawn_child_periodic) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));      // 023026 move.w ($FFB000).w,d0
  op_and_w(Dn(2), Dn(0));                          // 02302A and.w d2,d0
  if (!br(CC_EQ)) TR_RTS();                        // 02302C beq.s $023030 / 02302E rts
  TR_JSR_L(0x023030, at::obj_find_free_slot_up);   // 023030 jsr obj_find_free_slot_up
  if (br(CC_CS)) TR_RTS();                         // 023036 bcs.s $02307A / 02307A rts
  op_moveq(0, 2);                                  // 023038 moveq #0,d2
  op_move_b(Fld(3, obj::facing), Dn(2));           // 02303A move.b 26(a3),d2
  op_add_w(Dn(2), Dn(2));                          // 02303E add.w d2,d2
  op_move_w(Idx(5, tr_ext(2, false, 0)), Fld(2, obj::x_vel));  // 023040 move.w 0(a5,d2.w),14(a2)
  op_move_w(Dn(3), Fld(2, obj::y_vel));            // 023046 move.w d3,18(a2)
  op_move_w(Dn(4), Ind(2));                        // 02304A move.w d4,(a2)
  op_move_w(Fld(3, obj::x), Dn(0));                // 02304C move.w 6(a3),d0
  op_add_w(Idx(4, tr_ext(2, false, 0)), Dn(0));    // 023050 add.w 0(a4,d2.w),d0
  op_move_w(Fld(3, obj::y), Dn(1));                // 023054 move.w 10(a3),d1
  op_add_w(Dn(5), Dn(1));                          // 023058 add.w d5,d1
  op_move_w(Dn(0), Fld(2, obj::x));                // 02305A move.w d0,6(a2)
  op_move_w(Dn(1), Fld(2, obj::y));                // 02305E move.w d1,10(a2)
  op_clr_w(Fld(2, obj::anim_timer));               // 023062 clr.w 30(a2)
  op_move_l(Dn(7), Fld(2, obj::anim_script));      // 023066 move.l d7,34(a2)
  op_move_w(Dn(6), Fld(2, obj::hp));               // 02306A move.w d6,64(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));     // 02306E move.b #$FF,24(a2)
  op_bset(Imm(0), Fld(2, obj::flags));             // 023074 bset #0,39(a2)
  TR_RTS();                                        // 02307A rts
}

VXM_ROUTINE(0x023098, actor_lifetime_countdown_b) {
  lifetime_countdown();                            // 023098-0230A9
}

VXM_ROUTINE(0x0230AA, actor_emit_type45_every_16) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));      // 0230AA move.w ($FFB000).w,d0
  op_andi_w(15, Dn(0));                            // 0230AE andi.w #15,d0
  TR_TAIL(at::actor_emit_type45, 0);               // falls into actor_emit_type45
}

VXM_ROUTINE(0x0230B2, actor_emit_type45) {
  op_tst_w(Dn(0));                                 // 0230B2 tst.w d0
  if (br(CC_NE)) TR_RTS();                         // 0230B4 bne.w $02312E / 02312E rts
  TR_TAIL(at::actor_emit_type45_now, 0);           // falls into actor_emit_type45_now
}

// A type-45 effect near the object at A1, rising at 1.5 pixels per frame for
// 14 frames. A2 = the new slot and carry clear; none free: carry set.
VXM_ROUTINE(0x0230B8, actor_emit_type45_now) {
  op_moveq(EFFECT_SEARCH, 0);                      // 0230B8 moveq #32,d0
  TR_JSR_L(0x0230BA, at::obj_find_free_slot_top);  // 0230BA jsr obj_find_free_slot_top
  if (br(CC_CS)) TR_RTS();                         // 0230C0 bcs.s $02312E / 02312E rts
  op_move_b(Imm(0xFF), Fld(2, obj::priority));     // 0230C2 move.b #$FF,24(a2)
  op_move_w(Imm(TYPE_EFFECT), Ind(2));             // 0230C8 move.w #45,(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));       // 0230CC move.w ($FFB05E).w,d0
  if (!br(CC_PL)) {                                // 0230D0 bpl.s $0230D8
    op_ori_w(0xFFE0, Dn(0));                       // 0230D2 ori.w #$FFE0,d0
    bra();                                         // 0230D6 bra.s $0230DC
  } else {
    op_andi_w(0x1F, Dn(0));                        // 0230D8 andi.w #$1F,d0
  }
  op_add_w(Fld(1, obj::x), Dn(0));                 // 0230DC add.w 6(a1),d0
  op_move_w(Dn(0), Fld(2, obj::x));                // 0230E0 move.w d0,6(a2)
  op_move_w(AbsW(ram::frame_counter), Dn(0));      // 0230E4 move.w ($FFB000).w,d0
  op_ror_w(1, 0);                                  // 0230E8 ror.w #1,d0
  if (!br(CC_PL)) {                                // 0230EA bpl.s $0230F2
    op_ori_w(0xFFE0, Dn(0));                       // 0230EC ori.w #$FFE0,d0
    bra();                                         // 0230F0 bra.s $0230F6
  } else {
    op_andi_w(0x1F, Dn(0));                        // 0230F2 andi.w #$1F,d0
  }
  op_move_w(Fld(1, obj::y), Dn(1));                // 0230F6 move.w 10(a1),d1
  op_add_w(Dn(0), Dn(1));                          // 0230FA add.w d0,d1
  op_move_w(Dn(1), Fld(2, obj::y));                // 0230FC move.w d1,10(a2)
  op_clr_w(Fld(2, obj::anim_timer));               // 023100 clr.w 30(a2)
  op_move_l(Imm(rom::BURST_ANIMATION), Fld(2, obj::anim_script));  // 023104 move.l #$00023130,34(a2)
  op_move_w(Fld(1, obj::x_vel), Fld(2, obj::x_vel));  // 02310C move.w 14(a1),14(a2)
  op_move_l(Imm(EFFECT_RISE), Fld(2, obj::y_vel)); // 023112 move.l #$FFFE8000,18(a2)
  op_move_w(Imm(EFFECT_LIFETIME), Fld(2, obj::hp));  // 02311A move.w #14,64(a2)
  op_move_b(Imm(3), Fld(2, obj::flags));           // 023120 move.b #3,39(a2)
  bra();                                           // 023126 bra.s $02312E
  TR_RTS();                                        // 02312E rts
}
