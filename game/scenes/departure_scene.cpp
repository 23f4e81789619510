// The departure scene actor: a two-picture scene. In the first the camera
// pans while a lead sprite sets off and leaves the screen; the player
// appears in a burst of effects and dashes off right, and the palette fades
// to white. In the second the actor decodes new graphics, builds a picture
// of sprites, fades it in and lets the chasing group ease in. Start skips
// the scene in four of its states.
#include "game/actors/state_dispatch.h"
#include "game/scenes/scene_chase_common.h"

namespace {

constexpr uint16_t SPRITE_TYPE = 87;
constexpr uint16_t COMPANION_TYPE = 363;

constexpr uint32_t LEAD_X = slot_field(scene_slot::LEAD, obj::x);
constexpr uint32_t LEAD_X_VEL = slot_field(scene_slot::LEAD, obj::x_vel);
constexpr uint32_t LEAD_Y_VEL = slot_field(scene_slot::LEAD, obj::y_vel);
constexpr uint32_t PLAYER_X = ram::player_x;
constexpr uint32_t PLAYER_Y = ram::player_y;

// movem.l d7/a0/a1/a3/a4/a6 around each decode.
constexpr uint16_t DECODE_SAVED = 0x5B80;

}  // namespace

// Data read as code: the bit test's last word and the return of
// scene_start_pressed decode as a compare that sets only the flags.
VXM_ROUTINE(0x036DAA, scene_stray_entry) {
  op_cmp_w(Idx(1, tr_ext(4, true, 117)), Dn(0));  // 036DAA cmp.w 117(a1,d4.l),d0
  TR_TAIL(at::scene_departure_run, 0);            // falls into scene_departure_run
}

VXM_ROUTINE(0x036DAE, scene_departure_run) {
  const uint32_t state_routine = state_table_target(rom::DEPARTURE_STATE_TABLE);  // 036DAE-036DB4
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));  // 036DB8 jmp $036DBC(pc,d0.w)
}

VXM_ROUTINE(0x036DDA, scene_departure_init) {
  op_clr_w(AbsW(ram::camera_mode));                                  // 036DDA clr.w ($FFB366).w
  op_move_l(Imm(0x00004000), AbsW(ram::camera_x_step));              // 036DDE move.l #$4000,($FFB1DA).w
  op_move_l(Imm(0xFFFFE800), AbsW(ram::camera_y_step));              // 036DE6 move.l #$FFFFE800,($FFB1DE).w
  op_lea(AbsW(slot::address(scene_slot::LEAD)), 2);                  // 036DEE lea ($FFC200).w,a2
  TR_BSR_W(0x036DF2, at::obj_clear_a2_keep);                         // 036DF2 bsr.w obj_clear_a2_keep
  op_move_w(Imm(SPRITE_TYPE), Ind(2));                               // 036DF6 move.w #87,(a2)
  op_move_w(Imm(1), Fld(2, obj::events));                            // 036DFA move.w #1,38(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                       // 036E00 move.b #$FF,24(a2)
  op_move_l(Imm(rom::FALLING_PLATFORM_PROP_ANIM), Fld(2, obj::anim_script));  // 036E06 move.l #$03F5AA,34(a2)
  op_move_w(Imm(0x0F50), Fld(2, obj::x));                            // 036E0E move.w #$0F50,6(a2)
  op_move_w(Imm(0x0218), Fld(2, obj::y));                            // 036E14 move.w #$0218,10(a2)
  op_lea(AbsW(slot::address(scene_slot::COMPANION)), 2);             // 036E1A lea ($FFC280).w,a2
  TR_BSR_W(0x036E1E, at::obj_clear_a2_keep);                         // 036E1E bsr.w obj_clear_a2_keep
  op_move_w(Imm(COMPANION_TYPE), Ind(2));                            // 036E22 move.w #$16B,(a2)
  op_move_w(Imm(0x0F10), Fld(2, obj::x));                            // 036E26 move.w #$0F10,6(a2)
  op_move_w(Imm(0x0220), Fld(2, obj::y));                            // 036E2C move.w #$0220,10(a2)
  op_move_w(Imm(24), Fld(1, scene_actor::end_stage));                // 036E32 move.w #24,124(a1)
  op_move_w(Imm(60), Fld(1, obj::timer));                            // 036E38 move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                  // 036E3E addq.w #1,2(a1)
  TR_TAIL(at::scene_departure_set_off, 0);                           // falls into scene_departure_set_off
}

