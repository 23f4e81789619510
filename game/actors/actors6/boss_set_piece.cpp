// The boss set piece at $027E28: one handler runs first a starter object
// that prepares the arena (scroll step, geometry, layout, palette, two art
// sets) and then the boss it creates in $FFC200, which assembles a body of
// fourteen slots and flies a fixed pattern. Every frame: the defeat check,
// then the state's block through the table at $027E5A.
#include "game/actors/actors6/boss_body.h"
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t DEFEAT_STATE = 34;
constexpr uint32_t ART_PIECES_LEFT = ram::art_queue + art_queue_state::pieces_left;
// Body segments and guard parts.
constexpr uint16_t SEGMENT_TYPE_FIRST = 35;
constexpr uint32_t GUARD_PART = 0x00A1013D;          // type 161, frame $013D
constexpr uint32_t GUARD_SELECT = 0x03310091;        // priority, x, y; timer 3; flags $91
constexpr uint16_t GUARD_HP_BASE = 80;
// Segments relative to the boss.
constexpr int32_t SEGMENT_7 = 0x380;                 // $FFC580
constexpr int32_t SEGMENT_2 = 0x100;                 // $FFC300

// ---- Arena preparation (the starter) ----------------------------------------------

void block_start_scroll_step() {
  op_move_w(Imm(2), AbsW(ram::scroll_mode_step));             // 027EA4 move.w #2,($B3BA).w
  op_addq_w(1, Fld(1, obj::state));                           // 027EAA addq.w #1,2(a1)
  TR_RTS();                                                   // 027EAE rts
}

void block_wait_scroll_step() {
  op_cmpi_w(3, AbsW(ram::scroll_mode_step));                  // 027EB0 cmpi.w #3,($B3BA).w
  if (br(CC_NE)) TR_RTS();                                    // 027EB6 bne.s $027EC2
  op_move_w(Imm(32), Fld(1, obj::substate));                  // 027EB8 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 027EBE addq.w #1,2(a1)
  TR_RTS();                                                   // 027EC2 rts
}

void block_switch_geometry() {
  op_subq_w(1, Fld(1, obj::substate));                        // 027EC4 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                    // 027EC8 bne.s $027F06
  op_move_w(Imm(6), AbsW(ram::scroll_geometry));              // 027ECA move.w #6,($B1D0).w
  TR_JSR_L(0x027ED0, at::scroll_set_geometry);                // 027ED0 jsr scroll_set_geometry
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));              // 027ED6 move.w #1,($B1D0).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry_applied));      // 027EDC move.w #1,($B1E2).w
  op_move_l(Imm(ram::boss_arena_layout), AbsW(ram::layout_ptr));  // 027EE2 move.l #$FF7CE0,($B1FA).w
  op_bset(Imm(0), AbsW(ram::palette_dirty));                  // 027EEA bset #0,($B075).w
  op_lea(AbsL(rom::BOSS_ARENA_PALETTE), 3);                   // 027EF0 lea ($0731F4).l,a3
  op_lea(AbsL(ram::palette_line_2), 2);                       // 027EF6 lea ($FFF6C0).l,a2
  TR_JSR_L(0x027EFC, at::pal_copy_16);                        // 027EFC jsr pal_copy_16
  op_addq_w(1, Fld(1, obj::state));                           // 027F02 addq.w #1,2(a1)
  TR_RTS();                                                   // 027F06 rts
}

// Stops animated set A, advances, and starts the art set (a tail jump).
void start_art(uint32_t set) {
  op_clr_l(AbsW(ram::anim_a_script));                         // +00 clr.l ($B1B0).w
  op_addq_w(1, Fld(1, obj::state));                           // +04 addq.w #1,2(a1)
  op_lea(AbsL(set), 0);                                       // +08 lea (set).l,a0
  TR_JMP_L(at::decomp_art_begin);                             // +0E jmp decomp_art_begin
}

