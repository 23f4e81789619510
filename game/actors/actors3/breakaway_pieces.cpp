// Breakaway pieces: they rest where they were placed, showing one frame and
// (all but the plain one) hurting the player, until another routine writes
// state 2. Then each flies off up and to the right at a random speed, pulled
// left and down every frame, harmless, and frees its slot after 180 frames.
// The two spinners are one routine at two addresses, each with its own copy
// of the launch and flight and its own frame table.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t HURTS = 0x0010;       // flags: hurts the player
constexpr uint16_t FLIES = 0x0001;       // flags: moved by its velocity only
constexpr uint16_t CONTACT_DAMAGE = 16;
constexpr uint32_t LAUNCH_X_VEL = 0x00040000;  // 4.0 right
constexpr uint32_t LAUNCH_Y_VEL = 0xFFFE0000;  // 2.0 up
constexpr uint32_t SPREAD_X = 0x7F00;
constexpr uint16_t SPREAD_Y = 0x3F;
constexpr uint16_t FLIGHT_FRAMES = 180;
constexpr uint32_t DRAG = 0x6000;
constexpr uint32_t FALL = 0x1800;
constexpr uint16_t SPIN_STEP = 8;

enum class Step { setup, rest, launch, fly };

// The state dispatch every piece starts with: 0 set-up, 1 rest, 2 launch,
// any other value flight; the last two are far branches.
Step piece_step() {
  op_move_w(Fld(1, obj::state), Dn(0));  // +00 move.w 2(a1),d0
  if (br(CC_EQ)) return Step::setup;     // +04 beq.s set-up
  op_subq_w(1, Dn(0));                   // +06 subq.w #1,d0
  if (br(CC_EQ)) return Step::rest;      // +08 beq.s rest
  op_subq_w(1, Dn(0));                   // +0A subq.w #1,d0
  if (br(CC_EQ)) return Step::launch;    // +0C beq.w launch
  bra();                                 // +10 bra.w flight
  return Step::fly;
}

// Set-up of a hurting piece (+14 on from the dispatch).
void hurting_setup(uint32_t box) {
  op_move_w(Imm(HURTS), Fld(1, obj::events));              // +14 move.w #$0010,38(a1)
  op_move_l(Imm(box), Fld(1, obj::box_w));                 // +1A move.l #box,54(a1)
  op_move_w(Imm(CONTACT_DAMAGE), Fld(1, obj::contact_damage));  // +22 move.w #16,68(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));             // +28 move.b #$FF,24(a1)
  op_addq_w(1, Fld(1, obj::state));                        // +2E addq.w #1,2(a1)
}

// The launch's moves before and after its call of util_next_random (+16).
void launch_head() {
  op_move_w(Imm(FLIES), Fld(1, obj::events));             // +00 move.w #$0001,38(a1)
  op_move_l(Imm(LAUNCH_X_VEL), Fld(1, obj::x_vel));       // +06 move.l #$00040000,14(a1)
  op_move_l(Imm(LAUNCH_Y_VEL), Fld(1, obj::y_vel));       // +0E move.l #$FFFE0000,18(a1)
}
void launch_tail() {
  op_moveq(0, 0);                                         // +1C moveq #0,d0
  op_move_w(AbsW(ram::random_value), Dn(0));              // +1E move.w ($FFB05E).w,d0
  op_andi_l(SPREAD_X, Dn(0));                             // +22 andi.l #$00007F00,d0
  op_lsl_l(4, 0);                                         // +28 lsl.l #4,d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                    // +2A add.l d0,14(a1)
  op_moveq(SPREAD_Y, 0);                                  // +2E moveq #$3F,d0
  op_and_w(AbsW(ram::random_value), Dn(0));               // +30 and.w ($FFB05E).w,d0
  op_swap(0);                                             // +34 swap d0
  op_lsr_l(4, 0);                                         // +36 lsr.l #4,d0
  op_sub_l(Dn(0), Fld(1, obj::y_vel));                    // +38 sub.l d0,18(a1)
  op_clr_w(Fld(1, obj::timer));                           // +3C clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                       // +40 addq.w #1,2(a1)
}

// The flight's count: answers whether the piece has flown its time out.
bool flight_over() {
  op_move_w(Fld(1, obj::timer), Dn(0));     // +00 move.w 80(a1),d0
  op_addq_w(1, Dn(0));                      // +04 addq.w #1,d0
  op_move_w(Dn(0), Fld(1, obj::timer));     // +06 move.w d0,80(a1)
  op_cmpi_w(FLIGHT_FRAMES, Dn(0));          // +0A cmpi.w #180,d0
  return !br(CC_LT);                        // +0E blt.s on
}
// The pull to the left and downward.
void flight_pull() {
  op_move_l(Fld(1, obj::x_vel), Dn(0));     // +00 move.l 14(a1),d0
  op_subi_l(DRAG, Dn(0));                   // +04 subi.l #$00006000,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));     // +0A move.l d0,14(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));     // +0E move.l 18(a1),d0
  op_addi_l(FALL, Dn(0));                   // +12 addi.l #$00001800,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));     // +18 move.l d0,18(a1)
}

// A fixed-frame hurting piece: the dispatch, its set-up and its frame.
void fixed_piece(uint32_t box, uint16_t frame) {
  switch (piece_step()) {
    case Step::launch: TR_TAIL(at::act_piece_launch, 0);
    case Step::fly: TR_TAIL(at::act_piece_fly, 0);
    case Step::setup: hurting_setup(box); break;
    case Step::rest: break;
  }
  op_move_w(Imm(frame), Fld(1, obj::frame));  // +32 move.w #frame,22(a1)
  TR_RTS();                                   // +38 rts
}

