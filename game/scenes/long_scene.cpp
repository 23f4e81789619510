// The long opening scene's actor: it takes the camera and the player over,
// sets four type-87 companions in fixed slots and walks them and the player
// through the scene, runs the camera down and to the left with effect
// streams and a trembling screen, fades to white and black and restarts the
// in-game sequence on stage 5. One routine holds the Start skip, the state
// dispatch and the first 28 states with their shared tails; the camera run
// and the fade-out are entries of their own.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr int PLAYER = 0;
constexpr int COMPANION_A = 10;
constexpr int COMPANION_B = 11;
constexpr int ORBIT_COPY = 14;  // what is seen of A while it is behind B
constexpr int JUMP_PUFF = 48;
constexpr int PUFF = 49;

constexpr TrOp P(SlotField f) { return AbsW(slot_field(PLAYER, f)); }
constexpr TrOp A(SlotField f) { return AbsW(slot_field(COMPANION_A, f)); }
constexpr TrOp B(SlotField f) { return AbsW(slot_field(COMPANION_B, f)); }

constexpr uint32_t SETUP = 0x03E9CC;
constexpr uint32_t START_ORBIT = 0x03EA84;
constexpr uint32_t ORBIT = 0x03EA9E;
constexpr uint32_t FOLLOW_WAIT = 0x03EB20;
constexpr uint32_t BRAKE_LEADER = 0x03EB6A;
constexpr uint32_t FOLLOW_HOLD = 0x03EBA4;
constexpr uint32_t PLAYER_ENTER = 0x03EBB0;
constexpr uint32_t COMPANION_JUMP = 0x03EBEC;
constexpr uint32_t BOUNCE_WAIT = 0x03EC52;
constexpr uint32_t PLAYER_TURN = 0x03ECAC;
constexpr uint32_t PLAYER_BRAKE = 0x03ECD0;
constexpr uint32_t PLAYER_TURN_BACK = 0x03ED00;
constexpr uint32_t PLAYER_STAND = 0x03ED3A;
constexpr uint32_t PLAYER_WALK = 0x03ED60;
constexpr uint32_t LEADER_WALK = 0x03ED8E;
constexpr uint32_t PLAYER_HALT = 0x03EDC0;
constexpr uint32_t LEADER_HALT = 0x03EDE2;
constexpr uint32_t PLAYER_WALK_ON = 0x03EE04;
constexpr uint32_t PLAYER_RUN = 0x03EE2A;
constexpr uint32_t LEADER_TURN = 0x03EE5A;
constexpr uint32_t LEADER_HOP = 0x03EE9A;
constexpr uint32_t LEADER_LEAP = 0x03EEF6;
constexpr uint32_t LEADER_FALL = 0x03EF32;
constexpr uint32_t LEADER_DROP = 0x03EF78;
constexpr uint32_t PLAYER_SLOW = 0x03EFB8;
constexpr uint32_t PLAYER_STOP = 0x03EFEA;
constexpr uint32_t START_DESCENT = 0x03F018;
constexpr uint32_t DESCENT = 0x03F04E;

constexpr uint32_t WHITE = 0x0EEE;
constexpr uint32_t FADE_OPCODE = 1;  // byte of a palette script record, 0 when idle

// subq.w #1,80(a1) / bpl: answers true on the frame the countdown runs out.
bool counted_out() {
  op_subq_w(1, Fld(1, obj::timer));
  return !br(CC_PL);
}

// A's facing turns towards B and A is pulled 0.25 a frame towards the point
// 36 pixels left of B, undamped.
void follow_step() {
  op_move_l(B(obj::x), Dn(0));                                            // 03EB34 move.l ($C586).w,d0
  op_move_l(A(obj::x), Dn(1));                                            // 03EB38 move.l ($C506).w,d1
  op_cmp_l(Dn(0), Dn(1));                                                 // 03EB3C cmp.l d0,d1
  if (br(CC_LE)) {                                                        // 03EB3E ble.s $03EB46
    op_move_b(Imm(1), A(obj::facing));                                    // 03EB46 move.b #1,($C51A).w
  } else {
    op_clr_b(A(obj::facing));                                             // 03EB40 clr.b ($C51A).w
    bra();                                                                // 03EB44 bra.s $03EB4C
  }
  op_subi_l(0x240000, Dn(0));                                             // 03EB4C subi.l #$240000,d0
  op_cmp_l(Dn(0), Dn(1));                                                 // 03EB52 cmp.l d0,d1
  if (br(CC_LE)) {                                                        // 03EB54 ble.s $03EB60
    op_addi_l(0x4000, A(obj::x_vel));                                     // 03EB60 addi.l #$4000,($C50E).w
    TR_RTS();                                                             // 03EB68 rts
  }
  op_subi_l(0x4000, A(obj::x_vel));                                       // 03EB56 subi.l #$4000,($C50E).w
  TR_RTS();                                                               // 03EB5E rts
}

// Gravity and the bounce on A's floor while slot 10 is used; whatever holds
// slot 10 is freed once its x word is below -24.
void bounce_step() {
  op_tst_w(A(obj::type));                                                 // 03EC62 tst.w ($C500).w
  if (!br(CC_EQ)) {                                                       // 03EC66 beq.s $03EC96
    op_addi_l(0x3000, A(obj::y_vel));                                     // 03EC68 addi.l #$3000,($C512).w
    op_move_l(A(e934::floor_y), Dn(0));                                   // 03EC70 move.l ($C560).w,d0
    op_cmp_l(A(obj::y), Dn(0));                                           // 03EC74 cmp.l ($C50A).w,d0
    if (!br(CC_GE)) {                                                     // 03EC78 bge.s $03EC96
      op_move_l(Dn(0), A(obj::y));                                        // 03EC7A move.l d0,($C50A).w
      op_move_l(Imm(0x14000), Dn(0));                                     // 03EC7E move.l #$14000,d0
      op_sub_l(A(obj::y_vel), Dn(0));                                     // 03EC84 sub.l ($C512).w,d0
      op_move_l(Dn(0), A(obj::y_vel));                                    // 03EC88 move.l d0,($C512).w
      op_move_w(Imm(0x021D), Dn(7));                                      // 03EC8C move.w #$021D,d7
      TR_JSR_L(0x03EC90, at::snd_request);                                // 03EC90 jsr snd_request
    }
  }
  op_move_w(A(obj::x), Dn(0));                                            // 03EC96 move.w ($C506).w,d0
  op_cmpi_w(0xFFE8, Dn(0));                                               // 03EC9A cmpi.w #-24,d0
  if (br(CC_GE)) TR_RTS();                                                // 03EC9E bge.s $03ECAA / rts
  op_lea(AbsW(slot::address(COMPANION_A)), 2);                            // 03ECA0 lea ($C500).w,a2
  TR_JMP_L(at::obj_clear_a2);                                             // 03ECA4 jmp obj_clear_a2
}

// Brakes a player velocity long by d, never below 0.
void brake_player_x(uint32_t d) {
  op_subi_l(d, P(obj::x_vel));
  if (!br(CC_PL)) op_clr_l(P(obj::x_vel));
}

