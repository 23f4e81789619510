// Stage set-up routines, second group. Several entries are points inside
// one routine that runs on from one into the next (the chain from $00A7D6).
#include "stages_common.h"

// Plane B shows the lower half of plane A's name table, with a mirror line
// and the partner slot as the player's reflection.
VXM_ROUTINE(0x009C26, stage_setup_mirror_plane) {
  op_move_w(Imm(0x8406), AbsL(0xC00004));                // 009C26 move.w #$8406,($C00004).l: plane B reads $C000
  op_move_w(Imm(0x0001), AbsW(ram::plane_stream_flag));  // 009C2E move.w #$0001,($FFB1A0).w
  TR_JSR_L(0x009C34, at::gfx_fill_plane_a_bottom);       // 009C34 jsr gfx_fill_plane_a_bottom
  op_move_w(Imm(0x0100), AbsW(ram::plane_b_y));          // 009C3A move.w #$0100,($FFB1BC).w
  op_move_w(Imm(0x02A0), AbsW(ram::mirror_line_y));      // 009C40 move.w #$02A0,($FFB17C).w
  op_lea(AbsW(ram::palette_target + 128), 2);            // 009C46 lea ($FFF340).w,a2: colours 64-95
  op_lea(AbsL(0x0306D2), 0);                             // 009C4A lea ($0306D2).l,a0
  op_moveq(7, 0);                                        // 009C50 moveq #7,d0
  do {
    op_move_l(PostInc(0), PostInc(2));                   // 009C52 move.l (a0)+,(a2)+
  } while (op_dbf(0));                                   // 009C54 dbf d0,$009C52
  op_lea(AbsL(0x086B16), 0);                             // 009C58 lea ($086B16).l,a0
  op_moveq(7, 0);                                        // 009C5E moveq #7,d0
  do {
    op_move_l(PostInc(0), PostInc(2));                   // 009C60 move.l (a0)+,(a2)+
  } while (op_dbf(0));                                   // 009C62 dbf d0,$009C60
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);    // 009C66 movea.l #$FFFFC100,a2
  TR_JSR_L(0x009C6C, at::obj_clear_slot_a2);             // 009C6C jsr obj_clear_slot_a2
  op_move_w(Imm(0x0125), Ind(2));                        // 009C72 move.w #$0125,(a2)
  op_lea(AbsW(slot::address(1)), 2);                     // 009C76 lea ($FFC080).w,a2
  TR_TAIL(at::stage_setup_make_type_1, 0);               // runs on into stage_setup_make_type_1
}

// Slot A2 cleared and made a type-1 object (from $009C26: the partner slot, the player's reflection).
VXM_ROUTINE(0x009C7A, stage_setup_make_type_1) {
  TR_JSR_L(0x009C7A, at::obj_clear_slot_a2);  // 009C7A jsr obj_clear_slot_a2
  op_move_w(Imm(0x0001), Ind(2));             // 009C80 move.w #$0001,(a2)
  TR_RTS();                                   // 009C84 rts
}

