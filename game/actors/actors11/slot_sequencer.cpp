// The slot sequencer: an invisible object that plays a ROM script of
// {delay, slot, type} entries, writing each type into its slot after the
// delay and waiting for that slot to be free again before the next entry.
// At the end marker it waits 101 frames, frees itself and starts a type-298
// object in the first general slot.
#include "actors11_common.h"

namespace {

constexpr uint16_t CLOSING_OBJECT_TYPE = 298;
constexpr uint32_t SEQ_START = 0x03D4D0;
constexpr uint32_t SEQ_READ = 0x03D4DA;
constexpr uint32_t SEQ_DELAY = 0x03D530;
constexpr uint32_t SEQ_WAIT = 0x03D55A;
constexpr uint32_t SEQ_CLOSING = 0x03D56A;

}  // namespace

VXM_ROUTINE(0x03D4AE, actor_slot_sequencer) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03D4AE move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03D4B4 clr.w 38(a1)
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03D4B8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03D4BC add.w d0,d0
  const uint32_t state = table_jump(rom::SLOT_SEQUENCER_STATE_TABLE,    // 03D4BE move.w $03D4C6(pc,d0.w),d0
                                    {SEQ_START, SEQ_READ, SEQ_DELAY, SEQ_WAIT, SEQ_CLOSING});  // 03D4C2 jmp $03D4C6(pc,d0.w)
  if (state == 0) return;
  if (state == SEQ_READ) goto read_entry;
  if (state == SEQ_DELAY) goto delay;
  if (state == SEQ_WAIT) goto wait_for_slot;
  if (state == SEQ_CLOSING) goto closing;

  op_clr_w(Fld(1, slot_sequencer::entry));                             // 03D4D0 clr.w 82(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03D4D4 addq.w #1,2(a1)
  TR_RTS();                                                       // 03D4D8 rts

read_entry:
  op_lea(AbsL(rom::SLOT_SEQUENCER_SCRIPT), 2);                         // 03D4DA lea $03D58C,a2
  op_move_w(Fld(1, slot_sequencer::entry), Dn(0));                     // 03D4E0 move.w 82(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03D4E4 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                         // 03D4E6 add.w d0,d0
  op_adda_w(Dn(0), 2);                                            // 03D4E8 adda.w d0,a2
  op_moveq(0, 0);                                                 // 03D4EA moveq #0,d0
  op_move_b(Ind(2), Dn(0));                                       // 03D4EC move.b (a2),d0
  op_move_w(Dn(0), Fld(1, obj::timer));                           // 03D4EE move.w d0,80(a1)
  op_cmpi_b(0xFF, Dn(0));                                         // 03D4F2 cmpi.b #$FF,d0
  if (!br(CC_NE)) {                                               // 03D4F6 bne.s $03D50E
    op_move_w(Imm(100), Fld(1, obj::timer));                      // 03D4F8 move.w #100,80(a1)
    op_move_w(Imm(4), Fld(1, obj::state));                        // 03D4FE move.w #4,2(a1)
    op_move_w(Imm(0x06E0), Dn(7));                                // 03D504 move.w #$06E0,d7
    TR_JMP_L(at::snd_request);                                    // 03D508 jmp snd_request
  }
  op_move_w(Disp(2, 2), Fld(1, slot_sequencer::type));                 // 03D50E move.w 2(a2),88(a1)
  op_moveq(0, 1);                                                 // 03D514 moveq #0,d1
  op_move_b(Disp(2, 1), Dn(1));                                   // 03D516 move.b 1(a2),d1
  op_lsl_l(7, 1);                                                 // 03D51A lsl.l #7,d1
  op_subi_l(0x3F00, Dn(1));                                       // 03D51C subi.l #$3F00,d1
  op_move_l(Dn(1), Fld(1, slot_sequencer::slot));                      // 03D522 move.l d1,84(a1)
  op_addq_w(1, Fld(1, slot_sequencer::entry));                         // 03D526 addq.w #1,82(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03D52A addq.w #1,2(a1)
  TR_RTS();                                                       // 03D52E rts

delay:
  // The slot is taken over whatever it held; its handler sets it up.
  op_subq_w(1, Fld(1, obj::timer));                               // 03D530 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03D534 bpl.s $03D558 / 03D558 rts
  op_movea_l(Fld(1, slot_sequencer::slot), 2);                         // 03D536 movea.l 84(a1),a2
  op_move_w(Fld(1, slot_sequencer::type), Ind(2));                     // 03D53A move.w 88(a1),(a2)
  op_clr_l(Fld(2, obj::state));                                   // 03D53E clr.l 2(a2)
  op_clr_l(Fld(2, obj::x));                                       // 03D542 clr.l 6(a2)
  op_clr_l(Fld(2, obj::y));                                       // 03D546 clr.l 10(a2)
  op_clr_w(Fld(2, obj::events));                                  // 03D54A clr.w 38(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                         // 03D54E move.b #1,28(a2)
  op_addq_w(1, Fld(1, obj::state));                               // 03D554 addq.w #1,2(a1)
  TR_RTS();                                                       // 03D558 rts

wait_for_slot:
  op_movea_l(Fld(1, slot_sequencer::slot), 2);                         // 03D55A movea.l 84(a1),a2
  op_tst_w(Ind(2));                                               // 03D55E tst.w (a2)
  if (br(CC_NE)) TR_RTS();                                        // 03D560 bne.s $03D568 / 03D568 rts
  op_move_w(Imm(1), Fld(1, obj::state));                          // 03D562 move.w #1,2(a1)
  TR_RTS();                                                       // 03D568 rts

closing:
  op_subq_w(1, Fld(1, obj::timer));                               // 03D56A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03D56E bpl.s $03D58A / 03D58A rts
  TR_JSR_L(0x03D570, at::obj_delete);                             // 03D570 jsr obj_delete
  op_move_w(Imm(CLOSING_OBJECT_TYPE), AbsW(ram::general_pool));    // 03D576 move.w #$012A,($C100).w
  op_clr_l(AbsW(ram::general_pool + 2));                           // 03D57C clr.l ($C102).w
  op_move_w(Imm(0x06A6), Dn(7));                                  // 03D580 move.w #$06A6,d7
  TR_JMP_L(at::snd_request);                                      // 03D584 jmp snd_request
}
