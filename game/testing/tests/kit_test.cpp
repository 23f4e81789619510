// The test kit itself: the $4AFC image, the fault reports, the service
// stand-ins' register contracts, the handler runner, the slot builder, slot
// calls, the address-hook recorder and routines behind stand-ins.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

using ::testing::HasSubstr;

// Invented callers at synthetic addresses.
bool g_after_call = false;
// Jumps to $041230, where no routine is registered, then marks g_after_call so the test can see
// whether control came back.
VXM_ROUTINE(0x040000, calls_into_nothing) {
  TR_JSR_L(0x040000, 0x041230);  // 040000 jsr ($041230).l
  g_after_call = true;
  TR_RTS();
}
bool g_after_illegal = false;
// Sets D0 to 1 before the illegal word, so the test can tell that registers keep what ran before
// the fault, and that nothing after it ran.
VXM_ROUTINE(0x040100, hits_illegal) {
  op_moveq(1, 0);                  // 040100 moveq #1,d0
  TR_ILLEGAL(0x040102, 0x4AFC);    // 040102 illegal
  g_after_illegal = true;
}

class KitTest : public GameTest {};

// Every word the test did not write reads $4AFC, from address 0 up to $3FFFFE.
TEST_F(KitTest, ImageHoldsIllegalWordsExceptWhatTheTestPut) {
  image()
      .word(0x001000, 0x1234)
      .lng(0x001004, 0xA1B2C3D4)
      .bytes(0x001009, {7, 8, 9})
      .state_table(0x002000, {0x002010, 0x001FF0});
  EXPECT_EQ(glue_peek16(0x000000), 0x4AFC);
  EXPECT_EQ(glue_peek16(0x001002), 0x4AFC);
  EXPECT_EQ(glue_peek16(0x3FFFFE), 0x4AFC);
  EXPECT_EQ(glue_peek16(0x001000), 0x1234);
  EXPECT_EQ(glue_peek32(0x001004), 0xA1B2C3D4u);
  // bytes() began at $001009, so $001008 is still the high byte of the filler word.
  EXPECT_EQ(glue_peek8(0x001008), 0x4A);
  // The filler's high byte $4A, followed by the three bytes that were written.
  EXPECT_EQ(glue_peek32(0x001008), 0x4A070809u);
  // Targets are stored relative to the base: $002010 − $002000 = $0010, and $001FF0 − $002000 =
  // −$10, which is the word $FFF0.
  EXPECT_EQ(glue_peek16(0x002000), 0x0010) << "offsets count from the table's base";
  EXPECT_EQ(glue_peek16(0x002002), 0xFFF0);
}

TEST_F(KitTest, AStrayCallIntoTheImageFailsWithItsAddress) {
  // No words are written, so the word at $041230 stays the filler, and the failure text quotes it.
  image();
  routines({{0x040000, calls_into_nothing}});
  install();
  g_after_call = false;
  // failures_of collects the failure messages raised inside the lambda instead of letting them
  // fail this test.
  auto failures = failures_of([this] { call(0x040000); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("dispatch miss at $041230"));
  EXPECT_THAT(failures[0], HasSubstr("$4AFC"));
  EXPECT_TRUE(g_after_call) << "the caller goes on, as the runtime skips a miss";
}

TEST_F(KitTest, AnIllegalInstructionFailsWithItsAddressAndEndsTheCall) {
  routines({{0x040100, hits_illegal}});
  install();
  g_after_illegal = false;
  auto failures = failures_of([this] { call(0x040100); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("illegal instruction $4AFC at $040102"));
  EXPECT_FALSE(g_after_illegal);
  // The moveq before the illegal word took effect: registers keep what the routine did up to the
  // fault.
  EXPECT_EQ(cpu().d[0], 1u);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u) << "the stack is given back";
}

TEST_F(KitTest, TwoEntriesAtOneAddressAreReported) {
  stub(0x001000);
  stand_in_services(SVC_RANDOM);
  routines({{at::util_next_random, calls_into_nothing}});
  auto failures = failures_of([this] { install(); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("two entries at $000BAC"));
}

// ---- Installing --------------------------------------------------------------------------
int g_game_routine_runs = 0;
VXM_ROUTINE(0x040300, game_routine_a) {
  g_game_routine_runs += 1;
  TR_RTS();
}
VXM_ROUTINE(0x040310, game_routine_b) {
  g_game_routine_runs += 100;
  TR_RTS();
}
VXM_ROUTINE(0x040320, calls_a_and_b) {
  TR_JSR_L(0x040320, 0x040300);  // 040320 jsr ($040300).l
  TR_JSR_L(0x040326, 0x040310);  // 040326 jsr ($040310).l
  TR_RTS();
}
// Stands in for the game's own dispatch table. Calling calls_a_and_b with only this table in force
// runs both routines, which adds 1 + 100 = 101.
const DispatchEntry kGameTable[] = {{0x040300, game_routine_a}, {0x040310, game_routine_b}, {0x040320, calls_a_and_b}};

TEST_F(KitTest, TheTestsOwnEntriesStandInFrontOfTheGamesTable) {
  // This stub shadows game_routine_b, so the call should add only game_routine_a's 1.
  stub(0x040310);
  install_over(kGameTable, 3);
  g_game_routine_runs = 0;
  call(0x040320);
  EXPECT_EQ(g_game_routine_runs, 1) << "the game's routine where the test gave none, the stand-in where it did";
  // Only the stub records its call; the game's routines leave no entry.
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{0x040310}));
}

