// An invisible object on two undamped springs around (0, 0) that sways
// plane B and a companion sprite and publishes its velocity as the drift of
// the depth particles. Once another object sets its state to 2, plane B
// scrolls away to the left and the stage ends.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t COMPANION = ram::armed_orbiter_core_slot;          // slot 33
constexpr uint16_t COMPANION_TYPE = 1;
constexpr uint32_t START_X = 0x00400000;           // 64.0
constexpr uint32_t START_Y = 0x00300000;           // 48.0
constexpr uint16_t CENTRE_X = 0x0120;
constexpr uint16_t CENTRE_Y = 0x0090;
constexpr uint16_t COMPANION_DX = 224;
constexpr uint16_t COMPANION_DY = 128;
constexpr uint16_t AWAY_X = static_cast<uint16_t>(-320);
constexpr uint32_t AWAY_STEP = 0x100;

// Sway steps 3-5.
void springs() {
  op_move_l(Fld(1, obj::x), Dn(0));                         // 022262 move.l 6(a1),d0
  op_asr_l(8, 0);                                           // 022266 asr.l #8,d0
  op_asr_l(3, 0);                                           // 022268 asr.l #3,d0
  op_sub_l(Dn(0), Fld(1, obj::x_vel));                      // 02226A sub.l d0,14(a1)
  op_move_l(Fld(1, obj::y), Dn(0));                         // 02226E move.l 10(a1),d0
  op_asr_l(8, 0);                                           // 022272 asr.l #8,d0
  op_asr_l(2, 0);                                           // 022274 asr.l #2,d0
  op_sub_l(Dn(0), Fld(1, obj::y_vel));                      // 022276 sub.l d0,18(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                     // 02227A move.l 14(a1),d0
  op_asl_l(2, 0);                                           // 02227E asl.l #2,d0
  op_move_l(Dn(0), AbsL(ram::effect_offset));               // 022280 move.l d0,($FF3A00).l
  op_move_l(Fld(1, obj::y_vel), Dn(0));                     // 022286 move.l 18(a1),d0
  op_asl_l(2, 0);                                           // 02228A asl.l #2,d0
  op_move_l(Dn(0), AbsL(ram::effect_offset + 4));           // 02228C move.l d0,($FF3A04).l
  op_move_w(AbsW(ram::plane_b_x), Dn(0));                   // 022292 move.w ($FFB1B8).w,d0
  op_addi_w(COMPANION_DX, Dn(0));                           // 022296 addi.w #224,d0
  op_move_w(Dn(0), AbsW(COMPANION + obj::x));               // 02229A move.w d0,($FFD086).w
  op_move_w(AbsW(ram::plane_b_y), Dn(0));                   // 02229E move.w ($FFB1BC).w,d0
  op_addi_w(COMPANION_DY, Dn(0));                           // 0222A2 addi.w #128,d0
  op_move_w(Dn(0), AbsW(COMPANION + obj::y));               // 0222A6 move.w d0,($FFD08A).w
  TR_RTS();                                                 // 0222AA rts
}

// Sway steps 2-5: plane B's y with its jitter, then the springs.
void sway_from_y() {
  op_move_w(Fld(1, obj::y), Dn(0));                         // 02224C move.w 10(a1),d0
  op_asr_w(5, 0);                                           // 022250 asr.w #5,d0
  op_move_w(Dn(0), AbsW(ram::plane_b_y));                   // 022252 move.w d0,($FFB1BC).w
  op_move_w(AbsW(ram::random_value), Dn(0));                // 022256 move.w ($FFB05E).w,d0
  op_andi_w(1, Dn(0));                                      // 02225A andi.w #1,d0
  op_sub_w(Dn(0), AbsW(ram::plane_b_y));                    // 02225E sub.w d0,($FFB1BC).w
  return springs();
}

// Sway steps 1-5.
void sway() {
  op_move_w(Fld(1, obj::x), Dn(0));                         // 022242 move.w 6(a1),d0
  op_asr_w(5, 0);                                           // 022246 asr.w #5,d0
  op_move_w(Dn(0), AbsW(ram::plane_b_x));                   // 022248 move.w d0,($FFB1B8).w
  return sway_from_y();
}

void set_up() {
  op_move_w(Imm(1), Fld(1, obj::events));                   // 0221FC move.w #1,38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::hidden));                // 022202 move.b #$FF,28(a1)
  op_lea(AbsW(COMPANION), 2);                               // 022208 lea ($FFD080).w,a2
  TR_JSR_L(0x02220C, at::obj_clear_slot_a2);                // 02220C jsr obj_clear_slot_a2
  op_move_w(Imm(COMPANION_TYPE), Ind(2));                   // 022212 move.w #1,(a2)
  op_move_l(Imm(rom::SWAY_COMPANION_ANIM), Fld(2, obj::anim_script));  // 022216 move.l #$000222DE,34(a2)
  op_move_l(Imm(START_X), Fld(1, obj::x));                  // 02221E move.l #$00400000,6(a1)
  op_move_l(Imm(START_Y), Fld(1, obj::y));                  // 022226 move.l #$00300000,10(a1)
  op_move_w(Imm(CENTRE_X), AbsL(ram::effect_centre));       // 02222E move.w #$0120,($FF3A10).l
  op_move_w(Imm(CENTRE_Y), AbsL(ram::effect_centre + 4));   // 022236 move.w #$0090,($FF3A14).l
  op_addq_w(1, Fld(1, obj::state));                         // 02223E addq.w #1,2(a1)
  return sway();
}

void scroll_away() {
  op_cmpi_w(AWAY_X, AbsW(ram::plane_b_x));                  // 0222AC cmpi.w #-320,($FFB1B8).w
  if (!br(CC_GT)) {                                         // 0222B2 bgt.s $0222C8
    TR_JSR_L(0x0222B4, at::stage_advance);                  // 0222B4 jsr stage_advance
    op_move_w(Imm(1), AbsW(ram::stage_end_status));         // 0222BA move.w #1,($FFB02C).w
    op_clr_l(AbsW(ram::plane_b_x_step));                    // 0222C0 clr.l ($FFB1C0).w
    op_addq_w(1, Fld(1, obj::state));                       // 0222C4 addq.w #1,2(a1)
  }
  op_subi_l(AWAY_STEP, AbsW(ram::plane_b_x_step));          // 0222C8 subi.l #$100,($FFB1C0).w
  bra();                                                    // 0222D0 bra.s $02224C
  return sway_from_y();
}

}  // namespace

VXM_ROUTINE(0x0221EC, actor_sway_backdrop) {
  op_move_w(Fld(1, obj::state), Dn(0));                     // 0221EC move.w 2(a1),d0
  if (br(CC_EQ)) return set_up();                           // 0221F0 beq.s $0221FC
  op_subq_w(1, Dn(0));                                      // 0221F2 subq.w #1,d0
  if (br(CC_EQ)) return sway();                             // 0221F4 beq.s $022242
  op_subq_w(1, Dn(0));                                      // 0221F6 subq.w #1,d0
  if (br(CC_EQ)) return scroll_away();                      // 0221F8 beq.s $0222AC
  bra();                                                    // 0221FA bra.s $022262
  return springs();
}
