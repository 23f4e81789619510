// The contest set piece's handler: one object that moves itself from slot 4
// to slot 2 on its first frame, builds its cast, lets the rival jump in and
// the scene rise, holds the player at the contest spot, turns the camera to
// the contest view and runs the contest. The later states and the position
// handlers lie outside this routine and are reached by computed jump.
#include "game/actors/actors7/setpiece.h"
#include "game/actors/state_dispatch.h"

namespace {

namespace w = setpiece;

constexpr uint32_t S0 = 0x02ACCE, S1 = 0x02AD68, S2 = 0x02ADD6, S3 = 0x02AE20, S4 = 0x02AE5C, S5 = 0x02AEAC,
                   S6 = 0x02AF0C, S7 = 0x02A78C, S8 = 0x02A830, S9 = 0x02A878, S10 = 0x02A8AE, S11 = 0x02A946,
                   S12 = 0x02A962, S13 = 0x02A96A, S14 = 0x02AA0C, S15 = 0x02AAAE, S16 = 0x02AA22;

constexpr uint32_t SETPIECE_TYPE_FRAME = 0x00D40182;  // type 212, frame 386
constexpr uint32_t SETPIECE_FIELDS = 0x03080001;      // hidden, moves by its (zero) speeds
constexpr uint16_t PART_TYPE = 213;
constexpr uint16_t RIVAL_START_X = 0x1F50, RIVAL_LAND_X = 0x1FA8, CAST_FLOOR_Y = 0x01C0;
constexpr uint16_t RIVAL_STANDING = 0x0181, RIVAL_JUMPING = 0x0182;
constexpr uint32_t RIVAL_JUMP_SPEED = 0xFFF70000;  // -9.0
constexpr uint32_t RIVAL_FALL_STEP = 0x00006000;   // +0.375 per frame
constexpr uint16_t SCENE_START_X = 0x1FA0, SCENE_START_Y = 0xFE80, SCENE_RISEN_Y = 0xFF90;
constexpr uint16_t SCENE_VIEW_X = 0x01A0;
constexpr uint16_t PLAYER_NEAR_X = 0x1F18, PLAYER_RIGHT_BOUND = 0x2000, PLAYER_LEFT_GONE_X = 0x1200;
constexpr uint16_t SPOT_MARKER_FRAME = 0x02B7, SPOT_X = 0x1078, SPOT_Y = 96;
constexpr uint16_t SPOT_LEFT = 0x1074, SPOT_RIGHT = 0x107C, SPOT_PLAYER_Y = 128;
constexpr uint16_t COMMAND_SCENE_X = 0x1210;
constexpr uint16_t PLAYER_HELD_STATE = 30, PLAYER_HELD_FRAME = 118;
constexpr uint16_t RIVAL_BASE_HITS = 8;
constexpr uint16_t FAR_CAMERA_LEFT = 0xEFF0, FAR_PLAYER_LEFT = 0xF000;
constexpr uint16_t VIEW_CAMERA_Y = 48, CAMERA_X_FOLD = 0x0FFF;
constexpr uint16_t RIVAL_SCENE_LEFT_X = 0x0130, PLAYER_SHIFT_LEFT_X = 16;
constexpr uint16_t COUNT_IN_MARKER_FRAME = 0x02B6, COUNT_IN_MARKER_X = 160, COUNT_IN_MARKER_Y = 128;
constexpr uint16_t CONTEST_COMMAND_SOURCE = 3, CONTEST_HIT_STOP = 32;
constexpr uint32_t FALL_STEP = 0x00020000;  // +2.0 per frame
constexpr uint16_t PLAYER_FALLING_SUBSTATE = 5;

constexpr uint16_t SND_RIVAL_LANDED = 0x0084, SND_GATE_RISES = 0x0436, SND_NEAR_END = 0x0275,
                   SND_CONTEST_VIEW = 0x0053, SND_COUNT_IN = 0x0282, SND_RIVAL_DEFEAT = 0x0022;

constexpr TrOp pfield(SlotField f) { return AbsW(player_field(f)); }

// The four instructions every position-handler state ends in: the handler
// of the position index answers the set piece's frame.
void position_jump() {
  setpiece::index_jump(Fld(1, setpiece::position), rom::SETPIECE_POSITION_TABLE);  // 02AF4C-02AF59
}

// A2 = the rival, then D0 = its x less 304: states 11 and 13 move the scene
// only while the rival is right of that.
bool rival_right_of_scene_edge() {
  op_lea(AbsW(ram::rival), 2);                                           // lea ($FFCF00).w,a2
  op_move_w(Fld(2, obj::x), Dn(0));                                         // move.w 6(a2),d0
  op_cmpi_w(RIVAL_SCENE_LEFT_X, Dn(0));                                     // cmpi.w #$0130,d0
  return !br(CC_LE);                                                        // ble.s $02A9CC
}

// States 11 and 13 end here: while the player is right of x 16 the player
// side is shifted by cartridge code.
void player_side_step() {
  op_lea(AbsW(ram::object_table), 2);                                                  // 02A9CC lea ($FFC000).w,a2
  op_cmpi_w(PLAYER_SHIFT_LEFT_X, Fld(2, obj::x));                           // 02A9D0 cmpi.w #16,6(a2)
  if (!br(CC_LE)) {                                                         // 02A9D6 ble.s $02A9E4
    op_move_w(Imm(1), AbsL(w::player_shift));                               // 02A9D8 move.w #1,($FF2810).l
    TR_JSR_COMPUTED(0x02A9E0, w::PLAYER_SHIFT_PRELUDE, 0x02A9E4,            // 02A9E0 jsr $02B2A4(pc)
                    tr_cyc_jsr(EA_PCD16));
  }
  TR_RTS();                                                                 // 02A9E4 rts
}

// The calls every contest frame makes, from the cartridge prelude to the
// scroll sequence (at_pc = the prelude's JSR). The position jump is called
// by address and comes back here. A macro because its calls may have to end
// the set piece's frame.
#define SETPIECE_CONTEST_CALLS(at_pc)                                                                \
  TR_JSR_COMPUTED((at_pc), w::CONTEST_PRELUDE, (at_pc) + 4, tr_cyc_jsr(EA_PCD16)); /* jsr $02A9E6(pc) */ \
  op_move_w(Fld(1, setpiece::program_index), Dn(0));                 /* move.w 92(a1),d0 */                \
  op_lsl_w(2, 0);                                                /* lsl.w #2,d0 */                     \
  op_movea_l(PcTable(rom::setpiece_program_table, 0), 0);        /* movea.l $02AAF2(pc,d0.w),a0 */    \
  TR_JSR_COMPUTED((at_pc) + 14, tr_a(0), (at_pc) + 16, tr_cyc_jsr(EA_IND)); /* jsr (a0) */             \
  TR_JSR_COMPUTED((at_pc) + 16, w::POSITION_JUMP, (at_pc) + 20, tr_cyc_jsr(EA_PCD16)); /* jsr $02AF4C(pc) */ \
  TR_BSR_W((at_pc) + 20, at::setpiece_rival_side_dispatch);      /* bsr.w */                           \
  TR_BSR_W((at_pc) + 24, at::setpiece_player_side_dispatch);     /* bsr.w */                           \
  TR_BSR_W((at_pc) + 28, at::setpiece_scroll_sequence)           /* bsr.w */

// The contest body of states 14 and 16, from $02AA6C.
void contest_body() {
  op_clr_b(Fld(1, setpiece::commands_d));                                  // 02AA6C clr.b 99(a1)
  SETPIECE_CONTEST_CALLS(0x02AA70);                                         // 02AA70-02AA8C
  op_subq_w(1, Fld(1, obj::substate));                                      // 02AA90 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                                         // 02AA94 bne.s $02AAAC
    op_lea(AbsW(ram::set_piece_slot_4), 2);                                 // 02AA96 lea ($FFC200).w,a2
    TR_JSR_L(0x02AA9A, at::obj_clear_slot_a2);                              // 02AA9A jsr obj_clear_slot_a2
    op_move_w(Imm(CONTEST_COMMAND_SOURCE), AbsL(w::command_source));        // 02AAA0 move.w #3,($FF2804).l
    op_addq_w(1, Fld(1, obj::state));                                       // 02AAA8 addq.w #1,2(a1)
  }
  TR_RTS();                                                                 // 02AAAC rts
}

}  // namespace

