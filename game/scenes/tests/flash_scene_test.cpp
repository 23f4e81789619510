// The flash scene's states through its handler and state table: the set-up,
// the two type-381 objects, the sparkles and their timer, the burst, the
// band's rows, the generated tile and the white fade. The scene's shared
// routines (tile and row uploads, type-382 spawns, the fade start) and the
// camera reset and random offsets are recording stand-ins; slot clears and
// effect makers are the object system's real routines.
#include <array>
#include <vector>

#include "flash_scene_routines.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ACTOR = 2;  // $FFC100, clear of the burst's slots
constexpr int PART = 4;
constexpr int TYPE381_A = 33;
constexpr int TYPE381_B = 34;
constexpr int EFFECT_POOL_FIRST = 48;  // $FFD800
constexpr uint32_t TILE = ram::picture_timer;               // $FF3000
constexpr uint32_t UPPER_CELLS = ram::picture_timer + 0x40;  // $FF3040
constexpr uint32_t LOWER_CELLS = ram::tile_readback;         // $FF3090
constexpr uint32_t FADE_RECORD = ram::palette_scripts;
constexpr uint32_t SPARK_ANIM = 0x060000;  // the effect record's script (synthetic)
constexpr uint32_t END_STUB = 0x036D8C;    // whatever follows the scene's last state

// The states of the synthetic state table.
enum State : uint16_t {
  SETUP, WAIT_1, SPAWN_A, SPARKLE_A, SPAWN_B, SPARKLE_B, BURST, BAND, FILL_TILE, WIDEN, WAIT_END, END,
};

struct RowUpload {
  uint16_t cell;
  uint32_t buffer, vram;
  bool operator==(const RowUpload&) const = default;
};

uint32_t colour(int n) { return ram::palette_target + 2u * static_cast<uint32_t>(n); }

class FlashSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    stand_in_services(SVC_SOUND | SVC_FREE_SLOTS);
    for (const DispatchEntry& e : flash_scene_routines()) routines({e});
    flash_scene_states(image(), END_STUB);
    image().lng(rom::FLASH_SCENE_SPARKLE_RECORD, 0x11110000).lng(rom::FLASH_SCENE_SPARKLE_RECORD + 4, 0x22220000)
        .lng(rom::FLASH_SCENE_SPARKLE_RECORD + 8, SPARK_ANIM).word(rom::FLASH_SCENE_SPARKLE_RECORD + 12, 24);
    stub(at::cam_reset);
    stub(END_STUB);
    // obj_random_offset: the offsets the test chooses; D6 and D7 halved.
    stub(at::obj_random_offset, [this] {
      CpuBlock& c = g_machine.cpu;
      c.d[6] = (c.d[6] & 0xFFFF0000) | static_cast<uint16_t>(static_cast<int16_t>(c.d[6]) >> 1);
      c.d[7] = (c.d[7] & 0xFFFF0000) | static_cast<uint16_t>(static_cast<int16_t>(c.d[7]) >> 1);
      c.d[0] = static_cast<uint32_t>(offset_x) << 16;
      c.d[1] = static_cast<uint32_t>(offset_y) << 16;
    });
    stub(at::scene_upload_generated_tile, [this] {
      std::array<uint32_t, 8> t{};
      for (uint32_t i = 0; i < 8; ++i) t[i] = ram32(TILE + 4 * i);
      tiles.push_back(t);
      g_machine.cpu.d[6] = 2;
      g_machine.cpu.d[7] = 16;
    });
    stub(at::scene_fill_row_upload, [this] {
      CpuBlock& c = g_machine.cpu;
      rows.push_back({static_cast<uint16_t>(c.d[0]), c.a[5] & 0xFFFFFF, c.a[6]});
      for (uint32_t i = 0; i < 40; ++i) ram_w16(c.a[5] + 2 * i, c.d[0] & 0xFFFF);
      c.a[2] = c.a[5];
      c.d[6] = 2;
      c.d[7] = 40;
    });
    stub(at::scene_spawn_type382, [this] { ++type382_spawns; });
    stub(at::scene_start_fade, [this] {
      std::array<uint16_t, 64> p{};
      for (int i = 0; i < 64; ++i) p[i] = ram16(colour(i));
      fades.push_back(p);
      g_machine.cpu.a[0] = 0xFF000000u | FADE_RECORD;
      ram_w32(g_machine.cpu.a[1] + 100, FADE_RECORD);
    });
    install();
  }

  HandlerRun frame(int frames = 1) { return run_handler(at::scene_flash_run, ACTOR, frames); }
  // The actor in a state, already set up (hidden, at its place).
  SlotBuilder actor(uint16_t state, uint16_t timer = 0) {
    SlotBuilder b(ACTOR);
    b.type(366).state(state).timer(timer).field(obj::hidden, 1).pos(216, 112);
    return b;
  }
  static uint32_t slot_addr(int n) { return 0xFFC000u + 128u * static_cast<uint32_t>(n); }
  static void fill_slot(int n, uint8_t v) {
    for (uint32_t i = 0; i < 128; ++i) ram_w8(slot_addr(n) + i, v);
  }

  int16_t offset_x = 0, offset_y = 0;
  std::vector<std::array<uint32_t, 8>> tiles;
  std::vector<RowUpload> rows;
  std::vector<std::array<uint16_t, 64>> fades;
  int type382_spawns = 0;
};

