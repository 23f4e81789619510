// The VDP ports as the fixture's device log names them.
#pragma once
#include <cstdint>

#include "game/common/ports.h"
#include "game/testing/game_fixture.h"

constexpr uint32_t CTRL = vdp::CONTROL;
constexpr uint32_t DATA = vdp::DATA;

// A word write to a port, as logged (a long write is two of them, the
// second at the port + 2).
inline DevAccess w(uint32_t address, uint32_t value) { return {'W', address, value}; }
