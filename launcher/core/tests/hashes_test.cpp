#include <gtest/gtest.h>

#include "hashes.h"
TEST(Hashes, Placeholder) { EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u); }
