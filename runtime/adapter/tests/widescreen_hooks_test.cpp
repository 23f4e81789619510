/*
 * Drives the widescreen address hooks directly. Each test prepares CPU registers and RAM, calls
 * adapter_address_hook or widescreen_address_hook with a game address, then checks flags,
 * rewritten object positions and the records left in g_widescreen. The fixture selects fit mode at
 * width 480 over a tiled scene with camera 500. It points A1 and A2 at two object slots and A7 at
 * the stack word read as the return address. Groups cover culling and edge shifts, the layout
 * spawner, sprite capture into staging and the snapshot ring, wave and band records, and the spawn
 * log with its write watch.
 */
#include <cstring>
#include <functional>

#include "adapter_test_support.h"
#include "runtime/adapter/cheats.h"
#include "runtime/exec/dispatch.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t SLOT = 0xFFC100;
constexpr uint32_t SLOT2 = 0xFFC200;

class WidescreenHookTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    ASSERT_EQ(widescreen_set_mode("fit"), 1);
    // 480 is 160 pixels over the native 320, which is why every expected shift below is 80.
    g_widescreen.last_width = 480;
    // Tiled scene, camera 500, room [0, 1320): the wide view [420, 900)
    // extends the native [500, 820) by 80 pixels on each side.
    make_tiled_scene(500, 100, 0, 1000, 2000);
    cpu().a[1] = SLOT;
    cpu().a[2] = SLOT2;
    // set_return_address writes the caller at this stack address, where the spawn log reads it.
    cpu().a[7] = 0xFFFE00;
  }
  static CpuBlock& cpu() { return g_machine.cpu; }
};

