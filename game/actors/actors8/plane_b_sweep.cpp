// The plane-B sweep set piece: an invisible object that blanks plane B,
// clears its rival types, runs the wave raster effect with a stream of
// effects flying in from the right edge, then runs three passes of a block
// train drawn into plane B column by column with a hurt box riding along,
// runs the wave a second time, restores full-screen scrolling and frees
// itself.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t OWN_TYPE = 0x54;
constexpr uint32_t OWN_BOX = 0x001000C0;  // 16 x 192
constexpr uint16_t SWEEP_SCROLL_MODE = 4;
constexpr uint16_t WAVE_HOLD = 0x46;      // 70 frames
constexpr uint16_t WAVE_ENDED = 5;        // raster_step once the wave is over
constexpr uint16_t SWEEP_SOUND = 0x0074, TRAIN_SOUND = 0x006B;

constexpr uint32_t SCREEN_WIDTH = 0x01400000;    // 320.0
constexpr uint32_t PLANE_Y_BACK = 0x06000000;    // plane B height = camera_y - 1536.0 + 96.0
constexpr uint32_t PLANE_Y_FORTH = 0x00600000;
constexpr uint16_t SPARSE_FRAMES = 0x2D, SPARSE_MASK = 0xF;  // 46 frames, a try every 16th
constexpr uint16_t DENSE_FRAMES = 0x19, DENSE_MASK = 1;      // 26 frames, a try every 2nd
constexpr uint32_t WAVE_MIN_SPEED = 0x18000;                 // 1.5 px per frame
constexpr uint32_t WAVE_BASE_Y = 0x06800000, WAVE_Y_LIFT = 0x00100000;  // 1648 + 0..31

constexpr uint32_t TRAIN_BOX = 0x00280010;  // 40 x 16
constexpr uint16_t TRAIN_DAMAGE = 16;
constexpr uint32_t BOX_AHEAD = 0x01900000;  // 400.0: 80 pixels right of the screen
constexpr uint16_t TRAIN_LINE = 0x690;      // pixel 1680, less the pass height
constexpr uint16_t TRAIN_STREAM_FRAMES = 0x1E;
constexpr uint32_t TRAIN_MIN_SPEED = 0x48000;  // 4.5 px per frame
constexpr int16_t SCROLL_STEP = 0x1E;          // 30 pixels per frame
constexpr uint16_t COLUMN = 0x20;              // a column is 32 pixels wide
constexpr uint16_t BODY_COLUMNS_LESS_ONE = 12, TRAILING_COLUMNS_LESS_ONE = 15;
constexpr uint16_t FIRST_BODY_X = 0x40, FIRST_TRIGGER = 0x108;
constexpr uint16_t PARK_X = 0x140;             // the right edge of the screen
constexpr uint16_t PASSES = 3;
constexpr uint16_t OTHER_COPY = 0x100;         // the train's second copy lies 256 pixels down

// plane_b_y = camera_y - 1536.0 + 96.0, kept as one long sum.
void plane_height_from_camera() {
  op_move_l(AbsW(ram::camera_y), Dn(0));                                   // +0 move.l ($B1D6).w,d0
  op_subi_l(PLANE_Y_BACK, Dn(0));                                          // +4 subi.l #$06000000,d0
  op_addi_l(PLANE_Y_FORTH, Dn(0));                                         // +10 addi.l #$00600000,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y));                                  // +16 move.l d0,($B1BC).w
}

