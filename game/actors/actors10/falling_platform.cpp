// One stretch of a stage: the platform that sinks under the player, falls
// with the player on it and comes back once the player has gone far enough
// left; the prop beside it; and the checkpoint that follows the player,
// blinks while the camera is in the area and, once the camera is low enough,
// locks the camera, clears the area and switches the layout to stage 36.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

void actor_falling_platform();

namespace {

constexpr uint32_t REBUILD = 0x035E4E;
constexpr uint32_t WAIT_FOR_TOUCH = 0x035E90;
constexpr uint32_t SINK = 0x035EDE;
constexpr uint32_t FALL = 0x035EEA;
constexpr uint32_t WAIT_FOR_LEAVE = 0x035F24;

constexpr uint32_t PLATFORM_TYPE = 95;
constexpr uint32_t PROP_TYPE = 128;
constexpr uint32_t PLATFORM_X = 0x0F900000;  // 3984.0
constexpr uint32_t PLATFORM_Y = 0x02100000;  // 528.0
constexpr uint32_t PROP_X = 0x0F500000;      // 3920.0
constexpr uint32_t PROP_Y = 0x02180000;      // 536.0
constexpr uint32_t PLATFORM_FLAGS = 33;      // move by velocity, solid
constexpr uint32_t LANDED_Y = 1063;
constexpr uint32_t RETURN_DISTANCE = 336;

constexpr uint32_t AREA_LEFT = 3238;       // camera x from which the marker blinks
constexpr uint32_t AREA_TOP = 360;         // camera y from which the blink counts
constexpr uint32_t LOCK_Y = 520;           // camera y at which the area locks
constexpr uint32_t LOCK_X_MAX = 3590;      // camera x maximum of the locked area
constexpr uint32_t LOCK_PLAYER_X_MAX = 3910;
constexpr uint32_t NEXT_LAYOUT = 36;
constexpr uint32_t POOL_START = 0xFF000000u | ram::general_pool;  // $FFFFC100
constexpr uint32_t POOL_END = POOL_START + 0xF00;                  // $FFFFD000
constexpr uint32_t SLOT4 = 0xFF000000u | slot::address(4);         // $FFFFC200

void rebuild() {
  TR_JSR_L(0x035E4E, at::obj_delete);                                      // 035E4E jsr obj_delete
  op_move_w(Imm(PLATFORM_TYPE), Ind(1));                                   // 035E54 move.w #95,(a1)
  op_move_l(Imm(PLATFORM_X), Fld(1, obj::x));                              // 035E58 move.l #$0F900000,6(a1)
  op_move_l(Imm(PLATFORM_Y), Fld(1, obj::y));                              // 035E60 move.l #$02100000,10(a1)
  op_scc(CC_T, Fld(1, obj::priority));                                     // 035E68 st 24(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035E6C clr.w 30(a1)
  op_move_l(Imm(rom::FALLING_PLATFORM_ANIM), Fld(1, obj::anim_script));    // 035E70 move.l #$0003F5A2,34(a1)
  op_move_w(Imm(32), Fld(1, obj::box_w));                                  // 035E78 move.w #32,54(a1)
  op_move_w(Imm(14), Fld(1, obj::box_h));                                  // 035E7E move.w #14,56(a1)
  op_move_w(Imm(PLATFORM_FLAGS), Fld(1, obj::events));                     // 035E84 move.w #33,38(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035E8A addq.w #1,2(a1)
  TR_RTS();                                                                // 035E8E rts
}

// Idle: the animation alternates every 16 frames until the player touches it.
void wait_for_touch() {
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035E90 clr.w 30(a1)
  op_move_l(Imm(rom::FALLING_PLATFORM_ANIM), Fld(1, obj::anim_script));    // 035E94 move.l #$0003F5A2,34(a1)
  op_btst(Imm(4), AbsW(ram::frame_counter_low));                           // 035E9C btst #4,($B001).w
  if (!br(CC_NE))                                                          // 035EA2 bne.s $035EAC
    op_move_l(Imm(rom::FALLING_PLATFORM_BLINK_ANIM), Fld(1, obj::anim_script));  // 035EA4 move.l #$0003F5A6,34(a1)
  TR_JSR_L(0x035EAC, at::obj_overlap_player);                              // 035EAC jsr obj_overlap_player
  if (br(CC_CS)) TR_RTS();                                                 // 035EB2 bcs.s $035EDC
  op_move_l(Imm(0x1800), Fld(1, obj::y_vel));                              // 035EB4 move.l #$00001800,18(a1)
  op_move_w(Imm(40), Fld(1, obj::timer));                                  // 035EBC move.w #40,80(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035EC2 clr.w 30(a1)
  op_move_l(Imm(rom::FALLING_PLATFORM_ANIM), Fld(1, obj::anim_script));    // 035EC6 move.l #$0003F5A2,34(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035ECE addq.w #1,2(a1)
  op_move_w(Imm(0x0226), Dn(7));                                           // 035ED2 move.w #$0226,d7
  TR_JMP_L(at::snd_request);                                               // 035ED6 jmp snd_request
}

void sink() {
  op_subq_w(1, Fld(1, obj::timer));                                        // 035EDE subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 035EE2 bpl.s $035EE8
  op_addq_w(1, Fld(1, obj::state));                                        // 035EE4 addq.w #1,2(a1)
  TR_RTS();                                                                // 035EE8 rts
}

// Falling: a player on it that is not moving up rides down with it.
void fall() {
  op_addi_l(0x1C00, Fld(1, obj::y_vel));                                   // 035EEA addi.l #$1C00,18(a1)
  op_tst_w(AbsW(ram::player_y_vel));                                       // 035EF2 tst.w ($C012).w
  if (!br(CC_MI)) {                                                        // 035EF6 bmi.s $035F06
    TR_JSR_L(0x035EF8, at::obj_overlap_player);                            // 035EF8 jsr obj_overlap_player
    if (!br(CC_CS)) op_move_l(Fld(1, obj::y), AbsW(ram::player_y));        // 035EFE bcs.s $035F06 / 035F00 move.l 10(a1),($C00A).w
  }
  op_cmpi_w(LANDED_Y, Fld(1, obj::y));                                     // 035F06 cmpi.w #1063,10(a1)
  if (br(CC_LT)) TR_RTS();                                                 // 035F0C blt.s $035F22
  op_clr_l(Fld(1, obj::y_vel));                                            // 035F0E clr.l 18(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 035F12 move.b #1,28(a1)
  op_bclr(Imm(5), Fld(1, obj::flags));                                     // 035F18 bclr #5,39(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035F1E addq.w #1,2(a1)
  TR_RTS();                                                                // 035F22 rts
}

void wait_for_leave() {
  op_move_w(Fld(1, obj::x), Dn(0));                                        // 035F24 move.w 6(a1),d0
  op_subi_w(RETURN_DISTANCE, Dn(0));                                       // 035F28 subi.w #336,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                    // 035F2C cmp.w ($C006).w,d0
  if (br(CC_LT)) TR_RTS();                                                 // 035F30 blt.s $035F36
  op_clr_w(Fld(1, obj::state));                                            // 035F32 clr.w 2(a1)
  TR_RTS();                                                                // 035F36 rts
}

// Frees every prop and decoration of the area (types 128-131) in the pool.
void clear_area_props() {
  op_movea_l(Imm(POOL_START), 2);                                          // 036118 movea.l #$FFFFC100,a2
  do {
    op_move_w(Ind(2), Dn(0));                                              // 03611E move.w (a2),d0
    op_subi_w(PROP_TYPE, Dn(0));                                           // 036120 subi.w #128,d0
    op_cmpi_w(3, Dn(0));                                                   // 036124 cmpi.w #3,d0
    if (!br(CC_HI)) TR_JSR_L(0x03612A, at::obj_clear_a2);                  // 036128 bhi.s $036130 / 03612A jsr obj_clear_a2
    op_lea(Disp(2, 128), 2);                                               // 036130 lea 128(a2),a2
    op_cmpa_l(Imm(POOL_END), 2);                                           // 036134 cmpa.l #$FFFFD000,a2
  } while (br(CC_CS));                                                     // 03613A bcs.s $03611E
}

// Before the lock: blink while the camera is in the area, lock once it is
// low enough and not too far right.
void checkpoint_watch() {
  op_cmpi_w(AREA_LEFT, AbsW(ram::camera_x));                               // 0360CC cmpi.w #3238,($B1D2).w
  if (br(CC_LT)) TR_RTS();                                                 // 0360D2 blt.s $036158
  op_cmpi_w(AREA_TOP, AbsW(ram::camera_y));                                // 0360D4 cmpi.w #360,($B1D6).w
  if (!br(CC_GE)) {                                                        // 0360DA bge.s $0360E2
    op_clr_w(Fld(1, checkpoint::blink_count));                             // 0360DC clr.w 80(a1)
    bra();                                                                 // 0360E0 bra.s $0360F2
  } else {
    op_addq_w(1, Fld(1, checkpoint::blink_count));                         // 0360E2 addq.w #1,80(a1)
    op_cmpi_w(10, Fld(1, checkpoint::blink_count));                        // 0360E6 cmpi.w #10,80(a1)
    if (!br(CC_GE)) op_clr_b(Fld(1, obj::hidden));                         // 0360EC bge.s $0360F2 / 0360EE clr.b 28(a1)
  }
  op_cmpi_w(20, Fld(1, checkpoint::blink_count));                          // 0360F2 cmpi.w #20,80(a1)
  if (!br(CC_LT)) {                                                        // 0360F8 blt.s $036108
    op_clr_w(Fld(1, checkpoint::blink_count));                             // 0360FA clr.w 80(a1)
    op_move_w(Imm(0x0427), Dn(7));                                         // 0360FE move.w #$0427,d7
    TR_JSR_L(0x036102, at::snd_request);                                   // 036102 jsr snd_request
  }
  op_cmpi_w(LOCK_Y, AbsW(ram::camera_y));                                  // 036108 cmpi.w #520,($B1D6).w
  if (br(CC_LT)) TR_RTS();                                                 // 03610E blt.s $036158
  op_cmpi_w(LOCK_X_MAX, AbsW(ram::camera_x));                              // 036110 cmpi.w #3590,($B1D2).w
  if (br(CC_GT)) TR_RTS();                                                 // 036116 bgt.s $036158
  clear_area_props();
  op_move_w(Imm(LOCK_Y), AbsW(ram::camera_limits + 4));                    // 03613C move.w #520,($B3A0).w
  op_move_w(Imm(LOCK_X_MAX), AbsW(ram::camera_limits + 2));                // 036142 move.w #3590,($B39E).w
  op_move_w(Imm(LOCK_PLAYER_X_MAX), AbsW(ram::player_limits + 2));         // 036148 move.w #3910,($C070).w
  op_move_w(Imm(NEXT_LAYOUT), AbsW(ram::stage_id));                        // 03614E move.w #36,($FB12).w
  op_addq_w(1, Fld(1, obj::state));                                        // 036154 addq.w #1,2(a1)
  TR_RTS();                                                                // 036158 rts
}

// After the lock: the first platform of the pool is freed once it is idle
// again; with none left, slot 4 and the checkpoint go.
void checkpoint_clear_platforms() {
  op_movea_l(Imm(POOL_START), 2);                                          // 03615A movea.l #$FFFFC100,a2
  do {
    op_cmpi_w(PLATFORM_TYPE, Ind(2));                                      // 036160 cmpi.w #95,(a2)
    if (br(CC_EQ)) {                                                       // 036164 beq.s $036184
      op_cmpi_w(1, Fld(2, obj::state));                                    // 036184 cmpi.w #1,2(a2)
      if (br(CC_NE)) TR_RTS();                                             // 03618A bne.s $036192
      TR_JMP_L(at::obj_clear_a2);                                          // 03618C jmp obj_clear_a2
    }
    op_lea(Disp(2, 128), 2);                                               // 036166 lea 128(a2),a2
    op_cmpa_l(Imm(POOL_END), 2);                                           // 03616A cmpa.l #$FFFFD000,a2
  } while (br(CC_CS));                                                     // 036170 bcs.s $036160
  op_movea_l(Imm(SLOT4), 2);                                               // 036172 movea.l #$FFFFC200,a2
  TR_JSR_L(0x036178, at::obj_clear_a2);                                    // 036178 jsr obj_clear_a2
  TR_JMP_L(at::obj_delete);                                                // 03617E jmp obj_delete
}

}  // namespace

