// Stage set-up routines: the chain's entry points, the early entry, the row
// of objects and a held player, then every entry on its own with all its
// callees as recording stand-ins.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/testing/game_kit.h"

// The translated set-up routines under test; SetUp binds each to its address through routines(),
// so that call() at that address runs this code.
void stage_setup_alt_layout_anim_early();
void stage_setup_alt_layout_anim();
void stage_setup_object_row();
void stage_setup_palette_script();
void stage_setup_chain_object();
void stage_setup_chain_scroll13();
void stage_setup_chain_art();
void stage_setup_chain_tail();
void stage_setup_held_no_player();

namespace {
namespace VXM_TEST_FILE {

// Fixture for the chain tests: the nine entries are bound, the decoders and the other callees are
// stubbed, and the art list keeps the VRAM decode sources of the current run so that a case can
// compare them in call order.
class StageSetupTest : public GameTest {
 protected:
  // The tests clear this before each case, because the fixture lives across all cases of one test.
  std::vector<uint32_t> art;  // the sources decoded to VRAM
  void SetUp() override {
    GameTest::SetUp();
    image();
    // Only these nine addresses run real code; every other address a routine reaches must be
    // stubbed below or served by the service stubs.
    routines({{at::stage_setup_alt_layout_anim_early, stage_setup_alt_layout_anim_early},
              {at::stage_setup_alt_layout_anim, stage_setup_alt_layout_anim},
              {at::stage_setup_object_row, stage_setup_object_row},
              {at::stage_setup_palette_script, stage_setup_palette_script},
              {at::stage_setup_chain_object, stage_setup_chain_object},
              {at::stage_setup_chain_scroll13, stage_setup_chain_scroll13},
              {at::stage_setup_chain_art, stage_setup_chain_art},
              {at::stage_setup_chain_tail, stage_setup_chain_tail},
              {at::stage_setup_held_no_player, stage_setup_held_no_player}});
    // The decoder stub records A5 as the source and then clobbers A0, so a set-up step that still
    // needed A0 after a decode would read CLOBBER and go wrong.
    stub(at::decomp_to_vram, [this] {
      art.push_back(cpu().a[5]);
      cpu().a[0] = CLOBBER;
    });
    // This decoder is not recorded here; it only clobbers A0, so that a step relying on A0
    // surviving it shows up.
    stub(at::decomp_lzss_skip_size, [this] { cpu().a[0] = CLOBBER; });
    stub(at::pal_start_script_at);
    stub(at::cam_reset);
    stub(at::gfx_fill_plane_a_top);
    // With a step of 2 the loop writes 40 zero words, covering bytes A2 through A2+79; zeroing all
    // eight data registers means code after the call cannot depend on any D register it set
    // before.
    stub(at::obj_clear_a2_keep, [this] {  // clears 80 bytes and returns D0-D7 as 0
      for (int i = 0; i < 80; i += 2) ram_w16(cpu().a[2] + i, 0);
      for (uint32_t& d : cpu().d) d = 0;
    });
    // Slot clears go through the kit's service stubs; the held-player case below reads
    // services().cleared_slots to see which slot was cleared.
    stand_in_services(SVC_SLOT_CLEARS);
    install();
  }
};

// Entering later in the chain skips the earlier steps: only chain_object writes type $D2 into slot
// 2, chain_art and chain_tail leave the scroll mode at its primed 7, and chain_tail decodes no
// art. The chain entries and the palette-script entry all end by setting the same animation script
// and clearing plane_b_x.
TEST_F(StageSetupTest, EachChainEntryRunsItsStepsToTheEnd) {
  struct Case {
    uint32_t entry;
    // Zero here means the type word keeps the zero primed in the loop, i.e. the entry creates
    // nothing in slot 2.
    uint32_t type;  // written into slot 2 (0: none)
    uint32_t scroll_mode;
    std::vector<uint32_t> art;
  } cases[] = {
      {at::stage_setup_chain_object, 0xD2, 13, {0x09DE30}},
      {at::stage_setup_chain_scroll13, 0, 13, {0x09DE30}},
      {at::stage_setup_chain_art, 0, 7, {0x09DE30}},
      {at::stage_setup_chain_tail, 0, 7, {}},
      {at::stage_setup_palette_script, 0xD1, 13, {0x09E954}},  // the end without the chain's art
  };
  // Each case primes slot 2's type, the scroll mode and plane_b_x to known values, so every
  // expected value must come from the entry and not from the previous case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    art.clear();
    ram_w16(slot::address(2), 0);
    ram_w16(ram::scroll_mode, 7);
    ram_w32(ram::plane_b_x, 0x12345678);
    // Set as stage_load leaves it when it enters a set-up routine: A0 holds the stage record's
    // address, $040000 in the loader test.
    cpu().a[0] = 0x00040000;
    call(c.entry);
    EXPECT_EQ(ram16(slot::address(2)), c.type);
    EXPECT_EQ(ram16(ram::scroll_mode), c.scroll_mode);
    EXPECT_EQ(art, c.art);
    // All five entries set the animation script long to $0034E0, including the palette-script
    // entry, which skips the chain's art.
    EXPECT_EQ(ram32(ram::anim_a_script), 0x0034E0u);
    EXPECT_EQ(ram32(ram::plane_b_x), 0u);
    // A7 back at $FFFFFE00 shows that every push has its pop, also across the fall-through from
    // one chain step into the next.
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

// The early entry reads a divisor word from $0031FC and divides D4 by it, then joins the later
// entry without setting the scroll mode. The later entry sets mode 5 and leaves D4 alone.
TEST_F(StageSetupTest, TheEarlyEntryKeepsTheScrollModeAndDividesD4) {
  struct Case {
    uint32_t entry;
    uint16_t divisor;
    uint32_t d4_after, scroll_mode;
  } cases[] = {
      {at::stage_setup_alt_layout_anim, 7, 100, 5},
      {at::stage_setup_alt_layout_anim_early, 7, (2u << 16) | 14, 9},
      {at::stage_setup_alt_layout_anim_early, 0, 100, 9},  // no exception, D4 unchanged
  };
  for (const Case& c : cases) {
    // The image is shared by all cases, so each case rewrites the divisor; 7 gives 100 / 7 = 14
    // rem 2, i.e. D4 = $0002000E, with the remainder in the high word and the quotient in the low
    // word as the 68000 DIVU places them.
    image().word(0x0031FC, c.divisor);
    ram_w16(ram::scroll_mode, 9);
    // A non-zero step checks that both entries clear scroll_mode_step whatever the scroll mode
    // ends as.
    ram_w16(ram::scroll_mode_step, 3);
    cpu().d[4] = 100;
    // Only D5's low byte is checked: the later entry keeps the primed $01 and the early entry
    // leaves $B9.
    cpu().d[5] = 0x01;
    call(c.entry);
    EXPECT_EQ(cpu().d[4], c.d4_after);
    EXPECT_EQ(ram16(ram::scroll_mode), c.scroll_mode);
    EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
    // Both entries point the layout at the alternative layout buffer, the target the loader
    // decodes the record's second layout into.
    EXPECT_EQ(ram32(ram::layout_ptr), ram::alt_layout);
    EXPECT_EQ(cpu().d[5] & 0xFF, c.entry == at::stage_setup_alt_layout_anim ? 0x01u : 0xB9u);
  }
}

// The row entry makes five objects of type $BA in slots 8 to 12, spaced 64 pixels apart from x 128
// (128, 192, 256, 320, 384) at one y, and sets scroll mode 13. The held entry then clears the
// player's type and parks it in state 30.
TEST_F(StageSetupTest, ObjectRowAndHeldPlayer) {
  call(at::stage_setup_object_row);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(slot_get(8 + i, obj::type), 0xBAu);
    EXPECT_EQ(slot_x(8 + i), 128 + 64 * i);
    EXPECT_EQ(slot_get(8 + i, obj::y), 0x0A600000u);
  }
  // Slot 13 still at type 0 shows the row stops after five slots.
  EXPECT_EQ(slot_get(13, obj::type), 0u);
  EXPECT_EQ(ram16(ram::scroll_mode), 13u);

  // Slot 0 starts as a hidden type-1 player with x_min 8, so the test can see which of its fields
  // the entry changes and which it keeps.
  SlotBuilder(0).type(1).field(obj::hidden, 1).field(obj::x_min, 8);
  // A non-zero byte at +29 proves that the entry clears the whole word at +28 and not just its
  // high byte.
  ram_w8(slot::address(0) + 29, 0x55);
  ram_w16(ram::scroll_mode, 4);
  // After the entry the high word becomes $FFE5 and the low word $1234 is kept, so only the pixel
  // half of plane_b_y is written.
  ram_w32(ram::plane_b_y, 0x00001234);
  call(at::stage_setup_held_no_player);
  EXPECT_EQ(slot_get(0, obj::type), 0u);
  EXPECT_EQ(slot_get(0, obj::state), 30u);
  EXPECT_EQ(ram16(slot::address(0) + 28), 0u);  // the whole word at $FFC01C
  // x_min keeps its 8: the entry does not clear slot 0, it only writes the fields checked here.
  EXPECT_EQ(slot_get(0, obj::x_min), 8u);
  EXPECT_EQ(ram32(ram::plane_b_y), 0xFFE51234u);  // pixel word only
  // Slot 2 is cleared through the slot-clear service and then given type $184; the service's
  // record ending at slot 2's address shows that it was the last slot cleared.
  EXPECT_EQ(slot_get(2, obj::type), 0x184u);
  // This entry leaves the scroll mode at the primed 4.
  EXPECT_EQ(ram16(ram::scroll_mode), 4u);
  EXPECT_EQ(services().cleared_slots.back(), slot::address(2));
}

}  // namespace VXM_TEST_FILE
}  // namespace

