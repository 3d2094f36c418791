// SPDX-License-Identifier: GPL-3.0-or-later
// Small files that claim huge pictures, each once found to take hundreds of
// megabytes or seconds for a photo preview. Each is previewed in a child
// process (preview_probe), which measures its own peak memory; the child is
// killed if it runs far too long. Budget: at most 64 MB above the file's own
// size and 1 s of processor time for a file under 64 KB (more under the
// sanitizers). Processor time rather than wall time: the tests share the
// machine with other work, which must not make a good preview fail.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <string>

#include "tests/pictures/fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr long kBudgetKb = 64 * 1024;
#ifdef ORVENNE_SANITIZED
constexpr long kTimeBudgetMs = 3000;  // ASan and UBSan make decoding several times slower
#else
constexpr long kTimeBudgetMs = 1000;
#endif
constexpr int kKillAfterMs = 20000;

// What each file must come to: a preview, or a refusal whose reason holds the text.
struct Expected {
  bool previews;
  const char* reason;
};

const std::map<std::string, Expected>& Cases() {
  static const std::map<std::string, Expected> cases = {
      // One resolution level only: nothing smaller than 12247 x 12247 to decode.
      {"j2k_157b_rgb_12247sq_1res.j2k", {false, "too big to preview"}},
      // Code-blocks are set up for the whole picture, whatever the reduction.
      {"j2k_132b_16383760x9.j2k", {false, "too many code-blocks"}},
      {"j2k_184b_9109545x13_slow.j2k", {false, "too many code-blocks"}},
      // A 64 x 64 codestream with six resolutions, its size marker saying 24000 x
      // 24000 (64 x 64 code-blocks: 170 MB of them) or 8000 x 8000 (4 x 4: 4.7 GB).
      {"j2k_6res_24000sq.j2k", {false, "too many code-blocks"}},
      {"j2k_6res_cblk4_8000sq.j2k", {false, "too many code-blocks"}},
      // Ancillary chunks declaring 1.8 and 1.7 GB.
      {"png_42b_chunk_1p8GB.png", {false, "file ends before the picture does"}},
      {"png_203b_text_1p7GB.png", {false, "file ends before the picture does"}},
      // 12247 x 12247 declared, 222 bytes of data.
      {"png_222b_12247sq_600MB.png", {false, "too many pixels for so small a file"}},
      // Valid 1-bit pictures of 144 megapixels in 17 KB.
      {"png_gray1_12000sq.png", {false, "too many pixels for so small a file"}},
      {"png_gray1_12000sq_interlaced.png", {false, "too many pixels for so small a file"}},
      {"png_gray1_4000sq_interlaced.png", {false, "too many pixels for so small a file"}},
      // 7.8 megapixels in 1 KB: about the most a small file may ask, averaged while read.
      {"png_gray1_2800sq_interlaced_allowed.png", {true, ""}},
      // A 64 x 48 JPEG whose header says 65000 x 65000, baseline and progressive.
      {"jpeg_3k_65000sq_baseline.jpg", {false, "Corrupt JPEG data"}},
      // Read from its DC scans into a 2-byte-a-block store (19 MB), whose data
      // ends long before the picture does.
      {"jpeg_3k_18000sq_progressive.jpg", {false, "premature end of data segment"}},
      // Arithmetic coding: a block of zeros costs next to nothing, so these do
      // walk the picture they claim, within the bound on DC work.
      {"jpeg_2k_16000sq_progressive_arith_allowed.jpg", {true, ""}},
      {"jpeg_3k_16000sq_arith_32_dc_scans.jpg", {false, "too big to preview"}},
      {"jpeg_20k_2560x2400_progressive_arith_allowed.jpg", {true, ""}},
      {"jpeg_120_scans.jpg", {false, "too many scans"}},
  };
  return cases;
}

struct ProbeRun {
  std::string output;
  bool killed = false;
  int status = -1;
};

// Runs the probe on one file, killing it after kKillAfterMs. With oneArena,
// glibc keeps a single malloc arena: the toolkit's smooth scaling runs on a
// few threads, and each thread's arena reserves 64 MB of address space it
// never touches, which would hide what decoding itself asks for.
ProbeRun Probe(const fs::path& file, bool oneArena = false) {
  ProbeRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (oneArena) setenv("MALLOC_ARENA_MAX", "1", 1);
    execl(ORVENNE_PREVIEW_PROBE, ORVENNE_PREVIEW_PROBE, file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKillAfterMs);
  char buffer[512];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{pipeFds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
      kill(pid, SIGKILL);
      run.killed = true;
      break;
    }
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

long Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + name.size() + 2));
}

