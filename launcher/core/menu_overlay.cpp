// Software overlay of the runtime settings menu with its own 5x7 font.
#include <cstdio>
#include <cstring>

#include "runtime_menu.h"

namespace {

// One glyph per character code 32 through 95, indexed by code minus 32. Each entry packs a 5x7
// bitmap with row r, column col at bit 5*r + (4 - col), so column 0 is the highest of the five
// bits in its row.
const uint64_t kGlyphs[64] = {
    0x000000000ull, 0x100421084ull, 0x100420A2Eull, 0x015F52BEAull, 0x100420A2Eull, 0x460821051ull, 0x100420A2Eull, 0x000000884ull,
    0x088842082ull, 0x208210888ull, 0x100420A2Eull, 0x0084F9080ull, 0x10C600000ull, 0x0000F8000ull, 0x18C000000ull, 0x410820841ull,
    0x3A39ACE2Eull, 0x388421184ull, 0x7D041062Eull, 0x78217043Eull, 0x085F928C2ull, 0x7821F421Full, 0x3A31F420Eull, 0x21082083Full,
    0x3A317462Eull, 0x38217C62Eull, 0x008401080ull, 0x100420A2Eull, 0x088882082ull, 0x001F07C00ull, 0x208208888ull, 0x10041062Eull,
    0x100420A2Eull, 0x4631FC62Eull, 0x7A31F463Eull, 0x3A308422Eull, 0x7A318C63Eull, 0x7E10F421Full, 0x4210F421Full, 0x3E31BC22Eull,
    0x4631FC631ull, 0x38842108Eull, 0x325210847ull, 0x4654C5251ull, 0x7E1084210ull, 0x4631AD771ull, 0x46319D731ull, 0x3A318C62Eull,
    0x4210F463Eull, 0x36558C62Eull, 0x4654F463Eull, 0x78217420Full, 0x10842109Full, 0x3A318C631ull, 0x11518C631ull, 0x2AB5AC631ull,
    0x462A22A31ull, 0x108422A31ull, 0x7E082083Full, 0x39084210Eull, 0x100420A2Eull, 0x38421084Eull, 0x100420A2Eull, 0x7C0000000ull,
};
// Drawn for any character that falls outside the 32..95 range of kGlyphs after upper-casing.
const uint64_t kSubstitute = 0x100420A2Eull;

// Six packed 0xRRGGBB colours. Only the low 24 bits are used; the drawing calls force full alpha
// themselves.
struct Palette {
    uint32_t accent, panel, separator, highlight, dim, bright;
};

// ASCII-only upper-casing so the glyph table needs no lowercase entries and platform ids match
// regardless of case.
char up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Picks colours by matching the first two or three characters of the id, case-insensitively. A
// null or unmatched id falls through to the last palette.
Palette palette_for(const char* id) {
    // Calls strlen on every lookup; an index at or past the end yields '\0', so a short id such as
    // "g" never matches a two-letter prefix.
    auto at = [&](int i) { return (id && std::strlen(id) > size_t(i)) ? up(id[i]) : '\0'; };
    char a = at(0), b = at(1), c = at(2);
    if (a == 'G' && b == 'E') return {0x16A1E6, 0x111725, 0x25344B, 0x1F2C43, 0x7E8AA3, 0xE9ECF5};
    if (a == 'P' && b == 'S') return {0x2D7CFF, 0x121725, 0x283147, 0x202C45, 0x7D89A2, 0xE8EBF5};
    if (a == 'G' && b == 'B' && c == 'A') return {0x766CF0, 0x17152A, 0x342F52, 0x292545, 0x8582A4, 0xEBEAF4};
    if (a == 'G' && b == 'B' && c == 'C') return {0x9A5CFF, 0x1A121D, 0x3B2943, 0x2D1F34, 0x97899E, 0xEEEAF0};
    if (a == 'G' && b == 'B') return {0x9A5CFF, 0x141A0F, 0x2D381F, 0x232C18, 0x8A9279, 0xE9ECDF};
    if (a == 'N' && b == 'D' && c == 'S') return {0x5392EC, 0x13151A, 0x343B44, 0x212A30, 0x8E97A2, 0xEBEFF4};
    if (a == 'N' && b == '6' && c == '4') return {0x3473DF, 0x181A1D, 0x34363B, 0x2C2E34, 0x898E97, 0xECEDF0};
    if (a == 'N' && b == 'E' && c == 'S') return {0xE43127, 0x181B1E, 0x33373C, 0x2C2F36, 0x898E95, 0xEBEBED};
    return {0x9A5CFF, 0x131A28, 0x2B3550, 0x242F46, 0x8690A8, 0xEBEDF6};
}

// Width in pixels as kui_menu_draw_text lays the string out: 5 glyph columns plus 1 gap, each
// scaled. For example, "On" at s = 2 gives 6 * 2 * 2 = 24.
int text_width(const char* text, int s) {
    int n = 0;
    // Bytes of 128 and above are skipped here exactly as the drawer skips them, so measured and
    // drawn widths agree.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < 128) ++n;
    return 6 * s * n;
}

// pitch is in bytes, not pixels, so the row address is computed on a byte pointer before
// converting back.
uint32_t* row_ptr(uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
}

// Writes the right-hand value text of one item into out, truncated by snprintf to cap.
void format_value(const RuntimeMenu* m, const RuntimeMenuItem* it, char* out, size_t cap) {
    if (it->type == KUI_ITEM_ACTION) {
        std::snprintf(out, cap, ">");
        return;
    }
    int32_t v = 0;
    // A failed value lookup shows "?" rather than a stale or zero value.
    if (!kui_menu_item_value(m, it, &v)) {
        std::snprintf(out, cap, "?");
        return;
    }
    if (it->type == KUI_ITEM_BOOL) {
        std::snprintf(out, cap, "%s", v ? "On" : "Off");
        return;
    }
    // A choice item without labels falls through and prints its raw number like a plain integer
    // item.
    if (it->type == KUI_ITEM_CHOICE && it->choice_labels) {
        int64_t idx = -1;
        // With an explicit value list, the label index is the position of the first entry equal to
        // v. Without one, values are taken as consecutive from min.
        if (it->choice_values) {
            for (uint64_t i = 0; i < it->choice_count; ++i)
                if (it->choice_values[i] == v) {
                    idx = int64_t(i);
                    break;
                }
        } else {
            // For example, min = 1 and v = 3 gives label index 2.
            idx = int64_t(v) - it->min;
        }
        // Guards against a value matching no entry (idx stays -1), a computed index past
        // choice_count, or a missing label.
        if (idx < 0 || uint64_t(idx) >= it->choice_count || !it->choice_labels[idx]) {
            std::snprintf(out, cap, "?");
            return;
        }
        std::snprintf(out, cap, "%s", it->choice_labels[idx]);
        return;
    }
    std::snprintf(out, cap, "%d", v);
}

}  // namespace

