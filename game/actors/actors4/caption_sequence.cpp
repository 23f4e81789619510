// The closing screen of captions: after a first wait it reveals caption rows
// from the left, four pixels a frame, each followed by its own wait (and, if
// the record asks, by idle palette scripts); a control record blanks the
// caption area row by row; the end record lets the object in slot 3 go on.
// Debris rains over the screen all the while.
#include "game/actors/actors4/closing_screen_rain.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t WINDOW_OFF = 0x9200;
constexpr uint16_t RAIN_Y = 384;
constexpr uint16_t RAIN_SPREAD = 0x01FF;
constexpr uint16_t RAIN_TYPE = 0x0179;

constexpr uint32_t PARTNER_SLOT = ram::set_piece_slot_3;
constexpr uint16_t PARTNER_TYPE = 0x0178;
constexpr uint16_t PARTNER_GO_ON = 2;
constexpr uint16_t SND_END = 0x006B;

constexpr uint16_t BLANK_CELLS = 40;      // 41, counted down to -1
constexpr uint8_t BLANK_TILE = 0x20;
constexpr uint16_t FIRST_WAIT = 0x0348;   // 840
constexpr uint16_t CLEAR_WAIT = 64;
constexpr uint16_t CLEAR_FIRST_ROW = 0xC200;
constexpr uint16_t CLEAR_END_ROW = 0xCC00;
constexpr uint16_t ROW_STEP = 0x80;
constexpr uint16_t REVEAL_STEP = 4;
constexpr uint16_t WORK_TILE = 0x3D;      // tiles 61 and 62
constexpr uint16_t WAIT_MASK = 0x03FF;
constexpr uint8_t WAIT_PALETTE_BIT = 6;   // bit 14 of the record's first word
constexpr uint16_t END_RECORD = 0xFFFF;
constexpr uint16_t SUBSTATE_CLEAR = 5;

// Record words.
constexpr int REC_WIDTH = 2;
constexpr int REC_VRAM = 4;
constexpr int REC_CELLS = 6;

constexpr uint32_t WAIT = 0x021B46;
constexpr uint32_t LOAD = 0x021B52;
constexpr uint32_t REVEAL = 0x021B68;
constexpr uint32_t AFTER_ROW = 0x021B80;
constexpr uint32_t WAIT_PALETTE = 0x021B96;
constexpr uint32_t CLEAR = 0x021BA2;

void wait() {
  op_subq_w(1, Fld(1, obj::timer));                         // 021B46 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                  // 021B4A bpl.s $021B50
  op_addq_w(1, Fld(1, obj::substate));                      // 021B4C addq.w #1,4(a1)
  TR_RTS();                                                 // 021B50 rts
}

void load() {
  TR_BSR_W(0x021B52, at::caption_load);                     // 021B52 bsr.w caption_load
  op_tst_w(Ind(0));                                         // 021B56 tst.w (a0)
  if (!br(CC_MI)) {                                         // 021B58 bmi.s $021B60
    op_addq_w(1, Fld(1, obj::substate));                    // 021B5A addq.w #1,4(a1)
    TR_RTS();                                               // 021B5E rts
  }
  op_cmpi_w(END_RECORD, Ind(0));                            // 021B60 cmpi.w #$FFFF,(a0)
  if (br(CC_EQ)) {                                          // 021B64 beq.s $021BD6
    op_move_w(Imm(PARTNER_GO_ON), AbsW(PARTNER_SLOT + obj::state));  // 021BD6 move.w #2,($FFC182).w
    op_move_w(Imm(SND_END), Dn(7));                         // 021BDC move.w #$006B,d7
    TR_JSR_L(0x021BE0, at::snd_request);                    // 021BE0 jsr snd_request
    op_clr_w(Fld(1, obj::substate));                        // 021BE6 clr.w 4(a1)
    op_addq_w(1, Fld(1, obj::state));                       // 021BEA addq.w #1,2(a1)
    TR_RTS();                                               // 021BEE rts
  }
  bra();                                                    // 021B66 bra.s $021BF0
  op_move_w(Imm(SUBSTATE_CLEAR), Fld(1, obj::substate));    // 021BF0 move.w #5,4(a1)
  op_move_w(Imm(CLEAR_FIRST_ROW), Fld(1, obj::clear_addr)); // 021BF6 move.w #$C200,90(a1)
  TR_RTS();                                                 // 021BFC rts
}

void reveal() {
  op_tst_w(Fld(1, obj::reveal_left));                       // 021B68 tst.w 88(a1)
  if (!br(CC_EQ)) TR_BRA(at::caption_reveal_step);          // 021B6C beq.s $021B72 / 021B6E bra.w caption_reveal_step
  TR_BSR_W(0x021B72, at::caption_blank_rest);               // 021B72 bsr.w caption_blank_rest
  op_addq_w(1, Fld(1, obj::caption_index));                 // 021B76 addq.w #1,82(a1)
  op_addq_w(1, Fld(1, obj::substate));                      // 021B7A addq.w #1,4(a1)
  TR_RTS();                                                 // 021B7E rts
}

