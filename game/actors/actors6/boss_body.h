// The boss's four local body steps. They have no entry of their own: a call
// by address goes through the dispatcher, whose miss path runs the same code
// from the cartridge in the interpreter; the handler's blocks that continue
// into them by a branch run these functions in place. Tests install them at
// their addresses in place of that interpreter run.
#pragma once

void actor_boss_body_step_twice_02847e();  // $02847E
void actor_boss_body_step_028488();        // $028488
void actor_boss_move_body_0284f8();        // $0284F8
void actor_boss_parts_update_028550();     // $028550
