// The widescreen half of the address hook: game-state capture for the
// renderer, the spawn log, and the hooks that widen the game's object window.
#include <cstring>

#include "runtime/adapter/widescreen.h"
#include "game/common/entries.h"
#include "game/common/rom_tables.h"
#include "runtime/adapter/widescreen_ram.h"
#include "runtime/exec/dispatch.h"
#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"

namespace {

// One edge-shift hook. The tiled flag selects the scene test and whether x is made relative to the
// camera. With zero_is_left, x == 0 counts as the left edge. An x at or above threshold counts as
// the right edge.
struct EdgeShiftRow {
  uint32_t address;
  uint8_t tiled;
  uint8_t zero_is_left;
  int16_t threshold;
};

constexpr EdgeShiftRow EDGE_SHIFT_TABLE[26] = {
    {0x01378C, 1, 0, 304}, {0x013814, 1, 0, 304}, {0x013898, 1, 0, 304}, {0x0138C0, 1, 0, 304},
    {0x0138E8, 1, 0, 320}, {0x01986A, 1, 0, 320}, {0x020ED6, 1, 0, 320}, {0x03027C, 1, 0, 320},
    {0x0303E2, 1, 0, 320}, {0x03077E, 1, 0, 320}, {0x016E04, 0, 1, 320}, {0x016E38, 0, 1, 320},
    {0x02ED8A, 0, 0, 320}, {0x02EDB2, 0, 0, 320}, {0x02F8FE, 0, 0, 320}, {0x031CD2, 0, 0, 320},
    {0x036C74, 0, 0, 320}, {0x0390D0, 0, 0, 320}, {0x03910E, 0, 0, 320}, {0x0391A0, 0, 0, 320},
    {0x03B5E0, 0, 0, 320}, {0x03C396, 0, 0, 320}, {0x03CF86, 0, 0, 320}, {0x03CFF2, 0, 0, 320},
    {0x03D216, 0, 0, 320}, {0x03D2A2, 0, 0, 320},
};

// Rows whose spawn step reaches the hook after a failed slot search too, with
// carry set and A2 left on a live slot below the searched range: a set carry
// there means nothing was spawned.
constexpr uint32_t SPAWN_MISS_IS_CARRY[] = {0x01986A};

// Fixed hook addresses that widescreen_address_hook compares against its masked 24-bit address.
constexpr uint32_t HOOK_CLEAR_SLOT = 0x0116B0;
constexpr uint32_t HOOK_SPRITE_DMA = 0x002358;
constexpr uint32_t HOOK_PIECES_START = 0x001FB0;
constexpr uint32_t HOOK_PIECES = 0x0021AE;
constexpr uint32_t HOOK_PIECE_LOOP = 0x0021B4;
constexpr uint32_t HOOK_WAVE = 0x007DFC;
constexpr uint32_t HOOK_LAYOUT_SPAWN = 0x0113D8;
constexpr uint32_t HOOK_LAYOUT_OBJECT = 0x0115EA;
constexpr uint32_t BAND_HOOKS[5] = {0x0069BE, 0x006AD2, 0x006BDA, 0x007964, 0x00803A};
constexpr uint32_t CULL_RIGHT[2] = {0x0020AE, 0x002128};
constexpr uint32_t CULL_LEFT[2] = {0x0020BE, 0x002138};

CpuBlock& cpu() { return g_machine.cpu; }
const uint8_t* live() { return g_machine.m68k_ram; }
uint8_t* live_mut() { return g_machine.m68k_ram; }

uint8_t mem8(uint32_t a) { return widescreen_read8(live(), a); }
uint16_t mem16(uint32_t a) { return widescreen_read16(live(), a); }

bool is_band_hook(uint32_t a) {
  for (uint32_t b : BAND_HOOKS)
    if (a == b) return true;
  return false;
}

const EdgeShiftRow* edge_row(uint32_t a) {
  for (const EdgeShiftRow& r : EDGE_SHIFT_TABLE)
    if (r.address == a) return &r;
  return nullptr;
}

// The 24-bit return address on top of the 68000 stack.
uint32_t stack_return_address() {
  // The 68000 pushes a 32-bit return address at SP. Bytes 1 to 3 give the low 24 bits, so the
  // bytes 00 01 23 4A read as 0x01234A.
  uint32_t sp = cpu().a[7];
  return static_cast<uint32_t>(mem8(sp + 1)) << 16 | static_cast<uint32_t>(mem8(sp + 2)) << 8 | mem8(sp + 3);
}

uint32_t creator_of_a1() {
  // Packs the word stored at A1 into the high half and A1's own low 16 bits into the low half.
  uint32_t a1 = cpu().a[1];
  return static_cast<uint32_t>(mem16(a1)) << 16 | (a1 & 0xFFFF);
}

// Claims the next ring entry, overwriting the oldest once spawn_count passes WS_SPAWN_LOG. The
// serial is the running count before the increment.
SpawnRecord* append_spawn() {
  WidescreenState& s = g_widescreen;
  SpawnRecord* r = &s.spawn_log[s.spawn_count & (WS_SPAWN_LOG - 1)];
  std::memset(r, 0, sizeof *r);
  r->serial = s.spawn_count++;
  r->frame = session_frame_stamp();
  return r;
}

// ---- Capture ------------------------------------------------------------------

void capture_start_pieces() {
  // Starts a new piece pass: drops the staged pieces and stores the screen-origin words plus 128
  // as the camera.
  WidescreenSnapshot& st = g_widescreen.staging;
  st.piece_count = 0;
  st.camera_x = static_cast<int16_t>(ram_word(live(), ::ram::screen_origin) + 128);
  st.camera_y = static_cast<int16_t>(ram_word(live(), (::ram::screen_origin + 4)) + 128);
  st.stage = ram_word(live(), ::ram::stage_id);
}

void capture_pieces() {
  WidescreenState& s = g_widescreen;
  // At this hook A1's low word is the object's slot and A4 points at its frame list: a word n,
  // then n + 1 entries of 8 bytes.
  const uint32_t slot = cpu().a[1] & 0xFFFF;
  const uint32_t obj = 0xFF0000 | slot;
  const uint32_t frame = cpu().a[4];
  uint32_t n = mem16(frame);
  // A count above 2047 is treated as no list, and nothing is staged.
  if (n > 2047) return;
  const uint16_t type = mem16(obj);
  const bool priority = mem8(obj + 24) != 0;
  const uint8_t override_pal = mem8(obj + 25);
  const bool facing = mem8(obj + 26) != 0;
  const bool vflip = mem8(obj + 27) != 0;
  const uint8_t flags = mem8(obj + 39);
  const bool screen = (flags & 4) != 0;
  // Slots at or past the low word of run_end are marked front.
  const bool front = slot >= (ram_long(live(), ::ram::run_end) & 0xFFFF);
  const bool parallax = type == 59 || type == 7;
  for (uint32_t k = 0; k <= n; ++k) {
    uint32_t p = frame + 2 + 8 * k;
    int xoff = static_cast<int16_t>(mem16(p));
    int yoff = static_cast<int16_t>(mem16(p + 2));
    uint8_t c = mem8(p + 5);
    uint16_t tile = mem16(p + 6);
    // Bits 2-3 of the size byte give the width and bits 0-1 the height, in 8-pixel cells. For
    // example, c = 0x0D gives 4 by 2 cells.
    int width = ((c >> 2) & 3) + 1;
    int height = (c & 3) + 1;
    uint32_t pal = (override_pal & 0x80) ? (override_pal & 3) : ((c >> 5) & 3);
    // Tile in bits 0-10. The horizontal flip (bit 11) is the object's facing XOR the piece's own
    // flip, and the vertical flip (bit 12) works the same way. Palette goes in bits 13-14 and
    // priority in bit 15.
    uint16_t attr = static_cast<uint16_t>((tile & 0x7FF) | ((facing != ((c & 0x10) != 0)) ? 0x800 : 0) |
                                          ((vflip != ((c & 0x80) != 0)) ? 0x1000 : 0) | pal << 13 |
                                          (priority ? 0x8000 : 0));
    // Mirrors the piece about the origin. With width 4 and xoff 5, facing gives -5 - 24 - 8 = -37,
    // so the piece spans -37..-6 instead of 5..36.
    int x = facing ? -xoff - 8 * (width - 1) - 8 : xoff;
    int y = vflip ? -yoff - 8 * (height - 1) - 8 : yoff;
    // Screen-flagged objects use the words at +40 and +44 less 128. Others use world coordinates
    // at +6 and +10.
    if (screen) {
      x += static_cast<int16_t>(mem16(obj + 40)) - 128;
      y += static_cast<int16_t>(mem16(obj + 44)) - 128;
    } else {
      x += static_cast<int16_t>(mem16(obj + 6));
      y += static_cast<int16_t>(mem16(obj + 10));
    }
    WidescreenSnapshot& st = s.staging;
    if (st.piece_count < WS_MAX_PIECES) {
      SpritePiece& piece = st.pieces[st.piece_count++];
      piece.x = x;
      piece.y = y;
      piece.attr = attr;
      piece.x_fraction = mem16(obj + 8);
      piece.object = static_cast<uint16_t>(slot);
      piece.type = type;
      piece.size = c & 15;
      piece.screen = screen;
      piece.front = front;
      piece.parallax = parallax;
    } else {
      // Counts each piece dropped past WS_MAX_PIECES, not each object.
      ++s.sprite_overflow;
    }
  }
}

// Runs at the sprite-DMA hook. It freezes RAM and the sprite table into staging, stamps the new
// published count, and copies the whole snapshot into a three-slot ring at published % 3.
void capture_snapshot() {
  WidescreenState& s = g_widescreen;
  std::memcpy(s.staging.ram, live(), sizeof s.staging.ram);
  std::memcpy(s.staging.sprite_table, live() + (::ram::sprite_table_buffer & 0xFFFF), WS_SPRITE_TABLE_BYTES);
  ++s.published;
  s.staging.serial = s.published;
  std::memcpy(static_cast<void*>(&s.ring[s.published % 3]), &s.staging, sizeof s.staging);
}

void capture_wave() {
  WidescreenState& s = g_widescreen;
  const CpuBlock& c = cpu();
  // Records only when D2's low word is 31 and A3's low word is 0xF600 (set 0) or 0xF602 (set 1).
  if ((c.d[2] & 0xFFFF) != 31) return;
  uint32_t a3 = c.a[3] & 0xFFFF;
  int set;
  if (a3 == 0xF600) {
    set = 0;
  } else if (a3 == 0xF602) {
    set = 1;
  } else {
    return;
  }
  ++s.wave_counter;
  // Both sets share one counter, so a set's four slots are filled by counter & 3 with gaps.
  // Readers match entries by their serial.
  WaveRecord& r = s.waves[set][s.wave_counter & 3];
  r.serial = s.wave_counter;
  r.phase = static_cast<uint16_t>(c.d[1]);
  r.step = static_cast<uint16_t>(c.d[6]);
  r.camera_y = ram_word(live(), ::ram::camera_y);
  r.offset = static_cast<uint16_t>(c.a[5]);
  r.base = static_cast<uint16_t>(c.a[4]);
  r.shift = static_cast<uint8_t>(c.d[0] & 15);
  r.floor = ram_word(live(), ::ram::colwave_plane) != 0;
}

void capture_band() {
  WidescreenState& s = g_widescreen;
  const CpuBlock& c = cpu();
  uint32_t a3 = c.a[3] & 0xFFFF;
  // Accepts even A3 words from 0xEC00 to 0xEC3F, which gives 32 entries, and only when D3 has no
  // bits from 5 to 15 set.
  if ((a3 & 1) || a3 < 0xEC00 || a3 > 0xEC3F) return;
  if (c.d[3] & 0xFFE0) return;
  // Entry 0xEC00 opens a new, cleared record in a three-slot ring. Later entries fill that same
  // record, for example 0xEC1A goes to entry 13.
  if (a3 == 0xEC00) {
    ++s.band_counter;
    std::memset(static_cast<void*>(&s.bands[s.band_counter % 3]), 0, sizeof(BandRecord));
  }
  BandRecord& r = s.bands[s.band_counter % 3];
  r.serial = s.band_counter;
  r.scroll_mode = ram_word(live(), ::ram::scroll_mode);
  r.stage = ram_word(live(), ::ram::stage_id);
  BandEntry& e = r.entries[(a3 - 0xEC00) / 2];
  int32_t d4 = static_cast<int32_t>(c.d[4]);
  int32_t d5 = static_cast<int32_t>(c.d[5]);
  // D4 less D5 arithmetic-shifted by D3's low five bits, done unsigned to wrap. For example, D4
  // 0x10000, D5 0x800 and D3 3 give 0xFF00. When D3 is 0, the base is just D4.
  e.base = (c.d[3] & 0xFFFF) != 0 ? static_cast<int32_t>(static_cast<uint32_t>(d4) -
                                                          static_cast<uint32_t>(d5 >> (c.d[3] & 31)))
                                  : d4;
  e.source = d5;
  // High word of -D4. For example, D4 0x00050000 gives 0xFFFB0000, stored as 0xFFFB.
  e.scroll = static_cast<uint16_t>((0u - c.d[4]) >> 16);
  e.shift = static_cast<uint8_t>(c.d[3]);
  e.valid = 1;
}

// ---- Spawn log ------------------------------------------------------------------

void log_clear_slot() {
  uint32_t a2 = cpu().a[2] & 0xFFFFFF;
  // Logs only when A2 points into the 0xFFC000..0xFFDFFF object slots. The other fields are filled
  // later by process_spawns.
  if (a2 < 0xFFC000 || a2 > 0xFFDFFF) return;
  SpawnRecord* r = append_spawn();
  r->caller = r->writer = stack_return_address();
  r->creator = creator_of_a1();
  r->slot = static_cast<uint16_t>(a2);
}

void process_spawns() {
  WidescreenState& s = g_widescreen;
  // The write observer is installed on the first call, which comes from the DMA hook.
  if (!s.write_watch_installed) {
    glue_set_write_observer(widescreen_slot_write_watch);
    s.write_watch_installed = 1;
  }
  // Unsigned differences stay right across wraparound. If more records arrived than the ring
  // holds, the unread ones that were overwritten are skipped.
  if (s.spawn_count - s.processed > WS_SPAWN_LOG) s.processed = s.spawn_count - WS_SPAWN_LOG;
  bool noted[64] = {};
  while (s.processed != s.spawn_count) {
    SpawnRecord* r = &s.spawn_log[s.processed & (WS_SPAWN_LOG - 1)];
    widescreen_fill_spawn_record(r);
    // Slots are 128 bytes from 0xC000, so 0xC180 marks index 3. The & 63 keeps any slot inside the
    // array.
    noted[((r->slot - 0xC000u) >> 7) & 63] = true;
    ++s.processed;
  }
  for (uint32_t n = 0; n < 64; ++n) {
    uint16_t type = ram_word(live(), ::ram::object_table + 128 * n);
    // Catches slots 2 and up whose type word became a new nonzero value without a logged clear. It
    // builds their record from the last write seen by the slot watch.
    if (n >= 2 && type != 0 && type != s.last_type[n] && !noted[n]) {
      SpawnRecord* r = append_spawn();
      r->slot = static_cast<uint16_t>(0xC000 + 128 * n);
      r->writer = s.slot_watch[n].writer;
      r->creator = s.slot_watch[n].creator;
      widescreen_fill_spawn_record(r);
      // append_spawn raised spawn_count, so processed rises with it; otherwise the next pass would
      // fill this record again.
      ++s.processed;
    }
    // Updated for every slot, including noted ones, so the next frame compares against this
    // frame's type.
    s.last_type[n] = type;
  }
}

// ---- Widening --------------------------------------------------------------------

struct ViewValues {
  int geometry;
  int kind;
  int cx;
  int left_ext;
  int right_ext;
};

// Sets N, Z, V and C as CMP.W #imm with the word operand would; X stays.
void compare_word(uint16_t value, uint16_t constant) {
  // Carry means unsigned borrow (constant > value). V means the operands' signs differ and the
  // result's sign differs from value's. For example, 0x0010 against 0x0020 gives 0xFFF0 with N and
  // C set.
  uint16_t result = static_cast<uint16_t>(value - constant);
  uint16_t sr = cpu().sr & static_cast<uint16_t>(~(SR_N | SR_Z | SR_V | SR_C));
  if (result & 0x8000) sr |= SR_N;
  if (result == 0) sr |= SR_Z;
  if (((value ^ constant) & (value ^ result)) & 0x8000) sr |= SR_V;
  if (constant > value) sr |= SR_C;
  cpu().sr = sr;
}

void edge_shift(const EdgeShiftRow& row, const ViewValues& v) {
  WidescreenState& s = g_widescreen;
  uint16_t stage = ram_word(live(), ::ram::stage_id);
  // Stage 3 with geometry 5 is left as the game has it, here and in layout_spawner.
  if (stage == 3 && v.geometry == 5) return;
  // Tiled rows act only in tiled scenes; other rows act only when geometry is 1.
  if (row.tiled ? v.kind != SCENE_TILED : v.geometry != 1) return;
  for (uint32_t a : SPAWN_MISS_IS_CARRY)
    if (a == row.address && (cpu().sr & SR_C)) return;
  uint32_t slot = cpu().a[2];
  if ((slot & 0xFFFFFF) < 0xFF0000) return;  // not a RAM slot: nothing to move
  // The x word at slot + 6. For tiled rows it becomes relative to the camera, so the threshold is
  // a screen position.
  int x = static_cast<int16_t>(ram_word(live(), slot + 6));
  if (row.tiled) x -= v.cx;
  int shift;
  // The left edge moves by -left_ext, the right edge by +right_ext, and anything between is left
  // alone. For example, with threshold 320, x = 330 and right_ext 107, the word grows by 107.
  if (x < 0 || (x == 0 && row.zero_is_left)) {
    shift = -v.left_ext;
  } else if (x < row.threshold) {
    return;
  } else {
    shift = v.right_ext;
  }
  if (shift == 0) return;
  // A 16-bit add, so it wraps as the game's own word arithmetic would.
  ram_set_word(live_mut(), slot + 6, static_cast<uint16_t>(ram_word(live(), slot + 6) + shift));
  ++s.edge_shifts;
}

// Keeps only the low word and clears the high word.
void set_reg(uint32_t& r, int value) { r = static_cast<uint32_t>(value) & 0xFFFF; }

// Runs the game's two chunk spawners over the wide window; 1 when it did.
int layout_spawner(int kind, int geometry) {
  WidescreenState& s = g_widescreen;
  // Only tiled scenes outside geometry 9 are handled. A 0 result lets the hook fall through.
  if (kind != SCENE_TILED || geometry == 9) return 0;
  const CpuBlock saved = cpu();
  const int cx = ram_word(live(), ::ram::camera_x);
  const int cy = ram_word(live(), ::ram::camera_y);
  WidescreenRoom room = widescreen_room(cx, live());
  // Right-hand cap on the spawn span: the scroll limit plus 321.
  const int R = ram_word(live(), ::ram::scroll_max_x) + 321;
  const int view_left = widescreen_view_left(cx, s.last_width, live());
  // The wide view clipped to the room, with a 32-pixel margin on each side. The left side clips
  // only when the room is valid.
  int right = (room.hi < view_left + s.last_width ? room.hi : view_left + s.last_width) + 32;
  int lo = room.valid ? room.lo : 0;
  int left = (view_left > lo ? view_left : lo) - 32;
  if (ram_word(live(), ::ram::stage_id) == 3 && geometry == 5) {
    right = cx + 352;
    left = cx - 32;
  }
  // The union with the native span cx-32..cx+352, clamped to 0..R, so the native area is always
  // covered.
  int start = left < cx - 32 ? left : cx - 32;
  if (start < 0) start = 0;
  int end = right > cx + 352 ? right : cx + 352;
  if (end > R) end = R;
  // Chunks are 256 pixels, aligned down, so a start of 861 begins at chunk 768.
  const int first = start & ~0xFF;
  // Sign-extended row-shift word selected by geometry.
  const uint32_t a4 = static_cast<uint32_t>(static_cast<int32_t>(
      static_cast<int16_t>(widescreen_read16(live(), ::rom::LAYOUT_ROW_SHIFT_TABLE + 2 * geometry))));
  for (int pass = 0; pass < 2; ++pass) {
    for (int chunk = first; chunk < end; chunk += 256) {
      CpuBlock& c = cpu();
      c.d[2] = static_cast<uint32_t>(start);
      set_reg(c.d[3], cy);
      set_reg(c.d[4], end);
      set_reg(c.d[5], cy + 256);
      set_reg(c.d[6], chunk);
      set_reg(c.d[7], pass == 0 ? cy : cy + 256);
      c.a[4] = a4;
      // Each chunk runs twice: once for the top row at cy and once for the bottom row at cy + 256.
      dispatch_address(pass == 0 ? ::at::obj_spawn_cell_top : ::at::obj_spawn_cell_bottom);
    }
  }
  // The game resumes with its own registers. Whatever the dispatched routines left in RAM stays.
  cpu() = saved;
  return 1;
}

}  // namespace