// A surface line, a raster effect, six objects showing one frame and two
// more, and palette colours 64-127.
VXM_ROUTINE(0x009CF2, stage_setup_surface_raster) {
  op_lea(AbsL(0x9800), 4);                               // 009CF2 lea ($009800).l,a4
  op_lea(AbsL(0x074342), 5);                             // 009CF8 lea ($074342).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 009CFE lea ($FF0000).l,a6
  TR_JSR_L(0x009D04, at::decomp_to_vram);                // 009D04 jsr decomp_to_vram
  op_move_w(Imm(0x0080), AbsW(ram::surface_level));      // 009D0A move.w #$0080,($FFB3BE).w
  TR_JSR_L(0x009D10, at::actor_create_group_d500);       // 009D10 jsr actor_create_group_d500
  op_movea_l(Imm(0xFFFF0000u | slot::address(42)), 2);   // 009D16 movea.l #$FFFFD500,a2
  op_moveq(5, 7);                                        // 009D1C moveq #5,d7
  do {
    op_move_w(Imm(0x0306), Fld(2, obj::frame));          // 009D1E move.w #$0306,22(a2)
    op_lea(Disp(2, 0x80), 2);                            // 009D24 lea $80(a2),a2
  } while (op_dbf(7));                                   // 009D28 dbf d7,$009D1E
  op_move_w(Imm(0x0002), AbsW(ram::raster_mode));        // 009D2C move.w #$0002,($FFE002).w
  TR_JSR_L(0x009D32, at::gfx_fill_plane_b_bottom);       // 009D32 jsr gfx_fill_plane_b_bottom
  TR_JSR_L(0x009D38, at::actor_load_palette_target_b);   // 009D38 jsr actor_load_palette_target_b
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);    // 009D3E movea.l #$FFFFC100,a2
  TR_JSR_L(0x009D44, at::obj_clear_slot_a2);             // 009D44 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0168), Ind(2));                        // 009D4A move.w #$0168,(a2)
  op_movea_l(Imm(0xFFFF0000u | slot::address(3)), 2);    // 009D4E movea.l #$FFFFC180,a2
  TR_JSR_L(0x009D54, at::obj_clear_slot_a2);             // 009D54 jsr obj_clear_slot_a2
  op_move_w(Imm(0x016A), Ind(2));                        // 009D5A move.w #$016A,(a2)
  TR_RTS();                                              // 009D5E rts
}

// One object and art.
VXM_ROUTINE(0x009DC8, stage_setup_object_art) {
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);  // 009DC8 movea.l #$FFFFC100,a2
  TR_JSR_L(0x009DCE, at::obj_clear_slot_a2);           // 009DCE jsr obj_clear_slot_a2
  op_move_w(Imm(0x00DC), Ind(2));                      // 009DD4 move.w #$00DC,(a2)
  op_lea(AbsL(0x4800), 4);                             // 009DD8 lea ($004800).l,a4
  op_lea(AbsL(0x05D17E), 5);                           // 009DDE lea ($05D17E).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                   // 009DE4 lea ($FF0000).l,a6
  TR_JSR_L(0x009DEA, at::decomp_to_vram);              // 009DEA jsr decomp_to_vram
  TR_RTS();                                            // 009DF0 rts
}

// One object, data and animated tiles, all four plane halves blanked, plane B at the top.
VXM_ROUTINE(0x009E5A, stage_setup_blank_planes_anim) {
  op_move_w(Imm(0x0105), AbsW(slot::address(2)));        // 009E5A move.w #$0105,($FFC100).w
  op_lea(AbsL(0x09B5B2), 5);                             // 009E60 lea ($09B5B2).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 009E66 lea ($FF0000).l,a6
  TR_JSR_L(0x009E6C, at::decomp_lzss_skip_size);         // 009E6C jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000035D6), AbsW(ram::anim_a_script));  // 009E72 move.l #$000035D6,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 009E7A clr.w ($FFB1B4).w
  TR_JSR_L(0x009E7E, at::gfx_fill_plane_a_top);          // 009E7E jsr gfx_fill_plane_a_top
  TR_JSR_L(0x009E84, at::gfx_fill_plane_a_bottom);       // 009E84 jsr gfx_fill_plane_a_bottom
  TR_JSR_L(0x009E8A, at::gfx_fill_plane_b_top);          // 009E8A jsr gfx_fill_plane_b_top
  TR_JSR_L(0x009E90, at::gfx_fill_plane_b_bottom);       // 009E90 jsr gfx_fill_plane_b_bottom
  op_clr_l(AbsW(ram::plane_b_y));                        // 009E96 clr.l ($FFB1BC).w
  TR_RTS();                                              // 009E9A rts
}

