// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the photo preview of one file the way the sheet form does (decode at
// the smallest scale that covers 315 x 290, then squeeze to exactly that) and
// reports what it cost, so that a parent can judge it from outside:
//
//   preview_probe FILE  ->  "<ok|refused> vm_kb=<n> rss_kb=<n> cpu_ms=<n> ms=<n> size=<w>x<h> why=<reason>"
//
// vm_kb is the growth of the address space's peak (VmPeak) over its size just
// before decoding, so memory that is asked for but never touched counts too;
// rss_kb the growth of the resident peak (VmHWM, reset first); cpu_ms the
// processor time spent (user and system), which unlike ms does not depend on
// what else the machine is doing. The file is read before the measurement starts. Exit status 0 whatever the outcome; 2 on usage.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/decode.h"
#include "toolkit/images.h"

namespace {

constexpr int kPreviewW = 315, kPreviewH = 290;

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

long CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

void ResetResidentPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  // Sized once, so that no growth of this buffer raises the peak measured below.
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  std::vector<char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
  if (!in || !in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }

  ResetResidentPeak();
  const long vmBefore = StatusKb("VmSize");
  const long rssBefore = StatusKb("VmRSS");
  const long cpuBefore = CpuMs();
  const auto start = std::chrono::steady_clock::now();
  tk::Image image = tk::CatchImage(tk::kFresh, bytes.data(), bytes.size(), kPreviewW, kPreviewH);
  if (image && !tk::ResizeImage(image, kPreviewW, kPreviewH, true)) {
    tk::FreeImage(image);
    image = tk::Image{};
  }
  const auto end = std::chrono::steady_clock::now();
  const long cpu = CpuMs() - cpuBefore;
  const long vm = StatusKb("VmPeak") - vmBefore;
  const long rss = StatusKb("VmHWM") - rssBefore;
  const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
  const int width = image ? tk::ImageWidth(image) : 0;
  const int height = image ? tk::ImageHeight(image) : 0;
  // The reason comes from the decoder alone (the toolkit only says yes or no),
  // asked for once the measurement is over.
  std::string why;
  if (!image) {
    pictures::Pixels unused;
    why = pictures::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), unused, kPreviewW,
                           kPreviewH).error;
  }
  std::printf("%s vm_kb=%ld rss_kb=%ld cpu_ms=%ld ms=%ld size=%dx%d why=%s\n", image ? "ok" : "refused", vm,
              rss, cpu, ms, width, height, why.c_str());
  return 0;
}