// The prologue of states 1-5: the catch test, the scene placed (states 3-5
// with the rival, states 1 and 2 without), group a, then group b's step with
// the selector in D7 (0, or 1 in state 5). A macro because its calls may
// have to end the set piece's frame.
#define SETPIECE_PROLOGUE(at_pc, sync_entry, selector)                                       \
  TR_BSR_W((at_pc), at::setpiece_check_player);   /* bsr.w setpiece_check_player */          \
  TR_BSR_W((at_pc) + 4, (sync_entry));            /* bsr.w the scene placing */              \
  op_move_w(Imm(0), Dn(7));                       /* move.w #0,d7 */                         \
  TR_BSR_W((at_pc) + 12, at::stepgroup_run_a);    /* bsr.w stepgroup_run_a */                \
  op_move_w(Imm(selector), Dn(7));                /* move.w #selector,d7 */                  \
  TR_BSR_W((at_pc) + 20, at::setpiece_group_state) /* bsr.w setpiece_group_state */

VXM_ROUTINE(0x02A754, setpiece_main) {
  op_move_w(Fld(1, obj::state), Dn(0));                                     // 02A754 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                   // 02A758 add.w d0,d0
  switch (table_jump(rom::SETPIECE_STATE_TABLE,                             // 02A75A move.w $02A762(pc,d0.w),d0
                     {S0, S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12, S13, S14, S15, S16})) {  // 02A75E jmp
    case S7: {
      op_move_w(AbsW(ram::camera_limits + 6), Dn(0));                       // 02A78C move.w ($FFB3A2).w,d0
      op_addi_w(0x0100, Dn(0));                                             // 02A790 addi.w #$0100,d0
      op_move_w(Dn(0), pfield(obj::y_max));                           // 02A794 move.w d0,($FFC074).w
      op_move_w(Fld(1, setpiece::scene_x), Dn(0));                               // 02A798 move.w 80(a1),d0
      op_subi_w(COMMAND_SCENE_X, Dn(0));                                    // 02A79C subi.w #$1210,d0
      if (!br(CC_PL)) op_clr_w(AbsL(w::command_source));                    // 02A7A0 bpl.s $02A7A8 / 02A7A2 clr.w ($FF2804).l
      op_clr_b(AbsW(ram::player_priority));                                 // 02A7A8 clr.b ($FFC018).w
      op_move_w(Imm(0), Dn(7));                                             // 02A7AC move.w #0,d7
      TR_BSR_W(0x02A7B0, at::stepgroup_run_d);                              // 02A7B0 bsr.w stepgroup_run_d
      op_cmpi_w(SPOT_PLAYER_Y, AbsW(ram::player_y));                        // 02A7B4 cmpi.w #$0080,($FFC00A).w
      if (br(CC_NE)) { bra(); return position_jump(); }                     // 02A7BA bne.s $02A82C / 02A82C bra.w $02AF4C
      op_move_w(AbsW(ram::player_x), Dn(0));                                // 02A7BC move.w ($FFC006).w,d0
      op_cmpi_w(SPOT_LEFT, Dn(0));                                          // 02A7C0 cmpi.w #$1074,d0
      if (br(CC_LE)) { bra(); return position_jump(); }                     // 02A7C4 ble.s $02A82C
      op_cmpi_w(SPOT_RIGHT, Dn(0));                                         // 02A7C6 cmpi.w #$107C,d0
      if (br(CC_GE)) { bra(); return position_jump(); }                     // 02A7CA bge.s $02A82C
      op_clr_w(AbsL(w::command_source));                                    // 02A7CC clr.w ($FF2804).l
      op_move_w(Imm(PLAYER_HELD_STATE), AbsW(ram::player_state));           // 02A7D2 move.w #30,($FFC002).w
      op_move_w(Imm(PLAYER_HELD_FRAME), pfield(obj::frame));          // 02A7D8 move.w #118,($FFC016).w
      op_move_b(Imm(0), AbsW(ram::player_facing));                          // 02A7DE move.b #0,($FFC01A).w
      op_clr_l(AbsW(ram::player_anim));                                     // 02A7E4 clr.l ($FFC01E).w
      op_clr_l(pfield(obj::anim_script));                             // 02A7E8 clr.l ($FFC022).w
      op_clr_l(AbsW(ram::player_x_vel));                                    // 02A7EC clr.l ($FFC00E).w
      op_clr_l(AbsW(ram::player_y_vel));                                    // 02A7F0 clr.l ($FFC012).w
      op_clr_l(AbsW(ram::camera_x_step));                                   // 02A7F4 clr.l ($FFB1DA).w
      op_clr_w(pfield(obj::x_min));                                   // 02A7F8 clr.w ($FFC06E).w
      op_lea(AbsW(ram::set_piece_slot_4), 2);                               // 02A7FC lea ($FFC200).w,a2
      TR_JSR_L(0x02A800, at::obj_clear_slot_a2);                            // 02A800 jsr obj_clear_slot_a2
      op_move_w(Imm(1), AbsL(w::engaged));                                  // 02A806 move.w #1,($FF2830).l
      op_move_w(Imm(RIVAL_BASE_HITS), AbsW(ram::scaled_hit_points));        // 02A80E move.w #8,($FFB178).w
      TR_JSR_L(0x02A814, at::util_scale_hit_points);                        // 02A814 jsr util_scale_hit_points
      op_move_w(AbsW(ram::scaled_hit_points), AbsL(w::rival_hits_left));    // 02A81A move.w ($FFB178).w,($FF2832).l
      op_addq_w(1, Fld(1, obj::state));                                     // 02A822 addq.w #1,2(a1)
      op_move_w(Imm(96), Fld(1, obj::substate));                            // 02A826 move.w #96,4(a1)
      bra();                                                                // 02A82C bra.w $02AF4C
      return position_jump();
    }
    case S8:
      op_subq_w(1, Fld(1, obj::substate));                                  // 02A830 subq.w #1,4(a1)
      if (br(CC_NE)) return position_jump();                                // 02A834 bne.w $02AF4C
      op_clr_w(AbsL(w::spare_a));                                           // 02A838 clr.w ($FF280A).l
      op_clr_w(AbsL(w::spare_b));                                           // 02A83E clr.w ($FF280C).l
      op_clr_w(AbsL(w::wrap_shift));                                        // 02A844 clr.w ($FF282E).l
      op_clr_w(AbsL(w::same_way_shift));                                    // 02A84A clr.w ($FF2838).l
      op_move_w(Imm(FAR_CAMERA_LEFT), AbsW(ram::camera_limits));            // 02A850 move.w #$EFF0,($FFB39C).w
      op_move_w(Imm(FAR_PLAYER_LEFT), pfield(obj::x_min));            // 02A856 move.w #$F000,($FFC06E).w
      op_clr_w(AbsW(ram::camera_mode));                                     // 02A85C clr.w ($FFB366).w
      op_clr_w(AbsL(w::rival_struck_count));                                // 02A860 clr.w ($FF281E).l
      op_clr_w(AbsL(w::player_struck_count));                               // 02A866 clr.w ($FF2820).l
      op_move_w(Imm(0), Fld(1, setpiece::program_index));                        // 02A86C move.w #0,92(a1)
      op_addq_w(1, Fld(1, obj::state));                                     // 02A872 addq.w #1,2(a1)
      TR_RTS();                                                             // 02A876 rts
    case S9:
      op_clr_w(AbsL(w::pad_gate_index));                                    // 02A878 clr.w ($FF2806).l
      TR_JSR_COMPUTED(0x02A87E, w::AFTER_GROUP_SPAWN, 0x02A882, tr_cyc_jsr(EA_PCD16));  // 02A87E jsr $02B516(pc)
      TR_JSR_COMPUTED(0x02A882, w::PARTS_SET_1_SECOND, 0x02A886, tr_cyc_jsr(EA_PCD16));  // 02A882 jsr $02B6EC(pc)
      op_move_w(Imm(0), Dn(7));                                             // 02A886 move.w #0,d7
      TR_BSR_W(0x02A88A, at::stepgroup_run_c);                              // 02A88A bsr.w stepgroup_run_c
      op_move_w(Imm(0), Dn(7));                                             // 02A88E move.w #0,d7
      TR_BSR_W(0x02A892, at::stepgroup_run_d);                              // 02A892 bsr.w stepgroup_run_d
      op_addq_w(1, Fld(1, obj::state));                                     // 02A896 addq.w #1,2(a1)
      op_move_w(Imm(80), Fld(1, obj::substate));                            // 02A89A move.w #80,4(a1)
      TR_JSR_COMPUTED(0x02A8A0, w::AFTER_GROUP_D, 0x02A8A4, tr_cyc_jsr(EA_PCD16));  // 02A8A0 jsr $02B9C2(pc)
      op_move_w(Imm(SND_CONTEST_VIEW), Dn(7));                              // 02A8A4 move.w #$0053,d7
      TR_JMP_L(at::snd_request);                                            // 02A8A8 jmp snd_request
    case S10:
      op_subq_w(1, Fld(1, obj::substate));                                  // 02A8AE subq.w #1,4(a1)
      if (!br(CC_NE)) {                                                     // 02A8B2 bne.s $02A91E
        op_addq_w(1, Fld(1, obj::state));                                   // 02A8B4 addq.w #1,2(a1)
        op_move_w(Imm(128), Fld(1, obj::substate));                         // 02A8B8 move.w #128,4(a1)
        op_move_w(AbsW(ram::camera_y), AbsL(w::frozen_camera_y));           // 02A8BE move.w ($FFB1D6).w,($FF2808).l
        op_subi_w(48, Fld(1, setpiece::partner_y_base));                         // 02A8C6 subi.w #48,86(a1)
        op_move_w(Imm(1), AbsW(ram::scroll_geometry));                      // 02A8CC move.w #1,($FFB1D0).w
        TR_BSR_W(0x02A8D2, at::setpiece_parts_set_1);                       // 02A8D2 bsr.w setpiece_parts_set_1
        op_andi_w(CAMERA_X_FOLD, AbsW(ram::camera_x));                      // 02A8D6 andi.w #$0FFF,($FFB1D2).w
        op_move_w(Imm(SCENE_VIEW_X), AbsW(ram::plane_b_x));                 // 02A8DC move.w #$01A0,($FFB1B8).w
        op_move_w(Imm(SCENE_VIEW_X), Fld(1, setpiece::scene_x));                 // 02A8E2 move.w #$01A0,80(a1)
        TR_BSR_W(0x02A8E8, at::setpiece_sync_scene);                        // 02A8E8 bsr.w setpiece_sync_scene
        op_move_w(Imm(0), Dn(7));                                           // 02A8EC move.w #0,d7
        TR_BSR_W(0x02A8F0, at::stepgroup_run_a);                            // 02A8F0 bsr.w stepgroup_run_a
        op_move_w(Imm(0), Dn(7));                                           // 02A8F4 move.w #0,d7
        TR_BSR_W(0x02A8F8, at::setpiece_group_state);                       // 02A8F8 bsr.w setpiece_group_state
        op_move_w(AbsL(w::record_y), Fld(1, setpiece::record_y_base));          // 02A8FC move.w ($FF408A).l,102(a1)
        op_move_w(AbsW(ram::camera_y), Fld(1, setpiece::camera_y_base));    // 02A904 move.w ($FFB1D6).w,104(a1)
        op_move_w(Imm(0), Fld(1, setpiece::program_index));                      // 02A90A move.w #0,92(a1)
        op_move_w(Imm(0), Fld(1, setpiece::group_d_state));                      // 02A910 move.w #0,94(a1)
        TR_BSR_W(0x02A916, at::setpiece_shift_parts_x);                     // 02A916 bsr.w setpiece_shift_parts_x
        TR_JSR_COMPUTED(0x02A91A, w::CONTEST_VIEW_STEP, 0x02A91E, tr_cyc_jsr(EA_PCD16));  // 02A91A jsr $02C10C(pc)
      }
      op_cmpi_w(VIEW_CAMERA_Y, AbsW(ram::camera_y));                        // 02A91E cmpi.w #48,($FFB1D6).w
      if (!br(CC_EQ)) {                                                     // 02A924 beq.s $02A92E
        op_addq_w(1, AbsW(ram::camera_y));                                  // 02A926 addq.w #1,($FFB1D6).w
        TR_JSR_COMPUTED(0x02A92A, w::CAMERA_RISE_STEP, 0x02A92E, tr_cyc_jsr(EA_PCD16));  // 02A92A jsr $02C0F0(pc)
      }
      TR_BSR_W(0x02A92E, at::setpiece_parts_set_1);                         // 02A92E bsr.w setpiece_parts_set_1
      TR_BSR_W(0x02A932, at::setpiece_parts_set_0);                         // 02A932 bsr.w setpiece_parts_set_0
      op_move_w(Imm(0), Dn(7));                                             // 02A936 move.w #0,d7
      TR_BSR_W(0x02A93A, at::stepgroup_run_c);                              // 02A93A bsr.w stepgroup_run_c
      op_move_w(Imm(0), Dn(7));                                             // 02A93E move.w #0,d7
      TR_BRA(at::stepgroup_run_d);                                          // 02A942 bra.w stepgroup_run_d
    case S11:
      op_addq_w(1, Fld(1, obj::state));                                     // 02A946 addq.w #1,2(a1)
      if (rival_right_of_scene_edge()) {                                      // 02A94A-02A956
        op_clr_w(AbsL(w::scene_shift));                                     // 02A958 clr.w ($FF280E).l
        TR_BRA(at::setpiece_scene_update);                                  // 02A95E bra.w setpiece_scene_update
      }
      return player_side_step();
    case S12:
      op_addq_w(1, Fld(1, obj::state));                                     // 02A962 addq.w #1,2(a1)
      bra();                                                                // 02A966 bra.w $02AF4C
      return position_jump();
    case S13:
      op_cmpi_w(16, Fld(1, obj::substate));                                 // 02A96A cmpi.w #16,4(a1)
      if (!br(CC_NE)) {                                                     // 02A970 bne.s $02A97C
        op_move_w(Imm(SND_NEAR_END), Dn(7));                                // 02A972 move.w #$0275,d7
        TR_JSR_L(0x02A976, at::snd_request);                                // 02A976 jsr snd_request
      }
      op_subq_w(1, Fld(1, obj::substate));                                  // 02A97C subq.w #1,4(a1)
      if (!br(CC_NE)) {                                                     // 02A980 bne.s $02A9B2
        op_lea(AbsW(ram::set_piece_slot_4), 2);                             // 02A982 lea ($FFC200).w,a2
        TR_JSR_L(0x02A986, at::obj_clear_slot_a2);                          // 02A986 jsr obj_clear_slot_a2
        op_move_w(Imm(PART_TYPE), Fld(2, obj::type));                       // 02A98C move.w #213,0(a2)
        op_scc(CC_T, Fld(2, obj::priority));                                // 02A992 st 24(a2)
        op_move_w(Imm(COUNT_IN_MARKER_X), Fld(2, obj::x));                  // 02A996 move.w #160,6(a2)
        op_move_w(Imm(COUNT_IN_MARKER_Y), Fld(2, obj::y));                  // 02A99C move.w #128,10(a2)
        op_move_w(Imm(COUNT_IN_MARKER_FRAME), Fld(2, obj::frame));          // 02A9A2 move.w #$02B6,22(a2)
        op_move_w(Imm(64), Fld(1, obj::substate));                          // 02A9A8 move.w #64,4(a1)
        op_addq_w(1, Fld(1, obj::state));                                   // 02A9AE addq.w #1,2(a1)
      }
      if (rival_right_of_scene_edge()) {                                      // 02A9B2-02A9BE
        op_move_w(Imm(0xFFFF), AbsL(w::scene_shift));                       // 02A9C0 move.w #$FFFF,($FF280E).l
        TR_BSR_W(0x02A9C8, at::setpiece_scene_update);                      // 02A9C8 bsr.w setpiece_scene_update
      }
      return player_side_step();
    case S14:
      op_move_w(AbsW(ram::frame_counter), Dn(7));                           // 02AA0C move.w ($FFB000).w,d7
      op_andi_w(0x000F, Dn(7));                                             // 02AA10 andi.w #$000F,d7
      if (!br(CC_NE)) {                                                     // 02AA14 bne.s $02AA6C
        op_move_w(Imm(SND_COUNT_IN), Dn(7));                                // 02AA16 move.w #$0282,d7
        TR_JSR_L(0x02AA1A, at::snd_request);                                // 02AA1A jsr snd_request
        bra();                                                              // 02AA20 bra.s $02AA6C
      }
      return contest_body();
    case S16:
      op_tst_w(AbsL(w::caught_latch));                                      // 02AA22 tst.w ($FF2836).l
      if (!br(CC_EQ)) {                                                     // 02AA28 beq.s $02AA44
        op_lea(AbsW(ram::object_table), 2);                                            // 02AA2A lea ($FFC000).w,a2
        op_move_b(Imm(0xFF), Fld(2, obj::priority));                        // 02AA2E move.b #$FF,24(a2)
        op_addi_l(FALL_STEP, Fld(2, obj::y_vel));                           // 02AA34 addi.l #$00020000,18(a2)
        op_move_w(Imm(PLAYER_FALLING_SUBSTATE), Fld(2, obj::substate));     // 02AA3C move.w #5,4(a2)
        bra();                                                              // 02AA42 bra.s $02AA6C
        return contest_body();
      }
      op_movem_store_l(0x0200, PreDec(7));                                  // 02AA44 movem.l a1,-(a7)
      op_lea(AbsW(ram::rival), 1);                                          // 02AA48 lea ($FFCF00).w,a1
      op_moveq(0, 0);                                                       // 02AA4C moveq #0,d0
      TR_JSR_L(0x02AA4E, at::actor_emit_type45);                            // 02AA4E jsr actor_emit_type45
      op_move_w(AbsW(ram::frame_counter), Dn(7));                           // 02AA54 move.w ($FFB000).w,d7
      op_andi_w(3, Dn(7));                                                  // 02AA58 andi.w #3,d7
      if (!br(CC_NE)) {                                                     // 02AA5C bne.s $02AA68
        op_move_w(Imm(SND_RIVAL_DEFEAT), Dn(7));                            // 02AA5E move.w #$0022,d7
        TR_JSR_L(0x02AA62, at::snd_request);                                // 02AA62 jsr snd_request
      }
      op_movem_load_l(PostInc(7), 0x0200);                                  // 02AA68 movem.l (a7)+,a1
      return contest_body();
    case S15:
      TR_BSR_W(0x02AAAE, at::setpiece_pad_gate_dispatch);                   // 02AAAE bsr.w setpiece_pad_gate_dispatch
      SETPIECE_CONTEST_CALLS(0x02AAB2);                                     // 02AAB2-02AACE
      op_tst_w(AbsL(w::rival_hits_left));                                   // 02AAD2 tst.w ($FF2832).l
      if (!br(CC_NE)) {                                                     // 02AAD8 bne.s $02AAF0
        op_addq_w(1, Fld(1, obj::state));                                   // 02AADA addq.w #1,2(a1)
        op_clr_w(AbsL(w::contest_word));                                    // 02AADE clr.w ($FF2834).l
        op_move_w(Imm(CONTEST_HIT_STOP), AbsW(ram::attack_hit_stop));       // 02AAE4 move.w #32,($FFB05C).w
        op_move_w(Imm(48), Fld(1, obj::substate));                          // 02AAEA move.w #48,4(a1)
      }
      TR_RTS();                                                             // 02AAF0 rts
    case S0:
      op_move_w(Imm(1), AbsW(ram::player_special_flag));                    // 02ACCE move.w #1,($FFB180).w
      TR_JSR_L(0x02ACD4, at::obj_clear_slot_a1);                            // 02ACD4 jsr obj_clear_slot_a1
      op_lea(AbsL(ram::general_pool), 2);                                   // 02ACDA lea ($00FFC100).l,a2
      op_move_l(Imm(SETPIECE_TYPE_FRAME), Dn(0));                           // 02ACE0 move.l #$00D40182,d0
      op_move_l(Imm(SETPIECE_FIELDS), Dn(1));                               // 02ACE6 move.l #$03080001,d1
      TR_JSR_L(0x02ACEC, at::obj_init_from_registers);                      // 02ACEC jsr obj_init_from_registers
      op_move_w(Imm(16), Fld(2, obj::box_w));                               // 02ACF2 move.w #16,54(a2)
      op_move_w(Imm(336), Fld(2, obj::box_h));                              // 02ACF8 move.w #336,56(a2)
      op_move_w(Imm(SCENE_START_X), AbsW(ram::plane_b_x));                  // 02ACFE move.w #$1FA0,($FFB1B8).w
      op_move_w(AbsW(ram::plane_b_x), Fld(2, setpiece::scene_x));           // 02AD04 move.w ($FFB1B8).w,80(a2)
      op_move_w(Imm(0), AbsW(ram::plane_b_y));                              // 02AD0A move.w #0,($FFB1BC).w
      op_move_w(Imm(SCENE_START_Y), Fld(2, setpiece::scene_y));                  // 02AD10 move.w #$FE80,82(a2)
      op_move_w(Imm(48), Fld(2, obj::substate));                            // 02AD16 move.w #48,4(a2)
      op_addq_w(1, Fld(2, obj::state));                                     // 02AD1C addq.w #1,2(a2)
      op_clr_w(AbsL(w::command_source));                                    // 02AD20 clr.w ($FF2804).l
      op_clr_w(AbsL(w::frozen_camera_y));                                   // 02AD26 clr.w ($FF2808).l
      op_clr_w(AbsL(w::caught_latch));                                      // 02AD2C clr.w ($FF2836).l
      op_clr_w(AbsL(w::engaged));                                           // 02AD32 clr.w ($FF2830).l
      TR_BSR_W(0x02AD38, at::setpiece_spawn_groups);                        // 02AD38 bsr.w setpiece_spawn_groups
      TR_BSR_W(0x02AD3C, at::setpiece_parts_set_1);                         // 02AD3C bsr.w setpiece_parts_set_1
      op_lea(AbsW(ram::rival), 2);                                          // 02AD40 lea ($FFCF00).w,a2
      op_move_w(Imm(RIVAL_STANDING), Fld(2, obj::frame));                   // 02AD44 move.w #$0181,22(a2)
      op_move_w(Imm(PART_TYPE), Fld(2, obj::type));                         // 02AD4A move.w #213,0(a2)
      op_move_w(Imm(RIVAL_START_X), Fld(2, obj::x));                        // 02AD50 move.w #$1F50,6(a2)
      op_move_w(Imm(CAST_FLOOR_Y), Fld(2, obj::y));                         // 02AD56 move.w #$01C0,10(a2)
      TR_BSR_W(0x02AD5C, at::setpiece_spawn_wrap_parts);                    // 02AD5C bsr.w setpiece_spawn_wrap_parts
      TR_JMP_L(at::setpiece_gate_setup);                                    // 02AD60 jmp setpiece_gate_setup
      // $02AD66-$02AD67 are never reached.
    case S1:
      SETPIECE_PROLOGUE(0x02AD68, at::setpiece_sync_hidden_parts, 0);                                // 02AD68-02AD7C
      op_subq_w(1, Fld(1, obj::substate));                                  // 02AD80 subq.w #1,4(a1)
      if (!br(CC_EQ)) {                                                     // 02AD84 beq.s $02ADB0
        op_move_w(AbsW(ram::player_x), Dn(0));                              // 02AD86 move.w ($FFC006).w,d0
        op_subi_w(PLAYER_NEAR_X, Dn(0));                                    // 02AD8A subi.w #$1F18,d0
        if (!br(CC_PL)) {                                                   // 02AD8E bpl.s $02ADB0
          op_tst_b(AbsW(ram::player_facing));                               // 02AD90 tst.b ($FFC01A).w
          if (br(CC_NE)) TR_RTS();                                          // 02AD94 bne.s $02ADAE
          // The three action buttons, newly pressed, in the order 6, 4, 5.
          op_btst(Imm(6), AbsW(ram::pad_pressed));                          // 02AD96 btst #6,($FFB071).w
          if (!br(CC_NE)) {                                                 // 02AD9C bne.s $02ADB0
            op_btst(Imm(4), AbsW(ram::pad_pressed));                        // 02AD9E btst #4,($FFB071).w
            if (!br(CC_NE)) {                                               // 02ADA4 bne.s $02ADB0
              op_btst(Imm(5), AbsW(ram::pad_pressed));                      // 02ADA6 btst #5,($FFB071).w
              if (!br(CC_NE)) TR_RTS();                                     // 02ADAC bne.s $02ADB0 / 02ADAE rts
            }
          }
        }
      }
      op_addq_w(1, Fld(1, obj::state));                                     // 02ADB0 addq.w #1,2(a1)
      op_move_w(Imm(48), Fld(1, obj::substate));                            // 02ADB4 move.w #48,4(a1)
      op_lea(AbsL(ram::rival), 2);                                          // 02ADBA lea ($00FFCF00).l,a2
      op_move_b(Imm(1), Fld(2, obj::facing));                               // 02ADC0 move.b #1,26(a2)
      op_move_w(Imm(RIVAL_JUMPING), Fld(2, obj::frame));                    // 02ADC6 move.w #$0182,22(a2)
      op_move_l(Imm(RIVAL_JUMP_SPEED), Fld(2, obj::y_vel));                 // 02ADCC move.l #$FFF70000,18(a2)
      TR_RTS();                                                             // 02ADD4 rts
    case S2:
      SETPIECE_PROLOGUE(0x02ADD6, at::setpiece_sync_hidden_parts, 0);                                // 02ADD6-02ADEA
      op_lea(AbsW(ram::rival), 2);                                          // 02ADEE lea ($FFCF00).w,a2
      op_addq_w(2, Fld(2, obj::x));                                         // 02ADF2 addq.w #2,6(a2)
      op_cmpi_w(RIVAL_LAND_X, Fld(2, obj::x));                              // 02ADF6 cmpi.w #$1FA8,6(a2)
      if (!br(CC_NE)) {                                                     // 02ADFC bne.s $02AE0E
        op_addq_w(1, Fld(1, obj::state));                                   // 02ADFE addq.w #1,2(a1)
        op_clr_b(Fld(2, obj::facing));                                      // 02AE02 clr.b 26(a2)
        op_move_w(Imm(RIVAL_STANDING), Fld(2, obj::frame));                 // 02AE06 move.w #$0181,22(a2)
        TR_RTS();                                                           // 02AE0C rts
      }
      op_addi_l(RIVAL_FALL_STEP, Fld(2, obj::y_vel));                       // 02AE0E addi.l #$00006000,18(a2)
      op_move_w(Fld(2, obj::y_vel), Dn(0));                                 // 02AE16 move.w 18(a2),d0
      op_add_w(Dn(0), Fld(2, obj::y));                                      // 02AE1A add.w d0,10(a2)
      TR_RTS();                                                             // 02AE1E rts
    case S3:
      SETPIECE_PROLOGUE(0x02AE20, at::setpiece_sync_scene, 0);                                 // 02AE20-02AE34
      op_subq_w(1, Fld(1, obj::substate));                                  // 02AE38 subq.w #1,4(a1)
      if (!br(CC_NE)) {                                                     // 02AE3C bne.s $02AE4C
        op_addq_w(1, Fld(1, obj::state));                                   // 02AE3E addq.w #1,2(a1)
        op_move_w(Imm(SND_RIVAL_LANDED), Dn(7));                            // 02AE42 move.w #$0084,d7
        TR_JSR_L(0x02AE46, at::snd_request);                                // 02AE46 jsr snd_request
      }
      op_move_w(Imm(PLAYER_RIGHT_BOUND), pfield(obj::x_max));         // 02AE4C move.w #$2000,($FFC070).w
      op_move_w(Imm(0), Dn(7));                                             // 02AE52 move.w #0,d7
      TR_BSR_W(0x02AE56, at::stepgroup_run_d);                              // 02AE56 bsr.w stepgroup_run_d
      TR_RTS();                                                             // 02AE5A rts
    case S4:
      SETPIECE_PROLOGUE(0x02AE5C, at::setpiece_sync_scene, 0);                                 // 02AE5C-02AE70
      op_addq_w(1, Fld(1, setpiece::scene_y));                                   // 02AE74 addq.w #1,82(a1)
      op_cmpi_w(SCENE_RISEN_Y, Fld(1, setpiece::scene_y));                       // 02AE78 cmpi.w #$FF90,82(a1)
      if (!br(CC_NE)) {                                                     // 02AE7E bne.s $02AEA4
        op_move_w(Imm(0), Fld(1, setpiece::position));                     // 02AE80 move.w #0,88(a1)
        op_move_w(Imm(0), Fld(1, setpiece::group_b_state));                      // 02AE86 move.w #0,90(a1)
        op_move_w(Imm(0xFFFF), AbsL(w::busy));                              // 02AE8C move.w #$FFFF,($FF2800).l
        op_move_w(AbsW(ram::leaper_guard_slot + obj::y.offset), Fld(1, setpiece::partner_y_base));  // 02AE94 move.w ($FFC58A).w,86(a1)
        op_addq_w(1, Fld(1, obj::state));                                   // 02AE9A addq.w #1,2(a1)
        op_move_w(Imm(128), Fld(1, obj::substate));                         // 02AE9E move.w #128,4(a1)
      }
      op_move_w(Imm(PLAYER_RIGHT_BOUND), pfield(obj::x_max));         // 02AEA4 move.w #$2000,($FFC070).w
      TR_RTS();                                                             // 02AEAA rts
    case S5:
      SETPIECE_PROLOGUE(0x02AEAC, at::setpiece_sync_scene, 1);                                 // 02AEAC-02AEC0
      op_subq_w(1, Fld(1, obj::substate));                                  // 02AEC4 subq.w #1,4(a1)
      if (!br(CC_NE)) {                                                     // 02AEC8 bne.s $02AEF2
        op_movea_w(Imm(2), 0);                                              // 02AECA movea.w #2,a0
        TR_JSR_L(0x02AECE, at::obj_spawn_type99_flagged);                   // 02AECE jsr obj_spawn_type99_flagged
        op_lea(AbsW(ram::set_piece_slot_4), 2);                             // 02AED4 lea ($FFC200).w,a2
        op_addq_w(1, Fld(2, obj::state));                                   // 02AED8 addq.w #1,2(a2)
        op_move_w(Imm(SND_GATE_RISES), Dn(7));                              // 02AEDC move.w #$0436,d7
        TR_JSR_L(0x02AEE0, at::snd_request);                                // 02AEE0 jsr snd_request
        op_addq_w(1, Fld(1, obj::state));                                   // 02AEE6 addq.w #1,2(a1)
        op_addq_w(1, AbsL(w::command_source));                              // 02AEEA addq.w #1,($FF2804).l
        TR_RTS();                                                           // 02AEF0 rts
      }
      op_clr_w(AbsL(w::command_source));                                    // 02AEF2 clr.w ($FF2804).l
      op_cmpi_w(16, Fld(1, obj::substate));                                 // 02AEF8 cmpi.w #16,4(a1)
      if (!br(CC_NE)) {                                                     // 02AEFE bne.s $02AF0A
        op_move_w(Imm(SND_NEAR_END), Dn(7));                                // 02AF00 move.w #$0275,d7
        TR_JSR_L(0x02AF04, at::snd_request);                                // 02AF04 jsr snd_request
      }
      TR_RTS();                                                             // 02AF0A rts
    case S6:
      op_cmpi_w(PLAYER_LEFT_GONE_X, AbsW(ram::player_x));                   // 02AF0C cmpi.w #$1200,($FFC006).w
      if (br(CC_GE)) return position_jump();                                // 02AF12 bge.s $02AF4C
      op_clr_w(Fld(1, obj::substate));                                      // 02AF14 clr.w 4(a1)
      op_tst_w(AbsL(w::caught_latch));                                      // 02AF18 tst.w ($FF2836).l
      if (!br(CC_NE)) {                                                     // 02AF1E bne.s $02AF48
        op_move_w(Imm(64), AbsW(ram::camera_limits + 6));                   // 02AF20 move.w #64,($FFB3A2).w
        op_lea(AbsW(ram::set_piece_slot_4), 2);                             // 02AF26 lea ($FFC200).w,a2
        TR_JSR_L(0x02AF2A, at::obj_clear_slot_a2);                          // 02AF2A jsr obj_clear_slot_a2
        op_move_w(Imm(PART_TYPE), Fld(2, obj::type));                       // 02AF30 move.w #213,0(a2)
        op_move_w(Imm(SPOT_MARKER_FRAME), Fld(2, obj::frame));              // 02AF36 move.w #$02B7,22(a2)
        op_move_w(Imm(SPOT_X), Fld(2, obj::x));                             // 02AF3C move.w #$1078,6(a2)
        op_move_w(Imm(SPOT_Y), Fld(2, obj::y));                             // 02AF42 move.w #96,10(a2)
      }
      op_addq_w(1, Fld(1, obj::state));                                     // 02AF48 addq.w #1,2(a1)
      return position_jump();                                               // falls into $02AF4C
    default:
      return;  // states 17-20 ran through the computed jump
  }
}
