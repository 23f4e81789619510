// The ground walker: the settle with its bounded search for ground, the
// speed steps and the left-edge turn, the walk's jump, edge and wall
// decisions, the hop series, the jump with its head and landing tests, the
// trail effects and the part.
#include <optional>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// Slot numbers: the walker every routine runs on, and the slot the free-slot service hands out
// when a case wants the walker's part.
constexpr int WALKER = 6, PART = 20;

// A solid probe answer with the given d2, and a landing height only when one is passed. In the
// walk cases a d2 of 0x60001 is the class-6 ground that makes the walker jump, while 1 is ordinary
// ground.
TerrainAnswer ground(uint32_t d2, std::optional<uint32_t> land = std::nullopt) {
  TerrainAnswer t;
  t.d2 = d2;
  t.land_y = land;
  return t;
}
// Ground answer (d2 of 1) that also reports a wall at x. In WalkDecisions, a left-facing walker at
// 100 with a wall at 70 ends at 86, and a right-facing one with a wall at 130 ends at 114: 16 px
// short of the wall.
TerrainAnswer wall(uint32_t x) {
  TerrainAnswer t;
  t.d2 = 1;
  t.wall_x = x;
  return t;
}
// Default answer with d2 of 0, which every case uses for a probe that finds no ground.
const TerrainAnswer NONE{};

// One recorded spawner call: which entry was called and D5-D7 at that moment. The defaulted ==
// lets expected and recorded calls be compared whole.
struct SpawnCall {
  uint32_t entry, d5, d6, d7;
  bool operator==(const SpawnCall&) const = default;
};

// Runs the walker's routines on slot WALKER. The player comparison and the two spawners are
// lambdas that fake or record their results.
class GroundWalkerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::groundwalker_handler, groundwalker_handler},
              {at::groundwalker_state_settle, groundwalker_state_settle},
              {at::groundwalker_state_face_player, groundwalker_state_face_player},
              {at::groundwalker_state_walk, groundwalker_state_walk},
              {at::groundwalker_state_hop_count, groundwalker_state_hop_count},
              {at::groundwalker_state_hop, groundwalker_state_hop},
              {at::groundwalker_state_jump, groundwalker_state_jump},
              {at::groundwalker_emit_trail, groundwalker_emit_trail},
              {at::groundwalker_accelerate, groundwalker_accelerate},
              {at::groundwalker_spawn_part, groundwalker_spawn_part}});
    // Terrain probes and free-slot requests are answered from services(). Each probe takes the
    // next terrain answer in order and is logged in services().probes.
    stand_in_services(SVC_TERRAIN | SVC_FREE_SLOTS);
    // Carry and X set when the actor lies left of the player; D7 as the routine leaves it.
    stub(at::obj_compare_x_with_player, [this] {
      // A1's top byte is set, so it is masked to 24 bits before the slot's x is read. The
      // difference is signed, so an actor left of the player gives a negative value.
      const int32_t diff = static_cast<int32_t>(ram32((cpu().a[1] & 0xFFFFFF) + obj::x) - ram32(ram::player_x));
      // Clears X, N, Z, V and C before the flags for this result are set.
      cpu().sr &= ~0x1Fu;
      if (diff < 0) {
        // 0x11 sets X and C together.
        cpu().sr |= 0x11;
        cpu().d[7] = ram32((cpu().a[1] & 0xFFFFFF) + obj::x);
      } else {
        // At or right of the player only Z is set, and D7's low word is cleared.
        cpu().sr |= 0x04;
        cpu().d[7] &= 0xFFFF0000u;
      }
    });
    // Both keep A1 and D4; the type-23 spawner negates D6 for a facing actor.
    for (uint32_t e : {at::obj_spawn_type23_child, at::obj_spawn_type21_from_actor})
      stub(e, [this, e] {
        // Logs the call with D5-D7 as the routine under test left them, before A2 is overwritten.
        spawns.push_back({e, cpu().d[5], cpu().d[6], cpu().d[7]});
        // A2 comes back as CLOBBER, so a routine that still used A2 after a spawn would see a
        // recognisable junk value.
        cpu().a[2] = CLOBBER;
      });
    // Does nothing. DestroyedBecomesAnExplosion only checks that this is the one call made.
    stub(at::actor_become_explosion_flag1);
    // Table order is the state number: 0 settle, 1 face player, 2 walk, 3 hop count, 4 hop, 5
    // jump.
    image().state_table(rom::GROUNDWALKER_STATE_TABLE,
                        {at::groundwalker_state_settle, at::groundwalker_state_face_player, at::groundwalker_state_walk,
                         at::groundwalker_state_hop_count, at::groundwalker_state_hop, at::groundwalker_state_jump});
    install();
    // A1 points at the walker with its top byte set. The lambdas above mask A1 to 24 bits before
    // using it.
    cpu().a[1] = 0xFF000000u | slot::address(WALKER);
    ram_w16(ram::frame_counter, 1);  // no trail effects unless a test asks
  }
  // Sets slot WALKER up as type 20 with hp 0. x and y are raw 16.16 values, so fx(100) is pixel
  // 100. Facing 0 is left and 1 right.
  SlotBuilder walker(uint16_t state, int32_t x, int32_t y, uint8_t facing = 0) {
    SlotBuilder w(WALKER);
    w.type(20).state(state).x_fx(static_cast<uint32_t>(x)).y_fx(static_cast<uint32_t>(y)).facing(facing).hp(0);
    return w;
  }
  // The probe answers, in order, in place of any left over; the probe log
  // starts afresh.
  void terrain(std::initializer_list<TerrainAnswer> answers) { terrain(std::vector<TerrainAnswer>(answers)); }
  void terrain(const std::vector<TerrainAnswer>& answers) {
    services().terrain.assign(answers.begin(), answers.end());
    services().probes.clear();
  }
  // One state routine with the terrain answers its probes will get.
  void run_state(uint32_t entry, const std::vector<TerrainAnswer>& answers) {
    terrain(answers);
    call(entry);
  }
  // The (x, y) of each logged probe in call order, both 16.16, for comparison with fx() pairs.
  std::vector<std::pair<uint32_t, uint32_t>> probe_points() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const TerrainProbe& p : services().probes) out.push_back({p.x, p.y});
    return out;
  }
  // Only the low word of the state field is read.
  static uint16_t state() { return static_cast<uint16_t>(slot_get(WALKER, obj::state)); }
  // Filled by the spawner lambdas across calls; TrailEffects clears it for each case.
  std::vector<SpawnCall> spawns;
};