// A spinner (at `base`): the dispatch and set-up run into its frame step at
// +32; then its own launch (+48) and flight (+8C).
void spinner(uint32_t base, uint32_t spin_frame) {
  Step step = piece_step();
  if (step == Step::setup) {
    hurting_setup(0x00080010);
    step = Step::rest;
  }
  if (step == Step::rest) TR_TAIL(spin_frame, 0);  // runs on into +32
  if (step == Step::launch) {
    launch_head();                                 // +48-+56
    TR_JSR_L(base + 0x5E, at::util_next_random);   // +5E jsr util_next_random
    launch_tail();                                 // +64-+88, runs on into the flight
  }
  if (flight_over()) TR_JMP_L(at::obj_clear_slot_a1);  // +8C-+9A / +9C jmp obj_clear_slot_a1
  op_addq_w(SPIN_STEP, Fld(1, piece::spin_angle));     // +A2 addq.w #8,82(a1)
  TR_BSR_S(base + 0xA6, spin_frame);                   // +A6 bsr.s frame step
  flight_pull();                                       // +A8-+C2
  TR_RTS();                                            // +C4 rts
}

// A spinner's frame step: the frame from bits 4-7 of its angle.
void spin_frame(uint32_t table) {
  op_move_w(Fld(1, piece::spin_angle), Dn(0));                  // +00 move.w 82(a1),d0
  op_andi_w(0x00F0, Dn(0));                                     // +04 andi.w #$00F0,d0
  op_lsr_w(3, 0);                                               // +08 lsr.w #3,d0
  op_lea(PcRel(table), 0);                                      // +0A lea table(pc),a0
  op_move_w(Idx(0, tr_ext(0, false, 0)), Fld(1, obj::frame));   // +0E move.w 0(a0,d0.w),22(a1)
  TR_RTS();                                                     // +14 rts
}

}  // namespace

VXM_ROUTINE(0x01CEE6, act_piece_plain) {
  switch (piece_step()) {                                  // 01CEE6-01CEF6 dispatch
    case Step::launch: TR_TAIL(at::act_piece_launch, 0);   // 01CEF2 beq.w act_piece_launch
    case Step::fly: TR_TAIL(at::act_piece_fly, 0);         // 01CEF6 bra.w act_piece_fly
    case Step::setup:
      op_clr_w(Fld(1, obj::events));                       // 01CEFA clr.w 38(a1)
      op_move_b(Imm(0xFF), Fld(1, obj::priority));         // 01CEFE move.b #$FF,24(a1)
      op_addq_w(1, Fld(1, obj::state));                    // 01CF04 addq.w #1,2(a1)
      break;
    case Step::rest: break;
  }
  op_move_w(Imm(0x01CC), Fld(1, obj::frame));              // 01CF08 move.w #$01CC,22(a1)
  TR_RTS();                                                // 01CF0E rts
}

VXM_ROUTINE(0x01CF10, act_piece_wide) {
  fixed_piece(0x00200010, 0x01C8);  // 01CF10-01CF48: box 32 x 16, frame 456
}

VXM_ROUTINE(0x01CF4A, act_piece_square) {
  fixed_piece(0x00180018, 0x0205);  // 01CF4A-01CF82: box 24 x 24, frame 517
}

VXM_ROUTINE(0x01CF84, act_piece_spinner_a) {
  spinner(0x01CF84, at::act_piece_spin_frame_01cfb6);  // 01CF84-01D048
}

VXM_ROUTINE(0x01CFB6, act_piece_spin_frame_01cfb6) {
  spin_frame(at::piece_spin_frames_a);  // 01CFB6-01CFCA
}

// The frame table; nothing runs it. Run anyway, its bytes would lead into
// the second spinner that follows them.
VXM_ROUTINE(0x01D04A, piece_spin_frames_a) {
  TR_TAIL(at::act_piece_spinner_b, 0);  // ~ runs on into $01D06A after the data from $01D04A
}

VXM_ROUTINE(0x01D06A, act_piece_spinner_b) {
  spinner(0x01D06A, at::act_piece_spin_frame_01d09c);  // 01D06A-01D12E
}

VXM_ROUTINE(0x01D09C, act_piece_spin_frame_01d09c) {
  spin_frame(at::piece_spin_frames_b);  // 01D09C-01D0B0
}

// The second frame table, leading into the narrow piece in the same way.
VXM_ROUTINE(0x01D130, piece_spin_frames_b) {
  TR_TAIL(at::act_piece_narrow, 0);  // ~ runs on into $01D150 after the data from $01D130
}

VXM_ROUTINE(0x01D150, act_piece_narrow) {
  fixed_piece(0x00080010, 0x01C3);  // 01D150-01D188: box 8 x 16, frame 451
}

VXM_ROUTINE(0x01D18A, act_piece_launch) {
  launch_head();                             // 01D18A-01D198
  TR_JSR_L(0x01D1A0, at::util_next_random);  // 01D1A0 jsr util_next_random
  launch_tail();                             // 01D1A6-01D1CA
  TR_TAIL(at::act_piece_fly, 0);             // runs on into $01D1CE
}

VXM_ROUTINE(0x01D1CE, act_piece_fly) {
  if (flight_over()) TR_JMP_L(at::obj_clear_slot_a1);  // 01D1CE-01D1DC / 01D1DE jmp obj_clear_slot_a1
  flight_pull();                                       // 01D1E4-01D1FE
  TR_RTS();                                            // 01D200 rts
}