// The set-up takes the camera and slot 4 over, blanks the generated tile
// before it is uploaded, and leaves the part's and its own fields past 79.
TEST_F(FlashSceneTest, SetupResetsTheScreenPlacesThePartAndUploadsABlankTile) {
  ram_w16(ram::camera_mode, 5);
  fill_slot(PART, 0x5A);
  for (uint32_t i = 0; i < 8; ++i) ram_w32(TILE + 4 * i, 0xFFFFFFFF);
  SlotBuilder(ACTOR).type(366).field(obj::events, 0x03).field(obj::flags, 0x03).pos(40, 50).timer(9);

  frame();

  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(calls_to(at::cam_reset), 1);
  EXPECT_EQ(slot_get(ACTOR, obj::hidden), 1u);
  EXPECT_EQ(ram16(slot_addr(ACTOR) + obj::events.offset), 0u);
  EXPECT_EQ(ram16(slot_addr(ACTOR) + 6), 216u);
  EXPECT_EQ(ram16(slot_addr(ACTOR) + 10), 112u);
  EXPECT_EQ(slot_get(ACTOR, obj::timer), 100u);
  EXPECT_EQ(slot_get(ACTOR, obj::state), 1u);

  EXPECT_EQ(slot_get(PART, obj::type), 87u);
  EXPECT_EQ(ram16(slot_addr(PART) + 6), 208u);
  EXPECT_EQ(ram16(slot_addr(PART) + 10), 144u);
  EXPECT_EQ(slot_get(PART, obj::anim_script), rom::FLASH_SCENE_PART_ANIM);
  EXPECT_EQ(slot_get(PART, obj::palette_override), 0x81u);
  EXPECT_EQ(slot_get(PART, obj::hidden), 0u);
  EXPECT_EQ(ram8(slot_addr(PART) + 79), 0u);
  EXPECT_EQ(ram8(slot_addr(PART) + 80), 0x5Au);

  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0], (std::array<uint32_t, 8>{}));
}

// Each spawn sets its own timer and makes its fixed slot a type-381 object
// with the one sound; bytes past 119 of that slot keep what they held.
TEST_F(FlashSceneTest, SpawnsMakeTheirSlotsType381Objects) {
  struct Row {
    State state;
    int slot;
    uint16_t timer;
  };
  for (const Row& r : {Row{SPAWN_A, TYPE381_A, 40}, Row{SPAWN_B, TYPE381_B, 160}}) {
    SCOPED_TRACE(r.slot);
    services().sounds.clear();
    fill_slot(r.slot, 0x77);
    actor(r.state, 3);
    frame();
    EXPECT_EQ(slot_get(ACTOR, obj::timer), r.timer);
    EXPECT_EQ(slot_get(ACTOR, obj::state), r.state + 1u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0063}));
    const uint32_t s = slot_addr(r.slot);
    EXPECT_EQ(ram16(s), 0x17Du);
    EXPECT_EQ(ram16(s + 2), 0u);  // cleared with bytes 0-79
    EXPECT_EQ(ram16(s + 92), 0xFF20u);
    EXPECT_EQ(ram16(s + 100), 64u);
    EXPECT_EQ(ram32(s + 108), 0x07000000u);
    EXPECT_EQ(ram16(s + 84), 216u);
    EXPECT_EQ(ram16(s + 88), 112u);
    EXPECT_EQ(ram32(s + 96), 0u);
    EXPECT_EQ(ram32(s + 104), 0u);
    EXPECT_EQ(ram32(s + 116), 0u);
    EXPECT_EQ(ram32(s + 112), 0xFFF75556u);
    EXPECT_EQ(ram16(s + 80), 0x0D00u);
    EXPECT_EQ(ram8(s + 25), 0x80u);
    EXPECT_EQ(ram8(s + 24), 0xFFu);
    EXPECT_EQ(ram32(s + 34), rom::FLASH_SCENE_TYPE381_ANIM);
    EXPECT_EQ(ram8(s + 120), 0x77u);
  }
}

