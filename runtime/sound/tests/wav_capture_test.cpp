/*
 * Tests WAV capture of delivered audio: the 44-byte header, the mixed samples, restarting, refusal
 * of unsuitable targets, and behaviour when writes fail or no device is open. It also tests the
 * pre-mix dump of the raw FM and PSG streams. Each fixture test opens a dummy SDL device at
 * 223,721 Hz, and TearDown stops any capture before resetting the audio state. A capture runs from
 * audio_wav_start through audio_deliver_frame to audio_wav_stop, and the stderr log lines are
 * checked along with the files.
 */
#include "wav_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include "audio_output.h"
#include "runtime/files/atomic_file.h"
#include "sound_internal.h"
#include "test_support.h"

namespace {
namespace VXM_TEST_FILE {

// memcpy avoids an unaligned read at arbitrary offsets.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t off) {
  uint32_t v;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
uint16_t u16_at(const std::vector<uint8_t>& b, size_t off) {
  uint16_t v;
  std::memcpy(&v, b.data() + off, 2);
  return v;
}

// Checks a 16-bit stereo PCM header: byte rate 223,721 × 4 = 894,884, block align 4, RIFF size
// equal to data + 36, and a file that is exactly header plus data.
void expect_header(const std::vector<uint8_t>& b, uint32_t data_bytes) {
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(u32_at(b, 4), data_bytes + 36);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32_at(b, 16), 16u);
  EXPECT_EQ(u16_at(b, 20), 1);
  EXPECT_EQ(u16_at(b, 22), 2);
  EXPECT_EQ(u32_at(b, 24), 223721u);
  EXPECT_EQ(u32_at(b, 28), 894884u);
  EXPECT_EQ(u16_at(b, 32), 4);
  EXPECT_EQ(u16_at(b, 34), 16);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(u32_at(b, 40), data_bytes);
  EXPECT_EQ(b.size(), 44u + data_bytes);
}

class WavCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio_test_reset_run_state();
    // The final 0 keeps any SDL_AUDIODRIVER that is already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    testing::internal::CaptureStderr();
    ASSERT_EQ(audio_open(223721), 0);
    testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    testing::internal::CaptureStderr();
    audio_wav_stop();
    testing::internal::GetCapturedStderr();
    audio_test_reset_run_state();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  TempDir dir_;
};

