// Every file the program reads, with a FIFO, a directory, a link to a device
// or a socket where the file should be: the reader returns at once, says in
// one line what the path is, acts as it does for a missing file, and leaves
// the path as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen.h"
#include "runtime/exec/crash_report.h"
#include "runtime/exec/evidence.h"
#include "runtime/exec/rom_parser.h"
#include "runtime/session/input_config.h"
#include "runtime/session/input_script.h"
#include "runtime/session/options.h"
#include "runtime/session/rewind.h"
#include "runtime/session/rom_load.h"
#include "runtime/session/session_paths.h"
#include "runtime/session/session_state.h"
#include "runtime/session/settings.h"
#include "runtime/session/sram_file.h"
#include "test_support.h"
#include "tests/support/special_files.h"

using session_test::count_of;
using session_test::TempDir;
using vxm_test::SpecialFile;

namespace {
namespace VXM_TEST_FILE {

// A reader that waits on what it opens never returns: the alarm ends the test
// binary with the reader's name instead of leaving it hanging.
// (Said on stdout: stderr is being captured then.)
const char* g_reader = "";
void blocked(int) {
  const char* head = "a reader blocked on a special file: ";
  if (write(1, head, strlen(head)) < 0 || write(1, g_reader, strlen(g_reader)) < 0 || write(1, "\n", 1) < 0) {
  }
  _exit(1);
}

struct Reader {
  const char* name;
  const char* file;  // the name the reader reads, in the folder
  // Reads it; checks the outcome a missing file gives.
  std::function<void(const TempDir& dir)> read;
  // The one line, up to the reason ("<prefix><reason>"); {path} is the file's path.
  std::string prefix;
};

std::string with_path(std::string text, const std::string& path) {
  const size_t at = text.find("{path}");
  if (at != std::string::npos) text.replace(at, 6, path);
  return text;
}

uint8_t g_sram[64];

const std::vector<Reader>& readers() {
  static const std::vector<Reader> list = {
      {"settings.ini", "settings.ini",
       [](const TempDir& dir) {
         input_config_defaults();
         settings_defaults();
         const RuntimeSettings before = g_settings;
         EXPECT_EQ(settings_load(dir.file("settings.ini").c_str()), 0);
         EXPECT_EQ(memcmp(&g_settings, &before, sizeof before), 0);
       },
       "[config] {path}: "},
      {"vxm-video.ini", "vxm-video.ini",
       [](const TempDir& dir) {
         widescreen_set_spawn_range("original");
         mods_load_settings(dir.file("settings.ini").c_str());
         EXPECT_STREQ(widescreen_get_spawn_range(), "expanded");
       },
       "[mods] {path}: "},
      {"battery save", "game.srm",
       [](const TempDir& dir) {
         session_set_exe_dir(dir.path().c_str());
         memset(g_sram, 0x5A, sizeof g_sram);
         sram_attach(g_sram, sizeof g_sram);
         sram_load("/roms/game.bin");
         EXPECT_EQ(g_sram[0], 0x5A);
         EXPECT_EQ(sram_tracking(), 1);
         sram_attach(nullptr, 0);
       },
       "[SRAM] IGNORING {path} \xE2\x80\x94 "},
      {"save state", "native_save_1.bin",
       [](const TempDir& dir) { EXPECT_EQ(native_state_load(dir.file("native_save_1.bin").c_str()), 0); },
       "[LOAD] {path}: "},
      {"slot on the save-slot screen", "native_save_2.bin",
       [](const TempDir& dir) {
         rewind_init((dir.path() + "/").c_str(), 0, 4, 1);
         thumb_scan_slots();
         EXPECT_EQ(g_slot_exists[1], 0);
       },
       "[LOAD] {path}: "},
      {"slot picture on the save-slot screen", "native_save_3.bin.thumb",
       [](const TempDir& dir) {
         rewind_init((dir.path() + "/").c_str(), 0, 4, 1);
         thumb_scan_slots();
         EXPECT_EQ(g_slot_thumb_ok[2], 0);
       },
       "[LOAD] {path}: "},
      {"evidence file", "dispatch_misses.toml",
       [](const TempDir& dir) {
         exec_set_exe_dir(dir.path().c_str());
         evidence_reset_for_test();
         const uint8_t rom[4] = {1, 2, 3, 4};
         evidence_start("VXM", "Title", rom, sizeof rom);
         evidence_add(EVIDENCE_DISPATCH_MISS, 0x1234, 1, nullptr);
         evidence_flush_all();
         EXPECT_EQ(evidence_count(EVIDENCE_DISPATCH_MISS), 1);
         evidence_reset_for_test();
         exec_set_exe_dir(nullptr);
       },
       "[evidence] {path}: "},
      {"debug.ini", "debug.ini",
       [](const TempDir& dir) {
         DebugIni ini;
         debug_ini_read(dir.file("debug.ini").c_str(), &ini);
         EXPECT_EQ(ini.present, 0);
       },
       "[config] {path}: "},
      {"remembered ROM path", "rom-VXM.cfg",
       [](const TempDir& dir) {
         std::string value = "old";
         EXPECT_EQ(remembered_value_read(dir.file("rom-VXM.cfg").c_str(), &value), 0);
         EXPECT_EQ(value, "");
       },
       "[config] {path}: "},
      {"input script", "script.txt",
       [](const TempDir& dir) {
         EXPECT_EQ(input_script_load(dir.file("script.txt").c_str()), 0);
         EXPECT_EQ(input_script_loaded(), 0);
       },
       "input_script: '{path}': "},
      {"symbol table", "annotations_from_disasm.csv",
       [](const TempDir& dir) {
         EXPECT_EQ(crash_report_load_symbols(dir.file("annotations_from_disasm.csv").c_str()), 0);
       },
       "[crash_report] {path}: "},
      {"header reader", "game.bin",
       [](const TempDir& dir) {
         RomInfo info;
         EXPECT_EQ(rom_parser(dir.file("game.bin").c_str(), &info), 0);
         EXPECT_EQ(info.image, nullptr);
       },
       "rom_parser: {path}: "},
  };
  return list;
}

TEST(SpecialPaths, EveryReaderRefusesAtOnceWithOneLine) {
  signal(SIGALRM, blocked);
  for (const Reader& reader : readers()) {
    for (const auto& c : vxm_test::special_cases()) {
      SCOPED_TRACE(std::string(reader.name) + " / " + c.name);
      TempDir dir;
      const std::string path = dir.file(reader.file);
      SpecialFile special(path, c.kind);
      ASSERT_TRUE(special.ok());
      g_reader = reader.name;
      alarm(20);
      testing::internal::CaptureStderr();
      reader.read(dir);
      const std::string err = testing::internal::GetCapturedStderr();
      alarm(0);
      const std::string line = with_path(reader.prefix, path) + c.words;
      EXPECT_EQ(count_of(err, line), 1u) << err;
      EXPECT_EQ(count_of(err, path), 1u) << "named once, in that line only\n" << err;
      EXPECT_TRUE(SpecialFile::still_there(path, c.kind));
    }
  }
  signal(SIGALRM, SIG_DFL);
}

// Every reader of a text or settings file, given a sparse file of 3 GiB: it
// is refused at once with one line naming it and the reader's bound, and the
// reader goes on as for a missing file. The file is left as it was.
TEST(SpecialPaths, FilesFarAboveAnyRealSizeAreRefusedAtOnceWithOneLine) {
  struct Bounded {
    const char* reader;  // a name in readers()
    size_t limit;
  } const bounded[] = {
      {"settings.ini", SETTINGS_FILE_MAX_BYTES},
      {"vxm-video.ini", size_t(1) << 20},
      {"evidence file", size_t(256) << 20},
      {"debug.ini", DEBUG_INI_MAX_BYTES},
      {"remembered ROM path", REMEMBERED_VALUE_MAX_BYTES},
      {"input script", INPUT_SCRIPT_MAX_BYTES},
      {"symbol table", size_t(64) << 20},
  };
  const unsigned long long huge = 3ull << 30;
  for (const Bounded& b : bounded) {
    const Reader* reader = nullptr;
    for (const Reader& r : readers())
      if (std::string(r.name) == b.reader) reader = &r;
    ASSERT_NE(reader, nullptr) << b.reader;
    SCOPED_TRACE(b.reader);
    TempDir dir;
    const std::string path = dir.file(reader->file);
    session_test::write_file(path, "");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(huge)), 0);
    testing::internal::CaptureStderr();
    reader->read(dir);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = with_path(reader->prefix, path) + "it is " + std::to_string(huge) +
                             " bytes, over the limit of " + std::to_string(b.limit) + " for this file; not read";
    EXPECT_EQ(count_of(err, line), 1u) << err;
    EXPECT_EQ(count_of(err, path), 1u) << "named once, in that line only\n" << err;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(static_cast<unsigned long long>(st.st_size), huge);
  }
}