// Must name every address widescreen_address_hook acts on, or that address is never handled.
int widescreen_is_hook_address(uint32_t a) {
  if (a == HOOK_CLEAR_SLOT || a == HOOK_SPRITE_DMA || a == HOOK_PIECES_START || a == HOOK_PIECES ||
      a == HOOK_PIECE_LOOP || a == HOOK_WAVE || a == HOOK_LAYOUT_SPAWN || a == HOOK_LAYOUT_OBJECT)
    return 1;
  if (is_band_hook(a) || edge_row(a)) return 1;
  for (int i = 0; i < 2; ++i)
    if (a == CULL_LEFT[i] || a == CULL_RIGHT[i]) return 1;
  return 0;
}

int widescreen_address_hook(uint32_t address) {
  WidescreenState& s = g_widescreen;
  address &= 0xFFFFFF;
  // The clear-slot and DMA spawn logging run before the mode check, so the spawn log fills even
  // with the widescreen mode off.
  if (address == HOOK_CLEAR_SLOT) {
    log_clear_slot();
    return 0;
  }
  if (address == HOOK_SPRITE_DMA) process_spawns();
  if (s.mode == 0) return 0;
  // Band and wave captures return early. Pieces, then the snapshot, are captured before any
  // widening.
  if (is_band_hook(address)) {
    capture_band();
    return 0;
  }
  if (address == HOOK_WAVE) {
    capture_wave();
    return 0;
  }
  if (address == HOOK_PIECES_START) capture_start_pieces();
  if (address == HOOK_PIECES) capture_pieces();
  if (address == HOOK_SPRITE_DMA) capture_snapshot();

  // Widening applies only with the expanded spawn range and a width above 320.
  if (!s.expanded || s.last_width <= 320) return 0;
  const int geometry = ram_word(live(), ::ram::scroll_geometry);
  // The only path that returns 1, and only when layout_spawner ran.
  if (address == HOOK_LAYOUT_SPAWN) {
    if (geometry >= 1 && geometry <= 9 && layout_spawner(widescreen_scene_kind(live()), geometry)) return 1;
    return 0;
  }
  if (address == HOOK_LAYOUT_OBJECT) {
    ++s.spawned;
    return 0;
  }
  // For objects without the screen flag (bit 2 of +39), a screen x outside 0..511 clears carry
  // before the game tests it.
  if (address == HOOK_PIECE_LOOP) {
    uint32_t obj = cpu().a[1];
    if (!(mem8(obj + 39) & 4)) {
      int sx = static_cast<int16_t>(mem16(obj + 40));
      if (sx < 0 || sx > 511) cpu().sr &= static_cast<uint16_t>(~SR_C);
    }
    return 0;
  }

  const EdgeShiftRow* row = edge_row(address);
  const bool cull_right = address == CULL_RIGHT[0] || address == CULL_RIGHT[1];
  const bool cull_left = address == CULL_LEFT[0] || address == CULL_LEFT[1];
  if (!row && !cull_right && !cull_left) return 0;

  // Edge and cull hooks use the geometry range 1 to 9.
  if (geometry < 1 || geometry > 9) return 0;
  ViewValues v{};
  v.geometry = geometry;
  v.kind = widescreen_scene_kind(live());
  v.cx = ram_word(live(), ::ram::camera_x);
  int view_left = widescreen_view_left(v.cx, s.last_width, live());
  int view_right = view_left + s.last_width;
  // In tiled scenes the view is clipped to the room, so extensions never pass its edges.
  if (v.kind == SCENE_TILED) {
    WidescreenRoom room = widescreen_room(v.cx, live());
    if (view_left < room.lo) view_left = room.lo;
    if (view_right > room.hi) view_right = room.hi;
  }
  // The extensions beyond the native 320-pixel window. For example, cx 1000, view_left 893 and
  // width 534 give left_ext 107 and right_ext 1427 - 1320 = 107.
  v.left_ext = v.cx - view_left > 0 ? v.cx - view_left : 0;
  v.right_ext = view_right - v.cx - 320 > 0 ? view_right - v.cx - 320 : 0;

  if (row) {
    edge_shift(*row, v);
    return 0;
  }
  uint32_t obj = cpu().a[1];
  // Screen-flagged objects keep the game's own cull result.
  if (mem8(obj + 39) & 4) return 0;
  uint16_t sx = mem16(obj + 40);
  // Replaces the game's compare with widened bounds: right 544 + right_ext, for example 651, and
  // left 32 - left_ext, where -75 compares as the word 0xFFB5.
  if (cull_right) compare_word(sx, static_cast<uint16_t>(544 + v.right_ext));
  if (cull_left) compare_word(sx, static_cast<uint16_t>(32 - v.left_ext));
  return 0;
}

