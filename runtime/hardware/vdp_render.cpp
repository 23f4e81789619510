// VDP line renderers: the sprite pass and the plane/window compositor.
//
// Both work on eight pixels at a time where they can: a tile row is four
// VRAM bytes that expand into eight pixel bytes in one 64-bit word, and the
// compositor picks each pixel's winner with byte masks instead of branches.
#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/hardware/vdp.h"

static_assert(std::endian::native == std::endian::little, "pixel words are laid out little-endian");

SpriteLineBuffers g_sprite_line;

namespace {

int g_wide_columns = 0;
int g_min_line_width = 0;
int g_black_bars = 0;
int g_plane_b_diag = 0;

// Plane pixels are packed as: bits 0-5 palette index, bit 7 the cell's
// priority. Colour 0 (bits 0-3 zero) is transparent, and then the priority
// bit does not count.
constexpr uint8_t PRIO = 0x80;
constexpr uint64_t ONES = 0x0101010101010101ull;

struct LineLayout {
  int active;   // 320 or 256
  int wide;     // extra columns per side
  int content;  // active + 2 * wide
  int width;    // output width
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

inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
// Per byte: y where m is $FF, x where m is 0.
inline uint64_t select(uint64_t x, uint64_t y, uint64_t m) { return (x & ~m) | (y & m); }
// $FF in every byte whose colour nibble is non-zero (bytes hold 0-15 in bits 0-3).
inline uint64_t colour_mask(uint64_t x) {
  return ((((x & 0x0F0F0F0F0F0F0F0Full) + 0x0F0F0F0F0F0F0F0Full) >> 4) & ONES) * 0xFF;
}
// $FF in every byte that is 1 (bytes hold 0 or 1).
inline uint64_t flag_mask(uint64_t x) { return (x & ONES) * 0xFF; }

inline uint16_t vram_word(const VdpState* vdp, uint32_t a) {
  return uint16_t(vdp->vram[a & 0xFFFF] << 8 | vdp->vram[(a + 1) & 0xFFFF]);
}

// The eight colour nibbles of one tile row as eight bytes, screen order.
// `a` is 4-aligned, so a..a+3 never wrap.
inline uint64_t tile_row(const VdpState* vdp, uint32_t a, bool hflip) {
  uint32_t w;
  std::memcpy(&w, vdp->vram + a, 4);
#if defined(__SSE2__)
  // Each byte twice, then per 16-bit lane: low byte = high nibble, high byte = low nibble.
  const __m128i y = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(w)), _mm_cvtsi32_si128(int(w)));
  const __m128i px = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(y, 4), _mm_set1_epi16(0x000F)),
                                  _mm_and_si128(y, _mm_set1_epi16(0x0F00)));
  const uint64_t v = uint64_t(_mm_cvtsi128_si64(px));
#else
  uint64_t s = w;
  s = (s | (s << 16)) & 0x0000FFFF0000FFFFull;
  s = (s | (s << 8)) & 0x00FF00FF00FF00FFull;
  const uint64_t v = ((s >> 4) & 0x000F000F000F000Full) | ((s & 0x000F000F000F000Full) << 8);
#endif
  return hflip ? __builtin_bswap64(v) : v;
}

inline uint32_t pattern_address(uint16_t n, uint32_t py, uint32_t cell_h, uint32_t tile_bytes) {
  if (n & 0x1000) py ^= cell_h - 1;
  return ((n & 0x7FFu) * tile_bytes + py * 4) & 0xFFFF;
}

// Eight packed plane pixels of the cell named by n.
inline uint64_t plane_row(const VdpState* vdp, uint16_t n, uint32_t py, uint32_t cell_h, uint32_t tile_bytes) {
  const uint64_t px = tile_row(vdp, pattern_address(n, py, cell_h, tile_bytes), n & 0x0800);
  return px | uint64_t(((n >> 13) & 3) << 4 | ((n & 0x8000) ? PRIO : 0)) * ONES;
}

// A name table word; `a` is even, so both bytes lie inside VRAM.
inline uint16_t name_word(const VdpState* vdp, uint32_t a) {
  uint16_t w;
  std::memcpy(&w, vdp->vram + (a & 0xFFFE), 2);
  return __builtin_bswap16(w);
}

