// The VDP: ports, DMA, status and HV counter, the per-line step, and the
// sprite and plane line renderers. State lives in VdpState (chip_block.h).
#pragma once
#include <cstdint>

#include "runtime/hardware/chip_block.h"

// 68000 cycles owed for DMA; the bus object takes them after each port write.
extern uint32_t vdp_dma_stall;
// Sprite renderer override: no per-line sprite or pixel limit when set.
extern uint32_t vdp_no_sprite_limit;

void vdp_init(VdpState* vdp);
void vdp_reset_state(VdpState* vdp);

void vdp_write_control(VdpState* vdp, uint16_t word);
void vdp_write_data(VdpState* vdp, uint16_t word);
uint16_t vdp_read_data(VdpState* vdp);
uint16_t vdp_peek_data(const VdpState* vdp);
uint16_t vdp_read_status(VdpState* vdp);
uint16_t vdp_peek_status(const VdpState* vdp);
uint16_t vdp_read_hv(const VdpState* vdp);

// Start-of-line step: bit 0 raise the horizontal interrupt, bit 1 the vertical.
constexpr uint32_t VDP_LINE_HINT = 1;
constexpr uint32_t VDP_LINE_VINT = 2;
uint32_t vdp_begin_line(VdpState* vdp, uint32_t line);

uint32_t vdp_visible_lines(const VdpState* vdp);  // 224 or 240
uint32_t vdp_interlace_double(const VdpState* vdp);  // 1 in interlace mode 3
uint32_t vdp_frame_height(const VdpState* vdp);  // visible lines, doubled in interlace mode 3
uint32_t vdp_active_width(const VdpState* vdp);  // 320 or 256
int vdp_display_enabled(const VdpState* vdp);

uint32_t vdp_take_dma_stall();
uint32_t vdp_get_dma_stall();
void vdp_set_dma_stall(uint32_t cycles);
void vdp_set_no_sprite_limit(uint32_t flag);
uint32_t vdp_get_no_sprite_limit();
const char* vdp_plane_impl_name();

// Line renderers. Index bytes: 0-63 CRAM entry, +64 shadow, +128 highlight,
// 192 opaque black (bars).
constexpr int VDP_MAX_LINE_WIDTH = 512;
constexpr uint8_t VDP_INDEX_BLACK = 192;

// Width settings (set by the session host before every tick).
void vdp_set_wide_columns(int n);
void vdp_set_min_line_width(int n);
void vdp_set_black_bars(int flag);
void vdp_set_plane_b_diag(int flag);
int vdp_line_width(const VdpState* vdp);

// Renders one output line (frame line, or doubled line in interlace mode 3)
// into out (at least VDP_MAX_LINE_WIDTH bytes); returns the width written.
int render_plane_line(VdpState* vdp, uint32_t line, uint8_t* out);

// Sprite pass alone (keeps the overflow and collision flags without output).
void render_sprite_line(VdpState* vdp, uint32_t line, int width, int x_offset);
void vdp_render_sprites_only(VdpState* vdp, uint32_t line);

// The sprite pass's line buffers, read by the plane compositor, one entry per
// output pixel. `pixel` is 0 where no sprite pixel was drawn, else the palette
// index (0-63, never a multiple of 16) with the priority in bit 7 - occupied,
// opaque, colour and priority in one byte. `ops` holds the shadow/highlight
// operators: bit 0 highlight, bit 1 shadow. Both have slack for 8-byte steps.
constexpr uint8_t SPRITE_PRIORITY = 0x80;
constexpr uint8_t SPRITE_OP_HIGHLIGHT = 0x01;
constexpr uint8_t SPRITE_OP_SHADOW = 0x02;
struct SpriteLineBuffers {
  alignas(64) uint8_t pixel[VDP_MAX_LINE_WIDTH + 16];
  alignas(64) uint8_t ops[VDP_MAX_LINE_WIDTH + 16];
};
extern SpriteLineBuffers g_sprite_line;
