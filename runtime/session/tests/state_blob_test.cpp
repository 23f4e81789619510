// The state blob and native save states on the running smoke cartridge.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "launcher/core/launcher_types.h"
#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/native_state.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/sound/chip_write_queue.h"
#include "state_machine_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace state_test;

namespace {

// Saves the current machine into a buffer sized by rb_blob_size, then trims it to the length that
// rb_blob_save reports.
std::vector<uint8_t> save_blob() {
  std::vector<uint8_t> b(rb_blob_size());
  b.resize(rb_blob_save(b.data(), b.size()));
  return b;
}

// Reads four bytes at the given offset in host byte order; memcpy avoids an unaligned access.
uint32_t get_u32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  memcpy(&v, b.data() + at, 4);
  return v;
}

// Offset of a section's size field inside a blob.
size_t section_field(const std::vector<uint8_t>& blob, int row) {
  // rb_blob_parse fills in each section's payload offset and size. The size field is the four
  // bytes just before the payload, hence offsets[row] - 4.
  size_t offsets[RB_SECTION_COUNT], sizes[RB_SECTION_COUNT];
  EXPECT_EQ(rb_blob_parse(blob.data(), blob.size(), offsets, sizes), 1);
  return offsets[row] - 4;
}

// Two digests agree only when their totals and every per-section value match.
bool digests_equal(const RbDigest& a, const RbDigest& b) {
  return a.total == b.total && memcmp(a.per_id, b.per_id, sizeof a.per_id) == 0;
}

}  // namespace

// The blob starts with the magic 'GRB1' and the 32-bit value 10 at offset 4. Loading it back into
// the same machine must leave every section's digest unchanged.
TEST_F(StateTest, BlobSizeMatchesWhatIsSavedAndReloadingKeepsTheDigest) {
  run_frames(5);
  std::vector<uint8_t> blob = save_blob();
  ASSERT_GT(blob.size(), 8u + 65536 + 90600);
  EXPECT_EQ(blob.size(), rb_blob_size());
  EXPECT_EQ(memcmp(blob.data(), "GRB1", 4), 0);
  EXPECT_EQ(get_u32(blob, 4), 10u);
  RbDigest before, after;
  rb_digest(&before);
  EXPECT_NE(before.total, 0u);
  ASSERT_EQ(rb_state(blob.data(), blob.size()), 1);
  rb_digest(&after);
  EXPECT_TRUE(digests_equal(before, after));
}

// After loading the blob, the same 90 frames of input must give the same frame hashes and the same
// final machine hash, so the blob must hold everything that affects later frames.
TEST_F(StateTest, ReplayFromABlobGivesTheSameFrames) {
  std::vector<uint8_t> blob = save_blob();
  std::vector<uint64_t> first = run_frames(90, 0x40);  // holding A asks for sounds
  uint64_t machine_after = machine_state_hash(nullptr);
  ASSERT_EQ(rb_state(blob.data(), blob.size()), 1);
  EXPECT_EQ(run_frames(90, 0x40), first);
  EXPECT_EQ(machine_state_hash(nullptr), machine_after);
}

