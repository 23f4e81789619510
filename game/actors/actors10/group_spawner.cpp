// The scripted group spawner: an invisible object that plays a byte script of
// groups, each group a row of type-142 objects at fixed world positions with
// one sound, and frees itself some time after the script's end mark. Beside
// it the handler that ignores every hit and frees its object once it is high
// enough.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t GROUP_TYPE = 142;
constexpr uint32_t GROUP_Y = 0x01300000;    // 304.0
constexpr uint32_t GROUP_BOX = 0x00100030;  // half-width 16, half-height 48
constexpr uint32_t GROUP_CONTACT_DAMAGE = 12;
constexpr uint32_t GROUP_FLAGS = 0x00D1;    // move, hurts, attackable, bit 7
constexpr uint32_t CLOSING_FRAMES = 60;
constexpr uint32_t GROUP_SOUND = 0x022F;
constexpr int MAX_GROUP_ENTRIES = 4096;

// One group: every entry takes the first free general slot (none: the entry
// is dropped, the script still moves past it), then the byte after the
// terminator is the delay to the next group or the end mark.
void play_group() {
  op_move_w(Imm(GROUP_SOUND), Dn(7));                                      // 034F88 move.w #$022F,d7
  TR_JSR_L(0x034F8C, at::snd_request);                                     // 034F8C jsr snd_request
  op_movea_l(Fld(1, spawner::script_pos), 3);                              // 034F92 movea.l 82(a1),a3
  // A group without its terminator would read on through the image: the
  // read stops far above any real group and the frame ends there.
  for (int entries = 0;; ++entries) {
    if (entries == MAX_GROUP_ENTRIES) TR_RTS();
    op_move_b(PostInc(3), Dn(6));                                          // 034F96 move.b (a3)+,d6
    if (br(CC_MI)) break;                                                  // 034F98 bmi.s $034FFE
    op_move_b(PostInc(3), Dn(7));                                          // 034F9A move.b (a3)+,d7
    TR_JSR_L(0x034F9C, at::obj_find_free_general_slot);                    // 034F9C jsr obj_find_free_general_slot
    if (br(CC_CS)) continue;                                               // 034FA2 bcs.s $034F96
    op_ext_w(6);                                                           // 034FA4 ext.w d6
    op_mulu(Imm(14), 6);                                                   // 034FA6 mulu.w #14,d6
    op_lea(PcRel(rom::GROUP_SPAWN_RECORDS), 4);                            // 034FAA lea $035026(pc),a4
    op_adda_w(Dn(6), 4);                                                   // 034FAE adda.w d6,a4
    op_move_w(Imm(GROUP_TYPE), Ind(2));                                    // 034FB0 move.w #$008E,(a2)
    op_clr_l(Fld(2, obj::state));                                          // 034FB4 clr.l 2(a2)
    op_ext_w(7);                                                           // 034FB8 ext.w d7
    op_lsl_w(4, 7);                                                        // 034FBA lsl.w #4,d7
    op_swap(7);                                                            // 034FBC swap d7
    op_clr_w(Dn(7));                                                       // 034FBE clr.w d7
    op_move_l(Dn(7), Fld(2, obj::x));                                      // 034FC0 move.l d7,6(a2)
    op_move_l(Imm(GROUP_Y), Fld(2, obj::y));                               // 034FC4 move.l #$01300000,10(a2)
    op_move_l(PostInc(4), Fld(2, obj::x_vel));                             // 034FCC move.l (a4)+,14(a2)
    op_move_l(PostInc(4), Fld(2, obj::y_vel));                             // 034FD0 move.l (a4)+,18(a2)
    op_move_w(PostInc(4), Fld(2, obj::facing));                            // 034FD4 move.w (a4)+,26(a2)
    op_move_l(PostInc(4), Fld(2, obj::anim_script));                       // 034FD8 move.l (a4)+,34(a2)
    op_scc(CC_T, Fld(2, obj::priority));                                   // 034FDC st 24(a2)
    op_clr_b(Fld(2, obj::hidden));                                         // 034FE0 clr.b 28(a2)
    op_clr_l(Fld(2, obj::anim_timer));                                     // 034FE4 clr.l 30(a2)
    op_move_l(Imm(GROUP_BOX), Fld(2, obj::box_w));                         // 034FE8 move.l #$00100030,54(a2)
    op_move_w(Imm(GROUP_CONTACT_DAMAGE), Fld(2, obj::contact_damage));     // 034FF0 move.w #12,68(a2)
    op_move_w(Imm(GROUP_FLAGS), Fld(2, obj::events));                      // 034FF6 move.w #$00D1,38(a2)
    bra();                                                                 // 034FFC bra.s $034F96
  }
  op_move_b(PostInc(3), Dn(0));                                            // 034FFE move.b (a3)+,d0
  op_ext_w(0);                                                             // 035000 ext.w d0
  if (!br(CC_MI)) {                                                        // 035002 bmi.s $03500E
    op_move_w(Dn(0), Fld(1, obj::timer));                                  // 035004 move.w d0,80(a1)
    op_move_l(An(3), Fld(1, spawner::script_pos));                         // 035008 move.l a3,82(a1)
    TR_RTS();                                                              // 03500C rts
  }
  op_move_w(Imm(CLOSING_FRAMES), Fld(1, obj::timer));                      // 03500E move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035014 addq.w #1,2(a1)
  TR_RTS();                                                                // 035018 rts
}

}  // namespace

