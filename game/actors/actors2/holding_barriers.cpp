// Barriers that hold the player back and a floor switch: the breakable
// barrier keeps the player 32 pixels to its left until it is struck down
// and bursts; the opening barrier keeps the player to its right until its
// state is advanced from outside, then flashes away; the floor switch,
// landed on, signals slot 3, knocks four blocks out of the layout and starts
// the block script that redraws them.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t BARRIER_X = 224;
constexpr uint16_t BARRIER_Y = 2496;
constexpr uint16_t BURST_FRAMES = 16;
constexpr uint16_t BURST_TYPE = 288;
constexpr int BURST_SEARCH_SLOTS = 31;
constexpr uint16_t HOLD_LEFT = 32;
constexpr uint16_t HOLD_RIGHT = 16;
constexpr uint32_t PUSH = 0x00200000;  // 32.0 pixels
constexpr int FLAG_ATTACKABLE = 6;
constexpr int FLAG_HURTS = 4;
constexpr uint16_t OPEN_FRAMES = 32;
constexpr uint16_t SWITCH_UP_FRAME = 374;
constexpr uint16_t SWITCH_DOWN_FRAME = 375;
constexpr int16_t LAYOUT_HOLE = 2981;  // the four layout bytes it clears start here

// The breakable barrier's hold, from $01A0B4: the player stays at least 32
// pixels left of it.
void hold_player_left() {
  op_move_w(AbsW(ram::player_x), Dn(0));                           // 01A0B4 move.w ($C006).w,d0
  op_addi_w(HOLD_LEFT, Dn(0));                                     // 01A0B8 addi.w #32,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                 // 01A0BC cmp.w 6(a1),d0
  if (br(CC_LE)) TR_RTS();                                         // 01A0C0 ble.s $01A0D4
  op_move_l(Fld(1, obj::x), Dn(0));                                // 01A0C2 move.l 6(a1),d0
  op_subi_l(PUSH, Dn(0));                                          // 01A0C6 subi.l #$00200000,d0
  op_move_l(Dn(0), AbsW(ram::player_x));                           // 01A0CC move.l d0,($C006).w
  op_clr_l(AbsW(ram::player_x_vel));                               // 01A0D0 clr.l ($C00E).w
  TR_RTS();                                                        // 01A0D4 rts
}

// One burst frame, from $01A0EC: blink, and one type-288 object at a random
// point up and right of the barrier until the count runs out or no slot is
// left.
void burst() {
  op_not_b(Fld(1, obj::hidden));                                   // 01A0EC not.b 28(a1)
  op_subq_w(1, Fld(1, obj::timer));                                // 01A0F0 subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);                  // 01A0F4 bmi.s $01A13C
  op_moveq(BURST_SEARCH_SLOTS - 1, 0);                             // 01A0F6 moveq #30,d0
  op_lea(AbsW(ram::last_slot), 2);                                 // 01A0F8 lea ($DF80).w,a2
  TR_JSR_L(0x01A0FC, at::obj_find_free_slot_down);                 // 01A0FC jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_JMP_L(at::obj_clear_slot_a1);                  // 01A102 bcs.s $01A13C / 01A13C jmp obj_clear_slot_a1
  TR_JSR_L(0x01A104, at::obj_clear_slot_a2);                       // 01A104 jsr obj_clear_slot_a2
  op_move_w(Imm(BURST_TYPE), Ind(2));                              // 01A10A move.w #$0120,(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                       // 01A10E move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                       // 01A114 move.w 10(a1),10(a2)
  TR_JSR_L(0x01A11A, at::util_next_random);                        // 01A11A jsr util_next_random
  op_move_w(AbsW(ram::random_value), Dn(0));                       // 01A120 move.w ($B05E).w,d0
  op_andi_w(0x001F, Dn(0));                                        // 01A124 andi.w #$001F,d0
  op_add_w(Dn(0), Fld(2, obj::x));                                 // 01A128 add.w d0,6(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                       // 01A12C move.w ($B05E).w,d0
  op_lsr_w(5, 0);                                                  // 01A130 lsr.w #5,d0
  op_andi_w(0x007F, Dn(0));                                        // 01A132 andi.w #$007F,d0
  op_sub_w(Dn(0), Fld(2, obj::y));                                 // 01A136 sub.w d0,10(a2)
  TR_RTS();                                                        // 01A13A rts
}

}  // namespace

