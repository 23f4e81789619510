// Fixture of the player-support tests: the routines under test at their
// addresses, sound stand-ins, the adapter's address hook (so the cheats act
// as in the game) and condition-code helpers.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game_routines.h"
#include "game/testing/game_kit.h"
#include "runtime/adapter/cheats.h"

class SupportTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    cheats_clear();
    descriptor_.address_hook = adapter_address_hook;
  }
  void TearDown() override {
    cheats_clear();
    GameTest::TearDown();
  }
  static constexpr uint32_t reg(int n) { return 0xFF000000u | slot::address(n); }
  bool carry() { return cpu().sr & SR_C; }
  bool extend() { return cpu().sr & SR_X; }
  bool zero() { return cpu().sr & SR_Z; }
};
