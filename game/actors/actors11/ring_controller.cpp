// The ring controller: an invisible object that makes the eight slots after
// its own into a ring of type-235 parts, and as soon as one part is lost or
// reaches its dying state sends the other seven off (state 3, substate 0);
// it frees itself once every later slot is empty.
#include "actors11_common.h"

namespace {

constexpr uint16_t RING_PART_TYPE = 235;
constexpr uint32_t RING_CREATE = 0x03D064;
constexpr uint32_t RING_WATCH = 0x03D0D4;
constexpr uint32_t RING_CLOSING = 0x03D11A;

}  // namespace

VXM_ROUTINE(0x03D050, actor_ring_controller) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03D050 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03D054 add.w d0,d0
  const uint32_t state = table_jump(rom::RING_STATE_TABLE,         // 03D056 move.w $03D05E(pc,d0.w),d0
                                    {RING_CREATE, RING_WATCH, RING_CLOSING});  // 03D05A jmp $03D05E(pc,d0.w)
  if (state == 0) return;
  if (state == RING_WATCH) goto watch;
  if (state == RING_CLOSING) goto closing;

  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03D064 move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03D06A clr.w 38(a1)
  op_lea(Disp(1, 128), 2);                                        // 03D06E lea 128(a1),a2
  // The slot clear zeroes D0-D7: the counter lives on the stack, the angle
  // and the animation pointer in A4 and A5.
  op_move_w(Imm(7), PreDec(7));                                   // 03D072 move.w #7,-(a7)
  op_movea_w(Imm(0), 4);                                          // 03D076 movea.w #0,a4
  op_movea_l(Imm(rom::RING_PART_ANIMS), 5);                       // 03D07A movea.l #$03D43A,a5
  do {
    TR_JSR_L(0x03D080, at::obj_clear_a2_keep);                    // 03D080 jsr obj_clear_a2_keep
    op_move_w(Imm(RING_PART_TYPE), Ind(2));                       // 03D086 move.w #235,(a2)
    op_move_w(An(4), Fld(2, spiral::angle));                      // 03D08A move.w a4,84(a2)
    op_clr_w(Fld(2, spiral::angle_frac));                         // 03D08E clr.w 86(a2)
    op_clr_l(Fld(2, obj::anim_timer));                            // 03D092 clr.l 30(a2)
    op_move_l(An(5), Fld(2, obj::anim_script));                   // 03D096 move.l a5,34(a2)
    op_clr_w(Fld(2, spiral::wave));                               // 03D09A clr.w 92(a2)
    op_btst(Imm(0), Disp(7, 1));                                  // 03D09E btst #0,1(a7)
    if (!br(CC_NE)) {                                             // 03D0A4 bne.s $03D0B2
      op_move_l(Imm(rom::SHOOTER_ANIM_FLY), Fld(2, obj::anim_script));  // 03D0A6 move.l #$03C682,34(a2)
      op_addq_w(1, Fld(2, spiral::wave));                         // 03D0AE addq.w #1,92(a2)
    }
    op_lea(Disp(4, 32), 4);                                       // 03D0B2 lea 32(a4),a4
    op_addq_l(4, An(5));                                          // 03D0B6 addq.l #4,a5
    op_lea(Disp(2, 128), 2);                                      // 03D0B8 lea 128(a2),a2
    op_subq_w(1, Ind(7));                                         // 03D0BC subq.w #1,(a7)
  } while (br(CC_PL));                                            // 03D0BE bpl.s $03D080
  op_addq_l(2, An(7));                                            // 03D0C0 addq.l #2,a7
  op_move_w(Imm(0x0044), Dn(7));                                  // 03D0C2 move.w #$0044,d7
  TR_JSR_L(0x03D0C6, at::snd_request);                            // 03D0C6 jsr snd_request
  op_move_w(Imm(1), Fld(1, obj::state));                          // 03D0CC move.w #1,2(a1)
  TR_RTS();                                                       // 03D0D2 rts

watch:
  op_lea(Disp(1, 128), 2);                                        // 03D0D4 lea 128(a1),a2
  op_moveq(7, 7);                                                 // 03D0D8 moveq #7,d7
  op_move_w(Imm(RING_PART_TYPE), Dn(0));                          // 03D0DA move.w #235,d0
  op_moveq(2, 1);                                                 // 03D0DE moveq #2,d1
  do {
    op_cmp_w(Ind(2), Dn(0));                                      // 03D0E0 cmp.w (a2),d0
    if (br(CC_NE)) goto broken;                                   // 03D0E2 bne.s $03D0F4
    op_cmp_w(Fld(2, obj::state), Dn(1));                          // 03D0E4 cmp.w 2(a2),d1
    if (br(CC_EQ)) goto broken;                                   // 03D0E8 beq.s $03D0F4
    op_lea(Disp(2, 128), 2);                                      // 03D0EA lea 128(a2),a2
  } while (op_dbf(7));                                            // 03D0EE dbf d7,$03D0E0
  TR_RTS();                                                       // 03D0F2 rts

broken:
  // Every part but the first that failed is sent off, whatever it holds.
  op_movea_l(An(2), 5);                                           // 03D0F4 movea.l a2,a5
  op_lea(Disp(1, 128), 2);                                        // 03D0F6 lea 128(a1),a2
  op_moveq(7, 7);                                                 // 03D0FA moveq #7,d7
  do {
    op_cmpa_l(An(5), 2);                                          // 03D0FC cmpa.l a5,a2
    if (!br(CC_EQ)) {                                             // 03D0FE beq.s $03D10A
      op_move_w(Imm(3), Fld(2, obj::state));                      // 03D100 move.w #3,2(a2)
      op_clr_w(Fld(2, obj::substate));                            // 03D106 clr.w 4(a2)
    }
    op_lea(Disp(2, 128), 2);                                      // 03D10A lea 128(a2),a2
  } while (op_dbf(7));                                            // 03D10E dbf d7,$03D0FC
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03D112 move.w #2,2(a1)
  TR_RTS();                                                       // 03D118 rts

closing:
  TR_JSR_L(0x03D11A, at::actor_find_used_slot_after);             // 03D11A jsr actor_find_used_slot_after
  if (br(CC_CS)) TR_RTS();                                        // 03D120 bcs.s $03D128 / 03D128 rts
  TR_JMP_L(at::obj_delete);                                       // 03D122 jmp obj_delete
}
