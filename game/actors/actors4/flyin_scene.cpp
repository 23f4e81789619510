// The fly-in scene's three parts: the resting figure stands until the flyer
// passes it, then sinks out of view; the flyer waits, launches from the
// lower left rising to the right, brakes to a slow cruise while trailing
// exhaust, and cues the others at fixed x positions; the stage ender ends
// the stage when the flyer cues it.
#include "game/actors/actors4/scene_parts.h"

namespace {

using scene::cue_of;

constexpr uint32_t SINK_THRUST = 0x80;
constexpr uint32_t SINK_LIMIT = 0x4000;  // 0.25 pixel per frame
constexpr uint16_t SND_FLYER = 0x006B;
constexpr uint16_t SND_FLYER_PASS = 0x06AE;

constexpr uint32_t LAUNCH_X_VEL = 0x20000;                       // 2.0
constexpr uint32_t LAUNCH_Y_VEL = static_cast<uint32_t>(-0x20000);  // -2.0
constexpr uint32_t BRAKE = 0x300;
constexpr uint32_t CRUISE = 0x2000;  // 0.125
constexpr uint32_t RISE_DECAY = 0x580;

constexpr uint16_t EXHAUST_TYPE = 374;
constexpr uint32_t EXHAUST_X_VEL = static_cast<uint32_t>(-0x1000);

}  // namespace

// ---- The resting figure ----------------------------------------------------------------

VXM_ROUTINE(0x021822, actor_flyin_a_init) {
  SCENE_SET_ANIM(0x021822, rom::FLYIN_A_REST_ANIMATION);               // 021822 move.l #$021974,d0 / 021828 bsr.w actor_set_anim_script
  op_move_w(Imm(160), Fld(1, obj::x));                                 // 02182C move.w #160,6(a1)
  op_move_w(Imm(192), Fld(1, obj::y));                                 // 021832 move.w #192,10(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 021838 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x02183C, actor_flyin_a_wait) {
  if (scene_cue_missing()) TR_RTS();                                   // 02183C tst.w 82(a1) / 021840 beq.s $021856
  SCENE_SET_ANIM(0x021842, rom::FLYIN_A_CUED_ANIMATION);               // 021842 move.l #$021978,d0 / 021848 bsr.w actor_set_anim_script
  op_move_w(Imm(128), Fld(1, obj::timer));                             // 02184C move.w #128,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 021852 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021858, actor_flyin_a_delay) {
  if (scene_timer_running()) TR_RTS();                                 // 021858 subq.w #1,80(a1) / 02185C bpl.s $021872
  op_move_l(Imm(SINK_THRUST), Fld(1, obj::thrust_y));                  // 02185E move.l #$80,100(a1)
  op_move_l(Imm(SINK_LIMIT), Fld(1, obj::thrust_limit_y));             // 021866 move.l #$4000,104(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 02186E bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021874, actor_flyin_a_sink) {
  TR_BSR_W(0x021874, at::actor_apply_acceleration_y);                  // 021874 bsr.w actor_apply_acceleration_y
  op_cmpi_w(256, Fld(1, obj::y));                                      // 021878 cmpi.w #256,10(a1)
  if (br(CC_LT)) TR_RTS();                                             // 02187E blt.s $021888
  op_clr_l(Fld(1, obj::y_vel));                                        // 021880 clr.l 18(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 021884 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x02188A, actor_flyin_a_idle) {
  TR_RTS();                                                            // 02188A rts
}

// ---- The flyer ------------------------------------------------------------------------

