// An actor's end and its noises: the explosion that a destroyed actor turns
// into, sounds on a frame phase, a random draw or pending damage, and the
// palette-line flash.
#include "library.h"

VXM_ROUTINE(0x016A0A, obj_set_flash_phase) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));  // 016A0A move.w ($B000).w,d0
  op_andi_w(3, Dn(0));  // 016A0E andi.w #3,d0
  op_ori_b(0x80, Dn(0));  // 016A12 ori.b #$80,d0
  op_move_b(Dn(0), Fld(1, obj::palette_override));  // 016A16 move.b d0,25(a1)
  TR_RTS();  // 016A1A rts
}

VXM_ROUTINE(0x016A1C, obj_sound_every_16_frames) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));  // 016A1C move.w ($B000).w,d0
  op_andi_w(0xF, Dn(0));  // 016A20 andi.w #$F,d0
  if (br(CC_NE)) TR_RTS();  // 016A24 bne.s $016A30
  op_move_w(Imm(0x028E), Dn(7));  // 016A26 move.w #$028E,d7
  TR_JSR_L(0x016A2A, at::snd_request);  // 016A2A jsr ($005EF0).l
  TR_RTS();  // 016A30 rts
}

VXM_ROUTINE(0x017490, obj_random_sound) {
  op_move_w(AbsW(ram::random_value), Dn(0));  // 017490 move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));  // 017494 andi.w #7,d0
  if (!br(CC_NE)) {  // 017498 bne.s $0174A4
    op_move_w(Imm(0x0470), Dn(7));  // 01749A move.w #$0470,d7
    TR_JMP_L(at::snd_request);  // 01749E jmp ($005EF0).l
  }
  TR_RTS();  // 0174A4 rts
}

// A second copy of obj_random_sound at its own address.
VXM_ROUTINE(0x0174A6, obj_random_sound_copy) {
  op_move_w(AbsW(ram::random_value), Dn(0));  // 0174A6 move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));  // 0174AA andi.w #7,d0
  if (!br(CC_NE)) {  // 0174AE bne.s $0174BA
    op_move_w(Imm(0x0470), Dn(7));  // 0174B0 move.w #$0470,d7
    TR_JMP_L(at::snd_request);  // 0174B4 jmp ($005EF0).l
  }
  TR_RTS();  // 0174BA rts
}

VXM_ROUTINE(0x0174BC, obj_hit_sound) {
  op_tst_w(Fld(0, obj::damage));  // 0174BC tst.w 62(a0)
  if (!br(CC_PL)) {  // 0174C0 bpl.s $0174CC
    op_move_w(Imm(0x0217), Dn(7));  // 0174C2 move.w #$0217,d7
    TR_JMP_L(at::snd_request);  // 0174C6 jmp ($005EF0).l
  }
  TR_RTS();  // 0174CC rts
}

VXM_ROUTINE(0x031A06, obj_become_explosion) {
  op_move_w(Dn(0), Fld(2, explosion::param_a));  // 031A06 move.w d0,92(a2)
  op_move_w(Dn(1), Fld(2, explosion::param_b));  // 031A0A move.w d1,94(a2)
  op_move_w(Imm(0x0403), Dn(7));  // 031A0E move.w #$0403,d7
  TR_JSR_L(0x031A12, at::snd_request);  // 031A12 jsr ($005EF0).l
  TR_JSR_L(0x031A18, at::hud_award_points_for_object);  // 031A18 jsr ($01194A).l
  op_move_w(Imm(89), Ind(2));  // 031A1E move.w #89,(a2)
  op_clr_l(Fld(2, obj::state));  // 031A22 clr.l 2(a2)
  op_clr_l(Fld(2, obj::x_vel));  // 031A26 clr.l 14(a2)
  op_clr_l(Fld(2, obj::y_vel));  // 031A2A clr.l 18(a2)
  op_clr_b(Fld(2, obj::flip_v));  // 031A2E clr.b 27(a2)
  op_clr_b(Fld(2, obj::hidden));  // 031A32 clr.b 28(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 031A36 clr.l 30(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 031A3A move.b #$FF,24(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));  // 031A40 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));  // 031A46 move.l 10(a1),10(a2)
  op_move_l(Imm(rom::EXPLOSION_ANIMATION), Fld(2, obj::anim_script));  // 031A4C move.l #$031C64,34(a2)
  op_ori_w(3, Fld(2, obj::events));  // 031A54 ori.w #3,38(a2)
  op_move_l(Imm(0x7FFF7FFF), Fld(2, obj::damage));  // 031A5A move.l #$7FFF7FFF,62(a2)
  op_bclr(Imm(6), Fld(2, obj::flags));  // 031A62 bclr #6,39(a2)
  op_bclr(Imm(4), Fld(2, obj::flags));  // 031A68 bclr #4,39(a2)
  op_move_w(Imm(8), Fld(2, obj::box_w));  // 031A6E move.w #8,54(a2)
  op_move_w(Imm(40), Fld(2, obj::box_h));  // 031A74 move.w #40,56(a2)
  TR_RTS();  // 031A7A rts
}

VXM_ROUTINE(0x032432, obj_hit_sound_once) {
  op_tst_w(Fld(1, obj::damage));  // 032432 tst.w 62(a1)
  if (br(CC_PL)) {  // 032436 bpl.s $032448
    op_clr_b(Fld(1, obj::hit_sound_latch));  // 032448 clr.b 127(a1)
    TR_RTS();  // 03244C rts
  }
  op_tst_b(Fld(1, obj::hit_sound_latch));  // 032438 tst.b 127(a1)
  if (br(CC_NE)) TR_RTS();  // 03243C bne.s $03244C
  op_move_w(Imm(0x0217), Dn(7));  // 03243E move.w #$0217,d7
  TR_JMP_L(at::snd_request);  // 032442 jmp ($005EF0).l
}

VXM_ROUTINE(0x036B78, obj_sound_every_4_frames) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));  // 036B78 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));  // 036B7C andi.w #3,d0
  if (br(CC_NE)) TR_RTS();  // 036B80 bne.s $036B8C
  op_move_w(Imm(0x0470), Dn(7));  // 036B82 move.w #$0470,d7
  TR_JSR_L(0x036B86, at::snd_request);  // 036B86 jsr ($005EF0).l
  TR_RTS();  // 036B8C rts
}
