// The object manager: once per frame it runs every used slot from slot 2 on
// through its type handler, moves and animates it, culls it outside the view
// window, draws it into the sprite table and enters it in the box lists the
// player's attack, hurt and solid tests read. Also the type dispatch and the
// slot clears that sit beside it.
#include "game/objects/objects_common.h"

using namespace objects;

namespace {
constexpr uint32_t HEAD_HURTS = ram::box_list_heads;
constexpr uint32_t HEAD_SOLID = ram::box_list_heads + 4;
constexpr uint32_t HEAD_ATTACKABLE = ram::box_list_heads + 8;
constexpr uint32_t FIRST_GROUP_ENTRY = ram::sprite_table_buffer + 8 * 10;  // entry 10
constexpr uint32_t ENTRY1_LINK = ram::sprite_table_buffer + 8 + 3;

// The slot walk ends at the object table's end whatever run_end says: a run
// bound beyond it (or a positive one, which a signed compare never reaches)
// would run RAM after the table as slots and never meet the end test.
bool past_table() { return static_cast<int32_t>(tr_a(1)) >= static_cast<int32_t>(0xFFFFE000u); }

// movea.l (head).l,a0 / clr.l (a0): the list's end mark (8 bytes).
void end_mark(uint32_t head) {
  op_movea_l(AbsL(head), 0);  // +00 movea.l (head).l,a0
  op_clr_l(Ind(0));           // +06 clr.l (a0)
}
}  // namespace

