// VDP line renderers: the sprite pass and the plane/window compositor.
#include <algorithm>
#include <cstring>

#include "runtime/hardware/vdp.h"

SpriteLineBuffers g_sprite_line;

namespace {

int g_wide_columns = 0;
int g_min_line_width = 0;
int g_black_bars = 0;
int g_plane_b_diag = 0;

// Plane pixels are packed as: bits 0-5 palette index, bit 7 priority, and
// 0 for a transparent pixel (whose priority does not count).
constexpr uint8_t PRIO = 0x80;

struct LineLayout {
  int active;  // 320 or 256
  int wide;    // extra columns per side
  int content; // active + 2 * wide
  int width;   // output width
  int left_bar;
};

LineLayout line_layout(const VdpState* vdp) {
  LineLayout l;
  const bool h40 = vdp->regs[12] & 1;
  l.active = h40 ? 320 : 256;
  l.wide = std::min(std::max(g_wide_columns, 0), h40 ? 96 : 128);
  l.content = l.active + 2 * l.wide;
  l.width = std::max(l.content, g_min_line_width);
  l.left_bar = (l.width - l.content) / 2;
  return l;
}

uint32_t plane_cells(uint32_t bits) { return bits == 1 ? 64 : bits == 3 ? 128 : 32; }

inline uint16_t vram_word(const VdpState* vdp, uint32_t a) {
  return uint16_t(vdp->vram[a & 0xFFFF] << 8 | vdp->vram[(a + 1) & 0xFFFF]);
}

// The 8 pixels of one tile row, packed as above, in screen order.
inline void decode_row(const VdpState* vdp, uint16_t n, uint32_t py, uint32_t cell_h, uint32_t tile_bytes,
                       uint8_t* out) {
  if (n & 0x1000) py ^= cell_h - 1;
  const uint32_t a = ((n & 0x7FFu) * tile_bytes + py * 4) & 0xFFFF;  // 4-aligned: a..a+3 stay inside
  const uint32_t row = uint32_t(vdp->vram[a]) << 24 | uint32_t(vdp->vram[a + 1]) << 16 |
                       uint32_t(vdp->vram[a + 2]) << 8 | vdp->vram[a + 3];
  const uint8_t attr = uint8_t(((n >> 13) & 3) << 4 | ((n & 0x8000) ? PRIO : 0));
  if (row == 0) {
    std::memset(out, 0, 8);
    return;
  }
  const bool hflip = n & 0x0800;
  for (int j = 0; j < 8; ++j) {
    const int t = hflip ? 7 - j : j;
    const uint8_t c = (row >> (28 - 4 * t)) & 0xF;
    out[j] = c ? uint8_t(attr | c) : 0;
  }
}

struct PlaneGeometry {
  uint32_t pw, ph;        // cells
  uint32_t cell_h, tile_bytes;
  uint32_t xmask, ymask;  // pixel masks
};

// Plane pixels for screen columns k0 .. k0+count-1 with one vertical
// position: whole cells are decoded into tmp and the result is a view into it.
const uint8_t* plane_span(const VdpState* vdp, const PlaneGeometry& g, uint32_t base, uint32_t hscroll, uint32_t y,
                          int k0, int count, uint8_t* tmp) {
  const uint32_t x0 = uint32_t(k0 - int(hscroll)) & g.xmask;
  const uint32_t fine = x0 & 7;
  const uint32_t row_base = base + (y / g.cell_h) * g.pw * 2;
  const uint32_t py = y & (g.cell_h - 1);
  const uint32_t cells = (uint32_t(count) + fine + 7) / 8;
  uint32_t cx = x0 >> 3;
  for (uint32_t c = 0; c < cells; ++c) {
    const uint16_t n = vram_word(vdp, row_base + (cx & (g.pw - 1)) * 2);
    decode_row(vdp, n, py, g.cell_h, g.tile_bytes, tmp + c * 8);
    ++cx;
  }
  return tmp + fine;
}

// One plane pixel at an arbitrary position (column scroll, window edges).
inline uint8_t plane_pixel(const VdpState* vdp, const PlaneGeometry& g, uint32_t base, uint32_t x, uint32_t y,
                           uint32_t row_cells) {
  const uint16_t n = vram_word(vdp, base + ((y / g.cell_h) * row_cells + x / 8) * 2);
  uint8_t px[8];
  decode_row(vdp, n, y & (g.cell_h - 1), g.cell_h, g.tile_bytes, px);
  return px[x & 7];
}

}  // namespace

