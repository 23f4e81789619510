// Small shared pieces of the game-frame routines: the game's RAM addresses
// and the idle branch that the boot and the error trap end in.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "runtime/exec/translated.h"

namespace frame_ram {
constexpr uint32_t FRAME_COUNTER = 0xFFB000;
constexpr uint32_t GAME_MODE = 0xFFB002;
constexpr uint32_t GAME_MODE_STEP = 0xFFB004;
constexpr uint32_t MODE_EXIT_REQUEST = 0xFFB006;
constexpr uint32_t DEMO_ACTIVE = 0xFFB008;
constexpr uint32_t SCREEN_TIMER = 0xFFB00E;
constexpr uint32_t MENU_INDEX = 0xFFB010;
constexpr uint32_t PAUSE_FLAG = 0xFFB014;
constexpr uint32_t SCREEN_WIDTH_REQUEST = 0xFFB018;
constexpr uint32_t DEMO_END_REQUEST = 0xFFB01C;
constexpr uint32_t MODE_STEP = 0xFFB028;
constexpr uint32_t MODE_SUBSTATE = 0xFFB02A;
constexpr uint32_t SCREEN_SEQ_STATE = 0xFFB040;
constexpr uint32_t SAVED_VDP_MODE2 = 0xFFB04E;
constexpr uint32_t ATTACK_HIT_STOP = 0xFFB05C;
constexpr uint32_t RANDOM_VALUE = 0xFFB05E;
constexpr uint32_t PAD_HELD = 0xFFB070;
constexpr uint32_t PAD_PRESSED = 0xFFB071;
constexpr uint32_t PAD2_STATE = 0xFFB072;
constexpr uint32_t VBLANK_BUSY = 0xFFB074;
constexpr uint32_t PALETTE_DIRTY = 0xFFB075;
constexpr uint32_t BUTTON_LAYOUT = 0xFFB07B;
constexpr uint32_t SOUND_SLOTS = 0xFFB096;
constexpr uint32_t SCENE_STATE = 0xFFB168;
constexpr uint32_t SCENE_TIMER_WORD2 = 0xFFB16E;
constexpr uint32_t SCALED_HIT_POINTS = 0xFFB178;
constexpr uint32_t SEQUENCE_PROGRESS = 0xFFB1AA;
constexpr uint32_t PLANE_B_Y = 0xFFB1BC;
constexpr uint32_t SCROLL_GEOMETRY = 0xFFB1D0;
constexpr uint32_t PLAYER_STATE = 0xFFC002;
constexpr uint32_t DIFFICULTY = 0xFFFB16;
constexpr uint32_t STAGE_ID = 0xFFFB12;
constexpr uint32_t DIFFICULTY_OPTION = 0xFFFB22;
constexpr uint32_t CONTROLS_OPTION = 0xFFFB26;
constexpr uint32_t VDP_MODE2_SHADOW = 0xFFFB36;
constexpr uint32_t VDP_MODE3_SHADOW = 0xFFFB3A;
constexpr uint32_t PALETTE_BUFFER = 0xFFF680;
constexpr uint32_t PALETTE_SCRIPTS = 0xFFF0C0;
}  // namespace frame_ram

// A branch to itself (`bra.s *`), which never ends: rather than one native
// pass per 10-cycle iteration, each pass charges the iterations that bring
// the frame to the vertical-blank threshold (at least one) and runs the
// cycle check, which yields the game fiber once the frame is over.
[[noreturn]] inline void frame_idle_forever() {
  for (;;) {
    MachineState& m = g_machine;
    uint32_t threshold = g_exec.vblank_cycle;
    uint32_t n = m.frame_cycles < threshold ? (threshold - m.frame_cycles + 9) / 10 : 1;
    m.insn_count += n;
    m.slice_cycles += 10 * n;
    m.frame_cycles += 10 * n;
    glue_cycle_check();
  }
}

// jsr target.l at `own`, returning to own + 6.
#define FRAME_CALL_L(own, target) TR_JSR((own), (target), (own) + 6, tr_cyc_jsr(EA_ABSL))

// moveq #value,dn
inline void frame_moveq(int reg, uint32_t value) {
  tr_d(reg) = tr_logic<4>(tr_sx8(value));
  tr_charge(CYC_QUICK);
}

// move sr,-(sp) / ori.w #$0700,sr: interrupts masked around a critical part.
inline void frame_push_sr_mask_all() {
  tr_sp() -= 2;
  glue_write16(tr_sp(), tr_sr());
  tr_charge(CYC_SCC);
  tr_sr() = static_cast<uint16_t>(tr_sr() | 0x0700);
  tr_charge(CYC_BIT_CHANGE);
}

// move (sp)+,sr
inline void frame_pop_sr() {
  tr_sr() = glue_read16(tr_sp());
  tr_sp() += 2;
  tr_charge(CYC_SCC);
}

// move.w #$100,($A11100).l, then btst #0,($A11100).l / bne until the Z80
// has given up its bus.
inline void frame_z80_bus_request_wait() {
  glue_write16(0xA11100, tr_logic<2>(0x0100));
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  for (;;) {
    tr_btst<1>(0, glue_read8(0xA11100));
    tr_charge(CYC_SCC);
    bool busy = tr_cond(CC_NE);
    tr_charge(CYC_BRANCH);
    if (!busy) break;
  }
}

