// The contest set piece's cast and scene: the five-object groups, the
// wrapping parts and the gate that its first frame builds; the placing of
// plane B, the rival and the hidden parts from the scene position; the scene
// shift that moves the scene parts; and the three jump routines the contest
// runs its pad gate and strike steps through.
#include "game/actors/actors7/setpiece.h"

namespace {

namespace w = setpiece;

constexpr uint16_t PART_TYPE = 213, GATE_TYPE = 214;
constexpr uint16_t GATE_FRAME = 0x0239, GATE_X = 0x1EC8, GATE_Y = 0x01C0, GATE_HOLD_FRAMES = 17;
constexpr uint16_t GATE_CAMERA_LEFT = 0x1E90;
constexpr uint16_t WRAP_FIRST_X = 0x1000, WRAP_STEP_X = 128, WRAP_Y = 112;
constexpr uint16_t PLANE_B_MAX_X = 0x01A0;
constexpr uint16_t PLAYER_BOUND_SHORT = 32;
constexpr uint16_t RIVAL_OFFSET_X = 8, RIVAL_OFFSET_Y = 16;
constexpr uint16_t SCENE_PARTS_LESS_ONE = 21, HIDDEN_PARTS_LESS_ONE = 4, GROUP_LESS_ONE = 4,
                   WRAP_PARTS_LESS_ONE = 3;

constexpr TrOp PLAYER_X_MAX = AbsW(slot_field(slot::PLAYER, obj::x_max));

// D1.w += the camera word while the scene follows the camera; then the
// plane-B word: added for x, subtracted for y (through D2 on the screen).
void add_plane_b_x() {
  op_tst_w(AbsL(w::frozen_camera_y));                                       // +0 tst.w ($FF2808).l
  if (!br(CC_NE)) op_add_w(AbsW(ram::camera_x), Dn(1));                     // +6 bne.s / +8 add.w ($FFB1D2).w,d1
  op_add_w(AbsW(ram::plane_b_x), Dn(1));                                    // +12 add.w ($FFB1B8).w,d1
}
void add_plane_b_y() {
  op_tst_w(AbsL(w::frozen_camera_y));                                       // +0 tst.w ($FF2808).l
  if (!br(CC_NE)) {                                                         // +6 bne.s +20
    op_add_w(AbsW(ram::camera_y), Dn(1));                                   // +8 add.w ($FFB1D6).w,d1
    op_sub_w(AbsW(ram::plane_b_y), Dn(1));                                  // +12 sub.w ($FFB1BC).w,d1
    bra();                                                                  // +16 bra.s +28
  } else {
    op_move_w(AbsW(ram::plane_b_y), Dn(2));                                 // +18 move.w ($FFB1BC).w,d2
    op_neg_w(Dn(2));                                                        // +22 neg.w d2
    op_add_w(Dn(2), Dn(1));                                                 // +24 add.w d2,d1
  }
}

}  // namespace

