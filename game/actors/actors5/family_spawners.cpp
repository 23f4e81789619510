// Spawners that other families call: three camera-placed objects in given
// consecutive slots, one falling object near the top of the effect pool (or
// in the fixed ground slot when that pool is full), and up to seven moving
// objects in the first free slots from the bottom of the general pool.
#include "game/actors/actors5/cue_set_piece.h"

namespace {

constexpr uint32_t CAMERA_TYPE_FRAME = 0x00490024;
constexpr uint32_t CAMERA_FIELDS = 0x07390001;  // priority, hidden, x, y, timer 7, moves
constexpr uint16_t TOP_SLOTS_LESS_ONE = 11;     // $FFDF80 down to $FFDA00
constexpr uint32_t FALLING_TYPE_FRAME = 0x004D0039, GROUND_TYPE_FRAME = 0x004E0039;
constexpr uint16_t GROUND_TYPE = 0x4E;
constexpr uint16_t FALL_X = 160, FALL_Y = 100;
constexpr uint32_t FALL_Y_VEL = 0x00018000;
constexpr uint32_t FALLING_FIELDS = 0x01F10001;  // priority, x, y, both velocities, timer 1
constexpr uint32_t MOVING_TYPE = 0x00490000;
constexpr uint32_t MOVING_FIELDS = 0x00D10001;   // priority, x, both velocities, timer 0
constexpr uint16_t TRIES_LESS_ONE = 6;

}  // namespace

VXM_ROUTINE(0x024E14, actor_spawn_three_from_tables) {
  op_move_w(Imm(2), Dn(7));                                                // 024E14 move.w #2,d7
  do {
    op_lea(AbsL(rom::CAMERA_SPAWN_X_OFFSETS), 4);                          // 024E18 lea ($024EA4).l,a4
    op_lea(AbsL(rom::CAMERA_SPAWN_Y_OFFSETS), 5);                          // 024E1E lea ($024EAA).l,a5
    TR_BSR_S(0x024E24, at::actor_spawn_from_camera_tables);                // 024E24 bsr.s actor_spawn_from_camera_tables
    op_lea(Disp(2, slot::BYTES), 2);                                       // 024E26 lea 128(a2),a2
  } while (op_dbf(7));                                                     // 024E2A dbf d7,$024E18
  TR_RTS();                                                                // 024E2E rts
}

VXM_ROUTINE(0x024E4C, actor_spawn_from_camera_tables) {
  op_lea(AbsW(ram::walker_companion_a), 3);                                // 024E4C lea ($FFD900).w,a3
  op_move_w(Dn(7), Dn(0));                                                 // 024E50 move.w d7,d0
  op_add_w(Dn(0), Dn(0));                                                  // 024E52 add.w d0,d0
  op_move_w(AbsW(ram::camera_x), Dn(2));                                   // 024E54 move.w ($FFB1D2).w,d2
  op_add_w(Idx(4, tr_ext(0, false, 0)), Dn(2));                            // 024E58 add.w 0(a4,d0.w),d2
  op_move_w(AbsW(ram::camera_y), Dn(3));                                   // 024E5C move.w ($FFB1D6).w,d3
  op_add_w(Idx(5, tr_ext(0, false, 0)), Dn(3));                            // 024E60 add.w 0(a5,d0.w),d3
  op_move_l(Imm(CAMERA_TYPE_FRAME), Dn(0));                                // 024E64 move.l #$00490024,d0
  op_move_l(Imm(CAMERA_FIELDS), Dn(1));                                    // 024E6A move.l #$07390001,d1
  TR_JMP_L(at::obj_init_from_registers);                                   // 024E70 jmp obj_init_from_registers
}

VXM_ROUTINE(0x024F1E, actor_spawn_fixed_slot) {
  op_move_w(Imm(TOP_SLOTS_LESS_ONE), Dn(0));                               // 024F1E move.w #11,d0
  TR_JSR_L(0x024F22, at::obj_find_free_slot_top);                          // 024F22 jsr obj_find_free_slot_top
  if (!br(CC_CS)) {                                                        // 024F28 bcs.s $024F32
    op_move_l(Imm(FALLING_TYPE_FRAME), Dn(0));                             // 024F2A move.l #$004D0039,d0
    bra();                                                                 // 024F30 bra.s $024F44
  } else {
    op_lea(AbsW(ram::rally_arm_left), 2);                                  // 024F32 lea ($FFC900).w,a2
    op_cmpi_w(GROUND_TYPE, Ind(2));                                        // 024F36 cmpi.w #$004E,(a2)
    if (!br(CC_NE)) TR_RTS();                                              // 024F3A bne.s $024F3E / 024F3C rts
    op_move_l(Imm(GROUND_TYPE_FRAME), Dn(0));                              // 024F3E move.l #$004E0039,d0
  }
  op_move_w(Imm(FALL_X), Dn(2));                                           // 024F44 move.w #160,d2
  op_move_w(Imm(FALL_Y), Dn(3));                                           // 024F48 move.w #100,d3
  op_moveq(0, 4);                                                          // 024F4C moveq #0,d4
  op_move_l(Imm(FALL_Y_VEL), Dn(5));                                       // 024F4E move.l #$00018000,d5
  op_move_l(Imm(FALLING_FIELDS), Dn(1));                                   // 024F54 move.l #$01F10001,d1
  TR_JMP_L(at::obj_init_from_registers);                                   // 024F5A jmp obj_init_from_registers
}

