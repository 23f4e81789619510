// The shared layer of the translated game in one include: the RAM map, the
// slot layout, the ROM tables, the named entries and the device ports, with
// the translated-code support layer they are used with.
#pragma once
#include "game/common/entries.h"
#include "game/common/ports.h"
#include "game/common/ram_map.h"
#include "game/common/records.h"
#include "game/common/rom_tables.h"
#include "game/common/slots.h"
#include "runtime/exec/translated.h"