VXM_ROUTINE(0x036E42, scene_departure_set_off) {
  op_subq_w(1, Fld(1, obj::timer));                 // 036E42 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                          // 036E46 bpl.s $036E6A
  op_move_w(Imm(0x6000), AbsW(LEAD_X_VEL + 2));     // 036E48 move.w #$6000,($FFC210).w
  op_move_l(Imm(0xFFFFD000), AbsW(LEAD_Y_VEL));     // 036E4E move.l #$FFFFD000,($FFC212).w
  op_move_w(Imm(0x0458), Dn(7));                    // 036E56 move.w #$0458,d7
  TR_JSR_L(0x036E5A, at::snd_request);              // 036E5A jsr snd_request
  op_move_w(Imm(120), Fld(1, obj::timer));          // 036E60 move.w #120,80(a1)
  op_addq_w(1, Fld(1, obj::state));                 // 036E66 addq.w #1,2(a1)
  TR_RTS();                                         // 036E6A rts
}

VXM_ROUTINE(0x036E6C, scene_departure_wait) {
  TR_BSR_W(0x036E6C, at::scene_start_pressed);                 // 036E6C bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_departure_skip, 0);         // 036E70 bne.w scene_departure_skip
  op_subq_w(1, Fld(1, obj::timer));                            // 036E74 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                     // 036E78 bpl.s $036E7E
  op_addq_w(1, Fld(1, obj::state));                            // 036E7A addq.w #1,2(a1)
  TR_RTS();                                                    // 036E7E rts
}

// The lead sprite speeds up to the right and up until it has left the
// screen; the player is then placed where it stood.
VXM_ROUTINE(0x036E80, scene_departure_leave) {
  TR_BSR_W(0x036E80, at::scene_start_pressed);                 // 036E80 bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_departure_skip, 0);         // 036E84 bne.w scene_departure_skip
  op_addi_l(0x2000, AbsW(LEAD_X_VEL));                         // 036E88 addi.l #$2000,($FFC20E).w
  op_subi_l(0x1000, AbsW(LEAD_Y_VEL));                         // 036E90 subi.l #$1000,($FFC212).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                       // 036E98 move.w ($FFB1D2).w,d0
  op_addi_w(0x0160, Dn(0));                                    // 036E9C addi.w #$160,d0
  op_cmp_w(AbsW(LEAD_X), Dn(0));                               // 036EA0 cmp.w ($FFC206).w,d0
  if (br(CC_GT)) TR_RTS();                                     // 036EA4 bgt.s $036ECE
  op_lea(AbsW(slot::address(scene_slot::LEAD)), 2);            // 036EA6 lea ($FFC200).w,a2
  TR_BSR_W(0x036EAA, at::obj_clear_a2_keep);                   // 036EAA bsr.w obj_clear_a2_keep
  op_move_w(Imm(0x0F48), AbsW(PLAYER_X));                      // 036EAE move.w #$0F48,($FFC006).w
  op_move_w(Imm(0x0244), AbsW(PLAYER_Y));                      // 036EB4 move.w #$0244,($FFC00A).w
  op_clr_w(AbsW(ram::player_flags));                           // 036EBA clr.w ($FFC026).w
  op_move_w(Imm(9), Fld(1, departure::burst_left));            // 036EBE move.w #9,82(a1)
  op_move_w(Imm(120), Fld(1, obj::timer));                     // 036EC4 move.w #120,80(a1)
  op_addq_w(1, Fld(1, obj::state));                            // 036ECA addq.w #1,2(a1)
  TR_RTS();                                                    // 036ECE rts
}

