// Stage set-up routines, third group, with the three short steps several
// of them share: art with A0 kept, the shared art block, the shared data
// block with its animated tiles.
#include "stages_common.h"

// Prepared name tables, data and animated tiles, the camera stepping 1.5 pixels a frame in x, a fixed player start, scroll effect 16, one object.
VXM_ROUTINE(0x00B41E, stage_setup_prebuilt_autoscroll) {
  op_lea(AbsL(0x9800), 4);                                      // 00B41E lea ($009800).l,a4
  op_lea(AbsL(0x0A94CE), 5);                                    // 00B424 lea ($0A94CE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B42A lea ($FF0000).l,a6
  TR_JSR_L(0x00B430, at::decomp_to_vram);                       // 00B430 jsr decomp_to_vram
  op_movem_store_l(0x0100, PreDec(7));                          // 00B436 movem.l a0,-(a7)
  op_lea(AbsL(0xC000), 4);                                      // 00B43A lea ($00C000).l,a4
  op_lea(AbsL(0x0A9F18), 5);                                    // 00B440 lea ($0A9F18).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B446 lea ($FF0000).l,a6
  TR_JSR_L(0x00B44C, at::decomp_to_vram);                       // 00B44C jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);                          // 00B452 movem.l (a7)+,a0
  op_movem_store_l(0x0100, PreDec(7));                          // 00B456 movem.l a0,-(a7)
  op_lea(AbsL(0xD000), 4);                                      // 00B45A lea ($00D000).l,a4
  op_lea(AbsL(0x0A9FD0), 5);                                    // 00B460 lea ($0A9FD0).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B466 lea ($FF0000).l,a6
  TR_JSR_L(0x00B46C, at::decomp_to_vram);                       // 00B46C jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);                          // 00B472 movem.l (a7)+,a0
  op_movem_store_l(0x0100, PreDec(7));                          // 00B476 movem.l a0,-(a7)
  op_lea(AbsL(0xF000), 4);                                      // 00B47A lea ($00F000).l,a4
  op_lea(AbsL(0x0AA16A), 5);                                    // 00B480 lea ($0AA16A).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B486 lea ($FF0000).l,a6
  TR_JSR_L(0x00B48C, at::decomp_to_vram);                       // 00B48C jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);                          // 00B492 movem.l (a7)+,a0
  op_lea(AbsL(0x09EE5A), 5);                                    // 00B496 lea ($09EE5A).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B49C lea ($FF0000).l,a6
  TR_JSR_L(0x00B4A2, at::decomp_lzss_skip_size);                // 00B4A2 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00003546), AbsW(ram::anim_a_script));         // 00B4A8 move.l #$00003546,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                            // 00B4B0 clr.w ($FFB1B4).w
  op_clr_l(AbsW(ram::camera_x));                                // 00B4B4 clr.l ($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                                // 00B4B8 clr.l ($FFB1D6).w
  op_move_l(Imm(0x00018000), AbsW(ram::camera_x_step));         // 00B4BC move.l #$00018000,($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                           // 00B4C4 clr.l ($FFB1DE).w
  op_clr_l(AbsW(ram::plane_b_x));                               // 00B4C8 clr.l ($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                               // 00B4CC clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                          // 00B4D0 clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                          // 00B4D4 clr.l ($FFB1C4).w
  op_move_w(Imm(0x0013), AbsW(slot::address(0) + obj::state));  // 00B4D8 move.w #$0013,($FFC002).w
  op_move_l(Imm(0x00200000), AbsW(slot::address(0) + obj::x));  // 00B4DE move.l #$00200000,($FFC006).w
  op_move_l(Imm(0x00500000), AbsW(slot::address(0) + obj::y));  // 00B4E6 move.l #$00500000,($FFC00A).w
  op_move_w(Imm(0x0030), AbsW(slot::address(0) + obj::y_min));  // 00B4EE move.w #$0030,($FFC072).w
  op_move_w(Imm(0x00DF), AbsW(slot::address(0) + obj::y_max));  // 00B4F4 move.w #$00DF,($FFC074).w
  op_move_w(Imm(0x0010), AbsW(ram::scroll_mode));               // 00B4FA move.w #$0010,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                        // 00B500 clr.w ($FFB3BA).w
  op_move_w(Imm(0x0110), AbsW(slot::address(3)));               // 00B504 move.w #$0110,($FFC180).w
  op_clr_l(AbsW(slot::address(3) + obj::state));                // 00B50A clr.l ($FFC182).w
  TR_RTS();                                                     // 00B50E rts
}