// One piece of the running set; advances once the set is complete.
void send_art_piece(uint32_t pc) {
  TR_JSR_L(pc, at::decomp_art_step);                          // +00 jsr decomp_art_step
  op_tst_w(AbsW(ART_PIECES_LEFT));                            // +06 tst.w ($B37E).w
  if (br(CC_PL)) TR_RTS();                                    // +0A bpl.s +10
  op_addq_w(1, Fld(1, obj::state));                           // +0C addq.w #1,2(a1)
  TR_RTS();                                                   // +10 rts
}

void block_start_art_a() { start_art(rom::BOSS_ART_A); }      // 027F08-027F16
void block_start_art_b() { start_art(rom::BOSS_ART_B); }      // 027F1C-027F2A
void block_send_art_a() { send_art_piece(0x027F30); }         // 027F30-027F40
void block_send_art_b() { send_art_piece(0x027F42); }         // 027F42-027F52

void block_create_boss() {
  TR_JSR_L(0x027F68, at::obj_clear_slot_a1);                  // 027F68 jsr obj_clear_slot_a1
  op_lea(AbsL(ram::set_piece_slot_4), 2);                                 // 027F6E lea ($FFC200).l,a2
  op_move_l(Imm(0x00A00039), Dn(0));                          // 027F74 move.l #$00A00039,d0
  op_move_l(Imm(0x033B0091), Dn(1));                          // 027F7A move.l #$033B0091,d1
  op_moveq(0, 2);                                             // 027F80 moveq #0,d2
  op_moveq(0, 3);                                             // 027F82 moveq #0,d3
  TR_JSR_L(0x027F84, at::obj_init_from_registers);            // 027F84 jsr obj_init_from_registers
  op_move_w(Imm(0xFFFF), Fld(2, boss::creation_96));          // 027F8A move.w #$FFFF,96(a2)
  op_clr_w(Fld(2, boss::creation_98));                        // 027F90 clr.w 98(a2)
  op_move_w(Imm(8), Fld(2, obj::state));                      // 027F94 move.w #8,2(a2)
  op_move_l(Imm(ram::set_piece_slot_4), Fld(2, boss::self));              // 027F9A move.l #$00FFC200,88(a2)
  TR_RTS();                                                   // 027FA2 rts
}

// ---- The body's assembly --------------------------------------------------------------

