// The wave flyer and its spawner: the random start, the wave, the facing
// and the shots, the destroyed tumble with its deletion limits and splashes;
// the spawner's release frames, heights, hook site, count, wait and delay.
#include <algorithm>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
// These are the slot numbers the tests build and call the flyer and the spawner in.
constexpr int FLYER = 9, SPAWNER = 4;

// The fixture registers the flyer and spawner routines and stands in for sound, maths, points and
// free slots. Stubs record what the tests compare, and the spawner's state table is laid out
// before install().
class WaveFlyerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::waveflyer_handler, waveflyer_handler},
              {at::flyerspawner_handler, flyerspawner_handler},
              {at::flyerspawner_state_start, flyerspawner_state_start},
              {at::flyerspawner_state_spawn, flyerspawner_state_spawn},
              {at::flyerspawner_choose_y, flyerspawner_choose_y},
              {at::flyerspawner_store_y, flyerspawner_store_y},
              {at::flyerspawner_state_wait, flyerspawner_state_wait},
              {at::flyerspawner_scan, flyerspawner_scan},
              {at::flyerspawner_state_delay, flyerspawner_state_delay},
              {at::flyerspawner_return_2f91c, flyerspawner_return_2f91c},
              {at::flyerspawner_return_2f93e, flyerspawner_return_2f93e},
              {at::flyerspawner_return_2f94a, flyerspawner_return_2f94a}});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS | SVC_FREE_SLOTS);
    // The effects, delete and spread calls only need to appear in call_addresses(), so their stubs
    // do nothing.
    stub(at::actor_emit_effects_35e10);
    stub(at::obj_delete);
    stub(at::obj_fire_spread3);
    // D3 answers whether the point is near the surface line; D2 changes.
    stub(at::obj_near_surface_test, [this] {
      cpu().d[3] = near_surface;
      cpu().d[2] = CLOBBER;
    });
    // Each splash is recorded as its D4 and D5 pair, later compared with the flyer's x and fx(y).
    stub(at::obj_spawn_splash, [this] { splashes.push_back({cpu().d[4], cpu().d[5]}); });
    // The first 80 bytes cleared, D0-D7 = 0, A2 kept.
    stub(at::obj_clear_a2_keep, [this] {
      // A2 is masked to 24 bits before clearing. The 80 cleared bytes are why a released flyer's
      // hp reads 0 while its timer further on is kept.
      for (uint32_t i = 0; i < 80; ++i) ram_w8((cpu().a[2] & 0xFFFFFF) + i, 0);
      for (int r = 0; r < 8; ++r) cpu().d[r] = 0;
    });
    // obj::state indexes these entries: 0 start, 1 spawn, 2 wait, 3 delay. The lifecycle run ends
    // when the state reaches 4.
    image().state_table(rom::FLYERSPAWNER_STATE_TABLE,
                        {at::flyerspawner_state_start, at::flyerspawner_state_spawn, at::flyerspawner_state_wait,
                         at::flyerspawner_state_delay, 0x02F000});
    install();
  }
  // The frame counter written here is what the release frames and the splash check read.
  void frame(uint16_t counter) { ram_w16(ram::frame_counter, counter); }
  // The value the surface-test stub returns in D3 for the current case.
  uint32_t near_surface = 0;
  std::vector<std::pair<uint32_t, uint32_t>> splashes;
};

// One random value: its low 6 bits the speed, its low 8 bits the wave's start.
TEST_F(WaveFlyerTest, StartTakesSpeedAndPhaseFromOneRandomValue) {
  struct Case {
    uint16_t random;
    int32_t x_vel;
    uint16_t phase;
  } cases[] = {{0x0000, -0x14000, 5}, {0x12C5, -0x16800, 0xCA}, {0xFFFF, -0x33800, 4}};
  // An identity wave makes y reveal which phase was looked up.
  services().wave = [](uint8_t i) { return i; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    // Flags 0x80 and events 0x44 are preset, so the check shows the start writing both as 0x00 and
    // 0x53.
    SlotBuilder(FLYER).type(17).pos(300, 100).flags(0x80).field(obj::events, 0x44);
    ram_w16(ram::random_value, c.random);
    ram_w32(ram::player_x, fx(0));
    call_on(at::waveflyer_handler, FLYER);
    EXPECT_EQ(slot_get(FLYER, obj::state), 1u);
    EXPECT_EQ(slot_get_signed(FLYER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(FLYER, waveflyer::phase), c.phase);
    EXPECT_EQ(slot_get(FLYER, waveflyer::base_y), fx(100));
    EXPECT_EQ(slot_get(FLYER, waveflyer::fire_timer), 0u);
    // Events and flags are joined high and low into one 16-bit value, so a single comparison
    // checks both.
    EXPECT_EQ(slot_get(FLYER, obj::events) << 8 | slot_get(FLYER, obj::flags), 0x0053u);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::WAVEFLYER_ANIM);
    EXPECT_EQ(slot_get(FLYER, obj::box_w), 8u);
    EXPECT_EQ(slot_get(FLYER, obj::box_h), 16u);
    EXPECT_EQ(slot_get(FLYER, obj::contact_damage), 8u);
    EXPECT_EQ(slot_get(FLYER, obj::priority), 0xFFu);
    // The same frame flies: y = base + signed wave byte x 4096.
    const int8_t wave = static_cast<int8_t>(c.phase);
    EXPECT_EQ(slot_get(FLYER, obj::y), fx(100) + static_cast<uint32_t>(wave * 4096));
  }
}

