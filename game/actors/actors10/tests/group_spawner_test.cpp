// The scripted group spawner: the script chosen by the substate, the timing
// of its groups from the delays in the script, what each created object
// holds, a full pool dropping entries one by one without losing the
// script's place, and the closing countdown; and the handler that drops
// every hit and frees its object above y 8.
#include <algorithm>

#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t SCRIPTS = 0x070000;  // the test's group scripts, 0x100 apart
constexpr uint16_t GROUP_TYPE = 142;
constexpr uint16_t GROUP_SOUND = 0x022F;

// Record i: x_vel i + 1 pixels, y_vel -2.5, word $0100 | i, animation
// $040000 + 4 i.
uint32_t record_anim(int i) { return 0x040000 + 4 * static_cast<uint32_t>(i); }

class GroupSpawnerTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    for (int i = 0; i < 8; ++i) {
      uint32_t r = rom::GROUP_SPAWN_RECORDS + 14 * static_cast<uint32_t>(i);
      image().longs(r, {fx(i + 1), 0xFFFD8000}).word(r + 8, 0x0100 | i).lng(r + 10, record_anim(i));
    }
    install();
  }
  // Script n at SCRIPTS + 0x100 n, named by the table's long n.
  void script(int n, std::initializer_list<uint8_t> bytes) {
    uint32_t at = SCRIPTS + 0x100 * static_cast<uint32_t>(n);
    image().lng(rom::GROUP_SCRIPT_TABLE + 4 * static_cast<uint32_t>(n), at).bytes(at, bytes);
  }
  void spawner(uint16_t substate) { SlotBuilder(ACTOR).type(150).substate(substate).field(obj::events, 0xFF); }
};

TEST_F(GroupSpawnerTest, SubstateChoosesTheScriptAndItsFirstByteIsTheDelay) {
  script(0, {5, 0x80, 0xFF});
  script(2, {0, 0x80, 0xFF});
  struct Case {
    uint16_t substate;
    uint32_t timer, pos;
  } cases[] = {{0, 5, SCRIPTS + 1}, {2, 0, SCRIPTS + 0x201}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate);
    spawner(c.substate);
    step(at::actor_group_spawner);
    EXPECT_EQ(uget(obj::state), 1u);
    EXPECT_EQ(uget(obj::timer), c.timer);
    EXPECT_EQ(uget(spawner::script_pos), c.pos);
    EXPECT_EQ(uget(obj::events), 0u);
    EXPECT_EQ(uget(obj::flags), 0u);
    EXPECT_EQ(uget(obj::hidden), 1u);
    EXPECT_EQ(cpu().a[7], STACK);
  }
}

// Delay 2, a group of two, delay 0, an empty group, delay 4, a group of one,
// end mark: the groups come 3, 1 and 5 frames apart, each with its sound,
// and the slot is freed on the 61st frame after the last group.
TEST_F(GroupSpawnerTest, GroupsFollowTheScriptsDelaysAndTheSpawnerClosesAfterTheEndMark) {
  script(0, {2, 0, 3, 1, 0xFF, 0x80, 0, 0x81, 4, 2, 0x7F, 0xFF, 0xFF});
  spawner(0);
  struct Event {
    int frame;
    std::vector<int> new_slots;
  };
  std::vector<Event> seen;
  std::vector<int> sound_frames;
  int freed = -1;
  for (int f = 0; f < 100 && freed < 0; ++f) {
    size_t before_sounds = services().sounds.size();
    std::vector<int> before = slots_of_type(GROUP_TYPE);
    step(at::actor_group_spawner);
    if (services().sounds.size() != before_sounds) sound_frames.push_back(f);
    std::vector<int> after = slots_of_type(GROUP_TYPE);
    if (after != before) {
      std::vector<int> added;
      for (int n : after)
        if (std::find(before.begin(), before.end(), n) == before.end()) added.push_back(n);
      seen.push_back({f, added});
    }
    if (uget(obj::type) == 0) freed = f;
  }
  EXPECT_EQ(sound_frames, (std::vector<int>{3, 4, 9}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].frame, 3);
  EXPECT_EQ(seen[0].new_slots, (std::vector<int>{2, 3}));
  EXPECT_EQ(seen[1].frame, 9);
  EXPECT_EQ(seen[1].new_slots, (std::vector<int>{4}));
  EXPECT_EQ(freed, 70);
  for (uint16_t s : services().sounds) EXPECT_EQ(s, GROUP_SOUND);
  EXPECT_EQ(slot_get(2, obj::x), fx(48));
  EXPECT_EQ(slot_get(3, obj::x), fx(-16));
  EXPECT_EQ(slot_get(4, obj::x), fx(2032));
  EXPECT_EQ(slot_get(4, obj::anim_script), record_anim(2));
}

