// A battery save or settings.ini that the program cannot take as its own is
// moved aside before the new one is written: the old bytes are kept, also
// when the name is a symbolic link (or a link to a link), the link stays and
// leads to the new file, and the next run reads that file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "runtime/files/atomic_file.h"
#include "runtime/files/read_file.h"
#include "runtime/session/session_paths.h"
#include "runtime/session/settings.h"
#include "runtime/session/sram_file.h"
#include "test_support.h"
#include "tests/support/child_run.h"

using session_test::read_file;
using session_test::count_of;
using session_test::TempDir;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

namespace fs = std::filesystem;

// The three enums span the twelve cases of the test below: which file, why it cannot be taken, and
// how its name reaches the bytes.
enum class Kept { Sram, Settings };
enum class Why { Foreign, Unreadable };  // wrong size or not settings; cannot be read
enum class Name { Plain, Link, LinkToLink };

// Lists one directory's entry names without descending, so the test can require that no backup or
// temporary file lands where it should not.
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}


TEST(KeptAside, OldBytesKeptLinkStaysNextRunReadsTheNewFile) {
  for (Kept kept : {Kept::Sram, Kept::Settings})
    for (Why why : {Why::Foreign, Why::Unreadable})
      for (Name name : {Name::Plain, Name::Link, Name::LinkToLink}) {
        const bool sram = kept == Kept::Sram;
        const bool unreadable = why == Why::Unreadable;
        SCOPED_TRACE(std::string(sram ? "battery save" : "settings.ini") +
                     (unreadable ? ", unreadable" : sram ? ", wrong size" : ", not settings") +
                     (name == Name::Plain ? ", plain file" : name == Name::Link ? ", link" : ", link to a link"));
        TempDir dir;
        // The program's relative file names resolve in the temporary directory; it is set back to
        // the current directory at the end of each case.
        session_set_exe_dir(dir.path().c_str());
        fs::create_directory(dir.file("real"));
        fs::create_directory(dir.file("links"));
        for (const char* folder : {"", "real", "links"}) chmod(dir.file(folder).c_str(), 0777);
        const std::string base = sram ? "g.srm" : "settings.ini";
        // named is the path the program is given; file is where the bytes really live, which
        // differs once links are involved.
        const std::string named = dir.file(base);  // the name the program uses
        std::string file = named;                  // where the bytes are
        if (name == Name::Link) {
          fs::create_symlink("real/" + base, named);
          file = dir.file("real/" + base);
        } else if (name == Name::LinkToLink) {
          // The chain runs from named to links/mid and then through ../real to the real file, so
          // file is spelled through links/.. to match the path the program resolves.
          fs::create_symlink("links/mid", named);
          fs::create_symlink("../real/" + base, dir.file("links/mid"));
          file = dir.file("links/../real/" + base);
        }
        // A 100-byte save does not fit the 64-byte buffer, and HTML is not settings; the
        // unreadable variants hold content that would fit but get mode 0 below.
        std::string old = sram ? std::string(100, '\x5A') : "<html>not settings</html>\n";
        if (unreadable) old = sram ? std::string(64, 'A') : "[video]\nwindow_scale = 3\n";
        write_file(file, old);
        if (unreadable) {
          ASSERT_EQ(chmod(file.c_str(), 0), 0);
        }

        const std::string log = dir.file("links/err.txt");
        const int status = vxm_test::in_child(log.c_str(), unreadable, [&] {
          if (sram) {
            static uint8_t save[64];
            memset(save, 0, sizeof save);
            sram_attach(save, sizeof save);
            // The ROM name g.bin leads to g.srm in the exe directory, as the log lines checked
            // below confirm.
            sram_load("g.bin");
            // A save that is foreign or unreadable must not reach the buffer, so it stays zero.
            if (save[0] != 0) return 2;
            save[0] = 'B';
            if (sram_flush() != 1) return 3;
            // The next run loads what this one wrote.
            static uint8_t next[64];
            // A second buffer, attached and loaded again, reads back what the flush wrote.
            sram_attach(next, sizeof next);
            sram_load("g.bin");
            return next[0] == 'B' ? 0 : 4;
          }
          if (settings_save(named.c_str()) != 1) return 3;
          std::string text;
          if (!file_read_all(named.c_str(), &text, 1 << 20)) return 4;
          return text.rfind("# tessary launcher settings.", 0) == 0 ? 0 : 5;
        });
        const std::string err = read_file(log);
        fs::remove(log);
        EXPECT_EQ(status, 0) << err;

        // The backup is kept beside the real bytes, in real/ when named is a link, not beside the
        // link.
        const std::string bak = file + ".bak";
        if (sram) {
          const std::string what = unreadable ? "the save that could not be read" : "the save of the wrong size";
          EXPECT_NE(err.find("[SRAM] moved " + what + " to " + bak + "\n"), std::string::npos) << err;
          EXPECT_NE(err.find("[SRAM] flushed 64 bytes to " + named + "\n"), std::string::npos) << err;
          EXPECT_NE(err.find("[SRAM] loaded 64/64 bytes from " + named + "\n"), std::string::npos) << err;
        } else {
          EXPECT_NE(err.find("[config] " + named + " could not be read as settings; kept it as " + bak + "\n"),
                    std::string::npos)
              << err;
        }
        // An unreadable original keeps mode 0 after it is moved aside, so it must be made readable
        // before its bytes are compared.
        chmod(bak.c_str(), 0600);
        EXPECT_EQ(read_file(bak), old);
        const std::string now = read_file(file);
        // For the save only the first byte was set; for settings the first 28 characters are the
        // header line.
        EXPECT_EQ(sram ? now.substr(0, 1) : now.substr(0, 28), sram ? "B" : "# tessary launcher settings.");
        if (name != Name::Plain) {
          EXPECT_TRUE(fs::is_symlink(named));
          EXPECT_EQ(read_file(named), now);
        }
        if (name == Name::LinkToLink) {
          EXPECT_TRUE(fs::is_symlink(dir.file("links/mid")));
        }
        // The backup beside the bytes, nothing temporary anywhere.
        const std::set<std::string> beside = {base, base + ".bak"};
        if (name == Name::Plain) {
          EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{base, base + ".bak", "links", "real"}));
        } else {
          EXPECT_EQ(names_in(dir.file("real")), beside);
          EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{base, "links", "real"}));
        }
        session_set_exe_dir(".");
      }
  sram_attach(nullptr, 0);
}

