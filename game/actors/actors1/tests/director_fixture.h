// Fixture of the stage director's tests: the director's routines by
// address, its three state tables in the image, and recording stand-ins
// for the services it calls, each keeping its owner's contract.
#pragma once
#include <cstring>
#include <vector>

#include "game/testing/game_kit.h"

// The director's routines are listed once here and expanded twice: as declarations, and as
// address-to-routine entries in use().
#define DIRECTOR_ROUTINES(X)                                                                        \
  X(actor_stage_director) X(director_pan_in) X(director_backdrop) X(director_riser)                 \
  X(director_rumble_wait) X(director_white_flash) X(director_rebuild) X(director_rebuild_clear)     \
  X(director_rebuild_scroll_reset) X(director_rebuild_delay) X(director_rebuild_pass)               \
  X(director_rebuild_plane_a) X(director_rebuild_plane_b) X(director_dma_4k)                        \
  X(director_rebuild_place) X(director_rebuild_finish) X(director_wait_player_27)                   \
  X(director_timed_spawns) X(director_wait_96) X(director_spawn_type18) X(director_wait_type18)     \
  X(director_wait_64) X(director_spawn_type28) X(director_wait_slot13) X(director_autoscroll)       \
  X(director_handover) X(director_idle) X(director_blackout) X(director_to_stage3)                  \
  X(stage_sequence_restart) X(director_draw_backdrop_row) X(director_rumble)

#define DIRECTOR_DECLARE(name) void name();
DIRECTOR_ROUTINES(DIRECTOR_DECLARE)
#undef DIRECTOR_DECLARE

constexpr int DIRECTOR = 3;
constexpr uint32_t RECORD0 = ram::palette_scripts;

// The three state tables as the image holds them: word offsets from each
// table to its routines.
inline void director_tables(RomImage& img) {
  // The list order is the state number: pan_in is state 0, blackout is state 11 and
  // director_to_stage3 is state 12.
  img.state_table(rom::STAGE_DIRECTOR_STATES,
                  {at::director_pan_in, at::director_backdrop, at::director_riser, at::director_rumble_wait,
                   at::director_white_flash, at::director_rebuild, at::director_wait_player_27,
                   at::director_timed_spawns, at::director_autoscroll, at::director_handover,
                   at::director_idle, at::director_blackout, at::director_to_stage3});
  // These are the eight substeps of the rebuild state, indexed by substate.
  img.state_table(rom::DIRECTOR_REBUILD_STEPS,
                  {at::director_rebuild_clear, at::director_rebuild_scroll_reset, at::director_rebuild_delay,
                   at::director_rebuild_pass, at::director_rebuild_plane_a, at::director_rebuild_plane_b,
                   at::director_rebuild_place, at::director_rebuild_finish});
  // These are the six timed steps of state 7, substates 0 to 5.
  img.state_table(rom::DIRECTOR_TIMED_STEPS,
                  {at::director_wait_96, at::director_spawn_type18, at::director_wait_type18,
                   at::director_wait_64, at::director_spawn_type28, at::director_wait_slot13});
}

class DirectorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // All work RAM is zeroed before the tables are written, so each test starts from empty slots
    // and variables.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    director_tables(image());
  }

  // The director's routines, the stand-ins, then the table.
  void use() {
#define DIRECTOR_ENTRY(name) {at::name, name},
    routines({DIRECTOR_ROUTINES(DIRECTOR_ENTRY)});
#undef DIRECTOR_ENTRY
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS);
    // Writes 0xEF into the low bytes of D0 and D6 and keeps their upper bits.
    stub(at::snd_queue_slot3, [] { tr_d(0) = (tr_d(0) & ~0xFFu) | 0xEF; tr_d(6) = (tr_d(6) & ~0xFFu) | 0xEF; });
    // Record 0 starts the script when idle (its opcode is the script's
    // first byte, here `script_opcode`); A0 = the record either way.
    stub(at::pal_start_script, [this] {
      // A script starts only when the whole record word is zero. The opcode goes into the low byte
      // at RECORD0+1, and A1 moves past that byte.
      if (ram16(RECORD0) == 0) {
        ram_w8(RECORD0 + 1, script_opcode);
        tr_a(1) += 1;
      }
      tr_a(0) = 0xFF000000u | RECORD0;
    });
    // One piece per call once started; A0 read only to start a set.
    stub(at::decomp_art_to_ram_step, [] {
      // The word at art_queue+16 marks a set as started. The first call loads the piece count from
      // the word at A0, and each call then counts down while the count is not negative. A count of
      // 2 gives 1, 0 and -1 on three calls, then stays at -1.
      if (ram16(ram::art_queue + 16) == 0) {
        ram_w16(ram::art_queue, glue_read16(tr_a(0)));
        ram_w16(ram::art_queue + 16, 1);
      }
      if (static_cast<int16_t>(ram16(ram::art_queue)) >= 0) ram_w16(ram::art_queue, ram16(ram::art_queue) - 1);
    });
    stub(at::plane_draw_blocks, [this] {
      // Each call logs the VRAM word, the size word and the eight block bytes found from A0+4.
      Row r{ram16(tr_a(0)), ram16(tr_a(0) + 2), {}};
      for (int i = 0; i < 8; ++i) r.blocks.push_back(ram8(tr_a(0) + 4 + static_cast<uint32_t>(i)));
      rows.push_back(r);
      // Every call must arrive with D1 = 0xFFFF8000.
      EXPECT_EQ(tr_d(1), 0xFFFF8000u);
      // A0 and D0 to D7 are overwritten, so the director cannot rely on them after the call.
      tr_a(0) = CLOBBER;
      for (int d : {0, 1, 2, 3, 4, 5, 6, 7}) tr_d(d) = CLOBBER;
    });
    // A2 and A3 each move on by 32 bytes, the sixteen words of one copy.
    stub(at::pal_copy_16, [] { tr_a(2) += 32; tr_a(3) += 32; });
    stub(at::obj_spawn_type99);
    stub(at::cam_set_follow_player, [] { tr_a(1) = 0xFFFFC000; });
    stub(at::scroll_reset_mode);
    stub(at::plane_anim_a_stop);
    // Records the status register at the moment of the plane clear, so tests can check what the
    // director set before it.
    stub(at::gfx_dma_clear_plane_a, [this] { clear_sr = cpu().sr; });
    // A1, A5 and A6 are overwritten by the call.
    stub(at::decomp_lzss_skip_size, [] { tr_a(1) = CLOBBER; tr_a(6) = CLOBBER; tr_a(5) = CLOBBER; });
    stub(at::dma_queue_transfer);
    // A1 moves down by 1024 bytes.
    stub(at::actor_release_8_slots_down, [] { tr_a(1) -= 1024; });
    stub(at::raster_off);
    image();
    install();
  }

  // Each frame enters through the director's main routine with the director's slot, one frame by
  // default.
  HandlerRun run(int frames = 1) { return run_handler(at::actor_stage_director, DIRECTOR, frames); }
  // The director in a state, everything else of its slot cleared.
  SlotBuilder director(uint32_t state, uint32_t substate = 0) {
    SlotBuilder b(DIRECTOR);
    b.type(200).state(state).substate(substate);
    return b;
  }
  uint32_t state() const { return slot_get(DIRECTOR, obj::state); }
  uint32_t substate() const { return slot_get(DIRECTOR, obj::substate); }
  uint32_t timer() const { return slot_get(DIRECTOR, obj::timer); }

  // A value of 2 marks an axis as arrived, and 1 as still panning.
  void pans_arrived(bool x, bool y) {
    ram_w16(ram::pan_state_x, x ? 2 : 1);
    ram_w16(ram::pan_state_y, y ? 2 : 1);
  }
  // A pan start sets camera mode 3, resets both axis states, and sets both speeds to 0x00010000
  // (one whole pixel in the high word).
  void expect_pan(uint32_t x, uint32_t y) const {
    EXPECT_EQ(ram16(ram::camera_mode), 3u);
    EXPECT_EQ(ram16(ram::pan_state_x), 0u);
    EXPECT_EQ(ram16(ram::pan_state_y), 0u);
    EXPECT_EQ(ram32(ram::pan_speed_x), 0x00010000u);
    EXPECT_EQ(ram32(ram::pan_speed_y), 0x00010000u);
    EXPECT_EQ(ram32(ram::pan_target_x), x);
    EXPECT_EQ(ram32(ram::pan_target_y), y);
  }

  struct Row {
    uint16_t vram, size;
    std::vector<uint8_t> blocks;
  };
  std::vector<Row> rows;
  // The default opcode is non-zero, so a started fade reads as running until a test clears the
  // byte.
  uint8_t script_opcode = 2;
  uint16_t clear_sr = 0;
};
