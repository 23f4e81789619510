// A ground enemy that enters with a jump: thrown up with two type-24
// pieces, heading away from the player (or as its creator chose) with a
// random speed cap, it lands, walks releasing a type-23 child every 16
// frames and type-21 puffs every 4, and bounces off a wall out of play.
// Destroyed, it scores, turns upside down and is thrown up before it falls
// away, harmless and indestructible.
#include "game/actors/actors8/walker_moves.h"
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t SET_UP = 0x031A9A, AIRBORNE = 0x031B38, WALKING = 0x031B84, FALLING = 0x031C56;
constexpr uint32_t BY_PLAYER = 0x031AE4, LEFT = 0x031AEA, RIGHT = 0x031B12;
constexpr uint32_t JUMP_Y_VEL = 0xFFF90000;    // -7.0
constexpr uint32_t BASE_CAP = 0x54000;         // 5.25
constexpr uint32_t ACCEL = 0x8500;
constexpr uint32_t START_X_VEL = 0x18000;      // 1.5
constexpr uint32_t GRAVITY = 0x3800;
constexpr uint32_t BOUNCE_Y_VEL = 0xFFFAE000;  // -5.125
constexpr uint32_t KNOCKED_Y_VEL = 0xFFF7C000; // -8.25
constexpr uint16_t KNOCKED_LIFT = 48;

// The falling step; the knock-out ends in it.
void falling_step() {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                        // 031C56 addi.l #$3800,18(a1)
  TR_RTS();                                                      // 031C5E rts
}

void knock_out() {
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));               // 031C30 move.l #$7FFF7FFF,62(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                           // 031C38 bclr #6,39(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                           // 031C3E bclr #4,39(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                         // 031C44 move.w #3,2(a1)
  op_clr_w(Fld(1, obj::anim_timer));                             // 031C4A clr.w 30(a1)
  op_move_l(Imm(rom::EXPLOSION_ANIMATION), Fld(1, obj::anim_script));  // 031C4E move.l #$031C64,34(a1)
  falling_step();
}

void set_up() {
  op_addq_w(1, Fld(1, obj::state));                              // 031A9A addq.w #1,2(a1)
  op_move_l(Imm(JUMP_Y_VEL), Fld(1, obj::y_vel));                // 031A9E move.l #$FFF90000,18(a1)
  op_ori_w(3, Fld(1, obj::events));                              // 031AA6 ori.w #3,38(a1)
  op_bclr(Imm(3), Fld(1, obj::flags));                           // 031AAC bclr #3,39(a1)
  op_moveq(0, 7);                                                // 031AB2 moveq #0,d7
  TR_JSR_L(0x031AB4, at::obj_spawn_type24);                      // 031AB4 jsr obj_spawn_type24
  op_moveq(1, 7);                                                // 031ABA moveq #1,d7
  TR_JSR_L(0x031ABC, at::obj_spawn_type24);                      // 031ABC jsr obj_spawn_type24
  // The extra speed: (random & 15) quarter pixels.
  op_move_w(AbsW(ram::random_value), Dn(1));                     // 031AC2 move.w ($B05E).w,d1
  op_andi_l(15, Dn(1));                                          // 031AC6 andi.l #15,d1
  op_lsl_l(8, 1);                                                // 031ACC lsl.l #8,d1
  op_lsl_l(6, 1);                                                // 031ACE lsl.l #6,d1
  op_move_w(Fld(1, popup_walker::direction_mode), Dn(0));        // 031AD0 move.w 94(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 031AD4 add.w d0,d0
  uint32_t way = table_jump(rom::POPUP_WALKER_DIRECTION_TABLE, {BY_PLAYER, LEFT, RIGHT});  // 031AD6-031ADD
  if (way == 0) return;
  if (way == BY_PLAYER) {
    TR_BSR_W(0x031AE4, at::obj_compare_x_with_player);           // 031AE4 bsr.w obj_compare_x_with_player
    way = br(CC_CC) ? RIGHT : LEFT;                              // 031AE8 bcc.s $031B12
  }
  if (way == LEFT) {
    op_move_l(Imm(0u - BASE_CAP), Dn(0));                        // 031AEA move.l #$FFFAC000,d0
    op_sub_l(Dn(1), Dn(0));                                      // 031AF0 sub.l d1,d0
    op_move_l(Dn(0), Fld(1, walker::speed_cap));                 // 031AF2 move.l d0,80(a1)
    op_move_l(Imm(0u - ACCEL), Fld(1, walker::accel));           // 031AF6 move.l #$FFFF7B00,88(a1)
    op_move_l(Imm(0u - START_X_VEL), Fld(1, obj::x_vel));        // 031AFE move.l #$FFFE8000,14(a1)
    op_move_b(Imm(1), Fld(1, obj::facing));                      // 031B06 move.b #1,26(a1)
    TR_JMP_L(at::util_next_random);                              // 031B0C jmp util_next_random
  }
  op_move_l(Imm(BASE_CAP), Dn(0));                               // 031B12 move.l #$54000,d0
  op_add_l(Dn(1), Dn(0));                                        // 031B18 add.l d1,d0
  op_move_l(Dn(0), Fld(1, walker::speed_cap));                   // 031B1A move.l d0,80(a1)
  op_move_l(Imm(ACCEL), Fld(1, walker::accel));                  // 031B1E move.l #$8500,88(a1)
  op_move_l(Imm(START_X_VEL), Fld(1, obj::x_vel));               // 031B26 move.l #$18000,14(a1)
  op_clr_b(Fld(1, obj::facing));                                 // 031B2E clr.b 26(a1)
  TR_JMP_L(at::util_next_random);                                // 031B32 jmp util_next_random
}

