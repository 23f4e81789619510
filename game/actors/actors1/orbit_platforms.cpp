// Platforms of four solid parts circling a common centre, each on the low
// or the high layer by the half of its own layer phase; a part is solid only
// for a player on its layer, and a player in contact is moved onto that
// layer together with the stage layout. Parts drop debris when they change
// layer and shed more for a while after moving up.
#include "actors1_common.h"

namespace {

// Layout low words of the two layers' stage layouts, 2 KB apart.
constexpr uint16_t LOW_LAYER_LAYOUT = 0x7800;
constexpr uint16_t HIGH_LAYER_LAYOUT = 0x7000;

// One axis of the orbit: the angle is the phase's high byte; after the
// wave lookup, pixel = home + the high word of the wave byte times $6000,
// and the part's velocity pixel word takes the displacement. Offsets are
// from the axis's first instruction.
void orbit_axis_angle(SlotField phase) {
  op_move_w(Fld(1, phase), Dn(0));                                // +00 move.w phase(a1),d0
  op_lsr_w(8, 0);                                                 // +04 lsr.w #8,d0
}
void orbit_axis_place(SlotField home, SlotField pos, SlotField vel) {
  op_muls(Imm(0x6000), 0);                                        // +08 muls #$6000,d0
  op_swap(0);                                                     // +0C swap d0
  op_add_w(Fld(1, home), Dn(0));                                  // +0E add.w home(a1),d0
  op_move_w(Dn(0), Dn(1));                                        // +12 move.w d0,d1
  op_sub_w(Fld(1, pos), Dn(1));                                   // +14 sub.w pos(a1),d1
  op_move_w(Dn(1), Fld(1, vel));                                  // +18 move.w d1,vel(a1)
  op_move_w(Dn(0), Fld(1, pos));                                  // +1C move.w d0,pos(a1)
}

}  // namespace

VXM_ROUTINE(0x0150F2, actor_orbit_platform) {
  op_tst_w(Fld(1, obj::state));                                   // 0150F2 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 0150F6 bne.s $015102
    TR_BSR_S(0x0150F8, at::orbit_platform_init);                  // 0150F8 bsr.s orbit_platform_init
    op_move_w(Fld(1, obj::priority), Fld(1, orbit::prev_layer));  // 0150FA move.w 24(a1),98(a1)
    bra();                                                        // 015100 bra.s $015106
  } else {
    TR_BSR_W(0x015102, at::orbit_platform_update);                // 015102 bsr.w orbit_platform_update
  }
  op_move_w(Fld(1, obj::priority), Dn(0));                        // 015106 move.w 24(a1),d0
  op_cmp_w(Fld(1, orbit::prev_layer), Dn(0));                     // 01510A cmp.w 98(a1),d0
  if (!br(CC_EQ)) {                                               // 01510E beq.s $015130
    TR_BSR_W(0x015110, at::obj_spawn_layer_debris);               // 015110 bsr.w obj_spawn_layer_debris
    op_btst(Imm(5), Fld(1, obj::events));                         // 015114 btst #5,38(a1)
    if (!br(CC_EQ)) {                                             // 01511A beq.s $01512A
      TR_BSR_W(0x01511C, at::obj_spawn_layer_debris_at_player);   // 01511C bsr.w obj_spawn_layer_debris_at_player
      op_move_w(Imm(0x003D), Dn(7));                              // 015120 move.w #$3D,d7
      TR_JSR_L(0x015124, at::snd_request);                        // 015124 jsr snd_request
    }
    op_move_w(Imm(128), Fld(1, orbit::shed_count));               // 01512A move.w #128,100(a1)
  }
  op_move_w(Fld(1, obj::priority), Fld(1, orbit::prev_layer));    // 015130 move.w 24(a1),98(a1)
  op_tst_w(Fld(1, obj::priority));                                // 015136 tst.w 24(a1)
  if (br(CC_EQ)) TR_RTS();                                        // 01513A beq.s $015140
  TR_BSR_W(0x01513C, at::orbit_platform_shed_debris);             // 01513C bsr.w orbit_platform_shed_debris
  TR_RTS();                                                       // 015140 rts
}

