// A prompt sprite fixed on the screen: it blinks 16 frames on, 16 off with a
// sound each time it shows, and goes away once the camera has moved to
// another 16-pixel column.
#include "actors1_common.h"

namespace {

// State 1, every frame (after the two tables of the set-up).
void prompt_running() {
  op_addq_w(1, Fld(1, prompt::blink_count));        // 0161E2 addq.w #1,86(a1)
  op_subq_w(1, Fld(1, obj::timer));                 // 0161E6 subq.w #1,80(a1)
  if (br(CC_MI)) {                                  // 0161EA bpl.s $016208
    // The camera check: re-armed while the camera stays in its column.
    op_move_w(AbsW(ram::camera_x), Dn(0));          // 0161EC move.w ($FFB1D2).w,d0
    op_andi_w(0xFFF0, Dn(0));                       // 0161F0 andi.w #$FFF0,d0
    op_cmp_w(Fld(1, prompt::camera_mark), Dn(0));   // 0161F4 cmp.w 82(a1),d0
    if (br(CC_NE)) TR_JMP_L(at::obj_clear_slot_a1); // 0161F8 bne.s $016202 / 016202 jmp obj_clear_slot_a1
    op_move_w(Imm(32), Fld(1, obj::timer));         // 0161FA move.w #32,80(a1)
    TR_RTS();                                       // 016200 rts
  }
  op_move_w(Fld(1, prompt::blink_count), Dn(0));    // 016208 move.w 86(a1),d0
  op_andi_w(15, Dn(0));                             // 01620C andi.w #15,d0
  if (br(CC_NE)) TR_RTS();                          // 016210 bne.s $016236
  op_tst_b(Fld(1, obj::hidden));                    // 016212 tst.b 28(a1)
  if (br(CC_EQ)) {                                  // 016216 beq.s $016230
    op_move_b(Imm(1), Fld(1, obj::hidden));         // 016230 move.b #1,28(a1)
    TR_RTS();                                       // 016236 rts
  }
  op_clr_b(Fld(1, obj::hidden));                    // 016218 clr.b 28(a1)
  op_move_w(Imm(0x0068), Dn(7));                    // 01621C move.w #$0068,d7
  op_tst_w(Fld(1, prompt::sound_select));           // 016220 tst.w 96(a1)
  if (!br(CC_EQ)) {                                 // 016224 beq.s $01622A
    op_move_w(Imm(0x0427), Dn(7));                  // 016226 move.w #$0427,d7
  }
  TR_JMP_L(at::snd_request);                        // 01622A jmp snd_request
}

}  // namespace

VXM_ROUTINE(0x01615C, actor_blinking_prompt) {
  op_tst_w(Fld(1, obj::state));                                   // 01615C tst.w 2(a1)
  if (br(CC_NE)) return prompt_running();                         // 016160 bne.w $0161E2
  op_andi_w(3, Fld(1, prompt::variant));                          // 016164 andi.w #3,84(a1)
  op_move_w(Fld(1, prompt::variant), Dn(0));                      // 01616A move.w 84(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 01616E add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                         // 016170 add.w d0,d0
  op_move_l(PcTable(rom::PROMPT_POSITION_TABLE, 0), Dn(1));       // 016172 move.l $0161C2(pc,d0.w),d1
  op_move_w(Dn(1), Fld(1, obj::y));                               // 016176 move.w d1,10(a1)
  op_swap(1);                                                     // 01617A swap d1
  op_move_w(Dn(1), Fld(1, obj::x));                               // 01617C move.w d1,6(a1)
  op_move_l(PcTable(rom::PROMPT_ANIM_TABLE, 0), Fld(1, obj::anim_script));  // 016180 move.l $0161D2(pc,d0.w),34(a1)
  op_clr_w(Fld(1, obj::events));                                  // 016186 clr.w 38(a1)
  op_ori_b(4, Fld(1, obj::flags));                                // 01618A ori.b #4,39(a1): screen coordinates
  op_clr_w(Fld(1, obj::anim_timer));                              // 016190 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                              // 016194 clr.w 32(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 016198 move.b #$FF,24(a1)
  op_move_w(Imm(128), Fld(1, obj::timer));                        // 01619E move.w #128,80(a1)
  op_move_w(AbsW(ram::camera_x), Dn(0));                          // 0161A4 move.w ($FFB1D2).w,d0
  op_andi_w(0xFFF0, Dn(0));                                       // 0161A8 andi.w #$FFF0,d0
  op_move_w(Dn(0), Fld(1, prompt::camera_mark));                  // 0161AC move.w d0,82(a1)
  op_move_w(Imm(0xFFFF), Fld(1, prompt::blink_count));            // 0161B0 move.w #-1,86(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                          // 0161B6 move.w #1,2(a1)
  TR_RTS();                                                       // 0161BC rts
}
