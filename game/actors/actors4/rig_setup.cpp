// The rig's set-up: it moves itself into slot $FFC780 and records its four
// slots, creates its three parts after it, then lands on the ground below,
// steps right, places its parts around it and starts its input script.
#include "game/actors/actors4/rig_layout.h"
#include "game/common/game_common.h"

namespace {

constexpr uint8_t FLAG_MOVE = 0;
constexpr uint8_t FLAG_CULL = 1;
constexpr uint16_t SLOT_SIZE = 128;
constexpr uint16_t RIG_FRAME = 57;
constexpr uint16_t UPPER_FRAME = 57;
constexpr uint16_t MIDDLE_FRAME = 122;
constexpr uint16_t LOWER_FRAME = 124;
constexpr uint32_t STEP_RIGHT = 0x00500000;   // 80 px
constexpr uint32_t PROBE_STEP = 0x00100000;   // 16 px down per probe
constexpr int8_t UPPER_DX = -4;
constexpr int16_t UPPER_DY = -64;
constexpr int16_t MIDDLE_DY = -28;
constexpr uint8_t GROUND_BIT = 16;            // bit 0 of the kind's value in D2's high word
// The ground search has no end of its own: it trusts the stage to hold
// ground below the rig. A stage without it stops the search after this many
// probes (4096 px) instead of probing forever, and the rig keeps its height.
constexpr int MAX_PROBES = 256;

}  // namespace

VXM_ROUTINE(0x023D62, actor_rig_relocate) {
  op_clr_w(AbsL(rig::BUTTON_TOGGLE));                     // 023D62 clr.w ($FF2810).l
  op_bclr(Imm(FLAG_CULL), Fld(1, obj::flags));            // 023D68 bclr #1,39(a1)
  op_bset(Imm(FLAG_MOVE), Fld(1, obj::flags));            // 023D6E bset #0,39(a1)
  op_clr_w(Fld(1, obj::frame));                           // 023D74 clr.w 22(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                 // 023D78 move.b #1,28(a1)
  op_clr_w(Fld(1, obj::substate));                        // 023D7E clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                       // 023D82 addq.w #1,2(a1)
  op_lea(AbsL(rig::SLOTS), 3);                            // 023D86 lea ($FF2800).l,a3
  op_lea(AbsW(ram::set_piece_slot_15), 2);                // 023D8C lea ($C780).w,a2
  op_moveq(3, 0);                                         // 023D90 moveq #3,d0
  do {
    op_move_l(An(2), PostInc(3));                         // 023D92 move.l a2,(a3)+
    op_lea(Disp(2, SLOT_SIZE), 2);                        // 023D94 lea 128(a2),a2
    op_clr_l(Fld(2, obj::anim_script));                   // 023D98 clr.l 34(a2)
  } while (op_dbf(0));                                    // 023D9C dbf d0,$023D92
  op_lea(AbsW(ram::set_piece_slot_15), 2);                // 023DA0 lea ($C780).w,a2
  op_movea_l(An(1), 4);                                   // 023DA4 movea.l a1,a4
  op_moveq(63, 0);                                        // 023DA6 moveq #63,d0
  do {
    op_move_l(PostInc(4), PostInc(2));                    // 023DA8 move.l (a4)+,(a2)+
  } while (op_dbf(0));                                    // 023DAA dbf d0,$023DA8
  op_cmpa_w(Imm(ram::set_piece_slot_15), 1);              // 023DAE cmpa.w #$C780,a1
  if (br(CC_EQ)) TR_RTS();                                // 023DB2 beq.s $023DBA / 023DBA rts
  TR_JMP_L(at::obj_clear_slot_a1);                        // 023DB4 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x023DCA, actor_rig_make_parts) {
  op_move_l(An(1), PreDec(7));                            // 023DCA move.l a1,-(sp)
  op_movea_l(AbsL(rig::UPPER_SLOT), 1);                   // 023DCC movea.l ($FF2804).l,a1
  op_moveq(rig::PART_TYPE_UPPER, 1);                      // 023DD2 moveq #66,d1
  do {
    TR_JSR_L(0x023DD4, at::obj_clear_slot_a1);            // 023DD4 jsr obj_clear_slot_a1
    op_move_w(Dn(1), Ind(1));                             // 023DDA move.w d1,(a1)
    op_move_b(Imm(1), Fld(1, obj::hidden));               // 023DDC move.b #1,28(a1)
    op_bclr(Imm(FLAG_CULL), Fld(1, obj::flags));          // 023DE2 bclr #1,39(a1)
    op_bset(Imm(FLAG_MOVE), Fld(1, obj::flags));          // 023DE8 bset #0,39(a1)
    op_lea(Disp(1, SLOT_SIZE), 1);                        // 023DEE lea 128(a1),a1
    op_addq_w(1, Dn(1));                                  // 023DF2 addq.w #1,d1
    op_cmpi_w(rig::PART_TYPE_END, Dn(1));                 // 023DF4 cmpi.w #69,d1
  } while (br(CC_NE));                                    // 023DF8 bne.s $023DD4
  op_movea_l(PostInc(7), 1);                              // 023DFA movea.l (sp)+,a1
  op_move_w(Imm(RIG_FRAME), Fld(1, obj::frame));          // 023DFC move.w #57,22(a1)
  op_addq_w(1, Fld(1, obj::state));                       // 023E02 addq.w #1,2(a1)
  TR_RTS();                                               // 023E06 rts
}

