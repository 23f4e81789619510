// The frame buffer, the logical presentation size and the widescreen
// texture, on SDL's software renderer in a hidden window.
#include "runtime/session/presentation.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "launcher/core/runtime_menu.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/adapter/widescreen_ops.h"
#include "runtime/exec/glue.h"
#include "runtime/session/settings.h"

namespace {
namespace VXM_TEST_FILE {

// A widescreen adapter whose mode and wanted width the test sets.
struct FakeWide {
  int on = 1;
  int want = 427;
  std::vector<std::string> modes_set;
};
FakeWide g_wide;

int fake_set_mode(const char* name) {
  g_wide.modes_set.push_back(name);
  g_wide.on = 0;
  return 1;
}
WidescreenMode fake_get_mode() { return {g_wide.on, g_wide.on ? 1u : 0u}; }
int fake_width(int, int, int, int) { return g_wide.want; }
void fake_render(const ChipBlock*, int, const uint32_t*, int, uint32_t* row, int wide_width) {
  for (int x = 0; x < wide_width; ++x) row[x] = 0xFF00FF00;
}
const WidescreenOps FAKE_OPS{fake_set_mode, fake_get_mode, fake_width, fake_render, nullptr};

// SDL's own allocations fail from a size up while this is non-zero.
size_t g_fail_from = 0;
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;
void* failing_malloc(size_t n) { return g_fail_from && n >= g_fail_from ? nullptr : g_malloc(n); }
void* failing_calloc(size_t k, size_t n) { return g_fail_from && k * n >= g_fail_from ? nullptr : g_calloc(k, n); }
void* failing_realloc(void* p, size_t n) { return g_fail_from && n >= g_fail_from ? nullptr : g_realloc(p, n); }
void passing_free(void* p) { g_free(p); }

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("GENESIS_FORCE_MAX_TEXTURE_W");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    previous_ = exec_game_descriptor();
    descriptor_.widescreen_ops = &FAKE_OPS;
    g_wide = FakeWide{};
    presentation_reset();
    g_present.renderer = renderer_;
    g_present.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          FRAME_START_PITCH, FRAME_MAX_LINES);
  }
  void TearDown() override {
    unsetenv("GENESIS_FORCE_MAX_TEXTURE_W");
    exec_set_game_descriptor(previous_);
    if (g_present.texture) SDL_DestroyTexture(g_present.texture);
    presentation_reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  uint32_t* row(int line) { return g_present.frame_pixels + static_cast<size_t>(line) * g_present.frame_pitch; }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  GameDescriptor descriptor_{};
  const GameDescriptor* previous_ = nullptr;
};

TEST_F(PresentationTest, LinesFillTheirWidthOfTheRowAndNoMore) {
  exec_set_game_descriptor(nullptr);
  std::vector<uint32_t> line(600);
  for (size_t i = 0; i < line.size(); ++i) line[i] = 0xFF000000u | static_cast<uint32_t>(i);
  struct Case {
    int line, width;
    int copied;  // pixels of the row that now hold the line
  } cases[] = {{3, 256, 256}, {4, 320, 320}, {5, 600, FRAME_START_PITCH}, {480, 320, 0}, {-1, 320, 0}};
  for (const Case& c : cases) {
    for (int y = 0; y < FRAME_MAX_LINES; ++y) std::fill(row(y), row(y) + FRAME_START_PITCH, 0xDEADBEEFu);
    host_store_line(nullptr, c.line, line.data(), c.width);
    EXPECT_EQ(g_present.frame_width, c.width) << c.line;
    int changed = 0;
    for (int y = 0; y < FRAME_MAX_LINES; ++y)
      for (int x = 0; x < FRAME_START_PITCH; ++x) changed += row(y)[x] != 0xDEADBEEFu;
    EXPECT_EQ(changed, c.copied) << "line " << c.line << " width " << c.width;
    if (c.copied) {
      EXPECT_EQ(row(c.line)[c.copied - 1], line[c.copied - 1]);
    }
  }
  // The hash covers only the first frame_width pixels of frame_height rows.
  g_present.frame_width = 256;
  g_present.frame_height = 224;
  const uint64_t h = frame_hash();
  row(3)[256] ^= 1;
  row(224)[0] ^= 1;
  EXPECT_EQ(frame_hash(), h);
  row(3)[255] ^= 1;
  EXPECT_NE(frame_hash(), h);
}

