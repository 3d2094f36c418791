// SPDX-License-Identifier: GPL-3.0-or-later
// The top-level widget behind a numbered window: an inner area that holds the
// controls, an optional status bar over its bottom rows, close requests and size events.
#pragma once
#include <QImage>
#include <QSize>
#include <QWidget>

class QStatusBar;

namespace tk::detail {

class WindowWidget : public QWidget {
 public:
  WindowWidget(int number, int flags);

  int Number() const { return number_; }
  QWidget* Inner() const { return inner_; }
  // Sizes and limits are logical pixels, laid out through the scale factors.
  QSize InnerSize() const;
  // Resizes so that the inner area gets this size (within the set limits).
  void SetInnerSize(int width, int height);
  // Limits of the inner size; 0 (minimum) or -1 (maximum) for none.
  void SetInnerLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);

  // The bar lies over the bottom rows of the inner area; the window keeps its size.
  void AttachStatusBar(QStatusBar* bar);
  void DetachStatusBar();
  QStatusBar* StatusBar() const { return statusBar_; }

  void SetBackgroundImage(const QImage& image);
  // Takes the present inner size as the one already reported; size events
  // follow only from here on.
  void StartReporting();
  // Centres the window on its screen. Before the window manager has framed
  // it, its frame is not known and the inner area alone is centred.
  void Centre();
  // Belongs to owner from now on (tk::SetWindowOwner): transient for it,
  // closed by Escape, placed beside it where the screen leaves room (else
  // over its right edge, below clearTop and above clearFrom inner rows).
  void SetOwner(WindowWidget* owner, int clearTop, int clearFrom);
  int Owner() const { return owner_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Queues the close request the program answers (it may refuse).
  void AskToClose();
  int StatusBarHeight() const;
  void LayOut();
  void ApplyLimits();
  void ReportSize(bool always);

  int number_;
  bool sizable_;
  QWidget* inner_;
  QStatusBar* statusBar_ = nullptr;
  QSize given_;  // the inner size last asked for
  QSize reported_;
  bool reporting_ = false;
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = -1, maxHeight_ = -1;
  int owner_ = 0;  // the owning window's number, 0 for none
};

// The window of a number, nullptr when none is open.
WindowWidget* FindWindow(int window);

}  // namespace tk::detail
