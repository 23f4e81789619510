// The object manager running a formation leader with stand-in followers, a
// straight shooter and a knock-away drifter through the type table, frame by
// frame: the followers are placed and shot down one by one, the shooter and
// the drifter take the player's hits as the manager applies them.
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"

void actor_formation_leader();
void actor_straight_shooter();
void actor_knock_away_drifter();

namespace {
namespace VXM_TEST_FILE {

constexpr int LEADER = 6;
constexpr int SHOOTER = 20;
constexpr int DRIFTER = 21;
constexpr uint16_t LEADER_TYPE = 186;
constexpr uint16_t FOLLOWER_TYPE = 187;
constexpr uint16_t SHOOTER_TYPE = 190;
constexpr uint16_t DRIFTER_TYPE = 140;
constexpr uint16_t REWARD_TYPE = 297;

class SpawnersIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    routines({{at::actor_formation_leader, actor_formation_leader},
              {at::actor_straight_shooter, actor_straight_shooter},
              {at::actor_knock_away_drifter, actor_knock_away_drifter},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_reset_motion, obj_reset_motion}});
    stand_in_services(SVC_SOUND | SVC_POINTS);
    stub(at::obj_fire_at_player);
    image()
        .lng(rom::object_type_table + 4 * LEADER_TYPE, at::actor_formation_leader)
        .lng(rom::object_type_table + 4 * SHOOTER_TYPE, at::actor_straight_shooter)
        .lng(rom::object_type_table + 4 * DRIFTER_TYPE, at::actor_knock_away_drifter)
        .words(rom::LEADER_STATE_TABLE, {6, 102, 230})
        .words(rom::SHOOTER_ANIM_FLY, {0x0000, 0x0000})
        .words(rom::SHOOTER_ANIM_WRECK, {0x0000, 0x0000})
        .words(rom::DRIFTER_ANIMATION, {0x0000, 0x0000});
    // A follower flies left; the test shoots it by setting shot_down, and
    // it then frees its slot as the real one does (type and state long).
    handler_stub(FOLLOWER_TYPE, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      if (static_cast<int8_t>(ram8(a1 + formation::shot_down.offset)) < 0) {
        ram_w16(a1, 0);
        ram_w32(a1 + 2, 0);
      }
    });
    handler_stub(REWARD_TYPE);
    stub(at::actor_branch_on_player_touch);
    install();
  }
};

TEST_F(SpawnersIntegrationTest, LeaderShooterAndDrifterOverManyFrames) {
  ram_w16(ram::screen_origin, 0);
  ram_w16(ram::screen_origin + 4, 0);
  SlotBuilder(slot::PLAYER).pos(100, 120);
  SlotBuilder(LEADER).type(LEADER_TYPE);
  SlotBuilder(SHOOTER).type(SHOOTER_TYPE).pos(300, 100).field(shooter::shot_delay, 5);
  SlotBuilder(DRIFTER).type(DRIFTER_TYPE).pos(200, 60).vel(-0x10000, 0x8000);

  const int shoot_at[] = {10, 12, 12, 20, 25};  // frame on which follower k is shot
  for (int f = 0; f < 40; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    for (int k = 1; k <= 5; ++k)
      if (shoot_at[k - 1] == f) ram_w8(slot::address(LEADER + k) + formation::shot_down.offset, 0xFF);
    if (f == 15) ram_w16(slot::address(SHOOTER) + obj::damage.offset, 0xFFFF);
    if (f == 16) ram_w16(slot::address(DRIFTER) + obj::damage.offset, 0xFFF0);
    call(at::obj_run_all);
    SCOPED_TRACE(f);
    if (f == 0) {
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(slot_get(LEADER + k, obj::type), FOLLOWER_TYPE);
      EXPECT_EQ(slot_get(LEADER, obj::state), 1u);
      EXPECT_EQ(slot_get(SHOOTER, obj::state), 1u);
      EXPECT_EQ(slot_get(DRIFTER, obj::flags), 0x53u);
    }
    // The leader runs before its followers, so a death counts a frame later.
    if (f == 12) {
      EXPECT_EQ(slot_get_signed(LEADER, formation::followers_left), 3);
    }
    if (f == 13) {
      EXPECT_EQ(slot_get_signed(LEADER, formation::followers_left), 1);
    }
    if (f == 16) {
      // The hit of frame 15 shows in hp one frame later; the wreck starts.
      EXPECT_EQ(slot_get(SHOOTER, obj::state), 2u);
      EXPECT_EQ(slot_get(SHOOTER, obj::timer), 7u);
    }
    if (f == 17) {
      EXPECT_EQ(slot_get(DRIFTER, obj::x_vel), 0x00010000u);
      EXPECT_EQ(slot_get(DRIFTER, obj::hp), 0x7FFFu);
    }
    if (f == 23) {
      EXPECT_EQ(slot_get(SHOOTER, obj::type), SHOOTER_TYPE);
    }
    if (f == 24) {
      EXPECT_EQ(slot_get(SHOOTER, obj::type), 0u);
    }
    if (f == 25) {
      EXPECT_EQ(slot_get(LEADER, obj::type), LEADER_TYPE);
    }
    if (f == 26) {
      EXPECT_EQ(slot_get(LEADER, obj::type), REWARD_TYPE);
    }
  }
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0439, 0x023B}));
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{SHOOTER_TYPE, DRIFTER_TYPE}));
  // The shooter fired once (its seventh frame) before its hit.
  int shots = 0;
  for (const StubCall& c : calls()) shots += c.address == at::obj_fire_at_player;
  EXPECT_EQ(shots, 1);
  // Converted where the fifth follower was freed, then moved 13 frames at -1 px.
  EXPECT_EQ(slot_get(LEADER, obj::x), (336u - 13u) << 16);
  EXPECT_EQ(slot_get(LEADER, obj::y), 0x00380000u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