void after_row() {
  op_movea_l(Fld(1, obj::caption_record), 0);               // 021B80 movea.l 84(a1),a0
  op_btst(Imm(WAIT_PALETTE_BIT), Ind(0));                   // 021B84 btst #6,(a0)
  if (!br(CC_EQ)) {                                         // 021B88 beq.s $021B90
    op_addq_w(1, Fld(1, obj::substate));                    // 021B8A addq.w #1,4(a1)
    TR_RTS();                                               // 021B8E rts
  }
  op_clr_w(Fld(1, obj::substate));                          // 021B90 clr.w 4(a1)
  TR_RTS();                                                 // 021B94 rts
}

void wait_palette() {
  op_tst_w(AbsW(ram::palette_scripts));                     // 021B96 tst.w ($FFF0C0).w
  if (!br(CC_NE)) {                                         // 021B9A bne.s $021BA0
    op_clr_w(Fld(1, obj::substate));                        // 021B9C clr.w 4(a1)
  }
  TR_RTS();                                                 // 021BA0 rts
}

void clear() {
  op_lea(AbsL(ram::blank_line), 0);                         // 021BA2 lea ($FF3A20).l,a0
  op_move_w(Fld(1, obj::clear_addr), Dn(5));                // 021BA8 move.w 90(a1),d5
  op_moveq(0, 3);                                           // 021BAC moveq #0,d3
  op_moveq(0, 4);                                           // 021BAE moveq #0,d4
  TR_JSR_L(0x021BB0, at::gfx_draw_tiles_at);                // 021BB0 jsr gfx_draw_tiles_at
  op_addi_w(ROW_STEP, Fld(1, obj::clear_addr));             // 021BB6 addi.w #$80,90(a1)
  op_cmpi_w(CLEAR_END_ROW, Fld(1, obj::clear_addr));        // 021BBC cmpi.w #$CC00,90(a1)
  if (!br(CC_CC)) TR_RTS();                                 // 021BC2 bcc.s $021BC6 / 021BC4 rts
  op_addq_w(1, Fld(1, obj::caption_index));                 // 021BC6 addq.w #1,82(a1)
  op_clr_w(Fld(1, obj::substate));                          // 021BCA clr.w 4(a1)
  op_move_w(Imm(CLEAR_WAIT), Fld(1, obj::timer));           // 021BCE move.w #64,80(a1)
  TR_RTS();                                                 // 021BD4 rts
}

void running() {
  op_move_w(Fld(1, obj::substate), Dn(0));                  // 021B2C move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                   // 021B30 add.w d0,d0
  op_move_w(PcTable(rom::CAPTION_SUBSTATE_TABLE, 0), Dn(0));  // 021B32 move.w $021B3A(pc,d0.w),d0
  const uint32_t target = rom::CAPTION_SUBSTATE_TABLE + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));                          // 021B36 jmp $021B3A(pc,d0.w)
  switch (target & 0xFFFFFF) {
    case WAIT: return wait();
    case LOAD: return load();
    case REVEAL: return reveal();
    case AFTER_ROW: return after_row();
    case WAIT_PALETTE: return wait_palette();
    case CLEAR: return clear();
    default: glue_hybrid_jmp(target);
  }
}

void set_up() {
  TR_JSR_L(0x021ADC, at::actor_draw_priority_strips);       // 021ADC jsr actor_draw_priority_strips
  op_lea(AbsL(PARTNER_SLOT), 2);                            // 021AE2 lea ($FFC180).l,a2
  TR_JSR_L(0x021AE8, at::obj_clear_slot_a2);                // 021AE8 jsr obj_clear_slot_a2
  op_move_w(Imm(PARTNER_TYPE), Ind(2));                     // 021AEE move.w #$0178,(a2)
  op_move_b(Imm(0xFF), AbsW(ram::player_hidden));           // 021AF2 move.b #$FF,($FFC01C).w
  op_move_w(Imm(WINDOW_OFF), AbsL(vdp::CONTROL));           // 021AF8 move.w #$9200,($C00004).l
  op_move_w(Imm(0), Fld(1, obj::caption_index));            // 021B00 move.w #0,82(a1)
  op_lea(AbsL(ram::blank_line), 0);                         // 021B06 lea ($FF3A20).l,a0
  op_move_w(Imm(BLANK_CELLS), Dn(0));                       // 021B0C move.w #40,d0
  do {
    op_move_b(Imm(BLANK_TILE), PostInc(0));                 // 021B10 move.b #$20,(a0)+
  } while (op_dbf(0));                                      // 021B14 dbf d0,$021B10
  op_move_b(Imm(0xFF), Ind(0));                             // 021B18 move.b #$FF,(a0)
  op_move_w(Imm(FIRST_WAIT), Fld(1, obj::timer));           // 021B1C move.w #$0348,80(a1)
  op_move_w(Imm(0), Fld(1, obj::substate));                 // 021B22 move.w #0,4(a1)
  op_addq_w(1, Fld(1, obj::state));                         // 021B28 addq.w #1,2(a1)
  return running();
}

}  // namespace