VXM_ROUTINE(0x001F5C, obj_run_all) {
  // Entries 0 and 1: two blank 32 x 32 sprites off the left edge; in modes 4
  // and 7 entry 1 sits at x 0, the mask that hides later sprites on lines 0-31.
  op_move_w(Imm(0x0080), AbsL(ram::sprite_table_buffer));      // 001F5C move.w #$0080,($FFF780).l
  op_move_w(Imm(0x0F01), AbsL(ram::sprite_table_buffer + 2));  // 001F64 move.w #$0F01,($FFF782).l
  op_clr_w(AbsL(ram::sprite_table_buffer + 4));                // 001F6C clr.w ($FFF784).l
  op_move_w(Imm(8), AbsL(ram::sprite_table_buffer + 6));       // 001F72 move.w #8,($FFF786).l
  op_move_w(Imm(0x0080), AbsL(ram::sprite_table_buffer + 8));  // 001F7A move.w #$0080,($FFF788).l
  op_move_w(Imm(0x0F02), AbsL(ram::sprite_table_buffer + 10)); // 001F82 move.w #$0F02,($FFF78A).l
  op_clr_w(AbsL(ram::sprite_table_buffer + 12));               // 001F8A clr.w ($FFF78C).l
  op_move_w(Imm(8), AbsL(ram::sprite_table_buffer + 14));      // 001F90 move.w #8,($FFF78E).l
  op_cmpi_w(4, AbsL(ram::game_mode));                          // 001F98 cmpi.w #4,($FFB002).l
  if (!br(CC_EQ)) {                                            // 001FA0 beq.s $001FAC
    op_cmpi_w(7, AbsL(ram::game_mode));                        // 001FA2 cmpi.w #7,($FFB002).l
    if (br(CC_NE)) goto heads;                                 // 001FAA bne.s $001FB0
  }
  op_clr_w(AbsW(ram::sprite_table_buffer + 14));               // 001FAC clr.w ($FFF78E).w
heads:
  TR_HOOK(0x001FB0);
  op_move_l(Imm(ram::box_list_hurts_player | 0xFF000000u), AbsL(HEAD_HURTS));  // 001FB0 move.l #$FFFFB980,($FFB390).l
  op_move_l(Imm(ram::box_list_solid | 0xFF000000u), AbsL(HEAD_SOLID));         // 001FBA move.l #$FFFFBA80,($FFB394).l
  op_move_l(Imm(ram::box_list_attackable | 0xFF000000u), AbsL(HEAD_ATTACKABLE));  // 001FC4 move.l #$FFFFBB80,($FFB398).l
  op_tst_l(AbsW(ram::run_split_override));                     // 001FCE tst.l ($FFB19C).w
  if (!br(CC_EQ)) {                                            // 001FD2 beq.s $001FDC
    op_move_l(AbsW(ram::run_split_override), AbsW(ram::run_end));  // 001FD4 move.l ($FFB19C).w,($FFB054).w
    bra();                                                     // 001FDA bra.s $001FE4
  } else {
    op_move_l(Imm(0xFFFFD000), AbsW(ram::run_end));            // 001FDC move.l #$FFFFD000,($FFB054).w
  }
  op_movea_l(Imm(0xFFFFC100), 1);                              // 001FE4 movea.l #$FFFFC100,a1
  op_movea_l(Imm(0xFFFFF7D0), 2);                              // 001FEA movea.l #$FFFFF7D0,a2
  op_movea_l(Imm(rom::OBJECT_MAPPING_TABLE), 3);               // 001FF0 movea.l #$000BAFC6,a3
  op_moveq(11, 7);                                             // 001FF6 moveq #11,d7

loop:
  op_tst_w(Ind(1));                                            // 001FF8 tst.w (a1)
  if (br(CC_EQ)) goto next;                                    // 001FFA beq.w $0022E0
  move_by_velocity();                                          // 001FFE-002015
  op_movem_store_l(0x0E80, PreDec(7));                         // 002016 movem.l d7/a1-a3,-(a7)
  TR_JSR_L(0x00201A, at::obj_dispatch_type);                   // 00201A jsr ($0023B6).l
  op_movem_load_l(PostInc(7), 0x0E80);                         // 002020 movem.l (a7)+,d7/a1-a3
  op_tst_w(Ind(1));                                            // 002024 tst.w (a1)
  if (br(CC_EQ)) goto next;                                    // 002026 beq.w $0022E0
  animation_step();                                            // 00202A-002069
  screen_position();                                           // 00206A-0020A7

  // View window: 96 pixels beyond each edge of the display.
  op_cmpi_w(544, Fld(1, obj::screen_x));                       // 0020A8 cmpi.w #544,40(a1)
  TR_HOOK(0x0020AE);
  if (br(CC_GT)) goto cull;                                    // 0020AE bgt.s $0020CA
  op_cmpi_w(448, Fld(1, obj::screen_y));                       // 0020B0 cmpi.w #448,44(a1)
  if (br(CC_GT)) goto cull;                                    // 0020B6 bgt.s $0020CA
  op_cmpi_w(32, Fld(1, obj::screen_x));                        // 0020B8 cmpi.w #32,40(a1)
  TR_HOOK(0x0020BE);
  if (br(CC_LT)) goto cull;                                    // 0020BE blt.s $0020CA
  op_cmpi_w(32, Fld(1, obj::screen_y));                        // 0020C0 cmpi.w #32,44(a1)
  if (br(CC_GE)) goto draw;                                    // 0020C6 bge.w $002166

cull:
  op_btst(Imm(FLAG_CULL), Fld(1, obj::flags));                 // 0020CA btst #1,39(a1)
  if (br(CC_EQ)) goto boxes;                                   // 0020D0 beq.w $002284
  op_btst(Imm(FLAG_LAYOUT), Fld(1, obj::flags));               // 0020D4 btst #3,39(a1)
  if (br(CC_EQ)) goto remove;                                  // 0020DA beq.s $002148
  TR_JSR_L(0x0020DC, at::obj_park_layout_object);              // 0020DC jsr ($0116D2).l
  if (br(CC_CC)) goto remove;                                  // 0020E2 bcc.s $002148
  // Parked at home: kept when home is in view, else released and removed.
  screen_position();                                           // 0020E4-002121
  op_cmpi_w(544, Fld(1, obj::screen_x));                       // 002122 cmpi.w #544,40(a1)
  TR_HOOK(0x002128);
  if (br(CC_GT)) goto release;                                 // 002128 bgt.s $002142
  op_cmpi_w(448, Fld(1, obj::screen_y));                       // 00212A cmpi.w #448,44(a1)
  if (br(CC_GT)) goto release;                                 // 002130 bgt.s $002142
  op_cmpi_w(32, Fld(1, obj::screen_x));                        // 002132 cmpi.w #32,40(a1)
  TR_HOOK(0x002138);
  if (br(CC_LT)) goto release;                                 // 002138 blt.s $002142
  op_cmpi_w(32, Fld(1, obj::screen_y));                        // 00213A cmpi.w #32,44(a1)
  if (br(CC_GE)) goto draw;                                    // 002140 bge.s $002166
release:
  TR_JSR_L(0x002142, at::obj_park_layout_object);              // 002142 jsr ($0116D2).l
remove:
  op_clr_w(Ind(1));                                            // 002148 clr.w (a1)
  op_clr_w(Fld(1, obj::events));                               // 00214A clr.w 38(a1)
  op_clr_w(Fld(1, obj::frame));                                // 00214E clr.w 22(a1)
  op_clr_l(Fld(1, obj::priority));                             // 002152 clr.l 24(a1)
  op_clr_l(Fld(1, obj::anim_script));                          // 002156 clr.l 34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 00215A clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                           // 00215E clr.w 32(a1)
  bra();                                                       // 002162 bra.w $0022E0
  goto next;

draw:
  op_btst(Imm(FLAG_FLASH_PALETTE), Fld(1, obj::flags));        // 002166 btst #7,39(a1)
  if (!br(CC_EQ)) {                                            // 00216C beq.s $002184
    // The flash shows as palette line 0 on every other frame.
    op_btst(Imm(0), Disp(1, obj::hit_flash + 1));               // 00216E btst #0,67(a1)
    if (br(CC_NE)) {                                           // 002174 bne.s $00217C
      op_move_b(Imm(0x80), Fld(1, obj::palette_override));     // 00217C move.b #$80,25(a1)
      bra();                                                   // 002182 bra.s $00218E
    } else {
      op_clr_b(Fld(1, obj::palette_override));                 // 002176 clr.b 25(a1)
      bra();                                                   // 00217A bra.s $00218E
    }
  } else {
    op_btst(Imm(0), Disp(1, obj::hit_flash + 1));               // 002184 btst #0,67(a1)
    if (br(CC_NE)) goto boxes;                                 // 00218A bne.w $002284: blinks
  }
  op_tst_b(Fld(1, obj::hidden));                               // 00218E tst.b 28(a1)
  if (br(CC_NE)) goto boxes;                                   // 002192 bne.w $002284
  op_moveq(0, 0);                                              // 002196 moveq #0,d0
  frame_lookup();                                              // 002198-0021AD
  TR_HOOK(0x0021AE);
  op_move_w(PostInc(4), Dn(6));                                // 0021AE move.w (a4)+,d6
  do {
    op_cmpi_w(80, Dn(7));                                      // 0021B0 cmpi.w #80,d7
    TR_HOOK(0x0021B4);
    if (br(CC_CC)) goto boxes;                                 // 0021B4 bcc.w $002284: the table is full
    read_piece();                                              // 0021B8 movem.w (a4)+,d0-d3
    piece_to_entry(true);                                      // 0021BC-00227F
  } while (op_dbf(6));                                         // 002280 dbf d6,$0021B0

boxes:
  op_btst(Imm(FLAG_SOLID), Fld(1, obj::flags));                // 002284 btst #5,39(a1)
  if (!br(CC_EQ)) {                                            // 00228A beq.s $00229C
    op_bclr(Imm(5), Fld(1, obj::events));                      // 00228C bclr #5,38(a1)
    op_movea_l(AbsW(HEAD_SOLID), 0);                           // 002292 movea.l ($FFB394).w,a0
    op_move_l(An(1), PostInc(0));                              // 002296 move.l a1,(a0)+
    op_move_l(An(0), AbsW(HEAD_SOLID));                        // 002298 move.l a0,($FFB394).w
  }
  op_btst(Imm(FLAG_ATTACKABLE), Fld(1, obj::flags));           // 00229C btst #6,39(a1)
  if (!br(CC_EQ)) {                                            // 0022A2 beq.s $0022C2
    op_move_w(Fld(1, obj::damage), Dn(0));                     // 0022A4 move.w 62(a1),d0
    if (!br(CC_PL)) {                                          // 0022A8 bpl.s $0022B8
      op_add_w(Dn(0), Fld(1, obj::hp));                        // 0022AA add.w d0,64(a1)
      op_clr_w(Fld(1, obj::damage));                           // 0022AE clr.w 62(a1)
      op_move_w(Imm(32), Fld(1, obj::hit_flash));              // 0022B2 move.w #32,66(a1)
    }
    op_movea_l(AbsW(HEAD_ATTACKABLE), 0);                      // 0022B8 movea.l ($FFB398).w,a0
    op_move_l(An(1), PostInc(0));                              // 0022BC move.l a1,(a0)+
    op_move_l(An(0), AbsW(HEAD_ATTACKABLE));                   // 0022BE move.l a0,($FFB398).w
  }
  op_tst_w(Fld(1, obj::hit_flash));                            // 0022C2 tst.w 66(a1)
  if (!br(CC_EQ)) {                                            // 0022C6 beq.s $0022CE
    op_subq_w(1, Fld(1, obj::hit_flash));                      // 0022C8 subq.w #1,66(a1)
    bra();                                                     // 0022CC bra.s $0022E0
  } else {
    op_btst(Imm(FLAG_HURTS), Fld(1, obj::flags));              // 0022CE btst #4,39(a1)
    if (!br(CC_EQ)) {                                          // 0022D4 beq.s $0022E0
      op_movea_l(AbsW(HEAD_HURTS), 0);                         // 0022D6 movea.l ($FFB390).w,a0
      op_move_l(An(1), PostInc(0));                            // 0022DA move.l a1,(a0)+
      op_move_l(An(0), AbsW(HEAD_HURTS));                      // 0022DC move.l a0,($FFB390).w
    }
  }

next:
  op_lea(Disp(1, 128), 1);                                     // 0022E0 lea 128(a1),a1
  op_cmpa_l(AbsL(ram::run_end), 1);                            // 0022E4 cmpa.l ($FFB054).l,a1
  if (br(CC_LT) && !past_table()) goto loop;                   // 0022EA blt.w $001FF8
  op_cmpa_l(Imm(0xFFFFE000), 1);                               // 0022EE cmpa.l #$FFFFE000,a1
  if (br(CC_EQ) || past_table()) goto close;                   // 0022F4 beq.s $00231A
  // The first group ends: its chain stops here, the second group starts.
  op_cmpa_w(Imm(FIRST_GROUP_ENTRY), 2);                        // 0022F6 cmpa.w #$F7D0,a2
  if (!br(CC_NE)) {                                            // 0022FA bne.s $002302
    op_clr_l(Ind(2));                                          // 0022FC clr.l (a2)
    op_addq_w(1, Dn(7));                                       // 0022FE addq.w #1,d7
    op_addq_l(8, An(2));                                       // 002300 addq.l #8,a2
  }
  op_move_l(Imm(0xFFFFE000), AbsW(ram::run_end));              // 002302 move.l #$FFFFE000,($FFB054).w
  op_move_w(Dn(7), AbsW(ram::sprite_split_link));              // 00230A move.w d7,($FFB058).w
  op_clr_b(Disp(2, -5));                                       // 00230E clr.b -5(a2)
  op_move_l(An(2), AbsW(ram::sprite_split_entry));             // 002312 move.l a2,($FFB050).w
  bra();                                                       // 002316 bra.w $001FF8
  goto loop;

close:
  // Chain: 0 -> 1 -> second group -> player -> partner -> first group.
  op_cmpa_w(Imm(FIRST_GROUP_ENTRY), 2);                        // 00231A cmpa.w #$F7D0,a2
  if (br(CC_EQ)) goto blank;                                   // 00231E beq.s $002338
  op_cmpa_l(AbsW(ram::sprite_split_entry), 2);                 // 002320 cmpa.l ($FFB050).w,a2
  if (br(CC_EQ)) goto blank;                                   // 002324 beq.s $002338
  op_move_b(Imm(2), Disp(2, -5));                              // 002326 move.b #2,-5(a2)
  op_subq_w(1, AbsW(ram::sprite_split_link));                  // 00232C subq.w #1,($FFB058).w
  op_move_b(AbsW(ram::sprite_split_link + 1), AbsW(ENTRY1_LINK));  // 002330 move.b ($FFB059).w,($FFF78B).w
  bra();                                                       // 002336 bra.s $00233E
  goto marks;
blank:
  op_move_l(Imm(1), Ind(2));                                   // 002338 move.l #1,(a2)
marks:
  end_mark(HEAD_HURTS);                                        // 00233E-002345
  end_mark(HEAD_SOLID);                                        // 002346-00234D
  end_mark(HEAD_ATTACKABLE);                                   // 00234E-002355
  TR_RTS();                                                    // 002356 rts
}

