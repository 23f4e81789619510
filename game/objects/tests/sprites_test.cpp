// The sprite table: piece conversion and the drawing chain the object
// manager and the slot drivers build, the link limit, the pause entries,
// the transfer to VRAM and the player's dynamic art.
#include "game/testing/stand_ins.h"
#include "objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Runs obj_run_all and the slot drivers over slots built by make_slot, then reads the sprite table
// back entry by entry.
class SpritesTest : public ObjectsTest {
 public:
  // One 8-byte sprite table entry as read_entry() reads it: y at 0, size at 2, link at 3,
  // attribute at 4 and x at 6.
  struct Entry {
    uint16_t y;
    uint8_t size, link;
    uint16_t attr, x;
    bool operator==(const Entry&) const = default;
  };

 protected:
  // Type 5 gets a stub handler, and player_update is stubbed so the player driver's call can be
  // checked. The partner routine's stub runs partner_routine when one is set. install() comes
  // after all stubs.
  void SetUp() override {
    ObjectsTest::SetUp();
    handler_stub(5);
    stub(at::player_update);
    stub(at::obj_partner_routine, [this] {
      if (partner_routine) partner_routine();
    });
    install();
  }
  // What the partner routine's stand-in does to its slot (at A1).
  std::function<void()> partner_routine;
  static Entry read_entry(int n) {
    uint32_t e = entry(n);
    return {ram16(e), ram8(e + 2), ram8(e + 3), ram16(e + 4), ram16(e + 6)};
  }
};

// Lets gtest print an Entry in failure messages.
void PrintTo(const SpritesTest::Entry& e, std::ostream* os) {
  *os << "{y " << e.y << " size " << int(e.size) << " link " << int(e.link) << " attr " << e.attr << " x " << e.x << "}";
}

// Slot 2 at (100, 100) draws one piece into entry 10. A piece at x 4, y -8 lands at x 104, y 92.
// Mirroring sets attribute bit 11 ($0923), and a piece whose shape has bit 4 set comes back with
// bit 11 clear. With flip_v and shape $86, y becomes 100 - 4 - 24 = 72. Priority adds bit 15 on
// top of palette 3: $E001.
TEST_F(SpritesTest, PieceConversionFlipsPaletteAndPriority) {
  struct Case {
    Piece piece;
    uint8_t priority, override_pal, facing, flip_v;
    uint16_t attr, x, y;
  } cases[] = {
      {{4, -8, 0x05, 0x0123}, 0, 0, 0, 0, 0x0123, 104, 92},   // 16 x 16 as drawn
      {{4, -8, 0x05, 0xF923}, 0, 0, 1, 0, 0x0923, 80, 92},    // mirrored: x = -4 - 16; tile bits 11-15 dropped
      {{4, -8, 0x15, 0x0001}, 0, 0, 1, 0, 0x0001, 80, 92},    // a flipped piece mirrored back
      {{0, 4, 0x86, 0x0001}, 0, 0, 0, 1, 0x0001, 100, 72},    // 16 x 24 flipped twice: y = -4 - 24
      {{0, 0, 0x60, 0x0001}, 1, 0, 0, 0, 0xE001, 100, 100},   // palette 3 from the shape, priority
      {{0, 0, 0x60, 0x0001}, 0, 0x81, 0, 0, 0x2001, 100, 100},  // override takes palette 1
  };
  for (const Case& c : cases) {
    mapping_frames({{c.piece}});
    uint32_t s = make_slot(2, 5, 100, 100);
    ram_w8(s + obj::priority, c.priority);
    ram_w8(s + obj::palette_override, c.override_pal);
    ram_w8(s + obj::facing, c.facing);
    ram_w8(s + obj::flip_v, c.flip_v);
    call(at::obj_run_all);
    Entry e = read_entry(10);
    SCOPED_TRACE(testing::Message() << std::hex << c.piece.shape << " " << c.piece.tile);
    EXPECT_EQ(e.attr, c.attr);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    // The size byte is the shape's low nibble, whatever its upper bits.
    EXPECT_EQ(e.size, c.piece.shape & 0x0F);
  }
}

