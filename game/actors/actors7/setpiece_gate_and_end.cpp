// The contest's gate (holds the player back, then rises out of the way) and
// impact mark (follows the player for 12 frames after a strike), and the set
// piece's end: the rival is thrown off, the screen turns white, the cast is
// removed, the player moves on and the set piece frees its slot.
#include "game/actors/actors7/setpiece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint16_t GATE_CLEARANCE = 16;
constexpr uint16_t GATE_CAMERA_LEFT = 0x1010;
constexpr uint16_t GATE_PLAYER_LEFT = 0x1000;
constexpr uint16_t GATE_RISE_STEP = 4;

constexpr uint16_t IMPACT_TYPE = 216;
constexpr uint16_t IMPACT_FRAMES = 12;
constexpr uint16_t IMPACT_LIFT = 16;
constexpr uint16_t IMPACT_AHEAD = 64;
constexpr uint32_t IMPACT_SPAWN = 0x02C2F4, IMPACT_FOLLOW = 0x02C34E;

constexpr uint16_t FALL_FRAMES = 80;
constexpr uint16_t PAUSE_FRAMES = 48;
constexpr uint32_t RIVAL_LAUNCH_X_VEL = 0xFFFE0000;  // -2.0
constexpr uint32_t RIVAL_LAUNCH_Y_VEL = 0xFFFB0000;  // -5.0
constexpr uint32_t RIVAL_GRAVITY = 0x4000;           // +0.25 per frame
constexpr uint16_t RIVAL_THROWN_FRAME = 386;
constexpr uint16_t WHITE = 0x0EEE;
constexpr uint16_t WHITE_COLOURS = 47;               // colours 16-63
constexpr uint16_t CAST_SLOTS = 36;                  // 37 listed slots
constexpr uint16_t PLAYER_AFTER_CONTEST = 36;

}  // namespace

// ---- The gate -----------------------------------------------------------------------------

VXM_ROUTINE(0x02BD1E, setpiece_gate_dispatch) {
  const uint32_t target = state_table_target(rom::SETPIECE_GATE_STATES);  // 02BD1E-02BD27
  TR_JMP_COMPUTED(target & 0xFFFFFF, tr_cyc_jmp(EA_PCD8X));              // 02BD28 jmp $02BD2C(pc,d0.w)
}

// The player stays at least 16 pixels past the gate and loses its speed
// when pushed.
VXM_ROUTINE(0x02BD6E, setpiece_gate_hold) {
  op_move_w(Fld(1, obj::x), Dn(0));                                // 02BD6E move.w 6(a1),d0
  op_addi_w(GATE_CLEARANCE, Dn(0));                                // 02BD72 addi.w #16,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                            // 02BD76 cmp.w ($C006).w,d0
  if (!br(CC_GT)) TR_RTS();                                        // 02BD7A bgt.s $02BD7E / 02BD7C rts
  op_move_w(Dn(0), AbsW(ram::player_x));                           // 02BD7E move.w d0,($C006).w
  op_clr_l(AbsW(ram::player_x_vel));                               // 02BD82 clr.l ($C00E).w
  TR_RTS();                                                        // 02BD86 rts
}

// Written on every frame of the rise, the last one too; the last frame only
// ends the rise.
VXM_ROUTINE(0x02BD88, setpiece_gate_rise) {
  op_move_w(Imm(GATE_CAMERA_LEFT), AbsW(ram::camera_limits));      // 02BD88 move.w #$1010,($B39C).w
  op_move_w(Imm(GATE_PLAYER_LEFT), AbsW(ram::player_limits));      // 02BD8E move.w #$1000,($C06E).w
  op_subq_w(1, Fld(1, obj::substate));                             // 02BD94 subq.w #1,4(a1)
  if (!br(CC_EQ)) {                                                // 02BD98 beq.s $02BDA0
    op_subq_w(GATE_RISE_STEP, Fld(1, obj::y));                     // 02BD9A subq.w #4,10(a1)
    TR_BRA(at::setpiece_gate_idle);                                // 02BD9E bra.s setpiece_gate_idle
  }
  op_bclr(Imm(1), Fld(1, obj::flags));                             // 02BDA0 bclr #1,39(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 02BDA6 addq.w #1,2(a1)
  TR_TAIL(at::setpiece_gate_idle, 0);                              // falls into setpiece_gate_idle
}

