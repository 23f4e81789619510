// The bomb-thrower set piece: a layout object that, once the player is far
// enough right, builds the thrower and its barrier in fixed slots and takes
// the player over; the thrower then locks the camera, walks the player in
// and brakes it, runs the scripted steps its state table strings together,
// throws bombs until reflected ones have worn it down, and leaves with a
// leap, a run off to the right and the barrier's flicker.
#include "bomb_thrower.h"
#include "game/actors/state_dispatch.h"

using namespace bomb_thrower;

namespace {

constexpr uint32_t TRIGGER = 0x0345EA;
constexpr uint32_t CAMERA_LOCK = 0x034692;
constexpr uint32_t WALK_IN = 0x0346C0;
constexpr uint32_t BRAKE = 0x0346DE;

constexpr int16_t TRIGGER_X = 0x2000;
constexpr uint16_t THROWER_X = 0x21E6;
constexpr uint16_t ARENA_LEFT = 0x20C5;  // camera x, player x_min and camera left bound
constexpr uint16_t ARENA_RIGHT = 0x21A8;  // the barrier's x and the player's x_max
constexpr int16_t BRAKE_X = 0x2125;
constexpr uint16_t THROWER_HP = 9;
constexpr uint16_t BRAKE_FRAMES = 16;
constexpr uint16_t AFTER_BRAKE = 80;

constexpr uint32_t LEAP = 0x0348FA;
constexpr uint32_t FALL = 0x034926;
constexpr uint32_t REST = 0x034952;
constexpr uint32_t RUN_OFF = 0x03496C;
constexpr uint32_t OUT_OF_VIEW = 0x034990;
constexpr uint32_t FLICKER = 0x0349A2;

// Falls in from the trigger: the player walks right under the set piece's
// control. The walk-in event reaches the same code by a JSR that the image
// serves.
void take_player_walking() {
  op_move_w(Imm(30), AbsW(ram::player_state));                             // 03466A move.w #30,($C002).w
  op_move_w(Imm(2), AbsW(ram::player_x_vel));                              // 034670 move.w #2,($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                                       // 034676 clr.l ($C012).w
  op_clr_b(AbsW(ram::player_facing));                                      // 03467A clr.b ($C01A).w
  op_clr_l(AbsW(PLAYER_ANIM_TIMER));                                       // 03467E clr.l ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), AbsW(PLAYER_ANIM_SCRIPT));      // 034682 move.l #$0000FB5C,($C022).w
  op_bset(Imm(0), AbsW(PLAYER_FLAGS));                                     // 03468A bset #0,($C027).w
  TR_RTS();                                                                // 034690 rts
}

// The layout object's slot is freed whatever it is; when it was the
// thrower's slot, the thrower is built over it.
void trigger() {
  op_cmpi_w(TRIGGER_X, AbsW(ram::player_x));                               // 0345EA cmpi.w #$2000,($C006).w
  if (!br(CC_GT)) TR_RTS();                                                // 0345F0 bgt.s $0345F4 / 0345F2 rts
  TR_JSR_PC(0x0345F4, at::obj_delete);                                     // 0345F4 jsr obj_delete(pc)
  op_lea(AbsW(THROWER), 2);                                                // 0345F8 lea ($C400).w,a2
  TR_JSR_PC(0x0345FC, at::obj_clear_a2_keep);                              // 0345FC jsr obj_clear_a2_keep(pc)
  op_move_w(Imm(THROWER_TYPE), Ind(2));                                    // 034600 move.w #133,(a2)
  op_move_w(Imm(THROWER_X), Fld(2, obj::x));                               // 034604 move.w #$21E6,6(a2)
  op_move_w(Imm(FLOOR_Y), Fld(2, obj::y));                                 // 03460A move.w #192,10(a2)
  op_move_l(Imm(rom::BOMB_THROWER_ANIM), Fld(2, obj::anim_script));        // 034610 move.l #$00034E92,34(a2)
  op_move_w(Imm(0x0001), Fld(2, obj::events));                             // 034618 move.w #$0001,38(a2)
  op_move_l(Imm(0x00100028), Fld(2, obj::box_w));                          // 03461E move.l #$00100028,54(a2)
  op_move_w(Imm(THROWER_HP), Fld(2, obj::hp));                             // 034626 move.w #9,64(a2)
  op_move_w(Imm(1), Fld(2, thrower::bomb_hittable));                       // 03462C move.w #1,84(a2)
  op_addq_w(1, Fld(2, obj::state));                                        // 034632 addq.w #1,2(a2)
  op_lea(AbsW(BARRIER), 2);                                                // 034636 lea ($D200).w,a2
  TR_JSR_PC(0x03463A, at::obj_clear_a2_keep);                              // 03463A jsr obj_clear_a2_keep(pc)
  op_move_w(Imm(BARRIER_TYPE), Ind(2));                                    // 03463E move.w #87,(a2)
  op_move_w(Imm(ARENA_RIGHT), Fld(2, obj::x));                             // 034642 move.w #$21A8,6(a2)
  op_move_w(Imm(FLOOR_Y), Fld(2, obj::y));                                 // 034648 move.w #192,10(a2)
  op_move_l(Imm(rom::BARRIER_ANIM), Fld(2, obj::anim_script));             // 03464E move.l #$00034EBC,34(a2)
  op_move_l(Imm(0x00080080), Fld(2, obj::box_w));                          // 034656 move.l #$00080080,54(a2)
  op_move_w(Imm(0x00D0), Fld(2, obj::events));                             // 03465E move.w #$00D0,38(a2)
  op_move_w(Imm(FLOOR_Y), AbsW(ram::player_y));                            // 034664 move.w #192,($C00A).w
  take_player_walking();
}

// The camera stops at the arena's left edge; from then on neither it nor
// the player may go back left, and the player stops at the barrier.
void lock_camera() {
  op_cmpi_w(ARENA_LEFT, AbsW(ram::camera_x));                              // 034692 cmpi.w #$20C5,($B1D2).w
  if (br(CC_LT)) TR_TAIL(at::actor_return_a, 0);                           // 034698 blt.s actor_return_a
  op_move_w(Imm(ARENA_LEFT), AbsW(ram::camera_x));                         // 03469A move.w #$20C5,($B1D2).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 0346A0 move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MIN));                                    // 0346A4 move.w d0,($C06E).w
  op_move_w(Dn(0), AbsW(ram::camera_limits));                              // 0346A8 move.w d0,($B39C).w
  op_move_w(Imm(ARENA_RIGHT), AbsW(PLAYER_X_MAX));                         // 0346AC move.w #$21A8,($C070).w
  op_clr_w(AbsW(ram::camera_mode));                                        // 0346B2 clr.w ($B366).w
  op_clr_l(AbsW(ram::camera_x_step));                                      // 0346B6 clr.l ($B1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                                      // 0346BA clr.l ($B1DE).w
  TR_BRA(at::actor_advance_state);                                         // 0346BE bra.s actor_advance_state
}

void walk_in() {
  op_cmpi_w(BRAKE_X, AbsW(ram::player_x));                                 // 0346C0 cmpi.w #$2125,($C006).w
  if (br(CC_LT)) TR_TAIL(at::actor_return_a, 0);                           // 0346C6 blt.s actor_return_a
  op_move_l(AbsW(ram::player_x_vel), Dn(0));                               // 0346C8 move.l ($C00E).w,d0
  op_asr_l(4, 0);                                                          // 0346CC asr.l #4,d0
  op_move_l(Dn(0), Fld(1, thrower::brake_step));                           // 0346CE move.l d0,86(a1)
  op_move_w(Imm(BRAKE_FRAMES), Fld(1, obj::timer));                        // 0346D2 move.w #16,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 0346D8 addq.w #1,2(a1)
  TR_RTS();                                                                // 0346DC rts
}

void brake_player() {
  op_move_l(Fld(1, thrower::brake_step), Dn(0));                           // 0346DE move.l 86(a1),d0
  op_sub_l(Dn(0), AbsW(ram::player_x_vel));                                // 0346E2 sub.l d0,($C00E).w
  op_subq_w(1, Fld(1, obj::timer));                                        // 0346E6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_return_a, 0);                           // 0346EA bpl.s actor_return_a
  op_clr_l(AbsW(ram::player_x_vel));                                       // 0346EC clr.l ($C00E).w
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                       // 0346F0 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_STOPPED), AbsW(PLAYER_ANIM_SCRIPT));      // 0346F4 move.l #$00034E76,($C022).w
  op_move_w(Imm(AFTER_BRAKE), Fld(1, obj::timer));                         // 0346FC move.w #80,80(a1)
  TR_BRA(at::actor_advance_state);                                         // 034702 bra.s actor_advance_state
}

// The destroyed steps end in the same two tails: substate + 1, return.
void next_step() {
  op_addq_w(1, Fld(1, obj::substate));                                     // 034920 addq.w #1,4(a1)
  TR_RTS();                                                                // 034924 rts
}

void leap() {
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0348FA clr.w 30(a1)
  op_move_l(Imm(rom::BOMB_THROWER_ANIM_HURT), Fld(1, obj::anim_script));   // 0348FE move.l #$00034EA6,34(a1)
  op_bset(Imm(0), Fld(1, obj::flags));                                     // 034906 bset #0,39(a1)
  op_clr_l(Fld(1, obj::x_vel));                                            // 03490C clr.l 14(a1)
  op_move_l(Imm(0xFFF90000), Fld(1, obj::y_vel));                          // 034910 move.l #$FFF90000,18(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                    // 034918 move.l 18(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y));                                         // 03491C add.l d0,10(a1)
  next_step();
}

// Lands on the first frame its whole y is below the floor line.
void fall() {
  op_addi_l(0x6000, Fld(1, obj::y_vel));                                   // 034926 addi.l #$6000,18(a1)
  op_cmpi_l(0x00C00000, Fld(1, obj::y));                                   // 03492E cmpi.l #$00C00000,10(a1)
  if (br(CC_LE)) TR_RTS();                                                 // 034936 ble.s $034924 (rts)
  TR_JSR_L(0x034938, at::hud_award_points_for_object);                     // 034938 jsr hud_award_points_for_object
  op_clr_l(Fld(1, obj::y_vel));                                            // 03493E clr.l 18(a1)
  op_move_l(Imm(0x00C00000), Fld(1, obj::y));                              // 034942 move.l #$00C00000,10(a1)
  op_move_w(Imm(10), Fld(1, obj::timer));                                  // 03494A move.w #10,80(a1)
  bra();                                                                   // 034950 bra.s $034920
  next_step();
}

void rest() {
  op_subq_w(1, Fld(1, obj::timer));                                        // 034952 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 034956 bpl.s $034924 (rts)
  op_move_b(Imm(1), Fld(1, obj::facing));                                  // 034958 move.b #1,26(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 03495E clr.w 30(a1)
  op_move_l(Imm(rom::BOMB_THROWER_ANIM_RUN), Fld(1, obj::anim_script));    // 034962 move.l #$00034EAA,34(a1)
  bra();                                                                   // 03496A bra.s $034920
  next_step();
}

void run_off() {
  op_addi_l(0x1000, Fld(1, obj::x_vel));                                   // 03496C addi.l #$1000,14(a1)
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 034974 move.w ($B1D2).w,d0
  op_addi_w(352, Dn(0));                                                   // 034978 addi.w #352,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                         // 03497C cmp.w 6(a1),d0
  if (br(CC_GT)) TR_RTS();                                                 // 034980 bgt.s $034924 (rts)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 034982 move.b #1,28(a1)
  op_move_w(Imm(20), Fld(1, obj::timer));                                  // 034988 move.w #20,80(a1)
  bra();                                                                   // 03498E bra.s $034920
  next_step();
}

void out_of_view() {
  op_subq_w(1, Fld(1, obj::timer));                                        // 034990 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 034994 bpl.s $0349A0
  op_move_w(Imm(60), Fld(1, obj::timer));                                  // 034996 move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 03499C addq.w #1,4(a1)
  TR_RTS();                                                                // 0349A0 rts
}

// The barrier's slot is freed whatever its own handler has made of it.
void barrier_flicker() {
  op_move_w(AbsW(ram::random_value), Dn(0));                               // 0349A2 move.w ($B05E).w,d0
  op_andi_w(1, Dn(0));                                                     // 0349A6 andi.w #1,d0
  op_move_b(Dn(0), AbsW(BARRIER_HIDDEN));                                  // 0349AA move.b d0,($D21C).w
  op_subq_w(1, Fld(1, obj::timer));                                        // 0349AE subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 0349B2 bpl.s $0349C4
  op_lea(AbsW(BARRIER), 2);                                                // 0349B4 lea ($D200).w,a2
  TR_JSR_PC(0x0349B8, at::obj_clear_a2);                                   // 0349B8 jsr obj_clear_a2(pc)
  op_addq_w(1, Fld(1, obj::state));                                        // 0349BC addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0349C0 clr.w 4(a1)
  TR_RTS();                                                                // 0349C4 rts
}

}  // namespace

