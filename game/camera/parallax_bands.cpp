// Cell-row parallax: plane B's 8-line rows each show a band that advances at
// its own speed plus the camera's position scaled by 1/2^shift; and the twin
// that drifts plane A's rows on their own speeds.
#include "game/camera/camera_common.h"

namespace {
constexpr uint32_t FAR_OFFSET = 0x1E000000;  // 7,680 pixels added to the camera term

// Cell-row scrolling and the work tables filled with (plane A value, 0)
// pairs; the bands start at the plane A value. The step counts up.
// (+00 move.w ($FFFB3A).w,d0 ... +2E addq.w #1,($FFB3BA).w)
void cell_rows_setup() {
  op_move_w(AbsW(ram::vdp_mode3_shadow), Dn(0));             // +00 move.w ($FFFB3A).w,d0
  op_andi_w(0xFFFC, Dn(0));                                  // +04 andi.w #$FFFC,d0
  op_ori_w(2, Dn(0));                                        // +08 ori.w #2,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));                      // +0C move.w d0,($C00004).l
  op_lea(AbsW(ram::hscroll_table), 0);                       // +12 lea ($FFE800).w,a0
  op_move_l(Imm(0x1FF), Dn(0));                              // +16 move.l #$1FF,d0
  op_move_w(AbsW(ram::hscroll_table), Dn(1));                // +1C move.w ($FFE800).w,d1
}
void cell_rows_fill() {
  do {
    op_move_w(Dn(1), PostInc(0));                            // +20 move.w d1,(a0)+
    op_clr_w(PostInc(0));                                    // +22 clr.w (a0)+
  } while (op_dbf(0));                                       // +24 dbf d0,+20
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // +28 addq.w #1,($FFB3BA).w
}

// Band i += speed i for D0 + 1 bands (A4 the bands, A2 the speeds); the
// pixel word goes to plane B's row i as well.
void bands_advance() {
  do {
    op_move_l(Ind(4), Dn(1));                                // +00 move.l (a4),d1
    op_add_l(PostInc(2), Dn(1));                             // +02 add.l (a2)+,d1
    op_move_l(Dn(1), PostInc(4));                            // +04 move.l d1,(a4)+
    op_swap(1);                                              // +06 swap d1
    op_move_w(Dn(1), PostInc(3));                            // +08 move.w d1,(a3)+
  } while (op_dbf(0));                                       // +0A dbf d0,+00
}

// D5 = camera term, D6 = plane A word, the three table pointers.
void rows_setup(bool far) {
  op_move_l(AbsW(ram::camera_x), Dn(5));                     // +00 move.l ($FFB1D2).w,d5
  if (far) op_addi_l(FAR_OFFSET, Dn(5));                     // +04 addi.l #$1E000000,d5
  op_move_w(AbsW(ram::hscroll_table), Dn(6));                // move.w ($FFE800).w,d6
  op_lea(AbsW(ram::hscroll_table), 0);                       // lea ($FFE800).w,a0
  op_lea(AbsW(ram::scroll_band_acc), 4);                     // lea ($FFEC40).w,a4
  op_lea(AbsW(camera::HSCROLL_B), 3);                        // lea ($FFEC00).w,a3
}

// One row up to the hook: plane A flat, D4 = band + camera term >> shift.
void row_head() {
  op_move_w(Dn(6), PostInc(0));                              // 0069B0 move.w d6,(a0)+
  op_move_l(PostInc(4), Dn(4));                              // 0069B2 move.l (a4)+,d4
  op_move_w(PostInc(2), Dn(3));                              // 0069B4 move.w (a2)+,d3
  if (br(CC_EQ)) return;                                     // 0069B6 beq.s $0069BE
  op_move_l(Dn(5), Dn(2));                                   // 0069B8 move.l d5,d2
  op_asr_l_r(3, 2);                                          // 0069BA asr.l d3,d2
  op_add_l(Dn(2), Dn(4));                                    // 0069BC add.l d2,d4
}
// The row after the hook: plane B's row word = high word of -D4.
void row_tail() {
  op_neg_l(Dn(4));                                           // 0069BE neg.l d4
  op_swap(4);                                                // 0069C0 swap d4
  op_move_w(Dn(4), PostInc(3));                              // 0069C2 move.w d4,(a3)+
}

// Rows D0 + 1 on, each with the hook at `hook` (the widescreen history
// reads A3, D3, D4 and D5 there). `finished` stays false when the hook ends
// the routine.
void band_rows(uint32_t hook, bool at_tail, bool& finished) {
  for (;;) {
    if (!at_tail) row_head();
    at_tail = false;
    TR_HOOK(hook);
    row_tail();
    if (!op_dbf(0)) break;                                   // 0069C4 dbf d0,$0069B0
  }
  finished = true;
}

// A member with fixed tables: set-up on step 0, then advance and rows.
struct BandMember {
  uint32_t speeds, bands, shifts, hook;
  bool far;
};
void band_member_frame(const BandMember& m, bool& finished) {
  op_lea(AbsW(ram::scroll_band_acc), 4);                     // lea ($FFEC40).w,a4
  op_lea(AbsW(camera::HSCROLL_B), 3);                        // lea ($FFEC00).w,a3
  op_lea(AbsL(m.speeds), 2);                                 // lea (speeds).l,a2
  op_moveq(static_cast<int32_t>(m.bands) - 1, 0);            // moveq #bands-1,d0
  bands_advance();
  rows_setup(m.far);
  op_lea(AbsL(m.shifts), 2);                                 // lea (shifts).l,a2
  op_moveq(31, 0);                                           // moveq #31,d0
  band_rows(m.hook, false, finished);
}
void band_member(const BandMember& m, bool& finished) {
  op_tst_w(AbsW(ram::scroll_mode_step));                     // +00 tst.w ($FFB3BA).w
  if (!br(CC_NE)) {                                          // +04 bne.s (frame)
    cell_rows_setup();
    cell_rows_fill();
  }
  band_member_frame(m, finished);
}

constexpr BandMember BANDS15_FAR{rom::BANDS15_FAR_SPEEDS, 15, rom::BANDS15_FAR_SHIFTS, 0x006AD2, true};
constexpr BandMember BANDS15_FAR_B{rom::BANDS15_FAR_B_SPEEDS, 15, rom::BANDS15_FAR_B_SHIFTS, 0x00803A, true};
}  // namespace

