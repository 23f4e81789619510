// Held-player stages: the three set-ups as the stage loader calls them, the
// plane-A object routine with palette record 0 idle and busy, and the stage's
// end with the real slot release; then each set-up's slot-3 object run by the
// real object manager through a state table from the cleared plane to the end
// of the stage.
#include <algorithm>
#include <cstring>
#include <map>

#include "game/actors/state_dispatch.h"
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"

// Declared here and bound to their addresses in SetUp, so the set-ups, the plane-A routine, the
// stage finish and the slot-release routines run for real while everything they call outside this
// list is a stub.
void actor_fill_plane_a_start();
void scene_finish_b();
void stage_setup_type359();
void stage_setup_type364();
void stage_setup_type367();
void obj_delete();
void obj_clear_a2();
void obj_clear_a2_keep();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t SCRIPT = rom::HELD_SETUP_FADE_IN_SCRIPT;  // the palette script the plane-A routine starts
// Record 0 of the palette scripts: the pal_start_script stub treats byte +1 as its opcode, with
// zero meaning idle, and the long at +2 as its script position.
constexpr uint32_t RECORD0 = ram::palette_scripts;
// A7 must equal this after every call; the set-up test also treats the 0x20 bytes below its 24-bit
// address as push scratch and ignores writes there.
constexpr uint32_t STACK = 0xFFFFFE00;

// One call of a decompression stub, with the registers it saw at entry; the defaulted == lets
// whole vectors of calls be compared against a case's expectation.
struct Decode {
  uint32_t block, dest, buffer;  // A5, A4 (VRAM) or A6 (RAM), A6
  bool operator==(const Decode&) const = default;
};

class HeldPlayerTest : public GameTest {
 protected:
  // Filled in call order by the two decompression stubs and cleared before each case.
  std::vector<Decode> to_vram, to_ram;
  // The stage id that the stage_advance stub writes to ram::stage_id.
  uint16_t next_stage = 0;

  void SetUp() override {
    GameTest::SetUp();
    // Seeds the script's first two bytes; the pal_start_script stub copies the 0x07 into record 0,
    // so 0x07 there afterwards shows the script was started.
    image().bytes(SCRIPT, {0x07, 0x11});
    routines({{at::actor_fill_plane_a_start, actor_fill_plane_a_start},
              {at::scene_finish_b, scene_finish_b},
              {at::stage_setup_type359, stage_setup_type359},
              {at::stage_setup_type364, stage_setup_type364},
              {at::stage_setup_type367, stage_setup_type367},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_clear_a2_keep, obj_clear_a2_keep}});
    // The four plane fills do nothing; the set-up test finds them in the call log by address to
    // check which ones ran and in what order.
    for (uint32_t fill : {at::gfx_fill_plane_a_top, at::gfx_fill_plane_a_bottom, at::gfx_fill_plane_b_top,
                          at::gfx_fill_plane_b_bottom})
      stub(fill);
    // D0, A4 and A6 kept, A5 past the size word, A0 and A1 changed.
    stub(at::decomp_to_vram, [this] {
      // Records the call first, then moves A5 past the size word and clobbers A0 and A1, so a
      // set-up that relied on those two surviving would fail its checks.
      to_vram.push_back({cpu().a[5], cpu().a[4], cpu().a[6]});
      cpu().a[5] += 2;
      cpu().a[0] = cpu().a[1] = CLOBBER;
    });
    // A5 and A6 past what was read and written, A0 and A1 changed.
    stub(at::decomp_lzss_skip_size, [this] {
      // Destination and buffer are both A6, because a RAM decode writes at A6 itself.
      to_ram.push_back({cpu().a[5], cpu().a[6], cpu().a[6]});
      // A marker at the destination, so a case can see where the write landed; type364 expects
      // 0xA5A5 at $FF5400, its A6 on entry.
      ram_w16(cpu().a[6], 0xA5A5);
      cpu().a[5] += 0x40;
      cpu().a[6] += 0x100;
      cpu().a[0] = cpu().a[1] = CLOBBER;
    });
    // Starts the script in record 0 only when that record is idle; A0 = the record.
    stub(at::pal_start_script, [this] {
      // The script address is taken from A1 before A1 is touched, and A0 is set before the idle
      // check, so the caller gets the record in A0 whether or not the script starts.
      const uint32_t script = cpu().a[1];
      cpu().a[0] = 0xFF000000u | RECORD0;
      // A nonzero opcode means busy; returning here leaves the record as it was, which the busy
      // case checks with opcode 0x03 and position 0x00012345.
      if (ram8(RECORD0 + 1) != 0) return;
      // Clears all 16 bytes (eight words) of the record before starting, so nothing of an earlier
      // script remains.
      for (int i = 0; i < 16; i += 2) ram_w16(RECORD0 + i, 0);
      ram_w8(RECORD0 + 1, 0x07);  // the script's first byte
      // The position goes one past the opcode byte: SCRIPT + 1 in the idle case.
      ram_w32(RECORD0 + 2, script + 1);
    });
    // D0 kept.
    stub(at::stage_advance, [this] { ram_w16(ram::stage_id, next_stage); });
  }

};