TEST_F(KitTest, EntriesGivenAfterInstallFailTheNextCallUnlessInstalledAgain) {
  install_over(kGameTable, 3);
  // Three kinds of entry added late, each named as the failure text is expected to name it.
  const std::vector<std::pair<const char*, std::function<void()>>> late = {
      {"stub($040310)", [this] { stub(0x040310); }},
      {"routines() with $040400", [this] { routines({{0x040400, game_routine_a}}); }},
      {"stand_in_services()", [this] { stand_in_services(SVC_SOUND); }},
  };
  for (const auto& [what, add] : late) {
    g_game_routine_runs = 0;
    // The init-capture copies add, because a structured binding cannot be captured by name before
    // C++20.
    auto failures = failures_of([&, add = add] {
      add();
      call(0x040320);
    });
    ASSERT_EQ(failures.size(), 1u) << what;
    EXPECT_THAT(failures[0], HasSubstr(what));
    EXPECT_THAT(failures[0], HasSubstr("after install()"));
    // The late entries do not take effect, so the installed table still runs both game routines.
    EXPECT_EQ(g_game_routine_runs, 101) << "the table in force is the one installed";
  }
  // Installing again takes in all three late entries. The stub at $040310 now shadows
  // game_routine_b, and the call adds only 1.
  install();
  g_game_routine_runs = 0;
  EXPECT_TRUE(failures_of([this] { call(0x040320); }).empty());
  EXPECT_EQ(g_game_routine_runs, 1) << "installed again: the stand-in in force, the game's table still behind it";
}

// ---- Watchdog ------------------------------------------------------------------------------
VXM_ROUTINE(0x040400, never_returns) {
  // The loop has no exit, so only the watchdog can end a call of this routine.
  for (;;) op_moveq(1, 0);  // 040400 moveq #1,d0 / bra.s $040400
}
VXM_ROUTINE(0x040410, jumps_to_never_returns) {
  // A tail jump: the failure should name the outer call, $040410, and the address entered last,
  // $040400.
  TR_TAIL(0x040400, 0);  // 040410 jmp ($040400).l
}

TEST_F(KitTest, ARoutineThatNeverReturnsFailsWithItsAddress) {
  routines({{0x040400, never_returns}, {0x040410, jumps_to_never_returns}});
  install();
  auto failures = failures_of([this] { call(0x040410); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("watchdog"));
  EXPECT_THAT(failures[0], HasSubstr("the call of $040410 did not return"));
  EXPECT_THAT(failures[0], HasSubstr("last entered by address: $040400"));
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u) << "the stack is given back";

  // Reuses failures. A direct call of the looping routine must be reported on its own, with its
  // own address.
  failures = failures_of([this] { call(0x040400); });
  ASSERT_EQ(failures.size(), 1u) << "each call measured on its own";
  EXPECT_THAT(failures[0], HasSubstr("the call of $040400 did not return"));
}

// ---- Recorded calls ----------------------------------------------------------------------
TEST_F(KitTest, RecordedCallsStayPutWhileMoreAreMade) {
  stub(0x001000);
  stub(0x001010);
  install();
  cpu().d[0] = 7;
  call(0x001000);
  // References taken now are checked after 5000 more calls, which shows that recording does not
  // move records already made.
  const StubCall& first = calls()[0];
  const std::vector<StubCall>& at = calls_at(0x001000);
  const StubCall& first_at = calls_at(0x001000)[0];
  for (uint32_t i = 0; i < 5000; ++i) {
    // Each call gets a different D0, so the first record's 7 can only come from the first call.
    cpu().d[0] = i + 100;
    call(i % 2 ? 0x001000 : 0x001010);
  }
  EXPECT_EQ(&first, &calls()[0]);
  EXPECT_EQ(first.cpu.d[0], 7u);
  EXPECT_EQ(at.size(), 1u) << "a list keeps what it held when it was asked for";
  EXPECT_EQ(first_at.cpu.d[0], 7u);
  // Odd i calls $001000: 2500 calls, plus the first one, gives 2501. Even i calls $001010 2500
  // times.
  EXPECT_EQ(calls_at(0x001000).size(), 2501u);
  EXPECT_EQ(calls_to(0x001010), 2500);
}

