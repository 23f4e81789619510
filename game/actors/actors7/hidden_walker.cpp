// The hidden walker: markers make it in a fixed slot of their own; it waits
// for the player, wakes and opens its section of the stage layout, settles
// while the screen shakes, walks a fixed pattern of standing, chasing and
// pacing (hopping when blocked), flickers while hurt and breaks into four
// falling pieces. Its state tables are the cartridge's.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t WALKER_TYPE = 221, QUIET_TYPE = 260, PIECE_TYPE = 222;
constexpr uint16_t WAKE_DISTANCE = 128;
constexpr uint16_t FRAME_A = 626, FRAME_B = 625, FIRST_PIECE_FRAME = 627, HIDDEN_FRAME = 0x026E;
constexpr uint16_t SND_WAKE = 0x026F, SND_BREAK = 0x0473;
constexpr uint32_t STEP = 0x6000;                 // 0.375 px/frame per frame
constexpr uint32_t HOP = 0xFFFE0000;              // -2.0
constexpr uint32_t PIECE_GRAVITY = 0x3000;
constexpr int PHASE = 83;                         // low byte of the step count
constexpr int PIECE_Y_VELS = 16;                  // from the x velocities

// A marker: the walker of index k in its fixed slot, at the marker's place.
void make_walker(uint32_t pc, uint32_t slot, uint16_t k) {
  op_lea(AbsW(slot), 2);                                                   // +00 lea (slot).w,a2
  TR_JSR_L(pc + 4, at::obj_clear_slot_a2);                                 // +04 jsr obj_clear_slot_a2
  TR_BSR_S(pc + 10, at::walker_marker_make);                               // +0A bsr.s walker_marker_make
  op_move_w(Imm(k), Fld(2, obj::timer));                                   // +0C move.w #k,80(a2)
  TR_RTS();                                                                // +12 rts
}

// The shared right and left rules: accelerate up to the integer speed given.
void accelerate(bool right) {
  op_cmpi_w(right ? 2 : 0xFFFD, Fld(1, obj::x_vel));                       // +00 cmpi.w #2/#-3,14(a1)
  if (!br(CC_EQ)) {                                                        // +06 beq.s +10
    if (right)
      op_addi_l(STEP, Fld(1, obj::x_vel));                                 // +08 addi.l #$6000,14(a1)
    else
      op_subi_l(STEP, Fld(1, obj::x_vel));                                 // +08 subi.l #$6000,14(a1)
  }
  if (right)
    op_move_b(Imm(1), Fld(1, obj::facing));                                // +10 move.b #1,26(a1)
  else
    op_clr_b(Fld(1, obj::facing));                                         // +10 clr.b 26(a1)
}

}  // namespace

VXM_ROUTINE(0x02D784, walker_marker_d080) { make_walker(0x02D784, slot::address(33), 0); }  // 02D784-02D797
VXM_ROUTINE(0x02D798, walker_marker_d100) { make_walker(0x02D798, slot::address(34), 1); }  // 02D798-02D7AB
VXM_ROUTINE(0x02D7AC, walker_marker_d180) { make_walker(0x02D7AC, slot::address(35), 2); }  // 02D7AC-02D7BF
VXM_ROUTINE(0x02D7C0, walker_marker_d200) { make_walker(0x02D7C0, slot::address(36), 3); }  // 02D7C0-02D7D3

VXM_ROUTINE(0x02D7D4, walker_marker_make) {
  op_move_w(Imm(WALKER_TYPE), Ind(2));                                     // 02D7D4 move.w #221,(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                               // 02D7D8 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                               // 02D7DE move.l 10(a1),10(a2)
  TR_JMP_L(at::obj_clear_slot_a1);                                         // 02D7E4 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x02D7EC, walker_dispatch) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 02D7EC move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 02D7F0 add.w d0,d0
  table_jump(rom::TYPE221_WALKER_STATES, {});                                      // 02D7F2 move.w $02D7FA(pc,d0.w),d0 / 02D7F6 jmp $02D7FA(pc,d0.w)
}