void bomb_thrower::thrower_destroyed_steps() {
  op_move_w(Fld(1, obj::substate), Dn(0));                                 // 0348E0 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0348E4 add.w d0,d0
  op_move_w(PcTable(rom::THROWER_DESTROYED_STATES, 0), Dn(0));             // 0348E6 move.w $0348EE(pc,d0.w),d0
  const uint32_t target = rom::THROWER_DESTROYED_STATES + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 0348EA jmp $0348EE(pc,d0.w)
  switch (target) {
    case LEAP: return leap();
    case FALL: return fall();
    case REST: return rest();
    case RUN_OFF: return run_off();
    case OUT_OF_VIEW: return out_of_view();
    case FLICKER: return barrier_flicker();
    default: glue_hybrid_jmp(target);
  }
}

VXM_ROUTINE(0x0345AE, actor_thrower_setpiece) {
  op_tst_w(Fld(1, obj::hp));                                               // 0345AE tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_thrower_destroyed, 0);                  // 0345B2 bmi.w actor_thrower_destroyed
  const uint32_t target = state_table_target(rom::BOMB_THROWER_STATES);    // 0345B6-0345BC
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 0345C0 jmp $0345C4(pc,d0.w)
  switch (target) {
    case TRIGGER: return trigger();
    case CAMERA_LOCK: return lock_camera();
    case WALK_IN: return walk_in();
    case BRAKE: return brake_player();
    default: glue_hybrid_jmp(target);  // the step and fight routines, and the destroyed steps
  }
}