void block_assemble_body() {
  op_addq_w(1, Fld(1, obj::state));                           // 027FA4 addq.w #1,2(a1)
  op_lea(Disp(1, 128), 2);                                    // 027FA8 lea 128(a1),a2
  op_move_w(Imm(SEGMENT_TYPE_FIRST), Dn(1));                  // 027FAC move.w #35,d1
  op_moveq(8, 0);                                             // 027FB0 moveq #8,d0
  do {
    TR_JSR_L(0x027FB2, at::obj_clear_slot_a2);                // 027FB2 jsr obj_clear_slot_a2
    op_move_w(Dn(1), Ind(2));                                 // 027FB8 move.w d1,(a2)
    op_bclr(Imm(1), Fld(2, obj::flags));                      // 027FBA bclr #1,39(a2)
    op_bset(Imm(0), Fld(2, obj::flags));                      // 027FC0 bset #0,39(a2)
    op_bset(Imm(4), Fld(2, obj::flags));                      // 027FC6 bset #4,39(a2)
    op_move_w(Imm(8), Fld(2, obj::box_w));                    // 027FCC move.w #8,54(a2)
    op_move_w(Imm(53), Fld(2, obj::box_h));                   // 027FD2 move.w #53,56(a2)
    op_move_w(Imm(16), Fld(2, obj::contact_damage));          // 027FD8 move.w #16,68(a2)
    op_cmpi_w(4, Dn(0));                                      // 027FDE cmpi.w #4,d0
    if (!br(CC_HI)) {                                         // 027FE2 bhi.s $027FFA
      if (br(CC_EQ)) {                                        // 027FE4 beq.s $027FEE
        op_move_w(Imm(48), Fld(1, obj::box_w));               // 027FEE move.w #48,54(a1)
        op_move_w(Imm(48), Fld(1, obj::box_h));               // 027FF4 move.w #48,56(a1)
      } else {
        op_move_b(Imm(0xFE), Fld(2, obj::palette_override));  // 027FE6 move.b #$FE,25(a2)
        bra();                                                // 027FEC bra.s $027FFA
      }
    }
    op_lea(Disp(2, 128), 2);                                  // 027FFA lea 128(a2),a2
    op_addq_w(1, Dn(1));                                      // 027FFE addq.w #1,d1
  } while (op_dbf(0));                                        // 028000 dbf d0,$027FB2
  // Each part's hit points land in the next slot, which the next creation
  // clears again: the parts start with none, $FFC900 keeps the last value.
  op_move_w(AbsL(slot_field(4, obj::x)), Dn(2));              // 028004 move.w ($FFC206).l,d2
  op_subi_w(28, Dn(2));                                       // 02800A subi.w #28,d2
  op_move_w(AbsL(slot_field(4, obj::y)), Dn(3));              // 02800E move.w ($FFC20A).l,d3
  op_subi_w(16, Dn(3));                                       // 028014 subi.w #16,d3
  op_lea(AbsL(ram::boss_guard_slots), 2);                               // 028018 lea ($FFC700).l,a2
  op_moveq(3, 7);                                             // 02801E moveq #3,d7
  do {
    op_move_l(Imm(GUARD_PART), Dn(0));                        // 028020 move.l #$00A1013D,d0
    op_move_l(Imm(GUARD_SELECT), Dn(1));                      // 028026 move.l #$03310091,d1
    TR_JSR_L(0x02802C, at::obj_init_from_registers);          // 02802C jsr obj_init_from_registers
    op_move_w(Imm(8), Fld(2, obj::box_w));                    // 028032 move.w #8,54(a2)
    op_move_w(Imm(16), Fld(2, obj::box_h));                   // 028038 move.w #16,56(a2)
    op_lea(Disp(2, 128), 2);                                  // 02803E lea 128(a2),a2
    op_move_w(Imm(GUARD_HP_BASE), AbsL(ram::scaled_hit_points));  // 028042 move.w #80,($FFB178).l
    TR_JSR_L(0x02804A, at::util_scale_hit_points);            // 02804A jsr util_scale_hit_points
    op_move_w(AbsL(ram::scaled_hit_points), Fld(2, obj::hp)); // 028050 move.w ($FFB178).l,64(a2)
    op_subi_w(8, Dn(2));                                      // 028058 subi.w #8,d2
  } while (op_dbf(7));                                        // 02805C dbf d7,$028020
  TR_RTS();                                                   // 028060 rts
}

void block_body_ready() {
  op_addq_w(1, Fld(1, obj::state));                           // 028062 addq.w #1,2(a1)
  op_move_w(Imm(176), Fld(1, obj::timer));                    // 028066 move.w #176,80(a1)
  op_move_w(Imm(72), Fld(1, boss::swing_b));                  // 02806C move.w #72,82(a1)
  op_clr_w(Fld(1, boss::relayout_84));                        // 028072 clr.w 84(a1)
  op_clr_w(Fld(1, boss::relayout_86));                        // 028076 clr.w 86(a1)
  op_clr_w(Fld(1, boss::pose));                               // 02807A clr.w 94(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                // 02807E move.b #$FF,24(a1)
  op_move_w(Imm(24), Fld(1, obj::box_w));                     // 028084 move.w #24,54(a1)
  op_move_w(Imm(48), Fld(1, obj::box_h));                     // 02808A move.w #48,56(a1)
  op_move_w(Imm(0), Fld(1, obj::hp));                         // 028090 move.w #0,64(a1)
  op_move_w(Imm(0), Fld(1, obj::damage));                     // 028096 move.w #0,62(a1)
  op_lea(Disp(1, SEGMENT_7), 2);                              // 02809C lea $380(a1),a2
  op_clr_w(Fld(2, obj::timer));                               // 0280A0 clr.w 80(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                  // 0280A4 move.w 6(a1),6(a2)
  op_lea(Disp(1, SEGMENT_2), 2);                              // 0280AA lea $100(a1),a2
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                  // 0280AE move.w 6(a1),6(a2)
  TR_RTS();                                                   // 0280B4 rts
}