TEST_F(GroupSpawnerTest, CreatedObjectTakesTheRecordAndKeepsTheRestOfItsSlot) {
  script(0, {0, 5, 0x80, 0x80, 0xFF});
  // The first free slot of the pool still holds an old occupant's fields.
  for (uint32_t i = 0; i < 128; i += 2) ram_w16(slot::address(2) + i, 0x5A5A);
  ram_w16(slot::address(2), 0);
  spawner(0);
  step(at::actor_group_spawner);
  step(at::actor_group_spawner);
  struct Field {
    SlotField f;
    uint32_t value;
  } fields[] = {
      {obj::type, GROUP_TYPE},        {obj::state, 0},         {obj::substate, 0},
      {obj::x, 0xF8000000},           {obj::y, 0x01300000},    {obj::x_vel, fx(6)},
      {obj::y_vel, 0xFFFD8000},       {obj::facing, 0x01},     {obj::flip_v, 0x05},
      {obj::anim_script, record_anim(5)}, {obj::priority, 0xFF}, {obj::hidden, 0},
      {obj::anim_timer, 0},           {obj::anim_delay, 0},    {obj::box_w, 16},
      {obj::box_h, 48},               {obj::contact_damage, 12}, {obj::events, 0},
      {obj::flags, 0xD1},             {obj::frame, 0x5A5A},    {obj::palette_override, 0x5A},
      {obj::hp, 0x5A5A},              {obj::damage, 0x5A5A},   {obj::timer, 0x5A5A},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.f.offset);
    EXPECT_EQ(slot_get(2, f.f), f.value);
  }
}

TEST_F(GroupSpawnerTest, FullPoolDropsEntriesOneByOneAndKeepsTheScriptsPlace) {
  script(0, {0, 0, 1, 1, 2, 2, 3, 0x80, 0, 3, 4, 0x80, 0xFF});
  fill_slots(2, 31, {7});
  spawner(0);
  step(at::actor_group_spawner);
  step(at::actor_group_spawner);  // the first group: only its first entry finds a slot
  EXPECT_EQ(slot_get(7, obj::type), GROUP_TYPE);
  EXPECT_EQ(slot_get(7, obj::x), fx(16));
  EXPECT_EQ(slots_of_type(GROUP_TYPE), (std::vector<int>{7}));
  ram_w16(slot::address(20), 0);
  step(at::actor_group_spawner);  // the second group reads from after the first
  EXPECT_EQ(slot_get(20, obj::type), GROUP_TYPE);
  EXPECT_EQ(slot_get(20, obj::x), fx(64));
  EXPECT_EQ(slot_get(20, obj::anim_script), record_anim(3));
  EXPECT_EQ(uget(obj::state), 2u);
  EXPECT_EQ(uget(obj::timer), 60u);
}

TEST_F(GroupSpawnerTest, DeleteAboveY8DropsHitsAndFreesAboveTheLine) {
  struct Case {
    int32_t y;
    bool freed;
  } cases[] = {{8, false}, {7, true}, {0, true}, {-5, true}, {300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(ACTOR).type(GROUP_TYPE).y(c.y).field(obj::damage, 0xFFF0).hp(4).timer(9);
    step(at::actor_delete_above_y8);
    EXPECT_EQ(uget(obj::type) == 0, c.freed);
    EXPECT_EQ(uget(obj::damage), 0u);
    EXPECT_EQ(uget(obj::timer), 9u);
    EXPECT_EQ(cpu().a[7], STACK);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {

// A group without a terminator in the image: the read stops and the frame
// ends instead of running on through the whole image.
TEST_F(GroupSpawnerTest, GroupWithoutTerminatorEndsTheFrame) {
  std::vector<uint8_t> endless(20000, 0x01);
  endless[0] = 0;  // delay 0
  image().lng(rom::GROUP_SCRIPT_TABLE, SCRIPTS).bytes(SCRIPTS, endless);
  fill_slots(2, 31);
  spawner(0);
  step(at::actor_group_spawner);
  step(at::actor_group_spawner);
  EXPECT_EQ(cpu().a[7], STACK);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(spawner::script_pos), SCRIPTS + 1) << "the script's place is not moved";
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{GROUP_SOUND}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