void vdp_set_wide_columns(int n) { g_wide_columns = n; }
void vdp_set_min_line_width(int n) { g_min_line_width = std::clamp(n, 0, VDP_MAX_LINE_WIDTH); }
void vdp_set_black_bars(int flag) { g_black_bars = flag != 0; }
void vdp_set_plane_b_diag(int flag) { g_plane_b_diag = flag; }

int vdp_line_width(const VdpState* vdp) { return line_layout(vdp).width; }

// ---------------------------------------------------------------- sprites

void render_sprite_line(VdpState* vdp, uint32_t line, int width, int x_offset) {
  SpriteLineBuffers& sb = g_sprite_line;
  width = std::clamp(width, 0, VDP_MAX_LINE_WIDTH);
  std::memset(sb.occupied, 0, size_t(width));
  std::memset(sb.opaque, 0, size_t(width));
  std::memset(sb.highlight_op, 0, size_t(width));
  std::memset(sb.shadow_op, 0, size_t(width));

  const bool h40 = vdp->regs[12] & 1;
  const bool dbl = (vdp->regs[12] & 6) == 6;
  const bool shadow_mode = vdp->regs[12] & 8;
  const int ch = dbl ? 16 : 8;
  const uint32_t tile_bytes = dbl ? 64 : 32;
  const int ybias = dbl ? 256 : 128;
  const uint32_t base = (uint32_t(vdp->regs[5]) << 9) & 0xFFFF;
  const bool limits = !vdp_no_sprite_limit;
  const int max_per_line = h40 ? 20 : 16;
  const int max_entries = h40 ? 80 : 64;
  int budget = width;
  int count = 0;
  uint32_t entry = 0;
  const int l = int(line);

  for (int visited = 0; visited < max_entries; ++visited) {
    const uint32_t ea = base + 8 * entry;
    const uint8_t* v = vdp->vram;
    const int y = int(((v[ea & 0xFFFF] << 8 | v[(ea + 1) & 0xFFFF]) & 0x3FF)) - ybias;
    const uint8_t size = v[(ea + 2) & 0xFFFF];
    const uint32_t link = v[(ea + 3) & 0xFFFF] & 0x7F;
    const int hcells = (size & 3) + 1;
    const int wcells = ((size >> 2) & 3) + 1;
    const int h = hcells * ch;
    if (y <= l && l < y + h) {
      ++count;
      if (limits && count > max_per_line) {
        vdp->sprite_overflow = 1;
        break;
      }
      const uint16_t attr = uint16_t(v[(ea + 4) & 0xFFFF] << 8 | v[(ea + 5) & 0xFFFF]);
      const int x = (v[(ea + 6) & 0xFFFF] << 8 | v[(ea + 7) & 0xFFFF]) & 0x3FF;
      if (x == 0 && count > 1) break;  // masking: later sprites hidden on this line
      const bool vflip = attr & 0x1000;
      const bool hflip = attr & 0x0800;
      const uint8_t pal = uint8_t((attr >> 13) & 3);
      const uint8_t prio = (attr & 0x8000) ? 1 : 0;
      int r = l - y;
      if (vflip) r = h - 1 - r;
      const uint32_t pr = uint32_t(r & (ch - 1));
      const uint32_t cr = uint32_t(r / ch);
      const int sx = x + x_offset - 128;
      const int pixels = wcells * 8;
      for (int k = 0; k < pixels; ++k) {
        const int p = sx + k;
        if (p < 0 || p >= width) continue;
        int c = k / 8;
        if (hflip) c = wcells - 1 - c;
        const uint32_t t = (uint32_t(hcells * c) + (attr & 0x7FF) + cr) & 0x7FF;
        uint32_t q = uint32_t(k / 2) & 3;
        if (hflip) q = 3 - q;
        const uint8_t byte = v[(t * tile_bytes + pr * 4 + q) & 0xFFFF];
        const bool high_nibble = ((k & 1) == 0) != hflip;
        const uint8_t colour = high_nibble ? byte >> 4 : byte & 0xF;
        if (colour == 0) continue;
        if (sb.occupied[p]) {
          vdp->sprite_collision = 1;
          continue;
        }
        uint8_t index = uint8_t(pal * 16 + colour);
        if (shadow_mode && pal == 3) {
          if (colour == 14) {
            sb.highlight_op[p] = 1;
            continue;
          }
          if (colour == 15) {
            sb.shadow_op[p] = 1;
            continue;
          }
          index = uint8_t(48 + colour);
        }
        sb.occupied[p] = 1;
        sb.opaque[p] = 1;
        sb.colour[p] = index;
        sb.priority[p] = prio;
      }
      budget -= pixels;
      if (limits && budget <= 0) {
        vdp->sprite_overflow = 1;
        break;
      }
    }
    if (link == 0) break;
    entry = link;
  }
}