// ---- Bus double: VDP ports, counters, version -------------------------------------------------
TEST_F(KitTest, ALongWriteToAVdpPortIsOneLogEntry) {
  // A long write to the VDP control port is logged as one 'L' entry. The write to $A11100 is not a
  // VDP port, so it is logged as two words, at $A11100 and $A11102.
  glue_write32(0xC00004, 0x40000003);
  glue_write16(0xC00004, 0x8F02);
  glue_write16(0xC00006, 0x8F02);
  glue_write32(0xC00000, 0x11112222);
  glue_write32(0xA11100, 0x01000000);
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'L', 0xC00004, 0x40000003},
                                           {'W', 0xC00004, 0x8F02},
                                           {'W', 0xC00006, 0x8F02},
                                           {'L', 0xC00000, 0x11112222},
                                           {'W', 0xA11100, 0x0100},
                                           {'W', 0xA11102, 0x0000}}))
      << "long writes elsewhere stay two words";
  // log_words splits each 'L' entry into the high word at its address and the low word at address
  // + 2. The two longs become four words, so there are 8 entries in all.
  EXPECT_EQ(log_words(log())[0], (DevAccess{'W', 0xC00004, 0x4000}));
  EXPECT_EQ(log_words(log())[1], (DevAccess{'W', 0xC00006, 0x0003}));
  EXPECT_EQ(log_words(log()).size(), 8u);
}

TEST_F(KitTest, VdpDataPortReadsAnswerWhatWasWrittenThere) {
  // Per memory: a command that writes at address $0020, a command that reads from there, and two
  // words to store and read back.
  struct Memory {
    const char* name;
    uint32_t write_command, read_command;  // address $0020
    uint16_t a, b;                         // two words written, read back as given
  };
  const Memory memories[] = {
      {"VRAM", 0x40200000, 0x00200000, 0x1234, 0xABCD},
      {"CRAM", 0xC0200000, 0x00200020, 0x0EEE, 0x0248},
      {"VSRAM", 0x40200010, 0x00200010, 0x07FF, 0x0123},
  };
  // Register 15 = 4, so the second word goes to $0024 rather than $0022.
  glue_write16(0xC00004, 0x8F04);  // step 4
  for (const Memory& m : memories) {
    SCOPED_TRACE(m.name);
    glue_write32(0xC00004, m.write_command);
    glue_write16(0xC00000, m.a);
    glue_write16(0xC00000, m.b);
    glue_write32(0xC00004, m.read_command);
    EXPECT_EQ(glue_read16(0xC00000), m.a);
    // $C00002 mirrors the data port, and the read address has stepped by 4 as well.
    EXPECT_EQ(glue_read16(0xC00002), m.b) << "the address steps by register 15, at the port's mirror too";
  }
  // VRAM got a at $0020 and b at $0024. The checks below look only at VRAM.
  EXPECT_EQ(fake_vram16(0x0024), 0xABCD);
  EXPECT_EQ(fake_vram16(0x0022), 0x0000) << "the step skipped it";
  // The word lands at the even address below, $0024, and replaces $ABCD.
  glue_write32(0xC00004, 0x40250000);  // an odd VRAM address stores the bytes swapped
  glue_write16(0xC00000, 0x5566);
  EXPECT_EQ(fake_vram16(0x0024), 0x6655);
}

TEST_F(KitTest, TheTestSetsTheCountersAndTheVersionRegister) {
  // The version register is read as a byte at the odd address $A10001.
  EXPECT_EQ(glue_read8(0xA10001), 0x80) << "the console's answer by default";
  fake_devices().version = 0xE0;
  fake_devices().v_counter = 0xE1;
  fake_devices().h_counter = 0x2C;
  EXPECT_EQ(glue_read8(0xA10001), 0xE0);
  // A word read returns the V counter in the high byte and the H counter in the low byte: $E1 << 8
  // | $2C = $E12C.
  EXPECT_EQ(glue_read16(0xC00008), 0xE12C);
  EXPECT_EQ(glue_read8(0xC00008), 0xE1);
  EXPECT_EQ(glue_read8(0xC00009), 0x2C);
  EXPECT_EQ(glue_read16(0xC0000C), 0xE12C) << "the counter's mirror";
}

// ---- Stand-in contracts ------------------------------------------------------------------
// Registers are numbered D0-D7 = 0-7, A0-A7 = 8-15.
constexpr int A(int n) { return 8 + n; }
// Maps the contracts' register numbers onto g_machine.cpu: 0-7 to D0-D7 and 8-15 to A0-A7.
uint32_t& reg(int r) { return r < 8 ? g_machine.cpu.d[r] : g_machine.cpu.a[r - 8]; }

struct Contract {
  const char* name;
  uint32_t entry;
  std::function<void(ServiceLog&)> setup;       // registers and RAM in, answers
  std::vector<std::pair<int, uint32_t>> out;  // registers given as results (the whole long)
  std::vector<int> changed;                   // registers the routine may change
  int carry;                                  // -1 not part of the contract, else C (and X) on return
  // Compared against the low five bits of SR, so every flag, set or clear, counts.
  int ccr = -1;                               // -1 not part of the contract, else X N Z V C on return
};