// Every address of the hook list, its effect with the wide view above.
TEST_F(WidescreenHookTest, EachHookAddressEffect) {
  struct Case {
    const char* what;
    uint32_t address;
    std::function<void()> setup;
    std::function<void()> check;
  };
  // All five condition codes start set, so each check shows which flags a hook cleared.
  const uint16_t all_cc = SR_X | SR_N | SR_Z | SR_V | SR_C;
  // With camera 500, 804 is cx + 304 and moves right by 80 to 884, while 803 stays and 499 moves
  // left to 419. On the row with a 320 threshold, 819 stays. The edge spawner row moves 852 to 932
  // only when carry is clear. Untiled rows act only with geometry 1: x 0 becomes $FFB0 (-80) on
  // the zero-is-left row, and screen x 320 becomes 400. Stage 3 with geometry 5 never shifts.
  const Case cases[] = {
      {"right cull keeps an object at screen x 560", 0x0020AE, [] { put16(SLOT + 40, 560); },
       [] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, SR_X | SR_N | SR_C); }},  // 560 - 624: below
      {"second right cull", 0x002128, [] { put16(SLOT + 40, 624); },
       [] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, SR_X | SR_Z); }},
      {"left cull against 32 - 80", 0x0020BE, [] { put16(SLOT + 40, 0); },
       [] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, SR_X | SR_C); }},  // 0 - $FFD0: signed not less
      {"second left cull", 0x002138, [] { put16(SLOT + 40, 0xFFB0); },
       [] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, SR_X | SR_N | SR_C); }},  // -80 < -48
      {"cull skipped for screen-coordinate objects", 0x0020AE,
       [] {
         put16(SLOT + 40, 560);
         // Byte 39 set to 4 marks a screen-coordinate object, which the cull and piece-loop hooks
         // leave alone.
         put8(SLOT + 39, 4);
       },
       [all_cc] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, all_cc); }},
      {"piece loop clears carry beyond x 511", 0x0021B4, [] { put16(SLOT + 40, 512); },
       [] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, SR_X | SR_N | SR_Z | SR_V); }},
      {"piece loop clears carry below 0", 0x0021B4, [] { put16(SLOT + 40, 0xFFFF); },
       [] { EXPECT_EQ(g_machine.cpu.sr & SR_C, 0); }},
      {"piece loop keeps carry on screen", 0x0021B4, [] { put16(SLOT + 40, 511); },
       [all_cc] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, all_cc); }},
      {"piece loop ignores screen objects", 0x0021B4,
       [] {
         put16(SLOT + 40, 600);
         put8(SLOT + 39, 4);
       },
       [all_cc] { EXPECT_EQ(g_machine.cpu.sr & 0x1F, all_cc); }},
      {"layout object counted", 0x0115EA, [] {}, [] { EXPECT_EQ(g_widescreen.spawned, 1u); }},
      {"tiled edge at cx + 304 moves right", 0x01378C, [] { put16(SLOT2 + 6, 804); },
       [] {
         EXPECT_EQ(get16(SLOT2 + 6), 884);
         EXPECT_EQ(g_widescreen.edge_shifts, 1u);
       }},
      {"tiled edge at cx + 303 stays", 0x013814, [] { put16(SLOT2 + 6, 803); },
       [] {
         EXPECT_EQ(get16(SLOT2 + 6), 803);
         EXPECT_EQ(g_widescreen.edge_shifts, 0u);
       }},
      {"tiled edge left of the camera moves left", 0x0138E8, [] { put16(SLOT2 + 6, 499); },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 419); }},
      {"320 threshold row keeps cx + 319", 0x0138E8, [] { put16(SLOT2 + 6, 819); },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 819); }},
      {"edge spawner row after a failed search (carry set) leaves A2's slot", 0x01986A,
       [] { put16(SLOT2 + 6, 852); },
       [] {
         EXPECT_EQ(get16(SLOT2 + 6), 852);
         EXPECT_EQ(g_widescreen.edge_shifts, 0u);
       }},
      {"edge spawner row after a spawn (carry clear) moves it right", 0x01986A,
       [] {
         put16(SLOT2 + 6, 852);
         // A clear carry stands for a successful spawn; the other rows keep the preset carry.
         g_machine.cpu.sr &= static_cast<uint16_t>(~SR_C);
       },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 932); }},
      {"untiled row needs geometry 1", 0x02ED8A, [] { put16(SLOT2 + 6, 400); },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 400); }},
      {"untiled zero-is-left row moves x = 0", 0x016E04,
       [] {
         put16(::ram::scroll_geometry, 1);
         put16(SLOT2 + 6, 0);
       },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 0xFFB0); }},
      {"other untiled rows leave x = 0", 0x02ED8A,
       [] {
         put16(::ram::scroll_geometry, 1);
         put16(SLOT2 + 6, 0);
       },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 0); }},
      {"untiled row moves screen x 320 right", 0x03D2A2,
       [] {
         put16(::ram::scroll_geometry, 1);
         put16(SLOT2 + 6, 320);
       },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 400); }},
      {"stage 3 geometry 5 never shifts", 0x01378C,
       [] {
         put16(::ram::stage_id, 3);
         put16(::ram::scroll_geometry, 5);
         put16(SLOT2 + 6, 900);
       },
       [] { EXPECT_EQ(get16(SLOT2 + 6), 900); }},
  };
  // Each case rebuilds the scene, zeroes RAM $FFC000-$FFDFFF where the slots lie, and resets both
  // counters, so no case sees another's effects.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_tiled_scene(500, 100, 0, 1000, 2000);
    std::memset(g_machine.m68k_ram + 0xC000, 0, 0x2000);
    g_widescreen.spawned = g_widescreen.edge_shifts = 0;
    cpu().sr = all_cc;
    c.setup();
    // Every hook in this table returns 0; only the layout spawner test expects 1.
    EXPECT_EQ(adapter_address_hook(c.address), 0);
    c.check();
  }
}

TEST_F(WidescreenHookTest, NothingWidenedWithOriginalRangeOrNativeWidth) {
  // Variant 0 selects the original spawn range. Variant 1 keeps the expanded range at the native
  // width 320, which leaves no extra pixels. In both cases the cull, edge and layout hooks change
  // nothing.
  for (int variant = 0; variant < 2; ++variant) {
    if (variant == 0) {
      ASSERT_EQ(widescreen_set_spawn_range("original"), 1);
    } else {
      ASSERT_EQ(widescreen_set_spawn_range("expanded"), 1);
      g_widescreen.last_width = 320;
    }
    put16(SLOT + 40, 560);
    cpu().sr = 0;
    EXPECT_EQ(widescreen_address_hook(0x0020AE), 0);
    EXPECT_EQ(cpu().sr, 0);
    put16(SLOT2 + 6, 804);
    EXPECT_EQ(widescreen_address_hook(0x01378C), 0);
    EXPECT_EQ(get16(SLOT2 + 6), 804);
    EXPECT_EQ(widescreen_address_hook(0x0113D8), 0);
    EXPECT_EQ(widescreen_address_hook(0x0115EA), 0);
    EXPECT_EQ(g_widescreen.spawned, 0u);
    // Capture and the spawn log still run.
    uint32_t published = g_widescreen.published;
    EXPECT_EQ(widescreen_address_hook(0x002358), 0);
    EXPECT_EQ(g_widescreen.published, published + 1);
  }
}

