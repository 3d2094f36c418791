// SPDX-License-Identifier: GPL-3.0-or-later
// A second start asking the running copy to come to the front: the running
// copy listens under a key (a local socket, private to the user), the second
// knocks there. Behind a replaceable interface so tests script either side.
#pragma once
#include <string>

#include "toolkit/handles.h"

namespace tk {

class FrontDoor {
 public:
  virtual ~FrontDoor() = default;
  // Listens under key; each knock then brings window to the front (restored if
  // minimised, raised, focused). A socket left by a killed program under the
  // same key is replaced: the caller must be the one program entitled to the
  // key. Opening again moves the door. False when the platform cannot listen.
  virtual bool Open(const std::string& key, Window window) = 0;
  // Asks whoever listens under key to come forward, waiting at most about a
  // second; false when nobody took the knock.
  virtual bool Knock(const std::string& key) = 0;
  // Stops listening and removes the socket.
  virtual void Close() = 0;
};

FrontDoor& CurrentFrontDoor();
void SetFrontDoor(FrontDoor* door);  // nullptr restores the real one; not owned

}  // namespace tk
