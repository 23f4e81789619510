// The hovering body goes down: it flies off the top, drops back through the
// middle of the screen shaking it and spraying debris, sheds its limbs at
// y 160, sinks, then flashes the background and bursts into five pieces.
// Also the rising piece, which trails debris while it speeds upward.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t LIMBS_LEAN = 1;
constexpr uint16_t LIMBS_SHED = 5;
constexpr uint32_t FLY_OFF_PULL = 0x3000;    // 0.1875 a frame upward
constexpr uint32_t DROP_TOP_X = 0x00A00000;  // 160.0
constexpr uint32_t DROP_TOP_Y = 0xFF600000;  // -160.0
constexpr uint32_t DROP_SPEED = 0x00010000;  // 1.0
constexpr uint32_t DROP_END_Y = 0x00A00000;  // 160.0
constexpr uint32_t SINK_SPEED = 0x1000;      // 1/16
constexpr uint16_t SINK_FRAMES = 256;        // 257 frames, down to -1
constexpr uint16_t SHAKE = 8;
constexpr uint16_t BURST_FLASH = 16;
constexpr uint32_t DEBRIS_RISE = 0xFFF80000;  // -8.0
constexpr uint16_t PIECE_TYPE = 0x0163;
constexpr uint16_t PIECE_FLAGS = 0x0001;      // move by velocity
constexpr uint16_t PIECES = 4;                // five, counted down to -1
constexpr uint32_t PIECES_FIRST = slot::address(6);  // $FFC300-$FFC500
constexpr uint32_t RISING_PULL = 0x4800;      // 0.28125 a frame upward

}  // namespace

VXM_ROUTINE(0x020248, actor_hover_body_fall_begin) {
  op_move_w(Imm(LIMBS_LEAN), Fld(1, hover::limb_state));              // 020248 move.w #1,82(a1)
  op_clr_w(Fld(1, obj::substate));                                    // 02024E clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                                   // 020252 addq.w #1,2(a1)
  TR_TAIL(at::actor_hover_body_fall, 0);                              // runs on into $020256
}

VXM_ROUTINE(0x020256, actor_hover_body_fall) {
  op_move_w(Fld(1, obj::substate), Dn(0));                            // 020256 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                             // 02025A add.w d0,d0
  op_move_w(PcTable(rom::HOVER_BODY_FALL_TABLE, 0), Dn(0));           // 02025C move.w $020264(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::HOVER_BODY_FALL_TABLE + tr_sx16(tr_d(0)),      // 020260 jmp $020264(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x02026C, actor_hover_body_fly_off_start) {
  op_clr_l(Fld(1, obj::x_vel));                                       // 02026C clr.l 14(a1)
  op_addq_w(1, Fld(1, obj::substate));                                // 020270 addq.w #1,4(a1)
  TR_TAIL(at::actor_hover_body_fly_off, 0);                           // runs on into $020274
}

VXM_ROUTINE(0x020274, actor_hover_body_fly_off) {
  op_subi_l(FLY_OFF_PULL, Fld(1, obj::y_vel));                        // 020274 subi.l #$00003000,18(a1)
  op_cmpi_l(DROP_TOP_Y, Fld(1, obj::y));                              // 02027C cmpi.l #$FF600000,10(a1)
  if (br(CC_GT)) TR_RTS();                                            // 020284 bgt.s $0202A6 / 0202A6 rts
  op_move_l(Imm(DROP_TOP_X), Fld(1, obj::x));                         // 020286 move.l #$00A00000,6(a1)
  op_move_l(Imm(DROP_TOP_Y), Fld(1, obj::y));                         // 02028E move.l #$FF600000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                       // 020296 clr.l 14(a1)
  op_move_l(Imm(DROP_SPEED), Fld(1, obj::y_vel));                     // 02029A move.l #$00010000,18(a1)
  op_addq_w(1, Fld(1, obj::substate));                                // 0202A2 addq.w #1,4(a1)
  TR_RTS();                                                           // 0202A6 rts
}

