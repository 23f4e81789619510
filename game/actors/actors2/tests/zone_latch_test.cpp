// The player zone latch with the real zone list test: one catch per entry,
// one release per exit, and the frames on which nothing may happen.
#include "game/testing/game_kit.h"

// Drives the real zone latch handler frame by frame over the real zone-list walk, with only the
// two player state services stubbed. Each frame checks which service was called, the latch's
// inside word, the player's x and timer, and the latch's own fields. SetUp builds a two-zone list
// and a one-word empty list in the work buffer. player() rewrites the player's position, velocity,
// state, hit points and timer before each frame.
void act_player_zone_update();
void actor_zone_next();
void actor_zone_miss();
void actor_player_in_zone_list();
void actor_zone_test_entry();

namespace {
namespace VXM_TEST_FILE {

constexpr int LATCH = 12;
constexpr uint32_t LIST = ram::work_buffer;
// A lone end mark 0x40 bytes past LIST, clear of the seven words of the two-zone list.
constexpr uint32_t EMPTY_LIST = ram::work_buffer + 0x40;

class ZoneLatchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_player_zone_update, act_player_zone_update},
              {at::actor_zone_next, actor_zone_next},
              {at::actor_zone_miss, actor_zone_miss},
              {at::actor_player_in_zone_list, actor_player_in_zone_list},
              {at::actor_zone_test_entry, actor_zone_test_entry}});
    // The player's state services: they switch the state and clobber the
    // registers that the latch keeps on the stack.
    for (auto [service, state] : {std::pair{at::player_set_state_41, 41}, std::pair{at::player_set_state_3, 3}}) {
      stub(service, [state = state] {
        ram_w16(ram::player_state, static_cast<uint16_t>(state));
        g_machine.cpu.d[0] = CLOBBER;
        g_machine.cpu.a[1] = CLOBBER;
      });
    }
    image();
    install();
    // Two zones side by side: x 168-200 and 232-264, y 50-100.
    uint32_t a = LIST;
    // Each entry is {right x, bottom y, height} with a width of 32, and 0xFFFF ends the list, so
    // 200,100,50 spans x 168-200 and y 50-100.
    for (uint16_t w : {200, 100, 50, 264, 100, 50, 0xFFFF}) {
      ram_w16(a, w);
      a += 2;
    }
    ram_w16(EMPTY_LIST, 0xFFFF);
    SlotBuilder(slot::PLAYER).type(1).hp(10);
  }
  static void player(int x, int y, uint16_t state, int16_t x_vel_int = 0, int16_t hp = 10) {
    // x is a 16.16 long with a half-pixel fraction, so a catch shows when the snap zeroes the low
    // word.
    ram_w32(ram::player_x, static_cast<uint32_t>(x) << 16 | 0x8000);
    ram_w16(ram::player_y, static_cast<uint16_t>(y));
    // Velocity is whole pixels in the high word plus a 0x4000 fraction. A whole part of 1 or more
    // to the right reads as leaving, while -2 still counts as inside.
    ram_w32(ram::player_x_vel, static_cast<uint32_t>(static_cast<uint16_t>(x_vel_int)) << 16 | 0x4000);
    ram_w16(ram::player_state, state);
    ram_w16(ram::player_hp, static_cast<uint16_t>(hp));
    ram_w16(ram::player_timer, 0);
  }
};

