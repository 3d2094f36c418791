// SPDX-License-Identifier: GPL-3.0-or-later
// Companion programs and the project's web page. Programs
// are started by bare name through the toolkit, which searches the executable's
// directory and then PATH (never the working directory) and starts them
// detached, without a shell or arguments. Failures are silent.
#pragma once
#include "toolkit/programs.h"

namespace ui {

constexpr const char* kMoonPhasesProgram = "Selvane";
constexpr const char* kRedFilterProgram = "Carmelle";
constexpr const char* kProjectWebPage = "https://orvenne.example.org/";

// Fire and forget; any number of instances.
void StartMoonPhases();
void OpenProjectWebPage();

// The red filter is kept so that the night-vision switch can stop it.
// Starting while one is kept does nothing; stopping with none kept does nothing.
class Companions {
 public:
  void StartRedFilter();
  void StopRedFilter();
  tk::ProgramId RedFilterProgram() const { return redFilter_; }  // 0 for none
  // Forgets the kept program without stopping it (it outlives the notebook).
  void ForgetRedFilter() { redFilter_ = 0; }

 private:
  tk::ProgramId redFilter_ = 0;
};

}  // namespace ui
