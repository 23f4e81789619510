// What the player sees and touches of the body drawn on plane B: the image
// jumps away on odd frames while the body is harmless, a raster band follows
// the body, a palette flash counts down, and a hidden slot carries the
// body's hit box and is switched on for its attack phase.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t HOME_X = 0x0BA00000;  // 2976.0
constexpr uint32_t HOME_Y = 0x00800000;  // 128.0
constexpr uint32_t SCREEN_ORIGIN_Y = ram::screen_origin + 4;
constexpr uint32_t BAND_CENTRE = ram::raster_timer;  // the band step centres on this word
constexpr uint16_t BAND_LIFT = 128;
constexpr uint16_t BAND_OPENING = 1;
constexpr uint16_t BAND_CLOSING = 3;
constexpr uint16_t SND_BAND = 0x0091;

constexpr uint32_t HITBOX = ram::bgbody_hitbox_slot;
constexpr uint16_t HITBOX_TYPE = 1;
constexpr uint32_t HITBOX_SIZE = 0x002E004C;  // half-width 46, half-height 76
constexpr uint16_t HITBOX_DROP = 38;
constexpr uint16_t HITBOX_LIVE = 0x00D0;      // flags: hurts, attackable, bit 7
constexpr uint16_t BODY_DAMAGE = 12;
constexpr uint32_t COMPANION_MARK = ram::segmented_tail_slot + obj::angle.offset;  // $FFCA52: 1 while the box is off

}  // namespace

VXM_ROUTINE(0x01DB92, act_bgbody_blink_home) {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                 // 01DB92 btst #0,($FFB001).w
  if (br(CC_EQ)) TR_RTS();                                       // 01DB98 beq.s $01DBAA / 01DBAA rts
  op_move_l(Imm(HOME_X), Fld(1, obj::x));                        // 01DB9A move.l #$0BA00000,6(a1)
  op_move_l(Imm(HOME_Y), Fld(1, obj::y));                        // 01DBA2 move.l #$00800000,10(a1)
  TR_RTS();                                                      // 01DBAA rts
}

VXM_ROUTINE(0x01DBAC, act_bgbody_flash_palette) {
  op_tst_w(Fld(1, bgbody::flash_count));                         // 01DBAC tst.w 124(a1)
  if (br(CC_EQ)) TR_RTS();                                       // 01DBB0 beq.s $01DBDA / 01DBDA rts
  op_subq_w(1, Fld(1, bgbody::flash_count));                     // 01DBB2 subq.w #1,124(a1)
  op_move_w(Fld(1, bgbody::flash_count), Dn(0));                 // 01DBB6 move.w 124(a1),d0
  op_andi_w(3, Dn(0));                                           // 01DBBA andi.w #3,d0
  op_add_w(Dn(0), Dn(0));                                        // 01DBBE add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                        // 01DBC0 add.w d0,d0
  op_movea_l(PcTable(rom::BGBODY_FLASH_PALETTES, 0), 3);         // 01DBC2 movea.l $01DBDC(pc,d0.w),a3
  op_bset(Imm(0), AbsL(ram::palette_dirty));                     // 01DBC6 bset #0,($FFB075).l
  op_lea(AbsL(ram::palette_line_1), 2);                          // 01DBCE lea ($FFF6A0).l,a2
  TR_JSR_L(0x01DBD4, at::pal_copy_16);                           // 01DBD4 jsr pal_copy_16
  TR_RTS();                                                      // 01DBDA rts
}

VXM_ROUTINE(0x01E978, act_bgbody_band_open) {
  op_move_w(Imm(BAND_OPENING), AbsW(ram::raster_step));          // 01E978 move.w #1,($FFE500).w
  op_move_w(Imm(SND_BAND), Dn(7));                               // 01E97E move.w #$0091,d7
  TR_JMP_L(at::snd_request);                                     // 01E982 jmp snd_request
}

VXM_ROUTINE(0x01E988, act_bgbody_band_close) {
  op_move_w(Imm(BAND_CLOSING), AbsW(ram::raster_step));          // 01E988 move.w #3,($FFE500).w
  TR_RTS();                                                      // 01E98E rts
}

