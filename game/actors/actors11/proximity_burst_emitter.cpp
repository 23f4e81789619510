// The proximity burst emitter: waits for the player to come within a box
// around it, then eight frames later releases five hidden type-227 objects
// at its position with countdowns 24 to 40; shot down, it scores and shows
// 32 frames of explosions before its slot is freed.
#include "actors11_common.h"

namespace {

constexpr uint16_t BURST_OBJECT_TYPE = 227;
constexpr uint32_t EMITTER_SETUP = 0x03D2E2;
constexpr uint32_t EMITTER_WATCH = 0x03D318;
constexpr uint32_t EMITTER_COUNTDOWN = 0x03D354;
constexpr uint32_t EMITTER_IDLE = 0x03D3B2;
constexpr uint32_t EMITTER_DESTROYED = 0x03D3E4;

}  // namespace

VXM_ROUTINE(0x03D2C2, actor_proximity_burst_emitter) {
  op_tst_w(Fld(1, obj::hp));                                      // 03D2C2 tst.w 64(a1)
  if (br(CC_MI)) goto destruction;                                // 03D2C6 bmi.w $03D3B4
  {
    op_move_w(Fld(1, obj::state), Dn(0));                         // 03D2CA move.w 2(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03D2CE add.w d0,d0
    const uint32_t state = table_jump(rom::EMITTER_STATE_TABLE,    // 03D2D0 move.w $03D2D8(pc,d0.w),d0
                                      {EMITTER_SETUP, EMITTER_WATCH, EMITTER_COUNTDOWN,  // 03D2D4 jmp $03D2D8(pc,d0.w)
                                       EMITTER_IDLE, EMITTER_DESTROYED});
    if (state == 0) return;
    if (state == EMITTER_WATCH) goto watch;
    if (state == EMITTER_COUNTDOWN) goto countdown;
    if (state == EMITTER_IDLE) TR_RTS();                          // 03D3B2 rts
    if (state == EMITTER_DESTROYED) goto destroyed;
  }

  op_clr_w(Fld(1, obj::facing));                                  // 03D2E2 clr.w 26(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03D2E6 clr.b 28(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03D2EA move.b #$FF,24(a1)
  op_clr_l(Fld(1, obj::anim_timer));                              // 03D2F0 clr.l 30(a1)
  op_move_l(Imm(rom::EMITTER_ANIM), Fld(1, obj::anim_script));    // 03D2F4 move.l #$03D48A,34(a1)
  op_move_w(Imm(0x0053), Fld(1, obj::events));                    // 03D2FC move.w #$0053,38(a1)
  op_move_l(Imm(0x0010000B), Fld(1, obj::box_w));                 // 03D302 move.l #$0010000B,54(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                // 03D30A move.w #12,68(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03D310 clr.l 62(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03D314 addq.w #1,2(a1)

watch:
  // The player within -96..+95 px across and -80..+79 px down, one unsigned
  // compare each.
  op_move_w(Fld(1, obj::x), Dn(0));                               // 03D318 move.w 6(a1),d0
  op_sub_w(AbsW(ram::player_x), Dn(0));                           // 03D31C sub.w ($C006).w,d0
  op_addi_w(96, Dn(0));                                           // 03D320 addi.w #96,d0
  op_cmpi_w(192, Dn(0));                                          // 03D324 cmpi.w #192,d0
  if (br(CC_CC)) TR_RTS();                                        // 03D328 bcc.s $03D352 / 03D352 rts
  op_move_w(Fld(1, obj::y), Dn(0));                               // 03D32A move.w 10(a1),d0
  op_sub_w(AbsW(ram::player_y), Dn(0));                           // 03D32E sub.w ($C00A).w,d0
  op_addi_w(80, Dn(0));                                           // 03D332 addi.w #80,d0
  op_cmpi_w(160, Dn(0));                                          // 03D336 cmpi.w #160,d0
  if (br(CC_CC)) TR_RTS();                                        // 03D33A bcc.s $03D352 / 03D352 rts
  op_move_w(Imm(7), Fld(1, obj::timer));                          // 03D33C move.w #7,80(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03D342 clr.w 30(a1)
  op_move_l(Imm(rom::EMITTER_ANIM_ALERT), Fld(1, obj::anim_script));  // 03D346 move.l #$03D49C,34(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03D34E addq.w #1,2(a1)
  TR_RTS();                                                       // 03D352 rts

countdown:
  op_subq_w(1, Fld(1, obj::timer));                               // 03D354 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03D358 bpl.s $03D3B0 / 03D3B0 rts
  // The search ends at the object table's end, so the x travels in D2: a
  // full table stops the burst instead of searching on through work RAM.
  op_movea_l(Imm(0xFFFFD100), 2);                                 // 03D35A movea.l #$FFFFD100,a2
  op_moveq(4, 7);                                                 // 03D360 moveq #4,d7
  op_moveq(24, 4);                                                // 03D362 moveq #24,d4
  op_move_l(Fld(1, obj::x), Dn(2));                               // 03D364 move.l 6(a1),d2
  op_subi_l(0x00080000, Dn(2));                                   // 03D368 subi.l #$80000,d2
  op_move_l(Fld(1, obj::y), Dn(1));                               // 03D36E move.l 10(a1),d1
  op_move_l(Imm(0xFFFFE000), Dn(0));                              // 03D372 move.l #$FFFFE000,d0
  do {
    TR_JSR_L(0x03D378, at::obj_find_free_slot_in_range);         // 03D378 jsr obj_find_free_slot_in_range
    if (br(CC_CS)) break;                                         // 03D37E bcs.s $03D3AC
    op_move_w(Imm(BURST_OBJECT_TYPE), Ind(2));                    // 03D380 move.w #227,(a2)
    op_clr_l(Fld(2, obj::state));                                 // 03D384 clr.l 2(a2)
    op_move_l(Dn(2), Fld(2, obj::x));                             // 03D388 move.l d2,6(a2)
    op_move_l(Dn(1), Fld(2, obj::y));                             // 03D38C move.l d1,10(a2)
    op_clr_l(Fld(2, obj::x_vel));                                 // 03D390 clr.l 14(a2)
    op_clr_l(Fld(2, obj::y_vel));                                 // 03D394 clr.l 18(a2)
    op_move_b(Imm(1), Fld(2, obj::hidden));                       // 03D398 move.b #1,28(a2)
    op_move_w(Dn(4), Fld(2, obj::timer));                         // 03D39E move.w d4,80(a2)
    op_addq_w(4, Dn(4));                                          // 03D3A2 addq.w #4,d4
    op_andi_w(63, Dn(4));                                         // 03D3A4 andi.w #63,d4
  } while (op_dbf(7));                                            // 03D3A8 dbf d7,$03D378
  op_addq_w(1, Fld(1, obj::state));                               // 03D3AC addq.w #1,2(a1)
  TR_RTS();                                                       // 03D3B0 rts

destruction:
  op_move_w(Imm(4), Fld(1, obj::state));                          // 03D3B4 move.w #4,2(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                            // 03D3BA bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                            // 03D3C0 bclr #6,39(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03D3C6 move.l #$7FFF7FFF,62(a1)
  op_move_w(Imm(31), Fld(1, obj::timer));                         // 03D3CE move.w #31,80(a1)
  op_move_w(Imm(0x0022), Dn(7));                                  // 03D3D4 move.w #$0022,d7
  TR_JSR_L(0x03D3D8, at::snd_request);                            // 03D3D8 jsr snd_request
  TR_JSR_L(0x03D3DE, at::hud_award_points_for_object);            // 03D3DE jsr hud_award_points_for_object

destroyed:
  // An explosion every fourth frame; the blast animation from the middle on.
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 03D3E4 move.w 80(a1),d0
  op_andi_w(3, Dn(0));                                            // 03D3E8 andi.w #3,d0
  if (!br(CC_NE)) {                                               // 03D3EC bne.s $03D42C
    TR_JSR_L(0x03D3EE, at::obj_find_free_effect_slot);            // 03D3EE jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                             // 03D3F4 bcs.s $03D42C
      op_move_w(Imm(7), Dn(6));                                   // 03D3F6 move.w #7,d6
      op_move_w(Imm(31), Dn(7));                                  // 03D3FA move.w #31,d7
      TR_JSR_L(0x03D3FE, at::obj_random_point_near_actor);        // 03D3FE jsr obj_random_point_near_actor
      op_lea(AbsL(rom::PUFF_EFFECT_RECORD), 3);                   // 03D404 lea $035E10,a3
      op_move_l(Imm(0xFFFFE000), Dn(2));                          // 03D40A move.l #-$2000,d2
      op_moveq(0, 3);                                             // 03D410 moveq #0,d3
      TR_JSR_L(0x03D412, at::obj_spawn_effect_from_record);       // 03D412 jsr obj_spawn_effect_from_record
      op_cmpi_w(16, Fld(1, obj::timer));                          // 03D418 cmpi.w #16,80(a1)
      if (!br(CC_NE)) {                                           // 03D41E bne.s $03D42C
        op_clr_w(Fld(1, obj::anim_timer));                        // 03D420 clr.w 30(a1)
        op_move_l(Imm(rom::EMITTER_ANIM_BLAST), Fld(1, obj::anim_script));  // 03D424 move.l #$035DBC,34(a1)
      }
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03D42C subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03D430 bmi.s $03D434 / 03D432 rts
  TR_JMP_L(at::obj_delete);                                       // 03D434 jmp obj_delete
}
