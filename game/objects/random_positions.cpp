// Random points on the screen or around an actor, drawn from random_value
// without advancing it, and two block routines: the VDP priority bit over a
// run of block definitions and a 128-byte record copy.
#include "library.h"

VXM_ROUTINE(0x036AB0, obj_set_tile_priority) {
  op_ext_l(0);  // 036AB0 ext.l d0
  op_ext_l(1);  // 036AB2 ext.l d1
  op_sub_w(Dn(0), Dn(1));  // 036AB4 sub.w d0,d1
  op_subq_w(1, Dn(1));  // 036AB6 subq.w #1,d1
  op_lsl_w(5, 0);  // 036AB8 lsl.w #5,d0
  op_adda_w(Dn(0), 3);  // 036ABA adda.w d0,a3
  op_move_l(Imm(0x80008000), Dn(0));  // 036ABC move.l #$80008000,d0
  // An empty or reversed range marks nothing, rather than 65,536 blocks.
  if (static_cast<int16_t>(tr_d(1) & 0xFFFF) < 0) TR_RTS();
  do {
    op_or_l(Dn(0), PostInc(3));  // 036AC2 or.l d0,(a3)+
    op_or_l(Dn(0), PostInc(3));  // 036AC4 or.l d0,(a3)+
    op_or_l(Dn(0), PostInc(3));  // 036AC6 or.l d0,(a3)+
    op_or_l(Dn(0), PostInc(3));  // 036AC8 or.l d0,(a3)+
    op_or_l(Dn(0), PostInc(3));  // 036ACA or.l d0,(a3)+
    op_or_l(Dn(0), PostInc(3));  // 036ACC or.l d0,(a3)+
    op_or_l(Dn(0), PostInc(3));  // 036ACE or.l d0,(a3)+
    op_or_l(Dn(0), PostInc(3));  // 036AD0 or.l d0,(a3)+
  } while (op_dbf(1));  // 036AD2 dbf d1,$036AC2
  TR_RTS();  // 036AD6 rts
}

VXM_ROUTINE(0x036AD8, obj_copy_32_longs) {
  op_moveq(31, 0);  // 036AD8 moveq #31,d0
  do {
    op_move_l(PostInc(2), PostInc(3));  // 036ADA move.l (a2)+,(a3)+
  } while (op_dbf(0));  // 036ADC dbf d0,$036ADA
  TR_RTS();  // 036AE0 rts
}

VXM_ROUTINE(0x036B10, obj_random_point_near_actor) {
  TR_BSR_S(0x036B10, at::obj_random_offset);  // 036B10 bsr.s $036B1C
  op_add_l(Fld(1, obj::x), Dn(0));  // 036B12 add.l 6(a1),d0
  op_add_l(Fld(1, obj::y), Dn(1));  // 036B16 add.l 10(a1),d1
  TR_RTS();  // 036B1A rts
}

VXM_ROUTINE(0x036B1C, obj_random_offset) {
  op_move_w(AbsW(ram::random_value), Dn(0));  // 036B1C move.w ($B05E).w,d0
  op_and_w(Dn(6), Dn(0));  // 036B20 and.w d6,d0
  op_asr_w(1, 6);  // 036B22 asr.w #1,d6
  op_sub_w(Dn(6), Dn(0));  // 036B24 sub.w d6,d0
  op_swap(0);  // 036B26 swap d0
  op_clr_w(Dn(0));  // 036B28 clr.w d0
  TR_TAIL(at::obj_random_offset_y, 0);  // falls into obj_random_offset_y
}

VXM_ROUTINE(0x036B2A, obj_random_offset_y) {
  op_move_w(AbsW(ram::random_value), Dn(1));  // 036B2A move.w ($B05E).w,d1
  op_asr_w(8, 1);  // 036B2E asr.w #8,d1
  op_and_w(Dn(7), Dn(1));  // 036B30 and.w d7,d1
  op_asr_w(1, 7);  // 036B32 asr.w #1,d7
  op_sub_w(Dn(7), Dn(1));  // 036B34 sub.w d7,d1
  op_swap(1);  // 036B36 swap d1
  op_clr_w(Dn(1));  // 036B38 clr.w d1
  TR_RTS();  // 036B3A rts
}

VXM_ROUTINE(0x036B3C, obj_random_screen_x) {
  op_move_w(AbsW(ram::random_value), Dn(0));  // 036B3C move.w ($B05E).w,d0
  op_andi_w(0x1FF, Dn(0));  // 036B40 andi.w #$1FF,d0
  op_cmpi_w(320, Dn(0));  // 036B44 cmpi.w #320,d0
  if (!br(CC_CS)) op_subi_w(320, Dn(0));  // 036B48 bcs.s $036B4E / 036B4A subi.w #320,d0
  op_swap(0);  // 036B4E swap d0
  op_clr_w(Dn(0));  // 036B50 clr.w d0
  op_add_l(AbsW(ram::camera_x), Dn(0));  // 036B52 add.l ($B1D2).w,d0
  TR_RTS();  // 036B56 rts
}

VXM_ROUTINE(0x036B58, obj_random_screen_y) {
  op_move_w(AbsW(ram::random_value), Dn(1));  // 036B58 move.w ($B05E).w,d1
  op_andi_w(0xFF, Dn(1));  // 036B5C andi.w #$FF,d1
  op_cmpi_w(192, Dn(1));  // 036B60 cmpi.w #192,d1
  if (!br(CC_CS)) op_subi_w(192, Dn(1));  // 036B64 bcs.s $036B6A / 036B66 subi.w #192,d1
  op_addi_w(32, Dn(1));  // 036B6A addi.w #32,d1
  op_swap(1);  // 036B6E swap d1
  op_clr_w(Dn(1));  // 036B70 clr.w d1
  op_add_l(AbsW(ram::camera_y), Dn(1));  // 036B72 add.l ($B1D6).w,d1
  TR_RTS();  // 036B76 rts
}