void airborne() {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                        // 031B38 addi.l #$3800,18(a1)
  op_tst_w(Fld(1, popup_walker::no_landing));                    // 031B40 tst.w 92(a1)
  if (br(CC_NE)) TR_RTS();                                       // 031B44 bne.s $031B82
  op_tst_w(Fld(1, obj::y_vel));                                  // 031B46 tst.w 18(a1)
  if (br(CC_MI)) TR_RTS();                                       // 031B4A bmi.s $031B82
  switch (walker_land(0x031B4C, LAND_FLAT_KINDS)) {              // 031B4C-031B5E
    case LANDING_UNWIND: return;
    case LANDING_NONE: TR_RTS();                                 // 031B82 rts
    case LANDED: break;
  }
  op_clr_w(Fld(1, obj::anim_timer));                             // 031B64 clr.w 30(a1)
  op_move_l(Imm(rom::POPUP_WALKER_WALK_ANIM), Fld(1, obj::anim_script));  // 031B68 move.l #$031C68,34(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 031B70 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::hp));                                     // 031B74 clr.w 64(a1)
  op_clr_w(Fld(1, obj::damage));                                 // 031B78 clr.w 62(a1)
  op_ori_w(0x40, Fld(1, obj::events));                           // 031B7C ori.w #$40,38(a1)
  TR_RTS();                                                      // 031B82 rts
}