VXM_ROUTINE(0x036ED0, scene_departure_burst) {
  TR_BSR_W(0x036ED0, at::obj_find_free_effect_slot);           // 036ED0 bsr.w obj_find_free_effect_slot
  if (!br(CC_CS)) {                                            // 036ED4 bcs.s $036EF4
    op_moveq(7, 6);                                            // 036ED6 moveq #7,d6
    op_moveq(31, 7);                                           // 036ED8 moveq #31,d7
    TR_BSR_W(0x036EDA, at::obj_random_offset);                 // 036EDA bsr.w obj_random_offset
    op_add_l(AbsW(PLAYER_X), Dn(0));                           // 036EDE add.l ($FFC006).w,d0
    op_add_l(AbsW(PLAYER_Y), Dn(1));                           // 036EE2 add.l ($FFC00A).w,d1
    op_moveq(0, 2);                                            // 036EE6 moveq #0,d2
    op_moveq(0, 3);                                            // 036EE8 moveq #0,d3
    op_lea(AbsL(rom::PUFF_EFFECT_RECORD), 3);                  // 036EEA lea ($035E10).l,a3
    TR_BSR_W(0x036EF0, at::obj_spawn_effect_from_record);      // 036EF0 bsr.w obj_spawn_effect_from_record
  }
  op_subq_w(1, Fld(1, departure::burst_left));                 // 036EF4 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                     // 036EF8 bpl.s $036F08
  op_move_w(Imm(0x0269), Dn(7));                               // 036EFA move.w #$0269,d7
  TR_JSR_L(0x036EFE, at::snd_request);                         // 036EFE jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                            // 036F04 addq.w #1,2(a1)
  TR_RTS();                                                    // 036F08 rts
}

VXM_ROUTINE(0x036F0A, scene_departure_dash) {
  op_clr_b(AbsW(ram::player_hidden));                          // 036F0A clr.b ($FFC01C).w
  op_move_l(Imm(0x00080000), AbsW(ram::player_x_vel));         // 036F0E move.l #$80000,($FFC00E).w
  op_move_w(Imm(1), AbsW(ram::player_flags));                  // 036F16 move.w #1,($FFC026).w
  op_addq_w(1, Fld(1, obj::state));                            // 036F1C addq.w #1,2(a1)
  TR_TAIL(at::scene_departure_dash_run, 0);                    // falls into scene_departure_dash_run
}

// The trail is spawned before the screen-edge test, so the frame that ends
// the dash still leaves one.
VXM_ROUTINE(0x036F20, scene_departure_dash_run) {
  TR_BSR_W(0x036F20, at::scene_start_pressed);                 // 036F20 bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_departure_skip, 0);         // 036F24 bne.w scene_departure_skip
  op_addi_l(0x8000, AbsW(ram::player_x_vel));                  // 036F28 addi.l #$8000,($FFC00E).w
  TR_BSR_W(0x036F30, at::obj_find_free_effect_slot);           // 036F30 bsr.w obj_find_free_effect_slot
  if (!br(CC_CS)) {                                            // 036F34 bcs.s $036F5C
    op_move_l(AbsW(PLAYER_X), Dn(0));                          // 036F36 move.l ($FFC006).w,d0
    op_subi_l(0x00040000, Dn(0));                              // 036F3A subi.l #$40000,d0
    op_move_l(AbsW(PLAYER_Y), Dn(1));                          // 036F40 move.l ($FFC00A).w,d1
    op_subi_l(0x00080000, Dn(1));                              // 036F44 subi.l #$80000,d1
    op_move_l(Imm(0xFFE80000), Dn(2));                         // 036F4A move.l #$FFE80000,d2
    op_moveq(0, 3);                                            // 036F50 moveq #0,d3
    op_lea(AbsL(rom::DEPARTURE_TRAIL_EFFECT), 3);              // 036F52 lea ($036F78).l,a3
    TR_BSR_W(0x036F58, at::obj_spawn_effect_from_record);      // 036F58 bsr.w obj_spawn_effect_from_record
  }
  op_move_w(AbsW(ram::camera_x), Dn(0));                       // 036F5C move.w ($FFB1D2).w,d0
  op_addi_w(0x0170, Dn(0));                                    // 036F60 addi.w #$170,d0
  op_cmp_w(AbsW(PLAYER_X), Dn(0));                             // 036F64 cmp.w ($FFC006).w,d0
  if (br(CC_GE)) TR_RTS();                                     // 036F68 bge.s $036F76
  op_addq_w(1, Fld(1, obj::state));                            // 036F6A addq.w #1,2(a1)
  op_move_w(Imm(0x0EEE), Dn(1));                               // 036F6E move.w #$0EEE,d1
  TR_BRA(at::scene_fade_to_colour);                            // 036F72 bra.w scene_fade_to_colour
}

