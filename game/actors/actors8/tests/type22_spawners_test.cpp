// The timed type-22 spawner and the four-piece ambush controller.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// The spawner and the controller share slot 12; each test uses only one of them.
constexpr int SPAWNER = 12, CONTROLLER = 12;
constexpr int FIRST = 4;          // $FFC200, the first of the spawner's five slots
constexpr int PIECE = 6;          // $FFC300, the first ambush piece
// Its substate goes from 4 to 5 when the ambush ends.
constexpr int SLOT3 = 3;
// Per-piece x offsets from the controller's x long, with pixels in the high word: -0x300000 is 48
// pixels to the left. SetUp writes them into the image.
constexpr int32_t OFFSETS[4] = {-0x300000, -0x108000, 0x100000, 0x2F0000};
// Per-piece x velocities, copied into the pieces unchanged.
constexpr int32_t SPEEDS[4] = {-0x18000, -0x8000, 0x8000, 0x20000};

class Type22SpawnerTest : public GameTest {
 protected:
  // The pal_copy_16 stub advances both A2 and A3 by 32 bytes, so a caller copying several lines
  // sees its pointers move.
  std::vector<std::pair<uint32_t, uint32_t>> copies;  // A3, A2 of every pal_copy_16
  std::vector<uint32_t> scripts;                      // A1 of every pal_start_script

  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::actor_spawn_type22_timed, actor_spawn_type22_timed},
              {at::actor_four_piece_ambush, actor_four_piece_ambush},
              {at::actor_ambush_setup, actor_ambush_setup},
              {at::actor_ambush_place_pieces, actor_ambush_place_pieces},
              {at::actor_ambush_wait_player, actor_ambush_wait_player},
              {at::actor_ambush_reveal_count, actor_ambush_reveal_count},
              {at::actor_ambush_launch, actor_ambush_launch},
              {at::actor_ambush_wait_pieces, actor_ambush_wait_pieces},
              {at::actor_ambush_end, actor_ambush_end},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2}});
    // Seven states, 0-6, in dispatch order.
    image().state_table(rom::AMBUSH_STATE_TABLE,
                        {at::actor_ambush_setup, at::actor_ambush_place_pieces, at::actor_ambush_wait_player,
                         at::actor_ambush_reveal_count, at::actor_ambush_launch, at::actor_ambush_wait_pieces,
                         at::actor_ambush_end});
    // Offsets and velocities are longs, 4 bytes apart.
    for (uint32_t k = 0; k < 4; ++k) {
      image().lng(rom::AMBUSH_PIECE_X_OFFSETS + 4 * k, static_cast<uint32_t>(OFFSETS[k]));
      image().lng(rom::AMBUSH_PIECE_X_VEL + 4 * k, static_cast<uint32_t>(SPEEDS[k]));
    }
    stub(at::pal_copy_16, [this] {
      copies.push_back({tr_a(3) & 0xFFFFFF, tr_a(2) & 0xFFFFFF});
      cpu().a[2] += 32;
      cpu().a[3] += 32;
    });
    stub(at::pal_start_script, [this] {
      scripts.push_back(tr_a(1) & 0xFFFFFF);
      cpu().a[1] += 1;
    });
    stand_in_services(SVC_SOUND);
    install();
  }
};

// A spawn comes when the frame plus the two low bits of the frame's random
// number is a multiple of 32, into the first free of the five slots.
TEST_F(Type22SpawnerTest, SpawnFramesAndSlots) {
  // Traced cases: 29 + (3 & 3) = 32 spawns; 31 + (0x21 & 3) = 32 spawns; 0xFFFE + 2 wraps to 0, a
  // multiple of 32, and spawns. 30 + 3 = 33 does not spawn.
  struct Case {
    const char* name;
    uint16_t frame, random;
    unsigned used;  // bit n: slot FIRST + n holds an object
    int spawned;    // slot index, or -1
  } cases[] = {
      {"frame 32", 32, 0x0000, 0, FIRST},
      {"frame 29 with 3", 29, 0x0003, 0, FIRST},
      {"frame 30 with 3", 30, 0x0003, 0, -1},
      {"frame 31 with 1", 31, 0x0021, 0, FIRST},
      {"frame 33", 33, 0x0000, 0, -1},
      {"counter wraps to 0", 0xFFFE, 0x0002, 0, FIRST},
      {"first free after two used", 64, 0, 0x03, FIRST + 2},
      {"first free though a later one is free too", 64, 0, 0x05, FIRST + 1},
      {"last of the five", 64, 0, 0x0F, FIRST + 4},
      {"all five in use", 64, 0, 0x1F, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears six slots, one past the five, so a spawn beyond them would show up as type 22 there.
    for (int n = 0; n < 6; ++n) SlotBuilder{FIRST + n};
    for (int n = 0; n < 5; ++n)
      if (c.used & (1u << n)) SlotBuilder(FIRST + n).type(0x40);
    SlotBuilder(SPAWNER).type(0x41).y(200);
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, c.random);
    call_on(at::actor_spawn_type22_timed, SPAWNER);
    for (int n = 0; n < 6; ++n) {
      // The expected type is 22 at the spawned slot, 0x40 where the case marked a slot used, and 0
      // otherwise. The sixth slot (n = 5) must always stay 0.
      const uint32_t want = FIRST + n == c.spawned ? 22u : (n < 5 && (c.used & (1u << n)) ? 0x40u : 0u);
      EXPECT_EQ(slot_get(FIRST + n, obj::type), want) << n;
    }
    // Hidden, events and flags are set on every call, whether or not a spawn happens.
    EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
    EXPECT_EQ(slot_get(SPAWNER, obj::events), 0u);
    EXPECT_EQ(slot_get(SPAWNER, obj::flags), 2u);
  }
}

