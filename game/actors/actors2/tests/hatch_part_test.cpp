// The hatch part: its releases once activated, and its destruction that
// shows the damage in the plane B picture.
#include "set_piece_parts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece_test;

constexpr int PART = 9;  // $FFC480

class HatchPartTest : public SetPiecePartsTest {
 protected:
  void SetUp() override {
    SetPiecePartsTest::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_POINTS);
    rec_ = record(0, {16, -8, 12, 12});
    install();
    body(400, 200);
    part(PART, rec_, 306);
  }
  uint32_t rec_ = 0;
  void frame() { SetPiecePartsTest::frame(at::act_planebody_hatch_part, PART); }
  // Types of the objects released so far, in slot order from $FFC100.
  std::vector<uint32_t> released() const {
    std::vector<uint32_t> out;
    for (int s = 2; s < 32; ++s)
      if (s != BODY && s != PART && slot_get(s, obj::type)) out.push_back(slot_get(s, obj::type));
    return out;
  }
};

TEST_F(HatchPartTest, WaitsFacingAwayThenReleasesAtOnceAndEvery65Frames) {
  for (uint8_t facing : {0, 1}) {
    body(400, 200, facing);
    frame();
    EXPECT_EQ(slot_get(PART, obj::facing), facing ? 0u : 1u) << "the other way from the body";
  }
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0x0090u);
  EXPECT_EQ(slot_get(PART, obj::anim_script), 0x0001B9CAu);
  EXPECT_TRUE(released().empty());

  // A stale occupant's fields survive in the first free slot; the release
  // sets only type, state, substate, position and velocity.
  SlotBuilder(2).type(0).state(7).substate(3).hp(44).timer(9).vel(0x30000, 0x10000).field(obj::anim_script, 0x4444);
  slot_put(PART, obj::state, 2);
  frame();
  EXPECT_EQ(slot_get(PART, obj::state), 3u);
  EXPECT_EQ(slot_get(PART, obj::hp), 96u);
  EXPECT_EQ(slot_get(PART, obj::spawn_count), 64u);
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0x00D0u);
  EXPECT_EQ(slot_get(PART, obj::anim_script), 0x0001B9CEu);
  std::vector<int> release_frames;
  for (int f = 1; f <= 200; ++f) {
    const size_t before = released().size();
    frame();
    if (released().size() > before) release_frames.push_back(f);
  }
  EXPECT_EQ(release_frames, (std::vector<int>{1, 66, 131, 196}));
  EXPECT_EQ(released(), (std::vector<uint32_t>{230, 228, 228, 228}));
  EXPECT_EQ(slot_get(2, obj::state), 0u);
  EXPECT_EQ(slot_get(2, obj::substate), 0u);
  EXPECT_EQ(slot_get(2, obj::x), slot_get(PART, obj::x));
  EXPECT_EQ(slot_get(2, obj::y), slot_get(PART, obj::y));
  EXPECT_EQ(slot_get(2, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(2, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(2, obj::hp), 44u) << "stale";
  EXPECT_EQ(slot_get(2, obj::anim_script), 0x4444u) << "stale";
}

// Counter before a release attempt → type released, counter after. Counts
// 64, 60, ..., 0 give type 230; after 0 the counter restarts at 64, so two
// type-230 releases follow each other there.
// States 4 and 5 only follow the body, face away from it and pass the hit
// flash on to slot 10.
TEST_F(HatchPartTest, StatesFourAndFiveOnlyFollowTheBody) {
  for (uint16_t state : {4, 5}) {
    SCOPED_TRACE(state);
    body(400, 200, 1);
    part(PART, rec_, 306);
    slot_put(PART, obj::state, state);
    slot_put(PART, obj::timer, 1);
    slot_put(PART, obj::hit_flash, 10u + state);
    frame();
    EXPECT_EQ(slot_get(PART, obj::state), state);
    EXPECT_EQ(slot_get(PART, obj::timer), 1u);
    EXPECT_EQ(slot_get(PART, obj::facing), 0u);
    EXPECT_EQ(ram16(RELAYED_FLASH), 10u + state);
    EXPECT_TRUE(released().empty());
  }
}

TEST_F(HatchPartTest, ReleaseCounterPicksTheTypeAndWrapsAfterZero) {
  frame();
  slot_put(PART, obj::state, 3);
  struct Case { uint16_t count; uint32_t type; uint16_t after; };
  const Case cases[] = {{64, 230, 63}, {63, 228, 62}, {4, 230, 3}, {1, 228, 0}, {0, 230, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count);
    for (int s = 2; s < 32; ++s)
      if (s != BODY && s != PART) slot_put(s, obj::type, 0);
    slot_put(PART, obj::spawn_count, c.count);
    slot_put(PART, obj::timer, 0);
    frame();
    EXPECT_EQ(released(), (std::vector<uint32_t>{c.type}));
    EXPECT_EQ(slot_get(PART, obj::spawn_count), c.after);
    EXPECT_EQ(slot_get(PART, obj::timer), 64u);
  }
  // No free general slot: nothing released, the counter still counts.
  services().free_slots = {NO_SLOT};
  slot_put(PART, obj::spawn_count, 10);
  slot_put(PART, obj::timer, 0);
  for (int s = 2; s < 32; ++s)
    if (s != BODY && s != PART) slot_put(s, obj::type, 0);
  frame();
  EXPECT_TRUE(released().empty());
  EXPECT_EQ(slot_get(PART, obj::spawn_count), 9u);
}

// Destroyed: no points; it waits for the block step, patches the buffer of
// the body's facing and starts the one-entry script, then 33 frames of debris.
TEST_F(HatchPartTest, DestroyedPatchesTheBufferOfTheBodysFacingAfterTheRunningScript) {
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "body facing " << int(facing));
    services().sounds.clear();
    clear_calls();
    body(400, 200, facing);
    part(PART, rec_, 306);
    for (uint32_t a : {ram::blockbuf_a, ram::blockbuf_b}) for (int i = 0x30; i < 0x34; ++i) ram_w8(a + i, 0x11);
    frame();
    slot_put(PART, obj::state, 2);
    frame();
    slot_put(PART, obj::hp, 0xFFFF);
    ram_w32(ram::anim_b_script, 0x00012340);
    frame();
    EXPECT_EQ(slot_get(PART, obj::state), 6u);
    EXPECT_EQ(slot_get(PART, obj::part_mask), 0x0090u) << "still hurts, no longer attackable";
    EXPECT_TRUE(services().awards.empty());
    frame();
    EXPECT_EQ(slot_get(PART, obj::state), 6u) << "another script runs";
    EXPECT_TRUE(services().sounds.empty());
    ram_w32(ram::anim_b_script, 0);
    ram_w16(ram::anim_b_timer, 5);
    frame();
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0022}));
    const uint32_t patched = facing ? ram::blockbuf_b : ram::blockbuf_a;
    const uint32_t other = facing ? ram::blockbuf_a : ram::blockbuf_b;
    EXPECT_EQ(ram8(patched + 0x31), 0x44);
    EXPECT_EQ(ram8(patched + 0x32), 0x43);
    EXPECT_EQ(ram8(patched + 0x30), 0x11);
    EXPECT_EQ(ram8(patched + 0x33), 0x11);
    EXPECT_EQ(ram8(other + 0x31), 0x11);
    EXPECT_EQ(ram32(ram::anim_b_script), facing ? rom::PLANEBODY_HATCH_SCRIPT_B : rom::PLANEBODY_HATCH_SCRIPT_A);
    EXPECT_EQ(ram16(ram::anim_b_timer), 0u);
    EXPECT_EQ(slot_get(PART, obj::state), 7u);
    int frames = 0;
    while (!run_handler(at::act_planebody_hatch_part, PART).freed && frames < 60) ++frames;
    EXPECT_EQ(frames + 1, 33);
    const auto debris = calls_at(at::obj_spawn_debris312_at_origin);
    ASSERT_EQ(debris.size(), 33u);
    EXPECT_EQ(debris_throw(debris[0]), (DebrisThrow{1, 0xFFFD0000, 0, 63, 31}));
  }
}

TEST_F(HatchPartTest, SecondActivationReArmsHitPointsCounterAndReleasesAtOnce) {
  frame();
  slot_put(PART, obj::state, 2);
  for (int i = 0; i < 10; ++i) frame();
  slot_put(PART, obj::hp, 5);
  EXPECT_EQ(slot_get(PART, obj::spawn_count), 63u);
  slot_put(PART, obj::state, 2);
  frame();
  EXPECT_EQ(slot_get(PART, obj::hp), 96u);
  EXPECT_EQ(slot_get(PART, obj::spawn_count), 64u);
  const size_t before = released().size();
  frame();
  EXPECT_EQ(released().size(), before + 1) << "the timer was reset to 0";
  EXPECT_EQ(released().back(), 230u) << "count 64 again";
}

}  // namespace VXM_TEST_FILE
}  // namespace
