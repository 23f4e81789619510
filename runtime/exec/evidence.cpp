// Evidence files.
#include "evidence.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "exec_internal.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/read_file.h"
#include "runtime/files/read_link.h"
#include "runtime/files/text_lines.h"

#ifndef VXM_GAME_VERSION
// Build stamp parts used by evidence_compile_stamp when the build does not define them.
#define VXM_GAME_VERSION "dev"
#endif
#ifndef VXM_GIT_REVISION
#define VXM_GIT_REVISION "unknown"
#endif
#ifndef VXM_BUILD_TYPE
#define VXM_BUILD_TYPE "unknown"
#endif

namespace {

// Fixed description of one evidence set: base is the file name stem, kind goes into evidence_kind,
// table and key name the TOML table and its array, and the two comments head the file.
struct SetInfo {
  const char* base;
  const char* kind;
  const char* table;
  const char* key;
  const char* comment1;
  const char* comment2;
};

// Indexed by the EvidenceSet values, so the order here must follow the enum in evidence.h.
const SetInfo SETS[EVIDENCE_SET_COUNT] = {
    {"dispatch_misses", "dispatch_miss", "functions", "extra",
     "Dispatch misses: computed-dispatch targets that had no generated function.",
     "Validate every address against disassembly before adding this file to game.discovery_files."},
    {"floor_coverage", "tier3_floor", "functions", "extra",
     "Tier-3 floor coverage: in-ROM code the interpreter floor ran (missed entry plus its call/jump subtree).",
     "Validate every address against disassembly before adding this file to game.discovery_files."},
    {"interior_label_misses", "interior_label_miss", "interior_labels", "addresses",
     "Interior-label misses: dispatch targets INSIDE an existing function.",
     "Never function seeds (seeding splits the parent); each one is a codegen gap to fix with in-function "
     "dispatch."},
    {"floor_unsafe", "floor_unsafe", "floor_unsafe", "addresses",
     "Floor-declined misses: the interpreter capsule did not return to the native caller (unbalanced stack or "
     "mis-decode).",
     "Root-cause each one; the miss was left as a no-op for that session."},
};

// One address with its note; has_note tells an entry written with a "#" comment from a bare one,
// even when the note text is empty.
struct Entry {
  uint32_t address;
  std::string note;
  bool has_note;
};

// entries keeps insertion order, which is also the order written to the file; slots is an
// open-addressing index into it.
struct EvidenceSetState {
  std::vector<Entry> entries;
  std::vector<int32_t> slots;  // index into entries, -1 empty
  bool dirty = false;
  // sessions and frames_before carry the counts of earlier runs of the same build, taken from the
  // file header.
  uint32_t sessions = 0;
  uint64_t frames_before = 0;
  std::string first_updated;
  WriteFailureStreak write_failures;
  // The file could not be moved aside at start: it is kept as it was and
  // not written in this run.
  bool kept = false;
};

// started is set before the sets are opened and guards against a second evidence_start; open is
// set only after every set has been opened.
struct EvidenceRun {
  bool open = false;
  bool started = false;
  bool fresh_requested = false;
  bool atexit_registered = false;
  std::string game_id;
  std::string title;
  std::string build_id;
  std::string build_info;
  uint64_t session_frames = 0;
  // When session_frames differs from this, the periodic flush rewrites all files even without new
  // entries, so the frame counts in the headers stay current.
  uint64_t frames_at_last_full_write = 0;
  std::time_t last_flush = 0;
  EvidenceSetState sets[EVIDENCE_SET_COUNT];
};

EvidenceRun g_run;
std::string g_exe_dir;
uint32_t g_fingerprint = 0;

// Mixes the address so that nearby addresses spread over the slots; callers mask the result to the
// table size.
uint32_t slot_hash(uint32_t a) {
  uint32_t h = (a ^ (a >> 13)) * 2654435761u;
  return h ^ (h >> 16);
}

// The table size is the smallest power of two, at least 256, holding 2n+2 slots, so it stays under
// half full and linear probing always reaches an empty slot; e.g. 200 entries need 402 slots and
// get 512.
void rebuild_index(EvidenceSetState& s) {
  size_t size = 256;
  while (size < s.entries.size() * 2 + 2) size *= 2;
  s.slots.assign(size, -1);
  for (size_t i = 0; i < s.entries.size(); ++i) {
    size_t k = slot_hash(s.entries[i].address) & (size - 1);
    while (s.slots[k] >= 0) k = (k + 1) & (size - 1);
    s.slots[k] = static_cast<int32_t>(i);
  }
}

// Probing stops at the first empty slot, which exists because the table is kept more than half
// empty; an empty slots vector means nothing has been inserted yet.
bool set_has(const EvidenceSetState& s, uint32_t address) {
  if (s.slots.empty()) return false;
  size_t mask = s.slots.size() - 1;
  for (size_t k = slot_hash(address) & mask;; k = (k + 1) & mask) {
    int32_t i = s.slots[k];
    if (i < 0) return false;
    if (s.entries[static_cast<size_t>(i)].address == address) return true;
  }
}

// Duplicates are not rejected here; callers check set_has first. The entry is appended, then
// either the whole index is rebuilt when the load limit would be passed, or only its own slot is
// probed.
void set_insert(EvidenceSetState& s, uint32_t address, std::string note, bool has_note) {
  s.entries.push_back({address, std::move(note), has_note});
  // The rebuild indexes the new entry too, so nothing more is needed.
  if (s.slots.size() < s.entries.size() * 2 + 2) {
    rebuild_index(s);
    return;
  }
  size_t mask = s.slots.size() - 1;
  size_t k = slot_hash(address) & mask;
  while (s.slots[k] >= 0) k = (k + 1) & mask;
  s.slots[k] = static_cast<int32_t>(s.entries.size() - 1);
}

void set_clear(EvidenceSetState& s) {
  s.entries.clear();
  s.slots.clear();
}

// Text that goes into a file may not break its lines or its syntax.
std::string clean_text(const char* text) {
  // Null becomes empty; each of these characters would end a note or open or close a table or
  // array when the line is read back, so it becomes a space.
  std::string out = text ? text : "";
  for (char& c : out) {
    if (c == '#' || c == ',' || c == '[' || c == ']' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Letters, digits, '-' and '_' only; at most 63; "game" when nothing is left.
std::string sanitize_game_id(const char* name) {
  std::string out;
  // Stops after 63 kept characters; dropped characters do not count toward the limit.
  for (const char* p = name ? name : ""; *p && out.size() < 63; ++p) {
    char c = *p;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      out.push_back(c);
    }
  }
  return out.empty() ? "game" : out;
}

std::string utc_now() {
  char buf[32];
  std::time_t now = std::time(nullptr);
  std::tm tm_utc{};
  // Either failure gives "unknown", which then appears in the header.
  if (!gmtime_r(&now, &tm_utc) || !std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm_utc)) return "unknown";
  return buf;
}

// FNV-1a; passing an earlier result as h continues the hash over several buffers, as
// evidence_build_fingerprint does.
uint32_t fnv1a32(const uint8_t* data, size_t n, uint32_t h = 0x811C9DC5u) {
  for (size_t i = 0; i < n; ++i) {
    h ^= data[i];
    h *= 16777619u;
  }
  return h;
}

// For example, set 0 with ".toml" gives dispatch_misses.toml in the directory chosen by
// exec_exe_path.
std::string set_path(int set, const char* suffix) {
  std::string name = SETS[set].base;
  name += suffix;
  return exec_exe_path(name.c_str());
}

std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// found means the file was opened; each header value stays at its default when its line is
// missing.
struct ReadFile {
  bool found = false;
  FileReadError error;  // why it was not found
  std::string game;
  std::string build_id;
  bool has_build_id = false;
  uint32_t sessions = 0;
  uint64_t frames = 0;
  std::string first_updated;
};

// Reads a set file into the set (entries appended); header values returned.
ReadFile read_set_file(const std::string& path, EvidenceSetState& s) {
  ReadFile r;
  // Real files hold a few thousand entries, far below this; a larger file
  // is no evidence file of ours and is kept as it is.
  FILE* f = file_open_read(path.c_str(), &r.error, size_t(256) << 20);
  if (!f) return r;
  r.found = true;
  char line[1024];
  bool in_array = false;
  // A header value is whatever follows the key and its blanks, and only on lines starting with
  // '#'; strstr finds the key anywhere in the line.
  auto header_value = [](const char* l, const char* key) -> const char* {
    const char* p = std::strstr(l, key);
    if (!p || l[0] != '#') return nullptr;
    p += std::strlen(key);
    while (*p == ' ' || *p == '\t') ++p;
    return p;
  };
  // An over-long line is taken by its start; its tail is no line of its own:
  // a note must not turn into an entry.
  while (read_text_line(f, line, sizeof line, nullptr)) {
    std::string l = trim_right(line);
    if (l.empty()) continue;
    if (l[0] == '#') {
      if (const char* v = header_value(l.c_str(), "game:")) {
        // Keeps only the first word, so the "(title)" that write_template puts after the game id
        // is dropped.
        std::string word;
        while (*v && *v != ' ' && *v != '\t' && word.size() < 63) word.push_back(*v++);
        r.game = word;
      } else if (const char* v2 = header_value(l.c_str(), "build_id:")) {
        r.build_id = std::string(v2).substr(0, 63);
        r.has_build_id = !r.build_id.empty();
      } else if (const char* v3 = header_value(l.c_str(), "sessions:")) {
        r.sessions = static_cast<uint32_t>(std::strtoul(v3, nullptr, 10));
      } else if (const char* v4 = header_value(l.c_str(), "session_frames:")) {
        (void)v4;
      } else if (const char* v5 = header_value(l.c_str(), "frames:")) {
        // "session_frames:" is tested before this key, because strstr would also find "frames:"
        // inside it and overwrite the total with the latest session's count.
        r.frames = std::strtoull(v5, nullptr, 10);
      } else if (const char* v6 = header_value(l.c_str(), "first_updated:")) {
        r.first_updated = std::string(v6).substr(0, 31);
      }
      continue;
    }
    // Lines outside an array are skipped until one like "key = [" opens it; a ']' at line start
    // closes it again.
    if (!in_array) {
      if (l.back() == '[' && l.find('=') != std::string::npos) in_array = true;
      continue;
    }
    if (l[0] == ']') {
      in_array = false;
      continue;
    }
    const char* p = l.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // Only lines starting with 0x after blanks are entries; the address is cut to 24 bits, so
    // 0x12FF0042 reads as 0xFF0042.
    if (!(p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))) continue;
    uint32_t address = static_cast<uint32_t>(std::strtoul(p + 2, nullptr, 16)) & 0xFFFFFF;
    const char* hash = std::strchr(p, '#');
    std::string note;
    bool has_note = false;
    // Everything after the first '#' is the note, with leading spaces and trailing blanks removed.
    if (hash) {
      const char* n = hash + 1;
      while (*n == ' ') ++n;
      note = trim_right(n);
      has_note = true;
    }
    // A repeated address keeps its first note.
    if (!set_has(s, address)) set_insert(s, address, note, has_note);
  }
  std::fclose(f);
  return r;
}

// The header lines use the keys read_set_file looks for; frames is the earlier total plus this
// session, so the next run continues the count from it.
bool write_template(FILE* f, int set) {
  const SetInfo& info = SETS[set];
  const EvidenceSetState& s = g_run.sets[set];
  std::fprintf(f, "# %s\n# %s\n", info.comment1, info.comment2);
  std::fprintf(f,
               "# Accumulates across launches of this build only; a different build\n"
               "# (executable or ROM) starts a fresh file and keeps the old one as\n"
               "# %s.prev.toml. Each entry comment gives the session and frame it was\n"
               "# first seen in.\n#\n",
               info.base);
  std::fprintf(f, "# game:           %s (%s)\n", g_run.game_id.c_str(), g_run.title.c_str());
  std::fprintf(f, "# build_id:       %s\n", g_run.build_id.c_str());
  std::fprintf(f, "# build_info:     %s\n", g_run.build_info.c_str());
  std::fprintf(f, "# sessions:       %u\n", s.sessions);
  std::fprintf(f, "# frames:         %" PRIu64 "\n", s.frames_before + g_run.session_frames);
  std::fprintf(f, "# session_frames: %" PRIu64 " (latest session)\n", g_run.session_frames);
  std::fprintf(f, "# entries:        %d\n", static_cast<int>(s.entries.size()));
  std::fprintf(f, "# first_updated:  %s\n", s.first_updated.c_str());
  std::fprintf(f, "# last_updated:   %s\n", utc_now().c_str());
  std::fprintf(f, "format_version = 1\nevidence_kind = \"%s\"\n\n[%s]\n%s = [\n", info.kind, info.table, info.key);
  for (const Entry& e : s.entries) {
    if (e.has_note) {
      std::fprintf(f, "  0x%06X, # %s\n", e.address, e.note.c_str());
    } else {
      std::fprintf(f, "  0x%06X,\n", e.address);
    }
  }
  std::fprintf(f, "]\n");
  // Reports whether any output to the stream failed.
  return std::ferror(f) == 0;
}

// Replaced whole or not at all: a failed write keeps the old file, leaves the
// set dirty for the next flush and is reported once until a write works.
void write_set_file(int set) {
  EvidenceSetState& s = g_run.sets[set];
  // A kept set is never written during this run.
  if (s.kept) return;
  std::string path = set_path(set, ".toml");
  AtomicFile file(path.c_str());
  FILE* f = file.stream();
  if (f) write_template(f, set);
  // dirty is set again so that the next flush retries; write_failures lets only the first failure
  // of a streak print, and the success message prints only after a streak.
  if (!file.commit()) {
    s.dirty = true;
    if (s.write_failures.failed())
      std::fprintf(stderr, "[evidence] could not write %s: %s\n", path.c_str(), file.error().reason());
    return;
  }
  if (s.write_failures.succeeded()) std::fprintf(stderr, "[evidence] wrote %s again\n", path.c_str());
}

// dirty is cleared before each write because write_set_file sets it again on failure; every set is
// rewritten, clean or not, so all headers get the current frame counts.
void write_all() {
  for (int i = 0; i < EVIDENCE_SET_COUNT; ++i) {
    g_run.sets[i].dirty = false;
    write_set_file(i);
  }
  g_run.frames_at_last_full_write = g_run.session_frames;
}

bool any_dirty() {
  for (const EvidenceSetState& s : g_run.sets) {
    if (s.dirty) return true;
  }
  return false;
}

// Used for a missing file, a different build or a fresh request: session 1, no earlier frames, and
// first_updated taken from now.
void start_fresh(EvidenceSetState& s, const std::string& now) {
  set_clear(s);
  s.sessions = 1;
  s.frames_before = 0;
  s.first_updated = now;
}

// A file that could not be moved aside stays as it is: this run's entries of
// the set are kept in memory only, rather than written over it.
void keep_unmoved(EvidenceSetState& s) {
  start_fresh(s, utc_now());
  s.kept = true;
  s.dirty = false;
}

// Order: read the file; a file of another game is parked as base.<other>.toml; with no file, this
// game's parked file is taken back; then the build stamp decides between continuing and starting
// fresh. The file is then written at once, so it carries this build's stamp.
void open_set(int set) {
  EvidenceSetState& s = g_run.sets[set];
  const char* base = SETS[set].base;
  std::string path = set_path(set, ".toml");
  ReadFile r = read_set_file(path, s);
  // A missing file is normal; any other reason the file could not be opened keeps the set in
  // memory only.
  if (!r.found && !r.error.missing()) {
    // What is there and cannot be read (not a regular file, no permission)
    // is not this run's to replace: its entries stay in memory only.
    std::fprintf(stderr, "[evidence] %s: %s; not writing it this run\n", path.c_str(), r.error.reason());
    keep_unmoved(s);
    return;
  }
  // A file with no game line is treated as this game's.
  if (r.found && !r.game.empty() && r.game != g_run.game_id) {
    // The other game's id becomes part of a file name: it gets the same
    // treatment as our own.
    std::string other = sanitize_game_id(r.game.c_str());
    std::string parked = exec_exe_path((std::string(base) + "." + other + ".toml").c_str());
    FileWriteError error;
    if (!file_move(path.c_str(), parked.c_str(), &error)) {
      std::fprintf(stderr,
                   "[evidence] %s.toml belongs to %s; could not park it as %s.%s.toml: %s; kept %s.toml as it is, "
                   "not writing it this run\n",
                   base, other.c_str(), base, other.c_str(), error.reason(), base);
      keep_unmoved(s);
      return;
    }
    std::fprintf(stderr, "[evidence] %s.toml belongs to %s; parked it as %s.%s.toml\n", base, other.c_str(), base,
                 other.c_str());
    // The entries read from the parked file were appended to s and are dropped; r is reset so the
    // code below treats the file as absent.
    set_clear(s);
    r = ReadFile{};
  }
  if (!r.found) {
    std::string mine = exec_exe_path((std::string(base) + "." + g_run.game_id + ".toml").c_str());
    FileWriteError error;
    if (file_move(mine.c_str(), path.c_str(), &error)) {
      // The taken-back file is read into the emptied set, so its header then decides as for any
      // other file.
      r = read_set_file(path, s);
    } else if (!error.missing()) {
      // Only a file parked earlier is taken back: a folder or a FIFO at its
      // name stays there, and this game's file starts afresh.
      std::fprintf(stderr, "[evidence] could not take back %s.%s.toml as %s.toml: %s\n", base,
                   g_run.game_id.c_str(), base, error.reason());
    }
  }
  std::string now = utc_now();
  // Taken from the header that was read: a header with sessions: 3 from the same build makes this
  // run session 4, and the closing message reports 3 earlier sessions.
  uint32_t sessions_read = r.sessions;
  if (r.found) {
    // Continuing needs a matching build_id stamp and no fresh request; an unstamped file always
    // starts fresh.
    if (!g_run.fresh_requested && r.has_build_id && r.build_id == g_run.build_id) {
      s.sessions = r.sessions + 1;
      s.frames_before = r.frames;
      s.first_updated = r.first_updated.empty() ? now : r.first_updated;
    } else {
      const char* reason = g_run.fresh_requested ? "fresh evidence requested"
                           : r.has_build_id      ? "written by a different build"
                                                 : "no build stamp (older runner)";
      // A file with no entries is just overwritten; only one with entries is moved to .prev.toml
      // first.
      if (!s.entries.empty()) {
        std::string prev = set_path(set, ".prev.toml");
        FileWriteError error;
        if (!file_move(path.c_str(), prev.c_str(), &error)) {
          std::fprintf(stderr,
                       "[evidence] %s.toml: %s (%s); could not move its %d entries to %s.prev.toml: %s; kept %s.toml "
                       "as it is, not writing it this run\n",
                       base, reason, r.has_build_id ? r.build_id.c_str() : "unstamped",
                       static_cast<int>(s.entries.size()), base, error.reason(), base);
          keep_unmoved(s);
          return;
        }
        std::fprintf(stderr, "[evidence] %s.toml: %s (%s); moved %d entries to %s.prev.toml\n", base, reason,
                     r.has_build_id ? r.build_id.c_str() : "unstamped", static_cast<int>(s.entries.size()), base);
      }
      start_fresh(s, now);
    }
  } else {
    start_fresh(s, now);
  }
  // Cleared before writing; a failed write sets it again.
  s.dirty = false;
  write_set_file(set);
  // After a fresh start entries are empty, so this reports only entries carried over from earlier
  // sessions.
  if (!s.entries.empty()) {
    std::fprintf(stderr, "[evidence] %s.toml: %d entries from %u earlier session(s) of this build\n", base,
                 static_cast<int>(s.entries.size()), sessions_read);
  }
}

// std::atexit needs a plain function taking no arguments.
void flush_at_exit() { evidence_flush_all(); }

}  // namespace

