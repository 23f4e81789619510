// The real program on the skeleton cartridge: the translated reset and
// vertical-blank routines boot and walk the game modes, steered by an input
// script that waits for each mode and ends with its own exit code.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace VXM_TEST_FILE {

// TempDir makes a unique directory under /tmp and deletes it, with everything inside, on
// destruction.
class TempDir {
 public:
  TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array
    // rather than a literal.
    char tmpl[] = "/tmp/vxm_skeleton_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The temporary stream truncates any existing file and is flushed and closed at the end of the
// statement.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ProgramRun {
  int status;
  std::string err;
};

// run_program writes the settings and the script into the directory and runs the program from
// there. It uses dummy SDL drivers, turbo mode and a 4000-frame cap, with stdout and stderr sent
// to files. It returns the exit code, or -1 when the process did not exit normally, together with
// the stderr text.
ProgramRun run_program(const char* program, const TempDir& dir, const std::string& script) {
  write_file(dir.file("settings.ini"), "[mods.widescreen]\nenabled = 0\n");
  write_file(dir.file("script.txt"), script);
  std::string cmd = "cd '" + dir.path() + "' && APPIMAGE='" + dir.file("vexmarrow") +
                    "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(program) +
                    "' --turbo --max-frames 4000 --input-script script.txt '" VXM_SKELETON_CART "' >'" +
                    dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  int raw = std::system(cmd.c_str());
  // system returns a wait status. WIFEXITED is false when a signal ended the child, which maps to
  // -1.
  return ProgramRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir.file("err.txt"))};
}

// The skeleton's own code at the reset entry marks $FFFFF0; the translated
// reset clears all of work RAM instead.
bool runs_translated_reset(const char* program) {
  TempDir probe;
  // If the cartridge's own reset ran, $FFFFF0 holds DEAD, the assert passes and the script exits
  // with 9. Any other status means the assertion failed, i.e. the translated reset ran.
  ProgramRun r = run_program(program, probe, "WAIT 30\nASSERT_RAM16 FFFFF0 DEAD\nEXIT 9\n");
  return r.status != 9;
}

// Each WAIT_RAM16 blocks until the word at that address equals the value. A wait that is never met
// leaves the run unable to reach EXIT 42 within the frame cap.
const char* const MODE_WALK =
    "# power-on screen, picture screen, screen sequence, title\n"
    "WAIT_RAM16 FFB002 0009\n"
    "WAIT_RAM16 FFB002 0008\n"
    "ASSERT_RAM16 FFB004 0000\n"
    "WAIT_RAM16 FFB002 0000\n"
    "WAIT_RAM16 FFB002 0001\n"
    "# the short intro scene plays to its end; the menu runs in step 4\n"
    "WAIT_RAM16 FFB004 0004\n"
    "PRESS DOWN 2\n"
    "WAIT 4\n"
    "ASSERT_RAM16 FFB010 0001\n"
    "PRESS START 2\n"
    "WAIT_RAM16 FFB002 0005\n"
    "WAIT 4\n"
    "PRESS START 2\n"
    "WAIT_RAM16 FFB002 0001\n"
    "# untouched, the menu times out into the demo\n"
    "WAIT_RAM16 FFB004 0004\n"
    "WAIT_RAM16 FFB002 0002\n"
    "WAIT_RAM16 FFB002 0007\n"
    "WAIT_RAM16 FFB002 0008\n"
    "ASSERT_RAM16 FFB01C 0001\n"
    "ASSERT_RAM16 FFB008 0001\n"
    "# round again; this time a new game from the first item\n"
    "WAIT_RAM16 FFB002 0001\n"
    "WAIT_RAM16 FFB004 0004\n"
    "PRESS START 2\n"
    "WAIT_RAM16 FFFB12 002C\n"
    "WAIT_RAM16 FFB002 0008\n"
    "ASSERT_RAM16 FFB008 0000\n"
    "EXIT 42\n";

void walk_modes(const char* program) {
  TempDir dir;
  ProgramRun r = run_program(program, dir, MODE_WALK);
  // Both the exit code and the script's exit message on stderr are required, and stderr is shown
  // whenever either check fails.
  EXPECT_EQ(r.status, 42) << r.err;
  EXPECT_NE(r.err.find("exiting per script directive (code=42)"), std::string::npos) << r.err;
}

TEST(SkeletonCartridge, TranslatedFrameWalksTheGameModes) {
  // This guard runs first so that a failing mode walk cannot be blamed on the cartridge's own code
  // running instead of the translated routines.
  ASSERT_TRUE(runs_translated_reset(VXM_PROGRAM_PATH)) << "the program ran the cartridge's own reset code";
  walk_modes(VXM_PROGRAM_PATH);
}

}  // namespace VXM_TEST_FILE
}  // namespace