// A general piece whose x comes out as 0 in nine bits is written as 1. Both 100 - 100 = 0 and 100
// + 412 = 512 give 1, while 511 is kept.
TEST_F(SpritesTest, GeneralPiecesAtXZeroAreWrittenAtOne) {
  struct Case { int16_t obj_x; int16_t off; uint16_t x; } cases[] = {
      {100, -100, 1}, {100, 412, 1}, {100, -99, 1}, {100, 411, 511}};
  for (const Case& c : cases) {
    mapping_frames({{{c.off, 0, 0, 0}}});
    make_slot(2, 5, c.obj_x, 100);
    call(at::obj_run_all);
    EXPECT_EQ(ram16(entry(10) + 6), c.x) << c.off;
  }
}

TEST_F(SpritesTest, ChainRunsSecondGroupPlayerPartnerFirstGroup) {
  // Entries 10-11 hold the two low slots and close the chain; entries 12-13 hold slots 32 and 50
  // and follow entry 1.
  make_slot(2, 5, 100, 100);
  make_slot(3, 5, 110, 100);
  make_slot(32, 5, 120, 100);
  make_slot(50, 5, 130, 100);
  call(at::obj_run_all);
  // Entries 0 and 1 head the chain: 0 links to 1, and 1 links to the second group at entry 12.
  EXPECT_EQ(read_entry(0), (Entry{0x80, 0x0F, 1, 0, 8}));
  EXPECT_EQ(read_entry(1), (Entry{0x80, 0x0F, 12, 0, 8}));
  EXPECT_EQ(link_of(11), 0u) << "the first group ends";
  EXPECT_EQ(link_of(13), 2u) << "the second group links on to the player";
  // With both slot blocks drawing nothing, the whole chain.
  call(at::obj_run_player_slot);
  call(at::obj_run_partner_slot);
  EXPECT_EQ(chain(), (std::vector<int>{0, 1, 12, 13, 2, 6, 10, 11}));

  ram_w16(ram::game_mode, 7);
  call(at::obj_run_all);
  EXPECT_EQ(ram16(entry(1) + 6), 0u) << "mode 7: entry 1 masks lines 0-31";
}

// With no objects, entry 10 is left all zero. The second group's blank at entry 11 has link 1 and
// nothing links to it, while entry 1 links on to the player block at 2.
TEST_F(SpritesTest, EmptyGroupsLeaveBlankEntries) {
  call(at::obj_run_all);
  EXPECT_EQ(read_entry(10), (Entry{0, 0, 0, 0, 0}));
  EXPECT_EQ(ram32(ram::sprite_split_entry), 0xFFFFF7D8u);
  EXPECT_EQ(ram32(entry(11)), 1u) << "the second group's blank, outside the chain";
  EXPECT_EQ(link_of(1), 2u);
  // One group over the whole table (no split) that drew nothing: entry 10 is
  // the blank that closes the chain with link 1.
  ram_w32(ram::run_split_override, 0xFFFFE000);
  ram_w32(ram::sprite_split_entry, 0x12345678);
  ram_w32(entry(10), 0xFFFFFFFF);
  call(at::obj_run_all);
  EXPECT_EQ(ram32(entry(10)), 1u);
  EXPECT_EQ(ram32(ram::sprite_split_entry), 0x12345678u) << "no split was made";
  EXPECT_EQ(link_of(1), 2u);
}

// Slot 2 draws 50 pieces of tile 1, and slot 3, on frame 1, draws 30 pieces of tile 2: 80 pieces
// for the 69 entries 10-78. The first group's pieces stop at 78, which still holds a tile-2 piece
// and ends the chain with link 0. Entry 79 is overwritten with the blank, link 1.
TEST_F(SpritesTest, LinkLimitStopsPiecesBeforeEntry79) {
  mapping_frames({std::vector<Piece>(50, Piece{0, 0, 0, 1}), std::vector<Piece>(30, Piece{0, 0, 0, 2})});
  make_slot(2, 5, 100, 100);
  uint32_t s = make_slot(3, 5, 100, 100);
  ram_w16(s + obj::frame, 1);
  make_slot(40, 5, 100, 100);
  ram_w32(entry(79), 0xDEADBEEF);
  call(at::obj_run_all);
  EXPECT_EQ(ram16(entry(78) + 4), 2u);
  EXPECT_EQ(link_of(78), 0u) << "the first group's last entry, 78, ends its chain";
  EXPECT_EQ(ram32(entry(79)), 1u) << "the empty second group's blank";
  // No link in entries 10-78 points past entry 79.
  for (int n = 10; n < 79; ++n) ASSERT_LE(link_of(n), 79u) << n;
}