// The end of every column step of the train: the plane follows the camera,
// shakes by 0-3 pixels and swaps between the two copies of the train on
// every other frame.
void plane_height_code() {
  plane_height_from_camera();                                      // 03053C-03054C
  op_move_w(Fld(1, plane_sweep::pass), Dn(0));                                   // 030550 move.w 92(a1),d0
  op_andi_w(3, Dn(0));                                                     // 030554 andi.w #3,d0
  op_add_w(Dn(0), Dn(0));                                                  // 030558 add.w d0,d0
  op_move_w(PcTable(rom::PLANE_B_TRAIN_HEIGHTS, 0), Dn(1));                // 03055A move.w $03057C(pc,d0.w),d1
  op_move_w(AbsW(ram::random_value), Dn(2));                               // 03055E move.w ($B05E).w,d2
  op_andi_w(3, Dn(2));                                                     // 030562 andi.w #3,d2
  op_add_w(Dn(2), Dn(1));                                                  // 030566 add.w d2,d1
  op_add_w(Dn(1), AbsW(ram::plane_b_y));                                   // 030568 add.w d1,($B1BC).w
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                           // 03056C btst #0,($B001).w
  if (!br(CC_NE)) {                                                        // 030572 bne.s $03057A
    op_addi_w(OTHER_COPY, AbsW(ram::plane_b_y));                           // 030574 addi.w #$100,($B1BC).w
  }
  TR_RTS();                                                                // 03057A rts
}

// Draws the next column of a run when the plane has moved far enough:
// compare +90 with the plane's pixel word, then A6 = the record, D3 = +96.
// Answers whether the column was drawn (the jsr made); the caller goes on
// with the counters.
bool column_due(uint32_t record) {
  op_move_w(Fld(1, plane_sweep::column_trigger), Dn(0));                         // +0 move.w 90(a1),d0
  op_cmp_w(AbsW(ram::plane_b_x), Dn(0));                                   // +4 cmp.w ($B1B8).w,d0
  if (br(CC_LT)) return false;                                             // +8 blt.s
  op_lea(AbsL(record), 6);                                                 // +10 lea (record).l,a6
  op_moveq(0, 3);                                                          // +16 moveq #0,d3
  op_move_w(Fld(1, plane_sweep::column_x), Dn(3));                               // +18 move.w 96(a1),d3
  return true;
}

// +96 and +90 step on by one column.
void column_drawn() {
  op_addi_w(COLUMN, Fld(1, plane_sweep::column_x));                              // +0 addi.w #$20,96(a1)
  op_subi_w(COLUMN, Fld(1, plane_sweep::column_trigger));                        // +6 subi.w #$20,90(a1)
}

// The box parked at the right edge of the screen, harmless.
void park_box() {
  op_move_l(AbsW(ram::camera_x), Fld(1, obj::x));                          // +0 move.l ($B1D2).w,6(a1)
  op_addi_w(PARK_X, Fld(1, obj::x));                                       // +6 addi.w #$140,6(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                                     // +12 bclr #4,39(a1)
}

// D2 = -((saved random as an unsigned word) x 4) - least speed.
void effect_x_speed(uint32_t least) {
  op_moveq(0, 2);                                                          // +0 moveq #0,d2
  op_move_w(Fld(1, plane_sweep::saved_random), Dn(2));                           // +2 move.w 100(a1),d2
  op_lsl_l(2, 2);                                                          // +6 lsl.l #2,d2
  op_neg_l(Dn(2));                                                         // +8 neg.l d2
  op_subi_l(least, Dn(2));                                                 // +10 subi.l #least,d2
}

}  // namespace

VXM_ROUTINE(0x0300F2, actor_plane_b_sweep) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 0300F2 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0300F6 add.w d0,d0
  table_jump(rom::PLANE_B_SWEEP_STATE_TABLE, {});                          // 0300F8 move.w $030100(pc,d0.w),d0 / 0300FC jmp
}