// Every RAM byte a set-up may change, by range; the rest must stay.
using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

// One set-up's expected effects: the plane fills it calls, the decodes it makes, exact RAM values
// afterwards, whether A0 survives, and every range it may write.
struct SetupCase {
  const char* name;
  uint32_t entry;
  std::vector<uint32_t> fills;  // in order
  std::vector<Decode> to_vram;
  std::vector<Decode> to_ram;
  bool a0_kept;  // pushed and popped around the decoding
  std::map<uint32_t, uint32_t> words;  // RAM word -> value after
  std::map<uint32_t, uint32_t> bytes;  // RAM byte -> value after
  // Both ends are inclusive, as the check below uses <=; for example {s3, s3 + 5} allows the type
  // word and the two words after it.
  Ranges changed;
};

// Each case starts from the same seeded RAM, runs one set-up, and then checks its fills, decode
// calls, values, A0 and A7, and that no byte outside its listed ranges changed.
TEST_F(HeldPlayerTest, SetUpsHoldThePlayerAndPlaceTheirSlot3Object) {
  install();
  constexpr uint32_t A6_IN = 0xFFFF5400;  // past the data the loader decoded at $FF5000
  const uint32_t s3 = ram::set_piece_slot_3;
  // Values show what was kept as well as what was written. For example, type359 writes plane_b_y's
  // high word as 0x0A00 but its range stops at plane_b_y + 1, so the seeded low word 0x2222 must
  // still read back.
  const SetupCase cases[] = {
      {"type359",
       at::stage_setup_type359,
       {at::gfx_fill_plane_a_top, at::gfx_fill_plane_a_bottom},
       {{0x0C8804, 0xF000, 0x00FF0000}},
       {},
       true,
       {{ram::scroll_mode, 0}, {ram::scroll_mode_step, 0}, {ram::player_state, 30},
        {ram::plane_b_x, 0}, {ram::plane_b_x + 2, 0}, {ram::plane_b_y, 0x0A00}, {ram::plane_b_y + 2, 0x2222},
        {s3, 359}, {s3 + 2, 0}, {s3 + 4, 0}, {s3 + 0x26, 0x5555}, {ram::camera_x, 0x3333}},
       {{ram::player_hidden, 1}, {s3 + 28, 0x55}},
       {{ram::scroll_mode, ram::scroll_mode_step + 1}, {ram::player_state, ram::player_state + 1},
        {ram::player_hidden, ram::player_hidden}, {ram::plane_b_x, ram::plane_b_y + 1}, {s3, s3 + 5}}},
      {"type364",
       at::stage_setup_type364,
       {},
       {{0x08756E, 0x3400, A6_IN}, {0x08B71A, 0x4800, A6_IN}},
       {{0x087184, A6_IN, A6_IN}},
       false,
       {{ram::scroll_mode, 10}, {ram::scroll_mode_step, 0}, {ram::plane_b_y, 0}, {ram::plane_b_y + 2, 0},
        {ram::plane_b_x, 0x1111}, {ram::anim_a_script, 0}, {ram::anim_a_script + 2, 0x34FE},
        {ram::anim_a_timer, 0}, {ram::player_state, 30},
        {s3, 364}, {s3 + 2, 0}, {s3 + 0x26, 0}, {s3 + 78, 0}, {s3 + 80, 0x5555}, {0xFF5400, 0xA5A5}},
       {{ram::player_hidden, 1}, {s3 + 28, 1}},
       {{ram::scroll_mode, ram::scroll_mode_step + 1}, {ram::plane_b_y, ram::plane_b_y + 3},
        {ram::anim_a_script, ram::anim_a_timer + 1}, {ram::player_state, ram::player_state + 1},
        {ram::player_hidden, ram::player_hidden}, {s3, s3 + 79}, {0xFF5400, 0xFF5401}}},
      {"type367",
       at::stage_setup_type367,
       {at::gfx_fill_plane_b_top, at::gfx_fill_plane_b_bottom},
       {{0x0C859C, 0xC000, A6_IN}, {0x0C82E6, 0xD000, A6_IN}},
       {},
       true,
       {{ram::camera_x, 512}, {ram::camera_x + 2, 0x4444}, {ram::camera_x_step, 0}, {ram::camera_x_step + 2, 0},
        {ram::camera_y_step, 0}, {ram::camera_y_step + 2, 0}, {ram::player_state, 30},
        {ram::scroll_mode, 0x7777}, {s3, 367}, {s3 + 2, 0}, {s3 + 4, 0}, {s3 + 0x26, 0}, {s3 + 0x28, 0x5555}},
       {{ram::player_hidden, 0}, {s3 + 28, 1}, {s3 + 29, 0x55}},
       {{ram::camera_x, ram::camera_x + 1}, {ram::camera_x_step, ram::camera_y_step + 3},
        {ram::player_state, ram::player_state + 1}, {s3, s3 + 5}, {s3 + 28, s3 + 28}, {s3 + 38, s3 + 39}}},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    // Slot 3 is filled with 0x5555 so that an untouched word can be told apart from one written as
    // zero; type359 expects 0x5555 to remain at s3 + 0x26.
    for (int i = 0; i < 128; i += 2) ram_w16(s3 + i, 0x5555);
    ram_w16(ram::scroll_mode, 0x7777);
    ram_w16(ram::scroll_mode_step, 0x7777);
    ram_w32(ram::plane_b_x, 0x11111111);
    ram_w32(ram::plane_b_y, 0x11112222);
    ram_w32(ram::camera_x, 0x33334444);
    ram_w32(ram::camera_x_step, 0x66666666);
    ram_w32(ram::camera_y_step, 0x66666666);
    ram_w32(ram::anim_a_script, 0x12345678);
    ram_w16(ram::anim_a_timer, 9);
    ram_w16(ram::player_state, 2);
    ram_w8(ram::player_hidden, 0);
    to_vram.clear();
    to_ram.clear();
    clear_calls();
    // A0 is seeded so the cases marked a0_kept can check that it comes back past the decode stubs,
    // which clobber it; type364's A0 is not checked.
    cpu().a[0] = 0x00040000;
    cpu().a[6] = A6_IN;
    // Taken after all seeding, so ram_changes reports only the set-up's own writes.
    const RamSnapshot before = ram_snapshot();
    call(c.entry);

    // Only the plane fills are compared, because the log also holds the decode stubs and other
    // calls.
    std::vector<uint32_t> fills;
    for (uint32_t a : call_addresses())
      if (a == at::gfx_fill_plane_a_top || a == at::gfx_fill_plane_a_bottom || a == at::gfx_fill_plane_b_top ||
          a == at::gfx_fill_plane_b_bottom)
        fills.push_back(a);
    EXPECT_EQ(fills, c.fills);
    EXPECT_EQ(to_vram, c.to_vram);
    EXPECT_EQ(to_ram, c.to_ram);
    for (auto [a, v] : c.words) EXPECT_EQ(ram16(a), v) << std::hex << a;
    for (auto [a, v] : c.bytes) EXPECT_EQ(ram8(a), v) << std::hex << a;
    if (c.a0_kept) {
      EXPECT_EQ(cpu().a[0], 0x00040000u);
    }
    EXPECT_EQ(cpu().a[7], STACK);
    std::vector<uint32_t> stray;
    for (uint32_t a : ram_changes(before)) {
      // Writes just below the stack pointer are the routine's pushes and pops, not state the
      // set-up leaves behind.
      if (a >= (STACK & 0xFFFFFF) - 0x20 && a < (STACK & 0xFFFFFF)) continue;  // the stack
      bool listed = std::any_of(c.changed.begin(), c.changed.end(),
                                [a](const auto& r) { return a >= r.first && a <= r.second; });
      if (!listed) stray.push_back(a);
    }
    // Fails with the address of every changed byte that falls in no listed range.
    EXPECT_EQ(stray, std::vector<uint32_t>{});
  }
}