VXM_ROUTINE(0x02D808, walker_hidden_dispatch) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 02D808 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 02D80C add.w d0,d0
  // 02D80E move.w $02D816(pc,d0.w),d0 / 02D812 jmp $02D816(pc,d0.w)
  if (table_jump(rom::WALKER_HIDDEN_STATES, {rom::WALKER_HIDDEN_STATES + 14}) == 0) return;
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 02D824 move.b #1,28(a1)
  TR_TAIL(at::walker_hidden_init, 0);                                      // runs on into $02D82A
}

VXM_ROUTINE(0x02D82A, walker_hidden_init) {
  op_bclr(Imm(7), Fld(1, obj::flags));                                     // 02D82A bclr #7,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 02D830 bclr #6,39(a1)
  op_clr_l(Fld(1, obj::x_vel));                                            // 02D836 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 02D83A clr.l 18(a1)
  op_move_w(Imm(HIDDEN_FRAME), Fld(1, obj::frame));                        // 02D83E move.w #$026E,22(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                             // 02D844 move.b #$FF,24(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 02D84A addq.w #1,2(a1)
  TR_RTS();                                                                // 02D84E rts
}

VXM_ROUTINE(0x02D850, walker_state_wait_player) {
  op_move_w(AbsW(ram::player_x), Dn(0));                                   // 02D850 move.w ($FFC006).w,d0
  op_sub_w(Fld(1, obj::x), Dn(0));                                         // 02D854 sub.w 6(a1),d0
  if (!br(CC_PL)) op_neg_w(Dn(0));                                         // 02D858 bpl.s $02D85C / 02D85A neg.w d0
  op_cmpi_w(WAKE_DISTANCE, Dn(0));                                         // 02D85C cmpi.w #128,d0
  if (br(CC_GE)) TR_RTS();                                                 // 02D860 bge.s $02D8A2 / 02D8A2 rts
  op_ori_w(0x0091, Fld(1, obj::events));                                   // 02D862 ori.w #$0091,38(a1)
  op_bclr(Imm(1), Fld(1, obj::flags));                                     // 02D868 bclr #1,39(a1)
  op_move_w(Imm(16), Fld(1, obj::box_w));                                  // 02D86E move.w #16,54(a1)
  op_move_w(Imm(48), Fld(1, obj::box_h));                                  // 02D874 move.w #48,56(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));                         // 02D87A move.w #16,68(a1)
  op_move_w(Imm(8), Fld(1, obj::substate));                                // 02D880 move.w #8,4(a1)
  op_move_w(Imm(32), Fld(1, obj::hp));                                     // 02D886 move.w #32,64(a1)
  op_cmpi_w(QUIET_TYPE, Ind(1));                                           // 02D88C cmpi.w #260,(a1)
  if (!br(CC_EQ)) {                                                        // 02D890 beq.s $02D89E
    op_move_b(Imm(0), Fld(1, obj::hidden));                                // 02D892 move.b #0,28(a1)
    TR_JSR_L(0x02D898, at::walker_open_layout);                            // 02D898 jsr walker_open_layout
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 02D89E addq.w #1,2(a1)
  TR_RTS();                                                                // 02D8A2 rts
}

VXM_ROUTINE(0x02DB14, walker_open_layout) {
  op_move_w(Fld(1, obj::timer), Dn(5));                                    // 02DB14 move.w 80(a1),d5
  op_move_w(Dn(5), Dn(6));                                                 // 02DB18 move.w d5,d6
  op_add_w(Dn(6), Dn(6));                                                  // 02DB1A add.w d6,d6
  op_move_w(Dn(6), Dn(7));                                                 // 02DB1C move.w d6,d7
  op_add_w(Dn(7), Dn(7));                                                  // 02DB1E add.w d7,d7
  op_lea(PcRel(rom::WALKER_SECTION_SCRIPTS), 0);                           // 02DB20 lea $02DB64(pc),a0
  op_move_l(Idx(0, tr_ext(7, false, 0)), AbsW(ram::anim_b_script));        // 02DB24 move.l 0(a0,d7.w),($FFB184).w
  op_clr_w(AbsW(ram::anim_b_timer));                                       // 02DB2A clr.w ($FFB182).w
  op_lea(PcRel(rom::WALKER_SECTION_OFFSETS), 0);                           // 02DB2E lea $02DBAC(pc),a0
  op_movea_l(Idx(0, tr_ext(7, false, 0)), 0);                              // 02DB32 movea.l 0(a0,d7.w),a0
  op_lea(PcRel(rom::WALKER_SECTION_BLOCKS), 2);                            // 02DB36 lea $02DBEC(pc),a2
  op_lea(AbsL(ram::stage_layout), 3);                                      // 02DB3A lea ($FF7000).l,a3
  op_moveq(5, 4);                                                          // 02DB40 moveq #5,d4
  do {
    op_move_w(Dn(4), Dn(0));                                               // 02DB42 move.w d4,d0
    op_add_w(Dn(0), Dn(0));                                                // 02DB44 add.w d0,d0
    op_moveq(0, 1);                                                        // 02DB46 moveq #0,d1
    op_move_w(Idx(0, tr_ext(0, false, 0)), Dn(1));                         // 02DB48 move.w 0(a0,d0.w),d1
    op_move_b(Idx(2, tr_ext(4, false, 0)), Idx(3, tr_ext(1, true, 0)));    // 02DB4C move.b 0(a2,d4.w),0(a3,d1.l)
  } while (op_dbf(4));                                                     // 02DB52 dbf d4,$02DB42
  TR_RTS();                                                                // 02DB56 rts
}

VXM_ROUTINE(0x02D8A4, walker_state_pause) {
  op_subq_w(1, Fld(1, obj::substate));                                     // 02D8A4 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                                 // 02D8A8 bne.s $02D8BE / 02D8BE rts
  op_move_w(Imm(32), Fld(1, obj::substate));                               // 02D8AA move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 02D8B0 addq.w #1,2(a1)
  op_move_w(Imm(SND_WAKE), Dn(7));                                         // 02D8B4 move.w #$026F,d7
  TR_JSR_L(0x02D8B8, at::snd_request);                                     // 02D8B8 jsr snd_request
  TR_RTS();                                                                // 02D8BE rts
}

VXM_ROUTINE(0x02D8C0, walker_state_wait) {
  op_subq_w(1, Fld(1, obj::substate));                                     // 02D8C0 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                                        // 02D8C4 bne.s $02D8D0
    op_move_w(Imm(32), Fld(1, obj::substate));                             // 02D8C6 move.w #32,4(a1)
    op_addq_w(1, Fld(1, obj::state));                                      // 02D8CC addq.w #1,2(a1)
  }
  TR_RTS();                                                                // 02D8D0 rts
}

