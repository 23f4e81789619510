// The test kit for translated game code in one include: the fixture
// (GameTest), the image builder, slots by field name, the service stand-ins,
// the handler runner and the game's names (ram::, obj::, rom::, at::).
#pragma once
#include "game/common/game_common.h"
#include "game/testing/game_fixture.h"
#include "game/testing/handler_runner.h"
#include "game/testing/rom_image.h"
#include "game/testing/slot_builder.h"
#include "game/testing/stand_ins.h"
