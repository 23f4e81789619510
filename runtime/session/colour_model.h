// Present-time colour model: imitates a television's colours on the presented
// copy only; frame buffer, hashes and screenshots keep the VDP's values.
#pragma once
#include <cstdint>

enum ScreenModel { SCREEN_RAW = 0, SCREEN_CRT = 1, SCREEN_TRINITRON = 2, SCREEN_COMPOSITE = 3, SCREEN_LINEAR = 4 };

struct Matrix3 {
  double m[3][3];
};

int screen_model_parse(const char* name, int* out_model);
// strength < 0: the model's default gamma; s >= 0 raises it by s (capped).
void screen_model_build(uint32_t* table512, int model, double strength);
void screen_model_apply(const uint32_t* table512, const uint32_t* src, uint32_t* dst, int width, int rows, int pitch);
Matrix3 rgb_to_xyz_matrix(const double primaries[3][2], const double white[2]);
Matrix3 matrix3_inverse(const Matrix3& m);

// Chooses the model from GENESIS_SCREEN once at start-up.
void screen_model_init_from_env();
extern uint32_t screen_lut[512];
extern int screen_model_on;