VXM_ROUTINE(0x030112, actor_plane_b_sweep_setup) {
  TR_JSR_L(0x030112, at::plane_b_clear_direct);                            // 030112 jsr plane_b_clear_direct
  op_clr_l(AbsW(ram::plane_b_x_step));                                     // 030118 clr.l ($B1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                                     // 03011C clr.l ($B1C4).w
  op_move_w(Imm(OWN_TYPE), Ind(1));                                        // 030120 move.w #$54,(a1)
  op_move_w(Imm(0), Fld(1, obj::state));                                   // 030124 move.w #0,2(a1)
  op_move_l(Imm(rom::PLANE_B_SWEEP_ANIM), Fld(1, obj::anim_script));       // 03012A move.l #$0306BA,34(a1)
  op_clr_l(Fld(1, obj::anim_timer));                                       // 030132 clr.l 30(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 030136 move.b #1,28(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                             // 03013C move.b #$FF,24(a1)
  op_andi_w(0xFFFC, Fld(1, obj::events));                                  // 030142 andi.w #$FFFC,38(a1)
  op_move_l(Imm(OWN_BOX), Fld(1, obj::box_w));                             // 030148 move.l #$001000C0,54(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                                     // 030150 bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 030156 bclr #6,39(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 03015C addq.w #1,2(a1)
  TR_RTS();                                                                // 030160 rts
}

VXM_ROUTINE(0x030162, actor_plane_b_sweep_start) {
  TR_JSR_L(0x030162, at::obj_clear_types_20_82_83);                        // 030162 jsr obj_clear_types_20_82_83
  op_move_w(Imm(SWEEP_SCROLL_MODE), AbsW(ram::scroll_mode));               // 030168 move.w #4,($B3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                                   // 03016E clr.w ($B3BA).w
  op_clr_w(AbsW(ram::raster_step));                                        // 030172 clr.w ($E500).w
  op_move_w(Imm(WAVE_HOLD), AbsW(ram::raster_hold));                       // 030176 move.w #$46,($E502).w
  op_move_l(An(1), PreDec(7));                                             // 03017C move.l a1,-(a7)
  op_lea(PcRel(rom::PLANE_B_SWEEP_PALETTE_START), 1);                      // 03017E lea $030712(pc),a1
  TR_JSR_L(0x030182, at::pal_start_script);                                // 030182 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                               // 030188 movea.l (a7)+,a1
  op_move_w(Imm(SWEEP_SOUND), Dn(7));                                      // 03018A move.w #$0074,d7
  TR_JSR_L(0x03018E, at::snd_request);                                     // 03018E jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                                        // 030194 addq.w #1,2(a1)
  TR_RTS();                                                                // 030198 rts
}

VXM_ROUTINE(0x03019A, actor_plane_b_sweep_wave) {
  TR_JSR_L(0x03019A, at::raster_wave_step);                                // 03019A jsr raster_wave_step
  op_move_w(Fld(1, obj::substate), Dn(0));                                 // 0301A0 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0301A4 add.w d0,d0
  table_jump(rom::PLANE_B_SWEEP_STREAM_TABLE, {});                         // 0301A6 move.w $0301AE(pc,d0.w),d0 / 0301AA jmp
}

VXM_ROUTINE(0x0301B6, actor_plane_b_sweep_stream_setup) {
  op_move_l(Imm(SCREEN_WIDTH), AbsW(ram::plane_b_x));                      // 0301B6 move.l #$01400000,($B1B8).w
  plane_height_from_camera();                                      // 0301BE-0301CE move.l/subi.l/addi.l/move.l
  op_move_w(Imm(SPARSE_FRAMES), Fld(1, plane_sweep::countdown));                 // 0301D2 move.w #$2D,80(a1)
  op_move_w(Imm(SPARSE_MASK), Fld(1, plane_sweep::spawn_mask));                  // 0301D8 move.w #$F,92(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 0301DE addq.w #1,4(a1)
  TR_TAIL(at::actor_plane_b_sweep_stream_spawn, 0);                        // runs on into $0301EE
}

