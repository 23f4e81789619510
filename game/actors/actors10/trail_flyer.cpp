// The trail flyer (type 232 in slot 22): four flickering segments follow its
// path and a hidden part with a large box goes with it. It loops through an
// entry run from the right that resets the camera and plane B, three homing
// attacks that release pairs of type-227 objects, and a retreat to the right;
// destroyed, it flies to the middle, bursts into debris, leaves to the right
// and hands every homing flyer of the pool to their own ending.
#include "game/actors/actors10/flyer_steps.h"
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t SET_UP = 0x038800;
constexpr uint32_t ATTACKS = 0x0388BA;
constexpr uint32_t RETREAT = 0x038A40;
constexpr uint32_t ENTRY_RUN = 0x038AE0;
constexpr uint32_t DEATH_RUN = 0x038E96;

constexpr uint32_t ENTER = 0x038B00, APPROACH = 0x038B3E, HOVER = 0x038B9E, RUN = 0x038BD6;
constexpr uint32_t HOLD = 0x038D0C, SWOOP = 0x038D82, PAUSE = 0x038DBE;
constexpr uint32_t HOME_SET_UP = 0x0388D8, HOME = 0x038916, BRAKE = 0x03893C, RELEASE = 0x038976;
constexpr uint32_t RELEASE_WAIT = 0x0389EC, SPEED_UP = 0x038A18;
constexpr uint32_t DRIFT_START = 0x038EAA, DEBRIS = 0x038F10, LEAVE = 0x038F94;

constexpr uint32_t HIDDEN_PART_BOX = ram::trail_flyer_hidden_part + obj::box_w.offset;
constexpr uint32_t HIDDEN_PART_FLAGS = ram::trail_flyer_hidden_part + obj::flags.offset;
constexpr uint32_t FLYER_TYPE = 232, SEGMENT_TYPE = 87, PAIR_TYPE = 227, HOMING_FLYER_TYPE = 231;
constexpr uint32_t PAIR_POOL = 0xFF000000u | slot::address(34), PAIR_POOL_END = 0xFF000000u | ram::effect_pool;
constexpr uint32_t PAIR_SLOTS = 0xFF000000u | ram::picture_timer;  // $FF3000: the two slots found
constexpr int GENERAL_POOL_SLOTS = 22;  // $FFC100-$FFCB80
constexpr uint32_t NOT_HURTING = 0xAF;  // flags without bits 4 (hurts) and 6 (attackable)
constexpr uint32_t HURTING = 0x50;

constexpr uint32_t RUN_STEP = at::trail_flyer_run_step;      // these three run from the image
constexpr uint32_t STOP_TEST = at::trail_flyer_stop_test;
constexpr uint32_t DEATH_STEP = at::trail_flyer_death_step;
constexpr uint32_t END_HOMING_FLYER = at::homing_flyer_routine_0384FC;

constexpr uint32_t fixed(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }

// D4 = the direction from the flyer toward the point; all four words carry
// the bias $4000 so that the compares inside stay positive.
void aim_at(uint32_t pc, uint32_t x, uint32_t y) {
  op_move_w(Imm(0x4000 + x), Dn(4));                                   // +0  move.w #$4000+x,d4
  op_move_w(Imm(0x4000 + y), Dn(5));                                   // +4  move.w #$4000+y,d5
  op_move_w(Fld(1, obj::x), Dn(6));                                    // +8  move.w 6(a1),d6
  op_addi_w(0x4000, Dn(6));                                            // +12 addi.w #$4000,d6
  op_move_w(Fld(1, obj::y), Dn(7));                                    // +16 move.w 10(a1),d7
  op_addi_w(0x4000, Dn(7));                                            // +20 addi.w #$4000,d7
  TR_JSR_W(pc + 24, at::math_direction);                               // +24 jsr ($0CB4).w
}

