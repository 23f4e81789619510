// The clinger (type 126 in slot 49): created 768 px ahead of where it was
// placed, it waits for the player to pass that place and to touch it, bursts
// into ten pieces, circles over the player's head until Left and Right have
// each been pressed five times, then flies off up and to the left.
#include "game/actors/actors6/enemies_common.h"

namespace {
constexpr int CLINGER_SLOT = 49;  // $FFD880
constexpr uint32_t CLINGER_AHEAD = 0x0300;
constexpr uint32_t PLACED = 0x027B6A, CLINGER = 0x027BA0, IDLE = 0x027C7C;
constexpr uint32_t WAIT_PASS = 0x027BB8, WAIT_TOUCH = 0x027BD6, CLING = 0x027C00, GONE = 0x027C78,
                   GONE_TOO = 0x027C7A;
// The burst pieces add the x velocity of slot 3 to their own.
constexpr uint32_t SLOT3_X_VEL = slot_field(3, obj::x_vel);
}  // namespace

VXM_ROUTINE(0x027B56, actor_clinger_027b56) {
  uint32_t at = 0;
  // 027B56 move.w 2(a1),d0 / 027B5A add.w d0,d0 / 027B5C move.w $027B64(pc,d0.w),d0 / 027B60 jmp
  at = enemy_field_jump(obj::state, rom::CLINGER_STATE_TABLE, {PLACED, CLINGER, IDLE});
  if (at == 0) return;
  if (at == CLINGER) goto clinger;
  if (at == IDLE) TR_RTS();                                            // 027C7C rts

  // State 0: the placed object gives way to the clinger in slot 49.
  op_move_w(Fld(1, obj::x), Dn(2));                                    // 027B6A move.w 6(a1),d2
  op_addi_w(CLINGER_AHEAD, Dn(2));                                     // 027B6E addi.w #$0300,d2
  op_move_w(Fld(1, obj::y), Dn(3));                                    // 027B72 move.w 10(a1),d3
  TR_JSR_L(0x027B76, at::obj_clear_slot_a1);                           // 027B76 jsr obj_clear_slot_a1
  op_lea(AbsL(slot::address(CLINGER_SLOT)), 2);                        // 027B7C lea ($FFD880).l,a2
  op_move_l(Imm(0x03320001), Dn(1));                                   // 027B82 move.l #$03320001,d1
  op_move_l(Imm(0x007E00D1), Dn(0));                                   // 027B88 move.l #$007E00D1,d0
  TR_JSR_L(0x027B8E, at::obj_init_from_registers);                     // 027B8E jsr obj_init_from_registers
  op_move_b(AbsW(ram::random_value + 1), Fld(2, clinger::wave_phase)); // 027B94 move.b ($B05F).w,85(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 027B9A addq.w #1,2(a2)
  TR_RTS();                                                            // 027B9E rts

clinger:
  // 027BA0 move.w 4(a1),d0 / 027BA4 add.w d0,d0 / 027BA6 move.w $027BAE(pc,d0.w),d0 / 027BAA jmp
  at = enemy_field_jump(obj::substate, rom::CLINGER_PHASE_TABLE, {WAIT_PASS, WAIT_TOUCH, CLING, GONE, GONE_TOO});
  if (at == 0) return;
  if (at == WAIT_TOUCH) goto wait_touch;
  if (at == CLING) goto cling;
  if (at == GONE) TR_RTS();                                            // 027C78 rts
  if (at == GONE_TOO) TR_RTS();                                        // 027C7A rts

  // Phase 0: the player's x passes the placed position.
  op_move_w(Fld(1, obj::x), Dn(0));                                    // 027BB8 move.w 6(a1),d0
  op_subi_w(CLINGER_AHEAD, Dn(0));                                     // 027BBC subi.w #$0300,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                // 027BC0 cmp.w ($C006).w,d0
  if (br(CC_PL)) TR_RTS();                                             // 027BC4 bpl.s $027BD4 / 027BD4 rts
  op_addq_w(1, Fld(1, obj::substate));                                 // 027BC6 addq.w #1,4(a1)
  op_move_w(Imm(0x0278), Dn(7));                                       // 027BCA move.w #$0278,d7
  TR_JSR_L(0x027BCE, at::snd_request);                                 // 027BCE jsr snd_request
  TR_RTS();                                                            // 027BD4 rts

wait_touch:
  TR_JSR_L(0x027BD6, at::obj_touch_player);                            // 027BD6 jsr obj_touch_player
  if (br(CC_CS)) TR_RTS();                                             // 027BDC bcs.s $027BF0 / 027BF0 rts
  op_move_l(Imm(rom::CLINGER_ANIM), Fld(1, obj::anim_script));         // 027BDE move.l #$027BF2,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 027BE6 addq.w #1,4(a1)
  TR_JSR_L(0x027BEA, at::actor_clinger_burst_027cb6);                  // 027BEA jsr ($027CB6).l
  TR_RTS();                                                            // 027BF0 rts

cling:
  TR_JSR_L(0x027C00, at::actor_clinger_shake_count_027c7e);            // 027C00 jsr ($027C7E).l
  op_tst_b(Fld(1, clinger::shaken));                                   // 027C06 tst.b 84(a1)
  if (!br(CC_EQ)) {                                                    // 027C0A beq.s $027C28
    op_bset(Imm(1), Fld(1, obj::flags));                               // 027C0C bset #1,39(a1)
    op_addq_w(1, Fld(1, obj::substate));                               // 027C12 addq.w #1,4(a1)
    op_move_l(Imm(0xFFFF8000), Fld(1, obj::x_vel));                    // 027C16 move.l #$FFFF8000,14(a1)
    op_move_l(Imm(0xFFFF0000), Fld(1, obj::y_vel));                    // 027C1E move.l #$FFFF0000,18(a1)
    TR_RTS();                                                          // 027C26 rts
  }
  // A closed loop around a point 24 px over the player, worked out afresh
  // from the player's position every frame.
  op_move_b(Imm(1), Fld(1, obj::facing));                              // 027C28 move.b #1,26(a1)
  op_moveq(0, 7);                                                      // 027C2E moveq #0,d7
  op_move_b(Fld(1, clinger::wave_phase), Dn(7));                       // 027C30 move.b 85(a1),d7
  TR_JSR_L(0x027C34, at::math_wave_cos);                               // 027C34 jsr math_wave_cos
  if (!br(CC_PL)) {                                                    // 027C3A bpl.s $027C44
    op_ext_w(7);                                                       // 027C3C ext.w d7
    op_ext_l(7);                                                       // 027C3E ext.l d7
    op_clr_b(Fld(1, obj::facing));                                     // 027C40 clr.b 26(a1)
  }
  op_lsr_l(2, 7);                                                      // 027C44 lsr.l #2,d7
  op_move_w(AbsW(ram::player_x), Dn(0));                               // 027C46 move.w ($C006).w,d0
  op_add_w(Dn(7), Dn(0));                                              // 027C4A add.w d7,d0
  op_move_w(Dn(0), Fld(1, obj::x));                                    // 027C4C move.w d0,6(a1)
  op_moveq(0, 7);                                                      // 027C50 moveq #0,d7
  op_move_b(Fld(1, clinger::wave_phase), Dn(7));                       // 027C52 move.b 85(a1),d7
  TR_JSR_L(0x027C56, at::math_wave);                                   // 027C56 jsr math_wave
  if (!br(CC_PL)) {                                                    // 027C5C bpl.s $027C62
    op_ext_w(7);                                                       // 027C5E ext.w d7
    op_ext_l(7);                                                       // 027C60 ext.l d7
  }
  op_lsr_l(3, 7);                                                      // 027C62 lsr.l #3,d7
  op_subi_w(24, Dn(7));                                                // 027C64 subi.w #24,d7
  op_move_w(AbsW(ram::player_y), Dn(0));                               // 027C68 move.w ($C00A).w,d0
  op_add_w(Dn(7), Dn(0));                                              // 027C6C add.w d7,d0
  op_move_w(Dn(0), Fld(1, obj::y));                                    // 027C6E move.w d0,10(a1)
  op_addq_b(2, Fld(1, clinger::wave_phase));                           // 027C72 addq.b #2,85(a1)
  TR_RTS();                                                            // 027C76 rts
}