// Prepared name tables and data, camera and plane B at rest, a fixed player start, one object.
VXM_ROUTINE(0x00B57A, stage_setup_prebuilt_still) {
  op_lea(AbsL(0x9800), 4);                                      // 00B57A lea ($009800).l,a4
  op_lea(AbsL(0x0A94CE), 5);                                    // 00B580 lea ($0A94CE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B586 lea ($FF0000).l,a6
  TR_JSR_L(0x00B58C, at::decomp_to_vram);                       // 00B58C jsr decomp_to_vram
  op_movem_store_l(0x0100, PreDec(7));                          // 00B592 movem.l a0,-(a7)
  op_lea(AbsL(0xC000), 4);                                      // 00B596 lea ($00C000).l,a4
  op_lea(AbsL(0x0A9F18), 5);                                    // 00B59C lea ($0A9F18).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B5A2 lea ($FF0000).l,a6
  TR_JSR_L(0x00B5A8, at::decomp_to_vram);                       // 00B5A8 jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);                          // 00B5AE movem.l (a7)+,a0
  op_lea(AbsL(0x09EE5A), 5);                                    // 00B5B2 lea ($09EE5A).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00B5B8 lea ($FF0000).l,a6
  TR_JSR_L(0x00B5BE, at::decomp_lzss_skip_size);                // 00B5BE jsr decomp_lzss_skip_size
  op_clr_l(AbsW(ram::camera_x));                                // 00B5C4 clr.l ($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                                // 00B5C8 clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                           // 00B5CC clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                           // 00B5D0 clr.l ($FFB1DE).w
  op_clr_l(AbsW(ram::plane_b_x));                               // 00B5D4 clr.l ($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                               // 00B5D8 clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                          // 00B5DC clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                          // 00B5E0 clr.l ($FFB1C4).w
  op_move_w(Imm(0x0013), AbsW(slot::address(0) + obj::state));  // 00B5E4 move.w #$0013,($FFC002).w
  op_move_l(Imm(0x00200000), AbsW(slot::address(0) + obj::x));  // 00B5EA move.l #$00200000,($FFC006).w
  op_move_l(Imm(0x00500000), AbsW(slot::address(0) + obj::y));  // 00B5F2 move.l #$00500000,($FFC00A).w
  op_move_w(Imm(0x0030), AbsW(slot::address(0) + obj::y_min));  // 00B5FA move.w #$0030,($FFC072).w
  op_move_w(Imm(0x00DF), AbsW(slot::address(0) + obj::y_max));  // 00B600 move.w #$00DF,($FFC074).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);           // 00B606 movea.l #$FFFFC100,a2
  TR_JSR_L(0x00B60C, at::obj_clear_slot_a2);                    // 00B60C jsr obj_clear_slot_a2
  op_move_w(Imm(0x012A), Ind(2));                               // 00B612 move.w #$012A,(a2)
  op_clr_w(AbsW(ram::scroll_mode));                             // 00B616 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                        // 00B61A clr.w ($FFB3BA).w
  TR_RTS();                                                     // 00B61E rts
}

// An actor's state routine run on the player slot (A1 as stage_load left it), art, and a flow equal to normal gravity.
VXM_ROUTINE(0x00B68C, stage_setup_player_actor_init) {
  TR_JSR_L(0x00B68C, at::actor_state_dispatch_2c394);      // 00B68C jsr actor_state_dispatch_2c394
  op_lea(AbsL(0xF000), 4);                                 // 00B692 lea ($00F000).l,a4
  op_lea(AbsL(0x0B8F5E), 5);                               // 00B698 lea ($0B8F5E).l,a5
  TR_BSR_W(0x00B69E, at::stage_setup_decomp_keep_a0);      // 00B69E bsr.w $00B6B8
  op_clr_w(AbsW(ram::scroll_mode));                        // 00B6A2 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00B6A6 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::flow_vector));                        // 00B6AA clr.l ($FFB18C).w
  op_move_l(Imm(0x00007000), AbsW(ram::flow_vector + 4));  // 00B6AE move.l #$00007000,($FFB190).w
  TR_RTS();                                                // 00B6B6 rts
}