// Renders the low five bits as "XNZVC", with '-' for each clear bit, so a flag mismatch prints as
// letters.
std::string flags_text(uint16_t ccr) {
  std::string out;
  for (auto [bit, name] : {std::pair{SR_X, 'X'}, {SR_N, 'N'}, {SR_Z, 'Z'}, {SR_V, 'V'}, {SR_C, 'C'}})
    out += (ccr & bit) ? name : '-';
  return out;
}

class StandInContractTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Stands in the services every case below calls; they must all be in place before install().
    stand_in_services();
    install();
  }
  // Runs one contract from a register file of distinct values.
  void check(const Contract& c) {
    SCOPED_TRACE(c.name);
    for (int r = 0; r < 15; ++r) reg(r) = 0x11110000u + 0x0101u * static_cast<uint32_t>(r);
    cpu().sr = 0x2700;
    // Runs after the fill, so the case's own register and RAM values win.
    if (c.setup) c.setup(services());
    CpuBlock before = cpu();
    call(c.entry);
    // Checks D0-D7 and A0-A6. A7 is never compared.
    for (int r = 0; r < 15; ++r) {
      bool is_out = false;
      for (const auto& o : c.out) {
        if (o.first != r) continue;
        is_out = true;
        EXPECT_EQ(reg(r), o.second) << "result register " << r;
      }
      bool may_change = std::find(c.changed.begin(), c.changed.end(), r) != c.changed.end();
      uint32_t old = r < 8 ? before.d[r] : before.a[r - 8];
      // A register that is neither a result nor allowed to change must come back exactly as it
      // went in.
      if (!is_out && !may_change) {
        EXPECT_EQ(reg(r), old) << "register " << r << " is kept";
      }
    }
    if (c.ccr >= 0) {
      EXPECT_EQ(flags_text(cpu().sr & 0x1F), flags_text(static_cast<uint16_t>(c.ccr))) << "flags";
    }
    // The C and X flags are checked together, both from carry. Cases that also give ccr check all
    // five flags.
    if (c.carry >= 0) {
      EXPECT_EQ((cpu().sr & SR_C) != 0, c.carry == 1) << "carry";
      EXPECT_EQ((cpu().sr & SR_X) != 0, c.carry == 1) << "X follows the carry";
    }
    EXPECT_EQ(cpu().sr & 0xFF00, 0x2700) << "the system byte is kept";
  }
};

// Type 1 marks each slot from first to last, both included, as taken for the free-slot searches.
void fill_types(int first, int last) {
  for (int n = first; n <= last; ++n) SlotBuilder(n).type(1);
}

TEST_F(StandInContractTest, ServicesKeepTheirRegistersAndFlags) {
  // Slot n sits at $FFFFC000 + n × $80, so slot 7 is $FFFFC380 and slot 20 is $FFFFCA00.
  const Contract cases[] = {
      {"snd_request", at::snd_request, [](ServiceLog&) { reg(7) = 0x12340491; }, {{7, 0x12340091}}, {}, -1},
      {"snd_stop_music", at::snd_stop_music, nullptr, {{7, 0x111100FE}}, {}, -1},
      {"util_next_random", at::util_next_random, [](ServiceLog& t) { t.random = {0xBEEF}; },
       {{0, 0x1111BEEF}, {2, 0x0000FFFF}}, {1}, -1},
      {"math_sin", at::math_sin, [](ServiceLog&) { reg(7) = 0x000000C0; }, {{6, 0x111100C0}, {7, 0xFFFFFF01}}, {}, -1},
      {"math_bin_to_bcd", at::math_bin_to_bcd, [](ServiceLog&) { reg(6) = 1234; },
       {{7, 0x00001234}, {8, 0x000E56}}, {1, 2, 3, 4, 5, 6}, -1},
      {"math_bin_to_bcd past eight digits", at::math_bin_to_bcd, [](ServiceLog&) { reg(6) = 100000005; },
       {{7, 0x99999999}, {4, 0x11110401}, {6, 5}, {8, 0x000E56}}, {1, 2, 3, 5}, -1},
      {"obj_clear_slot_a1", at::obj_clear_slot_a1, [](ServiceLog&) { SlotBuilder(7).type(3); reg(A(1)) = 0xFFFFC380; },
       {}, {}, -1},
      {"util_clear_objects", at::util_clear_objects, nullptr, {{A(0), 0xFFFFE000}, {0, 0x1111FFFF}}, {}, -1},
      {"obj_find_free_slot_low, none", at::obj_find_free_slot_low, [](ServiceLog&) { fill_types(16, 23); },
       {{A(2), 0xFFFFC780}, {0, 0x0000FFFF}}, {}, 1},
      {"obj_find_free_slot_low, slot 20", at::obj_find_free_slot_low,
       [](ServiceLog&) {
         fill_types(16, 23);
         // A fresh SlotBuilder clears slot 20, leaving it as the only free slot. The search
         // returns its address $FFFFCA00, and D0 comes back 4 (20 − 16).
         SlotBuilder(20);
       },
       {{A(2), 0xFFFFCA00}, {0, 0x00000004}}, {}, 0},
      {"obj_find_free_general_slot, answer 9", at::obj_find_free_general_slot,
       [](ServiceLog& t) { t.free_slots = {9}; },
       {{A(2), 0xFFFFC480}, {0, 0xFFFFD000}}, {}, 0},
      {"obj_find_free_general_slot, none", at::obj_find_free_general_slot, [](ServiceLog&) { fill_types(2, 31); },
       {{A(2), 0xFFFFD000}, {0, 0xFFFFD000}}, {}, 1},
      {"obj_find_free_effect_slot_down, only 48", at::obj_find_free_effect_slot_down,
       [](ServiceLog&) {
         fill_types(48, 63);
         // Slot 48 is the only free slot; $FFFFC000 + 48 × $80 = $FFFFD800.
         SlotBuilder(48);
       },
       {{A(2), 0xFFFFD800}, {0, 0xFFFFD800}, {1, 0x00000000}}, {}, 0},
      {"obj_find_free_slot_up skips the attack slot", at::obj_find_free_slot_up, [](ServiceLog&) { fill_types(2, 32); },
       {{A(2), 0xFFFFD080}}, {}, 0},
      {"hud_award_points_for_object", at::hud_award_points_for_object,
       [](ServiceLog& t) {
         SlotBuilder(4).type(77);
         reg(A(1)) = 0xFFFFC200;
         // Slot 4 is at $FFFFC200. The points function gives type 77 the BCD value $500, which
         // comes back in D0.
         t.points = [](uint16_t type) { return type == 77 ? 0x500u : 0u; };
       },
       {{0, 0x500}, {A(0), 0x000E56}}, {1, 2, 3, 4, 5, 6}, -1},
      {"hud_add_score", at::hud_add_score, nullptr, {}, {}, -1},
      {"terrain_probe_below_object", at::terrain_probe_below_object,
       [](ServiceLog& t) {
         SlotBuilder(6).pos(64, 40);
         reg(A(1)) = 0xFFFFC300;
         TerrainAnswer answer;
         answer.d2 = 0x00010003;
         answer.half = 1;
         // One queued answer. The probe's x comes back in A4 and D4 as 64 << 16 = $00400000.
         t.terrain = {answer};
       },
       {{A(4), 0x00400000}, {A(5), 0x00300000}, {4, 0x00400000}, {5, 0x00300000}, {2, 0x00010003}, {1, 1}},
       {0, 6, 7, A(0), A(2)}, -1},
  };
  for (const Contract& c : cases) check(c);
}

