// The set piece's two orbiting side parts. Each holds a place above its side
// of the anchor until the anchor's state passes 6, then glides to an orbit
// point and attacks from it: the left one circles three times, chasing the
// player between circles and charging after the third, then sprays debris;
// the right one circles slowly and chases a low player while the left part's
// slot is in use, and once that slot is free circles fast and lunges. When
// destroyed each cuts the core's hit count and explodes link by link through
// the chain explosion step.
#include "actors11_common.h"

namespace {

constexpr uint16_t LEFT_PART_TYPE = 286;
constexpr uint16_t RIGHT_PART_TYPE = 336;
constexpr uint32_t ANCHOR_STATE = ram::set_piece_slot_4 + obj::state;
constexpr uint32_t ANCHOR_X = ram::set_piece_slot_4 + obj::x;
constexpr uint32_t ANCHOR_Y = ram::set_piece_slot_4 + obj::y;
// The left side part lives in this slot while the set piece runs.
constexpr uint32_t LEFT_PART_SLOT = ram::thrower_slot;

// Left part's state routines.
constexpr uint32_t L_HOLD = 0x03DBA0;
constexpr uint32_t L_GLIDE_IN = 0x03DBF4;
constexpr uint32_t L_START_CIRCLE = 0x03DC20;
constexpr uint32_t L_CIRCLE = 0x03DC30;
constexpr uint32_t L_CHASE = 0x03DC84;
constexpr uint32_t L_GLIDE_BACK = 0x03DCDC;
constexpr uint32_t L_PAUSE = 0x03DCF6;
constexpr uint32_t L_AIM = 0x03DD02;
constexpr uint32_t L_CHARGE = 0x03DD2A;
constexpr uint32_t L_SPRAY = 0x03DD6E;
constexpr uint32_t L_RETURN = 0x03DDF6;
constexpr uint32_t L_SETUP = 0x03DB5A;

// Right part's state routines.
constexpr uint32_t R_SETUP = 0x03DF2A;
constexpr uint32_t R_HOLD = 0x03DF74;
constexpr uint32_t R_ARRIVE = 0x03DFAA;
constexpr uint32_t R_SLOW_CIRCLE = 0x03DFBE;
constexpr uint32_t R_CHASE = 0x03DFFA;
constexpr uint32_t R_BACK_ON_ORBIT = 0x03E038;
constexpr uint32_t R_FAST_CIRCLE = 0x03E04E;
constexpr uint32_t R_PAUSE = 0x03E084;
constexpr uint32_t R_LUNGE = 0x03E09C;
constexpr uint32_t R_GLIDE_BACK = 0x03E0BA;
constexpr uint32_t R_EXPLODE = 0x03E106;

// x_vel = (D6 - x) >> n, y_vel = (D7 - y) >> n: a glide toward the orbit
// point just computed. 20 bytes from `pc`.
inline void glide_toward_d6_d7(uint32_t n) {
  op_sub_l(Fld(1, obj::x), Dn(6));   // +00 sub.l 6(a1),d6
  op_asr_l(n, 6);                    // +04 asr.l #n,d6
  op_move_l(Dn(6), Fld(1, obj::x_vel));  // +06 move.l d6,14(a1)
  op_sub_l(Fld(1, obj::y), Dn(7));   // +0A sub.l 10(a1),d7
  op_asr_l(n, 7);                    // +0E asr.l #n,d7
  op_move_l(Dn(7), Fld(1, obj::y_vel));  // +10 move.l d7,18(a1)
}

// The wave byte in D7.b as a signed 16.16 whole value in D7.
inline void wave_byte_to_fixed() {
  op_ext_w(7);      // +0 ext.w d7
  op_swap(7);       // +2 swap d7
  op_clr_w(Dn(7));  // +4 clr.w d7
}

}  // namespace