// Every set-up entry on its own: the calls it makes with their arguments, in
// order, and every byte of work RAM it writes. RAM starts filled with $A5, so a
// write to the wrong place, of the wrong width or a missing one shows.
void stage_setup_two_objects_anim();
// Bound, along with chain_art, chain_tail and alt_layout_anim from the first group, in
// StageSetupEntryTest's SetUp, so that each entry can be run alone.
void stage_setup_plain_anim();
void stage_setup_player_parked();
void stage_setup_priority_blocks();
void stage_setup_surface_palette_script();
void stage_setup_surface_alt_layout();
void stage_setup_type147_slot4();
void stage_setup_type147_alt_layout();
void stage_setup_type147_extra_layout();
void stage_setup_mirror_plane();
void stage_setup_make_type_1();
void stage_setup_surface_raster();
void stage_setup_object_art();
void stage_setup_blank_planes_anim();
void stage_setup_flow_pair();
void stage_setup_flow();
void stage_setup_scroll10_object();
void stage_setup_scroll10_anim();
void stage_setup_blank_planes();
void stage_setup_scroll15();
void stage_setup_still_plane_b();
void stage_setup_stray_entry();
void stage_setup_plane_b_offset();
void stage_setup_object_plane_b();
void stage_setup_prebuilt_screen();
void stage_setup_prebuilt_autoscroll();
void stage_setup_prebuilt_still();
void stage_setup_player_actor_init();
void stage_setup_decomp_keep_a0();
void stage_setup_shared_art();
void stage_setup_shared_data();
void stage_setup_shared_object();
void stage_setup_shared_width();
void stage_setup_shared_scroll18();
void stage_setup_drifting_plane_b();
void stage_setup_slow_flow();
void stage_setup_object_flow();
void stage_setup_held_hidden_player();
void stage_setup_clear_buffer();
void stage_setup_held_player_art();
void stage_setup_held_player_planes();
void stage_setup_held_player();

