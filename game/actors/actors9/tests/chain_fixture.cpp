/*
 * Prepares the chain tests: SetUp loads the chain tables and routines, stands in for services and
 * spawn calls, then installs; built_chain runs one leader frame on a fresh type-28 leader and
 * clears what that frame recorded.
 */
#include "chain_fixture.h"

namespace chain_test {

void ChainTest::SetUp() {
  GameTest::SetUp();
  chain_tables(image());
  for (const DispatchEntry& e : chain_entries()) routines({e});
  routines({{at::obj_delete, obj_delete},
            {at::obj_clear_a2, obj_clear_a2},
            {at::obj_near_surface_test, obj_near_surface_test},
            {at::obj_surface_test_false, obj_surface_test_false}});
  stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_MATHS | SVC_POINTS | SVC_FREE_SLOTS);
  stub(at::obj_spawn_bubble);
  // A splash may request a sound, which leaves the sound id in D7.
  stub(at::obj_spawn_splash, [] { g_machine.cpu.d[7] = 0x000F; });
  stub(at::actor_emit_type45);
  // Each record hook adds hook_shift to the whole-pixel x word of the object A2 points at,
  // ignoring the top address byte.
  record_hooks([this](uint32_t) {
    const uint32_t x = (g_machine.cpu.a[2] & 0xFFFFFF) + obj::x.offset;
    ram_w16(x, static_cast<uint16_t>(ram16(x) + hook_shift));
    return 0;
  });
  install();
  ram_w32(ram::surface_level, 0);
}

void ChainTest::built_chain() {
  SlotBuilder(LEADER).type(28);
  leader_frame();
  clear_calls();
  services().sounds.clear();
}

}  // namespace chain_test
