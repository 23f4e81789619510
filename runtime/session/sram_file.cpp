#include "runtime/session/sram_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/files/atomic_file.h"
#include "runtime/files/read_file.h"
#include "runtime/session/diagnostics.h"
#include "runtime/session/session_paths.h"

namespace {

struct SramState {
  uint8_t* data;
  size_t size;
  int tracking;
  std::string path;
  uint64_t digest;
  int dirty;
  uint32_t change_frame;
  // A save that was not loaded is on disk (KEEP_WRONG_SIZE, KEEP_UNREADABLE):
  // moved aside at the first flush.
  int keep_foreign;
  WriteFailureStreak failures;
  FileWriteError last_failure;  // why the last flush failed, no error after a success
  int written;                  // a flush of this run succeeded: the file holds some of its changes
};
SramState g_sram;

enum { KEEP_NONE, KEEP_WRONG_SIZE, KEEP_UNREADABLE };

const char* kept_save() {
  return g_sram.keep_foreign == KEEP_UNREADABLE ? "the save that could not be read" : "the save of the wrong size";
}

}  // namespace

void sram_attach(uint8_t* data, size_t size) {
  g_sram = SramState{};
  g_sram.data = data;
  g_sram.size = data ? size : 0;
}

void sram_load(const char* rom_path) {
  if (g_sram.size == 0) return;
  g_sram.tracking = 1;
  // Only '/' separates folders: a backslash is part of the ROM's name.
  const char* last = strrchr(rom_path, '/');
  // Whole: a name the file system cannot take is refused when it is opened,
  // never shortened into the name of some other file.
  std::string base = last ? last + 1 : rom_path;
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.resize(dot);
  base += ".srm";
  g_sram.path = session_exe_path(base.c_str());

  FileReadError error;
  FILE* f = file_open_read(g_sram.path.c_str(), &error);
  if (!f && error.missing()) {
    fprintf(stderr, "[SRAM] no save file yet (%s) \xE2\x80\x94 starting fresh\n", g_sram.path.c_str());
  } else if (!f && error.refused()) {
    // Not a save: nothing to keep, and the writer refuses it in turn, so the
    // game's changes are reported as not written at the end.
    fprintf(stderr, "[SRAM] IGNORING %s \xE2\x80\x94 %s; starting fresh\n", g_sram.path.c_str(), error.reason());
  } else if (!f) {
    // A save that is there but cannot be read is still someone's save: it is
    // moved aside at the first flush rather than replaced.
    g_sram.keep_foreign = KEEP_UNREADABLE;
    fprintf(stderr, "[SRAM] IGNORING %s \xE2\x80\x94 cannot read it: %s; starting fresh\n", g_sram.path.c_str(),
            error.reason());
  } else {
    long file_size = -1;
    if (fseek(f, 0, SEEK_END) == 0) file_size = ftell(f);
    rewind(f);
    if (file_size == static_cast<long>(g_sram.size)) {
      size_t got = fread(g_sram.data, 1, g_sram.size, f);
      fprintf(stderr, "[SRAM] loaded %zu/%zu bytes from %s\n", got, g_sram.size, g_sram.path.c_str());
    } else {
      // The file stays untouched until the first flush, which moves it aside.
      g_sram.keep_foreign = KEEP_WRONG_SIZE;
      fprintf(stderr,
              "[SRAM] IGNORING %s \xE2\x80\x94 file %ld B != cart SRAM %zu B (truncated/oversized/foreign); starting "
              "fresh\n",
              g_sram.path.c_str(), file_size, g_sram.size);
    }
    fclose(f);
  }
  g_sram.digest = fnv1a64_bytes(g_sram.data, g_sram.size);
  g_sram.dirty = 0;
}

int sram_flush() {
  if (!g_sram.tracking) return 0;
  AtomicFile file(g_sram.path.c_str());
  // The save kept aside may be one its owner cannot read: the new save is a
  // file of its own, readable by the next run.
  if (g_sram.keep_foreign) file.new_file_mode();
  bool ok = file.stage(g_sram.data, g_sram.size);
  FileWriteError move_error;
  if (ok && g_sram.keep_foreign) {
    // Beside any earlier backup, never over it: each could be someone's save.
    // Through a link, the file it leads to is moved and the link stays, so
    // the new save goes where the link leads.
    std::string bak;
    if (file_move_aside(g_sram.path.c_str(), &bak, &move_error)) {
      fprintf(stderr, "[SRAM] moved %s to %s\n", kept_save(), bak.c_str());
      g_sram.keep_foreign = KEEP_NONE;
    } else if (move_error.missing()) {
      move_error = FileWriteError{};
      g_sram.keep_foreign = KEEP_NONE;
    } else {
      ok = false;
    }
  }
  ok = ok && file.commit();
  if (!ok) {
    // Retried on every later tracked frame: only the first failure of a
    // streak is reported.
    g_sram.last_failure = move_error.code ? move_error : file.error();
    if (g_sram.failures.failed()) {
      if (move_error.code)
        fprintf(stderr, "[SRAM] could not move %s aside (%s); not replacing %s\n", kept_save(), move_error.reason(),
                g_sram.path.c_str());
      else if (file.error().at_create())
        fprintf(stderr, "[SRAM] flush failed to open %s: %s\n", g_sram.path.c_str(), file.error().reason());
      else
        fprintf(stderr, "[SRAM] atomic flush failed: %s: %s\n", g_sram.path.c_str(), file.error().reason());
    }
    return 0;
  }
  g_sram.failures.succeeded();
  g_sram.last_failure = FileWriteError{};
  g_sram.written = 1;
  g_sram.dirty = 0;
  fprintf(stderr, "[SRAM] flushed %zu bytes to %s\n", g_sram.size, g_sram.path.c_str());
  return 1;
}

// Marks the save dirty when the game changed it since the last look.
static bool note_change() {
  uint64_t d = fnv1a64_bytes(g_sram.data, g_sram.size);
  if (d == g_sram.digest) return false;
  g_sram.digest = d;
  g_sram.dirty = 1;
  return true;
}

void sram_track(uint32_t frame) {
  if (!g_sram.tracking) return;
  if (note_change()) {
    g_sram.change_frame = frame;
  } else if (g_sram.dirty && frame - g_sram.change_frame > 29) {
    sram_flush();
  }
}

int sram_dirty() { return g_sram.dirty; }
int sram_tracking() { return g_sram.tracking; }
const char* sram_path() { return g_sram.path.c_str(); }

int sram_unsaved() { return g_sram.tracking && g_sram.dirty && g_sram.failures.failing(); }

int sram_flush_latest() {
  if (!g_sram.tracking) return 1;
  // The game may have written since the last tracked frame.
  note_change();
  return g_sram.dirty ? sram_flush() : 1;
}

int sram_report_unsaved() {
  if (!sram_unsaved()) return 0;
  fprintf(stderr, "[SRAM] the battery save was not written: %s (%s); %s\n", g_sram.path.c_str(),
          g_sram.last_failure.reason(),
          g_sram.written ? "the latest changes to it are lost" : "this run's changes to it are lost");
  return 1;
}