// Fatal checks end the file's checks only, not the whole run.
void CheckPreview(const fs::path& file, const Expected& expected) {
  const std::uintmax_t bytes = fs::file_size(file);
  ASSERT_LT(bytes, 64u * 1024) << "the time budget is for files under 64 KB";
  const ProbeRun run = Probe(file);
  ASSERT_FALSE(run.killed) << "still running after " << kKillAfterMs << " ms";
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
      << "probe ended with status " << run.status << ", output: " << run.output;
  const long vm = Field(run.output, "vm_kb"), rss = Field(run.output, "rss_kb"), cpu = Field(run.output, "cpu_ms");
  ASSERT_GE(vm, 0) << run.output;
  const long allowed = kBudgetKb + static_cast<long>(bytes / 1024);
  EXPECT_LE(vm, allowed) << "address space grew by " << vm << " KB, allowed " << allowed << " KB";
  EXPECT_LE(rss, allowed) << "resident memory grew by " << rss << " KB, allowed " << allowed << " KB";
  EXPECT_LE(cpu, kTimeBudgetMs) << "the preview took " << cpu << " ms of processor time: " << run.output;
  const bool previews = run.output.rfind("ok ", 0) == 0;
  EXPECT_EQ(previews, expected.previews) << run.output;
  if (!previews) {
    EXPECT_NE(run.output.find(expected.reason), std::string::npos)
        << "want the reason \"" << expected.reason << "\", saw: " << run.output;
  } else {
    EXPECT_NE(run.output.find("size=315x290"), std::string::npos) << run.output;
  }
}

TEST(PreviewOfHostileFiles, StaysWithinMemoryAndTime) {
  const fs::path folder = ORVENNE_REGRESSIONS_DIR;
  std::set<std::string> seen;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "README.md") continue;
    seen.insert(name);
    SCOPED_TRACE(name);
    const auto expected = Cases().find(name);
    if (expected == Cases().end()) {
      ADD_FAILURE() << "file without an expected outcome in this test";
      continue;
    }
    CheckPreview(entry.path(), expected->second);
  }
  for (const auto& [name, expected] : Cases()) EXPECT_TRUE(seen.count(name)) << name << " is missing from " << folder;
}

// A file whose data ends early is refused for it, and costs the memory of what
// it holds, not of the picture its header claims: the progressive one's DC
// terms of 18000 x 18000 pixels would take 15 MB, most hostile inputs a fuzzer
// makes are of that kind, and under a sanitizer every such megabyte is paid
// for again at each input.
TEST(PreviewOfHostileFiles, AFileCutShortTakesTheMemoryOfWhatItHolds) {
  constexpr long kCutShortKb = 4 * 1024;
  for (const char* name : {"jpeg_3k_18000sq_progressive.jpg", "jpeg_3k_65000sq_baseline.jpg"}) {
    SCOPED_TRACE(name);
    const ProbeRun run = Probe(fs::path(ORVENNE_REGRESSIONS_DIR) / name);
    ASSERT_FALSE(run.killed) << "still running after " << kKillAfterMs << " ms";
    EXPECT_NE(run.output.find("premature end of data segment"), std::string::npos) << run.output;
    const long vm = Field(run.output, "vm_kb");
    ASSERT_GE(vm, 0) << run.output;
    EXPECT_LE(vm, kCutShortKb) << "address space grew by " << vm << " KB for a file cut short: " << run.output;
  }
}

// A 24 megapixel photo, as a camera writes it (baseline) and as an editor may
// save it (progressive, whose whole-picture coefficients alone would take
// 72 MB), previews within the same budget above its own size. The picture is
// made here, a sky-like gradient with grain, so that the file has a photo's
// weight (about 9 MB at quality 90).
TEST(PreviewOfAPhoto, TwentyFourMegapixelsStayWithinTheBudget) {
  const decode_fixtures::PixelFn sky = [](int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    const int grain = static_cast<int>(h % 24);
    return decode_fixtures::Rgba{static_cast<std::uint8_t>(x * 200 / 6000 + grain),
                                 static_cast<std::uint8_t>(y * 200 / 4000 + grain),
                                 static_cast<std::uint8_t>(((x ^ y) & 255) / 2 + grain), 255};
  };
  for (const bool progressive : {false, true}) {
    const char* name = progressive ? "progressive" : "baseline";
    SCOPED_TRACE(name);
    const decode_fixtures::Bytes bytes =
        decode_fixtures::EncodeJpeg(6000, 4000, sky, {decode_fixtures::JpegKind::YCbCr, 90, progressive});
    const fs::path file = fs::temp_directory_path() /
                          ("orvenne_photo_24mp_" + std::string(name) + "_" + std::to_string(getpid()) + ".jpg");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const ProbeRun run = Probe(file, true);
    fs::remove(file);
    ASSERT_FALSE(run.killed) << "still running after " << kKillAfterMs << " ms";
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    std::printf("24 MP %s, %zu bytes: %s", name, bytes.size(), run.output.c_str());
    EXPECT_EQ(run.output.rfind("ok ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("size=315x290"), std::string::npos) << run.output;
    const long vm = Field(run.output, "vm_kb"), rss = Field(run.output, "rss_kb"), cpu = Field(run.output, "cpu_ms");
    const long allowed = kBudgetKb + static_cast<long>(bytes.size() / 1024);
    EXPECT_LE(vm, allowed) << "address space grew by " << vm << " KB, allowed " << allowed << " KB";
    EXPECT_LE(rss, allowed) << "resident memory grew by " << rss << " KB, allowed " << allowed << " KB";
    EXPECT_LE(cpu, kTimeBudgetMs) << "the preview took " << cpu << " ms of processor time";
  }
}

}  // namespace