// Two objects, then the flow stage.
VXM_ROUTINE(0x00A11C, stage_setup_flow_pair) {
  op_movea_l(Imm(0xFFFF0000u | slot::address(5)), 2);  // 00A11C movea.l #$FFFFC280,a2
  TR_JSR_L(0x00A122, at::obj_clear_slot_a2);           // 00A122 jsr obj_clear_slot_a2
  op_move_w(Imm(0x00F2), Ind(2));                      // 00A128 move.w #$00F2,(a2)
  op_movea_l(Imm(0xFFFF0000u | slot::address(4)), 2);  // 00A12C movea.l #$FFFFC200,a2
  TR_JSR_L(0x00A132, at::obj_clear_slot_a2);           // 00A132 jsr obj_clear_slot_a2
  op_move_w(Imm(0x00F1), Ind(2));                      // 00A138 move.w #$00F1,(a2)
  op_move_l(Imm(0x00019010), Disp(2, 84));             // 00A13C move.l #$00019010,84(a2)
  TR_TAIL(at::stage_setup_flow, 0);                    // runs on into stage_setup_flow
}

// Scroll effect 10, art, data, animated tiles and a flow with a sideways push.
VXM_ROUTINE(0x00A144, stage_setup_flow) {
  op_move_w(Imm(0x000A), AbsW(ram::scroll_mode));          // 00A144 move.w #$000A,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00A14A clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::plane_b_y));                          // 00A14E clr.l ($FFB1BC).w
  op_lea(AbsL(0x3400), 4);                                 // 00A152 lea ($003400).l,a4
  op_lea(AbsL(0x08756E), 5);                               // 00A158 lea ($08756E).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                       // 00A15E lea ($FF0000).l,a6
  TR_JSR_L(0x00A164, at::decomp_to_vram);                  // 00A164 jsr decomp_to_vram
  op_lea(AbsL(0x4800), 4);                                 // 00A16A lea ($004800).l,a4
  op_lea(AbsL(0x08B71A), 5);                               // 00A170 lea ($08B71A).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                       // 00A176 lea ($FF0000).l,a6
  TR_JSR_L(0x00A17C, at::decomp_to_vram);                  // 00A17C jsr decomp_to_vram
  op_lea(AbsL(0x087184), 5);                               // 00A182 lea ($087184).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                       // 00A188 lea ($FF0000).l,a6
  TR_JSR_L(0x00A18E, at::decomp_lzss_skip_size);           // 00A18E jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000034FE), AbsW(ram::anim_a_script));    // 00A194 move.l #$000034FE,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                       // 00A19C clr.w ($FFB1B4).w
  op_move_l(Imm(0xFFFF9000), AbsW(ram::flow_vector));      // 00A1A0 move.l #$FFFF9000,($FFB18C).w
  op_move_l(Imm(0x00007000), AbsW(ram::flow_vector + 4));  // 00A1A8 move.l #$00007000,($FFB190).w
  TR_RTS();                                                // 00A1B0 rts
}

// Scroll effect 10, art and one object.
VXM_ROUTINE(0x00A270, stage_setup_scroll10_object) {
  op_move_w(Imm(0x000A), AbsW(ram::scroll_mode));  // 00A270 move.w #$000A,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));           // 00A276 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::plane_b_y));                  // 00A27A clr.l ($FFB1BC).w
  op_lea(AbsL(0x3400), 4);                         // 00A27E lea ($003400).l,a4
  op_lea(AbsL(0x08756E), 5);                       // 00A284 lea ($08756E).l,a5
  op_lea(AbsL(ram::work_buffer), 6);               // 00A28A lea ($FF0000).l,a6
  TR_JSR_L(0x00A290, at::decomp_to_vram);          // 00A290 jsr decomp_to_vram
  op_lea(AbsL(0x4800), 4);                         // 00A296 lea ($004800).l,a4
  op_lea(AbsL(0x08B71A), 5);                       // 00A29C lea ($08B71A).l,a5
  op_lea(AbsL(ram::work_buffer), 6);               // 00A2A2 lea ($FF0000).l,a6
  TR_JSR_L(0x00A2A8, at::decomp_to_vram);          // 00A2A8 jsr decomp_to_vram
  op_move_w(Imm(0x0085), AbsW(slot::address(8)));  // 00A2AE move.w #$0085,($FFC400).w
  op_clr_l(AbsW(slot::address(8) + obj::state));   // 00A2B4 clr.l ($FFC402).w
  TR_RTS();                                        // 00A2B8 rts
}