// Art at A5 to VRAM at A4, with A0 kept.
VXM_ROUTINE(0x00B6B8, stage_setup_decomp_keep_a0) {
  op_movem_store_l(0x0100, PreDec(7));     // 00B6B8 movem.l a0,-(a7)
  op_lea(AbsL(ram::work_buffer), 6);       // 00B6BC lea ($FF0000).l,a6
  TR_JSR_L(0x00B6C2, at::decomp_to_vram);  // 00B6C2 jsr decomp_to_vram
  op_movem_load_l(PostInc(7), 0x0100);     // 00B6C8 movem.l (a7)+,a0
  TR_RTS();                                // 00B6CC rts
}

// The shared art block to VRAM $9800; decomp_to_vram's RTS returns to the caller.
VXM_ROUTINE(0x00B6CE, stage_setup_shared_art) {
  op_lea(AbsL(0x9800), 4);            // 00B6CE lea ($009800).l,a4
  op_lea(AbsL(0x0A94CE), 5);          // 00B6D4 lea ($0A94CE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);  // 00B6DA lea ($FF0000).l,a6
  TR_JMP_L(at::decomp_to_vram);       // 00B6E0 jmp decomp_to_vram
}

// The shared data block and its animated tiles.
VXM_ROUTINE(0x00B6E6, stage_setup_shared_data) {
  op_lea(AbsL(0x0CCE7E), 5);                             // 00B6E6 lea ($0CCE7E).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                     // 00B6EC lea ($FF0000).l,a6
  TR_JSR_L(0x00B6F2, at::decomp_lzss_skip_size);         // 00B6F2 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x00003582), AbsW(ram::anim_a_script));  // 00B6F8 move.l #$00003582,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                     // 00B700 clr.w ($FFB1B4).w
  TR_RTS();                                              // 00B704 rts
}

// One object, the shared art and data, a flow equal to normal gravity.
VXM_ROUTINE(0x00B770, stage_setup_shared_object) {
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);      // 00B770 movea.l #$FFFFC100,a2
  TR_JSR_L(0x00B776, at::obj_clear_slot_a2);               // 00B776 jsr obj_clear_slot_a2
  op_move_w(Imm(0x00DF), Ind(2));                          // 00B77C move.w #$00DF,(a2)
  op_lea(AbsL(0xF000), 4);                                 // 00B780 lea ($00F000).l,a4
  op_lea(AbsL(0x0B8F5E), 5);                               // 00B786 lea ($0B8F5E).l,a5
  TR_BSR_W(0x00B78C, at::stage_setup_decomp_keep_a0);      // 00B78C bsr.w $00B6B8
  TR_BSR_W(0x00B790, at::stage_setup_shared_art);          // 00B790 bsr.w $00B6CE
  TR_BSR_W(0x00B794, at::stage_setup_shared_data);         // 00B794 bsr.w $00B6E6
  op_clr_w(AbsW(ram::scroll_mode));                        // 00B798 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00B79C clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::flow_vector));                        // 00B7A0 clr.l ($FFB18C).w
  op_move_l(Imm(0x00007000), AbsW(ram::flow_vector + 4));  // 00B7A4 move.l #$00007000,($FFB190).w
  TR_RTS();                                                // 00B7AC rts
}

// Art, one object, a flow equal to normal gravity, and the screen-width register set again from its shadow.
VXM_ROUTINE(0x00B818, stage_setup_shared_width) {
  op_lea(AbsL(0xF000), 4);                                 // 00B818 lea ($00F000).l,a4
  op_lea(AbsL(0x0B8F5E), 5);                               // 00B81E lea ($0B8F5E).l,a5
  TR_BSR_W(0x00B824, at::stage_setup_decomp_keep_a0);      // 00B824 bsr.w $00B6B8
  TR_BSR_W(0x00B828, at::stage_setup_shared_art);          // 00B828 bsr.w $00B6CE
  op_clr_w(AbsW(ram::scroll_mode));                        // 00B82C clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00B830 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::flow_vector));                        // 00B834 clr.l ($FFB18C).w
  op_move_l(Imm(0x00007000), AbsW(ram::flow_vector + 4));  // 00B838 move.l #$00007000,($FFB190).w
  op_move_w(Imm(0x0118), AbsW(slot::address(8)));          // 00B840 move.w #$0118,($FFC400).w
  op_clr_l(AbsW(slot::address(8) + obj::state));           // 00B846 clr.l ($FFC402).w
  op_move_w(AbsW(ram::vdp_mode4_shadow), AbsL(0xC00004));  // 00B84A move.w ($FFFB3C).w,($C00004).l
  TR_RTS();                                                // 00B850 rts
}