// ---- The attack loop and the hurt reaction ------------------------------------------

VXM_ROUTINE(0x0347BC, actor_advance_state_sub0) {
  op_addq_w(1, Fld(1, obj::state));                                        // 0347BC addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0347C0 clr.w 4(a1)
  TR_TAIL(at::actor_return_b, 0);                                          // falls into actor_return_b
}

VXM_ROUTINE(0x0347C4, actor_return_b) {
  TR_RTS();                                                                // 0347C4 rts
}

VXM_ROUTINE(0x0347CA, actor_count_down_own_anim) {
  op_subq_w(1, Fld(1, obj::timer));                                        // 0347CA subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_return_b, 0);                           // 0347CE bpl.s actor_return_b
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0347D0 clr.w 30(a1)
  op_move_l(Imm(rom::BOMB_THROWER_ANIM_READY), Fld(1, obj::anim_script));  // 0347D4 move.l #$00034E96,34(a1)
  TR_BRA(at::actor_advance_state_sub0);                                    // 0347DC bra.s actor_advance_state_sub0
}

VXM_ROUTINE(0x0347DE, actor_throw_cycle) {
  op_move_w(Fld(1, obj::substate), Dn(0));                                 // 0347DE move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0347E2 add.w d0,d0
  op_move_w(PcTable(rom::THROW_CYCLE_STATES, 0), Dn(0));                   // 0347E4 move.w $0347EC(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::THROW_CYCLE_STATES + tr_sx16(tr_d(0)),              // 0347E8 jmp $0347EC(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x0347F4, actor_throw_windup) {
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0347F4 clr.w 30(a1)
  op_move_l(Imm(rom::BOMB_THROWER_ANIM_WINDUP), Fld(1, obj::anim_script)); // 0347F8 move.l #$00034E9A,34(a1)
  op_move_w(Imm(3), Fld(1, obj::timer));                                   // 034800 move.w #3,80(a1)
  TR_TAIL(at::actor_advance_substate, 0);                                  // falls into actor_advance_substate
}

