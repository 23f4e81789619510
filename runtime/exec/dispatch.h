// Dispatch by 68000 address: the table of translated routines, dispatch frames
// and the trampoline that runs a 68000 address (table, RAM code, misses).
#pragma once
#include <cstddef>
#include <cstdint>

// A translated routine: takes and returns its values in g_machine.cpu.
using NativeFn = void (*)();

struct DispatchEntry {
  uint64_t address;  // 68000 entry address; lookups compare the low 32 bits
  NativeFn fn;
};
static_assert(sizeof(DispatchEntry) == 16);

// Lives on the native stack of the operation that opened it.
struct DispatchFrame {
  uint32_t pending;
  uint32_t target;  // 24 bits
  DispatchFrame* prev;
};

// The table in force: sorted by strictly increasing address. The program
// installs the generated table at start-up; tests install their own. Every
// install invalidates the call-site caches of translated code.
void dispatch_set_table(const DispatchEntry* entries, size_t count);
size_t dispatch_table_count();
uint32_t dispatch_table_address(size_t index);  // 0 outside the table
// Index of the first entry whose address is not below the given one.
size_t dispatch_lower_bound(uint32_t address);
// The native function registered exactly at the address, or null.
NativeFn dispatch_lookup(uint32_t address);
// Bumped by every dispatch_set_table; call sites cache against it.
extern uint32_t g_dispatch_generation;

void dispatch_call(NativeFn fn);
void dispatch_address(uint32_t address);
void dispatch_tail_call(uint32_t address);
void glue_hybrid_jmp(uint32_t address);
void dispatch_enter_reset();
void dispatch_enter_vblank();
void dispatch_enter_hblank();

uint32_t resolve_ram_jump_stub(uint32_t target);

int is_hook_address(uint32_t address);
int glue_address_hook(uint32_t address);
extern const uint32_t HOOK_ADDRESSES[48];

DispatchFrame* get_dispatch_chain();
void set_dispatch_chain(DispatchFrame* frame);
void walk_dispatch_chain(void (*callback)(uint32_t pending, uint32_t target, void* user), void* user);

// A translated ILLEGAL, line-A or line-F opcode: reports and aborts.
[[noreturn]] void glue_illegal_instruction(uint32_t pc, uint16_t opcode);
// A watch on illegal instructions for test fixtures: runs before the report
// and the abort, and may leave by throwing so that one test fails instead of
// the whole run. Null (the default) removes it.
using IllegalInstructionHook = void (*)(uint32_t pc, uint16_t opcode);
void glue_set_illegal_hook(IllegalInstructionHook hook);
[[noreturn]] void glue_illegal_vector(uint32_t vector);

// The dispatch-miss handling: the floor, then classification and evidence.
void dispatch_miss(uint32_t address);
