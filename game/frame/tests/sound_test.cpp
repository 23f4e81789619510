// Sound requests: priorities per slot, registers kept, and the flush into
// the Z80 mailbox under the bus request.
#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Fixture for the sound request routines. ROM holds the service dispatch table at $5F12 and a
// per-id priority table at $0F8000, indexed by the sound id byte.
class SoundTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::snd_request, snd_request}, {at::snd_queue_slot0, snd_queue_slot0}, {at::snd_queue_slot1, snd_queue_slot1},
              {at::snd_queue_slot2, snd_queue_slot2}, {at::snd_queue_slot3, snd_queue_slot3}, {at::snd_stop_music, snd_stop_music},
              {at::snd_flush_slots, snd_flush_slots}});
    install();
    rom_w16(0x005F12, 0x0008);  // service 0 -> $5F1A
    rom_w16(0x005F14, 0x001C);  // 2 -> $5F2E
    rom_w16(0x005F16, 0x0030);  // 4 -> $5F42
    rom_w16(0x005F18, 0x004C);  // 6 -> $5F5E
    rom_w8(0x0F8000 + 0x00, 2);  // id 0: what an empty slot compares with
    rom_w8(0x0F8000 + 0x03, 5);
    rom_w8(0x0F8000 + 0x04, 3);
    rom_w8(0x0F8000 + 0x05, 5);
    rom_w8(0x0F8000 + 0x06, 1);  // below id 0's priority
    rom_w8(0x0F8000 + 0xF0, 9);
    rom_w8(0x0F8000 + 0xFE, 200);
  }
  void request(uint16_t word) {
    // The upper word is filled with $CAFE to show the routine reads only the low word. It keeps
    // the upper word and leaves only the id byte in the low word.
    cpu().d[7] = 0xCAFE0000u | word;
    call(at::snd_request);
  }
};

TEST_F(SoundTest, LaterRequestWinsUnlessItsPriorityIsLower) {
  // The high byte of the request word picks the slot and the low byte is the id. A later request
  // replaces the slot's id unless its priority is lower. For example, 0x0403 (priority 5) followed
  // by 0x0404 (priority 3) keeps 3.
  struct Case { uint16_t first, second; uint8_t stays; } cases[] = {
      {0x0403, 0x0404, 0x03},  // 5 then 3: the first stays
      {0x0404, 0x0403, 0x03},  // 3 then 5: replaced
      {0x0403, 0x0405, 0x05},  // equal: replaced
      {0x0006, 0x0000, 0x00},  // an empty slot refuses a priority below id 0's
  };
  for (const Case& c : cases) {
    // All four slots are emptied before each case. An empty slot holds id 0, so its priority is id
    // 0's, which is 2.
    for (uint32_t k = 0; k < 4; ++k) ram_w8(ram::sound_slots + k, 0);
    request(c.first);
    request(c.second);
    // The slot is the high byte halved: 0x0403 >> 9 = 2. In the last case, id 6 (priority 1) is
    // refused by the empty slot 0, and id 0 (priority 2, equal) is then accepted.
    uint32_t slot = ram::sound_slots + (c.first >> 9);
    EXPECT_EQ(ram8(slot), c.stays) << std::hex << c.first << " then " << c.second;
  }
}

TEST_F(SoundTest, RequestLeavesOnlyTheIdInD7AndTouchesOneSlot) {
  cpu().d[0] = 0x10101010;
  cpu().d[6] = 0x60606060;
  cpu().a[2] = 0x20202020;
  RamSnapshot before = ram_snapshot();
  request(0x0403);
  EXPECT_EQ(cpu().d[7], 0xCAFE0003u);
  EXPECT_EQ(cpu().d[0], 0x10101010u);
  EXPECT_EQ(cpu().d[6], 0x60606060u);
  EXPECT_EQ(cpu().a[2], 0x20202020u);
  EXPECT_EQ(ram8(ram::sound_slots + 2), 3);
  // Only slot 2 and the stack band from $FFFDE0 up may change.
  EXPECT_TRUE(ram_changes_outside(before, {{ram::sound_slots + 2, ram::sound_slots + 2}, {0xFFFDE0, 0xFFFDFF}}).empty());
}

// Stopping the music requests id $FE in slot 3. Its priority of 200 wins over the empty slot's 2,
// and D7 is the only register changed.
TEST_F(SoundTest, StopMusicGoesToSlotThreeUnderTheSameRule) {
  cpu().d[0] = 0x10101010;
  cpu().d[6] = 0x60606060;
  cpu().a[2] = 0x20202020;
  call(at::snd_stop_music);
  EXPECT_EQ(ram8(ram::sound_slots + 3), 0xFE);
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0x00FEu);
  EXPECT_EQ(cpu().d[0], 0x10101010u);
  EXPECT_EQ(cpu().d[6], 0x60606060u);
  EXPECT_EQ(cpu().a[2], 0x20202020u);
}

// The flush requests the Z80 bus, polls until the request is granted, and copies each non-zero
// slot to Z80 RAM at $1B00 plus the slot number. It then clears all four slots and releases the
// bus.
TEST_F(SoundTest, FlushWritesOnlyPendingSlotsWhileHoldingTheBus) {
  ram_w8(ram::sound_slots, 0x11);
  ram_w8(ram::sound_slots + 2, 0x33);
  fake_devices().z80_ram[0x1B01] = 0xAA;
  fake_devices().busreq_reads[0] = 1;  // the Z80 answers on the second look
  // This SR value differs from what the routine would set on its own, so finding it again on exit
  // shows SR is restored.
  cpu().sr = 0x2005;
  call(at::snd_flush_slots);
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(ram8(ram::sound_slots + k), 0) << k;
  EXPECT_EQ(fake_devices().z80_ram[0x1B00], 0x11);
  EXPECT_EQ(fake_devices().z80_ram[0x1B01], 0xAA) << "an empty slot leaves its mailbox byte";
  EXPECT_EQ(fake_devices().z80_ram[0x1B02], 0x33);
  EXPECT_EQ(cpu().sr, 0x2005) << "SR as on entry";
  std::vector<DevAccess> want = {{'W', 0xA11100, 0x0100}, {'r', 0xA11100, 0x0100}, {'r', 0xA11100, 0},
                                 {'B', 0xA01B00, 0x11},   {'B', 0xA01B02, 0x33}, {'W', 0xA11100, 0}};
  EXPECT_EQ(log(), want);
}

}  // namespace VXM_TEST_FILE
}  // namespace
