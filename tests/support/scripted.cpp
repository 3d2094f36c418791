// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted dialogs, clock and program starter for the test suites.
#include "tests/support/scripted.h"

#include <utility>

#include <gtest/gtest.h>

namespace tk::test {

// Puts test-controlled objects in place of the toolkit's dialogs, clock, program starter, screen
// and front door. Each installs itself in a global slot when built and gives the slot up when
// destroyed. Calls from the code under test are then recorded in public members and answered from
// queues or flags that the test sets beforehand. A dialog request with an empty queue adds a test
// failure and returns a fallback answer, so the run continues. Timers run only when the test fires
// them.
ScriptedDialogs::ScriptedDialogs() { tk::SetDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() {
  // The slot is cleared only while it still holds this object, so a replacement installed later
  // stays in place.
  if (&tk::CurrentDialogs() == this) tk::SetDialogs(nullptr);
}

void ScriptedDialogs::QueueAnswer(int answer) { answers_.push_back(answer); }
void ScriptedDialogs::QueueFile(const std::string& path) { files_.push_back(path); }
void ScriptedDialogs::QueueSaveFile(const std::string& path) { saveFiles_.push_back(path); }
void ScriptedDialogs::QueueFolder(const std::string& path) { folders_.push_back(path); }
void ScriptedDialogs::QueueMenuChoice(int index) { menuChoices_.push_back(index); }
void ScriptedDialogs::QueueNumber(std::optional<int> number) { numbers_.push_back(number); }
void ScriptedDialogs::QueueChoices(std::optional<std::vector<int>> chosen) {
  // Cancelled and an empty selection are both stored as an empty list, so AskChoices returns
  // nullopt for either.
  choices_.push_back(chosen ? *chosen : std::vector<int>());
}
void ScriptedDialogs::QueuePrint(const std::string& pdfPath) { printOutputs_.push_back(pdfPath); }

int ScriptedDialogs::MessageBox(const std::string& title, const std::string& text, int flags) {
  // Recorded before the queue is looked at, so unexpected boxes are listed too.
  messages.push_back({title, text, flags});
  // The hook runs before the queue is checked, so it can still queue the answer for this very box.
  if (onMessage) onMessage(messages.back());
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected message box \"" << title << "\": \"" << text << "\"";
    // The fallback is the declining button where there is one: Quit, then No, and OK for a plain
    // box.
    if ((flags & tk::MessageRetryQuit) != 0) return tk::AnswerQuit;
    return (flags & tk::MessageYesNo) != 0 ? tk::AnswerNo : tk::AnswerOk;
  }
  const int answer = answers_.front();
  answers_.pop_front();
  // An explicit answer is returned as queued, without checking that the box has such a button.
  if (answer != kAnswerReturn) return answer;
  if ((flags & tk::MessageRetryQuit) != 0) return tk::AnswerRetry;
  if ((flags & tk::MessageYesNo) == 0) return tk::AnswerOk;
  // Only Yes/No boxes get this far, and the default flag decides which button Return presses.
  return (flags & tk::MessageDefaultNo) != 0 ? tk::AnswerNo : tk::AnswerYes;
}

std::string ScriptedDialogs::OpenFile(const std::string& title, const std::string& defaultPath,
                                      const std::string& patterns, int patternIndex) {
  fileRequests.push_back({title, defaultPath, patterns, patternIndex});
  // As with message boxes, the hook may queue the file that answers this request.
  if (onOpenFile) onOpenFile(fileRequests.back());
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected file requester \"" << title << "\"";
    return {};
  }
  std::string path = files_.front();
  files_.pop_front();
  return path;
}

std::string ScriptedDialogs::SaveFile(const std::string& title, const std::string& defaultPath,
                                      const std::string& patterns, int patternIndex) {
  saveRequests.push_back({title, defaultPath, patterns, patternIndex});
  if (saveFiles_.empty()) {
    ADD_FAILURE() << "unexpected save requester \"" << title << "\"";
    return {};
  }
  std::string path = saveFiles_.front();
  saveFiles_.pop_front();
  return path;
}

std::string ScriptedDialogs::ChooseFolder(const std::string& title, const std::string& defaultPath) {
  // A folder request has no patterns, so the last two fields of the shared record stay blank.
  folderRequests.push_back({title, defaultPath, "", 0});
  if (folders_.empty()) {
    ADD_FAILURE() << "unexpected folder requester \"" << title << "\"";
    return {};
  }
  std::string path = folders_.front();
  folders_.pop_front();
  return path;
}

std::optional<int> ScriptedDialogs::AskNumber(const std::string& title, const std::string& label, int value,
                                              int minimum, int maximum, const std::string& unit) {
  numberRequests.push_back({title, label, value, minimum, maximum, unit});
  if (numbers_.empty()) {
    ADD_FAILURE() << "unexpected number request: " << title << " / " << label;
    return std::nullopt;
  }
  // A queued nullopt is a planned cancel and passes quietly; an empty queue returns the same value
  // but fails the test.
  const std::optional<int> answer = numbers_.front();
  numbers_.pop_front();
  return answer;
}

std::optional<std::vector<int>> ScriptedDialogs::AskChoices(const std::string& title,
                                                            const std::vector<tk::ChoiceList>& choices) {
  choiceRequests.push_back({title, choices});
  if (choices_.empty()) {
    ADD_FAILURE() << "unexpected choices window: " << title;
    return std::nullopt;
  }
  const std::vector<int> answer = choices_.front();
  choices_.pop_front();
  if (answer.empty()) return std::nullopt;
  return answer;
}

