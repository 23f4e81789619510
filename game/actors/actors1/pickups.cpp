// Pickup items: the small and large health items, the score item, the
// extra-life item and the state-27 trigger. Each item has a full entry (its
// body every frame) and a touch-only entry (after the first run only the
// touch test), a set-up that runs on into the body, and a collect path.
#include "actors1_common.h"

namespace {
constexpr uint32_t SPARKLE_TYPE = 10;
constexpr uint16_t SOUND_COLLECT = 0x0490;
constexpr uint16_t SOUND_SCORE_TOUCH = 0x0455;

// Full entry: set-up on the first run, otherwise the body.
void item_full_entry(uint32_t init, uint32_t body) {
  op_tst_w(Fld(1, obj::state));             // +00 tst.w 2(a1)
  if (br(CC_EQ)) TR_TAIL(init, 0);          // +04 beq.s init
  TR_BRA(body);                             // +06 bra.s body
}

// Set-up of the items that sparkle: animation, priority, flags bits 0 and 1.
void item_init(uint32_t script) {
  op_move_l(Imm(script), Fld(1, obj::anim_script));  // +00 move.l #script,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                 // +08 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                 // +0C clr.w 32(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));       // +10 move.b #$FF,24(a1)
  op_bset(Imm(0), Fld(1, obj::flags));               // +16 bset #0,39(a1)
  op_bset(Imm(1), Fld(1, obj::flags));               // +1C bset #1,39(a1)
}

// One sparkle (type 10) on even frames, 8 left to 7 right and 0-7 above the
// item, in the first free slot of $FFDF00 down to $FFDB80.
void item_sparkle(uint32_t base) {
  op_btst(Imm(0), AbsL(ram::frame_counter_low));       // +00 btst #0,($FFB001).l
  if (br(CC_NE)) return;                               // +08 bne.s +46
  TR_JSR_L(base + 0x0A, at::obj_find_free_slot_high);  // +0A jsr obj_find_free_slot_high
  if (br(CC_CS)) return;                               // +10 bcs.s +46
  TR_JSR_L(base + 0x12, at::obj_clear_slot_a2);        // +12 jsr obj_clear_slot_a2
  op_move_w(Imm(SPARKLE_TYPE), Ind(2));                // +18 move.w #10,(a2)
  op_move_w(AbsL(ram::random_value), Dn(0));           // +1C move.w ($FFB05E).l,d0
  op_andi_w(15, Dn(0));                                // +22 andi.w #15,d0
  op_subq_w(8, Dn(0));                                 // +26 subq.w #8,d0
  op_add_w(Fld(1, obj::x), Dn(0));                     // +28 add.w 6(a1),d0
  op_move_w(Dn(0), Fld(2, obj::x));                    // +2C move.w d0,6(a2)
  op_move_w(AbsL(ram::random_value), Dn(0));           // +30 move.w ($FFB05E).l,d0
  op_ror_w(5, 0);                                      // +36 ror.w #5,d0
  op_andi_w(7, Dn(0));                                 // +38 andi.w #7,d0
  op_neg_w(Dn(0));                                     // +3C neg.w d0
  op_add_w(Fld(1, obj::y), Dn(0));                     // +3E add.w 10(a1),d0
  op_move_w(Dn(0), Fld(2, obj::y));                    // +42 move.w d0,10(a2)
}

// Health refill: sound, player_hp + amount capped at 63, slot freed.
void health_collect(uint32_t base, uint16_t amount) {
  op_move_w(Imm(SOUND_COLLECT), Dn(7));            // +00 move.w #$0490,d7
  TR_JSR_L(base + 0x04, at::snd_request);          // +04 jsr snd_request
  op_move_w(AbsW(ram::player_hp), Dn(0));          // +0A move.w ($C040).w,d0
  // The small item adds with addq (2 bytes), the large one with addi (4):
  // the offsets after it are given as small/large.
  if (amount <= 8) {
    op_addq_w(amount, Dn(0));                      // +0E addq.w #8,d0
  } else {
    op_addi_w(amount, Dn(0));                      // +0E addi.w #32,d0
  }
  uint32_t after = base + (amount <= 8 ? 0x10 : 0x12);
  op_cmpi_w(63, Dn(0));                            // +10/+12 cmpi.w #63,d0
  if (!br(CC_LE)) op_moveq(63, 0);                 // +14/+16 ble.s +18/+1A / +16/+18 moveq #63,d0
  op_move_w(Dn(0), AbsW(ram::player_hp));          // +18/+1A move.w d0,($C040).w
  TR_JSR_L(after + 0x0C, at::obj_clear_slot_a1);   // +1C/+1E jsr obj_clear_slot_a1
  TR_RTS();                                        // +22/+24 rts
}

// The touch test of a health item: dead players collect nothing.
void health_touch_test(uint32_t base, uint32_t collect, uint32_t plain_return) {
  op_tst_w(AbsW(ram::player_hp));                  // +00 tst.w ($C040).w
  if (br(CC_MI)) TR_TAIL(plain_return, 0);         // +04 bmi.s return
  TR_JSR_L(base + 0x06, at::obj_touch_player);     // +06 jsr obj_touch_player
  if (br(CC_CS)) TR_TAIL(plain_return, 0);         // +0C bcs.s return
  TR_TAIL(collect, 0);                             // falls into the collect routine
}

// Touch-only entry of a health item: set-up on the first run, afterwards
// only the touch test.
void health_touch_entry(uint32_t base, uint32_t init, uint32_t collect) {
  op_tst_w(Fld(1, obj::state));                    // +00 tst.w 2(a1)
  if (br(CC_EQ)) TR_TAIL(init, 0);                 // +04 beq.s init
  op_tst_w(AbsW(ram::player_hp));                  // +06 tst.w ($C040).w
  if (br(CC_MI)) TR_RTS();                         // +0A bmi.s +1A
  TR_JSR_L(base + 0x0C, at::obj_touch_player);     // +0C jsr obj_touch_player
  if (br(CC_CS)) TR_RTS();                         // +12 bcs.s +1A
  TR_JMP_L(collect);                               // +14 jmp collect
}                                                  // +1A rts
}  // namespace