struct PlaneGeometry {
  uint32_t pw, ph;  // cells
  uint32_t cell_h, tile_bytes;
  uint32_t xmask, ymask;  // pixel masks
};

// Plane pixels for screen columns k0 .. k0+count-1 at one vertical position:
// whole cells are decoded into tmp (count + 16 bytes) and the result is a
// view into it.
const uint8_t* plane_span(const VdpState* vdp, const PlaneGeometry& g, uint32_t base, uint32_t hscroll, uint32_t y,
                          int k0, int count, uint8_t* tmp) {
  const uint32_t x0 = uint32_t(k0 - int(hscroll)) & g.xmask;
  const uint32_t fine = x0 & 7;
  const uint32_t row_base = base + (y / g.cell_h) * g.pw * 2;
  const uint32_t py = y & (g.cell_h - 1);
  const uint32_t cells = (uint32_t(count) + fine + 7) / 8;
  uint32_t cx = x0 >> 3;
  for (uint32_t c = 0; c < cells; ++c, ++cx) {
    const uint16_t n = name_word(vdp, row_base + (cx & (g.pw - 1)) * 2);
    store8(tmp + c * 8, plane_row(vdp, n, py, g.cell_h, g.tile_bytes));
  }
  return tmp + fine;
}

// Winner of eight pixels: sprite, plane A (or window), plane B, backdrop,
// with priorities and, in shadow/highlight mode, the intensity operators.
inline uint64_t compose8(uint64_t a, uint64_t b, uint64_t s, uint64_t ops, uint64_t backdrop, bool shadow_mode) {
  const uint64_t s_o = colour_mask(s);
  const uint64_t s_p = flag_mask(s >> 7);
  const uint64_t a_o = colour_mask(a), b_o = colour_mask(b);
  const uint64_t a_p = flag_mask(a >> 7) & a_o, b_p = flag_mask(b >> 7) & b_o;
  uint64_t r = backdrop;
  r = select(r, b, b_o);
  r = select(r, a, a_o);
  r = select(r, s, s_o);
  r = select(r, b, b_p);
  r = select(r, a, a_p);
  r = select(r, s, s_p);
  r &= 0x3F3F3F3F3F3F3F3Full;
  if (!shadow_mode) return r;
  const uint64_t normal = s_p | a_p | b_p;
  const uint64_t so = flag_mask(ops >> 1), ho = flag_mask(ops);
  uint64_t level = ~normal & (0x40 * ONES);
  level = select(level, 0x40 * ONES, so & ~ho);
  level = select(level, normal & (0x80 * ONES), ho & ~so);
  level &= ~(so & ho);
  return r | level;
}

#if defined(__SSE2__)
// The same choice as compose8 for sixteen pixels at a time.
inline __m128i compose16(__m128i a, __m128i b, __m128i s, __m128i ops, __m128i backdrop, bool shadow_mode) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i nib = _mm_set1_epi8(0x0F);
  auto sel = [](__m128i x, __m128i y, __m128i m) { return _mm_or_si128(_mm_andnot_si128(m, x), _mm_and_si128(m, y)); };
  auto opaque = [&](__m128i x) { return _mm_xor_si128(_mm_cmpeq_epi8(_mm_and_si128(x, nib), zero), _mm_set1_epi8(-1)); };
  const __m128i s_o = opaque(s), a_o = opaque(a), b_o = opaque(b);
  const __m128i s_p = _mm_and_si128(_mm_cmplt_epi8(s, zero), s_o);
  const __m128i a_p = _mm_and_si128(_mm_cmplt_epi8(a, zero), a_o);
  const __m128i b_p = _mm_and_si128(_mm_cmplt_epi8(b, zero), b_o);
  __m128i r = backdrop;
  r = sel(r, b, b_o);
  r = sel(r, a, a_o);
  r = sel(r, s, s_o);
  r = sel(r, b, b_p);
  r = sel(r, a, a_p);
  r = sel(r, s, s_p);
  r = _mm_and_si128(r, _mm_set1_epi8(0x3F));
  if (!shadow_mode) return r;
  const __m128i normal = _mm_or_si128(s_p, _mm_or_si128(a_p, b_p));
  const __m128i ho = _mm_cmpeq_epi8(_mm_and_si128(ops, _mm_set1_epi8(SPRITE_OP_HIGHLIGHT)), _mm_set1_epi8(SPRITE_OP_HIGHLIGHT));
  const __m128i so = _mm_cmpeq_epi8(_mm_and_si128(ops, _mm_set1_epi8(SPRITE_OP_SHADOW)), _mm_set1_epi8(SPRITE_OP_SHADOW));
  const __m128i c40 = _mm_set1_epi8(0x40);
  __m128i level = _mm_andnot_si128(normal, c40);
  level = sel(level, c40, _mm_andnot_si128(ho, so));
  level = sel(level, _mm_and_si128(normal, _mm_set1_epi8(char(0x80))), _mm_andnot_si128(so, ho));
  level = _mm_andnot_si128(_mm_and_si128(so, ho), level);
  return _mm_or_si128(r, level);
}
#endif

}  // namespace