VXM_ROUTINE(0x021AB0, actor_caption_sequence) {
  closing_screen_rain_registers(RAIN_Y, RAIN_SPREAD, RAIN_TYPE);  // 021AB0-021AC9
  TR_JSR_L(0x021ACA, at::obj_spawn_debris);                 // 021ACA jsr obj_spawn_debris
  op_cmpi_w(1, Fld(1, obj::state));                         // 021AD0 cmpi.w #1,2(a1)
  if (br(CC_EQ)) return running();                          // 021AD6 beq.s $021B2C
  if (br(CC_CS)) return set_up();                           // 021AD8 bcs.s $021ADC
  TR_RTS();                                                 // 021ADA rts
}

// Blanks the rest of the row after the revealed cells (the working tiles
// the reveal left there).
VXM_ROUTINE(0x021C08, caption_blank_rest) {
  op_movea_l(Fld(1, obj::caption_record), 0);               // 021C08 movea.l 84(a1),a0
  op_moveq(0, 3);                                           // 021C0C moveq #0,d3
  op_moveq(0, 4);                                           // 021C0E moveq #0,d4
  op_move_w(Disp(0, REC_WIDTH), Dn(0));                     // 021C10 move.w 2(a0),d0
  op_lsr_w(2, 0);                                           // 021C14 lsr.w #2,d0
  op_move_w(Disp(0, REC_VRAM), Dn(5));                      // 021C16 move.w 4(a0),d5
  op_add_w(Dn(0), Dn(5));                                   // 021C1A add.w d0,d5
  op_lsr_w(1, 0);                                           // 021C1C lsr.w #1,d0
  op_lea(AbsL(ram::blank_line), 0);                         // 021C1E lea ($FF3A20).l,a0
  op_adda_w(Dn(0), 0);                                      // 021C24 adda.w d0,a0
  TR_JMP_L(at::gfx_draw_tiles_at);                          // 021C26 jmp gfx_draw_tiles_at
}

// Four more pixels of the row: the generator shows width - reveal_left.
VXM_ROUTINE(0x021C2C, caption_reveal_step) {
  op_subq_w(REVEAL_STEP, Fld(1, obj::reveal_left));         // 021C2C subq.w #4,88(a1)
  if (!br(CC_PL)) {                                         // 021C30 bpl.s $021C36
    op_clr_w(Fld(1, obj::reveal_left));                     // 021C32 clr.w 88(a1)
  }
  op_movea_l(Fld(1, obj::caption_record), 0);               // 021C36 movea.l 84(a1),a0
  op_move_l(An(1), PreDec(7));                              // 021C3A move.l a1,-(a7)
  op_move_w(Imm(WORK_TILE), Dn(4));                         // 021C3C move.w #$3D,d4
  op_move_w(Disp(0, REC_WIDTH), Dn(5));                     // 021C40 move.w 2(a0),d5
  op_sub_w(Fld(1, obj::reveal_left), Dn(5));                // 021C44 sub.w 88(a1),d5
  op_movea_w(Disp(0, REC_VRAM), 1);                         // 021C48 movea.w 4(a0),a1
  op_lea(Disp(0, REC_CELLS), 2);                            // 021C4C lea 6(a0),a2
  TR_JSR_L(0x021C50, at::tile_build_patterns);              // 021C50 jsr tile_build_patterns
  op_movea_l(PostInc(7), 1);                                // 021C56 movea.l (a7)+,a1
  TR_RTS();                                                 // 021C58 rts
}

VXM_ROUTINE(0x021C5A, caption_load) {
  op_move_w(Fld(1, obj::caption_index), Dn(0));             // 021C5A move.w 82(a1),d0
  op_add_w(Dn(0), Dn(0));                                   // 021C5E add.w d0,d0
  op_lea(PcRel(rom::CAPTION_TABLE), 0);                     // 021C60 lea $021C7E(pc),a0
  op_adda_w(Idx(0, tr_ext(0, false, 0)), 0);                // 021C64 adda.w 0(a0,d0.w),a0
  op_move_w(Ind(0), Fld(1, obj::timer));                    // 021C68 move.w (a0),80(a1)
  op_andi_w(WAIT_MASK, Fld(1, obj::timer));                 // 021C6C andi.w #$3FF,80(a1)
  op_move_w(Disp(0, REC_WIDTH), Fld(1, obj::reveal_left));  // 021C72 move.w 2(a0),88(a1)
  op_move_l(An(0), Fld(1, obj::caption_record));            // 021C78 move.l a0,84(a1)
  TR_RTS();                                                 // 021C7C rts
}
