// An invisible spawner that, after a short wait, makes four type-385
// objects one every 17-24 frames, alternately beyond the right and the left
// screen edge, and frees itself after the fourth, once the view has passed
// its x, or when the general pool is full.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SPAWNED_TYPE = 385;
constexpr uint16_t OBJECTS_AFTER_FIRST = 3;
constexpr uint16_t FIRST_WAIT = 10;
constexpr uint16_t MIN_WAIT = 16;
constexpr uint16_t RIGHT_OF_VIEW = 352;
constexpr uint16_t LEFT_OF_VIEW = 32;
constexpr uint16_t BELOW_TOP = 96;
constexpr uint32_t POOL_END = 0xFF000000u | slot::address(slot::POOL_LAST + 1);  // slots 2-31

}  // namespace

VXM_ROUTINE(0x03187C, actor_edge_spawner) {
  op_clr_w(Fld(1, obj::events));                                 // 03187C clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                        // 031880 move.b #1,28(a1)
  op_tst_w(Fld(1, obj::state));                                  // 031886 tst.w 2(a1)
  if (!br(CC_NE)) {                                              // 03188A bne.s $0318A0
    op_move_w(Imm(OBJECTS_AFTER_FIRST), Fld(1, edge_spawner::count));  // 03188C move.w #3,82(a1)
    op_move_w(Imm(FIRST_WAIT), Fld(1, obj::timer));              // 031892 move.w #10,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                       // 031898 move.w #1,2(a1)
    TR_RTS();                                                    // 03189E rts
  }
  op_move_w(Fld(1, obj::x), Dn(0));                              // 0318A0 move.w 6(a1),d0
  op_cmp_w(AbsW(ram::camera_x), Dn(0));                          // 0318A4 cmp.w ($B1D2).w,d0
  if (br(CC_LE)) TR_JMP_L(at::obj_delete);                       // 0318A8 ble.s $03190A / 03190A jmp obj_delete
  op_subq_w(1, Fld(1, obj::timer));                              // 0318AA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                       // 0318AE bpl.s $031908
  op_move_w(AbsW(ram::random_value), Dn(0));                     // 0318B0 move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));                                           // 0318B4 andi.w #7,d0
  op_addi_w(MIN_WAIT, Dn(0));                                    // 0318B8 addi.w #16,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                          // 0318BC move.w d0,80(a1)
  op_lea(AbsW(slot::address(2)), 2);                             // 0318C0 lea ($C100).w,a2
  op_move_l(Imm(POOL_END), Dn(0));                               // 0318C4 move.l #$FFFFD000,d0
  TR_JSR_L(0x0318CA, at::obj_find_free_slot_in_range);           // 0318CA jsr obj_find_free_slot_in_range
  if (br(CC_CS)) TR_JMP_L(at::obj_delete);                       // 0318D0 bcs.s $03190A / 03190A jmp obj_delete
  TR_JSR_L(0x0318D2, at::obj_clear_a2_keep);                     // 0318D2 jsr obj_clear_a2_keep
  op_move_w(Imm(SPAWNED_TYPE), Ind(2));                          // 0318D8 move.w #$181,(a2)
  op_move_w(AbsW(ram::camera_x), Dn(0));                         // 0318DC move.w ($B1D2).w,d0
  op_btst(Imm(0), Disp(1, edge_spawner::count.offset + 1));      // 0318E0 btst #0,83(a1)
  if (!br(CC_EQ)) {                                              // 0318E6 beq.s $0318EE
    op_addi_w(RIGHT_OF_VIEW, Dn(0));                             // 0318E8 addi.w #352,d0
    bra();                                                       // 0318EC bra.s $0318F2
  } else {
    op_subi_w(LEFT_OF_VIEW, Dn(0));                              // 0318EE subi.w #32,d0
  }
  op_move_w(Dn(0), Fld(2, obj::x));                              // 0318F2 move.w d0,6(a2)
  op_move_w(AbsW(ram::camera_y), Dn(0));                         // 0318F6 move.w ($B1D6).w,d0
  op_addi_w(BELOW_TOP, Dn(0));                                   // 0318FA addi.w #96,d0
  op_move_w(Dn(0), Fld(2, obj::y));                              // 0318FE move.w d0,10(a2)
  op_subq_w(1, Fld(1, edge_spawner::count));                     // 031902 subq.w #1,82(a1)
  if (!br(CC_MI)) TR_RTS();                                      // 031906 bmi.s $03190A / 031908 rts
  TR_JMP_L(at::obj_delete);                                      // 03190A jmp obj_delete
}
