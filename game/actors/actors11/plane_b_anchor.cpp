// The set piece's anchor: an object that stands for the large figure drawn
// into plane B. Its first frames rebuild the slot at a fixed place before
// the camera, tie plane B to it, raise the priority of part of the figure's
// blocks and draw the figure in three block areas, one per frame.
#include "actors11_common.h"
#include "set_piece.h"

namespace {

constexpr uint32_t ANCHOR_SETUP = 0x03D5FA;
constexpr uint32_t ANCHOR_SECOND_AREA = 0x03D66A;
constexpr uint32_t ANCHOR_THIRD_AREA = 0x03D67C;
constexpr uint16_t PRIORITY_FIRST_BLOCK = 156;
constexpr uint16_t PRIORITY_END_BLOCK = 168;

}  // namespace

VXM_ROUTINE(0x03D5DC, actor_plane_b_anchor) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03D5DC move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03D5E0 add.w d0,d0
  const uint32_t state = table_jump(rom::ANCHOR_STATE_TABLE,       // 03D5E2 move.w $03D5EA(pc,d0.w),d0
                                    {ANCHOR_SETUP, ANCHOR_SECOND_AREA, ANCHOR_THIRD_AREA});  // 03D5E6 jmp $03D5EA(pc,d0.w)
  if (state == 0) return;

  if (state == ANCHOR_SECOND_AREA) {
    op_lea(AbsL(rom::ANCHOR_BLOCKS_SECOND), 0);                   // 03D66A lea ($03D804).l,a0
    set_piece_draw_and_advance(0x03D670);                         // 03D670-03D67A (the three states' end)
    return;
  }
  if (state == ANCHOR_THIRD_AREA) {
    op_lea(AbsL(rom::ANCHOR_BLOCKS_THIRD), 0);                    // 03D67C lea ($03D80C).l,a0
    TR_JSR_L(0x03D682, at::plane_draw_blocks_ff8000);             // 03D682 jsr plane_draw_blocks_ff8000
    bra();                                                        // 03D688 bra.s $03D676
    op_addq_w(1, Fld(1, obj::state));                             // 03D676 addq.w #1,2(a1)
    TR_RTS();                                                     // 03D67A rts
  }

  // Set-up: the slot rebuilt 160 px right of and 352 px below the camera.
  TR_JSR_L(0x03D5FA, at::obj_delete);                             // 03D5FA jsr obj_delete
  op_move_w(Imm(set_piece::ANCHOR_TYPE), Ind(1));                 // 03D600 move.w #285,(a1)
  op_move_l(AbsW(ram::camera_x), Dn(0));                          // 03D604 move.l ($B1D2).w,d0
  op_addi_l(0x00A00000, Dn(0));                                   // 03D608 addi.l #$00A00000,d0
  op_move_l(Dn(0), Fld(1, obj::x));                               // 03D60E move.l d0,6(a1)
  op_move_l(AbsW(ram::camera_y), Dn(0));                          // 03D612 move.l ($B1D6).w,d0
  op_addi_l(0x01600000, Dn(0));                                   // 03D616 addi.l #$01600000,d0
  op_move_l(Dn(0), Fld(1, obj::y));                               // 03D61C move.l d0,10(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03D620 move.b #1,28(a1)
  op_move_w(Imm(0x00F1), Fld(1, obj::events));                   // 03D626 move.w #$00F1,38(a1)
  op_move_l(Imm(0x00300058), Fld(1, obj::box_w));                 // 03D62C move.l #$00300058,54(a1)
  op_clr_l(AbsW(ram::plane_b_x_step));                            // 03D634 clr.l ($B1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                            // 03D638 clr.l ($B1C4).w
  TR_BSR_W(0x03D63C, at::actor_place_plane_b);                    // 03D63C bsr.w actor_place_plane_b
  op_lea(AbsW(ram::stage_block_defs), 3);                         // 03D640 lea ($8000).w,a3
  op_move_w(Imm(PRIORITY_FIRST_BLOCK), Dn(0));                    // 03D644 move.w #156,d0
  op_move_w(Imm(PRIORITY_END_BLOCK), Dn(1));                      // 03D648 move.w #168,d1
  TR_JSR_L(0x03D64C, at::obj_set_tile_priority);                  // 03D64C jsr obj_set_tile_priority
  op_lea(AbsL(rom::ANCHOR_BLOCKS_FIRST), 0);                      // 03D652 lea ($03D7FA).l,a0
  TR_JSR_L(0x03D658, at::plane_draw_blocks_ff8000);               // 03D658 jsr plane_draw_blocks_ff8000
  op_move_w(Imm(0x06FF), Dn(7));                                  // 03D65E move.w #$06FF,d7
  TR_JSR_L(0x03D662, at::snd_request);                            // 03D662 jsr snd_request
  bra();                                                          // 03D668 bra.s $03D676
  op_addq_w(1, Fld(1, obj::state));                               // 03D676 addq.w #1,2(a1)
  TR_RTS();                                                       // 03D67A rts
}

// Starts the slot at A2 where the object at A1 stands (state and substate 0).
VXM_ROUTINE(0x03D68A, actor_copy_position_to_a2) {
  op_clr_l(Fld(2, obj::state));                                   // 03D68A clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                      // 03D68E move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                      // 03D694 move.l 10(a1),10(a2)
  TR_RTS();                                                       // 03D69A rts
}

// Plane B follows the anchor's offset from the camera; damage taken since
// the last placement is dropped.
VXM_ROUTINE(0x03D7D0, actor_place_plane_b) {
  op_clr_w(Fld(1, obj::damage));                                  // 03D7D0 clr.w 62(a1)
  op_move_l(Fld(1, obj::x), Dn(0));                               // 03D7D4 move.l 6(a1),d0
  op_sub_l(AbsW(ram::camera_x), Dn(0));                           // 03D7D8 sub.l ($B1D2).w,d0
  op_subi_l(0x00500000, Dn(0));                                   // 03D7DC subi.l #$00500000,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_x));                         // 03D7E2 move.l d0,($B1B8).w
  op_move_l(AbsW(ram::camera_y), Dn(0));                          // 03D7E6 move.l ($B1D6).w,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                // 03D7EA sub.l 10(a1),d0
  op_addi_l(0x00600000, Dn(0));                                   // 03D7EE addi.l #$00600000,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y));                         // 03D7F4 move.l d0,($B1BC).w
  TR_RTS();                                                       // 03D7F8 rts
}