VXM_ROUTINE(0x00693E, scroll_fx_bands15) {
  op_tst_w(AbsW(ram::scroll_mode_step));                     // 00693E tst.w ($FFB3BA).w
  if (!br(CC_NE)) {                                          // 006942 bne.s $006970
    cell_rows_setup();                                       // 006944-00695F
    cell_rows_fill();                                        // 006960-00696F
  }
  op_lea(AbsW(ram::scroll_band_acc), 4);                     // 006970 lea ($FFEC40).w,a4
  op_lea(AbsW(camera::HSCROLL_B), 3);                        // 006974 lea ($FFEC00).w,a3
  op_lea(AbsL(rom::BANDS15_SPEEDS), 2);                      // 006978 lea ($000069CA).l,a2
  op_moveq(14, 0);                                           // 00697E moveq #14,d0
  TR_TAIL(at::scroll_fx_bands_advance, 0);                   // runs on into $006980
}

// Lies inside the lea at $006978: its address word and the table address.
VXM_ROUTINE(0x00697A, scroll_fx_bands15_inside_lea) {
  op_ori_b(0xCA, Dn(0));                                     // 00697A ori.b #$CA,d0
  op_moveq(14, 0);                                           // 00697E moveq #14,d0
  TR_TAIL(at::scroll_fx_bands_advance, 0);                   // runs on into $006980
}