// The directory is found once and cached in g_exe_dir; when APPIMAGE is set, the directory of that
// AppImage file is used instead of the running binary's.
std::string exec_exe_path(const char* name) {
  if (g_exe_dir.empty()) {
    const char* appimage = std::getenv("APPIMAGE");
    std::string exe;
    if (appimage && *appimage) {
      exe = appimage;
    } else {
      // A failed read leaves no slash in exe, so the current directory "." is used.
      if (!read_link_whole("/proc/self/exe", &exe)) exe.clear();
    }
    size_t slash = exe.rfind('/');
    g_exe_dir = slash == std::string::npos ? "." : exe.substr(0, slash);
    // An executable directly under the root gives an empty prefix, e.g. "/game" gives "/".
    if (g_exe_dir.empty()) g_exe_dir = "/";
  }
  std::string out = g_exe_dir;
  if (out.back() != '/') out.push_back('/');
  out += name;
  return out;
}

// Null or empty clears the choice, so the next exec_exe_path call finds the executable's directory
// again.
void exec_set_exe_dir(const char* directory) { g_exe_dir = directory ? directory : ""; }

const char* evidence_compile_stamp() {
  // Built once, on the first call; the returned pointer stays valid for the rest of the process.
  static std::string stamp = [] {
    char buf[256];
    std::snprintf(buf, sizeof buf, "game %s git %s; engine git %s; compiled %s %s; %s", VXM_GAME_VERSION,
                  VXM_GIT_REVISION, VXM_GIT_REVISION, __DATE__, __TIME__, VXM_BUILD_TYPE);
    return std::string(buf);
  }();
  return stamp.c_str();
}

