// The swimmer below the surface line: it cruises with a random top speed,
// patrols, darts at the player (leaping out when it starts close under the
// surface), flees once the spawner's lock point has been passed, and is
// pushed back under the surface line whenever it rises above it. Defeated,
// it is flung up and away from the player and falls trailing debris until
// the object manager culls it.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t FLAGS_SWIMMING = 0x0053;   // moved, culled, hurts, attackable
constexpr uint32_t BOX = 0x00100010;          // half-width 16, half-height 16
constexpr uint16_t CONTACT_DAMAGE = 4;
constexpr uint16_t DEFEAT_SOUND = 0x0022;
constexpr int FLAG_CULLED = 1;
constexpr int FLAG_HURTS = 4;
constexpr int FLAG_ATTACKABLE = 6;

constexpr uint16_t S_DART_RESULT = 3;
constexpr uint16_t S_PATROL_TO_DART = 5;
constexpr uint16_t S_PATROL_TO_WIDE = 7;
constexpr uint16_t S_LEAP = 9;
constexpr uint16_t S_FLEE_START = 10;
constexpr uint16_t S_NEW_HEADING = 1;
constexpr uint16_t S_DEFEAT = 12;

constexpr uint32_t FLEE_SPEED = 0x00080000;   // 8.0
constexpr uint32_t DART_SPEED = 0x00020000;   // 2.0
constexpr uint32_t LEAP_SPEED = 0xFFF90000;   // -7.0
constexpr uint32_t GRAVITY = 0x00004000;      // 0.25
constexpr uint32_t DRAG = 0x00000C00;
constexpr uint32_t PUSH_DOWN = 0x00040000;    // 4.0
constexpr uint32_t ACCEL_LEFT = 0xFFFFC000;   // -0.25
constexpr uint32_t ACCEL_RIGHT = 0x00004000;  // 0.25
constexpr uint32_t DEBRIS_RISE = 0xFFF80000;  // -8.0

}  // namespace