VXM_ROUTINE(0x0301EE, actor_plane_b_sweep_stream_spawn) {
  op_subq_w(1, Fld(1, plane_sweep::countdown));                                  // 0301EE subq.w #1,80(a1)
  if (br(CC_MI)) {                                                         // 0301F2 bmi.w $03028C
    op_move_w(Imm(DENSE_FRAMES), Fld(1, plane_sweep::countdown));                // 03028C move.w #$19,80(a1)
    op_move_w(Imm(DENSE_MASK), Fld(1, plane_sweep::spawn_mask));                 // 030292 move.w #1,92(a1)
    op_addq_w(1, Fld(1, obj::substate));                                   // 030298 addq.w #1,4(a1)
    TR_RTS();                                                              // 03029C rts
  }
  op_move_w(AbsW(ram::random_value), Fld(1, plane_sweep::saved_random));         // 0301F6 move.w ($B05E).w,100(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 0301FC move.w ($B000).w,d0
  op_and_w(Fld(1, plane_sweep::spawn_mask), Dn(0));                              // 030200 and.w 92(a1),d0
  if (br(CC_NE)) TR_RTS();                                                 // 030204 bne.w $03029C
  TR_JSR_L(0x030208, at::obj_find_free_effect_slot);                       // 030208 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                                 // 03020E bcs.w $03029C
  TR_JSR_L(0x030212, at::util_next_random);                                // 030212 jsr util_next_random
  effect_x_speed(WAVE_MIN_SPEED);                                          // 030218-030222
  op_moveq(0, 3);                                                          // 030228 moveq #0,d3
  op_move_w(AbsW(ram::random_value), Dn(3));                               // 03022A move.w ($B05E).w,d3
  op_lsl_l(2, 3);                                                          // 03022E lsl.l #2,d3
  op_btst(Imm(0), AbsW(ram::random_value + 1));                            // 030230 btst #0,($B05F).w
  if (!br(CC_NE)) op_neg_l(Dn(3));                                         // 030236 bne.s $03023A / 030238 neg.l d3
  op_move_l(AbsW(ram::camera_x), Dn(0));                                   // 03023A move.l ($B1D2).w,d0
  op_addi_l(SCREEN_WIDTH, Dn(0));                                          // 03023E addi.l #$01400000,d0
  op_moveq(0, 1);                                                          // 030244 moveq #0,d1
  op_move_w(AbsW(ram::random_value), Dn(1));                               // 030246 move.w ($B05E).w,d1
  op_andi_w(0x1F, Dn(1));                                                  // 03024A andi.w #$1F,d1
  op_swap(1);                                                              // 03024E swap d1
  op_addi_l(WAVE_BASE_Y, Dn(1));                                           // 030250 addi.l #$06800000,d1
  op_subi_l(WAVE_Y_LIFT, Dn(1));                                           // 030256 subi.l #$00100000,d1
  op_lea(PcRel(rom::PLANE_B_SWEEP_WAVE_EFFECT), 3);                        // 03025C lea $03027E(pc),a3
  TR_JSR_L(0x030260, at::obj_spawn_effect_from_record);                    // 030260 jsr obj_spawn_effect_from_record
  TR_HOOK(0x03027C);                                                       // the view's edge shift may move the effect's x
  TR_RTS();                                                                // 03027C rts
}

VXM_ROUTINE(0x0302A8, actor_plane_b_sweep_stream_end) {
  op_clr_w(Fld(1, plane_sweep::spawn_mask));                                     // 0302A8 clr.w 92(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 0302AC addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0302B0 clr.w 4(a1)
  TR_TAIL(at::actor_plane_b_sweep_wave_wait, 0);                           // runs on into $0302B4
}

VXM_ROUTINE(0x0302B4, actor_plane_b_sweep_wave_wait) {
  op_cmpi_w(WAVE_ENDED, AbsW(ram::raster_step));                           // 0302B4 cmpi.w #5,($E500).w
  if (!br(CC_LT)) {                                                        // 0302BA blt.s $0302C6
    op_addq_w(1, Fld(1, obj::state));                                      // 0302BC addq.w #1,2(a1)
    op_clr_w(Fld(1, obj::substate));                                       // 0302C0 clr.w 4(a1)
    TR_RTS();                                                              // 0302C4 rts
  }
  TR_JSR_L(0x0302C6, at::raster_wave_step);                                // 0302C6 jsr raster_wave_step
  TR_RTS();                                                                // 0302CC rts
}

