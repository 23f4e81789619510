// The sensors' responses: each reloads its sensor's record, lets the terrain
// handler of the winning point's kind correct that point, and turns the
// corrected point back into the player's position by taking off the
// sensor's reference point. The feet responses carry a player who stands on
// a solid object with that object instead.
#include "game/common/game_common.h"
#include "support_common.h"

namespace {
using support::sensor_record;
constexpr uint32_t RIDING = 0;  // obj.ride_flags: standing on a solid object
constexpr uint16_t D1_D5 = 0x003E;
constexpr uint16_t D1_D7_A4_A5 = 0x30FE;
constexpr int16_t REF_DY = 4;   // a reference point: dx, then dy
// The reference points' entries in the sensor table.
constexpr int16_t REF_HEAD = 20, REF_RIGHT = 24, REF_LEFT = 28, REF_FEET = 32, REF_SECOND = 36;

// A3 = the sensor's reference point, A6 = its record, the record's first
// longs in `regs` (18 bytes).
void load_record(int sensor, int16_t ref_entry, uint16_t regs) {
  op_movea_l(Fld(1, obj::sensor_table), 3);           // +00 movea.l 122(a1),a3
  op_movea_l(Disp(3, ref_entry), 3);                  // +04 movea.l ref_entry(a3),a3
  op_lea(AbsL(sensor_record(sensor)), 6);             // +08 lea record(sensor).l,a6
  op_movem_load_l(Ind(6), regs);                      // +0E movem.l (a6),regs
}

// The player's velocities handed to the feet handlers (8 bytes).
void velocities_to_terrain() {
  op_move_l(Fld(1, obj::x_vel), AbsW(ram::scratch_words));  // +00 move.l 14(a1),($FFB440).w: terrain_x_vel
  op_move_l(Fld(1, obj::y_vel), AbsW(ram::terrain_y_vel));  // +04 move.l 18(a1),($FFB444).w
}

// The feet response's end without its RTS (28 bytes): the probe point, less
// the reference dy, becomes y where the sensor found a class; the velocities
// come back from the handlers.
void feet_finish(int sensor) {
  op_tst_w(AbsL(sensor_record(sensor) + terrain_probe::class_));  // +00 tst.w class(sensor).l
  if (!br(CC_EQ)) {                                               // +06 beq.s +10
    op_suba_l(Disp(3, REF_DY), 5);                                // +08 suba.l 4(a3),a5
    op_move_l(An(5), Fld(1, obj::y));                             // +0C move.l a5,10(a1)
  }
  op_move_l(AbsW(ram::terrain_y_vel), Fld(1, obj::y_vel));        // +10 move.l ($FFB444).w,18(a1)
  op_move_l(AbsW(ram::scratch_words), Fld(1, obj::x_vel));        // +16 move.l ($FFB440).w,14(a1): terrain_x_vel
}
}  // namespace

VXM_ROUTINE(0x0108E8, player_probe_0_resolve) {
  load_record(0, REF_HEAD, D1_D5);                    // 0108E8-0108F9
  op_move_l(Fld(1, obj::y_vel), Dn(7));               // 0108FA move.l 18(a1),d7
  op_move_l(Fld(1, obj::y), Dn(5));                   // 0108FE move.l 10(a1),d5: from the current y
  op_add_l(Disp(3, REF_DY), Dn(5));                   // 010902 add.l 4(a3),d5
  TR_JSR_L(0x010906, at::obj_probe_tile_response);    // 010906 jsr ($0126CE).l
  op_sub_l(Disp(3, REF_DY), Dn(5));                   // 01090C sub.l 4(a3),d5
  op_move_l(Dn(5), Fld(1, obj::y));                   // 010910 move.l d5,10(a1)
  op_move_l(Dn(7), Fld(1, obj::y_vel));               // 010914 move.l d7,18(a1)
  TR_RTS();                                           // 010918 rts
}

VXM_ROUTINE(0x01095A, player_probe_1_resolve) {
  load_record(1, REF_RIGHT, D1_D5);                   // 01095A-01096B
  op_move_l(Fld(1, obj::x_vel), Dn(6));               // 01096C move.l 14(a1),d6
  TR_JSR_L(0x010970, at::terrain_horiz_b_by_kind);    // 010970 jsr ($012664).l
  op_sub_l(Ind(3), Dn(4));                            // 010976 sub.l (a3),d4
  op_move_l(Dn(4), Fld(1, obj::x));                   // 010978 move.l d4,6(a1)
  op_move_l(Dn(6), Fld(1, obj::x_vel));               // 01097C move.l d6,14(a1)
  TR_RTS();                                           // 010980 rts
}