VXM_ROUTINE(0x035E2C, actor_become_falling_platform) {
  op_move_w(Imm(PLATFORM_TYPE), Disp(1, 0));                               // 035E2C move.w #95,0(a1)
  op_clr_l(Fld(1, obj::state));                                            // 035E32 clr.l 2(a1)
  actor_falling_platform();                                                // runs on into $035E36
}

VXM_ROUTINE(0x035E36, actor_falling_platform) {
  const uint32_t target = state_table_target(rom::FALLING_PLATFORM_STATE_TABLE);  // 035E36-035E3C
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 035E40 jmp $035E44(pc,d0.w)
  switch (target) {
    case REBUILD: return rebuild();
    case WAIT_FOR_TOUCH: return wait_for_touch();
    case SINK: return sink();
    case FALL: return fall();
    case WAIT_FOR_LEAVE: return wait_for_leave();
    default: glue_hybrid_jmp(target);
  }
}

VXM_ROUTINE(0x035F3C, actor_platform_prop) {
  op_tst_w(Fld(1, obj::state));                                            // 035F3C tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                                 // 035F40 bne.s $035F6E
  TR_JSR_L(0x035F42, at::obj_delete);                                      // 035F42 jsr obj_delete
  op_move_w(Imm(PROP_TYPE), Ind(1));                                       // 035F48 move.w #128,(a1)
  op_move_l(Imm(PROP_X), Fld(1, obj::x));                                  // 035F4C move.l #$0F500000,6(a1)
  op_move_l(Imm(PROP_Y), Fld(1, obj::y));                                  // 035F54 move.l #$02180000,10(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                             // 035F5C move.b #$FF,24(a1)
  op_move_l(Imm(rom::FALLING_PLATFORM_PROP_ANIM), Fld(1, obj::anim_script));  // 035F62 move.l #$0003F5AA,34(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035F6A addq.w #1,2(a1)
  TR_RTS();                                                                // 035F6E rts
}

