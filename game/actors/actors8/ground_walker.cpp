// The ground walker (type 20): settles onto the ground where it is placed,
// turns toward the player, walks with capped acceleration, jumps gaps and
// off class-6 ground, hops up to five times against a wall and then turns
// toward the player again, leaving effects behind it; at its start it
// creates a type-82 part that points back at it.
#include "game/common/game_common.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint16_t TYPE = 20;
constexpr uint16_t PART_TYPE = 82;
constexpr uint16_t STATE_FACE = 1;
constexpr uint16_t STATE_WALK = 2;
constexpr uint16_t STATE_HOP_COUNT = 3;
constexpr uint16_t STATE_JUMP = 5;
constexpr uint16_t HOPS = 5;
constexpr uint16_t JUMPING_CLASS = 6;
constexpr uint32_t LEAP = 0xFFF98000;          // -6.5
constexpr uint32_t FALL = 0x6000;              // 0.375 per frame
constexpr uint32_t SETTLE_STEP = 0x40000;      // 4.0
constexpr uint32_t STEP = 0x3400;
constexpr uint32_t TOP_SPEED = 0x24000;        // 2.25
constexpr uint32_t LEFT_EDGE = 0x100000;       // 16.0
constexpr uint32_t WALL_AHEAD = 0x100000;      // 16.0
constexpr uint32_t WALL_HEIGHT = 0x80000;      // 8.0
constexpr uint32_t HOP_AHEAD = 0x120000;       // 18.0
constexpr uint32_t JUMP_WALL_HEIGHT = 0x200000;  // 32.0
constexpr uint32_t HEAD_HEIGHT = 0x280000;     // 40.0
constexpr uint32_t PART_SEARCH_START = 0xFF000000u | slot::address(slot::POOL_LAST + 1);
constexpr uint32_t PART_SEARCH_END = 0xFF000000u | slot::address(8);
// The settle loop waits on the terrain below; a walker placed over a column
// without any stops looking after this many probes and tries again next
// frame.
constexpr int SETTLE_PROBES = 4096;

}  // namespace

VXM_ROUTINE(0x02FAD0, groundwalker_handler) {
  op_tst_w(Fld(1, obj::hp));                                            // 02FAD0 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_become_explosion_flag1, 0);                // 02FAD4 bmi.w actor_become_explosion_flag1
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 02FAD8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 02FADC add.w d0,d0
  table_jump(rom::GROUNDWALKER_STATE_TABLE, {});                        // 02FADE move.w $02FAE6(pc,d0.w),d0 / 02FAE2 jmp $02FAE6(pc,d0.w)
}

VXM_ROUTINE(0x02FAF2, groundwalker_state_settle) {
  op_clr_l(Fld(1, obj::x_vel));                                         // 02FAF2 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                         // 02FAF6 clr.l 18(a1)
  for (int probes = 0;; ++probes) {
    if (probes == SETTLE_PROBES) TR_RTS();
    op_addi_l(SETTLE_STEP, Fld(1, obj::y));                             // 02FAFA addi.l #$40000,10(a1)
    TR_JSR_L(0x02FB02, at::terrain_probe_object);                       // 02FB02 jsr terrain_probe_object
    TR_JSR_L(0x02FB08, at::terrain_land_object);                        // 02FB08 jsr terrain_land_object
    op_tst_w(Dn(2));                                                    // 02FB0E tst.w d2
    if (!br(CC_EQ)) break;                                              // 02FB10 beq.s $02FAFA
  }
  op_move_w(Imm(TYPE), Ind(1));                                         // 02FB12 move.w #20,(a1)
  op_clr_l(Fld(1, obj::state));                                         // 02FB16 clr.l 2(a1)
  op_clr_l(Fld(1, obj::x_vel));                                         // 02FB1A clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                         // 02FB1E clr.l 18(a1)
  op_move_l(Imm(rom::GROUNDWALKER_ANIM), Fld(1, obj::anim_script));     // 02FB22 move.l #$3009E,34(a1)
  op_clr_l(Fld(1, obj::anim_timer));                                    // 02FB2A clr.l 30(a1)
  op_bset(Imm(0), Fld(1, obj::flags));                                  // 02FB2E bset #0,39(a1)
  op_bclr(Imm(1), Fld(1, obj::flags));                                  // 02FB34 bclr #1,39(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                          // 02FB3A move.b #$FF,24(a1)
  op_clr_b(Fld(1, obj::hidden));                                        // 02FB40 clr.b 28(a1)
  op_clr_w(Fld(1, obj::facing));                                        // 02FB44 clr.w 26(a1)
  op_clr_l(Fld(1, obj::damage));                                        // 02FB48 clr.l 62(a1)
  op_ori_w(0x0050, Fld(1, obj::events));                                // 02FB4C ori.w #$0050,38(a1)
  op_move_l(Imm(0x00080020), Fld(1, obj::box_w));                       // 02FB52 move.l #$80020,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                       // 02FB5A move.w #8,68(a1)
  op_move_w(Imm(7), Dn(6));                                             // 02FB60 move.w #7,d6
  op_move_w(Imm(0xFFF8), Dn(7));                                        // 02FB64 move.w #$FFF8,d7
  TR_BSR_W(0x02FB68, at::groundwalker_spawn_part);                      // 02FB68 bsr.w groundwalker_spawn_part
  op_addq_w(1, Fld(1, obj::state));                                     // 02FB6C addq.w #1,2(a1)
  TR_TAIL(at::groundwalker_state_face_player, 0);                       // falls into groundwalker_state_face_player
}

