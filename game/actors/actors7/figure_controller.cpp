// The type-261 figure's handler: it drops any pending damage's high byte,
// then runs its state table; set-up, the animated-block start and the
// pass-count branch sit inside the handler. Beside it: the ledge rows, and
// the block routines that write solid blocks into the two pools, among them
// the edge spawners that the pull states call.
#include "game/actors/actors7/figure_scene.h"
#include "game/actors/state_dispatch.h"

using namespace bgfigure_scene;

namespace {

constexpr uint32_t SETUP = 0x02DCF0, ANIM_START = 0x02DEFE, PASS_BRANCH = 0x02DF1E;
constexpr uint16_t SETUP_BLOCK_Y = 452;
constexpr uint16_t LEDGE_Y = 256;
constexpr uint16_t BLOCK_FLAGS = 0x0021;  // moves by velocity, solid

// Creates one of the scene's parts: a cleared slot with the part type and a frame.
void new_part(uint32_t pc, uint32_t slot_address, uint16_t frame) {
  op_lea(AbsW(slot_address), 2);                      // +0 lea (slot).w,a2
  TR_JSR_L(pc + 4, at::obj_clear_slot_a2);            // +4 jsr obj_clear_slot_a2
  op_move_w(Imm(PART_TYPE), Ind(2));                  // +10 move.w #213,(a2)
  op_move_w(Imm(frame), Fld(2, obj::frame));          // +14 move.w #frame,22(a2)
}

}  // namespace