// A settings.ini far too large to be settings is not written over: the
// writer keeps it aside as it keeps any file it cannot read as settings.
TEST(SpecialPaths, AHugeSettingsFileIsKeptAsideNotWrittenOver) {
  TempDir dir;
  const std::string path = dir.file("settings.ini");
  session_test::write_file(path, "");
  ASSERT_EQ(truncate(path.c_str(), off_t(3) << 30), 0);
  settings_defaults();
  testing::internal::CaptureStderr();
  EXPECT_EQ(settings_save(path.c_str()), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  struct stat st;
  ASSERT_EQ(stat((path + ".bak").c_str(), &st), 0) << err;
  EXPECT_EQ(st.st_size, off_t(3) << 30);
  EXPECT_EQ(session_test::read_file(path).rfind("# tessary launcher settings.", 0), 0u);
}

// The ROM reader says what the path is in the words every reader uses.
TEST(SpecialPaths, RomRefusalsSayWhatThePathIs) {
  signal(SIGALRM, blocked);
  g_reader = "ROM";
  for (const auto& c : vxm_test::special_cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("game.bin");
    SpecialFile special(path, c.kind);
    ASSERT_TRUE(special.ok());
    const std::string words = "ROM path " + path + ": " + c.words + "; not read";
    alarm(20);
    char why[600];
    EXPECT_EQ(rom_file_check(path.c_str(), why, sizeof why), 1);
    EXPECT_EQ(std::string(why), words);
    testing::internal::CaptureStderr();
    RomFile rom;
    EXPECT_EQ(rom_load_checked(path.c_str(), "game", 0, 0, &rom), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), words + "\n");
    EXPECT_EQ(rom.data, nullptr);
    alarm(0);
    EXPECT_TRUE(SpecialFile::still_there(path, c.kind));
  }
  signal(SIGALRM, SIG_DFL);
}

