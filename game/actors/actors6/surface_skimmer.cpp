// The surface skimmer (type 114): starts 240 px right of the player on the
// stage's surface line, dashes left at the player when within 192 px, passes
// and turns, or leaves on the retreat order; destroyed it leaps and falls.
// A word of the stage work area counts the live skimmers (4 or more: the
// skimmer that runs is removed), the next is the retreat order. Four steps
// are ROM subroutines without a translated entry, called by address.
#include "game/actors/actors6/enemies_common.h"

namespace {
constexpr uint32_t LIVE_COUNT = stage_work::BASE;         // $FF2800
constexpr uint32_t RETREAT_ORDER = stage_work::BASE + 2;  // $FF2802
constexpr uint32_t START = 0x0271BE, ALIVE = 0x027210, DESTROYED = 0x02737C;
constexpr uint32_t SETTLE = 0x027248, RANGE_WATCH = 0x02724E, DASH = 0x027298, PASS = 0x0272BC, TURN = 0x027326;
constexpr uint32_t LEAP = 0x027390, FALL = 0x0273B2, REMOVAL = 0x0273CA;
}  // namespace

VXM_ROUTINE(0x027194, actor_surface_skimmer_027194) {
  uint32_t at = 0;
  op_cmpi_w(4, AbsL(LIVE_COUNT));                                      // 027194 cmpi.w #4,($FF2800).l
  if (!br(CC_LT)) {                                                    // 02719C blt.s $0271A4
    tr_charge(tr_cyc_jmp(EA_ABSL));                                    // 02719E jmp ($0273CA).l
    goto removal;
  }
  op_moveq(2, 0);                                                      // 0271A4 moveq #2,d0
  TR_BSR_W(0x0271A6, at::actor_skimmer_sub_0273dc);                    // 0271A6 bsr.w $0273DC
  // 0271AA move.w 2(a1),d0 / 0271AE add.w d0,d0 / 0271B0 move.w $0271B8(pc,d0.w),d0 / 0271B4 jmp
  at = enemy_field_jump(obj::state, rom::SKIMMER_STATE_TABLE, {START, ALIVE, DESTROYED});
  if (at == 0) return;
  if (at == ALIVE) goto alive;
  if (at == DESTROYED) goto destroyed;

  // State 0: type 114 at the player's x + 240 on the surface line + 8.
  op_move_w(AbsW(ram::player_x), Dn(2));                               // 0271BE move.w ($C006).w,d2
  op_addi_w(240, Dn(2));                                               // 0271C2 addi.w #240,d2
  op_move_w(AbsW(ram::surface_level), Dn(3));                          // 0271C6 move.w ($B3BE).w,d3
  op_addq_w(8, Dn(3));                                                 // 0271CA addq.w #8,d3
  op_movea_l(An(1), 2);                                                // 0271CC movea.l a1,a2
  op_move_l(Imm(0x007200C1), Dn(0));                                   // 0271CE move.l #$007200C1,d0
  op_move_l(Imm(0x03310051), Dn(1));                                   // 0271D4 move.l #$03310051,d1
  TR_JSR_L(0x0271DA, at::obj_init_from_registers);                     // 0271DA jsr obj_init_from_registers
  op_addq_w(1, Fld(1, obj::state));                                    // 0271E0 addq.w #1,2(a1)
  op_move_w(Imm(8), Fld(1, obj::box_w));                               // 0271E4 move.w #8,54(a1)
  op_move_w(Imm(16), Fld(1, obj::box_h));                              // 0271EA move.w #16,56(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                      // 0271F0 move.w #8,68(a1)
  op_move_w(Imm(8), AbsW(ram::scaled_hit_points));                     // 0271F6 move.w #8,($B178).w
  TR_JSR_L(0x0271FC, at::util_scale_hit_points);                       // 0271FC jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));            // 027202 move.w ($B178).w,64(a1)
  op_addq_w(1, AbsL(LIVE_COUNT));                                      // 027208 addq.w #1,($FF2800).l
  TR_RTS();                                                            // 02720E rts

alive:
  op_tst_w(AbsL(RETREAT_ORDER));                                       // 027210 tst.w ($FF2802).l
  if (!br(CC_EQ)) {                                                    // 027216 beq.s $02722A
    op_move_w(Imm(1), Fld(1, skimmer::leaving));                       // 027218 move.w #1,82(a1)
    op_move_w(Imm(0xFFFC), Fld(1, obj::x_vel));                        // 02721E move.w #-4,14(a1)
    op_move_w(Imm(3), Fld(1, obj::substate));                          // 027224 move.w #3,4(a1)
  }
  TR_JSR_L(0x02722A, at::actor_skimmer_alive_sub_027420);              // 02722A jsr ($027420).l
  // 027230 move.w 4(a1),d0 / 027234 add.w d0,d0 / 027236 move.w $02723E(pc,d0.w),d0 / 02723A jmp
  at = enemy_field_jump(obj::substate, rom::SKIMMER_ALIVE_TABLE, {SETTLE, RANGE_WATCH, DASH, PASS, TURN});
  if (at == 0) return;
  if (at == RANGE_WATCH) goto range_watch;
  if (at == DASH) goto dash;
  if (at == PASS) goto pass;
  if (at == TURN) goto turn;
  op_addq_w(1, Fld(1, obj::substate));                                 // 027248 addq.w #1,4(a1)
  TR_RTS();                                                            // 02724C rts

range_watch:
  TR_JSR_L(0x02724E, at::math_direction_to_player);                    // 02724E jsr math_direction_to_player
  op_cmpi_w(256, Dn(6));                                               // 027254 cmpi.w #256,d6
  if (br(CC_CC)) TR_RTS();                                             // 027258 bcc.s $027274 / 027274 rts
  op_cmpi_w(192, Dn(6));                                               // 02725A cmpi.w #192,d6
  if (!br(CC_CS)) {                                                    // 02725E bcs.s $027274
    op_move_w(Fld(1, skimmer::range_frames), Dn(0));                   // 027260 move.w 86(a1),d0
    op_andi_w(0x003F, Dn(0));                                          // 027264 andi.w #$3F,d0
    if (!br(CC_NE)) {                                                  // 027268 bne.s $027270
      TR_JSR_L(0x02726A, at::actor_skimmer_range_sub_027494);          // 02726A jsr ($027494).l
    }
    op_addq_w(1, Fld(1, skimmer::range_frames));                       // 027270 addq.w #1,86(a1)
    TR_RTS();                                                          // 027274 rts
  }
  op_addq_w(1, Fld(1, obj::substate));                                 // 027276 addq.w #1,4(a1)
  op_move_l(Imm(rom::SKIMMER_DASH_ANIM), Fld(1, obj::anim_script));    // 02727A move.l #$02728A,34(a1)
  op_move_w(Imm(8), Fld(1, obj::timer));                               // 027282 move.w #8,80(a1)
  TR_RTS();                                                            // 027288 rts

dash:
  // From the ninth frame on every frame accelerates: the timer stays negative.
  op_subq_w(1, Fld(1, obj::timer));                                    // 027298 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                    // 02729C bpl.s $0272B4
    op_subi_l(0x00005000, Fld(1, obj::x_vel));                         // 02729E subi.l #$5000,14(a1)
    op_move_w(Fld(1, obj::x_vel), Dn(0));                              // 0272A6 move.w 14(a1),d0
    op_cmpi_w(0xFFFD, Dn(0));                                          // 0272AA cmpi.w #-3,d0
    if (!br(CC_GE)) op_addq_w(1, Fld(1, obj::substate));               // 0272AE bge.s $0272B4 / 0272B0 addq.w #1,4(a1)
  }
  TR_JSR_L(0x0272B4, at::actor_skimmer_move_sub_027454);               // 0272B4 jsr ($027454).l
  TR_RTS();                                                            // 0272BA rts

