// The camera-lock set piece: its dispatch, the hand-over to the type-93
// object in slot 8 with the real slot clears and hit-point scaling, the
// player zone, the pan and the hold while the camera moves, the release,
// the destroyed sequence from the hit to its exit off the screen; and the
// brake that stops an object at a stored height, run as the object
// manager runs it.
#include <gtest/gtest.h>

#include "game/testing/game_kit.h"

void setpiece_camera_lock();
void setpiece_camera_lock_release();
void setpiece_camera_lock_destroyed();
void actor_brake_until_saved_y();
void obj_delete();
void obj_clear_a2();
void util_scale_hit_points();

namespace {
namespace VXM_TEST_FILE {

constexpr int PIECE = 5;        // the set piece's own slot
constexpr int LOCK_OBJECT = 8;  // $FFC400
constexpr uint32_t STACK = 0xFFFFFE00;
constexpr uint32_t OTHER_STATE = 0x035300;  // a table target outside these routines
constexpr uint32_t DESTROYED_SUBSTATES = 0x0356E4;
constexpr uint32_t FLIGHT_STEP = at::camera_lock_second_flight_step_035882;  // the second flight's call into the image
constexpr uint32_t PUFFS_1 = rom::PUFF_EFFECT_RECORD, PUFFS_2 = rom::CAMERA_LOCK_SECOND_PUFFS;

// Offsets of the state table: 0 hand-over, 1 wait, 2 start of the pan,
// 3 hold, 4 a routine of the set piece's that runs elsewhere, 7 the
// destroyed sequence's substates.
constexpr uint32_t TABLE = rom::CAMERA_LOCK_STATE_TABLE;

class CameraLockTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image()
        .words(TABLE, {20, 134, 164, 214, static_cast<uint16_t>(OTHER_STATE - TABLE), 0, 0,
                       static_cast<uint16_t>(DESTROYED_SUBSTATES - TABLE)})
        .words(rom::CAMERA_LOCK_DESTROYED_STATES, {8, 44, 86, 176})
        .words(rom::HIT_POINT_FACTOR_TABLE, {0, 1, 2, 3});
    routines({{at::setpiece_camera_lock, setpiece_camera_lock},
              {at::setpiece_camera_lock_destroyed, setpiece_camera_lock_destroyed},
              {at::setpiece_camera_lock_release, setpiece_camera_lock_release},
              {at::actor_brake_until_saved_y, actor_brake_until_saved_y},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::util_scale_hit_points, util_scale_hit_points}});
    stub(OTHER_STATE);
    stub(FLIGHT_STEP, [this] { cpu().d[0] = cpu().d[1] = CLOBBER; });
    // The point is the object's own position (no random spread here).
    stub(at::obj_random_point_near_actor, [this] {
      cpu().d[0] = ram32((cpu().a[1] & 0xFFFFFF) + obj::x);
      cpu().d[1] = ram32((cpu().a[1] & 0xFFFFFF) + obj::y);
    });
    stub(at::obj_spawn_effect_from_record);
    stand_in_services(SVC_SOUND | SVC_FREE_SLOTS | SVC_POINTS);
    // The camera follows the player: camera_mode 1; A1 changed (it points
    // at the player slot on the way out).
    stub(at::cam_set_follow_player, [this] {
      ram_w16(ram::camera_mode, 1);
      cpu().a[1] = 0xFFFFC000;
    });
    install();
  }

  uint32_t piece_state() const { return slot_get(PIECE, obj::state); }
};

TEST_F(CameraLockTest, HitPointsAndStateChooseTheRoutine) {
  struct Case {
    int16_t hp;
    uint16_t state;
    uint32_t stand_in;        // the stand-in reached, 0 = none
    uint16_t lock_type;       // type word of slot 8 afterwards
    uint16_t camera_mode;
  } cases[] = {
      {-1, 1, at::hud_award_points_for_object, 0, 9},  // destroyed comes first
      {-0x8000, 0, at::hud_award_points_for_object, 0, 9},
      {0, 0, 0, 93, 9},         // hand-over
      {0, 1, 0, 0, 9},          // wait (player outside the zone)
      {0, 2, 0, 0, 3},          // pan
      {0, 4, OTHER_STATE, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " " << c.state);
    clear_calls();
    SlotBuilder{LOCK_OBJECT};
    ram_w16(ram::camera_mode, 9);
    ram_w16(ram::player_x, 100);
    SlotBuilder p(PIECE);
    p.type(92).state(c.state).hp(static_cast<uint16_t>(c.hp));
    cpu().a[1] = p.reg();
    call(at::setpiece_camera_lock);
    services().awards.clear();
    std::vector<uint32_t> reached;
    for (uint32_t a : call_addresses())
      if (a == at::hud_award_points_for_object || a == OTHER_STATE) reached.push_back(a);
    EXPECT_EQ(reached, c.stand_in ? std::vector<uint32_t>{c.stand_in} : std::vector<uint32_t>{});
    if (c.stand_in) {
      EXPECT_EQ(calls().back().cpu.a[1], p.reg());
    }
    EXPECT_EQ(slot_get(LOCK_OBJECT, obj::type), c.lock_type);
    EXPECT_EQ(ram16(ram::camera_mode), c.camera_mode);
    EXPECT_EQ(cpu().a[7], STACK);
  }
}