void set_up() {
  op_move_l(Fld(1, obj::x), PreDec(7));                                // 038800 move.l 6(a1),-(a7)
  op_move_l(Fld(1, obj::y), PreDec(7));                                // 038804 move.l 10(a1),-(a7)
  TR_BSR_W(0x038808, at::obj_delete);                                  // 038808 bsr.w obj_delete
  op_lea(AbsW(ram::trail_flyer_slot), 2);                                         // 03880C lea ($CB00).w,a2
  TR_BSR_W(0x038810, at::obj_clear_a2_keep);                           // 038810 bsr.w obj_clear_a2_keep
  op_lea(PcRel(rom::TRAIL_FLYER_ANIM), 3);                             // 038814 lea $039332(pc),a3
  op_move_w(Imm(FLYER_TYPE), Ind(2));                                  // 038818 move.w #232,(a2)
  op_move_l(PostInc(7), Fld(2, obj::y));                               // 03881C move.l (a7)+,10(a2)
  op_move_l(PostInc(7), Fld(2, obj::x));                               // 038820 move.l (a7)+,6(a2)
  op_scc(CC_T, Fld(2, obj::priority));                                 // 038824 st 24(a2)
  op_move_l(An(3), Fld(2, obj::anim_script));                          // 038828 move.l a3,34(a2)
  op_move_l(Imm(0x00100020), Fld(2, obj::box_w));                      // 03882C move.l #$00100020,54(a2)
  op_move_w(Imm(16), Fld(2, obj::contact_damage));                     // 038834 move.w #16,68(a2)
  op_move_b(Imm(1), Fld(2, trail_flyer::set_hp_once));                 // 03883A move.b #1,118(a2)
  op_move_w(Imm(0x7FFF), Fld(2, obj::hp));                             // 038840 move.w #$7FFF,64(a2)
  op_move_w(Imm(0x00D1), Fld(2, obj::events));                         // 038846 move.w #$00D1,38(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 03884C addq.w #1,2(a2)
  op_lea(AbsW(ram::trail_flyer_segments), 2);                                      // 038850 lea ($CB80).w,a2
  op_moveq(4, 7);                                                      // 038854 moveq #4,d7
  do {
    op_move_w(Dn(7), PreDec(7));                                       // 038856 move.w d7,-(a7)
    TR_BSR_W(0x038858, at::obj_clear_a2_keep);                         // 038858 bsr.w obj_clear_a2_keep
    op_move_w(PostInc(7), Dn(7));                                      // 03885C move.w (a7)+,d7
    op_move_w(Imm(SEGMENT_TYPE), Ind(2));                              // 03885E move.w #87,(a2)
    op_move_l(An(3), Fld(2, obj::anim_script));                        // 038862 move.l a3,34(a2)
    op_move_b(Imm(0xFF), Fld(2, obj::priority));                       // 038866 move.b #$FF,24(a2)
    op_move_b(Imm(1), Fld(2, obj::hidden));                            // 03886C move.b #1,28(a2)
    op_lea(Disp(2, 128), 2);                                           // 038872 lea 128(a2),a2
  } while (op_dbf(7));                                                 // 038876 dbf d7,$038856
  op_move_l(Imm(0x00600080), AbsW(HIDDEN_PART_BOX));                   // 03887A move.l #$00600080,($CDB6).w
  op_move_w(Fld(1, obj::facing), Dn(0));                               // 038882 move.w 26(a1),d0
  op_move_w(Fld(1, obj::frame), Dn(1));                                // 038886 move.w 22(a1),d1
  op_move_w(Fld(1, obj::x), Dn(2));                                    // 03888A move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                    // 03888E move.w 10(a1),d3
  op_moveq(12, 4);                                                     // 038892 moveq #12,d4
  op_lea(PcRel(rom::TRAIL_FLYER_TRAIL_LIST), 0);                       // 038894 lea $039082(pc),a0
  TR_JSR_L(0x038898, at::actor_trail_update_b);                        // 038898 jsr actor_trail_update_b
  op_lea(AbsW(ram::trail_flyer_segments), 2);                                      // 03889E lea ($CB80).w,a2
  op_moveq(2, 0);                                                      // 0388A2 moveq #2,d0
  op_moveq(3, 7);                                                      // 0388A4 moveq #3,d7
  do {
    op_move_w(Dn(0), Fld(2, trail::flicker_count));                    // 0388A6 move.w d0,108(a2)
    op_clr_b(Fld(2, obj::hidden));                                     // 0388AA clr.b 28(a2)
    op_addq_w(1, Dn(0));                                               // 0388AE addq.w #1,d0
    op_lea(Disp(2, 128), 2);                                           // 0388B0 lea 128(a2),a2
  } while (op_dbf(7));                                                 // 0388B4 dbf d7,$0388A6
  TR_RTS();                                                            // 0388B8 rts
}

// ---- Entry run (state 1) --------------------------------------------------------

void enter() {
  op_move_l(Imm(fixed(384)), Fld(1, obj::x));                          // 038B00 move.l #$01800000,6(a1)
  op_move_l(Imm(fixed(152)), Fld(1, obj::y));                          // 038B08 move.l #$00980000,10(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 038B10 clr.w 30(a1)
  op_move_l(Imm(rom::TRAIL_FLYER_ENTRY_ANIM), Fld(1, obj::anim_script));  // 038B14 move.l #$00039362,34(a1)
  op_clr_b(Fld(1, obj::facing));                                       // 038B1C clr.b 26(a1)
  op_clr_l(AbsW(ram::camera_x));                                       // 038B20 clr.l ($B1D2).w
  op_clr_l(AbsW(ram::camera_x_step));                                  // 038B24 clr.l ($B1DA).w
  op_clr_l(AbsW(ram::camera_y));                                       // 038B28 clr.l ($B1D6).w
  op_clr_l(AbsW(ram::camera_y_step));                                  // 038B2C clr.l ($B1DE).w
  op_clr_l(AbsW(ram::plane_b_y));                                      // 038B30 clr.l ($B1BC).w
  op_clr_l(AbsW(ram::plane_b_y_step));                                 // 038B34 clr.l ($B1C4).w
  op_addq_w(1, Fld(1, obj::substate));                                 // 038B38 addq.w #1,4(a1)
  TR_RTS();                                                            // 038B3C rts
}

