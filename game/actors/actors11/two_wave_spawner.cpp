// The two-wave spawner: an invisible object that places four objects from
// each of two ROM tables into the slots after its own, 60 frames after it
// starts and 51 frames later.
#include "actors11_common.h"

namespace {

constexpr uint32_t TWO_WAVE_SETUP = 0x03C5AC;
constexpr uint32_t TWO_WAVE_FIRST = 0x03C5C0;
constexpr uint32_t TWO_WAVE_SECOND = 0x03C5E0;

}  // namespace

VXM_ROUTINE(0x03C596, actor_two_wave_spawner) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03C596 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03C59A add.w d0,d0
  const uint32_t state = table_jump(rom::TWO_WAVE_STATE_TABLE,     // 03C59C move.w $03C5A4(pc,d0.w),d0
                                    {TWO_WAVE_SETUP, TWO_WAVE_FIRST, TWO_WAVE_SECOND});  // 03C5A0 jmp $03C5A4(pc,d0.w)
  if (state == 0) return;
  if (state == TWO_WAVE_FIRST) goto first_wait;
  if (state == TWO_WAVE_SECOND) goto second_wait;

  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03C5AC move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03C5B2 clr.w 38(a1)
  op_move_w(Imm(60), Fld(1, obj::timer));                         // 03C5B6 move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C5BC addq.w #1,2(a1)

first_wait:
  op_subq_w(1, Fld(1, obj::timer));                               // 03C5C0 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C5C4 bpl.s $03C5DE / 03C5DE rts
  op_lea(AbsL(rom::TWO_WAVE_TABLE_A), 3);                         // 03C5C6 lea ($03C634).l,a3
  op_lea(Disp(1, 128), 2);                                        // 03C5CC lea 128(a1),a2
  TR_BSR_W(0x03C5D0, at::actor_fill_four_slots);                  // 03C5D0 bsr.w actor_fill_four_slots
  op_move_w(Imm(50), Fld(1, obj::timer));                         // 03C5D4 move.w #50,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C5DA addq.w #1,2(a1)
  TR_RTS();                                                       // 03C5DE rts

second_wait:
  op_subq_w(1, Fld(1, obj::timer));                               // 03C5E0 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C5E4 bpl.s $03C5FA / 03C5FA rts
  op_lea(AbsL(rom::TWO_WAVE_TABLE_B), 3);                         // 03C5E6 lea ($03C654).l,a3
  op_movea_l(An(1), 2);                                           // 03C5EC movea.l a1,a2
  op_adda_w(Imm(0x300), 2);                                       // 03C5EE adda.w #$300,a2
  TR_BSR_W(0x03C5F2, at::actor_fill_four_slots);                  // 03C5F2 bsr.w actor_fill_four_slots
  op_addq_w(1, Fld(1, obj::state));                               // 03C5F6 addq.w #1,2(a1)
  TR_RTS();                                                       // 03C5FA rts
}

// Four {type, x, y, parameter} records into four consecutive slots; only
// those fields and the state long change in each.
VXM_ROUTINE(0x03C5FC, actor_fill_four_slots) {
  op_moveq(3, 7);                                                 // 03C5FC moveq #3,d7
  do {
    op_move_w(PostInc(3), Ind(2));                                // 03C5FE move.w (a3)+,(a2)
    op_clr_l(Fld(2, obj::state));                                 // 03C600 clr.l 2(a2)
    op_move_w(PostInc(3), Fld(2, obj::x));                        // 03C604 move.w (a3)+,6(a2)
    op_clr_w(Disp(2, 8));                                         // 03C608 clr.w 8(a2)
    op_move_w(PostInc(3), Fld(2, obj::y));                        // 03C60C move.w (a3)+,10(a2)
    op_clr_w(Disp(2, 12));                                        // 03C610 clr.w 12(a2)
    op_move_w(PostInc(3), Fld(2, wave::param));                   // 03C614 move.w (a3)+,82(a2)
    op_lea(Disp(2, 128), 2);                                      // 03C618 lea 128(a2),a2
  } while (op_dbf(7));                                            // 03C61C dbf d7,$03C5FE
  TR_RTS();                                                       // 03C620 rts
}