void block_first_layout() {
  op_move_w(Imm(16), Fld(1, obj::box_w));                     // 0280B6 move.w #16,54(a1)
  op_move_w(Imm(32), Fld(1, obj::box_h));                     // 0280BC move.w #32,56(a1)
  op_clr_w(Fld(1, boss::body_y_vel));                         // 0280C2 clr.w 104(a1)
  TR_JSR_L(0x0280C6, at::actor_set_part5_frame_b);            // 0280C6 jsr actor_set_part5_frame_b
  TR_JSR_L(0x0280CC, at::actor_boss_parts_update_028550);     // 0280CC jsr actor_boss_parts_update_028550
  op_addq_w(1, Fld(1, obj::state));                           // 0280D2 addq.w #1,2(a1)
  op_move_b(Imm(8), Fld(1, boss::control));                   // 0280D6 move.b #8,92(a1)
  TR_RTS();                                                   // 0280DC rts
}

// ---- Flight --------------------------------------------------------------------------

void block_fly_in() {
  TR_BSR_W(0x0280DE, at::actor_boss_spawn_type44_028766);     // 0280DE bsr.w actor_boss_spawn_type44_028766
  op_move_l(Imm(0x00060000), Fld(1, boss::body_x_vel));       // 0280E2 move.l #$00060000,100(a1)
  op_move_l(Imm(0x00020000), Fld(1, boss::body_y_vel));       // 0280EA move.l #$00020000,104(a1)
  op_move_w(Imm(0x0479), Dn(7));                              // 0280F2 move.w #$0479,d7
  TR_JSR_L(0x0280F6, at::snd_request);                        // 0280F6 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                           // 0280FC addq.w #1,2(a1)
  TR_RTS();                                                   // 028100 rts
}

void block_descend() {
  TR_BSR_W(0x028102, at::actor_boss_spawn_type44_028766);     // 028102 bsr.w actor_boss_spawn_type44_028766
  TR_BSR_W(0x028106, at::actor_boss_move_body_0284f8);        // 028106 bsr.w actor_boss_move_body_0284f8
  op_cmpi_w(160, Fld(1, obj::y));                             // 02810A cmpi.w #160,10(a1)
  if (br(CC_LE)) TR_RTS();                                    // 028110 ble.s $02811E
  op_clr_l(Fld(1, boss::body_x_vel));                         // 028112 clr.l 100(a1)
  op_clr_l(Fld(1, boss::body_y_vel));                         // 028116 clr.l 104(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 02811A addq.w #1,2(a1)
  TR_RTS();                                                   // 02811E rts
}

void block_sweep_left() {
  TR_BSR_W(0x028120, at::actor_boss_spawn_type44_028766);     // 028120 bsr.w actor_boss_spawn_type44_028766
  op_cmpi_w(0xFFA0, Fld(1, obj::x));                          // 028124 cmpi.w #-96,6(a1)
  if (!br(CC_GE)) {                                           // 02812A bge.s $028132
    op_addq_w(1, Fld(1, obj::state));                         // 02812C addq.w #1,2(a1)
    TR_RTS();                                                 // 028130 rts
  }
  op_subi_l(0x1000, Fld(1, boss::body_x_vel));                // 028132 subi.l #$1000,100(a1)
  bra();                                                      // 02813A bra.w actor_boss_move_body_0284f8
  actor_boss_move_body_0284f8();
}

