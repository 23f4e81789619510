// A jointed arm run through the real object manager: a driver steps its base,
// a link and an end part in slot order each frame through the step table;
// the base turns to its target, the link turns with an arrival flag and is
// placed on the base's arm, the end part copies the link's direction and is
// placed on the link's arm, and a fourth part ends itself on the first frame.
#include <vector>

#include "arm_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arm_test;

constexpr int TYPE_DRIVER = 1;
constexpr int TYPE_PART = 2;
constexpr int DRIVER = 10;
constexpr int BASE = 11;
constexpr int LINK = 12;
constexpr int END = 13;
constexpr int SPENT = 14;
constexpr uint32_t DISPATCH_RETURN = at::actor_dispatch_byte98 + 0x10;

class ArmIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : arm_routine_entries()) routines({e});
    image().state_table(rom::STEP_ROUTINE_TABLE,
                        {at::actor_turn_entry_026c8a, at::actor_turn_arrival_entry_02712c,
                         at::actor_counter_from_predecessor_026fa8, at::actor_free_set_work_2802});
    stand_in_services(SVC_MATHS | SVC_SOUND);  // the manager's own slot clears run for real
    CpuBlock& cpu = g_machine.cpu;
    stub(at::actor_sign_extend_d7, [&] {
      cpu.d[7] = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(cpu.d[7] & 0xFF)));
    });
    // The step dispatcher's contract: D7 = the table word of obj.step_routine,
    // then the step routine runs with A1 and A2 as given.
    stub(at::actor_dispatch_byte98, [&] {
      const uint32_t index = glue_peek8((cpu.a[1] & 0xFFFFFF) + obj::step_routine);
      cpu.d[7] = glue_peek16(rom::STEP_ROUTINE_TABLE + 2 * index);
      const uint32_t target = rom::STEP_ROUTINE_TABLE + static_cast<uint32_t>(static_cast<int16_t>(cpu.d[7]));
      tr_jsr_computed(at::actor_dispatch_byte98, target & 0xFFFFFF, DISPATCH_RETURN, 0);
    });
    // The driver: each used part after it, hanging from the slot before it.
    handler_stub(TYPE_DRIVER, [&] {
      const uint32_t driver = cpu.a[1];
      for (int part = BASE; part <= SPENT; part++) {
        if (glue_peek16(slot::address(part) + obj::type) == 0) continue;
        cpu.a[1] = 0xFF000000u | slot::address(part);
        cpu.a[2] = 0xFF000000u | slot::address(part - 1);
        tr_jsr_computed(ObjectsTest::handler(TYPE_DRIVER), at::actor_dispatch_byte98,
                        ObjectsTest::handler(TYPE_DRIVER) + 6, 0);
      }
      cpu.a[1] = driver;
    });
    handler_stub(TYPE_PART);
    install();
    // The wave table as the signed byte of its index keeps the offsets easy to
    // work out: radius 4 gives floor(index / 4).
    services().wave = [](uint8_t i) { return i; };
  }
};

struct Frame {
  int frame;
  uint8_t base, link, end;
  int16_t link_x, link_y, end_x, end_y;
  uint8_t arrived;
};

TEST_F(ArmIntegrationTest, PartsTurnArriveAndFollowTheirPredecessorsFrameByFrame) {
  SlotBuilder(DRIVER).type(TYPE_DRIVER).pos(900, 400);
  SlotBuilder(BASE).type(TYPE_PART).pos(1000, 500).field(obj::counter, 0x30).field(obj::step_routine, 0);
  SlotBuilder(LINK).type(TYPE_PART).field(obj::counter, 0x98).field(obj::step_routine, 1);
  SlotBuilder(END).type(TYPE_PART).field(obj::step_routine, 2);
  SlotBuilder(SPENT).type(TYPE_PART).field(obj::step_routine, 3);
  ram_w8(arm_work::ARRIVED + 1, 0x5A);

  // Worked out from the steps: the base turns +4 a frame to $40; the link
  // turns +4 to $A0 and raises its flag on the call after it lands, placed at
  // floor(W / 4) from the base (W = the wave byte of the base's counter);
  // the end part takes the link's counter and is placed the same way from it.
  const Frame table[] = {
      {1, 0x34, 0x9C, 0x9C, 1029, 487, 1020, 512, 0},
      {2, 0x38, 0xA0, 0xA0, 1030, 486, 1022, 510, 0},
      {3, 0x3C, 0xA0, 0xA0, 1031, 485, 1023, 509, 0xFF},
      {4, 0x40, 0xA0, 0xA0, 968, 484, 960, 508, 0xFF},
      {5, 0x40, 0xA0, 0xA0, 968, 484, 960, 508, 0xFF},
  };
  for (const Frame& f : table) {
    SCOPED_TRACE(f.frame);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f.frame));
    call(at::obj_run_all);
    EXPECT_EQ(counter(BASE), f.base);
    EXPECT_EQ(counter(LINK), f.link);
    EXPECT_EQ(counter(END), f.end);
    EXPECT_EQ(slot_x(LINK), f.link_x);
    EXPECT_EQ(slot_y(LINK), f.link_y);
    EXPECT_EQ(slot_x(END), f.end_x);
    EXPECT_EQ(slot_y(END), f.end_y);
    EXPECT_EQ(ram8(arm_work::ARRIVED + 1), f.arrived);
    EXPECT_EQ(slot_x(BASE), 1000);  // the base's own step does not place it
    // The spent part freed itself on the first frame and raised its word.
    EXPECT_EQ(slot_get(SPENT, obj::type), 0u);
    EXPECT_EQ(ram16(arm_work::TOUCH_A), 1u);
  }
  EXPECT_TRUE(services().sounds.empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