VXM_ROUTINE(0x020A56, actor_swimmer) {
  TR_JSR_L(0x020A56, at::util_next_random);                             // 020A56 jsr util_next_random
  op_tst_w(Fld(1, obj::hp));                                            // 020A5C tst.w 64(a1)
  if (br(CC_MI)) {                                                      // 020A60 bpl.s $020A8C
    TR_JSR_L(0x020A62, at::hud_award_points_for_object);                // 020A62 jsr hud_award_points_for_object
    op_clr_w(Fld(1, obj::hp));                                          // 020A68 clr.w 64(a1)
    op_clr_w(Fld(1, obj::damage));                                      // 020A6C clr.w 62(a1)
    op_bclr(Imm(FLAG_ATTACKABLE), Fld(1, obj::flags));                  // 020A70 bclr #6,39(a1)
    op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));                       // 020A76 bclr #4,39(a1)
    op_move_w(Imm(S_DEFEAT), Fld(1, obj::state));                       // 020A7C move.w #12,2(a1)
    op_move_w(Imm(DEFEAT_SOUND), Dn(7));                                // 020A82 move.w #$0022,d7
    TR_JSR_L(0x020A86, at::snd_request);                                // 020A86 jsr snd_request
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 020A8C move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 020A90 add.w d0,d0
  op_move_w(PcTable(rom::SWIMMER_STATE_TABLE, 0), Dn(0));               // 020A92 move.w $020A9A(pc,d0.w),d0
  const uint32_t block = rom::SWIMMER_STATE_TABLE + tr_sx16(tr_d(0));
  // The table's targets inside this handler are its own blocks; the others
  // are separate entries reached by address.
  switch (block) {                                                      // 020A96 jmp $020A9A(pc,d0.w)
    case 0x020AB6: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto set_up;
    case 0x020AD8: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto new_heading;
    case 0x020AFE: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto cruise;
    case 0x020B0C: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto decide;
    case 0x020B46: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto patrol;
    case 0x020BB2: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto flee_start;
    case 0x020BDA: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto flee;
    default: TR_JMP_COMPUTED(block, tr_cyc_jmp(EA_PCD8X));
  }
 set_up:
  op_move_w(Imm(FLAGS_SWIMMING), Fld(1, obj::events));              // 020AB6 move.w #$0053,38(a1)
  op_move_w(Imm(1), Fld(1, obj::hp));                               // 020ABC move.w #1,64(a1)
  op_move_l(Imm(BOX), Fld(1, obj::box_w));                          // 020AC2 move.l #$00100010,54(a1)
  op_move_w(Imm(CONTACT_DAMAGE), Fld(1, obj::contact_damage));      // 020ACA move.w #4,68(a1)
  op_clr_w(Fld(1, swimmer::flee));                                  // 020AD0 clr.w 82(a1)
  op_addq_w(1, Fld(1, obj::state));                                 // 020AD4 addq.w #1,2(a1)
 new_heading:
  op_move_w(AbsW(ram::random_value), Dn(0));                        // 020AD8 move.w ($FFB05E).w,d0
  op_andi_w(31, Dn(0));                                             // 020ADC andi.w #31,d0
  op_addi_w(32, Dn(0));                                             // 020AE0 addi.w #32,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                             // 020AE4 move.w d0,80(a1)
  TR_BSR_W(0x020AE8, at::actor_swimmer_pick_speed);                 // 020AE8 bsr.w actor_swimmer_pick_speed
  TR_JSR_L(0x020AEC, at::actor_swimmer_face_player);                // 020AEC jsr actor_swimmer_face_player
  TR_BSR_W(0x020AF2, at::actor_swimmer_reset_anim);                 // 020AF2 bsr.w actor_swimmer_reset_anim
  TR_BSR_W(0x020AF6, at::actor_swimmer_set_accel);                  // 020AF6 bsr.w actor_swimmer_set_accel
  op_addq_w(1, Fld(1, obj::state));                                 // 020AFA addq.w #1,2(a1)
 cruise:
  op_subq_w(1, Fld(1, obj::timer));                                 // 020AFE subq.w #1,80(a1)
  if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::state));                 // 020B02 bpl.s $020B08 / 020B04 addq.w #1,2(a1)
  TR_BRA(at::actor_swimmer_move);                                   // 020B08 bra.w actor_swimmer_move
 decide:
  op_tst_w(Fld(1, swimmer::flee));                                  // 020B0C tst.w 82(a1)
  if (!br(CC_EQ)) {                                                 // 020B10 beq.s $020B1C
    op_move_w(Imm(S_FLEE_START), Fld(1, obj::state));               // 020B12 move.w #10,2(a1)
    bra();                                                          // 020B18 bra.w $020BB2
    goto flee_start;
  }
  op_move_w(AbsW(ram::random_value), Dn(0));                        // 020B1C move.w ($FFB05E).w,d0
  op_andi_w(31, Dn(0));                                             // 020B20 andi.w #31,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                             // 020B24 move.w d0,80(a1)
  TR_BSR_W(0x020B28, at::actor_swimmer_pick_speed);                 // 020B28 bsr.w actor_swimmer_pick_speed
  op_move_w(AbsW(ram::random_value), Dn(0));                        // 020B2C move.w ($FFB05E).w,d0
  op_andi_w(7, Dn(0));                                              // 020B30 andi.w #7,d0
  if (!br(CC_NE)) {                                                 // 020B34 bne.s $020B3E
    op_not_b(Fld(1, obj::facing));                                  // 020B36 not.b 26(a1)
    TR_BSR_W(0x020B3A, at::actor_swimmer_reset_anim);               // 020B3A bsr.w actor_swimmer_reset_anim
  }
  TR_BSR_W(0x020B3E, at::actor_swimmer_set_accel);                  // 020B3E bsr.w actor_swimmer_set_accel
  op_addq_w(1, Fld(1, obj::state));                                 // 020B42 addq.w #1,2(a1)
 patrol:
  op_subq_w(1, Fld(1, obj::timer));                                 // 020B46 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                 // 020B4A bpl.s $020B62
    op_move_w(Imm(S_DART_RESULT), Fld(1, obj::state));              // 020B4C move.w #3,2(a1)
    op_move_w(AbsW(ram::random_value), Dn(0));                      // 020B52 move.w ($FFB05E).w,d0
    op_andi_w(15, Dn(0));                                           // 020B56 andi.w #15,d0
    if (!br(CC_NE)) op_move_w(Imm(S_PATROL_TO_WIDE), Fld(1, obj::state));  // 020B5A bne.s $020B62 / 020B5C move.w #7,2(a1)
  }
  op_move_w(Fld(1, obj::y), Dn(0));                                 // 020B62 move.w 10(a1),d0
  op_addi_w(48, Dn(0));                                             // 020B66 addi.w #48,d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                             // 020B6A cmp.w ($FFC00A).w,d0
  if (!br(CC_LT)) {                                                 // 020B6E blt.s $020B88
    op_move_w(Fld(1, obj::x), Dn(0));                               // 020B70 move.w 6(a1),d0
    op_addi_w(88, Dn(0));                                           // 020B74 addi.w #88,d0
    op_sub_w(AbsW(ram::player_x), Dn(0));                           // 020B78 sub.w ($FFC006).w,d0
    op_cmpi_w(176, Dn(0));                                          // 020B7C cmpi.w #176,d0
    if (!br(CC_CS)) op_move_w(Imm(S_PATROL_TO_WIDE), Fld(1, obj::state));  // 020B80 bcs.s $020B88 / 020B82 move.w #7,2(a1)
  }
  op_move_w(Fld(1, obj::y), Dn(0));                                 // 020B88 move.w 10(a1),d0
  op_sub_w(AbsW(ram::player_y), Dn(0));                             // 020B8C sub.w ($FFC00A).w,d0
  op_cmpi_w(32, Dn(0));                                             // 020B90 cmpi.w #32,d0
  if (!br(CC_CC)) {                                                 // 020B94 bcc.s $020BAE
    op_move_w(Fld(1, obj::x), Dn(0));                               // 020B96 move.w 6(a1),d0
    op_addi_w(112, Dn(0));                                          // 020B9A addi.w #112,d0
    op_sub_w(AbsW(ram::player_x), Dn(0));                           // 020B9E sub.w ($FFC006).w,d0
    op_cmpi_w(224, Dn(0));                                          // 020BA2 cmpi.w #224,d0
    if (!br(CC_CC)) op_move_w(Imm(S_PATROL_TO_DART), Fld(1, obj::state));  // 020BA6 bcc.s $020BAE / 020BA8 move.w #5,2(a1)
  }
  TR_BRA(at::actor_swimmer_move);                                   // 020BAE bra.w actor_swimmer_move
 flee_start:
  op_move_l(Imm(FLEE_SPEED), Fld(1, swimmer::speed_limit));         // 020BB2 move.l #$00080000,88(a1)
  op_move_w(Fld(1, obj::x), Dn(0));                                 // 020BBA move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                             // 020BBE cmp.w ($FFC006).w,d0
  if (br(CC_LE)) {                                                  // 020BC2 ble.s $020BCC
    TR_JSR_L(0x020BCC, at::actor_swimmer_face_left);                // 020BCC jsr actor_swimmer_face_left
  } else {
    TR_JSR_L(0x020BC4, at::actor_swimmer_face_right);               // 020BC4 jsr actor_swimmer_face_right
    bra();                                                          // 020BCA bra.s $020BD2
  }
  TR_BSR_W(0x020BD2, at::actor_swimmer_set_accel);                  // 020BD2 bsr.w actor_swimmer_set_accel
  op_addq_w(1, Fld(1, obj::state));                                 // 020BD6 addq.w #1,2(a1)
 flee:
  op_move_w(Fld(1, obj::x), Dn(0));                                 // 020BDA move.w 6(a1),d0
  op_addi_w(192, Dn(0));                                            // 020BDE addi.w #192,d0
  op_sub_w(AbsW(ram::player_x), Dn(0));                             // 020BE2 sub.w ($FFC006).w,d0
  op_cmpi_w(320, Dn(0));                                            // 020BE6 cmpi.w #320,d0
  if (!br(CC_CS)) op_move_w(Imm(S_NEW_HEADING), Fld(1, obj::state));  // 020BEA bcs.s $020BF2 / 020BEC move.w #1,2(a1)
  TR_TAIL(at::actor_swimmer_coast, 0);                              // runs on into $020BF2
}