// Eases in toward (112, 152), a sixteenth of the way in x a frame.
void approach() {
  op_move_l(Imm(fixed(112)), Dn(0));                                   // 038B3E move.l #$00700000,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                     // 038B44 sub.l 6(a1),d0
  op_asr_l(4, 0);                                                      // 038B48 asr.l #4,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                // 038B4A move.l d0,14(a1)
  op_move_l(Imm(fixed(152)), Dn(1));                                   // 038B4E move.l #$00980000,d1
  op_sub_l(Fld(1, obj::y), Dn(1));                                     // 038B54 sub.l 10(a1),d1
  op_asr_l(3, 1);                                                      // 038B58 asr.l #3,d1
  op_move_l(Dn(1), Fld(1, obj::y_vel));                                // 038B5A move.l d1,18(a1)
  op_cmpi_l(0xFFFFF000, Fld(1, obj::x_vel));                           // 038B5E cmpi.l #$FFFFF000,14(a1)
  if (br(CC_LT)) TR_RTS();                                             // 038B66 blt.s $038B9C
  op_move_l(Imm(fixed(112)), Fld(1, obj::x));                          // 038B68 move.l #$00700000,6(a1)
  op_move_l(Imm(fixed(152)), Fld(1, obj::y));                          // 038B70 move.l #$00980000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                        // 038B78 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 038B7C clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 038B80 clr.w 30(a1)
  op_move_w(Imm(7), Fld(1, obj::anim_delay));                          // 038B84 move.w #7,32(a1)
  op_move_l(Imm(rom::TRAIL_FLYER_HOVER_ANIM), Fld(1, obj::anim_script));  // 038B8A move.l #$00039370,34(a1)
  op_move_w(Imm(48), Fld(1, obj::timer));                              // 038B92 move.w #48,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038B98 addq.w #1,4(a1)
  TR_RTS();                                                            // 038B9C rts
}

// The animation speeds up as the hover runs out; then plane B's scroll is
// kept aside for the run.
void hover() {
  op_move_w(Fld(1, obj::timer), Dn(0));                                // 038B9E move.w 80(a1),d0
  op_asr_w(4, 0);                                                      // 038BA2 asr.w #4,d0
  op_move_w(Dn(0), Fld(1, obj::anim_delay));                           // 038BA4 move.w d0,32(a1)
  op_subq_w(1, Fld(1, obj::timer));                                    // 038BA8 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 038BAC bpl.s $038BD4
  op_move_l(AbsW(ram::plane_b_x), Fld(1, trail_flyer::saved_plane_b_x));  // 038BAE move.l ($B1B8).w,110(a1)
  op_move_l(AbsW(ram::plane_b_x_step), Fld(1, trail_flyer::saved_plane_b_x_step));  // 038BB4 move.l ($B1C0).w,114(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 038BBA clr.w 30(a1)
  op_move_l(Imm(rom::TRAIL_FLYER_RUN_ANIM), Fld(1, obj::anim_script)); // 038BBE move.l #$00039382,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038BC6 addq.w #1,4(a1)
  op_move_w(Imm(0x026C), Dn(7));                                       // 038BCA move.w #$026C,d7
  TR_JMP_L(at::snd_request);                                           // 038BCE jmp snd_request
}

void run() {
  op_move_l(Imm(fixed(258)), Dn(0));                                   // 038BD6 move.l #$01020000,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                     // 038BDC sub.l 6(a1),d0
  op_asr_l(4, 0);                                                      // 038BE0 asr.l #4,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                // 038BE2 move.l d0,14(a1)
  op_move_w(Fld(1, obj::x), Dn(3));                                    // 038BE6 move.w 6(a1),d3
  op_swap(0);                                                          // 038BEA swap d0
  op_add_w(Dn(0), Dn(3));                                              // 038BEC add.w d0,d3
  TR_BSR_S(0x038BEE, RUN_STEP);                                        // 038BEE bsr.s $038C12
  op_cmpi_l(0x2000, Fld(1, obj::x_vel));                               // 038BF0 cmpi.l #$2000,14(a1)
  if (br(CC_GE)) TR_RTS();                                             // 038BF8 bge.s $038C10
  op_move_l(Imm(fixed(258)), Fld(1, obj::x));                          // 038BFA move.l #$01020000,6(a1)
  op_clr_l(Fld(1, obj::x_vel));                                        // 038C02 clr.l 14(a1)
  op_move_w(Imm(80), Fld(1, obj::timer));                              // 038C06 move.w #80,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038C0C addq.w #1,4(a1)
  TR_RTS();                                                            // 038C10 rts
}