VXM_ROUTINE(0x02D8D2, walker_state_drop) {
  op_movea_l(Fld(1, obj::x), 4);                                           // 02D8D2 movea.l 6(a1),a4
  op_movea_l(Fld(1, obj::y), 5);                                           // 02D8D6 movea.l 10(a1),a5
  TR_JSR_L(0x02D8DA, at::terrain_probe_at);                                // 02D8DA jsr terrain_probe_at
  TR_JSR_L(0x02D8E0, at::terrain_slope_object);                            // 02D8E0 jsr terrain_slope_object
  op_move_w(Imm(4), AbsW(ram::shake_a_amplitude));                         // 02D8E6 move.w #4,($FFB3A6).w
  op_subq_w(1, Fld(1, obj::substate));                                     // 02D8EC subq.w #1,4(a1)
  if (br(CC_NE)) TR_TAIL(at::walker_return, 0);                            // 02D8F0 bne.s $02D8FE
  TR_TAIL(at::walker_become_active, 0);                                    // runs on into $02D8F2
}

VXM_ROUTINE(0x02D8F2, walker_become_active) {
  op_ori_b(0xD1, Fld(1, obj::flags));                                      // 02D8F2 ori.b #$D1,39(a1)
  op_addi_w(1, Fld(1, obj::state));                                        // 02D8F8 addi.w #1,2(a1)
  TR_TAIL(at::walker_return, 0);                                           // runs on into $02D8FE
}