// Facing and shots by the player's x; the timer counts only while the
// player is 96 px or more toward larger x; the deletion edge.
TEST_F(WaveFlyerTest, FlightFacesAndFires) {
  struct Case {
    const char* name;
    uint32_t x, player_x;
    int16_t timer;
    uint8_t facing;
    int16_t timer_after;
    bool fired, deleted;
  } cases[] = {
      {"player level", fx(100), fx(100), 0, 1, 0, false, false},
      {"player just left", fx(100), fx(100) - 1, 0, 0, 0, false, false},
      {"player 95 px right", fx(100), fx(195) + 0xFFFF, 0, 1, 0, false, false},
      {"player exactly 96 px right: first pair at once", fx(100), fx(196), 0, 1, 64, true, false},
      {"far right, counting", fx(100), fx(300), 5, 1, 4, false, false},
      {"far right, timer out", fx(100), fx(300), 0, 1, 64, true, false},
      {"at -48", fx(-48), fx(300), 0, 0, 0, false, true},
      {"at -47", fx(-47), fx(300), 3, 1, 2, false, false},
  };
  // A wave of zero keeps y on base_y, so the centre check holds in every case.
  services().wave = [](uint8_t) { return 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_calls();
    SlotBuilder(FLYER).type(17).state(1).x_fx(c.x).y(50).field(waveflyer::base_y, fx(80))
        .field(waveflyer::fire_timer, static_cast<uint16_t>(c.timer)).facing(7);
    ram_w32(ram::player_x, c.player_x);
    call_on(at::waveflyer_handler, FLYER);
    // A deleted flyer calls only obj_delete and never reads the wave. A shot follows the wave
    // read.
    EXPECT_EQ(call_addresses(), c.deleted ? (std::vector<uint32_t>{at::obj_delete})
                                : c.fired ? (std::vector<uint32_t>{at::math_wave, at::obj_fire_spread3})
                                          : (std::vector<uint32_t>{at::math_wave}));
    if (c.deleted) continue;
    EXPECT_EQ(slot_get(FLYER, obj::facing), c.facing);
    EXPECT_EQ(static_cast<int16_t>(slot_get(FLYER, waveflyer::fire_timer)), c.timer_after);
    EXPECT_EQ(slot_get(FLYER, obj::y), fx(80)) << "on the wave's centre";
    // The phase starts at 0, and one flight frame adds 5.
    EXPECT_EQ(slot_get(FLYER, waveflyer::phase), 5u);
  }
}

TEST_F(WaveFlyerTest, WaveSwingsAboutTheStartHeight) {
  services().wave = [](uint8_t i) { return static_cast<uint8_t>(i == 255 ? 0x90 : 0x7F); };
  // Phase 250 + 5 = 255 reads 0x90, signed -112, which gives -112 × 0x1000 = -0x70000. Phase 0 + 5
  // reads 0x7F, which gives +0x7F000.
  for (auto [phase, y] : {std::pair<uint16_t, uint32_t>{250, fx(80) - 0x70000}, {0, fx(80) + 0x7F000}}) {
    SlotBuilder(FLYER).type(17).state(1).x(200).field(waveflyer::base_y, fx(80)).field(waveflyer::phase, phase);
    ram_w32(ram::player_x, 0);
    call_on(at::waveflyer_handler, FLYER);
    EXPECT_EQ(slot_get(FLYER, obj::y), y);
  }
}

