// Stage set-up routines, first group: what a stage's record cannot say
// itself (extra art, data for animated tiles, scroll effects, layouts,
// fixed objects, a palette script), run by stage_load after the player is
// placed.
#include "stages_common.h"

// Art, scroll effect 1, two fixed objects and animated tiles.
VXM_ROUTINE(0x00883C, stage_setup_two_objects_anim) {
  op_lea(AbsL(0x4800), 4);                               // 00883C lea ($004800).l,a4
  op_lea(AbsL(0x05E23A), 5);                             // 008842 lea ($05E23A).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 008848 lea ($FF0000).l,a6
  TR_JSR_L(0x00884E, at::decomp_to_vram);                // 00884E jsr decomp_to_vram
  op_move_w(Imm(0x0001), AbsW(ram::scroll_mode));        // 008854 move.w #$0001,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 00885A clr.w ($FFB3BA).w
  op_move_w(Imm(0x0007), AbsW(slot::address(30)));       // 00885E move.w #$0007,($FFCF00).w
  op_clr_l(AbsW(slot::address(30) + obj::state));        // 008864 clr.l ($FFCF02).w
  op_move_w(Imm(0x003B), AbsW(slot::address(31)));       // 008868 move.w #$003B,($FFCF80).w
  op_clr_l(AbsW(slot::address(31) + obj::state));        // 00886E clr.l ($FFCF82).w
  op_lea(AbsL(0x071344), 5);                             // 008872 lea ($071344).l,a5
  op_lea(AbsL(ram::anim_tile_data), 6);                  // 008878 lea ($FFA800).l,a6
  TR_JSR_L(0x00887E, at::decomp_lzss_skip_size);         // 00887E jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000033FC), AbsW(ram::anim_a_script));  // 008884 move.l #$000033FC,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 00888C clr.w ($FFB1B4).w
  TR_RTS();                                              // 008890 rts
}

namespace {
// From the clear of scroll_mode_step on; the early entry joins here.
void alt_layout_anim_from_step() {
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 0088FE clr.w ($FFB3BA).w
  op_move_l(Imm(0x00FF5000), AbsW(ram::layout_ptr));     // 008902 move.l #$00FF5000,($FFB1FA).w
  op_lea(AbsL(0x071344), 5);                             // 00890A lea ($071344).l,a5
  op_lea(AbsL(ram::anim_tile_data), 6);                  // 008910 lea ($FFA800).l,a6
  TR_JSR_L(0x008916, at::decomp_lzss_skip_size);         // 008916 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000033FC), AbsW(ram::anim_a_script));  // 00891C move.l #$000033FC,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 008924 clr.w ($FFB1B4).w
  tr_rts();                                                  // 008928 rts
}
}  // namespace

// An entry two bytes ahead of stage_setup_alt_layout_anim: its first words
// read as divu.w ($31FC).w,d4 / ori.b #$B8,d5, then the rest of it runs,
// leaving scroll_mode as it was.
VXM_ROUTINE(0x0088F6, stage_setup_alt_layout_anim_early) {
  op_divu(AbsW(0x0031FC), 4);  // 0088F6 divu.w ($31FC).w,d4: a zero divisor changes nothing
  op_ori_b(0xB8, Dn(5));       // 0088FA ori.b #$B8,d5
  alt_layout_anim_from_step();
}

// Scroll effect 5 on the second layout, with animated tiles.
VXM_ROUTINE(0x0088F8, stage_setup_alt_layout_anim) {
  op_move_w(Imm(0x0005), AbsW(ram::scroll_mode));        // 0088F8 move.w #$0005,($FFB3B8).w
  alt_layout_anim_from_step();  // 0088FE-008926
}

