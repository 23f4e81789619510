// The summoner set piece: a placed object freezes the camera and creates the
// summoner, which falls onto the terrain, walks in, waits and creates the
// figure controller, then follows the controller's state word with its
// animation.
#include "game/actors/actors6/figure_common.h"
#include "game/actors/state_dispatch.h"

using namespace figure_set;

namespace {

constexpr uint32_t SETUP = 0x0288DE;  // state 0: the placed object's only frame
constexpr uint16_t WALK_END_X = 11819;

// State 0: freeze the camera, hand the scene to the set piece and replace the
// placed object by the summoner in its fixed slot.
void summoner_setup() {
  op_clr_w(AbsW(ram::camera_mode));                                           // 0288DE clr.w ($FFB366).w
  op_clr_l(AbsW(ram::camera_x_step));                                         // 0288E2 clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                                         // 0288E6 clr.l ($FFB1DE).w
  op_move_w(Imm(1), AbsW(ram::player_special_flag));                          // 0288EA move.w #1,($FFB180).w
  TR_JSR_L(0x0288F0, at::obj_clear_slot_a1);                                  // 0288F0 jsr obj_clear_slot_a1
  op_lea(AbsL(slot::address(SUMMONER)), 2);                                   // 0288F6 lea ($FFCE00).l,a2
  op_move_l(Imm(0x00D0016E), Dn(0));                                          // 0288FC move.l #$00D0016E,d0
  op_move_l(Imm(0x03000011), Dn(1));                                          // 028902 move.l #$03000011,d1
  TR_JSR_L(0x028908, at::obj_init_from_registers);                            // 028908 jsr obj_init_from_registers
  op_move_w(Imm(11680), Fld(2, obj::x));                                      // 02890E move.w #11680,6(a2)
  op_move_w(Imm(190), Fld(2, obj::y));                                        // 028914 move.w #190,10(a2)
  op_move_l(Imm(0x00040000), Fld(2, obj::y_vel));                             // 02891A move.l #$40000,18(a2)
  op_move_w(Imm(8), Fld(2, obj::box_w));                                      // 028922 move.w #8,54(a2)
  op_move_w(Imm(48), Fld(2, obj::box_h));                                     // 028928 move.w #48,56(a2)
  op_move_w(Imm(16), Fld(2, obj::contact_damage));                            // 02892E move.w #16,68(a2)
  op_move_w(Imm(256), AbsW(ram::scaled_hit_points));                          // 028934 move.w #256,($FFB178).w
  TR_JSR_L(0x02893A, at::util_scale_hit_points);                              // 02893A jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(2, obj::hp));                   // 028940 move.w ($FFB178).w,64(a2)
  op_move_w(Imm(0x2E00), AbsW(slot_field(slot::PLAYER, obj::x_max)));         // 028946 move.w #$2E00,($FFC070).w
  op_addq_w(1, Fld(2, obj::state));                                           // 02894C addq.w #1,2(a2)
  TR_TAIL(at::actor_summoner_palette_028950, 0);                              // falls into the palette refresh
}

// The watching states: one test of the figure controller's state word.
void watch(uint16_t figure_state, uint32_t script, uint16_t next) {
  op_lea(AbsW(slot::address(CONTROLLER)), 2);                 // +00 lea ($FFC180).w,a2
  op_cmpi_w(figure_state, Fld(2, obj::state));                 // +04 cmpi.w #n,2(a2)
  if (br(CC_NE)) TR_RTS();                                     // +0A bne.s +1A
  op_move_l(Imm(script), Fld(1, obj::anim_script));            // +0C move.l #script,34(a1)
  op_move_w(Imm(next), Fld(1, obj::state));                    // +14 move.w #next,2(a1)
  TR_RTS();                                                    // +1A rts
}

}  // namespace

VXM_ROUTINE(0x02886C, actor_summoner_02886c) {
  op_tst_w(Fld(1, obj::hp));                                   // 02886C tst.w 64(a1)
  if (!br(CC_PL)) {                                            // 028870 bpl.s $02887C
    op_clr_w(Fld(1, obj::hp));                                 // 028872 clr.w 64(a1)
    op_move_w(Imm(9), Fld(1, obj::state));                     // 028876 move.w #9,2(a1)
  }
  const uint32_t target = state_table_target(rom::SUMMONER_STATE_TABLE);  // 02887C-028885
  if (target != SETUP) TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));     // 028886 jmp $02888A(pc,d0.w)
  tr_charge(tr_cyc_jmp(EA_PCD8X));
  summoner_setup();
}

VXM_ROUTINE(0x028950, actor_summoner_palette_028950) {
  op_tst_w(AbsW(ram::player_hp));                              // 028950 tst.w ($FFC040).w
  if (br(CC_MI)) TR_RTS();                                     // 028954 bmi.s $02896E
  op_bset(Imm(0), AbsW(ram::palette_dirty));                   // 028956 bset #0,($FFB075).w
  op_lea(AbsL(palette_line(1)), 2);                            // 02895C lea ($FFF6A0).l,a2
  op_lea(AbsL(rom::FIGURE_PALETTE), 3);                        // 028962 lea $090CFC,a3
  TR_JSR_L(0x028968, at::pal_copy_16);                         // 028968 jsr pal_copy_16
  TR_RTS();                                                    // 02896E rts
}

