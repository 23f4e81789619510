// The pit arena: the hazard line over the pits at their edges, the splash
// emitter where the body stands over a pit, the loading states with the art
// queue's boundary, the move from slot 2 into slot 3, the body with its nine
// parts, and the wait for the player on the body.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arena7;

// The scene starts in slot 2 and moves into slot 3, where it becomes the body. The hazard line
// lives in slot 49 and the splash in slot 47.
constexpr int SCENE = 2, BODY = 3, HAZARD = 49, SPLASH = 47;

class PitArenaTest : public Arena7Test {
 protected:
  // Each art step call removes one piece from the art queue. The debris stub overwrites D0-D7, A2
  // and A3, so the splash test can show the hazard code restores its registers around the call.
  void stub_extra() override {
    stub(at::decomp_art_begin);
    stub(at::decomp_art_step, [] { ram_w16(ram::art_queue, ram16(ram::art_queue) - 1); });
    stub(at::decomp_lzss_skip_size);
    stub(at::actor_set_part5_frame_a);
    stub(at::obj_spawn_debris312, [] {
      for (int r = 0; r < 8; ++r) g_machine.cpu.d[r] = CLOBBER;  // the caller saves everything
      g_machine.cpu.a[2] = g_machine.cpu.a[3] = CLOBBER;
    });
  }
  // The camera is placed at (200, 100). The hazard line follows its x, and the splash y is
  // measured from its y.
  void SetUp() override {
    Arena7Test::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS);
    ram_w16(ram::camera_x, 200);
    ram_w16(ram::camera_y, 100);
  }
  // Returns the most recent recorded call to the given address, or nullptr when there is none.
  const StubCall* last_call(uint32_t address) const {
    const StubCall* found = nullptr;
    for (const StubCall& c : calls())
      if (c.address == address) found = &c;
    return found;
  }
};

TEST_F(PitArenaTest, HazardHurtsOnlyOverAPit) {
  // The player x decides whether the hazard hurts: the events word 0x10 with that pit's box
  // height, or 0 with no box. In the cases, 300 to 339 gives 24, and 340 to 379, where two pits
  // overlap, gives 16. Then 563 gives 32 and 700 gives 40, while 299, 380, 564 and 764 are over no
  // pit.
  struct Case {
    int16_t player_x;
    uint16_t events_word, box_h;
  } cases[] = {
      {299, 0, 0},        {300, 0x10, 24}, {339, 0x10, 24}, {340, 0x10, 16},  // the lowest pit wins
      {363, 0x10, 16},    {379, 0x10, 16}, {380, 0, 0},     {563, 0x10, 32},
      {564, 0, 0},        {764, 0, 0},     {700, 0x10, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    SlotBuilder(HAZARD).type(99).flags(0x40).box(5, 5);  // rebuilt from a cleared slot
    SlotBuilder(PLAYER).type(1).pos(c.player_x, 300);
    // The body at x 216 is over no pit, so these calls must never build a splash.
    SlotBuilder(BODY).type(220).state(5).pos(216, 376);
    call_on(at::pit_arena_hazard, BODY);
    EXPECT_EQ(slot_get(HAZARD, obj::type), 213u);
    EXPECT_EQ(slot_get(HAZARD, obj::frame), 105u);
    EXPECT_EQ(slot_get(HAZARD, obj::priority), 0xFFu);
    EXPECT_EQ(slot_x(HAZARD), 200);
    EXPECT_EQ(slot_y(HAZARD), 324);
    EXPECT_EQ(slot_get(HAZARD, obj::box_w), 0x1FFu);
    EXPECT_EQ(slot_get(HAZARD, obj::contact_damage), 32u);
    EXPECT_EQ(slot_get(HAZARD, obj::hidden), 1u);
    EXPECT_EQ(ram16(slot::address(HAZARD) + obj::events.offset), c.events_word);
    EXPECT_EQ(slot_get(HAZARD, obj::box_h), c.box_h);
    EXPECT_EQ(slot_get(SPLASH, obj::type), 0u);  // the body is over no pit
  }
}

// With the body at x 520, over a pit, the splash slot is rebuilt with type 213, frame 105, flags
// and timer 0, and hidden set. It sits at the body's x and at 100 + 232 - 32 = 300, and debris is
// then requested from it with the register values below.
TEST_F(PitArenaTest, SplashWhereTheBodyIsOverAPit) {
  SlotBuilder(PLAYER).type(1).pos(0, 300);
  SlotBuilder(SPLASH).type(5).flags(0xFF).timer(7);
  SlotBuilder(BODY).type(220).state(5).pos(520, 376);
  call_on(at::pit_arena_hazard, BODY);
  EXPECT_EQ(slot_get(SPLASH, obj::type), 213u);
  EXPECT_EQ(slot_get(SPLASH, obj::frame), 105u);
  EXPECT_EQ(slot_get(SPLASH, obj::flags), 0u);
  EXPECT_EQ(slot_get(SPLASH, obj::timer), 0u);
  EXPECT_EQ(slot_get(SPLASH, obj::hidden), 1u);
  EXPECT_EQ(slot_x(SPLASH), 520);
  EXPECT_EQ(slot_y(SPLASH), 100 + 232 - 32);
  const StubCall* debris = last_call(at::obj_spawn_debris312);
  ASSERT_NE(debris, nullptr);
  EXPECT_EQ(debris->cpu.a[1] & 0xFFFFFF, slot::address(SPLASH));
  EXPECT_EQ(debris->cpu.d[0] & 0xFFFF, 7u);
  EXPECT_EQ(debris->cpu.d[2] & 0xFFFF, 1u);
  EXPECT_EQ(debris->cpu.d[3] & 0xFFFF, 0u);
  EXPECT_EQ(debris->cpu.d[4], 0xFFFF0000u);
  EXPECT_EQ(debris->cpu.d[5], 0xFFFFD000u);
  EXPECT_EQ(debris->cpu.d[6] & 0xFFFF, 1u);
  EXPECT_EQ(debris->cpu.d[7] & 0xFFFF, 1u);
  // Everything restored: A1 is the body again.
  EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(BODY));
}

