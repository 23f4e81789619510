// The spiral orbiter's dying code at $03CF20. It has no entry of its own:
// the frame of destruction runs it as the tail of the destroyed routine, and
// later frames reach it through the state table, where the dispatcher's miss
// path runs the same code from the cartridge. Tests install this function at
// $03CF20 in place of that run.
#pragma once

void actor_spiral_orbiter_dying_code();