VXM_ROUTINE(0x034806, actor_advance_substate) {
  op_addq_w(1, Fld(1, obj::substate));                                     // 034806 addq.w #1,4(a1)
  TR_TAIL(at::actor_return_c, 0);                                          // falls into actor_return_c
}

VXM_ROUTINE(0x03480A, actor_return_c) {
  TR_RTS();                                                                // 03480A rts
}

VXM_ROUTINE(0x03480C, actor_count_down_advance_sub) {
  op_subq_w(1, Fld(1, obj::timer));                                        // 03480C subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_return_c, 0);                           // 034810 bpl.s actor_return_c
  TR_BRA(at::actor_advance_substate);                                      // 034812 bra.s actor_advance_substate
}

// With the effect pool full the substate stays, so the throw is tried again
// on the next frame. The x speed carries the bomb over the player's x in the
// 45 frames its arc takes to come back to the thrown height.
VXM_ROUTINE(0x034814, actor_throw_bomb) {
  TR_JSR_L(0x034814, at::obj_find_free_effect_slot);                       // 034814 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_TAIL(at::actor_return_c, 0);                           // 03481A bcs.s actor_return_c
  op_move_w(Imm(BOMB_TYPE), Ind(2));                                       // 03481C move.w #134,(a2)
  op_clr_l(Fld(2, obj::state));                                            // 034820 clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                               // 034824 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                               // 03482A move.l 10(a1),10(a2)
  op_subq_w(8, Fld(2, obj::x));                                            // 034830 subq.w #8,6(a2)
  op_subi_w(29, Fld(2, obj::y));                                           // 034834 subi.w #29,10(a2)
  op_move_l(Imm(0xFFFBC800), Fld(2, obj::y_vel));                          // 03483A move.l #$FFFBC800,18(a2)
  op_move_w(AbsW(ram::player_x), Dn(0));                                   // 034842 move.w ($C006).w,d0
  op_addq_w(8, Dn(0));                                                     // 034846 addq.w #8,d0
  op_sub_w(Fld(1, obj::x), Dn(0));                                         // 034848 sub.w 6(a1),d0
  op_ext_l(0);                                                             // 03484C ext.l d0
  op_divs(Imm(45), 0);                                                     // 03484E divs.w #45,d0
  op_move_w(Dn(0), Fld(2, obj::x_vel));                                    // 034852 move.w d0,14(a2)
  op_clr_w(Fld(2, obj::facing));                                           // 034856 clr.w 26(a2)
  op_clr_w(Fld(2, obj::hidden));                                           // 03485A clr.w 28(a2)
  op_clr_l(Fld(2, obj::anim_timer));                                       // 03485E clr.l 30(a2)
  op_move_l(Imm(rom::BOMB_ANIM), Fld(2, obj::anim_script));                // 034862 move.l #$00034EB8,34(a2)
  op_move_w(Imm(0x0053), Fld(2, obj::events));                             // 03486A move.w #$0053,38(a2)
  op_clr_w(Fld(2, obj::hp));                                               // 034870 clr.w 64(a2)
  op_clr_w(Fld(2, obj::damage));                                           // 034874 clr.w 62(a2)
  op_move_l(Imm(0x0005000B), Fld(2, obj::box_w));                          // 034878 move.l #$0005000B,54(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                               // 034880 move.w ($B05E).w,d0
  op_andi_w(0x3F, Dn(0));                                                  // 034884 andi.w #$3F,d0
  op_addi_w(20, Dn(0));                                                    // 034888 addi.w #20,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                                    // 03488C move.w d0,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 034890 addq.w #1,4(a1)
  TR_RTS();                                                                // 034894 rts
}