// Plain scrolling, art and animated tiles.
VXM_ROUTINE(0x008992, stage_setup_plain_anim) {
  op_clr_w(AbsW(ram::scroll_mode));                      // 008992 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 008996 clr.w ($FFB3BA).w
  op_lea(AbsL(0x4800), 4);                               // 00899A lea ($004800).l,a4
  op_lea(AbsL(0x06BFBC), 5);                             // 0089A0 lea ($06BFBC).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 0089A6 lea ($FF0000).l,a6
  TR_JSR_L(0x0089AC, at::decomp_to_vram);                // 0089AC jsr decomp_to_vram
  op_lea(AbsL(0x0718A2), 5);                             // 0089B2 lea ($0718A2).l,a5
  op_lea(AbsL(ram::anim_tile_data), 6);                  // 0089B8 lea ($FFA800).l,a6
  TR_JSR_L(0x0089BE, at::decomp_lzss_skip_size);         // 0089BE jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00003426), AbsW(ram::anim_a_script));  // 0089C4 move.l #$00003426,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 0089CC clr.w ($FFB1B4).w
  TR_RTS();                                              // 0089D0 rts
}

// Extra art, the player parked and hidden, one object in a slot that is not cleared.
VXM_ROUTINE(0x008A38, stage_setup_player_parked) {
  op_clr_w(AbsW(ram::scroll_mode));                             // 008A38 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                        // 008A3C clr.w ($FFB3BA).w
  op_lea(AbsL(0x3400), 4);                                      // 008A40 lea ($003400).l,a4
  op_lea(AbsL(0x08756E), 5);                                    // 008A46 lea ($08756E).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 008A4C lea ($FF0000).l,a6
  TR_JSR_L(0x008A52, at::decomp_to_vram);                       // 008A52 jsr decomp_to_vram
  op_lea(AbsL(0x4800), 4);                                      // 008A58 lea ($004800).l,a4
  op_lea(AbsL(0x06BFBC), 5);                                    // 008A5E lea ($06BFBC).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 008A64 lea ($FF0000).l,a6
  TR_JSR_L(0x008A6A, at::decomp_to_vram);                       // 008A6A jsr decomp_to_vram
  op_lea(PcRel(0x008A92), 0);                                   // 008A70 lea $008A92(pc),a0
  TR_JSR_L(0x008A74, at::decomp_art_load_now);                  // 008A74 jsr decomp_art_load_now
  op_move_w(Imm(0x001E), AbsW(slot::address(0) + obj::state));  // 008A7A move.w #$001E,($FFC002).w
  op_move_b(Imm(0x01), AbsW(slot::address(0) + obj::hidden));   // 008A80 move.b #$01,($FFC01C).w
  op_move_w(Imm(0x0056), AbsW(slot::address(7)));               // 008A86 move.w #$0056,($FFC380).w
  op_clr_w(AbsW(slot::address(7) + obj::state));                // 008A8C clr.w ($FFC382).w
  TR_RTS();                                                     // 008A90 rts
}

// Scroll effect 6 on the second layout, blocks drawn in front of sprites, animated tiles.
VXM_ROUTINE(0x008B06, stage_setup_priority_blocks) {
  op_move_w(Imm(0x0006), AbsW(ram::scroll_mode));        // 008B06 move.w #$0006,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 008B0C clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::plane_b_y));                        // 008B10 clr.l ($FFB1BC).w
  op_move_l(Imm(0x00FF5000), AbsW(ram::layout_ptr));     // 008B14 move.l #$00FF5000,($FFB1FA).w
  op_lea(AbsL(0x4800), 4);                               // 008B1C lea ($004800).l,a4
  op_lea(AbsL(0x06BFBC), 5);                             // 008B22 lea ($06BFBC).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 008B28 lea ($FF0000).l,a6
  TR_JSR_L(0x008B2E, at::decomp_to_vram);                // 008B2E jsr decomp_to_vram
  op_lea(AbsL(0x0718A2), 5);                             // 008B34 lea ($0718A2).l,a5
  op_lea(AbsL(ram::anim_tile_data), 6);                  // 008B3A lea ($FFA800).l,a6
  TR_JSR_L(0x008B40, at::decomp_lzss_skip_size);         // 008B40 jsr decomp_lzss_skip_size
  op_lea(AbsL(ram::stage_block_defs), 3);                // 008B46 lea ($FF8000).l,a3
  op_move_w(Imm(1), Dn(0));                              // 008B4C move.w #1,d0
  op_move_w(Imm(63), Dn(1));                             // 008B50 move.w #63,d1
  TR_JSR_L(0x008B54, at::obj_set_tile_priority);         // 008B54 jsr obj_set_tile_priority
  op_lea(AbsL(ram::stage_block_defs), 3);                // 008B5A lea ($FF8000).l,a3
  op_move_w(Imm(72), Dn(0));                             // 008B60 move.w #72,d0
  op_move_w(Imm(73), Dn(1));                             // 008B64 move.w #73,d1
  TR_JSR_L(0x008B68, at::obj_set_tile_priority);         // 008B68 jsr obj_set_tile_priority
  op_lea(AbsL(ram::stage_block_defs), 3);                // 008B6E lea ($FF8000).l,a3
  op_move_w(Imm(80), Dn(0));                             // 008B74 move.w #80,d0
  op_move_w(Imm(122), Dn(1));                            // 008B78 move.w #122,d1
  TR_JSR_L(0x008B7C, at::obj_set_tile_priority);         // 008B7C jsr obj_set_tile_priority
  op_move_l(Imm(0x00003426), AbsW(ram::anim_a_script));  // 008B82 move.l #$00003426,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 008B8A clr.w ($FFB1B4).w
  TR_RTS();                                              // 008B8E rts
}

