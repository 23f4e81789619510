// The extension renderer: draws the columns beyond the console's 320-pixel
// picture from the VDP's planes, the stage layout, the captured sprite pieces
// and the VDP sprite table, and places the native picture in the wide row.
#include <cstdlib>
#include <cstring>

#include "runtime/adapter/widescreen.h"
#include "runtime/adapter/widescreen_ram.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/chip_block.h"

namespace {

// Each table maps a 3-bit CRAM channel (0..7) to an 8-bit level; build_palette uses them for the
// normal, shadow and highlight banks at palette offsets 0, 64 and 128.
constexpr uint8_t LEVEL_NORMAL[8] = {0, 49, 87, 119, 146, 174, 206, 255};
constexpr uint8_t LEVEL_SHADOW[8] = {0, 27, 49, 71, 87, 103, 119, 130};
constexpr uint8_t LEVEL_HIGHLIGHT[8] = {130, 146, 157, 174, 190, 206, 228, 255};
// ROM offset of the signed 8-bit samples read by wave_value, indexed modulo 256 from this base.
constexpr uint32_t WAVE_TABLE = 0x000F28;

// Per-column bits in sprite_flags: OPAQUE marks a column already painted by a sprite, so later
// pieces skip it and the first writer wins; PRIORITY copies that piece's priority bit; SHADOW and
// HIGHLIGHT record operator pixels.
constexpr uint8_t SPR_OPAQUE = 1, SPR_PRIORITY = 2, SPR_SHADOW = 4, SPR_HIGHLIGHT = 8;

// Remainder kept in 0..m-1 for positive m: pmod(-3, 640) gives 637, where -3 % 640 is -3 in C++.
int pmod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

// Big-endian word; both byte addresses wrap within 64 KB, so address 0xFFFF pairs with byte 0.
uint16_t vram_word(const VdpState& v, uint32_t address) {
  return static_cast<uint16_t>(v.vram[address & 0xFFFF] << 8 | v.vram[(address + 1) & 0xFFFF]);
}

// Size code from VDP register 16: 1 gives 64 cells, 3 gives 128, 0 and 2 give 32, so the result is
// always a power of two.
int plane_cells(uint8_t code) { return code == 1 ? 64 : code == 3 ? 128 : 32; }

// Alpha is forced to 0xFF; channels must already be in 0..255 or they spill into the next field.
uint32_t argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// Copies `count` native pixels to row[dst...], keeping every write inside the row.
void copy_clipped(uint32_t* row, int width, int dst, const uint32_t* src, int count) {
  // A negative dst drops the first -dst source pixels instead of writing before the row: width
  // 400, dst -10, count 320 gives skip 10, dst 0 and 310 pixels copied.
  int skip = dst < 0 ? -dst : 0;
  if (skip >= count) return;
  dst += skip;
  if (dst >= width) return;
  int n = count - skip;
  // Trims the tail so the copy ends at the row's last column.
  if (n > width - dst) n = width - dst;
  std::memcpy(row + dst, src + skip, static_cast<size_t>(n) * sizeof(uint32_t));
}

// Value (colour + 16 x palette line, 0 transparent) of one pixel of a cell.
int cell_value(const VdpState& v, uint16_t cell, int col, int row) {
  // Bits 11 and 12 flip the cell horizontally and vertically before the byte is addressed.
  if (cell & 0x800) col = 7 - col;
  if (cell & 0x1000) row = 7 - row;
  // A cell is 32 bytes, 8 rows of 4 bytes with two pixels per byte, indexed by the low 11 bits of
  // the name word.
  uint8_t byte = v.vram[(32u * (cell & 0x7FF) + 4u * row + static_cast<uint32_t>(col) / 2) & 0xFFFF];
  int nibble = (col & 1) ? (byte & 15) : (byte >> 4);
  return nibble ? nibble + 16 * ((cell >> 13) & 3) : 0;
}

// Predicts the vertical scroll of 16-pixel column n: the sample index starts at phase and advances
// by step per column, wrapping at 256; the sample is shifted right by shift and taken from base
// with offset and camera_y, truncated to 16 bits.
int wave_value(const WaveRecord& r, int n) {
  int8_t sample = static_cast<int8_t>(g_machine.rom_image[WAVE_TABLE + ((r.phase + r.step * n) & 255)]);
  int16_t v = static_cast<int16_t>(r.base - r.offset - r.camera_y - (sample >> r.shift));
  // With floor set, every value from -719 upward collapses to -720, so the result never exceeds
  // -720.
  if (r.floor && v >= -719) v = -720;
  return v;
}

// Per-line inputs built in widescreen_render and read by plane_pixels, sprite_layer and
// update_average: W is the row width, C the centring offset (W-320)/2, NX the row column of native
// column 0, F the frame camera, camera_line the world x of native column 0, hp the plane height in
// pixels.
struct LineCtx {
  const VdpState* vdp;
  const uint8_t* state;
  LayoutView layout;
  const uint32_t* native;
  int line, W, C, NX, F;
  int hs_a, hs_b, camera_line, vscroll_world;
  uint32_t base_a, base_b;
  int cols, rows, hp;
  // True when both planes share one name table in a tiled scene; plane B is then read from the
  // layout at b_layout_offset.
  bool shared;
  int b_layout_offset;
  // Mirror and island pick how a plane is extended beyond the native picture; widescreen_render
  // sets them from widescreen_plane_has_gap, and all stay false when shared.
  bool mirror_a, mirror_b, island_a, island_b;
  int kind, stage, geometry, cz, cy;
  bool column_scroll, shadow_highlight;
};

struct PlanePixel {
  int value;  // 0 transparent
  bool priority;
};

// Where plane_pixels read each plane, filled only when a trace pointer is passed, so
// widescreen_render can compare layout reads with the VDP name table.
struct PixelTrace {
  bool a_from_layout_at_world;  // plane A read from the layout at layout x = world x
  int a_value, a_plane_y, a_world_y;
  bool b_from_layout_at_rel;
  int b_value, b_plane_y, b_layout_y, bx;
};

int mirror_rel(int rel) {
  // Reflects with period 640 into 0..319: rel -1 gives 0, rel 320 gives 319, rel 330 gives 309.
  int m = pmod(rel, 640);
  return m <= 319 ? m : 639 - m;
}

// The island rule: returns false when the plane is empty at p.
bool island_rule(int* p, int plane, int h) {
  // Inside [start, start+width) p is kept. Left of the island, its first 8 pixels repeat only when
  // start + h is 0; right of it, its last 8 repeat only when end + h is 320; otherwise the plane
  // is empty there. With start 64, h -64, p 43: 64 + (-21 & 7) gives 67.
  const WidescreenState& s = g_widescreen;
  int st = s.island_start[plane];
  int en = st + s.island_width[plane];
  if (*p >= st && *p < en) return true;
  if (*p < st) {
    if (st + h != 0) return false;
    *p = st + ((*p - st) & 7);
    return true;
  }
  if (en + h != 320) return false;
  *p = en + ((*p - en) & 7) - 8;
  return true;
}

// Room edge block columns repeat beyond the room; the stage-2 rule mirrors.
int room_layout_x(int wx, int rl, int rr, bool mirrored, bool clamp) {
  // Mirrored: x reflects with period 2d inside the room, so rl 0, rr 320, x 330 gives 309 and x -1
  // gives 0.
  if (mirrored && rr - rl > 0) {
    int d = rr - rl;
    int m = pmod(wx - rl, 2 * d);
    return m < d ? rl + m : rl + 2 * d - m - 1;
  }
  // Clamped: left of the room the first 32-pixel block repeats (rl 64, x 10 gives 74); right of it
  // the last block does (rr 640, x 700 gives 636).
  if (!clamp) return wx;
  if (wx < rl) return rl + (wx & 31);
  if (wx < rr) return wx;
  return rr - 32 + (wx & 31);
}

// For row column x, picks each plane's vertical scroll, horizontal position and source (VDP name
// table or stage layout) and returns its colour value and priority.
void plane_pixels(const LineCtx& c, int x, PlanePixel* a_out, PlanePixel* b_out, PixelTrace* t) {
  const WidescreenState& s = g_widescreen;
  const VdpState& v = *c.vdp;
  const int rel = x - c.NX;
  const bool outside = rel < 0 || rel >= 320;
  const int world_x = c.camera_line - c.NX + x;

  int vA, vB;
  // In column scroll each 16-pixel column k reads VSRAM pair k; columns outside the picture use
  // the nearest edge pair, then a wave matched by choose_waves replaces it for column n = (rel >>
  // 4) + 1, so rel -5 gives n 0 and rel 320 gives n 21.
  if (c.column_scroll) {
    int k = (rel < 0 ? 0 : rel > 319 ? 319 : rel) >> 4;
    vA = v.vsram[2 * k] & 0x3FF;
    vB = v.vsram[2 * k + 1] & 0x3FF;
    if (outside) {
      int n = (rel >> 4) + 1;
      if (s.chosen_wave[0]) vA = wave_value(*s.chosen_wave[0], n) & 0x3FF;
      if (s.chosen_wave[1]) vB = wave_value(*s.chosen_wave[1], n) & 0x3FF;
    }
  } else {
    vA = v.vsram[0] & 0x3FF;
    vB = v.vsram[1] & 0x3FF;
  }
  const int a_plane_y = c.line + vA;
  // Places vA within 512 of cy while keeping it modulo 1024: cy 1200, vA 176 gives (-512 & 1023) +
  // 688, that is 1200.
  const int a_world_y = ((vA - c.cy + 512) & 0x3FF) + c.cy - 512 + c.line;
  const int b_plane_y = c.line + vB;
  // b_layout_y lies in [cy, cy + hp), wrapping b_plane_y by the plane height.
  const int b_layout_y = c.cy + ((b_plane_y - c.cy) & (c.hp - 1));  // hp is a power of two

  // Plane A's x.
  bool subst = false;
  int ax = 0;
  // For these stage and geometry pairs the columns past an edge read a fixed strip inside the
  // picture: stage 45, geometry 1, rel 330 gives ax 319 - 10, that is 309.
  if (c.stage == 45 && c.geometry == 1 && rel > 319) {
    subst = true;
    ax = 319 - (rel & 31);
  } else if (c.stage == 11 && c.geometry == 9 && rel < 0) {
    subst = true;
    ax = (-rel - 1) & 7;
  } else if (c.stage == 11 && c.geometry == 9 && rel > 319) {
    subst = true;
    ax = 319 - (rel & 7);
  }
  bool a_present = true;
  int a_px;
  if (subst) {
    a_px = ax - c.hs_a;
  } else if (c.mirror_a && outside) {
    a_px = mirror_rel(rel) - c.hs_a;
  } else {
    a_px = rel - c.hs_a;
    // The island rule applies only to columns taken straight from rel, not to substituted or
    // mirrored ones.
    if (c.island_a && s.island[0]) a_present = island_rule(&a_px, 0, c.hs_a);
  }

  // Plane B's x.
  int ek = (c.mirror_b && outside) ? c.NX + mirror_rel(rel) : x;
  // Unlike plane A, which is measured from NX, plane B's x is measured from the centring offset C.
  int b_px = ek - c.C - c.hs_b;
  bool b_present = true;
  if (c.island_b && s.island[1]) b_present = island_rule(&b_px, 1, c.hs_b);

  // Layout positions.
  int lx = 0, bx = 0;
  // Plane A comes from the stage layout in every tiled scene except the substituted columns.
  const bool a_layout = c.kind == SCENE_TILED && !subst;
  if (c.kind == SCENE_TILED) {
    // Room edges are rounded to the nearest multiple of 32: room_left 100 gives 116 & ~31, that is
    // 96.
    int rl = (s.room_left + 16) & ~31;
    int rr = (s.room_right + 16) & ~31;
    // The mirroring rule holds only when the room is exactly 320 wide.
    bool stage2 = c.stage == 2 && c.geometry == 9 && s.room_right - s.room_left == 320;
    // Plane A clamps for any nonempty room; plane B only when the room is wider than 31.
    if (a_layout) lx = room_layout_x(world_x, rl, rr, stage2, rr - rl >= 1);
    if (c.shared) bx = room_layout_x(c.b_layout_offset + rel, rl, rr, stage2, rr - rl > 31);
  }

  // Cells.
  PlanePixel a{0, false}, b{0, false};
  if (a_present) {
    uint16_t cell;
    int col, row;
    if (a_layout) {
      cell = widescreen_layout_cell_in(c.layout, lx, a_world_y);
      col = lx & 7;
      row = a_world_y & 7;
    } else {
      // rows and cols are powers of two, so the masks wrap the cell row and column around the name
      // table.
      cell = vram_word(v, c.base_a + 2u * static_cast<uint32_t>(((a_plane_y >> 3) & (c.rows - 1)) * c.cols +
                                                                ((a_px >> 3) & (c.cols - 1))));
      col = a_px & 7;
      row = a_plane_y & 7;
    }
    a.value = cell_value(v, cell, col, row);
    // Bit 15 of the name word is the priority bit.
    a.priority = (cell & 0x8000) != 0;
  }
  if (b_present) {
    uint16_t cell;
    int col, row;
    if (c.shared) {
      cell = widescreen_layout_cell_in(c.layout, bx, b_layout_y);
      col = bx & 7;
      row = b_layout_y & 7;
    } else {
      cell = vram_word(v, c.base_b + 2u * static_cast<uint32_t>(((b_plane_y >> 3) & (c.rows - 1)) * c.cols +
                                                                ((b_px >> 3) & (c.cols - 1))));
      col = b_px & 7;
      row = b_plane_y & 7;
    }
    b.value = cell_value(v, cell, col, row);
    b.priority = (cell & 0x8000) != 0;
  }
  *a_out = a;
  *b_out = b;
  if (t) {
    // True only when the layout read used the unaltered world x, so no room clamp or mirror moved
    // it; only these pixels are checked.
    t->a_from_layout_at_world = a_layout && a_present && lx == world_x;
    t->a_value = a.value;
    t->a_plane_y = a_plane_y;
    t->a_world_y = a_world_y;
    t->b_from_layout_at_rel = c.shared && b_present && bx == c.b_layout_offset + rel;
    t->b_value = b.value;
    t->b_plane_y = b_plane_y;
    t->b_layout_y = b_layout_y;
    t->bx = bx;
  }
}

// Three banks of 64 colours from CRAM, with channel bits at 1-3, 5-7 and 9-11; rebuilt on every
// line, so CRAM changes mid-frame take effect.
void build_palette(const VdpState& v) {
  uint32_t* p = g_widescreen.palette;
  for (int i = 0; i < 64; ++i) {
    uint16_t w = v.cram[i];
    int r = (w >> 1) & 7, g = (w >> 5) & 7, b = (w >> 9) & 7;
    p[i] = argb(LEVEL_NORMAL[r], LEVEL_NORMAL[g], LEVEL_NORMAL[b]);
    p[64 + i] = argb(LEVEL_SHADOW[r], LEVEL_SHADOW[g], LEVEL_SHADOW[b]);
    p[128 + i] = argb(LEVEL_HIGHLIGHT[r], LEVEL_HIGHLIGHT[g], LEVEL_HIGHLIGHT[b]);
  }
}

// Register 5 times 512, masked to a 1 KB boundary: 0x78 gives 0xF000.
uint32_t sprite_table_address(const VdpState& v) { return (static_cast<uint32_t>(v.regs[5]) << 9) & 0xFC00; }

bool sprite_table_equals(const VdpState& v, const uint8_t* table) {
  uint32_t base = sprite_table_address(v);
  for (uint32_t i = 0; i < WS_SPRITE_TABLE_BYTES; ++i)
    if (v.vram[(base + i) & 0xFFFF] != table[i]) return false;
  return true;
}

// Picks the captured state that matches the sprite table on screen.
const uint8_t* choose_snapshot(const VdpState& v) {
  // Among the 3 ring slots with a nonzero serial whose stored sprite table equals the one in VRAM,
  // the highest serial wins and is copied into current_buffer, which s.current then points at.
  WidescreenState& s = g_widescreen;
  int best = -1;
  for (int i = 0; i < 3; ++i) {
    if (s.ring[i].serial == 0 || !sprite_table_equals(v, s.ring[i].sprite_table)) continue;
    if (best < 0 || s.ring[i].serial > s.ring[best].serial) best = i;
  }
  if (best >= 0) {
    std::memcpy(static_cast<void*>(&s.current_buffer), &s.ring[best], sizeof s.current_buffer);
    s.current = &s.current_buffer;
    return s.current->ram;
  }
  // No match: the previous snapshot stays only if its stage equals the live stage and its table
  // still matches; otherwise live RAM is used and s.current is cleared.
  if (s.current && s.current->stage == ram_word(g_machine.m68k_ram, ::ram::stage_id) &&
      sprite_table_equals(v, s.current->sprite_table))
    return s.current->ram;
  s.current = nullptr;
  return g_machine.m68k_ram;
}

bool wave_matches(const VdpState& v, const WaveRecord& r, int plane) {
  // Predictions for columns 1..20 must equal VSRAM entries 0..19 of the plane (entries alternate
  // A, B) in their low 10 bits.
  for (int n = 1; n <= 20; ++n)
    if ((v.vsram[2 * (n - 1) + plane] & 0x3FF) != (wave_value(r, n) & 0x3FF)) return false;
  return true;
}

void choose_waves(const VdpState& v) {
  WidescreenState& s = g_widescreen;
  // Cleared first, so outside column scroll (register 11 bit 2) no wave is used.
  s.chosen_wave[0] = s.chosen_wave[1] = nullptr;
  if (!(v.regs[11] & 4)) return;
  for (int plane = 0; plane < 2; ++plane) {
    const WaveRecord* best = nullptr;
    for (int i = 0; i < 4; ++i) {
      const WaveRecord& r = s.waves[plane][i];
      if (r.serial == 0) continue;
      // Records older than the current best are skipped, so the matching record with the highest
      // serial wins, the later slot on a tie.
      if (best && r.serial < best->serial) continue;
      if (wave_matches(v, r, plane)) best = &r;
    }
    s.chosen_wave[plane] = best;
    if (best) {
      ++s.wave_hits;
    } else if (s.waves[plane][0].serial || s.waves[plane][1].serial) {
      ++s.wave_misses;
    }
  }
}

// A tile is empty when all 32 bytes are zero and uniform when every byte equals the first and its
// two nibbles match, so all 64 pixels share one colour.
void classify_tiles_and_columns(const VdpState& v) {
  WidescreenState& s = g_widescreen;
  for (uint32_t t = 0; t < WS_TILES; ++t) {
    const uint8_t* p = v.vram + 32 * t;
    bool empty = true, uniform = (p[0] >> 4) == (p[0] & 15);
    for (int i = 0; i < 32; ++i) {
      if (p[i]) empty = false;
      if (p[i] != p[0]) uniform = false;
    }
    s.tile_empty[t] = empty;
    s.tile_uniform[t] = uniform;
  }
  const int cols = plane_cells(v.regs[16] & 3);
  const int rows = plane_cells((v.regs[16] >> 4) & 3);
  // Name table bases of planes A and B, the same values as base_a and base_b in widescreen_render.
  const uint32_t bases[2] = {(static_cast<uint32_t>(v.regs[2]) & 0x38) << 10,
                             (static_cast<uint32_t>(v.regs[4]) & 7) << 13};
  for (int p = 0; p < 2; ++p) {
    std::memset(s.column_empty[p], 0, sizeof s.column_empty[p]);
    std::memset(s.column_sparse[p], 0, sizeof s.column_sparse[p]);
    for (int col = 0; col < cols; ++col) {
      bool empty = true;
      int solid = 0;
      for (int row = 0; row < rows; ++row) {
        uint32_t tile = vram_word(v, bases[p] + 2u * static_cast<uint32_t>(row * cols + col)) & 0x7FF;
        if (!s.tile_empty[tile]) empty = false;
        if (!s.tile_uniform[tile]) ++solid;
      }
      s.column_empty[p][col] = empty;
      // A column is sparse when fewer than 4 of its tiles have more than one colour.
      s.column_sparse[p][col] = solid < 4;
    }
    // The longest run of empty columns, wrapping; the first longest wins.
    int best_start = 0, best_run = 0;
    for (int col = 0; col < cols; ++col) {
      if (!s.column_empty[p][col]) continue;
      // Runs are measured only from a column whose left neighbour is not empty; column 0 is always
      // measured.
      if (col > 0 && s.column_empty[p][col - 1]) continue;
      int run = 0;
      while (run < cols && s.column_empty[p][(col + run) % cols]) ++run;
      if (run > best_run) {
        best_run = run;
        best_start = col;
      }
    }
    // An island needs a gap over 31 columns that doesn't fill the plane. With cols 64 and a
    // 40-column gap from column 10, width is 192 and start 400; 96 + 400 is not below 256, so
    // start becomes -112.
    if (best_run > 31 && best_run < cols) {
      s.island[p] = 1;
      s.island_width[p] = 8 * (cols - best_run);
      int start = 8 * ((best_start + best_run) % cols);
      // Place the island where its middle lies nearest plane x 0: one that
      // wraps past the plane's end starts left of 0.
      s.island_start[p] = s.island_width[p] / 2 + start < 4 * cols ? start : start - 8 * cols;
    } else {
      s.island[p] = 0;
      s.island_start[p] = 0;
      s.island_width[p] = 0;
    }
  }
}

FrameRecord* current_frame_record() {
  WidescreenState& s = g_widescreen;
  if (s.history_count == 0) return nullptr;
  return &s.history[(s.history_count - 1) & (WS_FRAME_HISTORY - 1)];
}

void fallback_line(const VdpState& v, const uint32_t* native, int native_width, uint32_t* row, int W) {
  WidescreenState& s = g_widescreen;
  // Backdrop colour when the display is on (register 1 bit 6), else the native row's first pixel,
  // or opaque black without a native row.
  uint32_t fill = (v.regs[1] & 0x40) ? s.palette[v.regs[7] & 63] : (native_width > 0 ? native[0] : 0xFF000000u);
  for (int x = 0; x < W; ++x) row[x] = fill;
  if (native_width > 0) copy_clipped(row, W, (W - native_width) / 2, native, native_width);
  ++s.native_lines;
  // The per-frame count saturates at 255.
  if (FrameRecord* r = current_frame_record())
    if (r->native_lines < 255) ++r->native_lines;
}

}  // namespace

