// The chained actor under the real object manager on a synthetic stage:
// built from one type-28 object, it leaps out along the line y = 160,
// turns, arcs back and pauses, then starts its dives; a scripted player
// hits the leader ten frames into the first dive, and the chain breaks up
// piece by piece and flies off. The frames checked were worked out from
// the rules of the leader, its sequences, the body and the pieces: the
// turn on frame 442, the climb done on 479, back past x -80 on 566, the
// dives from 612, the hit on 622 and the destruction on 623; releases on
// 624-638, the leader a piece on 640; the tail (at x -100 when the chain
// stopped) goes at once, follower 1 on 756 and the leader's piece on 761.
#include <map>

#include "chain_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace chain_test {
namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
constexpr int HIT_FRAME = 622, DESTROYED = 623;

class ChainIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    chain_tables(image());
    for (const DispatchEntry& e : chain_entries()) routines({e});
    routines({{at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_near_surface_test, obj_near_surface_test},
              {at::obj_surface_test_false, obj_surface_test_false},
              {at::obj_spawn_bubble, obj_spawn_bubble},
              {at::obj_spawn_splash, obj_spawn_splash}});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_MATHS | SVC_POINTS);
    stub(at::actor_emit_type45);
    rom_w32(rom::object_type_table + 4 * 28, at::actor_chain_leader);
    rom_w32(rom::object_type_table + 4 * 29, at::actor_chain_segment);
    install();
    ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
    ram_w32(ram::camera_x, 0);
    ram_w32(ram::surface_level, fx(2000));  // no water on this stage
  }
};

TEST_F(ChainIntegrationTest, LeapsDivesAndBreaksUp) {
  SlotBuilder(LEADER).type(28);
  std::map<int, S> sounds;
  std::map<int, uint32_t> states;  // state << 16 | substate of the leader's slot
  std::map<int, uint16_t> flash;
  std::map<int, uint16_t> awards_on;
  std::map<int, int> freed_on;     // chain slot number -> frame its slot was freed
  uint32_t f1_x_at_destruction = 0;
  for (int f = 1; f <= 800; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // The scripted player stands at (150, 120) and strikes the leader once.
    ram_w32(ram::player_x, fx(150));
    ram_w32(ram::player_y, fx(120));
    if (f == HIT_FRAME) ram_w16(chain_slot(0) + obj::damage, static_cast<uint16_t>(-200));
    services().sounds.clear();
    services().awards.clear();
    ram_w16(ram::flash_timer, 0x5555);
    call(at::obj_run_all);
    if (!services().sounds.empty()) sounds[f] = services().sounds;
    if (!services().awards.empty()) awards_on[f] = services().awards[0];
    states[f] = static_cast<uint32_t>(slot_get(LEADER, obj::state)) << 16 | slot_get(LEADER, obj::substate);
    if (ram16(ram::flash_timer) != 0x5555) flash[f] = ram16(ram::flash_timer);
    for (int n = 0; n < 16; ++n)
      if (!freed_on.count(n) && f > 1 && slot_get(LEADER + n, obj::type) == 0) freed_on[n] = f;
    if (f == DESTROYED) f1_x_at_destruction = slot_get(LEADER + 1, obj::x);
    if (f == DESTROYED + 14) {
      EXPECT_EQ(slot_get(LEADER + 1, obj::x), f1_x_at_destruction);  // unreleased pieces stand still
    }
    if (f == 1) {
      EXPECT_EQ(slot_get(LEADER + 15, obj::type), 29u);
      EXPECT_EQ(slot_x(LEADER + 1), -80 - 240);
    }
  }
  // The leap: $040F each time the leader comes through y 160 on the way
  // out, $020E near the line in the climb and the flight back; the hit's
  // sound, then the destruction's.
  S out_sound = {0x040F}, near = {0x020E};
  const std::map<int, S> expected_sounds = {
      {3, out_sound},   {22, out_sound},  {63, out_sound},  {82, out_sound},  {123, out_sound},
      {142, out_sound}, {183, out_sound}, {202, out_sound}, {243, out_sound}, {262, out_sound},
      {303, out_sound}, {322, out_sound}, {363, out_sound}, {382, out_sound}, {423, out_sound},
      {443, near},      {471, near},      {549, near},      {622, {0x0217}},  {623, {0x0473}}};
  EXPECT_EQ(sounds, expected_sounds);
  const std::map<int, uint32_t> checked_states = {
      {1, 0x10000},  {2, 0x20000},  {3, 0x20001},  {441, 0x20001}, {442, 0x20002}, {478, 0x20002},
      {479, 0x20003}, {565, 0x20003}, {566, 0x20004}, {610, 0x20004}, {611, 0x30000}, {612, 0x30002},
      {622, 0x30002}, {623, 0x90001}, {638, 0x90001}, {639, 0x90002}, {640, 0x10000}, {641, 0x20000}};
  for (const auto& [f, s] : checked_states) EXPECT_EQ(states[f], s) << "frame " << f;
  EXPECT_EQ(awards_on, (std::map<int, uint16_t>{{DESTROYED, 28}}));
  // One release per frame from the tail forward, each with its flash.
  std::map<int, uint16_t> expected_flash;
  for (int k = 15; k >= 1; --k)
    expected_flash[DESTROYED + 16 - k] = static_cast<uint16_t>(static_cast<int8_t>(flash_bytes()[k]));
  EXPECT_EQ(flash, expected_flash);
  EXPECT_EQ(freed_on[15], 624);
  EXPECT_EQ(freed_on[1], 756);
  EXPECT_EQ(freed_on[0], 761);
  EXPECT_EQ(freed_on.size(), 16u);
  for (const auto& [n, f] : freed_on) EXPECT_GE(f, DESTROYED + 16 - n) << n;  // never before its release
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace chain_test