// The plane-A routine clears plane A and asks for the fade-in every time; only the script start
// depends on record 0 being idle.
TEST_F(HeldPlayerTest, PlaneAObjectStartsItsScriptOnlyWhenRecord0IsIdle) {
  install();
  struct Case {
    uint8_t opcode_before;  // byte +1 of record 0
    uint8_t opcode_after;
    uint32_t position_after;
  } cases[] = {
      {0x00, 0x07, SCRIPT + 1},
      {0x03, 0x03, 0x00012345},  // busy: left running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.opcode_before));
    clear_calls();
    ram_w8(RECORD0 + 1, c.opcode_before);
    // The position is seeded away from SCRIPT + 1, so a busy record that was left alone can be
    // seen to be unchanged.
    ram_w32(RECORD0 + 2, 0x00012345);
    SlotBuilder s(9);
    // State 4 and timer 3 are arbitrary; the routine should leave state 5 and timer 200 in both
    // cases.
    s.type(12).state(4).timer(3);
    cpu().a[1] = s.reg();
    call(at::actor_fill_plane_a_start);
    // Both fills and the script request happen even when the record is busy.
    EXPECT_EQ(call_addresses(),
              (std::vector<uint32_t>{at::gfx_fill_plane_a_top, at::gfx_fill_plane_a_bottom, at::pal_start_script}));
    EXPECT_EQ(calls()[2].cpu.a[1], SCRIPT);
    EXPECT_EQ(ram8(RECORD0 + 1), c.opcode_after);
    EXPECT_EQ(ram32(RECORD0 + 2), c.position_after);
    // A1 still points at the slot after the call, even though A1 carried the script address into
    // pal_start_script.
    EXPECT_EQ(cpu().a[1], s.reg());
    EXPECT_EQ(s.get(obj::timer), 200u);
    EXPECT_EQ(s.get(obj::state), 5u);
    EXPECT_EQ(cpu().a[7], STACK);
  }
}