void block_return_right() {
  TR_BSR_W(0x02813E, at::actor_boss_spawn_type44_028766);     // 02813E bsr.w actor_boss_spawn_type44_028766
  op_move_l(Imm(0x00030000), Fld(1, boss::body_x_vel));       // 028142 move.l #$00030000,100(a1)
  TR_BSR_W(0x02814A, at::actor_boss_move_body_0284f8);        // 02814A bsr.w actor_boss_move_body_0284f8
  op_cmpi_w(32, Fld(1, obj::x));                              // 02814E cmpi.w #32,6(a1)
  if (br(CC_LT)) TR_RTS();                                    // 028154 blt.s $028164
  op_clr_l(Fld(1, boss::body_x_vel));                         // 028156 clr.l 100(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                   // 02815A move.w #1,4(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 028160 addq.w #1,2(a1)
  TR_RTS();                                                   // 028164 rts
}

void block_pause() {
  op_subq_w(1, Fld(1, obj::substate));                        // 028166 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                    // 02816A bne.s $028170
  op_addq_w(1, Fld(1, obj::state));                           // 02816C addq.w #1,2(a1)
  TR_RTS();                                                   // 028170 rts
}

void block_drift_right() {
  TR_BSR_W(0x028172, at::actor_boss_step_028466);             // 028172 bsr.w $028466
  op_addi_l(0x4000, Fld(1, obj::x));                          // 028176 addi.l #$4000,6(a1)
  op_move_b(Imm(8), Fld(1, boss::control));                   // 02817E move.b #8,92(a1)
  TR_BSR_W(0x028184, at::actor_boss_body_step_028488);        // 028184 bsr.w actor_boss_body_step_028488
  op_cmpi_w(64, Fld(1, obj::x));                              // 028188 cmpi.w #64,6(a1)
  if (br(CC_LT)) TR_RTS();                                    // 02818E blt.s $028194
  op_addq_w(1, Fld(1, obj::state));                           // 028190 addq.w #1,2(a1)
  TR_RTS();                                                   // 028194 rts
}

void block_hover_until_swing() {
  TR_BSR_W(0x028196, at::actor_boss_step_028466);             // 028196 bsr.w $028466
  op_move_b(Imm(8), Fld(1, boss::control));                   // 02819A move.b #8,92(a1)
  TR_BSR_W(0x0281A0, at::actor_boss_body_step_028488);        // 0281A0 bsr.w actor_boss_body_step_028488
  op_cmpi_w(176, Fld(1, obj::timer));                         // 0281A4 cmpi.w #176,80(a1)
  if (br(CC_CS)) TR_RTS();                                    // 0281AA bcs.s $0281CE
  op_cmpi_w(184, Fld(1, obj::timer));                         // 0281AC cmpi.w #184,80(a1)
  if (br(CC_CC)) TR_RTS();                                    // 0281B2 bcc.s $0281CE
  op_clr_b(Fld(1, boss::control));                            // 0281B4 clr.b 92(a1)
  op_clr_l(Fld(1, boss::body_x_vel));                         // 0281B8 clr.l 100(a1)
  op_clr_l(Fld(1, boss::body_y_vel));                         // 0281BC clr.l 104(a1)
  op_move_w(Imm(0x007A), Dn(7));                              // 0281C0 move.w #$007A,d7
  TR_JSR_L(0x0281C4, at::snd_request);                        // 0281C4 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                           // 0281CA addq.w #1,2(a1)
  TR_RTS();                                                   // 0281CE rts
}

