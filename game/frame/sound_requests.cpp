// The 68000 side of the game's sound: four request slots with priorities,
// and their hand-over to the Z80 driver's mailbox once per frame.
#include "frame_common.h"

VXM_ROUTINE(0x005EF0, snd_request) {
  op_movem_store_l(0x0441, PreDec(7));  // 005EF0 movem.l d0/d6/a2,-(sp)
  op_moveq(0, 6);  // moveq #0,d6
  op_movea_l(Imm(0x0F8000), 2);  // movea.l #SOUND_PRIORITY_TABLE,a2
  op_move_w(Dn(7), Dn(0));  // move.w d7,d0
  op_lsr_w(8, 0);  // lsr.w #8,d0: the service number
  op_andi_w(0xFF, Dn(7));  // andi.w #$FF,d7: the id
  op_move_w(PcTable(0x005F12, 0), Dn(0));  // move.w table(pc,d0.w),d0
  TR_JSR_COMPUTED(0x005F08, tr_address(PcTable(0x005F12, 0)), 0x005F0C, tr_cyc_jsr(EA_PCD8X));  // jsr table(pc,d0.w)
  op_movem_load_l(PostInc(7), 0x0441);  // 005F0C movem.l (sp)+,d0/d6/a2
  TR_RTS();
}

namespace {
// Slot service k: the new id replaces the pending one unless its priority is
// lower (unsigned); an empty slot compares with the priority of id 0.
void snd_queue_slot(uint32_t slot_address) {
  op_move_b(Idx(2, tr_ext(7, false, 0)), Dn(0));  // move.b (a2,d7.w),d0
  op_move_b(AbsW(slot_address), Dn(6));  // move.b (slot).w,d6
  op_cmp_b(Idx(2, tr_ext(6, false, 0)), Dn(0));  // cmp.b (a2,d6.w),d0
  bool lower = br(CC_CS);  // bcs.s: keep the pending request
  if (!lower) {
    op_move_b(Dn(7), AbsW(slot_address));  // move.b d7,(slot).w
  }
}
}  // namespace

VXM_ROUTINE(0x005F1A, snd_queue_slot0) {
  snd_queue_slot(ram::sound_slots + 0);
  TR_RTS();
}
VXM_ROUTINE(0x005F2E, snd_queue_slot1) {
  snd_queue_slot(ram::sound_slots + 1);
  TR_RTS();
}
VXM_ROUTINE(0x005F42, snd_queue_slot2) {
  snd_queue_slot(ram::sound_slots + 2);
  TR_RTS();
}
VXM_ROUTINE(0x005F5E, snd_queue_slot3) {
  snd_queue_slot(ram::sound_slots + 3);
  TR_RTS();
}

VXM_ROUTINE(0x005F76, snd_stop_music) {
  op_move_w(Imm(0x06FE), Dn(7));  // move.w #$06FE,d7: slot 3, stop
  TR_BRA(at::snd_request);  // the request is made as snd_request makes it
}

VXM_ROUTINE(0x005F78, snd_flush_slots) {
  op_push_sr_mask();  // move sr,-(sp) / ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(0xA11100));  // move.w #$100,($A11100).l
  do {
    op_btst(Imm(0), AbsL(0xA11100));  // btst #0,($A11100).l
  } while (br(CC_NE));  // bne.s: until the Z80 gives up its bus
  for (uint32_t k = 0; k < 4; ++k) {
    op_tst_b(AbsW(ram::sound_slots + k));  // tst.b (slot).w
    bool empty = br(CC_EQ);
    if (empty) continue;
    op_move_b(AbsW(ram::sound_slots + k), AbsL(0xA01B00 + k));  // move.b (slot).w,(mailbox).l
    op_clr_b(AbsW(ram::sound_slots + k));  // clr.b (slot).w
  }
  op_move_w(Imm(0), AbsL(0xA11100));  // move.w #0,($A11100).l
  op_pop_sr();  // move (sp)+,sr
  TR_RTS();
}