VXM_ROUTINE(0x012E46, actor_player_state27_trigger) {
  op_tst_w(Fld(1, obj::state));                                     // 012E46 tst.w 2(a1)
  if (!br(CC_NE)) {                                                 // 012E4A bne.s $012E72
    op_move_l(Imm(rom::STATE27_TRIGGER_ANIMATION), Fld(1, obj::anim_script));  // 012E4C move.l #$012E98,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                              // 012E54 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                              // 012E58 clr.w 32(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 012E5C move.b #$FF,24(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                            // 012E62 bset #0,39(a1)
    op_bset(Imm(1), Fld(1, obj::flags));                            // 012E68 bset #1,39(a1)
    op_addq_w(1, Fld(1, obj::state));                               // 012E6E addq.w #1,2(a1)
  }
  TR_JSR_L(0x012E72, at::obj_touch_player);                         // 012E72 jsr obj_touch_player
  if (br(CC_CS)) TR_RTS();                                          // 012E78 bcs.s $012E96 / 012E96 rts
  op_move_w(Imm(27), AbsW(ram::player_state));                      // 012E7A move.w #27,($C002).w
  op_clr_w(AbsW(player_field(obj::substate)));                      // 012E80 clr.w ($C004).w
  TR_JSR_L(0x012E84, at::obj_clear_slot_a1);                        // 012E84 jsr obj_clear_slot_a1
  op_move_w(Imm(SOUND_COLLECT), Dn(7));                             // 012E8A move.w #$0490,d7
  TR_JSR_L(0x012E8E, at::snd_request);                              // 012E8E jsr snd_request
  TR_RTS();                                                         // 012E94 rts
}

// ---- Small health item -------------------------------------------------------

VXM_ROUTINE(0x012EA6, actor_branch_on_player_touch) {
  health_touch_entry(0x012EA6, at::actor_hp8_item_init, at::actor_hp8_item_collect);  // 012EA6-012EC1
}

VXM_ROUTINE(0x012EC2, actor_hp8_item) {
  item_full_entry(at::actor_hp8_item_init, at::actor_hp8_item_body);  // 012EC2-012EC9
}

VXM_ROUTINE(0x012ECA, actor_hp8_item_init) {
  item_init(rom::HP8_ITEM_ANIMATION);    // 012ECA-012EEB
  op_addq_w(1, Fld(1, obj::state));      // 012EEC addq.w #1,2(a1)
  TR_TAIL(at::actor_hp8_item_body, 0);   // runs on into the body
}

VXM_ROUTINE(0x012EF0, actor_hp8_item_body) {
  item_sparkle(0x012EF0);                                   // 012EF0-012F35
  health_touch_test(0x012F36, at::actor_hp8_item_collect, at::actor_hp8_item_return);  // 012F36-012F43
}

