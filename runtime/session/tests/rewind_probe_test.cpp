// Snapshot store, rewind ring, thumbnails, the determinism probe and the machine hash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "runtime/exec/machine.h"
#include "runtime/session/rb_probe.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/session/tick.h"
#include "state_machine_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace state_test;

namespace {

// A four-byte heap blob of one repeated byte, made with malloc so that a store that accepts it can
// keep it; only the refused blob below is freed by the test.
uint8_t* blob_of(uint8_t fill) {
  uint8_t* b = static_cast<uint8_t*>(malloc(4));
  memset(b, fill, 4);
  return b;
}

// One presented frame: a picture whose pixels say which frame it was.
void present(uint32_t tag) {
  // Static, so the 320 by 224 picture is not on the stack. Every pixel carries the tag, so any
  // thumbnail sample of it reads the tag back, with the top byte set, as the rewind checks show
  // with 0xFF000000 | tag.
  static uint32_t frame[320 * 224];
  for (uint32_t& p : frame) p = tag;
  // With the ring on, each call here also takes a capture: after ten presents with interval 1, the
  // keys held are the last frames' numbers.
  rewind_frame(frame, 320, 320, 224);
}

}  // namespace

// A request of 0 gets 40, and one above 512 is held to 512. Destroy and count accept null, which
// reads as an empty store.
TEST(SnapshotStore, CapacityLimits) {
  struct {
    uint32_t asked, got;
  } cases[] = {{0, 40}, {1, 1}, {512, 512}, {600, 512}};
  for (auto c : cases) {
    SnapshotStore* s = snapstore_create(c.asked);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(snapstore_capacity(s), c.got) << c.asked;
    snapstore_destroy(s);
  }
  snapstore_destroy(nullptr);
  EXPECT_EQ(snapstore_count(nullptr), 0u);
}

