// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/program.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>

#include "common/whole_file.h"
#include "companions/carmelle/filter.h"
#include "companions/carmelle/instance_lock.h"
#include "companions/carmelle/settings.h"
#include "companions/carmelle/settings_watch.h"
#include "companions/carmelle/stop_signals.h"
#include "companions/carmelle/x11_gamma.h"

namespace carmelle {
namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "Carmelle : %s.\n", why.c_str());
  return 1;
}

// A settings file is a few lines; a larger one is no settings file.
std::string ReadSmallFile(const std::string& path) {
  if (path.empty()) return {};
  return common::ReadWholeFile(path, 64 * 1024).bytes;
}

bool Set(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  return value != nullptr && value[0] != '\0';
}

// Under Wayland the X server is only a guest: its gamma reaches no screen.
bool WaylandSession(const EnvLookup& env) { return Set(env, "WAYLAND_DISPLAY"); }

// What the filter needs to read its settings again while it runs.
struct SettingsSource {
  const std::vector<std::string>& args;
  const EnvLookup& env;
  std::string path;
};

// The settings file changed: the brightness it now gives (after the command
// line and the environment, which still win) is applied at once.
void FollowSettings(const SettingsSource& source, Filter& filter) {
  const auto settings = ReadSettings(source.args, source.env, ReadSmallFile(source.path));
  if (!settings || settings->brightness == filter.brightness()) return;
  for (const std::string& warning : settings->warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  const Outcome applied = filter.SetBrightness(settings->brightness);
  if (!applied.ok) std::fprintf(stderr, "Carmelle : %s.\n", applied.message.c_str());
}

// Waits for a stop signal, keeping new outputs red and following the
// settings file meanwhile. Returns the signal, or 0 when the display went away.
int WaitForStop(StopSignals& signals, X11Gamma& display, Filter& filter, const SettingsSource& source) {
  display.WatchOutputs();
  SettingsWatch watch;
  if (!source.path.empty() && !watch.Open(source.path)) {
    std::fprintf(stderr, "Carmelle : les changements de « %s » ne seront pas suivis.\n", source.path.c_str());
  }
  for (;;) {
    pollfd fds[3] = {{signals.fd(), POLLIN, 0}, {display.ConnectionFd(), POLLIN, 0}, {watch.fd(), POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (fds[0].revents & POLLIN) {
      if (const int sig = signals.Take()) return sig;
    }
    if (fds[1].revents != 0) {
      bool changed = false;
      if (!display.Drain(changed)) return 0;
      if (changed) {
        const Outcome refreshed = filter.Refresh();
        if (!refreshed.ok) std::fprintf(stderr, "Carmelle : %s.\n", refreshed.message.c_str());
      }
    }
    if ((fds[2].revents & POLLIN) && watch.Changed()) FollowSettings(source, filter);
  }
}

}  // namespace

int RunCarmelle(const std::vector<std::string>& args, const EnvLookup& env) {
  const std::string configPath = ConfigPath(env);
  auto settings = ReadSettings(args, env, ReadSmallFile(configPath));
  if (!settings) {
    std::fputs(Usage(), stderr);
    return 2;
  }
  if (settings->action == Action::Help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  for (const std::string& warning : settings->warnings) std::fprintf(stderr, "%s\n", warning.c_str());

  // Blocked before anything changes, so that a stop asked for during start-up
  // waits until there is something to undo.
  StopSignals signals;
  if (!signals.Open()) return Fail("impossible de recevoir les signaux d'arrêt");

  if (WaylandSession(env) && settings->action == Action::Filter) {
    return Fail("session Wayland : le filtre rouge ne peut régler que les rampes gamma d'un affichage X11 (RandR)");
  }
  std::string whyNot;
  const char* displayName = env("DISPLAY");
  auto display = X11Gamma::Open(displayName ? displayName : "", whyNot);
  if (!display) return Fail(whyNot + " ; pas de filtre rouge");

  const auto places = PlacesFor(env, display->Name());
  if (!places) return Fail("aucun dossier où enregistrer les rampes (ni XDG_RUNTIME_DIR ni HOME)");
  if (!MakeFolder(*places)) return Fail("impossible de créer le dossier « " + places->folder + " »");

  InstanceLock lock;
  const auto locked = lock.Acquire(places->lock);
  if (locked == InstanceLock::Result::Failed) {
    return Fail("impossible de verrouiller « " + places->lock + " »");
  }
  Filter filter(*display, places->ramps, settings->brightness);

  if (settings->action == Action::Reset) {
    // With a filter running, its file stays: it will restore again on exit.
    const Outcome restored = filter.RestoreSaved(locked == InstanceLock::Result::Busy);
    if (!restored.message.empty()) std::fprintf(stderr, "Carmelle : %s.\n", restored.message.c_str());
    return restored.ok ? 0 : 1;
  }
  if (locked == InstanceLock::Result::Busy) {
    std::fputs("Carmelle : le filtre rouge est déjà actif sur cet affichage.\n", stderr);
    return 0;
  }

  const Outcome leftover = filter.RestoreSaved();
  if (!leftover.message.empty()) std::fprintf(stderr, "Carmelle : %s.\n", leftover.message.c_str());
  if (!leftover.ok) return 1;
  // Switched off again before the screen turned red (a quick double click):
  // nothing to do, and no red flash.
  if (signals.Take() != 0) return 0;
  const Outcome engaged = filter.Engage();
  if (!engaged.ok) return Fail(engaged.message);

  if (WaitForStop(signals, *display, filter, SettingsSource{args, env, configPath}) == 0) {
    // The server is gone and its ramps with it; the saved file stays for
    // a server that comes back under the same name.
    return Fail("l'affichage X a disparu");
  }
  const Outcome released = filter.Release();
  if (!released.ok) return Fail(released.message);
  return 0;
}

}  // namespace carmelle
