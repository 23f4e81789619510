// The segmented set piece's controller: its handler and state dispatch, the
// set-up that builds the controller, head, segments and companions, the
// camera pan that closes the arena, the pause, and the sink that takes the
// head below the screen before the first pattern.
#include "segmented_common.h"

using namespace segpiece;

namespace {

constexpr uint32_t PREPARE_PARTS = 0x0339A4;  // interpreted: fills the slots from a list
constexpr uint32_t CONTROLLER_LIST = 0x0339E6;
constexpr uint32_t COMPANION_LIST = 0x0339EE;
constexpr uint32_t HEAD_STEER = 0x034430;     // interpreted
constexpr uint32_t ARENA_X = 0x14000000;      // 5120.0: where the camera pans to
constexpr uint16_t PART_COUNT = 12;
constexpr uint16_t COMPANION_COUNT = 11;
constexpr uint16_t HIT_POINTS = 160;
constexpr uint16_t RING_ENTRIES = 112;
constexpr uint32_t PAN_SPEED = 0x8000;        // 0.5 pixel per frame
constexpr uint16_t SCREEN_W = 320;

}  // namespace

VXM_ROUTINE(0x0338A0, actor_segmented_setpiece) {
  op_tst_w(Fld(1, obj::hp));                                        // 0338A0 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::segmented_destroyed, 0);               // 0338A4 bmi.w segmented_destroyed
  TR_JSR_L(0x0338A8, at::obj_hit_sound_once);                       // 0338A8 jsr obj_hit_sound_once
  op_tst_w(Fld(1, obj::damage));                                    // 0338AE tst.w 62(a1)
  if (!br(CC_PL)) op_move_w(Imm(3), AbsW(ram::flash_timer));        // 0338B2 bpl.s $0338BA / 0338B4 move.w #3,($B1B6).w
  op_move_w(Fld(1, obj::state), Dn(0));                             // 0338BA move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                           // 0338BE add.w d0,d0
  op_move_w(PcTable(rom::SEGMENTED_STATE_TABLE, 0), Dn(0));         // 0338C0 move.w $0338C8(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::SEGMENTED_STATE_TABLE + tr_sx16(tr_d(0)),    // 0338C4 jmp $0338C8(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x0338E0, segmented_init) {
  TR_JSR_L(0x0338E0, at::plane_anim_a_stop);                        // 0338E0 jsr plane_anim_a_stop
  TR_JSR_L(0x0338E6, at::raster_off);                               // 0338E6 jsr raster_off
  TR_JSR_L(0x0338EC, at::actor_delete_group_d500);                  // 0338EC jsr actor_delete_group_d500
  TR_JSR_L(0x0338F2, at::obj_delete);                               // 0338F2 jsr obj_delete
  op_move_l(Imm(ARENA_X), Dn(5));                                   // 0338F8 move.l #$14000000,d5
  op_add_l(PcRel(rom::SEGMENTED_START_OFFSETS), Dn(5));             // 0338FE add.l $0339DE(pc),d5
  op_move_l(AbsW(ram::camera_y), Dn(6));                            // 033902 move.l ($B1D6).w,d6
  op_add_l(PcRel(rom::SEGMENTED_START_OFFSETS + 4), Dn(6));         // 033906 add.l $0339E2(pc),d6
  op_lea(AbsW(CONTROLLER), 2);                                      // 03390A lea ($C400).w,a2
  op_moveq(PART_COUNT, 7);                                          // 03390E moveq #12,d7
  op_lea(PcRel(CONTROLLER_LIST), 3);                                // 033910 lea $0339E6(pc),a3
  op_clr_b(Dn(3));                                                  // 033914 clr.b d3
  TR_JSR_PC(0x033916, PREPARE_PARTS);                               // 033916 jsr $0339A4(pc)
  op_lea(AbsW(COMPANIONS), 2);                                      // 03391A lea ($D800).w,a2
  op_moveq(COMPANION_COUNT, 7);                                     // 03391E moveq #11,d7
  op_lea(PcRel(COMPANION_LIST), 3);                                 // 033920 lea $0339EE(pc),a3
  op_scc(CC_T, Dn(3));                                              // 033924 st d3
  TR_JSR_PC(0x033926, PREPARE_PARTS);                               // 033926 jsr $0339A4(pc)
  op_lea(AbsW(CONTROLLER), 4);                                      // 03392A lea ($C400).w,a4
  op_move_w(Imm(CONTROLLER_TYPE), Fld(4, obj::type));               // 03392E move.w #91,(a4)
  op_move_l(Dn(5), Fld(4, segmented::target_x));                    // 033932 move.l d5,94(a4)
  op_move_l(Dn(6), Fld(4, segmented::target_y));                    // 033936 move.l d6,98(a4)
  op_move_l(Imm(RING_SX), Fld(4, segmented::ring_ptr));             // 03393A move.l #$FFFF4000,90(a4)
  op_ori_w(0x00C0, Fld(4, obj::events));                            // 033942 ori.w #$00C0,38(a4)
  op_clr_w(Fld(4, obj::hit_flash));                                 // 033948 clr.w 66(a4)
  op_move_b(Imm(1), Fld(4, obj::hidden));                           // 03394C move.b #1,28(a4)
  op_move_w(Imm(HIT_POINTS), Fld(4, obj::hp));                      // 033952 move.w #160,64(a4)
  op_lea(AbsL(RING), 2);                                            // 033958 lea ($FF4000).l,a2
  op_moveq(RING_ENTRIES - 1, 0);                                    // 03395E moveq #111,d0
  do {
    op_move_l(Dn(5), PostInc(2));                                   // 033960 move.l d5,(a2)+
    op_move_l(Dn(6), PostInc(2));                                   // 033962 move.l d6,(a2)+
    op_clr_b(Ind(2));                                               // 033964 clr.b (a2)
    op_addq_w(8, An(2));                                            // 033966 addq.w #8,a2
  } while (op_dbf(0));                                              // 033968 dbf d0,$033960
  op_clr_l(AbsW(HEAD + 82));                                        // 03396C clr.l ($C4D2).w  (the head's +82 long)
  op_move_l(AbsW(TAIL_X), Fld(4, obj::x));                          // 033970 move.l ($CA06).w,6(a4)
  op_move_l(AbsW(TAIL_Y), Fld(4, obj::y));                          // 033976 move.l ($CA0A).w,10(a4)
  op_clr_l(Fld(4, segmented::drift_x));                             // 03397C clr.l 102(a4)
  op_move_l(Imm(0x6000), Fld(4, segmented::drift_y));               // 033980 move.l #$6000,106(a4)
  op_clr_l(AbsW(HEAD_SINK_SPEED));                                  // 033988 clr.l ($C4F2).w
  op_addq_w(1, Fld(4, obj::state));                                 // 03398C addq.w #1,2(a4)
  op_clr_w(Fld(4, obj::substate));                                  // 033990 clr.w 4(a4)
  op_move_w(Imm(0x06E0), Dn(7));                                    // 033994 move.w #$06E0,d7
  TR_JMP_L(at::snd_request);                                        // 033998 jmp snd_request
}

