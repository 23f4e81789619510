// The surface row: six sprite objects in the fixed slots $FFD500-$FFD780
// that stages with a surface line create together with the second half of
// the fade-target palette, and that the placement keeps on that line on a
// 32-pixel grid following the camera, flipping them every two frames.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t ROW_FIRST = ram::surface_row_slots;  // the row's first slot; five more follow
constexpr uint32_t ROW_LEAD = 0x007A00BB;     // type 122, frame 187
constexpr uint32_t ROW_MEMBER = 0x007B00BB;   // type 123, frame 187
// Events 0, flags $01; priority, flip_v, x and y from D2/D3; timer 3.
constexpr uint32_t ROW_SELECT = 0x03350001;
}  // namespace

VXM_ROUTINE(0x0276BE, actor_create_group_d500) {
  op_lea(AbsL(ROW_FIRST), 2);                                 // 0276BE lea ($FFD500).l,a2
  op_move_w(AbsW(ram::camera_x), Dn(2));                      // 0276C4 move.w ($B1D2).w,d2
  op_move_w(AbsW(ram::camera_y), Dn(3));                      // 0276C8 move.w ($B1D6).w,d3
  op_move_l(Imm(ROW_LEAD), Dn(0));                            // 0276CC move.l #$007A00BB,d0
  op_move_l(Imm(ROW_SELECT), Dn(1));                          // 0276D2 move.l #$03350001,d1
  TR_JSR_L(0x0276D8, at::obj_init_from_registers);            // 0276D8 jsr obj_init_from_registers
  op_moveq(4, 7);                                             // 0276DE moveq #4,d7
  do {
    op_lea(Disp(2, 128), 2);                                  // 0276E0 lea 128(a2),a2
    op_move_w(AbsW(ram::camera_x), Dn(2));                    // 0276E4 move.w ($B1D2).w,d2
    op_move_w(AbsW(ram::camera_y), Dn(3));                    // 0276E8 move.w ($B1D6).w,d3
    op_move_l(Imm(ROW_MEMBER), Dn(0));                        // 0276EC move.l #$007B00BB,d0
    op_move_l(Imm(ROW_SELECT), Dn(1));                        // 0276F2 move.l #$03350001,d1
    TR_JSR_L(0x0276F8, at::obj_init_from_registers);          // 0276F8 jsr obj_init_from_registers
  } while (op_dbf(7));                                        // 0276FE dbf d7,$0276E0
  op_lea(AbsL(rom::SURFACE_ROW_COLOURS), 2);                  // 027702 lea ($07E03C).l,a2
  TR_JMP_L(at::actor_load_palette_target_b_0277aa);           // 027708 jmp actor_load_palette_target_b_0277aa
}

VXM_ROUTINE(0x02770E, actor_delete_group_d500) {
  op_lea(AbsL(ROW_FIRST), 2);                                 // 02770E lea ($FFD500).l,a2
  op_moveq(5, 7);                                             // 027714 moveq #5,d7
  do {
    TR_JSR_L(0x027716, at::obj_clear_slot_a2);                // 027716 jsr obj_clear_slot_a2
    op_lea(Disp(2, 128), 2);                                  // 02771C lea 128(a2),a2
  } while (op_dbf(7));                                        // 027720 dbf d7,$027716
  TR_RTS();                                                   // 027724 rts
}

namespace {
// The six slots from A2: flip byte D3, x = D1 + the next offset at A3, y =
// the surface line; D0 counts.
void place_row() {
  do {
    op_move_b(Dn(3), Fld(2, obj::flip_v));                    // +00 move.b d3,27(a2)
    op_move_w(Dn(1), Dn(2));                                  // +04 move.w d1,d2
    op_add_w(PostInc(3), Dn(2));                              // +06 add.w (a3)+,d2
    op_move_w(Dn(2), Fld(2, obj::x));                         // +08 move.w d2,6(a2)
    op_move_w(AbsL(ram::surface_level), Fld(2, obj::y));      // +0C move.w ($00FFB3BE).l,10(a2)
    op_lea(Disp(2, 128), 2);                                  // +14 lea 128(a2),a2
  } while (op_dbf(0));                                        // +18 dbf d0,+00
}
}  // namespace

VXM_ROUTINE(0x027726, actor_surface_row_place_027726) {
  op_lea(AbsL(ROW_FIRST), 2);                                 // 027726 lea ($FFD500).l,a2
  op_moveq(5, 0);                                             // 02772C moveq #5,d0
  op_move_w(AbsL(ram::camera_x), Dn(1));                      // 02772E move.w ($00FFB1D2).l,d1
  op_andi_w(0xFFE0, Dn(1));                                   // 027734 andi.w #$FFE0,d1
  op_move_w(AbsL(ram::frame_counter), Dn(3));                 // 027738 move.w ($00FFB000).l,d3
  op_andi_w(3, Dn(3));                                        // 02773E andi.w #3,d3
  op_lsr_w(1, 3);                                             // 027742 lsr.w #1,d3
  op_btst(Imm(0), AbsL(ram::frame_counter_low));              // 027744 btst #0,($00FFB001).l
  if (br(CC_NE)) TR_TAIL(at::actor_surface_row_place_odd_027770, 0);  // 02774C bne.s $027770
  op_lea(PcRel(rom::SURFACE_ROW_OFFSETS_EVEN), 3);            // 02774E lea $027792(pc),a3
  place_row();                                                // 027752-02776A the six slots
  TR_TAIL(at::actor_return_02776e, 0);                        // runs on into $02776E
}

VXM_ROUTINE(0x02776E, actor_return_02776e) {
  TR_RTS();                                                   // 02776E rts
}

VXM_ROUTINE(0x027770, actor_surface_row_place_odd_027770) {
  op_lea(PcRel(rom::SURFACE_ROW_OFFSETS_ODD), 3);             // 027770 lea $02779E(pc),a3
  place_row();                                                // 027774-02778C the six slots
  TR_RTS();                                                   // 027790 rts
}

VXM_ROUTINE(0x0277AA, actor_load_palette_target_b_0277aa) {
  op_lea(AbsL(ram::palette_target + 0x80), 3);                // 0277AA lea ($FFF340).l,a3
  op_moveq(31, 0);                                            // 0277B0 moveq #31,d0
  do {
    op_move_l(PostInc(2), PostInc(3));                        // 0277B2 move.l (a2)+,(a3)+
  } while (op_dbf(0));                                        // 0277B4 dbf d0,$0277B2
  TR_RTS();                                                   // 0277B8 rts
}