// The shared art and data, scroll effect 18, a flow equal to normal gravity.
VXM_ROUTINE(0x00B8C2, stage_setup_shared_scroll18) {
  TR_BSR_W(0x00B8C2, at::stage_setup_shared_art);          // 00B8C2 bsr.w $00B6CE
  TR_BSR_W(0x00B8C6, at::stage_setup_shared_data);         // 00B8C6 bsr.w $00B6E6
  op_move_w(Imm(0x0012), AbsW(ram::scroll_mode));          // 00B8CA move.w #$0012,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00B8D0 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::flow_vector));                        // 00B8D4 clr.l ($FFB18C).w
  op_move_l(Imm(0x00007000), AbsW(ram::flow_vector + 4));  // 00B8D8 move.l #$00007000,($FFB190).w
  TR_RTS();                                                // 00B8E0 rts
}

// Art and data, a weak flow, three objects at one x, plane B drifting by fixed steps.
VXM_ROUTINE(0x00B94C, stage_setup_drifting_plane_b) {
  op_lea(AbsL(0xF000), 4);                                 // 00B94C lea ($00F000).l,a4
  op_lea(AbsL(0x0B8F5E), 5);                               // 00B952 lea ($0B8F5E).l,a5
  TR_BSR_W(0x00B958, at::stage_setup_decomp_keep_a0);      // 00B958 bsr.w $00B6B8
  TR_BSR_W(0x00B95C, at::stage_setup_shared_art);          // 00B95C bsr.w $00B6CE
  TR_BSR_W(0x00B960, at::stage_setup_shared_data);         // 00B960 bsr.w $00B6E6
  op_clr_w(AbsW(ram::scroll_mode));                        // 00B964 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00B968 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::flow_vector));                        // 00B96C clr.l ($FFB18C).w
  op_move_l(Imm(0x00003000), AbsW(ram::flow_vector + 4));  // 00B970 move.l #$00003000,($FFB190).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(24)), 2);     // 00B978 movea.l #$FFFFCC00,a2
  TR_JSR_L(0x00B97E, at::obj_clear_slot_a2);               // 00B97E jsr obj_clear_slot_a2
  op_move_w(Imm(0x0115), Ind(2));                          // 00B984 move.w #$0115,(a2)
  op_move_w(Imm(0x0B38), Fld(2, obj::x));                  // 00B988 move.w #$0B38,6(a2)
  op_move_w(Imm(0x0128), Fld(2, obj::y));                  // 00B98E move.w #$0128,10(a2)
  op_movea_l(Imm(0xFFFF0000u | slot::address(25)), 2);     // 00B994 movea.l #$FFFFCC80,a2
  TR_JSR_L(0x00B99A, at::obj_clear_slot_a2);               // 00B99A jsr obj_clear_slot_a2
  op_move_w(Imm(0x015A), Ind(2));                          // 00B9A0 move.w #$015A,(a2)
  op_move_w(Imm(0x0B38), Fld(2, obj::x));                  // 00B9A4 move.w #$0B38,6(a2)
  op_move_w(Imm(0x00E0), Fld(2, obj::y));                  // 00B9AA move.w #$00E0,10(a2)
  op_movea_l(Imm(0xFFFF0000u | slot::address(26)), 2);     // 00B9B0 movea.l #$FFFFCD00,a2
  TR_JSR_L(0x00B9B6, at::obj_clear_slot_a2);               // 00B9B6 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0057), Ind(2));                          // 00B9BC move.w #$0057,(a2)
  op_move_w(Imm(0x0B38), Fld(2, obj::x));                  // 00B9C0 move.w #$0B38,6(a2)
  op_move_w(Imm(0x0260), Fld(2, obj::y));                  // 00B9C6 move.w #$0260,10(a2)
  op_move_l(Imm(0x0000B9E6), Fld(2, obj::anim_script));    // 00B9CC move.l #$0000B9E6,34(a2)
  op_move_l(Imm(0xFFFE0000), AbsW(ram::plane_b_x_step));   // 00B9D4 move.l #$FFFE0000,($FFB1C0).w
  op_move_l(Imm(0xFFFF0000), AbsW(ram::plane_b_y_step));   // 00B9DC move.l #$FFFF0000,($FFB1C4).w
  TR_RTS();                                                // 00B9E4 rts
}

