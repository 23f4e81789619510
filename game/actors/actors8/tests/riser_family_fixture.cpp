/*
 * Builds the fixture for the riser-family tests. SetUp loads the image and registers the routines
 * under test and the object-library routines by address. It then stubs the services, the movers
 * and the terrain probes, and points the file-scope g_answers at this test's walker queues so the
 * capture-free stub lambdas can read them. Each stub call pops one queued answer, and an empty
 * queue reads as false (or D2 = 0). install() runs last, after every routine and stub is
 * registered.
 */
#include "riser_family_fixture.h"

namespace riser_family {

namespace {
namespace VXM_TEST_FILE {

// File-scope because the stub lambdas capture nothing; SetUp points it at the running test's
// walker, so it is only meaningful while that test runs.
WalkerAnswers* g_answers = nullptr;

// Pops the front answer. An empty queue reads as false, so a probe nobody queued answers "not
// blocked" and a puff spawn finds a slot; a queue of {true} answers true once, then false.
bool take(std::deque<bool>& q) {
  if (q.empty()) return false;
  const bool v = q.front();
  q.pop_front();
  return v;
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

void RiserFamilyTest::SetUp() {
  GameTest::SetUp();
  image();
  routines({{at::actor_type22_retire_watch, actor_type22_retire_watch},
            {at::actor_spawn_type25_child, actor_spawn_type25_child},
            {at::actor_carried_riser, actor_carried_riser},
            {at::actor_drop_walker, actor_drop_walker},
            {at::actor_edge_spawner, actor_edge_spawner},
            {at::actor_popup_walker, actor_popup_walker},
            {at::obj_delete, obj_delete},
            {at::obj_clear_a2, obj_clear_a2},
            {at::obj_clear_a2_keep, obj_clear_a2_keep},
            {at::obj_compare_x_with_player, obj_compare_x_with_player},
            {at::obj_return_carry_set, obj_return_carry_set},
            {at::obj_return_carry_clear, obj_return_carry_clear},
            {at::obj_limit_x_vel, obj_limit_x_vel},
            {at::obj_become_explosion, obj_become_explosion}});
  stand_in_services(SVC_ALL);
  stub(at::pal_copy_16);
  stub(at::obj_spawn_type24);
  stub(at::obj_spawn_type23_child);
  stub(at::obj_clear_long_88);
  g_answers = &walker;
  // A queued true sets carry (X and C), which by the header's contract means no free slot was
  // found.
  stub(at::obj_spawn_type21_from_actor, [] { set_carry(take(g_answers->puff_none)); });
  routines({{at::actor_init_box_8x40, actor_init_box_8x40}});
  stub(at::actor_walk_step, [] {
    uint32_t d2 = 0;
    if (!g_answers->walk_d2.empty()) {
      d2 = g_answers->walk_d2.front();
      g_answers->walk_d2.pop_front();
    }
    // D2 is the only result this mover gives; an empty queue leaves D2 = 0.
    g_machine.cpu.d[2] = d2;
  });
  stub(at::actor_probe_ahead, [] { probe_answer(take(g_answers->ahead_blocked)); });
  stub(at::actor_probe_here, [] { probe_answer(take(g_answers->here_blocked)); });
  stub(at::actor_probe_next_x, [] { probe_answer(take(g_answers->next_x_blocked)); });
  install();
}

}  // namespace riser_family
