// The stage director's states 6-10 in the rebuilt scene: it waits for the
// player's state 27, sends the type-15 object left, spaces out two more
// objects, runs the automatic scroll toward a type-52 object and, once that
// object is near, takes the player over and idles until another actor
// moves it on to the blackout.
#include "director_common.h"

using namespace director;

namespace {
constexpr uint32_t SLOT_5 = slot::address(5);
constexpr uint32_t SLOT_6 = slot::address(6);
constexpr uint32_t SLOT_7 = slot::address(7);
constexpr uint32_t SLOT_13 = slot::address(13);
constexpr uint32_t SLOT_27 = slot::address(27);
constexpr uint32_t PLAYER_ANIM_TIMER = player_field(obj::anim_timer);
constexpr uint32_t PLAYER_ANIM_DELAY = player_field(obj::anim_delay);
constexpr uint32_t PLAYER_ANIM_SCRIPT = player_field(obj::anim_script);
constexpr uint32_t PLAYER_STATE_18_ANIMATION = 0x0000FE22;
constexpr uint16_t PLAYER_HELD = 30;
constexpr uint16_t PLAYER_STATE_27 = 27;

// Count the timer up; at `frames` the next step with the timer cleared.
void wait_frames(uint32_t frames) {
  op_addq_w(1, Fld(1, obj::timer));                          // +00 addq.w #1,80(a1)
  op_cmpi_w(frames, Fld(1, obj::timer));                     // +04 cmpi.w #frames,80(a1)
  if (br(CC_LT)) return;                                     // +0A blt.s +14
  op_addq_w(1, Fld(1, obj::substate));                       // +0C addq.w #1,4(a1)
  op_clr_w(Fld(1, obj::timer));                              // +10 clr.w 80(a1)
}
}  // namespace

VXM_ROUTINE(0x014654, director_wait_player_27) {
  op_cmpi_w(PLAYER_STATE_27, AbsW(ram::player_state));       // 014654 cmpi.w #27,($C002).w
  if (br(CC_NE)) TR_RTS();                                   // 01465A bne.s $01468A
  op_move_w(Imm(2), AbsW(ram::scroll_mode_step));            // 01465C move.w #2,($B3BA).w
  op_move_w(Imm(0xFFF8), AbsW(SLOT_6 + obj::x_vel));         // 014662 move.w #$FFF8,($C30E).w
  op_lea(AbsW(SLOT_7), 2);                                   // 014668 lea ($C380).w,a2
  TR_JSR_L(0x01466C, at::obj_clear_slot_a2);                 // 01466C jsr obj_clear_slot_a2
  op_move_w(Imm(0x06A3), Dn(7));                             // 014672 move.w #$06A3,d7
  TR_JSR_L(0x014676, at::snd_request);                       // 014676 jsr snd_request
  op_move_w(Imm(7), Fld(1, obj::state));                     // 01467C move.w #7,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 014682 clr.w 4(a1)
  op_clr_w(Fld(1, obj::timer));                              // 014686 clr.w 80(a1)
  TR_RTS();                                                  // 01468A rts
}

VXM_ROUTINE(0x01468E, director_timed_spawns) {
  director::jump_by_word(obj::substate, rom::DIRECTOR_TIMED_STEPS);  // 01468E-01469B: 4(a1) through $01469C
}

VXM_ROUTINE(0x0146A8, director_wait_96) {
  wait_frames(96);                                           // 0146A8-0146BB
  TR_RTS();                                                  // 0146BC rts
}

VXM_ROUTINE(0x0146BE, director_spawn_type18) {
  op_lea(AbsW(SLOT_27), 2);                                  // 0146BE lea ($CD80).w,a2
  TR_JSR_L(0x0146C2, at::obj_clear_slot_a2);                 // 0146C2 jsr obj_clear_slot_a2
  op_move_w(Imm(18), Ind(2));                                // 0146C8 move.w #18,(a2)
  op_addq_w(1, Fld(1, obj::substate));                       // 0146CC addq.w #1,4(a1)
  op_clr_w(Fld(1, obj::timer));                              // 0146D0 clr.w 80(a1)
  TR_RTS();                                                  // 0146D4 rts
}

VXM_ROUTINE(0x0146D8, director_wait_type18) {
  op_cmpi_w(4, AbsW(SLOT_27 + obj::state));                  // 0146D8 cmpi.w #4,($CD82).w
  if (br(CC_NE)) TR_RTS();                                   // 0146DE bne.s $0146E8
  op_addq_w(1, Fld(1, obj::substate));                       // 0146E0 addq.w #1,4(a1)
  op_clr_w(Fld(1, obj::timer));                              // 0146E4 clr.w 80(a1)
  TR_RTS();                                                  // 0146E8 rts
}

VXM_ROUTINE(0x0146EA, director_wait_64) {
  wait_frames(64);                                           // 0146EA-0146FD
  TR_RTS();                                                  // 0146FE rts
}

VXM_ROUTINE(0x014700, director_spawn_type28) {
  op_lea(AbsW(SLOT_13), 2);                                  // 014700 lea ($C680).w,a2
  TR_JSR_L(0x014704, at::obj_clear_slot_a2);                 // 014704 jsr obj_clear_slot_a2
  op_move_w(Imm(28), Ind(2));                                // 01470A move.w #28,(a2)
  op_addq_w(1, Fld(1, obj::substate));                       // 01470E addq.w #1,4(a1)
  TR_RTS();                                                  // 014712 rts
}