// Scroll effect 10, art, data and animated tiles.
VXM_ROUTINE(0x00A30E, stage_setup_scroll10_anim) {
  op_move_w(Imm(0x000A), AbsW(ram::scroll_mode));        // 00A30E move.w #$000A,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 00A314 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::plane_b_y));                        // 00A318 clr.l ($FFB1BC).w
  op_lea(AbsL(0x4800), 4);                               // 00A31C lea ($004800).l,a4
  op_lea(AbsL(0x08B71A), 5);                             // 00A322 lea ($08B71A).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00A328 lea ($FF0000).l,a6
  TR_JSR_L(0x00A32E, at::decomp_to_vram);                // 00A32E jsr decomp_to_vram
  op_lea(AbsL(0x086B96), 5);                             // 00A334 lea ($086B96).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00A33A lea ($FF0000).l,a6
  TR_JSR_L(0x00A340, at::decomp_lzss_skip_size);         // 00A340 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00003528), AbsW(ram::anim_a_script));  // 00A346 move.l #$00003528,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 00A34E clr.w ($FFB1B4).w
  TR_RTS();                                              // 00A352 rts
}

// All plane halves blanked, plain scrolling, one object.
VXM_ROUTINE(0x00A3AA, stage_setup_blank_planes) {
  TR_JSR_L(0x00A3AA, at::gfx_fill_plane_b_bottom);  // 00A3AA jsr gfx_fill_plane_b_bottom
  TR_JSR_L(0x00A3B0, at::gfx_fill_plane_b_top);     // 00A3B0 jsr gfx_fill_plane_b_top
  TR_JSR_L(0x00A3B6, at::gfx_fill_plane_a_top);     // 00A3B6 jsr gfx_fill_plane_a_top
  TR_JSR_L(0x00A3BC, at::gfx_fill_plane_a_bottom);  // 00A3BC jsr gfx_fill_plane_a_bottom
  op_clr_w(AbsW(ram::scroll_mode));                 // 00A3C2 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));            // 00A3C6 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::plane_b_y));                   // 00A3CA clr.l ($FFB1BC).w
  op_move_w(Imm(0x00D0), AbsW(slot::address(2)));   // 00A3CE move.w #$00D0,($FFC100).w
  TR_RTS();                                         // 00A3D4 rts
}

// Scroll effect 15, then the chain's art.
VXM_ROUTINE(0x00A746, stage_setup_scroll15) {
  op_move_w(Imm(0x000F), AbsW(ram::scroll_mode));  // 00A746 move.w #$000F,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));           // 00A74C clr.w ($FFB3BA).w
  TR_BRA(at::stage_setup_chain_art);               // 00A750 bra.w $00A7E6
}

