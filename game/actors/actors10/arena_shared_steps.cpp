// The steps that the arena's two set pieces (the leaper and the orbiter)
// share: a sound while on screen, the leap toward the player, the palette
// script start, facing the player, the arena's x bounds and an effect beside
// the actor. Each works on the actor in A1 and leaves A1 unchanged.
#include "game/common/game_common.h"

namespace {
// The arena's x bounds: whole pixels for the compares, 16.16 for the writes.
constexpr uint16_t ARENA_LEFT = 1560;
constexpr uint16_t ARENA_RIGHT = 1831;
constexpr uint32_t ARENA_LEFT_X = 0x06180000;
constexpr uint32_t ARENA_RIGHT_X = 0x07270000;
// The effect stands this far (16.16) to the actor's facing side.
constexpr uint32_t EFFECT_SIDE_OFFSET = 0x100000;
// Effects go in the slots after the actor, up to the player-attack slot.
constexpr uint32_t EFFECT_SEARCH_END = 0xFF000000u | slot::address(slot::POOL_LAST + 1);
constexpr uint32_t LEAP_Y_VEL = 0xFFF80000;  // -8.0
constexpr uint32_t LEAP_X_SPEED = 0x90000;   // 9.0
constexpr uint16_t VISIBLE_SOUND = 0x044B;
}  // namespace

// A type-85 effect 16 px to the facing side, in the first free slot after the
// actor's own; carry set when none was free.
VXM_ROUTINE(0x03A088, actor_spawn_effect_beside) {
  op_lea(Disp(1, 128), 2);                                        // 03A088 lea 128(a1),a2
  op_move_l(Imm(EFFECT_SEARCH_END), Dn(0));                       // 03A08C move.l #$FFFFD000,d0
  TR_BSR_W(0x03A092, at::obj_find_free_slot_in_range);            // 03A092 bsr.w obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                                        // 03A096 bcs.s $03A0C0
  op_move_l(Fld(1, obj::x), Dn(0));                               // 03A098 move.l 6(a1),d0
  op_tst_b(Fld(1, obj::facing));                                  // 03A09C tst.b 26(a1)
  if (!br(CC_NE)) {                                               // 03A0A0 bne.s $03A0AA
    op_addi_l(EFFECT_SIDE_OFFSET, Dn(0));                         // 03A0A2 addi.l #$100000,d0
    bra();                                                        // 03A0A8 bra.s $03A0B0
  } else {
    op_subi_l(EFFECT_SIDE_OFFSET, Dn(0));                         // 03A0AA subi.l #$100000,d0
  }
  op_move_l(Fld(1, obj::y), Dn(1));                               // 03A0B0 move.l 10(a1),d1
  op_moveq(0, 2);                                                 // 03A0B4 moveq #0,d2
  op_moveq(0, 3);                                                 // 03A0B6 moveq #0,d3
  op_lea(PcRel(rom::ARENA_EFFECT_RECORD), 3);                     // 03A0B8 lea $03A0C2(pc),a3
  TR_BSR_W(0x03A0BC, at::obj_spawn_effect_from_record);           // 03A0BC bsr.w obj_spawn_effect_from_record
  TR_RTS();                                                       // 03A0C0 rts
}