VXM_ROUTINE(0x0302CE, actor_plane_b_sweep_pause) {
  op_addq_w(1, Fld(1, obj::state));                                        // 0302CE addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0302D2 clr.w 4(a1)
  TR_RTS();                                                                // 0302D6 rts
}

VXM_ROUTINE(0x0302D8, actor_plane_b_sweep_train) {
  op_move_w(Fld(1, obj::substate), Dn(0));                                 // 0302D8 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0302DC add.w d0,d0
  table_jump(rom::PLANE_B_TRAIN_STEP_TABLE, {});                           // 0302DE move.w $0302E6(pc,d0.w),d0 / 0302E2 jmp
}

VXM_ROUTINE(0x0302F6, actor_plane_b_train_setup) {
  op_move_l(Imm(SCREEN_WIDTH), AbsW(ram::plane_b_x));                      // 0302F6 move.l #$01400000,($B1B8).w
  plane_height_from_camera();                                      // 0302FE-03030E move.l/subi.l/addi.l/move.l
  op_move_l(Imm(TRAIN_BOX), Fld(1, obj::box_w));                           // 030312 move.l #$00280010,54(a1)
  op_move_w(Imm(TRAIN_DAMAGE), Fld(1, obj::contact_damage));               // 03031A move.w #16,68(a1)
  op_move_l(AbsW(ram::camera_x), Dn(0));                                   // 030320 move.l ($B1D2).w,d0
  op_addi_l(BOX_AHEAD, Dn(0));                                             // 030324 addi.l #$01900000,d0
  op_move_l(Dn(0), Fld(1, obj::x));                                        // 03032A move.l d0,6(a1)
  op_move_w(Fld(1, plane_sweep::pass), Dn(0));                                   // 03032E move.w 92(a1),d0
  op_andi_w(3, Dn(0));                                                     // 030332 andi.w #3,d0
  op_add_w(Dn(0), Dn(0));                                                  // 030336 add.w d0,d0
  op_lea(AbsL(rom::PLANE_B_TRAIN_HEIGHTS), 2);                             // 030338 lea ($03057C).l,a2
  op_move_w(Idx(2, tr_ext(0, false, 0)), Dn(1));                           // 03033E move.w 0(a2,d0.w),d1
  op_move_w(Imm(TRAIN_LINE), Dn(2));                                       // 030342 move.w #$690,d2
  op_sub_w(Dn(1), Dn(2));                                                  // 030346 sub.w d1,d2
  op_move_w(Dn(2), Fld(1, obj::y));                                        // 030348 move.w d2,10(a1)
  op_move_w(Imm(TRAIN_STREAM_FRAMES), Fld(1, plane_sweep::countdown));           // 03034C move.w #$1E,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 030352 addq.w #1,4(a1)
  TR_RTS();                                                                // 030356 rts
}

