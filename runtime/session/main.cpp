/*
 * Program entry point: passes the command line to session_main and returns its status as the
 * process exit code.
 */
#include "runtime/session/session_main.h"

int main(int argc, char** argv) { return session_main(argc, argv); }