void setup() {
  op_clr_w(AbsW(ram::camera_mode));                                       // 03E9CC clr.w ($B366).w
  op_move_l(Imm(0x0E800000), AbsW(ram::camera_x));                        // 03E9D0 move.l #$0E800000,($B1D2).w
  op_move_l(Imm(0x00800000), AbsW(ram::camera_y));                        // 03E9D8 move.l #$00800000,($B1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                                     // 03E9E0 clr.l ($B1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                                     // 03E9E4 clr.l ($B1DE).w
  op_move_w(Imm(160), Fld(1, obj::x));                                    // 03E9E8 move.w #160,6(a1)
  op_move_w(Imm(112), Fld(1, obj::y));                                    // 03E9EE move.w #112,10(a1)
  op_clr_w(Fld(1, obj::events));                                          // 03E9F4 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                 // 03E9F8 move.b #1,28(a1)
  op_lea(AbsW(slot::address(PLAYER)), 2);                                 // 03E9FE lea ($C000).w,a2
  op_move_w(Imm(0xFFC0), Fld(2, obj::x_min));                             // 03EA02 move.w #$FFC0,110(a2)
  op_bset(Imm(2), Fld(2, obj::flags));                                    // 03EA08 bset #2,39(a2)
  op_move_l(Imm(0xFFE80000), Fld(2, obj::x));                             // 03EA0E move.l #$FFE80000,6(a2)
  op_move_l(Imm(0x00A00000), Fld(2, obj::y));                             // 03EA16 move.l #$00A00000,10(a2)
  op_clr_l(Fld(2, obj::x_vel));                                           // 03EA1E clr.l 14(a2)
  op_clr_l(Fld(2, obj::y_vel));                                           // 03EA22 clr.l 18(a2)
  op_clr_b(Fld(2, obj::facing));                                          // 03EA26 clr.b 26(a2)
  op_clr_b(Fld(2, obj::hidden));                                          // 03EA2A clr.b 28(a2)
  op_lea(AbsW(slot::address(COMPANION_A)), 2);                            // 03EA2E lea ($C500).w,a2
  op_lea(AbsL(rom::SCENE_E934_ACTOR_TABLE), 3);                           // 03EA32 lea ($0003F504).l,a3
  op_move_w(Imm(3), Dn(1));                                               // 03EA38 move.w #3,d1
  do {
    op_move_w(Imm(87), Ind(2));                                           // 03EA3C move.w #87,(a2)
    op_clr_l(Fld(2, obj::state));                                         // 03EA40 clr.l 2(a2)
    op_clr_l(Fld(2, obj::x_vel));                                         // 03EA44 clr.l 14(a2)
    op_clr_l(Fld(2, obj::y_vel));                                         // 03EA48 clr.l 18(a2)
    op_clr_b(Fld(2, obj::hidden));                                        // 03EA4C clr.b 28(a2)
    op_clr_w(Fld(2, obj::anim_timer));                                    // 03EA50 clr.w 30(a2)
    op_move_w(PostInc(3), Fld(2, obj::x));                                // 03EA54 move.w (a3)+,6(a2)
    op_move_w(PostInc(3), Fld(2, obj::y));                                // 03EA58 move.w (a3)+,10(a2)
    op_move_b(PostInc(3), Fld(2, obj::priority));                         // 03EA5C move.b (a3)+,24(a2)
    op_move_b(PostInc(3), Fld(2, obj::facing));                           // 03EA60 move.b (a3)+,26(a2)
    op_move_b(PostInc(3), Fld(2, obj::flip_v));                           // 03EA64 move.b (a3)+,27(a2)
    op_addq_w(1, An(3));                                                  // 03EA68 addq.w #1,a3
    op_move_w(PostInc(3), Fld(2, obj::anim_delay));                       // 03EA6A move.w (a3)+,32(a2)
    op_move_l(PostInc(3), Fld(2, obj::anim_script));                      // 03EA6E move.l (a3)+,34(a2)
    op_move_w(PostInc(3), Fld(2, obj::events));                           // 03EA72 move.w (a3)+,38(a2)
    op_lea(Disp(2, 128), 2);                                              // 03EA76 lea 128(a2),a2
  } while (op_dbf(1));                                                    // 03EA7A dbf d1,$03EA3C
  op_addq_w(1, Fld(1, obj::state));                                       // 03EA7E addq.w #1,2(a1)
  TR_RTS();                                                               // 03EA82 rts
}

void start_orbit() {
  op_move_l(Imm(0x10000), B(obj::x_vel));                                 // 03EA84 move.l #$10000,($C58E).w
  op_move_w(Imm(128), A(e934::orbit_angle));                              // 03EA8C move.w #128,($C552).w
  op_move_w(Imm(128), Fld(1, obj::timer));                                // 03EA92 move.w #128,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                       // 03EA98 addq.w #1,2(a1)
  TR_RTS();                                                               // 03EA9C rts
}

// A circles B a quarter of the wave table's swing either side of it; while
// it is behind B it is shown through a copy in slot 14, which the object
// manager draws after B.
void circle_leader() {
  op_move_w(A(e934::orbit_angle), Dn(7));                                 // 03EA9E move.w ($C552).w,d7
  op_addq_w(4, Dn(7));                                                    // 03EAA2 addq.w #4,d7
  op_andi_w(0xFF, Dn(7));                                                 // 03EAA4 andi.w #$FF,d7
  op_move_w(Dn(7), A(e934::orbit_angle));                                 // 03EAA8 move.w d7,($C552).w
  TR_JSR_L(0x03EAAC, at::math_wave_cos);                                  // 03EAAC jsr math_wave_cos
  op_ext_w(7);                                                            // 03EAB2 ext.w d7
  op_asr_w(2, 7);                                                         // 03EAB4 asr.w #2,d7
  op_move_l(B(obj::x), A(obj::x));                                        // 03EAB6 move.l ($C586).w,($C506).w
  op_add_w(Dn(7), A(obj::x));                                             // 03EABC add.w d7,($C506).w
  op_cmpi_w(128, A(e934::orbit_angle));                                   // 03EAC0 cmpi.w #128,($C552).w
  if (!br(CC_GE)) {                                                       // 03EAC6 bge.s $03EAE6
    op_clr_b(A(obj::facing));                                             // 03EAC8 clr.b ($C51A).w
    op_lea(AbsW(slot::address(COMPANION_A)), 2);                          // 03EACC lea ($C500).w,a2
    op_lea(AbsW(slot::address(ORBIT_COPY)), 3);                           // 03EAD0 lea ($C700).w,a3
    TR_JSR_L(0x03EAD4, at::obj_copy_32_longs);                            // 03EAD4 jsr obj_copy_32_longs
    op_move_b(Imm(1), A(obj::hidden));                                    // 03EADA move.b #1,($C51C).w
    op_clr_b(AbsW(slot_field(ORBIT_COPY, obj::hidden)));                  // 03EAE0 clr.b ($C71C).w
    bra();                                                                // 03EAE4 bra.s $03EAF6
  } else {
    op_move_b(Imm(1), A(obj::facing));                                    // 03EAE6 move.b #1,($C51A).w
    op_clr_b(A(obj::hidden));                                             // 03EAEC clr.b ($C51C).w
    op_move_b(Imm(1), AbsW(slot_field(ORBIT_COPY, obj::hidden)));         // 03EAF0 move.b #1,($C71C).w
  }
  TR_BSR_W(0x03EAF6, at::scene_e934_emit_puff);                           // 03EAF6 bsr.w scene_e934_emit_puff
  if (!counted_out()) TR_RTS();                                           // 03EAFA subq.w #1,80(a1) / bpl.s $03EB1E
  op_addq_w(1, Fld(1, obj::state));                                       // 03EB00 addq.w #1,2(a1)
  op_move_w(Imm(40), Fld(1, obj::timer));                                 // 03EB04 move.w #40,80(a1)
  op_move_l(B(obj::x_vel), A(obj::x_vel));                                // 03EB0A move.l ($C58E).w,($C50E).w
  op_lea(AbsW(slot::address(ORBIT_COPY)), 2);                             // 03EB10 lea ($C700).w,a2
  TR_JSR_L(0x03EB14, at::obj_clear_a2);                                   // 03EB14 jsr obj_clear_a2
  op_clr_b(A(obj::hidden));                                               // 03EB1A clr.b ($C51C).w
  TR_RTS();                                                               // 03EB1E rts
}

void follow_wait() {
  TR_BSR_W(0x03EB20, at::scene_e934_emit_puff);                           // 03EB20 bsr.w scene_e934_emit_puff
  if (counted_out()) {                                                    // 03EB24 subq.w #1,80(a1) / bpl.s $03EB34
    op_addq_w(1, Fld(1, obj::state));                                     // 03EB2A addq.w #1,2(a1)
    op_move_w(Imm(44), Fld(1, obj::timer));                               // 03EB2E move.w #44,80(a1)
  }
  follow_step();
}

// B brakes to a stop and takes its standing animation on the frame it stops.
void brake_leader() {
  op_tst_l(B(obj::x_vel));                                                // 03EB6A tst.l ($C58E).w
  if (!br(CC_EQ)) {                                                       // 03EB6E beq.s $03EB8E
    op_subi_l(0x700, B(obj::x_vel));                                      // 03EB70 subi.l #$700,($C58E).w
    if (!br(CC_PL)) {                                                     // 03EB78 bpl.s $03EB8E
      op_clr_l(B(obj::x_vel));                                            // 03EB7A clr.l ($C58E).w
      op_clr_w(B(obj::anim_timer));                                       // 03EB7E clr.w ($C59E).w
      op_clr_w(B(obj::anim_delay));                                       // 03EB82 clr.w ($C5A0).w
      op_move_l(Imm(rom::E934_LEADER_STOP_ANIM), B(obj::anim_script));    // 03EB86 move.l #$0003F596,($C5A2).w
    }
  }
  if (!counted_out()) return follow_step();                               // 03EB8E subq.w #1,80(a1) / bpl.s $03EB34
  op_addq_w(1, Fld(1, obj::state));                                       // 03EB94 addq.w #1,2(a1)
  op_move_w(Imm(25), Fld(1, obj::timer));                                 // 03EB98 move.w #25,80(a1)
  op_clr_b(B(obj::facing));                                               // 03EB9E clr.b ($C59A).w
  bra();                                                                  // 03EBA2 bra.s $03EB34
  follow_step();
}

void follow_hold() {
  if (!counted_out()) return follow_step();                               // 03EBA4 subq.w #1,80(a1) / bpl.s $03EB34
  op_addq_w(1, Fld(1, obj::state));                                       // 03EBAA addq.w #1,2(a1)
  bra();                                                                  // 03EBAE bra.s $03EB34
  follow_step();
}