// A countdown set to n lasts n + 1 frames: the state moves on in the frame
// the timer turns negative.
TEST_F(FlashSceneTest, CountdownLastsTimerPlusOneFrames) {
  for (uint16_t n : {0, 1, 5}) {
    SCOPED_TRACE(n);
    actor(WAIT_1, n);
    for (int f = 0; f < n; ++f) frame();
    EXPECT_EQ(slot_get(ACTOR, obj::state), static_cast<uint32_t>(WAIT_1));
    frame();
    EXPECT_EQ(slot_get(ACTOR, obj::state), WAIT_1 + 1u);
    EXPECT_EQ(slot_get(ACTOR, obj::timer), 0xFFFFu);
  }
}

// The sparkle's sound, whether it makes an effect, and whether the timer
// counts: only frames without a sparkle count.
TEST_F(FlashSceneTest, SparkleCountsTheTimerOnlyWithoutAnEffect) {
  struct Row {
    uint16_t random;
    uint16_t frame_counter;
    int free_slot;
    bool sound, effect;
  };
  const Row table[] = {
      {0x1230, 2, EFFECT_POOL_FIRST, true, true},       // random & $F = 0: sound; even frame, slot free
      {0x1231, 2, EFFECT_POOL_FIRST + 3, false, true},  // no sound
      {0x0010, 3, EFFECT_POOL_FIRST, true, false},      // odd frame: counts, no search
      {0x000F, 4, NO_SLOT, false, false},               // no free effect slot: counts
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.random);
    services().sounds.clear();
    services().free_slots.clear();
    services().free_slots.push_back(r.free_slot);
    clear_calls();
    ram_w16(ram::random_value, r.random);
    ram_w16(ram::frame_counter, r.frame_counter);
    if (r.free_slot != NO_SLOT) fill_slot(r.free_slot, 0);
    SlotBuilder(PART).type(87).x_fx(0x00D08000).y_fx(0x00900000);
    offset_x = -31;
    offset_y = 32;
    actor(SPARKLE_A, 10);
    frame();
    EXPECT_EQ(services().sounds, r.sound ? std::vector<uint16_t>{0x0022} : std::vector<uint16_t>{});
    EXPECT_EQ(slot_get(ACTOR, obj::timer), r.effect ? 10u : 9u);
    EXPECT_EQ(slot_get(ACTOR, obj::state), static_cast<uint32_t>(SPARKLE_A));
    ASSERT_EQ(calls_to(at::obj_random_offset), r.effect ? 1 : 0);
    if (r.effect) {
      const StubCall& spread = calls_at(at::obj_random_offset).front();
      EXPECT_EQ(spread.cpu.d[6] & 0xFFFF, 63u);
      EXPECT_EQ(spread.cpu.d[7] & 0xFFFF, 63u);
      EXPECT_EQ(slot_get(r.free_slot, obj::type), 85u);
      EXPECT_EQ(slot_get(r.free_slot, obj::x), 0x00D08000u - (31u << 16));
      EXPECT_EQ(slot_get(r.free_slot, obj::y), 0x00900000u + (32u << 16) - 0x200000u);
      EXPECT_EQ(slot_get(r.free_slot, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(r.free_slot, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(r.free_slot, obj::anim_script), SPARK_ANIM);
      EXPECT_EQ(slot_get(r.free_slot, obj::timer), 24u);
      EXPECT_EQ(ram32(slot_addr(r.free_slot) + 84), 0x11110000u);
    }
  }
}

// The sparkle's timer ends the state like the plain countdown, on a frame
// without a sparkle.
TEST_F(FlashSceneTest, SparkleAdvancesWhenItsTimerRunsOut) {
  ram_w16(ram::frame_counter, 1);
  actor(SPARKLE_B, 0);
  frame();
  EXPECT_EQ(slot_get(ACTOR, obj::state), SPARKLE_B + 1u);
}

// Forty effects over slots 4-43 whatever they held, in pairs flying apart
// from one point, each pair $2000 faster; bytes the effect maker does not
// write keep their old values.
TEST_F(FlashSceneTest, BurstOverwritesSlots4To43WithFortySparks) {
  for (int n = PART; n <= 44; ++n) fill_slot(n, 0x3C);
  actor(BURST);
  frame();
  EXPECT_EQ(slot_get(ACTOR, obj::state), BURST + 1u);
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE(k);
    const int32_t speed = 0x3000 + 0x2000 * k;
    for (int side = 0; side < 2; ++side) {
      const int n = PART + 2 * k + side;
      const uint32_t s = slot_addr(n);
      EXPECT_EQ(ram16(s), 85u);
      EXPECT_EQ(ram32(s + 6), 0x00D80000u);
      EXPECT_EQ(ram32(s + 10), 0x00700000u);
      EXPECT_EQ(static_cast<int32_t>(ram32(s + 14)), side == 0 ? speed : -speed);
      EXPECT_EQ(ram32(s + 18), 0u);
      EXPECT_EQ(static_cast<int32_t>(ram32(s + 84)), side == 0 ? 48 : -48);
      EXPECT_EQ(ram32(s + 88), 0u);
      EXPECT_EQ(ram8(s + 25), 0x82u);
      EXPECT_EQ(ram32(s + 34), rom::EASE_POINT_ANIM);
      EXPECT_EQ(ram16(s + 80), 0x100u);
      EXPECT_EQ(ram16(s + 82), 0x100u);
      EXPECT_EQ(ram8(s + 50), 0x3Cu);
      EXPECT_EQ(ram8(s + 100), 0x3Cu);
    }
  }
  EXPECT_EQ(ram16(slot_addr(44)), 0x3C3Cu);
}

