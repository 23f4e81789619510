// The chained leader: the set-up that builds the sixteen slots and fills
// the ring, the address hook's edge shift, and the handler's destroyed
// test and hit sound ahead of the state dispatch.
#include "chain_fixture.h"

namespace chain_test {
namespace {
namespace VXM_TEST_FILE {

class ChainLeaderTest : public ChainTest {};

TEST_F(ChainLeaderTest, SetUpBuildsTheChainInItsFixedSlots) {
  SlotBuilder(LEADER).type(28).field(obj::frame, 0x1234).field(chain::dive_x, 0x5555);
  for (int k = 1; k <= 15; ++k) SlotBuilder(LEADER + k).type(3).hp(55).field(obj::frame, 9).state(4);
  leader_frame();
  // The leader.
  const uint32_t l = chain_slot(0);
  EXPECT_EQ(ram16(l), 28);
  EXPECT_EQ(ram16(l + obj::state), 1);
  EXPECT_EQ(ram16(l + obj::substate), 0);
  EXPECT_EQ(ram8(l + obj::events), 0);
  EXPECT_EQ(ram8(l + obj::flags), 0xD0);
  EXPECT_EQ(ram32(l + obj::x), fx(-80));
  EXPECT_EQ(ram32(l + chain::track_x), fx(-80));
  EXPECT_EQ(ram32(l + obj::y), fx(160));
  EXPECT_EQ(ram32(l + obj::x_vel), 0xF000u);
  EXPECT_EQ(ram32(l + obj::y_vel), 0xFFFB0000u);
  EXPECT_EQ(ram32(l + obj::box_w), 0x0018000Cu);
  EXPECT_EQ(ram16(l + obj::contact_damage), 12);
  EXPECT_EQ(ram32(l + obj::damage), 128u);
  EXPECT_EQ(ram32(l + obj::anim_script), rom::CHAIN_LEADER_ANIM);
  EXPECT_EQ(ram8(l + obj::priority), 0xFF);
  EXPECT_EQ(ram16(l + obj::frame), 0);  // cleared with the slot
  EXPECT_EQ(ram32(l + chain::splash_slot), (0xFF000000u | ram::effect_pool));
  EXPECT_EQ(ram32(l + chain::ring_shift), 0xFFFC8000u);
  EXPECT_EQ(ram32(l + chain::ring_ptr), RING_SX);
  EXPECT_EQ(ram32(l + chain::dive_x), 0x5555u);  // above +80 only what set-up writes
  // The ring: entry i at x0 - 4i on the line.
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(ram32(ring_entry(i)), fx(-80 - 4 * i)) << i;
    EXPECT_EQ(ram32(ring_entry(i) + 4), fx(160)) << i;
  }
  // The followers: type, flags, box, animation, reserved effect slots and
  // places; nothing else of theirs is touched.
  for (int k = 1; k <= 15; ++k) {
    SCOPED_TRACE(k);
    const uint32_t s = chain_slot(k);
    EXPECT_EQ(ram16(s), 29);
    EXPECT_EQ(ram32(s + obj::state), 0u);
    EXPECT_EQ(ram8(s + obj::flags), k == 15 ? 0x00 : 0x10);
    EXPECT_EQ(ram8(s + obj::priority), 0xFF);
    EXPECT_EQ(ram32(s + obj::anim_script), k == 15 ? rom::CHAIN_TAIL_ANIM : rom::CHAIN_SEGMENT_ANIM);
    EXPECT_EQ(ram32(s + obj::box_w), 0x00080008u);
    EXPECT_EQ(ram16(s + obj::contact_damage), 12);
    EXPECT_EQ(ram32(s + chain::splash_slot), (0xFF000000u | ram::effect_pool) + 0x80u * k);
    EXPECT_EQ(slot_x(LEADER + k), -80 - 256 + 16 * k);
    EXPECT_EQ(slot_y(LEADER + k), 160);
    EXPECT_EQ(ram16(s + obj::hp), 55);
    EXPECT_EQ(ram16(s + obj::frame), 9);
  }
  EXPECT_EQ(hook_sites(), std::vector<uint32_t>{0x031CD2});
}

// An edge shift at the hook moves the leader's x and the ring built from
// it; the track x keeps -80, and the next moving frame takes x from it.
TEST_F(ChainLeaderTest, HookShiftMovesTheRingButNotTheTrack) {
  hook_shift = 48;
  SlotBuilder(LEADER).type(28);
  leader_frame();
  EXPECT_EQ(leader32(obj::x), fx(-32));
  EXPECT_EQ(leader32(chain::track_x), fx(-80));
  EXPECT_EQ(ram32(ring_entry(0)), fx(-32));
  EXPECT_EQ(ram32(ring_entry(63)), fx(-32 - 252));
  EXPECT_EQ(slot_x(LEADER + 15), -32 - 16);
  cpu().a[1] = 0xFF000000u | chain_slot(0);
  call(at::actor_chain_leader_end);
  EXPECT_EQ(leader32(obj::x), fx(-80) + 0xF000);
}

// hp 0 is alive (the state runs after the hit sound); -1 is destroyed from
// any state; a pending hit sounds before the state routine.
TEST_F(ChainLeaderTest, HandlerTestsHitPointsThenSoundsThenDispatches) {
  struct Row {
    int16_t hp, damage;
    uint16_t state;
    std::vector<uint16_t> sounds;
    uint16_t state_after;
    size_t awards;
  };
  const Row rows[] = {
      {0, 0, 1, {}, 2, 0},
      {0, -4, 8, {0x0217}, 9, 0},
      {-1, 0, 3, {0x0473}, 9, 1},
      {-1, -4, 1, {0x0473}, 9, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.state);
    built_chain();
    services().awards.clear();
    SlotBuilder(LEADER, SlotBuilder::keep).state(r.state).substate(0).hp(r.hp)
        .field(obj::damage, static_cast<uint16_t>(r.damage));
    ram_w8(chain_slot(0) + 127, 0);
    leader_frame();
    EXPECT_EQ(services().sounds, r.sounds);
    EXPECT_EQ(leader16(obj::state), r.state_after);
    EXPECT_EQ(services().awards.size(), r.awards);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace chain_test
