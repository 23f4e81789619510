// The falling block (type 211): the placed object moves itself into one of
// the top slots, hangs there solid until the player stands on it or the
// stage raises the trigger word, then falls ever faster and is freed once
// it is more than 255 pixels below the camera.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {
constexpr uint16_t BLOCK_TYPE = 211;
constexpr uint8_t FLAG_MOVE = 0, FLAG_SOLID = 5, EVENT_STOOD_ON = 5;
}  // namespace

VXM_ROUTINE(0x029E56, actor_falling_block_029e56) {
  const uint32_t target = state_table_target(rom::FALLING_BLOCK_STATES);  // 029E56-029E5C
  tr_charge(tr_cyc_jmp(EA_PCD8X));                            // 029E60 jmp $029E64(pc,d0.w)
  switch (target) {
    case 0x029E6A: {
      // The search's count is D0 as the dispatch left it (the table word, 6):
      // the seven top slots. Its carry is not looked at, so with all seven
      // taken the slot below them, $FFDC00, is cleared and reused.
      op_move_w(Imm(16), Dn(7));                              // 029E6A move.w #16,d7
      TR_JSR_L(0x029E6E, at::obj_find_free_slot_top);         // 029E6E jsr obj_find_free_slot_top
      TR_JSR_L(0x029E74, at::obj_clear_slot_a2);              // 029E74 jsr obj_clear_slot_a2
      op_move_w(Imm(BLOCK_TYPE), Fld(2, obj::type));          // 029E7A move.w #211,0(a2)
      op_move_w(Fld(1, obj::x), Fld(2, obj::x));              // 029E80 move.w 6(a1),6(a2)
      op_move_w(Fld(1, obj::y), Fld(2, obj::y));              // 029E86 move.w 10(a1),10(a2)
      op_bset(Imm(FLAG_SOLID), Fld(2, obj::flags));           // 029E8C bset #5,39(a2)
      op_move_w(Imm(8), Fld(2, obj::box_w));                  // 029E92 move.w #8,54(a2)
      op_move_w(Imm(16), Fld(2, obj::box_h));                 // 029E98 move.w #16,56(a2)
      op_move_w(Imm(0x0187), Fld(2, obj::frame));             // 029E9E move.w #$0187,22(a2)
      op_move_b(Imm(0xFF), Fld(2, obj::priority));            // 029EA4 move.b #$FF,24(a2)
      op_addq_w(1, Fld(2, obj::state));                       // 029EAA addq.w #1,2(a2)
      TR_JMP_L(at::obj_clear_slot_a1);                        // 029EAE jmp obj_clear_slot_a1
    }
    case 0x029EB4:
      op_tst_w(AbsL(ram::falling_block_trigger));             // 029EB4 tst.w ($FF2830).l
      if (!br(CC_NE)) {                                       // 029EBA bne.s $029EC4
        op_btst(Imm(EVENT_STOOD_ON), Fld(1, obj::events));    // 029EBC btst #5,38(a1)
        if (br(CC_EQ)) TR_RTS();                              // 029EC2 beq.s $029ECE
      }
      op_bset(Imm(FLAG_MOVE), Fld(1, obj::flags));            // 029EC4 bset #0,39(a1)
      op_addq_w(1, Fld(1, obj::state));                       // 029ECA addq.w #1,2(a1)
      TR_RTS();                                               // 029ECE rts
    case 0x029ED0:
      op_addi_l(0x0800, Fld(1, obj::y_vel));                  // 029ED0 addi.l #$800,18(a1)
      op_move_w(AbsW(ram::camera_y), Dn(0));                  // 029ED8 move.w ($B1D6).w,d0
      op_addi_w(255, Dn(0));                                  // 029EDC addi.w #255,d0
      op_sub_w(Fld(1, obj::y), Dn(0));                        // 029EE0 sub.w 10(a1),d0
      if (br(CC_PL)) TR_RTS();                                // 029EE4 bpl.s $029EEC / 029EEC rts
      TR_JMP_L(at::obj_clear_slot_a1);                        // 029EE6 jmp obj_clear_slot_a1
    default:
      glue_hybrid_jmp(target);
  }
}