void player_enter() {
  op_addq_w(1, Fld(1, obj::state));                                       // 03EBB0 addq.w #1,2(a1)
  op_move_w(Imm(3), Fld(1, obj::timer));                                  // 03EBB4 move.w #3,80(a1)
  op_move_l(Imm(0x1F000), P(obj::x_vel));                                 // 03EBBA move.l #$1F000,($C00E).w
  op_clr_b(P(obj::facing));                                               // 03EBC2 clr.b ($C01A).w
  op_clr_b(P(obj::hidden));                                               // 03EBC6 clr.b ($C01C).w
  op_clr_w(P(obj::anim_timer));                                           // 03EBCA clr.w ($C01E).w
  op_clr_w(P(obj::anim_delay));                                           // 03EBCE clr.w ($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), P(obj::anim_script));          // 03EBD2 move.l #$0000FB5C,($C022).w
  op_clr_w(B(obj::anim_timer));                                           // 03EBDA clr.w ($C59E).w
  op_clr_w(B(obj::anim_delay));                                           // 03EBDE clr.w ($C5A0).w
  op_move_l(Imm(rom::E934_LEADER_ENTER_ANIM), B(obj::anim_script));       // 03EBE2 move.l #$0003F582,($C5A2).w
  TR_RTS();                                                               // 03EBEA rts
}

// A leaps up and left from the height it stands at, which becomes its floor.
void companion_jump() {
  if (!counted_out()) TR_RTS();                                           // 03EBEC subq.w #1,80(a1) / bpl.s $03EC50
  op_addq_w(1, Fld(1, obj::state));                                       // 03EBF2 addq.w #1,2(a1)
  op_move_w(Imm(7), Fld(1, obj::timer));                                  // 03EBF6 move.w #7,80(a1)
  op_move_l(Imm(0xFFFE3000), A(obj::x_vel));                              // 03EBFC move.l #$FFFE3000,($C50E).w
  op_move_l(Imm(0xFFFA8000), A(obj::y_vel));                              // 03EC04 move.l #$FFFA8000,($C512).w
  op_clr_w(A(obj::anim_delay));                                           // 03EC0C clr.w ($C520).w
  op_clr_w(A(obj::anim_timer));                                           // 03EC10 clr.w ($C51E).w
  op_move_l(Imm(rom::E934_JUMP_ANIM), A(obj::anim_script));               // 03EC14 move.l #$0003F552,($C522).w
  op_move_l(A(obj::y), A(e934::floor_y));                                 // 03EC1C move.l ($C50A).w,($C560).w
  op_lea(AbsW(slot::address(JUMP_PUFF)), 2);                              // 03EC22 lea ($D800).w,a2
  op_lea(PcRel(rom::E934_JUMP_PUFF_ANIM), 3);                             // 03EC26 lea $03F5AE(pc),a3
  op_move_w(A(obj::x), Dn(0));                                            // 03EC2A move.w ($C506).w,d0
  op_move_w(A(obj::y), Dn(1));                                            // 03EC2E move.w ($C50A).w,d1
  op_subi_w(9, Dn(1));                                                    // 03EC32 subi.w #9,d1
  op_move_w(Imm(10), Dn(2));                                              // 03EC36 move.w #10,d2
  TR_JSR_L(0x03EC3A, at::obj_spawn_type88);                               // 03EC3A jsr obj_spawn_type88
  op_move_w(Imm(5), Fld(2, obj::events));                                 // 03EC40 move.w #5,38(a2)
  op_move_w(Imm(0x044E), Dn(7));                                          // 03EC46 move.w #$044E,d7
  TR_JSR_L(0x03EC4A, at::snd_request);                                    // 03EC4A jsr snd_request
  TR_RTS();                                                               // 03EC50 rts
}

void bounce_wait() {
  if (counted_out()) {                                                    // 03EC52 subq.w #1,80(a1) / bpl.s $03EC62
    op_addq_w(1, Fld(1, obj::state));                                     // 03EC58 addq.w #1,2(a1)
    op_move_w(Imm(32), Fld(1, obj::timer));                               // 03EC5C move.w #32,80(a1)
  }
  bounce_step();
}

void player_turn() {
  if (!counted_out()) return bounce_step();                               // 03ECAC subq.w #1,80(a1) / bpl.s $03EC62
  op_addq_w(1, Fld(1, obj::state));                                       // 03ECB2 addq.w #1,2(a1)
  op_move_w(Imm(12), Fld(1, obj::timer));                                 // 03ECB6 move.w #12,80(a1)
  op_move_b(Imm(1), P(obj::facing));                                      // 03ECBC move.b #1,($C01A).w
  op_clr_w(P(obj::anim_timer));                                           // 03ECC2 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_TURN), P(obj::anim_script));             // 03ECC6 move.l #$0000FD4A,($C022).w
  bra();                                                                  // 03ECCE bra.s $03EC62
  bounce_step();
}

void player_brake() {
  brake_player_x(0x4000);                                                 // 03ECD0 subi.l #$4000,($C00E).w / bpl.s / clr.l
  if (!counted_out()) return bounce_step();                               // 03ECDE subq.w #1,80(a1) / bpl.w $03EC62
  op_addq_w(1, Fld(1, obj::state));                                       // 03ECE6 addq.w #1,2(a1)
  op_move_w(Imm(40), Fld(1, obj::timer));                                 // 03ECEA move.w #40,80(a1)
  op_clr_w(P(obj::anim_timer));                                           // 03ECF0 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_STAND_HELD), P(obj::anim_script));       // 03ECF4 move.l #$0003F5DA,($C022).w
  bra();                                                                  // 03ECFC bra.w $03EC62
  bounce_step();
}

void player_turn_back() {
  brake_player_x(0x4000);                                                 // 03ED00 subi.l #$4000,($C00E).w / bpl.s / clr.l
  if (!counted_out()) return bounce_step();                               // 03ED0E subq.w #1,80(a1) / bpl.w $03EC62
  op_addq_w(1, Fld(1, obj::state));                                       // 03ED16 addq.w #1,2(a1)
  op_move_w(Imm(30), Fld(1, obj::timer));                                 // 03ED1A move.w #30,80(a1)
  op_clr_b(P(obj::facing));                                               // 03ED20 clr.b ($C01A).w
  op_clr_w(P(obj::anim_timer));                                           // 03ED24 clr.w ($C01E).w
  op_move_w(Imm(2), P(obj::anim_delay));                                  // 03ED28 move.w #2,($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_TURN), P(obj::anim_script));             // 03ED2E move.l #$0000FD4A,($C022).w
  bra();                                                                  // 03ED36 bra.w $03EC62
  bounce_step();
}

void player_stand() {
  if (!counted_out()) return bounce_step();                               // 03ED3A subq.w #1,80(a1) / bpl.w $03EC62
  op_addq_w(1, Fld(1, obj::state));                                       // 03ED42 addq.w #1,2(a1)
  op_move_w(Imm(40), Fld(1, obj::timer));                                 // 03ED46 move.w #40,80(a1)
  op_clr_w(P(obj::anim_timer));                                           // 03ED4C clr.w ($C01E).w
  op_clr_w(P(obj::anim_delay));                                           // 03ED50 clr.w ($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_STAND_HELD), P(obj::anim_script));       // 03ED54 move.l #$0003F5DA,($C022).w
  bra();                                                                  // 03ED5C bra.w $03EC62
  bounce_step();
}

void player_walk() {
  if (!counted_out()) TR_RTS();                                           // 03ED60 subq.w #1,80(a1) / bpl.s $03ED8C
  op_addq_w(1, Fld(1, obj::state));                                       // 03ED66 addq.w #1,2(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));                                 // 03ED6A move.w #16,80(a1)
  op_move_l(Imm(0x4000), P(obj::x_vel));                                  // 03ED70 move.l #$4000,($C00E).w
  op_clr_b(P(obj::facing));                                               // 03ED78 clr.b ($C01A).w
  op_clr_b(P(obj::hidden));                                               // 03ED7C clr.b ($C01C).w
  op_clr_l(P(obj::anim_timer));                                           // 03ED80 clr.l ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), P(obj::anim_script));          // 03ED84 move.l #$0000FB5C,($C022).w
  TR_RTS();                                                               // 03ED8C rts
}

void leader_walk() {
  if (!counted_out()) TR_RTS();                                           // 03ED8E subq.w #1,80(a1) / bpl.s $03ED8C
  op_addq_w(1, Fld(1, obj::state));                                       // 03ED94 addq.w #1,2(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));                                 // 03ED98 move.w #16,80(a1)
  op_move_l(Imm(0x4000), B(obj::x_vel));                                  // 03ED9E move.l #$4000,($C58E).w
  op_clr_b(B(obj::facing));                                               // 03EDA6 clr.b ($C59A).w
  op_clr_w(B(obj::anim_timer));                                           // 03EDAA clr.w ($C59E).w
  op_move_l(Imm(rom::E934_LEADER_WALK_ANIM), B(obj::anim_script));        // 03EDAE move.l #$0003F556,($C5A2).w
  op_move_w(Imm(0x024D), Dn(7));                                          // 03EDB6 move.w #$024D,d7
  TR_JMP_L(at::snd_request);                                              // 03EDBA jmp snd_request
}