// Destroyed: points, sound, spent hit points, the tumble's direction by the
// frame, then the tumble itself in the same frame.
TEST_F(WaveFlyerTest, DestroyedTumblesAwayWithSplashes) {
  struct Case {
    const char* name;
    int16_t hp;
    uint16_t state, counter;
    uint32_t x;
    int16_t y;
    int32_t x_vel;
    uint32_t near;
    int free_slot;
    int32_t x_vel_after, y_vel_after;
    bool effects, deleted, splash;
  } cases[] = {
      {"hit on an even frame", -1, 1, 0x102, fx(100), 100, 0, 0, NO_SLOT, 0x52000, -0x1C000, true, false, false},
      {"hit on an odd frame", -1, 1, 0x101, fx(100), 100, 0, 0, NO_SLOT, 0x52000, 0x1C000, true, false, false},
      {"hit at the start", -5, 0, 0x101, fx(100), 100, 0, 0, NO_SLOT, 0x52000, 0x1C000, true, false, false},
      {"tumbling above the line", 0x7FFF, 2, 1, fx(100), 159, -0x10000, 0, NO_SLOT, -0x16000, 0, true, false, false},
      {"below the line", 0x7FFF, 2, 1, fx(100), 160, 0x10000, 0, NO_SLOT, -0xCF000, 0, false, false, false},
      {"past the edge", 0x7FFF, 2, 1, 0xFFD00000, 200, 0, 0, NO_SLOT, -0xCF000, 0, false, true, false},
      {"just inside the edge", 0x7FFF, 2, 1, 0xFFD00001, 200, 0, 0, NO_SLOT, -0xCF000, 0, false, false, false},
      {"near the surface with a slot", 0x7FFF, 2, 4, fx(100), 200, 0, 1, 50, -0xCF000, 0, false, false, true},
      {"near the surface, no slot", 0x7FFF, 2, 4, fx(100), 200, 0, 1, NO_SLOT, -0xCF000, 0, false, false, false},
      {"near the surface off the frame", 0x7FFF, 2, 5, fx(100), 200, 0, 1, 50, -0xCF000, 0, false, false, false},
      {"away from the surface on the frame", 0x7FFF, 2, 4, fx(100), 200, 0, 0, 50, -0xCF000, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_calls();
    services().sounds.clear();
    services().awards.clear();
    splashes.clear();
    // The stub returns this value in D3, and only a nonzero answer leads to the free-slot search.
    near_surface = c.near;
    // One free-slot answer per case. NO_SLOT gives none, so no splash can be placed.
    services().free_slots = {c.free_slot};
    SlotBuilder(FLYER).type(17).state(c.state).x_fx(c.x).y(c.y).x_vel(c.x_vel).hp(c.hp).flags(0x53);
    frame(c.counter);
    call_on(at::waveflyer_handler, FLYER);
    // The hit case in state 0 shows that a hit also replaces the start, ending in state 2.
    const bool hit = c.hp < 0;
    EXPECT_EQ(services().sounds, hit ? S{0x023E} : S{});
    EXPECT_EQ(services().awards.size(), hit ? 1u : 0u);
    EXPECT_EQ(slot_get(FLYER, obj::state), 2u);
    if (hit) {
      // The 32-bit read at obj::damage covers both 0x7FFF halves at once.
      EXPECT_EQ(ram32(slot::address(FLYER) + obj::damage), 0x7FFF7FFFu);
      EXPECT_EQ(slot_get(FLYER, obj::events) << 8 | slot_get(FLYER, obj::flags), 3u);
      EXPECT_EQ(slot_get_signed(FLYER, obj::y_vel), c.y_vel_after);
    }
    EXPECT_EQ(slot_get_signed(FLYER, obj::x_vel), c.x_vel_after);
    const auto calls = call_addresses();
    auto called = [&calls](uint32_t a) { return std::count(calls.begin(), calls.end(), a); };
    EXPECT_EQ(called(at::actor_emit_effects_35e10), c.effects ? 1 : 0);
    EXPECT_EQ(called(at::obj_delete), c.deleted ? 1 : 0);
    // The surface test runs only on counters that are multiples of 4, and never on the frame the
    // flyer is deleted.
    EXPECT_EQ(called(at::obj_near_surface_test), !c.deleted && (c.counter & 3) == 0 ? 1 : 0);
    EXPECT_EQ(called(at::obj_find_free_effect_slot), !c.deleted && (c.counter & 3) == 0 && c.near ? 1 : 0);
    EXPECT_EQ(splashes.size(), c.splash ? 1u : 0u);
    if (c.splash) {
      EXPECT_EQ(splashes[0], std::make_pair(c.x, fx(c.y)));
    }
  }
}

// --- The spawner ---

TEST_F(WaveFlyerTest, SpawnerReleasesOnFrames0And32Of128) {
  struct Case {
    uint16_t counter;
    bool spawns;
  } cases[] = {{0, true}, {32, true}, {128, true}, {160, true}, {64, false}, {96, false}, {16, false}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    SlotBuilder(SPAWNER).type(30).state(1).field(flyerspawner::count, 5);
    // Slot 10 is prefilled with x, hp and timer, so the checks show what the release clears and
    // what it keeps.
    SlotBuilder(10).type(0).x_fx(0x1234).hp(9).timer(0x4321);
    services().free_slots = {10};
    frame(c.counter);
    call_on(at::flyerspawner_handler, SPAWNER);
    EXPECT_EQ(slot_get(10, obj::type), c.spawns ? 17u : 0u);
    EXPECT_EQ(slot_get(SPAWNER, flyerspawner::count), c.spawns ? 4u : 5u);
    if (c.spawns) {
      EXPECT_EQ(slot_get(10, obj::x), 0x01600000u);
      EXPECT_EQ(slot_get(10, obj::hp), 0u) << "cleared first";
      EXPECT_EQ(slot_get(10, obj::timer), 0x4321u) << "+80 on is kept";
    }
  }
}

// The low bit of the random value picks the height: even gives 136 and odd gives 88. A hook answer
// of 1 still leaves a type 17 flyer, but with y 0 and the count at 5. With no free slot, nothing
// changes.
TEST_F(WaveFlyerTest, SpawnerHeightsHookAndFullSlots) {
  struct Case {
    uint16_t random;
    int hook, free_slot;
    uint16_t type, y, count;
  } cases[] = {
      {0x0000, 0, 12, 17, 136, 4}, {0x0001, 0, 12, 17, 88, 4}, {0xFFFE, 0, 12, 17, 136, 4},
      {0x0001, 1, 12, 17, 0, 5},   {0x0001, 0, NO_SLOT, 0, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.random << " hook " << c.hook << " slot " << c.free_slot);
    clear_hooks();
    record_hooks([&c](uint32_t) { return c.hook; });
    SlotBuilder(12).type(0);
    // In the no-slot case, every slot but the spawner holds type 99, so slot 12 shows that nothing
    // was overwritten.
    for (int n = 2; n <= 31; ++n) SlotBuilder(n).type(c.free_slot == NO_SLOT && n != SPAWNER ? 99 : 0);
    SlotBuilder(SPAWNER).type(30).state(1).field(flyerspawner::count, 5);
    services().free_slots = {c.free_slot};
    ram_w16(ram::random_value, c.random);
    frame(0);
    call_on(at::flyerspawner_handler, SPAWNER);
    EXPECT_EQ(slot_get(12, obj::type), c.free_slot == NO_SLOT ? 99u : c.type);
    if (c.free_slot != NO_SLOT) {
      EXPECT_EQ(slot_y(12), c.y);
      EXPECT_EQ(hook_sites(), std::vector<uint32_t>{0x02F8FE});
    }
    EXPECT_EQ(slot_get(SPAWNER, flyerspawner::count), c.count);
  }
}

// 21 flyers, then the wait for the pool to empty of type 17, then 121 frames.
TEST_F(WaveFlyerTest, SpawnerLifecycle) {
  SlotBuilder(SPAWNER).type(30).flags(0x13).field(obj::events, 0x20);
  int released = 0, frames = 0;
  for (uint16_t f = 0; slot_get(SPAWNER, obj::state) < 2 && frames < 3000; ++f, ++frames) {
    // Slots 10 and 11 are emptied each frame, so slot 10 is free again and its type counts only
    // this frame's release.
    for (int n = 10; n <= 11; ++n) SlotBuilder(n).type(0);
    services().free_slots = {10};
    frame(f);
    call_on(at::flyerspawner_handler, SPAWNER);
    released += slot_get(10, obj::type) == 17;
    if (frames == 0) {
      EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
      EXPECT_EQ(slot_get(SPAWNER, obj::events) << 8 | slot_get(SPAWNER, obj::flags), 0u);
      EXPECT_EQ(slot_get(SPAWNER, flyerspawner::delay), 120u);
    }
  }
  EXPECT_EQ(released, 21);
  EXPECT_EQ(frames, 64 * 20 + 1) << "frames 0, 32, 128, 160, ...";

  struct Scan {
    int slot;
    uint16_t type;
    uint16_t state;
  } scans[] = {{31, 17, 2}, {2, 17, 2}, {32, 17, 3}, {20, 18, 3}};
  for (const Scan& s : scans) {
    SCOPED_TRACE(s.slot);
    for (int n = 2; n <= 40; ++n)
      if (n != SPAWNER) SlotBuilder(n).type(0);
    SlotBuilder(s.slot).type(s.type);
    // keep preserves the fields left by the lifecycle run and only sets state 2.
    SlotBuilder(SPAWNER, SlotBuilder::keep).state(2);
    call_on(at::flyerspawner_handler, SPAWNER);
    EXPECT_EQ(slot_get(SPAWNER, obj::state), s.state);
  }
  frames = 0;
  // The delay was 120 from the first frame. Leaving state 3 takes 121 calls, one more than that
  // value.
  while (slot_get(SPAWNER, obj::state) == 3 && frames < 500) {
    call_on(at::flyerspawner_handler, SPAWNER);
    ++frames;
  }
  EXPECT_EQ(frames, 121);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 4u);
}