// A hit actor (pending damage) jumps at a player in states 6-11: up at -8.0
// and toward the player at 9.0, moving x by that much at once.
VXM_ROUTINE(0x03A170, actor_leap_toward_player) {
  op_tst_w(Fld(1, obj::damage));                                  // 03A170 tst.w 62(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03A174 bmi.s $03A178 / 03A176 rts
  op_cmpi_w(5, AbsW(ram::player_state));                          // 03A178 cmpi.w #5,($C002).w
  if (br(CC_LE)) TR_RTS();                                        // 03A17E ble.s $03A1A8
  op_cmpi_w(12, AbsW(ram::player_state));                         // 03A180 cmpi.w #12,($C002).w
  if (br(CC_GE)) TR_RTS();                                        // 03A186 bge.s $03A1A8
  op_move_l(Imm(LEAP_Y_VEL), Fld(1, obj::y_vel));                 // 03A188 move.l #$FFF80000,18(a1)
  op_move_l(Imm(LEAP_X_SPEED), Dn(5));                            // 03A190 move.l #$90000,d5
  TR_JSR_L(0x03A196, at::obj_compare_x_with_player);              // 03A196 jsr obj_compare_x_with_player
  if (!br(CC_CS)) op_neg_l(Dn(5));                                // 03A19C bcs.s $03A1A0 / 03A19E neg.l d5
  op_move_l(Dn(5), Fld(1, obj::x_vel));                           // 03A1A0 move.l d5,14(a1)
  op_add_l(Dn(5), Fld(1, obj::x));                                // 03A1A4 add.l d5,6(a1)
  TR_RTS();                                                       // 03A1A8 rts
}

// Facing 1 when the actor is left of the player, else 0 (also in D0.b).
VXM_ROUTINE(0x03A1AA, actor_look_at_player) {
  TR_BSR_W(0x03A1AA, at::obj_compare_x_with_player);              // 03A1AA bsr.w obj_compare_x_with_player
  op_scc(CC_CS, Dn(0));                                           // 03A1AE scs d0
  op_andi_b(1, Dn(0));                                            // 03A1B0 andi.b #1,d0
  op_move_b(Dn(0), Fld(1, obj::facing));                          // 03A1B4 move.b d0,26(a1)
  TR_RTS();                                                       // 03A1B8 rts
}

// Past either arena bound in the direction of travel: back on the bound,
// bounced at half speed and facing inward. Standing counts as moving right.
VXM_ROUTINE(0x03A1BA, actor_rebound_in_x_range) {
  op_tst_w(Fld(1, obj::x_vel));                                   // 03A1BA tst.w 14(a1)
  if (!br(CC_PL)) {                                               // 03A1BE bpl.s $03A1E4
    op_cmpi_w(ARENA_LEFT, Fld(1, obj::x));                        // 03A1C0 cmpi.w #$0618,6(a1)
    if (br(CC_GE)) TR_RTS();                                      // 03A1C6 bge.s $03A1E2
    op_move_l(Fld(1, obj::x_vel), Dn(0));                         // 03A1C8 move.l 14(a1),d0
    op_asr_l(1, 0);                                               // 03A1CC asr.l #1,d0
    op_neg_l(Dn(0));                                              // 03A1CE neg.l d0
    op_move_l(Dn(0), Fld(1, obj::x_vel));                         // 03A1D0 move.l d0,14(a1)
    op_move_l(Imm(ARENA_LEFT_X), Fld(1, obj::x));                 // 03A1D4 move.l #$06180000,6(a1)
    op_move_b(Imm(1), Fld(1, obj::facing));                       // 03A1DC move.b #1,26(a1)
    TR_RTS();                                                     // 03A1E2 rts
  }
  op_cmpi_w(ARENA_RIGHT, Fld(1, obj::x));                         // 03A1E4 cmpi.w #$0727,6(a1)
  if (br(CC_LE)) TR_RTS();                                        // 03A1EA ble.s $03A204
  op_move_l(Fld(1, obj::x_vel), Dn(0));                           // 03A1EC move.l 14(a1),d0
  op_asr_l(1, 0);                                                 // 03A1F0 asr.l #1,d0
  op_neg_l(Dn(0));                                                // 03A1F2 neg.l d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 03A1F4 move.l d0,14(a1)
  op_move_l(Imm(ARENA_RIGHT_X), Fld(1, obj::x));                  // 03A1F8 move.l #$07270000,6(a1)
  op_clr_b(Fld(1, obj::facing));                                  // 03A200 clr.b 26(a1)
  TR_RTS();                                                       // 03A204 rts
}