// Clips the rectangle to the buffer, then either overwrites it opaquely (alpha 255 or more) or
// blends rgb over the existing pixels. The written alpha byte is always 0xFF.
void kui_menu_fill_rect(uint32_t* pixels, int width, int height, int pitch, int x, int y, int w, int h,
                        uint32_t rgb, int alpha) {
    if (!pixels) return;
    // A negative origin shrinks the size by the same amount, so only the visible part remains.
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    if (x + w > width) w = width - x;
    if (y + h > height) h = height - y;
    // Covers rectangles that lie wholly off-buffer or have zero or negative size after clipping.
    if (w <= 0 || h <= 0) return;
    uint32_t cr = (rgb >> 16) & 0xFF, cg = (rgb >> 8) & 0xFF, cb = rgb & 0xFF;
    // Blends use one table per channel: the same exact result for every old
    // value, computed once per rectangle instead of once per pixel.
    uint8_t lut[3][256];
    if (alpha < 255) {
        // Negative alpha is treated as 0, which leaves the colours unchanged.
        uint32_t a = uint32_t(alpha < 0 ? 0 : alpha), ia = 255 - a;
        for (uint32_t v = 0; v < 256; ++v) {
            // Example: alpha 128 of channel 255 over old value 0 gives (128 * 255 + 127 * 0) / 255
            // = 128.
            lut[0][v] = uint8_t((a * cr + ia * v) / 255);
            lut[1][v] = uint8_t((a * cg + ia * v) / 255);
            lut[2][v] = uint8_t((a * cb + ia * v) / 255);
        }
    }
    for (int yy = y; yy < y + h; ++yy) {
        uint32_t* row = row_ptr(pixels, pitch, yy) + x;
        if (alpha >= 255) {
            uint32_t v = 0xFF000000u | (rgb & 0xFFFFFF);
            for (int i = 0; i < w; ++i) row[i] = v;
            continue;
        }
        for (int i = 0; i < w; ++i) {
            uint32_t o = row[i];
            row[i] = 0xFF000000u | uint32_t(lut[0][(o >> 16) & 0xFF]) << 16 | uint32_t(lut[1][(o >> 8) & 0xFF]) << 8 |
                     lut[2][o & 0xFF];
        }
    }
}

