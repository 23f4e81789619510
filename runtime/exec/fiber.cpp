// Fiber layer: the converted thread and created fibers on guard-paged stacks.
#include "fiber.h"

#include <asm/prctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(VXM_SANITIZE)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define VXM_HAVE_VALGRIND 1
#endif

extern "C" {
// A fresh context starts at vxm_fiber_start, and a suspended fiber resumes at vxm_fiber_start or
// vxm_fiber_resume; fiber_snapshot_load accepts no other saved rip.
void vxm_fiber_switch(FiberContext* save, const FiberContext* load);
void vxm_fiber_start();
void vxm_fiber_resume();
}

// One object per converted thread or created fiber, allocated with calloc. tag holds FIBER_TAG
// while the object is live and is zeroed just before it is freed, so tagged() rejects a zeroed
// object.
struct Fiber {
  uint32_t tag;
  uint32_t is_thread;
  FiberState state;
  FiberContext* ctx;          // in the control area; the thread's is own_ctx
  FiberContext own_ctx;
  FiberEntry entry;
  void* user;
  // base and total describe the whole mapping for munmap, laid out from base as control area,
  // guard region, then stack.
  uint8_t* base;
  size_t total;
  size_t control;
  size_t page;
  size_t guard;
  // stack_low to stack_high is the usable stack above the guard. The canary sits in the lowest
  // eight bytes. For the converted thread both stay zero.
  uintptr_t stack_low;
  uintptr_t stack_high;
  // The fiber that resumed this one, so a yield returns there. Cleared on yield, reset and
  // snapshot load.
  Fiber* prev;
  void* asan_fake_stack;      // sanitizer bookkeeping for the switches
  const void* asan_bottom;    // the thread's stack, learnt on first entry
  size_t asan_size;
  unsigned valgrind_id;
};