// A surface line with its objects and raster effect, scroll effect 9, a palette script.
VXM_ROUTINE(0x0091EE, stage_setup_surface_palette_script) {
  op_lea(AbsL(0x3800), 4);                               // 0091EE lea ($003800).l,a4
  op_lea(AbsL(0x07AADE), 5);                             // 0091F4 lea ($07AADE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 0091FA lea ($FF0000).l,a6
  TR_JSR_L(0x009200, at::decomp_to_vram);                // 009200 jsr decomp_to_vram
  op_lea(AbsL(0x5800), 4);                               // 009206 lea ($005800).l,a4
  op_lea(AbsL(0x074342), 5);                             // 00920C lea ($074342).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 009212 lea ($FF0000).l,a6
  TR_JSR_L(0x009218, at::decomp_to_vram);                // 009218 jsr decomp_to_vram
  op_lea(AbsL(0x07B538), 5);                             // 00921E lea ($07B538).l,a5
  op_lea(AbsL(ram::anim_tile_data), 6);                  // 009224 lea ($FFA800).l,a6
  TR_JSR_L(0x00922A, at::decomp_lzss_skip_size);         // 00922A jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00003486), AbsW(ram::anim_a_script));  // 009230 move.l #$00003486,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 009238 clr.w ($FFB1B4).w
  op_move_w(Imm(0x01AD), AbsW(ram::surface_level));      // 00923C move.w #$01AD,($FFB3BE).w
  TR_JSR_L(0x009242, at::actor_create_group_d500);       // 009242 jsr actor_create_group_d500
  op_move_w(Imm(0x0002), AbsW(ram::raster_mode));        // 009248 move.w #$0002,($FFE002).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 00924E clr.w ($FFB3BA).w
  op_move_w(Imm(0x0009), AbsW(ram::scroll_mode));        // 009252 move.w #$0009,($FFB3B8).w
  op_move_l(An(1), PreDec(7));                           // 009258 move.l a1,-(a7)
  op_lea(AbsL(0x014D72), 1);                             // 00925A lea ($014D72).l,a1
  op_lea(AbsW(ram::palette_scripts + 16), 0);            // 009260 lea ($FFF0D0).w,a0
  TR_JSR_L(0x009264, at::pal_start_script_at);           // 009264 jsr pal_start_script_at
  op_movea_l(PostInc(7), 1);                             // 00926A movea.l (a7)+,a1
  TR_RTS();                                              // 00926C rts
}