// The flags callers branch on, from the last instructions of each routine.
TEST_F(StandInContractTest, ServicesLeaveTheFlagsTheirRoutinesLeave) {
  // The byte $FB has bit 7 set, which gives math_wave its N. Every other index gives the positive
  // $40.
  const auto wave_fb = [](ServiceLog& t) { t.wave = [](uint8_t i) -> uint8_t { return i == 0x05 ? 0xFB : 0x40; }; };
  const auto fill_slots_from = [](int first) {
    return [first](ServiceLog&) {
      for (int n = first; n <= 63; ++n) SlotBuilder(n).type(1);
    };
  };
  const Contract cases[] = {
      {"math_wave of a negative byte", at::math_wave,
       [wave_fb](ServiceLog& t) {
         wave_fb(t);
         // Index 5 from the low byte, so the low word becomes $00FB and the high word $1234 stays.
         reg(7) = 0x12340105;
       },
       {{7, 0x123400FB}}, {}, -1, SR_N},
      {"math_wave keeps X", at::math_wave,
       [wave_fb](ServiceLog& t) {
         wave_fb(t);
         reg(7) = 0x00000205;
         // X is set going in, and the expected flags keep it alongside N.
         g_machine.cpu.sr |= SR_X;
       },
       {{7, 0x000000FB}}, {}, -1, SR_X | SR_N},
      {"math_wave of 0", at::math_wave,
       [](ServiceLog& t) {
         // No wave function, so the default byte 0 is used, which gives Z.
         t.wave = nullptr;
         reg(7) = 0x12345678;
       },
       {{7, 0x12340000}}, {}, -1, SR_Z},
      {"math_wave_cos: X from the quarter turn's carry", at::math_wave_cos,
       [wave_fb](ServiceLog& t) {
         wave_fb(t);
         // Adding the quarter turn $40 to $C5 gives $105: index $05 with a carry, which becomes X.
         reg(7) = 0x0000FFC5;
       },
       {{7, 0x000000FB}}, {}, -1, SR_X | SR_N},
      {"math_wave_cos of a positive byte", at::math_wave_cos,
       [wave_fb](ServiceLog& t) {
         wave_fb(t);
         reg(7) = 0x00000000;
         // X is set going in, but $00 + $40 makes no carry, so X must be cleared on return.
         g_machine.cpu.sr |= SR_X;
       },
       {{7, 0x00000040}}, {}, -1, 0},
      {"math_sin, second half turn", at::math_sin, [](ServiceLog&) { reg(7) = 0x000000C0; },
       {{7, 0xFFFFFF01}}, {6}, -1, SR_X | SR_N | SR_C},
      {"math_sin, first half turn: the byte's bit 7 and BTST's Z", at::math_sin,
       [](ServiceLog&) { reg(7) = 0x00000040; }, {{7, 0x000000FF}}, {6}, -1, SR_N | SR_Z},
      {"math_sin of $80 is 0", at::math_sin, [](ServiceLog&) { reg(7) = 0x00000080; }, {{7, 0}}, {6}, -1, SR_Z},
      {"math_velocity_from_direction, X from the sine", at::math_velocity_from_direction,
       [](ServiceLog&) {
         reg(4) = 48;  // angle $C0: cosine 0, sine -255
         reg(5) = 2;
       },
       {{3, 0}, {4, 0}, {5, 0xFFFFFE02}, {7, 0xFFFFFE02}, {6, 0x111100C0}}, {}, -1, SR_X | SR_Z},
      {"math_direction", at::math_direction,
       [](ServiceLog&) {
         reg(4) = reg(6) = 0x10;
         reg(5) = reg(7) = 0x20;
       },
       {{4, 0}}, {2, 3, 5, 6, 7, A(0), A(6)}, -1, SR_Z},
      {"math_bin_to_bcd past eight digits", at::math_bin_to_bcd, [](ServiceLog&) { reg(6) = 0xFFFFFFFF; },
       {{7, 0x99999999}}, {1, 2, 3, 4, 5, 6, A(0)}, -1, SR_N},
      {"math_bin_to_bcd of 0", at::math_bin_to_bcd, [](ServiceLog&) { reg(6) = 0; },
       {{7, 0}, {4, 0x11110401}}, {1, 2, 3, 5, 6, A(0)}, -1, SR_Z},
      {"util_next_random", at::util_next_random, [](ServiceLog& t) { t.random = {0x8001}; },
       {{0, 0x11118001}}, {1, 2}, -1, SR_N},
      {"util_clear_objects", at::util_clear_objects, nullptr, {}, {0, A(0)}, -1, SR_Z},
      {"obj_clear_slot_a2", at::obj_clear_slot_a2, [](ServiceLog&) { reg(A(2)) = 0xFFFFC380; }, {}, {}, -1, SR_Z},
      {"obj_find_free_slot_low, none: the last type word's sign", at::obj_find_free_slot_low,
       [](ServiceLog&) {
         fill_types(16, 23);
         // Slot 16's type $8001 has bit 15 set. This gives the N that the case name says comes
         // from the last type word read.
         SlotBuilder(16).type(0x8001);
       },
       {}, {0, A(2)}, 1, SR_X | SR_N | SR_C},
      {"obj_find_free_general_slot, none: the bound's compare", at::obj_find_free_general_slot,
       [](ServiceLog&) { fill_types(2, 31); }, {}, {0, A(2)}, 1, SR_X | SR_Z | SR_C},
      {"obj_find_free_effect_slot_down, found", at::obj_find_free_effect_slot_down, fill_slots_from(60), {},
       {0, 1, A(2)}, 0, SR_Z},
      {"obj_collect_free_slots, count spent", at::obj_collect_free_slots,
       [](ServiceLog&) {
         fill_types(2, 31);
         SlotBuilder(10);
         reg(A(2)) = 0xFFFFC100;
         reg(0) = 0xFFFFD000;
         reg(7) = 0;
         // Slots 2-31 are scanned from A2 = slot 2 up to the bound $FFFFD000 (slot 32). Slot 10 is
         // the only free one. D7 = 0 asks for a single slot: it is stored, and D7 drops to $FFFF
         // with C set.
         reg(A(4)) = ram::scratch_words;
       },
       {{7, 0x0000FFFF}}, {A(2), A(4)}, 1, SR_X | SR_N | SR_C},
      {"terrain_land_object on the ground", at::terrain_land_object,
       [](ServiceLog& t) {
         SlotBuilder(6).pos(64, 40);
         reg(A(1)) = 0xFFFFC300;
         TerrainAnswer answer;
         answer.land_y = 0x00280000;
         // Set directly, because terrain_land_object acts on the last probe's answer and no probe
         // runs in this case. land_y $00280000 is y 40, the slot's own y.
         t.last_terrain = answer;
       },
       {{4, 0}}, {0, 5}, -1, SR_Z},
  };
  // Each case restarts from the distinct register fill, with the log and RAM as earlier cases left
  // them.
  for (const Contract& c : cases) check(c);
}

