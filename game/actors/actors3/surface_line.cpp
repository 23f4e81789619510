// The surface line of the water stage and the spawner that fills the water
// below it. The line is an invisible object whose y pixel is published in
// surface_level every frame: it bobs about y 128, locks the arena when the
// camera reaches it, hands the camera over to the scripted descent and then
// rides 64 pixels below the top of the screen. The spawner releases type-361
// objects beyond the screen's right edge until the camera reaches its lock
// point, where it tells them to flee and frees itself.
#include "game/common/game_common.h"

namespace {

constexpr int16_t ARENA_CAMERA_X = 0x0EBE;     // 3774
constexpr uint16_t ARENA_LEFT = 0x0EBF;        // 3775
constexpr uint16_t ARENA_WIDTH = 320;
constexpr uint16_t ARENA_BOTTOM = 0x02CF;      // 719
constexpr uint16_t ARENA_PLAYER_Y_MAX = 0x03DF;  // 991
constexpr int16_t DESCENT_CAMERA_Y = 0x01FF;   // 511
constexpr uint16_t CAMERA_BEHAVIOUR_PAN = 3;
constexpr uint32_t PAN_SPEED = 0x00010000;     // 1.0
constexpr uint32_t PAN_TARGET_Y = 0x02CF0000;  // 719.0
constexpr uint32_t LINE_BELOW_CAMERA_START = 0x00180000;  // 24.0
constexpr uint16_t PAN_DONE = 2;
constexpr uint16_t DESCENT_FOLLOWER_TYPE = 0x011D;  // 285
constexpr int16_t PLAYER_BELOW_CAMERA_MAX = 240;

constexpr uint32_t REST_Y = 0x00800000;        // 128.0
constexpr uint32_t START_Y = 0x007FFFF0;       // just above the rest line
constexpr uint32_t BOB_SPEED = 0x00014000;     // 1.25, also the speed limit
constexpr int16_t SINK_DEPTH = 64;
constexpr uint32_t SINK_DEPTH_FX = 0x00400000;
constexpr uint32_t SINK_ACCEL = 0x00002000;    // 0.125
constexpr uint32_t SINK_SPEED = 0x00020000;    // 2.0

constexpr uint32_t LAST_SLOT = slot::address(slot::LAST);
constexpr uint32_t SLOT4 = slot::address(4);

constexpr int16_t SPAWNER_LOCK_X = 0x0740;     // 1856
constexpr uint32_t FLEE_FIRST = 0xFF000000u | slot::address(4);
constexpr uint32_t FLEE_END = 0xFF000000u | slot::address(10);  // six slots
constexpr uint16_t RELEASED_TYPE = 0x0169;     // 361
constexpr int16_t DEPTH_BOUND_DX = 224;
constexpr uint32_t OBJECT_TABLE_END = 0xFF000000u | slot::TABLE_END;

}  // namespace

VXM_ROUTINE(0x0208D0, actor_surface_line) {
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 0208D0 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 0208D4 add.w d0,d0
  op_move_w(PcTable(rom::SURFACE_LINE_STATE_TABLE, 0), Dn(0));         // 0208D6 move.w $0208EC(pc,d0.w),d0
  const uint32_t routine = rom::SURFACE_LINE_STATE_TABLE + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x0208DA, routine, 0x0208DE, tr_cyc_jsr(EA_PCD8X));  // 0208DA jsr $0208EC(pc,d0.w)
  op_move_l(AbsW(ram::player_x), Fld(1, obj::x));                       // 0208DE move.l ($FFC006).w,6(a1)
  op_move_w(Fld(1, obj::y), AbsW(ram::surface_level));                  // 0208E4 move.w 10(a1),($FFB3BE).w
  TR_RTS();                                                             // 0208EA rts
}

VXM_ROUTINE(0x0208F6, actor_surface_line_init) {
  op_move_w(Imm(1), Fld(1, obj::events));                               // 0208F6 move.w #1,38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::hidden));                            // 0208FC move.b #$FF,28(a1)
  op_move_l(Imm(START_Y), Fld(1, obj::y));                              // 020902 move.l #$007FFFF0,10(a1)
  op_move_l(Imm(BOB_SPEED), Fld(1, obj::y_vel));                        // 02090A move.l #$00014000,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 020912 addq.w #1,2(a1)
  TR_TAIL(at::actor_surface_line_bob, 0);                               // runs on into $020916
}