namespace {

// Rounded up to a whole page, and the FiberContext lives at its start.
constexpr size_t CONTROL_BYTES = 288;
// The guard is the larger of this and one page.
constexpr size_t MIN_GUARD = 64 * 1024;
constexpr size_t MIN_STACK = 32 * 1024;
constexpr uint64_t STACK_CANARY = 0x5658464942455253ull;
constexpr unsigned long SHSTK_STATUS = 0x5005;  // ARCH_SHSTK_STATUS
constexpr unsigned long SHSTK_ENABLED = 1;

// The fiber now running. Null until fiber_convert_thread and after fiber_free_thread.
Fiber* g_current = nullptr;
Fiber* g_thread = nullptr;
// Null means map_memory uses anonymous mmap.
FiberMemoryMapper g_mapper = nullptr;

void* map_memory(size_t length) {
  if (g_mapper) return g_mapper(length);
  void* mem = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mem == MAP_FAILED ? nullptr : mem;
}

// Example: round_up(288, 4096) is 4096; round_up(8192, 4096) stays 8192.
size_t round_up(size_t v, size_t to) { return (v + to - 1) / to * to; }

size_t page_size() {
  long p = sysconf(_SC_PAGESIZE);
  // Falls back to 4096 when sysconf reports no page size.
  return p > 0 ? static_cast<size_t>(p) : 4096;
}

bool tagged(const Fiber* f) { return f && f->tag == FIBER_TAG; }

[[noreturn]] void coroutine_refusal(const char* what, const char* description) {
  std::fprintf(stderr, "[fiber] coroutine: %s\n", what);
  fiber_fatal(description);
}

void report_not_releasable() {
  std::fprintf(stderr, "[fiber] coroutine: %s\n", "attempt to uninitialize a coroutine that is not dead or suspended");
}

[[noreturn]] void fatal_on_current(const char* operation) {
  char msg[96];
  std::snprintf(msg, sizeof msg, "%s on the currently running fiber", operation);
  fiber_fatal(msg);
}

// Deep stack use overwrites these lowest bytes just before it reaches the guard region, which the
// yield check in fiber_switch detects.
void write_canary(Fiber* f) { std::memcpy(reinterpret_cast<void*>(f->stack_low), &STACK_CANARY, 8); }
bool canary_intact(const Fiber* f) {
  uint64_t v;
  std::memcpy(&v, reinterpret_cast<const void*>(f->stack_low), 8);
  return v == STACK_CANARY;
}

void entry_trampoline(Fiber* f);

// Builds a fresh context so that the first switch lands in vxm_fiber_start with the fiber in r12
// and entry_trampoline in r13. rsp is 16-byte aligned and below stack_high; with a page-aligned
// stack_high it is stack_high - 16.
void init_context(Fiber* f, FiberEntry entry, void* user) {
  f->entry = entry;
  f->user = user;
  std::memset(f->ctx, 0, sizeof(FiberContext));
  f->ctx->rsp = (f->stack_high - 16) & ~uint64_t{15};
  f->ctx->rip = reinterpret_cast<uint64_t>(&vxm_fiber_start);
  f->ctx->r12 = reinterpret_cast<uint64_t>(f);
  f->ctx->r13 = reinterpret_cast<uint64_t>(&entry_trampoline);
  // Suspended is the only state fiber_switch accepts for a resume.
  f->state = FiberState::Suspended;
  f->prev = nullptr;
  f->asan_fake_stack = nullptr;
#if defined(VXM_SANITIZE)
  // Frames abandoned on this stack left their red zones poisoned.
  __asan_unpoison_memory_region(reinterpret_cast<void*>(f->stack_low), f->stack_high - f->stack_low);
#endif
  write_canary(f);
}

// Called on the fiber side right after every switch into it.
void after_resume_on_fiber(Fiber* self) {
#if defined(VXM_SANITIZE)
  // Completes the sanitizer switch and stores the thread's stack bottom and size into g_thread;
  // the yield path hands them back to the sanitizer.
  Fiber* t = g_thread;
  __sanitizer_finish_switch_fiber(self->asan_fake_stack, &t->asan_bottom, &t->asan_size);
#else
  (void)self;
#endif
}

// Runs first on the new stack. entry must never return; if it does, the process aborts.
void entry_trampoline(Fiber* f) {
  after_resume_on_fiber(f);
  f->entry(f->user);
  fiber_fatal("fiber entry returned (it is contracted to loop forever)");
}

// Stack bytes may include sanitizer red zones of live frames: copy them
// without instrumented loads and stores.
#if defined(VXM_SANITIZE)
__attribute__((no_sanitize("address")))
#endif
void raw_copy(void* dst, const void* src, size_t n) {
  // The volatile accesses keep this a byte-by-byte copy rather than a call to a library copy
  // routine.
  auto* d = static_cast<volatile uint8_t*>(dst);
  const auto* s = static_cast<const volatile uint8_t*>(src);
  for (size_t i = 0; i < n; ++i) d[i] = s[i];
}

// 8 bytes of magic and version, five 8-byte fields and the 64-byte context make the 112 bytes the
// static_assert checks.
struct SnapshotHeader {
  uint32_t magic;
  uint32_t version;
  uint64_t stack_low;
  uint64_t stack_high;
  uint64_t start;
  uint64_t length;
  uint64_t context_size;
  FiberContext context;
};
static_assert(sizeof(SnapshotHeader) == FIBER_SNAPSHOT_HEADER);

// Only a suspended created fiber whose saved rsp lies within its stack has a span. It starts
// FIBER_RED_ZONE bytes below rsp, clamped to stack_low: rsp = stack_low + 100 gives stack_low,
// while rsp = stack_low + 4096 gives rsp - 256.
bool snapshot_span(const Fiber* f, uintptr_t* start) {
  if (!tagged(f) || f->is_thread || f->state != FiberState::Suspended) return false;
  uintptr_t sp = f->ctx->rsp;
  if (sp < f->stack_low || sp > f->stack_high) return false;
  *start = sp - f->stack_low < FIBER_RED_ZONE ? f->stack_low : sp - FIBER_RED_ZONE;
  return true;
}

// A suspended fiber resumes only at one of two places in the switch code.
bool fiber_resume_address_valid(uint64_t rip) {
  return rip == reinterpret_cast<uint64_t>(&vxm_fiber_start) || rip == reinterpret_cast<uint64_t>(&vxm_fiber_resume);
}

}  // namespace

// stderr is flushed before abort so the message is not lost.
void fiber_fatal(const char* message) {
  std::fprintf(stderr, "[fiber] FATAL: %s\n", message);
  std::fflush(stderr);
  std::abort();
}

