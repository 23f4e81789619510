// JSON diagnostics of the widescreen mod: state, spawn log, frame history and
// the pieces of the snapshot on screen.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/adapter/widescreen.h"

namespace {

// Static reply buffers: widescreen_json_text hands these out, so each keeps the last text
// published for its provider until the same function runs again and overwrites it.
char g_video_text[800];
char g_spawns_text[51328];
char g_history_text[51328];
char g_sprites_text[225536];

// The loops check these limits before each record, which leaves headroom for the record being
// added and the closing "]}": 51328 - 50815 = 513 bytes for the logs, and 225536 - 225376 = 160
// bytes for sprites.
constexpr size_t LOG_TEXT_LIMIT = 50815;
constexpr size_t SPRITES_TEXT_LIMIT = 225376;

// Appends formatted text, never past the buffer; the length stops growing
// once the buffer is full.
struct Text {
  // Caller-owned storage; Text only writes into it and keeps it NUL-terminated at buffer[length].
  char* buffer;
  size_t capacity;
  size_t length;
  __attribute__((format(printf, 2, 3))) void add(const char* format, ...) {
    // Returns when only the terminator's byte is left, so a full buffer ignores further calls.
    if (length + 1 >= capacity) return;
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full formatted length even when it truncates, so n can exceed the
    // space left.
    int n = std::vsnprintf(buffer + length, capacity - length, format, args);
    va_end(args);
    if (n < 0) return;
    // Clamps length to the bytes actually written. For example, capacity 10, length 5 and n 8:
    // four characters plus NUL are written and length becomes 9, so the next call returns at once.
    length += static_cast<size_t>(n) < capacity - length ? static_cast<size_t>(n) : capacity - length - 1;
  }
};

// Plain substring search, not JSON parsing: takes the first "since" key, skips spaces after its
// colon and reads decimal digits. It returns 0 when the key, the colon or the digits are missing,
// and longer numbers wrap modulo 2^32.
uint32_t parse_since(const char* request) {
  if (!request) return 0;
  const char* word = std::strstr(request, "\"since\"");
  if (!word) return 0;
  // Skips the seven characters of "since" with its quotes.
  const char* colon = std::strchr(word + 7, ':');
  if (!colon) return 0;
  const char* p = colon + 1;
  while (*p == ' ') ++p;
  uint32_t v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10 + static_cast<uint32_t>(*p++ - '0');
  return v;
}

// Oldest serial still held in a ring of `ring` entries after `count` appends, raised to `since`.
// For example, count 300 and ring 256 give 44; since 100 then gives 100. A since at or past count
// makes the caller's loop list nothing.
uint32_t start_serial(uint32_t count, uint32_t ring, uint32_t since) {
  uint32_t start = count >= ring ? count - ring : 0;
  return since > start ? since : start;
}

}  // namespace

void custom_video(int id) {
  const WidescreenState& s = g_widescreen;
  Text t{g_video_text, sizeof g_video_text, 0};
  // "enabled" is 1 for any nonzero mode. "sprites" and "displayed" read the current snapshot and
  // fall back to 0 when there is none.
  t.add("{\"id\":%d,\"enabled\":%d,\"scene\":\"%s\",\"room\":[%u,%u],\"wide_lines\":%u,\"native_lines\":%u,"
        "\"edge_shifts\":%u,\"width\":%d,\"view_left\":%d,\"camera\":%d,\"native_x\":%d,\"bg_x_128\":%d,"
        "\"frames\":%u,\"terrain_checks\":%u,\"terrain_errors\":%u,\"wave_hits\":%u,\"wave_misses\":%u,"
        "\"sprites\":%u,\"spawn_mode\":\"%s\",\"spawned\":%u,\"sprite_overflow\":%u,\"published\":%u,"
        "\"displayed\":%u}",
        id, s.mode != 0 ? 1 : 0, widescreen_scene_name(s.scene), static_cast<unsigned>(s.room_left),
        static_cast<unsigned>(s.room_right), s.wide_lines, s.native_lines, s.edge_shifts, s.width, s.view_left,
        s.camera, s.native_x, s.bg_x_128, s.frames, s.terrain_checks, s.terrain_errors, s.wave_hits, s.wave_misses,
        s.current ? s.current->piece_count : 0u, widescreen_get_spawn_range(), s.spawned, s.sprite_overflow,
        s.published, s.current ? s.current->serial : 0u);
  session_publish_json(g_video_text);
}

