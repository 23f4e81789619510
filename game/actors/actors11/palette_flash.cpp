// The palette flash: steps through a ROM list of {frames, line-2 colours,
// line-3 colours} entries, copying each pair of 16-colour blocks into the
// palette buffer, while its own display timer runs alongside; then it hides
// and deletes itself. Palette script 0 at opcode 4 ends it at once.
#include "actors11_common.h"

namespace {

constexpr uint32_t FLASH_CYCLE = 0x03B284;
constexpr uint32_t FLASH_FINISH = 0x03B2EA;
constexpr uint32_t FLASH_DELETE = 0x03B2FC;
constexpr uint16_t SCRIPT_OPCODE_ENDS_FLASH = 4;

}  // namespace

VXM_ROUTINE(0x03B266, actor_palette_flash) {
  op_cmpi_w(SCRIPT_OPCODE_ENDS_FLASH, AbsW(ram::palette_scripts));  // 03B266 cmpi.w #4,($F0C0).w
  if (br(CC_EQ)) TR_TAIL(at::obj_delete, 0);                      // 03B26C beq.w obj_delete
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03B270 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03B274 add.w d0,d0
  const uint32_t state = table_jump(rom::PALETTE_FLASH_STATE_TABLE,  // 03B276 move.w $03B27E(pc,d0.w),d0
                                    {FLASH_CYCLE, FLASH_FINISH, FLASH_DELETE});  // 03B27A jmp $03B27E(pc,d0.w)
  if (state == 0) return;
  if (state == FLASH_FINISH) goto finish;
  if (state == FLASH_DELETE) TR_JMP_L(at::obj_delete);            // 03B2FC jmp obj_delete

  // Cycle: the next entry once the current one has run out.
  op_subq_w(1, Fld(1, pal_flash::entry_frames));                  // 03B284 subq.w #1,88(a1)
  if (!br(CC_PL)) {                                               // 03B288 bpl.s $03B2D8
    op_move_w(Fld(1, pal_flash::next_entry), Dn(0));              // 03B28A move.w 86(a1),d0
    op_move_w(Dn(0), Dn(1));                                      // 03B28E move.w d0,d1
    op_lsl_w(3, 0);                                               // 03B290 lsl.w #3,d0
    op_add_w(Dn(1), Dn(0));                                       // 03B292 add.w d1,d0
    op_add_w(Dn(1), Dn(0));                                       // 03B294 add.w d1,d0
    op_lea(AbsL(rom::PALETTE_FLASH_LIST_A), 4);                   // 03B296 lea ($03B33E).l,a4
    op_tst_w(Fld(1, obj::substate));                              // 03B29C tst.w 4(a1)
    if (!br(CC_NE)) op_lea(AbsL(rom::PALETTE_FLASH_LIST_B), 4);   // 03B2A0 bne.s $03B2A8 / 03B2A2 lea ($03B39A).l,a4
    op_adda_w(Dn(0), 4);                                          // 03B2A8 adda.w d0,a4
    op_move_w(PostInc(4), Fld(1, pal_flash::entry_frames));       // 03B2AA move.w (a4)+,88(a1)
    if (!br(CC_PL)) {                                             // 03B2AE bpl.s $03B2B6
      op_addq_w(1, Fld(1, obj::state));                           // 03B2B0 addq.w #1,2(a1)
      bra();                                                      // 03B2B4 bra.s $03B2D8
    } else {
      op_bset(Imm(0), AbsW(ram::palette_dirty));                  // 03B2B6 bset #0,($B075).w
      op_movea_l(PostInc(4), 3);                                  // 03B2BC movea.l (a4)+,a3
      op_lea(AbsW(ram::palette_line_2), 2);                       // 03B2BE lea ($F6C0).w,a2
      TR_JSR_L(0x03B2C2, at::pal_load_line);                      // 03B2C2 jsr pal_load_line
      op_movea_l(PostInc(4), 3);                                  // 03B2C8 movea.l (a4)+,a3
      op_lea(AbsW(ram::palette_line_3), 2);                       // 03B2CA lea ($F6E0).w,a2
      TR_JSR_L(0x03B2CE, at::pal_load_line);                      // 03B2CE jsr pal_load_line
      op_addq_w(1, Fld(1, pal_flash::next_entry));                // 03B2D4 addq.w #1,86(a1)
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03B2D8 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B2DC bpl.s $03B2E8
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03B2DE move.b #1,28(a1)
  op_clr_w(Fld(1, obj::timer));                                   // 03B2E4 clr.w 80(a1)
  TR_RTS();                                                       // 03B2E8 rts

finish:
  op_subq_w(1, Fld(1, obj::timer));                               // 03B2EA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B2EE bpl.s $03B2FA
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03B2F0 move.b #1,28(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B2F6 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B2FA rts
}
