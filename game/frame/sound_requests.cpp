// The 68000 side of the game's sound: four request slots with priorities,
// and their hand-over to the Z80 driver's mailbox once per frame.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored on a known entry or call: slot services 2 and 3 are 8 and 4
// bytes longer than their instructions count.
#include "frame_common.h"

VXM_ROUTINE(0x005EF0, snd_request) {
  op_movem_store_l(0x0441, PreDec(7));            // 005EF0 movem.l d0/d6/a2,-(sp)
  op_moveq(0, 6);                                 // 005EF4 moveq #0,d6
  op_movea_l(Imm(0x0F8000), 2);                   // 005EF6 movea.l #$F8000,a2: the priority table
  op_move_w(Dn(7), Dn(0));                        // 005EFC move.w d7,d0
  op_lsr_w(8, 0);                                 // 005EFE lsr.w #8,d0: the service number
  op_andi_w(0xFF, Dn(7));                         // 005F00 andi.w #$FF,d7: the id
  op_move_w(PcTable(0x005F12, 0), Dn(0));         // 005F04 move.w $005F12(pc,d0.w),d0
  TR_JSR_COMPUTED(0x005F08, tr_address(PcTable(0x005F12, 0)), 0x005F0C, tr_cyc_jsr(EA_PCD8X));  // 005F08 jsr $005F12(pc,d0.w)
  op_movem_load_l(PostInc(7), 0x0441);            // 005F0C movem.l (sp)+,d0/d6/a2
  TR_RTS();                                       // 005F10 rts
}

// Slot service k: the new id replaces the pending one unless its priority is
// lower (unsigned); an empty slot compares with the priority of id 0.
VXM_ROUTINE(0x005F1A, snd_queue_slot0) {
  op_move_b(Idx(2, tr_ext(7, false, 0)), Dn(0));  // 005F1A move.b (a2,d7.w),d0
  op_move_b(AbsW(ram::sound_slots + 0), Dn(6));   // 005F1E move.b ($FFB096).w,d6
  op_cmp_b(Idx(2, tr_ext(6, false, 0)), Dn(0));   // 005F22 cmp.b (a2,d6.w),d0
  if (!br(CC_CS)) {                               // 005F26 bcs.s rts: the pending request stays
    op_move_b(Dn(7), AbsW(ram::sound_slots + 0));  // 005F28 move.b d7,($FFB096).w
  }
  TR_RTS();                                       // 005F2C rts
}
VXM_ROUTINE(0x005F2E, snd_queue_slot1) {
  op_move_b(Idx(2, tr_ext(7, false, 0)), Dn(0));  // 005F2E move.b (a2,d7.w),d0
  op_move_b(AbsW(ram::sound_slots + 1), Dn(6));   // 005F32 move.b ($FFB097).w,d6
  op_cmp_b(Idx(2, tr_ext(6, false, 0)), Dn(0));   // 005F36 cmp.b (a2,d6.w),d0
  if (!br(CC_CS)) {                               // 005F3A bcs.s rts: the pending request stays
    op_move_b(Dn(7), AbsW(ram::sound_slots + 1));  // 005F3C move.b d7,($FFB097).w
  }
  TR_RTS();                                       // 005F40 rts
}
VXM_ROUTINE(0x005F42, snd_queue_slot2) {
  op_move_b(Idx(2, tr_ext(7, false, 0)), Dn(0));  // 005F42 move.b (a2,d7.w),d0
  op_move_b(AbsW(ram::sound_slots + 2), Dn(6));   // ~005F46 move.b ($FFB098).w,d6
  op_cmp_b(Idx(2, tr_ext(6, false, 0)), Dn(0));   // ~005F4A cmp.b (a2,d6.w),d0
  if (!br(CC_CS)) {                               // ~005F4E bcs.s rts: the pending request stays
    op_move_b(Dn(7), AbsW(ram::sound_slots + 2));  // ~005F50 move.b d7,($FFB098).w
  }
  TR_RTS();                                       // ~005F54 rts
}
VXM_ROUTINE(0x005F5E, snd_queue_slot3) {
  op_move_b(Idx(2, tr_ext(7, false, 0)), Dn(0));  // 005F5E move.b (a2,d7.w),d0
  op_move_b(AbsW(ram::sound_slots + 3), Dn(6));   // ~005F62 move.b ($FFB099).w,d6
  op_cmp_b(Idx(2, tr_ext(6, false, 0)), Dn(0));   // ~005F66 cmp.b (a2,d6.w),d0
  if (!br(CC_CS)) {                               // ~005F6A bcs.s rts: the pending request stays
    op_move_b(Dn(7), AbsW(ram::sound_slots + 3));  // ~005F6C move.b d7,($FFB099).w
  }
  TR_RTS();                                       // ~005F70 rts
}

