// Fixture of the scene tests: the opening scene's and the scene actors'
// routines by address with the real palette line loader, palette script
// start and object-library clears and searches; the screen, art, text, DMA
// and stage services are recording stand-ins that keep their registers'
// contract, and the address hook records where it was called.
#pragma once
#include <cstdint>
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

class ScenesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    record_hooks([this](uint32_t) { return hook_handles ? 1 : 0; });
    routines({
        {at::scene_dispatch, scene_dispatch},
        {at::scene_request_sound, scene_request_sound},
        {at::scene_setup, scene_setup},
        {at::scene_show_sprite, scene_show_sprite},
        {at::scene_setup_plane_b, scene_setup_plane_b},
        {at::scene_load_palettes, scene_load_palettes},
        {at::scene_fade_up, scene_fade_up},
        {at::scene_fade_down, scene_fade_down},
        {at::scene_start_script_one, scene_start_script_one},
        {at::scene_wait_start_script_three, scene_wait_start_script_three},
        {at::scene_start_script_two, scene_start_script_two},
        {at::scene_wait_line2, scene_wait_line2},
        {at::scene_state_return, scene_state_return},
        {at::scene_set_flat_colour, scene_set_flat_colour},
        {at::scene_setup_bands, scene_setup_bands},
        {at::scene_fill_band, scene_fill_band},
        {at::scene_band_a_start, scene_band_a_start},
        {at::scene_band_a_slide, scene_band_a_slide},
        {at::scene_band_b_start, scene_band_b_start},
        {at::scene_band_b_slide, scene_band_b_slide},
        {at::scene_band_step, scene_band_step},
        {at::scene_start_art, scene_start_art},
        {at::scene_art_wait, scene_art_wait},
        {at::scene_sprite_move_left, scene_sprite_move_left},
        {at::scene_sprite_move_right, scene_sprite_move_right},
        {at::scene_plane_b_settle, scene_plane_b_settle},
        {at::scene_wait_timer, scene_wait_timer},
        {at::scene_sprite_land, scene_sprite_land},
        {at::scene_sprite_final_anim, scene_sprite_final_anim},
        {at::scene_draw_texts, scene_draw_texts},
        {at::scene_idle, scene_idle},
        {at::scene_accel_plane_b_y, scene_accel_plane_b_y},
        {at::scene_drift_part_c200, scene_drift_part_c200},
        {at::scene_spawn_type87_parts, scene_spawn_type87_parts},
        {at::scene_place_type87_parts, scene_place_type87_parts},
        {at::scene_finish_state4, scene_finish_state4},
        {at::scene_finish, scene_finish},
        {at::scene_end_wait_return, scene_end_wait_return},
        {at::scene_fade_to_colour, scene_fade_to_colour},
        {at::scene_start_fade, scene_start_fade},
        {at::scene_end_with_code, scene_end_with_code},
        {at::scene_start_pressed, scene_start_pressed},
        {at::scene_copy_palette_line, scene_copy_palette_line},
        {at::scene_copy_four_palette_lines, scene_copy_four_palette_lines},
        {at::scene_periodic_sound, scene_periodic_sound},
        {at::scene_upload_generated_tile, scene_upload_generated_tile},
        {at::scene_fill_row_upload, scene_fill_row_upload},
        {at::scene_spawn_type382, scene_spawn_type382},
        {at::pal_load_line, pal_load_line},
        {at::pal_copy_16, pal_copy_16},
        {at::obj_delete, obj_delete},
        {at::obj_clear_a2, obj_clear_a2},
        {at::obj_clear_a2_keep, obj_clear_a2_keep},
        {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
        {at::obj_return_carry_set, obj_return_carry_set},
        {at::obj_return_carry_clear, obj_return_carry_clear},
        {at::obj_random_screen_x, obj_random_screen_x},
        {at::obj_random_screen_y, obj_random_screen_y},
    });
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_SLOT_CLEARS);
    // Services that only record (their work is the screen's or the DMA's);
    // each leaves its documented scratch registers clobbered.
    for (uint32_t a : {at::pal_clear_buffer, at::pal_upload, at::pal_clear_scripts, at::cam_reset,
                       at::scroll_set_geometry, at::gfx_dma_clear_plane_a, at::decomp_to_vram})
      stub(a);
    stub(at::gfx_draw_text_plain, [] { g_machine.cpu.d[0] = CLOBBER; });
    stub(at::dma_queue_transfer);
    // pal_start_script: an idle record 0 takes the script's opcode byte and
    // position; a busy one is left alone; A0 = the record either way.
    stub(at::pal_start_script, [] {
      const uint32_t script = g_machine.cpu.a[1] & 0xFFFFFF;
      if (ram16(ram::palette_scripts) == 0) {
        for (uint32_t i = 0; i < 12; ++i) ram_w8(ram::palette_scripts + i, 0);
        ram_w8(ram::palette_scripts + 1, rom_byte(script));
        ram_w32(ram::palette_scripts + 2, script + 1);
      }
      g_machine.cpu.a[0] = 0xFF000000u | ram::palette_scripts;
    });
    stub(at::decomp_art_begin, [] { ram_w16(ram::art_queue, art_pieces()); });
    stub(at::decomp_art_step, [] {
      if (static_cast<int16_t>(ram16(ram::art_queue)) >= 0) ram_w16(ram::art_queue, ram16(ram::art_queue) - 1);
    });
    // The next stage after n is n + 10 here.
    stub(at::stage_advance, [] { ram_w16(ram::stage_id, ((ram16(ram::stage_id) & 0xFF) + 10) & 0xFF); });
    image();
  }

  static uint8_t rom_byte(uint32_t address) {
    return static_cast<uint8_t>(glue_read8(address));
  }
  // Pieces of the art set the stand-in of decomp_art_begin queues.
  static uint16_t& art_pieces() {
    static uint16_t n = 2;
    return n;
  }

  static bool zero_flag() { return (g_machine.cpu.sr & SR_Z) != 0; }
  static bool carry() { return (g_machine.cpu.sr & SR_C) != 0; }
  static int16_t word_at(uint32_t address) { return static_cast<int16_t>(ram16(address)); }

  bool hook_handles = false;  // the recorded address hook answers "handled"
};