VXM_ROUTINE(0x033A4E, segmented_start_camera_pan) {
  op_move_w(Imm(3), AbsW(ram::camera_mode));                        // 033A4E move.w #3,($B366).w
  op_clr_w(AbsW(ram::pan_state_x));                                 // 033A54 clr.w ($B3C6).w
  op_clr_w(AbsW(ram::pan_state_y));                                 // 033A58 clr.w ($B3C8).w
  op_move_l(Imm(PAN_SPEED), AbsW(ram::pan_speed_x));                // 033A5C move.l #$8000,($B3CA).w
  op_move_l(Imm(PAN_SPEED), AbsW(ram::pan_speed_y));                // 033A64 move.l #$8000,($B3CE).w
  op_move_l(Imm(ARENA_X), AbsW(ram::pan_target_x));                 // 033A6C move.l #$14000000,($B3D2).w
  op_move_l(AbsW(ram::camera_y), AbsW(ram::pan_target_y));          // 033A74 move.l ($B1D6).w,($B3D6).w
  op_addq_w(1, Fld(1, obj::state));                                 // 033A7A addq.w #1,2(a1)
  TR_TAIL(at::segmented_close_arena, 0);                            // falls into segmented_close_arena
}

// Every frame of the pan the player's x bounds are the screen's edges and the
// camera may not go back left; once both pan phases read 2 the camera is free.
VXM_ROUTINE(0x033A7E, segmented_close_arena) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                            // 033A7E move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(ram::player_limits));                       // 033A82 move.w d0,($C06E).w
  op_addi_w(SCREEN_W, Dn(0));                                       // 033A86 addi.w #320,d0
  op_move_w(Dn(0), AbsW(ram::player_limits + 2));                   // 033A8A move.w d0,($C070).w
  op_move_w(AbsW(ram::camera_x), AbsW(ram::camera_limits));         // 033A8E move.w ($B1D2).w,($B39C).w
  op_cmpi_w(2, AbsW(ram::pan_state_x));                             // 033A94 cmpi.w #2,($B3C6).w
  if (br(CC_NE)) TR_RTS();                                          // 033A9A bne.s $033ABC
  op_cmpi_w(2, AbsW(ram::pan_state_y));                             // 033A9C cmpi.w #2,($B3C8).w
  if (br(CC_NE)) TR_RTS();                                          // 033AA2 bne.s $033ABC
  op_clr_w(AbsW(ram::camera_mode));                                 // 033AA4 clr.w ($B366).w
  op_move_w(Imm(0x06FF), Dn(7));                                    // 033AA8 move.w #$06FF,d7
  TR_JSR_L(0x033AAC, at::snd_request);                              // 033AAC jsr snd_request
  op_move_w(Imm(32), Fld(1, obj::timer));                           // 033AB2 move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                 // 033AB8 addq.w #1,2(a1)
  TR_RTS();                                                         // 033ABC rts
}