VXM_ROUTINE(0x01514C, orbit_platform_init) {
  op_clr_w(Fld(1, obj::events));                                  // 01514C clr.w 38(a1)
  op_bset(Imm(5), Fld(1, obj::flags));                            // 015150 bset #5,39(a1)
  op_move_l(Imm(rom::ORBIT_PLATFORM_ANIMATION), Fld(1, obj::anim_script));  // 015156 move.l #$0152F4,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 01515E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                              // 015162 clr.w 32(a1)
  op_move_w(Imm(16), Fld(1, obj::box_w));                         // 015166 move.w #16,54(a1)
  op_move_w(Imm(32), Fld(1, obj::box_h));                         // 01516C move.w #32,56(a1)
  op_clr_w(Fld(1, obj::orbit_phase));                             // 015172 clr.w 80(a1)
  op_clr_l(Fld(1, orbit::x_phase));                               // 015176 clr.l 82(a1)
  op_move_w(Imm(0x00D0), Fld(1, orbit::layer_rate));              // 01517A move.w #$D0,86(a1)
  op_move_l(Imm(0x01000100), Fld(1, orbit::x_rate));              // 015180 move.l #$01000100,88(a1)
  op_move_w(Fld(1, obj::x), Fld(1, orbit::home_x));               // 015188 move.w 6(a1),92(a1)
  op_move_w(Fld(1, obj::y), Fld(1, orbit::home_y));               // 01518E move.w 10(a1),94(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                          // 015194 move.w #1,2(a1)
  // The three slots after this one become the other parts, a quarter turn
  // apart, whatever they held.
  op_lea(Disp(1, 128), 2);                                        // 01519A lea 128(a1),a2
  TR_BSR_W(0x01519E, at::obj_copy_slot_a1_to_a2);                 // 01519E bsr.w obj_copy_slot_a1_to_a2
  op_move_w(Imm(0x4000), Fld(2, obj::orbit_phase));               // 0151A2 move.w #$4000,80(a2)
  op_move_l(Imm(0x40004000), Fld(2, orbit::x_phase));             // 0151A8 move.l #$40004000,82(a2)
  op_lea(Disp(2, 128), 2);                                        // 0151B0 lea 128(a2),a2
  TR_BSR_W(0x0151B4, at::obj_copy_slot_a1_to_a2);                 // 0151B4 bsr.w obj_copy_slot_a1_to_a2
  op_move_w(Imm(0x8000), Fld(2, obj::orbit_phase));               // 0151B8 move.w #$8000,80(a2)
  op_move_l(Imm(0x80008000), Fld(2, orbit::x_phase));             // 0151BE move.l #$80008000,82(a2)
  op_lea(Disp(2, 128), 2);                                        // 0151C6 lea 128(a2),a2
  TR_BSR_W(0x0151CA, at::obj_copy_slot_a1_to_a2);                 // 0151CA bsr.w obj_copy_slot_a1_to_a2
  op_move_w(Imm(0xC000), Fld(2, obj::orbit_phase));               // 0151CE move.w #$C000,80(a2)
  op_move_l(Imm(0xC000C000), Fld(2, orbit::x_phase));             // 0151D4 move.l #$C000C000,82(a2)
  TR_TAIL(at::orbit_platform_update, 0);                          // falls into $0151DC
}