Fiber* fiber_convert_thread() {
  unsigned long features = 0;
  // The shadow-stack query runs on every call, even when the thread is already converted. If the
  // query fails, for example on a kernel without it, the check passes.
  if (syscall(SYS_arch_prctl, SHSTK_STATUS, &features) == 0 && (features & SHSTK_ENABLED)) {
    fiber_fatal(
        "user shadow stacks (CET SHSTK) are enabled for this process; the game fiber's context switch is "
        "incompatible with them. Build the runner with -fcf-protection=none or disable glibc.cpu.x86_shstk.");
  }
  // Repeat calls return the same thread fiber.
  if (g_thread) return g_thread;
  // calloc leaves base, stack bounds and context zeroed. The thread's context is own_ctx inside
  // the object.
  auto* f = static_cast<Fiber*>(std::calloc(1, sizeof(Fiber)));
  if (!f) return nullptr;
  f->tag = FIBER_TAG;
  f->is_thread = 1;
  f->state = FiberState::Running;
  f->ctx = &f->own_ctx;
  g_thread = f;
  g_current = f;
  return f;
}

// The stack is the largest of stack_size, min_stack_size and MIN_STACK, rounded to a page. With
// 4096-byte pages and 32 MiB requested: control 4096 + guard 65536 + stack 33554432 = 33624064
// bytes mapped.
Fiber* fiber_create(size_t stack_size, size_t min_stack_size, FiberEntry entry, void* user) {
  if (!entry) {
    errno = EINVAL;
    return nullptr;
  }
  auto* f = static_cast<Fiber*>(std::calloc(1, sizeof(Fiber)));
  if (!f) return nullptr;
  size_t page = page_size();
  size_t control = round_up(CONTROL_BYTES, page);
  size_t guard = round_up(page > MIN_GUARD ? page : MIN_GUARD, page);
  size_t stack = stack_size;
  if (stack < min_stack_size) stack = min_stack_size;
  if (stack < MIN_STACK) stack = MIN_STACK;
  stack = round_up(stack, page);
  size_t total = control + guard + stack;
  void* mem = map_memory(total);
  if (!mem) {
    const int why = errno;  // the caller says why; the clean-up must not change it
    std::free(f);
    errno = why;
    return nullptr;
  }
  auto* base = static_cast<uint8_t*>(mem);
  // The guard lies below the stack, which grows down from base + total. An overflow past stack_low
  // faults there instead of reaching the control area that holds the context.
  if (mprotect(base + control, guard, PROT_NONE) != 0) {
    const int why = errno;
    munmap(mem, total);
    std::free(f);
    errno = why;
    return nullptr;
  }
  f->tag = FIBER_TAG;
  f->is_thread = 0;
  f->base = base;
  f->total = total;
  f->control = control;
  f->page = page;
  f->guard = guard;
  f->stack_low = reinterpret_cast<uintptr_t>(base + control + guard);
  f->stack_high = reinterpret_cast<uintptr_t>(base + total);
  // The context lives in the control area at the start of the mapping.
  f->ctx = reinterpret_cast<FiberContext*>(base);
  init_context(f, entry, user);
#ifdef VXM_HAVE_VALGRIND
  f->valgrind_id = VALGRIND_STACK_REGISTER(f->stack_low, f->stack_high);
#endif
  return f;
}