VXM_ROUTINE(0x006980, scroll_fx_bands_advance) {
  bands_advance();                                           // 006980-00698D
  rows_setup(false);                                         // 00698E-0069A1
  op_lea(AbsL(rom::BANDS15_SHIFTS), 2);                      // 0069A2 lea ($00006A06).l,a2
  op_moveq(31, 0);                                           // 0069A8 moveq #31,d0
  bool finished = false;
  band_rows(0x0069BE, false, finished);                      // 0069B0-0069C7
  if (!finished) return;
  TR_RTS();                                                  // 0069C8 rts
}

VXM_ROUTINE(0x0069B0, scroll_fx_bands_row) {
  bool finished = false;
  band_rows(0x0069BE, false, finished);                      // 0069B0-0069C7
  if (!finished) return;
  TR_RTS();                                                  // 0069C8 rts
}

VXM_ROUTINE(0x0069BE, scroll_fx_bands_row_end) {
  bool finished = false;
  band_rows(0x0069BE, true, finished);                       // 0069BE-0069C7
  if (!finished) return;
  TR_RTS();                                                  // 0069C8 rts
}

VXM_ROUTINE(0x006A46, scroll_fx_bands15_far) {
  bool finished = false;
  band_member(BANDS15_FAR, finished);                        // 006A46-006ADB, hook at $006AD2
  if (!finished) return;
  TR_RTS();                                                  // 006ADC rts
}

VXM_ROUTINE(0x007FAE, scroll_fx_bands15_far_b) {
  bool finished = false;
  band_member(BANDS15_FAR_B, finished);                      // 007FAE-008043, hook at $00803A
  if (!finished) return;
  TR_RTS();                                                  // 008044 rts
}

// Lies inside the far bands' speed table: its words run as ORI.B on data
// registers through the shift table and fall into the 32-band effect.
// Nothing reaches it. Listing marked ~: the tables' words are not known here.
VXM_ROUTINE(0x006AFA, rom_data_006afa) {
  TR_TAIL(at::scroll_fx_bands32, 0);                         // ~ 006AFA-006B59 ori.b #imm,dn run, on into $006B5A
}

// Row 0 by its own code, rows 1-31 through the shared row loop at $0069B0.
VXM_ROUTINE(0x006B5A, scroll_fx_bands32) {
  op_tst_w(AbsW(ram::scroll_mode_step));                     // 006B5A tst.w ($FFB3BA).w
  if (!br(CC_NE)) {                                          // 006B5E bne.s $006B8C
    cell_rows_setup();                                       // 006B60-006B7B
    cell_rows_fill();                                        // 006B7C-006B8B
  }
  op_lea(AbsW(ram::scroll_band_acc), 4);                     // 006B8C lea ($FFEC40).w,a4
  op_lea(AbsW(camera::HSCROLL_B), 3);                        // 006B90 lea ($FFEC00).w,a3
  op_lea(AbsL(rom::BANDS32_SPEEDS), 2);                      // 006B94 lea ($00006BE6).l,a2
  op_moveq(31, 0);                                           // 006B9A moveq #31,d0
  bands_advance();                                           // 006B9C-006BA9
  rows_setup(false);                                         // 006BAA-006BBD
  op_lea(AbsL(rom::BANDS32_SHIFTS), 2);                      // 006BBE lea ($00006C66).l,a2
  op_moveq(31, 0);                                           // 006BC4 moveq #31,d0
  row_head();                                                // 006BCC-006BD9
  TR_HOOK(0x006BDA);
  row_tail();                                                // 006BDA-006BDF
  if (op_dbf(0)) TR_TAIL(at::scroll_fx_bands_row, 0);        // 006BE0 dbf d0,$0069B0
  TR_RTS();                                                  // 006BE4 rts
}

