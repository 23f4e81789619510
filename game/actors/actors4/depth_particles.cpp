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

// The two particles are the same 98 bytes of code with their own start
// depth, step, bound and frame table; `entry` is the handler's address.
struct ParticleKind {
  uint32_t entry;
  uint16_t start_depth, step, bound;
  int leave_cc;        // bge.w past the far bound, blt.w below the near one
  int frame_shift;     // (depth - 128) >> shift, masked to a byte offset
  uint16_t frame_mask;
  uint32_t frames;
};

void particle_frame(const ParticleKind& k) {
  op_tst_w(Fld(1, obj::state));                             // +00 tst.w 2(a1)
  if (!br(CC_NE)) {                                         // +04 bne.s +22
    op_move_w(Fld(1, obj::x), Fld(1, obj::world_x));        // +06 move.w 6(a1),84(a1)
    op_move_w(Fld(1, obj::y), Fld(1, obj::world_y));        // +0C move.w 10(a1),88(a1)
    op_move_w(Imm(k.start_depth), Fld(1, obj::depth));      // +12 move.w #start,92(a1)
    op_move_w(Imm(k.step), Fld(1, obj::depth_step));        // +18 move.w #step,96(a1)
    op_addq_w(1, Fld(1, obj::state));                       // +1E addq.w #1,2(a1)
  }
  op_move_l(Fld(1, obj::depth_step), Dn(0));                // +22 move.l 96(a1),d0
  op_add_l(Dn(0), Fld(1, obj::depth));                      // +26 add.l d0,92(a1)
  op_cmpi_w(k.bound, Fld(1, obj::depth));                   // +2A cmpi.w #bound,92(a1)
  if (br(k.leave_cc)) TR_TAIL(at::actor_particle_delete, 0);  // +30 bge.w / blt.w actor_particle_delete
  op_move_l(AbsL(ram::effect_offset), Dn(0));               // +34 move.l ($FF3A00).l,d0
  op_add_l(Dn(0), Fld(1, obj::world_x));                    // +3A add.l d0,84(a1)
  op_move_l(AbsL(ram::effect_offset + 4), Dn(0));           // +3E move.l ($FF3A04).l,d0
  op_add_l(Dn(0), Fld(1, obj::world_y));                    // +44 add.l d0,88(a1)
  TR_BSR_W(k.entry + 0x48, at::depth_project);              // +48 bsr.w depth_project
  op_move_w(Fld(1, obj::depth), Dn(0));                     // +4C move.w 92(a1),d0
  op_subi_w(NEAR, Dn(0));                                   // +50 subi.w #128,d0
  op_lsr_w(k.frame_shift, 0);                               // +54 lsr.w #shift,d0
  op_andi_w(k.frame_mask, Dn(0));                           // +56 andi.w #mask,d0
  op_move_w(PcTable(k.frames, 0), Fld(1, obj::frame));      // +5A move.w frames(pc,d0.w),22(a1)
  TR_RTS();                                                 // +60 rts
}

}  // namespace

// Recedes from its own position toward the vanishing point.
VXM_ROUTINE(0x0222EC, actor_depth_particle_out) {
  particle_frame({0x0222EC, NEAR, STEP_OUT, FAR, CC_GE, 6, 0x000E, rom::PARTICLE_OUT_FRAMES});  // 0222EC-02234D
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

// Approaches from near the vanishing point out to its own position.
VXM_ROUTINE(0x022480, actor_depth_particle_in) {
  particle_frame({0x022480, FAR_START, STEP_IN, NEAR, CC_LT, 7, 0x0006, rom::PARTICLE_IN_FRAMES});  // 022480-0224E1
}