// A client can page through the log by sending the serial after the last one it received as
// "since". Each reply is capped at 256 records, or fewer when the text limit is reached first.
void vxm_spawns(int id, const char* request) {
  const WidescreenState& s = g_widescreen;
  Text t{g_spawns_text, sizeof g_spawns_text, 0};
  t.add("{\"id\":%d,\"count\":%u,\"spawns\":[", id, s.spawn_count);
  uint32_t listed = 0;
  for (uint32_t serial = start_serial(s.spawn_count, WS_SPAWN_LOG, parse_since(request));
       serial < s.spawn_count && listed < 256 && t.length <= LOG_TEXT_LIMIT; ++serial, ++listed) {
    // Masking by WS_SPAWN_LOG - 1 needs that size to be a power of two. Serials older than the
    // ring are skipped by start_serial because their entries have been overwritten.
    const SpawnRecord& r = s.spawn_log[serial & (WS_SPAWN_LOG - 1)];
    t.add("%s{\"serial\":%u,\"frame\":%u,\"caller\":\"%06X\",\"writer\":\"%06X\",\"creator\":\"%08X\","
          "\"slot\":\"%04X\",\"type\":%u,\"x\":%d,\"screen_x\":%d,\"shift\":%d,\"camera\":%u,\"map\":%u,"
          "\"stage\":%u,\"flags\":%u,\"filled\":%u}",
          listed ? "," : "", r.serial, r.frame, r.caller, r.writer, r.creator, r.slot, r.type, r.x, r.screen_x,
          r.shift, r.camera, r.map, r.stage, r.flags, r.filled);
  }
  // Always appended, so even a reply cut off by a limit stays closed JSON.
  t.add("]}");
  session_publish_json(g_spawns_text);
}

// Same paging scheme as the spawn log, over the frame-history ring, at most 128 frames per reply.
void custom_video_history(int id, const char* request) {
  const WidescreenState& s = g_widescreen;
  Text t{g_history_text, sizeof g_history_text, 0};
  t.add("{\"id\":%d,\"count\":%u,\"frames\":[", id, s.history_count);
  uint32_t listed = 0;
  for (uint32_t i = start_serial(s.history_count, WS_FRAME_HISTORY, parse_since(request));
       i < s.history_count && listed < 128 && t.length <= LOG_TEXT_LIMIT; ++i, ++listed) {
    // WS_FRAME_HISTORY must also be a power of two for this mask.
    const FrameRecord& r = s.history[i & (WS_FRAME_HISTORY - 1)];
    t.add("%s{\"i\":%u,\"frame\":%u,\"serial\":%u,\"stage\":%u,\"map\":%u,\"kind\":%u,\"width\":%u,\"camera\":%d,"
          "\"native_camera\":%d,\"actor_camera\":%d,\"view_left\":%d,\"origin\":%d,\"room\":[%d,%d],"
          "\"wrap\":[%u,%u],\"sparse\":[%u,%u],\"copied\":%u,\"native_lines\":%u,\"sprites\":%u}",
          listed ? "," : "", i, r.frame, r.serial, r.stage, r.map, r.kind, r.width, r.camera, r.native_camera,
          r.actor_camera, r.view_left, r.origin, r.room_left, r.room_right, r.wrap_a, r.wrap_b, r.sparse_a,
          r.sparse_b, r.copied, r.native_lines, r.sprites);
  }
  t.add("]}");
  session_publish_json(g_history_text);
}

// With no current snapshot, the reply has serial and camera 0 and an empty list. Otherwise pieces
// are listed while all three bounds hold: the count, the array size and the text limit.
void custom_video_sprites(int id) {
  const WidescreenState& s = g_widescreen;
  Text t{g_sprites_text, sizeof g_sprites_text, 0};
  const WidescreenSnapshot* snap = s.current;
  t.add("{\"id\":%d,\"serial\":%u,\"camera\":[%d,%d],\"sprites\":[", id, snap ? snap->serial : 0u,
        snap ? snap->camera_x : 0, snap ? snap->camera_y : 0);
  if (snap)
    for (uint32_t i = 0; i < snap->piece_count && i < WS_MAX_PIECES && t.length < SPRITES_TEXT_LIMIT; ++i) {
      const SpritePiece& p = snap->pieces[i];
      t.add("%s{\"x\":%d,\"y\":%d,\"attr\":%u,\"size\":%u,\"screen\":%u,\"front\":%u,\"object\":\"%04X\","
            "\"type\":%u}",
            i ? "," : "", p.x, p.y, p.attr, p.size, p.screen, p.front, p.object, p.type);
    }
  t.add("]}");
  session_publish_json(g_sprites_text);
}

// Providers 0 to 3 map to the four buffers, which are empty until their function first runs. Any
// other value gives an empty string.
const char* widescreen_json_text(int provider) {
  switch (provider) {
    case 0: return g_video_text;
    case 1: return g_spawns_text;
    case 2: return g_history_text;
    case 3: return g_sprites_text;
    default: return "";
  }
}