// The pause table's 40 bytes are five entries, copied to 75-79, and entry 0 is relinked to 75.
TEST_F(SpritesTest, PauseEntriesGoInFront) {
  for (uint32_t i = 0; i < 40; ++i) rom_w8(rom::PAUSE_SPRITE_TABLE + i, 0x40 + i);
  // Each case is a chain, written as link bytes starting from entry 0.
  struct Case { std::vector<int> chain; uint8_t link74; } cases[] = {
      {{1, 2, 0}, 0x33},                       // ends before 75: entry 74 left alone
      {{1, 76, 3, 77, 4, 0}, 4},               // runs through 76 and 77: 74 takes 77's link
  };
  for (const Case& c : cases) {
    // All RAM is cleared, so links from the previous case are gone.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    // Entry 74's link is preset to $33 to show whether it is rewritten.
    ram_w8(entry(74) + 3, 0x33);
    int n = 0;
    for (int next : c.chain) {
      ram_w8(entry(n) + 3, static_cast<uint8_t>(next));
      n = next;
    }
    call(at::obj_pause_sprites);
    // When the chain ran through 76 and 77, entry 74 takes the link 77 had (4). Otherwise $33
    // stays.
    EXPECT_EQ(link_of(74), c.link74);
    EXPECT_EQ(link_of(0), 75u);
    // The copy is byte for byte, link bytes included.
    for (uint32_t i = 0; i < 40; ++i) ASSERT_EQ(ram8(entry(75) + i), 0x40 + i);
  }
}

// These are the Mega Drive ports: $C00004 is VDP control, $C00000 is data and $A11100 is Z80 bus
// request. Mode 2 goes out from its shadow with bit 4 set ($8174) and is restored to $8164 after
// the transfer. The first bus-request read returns $100, so a second read comes before the command
// word $0082. The buffer's first word, $0080, is then written again through the data port.
TEST_F(SpritesTest, SpriteTableTransferSequence) {
  ram_w16(ram::vdp_mode2_shadow, 0x8164);
  ram_w16(ram::sprite_table_buffer, 0x0080);
  fake_devices().busreq_reads[0] = 1;
  clear_log();
  call(at::obj_sprite_table_dma);
  std::vector<DevAccess> want = {
      {'W', 0xC00004, 0x8174}, {'W', 0xA11100, 0x0100}, {'L', 0xC00004, 0x94019340}, {'L', 0xC00004, 0x96FB95C0},
      {'W', 0xC00004, 0x977F}, {'W', 0xC00004, 0x6800}, {'r', 0xA11100, 0x100},      {'r', 0xA11100, 0},
      {'W', 0xC00004, 0x0082}, {'W', 0xA11100, 0x0000}, {'W', 0xC00004, 0x8164},     {'L', 0xC00004, 0x68000002},
      {'W', 0xC00000, 0x0080}};
  EXPECT_EQ(log(), want);
  EXPECT_EQ(cpu().sr & 0xFF00, 0x2700) << "the interrupt mask is restored";
}