VXM_ROUTINE(0x0250B4, actor_spawn_seven_from_tables) {
  op_move_w(Imm(TRIES_LESS_ONE), Dn(7));                                   // 0250B4 move.w #6,d7
  do {
    TR_JSR_L(0x0250B8, at::obj_find_free_slot_up);                         // 0250B8 jsr obj_find_free_slot_up
    if (br(CC_CS)) continue;                                               // 0250BE bcs.s $0250DC
    TR_BSR_W(0x0250C0, at::actor_seven_x);                                 // 0250C0 bsr.w actor_seven_x
    TR_BSR_W(0x0250C4, at::actor_seven_x_vel);                             // 0250C4 bsr.w actor_seven_x_vel
    TR_BSR_W(0x0250C8, at::actor_seven_y_vel);                             // 0250C8 bsr.w actor_seven_y_vel
    TR_BSR_W(0x0250CC, at::actor_seven_type_frame);                        // 0250CC bsr.w actor_seven_type_frame
    op_move_l(Imm(MOVING_FIELDS), Dn(1));                                  // 0250D0 move.l #$00D10001,d1
    TR_JSR_L(0x0250D6, at::obj_init_from_registers);                       // 0250D6 jsr obj_init_from_registers
  } while (op_dbf(7));                                                     // 0250DC dbf d7,$0250B8
  TR_RTS();                                                                // 0250E0 rts
}

VXM_ROUTINE(0x0250F0, actor_seven_type_frame) {
  op_moveq(0, 0);                                                          // 0250F0 moveq #0,d0
  op_lea(AbsL(rom::SEVEN_SPAWN_FRAMES), 5);                                // 0250F2 lea ($025104).l,a5
  op_move_b(Idx(5, tr_ext(7, false, 0)), Dn(0));                           // 0250F8 move.b 0(a5,d7.w),d0
  op_ori_l(MOVING_TYPE, Dn(0));                                            // 0250FC ori.l #$00490000,d0
  TR_RTS();                                                                // 025102 rts
}

VXM_ROUTINE(0x02510C, actor_seven_x) {
  op_move_w(AbsW(ram::camera_x), Dn(2));                                   // 02510C move.w ($FFB1D2).w,d2
  op_lea(AbsL(rom::SEVEN_SPAWN_X), 3);                                     // 025110 lea ($025122).l,a3
  op_moveq(0, 1);                                                          // 025116 moveq #0,d1
  op_move_b(Idx(3, tr_ext(7, false, 0)), Dn(1));                           // 025118 move.b 0(a3,d7.w),d1
  op_add_w(Dn(1), Dn(1));                                                  // 02511C add.w d1,d1
  op_add_w(Dn(1), Dn(2));                                                  // 02511E add.w d1,d2
  TR_RTS();                                                                // 025120 rts
}

VXM_ROUTINE(0x02512A, actor_seven_x_vel) {
  op_lea(AbsL(rom::SEVEN_SPAWN_X_VELS), 3);                                // 02512A lea ($02513A).l,a3
  op_moveq(0, 4);                                                          // 025130 moveq #0,d4
  op_move_b(Idx(3, tr_ext(7, false, 0)), Dn(4));                           // 025132 move.b 0(a3,d7.w),d4
  op_swap(4);                                                              // 025136 swap d4
  TR_RTS();                                                                // 025138 rts
}

VXM_ROUTINE(0x025142, actor_seven_y_vel) {
  op_lea(AbsL(rom::SEVEN_SPAWN_Y_VELS), 3);                                // 025142 lea ($025152).l,a3
  op_moveq(0, 5);                                                          // 025148 moveq #0,d5
  op_move_b(Idx(3, tr_ext(7, false, 0)), Dn(5));                           // 02514A move.b 0(a3,d7.w),d5
  op_swap(5);                                                              // 02514E swap d5
  TR_RTS();                                                                // 025150 rts
}
