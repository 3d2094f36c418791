// SPDX-License-Identifier: GPL-3.0-or-later
// How long making a photo preview takes, and how much memory, compared with
// the reference decoders run as programs on the same files: djpeg with DCT
// scaling and opj_decompress with resolution reduction.
//
// Once per run, a 6000x4000 JPEG (quality 90) and a 4000x3000 lossy JP2
// (6 resolutions) are made from a synthetic photo (gradients, texture, noise)
// with cjpeg and opj_compress in a temporary folder, removed at the end.
// Peak memory is the ru_maxrss of a child process: our decode runs in a
// forked child; "floor" is the same for a child that does nothing, i.e. what
// a child inherits from this process before it starts working.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pictures/decode.h"

namespace {

constexpr int kPreviewW = 315, kPreviewH = 290;

struct Mapped {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

struct Row {
  std::string name;
  double ms = 0;
  double cpuMs = 0;
  long iterations = 0;
  double peakMiB = 0, floorMiB = 0;
  std::string output;
};

std::string gDir;
Mapped gJpeg, gJp2;
std::vector<Row> gRows;

struct ChildResult {
  double seconds = 0;
  double cpuSeconds = 0;  // user + system of the child
  long maxRssKb = 0;
  int exitCode = -1;
};

// Runs work in a forked child and reports its wall time and peak RSS.
ChildResult InChild(const std::function<int()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) _exit(work());
  ChildResult r;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.maxRssKb = usage.ru_maxrss;
  r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

ChildResult Spawn(const std::vector<std::string>& args) {
  return InChild([&] {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    return 127;
  });
}

// Mapped rather than read, so that forked children do not inherit the bytes
// as resident memory of their own.
Mapped MapFile(const std::string& path) {
  Mapped m;
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st{};
  if (fd < 0 || fstat(fd, &st) != 0) return m;
  void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (p == MAP_FAILED) return m;
  m.data = static_cast<const std::uint8_t*>(p);
  m.size = static_cast<std::size_t>(st.st_size);
  return m;
}

// Smooth sky-like gradients, a fine texture and per-pixel noise, so that the
// encoders have as much to do as with a real photo.
bool WritePhotoPpm(const std::string& path, int w, int h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  std::vector<float> gx(w), tx(w);
  for (int x = 0; x < w; ++x) gx[x] = 60 * std::sin(x / 700.0f), tx[x] = std::sin(x * 0.09f);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    const float gy = 50 * std::cos(y / 900.0f), ty = 18 * std::sin(y * 0.07f);
    for (int x = 0; x < w; ++x) {
      seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
      const float noise = static_cast<float>(seed & 31) - 15.5f;
      const float base = 110 + gx[x] + gy + tx[x] * ty + noise;
      const float v[3] = {base + 30, base + 10 - gy * 0.5f, base - 20 + gx[x] * 0.7f};
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<std::uint8_t>(std::fmin(255.f, std::fmax(0.f, v[c])));
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

bool MakeFiles() {
  char tmpl[] = "/tmp/orvenne-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return false;
  gDir = tmpl;
  const std::string big = gDir + "/photo6000.ppm", mid = gDir + "/photo4000.ppm";
  std::puts("Making the test files (6000x4000 JPEG q90, 4000x3000 JP2 lossy 6 resolutions)...");
  if (!WritePhotoPpm(big, 6000, 4000) || !WritePhotoPpm(mid, 4000, 3000)) return false;
  if (Spawn({"cjpeg", "-quality", "90", "-outfile", gDir + "/photo.jpg", big}).exitCode != 0) return false;
  if (Spawn({"opj_compress", "-i", mid, "-o", gDir + "/photo.jp2", "-I", "-r", "20", "-n", "6"}).exitCode != 0) {
    return false;
  }
  std::filesystem::remove(big);
  std::filesystem::remove(mid);
  gJpeg = MapFile(gDir + "/photo.jpg");
  gJp2 = MapFile(gDir + "/photo.jp2");
  std::printf("JPEG %zu bytes, JP2 %zu bytes in %s\n\n", gJpeg.size, gJp2.size, gDir.c_str());
  return gJpeg.size > 0 && gJp2.size > 0;
}

double Mean(long iterations, std::chrono::steady_clock::duration total) {
  return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(iterations);
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Benchmark runs each case more than once while it settles the iteration
// count; the table keeps the last run.
void Record(Row row) {
  for (Row& r : gRows) {
    if (r.name == row.name) {
      r = std::move(row);
      return;
    }
  }
  gRows.push_back(std::move(row));
}

// Measured from children forked when this process holds as little as it can.
ChildResult Floor() {
  malloc_trim(0);
  return InChild([] { return 0; });
}

void OurDecode(benchmark::State& state, const Mapped* file, int minW, int minH, const char* label) {
  std::string size;
  const double cpuStart = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    pictures::Pixels out;
    if (!pictures::Decode(file->data, file->size, out, minW, minH)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.rgba.data());
    size = std::to_string(out.width) + "x" + std::to_string(out.height);
  }
  const auto total = std::chrono::steady_clock::now() - start;
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const ChildResult floor = Floor();
  const ChildResult peak = InChild([&] {
    pictures::Pixels p;
    return pictures::Decode(file->data, file->size, p, minW, minH) ? 0 : 1;
  });
  state.counters["peak_MiB"] = peak.maxRssKb / 1024.0;
  state.counters["floor_MiB"] = floor.maxRssKb / 1024.0;
  const auto n = static_cast<long>(state.iterations());
  Record({label, Mean(n, total), cpu * 1000 / static_cast<double>(n), n, peak.maxRssKb / 1024.0,
          floor.maxRssKb / 1024.0, size});
}

void Tool(benchmark::State& state, std::vector<std::string> args, const char* label, const char* output) {
  long maxRss = 0;
  double cpu = 0;
  malloc_trim(0);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const ChildResult r = Spawn(args);
    if (r.exitCode != 0) state.SkipWithError("the tool failed");
    maxRss = std::max(maxRss, r.maxRssKb);
    cpu += r.cpuSeconds;
  }
  const auto total = std::chrono::steady_clock::now() - start;
  const ChildResult floor = Floor();
  state.counters["peak_MiB"] = maxRss / 1024.0;
  state.counters["floor_MiB"] = floor.maxRssKb / 1024.0;
  const auto n = static_cast<long>(state.iterations());
  Record({label, Mean(n, total), cpu * 1000 / static_cast<double>(n), n, maxRss / 1024.0, floor.maxRssKb / 1024.0,
          output});
}

void PrintTable() {
  std::printf("\n%-38s %9s %9s %6s %9s %9s  %s\n", "case", "wall ms", "cpu ms", "iters", "peak MiB", "floor MiB",
              "output");
  for (const Row& r : gRows) {
    std::printf("%-38s %9.1f %9.1f %6ld %9.1f %9.1f  %s\n", r.name.c_str(), r.ms, r.cpuMs, r.iterations, r.peakMiB,
                r.floorMiB, r.output.c_str());
  }
  std::puts("\npeak: ru_maxrss of the child doing the work (our decode holds the compressed file mapped);");
  std::puts("floor: ru_maxrss of an idle child forked at the same point. Means per iteration; cpu is user+system");
  std::puts("of this process (our decode) or of the child (the tools).");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!MakeFiles()) {
    std::fprintf(stderr, "could not make the test files (are cjpeg and opj_compress installed?)\n");
    return 1;
  }
  const std::string jpeg = gDir + "/photo.jpg", jp2 = gDir + "/photo.jp2", ppm = gDir + "/x.ppm";
  auto add = [](const char* name, auto fn, auto... args) {
    benchmark::RegisterBenchmark(name, fn, args...)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
  };
  add("preview/jpeg_6000x4000", OurDecode, &gJpeg, kPreviewW, kPreviewH, "Decode JPEG 6000x4000, min 315x290");
  add("preview/djpeg_scale_1_8", Tool, std::vector<std::string>{"djpeg", "-scale", "1/8", "-outfile", "/dev/null", jpeg},
      "djpeg -scale 1/8", "750x500 (PPM to /dev/null)");
  add("preview/jp2_4000x3000", OurDecode, &gJp2, kPreviewW, kPreviewH, "Decode JP2 4000x3000, min 315x290");
  add("preview/opj_decompress_r3", Tool, std::vector<std::string>{"opj_decompress", "-i", jp2, "-o", ppm, "-r", "3"},
      "opj_decompress -r 3", "500x375 (PPM file)");
  add("full/jpeg_6000x4000", OurDecode, &gJpeg, 0, 0, "Decode JPEG 6000x4000, full");
  add("full/jp2_4000x3000", OurDecode, &gJp2, 0, 0, "Decode JP2 4000x3000, full");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  std::filesystem::remove_all(gDir);
  return 0;
}
