// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted stand-ins for the toolkit's dialogs, clock, program starter and
// front door.
// Each installs itself on construction and restores the real one on destruction.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/clock.h"
#include "toolkit/dialogs.h"
#include "toolkit/front_door.h"
#include "toolkit/programs.h"
#include "toolkit/screen_fit.h"

namespace tk::test {

// A queued answer that stands for the Return key: the box's default button
// (Yes, or No when the box was asked with tk::MessageDefaultNo; OK for an OK box).
constexpr int kAnswerReturn = -1000;

struct MessageCall {
  std::string title;
  std::string text;
  int flags = 0;  // tk::MessageOk, tk::MessageYesNo or tk::MessageRetryQuit
};

struct OpenFileCall {
  std::string title;
  std::string defaultPath;
  std::string patterns;
  int patternIndex = 0;
};

struct ChoicesCall {
  std::string title;
  std::vector<tk::ChoiceList> choices;
};

struct NumberCall {
  std::string title;
  std::string label;
  int value = 0;
  int minimum = 0;
  int maximum = 0;
  std::string unit;
};

struct PrintCall {
  std::string title;
  std::string output;  // the PDF the pages went to; "" when cancelled
};

// Answers message boxes, file requests, pop-up menus and print dialogs from
// queues and records every one. A request that finds its queue empty is a test
// failure (ADD_FAILURE) and is answered No / OK / "" / -1 / cancelled so that
// the code under test can go on. A scripted print writes the pages to the
// queued PDF path, where the test can read them.
class ScriptedDialogs : public tk::Dialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  void QueueAnswer(int answer);              // tk::AnswerYes, AnswerNo, AnswerOk, kAnswerReturn
  void QueueFile(const std::string& path);   // "" for a cancelled requester
  void QueueSaveFile(const std::string& path);  // "" for a cancelled requester
  void QueueFolder(const std::string& path);  // "" for a cancelled requester
  void QueueMenuChoice(int index);           // -1 for a menu closed without a choice
  void QueuePrint(const std::string& pdfPath);  // "" for a cancelled print dialog
  void QueueNumber(std::optional<int> number);  // nullopt for a cancelled number request
  void QueueChoices(std::optional<std::vector<int>> chosen);  // nullopt for a cancelled choices window
  int PendingAnswers() const { return static_cast<int>(answers_.size()); }
  int PendingFiles() const { return static_cast<int>(files_.size()); }

  int MessageBox(const std::string& title, const std::string& text, int flags) override;
  std::string OpenFile(const std::string& title, const std::string& defaultPath,
                       const std::string& patterns, int patternIndex) override;
  std::string SaveFile(const std::string& title, const std::string& defaultPath,
                       const std::string& patterns, int patternIndex) override;
  std::string ChooseFolder(const std::string& title, const std::string& defaultPath) override;
  int PopupMenu(const std::vector<std::string>& items) override;
  std::optional<int> AskNumber(const std::string& title, const std::string& label, int value, int minimum,
                               int maximum, const std::string& unit) override;
  std::optional<std::vector<int>> AskChoices(const std::string& title,
                                             const std::vector<tk::ChoiceList>& choices) override;
  tk::PrintResult Print(const tk::DocumentInfo& info, const tk::DrawDocument& draw) override;

  std::vector<MessageCall> messages;    // in the order asked
  std::vector<OpenFileCall> fileRequests;
  std::vector<OpenFileCall> saveRequests;
  std::vector<OpenFileCall> folderRequests;  // title and defaultPath only
  std::vector<std::vector<std::string>> menus;  // the items of each menu shown
  std::vector<NumberCall> numberRequests;
  std::vector<ChoicesCall> choiceRequests;
  std::vector<PrintCall> prints;
  // Runs while the "dialog is open", before the answer is returned.
  std::function<void(const MessageCall&)> onMessage;
  std::function<void(const OpenFileCall&)> onOpenFile;

 private:
  std::deque<int> answers_;
  std::deque<std::string> files_;
  std::deque<std::string> saveFiles_;
  std::deque<std::string> folders_;
  std::deque<int> menuChoices_;
  std::deque<std::optional<int>> numbers_;
  std::deque<std::vector<int>> choices_;  // empty for a cancelled window
  std::deque<std::string> printOutputs_;
};