void vdp_set_wide_columns(int n) { g_wide_columns = n; }
void vdp_set_min_line_width(int n) { g_min_line_width = std::clamp(n, 0, VDP_MAX_LINE_WIDTH); }
void vdp_set_black_bars(int flag) { g_black_bars = flag != 0; }
void vdp_set_plane_b_diag(int flag) { g_plane_b_diag = flag; }

int vdp_line_width(const VdpState* vdp) { return line_layout(vdp).width; }

// ---------------------------------------------------------------- sprites

namespace {

struct SpriteCell {
  uint64_t px;     // colour nibbles, screen order
  uint8_t attr;    // palette x 16, priority in bit 7
  bool operators;  // shadow/highlight mode and palette 3
};

// Whole buffers every line: plain vector stores beat a string store here.
inline void clear_sprite_buffers(SpriteLineBuffers& sb) {
#if defined(__SSE2__)
  static_assert(sizeof(sb.pixel) % 16 == 0 && sizeof(sb.ops) % 16 == 0);
  const __m128i zero = _mm_setzero_si128();
  for (size_t i = 0; i < sizeof(sb.pixel); i += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(sb.pixel + i), zero);
    _mm_store_si128(reinterpret_cast<__m128i*>(sb.ops + i), zero);
  }
#else
  std::memset(sb.pixel, 0, sizeof(sb.pixel));
  std::memset(sb.ops, 0, sizeof(sb.ops));
#endif
}

// One pixel; the rules of the eight-pixel path, for clipped cells.
inline void sprite_pixel(VdpState* vdp, SpriteLineBuffers& sb, const SpriteCell& c, uint8_t colour, int p) {
  if (colour == 0) return;
  if (sb.pixel[p]) {
    vdp->sprite_collision = 1;
    return;
  }
  if (c.operators && colour >= 14) {
    sb.ops[p] |= colour == 14 ? SPRITE_OP_HIGHLIGHT : SPRITE_OP_SHADOW;
    return;
  }
  sb.pixel[p] = uint8_t(c.attr | colour);
}