VXM_ROUTINE(0x020BF2, actor_swimmer_coast) {
  TR_BRA(at::actor_swimmer_move);                                       // 020BF2 bra.w actor_swimmer_move
}

VXM_ROUTINE(0x020C06, actor_swimmer_dart) {
  TR_JSR_L(0x020C06, at::actor_swimmer_face_player);                    // 020C06 jsr actor_swimmer_face_player
  op_tst_b(Fld(1, obj::facing));                                        // 020C0C tst.b 26(a1)
  if (!br(CC_NE)) {                                                     // 020C10 bne.s $020C1C
    op_move_l(Imm(0u - DART_SPEED), Fld(1, obj::x_vel));                // 020C12 move.l #$FFFE0000,14(a1)
    bra();                                                              // 020C1A bra.s $020C24
  } else {
    op_move_l(Imm(DART_SPEED), Fld(1, obj::x_vel));                     // 020C1C move.l #$00020000,14(a1)
  }
  op_move_w(AbsW(ram::random_value), Dn(0));                            // 020C24 move.w ($FFB05E).w,d0
  op_andi_w(12, Dn(0));                                                 // 020C28 andi.w #12,d0
  op_move_l(PcTable(rom::SWIMMER_DART_Y_TABLE, 0), Fld(1, obj::y_vel)); // 020C2C move.l $020BF6(pc,d0.w),18(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                                     // 020C32 move.w 10(a1),d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                                 // 020C36 cmp.w ($FFC00A).w,d0
  if (!br(CC_LE)) op_neg_l(Fld(1, obj::y_vel));                         // 020C3A ble.s $020C40 / 020C3C neg.l 18(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                                     // 020C40 move.w 10(a1),d0
  op_sub_w(AbsW(ram::surface_level), Dn(0));                            // 020C44 sub.w ($FFB3BE).w,d0
  op_cmpi_w(32, Dn(0));                                                 // 020C48 cmpi.w #32,d0
  if (!br(CC_CC)) {                                                     // 020C4C bcc.s $020C70
    op_move_w(AbsW(ram::random_value), Dn(0));                          // 020C4E move.w ($FFB05E).w,d0
    op_andi_w(31, Dn(0));                                               // 020C52 andi.w #31,d0
    op_addi_w(16, Dn(0));                                               // 020C56 addi.w #16,d0
    op_move_w(Dn(0), Fld(1, swimmer::leap_depth));                      // 020C5A move.w d0,84(a1)
    op_move_l(Imm(LEAP_SPEED), Fld(1, obj::y_vel));                     // 020C5E move.l #$FFF90000,18(a1)
    op_move_w(Imm(S_LEAP), Fld(1, obj::state));                         // 020C66 move.w #9,2(a1)
    TR_BRA(at::actor_swimmer_leap);                                     // 020C6C bra.w actor_swimmer_leap
  }
  op_addq_w(1, Fld(1, obj::state));                                     // 020C70 addq.w #1,2(a1)
  TR_BSR_W(0x020C74, at::actor_swimmer_drag_y);                         // 020C74 bsr.w actor_swimmer_drag_y
  op_tst_l(Fld(1, obj::y_vel));                                         // 020C78 tst.l 18(a1)
  if (br(CC_EQ)) {                                                      // 020C7C bne.s $020C8E
    op_move_w(AbsW(ram::surface_level), Dn(0));                         // 020C7E move.w ($FFB3BE).w,d0
    op_addi_w(16, Dn(0));                                               // 020C82 addi.w #16,d0
    op_cmp_w(Fld(1, obj::y), Dn(0));                                    // 020C86 cmp.w 10(a1),d0
    if (!br(CC_GT)) TR_RTS();                                           // 020C8A bgt.s $020C8E / 020C8C rts
  }
  op_move_w(Imm(S_DART_RESULT), Fld(1, obj::state));                    // 020C8E move.w #3,2(a1)
  TR_RTS();                                                             // 020C94 rts
}