// Sign-extended 16-bit displacement added to a 24-bit base (table offsets).
inline uint32_t frame_offset(uint32_t base, uint32_t word) { return (base + tr_sx16(word)) & 0xFFFFFFu; }

// add.w d0,d0 / move.w table(pc,d0.w),d0 / jmp table(pc,d0.w): the jump
// through a table of word offsets by the state number in d0. Leaves the routine.
#define FRAME_JUMP_BY_D0(table)                                                       \
  do {                                                                                \
    tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));                                   \
    tr_charge(tr_cyc_alu(SZ_W, EA_DN));                                               \
    tr_set_w(tr_d(0), tr_logic<2>(glue_read16(frame_offset((table), tr_d(0)))));      \
    tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));                                    \
    TR_JMP_COMPUTED(frame_offset((table), tr_d(0)), tr_cyc_jmp(EA_PCD8X));            \
  } while (0)

// CLR, NOT, NEG, TST on a memory operand: the interpreter's flat price, the
// same as on a register.
constexpr uint32_t cyc_unary_mem(Size s, Ea) { return tr_cyc_unary(s); }
// BSET, BCLR, BCHG on memory: the interpreter's flat price (BTST is CYC_SCC).
constexpr uint32_t cyc_bit_mem(Ea) { return CYC_BIT_CHANGE; }

// Common one-instruction shapes on absolute addresses, each charged as the
// instruction it stands for. The flags they leave are the instruction's.
inline void op_move_w_imm(uint32_t address, uint32_t value, Ea ea = EA_ABSW) {  // move.w #v,(addr)
  glue_write16(address, tr_logic<2>(value));
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, ea));
}
inline void op_move_w_mem(uint32_t from, uint32_t to, Ea src = EA_ABSW, Ea dst = EA_ABSW) {  // move.w (a),(b)
  glue_write16(to, tr_logic<2>(glue_read16(from)));
  tr_charge(tr_cyc_move(SZ_W, src, dst));
}
inline void op_clr_w(uint32_t address, Ea ea = EA_ABSW) {  // clr.w (addr)
  glue_write16(address, tr_logic<2>(0));
  tr_charge(cyc_unary_mem(SZ_W, ea));
}
inline void op_clr_l(uint32_t address, Ea ea = EA_ABSW) {  // clr.l (addr)
  glue_write32(address, tr_logic<4>(0));
  tr_charge(cyc_unary_mem(SZ_L, ea));
}
inline uint32_t op_addq_w(uint32_t address, uint32_t n, Ea ea = EA_ABSW) {  // addq.w #n,(addr)
  uint32_t r = tr_add<2>(n, glue_read16(address));
  glue_write16(address, r);
  tr_charge(cyc_unary_mem(SZ_W, ea));
  return r;
}
inline uint32_t op_subq_w(uint32_t address, uint32_t n, Ea ea = EA_ABSW) {  // subq.w #n,(addr)
  uint32_t r = tr_sub<2>(n, glue_read16(address));
  glue_write16(address, r);
  tr_charge(cyc_unary_mem(SZ_W, ea));
  return r;
}
inline uint32_t op_tst_w(uint32_t address, Ea ea = EA_ABSW) {  // tst.w (addr)
  uint32_t v = glue_read16(address);
  tr_tst<2>(v);
  tr_charge(cyc_unary_mem(SZ_W, ea));
  return v;
}
inline bool op_btst(uint32_t address, uint32_t bit, [[maybe_unused]] Ea ea = EA_ABSW) {  // btst #n,(addr): true when set
  tr_btst<1>(bit, glue_read8(address));
  tr_charge(CYC_SCC);
  return !tr_cond(CC_EQ);
}
inline void op_bset(uint32_t address, uint32_t bit, Ea ea = EA_ABSW) {  // bset #n,(addr)
  glue_write8(address, tr_bset<1>(bit, glue_read8(address)));
  tr_charge(cyc_bit_mem(ea));
}
inline void op_bclr(uint32_t address, uint32_t bit, Ea ea = EA_ABSW) {  // bclr #n,(addr)
  glue_write8(address, tr_bclr<1>(bit, glue_read8(address)));
  tr_charge(cyc_bit_mem(ea));
}
inline void op_cmpi_w(uint32_t value, uint32_t address, [[maybe_unused]] Ea ea = EA_ABSW) {  // cmpi.w #v,(addr)
  tr_cmp<2>(value, glue_read16(address));
  tr_charge(tr_cyc_cmpi(SZ_W));
}
inline void op_lea(int reg, uint32_t address, Ea ea = EA_ABSL) {  // lea / movea.l #imm
  tr_a(reg) = address;
  tr_charge(tr_cyc_lea(ea));
}
// bcc: evaluates and charges the branch.
inline bool op_branch(Cond cc) {
  bool taken = tr_cond(cc);
  tr_charge(CYC_BRANCH);
  return taken;
}

