// The LZSS and tile-map decoders on hand-made streams, each checked against
// a small decoder written here from the format alone.
#include <array>
#include <random>

#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t STREAM = 0x030000;

// LZSS: 1,024-byte ring, 960 spaces, first write at 960, references by
// absolute ring position with length field + 1 bytes.
std::vector<uint8_t> reference_lzss(const std::vector<uint8_t>& body, std::array<uint8_t, 1024> ring) {
  for (int i = 0; i < 960; ++i) ring[i] = 0x20;
  std::vector<uint8_t> out;
  size_t p = 0, w = 960;
  unsigned flags = 0, left = 0;
  while (p < body.size()) {
    if (left == 0) {
      flags = body[p++];
      left = 8;
    }
    bool literal = flags & 1;
    flags >>= 1;
    left -= 1;
    // An item that starts before the end is decoded whole: its bytes past
    // the end are the image's filler ($4AFC words).
    auto at = [&](size_t i) { return i < body.size() ? body[i] : static_cast<uint8_t>((i & 1) ? 0xFC : 0x4A); };
    if (literal) {
      uint8_t b = at(p++);
      out.push_back(b);
      ring[w] = b;
      w = (w + 1) & 1023;
    } else {
      uint8_t b1 = at(p), b2 = at(p + 1);
      p += 2;
      size_t pos = ((b1 << 8) | b2) & 1023, len = (b1 >> 2) + 1u;
      for (size_t k = 0; k < len; ++k) {
        uint8_t b = ring[(pos + k) & 1023];
        out.push_back(b);
        ring[w] = b;
        w = (w + 1) & 1023;
      }
    }
  }
  return out;
}

class DecodersTest : public VideoTest {
 protected:
  void put_stream(const std::vector<uint8_t>& body) {
    for (uint32_t a = STREAM; a < STREAM + 0x1000; a += 2) rom_w16(a, 0x4AFC);
    rom_w16(STREAM, static_cast<uint32_t>(body.size()));
    rom_bytes(STREAM + 2, body);
  }
  std::vector<uint8_t> decode(const std::vector<uint8_t>& body) {
    put_stream(body);
    cpu().a[5] = STREAM;
    cpu().a[6] = ram::work_buffer;
    call(at::decomp_lzss);
    std::vector<uint8_t> out;
    for (uint32_t a = ram::work_buffer; a < (cpu().a[6] & 0xFFFFFF); ++a) out.push_back(ram8(a));
    return out;
  }
  std::array<uint8_t, 1024> ring_now() {
    std::array<uint8_t, 1024> r{};
    for (uint32_t i = 0; i < 1024; ++i) r[i] = ram8(ram::decode_ring + i);
    return r;
  }
};

TEST_F(DecodersTest, LzssHandMadeStreams) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"empty", {}, {}},
      {"eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"ninth item reads a new flag byte", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"64 spaces from ring position 0", {0x00, 0xFC, 0x00}, std::vector<uint8_t>(64, 0x20)},
      {"run through the write position", {0x01, 0x41, 0x27, 0xC0}, std::vector<uint8_t>(11, 0x41)},
      {"length 1 reference", {0x01, 0x7A, 0x03, 0xC0}, {0x7A, 0x7A}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 1024> before = ring_now();
    EXPECT_EQ(decode(c.body), c.expected) << c.what;
    EXPECT_EQ(decode(c.body), reference_lzss(c.body, before)) << c.what;
    EXPECT_EQ(cpu().a[5], STREAM + 2 + c.body.size()) << c.what;
    EXPECT_EQ(cpu().a[1], STREAM + 2 + c.body.size()) << c.what;
  }
}

// The last 64 ring bytes are not refilled: a reference there before the
// decode has written them reads what the previous user left, and a
// reference at position 1,023 wraps to 0.
TEST_F(DecodersTest, LzssWindowEdges) {
  for (uint32_t i = 960; i < 1024; ++i) ram_w8(ram::decode_ring + i, i & 0xFF);
  std::vector<uint8_t> body = {0x00, 0x0F, 0xFE, 0x07, 0xFF};  // 4 from 1022, 2 from 1023
  std::array<uint8_t, 1024> before = ring_now();
  std::vector<uint8_t> out = decode(body);
  EXPECT_EQ(out, reference_lzss(body, before));
  EXPECT_EQ(out, (std::vector<uint8_t>{0xFE, 0xFF, 0x20, 0x20, 0xFF, 0x20}));
}