// Only two directions exist. A resume goes from thread to a suspended fiber, marks the thread
// Normal and returns once the fiber yields. A yield goes from the running fiber back to its
// resumer.
void fiber_switch(Fiber* target) {
  Fiber* cur = g_current;
  // A null target or the current fiber is a no-op.
  if (!target || target == cur) return;
  if (!cur || !tagged(target)) fiber_fatal("fiber_switch with an unconverted thread or invalid target");
  if (cur->is_thread && !target->is_thread) {
    if (!target->ctx) coroutine_refusal("attempt to resume an invalid coroutine", "Invalid coroutine");
    // A target that is Running, Normal or Dead aborts through coroutine_refusal.
    if (target->state != FiberState::Suspended) {
      coroutine_refusal("attempt to resume a coroutine that is not suspended", "Coroutine not suspended");
    }
    target->state = FiberState::Running;
    target->prev = cur;
    cur->state = FiberState::Normal;
    g_current = target;
#if defined(VXM_SANITIZE)
    __sanitizer_start_switch_fiber(&cur->asan_fake_stack, reinterpret_cast<void*>(target->stack_low),
                                   target->stack_high - target->stack_low);
#endif
    // Control comes back here only when the fiber yields to the thread.
    vxm_fiber_switch(cur->ctx, target->ctx);
#if defined(VXM_SANITIZE)
    __sanitizer_finish_switch_fiber(cur->asan_fake_stack, nullptr, nullptr);
#endif
    g_current = cur;
    cur->state = FiberState::Running;
    return;
  }
  if (!cur->is_thread && target->is_thread) {
    if (!cur->ctx) coroutine_refusal("attempt to yield an invalid coroutine", "Invalid coroutine");
    // The probe's address stands for the current stack position. Outside the fiber's own range, or
    // with the canary overwritten, the yield aborts.
    volatile char probe = 0;
    auto here = reinterpret_cast<uintptr_t>(&probe);
    if (here < cur->stack_low || here >= cur->stack_high || !canary_intact(cur)) {
      coroutine_refusal("coroutine stack overflow, try increasing the stack size", "Stack overflow");
    }
    if (cur->state != FiberState::Running) {
      coroutine_refusal("attempt to yield a coroutine that is not running", "Coroutine not running");
    }
    cur->state = FiberState::Suspended;
    // Returns to the fiber's resumer when one is recorded, otherwise to the given thread target.
    Fiber* back = cur->prev ? cur->prev : target;
    back->state = FiberState::Running;
    cur->prev = nullptr;
    g_current = back;
#if defined(VXM_SANITIZE)
    __sanitizer_start_switch_fiber(&cur->asan_fake_stack, back->asan_bottom, back->asan_size);
#endif
    vxm_fiber_switch(cur->ctx, back->ctx);
    // Execution continues here when the thread next resumes this fiber.
    after_resume_on_fiber(cur);
    return;
  }
  // Thread to thread or fiber to fiber lands here and aborts.
  fiber_fatal("unsupported switch (only thread <-> created fiber)");
}

// Ignores null, untagged, thread and context-less objects and aborts on the current fiber. A
// Running or Normal fiber is reported but still unmapped and freed.
void fiber_destroy(Fiber* fiber) {
  if (!tagged(fiber) || fiber->is_thread || !fiber->ctx) return;
  if (fiber == g_current) fatal_on_current("fiber_destroy");
  if (fiber->state == FiberState::Running || fiber->state == FiberState::Normal) report_not_releasable();
#ifdef VXM_HAVE_VALGRIND
  VALGRIND_STACK_DEREGISTER(fiber->valgrind_id);
#endif
#if defined(VXM_SANITIZE)
  __asan_unpoison_memory_region(reinterpret_cast<void*>(fiber->stack_low), fiber->stack_high - fiber->stack_low);
#endif
  munmap(fiber->base, fiber->total);
  fiber->tag = 0;
  std::free(fiber);
}

// Frees the thread fiber only while it is the running one; otherwise does nothing.
void fiber_free_thread() {
  if (g_thread && g_thread == g_current) {
    g_thread->tag = 0;
    std::free(g_thread);
    g_thread = nullptr;
    g_current = nullptr;
  }
}

// Returns -1 for an invalid fiber, a missing entry, or a Running or Normal fiber, and 0 once the
// context is rebuilt. Whatever was on the old stack is abandoned, and the next resume starts entry
// from the top.
int fiber_reset(Fiber* fiber, FiberEntry entry, void* user) {
  if (fiber && fiber == g_current) fatal_on_current("fiber_reset");
  if (!tagged(fiber) || fiber->is_thread || !fiber->ctx || !entry) return -1;
  if (fiber->state == FiberState::Running || fiber->state == FiberState::Normal) {
    report_not_releasable();
    return -1;
  }
  init_context(fiber, entry, user);
  return 0;
}

Fiber* fiber_current() { return g_current; }

// For the converted thread both bounds come back as zero.
int fiber_bounds(const Fiber* fiber, uintptr_t* low, uintptr_t* high) {
  if (!tagged(fiber)) return -1;
  if (low) *low = fiber->stack_low;
  if (high) *high = fiber->stack_high;
  return 0;
}

FiberMemoryMapper fiber_set_memory_mapper(FiberMemoryMapper mapper) {
  FiberMemoryMapper before = g_mapper;
  g_mapper = mapper;
  return before;
}