// Six groups of five, from slots 5, 10, 15, 20, 40 and 45.
VXM_ROUTINE(0x02B4A6, setpiece_spawn_groups) {
  op_lea(AbsW(slot::address(5)), 2);                                                // 02B4A6 lea ($FFC280).w,a2
  op_lea(AbsL(rom::SETPIECE_GROUP1_FRAMES), 3);                             // 02B4AA lea ($02B576).l,a3
  op_lea(AbsL(rom::SETPIECE_GROUP1_PRIORITIES), 4);                         // 02B4B0 lea ($02B5C6).l,a4
  TR_BSR_W(0x02B4B6, at::setpiece_spawn_five_facing_right);                 // 02B4B6 bsr.w setpiece_spawn_five_facing_right
  op_lea(AbsW(slot::address(10)), 2);                                                // 02B4BA lea ($FFC500).w,a2
  op_lea(AbsL(rom::SETPIECE_GROUP2_FRAMES), 3);                             // 02B4BE lea ($02B580).l,a3
  op_lea(AbsL(rom::SETPIECE_GROUP2_PRIORITIES), 4);                         // 02B4C4 lea ($02B5CC).l,a4
  TR_BSR_W(0x02B4CA, at::setpiece_spawn_five_facing_right);                 // 02B4CA bsr.w setpiece_spawn_five_facing_right
  op_lea(AbsW(slot::address(15)), 2);                                                // 02B4CE lea ($FFC780).w,a2
  op_lea(AbsL(rom::SETPIECE_GROUP3_FRAMES), 3);                             // 02B4D2 lea ($02B58A).l,a3
  op_lea(AbsL(rom::SETPIECE_GROUP3_PRIORITIES), 4);                         // 02B4D8 lea ($02B5D2).l,a4
  TR_BSR_S(0x02B4DE, at::setpiece_spawn_five_facing_right);                 // 02B4DE bsr.s setpiece_spawn_five_facing_right
  op_lea(AbsW(slot::address(20)), 2);                                                // 02B4E0 lea ($FFCA00).w,a2
  op_lea(AbsL(rom::SETPIECE_GROUP4_FRAMES), 3);                             // 02B4E4 lea ($02B594).l,a3
  op_lea(AbsL(rom::SETPIECE_GROUP4_PRIORITIES), 4);                         // 02B4EA lea ($02B5D8).l,a4
  TR_BSR_S(0x02B4F0, at::setpiece_spawn_five_facing_right);                 // 02B4F0 bsr.s setpiece_spawn_five_facing_right
  op_lea(AbsW(slot::address(40)), 2);                                                // 02B4F2 lea ($FFD400).w,a2
  op_lea(AbsL(rom::SETPIECE_GROUP5_FRAMES), 3);                             // 02B4F6 lea ($02B59E).l,a3
  op_lea(AbsL(rom::SETPIECE_GROUP5_PRIORITIES), 4);                         // 02B4FC lea ($02B5DE).l,a4
  TR_BSR_S(0x02B502, at::setpiece_spawn_five_facing_left);                  // 02B502 bsr.s setpiece_spawn_five_facing_left
  op_lea(AbsW(slot::address(45)), 2);                                                // 02B504 lea ($FFD680).w,a2
  op_lea(AbsL(rom::SETPIECE_GROUP6_FRAMES), 3);                             // 02B508 lea ($02B5BC).l,a3
  op_lea(AbsL(rom::SETPIECE_GROUP6_PRIORITIES), 4);                         // 02B50E lea ($02B5F0).l,a4
  TR_BRA(at::setpiece_spawn_five_facing_left);                              // 02B514 bra.s setpiece_spawn_five_facing_left
}

VXM_ROUTINE(0x02B53C, setpiece_spawn_five_facing_left) {
  op_move_b(Imm(1), Dn(4));                                                 // 02B53C move.b #1,d4
  TR_BRA(at::setpiece_spawn_five);                                          // 02B540 bra.s $02B544
}

VXM_ROUTINE(0x02B542, setpiece_spawn_five_facing_right) {
  op_moveq(0, 4);                                                           // 02B542 moveq #0,d4
  TR_TAIL(at::setpiece_spawn_five, 0);                                      // falls into $02B544
}

VXM_ROUTINE(0x02B544, setpiece_spawn_five) {
  op_move_w(Imm(GROUP_LESS_ONE), Dn(7));                                    // 02B544 move.w #4,d7
  op_moveq(0, 5);                                                           // 02B548 moveq #0,d5
  do {
    TR_JSR_L(0x02B54A, at::obj_clear_slot_a2);                              // 02B54A jsr obj_clear_slot_a2
    op_move_w(Imm(PART_TYPE), Fld(2, obj::type));                           // 02B550 move.w #213,0(a2)
    op_move_w(Dn(5), Dn(6));                                                // 02B556 move.w d5,d6
    op_add_w(Dn(6), Dn(6));                                                 // 02B558 add.w d6,d6
    op_move_w(Idx(3, tr_ext(6, false, 0)), Fld(2, obj::frame));             // 02B55A move.w 0(a3,d6.w),22(a2)
    op_move_b(Idx(4, tr_ext(5, false, 0)), Fld(2, obj::priority));          // 02B560 move.b 0(a4,d5.w),24(a2)
    op_move_b(Dn(4), Fld(2, obj::facing));                                  // 02B566 move.b d4,26(a2)
    op_addq_w(1, Dn(5));                                                    // 02B56A addq.w #1,d5
    op_lea(Disp(2, slot::BYTES), 2);                                        // 02B56C lea 128(a2),a2
  } while (op_dbf(7));                                                      // 02B570 dbf d7,$02B54A
  TR_RTS();                                                                 // 02B574 rts
}

