// Native save states: the whole machine in a file of fixed parts, replaced
// whole or not at all, loaded all or nothing.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/core/runtime_menu.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/exec_sections.h"
#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/read_file.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/native_state.h"
#include "runtime/session/rb_probe.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_paths.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/sound/audio_output.h"
#include "runtime/sound/chip_write_queue.h"
#include "runtime/sound/fm_chip.h"
#include "runtime/sound/psg.h"

namespace {

const char NATIVE_MAGIC[8] = {'G', 'K', 'O', 'W', 'N', 'S', '2', 0};

constexpr size_t CPU_PART_AT = 8;
constexpr size_t RAM_AT = CPU_PART_AT + NATIVE_CPU_PART_SIZE;
constexpr size_t CHIP_AT = RAM_AT + WORK_RAM_SIZE;
constexpr size_t FM_AT = CHIP_AT + CHIP_BLOCK_IMAGE_SIZE + 8;
constexpr size_t FM_FIXED = 4 + 4 + 16;

// The CPU part's SR sits after D0-D7 and A0-A7.
uint16_t sr_of_cpu_part(const uint8_t* part) {
  uint16_t sr;
  memcpy(&sr, part + offsetof(CpuBlock, sr), 2);
  return sr;
}

// Why the running game cannot be saved or loaded into right now. The file
// holds no game-fiber state, so a state only makes sense once the fiber has
// left its start-up code; the game unmasks the vertical-blank interrupt as
// the last step of that code, before it idles.
const char* live_blocker() {
  const GameDescriptor* gd = exec_game_descriptor();
  if (gd && gd->save_blocker) {
    if (const char* why = gd->save_blocker()) return why;
  }
  if (!glue_game_fiber_started() || glue_yield_reason() == YIELD_NONE) return "the game has not started yet";
  if (glue_yield_reason() == YIELD_PARKED) return "the game has stopped";
  if (((g_machine.cpu.sr >> 8) & 7) > 5) return "the game is still starting up";
  return nullptr;
}

struct Buffer {
  uint8_t* data = nullptr;
  size_t size = 0;
  ~Buffer() { free(data); }
};

// Reads at most limit + 1 bytes, so an oversized file is seen without reading it all.
bool read_bounded(FILE* f, size_t limit, Buffer* out) {
  out->data = static_cast<uint8_t*>(malloc(limit + 1));
  if (!out->data) return false;
  out->size = fread(out->data, 1, limit + 1, f);
  return !ferror(f);
}

}  // namespace

const char* native_state_blocker() { return live_blocker(); }

int native_state_save(const char* path) {
  const std::string whole = session_resolve_path(path ? path : "");
  const char* resolved = whole.c_str();
  if (const char* why = live_blocker()) {
    fprintf(stderr, "[SAVE] unavailable: %s\n", why);
    return 0;
  }
  // Built whole, then put in place at once: a failed or interrupted save
  // never destroys the slot's previous save nor leaves a partial file.
  AtomicFile file(resolved);
  FILE* f = file.stream();
  bool ok = f && fwrite(NATIVE_MAGIC, 1, sizeof NATIVE_MAGIC, f) == sizeof NATIVE_MAGIC;
  if (ok) {
    glue_save_cpu(f);
    ok = fwrite(g_machine.m68k_ram, 1, WORK_RAM_SIZE, f) == WORK_RAM_SIZE;
  }
  ok = ok && machine_save(f) && fm_save_file(f) && psg_save_file(f) && !ferror(f);
  if (!ok) {
    // Only memory or a refused part can fail here; no file was touched.
    fprintf(stderr, "[SAVE] failed while writing %s: %s\n", resolved,
            !f || ferror(f) ? strerror(ENOMEM) : "the machine state could not be stored");
    return 0;
  }
  if (!file.commit()) {
    fprintf(stderr, file.error().at_create() ? "[SAVE] failed to open %s: %s\n" : "[SAVE] failed while writing %s: %s\n",
            resolved, file.error().reason());
    return 0;
  }
  fprintf(stderr, "[SAVE] saved %s\n", resolved);
  return 1;
}