// The halts and the walk on share one shape: a new speed and animation for
// the player or B when the countdown runs out.
void set_move(TrOp x_vel, uint32_t speed, TrOp anim_timer, TrOp anim_script, uint32_t anim) {
  if (speed) op_move_l(Imm(speed), x_vel);
  else op_clr_l(x_vel);
  op_clr_w(anim_timer);
  op_move_l(Imm(anim), anim_script);
}

void player_halt() {
  if (!counted_out()) TR_RTS();                                           // 03EDC0 subq.w #1,80(a1) / bpl.s $03EDE0
  op_addq_w(1, Fld(1, obj::state));                                       // 03EDC6 addq.w #1,2(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));                                 // 03EDCA move.w #16,80(a1)
  set_move(P(obj::x_vel), 0, P(obj::anim_timer), P(obj::anim_script),     // 03EDD0 clr.l ($C00E).w / clr.w ($C01E).w
           rom::PLAYER_ANIM_STAND_HELD);                                  // 03EDD8 move.l #$0003F5DA,($C022).w
  TR_RTS();                                                               // 03EDE0 rts
}

void leader_halt() {
  if (!counted_out()) TR_RTS();                                           // 03EDE2 subq.w #1,80(a1) / bpl.s $03EE02
  op_addq_w(1, Fld(1, obj::state));                                       // 03EDE8 addq.w #1,2(a1)
  op_move_w(Imm(28), Fld(1, obj::timer));                                 // 03EDEC move.w #28,80(a1)
  set_move(B(obj::x_vel), 0, B(obj::anim_timer), B(obj::anim_script),     // 03EDF2 clr.l ($C58E).w / clr.w ($C59E).w
           rom::E934_LEADER_STOP_ANIM);                                   // 03EDFA move.l #$0003F596,($C5A2).w
  TR_RTS();                                                               // 03EE02 rts
}

void player_walk_on() {
  if (!counted_out()) TR_RTS();                                           // 03EE04 subq.w #1,80(a1) / bpl.s $03EE28
  op_addq_w(1, Fld(1, obj::state));                                       // 03EE0A addq.w #1,2(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));                                 // 03EE0E move.w #16,80(a1)
  set_move(P(obj::x_vel), 0x4000, P(obj::anim_timer), P(obj::anim_script),  // 03EE14 move.l #$4000,($C00E).w / clr.w ($C01E).w
           rom::PLAYER_ANIM_WALK_IN);                                     // 03EE20 move.l #$0000FB5C,($C022).w
  TR_RTS();                                                               // 03EE28 rts
}

void player_run() {
  op_addq_w(1, Fld(1, obj::state));                                       // 03EE2A addq.w #1,2(a1)
  op_move_w(Imm(40), Fld(1, obj::timer));                                 // 03EE2E move.w #40,80(a1)
  op_move_l(Imm(0x8000), P(obj::x_vel));                                  // 03EE34 move.l #$8000,($C00E).w
  op_clr_w(P(obj::anim_timer));                                           // 03EE3C clr.w ($C01E).w
  op_move_w(Imm(4), P(obj::anim_delay));                                  // 03EE40 move.w #4,($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), P(obj::anim_script));          // 03EE46 move.l #$0000FB5C,($C022).w
  op_move_w(Imm(0x024D), Dn(7));                                          // 03EE4E move.w #$024D,d7
  TR_JSR_L(0x03EE52, at::snd_request);                                    // 03EE52 jsr snd_request
  TR_RTS();                                                               // 03EE58 rts
}

void leader_turn() {
  if (!counted_out()) TR_RTS();                                           // 03EE5A subq.w #1,80(a1) / bpl.s $03EE98
  op_addq_w(1, Fld(1, obj::state));                                       // 03EE60 addq.w #1,2(a1)
  op_move_w(Imm(6), Fld(1, obj::timer));                                  // 03EE64 move.w #6,80(a1)
  op_move_b(Imm(1), B(obj::facing));                                      // 03EE6A move.b #1,($C59A).w
  op_clr_w(B(obj::anim_timer));                                           // 03EE70 clr.w ($C59E).w
  op_clr_w(B(obj::anim_delay));                                           // 03EE74 clr.w ($C5A0).w
  op_move_l(Imm(rom::E934_LEADER_TURN_ANIM), B(obj::anim_script));        // 03EE78 move.l #$0003F56C,($C5A2).w
  op_move_l(Imm(0x20000), B(obj::x_vel));                                 // 03EE80 move.l #$20000,($C58E).w
  op_clr_w(P(obj::anim_timer));                                           // 03EE88 clr.w ($C01E).w
  op_clr_w(P(obj::anim_delay));                                           // 03EE8C clr.w ($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_STAND_HELD), P(obj::anim_script));       // 03EE90 move.l #$0003F5DA,($C022).w
  TR_RTS();                                                               // 03EE98 rts
}

void leader_hop() {
  brake_player_x(0x1000);                                                 // 03EE9A subi.l #$1000,($C00E).w / bpl.s / clr.l
  if (!counted_out()) TR_RTS();                                           // 03EEA8 subq.w #1,80(a1) / bmi.s $03EEB0 / rts
  op_addq_w(1, Fld(1, obj::state));                                       // 03EEB0 addq.w #1,2(a1)
  op_move_w(Imm(5), Fld(1, obj::timer));                                  // 03EEB4 move.w #5,80(a1)
  op_clr_w(B(obj::anim_timer));                                           // 03EEBA clr.w ($C59E).w
  op_clr_w(B(obj::anim_delay));                                           // 03EEBE clr.w ($C5A0).w
  op_move_l(Imm(rom::E934_LEADER_HOP_ANIM), B(obj::anim_script));         // 03EEC2 move.l #$0003F59A,($C5A2).w
  op_move_l(Imm(0x800), B(obj::x_vel));                                   // 03EECA move.l #$800,($C58E).w
  op_move_l(Imm(0x10000), B(obj::y_vel));                                 // 03EED2 move.l #$10000,($C592).w
  op_clr_l(P(obj::x_vel));                                                // 03EEDA clr.l ($C00E).w
  op_clr_w(P(obj::anim_timer));                                           // 03EEDE clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_POSE), P(obj::anim_script));             // 03EEE2 move.l #$0003F5DE,($C022).w
  op_move_w(Imm(0x025D), Dn(7));                                          // 03EEEA move.w #$025D,d7
  TR_JSR_L(0x03EEEE, at::snd_request);                                    // 03EEEE jsr snd_request
  TR_RTS();                                                               // 03EEF4 rts
}

void leader_leap() {
  if (!counted_out()) TR_RTS();                                           // 03EEF6 subq.w #1,80(a1) / bpl.s $03EF30
  op_addq_w(1, Fld(1, obj::state));                                       // 03EEFC addq.w #1,2(a1)
  op_move_w(Imm(20), Fld(1, obj::timer));                                 // 03EF00 move.w #20,80(a1)
  op_clr_w(B(obj::anim_timer));                                           // 03EF06 clr.w ($C59E).w
  op_clr_w(B(obj::anim_delay));                                           // 03EF0A clr.w ($C5A0).w
  op_move_l(Imm(rom::E934_LEADER_HOP_ANIM), B(obj::anim_script));         // 03EF0E move.l #$0003F59A,($C5A2).w
  op_move_l(Imm(0x6000), B(obj::x_vel));                                  // 03EF16 move.l #$6000,($C58E).w
  op_move_l(Imm(0xFFF88000), B(obj::y_vel));                              // 03EF1E move.l #$FFF88000,($C592).w
  op_move_w(Imm(0x004C), Dn(7));                                          // 03EF26 move.w #$004C,d7
  TR_JSR_L(0x03EF2A, at::snd_request);                                    // 03EF2A jsr snd_request
  TR_RTS();                                                               // 03EF30 rts
}

void leader_fall() {
  op_addi_l(0x4800, B(obj::y_vel));                                       // 03EF32 addi.l #$4800,($C592).w
  if (!counted_out()) TR_RTS();                                           // 03EF3A subq.w #1,80(a1) / bpl.s $03EF76
  op_addq_w(1, Fld(1, obj::state));                                       // 03EF40 addq.w #1,2(a1)
  op_move_w(Imm(59), Fld(1, obj::timer));                                 // 03EF44 move.w #59,80(a1)
  op_clr_w(B(obj::anim_timer));                                           // 03EF4A clr.w ($C59E).w
  op_clr_w(B(obj::anim_delay));                                           // 03EF4E clr.w ($C5A0).w
  op_move_l(Imm(rom::E934_LEADER_FALL_ANIM), B(obj::anim_script));        // 03EF52 move.l #$0003F59E,($C5A2).w
  op_clr_b(B(obj::priority));                                             // 03EF5A clr.b ($C598).w
  op_move_l(Imm(0x18000), P(obj::x_vel));                                 // 03EF5E move.l #$18000,($C00E).w
  op_clr_w(P(obj::anim_timer));                                           // 03EF66 clr.w ($C01E).w
  op_clr_w(P(obj::anim_delay));                                           // 03EF6A clr.w ($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), P(obj::anim_script));          // 03EF6E move.l #$0000FB5C,($C022).w
  TR_RTS();                                                               // 03EF76 rts
}