TEST_F(CameraLockTest, HandOverFreesItsSlotAndPlacesTheLockObject) {
  for (uint16_t difficulty : {0, 3}) {
    SCOPED_TRACE(difficulty);
    ram_w16(ram::difficulty, difficulty);
    ram_w32(ram::camera_x, 0x07001234);  // 1792 and a fraction
    ram_w32(ram::camera_y, 0x01805678);
    for (int i = 0; i < 128; i += 2) ram_w16(slot::address(LOCK_OBJECT) + i, 0x5A5A);
    SlotBuilder p(PIECE);
    p.type(92).state(0).timer(0x4444);
    cpu().a[1] = p.reg();
    call(at::setpiece_camera_lock);

    EXPECT_EQ(p.get(obj::type), 0u);
    EXPECT_EQ(p.get(obj::timer), 0x4444u);  // obj_delete keeps +80 on
    SlotBuilder o(LOCK_OBJECT, SlotBuilder::keep);
    EXPECT_EQ(o.get(obj::type), 93u);
    EXPECT_EQ(o.get(obj::state), 1u);
    EXPECT_EQ(o.get(obj::substate), 0u);
    EXPECT_EQ(o.get(obj::x), 0x08101234u);  // camera_x + 272.0, its fraction kept
    EXPECT_EQ(o.get(obj::y), 0x01805678u);
    EXPECT_EQ(o.get(obj::hidden), 1u);
    EXPECT_EQ(o.get(obj::priority), 0xFFu);
    EXPECT_EQ(o.get(obj::anim_script), rom::CAMERA_LOCK_OBJECT_ANIM);
    EXPECT_EQ(o.get(obj::box_w), 24u);
    EXPECT_EQ(o.get(obj::box_h), 24u);
    EXPECT_EQ(o.get(obj::hit_flash), 0u);
    EXPECT_EQ(o.get(obj::damage), 0u);
    EXPECT_EQ(o.get(obj::hp), 64u * (difficulty + 1u));  // 256 x (k + 1) / 4
    EXPECT_EQ(o.get(obj::events), 0u);                   // the rest of bytes 0-79 cleared
    EXPECT_EQ(ram16(slot::address(LOCK_OBJECT) + 80), 0x5A5Au);
  }
}