VXM_ROUTINE(0x0151DC, orbit_platform_update) {
  op_not_b(Fld(1, obj::facing));                                  // 0151DC not.b 26(a1)
  op_move_w(Fld(1, orbit::layer_rate), Dn(0));                    // 0151E0 move.w 86(a1),d0
  op_add_w(Dn(0), Fld(1, obj::orbit_phase));                      // 0151E4 add.w d0,80(a1)
  op_move_w(Fld(1, orbit::x_rate), Dn(0));                        // 0151E8 move.w 88(a1),d0
  op_add_w(Dn(0), Fld(1, orbit::x_phase));                        // 0151EC add.w d0,82(a1)
  op_move_w(Fld(1, orbit::y_rate), Dn(0));                        // 0151F0 move.w 90(a1),d0
  op_add_w(Dn(0), Fld(1, orbit::y_phase));                        // 0151F4 add.w d0,84(a1)
  op_btst(Imm(5), Fld(1, obj::events));                           // 0151F8 btst #5,38(a1)
  if (!br(CC_EQ)) {                                               // 0151FE beq.s $01522A
    // The player stands on the part: the player and the layout take its layer.
    op_tst_w(Fld(1, obj::orbit_phase));                           // 015200 tst.w 80(a1)
    if (!br(CC_MI)) {                                             // 015204 bmi.s $015216
      op_clr_b(Fld(1, obj::priority));                            // 015206 clr.b 24(a1)
      op_clr_b(AbsW(ram::player_priority));                       // 01520A clr.b ($C018).w
      op_move_w(Imm(LOW_LAYER_LAYOUT), AbsW(ram::layout_ptr_low));  // 01520E move.w #$7800,($B1FC).w
      bra();                                                      // 015214 bra.s $015264
    } else {
      op_move_b(Imm(0xFF), Fld(1, obj::priority));                // 015216 move.b #$FF,24(a1)
      op_move_b(Imm(0xFF), AbsW(ram::player_priority));           // 01521C move.b #$FF,($C018).w
      op_move_w(Imm(HIGH_LAYER_LAYOUT), AbsW(ram::layout_ptr_low));  // 015222 move.w #$7000,($B1FC).w
      bra();                                                      // 015228 bra.s $015264
    }
  } else {
    // Otherwise the part is solid only for a player on its layer.
    op_tst_w(Fld(1, obj::orbit_phase));                           // 01522A tst.w 80(a1)
    bool solid;
    bool high = br(CC_MI);                                        // 01522E bmi.s $01524A
    if (!high) {
      op_clr_b(Fld(1, obj::priority));                            // 015230 clr.b 24(a1)
      op_tst_b(AbsW(ram::player_priority));                       // 015234 tst.b ($C018).w
      solid = !br(CC_NE);                                         // 015238 bne.s $015242
    } else {
      op_move_b(Imm(0xFF), Fld(1, obj::priority));                // 01524A move.b #$FF,24(a1)
      op_tst_b(AbsW(ram::player_priority));                       // 015250 tst.b ($C018).w
      solid = !br(CC_EQ);                                         // 015254 beq.s $01525E
    }
    if (solid) {
      op_bset(Imm(5), Fld(1, obj::flags));                        // 01523A / 015256 bset #5,39(a1)
      bra();                                                      // 015240 / 01525C bra.s $015264
    } else {
      op_bclr(Imm(5), Fld(1, obj::flags));                        // 015242 / 01525E bclr #5,39(a1)
      if (!high) bra();                                           // 015248 bra.s $015264
    }
  }
  orbit_axis_angle(orbit::x_phase);                               // 015264-015268
  TR_BSR_S(0x01526A, at::math_wave_signed);                       // 01526A bsr.s math_wave_signed
  orbit_axis_place(orbit::home_x, obj::x, obj::x_vel);            // 01526C-015280
  orbit_axis_angle(orbit::y_phase);                               // 015284-015288
  TR_BSR_S(0x01528A, at::math_wave_signed_cos);                   // 01528A bsr.s math_wave_signed_cos
  orbit_axis_place(orbit::home_y, obj::y, obj::y_vel);            // 01528C-0152A0
  TR_RTS();                                                       // 0152A4 rts
}