// Files read again on later events (after the launcher, at every opening of
// the save-slot screen) name a refused path once, not at every reading.
TEST(SpecialPaths, FilesReadAgainAreNamedOnce) {
  TempDir dir;
  SpecialFile settings(dir.file("settings.ini"), vxm_test::SpecialKind::Fifo);
  SpecialFile slot(dir.file("native_save_4.bin"), vxm_test::SpecialKind::Directory);
  SpecialFile cfg(dir.file("rom-VXM.cfg"), vxm_test::SpecialKind::Fifo);
  ASSERT_TRUE(settings.ok() && slot.ok() && cfg.ok());
  rewind_init((dir.path() + "/").c_str(), 0, 4, 1);
  testing::internal::CaptureStderr();
  std::string value;
  for (int i = 0; i < 3; ++i) {
    settings_load(dir.file("settings.ini").c_str());
    // A load of the slot (F1, LOAD_STATE) and the save-slot screen alike.
    EXPECT_EQ(native_state_load(dir.file("native_save_4.bin").c_str()), 0);
    thumb_scan_slots();
    remembered_value_read(dir.file("rom-VXM.cfg").c_str(), &value);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_of(err, "\n"), 3u) << err;
  EXPECT_EQ(count_of(err, dir.file("settings.ini") + ": it is a FIFO"), 1u) << err;
  EXPECT_EQ(count_of(err, dir.file("native_save_4.bin") + ": it is a directory"), 1u) << err;
  EXPECT_EQ(count_of(err, dir.file("rom-VXM.cfg") + ": it is a FIFO"), 1u) << err;
}

}  // namespace VXM_TEST_FILE
}  // namespace