TEST_F(Type22SpawnerTest, NewObjectFields) {
  struct Case {
    uint16_t random;
    int16_t left;  // pixels left of camera x + 320
  } cases[] = {{0x0000, 0}, {0x001F, 31}, {0x1234, 0x14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    // The slot starts with non-zero fields to show which ones the spawn overwrites and which stay.
    SlotBuilder(FIRST).type(0).state(7).substate(8).vel(0x1111, 0x2222).flags(0xFF).field(obj::events, 0x5A)
        .field(obj::hidden, 3).field(obj::box_w, 0x77);
    SlotBuilder(SPAWNER).type(0x41).y_fx(0x00C88000);
    ram_w32(ram::camera_x, fx(1000) | 0x4000);
    ram_w16(ram::random_value, c.random);
    // The frame is chosen so that frame + (random & 3) = 32 and every case spawns; for 0x1234 the
    // low bits are 0, so the frame is 32.
    ram_w16(ram::frame_counter, static_cast<uint16_t>(32 - (c.random & 3)));
    call_on(at::actor_spawn_type22_timed, SPAWNER);
    EXPECT_EQ(slot_get(FIRST, obj::type), 22u);
    EXPECT_EQ(slot_get(FIRST, obj::state), 0u);
    EXPECT_EQ(slot_get(FIRST, obj::substate), 0u);
    EXPECT_EQ(slot_get(FIRST, obj::x), fx(1320 - c.left) | 0x4000);
    EXPECT_EQ(slot_get(FIRST, obj::y), 0x00C88000u);
    EXPECT_EQ(slot_get(FIRST, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(FIRST, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(FIRST, obj::events), 0x5Au);
    EXPECT_EQ(slot_get(FIRST, obj::flags), 0xACu) << "not moved, not culled, harmless, not attackable";
    EXPECT_EQ(slot_get(FIRST, obj::hidden), 0u);
    EXPECT_EQ(slot_get(FIRST, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(FIRST, obj::damage), 0x7FFFu);
    EXPECT_EQ(slot_get(FIRST, obj::hp), 0x7FFFu);
    EXPECT_EQ(slot_get(FIRST, obj::box_w), 0x77u) << "fields not named stay";
  }
}

// The adapter's hook sees the new object right after its x is set; a hook
// that handles the routine ends it there.
TEST_F(Type22SpawnerTest, HookAfterTheNewX) {
  // Answer 0 lets the routine go on and answer 1 ends it at the hook. With random 5, x is first
  // camera + 320 = 1320, and the 5 is subtracted only when the routine continues (1315).
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    clear_hooks();
    record_hooks([answer](uint32_t) { return answer; });
    SlotBuilder{FIRST};
    SlotBuilder(SPAWNER).type(0x41).y(200);
    ram_w32(ram::camera_x, fx(1000));
    ram_w16(ram::random_value, 0x0005);
    ram_w16(ram::frame_counter, 31);
    call_on(at::actor_spawn_type22_timed, SPAWNER);
    // Both answers reach the hook exactly once, at the same site.
    EXPECT_EQ(hook_sites(), std::vector<uint32_t>{0x03077E});
    EXPECT_EQ(slot_get(FIRST, obj::type), 22u);
    EXPECT_EQ(slot_x(FIRST), answer ? 1320 : 1315);
    EXPECT_EQ(slot_y(FIRST), answer ? 0 : 200);
    EXPECT_EQ(slot_get(FIRST, obj::priority), answer ? 0u : 0xFFu);
  }
}

TEST_F(Type22SpawnerTest, AmbushSetUpAndPieces) {
  SlotBuilder(CONTROLLER).type(0x42).pos(500, 300).flags(0xFF).field(obj::events, 0x12).field(obj::anim_timer, 4);
  ram_w8(ram::palette_dirty, 0x80);
  call_on(at::actor_four_piece_ambush, CONTROLLER);
  // The first call runs state 0 and leaves the controller in state 1.
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(CONTROLLER, obj::events), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::flags), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::anim_script), rom::AMBUSH_ANIM);
  EXPECT_EQ(ram8(ram::palette_dirty), 0x81u);
  EXPECT_EQ(copies, (std::vector<std::pair<uint32_t, uint32_t>>{{rom::AMBUSH_PALETTE, ram::palette_line_1}}));
  // In this set-up the controller's x moves from 500 to 660.
  EXPECT_EQ(slot_x(CONTROLLER), 660);

  // Whatever the slots held is replaced.
  for (int k = 0; k < 4; ++k) SlotBuilder(PIECE + k).type(5).state(3).substate(4).flags(0xFF).facing(1)
      .field(obj::flip_v, 1).field(obj::events, 0xFF).field(obj::anim_delay, 9);
  // The controller x gets a 0x8000 fraction before the second call, so the check below shows the
  // pieces inherit it: piece 0 is 660.5 - 48 = 612.5.
  SlotBuilder(CONTROLLER, SlotBuilder::keep).x_fx(fx(660) | 0x8000);
  call_on(at::actor_four_piece_ambush, CONTROLLER);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 2u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int p = PIECE + k;
    EXPECT_EQ(slot_get(p, obj::type), 87u);
    EXPECT_EQ(slot_get(p, obj::state), 0u);
    EXPECT_EQ(slot_get(p, obj::substate), 0u);
    EXPECT_EQ(slot_get(p, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(p, obj::facing), 0u);
    EXPECT_EQ(slot_get(p, obj::flip_v), 0u);
    EXPECT_EQ(slot_get(p, obj::hidden), 1u);
    EXPECT_EQ(slot_get(p, obj::events), 0u);
    EXPECT_EQ(slot_get(p, obj::flags), 0u) << "not moved, not culled, harmless";
    EXPECT_EQ(slot_get(p, obj::anim_delay), 0u);
    EXPECT_EQ(slot_get(p, obj::anim_script), rom::WALKER_JUMP_ANIM_EVEN);
    EXPECT_EQ(slot_get(p, obj::box_w), 8u);
    EXPECT_EQ(slot_get(p, obj::box_h), 40u);
    EXPECT_EQ(slot_get(p, obj::contact_damage), 8u);
    EXPECT_EQ(slot_get(p, obj::damage), 0x7FFFu);
    EXPECT_EQ(slot_get(p, obj::hp), 0x7FFFu);
    EXPECT_EQ(slot_get(p, obj::y), fx(300));
    // -9 in the high word.
    EXPECT_EQ(slot_get(p, obj::y_vel), 0xFFF70000u);
    EXPECT_EQ(slot_get(p, obj::x), (fx(660) | 0x8000) + static_cast<uint32_t>(OFFSETS[k]));
    EXPECT_EQ(slot_get(p, obj::x_vel), static_cast<uint32_t>(SPEEDS[k]));
  }
}

