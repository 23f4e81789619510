// Terrain probes: a point (the object's position, eight pixels below it, or
// one the caller placed) classified and tested against its kind's surface,
// and the responses that let the kind act on the object at A1: land on it,
// follow a slope, stop at a wall on either side.
#include "stages_common.h"

VXM_ROUTINE(0x011C98, terrain_probe_object) {
  op_movea_l(Fld(1, obj::x), 4);  // 011C98 movea.l 6(a1),a4
  op_movea_l(Fld(1, obj::y), 5);  // 011C9C movea.l 10(a1),a5
  TR_TAIL(at::terrain_probe_at, 0);  // falls into terrain_probe_at
}

VXM_ROUTINE(0x011CA0, terrain_probe_at) {
  op_move_l(An(4), Dn(4));                          // 011CA0 move.l a4,d4
  op_move_l(An(5), Dn(5));                          // 011CA2 move.l a5,d5
  TR_JSR_L(0x011CA4, at::terrain_classify_point);   // 011CA4 jsr terrain_classify_point
  TR_JSR_L(0x011CAA, at::terrain_surface_by_kind);  // 011CAA jsr terrain_surface_by_kind
  TR_RTS();                                         // 011CB0 rts
}

VXM_ROUTINE(0x011CBE, terrain_land_object) {
  op_move_l(Fld(1, obj::y_vel), Dn(4));           // 011CBE move.l 18(a1),d4
  TR_JSR_L(0x011CC2, at::terrain_vert_by_kind);   // 011CC2 jsr terrain_vert_by_kind
  op_move_l(Dn(5), Fld(1, obj::y));               // 011CC8 move.l d5,10(a1)
  op_move_l(Dn(4), Fld(1, obj::y_vel));           // 011CCC move.l d4,18(a1)
  TR_RTS();                                       // 011CD0 rts
}

VXM_ROUTINE(0x011CD2, terrain_probe_below_object) {
  op_movea_l(Fld(1, obj::x), 4);  // 011CD2 movea.l 6(a1),a4
  op_movea_l(Fld(1, obj::y), 5);  // 011CD6 movea.l 10(a1),a5
  op_adda_l(Imm(0x00080000), 5);  // 011CDA adda.l #$80000,a5: eight pixels lower
  TR_TAIL(at::terrain_probe_a4a5, 0);  // falls into terrain_probe_a4a5
}

VXM_ROUTINE(0x011CE0, terrain_probe_a4a5) {
  op_move_l(An(4), Dn(4));  // 011CE0 move.l a4,d4
  op_move_l(An(5), Dn(5));  // 011CE2 move.l a5,d5
  TR_TAIL(at::terrain_probe_d4d5, 0);  // falls into terrain_probe_d4d5
}

VXM_ROUTINE(0x011CE4, terrain_probe_d4d5) {
  TR_JSR_L(0x011CE4, at::terrain_classify_point);   // 011CE4 jsr terrain_classify_point
  TR_JSR_L(0x011CEA, at::terrain_surface_by_kind);  // 011CEA jsr terrain_surface_by_kind
  TR_RTS();                                         // 011CF0 rts
}

VXM_ROUTINE(0x011CF2, terrain_slope_object) {
  TR_JSR_L(0x011CF2, at::terrain_slope_by_kind);            // 011CF2 jsr terrain_slope_by_kind
  op_move_l(Dn(5), Fld(1, obj::y));                         // 011CF8 move.l d5,10(a1)
  op_move_l(AbsW(ram::terrain_y_vel), Fld(1, obj::y_vel));  // 011CFC move.l ($FFB444).w,18(a1)
  op_move_l(AbsW(ram::scratch_words), Dn(0));               // 011D02 move.l ($FFB440).w,d0: terrain_x_vel
  op_add_l(Dn(0), Fld(1, obj::x_vel));                      // 011D06 add.l d0,14(a1)
  TR_JSR_L(0x011D0A, at::terrain_second_by_kind);           // 011D0A jsr terrain_second_by_kind
  TR_RTS();                                                 // 011D10 rts
}

VXM_ROUTINE(0x011D38, terrain_wall_object_a) {
  op_move_l(Fld(1, obj::x_vel), Dn(6));             // 011D38 move.l 14(a1),d6
  TR_JSR_L(0x011D3C, at::terrain_horiz_a_by_kind);  // 011D3C jsr terrain_horiz_a_by_kind
  op_move_l(Dn(4), Fld(1, obj::x));                 // 011D42 move.l d4,6(a1)
  op_move_l(Dn(6), Fld(1, obj::x_vel));             // 011D46 move.l d6,14(a1)
  TR_RTS();                                         // 011D4A rts
}

VXM_ROUTINE(0x011D58, terrain_wall_object_b) {
  op_move_l(Fld(1, obj::x_vel), Dn(6));             // 011D58 move.l 14(a1),d6
  TR_JSR_L(0x011D5C, at::terrain_horiz_b_by_kind);  // 011D5C jsr terrain_horiz_b_by_kind
  op_move_l(Dn(4), Fld(1, obj::x));                 // 011D62 move.l d4,6(a1)
  op_move_l(Dn(6), Fld(1, obj::x_vel));             // 011D66 move.l d6,14(a1)
  TR_RTS();                                         // 011D6A rts
}