TEST_F(DecodersTest, LzssRandomStreamsMatchTheReference) {
  std::mt19937 rng(7);
  for (int n = 0; n < 40; ++n) {
    std::vector<uint8_t> body(rng() % 300);
    for (uint8_t& b : body) b = static_cast<uint8_t>(rng());
    std::array<uint8_t, 1024> before = ring_now();
    EXPECT_EQ(decode(body), reference_lzss(body, before)) << "stream " << n;
  }
}

TEST_F(DecodersTest, DecodeToVramProgramsOneDmaFromTheBuffer) {
  std::vector<uint8_t> body = {0xFF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x00, 0xFD, 0xC7};
  std::vector<uint8_t> expected = reference_lzss(body, ring_now());
  rom_w16(STREAM - 2, 512);
  put_stream(body);
  cpu().a[5] = STREAM - 2;
  cpu().a[6] = ram::work_buffer;
  cpu().a[4] = 0x3400;
  cpu().sr = 0x2500;
  call(at::decomp_to_vram);
  std::vector<DevAccess> c = log_at(CTRL);
  ASSERT_GE(c.size(), 12u);
  EXPECT_EQ(c[0].value, TEST_MODE2 | 0x10u);
  EXPECT_EQ(c[2].value, 0x9401u);
  EXPECT_EQ(c[3].value, 0x9300u);
  EXPECT_EQ(c[4].value, 0x9680u);
  EXPECT_EQ(c[5].value, 0x9500u);
  EXPECT_EQ(c[6].value, 0x977Fu);
  EXPECT_EQ(c[7].value, 0x4000u | 0x3400u);
  EXPECT_EQ(c[8].value, 0x0080u);
  EXPECT_EQ(c[9].value, TEST_MODE2);
  EXPECT_EQ(cpu().sr & 0xFF00, 0x2500);
  EXPECT_EQ(cpu().a[6], ram::work_buffer);
  EXPECT_EQ(cpu().a[4], 0x3400u);
  VdpModel m = vdp();
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(m.vram[0x3400 + i], expected[i]) << i;
  EXPECT_EQ(log_at(DATA).size(), 1u) << "the first word once more by the processor";
}

// ---- Tile maps ----------------------------------------------------------------

std::array<uint16_t, 1024> reference_tilemap(const std::vector<uint8_t>& s) {
  std::array<uint16_t, 1024> map{};
  size_t p = 0, w = 0;
  auto put = [&](uint16_t v) {
    if (w < 1024) map[w] = v;
    ++w;
  };
  for (;;) {
    uint8_t c = s[p++];
    if (c == 0xFF) break;
    if (c < 0x80) {
      uint8_t v = s[p++];
      for (int i = 0; i <= c; ++i) put(v);
    } else if (!(c & 0x40)) {
      for (int i = 0; i <= (c & 0x3F); ++i) put(s[p++]);
    } else {
      uint16_t v = s[p++];
      for (int i = 0; i <= (c & 0x3F); ++i) put(v++);
    }
  }
  const int shifts[] = {2, 7, 5};
  const uint16_t masks[] = {0x0300, 0x6000, 0x1800};
  for (int pass = 0; pass < 3; ++pass) {
    w = 0;
    for (;;) {
      uint8_t c = s[p++];
      if (c == 0xFF) break;
      uint16_t bits = static_cast<uint16_t>((c << shifts[pass]) & masks[pass]);
      for (int i = 0; i <= (c & 0x3F); ++i, ++w)
        if (w < 1024) map[w] |= bits;
    }
  }
  return map;
}

class TilemapTest : public VideoTest {
 protected:
  void run(const std::vector<uint8_t>& stream, uint16_t dest, uint32_t command) {
    rom_bytes(STREAM, stream);
    rom_w32(rom::TILEMAP_DEST_TABLE + 4 * dest, command);
    cpu().a[0] = STREAM;
    cpu().d[0] = dest;
    call(at::decomp_tilemap);
  }
  static std::vector<uint8_t> skips() {
    std::vector<uint8_t> s;
    for (int pass = 0; pass < 3; ++pass) {
      for (int i = 0; i < 16; ++i) s.push_back(0x3F);
      s.push_back(0xFF);
    }
    return s;
  }
};

