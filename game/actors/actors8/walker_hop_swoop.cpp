// The walker's airborne states: the swoop (a braked dive toward the player
// carrying a riser, then a pull back down, ending in the drop-in) and the hop
// on the spot, three to six times with a dust puff at each take-off and a
// turn every 10 frames, that the coast hands over to while the player is hurt.
#include "game/actors/actors8/walker_moves.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t SWOOP_X_SPEED = 0x00016000;   // 1.375
constexpr uint32_t SWOOP_Y_SPEED = 0x0005C000;   // 5.75 down
constexpr uint32_t SWOOP_BRAKE = 0x2200;
constexpr uint32_t SWOOP_PULL = 0x5000;
constexpr uint32_t SWOOP_EXIT_Y_SPEED = 0xFFFE3000;  // -1.8125
constexpr uint16_t SWOOP_FALL_FRAMES = 45;
constexpr uint16_t CLOSE_RANGE = 16;             // -16 <= dx < 16 ends the swoop
constexpr uint32_t HOP_Y_SPEED = 0xFFF78000;     // -8.5
constexpr uint32_t GRAVITY = 0x6000;
constexpr uint32_t RISE_END = 0xFFFF0001;        // y_vel above this ends the rise
constexpr uint16_t TURN_FRAMES = 10;
constexpr uint16_t HOP_PUFF_WORD = 22;

}  // namespace

// ---- Swoop -----------------------------------------------------------------------------

VXM_ROUTINE(0x0310E8, actor_swoop_start) {
  op_clr_l(Fld(1, obj::damage));                               // 0310E8 clr.l 62(a1)
  op_ori_w(0x0050, Fld(1, obj::events));                       // 0310EC ori.w #$0050,38(a1)
  op_scc(CC_T, Fld(1, obj::priority));                         // 0310F2 st 24(a1)
  op_move_l(Imm(SWOOP_X_SPEED), Fld(1, obj::x_vel));           // 0310F6 move.l #$00016000,14(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));                      // 0310FE move.b #1,26(a1)
  TR_JSR_L(0x031104, at::obj_compare_x_with_player);           // 031104 jsr obj_compare_x_with_player
  if (!br(CC_CS)) {                                            // 03110A bcs.s $031114
    op_neg_l(Fld(1, obj::x_vel));                              // 03110C neg.l 14(a1)
    op_clr_b(Fld(1, obj::facing));                             // 031110 clr.b 26(a1)
  }
  op_move_l(Imm(SWOOP_Y_SPEED), Fld(1, obj::y_vel));           // 031114 move.l #$0005C000,18(a1)
  op_moveq(0x40, 0);                                           // 03111C moveq #$40,d0
  op_swap(0);                                                  // 03111E swap d0
  op_add_l(Fld(1, obj::y), Dn(0));                             // 031120 add.l 10(a1),d0
  op_move_l(Dn(0), Fld(1, walker::line_y));                    // 031124 move.l d0,92(a1)
  op_move_l(Imm(rom::ORBITER_ANIM), Fld(1, obj::anim_script)); // 031128 move.l #$000319AE,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 031130 clr.w 30(a1)
  op_move_w(Imm(SWOOP_FALL_FRAMES), Fld(1, walker::wait));     // 031134 move.w #45,96(a1)
  TR_JSR_L(0x03113A, at::actor_spawn_type25_child);            // 03113A jsr actor_spawn_type25_child
  op_addq_w(1, Fld(1, obj::state));                            // 031140 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 031144 clr.w 4(a1)
  TR_TAIL(at::actor_swoop_step, 0);                            // runs on into actor_swoop_step
}