TEST_F(CameraLockTest, PlayerStartsTheEncounterOnlyInsideTheZone) {
  struct Case {
    uint16_t x, y;
    bool starts;
  } cases[] = {
      {2039, 700, false}, {2040, 700, true},  {2391, 700, true},  {2392, 700, false},
      {2200, 592, false}, {2200, 593, true},  {100, 700, false},  {2200, 0xFFF0, false},  // y -16
      {0xFFFF, 700, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ram_w16(ram::player_x, c.x);
    ram_w16(ram::player_y, c.y);
    SlotBuilder p(PIECE);
    p.type(92).state(1);
    cpu().a[1] = p.reg();
    call(at::setpiece_camera_lock);
    EXPECT_EQ(piece_state(), c.starts ? 2u : 1u);
  }
}

TEST_F(CameraLockTest, PanHoldsThePlayerOnScreenUntilBothAxesArrive) {
  SlotBuilder p(PIECE);
  p.type(92).state(2);
  cpu().a[1] = p.reg();
  ram_w16(ram::pan_state_x, 2);
  ram_w16(ram::pan_state_y, 2);
  ram_w32(ram::camera_x, 0x076C8000);  // 1900.5
  call(at::setpiece_camera_lock);      // the pan starts and the hold runs at once
  EXPECT_EQ(piece_state(), 3u);
  EXPECT_EQ(ram16(ram::camera_mode), 3u);
  EXPECT_EQ(ram16(ram::pan_state_x), 0u);
  EXPECT_EQ(ram16(ram::pan_state_y), 0u);
  EXPECT_EQ(ram32(ram::pan_speed_x), 0x00010000u);
  EXPECT_EQ(ram32(ram::pan_speed_y), 0x00010000u);
  EXPECT_EQ(ram32(ram::pan_target_x), 0x07F80000u);
  EXPECT_EQ(ram32(ram::pan_target_y), 0x02510000u);
  EXPECT_EQ(slot_get(0, obj::x_min), 1900u);
  EXPECT_EQ(slot_get(0, obj::x_max), 2220u);
  EXPECT_EQ(ram16(ram::camera_limits), 1900u);

  struct Frame {
    uint16_t camera_x, phase_x, phase_y;
    uint32_t state, camera_mode;
  } frames[] = {
      {1901, 1, 1, 3, 3}, {1950, 2, 1, 3, 3}, {1980, 1, 2, 3, 3}, {2000, 0, 2, 3, 3}, {2040, 2, 2, 4, 0},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.camera_x);
    ram_w16(ram::camera_x, f.camera_x);
    ram_w16(ram::pan_state_x, f.phase_x);
    ram_w16(ram::pan_state_y, f.phase_y);
    call(at::setpiece_camera_lock);
    EXPECT_EQ(piece_state(), f.state);
    EXPECT_EQ(ram16(ram::camera_mode), f.camera_mode);
    EXPECT_EQ(slot_get(0, obj::x_min), f.camera_x);
    EXPECT_EQ(slot_get(0, obj::x_max), f.camera_x + 320u);
    EXPECT_EQ(ram16(ram::camera_limits), f.camera_x);
  }
}

TEST_F(CameraLockTest, ReleaseHandsTheCameraBackWithItsRightBoundOnePixelLeft) {
  ram_w32(ram::camera_x, 0x07F80000);
  ram_w16(ram::camera_limits + 2, 0x3000);
  SlotBuilder(0).type(1).field(obj::x_min, 2040).field(obj::x_max, 2360);
  SlotBuilder p(PIECE);
  p.type(92).state(6).substate(3);
  cpu().a[1] = p.reg();
  call(at::setpiece_camera_lock_release);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::cam_set_follow_player}));
  EXPECT_EQ(ram16(ram::camera_mode), 1u);
  EXPECT_EQ(slot_get(0, obj::x_min), 0u);
  EXPECT_EQ(slot_get(0, obj::x_max), 2360u);
  EXPECT_EQ(ram16(ram::camera_limits), 0u);
  EXPECT_EQ(ram16(ram::camera_limits + 2), 2039u);
  EXPECT_EQ(p.get(obj::state), 7u);  // the slot A1 came back to, from its low word
  EXPECT_EQ(p.get(obj::substate), 0u);
  EXPECT_EQ(cpu().a[1], p.reg());
  EXPECT_EQ(cpu().a[7], STACK);
}

TEST_F(CameraLockTest, BrakeStopsOnTheFrameItIsBackAtItsHeight) {
  // Sinking 2 pixels a frame from y 100 toward 105: the manager moves it
  // first, so the handler sees 102, 104, then 106 and stops there.
  SlotBuilder b(12);
  b.type(40).flags(0x01).pos(300, 100).vel(0x1000, 0x20000).field(brake::stop_y, 0x00690000);
  b.field(obj::hidden, 1);
  b.field(obj::substate, 2);
  const ManagerRegs regs;
  const uint32_t cursor = regs.sprite_cursor & 0xFFFFFF;
  ram_w8(cursor, 0x02);
  cpu().d[4] = 0x12345600;

  struct Frame {
    int32_t y, x_vel;
    uint32_t substate;
  } frames[] = {{102, 0x1000 - 0x2000, 2}, {104, 0x1000 - 0x4000, 2}, {106, 0, 3}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.y);
    run_handler(at::actor_brake_until_saved_y, 12, 1, regs);
    EXPECT_EQ(slot_y(12), f.y);
    EXPECT_EQ(slot_get_signed(12, obj::x_vel), f.x_vel);
    EXPECT_EQ(b.get(obj::substate), f.substate);
  }
  EXPECT_EQ(b.get(obj::hidden), 0u);
  EXPECT_EQ(b.get(obj::y_vel), 0u);
  EXPECT_EQ(b.get(brake::stop_x), b.get(obj::x));
  EXPECT_EQ(b.get(brake::stop_y), 0x006A0000u);
  EXPECT_EQ(b.get(obj::timer), 34u);
  // The entry's first steps: the byte at the manager's sprite cursor and D4's low byte.
  EXPECT_EQ(ram8(cursor), 0x02u | 0x69u);
  EXPECT_EQ(cpu().d[4], 0x12345675u);
}