VXM_ROUTINE(0x014716, director_wait_slot13) {
  op_tst_w(AbsW(SLOT_13));                                   // 014716 tst.w ($C680).w
  if (br(CC_NE)) TR_RTS();                                   // 01471A bne.s $01472A
  op_move_w(Imm(8), Fld(1, obj::state));                     // 01471C move.w #8,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 014722 clr.w 4(a1)
  op_clr_w(Fld(1, obj::timer));                              // 014726 clr.w 80(a1)
  TR_RTS();                                                  // 01472A rts
}

VXM_ROUTINE(0x01472C, director_autoscroll) {
  op_lea(AbsW(SLOT_5), 2);                                   // 01472C lea ($C280).w,a2
  TR_JSR_L(0x014730, at::obj_clear_slot_a2);                 // 014730 jsr obj_clear_slot_a2
  op_move_w(Imm(52), Ind(2));                                // 014736 move.w #52,(a2)
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 01473A move.w ($B1D2).w,d0
  op_addi_w(0x04E0, Dn(0));                                  // 01473E addi.w #$4E0,d0
  op_move_w(Dn(0), Fld(2, obj::x));                          // 014742 move.w d0,6(a2)
  op_move_w(AbsW(ram::camera_y), Dn(0));                     // 014746 move.w ($B1D6).w,d0
  op_addi_w(0x0080, Dn(0));                                  // 01474A addi.w #$80,d0
  op_move_w(Dn(0), Fld(2, obj::y));                          // 01474E move.w d0,10(a2)
  op_move_w(Imm(0x7FFF), AbsW(PLAYER_X_MAX));                // 014752 move.w #$7FFF,($C070).w
  op_clr_w(AbsW(ram::camera_mode));                          // 014758 clr.w ($B366).w
  op_move_l(Imm(0x00080000), AbsW(ram::camera_x_step));      // 01475C move.l #$00080000,($B1DA).w
  op_move_w(Imm(9), AbsW(ram::scroll_geometry));             // 014764 move.w #9,($B1D0).w
  op_move_w(Imm(9), AbsW(ram::scroll_geometry_applied));     // 01476A move.w #9,($B1E2).w
  op_move_w(Imm(0x06E3), Dn(7));                             // 014770 move.w #$06E3,d7
  TR_JSR_L(0x014774, at::snd_request);                       // 014774 jsr snd_request
  op_move_w(Imm(9), Fld(1, obj::state));                     // 01477A move.w #9,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 014780 clr.w 4(a1)
  TR_RTS();                                                  // 014784 rts
}

VXM_ROUTINE(0x014788, director_handover) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 014788 move.w ($B1D2).w,d0
  op_addi_w(0x00E4, Dn(0));                                  // 01478C addi.w #$E4,d0
  op_cmp_w(AbsW(SLOT_5 + obj::x), Dn(0));                    // 014790 cmp.w ($C286).w,d0
  if (br(CC_LT)) TR_RTS();                                   // 014794 blt.s $0147EA
  op_clr_l(AbsW(ram::camera_x_step));                        // 014796 clr.l ($B1DA).w
  op_move_w(Imm(1), AbsW(ram::scroll_mode_step));            // 01479A move.w #1,($B3BA).w
  op_move_w(Imm(PLAYER_HELD), AbsW(ram::player_state));      // 0147A0 move.w #30,($C002).w
  op_move_l(Imm(PLAYER_STATE_18_ANIMATION), AbsW(PLAYER_ANIM_SCRIPT));  // 0147A6 move.l #$FE22,($C022).w
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                         // 0147AE clr.w ($C01E).w
  op_clr_w(AbsW(PLAYER_ANIM_DELAY));                         // 0147B2 clr.w ($C020).w
  // 1024 pixels left of the screen, coming in at 16 pixels a frame.
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 0147B6 move.w ($B1D2).w,d0
  op_subi_w(0x0400, Dn(0));                                  // 0147BA subi.w #$400,d0
  op_move_w(Dn(0), AbsW(ram::player_x));                     // 0147BE move.w d0,($C006).w
  op_move_w(AbsW(ram::camera_y), Dn(0));                     // 0147C2 move.w ($B1D6).w,d0
  op_addi_w(0x0080, Dn(0));                                  // 0147C6 addi.w #$80,d0
  op_move_w(Dn(0), AbsW(ram::player_y));                     // 0147CA move.w d0,($C00A).w
  op_move_w(Imm(0x0010), AbsW(ram::player_x_vel));           // 0147CE move.w #$10,($C00E).w
  op_clr_w(AbsW(ram::player_x_vel + 2));                     // 0147D4 clr.w ($C010).w
  op_clr_w(AbsW(ram::player_y_vel));                         // 0147D8 clr.w ($C012).w
  op_clr_w(AbsW(ram::player_y_vel + 2));                     // 0147DC clr.w ($C014).w
  op_move_w(Imm(10), Fld(1, obj::state));                    // 0147E0 move.w #10,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 0147E6 clr.w 4(a1)
  TR_RTS();                                                  // 0147EA rts
}

VXM_ROUTINE(0x0147EC, director_idle) {
  TR_RTS();                                                  // 0147EC rts
}