VXM_ROUTINE(0x028970, actor_summoner_fall_028970) {
  TR_JSR_L(0x028970, at::actor_summoner_palette_028950);                // 028970 jsr $028950
  TR_JSR_L(0x028976, at::terrain_probe_object);                         // 028976 jsr terrain_probe_object
  op_tst_w(Dn(2));                                                      // 02897C tst.w d2
  if (!br(CC_EQ)) {                                                     // 02897E beq.s $028992
    op_move_l(Imm(rom::SUMMONER_ANIM_LANDED), Fld(1, obj::anim_script));  // 028980 move.l #$0288A4,34(a1)
    op_move_b(Imm(1), Fld(1, obj::facing));                             // 028988 move.b #1,26(a1)
    op_addq_w(1, Fld(1, obj::state));                                   // 02898E addq.w #1,2(a1)
  }
  TR_JMP_L(at::terrain_slope_object);                                   // 028992 jmp terrain_slope_object
}

VXM_ROUTINE(0x028998, actor_summoner_walk_028998) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 028998 move.w ($FFB000).w,d0
  op_andi_w(7, Dn(0));                                                  // 02899C andi.w #7,d0
  if (!br(CC_NE)) {                                                     // 0289A0 bne.s $0289AC
    op_move_w(Imm(0x0205), Dn(7));                                      // 0289A2 move.w #$0205,d7
    TR_JSR_L(0x0289A6, at::snd_request);                                // 0289A6 jsr snd_request
  }
  TR_JSR_L(0x0289AC, at::actor_summoner_palette_028950);                // 0289AC jsr $028950
  op_move_w(Imm(2), Fld(1, obj::x_vel));                                // 0289B2 move.w #2,14(a1)
  op_cmpi_w(WALK_END_X, Fld(1, obj::x));                                // 0289B8 cmpi.w #$2E2B,6(a1)
  if (br(CC_CS)) TR_RTS();                                              // 0289BE bcs.s $0289DA
  op_move_l(Imm(rom::SUMMONER_ANIM_STAND), Fld(1, obj::anim_script));   // 0289C0 move.l #$0288B2,34(a1)
  op_clr_w(Fld(1, obj::x_vel));                                         // 0289C8 clr.w 14(a1)
  op_clr_b(Fld(1, obj::facing));                                        // 0289CC clr.b 26(a1)
  op_move_w(Imm(16), Fld(1, obj::substate));                            // 0289D0 move.w #16,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 0289D6 addq.w #1,2(a1)
  TR_RTS();                                                             // 0289DA rts
}

VXM_ROUTINE(0x0289DC, actor_summoner_wait_0289dc) {
  op_subq_w(1, Fld(1, obj::substate));                         // 0289DC subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                     // 0289E0 bne.s $0289EA
  TR_BSR_W(0x0289E2, at::actor_create_figure_028cae);          // 0289E2 bsr.w $028CAE
  op_addq_w(1, Fld(1, obj::state));                            // 0289E6 addq.w #1,2(a1)
  TR_RTS();                                                    // 0289EA rts
}

VXM_ROUTINE(0x0289EC, actor_summoner_watch_25_0289ec) {
  op_lea(AbsW(slot::address(CONTROLLER)), 2);                  // 0289EC lea ($FFC180).w,a2
  op_cmpi_w(45, Fld(2, obj::state));                           // 0289F0 cmpi.w #45,2(a2)
  if (!br(CC_NE)) {                                            // 0289F6 bne.s $028A00
    op_move_w(Imm(7), Fld(1, obj::state));                     // 0289F8 move.w #7,2(a1)
    TR_RTS();                                                  // 0289FE rts
  }
  op_cmpi_w(25, Fld(2, obj::state));                           // 028A00 cmpi.w #25,2(a2)
  if (br(CC_NE)) TR_RTS();                                     // 028A06 bne.s $028A16
  op_move_l(Imm(rom::SUMMONER_ANIM_CUE_A), Fld(1, obj::anim_script));  // 028A08 move.l #$0288BA,34(a1)
  op_move_w(Imm(5), Fld(1, obj::state));                       // 028A10 move.w #5,2(a1)
  TR_RTS();                                                    // 028A16 rts
}

// 028A18 lea ($FFC180).w,a2 / cmpi.w #26,2(a2) / bne.s $028A32 /
// move.l #$0288D0,34(a1) / move.w #6,2(a1) / 028A32 rts
VXM_ROUTINE(0x028A18, actor_summoner_watch_26_028a18) {
  watch(26, rom::SUMMONER_ANIM_CUE_B, 6);
}

// 028A34 lea ($FFC180).w,a2 / cmpi.w #35,2(a2) / bne.s $028A4E /
// move.l #$0288B2,34(a1) / move.w #4,2(a1) / 028A4E rts
VXM_ROUTINE(0x028A34, actor_summoner_watch_35_028a34) {
  watch(35, rom::SUMMONER_ANIM_STAND, 4);
}

VXM_ROUTINE(0x028BB2, actor_summoner_leave_028bb2) {
  op_lea(AbsL(slot::address(CONTROLLER)), 2);                  // 028BB2 lea ($FFC180).l,a2
  op_cmpi_w(45, Fld(2, obj::state));                           // 028BB8 cmpi.w #45,2(a2)
  if (br(CC_NE)) TR_RTS();                                     // 028BBE bne.s $028BC6
  TR_JMP_L(at::obj_clear_slot_a1);                             // 028BC0 jmp obj_clear_slot_a1
}                                                              // 028BC6 rts