// Holds at (258, 152) while the image's run step moves it; at the end the
// camera and plane B are given back and the flyer swoops off harmless.
void hold() {
  op_move_l(Imm(fixed(258)), Fld(1, obj::x));                          // 038D0C move.l #$01020000,6(a1)
  op_move_l(Imm(fixed(152)), Fld(1, obj::y));                          // 038D14 move.l #$00980000,10(a1)
  op_move_w(Imm(258), Dn(3));                                          // 038D1C move.w #258,d3
  TR_BSR_W(0x038D20, RUN_STEP);                                        // 038D20 bsr.w $038C12
  op_add_l(Dn(1), Fld(1, obj::y));                                     // 038D24 add.l d1,10(a1)
  op_subq_w(1, Fld(1, obj::timer));                                    // 038D28 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 038D2C bpl.s $038D7A
  op_clr_w(AbsW(ram::camera_y));                                       // 038D2E clr.w ($B1D6).w
  op_clr_w(AbsW(ram::camera_y_step));                                  // 038D32 clr.w ($B1DE).w
  op_clr_w(AbsW(ram::plane_b_y));                                      // 038D36 clr.w ($B1BC).w
  op_clr_w(AbsW(ram::plane_b_y_step));                                 // 038D3A clr.w ($B1C4).w
  op_move_l(Fld(1, trail_flyer::saved_plane_b_x), AbsW(ram::plane_b_x));  // 038D3E move.l 110(a1),($B1B8).w
  op_move_l(Fld(1, trail_flyer::saved_plane_b_x_step), AbsW(ram::plane_b_x_step));  // 038D44 move.l 114(a1),($B1C0).w
  op_bclr(Imm(4), AbsW(HIDDEN_PART_FLAGS));                            // 038D4A bclr #4,($CDA7).w
  op_clr_w(Fld(1, obj::anim_timer));                                   // 038D50 clr.w 30(a1)
  op_move_l(Imm(rom::TRAIL_FLYER_ENTRY_ANIM), Fld(1, obj::anim_script));  // 038D54 move.l #$00039362,34(a1)
  op_move_l(Imm(0xFFFD0000), Fld(1, obj::x_vel));                      // 038D5C move.l #$FFFD0000,14(a1)
  op_move_l(Imm(0x00010000), Fld(1, obj::y_vel));                      // 038D64 move.l #$00010000,18(a1)
  op_andi_b(NOT_HURTING, Fld(1, obj::flags));                          // 038D6C andi.b #$AF,39(a1)
  op_clr_w(Fld(1, obj::damage));                                       // 038D72 clr.w 62(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038D76 addq.w #1,4(a1)
  TR_RTS();                                                            // 038D7A rts
}

void swoop() {
  op_addi_l(0x2000, Fld(1, obj::x_vel));                               // 038D82 addi.l #$2000,14(a1)
  op_subi_l(0x1000, Fld(1, obj::y_vel));                               // 038D8A subi.l #$1000,18(a1)
  op_cmpi_w(384, Fld(1, obj::x));                                      // 038D92 cmpi.w #384,6(a1)
  if (br(CC_LE)) TR_RTS();                                             // 038D98 ble.s $038DBC
  op_move_l(Imm(fixed(384)), Fld(1, obj::x));                          // 038D9A move.l #$01800000,6(a1)
  op_move_l(Imm(fixed(136)), Fld(1, obj::y));                          // 038DA2 move.l #$00880000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                        // 038DAA clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 038DAE clr.l 18(a1)
  op_move_w(Imm(100), Fld(1, obj::timer));                             // 038DB2 move.w #100,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038DB8 addq.w #1,4(a1)
  TR_RTS();                                                            // 038DBC rts
}

// Only the first entry run gives the flyer its hit points.
void pause_then_attack() {
  op_subq_w(1, Fld(1, obj::timer));                                    // 038DBE subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 038DC2 bpl.s $038DF0
  op_ori_b(HURTING, Fld(1, obj::flags));                               // 038DC4 ori.b #$50,39(a1)
  op_tst_b(Fld(1, trail_flyer::set_hp_once));                          // 038DCA tst.b 118(a1)
  if (!br(CC_EQ)) {                                                    // 038DCE beq.s $038DE8
    op_tst_w(AbsW(ram::difficulty));                                   // 038DD0 tst.w ($FB16).w
    if (br(CC_EQ)) {                                                   // 038DD4 beq.s $038DDE
      op_move_w(Imm(192), Fld(1, obj::hp));                            // 038DDE move.w #192,64(a1)
    } else {
      op_move_w(Imm(384), Fld(1, obj::hp));                            // 038DD6 move.w #384,64(a1)
      bra();                                                           // 038DDC bra.s $038DE4
    }
    op_clr_b(Fld(1, trail_flyer::set_hp_once));                        // 038DE4 clr.b 118(a1)
  }
  op_move_l(Imm(0x00020000), Fld(1, obj::state));                      // 038DE8 move.l #$00020000,2(a1)
  TR_RTS();                                                            // 038DF0 rts
}

void entry_run() {
  TR_BSR_W(0x038AE0, at::actor_trail_place_flicker);                   // 038AE0 bsr.w actor_trail_place_flicker
  op_move_w(Fld(1, obj::substate), Dn(0));                             // 038AE4 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 038AE8 add.w d0,d0
  switch (table_jump(rom::TRAIL_FLYER_ENTRY_TABLE, {ENTER, APPROACH, HOVER, RUN, HOLD, SWOOP, PAUSE})) {  // 038AEA-038AF1
    case ENTER: return enter();
    case APPROACH: return approach();
    case HOVER: return hover();
    case RUN: return run();
    case HOLD: return hold();
    case SWOOP: return swoop();
    case PAUSE: return pause_then_attack();
    default: return;
  }
}

// ---- Attacks (state 2) ------------------------------------------------------------