// Accepts only "expanded" and "original". Any other name, or null, leaves the range unchanged and
// returns 0.
int widescreen_set_spawn_range(const char* name) {
  if (!name) return 0;
  if (!std::strcmp(name, "expanded")) {
    g_widescreen.expanded = 1;
    return 1;
  }
  if (!std::strcmp(name, "original")) {
    g_widescreen.expanded = 0;
    return 1;
  }
  return 0;
}

const char* widescreen_get_spawn_range() { return g_widescreen.expanded ? "expanded" : "original"; }

void widescreen_slot_write_watch(uint32_t address, uint8_t, uint32_t) {
  address &= 0xFFFFFF;
  // Starts at 0xFFC100, so slots 0 and 1 are ignored, matching the n >= 2 check in process_spawns.
  if (address < 0xFFC100 || address > 0xFFDFFF) return;
  // Only writes to a slot's first two bytes, its type word, are recorded.
  if (((address - 0xFFC000) & 127) > 1) return;
  SlotWatch& w = g_widescreen.slot_watch[(address - 0xFFC000) >> 7];
  w.writer = stack_return_address();
  w.creator = creator_of_a1();
}

// Reads the slot at fill time, so the record shows the object as it is then, not at the moment of
// the clear.
void widescreen_fill_spawn_record(SpawnRecord* r) {
  if (!r) return;
  const uint32_t obj = 0xFF0000u | r->slot;
  const uint8_t* ram = live();
  r->type = ram_word(ram, obj);
  r->x = static_cast<int16_t>(ram_word(ram, obj + 6));
  r->camera = ram_word(ram, ::ram::camera_x);
  uint16_t geometry = ram_word(ram, ::ram::scroll_geometry);
  r->map = static_cast<uint8_t>(geometry);
  r->stage = static_cast<uint8_t>(ram_word(ram, ::ram::stage_id));
  uint16_t sx = ram_word(ram, obj + 40);
  // A nonzero word at +40 is the screen x plus 128. Otherwise, geometry 1 uses x as it stands, and
  // other maps subtract the camera.
  if (sx != 0) {
    r->screen_x = static_cast<int16_t>(sx - 128);
  } else if ((geometry & 0xFF) == 1) {
    r->screen_x = r->x;
  } else {
    r->screen_x = static_cast<int16_t>(r->x - r->camera);
  }
  r->filled = 1;
  r->flags = ram_byte(ram, obj + 39);
}