// A clock the test sets by hand. Pause records its length and returns at once
// (advancing Now() by whole seconds of accumulated pause time when
// advanceOnPause is set). Timers are recorded and run only by FireTimer(s).
class ScriptedClock : public tk::Clock {
 public:
  struct Timer {
    int periodMs = 0;
    tk::TimerCallback callback = nullptr;
  };

  explicit ScriptedClock(std::int64_t now = 0);
  ~ScriptedClock() override;
  ScriptedClock(const ScriptedClock&) = delete;
  ScriptedClock& operator=(const ScriptedClock&) = delete;

  void SetNow(std::int64_t date) { now = date; }

  std::int64_t Now() override;
  void Pause(int milliseconds) override;
  // Scripted time goes forward by the pauses alone.
  std::int64_t MonotonicMs() override { return pausedMs; }
  void StartTimer(tk::Window window, tk::Timer id, int periodMs, tk::TimerCallback callback) override;
  void StopTimer(tk::Window window, tk::Timer id) override;

  bool HasTimer(tk::Window window, tk::Timer id) const { return timers.count({window.id, id.id}) != 0; }
  // Runs one timer's callback once; false when no such timer is running.
  bool FireTimer(tk::Window window, tk::Timer id);
  // Runs every running timer once, in (window, id) order; returns how many ran.
  int FireTimers();

  std::int64_t now = 0;
  int nowCalls = 0;
  bool advanceOnPause = false;
  std::int64_t pausedMs = 0;      // total of all pauses
  std::vector<int> pauses;        // each pause, in order
  std::map<std::pair<int, int>, Timer> timers;  // running timers by (window, id)
  std::vector<std::pair<int, int>> stopped;     // StopTimer calls, in order
  std::function<void(int)> onPause;             // runs inside each Pause

 private:
  int carryMs_ = 0;
};

struct RunCall {
  std::string name;
  bool keep = false;
};

// Records program starts, openings and terminations. Run succeeds unless the
// name is in failingNames (or runSucceeds is false): a kept program gets a
// fresh id from nextId, an unkept one 1. Open returns openSucceeds unless the
// target is in failingTargets.
class ScriptedPrograms : public tk::Programs {
 public:
  ScriptedPrograms();
  ~ScriptedPrograms() override;
  ScriptedPrograms(const ScriptedPrograms&) = delete;
  ScriptedPrograms& operator=(const ScriptedPrograms&) = delete;

  tk::ProgramId Run(const std::string& name, bool keep) override;
  bool Open(const std::string& target) override;
  void Terminate(tk::ProgramId program) override;

  // Ids handed out by Run(keep=true) and not yet terminated.
  const std::set<tk::ProgramId>& Running() const { return running_; }

  bool runSucceeds = true;
  bool openSucceeds = true;
  std::set<std::string> failingNames;
  std::set<std::string> failingTargets;
  tk::ProgramId nextId = 1000;

  std::vector<RunCall> runs;
  std::vector<std::string> opens;
  std::vector<tk::ProgramId> terminations;

 private:
  std::set<tk::ProgramId> running_;
};

// A screen of a chosen size; the one it replaces comes back on destruction.
// The suites run on one of 1600 x 1000, as the end-to-end display is.
class ScriptedScreen : public tk::ScreenSource {
 public:
  explicit ScriptedScreen(tk::ScreenArea area);
  ~ScriptedScreen() override;
  ScriptedScreen(const ScriptedScreen&) = delete;
  ScriptedScreen& operator=(const ScriptedScreen&) = delete;

  tk::ScreenArea AvailableArea() override { return area; }

  tk::ScreenArea area;

 private:
  tk::ScreenSource* previous_;
};

// Records where the program listens and who knocks; nothing is listened on.
// Open succeeds unless openSucceeds is false; Knock returns knockAnswered.
class ScriptedFrontDoor : public tk::FrontDoor {
 public:
  struct Opening {
    std::string key;
    int window = 0;
  };

  ScriptedFrontDoor();
  ~ScriptedFrontDoor() override;
  ScriptedFrontDoor(const ScriptedFrontDoor&) = delete;
  ScriptedFrontDoor& operator=(const ScriptedFrontDoor&) = delete;

  bool Open(const std::string& key, tk::Window window) override;
  bool Knock(const std::string& key) override;
  void Close() override;

  bool openSucceeds = true;
  bool knockAnswered = false;
  std::vector<Opening> openings;
  std::vector<std::string> knocks;
  int closes = 0;
  std::function<void(const std::string&)> onKnock;  // runs inside each Knock
};

}  // namespace tk::test