VXM_ROUTINE(0x02FB70, groundwalker_state_face_player) {
  op_clr_b(Fld(1, obj::facing));                                        // 02FB70 clr.b 26(a1)
  TR_BSR_W(0x02FB74, at::obj_compare_x_with_player);                    // 02FB74 bsr.w obj_compare_x_with_player
  if (!br(CC_CC)) op_move_b(Imm(1), Fld(1, obj::facing));               // 02FB78 bcc.s $02FB80 / 02FB7A move.b #1,26(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02FB80 addq.w #1,2(a1)
  TR_TAIL(at::groundwalker_state_walk, 0);                              // falls into groundwalker_state_walk
}

VXM_ROUTINE(0x02FB84, groundwalker_state_walk) {
  TR_BSR_W(0x02FB84, at::groundwalker_emit_trail);                      // 02FB84 bsr.w groundwalker_emit_trail
  TR_JSR_L(0x02FB88, at::terrain_probe_object);                         // 02FB88 jsr terrain_probe_object
  TR_JSR_L(0x02FB8E, at::terrain_land_object);                          // 02FB8E jsr terrain_land_object
  TR_JSR_L(0x02FB94, at::groundwalker_accelerate);                      // 02FB94 jsr groundwalker_accelerate
  op_swap(2);                                                           // 02FB9A swap d2
  op_tst_l(Dn(2));                                                      // 02FB9C tst.l d2
  bool jump = false;
  if (!br(CC_EQ)) {                                                     // 02FB9E beq.w $02FBD0
    op_cmpi_w(JUMPING_CLASS, Dn(2));                                    // 02FBA2 cmpi.w #6,d2
    jump = br(CC_EQ);                                                   // 02FBA6 beq.s $02FBC0
    if (!jump) {
      // No ground ahead at the walker's height: it never steps off an edge.
      op_move_l(Fld(1, obj::x), Dn(4));                                 // 02FBA8 move.l 6(a1),d4
      op_add_l(Fld(1, obj::x_vel), Dn(4));                              // 02FBAC add.l 14(a1),d4
      op_move_l(Fld(1, obj::y), Dn(5));                                 // 02FBB0 move.l 10(a1),d5
      TR_JSR_L(0x02FBB4, at::terrain_probe_d4d5);                       // 02FBB4 jsr terrain_probe_d4d5
      op_tst_w(Dn(2));                                                  // 02FBBA tst.w d2
      jump = !br(CC_NE);                                                // 02FBBC bne.w $02FBD0
    }
  }
  if (jump) {
    op_move_w(Imm(STATE_JUMP), Fld(1, obj::state));                     // 02FBC0 move.w #5,2(a1)
    op_move_l(Imm(LEAP), Fld(1, obj::y_vel));                           // 02FBC6 move.l #-$68000,18(a1)
    TR_RTS();                                                           // 02FBCE rts
  }
  op_move_l(Fld(1, obj::y), Dn(5));                                     // 02FBD0 move.l 10(a1),d5
  op_subi_l(WALL_HEIGHT, Dn(5));                                        // 02FBD4 subi.l #$80000,d5
  op_tst_b(Fld(1, obj::facing));                                        // 02FBDA tst.b 26(a1)
  if (!br(CC_NE)) {                                                     // 02FBDE bne.s $02FC00
    op_move_l(Fld(1, obj::x), Dn(4));                                   // 02FBE0 move.l 6(a1),d4
    op_subi_l(WALL_AHEAD, Dn(4));                                       // 02FBE4 subi.l #$100000,d4
    TR_JSR_L(0x02FBEA, at::terrain_probe_d4d5);                         // 02FBEA jsr terrain_probe_d4d5
    TR_JSR_L(0x02FBF0, at::terrain_wall_object_a);                      // 02FBF0 jsr terrain_wall_object_a
    op_addi_l(WALL_AHEAD, Fld(1, obj::x));                              // 02FBF6 addi.l #$100000,6(a1)
    bra();                                                              // 02FBFE bra.s $02FC1E
  } else {
    op_move_l(Fld(1, obj::x), Dn(4));                                   // 02FC00 move.l 6(a1),d4
    op_addi_l(WALL_AHEAD, Dn(4));                                       // 02FC04 addi.l #$100000,d4
    TR_JSR_L(0x02FC0A, at::terrain_probe_d4d5);                         // 02FC0A jsr terrain_probe_d4d5
    TR_JSR_L(0x02FC10, at::terrain_wall_object_b);                      // 02FC10 jsr terrain_wall_object_b
    op_subi_l(WALL_AHEAD, Fld(1, obj::x));                              // 02FC16 subi.l #$100000,6(a1)
  }
  op_tst_w(Dn(2));                                                      // 02FC1E tst.w d2
  if (!br(CC_NE)) TR_RTS();                                             // 02FC20 bne.s $02FC24 / 02FC22 rts
  op_move_w(Imm(STATE_HOP_COUNT), Fld(1, obj::state));                  // 02FC24 move.w #3,2(a1)
  op_move_w(Imm(HOPS), Fld(1, groundwalker::hops_left));                // 02FC2A move.w #5,88(a1)
  TR_RTS();                                                             // 02FC30 rts
}