void block_climb_away() {
  TR_BSR_W(0x0281D0, at::actor_boss_spawn_type44_028766);     // 0281D0 bsr.w actor_boss_spawn_type44_028766
  op_addi_l(0x1000, Fld(1, boss::body_x_vel));                // 0281D4 addi.l #$1000,100(a1)
  op_subi_l(0x0100, Fld(1, boss::body_y_vel));                // 0281DC subi.l #$100,104(a1)
  TR_BSR_W(0x0281E4, at::actor_boss_move_body_0284f8);        // 0281E4 bsr.w actor_boss_move_body_0284f8
  op_cmpi_w(416, Fld(1, obj::x));                             // 0281E8 cmpi.w #416,6(a1)
  if (br(CC_LE)) TR_RTS();                                    // 0281EE ble.s $028202
  op_clr_l(Fld(1, boss::body_x_vel));                         // 0281F0 clr.l 100(a1)
  op_clr_l(Fld(1, boss::body_y_vel));                         // 0281F4 clr.l 104(a1)
  op_move_b(Imm(0), Fld(1, obj::facing));                     // 0281F8 move.b #0,26(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 0281FE addq.w #1,2(a1)
  TR_RTS();                                                   // 028202 rts
}

void block_drift_back() {
  TR_BSR_W(0x028204, at::actor_boss_step_028460);             // 028204 bsr.w $028460
  op_subi_l(0x8000, Fld(1, obj::x));                          // 028208 subi.l #$8000,6(a1)
  op_move_b(Imm(8), Fld(1, boss::control));                   // 028210 move.b #8,92(a1)
  op_move_b(Imm(0), Fld(1, obj::facing));                     // 028216 move.b #0,26(a1)
  TR_BSR_W(0x02821C, at::actor_boss_body_step_028488);        // 02821C bsr.w actor_boss_body_step_028488
  op_cmpi_w(288, Fld(1, obj::x));                             // 028220 cmpi.w #288,6(a1)
  if (br(CC_NE)) TR_RTS();                                    // 028226 bne.s $028232
  op_move_w(Imm(160), Fld(1, obj::substate));                 // 028228 move.w #160,4(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 02822E addq.w #1,2(a1)
  TR_RTS();                                                   // 028232 rts
}

void block_hover_drift() {
  op_addi_l(0x2000, Fld(1, obj::x));                          // 028234 addi.l #$2000,6(a1)
  op_subq_w(1, Fld(1, obj::substate));                        // 02823C subq.w #1,4(a1)
  if (!br(CC_NE)) {                                           // 028240 bne.s $028252
    op_move_w(Imm(160), Fld(1, obj::substate));               // 028242 move.w #160,4(a1)
    op_addq_w(1, Fld(1, obj::state));                         // 028248 addq.w #1,2(a1)
    op_move_b(Imm(8), Fld(1, boss::control));                 // 02824C move.b #8,92(a1)
  }
  TR_BSR_W(0x028252, at::actor_boss_step_028452);             // 028252 bsr.w $028452
  op_move_b(Imm(8), Fld(1, boss::control));                   // 028256 move.b #8,92(a1)
  tr_charge(tr_cyc_jmp(EA_ABSL));                             // 02825C jmp actor_boss_body_step_028488
  actor_boss_body_step_028488();
}

void block_hover_count() {
  op_move_b(Imm(8), Fld(1, boss::control));                   // 028262 move.b #8,92(a1)
  TR_BSR_W(0x028268, at::actor_boss_body_step_028488);        // 028268 bsr.w actor_boss_body_step_028488
  op_subq_w(1, Fld(1, obj::substate));                        // 02826C subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                    // 028270 bne.s $028276
  op_addq_w(1, Fld(1, obj::state));                           // 028272 addq.w #1,2(a1)
  TR_RTS();                                                   // 028276 rts
}

void block_settle_until_swing() {
  op_move_b(Imm(8), Fld(1, boss::control));                   // 028278 move.b #8,92(a1)
  TR_BSR_W(0x02827E, at::actor_boss_body_step_028488);        // 02827E bsr.w actor_boss_body_step_028488
  op_cmpi_w(176, Fld(1, obj::timer));                         // 028282 cmpi.w #176,80(a1)
  if (br(CC_CS)) TR_RTS();                                    // 028288 bcs.s $02829A
  op_cmpi_w(184, Fld(1, obj::timer));                         // 02828A cmpi.w #184,80(a1)
  if (br(CC_CC)) TR_RTS();                                    // 028290 bcc.s $02829A
  op_clr_l(Fld(1, boss::body_y_vel));                         // 028292 clr.l 104(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 028296 addq.w #1,2(a1)
  TR_RTS();                                                   // 02829A rts
}

