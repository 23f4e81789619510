// The raster set-ups and their horizontal-interrupt handlers over whole
// frames of the real frame driver: the vertical blank calls
// raster_frame_setup, the handler runs from its work-RAM copy in the
// interpreter, and each output line shows the VDP state the handler left.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/common/game_common.h"
#include "game/frame/frame_common.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/exec_state.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/frame_driver.h"

void raster_frames_dispatch_install();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t CTRL = vdp::CONTROL;
constexpr uint32_t DATA = vdp::DATA;
constexpr uint16_t BACKDROP = 0x0002;   // CRAM colour 0 above the swap line
constexpr uint16_t SPLIT = 0x0EEE;      // colour 0 of the split palette
constexpr uint16_t ENTRY0 = 100;        // raster_line_table entry k holds ENTRY0 + k

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

// A boot that sets the display up and idles with interrupts open.
VXM_ROUTINE(0x000208, raster_frames_boot) {
  tr_sr() = 0x2000;
  tr_a(7) = 0xFFFE00;
  for (uint16_t reg : {0x8004, 0x8174, 0x8230, 0x8407, 0x8B00, 0x8C81, 0x8F02, 0x9011, 0x8AFF})
    glue_write16(CTRL, reg);
  glue_write16(ram::vdp_register_shadow, 0x8004);
  frame_idle_forever();
}

// The vertical blank: the backdrop colour back above the swap line, then the
// frame's raster set-up, as the game's vertical-blank routine starts.
VXM_ROUTINE(0x0003D4, raster_frames_vblank) {
  glue_write32(CTRL, 0xC0000000);
  glue_write16(DATA, BACKDROP);
  TR_JSR_L(0x0003D8, at::raster_frame_setup);
  TR_RTE();
}

VXM_ROUTINE(0x00445C, raster_frames_pal_vblank_upload) { TR_RTS(); }

namespace {
namespace VXM_TEST_FILE {

struct Line {
  uint16_t vsram_a, vsram_b, colour0;
  uint8_t reg10;
};
struct Recorder {
  std::vector<Line> lines;
};
void record(void* user, uint32_t line, const uint32_t*, int) {
  auto* r = static_cast<Recorder*>(user);
  if (line < 224) r->lines.push_back({g_chip.vdp.vsram[0], g_chip.vdp.vsram[1], g_chip.vdp.cram[0], g_chip.vdp.regs[10]});
}
// A work-RAM word as it stands, without a bus access.
uint16_t peek16(uint32_t a) {
  const uint8_t* p = g_machine.m68k_ram + (a & 0xFFFF);
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
struct Vars {
  uint16_t armed, counter;
};
Vars g_vars_at_223;
void record_vars(void* user, uint32_t line, const uint32_t* px, int w) {
  record(user, line, px, w);
  if (line == 223) g_vars_at_223 = {peek16(ram::raster_swap_armed), peek16(ram::raster_counter)};
}

class RasterFrames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    exec_set_game_descriptor(&descriptor_);
    machine_init();
    raster_frames_dispatch_install();
    std::vector<uint8_t> rom(0x030000, 0xFF);
    FILE* f = std::fopen(VXM_ROM_raster_frames, "rb");
    ASSERT_NE(f, nullptr);
    size_t n = std::fread(rom.data(), 1, rom.size(), f);
    std::fclose(f);
    ASSERT_GT(n, 0x0227F0u);
    ASSERT_TRUE(glue_init(rom.data(), rom.size()));
    Recorder warm;
    machine_run_frame(record, &warm);  // the boot
  }

  void mode(uint16_t m) {
    glue_write16(ram::raster_mode, m);
    for (uint32_t k = 0; k < 240; ++k) glue_write16(ram::raster_line_table + 2 * k, ENTRY0 + k);
    for (uint32_t c = 0; c < 64; ++c) glue_write16(ram::palette_split_buffer + 2 * c, c ? 0x0222 : SPLIT);
  }
  std::vector<Line> frame() {
    Recorder r;
    machine_run_frame(record_vars, &r);
    return r.lines;
  }
  static inline GameDescriptor descriptor_{};
};

// Register 10 = N with a palette swap: the second palette from line N on.
TEST_F(RasterFrames, PaletteSwapFromTheSurfaceLine) {
  mode(2);
  glue_write16(ram::camera_y, 0x0200);
  glue_write16(ram::surface_level, 0x0200 + 100);
  frame();  // the first vertical blank installs the mode
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Line> lines = frame();
    ASSERT_EQ(lines.size(), 224u);
    for (int l = 0; l < 224; ++l) ASSERT_EQ(lines[l].colour0, l < 100 ? BACKDROP : SPLIT) << "line " << l;
    // From the swap on, register 10 keeps interrupts out of the picture.
    EXPECT_EQ(lines[99].reg10, 100);
    EXPECT_EQ(lines[223].reg10, 0xDF);
    EXPECT_EQ(g_vars_at_223.armed, 0);
  }
  glue_write16(ram::surface_level, 0x0200 + 216);  // below the picture: no swap
  frame();
  std::vector<Line> lines = frame();
  for (int l = 0; l < 224; ++l) ASSERT_EQ(lines[l].colour0, BACKDROP) << "line " << l;
}

// Register 10 = 64 with the counted handler: line 64, then 129-223.
TEST_F(RasterFrames, CountedHandlerSendsOneEntryPerInterrupt) {
  mode(1);
  frame();
  std::vector<Line> lines = frame();
  ASSERT_EQ(lines.size(), 224u);
  for (int l = 64; l < 224; ++l) {
    int entry = l < 129 ? 0 : l - 128;
    ASSERT_EQ(lines[l].vsram_b, ENTRY0 + entry) << "line " << l;
  }
  EXPECT_EQ(g_vars_at_223.counter, 112 - 96);
}

// Register 10 = 0 and 1 with the vertical-counter handler of limit 220:
// every line or every other line takes a table entry until line 220.
TEST_F(RasterFrames, VerticalCounterHandlerEveryLineAndEveryOtherLine) {
  struct Case { uint16_t mode; int step; } cases[] = {{3, 1}, {4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    mode(c.mode);
    frame();
    std::vector<Line> lines = frame();
    ASSERT_EQ(lines.size(), 224u);
    for (int l = c.step - 1; l < 224; ++l) {
      int entry = c.step == 1 ? (l < 220 ? l : 219) : (l < 220 ? (l - 1) / 2 : 109);
      ASSERT_EQ(lines[l].vsram_a, ENTRY0 + entry) << "line " << l;
    }
    EXPECT_EQ(lines[219].reg10, c.step - 1);
    EXPECT_EQ(lines[223].reg10, 0xFF);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
