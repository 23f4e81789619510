#include "runtime/session/display_loss.h"

#include <SDL.h>

#include <cstring>

namespace {

// The display library's own types, opaque here: it is loaded by SDL at run
// time, so the program does not link it.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using DisplayString = char* (*)(void* display);

struct Watch {
  void* library = nullptr;
  SetIoErrorHandler set = nullptr;
  DisplayString name = nullptr;
  IoErrorHandler before = nullptr;
  DisplayLossHandler on_loss = nullptr;
};
Watch g_watch;

int io_error(void* display) {
  const char* name = display && g_watch.name ? g_watch.name(display) : nullptr;
  if (g_watch.on_loss) g_watch.on_loss(name && name[0] ? name : "(unnamed)");
  // Not reached when the handler ends the process; the library exits if it
  // returns.
  return 0;
}

}  // namespace

void display_loss_watch(DisplayLossHandler on_loss) {
  display_loss_unwatch();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || strcmp(driver, "x11") != 0) return;
  // Already loaded by SDL: this only takes another reference to it.
  void* library = SDL_LoadObject("libX11.so.6");
  if (!library) return;
  auto set = reinterpret_cast<SetIoErrorHandler>(SDL_LoadFunction(library, "XSetIOErrorHandler"));
  if (!set) {
    SDL_UnloadObject(library);
    return;
  }
  g_watch.library = library;
  g_watch.set = set;
  g_watch.name = reinterpret_cast<DisplayString>(SDL_LoadFunction(library, "XDisplayString"));
  g_watch.on_loss = on_loss;
  g_watch.before = set(io_error);
}

void display_loss_unwatch() {
  if (!g_watch.library) return;
  g_watch.set(g_watch.before);
  SDL_UnloadObject(g_watch.library);
  g_watch = Watch{};
}
