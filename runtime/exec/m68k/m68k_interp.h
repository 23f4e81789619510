// Fallback 68000 interpreter: runs what has no translated function (code the
// game copies into work RAM, dispatch misses, and the whole game when forced).
// Shares the register file and the cycle counters with translated code.
#pragma once
#include <cstdint>
#include <cstdio>

// Operation kinds of a decoded instruction. The numbering is fixed: the run
// loops and the evidence files refer to kinds by number.
enum InterpKind : int32_t {
  INTERP_INVALID = 0, INTERP_MOVE, INTERP_MOVEQ, INTERP_JSR, INTERP_BSR, INTERP_JMP,
  INTERP_BRA, INTERP_BCC, INTERP_DBCC, INTERP_RTS, INTERP_RTE, INTERP_NOP, INTERP_STOP,
  INTERP_TRAP, INTERP_MOVEA, INTERP_MOVEM, INTERP_LEA, INTERP_PEA, INTERP_TST, INTERP_CLR,
  INTERP_NEG, INTERP_NEGX, INTERP_NOT, INTERP_EXT, INTERP_SWAP, INTERP_ORI, INTERP_ANDI,
  INTERP_SUBI, INTERP_ADDI, INTERP_EORI, INTERP_CMPI, INTERP_ADD, INTERP_ADDA, INTERP_ADDQ,
  INTERP_SUB, INTERP_SUBA, INTERP_SUBQ, INTERP_AND, INTERP_OR, INTERP_EOR, INTERP_CMP,
  INTERP_CMPA, INTERP_LSL, INTERP_LSR, INTERP_ASL, INTERP_ASR, INTERP_ROL, INTERP_ROR,
  INTERP_ROXL, INTERP_ROXR, INTERP_SCC, INTERP_LINK, INTERP_UNLK, INTERP_MULS, INTERP_MULU,
  INTERP_DIVS, INTERP_DIVU, INTERP_ABCD, INTERP_SBCD, INTERP_BTST, INTERP_BCHG, INTERP_BCLR,
  INTERP_BSET, INTERP_MOVEP, INTERP_CHK, INTERP_NBCD, INTERP_TAS, INTERP_MOVE_USP,
  INTERP_MOVE_SR, INTERP_MOVE_CCR, INTERP_MOVEC, INTERP_EXG, INTERP_ADDX, INTERP_SUBX,
  INTERP_ORI_CCR, INTERP_ORI_SR, INTERP_ANDI_CCR, INTERP_ANDI_SR, INTERP_EORI_CCR,
  INTERP_EORI_SR, INTERP_CMPM, INTERP_RTR, INTERP_RESET, INTERP_TRAPV, INTERP_ILLEGAL,
  INTERP_KIND_COUNT
};
static_assert(INTERP_ILLEGAL == 84);

// Operand size codes.
enum : int32_t { INTERP_SIZE_NONE = -1, INTERP_SIZE_BYTE = 0, INTERP_SIZE_WORD = 1, INTERP_SIZE_LONG = 2 };

// Status of a run loop.
enum : int {
  INTERP_STATUS_OK = 0,
  INTERP_STATUS_REFUSED = 1,     // refused instruction or address-register destination
  INTERP_STATUS_STEP_LIMIT = 2,  // more than INTERP_STEP_LIMIT instructions
  INTERP_STATUS_OUT_OF_RANGE = 3 // PC left ROM and work RAM
};

constexpr uint64_t INTERP_STEP_LIMIT = 50000000;
constexpr uint32_t INTERP_TARGET_CAPACITY = 512;
constexpr uint32_t INTERP_COVERAGE_BYTES = 262144;  // one bit per word of $000000-$3FFFFF

// One decoded instruction; lives on the caller's stack for one step.
struct InterpInsn {
  uint32_t address;     // address of the opcode word
  int32_t kind;         // InterpKind
  int32_t size;         // operand size code
  uint16_t words[8];    // opcode word, then extension words in fetch order
  int32_t word_count;
  uint32_t length;      // bytes
  int32_t src_ea;       // mode*8+reg of the ea field; shift count register or -1
  int32_t dst_ea;       // MOVE/MOVEA destination field, 0 otherwise
  int32_t reg;          // register named outside the ea field, -1 when none
  int32_t data;         // immediate, quick value, MOVEQ byte, bit number, vector, shift count
  uint32_t target;      // branch target, or known JMP/JSR target
  uint8_t has_target;
  uint8_t from_status;  // MOVE SR/CCR: 1 = from the status register
  uint8_t mem_form;     // ABCD/SBCD/ADDX/SUBX: 1 = -(Ay),-(Ax)
  uint8_t mem_shift;    // shifts: 1 = one-bit shift of a memory word
};

// Where instruction words come from. With a callback only the callback is
// used; otherwise the buffer, whose bytes at or beyond `size` read as $FF.
struct InterpFetch {
  const uint8_t* buffer;
  uint32_t size;
  int (*fetch_byte)(uint32_t address, void* user);  // byte, or -1 when none
  void* user;
};

// Decoding, execution and cost of one instruction.
int interp_decode(const InterpFetch* context, uint32_t address, InterpInsn* record);
int interp_fetch_byte(const InterpFetch* context, uint32_t address);
// Executes on the machine's register file through the bus entry points:
// 0 carried out, 1 refused.
int interp_execute(const InterpInsn* record, uint32_t* next_pc);
int interp_cycles(const InterpInsn* record);
bool interp_kind_ends_block(int32_t kind);
bool interp_kind_is_call(int32_t kind);

// The interpreter's fetch rule: ROM image below $400000, work RAM from
// $FF0000, $FF everywhere else.
int interp_peek_byte(uint32_t address, void* user);

// Run loops over the machine (statuses above).
int interp_step();
int interp_run_call(uint32_t address, uint32_t* return_address);
int interp_run_irq(uint32_t handler_address);
int interp_run_ram(uint32_t address, uint32_t* return_address);
int interp_run_until(uint32_t start_address, uint32_t stop_address);

// A fiber restart abandons any run that was waiting at a yield on the game
// fiber; the execution core calls this then so that the next run may use the
// decoded-instruction cache again.
void interp_runs_abandoned();

// Refusal report: address and opcode word of the refused instruction, or the
// PC at which a limit or range test stopped a run.
extern uint32_t interp_bad_pc;
extern uint16_t interp_bad_opcode;
// Set when an instruction tried to write an address register through the
// general destination path; the run loops clear it at their start and before
// every instruction carried out by a per-kind handler (the others never set it).
extern bool interp_an_dest_written;
// Instructions executed by the current run.
extern uint64_t interp_step_count;

// Call and jump targets reached during one run (24-bit, distinct).
extern uint32_t interp_targets[INTERP_TARGET_CAPACITY];
extern uint32_t interp_targets_used;
void interp_target_add(uint32_t target);
void interp_targets_clear();
uint32_t interp_target_count();
uint32_t interp_target_at(uint32_t index);  // 0 beyond the count
uint32_t interp_get_bad_pc();
uint16_t interp_get_bad_opcode();

// Executed-PC coverage of ROM addresses.
void interp_coverage_mark(uint32_t address);
int m68k_interp_has_coverage();
long m68k_interp_write_coverage(FILE* file);
// Drops the bitmap; for tests that need a clean start.
void interp_coverage_discard();