void home_set_up() {
  op_move_l(Imm(0x3000), Fld(1, flyer::accel_x));                      // 0388D8 move.l #$3000,84(a1)
  op_move_l(Imm(0x3000), Fld(1, flyer::accel_y));                      // 0388E0 move.l #$3000,88(a1)
  op_move_l(Imm(0x58000), Fld(1, flyer::speed_limit_x));               // 0388E8 move.l #$58000,92(a1)
  op_move_l(Imm(0x58000), Fld(1, flyer::speed_limit_y));               // 0388F0 move.l #$58000,96(a1)
  op_move_w(Imm(80), Fld(1, trail_flyer::home_timer));                 // 0388F8 move.w #80,82(a1)
  op_move_w(Imm(2), Fld(1, trail_flyer::attacks_left));                // 0388FE move.w #2,108(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 038904 clr.w 30(a1)
  op_move_l(Imm(rom::TRAIL_FLYER_ANIM), Fld(1, obj::anim_script));     // 038908 move.l #$00039332,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038910 addq.w #1,4(a1)
  TR_RTS();                                                            // 038914 rts
}

void home() {
  flyer_home_on_player(0x038916, trail_flyer::home_timer);             // 038916-038929
  if (br(CC_PL)) TR_RTS();                                             // 03892A bpl.s $03893A
  TR_BSR_W(0x03892C, at::actor_set_brake_step);                        // 03892C bsr.w actor_set_brake_step
  op_move_w(Imm(7), Fld(1, obj::timer));                               // 038930 move.w #7,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038936 addq.w #1,4(a1)
  TR_RTS();                                                            // 03893A rts
}

void brake_to_stop() {
  flyer_brake_and_face(0x03893C, false);                               // 03893C-038953
  if (br(CC_PL)) TR_RTS();                                             // 038954 bpl.s $038974
  op_clr_l(Fld(1, obj::x_vel));                                        // 038956 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 03895A clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 03895E clr.w 30(a1)
  op_move_l(Imm(rom::TRAIL_FLYER_RELEASE_ANIM), Fld(1, obj::anim_script));  // 038962 move.l #$00039340,34(a1)
  op_move_w(Imm(5), Fld(1, obj::timer));                               // 03896A move.w #5,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038970 addq.w #1,4(a1)
  TR_RTS();                                                            // 038974 rts
}

// A pair of type-227 objects at the flyer, their phases half a turn apart;
// both slots or none.
void release_pair() {
  TR_BSR_W(0x038976, at::actor_face_player);                           // 038976 bsr.w actor_face_player
  op_subq_w(1, Fld(1, obj::timer));                                    // 03897A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 03897E bpl.s $0389E6
  op_move_w(Imm(40), Fld(1, obj::timer));                              // 038980 move.w #40,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038986 addq.w #1,4(a1)
  op_movea_l(Imm(PAIR_POOL), 2);                                       // 03898A movea.l #$FFFFD100,a2
  op_move_l(Imm(PAIR_POOL_END), Dn(0));                                // 038990 move.l #$FFFFD800,d0
  op_lea(AbsL(PAIR_SLOTS), 4);                                         // 038996 lea ($FF3000).l,a4
  op_moveq(1, 7);                                                      // 03899C moveq #1,d7
  TR_JSR_L(0x03899E, at::obj_collect_free_slots);                      // 03899E jsr obj_collect_free_slots
  op_tst_w(Dn(7));                                                     // 0389A4 tst.w d7
  if (br(CC_PL)) TR_RTS();                                             // 0389A6 bpl.s $0389E6
  op_lea(AbsL(PAIR_SLOTS), 4);                                         // 0389A8 lea ($FF3000).l,a4
  op_moveq(0, 4);                                                      // 0389AE moveq #0,d4
  op_moveq(1, 7);                                                      // 0389B0 moveq #1,d7
  do {
    op_movea_l(PostInc(4), 2);                                         // 0389B2 movea.l (a4)+,a2
    op_move_w(Imm(PAIR_TYPE), Ind(2));                                 // 0389B4 move.w #227,(a2)
    op_clr_l(Fld(2, obj::state));                                      // 0389B8 clr.l 2(a2)
    op_move_l(Fld(1, obj::x), Fld(2, obj::x));                         // 0389BC move.l 6(a1),6(a2)
    op_move_l(Fld(1, obj::y), Fld(2, obj::y));                         // 0389C2 move.l 10(a1),10(a2)
    op_clr_l(Fld(2, obj::x_vel));                                      // 0389C8 clr.l 14(a2)
    op_clr_l(Fld(2, obj::y_vel));                                      // 0389CC clr.l 18(a2)
    op_move_b(Imm(1), Fld(2, obj::hidden));                            // 0389D0 move.b #1,28(a2)
    op_move_w(Dn(4), Fld(2, obj::timer));                              // 0389D6 move.w d4,80(a2)
    op_addi_w(32, Dn(4));                                              // 0389DA addi.w #32,d4
    op_andi_w(63, Dn(4));                                              // 0389DE andi.w #63,d4
  } while (op_dbf(7));                                                 // 0389E2 dbf d7,$0389B2
  TR_RTS();                                                            // 0389E6 rts
}

void release_wait() {
  op_subq_w(1, Fld(1, obj::timer));                                    // 0389EC subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 0389F0 bpl.s $038A16
  op_clr_w(Fld(1, obj::anim_timer));                                   // 0389F2 clr.w 30(a1)
  op_move_l(Imm(rom::TRAIL_FLYER_ANIM), Fld(1, obj::anim_script));     // 0389F6 move.l #$00039332,34(a1)
  op_move_w(Imm(7), Fld(1, obj::timer));                               // 0389FE move.w #7,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038A04 addq.w #1,4(a1)
  op_subq_w(1, Fld(1, trail_flyer::attacks_left));                     // 038A08 subq.w #1,108(a1)
  if (br(CC_PL)) TR_RTS();                                             // 038A0C bpl.s $038A16
  op_move_l(Imm(0x00030000), Fld(1, obj::state));                      // 038A0E move.l #$00030000,2(a1)
  TR_RTS();                                                            // 038A16 rts
}

