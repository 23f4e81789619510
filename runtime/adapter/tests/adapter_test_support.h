// Shared set-up for the adapter's tests: a clean machine and widescreen state,
// RAM and ROM pokes, and a tiny bus standing in for the console hardware.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/adapter/widescreen.h"
#include "runtime/adapter/widescreen_ram.h"
#include "runtime/exec/machine.h"

void put8(uint32_t address, uint8_t v);    // RAM ($FFxxxx) or ROM image (below $400000)
void put16(uint32_t address, uint16_t v);
void put32(uint32_t address, uint32_t v);
uint8_t get8(uint32_t address);
uint16_t get16(uint32_t address);

// Texts handed to session_publish_json since the last reset.
std::vector<std::string>& published_json();

class AdapterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A tiled stage-layout scene in live RAM: game mode 4, geometry 4, a layout
// in ROM of 64 x 8 blocks with every block number 1..63 by column, camera at
// (cx, cy), camera limits [lo, hi] and layout_camera_max lcm.
void make_tiled_scene(int cx, int cy, int limit_lo, int limit_hi, int lcm);