VXM_ROUTINE(0x02C0B2, setpiece_spawn_wrap_parts) {
  op_lea(AbsL(rom::SETPIECE_WRAP_PART_SLOTS), 3);                           // 02C0B2 lea ($02C15E).l,a3
  op_move_w(Imm(WRAP_FIRST_X), Dn(5));                                      // 02C0B8 move.w #$1000,d5
  op_move_w(Imm(WRAP_PARTS_LESS_ONE), Dn(7));                               // 02C0BC move.w #3,d7
  do {
    op_move_w(Dn(7), Dn(6));                                                // 02C0C0 move.w d7,d6
    op_lsl_w(2, 6);                                                         // 02C0C2 lsl.w #2,d6
    op_movea_l(Idx(3, tr_ext(6, false, 0)), 2);                             // 02C0C4 movea.l 0(a3,d6.w),a2
    TR_JSR_L(0x02C0C8, at::obj_clear_slot_a2);                              // 02C0C8 jsr obj_clear_slot_a2
    op_move_w(Imm(PART_TYPE), Fld(2, obj::type));                           // 02C0CE move.w #213,0(a2)
    op_move_l(Imm(rom::SETPIECE_WRAP_PART_ANIM), Fld(2, obj::anim_script));  // 02C0D4 move.l #$0002C16E,34(a2)
    op_move_w(Imm(WRAP_Y), Fld(2, obj::y));                                 // 02C0DC move.w #112,10(a2)
    op_move_w(Dn(5), Fld(2, obj::x));                                       // 02C0E2 move.w d5,6(a2)
    op_addi_w(WRAP_STEP_X, Dn(5));                                          // 02C0E6 addi.w #128,d5
  } while (op_dbf(7));                                                      // 02C0EA dbf d7,$02C0C0
  TR_RTS();                                                                 // 02C0EE rts
}

VXM_ROUTINE(0x02BD34, setpiece_gate_setup) {
  op_lea(AbsW(ram::set_piece_slot_4), 2);                                   // 02BD34 lea ($FFC200).w,a2
  TR_JSR_L(0x02BD38, at::obj_clear_slot_a2);                                // 02BD38 jsr obj_clear_slot_a2
  op_move_w(Imm(GATE_FRAME), Fld(2, obj::frame));                           // 02BD3E move.w #$0239,22(a2)
  op_move_w(Imm(GATE_TYPE), Fld(2, obj::type));                             // 02BD44 move.w #214,0(a2)
  op_move_w(Imm(GATE_X), Fld(2, obj::x));                                   // 02BD4A move.w #$1EC8,6(a2)
  op_move_w(Imm(GATE_Y), Fld(2, obj::y));                                   // 02BD50 move.w #$01C0,10(a2)
  op_addq_w(1, Fld(2, obj::state));                                         // 02BD56 addq.w #1,2(a2)
  op_move_w(Imm(GATE_HOLD_FRAMES), Fld(2, obj::substate));                  // 02BD5A move.w #17,4(a2)
  op_move_w(Imm(GATE_X), AbsW(slot_field(slot::PLAYER, obj::x_min)));       // 02BD60 move.w #$1EC8,($FFC06E).w
  op_move_w(Imm(GATE_CAMERA_LEFT), AbsW(ram::camera_limits));               // 02BD66 move.w #$1E90,($FFB39C).w
  TR_RTS();                                                                 // 02BD6C rts
}

VXM_ROUTINE(0x02B1F8, setpiece_place_parts) {
  op_lea(AbsL(rom::SETPIECE_SCENE_PART_SLOTS), 3);                          // 02B1F8 lea ($02B9F8).l,a3
  op_move_w(Imm(SCENE_PARTS_LESS_ONE), Dn(7));                              // 02B1FE move.w #21,d7
  op_neg_w(Dn(6));                                                          // 02B202 neg.w d6
  do {
    op_move_w(Dn(7), Dn(5));                                                // 02B204 move.w d7,d5
    op_lsl_w(2, 5);                                                         // 02B206 lsl.w #2,d5
    op_movea_l(Idx(3, tr_ext(5, false, 0)), 2);                             // 02B208 movea.l 0(a3,d5.w),a2
    op_add_w(Dn(6), Fld(2, obj::y));                                        // 02B20C add.w d6,10(a2)
    op_add_w(Dn(4), Fld(2, obj::x));                                        // 02B210 add.w d4,6(a2)
  } while (op_dbf(7));                                                      // 02B214 dbf d7,$02B204
  TR_RTS();                                                                 // 02B218 rts
}

