// The rally controller's volleys: four or five shots from the controller's
// position, one per direction of a short ROM list, each in the highest free
// slot of the upper area or else of the lower one; a full table thins the
// volley.
#include "game/common/game_common.h"

namespace {

constexpr int UPPER_AREA_TOP = 63;
constexpr uint16_t UPPER_AREA_COUNT = 30;  // slots 63 down to 33
constexpr int LOWER_AREA_TOP = 27;
constexpr uint16_t LOWER_AREA_COUNT = 14;  // slots 27 down to 13
constexpr uint16_t SHOT_SPEED = 0x0090;
constexpr uint16_t TYPE_SHOT = 0x0013;
constexpr uint16_t SHOT_EVENTS_FLAGS = 0x0013;  // flags: move, cull, hurts
constexpr uint32_t SHOT_BOX = 0x00040004;

}  // namespace

VXM_ROUTINE(0x01C40E, act_rally_fire_volley) {
  op_btst(Imm(0), Disp(1, rally::volleys_left.offset + 1));              // 01C40E btst #0,113(a1)
  if (br(CC_EQ)) {                                              // 01C414 bne.s $01C41E
    op_lea(PcRel(rom::rally_volley_dirs_5), 3);                 // 01C416 lea $01C46C(pc),a3
    op_moveq(4, 1);                                             // 01C41A moveq #4,d1: kept by the velocity service
    bra();                                                      // 01C41C bra.s $01C424
  } else {
    op_lea(PcRel(rom::rally_volley_dirs_4), 3);                 // 01C41E lea $01C476(pc),a3
    op_moveq(3, 1);                                             // 01C422 moveq #3,d1
  }
  do {
    op_lea(AbsL(slot::address(UPPER_AREA_TOP)), 2);             // 01C424 lea ($FFDF80).l,a2
    op_move_w(Imm(UPPER_AREA_COUNT), Dn(0));                    // 01C42A move.w #30,d0
    TR_JSR_L(0x01C42E, at::obj_find_free_slot_down);            // 01C42E jsr obj_find_free_slot_down
    if (!br(CC_CC)) {                                           // 01C434 bcc.s $01C448
      op_lea(AbsL(slot::address(LOWER_AREA_TOP)), 2);           // 01C436 lea ($FFCD80).l,a2
      op_move_w(Imm(LOWER_AREA_COUNT), Dn(0));                  // 01C43C move.w #14,d0
      TR_JSR_L(0x01C440, at::obj_find_free_slot_down);          // 01C440 jsr obj_find_free_slot_down
      if (br(CC_CS)) TR_RTS();                                  // 01C446 bcs.s $01C46A / 01C46A rts
    }
    op_move_w(PostInc(3), Dn(4));                               // 01C448 move.w (a3)+,d4
    op_move_w(Imm(SHOT_SPEED), Dn(5));                          // 01C44A move.w #$0090,d5
    TR_JSR_L(0x01C44E, at::math_velocity_from_direction);       // 01C44E jsr math_velocity_from_direction
    op_lsl_l(3, 4);                                             // 01C454 lsl.l #3,d4
    op_lsl_l(3, 5);                                             // 01C456 lsl.l #3,d5
    op_move_l(Fld(1, obj::x), Dn(6));                           // 01C458 move.l 6(a1),d6
    op_move_l(Fld(1, obj::y), Dn(7));                           // 01C45C move.l 10(a1),d7
    TR_JSR_L(0x01C460, at::act_rally_make_shot);                // 01C460 jsr act_rally_make_shot
  } while (op_dbf(1));                                          // 01C466 dbf d1,$01C424
  TR_RTS();                                                     // 01C46A rts
}

VXM_ROUTINE(0x01C47E, act_rally_make_shot) {
  TR_JSR_L(0x01C47E, at::obj_clear_slot_a2);                    // 01C47E jsr obj_clear_slot_a2
  op_move_w(Imm(TYPE_SHOT), Fld(2, obj::type));                 // 01C484 move.w #$0013,0(a2)
  op_move_l(Dn(6), Fld(2, obj::x));                             // 01C48A move.l d6,6(a2)
  op_move_l(Dn(7), Fld(2, obj::y));                             // 01C48E move.l d7,10(a2)
  op_move_l(Dn(4), Fld(2, obj::x_vel));                         // 01C492 move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));                         // 01C496 move.l d5,18(a2)
  op_move_l(Imm(at::rally_shot_anim), Fld(2, obj::anim_script)); // 01C49A move.l #$01C4BC,34(a2)
  op_clr_l(Fld(2, obj::anim_timer));                            // 01C4A2 clr.l 30(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                  // 01C4A6 move.b #$FF,24(a2)
  op_move_w(Imm(SHOT_EVENTS_FLAGS), Fld(2, obj::events));       // 01C4AC move.w #$0013,38(a2)
  op_move_l(Imm(SHOT_BOX), Fld(2, obj::box_w));                 // 01C4B2 move.l #$00040004,54(a2)
  TR_RTS();                                                     // 01C4BA rts
}

// The shots' animation script; nothing calls it. Run anyway, its four bytes
// would lead into the arms' dispatch that follows them.
VXM_ROUTINE(0x01C4BC, rally_shot_anim) {
  TR_TAIL(at::act_rally_run_arms, 0);  // ~ runs on into $01C4C0 after the data from $01C4BC
}
