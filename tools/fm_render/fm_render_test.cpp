/*
 * Tests the script parser in process and the built tool through its command line. Parser tests
 * feed strings through an istringstream and check both the verdict and the error text that names
 * the line. Tool tests write a script into a scratch directory, run FM_RENDER_EXE with std::system
 * and decode the binary output as little-endian int32 pairs. One test compares the tool's file
 * byte for byte against a direct fm_render_run call, tying the command-line path to the library
 * path.
 */
#include "fm_render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

bool parse(const std::string& text, FmRenderScript& s, std::string& err) {
    std::istringstream in(text);
    return fm_render_parse(in, s, err);
}

TEST(FmRenderParse, RejectsBadLinesNamingThem) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"samples x\n", "line 1"},
        {"samples 0\n", "line 1"},
        {"samples 2000000000\n", "line 1"},
        {"0 0 2A\nsamples 10\n", "line 2"},
        {"0 4 2A\n", "bad port"},
        {"0 -1 2A\n", "bad port"},
        {"0 0 2G\n", "bad data"},
        {"0 0 123\n", "bad data"},
        {"0 0\n", "expected"},
        {"0 0 2A 1\n", "expected"},
        {"x 0 2A\n", "bad sample"},
        {"-3 0 2A\n", "bad sample"},
        {"5 0 2A\n\n# note\n4 1 00\n", "line 4"},
        {"samples 10\n10 0 2A\n", "beyond"},
    };
    for (const Case& c : cases) {
        FmRenderScript s;
        std::string err;
        EXPECT_FALSE(parse(c.text, s, err)) << c.text;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << c.text << " -> " << err;
    }
}

// CRLF endings, a trailing comment, lower-case hex and the "0x" and "$" prefixes all parse, and a
// lone "0" is a one-digit byte. The later parses reuse s, which works only because fm_render_parse
// resets it.
TEST(FmRenderParse, AcceptsCommentsBlankLinesAndHexForms) {
    FmRenderScript s;
    std::string err;
    ASSERT_TRUE(parse("# header\r\nsamples 100\r\n\n0 0 2b\n0 1 0x80 # DAC on\n7 1 $ff\n7 3 0\n", s, err)) << err;
    EXPECT_TRUE(s.has_samples);
    EXPECT_EQ(fm_render_length(s), 100u);
    ASSERT_EQ(s.writes.size(), 4u);
    EXPECT_EQ(s.writes[0].data, 0x2B);
    EXPECT_EQ(s.writes[1].data, 0x80);
    EXPECT_EQ(s.writes[2].sample, 7u);
    EXPECT_EQ(s.writes[2].data, 0xFF);
    EXPECT_EQ(s.writes[3].port, 3);

    ASSERT_TRUE(parse("300 0 22\n", s, err));
    EXPECT_EQ(fm_render_length(s), 300u + 53267u);
    ASSERT_TRUE(parse("", s, err));
    EXPECT_EQ(fm_render_length(s), 53267u);
}

// Decodes the file as little-endian int32 values in file order, so left and right alternate.
// Trailing bytes short of four are dropped.
std::vector<int32_t> read_pairs(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int32_t> v(b.size() / 4);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<int32_t>(b[4 * i] | (b[4 * i + 1] << 8) | (b[4 * i + 2] << 16) |
                                    (static_cast<uint32_t>(b[4 * i + 3]) << 24));
    return v;
}

