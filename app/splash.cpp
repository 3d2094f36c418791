// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash.h"

#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "ui/splash_ids.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {
constexpr const char* kSplashTitle = "Orvenn";
constexpr int kSplashWidth = 645;  // the stored size of ImgSplash
constexpr int kSplashHeight = 405;
constexpr int kStepPauseMs = 20;
}  // namespace

tk::Handle OpenSplash() {
  using namespace form;
  const int flags = tk::WindowBorderless | tk::WindowInvisible | tk::WindowCentered;
  if (!tk::OpenWindow(WindowSplash, 0, 0, kSplashWidth, kSplashHeight, kSplashTitle, flags)) return 0;
  tk::SetWindowBackgroundImage(WindowSplash, ImgSplash);
  if (tk::ProgressBarControl(GadgetSplashProgress, 170, 345, 310, 10, 0, 100))
    tk::SetControlName(GadgetSplashProgress, "Progression");
  tk::ShowWindow(WindowSplash);
  return tk::WindowHandle(WindowSplash);
}

void RunSplashProgress() {
  for (int value = 1; value <= 100; ++value) {
    tk::SetProgress(form::GadgetSplashProgress, value);
    // Lets the window system paint the bar; the program's own queue is not read.
    tk::ProcessPending();
    tk::Pause(kStepPauseMs);
  }
}

}  // namespace app