VXM_ROUTINE(0x02D8FE, walker_return) {
  TR_RTS();                                                                // 02D8FE rts
}

VXM_ROUTINE(0x02D900, walker_state_walk) {
  TR_BSR_W(0x02D900, at::walker_check_hit);                                // 02D900 bsr.w $02D9D2
  TR_TAIL(at::walker_walk_step, 0);                                        // runs on into $02D904
}

VXM_ROUTINE(0x02D904, walker_walk_step) {
  op_move_w(Imm(FRAME_A), Fld(1, obj::frame));                             // 02D904 move.w #626,22(a1)
  op_btst(Imm(3), AbsW(ram::frame_counter_low));                           // 02D90A btst #3,($FFB001).w
  if (!br(CC_EQ)) op_move_w(Imm(FRAME_B), Fld(1, obj::frame));             // 02D910 beq.s $02D918 / 02D912 move.w #625,22(a1)
  op_move_l(Fld(1, obj::x), Dn(0));                                        // 02D918 move.l 6(a1),d0
  op_add_l(Fld(1, obj::x_vel), Dn(0));                                     // 02D91C add.l 14(a1),d0
  op_movea_l(Dn(0), 4);                                                    // 02D920 movea.l d0,a4
  op_move_l(Fld(1, obj::y), Dn(0));                                        // 02D922 move.l 10(a1),d0
  op_add_l(Fld(1, obj::y_vel), Dn(0));                                     // 02D926 add.l 18(a1),d0
  op_movea_l(Dn(0), 5);                                                    // 02D92A movea.l d0,a5
  TR_JSR_L(0x02D92C, at::terrain_probe_at);                                // 02D92C jsr terrain_probe_at
  TR_JSR_L(0x02D932, at::terrain_slope_object);                            // 02D932 jsr terrain_slope_object
  op_addq_w(1, Fld(1, hidden_walker::step_count));                         // 02D938 addq.w #1,82(a1)
  op_move_b(Disp(1, PHASE), Dn(0));                                        // 02D93C move.b 83(a1),d0
  // Phases: stand 0-15, chase 16-84, right 85-169, left 170-255.
  bool right;
  op_cmpi_b(16, Dn(0));                                                    // 02D940 cmpi.b #16,d0
  if (br(CC_CS)) {                                                         // 02D944 bcs.s $02D954
    op_clr_l(Fld(1, obj::x_vel));                                          // 02D954 clr.l 14(a1)
    bra();                                                                 // 02D958 bra.s $02D990
    goto probe_ahead;
  }
  op_cmpi_b(85, Dn(0));                                                    // 02D946 cmpi.b #85,d0
  if (br(CC_CS)) {                                                         // 02D94A bcs.s $02D95A
    op_move_w(AbsW(ram::player_x), Dn(0));                                 // 02D95A move.w ($FFC006).w,d0
    op_sub_w(Fld(1, obj::x), Dn(0));                                       // 02D95E sub.w 6(a1),d0
    right = !br(CC_MI);                                                    // 02D962 bmi.s $02D97C
  } else {
    op_cmpi_b(170, Dn(0));                                                 // 02D94C cmpi.b #170,d0
    right = br(CC_CS);                                                     // 02D950 bcs.s $02D964
    if (!right) bra();                                                     // 02D952 bra.s $02D97C
  }
  if (right) {
    accelerate(true);                                                    // 02D964-02D979
    bra();                                                                 // 02D97A bra.s $02D990
  } else {
    accelerate(false);                                                   // 02D97C-02D98F
  }
probe_ahead:
  op_move_l(Fld(1, obj::x), Dn(4));                                        // 02D990 move.l 6(a1),d4
  op_add_l(Fld(1, obj::x_vel), Dn(4));                                     // 02D994 add.l 14(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                                        // 02D998 move.l 10(a1),d5
  op_subi_l(0x10000, Dn(5));                                               // 02D99C subi.l #$10000,d5
  TR_JSR_L(0x02D9A2, at::terrain_probe_d4d5);                              // 02D9A2 jsr terrain_probe_d4d5
  op_swap(2);                                                              // 02D9A8 swap d2
  op_tst_w(Dn(2));                                                         // 02D9AA tst.w d2
  if (br(CC_EQ)) TR_RTS();                                                 // 02D9AC beq.s $02D9C0 / 02D9C0 rts
  op_clr_l(Fld(1, obj::x_vel));                                            // 02D9AE clr.l 14(a1)
  op_move_l(Imm(HOP), Fld(1, obj::y_vel));                                 // 02D9B2 move.l #$FFFE0000,18(a1)
  op_move_w(Imm(FRAME_A), Fld(1, obj::frame));                             // 02D9BA move.w #626,22(a1)
  TR_RTS();                                                                // 02D9C0 rts
}