// B keeps falling while its slot is used and is freed below y 272.0.
void leader_drop() {
  op_tst_w(B(obj::type));                                                 // 03EF78 tst.w ($C580).w
  if (!br(CC_EQ)) {                                                       // 03EF7C beq.s $03EF9A
    op_addi_l(0x4800, B(obj::y_vel));                                     // 03EF7E addi.l #$4800,($C592).w
    op_cmpi_l(0x01100000, B(obj::y));                                     // 03EF86 cmpi.l #$01100000,($C58A).w
    if (!br(CC_LE)) {                                                     // 03EF8E ble.s $03EF9A
      op_lea(AbsW(slot::address(COMPANION_B)), 2);                        // 03EF90 lea ($C580).w,a2
      TR_JSR_L(0x03EF94, at::obj_clear_a2);                               // 03EF94 jsr obj_clear_a2
    }
  }
  if (!counted_out()) TR_RTS();                                           // 03EF9A subq.w #1,80(a1) / bpl.s $03EFB6
  op_addq_w(1, Fld(1, obj::state));                                       // 03EFA0 addq.w #1,2(a1)
  op_move_w(Imm(8), Fld(1, obj::timer));                                  // 03EFA4 move.w #8,80(a1)
  op_clr_w(P(obj::anim_timer));                                           // 03EFAA clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_STAND_HELD), P(obj::anim_script));       // 03EFAE move.l #$0003F5DA,($C022).w
  TR_RTS();                                                               // 03EFB6 rts
}

void player_slow() {
  brake_player_x(0x4000);                                                 // 03EFB8 subi.l #$4000,($C00E).w / bpl.s / clr.l
  if (!counted_out()) TR_RTS();                                           // 03EFC6 subq.w #1,80(a1) / bpl.s $03EFE8
  op_addq_w(1, Fld(1, obj::state));                                       // 03EFCC addq.w #1,2(a1)
  op_move_w(Imm(40), Fld(1, obj::timer));                                 // 03EFD0 move.w #40,80(a1)
  op_clr_w(P(obj::anim_timer));                                           // 03EFD6 clr.w ($C01E).w
  op_move_w(Imm(1), P(obj::anim_delay));                                  // 03EFDA move.w #1,($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_SLOW_DOWN), P(obj::anim_script));        // 03EFE0 move.l #$0000FBA0,($C022).w
  TR_RTS();                                                               // 03EFE8 rts
}

void player_stop() {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                             // 03EFEA move.w ($B000).w,d0
  op_andi_w(0xF, Dn(0));                                                  // 03EFEE andi.w #$F,d0
  if (!br(CC_NE)) {                                                       // 03EFF2 bne.s $03EFFE
    op_move_w(Imm(0x000D), Dn(7));                                        // 03EFF4 move.w #$000D,d7
    TR_JSR_L(0x03EFF8, at::snd_request);                                  // 03EFF8 jsr snd_request
  }
  brake_player_x(0x3000);                                                 // 03EFFE subi.l #$3000,($C00E).w / bpl.s / clr.l
  if (!counted_out()) TR_RTS();                                           // 03F00C subq.w #1,80(a1) / bpl.s $03F016
  op_addq_w(1, Fld(1, obj::state));                                       // 03F012 addq.w #1,2(a1)
  TR_RTS();                                                               // 03F016 rts
}

void start_descent() {
  op_addq_w(1, Fld(1, obj::state));                                       // 03F018 addq.w #1,2(a1)
  op_move_w(Imm(218), Fld(1, obj::timer));                                // 03F01C move.w #218,80(a1)
  op_move_l(Imm(0x13800), AbsW(ram::camera_y_step));                      // 03F022 move.l #$13800,($B1DE).w
  op_clr_w(P(obj::anim_timer));                                           // 03F02A clr.w ($C01E).w
  op_clr_w(P(obj::anim_delay));                                           // 03F02E clr.w ($C020).w
  op_move_l(Imm(rom::PLAYER_ANIM_BRACE), P(obj::anim_script));            // 03F032 move.l #$0000FE4E,($C022).w
  op_move_l(Imm(0xFFFFC000), P(obj::x_vel));                              // 03F03A move.l #$FFFFC000,($C00E).w
  op_move_w(Imm(0x0288), Dn(7));                                          // 03F042 move.w #$0288,d7
  TR_JSR_L(0x03F046, at::snd_request);                                    // 03F046 jsr snd_request
  TR_RTS();                                                               // 03F04C rts
}

// The player trembles on the spot while effects rise from below the screen.
void descent() {
  op_move_w(Imm(7), AbsW(ram::shake_b_amplitude));                        // 03F04E move.w #7,($B3B0).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                             // 03F054 move.w ($B000).w,d0
  op_andi_w(6, Dn(0));                                                    // 03F058 andi.w #6,d0
  op_lsr_w(1, 0);                                                         // 03F05C lsr.w #1,d0
  op_addi_w(160, Dn(0));                                                  // 03F05E addi.w #160,d0
  op_move_w(Dn(0), P(obj::y));                                            // 03F062 move.w d0,($C00A).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                             // 03F066 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                    // 03F06A andi.w #3,d0
  if (!br(CC_NE)) {                                                       // 03F06E bne.s $03F0A2
    TR_JSR_L(0x03F070, at::obj_find_free_effect_slot);                    // 03F070 jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                                     // 03F076 bcs.s $03F0A2
      TR_JSR_L(0x03F078, at::obj_random_screen_x);                        // 03F078 jsr obj_random_screen_x
      op_move_l(AbsW(ram::camera_y), Dn(1));                              // 03F07E move.l ($B1D6).w,d1
      op_addi_l(0xF00000, Dn(1));                                         // 03F082 addi.l #$F00000,d1
      op_moveq(0, 2);                                                     // 03F088 moveq #0,d2
      op_move_l(Imm(0xFFF60000), Dn(3));                                  // 03F08A move.l #$FFF60000,d3
      op_lea(AbsL(rom::E934_DESCENT_RECORD), 3);                          // 03F090 lea ($0003F5F4).l,a3
      TR_JSR_L(0x03F096, at::obj_spawn_effect_from_record);               // 03F096 jsr obj_spawn_effect_from_record
      TR_JSR_L(0x03F09C, at::util_next_random);                           // 03F09C jsr util_next_random
    }
  }
  if (!counted_out()) TR_RTS();                                           // 03F0A2 subq.w #1,80(a1) / bpl.s $03F0CE
  op_addq_w(1, Fld(1, obj::state));                                       // 03F0A8 addq.w #1,2(a1)
  op_move_w(Imm(55), Fld(1, obj::timer));                                 // 03F0AC move.w #55,80(a1)
  op_clr_w(P(obj::anim_timer));                                           // 03F0B2 clr.w ($C01E).w
  op_clr_w(P(obj::anim_delay));                                           // 03F0B6 clr.w ($C020).w
  op_move_l(Imm(rom::E934_PLAYER_SHAKE_ANIM), P(obj::anim_script));       // 03F0BA move.l #$0003F5E2,($C022).w
  op_clr_l(P(obj::x_vel));                                                // 03F0C2 clr.l ($C00E).w
  op_move_l(Imm(0x00A00000), P(obj::y));                                  // 03F0C6 move.l #$00A00000,($C00A).w
  TR_RTS();                                                               // 03F0CE rts
}

}  // namespace