// Once the white fade has run out: the second picture's art, all four sets
// decoded and sent to VRAM in this one frame.
VXM_ROUTINE(0x036F86, scene_departure_reload) {
  op_movea_l(Fld(1, scene_actor::fade_record), 2);             // 036F86 movea.l 100(a1),a2
  op_tst_b(Disp(2, 1));                                        // 036F8A tst.b 1(a2)
  if (br(CC_NE)) TR_RTS();                                     // 036F8E bne.s $036FF0
  op_move_b(Imm(1), AbsW(ram::player_hidden));                 // 036F90 move.b #1,($FFC01C).w
  op_clr_w(AbsW(ram::player_flags));                           // 036F96 clr.w ($FFC026).w
  op_lea(AbsW(slot::address(scene_slot::COMPANION)), 2);       // 036F9A lea ($FFC280).w,a2
  TR_BSR_W(0x036F9E, at::obj_clear_a2_keep);                   // 036F9E bsr.w obj_clear_a2_keep
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));               // 036FA2 move.w #1,($FFB1D0).w
  TR_JSR_L(0x036FA8, at::scroll_reset_mode);                   // 036FA8 jsr scroll_reset_mode
  op_clr_l(AbsW(ram::camera_x));                               // 036FAE clr.l ($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                               // 036FB2 clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                          // 036FB6 clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                          // 036FBA clr.l ($FFB1DE).w
  op_movea_w(Imm(0x2000), 4);                                  // 036FBE movea.w #$2000,a4
  op_movea_l(Imm(ram::work_buffer), 6);                        // 036FC2 movea.l #$FF0000,a6
  op_lea(PcRel(rom::DEPARTURE_ART_LIST), 3);                   // 036FC8 lea $036FF2(pc),a3
  op_moveq(3, 7);                                              // 036FCC moveq #3,d7
  do {
    op_movea_l(PostInc(3), 5);                                 // 036FCE movea.l (a3)+,a5
    op_movem_store_l(DECODE_SAVED, PreDec(7));                 // 036FD0 movem.l d7/a0-a1/a3-a4/a6,-(a7)
    TR_JSR_L(0x036FD4, at::decomp_to_vram);                    // 036FD4 jsr decomp_to_vram
    op_movem_load_l(PostInc(7), DECODE_SAVED);                 // 036FDA movem.l (a7)+,d7/a0-a1/a3-a4/a6
    op_adda_w(Imm(0x2000), 4);                                 // 036FDE adda.w #$2000,a4
  } while (op_dbf(7));                                         // 036FE2 dbf d7,$036FCE
  op_move_w(Imm(20), Fld(1, obj::timer));                      // 036FE6 move.w #20,80(a1)
  op_addq_w(1, Fld(1, obj::state));                            // 036FEC addq.w #1,2(a1)
  TR_RTS();                                                    // 036FF0 rts
}

VXM_ROUTINE(0x037002, scene_departure_load_map) {
  op_movea_l(Imm(0x0000C000), 4);                              // 037002 movea.l #$C000,a4
  op_lea(AbsL(rom::DEPARTURE_PLANE_MAP), 5);                   // 037008 lea ($0C82E6).l,a5
  op_movea_l(Imm(ram::work_buffer), 6);                        // 03700E movea.l #$FF0000,a6
  op_move_l(An(1), PreDec(7));                                 // 037014 move.l a1,-(a7)
  TR_JSR_L(0x037016, at::decomp_to_vram);                      // 037016 jsr decomp_to_vram
  op_movea_l(PostInc(7), 1);                                   // 03701C movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                            // 03701E addq.w #1,2(a1)
  TR_RTS();                                                    // 037022 rts
}

