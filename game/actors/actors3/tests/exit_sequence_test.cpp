// The stage-exit actors' helpers: the debris emitters through the real
// debris spawner, the player pin and the steering box.
#include <vector>

#include "game/testing/game_kit.h"

// Routines under test, all given to routines() so that the emitters run through the real debris
// spawner and placer.
void act_exitseq_emit312_wide();
void act_exitseq_emit347_fast();
void act_exitseq_emit347_pair();
void act_exitseq_emit347_at();
void act_exitseq_emit312_narrow();
void act_exitseq_pin_player();
void act_exitseq_clamp_box();
void obj_spawn_debris347_at_origin();
void obj_spawn_debris347();
void obj_spawn_debris312_at_origin();
void obj_spawn_debris312();
void obj_spawn_debris_at_origin();
void obj_spawn_debris();
void obj_place_debris();
void obj_debris_return();

namespace {
namespace VXM_TEST_FILE {

// Slot index and pixel position of the actor the emitters spawn around.
constexpr int ACTOR = 5;
constexpr int ACTOR_X = 600, ACTOR_Y = 500;

// One spawned piece as pieces() reads it back: type, pixel position and both velocities.
struct Piece {
  uint16_t type;
  int x, y;
  int32_t x_vel, y_vel;
  bool operator==(const Piece&) const = default;
};

class ExitSequenceTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_exitseq_emit312_wide, act_exitseq_emit312_wide},
              {at::act_exitseq_emit347_fast, act_exitseq_emit347_fast},
              {at::act_exitseq_emit347_pair, act_exitseq_emit347_pair},
              {at::act_exitseq_emit347_at, act_exitseq_emit347_at},
              {at::act_exitseq_emit312_narrow, act_exitseq_emit312_narrow},
              {at::act_exitseq_pin_player, act_exitseq_pin_player},
              {at::act_exitseq_clamp_box, act_exitseq_clamp_box},
              {at::obj_spawn_debris347_at_origin, obj_spawn_debris347_at_origin},
              {at::obj_spawn_debris347, obj_spawn_debris347},
              {at::obj_spawn_debris312_at_origin, obj_spawn_debris312_at_origin},
              {at::obj_spawn_debris312, obj_spawn_debris312},
              {at::obj_spawn_debris_at_origin, obj_spawn_debris_at_origin},
              {at::obj_spawn_debris, obj_spawn_debris},
              {at::obj_place_debris, obj_place_debris},
              {at::obj_debris_return, obj_debris_return}});
    stand_in_services(SVC_RANDOM | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    image();
    install();
  }
  void run(uint32_t entry) {
    call_on(entry, ACTOR);
  }
  // Pieces are listed from the highest slot down. The expected lists depend on which free slots
  // the spawner takes and in what order.
  std::vector<Piece> pieces() const {
    std::vector<Piece> out;
    for (int s = slot::LAST; s >= 0; --s) {
      if (s == ACTOR || slot_get(s, obj::type) == 0) continue;
      out.push_back({static_cast<uint16_t>(slot_get(s, obj::type)), slot_x(s), slot_y(s),
                     slot_get_signed(s, obj::x_vel), slot_get_signed(s, obj::y_vel)});
    }
    return out;
  }
};