VXM_ROUTINE(0x02D9D2, walker_check_hit) {
  op_tst_w(Fld(1, obj::hp));                                               // 02D9D2 tst.w 64(a1)
  if (!br(CC_PL)) {                                                        // 02D9D6 bpl.s $02D9DE
    op_addq_w(2, Fld(1, obj::state));                                      // 02D9D8 addq.w #2,2(a1)
    TR_RTS();                                                              // 02D9DC rts
  }
  op_tst_w(Fld(1, obj::damage));                                           // 02D9DE tst.w 62(a1)
  if (br(CC_EQ)) TR_RTS();                                                 // 02D9E2 beq.s $02D9FA / 02D9FA rts
  op_bclr(Imm(7), Fld(1, obj::flags));                                     // 02D9E4 bclr #7,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 02D9EA bclr #6,39(a1)
  op_move_w(Imm(32), Fld(1, obj::substate));                               // 02D9F0 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 02D9F6 addq.w #1,2(a1)
  TR_RTS();                                                                // 02D9FA rts
}

VXM_ROUTINE(0x02D9FC, walker_state_hurt) {
  op_tst_w(Fld(1, obj::hp));                                               // 02D9FC tst.w 64(a1)
  if (!br(CC_PL)) {                                                        // 02DA00 bpl.s $02DA08
    op_addq_w(1, Fld(1, obj::state));                                      // 02DA02 addq.w #1,2(a1)
    TR_RTS();                                                              // 02DA06 rts
  }
  TR_JSR_L(0x02DA08, at::walker_walk_step);                                // 02DA08 jsr walker_walk_step
  op_clr_b(Fld(1, obj::palette_override));                                 // 02DA0E clr.b 25(a1)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                           // 02DA12 btst #0,($FFB001).w
  if (!br(CC_EQ)) op_move_b(Imm(0xFE), Fld(1, obj::palette_override));     // 02DA18 beq.s $02DA20 / 02DA1A move.b #$FE,25(a1)
  op_subq_w(1, Fld(1, obj::substate));                                     // 02DA20 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                                 // 02DA24 bne.s $02DA34 / 02DA34 rts
  op_ori_b(0xD1, Fld(1, obj::flags));                                      // 02DA26 ori.b #$D1,39(a1)
  op_subq_w(1, Fld(1, obj::state));                                        // 02DA2C subq.w #1,2(a1)
  op_clr_b(Fld(1, obj::palette_override));                                 // 02DA30 clr.b 25(a1)
  TR_RTS();                                                                // 02DA34 rts
}