VXM_ROUTINE(0x031148, actor_swoop_step) {
  bool end = false;
  op_tst_w(Fld(1, obj::substate));                             // 031148 tst.w 4(a1)
  if (!br(CC_NE)) {                                            // 03114C bne.s $03116A
    op_subi_l(SWOOP_BRAKE, Fld(1, obj::y_vel));                // 03114E subi.l #$2200,18(a1)
    if (!br(CC_PL)) {                                          // 031156 bpl.s $031178
      op_move_l(Fld(1, obj::y), Dn(0));                        // 031158 move.l 10(a1),d0
      op_cmp_l(Fld(1, walker::line_y), Dn(0));                 // 03115C cmp.l 92(a1),d0
      if (!br(CC_GE)) {                                        // 031160 bge.s $031178
        op_move_w(Imm(1), Fld(1, obj::substate));              // 031162 move.w #1,4(a1)
        bra();                                                 // 031168 bra.s $031178
      }
    }
  } else {
    op_addi_l(SWOOP_PULL, Fld(1, obj::y_vel));                 // 03116A addi.l #$5000,18(a1)
    op_subq_w(1, Fld(1, walker::wait));                        // 031172 subq.w #1,96(a1)
    end = br(CC_EQ);                                           // 031176 beq.s $0311A2
  }
  if (!end) {
    op_move_w(AbsW(ram::player_x), Dn(0));                     // 031178 move.w ($C006).w,d0
    op_sub_w(Fld(1, obj::x), Dn(0));                           // 03117C sub.w 6(a1),d0
    op_addi_w(CLOSE_RANGE, Dn(0));                             // 031180 addi.w #16,d0
    op_cmpi_w(2 * CLOSE_RANGE, Dn(0));                         // 031184 cmpi.w #32,d0
    end = br(CC_CS);                                           // 031188 bcs.s $0311A2
  }
  if (!end) {
    op_move_l(Fld(1, obj::x), Dn(4));                          // 03118A move.l 6(a1),d4
    op_move_l(Fld(1, obj::y), Dn(5));                          // 03118E move.l 10(a1),d5
    TR_JSR_L(0x031192, at::terrain_probe_d4d5);                // 031192 jsr terrain_probe_d4d5
    op_swap(2);                                                // 031198 swap d2
    op_cmpi_w(1, Dn(2));                                       // 03119A cmpi.w #1,d2
    if (!br(CC_EQ)) TR_RTS();                                  // 03119E beq.s $0311A2 / 0311A0 rts
  }
  op_move_l(Imm(SWOOP_EXIT_Y_SPEED), Fld(1, obj::y_vel));      // 0311A2 move.l #$FFFE3000,18(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                       // 0311AA move.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 0311B0 clr.w 4(a1)
  TR_RTS();                                                    // 0311B4 rts
}

// ---- Hop -------------------------------------------------------------------------------

VXM_ROUTINE(0x0311B6, actor_hop_enter) {
  op_move_w(Imm(13), Fld(1, obj::state));                      // 0311B6 move.w #13,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 0311BC clr.w 4(a1)
  TR_TAIL(at::actor_hop_dispatch, 0);                          // runs on into actor_hop_dispatch
}

VXM_ROUTINE(0x0311C0, actor_hop_dispatch) {
  jump_by_substate(rom::WALKER_HOP_SUBSTATES);  // 0311C0-0311CA
}

VXM_ROUTINE(0x0311D6, actor_hop_start) {
  op_move_w(AbsW(ram::random_value), Dn(0));                   // 0311D6 move.w ($B05E).w,d0
  op_andi_w(3, Dn(0));                                         // 0311DA andi.w #3,d0
  op_addi_w(3, Dn(0));                                         // 0311DE addi.w #3,d0
  op_move_w(Dn(0), Fld(1, walker::wait));                      // 0311E2 move.w d0,96(a1)
  op_move_w(Imm(TURN_FRAMES), Fld(1, walker::flip_timer));     // 0311E6 move.w #10,104(a1)
  op_move_l(Imm(rom::WALKER_HOP_ANIM), Fld(1, obj::anim_script));  // 0311EC move.l #$000319B2,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 0311F4 clr.w 30(a1)
  op_move_l(Fld(1, obj::y), Fld(1, walker::line_y));           // 0311F8 move.l 10(a1),92(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                    // 0311FE move.w #1,4(a1)
  TR_TAIL(at::actor_hop_launch, 0);                            // runs on into actor_hop_launch
}