inline void sprite_cell8(VdpState* vdp, SpriteLineBuffers& sb, const SpriteCell& c, int p) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i px = _mm_cvtsi64_si128(int64_t(c.px));
  const __m128i cur = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sb.pixel + p));
  const __m128i free_px = _mm_cmpeq_epi8(cur, zero);
  const __m128i transparent = _mm_cmpeq_epi8(px, zero);
  // Low 8 lanes only: the upper half of both registers is zero.
  if ((_mm_movemask_epi8(_mm_or_si128(transparent, free_px)) & 0xFF) != 0xFF) vdp->sprite_collision = 1;
  __m128i draw = _mm_andnot_si128(transparent, free_px);
  if (c.operators) {
    // Colours 14 and 15 of palette 3 are intensity operators, not pixels.
    const __m128i is14 = _mm_and_si128(draw, _mm_cmpeq_epi8(px, _mm_set1_epi8(14)));
    const __m128i is15 = _mm_and_si128(draw, _mm_cmpeq_epi8(px, _mm_set1_epi8(15)));
    if (_mm_movemask_epi8(_mm_or_si128(is14, is15)) & 0xFF) {
      const __m128i ops = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sb.ops + p));
      const __m128i add = _mm_or_si128(_mm_and_si128(is14, _mm_set1_epi8(SPRITE_OP_HIGHLIGHT)),
                                       _mm_and_si128(is15, _mm_set1_epi8(SPRITE_OP_SHADOW)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(sb.ops + p), _mm_or_si128(ops, add));
      draw = _mm_andnot_si128(_mm_or_si128(is14, is15), draw);
    }
  }
  if (_mm_movemask_epi8(draw) & 0xFF) {
    const __m128i value = _mm_or_si128(px, _mm_set1_epi8(char(c.attr)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(sb.pixel + p),
                     _mm_or_si128(_mm_andnot_si128(draw, cur), _mm_and_si128(draw, value)));
  }
#else
  const uint64_t nz = colour_mask(c.px);
  const uint64_t cur = load8(sb.pixel + p);
  const uint64_t occ = colour_mask(cur);
  if (nz & occ) vdp->sprite_collision = 1;
  uint64_t draw = nz & ~occ;
  if (c.operators) {
    // Colours 14 and 15 of palette 3 are intensity operators, not pixels.
    const uint64_t ge14 = (((c.px + 2 * ONES) >> 4) & ONES) * 0xFF;
    const uint64_t is15 = (((c.px + ONES) >> 4) & ONES) * 0xFF;
    const uint64_t hi = draw & ge14 & ~is15, sh = draw & is15;
    if (hi | sh)
      store8(sb.ops + p, load8(sb.ops + p) | (hi & (SPRITE_OP_HIGHLIGHT * ONES)) | (sh & (SPRITE_OP_SHADOW * ONES)));
    draw &= ~ge14;
  }
  if (draw) store8(sb.pixel + p, select(cur, c.px | (uint64_t(c.attr) * ONES), draw));
#endif
}

}  // namespace