// ---- Layout spawner ------------------------------------------------------------

struct ChunkCall {
  // Registers seen by one call of a dispatched chunk routine.
  uint32_t routine, d2, d3, d4, d5, d6, d7, a4;
};
std::vector<ChunkCall> g_chunks;
void record(uint32_t routine) {
  const CpuBlock& c = g_machine.cpu;
  g_chunks.push_back({routine, c.d[2], c.d[3], c.d[4], c.d[5], c.d[6], c.d[7], c.a[4]});
  g_machine.cpu.d[0] = 0xDEAD;  // the routine's scratch; the hook must restore it
}
void chunk_high() { record(0x01150C); }
void chunk_low() { record(0x011548); }
// Maps the two chunk routine addresses to recorders in place of the game's code.
const DispatchEntry CHUNK_TABLE[2] = {{0x01150C, chunk_high}, {0x011548, chunk_low}};

TEST_F(WidescreenHookTest, LayoutSpawnerRunsBothRoutinesOverTheWideWindow) {
  dispatch_set_table(CHUNK_TABLE, 2);
  g_chunks.clear();
  make_tiled_scene(0, 100, -1, 0, 679);  // invalid limits: room [0, 1000)
  // The list word is indexed by geometry times two, and 0x8000 reaches A4 sign-extended as
  // $FFFF8000.
  put16(0x0116C2 + 2 * 4, 0x8000);         // list word for geometry 4 (sign-extended)
  // At width 1100 the chunks walk the whole room, so each routine runs four times with D6 = 0,
  // 256, 512, 768.
  g_widescreen.last_width = 1100;
  cpu().d[0] = 0x1234;
  cpu().pc = 0x0113D8;
  // D0, PC and SR are preset so the test can see the hook restore them after the recorders clobber
  // D0.
  cpu().sr = 0x2704;
  EXPECT_EQ(adapter_address_hook(0x0113D8), 1);
  ASSERT_EQ(g_chunks.size(), 8u);
  const uint32_t chunks[4] = {0, 256, 512, 768};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const ChunkCall& c = g_chunks[i];
    EXPECT_EQ(c.routine, i < 4 ? 0x01150Cu : 0x011548u);
    EXPECT_EQ(c.d6, chunks[i % 4]);
    EXPECT_EQ(c.d2, 0u);
    EXPECT_EQ(c.d4, 1000u);
    EXPECT_EQ(c.d3, 100u);
    // D5 is D3 + 256 = 356, and D7 is 100 for the first routine and 356 for the second.
    EXPECT_EQ(c.d5, 356u);
    EXPECT_EQ(c.d7, i < 4 ? 100u : 356u);
    EXPECT_EQ(c.a4, 0xFFFF8000u);
  }
  EXPECT_EQ(cpu().d[0], 0x1234u);
  EXPECT_EQ(cpu().pc, 0x0113D8u);
  EXPECT_EQ(cpu().sr, 0x2704);
}

TEST_F(WidescreenHookTest, LayoutSpawnerLeavesPlanarAndGeometryNineToTheGame) {
  dispatch_set_table(CHUNK_TABLE, 2);
  g_chunks.clear();
  put16(::ram::scroll_geometry, 1);
  // Geometry 1 and geometry 9 both return 0 and run neither routine.
  EXPECT_EQ(adapter_address_hook(0x0113D8), 0);
  put16(::ram::scroll_geometry, 9);
  EXPECT_EQ(adapter_address_hook(0x0113D8), 0);
  EXPECT_TRUE(g_chunks.empty());
}

// ---- Capture ---------------------------------------------------------------------

