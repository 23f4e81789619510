// The player's and the partner's slots: not run by the object manager but
// each by its own driver, which moves the slot, runs its routine, animates
// it and draws it into its fixed block of four sprite entries, then links
// the block into the chain. The player's pieces also queue the transfers of
// their tiles to VRAM.
#include "game/objects/objects_common.h"

using namespace objects;

namespace {
constexpr uint32_t PLAYER_BLOCK = ram::sprite_table_buffer + 8 * 2;   // entries 2-5
constexpr uint32_t PARTNER_BLOCK = ram::sprite_table_buffer + 8 * 6;  // entries 6-9

// A1, A2, A3, D7 for the step (16 bytes).
void driver_setup(uint32_t slot_address, uint32_t block, int first_link) {
  op_lea(AbsW(slot_address), 1);                   // +00 lea (slot).w,a1
  op_lea(AbsW(block), 2);                          // +04 lea (block).w,a2
  op_lea(AbsL(rom::PLAYER_MAPPING_TABLE), 3);      // +08 lea ($050000).l,a3
  op_moveq(first_link, 7);                         // +0E moveq #link,d7
}

// The block's end links on to the next block; a block that drew nothing
// becomes one blank entry that keeps the chain whole (22 bytes from +14).
void driver_link(uint32_t block, uint32_t next_link) {
  op_cmpa_w(Imm(block), 2);                        // +14 cmpa.w #block,a2
  if (!br(CC_NE)) {                                // +18 bne.s +22
    op_move_l(Imm(next_link), Ind(2));             // +1A move.l #link,(a2)
    TR_RTS();                                      // +20 rts
  }
  op_move_b(Imm(next_link), Disp(2, -5));          // +22 move.b #link,-5(a2)
  TR_RTS();                                        // +28 rts
}

// Type test of the step (6 bytes); false: the slot is free.
bool step_slot_used() {
  op_tst_w(Ind(1));                                // +00 tst.w (a1)
  if (br(CC_NE)) return true;                      // +02 bne.s +06
  tr_rts();                                        // +04 rts
  return false;
}

// After the slot's routine: animation, screen position and the drawing
// window, 64 pixels beyond each edge (102 bytes); true: draw it.
bool step_after_routine() {
  animation_step();                                // +00-+3F
  screen_position();                               // +40-+7D
  op_cmpi_w(512, Fld(1, obj::screen_x));           // +7E cmpi.w #512,40(a1)
  if (br(CC_GT)) return false;                     // +84 bgt.s +A4
  op_cmpi_w(416, Fld(1, obj::screen_y));           // +86 cmpi.w #416,44(a1)
  if (br(CC_GT)) return false;                     // +8C bgt.s +A4
  op_cmpi_w(64, Fld(1, obj::screen_x));            // +8E cmpi.w #64,40(a1)
  if (br(CC_LT)) return false;                     // +94 blt.s +A4
  op_cmpi_w(64, Fld(1, obj::screen_y));            // +96 cmpi.w #64,44(a1)
  if (br(CC_LT)) return false;                     // +9C blt.s +A4
  op_tst_b(Fld(1, obj::hidden));                   // +9E tst.b 28(a1)
  return br(CC_EQ);                                // +A2 beq.s (draw)
}
}  // namespace

VXM_ROUTINE(0x001AEC, obj_run_player_slot) {
  driver_setup(ram::object_table, PLAYER_BLOCK, 3);  // 001AEC-001AFB
  TR_BSR_W(0x001AFC, at::obj_step_player_slot);      // 001AFC bsr.w $001B16
  driver_link(PLAYER_BLOCK, 6);                      // 001B00-001B15
}

