// The leaper's hit reactions, stun and defeat, entered as the handler does on
// a negative hp and run on frame by frame through the state table.
#include <map>

#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Starts the leaper from a fresh hit, hp -4 in the hub's volley, then follows the reaction it
// chooses frame by frame through the handler. One step shows the choice between the air hit, the
// ground stun and the defeat, and what the first frame of each sets. Longer loops check the air
// hit's hop and landing, the stun's shake, and the defeat's throw, sparks, drift and flight out,
// using the frame each substate first appears. The state after the defeat's flight is DEFEAT + 1.
constexpr uint16_t LEAPER_TYPE = 280;
constexpr uint32_t GROUND_Y = 0x03C00000;
// The guard box slot; each hit frees it.
constexpr int GUARD = 11;
constexpr int POOL_FIRST = 48, POOL_LAST = 63;
// The states the handler moves a hit leaper into.
constexpr uint16_t AIR_HIT = 34, GROUND_HIT = 35, DEFEAT = 26;

class LeaperHitTest : public ArenaTest {
 protected:
  void SetUp() override {
    real_fight_ = true;
    ArenaTest::SetUp();
    install();
    ram_w16(ram::camera_x, 1500);
    ram_w16(ram::camera_y, 800);
  }
  // A leaper just hit (hp negative) at x, y.
  static SlotBuilder hit_leaper(int32_t y, int16_t hits_left, int32_t x = 1700) {
    SlotBuilder b(LEAPER);
    // contact_damage 8 is set so the defeat's change of it to 0xFFFF shows.
    b.type(LEAPER_TYPE).state(HUB_STATE).substate(1).x(x).y(y).flags(0xD1).hp(-4).field(obj::contact_damage, 8)
        .field(leaper::hits_left, static_cast<uint16_t>(hits_left)).box(14, 40);
    return b;
  }
  uint16_t state() const { return static_cast<uint16_t>(uget(obj::state, LEAPER)); }
  uint16_t substate() const { return static_cast<uint16_t>(uget(obj::substate, LEAPER)); }
  void frame(int f) {
    // Written first, so frame-parity effects such as the debris follow f.
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    run_handler(at::actor_leaper_setpiece, LEAPER);
  }
};

TEST_F(LeaperHitTest, AHitSpendsTheCounterAndReactsInTheAirOnTheGroundOrWithTheDefeat) {
  struct Case { int32_t y; int16_t hits_left; uint16_t want_state; int16_t want_left; };
  // y 960 or lower on screen is the ground: a ground hit costs 1 and an air hit 2, and a count
  // that goes negative means defeat, 959 with 1 left giving 1 - 2 = -1.
  const Case cases[] = {
      {960, 1, GROUND_HIT, 0},  {1000, 16, GROUND_HIT, 15}, {960, 0, DEFEAT, -1},
      {959, 2, AIR_HIT, 0},     {959, 1, DEFEAT, -1},       {959, 0, DEFEAT, -2},
  };
  for (const Case& c : cases) {
    services().sounds.clear();
    services().awards.clear();
    SlotBuilder(GUARD).type(87);
    hit_leaper(c.y, c.hits_left);
    player_at(1800, 960);
    ram_w16(ram::flash_timer, 0);
    step(at::actor_leaper_setpiece, LEAPER);
    SCOPED_TRACE(testing::Message() << "y " << c.y << " hits_left " << c.hits_left);
    EXPECT_EQ(state(), c.want_state);
    EXPECT_EQ(sget(leaper::hits_left, LEAPER), c.want_left);
    EXPECT_EQ(uget(obj::type, GUARD), 0u) << "the guard box goes at once";
    EXPECT_EQ(ram16(ram::flash_timer), 3u);
    ASSERT_FALSE(services().sounds.empty());
    EXPECT_EQ(services().sounds[0], 0x009Au);
    EXPECT_EQ(uget(obj::hp, LEAPER), 0x7FFFu);
    // The player at 1800 is right of 1700, so facing is 1 and the throws and knockback go left.
    EXPECT_EQ(uget(obj::facing, LEAPER), 1u) << "looked at the player first";
    if (c.want_state == GROUND_HIT) {
      EXPECT_EQ(substate(), 1u) << "the stun's first step ran in the same frame";
      EXPECT_EQ(uget(obj::y, LEAPER), GROUND_Y);
      // The stun keeps the hit's x, 1700 whole pixels, to shake about.
      EXPECT_EQ(uget(leaper::stun_x, LEAPER), 1700u << 16);
      EXPECT_EQ(uget(obj::timer, LEAPER), 30u);
      EXPECT_EQ(uget(obj::x_vel, LEAPER) | uget(obj::y_vel, LEAPER), 0u);
    } else if (c.want_state == AIR_HIT) {
      EXPECT_EQ(substate(), 0u) << "still falling after the first step";
      EXPECT_EQ(sget(obj::x_vel, LEAPER), -0x90000) << "thrown away from the player";
      // -7.0 plus one gravity step of 0x6000.
      EXPECT_EQ(sget(obj::y_vel, LEAPER), -0x70000 + 0x6000) << "gravity applied in the hit's frame";
      EXPECT_EQ(uget(obj::anim_script, LEAPER), rom::LEAPER_ANIM_HURT);
    } else {
      EXPECT_EQ(services().awards, std::vector<uint16_t>{LEAPER_TYPE});
      EXPECT_EQ(substate(), 1u) << "thrown in the same frame";
      EXPECT_EQ(sget(obj::x_vel, LEAPER), -0x50000) << "away from the player";
      // 0xFFF60000 is -10.0.
      EXPECT_EQ(uget(obj::y_vel, LEAPER), 0xFFF60000u);
      EXPECT_EQ(uget(obj::contact_damage, LEAPER), 0xFFFFu);
      EXPECT_EQ(uget(obj::damage, LEAPER), 0x7FFFu);
      EXPECT_EQ(ram16(slot::address(LEAPER) + 38), 0x00D1u);
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x009A, 0x06E2}));
    }
  }
}

