// One object type whose creator picks its behaviour by word +80: a falling
// trail that ends below the screen, a still or flickering object, hand-overs
// to two set-piece handlers, timed effect emitters and a quake. Also the
// flicker and the screen box test the behaviours use.
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint32_t TRAIL = 0x024ACC;
constexpr uint32_t STILL = 0x024AF8;
constexpr uint32_t FLICKER = 0x024AFA;
constexpr uint32_t PHASE_OBJECT = 0x024B0E;
constexpr uint32_t HOVER_SIGNAL = 0x024B14;
constexpr uint32_t EMITTER = 0x024B1A;
constexpr uint32_t ONE_EFFECT = 0x024B3A;
constexpr uint32_t QUAKE = 0x024B48;

constexpr uint16_t TRAIL_LEFT = 96, TRAIL_RIGHT = 480, TRAIL_TOP = 96, TRAIL_BOTTOM = 480;
constexpr uint16_t EMITTER_FRAMES = 48;
constexpr uint16_t QUAKE_FRAMES = 128;
constexpr uint16_t QUAKE_SHAKE = 8;
constexpr uint16_t SND_QUAKE = 0x028B;

void behave_trail() {
  TR_JSR_L(0x024ACC, at::actor_emit_type45_every_16);                  // 024ACC jsr actor_emit_type45_every_16
  TR_BSR_W(0x024AD2, at::actor_flicker_even_frames);                   // 024AD2 bsr.w actor_flicker_even_frames
  op_move_w(Imm(TRAIL_LEFT), Dn(0));                                   // 024AD6 move.w #96,d0
  op_move_w(Imm(TRAIL_RIGHT), Dn(1));                                  // 024ADA move.w #480,d1
  op_move_w(Imm(TRAIL_TOP), Dn(2));                                    // 024ADE move.w #96,d2
  op_move_w(Imm(TRAIL_BOTTOM), Dn(3));                                 // 024AE2 move.w #480,d3
  TR_BSR_W(0x024AE6, at::actor_screen_box_test);                       // 024AE6 bsr.w actor_screen_box_test
  op_tst_l(Dn(7));                                                     // 024AEA tst.l d7
  if (br(CC_EQ)) TR_RTS();                                             // 024AEC beq.s $024AF8 / 024AF8 rts
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 024AEE jmp obj_clear_slot_a1
}

void behave_flicker() {
  op_clr_b(Fld(1, obj::hidden));                                       // 024AFA clr.b 28(a1)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                       // 024AFE btst #0,($FFB001).w
  if (!br(CC_NE)) op_move_b(Imm(1), Fld(1, obj::hidden));              // 024B04 bne.s $024B0C / 024B06 move.b #1,28(a1)
  TR_RTS();                                                            // 024B0C rts
}

void behave_emitter() {
  op_addq_w(1, Fld(1, obj::substate));                                 // 024B1A addq.w #1,4(a1)
  op_cmpi_w(EMITTER_FRAMES, Fld(1, obj::substate));                    // 024B1E cmpi.w #48,4(a1)
  if (br(CC_EQ)) TR_JMP_L(at::obj_clear_slot_a1);                      // 024B24 beq.s $024B34 / 024B34 jmp obj_clear_slot_a1
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 024B26 move.w ($FFB000).w,d0
  op_andi_w(7, Dn(0));                                                 // 024B2A andi.w #7,d0
  TR_JMP_L(at::actor_emit_type45);                                     // 024B2E jmp actor_emit_type45
}

void behave_one_effect() {
  op_moveq(0, 0);                                                      // 024B3A moveq #0,d0
  TR_JSR_L(0x024B3C, at::actor_emit_type45);                           // 024B3C jsr actor_emit_type45
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 024B42 jmp obj_clear_slot_a1
}