VXM_ROUTINE(0x02BDAA, setpiece_gate_idle) {
  TR_RTS();                                                        // 02BDAA rts
}

// ---- The impact mark ------------------------------------------------------------------------

namespace {

// D5/D6 = the striker's position. Always builds the mark in its own slot,
// whoever runs it, so a new strike restarts the count.
void impact_spawn() {
  op_lea(AbsW(setpiece::impact_slot), 2);                          // 02C2F4 lea ($D280).w,a2
  TR_JSR_L(0x02C2F8, at::obj_clear_slot_a2);                       // 02C2F8 jsr obj_clear_slot_a2
  op_move_w(Imm(IMPACT_TYPE), Ind(2));                             // 02C2FE move.w #216,(a2)
  op_subi_w(IMPACT_LIFT, Dn(6));                                   // 02C302 subi.w #16,d6
  op_move_w(Dn(5), Fld(2, obj::x));                                // 02C306 move.w d5,6(a2)
  op_move_w(Dn(6), Fld(2, obj::y));                                // 02C30A move.w d6,10(a2)
  op_move_w(Imm(IMPACT_FRAMES), Fld(2, obj::substate));            // 02C30E move.w #12,4(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                     // 02C314 move.b #$FF,24(a2)
  op_move_l(Imm(rom::SETPIECE_IMPACT_ANIM), Fld(2, obj::anim_script));  // 02C31A move.l #$0002C372,34(a2)
  op_addq_w(1, Fld(2, obj::state));                                // 02C322 addq.w #1,2(a2)
  TR_RTS();                                                        // 02C326 rts
}

// While it lives the mark keeps the wrapping parts from following the
// player's side.
void impact_follow() {
  op_move_w(AbsW(ram::player_x), Dn(0));                           // 02C34E move.w ($C006).w,d0
  op_addi_w(IMPACT_AHEAD, Dn(0));                                  // 02C352 addi.w #64,d0
  op_move_w(Dn(0), Fld(1, obj::x));                                // 02C356 move.w d0,6(a1)
  op_subq_w(1, Fld(1, obj::substate));                             // 02C35A subq.w #1,4(a1)
  op_tst_w(Fld(1, obj::substate));                                 // 02C35E tst.w 4(a1)
  if (!br(CC_NE))                                                  // 02C362 bne.s $02C36A
    TR_JSR_L(0x02C364, at::obj_clear_slot_a1);                     // 02C364 jsr obj_clear_slot_a1
  op_clr_w(AbsL(ram::setpiece_same_way_shift));                    // 02C36A clr.w $FF2838
  TR_RTS();                                                        // 02C370 rts
}

}  // namespace

VXM_ROUTINE(0x02C2BE, actor_state_dispatch_2c2be) {
  const uint32_t target = state_table_target(rom::STATE_TABLE_2C2CC);  // 02C2BE-02C2C7
  TR_JMP_COMPUTED(target & 0xFFFFFF, tr_cyc_jmp(EA_PCD8X));           // 02C2C8 jmp $02C2CC(pc,d0.w)
}

VXM_ROUTINE(0x02C2D0, setpiece_impact_dispatch) {
  op_move_w(Fld(1, obj::state), Dn(0));                            // 02C2D0 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                          // 02C2D4 add.w d0,d0
  switch (table_jump(rom::SETPIECE_IMPACT_STATES, {IMPACT_SPAWN, IMPACT_FOLLOW})) {  // 02C2D6-02C2DD
    case IMPACT_SPAWN: return impact_spawn();
    case IMPACT_FOLLOW: return impact_follow();
    default: return;
  }
}