// Five objects in a row, 64 pixels apart, then the chain from scroll effect 13.
VXM_ROUTINE(0x00A754, stage_setup_object_row) {
  op_movea_l(Imm(0xFFFF0000u | slot::address(8)), 2);    // 00A754 movea.l #$FFFFC400,a2
  op_move_l(Imm(0x00800000), Dn(1));                     // 00A75A move.l #$00800000,d1
  op_moveq(4, 2);                                        // 00A760 moveq #4,d2
  do {
    op_movem_store_l(0x0006, PreDec(7));                 // 00A762 movem.l d1-d2,-(a7): the clear zeroes them
    TR_JSR_L(0x00A766, at::obj_clear_a2_keep);           // 00A766 jsr obj_clear_a2_keep
    op_movem_load_l(PostInc(7), 0x0006);                 // 00A76C movem.l (a7)+,d1-d2
    op_move_w(Imm(0x00BA), Ind(2));                      // 00A770 move.w #$00BA,(a2)
    op_clr_l(Fld(2, obj::state));                        // 00A774 clr.l 2(a2)
    op_move_l(Dn(1), Fld(2, obj::x));                    // 00A778 move.l d1,6(a2)
    op_move_l(Imm(0x0A600000), Fld(2, obj::y));          // 00A77C move.l #$0A600000,10(a2)
    op_lea(Disp(2, 0x80), 2);                            // 00A784 lea $80(a2),a2
    op_addi_l(0x00400000, Dn(1));                        // 00A788 addi.l #$00400000,d1
  } while (op_dbf(2));                                   // 00A78E dbf d2,$00A762
  TR_BRA(at::stage_setup_chain_scroll13);                // 00A792 bra.s $00A7DC
}

// One object, then the chain.
VXM_ROUTINE(0x00A7D6, stage_setup_chain_object) {
  op_move_w(Imm(0x00D2), AbsW(slot::address(2)));  // 00A7D6 move.w #$00D2,($FFC100).w
  TR_TAIL(at::stage_setup_chain_scroll13, 0);      // runs on into stage_setup_chain_scroll13
}

// Scroll effect 13, then the chain's art.
VXM_ROUTINE(0x00A7DC, stage_setup_chain_scroll13) {
  op_move_w(Imm(0x000D), AbsW(ram::scroll_mode));  // 00A7DC move.w #$000D,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));           // 00A7E2 clr.w ($FFB3BA).w
  TR_TAIL(at::stage_setup_chain_art, 0);           // runs on into stage_setup_chain_art
}

// Art for the lower half of plane B, then the chain's end.
VXM_ROUTINE(0x00A7E6, stage_setup_chain_art) {
  op_movem_store_l(0x0100, PreDec(7));     // 00A7E6 movem.l a0,-(a7)
  op_lea(AbsL(0xF000), 4);                 // 00A7EA lea ($00F000).l,a4
  op_lea(AbsL(0x09DE30), 5);               // 00A7F0 lea ($09DE30).l,a5
  op_lea(AbsL(ram::work_buffer), 6);       // 00A7F6 lea ($FF0000).l,a6
  TR_JSR_L(0x00A7FC, at::decomp_to_vram);  // 00A7FC jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);     // 00A802 movem.l (a7)+,a0
  TR_TAIL(at::stage_setup_chain_tail, 0);  // runs on into stage_setup_chain_tail
}

// The chain's common end: data, animated tiles, plane B at rest.
VXM_ROUTINE(0x00A806, stage_setup_chain_tail) {
  op_lea(AbsL(0x09B5B2), 5);                             // 00A806 lea ($09B5B2).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00A80C lea ($FF0000).l,a6
  TR_JSR_L(0x00A812, at::decomp_lzss_skip_size);         // 00A812 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000034E0), AbsW(ram::anim_a_script));  // 00A818 move.l #$000034E0,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 00A820 clr.w ($FFB1B4).w
  op_clr_l(AbsW(ram::plane_b_x));                        // 00A824 clr.l ($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                        // 00A828 clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                   // 00A82C clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                   // 00A830 clr.l ($FFB1C4).w
  TR_RTS();                                              // 00A834 rts
}

