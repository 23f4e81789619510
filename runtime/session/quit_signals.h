// SIGTERM, SIGINT (Ctrl+C), a closed terminal (SIGHUP) and the terminal's
// quit key (SIGQUIT) end the run as a quit: the launcher closes, the game ends
// with the battery save flushed and everything torn down, instead of the
// process being killed on the spot. Caught by the program itself from its
// start, for the launcher and the game alike: SDL, which finds them caught,
// leaves them alone.
#pragma once

// Called in the signal's handler: async-signal-safe work only.
using QuitSignalNoted = void (*)(int sig);

// Catches the four signals, unless the process was started with one ignored
// (nohup): that one stays ignored.
void quit_signals_install(QuitSignalNoted noted = nullptr);
// Puts back what was there before quit_signals_install.
void quit_signals_restore();
// The signal that asked the run to end, or 0. It stays set: every loop that
// waits for input sees it.
int quit_signal_received();

// A write to a pipe or socket whose reader has gone (output piped into a
// command that ended) fails with EPIPE instead of killing the process. A
// handler that does nothing, not SIG_IGN, so that the commands the program
// starts (the desktop file pickers) get the usual behaviour back. Left as
// it is when the process was started with the signal ignored. Stays for the
// whole process: the exit-time writes need it too.
void broken_pipes_ignore();

// A write past the file-size limit (ulimit -f) fails with EFBIG instead of
// killing the process mid-write: every writer then says which file it could
// not write, removes its temporary file and keeps the old one, and the run
// ends as it would after any other failed write. Handled the same way as
// broken pipes, for the same reasons.
void file_size_limit_ignore();