VXM_ROUTINE(0x0078EA, scroll_fx_bands_record) {
  op_cmpi_w(1, AbsW(ram::scroll_mode_step));                 // 0078EA cmpi.w #1,($FFB3BA).w
  if (!br(CC_EQ)) {                                          // 0078F0 beq.s $007922
    if (br(CC_GT)) TR_TAIL(at::scroll_reset_mode, 0);        // 0078F2 bgt.w scroll_reset_mode
    cell_rows_setup();                                       // 0078F6-007911
    cell_rows_fill();                                        // 007912-007921
  }
  op_lea(AbsW(ram::scroll_band_acc), 4);                     // 007922 lea ($FFEC40).w,a4
  op_lea(AbsW(camera::HSCROLL_B), 3);                        // 007926 lea ($FFEC00).w,a3
  op_move_l(PostInc(2), Dn(0));                              // 00792A move.l (a2)+,d0
  bands_advance();                                           // 00792C-007939
  rows_setup(false);                                         // 00793A-00794D
  op_move_l(PostInc(2), Dn(0));                              // 00794E move.l (a2)+,d0
  bool finished = false;
  band_rows(0x007964, false, finished);                      // 007950-00796D, hook at $007964
  if (!finished) return;
  TR_RTS();                                                  // 00796E rts
}

VXM_ROUTINE(0x007876, scroll_fx_bands_drift) {
  op_tst_w(AbsW(ram::scroll_mode_step));                     // 007876 tst.w ($FFB3BA).w
  if (!br(CC_NE)) {                                          // 00787A bne.s $0078AE
    op_move_w(AbsW(ram::vdp_mode3_shadow), Dn(0));           // 00787C move.w ($FFFB3A).w,d0
    op_andi_w(0xFFFC, Dn(0));                                // 007880 andi.w #$FFFC,d0
    op_ori_w(2, Dn(0));                                      // 007884 ori.w #2,d0
    op_move_w(Dn(0), AbsL(vdp::CONTROL));                    // 007888 move.w d0,($C00004).l
    op_lea(AbsW(ram::hscroll_table), 0);                     // 00788E lea ($FFE800).w,a0
    op_move_l(Imm(0x1FF), Dn(0));                            // 007892 move.l #$1FF,d0
    op_move_w(AbsW(ram::hscroll_table), Dn(1));              // 007898 move.w ($FFE800).w,d1
    op_swap(1);                                              // 00789C swap d1
    op_clr_w(Dn(1));                                         // 00789E clr.w d1
    do {
      op_move_l(Dn(1), PostInc(0));                          // 0078A0 move.l d1,(a0)+
    } while (op_dbf(0));                                     // 0078A2 dbf d0,$0078A0
    op_addq_w(1, AbsW(ram::scroll_mode_step));               // 0078A6 addq.w #1,($FFB3BA).w
  }
  op_lea(AbsW(ram::scroll_band_acc), 4);                     // 0078AE lea ($FFEC40).w,a4
  op_move_l(PostInc(2), Dn(0));                              // 0078B2 move.l (a2)+,d0
  do {
    op_move_l(PostInc(2), Dn(1));                            // 0078B4 move.l (a2)+,d1
    op_add_l(Dn(1), PostInc(4));                             // 0078B6 add.l d1,(a4)+
  } while (op_dbf(0));                                       // 0078B8 dbf d0,$0078B4
  op_move_l(AbsW(ram::camera_x_step), Dn(5));                // 0078BC move.l ($FFB1DA).w,d5
  op_move_w(AbsW(ram::hscroll_table), Dn(6));                // 0078C0 move.w ($FFE800).w,d6
  op_lea(AbsW(ram::hscroll_table), 0);                       // 0078C4 lea ($FFE800).w,a0
  op_lea(AbsW(ram::scroll_band_acc), 4);                     // 0078C8 lea ($FFEC40).w,a4
  op_lea(AbsW(camera::HSCROLL_B), 3);                        // 0078CC lea ($FFEC00).w,a3
  op_move_l(PostInc(2), Dn(0));                              // 0078D0 move.l (a2)+,d0
  do {
    op_move_w(Dn(6), PostInc(0));                            // 0078D2 move.w d6,(a0)+
    op_move_l(Ind(4), Dn(4));                                // 0078D4 move.l (a4),d4
    op_move_w(PostInc(2), Dn(3));                            // 0078D6 move.w (a2)+,d3
    if (!br(CC_EQ)) {                                        // 0078D8 beq.s $0078E0
      op_move_l(Dn(5), Dn(2));                               // 0078DA move.l d5,d2
      op_asr_l_r(3, 2);                                      // 0078DC asr.l d3,d2
      op_add_l(Dn(2), Dn(4));                                // 0078DE add.l d2,d4
    }
    op_move_l(Dn(4), PostInc(4));                            // 0078E0 move.l d4,(a4)+
    op_swap(4);                                              // 0078E2 swap d4
    op_neg_w(Dn(4));                                         // 0078E4 neg.w d4
    op_move_w(Dn(4), PostInc(3));                            // 0078E6 move.w d4,(a3)+
  } while (op_dbf(0));                                       // 0078E8 dbf d0,$0078D2
  TR_RTS();                                                  // (rts)
}