// The reveal comes when the player's x is at least camera + 160: 1000 + 160 = 1160, so 1159 stays
// hidden. 0x7FF0 + 160 = 0x8090 is negative as a signed word, so player 100 is already past it.
TEST_F(Type22SpawnerTest, AmbushRevealWhenThePlayerReachesTheMiddle) {
  struct Case {
    uint16_t camera, player;
    bool revealed;
  } cases[] = {{1000, 1159, false}, {1000, 1160, true}, {1000, 1400, true}, {1000, 900, false},
               // A signed word compare: a middle past $7FFF counts as negative.
               {0x7FF0, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.camera << " " << c.player);
    services().sounds.clear();
    scripts.clear();
    for (int k = 0; k < 4; ++k) SlotBuilder(PIECE + k).type(87).field(obj::hidden, 1);
    SlotBuilder(CONTROLLER).type(0x42).state(2).field(obj::timer, 0x55);
    // A word write, so only the pixel half of the camera's x long is set.
    ram_w16(ram::camera_x, c.camera);
    SlotBuilder(0).type(1).x(c.player);
    call_on(at::actor_four_piece_ambush, CONTROLLER);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.revealed ? 3u : 2u);
    // The reveal starts the count at 60 and leaves it 0 otherwise.
    EXPECT_EQ(slot_get(CONTROLLER, ambush::reveal_count), c.revealed ? 60u : 0u);
    EXPECT_EQ(services().sounds, c.revealed ? std::vector<uint16_t>{0x0211} : std::vector<uint16_t>{});
    EXPECT_EQ(scripts, c.revealed ? std::vector<uint32_t>{rom::AMBUSH_REVEAL_PALETTE_SCRIPT} : std::vector<uint32_t>{});
    for (int k = 0; k < 4; ++k) EXPECT_EQ(slot_get(PIECE + k, obj::hidden), c.revealed ? 0u : 1u) << k;
  }
}

