// The translated routines of this library, for tests that install them by hand.
#pragma once
#include "runtime/exec/dispatch.h"

void decomp_art_begin();  // 0x00496E
void decomp_art_step();  // 0x00498C
void decomp_art_load_now();  // 0x0049B4
void decomp_art_to_ram_step();  // 0x0049D8
void decomp_art_piece_to_vram();  // 0x004A18
void decomp_art_piece_to_ram();  // 0x004A42
void decomp_art_piece_dma();  // 0x004A64
void dma_flush_queue();  // 0x001944
void dma_kind_column();  // 0x00198A
void dma_transfer_entry();  // 0x00198E
void dma_kind_row();  // 0x001A2E
void dma_kind_stride4();  // 0x001A38
void dma_kind_fill();  // 0x001A42
void dma_queue_transfer();  // 0x001ACE
void pal_op_fade_in();  // 0x004760
void pal_op_fade_out();  // 0x0047EC
void pal_op_blend();  // 0x004848
void pal_flash_step();  // 0x004924
void decomp_to_vram();  // 0x005FE4
void decomp_to_vram_sized();  // 0x005FE6
void decomp_lzss_skip_size();  // 0x00608A
void decomp_lzss();  // 0x00608C
void pal_start_script();  // 0x0045E6
void pal_start_script_at();  // 0x0045EA
void pal_run_scripts();  // 0x0045FA
void pal_dispatch_opcode();  // 0x004612
void pal_op_set();  // 0x004638
void pal_finish_script();  // 0x004666
void pal_clear_scripts();  // 0x004672
void pal_op_cycle();  // 0x00468A
void pal_op_cycle_long();  // 0x0046FC
void pal_load_table_lines();  // 0x0043FC
void pal_load_line();  // 0x00444E
void pal_copy_16();  // 0x004452
void pal_vblank_upload();  // 0x00445C
void pal_upload();  // 0x004478
void pal_exit();  // 0x004580
void pal_upload_fade_work();  // 0x004582
void pal_load_target_line();  // 0x0048DC
void pal_clear_buffer_area();  // 0x0048EA
void pal_clear_target();  // 0x004900
void pal_reset();  // 0x004916
void pal_clear_buffer();  // 0x0080C2
void pal_fill_15();  // 0x01125C
void pal_copy_15();  // 0x011266
void tile_build_patterns();  // 0x020ED8
void tile_pattern_row();  // 0x020F92
void tile_row_solid();  // 0x020FC0
void tile_row_half();  // 0x020FD6
void tile_row_next();  // 0x020FE8
// Reads a tile string's column, row and attribute bytes from A0 into D5, D6 and D3, then falls
// into gfx_draw_tile_string_cont.
void gfx_draw_tile_strings();  // 0x005188
// Shifts the attribute into the high byte and draws one cell per byte, moving D5 one column on
// each time. $FE reads a new header and $FF ends the walk. It stops after VIDEO_CELL_LIMIT cells
// if no end mark comes, and D4 nonzero erases with 0.
void gfx_draw_tile_string_cont();  // 0x005194
// Takes a VRAM address in D5 and writes one word per byte, two bytes apart. Only $FF ends the run,
// so $FE is drawn like any other tile.
void gfx_draw_tiles_at();  // 0x0051BE
// Clears D6, so nothing is erased, and falls into gfx_draw_text.
void gfx_draw_text_plain();  // 0x0051E4
// Doubles D7 to index the word offsets at TEXT_TABLE and adds the signed offset to A0. Both
// forward and backward offsets are allowed.
void gfx_draw_text();  // 0x0051E6
// Copies D6 into D4 as the erase flag, then reads a column and a row before each record's cells.
// $FE starts another record and $FF ends the walk.
void gfx_draw_text_records();  // 0x0051F4
// Builds the address as column times 2 plus row times 128, minus $4000, kept to 16 bits. For
// example, column 2, row 3 gives 4 + 384 - $4000 = $C184. Interrupts are masked during the write
// and opened again afterwards.
void gfx_draw_cell();  // 0x005224
// Same write as gfx_draw_cell, but D5.w already holds the VRAM address.
void gfx_write_vram_word();  // 0x005272
// Decodes the low bytes in three run forms: a repeated byte, literal bytes, or a counting byte.
// Three passes then OR in the high bits. Writes past the 1,024-word map only advance A1. D0 on
// entry picks the destination command from TILEMAP_DEST_TABLE.
void decomp_tilemap();  // 0x004A78
// Writes D6+1 rows of D7+1 words from A6. Adding $800000 to the command long moves the VRAM
// address on by $80 bytes for each row.
void decomp_tilemap_put();  // 0x004B74
void gfx_init_vdp_registers();  // 0x001708
// A request of 0 writes nothing. A request of 1 writes $8C00, and any other request writes $8C81
// to both the port and the shadow. The request is cleared in every case.
void gfx_apply_screen_width();  // 0x001728
void gfx_display_on();  // 0x0018C2
// Writes 0 to the first CRAM entry before clearing bit 6 of mode register 2.
void gfx_display_off();  // 0x0018CA
void gfx_write_mode_register_2();  // 0x0018E2
void gfx_clear_vram();  // 0x001768
void gfx_clear_tile0();  // 0x001792
void gfx_clear_hscroll_line0();  // 0x0017A4
void gfx_clear_sprite0();  // 0x0017BA
void gfx_clear_vsram();  // 0x0017D4
// Writes D6 to the data port D7.w+1 times after the D5 command. D7.w ends at $FFFF.
void gfx_fill_vram_words();  // 0x0017DE
void gfx_dma_clear_vram_b000();  // 0x0017F0
// Polls the status port until DMA is no longer busy, giving up after $10000 reads. It ends by
// writing $8F02.
void gfx_dma_clear_plane_a();  // 0x0017FE
void gfx_dma_clear_plane_b();  // 0x001808
void gfx_dma_fill_8k();  // 0x00180E
void gfx_dma_fill();  // 0x001812
// Copies D7.w+1 words from the D5 read command to A5 and advances A5. D7's high word is kept.
void gfx_read_vram_words();  // 0x0018B0
void gfx_fill_plane_a_top();  // 0x0018EC
void gfx_fill_plane_b_top();  // 0x001902
void gfx_fill_plane_a_bottom();  // 0x001918
void gfx_fill_plane_b_bottom();  // 0x00192E