pass:
  TR_JSR_L(0x0272BC, at::actor_skimmer_move_sub_027454);               // 0272BC jsr ($027454).l
  op_tst_w(Fld(1, skimmer::leaving));                                  // 0272C2 tst.w 82(a1)
  if (br(CC_EQ)) {                                                     // 0272C6 bne.s $0272D8
    op_move_w(AbsW(ram::player_x), Dn(0));                             // 0272C8 move.w ($C006).w,d0
    op_sub_w(Fld(1, obj::x), Dn(0));                                   // 0272CC sub.w 6(a1),d0
    if (br(CC_MI)) TR_RTS();                                           // 0272D0 bmi.s $0272D6 / 0272D6 rts
    op_addq_w(1, Fld(1, obj::substate));                               // 0272D2 addq.w #1,4(a1)
    TR_RTS();                                                          // 0272D6 rts
  }
  op_cmpi_w(64, Fld(1, obj::screen_x));                                // 0272D8 cmpi.w #64,40(a1)
  if (br(CC_GE)) TR_RTS();                                             // 0272DE bge.s $0272E4 / 0272E4 rts
  bra();                                                               // 0272E0 bra.w $0273CA
  goto removal;

turn:
  op_subq_w(1, Fld(1, obj::timer));                                    // 027326 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                    // 02732A bpl.s $027342
    op_clr_b(Fld(1, obj::facing));                                     // 02732C clr.b 26(a1)
    op_tst_w(Fld(1, skimmer::stay));                                   // 027330 tst.w 84(a1)
    if (br(CC_EQ)) op_move_w(Imm(1), Fld(1, skimmer::leaving));        // 027334 bne.s $02733C / 027336 move.w #1,82(a1)
    op_move_w(Imm(2), Fld(1, obj::substate));                          // 02733C move.w #2,4(a1)
  }
  TR_JSR_L(0x027342, at::actor_skimmer_move_sub_027454);               // 027342 jsr ($027454).l
  TR_RTS();                                                            // 027348 rts