void speed_up() {
  flyer_brake_and_face(0x038A18, true);                                // 038A18-038A2F
  if (br(CC_PL)) TR_RTS();                                             // 038A30 bpl.s $038A3E
  op_move_w(Imm(80), Fld(1, trail_flyer::home_timer));                 // 038A32 move.w #80,82(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                            // 038A38 move.w #1,4(a1)
  TR_RTS();                                                            // 038A3E rts
}

void attacks() {
  TR_BSR_W(0x0388BA, at::actor_trail_place_flicker);                   // 0388BA bsr.w actor_trail_place_flicker
  op_move_w(Fld(1, obj::substate), Dn(0));                             // 0388BE move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 0388C2 add.w d0,d0
  switch (table_jump(rom::TRAIL_FLYER_ATTACK_TABLE,
                     {HOME_SET_UP, HOME, BRAKE, RELEASE, RELEASE_WAIT, SPEED_UP})) {  // 0388C4-0388CB
    case HOME_SET_UP: return home_set_up();
    case HOME: return home();
    case BRAKE: return brake_to_stop();
    case RELEASE: return release_pair();
    case RELEASE_WAIT: return release_wait();
    case SPEED_UP: return speed_up();
    default: return;
  }
}

// ---- Retreat (state 3) --------------------------------------------------------------

// Straight toward (512, 136) at a fixed step, harmless; after 151 frames at
// the right edge the entry run starts over.
void retreat() {
  TR_BSR_W(0x038A40, at::actor_trail_place_flicker);                   // 038A40 bsr.w actor_trail_place_flicker
  op_tst_w(Fld(1, obj::substate));                                     // 038A44 tst.w 4(a1)
  if (!br(CC_NE)) {                                                    // 038A48 bne.s $038A84
    aim_at(0x038A4A, 512, 136);                                        // 038A4A-038A65
    op_moveq(48, 5);                                                   // 038A66 moveq #48,d5
    TR_JSR_W(0x038A68, at::math_velocity_from_direction);              // 038A68 jsr ($0D98).w
    op_move_l(Dn(4), Fld(1, flyer::accel_x));                          // 038A6C move.l d4,84(a1)
    op_move_l(Dn(5), Fld(1, flyer::accel_y));                          // 038A70 move.l d5,88(a1)
    op_andi_b(NOT_HURTING, Fld(1, obj::flags));                        // 038A74 andi.b #$AF,39(a1)
    op_clr_w(Fld(1, obj::damage));                                     // 038A7A clr.w 62(a1)
    op_addq_w(1, Fld(1, obj::substate));                               // 038A7E addq.w #1,4(a1)
    bra();                                                             // 038A82 bra.s $038A8C
  } else {
    op_cmpi_w(2, Fld(1, obj::substate));                               // 038A84 cmpi.w #2,4(a1)
    if (br(CC_EQ)) {                                                   // 038A8A beq.s $038ABA
      op_subq_w(1, Fld(1, obj::timer));                                // 038ABA subq.w #1,80(a1)
      if (br(CC_PL)) TR_RTS();                                         // 038ABE bpl.s $038AB8
      op_ori_b(HURTING, Fld(1, obj::flags));                           // 038AC0 ori.b #$50,39(a1)
      op_move_l(Imm(0x00010000), Fld(1, obj::state));                  // 038AC6 move.l #$00010000,2(a1)
      TR_RTS();                                                        // 038ACE rts
    }
  }
  op_move_l(Fld(1, flyer::accel_x), Dn(0));                            // 038A8C move.l 84(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                                 // 038A90 add.l d0,14(a1)
  op_move_l(Fld(1, flyer::accel_y), Dn(0));                            // 038A94 move.l 88(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y_vel));                                 // 038A98 add.l d0,18(a1)
  op_cmpi_w(384, Fld(1, obj::x));                                      // 038A9C cmpi.w #384,6(a1)
  if (br(CC_LT)) TR_RTS();                                             // 038AA2 blt.s $038AB8
  op_clr_l(Fld(1, obj::x_vel));                                        // 038AA4 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 038AA8 clr.l 18(a1)
  op_move_w(Imm(150), Fld(1, obj::timer));                             // 038AAC move.w #150,80(a1)
  op_move_w(Imm(2), Fld(1, obj::substate));                            // 038AB2 move.w #2,4(a1)
  TR_RTS();                                                            // 038AB8 rts
}

// ---- Death run (state 4) -------------------------------------------------------------