TEST_F(SpritesTest, PlayerDriverDrawsQueuesArtAndLinksTheBlock) {
  // The player's frame has three pieces.
  mapping_frames({{{0, 0, 0x05, 0x10}, {16, 0, 0x05, 0x14}, {0, 16, 0x05, 0x18}}}, rom::PLAYER_MAPPING_TABLE, 26, 0);
  // The drawing window: screen x 64-512 and screen y 64-416.
  struct Case { int16_t x, y; bool drawn; } cases[] = {
      {384, 0, true}, {385, 0, false}, {-64, 0, true}, {-65, 0, false},
      {0, 288, true}, {0, 289, false}, {0, -64, true}, {0, -65, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    uint32_t s = make_slot(0, 1, c.x, c.y);
    // An origin of -128 makes screen x = x + 128. The window 64-512 then becomes x -64 to 384, and
    // y runs from -64 to 288.
    ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));  // screen_x = x + 128
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
    // pending starts at 7, so the driver's write of 1 or 0 shows.
    ram_w16(ram::dynamic_art_pending, 7);
    clear_calls();
    call(at::obj_run_player_slot);
    ASSERT_EQ(call_addresses(), std::vector<uint32_t>{at::player_update});
    EXPECT_EQ(calls()[0].cpu.a[1], 0xFFFFC000u);
    EXPECT_EQ(calls()[0].cpu.a[2], 0xFFFFF790u);
    EXPECT_EQ(calls()[0].cpu.d[7], 3u);
    // Drawing sets pending to 1; being outside the window clears it.
    EXPECT_EQ(ram16(ram::dynamic_art_pending), c.drawn ? 1u : 0u);
    if (c.drawn) {
      // The count is the piece count minus one: 2 for three pieces.
      EXPECT_EQ(ram16(ram::dynamic_art_count), 2u);
      EXPECT_EQ(ram8(ram::dynamic_art_lengths + 4), 8u) << "piece 1's byte +8";
      EXPECT_EQ(ram8(ram::dynamic_art_first_words + 8), 22u) << "piece 2's byte +22";
      // The pieces in entries 2-4 chain on to the partner block at 6.
      EXPECT_EQ(link_of(2), 3u);
      EXPECT_EQ(link_of(4), 6u);
      EXPECT_EQ(ram16(entry(2) + 6), static_cast<uint16_t>((c.x + 128) & 0x1FF));
    } else {
      // Outside the window, entry 2 is a blank whose link is 6.
      EXPECT_EQ(ram32(entry(2)), 6u);
    }
    (void)s;
  }
  // A free player slot: the block is blank and the flag keeps its value.
  ram_w16(slot::address(0), 0);
  ram_w16(ram::dynamic_art_pending, 7);
  call(at::obj_run_player_slot);
  EXPECT_EQ(ram32(entry(2)), 6u);
  EXPECT_EQ(ram16(ram::dynamic_art_pending), 7u);
}

TEST_F(SpritesTest, PartnerDriverSkipsTheArtAndLinksToTheObjects) {
  // The first piece sits at x -128 from a slot at x 0, so with the origin at -128 its x comes out
  // as 0.
  mapping_frames({{{-128, 0, 0x00, 0x10}, {0, 0, 0x00, 0x11}}}, rom::PLAYER_MAPPING_TABLE, 26, 0);
  make_slot(1, 1, 0, 0);
  ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));
  ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
  call(at::obj_run_partner_slot);
  EXPECT_EQ(ram16(entry(6) + 6), 0u) << "no x = 0 guard in the slot blocks";
  EXPECT_EQ(ram16(entry(7) + 4), 0x11u);
  EXPECT_EQ(link_of(6), 7u);
  // The partner block links on to the objects at entry 10.
  EXPECT_EQ(link_of(7), 10u);
  // A hidden partner leaves a blank entry 6 that links to 10.
  ram_w8(slot::address(1) + obj::hidden, 1);
  call(at::obj_run_partner_slot);
  EXPECT_EQ(ram32(entry(6)), 10u);
}