VXM_ROUTINE(0x020C96, actor_swimmer_drag_y) {
  op_tst_l(Fld(1, obj::y_vel));                                         // 020C96 tst.l 18(a1)
  if (br(CC_MI)) {                                                      // 020C9A bpl.s $020CAC
    op_addi_l(DRAG, Fld(1, obj::y_vel));                                // 020C9C addi.l #$00000C00,18(a1)
    if (!br(CC_MI)) op_clr_l(Fld(1, obj::y_vel));                       // 020CA4 bmi.s $020CAA / 020CA6 clr.l 18(a1)
    TR_RTS();                                                           // 020CAA rts
  }
  op_subi_l(DRAG, Fld(1, obj::y_vel));                                  // 020CAC subi.l #$00000C00,18(a1)
  if (!br(CC_PL)) op_clr_l(Fld(1, obj::y_vel));                         // 020CB4 bpl.s $020CBA / 020CB6 clr.l 18(a1)
  TR_RTS();                                                             // 020CBA rts
}

VXM_ROUTINE(0x020CBC, actor_swimmer_leap) {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                               // 020CBC addi.l #$00004000,18(a1)
  op_tst_l(Fld(1, obj::y_vel));                                         // 020CC4 tst.l 18(a1)
  if (br(CC_MI)) TR_RTS();                                              // 020CC8 bmi.s $020CDE
  op_move_w(AbsW(ram::surface_level), Dn(0));                           // 020CCA move.w ($FFB3BE).w,d0
  op_add_w(Fld(1, swimmer::leap_depth), Dn(0));                         // 020CCE add.w 84(a1),d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                                      // 020CD2 cmp.w 10(a1),d0
  if (br(CC_GT)) TR_RTS();                                              // 020CD6 bgt.s $020CDE
  op_move_w(Imm(S_DART_RESULT), Fld(1, obj::state));                    // 020CD8 move.w #3,2(a1)
  TR_RTS();                                                             // 020CDE rts
}

