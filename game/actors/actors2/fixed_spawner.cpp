// The fixed-position spawner: perched at x 3776, y 448, it releases an
// object every 128 frames until the player comes within 48 pixels from the
// left or destroys it; then it hops up and right, turns at the top and flies
// off toward decreasing x, speeding up, and frees itself once left of the
// screen.
#include "struck_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t PERCH_X = 3776;
constexpr uint16_t PERCH_Y = 448;
constexpr uint16_t RELEASE_FRAMES = 128;
constexpr uint16_t NEAR_PLAYER = 48;

}  // namespace

VXM_ROUTINE(0x019068, act_fixed_spawner_update) {
  struck_test_then_dispatch(0x019068, 2, rom::FIXED_SPAWNER_STATES);  // 019068-01908A
}

VXM_ROUTINE(0x019098, act_fixed_spawner_setup) {
  op_move_w(Imm(0x0041), Fld(1, obj::events));                                   // 019098 move.w #$41,38(a1)
  op_move_l(Imm(0x00100030), Fld(1, obj::box_w));                                // 01909E move.l #$100030,54(a1)
  op_move_w(Imm(2), Fld(1, obj::contact_damage));                                // 0190A6 move.w #2,68(a1)
  op_move_w(Imm(1), Fld(1, obj::hp));                                            // 0190AC move.w #1,64(a1)
  op_move_w(Imm(PERCH_X), Fld(1, obj::x));                                       // 0190B2 move.w #$EC0,6(a1)
  op_move_w(Imm(PERCH_Y), Fld(1, obj::y));                                       // 0190B8 move.w #$1C0,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                                  // 0190BE clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                                  // 0190C2 clr.l 18(a1)
  op_move_l(Imm(rom::FIXED_SPAWNER_ANIM_PERCHED), Fld(1, obj::anim_script));     // 0190C6 move.l #$19196,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                             // 0190CE clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                             // 0190D2 clr.w 32(a1)
  op_clr_w(Fld(1, obj::timer));                                                  // 0190D6 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                              // 0190DA addq.w #1,2(a1)
  TR_TAIL(at::act_fixed_spawner_perched, 0);                                     // falls into act_fixed_spawner_perched
}

VXM_ROUTINE(0x0190DE, act_fixed_spawner_perched) {
  op_addq_w(1, Fld(1, obj::timer));                                              // 0190DE addq.w #1,80(a1)
  op_cmpi_w(RELEASE_FRAMES, Fld(1, obj::timer));                                 // 0190E2 cmpi.w #128,80(a1)
  if (!br(CC_LT)) {                                                              // 0190E8 blt.w $0190FE
    op_clr_w(Fld(1, obj::timer));                                                // 0190EC clr.w 80(a1)
    TR_JSR_L(0x0190F0, at::actor_spawn_type243_or_244);                          // 0190F0 jsr actor_spawn_type243_or_244
    op_move_l(Imm(rom::FIXED_SPAWNER_ANIM_PERCHED), Fld(1, obj::anim_script));   // 0190F6 move.l #$19196,34(a1)
  }
  op_move_w(Fld(1, obj::x), Dn(0));                                              // 0190FE move.w 6(a1),d0
  op_subi_w(NEAR_PLAYER, Dn(0));                                                 // 019102 subi.w #48,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                          // 019106 cmp.w ($C006).w,d0
  if (br(CC_GE)) TR_RTS();                                                       // 01910A bge.w $019114
  op_move_w(Imm(2), Fld(1, obj::state));                                         // 01910E move.w #2,2(a1)
  TR_RTS();                                                                      // 019114 rts
}

VXM_ROUTINE(0x019116, act_fixed_spawner_hop_start) {
  op_move_w(Imm(0x0077), Dn(7));                                                 // 019116 move.w #$0077,d7
  TR_JSR_L(0x01911A, at::snd_request);                                           // 01911A jsr snd_request
  op_move_l(Imm(rom::FIXED_SPAWNER_ANIM_HOP), Fld(1, obj::anim_script));         // 019120 move.l #$191A6,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                             // 019128 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                             // 01912C clr.w 32(a1)
  op_move_l(Imm(0x00020000), Fld(1, obj::x_vel));                                // 019130 move.l #$20000,14(a1)
  op_move_l(Imm(0xFFFC0000), Fld(1, obj::y_vel));                                // 019138 move.l #$FFFC0000,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                              // 019140 addq.w #1,2(a1)
  TR_TAIL(at::act_fixed_spawner_hop, 0);                                         // falls into act_fixed_spawner_hop
}

VXM_ROUTINE(0x019144, act_fixed_spawner_hop) {
  op_tst_w(Fld(1, obj::y_vel));                                                  // 019144 tst.w 18(a1)
  if (!br(CC_PL)) {                                                              // 019148 bpl.w $019156
    op_addi_l(0x00002000, Fld(1, obj::y_vel));                                   // 01914C addi.l #$2000,18(a1)
    TR_RTS();                                                                    // 019154 rts
  }
  op_move_b(Imm(1), Fld(1, obj::facing));                                        // 019156 move.b #1,26(a1)
  op_move_l(Imm(rom::FIXED_SPAWNER_ANIM_FLIGHT), Fld(1, obj::anim_script));      // 01915C move.l #$191AA,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                             // 019164 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                             // 019168 clr.w 32(a1)
  op_clr_l(Fld(1, obj::y_vel));                                                  // 01916C clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                                              // 019170 addq.w #1,2(a1)
  TR_RTS();                                                                      // 019174 rts
}

VXM_ROUTINE(0x019176, act_fixed_spawner_flight) {
  op_tst_w(Fld(1, obj::screen_x));                                               // 019176 tst.w 40(a1)
  if (!br(CC_PL)) {                                                              // 01917A bpl.w $019184
    TR_JMP_L(at::obj_clear_slot_a1);                                             // 01917E jmp obj_clear_slot_a1
  }
  op_subi_l(0x00006000, Fld(1, obj::x_vel));                                     // 019184 subi.l #$6000,14(a1)
  op_subi_l(0x00000600, Fld(1, obj::y_vel));                                     // 01918C subi.l #$600,18(a1)
  TR_RTS();                                                                      // 019194 rts
}