destroyed:
  // 02737C move.w 4(a1),d0 / 027380 add.w d0,d0 / 027382 move.w $02738A(pc,d0.w),d0 / 027386 jmp
  at = enemy_field_jump(obj::substate, rom::SKIMMER_DESTROYED_TABLE, {LEAP, FALL, REMOVAL});
  if (at == 0) return;
  if (at == FALL) goto fall;
  if (at == REMOVAL) goto removal;
  op_move_l(Imm(0xFFFFD000), Fld(1, obj::x_vel));                      // 027390 move.l #$FFFFD000,14(a1)
  op_move_l(Imm(0xFFF80000), Fld(1, obj::y_vel));                      // 027398 move.l #$FFF80000,18(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 0273A0 addq.w #1,4(a1)
  op_move_l(Imm(rom::SKIMMER_FALL_ANIM), Fld(1, obj::anim_script));    // 0273A4 move.l #$0273AE,34(a1)
  TR_RTS();                                                            // 0273AC rts

fall:
  op_addi_l(0x00006000, Fld(1, obj::y_vel));                           // 0273B2 addi.l #$6000,18(a1)
  op_moveq(0, 0);                                                      // 0273BA moveq #0,d0
  op_cmpi_w(368, Fld(1, obj::screen_y));                               // 0273BC cmpi.w #368,44(a1)
  if (br(CC_MI)) TR_RTS();                                             // 0273C2 bmi.s $0273C8 / 0273C8 rts
  op_addq_w(1, Fld(1, obj::substate));                                 // 0273C4 addq.w #1,4(a1)
  TR_RTS();                                                            // 0273C8 rts

removal:
  op_subq_w(1, AbsL(LIVE_COUNT));                                      // 0273CA subq.w #1,($FF2800).l
  TR_JSR_L(0x0273D0, at::hud_award_points_for_object);                 // 0273D0 jsr hud_award_points_for_object
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 0273D6 jmp obj_clear_slot_a1
}