VXM_ROUTINE(0x020CE0, actor_swimmer_defeat_launch) {
  op_move_w(Fld(1, obj::x), Dn(0));                                     // 020CE0 move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                 // 020CE4 cmp.w ($FFC006).w,d0
  if (!br(CC_GT)) {                                                     // 020CE8 bgt.s $020CF4
    op_move_l(Imm(0u - DART_SPEED), Fld(1, obj::x_vel));                // 020CEA move.l #$FFFE0000,14(a1)
    bra();                                                              // 020CF2 bra.s $020CFC
  } else {
    op_move_l(Imm(DART_SPEED), Fld(1, obj::x_vel));                     // 020CF4 move.l #$00020000,14(a1)
  }
  op_move_l(Imm(LEAP_SPEED), Fld(1, obj::y_vel));                       // 020CFC move.l #$FFF90000,18(a1)
  op_bclr(Imm(FLAG_CULLED), Fld(1, obj::flags));                        // 020D04 bclr #1,39(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 020D0A addq.w #1,2(a1)
  TR_TAIL(at::actor_swimmer_defeat_fall, 0);                            // runs on into $020D0E
}

VXM_ROUTINE(0x020D0E, actor_swimmer_defeat_fall) {
  TR_BSR_W(0x020D0E, at::actor_swimmer_debris);                         // 020D0E bsr.w actor_swimmer_debris
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                               // 020D12 addi.l #$00004000,18(a1)
  op_tst_l(Fld(1, obj::y_vel));                                         // 020D1A tst.l 18(a1)
  if (!br(CC_MI)) op_bset(Imm(FLAG_CULLED), Fld(1, obj::flags));        // 020D1E bmi.s $020D26 / 020D20 bset #1,39(a1)
  TR_RTS();                                                             // 020D26 rts
}

VXM_ROUTINE(0x020D28, actor_swimmer_pick_speed) {
  op_move_w(AbsW(ram::random_value), Dn(0));                            // 020D28 move.w ($FFB05E).w,d0
  op_andi_w(12, Dn(0));                                                 // 020D2C andi.w #12,d0
  op_move_l(PcTable(rom::SWIMMER_SPEED_TABLE, 0), Fld(1, swimmer::speed_limit));  // 020D30 move.l $020D38(pc,d0.w),88(a1)
  TR_RTS();                                                             // 020D36 rts
}

VXM_ROUTINE(0x020D48, actor_swimmer_face_player) {
  op_move_w(Fld(1, obj::x), Dn(0));                                     // 020D48 move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                 // 020D4C cmp.w ($FFC006).w,d0
  if (!br(CC_LT)) {                                                     // 020D50 blt.s $020D5A
    TR_JSR_L(0x020D52, at::actor_swimmer_face_left);                    // 020D52 jsr actor_swimmer_face_left
    TR_RTS();                                                           // 020D58 rts
  }
  TR_JSR_L(0x020D5A, at::actor_swimmer_face_right);                     // 020D5A jsr actor_swimmer_face_right
  TR_RTS();                                                             // 020D60 rts
}