// Draws opaque glyph cells of scale x scale pixels, clipped to the buffer. limit is a right-edge x
// coordinate, not a character count.
void kui_menu_draw_text(uint32_t* pixels, int width, int height, int pitch, int x, int y, int scale, uint32_t rgb,
                        const char* text, int limit) {
    if (!pixels || !text) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 128) continue;
        // Stops the whole string at the first glyph whose 5 * scale columns would pass limit. Text
        // is cut at a glyph boundary, never mid-glyph.
        if (x + 5 * scale > limit) return;
        char c = up(char(*p));
        uint64_t glyph = (c >= 32 && c <= 95) ? kGlyphs[c - 32] : kSubstitute;
        const uint32_t v = 0xFF000000u | (rgb & 0xFFFFFF);
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col) {
                // Tests the bit for this row and column using the layout described at kGlyphs.
                if (!(glyph >> (5 * r + (4 - col)) & 1)) continue;
                int x0 = x + col * scale, y0 = y + r * scale;
                int x1 = x0 + scale, y1 = y0 + scale;
                // Each cell is clipped on its own, so glyphs that are partly off-buffer still draw
                // their visible cells.
                if (x0 < 0) x0 = 0;
                if (y0 < 0) y0 = 0;
                if (x1 > width) x1 = width;
                if (y1 > height) y1 = height;
                for (int yy = y0; yy < y1; ++yy) {
                    uint32_t* row = row_ptr(pixels, pitch, yy);
                    for (int xx = x0; xx < x1; ++xx) row[xx] = v;
                }
            }
        // The advance matches the 6 * s per character used by text_width.
        x += 6 * scale;
    }
}