// The finish should make one stage_advance call, set the end status to 1, and release the slot
// through the real obj_delete path.
TEST_F(HeldPlayerTest, SceneFinishNamesTheNextStageEndsItAndFreesTheObject) {
  install();
  next_stage = 41;
  ram_w16(ram::stage_id, 40);
  ram_w16(ram::stage_end_status, 0);
  SlotBuilder s(9);
  // x is set nonzero so its clearing can be seen, and the timer is set to show that bytes from +80
  // survive the release.
  s.type(359).state(2).timer(0x1234).field(obj::x, 0x00500000);
  cpu().a[1] = s.reg();
  call(at::scene_finish_b);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::stage_advance}));
  EXPECT_EQ(ram16(ram::stage_id), 41u);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  EXPECT_EQ(s.get(obj::type), 0u);
  EXPECT_EQ(s.get(obj::x), 0u);
  EXPECT_EQ(s.get(obj::timer), 0x1234u);  // bytes +80 on are kept
  EXPECT_EQ(cpu().a[7], STACK);
}

// ---- The object manager runs each set-up's slot-3 object ----------------------

constexpr uint32_t HANDLER = 0x037D00;      // the slot-3 types' handler
constexpr uint32_t STATE_TABLE = 0x037D20;  // its states: plane A, wait, finish
constexpr uint32_t WAIT = 0x037D40;         // counts the timer down, then state + 1

// Picks the entry for the slot's state from STATE_TABLE and jumps to it. In the table order set in
// SetUp, state 0 is the plane-A routine, state 1 is WAIT and state 2 is the finish.
void held_stage_handler() {
  const uint32_t target = state_table_target(STATE_TABLE);
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));
}