// Four pieces in free slots, frames 627 to 630 with the velocity entries
// 3 to 0; when the table is full the rest are skipped.
VXM_ROUTINE(0x02DA36, walker_state_break) {
  op_moveq(3, 0);                                                          // 02DA36 moveq #3,d0
  op_move_w(Imm(FIRST_PIECE_FRAME), Dn(1));                                // 02DA38 move.w #627,d1
  op_lea(PcRel(rom::WALKER_PIECE_X_VELS), 3);                              // 02DA3C lea $02DAA8(pc),a3
  do {
    TR_JSR_L(0x02DA40, at::obj_find_free_slot_up);                         // 02DA40 jsr obj_find_free_slot_up
    if (!br(CC_CS)) {                                                      // (added) bcs.s: none free
      op_move_w(Imm(PIECE_TYPE), Ind(2));                                  // 02DA46 move.w #222,(a2)
      op_move_w(Dn(1), Fld(2, obj::frame));                                // 02DA4A move.w d1,22(a2)
      op_move_b(Imm(0xFF), Fld(2, obj::priority));                         // 02DA4E move.b #$FF,24(a2)
      op_bset(Imm(0), Fld(2, obj::flags));                                 // 02DA54 bset #0,39(a2)
      op_move_w(Fld(1, obj::x), Fld(2, obj::x));                           // 02DA5A move.w 6(a1),6(a2)
      op_move_w(Fld(1, obj::y), Dn(2));                                    // 02DA60 move.w 10(a1),d2
      op_subi_w(32, Dn(2));                                                // 02DA64 subi.w #32,d2
      op_move_w(Dn(2), Fld(2, obj::y));                                    // 02DA68 move.w d2,10(a2)
      op_move_w(Dn(0), Dn(2));                                             // 02DA6C move.w d0,d2
      op_add_w(Dn(2), Dn(2));                                              // 02DA6E add.w d2,d2
      op_add_w(Dn(2), Dn(2));                                              // 02DA70 add.w d2,d2
      op_move_l(Idx(3, tr_ext(2, false, 0)), Fld(2, obj::x_vel));          // 02DA72 move.l 0(a3,d2.w),14(a2)
      op_move_l(Idx(3, tr_ext(2, false, PIECE_Y_VELS)), Fld(2, obj::y_vel));  // 02DA76 move.l 16(a3,d2.w),18(a2)
    }
    op_addq_w(1, Dn(1));                                                   // 02DA7C addq.w #1,d1
  } while (op_dbf(0));                                                     // 02DA7E dbf d0,$02DA40
  op_move_w(Imm(SND_BREAK), Dn(7));                                        // 02DA82 move.w #$0473,d7
  TR_JSR_L(0x02DA86, at::snd_request);                                     // 02DA86 jsr snd_request
  TR_JSR_L(0x02DA8C, at::hud_award_points_for_object);                     // 02DA8C jsr hud_award_points_for_object
  TR_JMP_L(at::obj_clear_slot_a1);                                         // 02DA92 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x02DAC8, walker_piece_fall) {
  op_move_l(Fld(1, obj::x), Dn(4));                                        // 02DAC8 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                                        // 02DACC move.l 10(a1),d5
  TR_JSR_L(0x02DAD0, at::terrain_probe_d4d5);                              // 02DAD0 jsr terrain_probe_d4d5
  op_swap(2);                                                              // 02DAD6 swap d2
  op_tst_w(Dn(2));                                                         // 02DAD8 tst.w d2
  if (!br(CC_EQ)) TR_JMP_L(at::obj_clear_slot_a1);                         // 02DADA beq.s $02DAE2 / 02DADC jmp obj_clear_slot_a1
  op_movem_store_l(0x7FFF, PreDec(7));                                     // 02DAE2 movem.l d0-d7/a0-a6,-(a7)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 02DAE6 move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                                     // 02DAEA andi.w #3,d0
  TR_JSR_L(0x02DAEE, at::actor_emit_type45);                               // 02DAEE jsr actor_emit_type45
  op_movem_load_l(PostInc(7), 0x7FFF);                                     // 02DAF4 movem.l (a7)+,d0-d7/a0-a6
  op_addi_l(PIECE_GRAVITY, Fld(1, obj::y_vel));                            // 02DAF8 addi.l #$3000,18(a1)
  TR_RTS();                                                                // 02DB00 rts
}