// As the previous one with more art, another surface height, scroll effect 13 and the second layout.
VXM_ROUTINE(0x009340, stage_setup_surface_alt_layout) {
  op_lea(AbsL(0x3800), 4);                               // 009340 lea ($003800).l,a4
  op_lea(AbsL(0x07AADE), 5);                             // 009346 lea ($07AADE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00934C lea ($FF0000).l,a6
  TR_JSR_L(0x009352, at::decomp_to_vram);                // 009352 jsr decomp_to_vram
  op_lea(AbsL(0x5800), 4);                               // 009358 lea ($005800).l,a4
  op_lea(AbsL(0x074342), 5);                             // 00935E lea ($074342).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 009364 lea ($FF0000).l,a6
  TR_JSR_L(0x00936A, at::decomp_to_vram);                // 00936A jsr decomp_to_vram
  op_lea(AbsL(0xF000), 4);                               // 009370 lea ($00F000).l,a4
  op_lea(AbsL(0x07DB88), 5);                             // 009376 lea ($07DB88).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00937C lea ($FF0000).l,a6
  TR_JSR_L(0x009382, at::decomp_to_vram);                // 009382 jsr decomp_to_vram
  op_lea(AbsL(0x07B538), 5);                             // 009388 lea ($07B538).l,a5
  op_lea(AbsL(ram::anim_tile_data), 6);                  // 00938E lea ($FFA800).l,a6
  TR_JSR_L(0x009394, at::decomp_lzss_skip_size);         // 009394 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00003486), AbsW(ram::anim_a_script));  // 00939A move.l #$00003486,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 0093A2 clr.w ($FFB1B4).w
  op_move_w(Imm(0x0190), AbsW(ram::surface_level));      // 0093A6 move.w #$0190,($FFB3BE).w
  TR_JSR_L(0x0093AC, at::actor_create_group_d500);       // 0093AC jsr actor_create_group_d500
  op_move_w(Imm(0x0002), AbsW(ram::raster_mode));        // 0093B2 move.w #$0002,($FFE002).w
  op_move_w(Imm(0x000D), AbsW(ram::scroll_mode));        // 0093B8 move.w #$000D,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                 // 0093BE clr.w ($FFB3BA).w
  op_move_l(Imm(0x00FF5000), AbsW(ram::layout_ptr));     // 0093C2 move.l #$00FF5000,($FFB1FA).w
  TR_RTS();                                              // 0093CA rts
}

// The type-147 stage: art, a layout decoded to extra_layout, one object, scroll effect 9.
VXM_ROUTINE(0x009430, stage_setup_type147_slot4) {
  op_lea(AbsL(0x3800), 4);                             // 009430 lea ($003800).l,a4
  op_lea(AbsL(0x07AADE), 5);                           // 009436 lea ($07AADE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                   // 00943C lea ($FF0000).l,a6
  TR_JSR_L(0x009442, at::decomp_to_vram);              // 009442 jsr decomp_to_vram
  op_lea(AbsL(0x5800), 4);                             // 009448 lea ($005800).l,a4
  op_lea(AbsL(0x07A652), 5);                           // 00944E lea ($07A652).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                   // 009454 lea ($FF0000).l,a6
  TR_JSR_L(0x00945A, at::decomp_to_vram);              // 00945A jsr decomp_to_vram
  op_lea(AbsL(0x07C690), 5);                           // 009460 lea ($07C690).l,a5
  op_lea(AbsL(ram::extra_layout), 6);                  // 009466 lea ($FF6000).l,a6
  TR_JSR_L(0x00946C, at::decomp_lzss_skip_size);       // 00946C jsr decomp_lzss_skip_size
  op_movea_l(Imm(0xFFFF0000u | slot::address(4)), 2);  // 009472 movea.l #$FFFFC200,a2
  TR_JSR_L(0x009478, at::obj_clear_slot_a2);           // 009478 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0093), Ind(2));                      // 00947E move.w #$0093,(a2)
  op_move_w(Imm(0x0120), Fld(2, obj::x));              // 009482 move.w #$0120,6(a2)
  op_move_w(Imm(0x00E0), Fld(2, obj::y));              // 009488 move.w #$00E0,10(a2)
  op_clr_w(AbsW(ram::scroll_mode_step));               // 00948E clr.w ($FFB3BA).w
  op_move_w(Imm(0x0009), AbsW(ram::scroll_mode));      // 009492 move.w #$0009,($FFB3B8).w
  TR_RTS();                                            // 009498 rts
}