VXM_ROUTINE(0x01A058, act_breakable_barrier) {
  op_tst_w(Fld(1, obj::hp));                                       // 01A058 tst.w 64(a1)
  if (!br(CC_PL)) {                                                // 01A05C bpl.s $01A06E
    op_move_w(Imm(2), Fld(1, obj::state));                         // 01A05E move.w #2,2(a1)
    op_clr_w(Fld(1, obj::hp));                                     // 01A064 clr.w 64(a1)
    op_bclr(Imm(FLAG_ATTACKABLE), Fld(1, obj::flags));             // 01A068 bclr #6,39(a1)
  }
  op_move_w(Fld(1, obj::state), Dn(0));                            // 01A06E move.w 2(a1),d0
  if (br(CC_EQ)) {                                                 // 01A072 beq.s $01A080
    op_move_w(Imm(0x0040), Fld(1, obj::events));                   // 01A080 move.w #$0040,38(a1)
    op_move_l(Imm(0x00100040), Fld(1, obj::box_w));                // 01A086 move.l #$00100040,54(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                   // 01A08E move.b #$FF,24(a1)
    op_move_l(Imm(rom::BREAKABLE_BARRIER_ANIM), Fld(1, obj::anim_script));  // 01A094 move.l #$1A14E,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                             // 01A09C clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                             // 01A0A0 clr.w 32(a1)
    op_move_w(Imm(BARRIER_X), Fld(1, obj::x));                     // 01A0A4 move.w #224,6(a1)
    op_move_w(Imm(BARRIER_Y), Fld(1, obj::y));                     // 01A0AA move.w #2496,10(a1)
    op_addq_w(1, Fld(1, obj::state));                              // 01A0B0 addq.w #1,2(a1)
    hold_player_left();
    return;
  }
  op_subq_w(1, Dn(0));                                             // 01A074 subq.w #1,d0
  if (br(CC_EQ)) {                                                 // 01A076 beq.s $01A0B4
    hold_player_left();
    return;
  }
  op_subq_w(1, Dn(0));                                             // 01A078 subq.w #1,d0
  if (br(CC_EQ)) {                                                 // 01A07A beq.s $01A0D6
    op_move_w(Imm(0x0473), Dn(7));                                 // 01A0D6 move.w #$0473,d7
    TR_JSR_L(0x01A0DA, at::snd_request);                           // 01A0DA jsr snd_request
    op_move_w(Imm(BURST_FRAMES), Fld(1, obj::timer));              // 01A0E0 move.w #16,80(a1)
    op_addq_w(1, Fld(1, obj::state));                              // 01A0E6 addq.w #1,2(a1)
    TR_RTS();                                                      // 01A0EA rts
  }
  bra();                                                           // 01A07C bra.w $01A0EC
  burst();
}

VXM_ROUTINE(0x01A1CE, act_floor_switch) {
  op_move_w(Fld(1, obj::state), Dn(0));                            // 01A1CE move.w 2(a1),d0
  if (br(CC_EQ)) {                                                 // 01A1D2 beq.s $01A1DA
    op_move_w(Imm(SWITCH_UP_FRAME), Fld(1, obj::frame));           // 01A1DA move.w #374,22(a1)
    op_move_l(Imm(0x00040010), Fld(1, obj::box_w));                // 01A1E0 move.l #$00040010,54(a1)
    op_addq_w(1, Fld(1, obj::state));                              // 01A1E8 addq.w #1,2(a1)
  } else {
    op_subq_w(1, Dn(0));                                           // 01A1D4 subq.w #1,d0
    if (!br(CC_EQ)) TR_RTS();                                      // 01A1D6 beq.s $01A1EC / 01A1D8 rts
  }
  TR_JSR_L(0x01A1EC, at::obj_touch_player_box);                    // 01A1EC jsr obj_touch_player_box
  if (br(CC_CS)) TR_RTS();                                         // 01A1F2 bcs.s $01A226
  op_tst_w(AbsW(ram::player_y_vel));                               // 01A1F4 tst.w ($C012).w
  if (br(CC_LE)) TR_RTS();                                         // 01A1F8 ble.s $01A226
  op_move_w(Imm(2), AbsW(ram::set_piece_slot_3 + obj::state.offset));  // 01A1FA move.w #2,($C182).w
  op_move_w(Imm(SWITCH_DOWN_FRAME), Fld(1, obj::frame));           // 01A200 move.w #375,22(a1)
  op_movea_l(AbsW(ram::layout_ptr), 0);                            // 01A206 movea.l ($B1FA).w,a0
  op_clr_b(Disp(0, LAYOUT_HOLE));                                  // 01A20A clr.b 2981(a0)
  op_clr_w(Disp(0, LAYOUT_HOLE + 1));                              // 01A20E clr.w 2982(a0)
  op_clr_b(Disp(0, LAYOUT_HOLE + 3));                              // 01A212 clr.b 2984(a0)
  op_move_l(Imm(rom::FLOOR_SWITCH_BLOCK_SCRIPT), AbsW(ram::anim_b_script));  // 01A216 move.l #$1A238,($B184).w
  op_clr_w(AbsW(ram::anim_b_timer));                               // 01A21E clr.w ($B182).w
  op_addq_w(1, Fld(1, obj::state));                                // 01A222 addq.w #1,2(a1)
  TR_RTS();                                                        // 01A226 rts
}