namespace {
namespace VXM_TEST_FILE {

// run_entry fills all of work RAM below $FFFE00 with this byte; any byte that differs afterwards
// counts as written, so a write of $A5 itself would go unseen.
constexpr uint8_t FILL = 0xA5;

// One write the routine must leave: `size` bytes at `address` (1, 2 or 4 as
// one value; more: every byte equal to `value`).
struct Write {
  uint32_t address;
  uint32_t size;
  uint32_t value;
};

// Slot n's address plus a field offset; with no field it is the type word at the slot's start. The
// clear descriptions agree: slot 2 is $C100, slot 4 $C200, 128 bytes apart.
uint32_t at_slot(int n, uint32_t field = 0) { return slot::address(n) + field; }

// Fixture for running one entry at a time: all callees are stubbed or served, every call is
// reduced to a text with the registers it reads, and RAM is compared with a filled snapshot.
class StageSetupEntryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::stage_setup_two_objects_anim, stage_setup_two_objects_anim},
              {at::stage_setup_alt_layout_anim, stage_setup_alt_layout_anim},
              {at::stage_setup_plain_anim, stage_setup_plain_anim},
              {at::stage_setup_player_parked, stage_setup_player_parked},
              {at::stage_setup_priority_blocks, stage_setup_priority_blocks},
              {at::stage_setup_surface_palette_script, stage_setup_surface_palette_script},
              {at::stage_setup_surface_alt_layout, stage_setup_surface_alt_layout},
              {at::stage_setup_type147_slot4, stage_setup_type147_slot4},
              {at::stage_setup_type147_alt_layout, stage_setup_type147_alt_layout},
              {at::stage_setup_type147_extra_layout, stage_setup_type147_extra_layout},
              {at::stage_setup_mirror_plane, stage_setup_mirror_plane},
              {at::stage_setup_make_type_1, stage_setup_make_type_1},
              {at::stage_setup_surface_raster, stage_setup_surface_raster},
              {at::stage_setup_object_art, stage_setup_object_art},
              {at::stage_setup_blank_planes_anim, stage_setup_blank_planes_anim},
              {at::stage_setup_flow_pair, stage_setup_flow_pair},
              {at::stage_setup_flow, stage_setup_flow},
              {at::stage_setup_scroll10_object, stage_setup_scroll10_object},
              {at::stage_setup_scroll10_anim, stage_setup_scroll10_anim},
              {at::stage_setup_blank_planes, stage_setup_blank_planes},
              {at::stage_setup_scroll15, stage_setup_scroll15},
              {at::stage_setup_chain_art, stage_setup_chain_art},
              {at::stage_setup_chain_tail, stage_setup_chain_tail},
              {at::stage_setup_still_plane_b, stage_setup_still_plane_b},
              {at::stage_setup_stray_entry, stage_setup_stray_entry},
              {at::stage_setup_plane_b_offset, stage_setup_plane_b_offset},
              {at::stage_setup_object_plane_b, stage_setup_object_plane_b},
              {at::stage_setup_prebuilt_screen, stage_setup_prebuilt_screen},
              {at::stage_setup_prebuilt_autoscroll, stage_setup_prebuilt_autoscroll},
              {at::stage_setup_prebuilt_still, stage_setup_prebuilt_still},
              {at::stage_setup_player_actor_init, stage_setup_player_actor_init},
              {at::stage_setup_decomp_keep_a0, stage_setup_decomp_keep_a0},
              {at::stage_setup_shared_art, stage_setup_shared_art},
              {at::stage_setup_shared_data, stage_setup_shared_data},
              {at::stage_setup_shared_object, stage_setup_shared_object},
              {at::stage_setup_shared_width, stage_setup_shared_width},
              {at::stage_setup_shared_scroll18, stage_setup_shared_scroll18},
              {at::stage_setup_drifting_plane_b, stage_setup_drifting_plane_b},
              {at::stage_setup_slow_flow, stage_setup_slow_flow},
              {at::stage_setup_object_flow, stage_setup_object_flow},
              {at::stage_setup_held_hidden_player, stage_setup_held_hidden_player},
              {at::stage_setup_clear_buffer, stage_setup_clear_buffer},
              {at::stage_setup_held_player_art, stage_setup_held_player_art},
              {at::stage_setup_held_player_planes, stage_setup_held_player_planes},
              {at::stage_setup_held_player, stage_setup_held_player}});
    // The decoders change A0 (and the scratch registers); the steps that keep
    // A0 must save it themselves.
    for (uint32_t decoder : {at::decomp_to_vram, at::decomp_lzss_skip_size, at::decomp_art_load_now}) {
      // Clobbering both A0 and D0 makes a step that expects the stage record in A0, or a count in
      // D0, after a decode produce wrong writes or calls.
      stub(decoder, [this] {
        cpu().a[0] = CLOBBER;
        cpu().d[0] = CLOBBER;
      });
    }
    // These callees do nothing; they are only recorded, so their order and register arguments can
    // be checked through described_calls.
    for (uint32_t other : {at::obj_set_tile_priority, at::pal_start_script_at, at::actor_create_group_d500,
                           at::actor_load_palette_target_b, at::gfx_fill_plane_a_top,
                           at::gfx_fill_plane_a_bottom, at::gfx_fill_plane_b_top,
                           at::gfx_fill_plane_b_bottom, at::cam_reset, at::actor_state_dispatch_2c394}) {
      stub(other);
    }
    // obj_clear_slot_a2 is not stubbed here, yet its calls appear in calls(); expect_writes
    // excuses the 128 bytes from each call's A2.
    stand_in_services(SVC_SLOT_CLEARS);
    install();
  }

  // The stand-ins' calls as short texts with the registers each callee reads.
  std::vector<std::string> described_calls() const {
    // Each recorded call becomes one short text, so a whole entry's calls compare as one vector
    // and a mismatch prints readably.
    std::vector<std::string> out;
    // snprintf cuts off any text longer than 63 characters; every format here stays well below
    // that.
    char text[64];
    for (const StubCall& c : calls()) {
      const uint32_t* a = c.cpu.a;
      const uint32_t* d = c.cpu.d;
      // The format is "art source>VRAM address". A6 must point at the work buffer; any other value
      // adds " (A6 off)" and so fails the comparison. Masking with $FFFFFF makes sign-extended
      // $FFFFxxxx addresses print as 24-bit ones.
      if (c.address == at::decomp_to_vram) {
        std::snprintf(text, sizeof text, "art %06X>%04X%s", a[5] & 0xFFFFFF, a[4] & 0xFFFFFF,
                      (a[6] & 0xFFFFFF) == ram::work_buffer ? "" : " (A6 off)");
      } else if (c.address == at::decomp_lzss_skip_size) {
        // RAM decodes print A5 as the source and A6 as the target, e.g. "data 071344>FFA800".
        std::snprintf(text, sizeof text, "data %06X>%06X", a[5] & 0xFFFFFF, a[6] & 0xFFFFFF);
      } else if (c.address == at::decomp_art_load_now) {
        std::snprintf(text, sizeof text, "set %06X", a[0] & 0xFFFFFF);
      } else if (c.address == at::obj_set_tile_priority) {
        // D0 and D1 print as 16-bit words; A3 must point at the stage's block definitions,
        // otherwise " (A3 off)" is appended.
        std::snprintf(text, sizeof text, "prio %u,%u%s", d[0] & 0xFFFF, d[1] & 0xFFFF,
                      (a[3] & 0xFFFFFF) == ram::stage_block_defs ? "" : " (A3 off)");
      } else if (c.address == at::obj_clear_slot_a2) {
        // Only A2's low word is printed, so the player slot region prints as C000 to CFFF, e.g.
        // "clear C200" for slot 4.
        std::snprintf(text, sizeof text, "clear %04X", a[2] & 0xFFFF);
      } else if (c.address == at::pal_start_script_at) {
        std::snprintf(text, sizeof text, "script %06X>%04X", a[1] & 0xFFFFFF, a[0] & 0xFFFF);
      } else if (c.address == at::actor_state_dispatch_2c394) {
        // A1 is printed unmasked, so the expected text carries the full sign-extended $FFFFC000.
        std::snprintf(text, sizeof text, "state on %08X", a[1]);
      } else if (c.address == at::actor_create_group_d500) {
        std::snprintf(text, sizeof text, "group");
      } else if (c.address == at::actor_load_palette_target_b) {
        std::snprintf(text, sizeof text, "palette b");
      } else if (c.address == at::cam_reset) {
        std::snprintf(text, sizeof text, "cam reset");
      } else if (c.address == at::gfx_fill_plane_a_top) {
        std::snprintf(text, sizeof text, "fill A top");
      } else if (c.address == at::gfx_fill_plane_a_bottom) {
        std::snprintf(text, sizeof text, "fill A bottom");
      } else if (c.address == at::gfx_fill_plane_b_top) {
        std::snprintf(text, sizeof text, "fill B top");
      } else if (c.address == at::gfx_fill_plane_b_bottom) {
        std::snprintf(text, sizeof text, "fill B bottom");
      } else {
        // A callee with no format of its own still shows up by address, so an unexpected call
        // fails the comparison rather than being ignored.
        std::snprintf(text, sizeof text, "call %06X", c.address);
      }
      out.emplace_back(text);
    }
    return out;
  }

  // Runs the entry as stage_load calls it, on RAM filled with FILL.
  void run_entry(uint32_t entry, uint32_t a2 = 0) {
    // $FFFE00 is where A7 starts ($FFFFFE00 sign-extended); pushes go below it inside the filled
    // area, which is why expect_writes allows the stack bytes.
    for (uint32_t address = 0xFF0000; address < 0xFFFE00; ++address) ram_w8(address, FILL);
    // The snapshot is taken after the fill and before the call, so ram_changes reports only what
    // the entry and its callees wrote.
    before = ram_snapshot();
    // Calls and device accesses left over from the previous case are dropped, so described_calls
    // and log() show this entry's alone.
    clear_calls();
    clear_log();
    cpu().a[0] = 0x00040000;  // the stage record
    cpu().a[1] = 0xFFFFC000;  // the player slot
    // No decoder target left over from the previous entry.
    cpu().a[4] = cpu().a[5] = cpu().a[6] = CLOBBER;
    // By default A2 holds the entry's own address, as stage_load leaves it (the loader test sees
    // A2 equal to the set-up routine); a caller may pass a slot address instead.
    cpu().a[2] = a2 ? a2 : entry;
    // D0 is set to 1 so that each run starts from the same D0.
    cpu().d[0] = 0x0001;
    call(entry);
  }

  // Every changed byte lies in an expected write, a slot a stand-in cleared or the stack.
  void expect_writes(const std::vector<Write>& writes) {
    // Ranges are inclusive pairs of first and last address; the stack bytes are always allowed.
    std::vector<std::pair<uint32_t, uint32_t>> allowed{STACK_BYTES};
    for (const Write& w : writes) {
      // A write excuses its own bytes from address through address+size-1, e.g. a long at $FFB440
      // covers $FFB440 to $FFB443.
      allowed.emplace_back(w.address, w.address + w.size - 1);
      uint32_t got = w.size == 1   ? ram8(w.address)
                     : w.size == 2 ? ram16(w.address)
                     : w.size == 4 ? ram32(w.address)
                                   : 0;
      // For block writes, got stays 0 while every byte equals value and otherwise takes the first
      // mismatching byte, so value must fit in a byte.
      if (w.size > 4) {
        for (uint32_t i = 0; i < w.size; ++i) {
          if (ram8(w.address + i) != w.value) {
            got = ram8(w.address + i);
            break;
          }
        }
      }
      EXPECT_EQ(got, w.value) << std::hex << "at $" << w.address;
    }
    // A cleared slot may have any of its 128 bytes changed, because the entry may go on to write
    // fields that the case does not list.
    for (const StubCall& c : calls_at(at::obj_clear_slot_a2)) {
      allowed.emplace_back(c.cpu.a[2] & 0xFFFFFF, (c.cpu.a[2] & 0xFFFFFF) + 127);
    }
    // Any changed byte outside every allowed range is reported with its address as a stray write.
    for (uint32_t address : ram_changes(before)) {
      bool inside = false;
      for (const auto& [first, last] : allowed) inside = inside || (address >= first && address <= last);
      EXPECT_TRUE(inside) << std::hex << "stray write at $" << address;
    }
  }

  // The filled RAM image taken by run_entry and compared by expect_writes; the two must be called
  // in that order.
  RamSnapshot before;
};