VXM_ROUTINE(0x01E990, act_bgbody_raster_band) {
  op_move_w(Fld(1, obj::y), Dn(0));                              // 01E990 move.w 10(a1),d0
  op_sub_w(AbsW(SCREEN_ORIGIN_Y), Dn(0));                        // 01E994 sub.w ($FFB1CC).w,d0
  op_subi_w(BAND_LIFT, Dn(0));                                   // 01E998 subi.w #128,d0
  op_move_w(Dn(0), AbsW(BAND_CENTRE));                           // 01E99C move.w d0,($FFE504).w
  TR_JSR_L(0x01E9A0, at::raster_band_step);                      // 01E9A0 jsr raster_band_step
  TR_RTS();                                                      // 01E9A6 rts
}

VXM_ROUTINE(0x01E9A8, act_bgbody_make_hitbox) {
  op_lea(AbsL(HITBOX), 2);                                       // 01E9A8 lea ($FFC980).l,a2
  TR_JSR_L(0x01E9AE, at::obj_clear_slot_a2);                     // 01E9AE jsr obj_clear_slot_a2
  op_move_w(Imm(HITBOX_TYPE), Ind(2));                           // 01E9B4 move.w #1,(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                        // 01E9B8 move.b #1,28(a2)
  op_move_l(Imm(HITBOX_SIZE), Fld(2, obj::box_w));               // 01E9BE move.l #$002E004C,54(a2)
  op_move_w(Imm(BODY_DAMAGE), Fld(1, obj::contact_damage));      // 01E9C6 move.w #12,68(a1)
  TR_RTS();                                                      // 01E9CC rts
}

VXM_ROUTINE(0x01E9CE, act_bgbody_place_hitbox) {
  op_move_w(Fld(1, bgbody::true_x), AbsW(HITBOX + obj::x.offset));   // 01E9CE move.w 102(a1),($FFC986).w
  op_move_w(Fld(1, bgbody::true_y), AbsW(HITBOX + obj::y.offset));   // 01E9D4 move.w 106(a1),($FFC98A).w
  op_addi_w(HITBOX_DROP, AbsW(HITBOX + obj::y.offset));              // 01E9DA addi.w #38,($FFC98A).w
  op_clr_w(AbsW(HITBOX + obj::damage.offset));                       // 01E9E0 clr.w ($FFC9BE).w
  op_move_w(Imm(0xFFFF), AbsW(HITBOX + obj::hp.offset));             // 01E9E4 move.w #-1,($FFC9C0).w
  TR_RTS();                                                          // 01E9EA rts
}

VXM_ROUTINE(0x01E9EC, act_bgbody_hitbox_on) {
  op_clr_w(AbsW(COMPANION_MARK));                                    // 01E9EC clr.w ($FFCA52).w
  op_move_w(Imm(HITBOX_LIVE), AbsW(HITBOX + obj::events.offset));    // 01E9F0 move.w #$00D0,($FFC9A6).w
  TR_RTS();                                                          // 01E9F6 rts
}

VXM_ROUTINE(0x01E9F8, act_bgbody_hitbox_off) {
  op_move_w(Imm(1), AbsW(COMPANION_MARK));                           // 01E9F8 move.w #1,($FFCA52).w
  op_clr_w(AbsW(HITBOX + obj::events.offset));                       // 01E9FE clr.w ($FFC9A6).w
  TR_RTS();                                                          // 01EA02 rts
}

VXM_ROUTINE(0x01EA04, act_bgbody_set_repeats) {
  op_move_w(AbsW(ram::difficulty), Dn(0));                           // 01EA04 move.w ($FFFB16).w,d0
  op_add_w(Dn(0), Dn(0));                                            // 01EA08 add.w d0,d0
  op_move_w(PcTable(rom::BGBODY_REPEATS, 0), Fld(1, bgbody::repeats_left));  // 01EA0A move.w $01EA12(pc,d0.w),126(a1)
  TR_RTS();                                                          // 01EA10 rts
}
