#include <gtest/gtest.h>

#include "runtime/hardware/z80/z80.h"

TEST(Z80Layout, RecordIs88Bytes) { EXPECT_EQ(sizeof(Z80State), 88u); }
