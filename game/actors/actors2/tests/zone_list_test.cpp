// The player zone list test.
#include "game/testing/game_kit.h"

// Runs the real zone-list test and entry test against a stubbed list walk. Each check looks at the
// result in D0, at where the walk leaves A0, and at the x it leaves in D6. The stubbed
// actor_zone_next reads one {right x, bottom y, height} entry per step and tail-calls the entry
// test. At the end mark it calls instead the miss stub, which returns 0. zones() writes a list
// with its end mark.
void actor_player_in_zone_list();
void actor_zone_test_entry();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t LIST = ram::work_buffer;  // ZoneList: {right x, bottom y, height} ... $FFFF

// Writes only the low word of a register, as a word move does.
void set_w(uint32_t& r, uint32_t v) { r = (r & 0xFFFF0000u) | (v & 0xFFFF); }

class ZoneListTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_player_in_zone_list, actor_player_in_zone_list},
              {at::actor_zone_test_entry, actor_zone_test_entry}});
    // The list walk's two entries, as their owner gives them.
    stub(at::actor_zone_next, [] {
      CpuBlock& c = g_machine.cpu;
      uint16_t x = ram16(c.a[0]);
      c.a[0] += 2;
      set_w(c.d[6], x);
      if (x == 0xFFFF) {
        dispatch_tail_call(at::actor_zone_miss);
        return;
      }
      set_w(c.d[7], ram16(c.a[0]));
      set_w(c.d[5], ram16(c.a[0] + 2));
      c.a[0] += 4;
      dispatch_tail_call(at::actor_zone_test_entry);
    });
    stub(at::actor_zone_miss, [] { g_machine.cpu.d[0] = 0; });
    image();
    install();
  }
  static void zones(std::initializer_list<uint16_t> words) {
    uint32_t a = LIST;
    for (uint16_t w : words) {
      ram_w16(a, w);
      a += 2;
    }
    ram_w16(a, 0xFFFF);
  }
  static void player(int16_t x, int16_t y, uint32_t x_vel = 0, uint16_t state = 3) {
    ram_w16(ram::player_state, state);
    ram_w16(ram::player_x, static_cast<uint16_t>(x));
    ram_w16(ram::player_y, static_cast<uint16_t>(y));
    ram_w32(ram::player_x_vel, x_vel);
  }
  uint32_t test() {
    // D0 starts as a junk value, so a result of exactly 0 or 1 shows the whole long was set.
    cpu().d[0] = 0x12345678;
    cpu().a[0] = LIST;
    call(at::actor_player_in_zone_list);
    return cpu().d[0];
  }
};

TEST_F(ZoneListTest, InsideAZoneOfWidth32AndItsHeightBothEdgesIncluded) {
  zones({500, 900, 0, 200, 100, 20});
  // The zone spans x 168-200 and y 80-100 with edges included, and height 0 gives a one-row zone
  // at y 900. A rightward speed of a whole pixel is outside, while smaller or negative speeds stay
  // inside. State 23 is never inside, and state 22 is.
  struct Case { int16_t x, y; uint32_t x_vel; uint16_t state; uint32_t inside; } cases[] = {
      {200, 100, 0, 3, 1}, {168, 80, 0, 3, 1}, {167, 90, 0, 3, 0}, {201, 90, 0, 3, 0},
      {180, 79, 0, 3, 0}, {180, 101, 0, 3, 0}, {500, 900, 0, 3, 1}, {500, 899, 0, 3, 0},
      {190, 90, 0x00008000, 3, 1}, {190, 90, 0x0000FFFF, 3, 1}, {190, 90, 0x00010000, 3, 0},
      {190, 90, 0xFFFF0000, 3, 1}, {190, 90, 0, 23, 0}, {190, 90, 0, 22, 1}, {-32000, 90, 0, 3, 0}};
  for (const Case& c : cases) {
    player(c.x, c.y, c.x_vel, c.state);
    EXPECT_EQ(test(), c.inside) << c.x << "," << c.y << " vel " << std::hex << c.x_vel << " state " << c.state;
  }
}

TEST_F(ZoneListTest, WhereTheWalkStops) {
  zones({500, 900, 0, 200, 100, 20, 300, 300, 10});
  player(190, 90);
  EXPECT_EQ(test(), 1u);
  // Entries are six bytes each, so a match on the second leaves A0 at LIST + 12.
  EXPECT_EQ(cpu().a[0], LIST + 12) << "past the matching entry";
  EXPECT_EQ(cpu().d[6], 200u) << "its x with a zero high word";
  player(10, 10);
  EXPECT_EQ(test(), 0u);
  // That is 18 bytes of entries plus the two-byte end mark.
  EXPECT_EQ(cpu().a[0], LIST + 20) << "after the end mark";
  player(190, 90, 0, 23);
  EXPECT_EQ(test(), 0u);
  EXPECT_EQ(cpu().a[0], LIST) << "the list is not read in state 23";
  zones({});
  player(190, 90);
  EXPECT_EQ(test(), 0u);
}

TEST_F(ZoneListTest, EnteredAtTheEntryTestTheCallersZoneComesFirst) {
  zones({200, 100, 20});
  CpuBlock& c = cpu();
  struct Case { int16_t x, y; uint32_t inside; uint32_t a0_after; } cases[] = {
      {1000, 50, 1, LIST}, {190, 90, 1, LIST + 6}, {0, 0, 0, LIST + 8}};
  for (const Case& k : cases) {
    player(k.x, k.y);
    // D6 1000, D7 52 and D5 8 form the caller's zone, which is tested before the list. So 1000,50
    // matches without moving A0.
    c.d[4] = 16;
    c.d[5] = 8;
    c.d[6] = 1000;
    c.d[7] = 52;
    c.a[0] = LIST;
    call(at::actor_zone_test_entry);
    EXPECT_EQ(c.d[0], k.inside) << k.x;
    EXPECT_EQ(c.a[0], k.a0_after) << k.x;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