bool widescreen_plane_has_gap(const ChipBlock* chip, int plane, int scroll) {
  const WidescreenState& s = g_widescreen;
  // A 32-cell plane never reports a gap.
  const int w = plane_cells(chip->vdp.regs[16] & 3);
  if (w == 32) return false;
  const uint8_t* sparse = s.column_sparse[plane & 1];
  // first and last are the columns under native x 0 and 319 after scroll: scroll -16 gives 2 and
  // 41.
  int first = (-scroll >> 3) & (w - 1);
  int last = ((319 - scroll) >> 3) & (w - 1);
  if (sparse[first] || sparse[last]) return false;
  int solid = 0;
  for (int i = 0; i < 40; ++i)
    if (!sparse[(first + i) & (w - 1)]) ++solid;
  // A gap needs both edge columns and at least 30 of the 40 visible columns solid, then 4 sparse
  // columns in a row among the remaining columns past the picture.
  if (solid < 30) return false;
  int run = 0;
  for (int i = 40; i < w; ++i) {
    if (sparse[(first + i) & (w - 1)]) {
      if (++run == 4) return true;
    } else {
      run = 0;
    }
  }
  return false;
}

void widescreen_draw_sprite_piece(const ChipBlock* chip, const SpritePiece& piece, int line, int W, int NX, int rx,
                                  int ry, bool sh) {
  WidescreenState& s = g_widescreen;
  const VdpState& v = chip->vdp;
  // wc and hc are the piece's width and height in cells, 1..4 each, from size bits 2-3 and 0-1.
  const int C = (W - 320) / 2;
  const int wc = ((piece.size >> 2) & 3) + 1;
  const int hc = (piece.size & 3) + 1;
  int x0, row;
  // Screen pieces sit relative to the centred picture; world pieces are placed from camera rx, ry
  // and NX, and are dropped when they lie wholly outside the clip range.
  if (piece.screen) {
    x0 = piece.x + C;
    row = line - piece.y;
  } else {
    // Computed in 64 bits so x plus width cannot overflow near the INT32 clip bounds.
    if (static_cast<int64_t>(piece.x) + 8 * wc <= s.clip_left || piece.x >= s.clip_right) return;
    x0 = piece.x - rx + NX;
    row = line + ry - piece.y;
  }
  // Only when the picture is not centred, the piece moves by a 16.16 term built from the
  // snapshot's camera_x and the piece's x_fraction, shifted down to whole pixels.
  if (piece.parallax && s.current && NX != C) {
    int64_t P = static_cast<int64_t>(static_cast<int32_t>(ram_long(s.current->ram, ::ram::camera_x))) + 0xA00000;
    int64_t t = (P >> 16) + (C - NX);
    x0 += static_cast<int>((t * 65536 - t * 8192 - (P - (P >> 3)) + piece.x_fraction) >> 16);
  }
  if (row < 0 || row >= 8 * hc) return;
  int r = row >> 3, py = row & 7;
  // A vertical flip reverses both the cell row and the pixel row; bit 11 does the same for
  // columns.
  if (piece.attr & 0x1000) {
    r = hc - 1 - r;
    py = 7 - py;
  }
  const int pal = (piece.attr >> 13) & 3;
  for (int i = 0; i < 8 * wc; ++i) {
    int x = x0 + i;
    if (x < 0 || x >= W || (s.sprite_flags[x] & SPR_OPAQUE)) continue;
    int col = i >> 3, px = i & 7;
    if (piece.attr & 0x800) {
      col = wc - 1 - col;
      px = 7 - px;
    }
    // Tiles run down each column first, so tile attr + hc * col + r.
    uint32_t tile = (piece.attr + hc * col + r) & 0x7FF;
    uint8_t byte = v.vram[(32 * tile + 4 * py + px / 2) & 0xFFFF];
    int colour = (px & 1) ? (byte & 15) : (byte >> 4);
    if (!colour) continue;
    int value = 16 * pal + colour;
    if (sh && value == 62) {
      s.sprite_flags[x] |= SPR_HIGHLIGHT;
    } else if (sh && value == 63) {
      s.sprite_flags[x] |= SPR_SHADOW;
    } else {
      s.sprite_colours[x] = static_cast<uint8_t>(value);
      s.sprite_flags[x] |= SPR_OPAQUE | ((piece.attr & 0x8000) ? SPR_PRIORITY : 0);
    }
  }
}

