// A minimal fiber layer: the converted main thread and created fibers with
// their own guard-paged stacks, switched by a small assembly routine.
// Switching is only ever thread <-> created fiber.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t FIBER_TAG = 0x46494252;
constexpr uint32_t FIBER_SNAPSHOT_MAGIC = 0x46534E50;
constexpr uint32_t FIBER_SNAPSHOT_VERSION = 1;
constexpr size_t FIBER_CONTEXT_SIZE = 64;
constexpr size_t FIBER_SNAPSHOT_HEADER = 112;
constexpr size_t FIBER_RED_ZONE = 256;  // below the stack pointer, kept by snapshots

// Saved register context of a suspended fiber, 64 bytes.
struct FiberContext {
  uint64_t rbx, rbp, r12, r13, r14, r15, rsp, rip;
};
static_assert(sizeof(FiberContext) == FIBER_CONTEXT_SIZE);

enum class FiberState : uint32_t { Dead = 0, Normal = 1, Running = 2, Suspended = 3 };

struct Fiber;
using FiberEntry = void (*)(void* user);

// Both return null with errno set when the memory cannot be had.
Fiber* fiber_convert_thread();
Fiber* fiber_create(size_t stack_size, size_t min_stack_size, FiberEntry entry, void* user);
void fiber_switch(Fiber* target);
void fiber_destroy(Fiber* fiber);
void fiber_free_thread();
int fiber_reset(Fiber* fiber, FiberEntry entry, void* user);
Fiber* fiber_current();
int fiber_bounds(const Fiber* fiber, uintptr_t* low, uintptr_t* high);
FiberState fiber_state(const Fiber* fiber);
size_t fiber_snapshot_bound(const Fiber* fiber);
size_t fiber_snapshot_save(const Fiber* fiber, void* buffer, size_t capacity);
int fiber_snapshot_load(Fiber* fiber, const void* snapshot, size_t size);

// Where a created fiber's memory comes from: length bytes mapped readable
// and writable (released with munmap), or null with errno set. Tests put in
// one that fails, to show what becomes of a stack that cannot be had; null
// puts back the system's mapping. Returns the one it replaces.
using FiberMemoryMapper = void* (*)(size_t length);
FiberMemoryMapper fiber_set_memory_mapper(FiberMemoryMapper mapper);

// Prints "[fiber] FATAL: <message>" and aborts.
[[noreturn]] void fiber_fatal(const char* message);