// Writes several entries share.
std::vector<Write> scroll(uint32_t mode) { return {{ram::scroll_mode, 2, mode}, {ram::scroll_mode_step, 2, 0}}; }
// Setting an animation script also clears the animation timer word.
std::vector<Write> anim(uint32_t script) { return {{ram::anim_a_script, 4, script}, {ram::anim_a_timer, 2, 0}}; }
// Two longs, x then y; e.g. $FFFF9000 is a negative x with $9000 in the fractional word.
std::vector<Write> flow(uint32_t x, uint32_t y) { return {{ram::flow_vector, 4, x}, {ram::flow_vector + 4, 4, y}}; }
// The four longs of plane B's position and step; only x may be non-zero, e.g. $01000000 for the
// plane_b_offset entry.
std::vector<Write> plane_b(uint32_t x = 0) {
  return {{ram::plane_b_x, 4, x}, {ram::plane_b_y, 4, 0}, {ram::plane_b_x_step, 4, 0}, {ram::plane_b_y_step, 4, 0}};
}
// Camera position cleared; only the x step may be set, $00018000 for the autoscrolling entry.
std::vector<Write> camera(uint32_t x_step = 0) {
  return {{ram::camera_x, 4, 0}, {ram::camera_y, 4, 0}, {ram::camera_x_step, 4, x_step}, {ram::camera_y_step, 4, 0}};
}
// Positions are 16.16 values, pixels in the high word, so the player starts at x 32, y 80 with
// vertical limits $30 and $DF.
std::vector<Write> player_start(uint32_t state) {
  return {{at_slot(0, obj::state), 2, state},
          {at_slot(0, obj::x), 4, 0x00200000},
          {at_slot(0, obj::y), 4, 0x00500000},
          {at_slot(0, obj::y_min), 2, 0x0030},
          {at_slot(0, obj::y_max), 2, 0x00DF}};
}
// A type word with the long at +2 (state and substate) cleared.
std::vector<Write> fresh(int n, uint32_t type) { return {{at_slot(n), 2, type}, {at_slot(n, obj::state), 4, 0}}; }
// Takes the left vector by value and appends the right one, so write lists and call lists can be
// assembled from the shared helpers in one expression.
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One entry with its exact call texts in order and every RAM write it must leave.
struct EntryCase {
  uint32_t entry;
  std::vector<std::string> calls;
  std::vector<Write> writes;
};