// A file that cannot be moved aside is not written over: one line per streak
// names it and why, it stays as it was, and nothing temporary is left.
TEST(KeptAside, WhatCannotBeMovedAsideIsNotWrittenOver) {
  struct FaultOff {
    // Removes the injected fault even when an assertion leaves the test early, so later tests
    // write normally.
    ~FaultOff() { atomic_file_set_fault_for_test(nullptr); }
  } fault_off;
  TempDir dir;
  session_set_exe_dir(dir.path().c_str());
  const std::string srm = dir.file("g.srm"), ini = dir.file("settings.ini");
  write_file(srm, std::string(100, 'Z'));
  write_file(ini, "<html>not settings</html>\n");
  // The rename to the .bak name fails with EIO, so moving aside fails while the originals stay
  // readable.
  FileWriteFault fault{FileWriteStep::Rename, EIO, ".bak"};
  atomic_file_set_fault_for_test(&fault);

  uint8_t save[64] = {0};
  sram_attach(save, sizeof save);
  testing::internal::CaptureStderr();
  sram_load("g.bin");
  save[0] = 'B';
  for (uint32_t f = 1; f <= 100; ++f) sram_track(f);
  EXPECT_EQ(sram_flush(), 0);
  // Both saves share one streak, so two failures must produce one [config] line.
  WriteFailureStreak streak;
  EXPECT_EQ(settings_save(ini.c_str(), &streak), 0);
  EXPECT_EQ(settings_save(ini.c_str(), &streak), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string sram_line = "[SRAM] could not move the save of the wrong size aside (" + std::string(strerror(EIO)) +
                                "); not replacing " + srm + "\n";
  const std::string ini_line = "[config] " + ini + " could not be read as settings nor kept aside (" +
                               strerror(EIO) + "); not writing over it\n";
  EXPECT_EQ(count_of(err, "[SRAM] could not move"), 1u) << err;
  EXPECT_NE(err.find(sram_line), std::string::npos) << err;
  EXPECT_EQ(count_of(err, "[config]"), 1u) << err;
  EXPECT_NE(err.find(ini_line), std::string::npos) << err;
  // Both files keep their old bytes, and only the two original names remain: no backup, no
  // temporary file.
  EXPECT_EQ(read_file(srm), std::string(100, 'Z'));
  EXPECT_EQ(read_file(ini), "<html>not settings</html>\n");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"g.srm", "settings.ini"}));
  sram_attach(nullptr, 0);
  session_set_exe_dir(".");
}

}  // namespace VXM_TEST_FILE
}  // namespace