// The step is 0x3400 per call and the cap 0x24000 either way. Facing left, a result past -0x24000
// is clamped and then also stepped right: -0x24000 gives -0x27400, then -0x24000, then -0x20C00. A
// result of exactly -0x24000 is kept. Left of pixel 16 a left-facing walker turns to facing 1 with
// x_vel 0x3400, whatever its speed; 0x000FFFFF is pixel 15, and fx(-5) counts too. fx(16) does not
// turn.
TEST_F(GroundWalkerTest, AccelerationCapsAndTheLeftEdgeTurn) {
  struct Case {
    uint8_t facing;
    uint32_t x;
    int32_t x_vel, x_vel_after;
    uint8_t facing_after;
  } cases[] = {
      {0, fx(100), 0, -0x3400, 0},
      {0, fx(100), -0x20C00, -0x24000, 0},
      {0, fx(100), -0x24000, -0x20C00, 0},  // clamped, then the rightward step too
      {0, fx(100), -0x30000, -0x20C00, 0},
      {0, 0x000FFFFF, -0x10000, 0x3400, 1},
      {0, fx(16), -0x10000, -0x13400, 0},
      {0, fx(-5), -0x24000, 0x3400, 1},
      {1, fx(100), 0x20000, 0x23400, 1},
      {1, fx(100), 0x24000, 0x24000, 1},
      {1, fx(100), 0x22000, 0x24000, 1},
      {1, fx(5), 0, 0x3400, 1},  // no edge test facing right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.facing) << " " << std::hex << c.x << " " << c.x_vel);
    // State 2, with a y_vel of 0x1234 that the speed step must leave alone.
    walker(2, static_cast<int32_t>(c.x), fx(100), c.facing).x_vel(c.x_vel).field(obj::y_vel, 0x1234);
    // Distinct values in all eight data registers show that each one comes back unchanged.
    const uint32_t d[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int r = 0; r < 8; ++r) cpu().d[r] = d[r];
    call(at::groundwalker_accelerate);
    EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), c.x_vel_after);
    EXPECT_EQ(slot_get(WALKER, obj::facing), c.facing_after);
    // The speed step never moves x, even when it turns the walker.
    EXPECT_EQ(slot_get(WALKER, obj::x), c.x);
    EXPECT_EQ(slot_get(WALKER, obj::y_vel), 0x1234u);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(cpu().d[r], d[r]);
  }
}