VXM_ROUTINE(0x030358, actor_plane_b_train_stream) {
  op_subq_w(1, Fld(1, plane_sweep::countdown));                                  // 030358 subq.w #1,80(a1)
  if (br(CC_MI)) {                                                         // 03035C bmi.w $0303F2
    op_move_w(Imm(TRAIN_SOUND), Dn(7));                                    // 0303F2 move.w #$006B,d7
    TR_JSR_L(0x0303F6, at::snd_request);                                   // 0303F6 jsr snd_request
    op_addq_w(1, Fld(1, obj::substate));                                   // 0303FC addq.w #1,4(a1)
    TR_RTS();                                                              // 030400 rts
  }
  op_move_w(AbsW(ram::random_value), Fld(1, plane_sweep::saved_random));         // 030360 move.w ($B05E).w,100(a1)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                           // 030366 btst #0,($B001).w
  if (br(CC_NE)) TR_RTS();                                                 // 03036C bne.w $030400
  TR_JSR_L(0x030370, at::obj_find_free_effect_slot);                       // 030370 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                                 // 030376 bcs.w $030400
  TR_JSR_L(0x03037A, at::util_next_random);                                // 03037A jsr util_next_random
  effect_x_speed(TRAIN_MIN_SPEED);                                         // 030380-03038A
  op_moveq(0, 3);                                                          // 030390 moveq #0,d3
  op_move_w(AbsW(ram::random_value), Dn(3));                               // 030392 move.w ($B05E).w,d3
  op_btst(Imm(0), Dn(3));                                                  // 030396 btst #0,d3
  if (!br(CC_NE)) op_neg_l(Dn(3));                                         // 03039A bne.s $03039E / 03039C neg.l d3
  op_move_l(AbsW(ram::camera_x), Dn(0));                                   // 03039E move.l ($B1D2).w,d0
  op_addi_l(SCREEN_WIDTH, Dn(0));                                          // 0303A2 addi.l #$01400000,d0
  op_move_w(Fld(1, plane_sweep::pass), Dn(4));                                   // 0303A8 move.w 92(a1),d4
  op_andi_w(3, Dn(4));                                                     // 0303AC andi.w #3,d4
  op_add_w(Dn(4), Dn(4));                                                  // 0303B0 add.w d4,d4
  op_lea(AbsL(rom::PLANE_B_TRAIN_HEIGHTS), 3);                             // 0303B2 lea ($03057C).l,a3
  // The spawn y keeps D1's old high word as its fraction.
  op_move_w(Imm(TRAIN_LINE), Dn(1));                                       // 0303B8 move.w #$690,d1
  op_sub_w(Idx(3, tr_ext(4, false, 0)), Dn(1));                            // 0303BC sub.w 0(a3,d4.w),d1
  op_swap(1);                                                              // 0303C0 swap d1
  op_lea(PcRel(rom::PLANE_B_TRAIN_EFFECT), 3);                             // 0303C2 lea $0303E4(pc),a3
  TR_JSR_L(0x0303C6, at::obj_spawn_effect_from_record);                    // 0303C6 jsr obj_spawn_effect_from_record
  TR_HOOK(0x0303E2);                                                       // the view's edge shift may move the effect's x
  TR_RTS();                                                                // 0303E2 rts
}

VXM_ROUTINE(0x03040E, actor_plane_b_train_head_first) {
  op_addq_w(1, Fld(1, obj::substate));                                     // 03040E addq.w #1,4(a1)
  op_lea(PcRel(rom::PLANE_B_TRAIN_HEAD_FIRST), 6);                         // 030412 lea $0306BE(pc),a6
  op_moveq(0, 3);                                                          // 030416 moveq #0,d3
  TR_JMP_L(at::plane_b_draw_strip_pair);                                   // 030418 jmp plane_b_draw_strip_pair
}

// The box is armed after the draw, and the first body frame follows at once.
VXM_ROUTINE(0x03041E, actor_plane_b_train_head_second) {
  op_addq_w(1, Fld(1, obj::substate));                                     // 03041E addq.w #1,4(a1)
  op_move_w(Imm(BODY_COLUMNS_LESS_ONE), Fld(1, plane_sweep::columns_left));      // 030422 move.w #$C,94(a1)
  op_move_w(Imm(FIRST_BODY_X), Fld(1, plane_sweep::column_x));                   // 030428 move.w #$40,96(a1)
  op_move_w(Imm(FIRST_TRIGGER), Fld(1, plane_sweep::column_trigger));            // 03042E move.w #$108,90(a1)
  op_lea(PcRel(rom::PLANE_B_TRAIN_HEAD_SECOND), 6);                        // 030434 lea $0306C2(pc),a6
  op_move_w(Imm(COLUMN), Dn(3));                                           // 030438 move.w #$20,d3
  TR_JSR_L(0x03043C, at::plane_b_draw_strip_pair);                         // 03043C jsr plane_b_draw_strip_pair
  op_bset(Imm(4), Fld(1, obj::flags));                                     // 030442 bset #4,39(a1)
  TR_TAIL(at::actor_plane_b_train_body, 0);                                // runs on into $030448
}

