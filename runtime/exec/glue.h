// Bus entry points: the only way translated and interpreted 68000 code reaches
// memory and devices. Each one counts the access, may yield the game fiber
// when the line's budget is spent, and hands the access to the bus object.
#pragma once
#include <cstdint>

uint8_t glue_read8(uint32_t address);
uint16_t glue_read16(uint32_t address);
uint32_t glue_read32(uint32_t address);
void glue_write8(uint32_t address, uint32_t value);
void glue_write16(uint32_t address, uint32_t value);
void glue_write32(uint32_t address, uint32_t value);
void glue_push32(uint32_t value);

// Side-effect-free access for host tools (input scripts, dumps, probes).
uint8_t glue_peek8(uint32_t address);
uint16_t glue_peek16(uint32_t address);
uint32_t glue_peek32(uint32_t address);
void glue_poke8(uint32_t address, uint32_t value);
void glue_poke16(uint32_t address, uint32_t value);
void glue_poke32(uint32_t address, uint32_t value);