// The partner routine may free its slot or give it another type: the step
// does not look at the type again and goes on with the animation and the
// drawing. The stand-in leaves the registers as its routine does (A2 = the
// player slot, A3 = A1, D0 changed); the step's saved ones draw the block.
TEST_F(SpritesTest, PartnerStepAnimatesAndDrawsWhateverItsRoutineMadeOfTheSlot) {
  // ANIM is a two-word script in ROM: delay 3, frame 1.
  constexpr uint32_t ANIM = 0x032000;
  mapping_frames({{{0, 0, 0x00, 0x10}}, {{0, 0, 0x00, 0x20}}}, rom::PLAYER_MAPPING_TABLE, 26, 0);
  rom_w16(ANIM, 3);      // {delay 3, frame 1}
  rom_w16(ANIM + 2, 1);
  ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));
  ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
  for (uint16_t type : {0, 9}) {
    SCOPED_TRACE(type);
    uint32_t s = make_slot(1, 1, 100, 100);
    ram_w16(s + obj::frame, 0);
    ram_w32(s + obj::anim_script, ANIM);
    // Timer 1 runs out on this step, so frame 1 is taken, the timer reloads with 3 and the script
    // moves on 4 bytes.
    ram_w16(s + obj::anim_timer, 1);
    // Entry 6 is preset to all ones, so it must be rewritten.
    ram_w32(entry(6), 0xFFFFFFFF);
    // Writes the type word at A1 (low 24 bits), then leaves A2, A3 and D0 changed.
    partner_routine = [type] {
      ram_w16(g_machine.cpu.a[1] & 0xFFFFFF, type);
      g_machine.cpu.a[3] = g_machine.cpu.a[1];
      g_machine.cpu.a[2] = 0xFFFFC000;
      g_machine.cpu.d[0] = CLOBBER;
    };
    call(at::obj_run_partner_slot);
    EXPECT_EQ(ram16(s + obj::type), type);
    EXPECT_EQ(ram16(s + obj::frame), 1u) << "animated";
    EXPECT_EQ(ram16(s + obj::anim_timer), 3u);
    EXPECT_EQ(ram32(s + obj::anim_script), ANIM + 4);
    // x and y are both 100 + 128 = 228.
    EXPECT_EQ(read_entry(6), (Entry{228, 0x00, 10, 0x20, 228})) << "frame 1 drawn, linked to the objects";
  }
}

// A count of 2 with three queued pieces gives three transfers, so the count is the number of
// pieces minus one. Each transfer writes the word found through its first_words pointer to the
// data port: $5550-$5552.
TEST_F(SpritesTest, DynamicArtRunsOneTransferPerQueuedPiece) {
  ram_w16(slot::address(0), 1);
  ram_w16(ram::vdp_mode2_shadow, 0x8164);
  ram_w16(ram::dynamic_art_pending, 1);
  ram_w16(ram::dynamic_art_count, 2);
  for (uint32_t i = 0; i < 3; ++i) {
    ram_w32(ram::dynamic_art_lengths + 4 * i, 0x94009300 + i);
    ram_w16(ram::dynamic_art_sources + 6 * i, 0x9700 + i);
    ram_w32(ram::dynamic_art_sources + 6 * i + 2, 0x96009500 + i);
    ram_w32(ram::dynamic_art_commands + 4 * i, 0x40000000 + (i << 16));
    ram_w32(ram::dynamic_art_first_words + 4 * i, 0x060000 + 2 * i);
    rom_w16(0x060000 + 2 * i, 0x5550 + i);
  }
  clear_log();
  call(at::obj_transfer_dynamic_art);
  std::vector<DevAccess> data_writes;
  std::vector<uint32_t> second_words;
  for (const DevAccess& a : log()) {
    if (a.address == 0xC00000) data_writes.push_back(a);
    // Picks out control-port words below $1000 with bit 7 set: one $0080 per transfer.
    if (a.address == 0xC00004 && (a.value & 0x0080) && a.value < 0x1000) second_words.push_back(a.value);
  }
  EXPECT_EQ(data_writes, (std::vector<DevAccess>{{'W', 0xC00000, 0x5550}, {'W', 0xC00000, 0x5551},
                                                 {'W', 0xC00000, 0x5552}}));
  EXPECT_EQ(second_words, (std::vector<uint32_t>{0x0080, 0x0080, 0x0080}));
  EXPECT_EQ(ram16(ram::dynamic_art_pending), 1u) << "kept: a paused game repeats the transfers";

  // No transfer runs when the player slot is free with art pending, nor when it is taken with
  // nothing pending.
  for (auto [type, pending] : {std::pair{0, 1}, std::pair{1, 0}}) {
    ram_w16(slot::address(0), static_cast<uint32_t>(type));
    ram_w16(ram::dynamic_art_pending, static_cast<uint32_t>(pending));
    clear_log();
    call(at::obj_transfer_dynamic_art);
    EXPECT_TRUE(log().empty());
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