// The band's middle rows of the blank tile, line 3 and the backdrop faded to
// black, the other target colours left alone.
TEST_F(FlashSceneTest, BandDrawsRows13And14AndFadesLine3ToBlack) {
  for (int i = 0; i < 64; ++i) ram_w16(colour(i), 0x0100 + i);
  actor(BAND);
  frame();
  EXPECT_EQ(rows, (std::vector<RowUpload>{{0xC200, UPPER_CELLS, 0xC680}, {0xD200, LOWER_CELLS, 0xC700}}));
  ASSERT_EQ(fades.size(), 1u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(fades[0][i], (i == 0 || i >= 48) ? 0u : 0x0100u + i) << i;
  EXPECT_EQ(ram32(slot_addr(ACTOR) + 100), FADE_RECORD);
  EXPECT_EQ(slot_get(ACTOR, flash_scene::band_row), 7u);
  EXPECT_EQ(slot_get(ACTOR, obj::state), BAND + 1u);
}

// One tile row of colour 1 on each frame whose counter is a multiple of 8,
// bottom row first; a type-382 spawn every frame; the eighth row moves on
// with the row counter at 12.
TEST_F(FlashSceneTest, TileFillsOneRowEveryEighthFrameFromTheBottom) {
  for (uint32_t i = 0; i < 8; ++i) ram_w32(TILE + 4 * i, 0);
  actor(FILL_TILE).field(flash_scene::band_row, 7);
  int frames = 0;
  for (uint16_t fc = 1; slot_get(ACTOR, obj::state) == FILL_TILE && fc < 200; ++fc) {
    ram_w16(ram::frame_counter, fc);
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(type382_spawns, 64);
  ASSERT_EQ(tiles.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(tiles[k][row], row >= 7 - k ? 0x11111111u : 0u) << row;
  }
  EXPECT_EQ(slot_get(ACTOR, flash_scene::band_row), 12u);
  EXPECT_EQ(slot_get(ACTOR, obj::state), FILL_TILE + 1u);
}

// Two rows a frame from the middle outward; the thirteenth frame draws rows
// 0 and 27 and starts the white fade, removes the part and sets the timer.
TEST_F(FlashSceneTest, WidenDrawsRowsOutwardThenFadesToWhite) {
  for (int i = 0; i < 64; ++i) ram_w16(colour(i), 0x0200 + i);
  fill_slot(PART, 0x44);
  actor(WIDEN).field(flash_scene::band_row, 12);
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE(k);
    const uint32_t upper = 12u - k, lower = 15u + k;
    EXPECT_TRUE(services().sounds.empty());
    EXPECT_TRUE(fades.empty());
    frame();
    ASSERT_EQ(rows.size(), 2u * (k + 1));
    EXPECT_EQ(rows[2 * k], (RowUpload{0xC200, UPPER_CELLS, 0xC000 + 128 * upper}));
    EXPECT_EQ(rows[2 * k + 1], (RowUpload{0xD200, LOWER_CELLS, 0xC000 + 128 * lower}));
  }
  EXPECT_EQ(type382_spawns, 13);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0496}));
  ASSERT_EQ(fades.size(), 1u);
  for (int i = 0; i < 64; ++i) {
    uint16_t want = 0x0EEE;
    if (i >= 1 && i <= 15) want = static_cast<uint16_t>(0x0200 + i);
    if (i >= 36 && i <= 38) want = 0;
    EXPECT_EQ(fades[0][i], want) << i;
  }
  EXPECT_EQ(ram8(slot_addr(PART) + 0), 0u);
  EXPECT_EQ(ram8(slot_addr(PART) + 79), 0u);
  EXPECT_EQ(ram8(slot_addr(PART) + 80), 0x44u);
  EXPECT_EQ(slot_get(ACTOR, obj::timer), 140u);
  EXPECT_EQ(slot_get(ACTOR, obj::state), WIDEN + 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
