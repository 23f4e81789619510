// The recorded stand-in calls at one address, in order.
#pragma once
#include <cstdint>
#include <vector>

#include "game/testing/game_kit.h"

inline std::vector<StubCall> calls_at(const std::vector<StubCall>& all, uint32_t address) {
  std::vector<StubCall> out;
  for (const StubCall& c : all)
    if (c.address == address) out.push_back(c);
  return out;
}
