// The walk-in event: a fixed object that takes the player over, walks it
// right along its line and stops it in a standing pose once it is close,
// then counts down with a beep every 16 frames. It cannot be destroyed.
#include "bomb_thrower.h"

using namespace bomb_thrower;

namespace {

constexpr uint32_t SETUP = 0x034CBC;
constexpr uint32_t WATCH = 0x034CFA;
constexpr uint16_t EVENT_TYPE = 371;
constexpr uint16_t EVENT_X = 448;
constexpr uint16_t EVENT_Y = 1152;
constexpr uint16_t STOP_DISTANCE = 57;
constexpr uint16_t COUNT_DOWN = 160;

// The hit points are cleared every frame, so the object never dies; the
// player stops once its x has passed the object's x - 57.
void watch() {
  op_clr_w(Fld(1, obj::hit_flash));                                        // 034CFA clr.w 66(a1)
  op_clr_l(Fld(1, obj::damage));                                           // 034CFE clr.l 62(a1)
  op_move_w(Fld(1, obj::x), Dn(0));                                        // 034D02 move.w 6(a1),d0
  op_subi_w(STOP_DISTANCE, Dn(0));                                         // 034D06 subi.w #57,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                    // 034D0A cmp.w ($C006).w,d0
  if (br(CC_GE)) TR_RTS();                                                 // 034D0E bge.s $034D28
  op_clr_l(AbsW(ram::player_x_vel));                                       // 034D10 clr.l ($C00E).w
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                       // 034D14 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_STOPPED), AbsW(PLAYER_ANIM_SCRIPT));      // 034D18 move.l #$00034E76,($C022).w
  op_move_w(Imm(COUNT_DOWN), Fld(1, obj::timer));                          // 034D20 move.w #160,80(a1)
  TR_BRA(at::actor_advance_state_b);                                       // 034D26 bra.s actor_advance_state_b
}

// Rebuilds its own slot as the fixed object, then takes the player through
// the bomb thrower's takeover (run from the image) and watches at once.
void setup() {
  TR_JSR_PC(0x034CBC, at::obj_delete);                                     // 034CBC jsr obj_delete(pc)
  op_move_w(Imm(EVENT_TYPE), Ind(1));                                      // 034CC0 move.w #371,(a1)
  op_move_w(Imm(EVENT_X), Fld(1, obj::x));                                 // 034CC4 move.w #448,6(a1)
  op_move_w(Imm(EVENT_Y), Fld(1, obj::y));                                 // 034CCA move.w #1152,10(a1)
  op_move_l(Imm(rom::WALK_IN_OBJECT_ANIM), Fld(1, obj::anim_script));      // 034CD0 move.l #$00034E72,34(a1)
  op_move_w(Imm(0x0011), Fld(1, obj::events));                             // 034CD8 move.w #$0011,38(a1)
  op_move_l(Imm(0x00080018), Fld(1, obj::box_w));                          // 034CDE move.l #$00080018,54(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                             // 034CE6 move.b #$FF,24(a1)
  TR_JSR_PC(0x034CEC, at::actor_take_player_walking);                      // 034CEC jsr actor_take_player_walking(pc)
  op_move_w(Imm(EVENT_Y), AbsW(ram::player_y));                            // 034CF0 move.w #1152,($C00A).w
  op_addq_w(1, Fld(1, obj::state));                                        // 034CF6 addq.w #1,2(a1)
  watch();
}

}  // namespace

VXM_ROUTINE(0x034C9A, actor_walk_in_event) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 034C9A move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 034C9E add.w d0,d0
  op_move_w(PcTable(rom::WALK_IN_STATES, 0), Dn(0));                       // 034CA0 move.w $034CA8(pc,d0.w),d0
  const uint32_t target = rom::WALK_IN_STATES + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 034CA4 jmp $034CA8(pc,d0.w)
  switch (target) {
    case SETUP: return setup();
    case WATCH: return watch();
    default: glue_hybrid_jmp(target);
  }
}

// Beeps on every timer value that is a multiple of 16, 0 included.
VXM_ROUTINE(0x034D48, actor_count_down_beeping) {
  op_move_w(Fld(1, obj::timer), Dn(0));                                    // 034D48 move.w 80(a1),d0
  op_andi_w(15, Dn(0));                                                    // 034D4C andi.w #15,d0
  if (!br(CC_NE)) {                                                        // 034D50 bne.s $034D5C
    op_move_w(Imm(0x004F), Dn(7));                                         // 034D52 move.w #$004F,d7
    TR_JSR_L(0x034D56, at::snd_request);                                   // 034D56 jsr snd_request
  }
  op_subq_w(1, Fld(1, obj::timer));                                        // 034D5C subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_return_d, 0);                           // 034D60 bpl.s actor_return_d
  TR_TAIL(at::actor_advance_state_b, 0);                                   // falls into actor_advance_state_b
}

VXM_ROUTINE(0x034D62, actor_advance_state_b) {
  op_addq_w(1, Fld(1, obj::state));                                        // 034D62 addq.w #1,2(a1)
  TR_TAIL(at::actor_return_d, 0);                                          // falls into actor_return_d
}

VXM_ROUTINE(0x034D66, actor_return_d) {
  TR_RTS();                                                                // 034D66 rts
}
