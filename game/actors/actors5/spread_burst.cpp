// An object that drifts and slows, then bursts into ten that fan out
// vertically and, a few frames later, glide on horizontally.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t DRAG = 0x2000;              // 0.125 pixel per frame, every frame
constexpr uint16_t SOUND_FRAME = 10;
constexpr uint16_t SND_BURST = 0x0232;
constexpr uint16_t GLIDE_FRAME = 18;
constexpr uint32_t BURST_X_VEL = 0x30000;      // 3.0
constexpr uint32_t FIRST_Y_VEL = 0xA0000;      // 10.0
constexpr uint32_t STEP_Y_VEL = 0x20000;       // 2.0 between copies
constexpr uint32_t JUMP_Y_VEL = 0x60000;       // 6.0 once, after the random pass
constexpr int8_t COPIES = 8;                   // nine, counted down to -1
constexpr int8_t COPY_LONGS = 20;              // bytes 0-83
enum : uint16_t { DRIFT, BURST, FAN_OUT, GLIDE };

void decelerate() {
  op_subi_l(DRAG, Fld(1, obj::x_vel));                                 // 024C74 subi.l #$2000,14(a1)
  TR_RTS();                                                            // 024C7C rts
}

// Nine copies of bytes 0-83 in free slots, each with its own vertical speed.
// The burst stops at the first search that finds no free slot, so that no
// copy is ever written past the object table.
void burst() {
  op_move_w(Imm(FAN_OUT), Fld(1, obj::state));                         // 024C98 move.w #2,2(a1)
  op_move_l(Imm(BURST_X_VEL), Fld(1, obj::x_vel));                     // 024C9E move.l #$30000,14(a1)
  op_move_l(Imm(FIRST_Y_VEL), Dn(1));                                  // 024CA6 move.l #$A0000,d1
  op_moveq(COPIES, 3);                                                 // 024CAC moveq #8,d3
  op_move_w(AbsW(ram::random_value), Dn(2));                           // 024CAE move.w ($FFB05E).w,d2
  op_andi_w(7, Dn(2));                                                 // 024CB2 andi.w #7,d2
  do {
    TR_JSR_L(0x024CB6, at::obj_find_free_slot_up);                     // 024CB6 jsr obj_find_free_slot_up
    if (br(CC_CS)) TR_RTS();                                           // 024CBC bcs.s $024CE2 / 024CE2 rts
    op_movea_l(An(1), 0);                                              // 024CBE movea.l a1,a0
    op_movea_l(An(2), 3);                                              // 024CC0 movea.l a2,a3
    op_moveq(COPY_LONGS, 0);                                           // 024CC2 moveq #20,d0
    do {
      op_move_l(PostInc(0), PostInc(3));                               // 024CC4 move.l (a0)+,(a3)+
    } while (op_dbf(0));                                               // 024CC6 dbf d0,$024CC4
    op_move_l(Dn(1), Fld(2, obj::y_vel));                              // 024CCA move.l d1,18(a2)
    op_cmp_w(Dn(2), Dn(3));                                            // 024CCE cmp.w d2,d3
    if (!br(CC_NE)) op_subi_l(JUMP_Y_VEL, Dn(1));                      // 024CD0 bne.s $024CD8 / 024CD2 subi.l #$60000,d1
    op_subi_l(STEP_Y_VEL, Dn(1));                                      // 024CD8 subi.l #$20000,d1
  } while (op_dbf(3));                                                 // 024CDE dbf d3,$024CB6
  TR_RTS();                                                            // 024CE2 rts
}

}  // namespace

VXM_ROUTINE(0x024C50, actor_spread_burst) {
  op_addq_w(1, Fld(1, obj::substate));                                 // 024C50 addq.w #1,4(a1)
  op_move_w(Fld(1, obj::state), Dn(0));                                // 024C54 move.w 2(a1),d0
  if (br(CC_EQ)) {                                                     // 024C58 beq.s $024C7E
    op_cmpi_w(SOUND_FRAME, Fld(1, obj::substate));                     // 024C7E cmpi.w #10,4(a1)
    if (br(CC_NE)) return decelerate();                                // 024C84 bne.s $024C74
    op_move_w(Imm(SND_BURST), Dn(7));                                  // 024C86 move.w #$0232,d7
    TR_JSR_L(0x024C8A, at::snd_request);                               // 024C8A jsr snd_request
    op_move_w(Imm(BURST), Fld(1, obj::state));                         // 024C90 move.w #1,2(a1)
    TR_RTS();                                                          // 024C96 rts
  }
  op_subq_w(1, Dn(0));                                                 // 024C5A subq.w #1,d0
  if (br(CC_EQ)) return burst();                                       // 024C5C beq.s $024C98
  op_subq_w(1, Dn(0));                                                 // 024C5E subq.w #1,d0
  if (br(CC_NE)) return decelerate();                                  // 024C60 bne.s $024C74
  op_cmpi_w(GLIDE_FRAME, Fld(1, obj::substate));                       // 024C62 cmpi.w #18,4(a1)
  if (!br(CC_NE)) {                                                    // 024C68 bne.s $024C74
    op_clr_l(Fld(1, obj::y_vel));                                      // 024C6A clr.l 18(a1)
    op_move_w(Imm(GLIDE), Fld(1, obj::state));                         // 024C6E move.w #3,2(a1)
  }
  return decelerate();
}