void behave_quake() {
  op_move_w(Fld(1, obj::substate), Dn(0));                             // 024B48 move.w 4(a1),d0
  op_andi_w(63, Dn(0));                                                // 024B4C andi.w #63,d0
  if (!br(CC_NE)) {                                                    // 024B50 bne.s $024B5C
    op_move_w(Imm(SND_QUAKE), Dn(7));                                  // 024B52 move.w #$028B,d7
    TR_JSR_L(0x024B56, at::snd_request);                               // 024B56 jsr snd_request
  }
  op_addq_w(1, Fld(1, obj::substate));                                 // 024B5C addq.w #1,4(a1)
  op_cmpi_w(QUAKE_FRAMES, Fld(1, obj::substate));                      // 024B60 cmpi.w #128,4(a1)
  if (br(CC_EQ)) TR_JMP_L(at::obj_clear_slot_a1);                      // 024B66 beq.s $024B7A / 024B7A jmp obj_clear_slot_a1
  op_move_w(Imm(QUAKE_SHAKE), AbsW(ram::shake_a_amplitude));           // 024B68 move.w #8,($FFB3A6).w
  op_move_w(Imm(QUAKE_SHAKE), AbsW(ram::shake_b_amplitude));           // 024B6E move.w #8,($FFB3B0).w
  TR_JMP_L(at::actor_emit_blast_piece);                                // 024B74 jmp actor_emit_blast_piece
}

}  // namespace

VXM_ROUTINE(0x024AA2, actor_dispatch_word80) {
  op_move_w(Fld(1, obj::timer), Dn(0));                                // 024AA2 move.w 80(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 024AA6 add.w d0,d0
  switch (table_jump(rom::WORD80_BEHAVIOUR_TABLE,                      // 024AA8 move.w $024AB0(pc,d0.w),d0 / 024AAC jmp $024AB0(pc,d0.w)
                     {TRAIL, STILL, FLICKER, PHASE_OBJECT, HOVER_SIGNAL, EMITTER, ONE_EFFECT, QUAKE})) {
    case TRAIL: return behave_trail();
    case STILL: TR_RTS();                                              // 024AF8 rts
    case FLICKER: return behave_flicker();
    case PHASE_OBJECT: TR_JMP_L(at::actor_phase_object);               // 024B0E jmp actor_phase_object
    case HOVER_SIGNAL: TR_JMP_L(at::actor_hover_signal_handler);       // 024B14 jmp actor_hover_signal_handler
    case EMITTER: return behave_emitter();
    case ONE_EFFECT: return behave_one_effect();
    case QUAKE: return behave_quake();
    default: return;
  }
}

VXM_ROUTINE(0x024B80, actor_flicker_even_frames) {
  op_movea_l(An(1), 2);                                                // 024B80 movea.l a1,a2
  op_clr_b(Fld(2, obj::hidden));                                       // 024B82 clr.b 28(a2)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                       // 024B86 btst #0,($FFB001).w
  if (!br(CC_NE)) op_move_b(Imm(1), Fld(2, obj::hidden));              // 024B8C bne.s $024B94 / 024B8E move.b #1,28(a2)
  TR_RTS();                                                            // 024B94 rts
}

VXM_ROUTINE(0x024B96, actor_screen_box_test) {
  op_movea_w(Fld(1, obj::screen_x), 5);                                // 024B96 movea.w 40(a1),a5
  op_movea_w(Fld(1, obj::screen_y), 6);                                // 024B9A movea.w 44(a1),a6
  TR_TAIL(at::actor_box_test, 0);                                      // falls into actor_box_test
}

// Four flags, each the long 0 or 1: left of, right of, above and below the
// bounds; a point on a bound is inside.
VXM_ROUTINE(0x024B9E, actor_box_test) {
  op_moveq(0, 4);                                                      // 024B9E moveq #0,d4
  op_moveq(0, 5);                                                      // 024BA0 moveq #0,d5
  op_moveq(0, 6);                                                      // 024BA2 moveq #0,d6
  op_moveq(0, 7);                                                      // 024BA4 moveq #0,d7
  op_cmp_w(An(5), Dn(0));                                              // 024BA6 cmp.w a5,d0
  if (!br(CC_LE)) op_moveq(1, 4);                                      // 024BA8 ble.s $024BAC / 024BAA moveq #1,d4
  op_cmp_w(An(5), Dn(1));                                              // 024BAC cmp.w a5,d1
  if (!br(CC_GE)) op_moveq(1, 5);                                      // 024BAE bge.s $024BB2 / 024BB0 moveq #1,d5
  op_cmp_w(An(6), Dn(2));                                              // 024BB2 cmp.w a6,d2
  if (!br(CC_LE)) op_moveq(1, 6);                                      // 024BB4 ble.s $024BB8 / 024BB6 moveq #1,d6
  op_cmp_w(An(6), Dn(3));                                              // 024BB8 cmp.w a6,d3
  if (!br(CC_GE)) op_moveq(1, 7);                                      // 024BBA bge.s $024BBE / 024BBC moveq #1,d7
  TR_RTS();                                                            // 024BBE rts
}