TEST_F(CameraLockTest, BrakeStopsAtOnceWhenAlreadyAtOrBelowItsHeight) {
  struct Case {
    uint16_t stop_pixel, y;
    bool stops;
  } cases[] = {{105, 105, true}, {100, 105, true}, {106, 105, false}, {0xFFFF, 0, true}, {1, 0xFFFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stop_pixel << " " << c.y);
    SlotBuilder b(12);
    b.type(40).x(50).y_fx(static_cast<uint32_t>(c.y) << 16 | 0x8000).vel(-0x1000, 0x4000);
    b.field(brake::stop_y, static_cast<uint32_t>(c.stop_pixel) << 16);
    cpu().a[1] = b.reg();
    cpu().a[2] = 0xFFFFF800;
    call(at::actor_brake_until_saved_y);
    EXPECT_EQ(b.get(obj::substate), c.stops ? 1u : 0u);
    EXPECT_EQ(slot_get_signed(12, obj::x_vel), c.stops ? 0 : -0x3000);  // braking goes on past zero
    if (c.stops) {
      EXPECT_EQ(b.get(brake::stop_y), static_cast<uint32_t>(c.y) << 16 | 0x8000);
    }
  }
}

TEST_F(CameraLockTest, DestroyedSequenceScoresEndsTheType94ObjectsAndFliesOff) {
  for (bool effect_slots_free : {true, false}) {
    SCOPED_TRACE(effect_slots_free);
    for (int i = 0; i < 64; ++i) ram_w16(slot::address(0) + 2 * i, 0);
    for (int sl = 9; sl < 64; ++sl) SlotBuilder{sl};
    clear_calls();
    services().awards.clear();
    services().sounds.clear();
    services().free_slots.clear();
    if (!effect_slots_free)
      for (int i = 0; i < 400; ++i) services().free_slots.push_back(NO_SLOT);
    ram_w32(ram::camera_x, 0x07000000);  // 1792
    ram_w32(ram::camera_y, 0x01800000);  // 384
    // Slots 9-14: type 94 in states 0-3 and other types; slot 15 lies past the range.
    const struct { int slot; uint16_t type, state; uint16_t hp_after; } others[] = {
        {9, 94, 0, 0xFFFF}, {10, 94, 3, 20}, {11, 95, 0, 20}, {12, 94, 2, 0xFFFF}, {14, 94, 1, 0xFFFF}, {15, 94, 0, 20},
    };
    for (const auto& o : others) SlotBuilder(o.slot).type(o.type).state(o.state).hp(20);
    SlotBuilder p(PIECE);
    p.type(93).state(3).hp(-4).field(obj::events, 0xD3).flags(0x50).pos(2064, 500).field(obj::damage, 0xFFF0);
    p.field(obj::palette_override, 0x80).field(camera_lock::spare, 0x1111);

    struct Seen {
      uint16_t state, substate;
      int32_t x, y;
      bool hidden;
    };
    std::vector<Seen> seen;
    std::vector<size_t> calls_before;
    for (int f = 0; f < 400 && p.get(obj::state) != 8; ++f) {
      calls_before.push_back(calls().size());
      run_handler(at::setpiece_camera_lock, PIECE, 1);
      seen.push_back({static_cast<uint16_t>(p.get(obj::state)), static_cast<uint16_t>(p.get(obj::substate)),
                      slot_x(PIECE), slot_y(PIECE), p.get(obj::hidden) != 0});
      if (f == 0) {  // the entry frame: launch
        EXPECT_EQ(ram16(p.address() + obj::events), 0x0001u);  // events 0, flags: move only
        EXPECT_EQ(p.get(obj::anim_timer), 0u);
        EXPECT_EQ(p.get(obj::anim_script), rom::CAMERA_LOCK_DESTROYED_ANIM);
        EXPECT_EQ(p.get(obj::x_vel), 0x00050000u);
        EXPECT_EQ(p.get(obj::y_vel), 0xFFFD2000u);
        EXPECT_EQ(p.get(obj::palette_override), 0u);
        EXPECT_EQ(p.get(camera_lock::spare), 0u);
        EXPECT_EQ(p.get(obj::timer), 90u);
      }
    }
    ASSERT_EQ(p.get(obj::state), 8u);
    EXPECT_EQ(p.get(obj::hp), 0x7FFFu);
    EXPECT_EQ(p.get(obj::damage), 0x7FFFu);
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{93}));
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0473}));
    for (const auto& o : others) EXPECT_EQ(slot_get(o.slot, obj::hp), o.hp_after) << o.slot;

    // Substates by frame: launch on the entry frame, the first flight for
    // 91 frames (timer 90 down to -1), then the second flight.
    ASSERT_GT(seen.size(), 93u);
    EXPECT_EQ(seen[0].substate, 1u);
    EXPECT_EQ(seen[1].substate, 2u);
    EXPECT_EQ(seen[90].substate, 2u);
    EXPECT_EQ(seen[91].substate, 3u);
    const size_t last = seen.size() - 1;
    for (size_t f = 0; f < last; ++f) {
      EXPECT_EQ(seen[f].state, 7u);
      EXPECT_FALSE(seen[f].hidden);
    }
    EXPECT_TRUE(seen[last].hidden);
    EXPECT_EQ(seen[last].substate, 0u);
    auto gone = [](const Seen& s) { return s.x <= 1792 - 72 || s.y >= 384 + 288; };
    EXPECT_TRUE(gone(seen[last]));
    EXPECT_FALSE(gone(seen[last - 1]));

    // Puffs: the first flight's on timer readings 80, 64, 48, 32, 16 and 0
    // (frames 11, 27, ... 91), the second flight's every frame.
    std::vector<size_t> first_puffs;
    size_t second_puffs = 0, steps = 0;
    for (size_t f = 0; f < seen.size(); ++f) {
      const size_t end = f + 1 < seen.size() ? calls_before[f + 1] : calls().size();
      for (size_t i = calls_before[f]; i < end; ++i) {
        const StubCall& c = calls()[i];
        if (c.address == FLIGHT_STEP) ++steps;
        if (c.address != at::obj_spawn_effect_from_record) continue;
        EXPECT_EQ(c.cpu.d[1] >> 16, static_cast<uint32_t>(seen[f].y - 15) & 0xFFFF);  // 15 pixels above the object
        EXPECT_EQ(c.cpu.d[2], 0xFFFE0000u);
        EXPECT_EQ(c.cpu.d[3], 0u);
        EXPECT_EQ(c.cpu.d[6], f <= 91 ? 7u : 15u);
        EXPECT_EQ(c.cpu.a[3], f <= 91 ? PUFFS_1 : PUFFS_2);
        if (f <= 91) first_puffs.push_back(f); else ++second_puffs;
      }
    }
    EXPECT_EQ(steps, last - 91);
    if (effect_slots_free) {
      EXPECT_EQ(first_puffs, (std::vector<size_t>{11, 27, 43, 59, 75, 91}));
      EXPECT_EQ(second_puffs, last - 91);
    } else {
      EXPECT_EQ(first_puffs, std::vector<size_t>{});
      EXPECT_EQ(second_puffs, 0u);
    }
  }
}

TEST_F(CameraLockTest, SecondFlightEndsAtTheScreensLeftAndBottomMargins) {
  struct Case {
    int16_t x, y;
    bool ends;
  } cases[] = {
      {1720, 500, true}, {1721, 500, false}, {1600, 500, true},
      {1900, 672, true}, {1900, 671, false}, {1900, 900, true},
      {-32000, 500, true},  // signed
  };
  services().free_slots.assign(20, NO_SLOT);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ram_w32(ram::camera_x, 0x07000000);
    ram_w32(ram::camera_y, 0x01800000);
    SlotBuilder p(PIECE);
    p.type(93).state(7).substate(3).hp(0x7FFF).x(c.x).y(c.y);
    cpu().a[1] = p.reg();
    call(at::setpiece_camera_lock);
    EXPECT_EQ(p.get(obj::state), c.ends ? 8u : 7u);
    EXPECT_EQ(p.get(obj::hidden), c.ends ? 1u : 0u);
    EXPECT_EQ(p.get(obj::substate), c.ends ? 0u : 3u);
    EXPECT_EQ(slot_get_signed(PIECE, obj::x_vel), -0x2800);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