void block_charge_left() {
  op_move_l(Imm(0xFFFA0000), Fld(1, boss::body_x_vel));       // 02829C move.l #$FFFA0000,100(a1)
  TR_BSR_W(0x0282A4, at::actor_boss_move_body_0284f8);        // 0282A4 bsr.w actor_boss_move_body_0284f8
  op_cmpi_w(64, Fld(1, obj::x));                              // 0282A8 cmpi.w #64,6(a1)
  if (br(CC_GE)) TR_RTS();                                    // 0282AE bge.s $0282B4
  op_addq_w(1, Fld(1, obj::state));                           // 0282B0 addq.w #1,2(a1)
  TR_RTS();                                                   // 0282B4 rts
}

void block_pace_right() {
  op_addq_w(2, Fld(1, obj::x));                               // 0282B6 addq.w #2,6(a1)
  op_cmpi_w(352, Fld(1, obj::x));                             // 0282BA cmpi.w #352,6(a1)
  if (!br(CC_LT)) op_addq_w(1, Fld(1, obj::state));           // 0282C0 blt.s $0282C6 / 0282C2 addq.w #1,2(a1)
  bra();                                                      // 0282C6 bra.w actor_boss_body_step_twice_02847e
  actor_boss_body_step_twice_02847e();
}

void block_pace_left() {
  TR_BSR_W(0x0282CA, at::actor_boss_step_028460);             // 0282CA bsr.w $028460
  op_cmpi_w(112, Fld(1, obj::x));                             // 0282CE cmpi.w #112,6(a1)
  if (!br(CC_GE)) {                                           // 0282D4 bge.s $0282E0
    op_move_w(Imm(8), Fld(1, obj::substate));                 // 0282D6 move.w #8,4(a1)
    op_addq_w(1, Fld(1, obj::state));                         // 0282DC addq.w #1,2(a1)
  }
  op_move_b(Imm(8), Fld(1, boss::control));                   // 0282E0 move.b #8,92(a1)
  TR_BSR_W(0x0282E6, at::actor_boss_body_step_028488);        // 0282E6 bsr.w actor_boss_body_step_028488
  op_subq_w(2, Fld(1, obj::x));                               // 0282EA subq.w #2,6(a1)
  TR_RTS();                                                   // 0282EE rts
}

void block_pace_wait() {
  op_subq_w(1, Fld(1, obj::substate));                        // 0282F0 subq.w #1,4(a1)
  if (!br(CC_NE)) op_addq_w(1, Fld(1, obj::state));           // 0282F4 bne.s $0282FA / 0282F6 addq.w #1,2(a1)
  bra();                                                      // 0282FA bra.w actor_boss_body_step_twice_02847e
  actor_boss_body_step_twice_02847e();
}

void block_jump_when_swung() {
  TR_JSR_L(0x0282FE, at::actor_boss_body_step_twice_02847e);  // 0282FE jsr actor_boss_body_step_twice_02847e
  op_move_w(Fld(1, obj::timer), Dn(0));                       // 028304 move.w 80(a1),d0
  op_cmpi_w(16, Dn(0));                                       // 028308 cmpi.w #16,d0
  if (br(CC_CC)) TR_RTS();                                    // 02830C bcc.s $02832A
  op_move_l(Imm(0), Fld(1, boss::body_y_vel));                // 02830E move.l #0,104(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 028316 addq.w #1,2(a1)
  op_move_l(Imm(0x00040000), Fld(1, boss::body_x_vel));       // 02831A move.l #$00040000,100(a1)
  op_move_l(Imm(0xFFFB0000), Fld(1, boss::body_y_vel));       // 028322 move.l #$FFFB0000,104(a1)
  TR_RTS();                                                   // 02832A rts
}