VXM_ROUTINE(0x034896, actor_throw_pause) {
  op_subq_w(1, Fld(1, obj::timer));                                        // 034896 subq.w #1,80(a1)
  if (!br(CC_PL)) op_clr_w(Fld(1, obj::substate));                         // 03489A bpl.s $0348A0 / 03489C clr.w 4(a1)
  TR_RTS();                                                                // 0348A0 rts
}

VXM_ROUTINE(0x0348A2, actor_thrower_hurt) {
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0348A2 clr.w 30(a1)
  op_move_l(Imm(rom::BOMB_THROWER_ANIM_HURT), Fld(1, obj::anim_script));   // 0348A6 move.l #$00034EA6,34(a1)
  op_move_w(Imm(30), Fld(1, obj::timer));                                  // 0348AE move.w #30,80(a1)
  op_move_w(Imm(13), Fld(1, obj::state));                                  // 0348B4 move.w #13,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0348BA clr.w 4(a1)
  TR_RTS();                                                                // 0348BE rts
}

// ---- The destroyed sequence -------------------------------------------------------

// Closed to bombs and to every hit from here on; the steps follow at once.
VXM_ROUTINE(0x0348C0, actor_thrower_destroyed) {
  op_clr_w(Fld(1, thrower::bomb_hittable));                                // 0348C0 clr.w 84(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                         // 0348C4 move.l #$7FFF7FFF,62(a1)
  op_move_w(Imm(16), Fld(1, obj::state));                                  // 0348CC move.w #16,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0348D2 clr.w 4(a1)
  op_move_w(Imm(0x0077), Dn(7));                                           // 0348D6 move.w #$0077,d7
  TR_JSR_L(0x0348DA, at::snd_request);                                     // 0348DA jsr snd_request
  thrower_destroyed_steps();
}
