// The tile-map decoder: a 32 x 32 map coded in four passes (low bytes, then
// three pairs of high bits), written to a plane area by the processor.
#include "game/video/video_common.h"

namespace {
// The map's words; a pass that would run past them consumes its stream
// without writing, so a bad stream cannot spill into the RAM that follows.
constexpr uint32_t MAP_END = ram::decode_ring + 2 * 1024;
bool in_map() { return (tr_a(1) & 0xFFFFFF) < MAP_END && (tr_a(1) & 0xFFFFFF) >= ram::decode_ring; }

// move.w d1,(a1)+ inside the map; past it only the pointer and the price.
void put_word() {
  if (in_map()) {
    op_move_w(Dn(1), PostInc(1));
  } else {
    tr_a(1) += 2;
    tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_POSTINC));
  }
}

// or.w d1,(a1)+ inside the map, as above.
void or_word() {
  if (in_map()) {
    op_or_w(Dn(1), PostInc(1));
  } else {
    tr_a(1) += 2;
    tr_charge(tr_cyc_alu(SZ_W, EA_POSTINC));
  }
}

// lea ($FFA000).w,a1, then: move.b (a0)+,d0 / cmpi.b #$FF,d0 / beq.s next /
// move.b d0,d1 / andi.w #$3F,d0 / lsl.w #shift,d1 / andi.w #mask,d1 /
// or.w d1,(a1)+ / dbf d0 / bra.s: one pass of high bits.
void high_bits_pass(uint32_t shift, uint32_t mask) {
  op_lea(AbsW(ram::decode_ring), 1);
  ListGuard guard{VIDEO_TILEMAP_CONTROL_LIMIT};
  for (;;) {
    if (guard.tripped()) return;
    op_move_b(PostInc(0), Dn(0));
    op_cmpi_b(0xFF, Dn(0));
    if (br(CC_EQ)) return;
    op_move_b(Dn(0), Dn(1));
    op_andi_w(0x3F, Dn(0));
    op_lsl_w(shift, 1);
    op_andi_w(mask, Dn(1));
    do {
      or_word();
    } while (op_dbf(0));
    bra();
  }
}
}  // namespace

VXM_ROUTINE(0x004A78, decomp_tilemap) {
  op_move_l(Dn(0), PreDec(7));                          // 004A78 move.l d0,-(sp)
  op_lea(AbsW(ram::decode_ring), 1);                    // 004A7A lea ($FFA000).w,a1
  ListGuard guard{VIDEO_TILEMAP_CONTROL_LIMIT};
  for (;;) {
    if (guard.tripped()) break;
    op_moveq(0, 0);                                     // 004A7E moveq #0,d0
    op_move_b(PostInc(0), Dn(0));                       // 004A80 move.b (a0)+,d0
    if (!br(CC_MI)) {                                   // 004A82 bmi.s $004A90
      op_moveq(0, 1);                                   // 004A84 moveq #0,d1
      op_move_b(PostInc(0), Dn(1));                     // 004A86 move.b (a0)+,d1
      do {
        put_word();                                     // 004A88 move.w d1,(a1)+
      } while (op_dbf(0));                              // 004A8A dbf d0,$004A88
      bra();                                            // 004A8E bra.s $004A7E
      continue;
    }
    op_cmpi_b(0xFF, Dn(0));                             // 004A90 cmpi.b #$FF,d0
    if (br(CC_EQ)) break;                               // 004A94 beq.s $004ABE
    op_btst(Imm(6), Dn(0));                             // 004A96 btst #6,d0
    if (!br(CC_NE)) {                                   // 004A9A bne.s $004AAC
      op_andi_b(0x3F, Dn(0));                           // 004A9C andi.b #$3F,d0
      do {
        op_moveq(0, 1);                                 // 004AA0 moveq #0,d1
        op_move_b(PostInc(0), Dn(1));                   // 004AA2 move.b (a0)+,d1
        put_word();                                     // 004AA4 move.w d1,(a1)+
      } while (op_dbf(0));                              // 004AA6 dbf d0,$004AA0
      bra();                                            // 004AAA bra.s $004A7E
      continue;
    }
    op_andi_b(0x3F, Dn(0));                             // 004AAC andi.b #$3F,d0
    op_moveq(0, 1);                                     // 004AB0 moveq #0,d1
    op_move_b(PostInc(0), Dn(1));                       // 004AB2 move.b (a0)+,d1
    do {
      put_word();                                       // 004AB4 move.w d1,(a1)+
      op_addq_w(1, Dn(1));                              // 004AB6 addq.w #1,d1
    } while (op_dbf(0));                                // 004AB8 dbf d0,$004AB4
    bra();                                              // 004ABC bra.s $004A7E
  }
  high_bits_pass(2, 0x0300);                            // 004ABE-004ADC: tile index bits 9-8
  high_bits_pass(7, 0x6000);                            // 004ADE-004AFC: palette line
  high_bits_pass(5, 0x1800);                            // 004AFE-004B1C: flips
  op_move_l(PostInc(7), Dn(0));                         // 004B1E move.l (sp)+,d0
  op_lea(AbsW(ram::decode_ring), 6);                    // 004B20 lea ($FFA000).w,a6
  op_ori_sr(0x0700);                                    // 004B24 ori.w #$0700,sr
  op_moveq(31, 6);                                      // 004B28 moveq #31,d6
  op_moveq(31, 7);                                      // 004B2A moveq #31,d7
  op_lea(PcRel(rom::TILEMAP_DEST_TABLE), 0);            // 004B2C lea $004B54(pc),a0
  op_lsl_w(2, 0);                                       // 004B30 lsl.w #2,d0
  op_move_l(Idx(0, tr_ext(0, false, 0)), Dn(5));        // 004B32 move.l (a0,d0.w),d5
  TR_BSR_S(0x004B36, at::decomp_tilemap_put);           // 004B36 bsr.s $004B74
  op_andi_sr(0xF8FF);                                   // 004B38 andi.w #$F8FF,sr
  TR_RTS();                                             // 004B3C rts
}

VXM_ROUTINE(0x004B74, decomp_tilemap_put) {
  op_lea(AbsL(vdp::DATA), 5);                           // 004B74 lea ($C00000).l,a5
  op_move_l(Imm(0x00800000), Dn(3));                    // 004B7A move.l #$800000,d3
  do {
    op_move_l(Dn(5), Disp(5, 4));                       // 004B80 move.l d5,4(a5)
    op_move_w(Dn(7), Dn(2));                            // 004B84 move.w d7,d2
    do {
      op_move_w(PostInc(6), Ind(5));                    // 004B86 move.w (a6)+,(a5)
    } while (op_dbf(2));                                // 004B88 dbf d2,$004B86
    op_add_l(Dn(3), Dn(5));                             // 004B8C add.l d3,d5
  } while (op_dbf(6));                                  // 004B8E dbf d6,$004B80
  TR_RTS();                                             // 004B92 rts
}