TEST_F(WidescreenHookTest, PiecesOfOneObject) {
  // Each screen-origin word is 128 below the camera: 372 gives x 500 and -28 gives y 100.
  put16(::ram::screen_origin, static_cast<uint16_t>(372));  // camera x 500
  put16((::ram::screen_origin + 4), static_cast<uint16_t>(-28));  // camera y 100
  put32(::ram::run_end, 0xFFC180);
  // $001FB0 starts a frame's staging, taking camera and stage from RAM.
  ASSERT_EQ(widescreen_address_hook(0x001FB0), 0);
  EXPECT_EQ(g_widescreen.staging.camera_x, 500);
  EXPECT_EQ(g_widescreen.staging.camera_y, 100);
  EXPECT_EQ(g_widescreen.staging.stage, 0x2Cu);

  // Object: type 59 (parallax), at (600, 200), facing, palette override $82.
  put16(SLOT, 59);
  put16(SLOT + 6, 600);
  put16(SLOT + 8, 0x4000);
  put16(SLOT + 10, 200);
  put8(SLOT + 24, 1);
  put8(SLOT + 25, 0x82);
  put8(SLOT + 26, 1);
  // Frame in ROM: two pieces. 3 wide x 2 high at (4, -16), size byte with
  // h-flip and palette 1; 1x1 at (0, 0) with v-flip.
  const uint32_t frame = 0x040000;
  put16(frame, 1);
  put16(frame + 2, 4);
  put16(frame + 4, static_cast<uint16_t>(-16));
  put8(frame + 7, 0x08 | 0x01 | 0x10 | 0x20);
  put16(frame + 8, 0x0123);
  put16(frame + 10, 0);
  put16(frame + 12, 0);
  put8(frame + 15, 0x80);
  put16(frame + 16, 0xF801);  // only bits 0-10 are the tile
  // $0021AE reads the frame at A4 for the object at A1. Its count word is one less than the number
  // of pieces.
  cpu().a[4] = frame;
  ASSERT_EQ(widescreen_address_hook(0x0021AE), 0);
  ASSERT_EQ(g_widescreen.staging.piece_count, 2u);
  const SpritePiece& a = g_widescreen.staging.pieces[0];
  // Facing mirrors the piece: x is the object's 600 less its offset 4 and its 24-pixel width,
  // giving 572.
  EXPECT_EQ(a.x, 600 - 4 - 16 - 8);
  EXPECT_EQ(a.y, 200 - 16);
  // h-flip = facing XOR size bit 4 = 0; palette 2 from the override; priority.
  EXPECT_EQ(a.attr, 0x0123 | 2 << 13 | 0x8000);
  EXPECT_EQ(a.size, 0x09);
  EXPECT_EQ(a.x_fraction, 0x4000);
  EXPECT_EQ(a.object, 0xC100);
  EXPECT_EQ(a.type, 59);
  EXPECT_EQ(a.parallax, 1);
  EXPECT_EQ(a.front, 0);  // below run_end's low word
  const SpritePiece& b = g_widescreen.staging.pieces[1];
  EXPECT_EQ(b.x, 600 - 0 - 0 - 8);
  EXPECT_EQ(b.attr, 0x0001 | 0x0800 | 0x1000 | 2 << 13 | 0x8000);

  // A screen-coordinate object sits at its sprite position; front at run_end.
  put32(::ram::run_end, 0xFFC100);
  put8(SLOT + 26, 0);
  put8(SLOT + 25, 0);
  put8(SLOT + 39, 4);
  // A screen object takes x and y from words +40 and +44 less 128, plus the piece offsets. That
  // gives 138 - 128 + 4 = 14 and 148 - 128 - 16 = 4. The piece is appended after the two already
  // staged, so it sits at index 2.
  put16(SLOT + 40, 128 + 10);
  put16(SLOT + 44, 128 + 20);
  put16(frame, 0);
  ASSERT_EQ(widescreen_address_hook(0x0021AE), 0);
  const SpritePiece& c = g_widescreen.staging.pieces[2];
  EXPECT_EQ(c.x, 14);
  EXPECT_EQ(c.y, 4);
  EXPECT_EQ(c.screen, 1);
  EXPECT_EQ(c.front, 1);
  EXPECT_EQ((c.attr >> 13) & 3, 1);  // size byte's palette without the override

  // A count word above 2,047 is ignored.
  put16(frame, 2048);
  // $0021AE does not reset staging, so the count stays 3.
  ASSERT_EQ(widescreen_address_hook(0x0021AE), 0);
  EXPECT_EQ(g_widescreen.staging.piece_count, 3u);
}