namespace {

void sprite_layer(const ChipBlock* chip, const LineCtx& c) {
  WidescreenState& s = g_widescreen;
  const VdpState& v = chip->vdp;
  // Only flags are cleared; colours are read only where OPAQUE is set.
  std::memset(s.sprite_flags, 0, static_cast<size_t>(c.W));
  const WidescreenSnapshot* snap = s.current;
  if (snap)
    for (uint32_t i = 0; i < snap->piece_count && i < WS_MAX_PIECES; ++i)
      if (snap->pieces[i].front)
        widescreen_draw_sprite_piece(chip, snap->pieces[i], c.line, c.W, c.NX, snap->camera_x, snap->camera_y,
                                     c.shadow_highlight);

  const uint32_t sat = sprite_table_address(v);
  int on_line = 0;
  uint32_t i = 0;
  // Follows link fields from entry 0 for at most 80 entries; a link of 0 or above 79 ends the
  // chain.
  for (int count = 0; count < 80; ++count) {
    uint32_t e = sat + 8 * i;
    int y = (vram_word(v, e) & 0x1FF) - 128;
    uint8_t size = v.vram[(e + 2) & 0xFFFF];
    uint32_t link = v.vram[(e + 3) & 0xFFFF] & 0x7F;
    uint16_t attr = vram_word(v, e + 4);
    int x = vram_word(v, e + 6) & 0x1FF;
    int height = (size & 3) + 1;
    if (c.line >= y && c.line < y + 8 * height) {
      ++on_line;
      // A sprite at x 0 found after another sprite on this line stops the walk.
      if (x == 0 && on_line > 1) break;
    }
    bool draw;
    // Entry 0 at x 8 is skipped only when y is 0, height is 4 cells and entry 1's x word is 0.
    // Other entries at x 0 are never drawn, and with a snapshot only entries 0..9 are.
    if (i == 0 && x == 8) {
      draw = !(y == 0 && height == 4 && (vram_word(v, sat + 14) & 0x1FF) == 0);
    } else {
      draw = x != 0 && (i < 10 || !snap);
    }
    if (draw) {
      SpritePiece p{};
      // Table x carries an offset of 128; this world x makes the piece land at NX + x - 128, and
      // row works out to line - y.
      p.x = x + c.camera_line - 128;
      p.y = y + c.vscroll_world;
      p.attr = attr;
      p.size = size;
      widescreen_draw_sprite_piece(chip, p, c.line, c.W, c.NX, c.camera_line, c.vscroll_world, c.shadow_highlight);
    }
    if (link == 0 || link > 79) break;
    i = link;
  }

  if (snap)
    for (uint32_t k = 0; k < snap->piece_count && k < WS_MAX_PIECES; ++k)
      if (!snap->pieces[k].front)
        widescreen_draw_sprite_piece(chip, snap->pieces[k], c.line, c.W, c.NX, snap->camera_x, snap->camera_y,
                                     c.shadow_highlight);
}

uint32_t blend(uint32_t pixel, int d) {
  const WidescreenState& s = g_widescreen;
  // Weight 2d of 256 goes to the average: d 64 mixes half and half; callers keep d at 127 or
  // below.
  uint32_t k = static_cast<uint32_t>(2 * d);
  uint32_t r = (((pixel >> 16) & 255) * (256 - k) + s.average[0] * k) >> 8;
  uint32_t g = (((pixel >> 8) & 255) * (256 - k) + s.average[1] * k) >> 8;
  uint32_t b = ((pixel & 255) * (256 - k) + s.average[2] * k) >> 8;
  return argb(r, g, b);
}

void update_average(const LineCtx& c, int backdrop) {
  WidescreenState& s = g_widescreen;
  int x0 = c.NX > 0 ? c.NX : 0;
  uint64_t sum[3] = {0, 0, 0};
  uint32_t count = 0;
  for (int x = x0; x < x0 + 256; ++x) {
    PlanePixel a;
    PlanePixel b;
    plane_pixels(c, x, &a, &b, nullptr);
    int value;
    if (a.value && a.priority) value = a.value;
    else if (b.value && b.priority) value = b.value;
    else if (a.value) value = a.value;
    else if (b.value) value = b.value;
    else value = backdrop;
    uint32_t p = s.palette[value];
    sum[0] += (p >> 16) & 255;
    sum[1] += (p >> 8) & 255;
    sum[2] += p & 255;
    ++count;
  }
  if (!count) return;
  for (int k = 0; k < 3; ++k) {
    uint32_t mean = static_cast<uint32_t>(sum[k] / count);
    if (c.line > 32) mean = (mean + 23 * s.average[k]) / 24;
    s.average[k] = mean;
  }
}

void per_frame(const ChipBlock* chip, const LineCtx& c, int F) {
  WidescreenState& s = g_widescreen;
  const VdpState& v = chip->vdp;
  s.camera = F;
  s.view_left = widescreen_view_left(F, c.W, c.state);
  if (c.kind == SCENE_TILED) {
    WidescreenRoom room = widescreen_room(F, c.state);
    s.room_left = room.lo;
    s.room_right = room.hi;
  } else {
    s.room_left = s.room_right = 0;
  }
  s.clip_left = INT32_MIN;
  s.clip_right = INT32_MAX;
  if (c.kind == SCENE_TILED) {
    // The left clip rounds room_left + 15, the right room_right + 16: left 16 gives 0 here but 32
    // for the layout rule.
    int lo = (s.room_left + 15) & ~31;
    int hi = (s.room_right + 16) & ~31;
    // An empty room leaves the clip unbounded.
    if (hi - lo > 0) {
      s.clip_left = lo;
      s.clip_right = hi;
    }
  }
  choose_waves(v);
  classify_tiles_and_columns(v);
}

}  // namespace