// Flies straight until the image's stop test says it is there; then the
// trail goes and the flyer drifts.
void drift_start() {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 038EAA move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                 // 038EAE andi.w #3,d0
  if (!br(CC_NE)) TR_BSR_W(0x038EB4, DEATH_STEP);                      // 038EB2 bne.s $038EB8 / 038EB4 bsr.w $038FD2
  TR_BSR_W(0x038EB8, at::actor_trail_place_flicker);                   // 038EB8 bsr.w actor_trail_place_flicker
  TR_BSR_W(0x038EBC, STOP_TEST);                                       // 038EBC bsr.w $038EF4
  if (br(CC_CC)) TR_RTS();                                             // 038EC0 bcc.s $038EF2
  op_lea(AbsW(ram::trail_flyer_segments), 2);                                      // 038EC2 lea ($CB80).w,a2
  op_moveq(3, 7);                                                      // 038EC6 moveq #3,d7
  do {
    op_move_w(Dn(7), PreDec(7));                                       // 038EC8 move.w d7,-(a7)
    TR_BSR_W(0x038ECA, at::obj_clear_a2_keep);                         // 038ECA bsr.w obj_clear_a2_keep
    op_move_w(PostInc(7), Dn(7));                                      // 038ECE move.w (a7)+,d7
    op_lea(Disp(2, 128), 2);                                           // 038ED0 lea 128(a2),a2
  } while (op_dbf(7));                                                 // 038ED4 dbf d7,$038EC8
  op_move_l(Imm(0xFFFE0000), Fld(1, obj::x_vel));                      // 038ED8 move.l #$FFFE0000,14(a1)
  op_move_l(Imm(0x00010000), Fld(1, obj::y_vel));                      // 038EE0 move.l #$00010000,18(a1)
  op_move_w(Imm(60), Fld(1, obj::timer));                              // 038EE8 move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038EEE addq.w #1,4(a1)
  TR_RTS();                                                            // 038EF2 rts
}

void debris() {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                       // 038F10 btst #0,($B001).w
  if (!br(CC_NE)) {                                                    // 038F16 bne.s $038F40
    TR_JSR_L(0x038F18, at::obj_find_free_effect_slot);                 // 038F18 jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                                  // 038F1E bcs.s $038F40
      op_moveq(15, 6);                                                 // 038F20 moveq #15,d6
      op_moveq(31, 7);                                                 // 038F22 moveq #31,d7
      TR_JSR_L(0x038F24, at::obj_random_point_near_actor);             // 038F24 jsr obj_random_point_near_actor
      op_move_l(Imm(0xFFFD0000), Dn(2));                               // 038F2A move.l #$FFFD0000,d2
      op_move_l(Imm(0x00010000), Dn(3));                               // 038F30 move.l #$00010000,d3
      op_lea(PcRel(rom::TRAIL_FLYER_DEBRIS), 3);                       // 038F36 lea $038F86(pc),a3
      TR_JSR_L(0x038F3A, at::obj_spawn_effect_from_record);            // 038F3A jsr obj_spawn_effect_from_record
    }
  }
  op_move_w(AbsW(ram::random_value), Dn(0));                           // 038F40 move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));                                                 // 038F44 andi.w #7,d0
  if (!br(CC_NE)) {                                                    // 038F48 bne.s $038F54
    op_move_w(Imm(0x0022), Dn(7));                                     // 038F4A move.w #$0022,d7
    TR_JSR_L(0x038F4E, at::snd_request);                               // 038F4E jsr snd_request
  }
  op_subq_w(1, Fld(1, obj::timer));                                    // 038F54 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 038F58 bpl.s $038F7E
  op_move_l(Imm(0x30000), Fld(1, flyer::speed_limit_x));               // 038F5A move.l #$30000,92(a1)
  op_move_l(Imm(0x1000), Fld(1, flyer::accel_x));                      // 038F62 move.l #$1000,84(a1)
  op_move_l(Imm(0x10000), Fld(1, flyer::speed_limit_y));               // 038F6A move.l #$10000,96(a1)
  op_move_l(Imm(0x2000), Fld(1, flyer::accel_y));                      // 038F72 move.l #$2000,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038F7A addq.w #1,4(a1)
  TR_RTS();                                                            // 038F7E rts
}

// Out to the right; every homing flyer of the general pool goes to its own
// ending before the flyer frees its slot. The scan's slot and count come
// back from the image's routine as it leaves them.
void leave() {
  TR_BSR_W(0x038F94, DEATH_STEP);                                      // 038F94 bsr.w $038FD2
  op_move_l(Imm(fixed(352)), Dn(6));                                   // 038F98 move.l #$01600000,d6
  op_move_l(Imm(fixed(128)), Dn(7));                                   // 038F9E move.l #$00800000,d7
  TR_BSR_W(0x038FA4, at::actor_steer_toward_point);                    // 038FA4 bsr.w actor_steer_toward_point
  op_cmpi_w(352, Fld(1, obj::x));                                      // 038FA8 cmpi.w #352,6(a1)
  if (br(CC_LT)) TR_RTS();                                             // 038FAE blt.s $038FD0
  op_lea(AbsW(ram::general_pool), 3);                                  // 038FB0 lea ($C100).w,a3
  op_move_w(Imm(HOMING_FLYER_TYPE), Dn(6));                            // 038FB4 move.w #231,d6
  op_moveq(GENERAL_POOL_SLOTS - 1, 7);                                 // 038FB8 moveq #21,d7
  do {
    op_cmp_w(Ind(3), Dn(6));                                           // 038FBA cmp.w (a3),d6
    if (!br(CC_NE)) TR_BSR_W(0x038FBE, END_HOMING_FLYER);              // 038FBC bne.s $038FC2 / 038FBE bsr.w $0384FC
    op_lea(Disp(3, 128), 3);                                           // 038FC2 lea 128(a3),a3
  } while (op_dbf(7));                                                 // 038FC6 dbf d7,$038FBA
  TR_JMP_L(at::obj_delete);                                            // 038FCA jmp obj_delete
}