VXM_ROUTINE(0x020916, actor_surface_line_bob) {
  op_cmpi_w(ARENA_CAMERA_X, AbsW(ram::camera_x));                       // 020916 cmpi.w #$0EBE,($FFB1D2).w
  if (!br(CC_GE)) {                                                     // 02091C bge.s $020924
    TR_BSR_W(0x02091E, at::actor_surface_line_spring);                  // 02091E bsr.w actor_surface_line_spring
    TR_RTS();                                                           // 020922 rts
  }
  op_moveq(1, 0);                                                       // 020924 moveq #1,d0
  TR_JSR_L(0x020926, at::obj_spawn_type99);                             // 020926 jsr obj_spawn_type99
  op_move_w(Imm(ARENA_LEFT), AbsW(ram::camera_limits));                 // 02092C move.w #$0EBF,($FFB39C).w
  op_move_w(Imm(ARENA_BOTTOM), AbsW(ram::camera_limits + 6));           // 020932 move.w #$02CF,($FFB3A2).w
  op_move_w(Imm(ARENA_LEFT), AbsW(ram::player_limits));                 // 020938 move.w #$0EBF,($FFC06E).w
  op_move_w(Imm(ARENA_LEFT), AbsW(ram::player_limits + 2));             // 02093E move.w #$0EBF,($FFC070).w
  op_addi_w(ARENA_WIDTH, AbsW(ram::player_limits + 2));                 // 020944 addi.w #320,($FFC070).w
  op_move_w(Imm(ARENA_PLAYER_Y_MAX), AbsW(ram::player_limits + 6));     // 02094A move.w #$03DF,($FFC074).w
  op_addq_w(1, Fld(1, obj::state));                                     // 020950 addq.w #1,2(a1)
  TR_TAIL(at::actor_surface_line_await_descent, 0);                     // runs on into $020954
}

VXM_ROUTINE(0x020954, actor_surface_line_await_descent) {
  op_cmpi_w(DESCENT_CAMERA_Y, AbsW(ram::camera_y));                     // 020954 cmpi.w #$01FF,($FFB1D6).w
  if (!br(CC_GE)) {                                                     // 02095A bge.s $020962
    TR_BSR_W(0x02095C, at::actor_surface_line_spring);                  // 02095C bsr.w actor_surface_line_spring
    TR_RTS();                                                           // 020960 rts
  }
  op_lea(AbsW(LAST_SLOT), 2);                                           // 020962 lea ($FFDF80).w,a2
  TR_JSR_L(0x020966, at::obj_clear_slot_a2);                            // 020966 jsr obj_clear_slot_a2
  op_move_w(Imm(CAMERA_BEHAVIOUR_PAN), AbsW(ram::camera_mode));         // 02096C move.w #3,($FFB366).w
  op_clr_w(AbsW(ram::pan_state_y));                                     // 020972 clr.w ($FFB3C8).w
  op_move_l(Imm(PAN_SPEED), AbsW(ram::pan_speed_y));                    // 020976 move.l #$00010000,($FFB3CE).w
  op_move_l(Imm(PAN_TARGET_Y), AbsW(ram::pan_target_y));                // 02097E move.l #$02CF0000,($FFB3D6).w
  op_clr_l(AbsW(ram::camera_x_step));                                   // 020986 clr.l ($FFB1DA).w
  op_move_l(AbsW(ram::camera_y), Dn(0));                                // 02098A move.l ($FFB1D6).w,d0
  op_addi_l(LINE_BELOW_CAMERA_START, Dn(0));                            // 02098E addi.l #$00180000,d0
  op_move_l(Dn(0), Fld(1, obj::y));                                     // 020994 move.l d0,10(a1)
  op_move_w(Imm(PAN_DONE), AbsW(ram::pan_state_x));                     // 020998 move.w #2,($FFB3C6).w
  op_addq_w(1, Fld(1, obj::state));                                     // 02099E addq.w #1,2(a1)
  TR_TAIL(at::actor_surface_line_follow, 0);                            // runs on into $0209A2
}

VXM_ROUTINE(0x0209A2, actor_surface_line_follow) {
  op_clr_l(AbsW(ram::camera_x_step));                                   // 0209A2 clr.l ($FFB1DA).w
  op_cmpi_w(PAN_DONE, AbsW(ram::pan_state_y));                          // 0209A6 cmpi.w #2,($FFB3C8).w
  if (!br(CC_NE)) {                                                     // 0209AC bne.s $0209CA
    op_lea(AbsW(SLOT4), 2);                                             // 0209AE lea ($FFC200).w,a2
    TR_JSR_L(0x0209B2, at::obj_clear_slot_a2);                          // 0209B2 jsr obj_clear_slot_a2
    op_move_w(Imm(DESCENT_FOLLOWER_TYPE), AbsW(SLOT4));                 // 0209B8 move.w #$011D,($FFC200).w
    op_move_w(Imm(ARENA_BOTTOM), AbsW(ram::camera_limits + 4));         // 0209BE move.w #$02CF,($FFB3A0).w
    op_addq_w(1, Fld(1, obj::state));                                   // 0209C4 addq.w #1,2(a1)
    TR_BRA(at::actor_surface_line_hold);                                // 0209C8 bra.s actor_surface_line_hold
  }
  TR_BSR_W(0x0209CA, at::actor_surface_line_sink);                      // 0209CA bsr.w actor_surface_line_sink
  op_move_w(AbsW(ram::camera_y), Dn(0));                                // 0209CE move.w ($FFB1D6).w,d0
  op_addi_w(PLAYER_BELOW_CAMERA_MAX, Dn(0));                            // 0209D2 addi.w #240,d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                                 // 0209D6 cmp.w ($FFC00A).w,d0
  if (br(CC_GT)) TR_RTS();                                              // 0209DA bgt.s $0209E4
  op_move_w(Dn(0), AbsW(ram::player_y));                                // 0209DC move.w d0,($FFC00A).w
  op_clr_w(AbsW(ram::player_y_vel));                                    // 0209E0 clr.w ($FFC012).w
  TR_RTS();                                                             // 0209E4 rts
}