// State 0 stops the camera (step 0, mode 0), sets scroll mode 19, clears animation A, begins
// unpacking PIT_ARENA_ART_SET, builds the hazard and moves to state 1.
TEST_F(PitArenaTest, DispatcherHoldsTheCameraAndRunsItsState) {
  SlotBuilder(PLAYER).type(1).pos(0, 300);
  SlotBuilder(SCENE).type(220).state(0);
  ram_w32(ram::camera_x_step, 0x12345);
  ram_w16(ram::camera_mode, 3);
  ram_w32(ram::anim_a_script, 0x1234);
  call_on(at::pit_arena_dispatch, SCENE);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram16(ram::scroll_mode), 19u);
  EXPECT_EQ(ram32(ram::anim_a_script), 0u);
  EXPECT_EQ(slot_get(SCENE, obj::state), 1u);
  const StubCall* begin = last_call(at::decomp_art_begin);
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(begin->cpu.a[0] & 0xFFFFFF, rom::PIT_ARENA_ART_SET);
  EXPECT_EQ(slot_get(HAZARD, obj::type), 213u);
  // Later states run from the image.
  SlotBuilder(SCENE).type(220).state(7);
  call_on(at::pit_arena_dispatch, SCENE);
  EXPECT_EQ(calls_to(IMAGE_PIT_STATE), 1);
}

// The queue starts at pieces - 1, and the state changes on call number pieces, the one that finds
// the queue at 0. For 3 pieces the queue goes 2, 1, 0, and only the third call ends the step.
TEST_F(PitArenaTest, ArtStepEndsOnTheFrameThatQueuesTheLastPiece) {
  for (uint16_t pieces : {1, 3}) {
    SCOPED_TRACE(pieces);
    SlotBuilder(SCENE).type(220).state(1);
    ram_w16(ram::art_queue, pieces - 1u);
    for (int frame = 1; frame <= pieces; ++frame) {
      call_on(at::pit_arena_art_step, SCENE);
      EXPECT_EQ(slot_get(SCENE, obj::state), frame == pieces ? 2u : 1u);
    }
  }
}

// The scene slot is emptied, timer included, and slot 3 becomes the body in state 3 with frame 57,
// hidden. The body's own timer of 77 is kept, and the long at +88 points back at the body. The
// player is bounded to x 200..520 with priority 0, animation A starts 0x35D6 with its timer reset,
// and the LZSS skip gets A5 = PIT_ARENA_LZSS and A6 = the work buffer.
TEST_F(PitArenaTest, UnpackMovesTheSceneIntoSlotThree) {
  SlotBuilder(PLAYER).type(1).pos(0, 300).field(obj::priority, 0x80);
  SlotBuilder(SCENE).type(220).state(2).timer(5);
  SlotBuilder(BODY).field(obj::timer, 77);  // not cleared
  ram_w16(ram::anim_a_timer, 9);
  call_on(at::pit_arena_unpack, SCENE);
  EXPECT_EQ(slot_get(SCENE, obj::type), 0u);
  EXPECT_EQ(slot_get(SCENE, obj::timer), 0u);
  EXPECT_EQ(slot_get(BODY, obj::type), 220u);
  EXPECT_EQ(slot_get(BODY, obj::state), 3u);
  EXPECT_EQ(slot_get(BODY, obj::frame), 57u);
  EXPECT_EQ(slot_get(BODY, obj::hidden), 1u);
  EXPECT_EQ(slot_get(BODY, obj::timer), 77u);
  EXPECT_EQ(ram32(slot::address(BODY) + 88) & 0xFFFFFF, slot::address(BODY));
  EXPECT_EQ(slot_get(PLAYER, obj::x_min), 200u);
  EXPECT_EQ(slot_get(PLAYER, obj::x_max), 520u);
  EXPECT_EQ(slot_get(PLAYER, obj::priority), 0u);
  EXPECT_EQ(ram32(ram::anim_a_script), 0x35D6u);
  EXPECT_EQ(ram16(ram::anim_a_timer), 0u);
  const StubCall* lzss = last_call(at::decomp_lzss_skip_size);
  ASSERT_NE(lzss, nullptr);
  EXPECT_EQ(lzss->cpu.a[5] & 0xFFFFFF, rom::PIT_ARENA_LZSS);
  EXPECT_EQ(lzss->cpu.a[6] & 0xFFFFFF, ram::work_buffer);
}

