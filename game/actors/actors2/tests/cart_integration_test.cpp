// The cart family through the real object manager: a ride cart that the
// player boards rolls along a floor, carries the player, meets the stop
// marker in the slot after its own, flashes through its ride end, rolls off
// the end of the floor and is freed once it has dropped below the camera's
// lower limit.
#include "actors2_cart_fixture.h"
#include "game/actors/actors1/tests/carts_fixture.h"
#include "game/objects/tests/objects_fixture.h"

void obj_find_free_slot_down();

namespace {
namespace VXM_TEST_FILE {

constexpr int CART = 20;
constexpr int MARKER = 21;
constexpr uint16_t CART_TYPE = 2;
constexpr uint16_t MARKER_TYPE = 200;

class CartIntegrationTest : public CartWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    CartWorld<ObjectsTest>::SetUp();
    routines({{at::actor_cart_stop_marker, actor_cart_stop_marker}});
    rom_w32(rom::object_type_table + 4 * CART_TYPE, at::actor_ride_cart);
    rom_w32(rom::object_type_table + 4 * MARKER_TYPE, at::actor_cart_stop_marker);
    image().state_table(rom::CART_STATE_TABLE,
                        {at::cart_setup, at::cart_parked, at::cart_ridden, at::cart_rider_off, at::cart_released,
                         at::cart_ride_end_ridden, at::cart_ride_end_empty, at::cart_held_ridden,
                         at::cart_held_empty});
    // Animation scripts: parked holds its frame; the others loop on one frame.
    image().words(rom::CART_ANIM_PARKED, {0, 0});
    image().words(rom::CART_ANIM_EMPTY, {4, 1, 0xFFFF, 0x0001, 0x69EE});
    image().words(rom::CART_ANIM_RIDDEN, {4, 2, 0xFFFF, 0x0001, 0x69FC});
    use(SVC_SOUND);
    // A floor with its surface at y 96 that ends at x 960.
    for (int c = 0; c < 30; ++c) block(c, 3, carts::SOLID);
    ram_w16(ram::camera_limits + 6, 0);  // lower limit: freed below y 256
  }
};

struct Seen {
  int frame;
  uint16_t state;
  int x, y;
  uint32_t x_fx, x_vel, y_vel, player_x, speed_limit;
  uint8_t palette;
  bool marker;
};

TEST_F(CartIntegrationTest, BoardedCartRollsToTheMarkerThroughItsRideEndAndIsFreedBelowTheCamera) {
  make_slot(CART, CART_TYPE, 100, 96);
  make_slot(MARKER, MARKER_TYPE, 400, 96);
  std::vector<Seen> seen;
  std::vector<std::pair<int, uint16_t>> sounds;
  for (int f = 0; f < 400; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // The player's landing test marks the cart each frame while it stands on it.
    if (ram16(slot::address(CART)) != 0) standing(CART, true);
    size_t before = services().sounds.size();
    call(at::obj_run_all);
    for (size_t i = before; i < services().sounds.size(); ++i) sounds.push_back({f, services().sounds[i]});
    if (ram16(slot::address(CART)) == 0) break;
    seen.push_back({f, static_cast<uint16_t>(slot_get(CART, obj::state)), slot_x(CART), slot_y(CART),
                    slot_get(CART, obj::x),
                    slot_get(CART, obj::x_vel), slot_get(CART, obj::y_vel), ram32(ram::player_x),
                    slot_get(CART, cart::speed_limit), static_cast<uint8_t>(slot_get(CART, obj::palette_override)),
                    slot_get(MARKER, obj::type) != 0});
  }

  ASSERT_GT(seen.size(), 80u);
  // The set-up clears the standing bit, so the cart parks in the first frame
  // and the player boards in the second.
  EXPECT_EQ(seen[0].state, 1u);
  EXPECT_EQ(seen[0].x_vel, 0u);
  // Then it accelerates by 0.5 up to 12.0 on the floor, with the player's x
  // pinned to where the cart stood before the frame's move.
  for (int f = 1; f <= 37; ++f) {
    const Seen& s = seen[static_cast<size_t>(f)];
    SCOPED_TRACE(f);
    EXPECT_EQ(s.state, 2u);
    EXPECT_EQ(s.y, 96);
    EXPECT_EQ(s.y_vel, 0u);
    EXPECT_EQ(s.x_vel, std::min<uint32_t>(0x8000u * static_cast<uint32_t>(f), 0xC0000u));
    EXPECT_EQ(s.player_x, s.x_fx - s.x_vel);
    EXPECT_TRUE(s.marker);
  }
  // The manager moves the cart before its handler: 138 pixels while
  // accelerating (frames 1-23), then 12 a frame; x 406 reaches the marker at
  // 400 in frame 38.
  EXPECT_EQ(seen[37].x, 100 + 138 + 12 * 13);
  EXPECT_EQ(seen[38].x, 406);
  EXPECT_FALSE(seen[38].marker) << "the marker freed its slot";
  // The manager has already cleared the cart's standing bit when it lists the
  // solid cart, so the marker chooses the empty ride end; the cart turns to the
  // ridden one on the next frame while the player stays on.
  EXPECT_EQ(seen[38].state, 6u);
  EXPECT_EQ(seen[39].state, 5u);
  EXPECT_EQ(seen[39].palette, 0x80u | (39 & 3));
  EXPECT_EQ(seen[39].player_x, seen[38].player_x) << "the ride end does not pin the player";
  // The ride end, from the frame after the marker's, lowers the speed limit
  // by 0.25 a frame to 3.0 in 36 frames.
  EXPECT_EQ(seen[38].speed_limit, 0xC0000u);
  EXPECT_EQ(seen[39].speed_limit, 0xC0000u - 0x4000u);
  EXPECT_EQ(seen[39 + 34].speed_limit, 0x34000u);
  EXPECT_EQ(seen[39 + 35].speed_limit, 0x30000u);
  EXPECT_EQ(seen[39 + 36].speed_limit, 0x30000u);
  EXPECT_EQ(seen[39 + 40].x_vel, 0x30000u);
  // Off the end of the floor it falls, and it is freed in the frame after the
  // one that leaves it less than one pixel above the line 256 below the limit.
  const Seen& last = seen.back();
  EXPECT_GE(last.x, 960);
  EXPECT_LE(last.y, 256);
  EXPECT_GT(last.y + static_cast<int32_t>(last.y_vel >> 16), 256);
  EXPECT_GT(last.y_vel, 0u);
  // Sounds: the first frame's downward motion from y 0, the stop on the next,
  // then the ride end's $028E on every frame that is a multiple of 16 while it
  // is ridden, the fall's start and nothing else.
  std::vector<std::pair<int, uint16_t>> want = {{0, 0x001F}, {1, 0x046A}};
  for (int f = 48; f <= last.frame + 1; f += 16) want.push_back({f, 0x028E});
  std::vector<std::pair<int, uint16_t>> ride_sounds;
  int fall_starts = 0;
  for (auto& s : sounds) {
    if (s.second == 0x001F && s.first > 1) {
      ++fall_starts;
    } else {
      ride_sounds.push_back(s);
    }
  }
  EXPECT_EQ(ride_sounds, want);
  EXPECT_EQ(fall_starts, 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