TEST_F(PresentationTest, InterlacedFramesAreHalvedExceptForTheRawDisplay) {
  struct Case {
    int width, height, raw;
    int logical_h;
  } cases[] = {{320, 480, 0, 240}, {320, 480, 1, 480}, {320, 240, 0, 240},
               {256, 448, 0, 224}, {256, 448, 1, 448}, {320, 241, 0, 121}};
  for (const Case& c : cases) {
    g_present.frame_width = c.width;
    g_present.frame_height = c.height;
    g_present.interlace_raw = c.raw;
    video_set_logical_size(renderer_);
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    EXPECT_EQ(w, c.width) << c.height << " raw=" << c.raw;
    EXPECT_EQ(h, c.logical_h) << c.height << " raw=" << c.raw;
  }
}

TEST_F(PresentationTest, WideWidthFollowsTheTextureCap) {
  exec_set_game_descriptor(&descriptor_);
  struct Case {
    const char* cap;  // GENESIS_FORCE_MAX_TEXTURE_W, null for unset
    int want, on;
    int wide_width, pitch;
  } cases[] = {
      {nullptr, 427, 1, 427, 512},  // fits the start-up pitch: nothing allocated
      {"400", 427, 1, 400, 512},
      {"300", 427, 1, 0, 512},      // below 320: the VDP's own width
      {"", 427, 1, 427, 512},       // set but empty: ignored
      {"abc", 427, 1, 427, 512},
      {"400px", 427, 1, 427, 512},  // not a number: ignored (strtol took the 400)
      {"0", 427, 1, 427, 512},      // no width: ignored
      {nullptr, 427, 0, 0, 512},    // widescreen off
      {nullptr, 600, 1, 600, 600},  // wider than the pitch: new buffers and texture
      {"700", 600, 1, 600, 600},
  };
  for (const Case& c : cases) {
    if (c.cap) {
      setenv("GENESIS_FORCE_MAX_TEXTURE_W", c.cap, 1);
    } else {
      unsetenv("GENESIS_FORCE_MAX_TEXTURE_W");
    }
    g_wide.want = c.want;
    g_wide.on = c.on;
    SDL_Texture* before = g_present.texture;
    video_reconfigure();
    EXPECT_EQ(g_present.wide_width, c.wide_width) << (c.cap ? c.cap : "unset") << " want " << c.want;
    EXPECT_EQ(g_present.frame_pitch, c.pitch);
    int tw = 0, th = 0;
    ASSERT_EQ(SDL_QueryTexture(g_present.texture, nullptr, nullptr, &tw, &th), 0);
    EXPECT_EQ(tw, c.pitch);
    EXPECT_EQ(th, FRAME_MAX_LINES);
    if (c.pitch == 512) {
      EXPECT_EQ(g_present.texture, before) << "nothing reallocated";
    }
  }
  // A wide line fills the whole wide row through the adapter.
  uint32_t native[320] = {};
  host_store_line(nullptr, 10, native, 320);
  EXPECT_EQ(g_present.frame_width, 600);
  EXPECT_EQ(row(10)[599], 0xFF00FF00u);
  EXPECT_TRUE(g_wide.modes_set.empty());
}

TEST_F(PresentationTest, AFailedReallocationKeepsThePictureAndTurnsWidescreenOff) {
  exec_set_game_descriptor(&descriptor_);
  g_wide.want = 640;
  SDL_Texture* before = g_present.texture;
  uint32_t* pixels = g_present.frame_pixels;
  // The new texture's pixels cannot be had.
  SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
  ASSERT_EQ(SDL_SetMemoryFunctions(failing_malloc, failing_calloc, failing_realloc, passing_free), 0);
  g_fail_from = 640 * FRAME_MAX_LINES * 4;
  testing::internal::CaptureStderr();
  video_reconfigure();
  const std::string log = testing::internal::GetCapturedStderr();
  g_fail_from = 0;
  SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
  EXPECT_EQ(log.rfind("[VIDEO] custom framebuffer allocation failed (640 pixels): ", 0), 0u) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  EXPECT_EQ(g_wide.modes_set, std::vector<std::string>{"off"});
  EXPECT_EQ(g_present.wide_width, 0);
  EXPECT_EQ(g_present.frame_pitch, FRAME_START_PITCH);
  EXPECT_EQ(g_present.texture, before);
  EXPECT_EQ(g_present.frame_pixels, pixels);
  // Play goes on at the VDP's width.
  video_reconfigure();
  EXPECT_EQ(g_present.wide_width, 0);
}