TEST_F(LeaperHitTest, AirHitFallsHopsTowardThePlayerLandsAndBecomesHittable) {
  hit_leaper(900, 16, 1700);
  player_at(1764, 960);
  std::map<uint16_t, int> first;  // substate -> first frame it was left in
  int hub = -1;
  for (int f = 0; f < 200 && hub < 0; ++f) {
    // Written before every frame: while the reaction lasts the damage reads 0 afterwards and hp
    // stays 0x7FFF.
    slot_put(LEAPER, obj::damage, 0xFFF0);  // a hit on every frame is dropped
    frame(f);
    if (!first.count(substate())) first[substate()] = f;
    if (state() == HUB_STATE) hub = f;
    if (hub < 0) {
      EXPECT_EQ(uget(obj::damage, LEAPER), 0u) << f;
      EXPECT_EQ(uget(obj::hp, LEAPER), 0x7FFFu) << f;
    }
  }
  ASSERT_GT(hub, 0);
  EXPECT_LT(first[1], first[2]);
  EXPECT_LT(first[2], first[3]);
  // Reaching the hub puts hp back to 0, so the leaper can be hit again.
  EXPECT_EQ(uget(obj::hp, LEAPER), 0u);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(uget(obj::y, LEAPER), GROUND_Y);
}

TEST_F(LeaperHitTest, HopCoversASixtyFourthOfTheWayToThePlayer) {
  for (int32_t px : {1764, 1636, 1700}) {
    hit_leaper(960, 16, 1700).state(AIR_HIT).substate(1).hp(0x7FFF).field(obj::damage, 0xFFF0);
    player_at(px, 960);
    step(at::actor_leaper_setpiece, LEAPER);
    // (px - 1700) * 1024 is dx << 16 / 64: 64 px away gives 0x10000, 1.0 px a frame, and a level
    // player gives 0.
    EXPECT_EQ(sget(obj::x_vel, LEAPER), (px - 1700) * 1024) << px;
    // 0xFFF40000 is -12.0.
    EXPECT_EQ(uget(obj::y_vel, LEAPER), 0xFFF40000u);
    EXPECT_EQ(uget(obj::damage, LEAPER), 0u);
    EXPECT_EQ(uget(obj::anim_script, LEAPER), rom::LEAPER_ANIM_AIR);
    EXPECT_EQ(substate(), 2u);
  }
}

TEST_F(LeaperHitTest, GroundStunShakesAboutTheHitXForThirtyOneFramesThenRunsTheHub) {
  // A half-pixel fraction is set so the shake can be seen to move whole pixels only.
  hit_leaper(960, 16, 1700).field(obj::x, (1700u << 16) | 0x8000);
  player_at(1900, 960);
  ram_w8(ram::player_facing, 0);
  std::vector<int32_t> offsets;
  int hub = -1;
  for (int f = 0; f < 40 && hub < 0; ++f) {
    frame(f);
    if (state() == HUB_STATE) {
      hub = f;
    } else if (f > 0) {
      offsets.push_back(slot_x(LEAPER) - 1700);
      EXPECT_EQ(uget(obj::x, LEAPER) & 0xFFFF, 0x8000u) << "the fraction is left alone";
    }
  }
  // Timer 30, 29, 28, 27, ... before each step: +1, 0, -1, +2, ...
  ASSERT_GE(offsets.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(offsets.begin(), offsets.begin() + 4), (std::vector<int32_t>{1, 0, -1, 2}));
  EXPECT_EQ(hub, 31) << "the hit frame, then 31 frames of shaking";
  EXPECT_EQ(uget(obj::hp, LEAPER), 0u);
  EXPECT_EQ(substate(), 1u) << "the hub's routine ran in the same frame";
  // The hub's volley raised the guard box on the frame it started.
  EXPECT_EQ(uget(obj::type, GUARD), 87u);
}