VXM_ROUTINE(0x03E934, scene_actor_e934) {
  op_move_w(Fld(1, obj::state), Dn(0));                                   // 03E934 move.w 2(a1),d0
  op_cmpi_w(41, Dn(0));                                                   // 03E938 cmpi.w #41,d0
  if (!br(CC_GE)) {                                                       // 03E93C bge.s $03E948
    op_tst_b(AbsW(ram::pad_pressed));                                     // 03E93E tst.b ($B071).w
    if (!br(CC_PL)) {                                                     // 03E942 bpl.s $03E948
      bra();                                                              // 03E944 bra.w $03E9BA
      // The skip lies behind the 50 words of the state table.
      op_move_w(Imm(43), Fld(1, obj::state));                             // 03E9BA move.w #43,2(a1)
      op_move_w(Imm(0x06E1), Dn(7));                                      // 03E9C0 move.w #$06E1,d7
      TR_JSR_L(0x03E9C4, at::snd_request);                                // 03E9C4 jsr snd_request
      bra();                                                              // 03E9CA bra.s $03E948
    }
  }
  const uint32_t target = state_table_target(rom::SCENE_E934_STATE_TABLE);  // 03E948-03E94E
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                        // 03E952 jmp $03E956(pc,d0.w)
  switch (target) {
    case SETUP: return setup();
    case START_ORBIT: return start_orbit();
    case ORBIT: return circle_leader();
    case FOLLOW_WAIT: return follow_wait();
    case BRAKE_LEADER: return brake_leader();
    case FOLLOW_HOLD: return follow_hold();
    case PLAYER_ENTER: return player_enter();
    case COMPANION_JUMP: return companion_jump();
    case BOUNCE_WAIT: return bounce_wait();
    case PLAYER_TURN: return player_turn();
    case PLAYER_BRAKE: return player_brake();
    case PLAYER_TURN_BACK: return player_turn_back();
    case PLAYER_STAND: return player_stand();
    case PLAYER_WALK: return player_walk();
    case LEADER_WALK: return leader_walk();
    case PLAYER_HALT: return player_halt();
    case LEADER_HALT: return leader_halt();
    case PLAYER_WALK_ON: return player_walk_on();
    case PLAYER_RUN: return player_run();
    case LEADER_TURN: return leader_turn();
    case LEADER_HOP: return leader_hop();
    case LEADER_LEAP: return leader_leap();
    case LEADER_FALL: return leader_fall();
    case LEADER_DROP: return leader_drop();
    case PLAYER_SLOW: return player_slow();
    case PLAYER_STOP: return player_stop();
    case START_DESCENT: return start_descent();
    case DESCENT: return descent();
    default: glue_hybrid_jmp(target);
  }
}

// B's puff with a sound every 32 frames while it faces left.
VXM_ROUTINE(0x03F4C0, scene_e934_emit_puff) {
  op_tst_b(B(obj::facing));                                               // 03F4C0 tst.b ($C59A).w
  if (br(CC_EQ)) TR_RTS();                                                // 03F4C4 beq.s $03F502
  op_move_w(AbsW(ram::frame_counter), Dn(0));                             // 03F4C6 move.w ($B000).w,d0
  op_andi_w(0x1F, Dn(0));                                                 // 03F4CA andi.w #$1F,d0
  if (br(CC_NE)) TR_RTS();                                                // 03F4CE bne.s $03F502
  op_move_w(Imm(0x0056), Dn(7));                                          // 03F4D0 move.w #$0056,d7
  TR_JSR_L(0x03F4D4, at::snd_request);                                    // 03F4D4 jsr snd_request
  op_lea(AbsW(slot::address(PUFF)), 2);                                   // 03F4DA lea ($D880).w,a2
  op_lea(PcRel(rom::E934_PUFF_ANIM), 3);                                  // 03F4DE lea $03F5B2(pc),a3
  op_move_w(B(obj::x), Dn(0));                                            // 03F4E2 move.w ($C586).w,d0
  op_subi_w(21, Dn(0));                                                   // 03F4E6 subi.w #21,d0
  op_move_w(B(obj::y), Dn(1));                                            // 03F4EA move.w ($C58A).w,d1
  op_subi_w(26, Dn(1));                                                   // 03F4EE subi.w #26,d1
  op_move_w(Imm(16), Dn(2));                                              // 03F4F2 move.w #16,d2
  TR_JSR_L(0x03F4F6, at::obj_spawn_type88);                               // 03F4F6 jsr obj_spawn_type88
  op_move_w(Imm(5), Fld(2, obj::events));                                 // 03F4FC move.w #5,38(a2)
  TR_RTS();                                                               // 03F502 rts
}

// The camera run. Each step first sets the plane B shake of the frame.
VXM_ROUTINE(0x03F0D0, scene_e934_slow_camera_y) {
  op_move_w(Imm(5), AbsW(ram::shake_b_amplitude));                        // 03F0D0 move.w #5,($B3B0).w
  op_subi_l(0x800, AbsW(ram::camera_y_step));                             // 03F0D6 subi.l #$800,($B1DE).w
  if (!counted_out()) TR_RTS();                                           // 03F0DE subq.w #1,80(a1) / bpl.s $03F0EE
  op_addq_w(1, Fld(1, obj::state));                                       // 03F0E4 addq.w #1,2(a1)
  op_move_w(Imm(10), Fld(1, obj::timer));                                 // 03F0E8 move.w #10,80(a1)
  TR_RTS();                                                               // 03F0EE rts
}

// The descent eases to a stop, never past it; the height it stops at is
// the one the shake holds from then on.
VXM_ROUTINE(0x03F0F0, scene_e934_settle_camera_y) {
  op_move_w(Imm(2), AbsW(ram::shake_b_amplitude));                        // 03F0F0 move.w #2,($B3B0).w
  op_addi_l(0x500, AbsW(ram::camera_y_step));                             // 03F0F6 addi.l #$500,($B1DE).w
  if (!br(CC_MI)) op_clr_l(AbsW(ram::camera_y_step));                     // 03F0FE bmi.s $03F104 / clr.l ($B1DE).w
  if (!counted_out()) TR_RTS();                                           // 03F104 subq.w #1,80(a1) / bpl.s $03F11A
  op_addq_w(1, Fld(1, obj::state));                                       // 03F10A addq.w #1,2(a1)
  op_move_w(Imm(64), Fld(1, obj::timer));                                 // 03F10E move.w #64,80(a1)
  op_move_l(AbsW(ram::camera_y), Fld(1, e934::hold_camera_y));            // 03F114 move.l ($B1D6).w,96(a1)
  TR_RTS();                                                               // 03F11A rts
}

VXM_ROUTINE(0x03F11C, scene_e934_stop_camera_x) {
  op_move_w(Imm(1), AbsW(ram::shake_b_amplitude));                        // 03F11C move.w #1,($B3B0).w
  if (counted_out()) {                                                    // 03F122 subq.w #1,80(a1) / bpl.s $03F136
    op_addq_w(1, Fld(1, obj::state));                                     // 03F128 addq.w #1,2(a1)
    op_move_w(Imm(10), Fld(1, obj::timer));                               // 03F12C move.w #10,80(a1)
    op_clr_l(AbsW(ram::camera_x_step));                                   // 03F132 clr.l ($B1DA).w
  }
  TR_TAIL(at::scene_shake_camera, 0);                                     // (runs on into scene_shake_camera)
}

// The camera held at the actor's height, one pixel lower in four frames of
// every eight.
VXM_ROUTINE(0x03F136, scene_shake_camera) {
  op_move_l(Fld(1, e934::hold_camera_y), AbsW(ram::camera_y));            // 03F136 move.l 96(a1),($B1D6).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                             // 03F13C move.w ($B000).w,d0
  op_andi_w(4, Dn(0));                                                    // 03F140 andi.w #4,d0
  op_lsr_w(2, 0);                                                         // 03F144 lsr.w #2,d0
  op_add_w(Dn(0), AbsW(ram::camera_y));                                   // 03F146 add.w d0,($B1D6).w
  TR_RTS();                                                               // 03F14A rts
}

VXM_ROUTINE(0x03F14C, scene_e934_push_camera_x) {
  op_move_w(Imm(2), AbsW(ram::shake_b_amplitude));                        // 03F14C move.w #2,($B3B0).w
  op_addi_l(0x800, AbsW(ram::camera_x_step));                             // 03F152 addi.l #$800,($B1DA).w
  if (!counted_out()) TR_TAIL(at::scene_shake_camera, 0);                 // 03F15A subq.w #1,80(a1) / bpl.s $03F136
  op_addq_w(1, Fld(1, obj::state));                                       // 03F160 addq.w #1,2(a1)
  op_move_w(Imm(60), Fld(1, obj::timer));                                 // 03F164 move.w #60,80(a1)
  op_clr_w(P(obj::anim_timer));                                           // 03F16A clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_BRACE), P(obj::anim_script));            // 03F16E move.l #$0000FE4E,($C022).w
  op_move_w(Imm(0x0489), Dn(7));                                          // 03F176 move.w #$0489,d7
  TR_JSR_L(0x03F17A, at::snd_request);                                    // 03F17A jsr snd_request
  TR_BRA(at::scene_shake_camera);                                         // 03F180 bra.s $03F136
}

