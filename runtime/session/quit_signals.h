// A closed terminal (SIGHUP) or the terminal's quit key (SIGQUIT) ends the run
// the way SIGTERM and SIGINT do: as a quit, with the battery save flushed and
// everything torn down, instead of killing the process on the spot.
#pragma once

// Catches both signals, unless the process was started with one ignored
// (nohup): that one stays ignored.
void quit_signals_install();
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
