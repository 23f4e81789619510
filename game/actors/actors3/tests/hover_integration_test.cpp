// The hovering body with its two limbs and its thrown leaders through the
// real object manager: set-up, entry, hover with throws, dive, rise, sweep
// and the next hover; then the destroyed sequence to the burst. Every frame
// is checked against a model of the body worked out from its rules, and the
// limb segments against the body's path.
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "hover_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace hover_world;

// Runs the hovering body with its limbs, thrown leaders and trailing segments through the real
// object manager for up to 2000 frames, forcing the destroyed state at FALL_FRAME. After every
// frame the slot is compared with Model, a C++ replay of the body's rules. Model::frame takes
// which leader slots were free after the previous frame, and a callback that copies the dive's aim
// out of the slot, because the aim comes from the thrower's maths. Per-frame samples of the body
// and of all twelve limb segments let the checks after the loop time the cycle's phases, throws
// and sweeps, and test the segments' lag behind the body.
constexpr int BODY = 2;
constexpr int PLAYER_X = 200;  // right of the centre: enters from the left, dives right
// The frame at which the test writes FALL_BEGIN_STATE into both the body slot and the model.
constexpr int FALL_FRAME = 760;

class HoverIntegrationTest : public HoverWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    hover_world();
    // The real debris, free-slot, flash and sound routines run, so the burst's pieces and debris
    // are built through them.
    routines({{at::obj_spawn_debris312_at_origin, obj_spawn_debris312_at_origin},
              {at::obj_spawn_debris_at_origin, obj_spawn_debris_at_origin},
              {at::obj_spawn_debris, obj_spawn_debris},
              {at::obj_place_debris, obj_place_debris},
              {at::obj_debris_return, obj_debris_return},
              {at::obj_find_free_slot_down, obj_find_free_slot_down},
              {at::obj_set_flash_phase, obj_set_flash_phase},
              {at::obj_random_sound, obj_random_sound},
              {at::obj_random_sound_copy, obj_random_sound_copy}});
    // Type table entries send the body, leader and trailing types to their handlers; limb, debris
    // and piece slots get stub handlers.
    rom_w32(rom::object_type_table + 4 * BODY_TYPE, at::actor_hover_body);
    rom_w32(rom::object_type_table + 4 * LEADER_TYPE, at::actor_thrown_leader);
    rom_w32(rom::object_type_table + 4 * TRAILING_TYPE, at::actor_trailing_segment);
    handler_stub(LIMB_TYPE);
    handler_stub(DEBRIS_TYPE);
    handler_stub(PIECE_TYPE);
    mapping_frames(std::vector<std::vector<Piece>>(16, {{0, 0, 0x00, 1}}));
    stand_in_services(SVC_MATHS | SVC_SOUND | SVC_RANDOM);
    install();
    SlotBuilder(slot::PLAYER).type(1).pos(PLAYER_X, 100).hp(10);
  }
};

// The body as its rules say, advanced one frame at a time.
struct Model {
  // Position and velocity in 16.16, as in the slot.
  int32_t x = 0, y = 0, xv = 0, yv = 0;
  // Counters are signed words, so a decrement from 0 reaches -1 and ends a phase, as in the slot's
  // word fields.
  int16_t timer = 0, throw_cd = 0, sweep_count = 0, bend_a = 0, bend_b = 0;
  uint16_t state = 0, sub = 0, limb = 0, phase = 0;
  int32_t step_x = 0, step_y = 0;
  bool moving = false, freed = false;
  int attempts = 0;      // throw countdowns run out
  int throws = 0;        // throw attempts that found a slot
  int thrown_slot = -1;  // where this frame's throw went
  int sweeps = 0;