TEST_F(TilemapTest, PassesBuildTheMapAndItReachesThePlane) {
  std::vector<uint8_t> s;
  for (int i = 0; i < 8; ++i) s.insert(s.end(), {0x7F, 0x05});
  s.push_back(0xFF);
  std::vector<uint8_t> rest = skips();
  s.insert(s.end(), rest.begin(), rest.end());
  run(s, 3, 0x60000003);  // plane B at $E000
  VdpModel m = vdp();
  for (uint32_t r = 0; r < 32; ++r) {
    for (uint32_t c = 0; c < 32; ++c) ASSERT_EQ(m.vram16(0xE000 + 128 * r + 2 * c), 0x0005) << r << "," << c;
    EXPECT_EQ(m.vram16(0xE000 + 128 * r + 64), 0xA5A5) << "the rest of the row is untouched";
  }
  EXPECT_EQ(cpu().a[0], rom::TILEMAP_DEST_TABLE);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 12u);
  EXPECT_EQ(cpu().sr & 0x0700, 0);
}

TEST_F(TilemapTest, ControlBytesMatchTheReference) {
  // Counting runs (with the carry into bit 8), literal bytes, palette,
  // index and flip bits, then filler up to the 1,024 words of each pass.
  std::vector<uint8_t> s = {0xC2, 0x10, 0xC1, 0xFF, 0x82, 1, 2, 3, 0xC0, 0xFF};
  for (int i = 0; i < 7; ++i) s.insert(s.end(), {0x7F, 0x09});
  s.insert(s.end(), {0x7F - 9, 0x09, 0xFF});
  s.insert(s.end(), {0xC5, 0x40, 0xFF});                    // index bits
  s.insert(s.end(), {0x40, 0x81, 0xFF});                    // palette line 1, then 2
  s.insert(s.end(), {0xC5, 0x00, 0x43, 0xFF});              // both flips, skip, h-flip
  run(s, 0, 0x40000003);
  std::array<uint16_t, 1024> ref = reference_tilemap(s);
  for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(ram16(ram::decode_ring + 2 * i), ref[i]) << i;
  EXPECT_EQ(ref[0], 0x3B10);
  EXPECT_EQ(ref[3], 0x1BFF);
  EXPECT_EQ(ref[4], 0x1B00) << "$FF + 1 carried into bit 8";
  EXPECT_EQ(ref[6], 0x0102);
  EXPECT_EQ(ref[7], 0x0803);
  VdpModel m = vdp();
  for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(m.vram16(0xC000 + 128 * (i / 32) + 2 * (i % 32)), ref[i]);
}

// A pass that runs past the 1,024 words stops writing at the buffer's end:
// the RAM after it keeps its contents.
TEST_F(TilemapTest, PassesNeverWritePastTheBuffer) {
  ram_w32(ram::decode_ring + 0x800, 0x12345678);
  std::vector<uint8_t> s;
  for (int i = 0; i < 9; ++i) s.insert(s.end(), {0x7F, 0x05});
  s.push_back(0xFF);
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < 20; ++i) s.push_back(0xFE);
    s.push_back(0xFF);
  }
  run(s, 0, 0x40000003);
  EXPECT_EQ(ram32(ram::decode_ring + 0x800), 0x12345678u);
  EXPECT_EQ(ram16(ram::decode_ring + 0x7FE), 0x7B05);
}

// A stream without end marks: each pass stops after its control-byte limit
// and the next pass reads on from there. Every pass opens with a run over
// the first words, so a pass that stopped one item early or late would
// shift or lose the next pass's run. The map still reaches the plane.
TEST_F(TilemapTest, PassesWithoutEndMarkStopAtTheLimit) {
  std::vector<uint8_t> s;
  for (int i = 0; i < 4096; ++i) s.insert(s.end(), {0x00, 0x05});  // one word of tile 5 each
  for (uint8_t run : {0x7F, 0x5F, 0x4F}) {  // index bit 8 over 64 words, palette line 1 over 32, flip over 16
    s.push_back(run);
    s.insert(s.end(), 4095, 0x00);  // one word without bits each
  }
  RamSnapshot before = ram_snapshot();
  run(s, 0, 0x40000003);
  auto word = [](uint32_t i) -> uint16_t { return 0x0005 | (i < 64 ? 0x0100 : 0) | (i < 32 ? 0x2000 : 0) | (i < 16 ? 0x0800 : 0); };
  for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(ram16(ram::decode_ring + 2 * i), word(i)) << i;
  VdpModel m = vdp();
  for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(m.vram16(0xC000 + 128 * (i / 32) + 2 * (i % 32)), word(i)) << i;
  EXPECT_EQ(cpu().sr & 0x0700, 0);
  EXPECT_TRUE(ram_changes_outside(before, {{ram::decode_ring, ram::decode_ring + 0x7FF}, STACK_BYTES}).empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