TEST_F(WavCaptureTest, EmptyCaptureIsAValidFile) {
  const std::string path = dir_.file("empty.wav");
  {
    // An older, longer file of that name is emptied first.
    std::FILE* old = std::fopen(path.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    // After start and stop, the file must be only the 44-byte header, so the old 1,000-byte
    // content has to be cut away.
    std::fputs(std::string(1000, 'x').c_str(), old);
    std::fclose(old);
  }
  testing::internal::CaptureStderr();
  ASSERT_EQ(audio_wav_start(path.c_str()), 0);
  EXPECT_EQ(audio_wav_active(), 1);
  EXPECT_EQ(audio_wav_stop(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "[audio] WAV capture started: " + path + "\n[audio] WAV capture stopped: 0 bytes\n");
  EXPECT_EQ(audio_wav_active(), 0);
  expect_header(read_file(path), 0);
}

TEST_F(WavCaptureTest, CapturesEveryDeliveredFrameBeforeVolume) {
  const std::string path = dir_.file("cap.wav");
  testing::internal::CaptureStderr();
  ASSERT_EQ(audio_wav_start(path.c_str()), 0);
  audio_set_psg_divisor(1);
  // Volume applies only to the device path, so the captured samples keep their full level.
  audio_set_volume(0);  // silence to the device, the capture is unaffected
  std::vector<int16_t> psg(3732);
  for (size_t i = 0; i < psg.size(); ++i) psg[i] = int16_t(i);
  const std::vector<StereoFrame16> fm(888, StereoFrame16{100, -100});
  for (uint32_t f = 0; f < 1000; ++f)
    audio_deliver_frame(f, f % 2, fm.data(), fm.size(), psg.data(), psg.size());  // half faster than real time
  // 1,000 deliveries × 3,732 frames × 4 bytes = 14,928,000. With divisor 1, each PSG sample gives
  // one output frame, and the 888 FM frames add none.
  EXPECT_EQ(audio_wav_data_bytes(), 14928000u);
  EXPECT_EQ(audio_wav_stop(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[audio] WAV capture stopped: 14928000 bytes\n"),
            std::string::npos);
  const std::vector<uint8_t> b = read_file(path);
  expect_header(b, 14928000u);
  // Frame 7 of the last delivery: PSG 7 plus FM (100, -100).
  const size_t off = 44 + (999u * 3732 + 7) * 4;
  EXPECT_EQ(int16_t(u16_at(b, off)), 107);
  EXPECT_EQ(int16_t(u16_at(b, off + 2)), -93);
}

TEST_F(WavCaptureTest, SecondStartFinishesTheFirst) {
  const std::string a = dir_.file("a.wav");
  const std::string b = dir_.file("b.wav");
  testing::internal::CaptureStderr();
  ASSERT_EQ(audio_wav_start(a.c_str()), 0);
  const std::vector<int16_t> psg(10, 5);
  // Ten PSG samples make 40 bytes, which the second start must finish into a.wav before it opens
  // b.
  audio_deliver_frame(0, 0, nullptr, 0, psg.data(), psg.size());
  ASSERT_EQ(audio_wav_start(b.c_str()), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[audio] WAV capture stopped: 40 bytes\n[audio] WAV capture started: " + b), std::string::npos)
      << log;
  expect_header(read_file(a), 40);
}

// Files stop growing at a small size, as a full disk would stop them: a write
// past it fails with EFBIG instead of raising a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // SIGXFSZ is ignored so that crossing the limit makes writes fail with EFBIG. Only the soft
    // limit is lowered.
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    // Puts back both the limit and the old handler.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  void (*old_signal_)(int) = nullptr;
};

TEST_F(WavCaptureTest, UnwritableTargetsAreReported) {
  // A path that cannot be created.
  FileWriteError error;
  // The missing directories make creation fail with ENOENT, which comes back in error, and no
  // capture starts.
  EXPECT_EQ(audio_wav_start(dir_.file("missing/dir/x.wav").c_str(), &error), -1);
  EXPECT_EQ(error.code, ENOENT);
  EXPECT_EQ(audio_wav_active(), 0);

  // A failed frame write, or a failed final flush, is reported and the
  // capture is not announced as complete, but what reached the file before
  // it is kept as a capture of its own.
  for (int samples : {3732, 300}) {
    const std::string path = dir_.file("limited.wav");
    testing::internal::CaptureStderr();
    ASSERT_EQ(audio_wav_start(path.c_str()), 0);
    {
      // Scoped so the limit is lifted before the file is read back.
      FileSizeLimit limit(1024);
      const std::vector<int16_t> psg(size_t(samples), 1);
      audio_deliver_frame(0, 0, nullptr, 0, psg.data(), psg.size());
      EXPECT_EQ(audio_wav_stop(), -1) << samples;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string("[audio] WAV capture failed: ") + strerror(EFBIG)), std::string::npos) << log;
    EXPECT_EQ(log.find("WAV capture stopped"), std::string::npos) << log;
    EXPECT_EQ(audio_wav_active(), 0);
    // What fitted stays a whole WAV, named in the line with its size.
    const std::vector<uint8_t> b = read_file(path);
    ASSERT_GE(b.size(), 44u);
    EXPECT_LE(b.size(), 1024u);
    // The header is rewritten to the size that fit, so the file stays a valid WAV.
    expect_header(b, uint32_t(b.size() - 44));
    EXPECT_NE(log.find(": " + path + "; it holds the " + std::to_string(b.size() - 44) + " bytes"), std::string::npos)
        << log;
  }
}

// What is not a regular file is never captured into, and stays as it was.
TEST_F(WavCaptureTest, TargetsThatAreNotRegularFilesAreRefused) {
  ASSERT_EQ(mkfifo(dir_.file("f.fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_.file("folder"));
  // Relative link to the FIFO. The expected type is S_IFIFO, so the check sees the link's target,
  // not the link itself.
  std::filesystem::create_symlink("f.fifo", dir_.file("link"));
  struct Case {
    std::string path;
    mode_t type;
  } const cases[] = {
      {dir_.file("f.fifo"), S_IFIFO},
      {dir_.file("folder"), S_IFDIR},
      {dir_.file("link"), S_IFIFO},
      {"/dev/full", S_IFCHR},  // only looked at: refused before it is opened
  };
  for (const Case& c : cases) {
    FileWriteError error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio_wav_start(c.path.c_str(), &error), -1) << c.path;
    // Refusals print nothing and report the file type through error.refused_type.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(error.refused_type, c.type) << c.path;
    EXPECT_EQ(audio_wav_active(), 0);
  }
  struct stat st;
  // lstat looks at the FIFO itself, which must still be a FIFO after the refused starts.
  ASSERT_EQ(lstat(dir_.file("f.fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("folder")));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.file("folder")));
}

TEST(WavCaptureNoDevice, WarnsThatNothingWillBeCaptured) {
  // No audio_open here: the start succeeds, a warning says nothing will be captured, and the
  // delivered frame adds no data.
  audio_test_reset_run_state();
  TempDir dir;
  const std::string path = dir.file("nodev.wav");
  testing::internal::CaptureStderr();
  ASSERT_EQ(audio_wav_start(path.c_str()), 0);
  const std::vector<int16_t> psg(3732, 5);
  audio_deliver_frame(0, 1, nullptr, 0, psg.data(), psg.size());
  EXPECT_EQ(audio_wav_stop(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no audio device is open"), std::string::npos) << log;
  expect_header(read_file(path), 0);
}

TEST(PreMixDump, WritesBothStreamsAndClosesThem) {
  audio_test_reset_run_state();
  TempDir dir;
  const std::string base = dir.file("x");
  // The variable gives the base path. The hook writes <base>.fm.s16 and <base>.psg.s16.
  ScopedEnv env("GENESIS_AUDIO_PREDRC", base.c_str());
  std::vector<StereoFrame16> fm(4096, StereoFrame16{1, -1});
  std::vector<int16_t> psg(16384, 3);
  uint64_t fm_n = 888, psg_n = 3732;
  // The hook reads samples and counts through these pointers, so changing fm_n between calls
  // changes what the second frame writes.
  audio_set_frame_buffers(fm.data(), &fm_n, psg.data(), &psg_n);
  testing::internal::CaptureStderr();
  EXPECT_EQ(audio_post_frame_hook(nullptr), 1);
  fm_n = 889;
  EXPECT_EQ(audio_post_frame_hook(nullptr), 1);
  // The announcement appears once across both frames.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[PREDRC] dumping pre-resample mixer output to " + base + ".{fm,psg}.s16\n");
  // Closed before reading so that both files are complete.
  audio_predrc_close();
  const std::vector<uint8_t> f = read_file(base + ".fm.s16");
  const std::vector<uint8_t> p = read_file(base + ".psg.s16");
  EXPECT_EQ(f.size(), (888u + 889u) * 4);
  EXPECT_EQ(p.size(), 2u * 3732 * 2);
  // Bytes 2 and 3 are the right channel of the first FM frame.
  EXPECT_EQ(int16_t(u16_at(f, 2)), -1);
  EXPECT_EQ(int16_t(u16_at(p, 0)), 3);
  // Clears the pointers so nothing later reads these local vectors.
  audio_set_frame_buffers(nullptr, nullptr, nullptr, nullptr);
  audio_test_reset_run_state();
}

}  // namespace VXM_TEST_FILE
}  // namespace
