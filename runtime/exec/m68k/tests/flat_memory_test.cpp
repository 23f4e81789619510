// The flat memory's word and long accesses: big-endian, and wrapping from
// $FFFFFF to $000000 like single bytes do.
#include "flat_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class FlatMemoryTest : public FlatMachine {};

TEST_F(FlatMemoryTest, WordsAndLongsAreBigEndianAndWrapAtTheTopOfMemory) {
  struct Case {
    uint32_t address;  // as handed over, unmasked
    uint32_t first;    // masked address of the first byte
  };
  const Case cases[] = {
      {0x000000, 0x000000}, {0x123457, 0x123457}, {0xFFFFFC, 0xFFFFFC}, {0xFFFFFD, 0xFFFFFD},
      {0xFFFFFE, 0xFFFFFE}, {0xFFFFFF, 0xFFFFFF}, {0x01FFFFFF, 0xFFFFFF}, {0xFF001001, 0x001001},
  };
  auto at = [](uint32_t base, uint32_t i) { return (base + i) & 0xFFFFFF; };
  for (const Case& k : cases) {
    for (uint32_t i = 0; i < 4; ++i) memory()[at(k.first, i)] = static_cast<uint8_t>(0xA1 + i);
    EXPECT_EQ(env.read16(k.address), 0xA1A2u) << std::hex << k.address;
    EXPECT_EQ(env.fetch16(k.address), 0xA1A2u) << std::hex << k.address;
    EXPECT_EQ(env.read32(k.address), 0xA1A2A3A4u) << std::hex << k.address;

    env.write32(k.address, 0x11223344);
    for (uint32_t i = 0; i < 4; ++i)
      EXPECT_EQ(memory()[at(k.first, i)], 0x11 * (i + 1)) << std::hex << k.address << " byte " << i;
    env.write16(k.address, 0xBEEF);
    EXPECT_EQ(memory()[at(k.first, 0)], 0xBE) << std::hex << k.address;
    EXPECT_EQ(memory()[at(k.first, 1)], 0xEF) << std::hex << k.address;
    EXPECT_EQ(memory()[at(k.first, 2)], 0x33) << std::hex << k.address;  // untouched by the word
    for (uint32_t i = 0; i < 4; ++i) memory()[at(k.first, i)] = 0;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
