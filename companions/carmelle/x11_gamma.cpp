// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/x11_gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace carmelle {
namespace {

// Xlib reports protocol errors through one process-wide handler; the default
// one ends the program, which must never happen with the screen red.
int g_errors = 0;

// Callers compare g_errors before and after their requests to learn whether one failed.
int CountError(Display*, XErrorEvent*) {
  ++g_errors;
  return 0;
}

// The same words as when the wait for a stop sees the server go: which of
// the two notices first is a matter of timing.
int ConnectionLost(Display*) {
  std::fputs("Carmelle : l'affichage X a disparu.\n", stderr);
  // Xlib does not expect this handler to return. std::exit runs no destructors of local objects,
  // so XCloseDisplay is not called on the dead connection by an X11Gamma held in one.
  std::exit(1);
}

}  // namespace

struct X11Gamma::Impl {
  Display* display = nullptr;
  int eventBase = 0;
};

X11Gamma::X11Gamma(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Gamma::~X11Gamma() {
  if (impl_ && impl_->display) XCloseDisplay(impl_->display);
}

std::unique_ptr<X11Gamma> X11Gamma::Open(const char* displayName, std::string& whyNot) {
  const char* name = displayName ? displayName : std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') {
    whyNot = "aucun affichage X (la variable DISPLAY est vide)";
    return nullptr;
  }
  // Both handlers are in place before the connection exists, so they cover its first requests too.
  XSetErrorHandler(CountError);
  XSetIOErrorHandler(ConnectionLost);
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    whyNot = std::string("impossible d'ouvrir l'affichage X « ") + name + " »";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->display = display;
  // Owning the display from here on lets the refusal below close it simply by returning.
  std::unique_ptr<X11Gamma> gamma(new X11Gamma(std::move(impl)));
  int errorBase = 0, major = 0, minor = 0;
  // RandR 1.2 brought the per-CRTC requests used here. The event base stored by the query is what
  // Drain needs to recognise events.
  if (!XRRQueryExtension(display, &gamma->impl_->eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2) || major < 1) {
    whyNot = std::string("l'affichage « ") + name +
             " » n'a pas l'extension RandR 1.2 qui règle les rampes gamma";
    return nullptr;
  }
  return gamma;
}

std::string X11Gamma::Name() const { return DisplayString(impl_->display); }

int X11Gamma::ConnectionFd() const { return ConnectionNumber(impl_->display); }

// False means a request drew a protocol error; `out` then still holds the ramps that could be
// read. CRTCs without a gamma table are skipped and do not count as a failure.
bool X11Gamma::ReadAll(std::vector<CrtcRamp>& out) {
  out.clear();
  Display* d = impl_->display;
  const int before = g_errors;
  for (int screen = 0; screen < ScreenCount(d); ++screen) {
    // The "Current" variant returns what the server already knows, without the slow probing of
    // outputs.
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, RootWindow(d, screen));
    if (res == nullptr) continue;
    for (int i = 0; i < res->ncrtc; ++i) {
      const RRCrtc crtc = res->crtcs[i];
      const int size = XRRGetCrtcGammaSize(d, crtc);
      if (size <= 0) continue;
      XRRCrtcGamma* gamma = XRRGetCrtcGamma(d, crtc);
      if (gamma == nullptr) continue;
      // Size and table come from separate requests; copying `size` entries is valid only if they
      // agree.
      if (gamma->size == size) {
        CrtcRamp c;
        c.id = CrtcId{screen, static_cast<unsigned long>(crtc)};
        c.ramp.red.assign(gamma->red, gamma->red + size);
        c.ramp.green.assign(gamma->green, gamma->green + size);
        c.ramp.blue.assign(gamma->blue, gamma->blue + size);
        out.push_back(std::move(c));
      }
      XRRFreeGamma(gamma);
    }
    XRRFreeScreenResources(res);
  }
  return g_errors == before;
}

bool X11Gamma::Write(const CrtcId& crtc, const Ramp& ramp) {
  // The copy below indexes all three channels by the length of red, so they must match.
  if (!WellFormed(ramp)) return false;
  Display* d = impl_->display;
  XRRCrtcGamma* gamma = XRRAllocGamma(static_cast<int>(ramp.size()));
  if (gamma == nullptr) return false;
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    gamma->red[i] = ramp.red[i];
    gamma->green[i] = ramp.green[i];
    gamma->blue[i] = ramp.blue[i];
  }
  const int before = g_errors;
  XRRSetCrtcGamma(d, static_cast<RRCrtc>(crtc.crtc), gamma);
  XRRFreeGamma(gamma);
  // Errors arrive asynchronously: wait for the server's answer.
  XSync(d, False);
  return g_errors == before;
}

void X11Gamma::WatchOutputs() {
  Display* d = impl_->display;
  for (int screen = 0; screen < ScreenCount(d); ++screen) {
    XRRSelectInput(d, RootWindow(d, screen),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  }
  // Without the flush the requests could sit in Xlib's buffer while the main loop sleeps in its
  // poll.
  XFlush(d);
}

// `changed` is only ever set, never cleared, so the caller must start it at false.
bool X11Gamma::Drain(bool& changed) {
  Display* d = impl_->display;
  // Look before Xlib reads: a closed connection would otherwise go through
  // its fatal-error path.
  char byte;
  ssize_t n;
  // MSG_PEEK leaves the byte in place for Xlib, and MSG_DONTWAIT keeps a quiet connection from
  // blocking.
  while ((n = recv(ConnectionNumber(d), &byte, 1, MSG_PEEK | MSG_DONTWAIT)) < 0 && errno == EINTR) {
  }
  // Zero bytes mean the server closed its end; EAGAIN only means that nothing is waiting.
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return false;
  // This runs even when the socket was empty: replies awaited elsewhere, as by XSync in Write, may
  // already have moved events into Xlib's queue.
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    // Extension event numbers are assigned by the server, so they are compared relative to the
    // base.
    const int type = event.type - impl_->eventBase;
    if (type == RRScreenChangeNotify) {
      // Brings Xlib's own record of the screen's size up to date.
      XRRUpdateConfiguration(&event);
      changed = true;
    } else if (type == RRNotify) {
      changed = true;
    }
  }
  return true;
}

}  // namespace carmelle
