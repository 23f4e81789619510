// The session program with the game's translated table installed first: the
// same start-up as the real program once it installs the table itself.
#include "runtime/exec/game_dispatch.h"
#include "runtime/session/session_main.h"

int main(int argc, char** argv) {
  game_dispatch_install();
  return session_main(argc, argv);
}