// Effects rise from 240 pixels below the camera, at a random x on screen,
// drifting with the camera; the player slides back.
VXM_ROUTINE(0x03F182, scene_e934_rising_stream) {
  op_subi_l(0x500, P(obj::x_vel));                                        // 03F182 subi.l #$500,($C00E).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                             // 03F18A move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                    // 03F18E andi.w #3,d0
  if (!br(CC_NE)) {                                                       // 03F192 bne.s $03F1E0
    TR_JSR_L(0x03F194, at::obj_find_free_effect_slot);                    // 03F194 jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                                     // 03F19A bcs.s $03F1E0
      op_moveq(0, 0);                                                     // 03F19C moveq #0,d0
      op_move_w(AbsW(ram::random_value), Dn(0));                          // 03F19E move.w ($B05E).w,d0
      op_andi_l(0x1FF, Dn(0));                                            // 03F1A2 andi.l #$1FF,d0
      op_cmpi_w(320, Dn(0));                                              // 03F1A8 cmpi.w #320,d0
      if (!br(CC_LT)) op_subi_w(320, Dn(0));                              // 03F1AC blt.s $03F1B2 / subi.w #320,d0
      op_swap(0);                                                         // 03F1B2 swap d0
      op_add_l(AbsW(ram::camera_x), Dn(0));                               // 03F1B4 add.l ($B1D2).w,d0
      op_move_l(AbsW(ram::camera_y), Dn(1));                              // 03F1B8 move.l ($B1D6).w,d1
      op_addi_l(0xF00000, Dn(1));                                         // 03F1BC addi.l #$F00000,d1
      op_move_l(AbsW(ram::camera_x_step), Dn(2));                         // 03F1C2 move.l ($B1DA).w,d2
      op_subi_l(0x20000, Dn(2));                                          // 03F1C6 subi.l #$20000,d2
      op_move_l(Imm(0xFFF60000), Dn(3));                                  // 03F1CC move.l #$FFF60000,d3
      op_lea(AbsL(rom::E934_RISING_RECORD), 3);                           // 03F1D2 lea ($0003F602).l,a3
      TR_JSR_L(0x03F1D8, at::obj_spawn_effect_from_record);               // 03F1D8 jsr obj_spawn_effect_from_record
      TR_JSR_L(0x03F1DE, at::util_next_random);                           // 03F1DE jsr util_next_random
    }
  }
  if (counted_out()) {                                                    // 03F1E4 subq.w #1,80(a1) / bpl.s $03F200
    op_addq_w(1, Fld(1, obj::state));                                     // 03F1EA addq.w #1,2(a1)
    op_move_w(Imm(200), Fld(1, obj::timer));                              // 03F1EE move.w #200,80(a1)
    op_clr_w(P(obj::anim_timer));                                         // 03F1F4 clr.w ($C01E).w
    op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), P(obj::anim_script));        // 03F1F8 move.l #$0000FB5C,($C022).w
  }
  TR_TAIL(at::scene_e934_pull_camera_left, 0);                            // (runs on into scene_e934_pull_camera_left)
}

// Limits a camera x step lowered by $2000 to -16.0 a frame.
void pull_step() {
  op_move_l(AbsW(ram::camera_x_step), Dn(0));
  op_subi_l(0x2000, Dn(0));
  op_cmpi_l(0xFFF00000, Dn(0));
  if (!br(CC_GE)) op_move_l(Imm(0xFFF00000), Dn(0));
  op_move_l(Dn(0), AbsW(ram::camera_x_step));
}

VXM_ROUTINE(0x03F200, scene_e934_pull_camera_left) {
  op_move_w(Imm(3), AbsW(ram::shake_b_amplitude));                        // 03F200 move.w #3,($B3B0).w
  pull_step();                                                            // 03F206 move.l ($B1DA).w,d0 / subi.l #$2000,d0 /
                                                                          // 03F210 cmpi.l #$FFF00000,d0 / bge.s $03F21E /
                                                                          // 03F218 move.l #$FFF00000,d0 / move.l d0,($B1DA).w
  TR_BRA(at::scene_shake_camera);                                         // 03F222 bra.w $03F136
}

// Effects enter 311 pixels right of the camera at a random height while the
// player speeds up to 1.375 a frame.
VXM_ROUTINE(0x03F226, scene_e934_side_stream) {
  op_move_l(P(obj::x_vel), Dn(0));                                        // 03F226 move.l ($C00E).w,d0
  op_addi_l(0x3D0, Dn(0));                                                // 03F22A addi.l #$3D0,d0
  op_cmpi_l(0x16000, Dn(0));                                              // 03F230 cmpi.l #$16000,d0
  if (!br(CC_LT)) op_move_l(Imm(0x16000), Dn(0));                         // 03F236 blt.s $03F23E / move.l #$16000,d0
  op_move_l(Dn(0), P(obj::x_vel));                                        // 03F23E move.l d0,($C00E).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                             // 03F242 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                    // 03F246 andi.w #3,d0
  if (!br(CC_NE)) {                                                       // 03F24A bne.s $03F29A
    TR_JSR_L(0x03F24C, at::obj_find_free_effect_slot);                    // 03F24C jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                                     // 03F252 bcs.s $03F29A
      op_move_l(AbsW(ram::camera_x), Dn(0));                              // 03F254 move.l ($B1D2).w,d0
      op_addi_l(0x01370000, Dn(0));                                       // 03F258 addi.l #$01370000,d0
      op_moveq(0, 1);                                                     // 03F25E moveq #0,d1
      op_move_w(AbsW(ram::random_value), Dn(1));                          // 03F260 move.w ($B05E).w,d1
      op_andi_w(0xFF, Dn(1));                                             // 03F264 andi.w #$FF,d1
      op_cmpi_w(192, Dn(1));                                              // 03F268 cmpi.w #192,d1
      if (!br(CC_LT)) op_subi_w(192, Dn(1));                              // 03F26C blt.s $03F272 / subi.w #192,d1
      op_addi_w(32, Dn(1));                                               // 03F272 addi.w #32,d1
      op_swap(1);                                                         // 03F276 swap d1
      op_add_l(AbsW(ram::camera_y), Dn(1));                               // 03F278 add.l ($B1D6).w,d1
      op_move_l(AbsW(ram::camera_x_step), Dn(2));                         // 03F27C move.l ($B1DA).w,d2
      op_subi_l(0x30000, Dn(2));                                          // 03F280 subi.l #$30000,d2
      op_moveq(0, 3);                                                     // 03F286 moveq #0,d3
      op_lea(AbsL(rom::E934_SIDE_RECORD), 3);                             // 03F288 lea ($0003F610).l,a3
      TR_JSR_L(0x03F28E, at::obj_spawn_effect_from_record);               // 03F28E jsr obj_spawn_effect_from_record
      TR_JSR_L(0x03F294, at::util_next_random);                           // 03F294 jsr util_next_random
    }
  }
  if (!counted_out()) TR_TAIL(at::scene_e934_pull_camera_left, 0);        // 03F29A subq.w #1,80(a1) / bpl.w $03F200
  op_addq_w(1, Fld(1, obj::state));                                       // 03F2A2 addq.w #1,2(a1)
  op_move_w(Imm(20), Fld(1, obj::timer));                                 // 03F2A6 move.w #20,80(a1)
  TR_BRA(at::scene_e934_pull_camera_left);                                // 03F2AC bra.w $03F200
}

VXM_ROUTINE(0x03F2B0, scene_e934_flash) {
  if (counted_out()) {                                                    // 03F2B0 subq.w #1,80(a1) / bpl.s $03F2E4
    op_addq_w(1, Fld(1, obj::state));                                     // 03F2B6 addq.w #1,2(a1)
    op_move_w(Imm(16), Fld(1, obj::timer));                               // 03F2BA move.w #16,80(a1)
    op_move_w(Imm(0x0087), Dn(7));                                        // 03F2C0 move.w #$0087,d7
    TR_JSR_L(0x03F2C4, at::snd_request);                                  // 03F2C4 jsr snd_request
    op_move_l(An(1), PreDec(7));                                          // 03F2CA move.l a1,-(sp)
    op_lea(PcRel(rom::E934_FLASH_SCRIPT), 1);                             // 03F2CC lea $03F65E(pc),a1
    TR_JSR_L(0x03F2D0, at::pal_start_script);                             // 03F2D0 jsr pal_start_script
    op_movea_l(PostInc(7), 1);                                            // 03F2D6 movea.l (sp)+,a1
    op_clr_w(P(obj::anim_timer));                                         // 03F2D8 clr.w ($C01E).w
    op_move_l(Imm(rom::PLAYER_ANIM_BRACE), P(obj::anim_script));          // 03F2DC move.l #$0000FE4E,($C022).w
  }
  TR_TAIL(at::scene_e934_camera_stop_stream, 0);                          // (runs on into scene_e934_camera_stop_stream)
}