VXM_ROUTINE(0x020D62, actor_swimmer_face_left) {
  op_tst_b(Fld(1, obj::facing));                                        // 020D62 tst.b 26(a1)
  if (br(CC_EQ)) TR_BRA(at::actor_swimmer_return);                      // 020D66 beq.s actor_swimmer_return
  TR_BRA(at::actor_swimmer_turn);                                       // 020D68 bra.s actor_swimmer_turn
}

VXM_ROUTINE(0x020D6A, actor_swimmer_face_right) {
  op_tst_b(Fld(1, obj::facing));                                        // 020D6A tst.b 26(a1)
  if (br(CC_NE)) TR_BRA(at::actor_swimmer_return);                      // 020D6E bne.s actor_swimmer_return
  TR_TAIL(at::actor_swimmer_turn, 0);                                   // runs on into $020D70
}

VXM_ROUTINE(0x020D70, actor_swimmer_turn) {
  op_not_b(Fld(1, obj::facing));                                        // 020D70 not.b 26(a1)
  TR_BSR_W(0x020D74, at::actor_swimmer_reset_anim);                     // 020D74 bsr.w actor_swimmer_reset_anim
  TR_TAIL(at::actor_swimmer_return, 0);                                 // runs on into $020D78
}

VXM_ROUTINE(0x020D78, actor_swimmer_return) {
  TR_RTS();                                                             // 020D78 rts
}

VXM_ROUTINE(0x020D7A, actor_swimmer_set_accel) {
  op_tst_b(Fld(1, obj::facing));                                        // 020D7A tst.b 26(a1)
  if (!br(CC_NE)) {                                                     // 020D7E bne.s $020D8A
    op_move_l(Imm(ACCEL_LEFT), Fld(1, swimmer::accel_x));               // 020D80 move.l #$FFFFC000,92(a1)
    TR_RTS();                                                           // 020D88 rts
  }
  op_move_l(Imm(ACCEL_RIGHT), Fld(1, swimmer::accel_x));                // 020D8A move.l #$00004000,92(a1)
  TR_RTS();                                                             // 020D92 rts
}

VXM_ROUTINE(0x020D94, actor_swimmer_move) {
  op_move_l(Fld(1, swimmer::accel_x), Dn(0));                           // 020D94 move.l 92(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                                  // 020D98 add.l d0,14(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                 // 020D9C move.l 14(a1),d0
  op_move_l(Fld(1, swimmer::speed_limit), Dn(1));                       // 020DA0 move.l 88(a1),d1
  TR_JSR_L(0x020DA4, at::actor_clamp_signed_entry);                     // 020DA4 jsr actor_clamp_signed_entry
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                 // 020DAA move.l d0,14(a1)
  op_move_l(Fld(1, obj::y), Dn(0));                                     // 020DAE move.l 10(a1),d0
  op_cmp_l(AbsW(ram::surface_level), Dn(0));                            // 020DB2 cmp.l ($FFB3BE).w,d0
  if (br(CC_LT)) {                                                      // 020DB6 bge.s $020DC8
    op_addi_l(PUSH_DOWN, Fld(1, obj::y));                               // 020DB8 addi.l #$00040000,10(a1)
    op_move_l(Imm(PUSH_DOWN), Fld(1, obj::y_vel));                      // 020DC0 move.l #$00040000,18(a1)
  }
  TR_JMP_L(at::obj_decay_y_vel);                                        // 020DC8 jmp obj_decay_y_vel
}

VXM_ROUTINE(0x020DD4, actor_swimmer_debris) {
  op_moveq(1, 0);                                                       // 020DD4 moveq #1,d0
  op_moveq(0, 4);                                                       // 020DD6 moveq #0,d4
  op_move_l(Imm(DEBRIS_RISE), Dn(5));                                   // 020DD8 move.l #$FFF80000,d5
  op_move_w(Imm(31), Dn(6));                                            // 020DDE move.w #31,d6
  op_move_w(Imm(15), Dn(7));                                            // 020DE2 move.w #15,d7
  TR_BRA(at::obj_spawn_debris312_at_origin);                            // 020DE6 bra.w obj_spawn_debris312_at_origin
}

VXM_ROUTINE(0x020DEA, actor_swimmer_reset_anim) {
  op_move_l(Imm(rom::SWIMMER_ANIM_SCRIPT), Fld(1, obj::anim_script));   // 020DEA move.l #$00020DFC,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                    // 020DF2 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                    // 020DF6 clr.w 32(a1)
  TR_RTS();                                                             // 020DFA rts
}