int ScriptedDialogs::PopupMenu(const std::vector<std::string>& items) {
  menus.push_back(items);
  if (menuChoices_.empty()) {
    ADD_FAILURE() << "unexpected pop-up menu of " << items.size() << " items";
    return -1;
  }
  const int choice = menuChoices_.front();
  menuChoices_.pop_front();
  // The index is not checked against the number of items.
  return choice;
}

tk::PrintResult ScriptedDialogs::Print(const tk::DocumentInfo& info, const tk::DrawDocument& draw) {
  if (printOutputs_.empty()) {
    ADD_FAILURE() << "unexpected print dialog for \"" << info.title << "\"";
    // Recorded with an empty output, so an unexpected print looks like a cancelled one in prints.
    prints.push_back({info.title, {}});
    return tk::PrintResult::Cancelled;
  }
  const std::string output = printOutputs_.front();
  printOutputs_.pop_front();
  prints.push_back({info.title, output});
  // Cancelled before draw is handed on, so no page is drawn.
  if (output.empty()) return tk::PrintResult::Cancelled;
  std::string reason;
  if (!tk::WritePdf(output, info, draw, tk::CreateMode::Replace, &reason)) {
    ADD_FAILURE() << "the scripted printer could not write " << output << ": " << reason;
    return tk::PrintResult::Failed;
  }
  return tk::PrintResult::Printed;
}

ScriptedClock::ScriptedClock(std::int64_t start) : now(start) { tk::SetClock(this); }
ScriptedClock::~ScriptedClock() {
  if (&tk::CurrentClock() == this) tk::SetClock(nullptr);
}

std::int64_t ScriptedClock::Now() {
  ++nowCalls;
  return now;
}

void ScriptedClock::Pause(int milliseconds) {
  pauses.push_back(milliseconds);
  // Zero and negative pauses are recorded and reach the hook, but they move no time.
  if (milliseconds > 0) {
    pausedMs += milliseconds;
    if (advanceOnPause) {
      // The clock counts whole seconds, so the remainder is carried over: three pauses of 400 ms
      // make 1200, which moves now by 1 and leaves 200.
      carryMs_ += milliseconds;
      now += carryMs_ / 1000;
      carryMs_ %= 1000;
    }
  }
  // Called last, so the hook sees the time after the pause.
  if (onPause) onPause(milliseconds);
}

void ScriptedClock::StartTimer(tk::Window window, tk::Timer id, int periodMs, tk::TimerCallback callback) {
  // Starting a timer under a running key replaces its period and callback. The period is only
  // recorded.
  timers[{window.id, id.id}] = Timer{periodMs, std::move(callback)};
}

void ScriptedClock::StopTimer(tk::Window window, tk::Timer id) {
  // Noted even when no such timer is running.
  stopped.emplace_back(window.id, id.id);
  timers.erase({window.id, id.id});
}

bool ScriptedClock::FireTimer(tk::Window window, tk::Timer id) {
  auto it = timers.find({window.id, id.id});
  if (it == timers.end()) return false;
  // A copy: the callback may stop or restart its own timer while it runs.
  const tk::TimerCallback callback = it->second.callback;
  // A timer with an empty callback still counts as fired.
  if (callback) callback();
  return true;
}

int ScriptedClock::FireTimers() {
  // A callback may start or stop timers: fire from a snapshot of the keys.
  std::vector<std::pair<int, int>> keys;
  for (const auto& entry : timers) keys.push_back(entry.first);
  int fired = 0;
  for (const auto& key : keys) {
    // The lookup is made afresh for each key, so a timer stopped by an earlier callback is skipped
    // and not counted. One started under a new key waits for the next call.
    if (FireTimer(tk::Window{key.first}, tk::Timer{key.second})) ++fired;
  }
  return fired;
}

ScriptedPrograms::ScriptedPrograms() { tk::SetPrograms(this); }
ScriptedPrograms::~ScriptedPrograms() {
  if (&tk::CurrentPrograms() == this) tk::SetPrograms(nullptr);
}

tk::ProgramId ScriptedPrograms::Run(const std::string& name, bool keep) {
  runs.push_back({name, keep});
  // 0 reports a failed start; it uses up no id, and the attempt is already in runs.
  if (!runSucceeds || failingNames.count(name) != 0) return 0;
  // Programs that are not kept share the id 1 and never enter running_.
  if (!keep) return 1;
  const tk::ProgramId id = nextId++;
  running_.insert(id);
  return id;
}

bool ScriptedPrograms::Open(const std::string& target) {
  opens.push_back(target);
  return openSucceeds && failingTargets.count(target) == 0;
}

void ScriptedPrograms::Terminate(tk::ProgramId program) {
  terminations.push_back(program);
  // Erasing an id that is not running does nothing, though the call is still recorded.
  running_.erase(program);
}

// Members are initialised in declaration order, so area is set before this screen is installed and
// can be asked for it.
ScriptedScreen::ScriptedScreen(tk::ScreenArea area_) : area(area_), previous_(tk::SetScreenSource(this)) {}

// Restored without checking who is current, so nested screens must be destroyed in reverse order
// of creation.
ScriptedScreen::~ScriptedScreen() { tk::SetScreenSource(previous_); }

ScriptedFrontDoor::ScriptedFrontDoor() { tk::SetFrontDoor(this); }
ScriptedFrontDoor::~ScriptedFrontDoor() {
  if (&tk::CurrentFrontDoor() == this) tk::SetFrontDoor(nullptr);
}

bool ScriptedFrontDoor::Open(const std::string& key, tk::Window window) {
  openings.push_back({key, window.id});
  return openSucceeds;
}

bool ScriptedFrontDoor::Knock(const std::string& key) {
  knocks.push_back(key);
  // Called before the flag is read, so the hook can decide the answer to this knock.
  if (onKnock) onKnock(key);
  return knockAnswered;
}

void ScriptedFrontDoor::Close() { ++closes; }

}  // namespace tk::test