VXM_ROUTINE(0x02FC32, groundwalker_state_hop_count) {
  op_clr_l(Fld(1, obj::x_vel));                                         // 02FC32 clr.l 14(a1)
  op_subq_w(1, Fld(1, groundwalker::hops_left));                        // 02FC36 subq.w #1,88(a1)
  if (!br(CC_PL)) {                                                     // 02FC3A bpl.s $02FC50
    TR_JSR_L(0x02FC3C, at::terrain_probe_object);                       // 02FC3C jsr terrain_probe_object
    TR_JSR_L(0x02FC42, at::terrain_land_object);                        // 02FC42 jsr terrain_land_object
    op_move_w(Imm(STATE_FACE), Fld(1, obj::state));                     // 02FC48 move.w #1,2(a1)
    TR_RTS();                                                           // 02FC4E rts
  }
  op_move_l(Imm(LEAP), Fld(1, obj::y_vel));                             // 02FC50 move.l #-$68000,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02FC58 addq.w #1,2(a1)
  TR_RTS();                                                             // 02FC5C rts
}

VXM_ROUTINE(0x02FC5E, groundwalker_state_hop) {
  TR_JSR_L(0x02FC5E, at::groundwalker_emit_trail);                      // 02FC5E jsr groundwalker_emit_trail
  op_addi_l(FALL, Fld(1, obj::y_vel));                                  // 02FC64 addi.l #$6000,18(a1)
  op_clr_l(Fld(1, obj::x_vel));                                         // 02FC6C clr.l 14(a1)
  op_move_l(Fld(1, obj::y), Dn(5));                                     // 02FC70 move.l 10(a1),d5
  op_tst_b(Fld(1, obj::facing));                                        // 02FC74 tst.b 26(a1)
  if (!br(CC_NE)) {                                                     // 02FC78 bne.s $02FC86
    op_move_l(Fld(1, obj::x), Dn(4));                                   // 02FC7A move.l 6(a1),d4
    op_subi_l(HOP_AHEAD, Dn(4));                                        // 02FC7E subi.l #$120000,d4
    bra();                                                              // 02FC84 bra.s $02FC90
  } else {
    op_move_l(Fld(1, obj::x), Dn(4));                                   // 02FC86 move.l 6(a1),d4
    op_addi_l(HOP_AHEAD, Dn(4));                                        // 02FC8A addi.l #$120000,d4
  }
  TR_JSR_L(0x02FC90, at::terrain_probe_d4d5);                           // 02FC90 jsr terrain_probe_d4d5
  op_tst_w(Dn(2));                                                      // 02FC96 tst.w d2
  if (!br(CC_NE)) {                                                     // 02FC98 bne.s $02FCA4
    // The point ahead at the walker's height is clear: over the obstacle.
    op_clr_l(Fld(1, obj::x_vel));                                       // 02FC9A clr.l 14(a1)
    op_addq_w(1, Fld(1, obj::state));                                   // 02FC9E addq.w #1,2(a1)
    TR_RTS();                                                           // 02FCA2 rts
  }
  TR_JSR_L(0x02FCA4, at::terrain_probe_object);                         // 02FCA4 jsr terrain_probe_object
  op_tst_w(Dn(2));                                                      // 02FCAA tst.w d2
  if (br(CC_EQ)) TR_RTS();                                              // 02FCAC beq.s $02FCBA / 02FCBA rts
  TR_JSR_L(0x02FCAE, at::terrain_land_object);                          // 02FCAE jsr terrain_land_object
  op_move_w(Imm(STATE_HOP_COUNT), Fld(1, obj::state));                  // 02FCB4 move.w #3,2(a1)
  TR_RTS();                                                             // 02FCBA rts
}