void vdp_render_sprites_only(VdpState* vdp, uint32_t line) {
  if (!(vdp->regs[1] & 0x40)) return;
  const LineLayout l = line_layout(vdp);
  render_sprite_line(vdp, line, l.width, (l.width - l.active) / 2);
}

// ---------------------------------------------------------------- planes

int render_plane_line(VdpState* vdp, uint32_t line, uint8_t* out) {
  const LineLayout L = line_layout(vdp);
  const uint8_t backdrop = vdp->regs[7] & 0x3F;
  const uint8_t bar = g_black_bars ? VDP_INDEX_BLACK : backdrop;
  const int lb = L.left_bar;
  const int rb = L.width - L.content - lb;
  std::memset(out, bar, size_t(lb));
  std::memset(out + lb + L.content, bar, size_t(rb));
  uint8_t* content = out + lb;  // content[0] is screen column -wide

  if (!(vdp->regs[1] & 0x40)) {
    std::memset(content, backdrop, size_t(L.content));
    return L.width;
  }

  const bool h40 = vdp->regs[12] & 1;
  const bool dbl = (vdp->regs[12] & 6) == 6;
  PlaneGeometry g;
  g.pw = plane_cells(vdp->regs[16] & 3);
  g.ph = plane_cells((vdp->regs[16] >> 4) & 3);
  g.cell_h = dbl ? 16 : 8;
  g.tile_bytes = dbl ? 64 : 32;
  g.xmask = g.pw * 8 - 1;
  g.ymask = g.ph * g.cell_h - 1;
  const uint32_t base_a = (uint32_t(vdp->regs[2]) << 10) & 0xE000;
  const uint32_t base_b = (uint32_t(vdp->regs[4]) << 13) & 0xFFFF;
  const uint32_t base_w = (uint32_t(vdp->regs[3]) << 10) & (h40 ? 0xF800 : 0xFFFF);
  const uint32_t win_cells = h40 ? 64 : 32;

  const uint32_t sl = dbl ? line / 2 : line;
  const uint32_t hs_base = (uint32_t(vdp->regs[13]) << 10) & 0xFFFF;
  uint32_t hs;
  switch (vdp->regs[11] & 3) {
    case 0: hs = hs_base; break;
    case 2: hs = hs_base + (sl & ~7u) * 4; break;
    default: hs = hs_base + sl * 4; break;
  }
  const uint32_t h_a = vram_word(vdp, hs) & 0x3FF;
  const uint32_t h_b = vram_word(vdp, g_plane_b_diag ? hs_base + 2 : hs + 2) & 0x3FF;
  const uint32_t vmask = dbl ? 0x7FF : 0x3FF;
  const bool column_vscroll = vdp->regs[11] & 4;

  // Window coverage of the active area: [win_lo, win_hi) in screen columns.
  const uint32_t wrow = (vdp->regs[18] & 0x1F) * 8u;
  const bool row_window = (sl < wrow) != bool(vdp->regs[18] & 0x80);
  int win_lo = 0, win_hi = 0;
  if (row_window) {
    win_hi = L.active;
  } else {
    const int bound = std::min((vdp->regs[17] & 0x1F) * 16, L.active);
    if (vdp->regs[17] & 0x80) {
      win_lo = bound;
      win_hi = L.active;
    } else {
      win_hi = bound;
    }
  }

  render_sprite_line(vdp, line, L.width, lb + L.wide);

  // Plane pixels for content positions 0 .. content-1 (screen column i - wide).
  alignas(16) uint8_t tmp_a[VDP_MAX_LINE_WIDTH + 16];
  alignas(16) uint8_t tmp_b[VDP_MAX_LINE_WIDTH + 16];
  uint8_t col_a[VDP_MAX_LINE_WIDTH];
  uint8_t col_b[VDP_MAX_LINE_WIDTH];
  const uint8_t* pa;
  const uint8_t* pb;
  const int k0 = -L.wide;
  if (!column_vscroll) {
    const uint32_t ya = (line + (vdp->vsram[0] & vmask)) & g.ymask;
    const uint32_t yb = (line + (vdp->vsram[1] & vmask)) & g.ymask;
    pa = plane_span(vdp, g, base_a, h_a, ya, k0, L.content, tmp_a);
    pb = plane_span(vdp, g, base_b, h_b, yb, k0, L.content, tmp_b);
  } else {
    const int last_pair = L.active / 16 - 1;
    for (int i = 0; i < L.content; ++i) {
      const int k = k0 + i;
      const int pair = std::clamp(k / 16, 0, last_pair);
      const uint32_t ya = (line + (vdp->vsram[2 * pair] & vmask)) & g.ymask;
      const uint32_t yb = (line + (vdp->vsram[2 * pair + 1] & vmask)) & g.ymask;
      col_a[i] = plane_pixel(vdp, g, base_a, uint32_t(k - int(h_a)) & g.xmask, ya, g.pw);
      col_b[i] = plane_pixel(vdp, g, base_b, uint32_t(k - int(h_b)) & g.xmask, yb, g.pw);
    }
    pa = col_a;
    pb = col_b;
  }

  // The window replaces plane A where it lies.
  if (win_hi > win_lo) {
    if (pa != col_a) {
      std::memcpy(col_a, pa, size_t(L.content));
      pa = col_a;
    }
    PlaneGeometry wg = g;
    wg.pw = win_cells;
    wg.xmask = win_cells * 8 - 1;
    alignas(16) uint8_t wtmp[VDP_MAX_LINE_WIDTH + 16];
    const uint8_t* wv = plane_span(vdp, wg, base_w, 0, line & g.ymask, win_lo, win_hi - win_lo, wtmp);
    std::memcpy(col_a + (win_lo - k0), wv, size_t(win_hi - win_lo));
  }

  const SpriteLineBuffers& sb = g_sprite_line;
  const uint8_t* sp_opaque = sb.opaque + lb;
  const uint8_t* sp_colour = sb.colour + lb;
  const uint8_t* sp_prio = sb.priority + lb;
  const bool shadow_mode = vdp->regs[12] & 8;

  if (!shadow_mode) {
    for (int i = 0; i < L.content; ++i) {
      const uint8_t a = pa[i], b = pb[i];
      uint8_t s = 0;
      if (sp_opaque[i]) s = uint8_t(sp_colour[i] | (sp_prio[i] ? PRIO : 0));
      uint8_t win;
      if (s & PRIO) win = s;
      else if (a & PRIO) win = a;
      else if (b & PRIO) win = b;
      else if (s) win = s;
      else if (a) win = a;
      else if (b) win = b;
      else win = backdrop;
      content[i] = win & 0x3F;
    }
  } else {
    const uint8_t* sh_op = sb.shadow_op + lb;
    const uint8_t* hi_op = sb.highlight_op + lb;
    for (int i = 0; i < L.content; ++i) {
      const uint8_t a = pa[i], b = pb[i];
      uint8_t s = 0;
      if (sp_opaque[i]) s = uint8_t(sp_colour[i] | (sp_prio[i] ? PRIO : 0));
      uint8_t win;
      if (s & PRIO) win = s;
      else if (a & PRIO) win = a;
      else if (b & PRIO) win = b;
      else if (s) win = s;
      else if (a) win = a;
      else if (b) win = b;
      else win = backdrop;
      // 0 normal, 1 shadow, 2 highlight
      int level = ((s & PRIO) || (a & PRIO) || (b & PRIO)) ? 0 : 1;
      const bool so = sh_op[i], ho = hi_op[i];
      if (so && !ho) level = 1;
      else if (ho && !so) level = level == 0 ? 2 : 0;
      else if (so && ho) level = 0;
      content[i] = uint8_t((win & 0x3F) + 64 * level);
    }
  }

  if (g_plane_b_diag) {
    for (int i = 0; i < L.content; ++i) {
      const uint32_t xb = uint32_t(k0 + i - int(h_b)) & g.xmask;
      if (xb == 0 && content[i] <= VDP_INDEX_BLACK) content[i] = uint8_t((content[i] & 0x3F) | 0x40);
    }
  }
  return L.width;
}
