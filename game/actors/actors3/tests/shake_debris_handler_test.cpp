// The table-driven handler: the state routine the image's table names, then
// the shake and the debris every frame; the plain returns its tables use.
#include <cstring>
#include <vector>

#include "game/testing/game_kit.h"

// Tests the handler that runs the routine chosen from a three-entry state table for the slot in
// A1, then the sound copy and the debris emitter in every state. Entry 0 is a stub that writes the
// shake amplitude's high word. Entries 1 and 2 are plain returns, so only state 0 makes a third
// call.
void actor_shake_debris_handler();
void actor_plain_return_01f9da();
void actor_plain_return_01fe48();

namespace {
namespace VXM_TEST_FILE {

constexpr int SHAKER = 14;
constexpr uint32_t STATE_ROUTINE = 0x01F9A0;  // a state routine of the image

class ShakeDebrisTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image().state_table(rom::SHAKE_DEBRIS_STATE_TABLE,
                        {STATE_ROUTINE, at::actor_plain_return_01f9da, at::actor_plain_return_01fe48});
    routines({{at::actor_shake_debris_handler, actor_shake_debris_handler},
              {at::actor_plain_return_01f9da, actor_plain_return_01f9da},
              {at::actor_plain_return_01fe48, actor_plain_return_01fe48}});
    stub(at::obj_random_sound_copy);
    // The stub writes 0x0055 into the high word, so a final 0x0004 there shows that the handler's
    // own write comes after the state routine.
    stub(STATE_ROUTINE, [] { ram_w16(ram::shake_a_amplitude, 0x0055); });
    stub(at::act_exitseq_emit312_wide);
    install();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }
};

TEST_F(ShakeDebrisTest, StateRoutineThenShakeAndDebrisEveryFrame) {
  struct Case {
    uint16_t state;
    std::vector<uint32_t> calls;
  } cases[] = {
      {0, {at::obj_random_sound_copy, STATE_ROUTINE, at::act_exitseq_emit312_wide}},
      {1, {at::obj_random_sound_copy, at::act_exitseq_emit312_wide}},
      {2, {at::obj_random_sound_copy, at::act_exitseq_emit312_wide}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    clear_calls();
    // Only the high word is expected to change, so the low 0x1234 must survive every state.
    ram_w32(ram::shake_a_amplitude, 0x00001234);
    SlotBuilder(SHAKER).type(300).state(c.state);
    // keep reopens the slot without rebuilding it, only to read the address that A1 must carry
    // into every stub.
    const uint32_t slot_reg = SlotBuilder(SHAKER, SlotBuilder::keep).reg();
    cpu().a[1] = slot_reg;
    call(at::actor_shake_debris_handler);
    EXPECT_EQ(call_addresses(), c.calls);
    for (const StubCall& s : calls()) EXPECT_EQ(s.cpu.a[1], slot_reg);
    EXPECT_EQ(ram32(ram::shake_a_amplitude), 0x00041234u) << "the high word, after the state routine";
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