// The menu's filter setting after the picture widened past the start-up
// texture (which is gone then): the texture in use takes the mode, and the
// next replacement is made with it.
TEST_F(PresentationTest, TheFilterSettingActsOnTheTextureInUse) {
  exec_set_game_descriptor(&descriptor_);
  // The menu as the program builds it, with only the filter item.
  MenuHostContext ctx{window_, renderer_, 0};
  RuntimeMenuCatalogue cat{};
  cat.base.user = &ctx;
  cat.base.get = settings_get;
  cat.base.set = settings_set;
  cat.features = 1ull << 5;  // "graphics.linear_filter"
  RuntimeMenu* menu = kui_menu_build_catalogue(&cat);
  ASSERT_NE(menu, nullptr);
  ASSERT_STREQ(kui_menu_section_item(menu, 0, 0)->id, "graphics.linear_filter");
  kui_menu_open(menu);
  kui_menu_enter_section(menu, 0);
  auto scale_mode = [] {
    SDL_ScaleMode mode = SDL_ScaleModeBest;
    EXPECT_EQ(SDL_GetTextureScaleMode(g_present.texture, &mode), 0) << SDL_GetError();
    return mode;
  };
  g_settings.linear_filter = 0;
  SDL_Texture* start = g_present.texture;

  struct Step {
    const char* what;
    int want;    // the adapter's wide width before the step (0: as it was)
    bool flip;   // the filter item toggled in the menu
    bool linear;
  } steps[] = {
      {"a 21:9 picture replaces the texture", 600, false, false},
      {"the filter switched on", 0, true, true},
      {"a wider picture: a new texture, still linear", 700, false, true},
      {"the filter switched off", 0, true, false},
      {"wider again: nearest", 800, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.want) {
      SDL_Texture* before = g_present.texture;
      g_wide.want = step.want;
      video_reconfigure();
      ASSERT_EQ(g_present.wide_width, step.want);
      ASSERT_NE(g_present.texture, before);
    }
    if (step.flip) kui_menu_input(menu, KUI_INPUT_ACCEPT, 1, 0);
    EXPECT_EQ(g_settings.linear_filter, step.linear ? 1 : 0);
    EXPECT_EQ(g_present.texture_linear, step.linear ? 1 : 0);
    EXPECT_EQ(scale_mode(), step.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  EXPECT_NE(g_present.texture, start);
  kui_menu_destroy(menu);
}


// Fast-forward frames present without waiting for the display: a renderer
// made with vsync has it off while fast-forward lasts and back afterwards;
// one made without vsync never gets it.
TEST_F(PresentationTest, FastForwardPresentsWithoutWaitingForTheDisplay) {
  SDL_Window* window = SDL_CreateWindow("v", 0, 0, 320, 224, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* vsync = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  ASSERT_NE(vsync, nullptr) << SDL_GetError();
  auto waits = [](SDL_Renderer* r) {
    SDL_RendererInfo info{};
    EXPECT_EQ(SDL_GetRendererInfo(r, &info), 0) << SDL_GetError();
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  };
  ASSERT_TRUE(waits(vsync)) << "the renderer offers no vsync to turn off";
  SDL_RenderSetVSync(renderer_, 0);

  struct Case {
    bool made_with_vsync;
    // fast-forward of consecutive frames, and whether presenting waits after each
    std::vector<std::pair<int, bool>> frames;
  } cases[] = {
      {true, {{0, true}, {1, false}, {1, false}, {0, true}, {0, true}, {1, false}, {0, true}}},
      {false, {{0, false}, {1, false}, {0, false}, {1, false}}},
  };
  for (const Case& c : cases) {
    SDL_Renderer* r = c.made_with_vsync ? vsync : renderer_;
    g_present.renderer = r;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      presentation_set_fast_forward(c.frames[i].first);
      EXPECT_EQ(waits(r), c.frames[i].second) << "vsync renderer " << c.made_with_vsync << ", frame " << i;
    }
  }
  g_present.renderer = renderer_;
  SDL_DestroyRenderer(vsync);
  SDL_DestroyWindow(window);
}

}  // namespace VXM_TEST_FILE
}  // namespace
