// Worked example of translated routines (see docs/translated-code.md).
// Not game code: a small score routine written the way every translated
// routine is, with its 68000 listing beside each statement.
#include "runtime/exec/translated.h"

// Adds the 4-byte BCD value at $FFF010 into the BCD score at $FFF000 and
// calls extra_life when the score wraps past 99999999.
//   001800  lea     ($FFF014).l,a0
//   001806  lea     ($FFF004).l,a1
//   00180C  moveq   #3,d1
//   00180E  move    #4,ccr          ; X clear, Z set for the BCD chain
//   001812  abcd    -(a0),-(a1)
//   001814  dbf     d1,$001812
//   001818  bcc.s   $00181E
//   00181A  jsr     ($1840).w
//   00181E  rts
VXM_ROUTINE(0x001800, score_add) {
  tr_a(0) = 0xFFFFF014;
  tr_charge(tr_cyc_lea(EA_ABSL));
  tr_a(1) = 0xFFFFF004;
  tr_charge(tr_cyc_lea(EA_ABSL));
  tr_d(1) = tr_logic<4>(3);
  tr_charge(CYC_QUICK);
  tr_sr() = static_cast<uint16_t>((tr_sr() & 0xFF00) | SR_Z);
  tr_charge(tr_cyc_move_ccr(EA_IMM));
  for (;;) {
    tr_a(0) -= 1;
    tr_a(1) -= 1;
    uint32_t src = glue_read8(tr_a(0));
    uint32_t dst = glue_read8(tr_a(1));
    glue_write8(tr_a(1), tr_abcd(src, dst));
    tr_charge(CYC_SCC);
    bool again = tr_dbra(tr_d(1));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  bool carry_clear = tr_cond(CC_CC);
  tr_charge(CYC_BRANCH);
  if (!carry_clear) TR_JSR(0x00181A, 0x001840, 0x00181E, tr_cyc_jsr(EA_ABSW));
  TR_RTS();
}

// Counts one more life.
//   001840  addq.b  #1,($FFF020).l
//   001846  rts
VXM_ROUTINE(0x001840, extra_life) {
  uint32_t lives = glue_read8(0xFFF020);
  glue_write8(0xFFF020, tr_add<1>(1, lives));
  tr_charge(tr_cyc_addq(SZ_B, false));
  TR_RTS();
}
