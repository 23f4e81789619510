// Pad reading through the 3-button protocol and the button layout, and the
// button sequence watched while paused.
#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"
#include "runtime/hardware/bus.h"

namespace {
namespace VXM_TEST_FILE {

class PadsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::pad_check_sequence, pad_check_sequence}, {at::pad_read_bus_held, pad_read_bus_held}, {at::pad_read, pad_read},
              {at::pad_apply_button_layout, pad_apply_button_layout}});
    stub(0x003000);  // the routine the pause sequence names
    install();
  }
  void layout(uint8_t a, uint8_t b, uint8_t c) {
    ram_w8(ram::button_layout, a);
    ram_w8(ram::button_layout + 1, b);
    ram_w8(ram::button_layout + 2, c);
  }
  void read(uint16_t buttons) {
    fake_devices().pad1_buttons = buttons;
    call(at::pad_read);
  }
};

TEST_F(PadsTest, LayoutPlacesActionButtons) {
  struct Case { uint16_t buttons; uint8_t a, b, c; uint8_t held; } cases[] = {
      {PAD_A | PAD_B | PAD_C, 0x10, 0x20, 0x40, 0x70},
      {PAD_A | PAD_C, 0x10, 0x20, 0x10, 0x10},  // two buttons on one bit
      {PAD_START | PAD_UP | PAD_RIGHT, 0x10, 0x20, 0x40, 0x89},
      {PAD_B, 0x03, 0x00, 0x00, 0x00},          // B has no bit in this layout
      {PAD_A, 0x05, 0x00, 0x00, 0x05},          // a layout byte may hold any bits
      {PAD_X | PAD_Y | PAD_Z | PAD_MODE, 0x10, 0x20, 0x40, 0x00},  // 6-button extras never arrive
  };
  for (const Case& c : cases) {
    layout(c.a, c.b, c.c);
    ram_w8(ram::pad_held, 0);
    read(c.buttons);
    EXPECT_EQ(ram8(ram::pad_held), c.held) << std::hex << c.buttons;
    EXPECT_EQ(cpu().d[7] & 0xFFFF, c.held);
  }
}

TEST_F(PadsTest, PressedOnlyOnTheFirstFrameAndRegistersLeft) {
  layout(0x10, 0x20, 0x40);
  ram_w16(ram::pad2_state, 0xFFFF);
  struct Frame { uint16_t buttons; uint8_t held, pressed; } frames[] = {
      {PAD_START, 0x80, 0x80}, {PAD_START, 0x80, 0x00}, {PAD_START | PAD_LEFT, 0x84, 0x04},
      {0, 0x00, 0x00}, {PAD_START, 0x80, 0x80}};
  for (const Frame& f : frames) {
    RamSnapshot before = ram_snapshot();
    read(f.buttons);
    EXPECT_EQ(ram8(ram::pad_held), f.held);
    EXPECT_EQ(ram8(ram::pad_pressed), f.pressed);
    EXPECT_EQ(ram16(ram::pad2_state), 0) << "controller 2's bytes cleared";
    EXPECT_EQ(cpu().d[6] & 0xFF, f.pressed);
    EXPECT_TRUE(ram_changes_outside(before, {{ram::pad_held, ram::pad2_state + 1}, {0xFFFDF0, 0xFFFE00}}).empty());
  }
  EXPECT_EQ(cpu().a[5], (0xFF000000u | ram::pad2_state));
  EXPECT_EQ(cpu().a[6], 0xA10003u);
  EXPECT_EQ(cpu().a[4], (0xFF000000u | ram::button_layout));
  EXPECT_EQ(cpu().d[5] & 0xFFFF, 0x0080u);
}

TEST_F(PadsTest, OneThLowAndOneThHighReadPerFrame) {
  fake_devices().pad1_buttons = PAD_A;
  fake_devices().busreq_reads[0] = 1;
  call(at::pad_read_bus_held);
  std::vector<DevAccess> want = {{'W', 0xA11100, 0x0100}, {'r', 0xA11100, 0x0100}, {'r', 0xA11100, 0},
                                 {'B', 0xA10003, 0x00},   {'r', 0xA10002, 0xFF23},  {'B', 0xA10003, 0x40},
                                 {'r', 0xA10002, 0xFF7F},   {'W', 0xA11100, 0}};
  EXPECT_EQ(log(), want);
}

TEST_F(PadsTest, ApplyButtonLayoutCopiesThreeBytes) {
  rom_bytes(0x005E6A, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  ram_w16(ram::controls_option, 2);
  call(at::pad_apply_button_layout);
  EXPECT_EQ(ram8(ram::button_layout), 7);
  EXPECT_EQ(ram8(ram::button_layout + 1), 8);
  EXPECT_EQ(ram8(ram::button_layout + 2), 9);
  EXPECT_EQ(cpu().a[0], 0x005E6Au + 9);
  EXPECT_EQ(cpu().a[1], (0xFF000000u | (ram::button_layout + 3)));
}

class PauseSequenceTest : public PadsTest {
 protected:
  void SetUp() override {
    PadsTest::SetUp();
    rom_w32(0x0011EC, 0x003000);
    rom_bytes(0x0011F0, {3, 0x01, 0x12, 0x08});  // Up; Down with B's bit; Right
  }
  // One paused frame with the given held and newly pressed bytes.
  void frame(uint8_t held, uint8_t pressed) {
    ram_w8(ram::pad_held, held);
    ram_w8(ram::pad_pressed, pressed);
    call(at::pad_check_sequence);
  }
};

TEST_F(PauseSequenceTest, CompleteSequenceCallsTheRoutineAtOnce) {
  frame(0x01, 0x01);
  EXPECT_EQ(ram8(ram::sequence_progress), 1);
  frame(0x13, 0x02);  // extra held buttons are allowed
  EXPECT_EQ(ram8(ram::sequence_progress), 2);
  EXPECT_TRUE(calls().empty());
  frame(0x08, 0x08);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].return_pc, 0x00117Cu);
  EXPECT_EQ(ram8(ram::sequence_progress), 0);
  EXPECT_EQ(cpu().a[1], 0x003000u);
  EXPECT_EQ(cpu().a[0], 0x0011ECu);
  EXPECT_EQ(cpu().a[2], (0xFF000000u | ram::sequence_progress));
}

TEST_F(PauseSequenceTest, WrongStepResetsAndActionButtonsAloneChangeNothing) {
  frame(0x01, 0x01);
  frame(0x40, 0x40);  // only an action button newly pressed: kept
  EXPECT_EQ(ram8(ram::sequence_progress), 1);
  frame(0x01, 0x01);  // Up again where Down+B is wanted: reset, and not a first step
  EXPECT_EQ(ram8(ram::sequence_progress), 0);
  EXPECT_TRUE(calls().empty());
}

TEST_F(PauseSequenceTest, ProgressOutOfRangeIsCleared) {
  struct Case { uint8_t progress, after; } cases[] = {{3, 0}, {0x7F, 0}, {0x80, 0x80}};
  // The compare is signed: $80 counts as below N and is kept while no
  // direction is pressed.
  for (const Case& c : cases) {
    ram_w8(ram::sequence_progress, c.progress);
    frame(0x00, 0x00);
    EXPECT_EQ(ram8(ram::sequence_progress), c.after) << int(c.progress);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