VXM_ROUTINE(0x02FCBC, groundwalker_state_jump) {
  TR_JSR_L(0x02FCBC, at::groundwalker_emit_trail);                      // 02FCBC jsr groundwalker_emit_trail
  TR_BSR_W(0x02FCC2, at::groundwalker_accelerate);                      // 02FCC2 bsr.w groundwalker_accelerate
  op_addi_l(FALL, Fld(1, obj::y_vel));                                  // 02FCC6 addi.l #$6000,18(a1)
  op_move_l(Fld(1, obj::x), Dn(4));                                     // 02FCCE move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                                     // 02FCD2 move.l 10(a1),d5
  op_subi_l(JUMP_WALL_HEIGHT, Dn(5));                                   // 02FCD6 subi.l #$200000,d5
  op_tst_b(Fld(1, obj::facing));                                        // 02FCDC tst.b 26(a1)
  if (!br(CC_NE)) {                                                     // 02FCE0 bne.s $02FCFE
    op_subi_l(HOP_AHEAD, Dn(4));                                        // 02FCE2 subi.l #$120000,d4
    TR_JSR_L(0x02FCE8, at::terrain_probe_d4d5);                         // 02FCE8 jsr terrain_probe_d4d5
    TR_JSR_L(0x02FCEE, at::terrain_wall_object_a);                      // 02FCEE jsr terrain_wall_object_a
    op_addi_l(HOP_AHEAD, Fld(1, obj::x));                               // 02FCF4 addi.l #$120000,6(a1)
    bra();                                                              // 02FCFC bra.s $02FD18
  } else {
    op_addi_l(HOP_AHEAD, Dn(4));                                        // 02FCFE addi.l #$120000,d4
    TR_JSR_L(0x02FD04, at::terrain_probe_d4d5);                         // 02FD04 jsr terrain_probe_d4d5
    TR_JSR_L(0x02FD0A, at::terrain_wall_object_b);                      // 02FD0A jsr terrain_wall_object_b
    op_subi_l(HOP_AHEAD, Fld(1, obj::x));                               // 02FD10 subi.l #$120000,6(a1)
  }
  // Rising into a ceiling stops the rise.
  op_tst_w(Fld(1, obj::y_vel));                                         // 02FD18 tst.w 18(a1)
  if (!br(CC_PL)) {                                                     // 02FD1C bpl.s $02FD3A
    op_move_l(Fld(1, obj::x), Dn(4));                                   // 02FD1E move.l 6(a1),d4
    op_move_l(Fld(1, obj::y), Dn(5));                                   // 02FD22 move.l 10(a1),d5
    op_subi_l(HEAD_HEIGHT, Dn(5));                                      // 02FD26 subi.l #$280000,d5
    TR_JSR_L(0x02FD2C, at::terrain_probe_d4d5);                         // 02FD2C jsr terrain_probe_d4d5
    op_tst_w(Dn(2));                                                    // 02FD32 tst.w d2
    if (!br(CC_EQ)) op_clr_l(Fld(1, obj::y_vel));                       // 02FD34 beq.s $02FD3A / 02FD36 clr.l 18(a1)
  }
  op_tst_b(Fld(1, obj::facing));                                        // 02FD3A tst.b 26(a1)
  if (!br(CC_NE)) {                                                     // 02FD3E bne.s $02FD58
    op_subi_l(WALL_AHEAD, Fld(1, obj::x));                              // 02FD40 subi.l #$100000,6(a1)
    TR_JSR_L(0x02FD48, at::terrain_probe_object);                       // 02FD48 jsr terrain_probe_object
    op_addi_l(WALL_AHEAD, Fld(1, obj::x));                              // 02FD4E addi.l #$100000,6(a1)
    bra();                                                              // 02FD56 bra.s $02FD6E
  } else {
    op_addi_l(WALL_AHEAD, Fld(1, obj::x));                              // 02FD58 addi.l #$100000,6(a1)
    TR_JSR_L(0x02FD60, at::terrain_probe_object);                       // 02FD60 jsr terrain_probe_object
    op_subi_l(WALL_AHEAD, Fld(1, obj::x));                              // 02FD66 subi.l #$100000,6(a1)
  }
  op_tst_w(Dn(2));                                                      // 02FD6E tst.w d2
  if (br(CC_EQ)) TR_RTS();                                              // 02FD70 beq.s $02FD7E / 02FD7E rts
  TR_JSR_L(0x02FD72, at::terrain_land_object);                          // 02FD72 jsr terrain_land_object
  op_move_w(Imm(STATE_WALK), Fld(1, obj::state));                       // 02FD78 move.w #2,2(a1)
  TR_RTS();                                                             // 02FD7E rts
}