void death_run() {
  op_move_w(Fld(1, obj::substate), Dn(0));                             // 038E96 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 038E9A add.w d0,d0
  switch (table_jump(rom::TRAIL_FLYER_DEATH_TABLE, {DRIFT_START, DEBRIS, LEAVE})) {  // 038E9C-038EA3
    case DRIFT_START: return drift_start();
    case DEBRIS: return debris();
    case LEAVE: return leave();
    default: return;
  }
}

// Scores once, drops its hidden part, gives back the camera and plane B and
// heads for (160, 128) unless the image's stop test says it is there.
void destroyed() {
  op_clr_l(Fld(1, obj::anim_timer));                                   // 038DF2 clr.l 30(a1)
  op_cmpi_w(1, Fld(1, obj::state));                                    // 038DF6 cmpi.w #1,2(a1)
  if (!br(CC_EQ)) {                                                    // 038DFC beq.s $038E08
    op_move_l(Imm(rom::TRAIL_FLYER_ANIM), Fld(1, obj::anim_script));   // 038DFE move.l #$00039332,34(a1)
    bra();                                                             // 038E06 bra.s $038E10
  } else {
    op_move_l(Imm(rom::TRAIL_FLYER_ENTRY_ANIM), Fld(1, obj::anim_script));  // 038E08 move.l #$00039362,34(a1)
  }
  op_move_l(Imm(0x00040000), Fld(1, obj::state));                      // 038E10 move.l #$00040000,2(a1)
  TR_JSR_L(0x038E18, at::hud_award_points_for_object);                 // 038E18 jsr hud_award_points_for_object
  op_move_b(Imm(1), Fld(1, obj::facing));                              // 038E1E move.b #1,26(a1)
  TR_JSR_L(0x038E24, at::obj_reset_motion);                            // 038E24 jsr obj_reset_motion
  op_lea(AbsW(ram::trail_flyer_hidden_part), 2);                                        // 038E2A lea ($CD80).w,a2
  TR_BSR_W(0x038E2E, at::obj_clear_a2_keep);                           // 038E2E bsr.w obj_clear_a2_keep
  op_clr_w(AbsW(ram::camera_x));                                       // 038E32 clr.w ($B1D2).w
  op_clr_w(AbsW(ram::camera_y));                                       // 038E36 clr.w ($B1D6).w
  op_tst_w(AbsW(ram::plane_b_y));                                      // 038E3A tst.w ($B1BC).w
  if (!br(CC_EQ)) {                                                    // 038E3E beq.s $038E50
    op_move_l(Fld(1, trail_flyer::saved_plane_b_x), AbsW(ram::plane_b_x));  // 038E40 move.l 110(a1),($B1B8).w
    op_move_l(Fld(1, trail_flyer::saved_plane_b_x_step), AbsW(ram::plane_b_x_step));  // 038E46 move.l 114(a1),($B1C0).w
    op_clr_w(AbsW(ram::plane_b_y));                                    // 038E4C clr.w ($B1BC).w
  }
  TR_BSR_W(0x038E50, STOP_TEST);                                       // 038E50 bsr.w $038EF4
  if (!br(CC_CC)) {                                                    // 038E54 bcc.s $038E60
    op_clr_l(Fld(1, obj::x_vel));                                      // 038E56 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                      // 038E5A clr.l 18(a1)
  } else {
    aim_at(0x038E60, 160, 128);                                        // 038E60-038E7B
    op_move_w(Imm(192), Dn(5));                                        // 038E7C move.w #192,d5
    TR_JSR_W(0x038E80, at::math_velocity_from_direction);              // 038E80 jsr ($0D98).w
    op_asl_l(3, 4);                                                    // 038E84 asl.l #3,d4
    op_asl_l(3, 5);                                                    // 038E86 asl.l #3,d5
    op_move_l(Dn(4), Fld(1, obj::x_vel));                              // 038E88 move.l d4,14(a1)
    op_move_l(Dn(5), Fld(1, obj::y_vel));                              // 038E8C move.l d5,18(a1)
  }
  bra();                                                               // 038E5E / 038E90 bra.s $038E96
  death_run();
}

}  // namespace

VXM_ROUTINE(0x0387E0, actor_trail_flyer) {
  op_tst_w(Fld(1, obj::hp));                                           // 0387E0 tst.w 64(a1)
  if (br(CC_MI)) return destroyed();                                   // 0387E4 bmi.w $038DF2
  const uint32_t target = state_table_target(rom::TRAIL_FLYER_STATE_TABLE);  // 0387E8-0387F1
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                     // 0387F2 jmp $0387F6(pc,d0.w)
  switch (target) {
    case SET_UP: return set_up();
    case ENTRY_RUN: return entry_run();
    case ATTACKS: return attacks();
    case RETREAT: return retreat();
    case DEATH_RUN: return death_run();
    default: glue_hybrid_jmp(target);
  }
}