VXM_ROUTINE(0x02188C, actor_flyin_b_init) {
  op_move_w(Imm(SND_FLYER), Dn(7));                                    // 02188C move.w #$006B,d7
  TR_JSR_L(0x021890, at::snd_request);                                 // 021890 jsr snd_request
  op_move_w(Imm(128), Fld(1, obj::timer));                             // 021896 move.w #128,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 02189C bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0218A0, actor_flyin_b_launch) {
  if (scene_timer_running()) TR_RTS();                                 // 0218A0 subq.w #1,80(a1) / 0218A4 bpl.s $0218D2
  op_move_l(Imm(rom::FLYER_ANIM_SEQUENCE), Fld(1, obj::anim_sequence));  // 0218A6 move.l #$021986,96(a1)
  op_clr_w(Fld(1, obj::anim_sequence_timer));                          // 0218AE clr.w 92(a1)
  op_move_w(Imm(0), Fld(1, obj::x));                                   // 0218B2 move.w #0,6(a1)
  op_move_w(Imm(144), Fld(1, obj::y));                                 // 0218B8 move.w #144,10(a1)
  op_move_l(Imm(LAUNCH_X_VEL), Fld(1, obj::x_vel));                    // 0218BE move.l #$20000,14(a1)
  op_move_l(Imm(LAUNCH_Y_VEL), Fld(1, obj::y_vel));                    // 0218C6 move.l #-$20000,18(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 0218CE bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0218D4, actor_flyin_b_flight) {
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                // 0218D4 move.l 14(a1),d0
  op_subi_l(BRAKE, Dn(0));                                             // 0218D8 subi.l #$300,d0
  op_cmpi_l(CRUISE, Dn(0));                                            // 0218DE cmpi.l #$2000,d0
  if (!br(CC_GE)) op_move_l(Imm(CRUISE), Dn(0));                       // 0218E4 bge.s $0218EC / 0218E6 move.l #$2000,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                // 0218EC move.l d0,14(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                // 0218F0 move.l 18(a1),d0
  op_addi_l(RISE_DECAY, Dn(0));                                        // 0218F4 addi.l #$580,d0
  if (!br(CC_MI)) op_moveq(0, 0);                                      // 0218FA bmi.s $0218FE / 0218FC moveq #0,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                                // 0218FE move.l d0,18(a1)
  op_move_w(Fld(1, obj::substate), Dn(0));                             // 021902 move.w 4(a1),d0
  if (br(CC_EQ)) {                                                     // 021906 beq.s $021912
    TR_BSR_W(0x021912, at::actor_flyin_b_debris);                      // 021912 bsr.w actor_flyin_b_debris
    op_cmpi_w(136, Fld(1, obj::x));                                    // 021916 cmpi.w #136,6(a1)
    if (br(CC_LT)) TR_RTS();                                           // 02191C blt.s $021928
    op_move_w(Imm(1), AbsW(cue_of(scene::FLYIN_A)));                   // 02191E move.w #1,($FFC1D2).w
    op_addq_w(1, Fld(1, obj::substate));                               // 021924 addq.w #1,4(a1)
    TR_RTS();                                                          // 021928 rts
  }
  op_subq_w(1, Dn(0));                                                 // 021908 subq.w #1,d0
  if (br(CC_EQ)) {                                                     // 02190A beq.s $02192A
    op_cmpi_w(192, Fld(1, obj::x));                                    // 02192A cmpi.w #192,6(a1)
    if (br(CC_LT)) TR_RTS();                                           // 021930 blt.s $021940
    op_move_w(Imm(SND_FLYER_PASS), Dn(7));                             // 021932 move.w #$06AE,d7
    TR_JSR_L(0x021936, at::snd_request);                               // 021936 jsr snd_request
    op_addq_w(1, Fld(1, obj::substate));                               // 02193C addq.w #1,4(a1)
    TR_RTS();                                                          // 021940 rts
  }
  op_subq_w(1, Dn(0));                                                 // 02190C subq.w #1,d0
  if (!br(CC_EQ)) TR_RTS();                                            // 02190E beq.s $021942 / 021910 rts
  op_cmpi_w(250, Fld(1, obj::x));                                      // 021942 cmpi.w #250,6(a1)
  if (br(CC_LT)) TR_RTS();                                             // 021948 blt.s $021954
  op_move_w(Imm(1), AbsW(cue_of(scene::FLYIN_C)));                     // 02194A move.w #1,($FFC2D2).w
  op_addq_w(1, Fld(1, obj::substate));                                 // 021950 addq.w #1,4(a1)
  TR_RTS();                                                            // 021954 rts
}

VXM_ROUTINE(0x021A1E, actor_flyin_b_debris) {
  op_moveq(3, 0);                                                      // 021A1E moveq #3,d0
  op_moveq(-32, 2);                                                    // 021A20 moveq #-32,d2
  op_moveq(24, 3);                                                     // 021A22 moveq #24,d3
  op_move_l(Imm(EXHAUST_X_VEL), Dn(4));                                // 021A24 move.l #-$1000,d4
  op_moveq(0, 5);                                                      // 021A2A moveq #0,d5
  op_moveq(1, 6);                                                      // 021A2C moveq #1,d6
  op_moveq(1, 7);                                                      // 021A2E moveq #1,d7
  op_movea_l(Imm(EXHAUST_TYPE), 3);                                    // 021A30 movea.l #374,a3
  TR_JMP_L(at::obj_spawn_debris);                                      // 021A36 jmp obj_spawn_debris
}

// ---- The stage ender ---------------------------------------------------------------------

VXM_ROUTINE(0x021956, actor_flyin_c_start) {
  TR_BRA(at::actor_next_state_clear82);                                // 021956 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x02195A, actor_flyin_c_end_stage) {
  if (scene_cue_missing()) TR_RTS();                                   // 02195A tst.w 82(a1) / 02195E beq.s $021970
  TR_JSR_L(0x021960, at::stage_advance);                               // 021960 jsr stage_advance
  op_move_w(Imm(1), AbsW(ram::stage_end_status));                      // 021966 move.w #1,($FFB02C).w
  TR_BRA(at::actor_next_state_clear82);                                // 02196C bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021972, actor_flyin_c_idle) {
  TR_RTS();                                                            // 021972 rts
}