// Cached in g_fingerprint, where 0 means not yet computed.
uint32_t evidence_build_fingerprint() {
  if (g_fingerprint) return g_fingerprint;
  int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  uint32_t h = 0x811C9DC5u;
  bool ok = fd >= 0;
  if (ok) {
    std::vector<uint8_t> buf(65536);
    // Reads the executable in 64 KiB chunks, feeding each chunk into the running hash.
    for (;;) {
      ssize_t n = read(fd, buf.data(), buf.size());
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      h = fnv1a32(buf.data(), static_cast<size_t>(n), h);
    }
    close(fd);
  }
  // When the executable cannot be read, the hash restarts from the compile stamp, so the id still
  // changes with each build.
  if (!ok) {
    std::fprintf(stderr, "[evidence] cannot read the executable for its build fingerprint; using the compile stamp\n");
    const char* stamp = evidence_compile_stamp();
    h = fnv1a32(reinterpret_cast<const uint8_t*>(stamp), std::strlen(stamp));
  }
  // 0 is reserved for "not computed", so a zero hash becomes 1.
  g_fingerprint = h ? h : 1;
  return g_fingerprint;
}

void evidence_request_fresh() { g_run.fresh_requested = true; }

// Runs once per process, or again after evidence_reset_for_test. build_id joins the executable
// fingerprint with a hash of the ROM (0 without a ROM), so a new executable or ROM starts fresh
// files. The atexit registration survives test resets, so flush_at_exit is registered only once.
void evidence_start(const char* short_name, const char* title, const uint8_t* rom, size_t length) {
  if (g_run.started) return;
  g_run.started = true;
  if (exec_env_on("GENESIS_EVIDENCE_FRESH")) g_run.fresh_requested = true;
  g_run.game_id = sanitize_game_id(short_name);
  // Falls back to the game id when the title is null or empty, and is cut to 127 characters.
  g_run.title = clean_text(title && *title ? title : g_run.game_id.c_str()).substr(0, 127);
  uint32_t rom_hash = rom && length ? fnv1a32(rom, length) : 0;
  char id[64];
  std::snprintf(id, sizeof id, "exe=%08x rom=%08x", evidence_build_fingerprint(), rom_hash);
  g_run.build_id = id;
  g_run.build_info = clean_text(evidence_compile_stamp());
  for (int i = 0; i < EVIDENCE_SET_COUNT; ++i) open_set(i);
  g_run.open = true;
  g_run.session_frames = 0;
  g_run.frames_at_last_full_write = 0;
  g_run.last_flush = std::time(nullptr);
  if (!g_run.atexit_registered) {
    g_run.atexit_registered = true;
    std::atexit(flush_at_exit);
  }
  uint32_t sessions = 0;
  // The reported session is the largest among the sets, which can differ when only some sets
  // started fresh.
  for (const EvidenceSetState& s : g_run.sets) sessions = s.sessions > sessions ? s.sessions : sessions;
  std::fprintf(stderr, "[evidence] build %s (%s); session %u of this build\n", g_run.build_id.c_str(),
               g_run.build_info.c_str(), sessions);
}