class HeldPlayerIntegrationTest : public HeldPlayerTest {
 protected:
  void SetUp() override {
    HeldPlayerTest::SetUp();
    // Installs the object manager's real routines, so obj_run_all walks the slots itself.
    routines_behind(manager_routine_entries());
    routines({{HANDLER, held_stage_handler}});
    // Decrements the timer and bumps the state once it goes negative. Armed at 200, it reaches 0
    // on the 200th call and -1 with the state change on the 201st.
    stub(WAIT, [] {
      const uint32_t slot = cpu_a1();
      const int16_t t = static_cast<int16_t>(ram16(slot + obj::timer) - 1);
      ram_w16(slot + obj::timer, static_cast<uint16_t>(t));
      if (t < 0) ram_w16(slot + obj::state, ram16(slot + obj::state) + 1);
    });
    // Points all three slot-3 types at HANDLER through their 4-byte entries in the object type
    // table.
    for (uint32_t type : {359, 364, 367}) image().lng(rom::object_type_table + 4 * type, HANDLER);
    image()
        .state_table(STATE_TABLE, {at::actor_fill_plane_a_start, WAIT, at::scene_finish_b})
        .words(rom::OBJECT_MAPPING_TABLE, {0x0002, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    install();
  }
  // A1 holds the slot with a top byte set, so it is masked to 24 bits before use as a RAM address.
  static uint32_t cpu_a1() { return g_machine.cpu.a[1] & 0xFFFFFF; }
};

TEST_F(HeldPlayerIntegrationTest, EachStageRunsFromItsSetUpToItsEnd) {
  struct Row {
    int frame;
    uint16_t type, state, timer, end_status;
  };
  for (uint32_t setup : {at::stage_setup_type359, at::stage_setup_type364, at::stage_setup_type367}) {
    SCOPED_TRACE(setup);
    // RAM is cleared, so the slot-3 type can only come from the set-up.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    clear_calls();
    next_stage = 8;
    ram_w16(ram::stage_id, 7);
    cpu().a[6] = 0xFFFF5400;
    // The set-up is called once, as the stage loader does; afterwards only obj_run_all is called.
    call(setup);  // as the stage loader does, once
    const uint16_t type = static_cast<uint16_t>(ram16(ram::set_piece_slot_3));
    ASSERT_TRUE(type == 359 || type == 364 || type == 367);
    EXPECT_EQ(ram16(ram::player_state), 30u);

    std::vector<Row> seen;
    // 210 frames covers the finish at frame 202 and several frames after it, with the slot empty.
    for (int f = 0; f < 210; ++f) {
      // The frame counter is written on every frame, as the manager may read it.
      ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
      call(at::obj_run_all);
      seen.push_back({f, static_cast<uint16_t>(ram16(ram::set_piece_slot_3)), static_cast<uint16_t>(slot_get(3, obj::state)),
                      static_cast<uint16_t>(slot_get(3, obj::timer)), static_cast<uint16_t>(ram16(ram::stage_end_status))});
      EXPECT_EQ(ram16(ram::player_state), 30u);  // nothing here lets the player go
    }
    // Frame 0 clears plane A and arms 200; the wait lasts 201 frames; the
    // next frame ends the stage and frees the slot, which then stays empty.
    const Row expect[] = {
        {0, type, 1, 200, 0},   {1, type, 1, 199, 0}, {200, type, 1, 0, 0},
        {201, type, 2, 0xFFFF, 0}, {202, 0, 0, 0xFFFF, 1}, {209, 0, 0, 0xFFFF, 1},
    };
    for (const Row& r : expect) {
      SCOPED_TRACE(r.frame);
      EXPECT_EQ(seen[r.frame].type, r.type);
      EXPECT_EQ(seen[r.frame].state, r.state);
      EXPECT_EQ(seen[r.frame].timer, r.timer);
      EXPECT_EQ(seen[r.frame].end_status, r.end_status);
    }
    EXPECT_EQ(ram16(ram::stage_id), 8u);
    // The script is requested once, because the plane-A state runs only on frame 0.
    EXPECT_EQ(calls_to(at::pal_start_script), 1);
    EXPECT_EQ(calls_to(at::stage_advance), 1);
    // 0x07 in record 0 shows the fade-in script was started from the cleared record.
    EXPECT_EQ(ram8(RECORD0 + 1), 0x07);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