void walking() {
  TR_JSR_L(0x031B84, at::terrain_probe_below_object);            // 031B84 jsr terrain_probe_below_object
  TR_JSR_L(0x031B8A, at::terrain_slope_object);                  // 031B8A jsr terrain_slope_object
  op_move_l(Fld(1, walker::accel), Dn(0));                       // 031B90 move.l 88(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                           // 031B94 add.l d0,14(a1)
  op_move_l(Fld(1, walker::speed_cap), Dn(0));                   // 031B98 move.l 80(a1),d0
  op_move_l(Fld(1, obj::x_vel), Dn(1));                          // 031B9C move.l 14(a1),d1
  TR_BSR_W(0x031BA0, at::obj_limit_x_vel);                       // 031BA0 bsr.w obj_limit_x_vel
  op_move_w(AbsW(ram::frame_counter), Dn(0));                    // 031BA4 move.w ($B000).w,d0
  op_andi_w(15, Dn(0));                                          // 031BA8 andi.w #15,d0
  if (!br(CC_NE)) {                                              // 031BAC bne.s $031BC0
    op_move_w(Imm(16), Dn(6));                                   // 031BAE move.w #16,d6
    op_move_w(Imm(0xFFDC), Dn(7));                               // 031BB2 move.w #$FFDC,d7
    op_move_b(Fld(1, obj::facing), Dn(5));                       // 031BB6 move.b 26(a1),d5
    op_not_b(Dn(5));                                             // 031BBA not.b d5
    TR_BSR_W(0x031BBC, at::obj_spawn_type23_child);              // 031BBC bsr.w obj_spawn_type23_child
  }
  op_move_w(AbsW(ram::frame_counter), Dn(0));                    // 031BC0 move.w ($B000).w,d0
  op_addq_w(3, Dn(0));                                           // 031BC4 addq.w #3,d0
  op_andi_w(3, Dn(0));                                           // 031BC6 andi.w #3,d0
  if (!br(CC_NE)) {                                              // 031BCA bne.s $031BE4
    op_moveq(0x19, 5);                                           // 031BCC moveq #$19,d5
    op_move_l(Imm(0x80000), Dn(6));                              // 031BCE move.l #$80000,d6
    op_move_l(Imm(0x60000), Dn(7));                              // 031BD4 move.l #$60000,d7
    TR_BSR_W(0x031BDA, at::obj_spawn_type21_from_actor);         // 031BDA bsr.w obj_spawn_type21_from_actor
    if (!br(CC_CS)) TR_BSR_W(0x031BE0, at::obj_clear_long_88);   // 031BDE bcs.s $031BE4 / 031BE0 bsr.w obj_clear_long_88
  }
  TR_BSR_W(0x031BE4, at::actor_probe_next_x);                    // 031BE4 bsr.w actor_probe_next_x
  if (!br(CC_CS)) TR_RTS();                                      // 031BE8 bcs.s $031BEC / 031BEA rts
  // A wall: back at half speed, thrown up, out of play.
  op_move_l(Fld(1, obj::x_vel), Dn(0));                          // 031BEC move.l 14(a1),d0
  op_asr_l(1, 0);                                                // 031BF0 asr.l #1,d0
  op_neg_l(Dn(0));                                               // 031BF2 neg.l d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                          // 031BF4 move.l d0,14(a1)
  op_move_l(Imm(BOUNCE_Y_VEL), Fld(1, obj::y_vel));              // 031BF8 move.l #$FFFAE000,18(a1)
  bra();                                                         // 031C00 bra.s $031C30
  knock_out();
}

}  // namespace

VXM_ROUTINE(0x031A7C, actor_popup_walker) {
  op_tst_w(Fld(1, obj::hp));                                     // 031A7C tst.w 64(a1)
  if (br(CC_MI)) {                                               // 031A80 bmi.w $031C02
    op_move_w(Imm(0x0403), Dn(7));                               // 031C02 move.w #$0403,d7
    TR_JSR_L(0x031C06, at::snd_request);                         // 031C06 jsr snd_request
    TR_JSR_L(0x031C0C, at::hud_award_points_for_object);         // 031C0C jsr hud_award_points_for_object
    op_bchg(Imm(0), Fld(1, obj::facing));                        // 031C12 bchg #0,26(a1)
    op_bchg(Imm(0), Fld(1, obj::flip_v));                        // 031C18 bchg #0,27(a1)
    op_clr_l(Fld(1, obj::x_vel));                                // 031C1E clr.l 14(a1)
    op_move_l(Imm(KNOCKED_Y_VEL), Fld(1, obj::y_vel));           // 031C22 move.l #$FFF7C000,18(a1)
    op_subi_w(KNOCKED_LIFT, Fld(1, obj::y));                     // 031C2A subi.w #48,10(a1)
    knock_out();
    return;
  }
  op_move_w(Fld(1, obj::state), Dn(0));                          // 031A84 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 031A88 add.w d0,d0
  switch (table_jump(rom::POPUP_WALKER_STATE_TABLE, {SET_UP, AIRBORNE, WALKING, FALLING})) {  // 031A8A-031A91
    case SET_UP: set_up(); return;
    case AIRBORNE: airborne(); return;
    case WALKING: walking(); return;
    case FALLING: falling_step(); return;
    default: return;
  }
}
