// The vertical-blank routine: call order of the hardware and game phases,
// hit-stop and overrun skipping, the pause, and the mode dispatch.
#include <algorithm>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/common/slots.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Calls made with interrupts still masked at level 6, in the order the routine must make them.
const std::vector<uint32_t> HARDWARE = {at::gfx_apply_screen_width, at::scroll_upload_tables, at::plane_vblank_dma, at::snd_flush_slots, at::obj_sprite_table_dma, at::dma_flush_queue,
                                        at::obj_transfer_dynamic_art, at::plane_anim_a_vblank, at::hud_write_digits, at::pad_read_bus_held, at::pal_vblank_upload};
// Calls made after the routine lowers the interrupt mask to 0, in order.
const std::vector<uint32_t> GAME = {at::pal_flash_step, at::mode_dispatch, at::cam_update, at::obj_run_all, at::actor_run_attack_object, at::obj_run_player_slot, at::obj_run_partner_slot,
                                    at::cam_run_mode, at::scroll_run_effect, at::hud_draw_health_bar, at::plane_anim_a_step, at::plane_anim_b_step, at::pal_run_scripts, at::hud_update_digits};

// join concatenates the lists in the order given, to build the expected call sequence of a frame.
std::vector<uint32_t> join(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class VblankTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::game_vblank_routine, game_vblank_routine}});
    stub(at::raster_frame_setup);  // raster_frame_setup
    for (uint32_t a : HARDWARE) stub(a);
    for (uint32_t a : GAME) stub(a);
    stub(at::obj_pause_sprites);  // obj_pause_sprites
    stub(at::snd_request);  // snd_request
    stub(at::pad_check_sequence);  // pad_check_sequence
    install();
    rom_w32(0x00052E, 0x00000004);  // stage 2 blocks the pause
    rom_w32(0x000532, 0x00000002);  // second long: stage index 1 blocked
  }
  void frame() {
    // Each register gets a distinct pattern so that a register the routine fails to restore, or
    // restores into the wrong place, is caught by the checks below.
    for (int i = 0; i < 8; ++i) cpu().d[i] = 0xD0D0D000u + i;
    for (int i = 0; i < 7; ++i) cpu().a[i] = 0xA0A0A000u + i;
    clear_calls();
    cpu().sr = 0x2600;  // as the level-6 entry leaves it
    // The routine is entered as an exception with return address $0003D0, stacked SR $2604 and A7
    // $FFFFFF00. The checks after it show the routine returns through that frame.
    call_exception(at::game_vblank_routine, 0x0003D0, 0x2604, 0xFFFFFF00);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cpu().d[i], 0xD0D0D000u + i) << "D" << i;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cpu().a[i], 0xA0A0A000u + i) << "A" << i;
    EXPECT_EQ(cpu().a[7], 0xFFFFFF00u);
    EXPECT_EQ(cpu().pc, 0x0003D0u);
    EXPECT_EQ(cpu().sr, 0x2604) << "the frame's SR comes back from the stack";
  }
  // Mode 4, step 3 and stage 0 are the conditions under which Start pauses. The refusal cases
  // change one of them at a time.
  void set_pausable() {
    ram_w16(ram::game_mode, 4);
    ram_w16(ram::mode_step, 3);
    ram_w16(ram::stage_id, 0);
  }
};

TEST_F(VblankTest, NormalFrameCallsEveryPhaseInOrder) {
  frame();
  EXPECT_EQ(call_addresses(), join({{at::raster_frame_setup}, HARDWARE, GAME}));
  EXPECT_EQ(ram8(ram::vblank_busy), 0) << "vblank_busy cleared on the normal exit";
  // Callees see the routine's own return addresses: the first hardware call
  // returns to $000412.
  EXPECT_EQ(calls()[1].return_pc, 0x000412u);
  // The offset is 6 for the stacked SR and PC, 60 for fifteen saved longs and 4 for the call's
  // return address. That gives $FFFFFF00 - 70 = $FFFFFEBA.
  EXPECT_EQ(calls()[1].a7, 0xFFFFFF00u - 6 - 60 - 4);
}

TEST_F(VblankTest, UnmasksInterruptsBeforeTheGamePhase) {
  frame();
  for (const StubCall& c : calls()) {
    bool game = std::find(GAME.begin(), GAME.end(), c.address) != GAME.end();
    // Hardware callees run with mask level 6 and game callees with mask 0, so interrupts are
    // allowed only during the game phase.
    EXPECT_EQ(c.cpu.sr & 0x0700, game ? 0 : 0x0600) << std::hex << c.address;
  }
}

TEST_F(VblankTest, HitStopAlternatesSkipAndRunEndingWithARun) {
  ram_w16(ram::attack_hit_stop, 16);
  std::string pattern;
  for (int i = 0; i < 17; ++i) {
    frame();
    // A skipped frame calls only raster_frame_setup.
    pattern += calls().size() == 1 ? 's' : 'r';
  }
  // With one decrement per frame, the entry values 16 down to 0 give a skip for each even non-zero
  // value and a run for odd values and 0.
  EXPECT_EQ(pattern, "srsrsrsrsrsrsrsrr");
  EXPECT_EQ(ram16(ram::attack_hit_stop), 0);
}

TEST_F(VblankTest, OverrunMakesTheCountOddAndLeavesTheFlag) {
  ram_w8(ram::vblank_busy, 1);
  ram_w16(ram::attack_hit_stop, 0);
  // A set vblank_busy means the previous frame has not finished. This frame calls only
  // raster_frame_setup and bumps the hit-stop count to 1, an odd value that runs on the next
  // frame.
  frame();
  EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::raster_frame_setup});
  EXPECT_EQ(ram16(ram::attack_hit_stop), 1);
  EXPECT_EQ(ram8(ram::vblank_busy), 1) << "the short exit never clears the interrupted frame's flag";
  ram_w8(ram::vblank_busy, 0);
  frame();
  EXPECT_EQ(calls().size(), 1 + HARDWARE.size() + GAME.size()) << "the frame after an overrun runs";
}