VXM_ROUTINE(0x005F76, snd_stop_music) {
  op_move_w(Imm(0x06FE), Dn(7));                  // 005F76 move.w #$06FE,d7: slot 3, stop
  TR_BRA(at::snd_request);                        // ~ on at $005F5A: the request is made as snd_request makes it
}

VXM_ROUTINE(0x005F78, snd_flush_slots) {
  op_push_sr_mask();                              // 005F78 move sr,-(sp) / 005F7A ori.w #$700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));  // 005F7E move.w #$100,($A11100).l
  do {
    op_btst(Imm(0), AbsL(vdp::Z80_BUSREQ));       // 005F86 btst #0,($A11100).l
  } while (br(CC_NE));                            // 005F8E bne.s $005F86: until the Z80 gives up its bus
  op_tst_b(AbsW(ram::sound_slots + 0));           // 005F90 tst.b ($FFB096).w
  if (!br(CC_EQ)) {                               // 005F94 beq.s $005FA2: an empty slot leaves its mailbox byte
    op_move_b(AbsW(ram::sound_slots + 0), AbsL(0xA01B00));  // 005F96 move.b ($FFB096).w,($A01B00).l
    op_clr_b(AbsW(ram::sound_slots + 0));         // 005F9E clr.b ($FFB096).w
  }
  op_tst_b(AbsW(ram::sound_slots + 1));           // 005FA2 tst.b ($FFB097).w
  if (!br(CC_EQ)) {                               // 005FA6 beq.s $005FB4: an empty slot leaves its mailbox byte
    op_move_b(AbsW(ram::sound_slots + 1), AbsL(0xA01B01));  // 005FA8 move.b ($FFB097).w,($A01B01).l
    op_clr_b(AbsW(ram::sound_slots + 1));         // 005FB0 clr.b ($FFB097).w
  }
  op_tst_b(AbsW(ram::sound_slots + 2));           // 005FB4 tst.b ($FFB098).w
  if (!br(CC_EQ)) {                               // 005FB8 beq.s $005FC6: an empty slot leaves its mailbox byte
    op_move_b(AbsW(ram::sound_slots + 2), AbsL(0xA01B02));  // 005FBA move.b ($FFB098).w,($A01B02).l
    op_clr_b(AbsW(ram::sound_slots + 2));         // 005FC2 clr.b ($FFB098).w
  }
  op_tst_b(AbsW(ram::sound_slots + 3));           // 005FC6 tst.b ($FFB099).w
  if (!br(CC_EQ)) {                               // 005FCA beq.s $005FD8: an empty slot leaves its mailbox byte
    op_move_b(AbsW(ram::sound_slots + 3), AbsL(0xA01B03));  // 005FCC move.b ($FFB099).w,($A01B03).l
    op_clr_b(AbsW(ram::sound_slots + 3));         // 005FD4 clr.b ($FFB099).w
  }
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));       // 005FD8 move.w #0,($A11100).l
  op_pop_sr();                                    // 005FE0 move (sp)+,sr
  TR_RTS();                                       // 005FE2 rts
}