TEST_F(WidescreenHookTest, PieceOverflowCountsPastTwoThousandFortyEight) {
  const uint32_t frame = 0x040000;
  put16(frame, 2047);  // 2,048 pieces
  cpu().a[4] = frame;
  ASSERT_EQ(widescreen_address_hook(0x001FB0), 0);
  ASSERT_EQ(widescreen_address_hook(0x0021AE), 0);
  // 2,048 pieces fill staging without overflow, and the next piece is dropped and counted in
  // sprite_overflow.
  EXPECT_EQ(g_widescreen.staging.piece_count, 2048u);
  EXPECT_EQ(g_widescreen.sprite_overflow, 0u);
  put16(frame, 0);
  ASSERT_EQ(widescreen_address_hook(0x0021AE), 0);
  EXPECT_EQ(g_widescreen.sprite_overflow, 1u);
}

TEST_F(WidescreenHookTest, SnapshotGoesToTheRing) {
  // $002358 copies the sprite table at $FFF780 and work RAM into ring[serial % 3], numbering
  // serials from 1 and counting each in published.
  put8(0xFFF780, 0x5A);
  put8(0xFF1234, 0x77);
  for (uint32_t n = 1; n <= 4; ++n) {
    put8(0xFFF781, static_cast<uint8_t>(n));
    ASSERT_EQ(widescreen_address_hook(0x002358), 0);
    const WidescreenSnapshot& r = g_widescreen.ring[n % 3];
    EXPECT_EQ(r.serial, n);
    EXPECT_EQ(r.sprite_table[0], 0x5A);
    EXPECT_EQ(r.sprite_table[1], n);
    EXPECT_EQ(r.ram[0x1234], 0x77);
  }
  EXPECT_EQ(g_widescreen.published, 4u);
}

TEST_F(WidescreenHookTest, ModeOffCapturesNothing) {
  ASSERT_EQ(widescreen_set_mode("off"), 1);
  cpu().d[2] = 31;
  cpu().a[3] = 0xFFF600;
  cpu().a[4] = 0x040000;
  // With mode off, none of these hooks publishes, stages pieces or records waves.
  for (uint32_t a : {0x001FB0u, 0x0021AEu, 0x002358u, 0x007DFCu, 0x0069BEu}) EXPECT_EQ(widescreen_address_hook(a), 0);
  EXPECT_EQ(g_widescreen.published, 0u);
  EXPECT_EQ(g_widescreen.wave_counter, 0u);
  EXPECT_EQ(g_widescreen.staging.piece_count, 0u);
}

TEST_F(WidescreenHookTest, WaveRecords) {
  put16(::ram::camera_y, 0x0123);
  put16(::ram::colwave_plane, 1);
  struct Case {
    uint32_t d2, a3;
    bool recorded;
    int set;
  };
  // A record is made only when D2's low word is 31, so 0x1001F counts and 30 does not. A3 $FFF600
  // writes set 0 and $FFF602 set 1, while $FFF604 is ignored.
  const Case cases[] = {{30, 0xFFF600, false, 0}, {31, 0xFFF604, false, 0}, {31, 0xFFF600, true, 0},
                        {31, 0xFFF602, true, 1}, {0x1001F, 0xFFF602, true, 1}};
  uint32_t counter = 0;
  for (const Case& c : cases) {
    cpu().d[2] = c.d2;
    cpu().a[3] = c.a3;
    cpu().d[1] = 0xAAAA0011;
    cpu().d[6] = 0x22;
    cpu().a[5] = 0x33;
    cpu().a[4] = 0x44;
    cpu().d[0] = 0x1F;
    ASSERT_EQ(widescreen_address_hook(0x007DFC), 0);
    if (!c.recorded) {
      EXPECT_EQ(g_widescreen.wave_counter, counter);
      continue;
    }
    ++counter;
    // Both sets share wave_counter, and each set keeps four records indexed by counter & 3.
    const WaveRecord& r = g_widescreen.waves[c.set][counter & 3];
    EXPECT_EQ(r.serial, counter);
    // phase is D1's low byte, 0x11 of 0xAAAA0011.
    EXPECT_EQ(r.phase, 0x11);
    EXPECT_EQ(r.step, 0x22);
    EXPECT_EQ(r.offset, 0x33);
    EXPECT_EQ(r.base, 0x44);
    EXPECT_EQ(r.shift, 15);
    EXPECT_EQ(r.camera_y, 0x0123);
    EXPECT_EQ(r.floor, 1);
  }
}

