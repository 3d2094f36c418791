// SPDX-License-Identifier: GPL-3.0-or-later
// The real door: QLocalServer and QLocalSocket. On Unix the socket is a file in
// $XDG_RUNTIME_DIR (private to the user by the session's rules) or, without
// one (or when its path is too long for a socket), in the temporary folder
// under a name holding the user id, with access for the user alone; elsewhere
// it is a named pipe.
#include "toolkit/front_door.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringList>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "toolkit/detail/common.h"
#include "toolkit/windows.h"

namespace tk {
namespace {

constexpr int kKnockWaitMs = 1000;
const QByteArray kKnock = "front\n";

// Where the door may be, in the order tried: the private runtime folder when
// the whole path fits a socket address (108 bytes on Linux, less the few Qt
// adds while it sets the access rights), then the
// temporary folder. Listener and knocker go through the same list.
QStringList SocketNames(const std::string& key) {
  QStringList names;
#ifndef _WIN32
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString private_ = runtime + "/" + detail::Q(key);
  if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() && QFile::encodeName(private_).size() < 90) {
    names << private_;
  }
  names << detail::Q(key) + "-" + QString::number(getuid());
#else
  names << detail::Q(key);
#endif
  return names;
}

class SystemFrontDoor : public FrontDoor {
 public:
  bool Open(const std::string& key, Window window) override {
    Close();
    if (QCoreApplication::instance() == nullptr) return false;
    // Owned by the application, so that it closes (and removes its socket)
    // with it even when nobody calls Close.
    server_ = new QLocalServer(QCoreApplication::instance());
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = false;
    for (const QString& name : SocketNames(key)) {
      listening = server_->listen(name);
      if (!listening) {
        // Left by a program that was killed: the caller holds the sheet
        // file's lock, so no live program can be listening under this key.
        QLocalServer::removeServer(name);
        listening = server_->listen(name);
      }
      if (listening) break;
    }
    if (!listening) {
      Close();
      return false;
    }
    QObject::connect(server_, &QLocalServer::newConnection, server_, [server = server_.data(), window] {
      while (QLocalSocket* visitor = server->nextPendingConnection()) {
        QObject::connect(visitor, &QLocalSocket::disconnected, visitor, &QObject::deleteLater);
        QObject::connect(visitor, &QLocalSocket::readyRead, visitor, [visitor, window] {
          // Only the knock itself counts; anything else is dropped unread.
          if (visitor->bytesAvailable() > kKnock.size() * 4) {
            visitor->abort();
            return;
          }
          if (!visitor->canReadLine()) return;
          if (visitor->readLine() == kKnock) ActivateWindow(window);
          visitor->disconnectFromServer();
        });
      }
    });
    return true;
  }

  bool Knock(const std::string& key) override {
    for (const QString& name : SocketNames(key)) {
      QLocalSocket socket;
      socket.connectToServer(name);
      if (!socket.waitForConnected(kKnockWaitMs)) continue;
      socket.write(kKnock);
      const bool sent = socket.waitForBytesWritten(kKnockWaitMs);
      // The listener hangs up once it has read the knock.
      if (sent && socket.state() == QLocalSocket::ConnectedState) socket.waitForDisconnected(kKnockWaitMs);
      socket.abort();
      return sent;
    }
    return false;
  }

  void Close() override {
    if (server_ != nullptr) {
      server_->close();
      delete server_.data();
    }
    server_ = nullptr;
  }

 private:
  QPointer<QLocalServer> server_;
};

SystemFrontDoor g_systemDoor;
FrontDoor* g_door = nullptr;

}  // namespace

FrontDoor& CurrentFrontDoor() { return g_door != nullptr ? *g_door : g_systemDoor; }
void SetFrontDoor(FrontDoor* door) { g_door = door; }

}  // namespace tk