int native_state_load(const char* path) {
  const std::string whole = session_resolve_path(path ? path : "");
  const char* resolved = whole.c_str();
  // No save is larger than its largest layout: a larger file is refused by
  // its size before a byte of it is read, and stays as it is.
  FileReadError error;
  FILE* f = file_open_read(resolved, &error, NATIVE_SAVE_MAX_SIZE);
  if (!f) {
    if (error.missing())
      fprintf(stderr, "[LOAD] empty/missing %s\n", resolved);
    else if (error.too_large())
      // Asked for each time, like a missing or damaged save.
      file_read_say("[LOAD]", resolved, error);
    else
      // The save-slot screen looks at the same slots: a slot that is no
      // file is named once in the run, by whichever comes first.
      file_read_say_once("[LOAD]", resolved, error);
    return 0;
  }
  // The whole file is read and its layout checked before the machine is touched.
  Buffer file;
  bool read_ok = read_bounded(f, NATIVE_SAVE_MAX_SIZE, &file);
  fclose(f);
  if (!read_ok) {
    fprintf(stderr, "[LOAD] failed/truncated %s\n", resolved);
    return 0;
  }
  if (file.size < sizeof NATIVE_MAGIC || memcmp(file.data, NATIVE_MAGIC, sizeof NATIVE_MAGIC) != 0) {
    fprintf(stderr, "[LOAD] %s is not an own-backend save (old format?)\n", resolved);
    return 0;
  }
  if (const char* why = live_blocker()) {
    fprintf(stderr, "[LOAD] unavailable: %s\n", why);
    return 0;
  }
  bool layout_ok = file.size >= FM_AT + 4;
  uint32_t fm_n = 0;
  if (layout_ok) {
    memcpy(&fm_n, file.data + FM_AT, 4);
    layout_ok = fm_n <= FM_MAX_STATE_BYTES && file.size == FM_AT + FM_FIXED + fm_n + PSG_FILE_PART_SIZE;
  }
  if (layout_ok && glue_cpu_part_check(file.data + CPU_PART_AT)) layout_ok = false;
  if (layout_ok) {
    // Checked on an aligned copy: in the file the block sits at an odd offset.
    static ChipBlock image;
    memcpy(&image, file.data + CHIP_AT, sizeof image);
    if (chip_block_validate(&image)) layout_ok = false;
  }
  if (!layout_ok) {
    fprintf(stderr, "[LOAD] failed/truncated %s\n", resolved);
    return 0;
  }
  if (((sr_of_cpu_part(file.data + CPU_PART_AT) >> 8) & 7) > 5) {
    fprintf(stderr, "[LOAD] unavailable: %s was saved while the game was still starting up\n", resolved);
    return 0;
  }

  size_t cap = rb_blob_size();
  uint8_t* before = static_cast<uint8_t*>(malloc(cap));
  size_t kept = before ? rb_blob_save(before, cap) : 0;
  if (kept == 0) {
    free(before);
    fprintf(stderr, "[LOAD] could not preserve current state: %s\n", resolved);
    return 0;
  }
  FILE* m = fmemopen(file.data, file.size, "rb");
  bool ok = m != nullptr;
  if (ok) {
    fseek(m, CPU_PART_AT, SEEK_SET);
    glue_load_cpu(m);
    ok = ftell(m) == static_cast<long>(RAM_AT);
    ok = ok && fread(g_machine.m68k_ram, 1, WORK_RAM_SIZE, m) == WORK_RAM_SIZE;
    ok = ok && machine_load(m) && fm_load_file(m) && psg_load_file(m);
    ok = ok && fgetc(m) == EOF && !ferror(m);
    fclose(m);
  }
  if (!ok) {
    if (!rb_state_rollback(before, kept)) {
      fprintf(stderr, "[LOAD] fatal: could not restore pre-load state\n");
      abort();
    }
    free(before);
    fprintf(stderr, "[LOAD] failed/truncated %s\n", resolved);
    return 0;
  }
  free(before);
  evq_clear();
  fprintf(stderr, "[LOAD] loaded %s\n", resolved);
  rewind_clear();
  rb_probe_state_replaced();
  const GameDescriptor* gd = exec_game_descriptor();
  if (gd && gd->on_state_loaded) gd->on_state_loaded();
  audio_flush();
  return 1;
}

int runtime_menu_action(void* context, const RuntimeMenuItem* item) {
  if (!item || !item->id) return 0;
  if (strcmp(item->id, "system.resume") == 0) {
    RuntimeMenu* menu = native_state_menu();
    (void)context;
    if (menu) kui_menu_close(menu);
    return 1;
  }
  // "states.save" / "states.load" act only through a descriptor's adapter
  // save operations, which this game does not have.
  return 0;
}

namespace {
RuntimeMenu* g_menu = nullptr;
}

void native_state_set_menu(RuntimeMenu* menu) { g_menu = menu; }
RuntimeMenu* native_state_menu() { return g_menu; }
