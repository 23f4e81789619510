// The edge spawner: an invisible controller that drops a type-246 object
// just beyond the right edge of the screen at a random interval until the
// camera passes x $2B00; then it pins the camera's and the player's left
// bounds there and frees itself.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t LOCK_X = 0x2B00;
constexpr uint16_t SPAWN_TYPE = 246;
constexpr uint16_t SPAWN_Y = 192;
constexpr uint16_t SPAWN_DX = 352;  // 32 pixels beyond the 320-pixel screen
constexpr int SEARCH_SLOTS = 16;

}  // namespace

VXM_ROUTINE(0x01980C, act_edge_spawner) {
  op_tst_w(Fld(1, obj::state));                                    // 01980C tst.w 2(a1)
  if (!br(CC_NE)) {                                                // 019810 bne.s $019820
    op_clr_w(Fld(1, obj::events));                                 // 019812 clr.w 38(a1)
    op_move_b(Imm(1), Fld(1, obj::hidden));                        // 019816 move.b #1,28(a1)
    op_addq_w(1, Fld(1, obj::state));                              // 01981C addq.w #1,2(a1)
  }
  op_cmpi_w(LOCK_X, AbsW(ram::camera_x));                          // 019820 cmpi.w #$2B00,($B1D2).w
  if (!br(CC_LE)) {                                                // 019826 ble.s $01983A
    op_move_w(Imm(LOCK_X), AbsW(ram::camera_limits));              // 019828 move.w #$2B00,($B39C).w
    op_move_w(Imm(LOCK_X), AbsW(ram::player_limits));              // 01982E move.w #$2B00,($C06E).w
    TR_JMP_L(at::obj_clear_slot_a1);                               // 019834 jmp obj_clear_slot_a1
  }
  op_subq_w(1, Fld(1, obj::timer));                                // 01983A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                         // 01983E bpl.s $01987A
  op_moveq(SEARCH_SLOTS - 1, 0);                                   // 019840 moveq #15,d0
  op_lea(AbsW(ram::edge_spawn_search_top), 2);                     // 019842 lea ($CC80).w,a2
  TR_JSR_L(0x019846, at::obj_find_free_slot_down);                 // 019846 jsr obj_find_free_slot_down
  if (!br(CC_CS)) {                                                // 01984C bcs.s $01986A
    TR_JSR_L(0x01984E, at::obj_clear_slot_a2);                     // 01984E jsr obj_clear_slot_a2
    op_move_w(Imm(SPAWN_TYPE), Ind(2));                            // 019854 move.w #$00F6,(a2)
    op_move_w(Imm(SPAWN_Y), Fld(2, obj::y));                       // 019858 move.w #$00C0,10(a2)
    op_move_w(AbsW(ram::camera_x), Dn(0));                         // 01985E move.w ($B1D2).w,d0
    op_addi_w(SPAWN_DX, Dn(0));                                    // 019862 addi.w #$0160,d0
    op_move_w(Dn(0), Fld(2, obj::x));                              // 019866 move.w d0,6(a2)
  }
  // Carry set here means the search found nothing: the widening hook must
  // leave A2 alone then.
  TR_HOOK(0x01986A);
  op_move_w(AbsW(ram::random_value), Dn(0));                       // 01986A move.w ($B05E).w,d0
  op_andi_w(0x003F, Dn(0));                                        // 01986E andi.w #$003F,d0
  op_addi_w(0x0080, Dn(0));                                        // 019872 addi.w #$0080,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                            // 019876 move.w d0,80(a1)
  TR_RTS();                                                        // 01987A rts
}