VXM_ROUTINE(0x03DB2A, actor_orbit_part_left) {
  op_tst_w(Fld(1, obj::hp));                                      // 03DB2A tst.w 64(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03DB2E bmi.w $03DE22
  {
    op_move_w(Fld(1, obj::state), Dn(0));                         // 03DB32 move.w 2(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03DB36 add.w d0,d0
    const uint32_t state = table_jump(rom::SIDE_PART_LEFT_STATE_TABLE,  // 03DB38 move.w $03DB40(pc,d0.w),d0
                                      {L_SETUP, L_HOLD, L_GLIDE_IN, L_START_CIRCLE, L_CIRCLE, L_CHASE,  // 03DB3C jmp $03DB40(pc,d0.w)
                                       L_GLIDE_BACK, L_PAUSE, L_AIM, L_CHARGE, L_SPRAY, L_RETURN});
    switch (state) {
      case 0: return;
      case L_HOLD: goto hold;
      case L_GLIDE_IN: goto glide_in;
      case L_START_CIRCLE: goto start_circle;
      case L_CIRCLE: goto circle;
      case L_CHASE: goto chase;
      case L_GLIDE_BACK: goto glide_back;
      case L_PAUSE: goto pause;
      case L_AIM: goto aim;
      case L_CHARGE: goto charge;
      case L_SPRAY: goto spray;
      case L_RETURN: goto return_to_orbit;
      default: break;
    }
  }

  // Set-up: 104 px left of and 88 px above the anchor.
  TR_JSR_L(0x03DB5A, at::obj_delete);                             // 03DB5A jsr obj_delete
  op_move_w(Imm(LEFT_PART_TYPE), Ind(1));                         // 03DB60 move.w #286,(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_CIRCLE), Fld(1, obj::anim_script));  // 03DB64 move.l #$03E87C,34(a1)
  op_move_w(Imm(0x00D1), Fld(1, obj::events));                    // 03DB6C move.w #$00D1,38(a1)
  op_move_l(Imm(0x000C0008), Fld(1, obj::box_w));                 // 03DB72 move.l #$000C0008,54(a1)
  op_move_w(Imm(256), Fld(1, obj::hp));                           // 03DB7A move.w #256,64(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                // 03DB80 move.w #12,68(a1)
  op_move_w(Imm(128), Fld(1, side_part::phase));                  // 03DB86 move.w #128,100(a1)
  op_move_l(Imm(0x00680000), Fld(1, side_part::place_dx));        // 03DB8C move.l #$00680000,92(a1)
  op_move_l(Imm(0x00580000), Fld(1, side_part::place_dy));        // 03DB94 move.l #$00580000,96(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DB9C addq.w #1,2(a1)

hold:
  op_move_l(AbsW(ANCHOR_X), Dn(0));                               // 03DBA0 move.l ($FFC206).w,d0
  op_sub_l(Fld(1, side_part::place_dx), Dn(0));                   // 03DBA4 sub.l 92(a1),d0
  op_move_l(Dn(0), Fld(1, obj::x));                               // 03DBA8 move.l d0,6(a1)
  op_move_l(AbsW(ANCHOR_Y), Dn(0));                               // 03DBAC move.l ($FFC20A).w,d0
  op_sub_l(Fld(1, side_part::place_dy), Dn(0));                   // 03DBB0 sub.l 96(a1),d0
  op_move_l(Dn(0), Fld(1, obj::y));                               // 03DBB4 move.l d0,10(a1)
  op_cmpi_w(6, AbsW(ANCHOR_STATE));                               // 03DBB8 cmpi.w #6,($FFC202).w
  if (br(CC_LE)) TR_RTS();                                        // 03DBBE ble.s $03DBF2 (rts)
  op_move_l(Imm(0x00380000), Fld(1, side_part::place_dx));        // 03DBC0 move.l #$00380000,92(a1)
  op_move_l(Imm(0x00900000), Fld(1, side_part::place_dy));        // 03DBC8 move.l #$00900000,96(a1)
  TR_BSR_W(0x03DBD0, at::actor_orbit_point_left);                 // 03DBD0 bsr.w actor_orbit_point_left
  glide_toward_d6_d7(6);                                          // 03DBD4-03DBE4 x_vel, y_vel = a 64th of the way
  op_move_w(Imm(62), Fld(1, obj::timer));                         // 03DBE8 move.w #62,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DBEE addq.w #1,2(a1)
  TR_RTS();                                                       // 03DBF2 rts

glide_in:
  op_subq_w(1, Fld(1, obj::timer));                               // 03DBF4 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DBF8 bpl.s $03DC10 (rts)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03DBFA clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03DBFE clr.l 18(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03DC02 clr.w 4(a1)
  op_move_w(Imm(2), Fld(1, side_part::circles_left));             // 03DC06 move.w #2,82(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DC0C addq.w #1,2(a1)
  TR_RTS();                                                       // 03DC10 rts
  // 03DC12-03DC1F: circle times, chase times, chase shifts (ROM words)

start_circle:
  op_move_w(Fld(1, obj::substate), Dn(0));                        // 03DC20 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03DC24 add.w d0,d0
  op_move_w(PcTable(rom::SIDE_PART_CIRCLE_TIMES, 0), Fld(1, obj::timer));  // 03DC26 move.w $03DC12(pc,d0.w),80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DC2C addq.w #1,2(a1)

circle:
  op_addq_w(1, Fld(1, side_part::phase));                         // 03DC30 addq.w #1,100(a1)
  TR_BSR_W(0x03DC34, at::actor_orbit_point_left);                 // 03DC34 bsr.w actor_orbit_point_left
  op_move_l(Dn(6), Fld(1, obj::x));                               // 03DC38 move.l d6,6(a1)
  op_move_l(Dn(7), Fld(1, obj::y));                               // 03DC3C move.l d7,10(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03DC40 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DC44 bpl.s $03DC5C (rts)
  op_subq_w(1, Fld(1, side_part::circles_left));                  // 03DC46 subq.w #1,82(a1)
  if (!br(CC_MI)) {                                               // 03DC4A bmi.s $03DC5E
    op_move_w(Fld(1, obj::substate), Dn(0));                      // 03DC4C move.w 4(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03DC50 add.w d0,d0
    op_move_w(PcTable(rom::SIDE_PART_CHASE_TIMES, 0), Fld(1, obj::timer));  // 03DC52 move.w $03DC18(pc,d0.w),80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 03DC58 addq.w #1,2(a1)
    TR_RTS();                                                     // 03DC5C rts
  }
  // The third circle is done: wind up for the charge.
  op_clr_l(Fld(1, obj::x_vel));                                   // 03DC5E clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03DC62 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03DC66 clr.w 30(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_WINDUP), Fld(1, obj::anim_script));  // 03DC6A move.l #$03E88E,34(a1)
  op_move_w(Imm(20), Fld(1, obj::timer));                         // 03DC72 move.w #20,80(a1)
  op_move_w(Imm(7), Fld(1, obj::state));                          // 03DC78 move.w #7,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03DC7E clr.w 4(a1)
  TR_RTS();                                                       // 03DC82 rts

chase:
  op_move_w(Fld(1, obj::substate), Dn(0));                        // 03DC84 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03DC88 add.w d0,d0
  op_move_w(PcTable(rom::SIDE_PART_CHASE_SHIFTS, 0), Dn(1));      // 03DC8A move.w $03DC1C(pc,d0.w),d1
  op_move_l(AbsW(ram::player_x), Dn(0));                          // 03DC8E move.l ($FFC006).w,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                // 03DC92 sub.l 6(a1),d0
  op_add_l(Fld(1, obj::x_vel), Dn(0));                            // 03DC96 add.l 14(a1),d0
  op_asr_l_r(1, 0);                                               // 03DC9A asr.l d1,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 03DC9C move.l d0,14(a1)
  op_move_l(AbsW(ram::player_y), Dn(0));                          // 03DCA0 move.l ($FFC00A).w,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                // 03DCA4 sub.l 10(a1),d0
  op_add_l(Fld(1, obj::y_vel), Dn(0));                            // 03DCA8 add.l 18(a1),d0
  op_asr_l_r(1, 0);                                               // 03DCAC asr.l d1,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                           // 03DCAE move.l d0,18(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03DCB2 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DCB6 bpl.s $03DCDA (rts)
  TR_BSR_W(0x03DCB8, at::actor_orbit_point_left);                 // 03DCB8 bsr.w actor_orbit_point_left
  glide_toward_d6_d7(4);                                          // 03DCBC-03DCCC x_vel, y_vel = a 16th of the way
  op_move_w(Imm(15), Fld(1, obj::timer));                         // 03DCD0 move.w #15,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DCD6 addq.w #1,2(a1)
  TR_RTS();                                                       // 03DCDA rts

glide_back:
  op_subq_w(1, Fld(1, obj::timer));                               // 03DCDC subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DCE0 bpl.s $03DCF4 (rts)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03DCE2 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03DCE6 clr.l 18(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                          // 03DCEA move.w #3,2(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03DCF0 addq.w #1,4(a1)
  TR_RTS();                                                       // 03DCF4 rts

pause:
  op_subq_w(1, Fld(1, obj::timer));                               // 03DCF6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DCFA bpl.s $03DD00 (rts)
  op_addq_w(1, Fld(1, obj::state));                               // 03DCFC addq.w #1,2(a1)
  TR_RTS();                                                       // 03DD00 rts

aim:
  op_move_l(AbsW(ram::player_x), Dn(0));                          // 03DD02 move.l ($FFC006).w,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                // 03DD06 sub.l 6(a1),d0
  op_asr_l(4, 0);                                                 // 03DD0A asr.l #4,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 03DD0C move.l d0,14(a1)
  op_move_l(AbsW(ram::player_y), Dn(0));                          // 03DD10 move.l ($FFC00A).w,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                // 03DD14 sub.l 10(a1),d0
  op_asr_l(4, 0);                                                 // 03DD18 asr.l #4,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                           // 03DD1A move.l d0,18(a1)
  op_move_w(Imm(14), Fld(1, obj::timer));                         // 03DD1E move.w #14,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DD24 addq.w #1,2(a1)
  TR_RTS();                                                       // 03DD28 rts

charge:
  // A pending hit cuts the charge short.
  op_tst_w(Fld(1, obj::damage));                                  // 03DD2A tst.w 62(a1)
  if (!br(CC_PL))                                                 // 03DD2E bpl.s $03DD34
    op_clr_w(Fld(1, obj::timer));                                 // 03DD30 clr.w 80(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03DD34 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DD38 bpl.s $03DD6C (rts)
  op_move_w(Imm(0x0275), Dn(7));                                  // 03DD3A move.w #$0275,d7
  TR_JSR_L(0x03DD3E, at::snd_request);                            // 03DD3E jsr snd_request
  op_clr_l(Fld(1, obj::x_vel));                                   // 03DD44 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03DD48 clr.l 18(a1)
  op_clr_w(Fld(1, obj::timer));                                   // 03DD4C clr.w 80(a1)
  op_move_w(Imm(3), Fld(1, obj::timer));                          // 03DD50 move.w #3,80(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_SPRAY), Fld(1, obj::anim_script));  // 03DD56 move.l #$03E89A,34(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DD5E addq.w #1,2(a1)
  op_tst_w(Fld(1, obj::damage));                                  // 03DD62 tst.w 62(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DD66 bpl.s $03DD6C (rts)
  op_clr_w(Fld(1, obj::timer));                                   // 03DD68 clr.w 80(a1)
  TR_RTS();                                                       // 03DD6C rts

spray:
  // One debris effect per frame, 32 px right of the part, in a random
  // direction at a random speed.
  TR_JSR_L(0x03DD6E, at::obj_find_free_effect_slot_down);         // 03DD6E jsr obj_find_free_effect_slot_down
  if (!br(CC_CS)) {                                               // 03DD74 bcs.s $03DDB2
    op_move_l(An(2), PreDec(7));                                  // 03DD76 move.l a2,-(a7)
    op_move_w(AbsW(ram::random_value), Dn(4));                    // 03DD78 move.w ($FFB05E).w,d4
    op_move_w(Dn(4), Dn(5));                                      // 03DD7C move.w d4,d5
    op_andi_l(0x3F, Dn(4));                                       // 03DD7E andi.l #$3F,d4
    op_andi_l(0x70, Dn(5));                                       // 03DD84 andi.l #$70,d5
    TR_JSR_L(0x03DD8A, at::math_velocity_from_direction);         // 03DD8A jsr math_velocity_from_direction
    op_move_l(Dn(4), Dn(2));                                      // 03DD90 move.l d4,d2
    op_asl_l(3, 2);                                               // 03DD92 asl.l #3,d2
    op_move_l(Dn(5), Dn(3));                                      // 03DD94 move.l d5,d3
    op_asl_l(3, 3);                                               // 03DD96 asl.l #3,d3
    op_move_l(Fld(1, obj::x), Dn(0));                             // 03DD98 move.l 6(a1),d0
    op_addi_l(0x00200000, Dn(0));                                 // 03DD9C addi.l #$00200000,d0
    op_move_l(Fld(1, obj::y), Dn(1));                             // 03DDA2 move.l 10(a1),d1
    op_lea(PcRel(rom::SIDE_PART_DEBRIS_RECORD), 3);               // 03DDA6 lea $03DDE8(pc),a3
    op_movea_l(PostInc(7), 2);                                    // 03DDAA movea.l (a7)+,a2
    TR_JSR_L(0x03DDAC, at::obj_spawn_effect_from_record);         // 03DDAC jsr obj_spawn_effect_from_record
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03DDB2 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DDB6 bpl.s $03DDE6 (rts)
  TR_BSR_W(0x03DDB8, at::actor_orbit_point_left);                 // 03DDB8 bsr.w actor_orbit_point_left
  glide_toward_d6_d7(4);                                          // 03DDBC-03DDCC x_vel, y_vel = a 16th of the way
  op_clr_w(Fld(1, obj::anim_timer));                              // 03DDD0 clr.w 30(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_GLIDE), Fld(1, obj::anim_script));  // 03DDD4 move.l #$03E88A,34(a1)
  op_move_w(Imm(14), Fld(1, obj::timer));                         // 03DDDC move.w #14,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DDE2 addq.w #1,2(a1)
  TR_RTS();                                                       // 03DDE6 rts
  // 03DDE8-03DDF5: the debris effect record (ROM data)

return_to_orbit:
  op_subq_w(1, Fld(1, obj::timer));                               // 03DDF6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DDFA bpl.s $03DE20 (rts)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03DDFC clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03DE00 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03DE04 clr.w 30(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_CIRCLE), Fld(1, obj::anim_script));  // 03DE08 move.l #$03E87C,34(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03DE10 clr.w 4(a1)
  op_move_w(Imm(2), Fld(1, side_part::circles_left));             // 03DE14 move.w #2,82(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                          // 03DE1A move.w #3,2(a1)
  TR_RTS();                                                       // 03DE20 rts

destroyed:
  op_move_w(Imm(0x0022), Dn(7));                                  // 03DE22 move.w #$0022,d7
  TR_JSR_L(0x03DE26, at::snd_request);                            // 03DE26 jsr snd_request
  TR_JSR_L(0x03DE2C, at::hud_award_points_for_object);            // 03DE2C jsr hud_award_points_for_object
  op_clr_w(Fld(1, obj::events));                                  // 03DE32 clr.w 38(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03DE36 move.l #$7FFF7FFF,62(a1)
  op_move_w(Imm(12), Fld(1, obj::state));                         // 03DE3E move.w #12,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03DE44 clr.w 4(a1)
  op_move_w(Imm(15), Fld(1, side_part::circles_left));            // 03DE48 move.w #15,82(a1)
  op_asr_m(AbsW(ram::core_hit_count));                            // 03DE4E asr.w ($FFC3DC).w
  TR_TAIL(at::actor_chain_explode_step, 0);                       // falls into actor_chain_explode_step
}

// The point of the left orbit for the current phase: an ellipse 64 px wide
// and 32 px high (at full wave) around the place left of the anchor.
VXM_ROUTINE(0x03DE76, actor_orbit_point_left) {
  op_move_w(Fld(1, side_part::phase), Dn(2));                     // 03DE76 move.w 100(a1),d2
  op_move_w(Dn(2), Dn(7));                                        // 03DE7A move.w d2,d7
  TR_JSR_L(0x03DE7C, at::math_wave_cos);                          // 03DE7C jsr math_wave_cos
  wave_byte_to_fixed();                                           // 03DE82-03DE86 ext.w d7 / swap d7 / clr.w d7
  op_move_l(Dn(7), Dn(6));                                        // 03DE88 move.l d7,d6
  op_asr_l(2, 6);                                                 // 03DE8A asr.l #2,d6
  op_sub_l(Fld(1, side_part::place_dx), Dn(6));                   // 03DE8C sub.l 92(a1),d6
  op_move_w(Dn(2), Dn(7));                                        // 03DE90 move.w d2,d7
  TR_JSR_L(0x03DE92, at::math_wave);                              // 03DE92 jsr math_wave
  wave_byte_to_fixed();                                           // 03DE98-03DE9C ext.w d7 / swap d7 / clr.w d7
  op_asr_l(3, 7);                                                 // 03DE9E asr.l #3,d7
  op_sub_l(Fld(1, side_part::place_dy), Dn(7));                   // 03DEA0 sub.l 96(a1),d7
  op_add_l(AbsW(ANCHOR_X), Dn(6));                                // 03DEA4 add.l ($FFC206).w,d6
  op_add_l(AbsW(ANCHOR_Y), Dn(7));                                // 03DEA8 add.l ($FFC20A).w,d7
  TR_RTS();                                                       // 03DEAC rts
}

VXM_ROUTINE(0x03DEFE, actor_orbit_part_right) {
  op_tst_w(Fld(1, obj::hp));                                      // 03DEFE tst.w 64(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03DF02 bmi.w $03E0D6
  {
    op_move_w(Fld(1, obj::state), Dn(0));                         // 03DF06 move.w 2(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03DF0A add.w d0,d0
    const uint32_t state = table_jump(rom::SIDE_PART_RIGHT_STATE_TABLE,  // 03DF0C move.w $03DF14(pc,d0.w),d0
                                      {R_SETUP, R_HOLD, R_ARRIVE, R_SLOW_CIRCLE, R_CHASE, R_BACK_ON_ORBIT,  // 03DF10 jmp $03DF14(pc,d0.w)
                                       R_FAST_CIRCLE, R_PAUSE, R_LUNGE, R_GLIDE_BACK, R_EXPLODE});
    switch (state) {
      case 0: return;
      case R_HOLD: goto hold;
      case R_ARRIVE: goto arrive;
      case R_SLOW_CIRCLE: goto slow_circle;
      case R_CHASE: goto chase;
      case R_BACK_ON_ORBIT: goto back_on_orbit;
      case R_FAST_CIRCLE: goto fast_circle;
      case R_PAUSE: goto pause;
      case R_LUNGE: goto lunge;
      case R_GLIDE_BACK: goto glide_back;
      case R_EXPLODE: goto explode;
      default: break;
    }
  }

  // Set-up: 104 px right of and 88 px above the anchor, facing left.
  TR_JSR_L(0x03DF2A, at::obj_delete);                             // 03DF2A jsr obj_delete
  op_move_w(Imm(RIGHT_PART_TYPE), Ind(1));                        // 03DF30 move.w #336,(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_GLIDE), Fld(1, obj::anim_script));  // 03DF34 move.l #$03E88A,34(a1)
  op_move_w(Imm(0x00D1), Fld(1, obj::events));                    // 03DF3C move.w #$00D1,38(a1)
  op_move_l(Imm(0x00100010), Fld(1, obj::box_w));                 // 03DF42 move.l #$00100010,54(a1)
  op_move_w(Imm(256), Fld(1, obj::hp));                           // 03DF4A move.w #256,64(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                // 03DF50 move.w #12,68(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));                         // 03DF56 move.b #1,26(a1)
  op_clr_w(Fld(1, side_part::phase));                             // 03DF5C clr.w 100(a1)
  op_move_l(Imm(0x00680000), Fld(1, side_part::place_dx));        // 03DF60 move.l #$00680000,92(a1)
  op_move_l(Imm(0x00580000), Fld(1, side_part::place_dy));        // 03DF68 move.l #$00580000,96(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DF70 addq.w #1,2(a1)

hold:
  op_move_l(AbsW(ANCHOR_X), Dn(0));                               // 03DF74 move.l ($FFC206).w,d0
  op_add_l(Fld(1, side_part::place_dx), Dn(0));                   // 03DF78 add.l 92(a1),d0
  op_move_l(Dn(0), Fld(1, obj::x));                               // 03DF7C move.l d0,6(a1)
  op_move_l(AbsW(ANCHOR_Y), Dn(0));                               // 03DF80 move.l ($FFC20A).w,d0
  op_sub_l(Fld(1, side_part::place_dy), Dn(0));                   // 03DF84 sub.l 96(a1),d0
  op_move_l(Dn(0), Fld(1, obj::y));                               // 03DF88 move.l d0,10(a1)
  op_cmpi_w(6, AbsW(ANCHOR_STATE));                               // 03DF8C cmpi.w #6,($FFC202).w
  if (!br(CC_GT)) TR_RTS();                                       // 03DF92 bgt.s $03DF96 / 03DF94 rts
  op_move_l(Imm(0x00280000), Fld(1, side_part::place_dx));        // 03DF96 move.l #$00280000,92(a1)
  op_move_l(Imm(0x00700000), Fld(1, side_part::place_dy));        // 03DF9E move.l #$00700000,96(a1)
  bra();                                                          // 03DFA6 bra.w $03E008
  goto glide_to_orbit;

arrive:
  op_subq_w(1, Fld(1, obj::timer));                               // 03DFAA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DFAE bpl.s $03DFBC (rts)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03DFB0 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03DFB4 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DFB8 addq.w #1,2(a1)
  TR_RTS();                                                       // 03DFBC rts

slow_circle:
  // The left part gone: the hard cycle from now on.
  op_tst_w(AbsW(LEFT_PART_SLOT));                                 // 03DFBE tst.w ($FFC400).w
  if (!br(CC_NE)) {                                               // 03DFC2 bne.s $03DFD2
    op_move_w(Imm(90), Fld(1, obj::timer));                       // 03DFC4 move.w #90,80(a1)
    op_move_w(Imm(6), Fld(1, obj::state));                        // 03DFCA move.w #6,2(a1)
    TR_RTS();                                                     // 03DFD0 rts
  }
  op_subq_w(3, Fld(1, side_part::phase));                         // 03DFD2 subq.w #3,100(a1)
  TR_BSR_W(0x03DFD6, at::actor_orbit_point_right);                // 03DFD6 bsr.w actor_orbit_point_right
  op_move_l(Dn(6), Fld(1, obj::x));                               // 03DFDA move.l d6,6(a1)
  op_move_l(Dn(7), Fld(1, obj::y));                               // 03DFDE move.l d7,10(a1)
  TR_BSR_W(0x03DFE2, at::actor_test_player_far_above_anchor);     // 03DFE2 bsr.w actor_test_player_far_above_anchor
  if (br(CC_CS)) TR_RTS();                                        // 03DFE6 bcs.s $03DFF8 (rts)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03DFE8 clr.w 30(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_CIRCLE), Fld(1, obj::anim_script));  // 03DFEC move.l #$03E87C,34(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03DFF4 addq.w #1,2(a1)
  TR_RTS();                                                       // 03DFF8 rts

chase:
  op_moveq(4, 1);                                                 // 03DFFA moveq #4,d1
  TR_BSR_W(0x03DFFC, at::actor_home_on_player_smoothed);          // 03DFFC bsr.w actor_home_on_player_smoothed
  TR_BSR_W(0x03E000, at::actor_test_player_far_above_anchor);     // 03E000 bsr.w actor_test_player_far_above_anchor
  if (!br(CC_CS)) TR_RTS();                                       // 03E004 bcs.s $03E008 / 03E006 rts

glide_to_orbit:
  // Shared by the hold, the chase and the lunge: a 16th of the way to the
  // orbit point per frame for 16 frames.
  TR_BSR_W(0x03E008, at::actor_orbit_point_right);                // 03E008 bsr.w actor_orbit_point_right
  glide_toward_d6_d7(4);                                          // 03E00C-03E01C x_vel, y_vel = a 16th of the way
  op_move_w(Imm(15), Fld(1, obj::timer));                         // 03E020 move.w #15,80(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03E026 clr.w 30(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_GLIDE), Fld(1, obj::anim_script));  // 03E02A move.l #$03E88A,34(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03E032 addq.w #1,2(a1)
  TR_RTS();                                                       // 03E036 rts

back_on_orbit:
  op_subq_w(1, Fld(1, obj::timer));                               // 03E038 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03E03C bpl.s $03E04C (rts)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03E03E clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03E042 clr.l 18(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                          // 03E046 move.w #3,2(a1)
  TR_RTS();                                                       // 03E04C rts

fast_circle:
  op_subq_w(5, Fld(1, side_part::phase));                         // 03E04E subq.w #5,100(a1)
  TR_BSR_W(0x03E052, at::actor_orbit_point_right);                // 03E052 bsr.w actor_orbit_point_right
  op_move_l(Dn(6), Fld(1, obj::x));                               // 03E056 move.l d6,6(a1)
  op_move_l(Dn(7), Fld(1, obj::y));                               // 03E05A move.l d7,10(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03E05E subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03E062 bpl.s $03E082 (rts)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03E064 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03E068 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03E06C clr.w 30(a1)
  op_move_l(Imm(rom::SIDE_PART_ANIM_WINDUP), Fld(1, obj::anim_script));  // 03E070 move.l #$03E88E,34(a1)
  op_move_w(Imm(30), Fld(1, obj::timer));                         // 03E078 move.w #30,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03E07E addq.w #1,2(a1)
  TR_RTS();                                                       // 03E082 rts

pause:
  op_subq_w(1, Fld(1, obj::timer));                               // 03E084 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03E088 bpl.s $03E09A (rts)
  op_moveq(4, 1);                                                 // 03E08A moveq #4,d1
  TR_BSR_W(0x03E08C, at::actor_home_on_player_smoothed);          // 03E08C bsr.w actor_home_on_player_smoothed
  op_move_w(Imm(15), Fld(1, obj::timer));                         // 03E090 move.w #15,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03E096 addq.w #1,2(a1)
  TR_RTS();                                                       // 03E09A rts

lunge:
  op_subq_w(1, Fld(1, obj::timer));                               // 03E09C subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03E0A0 bpl.s $03E0B8 (rts)
  op_move_w(Imm(0x0275), Dn(7));                                  // 03E0A2 move.w #$0275,d7
  TR_JSR_L(0x03E0A6, at::snd_request);                            // 03E0A6 jsr snd_request
  op_clr_l(Fld(1, obj::x_vel));                                   // 03E0AC clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03E0B0 clr.l 18(a1)
  bra();                                                          // 03E0B4 bra.w $03E008
  goto glide_to_orbit;
  // 03E0B8 rts (the lunge's wait)

glide_back:
  op_subq_w(1, Fld(1, obj::timer));                               // 03E0BA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03E0BE bpl.s $03E0D4 (rts)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03E0C0 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03E0C4 clr.l 18(a1)
  op_move_w(Imm(6), Fld(1, obj::state));                          // 03E0C8 move.w #6,2(a1)
  op_move_w(Imm(90), Fld(1, obj::timer));                         // 03E0CE move.w #90,80(a1)
  TR_RTS();                                                       // 03E0D4 rts

destroyed:
  op_move_w(Imm(0x0022), Dn(7));                                  // 03E0D6 move.w #$0022,d7
  TR_JSR_L(0x03E0DA, at::snd_request);                            // 03E0DA jsr snd_request
  TR_JSR_L(0x03E0E0, at::hud_award_points_for_object);            // 03E0E0 jsr hud_award_points_for_object
  op_clr_w(Fld(1, obj::events));                                  // 03E0E6 clr.w 38(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03E0EA move.l #$7FFF7FFF,62(a1)
  op_move_w(Imm(10), Fld(1, obj::state));                         // 03E0F2 move.w #10,2(a1)
  op_move_w(Imm(12), Fld(1, side_part::circles_left));            // 03E0F8 move.w #12,82(a1)
  op_asr_m(AbsW(ram::core_hit_count));                            // 03E0FE asr.w ($FFC3DC).w
  op_asr_m(AbsW(ram::core_hit_count));                            // 03E102 asr.w ($FFC3DC).w

explode:
  TR_BRA(at::actor_chain_explode_step);                           // 03E106 bra.w actor_chain_explode_step
}

// The point of the right orbit for the current phase: an ellipse six times
// as wide as high around the place right of the anchor.
VXM_ROUTINE(0x03E10A, actor_orbit_point_right) {
  op_move_w(Fld(1, side_part::phase), Dn(2));                     // 03E10A move.w 100(a1),d2
  op_move_w(Dn(2), Dn(7));                                        // 03E10E move.w d2,d7
  TR_JSR_L(0x03E110, at::math_wave_cos);                          // 03E110 jsr math_wave_cos
  wave_byte_to_fixed();                                           // 03E116-03E11A ext.w d7 / swap d7 / clr.w d7
  op_move_l(Dn(7), Dn(6));                                        // 03E11C move.l d7,d6
  op_asr_l(3, 6);                                                 // 03E11E asr.l #3,d6
  op_move_l(Dn(6), Dn(7));                                        // 03E120 move.l d6,d7
  op_add_l(Dn(7), Dn(6));                                         // 03E122 add.l d7,d6
  op_add_l(Dn(7), Dn(6));                                         // 03E124 add.l d7,d6
  op_add_l(Fld(1, side_part::place_dx), Dn(6));                   // 03E126 add.l 92(a1),d6
  op_move_w(Dn(2), Dn(7));                                        // 03E12A move.w d2,d7
  TR_JSR_L(0x03E12C, at::math_wave);                              // 03E12C jsr math_wave
  wave_byte_to_fixed();                                           // 03E132-03E136 ext.w d7 / swap d7 / clr.w d7
  op_asr_l(4, 7);                                                 // 03E138 asr.l #4,d7
  op_sub_l(Fld(1, side_part::place_dy), Dn(7));                   // 03E13A sub.l 96(a1),d7
  op_add_l(AbsW(ANCHOR_X), Dn(6));                                // 03E13E add.l ($FFC206).w,d6
  op_add_l(AbsW(ANCHOR_Y), Dn(7));                                // 03E142 add.l ($FFC20A).w,d7
  TR_RTS();                                                       // 03E146 rts
}

// Carry (and X) set when the player is more than 128 px above the anchor;
// D0 = anchor y - player y.
VXM_ROUTINE(0x03E148, actor_test_player_far_above_anchor) {
  op_move_l(AbsW(ANCHOR_Y), Dn(0));                               // 03E148 move.l ($FFC20A).w,d0
  op_sub_l(AbsW(ram::player_y), Dn(0));                           // 03E14C sub.l ($FFC00A).w,d0
  op_cmpi_l(0x00800000, Dn(0));                                   // 03E150 cmpi.l #$00800000,d0
  if (!br(CC_GT)) {                                               // 03E156 bgt.s $03E15E
    op_andi_ccr(0xEE);                                            // 03E158 andi.b #$EE,ccr
    TR_RTS();                                                     // 03E15C rts
  }
  op_ori_ccr(0x11);                                               // 03E15E ori.b #$11,ccr
  TR_RTS();                                                       // 03E162 rts
}

// Velocity = (distance to the player + velocity) >> D1, x then y; D0 = the
// new y_vel.
VXM_ROUTINE(0x03E164, actor_home_on_player_smoothed) {
  op_move_l(AbsW(ram::player_x), Dn(0));                          // 03E164 move.l ($FFC006).w,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                // 03E168 sub.l 6(a1),d0
  op_add_l(Fld(1, obj::x_vel), Dn(0));                            // 03E16C add.l 14(a1),d0
  op_asr_l_r(1, 0);                                               // 03E170 asr.l d1,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 03E172 move.l d0,14(a1)
  op_move_l(AbsW(ram::player_y), Dn(0));                          // 03E176 move.l ($FFC00A).w,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                // 03E17A sub.l 10(a1),d0
  op_add_l(Fld(1, obj::y_vel), Dn(0));                            // 03E17E add.l 18(a1),d0
  op_asr_l_r(1, 0);                                               // 03E182 asr.l d1,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                           // 03E184 move.l d0,18(a1)
  TR_RTS();                                                       // 03E188 rts
}
