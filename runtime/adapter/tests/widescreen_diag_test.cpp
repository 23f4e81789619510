/*
 * Checks the JSON published by the diagnostic requests. vxm_spawns lists spawn-log entries, and
 * custom_video, custom_video_sprites and custom_video_history describe the current widescreen
 * snapshot. Each test fills g_widescreen directly and calls a request whose first argument is an
 * id echoed in the output. It then reads the strings collected by published_json() as plain text.
 */
#include <string>

#include "adapter_test_support.h"

namespace {
namespace VXM_TEST_FILE {

class WidescreenDiagTest : public AdapterTest {};

// Moves one character past each match, so overlapping matches are each counted.
int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// Returns the text between the first record's "serial": key (10 characters long) and the next
// comma, or an empty string when no record was listed.
std::string first_serial(const std::string& text) {
  size_t at = text.find("{\"serial\":");
  if (at == std::string::npos) return "";
  at += 10;
  return text.substr(at, text.find(',', at) - at);
}

TEST_F(WidescreenDiagTest, SpawnListStartsAndLimits) {
  struct Case {
    uint32_t count;
    const char* request;
    int listed;
    const char* first;
  };
  // The log holds 4,096 records, so with 5,000 spawns the oldest still held is 5000 - 4096 = 904.
  // No list exceeds 256 entries: since 256 of 300 lists the last 44, and a since past the count
  // lists none. An unquoted key is not read, so that listing starts as if no request were given.
  const Case cases[] = {
      {10, "{\"since\":7}", 3, "7"},
      {10, "{\"since\" :  7}", 3, "7"},
      {10, "{since:7}", 10, "0"},  // the word must be quoted
      {10, nullptr, 10, "0"},
      {5000, "{\"since\":0}", 256, "904"},
      {5000, nullptr, 256, "904"},
      {300, nullptr, 256, "0"},
      {300, "{\"since\":256}", 44, "256"},
      {300, "{\"since\":999}", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request ? c.request : "(null)");
    widescreen_state_init();
    g_widescreen.spawn_count = c.count;
    // Masking with 4095 wraps the log, so later serials overwrite earlier ones in the same slot.
    for (uint32_t s = 0; s < c.count; ++s) g_widescreen.spawn_log[s & 4095].serial = s;
    published_json().clear();
    vxm_spawns(3, c.request);
    ASSERT_EQ(published_json().size(), 1u);
    const std::string& t = published_json()[0];
    // rfind at position 0 matches only a prefix, so this checks how the text begins.
    EXPECT_EQ(t.rfind("{\"id\":3,\"count\":" + std::to_string(c.count) + ",\"spawns\":[", 0), 0u);
    EXPECT_EQ(t.substr(t.size() - 2), "]}");
    EXPECT_EQ(count_of(t, "\"serial\""), c.listed);
    EXPECT_EQ(first_serial(t), c.first);
  }
}

TEST_F(WidescreenDiagTest, SpawnRecordFormat) {
  SpawnRecord& r = g_widescreen.spawn_log[0];
  // The JSON prints fields in a different order than this initializer lists them, for example
  // camera 500 after shift. Caller and writer appear as six hex digits, creator as eight and slot
  // as four, while stage 0x2C and flags 0x21 appear in decimal as 44 and 33.
  r = SpawnRecord{0, 5, 0x012345, 0xABCDEF, 0x0042C100, 0xC180, 12, 500, -3, 7, 0, 4, 0x2C, 1, 0x21};
  g_widescreen.spawn_count = 1;
  vxm_spawns(1, nullptr);
  EXPECT_EQ(published_json().back(),
            "{\"id\":1,\"count\":1,\"spawns\":[{\"serial\":0,\"frame\":5,\"caller\":\"012345\",\"writer\":"
            "\"ABCDEF\",\"creator\":\"0042C100\",\"slot\":\"C180\",\"type\":12,\"x\":-3,\"screen_x\":7,"
            "\"shift\":0,\"camera\":500,\"map\":4,\"stage\":44,\"flags\":33,\"filled\":1}]}");
}

TEST_F(WidescreenDiagTest, NoSnapshotGivesEmptySprites) {
  custom_video(2);
  custom_video_sprites(2);
  const std::string& video = published_json()[0];
  EXPECT_NE(video.find("\"sprites\":0,"), std::string::npos);
  EXPECT_NE(video.find("\"displayed\":0}"), std::string::npos);
  EXPECT_NE(video.find("\"spawn_mode\":\"expanded\""), std::string::npos);
  EXPECT_NE(video.find("\"scene\":\"none\""), std::string::npos);
  EXPECT_EQ(published_json()[1], "{\"id\":2,\"serial\":0,\"camera\":[0,0],\"sprites\":[]}");
}

TEST_F(WidescreenDiagTest, SpritesAndHistoryOfTheCurrentSnapshot) {
  WidescreenSnapshot& s = g_widescreen.current_buffer;
  g_widescreen.current = &s;
  s.serial = 9;
  s.camera_x = -4;
  s.camera_y = 100;
  s.piece_count = 2;
  s.pieces[0] = SpritePiece{-10, 20, 0x8123, 0, 0xC100, 59, 5, 0, 1, 1};
  s.pieces[1] = SpritePiece{1, 2, 3, 0, 0x00AB, 7, 0, 1, 0, 1};
  // attr 0x8123 is printed as decimal 33059.
  custom_video_sprites(0);
  EXPECT_EQ(published_json().back(),
            "{\"id\":0,\"serial\":9,\"camera\":[-4,100],\"sprites\":[{\"x\":-10,\"y\":20,\"attr\":33059,\"size\":5,"
            "\"screen\":0,\"front\":1,\"object\":\"C100\",\"type\":59},{\"x\":1,\"y\":2,\"attr\":3,\"size\":0,"
            "\"screen\":1,\"front\":0,\"object\":\"00AB\",\"type\":7}]}");
  // With 200 history entries a plain request lists 128, and since 150 lists the 50 that remain,
  // even though that request has no braces.
  g_widescreen.history_count = 200;
  custom_video_history(0, nullptr);
  EXPECT_EQ(count_of(published_json().back(), "{\"i\":"), 128);
  custom_video_history(0, "\"since\":150");
  EXPECT_EQ(count_of(published_json().back(), "{\"i\":"), 50);
  EXPECT_NE(published_json().back().find("\"room\":[0,0],\"wrap\":[0,0],\"sparse\":[0,0]"), std::string::npos);
}

}  // namespace VXM_TEST_FILE
}  // namespace