TEST_F(StandInContractTest, StandInsLogWhatTheyWereAskedAndDoTheirRamWork) {
  reg(7) = 0x0491;
  call(at::snd_request);
  call(at::snd_stop_music);
  // The log keeps the whole request word $0491, while the contract case above sees D7's low word
  // come back as $0091.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0491, 0x06FE}));

  services().random = {5, 6};
  // The answers are 5, 6 and then 6 again, because the last answer repeats.
  for (int i = 0; i < 3; ++i) call(at::util_next_random);
  EXPECT_EQ(ram16(ram::random_value), 6) << "the last answer repeats";
  EXPECT_EQ(services().random_calls, 3u);

  SlotBuilder(7).type(3).timer(9);
  reg(A(1)) = 0xFFFFC380;
  call(at::obj_clear_slot_a1);
  EXPECT_EQ(slot_get(7, obj::type), 0u);
  EXPECT_EQ(slot_get(7, obj::timer), 0u);

  // Two searches without filling the first result give the same slot.
  call(at::obj_find_free_general_slot);
  // With no queued answers, the search reads the type words. Slot 2 at $FFFFC100 is free, and
  // nothing fills it between the two searches.
  uint32_t first = cpu().a[2];
  call(at::obj_find_free_general_slot);
  EXPECT_EQ(cpu().a[2], first);
  EXPECT_EQ(first, 0xFFFFC100u);
}

