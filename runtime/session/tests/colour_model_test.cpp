/*
 * Tests the screen colour model. present builds a 512-entry table for one model and passes a
 * single pixel through screen_model_apply. The tests then check fixed presented colours, the
 * linear table's eight levels, byte-to-level quantisation edges, two entries of the primaries
 * conversion matrix, and selection from GENESIS_SCREEN.
 */
#include "runtime/session/colour_model.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
namespace VXM_TEST_FILE {

uint32_t present(int model, uint32_t pixel) {
  uint32_t table[512];
  screen_model_build(table, model, -1);
  uint32_t out = 0;
  screen_model_apply(table, &pixel, &out, 1, 1, 1);
  return out;
}

TEST(ColourModel, KnownPresentedColours) {
  EXPECT_EQ(present(SCREEN_CRT, 0xFF000000), 0xFF191919u);
  EXPECT_EQ(present(SCREEN_TRINITRON, 0xFFFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(present(SCREEN_RAW, 0xFF3157FF), 0xFF3157FFu);
  // Black lift and white level of each display model.
  EXPECT_EQ(present(SCREEN_TRINITRON, 0xFF000000), 0xFF121212u);
  EXPECT_EQ(present(SCREEN_COMPOSITE, 0xFF000000), 0xFF272727u);
  EXPECT_EQ(present(SCREEN_CRT, 0xFFFFFFFF), 0xFFF9F9F9u);
  EXPECT_EQ(present(SCREEN_COMPOSITE, 0xFFFFFFFF), 0xFFF6F6F6u);
}

TEST(ColourModel, LinearTableLevels) {
  uint32_t table[512];
  screen_model_build(table, SCREEN_LINEAR, -1);
  const int expect[8] = {0, 31, 71, 110, 147, 184, 220, 255};
  for (int l = 0; l < 8; ++l) EXPECT_EQ(static_cast<int>(table[l] >> 16 & 0xFF), expect[l]) << l;
}

// Only the green byte is set and read back. Each adjacent pair straddles one threshold: byte 24
// stays 0 while 25 gives 49, so that step lies between them.
TEST(ColourModel, QuantisationBoundaries) {
  uint32_t table[512];
  screen_model_build(table, SCREEN_RAW, -1);
  struct Case {
    int byte;
    int level;
  } cases[] = {{24, 0}, {25, 49}, {68, 49}, {69, 87}, {160, 146}, {161, 174}, {230, 206}, {231, 255}};
  for (const Case& c : cases) {
    uint32_t in = 0xFF000000u | static_cast<uint32_t>(c.byte) << 8, out = 0;
    screen_model_apply(table, &in, &out, 1, 1, 1);
    EXPECT_EQ(static_cast<int>(out >> 8 & 0xFF), c.level) << c.byte;
  }
}

// a maps XYZ to sRGB and b maps CRT RGB to XYZ. m00 and m21 are entries (0,0) and (2,1) of their
// product, the CRT-to-sRGB matrix, worked out by hand.
TEST(ColourModel, MatrixMatchesTheDisplayPrimaries) {
  const double d65[2] = {0.3127, 0.329};
  const double srgb[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
  const double crt[3][2] = {{0.63, 0.34}, {0.31, 0.595}, {0.155, 0.07}};
  Matrix3 a = matrix3_inverse(rgb_to_xyz_matrix(srgb, d65));
  Matrix3 b = rgb_to_xyz_matrix(crt, d65);
  double m00 = a.m[0][0] * b.m[0][0] + a.m[0][1] * b.m[1][0] + a.m[0][2] * b.m[2][0];
  double m21 = a.m[2][0] * b.m[0][1] + a.m[2][1] * b.m[1][1] + a.m[2][2] * b.m[2][1];
  EXPECT_NEAR(m00, 0.93954, 1e-4);
  EXPECT_NEAR(m21, -0.00437, 1e-4);
}

// "raw", "CRT", "" and "bogus" each leave the model off and print nothing, so matching is
// case-sensitive: "CRT" is refused while "crt" enables it. The variable is unset at the end so
// later tests do not see it.
TEST(ColourModel, EnvironmentSelection) {
  const char* off[] = {"raw", "CRT", "", "bogus"};
  for (const char* v : off) {
    setenv("GENESIS_SCREEN", v, 1);
    testing::internal::CaptureStderr();
    screen_model_init_from_env();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << v;
    EXPECT_EQ(screen_model_on, 0) << v;
  }
  setenv("GENESIS_SCREEN", "crt", 1);
  testing::internal::CaptureStderr();
  screen_model_init_from_env();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("color model 'crt' ENABLED"), std::string::npos);
  EXPECT_EQ(screen_model_on, 1);
  unsetenv("GENESIS_SCREEN");
}

}  // namespace VXM_TEST_FILE
}  // namespace