VXM_ROUTINE(0x02DCA2, bgfigure_dispatch) {
  op_clr_b(Fld(1, obj::damage));                                        // 02DCA2 clr.b 62(a1)
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 02DCA6 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 02DCAA add.w d0,d0
  switch (table_jump(rom::BGFIGURE_STATE_TABLE,                         // 02DCAC move.w $02DCB4(pc,d0.w),d0
                     {SETUP, ANIM_START, PASS_BRANCH})) {               // 02DCB0 jmp $02DCB4(pc,d0.w)
    case SETUP:
      op_clr_w(AbsW(ram::camera_mode));                                 // 02DCF0 clr.w ($FFB366).w
      op_clr_l(AbsW(ram::camera_y_step));                               // 02DCF4 clr.l ($FFB1DE).w
      op_clr_l(AbsW(ram::camera_x_step));                               // 02DCF8 clr.l ($FFB1DA).w
      op_move_w(Imm(4), AbsW(ram::scroll_mode));                        // 02DCFC move.w #4,($FFB3B8).w
      TR_BSR_W(0x02DD02, at::bgfigure_clear_block_slots);               // 02DD02 bsr.w $02E5E4
      op_lea(AbsW(POOL_A), 2);                                          // 02DD06 lea ($C380).w,a2
      op_moveq(0, 0);                                                   // 02DD0A moveq #0,d0
      op_move_w(Imm(3424), Dn(6));                                      // 02DD0C move.w #3424,d6
      op_move_w(Imm(SETUP_BLOCK_Y), Dn(7));                             // 02DD10 move.w #452,d7
      TR_BSR_W(0x02DD14, at::bgfigure_place_block);                     // 02DD14 bsr.w $02E6B4
      op_lea(Disp(2, 128), 2);                                          // 02DD18 lea 128(a2),a2
      op_moveq(0, 0);                                                   // 02DD1C moveq #0,d0
      op_move_w(Imm(3456), Dn(6));                                      // 02DD1E move.w #3456,d6
      op_move_w(Imm(SETUP_BLOCK_Y), Dn(7));                             // 02DD22 move.w #452,d7
      TR_BSR_W(0x02DD26, at::bgfigure_place_block);                     // 02DD26 bsr.w $02E6B4

      new_part(0x02DD2A, DUST, 55);                                     // 02DD2A-02DD3D
      op_move_b(Imm(0xFF), Fld(2, obj::priority));                      // 02DD3E move.b #$FF,24(a2)
      op_move_b(Imm(1), Fld(2, obj::hidden));                           // 02DD44 move.b #1,28(a2)

      new_part(0x02DD4A, HAZARD, 56);                                   // 02DD4A-02DD5D
      op_move_b(Imm(0xFF), Fld(2, obj::priority));                      // 02DD5E move.b #$FF,24(a2)
      op_bset(Imm(4), Fld(2, obj::flags));                              // 02DD64 bset #4,39(a2)
      op_move_w(Imm(24), Fld(2, obj::box_w));                           // 02DD6A move.w #24,54(a2)
      op_move_w(Imm(64), Fld(2, obj::box_h));                           // 02DD70 move.w #64,56(a2)
      op_move_w(Imm(16), Fld(2, obj::contact_damage));                  // 02DD76 move.w #16,68(a2)
      op_move_b(Imm(1), Fld(2, obj::hidden));                           // 02DD7C move.b #1,28(a2)

      new_part(0x02DD82, ROCK, 86);                                     // 02DD82-02DD95
      op_move_b(Imm(1), Fld(2, obj::hidden));                           // 02DD96 move.b #1,28(a2)

      new_part(0x02DD9C, LINE, 86);                                     // 02DD9C-02DDAF
      op_move_b(Imm(0xFF), Fld(2, obj::priority));                      // 02DDB0 move.b #$FF,24(a2)
      op_bset(Imm(4), Fld(2, obj::flags));                              // 02DDB6 bset #4,39(a2)
      op_move_w(AbsW(ram::camera_x), Fld(2, obj::x));                   // 02DDBC move.w ($FFB1D2).w,6(a2)
      op_move_w(AbsW(ram::camera_y), Dn(0));                            // 02DDC2 move.w ($FFB1D6).w,d0
      op_addi_w(224, Dn(0));                                            // 02DDC6 addi.w #224,d0
      op_move_w(Dn(0), Fld(2, obj::y));                                 // 02DDCA move.w d0,10(a2)
      op_move_w(Imm(511), Fld(2, obj::box_w));                          // 02DDCE move.w #511,54(a2)
      op_move_w(Imm(4), Fld(2, obj::box_h));                            // 02DDD4 move.w #4,56(a2)
      op_move_w(Imm(24), Fld(2, obj::contact_damage));                  // 02DDDA move.w #24,68(a2)
      op_move_b(Imm(1), Fld(2, obj::hidden));                           // 02DDE0 move.b #1,28(a2)

      op_lea(AbsW(CORE), 2);                                            // 02DDE6 lea ($C100).w,a2
      TR_JSR_L(0x02DDEA, at::obj_clear_slot_a2);                        // 02DDEA jsr obj_clear_slot_a2
      op_move_w(Imm(TYPE), Ind(2));                                     // 02DDF0 move.w #261,(a2)
      op_ori_w(0x00C1, Disp(2, 38));                                    // 02DDF4 ori.w #$00C1,38(a2)
      op_move_w(Imm(0xFFFF), Fld(2, obj::hp));                          // 02DDFA move.w #-1,64(a2)
      op_clr_w(Fld(2, obj::damage));                                    // 02DE00 clr.w 62(a2)
      op_move_w(Imm(128), AbsW(ram::scaled_hit_points));                // 02DE04 move.w #128,($FFB178).w
      TR_JSR_W(0x02DE0A, at::util_scale_hit_points);                    // 02DE0A jsr ($1068).w
      op_move_w(AbsW(ram::scaled_hit_points), Fld(1, bgfigure::hit_points));  // 02DE0E move.w ($FFB178).w,86(a1)
      op_clr_b(Fld(1, bgfigure::pass_count));                           // 02DE14 clr.b 88(a1)
      op_move_w(Imm(1), Fld(1, obj::box_w));                            // 02DE18 move.w #1,54(a1)
      op_move_w(Imm(80), Fld(1, obj::box_h));                           // 02DE1E move.w #80,56(a1)
      op_move_w(Imm(16), Fld(1, obj::contact_damage));                  // 02DE24 move.w #16,68(a1)
      op_addq_w(1, Fld(1, obj::state));                                 // 02DE2A addq.w #1,2(a1)
      op_move_w(Imm(57), Fld(1, obj::frame));                           // 02DE2E move.w #57,22(a1)
      op_move_b(Imm(0xFF), Fld(1, obj::priority));                      // 02DE34 move.b #$FF,24(a1)
      op_move_b(Imm(1), Fld(1, obj::hidden));                           // 02DE3A move.b #1,28(a1)
      op_clr_b(AbsW(ram::player_priority));                             // 02DE40 clr.b ($FFC018).w
      TR_RTS();                                                         // 02DE44 rts
    case ANIM_START:
      restart_anim_b(rom::BGFIGURE_ANIM_MIDDLE);                        // 02DEFE-02DF11
      op_move_w(Imm(32), Fld(1, obj::substate));                        // 02DF12 move.w #32,4(a1)
      op_addq_w(1, Fld(1, obj::state));                                 // 02DF18 addq.w #1,2(a1)
      TR_RTS();                                                         // 02DF1C rts
    case PASS_BRANCH:
      op_btst(Imm(0), Fld(1, bgfigure::pass_count));                    // 02DF1E btst #0,88(a1)
      if (!br(CC_NE)) {                                                 // 02DF24 bne.s $02DF30
        op_addq_w(1, Fld(1, obj::state));                               // 02DF26 addq.w #1,2(a1)
        op_addq_b(1, Fld(1, bgfigure::pass_count));                     // 02DF2A addq.b #1,88(a1)
        TR_RTS();                                                       // 02DF2E rts
      }
      op_move_w(Imm(10), Fld(1, obj::state));                           // 02DF30 move.w #10,2(a1)
      op_addq_b(1, Fld(1, bgfigure::pass_count));                       // 02DF36 addq.b #1,88(a1)
      TR_RTS();                                                         // 02DF3A rts
    default:
      return;  // another state ran through the computed jump
  }
}

