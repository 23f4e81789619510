// Every writer of the program and the launcher on a read-only folder and a
// full disk: the old file stays, nothing temporary or partial is left, the
// failure names the file and the system's reason, and the next write works.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "genesis_binds.h"
#include "launcher/core/launcher_files.h"
#include "launcher/core/runtime_menu.h"
#include "runtime/adapter/mods.h"
#include "runtime/files/atomic_file.h"
#include "runtime/session/native_state.h"
#include "runtime/session/options.h"
#include "runtime/session/rewind.h"
#include "runtime/session/screenshot.h"
#include "runtime/session/session_state.h"
#include "runtime/session/settings.h"
#include "runtime/session/state_screens.h"
#include "state_machine_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace state_test;

std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Writer {
  const char* name;
  const char* file;         // in the executable's directory
  void (*write)();          // one save of this kind
  const char* create_line;  // the report when the file cannot be created, up to the path
  const char* write_line;   // the report when a write fails part-way
};

const Writer WRITERS[] = {
    {"SaveState", "native_save_3.bin", [] { native_state_save("native_save_3.bin"); }, "[SAVE] failed to open ",
     "[SAVE] failed while writing "},
    {"Thumbnail", "native_save_5.bin.thumb", [] { thumb_write_slot(5); }, "[SAVE] failed to write the slot picture ",
     "[SAVE] failed to write the slot picture "},
    {"Screenshot", "shot.png", [] { screenshot_png("shot.png"); }, "[SCREENSHOT] failed to write ",
     "[SCREENSHOT] failed to write "},
    {"RuntimeSettings", "settings.ini", [] { settings_save((exe_dir() + "settings.ini").c_str()); },
     "[config] could not write ", "[config] could not write "},
    {"RememberedRom", "rom-VXM.cfg", [] { remembered_value_write((exe_dir() + "rom-VXM.cfg").c_str(), "/roms/a.bin"); },
     "[config] could not write ", "[config] could not write "},
    {"ModSettings", "vxm-video.ini",
     [] {
       mods_settings_path = exe_dir() + "vxm-video.ini";
       mods_write_settings_file();
     },
     "[mods] could not write ", "[mods] could not write "},
    {"LauncherRomCfg", "rom.cfg", [] { write_line_file(exe_dir().c_str(), "rom.cfg", "/roms/a.bin"); },
     "launcher: could not write ", "launcher: could not write "},
    {"LauncherBindings", "bindings.ini", [] { genesis_binds_save((exe_dir() + "bindings.ini").c_str(), 0); },
     "launcher: could not write ", "launcher: could not write "},
};

struct Fault {
  const char* name;
  FileWriteStep step;
  int code;
  size_t bytes_before;
};

const Fault FAULTS[] = {
    {"read-only folder", FileWriteStep::Create, EROFS, 0},
    {"full disk", FileWriteStep::Write, ENOSPC, 5},
};

class WriteFailures : public StateTest, public ::testing::WithParamInterface<Writer> {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    rewind_init(exe_dir().c_str(), 0, 4, 1);
  }
  void TearDown() override {
    atomic_file_set_fault_for_test(nullptr);
    std::filesystem::remove(exe_dir() + GetParam().file);
  }
};