VXM_ROUTINE(0x0202A8, actor_hover_body_drop) {
  op_move_w(Imm(SHAKE), AbsW(ram::shake_a_amplitude));                // 0202A8 move.w #8,($FFB3A6).w
  TR_BSR_W(0x0202AE, at::actor_debris312_wide);                       // 0202AE bsr.w actor_debris312_wide
  TR_JSR_L(0x0202B2, at::obj_set_flash_phase);                        // 0202B2 jsr obj_set_flash_phase
  op_cmpi_l(DROP_END_Y, Fld(1, obj::y));                              // 0202B8 cmpi.l #$00A00000,10(a1)
  if (br(CC_LT)) TR_RTS();                                            // 0202C0 blt.s $0202DE / 0202DE rts
  op_clr_l(Fld(1, obj::x_vel));                                       // 0202C2 clr.l 14(a1)
  op_move_l(Imm(SINK_SPEED), Fld(1, obj::y_vel));                     // 0202C6 move.l #$00001000,18(a1)
  op_move_w(Imm(LIMBS_SHED), Fld(1, hover::limb_state));              // 0202CE move.w #5,82(a1)
  op_move_w(Imm(SINK_FRAMES), Fld(1, obj::timer));                    // 0202D4 move.w #256,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                // 0202DA addq.w #1,4(a1)
  TR_RTS();                                                           // 0202DE rts
}

VXM_ROUTINE(0x0202E0, actor_hover_body_burst) {
  TR_JSR_L(0x0202E0, at::obj_random_sound);                           // 0202E0 jsr obj_random_sound
  op_move_w(Imm(SHAKE), AbsW(ram::shake_a_amplitude));                // 0202E6 move.w #8,($FFB3A6).w
  TR_BSR_W(0x0202EC, at::actor_debris312_narrow);                     // 0202EC bsr.w actor_debris312_narrow
  TR_JSR_L(0x0202F0, at::obj_set_flash_phase);                        // 0202F0 jsr obj_set_flash_phase
  op_subq_w(1, Fld(1, obj::timer));                                   // 0202F6 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                           // 0202FA bmi.s $0202FE / 0202FC rts
  op_move_w(Imm(BURST_FLASH), AbsW(ram::flash_timer));                // 0202FE move.w #16,($FFB1B6).w
  TR_BSR_W(0x020304, at::actor_spawn_body_pieces);                    // 020304 bsr.w actor_spawn_body_pieces
  TR_JMP_L(at::obj_clear_slot_a1);                                    // 020308 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x020358, actor_debris312_wide) {
  op_move_w(Imm(0), Dn(0));                                           // 020358 move.w #0,d0
  op_moveq(0, 4);                                                     // 02035C moveq #0,d4
  op_move_l(Imm(DEBRIS_RISE), Dn(5));                                 // 02035E move.l #$FFF80000,d5
  op_move_w(Imm(0x00FF), Dn(6));                                      // 020364 move.w #$00FF,d6
  op_move_w(Imm(0x000F), Dn(7));                                      // 020368 move.w #$000F,d7
  TR_JSR_L(0x02036C, at::obj_spawn_debris312_at_origin);              // 02036C jsr obj_spawn_debris312_at_origin
  TR_RTS();                                                           // 020372 rts
}

VXM_ROUTINE(0x020374, actor_debris312_narrow) {
  op_clr_w(Dn(0));                                                    // 020374 clr.w d0
  op_moveq(0, 4);                                                     // 020376 moveq #0,d4
  op_move_l(Imm(DEBRIS_RISE), Dn(5));                                 // 020378 move.l #$FFF80000,d5
  op_move_w(Imm(0x007F), Dn(6));                                      // 02037E move.w #$007F,d6
  op_moveq(15, 7);                                                    // 020382 moveq #15,d7
  TR_JSR_L(0x020384, at::obj_spawn_debris312_at_origin);              // 020384 jsr obj_spawn_debris312_at_origin
  TR_RTS();                                                           // 02038A rts
}