// Every piece moves straight up and takes none of the actor's velocity. The wide emitter spreads x
// from -127 to +128 and y up to -127. The fast one reaches x +16 and y -31 at random 0xFFFF. The
// narrow one spreads -63 to +64 and y up to -15. The pair puts two pieces 32 px either side of x +
// 2, 8 px higher than the fast one's. The narrow emitter and the pair skip odd frames; the wide
// and fast ones emit on them.
TEST_F(ExitSequenceTest, EmittersSendPiecesStraightUpWithTheirSpreadAndFrameMask) {
  constexpr int32_t UP2 = -0x20000, UP4 = -0x40000, UP8 = -0x80000;
  struct Case {
    const char* name;
    uint32_t entry;
    uint16_t frame, random;
    std::vector<Piece> made;
  } cases[] = {
      // Random 0: x moves left by half the spread, y not at all.
      {"wide, odd frame", at::act_exitseq_emit312_wide, 1, 0, {{312, ACTOR_X - 127, ACTOR_Y, 0, UP2}}},
      // Random $FFFF: x right by the rest of the spread, y up by the whole y mask.
      {"wide, full spread", at::act_exitseq_emit312_wide, 2, 0xFFFF, {{312, ACTOR_X + 128, ACTOR_Y - 127, 0, UP2}}},
      {"fast, odd frame", at::act_exitseq_emit347_fast, 3, 0xFFFF, {{347, ACTOR_X + 16, ACTOR_Y - 31, 0, UP4}}},
      {"narrow, even frame", at::act_exitseq_emit312_narrow, 4, 0, {{312, ACTOR_X - 63, ACTOR_Y, 0, UP8}}},
      {"narrow, odd frame", at::act_exitseq_emit312_narrow, 5, 0, {}},
      {"narrow, full spread", at::act_exitseq_emit312_narrow, 6, 0xFFFF, {{312, ACTOR_X + 64, ACTOR_Y - 15, 0, UP8}}},
      {"pair, even frame", at::act_exitseq_emit347_pair, 6, 0xFFFF,
       {{347, ACTOR_X - 32 + 2, ACTOR_Y - 8 - 31, 0, UP4}, {347, ACTOR_X + 32 + 2, ACTOR_Y - 8 - 31, 0, UP4}}},
      {"pair, odd frame", at::act_exitseq_emit347_pair, 7, 0xFFFF, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every slot is rebuilt empty, so the only occupied slot is the actor's and each spawned piece
    // shows up in pieces().
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder{s};
    // The actor's velocity is set non-zero so that any piece copying it would show up.
    SlotBuilder(ACTOR).type(200).pos(ACTOR_X, ACTOR_Y).vel(0x12345, 0x6789);
    ram_w16(ram::frame_counter, c.frame);
    services().random = {c.random};
    services().random_calls = 0;
    run(c.entry);
    EXPECT_EQ(pieces(), c.made);
  }
}

TEST_F(ExitSequenceTest, AFullTableMakesNothingAndTheCallerGoesOn) {
  for (uint32_t entry : {at::act_exitseq_emit312_wide, at::act_exitseq_emit347_fast, at::act_exitseq_emit347_pair,
                         at::act_exitseq_emit312_narrow}) {
    SCOPED_TRACE(entry);
    // Every slot is taken with type 9 and state 1, so the spawner finds no free slot.
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder(s).type(9).state(1);
    SlotBuilder(ACTOR).type(200).pos(ACTOR_X, ACTOR_Y);
    ram_w16(ram::frame_counter, 0);
    run(entry);
    for (int s = 0; s < slot::COUNT; ++s) {
      if (s != ACTOR) {
        EXPECT_EQ(slot_get(s, obj::type), 9u) << s;
      }
    }
    // A1 is back on the actor's slot, so the caller goes on with its own slot.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(ACTOR));
  }
}

TEST_F(ExitSequenceTest, PinPlayerCopiesThePixelWordsOnly) {
  SlotBuilder(slot::PLAYER).type(1).x_fx(0x00101234).y_fx(0x00205678);
  SlotBuilder(ACTOR).x_fx(0x0258ABCD).y_fx(0x0190EF01);
  run(at::act_exitseq_pin_player);
  // The player's pixel words come from the actor, 0x0258 and 0x0190, and the player's fraction
  // words 0x1234 and 0x5678 stay.
  EXPECT_EQ(ram32(ram::player_x), 0x02581234u);
  EXPECT_EQ(ram32(ram::player_y), 0x01905678u);
}

TEST_F(ExitSequenceTest, SteeringBoxTestsOnlyTheSideTheCraftMovesToward) {
  // The box runs from x 32 to 288 px and from y 80 to 224 px, in 16.16.
  constexpr int32_t L = 0x00200000, R = 0x01200000, T = 0x00500000, B = 0x00E00000;
  struct Case {
    const char* name;
    int32_t x, y, x_vel, y_vel;
    int32_t x_after, y_after;
  } cases[] = {
      {"inside", 0x00A00000, 0x00A00000, -1, -1, 0x00A00000, 0x00A00000},
      {"at the left bound moving left", L, 0x00A00000, -1, 0, L, 0x00A00000},
      {"just left of it", L - 1, 0x00A00000, -0x10000, 0, L, 0x00A00000},
      {"left of it but moving right", L - 0x50000, 0x00A00000, 0x10000, 0, L - 0x50000, 0x00A00000},
      {"zero velocity tests the right bound", R + 1, 0x00A00000, 0, 0, R, 0x00A00000},
      {"at the right bound", R, 0x00A00000, 5, 0, R, 0x00A00000},
      {"above the top moving up", 0x00A00000, T - 0x8000, 0, -1, 0x00A00000, T},
      {"below the bottom, still", 0x00A00000, B + 0x8000, 0, 0, 0x00A00000, B},
      {"corner", R + 0x40000, T - 0x40000, 1, -1, R, T},
  };
  // Each axis is checked against only the bound it moves toward; a zero velocity counts as moving
  // toward the right or bottom bound. A clamp writes the whole 16.16 value, so L - 1 becomes L
  // exactly with a zero fraction. Both axes can clamp in one call, as the corner row shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(ACTOR).x_fx(static_cast<uint32_t>(c.x)).y_fx(static_cast<uint32_t>(c.y)).vel(c.x_vel, c.y_vel);
    run(at::act_exitseq_clamp_box);
    EXPECT_EQ(slot_get_signed(ACTOR, obj::x), c.x_after);
    EXPECT_EQ(slot_get_signed(ACTOR, obj::y), c.y_after);
    EXPECT_EQ(slot_get_signed(ACTOR, obj::x_vel), c.x_vel) << "velocities are left alone";
    EXPECT_EQ(slot_get_signed(ACTOR, obj::y_vel), c.y_vel);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
