// Shared set-up of the plane-B sweep tests: its routines by address, its
// state and step tables in the image, the real effect spawner, and recording
// stand-ins for the plane-B services, the palette script start and the wave
// raster effect.
#pragma once
#include <cstdint>
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace sweep_test {

constexpr int SWEEP = 5;
constexpr uint16_t SWEEP_TYPE = 0x54, EFFECT_TYPE = 0x55;
constexpr uint16_t HEIGHTS[4] = {40, 72, 104, 900};  // the fourth is never used
constexpr uint32_t EFFECT_ANIM = 0x031000;
constexpr uint16_t EFFECT_LIFE = 7;

// A column draw as the plane-B service saw it.
struct Draw {
  uint32_t record;  // A6
  uint16_t x;       // D3.w
  bool operator==(const Draw&) const = default;
};

}  // namespace sweep_test

template <class Base>
class SweepWorld : public Base {
 protected:
  std::vector<sweep_test::Draw> draws;
  std::vector<uint32_t> palette_scripts;  // A1 of every pal_start_script
  int blanks = 0, type_clears = 0, wave_calls = 0;
  bool wave_ends_by_hold = true;          // the wave stand-in counts the hold down

  void prepare(unsigned services = SVC_SOUND | SVC_RANDOM | SVC_FREE_SLOTS) {
    using namespace sweep_test;
    Base::SetUp();
    this->routines({{at::actor_plane_b_sweep, actor_plane_b_sweep},
                    {at::actor_plane_b_sweep_setup, actor_plane_b_sweep_setup},
                    {at::actor_plane_b_sweep_start, actor_plane_b_sweep_start},
                    {at::actor_plane_b_sweep_wave, actor_plane_b_sweep_wave},
                    {at::actor_plane_b_sweep_stream_setup, actor_plane_b_sweep_stream_setup},
                    {at::actor_plane_b_sweep_stream_spawn, actor_plane_b_sweep_stream_spawn},
                    {at::actor_plane_b_sweep_stream_end, actor_plane_b_sweep_stream_end},
                    {at::actor_plane_b_sweep_wave_wait, actor_plane_b_sweep_wave_wait},
                    {at::actor_plane_b_sweep_pause, actor_plane_b_sweep_pause},
                    {at::actor_plane_b_sweep_train, actor_plane_b_sweep_train},
                    {at::actor_plane_b_train_setup, actor_plane_b_train_setup},
                    {at::actor_plane_b_train_stream, actor_plane_b_train_stream},
                    {at::actor_plane_b_train_head_first, actor_plane_b_train_head_first},
                    {at::actor_plane_b_train_head_second, actor_plane_b_train_head_second},
                    {at::actor_plane_b_train_body, actor_plane_b_train_body},
                    {at::actor_plane_b_train_end_column, actor_plane_b_train_end_column},
                    {at::actor_plane_b_train_trailing, actor_plane_b_train_trailing},
                    {at::actor_plane_b_train_pass_end, actor_plane_b_train_pass_end},
                    {at::actor_plane_b_sweep_second_setup, actor_plane_b_sweep_second_setup},
                    {at::actor_plane_b_sweep_second_wave, actor_plane_b_sweep_second_wave},
                    {at::actor_plane_b_sweep_end, actor_plane_b_sweep_end},
                    {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
                    {at::obj_make_effect, obj_make_effect},
                    {at::obj_delete, obj_delete},
                    {at::obj_clear_a2, obj_clear_a2}});
    RomImage& im = this->image();
    im.state_table(rom::PLANE_B_SWEEP_STATE_TABLE,
                   {at::actor_plane_b_sweep_setup, at::actor_plane_b_sweep_start, at::actor_plane_b_sweep_wave,
                    at::actor_plane_b_sweep_wave_wait, at::actor_plane_b_sweep_pause, at::actor_plane_b_sweep_train,
                    at::actor_plane_b_sweep_second_setup, at::actor_plane_b_sweep_second_wave,
                    at::actor_plane_b_sweep_end});
    im.state_table(rom::PLANE_B_SWEEP_STREAM_TABLE,
                   {at::actor_plane_b_sweep_stream_setup, at::actor_plane_b_sweep_stream_spawn,
                    at::actor_plane_b_sweep_stream_spawn, at::actor_plane_b_sweep_stream_end});
    im.state_table(rom::PLANE_B_TRAIN_STEP_TABLE,
                   {at::actor_plane_b_train_setup, at::actor_plane_b_train_stream, at::actor_plane_b_train_head_first,
                    at::actor_plane_b_train_head_second, at::actor_plane_b_train_body,
                    at::actor_plane_b_train_end_column, at::actor_plane_b_train_trailing,
                    at::actor_plane_b_train_pass_end});
    for (uint32_t i = 0; i < 4; ++i) im.word(rom::PLANE_B_TRAIN_HEIGHTS + 2 * i, HEIGHTS[i]);
    // Effect records: long +84, long +88, animation, word +80.
    im.longs(rom::PLANE_B_SWEEP_WAVE_EFFECT, {0x11, 0x22, EFFECT_ANIM}).word(rom::PLANE_B_SWEEP_WAVE_EFFECT + 12, EFFECT_LIFE);
    im.longs(rom::PLANE_B_TRAIN_EFFECT, {0x33, 0x44, EFFECT_ANIM + 4}).word(rom::PLANE_B_TRAIN_EFFECT + 12, EFFECT_LIFE);

    // The plane-B services keep A1; the strip drawer leaves D3 and the
    // working registers changed, the fill and the type sweep theirs.
    this->stub(at::plane_b_clear_direct, [this] {
      ++blanks;
      this->cpu().d[3] = this->cpu().d[4] = this->cpu().d[5] = this->cpu().d[6] = this->cpu().d[7] = CLOBBER;
      this->cpu().a[3] = CLOBBER;
    });
    this->stub(at::plane_b_draw_strip_pair, [this] {
      draws.push_back({this->cpu().a[6] & 0xFFFFFF, static_cast<uint16_t>(this->cpu().d[3])});
      this->cpu().d[0] = this->cpu().d[1] = this->cpu().d[3] = this->cpu().d[4] = CLOBBER;
      this->cpu().a[2] = this->cpu().a[6] = CLOBBER;
    });
    this->stub(at::obj_clear_types_20_82_83, [this] {
      ++type_clears;
      this->cpu().d[0] = this->cpu().d[1] = this->cpu().d[2] = this->cpu().d[3] = CLOBBER;
      this->cpu().a[2] = CLOBBER;
    });
    // The script start advances A1 by one; the caller keeps its own.
    this->stub(at::pal_start_script, [this] {
      palette_scripts.push_back(this->cpu().a[1] & 0xFFFFFF);
      this->cpu().a[1] += 1;
    });
    // The wave: while it runs, every call counts the hold down and the
    // effect ends (step 5) once the hold has gone below 0.
    this->stub(at::raster_wave_step, [this] {
      ++wave_calls;
      if (!wave_ends_by_hold || static_cast<int16_t>(ram16(ram::raster_step)) >= 5) return;
      const int16_t hold = static_cast<int16_t>(ram16(ram::raster_hold) - 1);
      ram_w16(ram::raster_hold, static_cast<uint16_t>(hold));
      if (hold < 0) ram_w16(ram::raster_step, 5);
    });
    this->stand_in_services(services);
  }

  void place(uint16_t state, uint16_t substate = 0) {
    SlotBuilder(sweep_test::SWEEP).type(sweep_test::SWEEP_TYPE).state(state).substate(substate);
  }
  void run_sweep() {
    this->call_on(at::actor_plane_b_sweep, sweep_test::SWEEP);
  }
  uint16_t field(SlotField f) { return static_cast<uint16_t>(slot_get(sweep_test::SWEEP, f)); }
  void set(SlotField f, uint32_t v) { SlotBuilder(sweep_test::SWEEP, SlotBuilder::keep).field(f, v); }
  void camera(int16_t x, int16_t y) {
    ram_w32(ram::camera_x, static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16);
    ram_w32(ram::camera_y, static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
  }
};

class SweepTest : public SweepWorld<GameTest> {
 protected:
  void SetUp() override {
    prepare();
    install();
  }
};