void render_sprite_line(VdpState* vdp, uint32_t line, int width, int x_offset) {
  SpriteLineBuffers& sb = g_sprite_line;
  width = std::clamp(width, 0, VDP_MAX_LINE_WIDTH);
  clear_sprite_buffers(sb);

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
  const uint8_t* v = vdp->vram;
  int budget = width;
  int count = 0;
  uint32_t entry = 0;
  const int l = int(line);

  for (int visited = 0; visited < max_entries; ++visited) {
    const uint32_t ea = base + 8 * entry;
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
      const bool hflip = attr & 0x0800;
      int r = l - y;
      if (attr & 0x1000) r = h - 1 - r;
      const uint32_t pr = uint32_t(r & (ch - 1));
      const uint32_t cr = uint32_t(r / ch);
      const int sx = x + x_offset - 128;
      SpriteCell cell;
      const uint8_t palette = uint8_t(((attr >> 13) & 3) << 4);
      cell.attr = uint8_t(palette | ((attr & 0x8000) ? SPRITE_PRIORITY : 0));
      cell.operators = shadow_mode && palette == 0x30;
      for (int cc = 0; cc < wcells; ++cc) {
        const int p = sx + cc * 8;
        if (p + 8 <= 0 || p >= width) continue;
        const int col = hflip ? wcells - 1 - cc : cc;
        const uint32_t t = (uint32_t(hcells * col) + (attr & 0x7FF) + cr) & 0x7FF;
        cell.px = tile_row(vdp, (t * tile_bytes + pr * 4) & 0xFFFF, hflip);
        if (cell.px == 0) continue;
        if (p >= 0 && p + 8 <= width) {
          sprite_cell8(vdp, sb, cell, p);
        } else {
          for (int k = 0; k < 8; ++k)
            if (p + k >= 0 && p + k < width) sprite_pixel(vdp, sb, cell, uint8_t(cell.px >> (8 * k)), p + k);
        }
      }
      budget -= wcells * 8;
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
  uint8_t* content = out + lb;  // content[i] is screen column i - wide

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

  // Plane pixels for content positions 0 .. content-1 (+ slack for 8-byte steps).
  constexpr int BUF = VDP_MAX_LINE_WIDTH + 32;
  alignas(16) uint8_t tmp_a[BUF];
  alignas(16) uint8_t tmp_b[BUF];
  const uint8_t* pa;
  const uint8_t* pb;
  const int k0 = -L.wide;
  if (!(vdp->regs[11] & 4)) {
    const uint32_t ya = (line + (vdp->vsram[0] & vmask)) & g.ymask;
    const uint32_t yb = (line + (vdp->vsram[1] & vmask)) & g.ymask;
    pa = plane_span(vdp, g, base_a, h_a, ya, k0, L.content, tmp_a);
    pb = plane_span(vdp, g, base_b, h_b, yb, k0, L.content, tmp_b);
  } else {
    // Per 16-pixel screen column: the extra columns use the first and last pairs.
    alignas(16) uint8_t span_buf[48];
    const int last_pair = L.active / 16 - 1;
    for (int pair = 0; pair <= last_pair; ++pair) {
      const int from = pair == 0 ? k0 : pair * 16;
      const int to = pair == last_pair ? L.active + L.wide : (pair + 1) * 16;
      const uint32_t ya = (line + (vdp->vsram[2 * pair] & vmask)) & g.ymask;
      const uint32_t yb = (line + (vdp->vsram[2 * pair + 1] & vmask)) & g.ymask;
      for (int k = from; k < to; k += 16) {
        const int n = std::min(16, to - k);
        std::memcpy(tmp_a + (k - k0), plane_span(vdp, g, base_a, h_a, ya, k, n, span_buf), size_t(n));
        std::memcpy(tmp_b + (k - k0), plane_span(vdp, g, base_b, h_b, yb, k, n, span_buf), size_t(n));
      }
    }
    pa = tmp_a;
    pb = tmp_b;
  }

  // The window replaces plane A where it lies.
  if (win_hi > win_lo) {
    uint8_t* a_copy = tmp_a;
    if (pa != tmp_a) {
      std::memmove(tmp_a, pa, size_t(L.content));
      pa = tmp_a;
    }
    PlaneGeometry wg = g;
    wg.pw = win_cells;
    wg.xmask = win_cells * 8 - 1;
    alignas(16) uint8_t wtmp[BUF];
    const uint8_t* wv = plane_span(vdp, wg, base_w, 0, line & g.ymask, win_lo, win_hi - win_lo, wtmp);
    std::memcpy(a_copy + (win_lo - k0), wv, size_t(win_hi - win_lo));
  }

  const SpriteLineBuffers& sb = g_sprite_line;
  const bool shadow_mode = vdp->regs[12] & 8;
  const uint64_t bd = uint64_t(backdrop) * ONES;
  int i = 0;
#if defined(__SSE2__)
  const __m128i bd16 = _mm_set1_epi8(char(backdrop));
  for (; i + 16 <= L.content; i += 16) {
    const int p = lb + i;
    auto ld = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(content + i),
                     compose16(ld(pa + i), ld(pb + i), ld(sb.pixel + p), ld(sb.ops + p), bd16, shadow_mode));
  }
#endif
  for (; i + 8 <= L.content; i += 8) {
    const int p = lb + i;
    store8(content + i, compose8(load8(pa + i), load8(pb + i), load8(sb.pixel + p), load8(sb.ops + p), bd,
                                 shadow_mode));
  }
  if (i < L.content) {
    // The last few pixels through the same eight-pixel step, zero-padded.
    const size_t n = size_t(L.content - i);
    uint8_t a[8] = {}, b[8] = {};
    std::memcpy(a, pa + i, n);
    std::memcpy(b, pb + i, n);
    // The sprite buffers have slack past any line width; bytes past it are unused.
    const uint64_t r = compose8(load8(a), load8(b), load8(sb.pixel + lb + i), load8(sb.ops + lb + i), bd, shadow_mode);
    std::memcpy(content + i, &r, n);
  }

  if (g_plane_b_diag) {
    for (int k = 0; k < L.content; ++k) {
      const uint32_t xb = uint32_t(k0 + k - int(h_b)) & g.xmask;
      if (xb == 0 && content[k] <= VDP_INDEX_BLACK) content[k] = uint8_t((content[k] & 0x3F) | 0x40);
    }
  }
  return L.width;
}
