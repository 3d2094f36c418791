#include "companions/carmelle/ramp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace carmelle {
namespace {

constexpr const char* kHeader = "carmelle-rampes 1";
constexpr std::size_t kMaxRampSize = 65536;
constexpr std::size_t kMaxCrtcs = 256;
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

void AppendChannel(std::string& out, const Channel& channel) {
  for (std::size_t i = 0; i < channel.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(channel[i]);
  }
  out += '\n';
}

// Reads whitespace-separated unsigned numbers, one line at a time.
class Reader {
 public:
  explicit Reader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool AtEnd() const { return p_ == end_; }

  std::string_view Line() {
    const char* start = p_;
    while (p_ != end_ && *p_ != '\n') ++p_;
    std::string_view line(start, static_cast<std::size_t>(p_ - start));
    if (p_ != end_) ++p_;
    return line;
  }

  static bool Numbers(std::string_view line, std::vector<unsigned long long>& out, std::size_t expected,
                      unsigned long long max) {
    out.clear();
    const char* p = line.data();
    const char* end = line.data() + line.size();
    while (p != end) {
      if (*p == ' ') {
        ++p;
        continue;
      }
      unsigned long long v = 0;
      auto [next, ec] = std::from_chars(p, end, v);
      if (ec != std::errc() || v > max || out.size() == expected) return false;
      if (next != end && *next != ' ') return false;
      out.push_back(v);
      p = next;
    }
    return out.size() == expected;
  }

 private:
  const char* p_;
  const char* end_;
};

bool ReadChannel(Reader& reader, std::size_t size, Channel& channel) {
  if (reader.AtEnd()) return false;
  std::vector<unsigned long long> values;
  if (!Reader::Numbers(reader.Line(), values, size, 65535)) return false;
  channel.assign(values.begin(), values.end());
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FormatRamps(const std::vector<CrtcRamp>& crtcs) {
  std::string out = std::string(kHeader) + '\n';
  for (const CrtcRamp& c : crtcs) {
    out += "crtc " + std::to_string(c.id.screen) + ' ' + std::to_string(c.id.crtc) + ' ' +
           std::to_string(c.ramp.size()) + '\n';
    AppendChannel(out, c.ramp.red);
    AppendChannel(out, c.ramp.green);
    AppendChannel(out, c.ramp.blue);
  }
  return out;
}

std::optional<std::vector<CrtcRamp>> ParseRamps(const std::string& text) {
  Reader reader(text);
  if (reader.AtEnd() || reader.Line() != kHeader) return std::nullopt;
  std::vector<CrtcRamp> crtcs;
  std::vector<unsigned long long> head;
  while (!reader.AtEnd()) {
    std::string_view line = reader.Line();
    if (line.substr(0, 5) != "crtc ") return std::nullopt;
    if (!Reader::Numbers(line.substr(5), head, 3, 0xFFFFFFFFull)) return std::nullopt;
    if (head[0] > 1024 || head[2] == 0 || head[2] > kMaxRampSize || crtcs.size() == kMaxCrtcs) {
      return std::nullopt;
    }
    CrtcRamp c;
    c.id = CrtcId{static_cast<int>(head[0]), static_cast<unsigned long>(head[1])};
    const auto size = static_cast<std::size_t>(head[2]);
    if (!ReadChannel(reader, size, c.ramp.red) || !ReadChannel(reader, size, c.ramp.green) ||
        !ReadChannel(reader, size, c.ramp.blue)) {
      return std::nullopt;
    }
    for (const CrtcRamp& other : crtcs) {
      if (other.id == c.id) return std::nullopt;
    }
    crtcs.push_back(std::move(c));
  }
  return crtcs;
}

ReadResult ReadRampFile(const std::string& path, std::vector<CrtcRamp>& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  struct stat info {};
  std::string text;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileBytes;
  if (ok) {
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (ok && done < text.size()) {
      const ssize_t n = read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
  }
  close(fd);
  if (!ok) return ReadResult::Unreadable;
  auto parsed = ParseRamps(text);
  if (!parsed) return ReadResult::Unreadable;
  out = std::move(*parsed);
  return ReadResult::Found;
}

bool WriteRampFile(const std::string& path, const std::vector<CrtcRamp>& crtcs) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, FormatRamps(crtcs)) && fsync(fd) == 0;
  const int savedErrno = errno;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path.c_str()) == 0) {
    // Make the rename itself durable, so a crash just after cannot lose it.
    const int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return true;
  }
  const int failure = ok ? errno : savedErrno;
  unlink(temp.c_str());
  errno = failure;
  return false;
}

bool RemoveRampFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace carmelle