// 61 frames from the reveal the pieces become type 22 in state 16, moving.
TEST_F(Type22SpawnerTest, AmbushLaunchAfterSixtyOneFrames) {
  // Starting from a count of 60, state 3 is left on the 61st call.
  SlotBuilder(CONTROLLER).type(0x42).state(3).field(ambush::reveal_count, 60);
  for (int k = 0; k < 4; ++k) SlotBuilder(PIECE + k).type(87).substate(7).flags(0x40).field(obj::hidden, 1);
  int frames = 0;
  while (slot_get(CONTROLLER, obj::state) == 3 && frames < 100) {
    call_on(at::actor_four_piece_ambush, CONTROLLER);
    ++frames;
  }
  EXPECT_EQ(frames, 61);
  // The state change and the launch happen on separate calls.
  EXPECT_EQ(slot_get(PIECE, obj::type), 87u) << "the launch is the next frame's";
  call_on(at::actor_four_piece_ambush, CONTROLLER);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 5u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0269});
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(slot_get(PIECE + k, obj::type), 22u);
    EXPECT_EQ(slot_get(PIECE + k, obj::state), 16u);
    // The substate is kept from before the launch.
    EXPECT_EQ(slot_get(PIECE + k, obj::substate), 7u);
    // The flags 0x40 become 0x43: the existing flags stay and the low two bits are set.
    EXPECT_EQ(slot_get(PIECE + k, obj::flags), 0x43u);
    EXPECT_EQ(slot_get(PIECE + k, obj::hidden), 0u);
  }
}

// The controller stays in state 5 while any of the four pieces has type 22 or 89. Any other types
// let it move on to 6, and the type-22 object in PIECE + 4 is ignored, so only four slots are
// scanned.
TEST_F(Type22SpawnerTest, AmbushWaitsWhileAPieceIsTypeTwentyTwoOrAnExplosion) {
  struct Case {
    uint16_t types[4];
    uint16_t state_after;
  } cases[] = {
      {{22, 0, 0, 0}, 5}, {{0, 0, 0, 89}, 5}, {{89, 22, 89, 22}, 5},
      {{0, 0, 0, 0}, 6},  {{87, 87, 87, 87}, 6}, {{21, 23, 88, 90}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.types[0] << " " << c.types[1] << " " << c.types[2] << " " << c.types[3]);
    for (int k = 0; k < 4; ++k) SlotBuilder(PIECE + k).type(c.types[k]);
    SlotBuilder(PIECE + 4).type(22);  // beyond the four
    SlotBuilder(CONTROLLER).type(0x42).state(5);
    call_on(at::actor_four_piece_ambush, CONTROLLER);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.state_after);
  }
}

TEST_F(Type22SpawnerTest, AmbushEndFreesItselfAndRestoresThePalette) {
  SlotBuilder(SLOT3).type(0x30).substate(4);
  SlotBuilder(CONTROLLER).type(0x42).state(6).field(ambush::reveal_count, 0x99);
  // From 0 the flag reads 1 afterwards, as 0x80 became 0x81 in the set-up test: only the low bit
  // is set.
  ram_w8(ram::palette_dirty, 0);
  call_on(at::actor_four_piece_ambush, CONTROLLER);
  EXPECT_EQ(slot_get(SLOT3, obj::substate), 5u);
  EXPECT_EQ(ram8(ram::palette_dirty), 1u);
  EXPECT_EQ(copies,
            (std::vector<std::pair<uint32_t, uint32_t>>{{rom::TYPE22_RETIRE_PALETTE, ram::palette_line_1}}));
  EXPECT_EQ(slot_get(CONTROLLER, obj::type), 0u);
  // Freeing the controller clears its type but leaves the reveal-count field as it was written.
  EXPECT_EQ(slot_get(CONTROLLER, ambush::reveal_count), 0x99u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
