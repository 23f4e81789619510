// A released piece of the chained actor: thrown up and forward, it
// flickers, drifts back and falls, leaves bubbles, splashes and a puff
// every eighth frame, and frees its slot once it has gone 32 pixels past
// the left edge of the world.
#include "chain_common.h"

using namespace chain_actor;

namespace {

constexpr uint16_t LAUNCH_SPEED = 0x8D;
constexpr uint16_t FIRST_LAUNCH_DIRECTION = 0x31;  // 49: up and a little forward
constexpr uint32_t DRAG = 0xF40;
constexpr uint32_t GRAVITY = 0x2805;
constexpr uint16_t LEFT_LIMIT = 0xFFE0;  // -32 pixels

}  // namespace

VXM_ROUTINE(0x032376, actor_chain_segment) {
  op_move_w(Fld(1, obj::state), Dn(0));                          // 032376 move.w 2(a1),d0
  if (!br(CC_GT)) TR_RTS();                                      // 03237A bgt.s $03237E / 03237C rts
  op_subq_w(1, Dn(0));                                           // 03237E subq.w #1,d0
  if (!br(CC_NE)) {                                              // 032380 bne.s $0323C8
    TR_JSR_L(0x032382, at::util_next_random);                    // 032382 jsr util_next_random
    op_move_w(AbsW(ram::random_value), Dn(0));                   // 032388 move.w ($B05E).w,d0
    op_move_w(Dn(0), Dn(4));                                     // 03238C move.w d0,d4
    op_andi_w(7, Dn(4));                                         // 03238E andi.w #7,d4
    op_addi_w(FIRST_LAUNCH_DIRECTION, Dn(4));                    // 032392 addi.w #$31,d4
    op_andi_w(63, Dn(4));                                        // 032396 andi.w #$3F,d4
    op_move_w(Imm(LAUNCH_SPEED), Dn(5));                         // 03239A move.w #$8D,d5
    TR_JSR_L(0x03239E, at::math_velocity_from_direction);        // 03239E jsr math_velocity_from_direction
    store_velocity_x16();                                        // 0323A4-0323AF
    op_move_w(AbsW(ram::random_value), Dn(0));                   // 0323B0 move.w ($B05E).w,d0
    op_andi_w(3, Dn(0));                                         // 0323B4 andi.w #3,d0
    op_add_w(Dn(0), Fld(1, obj::x_vel));                         // 0323B8 add.w d0,14(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                         // 0323BC bset #0,39(a1)
    op_move_w(Imm(2), Fld(1, obj::state));                       // 0323C2 move.w #2,2(a1)
  }
  op_bchg(Imm(0), Fld(1, obj::hidden));                          // 0323C8 bchg #0,28(a1)
  op_move_l(Fld(1, obj::x), Dn(4));                              // 0323CE move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                              // 0323D2 move.l 10(a1),d5
  TR_JSR_L(0x0323D6, at::obj_spawn_bubble);                      // 0323D6 jsr obj_spawn_bubble
  TR_JSR_L(0x0323DC, at::obj_near_surface_test);                 // 0323DC jsr obj_near_surface_test
  op_tst_w(Dn(3));                                               // 0323E2 tst.w d3
  if (!br(CC_EQ)) {                                              // 0323E4 beq.s $0323F4
    TR_JSR_L(0x0323E6, at::obj_find_free_effect_slot);           // 0323E6 jsr obj_find_free_effect_slot
    if (!br(CC_CS)) TR_JSR_L(0x0323EE, at::obj_spawn_splash);    // 0323EC bcs.s $0323F4 / 0323EE jsr obj_spawn_splash
  }
  op_cmpi_w(LEFT_LIMIT, Fld(1, obj::x));                         // 0323F4 cmpi.w #-32,6(a1)
  if (!br(CC_GE)) TR_JMP_L(at::obj_delete);                      // 0323FA bge.s $032402 / 0323FC jmp obj_delete
  op_subi_l(DRAG, Fld(1, obj::x_vel));                           // 032402 subi.l #$F40,14(a1)
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                        // 03240A addi.l #$2805,18(a1)
  // The slot number modulo 8 picks the frame of the eight on which it puffs.
  op_move_w(An(1), Dn(0));                                       // 032412 move.w a1,d0
  op_andi_w(0x380, Dn(0));                                       // 032414 andi.w #$380,d0
  op_lsr_w(7, 0);                                                // 032418 lsr.w #7,d0
  op_move_w(AbsW(ram::frame_counter), Dn(1));                    // 03241A move.w ($B000).w,d1
  op_andi_w(7, Dn(1));                                           // 03241E andi.w #7,d1
  op_cmp_w(Dn(1), Dn(0));                                        // 032422 cmp.w d1,d0
  if (br(CC_NE)) TR_RTS();                                       // 032424 bne.s $03242E
  op_moveq(0, 0);                                                // 032426 moveq #0,d0
  TR_JMP_L(at::actor_emit_type45);                               // 032428 jmp actor_emit_type45
}