// Addresses are compared as 24 bits, like the file entries.
int evidence_contains(int set, uint32_t address) {
  if (set < 0 || set >= EVIDENCE_SET_COUNT) return 0;
  return set_has(g_run.sets[set], address & 0xFFFFFF) ? 1 : 0;
}

// Returns 1 only for a new address; its note starts with "session N frame F", e.g. "session 2
// frame 1800", followed by the caller's note, all cleaned.
int evidence_add(int set, uint32_t address, uint64_t frame, const char* note) {
  if (set < 0 || set >= EVIDENCE_SET_COUNT) return 0;
  EvidenceSetState& s = g_run.sets[set];
  address &= 0xFFFFFF;
  if (set_has(s, address)) return 0;
  char head[64];
  std::snprintf(head, sizeof head, "session %u frame %" PRIu64, s.sessions, frame);
  std::string text = head;
  if (note && *note) {
    text += ' ';
    text += note;
  }
  // An allocation failure while growing the set reports the address as not added.
  try {
    set_insert(s, address, clean_text(text.c_str()), true);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Only marks the set; writing waits for a flush.
  s.dirty = true;
  return 1;
}

void evidence_flush(int set) {
  // Does nothing before evidence_start has opened the sets, or when the set is clean.
  if (!g_run.open || set < 0 || set >= EVIDENCE_SET_COUNT || !g_run.sets[set].dirty) return;
  g_run.sets[set].dirty = false;
  write_set_file(set);
}

int evidence_count(int set) {
  if (set < 0 || set >= EVIDENCE_SET_COUNT) return 0;
  return static_cast<int>(g_run.sets[set].entries.size());
}

// Counts every frame, even before the sets are open; the clock is read only on every 600th frame,
// and files are written at most once a minute, when a set is dirty or frames have passed since the
// last full write.
void evidence_frame_tick() {
  g_run.session_frames += 1;
  if (!g_run.open || g_run.session_frames % 600 != 0) return;
  std::time_t now = std::time(nullptr);
  if (now - g_run.last_flush < 60) return;
  g_run.last_flush = now;
  if (any_dirty() || g_run.session_frames != g_run.frames_at_last_full_write) write_all();
}

void evidence_flush_all() {
  if (!g_run.open) return;
  // Resets the periodic timer so that a tick right after this does not write again.
  g_run.last_flush = std::time(nullptr);
  if (any_dirty() || g_run.session_frames != g_run.frames_at_last_full_write) write_all();
}

int evidence_flush_and_count() {
  evidence_flush_all();
  // Set 0 is EVIDENCE_DISPATCH_MISS.
  return evidence_count(0);
}

// The pointer lives inside the stored entry and may be invalidated by a later evidence_add or a
// reset.
const char* evidence_note(int set, int index) {
  if (set < 0 || set >= EVIDENCE_SET_COUNT || index < 0) return nullptr;
  const EvidenceSetState& s = g_run.sets[set];
  if (static_cast<size_t>(index) >= s.entries.size()) return nullptr;
  return s.entries[static_cast<size_t>(index)].note.c_str();
}

uint32_t evidence_address(int set, int index) {
  if (set < 0 || set >= EVIDENCE_SET_COUNT || index < 0) return 0;
  const EvidenceSetState& s = g_run.sets[set];
  return static_cast<size_t>(index) < s.entries.size() ? s.entries[static_cast<size_t>(index)].address : 0;
}

uint32_t evidence_sessions(int set) {
  return set >= 0 && set < EVIDENCE_SET_COUNT ? g_run.sets[set].sessions : 0;
}

// Keeps atexit_registered because std::atexit cannot be undone and a second registration would run
// flush_at_exit twice; g_exe_dir and g_fingerprint are not reset.
void evidence_reset_for_test() {
  bool registered = g_run.atexit_registered;
  g_run = EvidenceRun{};
  g_run.atexit_registered = registered;
}