VXM_ROUTINE(0x033AEE, segmented_count_down) {
  op_subq_w(1, Fld(1, obj::timer));                                 // 033AEE subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                          // 033AF2 bpl.s $033B02
  op_addq_w(1, Fld(1, obj::state));                                 // 033AF4 addq.w #1,2(a1)
  op_move_w(Imm(0x06A5), Dn(7));                                    // 033AF8 move.w #$06A5,d7
  TR_JMP_L(at::snd_request);                                        // 033AFC jmp snd_request
}

VXM_ROUTINE(0x033B04, segmented_sink) {
  op_clr_b(AbsW(HEAD_FLAG));                                        // 033B04 clr.b ($C4F8).w
  op_addi_l(0x600, AbsW(HEAD_SINK_SPEED));                          // 033B08 addi.l #$600,($C4F2).w
  op_move_l(AbsW(HEAD_SINK_SPEED), Dn(0));                          // 033B10 move.l ($C4F2).w,d0
  op_add_l(Dn(0), Fld(1, segmented::target_y));                     // 033B14 add.l d0,98(a1)
  op_move_l(Imm(0x6A000), Dn(0));                                   // 033B18 move.l #$6A000,d0
  op_moveq(2, 1);                                                   // 033B1E moveq #2,d1
  op_moveq(2, 2);                                                   // 033B20 moveq #2,d2
  TR_JSR_PC(0x033B22, HEAD_STEER);                                  // 033B22 jsr $034430(pc)
  op_move_w(AbsW(ram::camera_y), Dn(0));                            // 033B26 move.w ($B1D6).w,d0
  op_addi_w(240, Dn(0));                                            // 033B2A addi.w #240,d0
  op_cmp_w(AbsW(HEAD_Y), Dn(0));                                    // 033B2E cmp.w ($C48A).w,d0
  if (!br(CC_GE)) {                                                 // 033B32 bge.s $033B64
    // Below the screen: the next pattern starts from mid-screen.
    op_move_l(AbsW(ram::camera_x), Fld(1, segmented::target_x));    // 033B34 move.l ($B1D2).w,94(a1)
    op_addi_w(160, Fld(1, segmented::target_x));                    // 033B3A addi.w #160,94(a1)
    op_move_l(AbsW(ram::camera_y), Fld(1, segmented::target_y));    // 033B40 move.l ($B1D6).w,98(a1)
    op_addi_w(112, Fld(1, segmented::target_y));                    // 033B46 addi.w #112,98(a1)
    op_move_l(AbsW(ram::camera_x), AbsW(HEAD_X));                   // 033B4C move.l ($B1D2).w,($C486).w
    op_addi_w(160, AbsW(HEAD_X));                                   // 033B52 addi.w #160,($C486).w
    op_clr_l(AbsW(HEAD_X_VEL));                                     // 033B58 clr.l ($C48E).w
    op_clr_l(AbsW(HEAD_Y_VEL));                                     // 033B5C clr.l ($C492).w
    op_addq_w(1, Fld(1, obj::state));                               // 033B60 addq.w #1,2(a1)
  }
  bra();                                                            // 033B64 bra.w $033FDE
  body_update_drift();
}