TEST_F(StandInContractTest, CollectingSlotsStoresEachOnceAndCountsWhatIsMissing) {
  fill_types(2, 31);
  SlotBuilder(10);
  SlotBuilder(12);
  cpu().a[2] = 0xFFFFC100;
  cpu().d[0] = 0xFFFFD000;
  // D7 = 2 asks for three slots. Only slots 10 and 12 are free, so both are stored and D7 ends at
  // 0, meaning one is missing.
  cpu().d[7] = 2;
  cpu().a[4] = ram::scratch_words;
  call(at::obj_collect_free_slots);
  // Slot 10 at $FFFFC500 is stored first, then slot 12 at $FFFFC600. A4 advances 4 bytes per
  // address stored.
  EXPECT_EQ(ram32(ram::scratch_words), 0xFFFFC500u);
  EXPECT_EQ(ram32(ram::scratch_words + 4), 0xFFFFC600u);
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0u) << "one slot still missing";
  EXPECT_EQ(cpu().a[4], ram::scratch_words + 8);
}

// ---- Handler runner -------------------------------------------------------------------------
struct Seen {
  // What the handler found on entry in each frame, including the slot's x read through A1.
  uint32_t a1, a2, a3, d7, x;
};
std::vector<Seen> g_seen;
VXM_ROUTINE(0x050000, clobbering_handler) {
  CpuBlock& c = g_machine.cpu;
  g_seen.push_back({c.a[1], c.a[2], c.a[3], c.d[7], glue_read32(c.a[1] + obj::x)});
  // Overwrites the registers the runner sets up, so the test can check that the runner puts them
  // back.
  c.a[1] = c.a[2] = c.a[3] = c.d[7] = 0x0BADBAD0;
  c.d[0] = 0x12345678;
  TR_RTS();
}

TEST_F(KitTest, RunnerHandsTheManagersRegistersAndRestoresThemAfterTheHandler) {
  routines({{0x050000, clobbering_handler}});
  install();
  g_seen.clear();
  // Slot 9 is at $FFFFC480. An x velocity of $00018000 is 1.5 pixels per frame: 100 → 101.5
  // ($00658000) → 103 ($00670000).
  SlotBuilder(9).type(40).pos(100, 50).x_vel(0x00018000).flags(1);
  HandlerRun r = run_handler(0x050000, 9, 2);
  EXPECT_EQ(r.frames, 2);
  EXPECT_FALSE(r.freed);
  ASSERT_EQ(g_seen.size(), 2u);
  for (const Seen& s : g_seen) {
    EXPECT_EQ(s.a1, 0xFFFFC480u);
    EXPECT_EQ(s.a2, 0xFFFFF7D0u);
    EXPECT_EQ(s.a3, rom::OBJECT_MAPPING_TABLE);
    EXPECT_EQ(s.d7, 11u);
  }
  EXPECT_EQ(g_seen[0].x, 0x00658000u) << "moved by its velocity before the handler";
  EXPECT_EQ(g_seen[1].x, 0x00670000u);
  // After the run, A1, A2, A3 and D7 hold what the runner set up again, not the handler's
  // $0BADBAD0.
  EXPECT_EQ(cpu().a[1], 0xFFFFC480u);
  EXPECT_EQ(cpu().a[2], 0xFFFFF7D0u);
  EXPECT_EQ(cpu().a[3], rom::OBJECT_MAPPING_TABLE);
  EXPECT_EQ(cpu().d[7], 11u);
  EXPECT_EQ(cpu().d[0], 0x12345678u) << "other registers are what the handler left";
}

TEST_F(KitTest, RunTypeFindsTheHandlerInTheTypeTable) {
  // The type table holds one long per type, so type 40's handler address goes at base + 160.
  image().lng(rom::object_type_table + 4 * 40, 0x050000);
  routines({{0x050000, clobbering_handler}});
  install();
  g_seen.clear();
  SlotBuilder(3).type(40);
  // Called with no frame count, run_type runs a single frame.
  EXPECT_EQ(run_type(3).frames, 1);
  EXPECT_EQ(g_seen.size(), 1u);
}

