// The aimer pair: the set-up of its two sprite slots, their placement on the
// anchor and the script each takes by its direction to the player.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

// Each test starts with the routine installed and an anchor of type 285 at (160, 200) px whose
// fractional words 0x8000 and 0x0100 must reappear unchanged in every placed sprite.
class AimerPairTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    install();
    SlotBuilder(ANCHOR).type(285).x_fx(fx(160) + 0x8000).y_fx(fx(200) + 0x0100);
  }
};

// The slot the routine runs from in the first two tests.
constexpr int CONTROLLER = 12;

// Both sprite slots start full of unrelated values, so the test shows which fields the set-up
// rewrites (flags and box cleared) and which it leaves (timer and phase at bytes 80 and up).
TEST_F(AimerPairTest, SetUpClearsBothSpriteSlotsAndPlacesThemWithoutAiming) {
  for (int s : {AIMER_LEFT, AIMER_RIGHT})
    SlotBuilder(s).type(77).state(3).flags(0x53).box(9, 9).field(obj::timer, 0x1234).field(side_part::phase, 0x55);
  SlotBuilder(CONTROLLER).type(AIMER_LEFT_TYPE);
  run(at::actor_aimer_pair, CONTROLLER, 1, false);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u);
  struct Expect {
    int slot;
    uint16_t type;
    uint8_t facing;
    int32_t dx;
  } expect[] = {{AIMER_LEFT, AIMER_LEFT_TYPE, 0, -32}, {AIMER_RIGHT, AIMER_RIGHT_TYPE, 1, 32}};
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.slot);
    EXPECT_EQ(slot_get(e.slot, obj::type), e.type);
    EXPECT_EQ(slot_get(e.slot, obj::state), 0u);
    EXPECT_EQ(slot_get(e.slot, obj::facing), e.facing);
    EXPECT_EQ(slot_get(e.slot, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(e.slot, obj::anim_script), rom::AIMER_ANIM);
    EXPECT_EQ(slot_get(e.slot, obj::flags), 0u);
    EXPECT_EQ(slot_get(e.slot, obj::box_w), 0u);
    EXPECT_EQ(slot_get(e.slot, obj::x), fx(160 + e.dx) + 0x8000);
    EXPECT_EQ(slot_get(e.slot, obj::y), fx(200 - 79) + 0x0100);
    EXPECT_EQ(slot_get(e.slot, obj::timer), 0x1234u) << "bytes 80-127 kept";
    EXPECT_EQ(slot_get(e.slot, side_part::phase), 0x55u);
  }
  EXPECT_EQ(calls_to(at::math_direction), 0);
}

// The script offset is the direction rounded down to a multiple of four, giving 16 four-byte
// scripts per side; for example, direction 31 gives 28, so the right sprite takes
// AIM_SCRIPTS_RIGHT + 4 * 7.
TEST_F(AimerPairTest, EachSpriteTakesTheScriptOfItsDirectionCutToStepsOfFour) {
  // The direction the stand-in answers for each sprite: left first, then right.
  struct Case {
    uint8_t left_dir, right_dir;
    uint32_t left_script, right_script;
  } cases[] = {
      {0, 3, AIM_SCRIPTS_LEFT, AIM_SCRIPTS_RIGHT},
      {4, 63, AIM_SCRIPTS_LEFT + 4, AIM_SCRIPTS_RIGHT + 4 * 15},
      {60, 31, AIM_SCRIPTS_LEFT + 4 * 15, AIM_SCRIPTS_RIGHT + 4 * 7},
  };
  SlotBuilder(CONTROLLER).type(AIMER_LEFT_TYPE).state(1);
  player_at(fx(40), fx(220));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "directions " << int{c.left_dir} << ", " << int{c.right_dir});
    std::vector<std::pair<int32_t, int32_t>> asked;
    int n = 0;
    // The direction service answers by call order, so the first answer goes to the left sprite and
    // the second to the right.
    services().direction = [&](int32_t dx, int32_t dy) {
      asked.emplace_back(dx, dy);
      return n++ == 0 ? c.left_dir : c.right_dir;
    };
    // A timer of 9 shows that taking a new script resets the animation timer to 0.
    for (int s : {AIMER_LEFT, AIMER_RIGHT}) SlotBuilder(s, SlotBuilder::keep).field(obj::anim_timer, 9);
    SlotBuilder(ANCHOR, SlotBuilder::keep).x_fx(fx(160) + 0x8000);
    run(at::actor_aimer_pair, CONTROLLER, 1, false);
    // Placed before aiming: each direction is taken from the sprite's new pixel position.
    ASSERT_EQ(asked.size(), 2u);
    // With the player at (40, 220), the left sprite at (128, 121) asks for (-88, 99), and the
    // right sprite at (192, 121) asks for (-152, 99).
    EXPECT_EQ(asked[0], (std::pair<int32_t, int32_t>{40 - 128, 220 - 121}));
    EXPECT_EQ(asked[1], (std::pair<int32_t, int32_t>{40 - 192, 220 - 121}));
    EXPECT_EQ(slot_get(AIMER_LEFT, obj::anim_script), c.left_script);
    EXPECT_EQ(slot_get(AIMER_RIGHT, obj::anim_script), c.right_script);
    EXPECT_EQ(slot_get(AIMER_LEFT, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(AIMER_RIGHT, obj::anim_timer), 0u);
    EXPECT_EQ(cpu().d[4], c.right_script) << "D4 = the last script written";
  }
}

// The set-up overwrites the controller's own slot as the left sprite, yet its state still ends at
// 1, and the next frame aims both sprites.
TEST_F(AimerPairTest, AControllerInTheLeftSpritesSlotBecomesThatSprite) {
  SlotBuilder(AIMER_LEFT).type(AIMER_LEFT_TYPE).field(obj::timer, 5);
  run(at::actor_aimer_pair, AIMER_LEFT, 1, false);
  EXPECT_EQ(slot_get(AIMER_LEFT, obj::type), AIMER_LEFT_TYPE);
  EXPECT_EQ(slot_get(AIMER_LEFT, obj::state), 1u);
  EXPECT_EQ(slot_get(AIMER_LEFT, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(AIMER_LEFT, obj::x), fx(160 - 32) + 0x8000);
  run(at::actor_aimer_pair, AIMER_LEFT, 1, false);
  EXPECT_EQ(calls_to(at::math_direction), 2) << "aiming from the second frame";
  EXPECT_EQ(slot_get(AIMER_LEFT, obj::state), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