VXM_ROUTINE(0x031204, actor_hop_launch) {
  op_clr_l(Fld(1, obj::x_vel));                                // 031204 clr.l 14(a1)
  op_move_l(Imm(HOP_Y_SPEED), Fld(1, obj::y_vel));             // 031208 move.l #$FFF78000,18(a1)
  op_moveq(HOP_PUFF_WORD, 5);                                  // 031210 moveq #22,d5
  op_moveq(0, 6);                                              // 031212 moveq #0,d6
  op_moveq(6, 7);                                              // 031214 moveq #6,d7
  TR_BSR_W(0x031216, at::obj_spawn_type21_from_actor);         // 031216 bsr.w obj_spawn_type21_from_actor
  if (!br(CC_CS)) TR_JSR_L(0x03121C, at::obj_clear_long_88);   // 03121A bcs.s $031222 / 03121C jsr obj_clear_long_88
  op_addq_w(1, Fld(1, obj::substate));                         // 031222 addq.w #1,4(a1)
  TR_TAIL(at::actor_hop_rise, 0);                              // runs on into actor_hop_rise
}

VXM_ROUTINE(0x031226, actor_hop_rise) {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                      // 031226 addi.l #$6000,18(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                        // 03122E move.l 18(a1),d0
  op_cmpi_l(RISE_END, Dn(0));                                  // 031232 cmpi.l #$FFFF0001,d0
  if (!br(CC_LE)) op_move_w(Imm(3), Fld(1, obj::substate));    // 031238 ble.s $031240 / 03123A move.w #3,4(a1)
  TR_BRA(at::actor_hop_flip_timer);                            // 031240 bra.s actor_hop_flip_timer
}

VXM_ROUTINE(0x031242, actor_hop_fall) {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                      // 031242 addi.l #$6000,18(a1)
  TR_JSR_L(0x03124A, at::actor_probe_next_x);                  // 03124A jsr actor_probe_next_x
  if (!br(CC_CC)) walker_turn_back();                          // 031250 bcc.s $031264 / 031252-03125E
  TR_JSR_L(0x031264, at::terrain_probe_below_object);          // 031264 jsr terrain_probe_below_object
  op_tst_b(Dn(2));                                             // 03126A tst.b d2
  if (!br(CC_EQ)) {                                            // 03126C beq.s $031296
    op_cmpi_l(LAND_FLAT_KINDS, Dn(2));                         // 03126E cmpi.l #$0001000C,d2
    if (!br(CC_GE)) {                                          // 031274 bge.s $031296
      op_clr_l(Fld(1, obj::y_vel));                            // 031276 clr.l 18(a1)
      TR_JSR_L(0x03127A, at::terrain_slope_object);            // 03127A jsr terrain_slope_object
      op_move_w(Imm(1), Fld(1, obj::substate));                // 031280 move.w #1,4(a1)
      op_subq_w(1, Fld(1, walker::wait));                      // 031286 subq.w #1,96(a1)
      if (!br(CC_NE)) {                                        // 03128A bne.s $031296
        op_move_w(Imm(2), Fld(1, obj::state));                 // 03128C move.w #2,2(a1)
        op_clr_w(Fld(1, obj::substate));                       // 031292 clr.w 4(a1)
      }
    }
  }
  TR_JMP_L(at::actor_hop_flip_timer);                          // 031296 jmp actor_hop_flip_timer
}

VXM_ROUTINE(0x03129C, actor_hop_flip_timer) {
  op_subq_w(1, Fld(1, walker::flip_timer));                    // 03129C subq.w #1,104(a1)
  if (br(CC_NE)) TR_RTS();                                     // 0312A0 bne.s $0312AE
  op_move_w(Imm(TURN_FRAMES), Fld(1, walker::flip_timer));     // 0312A2 move.w #10,104(a1)
  op_eori_b(1, Fld(1, obj::facing));                           // 0312A8 eori.b #1,26(a1)
  TR_RTS();                                                    // 0312AE rts
}
