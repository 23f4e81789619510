/*
 * Tests the file and folder pickers, which run an external dialog program and read the path it
 * prints. FakeDialog points PATH at a scratch folder that holds shell scripts named like the
 * dialogs. This lets each test choose the script's output, exit status and stderr, and inspect the
 * arguments and environment it received. The pure helpers (pattern joining, extension checks and
 * the desktop test) are called directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "pickers.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Puts a fake dialog program named `name` on a PATH of its own.
class FakeDialog {
public:
    // Only the scratch folder plus /usr/bin and /bin are searched, so a real dialog installed
    // elsewhere on the machine is not found. The desktop variables are cleared so the dialog
    // preference does not depend on the session running the tests.
    FakeDialog() : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (dir_.path() + ":/usr/bin:/bin").c_str(), 1);
        unsetenv("XDG_SESSION_DESKTOP");
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    // Only PATH is restored; the desktop variables stay unset.
    ~FakeDialog() { setenv("PATH", old_path_.c_str(), 1); }
    void install(const char* name, const std::string& body) {
        std::string p = dir_.write_text(name, "#!/bin/sh\n" + body);
        // Made executable so a PATH lookup can run the script.
        chmod(p.c_str(), 0755);
    }
    const ScratchDir& dir() const { return dir_; }

private:
    ScratchDir dir_;
    std::string old_path_;
};

}  // namespace

TEST(Pickers, JoinPatterns) {
    char out[256];
    const char* pats[] = {"*.bin", "", nullptr, "*.md"};
    // Empty and null entries are skipped, and the rest are joined with single spaces.
    picker_join_patterns(out, pats, 4);
    EXPECT_STREQ(out, "*.bin *.md");
    // No patterns at all falls back to "*".
    picker_join_patterns(out, nullptr, 0);
    EXPECT_STREQ(out, "*");
}

TEST(Pickers, AcceptedExtensions) {
    struct Case {
        const char* pattern;
        const char* path;
    };
    // Matching ignores case, both "*" and "*.*" accept a name with no extension, and "*.gz"
    // matches the last extension of a double one.
    const Case accepted[] = {{"*.BIN", "/g/game.bin"}, {"*", "/g/noext"}, {"*.*", "/g/noext"}, {"*.gz", "/g/a.tar.gz"}};
    for (const Case& c : accepted) {
        char path[64];
        std::strcpy(path, c.path);
        const char* pats[] = {c.pattern};
        EXPECT_EQ(picker_accept_pick(nullptr, pats, 1, path), 1) << c.pattern << " " << c.path;
        EXPECT_STREQ(path, c.path);
    }
    char path[64] = "/g/x";
    // With no patterns, any path is accepted.
    EXPECT_EQ(picker_accept_pick(nullptr, nullptr, 0, path), 1);
}

TEST(Pickers, DesktopPreference) {
    struct Case {
        const char* session;
        const char* current;
        bool kde;
    };
    // "kde" in either variable, in any case, or "LXQt" picks kdialog. GNOME, an empty session or
    // both unset do not.
    const Case cases[] = {{"KDE:plasma", nullptr, true}, {"kde", nullptr, true},    {nullptr, "LXQt", true},
                          {"GNOME", nullptr, false},     {"", "ubuntu:GNOME", false}, {nullptr, nullptr, false}};
    for (const Case& c : cases) {
        if (c.session) setenv("XDG_SESSION_DESKTOP", c.session, 1); else unsetenv("XDG_SESSION_DESKTOP");
        if (c.current) setenv("XDG_CURRENT_DESKTOP", c.current, 1); else unsetenv("XDG_CURRENT_DESKTOP");
        EXPECT_EQ(picker_desktop_prefers_kdialog(), c.kde) << (c.session ? c.session : "") << (c.current ? c.current : "");
    }
    unsetenv("XDG_SESSION_DESKTOP");
    unsetenv("XDG_CURRENT_DESKTOP");
}

TEST(Pickers, ExitStatusMeanings) {
    FakeDialog fake;
    char out[256];
    // Only the first line printed is taken as the path.
    fake.install("zenity", "echo /roms/game.bin\necho second\nexit 0\n");
    EXPECT_TRUE(picker_available());
    EXPECT_EQ(picker_open_file("Pick", nullptr, 0, nullptr, out, sizeof out), 1);
    EXPECT_STREQ(out, "/roms/game.bin");

    // Exit 1 means the user cancelled: the call returns 0, clears the output, prints nothing and
    // does not try the next dialog.
    fake.install("zenity", "echo warning >&2\nexit 1\n");
    fake.install("kdialog", "echo /from/kdialog\nexit 0\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(picker_open_file(nullptr, nullptr, 0, nullptr, out, sizeof out), 0);   // cancelled, kdialog not tried
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(out, "");

    // Any other non-zero exit counts as a failure. It is reported with the dialog's own stderr,
    // and kdialog is tried next.
    fake.install("zenity", "echo 'bad things' >&2\nexit 255\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(picker_open_folder(nullptr, out, sizeof out), 1);   // zenity failed, kdialog answered
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[launcher] file picker: zenity exited 255; falling back to the built-in browser \xE2\x80\x94 bad things\n");
    EXPECT_STREQ(out, "/from/kdialog");

    // A null output buffer returns -1 without running a dialog.
    EXPECT_EQ(picker_open_file(nullptr, nullptr, 0, nullptr, nullptr, 0), -1);
}

TEST(Pickers, PathLongerThanItsBufferIsRefusedNotCut) {
    FakeDialog fake;
    char out[256];
    // 310 characters, longer than the 256-byte buffer can hold.
    const std::string longer = "/" + std::string(300, 'p') + "/game.bin";
    fake.install("zenity", "echo '" + longer + "'\nexit 0\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(picker_open_file("Pick", nullptr, 0, nullptr, out, sizeof out), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[launcher] file picker: zenity printed a path longer than the 255 characters it is kept in; "
                   "falling back to the built-in browser\n");
    // The refused path is not left partly copied into the buffer.
    EXPECT_EQ(std::string(out).find("pppp"), std::string::npos);
    // One that fits is taken whole, however long the dialog's output grew.
    char big[4096];
    fake.install("zenity", "echo '" + longer + "'\nexit 0\n");
    EXPECT_EQ(picker_open_file("Pick", nullptr, 0, nullptr, big, sizeof big), 1);
    EXPECT_EQ(std::string(big), longer);
}

TEST(Pickers, ArgumentVectorWithoutPatterns) {
    FakeDialog fake;
    std::string args = fake.dir().file("args.txt");
    // The script writes each argument it received on its own line, so the file shows the exact
    // argument vector.
    fake.install("zenity", "for a in \"$@\"; do echo \"$a\"; done > '" + args + "'\necho /x\nexit 0\n");
    char out[64];
    ASSERT_EQ(picker_open_file(nullptr, nullptr, 0, "Sega ROM", out, sizeof out), 1);
    // With no patterns, the named filter gets "*", an "All files" filter is added, and the default
    // title is used.
    EXPECT_EQ(fake.dir().read_text("args.txt"),
              "--file-selection\n--title=Select file\n--file-filter=Sega ROM | *\n--file-filter=All files | *\n");
}

TEST(Pickers, ChildGetsCleanEnvironmentAndOnlyItsOwnDescriptors) {
    FakeDialog fake;
    std::string report = fake.dir().file("child.txt");
    // Opened without close-on-exec, so it would stay open in the child unless the picker closes
    // it.
    int leaked = open("/dev/null", O_RDONLY);   // deliberately inheritable
    ASSERT_GE(leaked, 3);
    // The script reports, for each variable, its value or "unset". It also reports whether the
    // leaked descriptor exists under /proc for its own process.
    fake.install("zenity", "{ echo \"preload=${LD_PRELOAD-unset}\"; echo \"appimage=${APPIMAGE-unset}\"; "
                           "echo \"ld=${LD_LIBRARY_PATH-unset}\"; echo \"host=${KESTREL_HOST_LD_LIBRARY_PATH-unset}\"; "
                           "if [ -e /proc/$$/fd/" + std::to_string(leaked) + " ]; then echo fd=leaked; else echo fd=closed; fi; "
                           "} > '" + report + "'\necho /x\nexit 0\n");
    setenv("LD_PRELOAD", "", 1);
    setenv("APPIMAGE", "/a.AppImage", 1);
    setenv("LD_LIBRARY_PATH", "/bundle/lib", 1);
    setenv("KESTREL_HOST_LD_LIBRARY_PATH", "/usr/lib/host", 1);
    char out[64];
    EXPECT_EQ(picker_open_folder(nullptr, out, sizeof out), 1);
    EXPECT_EQ(fake.dir().read_text("child.txt"),
              "preload=unset\nappimage=unset\nld=/usr/lib/host\nhost=unset\nfd=closed\n");
    unsetenv("KESTREL_HOST_LD_LIBRARY_PATH");
    // Without a host path, LD_LIBRARY_PATH is removed rather than passed on.
    EXPECT_EQ(picker_open_folder(nullptr, out, sizeof out), 1);
    EXPECT_NE(fake.dir().read_text("child.txt").find("ld=unset\n"), std::string::npos);
    unsetenv("LD_PRELOAD");
    unsetenv("APPIMAGE");
    unsetenv("LD_LIBRARY_PATH");
    close(leaked);
}

TEST(Pickers, NothingOnPathMeansFallback) {
    std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
    unsetenv("PATH");
    EXPECT_FALSE(picker_available());
    char out[16];
    testing::internal::CaptureStderr();
    // With nothing to run, the call returns -1 silently, unlike a dialog that exits with an error.
    EXPECT_EQ(picker_open_file(nullptr, nullptr, 0, nullptr, out, sizeof out), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    setenv("PATH", old.c_str(), 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
