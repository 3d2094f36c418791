// SPDX-License-Identifier: GPL-3.0-or-later
// The real front door, over local sockets in a private runtime folder: a knock
// brings a minimised window back, anything but the knock does not, nobody
// answers when nobody listens, and a socket left by a killed program does not
// keep the next one from listening.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "toolkit/front_door.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;

constexpr tk::Window kWindow{7};

class FrontDoorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) previous_ = old;
    char pattern[] = "/tmp/orvenne-door-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 200, 100, "Porte", tk::WindowMinimizeBox), kWindow);
    tk::MinimizeWindow(kWindow);
    ASSERT_TRUE(tk::IsMinimized(kWindow));
  }
  void TearDown() override {
    tk::CurrentFrontDoor().Close();
    tk::CloseAllWindows();
    if (previous_.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    }
    fs::remove_all(runtime_);
  }

  // Knocks from another thread while this one runs the events the listener
  // needs; the knock's own waits are what bound the time.
  bool KnockAndServe(const std::string& key) {
    std::atomic<bool> done{false}, answered{false};
    std::thread visitor([&] {
      answered = tk::CurrentFrontDoor().Knock(key);
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    visitor.join();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();  // what the knock set off
    return answered;
  }

  std::string previous_;
  fs::path runtime_;
};

TEST_F(FrontDoorTest, AKnockBringsTheMinimisedWindowBack) {
  ASSERT_TRUE(tk::CurrentFrontDoor().Open("orvenne-test-door", kWindow));
  EXPECT_TRUE(fs::exists(runtime_ / "orvenne-test-door")) << "no socket in " << runtime_;
  EXPECT_TRUE(KnockAndServe("orvenne-test-door"));
  EXPECT_FALSE(tk::IsMinimized(kWindow)) << "the window stayed minimised after the knock";
  tk::CurrentFrontDoor().Close();
  EXPECT_FALSE(fs::exists(runtime_ / "orvenne-test-door")) << "the socket outlived Close";
}

TEST_F(FrontDoorTest, NobodyAnswersUnderAnotherKeyOrWhenClosed) {
  ASSERT_TRUE(tk::CurrentFrontDoor().Open("orvenne-test-door", kWindow));
  EXPECT_FALSE(KnockAndServe("orvenne-other-door"));
  tk::CurrentFrontDoor().Close();
  EXPECT_FALSE(KnockAndServe("orvenne-test-door"));
  EXPECT_TRUE(tk::IsMinimized(kWindow)) << "a knock nobody took brought the window back";
}

TEST_F(FrontDoorTest, OtherWordsAtTheDoorDoNothing) {
  ASSERT_TRUE(tk::CurrentFrontDoor().Open("orvenne-test-door", kWindow));
  std::atomic<bool> done{false}, connected{false};
  std::thread stranger([&] {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString((runtime_ / "orvenne-test-door").string()));
    if (socket.waitForConnected(1000)) {
      connected = true;
      socket.write("hello\n");
      socket.waitForBytesWritten(1000);
      socket.waitForDisconnected(1000);
    }
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  stranger.join();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  ASSERT_TRUE(connected) << "could not reach the door at all";
  EXPECT_TRUE(tk::IsMinimized(kWindow)) << "a line other than the knock brought the window back";
}

TEST_F(FrontDoorTest, ASocketLeftByAKilledProgramIsReplaced) {
  // Bound and never unlinked: what a killed listener leaves behind.
  const fs::path stale = runtime_ / "orvenne-test-door";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", stale.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  ASSERT_TRUE(fs::exists(stale));

  ASSERT_TRUE(tk::CurrentFrontDoor().Open("orvenne-test-door", kWindow)) << "the stale socket kept the door shut";
  EXPECT_TRUE(KnockAndServe("orvenne-test-door"));
  EXPECT_FALSE(tk::IsMinimized(kWindow));
}

// A runtime folder deep enough that a socket path in it would not fit an
// address: the door goes to the temporary folder, and the knock finds it there.
TEST_F(FrontDoorTest, ARuntimeFolderTooDeepForASocketIsPassedOver) {
  fs::path deep = runtime_;
  while (deep.string().size() < 110) deep /= "profond";
  fs::create_directories(deep);
  setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
  ASSERT_TRUE(tk::CurrentFrontDoor().Open("orvenne-test-door", kWindow)) << "no door with XDG_RUNTIME_DIR=" << deep;
  EXPECT_TRUE(KnockAndServe("orvenne-test-door"));
  EXPECT_FALSE(tk::IsMinimized(kWindow)) << "the window stayed minimised after the knock";
}

}  // namespace