// Every routine above with its address, for a test's table.
inline constexpr DispatchEntry VIDEO_ROUTINES[] = {
    {0x00496E, decomp_art_begin},
    {0x00498C, decomp_art_step},
    {0x0049B4, decomp_art_load_now},
    {0x0049D8, decomp_art_to_ram_step},
    {0x004A18, decomp_art_piece_to_vram},
    {0x004A42, decomp_art_piece_to_ram},
    {0x004A64, decomp_art_piece_dma},
    {0x001944, dma_flush_queue},
    {0x00198A, dma_kind_column},
    {0x00198E, dma_transfer_entry},
    {0x001A2E, dma_kind_row},
    {0x001A38, dma_kind_stride4},
    {0x001A42, dma_kind_fill},
    {0x001ACE, dma_queue_transfer},
    {0x004760, pal_op_fade_in},
    {0x0047EC, pal_op_fade_out},
    {0x004848, pal_op_blend},
    {0x004924, pal_flash_step},
    {0x005FE4, decomp_to_vram},
    {0x005FE6, decomp_to_vram_sized},
    {0x00608A, decomp_lzss_skip_size},
    {0x00608C, decomp_lzss},
    {0x0045E6, pal_start_script},
    {0x0045EA, pal_start_script_at},
    {0x0045FA, pal_run_scripts},
    {0x004612, pal_dispatch_opcode},
    {0x004638, pal_op_set},
    {0x004666, pal_finish_script},
    {0x004672, pal_clear_scripts},
    {0x00468A, pal_op_cycle},
    {0x0046FC, pal_op_cycle_long},
    {0x0043FC, pal_load_table_lines},
    {0x00444E, pal_load_line},
    {0x004452, pal_copy_16},
    {0x00445C, pal_vblank_upload},
    {0x004478, pal_upload},
    {0x004580, pal_exit},
    {0x004582, pal_upload_fade_work},
    {0x0048DC, pal_load_target_line},
    {0x0048EA, pal_clear_buffer_area},
    {0x004900, pal_clear_target},
    {0x004916, pal_reset},
    {0x0080C2, pal_clear_buffer},
    {0x01125C, pal_fill_15},
    {0x011266, pal_copy_15},
    {0x020ED8, tile_build_patterns},
    {0x020F92, tile_pattern_row},
    {0x020FC0, tile_row_solid},
    {0x020FD6, tile_row_half},
    {0x020FE8, tile_row_next},
    {0x005188, gfx_draw_tile_strings},
    {0x005194, gfx_draw_tile_string_cont},
    {0x0051BE, gfx_draw_tiles_at},
    {0x0051E4, gfx_draw_text_plain},
    {0x0051E6, gfx_draw_text},
    {0x0051F4, gfx_draw_text_records},
    {0x005224, gfx_draw_cell},
    {0x005272, gfx_write_vram_word},
    {0x004A78, decomp_tilemap},
    {0x004B74, decomp_tilemap_put},
    {0x001708, gfx_init_vdp_registers},
    {0x001728, gfx_apply_screen_width},
    {0x0018C2, gfx_display_on},
    {0x0018CA, gfx_display_off},
    {0x0018E2, gfx_write_mode_register_2},
    {0x001768, gfx_clear_vram},
    {0x001792, gfx_clear_tile0},
    {0x0017A4, gfx_clear_hscroll_line0},
    {0x0017BA, gfx_clear_sprite0},
    {0x0017D4, gfx_clear_vsram},
    {0x0017DE, gfx_fill_vram_words},
    {0x0017F0, gfx_dma_clear_vram_b000},
    {0x0017FE, gfx_dma_clear_plane_a},
    {0x001808, gfx_dma_clear_plane_b},
    {0x00180E, gfx_dma_fill_8k},
    {0x001812, gfx_dma_fill},
    {0x0018B0, gfx_read_vram_words},
    {0x0018EC, gfx_fill_plane_a_top},
    {0x001902, gfx_fill_plane_b_top},
    {0x001918, gfx_fill_plane_a_bottom},
    {0x00192E, gfx_fill_plane_b_bottom},
};
