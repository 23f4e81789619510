// The walk-and-launch sequence through the real object manager: the set-up
// builds the scene, the controller runs every frame from its slot with the
// props moved by the manager and the player slot stepped by its velocities,
// and the stage ends through the next-stage table, either at the end of the
// scene or at once on Start; frames worked out from the states' rules.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "sequence_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int CONTROLLER = 3, PROP_A = 35;
constexpr uint16_t STAGE = 5, FOLLOWING_STAGE = 9;
constexpr int LAST = 600;

class WalkLaunchIntegrationTest : public SequenceWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    prepare(SVC_SOUND, true);
    rom_w32(rom::object_type_table + 4 * 267, at::seq267_dispatch);
    handler_stub(213);
    for (size_t i = 0; i < seq267_states().size(); ++i)
      rom_w16(rom::SEQ267_STATE_TABLE + 2 * static_cast<uint32_t>(i), seq267_states()[i] - rom::SEQ267_STATE_TABLE);
    rom_w8(rom::NEXT_STAGE_TABLE + STAGE, FOLLOWING_STAGE);
    mapping_frames(std::vector<std::vector<Piece>>(409, {{0, 0, 0x00, 1}}));
    install();
  }
};

struct Seen {
  uint16_t state;
  int16_t player_x, player_y, prop_x, prop_y;
};

TEST_F(WalkLaunchIntegrationTest, PlaysThroughAndEndsTheStageOnceWithOrWithoutStart) {
  struct Run {
    int start_frame;  // -1: no Start press
  } runs[] = {{-1}, {150}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.start_frame);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    services().sounds.clear();
    debris.clear();
    ram_w16(ram::stage_id, STAGE);
    SlotBuilder(0).pos(100, 150);
    call(at::seq267_setup);
    ASSERT_EQ(slot_get(CONTROLLER, obj::type), 267u);

    std::vector<Seen> seen;
    std::vector<std::pair<int, uint16_t>> sounds;
    size_t heard = 0;
    int ended = -1;
    for (int f = 0; f <= LAST; ++f) {
      ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
      ram_w8(ram::pad_pressed, f == run.start_frame ? 0x80 : 0);
      // The scripted player: its slot moves by its velocities while flags bit 0 is set.
      if (ram8(ram::player_flags + 1) & 1) {
        ram_w32(ram::player_x, ram32(ram::player_x) + ram32(ram::player_x_vel));
        ram_w32(ram::player_y, ram32(ram::player_y) + ram32(ram::player_y_vel));
      }
      call(at::obj_run_all);
      for (; heard < services().sounds.size(); ++heard) sounds.push_back({f, services().sounds[heard]});
      if (ended < 0 && ram16(ram::stage_end_status)) ended = f;
      seen.push_back({static_cast<uint16_t>(slot_get(CONTROLLER, obj::state)), static_cast<int16_t>(slot_x(0)),
                      static_cast<int16_t>(slot_y(0)), static_cast<int16_t>(slot_x(PROP_A)),
                      static_cast<int16_t>(slot_y(PROP_A))});
    }

    // Walk 2 px per frame from 100 to 208 (frame 54); 49 frames of pose;
    // the props come in at 1.5 px per frame until the jumping one passes 136
    // (frame 223); waits of 17, 33 and 65 frames; the jump and the fall to
    // 190 (frame 398); the player's leap, rise (22 frames), drop to 130, the
    // hidden wait, the launch (frame 539) and 49 frames of trail.
    struct Expect {
      int frame;
      uint16_t state;
      int16_t player_x, player_y, prop_x, prop_y;
    } expect[] = {
        {0, 2, 100, 150, -40, 156},  {53, 2, 206, 150, -40, 156}, {54, 3, 208, 150, -40, 156},
        {104, 5, 208, 150, -40, 156}, {105, 6, 208, 150, -39, 156}, {222, 6, 208, 150, 137, 156},
        {223, 7, 208, 150, 137, 156}, {241, 9, 208, 150, 137, 156}, {274, 10, 208, 150, 137, 156},
        {339, 11, 208, 150, 137, 156}, {356, 12, 208, 150, 135, 153}, {398, 13, 208, 150, 74, 191},
        {448, 15, 208, 150, 74, 191}, {470, 16, 164, 60, 74, 191},  {490, 17, 126, 136, 74, 191},
        {539, 18, 138, 132, 74, 191}, {587, 18, 378, -108, 74, 191}, {588, 19, 383, -113, 74, 191},
        {LAST, 19, 443, -173, 74, 191},
    };
    for (const Expect& e : expect) {
      SCOPED_TRACE(e.frame);
      const Seen& s = seen[static_cast<size_t>(e.frame)];
      EXPECT_EQ(s.state, e.state);
      EXPECT_EQ(s.player_x, e.player_x);
      EXPECT_EQ(s.player_y, e.player_y);
      EXPECT_EQ(s.prop_x, e.prop_x);
      EXPECT_EQ(s.prop_y, e.prop_y);
    }
    std::vector<std::pair<int, uint16_t>> want;
    for (int f = 112; f <= 208; f += 16) want.push_back({f, 0x0264});
    want.insert(want.end(), {{241, 0x025D}, {356, 0x0208}, {448, 0x0208}, {539, 0x0269}});
    const int end_frame = run.start_frame >= 0 ? run.start_frame : 588;
    want.push_back({end_frame, 0x06E0});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sounds, want);
    EXPECT_EQ(ended, end_frame);
    EXPECT_EQ(ram16(ram::stage_id), FOLLOWING_STAGE) << "advanced once";
    EXPECT_EQ(debris.size(), 49u);
    EXPECT_EQ(ram8(ram::player_hidden), 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