// The second picture: the group, two sprites, and a fade toward four ROM
// palette lines whose colour 0 is the fourth line's first colour.
VXM_ROUTINE(0x037024, scene_departure_arrive) {
  TR_BSR_W(0x037024, at::scene_spawn_type87_parts);                       // 037024 bsr.w scene_spawn_type87_parts
  TR_BSR_W(0x037028, at::scene_place_type87_parts);                       // 037028 bsr.w scene_place_type87_parts
  op_lea(AbsW(slot::address(scene_slot::COMPANION)), 2);                  // 03702C lea ($FFC280).w,a2
  TR_BSR_W(0x037030, at::obj_clear_a2_keep);                              // 037030 bsr.w obj_clear_a2_keep
  op_move_w(Imm(SPRITE_TYPE), Ind(2));                                    // 037034 move.w #87,(a2)
  op_move_w(Imm(200), Fld(2, obj::x));                                    // 037038 move.w #200,6(a2)
  op_move_w(Imm(104), Fld(2, obj::y));                                    // 03703E move.w #104,10(a2)
  op_move_l(Imm(rom::DEPARTURE_ARRIVAL_ANIMATION), Fld(2, obj::anim_script));  // 037044 move.l #$038084,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                            // 03704C move.b #$FF,24(a2)
  op_lea(AbsW(slot::address(scene_slot::FLYER)), 2);                      // 037052 lea ($FFC380).w,a2
  TR_BSR_W(0x037056, at::obj_clear_a2_keep);                              // 037056 bsr.w obj_clear_a2_keep
  op_move_w(Imm(SPRITE_TYPE), Ind(2));                                    // 03705A move.w #87,(a2)
  op_move_w(Imm(155), Fld(2, obj::x));                                    // 03705E move.w #155,6(a2)
  op_move_w(Imm(36), Fld(2, obj::y));                                     // 037064 move.w #36,10(a2)
  op_move_w(Imm(0x4000), Disp(2, obj::x_vel.offset + 2));                 // 03706A move.w #$4000,16(a2)
  op_move_w(Imm(0x6000), Disp(2, obj::y_vel.offset + 2));                 // 037070 move.w #$6000,20(a2)
  op_move_l(Imm(rom::FLASH_SCENE_TYPE381_ANIM), Fld(2, obj::anim_script));  // 037076 move.l #$03AFB4,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                            // 03707E move.b #$FF,24(a2)
  op_move_w(Imm(1), Fld(2, obj::events));                                 // 037084 move.w #1,38(a2)
  op_lea(AbsW(ram::palette_target), 3);                                   // 03708A lea ($FFF2C0).w,a3
  op_lea(AbsL(rom::FIGURE_FLASH_PALETTE), 2);                             // 03708E lea ($06123A).l,a2
  TR_BSR_S(0x037094, at::scene_copy_palette_line);                        // 037094 bsr.s scene_copy_palette_line
  op_lea(AbsL(rom::LEAPER_PALETTE_LINE1), 2);                             // 037096 lea ($073274).l,a2
  TR_BSR_S(0x03709C, at::scene_copy_palette_line);                        // 03709C bsr.s scene_copy_palette_line
  op_lea(AbsL(rom::FIGURE_PALETTE), 2);                                   // 03709E lea ($090CFC).l,a2
  TR_BSR_S(0x0370A4, at::scene_copy_palette_line);                        // 0370A4 bsr.s scene_copy_palette_line
  op_lea(AbsL(rom::SCENE_PALETTE_LINE_D), 2);                              // 0370A6 lea ($0C8A8C).l,a2
  TR_BSR_S(0x0370AC, at::scene_copy_palette_line);                        // 0370AC bsr.s scene_copy_palette_line
  op_move_w(AbsL(rom::SCENE_PALETTE_LINE_D), AbsW(ram::palette_target));   // 0370AE move.w ($0C8A8C).l,($FFF2C0).w
  TR_BSR_W(0x0370B6, at::scene_start_fade);                               // 0370B6 bsr.w scene_start_fade
  op_move_w(Imm(0x0465), Dn(7));                                          // 0370BA move.w #$0465,d7
  TR_JSR_L(0x0370BE, at::snd_request);                                    // 0370BE jsr snd_request
  op_move_w(Imm(180), Fld(1, obj::timer));                                // 0370C4 move.w #180,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                       // 0370CA addq.w #1,2(a1)
  TR_RTS();                                                               // 0370CE rts
}

VXM_ROUTINE(0x0370DA, scene_departure_hold) {
  TR_BSR_W(0x0370DA, at::scene_start_pressed);          // 0370DA bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_departure_skip, 0);  // 0370DE bne.s scene_departure_skip
  TR_BRA(at::scene_group_ease);                         // 0370E0 bra.w scene_group_ease
}

VXM_ROUTINE(0x0370E4, scene_departure_skip) {
  op_move_w(Imm(12), Fld(1, obj::state));  // 0370E4 move.w #12,2(a1)
  TR_BRA(at::scene_finish);                // 0370EA bra.w scene_finish
}
