// The bus I/O object's 68000 access operations, as the execution core calls them.
// Defined by the console hardware; the object itself lives in the ChipBlock.
#pragma once
#include <cstdint>

struct BusIo;

// The bus object every 68000 access goes to (the ChipBlock's).
extern BusIo* const g_bus;

uint16_t bus_read16(BusIo* bus, uint32_t address);
uint8_t bus_read8(BusIo* bus, uint32_t address);
uint16_t bus_peek16(BusIo* bus, uint32_t address);
uint8_t bus_peek8(BusIo* bus, uint32_t address);
void bus_write16(BusIo* bus, uint32_t address, uint16_t value);
void bus_write8(BusIo* bus, uint32_t address, uint8_t value);