// Data, animated tiles, one object and a weak flow.
VXM_ROUTINE(0x00BA54, stage_setup_slow_flow) {
  op_lea(AbsL(0x0CD214), 5);                               // 00BA54 lea ($0CD214).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                       // 00BA5A lea ($FF0000).l,a6
  TR_JSR_L(0x00BA60, at::decomp_lzss_skip_size);           // 00BA60 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x000035A0), AbsW(ram::anim_a_script));    // 00BA66 move.l #$000035A0,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                       // 00BA6E clr.w ($FFB1B4).w
  op_clr_w(AbsW(ram::scroll_mode));                        // 00BA72 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00BA76 clr.w ($FFB3BA).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(3)), 2);      // 00BA7A movea.l #$FFFFC180,a2
  TR_JSR_L(0x00BA80, at::obj_clear_slot_a2);               // 00BA80 jsr obj_clear_slot_a2
  op_move_w(Imm(0x014A), Ind(2));                          // 00BA86 move.w #$014A,(a2)
  op_clr_l(AbsW(ram::flow_vector));                        // 00BA8A clr.l ($FFB18C).w
  op_move_l(Imm(0x00003000), AbsW(ram::flow_vector + 4));  // 00BA8E move.l #$00003000,($FFB190).w
  TR_RTS();                                                // 00BA96 rts
}

// Art, one object and a flow equal to normal gravity.
VXM_ROUTINE(0x00BB02, stage_setup_object_flow) {
  op_lea(AbsL(0xF000), 4);                                 // 00BB02 lea ($00F000).l,a4
  op_lea(AbsL(0x0B97A0), 5);                               // 00BB08 lea ($0B97A0).l,a5
  TR_BSR_W(0x00BB0E, at::stage_setup_decomp_keep_a0);      // 00BB0E bsr.w $00B6B8
  op_clr_w(AbsW(ram::scroll_mode));                        // 00BB12 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                   // 00BB16 clr.w ($FFB3BA).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(3)), 2);      // 00BB1A movea.l #$FFFFC180,a2
  TR_JSR_L(0x00BB20, at::obj_clear_slot_a2);               // 00BB20 jsr obj_clear_slot_a2
  op_move_w(Imm(0x015F), Ind(2));                          // 00BB26 move.w #$015F,(a2)
  op_clr_l(AbsW(ram::flow_vector));                        // 00BB2A clr.l ($FFB18C).w
  op_move_l(Imm(0x00007000), AbsW(ram::flow_vector + 4));  // 00BB2E move.l #$00007000,($FFB190).w
  TR_RTS();                                                // 00BB36 rts
}

// Plane A blanked, the camera reset and stopped, the player held and hidden, one object.
VXM_ROUTINE(0x00BBA2, stage_setup_held_hidden_player) {
  TR_JSR_L(0x00BBA2, at::gfx_fill_plane_a_top);                 // 00BBA2 jsr gfx_fill_plane_a_top
  TR_JSR_L(0x00BBA8, at::gfx_fill_plane_a_bottom);              // 00BBA8 jsr gfx_fill_plane_a_bottom
  op_clr_w(AbsW(ram::scroll_mode));                             // 00BBAE clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                        // 00BBB2 clr.w ($FFB3BA).w
  TR_JSR_L(0x00BBB6, at::cam_reset);                            // 00BBB6 jsr cam_reset
  op_clr_w(AbsW(ram::camera_mode));                             // 00BBBC clr.w ($FFB366).w
  op_move_w(Imm(0x001E), AbsW(slot::address(0) + obj::state));  // 00BBC0 move.w #$001E,($FFC002).w
  op_move_b(Imm(0x01), AbsW(slot::address(0) + obj::hidden));   // 00BBC6 move.b #$01,($FFC01C).w
  op_move_w(Imm(0x0030), AbsW(slot::address(0) + obj::y_min));  // 00BBCC move.w #$0030,($FFC072).w
  op_move_w(Imm(0x00DF), AbsW(slot::address(0) + obj::y_max));  // 00BBD2 move.w #$00DF,($FFC074).w
  op_move_w(Imm(0x017B), AbsW(slot::address(3)));               // 00BBD8 move.w #$017B,($FFC180).w
  op_clr_l(AbsW(slot::address(3) + obj::state));                // 00BBDE clr.l ($FFC182).w
  TR_RTS();                                                     // 00BBE2 rts
}

