// Streams art sets into video memory during play, one set at a time: a start
// state hides the object and begins a set on the art queue, a wait state
// feeds the queue a piece a frame until the set is in.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t START_SET_1 = 0x023C0C;
constexpr uint32_t START_SET_2 = 0x023C1A;
constexpr uint32_t START_SET_3 = 0x023C22;
constexpr uint32_t WAIT_SET = 0x023C38;
constexpr uint32_t DESCRIPTOR_SIZE = 10;
constexpr uint32_t PIECES_LEFT = ram::art_queue;  // signed; negative once the set is queued whole

// The common start: hide, step the state, hand A0 to the art queue.
void start_set() {
  op_move_b(Imm(1), Fld(1, obj::hidden));      // 023C28 move.b #1,28(a1)
  op_addq_w(1, Fld(1, obj::state));            // 023C2E addq.w #1,2(a1)
  TR_JMP_L(at::decomp_art_begin);              // 023C32 jmp decomp_art_begin
}

}  // namespace

VXM_ROUTINE(0x023BD2, actor_art_loader) {
  op_move_w(Fld(1, obj::state), Dn(0));         // 023BD2 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                       // 023BD6 add.w d0,d0
  switch (table_jump(rom::ART_LOADER_STATE_TABLE,
                     {START_SET_1, START_SET_2, START_SET_3, WAIT_SET})) {  // 023BD8 move.w $023BE0(pc,d0.w),d0 / 023BDC jmp $023BE0(pc,d0.w)
    case START_SET_1:
      // The byte lies at the object manager's sprite-table position, not in
      // the slot: a write the cartridge makes, kept as it is.
      op_move_b(Imm(1), Disp(2, 28));           // 023C0C move.b #1,28(a2)
      op_lea(AbsL(rom::ART_LOADER_DESCRIPTORS), 0);  // 023C12 lea ($023C4A).l,a0
      bra();                                    // 023C18 bra.s $023C28
      return start_set();
    case START_SET_2:
      op_lea(AbsL(rom::ART_LOADER_DESCRIPTORS + DESCRIPTOR_SIZE), 0);  // 023C1A lea ($023C54).l,a0
      bra();                                    // 023C20 bra.s $023C28
      return start_set();
    case START_SET_3:
      op_lea(AbsL(rom::ART_LOADER_DESCRIPTORS + 2 * DESCRIPTOR_SIZE), 0);  // 023C22 lea ($023C5E).l,a0
      return start_set();
    case WAIT_SET:
      TR_JSR_L(0x023C38, at::decomp_art_step);  // 023C38 jsr decomp_art_step
      op_tst_w(AbsW(PIECES_LEFT));              // 023C3E tst.w ($B37E).w
      if (br(CC_PL)) TR_RTS();                  // 023C42 bpl.s $023C48
      op_addq_w(1, Fld(1, obj::state));         // 023C44 addq.w #1,2(a1)
      TR_RTS();                                 // 023C48 rts
    default:
      return;
  }
}