// Runs the tool through the shell with its stderr discarded. Returns the exit code, or -1 when the
// process did not exit normally, e.g. when a signal ended it.
int run_tool(const std::string& args) {
    std::string cmd = std::string(FM_RENDER_EXE) + " " + args + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "samples 20" yields exactly 20 pairs (40 values). The write at sample 10 changes the output, so
// samples 0-9 hold one constant and samples 10-19 another, on both channels. Each chip variant has
// its own pair of constants.
TEST(FmRenderTool, RendersDacWritesAtTheirSamples) {
    const vxm_test::ScratchDir scratch("vxm_fm_render");
    const std::string dir = scratch.path();
    const std::string in = dir + "/fm_render_in.txt", out = dir + "/fm_render_out.bin";
    {
        std::ofstream f(in);
        f << "samples 20\n0 0 2B\n0 1 80\n0 0 2A\n0 1 FF\n10 1 00\n";
    }
    struct Case {
        const char* flag;
        int32_t high, low;
    };
    // The flag text is appended straight after the output path, hence its leading space.
    for (const Case& c : {Case{"", 5335, -5524}, Case{" --ym3438", 5418, -5461}}) {
        ASSERT_EQ(run_tool(in + " " + out + c.flag), 0);
        auto v = read_pairs(out);
        ASSERT_EQ(v.size(), 40u);
        for (int i = 0; i < 20; ++i) {
            int32_t want = i < 10 ? c.high : c.low;
            EXPECT_EQ(v[2 * i], want) << i << c.flag;
            EXPECT_EQ(v[2 * i + 1], want) << i << c.flag;
        }
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST(FmRenderTool, MatchesTheChipDrivenDirectly) {
    // A keyed FM voice: the tool's file equals the in-process render.
    const std::string text =
        "samples 3000\n0 0 B0\n0 1 07\n0 0 4C\n0 1 00\n0 0 5C\n0 1 1F\n0 0 3C\n0 1 01\n"
        "0 0 A4\n0 1 22\n0 0 A0\n0 1 69\n0 0 28\n0 1 80\n1500 0 28\n1500 1 00\n";
    const vxm_test::ScratchDir scratch("vxm_fm_render");
    const std::string dir = scratch.path();
    const std::string in = dir + "/fm_render_voice.txt", out = dir + "/fm_render_voice.bin";
    std::ofstream(in) << text;
    ASSERT_EQ(run_tool(in + " " + out), 0);
    auto file = read_pairs(out);

    FmRenderScript s;
    std::string err;
    ASSERT_TRUE(parse(text, s, err));
    std::ostringstream direct;
    ASSERT_TRUE(fm_render_run(s, opn2::Variant::YM2612, direct));
    std::string bytes = direct.str();
    // 3000 samples at 8 bytes each. The file decodes to the same bytes as 6000 int32 values.
    ASSERT_EQ(bytes.size(), 3000u * 8);
    ASSERT_EQ(file.size(), 6000u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), file.data(), bytes.size()));
    // More than 1000 of the 6000 values must be nonzero, so the equality above compares real sound
    // and not silence.
    int nonzero = 0;
    for (int32_t x : file) nonzero += x != 0;
    EXPECT_GT(nonzero, 1000);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

// Exit 2 is expected for a bad port in the script, a missing output argument, an unknown option, a
// missing input file and an output in a nonexistent directory. The final call, with a fixed
// script, must succeed.
TEST(FmRenderTool, BadUsageAndInputExitWithTwo) {
    const vxm_test::ScratchDir scratch("vxm_fm_render");
    const std::string dir = scratch.path();
    const std::string bad = dir + "/fm_render_bad.txt", out = dir + "/fm_render_bad.bin";
    std::ofstream(bad) << "0 9 00\n";
    EXPECT_EQ(run_tool(bad + " " + out), 2);
    EXPECT_EQ(run_tool(bad), 2);
    EXPECT_EQ(run_tool(bad + " " + out + " --ym2413"), 2);
    EXPECT_EQ(run_tool(dir + "/no_such_file.txt " + out), 2);
    std::ofstream(bad) << "0 0 2A\n";
    EXPECT_EQ(run_tool(bad + " " + dir + "/no_such_dir/out.bin"), 2);
    EXPECT_EQ(run_tool(bad + " " + out), 0);
    std::remove(out.c_str());
    std::remove(bad.c_str());
}

}  // namespace VXM_TEST_FILE
}  // namespace
