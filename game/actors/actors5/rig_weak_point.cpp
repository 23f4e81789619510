// The rig's weak point and parts. The weak point is an invisible box that
// takes six hits, flashing the middle part after each; the sixth starts the
// collapse of the rig and its parts. A part idles until the weak point moves
// it on, counts down with puffs, then breaks up: the type-67 part flies
// upward, the others turn five slots into debris at the lower part.
#include "game/actors/state_dispatch.h"

namespace {

// The rig's slot addresses as its set-up records them (long, sign-extended).
constexpr uint32_t RIG_SLOT = ram::power_on_timer;              // also rig_slots: the rig
constexpr uint32_t RIG_MIDDLE_PART = ram::set_piece_draw_index;  // also rig_slots + 8
constexpr uint32_t RIG_LOWER_PART = ram::set_piece_phase_marks;  // also rig_slots + 12

constexpr uint16_t SND_HIT = 0x0217;
constexpr uint16_t SND_COLLAPSE = 0x0470;
constexpr uint16_t LIVES = 5;              // the hit that takes it below 0 is the sixth
constexpr uint8_t FLASH_FRAMES = 64;
constexpr uint16_t FRAME_CALM = 122;
constexpr uint16_t FRAME_HIT = 123;
constexpr uint8_t FLASH_PALETTE = 0x80;
constexpr uint16_t RIG_COLLAPSE_STATE = 10;
constexpr uint16_t LONG_COUNT = 288;
constexpr uint16_t SHORT_COUNT = 160;

constexpr uint32_t WEAK_SET_UP = 0x02490E;
constexpr uint32_t WEAK_VULNERABLE = 0x02494C;
constexpr uint32_t WEAK_FLASH = 0x0249D6;

constexpr uint16_t FLYING_PART = 67;
constexpr int16_t PART_RISE = -4;
constexpr uint16_t DEBRIS_TYPE = 71;
constexpr uint16_t DEBRIS_COUNT = 48;
constexpr int16_t DEBRIS_SLOTS = 4;        // five, counted down to -1

constexpr uint32_t PART_SET_UP = 0x0245BE;
constexpr uint32_t PART_IDLE = 0x0245DC;
constexpr uint32_t PART_COUNTDOWN = 0x0245DE;
constexpr uint32_t PART_BREAK_UP = 0x02460C;
constexpr uint32_t PART_HIDE = 0x0246CE;

void weak_set_up() {
  op_bset(Imm(6), Fld(1, obj::flags));                                 // 02490E bset #6,39(a1)
  op_bset(Imm(4), Fld(1, obj::flags));                                 // 024914 bset #4,39(a1)
  op_bset(Imm(7), Fld(1, obj::flags));                                 // 02491A bset #7,39(a1)
  op_clr_w(Fld(1, obj::hp));                                           // 024920 clr.w 64(a1)
  op_clr_w(Fld(1, obj::damage));                                       // 024924 clr.w 62(a1)
  op_move_w(Imm(16), Fld(1, obj::box_w));                              // 024928 move.w #16,54(a1)
  op_move_w(Imm(24), Fld(1, obj::box_h));                              // 02492E move.w #24,56(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));                     // 024934 move.w #16,68(a1)
  op_move_w(Imm(LIVES), Fld(1, obj::timer));                           // 02493A move.w #5,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 024940 addq.w #1,2(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                              // 024944 move.b #1,28(a1)
  TR_RTS();                                                            // 02494A rts
}

// The sixth hit: the rig and both lower parts are moved on, each with its
// count, and A1 is left on the rig (the manager restores its own A1).
void weak_collapse() {
  op_move_w(Imm(SND_COLLAPSE), Dn(7));                                 // 02496E move.w #$0470,d7
  TR_JSR_L(0x024972, at::snd_request);                                 // 024972 jsr snd_request
  op_addq_w(2, Fld(1, obj::state));                                    // 024978 addq.w #2,2(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                 // 02497C bclr #6,39(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                                 // 024982 bclr #4,39(a1)
  op_bclr(Imm(7), Fld(1, obj::flags));                                 // 024988 bclr #7,39(a1)
  op_movea_l(AbsL(RIG_SLOT), 2);                                       // 02498E movea.l ($FF2800).l,a2
  op_movea_l(AbsL(RIG_MIDDLE_PART), 3);                                // 024994 movea.l ($FF2808).l,a3
  op_movea_l(AbsL(RIG_LOWER_PART), 4);                                 // 02499A movea.l ($FF280C).l,a4
  op_move_w(Imm(FRAME_HIT), Fld(3, obj::frame));                       // 0249A0 move.w #123,22(a3)
  op_move_w(Imm(RIG_COLLAPSE_STATE), Fld(2, obj::state));              // 0249A6 move.w #10,2(a2)
  op_addq_w(1, Fld(3, obj::state));                                    // 0249AC addq.w #1,2(a3)
  op_addq_w(1, Fld(4, obj::state));                                    // 0249B0 addq.w #1,2(a4)
  op_move_w(Imm(LONG_COUNT), Fld(1, blast::piece_count));              // 0249B4 move.w #288,84(a1)
  op_move_w(Imm(SHORT_COUNT), Fld(2, blast::piece_count));             // 0249BA move.w #160,84(a2)
  op_move_w(Imm(SHORT_COUNT), Fld(3, blast::piece_count));             // 0249C0 move.w #160,84(a3)
  op_move_w(Imm(LONG_COUNT), Fld(4, blast::piece_count));              // 0249C6 move.w #288,84(a4)
  op_movea_l(An(2), 1);                                                // 0249CC movea.l a2,a1
  TR_RTS();                                                            // 0249CE rts
}

void weak_vulnerable() {
  op_tst_w(Fld(1, obj::hp));                                           // 02494C tst.w 64(a1)
  if (br(CC_PL)) TR_RTS();                                             // 024950 bpl.s $02496C
  op_move_w(Imm(SND_HIT), Dn(7));                                      // 024952 move.w #$0217,d7
  TR_JSR_L(0x024956, at::snd_request);                                 // 024956 jsr snd_request
  op_subq_w(1, Fld(1, obj::timer));                                    // 02495C subq.w #1,80(a1)
  if (br(CC_MI)) return weak_collapse();                               // 024960 bmi.s $02496E
  op_move_b(Imm(FLASH_FRAMES), Fld(1, weak_point::flash));             // 024962 move.b #64,82(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 024968 addq.w #1,2(a1)
  TR_RTS();                                                            // 02496C rts
}

// The middle part shows its hit frame, its palette override alternating
// every frame; the hits taken meanwhile are forgotten when it ends.
void weak_flash() {
  op_movea_l(AbsL(RIG_MIDDLE_PART), 2);                                // 0249D6 movea.l ($FF2808).l,a2
  op_move_w(Imm(FRAME_HIT), Fld(2, obj::frame));                       // 0249DC move.w #123,22(a2)
  op_clr_b(Fld(2, obj::palette_override));                             // 0249E2 clr.b 25(a2)
  op_subq_b(1, Fld(1, weak_point::flash));                             // 0249E6 subq.b #1,82(a1)
  if (!br(CC_MI)) {                                                    // 0249EA bmi.s $0249FC
    op_btst(Imm(0), AbsW(ram::frame_counter_low));                     // 0249EC btst #0,($FFB001).w
    if (!br(CC_NE)) op_move_b(Imm(FLASH_PALETTE), Fld(2, obj::palette_override));  // 0249F2 bne.s $0249FA / 0249F4 move.b #$80,25(a2)
    TR_RTS();                                                          // 0249FA rts
  }
  op_move_w(Imm(FRAME_CALM), Fld(2, obj::frame));                      // 0249FC move.w #122,22(a2)
  op_bset(Imm(6), Fld(1, obj::flags));                                 // 024A02 bset #6,39(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                               // 024A08 move.w #1,2(a1)
  op_clr_w(Fld(1, obj::hp));                                           // 024A0E clr.w 64(a1)
  op_clr_w(Fld(1, obj::damage));                                       // 024A12 clr.w 62(a1)
  TR_RTS();                                                            // 024A16 rts
}

void part_set_up() {
  op_bset(Imm(4), Fld(1, obj::flags));                                 // 0245BE bset #4,39(a1)
  op_move_w(Imm(32), Fld(1, obj::box_w));                              // 0245C4 move.w #32,54(a1)
  op_move_w(Imm(64), Fld(1, obj::box_h));                              // 0245CA move.w #64,56(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));                     // 0245D0 move.w #16,68(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 0245D6 addq.w #1,2(a1)
  TR_RTS();                                                            // 0245DA rts
}

void part_countdown() {
  op_bclr(Imm(4), Fld(1, obj::flags));                                 // 0245DE bclr #4,39(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 0245E4 clr.l 18(a1)
  op_cmpi_w(FLYING_PART, Ind(1));                                      // 0245E8 cmpi.w #67,(a1)
  if (!br(CC_NE)) {                                                    // 0245EC bne.s $024604
    op_btst(Imm(2), AbsW(ram::frame_counter_low));                     // 0245EE btst #2,($FFB001).w
    if (!br(CC_EQ)) {                                                  // 0245F4 beq.s $0245FE
      op_move_w(Imm(FRAME_HIT), Fld(1, obj::frame));                   // 0245F6 move.w #123,22(a1)
      bra();                                                           // 0245FC bra.s $024604
    } else {
      op_move_w(Imm(FRAME_CALM), Fld(1, obj::frame));                  // 0245FE move.w #122,22(a1)
    }
  }
  TR_JMP_L(at::actor_countdown_emit);                                  // 024604 jmp actor_countdown_emit
}

// Five slots from the middle part on become debris: one already showing the
// hit frame is reused where it is, any other is cleared and placed at the
// lower part first.
void part_break_up() {
  op_cmpi_w(FLYING_PART, Ind(1));                                      // 02460C cmpi.w #67,(a1)
  if (!br(CC_NE)) {                                                    // 024610 bne.s $024624
    op_move_w(Imm(static_cast<uint16_t>(PART_RISE)), Fld(1, obj::y_vel));  // 024612 move.w #-4,18(a1)
    op_move_w(Imm(FRAME_HIT), Fld(1, obj::frame));                     // 024618 move.w #123,22(a1)
    op_addq_w(1, Fld(1, obj::state));                                  // 02461E addq.w #1,2(a1)
    TR_RTS();                                                          // 024622 rts
  }
  op_movea_l(AbsL(RIG_LOWER_PART), 2);                                 // 024624 movea.l ($FF280C).l,a2
  op_move_w(Fld(2, obj::x), Dn(1));                                    // 02462A move.w 6(a2),d1
  op_move_w(Fld(2, obj::y), Dn(2));                                    // 02462E move.w 10(a2),d2
  op_movea_l(AbsL(RIG_MIDDLE_PART), 3);                                // 024632 movea.l ($FF2808).l,a3
  op_move_l(An(1), PreDec(7));                                         // 024638 move.l a1,-(a7)
  op_moveq(0, 0);                                                      // 02463A moveq #0,d0
  op_moveq(DEBRIS_SLOTS, 3);                                           // 02463C moveq #4,d3
  do {
    op_cmpi_w(FRAME_HIT, Fld(3, obj::frame));                          // 02463E cmpi.w #123,22(a3)
    if (!br(CC_EQ)) {                                                  // 024644 beq.s $024656
      op_movea_l(An(3), 1);                                            // 024646 movea.l a3,a1
      TR_JSR_L(0x024648, at::obj_clear_slot_a1);                       // 024648 jsr obj_clear_slot_a1
      op_move_w(Dn(1), Fld(3, obj::x));                                // 02464E move.w d1,6(a3)
      op_move_w(Dn(2), Fld(3, obj::y));                                // 024652 move.w d2,10(a3)
    }
    op_move_w(Imm(DEBRIS_TYPE), Ind(3));                               // 024656 move.w #71,(a3)
    op_move_w(Imm(DEBRIS_COUNT), Fld(3, obj::substate));               // 02465A move.w #48,4(a3)
    op_clr_w(Fld(3, obj::state));                                      // 024660 clr.w 2(a3)
    op_move_w(PcTable(rom::PART_DEBRIS_FRAMES, 0), Fld(3, obj::frame));  // 024664 move.w $0246A6(pc,d0.w),22(a3)
    op_move_w(Dn(0), Dn(4));                                           // 02466A move.w d0,d4
    op_add_w(Dn(4), Dn(4));                                            // 02466C add.w d4,d4
    op_move_l(PcTable(rom::PART_DEBRIS_X_VELS, 4), Fld(3, obj::x_vel));  // 02466E move.l $0246B0(pc,d4.w),14(a3)
    op_move_w(PcTable(rom::PART_DEBRIS_Y_VELS, 0), Fld(3, obj::y_vel));  // 024674 move.w $0246C4(pc,d0.w),18(a3)
    op_clr_b(Fld(3, obj::hidden));                                     // 02467A clr.b 28(a3)
    op_move_b(Imm(0xFF), Fld(3, obj::priority));                       // 02467E move.b #$FF,24(a3)
    op_bset(Imm(2), Fld(3, obj::flags));                               // 024684 bset #2,39(a3)
    op_addq_w(2, Dn(0));                                               // 02468A addq.w #2,d0
    op_lea(Disp(3, slot::BYTES), 3);                                   // 02468C lea 128(a3),a3
  } while (op_dbf(3));                                                 // 024690 dbf d3,$02463E
  op_movea_l(PostInc(7), 1);                                           // 024694 movea.l (a7)+,a1
  TR_RTS();                                                            // 024696 rts
}

void part_hide() {
  op_movea_l(AbsL(RIG_LOWER_PART), 2);                                 // 0246CE movea.l ($FF280C).l,a2
  op_move_b(Imm(1), Fld(2, obj::hidden));                              // 0246D4 move.b #1,28(a2)
  TR_RTS();                                                            // 0246DA rts
}

}  // namespace

