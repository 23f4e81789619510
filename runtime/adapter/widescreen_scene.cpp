// How the widescreen mod reads the game's own variables: scene kind, the
// room the wide view may show, its placement, and stage layout cells.
#include "runtime/adapter/widescreen.h"
#include "runtime/adapter/widescreen_ram.h"
#include "runtime/exec/machine.h"

// Reads one byte of the 24-bit 68000 address space without going through the bus. Addresses below
// $100000 come from the ROM image and $FF0000 and up come from the given RAM copy; anything in
// between reads as 0.
uint8_t widescreen_read8(const uint8_t* ram, uint32_t address) {
  address &= 0xFFFFFF;
  if (address < 0x100000) return g_machine.rom_image[address];
  if (address >= 0xFF0000) return ram[address & 0xFFFF];
  return 0;
}

uint16_t widescreen_read16(const uint8_t* ram, uint32_t address) {
  // Big-endian: the byte at address is the high half. Both halves go through widescreen_read8, so
  // a word straddling the ROM end takes 0 for its second byte.
  return static_cast<uint16_t>(widescreen_read8(ram, address) << 8 | widescreen_read8(ram, address + 1));
}

int widescreen_scene_kind(const uint8_t* s) {
  uint16_t mode = ram_word(s, ::ram::game_mode);
  // Only game modes 4 and 7 can have a scene at all, and a null block_defs_ptr also means no
  // scene.
  if (mode != 4 && mode != 7) return SCENE_NONE;
  if (ram_long(s, ::ram::block_defs_ptr) == 0) return SCENE_NONE;
  uint16_t geometry = ram_word(s, ::ram::scroll_geometry);
  uint16_t stage = ram_word(s, ::ram::stage_id);
  uint32_t layout = ram_long(s, ::ram::layout_ptr);
  // Geometry 9 is tiled unless a listed case forces planar. Stage 2 counts as planar only while
  // scroll_max_x differs from camera_x.
  if (geometry == 9) {
    if (stage == 2 && ram_word(s, ::ram::scroll_max_x) != ram_word(s, ::ram::camera_x)) return SCENE_PLANAR;
    if (stage == 11) return SCENE_PLANAR;
    if (layout == 0) return SCENE_PLANAR;
    if (ram_word(s, ::ram::layout_masks) == 0xFFFF) return SCENE_PLANAR;
    return SCENE_TILED;
  }
  if (geometry == 3 && stage == 21) return SCENE_PLANAR;
  // Geometries 2 to 8 need a layout pointer to be tiled. Geometry 1 is planar, and every other
  // value gives no scene.
  if (geometry >= 2 && geometry <= 8) return layout != 0 ? SCENE_TILED : SCENE_NONE;
  return geometry == 1 ? SCENE_PLANAR : SCENE_NONE;
}

WidescreenRoom widescreen_room(int cx, const uint8_t* s) {
  // Both limits are signed words, and the 320-pixel base view is added to the upper limit and the
  // right edge. Limits 0 and 1000 with scroll_max_x 1200 give lo 0, hi 1320 and right 1521; 0+319
  // < 1320 <= 1521, so the room is valid.
  int lo_limit = static_cast<int16_t>(ram_word(s, ::ram::camera_limits));
  int hi_limit = static_cast<int16_t>(ram_word(s, (::ram::camera_limits + 2))) + 320;
  int right = ram_word(s, ::ram::scroll_max_x) + 321;
  WidescreenRoom room{};
  if (lo_limit >= 0 && lo_limit + 319 < hi_limit && hi_limit <= right) {
    room.valid = 1;
    // When the camera sits left of the lower limit, the room widens left to include it.
    room.lo = lo_limit < cx ? lo_limit : cx;
    room.hi = hi_limit;
  } else {
    room.lo = 0;
    room.hi = right;
  }
  // The room always holds the 320-wide view at cx. For example, cx 1100 with hi 1320 gives 1419 >=
  // 1320, so hi becomes 1420.
  if (cx + 319 >= room.hi) room.hi = cx + 320;
  return room;
}

int widescreen_view_left(int cx, int w, const uint8_t* s) {
  // Centres the wider view on the 320-wide one: w 424 at cx 100 gives 100 - 52 = 48.
  int centred = cx - (w - 320) / 2;
  if (widescreen_scene_kind(s) != SCENE_TILED) return centred;
  WidescreenRoom room = widescreen_room(cx, s);
  // If the room is narrower than the view, the view is centred on the room. Otherwise the centred
  // left edge is clamped into [lo, hi - w].
  if (w > room.hi - room.lo) return (room.lo + room.hi - w) / 2;
  int v = centred < room.lo ? room.lo : centred;
  if (v > room.hi - w) v = room.hi - w;
  return v;
}

LayoutView widescreen_layout_view(const uint8_t* s) {
  LayoutView v;
  v.state = s;
  v.layout = ram_long(s, ::ram::layout_ptr);
  v.block_defs = ram_long(s, ::ram::block_defs_ptr);
  // The OR keeps the low five bits, so the >>5 in widescreen_layout_cell_in always drops only the
  // position inside a 32-pixel block.
  v.x_mask = ram_word(s, ::ram::layout_masks) | 31u;
  v.y_mask = ram_word(s, (::ram::layout_masks + 2)) | 31u;
  v.stride = ram_word(s, ::ram::layout_row_step);
  v.right = ram_word(s, ::ram::scroll_max_x) + 321;
  return v;
}

uint16_t widescreen_layout_cell_in(const LayoutView& v, int x, int y) {
  // Only x is range-checked. A negative y wraps through the unsigned cast and is then cut down by
  // y_mask.
  if (x < 0 || x >= v.right) return 0;
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  // The layout byte at row (masked y >> 5) times stride plus column (masked x >> 5) picks a block.
  // Each block definition is 32 bytes: 4x4 words, one per 8-pixel cell. For x 40, y 20 the word is
  // at 32*block + 8*2 + 2*1.
  uint32_t address = v.layout + ((uy & v.y_mask) >> 5) * v.stride + ((ux & v.x_mask) >> 5);
  uint32_t block = widescreen_read8(v.state, address);
  uint32_t cell = v.block_defs + 32 * block + 8 * ((uy >> 3) & 3) + 2 * ((ux >> 3) & 3);
  return widescreen_read16(v.state, cell);
}

uint16_t widescreen_layout_cell(const uint8_t* s, int x, int y) {
  // Rebuilds the view from RAM on every call; many lookups can share one widescreen_layout_view
  // result.
  return widescreen_layout_cell_in(widescreen_layout_view(s), x, y);
}

const char* widescreen_scene_name(int kind) {
  switch (kind) {
    case SCENE_TILED: return "tiled";
    case SCENE_PLANAR: return "planar";
    default: return "none";
  }
}
