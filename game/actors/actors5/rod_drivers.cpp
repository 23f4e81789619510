// The three rod drivers: a main part steps, then six pieces are set out along
// its arm at growing radii and the tip one radius further, which records how
// far it moved in x this frame.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t PIECES = 5;        // six pieces
constexpr uint16_t PIECE_RADIUS = 3;  // piece k at 3k sixteenths
constexpr uint16_t TIP_RADIUS = 21;

// The drivers differ only in their main part; the tip is the slot before it.
void drive_rod(uint32_t at, uint32_t main_part) {
  op_move_l(An(1), PreDec(7));                             // +00 move.l a1,-(a7)
  op_lea(AbsL(main_part), 1);                              // +02 lea (main).l,a1
  TR_JSR_L(at + 0x08, at::actor_dispatch_byte98);          // +08 jsr actor_dispatch_byte98
  op_lea(AbsL(main_part), 2);                              // +0E lea (main).l,a2
  op_lea(AbsL(main_part + 0x80), 1);                       // +14 lea (main+$80).l,a1
  op_moveq(PIECES, 4);                                     // +1A moveq #5,d4
  TR_JSR_L(at + 0x1C, at::actor_rod_pieces);               // +1C jsr actor_rod_pieces
  op_lea(AbsL(main_part), 2);                              // +22 lea (main).l,a2
  op_lea(AbsL(main_part - 0x80), 1);                       // +28 lea (main-$80).l,a1
  TR_JSR_L(at + 0x2E, at::actor_rod_tip);                  // +2E jsr actor_rod_tip
  op_movea_l(PostInc(7), 1);                               // +34 movea.l (a7)+,a1
  TR_RTS();                                                // +36 rts
}

}  // namespace

VXM_ROUTINE(0x026314, actor_rod_drive_c280) { drive_rod(0x026314, ram::aimer_left_slot); }
VXM_ROUTINE(0x02634C, actor_rod_drive_c780) { drive_rod(0x02634C, ram::set_piece_slot_15); }
VXM_ROUTINE(0x026384, actor_rod_drive_d500) { drive_rod(0x026384, ram::surface_row_slots); }

// Every piece hangs from the main part at A2, not from the piece before it.
VXM_ROUTINE(0x0263BC, actor_rod_pieces) {
  op_moveq(0, 3);                                          // 0263BC moveq #0,d3
  do {
    op_addq_w(PIECE_RADIUS, Dn(3));                        // 0263BE addq.w #3,d3
    op_move_l(Dn(3), PreDec(7));                           // 0263C0 move.l d3,-(a7)
    TR_JSR_L(0x0263C2, at::actor_place_on_arm);            // 0263C2 jsr actor_place_on_arm
    TR_JSR_L(0x0263C8, at::actor_dispatch_byte98);         // 0263C8 jsr actor_dispatch_byte98
    op_move_l(PostInc(7), Dn(3));                          // 0263CE move.l (a7)+,d3
    op_lea(Disp(1, 0x80), 1);                              // 0263D0 lea 128(a1),a1
  } while (op_dbf(4));                                     // 0263D4 dbf d4,$0263BE
  TR_RTS();                                                // 0263D8 rts
}

// The fraction word of x keeps the pixel x from before the placement, so the
// x velocity word can carry this frame's movement.
VXM_ROUTINE(0x0263DE, actor_rod_tip) {
  op_move_w(Fld(1, obj::x), Disp(1, obj::x.offset + 2));   // 0263DE move.w 6(a1),8(a1)
  op_moveq(TIP_RADIUS, 3);                                 // 0263E4 moveq #21,d3
  TR_JSR_L(0x0263E6, at::actor_place_on_arm);              // 0263E6 jsr actor_place_on_arm
  TR_JSR_L(0x0263EC, at::actor_dispatch_byte98);           // 0263EC jsr actor_dispatch_byte98
  op_move_w(Fld(1, obj::x), Dn(0));                        // 0263F2 move.w 6(a1),d0
  op_sub_w(Disp(1, obj::x.offset + 2), Dn(0));             // 0263F6 sub.w 8(a1),d0
  op_move_w(Dn(0), Fld(1, obj::x_vel));                    // 0263FA move.w d0,14(a1)
  TR_RTS();                                                // 0263FE rts
}