VXM_ROUTINE(0x01A262, act_opening_barrier) {
  op_subq_w(1, Fld(1, obj::timer));                                          // 01A262 subq.w #1,80(a1)
  uint32_t state_routine = state_table_target(rom::OPENING_BARRIER_STATES);  // 01A266-01A26C
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));                      // 01A270 jmp $01A274(pc,d0.w)
}

VXM_ROUTINE(0x01A27C, act_opening_barrier_init) {
  op_move_l(Imm(0x00080040), Fld(1, obj::box_w));                  // 01A27C move.l #$00080040,54(a1)
  op_clr_b(Fld(1, obj::hidden));                                   // 01A284 clr.b 28(a1)
  op_move_l(Imm(rom::OPENING_BARRIER_ANIM), Fld(1, obj::anim_script));  // 01A288 move.l #$1A2EA,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                               // 01A290 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                               // 01A294 clr.w 32(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 01A298 addq.w #1,2(a1)
  TR_RTS();                                                        // 01A29C rts
}

VXM_ROUTINE(0x01A29E, act_opening_barrier_block) {
  op_move_w(AbsW(ram::player_x), Dn(0));                           // 01A29E move.w ($C006).w,d0
  op_subi_w(HOLD_RIGHT, Dn(0));                                    // 01A2A2 subi.w #16,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                 // 01A2A6 cmp.w 6(a1),d0
  if (br(CC_GE)) TR_RTS();                                         // 01A2AA bge.w $01A2C0
  op_move_l(Fld(1, obj::x), Dn(0));                                // 01A2AE move.l 6(a1),d0
  op_addi_l(PUSH, Dn(0));                                          // 01A2B2 addi.l #$00200000,d0
  op_move_l(Dn(0), AbsW(ram::player_x));                           // 01A2B8 move.l d0,($C006).w
  op_clr_l(AbsW(ram::player_x_vel));                               // 01A2BC clr.l ($C00E).w
  TR_RTS();                                                        // 01A2C0 rts
}

VXM_ROUTINE(0x01A2C2, act_opening_barrier_open) {
  op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));                    // 01A2C2 bclr #4,39(a1)
  op_move_w(Imm(OPEN_FRAMES), Fld(1, obj::timer));                 // 01A2C8 move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 01A2CE addq.w #1,2(a1)
  TR_RTS();                                                        // 01A2D2 rts
}

VXM_ROUTINE(0x01A2D4, act_opening_barrier_vanish) {
  TR_JSR_L(0x01A2D4, at::obj_set_flash_phase);                     // 01A2D4 jsr obj_set_flash_phase
  op_tst_w(Fld(1, obj::timer));                                    // 01A2DA tst.w 80(a1)
  if (!br(CC_PL)) TR_JSR_L(0x01A2E2, at::obj_clear_slot_a1);       // 01A2DE bpl.w $01A2E8 / 01A2E2 jsr obj_clear_slot_a1
  TR_RTS();                                                        // 01A2E8 rts
}