TEST_F(StateTest, MalformedOrRefusedBlobsLeaveTheMachineAsItWas) {
  run_frames(3);
  const std::vector<uint8_t> good = save_blob();
  run_frames(7);  // the machine moves on; a refused load must not take it back
  // Each case spoils a copy of a good blob in one way. The load must fail with the named message,
  // and the machine hash and digests must match the values taken just before it.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;
  } cases[] = {
      {"one byte appended", [](std::vector<uint8_t>& b) { b.push_back(0); }, "malformed blob"},
      {"one byte cut", [](std::vector<uint8_t>& b) { b.pop_back(); }, "malformed blob"},
      {"version 9", [](std::vector<uint8_t>& b) { b[4] = 9; }, "malformed blob"},
      {"other magic", [](std::vector<uint8_t>& b) { b[3] = '2'; }, "malformed blob"},
      {"too short", [](std::vector<uint8_t>& b) { b.resize(11); }, "malformed blob"},
      {"section size past the end",
       [](std::vector<uint8_t>& b) { b[section_field(b, 3) + 3] ^= 0x40; }, "malformed blob"},
      // Later sections refused after earlier ones loaded: all must be undone.
      {"cpu stored empty",
       [](std::vector<uint8_t>& b) {
         // Section 1's size is set to zero and its 76 payload bytes are removed. The blob still
         // parses, but the cpu section is refused.
         size_t at = section_field(b, 1);
         b.erase(b.begin() + at + 4, b.begin() + at + 4 + 76);
         memset(&b[at], 0, 4);
       },
       "section cpu rejected"},
      {"chip block flag out of range",
       [](std::vector<uint8_t>& b) {
         // Inside section 4's payload, the bus's z80_busreq field of the ChipBlock is set to 7,
         // which the machine section refuses.
         size_t at = section_field(b, 4) + 4;
         b[at + offsetof(ChipBlock, bus) + offsetof(BusIo, z80_busreq)] = 7;
       },
       "section machine rejected"},
      {"input of the wrong size",
       [](std::vector<uint8_t>& b) {
         // Section 8 grows by one byte and the first byte of its size field is set to 25. The blob
         // still parses, but the input section has the wrong size.
         size_t at = section_field(b, 8);
         b.insert(b.begin() + at + 4, 0);
         b[at] = 25;
       },
       "section input rejected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad = good;
    c.spoil(bad);
    // Hash and digests are taken fresh for each case, so a case that changed the machine fails on
    // its own check and not on the next one.
    const uint64_t hash_before = machine_state_hash(nullptr);
    RbDigest d_before, d_after;
    rb_digest(&d_before);
    testing::internal::CaptureStderr();
    EXPECT_EQ(rb_state(bad.data(), bad.size()), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_EQ(machine_state_hash(nullptr), hash_before);
    rb_digest(&d_after);
    EXPECT_TRUE(digests_equal(d_before, d_after));
  }
}

// With GENESIS_RB_NEGCTL_SKIP set to 'ram' and re-read, a load skips that section. RAM keeps the
// state it moved to, while every other listed section returns to the saved state.
TEST_F(StateTest, NegativeControlSkipsTheNamedSection) {
  const std::vector<uint8_t> blob = save_blob();
  RbDigest saved;
  rb_digest(&saved);
  run_frames(5);
  RbDigest moved;
  rb_digest(&moved);
  setenv("GENESIS_RB_NEGCTL_SKIP", "ram", 1);
  rb_state_reread_negctl();
  testing::internal::CaptureStderr();
  ASSERT_EQ(rb_state(blob.data(), blob.size()), 1);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("NEGATIVE CONTROL: section 'ram' is not restored"), std::string::npos);
  RbDigest now;
  rb_digest(&now);
  EXPECT_EQ(now.per_id[RB_ID_RAM], moved.per_id[RB_ID_RAM]);
  EXPECT_NE(now.per_id[RB_ID_RAM], saved.per_id[RB_ID_RAM]);
  for (uint32_t id : {RB_ID_CPU, RB_ID_SCHED, RB_ID_VDP, RB_ID_BUS, RB_ID_Z80, RB_ID_INPUT})
    EXPECT_EQ(now.per_id[id], saved.per_id[id]) << rb_digest_name(id);
}

