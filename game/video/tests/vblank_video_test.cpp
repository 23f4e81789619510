// The DMA queue and the palette code through the real vertical-blank
// routine over several frames: a request queued by game code reaches VRAM
// in the next frame's hardware phase, and a palette fade advances in each
// game phase and reaches CRAM one frame later.
#include "vblank_routines.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t SCRIPT = 0x030000;

class VblankVideoTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    routines({{at::game_vblank_routine, game_vblank_routine}});
    // The callees outside this library; the library's own run for real.
    for (uint32_t a : {at::scroll_upload_tables, at::snd_flush_slots, at::obj_sprite_table_dma,
                       at::obj_transfer_dynamic_art, at::hud_write_digits, at::pad_read_bus_held,
                       at::mode_dispatch, at::cam_update, at::obj_run_all, at::actor_run_attack_object,
                       at::obj_run_player_slot, at::obj_run_partner_slot, at::cam_run_mode,
                       at::scroll_run_effect, at::hud_draw_health_bar, at::hud_update_digits,
                       at::obj_pause_sprites, at::pad_check_sequence})
      stub(a);
    install();
    ram_w16(ram::scroll_geometry, 1);  // no plane transfers
    for (uint32_t i = 0; i < 64; ++i) ram_w16(0xFF4000 + 2 * i, 0x3000 + i);
  }
  // One vertical blank from the level-6 entry; the port writes go to the
  // model while the sources still hold what was sent.
  void frame() {
    clear_log();
    cpu().sr = 0x2600;
    call_exception(at::game_vblank_routine, 0x0003D0, 0x2000, 0xFFFFFF00);
    vdp.apply(log());
  }
  // Game code between two frames asks for a row transfer.
  void queue(uint32_t source, uint32_t dest, uint16_t words) {
    cpu().d[6] = 2;
    cpu().a[5] = source;
    cpu().a[6] = dest;
    cpu().d[7] = words;
    call(at::dma_queue_transfer);
  }
  VdpModel vdp;
};

TEST_F(VblankVideoTest, QueuedTransfersAndAFadeReachTheVdpFrameByFrame) {
  ram_w16(ram::palette_buffer, 0x0EEE);
  ram_w16(ram::palette_buffer + 2, 0x0246);
  ram_w8(ram::palette_dirty, 1);
  rom_bytes(SCRIPT, {5, 0, 0, 0, 0xFF});  // fade colour 0 out over eight steps
  cpu().a[1] = SCRIPT;
  call(at::pal_start_script);
  queue(0xFF4000, 0x2000, 16);

  // CRAM colour 0 after each frame: the buffer as the previous game phase left it.
  const uint16_t cram0[] = {0x0EEE, 0x0CCC, 0x0AAA, 0x0888, 0x0666, 0x0444, 0x0222, 0x0000, 0x0000, 0x0000};
  for (int f = 0; f < 10; ++f) {
    if (f == 3) queue(0xFF4040, 0x2400, 8);
    frame();
    EXPECT_EQ(vdp.cram[0], cram0[f]) << "frame " << f;
    EXPECT_EQ(vdp.cram[1], 0x0246) << "frame " << f << ": the upload sends the buffer";
    EXPECT_EQ(vdp.vram16(0x2000), 0x3000) << "frame " << f;
    EXPECT_EQ(vdp.vram16(0x201E), 0x300F) << "frame " << f;
    EXPECT_EQ(vdp.vram16(0x2020), 0xA5A5) << "frame " << f << ": only the requested length";
    EXPECT_EQ(vdp.vram16(0x2400), f >= 3 ? 0x3020 : 0xA5A5) << "frame " << f;
    EXPECT_EQ(vdp.vram16(0x240E), f >= 3 ? 0x3027 : 0xA5A5) << "frame " << f;
    EXPECT_EQ(ram8(ram::vblank_busy), 0);
  }
  EXPECT_EQ(vdp.dma_transfers, 2 + 9) << "two queued transfers and nine palette uploads";
  EXPECT_EQ(ram16(ram::palette_scripts), 0) << "the fade has ended";
  EXPECT_EQ(vdp.reg[15], 2);
  // An idle frame sends nothing to the VDP.
  frame();
  for (const DevAccess& a : log()) EXPECT_NE(a.address & 0xFFFFF0u, 0xC00000u) << std::hex << a.address;
}

}  // namespace VXM_TEST_FILE
}  // namespace