TEST_P(WriteFailures, OldFileStaysAndTheReasonIsReported) {
  const Writer& w = GetParam();
  const std::string path = exe_dir() + w.file;
  const std::string old_content = "# the previous file\n";
  for (const Fault& f : FAULTS) {
    SCOPED_TRACE(f.name);
    write_bytes(path, old_content);
    const std::set<std::string> before = names_in(exe_dir());
    FileWriteFault fault{f.step, f.code, w.file, f.bytes_before};
    atomic_file_set_fault_for_test(&fault);
    testing::internal::CaptureStderr();
    w.write();
    std::string log = testing::internal::GetCapturedStderr();
    const char* line = f.step == FileWriteStep::Create ? w.create_line : w.write_line;
    EXPECT_NE(log.find(std::string(line) + path + ": " + strerror(f.code) + "\n"), std::string::npos) << log;
    EXPECT_EQ(count_of(log, path), 1u) << log;
    EXPECT_EQ(read_bytes(path), old_content);
    EXPECT_EQ(names_in(exe_dir()), before);

    // Writing works again.
    atomic_file_set_fault_for_test(nullptr);
    testing::internal::CaptureStderr();
    w.write();
    log = testing::internal::GetCapturedStderr();
    const std::string now = read_bytes(path);
    EXPECT_NE(now, old_content) << log;
    EXPECT_FALSE(now.empty());
    EXPECT_EQ(names_in(exe_dir()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFailures, ::testing::ValuesIn(WRITERS),
                         [](const ::testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

// The save-slot screen shows "SAVE FAILED", stderr says why, and the slot's
// picture is not replaced by one of a save that did not happen.
TEST_F(StateTest, SlotScreenSaveFailureShowsAndSaysWhy) {
  rewind_init(exe_dir().c_str(), 0, 4, 1);
  const std::string path = exe_dir() + "native_save_2.bin";
  write_bytes(path, "old");
  write_bytes(path + ".thumb", "old picture");
  FileWriteFault fault{FileWriteStep::Write, ENOSPC, "native_save_2.bin", 1000};
  atomic_file_set_fault_for_test(&fault);
  ASSERT_EQ(slot_screen_open(), 1);
  state_screen_move(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(slot_screen_save(), 0);
  std::string log = testing::internal::GetCapturedStderr();
  atomic_file_set_fault_for_test(nullptr);
  EXPECT_STREQ(state_screen_status(), "SAVE FAILED");
  state_screen_close();
  EXPECT_NE(log.find("[SAVE] failed while writing " + path + ": " + strerror(ENOSPC)), std::string::npos) << log;
  EXPECT_EQ(read_bytes(path), "old");
  EXPECT_EQ(read_bytes(path + ".thumb"), "old picture");
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".thumb");
}

// The runtime settings menu where settings.ini cannot be written: a changed
// Volume or save-state Slot shows "Save failed", never "Saved"; stderr says
// the menu's note with the file and the reason once for the whole streak; the
// first change that is written shows "Saved", and a later streak is reported
// again.
TEST_F(StateTest, SettingsMenuSaysWhenItsSaveFailed) {
  static const RuntimeMenuItem SLOT{"states.slot", "Save states", "Slot", nullptr, KUI_ITEM_RANGE, 1, 9, 1,
                                    nullptr,       0,             nullptr};
  MenuHostContext ctx{};
  RuntimeMenuCatalogue cat{};
  cat.base.user = &ctx;
  cat.base.get = settings_get;
  cat.base.set = settings_set;
  cat.base.changed = settings_save_menu;
  cat.features = 1ull << 11;  // Volume, in the Audio section
  cat.app_items = &SLOT;
  cat.app_item_count = 1;
  RuntimeMenu* menu = kui_menu_build_catalogue(&cat);
  ASSERT_NE(menu, nullptr);
  ASSERT_STREQ(kui_menu_section_item(menu, 0, 0)->id, "audio.volume");
  ASSERT_STREQ(kui_menu_section_item(menu, 1, 0)->id, "states.slot");
  g_settings.volume = 50;
  g_states_slot = 5;
  const std::string path = exe_dir() + "settings.ini";
  auto change = [&](uint64_t section, int code) {
    kui_menu_open(menu);
    kui_menu_enter_section(menu, section);
    kui_menu_input(menu, code, 1, 0);
    return std::string(menu->toast_text);
  };

  for (int streak = 0; streak < 2; ++streak) {
    SCOPED_TRACE(streak);
    FileWriteFault fault{FileWriteStep::Create, EROFS, "settings.ini"};
    atomic_file_set_fault_for_test(&fault);
    testing::internal::CaptureStderr();
    EXPECT_EQ(change(0, KUI_INPUT_RIGHT), "Save failed");
    EXPECT_EQ(change(1, KUI_INPUT_RIGHT), "Save failed");
    EXPECT_EQ(change(0, KUI_INPUT_LEFT), "Save failed");
    EXPECT_EQ(change(1, KUI_INPUT_LEFT), "Save failed");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[NOTE] Could not save runtime settings.ini: " + path + ": " + strerror(EROFS) + "\n");
    EXPECT_FALSE(std::filesystem::exists(path));

    atomic_file_set_fault_for_test(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(change(1, KUI_INPUT_RIGHT), "Saved");
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    EXPECT_NE(read_bytes(path).find("volume = 50"), std::string::npos);
    std::filesystem::remove(path);
  }
  kui_menu_destroy(menu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