// Art for the lower half of plane B, a palette script, one object, scroll effect 13, then the chain's end.
VXM_ROUTINE(0x00A794, stage_setup_palette_script) {
  op_movem_store_l(0x0100, PreDec(7));             // 00A794 movem.l a0,-(a7)
  op_lea(AbsL(0xF000), 4);                         // 00A798 lea ($00F000).l,a4
  op_lea(AbsL(0x09E954), 5);                       // 00A79E lea ($09E954).l,a5
  op_lea(AbsL(ram::work_buffer), 6);               // 00A7A4 lea ($FF0000).l,a6
  TR_JSR_L(0x00A7AA, at::decomp_to_vram);          // 00A7AA jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);             // 00A7B0 movem.l (a7)+,a0
  op_lea(AbsL(0x00A848), 1);                       // 00A7B4 lea ($00A848).l,a1
  op_lea(AbsW(ram::palette_scripts + 16), 0);      // 00A7BA lea ($FFF0D0).w,a0
  TR_JSR_L(0x00A7BE, at::pal_start_script_at);     // 00A7BE jsr pal_start_script_at
  op_move_w(Imm(0x00D1), AbsW(slot::address(2)));  // 00A7C4 move.w #$00D1,($FFC100).w
  op_move_w(Imm(0x000D), AbsW(ram::scroll_mode));  // 00A7CA move.w #$000D,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));           // 00A7D0 clr.w ($FFB3BA).w
  TR_BRA(at::stage_setup_chain_tail);              // 00A7D4 bra.s $00A806
}

// The chain's end once more, plain scrolling and one object.
VXM_ROUTINE(0x00A9A0, stage_setup_still_plane_b) {
  op_lea(AbsL(0x09B5B2), 5);                             // 00A9A0 lea ($09B5B2).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00A9A6 lea ($FF0000).l,a6
  TR_JSR_L(0x00A9AC, at::decomp_lzss_skip_size);         // 00A9AC jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000034E0), AbsW(ram::anim_a_script));  // 00A9B2 move.l #$000034E0,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 00A9BA clr.w ($FFB1B4).w
  op_clr_l(AbsW(ram::plane_b_x));                        // 00A9BE clr.l ($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                        // 00A9C2 clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                   // 00A9C6 clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                   // 00A9CA clr.l ($FFB1C4).w
  op_clr_w(AbsW(ram::scroll_mode));                      // 00A9CE clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 00A9D2 clr.w ($FFB3BA).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);    // 00A9D6 movea.l #$FFFFC100,a2
  TR_JSR_L(0x00A9DC, at::obj_clear_slot_a2);             // 00A9DC jsr obj_clear_slot_a2
  op_move_w(Imm(0x00FF), Ind(2));                        // 00A9E2 move.w #$00FF,(a2)
  TR_RTS();                                              // 00A9E6 rts
}

// Bytes between two set-up routines that decode as clr.b (a7) / rts; no
// routine reaches them.
VXM_ROUTINE(0x00AAB2, stage_setup_stray_entry) {
  op_clr_b(Ind(7));  // 00AAB2 clr.b (a7)
  TR_RTS();          // 00AAB4 rts
}

// One object, the lower half of plane B blanked, data and animated tiles, plane B at x = 256.
VXM_ROUTINE(0x00AABC, stage_setup_plane_b_offset) {
  op_move_w(Imm(0x00D4), AbsW(slot::address(4)));        // 00AABC move.w #$00D4,($FFC200).w
  TR_JSR_L(0x00AAC2, at::gfx_fill_plane_b_bottom);       // 00AAC2 jsr gfx_fill_plane_b_bottom
  op_lea(AbsL(0x09B5B2), 5);                             // 00AAC8 lea ($09B5B2).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00AACE lea ($FF0000).l,a6
  TR_JSR_L(0x00AAD4, at::decomp_lzss_skip_size);         // 00AAD4 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000034E0), AbsW(ram::anim_a_script));  // 00AADA move.l #$000034E0,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 00AAE2 clr.w ($FFB1B4).w
  op_clr_w(AbsW(ram::scroll_mode));                      // 00AAE6 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 00AAEA clr.w ($FFB3BA).w
  op_move_l(Imm(0x01000000), AbsW(ram::plane_b_x));      // 00AAEE move.l #$01000000,($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                        // 00AAF6 clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                   // 00AAFA clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                   // 00AAFE clr.l ($FFB1C4).w
  TR_RTS();                                              // 00AB02 rts
}