// Plane A blanked, art, a cleared RAM area, a fixed player start, one object,
// a flow equal to normal gravity.
VXM_ROUTINE(0x00BC4E, stage_setup_clear_buffer) {
  TR_JSR_L(0x00BC4E, at::gfx_fill_plane_a_top);           // 00BC4E jsr gfx_fill_plane_a_top
  TR_JSR_L(0x00BC54, at::gfx_fill_plane_a_bottom);        // 00BC54 jsr gfx_fill_plane_a_bottom
  op_lea(AbsL(0xF000), 4);                                // 00BC5A lea ($00F000).l,a4
  op_lea(AbsL(0x0B97A0), 5);                              // 00BC60 lea ($0B97A0).l,a5
  TR_BSR_W(0x00BC66, at::stage_setup_decomp_keep_a0);     // 00BC66 bsr.w $00B6B8
  op_clr_w(AbsW(ram::scroll_mode));                       // 00BC6A clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                  // 00BC6E clr.w ($FFB3BA).w
  op_lea(AbsL(ram::chain_position_ring), 0);              // 00BC72 lea ($FF4000).l,a0
  op_move_w(Imm(0x03FF), Dn(0));                          // 00BC78 move.w #$03FF,d0
  do {
    op_clr_l(PostInc(0));                                 // 00BC7C clr.l (a0)+: $FF4000-$FF4FFF
  } while (op_dbf(0));                                    // 00BC7E dbf d0,$00BC7C
  op_move_w(Imm(0x0012), AbsW(slot::address(0) + obj::state));  // 00BC82 move.w #$0012,($FFC002).w
  op_move_l(Imm(0x00200000), AbsW(slot::address(0) + obj::x));  // 00BC88 move.l #$00200000,($FFC006).w
  op_move_l(Imm(0x00500000), AbsW(slot::address(0) + obj::y));  // 00BC90 move.l #$00500000,($FFC00A).w
  op_move_w(Imm(0x0030), AbsW(slot::address(0) + obj::y_min));  // 00BC98 move.w #$0030,($FFC072).w
  op_move_w(Imm(0x00DF), AbsW(slot::address(0) + obj::y_max));  // 00BC9E move.w #$00DF,($FFC074).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);     // 00BCA4 movea.l #$FFFFC100,a2
  TR_JSR_L(0x00BCAA, at::obj_clear_slot_a2);              // 00BCAA jsr obj_clear_slot_a2
  op_move_w(Imm(0x0164), Ind(2));                         // 00BCB0 move.w #$0164,(a2)
  op_clr_l(AbsW(ram::flow_vector));                       // 00BCB4 clr.l ($FFB18C).w
  op_move_l(Imm(0x00007000), AbsW(ram::flow_vector + 4)); // 00BCB8 move.l #$00007000,($FFB190).w
  TR_RTS();                                               // 00BCC0 rts
}

// Art, scroll effect 1, one object, the player held.
VXM_ROUTINE(0x00C22A, stage_setup_held_player_art) {
  op_lea(AbsL(0x4800), 4);                                      // 00C22A lea ($004800).l,a4
  op_lea(AbsL(0x0BA0E8), 5);                                    // 00C230 lea ($0BA0E8).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00C236 lea ($FF0000).l,a6
  TR_JSR_L(0x00C23C, at::decomp_to_vram);                       // 00C23C jsr decomp_to_vram
  op_move_w(Imm(0x0001), AbsW(ram::scroll_mode));               // 00C242 move.w #$0001,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                        // 00C248 clr.w ($FFB3BA).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);           // 00C24C movea.l #$FFFFC100,a2
  TR_JSR_L(0x00C252, at::obj_clear_slot_a2);                    // 00C252 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0171), Ind(2));                               // 00C258 move.w #$0171,(a2)
  op_move_w(Imm(0x001E), AbsW(slot::address(0) + obj::state));  // 00C25C move.w #$001E,($FFC002).w
  TR_RTS();                                                     // 00C262 rts
}