// Every 4th frame a type-21 effect 24-39 px behind and 24 px above; every
// 16th also a type-23 effect.
VXM_ROUTINE(0x02FD8A, groundwalker_emit_trail) {
  op_move_w(AbsW(ram::frame_counter), Dn(4));                           // 02FD8A move.w ($FFB000).w,d4
  op_andi_w(15, Dn(4));                                                 // 02FD8E andi.w #15,d4
  if (!br(CC_NE)) {                                                     // 02FD92 bne.s $02FDA4
    op_move_w(Imm(8), Dn(6));                                           // 02FD94 move.w #8,d6
    op_move_w(Imm(0xFFD8), Dn(7));                                      // 02FD98 move.w #$FFD8,d7
    op_move_b(Fld(1, obj::facing), Dn(5));                              // 02FD9C move.b 26(a1),d5
    TR_BSR_W(0x02FDA0, at::obj_spawn_type23_child);                     // 02FDA0 bsr.w obj_spawn_type23_child
  }
  op_andi_w(3, Dn(4));                                                  // 02FDA4 andi.w #3,d4
  if (br(CC_NE)) TR_RTS();                                              // 02FDA8 bne.s $02FDCC / 02FDCC rts
  op_move_w(AbsW(ram::random_value), Dn(0));                            // 02FDAA move.w ($FFB05E).w,d0
  op_andi_l(15, Dn(0));                                                 // 02FDAE andi.l #15,d0
  op_swap(0);                                                           // 02FDB4 swap d0
  op_moveq(20, 5);                                                      // 02FDB6 moveq #20,d5
  op_move_l(Imm(0x00180000), Dn(6));                                    // 02FDB8 move.l #$180000,d6
  op_add_l(Dn(0), Dn(6));                                               // 02FDBE add.l d0,d6
  op_move_l(Imm(0xFFE80000), Dn(7));                                    // 02FDC0 move.l #$FFE80000,d7
  TR_JSR_L(0x02FDC6, at::obj_spawn_type21_from_actor);                  // 02FDC6 jsr obj_spawn_type21_from_actor
  TR_RTS();                                                             // 02FDCC rts
}