  // Signed pixel taken from the top 16 bits; for example, 0xFFFF0000 gives -1.
  static int16_t pixel(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16); }
  // Pulls toward (160, 96) by offset >> 9 on x and offset >> 8 on y, then clamps x to ±2.0 and y
  // to ±3.0.
  void spring() {
    xv += ((160 << 16) - x) >> 9;
    yv += ((96 << 16) - y) >> 8;
    xv = xv > 0x20000 ? 0x20000 : xv < -0x20000 ? -0x20000 : xv;
    yv = yv > 0x30000 ? 0x30000 : yv < -0x30000 ? -0x30000 : yv;
  }
  // Starts a hover of 257 frames, because the timer counts 256 down past 0. The countdown of 0
  // lets the first frame at pixel y 0 or more throw.
  void hover_start() {
    limb = 1;
    throw_cd = 0;
    timer = 256;
  }
  // A throw is tried only with pixel y at 0 or more. The countdown resets to 32, so tries come 33
  // frames apart, and leader A is taken before B. `attempts` counts every try, `throws` only those
  // that found a free slot.
  void hover(bool a_free, bool b_free) {
    if (pixel(y) >= 0 && --throw_cd < 0) {
      throw_cd = 32;
      attempts += 1;
      thrown_slot = a_free ? LEADER_A : b_free ? LEADER_B : -1;
      throws += thrown_slot >= 0;
    }
    spring();
    if (--timer < 0) sub += 1;
  }
  // Limb A bends within -12..8 and limb B within -8..12.
  void bend(int da, int db) {
    bend_a = static_cast<int16_t>(std::min<int>(8, std::max<int>(-12, bend_a + da)));
    bend_b = static_cast<int16_t>(std::min<int>(12, std::max<int>(-8, bend_b + db)));
  }
  // Moves a bend one step toward zero.
  static int16_t relax(int16_t b) { return static_cast<int16_t>(b < 0 ? b + 1 : b > 0 ? b - 1 : 0); }
  // Limb states: 0 resets the bends and leans at once; 1 leans by the sign of y velocity (rising
  // gives a +1, b -1) and relaxes when still; 2 bends for the dive; 3 starts a 65-frame sweep
  // whose direction is the parity of phase; 4 runs it and returns to 3; 5 becomes 6.
  void limbs() {
    switch (limb) {
      case 0: bend_a = bend_b = 0; limb = 1; [[fallthrough]];
      case 1:
        if (yv == 0) { bend_a = relax(bend_a); bend_b = relax(bend_b); }
        else if (yv < 0) bend(1, -1);
        else bend(-1, 1);
        break;
      case 2: bend(-1, 1); break;
      case 3: phase &= 1; sweep_count = 64; limb = 4; sweeps += 1; [[fallthrough]];
      case 4:
        if (phase == 0) bend(1, 1); else bend(-1, -1);
        if (--sweep_count < 0) { phase += 1; limb = 3; }
        break;
      case 5: limb = 6; break;
      default: break;
    }
  }
  // One frame; `ram_aim` gives the aim's steps and velocity.
  template <class Aim>
  void frame(bool a_free, bool b_free, Aim ram_aim) {
    thrown_slot = -1;
    // Velocity is applied before the step, and only from the frame after the set-up.
    if (moving) { x += xv; y += yv; }
    switch (state) {
      case 0:
        x = 160 << 16; y = 32 << 16; limb = 0; sub = 0; state = 2; moving = true;
        break;
      // Begin moves straight into the cycle, so the entry runs in the same frame.
      case 2: sub = 0; state = 3; [[fallthrough]];
      case 3:
        switch (sub) {
          case ENTER:
            // With PLAYER_X 200 the body enters at (-64, -160).
            x = PLAYER_X < 160 ? 384 << 16 : -(64 << 16); y = -(160 << 16); xv = yv = 0; sub += 1;
            hover_start(); hover(a_free, b_free);
            break;
          case HOVER: hover(a_free, b_free); break;
          case DIVE_START:
            // The aim is the thrower's own (tested with it): its velocity
            // is taken from the slot, the dive's first step undone.
            limb = 2;
            ram_aim(step_x, step_y, xv, yv);
            sub += 1;
            [[fallthrough]];
          case DIVE:
            // Each dive frame takes one dash step off the velocity; once y velocity goes negative,
            // the rise start follows on the next frame.
            xv -= step_x; yv -= step_y;
            if (yv < 0) sub += 1;
            break;
          case RISE_START: xv = yv = 0; sub += 1; [[fallthrough]];
          case RISE:
            yv -= 0x4000;
            // The rise ends once the body is at or above pixel 64.
            if (y <= (64 << 16)) sub += 1;
            break;
          case SWEEP_START:
            // The sweep's phase is 0 left of pixel 160 and 1 from 160 on.
            phase = pixel(x) < 160 ? 0 : 1; limb = 3; xv = yv = 0; timer = 256; sub += 1; [[fallthrough]];
          case SWEEP:
            spring();
            // The sweep's last frame runs a full hover frame, throw included.
            if (--timer < 0) { sub = HOVER; hover_start(); hover(a_free, b_free); }
            break;
        }
        break;
      // Fall begin resets the limbs to state 1 and runs the fly-off start in the same frame.
      case FALL_BEGIN_STATE: limb = 1; sub = 0; state += 1; [[fallthrough]];
      case FALL_BEGIN_STATE + 1:
        switch (sub) {
          case 0: xv = 0; sub = 1; [[fallthrough]];
          case 1:
            yv -= 0x3000;
            // Snaps to (160, -160) and drops at 1.0 per frame.
            if (y <= -(160 << 16)) { x = 160 << 16; y = -(160 << 16); xv = 0; yv = 0x10000; sub = 2; }
            break;
          case 2:
            // At y 160 the body slows to 0x1000, sets limb state 5 (which limbs() turns into 6
            // this same frame) and puts 256 on the burst timer.
            if (y >= (160 << 16)) { xv = 0; yv = 0x1000; limb = 5; timer = 256; sub = 3; }
            break;
          case 3:
            if (--timer < 0) freed = true;
            break;
        }
        break;
    }
    // A freed body takes no limb step, matching the handler's skip of limbs update once its slot
    // is freed.
    if (!freed) limbs();
  }
};