// Null and untagged objects report Dead.
FiberState fiber_state(const Fiber* fiber) { return tagged(fiber) ? fiber->state : FiberState::Dead; }

// Bytes a save needs: the span plus the header. Example: rsp = stack_high - 1000 gives start =
// stack_high - 1256, so 1256 + 112 = 1368. Returns 0 when the fiber has no span.
size_t fiber_snapshot_bound(const Fiber* fiber) {
  if (fiber && fiber == g_current) fatal_on_current("fiber_snapshot_bound");
  uintptr_t start;
  if (!snapshot_span(fiber, &start)) return 0;
  return fiber->stack_high - start + FIBER_SNAPSHOT_HEADER;
}

// Writes the header, including a copy of the saved context, then the stack bytes from start to
// stack_high. Returns the total written, or 0 when the buffer is null, the fiber has no span, or
// capacity is short.
size_t fiber_snapshot_save(const Fiber* fiber, void* buffer, size_t capacity) {
  if (fiber && fiber == g_current) fatal_on_current("fiber_snapshot_save");
  uintptr_t start;
  if (!buffer || !snapshot_span(fiber, &start)) return 0;
  size_t length = fiber->stack_high - start;
  if (capacity < length + FIBER_SNAPSHOT_HEADER) return 0;
  SnapshotHeader h{};
  h.magic = FIBER_SNAPSHOT_MAGIC;
  h.version = FIBER_SNAPSHOT_VERSION;
  h.stack_low = fiber->stack_low;
  h.stack_high = fiber->stack_high;
  h.start = start;
  h.length = length;
  h.context_size = FIBER_CONTEXT_SIZE;
  h.context = *fiber->ctx;
  std::memcpy(buffer, &h, sizeof h);
  raw_copy(static_cast<uint8_t*>(buffer) + FIBER_SNAPSHOT_HEADER, reinterpret_cast<const void*>(start), length);
  return length + FIBER_SNAPSHOT_HEADER;
}

// Return codes: -1 for a wrong or non-suspended fiber, -2 for a malformed header, size mismatch or
// bad rip, -3 for a snapshot of a different stack range, and -4 for a span or rsp outside the
// stack. A snapshot therefore loads only into a fiber at the same addresses.
int fiber_snapshot_load(Fiber* fiber, const void* snapshot, size_t size) {
  if (fiber && fiber == g_current) fatal_on_current("fiber_snapshot_load");
  if (!tagged(fiber) || fiber->is_thread || !fiber->ctx || !snapshot) return -1;
  if (fiber->state != FiberState::Suspended) return -1;
  if (size < FIBER_SNAPSHOT_HEADER) return -2;
  SnapshotHeader h;
  std::memcpy(&h, snapshot, sizeof h);
  // size must be exactly the recorded length plus the header, with no trailing bytes.
  if (h.magic != FIBER_SNAPSHOT_MAGIC || h.version != FIBER_SNAPSHOT_VERSION ||
      h.context_size != FIBER_CONTEXT_SIZE || size != h.length + FIBER_SNAPSHOT_HEADER) {
    return -2;
  }
  if (h.stack_low != fiber->stack_low || h.stack_high != fiber->stack_high) return -3;
  // The span must end at stack_high, and the saved rsp must lie inside it.
  if (h.start < fiber->stack_low || h.start > fiber->stack_high || h.start + h.length != fiber->stack_high ||
      h.context.rsp < h.start || h.context.rsp > fiber->stack_high) {
    return -4;
  }
  // A suspended fiber only ever resumes inside the switch code; anything
  // else did not come from this layer.
  if (!fiber_resume_address_valid(h.context.rip)) return -2;
#if defined(VXM_SANITIZE)
  // The whole stack is unpoisoned before the raw copy writes into it.
  __asan_unpoison_memory_region(reinterpret_cast<void*>(fiber->stack_low), fiber->stack_high - fiber->stack_low);
#endif
  // The stack bytes go in first and the saved context after, so the next resume continues at the
  // snapshot's rip and rsp.
  raw_copy(reinterpret_cast<void*>(h.start), static_cast<const uint8_t*>(snapshot) + FIBER_SNAPSHOT_HEADER,
           h.length);
  *fiber->ctx = h.context;
  fiber->state = FiberState::Suspended;
  fiber->prev = nullptr;
  return 0;
}