TEST_F(WidescreenHookTest, BandRecords) {
  put16(::ram::scroll_mode, 2);
  // Each call fills one entry, where A3 from $FFEC00 to $FFEC3E selects entry (A3 - $FFEC00) / 2.
  auto band = [](uint32_t a3, uint32_t d3, uint32_t d4, uint32_t d5) {
    g_machine.cpu.a[3] = a3;
    g_machine.cpu.d[3] = d3;
    g_machine.cpu.d[4] = d4;
    g_machine.cpu.d[5] = d5;
    return widescreen_address_hook(0x006AD2);
  };
  ASSERT_EQ(band(0xFFEC00, 2, 0x00100000, 0x00080000), 0);
  EXPECT_EQ(g_widescreen.band_counter, 1u);
  const BandRecord& r = g_widescreen.bands[1];
  EXPECT_EQ(r.serial, 1u);
  EXPECT_EQ(r.scroll_mode, 2u);
  EXPECT_EQ(r.stage, 0x2Cu);
  // With shift 2 from D3, base is D4 less 2 << 16.
  EXPECT_EQ(r.entries[0].base, 0x00100000 - 0x00020000);
  EXPECT_EQ(r.entries[0].source, 0x00080000);
  EXPECT_EQ(r.entries[0].scroll, 0xFFF0);  // high word of -D4
  EXPECT_EQ(r.entries[0].shift, 2);
  EXPECT_EQ(r.entries[0].valid, 1);
  ASSERT_EQ(band(0xFFEC3E, 0, 0x00050000, 0x7), 0);
  EXPECT_EQ(r.entries[31].valid, 1);
  EXPECT_EQ(r.entries[31].base, 0x00050000);  // shift 0: D4 itself
  // Odd addresses, $FFEC40 past entry 31 and $FFEBFE before entry 0 are ignored, as is a D3 with
  // bit 5 set. That leaves only two valid entries.
  for (uint32_t bad : {0xFFEC41u, 0xFFEC40u, 0xFFEBFEu}) ASSERT_EQ(band(bad, 0, 1, 1), 0);
  ASSERT_EQ(band(0xFFEC02, 0x20, 1, 1), 0);  // D3 bit 5 set
  int valid = 0;
  for (const BandEntry& e : r.entries) valid += e.valid;
  EXPECT_EQ(valid, 2);
  // The next $EC00 starts a fresh record.
  ASSERT_EQ(band(0xFFEC00, 0, 1, 1), 0);
  EXPECT_EQ(g_widescreen.bands[2].serial, 2u);
  EXPECT_EQ(g_widescreen.bands[1].serial, 1u);
}

// ---- Spawn log ---------------------------------------------------------------------

void set_return_address(uint32_t sp, uint32_t address) { put32(sp, address); }