void block_fall() {
  op_addi_l(0x3000, Fld(1, boss::body_y_vel));                // 02832C addi.l #$3000,104(a1)
  TR_BSR_W(0x028334, at::actor_boss_move_body_0284f8);        // 028334 bsr.w actor_boss_move_body_0284f8
  op_tst_l(Fld(1, boss::body_y_vel));                         // 028338 tst.l 104(a1)
  if (br(CC_MI)) TR_RTS();                                    // 02833C bmi.s $028352
  op_cmpi_w(144, Fld(1, obj::y));                             // 02833E cmpi.w #144,10(a1)
  if (br(CC_LT)) TR_RTS();                                    // 028344 blt.s $028352
  op_clr_l(Fld(1, boss::body_x_vel));                         // 028346 clr.l 100(a1)
  op_clr_l(Fld(1, boss::body_y_vel));                         // 02834A clr.l 104(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 02834E addq.w #1,2(a1)
  TR_RTS();                                                   // 028352 rts
}

struct Block {
  uint32_t address;
  void (*run)();
};
// The blocks the handler holds, by address; BOSS_STATE_TABLE says which
// state leads to which.
constexpr Block BLOCKS[] = {
    {0x027EA4, block_start_scroll_step}, {0x027EB0, block_wait_scroll_step},
    {0x027EC4, block_switch_geometry},   {0x027F08, block_start_art_a},
    {0x027F1C, block_start_art_b},       {0x027F30, block_send_art_a},
    {0x027F42, block_send_art_b},        {0x027F68, block_create_boss},
    {0x027FA4, block_assemble_body},     {0x028062, block_body_ready},
    {0x0280B6, block_first_layout},      {0x0280DE, block_fly_in},
    {0x028102, block_descend},           {0x028120, block_sweep_left},
    {0x02813E, block_return_right},      {0x028166, block_pause},
    {0x028172, block_drift_right},       {0x028196, block_hover_until_swing},
    {0x0281D0, block_climb_away},        {0x028204, block_drift_back},
    {0x028234, block_hover_drift},       {0x028262, block_hover_count},
    {0x028278, block_settle_until_swing}, {0x02829C, block_charge_left},
    {0x0282B6, block_pace_right},        {0x0282CA, block_pace_left},
    {0x0282F0, block_pace_wait},         {0x0282FE, block_jump_when_swung},
    {0x02832C, block_fall},
};

}  // namespace

VXM_ROUTINE(0x027E28, actor_boss_set_piece_027e28) {
  op_cmpi_w(DEFEAT_STATE, Fld(1, obj::state));                // 027E28 cmpi.w #34,2(a1)
  if (!br(CC_PL)) {                                           // 027E2E bpl.s $027E4C
    op_tst_w(Fld(1, obj::hp));                                // 027E30 tst.w 64(a1)
    if (!br(CC_PL)) {                                         // 027E34 bpl.s $027E4C
      op_clr_w(Fld(1, obj::hp));                              // 027E36 clr.w 64(a1)
      op_bclr(Imm(6), Fld(1, obj::flags));                    // 027E3A bclr #6,39(a1)
      op_bclr(Imm(4), Fld(1, obj::flags));                    // 027E40 bclr #4,39(a1)
      op_move_w(Imm(DEFEAT_STATE), Fld(1, obj::state));       // 027E46 move.w #34,2(a1)
    }
  }
  const uint32_t target = state_table_target(rom::BOSS_STATE_TABLE);  // 027E4C-027E52
  tr_charge(tr_cyc_jmp(EA_PCD8X));                            // 027E56 jmp $027E5A(pc,d0.w)
  for (const Block& b : BLOCKS)
    if (b.address == target) return b.run();
  glue_hybrid_jmp(target);
}
