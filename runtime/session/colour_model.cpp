/*
 * Builds and applies a 512-entry lookup table that turns the eight-level-per-channel colours of
 * the frame into a display model's colours in sRGB. A table index packs three 3-bit levels as
 * blue<<6 | green<<3 | red. screen_model_build fills a table, converting through XYZ with matrices
 * from rgb_to_xyz_matrix and matrix3_inverse. screen_model_apply then maps each source pixel's
 * bytes back to level indices and looks them up. screen_model_init_from_env fills the global
 * screen_lut once and sets screen_model_on.
 */
#include "runtime/session/colour_model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

uint32_t screen_lut[512];
int screen_model_on = 0;

namespace {

const char* const MODEL_NAMES[5] = {"raw", "crt", "trinitron", "composite", "linear"};
const int DAC_LEVELS[8] = {0, 49, 87, 119, 146, 174, 206, 255};
const double D65[2] = {0.3127, 0.329};
const double SRGB_PRIMARIES[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};

struct DisplayModel {
  double primaries[3][2];
  double gamma;
  double gamma_cap;
  double gain;
  double lift;
};
const DisplayModel CRT = {{{0.63, 0.34}, {0.31, 0.595}, {0.155, 0.07}}, 2.4, 3.4, 0.95, 0.01};
const DisplayModel TRINITRON = {{{0.625, 0.34}, {0.28, 0.595}, {0.155, 0.07}}, 2.4, 3.4, 1.0, 0.006};
const DisplayModel COMPOSITE = {{{0.63, 0.34}, {0.31, 0.595}, {0.155, 0.07}}, 2.2, 3.2, 0.92, 0.02};

// Byte value -> nearest DAC level index, ties to the lower level.
struct LevelIndex {
  uint8_t index[256];
  // Ties keep the lower level because only a strictly smaller distance replaces best: 68 is 19
  // from both 49 and 87, so it maps to index 1.
  LevelIndex() {
    for (int v = 0; v < 256; ++v) {
      int best = 0;
      for (int l = 1; l < 8; ++l)
        if (std::abs(v - DAC_LEVELS[l]) < std::abs(v - DAC_LEVELS[best])) best = l;
      index[v] = static_cast<uint8_t>(best);
    }
  }
};
const LevelIndex LEVEL_INDEX;

int srgb_byte(double v) {
  double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
  if (e < 0) return 0;
  if (e > 1) return 255;
  return static_cast<int>(e * 255 + 0.5);
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

uint32_t pack(int r, int g, int b) {
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

}  // namespace

int screen_model_parse(const char* name, int* out_model) {
  if (!name) return 0;
  for (int i = 0; i < 5; ++i) {
    if (strcmp(name, MODEL_NAMES[i]) == 0) {
      if (out_model) *out_model = i;
      return 1;
    }
  }
  return 0;
}

// Columns are each primary's XYZ at Y=1, scaled by s = inverse(columns) * white, so RGB (1,1,1)
// lands exactly on the white point with Y=1.
Matrix3 rgb_to_xyz_matrix(const double primaries[3][2], const double white[2]) {
  Matrix3 p{};
  for (int c = 0; c < 3; ++c) {
    double x = primaries[c][0], y = primaries[c][1];
    p.m[0][c] = x / y;
    p.m[1][c] = 1.0;
    p.m[2][c] = (1 - x - y) / y;
  }
  double w[3] = {white[0] / white[1], 1.0, (1 - white[0] - white[1]) / white[1]};
  Matrix3 inv = matrix3_inverse(p);
  double s[3];
  for (int i = 0; i < 3; ++i) s[i] = inv.m[i][0] * w[0] + inv.m[i][1] * w[1] + inv.m[i][2] * w[2];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) p.m[r][c] *= s[c];
  return p;
}

Matrix3 matrix3_inverse(const Matrix3& a) {
  const auto& m = a.m;
  double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix3 r{};
  // A singular matrix yields the all-zero matrix instead of dividing by zero; callers then see
  // black after conversion.
  if (det == 0) return r;
  double k = 1.0 / det;
  r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
  r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
  r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
  r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
  r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
  r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
  return r;
}

void screen_model_build(uint32_t* table, int model, double strength) {
  // Linear decodes level l/7 with gamma 2.2 and re-encodes it as sRGB, so level 7 stays 255 and
  // level 0 stays 0, ignoring strength.
  if (model == SCREEN_LINEAR) {
    int levels[8];
    for (int l = 0; l < 8; ++l) levels[l] = srgb_byte(std::pow(l / 7.0, 2.2));
    for (int i = 0; i < 512; ++i) table[i] = pack(levels[i & 7], levels[(i >> 3) & 7], levels[i >> 6]);
    return;
  }
  const DisplayModel* dm = model == SCREEN_CRT ? &CRT : model == SCREEN_TRINITRON ? &TRINITRON
                           : model == SCREEN_COMPOSITE ? &COMPOSITE : nullptr;
  // SCREEN_RAW and any unknown model number fall here and copy the DAC levels unchanged.
  if (!dm) {
    for (int i = 0; i < 512; ++i)
      table[i] = pack(DAC_LEVELS[i & 7], DAC_LEVELS[(i >> 3) & 7], DAC_LEVELS[i >> 6]);
    return;
  }
  double gamma = dm->gamma;
  // Strength raises the gamma up to the model's cap: CRT with strength 0.5 uses 2.9, while
  // strength 2 stops at 3.4.
  if (strength >= 0) gamma = std::fmin(dm->gamma + strength, dm->gamma_cap);
  // Display RGB goes to XYZ and then back through the inverse of the sRGB matrix, both under D65,
  // giving one display-to-sRGB matrix.
  Matrix3 m = multiply(matrix3_inverse(rgb_to_xyz_matrix(SRGB_PRIMARIES, D65)), rgb_to_xyz_matrix(dm->primaries, D65));
  for (int i = 0; i < 512; ++i) {
    int lv[3] = {i & 7, (i >> 3) & 7, i >> 6};
    double s[3];
    for (int c = 0; c < 3; ++c) s[c] = std::fmin(1.0, std::pow(lv[c] / 7.0, gamma) * dm->gain);
    int out[3];
    for (int r = 0; r < 3; ++r) {
      double v = m.m[r][0] * s[0] + m.m[r][1] * s[1] + m.m[r][2] * s[2];
      v = v < 0 ? 0 : v > 1 ? 1 : v;
      // Lift raises black without exceeding white: with lift 0.01, v=0 becomes 0.01 and v=1 stays
      // 1 before encoding.
      out[r] = srgb_byte(dm->lift + (1 - dm->lift) * v);
    }
    table[i] = pack(out[0], out[1], out[2]);
  }
}

// Source and destination share one pitch in pixels. Each pixel is read before its own slot is
// written, so both may be the same buffer. The alpha byte is dropped because the table supplies
// opaque alpha.
void screen_model_apply(const uint32_t* table, const uint32_t* src, uint32_t* dst, int width, int rows, int pitch) {
  for (int y = 0; y < rows; ++y) {
    const uint32_t* s = src + static_cast<size_t>(y) * pitch;
    uint32_t* d = dst + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      uint32_t p = s[x];
      unsigned r = LEVEL_INDEX.index[(p >> 16) & 0xFF];
      unsigned g = LEVEL_INDEX.index[(p >> 8) & 0xFF];
      unsigned b = LEVEL_INDEX.index[p & 0xFF];
      d[x] = table[b << 6 | g << 3 | r];
    }
  }
}

void screen_model_init_from_env() {
  const char* name = getenv("GENESIS_SCREEN");
  int model = SCREEN_RAW;
  // An unset, empty, unknown or raw name leaves the model off. The raw table is still built, so
  // screen_lut is always filled after this call.
  if (name && name[0] && screen_model_parse(name, &model) && model != SCREEN_RAW) {
    screen_model_build(screen_lut, model, -1);
    screen_model_on = 1;
    fprintf(stderr,
            "[VIDEO-SCREEN] present-time color model '%s' ENABLED (present-only; raw VDP output unchanged + still the "
            "oracle)\n",
            name);
    return;
  }
  screen_model_build(screen_lut, SCREEN_RAW, -1);
  screen_model_on = 0;
}