// Capacity 3 is filled by keys 10 to 12, so the put of 13 must evict. Key 10 is both the smallest
// key and the earliest put, so either order picks it.
TEST(SnapshotStore, PutReplacesEvictsTheOldestAndDropsNewerKeys) {
  SnapshotStore* s = snapstore_create(3);
  // A null blob is refused, and so is a zero size.
  EXPECT_EQ(snapstore_put(s, 5, nullptr, 4), 0);
  uint8_t* kept = blob_of(0);
  EXPECT_EQ(snapstore_put(s, 5, kept, 0), 0);  // refused: the blob stays the caller's
  free(kept);
  for (uint32_t k : {10u, 11u, 12u}) ASSERT_EQ(snapstore_put(s, k, blob_of(static_cast<uint8_t>(k)), 4), 1);
  // The same key again replaces in place: the count stays 3 and the new bytes, 0xEE, read back
  // with size 4.
  ASSERT_EQ(snapstore_put(s, 11, blob_of(0xEE), 4), 1);
  EXPECT_EQ(snapstore_count(s), 3u);
  uint64_t size = 0;
  EXPECT_EQ(snapstore_get(s, 11, &size)[0], 0xEE);
  EXPECT_EQ(size, 4u);
  ASSERT_EQ(snapstore_put(s, 13, blob_of(13), 4), 1);  // full: evicts key 10
  EXPECT_FALSE(snapstore_contains(s, 10));
  EXPECT_EQ(snapstore_min_key(s), 11u);
  EXPECT_EQ(snapstore_max_key(s), 13u);
  // Drops every key above 11, here 12 and 13, and returns how many went.
  EXPECT_EQ(snapstore_drop_after(s, 11), 2u);
  EXPECT_EQ(snapstore_count(s), 1u);
  // A missing key gives null and sets the size to 0.
  EXPECT_EQ(snapstore_get(s, 12, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(snapstore_remove(s, 11), 1);
  // An empty store reports 0 as its smallest key.
  EXPECT_EQ(snapstore_min_key(s), 0u);
  snapstore_destroy(s);
}

// The settings' depth and interval, or the environment's, held to the ring's
// range; an environment value that is no number leaves the settings' one,
// and each that is not taken as written is named.
TEST_F(StateTest, RewindSettingsAreClamped) {
  // A setting out of range is held without a line: 2/0 becomes 4/1, and 1000/61 becomes 240/60.
  // TESSARY_REWIND of "0" or "00" turns the ring off, an empty one changes nothing, and "1" cannot
  // turn on a ring the settings disabled. An empty depth or interval leaves the settings' value.
  struct Case {
    const char* env_rewind;
    const char* env_depth;
    const char* env_interval;
    int enabled, depth, interval;
    bool ring;
    int want_depth, want_interval;
    const char* said;  // one [env] line, or "" for none
  } cases[] = {
      {nullptr, nullptr, nullptr, 1, 2, 0, true, 4, 1, ""},
      {nullptr, nullptr, nullptr, 1, 1000, 61, true, 240, 60, ""},
      {nullptr, "12", "3", 1, 40, 1, true, 12, 3, ""},
      {nullptr, "", "", 1, 40, 5, true, 40, 5, ""},
      {"0", nullptr, nullptr, 1, 40, 5, false, 40, 5, ""},
      {"00", nullptr, nullptr, 1, 40, 5, false, 40, 5, ""},
      {"", nullptr, nullptr, 1, 40, 5, true, 40, 5, ""},
      {"1", nullptr, nullptr, 0, 40, 5, false, 40, 5, ""},
      // atoi read "abc" as 0, held to 4, although the settings said 40.
      {nullptr, "abc", nullptr, 1, 40, 5, true, 40, 5,
       "[env] TESSARY_REWIND_DEPTH=abc is not a whole number from 4 to 240; ignored"},
      {nullptr, "12x", nullptr, 1, 40, 5, true, 40, 5,
       "[env] TESSARY_REWIND_DEPTH=12x is not a whole number from 4 to 240; ignored"},
      {nullptr, "100000", nullptr, 1, 40, 5, true, 240, 5,
       "[env] TESSARY_REWIND_DEPTH=100000 is not a whole number from 4 to 240; held to 240"},
      // Numbers have no sign: a negative value is no number, not one below 1.
      {nullptr, nullptr, "-3", 1, 40, 5, true, 40, 5,
       "[env] TESSARY_REWIND_INTERVAL=-3 is not a whole number from 1 to 60; ignored"},
      {nullptr, "-5", nullptr, 1, 40, 5, true, 40, 5,
       "[env] TESSARY_REWIND_DEPTH=-5 is not a whole number from 4 to 240; ignored"},
      {nullptr, nullptr, "+7", 1, 40, 5, true, 40, 5,
       "[env] TESSARY_REWIND_INTERVAL=+7 is not a whole number from 1 to 60; ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << "/" << c.interval << " env " << (c.env_rewind ? c.env_rewind : "-")
                                    << " " << (c.env_depth ? c.env_depth : "-") << "/"
                                    << (c.env_interval ? c.env_interval : "-"));
    // A null value unsets the variable, so each case sees only what it names and nothing the
    // previous case left.
    auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
    set("TESSARY_REWIND", c.env_rewind);
    set("TESSARY_REWIND_DEPTH", c.env_depth);
    set("TESSARY_REWIND_INTERVAL", c.env_interval);
    testing::internal::CaptureStderr();
    rewind_init(exe_dir().c_str(), c.enabled, c.depth, c.interval);
    const std::string err = testing::internal::GetCapturedStderr();
    // The ring exists exactly when a store was made.
    EXPECT_EQ(g_rewind.store != nullptr, c.ring);
    EXPECT_EQ(g_rewind.depth, c.want_depth);
    EXPECT_EQ(g_rewind.interval, c.want_interval);
    // The expected line is there, and no other [env] line comes before it.
    if (c.said[0]) {
      EXPECT_NE(err.find(std::string(c.said) + "\n"), std::string::npos) << err;
    }
    // With no line expected, both sides are npos only when no [env] text appears at all.
    EXPECT_EQ(err.find("[env]"), c.said[0] ? err.find(std::string(c.said) + "\n") : std::string::npos) << err;
  }
  // Cleared so that later tests start from the settings alone.
  unsetenv("TESSARY_REWIND");
  unsetenv("TESSARY_REWIND_DEPTH");
  unsetenv("TESSARY_REWIND_INTERVAL");
}

TEST_F(StateTest, RewindGoesBackExactlyTheChosenNumberOfCaptures) {
  testing::internal::CaptureStderr();
  rewind_init(exe_dir().c_str(), 1, 4, 1);
  std::vector<RbDigest> at_capture(11);
  for (uint32_t f = 1; f <= 10; ++f) {
    // The press on frame 5 makes the captures differ, so restoring the wrong one shows in the
    // digest.
    run_frames(1, f == 5 ? 0x40 : 0);
    // Taken before present(f), so it is the state that the capture under key f holds; index 0
    // stays unused.
    rb_digest(&at_capture[f]);
    present(f);
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[rewind] 4 snapshots, interval 1 (0.1 seconds)"), std::string::npos) << log;
  EXPECT_NE(log.find("[rewind] snapshot size "), std::string::npos);
  EXPECT_EQ(g_rewind.retained, 4);
  EXPECT_EQ(snapstore_count(g_rewind.store), 4u);
  // A ring of 4 after ten captures keeps keys 7 to 10, and 1 to 6 were evicted.
  for (uint32_t k = 7; k <= 10; ++k) EXPECT_TRUE(snapstore_contains(g_rewind.store, k)) << k;
  // Thumbnails count from the newest: 0 is frame 10's picture, 3 is frame 7's, and 4 is past the
  // ring.
  EXPECT_EQ(rewind_thumb(0)[0], 0xFF000000u | 10);
  EXPECT_EQ(rewind_thumb(3)[0], 0xFF000000u | 7);
  EXPECT_EQ(rewind_thumb(4), nullptr);

  ASSERT_EQ(rewind_go_back(2), 1);  // two captures back from the newest: key 8
  RbDigest now;
  rb_digest(&now);
  EXPECT_EQ(now.total, at_capture[8].total);
  // The captures newer than the target are dropped, leaving keys 7 and 8.
  EXPECT_EQ(g_rewind.retained, 2);
  EXPECT_FALSE(snapstore_contains(g_rewind.store, 9));
  EXPECT_FALSE(snapstore_contains(g_rewind.store, 10));
  EXPECT_EQ(rewind_thumb(0)[0], 0xFF000000u | 8);
  run_frames(1);
  present(99);
  // The next capture reuses key 9: keys continue from the restored capture, not from 10.
  EXPECT_TRUE(snapstore_contains(g_rewind.store, 9));
  EXPECT_EQ(g_rewind.retained, 3);
  // Going back n needs n+1 captures, since index 0 is the newest.
  EXPECT_EQ(rewind_go_back(3), 0);  // only three held
}

TEST_F(StateTest, ARefusedRewindKeepsTheRingAndTheMachine) {
  testing::internal::CaptureStderr();
  rewind_init(exe_dir().c_str(), 1, 4, 1);
  for (uint32_t f = 1; f <= 4; ++f) {
    run_frames(1);
    present(f);
  }
  // Damage the oldest capture's chip block so that its load is refused after earlier sections loaded.
  uint64_t size = 0;
  // The damage is written through the pointer get returns, so the next load reads the changed
  // byte.
  uint8_t* blob = const_cast<uint8_t*>(snapstore_get(g_rewind.store, 1, &size));
  ASSERT_NE(blob, nullptr);
  size_t offsets[RB_SECTION_COUNT], sizes[RB_SECTION_COUNT];
  // Splits the blob into its sections' offsets and sizes, so the write below lands inside section
  // 4.
  ASSERT_EQ(rb_blob_parse(blob, size, offsets, sizes), 1);
  blob[offsets[4] + 65824 + 8208] = 9;  // z80_busreq of the chip block: not a flag
  // Taken before the attempt: a refused load must leave the machine as it was, even though earlier
  // sections had already loaded.
  const uint64_t before = machine_state_hash(nullptr);
  // Three back from key 4 is key 1, the damaged capture.
  EXPECT_EQ(rewind_go_back(3), 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("section machine rejected"), std::string::npos) << log;
  EXPECT_EQ(machine_state_hash(nullptr), before);
  // Nothing is dropped and the key counter stays at 4, so the next capture still follows key 4.
  EXPECT_EQ(g_rewind.retained, 4);
  EXPECT_EQ(g_rewind.sequence, 4u);
}

TEST_F(StateTest, ThumbnailFilesRoundTripAndShortOnesAreInvalid) {
  // Enabled is 0 here, so the ring stays off.
  rewind_init(exe_dir().c_str(), 0, 4, 1);  // no ring: the thumbnail is still made
  uint32_t frame[64 * 45];
  // Each pixel differs by its index, so a sample shows which source pixel it came from. The top
  // byte is 0 here and 0xFF in the thumbnail.
  for (int i = 0; i < 64 * 45; ++i) frame[i] = 0x00123456u + static_cast<uint32_t>(i);
  rewind_frame(frame, 64, 64, 45);
  EXPECT_EQ(g_thumb_current[0], 0xFF123456u);
  EXPECT_EQ(g_thumb_current[1], 0xFF123456u);  // column 1 of 128 samples source column 0
  EXPECT_EQ(g_thumb_current[2], 0xFF123457u);
  // Thumbnail row 2 samples source row 1, which starts 64 pixels later: rows are doubled as
  // columns are.
  EXPECT_EQ(g_thumb_current[THUMB_W * 2], 0xFF123456u + 64);
  // Writes slot 4's thumbnail file beside its save name. The scan below reports it once
  // native_save_4.bin exists.
  thumb_save_after_native_save(4);
  thumb_save_after_native_save(10);  // not a slot: nothing written
  write_bytes(exe_dir() + "native_save_4.bin", "x");
  thumb_scan_slots();
  // Slots count from 1 and the arrays from 0, so slot 4 is index 3.
  EXPECT_TRUE(g_slot_exists[3]);
  EXPECT_TRUE(g_slot_thumb_ok[3]);
  EXPECT_EQ(memcmp(g_slot_thumbs[3], g_thumb_current, sizeof g_thumb_current), 0);
  std::string file = read_bytes(exe_dir() + "native_save_4.bin.thumb");
  ASSERT_EQ(file.size(), THUMB_FILE_SIZE);
  EXPECT_EQ(file.substr(0, 8), std::string("GTHUMB1\0", 8));
  // One byte short: the thumbnail is refused by its size.
  write_bytes(exe_dir() + "native_save_4.bin.thumb", file.substr(0, THUMB_FILE_SIZE - 1));
  thumb_scan_slots();
  EXPECT_FALSE(g_slot_thumb_ok[3]);
  // The right size but a wrong first magic byte is refused too.
  file[0] = 'X';
  write_bytes(exe_dir() + "native_save_4.bin.thumb", file);
  thumb_scan_slots();
  EXPECT_FALSE(g_slot_thumb_ok[3]);
  EXPECT_FALSE(std::ifstream(exe_dir() + "native_save_10.bin.thumb").good());
  // Removed because exe_dir is shared by the tests.
  remove((exe_dir() + "native_save_4.bin").c_str());
  remove((exe_dir() + "native_save_4.bin.thumb").c_str());
}

// Beyond the stated bounds, the depth is also kept below the period, though never under 1, without
// a line: "10:20" gives 9 and "1" gives 1. A period of 0, or an empty value, leaves the probe
// unarmed and says nothing.
TEST_F(StateTest, ProbeSettingsFromTheEnvironment) {
  struct Case {
    const char* value;
    int period, depth;
    const char* said;  // the [env] line's outcome, or "" for none
  } cases[] = {{"10", 10, 8, ""},
               {"10:20", 10, 9, ""},
               {"1", 1, 1, ""},
               {"5:0", 5, 1, "held to 5:1"},
               {"5:3", 5, 3, ""},
               {"100:200", 100, 64, "held to 100:64"},
               {"2000000000", 1000000000, 8, "held to 1000000000"},
               {"0", 0, 8, ""},
               {"", 0, 8, ""},
               {"-4", 0, 8, "ignored"},
               {"5:-1", 0, 8, "ignored"},
               // strtol took the number before anything else.
               {"10x", 0, 8, "ignored"},
               {"10:3x", 0, 8, "ignored"},
               {"10:", 0, 8, "ignored"},
               {"+10", 0, 8, "ignored"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Reset so that the next arming reads the variable afresh.
    rb_probe_reset();
    setenv("GENESIS_RB_PROBE", c.value, 1);
    testing::internal::CaptureStderr();
    int armed = rb_probe_armed();
    const std::string err = testing::internal::GetCapturedStderr();
    // Armed exactly when a period above 0 was taken.
    EXPECT_EQ(armed, c.period > 0 ? 1 : 0);
    EXPECT_EQ(rb_probe_counters().period, c.period);
    EXPECT_EQ(rb_probe_counters().depth, c.depth);
    const std::string line = std::string("[env] GENESIS_RB_PROBE=") + c.value +
                             " is not N or N:D, N a whole number from 0 to 1000000000 and D from 1 to 64; " + c.said +
                             "\n";
    if (c.said[0]) {
      EXPECT_NE(err.find(line), std::string::npos) << err;
    }
    EXPECT_EQ(err.find("[env]"), c.said[0] ? err.find(line) : std::string::npos) << err;
  }
  // The probe's switches and the self-test's frame are numbers too.
  rb_probe_reset();
  unsetenv("GENESIS_RB_PROBE");
  setenv("GENESIS_RB_SELFTEST", "soon", 1);
  setenv("GENESIS_RB_PROBE_STATICS", "yes", 1);
  testing::internal::CaptureStderr();
  // Neither bad value arms the probe, since no period is set either.
  EXPECT_EQ(rb_probe_armed(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[env] GENESIS_RB_SELFTEST=soon is not a whole number from 0 to 4294967295; ignored\n"),
            std::string::npos) << err;
  EXPECT_NE(err.find("[env] GENESIS_RB_PROBE_STATICS=yes is not a whole number from 0 to 2147483647; ignored\n"),
            std::string::npos) << err;
  unsetenv("GENESIS_RB_PROBE_STATICS");
  rb_probe_reset();
  unsetenv("GENESIS_RB_PROBE");
  setenv("GENESIS_RB_SELFTEST", "0", 1);
  EXPECT_EQ(rb_probe_armed(), 1);  // the self-test alone arms it
  testing::internal::CaptureStderr();
  // The self-test runs on the first pre-tick, tick 0 here.
  rb_probe_pre_tick();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("rb_probe: selftest at tick 0"), std::string::npos);
  EXPECT_NE(log.find("[rb_selftest] PASS"), std::string::npos) << log;
}

namespace {

// The frame loop's order: pre-tick, tick, post-tick.
void probed_frames(int n, uint16_t pad) {
  // All hooks are null: the ticks run with nothing attached.
  static const TickHooks HOOKS{nullptr, nullptr, nullptr, nullptr, nullptr};
  TickInput in{};
  in.active_players = 1;
  for (int i = 0; i < n; ++i) {
    in.pads[0] = (i / 7) % 2 ? pad : 0;  // presses come and go, so replays must follow the recorded input
    if (rb_probe_armed()) rb_probe_pre_tick();
    // The post-tick follows only a tick that returned nonzero, and armed is asked again after the
    // tick.
    if (session_tick(&in, nullptr, &HOOKS) && rb_probe_armed()) rb_probe_post_tick();
  }
}

}  // namespace

TEST_F(StateTest, ProbeReportsEveryPassOkWhileTheCartridgePlays) {
  setenv("GENESIS_RB_PROBE", "10:3", 1);
  testing::internal::CaptureStderr();
  probed_frames(300, 0x40);
  rb_probe_report();
  std::string log = testing::internal::GetCapturedStderr();
  RbProbeCounters c = rb_probe_counters();
  EXPECT_EQ(c.passes, 29u);  // passes start at ticks 10, 20, ... 290
  EXPECT_EQ(c.divergences, 0u) << log;
  EXPECT_EQ(c.asymmetric, 0u) << log;
  EXPECT_NE(log.find("rb_probe: armed period=10 depth=3 statics=0 stackscan=0"), std::string::npos);
  EXPECT_NE(log.find("rb_probe: pass=1 tick=10 depth=3 OK"), std::string::npos) << log;
  EXPECT_NE(log.find("rb_probe: pass=29 tick=290 depth=3 OK"), std::string::npos);
  // 87 re-simulated frames: 29 passes of depth 3 each.
  EXPECT_NE(log.find("rb_probe: cost resim  n=87 "), std::string::npos) << log;
  EXPECT_NE(log.find("rb_probe: summary passes=29 divergences=0 asymmetric=0 period=10 depth=3"),
            std::string::npos);
}

TEST_F(StateTest, ProbeNegativeControlDiverges) {
  struct Case {
    const char* section;
    const char* part;
  } cases[] = {{"ram", "ram"}, {"machine", "vdp"}, {"input", "input"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    // Each case starts from the same cold machine.
    reset_to_cold();
    setenv("GENESIS_RB_PROBE", "10:4", 1);
    // The section named here, read afresh by rb_state_reread_negctl, must make the probe report a
    // divergence or an asymmetry naming the part that lives in that section, so a probe that can
    // never fail would be caught.
    setenv("GENESIS_RB_NEGCTL_SKIP", c.section, 1);
    rb_state_reread_negctl();
    testing::internal::CaptureStderr();
    probed_frames(60, 0x40);
    std::string log = testing::internal::GetCapturedStderr();
    RbProbeCounters n = rb_probe_counters();
    // Ticks 0 to 59 start passes at 10, 20, 30, 40 and 50.
    EXPECT_EQ(n.passes, 5u);
    EXPECT_GT(n.divergences + n.asymmetric, 0u) << log;
    EXPECT_NE(log.find(c.part), std::string::npos);
    EXPECT_TRUE(log.find("rb_probe: ASYMMETRIC") != std::string::npos ||
                log.find("rb_probe: DIVERGE") != std::string::npos)
        << log;
  }
}

TEST_F(StateTest, ProbeStaticsAndStackScanReport) {
  setenv("GENESIS_RB_PROBE", "5:2", 1);
  setenv("GENESIS_RB_PROBE_STATICS", "1", 1);
  setenv("GENESIS_RB_PROBE_STACKSCAN", "1", 1);
  testing::internal::CaptureStderr();
  // Period 5 over 8 ticks gives the one pass that the pass=1 lines name.
  probed_frames(8, 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("statics=1 stackscan=1"), std::string::npos);
  EXPECT_NE(log.find("rb_probe: statics pass=1 not-restored runs="), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find("rb_probe: stackscan pass=1 words="), std::string::npos);
  EXPECT_EQ(rb_probe_counters().divergences, 0u);
}

TEST_F(StateTest, MachineHashCoversStateButNotThePc) {
  MachineHashRecord rec{};
  // rec receives the per-part digests, while null asks for the total alone.
  const uint64_t h0 = machine_state_hash(&rec);
  EXPECT_EQ(machine_state_hash(nullptr), h0);
  // Flipped and flipped back: the pc is left out of the hash, so the value must not move.
  g_machine.cpu.pc ^= 2;
  EXPECT_EQ(machine_state_hash(nullptr), h0);
  g_machine.cpu.pc ^= 2;

  struct Case {
    const char* name;
    MachineHashPart part;
    std::function<void()> poke;
  } cases[] = {
      {"work RAM", MH_RAM, [] { fault_arm_ram(0x10000 + 0x1234, 0x80); }},
      {"A1", MH_CPU, [] { fault_arm_reg(9, 1); }},
      {"D7", MH_CPU, [] { fault_arm_reg(7, 0x100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.poke();
    fault_apply();
    MachineHashRecord after{};
    EXPECT_NE(machine_state_hash(&after), h0);
    // Of the ten part digests, only the poked part's changes.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(after.digest[i] != rec.digest[i], i == c.part) << i;
    fault_apply();  // disarmed: changes nothing
    EXPECT_NE(machine_state_hash(nullptr), h0);
    c.poke();
    fault_apply();  // the same flip again restores it
    EXPECT_EQ(machine_state_hash(nullptr), h0);
  }
  // Index 16, even with every bit of the mask set, leaves the hash as it was.
  fault_arm_reg(16, 0xFFFFFFFF);
  fault_apply();
  EXPECT_EQ(machine_state_hash(nullptr), h0);
  fault_arm_ram(5, 1);
  // fault_clear disarms the pending RAM flip, so the apply after it changes nothing.
  fault_clear();
  fault_apply();
  EXPECT_EQ(machine_state_hash(nullptr), h0);
}

TEST_F(StateTest, ProbeDropsAPassWhenTheStateIsReplaced) {
  testing::internal::CaptureStderr();
  // Saved before the probe is armed, so loading it replaces the state under a pass that is still
  // recording.
  ASSERT_EQ(native_state_save("native_save_7.bin"), 1);
  setenv("GENESIS_RB_PROBE", "10:4", 1);
  probed_frames(12, 0x40);  // a pass is recording since tick 10
  ASSERT_EQ(native_state_load("native_save_7.bin"), 1);
  // Thirty more ticks follow the load. The tick count is not reset by it, as the drop line names
  // tick 12.
  probed_frames(30, 0x40);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("rb_probe: pass dropped at tick 12: the state was replaced"), std::string::npos) << log;
  RbProbeCounters c = rb_probe_counters();
  EXPECT_EQ(c.divergences, 0u) << log;
  EXPECT_EQ(c.passes, 2u);  // those started at ticks 20 and 30
  // Removed because the save lands in the shared exe_dir.
  remove((exe_dir() + "native_save_7.bin").c_str());
}

}  // namespace VXM_TEST_FILE
}  // namespace
