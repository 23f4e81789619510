// Z80 sound processor core.
//
// The whole processor state is one fixed 88-byte record that sits at the end
// of the ChipBlock and travels raw in native saves and snapshots, so its
// layout (including the packed flag order of `f`) is a file format.
// Memory and port accesses go through four callbacks the owner installs;
// z80_run can also take a flat page that serves plain RAM without them.
#pragma once
#include <cstddef>
#include <cstdint>

struct Z80State;

// Memory access for a 16-bit address; `user` is Z80State::user.
using Z80ReadFn = uint8_t (*)(void* user, uint16_t address);
using Z80WriteFn = void (*)(void* user, uint16_t address, uint8_t value);
// Port access: the 8-bit port (n of IN A,(n), or register C); the callee
// takes the high address byte from the state's B register when it needs it.
using Z80PortInFn = uint8_t (*)(Z80State* z80, uint8_t port);
using Z80PortOutFn = void (*)(Z80State* z80, uint8_t port, uint8_t value);

// Bits of Z80State::irq_flags. Bits 5-7 carry nothing and are preserved.
enum : uint8_t {
  Z80_IFF1 = 0x01,
  Z80_IFF2 = 0x02,
  Z80_HALTED = 0x04,
  Z80_IRQ_PENDING = 0x08,
  Z80_NMI_PENDING = 0x10,
  Z80_IRQ_STATE_MASK = 0x1F,
};

// Flag bits of the ordinary Z80 flag byte (as in AF, PUSH AF and `f_`).
enum : uint8_t {
  Z80_FLAG_C = 0x01,
  Z80_FLAG_N = 0x02,
  Z80_FLAG_PV = 0x04,
  Z80_FLAG_X = 0x08,  // undocumented bit 3
  Z80_FLAG_H = 0x10,
  Z80_FLAG_Y = 0x20,  // undocumented bit 5
  Z80_FLAG_Z = 0x40,
  Z80_FLAG_S = 0x80,
};

struct Z80State {
  Z80ReadFn read_byte;
  Z80WriteFn write_byte;
  Z80PortInFn port_in;
  Z80PortOutFn port_out;
  void* user;
  uint64_t cycles;  // T-states since the frame driver last cleared it
  uint16_t pc;
  uint16_t sp;
  uint16_t ix;
  uint16_t iy;
  uint16_t wz;  // MEMPTR
  // Main and alternate registers; BC, DE and HL are stored high byte first.
  uint8_t a, b, c, d, e, h, l;
  uint8_t a_, b_, c_, d_, e_, h_, l_;
  uint8_t f_;  // alternate flags, ordinary order (S bit 7 ... C bit 0)
  uint8_t i;
  uint8_t r;
  uint8_t f;  // live flags, packed (bit-reversed) order: S bit 0 ... C bit 7
  uint8_t iff_delay;       // instructions to wait before EI takes effect
  uint8_t interrupt_mode;  // 0, 1 or 2
  uint8_t int_data;        // data bus byte during an interrupt acknowledge
  uint8_t irq_flags;       // Z80_IFF1 ... Z80_NMI_PENDING
  uint32_t z80_cycle_carry;  // owned by the frame driver: overrun past the last line
  uint32_t z80_line_clock;   // owned by the frame driver: +3,420 per line
};

static_assert(sizeof(void*) == 8, "the Z80 record stores host links in 8-byte slots");
static_assert(sizeof(Z80State) == 88);
static_assert(offsetof(Z80State, read_byte) == 0);
static_assert(offsetof(Z80State, write_byte) == 8);
static_assert(offsetof(Z80State, port_in) == 16);
static_assert(offsetof(Z80State, port_out) == 24);
static_assert(offsetof(Z80State, user) == 32);
static_assert(offsetof(Z80State, cycles) == 40);
static_assert(offsetof(Z80State, pc) == 48);
static_assert(offsetof(Z80State, sp) == 50);
static_assert(offsetof(Z80State, ix) == 52);
static_assert(offsetof(Z80State, iy) == 54);
static_assert(offsetof(Z80State, wz) == 56);
static_assert(offsetof(Z80State, a) == 58);
static_assert(offsetof(Z80State, l) == 64);
static_assert(offsetof(Z80State, a_) == 65);
static_assert(offsetof(Z80State, l_) == 71);
static_assert(offsetof(Z80State, f_) == 72);
static_assert(offsetof(Z80State, i) == 73);
static_assert(offsetof(Z80State, r) == 74);
static_assert(offsetof(Z80State, f) == 75);
static_assert(offsetof(Z80State, iff_delay) == 76);
static_assert(offsetof(Z80State, interrupt_mode) == 77);
static_assert(offsetof(Z80State, int_data) == 78);
static_assert(offsetof(Z80State, irq_flags) == 79);
static_assert(offsetof(Z80State, z80_cycle_carry) == 80);
static_assert(offsetof(Z80State, z80_line_clock) == 84);

constexpr uint32_t Z80_STATE_SIZE = sizeof(Z80State);

// Plain memory the core may touch directly, skipping the memory callbacks:
// every read, write and opcode fetch at an address below `limit` is
// page[address & mask]. Only for memory whose accesses have no side
// effects; the ports and everything at or above `limit` still go through
// the callbacks. Lent for one z80_run call, never part of the record.
struct Z80FastMem {
  uint8_t* page;
  uint32_t limit;  // 0: no fast path
  uint16_t mask;
};

// Power-on state: callbacks and user null, SP $FFFF, A $FF, all flags set,
// everything else zero, the frame driver's carry and line clock included
// (bits 5-7 of irq_flags are kept).
void z80_init(Z80State* z80);

// The reset line: PC 0, iff_delay 0, interrupt mode 0, int_data $FF and
// irq_flags bits 0-4 cleared; every other register keeps its value.
void z80_reset(Z80State* z80);

// Execute one instruction, then service interrupts; adds the T-states of
// everything done to `cycles`.
void z80_step(Z80State* z80);

// Execute instructions, each exactly as z80_step would, while `cycles` is
// below `until`; returns how many ran. `fast` (may be null) serves plain RAM
// directly. Before each instruction its starting `cycles` value is stored
// in *step_start when given, so callbacks can place their accesses in time.
uint64_t z80_run(Z80State* z80, const Z80FastMem* fast, uint64_t until, uint64_t* step_start);

// Raise the IRQ latch with the acknowledge data byte / raise NMI.
void z80_pulse_irq(Z80State* z80, uint8_t data);
void z80_pulse_nmi(Z80State* z80);

// Print the registers and the four bytes at PC on stdout.
void z80_dump_registers(Z80State* z80);

// Flag byte conversion between the ordinary order and the packed order of
// Z80State::f (one reverses the bits of the other, both ways).
uint8_t z80_flags_swap(uint8_t flags);

// AF as the program sees it (flags in the ordinary order), and its setter.
uint16_t z80_get_af(const Z80State* z80);
void z80_set_af(Z80State* z80, uint16_t af);