VXM_ROUTINE(0x030448, actor_plane_b_train_body) {
  op_subi_w(SCROLL_STEP, AbsW(ram::plane_b_x));                            // 030448 subi.w #$1E,($B1B8).w
  op_btst(Imm(4), Fld(1, obj::flags));                                     // 03044E btst #4,39(a1)
  if (!br(CC_EQ)) {                                                        // 030454 beq.s $030470
    op_subi_w(SCROLL_STEP, Fld(1, obj::x));                                // 030456 subi.w #$1E,6(a1)
    op_move_l(Fld(1, obj::x), Dn(0));                                      // 03045C move.l 6(a1),d0
    op_cmp_l(AbsW(ram::camera_x), Dn(0));                                  // 030460 cmp.l ($B1D2).w,d0
    if (!br(CC_GT)) {                                                      // 030464 bgt.s $030482
      op_bclr(Imm(4), Fld(1, obj::flags));                                 // 030466 bclr #4,39(a1)
      bra();                                                               // 03046C bra.w $030482
    }
  } else {
    park_box();                                                            // 030470-03047C
  }
  if (column_due(rom::PLANE_B_TRAIN_BODY)) {                     // 030482-030494 (blt.s $0304B4)
    TR_JSR_L(0x030498, at::plane_b_draw_strip_pair);                       // 030498 jsr plane_b_draw_strip_pair
    column_drawn();                                                        // 03049E-0304A4 addi.w/subi.w
    op_subq_w(1, Fld(1, plane_sweep::columns_left));                             // 0304AA subq.w #1,94(a1)
    if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::substate));                   // 0304AE bpl.s $0304B4 / 0304B0 addq.w #1,4(a1)
  }
  bra();                                                                   // 0304B4 bra.w $03053C
  plane_height_code();
}

VXM_ROUTINE(0x0304B8, actor_plane_b_train_end_column) {
  op_subi_w(SCROLL_STEP, AbsW(ram::plane_b_x));                            // 0304B8 subi.w #$1E,($B1B8).w
  if (column_due(rom::PLANE_B_TRAIN_END)) {                      // 0304BE-0304D0 (blt.s $0304F0)
    TR_JSR_L(0x0304D4, at::plane_b_draw_strip_pair);                       // 0304D4 jsr plane_b_draw_strip_pair
    column_drawn();                                                        // 0304DA-0304E0
    op_move_w(Imm(TRAILING_COLUMNS_LESS_ONE), Fld(1, plane_sweep::columns_left));  // 0304E6 move.w #$F,94(a1)
    op_addq_w(1, Fld(1, obj::substate));                                   // 0304EC addq.w #1,4(a1)
  }
  bra();                                                                   // 0304F0 bra.s $03053C
  plane_height_code();
}

VXM_ROUTINE(0x0304F2, actor_plane_b_train_trailing) {
  op_subi_w(SCROLL_STEP, AbsW(ram::plane_b_x));                            // 0304F2 subi.w #$1E,($B1B8).w
  park_box();                                                              // 0304F8-030504
  if (column_due(rom::PLANE_B_TRAIN_TRAILING)) {                 // 03050A-03051C (blt.s $03053C)
    TR_JSR_L(0x030520, at::plane_b_draw_strip_pair);                       // 030520 jsr plane_b_draw_strip_pair
    column_drawn();                                                        // 030526-03052C
    op_subq_w(1, Fld(1, plane_sweep::columns_left));                             // 030532 subq.w #1,94(a1)
    if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::substate));                   // 030536 bpl.s $03053C / 030538 addq.w #1,4(a1)
  }
  plane_height_code();                                                     // 03053C
}