// The type-147 stage: art, a layout decoded to extra_layout, one object, scroll effect 9.
VXM_ROUTINE(0x009500, stage_setup_type147_alt_layout) {
  op_lea(AbsL(0x3800), 4);                             // 009500 lea ($003800).l,a4
  op_lea(AbsL(0x07AADE), 5);                           // 009506 lea ($07AADE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                   // 00950C lea ($FF0000).l,a6
  TR_JSR_L(0x009512, at::decomp_to_vram);              // 009512 jsr decomp_to_vram
  op_lea(AbsL(0x5800), 4);                             // 009518 lea ($005800).l,a4
  op_lea(AbsL(0x07A652), 5);                           // 00951E lea ($07A652).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                   // 009524 lea ($FF0000).l,a6
  TR_JSR_L(0x00952A, at::decomp_to_vram);              // 00952A jsr decomp_to_vram
  op_lea(AbsL(0x07C690), 5);                           // 009530 lea ($07C690).l,a5
  op_lea(AbsL(ram::extra_layout), 6);                  // 009536 lea ($FF6000).l,a6
  TR_JSR_L(0x00953C, at::decomp_lzss_skip_size);       // 00953C jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00FF5000), AbsW(ram::layout_ptr));   // 009542 move.l #$00FF5000,($FFB1FA).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(7)), 2);  // 00954A movea.l #$FFFFC380,a2
  TR_JSR_L(0x009550, at::obj_clear_slot_a2);           // 009550 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0093), Ind(2));                      // 009556 move.w #$0093,(a2)
  op_move_w(Imm(0x0040), Fld(2, obj::x));              // 00955A move.w #$0040,6(a2)
  op_move_w(Imm(0x00E0), Fld(2, obj::y));              // 009560 move.w #$00E0,10(a2)
  op_clr_w(AbsW(ram::scroll_mode_step));               // 009566 clr.w ($FFB3BA).w
  op_move_w(Imm(0x0009), AbsW(ram::scroll_mode));      // 00956A move.w #$0009,($FFB3B8).w
  TR_RTS();                                            // 009570 rts
}

// The type-147 stage: art, a layout decoded to extra_layout, one object, scroll effect 9.
VXM_ROUTINE(0x0095D8, stage_setup_type147_extra_layout) {
  op_lea(AbsL(0x3800), 4);                             // 0095D8 lea ($003800).l,a4
  op_lea(AbsL(0x07AADE), 5);                           // 0095DE lea ($07AADE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                   // 0095E4 lea ($FF0000).l,a6
  TR_JSR_L(0x0095EA, at::decomp_to_vram);              // 0095EA jsr decomp_to_vram
  op_lea(AbsL(0x5800), 4);                             // 0095F0 lea ($005800).l,a4
  op_lea(AbsL(0x07A652), 5);                           // 0095F6 lea ($07A652).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                   // 0095FC lea ($FF0000).l,a6
  TR_JSR_L(0x009602, at::decomp_to_vram);              // 009602 jsr decomp_to_vram
  op_lea(AbsL(0x07C690), 5);                           // 009608 lea ($07C690).l,a5
  op_lea(AbsL(ram::extra_layout), 6);                  // 00960E lea ($FF6000).l,a6
  TR_JSR_L(0x009614, at::decomp_lzss_skip_size);       // 009614 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00FF6000), AbsW(ram::layout_ptr));   // 00961A move.l #$00FF6000,($FFB1FA).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(4)), 2);  // 009622 movea.l #$FFFFC200,a2
  TR_JSR_L(0x009628, at::obj_clear_slot_a2);           // 009628 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0093), Ind(2));                      // 00962E move.w #$0093,(a2)
  op_move_w(Imm(0x0040), Fld(2, obj::x));              // 009632 move.w #$0040,6(a2)
  op_move_w(Imm(0x00C0), Fld(2, obj::y));              // 009638 move.w #$00C0,10(a2)
  op_clr_w(AbsW(ram::scroll_mode_step));               // 00963E clr.w ($FFB3BA).w
  op_move_w(Imm(0x0009), AbsW(ram::scroll_mode));      // 009642 move.w #$0009,($FFB3B8).w
  TR_RTS();                                            // 009648 rts
}