VXM_ROUTINE(0x02B21A, setpiece_scene_update) {
  op_move_w(AbsL(w::scene_shift), Dn(4));                                   // 02B21A move.w ($FF280E).l,d4
  op_clr_w(AbsL(w::scene_shift));                                           // 02B220 clr.w ($FF280E).l
  op_moveq(0, 6);                                                           // 02B226 moveq #0,d6
  op_add_w(Dn(4), Fld(1, setpiece::scene_x));                                    // 02B228 add.w d4,80(a1)
  op_move_w(Fld(1, setpiece::scene_x), AbsW(ram::plane_b_x));               // 02B22C move.w 80(a1),($FFB1B8).w
  TR_BSR_S(0x02B232, at::setpiece_place_parts);                             // 02B232 bsr.s setpiece_place_parts
  TR_BSR_W(0x02B234, at::setpiece_sync_scene);                              // 02B234 bsr.w setpiece_sync_scene
  op_move_w(Imm(0), Dn(7));                                                 // 02B238 move.w #0,d7
  TR_BSR_W(0x02B23C, at::stepgroup_run_a);                                  // 02B23C bsr.w stepgroup_run_a
  op_move_w(Imm(0), Dn(7));                                                 // 02B240 move.w #0,d7
  TR_BRA(at::stepgroup_run_b);                                              // 02B244 bra.w stepgroup_run_b
}

VXM_ROUTINE(0x02B2FE, setpiece_sync_scene) {
  TR_BSR_W(0x02B2FE, at::setpiece_place_rival);                             // 02B2FE bsr.w setpiece_place_rival
  TR_TAIL(at::setpiece_sync_hidden_parts, 0);                               // falls into $02B302
}

VXM_ROUTINE(0x02B302, setpiece_sync_hidden_parts) {
  TR_BSR_W(0x02B302, at::setpiece_place_hidden_parts);                      // 02B302 bsr.w setpiece_place_hidden_parts
  TR_TAIL(at::setpiece_sync_plane_b, 0);                                    // falls into $02B306
}

VXM_ROUTINE(0x02B306, setpiece_sync_plane_b) {
  op_move_w(Fld(1, setpiece::scene_y), Dn(0));                                   // 02B306 move.w 82(a1),d0
  op_tst_w(AbsL(w::frozen_camera_y));                                       // 02B30A tst.w ($FF2808).l
  if (!br(CC_NE)) {                                                         // 02B310 bne.s $02B318
    op_add_w(AbsW(ram::camera_y), Dn(0));                                   // 02B312 add.w ($FFB1D6).w,d0
    bra();                                                                  // 02B316 bra.s $02B31E
  } else {
    op_add_w(AbsL(w::frozen_camera_y), Dn(0));                              // 02B318 add.w ($FF2808).l,d0
  }
  op_move_w(Dn(0), AbsW(ram::plane_b_y));                                   // 02B31E move.w d0,($FFB1BC).w
  op_tst_w(AbsL(w::frozen_camera_y));                                       // 02B322 tst.w ($FF2808).l
  if (!br(CC_EQ)) {                                                         // 02B328 beq.s $02B332
    op_move_w(Fld(1, setpiece::scene_x), AbsW(ram::plane_b_x));             // 02B32A move.w 80(a1),($FFB1B8).w
    TR_RTS();                                                               // 02B330 rts
  }
  op_move_w(AbsW(ram::camera_x), Dn(0));                                    // 02B332 move.w ($FFB1D2).w,d0
  op_addi_w(PLANE_B_MAX_X, Dn(0));                                          // 02B336 addi.w #$01A0,d0
  op_sub_w(Fld(1, setpiece::scene_x), Dn(0));                                    // 02B33A sub.w 80(a1),d0
  if (!br(CC_MI)) {                                                         // 02B33E bmi.s $02B34E
    op_move_w(Fld(1, setpiece::scene_x), Dn(0));                                 // 02B340 move.w 80(a1),d0
    op_sub_w(AbsW(ram::camera_x), Dn(0));                                   // 02B344 sub.w ($FFB1D2).w,d0
    op_move_w(Dn(0), AbsW(ram::plane_b_x));                                 // 02B348 move.w d0,($FFB1B8).w
    bra();                                                                  // 02B34C bra.s $02B354
  } else {
    op_move_w(Imm(PLANE_B_MAX_X), AbsW(ram::plane_b_x));                    // 02B34E move.w #$01A0,($FFB1B8).w
  }
  op_move_w(Fld(1, setpiece::scene_x), Dn(0));                                   // 02B354 move.w 80(a1),d0
  op_subi_w(PLAYER_BOUND_SHORT, Dn(0));                                     // 02B358 subi.w #32,d0
  op_move_w(Dn(0), PLAYER_X_MAX);                                           // 02B35C move.w d0,($FFC070).w
  TR_RTS();                                                                 // 02B360 rts
}