// Full leftward speed alternates from frame to frame; rightward it holds.
TEST_F(GroundWalkerTest, FullSpeedLeftAlternatesRightHolds) {
  for (uint8_t facing : {0, 1}) {
    walker(2, fx(200), fx(100), facing);
    std::vector<int32_t> seen;
    // Sixteen calls from a standstill. 0x3400 × 11 = 0x23C00, so the twelfth call hits the cap.
    // Leftward that call gives -0x27000, which is clamped and stepped back to -0x20C00; from then
    // on the value alternates with -0x24000. Only the last four values are compared.
    for (int f = 0; f < 16; ++f) {
      call(at::groundwalker_accelerate);
      seen.push_back(slot_get_signed(WALKER, obj::x_vel));
    }
    const std::vector<int32_t> tail(seen.end() - 4, seen.end());
    EXPECT_EQ(tail, facing ? (std::vector<int32_t>{0x24000, 0x24000, 0x24000, 0x24000})
                           : (std::vector<int32_t>{-0x24000, -0x20C00, -0x24000, -0x20C00}));
  }
}

// Down 4 px per probe until ground; the walker's fields and its part; then
// the facing and the first walk step in the same frame.
TEST_F(GroundWalkerTest, SettleLandsBuildsThePartAndWalksInTheSameFrame) {
  // Pixel x 100 with a fraction of 0x8000 that every probe keeps. hp 5, damage and anim_timer are
  // set so the settle's clearing of them shows.
  walker(0, fx(100) | 0x8000, fx(40)).vel(0x5000, 0x6000).flags(0x82).field(obj::events, 0x01)
      .field(obj::damage, 0xFFFF).hp(0x0005).field(obj::anim_timer, 9);
  ram_w32(ram::player_x, fx(300));
  // The third probe (y 52) finds ground landing at 120. The answers after it are left for later
  // probes in the same frame.
  terrain({NONE, NONE, ground(1, fx(120)), NONE, NONE});
  services().free_slots = {PART};
  call(at::groundwalker_handler);
  const auto probes = probe_points();
  ASSERT_GE(probes.size(), 3u);
  // Each probe moves 4 px further down: from 40 to 44, then 48, then 52.
  EXPECT_EQ(probes[0], std::make_pair(fx(100) | 0x8000, fx(44)));
  EXPECT_EQ(probes[2], std::make_pair(fx(100) | 0x8000, fx(52)));
  EXPECT_EQ(slot_get(WALKER, obj::type), 20u);
  EXPECT_EQ(state(), 2u) << "settle, face and walk in one frame";
  EXPECT_EQ(slot_get(WALKER, obj::facing), 1u) << "the player lies right";
  // Bit 1 of the old 0x82 is gone in 0xD1, so the flags are rewritten rather than ORed.
  EXPECT_EQ(slot_get(WALKER, obj::flags), 0xD1u);
  EXPECT_EQ(slot_get(WALKER, obj::events), 0x01u);
  EXPECT_EQ(slot_get(WALKER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(WALKER, obj::anim_script), rom::GROUNDWALKER_ANIM);
  EXPECT_EQ(slot_get(WALKER, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(WALKER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(WALKER, obj::box_h), 32u);
  EXPECT_EQ(slot_get(WALKER, obj::damage), 0u);
  EXPECT_EQ(slot_get(WALKER, obj::hp), 0u);
  EXPECT_EQ(slot_get(WALKER, obj::contact_damage), 8u);

  // The part gets the landed position (pixel 100, 120) and whole-pixel velocities 7 and -8
  // (0xFFF8). These are the same 7 and 0xFFF8 that PartWithoutAFreeSlotWritesNothing passes in D6
  // and D7.
  EXPECT_EQ(slot_get(PART, obj::type), 82u);
  // part_owner holds the walker's slot address, compared on its low 24 bits.
  EXPECT_EQ(ram32(slot_field(PART, groundwalker::part_owner)) & 0xFFFFFF, slot::address(WALKER));
  EXPECT_EQ(slot_get(PART, obj::x) >> 16, 100u);
  EXPECT_EQ(slot_get(PART, obj::y) >> 16, 120u);
  EXPECT_EQ(slot_get(PART, obj::x_vel) >> 16, 7u);
  EXPECT_EQ(slot_get(PART, obj::y_vel) >> 16, 0xFFF8u);
  EXPECT_EQ(slot_get(PART, obj::anim_script), rom::GROUNDWALKER_PART_ANIM);
  EXPECT_EQ(slot_get(PART, obj::priority), 0xFFu);
}

// A column without ground: the search stops after its bound and the walker
// stays in its first state, without a hang; ground later still settles it.
TEST_F(GroundWalkerTest, SettleOverNoGroundStopsAtItsBound) {
  walker(0, fx(100), fx(40));
  terrain({});
  call(at::groundwalker_handler);
  // 4096 probes at 4 px each search 16384 px below the start before giving up.
  EXPECT_EQ(services().probes.size(), 4096u);
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(slot_get(WALKER, obj::type), 20u);
  EXPECT_EQ(slot_get(WALKER, obj::anim_script), 0u) << "nothing set up";
  // After the abandoned search A7 is at 0xFFFFFE00, the same value the other stack checks here
  // expect after a call.
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  terrain({ground(1, fx(90))});
  // With no free slot, the settle still finishes and goes on to the walk.
  services().free_slots = {NO_SLOT};
  // keep leaves the slot as the first call left it; only y is reset to pixel 40, so the search
  // starts over from there.
  SlotBuilder(WALKER, SlotBuilder::keep).y(40);
  call(at::groundwalker_handler);
  EXPECT_EQ(state(), 2u);
  EXPECT_EQ(slot_get(PART, obj::type), 0u) << "no part without a slot";
}

TEST_F(GroundWalkerTest, DestroyedBecomesAnExplosion) {
  // An hp of -1 makes the handler's only call the explosion routine.
  walker(2, fx(100), fx(100)).hp(-1);
  call(at::groundwalker_handler);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::actor_become_explosion_flag1}));
}