// Every entry runs on freshly filled RAM; its calls must match exactly and in order, every listed
// write must hold, nothing else may change, and the stack must end balanced.
TEST_F(StageSetupEntryTest, EachEntryMakesItsCallsAndWritesNothingElse) {
  // flow_pair runs the same art and data steps as flow after clearing and filling slots 5 and 4,
  // so both cases share these lists.
  const std::vector<std::string> flow_art{"art 08756E>3400", "art 08B71A>4800", "data 087184>FF0000"};
  const std::vector<Write> flow_writes = scroll(10) + std::vector<Write>{{ram::plane_b_y, 4, 0}} + anim(0x34FE) +
                                         flow(0xFFFF9000, 0x00007000);
  // Order within a write list does not matter: each write is checked on its own, and together they
  // only define the allowed ranges.
  const EntryCase cases[] = {
      {at::stage_setup_two_objects_anim,
       {"art 05E23A>4800", "data 071344>FFA800"},
       scroll(1) + fresh(30, 7) + fresh(31, 0x3B) + anim(0x33FC)},
      {at::stage_setup_alt_layout_anim,
       {"data 071344>FFA800"},
       scroll(5) + std::vector<Write>{{ram::layout_ptr, 4, ram::alt_layout}} + anim(0x33FC)},
      {at::stage_setup_plain_anim, {"art 06BFBC>4800", "data 0718A2>FFA800"}, scroll(0) + anim(0x3426)},
      {at::stage_setup_player_parked,
       {"art 08756E>3400", "art 06BFBC>4800", "set 008A92"},
       scroll(0) + std::vector<Write>{{at_slot(0, obj::state), 2, 30},
                                      {at_slot(0, obj::hidden), 1, 1},
                                      {at_slot(7), 2, 0x56},
                                      {at_slot(7, obj::state), 2, 0}}},
      {at::stage_setup_priority_blocks,
       {"art 06BFBC>4800", "data 0718A2>FFA800", "prio 1,63", "prio 72,73", "prio 80,122"},
       scroll(6) + std::vector<Write>{{ram::plane_b_y, 4, 0}, {ram::layout_ptr, 4, ram::alt_layout}} + anim(0x3426)},
      {at::stage_setup_surface_palette_script,
       {"art 07AADE>3800", "art 074342>5800", "data 07B538>FFA800", "group", "script 014D72>F0D0"},
       anim(0x3486) + scroll(9) + std::vector<Write>{{ram::surface_level, 2, 0x01AD}, {ram::raster_mode, 2, 2}}},
      {at::stage_setup_surface_alt_layout,
       {"art 07AADE>3800", "art 074342>5800", "art 07DB88>F000", "data 07B538>FFA800", "group"},
       anim(0x3486) + scroll(13) +
           std::vector<Write>{
               {ram::surface_level, 2, 0x0190}, {ram::raster_mode, 2, 2}, {ram::layout_ptr, 4, ram::alt_layout}}},
      {at::stage_setup_type147_slot4,
       {"art 07AADE>3800", "art 07A652>5800", "data 07C690>FF6000", "clear C200"},
       scroll(9) + std::vector<Write>{{at_slot(4), 2, 0x93}, {at_slot(4, obj::x), 2, 0x120}, {at_slot(4, obj::y), 2, 0xE0}}},
      {at::stage_setup_type147_alt_layout,
       {"art 07AADE>3800", "art 07A652>5800", "data 07C690>FF6000", "clear C380"},
       scroll(9) + std::vector<Write>{{ram::layout_ptr, 4, ram::alt_layout},
                                      {at_slot(7), 2, 0x93},
                                      {at_slot(7, obj::x), 2, 0x40},
                                      {at_slot(7, obj::y), 2, 0xE0}}},
      {at::stage_setup_type147_extra_layout,
       {"art 07AADE>3800", "art 07A652>5800", "data 07C690>FF6000", "clear C200"},
       scroll(9) + std::vector<Write>{{ram::layout_ptr, 4, ram::extra_layout},
                                      {at_slot(4), 2, 0x93},
                                      {at_slot(4, obj::x), 2, 0x40},
                                      {at_slot(4, obj::y), 2, 0xC0}}},
      {at::stage_setup_surface_raster,
       {"art 074342>9800", "group", "fill B bottom", "palette b", "clear C100", "clear C180"},
       {{ram::surface_level, 2, 0x0080},  // the pixel word only
        {at_slot(42, obj::frame), 2, 0x0306},
        {at_slot(43, obj::frame), 2, 0x0306},
        {at_slot(44, obj::frame), 2, 0x0306},
        {at_slot(45, obj::frame), 2, 0x0306},
        {at_slot(46, obj::frame), 2, 0x0306},
        {at_slot(47, obj::frame), 2, 0x0306},
        {ram::raster_mode, 2, 2},
        {at_slot(2), 2, 0x168},
        {at_slot(3), 2, 0x16A}}},
      {at::stage_setup_object_art, {"clear C100", "art 05D17E>4800"}, {{at_slot(2), 2, 0xDC}}},
      {at::stage_setup_blank_planes_anim,
       {"data 09B5B2>FF0000", "fill A top", "fill A bottom", "fill B top", "fill B bottom"},
       anim(0x35D6) + std::vector<Write>{{at_slot(2), 2, 0x105}, {ram::plane_b_y, 4, 0}}},
      {at::stage_setup_flow_pair,
       std::vector<std::string>{"clear C280", "clear C200"} + flow_art,
       flow_writes + std::vector<Write>{{at_slot(5), 2, 0xF2}, {at_slot(4), 2, 0xF1}, {at_slot(4, 84), 4, 0x00019010}}},
      {at::stage_setup_flow, flow_art, flow_writes},
      {at::stage_setup_scroll10_object,
       {"art 08756E>3400", "art 08B71A>4800"},
       scroll(10) + std::vector<Write>{{ram::plane_b_y, 4, 0}} + fresh(8, 0x85)},
      {at::stage_setup_scroll10_anim,
       {"art 08B71A>4800", "data 086B96>FF0000"},
       scroll(10) + std::vector<Write>{{ram::plane_b_y, 4, 0}} + anim(0x3528)},
      {at::stage_setup_blank_planes,
       {"fill B bottom", "fill B top", "fill A top", "fill A bottom"},
       scroll(0) + std::vector<Write>{{ram::plane_b_y, 4, 0}, {at_slot(2), 2, 0xD0}}},
      {at::stage_setup_scroll15, {"art 09DE30>F000", "data 09B5B2>FF0000"}, scroll(15) + anim(0x34E0) + plane_b()},
      {at::stage_setup_still_plane_b,
       {"data 09B5B2>FF0000", "clear C100"},
       anim(0x34E0) + plane_b() + scroll(0) + std::vector<Write>{{at_slot(2), 2, 0xFF}}},
      {at::stage_setup_plane_b_offset,
       {"fill B bottom", "data 09B5B2>FF0000"},
       anim(0x34E0) + scroll(0) + plane_b(0x01000000) + std::vector<Write>{{at_slot(4), 2, 0xD4}}},
      {at::stage_setup_object_plane_b, {"fill B bottom"}, scroll(0) + std::vector<Write>{{at_slot(4), 2, 0xD4}}},
      {at::stage_setup_prebuilt_screen,
       {"art 09D4E0>C000", "art 09D8EC>D000", "data 09AC96>FF0000"},
       camera() + plane_b() + anim(0x34B6) + player_start(19) + scroll(14) + fresh(2, 0xB3)},
      {at::stage_setup_prebuilt_autoscroll,
       {"art 0A94CE>9800", "art 0A9F18>C000", "art 0A9FD0>D000", "art 0AA16A>F000", "data 09EE5A>FF0000"},
       anim(0x3546) + camera(0x00018000) + plane_b() + player_start(19) + scroll(16) + fresh(3, 0x110)},
      {at::stage_setup_prebuilt_still,  // the same data block, but no animation script
       {"art 0A94CE>9800", "art 0A9F18>C000", "data 09EE5A>FF0000", "clear C100"},
       camera() + plane_b() + player_start(19) + std::vector<Write>{{at_slot(2), 2, 0x12A}} + scroll(0)},
      {at::stage_setup_player_actor_init,
       {"state on FFFFC000", "art 0B8F5E>F000"},
       scroll(0) + flow(0, 0x7000)},
      {at::stage_setup_shared_data, {"data 0CCE7E>FF0000"}, anim(0x3582)},
      {at::stage_setup_shared_object,
       {"clear C100", "art 0B8F5E>F000", "art 0A94CE>9800", "data 0CCE7E>FF0000"},
       std::vector<Write>{{at_slot(2), 2, 0xDF}} + anim(0x3582) + scroll(0) + flow(0, 0x7000)},
      {at::stage_setup_shared_width,
       {"art 0B8F5E>F000", "art 0A94CE>9800"},
       scroll(0) + flow(0, 0x7000) + fresh(8, 0x118)},
      {at::stage_setup_shared_scroll18,
       {"art 0A94CE>9800", "data 0CCE7E>FF0000"},
       anim(0x3582) + scroll(0x12) + flow(0, 0x7000)},
      {at::stage_setup_drifting_plane_b,
       {"art 0B8F5E>F000", "art 0A94CE>9800", "data 0CCE7E>FF0000", "clear CC00", "clear CC80", "clear CD00"},
       anim(0x3582) + scroll(0) + flow(0, 0x3000) +
           std::vector<Write>{{at_slot(24), 2, 0x115},
                              {at_slot(24, obj::x), 2, 0x0B38},
                              {at_slot(24, obj::y), 2, 0x0128},
                              {at_slot(25), 2, 0x15A},
                              {at_slot(25, obj::x), 2, 0x0B38},
                              {at_slot(25, obj::y), 2, 0x00E0},
                              {at_slot(26), 2, 0x57},
                              {at_slot(26, obj::x), 2, 0x0B38},
                              {at_slot(26, obj::y), 2, 0x0260},
                              {at_slot(26, obj::anim_script), 4, 0xB9E6},
                              {ram::plane_b_x_step, 4, 0xFFFE0000},
                              {ram::plane_b_y_step, 4, 0xFFFF0000}}},
      {at::stage_setup_slow_flow,
       {"data 0CD214>FF0000", "clear C180"},
       anim(0x35A0) + scroll(0) + std::vector<Write>{{at_slot(3), 2, 0x14A}} + flow(0, 0x3000)},
      {at::stage_setup_object_flow,
       {"art 0B97A0>F000", "clear C180"},
       scroll(0) + std::vector<Write>{{at_slot(3), 2, 0x15F}} + flow(0, 0x7000)},
      {at::stage_setup_held_hidden_player,
       {"fill A top", "fill A bottom", "cam reset"},
       scroll(0) + fresh(3, 0x17B) +
           std::vector<Write>{{ram::camera_mode, 2, 0},
                              {at_slot(0, obj::state), 2, 30},
                              {at_slot(0, obj::hidden), 1, 1},  // a byte: the one after it stays
                              {at_slot(0, obj::y_min), 2, 0x30},
                              {at_slot(0, obj::y_max), 2, 0xDF}}},
      {at::stage_setup_clear_buffer,
       {"fill A top", "fill A bottom", "art 0B97A0>F000", "clear C100"},
       scroll(0) + std::vector<Write>{{0xFF4000, 0x1000, 0}, {at_slot(2), 2, 0x164}} + player_start(18) +
           flow(0, 0x7000)},
      {at::stage_setup_held_player_art,
       {"art 0BA0E8>4800", "clear C100"},
       scroll(1) + std::vector<Write>{{at_slot(2), 2, 0x171}, {at_slot(0, obj::state), 2, 30}}},
      {at::stage_setup_held_player_planes,
       {"cam reset", "art 0CC9D4>C000", "art 0618CE>F000", "fill A bottom", "clear C100"},
       scroll(1) + std::vector<Write>{{at_slot(2), 2, 0x172}, {at_slot(0, obj::state), 2, 30}}},
      {at::stage_setup_held_player,  // the scroll mode stays
       {"cam reset", "fill A top", "clear C100"},
       {{at_slot(2), 2, 0x177}, {at_slot(0, obj::state), 2, 30}}},
  };
  // SCOPED_TRACE prints the entry's address in hex with any failure, since all entries share one
  // test.
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << "entry $" << c.entry);
    run_entry(c.entry);
    EXPECT_EQ(described_calls(), c.calls);
    expect_writes(c.writes);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