VXM_ROUTINE(0x02B662, setpiece_place_rival) {
  op_lea(AbsW(ram::rival), 2);                                              // 02B662 lea ($FFCF00).w,a2
  op_move_w(Imm(RIVAL_OFFSET_X), Dn(1));                                    // 02B666 move.w #8,d1
  add_plane_b_x();                                                           // 02B66A-02B678
  op_move_w(Dn(1), Fld(2, obj::x));                                         // 02B67A move.w d1,6(a2)
  op_move_w(Imm(RIVAL_OFFSET_Y), Dn(1));                                    // 02B67E move.w #16,d1
  add_plane_b_y();                                                          // 02B682-02B69A
  op_move_w(Dn(1), Fld(2, obj::y));                                         // 02B69C move.w d1,10(a2)
  TR_RTS();                                                                 // 02B6A0 rts
}

VXM_ROUTINE(0x02B5F6, setpiece_place_hidden_parts) {
  op_move_w(Imm(HIDDEN_PARTS_LESS_ONE), Dn(0));                             // 02B5F6 move.w #4,d0
  op_lea(AbsL(rom::SETPIECE_HIDDEN_PART_SLOTS), 3);                         // 02B5FA lea ($02B6A2).l,a3
  op_lea(AbsL(rom::SETPIECE_HIDDEN_PART_X), 4);                             // 02B600 lea ($02B6B6).l,a4
  op_lea(AbsL(rom::SETPIECE_HIDDEN_PART_Y), 5);                             // 02B606 lea ($02B6C0).l,a5
  do {
    op_move_w(Dn(0), Dn(7));                                                // 02B60C move.w d0,d7
    op_lsl_w(2, 7);                                                         // 02B60E lsl.w #2,d7
    op_movea_l(Idx(3, tr_ext(7, false, 0)), 2);                             // 02B610 movea.l 0(a3,d7.w),a2
    op_move_b(Imm(1), Fld(2, obj::hidden));                                 // 02B614 move.b #1,28(a2)
    op_move_w(Dn(0), Dn(6));                                                // 02B61A move.w d0,d6
    op_add_w(Dn(6), Dn(6));                                                 // 02B61C add.w d6,d6
    op_move_w(Idx(4, tr_ext(6, false, 0)), Dn(1));                          // 02B61E move.w 0(a4,d6.w),d1
    add_plane_b_x();                                                         // 02B622-02B630
    op_move_w(Dn(1), Fld(2, obj::x));                                       // 02B632 move.w d1,6(a2)
    op_move_w(Dn(0), Dn(6));                                                // 02B636 move.w d0,d6
    op_add_w(Dn(6), Dn(6));                                                 // 02B638 add.w d6,d6
    op_move_w(Idx(5, tr_ext(6, false, 0)), Dn(1));                          // 02B63A move.w 0(a5,d6.w),d1
    add_plane_b_y();                                                        // 02B63E-02B656
    op_move_w(Dn(1), Fld(2, obj::y));                                       // 02B658 move.w d1,10(a2)
  } while (op_dbf(0));                                                      // 02B65C dbf d0,$02B60C
  TR_RTS();                                                                 // 02B660 rts
}

VXM_ROUTINE(0x02B470, setpiece_pad_gate_dispatch) {
  w::index_jump(AbsL(w::pad_gate_index), rom::SETPIECE_PAD_GATE_TABLE);     // 02B470-02B47C
}

VXM_ROUTINE(0x02BDAC, setpiece_rival_side_dispatch) {
  w::index_jump(AbsL(w::rival_struck_count), rom::SETPIECE_RIVAL_SIDE_TABLE);  // 02BDAC-02BDB8
}

VXM_ROUTINE(0x02BDC2, setpiece_player_side_dispatch) {
  w::index_jump(AbsL(w::player_struck_count), rom::SETPIECE_PLAYER_SIDE_TABLE);  // 02BDC2-02BDCE
}