VXM_ROUTINE(0x023E10, actor_rig_land) {
  op_movea_l(Fld(1, obj::x), 4);                          // 023E10 movea.l 6(a1),a4
  op_movea_l(Fld(1, obj::y), 5);                          // 023E14 movea.l 10(a1),a5
  TR_BSR_S(0x023E18, at::actor_rig_ground_probe);         // 023E18 bsr.s actor_rig_ground_probe
  op_add_l(Dn(5), Fld(1, obj::y));                        // 023E1A add.l d5,10(a1)
  op_addi_l(STEP_RIGHT, Fld(1, obj::x));                  // 023E1E addi.l #$00500000,6(a1)
  op_movea_l(AbsL(rig::LOWER_SLOT), 2);                   // 023E26 movea.l ($FF280C).l,a2
  op_moveq(0, 0);                                         // 023E2C moveq #0,d0
  op_moveq(0, 1);                                         // 023E2E moveq #0,d1
  TR_BSR_S(0x023E30, at::actor_rig_show_part);            // 023E30 bsr.s actor_rig_show_part
  op_move_w(Imm(LOWER_FRAME), Fld(2, obj::frame));        // 023E32 move.w #124,22(a2)
  op_movea_l(AbsL(rig::UPPER_SLOT), 2);                   // 023E38 movea.l ($FF2804).l,a2
  op_moveq(UPPER_DX, 0);                                  // 023E3E moveq #-4,d0
  op_move_w(Imm(static_cast<uint16_t>(UPPER_DY)), Dn(1)); // 023E40 move.w #-64,d1
  TR_BSR_S(0x023E44, at::actor_rig_place_part);           // 023E44 bsr.s actor_rig_place_part
  op_move_w(Imm(UPPER_FRAME), Fld(2, obj::frame));        // 023E46 move.w #57,22(a2)
  op_addq_w(1, Fld(1, obj::state));                       // 023E4C addq.w #1,2(a1)
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 2);                  // 023E50 movea.l ($FF2808).l,a2
  op_move_w(Imm(MIDDLE_FRAME), Fld(2, obj::frame));       // 023E56 move.w #122,22(a2)
  op_moveq(0, 0);                                         // 023E5C moveq #0,d0
  op_move_w(Imm(static_cast<uint16_t>(MIDDLE_DY)), Dn(1));  // 023E5E move.w #-28,d1
  TR_BSR_S(0x023E62, at::actor_rig_show_part);            // 023E62 bsr.s actor_rig_show_part
  TR_BRA(at::actor_rig_script_start);                     // 023E64 bra.w actor_rig_script_start
}

VXM_ROUTINE(0x023E68, actor_rig_ground_probe) {
  for (int probes = 0;; ++probes) {
    if (probes == MAX_PROBES) {
      op_moveq(0, 5);                                     // no ground: no vertical move
      TR_RTS();
    }
    TR_JSR_L(0x023E68, at::terrain_probe_at);             // 023E68 jsr terrain_probe_at
    TR_JSR_L(0x023E6E, at::terrain_slope_by_kind);        // 023E6E jsr terrain_slope_by_kind
    op_btst(Imm(GROUND_BIT), Dn(2));                      // 023E74 btst #16,d2
    if (br(CC_NE)) break;                                 // 023E78 bne.s $023E82
    op_adda_l(Imm(PROBE_STEP), 5);                        // 023E7A adda.l #$00100000,a5
    bra();                                                // 023E80 bra.s $023E68
  }
  op_sub_l(Fld(1, obj::y), Dn(5));                        // 023E82 sub.l 10(a1),d5
  TR_RTS();                                               // 023E86 rts
}

VXM_ROUTINE(0x023E88, actor_rig_show_part) {
  op_clr_b(Fld(2, obj::hidden));                          // 023E88 clr.b 28(a2)
  TR_TAIL(at::actor_rig_place_part, 0);                   // falls into actor_rig_place_part
}

VXM_ROUTINE(0x023E8C, actor_rig_place_part) {
  op_move_b(Imm(0xFF), Fld(2, obj::priority));            // 023E8C move.b #$FF,24(a2)
  op_move_w(Fld(1, obj::x), Dn(2));                       // 023E92 move.w 6(a1),d2
  op_add_w(Dn(0), Dn(2));                                 // 023E96 add.w d0,d2
  op_move_w(Dn(2), Fld(2, obj::x));                       // 023E98 move.w d2,6(a2)
  op_move_w(Fld(1, obj::y), Dn(2));                       // 023E9C move.w 10(a1),d2
  op_add_w(Dn(1), Dn(2));                                 // 023EA0 add.w d1,d2
  op_move_w(Dn(2), Fld(2, obj::y));                       // 023EA2 move.w d2,10(a2)
  TR_RTS();                                               // 023EA6 rts
}