VXM_ROUTINE(0x010982, player_probe_2_resolve) {
  load_record(2, REF_LEFT, D1_D5);                    // 010982-010993
  op_move_l(Fld(1, obj::x_vel), Dn(6));               // 010994 move.l 14(a1),d6
  TR_JSR_L(0x010998, at::terrain_horiz_a_by_kind);    // 010998 jsr ($0125EE).l
  op_sub_l(Ind(3), Dn(4));                            // 01099E sub.l (a3),d4
  op_move_l(Dn(4), Fld(1, obj::x));                   // 0109A0 move.l d4,6(a1)
  op_move_l(Dn(6), Fld(1, obj::x_vel));               // 0109A4 move.l d6,14(a1)
  TR_RTS();                                           // 0109A8 rts
}

VXM_ROUTINE(0x0109E4, player_probe_4_resolve) {
  load_record(4, REF_SECOND, D1_D7_A4_A5);            // 0109E4-0109F5
  velocities_to_terrain();                            // 0109F6-0109FD
  TR_JSR_L(0x0109FE, at::terrain_snap_by_kind);       // 0109FE jsr ($011A7E).l
  TR_JSR_L(0x010A04, at::terrain_slope_push_by_kind); // 010A04 jsr ($011B58).l
  feet_finish(4);                                     // 010A0A-010A25
  TR_RTS();                                           // 010A26 rts
}

VXM_ROUTINE(0x010A7E, player_probe_3_resolve) {
  load_record(3, REF_FEET, D1_D7_A4_A5);              // 010A7E-010A8F
  op_btst(Imm(RIDING), Fld(1, obj::ride_flags));      // 010A90 btst #0,102(a1)
  if (!br(CC_EQ)) TR_JMP_L(at::player_ride_object);   // 010A96 beq.s $010A9E / 010A98 jmp ($010B1A).l
  velocities_to_terrain();                            // 010A9E-010AA5
  TR_JSR_L(0x010AA6, at::terrain_snap_by_kind);       // 010AA6 jsr ($011A7E).l
  TR_JSR_L(0x010AAC, at::terrain_slope_push_by_kind); // 010AAC jsr ($011B58).l
  feet_finish(3);                                     // 010AB2-010ACD
  TR_RTS();                                           // 010ACE rts
}

VXM_ROUTINE(0x010AD0, player_probe_3_resolve_b) {
  load_record(3, REF_FEET, D1_D7_A4_A5);              // 010AD0-010AE1
  op_btst(Imm(RIDING), Fld(1, obj::ride_flags));      // 010AE2 btst #0,102(a1)
  if (br(CC_NE)) TR_TAIL(at::player_ride_object, 0);  // 010AE8 bne.s $010B1A
  velocities_to_terrain();                            // 010AEA-010AF1
  TR_JSR_L(0x010AF2, at::terrain_snap_by_kind);       // 010AF2 jsr ($011A7E).l: no slope push
  feet_finish(3);                                     // 010AF8-010B13
  TR_RTS();                                           // 010B14 rts
}

VXM_ROUTINE(0x010B1A, player_ride_object) {
  op_movea_l(Fld(1, obj::ride_object), 2);            // 010B1A movea.l 98(a1),a2
  op_move_w(Fld(2, obj::y), Dn(0));                   // 010B1E move.w 10(a2),d0
  op_sub_w(Fld(2, obj::box_h), Dn(0));                // 010B22 sub.w 56(a2),d0
  op_move_w(Dn(0), Fld(1, obj::y));                   // 010B26 move.w d0,10(a1): on its top, fraction kept
  op_clr_l(Fld(1, obj::y_vel));                       // 010B2A clr.l 18(a1)
  op_move_l(Fld(2, obj::x_vel), Dn(0));               // 010B2E move.l 14(a2),d0
  op_add_l(Dn(0), Fld(1, obj::x));                    // 010B32 add.l d0,6(a1): travels with it
  TR_RTS();                                           // 010B36 rts
}