TEST_F(PitArenaTest, BodyAndItsNineParts) {
  // The nine part slots start with type 500, timer 3 and x 999. That way the checks show that
  // every part is rebuilt, its timer zeroed, and its x left at 0 except parts 2 and 7, which take
  // the body's 216.
  for (int k = 1; k <= 9; ++k) SlotBuilder(BODY + k).type(500).timer(3).x(999);
  SlotBuilder(PLAYER).type(1).pos(0, 300);
  SlotBuilder(BODY).type(220).state(3).timer(1);
  call_on(at::pit_arena_dispatch, BODY);
  EXPECT_EQ(slot_get(BODY, obj::state), 4u);
  EXPECT_EQ(slot_x(BODY), 216);
  EXPECT_EQ(slot_y(BODY), 376);
  EXPECT_EQ(slot_get(BODY, obj::flags), 0x20u);
  EXPECT_EQ(slot_get(BODY, obj::box_w), 32u);
  EXPECT_EQ(slot_get(BODY, obj::box_h), 16u);
  EXPECT_EQ(slot_get(BODY, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(BODY, obj::facing), 1u);
  EXPECT_EQ(ram16(slot::address(BODY) + 80), 176u);
  EXPECT_EQ(ram16(slot::address(BODY) + 82), 72u);
  EXPECT_EQ(ram16(slot::address(BODY) + 96), 0x0C80u);
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    const int p = BODY + k;
    EXPECT_EQ(slot_get(p, obj::type), 34u + k);
    EXPECT_EQ(slot_get(p, obj::flags), 1u);
    EXPECT_EQ(slot_get(p, obj::box_w), 8u);
    EXPECT_EQ(slot_get(p, obj::box_h), 16u);
    // Parts 6 to 9 get palette override 0xFF, while parts 1 to 5 keep 0.
    EXPECT_EQ(slot_get(p, obj::palette_override), k >= 6 ? 0xFFu : 0u);
    EXPECT_EQ(slot_get(p, obj::timer), 0u);
    EXPECT_EQ(slot_x(p), k == 2 || k == 7 ? 216 : 0);
  }
  EXPECT_EQ(calls_to(at::actor_set_part5_frame_a), 1);
}

// State 4 clears the byte at +92, faces the body right (1), calls the part-5 frame setter once and
// moves to 5.
TEST_F(PitArenaTest, ResetThenWaitForThePlayerOnTheBody) {
  SlotBuilder(PLAYER).type(1).pos(0, 300);
  SlotBuilder(BODY).type(220).state(4).field(obj::facing, 0);
  ram_w8(slot::address(BODY) + 92, 0x55);
  call_on(at::pit_arena_dispatch, BODY);
  EXPECT_EQ(ram8(slot::address(BODY) + 92), 0u);
  EXPECT_EQ(slot_get(BODY, obj::facing), 1u);
  EXPECT_EQ(slot_get(BODY, obj::state), 5u);
  EXPECT_EQ(calls_to(at::actor_set_part5_frame_a), 1);
  // Only the events byte 0x20 ends the wait: the state moves to 6 and camera mode 2 drops to 0.
  // With 0x00 and 0x10 the body keeps waiting and the camera mode stays 2.
  for (uint8_t events : {0x00, 0x10, 0x20}) {
    SCOPED_TRACE(int(events));
    SlotBuilder(BODY, SlotBuilder::keep).state(5).field(obj::events, events);
    ram_w16(ram::camera_mode, 2);
    call_on(at::pit_arena_wait_touch, BODY);
    EXPECT_EQ(slot_get(BODY, obj::state), events == 0x20 ? 6u : 5u);
    EXPECT_EQ(ram16(ram::camera_mode), events == 0x20 ? 0u : 2u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