// One object, the lower half of plane B blanked.
VXM_ROUTINE(0x00AB6E, stage_setup_object_plane_b) {
  op_move_w(Imm(0x00D4), AbsW(slot::address(4)));   // 00AB6E move.w #$00D4,($FFC200).w
  TR_JSR_L(0x00AB74, at::gfx_fill_plane_b_bottom);  // 00AB74 jsr gfx_fill_plane_b_bottom
  op_clr_w(AbsW(ram::scroll_mode));                 // 00AB7A clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));            // 00AB7E clr.w ($FFB3BA).w
  TR_RTS();                                         // 00AB82 rts
}

// Whole prepared name tables for plane A; the camera stands still; a fixed player start.
VXM_ROUTINE(0x00ABEE, stage_setup_prebuilt_screen) {
  op_clr_l(AbsW(ram::camera_x));                                // 00ABEE clr.l ($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                                // 00ABF2 clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                           // 00ABF6 clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                           // 00ABFA clr.l ($FFB1DE).w
  op_clr_l(AbsW(ram::plane_b_x));                               // 00ABFE clr.l ($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                               // 00AC02 clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                          // 00AC06 clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                          // 00AC0A clr.l ($FFB1C4).w
  op_movem_store_l(0x0100, PreDec(7));                          // 00AC0E movem.l a0,-(a7)
  op_lea(AbsL(0xC000), 4);                                      // 00AC12 lea ($00C000).l,a4
  op_lea(AbsL(0x09D4E0), 5);                                    // 00AC18 lea ($09D4E0).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00AC1E lea ($FF0000).l,a6
  TR_JSR_L(0x00AC24, at::decomp_to_vram);                       // 00AC24 jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);                          // 00AC2A movem.l (a7)+,a0
  op_movem_store_l(0x0100, PreDec(7));                          // 00AC2E movem.l a0,-(a7)
  op_lea(AbsL(0xD000), 4);                                      // 00AC32 lea ($00D000).l,a4
  op_lea(AbsL(0x09D8EC), 5);                                    // 00AC38 lea ($09D8EC).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00AC3E lea ($FF0000).l,a6
  TR_JSR_L(0x00AC44, at::decomp_to_vram);                       // 00AC44 jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);                          // 00AC4A movem.l (a7)+,a0
  op_lea(AbsL(0x09AC96), 5);                                    // 00AC4E lea ($09AC96).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00AC54 lea ($FF0000).l,a6
  TR_JSR_L(0x00AC5A, at::decomp_lzss_skip_size);                // 00AC5A jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000034B6), AbsW(ram::anim_a_script));         // 00AC60 move.l #$000034B6,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                            // 00AC68 clr.w ($FFB1B4).w
  op_move_w(Imm(0x0013), AbsW(slot::address(0) + obj::state));  // 00AC6C move.w #$0013,($FFC002).w
  op_move_l(Imm(0x00200000), AbsW(slot::address(0) + obj::x));  // 00AC72 move.l #$00200000,($FFC006).w
  op_move_l(Imm(0x00500000), AbsW(slot::address(0) + obj::y));  // 00AC7A move.l #$00500000,($FFC00A).w
  op_move_w(Imm(0x0030), AbsW(slot::address(0) + obj::y_min));  // 00AC82 move.w #$0030,($FFC072).w
  op_move_w(Imm(0x00DF), AbsW(slot::address(0) + obj::y_max));  // 00AC88 move.w #$00DF,($FFC074).w
  op_move_w(Imm(0x000E), AbsW(ram::scroll_mode));               // 00AC8E move.w #$000E,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                        // 00AC94 clr.w ($FFB3BA).w
  op_move_w(Imm(0x00B3), AbsW(slot::address(2)));               // 00AC98 move.w #$00B3,($FFC100).w
  op_clr_l(AbsW(slot::address(2) + obj::state));                // 00AC9E clr.l ($FFC102).w
  TR_RTS();                                                     // 00ACA2 rts
}