// Two 8-long ROM tables filled with marked values must land at palette_target+128 and +160 in that
// order, alongside the plane flag, the mirror line and two objects.
TEST_F(StageSetupEntryTest, MirrorPlaneSetsPlaneBToPlaneAsTableAndMakesTheReflection) {
  for (int i = 0; i < 8; ++i) {
    image().lng(0x0306D2 + 4 * i, 0x01110000u + i);
    image().lng(0x086B16 + 4 * i, 0x02220000u + i);
  }
  run_entry(at::stage_setup_mirror_plane);
  // Slot 2 is cleared and given type $125, and slot 1 is cleared and given type 1; slot 1's type
  // comes from the make_type_1 entry that this entry runs into.
  EXPECT_EQ(described_calls(), (std::vector<std::string>{"fill A bottom", "clear C100", "clear C080"}));
  std::vector<Write> writes{{ram::plane_stream_flag, 2, 1},
                            {ram::plane_b_y, 2, 0x0100},  // the pixel word only
                            {ram::mirror_line_y, 2, 0x02A0},
                            {at_slot(2), 2, 0x125},
                            {at_slot(1), 2, 1}};
  // Each marked long i carries its index in the low word, so a copy that is shifted or out of
  // order fails.
  for (uint32_t i = 0; i < 8; ++i) {
    writes.push_back({ram::palette_target + 128 + 4 * i, 4, 0x01110000u + i});
    writes.push_back({ram::palette_target + 160 + 4 * i, 4, 0x02220000u + i});
  }
  expect_writes(writes);
  // Register 4 written straight to the port; the register shadow stays.
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', vdp::CONTROL, 0x8406}}));

  // The run-on entry alone makes whatever slot A2 holds a type-1 object.
  run_entry(at::stage_setup_make_type_1, 0xFFFFC300);
  EXPECT_EQ(described_calls(), (std::vector<std::string>{"clear C300"}));
  expect_writes({{at_slot(6), 2, 1}});
}