// Draws the open menu over the frame in layers: dimmed backdrop, translucent panel, accent border,
// header, scrolling list of sections or items, footer hint and toast. Every coordinate is in units
// of s.
void kui_menu_draw(RuntimeMenu* m, uint32_t* pixels, int W, int H, int pitch) {
    // pitch must cover at least W 32-bit pixels per row, or nothing is drawn.
    if (!m || !m->open || !pixels || W <= 0 || H <= 0 || pitch < 4 * W) return;
    // Integer scale from height. H = 480 gives s = 2, and every H up to 447 gives 1.
    const int s = H <= 223 ? 1 : H / 224;
    const Palette pal = palette_for(m->config.platform_id);
    // The panel is 244 * s wide unless that leaves less than a 6 * s margin on each side. For
    // example, W = 640 and s = 2 gives pw = 488, px = 76 and right = 548.
    const int pw = (244 * s < W - 12 * s) ? 244 * s : W - 12 * s;
    const int px = (W - pw) / 2;
    const int right = px + pw - 8 * s;

    // Maps backdrop_opacity so that a value of 0.5882353 gives alpha 130. Larger results are
    // capped at 255, and negative ones are treated as 0 by the fill.
    float f = 130.0f * m->backdrop_opacity / 0.5882353f;
    int backdrop = int(f);
    if (backdrop > 255) backdrop = 255;
    // The backdrop goes first so the panel blends over already-dimmed pixels.
    kui_menu_fill_rect(pixels, W, H, pitch, 0, 0, W, H, 0x000000, backdrop);
    // The panel can be partly transparent, with alpha 238 * panel_opacity. The four 1 * s accent
    // lines that follow trace its border.
    kui_menu_fill_rect(pixels, W, H, pitch, px, 6 * s, pw, H - 12 * s, pal.panel, int(238.0f * m->panel_opacity));
    kui_menu_fill_rect(pixels, W, H, pitch, px, 6 * s, pw, s, pal.accent, 255);
    kui_menu_fill_rect(pixels, W, H, pitch, px, H - 7 * s, pw, s, pal.accent, 255);
    kui_menu_fill_rect(pixels, W, H, pitch, px, 6 * s, s, H - 12 * s, pal.accent, 255);
    kui_menu_fill_rect(pixels, W, H, pitch, px + pw - s, 6 * s, s, H - 12 * s, pal.accent, 255);

    // A null title falls back to "Settings"; the title is clipped at right.
    const char* title = m->config.title ? m->config.title : "Settings";
    kui_menu_draw_text(pixels, W, H, pitch, px + 8 * s, 14 * s, s, pal.accent, title, right);
    int shift = 0;
    const char* subtitle = m->config.subtitle;
    // An empty subtitle is treated the same as none.
    if (subtitle && subtitle[0]) {
        int sw = text_width(subtitle, s);
        // The subtitle is right-aligned to right but never starts left of the title's x.
        int sx = right - sw;
        if (sx < px + 8 * s) sx = px + 8 * s;
        int sy = 14 * s;
        // If the title, a 4 * s gap and the subtitle do not fit in the inner width, the subtitle
        // moves to a second line. Everything below then moves down by 10 * s.
        if (4 * s + text_width(title, s) + sw > pw - 16 * s) {
            sy = 24 * s;
            shift = 10 * s;
        }
        kui_menu_draw_text(pixels, W, H, pitch, sx, sy, s, pal.dim, subtitle, right);
    }
    kui_menu_fill_rect(pixels, W, H, pitch, px + 8 * s, 30 * s + shift, pw - 16 * s, s, pal.separator, 255);

    // Rows are 15 * s tall. For example, H = 480, s = 2 and no shift gives top = 76 and (480 - 68
    // - 76) / 30 = 11 rows. At least one row is always drawn.
    const int top = 38 * s + shift;
    int rows = (H - 34 * s - top) / (15 * s);
    if (rows < 1) rows = 1;
    const bool items = m->in_section != 0;
    const uint64_t count = items ? kui_menu_section_size(m, m->section_cursor) : m->section_count;
    const uint64_t cursor = items ? m->item_cursor : m->section_cursor;
    // Scrolls only once the cursor passes the last row, then keeps the cursor on the bottom row.
    // For example, cursor 15 with 11 rows shows entries 5 through 15.
    const uint64_t first = cursor < uint64_t(rows) ? 0 : cursor - uint64_t(rows) + 1;
    for (int r = 0; r < rows; ++r) {
        uint64_t idx = first + uint64_t(r);
        if (idx >= count) break;
        int y = top + r * 15 * s;
        bool on = idx == cursor;
        // The highlight bar starts 3 * s above the text baseline y and fills the full row height.
        if (on) kui_menu_fill_rect(pixels, W, H, pitch, px + 4 * s, y - 3 * s, pw - 8 * s, 15 * s, pal.highlight, 255);
        if (!items) {
            // Section names stop before the chevron column at px + pw - 13 * s.
            kui_menu_draw_text(pixels, W, H, pitch, px + 8 * s, y, s, on ? pal.bright : pal.dim, m->sections[idx],
                               px + pw - 20 * s);
            kui_menu_draw_text(pixels, W, H, pitch, px + pw - 13 * s, y, s, on ? pal.accent : pal.dim, ">", right);
            continue;
        }
        // A missing item ends the list early instead of leaving a gap.
        const RuntimeMenuItem* it = kui_menu_section_item(m, m->section_cursor, idx);
        if (!it) break;
        char value[64];
        format_value(m, it, value, sizeof value);
        // The value is right-aligned to right. The label is then clipped 8 * s before the value so
        // the two never overlap.
        int vx = right - text_width(value, s);
        // The selected row keeps its highlight bar but uses dim text when the item is reported not
        // visible.
        bool lit = on && kui_menu_item_visible(m, it);
        kui_menu_draw_text(pixels, W, H, pitch, vx, y, s, lit ? pal.accent : pal.dim, value, right);
        kui_menu_draw_text(pixels, W, H, pitch, px + 8 * s, y, s, lit ? pal.bright : pal.dim,
                           it->label ? it->label : "", vx - 8 * s);
    }

    kui_menu_fill_rect(pixels, W, H, pitch, px + 8 * s, H - 38 * s, pw - 16 * s, s, pal.separator, 255);
    // The current item's non-empty help replaces the default key hint, but only inside a section.
    const char* bottom = "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT";
    if (items) {
        const RuntimeMenuItem* it = kui_menu_section_item(m, m->section_cursor, m->item_cursor);
        if (it && it->help && it->help[0]) bottom = it->help;
    }
    kui_menu_draw_text(pixels, W, H, pitch, px + 8 * s, H - 31 * s, s, pal.dim, bottom, right);
    // The toast counts down by one on each draw call. Drawing therefore changes menu state, and
    // the toast lasts as many calls as toast_frames holds.
    if (m->toast_frames != 0) {
        kui_menu_draw_text(pixels, W, H, pitch, right - text_width(m->toast_text, s), H - 18 * s, s, pal.accent,
                           m->toast_text, right);
        m->toast_frames -= 1;
    }
}
