// The walker lead's arrival graphics (an art set, one piece a frame, then two
// block areas), its defeat that throws its nine parts, and the handler of
// the thrown parts, which fall and bounce as debris until they are freed.
#include "game/actors/actors4/walker_group.h"

namespace {

using namespace walker_group;

constexpr uint16_t TYPE_NO_ART = LEAD_TYPE_LEFT;  // this lead arrives without loading anything
constexpr uint16_t NO_ART_STATE = 5;
constexpr uint16_t RAISE_BELOW_Y = 208;
constexpr uint16_t STATE_FALLING = 1;
constexpr uint16_t STATE_LANDED = 2;
constexpr uint16_t DEFEAT_SOUND = 0x0470;
constexpr uint32_t PIECES_LEFT = ram::art_queue;  // word: pieces still to decode, negative when done

}  // namespace

VXM_ROUTINE(0x023998, actor_part_fall_handler) {
  TR_BSR_W(0x023998, at::actor_raise_priority_on_screen);       // 023998 bsr.w actor_raise_priority_on_screen
  op_cmpi_w(STATE_FALLING, Fld(1, obj::state));                 // 02399C cmpi.w #1,2(a1)
  if (!br(CC_NE)) TR_JMP_L(at::actor_debris_fall_step);         // 0239A2 bne.s $0239AA / 0239A4 jmp actor_debris_fall_step
  op_cmpi_w(STATE_LANDED, Fld(1, obj::state));                  // 0239AA cmpi.w #2,2(a1)
  if (!br(CC_NE)) TR_JMP_L(at::obj_clear_slot_a1);              // 0239B0 bne.s $0239B8 / 0239B2 jmp obj_clear_slot_a1
  TR_RTS();                                                     // 0239B8 rts
}

VXM_ROUTINE(0x0239BA, actor_raise_priority_on_screen) {
  op_tst_b(Fld(1, obj::priority));                              // 0239BA tst.b 24(a1)
  if (br(CC_NE)) TR_RTS();                                      // 0239BE bne.s $0239CE / 0239CE rts
  op_cmpi_w(RAISE_BELOW_Y, Fld(1, obj::screen_y));              // 0239C0 cmpi.w #208,44(a1)
  if (br(CC_GE)) TR_RTS();                                      // 0239C6 bge.s $0239CE / 0239CE rts
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                  // 0239C8 move.b #$FF,24(a1)
  TR_RTS();                                                     // 0239CE rts
}

VXM_ROUTINE(0x0239D4, actor_walker_load_art) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                       // 0239D4 move.b #1,28(a1)
  op_cmpi_w(TYPE_NO_ART, Ind(1));                               // 0239DA cmpi.w #64,(a1)
  if (!br(CC_NE)) {                                             // 0239DE bne.s $0239E8
    op_move_w(Imm(NO_ART_STATE), Fld(1, obj::state));           // 0239E0 move.w #5,2(a1)
    TR_RTS();                                                   // 0239E6 rts
  }
  op_addq_w(1, Fld(1, obj::state));                             // 0239E8 addq.w #1,2(a1)
  op_lea(AbsL(rom::WALKER_ART_SET), 0);                         // 0239EC lea ($023A0C).l,a0
  TR_JMP_L(at::decomp_art_begin);                               // 0239F2 jmp decomp_art_begin
}

VXM_ROUTINE(0x0239FA, actor_walker_load_art_step) {
  TR_JSR_L(0x0239FA, at::decomp_art_step);                      // 0239FA jsr decomp_art_step
  op_tst_w(AbsW(PIECES_LEFT));                                  // 023A00 tst.w ($FFB37E).w
  if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::state));             // 023A04 bpl.s $023A0A / 023A06 addq.w #1,2(a1)
  TR_RTS();                                                     // 023A0A rts
}

VXM_ROUTINE(0x023A16, actor_walker_draw_area_a) {
  op_addq_w(1, Fld(1, obj::state));                             // 023A16 addq.w #1,2(a1)
  op_lea(AbsL(rom::WALKER_BLOCK_AREA_A), 0);                    // 023A1A lea ($023A36).l,a0
  TR_JMP_L(at::plane_draw_blocks_ff8000);                       // 023A20 jmp plane_draw_blocks_ff8000
}

VXM_ROUTINE(0x023A26, actor_walker_draw_area_b) {
  op_addq_w(1, Fld(1, obj::state));                             // 023A26 addq.w #1,2(a1)
  op_lea(AbsL(rom::WALKER_BLOCK_AREA_B), 0);                    // 023A2A lea ($023A42).l,a0
  TR_JMP_L(at::plane_draw_blocks_ff8000);                       // 023A30 jmp plane_draw_blocks_ff8000
}

// The nine parts after the lead fly off with the launch tables and fall.
VXM_ROUTINE(0x023A9A, actor_walker_defeat) {
  TR_JSR_L(0x023A9A, at::hud_award_points_for_object);          // 023A9A jsr hud_award_points_for_object
  op_move_w(Imm(DEFEAT_SOUND), Dn(7));                          // 023AA0 move.w #$0470,d7
  TR_JSR_L(0x023AA4, at::snd_request);                          // 023AA4 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                             // 023AAA addq.w #1,2(a1)
  op_move_w(Imm(PARTS - 1), Dn(0));                             // 023AAE move.w #8,d0
  op_move_w(Imm(STATE_FALLING), Dn(1));                         // 023AB2 move.w #1,d1
  op_lea(Disp(1, JOINT_A), 3);                                  // 023AB6 lea 128(a1),a3
  op_lea(AbsL(rom::LAUNCH_X_VELOCITIES), 4);                    // 023ABA lea ($022D70).l,a4
  op_lea(AbsL(rom::LAUNCH_Y_VELOCITIES), 5);                    // 023AC0 lea ($022D94).l,a5
  TR_JMP_L(at::actor_launch_slot_run);                          // 023AC6 jmp actor_launch_slot_run
}
