// Binds the core to the 68000 interpreter when it is part of the build, and
// to refusing stand-ins otherwise.
#include <cstdio>

#include "interp_seam.h"

namespace {
[[maybe_unused]] int absent_step() { return 1; }
[[maybe_unused]] int absent_run(uint32_t, uint32_t*) { return 1; }
[[maybe_unused]] int absent_irq(uint32_t) { return 1; }
[[maybe_unused]] uint32_t absent_pc() { return 0; }
[[maybe_unused]] uint16_t absent_op() { return 0; }
[[maybe_unused]] uint32_t absent_count() { return 0; }
[[maybe_unused]] uint32_t absent_at(uint32_t) { return 0; }
}  // namespace

#if defined(VXM_HAVE_M68K)
InterpOps g_interp_ops = {interp_step,      interp_run_call,     interp_run_ram,
                          interp_run_irq,   interp_get_bad_pc,   interp_get_bad_opcode,
                          interp_target_count, interp_target_at};
#else
InterpOps g_interp_ops = {absent_step, absent_run, absent_run, absent_irq,
                          absent_pc,   absent_op,  absent_count, absent_at};
#endif