TEST_F(ZoneLatchTest, CatchesOnEntryAndReleasesOnExitOnce) {
  // Events and flags start at 0xFF, and every frame expects them cleared. The list pointer carries
  // 0xFF in its top byte above the 24-bit address.
  SlotBuilder(LATCH).type(90).flags(0xFF).field(obj::events, 0xFF).field(zone_latch::zone_list, 0xFF000000u | LIST);
  // Player before the frame -> service called (0 none), +82 after, player x
  // pixel word after, player_timer after.
  struct Frame {
    const char* what;
    int x, y;
    uint16_t state;
    int16_t x_vel, hp;
    uint32_t service;
    uint16_t inside;
    int x_after;
    uint16_t timer;
  } frames[] = {
      {"inside on the first frame: recorded, not caught", 190, 80, 3, 0, 10, 0, 1, 190, 0},
      {"still inside", 190, 80, 3, 0, 10, 0, 1, 190, 0},
      {"left in a state other than 41/42", 150, 80, 3, 0, 10, 0, 0, 150, 0},
      {"enters at the zone's left bound", 168, 50, 3, 0, 10, at::player_set_state_41, 1, 200, 0},
      {"into the next zone: no new catch", 240, 100, 41, 0, 10, 0, 1, 240, 0},
      {"moving right at 1 px/frame: released", 240, 100, 41, 1, 10, at::player_set_state_3, 0, 240, 0},
      {"moving right: never caught", 240, 100, 3, 1, 10, 0, 0, 240, 0},
      {"caught in the second zone", 240, 100, 3, 0, 10, at::player_set_state_41, 1, 264, 0},
      {"state 23 reads as leaving, no release", 264, 100, 23, 0, 10, 0, 0, 264, 0},
      {"out of state 23 inside: caught again", 264, 100, 3, -2, 10, at::player_set_state_41, 1, 264, 0},
      {"no hit points: timer forced, nothing tracked", 100, 100, 41, 0, 0, 0, 1, 100, 1},
      {"left in state 42: released", 100, 100, 42, 0, 10, at::player_set_state_3, 0, 100, 0},
      {"below the zones", 190, 101, 3, 0, 10, 0, 0, 190, 0},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    player(f.x, f.y, f.state, f.x_vel, f.hp);
    // Clearing here makes each row's service check count only that frame's calls.
    clear_calls();
    run_handler(at::act_player_zone_update, LATCH, 1, ManagerRegs{.move = false});
    if (f.service) {
      ASSERT_EQ(calls().size(), 1u);
      EXPECT_EQ(calls()[0].address, f.service);
      // The service must get the player's slot in A1, and only the low 24 bits are compared.
      EXPECT_EQ(calls()[0].cpu.a[1] & 0xFFFFFF, slot::address(slot::PLAYER));
    } else {
      EXPECT_TRUE(calls().empty());
    }
    EXPECT_EQ(slot_get(LATCH, zone_latch::zone_inside), f.inside);
    EXPECT_EQ(ram16(ram::player_x), static_cast<uint16_t>(f.x_after));
    // A catch snaps x to the zone's right edge, so 168 becomes 200 and 240 becomes 264, and it
    // clears the whole velocity long.
    if (f.service == at::player_set_state_41) {
      EXPECT_EQ(ram16(ram::player_x + 2), 0u) << "snapped as a whole long";
      EXPECT_EQ(ram32(ram::player_x_vel), 0u);
    }
    EXPECT_EQ(ram16(ram::player_timer), f.timer);
    // On every frame the handler leaves the latch's state and type as they were.
    EXPECT_EQ(slot_get(LATCH, obj::state), 1u);
    EXPECT_EQ(slot_get(LATCH, obj::events), 0u);
    EXPECT_EQ(slot_get(LATCH, obj::flags), 0u);
    EXPECT_EQ(slot_get(LATCH, obj::type), 90u);
  }
}

TEST_F(ZoneLatchTest, AnEmptyListNeverCatches) {
  SlotBuilder(LATCH).type(90).state(1).field(zone_latch::zone_list, 0xFF000000u | EMPTY_LIST)
      .field(zone_latch::zone_inside, 1);
  player(0, 0, 41);
  run_handler(at::act_player_zone_update, LATCH, 1, ManagerRegs{.move = false});
  // Inside is already set and the player is in state 41, with no zone to be inside, so the first
  // run releases.
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].address, at::player_set_state_3);
  run_handler(at::act_player_zone_update, LATCH, 3, ManagerRegs{.move = false});
  // calls() is not cleared between runs, so a count still at 1 means the second run made no call.
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(slot_get(LATCH, zone_latch::zone_inside), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
