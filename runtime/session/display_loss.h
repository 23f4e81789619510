// A lost connection to the display (the X server gone, a remote display's
// link dropped) would end the process inside the display library, with
// status 1 and nothing saved. While watched, on_loss runs instead, given the
// display's name; it must end the process itself.
#pragma once

using DisplayLossHandler = void (*)(const char* display);

// Watches the connection SDL's X11 video driver opened; nothing on any other
// driver. Call after the window is made.
void display_loss_watch(DisplayLossHandler on_loss);
// Puts back what the display library did before.
void display_loss_unwatch();