// ---- The end sequence ---------------------------------------------------------------------

// D0.w = last index, A3 = list of slot addresses.
VXM_ROUTINE(0x02C1E6, setpiece_clear_listed_slots) {
  do {
    op_move_w(Dn(0), Dn(1));                                       // 02C1E6 move.w d0,d1
    op_lsl_w(2, 1);                                                // 02C1E8 lsl.w #2,d1
    op_movea_l(Idx(3, tr_ext(1, false, 0)), 2);                    // 02C1EA movea.l 0(a3,d1.w),a2
    TR_JSR_L(0x02C1EE, at::obj_clear_slot_a2);                     // 02C1EE jsr obj_clear_slot_a2
  } while (op_dbf(0));                                             // 02C1F4 dbf d0,$02C1E6
  TR_RTS();                                                        // 02C1F8 rts
}

// The rival is thrown up and to the left.
VXM_ROUTINE(0x02C194, setpiece_end_launch_rival) {
  op_move_w(Imm(4), Dn(0));                                        // 02C194 move.w #4,d0
  op_lea(AbsL(rom::SETPIECE_LAUNCH_CLEAR_A), 3);                   // 02C198 lea $02BB2C,a3
  TR_BSR_S(0x02C19E, at::setpiece_clear_listed_slots);             // 02C19E bsr.s setpiece_clear_listed_slots
  op_move_w(Imm(14), Dn(0));                                       // 02C1A0 move.w #14,d0
  op_lea(AbsL(rom::SETPIECE_LAUNCH_CLEAR_B), 3);                   // 02C1A4 lea $02BA8C,a3
  TR_BSR_S(0x02C1AA, at::setpiece_clear_listed_slots);             // 02C1AA bsr.s setpiece_clear_listed_slots
  op_addq_w(1, Fld(1, obj::state));                                // 02C1AC addq.w #1,2(a1)
  op_move_w(Imm(FALL_FRAMES), Fld(1, obj::substate));              // 02C1B0 move.w #80,4(a1)
  op_lea(AbsW(ram::set_piece_slot_4), 2);                          // 02C1B6 lea ($C200).w,a2
  TR_JSR_L(0x02C1BA, at::actor_spawn_three_from_tables);           // 02C1BA jsr actor_spawn_three_from_tables
  op_lea(AbsW(setpiece::rival), 2);                                // 02C1C0 lea ($CF00).w,a2
  op_bset(Imm(0), Fld(2, obj::flags));                             // 02C1C4 bset #0,39(a2)
  op_move_l(Imm(RIVAL_LAUNCH_X_VEL), Fld(2, obj::x_vel));          // 02C1CA move.l #$FFFE0000,14(a2)
  op_move_l(Imm(RIVAL_LAUNCH_Y_VEL), Fld(2, obj::y_vel));          // 02C1D2 move.l #$FFFB0000,18(a2)
  op_move_w(Imm(RIVAL_THROWN_FRAME), Fld(2, obj::frame));          // 02C1DA move.w #386,22(a2)
  op_clr_b(Fld(2, obj::facing));                                   // 02C1E0 clr.b 26(a2)
  TR_RTS();                                                        // 02C1E4 rts
}