TEST_F(WidescreenHookTest, SpawnLogFromClearsAndTypeChanges) {
  cpu().a[1] = 0xFFB800;  // the creator at A1
  put16(0xFFB800, 0x0042);
  set_return_address(0xFFFE00, 0x00012345);
  cpu().a[2] = 0xFFC380;  // slot 7
  // $0116B0 logs a spawn for the slot at A2. Caller and writer are the low 24 bits of the return
  // address, and creator joins the word at A1 (0x0042) with A1's low word (0xB800). filled stays 0
  // until the next upload.
  ASSERT_EQ(widescreen_address_hook(0x0116B0), 0);
  ASSERT_EQ(g_widescreen.spawn_count, 1u);
  const SpawnRecord& r0 = g_widescreen.spawn_log[0];
  EXPECT_EQ(r0.caller, 0x012345u);
  EXPECT_EQ(r0.writer, 0x012345u);
  EXPECT_EQ(r0.creator, 0x0042B800u);
  EXPECT_EQ(r0.slot, 0xC380);
  EXPECT_EQ(r0.filled, 0);

  // The clear routine fills slot 7; the upload fills the record.
  put16(0xFFC380, 12);
  put16(0xFFC380 + 6, 700);
  put8(0xFFC380 + 39, 0x21);
  // The upload fills the record from the slot: x 700 less camera 500 gives screen_x 200, and flags
  // come from byte 39.
  ASSERT_EQ(widescreen_address_hook(0x002358), 0);
  EXPECT_EQ(r0.filled, 1);
  EXPECT_EQ(r0.type, 12);
  EXPECT_EQ(r0.x, 700);
  EXPECT_EQ(r0.camera, 500);
  EXPECT_EQ(r0.screen_x, 200);  // x - camera
  EXPECT_EQ(r0.map, 4);
  EXPECT_EQ(r0.stage, 0x2C);
  EXPECT_EQ(r0.flags, 0x21);
  EXPECT_EQ(r0.shift, 0);
  EXPECT_EQ(g_widescreen.spawn_count, 1u);  // noted slot 7: not logged again

  // Slot 9 is written directly; the watch names its writer.
  set_return_address(0xFFFE00, 0x00ABCDEF);
  // Only a write to a slot's type word notes the writer; offset 2 is ignored.
  widescreen_slot_write_watch(0xFFC480, 0, 0);
  widescreen_slot_write_watch(0xFFC482, 0, 0);  // not the type word: ignored
  put16(0xFFC480, 33);
  put16(0xFFC480 + 40, 128 + 50);
  // The upload sees slot 9's new type and logs a record with no caller and the watched writer. Its
  // screen_x 50 is word +40 less 128.
  ASSERT_EQ(widescreen_address_hook(0x002358), 0);
  ASSERT_EQ(g_widescreen.spawn_count, 2u);
  const SpawnRecord& r1 = g_widescreen.spawn_log[1];
  EXPECT_EQ(r1.slot, 0xC480);
  EXPECT_EQ(r1.caller, 0u);
  EXPECT_EQ(r1.writer, 0xABCDEFu);
  EXPECT_EQ(r1.type, 33);
  EXPECT_EQ(r1.screen_x, 50);
  EXPECT_EQ(r1.filled, 1);

  // The same type written again is not a new spawn.
  put16(0xFFC480, 33);
  ASSERT_EQ(widescreen_address_hook(0x002358), 0);
  EXPECT_EQ(g_widescreen.spawn_count, 2u);
  EXPECT_EQ(g_widescreen.processed, 2u);
}

TEST_F(WidescreenHookTest, SpawnLogSkipsRecordsBeyondTheRing) {
  cpu().a[2] = 0xFFC100;
  // 4,100 spawns overrun the 4,096-entry ring, but spawn_count keeps all of them.
  for (int i = 0; i < 4100; ++i) ASSERT_EQ(widescreen_address_hook(0x0116B0), 0);
  cpu().a[2] = 0xFFE000;  // outside the object table: ignored
  ASSERT_EQ(widescreen_address_hook(0x0116B0), 0);
  EXPECT_EQ(g_widescreen.spawn_count, 4100u);
  // The upload processes all 4,100 but fills only the 4,096 records still held.
  ASSERT_EQ(widescreen_address_hook(0x002358), 0);
  EXPECT_EQ(g_widescreen.processed, 4100u);
  int filled = 0;
  for (const SpawnRecord& r : g_widescreen.spawn_log) filled += r.filled;
  EXPECT_EQ(filled, 4096);
}

TEST_F(WidescreenHookTest, WriteWatchOnlyTypeWordsOfPoolSlots) {
  set_return_address(0xFFFE00, 0x00111111);
  widescreen_slot_write_watch(0xFFC001, 0, 0);  // slot 0 (below $FFC100)
  widescreen_slot_write_watch(0xFFC101, 0, 0);  // slot 2, low byte
  widescreen_slot_write_watch(0xFFDF80, 0, 0);  // slot 63
  widescreen_slot_write_watch(0xFFE000, 0, 0);
  // Slots are $80 bytes from $FFC000, so $FFC101 is slot 2 and $FFDF80 is slot 63. The watch
  // covers slots 2 to 63 and accepts either byte of the type word.
  EXPECT_EQ(g_widescreen.slot_watch[0].writer, 0u);
  EXPECT_EQ(g_widescreen.slot_watch[2].writer, 0x111111u);
  EXPECT_EQ(g_widescreen.slot_watch[63].writer, 0x111111u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
