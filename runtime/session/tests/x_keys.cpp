// Test helper: types keys into a program's window on an X display, as a player
// at the keyboard would, through the server's XTEST extension.
//
//   x_keys PID STEP...   STEP: tap:KEY, down:KEY, up:KEY or sleep:MS
//
// KEY is an X key name (Escape, Return, Down, ...). The helper waits for a
// window of process PID, gives it the keyboard focus, then runs the steps.
// Exit status: 0 done, 77 no XTEST on this machine (the caller skips), 1 other.
// The X libraries are loaded at run time, so building needs no X headers.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Display = void;
using Window = unsigned long;
using Atom = unsigned long;

struct X {
  Display* (*open)(const char*);
  int (*close)(Display*);
  Window (*root)(Display*);
  int (*query_tree)(Display*, Window, Window*, Window*, Window**, unsigned*);
  Atom (*intern_atom)(Display*, const char*, int);
  int (*get_property)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*, unsigned long*,
                      unsigned char**);
  int (*free)(void*);
  int (*set_focus)(Display*, Window, int, unsigned long);
  int (*sync)(Display*, int);
  void* (*set_error_handler)(int (*)(Display*, void*));
  unsigned long (*string_to_keysym)(const char*);
  unsigned char (*keysym_to_keycode)(Display*, unsigned long);
  int (*query_extension)(Display*, int*, int*, int*, int*);
  int (*fake_key)(Display*, unsigned, int, unsigned long);
};

bool g_x_error = false;
int note_error(Display*, void*) {
  g_x_error = true;
  return 0;
}

template <typename F>
bool load(void* lib, const char* name, F* out) {
  *out = reinterpret_cast<F>(dlsym(lib, name));
  return *out != nullptr;
}

bool load_x(X* x) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!xlib || !xtst) return false;
  return load(xlib, "XOpenDisplay", &x->open) && load(xlib, "XCloseDisplay", &x->close) &&
         load(xlib, "XDefaultRootWindow", &x->root) && load(xlib, "XQueryTree", &x->query_tree) &&
         load(xlib, "XInternAtom", &x->intern_atom) && load(xlib, "XGetWindowProperty", &x->get_property) &&
         load(xlib, "XFree", &x->free) && load(xlib, "XSetInputFocus", &x->set_focus) &&
         load(xlib, "XSync", &x->sync) && load(xlib, "XSetErrorHandler", &x->set_error_handler) &&
         load(xlib, "XStringToKeysym", &x->string_to_keysym) && load(xlib, "XKeysymToKeycode", &x->keysym_to_keycode) &&
         load(xtst, "XTestQueryExtension", &x->query_extension) && load(xtst, "XTestFakeKeyEvent", &x->fake_key);
}

// A window below root (any depth) whose _NET_WM_PID is pid, or 0.
Window find_window(const X& x, Display* d, Window w, Atom pid_atom, long pid, int depth) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (x.get_property(d, w, pid_atom, 0, 1, 0, 0, &type, &format, &count, &after, &data) == 0 && data) {
    bool match = format == 32 && count == 1 && static_cast<long>(*reinterpret_cast<unsigned long*>(data)) == pid;
    x.free(data);
    if (match) return w;
  }
  if (depth > 3) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!x.query_tree(d, w, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i) found = find_window(x, d, children[i], pid_atom, pid, depth + 1);
  if (children) x.free(children);
  return found;
}

bool key(const X& x, Display* d, const char* name, bool down) {
  unsigned long sym = x.string_to_keysym(name);
  unsigned char code = sym ? x.keysym_to_keycode(d, sym) : 0;
  if (!code) {
    fprintf(stderr, "x_keys: no key named %s\n", name);
    return false;
  }
  x.fake_key(d, code, down ? 1 : 0, 0);
  x.sync(d, 0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: x_keys PID STEP...\n");
    return 1;
  }
  X x{};
  if (!load_x(&x)) {
    fprintf(stderr, "x_keys: libX11 or libXtst cannot be loaded\n");
    return 77;
  }
  Display* d = x.open(nullptr);
  if (!d) {
    fprintf(stderr, "x_keys: no X display\n");
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!x.query_extension(d, &event, &error, &major, &minor)) {
    fprintf(stderr, "x_keys: the X server has no XTEST\n");
    x.close(d);
    return 77;
  }
  x.set_error_handler(note_error);
  const long pid = strtol(argv[1], nullptr, 10);
  const Atom pid_atom = x.intern_atom(d, "_NET_WM_PID", 0);
  // Up to a minute for the window to appear and take the focus.
  bool focused = false;
  for (int tries = 0; tries < 600 && !focused; ++tries) {
    Window w = find_window(x, d, x.root(d), pid_atom, pid, 0);
    if (w) {
      g_x_error = false;
      x.set_focus(d, w, 2 /* RevertToParent */, 0 /* CurrentTime */);
      x.sync(d, 0);
      focused = !g_x_error;
    }
    if (!focused) usleep(100000);
  }
  if (!focused) {
    fprintf(stderr, "x_keys: no window of process %ld took the focus\n", pid);
    x.close(d);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const char* step = argv[i];
    bool ok = true;
    if (!strncmp(step, "sleep:", 6)) {
      usleep(static_cast<useconds_t>(atoi(step + 6)) * 1000);
    } else if (!strncmp(step, "down:", 5)) {
      ok = key(x, d, step + 5, true);
    } else if (!strncmp(step, "up:", 3)) {
      ok = key(x, d, step + 3, false);
    } else if (!strncmp(step, "tap:", 4)) {
      // Long enough for the game to see it on several frames.
      ok = key(x, d, step + 4, true);
      usleep(120000);
      ok = ok && key(x, d, step + 4, false);
      usleep(150000);
    } else {
      fprintf(stderr, "x_keys: unknown step %s\n", step);
      ok = false;
    }
    if (!ok) {
      x.close(d);
      return 1;
    }
  }
  x.close(d);
  return 0;
}
