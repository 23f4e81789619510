// The figure's dasher (type 174, slot $FFD200): shows up below the point
// where the figure released it, drops into place, turns harmful and races
// off to the left, faster every frame, until it is 64 pixels past the view;
// then it starts again from the release point. After the fifth run it
// bursts into 13 shots fanned out from the release point, lets the figure
// go on and frees its slot.
#include "attack_common.h"

namespace {

constexpr uint32_t SND_DASHER_APPEAR = 0x0493;
constexpr int FLAG_HURTS = 4;
constexpr uint16_t RUNS_BEFORE_BURST = 5;

}  // namespace

VXM_ROUTINE(0x029558, actor_dasher_029558) {
  uint32_t state_routine = state_table_target(rom::DASHER_STATE_TABLE);  // 029558-02955E
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));                   // 029562 jmp $029566(pc,d0.w)
}

VXM_ROUTINE(0x029570, actor_create_dasher_029570) {
  op_lea(AbsL(slot::address(attack::DASHER_SLOT)), 2);           // 029570 lea ($FFD200).l,a2
  op_move_l(Imm(0x00AE0000), Dn(0));                             // 029576 move.l #$00AE0000,d0
  op_move_l(Imm(0x03010011), Dn(1));                             // 02957C move.l #$03010011,d1
  TR_JSR_L(0x029582, at::obj_init_from_registers);               // 029582 jsr obj_init_from_registers
  op_move_w(Fld(1, obj::x), Fld(2, dasher::release_x));          // 029588 move.w 6(a1),80(a2)
  op_move_w(Fld(1, obj::y), Fld(2, dasher::release_y));          // 02958E move.w 10(a1),82(a2)
  op_addq_w(1, Fld(2, obj::state));                              // 029594 addq.w #1,2(a2)
  TR_RTS();                                                      // 029598 rts
}

VXM_ROUTINE(0x02959A, actor_dasher_appear_02959a) {
  op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));                  // 02959A bclr #4,39(a1)
  op_move_w(Fld(1, dasher::release_x), Dn(0));                   // 0295A0 move.w 80(a1),d0
  op_move_w(Dn(0), Fld(1, obj::x));                              // 0295A4 move.w d0,6(a1)
  op_move_w(Fld(1, dasher::release_y), Dn(0));                   // 0295A8 move.w 82(a1),d0
  op_addi_w(16, Dn(0));                                          // 0295AC addi.w #16,d0
  op_move_w(Dn(0), Fld(1, obj::y));                              // 0295B0 move.w d0,10(a1)
  op_move_w(Imm(0), Fld(1, obj::x_vel));                         // 0295B4 move.w #0,14(a1)
  op_clr_w(Fld(1, obj::anim_timer));                             // 0295BA clr.w 30(a1)
  op_move_l(Imm(rom::DASHER_ANIM_APPEAR), Fld(1, obj::anim_script));  // 0295BE move.l #$0295DA,34(a1)
  op_clr_w(Fld(1, obj::substate));                               // 0295C6 clr.w 4(a1)
  op_move_w(Imm(SND_DASHER_APPEAR), Dn(7));                      // 0295CA move.w #$0493,d7
  TR_JSR_L(0x0295CE, at::snd_request);                           // 0295CE jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                              // 0295D4 addq.w #1,2(a1)
  TR_RTS();                                                      // 0295D8 rts
}

VXM_ROUTINE(0x029612, actor_dasher_descend_029612) {
  op_addq_w(1, Fld(1, obj::substate));                           // 029612 addq.w #1,4(a1)
  op_move_w(Fld(1, obj::substate), Dn(0));                       // 029616 move.w 4(a1),d0
  op_cmpi_w(17, Dn(0));                                          // 02961A cmpi.w #17,d0
  if (!br(CC_GE)) {                                              // 02961E bge.s $02965A
    // Three drops of 8 pixels, each with the next animation.
    struct Drop {
      uint32_t pc;
      uint16_t frame;
      uint32_t script;
    };
    static constexpr Drop drops[] = {{0x029620, 8, rom::DASHER_ANIM_DROP_8},
                                     {0x029634, 4, rom::DASHER_ANIM_DROP_4},
                                     {0x029648, 2, rom::DASHER_ANIM_DROP_2}};
    for (const Drop& d : drops) {
      op_cmpi_w(d.frame, Dn(0));                                 // +0 cmpi.w #n,d0
      if (br(CC_NE)) continue;                                   // +4 bne.s (next test)
      op_move_l(Imm(d.script), Fld(1, obj::anim_script));        // +6 move.l #script,34(a1)
      op_addq_w(8, Fld(1, obj::y));                              // +14 addq.w #8,10(a1)
      if (d.frame != 2) bra();                                   // +18 bra.s $02965A
      break;
    }
  }
  op_cmpi_w(24, Dn(0));                                          // 02965A cmpi.w #24,d0
  if (br(CC_NE)) TR_RTS();                                       // 02965E bne.s $029682
  op_move_w(Imm(32), Fld(1, obj::box_w));                        // 029660 move.w #32,54(a1)
  op_move_w(Imm(32), Fld(1, obj::box_h));                        // 029666 move.w #32,56(a1)
  // A2 is whatever the object manager left there (its sprite-table cursor).
  op_move_w(Imm(16), Fld(2, obj::contact_damage));               // 02966C move.w #16,68(a2)
  op_bset(Imm(FLAG_HURTS), Fld(1, obj::flags));                  // 029672 bset #4,39(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                      // 029678 move.w #1,4(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 02967E addq.w #1,2(a1)
  TR_RTS();                                                      // 029682 rts
}