// rb_selftest runs with sound playing and must report PASS without changing the machine hash. The
// log lists each section as checked or skipped.
TEST_F(StateTest, SelfTestPassesOnTheLiveMachine) {
  run_frames(70, 0x40);  // sound playing: FM and PSG have pending state
  const uint64_t before = machine_state_hash(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(rb_selftest(), 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[rb_selftest] exec     len="), std::string::npos) << log;
  EXPECT_NE(log.find("skipped (no mutable byte: host addresses or empty)"), std::string::npos);
  EXPECT_NE(log.find("[rb_selftest] game     len=0       skipped (empty)"), std::string::npos) << log;
  EXPECT_NE(log.find("[rb_selftest] PASS (0 failure(s))"), std::string::npos) << log;
  size_t ok_lines = 0;
  // Counts the lines ending in " OK", one for each section the self-test checked.
  for (size_t p = 0; (p = log.find(" OK\n", p)) != std::string::npos; ++p) ++ok_lines;
  EXPECT_EQ(ok_lines, 7u) << log;  // the chip-write queue is empty between frames
  EXPECT_NE(log.find("[rb_selftest] evq      len=4       skipped"), std::string::npos);
  EXPECT_EQ(machine_state_hash(nullptr), before);
}

// rb_digest_name covers ids 0 to 11 and answers '?' for 12. rb_fold32 combines the high and low
// halves, so halves of 1 and 2 give 3.
TEST_F(StateTest, DigestNamesAndFold) {
  const char* names[] = {"exec", "cpu", "sched", "ram", "vdp", "bus", "z80", "fm", "psg", "evq", "input", "game", "?"};
  for (uint32_t id = 0; id < 13; ++id) EXPECT_STREQ(rb_digest_name(id), names[id]);
  EXPECT_EQ(rb_fold32(0x0000000100000002ull), 3u);
}

// ---- Native save states --------------------------------------------------

TEST_F(StateTest, SaveRunLoadRunGivesTheSameFrames) {
  // Save after 10 frames and record 120 frames of input. Then start rewind and run 3 more frames
  // before loading, so the load must also drop rewind history and empty the event queue.
  run_frames(10);
  testing::internal::CaptureStderr();
  ASSERT_EQ(native_state_save("native_save_3.bin"), 1);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[SAVE] saved " + exe_dir() + "native_save_3.bin"), std::string::npos) << log;
  // The file begins with an 8-byte magic that includes its terminating zero byte.
  EXPECT_EQ(read_bytes(exe_dir() + "native_save_3.bin").substr(0, 8), std::string("GKOWNS2\0", 8));

  std::vector<uint64_t> first = run_frames(120, 0x40);
  rewind_init(exe_dir().c_str(), 1, 4, 1);
  run_frames(3);
  testing::internal::CaptureStderr();
  ASSERT_EQ(native_state_load("native_save_3.bin"), 1);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[LOAD] loaded " + exe_dir() + "native_save_3.bin"), std::string::npos) << log;
  EXPECT_EQ(g_rewind.retained, 0);
  EXPECT_EQ(evq_count(), 0u);
  EXPECT_EQ(run_frames(120, 0x40), first);
}

// A save and a load back to back, taken with sound playing, must leave the machine hash unchanged.
TEST_F(StateTest, SaveThenLoadKeepsTheMachineHash) {
  run_frames(33, 0x40);
  const uint64_t before = machine_state_hash(nullptr);
  testing::internal::CaptureStderr();
  ASSERT_EQ(native_state_save("native_save_5.bin"), 1);
  ASSERT_EQ(native_state_load("native_save_5.bin"), 1);
  testing::internal::GetCapturedStderr();
  // The chip-write queue is cleared by the load; at a frame boundary it is empty anyway.
  EXPECT_EQ(machine_state_hash(nullptr), before);
}

// Each case writes corrupt bytes to a file and loads it. The load must return 0, print the case's
// message and never "loaded", and leave the hash and digests as they were.
TEST_F(StateTest, CorruptNativeSavesAreRefusedAndTheMachineStaysAsItWas) {
  run_frames(12);
  testing::internal::CaptureStderr();
  ASSERT_EQ(native_state_save("native_save_1.bin"), 1);
  testing::internal::GetCapturedStderr();
  const std::string good = read_bytes(exe_dir() + "native_save_1.bin");
  ASSERT_GT(good.size(), 156221u);
  run_frames(9);

  // Fixed byte offsets into the good save, used by the cases below. CPU_AT lies just past the
  // 8-byte magic.
  constexpr size_t CPU_AT = 8, CHIP_AT = 8 + 93 + 65536, FM_AT = CHIP_AT + 90576 + 8;
  // Copies the good save with a single byte replaced.
  auto with = [&](size_t at, uint8_t value) {
    std::string s = good;
    s[at] = static_cast<char>(value);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty file", "", "is not an own-backend save"},
      {"seven bytes", good.substr(0, 7), "is not an own-backend save"},
      {"older format", with(6, '1'), "is not an own-backend save"},
      {"other magic", "SEGASAVE" + good.substr(8), "is not an own-backend save"},
      {"one byte short", good.substr(0, good.size() - 1), "[LOAD] failed/truncated"},
      {"cut inside the RAM", good.substr(0, 20000), "[LOAD] failed/truncated"},
      {"one byte extra", good + std::string(1, '\0'), "[LOAD] failed/truncated"},
      // Past the largest save there can be: refused by its size, unread.
      {"far too long", good + std::string(2 << 20, 'x'), "bytes, over the limit of "},
      {"FM size flipped", with(FM_AT + 2, static_cast<uint8_t>(good[FM_AT + 2] ^ 0x10)), "[LOAD] failed/truncated"},
      {"FM size huge", with(FM_AT + 3, 0x7F), "[LOAD] failed/truncated"},
      // Refused by the FM chip after the CPU, RAM and chip block were taken in: rolled back.
      {"FM state header flipped", with(FM_AT + 4, static_cast<uint8_t>(good[FM_AT + 4] ^ 0xFF)),
       "[LOAD] failed/truncated"},
      {"chip block flag flipped",
       with(CHIP_AT + offsetof(ChipBlock, bus) + offsetof(BusIo, sram_enabled), 0x80), "[LOAD] failed/truncated"},
      {"saved during start-up", with(CPU_AT + offsetof(CpuBlock, sr) + 1, 0x27), "saved while the game was still"},
      // The vertical blank would never come: the game would stall for good.
      {"vertical-blank threshold past the frame", with(CPU_AT + 91, 0xB6), "[LOAD] failed/truncated"},
      {"vertical-blank flag not a flag", with(CPU_AT + 92, 2), "[LOAD] failed/truncated"},
  };
  // Hash and digests are taken before each load, so any partial load that was not rolled back
  // shows up as a difference.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(exe_dir() + "corrupt.bin", c.bytes);
    const uint64_t before = machine_state_hash(nullptr);
    RbDigest d0, d1;
    rb_digest(&d0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(native_state_load("corrupt.bin"), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_EQ(log.find("[LOAD] loaded"), std::string::npos);
    EXPECT_EQ(machine_state_hash(nullptr), before);
    rb_digest(&d1);
    EXPECT_TRUE(digests_equal(d0, d1));
  }
  // A slot with no file is reported as empty or missing, and refused.
  testing::internal::CaptureStderr();
  EXPECT_EQ(native_state_load("native_save_8.bin"), 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[LOAD] empty/missing " + exe_dir() + "native_save_8.bin"), std::string::npos) << log;
}

// A save that fails partway must leave the slot's earlier file unchanged byte for byte, with no
// temporary file left behind.
TEST_F(StateTest, AFailedSaveKeepsTheSlotsPreviousSave) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(native_state_save("native_save_2.bin"), 1);
  testing::internal::GetCapturedStderr();
  const std::string previous = read_bytes(exe_dir() + "native_save_2.bin");
  run_frames(4);

  // Writes beyond 64 KB fail (the file-size limit), as on a full disk.
  struct rlimit old_limit;
  // The file-size limit drops to 64 KB. SIGXFSZ is ignored so that a write past the limit fails
  // with an error instead of ending the process.
  getrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 65536;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  int result = native_state_save("native_save_2.bin");
  std::string log = testing::internal::GetCapturedStderr();
  // The limit and the signal's default action are restored right after the save, before any check.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(result, 0);
  EXPECT_NE(log.find("[SAVE] failed while writing " + exe_dir() + "native_save_2.bin"), std::string::npos) << log;
  EXPECT_EQ(log.find("[SAVE] saved"), std::string::npos);
  EXPECT_EQ(read_bytes(exe_dir() + "native_save_2.bin"), previous);
  // Temporary files would carry the slot's name followed by a dot.
  for (const auto& entry : std::filesystem::directory_iterator(exe_dir()))
    EXPECT_EQ(entry.path().filename().string().find("native_save_2.bin."), std::string::npos)
        << "temporary file left behind: " << entry.path();

  testing::internal::CaptureStderr();
  // A save into a folder that does not exist fails when the file is opened.
  EXPECT_EQ(native_state_save("no_such_dir/native_save_2.bin"), 0);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[SAVE] failed to open " + exe_dir() + "no_such_dir/native_save_2.bin"), std::string::npos);
}

TEST_F(StateTest, SavesAndLoadsWaitUntilTheGameHasStarted) {
  // boot_smoke records a save attempted before the game started; that save must have been refused.
  const BootFacts& facts = boot_smoke();
  EXPECT_EQ(facts.save_before_start, 0);
  EXPECT_NE(facts.save_before_start_log.find("[SAVE] unavailable: the game has not started yet"), std::string::npos)
      << facts.save_before_start_log;

  testing::internal::CaptureStderr();
  ASSERT_EQ(native_state_save("native_save_6.bin"), 1);
  testing::internal::GetCapturedStderr();
  // Inside its start-up code the game runs with the vertical-blank interrupt masked.
  const uint16_t sr = g_machine.cpu.sr;
  // With sr forced, a save and a load are both refused and no file is created. sr is restored
  // before the checks.
  g_machine.cpu.sr = 0x2700;
  const uint64_t before = machine_state_hash(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(native_state_save("native_save_7.bin"), 0);
  EXPECT_EQ(native_state_load("native_save_6.bin"), 0);
  std::string log = testing::internal::GetCapturedStderr();
  g_machine.cpu.sr = sr;
  EXPECT_NE(log.find("[SAVE] unavailable: the game is still starting up"), std::string::npos) << log;
  EXPECT_NE(log.find("[LOAD] unavailable: the game is still starting up"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(exe_dir() + "native_save_7.bin"));
  // The earlier hash was taken with sr at 0x2700, so sr is forced again to compare like with like,
  // then restored.
  g_machine.cpu.sr = 0x2700;
  EXPECT_EQ(machine_state_hash(nullptr), before);
  g_machine.cpu.sr = sr;
}

// In this game the runtime menu's save and load items, as well as an unrelated item, return 0 and
// leave the machine hash unchanged.
TEST_F(StateTest, RuntimeMenuStateItemsDoNothingInThisGame) {
  RuntimeMenuItem save{}, load{}, other{};
  save.id = "states.save";
  load.id = "states.load";
  other.id = "video.scale";
  const uint64_t before = machine_state_hash(nullptr);
  EXPECT_EQ(runtime_menu_action(nullptr, &save), 0);
  EXPECT_EQ(runtime_menu_action(nullptr, &load), 0);
  EXPECT_EQ(runtime_menu_action(nullptr, &other), 0);
  EXPECT_EQ(machine_state_hash(nullptr), before);
}

}  // namespace VXM_TEST_FILE
}  // namespace