VXM_ROUTINE(0x001B16, obj_step_player_slot) {
  if (!step_slot_used()) return;                     // 001B16-001B1B
  move_by_velocity();                                // 001B1C-001B33
  op_movem_store_l(0x0E80, PreDec(7));               // 001B34 movem.l d7/a1-a3,-(a7)
  TR_JSR_L(0x001B38, at::player_update);             // 001B38 jsr ($00C6AC).l
  op_movem_load_l(PostInc(7), 0x0E80);               // 001B3E movem.l (a7)+,d7/a1-a3
  if (!step_after_routine()) {                       // 001B42-001BE5
    // Not drawn: no tiles to send in the next vertical blank.
    op_clr_w(AbsL(ram::dynamic_art_pending));        // 001BE6 clr.w ($FFB156).l
    TR_RTS();                                        // 001BEC rts
  }
  op_move_l(An(3), PreDec(7));                       // 001BEE move.l a3,-(a7)
  frame_lookup();                                    // 001BF0-001C05
  op_move_w(PostInc(4), Dn(6));                      // 001C06 move.w (a4)+,d6
  op_move_w(Dn(6), AbsW(ram::dynamic_art_count));    // 001C08 move.w d6,($FFB254).w
  op_lea(AbsW(ram::dynamic_art_lengths), 0);         // 001C0C lea ($FFB256).w,a0
  op_lea(AbsW(ram::dynamic_art_sources), 3);         // 001C10 lea ($FFB276).w,a3
  op_lea(AbsW(ram::dynamic_art_commands), 5);        // 001C14 lea ($FFB2A6).w,a5
  op_lea(AbsW(ram::dynamic_art_first_words), 6);     // 001C18 lea ($FFB2C6).w,a6
  do {
    read_piece();                                    // 001C1C movem.w (a4)+,d0-d3
    op_move_l(PostInc(4), PostInc(0));               // 001C20 move.l (a4)+,(a0)+
    op_move_w(PostInc(4), PostInc(3));               // 001C22 move.w (a4)+,(a3)+
    op_move_l(PostInc(4), PostInc(3));               // 001C24 move.l (a4)+,(a3)+
    op_move_l(PostInc(4), PostInc(5));               // 001C26 move.l (a4)+,(a5)+
    op_move_l(PostInc(4), PostInc(6));               // 001C28 move.l (a4)+,(a6)+
    piece_to_entry(false);                           // 001C2A-001CE9
  } while (op_dbf(6));                               // 001CEA dbf d6,$001C1C
  op_movea_l(PostInc(7), 3);                         // 001CEE movea.l (a7)+,a3
  op_move_w(Imm(1), AbsL(ram::dynamic_art_pending)); // 001CF0 move.w #1,($FFB156).l
  TR_RTS();                                          // 001CF8 rts
}

VXM_ROUTINE(0x001D7A, obj_run_partner_slot) {
  driver_setup(ram::partner_slot, PARTNER_BLOCK, 7);  // 001D7A-001D89
  TR_BSR_W(0x001D8A, at::obj_step_partner_slot);      // 001D8A bsr.w $001DA4
  driver_link(PARTNER_BLOCK, 10);                     // 001D8E-001DA3
}

VXM_ROUTINE(0x001DA4, obj_step_partner_slot) {
  if (!step_slot_used()) return;                     // 001DA4-001DA9
  move_by_velocity();                                // 001DAA-001DC1
  op_movem_store_l(0x0E80, PreDec(7));               // 001DC2 movem.l d7/a1-a3,-(a7)
  TR_JSR_L(0x001DC6, at::obj_partner_routine);       // 001DC6 jsr ($0112FC).l
  op_movem_load_l(PostInc(7), 0x0E80);               // 001DCC movem.l (a7)+,d7/a1-a3
  if (!step_after_routine()) TR_RTS();               // 001DD0-001E73 / 001E74 rts
  frame_lookup();                                    // 001E76-001E8B
  op_move_w(PostInc(4), Dn(6));                      // 001E8C move.w (a4)+,d6
  do {
    read_piece();                                    // 001E8E movem.w (a4)+,d0-d3
    op_lea(Disp(4, 18), 4);                          // 001E92 lea 18(a4),a4: the partner's tiles stay put
    piece_to_entry(false);                           // 001E96-001F55
  } while (op_dbf(6));                               // 001F56 dbf d6,$001E8E
  TR_RTS();                                          // 001F5A rts
}