TEST_F(VblankTest, StartPausesAndResumesWithSounds) {
  set_pausable();
  ram_w8(ram::sequence_progress, 5);
  ram_w8(ram::pad_pressed, 0x80);
  frame();
  EXPECT_EQ(ram8(ram::pause_flag), 0xFF);
  EXPECT_EQ(ram8(ram::sequence_progress), 0);
  EXPECT_EQ(call_addresses(), join({{at::raster_frame_setup}, HARDWARE, {at::obj_pause_sprites, at::snd_request, at::pad_check_sequence}}));
  // The index skips raster_frame_setup (1), the hardware calls (11) and obj_pause_sprites (1).
  // That lands on snd_request at index 13, which must get the pause sound $04F0.
  EXPECT_EQ(calls()[HARDWARE.size() + 2].cpu.d[7] & 0xFFFF, 0x04F0u);
  EXPECT_EQ(ram8(ram::vblank_busy), 0);

  ram_w8(ram::pad_pressed, 0);
  frame();
  EXPECT_EQ(call_addresses(), join({{at::raster_frame_setup}, HARDWARE, {at::pad_check_sequence}})) << "paused: only the sequence check";

  ram_w8(ram::pad_pressed, 0x80);
  frame();
  EXPECT_EQ(ram8(ram::pause_flag), 0x00);
  // Unpausing plays $04F1 and runs the whole game phase in that same frame.
  EXPECT_EQ(call_addresses(), join({{at::raster_frame_setup}, HARDWARE, {at::snd_request}, GAME}));
  EXPECT_EQ(calls()[HARDWARE.size() + 1].cpu.d[7] & 0xFFFF, 0x04F1u);
}

TEST_F(VblankTest, PauseRefusedOutsideItsConditions) {
  // The full mode word is compared, so $0104 is refused even though dispatch uses only its low
  // byte. Stage 2 is blocked by bit 2 of the first long and stage $21 by bit 1 of the second.
  // Player state $24 is refused too.
  struct Case { uint16_t mode, step, stage, player; } cases[] = {
      {5, 3, 0, 0}, {0x0104, 3, 0, 0}, {4, 2, 0, 0}, {4, 3, 2, 0},
      {4, 3, 0x21, 0},   // a high stage id: the second long, bit 1
      {4, 3, 0, 0x24}};
  for (const Case& c : cases) {
    ram_w16(ram::game_mode, c.mode);
    ram_w16(ram::mode_step, c.step);
    ram_w16(ram::stage_id, c.stage);
    ram_w16(slot::address(slot::PLAYER) + obj::state, c.player);
    ram_w8(ram::pause_flag, 0);
    ram_w8(ram::pad_pressed, 0x80);
    frame();
    EXPECT_EQ(ram8(ram::pause_flag), 0) << c.mode << " " << c.step << " " << c.stage << " " << c.player;
    EXPECT_EQ(call_addresses(), join({{at::raster_frame_setup}, HARDWARE, GAME}));
  }
  // Stage $22 takes the second long's bit 2, which is clear: allowed.
  set_pausable();
  ram_w16(ram::stage_id, 0x22);
  ram_w16(slot::address(slot::PLAYER) + obj::state, 0);
  // With the stage allowed and the player state 0, Start does pause.
  frame();
  EXPECT_EQ(ram8(ram::pause_flag), 0xFF);
}

// Fixture with ten stubbed handlers at $600 + $10·m. Their table at $550 holds word offsets from
// the table base, so entry 0 gives $550 + $B0 = $600.
class ModeDispatchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::mode_dispatch, mode_dispatch}, {at::util_next_random, util_next_random}});
    for (uint32_t m = 0; m < 10; ++m) {
      stub(0x000600 + 0x10 * m);
      rom_w16(0x000550 + 2 * m, 0x00B0 + 0x10 * m);
    }
    install();
  }
};

TEST_F(ModeDispatchTest, LowByteIndexesTheTableAndTheHandlerReturnsToTheCaller) {
  // Only the low byte indexes the table, so $0104 reaches the same handler as 4, at $640.
  struct Case { uint16_t mode; uint32_t handler; } cases[] = {{0, 0x000600}, {4, 0x000640}, {0x0104, 0x000640}, {9, 0x000690}};
  for (const Case& c : cases) {
    clear_calls();
    ram_w16(ram::game_mode, c.mode);
    call(at::mode_dispatch);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].address, c.handler);
    EXPECT_EQ(calls()[0].return_pc, 0x000106u) << "a jump, not a call: the caller's return address";
    // D0 keeps the offset read from the table: mode 4 leaves $640 - $550 = $F0.
    EXPECT_EQ(cpu().d[0] & 0xFFFF, c.handler - 0x550);
  }
}

TEST_F(ModeDispatchTest, CountsFramesWithWrapAndDrawsARandom) {
  // The counter wraps from $FFFF to 0, and each dispatch draws a new random value through
  // util_next_random.
  ram_w16(ram::frame_counter, 0xFFFF);
  ram_w16(ram::random_value, 0x1234);
  call(at::mode_dispatch);
  EXPECT_EQ(ram16(ram::frame_counter), 0);
  EXPECT_NE(ram16(ram::random_value), 0x1234);
}

}  // namespace VXM_TEST_FILE
}  // namespace
