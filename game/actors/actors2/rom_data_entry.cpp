// A dispatch entry whose cartridge bytes are data, not code. Nothing reaches
// it; run anyway, it does what the processor would do with those bytes and
// stops at the line-F word that follows them.
#include "bodies_common.h"

VXM_ROUTINE(0x018296, rom_data_entry_018296) {
  op_andi_l(0x03000300, Dn(0));                                          // 018296 andi.l #$03000300,d0
  op_bclr(Dn(1), Dn(0));                                                 // 01829C bclr d1,d0
  op_bclr(Dn(1), Dn(0));                                                 // 01829E bclr d1,d0
  op_ori_b(0xFF, Dn(0));                                                 // 0182A0 ori.b #$FF,d0
  TR_ILLEGAL(0x0182A4, 0xFFFF);                                          // 0182A4 dc.w $FFFF
}