// 80 frames of the rival's fall; the last one removes the wrapping parts and
// builds the three objects again.
VXM_ROUTINE(0x02C1FA, setpiece_end_rival_fall) {
  op_lea(AbsW(setpiece::rival), 2);                                // 02C1FA lea ($CF00).w,a2
  op_addi_l(RIVAL_GRAVITY, Fld(2, obj::y_vel));                    // 02C1FE addi.l #$4000,18(a2)
  op_subq_w(1, Fld(1, obj::substate));                             // 02C206 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                         // 02C20A bne.s $02C230
  op_move_w(Imm(3), Dn(0));                                        // 02C20C move.w #3,d0
  op_lea(AbsL(rom::SETPIECE_WRAP_PART_SLOTS), 3);                       // 02C210 lea $02C15E,a3
  TR_BSR_S(0x02C216, at::setpiece_clear_listed_slots);             // 02C216 bsr.s setpiece_clear_listed_slots
  op_lea(AbsW(ram::set_piece_slot_4), 2);                          // 02C218 lea ($C200).w,a2
  TR_JSR_L(0x02C21C, at::actor_spawn_three_from_tables);           // 02C21C jsr actor_spawn_three_from_tables
  op_addq_w(1, Fld(1, obj::state));                                // 02C222 addq.w #1,2(a1)
  op_lea(AbsW(setpiece::rival), 2);                                // 02C226 lea ($CF00).w,a2
  op_bset(Imm(1), Fld(2, obj::flags));                             // 02C22A bset #1,39(a2)
  TR_RTS();                                                        // 02C230 rts
}

// Colour 0 and colours 16-63 of the target palette turn white; colours 1-15
// stay. A busy palette script record leaves the script unstarted.
VXM_ROUTINE(0x02C232, setpiece_end_whiteout) {
  op_move_w(Imm(WHITE), AbsL(ram::palette_target));                // 02C232 move.w #$0EEE,$FFF2C0
  op_lea(AbsL(ram::palette_target + 32), 2);                       // 02C23A lea $FFF2E0,a2
  op_move_w(Imm(WHITE_COLOURS), Dn(0));                            // 02C240 move.w #47,d0
  do {
    op_move_w(Imm(WHITE), PostInc(2));                             // 02C244 move.w #$0EEE,(a2)+
  } while (op_dbf(0));                                             // 02C248 dbf d0,$02C244
  op_move_l(An(1), PreDec(7));                                     // 02C24C move.l a1,-(a7)
  op_lea(AbsL(rom::SETPIECE_WHITEOUT_SCRIPT), 1);                  // 02C24E lea $0002C26A,a1
  TR_JSR_L(0x02C254, at::pal_start_script);                        // 02C254 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                       // 02C25A movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                                // 02C25C addq.w #1,2(a1)
  op_move_w(Imm(PAUSE_FRAMES), Fld(1, obj::substate));             // 02C260 move.w #48,4(a1)
  TR_RTS();                                                        // 02C266 rts
}

// After the pause: the cast goes, the player moves on, the points are
// awarded and the set piece frees its own slot.
VXM_ROUTINE(0x02C27E, setpiece_end_finish) {
  op_subq_w(1, Fld(1, obj::substate));                             // 02C27E subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                         // 02C282 bne.s $02C2BC
  op_move_w(Imm(CAST_SLOTS), Dn(0));                               // 02C284 move.w #36,d0
  op_lea(AbsL(rom::STEPGROUP_A_MEMBERS), 3);                       // 02C288 lea $02BA00,a3
  do {
    op_move_w(Dn(0), Dn(1));                                       // 02C28E move.w d0,d1
    op_lsl_w(2, 1);                                                // 02C290 lsl.w #2,d1
    op_movea_l(Idx(3, tr_ext(1, false, 0)), 2);                    // 02C292 movea.l 0(a3,d1.w),a2
    TR_JSR_L(0x02C296, at::obj_clear_slot_a2);                     // 02C296 jsr obj_clear_slot_a2
  } while (op_dbf(0));                                             // 02C29C dbf d0,$02C28E
  op_move_b(Imm(0xFF), AbsW(ram::player_priority));                // 02C2A0 move.b #$FF,($C018).w
  op_move_w(Imm(PLAYER_AFTER_CONTEST), AbsW(ram::player_state));   // 02C2A6 move.w #36,($C002).w
  op_clr_w(AbsW(ram::player_special_flag));                        // 02C2AC clr.w ($B180).w
  TR_JSR_L(0x02C2B0, at::hud_award_points_for_object);             // 02C2B0 jsr hud_award_points_for_object
  TR_JMP_L(at::obj_clear_slot_a1);                                 // 02C2B6 jmp obj_clear_slot_a1
}