VXM_ROUTINE(0x02DF3C, bgfigure_state_goto_16) {
  op_move_w(Imm(16), Fld(1, obj::state));  // 02DF3C move.w #16,2(a1)
  TR_RTS();                                 // 02DF42 rts
}

VXM_ROUTINE(0x02E5E4, bgfigure_clear_block_slots) {
  op_lea(AbsW(POOL_A), 2);                        // 02E5E4 lea ($C380).w,a2
  op_move_w(Imm(2 * POOL_SLOTS - 1), Dn(0));      // 02E5E8 move.w #19,d0
  do {
    TR_JSR_L(0x02E5EC, at::obj_clear_slot_a2);    // 02E5EC jsr obj_clear_slot_a2
    op_lea(Disp(2, 128), 2);                      // 02E5F2 lea 128(a2),a2
  } while (op_dbf(0));                            // 02E5F6 dbf d0,$02E5EC
  TR_RTS();                                       // 02E5FA rts
}

// The edge spawners: the pool-A block comes when the counter meets the
// caller's interval mask, the pool-B block on counter values 0 and 64 of
// every 256 (the mask is $BF).
namespace {
void spawn_edge_blocks(uint32_t pc, uint32_t at_edge, uint16_t y_pool_a, uint16_t y_pool_b) {
  op_move_w(Fld(1, bgfigure::edge_counter), Dn(0));  // +0 move.w 84(a1),d0
  op_and_w(Dn(1), Dn(0));                            // +4 and.w d1,d0
  if (!br(CC_NE)) {                                  // +6 bne.s +20
    op_lea(AbsL(POOL_A), 2);                         // +8 lea ($FFC380).l,a2
    op_move_w(Imm(y_pool_a), Dn(7));                 // +14 move.w #y,d7
    TR_BSR_S(pc + 18, at_edge);                      // +18 bsr.s edge
  }
  op_move_w(Fld(1, bgfigure::edge_counter), Dn(0));  // +20 move.w 84(a1),d0
  op_addq_w(1, Fld(1, bgfigure::edge_counter));      // +24 addq.w #1,84(a1)
  op_andi_w(0x00BF, Dn(0));                          // +28 andi.w #$00BF,d0
  if (br(CC_NE)) TR_RTS();                           // +32 bne.s +46 / +46 rts
  op_lea(AbsL(POOL_B), 2);                           // +34 lea ($FFC880).l,a2
  op_move_w(Imm(y_pool_b), Dn(7));                   // +40 move.w #y,d7
  TR_BRA(at_edge);                                   // +44 bra.s edge
}
}  // namespace

VXM_ROUTINE(0x02E63C, bgfigure_spawn_edge_blocks_left) {
  spawn_edge_blocks(0x02E63C, at::bgfigure_block_at_left_edge, 0x01D0, 0x0140);  // 02E63C-02E66B
}

VXM_ROUTINE(0x02E66C, bgfigure_spawn_edge_blocks_right) {
  spawn_edge_blocks(0x02E66C, at::bgfigure_block_at_right_edge, 0x0140, 0x01D0);  // 02E66C-02E699
}

VXM_ROUTINE(0x02E69A, bgfigure_block_at_left_edge) {
  op_move_w(AbsW(ram::camera_x), Dn(6));     // 02E69A move.w ($FFB1D2).w,d6
  op_subi_w(32, Dn(6));                      // 02E69E subi.w #32,d6
  TR_BRA(at::bgfigure_place_block_of_10);    // 02E6A2 bra.s $02E6B0
}

VXM_ROUTINE(0x02E6A4, bgfigure_block_at_right_edge) {
  op_move_w(AbsW(ram::camera_x), Dn(6));     // 02E6A4 move.w ($FFB1D2).w,d6
  op_addi_w(0x0160, Dn(6));                  // 02E6A8 addi.w #$0160,d6
  TR_BRA(at::bgfigure_place_block_of_10);    // 02E6AC bra.w $02E6B0
}

