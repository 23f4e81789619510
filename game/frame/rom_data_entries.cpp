// Dispatch entries at addresses where the cartridge holds data, not code.
// Nothing in the game reaches them; they are kept so the table has every
// entry. Those whose bytes meet a line-F word stop with the illegal
// instruction report at that word; the others return.
// Listing addresses marked ~ are not pinned: the data bytes that run as
// instructions before the line-F word or the return are not known here.
#include "frame_common.h"

VXM_ROUTINE(0x003588, rom_data_003588) {
  TR_ILLEGAL(0x00359A, 0xFFFF);  // 00359A dc.w $FFFF, after the data from $003588
}
VXM_ROUTINE(0x0050BA, rom_data_0050ba) {
  TR_ILLEGAL(0x0050BA, 0xF600);  // 0050BA dc.w $F600
}
VXM_ROUTINE(0x0068BA, rom_data_0068ba) {
  TR_ILLEGAL(0x0068BA, 0xFFD2);  // 0068BA dc.w $FFD2
}
VXM_ROUTINE(0x007986, rom_data_007986) {
  TR_ILLEGAL(0x007986, 0xFFFC);  // 007986 dc.w $FFFC
}
VXM_ROUTINE(0x00808C, rom_data_00808c) {
  TR_ILLEGAL(0x0080C4, 0xF680);  // 0080C4 dc.w $F680, after the data from $00808C
}
VXM_ROUTINE(0x008C06, rom_data_008c06) {
  TR_RTS();  // ~ rts after the data from $008C06
}
VXM_ROUTINE(0x008CAA, rom_data_008caa) {
  TR_RTS();  // ~ rts after the data from $008CAA
}
VXM_ROUTINE(0x0098F2, rom_data_0098f2) {
  TR_RTS();  // ~ rts after the data from $0098F2
}
VXM_ROUTINE(0x00ACF2, rom_data_00acf2) {
  TR_ILLEGAL(0x00ACF2, 0xFFFF);  // 00ACF2 dc.w $FFFF
}
VXM_ROUTINE(0x00AE84, rom_data_00ae84) {
  TR_RTS();  // ~ rts after the data from $00AE84
}
VXM_ROUTINE(0x00B07A, rom_data_00b07a) {
  TR_RTS();  // ~ rts after the bit clear through -(An) at $00B07A
}
VXM_ROUTINE(0x00B332, rom_data_00b332) {
  TR_RTS();  // ~ rts after the data from $00B332
}
VXM_ROUTINE(0x00C0FA, rom_data_00c0fa) {
  TR_ILLEGAL(0x00C206, 0xFFFF);  // 00C206 dc.w $FFFF, after the data from $00C0FA
}
VXM_ROUTINE(0x00E30E, rom_data_00e30e) {
  TR_ILLEGAL(0x00E30E, 0xF5EC);  // 00E30E dc.w $F5EC
}
