// SPDX-License-Identifier: GPL-3.0-or-later
#include "xramps.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

// Starts a throwaway X server and reads, writes or resets the gamma ramps of a display given by
// name. The PrivateXvfb constructor comes back only once the server has reported its display
// number or start-up has failed, so name() can be passed on straight away when running() is true.
// The ramp functions each open a connection of their own and close it before returning. What they
// share is the process-wide Xlib error handler, which they replace and leave in place.
extern char** environ;

namespace carmelle_test {
namespace {

// Xlib's default handler ends the process on a protocol error. Returning instead lets a refused
// request pass, so the test goes on; Xlib ignores the value returned.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

PrivateXvfb::PrivateXvfb(std::vector<std::string> extraArgs) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    failure_ = "pipe failed";
    return;
  }
  // With -displayfd the server picks a free number itself and writes it, with a newline, to the
  // given descriptor. Without -noreset it would reset when its last client leaves, and the ramp
  // functions disconnect after each call.
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"};
  if (std::none_of(extraArgs.begin(), extraArgs.end(), [](const std::string& a) { return a == "-screen"; })) {
    args.insert(args.end(), {"-screen", "0", "320x200x24"});
  }
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // These pointers lead into the strings of args, so args must not change from here on. Building
  // the array before the fork keeps allocation out of the child.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // Only the write end may survive the exec; its descriptor number is the one already written
    // into the arguments.
    fcntl(fds[1], F_SETFD, 0);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp("Xvfb", argv.data());
    // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // While the parent held a write end, a server that died early would give no end of file, and the
  // loop would wait its full 20 seconds.
  close(fds[1]);
  std::string number;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The number may come in pieces, such as "9" and then "9\n", so only the newline marks it
  // complete. Timeout, poll error and end of file all break out and are recognised below by the
  // missing newline.
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[16];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    failure_ = "Xvfb did not report a display number (is it installed?)";
    Kill();
    return;
  }
  number.pop_back();
  name_ = ":" + number;
}

PrivateXvfb::~PrivateXvfb() { Kill(); }

// Waiting reaps the child, and setting pid_ to -1 makes a second call, such as the destructor's,
// do nothing.
void PrivateXvfb::Kill() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

std::optional<std::vector<carmelle::CrtcRamp>> ReadRamps(const std::string& displayName) {
  XSetErrorHandler(IgnoreError);
  Display* d = XOpenDisplay(displayName.c_str());
  if (d == nullptr) return std::nullopt;
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase)) {
    XCloseDisplay(d);
    return std::nullopt;
  }
  std::vector<carmelle::CrtcRamp> out;
  for (int screen = 0; screen < ScreenCount(d); ++screen) {
    XRRScreenResources* res = XRRGetScreenResources(d, RootWindow(d, screen));
    for (int i = 0; res && i < res->ncrtc; ++i) {
      const int size = XRRGetCrtcGammaSize(d, res->crtcs[i]);
      XRRCrtcGamma* g = size > 0 ? XRRGetCrtcGamma(d, res->crtcs[i]) : nullptr;
      if (g == nullptr) continue;
      carmelle::CrtcRamp c;
      // The screen index is kept for the caller; WriteRamps addresses the CRTC by its id alone,
      // which is unique across the server.
      c.id = {screen, static_cast<unsigned long>(res->crtcs[i])};
      c.ramp.red.assign(g->red, g->red + g->size);
      c.ramp.green.assign(g->green, g->green + g->size);
      c.ramp.blue.assign(g->blue, g->blue + g->size);
      out.push_back(std::move(c));
      XRRFreeGamma(g);
    }
    if (res) XRRFreeScreenResources(res);
  }
  XCloseDisplay(d);
  return out;
}

bool WriteRamps(const std::string& displayName, const std::vector<carmelle::CrtcRamp>& ramps) {
  XSetErrorHandler(IgnoreError);
  Display* d = XOpenDisplay(displayName.c_str());
  if (d == nullptr) return false;
  for (const auto& c : ramps) {
    XRRCrtcGamma* g = XRRAllocGamma(static_cast<int>(c.ramp.size()));
    for (std::size_t i = 0; i < c.ramp.size(); ++i) {
      g->red[i] = c.ramp.red[i];
      g->green[i] = c.ramp.green[i];
      g->blue[i] = c.ramp.blue[i];
    }
    XRRSetCrtcGamma(d, static_cast<RRCrtc>(c.id.crtc), g);
    XRRFreeGamma(g);
  }
  // Setting a gamma ramp has no reply, so this round trip makes sure the server has handled the
  // requests before the connection closes. Their errors go to IgnoreError: true means only that
  // the display opened.
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

bool ResetByModeChange(const std::string& displayName) {
  XSetErrorHandler(IgnoreError);
  Display* d = XOpenDisplay(displayName.c_str());
  if (d == nullptr) return false;
  bool ok = true;
  XRRScreenResources* res = XRRGetScreenResources(d, RootWindow(d, 0));
  for (int i = 0; res && i < res->ncrtc; ++i) {
    const RRCrtc crtc = res->crtcs[i];
    const int size = XRRGetCrtcGammaSize(d, crtc);
    if (size > 0) {
      const auto identity = carmelle::IdentityChannel(static_cast<std::size_t>(size));
      XRRCrtcGamma* g = XRRAllocGamma(size);
      for (int k = 0; k < size; ++k) g->red[k] = g->green[k] = g->blue[k] = identity[static_cast<std::size_t>(k)];
      XRRSetCrtcGamma(d, crtc, g);
      XRRFreeGamma(g);
    }
    XRRCrtcInfo* info = XRRGetCrtcInfo(d, res, crtc);
    if (info == nullptr) continue;
    // The saved configuration is put back only if switching off succeeded. Having ok last means an
    // earlier failure is remembered without short-circuiting the calls for the CRTCs that follow.
    ok = XRRSetCrtcConfig(d, res, crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0) == RRSetConfigSuccess &&
         XRRSetCrtcConfig(d, res, crtc, CurrentTime, info->x, info->y, info->mode, info->rotation, info->outputs,
                          info->noutput) == RRSetConfigSuccess &&
         ok;
    XRRFreeCrtcInfo(info);
  }
  if (res) XRRFreeScreenResources(res);
  XSync(d, False);
  XCloseDisplay(d);
  return ok;
}

// Shows the first, middle and last entry of each channel: 0, 32768, 65535 gives "R[0 32768
// 65535]", the middle being index 3 / 2 = 1. An empty channel gives "R[]".
std::string Sketch(const carmelle::Ramp& ramp) {
  auto channel = [&](const char* name, const carmelle::Channel& c) {
    std::string s = std::string(name) + "[";
    if (!c.empty()) {
      s += std::to_string(c.front()) + " " + std::to_string(c[c.size() / 2]) + " " + std::to_string(c.back());
    }
    return s + "]";
  };
  return "size " + std::to_string(ramp.size()) + " " + channel("R", ramp.red) + " " + channel("G", ramp.green) +
         " " + channel("B", ramp.blue);
}

}  // namespace carmelle_test
