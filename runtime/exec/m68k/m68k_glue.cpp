// The interpreter on the console: instruction words straight from the ROM
// image and work RAM, operands through the bus entry points, cycles charged
// like translated code.
#include "m68k_run.h"
#include "runtime/exec/exec_state.h"
#include "runtime/exec/glue.h"

namespace {

// Quick rejection for the per-instruction hook test: one bit per word address
// modulo 16K words, set for every hook address. A clear bit means "not a hook";
// a set bit asks the execution core.
constexpr uint32_t HOOK_FILTER_BITS = 16384;
uint64_t hook_filter[HOOK_FILTER_BITS / 64];
bool hook_filter_ready = false;

void hook_filter_setup() {
  if (hook_filter_ready) return;
  for (uint32_t address : HOOK_ADDRESSES) {
    const uint32_t bit = (address >> 1) & (HOOK_FILTER_BITS - 1);
    hook_filter[bit >> 6] |= uint64_t{1} << (bit & 63);
  }
  hook_filter_ready = true;
}

inline bool hook_filter_maybe(uint32_t address) {
  const uint32_t bit = (address >> 1) & (HOOK_FILTER_BITS - 1);
  return (hook_filter[bit >> 6] >> (bit & 63)) & 1;
}

struct GlueEnv {
  CpuBlock& cpu() { return g_machine.cpu; }
  uint32_t read8(uint32_t a) { return glue_read8(a); }
  uint32_t read16(uint32_t a) { return glue_read16(a); }
  uint32_t read32(uint32_t a) { return glue_read32(a); }
  void write8(uint32_t a, uint32_t v) { glue_write8(a, v); }
  void write16(uint32_t a, uint32_t v) { glue_write16(a, v); }
  void write32(uint32_t a, uint32_t v) { glue_write32(a, v); }
  uint16_t fetch16(uint32_t a) {
    // Same rule as interp_peek_byte, a word at a time where both bytes are
    // in one region.
    if (a < ROM_IMAGE_SIZE - 1)
      return static_cast<uint16_t>((g_machine.rom_image[a] << 8) | g_machine.rom_image[a + 1]);
    if (a >= 0xFF0000 && a < 0xFFFFFF) {
      const uint8_t* p = &g_machine.m68k_ram[a & 0xFFFF];
      return static_cast<uint16_t>((p[0] << 8) | p[1]);
    }
    return static_cast<uint16_t>((interp_peek_byte(a, nullptr) << 8) |
                                 interp_peek_byte((a + 1) & 0xFFFFFF, nullptr));
  }
  // The sixteen bytes at a 24-bit address where they lie in one region.
  const uint8_t* code_bytes(uint32_t a) {
    if (a <= ROM_IMAGE_SIZE - 16) return &g_machine.rom_image[a];
    if (a >= 0xFF0000 && a <= 0xFFFFF0) return &g_machine.m68k_ram[a & 0xFFFF];
    return nullptr;
  }
  void charge(uint32_t n) {
    g_machine.slice_cycles += n;
    g_machine.insn_count += 1;
    g_machine.frame_cycles += n;
    if (g_machine.frame_cycles >= g_exec.vblank_cycle) glue_cycle_check();
  }
  // Hook addresses are fixed, so the run loops keep the prefilter's answer
  // with each decoded instruction and ask only where it says "maybe".
  bool hook_candidate(uint32_t pc) { return hook_filter_maybe(pc); }
  bool hooks_every_step() const { return false; }
  bool address_hook(uint32_t pc) {
    return hook_filter_maybe(pc) && is_hook_address(pc) && glue_address_hook(pc) != 0;
  }
  void set_unwind_one() { exec_unwind() = 1; }
  uint64_t step_limit() const { return INTERP_STEP_LIMIT; }
};

InterpFetch fetch_context;
bool fetch_context_ready = false;

void fetch_context_setup() {
  hook_filter_setup();
  if (fetch_context_ready) return;
  fetch_context = InterpFetch{g_machine.rom_image, 0x1000000, interp_peek_byte, nullptr};
  fetch_context_ready = true;
}

}  // namespace

int interp_peek_byte(uint32_t address, void*) {
  address &= 0xFFFFFF;
  if (address < ROM_IMAGE_SIZE) return g_machine.rom_image[address];
  if (address >= 0xFF0000) return g_machine.m68k_ram[address & 0xFFFF];
  return 0xFF;
}

void interp_runs_abandoned() { interp_active_runs = 0; }

int interp_execute(const InterpInsn* record, uint32_t* next_pc) {
  GlueEnv env;
  return interp_execute_on(env, *record, next_pc);
}

int interp_step() {
  fetch_context_setup();
  GlueEnv env;
  return interp_step_on(env);
}

int interp_run_call(uint32_t address, uint32_t* return_address) {
  fetch_context_setup();
  GlueEnv env;
  return interp_run_call_on(env, address, return_address);
}

int interp_run_irq(uint32_t handler_address) {
  fetch_context_setup();
  GlueEnv env;
  return interp_run_irq_on(env, handler_address);
}

int interp_run_ram(uint32_t address, uint32_t* return_address) {
  fetch_context_setup();
  GlueEnv env;
  return interp_run_ram_on(env, address, return_address);
}

int interp_run_until(uint32_t start_address, uint32_t stop_address) {
  fetch_context_setup();
  GlueEnv env;
  return interp_run_until_on(env, start_address, stop_address);
}