VXM_ROUTINE(0x0152BA, obj_copy_slot_a1_to_a2) {
  TR_JSR_L(0x0152BA, at::obj_clear_slot_a2);                      // 0152BA jsr obj_clear_slot_a2
  op_movea_l(An(1), 0);                                           // 0152C0 movea.l a1,a0
  op_moveq(31, 0);                                                // 0152C2 moveq #31,d0
  do {
    op_move_l(PostInc(0), PostInc(2));                            // 0152C4 move.l (a0)+,(a2)+
  } while (op_dbf(0));                                            // 0152C6 dbf d0,$0152C4
  op_lea(Disp(2, -128), 2);                                       // 0152CA lea -128(a2),a2
  TR_RTS();                                                       // 0152CE rts
}

VXM_ROUTINE(0x0152D0, math_wave_signed) {
  op_lea(AbsW(rom::WAVE_TABLE), 0);                               // 0152D0 lea ($0F28).w,a0
  op_andi_w(0xFF, Dn(0));                                         // 0152D4 andi.w #$FF,d0
  op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(0));                  // 0152D8 move.b 0(a0,d0.w),d0
  op_ext_w(0);                                                    // 0152DC ext.w d0
  TR_RTS();                                                       // 0152DE rts
}

// A quarter turn ahead: the 64 bytes after the table continue it, so the
// read does not wrap.
VXM_ROUTINE(0x0152E2, math_wave_signed_cos) {
  op_lea(AbsW(rom::WAVE_TABLE + 64), 0);                          // 0152E2 lea ($0F68).w,a0
  op_andi_w(0xFF, Dn(0));                                         // 0152E6 andi.w #$FF,d0
  op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(0));                  // 0152EA move.b 0(a0,d0.w),d0
  op_ext_w(0);                                                    // 0152EE ext.w d0
  TR_RTS();                                                       // 0152F0 rts
}

// The set-up and the motion of this platform run from the cartridge image.
VXM_ROUTINE(0x0152F8, actor_layer_platform) {
  op_tst_w(Fld(1, obj::state));                                   // 0152F8 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 0152FC bne.s $015308
    TR_BSR_S(0x0152FE, at::actor_layer_platform_setup);           // 0152FE bsr.s $015352
    op_move_w(Fld(1, obj::priority), Fld(1, orbit::prev_layer));  // 015300 move.w 24(a1),98(a1)
    bra();                                                        // 015306 bra.s $015326
  } else {
    TR_BSR_W(0x015308, at::actor_layer_platform_motion);          // 015308 bsr.w $015390
    op_btst(Imm(5), Fld(1, obj::events));                         // 01530C btst #5,38(a1)
    if (!br(CC_EQ)) {                                             // 015312 beq.s $015326
      op_btst(Imm(5), Fld(1, orbit::prev_events));                // 015314 btst #5,96(a1)
      if (!br(CC_NE)) {                                           // 01531A bne.s $015326
        op_move_w(Imm(0x003D), Dn(7));                            // 01531C move.w #$3D,d7
        TR_JSR_L(0x015320, at::snd_request);                      // 015320 jsr snd_request
      }
    }
  }
  op_move_w(Fld(1, obj::events), Fld(1, orbit::prev_events));     // 015326 move.w 38(a1),96(a1)
  op_move_w(Fld(1, obj::priority), Dn(0));                        // 01532C move.w 24(a1),d0
  op_cmp_w(Fld(1, orbit::prev_layer), Dn(0));                     // 015330 cmp.w 98(a1),d0
  if (!br(CC_EQ)) {                                               // 015334 beq.s $015346
    TR_BSR_W(0x015336, at::obj_spawn_layer_debris);               // 015336 bsr.w obj_spawn_layer_debris
    op_btst(Imm(5), Fld(1, obj::events));                         // 01533A btst #5,38(a1)
    if (!br(CC_EQ)) {                                             // 015340 beq.s $015346
      TR_BSR_W(0x015342, at::obj_spawn_layer_debris_at_player);   // 015342 bsr.w obj_spawn_layer_debris_at_player
    }
  }
  op_move_w(Fld(1, obj::priority), Fld(1, orbit::prev_layer));    // 015346 move.w 24(a1),98(a1)
  TR_RTS();                                                       // 01534C rts
}

