// One step of a scene part as a row of a table: the part's fields and the
// cues before the call, and what the call must leave (only the fields a row
// names are checked).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene_fixture.h"

struct PartIn {
  uint16_t state = 0;
  uint16_t substate = 0;
  uint16_t cue = 0;
  int16_t x = 0, y = 0;
  uint16_t timer = 0;
  int32_t thrust = 0;
  uint32_t limit = 0;
  int32_t x_vel = 0, y_vel = 0;
  int16_t b_x = 0;  // figure B's x word (slot 4), for the parts that read it
};

struct PartOut {
  std::optional<uint16_t> state{}, substate{}, timer{};
  std::optional<int16_t> x{}, y{};
  std::optional<int32_t> thrust{};
  std::optional<uint32_t> limit{};
  std::optional<int32_t> x_vel{}, y_vel{};
  std::optional<uint8_t> facing{}, hidden{};
  std::optional<uint32_t> anim{};                 // the part's animation script
  std::optional<std::vector<int>> cued{};         // other parts whose cue reads 1 afterwards
  std::optional<std::vector<uint16_t>> sounds{};  // requests, in order
};

struct PartCase {
  std::string name;
  PartIn in;
  PartOut out;
};

class PartTableTest : public SceneTest {
 protected:
  // Runs the row through the part's step with the part in `slot` and checks
  // it. The cues of all `parts` start at 0; figure B's x word is the row's.
  void check(uint32_t part_step, int slot, const std::vector<int>& parts, const PartCase& c) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    for (int p : parts) ram_w16(scene::cue_of(p), 0);
    SlotBuilder(4, SlotBuilder::keep).x(c.in.b_x);
    SlotBuilder(slot)
        .type(1).state(c.in.state).substate(c.in.substate).pos(c.in.x, c.in.y).timer(c.in.timer)
        .field(obj::cue, c.in.cue).field(obj::thrust_x, static_cast<uint32_t>(c.in.thrust))
        .field(obj::thrust_limit_x, c.in.limit).vel(c.in.x_vel, c.in.y_vel);
    call_on(part_step, slot);
    const PartOut& o = c.out;
    if (o.state) {
      EXPECT_EQ(slot_get(slot, obj::state), *o.state);
    }
    if (o.substate) {
      EXPECT_EQ(slot_get(slot, obj::substate), *o.substate);
    }
    if (o.timer) {
      EXPECT_EQ(slot_get(slot, obj::timer), *o.timer);
    }
    if (o.x) {
      EXPECT_EQ(static_cast<int16_t>(slot_x(slot)), *o.x);
    }
    if (o.y) {
      EXPECT_EQ(static_cast<int16_t>(slot_y(slot)), *o.y);
    }
    if (o.thrust) {
      EXPECT_EQ(slot_get_signed(slot, obj::thrust_x), *o.thrust);
    }
    if (o.limit) {
      EXPECT_EQ(slot_get(slot, obj::thrust_limit_x), *o.limit);
    }
    if (o.x_vel) {
      EXPECT_EQ(slot_get_signed(slot, obj::x_vel), *o.x_vel);
    }
    if (o.y_vel) {
      EXPECT_EQ(slot_get_signed(slot, obj::y_vel), *o.y_vel);
    }
    if (o.facing) {
      EXPECT_EQ(slot_get(slot, obj::facing), *o.facing);
    }
    if (o.hidden) {
      EXPECT_EQ(slot_get(slot, obj::hidden), *o.hidden);
    }
    if (o.anim) {
      EXPECT_EQ(slot_get(slot, obj::anim_script), *o.anim);
    }
    if (o.cued) {
      std::vector<int> cued;
      for (int p : parts)
        if (p != slot && ram16(scene::cue_of(p)) == 1) cued.push_back(p);
      EXPECT_EQ(cued, *o.cued);
    }
    if (o.sounds) {
      EXPECT_EQ(services().sounds, *o.sounds);
    }
    EXPECT_EQ(slot_get(slot, obj::cue), o.state && *o.state != c.in.state ? 0u : c.in.cue)
        << "a state change clears the part's own cue";
  }
};