VXM_ROUTINE(0x0209E6, actor_surface_line_hold) {
  TR_BSR_W(0x0209E6, at::actor_surface_line_sink);                      // 0209E6 bsr.w actor_surface_line_sink
  TR_RTS();                                                             // 0209EA rts
}

VXM_ROUTINE(0x0209EC, actor_surface_line_spring) {
  op_move_l(Imm(REST_Y), Dn(0));                                        // 0209EC move.l #$00800000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                      // 0209F2 sub.l 10(a1),d0
  op_asr_l(8, 0);                                                       // 0209F6 asr.l #8,d0
  op_asr_l(3, 0);                                                       // 0209F8 asr.l #3,d0
  op_add_l(Dn(0), Fld(1, obj::y_vel));                                  // 0209FA add.l d0,18(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                 // 0209FE move.l 18(a1),d0
  op_move_l(Imm(BOB_SPEED), Dn(1));                                     // 020A02 move.l #$00014000,d1
  TR_JSR_L(0x020A08, at::actor_clamp_signed_entry);                     // 020A08 jsr actor_clamp_signed_entry
  op_move_l(Dn(0), Fld(1, obj::y_vel));                                 // 020A0E move.l d0,18(a1)
  TR_RTS();                                                             // 020A12 rts
}

VXM_ROUTINE(0x020A14, actor_surface_line_sink) {
  op_move_w(AbsW(ram::camera_y), Dn(0));                                // 020A14 move.w ($FFB1D6).w,d0
  op_addi_w(SINK_DEPTH, Dn(0));                                         // 020A18 addi.w #64,d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                                      // 020A1C cmp.w 10(a1),d0
  if (!br(CC_GT)) {                                                     // 020A20 bgt.w $020A38
    op_move_l(AbsW(ram::camera_y), Dn(0));                              // 020A24 move.l ($FFB1D6).w,d0
    op_addi_l(SINK_DEPTH_FX, Dn(0));                                    // 020A28 addi.l #$00400000,d0
    op_move_l(Dn(0), Fld(1, obj::y));                                   // 020A2E move.l d0,10(a1)
    op_clr_l(Fld(1, obj::y_vel));                                       // 020A32 clr.l 18(a1)
    TR_RTS();                                                           // 020A36 rts
  }
  op_addi_l(SINK_ACCEL, Fld(1, obj::y_vel));                            // 020A38 addi.l #$00002000,18(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                 // 020A40 move.l 18(a1),d0
  op_move_l(Imm(SINK_SPEED), Dn(1));                                    // 020A44 move.l #$00020000,d1
  TR_JSR_L(0x020A4A, at::actor_clamp_signed_entry);                     // 020A4A jsr actor_clamp_signed_entry
  op_move_l(Dn(0), Fld(1, obj::y_vel));                                 // 020A50 move.l d0,18(a1)
  TR_RTS();                                                             // 020A54 rts
}