// Plane A's rows drift on their own speeds; plane B stands flat.
VXM_ROUTINE(0x007974, scroll_fx_plane_a_bands) {
  op_cmpi_w(1, AbsW(ram::scroll_mode_step));                 // 007974 cmpi.w #1,($FFB3BA).w
  if (br(CC_EQ)) TR_TAIL(at::scroll_fx_plane_a_main, 0);     // 00797A beq.s $0079AC
  if (br(CC_GT)) TR_TAIL(at::scroll_fx_plane_a_end, 0);      // 00797C bgt.w $0079D8
  cell_rows_setup();                                         // 007980-00799F
  TR_TAIL(at::scroll_fx_plane_a_fill, 0);                    // runs on into $0079A0
}

VXM_ROUTINE(0x0079A0, scroll_fx_plane_a_fill) {
  cell_rows_fill();                                          // 0079A0-0079AB
  TR_TAIL(at::scroll_fx_plane_a_main, 0);                    // runs on into $0079AC
}

VXM_ROUTINE(0x0079AC, scroll_fx_plane_a_main) {
  op_lea(AbsW(ram::plane_a_band_acc), 4);                    // 0079AC lea ($FFE840).w,a4
  op_lea(AbsW(ram::hscroll_table), 3);                       // 0079B0 lea ($FFE800).w,a3
  op_move_l(PostInc(2), Dn(0));                              // 0079B4 move.l (a2)+,d0
  TR_TAIL(at::scroll_fx_plane_a_advance, 0);                 // runs on into $0079B6
}

VXM_ROUTINE(0x0079B6, scroll_fx_plane_a_advance) {
  do {
    op_move_l(Ind(4), Dn(1));                                // 0079B6 move.l (a4),d1
    op_sub_l(PostInc(2), Dn(1));                             // 0079B8 sub.l (a2)+,d1
    op_move_l(Dn(1), PostInc(4));                            // 0079BA move.l d1,(a4)+
    op_swap(1);                                              // 0079BC swap d1
    op_move_w(Dn(1), PostInc(3));                            // 0079BE move.w d1,(a3)+
  } while (op_dbf(0));                                       // 0079C0 dbf d0,$0079B6
  op_move_w(AbsW(ram::plane_b_x), Dn(0));                    // 0079C4 move.w ($FFB1B8).w,d0
  op_lea(AbsW(camera::HSCROLL_B), 2);                        // 0079C8 lea ($FFEC00).w,a2
  op_move_w(Imm(31), Dn(2));                                 // 0079CC move.w #31,d2
  TR_TAIL(at::scroll_fx_plane_b_flat, 0);                    // runs on into $0079D0
}

VXM_ROUTINE(0x0079D0, scroll_fx_plane_b_flat) {
  do {
    op_move_w(Dn(0), PostInc(2));                            // 0079D0 move.w d0,(a2)+
  } while (op_dbf(2));                                       // 0079D2 dbf d2,$0079D0
  TR_RTS();                                                  // 0079D6 rts
}

VXM_ROUTINE(0x0079D8, scroll_fx_plane_a_end) {
  TR_JMP_W(at::scroll_reset_mode);                           // 0079D8 jmp ($688E).w
}
