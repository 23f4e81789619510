// A small bus double for the execution core's tests: ROM from g_machine,
// work RAM in g_machine, 8 KB of Z80 RAM, the Z80 bus-request word, and a log
// of every call that reached it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/hardware/bus.h"

struct BusCall {
  char op;  // 'r' read16, 'b' read8, 'W' write16, 'B' write8
  uint32_t address;
  uint32_t value;
  bool operator==(const BusCall&) const = default;
};

struct BusIo {
  uint8_t z80_ram[0x2000];
  uint16_t busreq_word;  // what a read of $A11100 answers
  std::vector<BusCall> log;
  bool logging;
};

// Clears the double (Z80 RAM, log) and switches logging on or off.
void test_bus_reset(bool logging = true);
BusIo& test_bus();