VXM_ROUTINE(0x020E0E, actor_type361_spawner) {
  op_tst_w(Fld(1, obj::state));                                         // 020E0E tst.w 2(a1)
  if (!br(CC_NE)) op_addq_w(1, Fld(1, obj::state));                     // 020E12 bne.s $020E18 / 020E14 addq.w #1,2(a1)
  op_cmpi_w(SPAWNER_LOCK_X, AbsW(ram::camera_x));                       // 020E18 cmpi.w #$0740,($FFB1D2).w
  if (!br(CC_GE)) {                                                     // 020E1E bge.w $020EAC
    op_subq_w(1, Fld(1, obj::timer));                                   // 020E22 subq.w #1,80(a1)
    if (br(CC_PL)) TR_RTS();                                            // 020E26 bpl.s $020E52
    op_move_w(AbsW(ram::random_value), Dn(0));                          // 020E28 move.w ($FFB05E).w,d0
    op_andi_w(63, Dn(0));                                               // 020E2C andi.w #63,d0
    op_addi_w(48, Dn(0));                                               // 020E30 addi.w #48,d0
    op_move_w(Dn(0), Fld(1, obj::timer));                               // 020E34 move.w d0,80(a1)
    op_lea(AbsW(FLEE_FIRST), 2);                                        // 020E38 lea ($FFC200).w,a2
    op_move_w(AbsW(ram::difficulty), Dn(0));                            // 020E3C move.w ($FFFB16).w,d0
    op_add_w(Dn(0), Dn(0));                                             // 020E40 add.w d0,d0
    op_move_w(PcTable(rom::TYPE361_COUNT_TABLE, 0), Dn(0));             // 020E42 move.w $020E54(pc,d0.w),d0
    for (;;) {
      op_tst_w(Ind(2));                                                 // 020E46 tst.w (a2)
      if (br(CC_EQ)) break;                                             // 020E48 beq.s $020E5C
      op_lea(Disp(2, 128), 2);                                          // 020E4A lea 128(a2),a2
      if (!op_dbf(0)) TR_RTS();                                         // 020E4E dbf d0,$020E46 / 020E52 rts
      if (tr_a(2) >= OBJECT_TABLE_END) TR_RTS();                        // never searched past the object table
    }
    TR_JSR_L(0x020E5C, at::obj_clear_slot_a2);                          // 020E5C jsr obj_clear_slot_a2
    op_move_w(Imm(RELEASED_TYPE), Ind(2));                              // 020E62 move.w #$0169,(a2)
    op_move_w(AbsW(ram::camera_x), Dn(1));                              // 020E66 move.w ($FFB1D2).w,d1
    op_addi_w(DEPTH_BOUND_DX, Dn(1));                                   // 020E6A addi.w #224,d1
    op_move_w(AbsW(ram::random_value), Dn(0));                          // 020E6E move.w ($FFB05E).w,d0
    op_andi_w(127, Dn(0));                                              // 020E72 andi.w #127,d0
    op_add_w(AbsW(ram::surface_level), Dn(0));                          // 020E76 add.w ($FFB3BE).w,d0
    op_cmp_w(Dn(1), Dn(0));                                             // 020E7A cmp.w d1,d0
    if (br(CC_GT)) {                                                    // 020E7C ble.s $020E92
      op_andi_w(63, Dn(0));                                             // 020E7E andi.w #63,d0
      op_add_w(AbsW(ram::surface_level), Dn(0));                        // 020E82 add.w ($FFB3BE).w,d0
      op_cmp_w(Dn(1), Dn(0));                                           // 020E86 cmp.w d1,d0
      if (br(CC_GT)) {                                                  // 020E88 ble.s $020E92
        op_andi_w(31, Dn(0));                                           // 020E8A andi.w #31,d0
        op_add_w(AbsW(ram::surface_level), Dn(0));                      // 020E8E add.w ($FFB3BE).w,d0
      }
    }
    op_move_w(Dn(0), Fld(2, obj::y));                                   // 020E92 move.w d0,10(a2)
    op_move_w(AbsW(ram::camera_x), Fld(2, obj::x));                     // 020E96 move.w ($FFB1D2).w,6(a2)
    op_subi_w(32, Fld(2, obj::x));                                      // 020E9C subi.w #32,6(a2)
    op_addi_w(384, Fld(2, obj::x));                                     // 020EA2 addi.w #384,6(a2)
    bra();                                                              // 020EA8 bra.w $020ED6
    TR_HOOK(0x020ED6);                                                  // the view's edge shift may move x
    TR_RTS();                                                           // 020ED6 rts
  }
  op_move_w(Imm(SPAWNER_LOCK_X), AbsW(ram::camera_limits));             // 020EAC move.w #$0740,($FFB39C).w
  op_move_w(Imm(SPAWNER_LOCK_X), AbsW(ram::player_limits));             // 020EB2 move.w #$0740,($FFC06E).w
  op_movea_l(Imm(FLEE_FIRST), 2);                                       // 020EB8 movea.l #$FFFFC200,a2
  do {
    op_move_w(Imm(1), Fld(2, swimmer::flee));                           // 020EBE move.w #1,82(a2)
    op_lea(Disp(2, 128), 2);                                            // 020EC4 lea 128(a2),a2
    op_cmpa_l(Imm(FLEE_END), 2);                                        // 020EC8 cmpa.l #$FFFFC500,a2
  } while (br(CC_CS));                                                  // 020ECE bcs.s $020EBE
  TR_JMP_L(at::obj_clear_slot_a1);                                      // 020ED0 jmp obj_clear_slot_a1
}