VXM_ROUTINE(0x030584, actor_plane_b_train_pass_end) {
  op_addq_w(1, Fld(1, plane_sweep::pass));                                       // 030584 addq.w #1,92(a1)
  op_cmpi_w(PASSES, Fld(1, plane_sweep::pass));                                  // 030588 cmpi.w #3,92(a1)
  if (!br(CC_GE)) {                                                        // 03058E bge.s $030596
    op_clr_w(Fld(1, obj::substate));                                       // 030590 clr.w 4(a1)
    TR_RTS();                                                              // 030594 rts
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 030596 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 03059A clr.w 4(a1)
  op_clr_w(Fld(1, plane_sweep::pass));                                           // 03059E clr.w 92(a1)
  TR_RTS();                                                                // 0305A2 rts
}

VXM_ROUTINE(0x0305A4, actor_plane_b_sweep_second_setup) {
  op_clr_w(AbsW(ram::raster_step));                                        // 0305A4 clr.w ($E500).w
  op_move_w(Imm(WAVE_HOLD), AbsW(ram::raster_hold));                       // 0305A8 move.w #$46,($E502).w
  op_addq_w(1, Fld(1, obj::state));                                        // 0305AE addq.w #1,2(a1)
  TR_RTS();                                                                // 0305B2 rts
}

VXM_ROUTINE(0x0305B4, actor_plane_b_sweep_second_wave) {
  TR_JSR_L(0x0305B4, at::raster_wave_step);                                // 0305B4 jsr raster_wave_step
  op_cmpi_w(WAVE_ENDED, AbsW(ram::raster_step));                           // 0305BA cmpi.w #5,($E500).w
  if (br(CC_LT)) TR_RTS();                                                 // 0305C0 blt.s $0305E8
  op_clr_w(AbsW(ram::scroll_mode));                                        // 0305C2 clr.w ($B3B8).w
  // Full-screen horizontal scroll: register 3 as the shadow holds it with
  // its scroll-mode bits cleared; the shadow keeps its value.
  op_move_w(AbsW(ram::vdp_mode3_shadow), Dn(0));                           // 0305C6 move.w ($FB3A).w,d0
  op_andi_w(0xFFFC, Dn(0));                                                // 0305CA andi.w #$FFFC,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));                                    // 0305CE move.w d0,($C00004).l
  op_move_l(An(1), PreDec(7));                                             // 0305D4 move.l a1,-(a7)
  op_lea(AbsL(rom::PLANE_B_SWEEP_PALETTE_END), 1);                         // 0305D6 lea ($030726).l,a1
  TR_JSR_L(0x0305DC, at::pal_start_script);                                // 0305DC jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                               // 0305E2 movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                                        // 0305E4 addq.w #1,2(a1)
  TR_RTS();                                                                // 0305E8 rts
}

VXM_ROUTINE(0x0305EA, actor_plane_b_sweep_end) {
  TR_JMP_L(at::obj_delete);                                                // 0305EA jmp obj_delete
}

// The destroyed exit of the ground walker: its own slot becomes the
// explosion, with 1 where most exits pass 0.
VXM_ROUTINE(0x02FD80, actor_become_explosion_flag1) {
  op_movea_l(An(1), 2);                                                    // 02FD80 movea.l a1,a2
  op_moveq(1, 0);                                                          // 02FD82 moveq #1,d0
  op_moveq(0, 1);                                                          // 02FD84 moveq #0,d1
  TR_BRA(at::obj_become_explosion);                                        // 02FD86 bra.w obj_become_explosion
}