VXM_ROUTINE(0x0248F6, actor_weak_point_handler) {
  op_move_w(Fld(1, obj::state), Dn(0));                                // 0248F6 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 0248FA add.w d0,d0
  switch (table_jump(rom::WEAK_POINT_STATE_TABLE, {WEAK_SET_UP, WEAK_VULNERABLE, WEAK_FLASH})) {  // 0248FC move.w $024904(pc,d0.w),d0 / 024900 jmp $024904(pc,d0.w)
    case WEAK_SET_UP: return weak_set_up();
    case WEAK_VULNERABLE: return weak_vulnerable();
    case WEAK_FLASH: return weak_flash();
    default: return;
  }
}

VXM_ROUTINE(0x024A1A, actor_weak_point_delete) {
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 024A1A jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x024A20, actor_weak_point_last_puff) {
  op_subq_w(1, Fld(1, obj::substate));                                 // 024A20 subq.w #1,4(a1)
  if (!br(CC_EQ)) TR_JMP_L(at::obj_clear_slot_a1);                     // 024A24 beq.s $024A2C / 024A26 jmp obj_clear_slot_a1
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 024A2C move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                                 // 024A30 andi.w #3,d0
  TR_JMP_L(at::actor_emit_type45);                                     // 024A34 jmp actor_emit_type45
}

VXM_ROUTINE(0x0245A6, actor_part_handler) {
  op_move_w(Fld(1, obj::state), Dn(0));                                // 0245A6 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 0245AA add.w d0,d0
  switch (table_jump(rom::PART_STATE_TABLE,                            // 0245AC move.w $0245B4(pc,d0.w),d0 / 0245B0 jmp $0245B4(pc,d0.w)
                     {PART_SET_UP, PART_IDLE, PART_COUNTDOWN, PART_BREAK_UP, PART_HIDE})) {
    case PART_SET_UP: return part_set_up();
    case PART_IDLE: TR_RTS();                                          // 0245DC rts
    case PART_COUNTDOWN: return part_countdown();
    case PART_BREAK_UP: return part_break_up();
    case PART_HIDE: return part_hide();
    default: return;
  }
}
