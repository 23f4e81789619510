// Particles that stream toward or away from a vanishing point: each keeps a
// world position that drifts with effect_offset, steps its depth by 16 a
// frame, is drawn at centre + (world - centre) * 128 / depth and leaves once
// the depth runs out of 128-1023.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t NEAR = 128;
constexpr uint16_t FAR = 1024;
constexpr uint16_t FAR_START = 0x03FF;
constexpr uint16_t STEP_OUT = 16;
constexpr uint16_t STEP_IN = 0xFFF0;

}  // namespace

VXM_ROUTINE(0x0222EC, actor_depth_particle_out) {
  op_tst_w(Fld(1, obj::state));                             // 0222EC tst.w 2(a1)
  if (!br(CC_NE)) {                                         // 0222F0 bne.s $02230E
    op_move_w(Fld(1, obj::x), Fld(1, obj::world_x));        // 0222F2 move.w 6(a1),84(a1)
    op_move_w(Fld(1, obj::y), Fld(1, obj::world_y));        // 0222F8 move.w 10(a1),88(a1)
    op_move_w(Imm(NEAR), Fld(1, obj::depth));               // 0222FE move.w #128,92(a1)
    op_move_w(Imm(STEP_OUT), Fld(1, obj::depth_step));      // 022304 move.w #16,96(a1)
    op_addq_w(1, Fld(1, obj::state));                       // 02230A addq.w #1,2(a1)
  }
  op_move_l(Fld(1, obj::depth_step), Dn(0));                // 02230E move.l 96(a1),d0
  op_add_l(Dn(0), Fld(1, obj::depth));                      // 022312 add.l d0,92(a1)
  op_cmpi_w(FAR, Fld(1, obj::depth));                       // 022316 cmpi.w #1024,92(a1)
  if (br(CC_GE)) TR_TAIL(at::actor_particle_delete, 0);     // 02231C bge.w actor_particle_delete
  op_move_l(AbsL(ram::effect_offset), Dn(0));               // 022320 move.l ($FF3A00).l,d0
  op_add_l(Dn(0), Fld(1, obj::world_x));                    // 022326 add.l d0,84(a1)
  op_move_l(AbsL(ram::effect_offset + 4), Dn(0));           // 02232A move.l ($FF3A04).l,d0
  op_add_l(Dn(0), Fld(1, obj::world_y));                    // 022330 add.l d0,88(a1)
  TR_BSR_W(0x022334, at::depth_project);                    // 022334 bsr.w depth_project
  op_move_w(Fld(1, obj::depth), Dn(0));                     // 022338 move.w 92(a1),d0
  op_subi_w(NEAR, Dn(0));                                   // 02233C subi.w #128,d0
  op_lsr_w(6, 0);                                           // 022340 lsr.w #6,d0
  op_andi_w(0x000E, Dn(0));                                 // 022342 andi.w #$E,d0
  op_move_w(PcTable(rom::PARTICLE_OUT_FRAMES, 0), Fld(1, obj::frame));  // 022346 move.w $022354(pc,d0.w),22(a1)
  TR_RTS();                                                 // 02234C rts
}

VXM_ROUTINE(0x02234E, actor_particle_delete) {
  TR_JMP_L(at::obj_clear_slot_a1);                          // 02234E jmp obj_clear_slot_a1
}

// D0 ends with the y division's quotient (low word) and remainder (high word).
VXM_ROUTINE(0x022364, depth_project) {
  op_move_w(Fld(1, obj::world_x), Dn(0));                   // 022364 move.w 84(a1),d0
  op_sub_w(AbsL(ram::effect_centre), Dn(0));                // 022368 sub.w ($FF3A10).l,d0
  op_ext_l(0);                                              // 02236E ext.l d0
  op_lsl_w(7, 0);                                           // 022370 lsl.w #7,d0
  op_divs(Fld(1, obj::depth), 0);                           // 022372 divs.w 92(a1),d0
  op_add_w(AbsL(ram::effect_centre), Dn(0));                // 022376 add.w ($FF3A10).l,d0
  op_move_w(Dn(0), Fld(1, obj::x));                         // 02237C move.w d0,6(a1)
  op_move_w(Fld(1, obj::world_y), Dn(0));                   // 022380 move.w 88(a1),d0
  op_sub_w(AbsL(ram::effect_centre + 4), Dn(0));            // 022384 sub.w ($FF3A14).l,d0
  op_ext_l(0);                                              // 02238A ext.l d0
  op_lsl_w(7, 0);                                           // 02238C lsl.w #7,d0
  op_divs(Fld(1, obj::depth), 0);                           // 02238E divs.w 92(a1),d0
  op_add_w(AbsL(ram::effect_centre + 4), Dn(0));            // 022392 add.w ($FF3A14).l,d0
  op_move_w(Dn(0), Fld(1, obj::y));                         // 022398 move.w d0,10(a1)
  TR_RTS();                                                 // 02239C rts
}

VXM_ROUTINE(0x022480, actor_depth_particle_in) {
  op_tst_w(Fld(1, obj::state));                             // 022480 tst.w 2(a1)
  if (!br(CC_NE)) {                                         // 022484 bne.s $0224A2
    op_move_w(Fld(1, obj::x), Fld(1, obj::world_x));        // 022486 move.w 6(a1),84(a1)
    op_move_w(Fld(1, obj::y), Fld(1, obj::world_y));        // 02248C move.w 10(a1),88(a1)
    op_move_w(Imm(FAR_START), Fld(1, obj::depth));          // 022492 move.w #$03FF,92(a1)
    op_move_w(Imm(STEP_IN), Fld(1, obj::depth_step));       // 022498 move.w #$FFF0,96(a1)
    op_addq_w(1, Fld(1, obj::state));                       // 02249E addq.w #1,2(a1)
  }
  op_move_l(Fld(1, obj::depth_step), Dn(0));                // 0224A2 move.l 96(a1),d0
  op_add_l(Dn(0), Fld(1, obj::depth));                      // 0224A6 add.l d0,92(a1)
  op_cmpi_w(NEAR, Fld(1, obj::depth));                      // 0224AA cmpi.w #128,92(a1)
  if (br(CC_LT)) TR_TAIL(at::actor_particle_delete, 0);     // 0224B0 blt.w actor_particle_delete
  op_move_l(AbsL(ram::effect_offset), Dn(0));               // 0224B4 move.l ($FF3A00).l,d0
  op_add_l(Dn(0), Fld(1, obj::world_x));                    // 0224BA add.l d0,84(a1)
  op_move_l(AbsL(ram::effect_offset + 4), Dn(0));           // 0224BE move.l ($FF3A04).l,d0
  op_add_l(Dn(0), Fld(1, obj::world_y));                    // 0224C4 add.l d0,88(a1)
  TR_BSR_W(0x0224C8, at::depth_project);                    // 0224C8 bsr.w depth_project
  op_move_w(Fld(1, obj::depth), Dn(0));                     // 0224CC move.w 92(a1),d0
  op_subi_w(NEAR, Dn(0));                                   // 0224D0 subi.w #128,d0
  op_lsr_w(7, 0);                                           // 0224D4 lsr.w #7,d0
  op_andi_w(0x0006, Dn(0));                                 // 0224D6 andi.w #6,d0
  op_move_w(PcTable(rom::PARTICLE_IN_FRAMES, 0), Fld(1, obj::frame));  // 0224DA move.w $0224E2(pc,d0.w),22(a1)
  TR_RTS();                                                 // 0224E0 rts
}
