// A lost connection to the display (the X server gone, a remote display's
// link dropped) would end the process inside the display library, with
// status 1 and nothing saved, or crash the system's GL library on a reply it
// never gets. A display that stops answering (its server stopped, a link that
// stalls without closing) would keep the program from acting on a quit
// signal until it answers again, however long that is. While watched, on_loss
// runs instead, on the thread that owns the connection; it must end the
// process.
#pragma once

// display: the display's name (":0"). unanswered: 0 when the connection
// broke; else the quit signal the program could not act on because the
// display did not answer within DISPLAY_ANSWER_SECONDS, for which the
// program cut the connection itself.
using DisplayLossHandler = void (*)(const char* display, int unanswered);

constexpr int DISPLAY_ANSWER_SECONDS = 2;

// Call before SDL connects, on the thread that will own the connection, so
// that start-up's own calls are watched too. Watches the connections of the
// X11 display library; nothing when the process cannot use it (no DISPLAY,
// another video driver asked for by name, the library not installed).
void display_loss_watch(DisplayLossHandler on_loss);
// Puts back what the display library did before.
void display_loss_unwatch();
// A quit signal arrived: async-signal-safe, for the signal's handler. When
// the process is still running DISPLAY_ANSWER_SECONDS later and its owning
// thread is held inside a call to the display, the connection is cut, so that
// the call fails into on_loss.
void display_loss_quit_signal(int sig);