// The walk: class-6 ground or no ground ahead jumps; a wall 16 px ahead
// starts a hop series; the probes' points.
TEST_F(GroundWalkerTest, WalkDecisions) {
  // The probe counts show where the walk stops. Class-6 ground decides after one probe, no ground
  // ahead after two, and a wall only on the third, 16 px ahead and 8 up. A wall leaves hops_left
  // at 5 for the hop series.
  struct Case {
    const char* name;
    uint8_t facing;
    std::vector<TerrainAnswer> terrain;
    uint16_t next;
    int32_t y_vel;
    uint16_t hops;
    uint32_t x_after;
    size_t probes;
  } cases[] = {
      {"level ground", 0, {ground(1), ground(1), NONE}, 2, 0, 0, fx(100), 3},
      {"class 6 underfoot", 0, {ground(0x60001)}, 5, -0x68000, 0, fx(100), 1},
      {"edge ahead", 1, {ground(1), NONE}, 5, -0x68000, 0, fx(100), 2},
      {"in the air", 0, {NONE, NONE}, 2, 0, 0, fx(100), 2},
      {"wall ahead on the left", 0, {ground(1), ground(1), wall(fx(70))}, 3, 0, 5, fx(86), 3},
      {"wall ahead on the right", 1, {ground(1), ground(1), wall(fx(130))}, 3, 0, 5, fx(114), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // x_vel starts at ±0x10000. The speed step inside the walk makes it ±0x13400 before the second
    // probe, so that probe sits at x ± 0x13400 while x itself stays at pixel 100.
    walker(2, fx(100), fx(150), c.facing).x_vel(c.facing ? 0x10000 : -0x10000);
    run_state(at::groundwalker_state_walk, c.terrain);
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(slot_get_signed(WALKER, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(WALKER, groundwalker::hops_left), c.hops);
    EXPECT_EQ(slot_get(WALKER, obj::x), c.x_after);
    ASSERT_EQ(services().probes.size(), c.probes);
    const int32_t vel = c.facing ? 0x13400 : -0x13400;
    // The x + x_vel probe is only checked when the first probe found ground and the walk did not
    // choose a jump.
    if (c.probes >= 2 && c.next != 5 && c.terrain[0].d2) {
      EXPECT_EQ(probe_points()[1], std::make_pair(static_cast<uint32_t>(fx(100) + vel), fx(150))) << "x + x_vel";
    }
    if (c.next != 5) {
      // Every case without a jump, the air case included, ends with the probe 16 px ahead and 8 px
      // up (y 142 from 150).
      EXPECT_EQ(probe_points().back(), std::make_pair(fx(c.facing ? 116 : 84), fx(142))) << "16 ahead, 8 up";
    }
  }
}

// Five hops against a wall that is never cleared, then a turn to the player.
TEST_F(GroundWalkerTest, HopSeries) {
  // Each call counts hops_left down first. A result of 0 or more starts another hop (state 4,
  // y_vel -0x68000), so a start of 5 gives five hops. Going from 0 to -1 hands over to state 1
  // with y_vel 0 after one probe. x_vel is zeroed in every case.
  struct Case {
    int16_t hops;
    uint16_t next;
    int16_t hops_after;
    int32_t y_vel;
  } cases[] = {{5, 4, 4, -0x68000}, {1, 4, 0, -0x68000}, {0, 1, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hops);
    walker(3, fx(100), fx(150)).vel(0x20000, 0).field(groundwalker::hops_left, static_cast<uint16_t>(c.hops));
    terrain({ground(1, fx(150))});
    call(at::groundwalker_state_hop_count);
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(static_cast<int16_t>(slot_get(WALKER, groundwalker::hops_left)), c.hops_after);
    EXPECT_EQ(slot_get_signed(WALKER, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(WALKER, obj::x_vel), 0u);
    EXPECT_EQ(services().probes.size(), c.next == 1 ? 1u : 0u);
  }
}

// The hop's first probe is 18 px ahead at the walker's own height (82 or 118 from 100). A clear
// probe goes on to the jump. Ground there keeps the hop, unless the next probe finds a landing,
// which returns it to the hop count.
TEST_F(GroundWalkerTest, HopClearsTheObstacleOrLandsShortOfIt) {
  struct Case {
    const char* name;
    uint8_t facing;
    std::vector<TerrainAnswer> terrain;
    uint16_t next;
  } cases[] = {
      {"clear ahead", 0, {NONE}, 5},
      {"blocked, in the air", 0, {ground(1), NONE}, 4},
      {"blocked, landed", 1, {ground(1), ground(1, fx(150))}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walker(4, fx(100), fx(150), c.facing).vel(0x8000, -0x10000);
    run_state(at::groundwalker_state_hop, c.terrain);
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(slot_get(WALKER, obj::x_vel), 0u);
    EXPECT_EQ(probe_points().front(), std::make_pair(fx(c.facing ? 118 : 82), fx(150)));
    // Gravity adds 0x6000 per frame, so -0x10000 becomes -0xA000 while airborne; landing zeroes
    // it.
    EXPECT_EQ(slot_get_signed(WALKER, obj::y_vel), c.next == 3 ? 0 : -0xA000);
  }
}

// The jump: the wall test 18 ahead and 32 up, the head test while rising,
// the landing test 16 ahead whether rising or falling.
TEST_F(GroundWalkerTest, JumpHeadAndLanding) {
  // Gravity shows in the clear cases: rising -0x20000 becomes -0x1A000, and falling 0x10000
  // becomes 0x16000. A ceiling zeroes y_vel but stays in the jump. A landing, a ledge reached
  // while rising included, returns to the walk with y_vel 0.
  struct Case {
    const char* name;
    int32_t y_vel;
    std::vector<TerrainAnswer> terrain;
    uint16_t next;
    int32_t y_vel_after;
    size_t probes;
    uint8_t facing = 1;
  } cases[] = {
      {"rising, clear", -0x20000, {NONE, NONE, NONE}, 5, -0x1A000, 3},
      {"rising into a ceiling", -0x20000, {NONE, ground(1), NONE}, 5, 0, 3},
      {"rising onto a ledge", -0x20000, {NONE, NONE, ground(1, fx(140))}, 2, 0, 3},
      {"falling, in the air", 0x10000, {NONE, NONE}, 5, 0x16000, 2},
      {"falling, landing", 0x10000, {NONE, ground(1, fx(160))}, 2, 0, 2},
      {"facing left, rising into a ceiling", -0x20000, {NONE, ground(1), NONE}, 5, 0, 3, 0},
      {"facing left, falling, landing", 0x10000, {NONE, ground(1, fx(160))}, 2, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // x_vel is +0x10000 even in the left-facing cases, yet their probes go to 82 and 84. The probe
    // side follows facing, not the sign of x_vel.
    walker(5, fx(100), fx(150)).vel(0x10000, c.y_vel).facing(c.facing);
    run_state(at::groundwalker_state_jump, c.terrain);
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(slot_get_signed(WALKER, obj::y_vel), c.y_vel_after);
    ASSERT_EQ(services().probes.size(), c.probes);
    int ahead = c.facing ? 1 : -1;
    EXPECT_EQ(probe_points().front(), std::make_pair(fx(100 + 18 * ahead), fx(118))) << "18 ahead, 32 up";
    // The head probe at x 100, 40 px up (y 110), only happens while rising, so only the
    // three-probe cases have it.
    if (c.probes == 3) {
      EXPECT_EQ(probe_points()[1], std::make_pair(fx(100), fx(110))) << "40 up";
    }
    EXPECT_EQ(probe_points().back().first, static_cast<uint32_t>(fx(100 + 16 * ahead))) << "16 ahead";
    // x ends at pixel 100 although x_vel is 0x10000.
    EXPECT_EQ(slot_get(WALKER, obj::x), static_cast<uint32_t>(fx(100))) << "x given back";
  }
}

// The frame counter decides what is spawned. 2 gives nothing, 4 gives one type-21 effect, and 0x30
// gives a type-23 effect followed by a type-21 one.
TEST_F(GroundWalkerTest, TrailEffects) {
  struct Case {
    uint16_t counter;
    uint8_t facing;
    uint16_t random;
    std::vector<SpawnCall> spawns;
  } cases[] = {
      {2, 0, 0, {}},
      {4, 0, 0x0005, {{at::obj_spawn_type21_from_actor, 20, 0x001D0000, 0xFFE80000}}},
      {0x30, 1, 0x00FF,
       {{at::obj_spawn_type23_child, 1, 8, 0xFFD8}, {at::obj_spawn_type21_from_actor, 20, 0x00270000, 0xFFE80000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    spawns.clear();
    walker(2, fx(100), fx(150), c.facing);
    ram_w16(ram::frame_counter, c.counter);
    ram_w16(ram::random_value, c.random);
    // D5's high word of 0xABCD shows that the type-21 call gets a whole D5 of 20, not just a new
    // low word.
    cpu().d[5] = 0xABCD0000;
    call(at::groundwalker_emit_trail);
    ASSERT_EQ(spawns.size(), c.spawns.size());
    for (size_t i = 0; i < spawns.size(); ++i) {
      EXPECT_EQ(spawns[i].entry, c.spawns[i].entry);
      // For the type-23 call only D5's low byte and the low words of D6 and D7 are compared.
      const bool is23 = spawns[i].entry == at::obj_spawn_type23_child;
      EXPECT_EQ(is23 ? spawns[i].d5 & 0xFF : spawns[i].d5, c.spawns[i].d5);
      EXPECT_EQ(is23 ? spawns[i].d6 & 0xFFFF : spawns[i].d6, c.spawns[i].d6);
      EXPECT_EQ(is23 ? spawns[i].d7 & 0xFFFF : spawns[i].d7, c.spawns[i].d7);
    }
  }
}

// spawn_part reports a missing slot through carry. Carry is set and no RAM outside the stack is
// written. With PART free, carry is clear and A2 points at that slot.
TEST_F(GroundWalkerTest, PartWithoutAFreeSlotWritesNothing) {
  walker(0, fx(100), fx(100));
  services().free_slots = {NO_SLOT};
  cpu().d[6] = 7;
  cpu().d[7] = 0xFFF8;
  const RamSnapshot before = ram_snapshot();
  call(at::groundwalker_spawn_part);
  EXPECT_TRUE(cpu().sr & 1) << "carry set";
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
  services().free_slots = {PART};
  call(at::groundwalker_spawn_part);
  EXPECT_FALSE(cpu().sr & 1);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(PART));
}

}  // namespace VXM_TEST_FILE
}  // namespace