// The spawner's three entries on operand words: the start's delay word runs
// three ORIs and the state step into the spawn; the x move's displacement
// three more into the height store (its branch always taken, so D0 keeps
// the ORI's value); the D0 load's second word is a line-F stop.
TEST_F(WaveFlyerTest, SpawnerEntriesOnOperandWords) {
  // The three entry routines are added and install() runs again, so calls at those addresses reach
  // them.
  routines({{at::flyerspawner_entry_2f8c0, flyerspawner_entry_2f8c0},
            {at::flyerspawner_entry_2f8fc, flyerspawner_entry_2f8fc},
            {at::flyerspawner_entry_2f924, flyerspawner_entry_2f924}});
  install();
  constexpr uint32_t WORDS = ram::stage_block_defs + 0x1000;  // scratch words among the block definitions
  // $02F8C0: on a frame that releases nothing.
  ram_w16(WORDS, 0x8001);
  ram_w8(WORDS + 0x10, 0x01);
  SlotBuilder(SPAWNER).type(30).state(1).field(flyerspawner::count, 5);
  cpu().a[0] = 0xFF000000u | WORDS;
  // A6 starts one byte past WORDS + 0x10 and is expected to end on it.
  cpu().a[6] = 0xFF000000u | (WORDS + 0x11);
  cpu().d[1] = 0x12345601;
  frame(1);
  call_on(at::flyerspawner_entry_2f8c0, SPAWNER);
  EXPECT_EQ(ram16(WORDS), 0xC269u);
  EXPECT_EQ(ram8(WORDS + 0x10), 0x7Du);
  EXPECT_EQ(cpu().a[6], 0xFF000000u | (WORDS + 0x10));
  EXPECT_EQ(cpu().d[1], 0x1234561Du);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 2u);
  EXPECT_EQ(slot_get(SPAWNER, flyerspawner::count), 5u) << "the spawn waited for its frame";
  // $02F8FC: the flyer at A2 gets D0's word as its y; the count runs out.
  struct Case { uint16_t count, state_after; } cases[] = {{3, 1}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ram_w16(WORDS, 0x0001);
    SlotBuilder(SPAWNER).type(30).state(1).field(flyerspawner::count, c.count);
    SlotBuilder(12).type(17).y(77);
    cpu().a[0] = 0xFF000000u | WORDS;
    cpu().a[2] = 0xFF000000u | slot::address(12);
    cpu().d[0] = 0x00AA0100;
    cpu().d[6] = 0x66666600;
    call_on(at::flyerspawner_entry_2f8fc, SPAWNER);
    EXPECT_EQ(ram16(WORDS), 0x0839u);
    EXPECT_EQ(cpu().a[0], 0xFF000000u | (WORDS + 2));
    EXPECT_EQ(cpu().d[6], 0x6666663Cu);
    EXPECT_EQ(slot_y(12), 0x015F) << "D0's word, no 48 added";
    EXPECT_EQ(slot_get(SPAWNER, flyerspawner::count), static_cast<uint32_t>((c.count - 1) & 0xFFFF));
    EXPECT_EQ(slot_get(SPAWNER, obj::state), c.state_after);
  }
  // $02F924: 34 cycles, then the stop.
  const uint64_t cycles = g_machine.frame_cycles;
  ASSERT_TRUE(fails_once_with([&] { call_on(at::flyerspawner_entry_2f924, SPAWNER); }, "illegal instruction $FFFF at $02F924"));
  EXPECT_EQ(g_machine.frame_cycles - cycles, 34u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