// The camera is pulled left until x -179.0, then snaps to -195.0 and stops;
// effects fly left from +92 on alternate heights while x is below 125.0,
// and +92 moves right 16 pixels a frame once the camera has stopped.
VXM_ROUTINE(0x03F2E4, scene_e934_camera_stop_stream) {
  op_move_w(Imm(4), AbsW(ram::shake_b_amplitude));                        // 03F2E4 move.w #4,($B3B0).w
  op_move_l(AbsW(ram::camera_x), Dn(0));                                  // 03F2EA move.l ($B1D2).w,d0
  op_cmpi_l(0xFF4D0000, Dn(0));                                           // 03F2EE cmpi.l #$FF4D0000,d0
  if (!br(CC_GT)) {                                                       // 03F2F4 bgt.s $03F312
    op_clr_l(AbsW(ram::camera_x_step));                                   // 03F2F6 clr.l ($B1DA).w
    op_clr_l(AbsW(ram::camera_y_step));                                   // 03F2FA clr.l ($B1DE).w
    op_move_l(Imm(0xFF3D0000), AbsW(ram::camera_x));                      // 03F2FE move.l #$FF3D0000,($B1D2).w
    op_move_l(Imm(0x00100000), Dn(0));                                    // 03F306 move.l #$00100000,d0
    op_add_l(Dn(0), Fld(1, e934::stream_x));                              // 03F30C add.l d0,92(a1)
    bra();                                                                // 03F310 bra.s $03F32E
  } else {
    pull_step();                                                          // 03F312 move.l ($B1DA).w,d0 / subi.l #$2000,d0 /
                                                                          // 03F31C cmpi.l #$FFF00000,d0 / bge.s $03F32A /
                                                                          // 03F324 move.l #$FFF00000,d0 / move.l d0,($B1DA).w
  }
  op_cmpi_l(0x007D0000, AbsW(ram::camera_x));                             // 03F32E cmpi.l #$007D0000,($B1D2).w
  if (br(CC_GE)) TR_JMP_L(at::scene_shake_camera);                        // 03F336 bge.s $03F39C / jmp scene_shake_camera
  TR_JSR_L(0x03F338, at::obj_find_free_effect_slot);                      // 03F338 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_JMP_L(at::scene_shake_camera);                        // 03F33E bcs.s $03F39C / jmp scene_shake_camera
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                          // 03F340 btst #0,($B001).w
  if (!br(CC_NE)) {                                                       // 03F346 bne.s $03F354
    op_move_l(Fld(1, e934::stream_x), Dn(0));                             // 03F348 move.l 92(a1),d0
    op_move_l(Imm(0x02290000), Dn(1));                                    // 03F34C move.l #$02290000,d1
    bra();                                                                // 03F352 bra.s $03F364
  } else {
    op_move_l(Fld(1, e934::stream_x), Dn(0));                             // 03F354 move.l 92(a1),d0
    op_subi_l(0x300000, Dn(0));                                           // 03F358 subi.l #$300000,d0
    op_move_l(Imm(0x01E90000), Dn(1));                                    // 03F35E move.l #$01E90000,d1
  }
  op_moveq(0, 4);                                                         // 03F364 moveq #0,d4
  op_move_w(AbsW(ram::random_value), Dn(4));                              // 03F366 move.w ($B05E).w,d4
  op_move_w(Dn(4), Dn(5));                                                // 03F36A move.w d4,d5
  op_andi_w(0x1F, Dn(5));                                                 // 03F36C andi.w #$1F,d5
  op_swap(5);                                                             // 03F370 swap d5
  op_clr_w(Dn(5));                                                        // 03F372 clr.w d5
  op_add_l(Dn(5), Dn(1));                                                 // 03F374 add.l d5,d1
  op_andi_w(7, Dn(4));                                                    // 03F376 andi.w #7,d4
  op_swap(4);                                                             // 03F37A swap d4
  op_move_l(Imm(0xFFF58000), Dn(2));                                      // 03F37C move.l #$FFF58000,d2
  op_sub_l(Dn(4), Dn(2));                                                 // 03F382 sub.l d4,d2
  op_moveq(0, 3);                                                         // 03F384 moveq #0,d3
  op_lea(AbsL(rom::E934_STOP_STREAM_RECORD), 3);                          // 03F386 lea ($0003F5E6).l,a3
  TR_JSR_L(0x03F38C, at::obj_spawn_effect_from_record);                   // 03F38C jsr obj_spawn_effect_from_record
  op_clr_b(Fld(2, obj::priority));                                        // 03F392 clr.b 24(a2)
  TR_JSR_L(0x03F396, at::util_next_random);                               // 03F396 jsr util_next_random
  TR_JMP_L(at::scene_shake_camera);                                       // 03F39C jmp scene_shake_camera
}

// The fade-out: the player is flung up and to the left, without limit.
void fling_player() {
  op_subi_l(0x4800, P(obj::x_vel));
  op_subi_l(0x2000, P(obj::y_vel));
}

// Answers true when the countdown has run out and the fade in the actor's
// palette script record has ended.
bool fade_over() {
  op_subq_w(1, Fld(1, obj::timer));
  if (br(CC_PL)) return false;
  op_movea_l(Fld(1, e934::fade_record), 2);
  op_tst_b(Disp(2, FADE_OPCODE));
  return !br(CC_NE);
}

VXM_ROUTINE(0x03F3A2, scene_e934_whiten_lines) {
  fling_player();                                                         // 03F3A2 subi.l #$4800,($C00E).w / subi.l #$2000,($C012).w
  if (!counted_out()) TR_TAIL(at::scene_e934_camera_stop_stream, 0);     // 03F3B2 subq.w #1,80(a1) / bpl.w $03F2E4
  op_addq_w(1, Fld(1, obj::state));                                       // 03F3BA addq.w #1,2(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));                                 // 03F3BE move.w #16,80(a1)
  op_lea(AbsW(ram::palette_target + 32), 2);                              // 03F3C4 lea ($F2E0).w,a2
  op_moveq(47, 0);                                                        // 03F3C8 moveq #47,d0
  do {
    op_move_w(Imm(WHITE), PostInc(2));                                    // 03F3CA move.w #$0EEE,(a2)+
  } while (op_dbf(0));                                                    // 03F3CE dbf d0,$03F3CA
  op_move_w(Imm(WHITE), AbsW(ram::palette_target));                       // 03F3D2 move.w #$0EEE,($F2C0).w
  TR_JSR_L(0x03F3D8, at::scene_start_fade);                               // 03F3D8 jsr scene_start_fade
  TR_BRA(at::scene_e934_camera_stop_stream);                              // 03F3DE bra.w $03F2E4
}

VXM_ROUTINE(0x03F3E2, scene_e934_whiten_all) {
  fling_player();                                                         // 03F3E2 subi.l #$4800,($C00E).w / subi.l #$2000,($C012).w
  if (!fade_over()) TR_TAIL(at::scene_e934_camera_stop_stream, 0);        // 03F3F2 subq.w #1,80(a1) / bpl.w $03F2E4 / movea.l 100(a1),a2
                                                                          // 03F3FE tst.b 1(a2) / bne.w $03F2E4
  op_addq_w(1, Fld(1, obj::state));                                       // 03F406 addq.w #1,2(a1)
  op_move_w(Imm(40), Fld(1, obj::timer));                                 // 03F40A move.w #40,80(a1)
  op_lea(AbsW(ram::palette_target), 2);                                   // 03F410 lea ($F2C0).w,a2
  op_moveq(31, 0);                                                        // 03F414 moveq #31,d0
  do {
    op_move_l(Imm(WHITE << 16 | WHITE), PostInc(2));                      // 03F416 move.l #$0EEE0EEE,(a2)+
  } while (op_dbf(0));                                                    // 03F41C dbf d0,$03F416
  TR_JSR_L(0x03F420, at::scene_start_fade);                               // 03F420 jsr scene_start_fade
  TR_JMP_L(at::scene_e934_camera_stop_stream);                            // 03F426 jmp scene_e934_camera_stop_stream
}

VXM_ROUTINE(0x03F42C, scene_e934_blacken) {
  fling_player();                                                         // 03F42C subi.l #$4800,($C00E).w / subi.l #$2000,($C012).w
  if (!fade_over()) TR_TAIL(at::scene_e934_camera_stop_stream, 0);        // 03F43C subq.w #1,80(a1) / bpl.w $03F2E4 / movea.l 100(a1),a2
                                                                          // 03F448 tst.b 1(a2) / bne.w $03F2E4
  op_addq_w(1, Fld(1, obj::state));                                       // 03F450 addq.w #1,2(a1)
  op_move_w(Imm(0x06E1), Dn(7));                                          // 03F454 move.w #$06E1,d7
  TR_JSR_L(0x03F458, at::snd_request);                                    // 03F458 jsr snd_request
  op_moveq(0, 1);                                                         // 03F45E moveq #0,d1
  TR_JSR_L(0x03F460, at::scene_fade_to_colour);                           // 03F460 jsr scene_fade_to_colour
  TR_BRA(at::scene_e934_camera_stop_stream);                              // 03F466 bra.w $03F2E4
}

// Once the fade has ended: stage 5, the in-game sequence from its first
// step, the actor freed.
VXM_ROUTINE(0x03F46A, scene_e934_end) {
  op_movea_l(Fld(1, e934::fade_record), 2);                               // 03F46A movea.l 100(a1),a2
  op_tst_b(Disp(2, FADE_OPCODE));                                         // 03F46E tst.b 1(a2)
  if (br(CC_NE)) TR_RTS();                                                // 03F472 bne.s $03F484
  op_move_w(Imm(5), AbsW(ram::stage_id));                                 // 03F474 move.w #5,($FB12).w
  op_clr_l(AbsW(ram::mode_step));                                         // 03F47A clr.l ($B028).w
  TR_JMP_L(at::obj_delete);                                               // 03F47E jmp obj_delete
}

VXM_ROUTINE(0x03F4BE, scene_e934_idle) {
  TR_RTS();                                                               // 03F4BE rts
}