// The same bounds as the rebound, but the actor stops on them.
VXM_ROUTINE(0x03A206, actor_stop_in_x_range) {
  op_tst_w(Fld(1, obj::x_vel));                                   // 03A206 tst.w 14(a1)
  if (!br(CC_PL)) {                                               // 03A20A bpl.s $03A228
    op_cmpi_w(ARENA_LEFT, Fld(1, obj::x));                        // 03A20C cmpi.w #$0618,6(a1)
    if (br(CC_GE)) TR_RTS();                                      // 03A212 bge.s $03A226
    op_move_l(Imm(ARENA_LEFT_X), Fld(1, obj::x));                 // 03A214 move.l #$06180000,6(a1)
    op_clr_l(Fld(1, obj::x_vel));                                 // 03A21C clr.l 14(a1)
    op_move_b(Imm(1), Fld(1, obj::facing));                       // 03A220 move.b #1,26(a1)
    TR_RTS();                                                     // 03A226 rts
  }
  op_cmpi_w(ARENA_RIGHT, Fld(1, obj::x));                         // 03A228 cmpi.w #$0727,6(a1)
  if (br(CC_LE)) TR_RTS();                                        // 03A22E ble.s $03A240
  op_move_l(Imm(ARENA_RIGHT_X), Fld(1, obj::x));                  // 03A230 move.l #$07270000,6(a1)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03A238 clr.l 14(a1)
  op_clr_b(Fld(1, obj::facing));                                  // 03A23C clr.b 26(a1)
  TR_RTS();                                                       // 03A240 rts
}

// Every 8th frame, sound $044B while the actor is on screen; left of or above
// the camera the unsigned difference is large, so it stays silent there too.
VXM_ROUTINE(0x03AE5E, actor_sound_while_visible) {
  op_move_w(AbsW(ram::frame_counter), Dn(7));                     // 03AE5E move.w ($B000).w,d7
  op_andi_w(7, Dn(7));                                            // 03AE62 andi.w #7,d7
  if (br(CC_NE)) TR_RTS();                                        // 03AE66 bne.s $03AE8E
  op_move_w(Fld(1, obj::x), Dn(0));                               // 03AE68 move.w 6(a1),d0
  op_sub_w(AbsW(ram::camera_x), Dn(0));                           // 03AE6C sub.w ($B1D2).w,d0
  op_cmpi_w(320, Dn(0));                                          // 03AE70 cmpi.w #320,d0
  if (br(CC_CC)) TR_RTS();                                        // 03AE74 bcc.s $03AE8E
  op_move_w(Fld(1, obj::y), Dn(0));                               // 03AE76 move.w 10(a1),d0
  op_sub_w(AbsW(ram::camera_y), Dn(0));                           // 03AE7A sub.w ($B1D6).w,d0
  op_cmpi_w(224, Dn(0));                                          // 03AE7E cmpi.w #224,d0
  if (br(CC_CC)) TR_RTS();                                        // 03AE82 bcc.s $03AE8E
  op_move_w(Imm(VISIBLE_SOUND), Dn(7));                           // 03AE84 move.w #$044B,d7
  TR_JMP_L(at::snd_request);                                      // 03AE88 jmp snd_request
                                                                  // 03AE8E rts
}

// Starts the arena's palette script in record 0 (when that record is idle)
// and notes the record in the actor whether or not it started.
VXM_ROUTINE(0x03AE90, actor_start_palette_script) {
  op_move_l(An(1), PreDec(7));                                    // 03AE90 move.l a1,-(a7)
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);                      // 03AE92 lea $013482,a1
  TR_JSR_L(0x03AE98, at::pal_start_script);                       // 03AE98 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                      // 03AE9E movea.l (a7)+,a1
  op_move_l(An(0), Fld(1, leaper::palette_script));               // 03AEA0 move.l a0,86(a1)
  TR_RTS();                                                       // 03AEA4 rts
}
