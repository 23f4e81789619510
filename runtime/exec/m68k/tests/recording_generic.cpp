// The per-kind handlers over the recording memory, for the kinds that have
// fast forms; instantiating only these keeps the build quick.
#include <gtest/gtest.h>

#include "recording_env.h"

int recording_generic(RecordingEnv& env, const InterpInsn& in, uint32_t* next) {
  switch (in.kind) {
#define KIND(k) \
  case k: return interp_execute_kind<k, RecordingEnv>(env, in, next);
    KIND(INTERP_MOVE) KIND(INTERP_MOVEA) KIND(INTERP_MOVEQ) KIND(INTERP_ADDQ) KIND(INTERP_SUBQ)
    KIND(INTERP_ADD) KIND(INTERP_SUB) KIND(INTERP_CMP) KIND(INTERP_AND) KIND(INTERP_OR)
    KIND(INTERP_TST) KIND(INTERP_CLR) KIND(INTERP_CMPI) KIND(INTERP_BTST) KIND(INTERP_LEA)
    KIND(INTERP_MOVEM) KIND(INTERP_BCC) KIND(INTERP_BRA) KIND(INTERP_BSR) KIND(INTERP_DBCC)
    KIND(INTERP_RTS) KIND(INTERP_JSR) KIND(INTERP_JMP) KIND(INTERP_LSL) KIND(INTERP_LSR)
    KIND(INTERP_ASL) KIND(INTERP_ASR)
#undef KIND
    default:
      ADD_FAILURE() << "no fast form expected for kind " << in.kind;
      return 1;
  }
}