// Newly pressed Left counts before Right; both at 5 or more shake it off.
VXM_ROUTINE(0x027C7E, actor_clinger_shake_count_027c7e) {
  op_move_b(AbsW(ram::pad_pressed), Dn(0));                            // 027C7E move.b ($B071).w,d0
  op_btst(Imm(2), Dn(0));                                              // 027C82 btst #2,d0
  if (!br(CC_EQ)) {                                                    // 027C86 beq.s $027C8E
    op_addq_b(1, Fld(1, clinger::left_presses));                       // 027C88 addq.b #1,82(a1)
    bra();                                                             // 027C8C bra.s $027C98
  } else {
    op_btst(Imm(3), Dn(0));                                            // 027C8E btst #3,d0
    if (br(CC_EQ)) TR_RTS();                                           // 027C92 beq.s $027CAE / 027CAE rts
    op_addq_b(1, Fld(1, clinger::right_presses));                      // 027C94 addq.b #1,83(a1)
  }
  op_cmpi_b(5, Fld(1, clinger::left_presses));                         // 027C98 cmpi.b #5,82(a1)
  if (br(CC_LT)) TR_RTS();                                             // 027C9E blt.s $027CAE / 027CAE rts
  op_cmpi_b(5, Fld(1, clinger::right_presses));                        // 027CA0 cmpi.b #5,83(a1)
  if (br(CC_LT)) TR_RTS();                                             // 027CA6 blt.s $027CAE / 027CAE rts
  op_move_b(Imm(1), Fld(1, clinger::shaken));                          // 027CA8 move.b #1,84(a1)
  TR_RTS();                                                            // 027CAE rts
}

