#include <set>

#include "adapter_test_support.h"
#include "runtime/adapter/cheats.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/adapter/mods.h"
#include "runtime/exec/dispatch.h"

namespace {
namespace VXM_TEST_FILE {

class DescriptorTest : public AdapterTest {};

TEST_F(DescriptorTest, SlotsReachTheAdapter) {
  const GameDescriptor& d = GAME_DESCRIPTOR;
  ASSERT_NE(d.widescreen_ops, nullptr);
  EXPECT_EQ(d.widescreen_ops->set_mode, &widescreen_set_mode);
  EXPECT_EQ(d.widescreen_ops->render, &widescreen_render);
  EXPECT_EQ(d.widescreen_ops->after_line, nullptr);
  EXPECT_STREQ(d.default_video_mode, "fit");
  EXPECT_EQ(d.address_hook, &adapter_address_hook);
  EXPECT_EQ(d.load_mod_settings, &mods_load_settings);
  EXPECT_EQ(d.decorate_mods, &mods_install_decorator);
  EXPECT_EQ(d.on_state_loaded, &widescreen_reset);
  EXPECT_EQ(d.on_reset, &widescreen_reset);
  EXPECT_EQ(d.write_sync, &mods_write_sync);
  EXPECT_EQ(d.parse_sync, &mods_parse_sync);
  EXPECT_EQ(d.player_count, 0u);
  EXPECT_EQ(d.floor_default, 1u);
  EXPECT_STREQ(d.title, "Vexmarrow");
  EXPECT_STREQ(d.short_name, "VXM");
  ASSERT_EQ(d.json_provider_count, 4u);
  const char* names[] = {"custom_video", "vxm_spawns", "custom_video_history", "custom_video_sprites"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(d.json_providers[i].name, names[i]);
    char text[64];
    int n = d.json_providers[i].provide(text, sizeof text);
    EXPECT_GT(n, 0);
    EXPECT_EQ(text[0], '{');
  }
}

// The execution core's hook list is exactly the cheat hooks plus the
// widescreen hooks, and no address belongs to both.
TEST_F(DescriptorTest, HookListSplitsIntoCheatAndWidescreenHooks) {
  const std::set<uint32_t> cheat = {0x000A94, 0x00F45E, 0x00F46A, 0x00F54A, 0x01189E};
  int widescreen = 0;
  for (uint32_t a : HOOK_ADDRESSES) {
    bool is_cheat = cheat.count(a) != 0;
    EXPECT_NE(is_cheat, widescreen_is_hook_address(a) != 0) << std::hex << a;
    widescreen += widescreen_is_hook_address(a);
  }
  EXPECT_EQ(widescreen, 43);
}

// The forwarder runs the cheat first and returns the widescreen result.
TEST_F(DescriptorTest, ForwarderReturnsTheWidescreenResult) {
  // Only the layout spawner replaces a routine; the cheats never do.
  for (uint32_t a : HOOK_ADDRESSES) {
    if (a != 0x0113D8) {
      EXPECT_EQ(adapter_address_hook(a), 0) << std::hex << a;
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