void widescreen_render(const ChipBlock* chip, int line, const uint32_t* native, int native_width, uint32_t* row,
                       int W) {
  WidescreenState& s = g_widescreen;
  if (!chip || !row || W <= 0) return;
  const VdpState& v = chip->vdp;
  if (!native) native_width = 0;
  build_palette(v);
  const int backdrop = v.regs[7] & 63;

  const uint8_t* chosen;
  if (line == 0) {
    ++s.frames;
    s.native_lines = 0;
    s.wide_lines = 0;
    s.terrain_errors = 0;
    s.terrain_checks = 0;
    s.width = W;
    s.last_width = W;
    // Buffers only grow; if either allocation fails the old ones stay and capacity stays below W,
    // so lines fall back.
    if (s.buffer_capacity < W) {
      uint8_t* flags = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(W)));
      uint8_t* colours = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(W)));
      if (flags && colours) {
        std::free(s.sprite_flags);
        std::free(s.sprite_colours);
        s.sprite_flags = flags;
        s.sprite_colours = colours;
        s.buffer_capacity = W;
      } else {
        std::free(flags);
        std::free(colours);
      }
    }
    chosen = choose_snapshot(v);
  } else {
    chosen = s.current ? s.current->ram : g_machine.m68k_ram;
  }
  int kind = widescreen_scene_kind(chosen);
  // The snapshot and live RAM must agree on scene kind, or the line falls back.
  if (kind != widescreen_scene_kind(g_machine.m68k_ram)) kind = SCENE_NONE;

  if (line == 0) {
    s.scene = kind;
    // The slot is taken before history_count grows, so current_frame_record returns it for the
    // rest of the frame.
    FrameRecord& r = s.history[s.history_count & (WS_FRAME_HISTORY - 1)];
    ++s.history_count;
    std::memset(&r, 0, sizeof r);
    r.frame = session_frame_stamp();
    r.serial = s.current ? s.current->serial : 0;
    r.kind = static_cast<uint8_t>(kind);
    r.width = static_cast<uint16_t>(W);
    r.stage = ram_word(chosen, ::ram::stage_id);
    r.map = ram_word(chosen, ::ram::scroll_geometry);
    r.native_camera = ram_word(chosen, ::ram::camera_x);
    r.actor_camera = static_cast<int16_t>(ram_word(chosen, ::ram::screen_origin));
    r.sprites = static_cast<uint16_t>(s.current ? s.current->piece_count : 0);
  }

  // Extends only a 320-wide picture with display on, register 12 bits 1-2 clear, buffers of width
  // W and a known scene.
  const bool extended = native_width == 320 && (v.regs[1] & 0x40) && !(v.regs[12] & 6) &&
                        s.buffer_capacity >= W && kind != SCENE_NONE;
  if (!extended) {
    fallback_line(v, native, native_width, row, W);
    return;
  }
  ++s.wide_lines;

  LineCtx c{};
  c.vdp = &v;
  c.state = chosen;
  c.layout = widescreen_layout_view(chosen);
  c.native = native;
  c.line = line;
  c.W = W;
  c.C = (W - 320) / 2;
  c.kind = kind;
  c.stage = ram_word(chosen, ::ram::stage_id);
  c.geometry = ram_word(chosen, ::ram::scroll_geometry);
  c.cz = ram_word(chosen, ::ram::camera_x);
  c.cy = ram_word(chosen, ::ram::camera_y);
  c.column_scroll = (v.regs[11] & 4) != 0;
  c.shadow_highlight = (v.regs[12] & 8) != 0;
  c.cols = plane_cells(v.regs[16] & 3);
  c.rows = plane_cells((v.regs[16] >> 4) & 3);
  c.hp = 8 * c.rows;

  // Horizontal scroll of this line.
  const uint32_t table = (static_cast<uint32_t>(v.regs[13]) << 10) & 0xFFFF;
  const int hmode = v.regs[11] & 3;
  uint32_t entry = table + (hmode == 0 ? 0u : hmode == 2 ? 32u * static_cast<uint32_t>(line / 8) : 4u * line);
  c.hs_a = static_cast<int16_t>(vram_word(v, entry));
  c.hs_b = static_cast<int16_t>(vram_word(v, entry + 2));
  // World x of native column 0: -hs_a placed within 512 of cz modulo 1024; cz 1500, hs_a -476
  // gives 1500.
  c.camera_line = ((512 - c.hs_a - c.cz) & 0x3FF) + c.cz - 512;
  c.vscroll_world = ((v.vsram[0] - c.cy + 512) & 0x3FF) + c.cy - 512;
  c.base_a = (static_cast<uint32_t>(v.regs[2]) << 10) & 0xE000;
  c.base_b = (static_cast<uint32_t>(v.regs[4]) << 13) & 0xFFFF;

  if (line == 0) per_frame(chip, c, kind == SCENE_TILED ? c.cz : c.camera_line);
  c.F = s.camera;
  c.NX = c.F - s.view_left;
  c.shared = c.base_a == c.base_b && kind == SCENE_TILED;
  if (c.shared) {
    // (cz + hs_b - 1) as a signed 10-bit value; cz 100, hs_b -100 gives -1 and an offset of 100.
    int low = (c.cz + c.hs_b - 1) & 0x3FF;
    int s10 = low >= 512 ? low - 1024 : low;
    c.b_layout_offset = c.cz - s10 - 1;
  }

  // Plane B band override.
  if (hmode == 2 && kind == SCENE_TILED && !c.shared) {
    // In per-cell scroll with separate tables, the newest band record with this scroll_mode and
    // stage whose entry for this 8-line band is valid and equals this line's hs_b replaces hs_b
    // when the picture is off-centre.
    const int band = (line >> 3) & 31;
    const uint32_t scroll_mode = ram_word(chosen, ::ram::scroll_mode);
    const uint32_t stage = ram_word(chosen, ::ram::stage_id);
    const BandRecord* taken = nullptr;
    for (const BandRecord& r : s.bands) {
      const BandEntry& e = r.entries[band];
      if (r.serial == 0 || r.scroll_mode != scroll_mode || r.stage != stage || !e.valid ||
          e.scroll != static_cast<uint16_t>(c.hs_b))
        continue;
      if (!taken || r.serial > taken->serial) taken = &r;
    }
    if (taken && c.NX != c.C && taken->entries[band].shift != 0) {
      const BandEntry& e = taken->entries[band];
      int64_t t64 = ((static_cast<int64_t>(c.C - c.NX) * 65536) + e.source) >> (e.shift & 63);
      int32_t t = static_cast<int32_t>(static_cast<uint32_t>(t64));
      int32_t sum = static_cast<int32_t>(0u - (static_cast<uint32_t>(t) + static_cast<uint32_t>(e.base)));
      c.hs_b = sum >> 16;
    }
  }
  s.native_x = c.NX;
  if (line == 128) s.bg_x_128 = -c.C - c.hs_b;

  if (c.shared) {
    c.mirror_a = c.island_a = c.mirror_b = c.island_b = false;
  } else {
    // B is tested at the scroll that places it like the centred picture; A is tested only in
    // planar scenes and otherwise keeps neither mirror nor island.
    bool gap_b = widescreen_plane_has_gap(chip, 1, c.C + c.hs_b - c.NX);
    c.mirror_b = gap_b;
    c.island_b = !gap_b;
    if (kind == SCENE_PLANAR) {
      bool gap_a = widescreen_plane_has_gap(chip, 0, c.hs_a);
      c.mirror_a = gap_a;
      c.island_a = !gap_a;
    }
  }
  if (line == 128)
    if (FrameRecord* r = current_frame_record()) {
      r->camera = c.camera_line;
      r->view_left = s.view_left;
      r->origin = c.NX;
      r->room_left = s.room_left;
      r->room_right = s.room_right;
      r->wrap_a = c.mirror_a;
      r->wrap_b = c.mirror_b;
      r->copied = c.NX == c.C;
      r->sparse_a = s.island[0];
      r->sparse_b = s.island[1];
    }

  sprite_layer(chip, c);

  // The edge fade applies only for this stage and geometry on rows wider than 512.
  const bool stage23 = c.stage == 23 && c.geometry == 1 && W > 512;
  if (stage23) update_average(c, backdrop);

  const int bank_base[3] = {0, 64, 128};
  for (int x = 0; x < W; ++x) {
    const bool left_region = c.NX >= 1 && x < c.NX;
    const int rel = x - c.NX;
    PlanePixel a;
    PlanePixel b;
    PixelTrace t;
    plane_pixels(c, x, &a, &b, &t);
    const uint8_t sf = s.sprite_flags[x];
    const int sc = s.sprite_colours[x];
    const bool high_sprite = (sf & (SPR_OPAQUE | SPR_PRIORITY)) == (SPR_OPAQUE | SPR_PRIORITY);
    const bool a_high = a.value && a.priority;
    const bool b_high = b.value && b.priority;
    int value;
    // Priority order: high sprite, high A, high B, low sprite, low A, low B, backdrop.
    if (high_sprite) value = sc;
    else if (a_high) value = a.value;
    else if (b_high) value = b.value;
    else if (sf & SPR_OPAQUE) value = sc;
    else if (a.value) value = a.value;
    else if (b.value) value = b.value;
    else value = backdrop;
    const bool prio = high_sprite || a_high || b_high;
    int bank = 0;
    // Priority pixels stay normal unless exactly one operator touches them; others are shadowed
    // unless a highlight operator covers them.
    if (c.shadow_highlight) {
      const bool sh_op = sf & SPR_SHADOW, hi_op = sf & SPR_HIGHLIGHT;
      if (prio) bank = sh_op && !hi_op ? 1 : hi_op && !sh_op ? 2 : 0;
      else bank = hi_op ? 0 : 1;
    }
    uint32_t pixel = s.palette[bank_base[bank] + value];

    if (stage23 && (left_region || rel >= 320)) {
      // d counts columns from the picture edge, 1 for the first column outside.
      const int d = left_region ? c.NX - x : rel - 319;
      if (sf & SPR_OPAQUE) {
        // Sprites keep their normal colour except low sprites under a high plane pixel within 63
        // columns, which are blended.
        pixel = (!high_sprite && (a_high || b_high) && d < 64) ? blend(pixel, d) : s.palette[sc];
      } else {
        pixel = d > 127 ? argb(s.average[0], s.average[1], s.average[2]) : blend(pixel, d);
      }
    }
    row[x] = pixel;

    // Every 8th on-screen column whose plane read came from the layout is checked against the VDP
    // name table, counting mismatches.
    if (!left_region && (x & 7) == 0 && rel >= 0 && rel < 320) {
      const int world_x = c.camera_line - c.NX + x;
      if (t.a_from_layout_at_world) {
        ++s.terrain_checks;
        uint16_t cell = vram_word(v, c.base_a + 2u * static_cast<uint32_t>(((t.a_plane_y >> 3) & (c.rows - 1)) *
                                                                                 c.cols +
                                                                             (((rel - c.hs_a) >> 3) & (c.cols - 1))));
        if (cell_value(v, cell, world_x & 7, t.a_world_y & 7) != t.a_value) ++s.terrain_errors;
      }
      if (t.b_from_layout_at_rel) {
        ++s.terrain_checks;
        uint16_t cell = vram_word(v, c.base_b + 2u * static_cast<uint32_t>(((t.b_plane_y >> 3) & (c.rows - 1)) *
                                                                                 c.cols +
                                                                             (((rel - c.hs_b) >> 3) & (c.cols - 1))));
        if (cell_value(v, cell, t.bx & 7, t.b_layout_y & 7) != t.b_value) ++s.terrain_errors;
      }
    }
  }

  // Stage-specific fixes.
  if (c.stage == 2 && c.geometry == 9) {
    if (c.cz != ram_word(g_machine.m68k_ram, ::ram::scroll_max_x))
      for (int x = 0; x < W; ++x) {
        int rel = x - c.NX;
        // Unless camera_x equals scroll_max_x, columns right of the picture repeat its last 32:
        // rel 330 copies native[309].
        if (rel > 319) row[x] = native[319 - (rel & 31)];
      }
  } else if (c.stage == 32 && c.geometry == 4) {
    for (int x = 0; x < W; ++x) {
      int rel = x - c.NX;
      if (rel >= 0) continue;
      // ~rel is -rel - 1; only results in 280..319 are written.
      int m = ((~rel) & 7) - c.cz + 3400;
      if (m >= 280 && m <= 319) row[x] = native[m];
    }
  }

  // Window and native picture.
  const uint8_t win = v.regs[18];
  // Register 18 gives the split in cells of 8 lines; bit 7 puts the window below it, otherwise
  // above.
  const int win_line = 8 * (win & 31);
  const bool in_window = (win & 0x80) ? line >= win_line : line < win_line;
  if (!in_window) {
    // Outside the window the native picture is pasted at NX only in these cases; otherwise the row
    // keeps its own pixels across the native range.
    if (stage23 || c.NX == c.C || (c.stage == 48 && c.geometry == 4)) {
      if (kind == SCENE_TILED) {
        int rl = (s.room_left + 15) & ~31;
        int rr = (s.room_right + 16) & ~31;
        if (rr - rl >= 1) {
          // Limited to the room: rl 0, rr 384, F 100 copies native columns 0..283.
          int a = rl - c.F > 0 ? rl - c.F : 0;
          int b = rr - c.F < 320 ? rr - c.F : 320;
          if (a < b) copy_clipped(row, W, c.NX + a, native + a, b - a);
          return;
        }
      }
      copy_clipped(row, W, c.NX, native, 320);
    }
    return;
  }
  // Outer columns repeat native columns 0..31; a negative x - C wraps through the mask.
  if (win == 4 && W >= 321)
    for (int x = 0; x < W; ++x)
      if (x < c.C || x >= c.C + 320) row[x] = native[(x - c.C) & 31];
  // Inside the window the picture sits at C, not NX.
  copy_clipped(row, W, c.C, native, 320);
}