// ---- Slot builder ----------------------------------------------------------------------------
TEST_F(KitTest, SlotBuilderWritesEachFieldAtItsWidth) {
  // Fills with $AA from 2 bytes before slot 4 to 2 bytes into slot 5, so any stray byte written
  // shows up.
  for (uint32_t a = slot::address(4) - 2; a < slot::address(5) + 2; ++a) ram_w8(a, 0xAA);
  // With keep, the builder writes only the fields it is given: type (word at +0), x (long at +6),
  // facing (byte at +26) and anim_script (long at +34).
  SlotBuilder(4, SlotBuilder::keep).type(0x0102).x(160).facing(0x33).field(obj::anim_script, 0x00012345);
  const uint32_t s = slot::address(4);
  EXPECT_EQ(ram16(s + 0), 0x0102);
  EXPECT_EQ(ram32(s + 6), 0x00A00000u);
  EXPECT_EQ(ram8(s + 26), 0x33);
  EXPECT_EQ(ram8(s + 25), 0xAA) << "a byte field leaves its neighbours";
  EXPECT_EQ(ram8(s + 27), 0xAA);
  EXPECT_EQ(ram32(s + 34), 0x00012345u);
  EXPECT_EQ(ram16(s + 2), 0xAAAA) << "fields not named keep their bytes";
  EXPECT_EQ(slot_x(4), 160);
  EXPECT_EQ(slot_get_signed(4, obj::facing), 0x33);

  // Without keep, all 128 bytes of slot 4 are cleared first. s − 1 and s + 128 lie outside the
  // slot.
  SlotBuilder(4).hp(-7);
  EXPECT_EQ(ram8(s + 0), 0) << "a fresh slot is cleared";
  EXPECT_EQ(ram8(s - 1), 0xAA) << "and nothing outside it";
  EXPECT_EQ(ram8(s + 128), 0xAA);
  EXPECT_EQ(slot_get_signed(4, obj::hp), -7);
}

TEST_F(KitTest, EffectPoolFillSetsTheTypeOfEveryPoolSlotAndNothingElse) {
  SlotBuilder(47).type(9);
  SlotBuilder(50).hp(7);
  // Sets only the type word of each pool slot, so slot 50's hp stays 7, and slot 47 below the pool
  // keeps type 9.
  fill_effect_pool(85);
  for (int n = slot::EFFECT_POOL_FIRST; n <= slot::LAST; ++n) EXPECT_EQ(slot_get(n, obj::type), 85u) << n;
  EXPECT_EQ(slot_get(50, obj::hp), 7u);
  EXPECT_EQ(slot_get(47, obj::type), 9u) << "the slot below the pool is not the pool's";
}

// ---- Slot calls, address hooks, routines behind stand-ins -------------------------------------
TEST_F(KitTest, CallOnEntersWithTheSlotAndTheHookRecordsWhatItSaw) {
  uint32_t a1 = 0;
  // Hands its slot to the hook at $040204 and marks it unless the hook handles it.
  stub(0x040200, [&a1] {
    a1 = g_machine.cpu.a[1];
    g_machine.cpu.a[2] = g_machine.cpu.a[1];
    if (glue_address_hook(0x040204)) return;
    slot_put(5, obj::hp, 1);
  });
  install();
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    // Clears the hook log so that each pass sees exactly one record.
    clear_hooks();
    // The recorder moves slot 5 to x 200 and returns the answer. The record is taken before this,
    // so it keeps x 100.
    record_hooks([answer](uint32_t) {
      slot_put(5, obj::x, fx(200));
      return answer;
    });
    SlotBuilder(5).x(100);
    call_on(0x040200, 5);
    // Slot 5 is at $C280. Entering with it sign-extends the address to $FFFFC280.
    EXPECT_EQ(a1, 0xFFFFC280u) << "sign-extended, as a short address loads it";
    ASSERT_EQ(hooks().size(), 1u);
    EXPECT_EQ(hooks()[0].address, 0x040204u);
    // The hook record keeps A2's low 24 bits.
    EXPECT_EQ(hooks()[0].a2, 0xFFC280u);
    EXPECT_EQ(hooks()[0].x, fx(100)) << "the position before the answer moved it";
    EXPECT_EQ(slot_x(5), 200);
    EXPECT_EQ(slot_get(5, obj::hp), answer ? 0u : 1u) << "a handled site skips its own code";
  }
}

TEST_F(KitTest, RoutinesBehindTheTestsOwnFillOnlyTheFreeAddresses) {
  stub(0x040300);
  // $040300 already has the stub, so only $040100 takes the routine given here.
  routines_behind({{0x040300, hits_illegal}, {0x040100, hits_illegal}});
  install();
  EXPECT_TRUE(failures_of([this] { call(0x040300); }).empty()) << "the stand-in stays";
  EXPECT_EQ(calls_to(0x040300), 1);
  // $040100 was a free address, so it now runs hits_illegal and reports the illegal instruction.
  EXPECT_THAT(failures_of([this] { call(0x040100); }), ::testing::ElementsAre(HasSubstr("illegal instruction")));
}

}  // namespace VXM_TEST_FILE
}  // namespace