VXM_ROUTINE(0x012F44, actor_hp8_item_collect) {
  health_collect(0x012F44, 8);  // 012F44-012F67
}

VXM_ROUTINE(0x012F68, actor_hp8_item_return) {
  TR_RTS();  // 012F68 rts
}

// ---- Large health item -------------------------------------------------------

VXM_ROUTINE(0x012F6E, actor_hp32_item_touch) {
  health_touch_entry(0x012F6E, at::actor_hp32_item_init, at::actor_hp32_item_collect);  // 012F6E-012F89
}

VXM_ROUTINE(0x012F8A, actor_hp32_item) {
  item_full_entry(at::actor_hp32_item_init, at::actor_hp32_item_body);  // 012F8A-012F91
}

VXM_ROUTINE(0x012F92, actor_hp32_item_init) {
  item_init(rom::HP32_ITEM_ANIMATION);   // 012F92-012FB3
  op_addq_w(1, Fld(1, obj::state));      // 012FB4 addq.w #1,2(a1)
  TR_TAIL(at::actor_hp32_item_body, 0);  // runs on into the body
}

VXM_ROUTINE(0x012FB8, actor_hp32_item_body) {
  item_sparkle(0x012FB8);                                    // 012FB8-012FFD
  health_touch_test(0x012FFE, at::actor_hp32_item_collect, at::actor_hp32_item_return);  // 012FFE-01300B
}

VXM_ROUTINE(0x01300C, actor_hp32_item_collect) {
  health_collect(0x01300C, 32);  // 01300C-013031
}

VXM_ROUTINE(0x013032, actor_hp32_item_return) {
  TR_RTS();  // 013032 rts
}

// ---- Score item --------------------------------------------------------------

VXM_ROUTINE(0x013038, actor_score_item_touch) {
  op_tst_w(Fld(1, obj::state));                             // 013038 tst.w 2(a1)
  if (br(CC_EQ)) TR_TAIL(at::actor_score_item_init, 0);  // 01303C beq.s $01306C
  TR_BSR_W(0x01303E, at::actor_score_item_flip);            // 01303E bsr.w $0130BC
  TR_BSR_W(0x013042, at::obj_touch_player);                 // 013042 bsr.w obj_touch_player
  if (br(CC_CS)) TR_RTS();                                  // 013046 bcs.s $013062
  op_move_w(Imm(SOUND_SCORE_TOUCH), Dn(7));                 // 013048 move.w #$0455,d7
  TR_JSR_L(0x01304C, at::snd_request);                      // 01304C jsr snd_request
  op_move_l(Imm(0x00000500), Dn(0));                        // 013052 move.l #$500,d0
  TR_JSR_L(0x013058, at::hud_add_score);                    // 013058 jsr hud_add_score
  TR_BSR_W(0x01305E, at::obj_clear_slot_a1);                // 01305E bsr.w obj_clear_slot_a1
  TR_RTS();                                                 // 013062 rts
}

VXM_ROUTINE(0x013064, actor_score_item) {
  item_full_entry(at::actor_score_item_init, at::actor_score_item_body);  // 013064-01306B
}

VXM_ROUTINE(0x01306C, actor_score_item_init) {
  op_move_l(Imm(rom::SCORE_ITEM_ANIMATION), Fld(1, obj::anim_script));  // 01306C move.l #$013108,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                 // 013074 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                 // 013078 clr.w 32(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));       // 01307C move.b #$FF,24(a1)
  op_bset(Imm(0), Fld(1, obj::flags));               // 013082 bset #0,39(a1)
  op_bset(Imm(1), Fld(1, obj::flags));               // 013088 bset #1,39(a1)
  op_clr_w(Fld(1, obj::timer));                      // 01308E clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                  // 013092 addq.w #1,2(a1)
  TR_TAIL(at::actor_score_item_body, 0);             // runs on into the body
}

VXM_ROUTINE(0x013096, actor_score_item_body) {
  TR_BSR_W(0x013096, at::actor_score_item_flip);     // 013096 bsr.w $0130BC
  TR_BSR_W(0x01309A, at::obj_touch_player);          // 01309A bsr.w obj_touch_player
  if (br(CC_CS)) TR_RTS();                           // 01309E bcs.s $0130BA
  op_move_w(Imm(SOUND_COLLECT), Dn(7));              // 0130A0 move.w #$0490,d7
  TR_JSR_L(0x0130A4, at::snd_request);               // 0130A4 jsr snd_request
  op_move_l(Imm(0x00000500), Dn(0));                 // 0130AA move.l #$500,d0
  TR_JSR_L(0x0130B0, at::hud_add_score);             // 0130B0 jsr hud_add_score
  TR_BSR_W(0x0130B6, at::obj_clear_slot_a1);         // 0130B6 bsr.w obj_clear_slot_a1
  TR_RTS();                                          // 0130BA rts
}