// The entry rewrites the screen-width register from a RAM shadow word; the single control-port
// write shows the value read.
TEST_F(StageSetupEntryTest, SharedWidthSetsTheScreenWidthAgainFromItsShadow) {
  run_entry(at::stage_setup_shared_width);
  // Stops the test here when nothing reached the device, rather than comparing against an empty
  // log.
  ASSERT_FALSE(log().empty());
  // RAM holds FILL everywhere, so the shadow word read is $A5A5.
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', vdp::CONTROL, 0xA5A5}}));
}

// decomp_keep_a0 decodes whatever A5 and A4 hold and restores A0 after the decoder clobbers it;
// shared_art loads its own source and VRAM address and leaves A0 as the decoder left it.
TEST_F(StageSetupEntryTest, SharedStepsKeepOrChangeA0AsTheirCallersExpect) {
  // The art step with A0 kept takes its VRAM address and block from the caller.
  for (uint32_t entry : {at::stage_setup_decomp_keep_a0, at::stage_setup_shared_art}) {
    SCOPED_TRACE(entry);
    // RAM is refilled by hand because these entries are called directly rather than through
    // run_entry.
    for (uint32_t address = 0xFF0000; address < 0xFFFE00; ++address) ram_w8(address, FILL);
    clear_calls();
    cpu().a[0] = 0x00012345;
    cpu().a[4] = 0x0000F000;
    // The caller's source and VRAM address; shared_art ignores both and decodes $0A94CE to $9800.
    cpu().a[5] = 0x000B8F5E;
    call(entry);
    EXPECT_EQ(described_calls(), (std::vector<std::string>{entry == at::stage_setup_shared_art
                                                                 ? "art 0A94CE>9800"
                                                                 : "art 0B8F5E>F000"}));
    // CLOBBER in A0 after shared_art shows that it ends in the decoder and does not restore A0.
    EXPECT_EQ(cpu().a[0], entry == at::stage_setup_shared_art ? CLOBBER : 0x00012345u);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);  // the shared art returns through the decoder's RTS
  }
}

TEST_F(StageSetupEntryTest, TheStrayEntryClearsTheByteAtTheStackPointerAndSetsZ) {
  // At entry A7 points at the return address, whose high byte is already 0:
  // the clear leaves it a good address and sets the flags as CLR does.
  for (uint16_t flags : {uint16_t(0), uint16_t(SR_X | SR_N | SR_V | SR_C)}) {
    // Both an empty and a mostly set condition code are tried, so the check shows which flags are
    // cleared, set or kept.
    cpu().sr = static_cast<uint16_t>(0x2700 | flags);
    call(at::stage_setup_stray_entry);
    // As with CLR, X is kept, N, V and C are cleared and Z is set, e.g. X|N|V|C in leaves X|Z.
    EXPECT_EQ(cpu().sr & 0x1F, (flags & SR_X) | SR_Z);
    // The cleared byte was the return address's high byte, already zero, so the long still reads
    // $00000106 and the return goes where call() expects.
    EXPECT_EQ(ram32(0xFFFFFDFC), 0x00000106u);  // the return address of call()
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
