// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit life cycle over QApplication: a display check that fails politely,
// the platform translation and the release of every numbered object.
#include "toolkit/app.h"

#include <QApplication>
#include <cstdio>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <string>
#if defined(__linux__)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#endif

#include "toolkit/detail/common.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/windows.h"

namespace tk {
namespace {

QApplication* g_app = nullptr;
QGuiApplication* g_headless = nullptr;
QTranslator* g_translator = nullptr;

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

#if defined(__linux__)
bool CanConnect(const std::string& socketPath, bool abstract) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // abstract names start with a NUL
  if (socketPath.size() + offset >= sizeof address.sun_path) {
    close(fd);
    return false;
  }
  std::memcpy(address.sun_path + offset, socketPath.data(), socketPath.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + socketPath.size());
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
  close(fd);
  return connected;
}

// A local X display ":N" listens on /tmp/.X11-unix/XN (and its abstract
// twin); when nothing answers there Qt would print a page of errors and abort
// instead of returning. Remote displays are left to Qt.
bool LocalXDisplayMissing(const std::string& display) {
  if (display.empty() || display[0] != ':') return false;
  std::string number;
  for (std::size_t i = 1; i < display.size() && display[i] >= '0' && display[i] <= '9'; ++i) number += display[i];
  if (number.empty()) return false;
  const std::string path = "/tmp/.X11-unix/X" + number;
  return !CanConnect(path, true) && !CanConnect(path, false);
}

bool DisplayReachable(std::string* reason) {
  const char* platformEnv = std::getenv("QT_QPA_PLATFORM");
  const std::string platform = platformEnv != nullptr ? platformEnv : "";
  const bool wantsXcb = platform.empty() || platform.rfind("xcb", 0) == 0;
  const bool wantsWayland = platform.empty() || platform.rfind("wayland", 0) == 0;
  if (!wantsXcb && !wantsWayland) return true;  // offscreen, minimal, vnc...
  if (wantsWayland && EnvSet("WAYLAND_DISPLAY")) return true;
  if (wantsXcb && EnvSet("DISPLAY") && !LocalXDisplayMissing(std::getenv("DISPLAY"))) return true;
  if (reason != nullptr) {
    *reason = wantsXcb && EnvSet("DISPLAY")
                  ? std::string("the X display ") + std::getenv("DISPLAY") + " cannot be reached"
                  : "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  return false;
}
#else
bool DisplayReachable(std::string*) { return true; }
#endif

}  // namespace

bool Init(int& argc, char** argv, std::string* reason) {
  if (g_app != nullptr || QCoreApplication::instance() != nullptr) return true;
  if (!DisplayReachable(reason)) return false;
  g_app = new QApplication(argc, argv);
  // Windows are closed by the program itself, never by Qt behind its back.
  QApplication::setQuitOnLastWindowClosed(false);
  return true;
}

bool InitHeadless(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  // A windowless command speaks for itself on standard error: Qt's own
  // notes ("QStandardPaths: XDG_RUNTIME_DIR not set", font fallbacks) would
  // only be noise in a script's log. Fatal errors still go out.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  });
  qputenv("QT_QPA_PLATFORM", "offscreen");
  g_headless = new QGuiApplication(argc, argv);
  return true;
}

bool IsInitialised() { return QCoreApplication::instance() != nullptr; }

void Release() {
  if (QCoreApplication::instance() == nullptr) return;
  detail::StopAllTimers();
  CloseAllWindows();
  FreeAllFonts();
  FreeAllImages();
  detail::ResetEvents();
  detail::FlushDisposed();
}

void LoadPlatformTranslation(const std::string& language) {
  if (QCoreApplication::instance() == nullptr) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_") + detail::Q(language), directory)) {
    delete translator;
    return;
  }
  if (g_translator != nullptr) {
    QCoreApplication::removeTranslator(g_translator);
    delete g_translator;
  }
  g_translator = translator;
  QCoreApplication::installTranslator(translator);
}

}  // namespace tk