// Every frame the hidden marker rides 64 pixels left of the player, 200
// pixels below the camera's top.
VXM_ROUTINE(0x036096, actor_area_checkpoint) {
  op_clr_w(Fld(1, obj::events));                                           // 036096 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 03609A move.b #1,28(a1)
  op_move_w(AbsW(ram::player_x), Dn(0));                                   // 0360A0 move.w ($C006).w,d0
  op_subi_w(64, Dn(0));                                                    // 0360A4 subi.w #64,d0
  op_move_w(Dn(0), Fld(1, obj::x));                                        // 0360A8 move.w d0,6(a1)
  op_move_w(AbsW(ram::camera_y), Dn(0));                                   // 0360AC move.w ($B1D6).w,d0
  op_addi_w(200, Dn(0));                                                   // 0360B0 addi.w #200,d0
  op_move_w(Dn(0), Fld(1, obj::y));                                        // 0360B4 move.w d0,10(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0360B8 clr.w 30(a1)
  op_move_l(Imm(rom::CHECKPOINT_ANIM), Fld(1, obj::anim_script));          // 0360BC move.l #$000361A2,34(a1)
  op_tst_w(Fld(1, obj::state));                                            // 0360C4 tst.w 2(a1)
  if (br(CC_NE)) return checkpoint_clear_platforms();                      // 0360C8 bne.w $03615A
  checkpoint_watch();
}
