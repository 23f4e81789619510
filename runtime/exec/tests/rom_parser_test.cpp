// Cartridge header reader.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "exec_test_support.h"
#include "runtime/exec/rom_parser.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  // A function-local static: the scratch directory is made on the first call and shared by every
  // later one, so writing the same name again replaces the earlier file.
  static const vxm_test::ScratchDir dir("vxm_rom_parser");  // removed at exit
  std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Builds an all-zero image with only the magic at $100, the least the reader accepts. Size must be
// at least $104 for the magic to fit.
std::vector<uint8_t> header_image(size_t size) {
  std::vector<uint8_t> img(size, 0);
  std::memcpy(img.data() + 0x100, "SEGA", 4);
  return img;
}

TEST(RomParserTest, DecodesTheHeader) {
  std::vector<uint8_t> img = header_image(0x204);
  // The first two big-endian longwords are the initial SSP $00FFFE00 and PC $00000200, as the
  // expectations below check.
  const uint8_t ssp_pc[] = {0x00, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x02, 0x00};
  std::memcpy(img.data(), ssp_pc, 8);
  img[0x18E] = 0x12;
  img[0x18F] = 0x34;
  // Both name fields are 48 spaces, and VEXMARROW goes into the domestic one. The expectations
  // show that trailing spaces are cut, which leaves the overseas name empty.
  std::memset(img.data() + 0x120, ' ', 48);
  std::memcpy(img.data() + 0x120, "VEXMARROW", 9);
  std::memset(img.data() + 0x150, ' ', 48);
  std::memcpy(img.data() + 0x1F0, "JUE", 3);
  // Only the words from $200 on are summed. The nonzero header bytes before it, such as the magic,
  // the names and the $1234, leave the computed checksum at $FFFF + $0002.
  img[0x200] = 0xFF;
  img[0x201] = 0xFF;
  img[0x202] = 0x00;
  img[0x203] = 0x02;  // $FFFF + $0002 wraps to $0001
  RomInfo info;
  ASSERT_EQ(rom_parser(write_file("hdr.bin", img).c_str(), &info), 1);
  EXPECT_EQ(info.size, 0x204u);
  EXPECT_EQ(info.initial_ssp, 0x00FFFE00u);
  EXPECT_EQ(info.initial_pc, 0x200u);
  EXPECT_EQ(info.header_checksum, 0x1234);
  EXPECT_EQ(info.computed_checksum, 0x0001);
  EXPECT_STREQ(info.domestic_name, "VEXMARROW");
  EXPECT_STREQ(info.overseas_name, "");
  EXPECT_STREQ(info.region, "JUE");
  // Besides releasing the buffer, rom_parser_free zeroes image and size, which the two checks
  // below rely on.
  rom_parser_free(&info);
  EXPECT_EQ(info.image, nullptr);
  EXPECT_EQ(info.size, 0u);
}

TEST(RomParserTest, SizeLimits) {
  struct Case {
    size_t size;
    int ok;
    const char* message;
  } cases[] = {
      {511, 0, "rom_parser: file too small (511 bytes)"},
      {512, 1, ""},
      {513, 1, ""},
      {4194304, 1, ""},
      {4194305, 0, "rom_parser: ROM too large (4194305 bytes, max 4194304)"},
  };
  for (const Case& c : cases) {
    std::string path = write_file("size.bin", header_image(c.size));
    RomInfo info;
    testing::internal::CaptureStderr();
    EXPECT_EQ(rom_parser(path.c_str(), &info), c.ok) << c.size;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    if (c.ok) {
      // An all-zero image sums to 0 from $200 on; at 512 bytes there is no word to sum at all.
      EXPECT_EQ(info.computed_checksum, 0) << c.size;
    }
    rom_parser_free(&info);
  }
}

TEST(RomParserTest, RefusesPagesThatAreNotCartridges) {
  std::string html = "<!DOCTYPE html><html><body>Not found</body></html>";
  std::vector<uint8_t> bytes(html.begin(), html.end());
  // Padding to 2048 bytes gets past the size check, so only the magic test at $100 can refuse the
  // page.
  bytes.resize(2048, ' ');
  std::string path = write_file("page.bin", bytes);
  RomInfo info;
  testing::internal::CaptureStderr();
  EXPECT_EQ(rom_parser(path.c_str(), &info), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("rom_parser: no SEGA magic at $100 - not a Genesis ROM"), std::string::npos);
  EXPECT_NE(err.find("refusing to generate code from '" + path + "' (2048 bytes)"), std::string::npos);
  EXPECT_EQ(info.image, nullptr);
  testing::internal::CaptureStderr();
  // A missing file is refused with its own message before any size or magic test.
  EXPECT_EQ(rom_parser("/nonexistent/rom.bin", &info), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("rom_parser: cannot open /nonexistent/rom.bin"),
            std::string::npos);
}

}  // namespace VXM_TEST_FILE
}  // namespace
