// Blast pieces sprayed beside an actor, the type-44 child that leaves the
// rig's middle part, and the two collapse states that use the pieces to
// shake the screen and then signal slot 2.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t RIG_MIDDLE_PART = ram::set_piece_draw_index;  // also rig_slots + 8: the rig's middle part
constexpr uint16_t PIECE_TYPE = 72;
constexpr uint16_t PIECE_DROP = 16;
constexpr uint16_t PIECE_SHOWN = 1;            // hidden byte 0, the byte after it 1

constexpr uint16_t SND_BLAST = 0x0022;
constexpr uint16_t BLAST_CALM = 16;            // no shake up to this many pieces
constexpr uint16_t BLAST_END = 96;
constexpr uint16_t SHAKE = 8;
constexpr uint16_t WAIT_FRAMES = 80;

constexpr int8_t CHILD_PERIOD = 7;
constexpr int8_t CHILD_RISE = -2;
constexpr int8_t CHILD_TYPE = 44;
constexpr int8_t CHILD_DROP = -58;
constexpr int8_t CHILD_HP = 8;

}  // namespace

VXM_ROUTINE(0x024A3A, actor_emit_blast_piece) {
  TR_JSR_L(0x024A3A, at::obj_find_free_slot_up);                       // 024A3A jsr obj_find_free_slot_up
  if (br(CC_CS)) TR_RTS();                                             // 024A40 bcs.s $024A84
  op_move_w(Fld(1, obj::x), Dn(1));                                    // 024A42 move.w 6(a1),d1
  op_move_w(Fld(1, blast::piece_count), Dn(0));                        // 024A46 move.w 84(a1),d0
  op_andi_w(31, Dn(0));                                                // 024A4A andi.w #31,d0
  op_add_w(Dn(0), Dn(0));                                              // 024A4E add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                              // 024A50 add.w d0,d0
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                       // 024A52 btst #0,($FFB001).w
  if (!br(CC_NE)) {                                                    // 024A58 bne.s $024A5E
    op_add_w(Dn(0), Dn(1));                                            // 024A5A add.w d0,d1
    bra();                                                             // 024A5C bra.s $024A60
  } else {
    op_sub_w(Dn(0), Dn(1));                                            // 024A5E sub.w d0,d1
  }
  op_move_w(Dn(1), Fld(2, obj::x));                                    // 024A60 move.w d1,6(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                         // 024A64 move.b #$FF,24(a2)
  op_move_w(Fld(1, obj::y), Dn(2));                                    // 024A6A move.w 10(a1),d2
  op_subi_w(PIECE_DROP, Dn(2));                                        // 024A6E subi.w #16,d2
  op_move_w(Dn(2), Fld(2, obj::y));                                    // 024A72 move.w d2,10(a2)
  op_move_w(Imm(PIECE_TYPE), Ind(2));                                  // 024A76 move.w #72,(a2)
  op_move_w(Imm(PIECE_SHOWN), Fld(2, obj::hidden));                    // 024A7A move.w #1,28(a2)
  op_addq_w(1, Fld(1, blast::piece_count));                            // 024A80 addq.w #1,84(a1)
  TR_RTS();                                                            // 024A84 rts
}

VXM_ROUTINE(0x0246DC, actor_spawn_type44_child) {
  op_movea_l(AbsL(RIG_MIDDLE_PART), 3);                                // 0246DC movea.l ($FF2808).l,a3
  op_lea(PcRel(rom::TYPE44_CHILD_X_OFFSETS), 4);                       // 0246E2 lea $02470C(pc),a4
  op_lea(PcRel(rom::TYPE44_CHILD_X_VELS), 5);                          // 0246E6 lea $024710(pc),a5
  op_moveq(CHILD_PERIOD, 2);                                           // 0246EA moveq #7,d2
  op_moveq(CHILD_RISE, 3);                                             // 0246EC moveq #-2,d3
  op_moveq(CHILD_TYPE, 4);                                             // 0246EE moveq #44,d4
  op_moveq(CHILD_DROP, 5);                                             // 0246F0 moveq #-58,d5
  op_moveq(CHILD_HP, 6);                                               // 0246F2 moveq #8,d6
  op_move_l(Imm(rom::WALKER_CHILD_ANIMATION), Dn(7));                  // 0246F4 move.l #$023088,d7
  TR_JMP_L(at::actor_spawn_child_periodic);                            // 0246FA jmp actor_spawn_child_periodic
}

VXM_ROUTINE(0x0242B0, actor_collapse_blast) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 0242B0 move.w ($FFB000).w,d0
  op_andi_w(31, Dn(0));                                                // 0242B4 andi.w #31,d0
  if (!br(CC_NE)) {                                                    // 0242B8 bne.s $0242C4
    op_move_w(Imm(SND_BLAST), Dn(7));                                  // 0242BA move.w #$0022,d7
    TR_JSR_L(0x0242BE, at::snd_request);                               // 0242BE jsr snd_request
  }
  op_cmpi_w(BLAST_CALM, Fld(1, blast::piece_count));                   // 0242C4 cmpi.w #16,84(a1)
  if (!br(CC_GT)) TR_BRA(at::actor_emit_blast_piece);                  // 0242CA bgt.s $0242D0 / 0242CC bra.w actor_emit_blast_piece
  op_cmpi_w(BLAST_END, Fld(1, blast::piece_count));                    // 0242D0 cmpi.w #96,84(a1)
  if (!br(CC_GT)) {                                                    // 0242D6 bgt.s $0242E2
    op_move_w(Imm(SHAKE), AbsW(ram::shake_a_amplitude));               // 0242D8 move.w #8,($FFB3A6).w
    TR_BRA(at::actor_emit_blast_piece);                                // 0242DE bra.w actor_emit_blast_piece
  }
  op_clr_w(AbsW(ram::shake_a_amplitude));                              // 0242E2 clr.w ($FFB3A6).w
  op_move_w(Imm(1), AbsW(slot_field(2, obj::substate)));               // 0242E6 move.w #1,($FFC104).w
  op_addq_w(1, Fld(1, obj::state));                                    // 0242EC addq.w #1,2(a1)
  op_move_w(Imm(WAIT_FRAMES), Fld(1, blast::piece_count));             // 0242F0 move.w #80,84(a1)
  TR_RTS();                                                            // 0242F6 rts
}

VXM_ROUTINE(0x0242FC, actor_collapse_wait) {
  op_subq_w(1, Fld(1, blast::piece_count));                            // 0242FC subq.w #1,84(a1)
  if (br(CC_PL)) TR_RTS();                                             // 024300 bpl.s $024306
  op_addq_w(1, Fld(1, obj::state));                                    // 024302 addq.w #1,2(a1)
  TR_RTS();                                                            // 024306 rts
}
