// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_window.h"

#include "ui/help_guide.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {
// Builds the guide's window on demand, at most one at a time since its number is fixed: a single
// view fills it and is anchored to grow with it.
constexpr int kWidth = 720;
constexpr int kHeight = 600;
}  // namespace

tk::Window OpenHelp(layout::Anchoring& anchors) {
  using form::HelpViewGuide;
  using form::WindowHelp;
  // A second "Aide" keeps the reader's place.
  if (tk::IsWindow(WindowHelp)) {
    tk::ActivateWindow(WindowHelp);
    return WindowHelp;
  }
  const int flags = tk::WindowCentered | tk::WindowSystemMenu | tk::WindowMinimizeBox | tk::WindowMaximizeBox |
                    tk::WindowSizable | tk::WindowInvisible;
  // When the window cannot be opened, nothing has been anchored yet and the caller gets the empty
  // handle.
  if (!tk::OpenWindow(WindowHelp, 0, 0, kWidth, kHeight, kHelpTitle, flags)) return tk::Window{};
  if (tk::HelpViewControl(HelpViewGuide, 0, 0, kWidth, kHeight, GuidePages(), kGuideFirstPage))
    tk::SetControlName(HelpViewGuide, "Guide");
  anchors.AnchorRegisterWindow(WindowHelp);
  // The view starts at the window's full size, so growing both ways keeps it filled.
  anchors.AnchorRegisterControl(WindowHelp, HelpViewGuide, layout::AnchorGrowWidth | layout::AnchorGrowHeight);
  tk::ActivateWindow(WindowHelp);
  return WindowHelp;
}

void CloseHelp() { tk::CloseWindow(form::WindowHelp); }

}  // namespace ui