// Camera reset, plane art, scroll effect 1, one object, the player held.
VXM_ROUTINE(0x00C2CC, stage_setup_held_player_planes) {
  TR_JSR_L(0x00C2CC, at::cam_reset);                            // 00C2CC jsr cam_reset
  op_lea(AbsL(0xC000), 4);                                      // 00C2D2 lea ($00C000).l,a4
  op_lea(AbsL(0x0CC9D4), 5);                                    // 00C2D8 lea ($0CC9D4).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00C2DE lea ($FF0000).l,a6
  TR_JSR_L(0x00C2E4, at::decomp_to_vram);                       // 00C2E4 jsr decomp_to_vram
  op_lea(AbsL(0xF000), 4);                                      // 00C2EA lea ($00F000).l,a4
  op_lea(AbsL(0x0618CE), 5);                                    // 00C2F0 lea ($0618CE).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                            // 00C2F6 lea ($FF0000).l,a6
  TR_JSR_L(0x00C2FC, at::decomp_to_vram);                       // 00C2FC jsr decomp_to_vram
  TR_JSR_L(0x00C302, at::gfx_fill_plane_a_bottom);              // 00C302 jsr gfx_fill_plane_a_bottom
  op_move_w(Imm(0x0001), AbsW(ram::scroll_mode));               // 00C308 move.w #$0001,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                        // 00C30E clr.w ($FFB3BA).w
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);           // 00C312 movea.l #$FFFFC100,a2
  TR_JSR_L(0x00C318, at::obj_clear_slot_a2);                    // 00C318 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0172), Ind(2));                               // 00C31E move.w #$0172,(a2)
  op_move_w(Imm(0x001E), AbsW(slot::address(0) + obj::state));  // 00C322 move.w #$001E,($FFC002).w
  TR_RTS();                                                     // 00C328 rts
}

// Camera reset, the top of plane A blanked, one object, the player held; the scroll mode stays.
VXM_ROUTINE(0x00C382, stage_setup_held_player) {
  TR_JSR_L(0x00C382, at::cam_reset);                            // 00C382 jsr cam_reset
  TR_JSR_L(0x00C388, at::gfx_fill_plane_a_top);                 // 00C388 jsr gfx_fill_plane_a_top
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);           // 00C38E movea.l #$FFFFC100,a2
  TR_JSR_L(0x00C394, at::obj_clear_slot_a2);                    // 00C394 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0177), Ind(2));                               // 00C39A move.w #$0177,(a2)
  op_move_w(Imm(0x001E), AbsW(slot::address(0) + obj::state));  // 00C39E move.w #$001E,($FFC002).w
  TR_RTS();                                                     // 00C3A4 rts
}

// Camera reset, plane B at -27, the top of plane A blanked, one object, the player held with its type word cleared.
VXM_ROUTINE(0x00C3FE, stage_setup_held_no_player) {
  TR_JSR_L(0x00C3FE, at::cam_reset);                            // 00C3FE jsr cam_reset
  op_move_w(Imm(0xFFE5), AbsW(ram::plane_b_y));                 // 00C404 move.w #$FFE5,($FFB1BC).w
  TR_JSR_L(0x00C40A, at::gfx_fill_plane_a_top);                 // 00C40A jsr gfx_fill_plane_a_top
  op_movea_l(Imm(0xFFFF0000u | slot::address(2)), 2);           // 00C410 movea.l #$FFFFC100,a2
  TR_JSR_L(0x00C416, at::obj_clear_slot_a2);                    // 00C416 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0184), Ind(2));                               // 00C41C move.w #$0184,(a2)
  op_move_w(Imm(0x001E), AbsW(slot::address(0) + obj::state));  // 00C420 move.w #$001E,($FFC002).w
  op_clr_w(AbsW(slot::address(0)));                             // 00C426 clr.w ($FFC000).w
  op_clr_w(AbsW(slot::address(0) + obj::hidden));               // 00C42A clr.w ($FFC01C).w
  TR_RTS();                                                     // 00C42E rts
}