VXM_ROUTINE(0x029684, actor_dasher_dash_029684) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                         // 029684 move.w ($B1D2).w,d0
  op_subi_w(64, Dn(0));                                          // 029688 subi.w #64,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                               // 02968C cmp.w 6(a1),d0
  if (!br(CC_HI)) {                                              // 029690 bhi.s $02969C
    op_subi_l(0x00010000, Fld(1, obj::x_vel));                   // 029692 subi.l #$10000,14(a1)
    TR_RTS();                                                    // 02969A rts
  }
  op_clr_l(Fld(1, obj::x_vel));                                  // 02969C clr.l 14(a1)
  op_subq_w(1, Fld(1, obj::substate));                           // 0296A0 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                       // 0296A4 bne.s $0296B6
  op_addq_w(1, Fld(1, dasher::runs));                            // 0296A6 addq.w #1,84(a1)
  op_cmpi_w(RUNS_BEFORE_BURST, Fld(1, dasher::runs));            // 0296AA cmpi.w #5,84(a1)
  if (!br(CC_NE)) {                                              // 0296B0 bne.s $0296B8
    op_addq_w(1, Fld(1, obj::state));                            // 0296B2 addq.w #1,2(a1)
    TR_RTS();                                                    // 0296B6 rts
  }
  op_move_w(Imm(1), Fld(1, obj::state));                         // 0296B8 move.w #1,2(a1)
  TR_RTS();                                                      // 0296BE rts
}

VXM_ROUTINE(0x0296C0, actor_dasher_burst_0296c0) {
  op_moveq(12, 7);                                               // 0296C0 moveq #12,d7
  do {
    op_move_l(Imm(0x00490113), Dn(0));                           // 0296C2 move.l #$00490113,d0
    op_move_l(Imm(0x0C310013), Dn(1));                           // 0296C8 move.l #$0C310013,d1
    op_move_w(Fld(1, dasher::release_x), Dn(2));                 // 0296CE move.w 80(a1),d2
    op_move_w(Fld(1, dasher::release_y), Dn(3));                 // 0296D2 move.w 82(a1),d3
    TR_JSR_L(0x0296D6, at::obj_spawn_from_registers);            // 0296D6 jsr obj_spawn_from_registers
    if (br(CC_CS)) continue;                                     // 0296DC bcs.s $029710
    op_move_w(Imm(8), Fld(2, obj::box_w));                       // 0296DE move.w #8,54(a2)
    op_move_w(Imm(8), Fld(2, obj::box_h));                       // 0296E4 move.w #8,56(a2)
    op_move_l(Imm(rom::DASHER_ANIM_APPEAR), Fld(2, obj::anim_script));  // 0296EA move.l #$0295DA,34(a2)
    op_moveq(0, 4);                                              // 0296F2 moveq #0,d4
    op_move_b(PcIdx(0x0296F6, tr_ext(7, false, 0x38)), Dn(4));   // 0296F4 move.b $02972E(pc,d7.w),d4
    op_move_w(Imm(128), Dn(5));                                  // 0296F8 move.w #128,d5
    // The sine and cosine change D6 and D7: the shot count is kept aside.
    op_move_w(Dn(7), PreDec(7));                                 // 0296FC move.w d7,-(a7)
    TR_JSR_W(0x0296FE, at::math_velocity_from_direction);        // 0296FE jsr math_velocity_from_direction
    op_move_w(PostInc(7), Dn(7));                                // 029702 move.w (a7)+,d7
    op_asl_l(3, 4);                                              // 029704 asl.l #3,d4
    op_asl_l(3, 5);                                              // 029706 asl.l #3,d5
    op_move_l(Dn(4), Fld(2, obj::x_vel));                        // 029708 move.l d4,14(a2)
    op_move_l(Dn(5), Fld(2, obj::y_vel));                        // 02970C move.l d5,18(a2)
  } while (op_dbf(7));                                           // 029710 dbf d7,$0296C2
  op_clr_w(AbsL(attack::DASHER_LIVE));                           // 029714 clr.w ($FF2800).l
  TR_JMP_L(at::obj_clear_slot_a1);                               // 02971A jmp obj_clear_slot_a1
}