VXM_ROUTINE(0x01540C, orbit_platform_shed_debris) {
  op_subq_w(1, Fld(1, orbit::shed_count));                        // 01540C subq.w #1,100(a1)
  if (!br(CC_PL)) {                                               // 015410 bpl.s $015416
    op_clr_w(Fld(1, orbit::shed_count));                          // 015412 clr.w 100(a1)
  }
  op_tst_w(Fld(1, orbit::shed_count));                            // 015416 tst.w 100(a1)
  if (br(CC_EQ)) TR_RTS();                                        // 01541A beq.s $01543C
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 01541C move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));                                            // 015420 andi.w #7,d0
  if (br(CC_NE)) TR_RTS();                                        // 015424 bne.s $01543C
  op_moveq(0, 2);                                                 // 015426 moveq #0,d2
  op_moveq(-28, 3);                                               // 015428 moveq #-28,d3
  op_moveq(0, 4);                                                 // 01542A moveq #0,d4
  op_moveq(0, 5);                                                 // 01542C moveq #0,d5
  op_moveq(31, 6);                                                // 01542E moveq #31,d6
  op_moveq(1, 7);                                                 // 015430 moveq #1,d7
  op_movea_w(Imm(10), 3);                                         // 015432 movea.w #10,a3
  TR_JSR_L(0x015436, at::obj_spawn_debris);                       // 015436 jsr obj_spawn_debris
  TR_RTS();                                                       // 01543C rts
}

VXM_ROUTINE(0x015442, obj_spawn_layer_debris_at_player) {
  op_move_l(An(1), PreDec(7));                                    // 015442 move.l a1,-(a7)
  op_lea(AbsW(ram::object_table), 1);                             // 015444 lea ($C000).w,a1
  TR_BSR_S(0x015448, at::obj_spawn_layer_debris);                 // 015448 bsr.s obj_spawn_layer_debris
  op_movea_l(PostInc(7), 1);                                      // 01544A movea.l (a7)+,a1
  TR_RTS();                                                       // 01544C rts
}

// Debris of a layer change, 32 pixels above the object, falling one pixel
// per frame; its slot band depends on the object's layer.
VXM_ROUTINE(0x015450, obj_spawn_layer_debris) {
  op_lea(AbsW(slot::address(43)), 2);                             // 015450 lea ($D580).w,a2
  op_tst_w(Fld(1, obj::priority));                                // 015454 tst.w 24(a1)
  if (!br(CC_EQ)) {                                               // 015458 beq.s $01545E
    op_lea(AbsW(slot::address(27)), 2);                           // 01545A lea ($CD80).w,a2
  }
  op_moveq(0, 2);                                                 // 01545E moveq #0,d2
  op_moveq(-32, 3);                                               // 015460 moveq #-32,d3
  op_moveq(0, 4);                                                 // 015462 moveq #0,d4
  op_move_l(Imm(0x00010000), Dn(5));                              // 015464 move.l #$10000,d5
  op_moveq(1, 6);                                                 // 01546A moveq #1,d6
  op_moveq(1, 7);                                                 // 01546C moveq #1,d7
  op_movea_w(Imm(378), 3);                                        // 01546E movea.w #378,a3
  op_moveq(7, 0);                                                 // 015472 moveq #7,d0
  TR_JSR_L(0x015474, at::obj_find_free_slot_down);                // 015474 jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_RTS();                                        // 01547A bcs.s $015482
  TR_JMP_L(at::obj_place_debris);                                 // 01547C jmp obj_place_debris
}
