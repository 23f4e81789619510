// Fields of the game's records outside the object slots, by record:
// stage_record::layout, terrain_probe::hit_x, palette_script::delay_timer ...
// The list is records.def (record, name, offset, size in bytes, meaning).
#pragma once
#include <cstdint>

struct RecordField {
  uint16_t offset;
  uint8_t bytes;
  constexpr operator uint32_t() const { return offset; }
};

#define VXM_RECORD_FIELD(record, name, offset, bytes, meaning) \
  namespace record {                                            \
  constexpr RecordField name{offset, bytes};                    \
  }
#include "game/common/records.def"
#undef VXM_RECORD_FIELD