// Ten pieces of type 73 from 48 px right of the player, up and out; a piece
// without a free slot is skipped.
VXM_ROUTINE(0x027CB6, actor_clinger_burst_027cb6) {
  op_moveq(9, 7);                                                      // 027CB6 moveq #9,d7
  do {
    op_lea(AbsW(SLOT3_X_VEL), 4);                                      // 027CB8 lea ($C18E).w,a4
    op_move_w(AbsW(ram::player_x), Dn(2));                             // 027CBC move.w ($C006).w,d2
    op_addi_w(48, Dn(2));                                              // 027CC0 addi.w #48,d2
    op_move_w(AbsW(ram::player_y), Dn(3));                             // 027CC4 move.w ($C00A).w,d3
    op_moveq(0, 4);                                                    // 027CC8 moveq #0,d4
    op_move_b(PcIdx(rom::BURST_SPEED_X_TABLE, tr_ext(7, false, 0)), Dn(4));  // 027CCA move.b $027D18(pc,d7.w),d4
    op_lsl_l(8, 4);                                                    // 027CCE lsl.l #8,d4
    op_lsl_l(4, 4);                                                    // 027CD0 lsl.l #4,d4
    op_add_l(Ind(4), Dn(4));                                           // 027CD2 add.l (a4),d4
    op_moveq(0, 5);                                                    // 027CD4 moveq #0,d5
    op_move_b(PcIdx(rom::BURST_SPEED_Y_TABLE, tr_ext(7, false, 0)), Dn(5));  // 027CD6 move.b $027D22(pc,d7.w),d5
    op_lsl_l(8, 5);                                                    // 027CDA lsl.l #8,d5
    op_lsl_l(4, 5);                                                    // 027CDC lsl.l #4,d5
    op_ori_l(0xFFF00000, Dn(5));                                       // 027CDE ori.l #$FFF00000,d5
    op_move_l(Imm(0x0AF00003), Dn(1));                                 // 027CE4 move.l #$0AF00003,d1
    op_move_l(Imm(0x004900D1), Dn(0));                                 // 027CEA move.l #$004900D1,d0
    TR_JSR_L(0x027CF0, at::obj_spawn_from_registers);                  // 027CF0 jsr obj_spawn_from_registers
    if (!br(CC_CS)) {                                                  // 027CF6 bcs.s $027D06
      op_move_w(Imm(0x0300), Fld(2, obj::substate));                   // 027CF8 move.w #$0300,4(a2)
      op_move_l(Imm(rom::CLINGER_ANIM), Fld(2, obj::anim_script));     // 027CFE move.l #$027BF2,34(a2)
    }
  } while (op_dbf(7));                                                 // 027D06 dbf d7,$027CB8
  TR_RTS();                                                            // 027D0A rts
}