VXM_ROUTINE(0x02E6B0, bgfigure_place_block_of_10) {
  op_move_w(Imm(POOL_SLOTS - 1), Dn(0));     // 02E6B0 move.w #9,d0
  TR_TAIL(at::bgfigure_place_block, 0);      // falls into $02E6B4
}

VXM_ROUTINE(0x02E6B4, bgfigure_place_block) {
  for (;;) {
    op_tst_w(Ind(2));                                       // 02E6B4 tst.w (a2)
    if (br(CC_EQ)) break;                                   // 02E6B6 beq.s $02E6C4
    op_lea(Disp(2, 128), 2);                                // 02E6B8 lea 128(a2),a2
    if (!op_dbf(0)) TR_BRA(at::bgfigure_return);            // 02E6BC dbf d0,$02E6B4 / 02E6C0 bra.w $02E6EE
  }
  op_move_w(Imm(PART_TYPE), Ind(2));                        // 02E6C4 move.w #213,(a2)
  op_move_w(Imm(BLOCK_FLAGS), Dn(1));                       // 02E6C8 move.w #$0021,d1
  op_or_w(Dn(1), Disp(2, 38));                              // 02E6CC or.w d1,38(a2)
  op_move_w(Dn(6), Fld(2, obj::x));                         // 02E6D0 move.w d6,6(a2)
  op_move_w(Dn(7), Fld(2, obj::y));                         // 02E6D4 move.w d7,10(a2)
  op_move_l(Imm(rom::BGFIGURE_BLOCK_ANIM), Fld(2, obj::anim_script));  // 02E6D8 move.l #$0002E6F0,34(a2)
  op_move_w(Imm(16), Fld(2, obj::box_w));                   // 02E6E0 move.w #16,54(a2)
  op_move_w(Imm(24), Fld(2, obj::box_h));                   // 02E6E6 move.w #24,56(a2)
  TR_RTS();                                                 // 02E6EC rts
}

VXM_ROUTINE(0x02E6EE, bgfigure_return) {
  TR_RTS();  // 02E6EE rts
}

VXM_ROUTINE(0x02E7EE, bgfigure_state_ledge_rows) {
  static constexpr uint16_t XS[6] = {3424, 3456, 3488, 3712, 3680, 3648};
  op_move_w(Imm(LEDGE_Y), Dn(7));                           // 02E7EE move.w #256,d7
  op_move_w(Imm(XS[0]), Dn(6));                             // 02E7F2 move.w #3424,d6
  TR_BSR_S(0x02E7F6, at::bgfigure_place_block_of_20);       // 02E7F6 bsr.s $02E840
  for (uint32_t i = 1, pc = 0x02E7F8; i < 6; ++i, pc += 10) {
    op_move_w(Imm(XS[i]), Dn(6));                           // 02E7F8+10i move.w #x,d6
    op_move_w(Imm(LEDGE_Y), Dn(7));                         // 02E7FC+10i move.w #256,d7
    TR_BSR_S(pc + 8, at::bgfigure_place_block_of_20);       // 02E800+10i bsr.s $02E840
  }
  op_move_w(Imm(128), Fld(1, obj::substate));               // 02E82A move.w #128,4(a1)
  op_addq_w(1, Fld(1, obj::state));                         // 02E830 addq.w #1,2(a1)
  op_move_w(Imm(0x048C), Dn(7));                            // 02E834 move.w #$048C,d7
  TR_JSR_L(0x02E838, at::snd_request);                      // 02E838 jsr snd_request
  TR_RTS();                                                 // 02E83E rts
}

// Decoded from the operand words of the ledge rows' last instructions.
VXM_ROUTINE(0x02E832, bgfigure_stray_entry_2e832) {
  op_ori_b(0x3C, Dn(2));                                    // 02E832 ori.b #$3C,d2
  tr_a(4) = tr_sub<4>(0x4EB90000, tr_a(4));                 // 02E836 subi.l #$4EB90000,a4
  tr_charge(tr_cyc_imm(SZ_L));
  op_scc(CC_GT, Idx(0, tr_ext(4, true, 117)));              // 02E83C sgt 117(a0,d4.l)
  TR_TAIL(at::bgfigure_place_block_of_20, 0);               // falls into $02E840
}

VXM_ROUTINE(0x02E840, bgfigure_place_block_of_20) {
  op_lea(AbsW(POOL_A), 2);                                  // 02E840 lea ($C380).w,a2
  op_moveq(2 * POOL_SLOTS - 1, 0);                          // 02E844 moveq #19,d0
  TR_BRA(at::bgfigure_place_block);                         // 02E846 bra.w $02E6B4
}