// Mirror and animation change every 8 runs (at timer 8 and timer 0).
VXM_ROUTINE(0x0130BC, actor_score_item_flip) {
  op_move_w(Fld(1, obj::timer), Dn(0));              // 0130BC move.w 80(a1),d0
  op_addq_w(1, Dn(0));                               // 0130C0 addq.w #1,d0
  op_andi_w(15, Dn(0));                              // 0130C2 andi.w #15,d0
  op_move_w(Dn(0), Fld(1, obj::timer));              // 0130C6 move.w d0,80(a1)
  op_andi_w(7, Dn(0));                               // 0130CA andi.w #7,d0
  if (br(CC_NE)) TR_RTS();                           // 0130CE bne.s $0130F8
  op_btst(Imm(3), Disp(1, obj::timer.offset + 1));   // 0130D0 btst #3,81(a1)
  if (br(CC_NE)) goto mirrored;                      // 0130D6 bne.s $0130E6
  op_clr_b(Fld(1, obj::facing));                     // 0130D8 clr.b 26(a1)
  op_move_l(Imm(rom::SCORE_ITEM_ANIMATION), Fld(1, obj::anim_script));  // 0130DC move.l #$013108,34(a1)
  bra();                                             // 0130E4 bra.s $0130F4
  goto restart;
mirrored:
  op_move_b(Imm(1), Fld(1, obj::facing));            // 0130E6 move.b #1,26(a1)
  op_move_l(Imm(rom::SCORE_ITEM_FLIPPED_ANIMATION), Fld(1, obj::anim_script));  // 0130EC move.l #$013110,34(a1)
restart:
  op_clr_w(Fld(1, obj::anim_timer));                 // 0130F4 clr.w 30(a1)
  TR_RTS();                                          // 0130F8 rts
}

// ---- Extra-life item ---------------------------------------------------------

VXM_ROUTINE(0x013118, actor_life_item_touch) {
  op_tst_w(Fld(1, obj::state));                            // 013118 tst.w 2(a1)
  if (br(CC_EQ)) TR_TAIL(at::actor_life_item_init, 0);  // 01311C beq.s $013130
  TR_BSR_W(0x01311E, at::obj_touch_player);                // 01311E bsr.w obj_touch_player
  if (br(CC_CC)) TR_TAIL(at::actor_life_item_collect, 0);  // 013122 bcc.s $0131A4
  TR_RTS();                                                // 013124 rts
}

VXM_ROUTINE(0x013128, actor_life_item) {
  item_full_entry(at::actor_life_item_init, at::actor_life_item_body);  // 013128-01312F
}

VXM_ROUTINE(0x013130, actor_life_item_init) {
  item_init(rom::LIFE_ITEM_ANIMATION);   // 013130-013151
  op_addq_w(1, Fld(1, obj::state));      // 013152 addq.w #1,2(a1)
  TR_TAIL(at::actor_life_item_body, 0);  // runs on into the body
}

// As the health items' body, but without the player_hp test: the touch test
// itself ignores a dead player.
VXM_ROUTINE(0x013156, actor_life_item_body) {
  item_sparkle(0x013156);                                  // 013156-01319B
  TR_JSR_L(0x01319C, at::obj_touch_player);                // 01319C jsr obj_touch_player
  if (br(CC_CS)) TR_TAIL(at::actor_life_item_return, 0);   // 0131A2 bcs.s $0131BA
  TR_TAIL(at::actor_life_item_collect, 0);                 // falls into the collect routine
}

VXM_ROUTINE(0x0131A4, actor_life_item_collect) {
  op_move_w(Imm(SOUND_COLLECT), Dn(7));          // 0131A4 move.w #$0490,d7
  TR_JSR_L(0x0131A8, at::snd_request);           // 0131A8 jsr snd_request
  TR_JSR_L(0x0131AE, at::hud_add_life);          // 0131AE jsr hud_add_life
  TR_JSR_L(0x0131B4, at::obj_clear_slot_a1);     // 0131B4 jsr obj_clear_slot_a1
  TR_TAIL(at::actor_life_item_return, 0);        // falls into the plain return
}

VXM_ROUTINE(0x0131BA, actor_life_item_return) {
  TR_RTS();  // 0131BA rts
}
