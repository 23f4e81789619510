// The thrown leader: lobbed at the player in an arc, it drags five trailing
// segments along its own path through the follower rings and frees itself
// far below the screen; the segments blink and go with it. Also the signed
// clamp entry that the hovering body's spring limits its velocity through.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t LEADER_FLAGS = 0x0011;         // move by velocity, hurts the player
constexpr uint32_t LEADER_BOX = 0x00080010;       // half-width 8, half-height 16
constexpr uint16_t LOB_DIVISOR = 64;              // the lob takes 64 frames to come back down
constexpr uint32_t LOB_LIFT = 0xFFFC0000;         // -4.0
constexpr uint32_t LOB_GRAVITY = 0x2000;          // 0.125 a frame
constexpr uint16_t GONE_Y = 512;
constexpr uint16_t SEGMENT_TYPE = 0x0183;
constexpr uint16_t TRAIL_DELAY = 4;               // frames between one follower and the next

}  // namespace

VXM_ROUTINE(0x0200A6, actor_clamp_signed_entry) {
  TR_BRA(at::act_splitline_clamp);                                    // 0200A6 bra.w act_splitline_clamp
}

VXM_ROUTINE(0x020146, actor_thrown_leader) {
  op_tst_w(Fld(1, obj::state));                                       // 020146 tst.w 2(a1)
  if (!br(CC_NE)) {                                                   // 02014A bne.s $020188
    op_move_w(Imm(LEADER_FLAGS), Fld(1, obj::events));                // 02014C move.w #$0011,38(a1)
    op_move_l(Imm(LEADER_BOX), Fld(1, obj::box_w));                   // 020152 move.l #$00080010,54(a1)
    op_move_l(Imm(rom::THROWN_LEADER_ANIM), Fld(1, obj::anim_script));  // 02015A move.l #$000201A8,34(a1)
    op_move_w(AbsW(ram::player_x), Dn(0));                            // 020162 move.w ($FFC006).w,d0
    op_sub_w(Fld(1, obj::x), Dn(0));                                  // 020166 sub.w 6(a1),d0
    op_ext_l(0);                                                      // 02016A ext.l d0
    op_divs(Imm(LOB_DIVISOR), 0);                                     // 02016C divs.w #64,d0
    op_move_w(Dn(0), Fld(1, obj::x_vel));                             // 020170 move.w d0,14(a1)
    op_movea_l(Fld(1, thrown::record), 0);                            // 020174 movea.l 82(a1),a0
    TR_JSR_PC(0x020178, at::actor_leader_trail_init);                 // 020178 jsr actor_leader_trail_init(pc)
    op_move_l(Imm(LOB_LIFT), Fld(1, obj::y_vel));                     // 02017C move.l #$FFFC0000,18(a1)
    op_addq_w(1, Fld(1, obj::state));                                 // 020184 addq.w #1,2(a1)
  }
  op_movea_l(Fld(1, thrown::record), 0);                              // 020188 movea.l 82(a1),a0
  TR_JSR_PC(0x02018C, at::actor_leader_trail_place);                  // 02018C jsr actor_leader_trail_place(pc)
  op_addi_l(LOB_GRAVITY, Fld(1, obj::y_vel));                         // 020190 addi.l #$00002000,18(a1)
  op_cmpi_w(GONE_Y, Fld(1, obj::y));                                  // 020198 cmpi.w #512,10(a1)
  if (!br(CC_GE)) TR_RTS();                                           // 02019E bge.s $0201A2 / 0201A0 rts
  TR_JMP_L(at::obj_clear_slot_a1);                                    // 0201A2 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x0201BE, actor_trailing_segment) {
  op_movea_l(Fld(1, trailing::leader), 2);                            // 0201BE movea.l 82(a1),a2
  op_tst_w(Ind(2));                                                   // 0201C2 tst.w (a2)
  if (br(CC_EQ)) TR_JMP_L(at::obj_clear_slot_a1);                     // 0201C4 beq.s $0201CC / 0201CC jmp obj_clear_slot_a1
  op_not_b(Fld(1, obj::hidden));                                      // 0201C6 not.b 28(a1)
  TR_RTS();                                                           // 0201CA rts
}

VXM_ROUTINE(0x0201D2, actor_spawn_trailing_segments) {
  do {
    TR_JSR_L(0x0201D2, at::obj_clear_slot_a2);                        // 0201D2 jsr obj_clear_slot_a2
    op_move_w(Imm(SEGMENT_TYPE), Fld(2, obj::type));                  // 0201D8 move.w #$0183,0(a2)
    op_move_l(An(3), Fld(2, trailing::leader));                       // 0201DE move.l a3,82(a2)
    op_lea(Disp(2, 128), 2);                                          // 0201E2 lea 128(a2),a2
  } while (op_dbf(0));                                                // 0201E6 dbf d0,$0201D2
  TR_RTS();                                                           // 0201EA rts
}

VXM_ROUTINE(0x0201EC, actor_leader_trail_init) {
  op_move_w(Fld(1, obj::facing), Dn(0));                              // 0201EC move.w 26(a1),d0
  op_move_w(Fld(1, obj::frame), Dn(1));                               // 0201F0 move.w 22(a1),d1
  op_move_w(Fld(1, obj::x), Dn(2));                                   // 0201F4 move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                   // 0201F8 move.w 10(a1),d3
  op_move_w(Imm(TRAIL_DELAY), Dn(4));                                 // 0201FC move.w #4,d4
  TR_JMP_L(at::actor_trail_update_b);                                 // 020200 jmp actor_trail_update_b
}

VXM_ROUTINE(0x020206, actor_leader_trail_place) {
  op_move_w(Fld(1, obj::facing), Dn(0));                              // 020206 move.w 26(a1),d0
  op_move_w(Fld(1, obj::frame), Dn(1));                               // 02020A move.w 22(a1),d1
  op_move_w(Fld(1, obj::x), Dn(2));                                   // 02020E move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                   // 020212 move.w 10(a1),d3
  op_move_w(Imm(TRAIL_DELAY), Dn(4));                                 // 020216 move.w #4,d4
  TR_JMP_L(at::actor_trail_place_b);                                  // 02021A jmp actor_trail_place_b
}