VXM_ROUTINE(0x034F4A, actor_group_spawner) {
  op_cmpi_w(1, Fld(1, obj::state));                                        // 034F4A cmpi.w #1,2(a1)
  if (br(CC_EQ)) {                                                         // 034F50 beq.s $034F82
    // Playing (after the script table's long): the next group when the
    // delay has run out.
    op_subq_w(1, Fld(1, obj::timer));                                      // 034F82 subq.w #1,80(a1)
    if (br(CC_PL)) TR_RTS();                                               // 034F86 bpl.s $03500C
    return play_group();
  }
  if (br(CC_GT)) {                                                         // 034F52 bgt.w $03501A
    // Closing: the slot is freed when the last countdown runs out.
    op_subq_w(1, Fld(1, obj::timer));                                      // 03501A subq.w #1,80(a1)
    if (br(CC_PL)) TR_RTS();                                               // 03501E bpl.s $035018
    TR_JMP_L(at::obj_delete);                                              // 035020 jmp obj_delete
  }
  // Set-up: the script of the substate's number; its first byte is the delay.
  op_clr_w(Fld(1, obj::events));                                           // 034F56 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 034F5A move.b #1,28(a1)
  op_move_w(Fld(1, obj::substate), Dn(0));                                 // 034F60 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 034F64 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                                  // 034F66 add.w d0,d0
  op_movea_l(PcTable(rom::GROUP_SCRIPT_TABLE, 0), 3);                      // 034F68 movea.l $034F7E(pc,d0.w),a3
  op_move_b(PostInc(3), Dn(0));                                            // 034F6C move.b (a3)+,d0
  op_ext_w(0);                                                             // 034F6E ext.w d0
  op_move_w(Dn(0), Fld(1, obj::timer));                                    // 034F70 move.w d0,80(a1)
  op_move_l(An(3), Fld(1, spawner::script_pos));                           // 034F74 move.l a3,82(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 034F78 addq.w #1,2(a1)
  TR_RTS();                                                                // 034F7C rts
}

// Hits are dropped before the manager applies them; above y 8 the object is
// gone.
VXM_ROUTINE(0x035096, actor_delete_above_y8) {
  op_clr_w(Fld(1, obj::damage));                                           // 035096 clr.w 62(a1)
  op_cmpi_w(8, Fld(1, obj::y));                                            // 03509A cmpi.w #8,10(a1)
  if (!br(CC_GE)) TR_JMP_L(at::obj_delete);                                // 0350A0 bge.s $0350A8 / 0350A2 jmp obj_delete
  TR_RTS();                                                                // 0350A8 rts
}