struct Where {
  int32_t x, y;
};

struct Seen {
  int32_t x, y, xv, yv;
  int16_t timer;
  uint16_t state, sub, limb;
  int16_t bend_a, bend_b;
};

TEST_F(HoverIntegrationTest, AttackCycleThenTheDestroyedSequence) {
  SlotBuilder(BODY).type(BODY_TYPE);
  Model m;
  std::vector<Seen> body;  // after every frame
  std::vector<std::vector<Where>> limbs;
  std::vector<int> throw_frames, model_throw_frames, sweep_sounds, fly_placed, burst_frame;
  // Leader slot types after the previous frame; they decide whether the model finds a slot free
  // for this frame's throw.
  std::vector<uint16_t> prev_leader = {0, 0};
  int dive_start = -1, rise_end = -1, second_hover = -1, shed_frame = -1;
  for (int f = 0; f < 2000 && !m.freed; ++f) {
    if (f == FALL_FRAME) {
      slot_put(BODY, obj::state, FALL_BEGIN_STATE);
      m.state = FALL_BEGIN_STATE;
    }
    // The frame counter is set to f before the manager runs.
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // The count of sounds so far, so that only this frame's sounds are scanned.
    const size_t sounds = services().sounds.size();
    call(at::obj_run_all);
    const bool a_free = prev_leader[0] == 0, b_free = prev_leader[1] == 0;
    const int throws_before = m.throws;
    // Rebuilds the aim's velocity by adding one dash step back to the slot's velocity, and records
    // the dive start's frame.
    m.frame(a_free, b_free, [&](int32_t& sx, int32_t& sy, int32_t& vx, int32_t& vy) {
      sx = slot_get_signed(BODY, hover::dash_step_x);
      sy = slot_get_signed(BODY, hover::dash_step_y);
      vx = slot_get_signed(BODY, obj::x_vel) + sx;
      vy = slot_get_signed(BODY, obj::y_vel) + sy;
      dive_start = f;
      EXPECT_GT(vx, 0) << "toward x 272";
      EXPECT_GT(vy, 0) << "toward y 224";
    });
    if (m.throws != throws_before) model_throw_frames.push_back(f);
    for (uint16_t s : std::vector<uint16_t>(services().sounds.begin() + static_cast<long>(sounds), services().sounds.end())) {
      if (s == 0x0223) sweep_sounds.push_back(f);
    }
    // The freed slot is not sampled, so `body` and `limbs` end at the frame before the burst.
    if (m.freed) {
      burst_frame.push_back(f);
      break;
    }
    // rise_end is the rise's last frame (the model has already moved to the sweep start), and
    // second_hover is the first hover frame after it.
    if (m.sub == RISE + 1 && rise_end < 0 && m.state == 3) rise_end = f;
    if (rise_end >= 0 && second_hover < 0 && m.sub == HOVER) second_hover = f;
    if (m.state == FALL_BEGIN_STATE + 1 && m.sub == 2 && fly_placed.empty()) fly_placed.push_back(f);
    if (m.limb == 6 && shed_frame < 0) shed_frame = f;
    for (int k = 0; k < 2; ++k) {
      const int s = k == 0 ? LEADER_A : LEADER_B;
      // A leader with y velocity 0xFFFC2000 counts as thrown this frame; its slot must be the
      // model's pick, and its x the body's pixel x.
      if (slot_get(s, obj::type) == LEADER_TYPE && slot_get(s, obj::y_vel) == 0xFFFC2000u) {
        throw_frames.push_back(f);
        EXPECT_EQ(m.thrown_slot, s) << "frame " << f;
        EXPECT_EQ(slot_x(s), Model::pixel(m.x)) << "thrown from the body, frame " << f;
      }
      prev_leader[static_cast<size_t>(k)] = static_cast<uint16_t>(slot_get(s, obj::type));
      // A freed leader's segments go in the same frame.
      if (prev_leader[static_cast<size_t>(k)] == 0) {
        for (int n = 0; n < TRAILING; ++n) {
          const int seg = (k == 0 ? TRAIL_A : TRAIL_B) + n;
          EXPECT_NE(slot_get(seg, obj::type), TRAILING_TYPE) << "frame " << f << " segment " << seg;
        }
      }
    }
    // body[f] holds frame f's sample, since one is pushed per frame from frame 0.
    body.push_back({slot_get_signed(BODY, obj::x), slot_get_signed(BODY, obj::y), slot_get_signed(BODY, obj::x_vel),
                    slot_get_signed(BODY, obj::y_vel), static_cast<int16_t>(slot_get(BODY, obj::timer)),
                    static_cast<uint16_t>(slot_get(BODY, obj::state)), static_cast<uint16_t>(slot_get(BODY, obj::substate)),
                    static_cast<uint16_t>(slot_get(BODY, hover::limb_state)),
                    static_cast<int16_t>(slot_get(BODY, hover::limb_a_bend)),
                    static_cast<int16_t>(slot_get(BODY, hover::limb_b_bend))});
    std::vector<Where> row;
    for (int k = 0; k < 2 * LIMB_SEGMENTS; ++k) row.push_back({slot_x(LIMB_A + k), slot_y(LIMB_A + k)});
    limbs.push_back(row);
    const Seen& s = body.back();
    SCOPED_TRACE(f);
    // ASSERT stops the loop at the first frame where slot and model differ.
    ASSERT_EQ(s.state, m.state);
    ASSERT_EQ(s.sub, m.sub);
    ASSERT_EQ(s.x, m.x);
    ASSERT_EQ(s.y, m.y);
    ASSERT_EQ(s.xv, m.xv);
    ASSERT_EQ(s.yv, m.yv);
    ASSERT_EQ(s.limb, m.limb);
    ASSERT_EQ(s.bend_a, m.bend_a);
    ASSERT_EQ(s.bend_b, m.bend_b);
    // The timer is compared only in hover and sweep, where the model counts it.
    if (m.state == 3 && (m.sub == HOVER || m.sub == SWEEP)) {
      ASSERT_EQ(s.timer, m.timer);
    }
    EXPECT_EQ(slot_get(BODY, obj::hp), 0xFFFFu);
  }

  // The cycle's frames worked out from the rules: set-up at 0, entry and the
  // first hover frame at 1, 257 hover frames, the dive at 258.
  EXPECT_EQ(body[0].state, 2u);
  // PLAYER_X 200 is right of the centre, so the entry is from x -64.
  EXPECT_EQ(body[1].x, -(64 << 16));
  // Hover frames run from 1 to 257, so the dive starts at 258.
  EXPECT_EQ(dive_start, 258);
  ASSERT_GT(second_hover, rise_end);
  EXPECT_EQ(second_hover - rise_end, 257) << "257 sweep frames, the first with the sweep start";
  // The 257 sweep frames hold four sweep starts 65 frames apart, at offsets 0, 65, 130 and 195.
  EXPECT_EQ(sweep_sounds.size(), 4u) << "a sweep every 65 frames of the 257";
  if (sweep_sounds.size() >= 2) {
    EXPECT_EQ(sweep_sounds[1] - sweep_sounds[0], 65);
  }
  // Throws: the first on the first hover frame at y 0 or more, then one
  // every 33 frames while a leader slot is free.
  ASSERT_FALSE(throw_frames.empty());
  EXPECT_EQ(throw_frames, model_throw_frames);
  // The first throw lands on the first hover frame with pixel y 0 or more.
  EXPECT_GE(Model::pixel(body[static_cast<size_t>(throw_frames[0])].y), 0);
  EXPECT_LT(Model::pixel(body[static_cast<size_t>(throw_frames[0]) - 1].y), 0);
  EXPECT_EQ(throw_frames[1] - throw_frames[0], 33);
  EXPECT_GT(m.attempts, m.throws) << "some countdowns ran out with both leader slots in use";
  // Each throw that found a slot adds one sound 0x0050.
  EXPECT_EQ(std::count(services().sounds.begin(), services().sounds.end(), 0x0050),
            static_cast<long>(throw_frames.size()));
  // Destroyed: back at (160, -160), 320 frames of drop, the limbs shed on
  // the drop's last frame, then 257 frames to the burst.
  ASSERT_EQ(fly_placed.size(), 1u);
  // The drop from -160 to 160 at 1.0 per frame takes 320 frames, with the shed on its last.
  EXPECT_EQ(shed_frame - fly_placed[0], 320);
  ASSERT_EQ(burst_frame.size(), 1u);
  // The burst timer of 256 counts past 0 in 257 frames.
  EXPECT_EQ(burst_frame[0] - shed_frame, 257);
  EXPECT_EQ(slot_get(BODY, obj::type), 0u);
  EXPECT_EQ(ram16(ram::flash_timer), 16u);
  // The five pieces fill the first five limb A slots; the sixth keeps the debris its segment
  // became at the shed.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(slot_get(LIMB_A + k, obj::type), PIECE_TYPE) << k;
  EXPECT_EQ(slot_get(LIMB_A + 5, obj::type), DEBRIS_TYPE) << "a shed limb segment";
  for (int k = 0; k < LIMB_SEGMENTS; ++k) EXPECT_EQ(slot_get(LIMB_B + k, obj::type), DEBRIS_TYPE) << k;

  // Limb segment k hangs where the anchor (x, y - 16) was 2k frames before.
  for (int f : {40, 257, 300, 500, FALL_FRAME + 100}) {
    for (int k = 1; k <= LIMB_SEGMENTS; ++k) {
      const Seen& then = body[static_cast<size_t>(f - 2 * k)];
      for (int limb = 0; limb < 2; ++limb) {
        const Where& w = limbs[static_cast<size_t>(f)][static_cast<size_t>(limb * LIMB_SEGMENTS + k - 1)];
        EXPECT_EQ(w.x, Model::pixel(then.x)) << f << " " << limb << " " << k;
        EXPECT_EQ(w.y, Model::pixel(then.y) - 16) << f << " " << limb << " " << k;
      }
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