TEST_F(LeaperHitTest, DefeatThrowsLandsJumpsSparksDriftsAndFliesOffIntoState27) {
  hit_leaper(960, 0, 1700);
  player_at(1800, 960);
  ram_w16(ram::random_value, 0x0058);  // debris timer (0x58 & 0x78) >> 3 = 11
  std::map<uint16_t, int> entered;
  int done = -1, debris_frames_odd = 0;
  uint32_t x_vel_before = 0, y_vel_before = 0;
  for (int f = 0; f < 600 && done < 0; ++f) {
    int debris_before = 0;
    for (int n = POOL_FIRST; n <= POOL_LAST; ++n) debris_before += uget(obj::type, n) == 85;
    x_vel_before = uget(obj::x_vel, LEAPER);
    y_vel_before = uget(obj::y_vel, LEAPER);
    uint16_t sub_before = substate();
    // Cleared before every frame, so the value read after shows what that frame wrote.
    ram_w16(ram::attack_hit_stop, 0);
    frame(f);
    if (f > 0 && state() == DEFEAT) {
      // The falls and the jump hold the hit stop; the sparks no longer do.
      EXPECT_EQ(ram16(ram::attack_hit_stop), sub_before >= 1 && sub_before <= 3 ? 2u : 0u) << f;
    }
    int debris = 0;
    for (int n = POOL_FIRST; n <= POOL_LAST; ++n) debris += uget(obj::type, n) == 85;
    // Counts frames on odd counters that added debris; the defeat must make none.
    if (debris > debris_before && (f & 1)) ++debris_frames_odd;
    if (!entered.count(substate()) && state() == DEFEAT) entered[substate()] = f;
    if (state() == DEFEAT + 1) done = f;
  }
  ASSERT_GT(done, 0);
  EXPECT_EQ(services().awards.size(), 1u) << "points once";
  // 30 frames between the starts of substates 5 and 6 cover 31 frames of sparks because the first
  // comes on the frame they start.
  EXPECT_EQ(entered[6] - entered[5], 30) << "31 frames of sparks, the first in the frame they start";
  EXPECT_EQ(entered[7] - entered[6], 151) << "151 frames of drift";
  EXPECT_EQ(done - entered[7], 16) << "16 frames toward (1552, 832)";
  EXPECT_EQ(debris_frames_odd, 0) << "debris only on even frames";
  // Compared with the values saved before the last frame, so this checks what the frame that
  // enters DEFEAT + 1 does.
  EXPECT_EQ(uget(obj::x_vel, LEAPER), 0u - x_vel_before) << "x_vel reversed";
  // The y velocity is shifted right by 3, keeping its sign.
  EXPECT_EQ(sget(obj::y_vel, LEAPER), static_cast<int32_t>(y_vel_before) >> 3);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(uget(obj::facing, LEAPER), 0u);
  bool found = false;
  for (int n = POOL_FIRST; n <= POOL_LAST && !found; ++n) {
    if (uget(obj::type, n) != 85) continue;
    found = true;
    EXPECT_EQ(uget(obj::timer, n), 11u);
    // Debris flies at +5.0 on x and -0.8125 (0xD000) on y.
    EXPECT_EQ(sget(obj::x_vel, n), 0x50000);
    EXPECT_EQ(sget(obj::y_vel, n), -0xD000);
    EXPECT_EQ(uget(obj::anim_script, n), 0x00050000u);
  }
  EXPECT_TRUE(found) << "debris in the effect pool";
}

TEST_F(LeaperHitTest, DriftShedsDebrisOnlyOnEvenFramesWithAFreeSlotThenHeadsForItsExit) {
  struct Case { uint16_t frame; bool pool_full; bool debris; };
  // Frame 2 with a free pool makes debris; frame 3 or a full pool makes none, and the flight out
  // is aimed either way.
  for (const Case& c : {Case{2, false, true}, Case{3, false, false}, Case{2, true, false}}) {
    for (int n = POOL_FIRST; n <= POOL_LAST; ++n) SlotBuilder(n).type(c.pool_full ? 99 : 0);
    // Timer 0 makes this the drift's last frame, which aims the flight out.
    hit_leaper(900, 0, 1600).state(DEFEAT).substate(6).hp(0x7FFF).timer(0);
    ram_w16(ram::frame_counter, c.frame);
    step(at::actor_leaper_setpiece, LEAPER);
    EXPECT_EQ(uget(obj::type, POOL_FIRST) == 85, c.debris) << c.frame << " " << c.pool_full;
    // Timer 0 ran out: (1552 - 1600) / 16 and (832 - 900) / 16 a frame.
    EXPECT_EQ(sget(obj::x_vel, LEAPER), -3 << 16);
    EXPECT_EQ(sget(obj::y_vel, LEAPER), -(68 << 16) / 16);
    // Timer 15 gives the 16 frames of flight.
    EXPECT_EQ(uget(obj::timer, LEAPER), 15u);
    EXPECT_EQ(substate(), 7u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