// The clamp to full leftward speed goes on into the rightward step, so full
// leftward speed alternates between -2.25 and -2.046875.
VXM_ROUTINE(0x02FDCE, groundwalker_accelerate) {
  op_tst_b(Fld(1, obj::facing));                                        // 02FDCE tst.b 26(a1)
  if (!br(CC_NE)) {                                                     // 02FDD2 bne.s $02FE04
    op_cmpi_l(LEFT_EDGE, Fld(1, obj::x));                               // 02FDD4 cmpi.l #$100000,6(a1)
    if (!br(CC_GE)) {                                                   // 02FDDC bge.s $02FDEA
      op_clr_l(Fld(1, obj::x_vel));                                     // 02FDDE clr.l 14(a1)
      op_move_b(Imm(1), Fld(1, obj::facing));                           // 02FDE2 move.b #1,26(a1)
      bra();                                                            // 02FDE8 bra.s $02FE04
    } else {
      op_subi_l(STEP, Fld(1, obj::x_vel));                              // 02FDEA subi.l #$3400,14(a1)
      op_cmpi_l(0u - TOP_SPEED, Fld(1, obj::x_vel));                    // 02FDF2 cmpi.l #-$24000,14(a1)
      if (br(CC_GE)) TR_RTS();                                          // 02FDFA bge.s $02FE1E / 02FE1E rts
      op_move_l(Imm(0u - TOP_SPEED), Fld(1, obj::x_vel));               // 02FDFC move.l #-$24000,14(a1)
    }
  }
  op_addi_l(STEP, Fld(1, obj::x_vel));                                  // 02FE04 addi.l #$3400,14(a1)
  op_cmpi_l(TOP_SPEED, Fld(1, obj::x_vel));                             // 02FE0C cmpi.l #$24000,14(a1)
  if (br(CC_LE)) TR_RTS();                                              // 02FE14 ble.s $02FE1E / 02FE1E rts
  op_move_l(Imm(TOP_SPEED), Fld(1, obj::x_vel));                        // 02FE16 move.l #$24000,14(a1)
  TR_RTS();                                                             // 02FE1E rts
}

// The part: its first free slot from $FFCF80 down to $FFC400; none: carry
// set and nothing written.
VXM_ROUTINE(0x02FF60, groundwalker_spawn_part) {
  op_lea(AbsW(PART_SEARCH_START), 2);                                   // 02FF60 lea ($FFD000).w,a2
  op_move_l(Imm(PART_SEARCH_END), Dn(0));                               // 02FF64 move.l #$FFFFC400,d0
  TR_BSR_W(0x02FF6A, at::obj_find_free_slot_down_to);                   // 02FF6A bsr.w obj_find_free_slot_down_to
  if (br(CC_CS)) TR_RTS();                                              // 02FF6E bcs.s $02FFAA / 02FFAA rts
  op_move_l(An(1), Fld(2, groundwalker::part_owner));                   // 02FF70 move.l a1,80(a2)
  op_move_w(Imm(PART_TYPE), Ind(2));                                    // 02FF74 move.w #82,(a2)
  op_clr_l(Fld(2, obj::state));                                         // 02FF78 clr.l 2(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                            // 02FF7C move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                            // 02FF82 move.w 10(a1),10(a2)
  op_move_w(Dn(6), Fld(2, obj::x_vel));                                 // 02FF88 move.w d6,14(a2)
  op_move_w(Dn(7), Fld(2, obj::y_vel));                                 // 02FF8C move.w d7,18(a2)
  op_clr_w(Fld(2, obj::events));                                        // 02FF90 clr.w 38(a2)
  op_move_l(Imm(rom::GROUNDWALKER_PART_ANIM), Fld(2, obj::anim_script));  // 02FF94 move.l #$300AC,34(a2)
  op_clr_l(Fld(2, obj::anim_timer));                                    // 02FF9C clr.l 30(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                          // 02FFA0 move.b #$FF,24(a2)
  op_clr_b(Fld(2, obj::hidden));                                        // 02FFA6 clr.b 28(a2)
  TR_RTS();                                                             // 02FFAA rts
}