VXM_ROUTINE(0x0023B6, obj_dispatch_type) {
  op_moveq(0, 0);                                              // 0023B6 moveq #0,d0
  op_move_w(Ind(1), Dn(0));                                    // 0023B8 move.w (a1),d0
  op_add_w(Dn(0), Dn(0));                                      // 0023BA add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                      // 0023BC add.w d0,d0
  op_lea(AbsL(rom::object_type_table), 0);                     // 0023BE lea ($0023D8).l,a0
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);                  // 0023C4 movea.l 0(a0,d0.w),a0
  TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));                // 0023C8 jmp (a0)
}

VXM_ROUTINE(0x0023CA, obj_clear_slot_quick) {
  op_movea_l(An(1), 0);                                        // 0023CA movea.l a1,a0
  op_moveq(31, 0);                                             // 0023CC moveq #31,d0
  do {
    op_clr_l(PostInc(0));                                      // 0023CE clr.l (a0)+
  } while (op_dbf(0));                                         // 0023D0 dbf d0,$0023CE
  TR_RTS();                                                    // 0023D4 rts
}

VXM_ROUTINE(0x0023D6, obj_return_stub_a) {
  TR_RTS();  // 0023D6 rts
}

VXM_ROUTINE(0x0029F4, obj_return_stub_b) {
  TR_RTS();  // 0029F4 rts
}

VXM_ROUTINE(0x011666, obj_clear_slot_a1) {
  clear_slot_keeping(1);                                       // 011666-011675
  TR_RTS();                                                    // 011676 rts
}
