// The kit's maths stand-ins against the real routines: from the same
// registers, flags and tables, each leaves the registers and condition codes
// the routine leaves, except where it writes CLOBBER into a register the
// routine only uses.
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t SINE_QUARTER = 0x000E9A;
constexpr uint32_t WAVE = 0x000F28;
constexpr uint32_t POWERS_OF_TEN = 0x000E56;

struct Case {
  const char* name;
  uint32_t entry;
  uint32_t d4, d5, d6, d7;
  uint16_t ccr;  // X N Z V C on entry
};

class MathsStandInTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Table bytes on both sides of bit 7, and zeros.
    for (uint32_t i = 0; i < 64; ++i) image().byte(SINE_QUARTER + 2 * i, static_cast<uint8_t>(i * 4 + (i > 60 ? 3 : 0)));
    for (uint32_t i = 0; i < 256; ++i) image().byte(WAVE + i, static_cast<uint8_t>(i * 37 + 0xF6));
    uint32_t p = 1;
    for (uint32_t k = 0; k < 8; ++k, p *= 10) image().lng(POWERS_OF_TEN + 4 * k, p);
  }

  // Runs every case from a register file of distinct values.
  std::vector<CpuBlock> run(const std::vector<Case>& cases) {
    std::vector<CpuBlock> out;
    for (const Case& c : cases) {
      for (int r = 0; r < 7; ++r) cpu().a[r] = 0x22220000u + 0x0101u * static_cast<uint32_t>(r);
      for (int r = 0; r < 8; ++r) cpu().d[r] = 0x11110000u + 0x0101u * static_cast<uint32_t>(r);
      cpu().d[4] = c.d4;
      cpu().d[5] = c.d5;
      cpu().d[6] = c.d6;
      cpu().d[7] = c.d7;
      cpu().sr = static_cast<uint16_t>(0x2700 | c.ccr);
      call(c.entry);
      out.push_back(cpu());
    }
    return out;
  }

  // The same cases on the real routines, then on the stand-ins answering from
  // the image's tables.
  void compare(const std::vector<Case>& cases) {
    routines({{at::math_cos, math_cos}, {at::math_sin, math_sin}, {at::math_wave_cos, math_wave_cos},
              {at::math_wave, math_wave}, {at::math_velocity_from_direction, math_velocity_from_direction},
              {at::math_bin_to_bcd, math_bin_to_bcd}});
    install();
    std::vector<CpuBlock> real = run(cases);

    table_.clear();
    stand_in_services(SVC_MATHS);
    services().wave = [](uint8_t i) { return g_machine.rom_image[WAVE + i]; };
    services().sine = [](uint8_t angle) {
      uint32_t i = (angle & 0x40) ? (~angle & 0x3F) : (angle & 0x3F);
      int32_t v = g_machine.rom_image[SINE_QUARTER + 2 * i];
      return (angle & 0x80) ? -v : v;
    };
    install();
    std::vector<CpuBlock> stand_in = run(cases);

    for (size_t k = 0; k < cases.size(); ++k) {
      SCOPED_TRACE(cases[k].name);
      for (int r = 0; r < 8; ++r) {
        uint32_t s = stand_in[k].d[r];
        if (s == CLOBBER) continue;
        EXPECT_EQ(s, real[k].d[r]) << "D" << r;
      }
      for (int r = 0; r < 8; ++r) EXPECT_EQ(stand_in[k].a[r], real[k].a[r]) << "A" << r;
      EXPECT_EQ(stand_in[k].sr, real[k].sr) << "SR";
    }
  }
};

TEST_F(MathsStandInTest, WavesLeaveTheByteAndItsFlags) {
  std::vector<Case> cases;
  for (uint32_t index : {0x0000u, 0x0005u, 0x0041u, 0x00C0u, 0x01FFu, 0xFFC5u, 0xFFFFu})
    for (uint16_t ccr : {0, SR_X | SR_N | SR_Z | SR_V | SR_C}) {
      cases.push_back({"math_wave", at::math_wave, 0, 0, 0, 0xABCD0000u | index, ccr});
      cases.push_back({"math_wave_cos", at::math_wave_cos, 0, 0, 0, 0xABCD0000u | index, ccr});
    }
  compare(cases);
}

TEST_F(MathsStandInTest, SinesAndVelocitiesLeaveTheirValuesAndFlags) {
  std::vector<Case> cases;
  for (uint32_t angle : {0x00u, 0x01u, 0x3Fu, 0x40u, 0x7Fu, 0x80u, 0xBDu, 0xC0u, 0xFFu, 0x1C0u})
    for (uint16_t ccr : {0, SR_X | SR_N | SR_Z | SR_V | SR_C}) {
      cases.push_back({"math_sin", at::math_sin, 0, 0, 0, angle, ccr});
      cases.push_back({"math_cos", at::math_cos, 0, 0, 0, angle, ccr});
    }
  for (uint32_t direction : {0u, 15u, 16u, 31u, 33u, 48u, 63u, 64u})
    for (uint32_t speed : {0u, 1u, 0x7Fu, 0x1FFu})
      cases.push_back({"math_velocity_from_direction", at::math_velocity_from_direction, direction, speed, 0, 0, 0});
  compare(cases);
}

TEST_F(MathsStandInTest, BcdLeavesItsDigitsCountRemainderAndFlags) {
  std::vector<Case> cases;
  for (uint32_t v : {0u, 7u, 80u, 1234u, 99999999u, 100000000u, 123456789u, 0xFFFFFFFFu})
    for (uint16_t ccr : {0, SR_X | SR_N | SR_Z | SR_V | SR_C})
      cases.push_back({"math_bin_to_bcd", at::math_bin_to_bcd, 0x44444444u, 0, v, 0, ccr});
  compare(cases);
}

}  // namespace VXM_TEST_FILE
}  // namespace
