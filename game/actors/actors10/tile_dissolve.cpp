// The tile dissolve: an invisible object that, every second frame, clears
// one pixel position in each of the 64 tiles of the work buffer, in the
// order of a ROM table; half a second after the last step it hands plane B's
// horizontal scroll to the camera, stops animated art set A and frees its
// slot.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t TILES = 0xFF000000u | ram::work_buffer;  // 64 tiles of 32 bytes
constexpr int TILE_BYTES = 32;
constexpr int STEPS = 64;
constexpr uint32_t HAND_OVER_WAIT = 30;
constexpr uint32_t PLANE_A_HSCROLL = ram::hscroll_table;
constexpr uint32_t PLANE_B_HSCROLL = ram::hscroll_table + 2;

void dissolve_step() {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                       // 03920E btst #0,($B001).w
  if (br(CC_NE)) TR_RTS();                                             // 039214 bne.s $039254
  op_move_w(Fld(1, dissolve::step), Dn(0));                            // 039216 move.w 108(a1),d0
  op_move_b(PcTable(rom::TILE_DISSOLVE_ORDER, 0), Dn(0));              // 03921A move.b $039296(pc,d0.w),d0
  op_moveq(0x0F, 1);                                                   // 03921E moveq #$0F,d1
  op_lsr_w(1, 0);                                                      // 039220 lsr.w #1,d0
  if (!br(CC_CC)) op_move_b(Imm(0xF0), Dn(1));                         // 039222 bcc.s $039228 / 039224 move.b #$F0,d1
  op_lea(AbsL(TILES), 2);                                              // 039228 lea ($FF0000).l,a2
  op_adda_w(Dn(0), 2);                                                 // 03922E adda.w d0,a2
  op_moveq(STEPS - 1, 7);                                              // 039230 moveq #63,d7
  do {
    op_and_b(Dn(1), Ind(2));                                           // 039232 and.b d1,(a2)
    op_lea(Disp(2, TILE_BYTES), 2);                                    // 039234 lea 32(a2),a2
  } while (op_dbf(7));                                                 // 039238 dbf d7,$039232
  op_addq_w(1, Fld(1, dissolve::step));                                // 03923C addq.w #1,108(a1)
  op_cmpi_w(STEPS, Fld(1, dissolve::step));                            // 039240 cmpi.w #64,108(a1)
  if (br(CC_LT)) TR_RTS();                                             // 039246 blt.s $039254
  op_move_w(Imm(HAND_OVER_WAIT), Fld(1, obj::timer));                  // 039248 move.w #30,80(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                               // 03924E move.w #2,2(a1)
  TR_RTS();                                                            // 039254 rts
}

// Plane B scrolls with the camera from now on, like plane A; the first
// h-scroll words are written at once.
void hand_over() {
  op_subq_w(1, Fld(1, obj::timer));                                    // 039256 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 03925A bpl.s $039294
  op_move_l(AbsW(ram::camera_x), Dn(0));                               // 03925C move.l ($B1D2).w,d0
  op_neg_l(Dn(0));                                                     // 039260 neg.l d0
  op_move_l(Dn(0), AbsW(ram::plane_b_x));                              // 039262 move.l d0,($B1B8).w
  op_move_l(AbsW(ram::camera_x_step), Dn(0));                          // 039266 move.l ($B1DA).w,d0
  op_neg_l(Dn(0));                                                     // 03926A neg.l d0
  op_move_l(Dn(0), AbsW(ram::plane_b_x_step));                         // 03926C move.l d0,($B1C0).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                               // 039270 move.w ($B1D2).w,d0
  op_neg_w(Dn(0));                                                     // 039274 neg.w d0
  op_move_w(Dn(0), AbsW(PLANE_A_HSCROLL));                             // 039276 move.w d0,($E800).w
  op_move_w(AbsW(ram::plane_b_x), AbsW(PLANE_B_HSCROLL));              // 03927A move.w ($B1B8).w,($E802).w
  op_move_w(Imm(2), AbsW(ram::scroll_mode_step));                      // 039280 move.w #2,($B3BA).w
  op_clr_l(AbsW(ram::anim_a_script));                                  // 039286 clr.l ($B1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                                   // 03928A clr.w ($B1B4).w
  TR_JMP_L(at::obj_delete);                                            // 03928E jmp obj_delete
}

}  // namespace

VXM_ROUTINE(0x0391F0, setpiece_tile_dissolve) {
  op_cmpi_w(1, Fld(1, obj::state));                                    // 0391F0 cmpi.w #1,2(a1)
  if (br(CC_EQ)) return dissolve_step();                               // 0391F6 beq.s $03920E
  if (br(CC_GT)) return hand_over();                                   // 0391F8 bgt.s $039256
  op_move_b(Imm(1), Fld(1, obj::hidden));                              // 0391FA move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                       // 039200 clr.w 38(a1)
  op_clr_w(Fld(1, dissolve::step));                                    // 039204 clr.w 108(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                               // 039208 move.w #1,2(a1)
  dissolve_step();                                                     // 03920E on
}