VXM_ROUTINE(0x02038C, actor_debris312_trickle) {
  op_moveq(3, 0);                                                     // 02038C moveq #3,d0
  op_moveq(0, 4);                                                     // 02038E moveq #0,d4
  op_move_l(Imm(DEBRIS_RISE), Dn(5));                                 // 020390 move.l #$FFF80000,d5
  op_move_w(Imm(0x0001), Dn(6));                                      // 020396 move.w #$0001,d6
  op_moveq(15, 7);                                                    // 02039A moveq #15,d7
  TR_JSR_L(0x02039C, at::obj_spawn_debris312_at_origin);              // 02039C jsr obj_spawn_debris312_at_origin
  TR_RTS();                                                           // 0203A2 rts
}

VXM_ROUTINE(0x0203AE, actor_spawn_body_pieces) {
  op_lea(AbsW(PIECES_FIRST), 2);                                      // 0203AE lea ($FFC300).w,a2
  op_move_w(Imm(PIECES), Dn(0));                                      // 0203B2 move.w #4,d0
  do {
    TR_JSR_L(0x0203B6, at::obj_clear_slot_a2);                        // 0203B6 jsr obj_clear_slot_a2
    op_move_w(Imm(PIECE_TYPE), Fld(2, obj::type));                    // 0203BC move.w #$0163,0(a2)
    op_move_w(Imm(PIECE_FLAGS), Fld(2, obj::events));                 // 0203C2 move.w #$0001,38(a2)
    op_move_w(Dn(0), Dn(1));                                          // 0203C8 move.w d0,d1
    op_add_w(Dn(1), Dn(1));                                           // 0203CA add.w d1,d1
    op_move_w(PcTable(rom::BODY_PIECE_FRAMES, 1), Fld(2, obj::frame));  // 0203CC move.w $0203A4(pc,d1.w),22(a2)
    op_add_w(Dn(1), Dn(1));                                           // 0203D2 add.w d1,d1
    op_move_w(Fld(1, obj::x), Fld(2, obj::x));                        // 0203D4 move.w 6(a1),6(a2)
    op_move_w(PcTable(rom::BODY_PIECE_OFFSETS, 1), Dn(2));            // 0203DA move.w $020408(pc,d1.w),d2
    op_add_w(Dn(2), Fld(2, obj::x));                                  // 0203DE add.w d2,6(a2)
    op_move_w(Fld(1, obj::y), Fld(2, obj::y));                        // 0203E2 move.w 10(a1),10(a2)
    op_move_w(PcTable(rom::BODY_PIECE_OFFSETS + 2, 1), Dn(2));        // 0203E8 move.w $02040A(pc,d1.w),d2
    op_add_w(Dn(2), Fld(2, obj::y));                                  // 0203EC add.w d2,10(a2)
    op_add_w(Dn(1), Dn(1));                                           // 0203F0 add.w d1,d1
    op_move_l(PcTable(rom::BODY_PIECE_VELS, 1), Fld(2, obj::x_vel));  // 0203F2 move.l $02041C(pc,d1.w),14(a2)
    op_move_l(PcTable(rom::BODY_PIECE_VELS + 4, 1), Fld(2, obj::y_vel));  // 0203F8 move.l $020420(pc,d1.w),18(a2)
    op_lea(Disp(2, 128), 2);                                          // 0203FE lea 128(a2),a2
  } while (op_dbf(0));                                                // 020402 dbf d0,$0203B6
  TR_RTS();                                                           // 020406 rts
}

VXM_ROUTINE(0x020444, actor_rising_piece) {
  TR_JSR_L(0x020444, at::obj_random_sound_copy);                      // 020444 jsr obj_random_sound_copy
  TR_BSR_W(0x02044A, at::actor_debris312_trickle);                    // 02044A bsr.w actor_debris312_trickle
  op_subi_l(RISING_PULL, Fld(1, obj::y_vel));                         // 02044E subi.l #$00004800,18(a1)
  op_tst_w(Fld(1, obj::y));                                           // 020456 tst.w 10(a1)
  if (br(CC_PL)) TR_RTS();                                            // 02045A bpl.s $020462 / 020462 rts
  TR_JSR_L(0x02045C, at::obj_clear_slot_a1);                          // 02045C jsr obj_clear_slot_a1
  TR_RTS();                                                           // 020462 rts
}
