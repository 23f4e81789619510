// An invisible trap at a fixed place of a stage: it keeps the player from
// sinking below y 938, and once the player has come far enough left it takes
// the player over, drags it further left, stops it, hides it and takes a
// life.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t ARM = 0x03A348;
constexpr uint32_t WAIT_FOR_PLAYER = 0x03A356;
constexpr uint32_t DRAG = 0x03A39E;
constexpr uint32_t END_LIFE = 0x03A3C6;

constexpr uint32_t FLOOR_Y = 0x03AA0000;  // 938.0
constexpr uint32_t TAKE_OVER_X = 1328;
constexpr uint32_t STOP_X = 1232;
constexpr uint32_t DRAG_X_MIN = 1184;
constexpr uint32_t DRAG_X_VEL = 0xFFFCE000;  // -3.125
constexpr uint32_t HELD_STATE = 30;

void wait_for_player() {
  op_cmpi_w(TAKE_OVER_X, AbsW(ram::player_x));                             // 03A356 cmpi.w #1328,($C006).w
  if (br(CC_GT)) TR_RTS();                                                 // 03A35C bgt.s $03A39C
  op_move_w(Imm(0x0087), Dn(7));                                           // 03A35E move.w #$0087,d7
  TR_JSR_L(0x03A362, at::snd_request);                                     // 03A362 jsr snd_request
  op_move_w(Imm(HELD_STATE), AbsW(ram::player_state));                     // 03A368 move.w #30,($C002).w
  op_move_w(Imm(DRAG_X_MIN), AbsW(ram::player_limits));                    // 03A36E move.w #1184,($C06E).w
  op_move_w(Imm(1), AbsW(ram::player_flags));                              // 03A374 move.w #1,($C026).w
  op_clr_w(AbsW(ram::player_anim));                                        // 03A37A clr.w ($C01E).w
  op_move_l(Imm(rom::DRAG_TRAP_DRAG_ANIM), AbsW(ram::player_anim + 4));    // 03A37E move.l #$0003AF68,($C022).w
  op_clr_b(AbsW(ram::player_facing));                                      // 03A386 clr.b ($C01A).w
  op_addq_w(1, Fld(1, obj::state));                                        // 03A38A addq.w #1,2(a1)
  op_tst_l(AbsW(ram::player_x_vel));                                       // 03A38E tst.l ($C00E).w
  if (br(CC_MI)) TR_RTS();                                                 // 03A392 bmi.s $03A39C
  op_move_l(Imm(DRAG_X_VEL), AbsW(ram::player_x_vel));                     // 03A394 move.l #$FFFCE000,($C00E).w
  TR_RTS();                                                                // 03A39C rts
}

void arm() {
  op_clr_w(Fld(1, obj::events));                                           // 03A348 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 03A34C move.b #1,28(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 03A352 addq.w #1,2(a1)
  wait_for_player();                                                       // runs on into $03A356
}

void drag() {
  op_cmpi_w(STOP_X, AbsW(ram::player_x));                                  // 03A39E cmpi.w #1232,($C006).w
  if (br(CC_GT)) TR_RTS();                                                 // 03A3A4 bgt.s $03A3C0
  op_clr_l(AbsW(ram::player_x_vel));                                       // 03A3A6 clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                                       // 03A3AA clr.l ($C012).w
  op_clr_w(AbsW(ram::player_anim));                                        // 03A3AE clr.w ($C01E).w
  op_move_l(Imm(rom::DRAG_TRAP_STOP_ANIM), AbsW(ram::player_anim + 4));    // 03A3B2 move.l #$0003AF52,($C022).w
  op_move_w(Imm(3), Fld(1, obj::state));                                   // 03A3BA move.w #3,2(a1)
  TR_RTS();                                                                // 03A3C0 rts
}

void end_life() {
  TR_JSR_L(0x03A3C6, at::obj_delete);                                      // 03A3C6 jsr obj_delete
  op_move_b(Imm(1), AbsW(ram::player_hidden));                             // 03A3CC move.b #1,($C01C).w
  TR_JMP_L(at::player_lose_life);                                          // 03A3D2 jmp player_lose_life
}

}  // namespace

VXM_ROUTINE(0x03A31C, actor_player_drag_trap) {
  op_cmpi_l(FLOOR_Y, AbsW(ram::player_y));                                 // 03A31C cmpi.l #$03AA0000,($C00A).w
  if (!br(CC_LE)) {                                                        // 03A324 ble.s $03A332
    op_move_l(Imm(FLOOR_Y), AbsW(ram::player_y));                          // 03A326 move.l #$03AA0000,($C00A).w
    op_clr_l(AbsW(ram::player_y_vel));                                     // 03A32E clr.l ($C012).w
  }
  const uint32_t target = state_table_target(rom::DRAG_TRAP_STATE_TABLE);  // 03A332-03A338
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 03A33C jmp $03A340(pc,d0.w)
  switch (target) {
    case ARM: return arm();
    case WAIT_FOR_PLAYER: return wait_for_player();
    case DRAG: return drag();
    case END_LIFE: return end_life();
    default: glue_hybrid_jmp(target);
  }
}
