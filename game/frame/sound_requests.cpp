// The 68000 side of the game's sound: four request slots with priorities,
// and their hand-over to the Z80 driver's mailbox once per frame.
#include "frame_common.h"

using namespace frame_ram;

VXM_ROUTINE(0x005EF0, snd_request) {
  // movem.l d0/d6/a2,-(sp)
  tr_sp() -= 12;
  glue_write32(tr_sp(), tr_d(0));
  glue_write32(tr_sp() + 4, tr_d(6));
  glue_write32(tr_sp() + 8, tr_a(2));
  tr_charge(tr_cyc_movem(SZ_L, EA_PREDEC, 3));
  tr_d(6) = tr_logic<4>(0);  // moveq #0,d6
  tr_charge(CYC_QUICK);
  tr_a(2) = 0x0F8000;  // movea.l #SOUND_PRIORITY_TABLE,a2
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_AN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(7)));  // move.w d7,d0
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(0), tr_lsr<2>(tr_d(0), 8));  // lsr.w #8,d0: the service number
  tr_charge(tr_cyc_shift_imm(SZ_W, 8));
  tr_set_w(tr_d(7), tr_logic<2>(tr_d(7) & 0xFF));  // andi.w #$FF,d7: the id
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(frame_offset(0x005F12, tr_d(0)))));  // move.w table(pc,d0.w),d0
  tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));
  TR_JSR_COMPUTED(0x005F08, frame_offset(0x005F12, tr_d(0)), 0x005F0C, tr_cyc_jsr(EA_PCD8X));  // jsr table(pc,d0.w)
  // movem.l (sp)+,d0/d6/a2
  tr_d(0) = glue_read32(tr_sp());
  tr_d(6) = glue_read32(tr_sp() + 4);
  tr_a(2) = glue_read32(tr_sp() + 8);
  tr_sp() += 12;
  tr_charge(tr_cyc_movem(SZ_L, EA_POSTINC, 3));
  TR_RTS();
}

namespace {
// Slot service k: the new id replaces the pending one unless its priority is
// lower (unsigned); an empty slot compares with the priority of id 0.
void snd_queue_slot(uint32_t slot_address) {
  tr_set_b(tr_d(0), tr_logic<1>(glue_read8(tr_a(2) + tr_sx16(tr_d(7)))));  // move.b (a2,d7.w),d0
  tr_charge(tr_cyc_move(SZ_B, EA_D8X, EA_DN));
  tr_set_b(tr_d(6), tr_logic<1>(glue_read8(slot_address)));  // move.b (slot).w,d6
  tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
  tr_cmp<1>(glue_read8(tr_a(2) + tr_sx16(tr_d(6))), tr_d(0));  // cmp.b (a2,d6.w),d0
  tr_charge(tr_cyc_alu(SZ_B, EA_D8X));
  bool lower = tr_cond(CC_CS);  // bcs.s: keep the pending request
  tr_charge(CYC_BRANCH);
  if (!lower) {
    glue_write8(slot_address, tr_logic<1>(tr_d(7)));  // move.b d7,(slot).w
    tr_charge(tr_cyc_move(SZ_B, EA_DN, EA_ABSW));
  }
}
}  // namespace

VXM_ROUTINE(0x005F1A, snd_queue_slot0) {
  snd_queue_slot(SOUND_SLOTS + 0);
  TR_RTS();
}
VXM_ROUTINE(0x005F2E, snd_queue_slot1) {
  snd_queue_slot(SOUND_SLOTS + 1);
  TR_RTS();
}
VXM_ROUTINE(0x005F42, snd_queue_slot2) {
  snd_queue_slot(SOUND_SLOTS + 2);
  TR_RTS();
}
VXM_ROUTINE(0x005F5E, snd_queue_slot3) {
  snd_queue_slot(SOUND_SLOTS + 3);
  TR_RTS();
}

VXM_ROUTINE(0x005F76, snd_stop_music) {
  tr_set_w(tr_d(7), tr_logic<2>(0x06FE));  // move.w #$06FE,d7: slot 3, stop
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  TR_TAIL(0x005EF0, CYC_BRANCH);  // the request is made as snd_request makes it
}

VXM_ROUTINE(0x005F78, snd_flush_slots) {
  frame_push_sr_mask_all();
  frame_z80_bus_request_wait();
  for (uint32_t k = 0; k < 4; ++k) {
    tr_tst<1>(glue_read8(SOUND_SLOTS + k));  // tst.b (slot).w
    tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
    bool empty = tr_cond(CC_EQ);
    tr_charge(CYC_BRANCH);
    if (empty) continue;
    glue_write8(0xA01B00 + k, tr_logic<1>(glue_read8(SOUND_SLOTS + k)));  // move.b (slot).w,(mailbox).l
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_ABSL));
    glue_write8(SOUND_SLOTS + k, tr_logic<1>(0));  // clr.b (slot).w
    tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
  }
  glue_write16(0xA11100, tr_logic<2>(0));  // move.w #0,($A11100).l
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  frame_pop_sr();
  TR_RTS();
}
