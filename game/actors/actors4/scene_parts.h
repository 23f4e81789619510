// The scripted scenes' fixed part slots and the forms their state routines
// share: each part lives in a fixed slot, the parts cue one another by
// writing 1 into the other part's cue word, and a state change goes through
// the shared next-state step, which clears the part's own cue.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace scene {

// Meeting scene: figure A, figure B, the player carrier, the scene clock.
constexpr int MEET_A = 3;
constexpr int MEET_B = 4;
constexpr int MEET_C = 5;
constexpr int MEET_D = 6;
// Fly-in scene: the resting figure, the flyer, the stage ender.
constexpr int FLYIN_A = 3;
constexpr int FLYIN_B = 4;
constexpr int FLYIN_C = 5;

constexpr uint32_t cue_of(int part) { return slot_field(part, obj::cue); }

}  // namespace scene

// move.l #script,d0 / bsr.w actor_set_anim_script (10 bytes from pc).
#define SCENE_SET_ANIM(pc, script)                        \
  do {                                                    \
    op_move_l(Imm(script), Dn(0));                        \
    TR_BSR_W((pc) + 6, at::actor_set_anim_script);        \
  } while (0)

// tst.w 82(a1) / beq.s to the state's closing rts: a state that waits for
// its cue returns until another part has written it.
inline bool scene_cue_missing() {
  op_tst_w(Fld(1, obj::cue));
  return br(CC_EQ);
}

// subq.w #1,80(a1) / bpl.s to the closing rts: true while the countdown is
// still 0 or more.
inline bool scene_timer_running() {
  op_subq_w(1, Fld(1, obj::timer));
  return br(CC_PL);
}
